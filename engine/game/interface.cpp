/*
 * Runs the per-frame work of the interface layer and passes text calls on to the fonts object it
 * owns. Update moves the timers, the cursor position and the fade, then lets the bar claim the
 * frame before the scene is searched for an object under the mouse. Draw reads that state and lays
 * tips, cursor, fade and pause screen over one another, with the text list last. An instance built
 * while none is registered publishes itself and its fonts in two globals, which the destructor and
 * SetFonts keep in step with what it owns.
 */
#include "engine/game/interface.h"

#include "engine/game/in_game_bar.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "platform/texture.h"
#include "shell/app_loop.h"

CInterface* g_pInterface = nullptr;

namespace {

constexpr uint32_t kPauseColour = 0xCEFFFFFF;
constexpr int16_t kPauseFont1 = 4;
constexpr int16_t kPauseFont2 = 3;
constexpr uint32_t kPauseFormat1 = TEXT_FORMAT_CENTER | TEXT_FORMAT_BOTTOM;
constexpr uint32_t kPauseFormat2 = TEXT_FORMAT_CENTER;
// The pause lines are read into buffers of this size.
constexpr size_t kPauseTextSize = 68;

}  // namespace

CInterface::CInterface() : m_fonts(std::make_unique<CInterfaceFonts>()) {
    if (!g_pInterface) g_pInterface = this;
    LoadInterfaceTexts();
    LoadFonts();
    LoadCursors();
    // Published only after loading, and only by the registered instance, so a second one leaves
    // the global fonts alone.
    if (g_pInterface == this) g_pInterfaceFonts = m_fonts.get();
}

CInterface::~CInterface() {
    if (g_pInterface == this) {
        // Cleared before the fonts are destroyed, and only if the global still points at them.
        if (g_pInterfaceFonts == m_fonts.get()) g_pInterfaceFonts = nullptr;
        g_pInterface = nullptr;
    }
    m_interfaceTexts.clear();
    if (m_fonts) m_fonts->ReleaseFonts();
    m_fonts.reset();
    for (auto& cursor : m_cursors) cursor.reset();
    m_textList.Clear();
    m_shadeTexture.reset();
}

void CInterface::LoadInterfaceTexts() {
    m_interfaceTexts.clear();
    ::LoadInterfaceTexts(&m_interfaceTexts);
}

bool CInterface::GetInterfaceText(const char* key, char* dst, size_t dstSize) const {
    return ::GetInterfaceText(m_interfaceTexts, key, dst, dstSize);
}

void CInterface::LoadFonts() {
    if (m_fonts) m_fonts->LoadFonts();
}

TextSize CInterface::MeasureText(int16_t font, const char* text) {
    // Without a fonts object, measuring gives an empty result and drawing does nothing.
    return m_fonts ? m_fonts->MeasureText(font, text) : TextSize{};
}

TextBox CInterface::MeasureTextBox(int16_t font, const platform::RECT& rect, const char* text,
                                   uint32_t format) {
    return m_fonts ? m_fonts->MeasureTextBox(font, rect, text, format) : TextBox{};
}

int16_t CInterface::DrawText(int16_t font, const platform::RECT& rect, uint32_t colour,
                             const char* text, int16_t alpha, uint32_t format) {
    return m_fonts ? m_fonts->DrawText(font, rect, colour, text, alpha, format) : 0;
}

void CInterface::DrawTextLine(int16_t font, float x, float y, uint32_t colour, const char* text,
                              int16_t alpha) {
    if (m_fonts) m_fonts->DrawTextLine(font, x, y, colour, text, alpha);
}

void CInterface::BeginText(int16_t font) {
    if (m_fonts) m_fonts->BeginText(font);
}

void CInterface::EndText(int16_t font) {
    if (m_fonts) m_fonts->EndText(font);
}

void CInterface::SetFonts(std::unique_ptr<CInterfaceFonts> fonts) {
    // This has to be noted before the move, which destroys the old fonts; the global would
    // otherwise keep pointing at them.
    const bool drawing = g_pInterfaceFonts == m_fonts.get();
    m_fonts = std::move(fonts);
    if (drawing) g_pInterfaceFonts = m_fonts.get();
}

void CInterface::OnDeviceLost() {
    if (m_fonts) m_fonts->OnDeviceLost();
    for (auto& cursor : m_cursors)
        if (cursor) cursor->OnDeviceLost();
}

void CInterface::OnDeviceReset() {
    if (m_fonts) m_fonts->OnDeviceReset();
    for (auto& cursor : m_cursors)
        if (cursor) cursor->OnDeviceReset();
}

void CInterface::UpdateTimers(float seconds) {
    // The tips timer holds still at 2.0 while the tips button is held.
    if (m_tipsTimer > 0.0f && m_tipsTimer < kTipsHeld) {
        // kTipsReleased lies just under kTipsHeld, so setting it starts the countdown. The cut to
        // 0 ends the overlay in Draw.
        m_tipsTimer -= seconds;
        if (m_tipsTimer < 0.0f) m_tipsTimer = 0.0f;
    }
    m_blinkTimer -= seconds;
    if (m_blinkTimer <= 0.0f) {
        // Restarts from the full period instead of adding it, so a long frame causes one toggle
        // and no catching up.
        m_blinkTimer = kBlinkSeconds;
        m_blink = m_blink ? 0 : 1;
    }
    // The pulse runs up and down at one unit per second, so the 0.25 between its limits takes a
    // quarter of a second each way. Overshoot is cut as the direction turns.
    if (m_pulseDirection == 0) {
        m_cursorPulse += seconds;
        if (m_cursorPulse > kPulseMax) {
            m_cursorPulse = kPulseMax;
            m_pulseDirection = 1;
        }
    } else {
        m_cursorPulse -= seconds;
        if (m_cursorPulse < kPulseMin) {
            m_cursorPulse = kPulseMin;
            m_pulseDirection = 0;
        }
    }
}

void CInterface::Update(float seconds) {
    UpdateTimers(seconds);
    if (m_cursors[CURSOR_DEFAULT]) {
        // DrawCursor takes the position from the default sprite whichever picture it shows, so
        // only this one has to follow the mouse.
        m_cursors[CURSOR_DEFAULT]->m_position.x = g_mouseX;
        m_cursors[CURSOR_DEFAULT]->m_position.y = g_mouseY;
    }
    if (m_fadeMode != SCREEN_FADE_IDLE) UpdateFade(seconds);

    CScene* scene = g_pCurrentScene;
    // A true result from the bar ends the update with no object under the cursor, so ChooseCursor
    // falls back to the default picture.
    if (scene && scene->m_showInterface && g_pInGameBar && g_pInGameBar->Update(seconds, scene)) {
        m_objectUnderCursor = nullptr;
        return;
    }
    if (scene && IsInputAllowed()) {
        m_objectUnderCursor = scene->GetObjectAt(TruncateToInt16(g_mouseX),
                                                 TruncateToInt16(g_mouseY), 0, 0, 0);
    } else {
        m_objectUnderCursor = nullptr;
    }
}

void CInterface::Draw() {
    if (m_tipsTimer > 0.0f) DrawTips();
    DrawCursor(ChooseCursor());
    if (m_fadeMode != SCREEN_FADE_IDLE) DrawShade(static_cast<int16_t>(m_fadeAlpha), nullptr);
    // The pause lines join the text list before it draws, so they appear in the same frame and
    // above the pause shade.
    if (g_appPaused) DrawPauseScreen();
    m_textList.Draw();
}

void CInterface::DrawPauseScreen() {
    DrawShade(kPauseShadeAlpha, nullptr);
    char text[kPauseTextSize];
    GetInterfaceText("pause1", text);
    // The first text sits on the bottom of the upper half and the second starts at the top of the
    // lower half, so they meet at y 384.
    m_textList.AddText(kPauseFont1, platform::RECT{0, 0, 1024, 384}, kPauseColour, text, 255,
                       kPauseFormat1);
    GetInterfaceText("pause2", text);
    m_textList.AddText(kPauseFont2, platform::RECT{0, 384, 1024, 768}, kPauseColour, text, 255,
                       kPauseFormat2);
}
