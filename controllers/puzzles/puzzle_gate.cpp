/*
 * Turns one of two letters at a time by 90 degrees and compares both angles with the solution
 * after each stop. OnAction starts a turn through Turn, and m_turning names the moving letter
 * until Update finishes it; while it is set, further actions are ignored.
 */
#include "controllers/puzzles/puzzle_gate.h"

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"

namespace {

const ControllerRegistration kRegistration("puzzle_gate", MakeController<CPuzzleGate>);

constexpr float kDegreesPerSecond = 250.0f;
// From upright, the first letter needs three turns (3 x 90 = 270) and the second two (2 x 90 =
// 180).
constexpr float kSolution[CPuzzleGate::kLetters] = {270.0f, 180.0f};

}  // namespace

CPuzzleGate::CPuzzleGate() {
    m_kind = PUZZLE_KIND_PUZZLE;
    for (CStepRotor& rotor : m_rotors) rotor.SetSpeed(kDegreesPerSecond);
}

void CPuzzleGate::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert || m_turning < 0) return;
    CStepRotor& rotor = m_rotors[m_turning];
    const bool stopped = rotor.Advance(seconds);
    SetRollDegrees(m_letters[m_turning], rotor.Angle());
    if (!stopped) return;
    // Lets OnAction accept the next turn. The other letter is at rest here, so both angles
    // compared below are final.
    m_turning = -1;
    if (Angle(0) == kSolution[0] && Angle(1) == kSolution[1])
        m_solved.Complete("event puzzle_gate");
}

void CPuzzleGate::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleGate::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (m_inert || m_turning >= 0) return;
    if (IsActionWord(word, "left"))
        Turn(0);
    else if (IsActionWord(word, "right"))
        Turn(1);
}

// Expects 0 or 1 and no letter turning: m_turning holds one letter, so a second start would leave
// the first stuck halfway.
void CPuzzleGate::Turn(int16_t letter) {
    PlayPuzzleSound("sounds\\click3.ogg");
    m_turning = letter;
    m_rotors[letter].Turn(90.0f);
}

void CPuzzleGate::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    m_inert = !binder.BindSeries("game_letter%d", 1, kLetters, m_letters);
    if (m_inert) return;
    for (CGameObject* letter : m_letters) {
        CentreRotation(letter, letter->m_imageWidth, letter->m_imageHeight);
        // Drawn as the angle says from the start, whatever roll the scene file gave.
        SetRollDegrees(letter, 0.0f);
    }
}
