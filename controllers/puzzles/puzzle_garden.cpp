/*
 * Turns three circles by quarter turns until all stand at angle 0. OnAction starts the rotors a
 * lever names, and Update advances them and copies each angle to its circle's picture. New levers
 * are refused until every rotor has stopped, so the circles rest between moves.
 */
#include "controllers/puzzles/puzzle_garden.h"

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"

namespace {

const ControllerRegistration kRegistration("puzzle_garden", MakeController<CPuzzleGarden>);

constexpr const char* kCircleNames[CPuzzleGarden::kCircles] = {"outer_circle", "middle_circle",
                                                               "inner_circle"};
// Solvable with lever 2 once and lever 3 twice: the outer circle goes 270 - 90 + 180 = 360, the
// middle one 90 - 90 = 0 and the inner one 180 + 180 = 360, and 360 is a full turn.
constexpr float kStartAngles[CPuzzleGarden::kCircles] = {270.0f, 90.0f, 180.0f};
constexpr float kDegreesPerSecond = 100.0f;

// The quarter turn each lever gives each circle (outer, middle, inner).
constexpr float kLeverTurns[3][CPuzzleGarden::kCircles] = {
    {0.0f, 90.0f, 90.0f},
    {-90.0f, -90.0f, 0.0f},
    {90.0f, 0.0f, 90.0f},
};

}  // namespace

CPuzzleGarden::CPuzzleGarden() {
    m_kind = PUZZLE_KIND_PUZZLE;
    for (CStepRotor& rotor : m_rotors) rotor.SetSpeed(kDegreesPerSecond);
}

bool CPuzzleGarden::IsTurning() const {
    for (const CStepRotor& rotor : m_rotors)
        if (rotor.IsTurning()) return true;
    return false;
}

// The exact comparison with 0 relies on the rotors stopping at whole quarter turns.
bool CPuzzleGarden::IsSolved() const {
    if (IsTurning()) return false;
    for (const CStepRotor& rotor : m_rotors)
        if (rotor.Angle() != 0.0f) return false;
    return true;
}

void CPuzzleGarden::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    for (int i = 0; i < kCircles; ++i) {
        if (!m_rotors[i].IsTurning()) continue;
        const bool stopped = m_rotors[i].Advance(seconds);
        SetRollDegrees(m_circles[i], m_rotors[i].Angle());
        // When two circles stop in the same update, the first still sees the other turning, so the
        // test can succeed only at the last stop.
        if (stopped && IsSolved()) m_solved.Complete("event puzzle_garden");
    }
}

void CPuzzleGarden::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleGarden::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (m_inert || !IsActionWord(word, "lever") || IsTurning()) return;
    int lever = 0;
    if (!ActionNumber(argument, 1, 3, &lever)) return;
    // Levers count from 1 and table rows from 0. A zero entry leaves its circle at rest.
    for (int i = 0; i < kCircles; ++i)
        if (kLeverTurns[lever - 1][i] != 0.0f) m_rotors[i].Turn(kLeverTurns[lever - 1][i]);
}

void CPuzzleGarden::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int i = 0; i < kCircles; ++i) m_circles[i] = binder.Bind(kCircleNames[i]);
    m_inert = !binder.AllFound();
    if (m_inert) return;
    for (int i = 0; i < kCircles; ++i) {
        CGameObject* circle = m_circles[i];
        CentreRotation(circle, circle->m_imageWidth, circle->m_imageHeight);
        // The rotor's angle and the picture's roll are separate values and must be set together,
        // or the circle would jump at its first turn.
        m_rotors[i].SetAngle(kStartAngles[i]);
        SetRollDegrees(circle, kStartAngles[i]);
    }
}
