/*
 * Feeds one-letter actions to a sequence compared only when full, and answers each accepted one
 * with a script: the next pot picture, the solved script or the spoilt one. After a spoilt row
 * nothing more is taken until the word "reset" reaches OnAction, which the spoilt script sends as
 * its last command.
 */
#include "controllers/puzzles/puzzle_acid.h"

#include <cstdio>
#include <cstring>

#include "controllers/puzzles/kit/action_words.h"
#include "engine/scene/controller_factory.h"

namespace {

const ControllerRegistration kRegistration("puzzle_acid", MakeController<CPuzzleAcid>);

constexpr const char* kSolvedScript =
    "sounda pour, fade in lab_game_pot_acid, hide lab_game_pot4, event puzzle_acid";
constexpr const char* kSpoiltScript =
    "sounda pour, fade in lab_game_pot5, hide lab_game_pot4, conv 6f07, fade out lab_game_pot5, "
    "action reset";

}  // namespace

CPuzzleAcid::CPuzzleAcid() {
    m_kind = PUZZLE_KIND_PUZZLE;
    m_keepObjectsOnResume = 1;
}

void CPuzzleAcid::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleAcid::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (!word) return;
    // Any single character counts as an ingredient, even one outside the five: it takes a place in
    // the row and so spoils it.
    if (std::strlen(word) == 1) {
        Pour(word[0]);
    } else if (IsActionWord(word, "reset")) {
        // The spoilt script has faded the last pot out already.
        m_poured.Reset();
    }
}

void CPuzzleAcid::Pour(char letter) {
    const auto result = m_poured.Enter(int16_t(static_cast<unsigned char>(letter)));
    if (result == CSequenceInput::INPUT_IGNORED) return;
    if (result == CSequenceInput::INPUT_COMPLETE) {
        m_solved.Complete(kSolvedScript);
        return;
    }
    if (result == CSequenceInput::INPUT_WRONG) {
        RunPuzzleScript(kSpoiltScript);
        return;
    }
    // The next pot picture fades in over the last one.
    char script[128];
    // From 1 to 4 here, as the fifth pour has returned above. The third fades in lab_game_pot3 and
    // hides lab_game_pot2; the first has no earlier pot to hide.
    const int count = m_poured.Count();
    if (count == 1)
        std::snprintf(script, sizeof script, "sounda pour, fade in lab_game_pot%d", count);
    else
        std::snprintf(script, sizeof script,
                      "sounda pour, fade in lab_game_pot%d, hide lab_game_pot%d", count, count - 1);
    RunPuzzleScript(script);
}

void CPuzzleAcid::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
}
