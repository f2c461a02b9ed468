#pragma once
// The garden circles puzzle: three concentric stone circles each show part of a picture, and
// three levers (action "lever" with "1", "2" or "3") each turn two of them a quarter turn. The
// picture is whole when all three stand upright. Every visit starts from the same angles.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/step_rotor.h"
#include "engine/scene/puzzle.h"

class CPuzzleGarden : public CPuzzle {
public:
    static constexpr int kCircles = 3;  // outer, middle, inner

    CPuzzleGarden();

    // Turns the circles; the completion is tested as each one stops.
    void Update(float seconds) override;
    void DrawOverlay() override;
    // "lever", ignored while a circle turns.
    void OnAction(const char* word, const char* argument) override;
    // Binds "outer_circle", "middle_circle" and "inner_circle" and sets them at their start.
    void Init(const char* key, CScene* scene) override;

    // Nothing turns and every circle stands at exactly 0.
    bool IsSolved() const;
    bool IsTurning() const;
    float Angle(int circle) const { return m_rotors[circle].Angle(); }
    bool IsInert() const { return m_inert; }

private:
    CGameObject* m_circles[kCircles] = {};
    CStepRotor m_rotors[kCircles];
    bool m_inert = true;
    CSolvedLatch m_solved;
};
