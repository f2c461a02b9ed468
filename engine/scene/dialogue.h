#pragma once
// The conversation player: shows the lines of one conversation of the chapter's dialogue rows
// and plays their voice-over. One line is a caption in a dark band at the top of the screen; a
// conversation of several lines is a dialog in the dialog bar with the speakers' portraits; a
// "gen_" conversation is a pool whose one picked line shows as a caption. A movie owns a second
// player in subtitle mode, which shows the movie's rows at their times, silent and signalless.
//
// The shown lines are copies of their rows, so a chapter load that frees the rows never
// leaves the player pointing into them.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_font.h"
#include "engine/game/text_manager.h"
#include "platform/win_types.h"
#include "shell/fixed_text.h"

class CObjSprite;

enum DialogueFade : int16_t {
    DIALOGUE_HIDDEN = 0,
    DIALOGUE_SHOWN = 1,
    DIALOGUE_FADING_IN = 2,
    DIALOGUE_FADING_OUT = 3,
};

class CDialogue;
extern CDialogue* g_pDialogue;

class CDialogue {
public:
    static constexpr int16_t kFont = 4;
    static constexpr uint32_t kColour = 0xCEFFFFFF;
    static constexpr float kFadeSpeed = 3.0f;  // a fade lasts a third of a second
    static constexpr float kCaptionSeconds = 3.5f;
    static constexpr float kPortraitY = 418.0f;
    static constexpr float kPortraitLeftX = -32.0f;
    static constexpr float kPortraitRightX = 800.0f;
    static constexpr uint32_t kCaptionFormat = TEXT_FORMAT_CENTER | TEXT_FORMAT_VCENTER;
    static constexpr uint32_t kDialogFormat = 0;  // left and top aligned, wrapped

    // Outside subtitle mode the first player made becomes g_pDialogue.
    explicit CDialogue(bool subtitleMode);
    virtual ~CDialogue();
    CDialogue(const CDialogue&) = delete;
    CDialogue& operator=(const CDialogue&) = delete;

    // The conversation's first row, or with a line number its row counted from 1; a pool picks
    // its number at random when none is given. Nothing to show closes at once, which outside
    // subtitle mode completes "conv".
    void Start(const char* conversation, int lineNumber);
    void Update(float seconds);
    void Draw();
    void OnClick(int16_t x, int16_t y);
    void OnDeviceLost();
    void OnDeviceReset();

    bool IsShown() const { return m_shown; }
    // A line is on screen (the script engine's click hook asks this).
    bool ShowsLine() const { return m_shown && m_currentLine.has_value(); }
    // A conversation of several lines is on screen (the in-game bar stands still then).
    bool ShowsDialog() const { return m_shown && m_dialog; }

    // Read by tests and the drawing; set only by the player.
    const std::optional<DialogueLine>& CurrentLine() const { return m_currentLine; }
    const platform::RECT& TextRect() const { return m_textRect; }
    const platform::RECT& SkipRect() const { return m_skipRect; }
    const char* VoicePath() const { return m_voicePath.c_str(); }
    int16_t CurrentFade() const { return m_current.fade; }

    CTextManager m_textList;

private:
    // The current or the previous line's speaker, portrait and fade.
    struct LineSlot {
        FixedText<32> speaker;
        CObjSprite* portrait = nullptr;  // one of m_portraits, or none
        int16_t fade = DIALOGUE_HIDDEN;
        float value = 0.0f;
    };

    void UpdateFade(float seconds);
    void Advance(bool skipAll);
    void ShowLine(const DialogueLine& line, int16_t position);
    void End();
    void Close();
    void DrawPortraits();
    void DrawLineText(const DialogueLine& line, int16_t opacity, uint32_t format);
    CObjSprite* GetPortrait(const char* speaker);
    void ClearPortraits();
    void PlayVoice();
    void LayOut();
    static int16_t Opacity(const LineSlot& slot);
    static bool Fade(LineSlot* slot, float seconds);

    std::optional<DialogueLine> m_currentLine;
    std::optional<DialogueLine> m_previousLine;
    platform::RECT m_textRect{0, 0, 0, 0};
    platform::RECT m_skipRect{0, 0, 0, 0};
    LineSlot m_current;
    LineSlot m_previous;
    std::vector<std::unique_ptr<CObjSprite>> m_portraits;
    bool m_shown = false;
    int16_t m_lineCounter = 0;
    FixedText<16> m_conversationId;
    FixedText<64> m_voicePath;
    float m_captionTimer = 0.0f;
    bool m_dialog = false;
    std::unique_ptr<CObjSprite> m_bar;
    std::unique_ptr<CObjSprite> m_skipHighlight;
    const bool m_subtitleMode;
    float m_subtitleClock = 0.0f;
};
