#pragma once
// The acid mixing puzzle: five ingredients poured one at a time into a pot, each by an
// ingredient hot spot's one-letter action. The fifth pour makes the acid when the letters came
// in the order h, o, b, f, c; any other order spoils the mixture, which a conversation line
// says before the pot starts over. The pot pictures are scene objects the scripts fade.

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/sequence_input.h"
#include "engine/scene/puzzle.h"

class CPuzzleAcid : public CPuzzle {
public:
    CPuzzleAcid();

    void DrawOverlay() override;
    // One-letter words pour that ingredient; "reset" empties the pot's count.
    void OnAction(const char* word, const char* argument) override;
    void Init(const char* key, CScene* scene) override;

    bool IsSolved() const { return m_poured.IsComplete(); }
    int16_t Count() const { return m_poured.Count(); }

private:
    void Pour(char letter);

    // Compared when the fifth letter is in; full, it takes nothing until the reset.
    CSequenceInput m_poured{"hobfc", CSequenceInput::CHECK_AT_END};
    CSolvedLatch m_solved;
};
