/*
 * Shows four shapes one by one with light and sound, then checks the player's presses against the
 * same order. Update runs one pause, then a show and a lit phase for each shape, and ends in the
 * input phase, the one phase in which OnAction listens. The random order is handed to the sequence
 * checker by the constructor, and the show reads it back from there, so show and check cannot
 * differ.
 */
#include "controllers/puzzles/puzzle_diary.h"

#include <cstdio>

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/script_conditions.h"

namespace {

const ControllerRegistration kRegistration("puzzle_diary", MakeController<CPuzzleDiary>);

// The index is the shape number used in the order, in the argument of "shape" and in the sound's
// file name: 2 means shape_diamond and shape2.ogg.
constexpr const char* kShapeNames[CPuzzleDiary::kShapes] = {"shape_star", "shape_triangle",
                                                            "shape_diamond", "shape_square"};
constexpr float kPhaseSeconds = 1.0f;

}  // namespace

CPuzzleDiary::CPuzzleDiary()
    : m_input(DealPermutation(kShapes), CSequenceInput::CHECK_EACH) {
    m_kind = PUZZLE_KIND_PUZZLE;
    m_keepObjectsOnResume = 1;
    m_spareState = DIARY_PAUSE;
    m_spareTimer = 0.0f;
}

// Shared by the show and the player's presses. The shape is used as an index without a check, so
// callers must pass 0 to 3.
void CPuzzleDiary::Light(int16_t shape) {
    char sound[32];
    std::snprintf(sound, sizeof sound, "sounds\\shape%d.ogg", shape);
    PlayPuzzleSound(sound);
    m_shapes[shape]->FadeIn(nullptr);
}

void CPuzzleDiary::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    switch (m_spareState) {
        case DIARY_PAUSE:
            m_spareTimer += seconds;
            if (m_spareTimer >= kPhaseSeconds) {
                m_spareTimer = 0.0f;
                m_spareState = DIARY_SHOW;
            }
            break;
        // Lasts a single update: it starts the light and leaves the timer at zero for the lit
        // phase.
        case DIARY_SHOW:
            Light(Order()[size_t(m_shown)]);
            m_spareTimer = 0.0f;
            m_spareState = DIARY_LIT;
            break;
        case DIARY_LIT:
            m_spareTimer += seconds;
            if (m_spareTimer < kPhaseSeconds) break;
            m_spareState = DIARY_SHOW;
            m_spareTimer = 0.0f;
            // Has to come before the increment below, which moves m_shown on to the next shape.
            m_shapes[Order()[size_t(m_shown)]]->FadeOut(nullptr);
            // After the shape at position 3 the counter reaches 4, and the input phase replaces
            // the show phase set above.
            if (++m_shown == kShapes) {
                m_shown = 0;
                m_spareState = DIARY_INPUT;
            }
            break;
        default:
            break;
    }
}

void CPuzzleDiary::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}

void CPuzzleDiary::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (m_inert || m_spareState != DIARY_INPUT) return;
    static const ActionRow<CPuzzleDiary> kActions[] = {
        {"shape", &CPuzzleDiary::PressShape},
        {"reset", &CPuzzleDiary::Reset},
        {"test", &CPuzzleDiary::Test},
    };
    DispatchAction(this, kActions, word, argument);
}

void CPuzzleDiary::PressShape(const char* argument) {
    int shape = 0;
    if (!ActionNumber(argument, 0, kShapes - 1, &shape)) return;
    // A pressed shape sounds and stays lit, right or wrong.
    Light(int16_t(shape));
    switch (m_input.Enter(int16_t(shape))) {
        case CSequenceInput::INPUT_COMPLETE:
            m_spareState = DIARY_DONE;
            m_solved.Complete("wait 1, event puzzle_diary");
            break;
        case CSequenceInput::INPUT_WRONG:
            // The phase stays at input, because the "reset" in this script would be ignored in any
            // other phase.
            RunPuzzleScript("wait 1, conv 1e04, action reset");
            break;
        default:
            break;
    }
}

void CPuzzleDiary::Reset(const char*) {
    for (CGameObject* shape : m_shapes)
        if (shape->IsVisible()) shape->FadeOut(nullptr);
    // The same order is shown again after the pause.
    m_input.Reset();
    m_shown = 0;
    m_spareState = DIARY_PAUSE;
    m_spareTimer = 0.0f;
}

void CPuzzleDiary::Test(const char*) {
    if (EvalCondition("tag shape_star, tag shape_triangle, tag shape_diamond, tag shape_square"))
        m_solved.Complete("event puzzle_diary");
}

void CPuzzleDiary::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int i = 0; i < kShapes; ++i) m_shapes[i] = binder.Bind(kShapeNames[i]);
    // One missing shape makes the whole puzzle inert, so m_shapes is used only when all four were
    // bound.
    m_inert = !binder.AllFound();
}
