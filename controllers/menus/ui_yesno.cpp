/*
 * Turns a yes or no into a script. Key presses become the words "yes" and "no", so the keyboard
 * and the buttons share OnAction, which looks the answer up by the scene's argument and hands it
 * to m_answer. The same argument names the question's text, fetched once in Init and queued again
 * by each DrawOverlay call.
 */
#include "controllers/menus/ui_yesno.h"

#include "engine/game/interface.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/text_util.h"

namespace {

const ControllerRegistration kRegistration("ui_yesno", MakeController<CUiYesNo>);

constexpr int16_t kQuestionFont = 4;
constexpr uint32_t kQuestionColour = 0xFFFFFFFF;
constexpr uint32_t kQuestionFormat = 0x100000 | 5;  // centred both ways

struct Answer {
    const char* key;
    const char* yes;
};

// "no" always only closes. "confirmreset" gives the answer of "confirmdel": content relies on
// the answers as they stand.
constexpr Answer kAnswers[] = {
    {"confirmquit", "scene close, fade out, quit"},
    {"confirmdel", "scene close, action confirmdel"},
    {"confirmreset", "scene close, action confirmdel"},
    {"nohintskip", "scene close, wait .5, skip"},
};

}  // namespace

const char* YesNoAnswer(const char* key, bool yes) {
    // Decided before the table is read, so "no" closes the dialog even for a key that has no row.
    if (!yes) return "scene close";
    for (const Answer& answer : kAnswers)
        if (CompareNoCase(key ? key : "", answer.key) == 0) return answer.yes;
    return nullptr;
}

CUiYesNo::CUiYesNo() = default;

void CUiYesNo::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    ObjectRect(m_scene, "message_back", &m_textRect);
    if (m_scene && g_pInterface) g_pInterface->GetInterfaceText(m_scene->m_argument.c_str(), m_text);
}

void CUiYesNo::DrawOverlay() {
    if (!m_scene || IsEmptyRect(m_textRect)) return;
    m_scene->m_textList.AddText(kQuestionFont, m_textRect, kQuestionColour, m_text,
                                m_scene->GetAlpha(), kQuestionFormat);
}

void CUiYesNo::OnChar(char character) {
    if (character == 27) OnAction("no", nullptr);
    else if (character == 13) OnAction("yes", nullptr);
}

void CUiYesNo::OnAction(const char* word, const char*) {
    const bool yes = CompareNoCase(word, "yes") == 0;
    if (!yes && CompareNoCase(word, "no") != 0) return;
    // Without a scene the key is empty. A null script, from "yes" with a key the table lacks,
    // gives no answer.
    const char* script = YesNoAnswer(m_scene ? m_scene->m_argument.c_str() : "", yes);
    if (script) m_answer.Give(script);
}
