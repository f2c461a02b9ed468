#include "tests/demo/solvers/chapter4.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_knot.h"

namespace demo_test {

const Chapter4Room kChapter4Rooms[5] = {
    {"node4_light_hex", "hex_solved", "light_lamp_hex", 150, 240},
    {"node4_light_lockpick", "lockpick_solved", "light_lamp_lockpick", 490, 210},
    {"node4_light_knot", "knot_solved", "light_lamp_knot", 875, 225},
    {"node4_light_charts", "charts_solved", "light_lamp_charts", 390, 470},
    {"node4_light_vases", "vases_solved", "light_lamp_vases", 640, 430},
};

namespace {

CGameObject* Find(const std::string& name) {
    return g_pCurrentScene ? g_pCurrentScene->FindObject(name.c_str(), 0, 0) : nullptr;
}

bool WinBegun() {
    CPuzzle* puzzle = PuzzleRoomGame::Controller();
    return puzzle && puzzle->m_winState != 0;
}

// The win shows within a few frames of the solving move.
bool AwaitWin(PuzzleRoomGame& game) {
    for (int i = 0; i < 40 && !WinBegun(); ++i) game.game.Frame(50);
    return WinBegun();
}

// A block's turn as its picture shows it: whole sixths of a round, 0 to 5.
int Sixths(const CGameObject* block) {
    const int degrees = int(std::lround(block->m_rotation.z / kDegreesToRadians));
    return ((degrees % 360 + 360) % 360) / 60;
}

}  // namespace

bool SolveHex(PuzzleRoomGame& game) {
    // Each block's arrow is turned round until it points up; a solved wall shows its win
    // even when a block that may rest upside down gets there first.
    for (int block = 0; block < 17 && !WinBegun(); ++block) {
        CGameObject* object = Find("light_hex_block_" + std::to_string(block + 1) + ".");
        if (!object) return false;
        const int x = int(object->m_position.x) + object->m_imageWidth / 2;
        const int y = int(object->m_position.y) + object->m_imageHeight / 2;
        for (int turn = 0; turn < 12 && Sixths(object) != 0 && !WinBegun(); ++turn) {
            // The click's script reaches the wall, then a sixth turns in a quarter second.
            game.Click(x, y);
            game.game.Frame(16);
            game.game.Frame(250);
        }
    }
    return AwaitWin(game);
}

bool SolveCharts(PuzzleRoomGame& game) {
    // The pieces lie on the places of the pieces; the framed chart shows piece n at the n-th
    // place, row by row, which is where the scene first laid them.
    std::vector<CGameObject*> tiles;
    for (int i = 1; i <= 24; ++i) {
        CGameObject* tile = Find("light_chart_tab" + std::to_string(i) + ".");
        if (!tile) return false;
        tiles.push_back(tile);
    }
    struct Place {
        float x, y;
    };
    std::vector<Place> places;
    for (CGameObject* tile : tiles) places.push_back({tile->m_position.x, tile->m_position.y});
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::fabs(a.y - b.y) > 1 ? a.y < b.y : a.x < b.x;
    });
    auto at = [&](const Place& p, const CGameObject* tile) {
        return std::fabs(tile->m_position.x - p.x) < 1 && std::fabs(tile->m_position.y - p.y) < 1;
    };
    const int halfW = tiles[0]->m_imageWidth / 2, halfH = tiles[0]->m_imageHeight / 2;
    for (size_t place = 0; place < places.size(); ++place) {
        if (at(places[place], tiles[place])) continue;
        // Take the piece that belongs here from where it lies, and swap it in.
        const CGameObject* wanted = tiles[place];
        game.Click(int(wanted->m_position.x) + halfW, int(wanted->m_position.y) + halfH);
        game.game.Frame(16);
        game.Click(int(places[place].x) + halfW, int(places[place].y) + halfH);
        game.game.Frame(16);
        if (!at(places[place], tiles[place])) return false;
    }
    return AwaitWin(game);
}

bool SolveVases(PuzzleRoomGame& game) {
    static const char* const kThings[] = {"rose", "bouquet", "water", "rock"};
    for (int vase = 1; vase <= 4; ++vase) {
        // The sign above the vase shows the thing it must hold.
        CGameObject* sign = Find("light_vases_sign" + std::to_string(vase) + "_");
        if (!sign) return false;
        const char* thing = nullptr;
        for (const char* candidate : kThings)
            if (StrStrNoCase(sign->m_name.c_str(), candidate)) thing = candidate;
        CGameObject* pick = Find(std::string("light_vases_pick_") + (thing ? thing : "?"));
        if (!pick) return false;
        game.Click(int(pick->m_position.x) + pick->m_imageWidth / 2,
                   int(pick->m_position.y) + pick->m_imageHeight / 2);
        game.game.Frame(100);
        // Into the vase below the sign, low on its body, where it stays at any depth.
        game.Turn(int(sign->m_position.x) + sign->m_imageWidth / 2, 360, 0.6f);
    }
    return AwaitWin(game);
}

namespace {

// Pixels a reel still runs before its own card has just come into the stop row.
float KnotDistance(const CPuzzleKnot& knot, int reel) {
    const int offset = knot.Offset(reel);
    const float scroll = knot.Scroll(reel);
    const int wraps = offset == 0 ? (scroll < 50.0f ? 0 : CPuzzleKnot::kStrip) : offset;
    return wraps == 0 ? 0.0f : CPuzzleKnot::kStep - scroll + float(wraps - 1) * CPuzzleKnot::kStep;
}

}  // namespace

bool SolveKnot(PuzzleRoomGame& game) {
    // Each reel is stopped just as its own card comes down into the window: the stop then
    // runs on to rest on that card. The machine draws its reels itself, so what a window shows
    // (the card in the stop row and how far it has come down) is read from the machine.
    for (int spin = 0; spin < 4; ++spin) {
        for (int reel = 0; reel < 3; ++reel) {
            bool clicked = false;
            for (int frame = 0; frame < 300 && !clicked; ++frame) {
                auto* knot = PuzzleRoomGame::ControllerAs<CPuzzleKnot>();
                if (!knot) return false;
                const bool spinning = knot->NextReel() == reel &&
                                      knot->State(reel) == CPuzzleKnot::REEL_SPINNING;
                const float distance = KnotDistance(*knot, reel);
                if (spinning && distance == 0.0f) {
                    game.Click(512, 300);
                    clicked = true;
                }
                // Long frames while the card is far, to land just past its coming in.
                const float ms = (distance + 10.0f) / (CPuzzleKnot::kSpeed / 1000.0f);
                game.game.Frame(clicked || !spinning ? 16 : uint32_t(std::clamp(ms, 1.0f, 100.0f)));
            }
            if (!clicked) return false;
        }
        for (int i = 0; i < 60 && !WinBegun(); ++i) {
            game.game.Frame(50);
            auto* knot = PuzzleRoomGame::ControllerAs<CPuzzleKnot>();
            // A wrong spin says so and spins again: then try again.
            if (knot && knot->NextReel() == 0 && game.Settled()) break;
        }
        if (WinBegun()) return true;
    }
    return false;
}

namespace {

// Frames until the pushed pin, the gauge and the clip have all come to rest.
void AwaitPin(PuzzleRoomGame& game, const CGameObject* pin, const CGameObject* gauge,
              float gaugeRest, const CGameObject* clip, float clipRest) {
    float last = -1e9f;
    for (int i = 0; i < 40; ++i) {
        game.game.Frame(250);
        if (WinBegun()) return;
        const bool still = std::fabs(pin->m_position.y - last) < 0.01f;
        last = pin->m_position.y;
        if (still && gauge->m_position.y == gaugeRest && clip->m_position.y == clipRest &&
            game.Settled())
            return;
    }
}

}  // namespace

bool SolveLockpick(PuzzleRoomGame& game) {
    CGameObject* line = Find("light_lock_goal_line");
    CGameObject* gauge = Find("gauge_bar");
    CGameObject* clip = Find("paper_clip");
    if (!line || !gauge || !clip) return false;
    const float goal = line->m_position.y + float(line->m_imageHeight) / 2;
    const float gaugeRest = gauge->m_position.y, clipRest = clip->m_position.y;
    // The gauge's bands, in pixels above its rest, for pushes of 1 to 5 units.
    const float lowest[6] = {0, 4, 88, 167, 231, 280};
    const float highest[6] = {0, 70, 150, 215, 264, 305};
    for (int push = 0; push < 30 && !WinBegun(); ++push) {
        // The pin furthest below the gold line: 25 pixels for each unit it still needs.
        int chosen = -1, need = 0;
        CGameObject* pin = nullptr;
        for (int i = 0; i < 5; ++i) {
            CGameObject* bar = Find("light_lock_bar" + std::to_string(i + 1));
            if (!bar) return false;
            const int units = int(std::lround((bar->m_position.y - goal) / 25.0f));
            if (units > need) chosen = i, need = units, pin = bar;
        }
        if (chosen < 0) break;
        const int strength = need > 5 ? 5 : need;
        const int x = int(pin->m_position.x) + pin->m_imageWidth / 2;
        // Over the pin's column, between the bottom a pin has at the line and its own bottom.
        const int y = int((goal + pin->m_position.y) / 2) + pin->m_imageHeight;
        game.game.MoveMouse(float(x), float(y));
        game.game.Frame(16);
        game.game.Frame(16);
        game.Click(x, y);
        game.game.Frame(16);
        bool stopped = false;
        for (int frame = 0; frame < 400 && !stopped; ++frame) {
            const float height = gaugeRest - gauge->m_position.y;
            if (height >= lowest[strength] && height <= highest[strength]) {
                game.Click(x, y);
                stopped = true;
            }
            // Long frames while the gauge rises far below its band, fine ones near it.
            const float below = lowest[strength] + 10.0f - height;
            const float ms = below / 0.25f;  // 250 pixels a second
            game.game.Frame(stopped || below < 30.0f ? 16 : uint32_t(std::min(100.0f, ms)));
        }
        if (!stopped) return false;
        // Out of the pins' way, so the clip stays at rest once the push is done.
        game.game.MoveMouse(700, 220);
        AwaitPin(game, pin, gauge, gaugeRest, clip, clipRest);
    }
    return AwaitWin(game);
}

bool PlayChapter4(PuzzleRoomGame& game) {
    if (!game.QuicklyIn(kChapter4Hub)) return false;
    bool (*const solvers[5])(PuzzleRoomGame&) = {SolveHex, SolveLockpick, SolveKnot, SolveCharts,
                                                 SolveVases};
    for (int i = 0; i < 5; ++i) {
        const Chapter4Room& room = kChapter4Rooms[i];
        if (GetNodeTag(room.tag) == 1) continue;
        game.Click(room.x, room.y);
        if (!game.QuicklyIn(room.scene)) return false;
        EXPECT_TRUE(solvers[i](game)) << room.scene;
        if (!game.SolvedWithBanner(room.tag) || !game.QuicklyIn(kChapter4Hub)) return false;
        EXPECT_TRUE(game.Lamp(room.lamp)) << room.lamp;
    }
    return game.Lamp("light_stair") && game.Lamp("light_exit_spot");
}

}  // namespace demo_test
