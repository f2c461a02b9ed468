#pragma once
// The organ puzzle: the organ's keys are hot spots whose scripts send the action of their note
// ("action c"). Every note sounds; the player must play a fixed fifteen-note melody in order.
// A wrong note starts the melody again and says so in a conversation line; the scene may also
// send "wrong", which plays a wrong sound and starts again. Nothing is kept between visits.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/sequence_input.h"
#include "engine/scene/puzzle.h"

class CPuzzleOrgan : public CPuzzle {
public:
    static constexpr const char* kMelody = "eefggfedccdeedd";

    CPuzzleOrgan();

    void DrawOverlay() override;
    // A one-letter word is a note (case matters); "wrong" starts the melody again.
    void OnAction(const char* word, const char* argument) override;
    void Init(const char* key, CScene* scene) override;

    // Notes of the melody played right so far.
    int16_t Progress() const { return m_melody.Count(); }
    bool IsComplete() const { return m_melody.IsComplete(); }

private:
    void PlayNote(char note);

    CSequenceInput m_melody{kMelody, CSequenceInput::CHECK_EACH};
    CSolvedLatch m_solved;
};
