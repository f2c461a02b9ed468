/*
 * Slides five stone bars sideways by levers, each lever moving two or three bars at once. OnAction
 * looks the lever up in a table and starts its moves through MoveBar, which sets a clamped target;
 * Update then slides the bars there and tests for the solution when the last one stops. Even bars
 * belong at the left end of their run and odd bars at the right end. While a bar moves, further
 * lever actions are refused.
 */
#include "controllers/puzzles/puzzle_crypt.h"

#include <algorithm>

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"

namespace {

const ControllerRegistration kRegistration("puzzle_crypt", MakeController<CPuzzleCrypt>);

constexpr const char* kBarNames[CPuzzleCrypt::kBars] = {"bar_top", "bar_m_top", "bar_mid",
                                                        "bar_m_bot", "bar_bot"};
constexpr const char* kBarNumbers[CPuzzleCrypt::kBars] = {"0", "1", "2", "3", "4"};
constexpr float kPixelsPerSecond = 250.0f;
// The first bar stands this far right of the base; each run is 512 pixels long.
constexpr int32_t kBaseOffset = 160;
// Offsets from m_baseX. If the first bar stands at 500, the base is 340, even bars run from -12 to
// 500 and odd bars from 500 to 1012.
constexpr int32_t kEvenLeft = -352;
constexpr int32_t kEvenRight = 160;
constexpr int32_t kOddLeft = 160;
constexpr int32_t kOddRight = 672;

struct LeverMove {
    int16_t bar;
    CPuzzleCrypt::Motion direction;
    int32_t distance;
};
// Only the first count entries of moves are used; a lever with two moves leaves the third zeroed.
struct Lever {
    LeverMove moves[3];
    int count;
};
constexpr CPuzzleCrypt::Motion kLeft = CPuzzleCrypt::MOTION_LEFT;
constexpr CPuzzleCrypt::Motion kRight = CPuzzleCrypt::MOTION_RIGHT;
// The row is the lever's number, and distances are a quarter or half of a run. Levers 0 and 2 only
// bring bars toward their solved ends, while 1 and 3 also push an even bar back and 4 pushes bar 1
// back.
constexpr Lever kLevers[CPuzzleCrypt::kBars] = {
    {{{0, kLeft, 256}, {2, kLeft, 128}}, 2},
    {{{0, kRight, 128}, {1, kRight, 256}, {3, kRight, 128}}, 3},
    {{{2, kLeft, 256}, {4, kLeft, 128}}, 2},
    {{{1, kRight, 128}, {3, kRight, 256}, {4, kRight, 128}}, 3},
    {{{1, kLeft, 128}, {4, kLeft, 256}}, 2},
};

bool IsEven(int16_t bar) { return bar % 2 == 0; }

// The lever or bar the argument names ("0" to "4"), -1 for none.
int16_t NumberOf(const char* argument) {
    for (int16_t i = 0; i < CPuzzleCrypt::kBars; ++i)
        if (IsActionWord(argument, kBarNumbers[i])) return i;
    return -1;
}

}  // namespace

CPuzzleCrypt::CPuzzleCrypt() { m_kind = PUZZLE_KIND_PUZZLE; }

int32_t CPuzzleCrypt::LeftEnd(int16_t bar) const {
    return m_baseX + (IsEven(bar) ? kEvenLeft : kOddLeft);
}

int32_t CPuzzleCrypt::RightEnd(int16_t bar) const {
    return m_baseX + (IsEven(bar) ? kEvenRight : kOddRight);
}

float CPuzzleCrypt::BarX(int16_t bar) const {
    return m_bars[bar] ? m_bars[bar]->m_position.x : 0.0f;
}

bool CPuzzleCrypt::IsMoving() const {
    return std::any_of(std::begin(m_motion), std::end(m_motion),
                       [](Motion m) { return m != MOTION_STILL; });
}

bool CPuzzleCrypt::IsSolved() const {
    if (m_inert) return false;
    for (int16_t bar = 0; bar < kBars; ++bar) {
        const int32_t end = IsEven(bar) ? LeftEnd(bar) : RightEnd(bar);
        // Exact comparison works on whole pixels: the ends are integers, and MoveBar clamps its
        // targets to those same values.
        if (BarX(bar) != float(end)) return false;
    }
    return true;
}

void CPuzzleCrypt::MoveBar(int16_t bar, Motion direction, int32_t distance) {
    if (m_inert || bar < 0 || bar >= kBars || direction == MOTION_STILL) return;
    const float x = BarX(bar);
    m_motion[bar] = direction;
    if (direction == MOTION_LEFT)
        m_target[bar] = std::max(TruncateToInt32(x - float(distance)), LeftEnd(bar));
    else
        m_target[bar] = std::min(TruncateToInt32(x + float(distance)), RightEnd(bar));
    // A bar already at its end must not count as moving, or a lever with no effect would still
    // play the sound.
    if (x == float(m_target[bar])) m_motion[bar] = MOTION_STILL;
}

void CPuzzleCrypt::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    // Sampled before the bars advance, so the solution is tested only in the update in which the
    // last bar stops.
    const bool wasMoving = IsMoving();
    for (int16_t bar = 0; bar < kBars; ++bar) {
        if (m_motion[bar] == MOTION_STILL) continue;
        // At 250 pixels a second, a 256-pixel move takes just over one second.
        if (MoveToward(&m_bars[bar]->m_position.x, float(m_target[bar]),
                       kPixelsPerSecond * seconds))
            m_motion[bar] = MOTION_STILL;
    }
    if (wasMoving && !IsMoving() && IsSolved()) m_solved.Complete("event puzzle_crypt");
}

void CPuzzleCrypt::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleCrypt::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (m_inert || !IsActionWord(word, "bar") || IsMoving()) return;
    const int16_t lever = NumberOf(argument);
    if (lever < 0) return;
    for (int i = 0; i < kLevers[lever].count; ++i) {
        const LeverMove& move = kLevers[lever].moves[i];
        MoveBar(move.bar, move.direction, move.distance);
    }
    if (IsMoving()) PlayPuzzleSound("sounds\\stone.ogg");
}

bool CPuzzleCrypt::TestAction(const char* word, const char* argument) {
    if (m_inert || !IsActionWord(word, "bar") || IsMoving()) return false;
    const int16_t bar = NumberOf(argument);
    if (bar < 0) return false;
    // Here the number names a bar, not a lever: the answer is true while that bar is still short
    // of its solved end.
    return IsEven(bar) ? BarX(bar) > float(LeftEnd(bar)) : BarX(bar) < float(RightEnd(bar));
}

void CPuzzleCrypt::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int16_t bar = 0; bar < kBars; ++bar) m_bars[bar] = binder.Bind(kBarNames[bar]);
    m_frame = binder.Bind("crypt_back_game");
    m_inert = !binder.AllFound();
    if (m_inert) return;
    // The ends of all runs derive from where the scene put bar 0, so this must be read before that
    // bar moves.
    m_baseX = TruncateToInt16(m_bars[0]->m_position.x - float(kBaseOffset));
}

void CPuzzleCrypt::PreDraw() { ClipToBoard(m_frame); }
