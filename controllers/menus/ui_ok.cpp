/*
 * Looks the message up once in Init and adds that text on each DrawOverlay until a key closes the
 * dialog.
 */
#include "controllers/menus/ui_ok.h"

#include "engine/game/interface.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"

namespace {

const ControllerRegistration kRegistration("ui_ok", MakeController<CUiOk>);

constexpr int16_t kMessageFont = 4;
constexpr uint32_t kMessageColour = 0xFFFFFFFF;
constexpr uint32_t kMessageFormat = 0x100000 | 5;  // centred both ways

}  // namespace

CUiOk::CUiOk() = default;

void CUiOk::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    ObjectRect(m_scene, "message_back", &m_textRect);
    // Without an argument or an interface no text is fetched, and DrawOverlay draws nothing while
    // m_text is empty.
    if (m_scene && !m_scene->m_argument.empty() && g_pInterface)
        g_pInterface->GetInterfaceText(m_scene->m_argument.c_str(), m_text);
}

void CUiOk::DrawOverlay() {
    if (!m_scene || !m_text[0] || IsEmptyRect(m_textRect)) return;
    m_scene->m_textList.AddText(kMessageFont, m_textRect, kMessageColour, m_text,
                                m_scene->GetAlpha(), kMessageFormat);
}

void CUiOk::OnChar(char character) {
    // Enter and Escape share one m_answer, so pressing both closes a single scene.
    if (character == 27 || character == 13) m_answer.Give("scene close");
}
