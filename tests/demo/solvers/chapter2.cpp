/*
 * Plays the cellar's five puzzles by clicks, reading each answer from the current scene's objects:
 * their positions, hit areas, visibility, drawn order and sampled colours. Each solver enters a
 * close-up from the hub by its label, works out its clicks, and ends by waiting for the solved
 * banner and then for the hub, where the next solver has to start. Little is kept between steps,
 * because clicks change the scene; objects are mostly looked up again by name. Failed expectations
 * are recorded without stopping the run, so the explicit returns are what end a solver early.
 */
#include "tests/demo/solvers/chapter2.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "controllers/puzzles/puzzle_diary.h"
#include "controllers/puzzles/puzzle_glass.h"

namespace demo_test {
namespace {

constexpr const char* kHub = "node2_cellar";

// The index picks among several objects matching the same name; null means no scene or no further
// match.
CGameObject* Object(const char* name, int index = 0) {
    return g_pCurrentScene ? g_pCurrentScene->FindObject(name, int16_t(index), 0) : nullptr;
}

struct Point {
    int x, y;
};

// The position is the top left corner, so a picture at x 100 that is 51 wide has its middle at
// 125, the half pixel dropped.
Point Middle(const CGameObject* object) {
    return {int(object->m_position.x) + object->m_imageWidth / 2,
            int(object->m_position.y) + object->m_imageHeight / 2};
}

// The painted pictures (spots have none) whose names hold the text, in scene order.
std::vector<CGameObject*> Pictures(const char* name) {
    std::vector<CGameObject*> found;
    // Spots of zero width are skipped but still counted, so one lying between two pictures does
    // not end the search.
    for (int i = 0; CGameObject* object = Object(name, i); ++i)
        if (object->m_imageWidth > 0) found.push_back(object);
    return found;
}

// The colour a picture shows a little below its middle, where every painted shape is filled.
Rgb ColourOf(PuzzleRoomGame& game, const CGameObject* object) {
    const Point m = Middle(object);
    // For a picture 80 high at y 100 the middle is 140 and the sample is taken at 150.
    return game.Pixel(m.x, m.y + object->m_imageHeight / 8);
}

// Pictures with the colours they show, to be told apart by colour.
struct Swatches {
    // The two lists run in step: colours[i] belongs to pictures[i]. Colours are sampled once, at
    // construction, so later changes on the screen do not affect the matching.
    std::vector<const CGameObject*> pictures;
    std::vector<Rgb> colours;

    Swatches(PuzzleRoomGame& game, const std::vector<CGameObject*>& of) {
        for (const CGameObject* picture : of) {
            pictures.push_back(picture);
            colours.push_back(ColourOf(game, picture));
        }
    }
    // The picture whose colour is nearest; null for none.
    const CGameObject* Nearest(Rgb colour) const {
        const CGameObject* best = nullptr;
        int bestDistance = 1 << 30;
        for (size_t i = 0; i < pictures.size(); ++i) {
            // Only a strictly smaller distance replaces the best, so the earlier picture wins a
            // tie. There is no upper limit: even a poor match is returned.
            const int d = Distance(colours[i], colour);
            if (d < bestDistance) bestDistance = d, best = pictures[i];
        }
        return best;
    }
};

// Piece 0 to 19 of the window.
CGameObject* GlassPiece(int piece) {
    char name[64];
    // Pieces count from 0 here but from 1 in the file names, so piece 0 is piece_1.png.
    std::snprintf(name, sizeof name, "scenes\\church\\vestibule\\piece_%d.png", piece + 1);
    return Object(name);
}

bool Enter(PuzzleRoomGame& game, const char* label, const char* scene) {
    if (!ClickLabel(game, label)) return false;
    return game.QuicklyIn(scene);
}

// The banner, then the hub again.
bool Finish(PuzzleRoomGame& game, const char* tag) {
    return game.SolvedWithBanner(tag) && game.QuicklyIn(kHub);
}

}  // namespace

bool ClickLabel(PuzzleRoomGame& game, const char* label) {
    CGameObject* spot = g_pCurrentScene ? g_pCurrentScene->FindObjectByLabel(label, 0) : nullptr;
    EXPECT_NE(spot, nullptr) << label;
    if (!spot) return false;
    // The hit area is used rather than the picture, since a spot has no picture to take a middle
    // from.
    const platform::RECT& hit = spot->m_hitRect;
    game.Click(int(hit.left + hit.right) / 2, int(hit.top + hit.bottom) / 2);
    game.game.Frame(16);
    return true;
}

// The sorted distinct x and y values serve as the grid's columns and rows, so no pixel coordinates
// are needed here. A piece at the third x and second y stands on place kColumns + 2.
std::vector<int> GlassArrangement() {
    std::vector<CGameObject*> pieces;
    std::vector<int> xs, ys;
    for (int n = 0; n < CPuzzleGlass::kPieces; ++n) {
        CGameObject* piece = GlassPiece(n);
        if (!piece) return {};
        pieces.push_back(piece);
        xs.push_back(int(piece->m_position.x));
        ys.push_back(int(piece->m_position.y));
    }
    for (std::vector<int>* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    // A piece caught between two places usually adds a coordinate of its own, which makes the
    // counts wrong and the result empty.
    if (xs.size() != CPuzzleGlass::kColumns || ys.size() != CPuzzleGlass::kRows) return {};
    std::vector<int> pieceOn(CPuzzleGlass::kPieces, -1);
    for (int piece = 0; piece < CPuzzleGlass::kPieces; ++piece) {
        const auto x = std::find(xs.begin(), xs.end(), int(pieces[size_t(piece)]->m_position.x));
        const auto y = std::find(ys.begin(), ys.end(), int(pieces[size_t(piece)]->m_position.y));
        const int column = int(x - xs.begin()), row = int(y - ys.begin());
        pieceOn[size_t(row * CPuzzleGlass::kColumns + column)] = piece;
    }
    // There are as many places as pieces, so a place left at -1 means two pieces were read onto
    // one place.
    if (std::count(pieceOn.begin(), pieceOn.end(), -1) != 0) return {};
    return pieceOn;
}

void SwapGlass(PuzzleRoomGame& game, int first, int second) {
    // A place's middle: the middle of whichever piece stands on it now.
    const std::vector<int> on = GlassArrangement();
    // A failed ASSERT returns from this function before any click. The caller gets no result and
    // has to read the arrangement again to see whether the swap happened.
    ASSERT_FALSE(on.empty());
    const Point a = Middle(GlassPiece(on[size_t(first)]));
    const Point b = Middle(GlassPiece(on[size_t(second)]));
    game.Click(a.x, a.y);
    game.game.Frame(16);
    game.Turn(b.x, b.y, 0.6f);
    auto* glass = PuzzleRoomGame::ControllerAs<CPuzzleGlass>();
    for (int i = 0; i < 20 && glass && glass->IsSliding(); ++i) game.game.Frame(100);
}

bool SolveCellarGlass(PuzzleRoomGame& game) {
    if (!Enter(game, "Stained-glass window", "node2_cellar_glass")) return false;
    constexpr int kColumns = CPuzzleGlass::kColumns;
    // Each place in turn gets its piece, led along its row and then up its column, through
    // places that are not yet done.
    for (int target = 0; target < CPuzzleGlass::kPieces; ++target) {
        std::vector<int> on = GlassArrangement();
        EXPECT_FALSE(on.empty()) << "the pieces lie on the grid";
        if (on.empty()) return false;
        // A piece's number is also its home place. All lower numbers are already home, so this
        // piece stands at its target or later in reading order.
        int at = int(std::find(on.begin(), on.end(), target) - on.begin());
        while (at != target) {
            // Column first, then up, keeps the path off finished places. With five columns, piece
            // 6 on place 13 goes to 12, 11 and then 6. In the target's own row it can only move
            // left.
            int next = at;
            if (at % kColumns != target % kColumns)
                next = at + (at % kColumns < target % kColumns ? 1 : -1);
            else
                next = at - kColumns;
            SwapGlass(game, at, next);
            on = GlassArrangement();
            // Reading the board again keeps the tracked place true to the screen; a swap that did
            // not take ends the solver here.
            const int now = int(std::find(on.begin(), on.end(), target) - on.begin());
            EXPECT_EQ(now, next) << "the piece moved";
            if (now != next) return false;
            at = next;
        }
    }
    return Finish(game, "glass_solved");
}

bool SolveCellarAcid(PuzzleRoomGame& game) {
    if (!Enter(game, "Mixing pot", "node2_cellar_acid")) return false;
    // All bottles are sampled before the first one is clicked, so pouring cannot disturb the
    // colours compared later.
    const Swatches bottles(game, Pictures("acid_bottle_"));
    EXPECT_EQ(bottles.pictures.size(), 5u);
    // The recipe's bottles from the top down, each matched to a bottle on the shelf by colour.
    for (int step = 1; step <= 5; ++step) {
        char name[32];
        std::snprintf(name, sizeof name, "acid_recipe_%d.png", step);
        CGameObject* drawn = Object(name);
        EXPECT_NE(drawn, nullptr) << name;
        if (!drawn) return false;
        const CGameObject* bottle = bottles.Nearest(ColourOf(game, drawn));
        if (!bottle) return false;
        const Point m = Middle(bottle);
        game.Turn(m.x, m.y, 0.7f);
    }
    return Finish(game, "acid_solved");
}

bool SolveCellarBells(PuzzleRoomGame& game) {
    if (!Enter(game, "Bells", "node2_cellar_bells")) return false;
    const Swatches bells(game, Pictures("bells_bell_"));
    std::vector<CGameObject*> marks = Pictures("bells_mark");
    EXPECT_EQ(bells.pictures.size(), 6u);
    EXPECT_EQ(marks.size(), 4u);
    // The plaque reads from left to right.
    std::sort(marks.begin(), marks.end(), [](const CGameObject* a, const CGameObject* b) {
        return a->m_position.x < b->m_position.x;
    });
    // A bell is not struck off once matched, so marks of the same colour ring the same bell again.
    // With six bells and four marks, at least two stay silent.
    for (const CGameObject* mark : marks) {
        const CGameObject* bell = bells.Nearest(ColourOf(game, mark));
        if (!bell) return false;
        const Point m = Middle(bell);
        game.Turn(m.x, m.y, 0.3f);
    }
    return Finish(game, "bells_solved");
}

bool SolveCellarChains(PuzzleRoomGame& game) {
    if (!Enter(game, "Heap of chains", "node2_cellar_chains")) return false;
    std::vector<CGameObject*> chains;
    for (int n = 1; n <= 12; ++n) {
        char name[32];
        // The ending is part of the name so that a search for chain1 cannot find chain10, chain11
        // or chain12.
        std::snprintf(name, sizeof name, "chain%d.png", n);
        CGameObject* chain = Object(name);
        EXPECT_NE(chain, nullptr) << name;
        if (!chain) return false;
        chains.push_back(chain);
    }
    // The chain drawn on top of all that still hang comes off next.
    for (int taken = 0; taken < 12; ++taken) {
        // Chosen afresh each round from the chains still visible; the greatest z is the one drawn
        // on top.
        CGameObject* top = nullptr;
        for (CGameObject* chain : chains)
            if (chain->IsVisible() && (!top || chain->m_position.z > top->m_position.z))
                top = chain;
        if (!top) break;
        const platform::RECT& hit = top->m_hitRect;
        game.Turn(int(hit.left + hit.right) / 2, int(hit.top + hit.bottom) / 2, 0.7f);
        // The twelfth chain completes the heap and the close-up may already be closing, so its
        // object is not looked at again.
        if (taken < 11) {
            EXPECT_FALSE(top->IsVisible()) << "a chain taken off is gone";
        }
    }
    return Finish(game, "chains_solved");
}

bool SolveCellarDiary(PuzzleRoomGame& game) {
    // Enter is not used here: it would wait for the close-up first, and shapes could light unseen
    // in the meantime.
    if (!ClickLabel(game, "Diary")) return false;
    static const char* const kShapes[] = {"shape_star", "shape_triangle", "shape_diamond",
                                          "shape_square"};
    // The shapes as they light on the page, watched from the moment the page opens; the diary
    // then waits for the player.
    std::vector<int> order;
    // Only the change from dark to lit is recorded. A triangle lit for six frames running adds a
    // single 1 to the order, while one that goes dark and lights again is added twice. Shapes not
    // yet seen start as false.
    std::map<int, bool> wasLit;
    // At most 200 frames of 100 ms, so 20 seconds of game time, in case the diary never asks for
    // input.
    for (int frame = 0; frame < 200; ++frame) {
        auto* diary = PuzzleRoomGame::ControllerAs<CPuzzleDiary>();
        if (diary && StrStrNoCase(PuzzleRoomGame::SceneName().c_str(), "node2_cellar_diary")) {
            for (int shape = 0; shape < 4; ++shape) {
                CGameObject* lit = Object(kShapes[shape]);
                const bool now = lit && lit->IsVisible();
                if (now && !wasLit[shape]) order.push_back(shape);
                wasLit[shape] = now;
            }
            // Checked after the shapes are read, so a light in this last frame still counts.
            if (diary->Phase() == DIARY_INPUT && PuzzleRoomGame::Settled()) break;
        }
        game.game.Frame(100);
    }
    EXPECT_EQ(order.size(), 4u) << "four shapes lit one after another";
    // A shape missed or lit twice shows up as a wrong count, and nothing is clicked on a doubtful
    // order.
    if (order.size() != 4) return false;
    for (int shape : order) {
        const Point m = Middle(Object(kShapes[shape]));
        game.Turn(m.x, m.y, 0.3f);
    }
    return Finish(game, "diary_solved");
}

bool PlayChapter2(PuzzleRoomGame& game) {
    if (!game.QuicklyIn(kHub)) return false;
    // Each solver leaves the game in the hub for the next one; the chain stops at the first
    // failure.
    bool solved = SolveCellarGlass(game) && SolveCellarAcid(game) && SolveCellarBells(game) &&
                  SolveCellarChains(game) && SolveCellarDiary(game);
    if (!solved) return false;
    // Up to two seconds for the way onward to appear. The loop can also end by running out, so the
    // lamp is asked once more for the result.
    for (int i = 0; i < 20 && !game.Lamp("cellar_onward_spot"); ++i) game.game.Frame(100);
    return game.Lamp("cellar_onward_spot");
}

}  // namespace demo_test
