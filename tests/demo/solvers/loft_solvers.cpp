#include "tests/demo/solvers/loft_solvers.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace demo_test {
namespace {

// The whole frame as shown with the cursor out of the way, row by row.
struct Screen {
    std::vector<uint32_t> pixels;
    Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= 1024 || y >= 768 || pixels.size() < 1024u * 768u)
            return {-1, -1, -1};
        return ToRgb(pixels[size_t(y) * 1024 + size_t(x)]);
    }
};

Screen Look(PuzzleRoomGame& game) {
    game.game.MoveMouse(1000, 20);
    game.game.Frame(16);
    Screen screen;
    EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({0, 0, 1024, 768}, &screen.pixels));
    return screen;
}

CGameObject* Find(const char* name, int16_t index = 0) {
    return g_pCurrentScene ? g_pCurrentScene->FindObject(name, index, 0) : nullptr;
}

// A click, then the mouse moved to where the carried piece goes and one frame for it to
// follow, then the click that puts it down.
void Carry(PuzzleRoomGame& game, int fromX, int fromY, int toX, int toY) {
    game.Click(fromX, fromY);
    game.game.Frame(16);
    game.game.MoveMouse(float(toX), float(toY));
    game.game.Frame(16);
    game.Click(toX, toY);
    game.game.Frame(16);
}

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

bool SolveQueens(PuzzleRoomGame& game) {
    CGameObject* board = Find("parlor_back_game");
    EXPECT_NE(board, nullptr);
    if (!board) return false;
    // The board's squares, 61 pixels each, lie inside its frame.
    const int left = int(board->m_position.x) + 156, top = int(board->m_position.y) + 56;
    const int columns[8] = {0, 4, 7, 5, 2, 6, 1, 3};
    CGameObject* queens[8];
    for (int i = 0; i < 8; ++i) {
        queens[i] = i < 4 ? Find("parlor_white_queen", int16_t(i))
                          : Find("parlor_black_queen", int16_t(i - 4));
        EXPECT_NE(queens[i], nullptr) << i;
        if (!queens[i]) return false;
    }
    // Queens already on the board go home first: put down off the board, beside it.
    for (CGameObject* queen : queens) {
        const int x = int(queen->m_position.x) + queen->m_imageWidth / 2;
        const int y = int(queen->m_position.y) + queen->m_imageHeight / 2;
        if (x >= left && x < left + 8 * 61 && y >= top && y < top + 8 * 61)
            Carry(game, x, y, 20, 20);
    }
    for (int row = 0; row < 8; ++row) {
        CGameObject* queen = queens[row];
        Carry(game, int(queen->m_position.x) + queen->m_imageWidth / 2,
              int(queen->m_position.y) + queen->m_imageHeight / 2,
              left + columns[row] * 61 + 30, top + row * 61 + 30);
    }
    return game.SolvedWithBanner("queens_solved");
}

bool SolveRoof(PuzzleRoomGame& game) {
    static const char* const kPieces[] = {"roof_blue",  "roof_cyan",   "roof_green", "roof_orange",
                                          "roof_pink",  "roof_purple", "roof_red",   "roof_yellow"};
    CGameObject* plan = Find("front_back_game");
    EXPECT_NE(plan, nullptr);
    if (!plan) return false;
    const int left = int(plan->m_position.x) + 200, top = int(plan->m_position.y) + 159;
    const Screen screen = Look(game);
    struct Shingle {
        CGameObject* object = nullptr;
        Rgb fill{};
        int grabX = 0, grabY = 0;  // the middle of one of its own cells
        int row = 99, column = 99;  // the top-left of its cells on the plan
    };
    std::vector<Shingle> shingles;
    for (const char* name : kPieces) {
        Shingle s;
        s.object = Find(name);
        EXPECT_NE(s.object, nullptr) << name;
        if (!s.object) return false;
        // Its own colour fills most of the cells of its box; the others show what lies under.
        const int x0 = int(s.object->m_position.x), y0 = int(s.object->m_position.y);
        const int columns = s.object->m_imageWidth / 50, rows = s.object->m_imageHeight / 50;
        std::vector<Rgb> cells;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                cells.push_back(screen.At(x0 + c * 50 + 25, y0 + r * 50 + 12));
        int best = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const int count = int(std::count_if(cells.begin(), cells.end(),
                                                [&](Rgb c) { return Same(c, cells[i]); }));
            if (count > best) {
                best = count;
                s.fill = cells[i];
                s.grabX = x0 + int(i) % columns * 50 + 25;
                s.grabY = y0 + int(i) / columns * 50 + 25;
            }
        }
        shingles.push_back(s);
    }
    // Each cell of the plan shows its shingle's colour, faint.
    for (int cell = 0; cell < 48; ++cell) {
        const Rgb shown = screen.At(left + cell % 8 * 50 + 25, top + cell / 8 * 50 + 25);
        Shingle* nearest = nullptr;
        int distance = 1 << 30;
        for (Shingle& s : shingles) {
            const Rgb faint{s.fill.r * 45 / 100, s.fill.g * 45 / 100, s.fill.b * 45 / 100};
            if (Distance(shown, faint) < distance) {
                distance = Distance(shown, faint);
                nearest = &s;
            }
        }
        nearest->row = std::min(nearest->row, cell / 8);
        nearest->column = std::min(nearest->column, cell % 8);
    }
    for (const Shingle& s : shingles) {
        EXPECT_LT(s.row, 6);
        if (s.row >= 6) return false;
        const int x = left + s.column * 50 + s.object->m_imageWidth / 2;
        const int y = top + s.row * 50 + s.object->m_imageHeight / 2;
        Carry(game, s.grabX, s.grabY, x, y);
    }
    return game.SolvedWithBanner("roof_solved");
}

bool SolveVoodoo(PuzzleRoomGame& game) {
    static const char* const kColours[] = {"red", "blue", "green"};
    static const char* const kParts[] = {"hs_head",    "hs_rightarm", "hs_torso",
                                         "hs_leftarm", "hs_rightleg", "hs_leftleg"};
    const Screen screen = Look(game);
    struct Move {
        std::string colour;
        int fromX, fromY, toX, toY;
    };
    std::vector<Move> moves;
    for (const char* colour : kColours) {
        CGameObject* pin = Find((std::string(colour) + "_pin").c_str());
        EXPECT_NE(pin, nullptr) << colour;
        if (!pin) return false;
        if (!pin->IsVisible()) continue;  // in its place already
        // The pin's head, at its top-right, shows its colour.
        const int radius = std::min<int>(pin->m_imageWidth, pin->m_imageHeight) * 35 / 100;
        const Rgb head = screen.At(int(pin->m_position.x) + pin->m_imageWidth - radius - 1,
                                   int(pin->m_position.y) + radius + 1);
        // The part of the doll with the most of that colour is where it goes.
        CGameObject* target = nullptr;
        int most = 0;
        for (const char* label : kParts) {
            CGameObject* part = g_pCurrentScene->FindObjectByLabel(label, 0);
            if (!part || !part->IsVisible()) continue;
            int count = 0;
            for (int y = part->m_hitRect.top; y < part->m_hitRect.bottom; y += 2)
                for (int x = part->m_hitRect.left; x < part->m_hitRect.right; x += 2)
                    count += Distance(screen.At(x, y), head) < 30;
            if (count > most) {
                most = count;
                target = part;
            }
        }
        EXPECT_NE(target, nullptr) << colour;
        if (!target) return false;
        const platform::RECT& r = target->m_hitRect;
        moves.push_back({colour, int(pin->m_position.x) + pin->m_imageWidth / 2,
                         int(pin->m_position.y) + pin->m_imageHeight / 2, (r.left + r.right) / 2,
                         (r.top + r.bottom) / 2});
    }
    EXPECT_FALSE(moves.empty());
    if (moves.empty()) return false;
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move& m = moves[i];
        Carry(game, m.fromX, m.fromY, m.toX, m.toY);
        if (i + 1 == moves.size()) break;
        // The colour's tag comes from the script the pin started; the last one completes.
        for (int wait = 0; wait < 50 && !game.Settled(); ++wait) game.game.Frame(100);
        if (GetNodeTag(("voodoo_" + m.colour).c_str()) != 1) {
            ADD_FAILURE() << "the " << m.colour << " pin did not stay";
            return false;
        }
    }
    return game.SolvedWithBanner(("voodoo_" + moves.back().colour).c_str());
}

}  // namespace demo_test
