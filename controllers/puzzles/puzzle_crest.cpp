/*
 * Steps each shield through a ring of pictures and compares the result with a fixed answer. A
 * script action reaches OnAction, which validates the shield number before Turn uses it as an
 * index. Turn fades between two pictures, advances m_current and checks the whole row.
 */
#include "controllers/puzzles/puzzle_crest.h"

#include <cstdio>

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"

namespace {

const ControllerRegistration kRegistration("puzzle_crest", MakeController<CPuzzleCrest>);

// Indexed by shield. From picture 0 on each, the shortest way here takes 0 + 2 + 1 + 3 + 2 = 8
// turns.
constexpr int16_t kSolution[CPuzzleCrest::kShields] = {0, 2, 1, 3, 2};

}  // namespace

CPuzzleCrest::CPuzzleCrest() {
    m_kind = PUZZLE_KIND_PUZZLE;
    m_keepObjectsOnResume = 1;
}

void CPuzzleCrest::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleCrest::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (m_inert || !IsActionWord(word, "crest")) return;
    // Scripts name shields 0 to 4; any other argument names none.
    int shield = 0;
    if (ActionNumber(argument, 0, kShields - 1, &shield)) Turn(shield);
}

void CPuzzleCrest::Turn(int shield) {
    PlayPuzzleSound("sounds\\slide_short.ogg");
    // Without a waiter: a script's fade that once waited on the picture hears nothing of these.
    m_pictures[shield][m_current[shield]]->FadeOut(nullptr);
    // The index moves on between the two fades, so the old picture goes out and the new one comes
    // in; after picture 3, (3 + 1) % 4 returns to 0.
    m_current[shield] = int16_t((m_current[shield] + 1) % kPictures);
    m_pictures[shield][m_current[shield]]->FadeIn(nullptr);
    if (IsSolved()) m_solved.Complete("wait .5, event puzzle_crest");
}

bool CPuzzleCrest::IsSolved() const {
    for (int shield = 0; shield < kShields; ++shield)
        if (m_current[shield] != kSolution[shield]) return false;
    return true;
}

void CPuzzleCrest::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int shield = 0; shield < kShields; ++shield)
        for (int picture = 0; picture < kPictures; ++picture) {
            char name[32];
            // The names run from crest0_0 to crest4_3, which fit the buffer easily.
            std::snprintf(name, sizeof name, "crest%d_%d", shield, picture);
            m_pictures[shield][picture] = binder.Bind(name);
        }
    m_inert = !binder.AllFound();
    if (m_inert) return;
    // Picture 0 matches the zeros m_current starts with; the two must agree or the first turn
    // would fade out the wrong picture.
    for (int shield = 0; shield < kShields; ++shield) m_pictures[shield][0]->Show();
}
