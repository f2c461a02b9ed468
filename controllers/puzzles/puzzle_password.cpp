/*
 * Collects typed characters in a field and compares it with fixed answers on Enter. The keyboard
 * and the on-screen keys meet in OnChar: OnAction turns its words into characters and passes them
 * on, so both obey the same checks. m_kind doubles as the active flag, while m_solved stops
 * further typing once an answer is accepted. Init fixes the text's start from the screen piece,
 * and DrawUnderForeground stamps the field from there.
 */
#include "controllers/puzzles/puzzle_password.h"

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/stamp.h"
#include "engine/game/interface.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "engine/scene/script_conditions.h"
#include "shell/text_util.h"

namespace {

const ControllerRegistration kRegistration("puzzle_password", MakeController<CPuzzlePassword>);

constexpr const char* kAnswers[] = {"coral", "coralreef"};
constexpr const char* kKeySound = "sounds\\pass_key.ogg";
constexpr float kTextLeft = 309.0f;
constexpr float kTextTop = 179.0f;
constexpr float kStep = 15.0f;

}  // namespace

CPuzzlePassword::CPuzzlePassword() {
    // The tag is read once, at construction; afterwards only the "refresh" action changes m_kind.
    m_kind = EvalCondition("tag password") ? PUZZLE_KIND_NONE : PUZZLE_KIND_PUZZLE;
}

void CPuzzlePassword::DrawOverlay() {
    CPuzzle::DrawOverlay();
    if (IsActive()) DrawCaptions();
}

void CPuzzlePassword::DrawUnderForeground() {
    CPuzzle::DrawUnderForeground();
    if (m_inert || !IsActive() || !m_scene) return;
    const int16_t alpha = m_scene->GetAlpha();
    float x = float(m_textX);
    // x outlives the loop so that the caret lands behind the last asterisk: from 309, three
    // characters stand at 309, 324 and 339 and the caret at 354. With an empty field the caret
    // stands at the start.
    for (size_t k = 0; k < m_field.Length(); ++k, x += kStep)
        StampPiece(m_asterisk, x, float(m_textY), 0.0f, alpha);
    if (g_pInterface && g_pInterface->m_blink) StampPiece(m_caret, x, float(m_textY), 0.0f, alpha);
}

void CPuzzlePassword::OnChar(char character) {
    CPuzzle::OnChar(character);
    if (m_inert || !IsActive() || m_solved.IsSolved()) return;
    if (character == kEnter) {
        Enter();
    } else if (character == kBackspace) {
        // The key sounds only when Erase reports success.
        if (m_field.Erase()) PlayPuzzleSound(kKeySound);
    } else if (m_field.Type(character)) {
        // A full field and control characters (Escape, Tab) are refused silently.
        PlayPuzzleSound(kKeySound);
    }
}

void CPuzzlePassword::Enter() {
    // The whole text has to equal an answer. A match returns at once, so the clearing and the
    // wrong-password script below are reached only when none fits.
    for (const char* answer : kAnswers)
        if (CompareNoCase(m_field.Text().c_str(), answer) == 0) {
            // The typed text stays on the screen.
            m_solved.Complete("event puzzle_password");
            return;
        }
    m_field.Clear();
    RunPuzzleScript("sounda pass_wrong, wait .25, conv 7c04");
}

void CPuzzlePassword::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (!word) return;
    // Tested ahead of the activity check. Only m_kind changes: the typed text stays in the field
    // but is no longer drawn.
    if (IsActionWord(word, "refresh")) {
        m_kind = PUZZLE_KIND_NONE;
        return;
    }
    if (!IsActive()) return;
    // Testing word[0] first keeps an empty word from being read past its end.
    if (word[0] && !word[1])
        OnChar(word[0]);
    else if (IsActionWord(word, "ok"))
        OnChar(kEnter);
    else if (IsActionWord(word, "del"))
        OnChar(kBackspace);
}

void CPuzzlePassword::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    m_asterisk = binder.Bind("office_asterick");
    m_caret = binder.Bind("office_caret");
    CGameObject* screen = binder.Bind("office_back_comp");
    m_inert = !binder.AllFound();
    if (m_inert) return;
    // Fractions are cut off: a screen at (10.5, 20) puts the text at (319, 199).
    m_textX = TruncateToInt16(screen->m_position.x + kTextLeft);
    m_textY = TruncateToInt16(screen->m_position.y + kTextTop);
}
