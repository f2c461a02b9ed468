#pragma once
// The bells tune puzzle: bell hot spots ring their notes (action "bell" with the note letter,
// the bell's own script playing its sound) and the tune e, c, a, d must be rung in a row. A
// wrong bell says so in a conversation line and the tune starts over.

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/sequence_input.h"
#include "engine/scene/puzzle.h"

class CPuzzleBells : public CPuzzle {
public:
    CPuzzleBells();

    void DrawOverlay() override;
    // "bell": the argument's first letter is the note, case matters.
    void OnAction(const char* word, const char* argument) override;
    void Init(const char* key, CScene* scene) override;

    int16_t Progress() const { return m_tune.Count(); }
    bool IsSolved() const { return m_tune.IsComplete(); }

private:
    // A wrong note does not count as the tune's first, even an "e". Rung through, later bells
    // are ignored.
    CSequenceInput m_tune{"ecad", CSequenceInput::CHECK_EACH};
    CSolvedLatch m_solved;
};
