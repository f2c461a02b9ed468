/*
 * Draws the player's present state and leaves the fades as they are, since Update moves them. Draw
 * queues the texts in m_textList and puts the shade or bar on screen first, then draws the list,
 * and the portraits come last. Opacity turns a slot's fade into a value from 0 to 255.
 */
#include "engine/scene/dialogue.h"

#include "engine/game/interface.h"
#include "engine/objects/obj_sprite.h"
#include "shell/app_loop.h"
#include "shell/text_util.h"

namespace {

// The right and bottom edges lie outside, as in OnClick, so the highlight and the click agree on
// the skip area.
bool MouseIn(const platform::RECT& r) {
    const int32_t x = TruncateToInt32(g_mouseX), y = TruncateToInt32(g_mouseY);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

float PortraitX(const char* speaker) {
    return StrStrNoCase(speaker, "claire") ? CDialogue::kPortraitLeftX : CDialogue::kPortraitRightX;
}

}  // namespace

int16_t CDialogue::Opacity(const LineSlot& slot) {
    switch (slot.fade) {
        // Halfway through a fade, value 0.5 gives 127 in either direction.
        case DIALOGUE_FADING_IN: return int16_t(255.0f * slot.value);
        case DIALOGUE_FADING_OUT: return int16_t(255.0f * (1.0f - slot.value));
        case DIALOGUE_SHOWN: return 255;
        default: return 0;
    }
}

void CDialogue::DrawLineText(const DialogueLine& line, int16_t opacity, uint32_t format) {
    m_textList.AddText(kFont, m_textRect, kColour, line.text.c_str(), opacity, format);
}

void CDialogue::Draw() {
    if (!m_shown) return;
    const bool dialogBar = m_dialog && !m_subtitleMode;
    const uint32_t format = dialogBar ? kDialogFormat : kCaptionFormat;

    if (m_previousLine && !m_previousLine->text.empty() && m_previous.fade != DIALOGUE_HIDDEN) {
        const int16_t opacity = Opacity(m_previous);
        if (opacity > 0) DrawLineText(*m_previousLine, opacity, format);
    }
    if (m_currentLine && !m_currentLine->text.empty() && m_current.fade != DIALOGUE_HIDDEN) {
        const int16_t opacity = Opacity(m_current);
        if (!m_dialog) {
            // The shade is half as solid as the text: 127 behind a fully shown caption.
            if (g_pInterface) g_pInterface->DrawShade(int16_t(opacity / 2), &m_textRect);
        } else if (dialogBar) {
            // From the second line on the bar stays solid until the last line fades out.
            const bool steady = m_previousLine && m_current.fade != DIALOGUE_FADING_OUT;
            if (m_bar)
                m_bar->DrawAt(float(m_textRect.left - 40), float(m_textRect.top - 30), 0.0f,
                              steady ? 255 : opacity, 0.0f);
            // On the first line the highlight waits until the bar is solid; on later lines the bar
            // already is, so it can show during the text's fade.
            if (m_skipHighlight && MouseIn(m_skipRect) && (steady || opacity == 255))
                m_skipHighlight->DrawAt(float(m_skipRect.left), float(m_skipRect.top), 0.0f, 255,
                                        0.0f);
        }
        if (opacity > 0) DrawLineText(*m_currentLine, opacity, format);
    }
    m_textList.Draw();
    if (m_dialog) DrawPortraits();
}

void CDialogue::DrawPortraits() {
    if (m_subtitleMode) return;
    // A sprite held by both slots is drawn once, by the second block.
    if (m_previous.portrait && m_previous.fade != DIALOGUE_HIDDEN &&
        m_previous.portrait != m_current.portrait)
        m_previous.portrait->DrawAt(PortraitX(m_previous.speaker.c_str()), kPortraitY, 0.0f,
                                    Opacity(m_previous), 0.0f);
    // Both slots began their fades together, so the previous portrait is cleared in the same step
    // that completes the current one, and a portrait kept solid does not drop back to a partial
    // opacity.
    if (m_current.portrait && m_current.fade != DIALOGUE_HIDDEN) {
        // The same speaker talking on keeps the portrait solid.
        const int16_t opacity =
            m_current.portrait == m_previous.portrait ? 255 : Opacity(m_current);
        m_current.portrait->DrawAt(PortraitX(m_current.speaker.c_str()), kPortraitY, 0.0f,
                                   opacity, 0.0f);
    }
}
