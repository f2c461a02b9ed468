#pragma once
// Tutorial prompts: a box with a page of text, an optional pulsing arrow on one of its sides
// and a skip field that switches tutorials off for the profile. A prompt's pages are the
// chapter's tutorial rows of its key, in table order, one click per page. While the "tutorial"
// command waits, only the clicks LetsClickThrough allows reach the scene.
//
// The page shown is a copy of its row, so a chapter load that frees the rows never leaves the
// prompt pointing into them.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/game/chapter_tables.h"
#include "engine/game/text_manager.h"
#include "platform/win_types.h"
#include "shell/fixed_text.h"

class CObjSprite;

class CTutorial;
extern CTutorial* g_pTutorial;

class CTutorial {
public:
    static constexpr int kArrowCount = 8;
    static constexpr int16_t kFont = 3;
    static constexpr uint32_t kColour = 0xCEFFFFFF;
    static constexpr uint32_t kFormat = 0;  // left and top aligned, wrapped
    static constexpr float kFadeSpeed = 750.0f;  // opacity units per second
    static constexpr int16_t kDefaultY = 434;

    // Becomes g_pTutorial when none is registered.
    CTutorial();
    virtual ~CTutorial();
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    // Shows the key's first page; false, with nothing shown, when the chapter has no row of it.
    bool Show(const char* key);
    void Update(float seconds);
    void Draw();
    void OnClick(int16_t x, int16_t y);
    // Whether the click or hover now at the stored cursor may also reach the scene.
    bool LetsClickThrough();
    void OnDeviceLost();
    void OnDeviceReset();

    bool IsShown() const { return m_shown; }
    // Read by tests; set only by the prompt.
    const std::optional<TutorialEntry>& Page() const { return m_page; }
    int16_t PageIndex() const { return m_pageIndex; }
    float Opacity() const { return m_opacity; }
    const platform::RECT& TextRect() const { return m_textRect; }
    const platform::RECT& SkipRect() const { return m_skipRect; }
    // The box's rectangle: the text rectangle grown back by its margins.
    platform::RECT BoxRect() const;
    // Where DrawArrow puts the arrow's top-left corner for this page; false for no arrow.
    bool ArrowPlace(float* x, float* y) const;

    CTextManager m_textList;

private:
    void NextPage(bool skip);
    void PlacePage();
    void Close();
    void DrawArrow(int16_t opacity);
    // The index-th page (from 0) of the stored key, or none.
    static const TutorialEntry* FindPage(const char* key, int index);

    std::optional<TutorialEntry> m_page;
    platform::RECT m_textRect{0, 0, 0, 0};
    platform::RECT m_skipRect{0, 0, 0, 0};
    bool m_shown = false;
    int16_t m_pageIndex = 0;  // -1 while the prompt fades out
    FixedText<16> m_key;
    float m_opacity = 0.0f;
    int32_t m_clickX = -1;
    int32_t m_clickY = -1;
    std::unique_ptr<CObjSprite> m_box;
    std::unique_ptr<CObjSprite> m_skipHighlight;
    std::unique_ptr<CObjSprite> m_arrows[kArrowCount];
};
