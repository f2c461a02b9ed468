/*
 * Passes each rung note to a sequence that checks it at once. Completing the tune runs the event
 * through the latch; a wrong note clears the progress and queues a conversation line.
 */
#include "controllers/puzzles/puzzle_bells.h"

#include "controllers/puzzles/kit/action_words.h"
#include "engine/scene/controller_factory.h"

namespace {

const ControllerRegistration kRegistration("puzzle_bells", MakeController<CPuzzleBells>);

}  // namespace

CPuzzleBells::CPuzzleBells() { m_kind = PUZZLE_KIND_PUZZLE; }

void CPuzzleBells::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleBells::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (!IsActionWord(word, "bell")) return;
    // A missing or empty argument becomes 0, which matches no note and counts as a wrong bell.
    const char note = argument ? argument[0] : '\0';
    switch (m_tune.Enter(int16_t(static_cast<unsigned char>(note)))) {
        case CSequenceInput::INPUT_COMPLETE:
            m_solved.Complete("event puzzle_bells");
            break;
        case CSequenceInput::INPUT_WRONG:
            // Enter keeps the earlier notes after a wrong one: without this, e, c, e would still
            // be waiting for a.
            m_tune.Reset();
            RunPuzzleScript("wait 1, conv 10c04");
            break;
        default:
            break;
    }
}

void CPuzzleBells::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
}
