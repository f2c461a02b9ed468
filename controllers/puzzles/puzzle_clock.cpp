/*
 * Turns two clock hands by dragging and checks their angles when one is let go. GrabHand chooses a
 * hand from the stored angles, Update turns the drawn hand toward the cursor, and DropHand copies
 * the drawn rotation back into the stored angle. Stored angles are in degrees and drawn rotations
 * in radians, so values are converted between the two. The puzzle completes only in DropHand, so
 * sweeping a hand through the right position does not count.
 */
#include "controllers/puzzles/puzzle_clock.h"

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/game/in_game_bar.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/script_conditions.h"
#include "shell/app_loop.h"
#include "shell/d3d.h"

namespace {

const ControllerRegistration kRegistration("puzzle_clock", MakeController<CPuzzleClock>);

// Clockwise from the top, -150 is the same as 210 degrees, or 35 minutes, and the small hand's 150
// points at five.
constexpr float kBigStart = -150.0f;
constexpr float kSmallStart = 150.0f;
// One o'clock and twenty past, each within five degrees.
constexpr float kSmallSolution = 30.0f;
// The big hand covers 6 degrees a minute, so 20 minutes make 120; the small hand covers 30 an
// hour.
constexpr float kBigSolution = 120.0f;
constexpr int32_t kSolutionSlack = 4;
constexpr int32_t kGrabSlack = 20;
// Beyond these the press is near the seam below the centre.
constexpr float kSeam = 150.0f;

// A difference is near when its whole degrees lie within the slack.
bool Within(float difference, int32_t slack) {
    // Truncation goes toward zero, so a slack of 4 accepts a difference of 4.9 or -4.9 but not 5.
    const int32_t whole = TruncateToInt32(difference);
    return whole >= -slack && whole <= slack;
}

}  // namespace

CPuzzleClock::CPuzzleClock() {
    m_kind = EvalCondition("tag clock_solved") ? PUZZLE_KIND_NONE : PUZZLE_KIND_PUZZLE;
}

float CPuzzleClock::MouseAngle(int32_t x, int32_t y) {
    // The vector runs from the cursor to the centre: 100 pixels right of the centre gives (-100,
    // 0, 0), which stands for 90 degrees.
    const float toCentre[3] = {float(kCentreX - x), 0.0f, float(kCentreY - y)};
    return -AngleFromVector(toCentre);
}

CGameObject* CPuzzleClock::HandObject(Hand hand) const {
    return hand == HAND_BIG ? m_bigHand : hand == HAND_SMALL ? m_smallHand : nullptr;
}

void CPuzzleClock::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_grabbed == HAND_NONE) return;
    // Dropped where it was last drawn, so the drawn hand and its angle agree.
    if (m_capture.WasTakenAway()) {
        DropHand();
        return;
    }
    // The hand takes the cursor's angle outright, so one grabbed 15 degrees off its line jumps by
    // that much on the next update.
    HandObject(m_grabbed)->m_rotation.z =
        MouseAngle(TruncateToInt32(g_mouseX), TruncateToInt32(g_mouseY));
}

void CPuzzleClock::DrawOverlay() {
    CPuzzle::DrawOverlay();
    if (m_kind == PUZZLE_KIND_PUZZLE && (!g_pInGameBar || g_pInGameBar->m_tab == BAR_TAB_ITEMS))
        DrawCaptions();
}

CPuzzleClock::Hand CPuzzleClock::HandAt(float degrees) const {
    // The big hand is tried first and wins where the two overlap. The small hand must come before
    // the seam test: at the start angles a press at 160 is 10 from the small hand, yet negated it
    // is also 10 from the big one.
    if (Within(degrees - m_bigAngle, kGrabSlack)) return HAND_BIG;
    if (Within(degrees - m_smallAngle, kGrabSlack)) return HAND_SMALL;
    // Across the seam the negated angle is compared with the big hand only, as the clock
    // always did.
    if ((degrees < -kSeam || degrees > kSeam) && Within(-degrees - m_bigAngle, kGrabSlack))
        return HAND_BIG;
    return HAND_NONE;
}

void CPuzzleClock::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert) return;
    // A press while a hand is still held: its release was lost, so the hand is put down first.
    if (m_grabbed != HAND_NONE) DropHand();
    if (EvalCondition("tag clock_solved")) return;
    // The tutorial script sets the tag that this chain tests, which is why the prompt gives way to
    // the conversation on later clicks.
    if (EvalCondition("used lightbulb"))
        GrabHand();
    else if (EvalCondition("!tag tut_clock"))
        RunPuzzleScript("tag tut_clock, tutorial clock");
    else
        RunPuzzleScript("conv 1c04");
}

void CPuzzleClock::GrabHand() {
    if (m_inert) return;
    // Reads the same cursor globals as Update and converts to degrees, the unit HandAt compares
    // in.
    const float degrees =
        MouseAngle(TruncateToInt32(g_mouseX), TruncateToInt32(g_mouseY)) * kRadiansToDegrees;
    const Hand hand = HandAt(degrees);
    if (hand == HAND_NONE) return;
    m_grabbed = hand;
    PlayPuzzleSound("sounds\\card_click.ogg");
    m_capture.Capture();
}

void CPuzzleClock::OnLButtonUp(int16_t x, int16_t y) {
    CPuzzle::OnLButtonUp(x, y);
    if (m_grabbed != HAND_NONE) DropHand();
}

void CPuzzleClock::DropHand() {
    if (m_grabbed == HAND_NONE) return;
    // Kept in a local because m_grabbed is cleared before the angle is stored.
    const Hand hand = m_grabbed;
    m_grabbed = HAND_NONE;
    PlayPuzzleSound("sounds\\card_drop.ogg");
    m_capture.Release();
    float& angle = hand == HAND_BIG ? m_bigAngle : m_smallAngle;
    angle = HandObject(hand)->m_rotation.z * kRadiansToDegrees;
    if (EvalCondition("tag clock_solved")) return;
    if (Within(m_smallAngle - kSmallSolution, kSolutionSlack) &&
        Within(m_bigAngle - kBigSolution, kSolutionSlack))
        m_solved.Complete("event puzzle_clock");
}

void CPuzzleClock::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (IsActionWord(word, "refresh")) m_kind = PUZZLE_KIND_NONE;
}

void CPuzzleClock::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    m_smallHand = binder.Bind("clockhand_small");
    m_bigHand = binder.Bind("clockhand_big");
    m_inert = !binder.AllFound();
    if (m_inert) return;
    for (CGameObject* hand : {m_smallHand, m_bigHand})
        CentreRotation(hand, hand->m_imageWidth, hand->m_imageHeight);
    // Stored and drawn angles are set together, since HandAt goes by the stored ones and the
    // player by the drawn ones.
    m_bigAngle = kBigStart;
    m_smallAngle = kSmallStart;
    SetRollDegrees(m_bigHand, m_bigAngle);
    SetRollDegrees(m_smallHand, m_smallAngle);
}

bool CPuzzleClock::IsSkipBlocked() { return !EvalCondition("used lightbulb"); }
