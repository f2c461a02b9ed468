/*
 * Edits a name in place and hands it over once. OnChar filters keys into m_name and turns Enter
 * and Escape into the words "ok" and "cancel", so keys and actions meet the same checks in
 * OnAction. The scene's argument decides whether "ok" writes the name into the current profile or
 * queues it for another dialog. Update and DrawOverlay blink and place the caret.
 */
#include "controllers/menus/ui_name.h"

#include <cstring>
#include <string>

#include "engine/game/game_state.h"
#include "engine/game/interface.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "shell/text_util.h"

namespace {

const ControllerRegistration kRegistration("ui_name", MakeController<CUiName>);

constexpr const char* kCaretPicture = "scenes\\ui\\art\\caret.png";
constexpr size_t kNameLength = 15;
constexpr int16_t kNameFont = 4;
constexpr uint32_t kNameColour = 0xCEFFFFFF;
constexpr uint32_t kNameFormat = 5;  // centred both ways

int32_t NameWidth(const char* name) {
    return g_pInterface ? g_pInterface->MeasureText(kNameFont, name).width : 0;
}

}  // namespace

CUiName::CUiName() = default;

CUiName::~CUiName() { m_caret.reset(); }

void CUiName::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    m_hasNameRect = ObjectRect(m_scene, "name_back", &m_nameRect);
    m_caret = std::make_unique<CObjSprite>();
    m_caret->SetImage(kCaretPicture);
    // Buttons that ask the controller show as they should from the start.
    if (m_scene) m_scene->RefreshObjects();
}

bool CUiName::FirstPlayer() const {
    return m_scene && CompareNoCase(m_scene->m_argument.c_str(), "first") == 0;
}

bool CUiName::IsAllowedChar(char character) const {
    const unsigned char c = static_cast<unsigned char>(character);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    const size_t length = m_name.size();
    // The length test comes first: it rules out a leading space and guards the index length - 1.
    return c == ' ' && length > 0 && m_name.c_str()[length - 1] != ' ';
}

void CUiName::OnChar(char character) {
    if (m_answer.Given()) return;
    if (character == 27) {
        if (!FirstPlayer()) OnAction("cancel", nullptr);
        return;
    }
    if (character == 13) {
        if (!m_name.empty()) OnAction("ok", nullptr);
        return;
    }
    const size_t length = m_name.size();
    if (character == 8) {
        if (length > 0) m_name.data()[length - 1] = '\0';
    } else if (length < kNameLength && IsAllowedChar(character)) {
        // The length is at most 14 here, so the terminator lands at index 15 at the furthest.
        m_name.data()[length] = character;
        m_name.data()[length + 1] = '\0';
        // The width is measured with the character in place, so one that makes the name too wide
        // is taken off again.
        if (m_hasNameRect && NameWidth(m_name.c_str()) > m_nameRect.right - m_nameRect.left)
            m_name.data()[length] = '\0';
    }
    // The OK button shows or hides with the name.
    if (m_scene) m_scene->RefreshObjects();
}

bool CUiName::TestAction(const char* word, const char*) {
    if (CompareNoCase(word, "ok") == 0) return !m_name.empty();
    if (CompareNoCase(word, "cancel") == 0) return !FirstPlayer();
    return false;
}

void CUiName::OnAction(const char* word, const char*) {
    if (CompareNoCase(word, "cancel") == 0) {
        // The first player must be named: without a name nothing could be saved.
        if (!FirstPlayer()) m_answer.Give("scene close");
        return;
    }
    if (CompareNoCase(word, "ok") != 0) return;
    // "Bob " would be a second player that looks like "Bob".
    const std::string name = PlayerName(m_name.c_str());
    // An empty name is turned away before Give, or it would use up the only answer. Give comes
    // before the saving, so a second "ok" neither writes nor queues again.
    if (name.empty() || !m_answer.Give("scene close")) return;
    if (FirstPlayer()) {
        if (!g_pGameState) return;
        g_pGameState->ResetProfile();
        // The name goes in after the reset and before the write, so that it is part of the fresh
        // profile that is saved.
        g_pGameState->CurrentProfile().name = name;
        g_pGameState->WriteSlot();
    } else if (g_pEventLoop) {
        // Queued whole, spaces and all, for the dialog beneath once this one has closed.
        g_pEventLoop->QueueCommand("action", "player", name.c_str(), nullptr, nullptr);
    }
}

void CUiName::Update(float seconds) {
    CPuzzle::Update(seconds);
    m_blinkTimer += seconds;
    if (m_blinkTimer >= kBlinkSeconds) {
        m_caretShown = m_caretShown ? 0 : 1;
        // The timer restarts from zero, so one long frame flips the caret once.
        m_blinkTimer = 0.0f;
    }
}

void CUiName::DrawOverlay() {
    if (!m_scene) return;
    const int16_t alpha = m_scene->GetAlpha();
    if (!m_name.empty())
        m_scene->m_textList.AddText(kNameFont, m_nameRect, kNameColour, m_name.c_str(), alpha,
                                    kNameFormat);
    if (!m_caretShown || !m_caret) return;
    const int32_t width = m_nameRect.right - m_nameRect.left;
    const int32_t height = m_nameRect.bottom - m_nameRect.top;
    const int32_t top = m_nameRect.top + (height - m_caret->m_imageHeight) / 2;
    int32_t left = m_nameRect.left + (width - m_caret->m_imageWidth) / 2;
    const size_t length = m_name.size();
    if (length > 0) {
        // The name is centred, so its right end lies half its width from the middle. In a box 200
        // wide starting at 0, with a caret 4 wide and a name 60 wide, left goes from 98 to 98 + 30
        // + 2 = 130, or 134 after a trailing space.
        left += NameWidth(m_name.c_str()) / 2 + 2;
        if (m_name.c_str()[length - 1] == ' ') left += 4;
    }
    m_caret->DrawAt(float(left), float(top), 0.0f, alpha, 0.0f);
}

void CUiName::OnDeviceLost() {
    CPuzzle::OnDeviceLost();
    // The caret is this controller's own sprite, so device loss and reset are passed on to it
    // here.
    if (m_caret) m_caret->OnDeviceLost();
}

void CUiName::OnDeviceReset() {
    CPuzzle::OnDeviceReset();
    if (m_caret) m_caret->OnDeviceReset();
}
