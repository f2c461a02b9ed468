/*
 * Plays one conversation at a time: Start picks a row and lays out the screen, Update moves the
 * fades and decides when a line is over, and Advance goes on to the next row or to End. A line
 * passes from fading in to shown to fading out, and time, voice and clicks can move it on only
 * while it is shown. End starts the last fade-out, and when that is done Close drops the copies
 * and portraits and, outside subtitle mode, signals "conv" to the event loop.
 */
#include "engine/scene/dialogue.h"

#include <cmath>
#include <cstdio>

#include "engine/game/game_state.h"
#include "engine/game/interface.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/event_loop.h"
#include "shell/random.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

CDialogue* g_pDialogue = nullptr;

namespace {

constexpr const char* kCaptionSound = "sounds\\text.ogg";
constexpr const char* kBarPicture = "interface\\uibar_dialog.png";
constexpr const char* kSkipPicture = "interface\\uibar_skip_over.jpg";
constexpr int32_t kBarBottom = 634;
constexpr platform::RECT kCaptionRect{0, 0, 1024, 100};
constexpr platform::RECT kSubtitleRect{100, 684, 924, 768};

// The index-th row (from 0) among the rows of the conversation, over the whole list.
const DialogueLine* ConversationRow(const char* id, int index) {
    // Counting down from a negative index would pass every row by. Start asks for row -1 when it
    // is given line number 0.
    if (index < 0) return nullptr;
    for (const auto& line : g_dialogueLines) {
        if (CompareNoCase(line->conversationId.c_str(), id) != 0) continue;
        // Only matching rows count down: with index 2 the first two matches leave 1 and 0, and the
        // third is returned.
        if (index-- == 0) return line.get();
    }
    return nullptr;
}

// A subtitle time that is no number could never come: it counts as the movie's start.
float SubtitleTime(float seconds) { return std::isfinite(seconds) ? seconds : 0.0f; }

int ConversationRowCount(const char* id) {
    int count = 0;
    for (const auto& line : g_dialogueLines)
        if (CompareNoCase(line->conversationId.c_str(), id) == 0) ++count;
    return count;
}

}  // namespace

CDialogue::CDialogue(bool subtitleMode) : m_subtitleMode(subtitleMode) {
    if (!subtitleMode && !g_pDialogue) g_pDialogue = this;
}

CDialogue::~CDialogue() {
    // Destroying a movie's subtitle player must leave the script's player registered.
    if (g_pDialogue == this) g_pDialogue = nullptr;
}

void CDialogue::Start(const char* conversation, int lineNumber) {
    m_currentLine.reset();
    m_previousLine.reset();
    m_subtitleClock = 0.0f;
    m_dialog = false;

    // Cut to the field: the rows' ids are cut the same way when the table is read.
    m_conversationId = conversation ? conversation : "";
    const char* id = m_conversationId.c_str();
    const bool pool = StrStrNoCase(id, "gen_");
    // A draw beyond the rows the pool really has finds no line, and the conversation then closes
    // at once.
    if (pool && lineNumber == -1) lineNumber = GameRandomBelow(3) + 1;
    const DialogueLine* line =
        lineNumber == -1 ? ConversationRow(id, 0) : ConversationRow(id, lineNumber - 1);
    m_dialog = !pool && ConversationRowCount(id) > 1;
    if (!line) {
        // Nothing to show: the conversation is over before it began.
        Close();
        return;
    }
    m_currentLine = *line;
    if (!m_dialog && g_pSoundManager)
        g_pSoundManager->PlaySound(kCaptionSound, SOUND_EFFECTS, false, false, false);

    LayOut();
    m_current.fade = DIALOGUE_FADING_IN;
    m_current.value = 0.0f;
    // Start may interrupt a conversation still on screen; without this its old portrait could go
    // on fading beside the new line.
    m_previous.portrait = nullptr;
    m_previous.fade = DIALOGUE_HIDDEN;
    m_shown = true;
    m_lineCounter = 0;
    m_captionTimer = 0.0f;
    PlayVoice();
}

void CDialogue::LayOut() {
    // An empty rectangle contains no point, so a click on a caption is never taken for a skip.
    m_skipRect = {0, 0, 0, 0};
    m_current.portrait = nullptr;
    m_bar.reset();
    m_skipHighlight.reset();
    // Tested before subtitle mode, so a movie with a single subtitle row uses the caption band as
    // well.
    if (!m_dialog) {
        m_textRect = {kCaptionRect.left - 1, kCaptionRect.top - 1, kCaptionRect.right + 1,
                      kCaptionRect.bottom + 1};
        TextBox box;
        if (g_pInterface)
            box = g_pInterface->MeasureTextBox(kFont, m_textRect, m_currentLine->text.c_str(),
                                               kCaptionFormat);
        // The band shrinks or grows to the measured text plus 10: from top -1, a text 40 high
        // gives bottom 49.
        m_textRect.bottom = m_textRect.top + box.height + 10;
        return;
    }
    if (m_subtitleMode) {
        m_textRect = kSubtitleRect;
    } else {
        m_bar = MakeSprite(kBarPicture);
        m_skipHighlight = MakeSprite(kSkipPicture);
        const int32_t width = m_bar->m_imageWidth, height = m_bar->m_imageHeight;
        // The bar is centred on a width of 1024 and stands on y 634: a picture 800 by 200 covers x
        // 112 to 912 and y 434 to 634.
        const platform::RECT bar{(1024 - width) / 2, kBarBottom - height,
                                 (1024 - width) / 2 + width, kBarBottom};
        m_skipRect = {bar.left + 335, bar.top + 105, bar.left + 416, bar.top + 125};
        // Draw finds the bar's corner by taking 40 and 30 off this rectangle again, so the insets
        // must be changed in both places.
        m_textRect = {bar.left + 40, bar.top + 30, bar.right - 40, bar.bottom - 30};
    }
    m_current.speaker = m_currentLine->speaker.c_str();
    m_current.portrait = GetPortrait(m_current.speaker.c_str());
}

void CDialogue::PlayVoice() {
    // An empty path means that no voice belongs to the line. A caption then ends by its timer, and
    // a dialog line waits for a click.
    m_voicePath = "";
    if (m_subtitleMode || !m_currentLine || !g_pSoundManager) return;
    if (!g_pGameState || g_pGameState->options.sound == 0) return;
    char path[64];
    std::snprintf(path, sizeof path, "sounds\\VO\\%s_%s.ogg",
                  m_currentLine->conversationId.c_str(), m_currentLine->voiceKey.c_str());
    // The path is kept only if the sound started. Otherwise Update would take a voice that never
    // played for one that is over and leave the line as soon as it is shown.
    if (g_pSoundManager->PlaySound(path, SOUND_EFFECTS, false, false, false)) m_voicePath = path;
}

void CDialogue::Update(float seconds) {
    if (!m_shown) return;
    UpdateFade(seconds);
    // The fade step may have closed the player, so the flag is read again before the line is used.
    if (!m_shown) return;

    if (m_subtitleMode) {
        if (!m_currentLine) return;
        // Start alone sets this clock to zero, so the rows' times count from the beginning of the
        // conversation and not from the line before.
        m_subtitleClock += seconds;
        if (m_subtitleClock > SubtitleTime(m_currentLine->subtitleEnd) &&
            m_current.fade == DIALOGUE_SHOWN)
            Advance(false);
        return;
    }
    const bool voiceOver = !m_voicePath.empty() &&
                           !(g_pSoundManager && g_pSoundManager->IsSoundPlaying(m_voicePath.c_str()));
    if (voiceOver && m_current.fade == DIALOGUE_SHOWN) {
        if (g_pSoundManager) g_pSoundManager->StopSound(m_voicePath.c_str());
        m_voicePath = "";
        Advance(false);
    } else if (!m_dialog && m_current.fade == DIALOGUE_SHOWN) {
        // The timer also runs while a caption's voice plays, so the line ends with whichever is
        // over first, the voice or the 3.5 seconds.
        m_captionTimer += seconds;
        if (m_captionTimer >= kCaptionSeconds) Advance(false);
    }
}

bool CDialogue::Fade(LineSlot* slot, float seconds) {
    if (slot->fade != DIALOGUE_FADING_IN && slot->fade != DIALOGUE_FADING_OUT) return false;
    slot->value += kFadeSpeed * seconds;
    if (slot->value < 1.0f) return false;
    slot->value = 0.0f;
    slot->fade = slot->fade == DIALOGUE_FADING_IN ? DIALOGUE_SHOWN : DIALOGUE_HIDDEN;
    return true;
}

void CDialogue::UpdateFade(float seconds) {
    // The copy in m_previousLine stays after its fade, because Draw reads its presence as the sign
    // that this is not the first line.
    if (Fade(&m_previous, seconds) && m_previous.fade == DIALOGUE_HIDDEN)
        m_previous.portrait = nullptr;
    // A subtitle waits, unseen, for its start time.
    if (m_subtitleMode && m_currentLine &&
        m_subtitleClock < SubtitleTime(m_currentLine->subtitleStart))
        return;
    // Only End sets the current slot fading out, so a finished fade-out here means that the whole
    // conversation is over.
    if (Fade(&m_current, seconds) && m_current.fade == DIALOGUE_HIDDEN) Close();
}

void CDialogue::OnClick(int16_t x, int16_t y) {
    // Clicks during a fade are dropped and not saved up, so a quick second click cannot pass over
    // the line just coming in.
    if (!m_shown || !m_currentLine || m_current.fade != DIALOGUE_SHOWN || m_subtitleMode) return;
    const bool inSkip = x >= m_skipRect.left && x < m_skipRect.right && y >= m_skipRect.top &&
                        y < m_skipRect.bottom;
    Advance(inSkip);
}

// Ends the conversation when everything is skipped, when no row is left, or when the line is a
// caption, even if its pool has further rows.
void CDialogue::Advance(bool skipAll) {
    if (!m_voicePath.empty()) {
        if (g_pSoundManager) g_pSoundManager->StopSound(m_voicePath.c_str());
        m_voicePath = "";
    }
    if (!skipAll) {
        m_captionTimer = 0.0f;
        ++m_lineCounter;
        const DialogueLine* next = ConversationRow(m_conversationId.c_str(), m_lineCounter);
        if (next && m_dialog) {
            ShowLine(*next, m_lineCounter);
            return;
        }
    }
    End();
}

void CDialogue::ShowLine(const DialogueLine& line, int16_t position) {
    // The old line is moved out before the new one is copied in, so the argument must refer to a
    // table row and not to m_currentLine itself.
    m_previousLine = std::move(m_currentLine);
    m_currentLine = line;
    m_lineCounter = position;
    // The old text fades out in the same rectangle while the new one fades in.
    if (m_current.fade != DIALOGUE_HIDDEN) {
        m_previous = m_current;
        m_previous.fade = DIALOGUE_FADING_OUT;
        m_previous.value = 0.0f;
    }
    m_current.fade = DIALOGUE_FADING_IN;
    m_current.value = 0.0f;
    m_current.speaker = line.speaker.c_str();
    m_current.portrait = GetPortrait(m_current.speaker.c_str());
    PlayVoice();
}

void CDialogue::End() {
    if (m_current.fade == DIALOGUE_HIDDEN) {
        Close();
        return;
    }
    m_current.fade = DIALOGUE_FADING_OUT;
    m_current.value = 0.0f;
    // A line still fading out from the last change vanishes at once, leaving only the final line
    // to fade.
    m_previous.portrait = nullptr;
    m_previous.fade = DIALOGUE_HIDDEN;
}

void CDialogue::Close() {
    m_currentLine.reset();
    m_previousLine.reset();
    m_shown = false;
    ClearPortraits();
    m_bar.reset();
    m_skipHighlight.reset();
    m_textList.Clear();
    // Last: the signal may start the script's next command within this call.
    if (!m_subtitleMode && g_pEventLoop) g_pEventLoop->EventDone("conv", nullptr);
}

CObjSprite* CDialogue::GetPortrait(const char* speaker) {
    if (m_subtitleMode) return nullptr;
    char path[64];
    std::snprintf(path, sizeof path, "scenes\\portraits\\%s.png", speaker);
    for (const auto& portrait : m_portraits)
        if (CompareNoCase(portrait->m_name.c_str(), path) == 0) return portrait.get();
    // A missing picture is cached too: the sprite stays empty and draws nothing.
    m_portraits.push_back(MakeSprite(path));
    return m_portraits.back().get();
}

void CDialogue::ClearPortraits() {
    // The slots hold plain pointers to sprites owned by m_portraits, so they are cleared before
    // the sprites are freed.
    m_current.portrait = nullptr;
    m_previous.portrait = nullptr;
    m_portraits.clear();
}

void CDialogue::OnDeviceLost() {
    for (const auto& portrait : m_portraits) portrait->OnDeviceLost();
    if (m_bar) m_bar->OnDeviceLost();
    if (m_skipHighlight) m_skipHighlight->OnDeviceLost();
}

void CDialogue::OnDeviceReset() {
    for (const auto& portrait : m_portraits) portrait->OnDeviceReset();
    if (m_bar) m_bar->OnDeviceReset();
    if (m_skipHighlight) m_skipHighlight->OnDeviceReset();
}
