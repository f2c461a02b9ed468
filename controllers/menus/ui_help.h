#pragma once
// The help dialog: the rows of "text\help.txt" for what the player is doing (reading a book, a
// hidden-object scene, a puzzle, anything else), laid out into pages that fit the dialog's
// text box and shown one page at a time; "prev" and "next" turn the pages, wrapping around.

#include <cstdint>
#include <string>
#include <vector>

#include "controllers/menus/menu_support.h"
#include "engine/scene/puzzle.h"
#include "platform/win_types.h"
#include "shell/fixed_text.h"

inline constexpr const char* kHelpFile = "text\\help.txt";

struct HelpEntry {
    FixedText<32> title;
    std::string text;
    uint8_t titleShown = 0;    // 1 when the title differs from the row before
    int16_t page = 0;
    int16_t titleHeight = 0;   // 0 when the title is not shown
    int16_t textHeight = 0;
};

class CUiHelp : public CPuzzle {
public:
    CUiHelp();
    ~CUiHelp() override;

    void DrawOverlay() override;
    void OnChar(char character) override;
    // "prev" and "next".
    void OnAction(const char* word, const char* argument) override;
    // "prev" and "next" only with more than one page; every other word is true.
    bool TestAction(const char* word, const char* argument) override;
    void Init(const char* key, CScene* scene) override;

    // Reads the section's rows and lays them out into pages.
    void LoadSection(const char* section);
    // The section for what the scene that shows the interface is: "books", "hogs", "puzzles"
    // or "default" (also without such a scene).
    static const char* SectionFor(const CScene* scene);

    platform::RECT m_textBox;  // from "help_back"; empty without one, and nothing is drawn
    int16_t m_page = 0;
    int16_t m_pageCount = 1;
    std::vector<HelpEntry> m_entries;

private:
    DialogAnswer m_answer;
};
