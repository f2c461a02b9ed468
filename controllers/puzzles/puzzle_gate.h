#pragma once
// The gate letters puzzle: two letter medallions on a gate each turn a quarter turn clockwise
// (action "left" for the first, "right" for the second), one at a time; the gate opens when
// the first stands at 270 degrees and the second at 180.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/scene/puzzle.h"

class CPuzzleGate : public CPuzzle {
public:
    static constexpr int kLetters = 2;

    CPuzzleGate();

    // Turns the moving letter; the completion is tested when it stops.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // "left" and "right", ignored while a letter turns.
    void OnAction(const char* word, const char* argument) override;
    // Binds "game_letter1" and "game_letter2"; both stand upright, as their angles say.
    void Init(const char* key, CScene* scene) override;

    float Angle(int letter) const { return m_rotors[letter].Angle(); }
    // -1 when none turns.
    int16_t TurningLetter() const { return m_turning; }
    bool IsInert() const { return m_inert; }

private:
    void Turn(int16_t letter);

    CGameObject* m_letters[kLetters] = {};
    CStepRotor m_rotors[kLetters];
    int16_t m_turning = -1;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
