#include "tests/demo/solvers/chapter3.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_crypt.h"
#include "controllers/puzzles/puzzle_tarot.h"

namespace demo_test {
namespace {

struct Point {
    int x, y;
};

// Where the chapel's hub sends each close-up, and the close-ups' way back.
constexpr Point kTarotSpot{140, 465}, kLockSpot{340, 405}, kCipherSpot{515, 380},
    kCryptSpot{715, 340}, kGearsSpot{915, 290};
constexpr Point kCornerBack{90, 600};

// A click, the frame in which its script reaches the puzzle, then one frame as long as the move
// it starts: where the pieces pass on their way matters to no solver.
void ClickAndWait(PuzzleRoomGame& game, Point spot, uint32_t ms) {
    game.Click(spot.x, spot.y);
    game.game.Frame(16);
    game.game.Frame(ms);
}

bool Back(PuzzleRoomGame& game, Point spot) {
    game.Click(spot.x, spot.y);
    return game.QuicklyIn("node3_chapel");
}

CGameObject* Object(const char* name) {
    return g_pCurrentScene ? g_pCurrentScene->FindObject(name, 0, 0) : nullptr;
}

// ---- The tarot: twelve cards on sixteen ring places, four inner places beside places 0, 4,
// 8 and 12. Card n belongs on the n-th place that is not beside an inner one.

constexpr int kRing = 16;
constexpr Point kRotateLeft{85, 310}, kRotateRight{939, 310};
// The swap spots by side: top, right, bottom, left.
constexpr Point kSwap[4] = {{501, 137}, {674, 310}, {501, 482}, {328, 310}};

int Home(int card) { return (card - 1) + (card - 1) / 3 + 1; }
int Wrap(int place) { return ((place % kRing) + kRing) % kRing; }
// The shortest turn (right positive) that brings a place to another.
int TurnBetween(int from, int to) {
    const int d = Wrap(to - from);
    return d > kRing / 2 ? d - kRing : d;
}

struct Tarot {
    std::array<int, kRing> ring{};
    std::array<int, 4> inner{};
};

Tarot ReadTarot() {
    Tarot board;
    char name[16];
    for (int i = 0; i < kRing; ++i) {
        std::snprintf(name, sizeof name, "outer%d", i);
        board.ring[size_t(i)] = GetNodeTag(name);
    }
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "inner%d", i);
        board.inner[size_t(i)] = GetNodeTag(name);
    }
    return board;
}

void WaitForTarot(PuzzleRoomGame& game) {
    for (int i = 0; i < 20; ++i) {
        auto* tarot = PuzzleRoomGame::ControllerAs<CPuzzleTarot>();
        if (!tarot || (tarot->State() == TAROT_IDLE && PuzzleRoomGame::Settled())) return;
        game.game.Frame(100);
    }
}

// A turn takes 0.375 s, a swap 0.5 s.
void Move(PuzzleRoomGame& game, Point spot, uint32_t ms) {
    ClickAndWait(game, spot, ms);
    WaitForTarot(game);
}

void Rotate(PuzzleRoomGame& game, int turns) {
    for (; turns != 0; turns += turns > 0 ? -1 : 1) {
        const Point arrow = turns > 0 ? kRotateRight : kRotateLeft;
        Move(game, arrow, 400);
    }
}

void SwapSide(PuzzleRoomGame& game, int side) { Move(game, kSwap[side], 520); }

// The relative turn (how far the whole ring stands turned from its homes) that leaves the most
// cards at home, so the fewest need moving; the ring is turned back at the end.
int BestOffset(const Tarot& board) {
    int best = 0, bestCount = -1;
    for (int k = 0; k < kRing; ++k) {
        int count = 0;
        for (int card = 1; card <= 12; ++card)
            if (board.ring[size_t(Wrap(Home(card) + k))] == card) ++count;
        count -= std::abs(TurnBetween(k, 0)) > 4 ? 1 : 0;
        if (count > bestCount) best = k, bestCount = count;
    }
    return best;
}

}  // namespace

void TurnTarotRingLeft(PuzzleRoomGame& game) { Rotate(game, -1); }
void SlideTarotCard(PuzzleRoomGame& game, int side) { SwapSide(game, side); }

bool SolveTarot(PuzzleRoomGame& game) {
    Tarot board = ReadTarot();
    int offset = BestOffset(board);
    // Each move of a card is: its place turned beside a free inner place, in, the target turned
    // there, out. A card goes home when its home is free; when no home is free, a misplaced card
    // waits in the middle, which frees the home of another.
    for (int step = 0; step < 60; ++step) {
        board = ReadTarot();
        auto at = [&](int place) { return board.ring[size_t(Wrap(place))]; };
        auto home = [&](int card) { return Wrap(Home(card) + offset); };
        bool done = true;
        for (int card = 1; card <= 12; ++card) done = done && at(home(card)) == card;
        if (done) {
            Rotate(game, TurnBetween(offset, 0));
            return game.SolvedWithBanner("tarot_solved");
        }
        // A waiting card whose home is free goes out there.
        bool moved = false;
        for (int side = 0; side < 4 && !moved; ++side) {
            const int card = board.inner[size_t(side)];
            if (card <= 0 || at(home(card)) != 0) continue;
            const int turn = TurnBetween(home(card), side * 4);
            Rotate(game, turn);
            offset = Wrap(offset + turn);
            SwapSide(game, side);
            moved = true;
        }
        if (moved) continue;
        // A ring card whose home is free, or else any misplaced one to wait in the middle.
        int bestCost = 1000, bestPlace = -1, bestSide = -1, bestTarget = -1;
        for (int pass = 0; pass < 2 && bestPlace < 0; ++pass)
            for (int place = 0; place < kRing; ++place) {
                const int card = at(place);
                if (card <= 0 || home(card) == place) continue;
                if (pass == 0 && at(home(card)) != 0) continue;
                for (int side = 0; side < 4; ++side) {
                    if (board.inner[size_t(side)] != 0) continue;
                    const int first = TurnBetween(place, side * 4);
                    const int second =
                        pass == 0 ? TurnBetween(Wrap(home(card) + first), side * 4) : 0;
                    const int cost = std::abs(first) + std::abs(second);
                    if (cost < bestCost)
                        bestCost = cost, bestPlace = place, bestSide = side,
                        bestTarget = pass == 0 ? home(card) : -1;
                }
            }
        if (bestPlace < 0) {
            // Every inner place holds a card (as a player may leave them): one goes out onto
            // the nearest free ring place.
            int nearest = 1000, side = -1, turn = 0;
            for (int inner = 0; inner < 4; ++inner)
                for (int place = 0; place < kRing; ++place) {
                    const int t = TurnBetween(place, inner * 4);
                    if (at(place) == 0 && std::abs(t) < nearest)
                        nearest = std::abs(t), side = inner, turn = t;
                }
            if (side < 0) break;
            Rotate(game, turn);
            offset = Wrap(offset + turn);
            SwapSide(game, side);
            continue;
        }
        const int first = TurnBetween(bestPlace, bestSide * 4);
        Rotate(game, first);
        offset = Wrap(offset + first);
        SwapSide(game, bestSide);
        if (bestTarget >= 0) {
            const int second = TurnBetween(Wrap(bestTarget + first), bestSide * 4);
            Rotate(game, second);
            offset = Wrap(offset + second);
            SwapSide(game, bestSide);
        }
    }
    ADD_FAILURE() << "the tarot solver ran out of moves";
    return false;
}

// ---- The lock: the combination is on the note beside the box; each click turns a dial down
// by one. The dials' digits are the tags combo1 to combo4.

namespace {
constexpr int kCombination[4] = {2, 0, 3, 1};
constexpr Point kDials[4] = {{445, 383}, {488, 383}, {533, 383}, {578, 383}};
constexpr Point kInkedRag{122, 470}, kLockPlate{510, 190};
}  // namespace

bool SolveLock(PuzzleRoomGame& game) {
    const InventoryItem* rag = FindInventoryItem("inked");
    if (!rag) return ADD_FAILURE() << "no inked rag in the chapter", false;
    if (g_pGameState->GetItemState(rag->row) == ITEM_NOT_TAKEN) {
        game.Click(kInkedRag.x, kInkedRag.y);
        if (!game.QuicklyIn("node3_chapel_lock")) return false;
    }
    if (g_pGameState->GetItemState(rag->row) != ITEM_USED) {
        game.Click(kLockPlate.x, kLockPlate.y);
        for (int i = 0; i < 30 && g_pGameState->GetItemState(rag->row) != ITEM_USED; ++i)
            game.game.Frame(100);
        if (!game.QuicklyIn("node3_chapel_lock")) return false;
    }
    if (g_pGameState->GetItemState(rag->row) != ITEM_USED)
        return ADD_FAILURE() << "the rag was never used on the dials", false;
    for (int dial = 0; dial < 4; ++dial) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "combo%d", dial + 1);
        const int shown = GetNodeTag(tag);
        for (int turn = (shown - kCombination[dial] + 10) % 10; turn > 0; --turn)
            ClickAndWait(game, kDials[dial], 420);  // a roll takes 0.4 s
    }
    return game.SolvedWithBanner("lock_solved");
}

// ---- The cipher: the card taken by its middle and laid into the frame drawn on the page.

namespace {
constexpr int kCipherX = 36, kCipherY = 34;  // the frame from the page's corner
}

bool SolveCipher(PuzzleRoomGame& game) {
    CGameObject* card = Object("book_bells_cipher");
    CGameObject* page = Object("book_bells_back");
    if (!card || !page) return ADD_FAILURE() << "no card or page", false;
    if (GetNodeTag("cipher_locked") == 1) return true;
    const int grabX = int(card->m_position.x) + card->m_imageWidth / 2;
    const int grabY = int(card->m_position.y) + card->m_imageHeight / 2;
    game.Click(grabX, grabY);
    game.game.Frame(16);
    const float x = page->m_position.x + kCipherX + float(grabX) - card->m_position.x;
    const float y = page->m_position.y + kCipherY + float(grabY) - card->m_position.y;
    // Over a few frames, as a hand moves it.
    const float fromX = float(grabX), fromY = float(grabY);
    for (int step = 1; step <= 6; ++step) {
        game.game.MoveMouse(fromX + (x - fromX) * float(step) / 6,
                            fromY + (y - fromY) * float(step) / 6);
        game.game.Frame(16);
    }
    for (int i = 0; i < 10; ++i) game.game.Frame(100);
    EXPECT_EQ(GetNodeTag("cipher_locked"), 1) << "the card holds in its frame";
    return GetNodeTag("cipher_locked") == 1;
}

// ---- The crypt: a search over the levers' moves from the bars' places, in steps of 128
// pixels from the left end of each bar's run.

namespace {
struct LeverMove {
    int bar, direction, steps;  // direction -1 left, +1 right; steps of 128 pixels
};
const std::vector<LeverMove> kLevers[5] = {
    {{0, -1, 2}, {2, -1, 1}},           // lever 0
    {{0, 1, 1}, {1, 1, 2}, {3, 1, 1}},  // lever 1
    {{2, -1, 2}, {4, -1, 1}},           // lever 2
    {{1, 1, 1}, {3, 1, 2}, {4, 1, 1}},  // lever 3
    {{1, -1, 1}, {4, -1, 2}},           // lever 4
};
constexpr Point kLeverSpots[5] = {{110, 590}, {260, 590}, {410, 590}, {560, 590}, {710, 590}};
constexpr const char* kBarNames[5] = {"bar_top", "bar_m_top", "bar_mid", "bar_m_bot", "bar_bot"};
using Bars = std::array<int, 5>;

Bars Pull(Bars bars, int lever) {
    for (const LeverMove& move : kLevers[lever])
        bars[size_t(move.bar)] =
            std::clamp(bars[size_t(move.bar)] + move.direction * move.steps, 0, 4);
    return bars;
}

std::vector<int> LeversFrom(const Bars& start) {
    const Bars goal{0, 4, 0, 4, 0};
    std::map<Bars, std::pair<Bars, int>> from;
    std::queue<Bars> queue;
    queue.push(start);
    from[start] = {start, -1};
    while (!queue.empty()) {
        const Bars bars = queue.front();
        queue.pop();
        if (bars == goal) {
            std::vector<int> levers;
            for (Bars at = bars; from[at].second >= 0; at = from[at].first)
                levers.insert(levers.begin(), from[at].second);
            return levers;
        }
        for (int lever = 0; lever < 5; ++lever) {
            const Bars next = Pull(bars, lever);
            if (from.count(next)) continue;
            from[next] = {bars, lever};
            queue.push(next);
        }
    }
    return {};
}
}  // namespace

bool SolveCrypt(PuzzleRoomGame& game) {
    auto* crypt = PuzzleRoomGame::ControllerAs<CPuzzleCrypt>();
    if (!crypt) return ADD_FAILURE() << "no crypt", false;
    Bars bars{};
    for (int16_t bar = 0; bar < 5; ++bar) {
        CGameObject* piece = Object(kBarNames[bar]);
        if (!piece) return ADD_FAILURE() << kBarNames[bar], false;
        bars[size_t(bar)] = (int(piece->m_position.x) - crypt->LeftEnd(bar)) / 128;
    }
    const std::vector<int> levers = LeversFrom(bars);
    if (levers.empty()) return ADD_FAILURE() << "no way to open the crypt", false;
    for (int lever : levers) {
        ClickAndWait(game, kLeverSpots[lever], 1050);  // 256 pixels take 1.024 s
        for (int i = 0; i < 20 && PuzzleRoomGame::ControllerAs<CPuzzleCrypt>() &&
                        PuzzleRoomGame::ControllerAs<CPuzzleCrypt>()->IsMoving();
             ++i)
            game.game.Frame(100);
    }
    return game.SolvedWithBanner("crypt_solved");
}

// ---- The gears: each outline on the wall is filled with the gear of its size, taken from the
// tray by its middle.

namespace {
struct Placing {
    const char* gear;
    Point peg;  // from the board's corner
};
constexpr Placing kPlacings[] = {{"gear_large", {114, 474}},
                                 {"gear_medium", {307, 481}},
                                 {"gear_tiny", {363, 377}},
                                 {"gear_medium", {341, 266}},
                                 {"gear_large", {177, 167}}};
}  // namespace

bool SolveGears(PuzzleRoomGame& game) {
    CGameObject* board = Object("lantern_back_game");
    if (!board) return ADD_FAILURE() << "no gear board", false;
    for (const Placing& placing : kPlacings) {
        CGameObject* gear = Object(placing.gear);
        if (!gear) return ADD_FAILURE() << placing.gear, false;
        game.Click(int(gear->m_position.x) + gear->m_imageWidth / 2,
                   int(gear->m_position.y) + gear->m_imageHeight / 2);
        game.Frames(3);
        const int x = int(board->m_position.x) + placing.peg.x;
        const int y = int(board->m_position.y) + placing.peg.y;
        game.game.MoveMouse(float(x), float(y));
        game.game.Frame(16);
        game.Click(x, y);
        game.Frames(2);
    }
    return game.SolvedWithBanner("gears_solved");
}

bool PlayChapter3(PuzzleRoomGame& game) {
    struct Station {
        Point spot;
        const char* scene;
        bool (*solve)(PuzzleRoomGame&);
        Point back;  // {-1, -1}: the puzzle's win returns to the hub
    };
    const Station stations[] = {
        {kTarotSpot, "node3_chapel_tarot", SolveTarot, {-1, -1}},
        {kLockSpot, "node3_chapel_lock", SolveLock, {-1, -1}},
        {kGearsSpot, "node3_chapel_gears", SolveGears, {-1, -1}},
        {kCryptSpot, "node3_chapel_crypt", SolveCrypt, {-1, -1}},
        {kCipherSpot, "node3_chapel_cipher", SolveCipher, kCornerBack},
    };
    for (const Station& station : stations) {
        game.Click(station.spot.x, station.spot.y);
        if (!game.QuicklyIn(station.scene) || !station.solve(game)) return false;
        if (station.back.x >= 0 ? !Back(game, station.back) : !game.QuicklyIn("node3_chapel"))
            return false;
    }
    return game.Lamp("chapel_exit_spot");
}

}  // namespace demo_test
