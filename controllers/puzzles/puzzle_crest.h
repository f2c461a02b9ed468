#pragma once
// The crest shields puzzle: five shields each show one of four crest pictures, and a shield's
// hot spot (action "crest" with the shield number) cross-fades it to its next picture. The
// shields must show pictures 0, 2, 1, 3 and 2. Every visit starts with picture 0 on each.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CPuzzleCrest : public CPuzzle {
public:
    static constexpr int kShields = 5;
    static constexpr int kPictures = 4;

    CPuzzleCrest();

    void DrawOverlay() override;
    void OnAction(const char* word, const char* argument) override;
    // Binds "crest<shield>_<picture>" and shows each shield's current picture; the scene file
    // hides the others.
    void Init(const char* key, CScene* scene) override;

    bool IsSolved() const;
    bool IsInert() const { return m_inert; }
    int16_t Picture(int shield) const { return m_current[shield]; }

private:
    void Turn(int shield);

    int16_t m_current[kShields] = {};
    CGameObject* m_pictures[kShields][kPictures] = {};
    bool m_inert = true;
    CSolvedLatch m_solved;
};
