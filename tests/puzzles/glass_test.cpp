/*
 * Tests a picture window of twenty pieces in which two clicks on neighbouring pieces make them
 * slide into each other's place. Three views of the arrangement are compared throughout: what the
 * controller reports, where the sprites stand, and what the chapter's tags hold. A new visit to
 * the scene rebuilds the arrangement from the tags, or deals a new one when they are unusable or
 * not listed. The tests cover which clicks start a slide, its timing, the saving and dealing, and
 * a full solution. Time passes only when a test runs frames, so a slide stays under way until
 * enough of them have run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_glass.h"
#include "engine/objects/game_object.h"
#include "tests/support/puzzle_kit/board_view.h"
#include "tests/support/puzzle_kit/puzzle_game.h"
#include "tests/support/puzzle_kit/tag_rows.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using Arrangement = std::vector<int16_t>;

// Places and pieces share the numbers 0 to 19, and the window is solved when each place holds the
// piece of its own number.
constexpr int kPieces = CPuzzleGlass::kPieces;

// Homes on four columns of five rows, 110 apart.
float HomeX(int place) { return 300.0f + 110.0f * float(place % 4); }
// Integer division gives the row: place 5 is in column 1 of row 1, with its corner at 410, 160 and
// its centre at 460, 210.
float HomeY(int place) { return 50.0f + 110.0f * float(place / 4); }
// Every place has a depth of its own, so the depth alone shows whether a piece has taken over its
// new place.
float HomeDepth(int place) { return float(10 + place); }
float CentreX(int place) { return HomeX(place) + 50.0f; }
float CentreY(int place) { return HomeY(place) + 50.0f; }
// A point left of the first column, which starts at x 300, so a click here meets no piece.
constexpr float kOff[2] = {100.0f, 300.0f};

// Pieces count from 0 but their pictures from 1: piece 0 is piece_1.png.
std::string PieceName(int piece) { return "piece_" + std::to_string(piece + 1) + ".png"; }

// How much of the saved row the chapter lists. The first ten alone are glass0 to glass9, a row
// that breaks off half way.
enum Tags { ALL_TAGS, NO_TAGS, FIRST_TEN_TAGS };

void BuildWindow(PuzzleGame& game, Tags tags = ALL_TAGS) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_glass", "puzzle_glass");
    for (int piece = 0; piece < kPieces; ++piece)
        scene.Sprite("scenes\\church\\vestibule\\" + PieceName(piece))
            .At(HomeX(piece), HomeY(piece), HomeDepth(piece))
            .Picture(100, 100);
    const int listed = tags == ALL_TAGS ? kPieces : tags == FIRST_TEN_TAGS ? 10 : 0;
    for (int i = 0; i < listed; ++i) game.Chapter().Tag("glass" + std::to_string(i));
    game.Chapter().Tag("glass_done").Event("puzzle_glass", "tag glass_done +1");
    game.AddSound("sounds\\slide_short.ogg");
}

Arrangement Saved(PuzzleGame& game) { return puzzle_kit::ReadTagRow(game, "glass%d", kPieces); }

// A failed assertion leaves this helper only; the calling test runs on with the failure recorded.
void Save(PuzzleGame& game, const Arrangement& values) {
    ASSERT_TRUE(puzzle_kit::WriteTagRow(game, "glass%d", values));
}

// Indexed by place, with the piece as the value, the same layout as the saved tags, so the two
// compare directly.
Arrangement Standing(const CPuzzleGlass& glass) {
    Arrangement standing;
    for (int16_t place = 0; place < kPieces; ++place) standing.push_back(glass.PieceOn(place));
    return standing;
}

// The piece the player sees on each place: the one at the place's home.
Arrangement Seen(PuzzleGame& game) {
    std::vector<std::string> names;
    std::vector<platform::D3DXVECTOR3> homes;
    for (int i = 0; i < kPieces; ++i) {
        names.push_back(PieceName(i));
        homes.push_back({HomeX(i), HomeY(i), HomeDepth(i)});
    }
    return puzzle_kit::PiecesAtHomes(game, names, homes);
}

Arrangement Solved() {
    Arrangement solved(kPieces);
    std::iota(solved.begin(), solved.end(), int16_t(0));
    return solved;
}

// The piece is looked up through the place it stands on. The tint halves green and blue and leaves
// red and alpha full; the checks also catch a shade between the two states.
bool Tinted(PuzzleGame& game, const CPuzzleGlass& glass, int place) {
    const platform::D3DCOLORVALUE tint =
        game.Object(PieceName(glass.PieceOn(int16_t(place))))->m_material.Diffuse;
    EXPECT_EQ(tint.r, 1.0f);
    EXPECT_EQ(tint.a, 1.0f);
    EXPECT_EQ(tint.g, tint.b);
    EXPECT_TRUE(tint.g == 1.0f || tint.g == 0.5f) << tint.g;
    return tint.g == 0.5f;
}

TEST(GlassPuzzle, PiecesSideBySideOrOneAboveTheOtherSwap) {
    struct Pair {
        int16_t a, b;
        bool adjacent;
    };
    // Neighbouring numbers are not enough: 3 and 4 differ by one, but 3 ends the first row and 4
    // begins the second. A difference of four, as in 2 and 6, is one place down. Numbers outside 0
    // to 19 and a place paired with itself must be refused too.
    for (const Pair& p : {Pair{3, 4, false}, Pair{2, 6, true}, Pair{0, 1, true}, Pair{1, 0, true},
                          Pair{0, 5, false}, Pair{15, 19, true}, Pair{16, 19, false},
                          Pair{7, 8, false}, Pair{19, 20, false}, Pair{-1, 0, false},
                          Pair{5, 5, false}, Pair{12, 16, true}})
        EXPECT_EQ(CPuzzleGlass::IsAdjacent(p.a, p.b), p.adjacent) << p.a << "," << p.b;

    // The second click: -1 lies beside the window.
    struct Case {
        const char* what;
        int first, second;
        bool slides;
    };
    const Case cases[] = {
        {"the same piece", 5, 5, false},   {"a piece two along", 5, 7, false},
        {"a piece across a corner", 5, 10, false}, {"beside the window", 5, -1, false},
        {"the end of the row above", 4, 3, false}, {"the piece below", 5, 9, true},
        {"the piece to the left", 5, 4, true},
    };
    PuzzleGame game;
    BuildWindow(game);
    ASSERT_TRUE(game.Start(4));
    // One game serves all the cases, and a swap made by one is still in the tags for the next.
    // That is why the expected result starts from the arrangement read after the visit, not from a
    // fixed one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(game.Visit("test_glass", kQuickFrameMs));
        auto* glass = game.ControllerAs<CPuzzleGlass>();
        ASSERT_NE(glass, nullptr);
        ASSERT_FALSE(glass->IsInert());
        const Arrangement before = Standing(*glass);
        game.Sounds().Clear();
        game.Click(kOff[0], kOff[1]);
        EXPECT_EQ(glass->Selected(), -1) << "a click beside the window selects nothing";
        game.Click(CentreX(c.first), CentreY(c.first));
        EXPECT_EQ(glass->Selected(), c.first);
        EXPECT_TRUE(Tinted(game, *glass, c.first));
        game.Click(c.second < 0 ? kOff[0] : CentreX(c.second),
                   c.second < 0 ? kOff[1] : CentreY(c.second));
        EXPECT_EQ(glass->Selected(), -1);
        EXPECT_EQ(glass->IsSliding(), c.slides);
        EXPECT_EQ(game.Sounds().Count("sounds\\slide_short.ogg"), c.slides ? 1 : 0);
        // A refused second click drops the selection and its tint at once, while an accepted one
        // keeps both pieces tinted until they land.
        EXPECT_EQ(Tinted(game, *glass, c.first), c.slides);
        if (c.slides) {
            EXPECT_TRUE(Tinted(game, *glass, c.second));
        }
        // Six quick frames outlast the half second of a slide, so the pieces have landed and the
        // tints are gone.
        game.Frames(6, kQuickFrameMs);
        EXPECT_FALSE(glass->IsSliding());
        Arrangement expected = before;
        if (c.slides) std::swap(expected[size_t(c.first)], expected[size_t(c.second)]);
        EXPECT_EQ(Standing(*glass), expected);
        EXPECT_EQ(Seen(game), expected);
        EXPECT_EQ(Saved(game), expected);
        for (int place = 0; place < kPieces; ++place) EXPECT_FALSE(Tinted(game, *glass, place));
    }
}

TEST(GlassPuzzle, ASlideTakesHalfASecondWhateverTheFramesAndIgnoresClicks) {
    PuzzleGame game;
    BuildWindow(game);
    ASSERT_TRUE(game.Start(4));
    struct Case {
        uint32_t frameMs;
        int frames;  // until it has landed
    };
    // Each count is the first frame at which 500 ms are reached: 31 frames of 16 ms make 496 and
    // the 32nd makes 512. The single frame of 5000 ms must stop on the target, not run past it.
    for (const Case& c : {Case{16, 32}, Case{100, 5}, Case{250, 2}, Case{5000, 1}}) {
        SCOPED_TRACE(c.frameMs);
        ASSERT_TRUE(game.Visit("test_glass", kQuickFrameMs));
        auto* glass = game.ControllerAs<CPuzzleGlass>();
        const Arrangement before = Standing(*glass);
        CGameObject* moving = game.Object(PieceName(before[0]));
        game.Click(CentreX(0), CentreY(0));
        game.Click(CentreX(1), CentreY(1));
        ASSERT_TRUE(glass->IsSliding());
        // Runs all frames but the last, which comes after the loop so that the landing can be
        // checked by itself. With a count of one the loop is skipped.
        for (int frame = 1; frame < c.frames; ++frame) {
            game.Frame(c.frameMs);
            ASSERT_TRUE(glass->IsSliding()) << frame;
            EXPECT_FLOAT_EQ(moving->m_position.y, HomeY(0));
            EXPECT_EQ(moving->m_position.z, HomeDepth(0)) << "depth stays during the slide";
            EXPECT_GT(moving->m_position.x, HomeX(0));
            EXPECT_LT(moving->m_position.x, HomeX(1));
            // Clicks during the slide do nothing.
            game.Click(CentreX(8), CentreY(8));
            EXPECT_EQ(glass->Selected(), -1);
        }
        // One frame of 250 ms has run by now, half of the slide, so the piece has covered 55 of
        // the 110 between homes.
        if (c.frameMs == 250) {
            EXPECT_FLOAT_EQ(moving->m_position.x, HomeX(0) + 55.0f) << "half way at a quarter";
        }
        game.Frame(c.frameMs);
        EXPECT_FALSE(glass->IsSliding());
        EXPECT_EQ(moving->m_position.x, HomeX(1));
        // The depth changes on landing, from 10 to 11 here.
        EXPECT_EQ(moving->m_position.z, HomeDepth(1));
        EXPECT_EQ(glass->PieceOn(1), before[0]);
        EXPECT_EQ(glass->PieceOn(8), before[8]);
        EXPECT_FALSE(Tinted(game, *glass, 8));
    }
}

TEST(GlassPuzzle, TheArrangementIsKeptInTheTagsAndDamagedTagsAreDealtAgain) {
    PuzzleGame game;
    BuildWindow(game);
    ASSERT_TRUE(game.Start(8));
    auto* glass = game.ControllerAs<CPuzzleGlass>();
    ASSERT_NE(glass, nullptr);
    // A chapter just begun holds zeros: the window is dealt and written down at once.
    const Arrangement dealt = Standing(*glass);
    EXPECT_FALSE(glass->IsSolved());
    EXPECT_EQ(Saved(game), dealt);
    EXPECT_EQ(Seen(game), dealt);
    ASSERT_TRUE(game.Visit("test_glass", kQuickFrameMs));
    // The controller is fetched again after each visit, as the pointer from before belongs to the
    // earlier one.
    glass = game.ControllerAs<CPuzzleGlass>();
    EXPECT_EQ(Standing(*glass), dealt) << "the next visit finds the window as it was left";
    EXPECT_EQ(Seen(game), dealt);

    Arrangement partial = Solved();
    // Gives 1, 2, ... 19, 0: no piece is at home, but each occurs once, so it is a valid
    // arrangement and must be kept.
    std::rotate(partial.begin(), partial.begin() + 1, partial.end());
    struct Case {
        const char* what;
        Arrangement tags;
        bool kept;
    };
    Arrangement twice = Solved(), beyond = Solved(), zeros(kPieces, 0), byte = Solved();
    // Piece 3 now stands on places 3 and 7, and piece 7 is missing.
    twice[7] = 3;
    // The highest piece is 19, so 20 is one past the end.
    beyond[19] = 20;
    byte[4] = 255;
    std::swap(twice[0], twice[1]);
    const Case cases[] = {
        {"a piece twice", twice, false},
        {"a piece that is not there", beyond, false},
        {"a high byte", byte, false},
        {"nothing saved yet", zeros, false},
        {"a window one piece round", partial, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save(game, c.tags);
        // A fixed seed makes the new deal the same on every run.
        game.Seed(77);
        ASSERT_TRUE(game.Visit("test_glass", kQuickFrameMs));
        glass = game.ControllerAs<CPuzzleGlass>();
        const Arrangement standing = Standing(*glass);
        if (c.kept) {
            EXPECT_EQ(standing, c.tags);
        } else {
            // A fresh deal has to differ from the damaged row, must not come out solved, and must
            // hold every piece once.
            EXPECT_NE(standing, c.tags);
            EXPECT_FALSE(glass->IsSolved());
            Arrangement sorted = standing;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, Solved()) << "every piece once";
        }
        // The new deal has replaced the damaged tags, so the next visit would find it.
        EXPECT_EQ(Saved(game), standing);
        EXPECT_EQ(Seen(game), standing);
    }

    // A window saved solved comes back solved and fires nothing; swaps scramble it and the
    // swap that solves it again completes the visit.
    Save(game, Solved());
    ASSERT_TRUE(game.Visit("test_glass", kQuickFrameMs));
    glass = game.ControllerAs<CPuzzleGlass>();
    EXPECT_TRUE(glass->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("glass_done"), 0);
    // Places 10 and 14 lie one above the other. The first swap spoils the solved window and the
    // second, the same again, restores it.
    for (int i = 0; i < 2; ++i) {
        game.Click(CentreX(10), CentreY(10));
        game.Click(CentreX(14), CentreY(14));
        game.Frames(6, kQuickFrameMs);
        EXPECT_EQ(glass->IsSolved(), i == 1);
    }
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("glass_done"), 1);
}

TEST(GlassPuzzle, AChapterWithoutTheTagsDealsEveryVisitAndSaysSo) {
    for (Tags tags : {NO_TAGS, FIRST_TEN_TAGS}) {
        SCOPED_TRACE(tags);
        PuzzleGame game;
        BuildWindow(game, tags);
        ASSERT_TRUE(game.Start(5));
        Arrangement first = Standing(*game.ControllerAs<CPuzzleGlass>());
        for (int visit = 0; visit < 2; ++visit) {
            // The capture spans the visit alone, so the log holds the messages of one arrival.
            testing::internal::CaptureStderr();
            ASSERT_TRUE(game.Visit("test_glass", kQuickFrameMs));
            const std::string log = testing::internal::GetCapturedStderr();
            auto* glass = game.ControllerAs<CPuzzleGlass>();
            const Arrangement standing = Standing(*glass);
            EXPECT_NE(standing, first) << "dealt anew";
            EXPECT_FALSE(glass->IsSolved());
            // The next visit is compared with this deal, not with the first one.
            first = standing;
            // The message names the first three missing tags, which start at glass10 when ten are
            // listed.
            const std::string report = tags == NO_TAGS
                                           ? "no tag glass0, glass1, glass2"
                                           : "no tag glass10, glass11, glass12";
            EXPECT_NE(log.find("moorfen: puzzle_glass: the chapter lists " + report),
                      std::string::npos)
                << log;
            // The first and last occurrence are at the same position when the message appears
            // once.
            EXPECT_EQ(log.find("moorfen: puzzle_glass"), log.rfind("moorfen: puzzle_glass"))
                << "once a visit: " << log;
        }
        // It stays winnable within the visit.
        auto* glass = game.ControllerAs<CPuzzleGlass>();
        EXPECT_EQ(Seen(game), Standing(*glass));
    }
}

// Moves each place's own piece in, in order, by swaps along its row and then up its column:
// the places already filled are never crossed.
TEST(GlassPuzzle, PlaysToCompletionOnceThroughTheSlides) {
    PuzzleGame game;
    BuildWindow(game);
    ASSERT_TRUE(game.Start(31));
    auto* glass = game.ControllerAs<CPuzzleGlass>();
    ASSERT_NE(glass, nullptr);
    // The counter is checked before each swap, so a completion that came too early fails here.
    auto swap = [&](int a, int b) {
        EXPECT_EQ(game.Tag("glass_done"), 0);
        game.Click(CentreX(a), CentreY(a));
        game.Click(CentreX(b), CentreY(b));
        game.Frames(6, kQuickFrameMs);
        game.Sounds().Quiet();
    };
    for (int target = 0; target < kPieces; ++target) {
        const Arrangement seen = Seen(game);
        // A piece seen nowhere gives kPieces, which the next check rejects before it is used as a
        // place.
        int at = int(std::find(seen.begin(), seen.end(), int16_t(target)) - seen.begin());
        ASSERT_LT(at, kPieces);
        // Example: piece 5 on place 14 goes left to 13, then up by 9 to 5. Places 0 to 4 are
        // already filled, and each step stays at 5 or above.
        while (at % 4 != target % 4) {
            const int next = at % 4 > target % 4 ? at - 1 : at + 1;
            swap(at, next);
            at = next;
        }
        while (at != target) {
            swap(at, at - 4);
            at -= 4;
        }
    }
    EXPECT_TRUE(glass->IsSolved());
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("glass_done"), 1);
    EXPECT_EQ(Saved(game), Solved());
}

}  // namespace
