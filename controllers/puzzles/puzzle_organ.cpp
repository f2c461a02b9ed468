#include "controllers/puzzles/puzzle_organ.h"

#include <cstdio>

#include "controllers/puzzles/kit/action_words.h"
#include "engine/scene/controller_factory.h"
#include "shell/sound_manager.h"

namespace {

const ControllerRegistration kRegistration("puzzle_organ", MakeController<CPuzzleOrgan>);

}  // namespace

CPuzzleOrgan::CPuzzleOrgan() { m_kind = PUZZLE_KIND_PUZZLE; }

void CPuzzleOrgan::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleOrgan::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (!word) return;
    if (word[0] && !word[1]) {
        PlayNote(word[0]);
    } else if (IsActionWord(word, "wrong") && !m_melody.IsComplete()) {
        RunPuzzleScript("sound organ_wrong, conv 3c05");
        m_melody.Reset();
    }
}

void CPuzzleOrgan::PlayNote(char note) {
    char file[32];
    std::snprintf(file, sizeof file, "sounds\\organ_%c.ogg", note);
    // Always a new sound, so quick repeats of one key overlap.
    if (g_pSoundManager) g_pSoundManager->PlaySound(file, SOUND_EFFECTS, false, false, true);
    // Once the melody is played the organ only sounds.
    switch (m_melody.Enter(int16_t(static_cast<unsigned char>(note)))) {
        case CSequenceInput::INPUT_COMPLETE:
            m_solved.Complete("wait .5, event puzzle_organ");
            break;
        case CSequenceInput::INPUT_WRONG:
            // The wrong note does not count as the melody's first.
            m_melody.Reset();
            RunPuzzleScript("wait .5, conv 3c06");
            break;
        default:
            break;
    }
}

void CPuzzleOrgan::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
}
