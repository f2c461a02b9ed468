/*
 * Builds the page layout once, when the dialog opens, and afterwards only filters it. Init takes
 * the text box, LoadSection measures each matching row against it and stamps the row with a page
 * number, and DrawOverlay draws the rows whose number equals m_page. OnAction changes m_page
 * alone. Loading and drawing must advance by the same heights and gap, or the text would leave the
 * places planned for it.
 */
#include "controllers/menus/ui_help.h"

#include <cstdint>
#include <string>

#include "engine/game/interface.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/mem_file.h"
#include "shell/text_util.h"

namespace {

const ControllerRegistration kRegistration("ui_help", MakeController<CUiHelp>);

constexpr int kLineSize = 1024;
constexpr int16_t kTitleFont = 8;
constexpr int16_t kTextFont = 6;
constexpr int32_t kEntryGap = 15;
constexpr uint32_t kHelpColour = 0xC0FFFFFF;
constexpr uint32_t kHelpFormat = 0x100000;  // left, top, word-wrapped

int16_t Height(int16_t font, const platform::RECT& box, const char* text) {
    return g_pInterface ? g_pInterface->MeasureTextBox(font, box, text, 0).height : 0;
}

std::string Unquoted(const std::string& cell) {
    char text[kLineSize];
    CopyUnquoted(text, cell.c_str());
    return text;
}

}  // namespace

CUiHelp::CUiHelp() = default;

CUiHelp::~CUiHelp() { m_entries.clear(); }

// The scene name is tested first, because a book scene that also has a controller would otherwise
// count as "hogs" or "puzzles".
const char* CUiHelp::SectionFor(const CScene* scene) {
    if (!scene) return "default";
    if (StrStrNoCase(scene->m_sceneName.c_str(), "books_book_")) return "books";
    if (scene->m_controller && scene->m_controller->m_isHiddenObjectGame) return "hogs";
    if (scene->m_controller) return "puzzles";
    return "default";
}

void CUiHelp::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    ObjectRect(m_scene, "help_back", &m_textBox);
    // The box must be known by now, as the rows are measured against it. The section follows the
    // scene that shows the interface, not this dialog's own scene.
    LoadSection(SectionFor(g_pSceneManager ? g_pSceneManager->GetInterfaceScene() : nullptr));
    if (m_scene) m_scene->RefreshObjects();
}

void CUiHelp::LoadSection(const char* section) {
    m_entries.clear();
    m_page = 0;
    m_pageCount = 1;
    MemFilePtr file(OpenTextFile(kHelpFile));
    if (!file) return;
    const bool paged = !IsEmptyRect(m_textBox);
    int32_t position = m_textBox.top;
    std::string previousTitle;  // as written in the file
    char line[kLineSize];
    while (ReadTextLine(line, kLineSize, file.get())) {
        const std::vector<std::string> cells = SplitCells(line, "\t\n");
        // A line without cells ends the whole reading, while a row of another section is merely
        // skipped.
        if (cells.empty()) break;
        if (CompareNoCase(cells[0].c_str(), section ? section : "") != 0) continue;
        // A row without its title or text has them empty.
        const std::string title = cells.size() > 1 ? cells[1] : std::string();
        HelpEntry entry;
        entry.title = Unquoted(title);
        entry.text = cells.size() > 2 ? Unquoted(cells[2]) : std::string();
        // Titles are compared as written, before unquoting. Rows in sequence with the same title
        // share one heading, and the repeats keep a title height of 0.
        if (previousTitle.empty() || CompareNoCase(previousTitle.c_str(), title.c_str()) != 0) {
            entry.titleShown = 1;
            previousTitle = title;
        }
        if (entry.titleShown) entry.titleHeight = Height(kTitleFont, m_textBox, entry.title.c_str());
        entry.textHeight = Height(kTextFont, m_textBox, entry.text.c_str());
        const int32_t height = entry.titleHeight + entry.textHeight;
        // The gap below a row is not counted in the test. In a box from 0 to 300 with the position
        // at 200, a row 120 high would end at 320, so it opens the next page and the position
        // after it is 0 + 120 + 15 = 135. The INT16_MAX limit keeps the page number within
        // int16_t.
        if (paged && position + height > m_textBox.bottom && m_pageCount < INT16_MAX) {
            ++m_pageCount;
            position = m_textBox.top;
        }
        entry.page = int16_t(m_pageCount - 1);
        position += height + kEntryGap;
        m_entries.push_back(std::move(entry));
    }
}

void CUiHelp::DrawOverlay() {
    if (!m_scene || IsEmptyRect(m_textBox)) return;
    const int16_t alpha = m_scene->GetAlpha();
    platform::RECT rect = m_textBox;
    for (const HelpEntry& entry : m_entries) {
        if (entry.page != m_page) continue;
        // An empty cell has nothing to draw; its place is kept all the same.
        if (entry.titleShown) {
            if (!entry.title.empty())
                m_scene->m_textList.AddText(kTitleFont, rect, kHelpColour, entry.title.c_str(),
                                            alpha, kHelpFormat);
            rect.top += entry.titleHeight;
        }
        if (!entry.text.empty())
            m_scene->m_textList.AddText(kTextFont, rect, kHelpColour, entry.text.c_str(), alpha,
                                        kHelpFormat);
        rect.top += entry.textHeight + kEntryGap;
    }
}

void CUiHelp::OnChar(char character) {
    if (character == 27) m_answer.Give("scene close");
}

void CUiHelp::OnAction(const char* word, const char*) {
    // With three pages, "prev" on page 0 gives 2 and "next" on page 2 gives 0.
    if (CompareNoCase(word, "prev") == 0) m_page = m_page > 0 ? int16_t(m_page - 1) : int16_t(m_pageCount - 1);
    else if (CompareNoCase(word, "next") == 0) m_page = m_page + 1 < m_pageCount ? int16_t(m_page + 1) : int16_t(0);
}

bool CUiHelp::TestAction(const char* word, const char*) {
    if (CompareNoCase(word, "prev") == 0 || CompareNoCase(word, "next") == 0) return m_pageCount > 1;
    return true;
}
