// The help table: the input is "text\help.txt", read for each section into pages of a text box
// and turned through both ways.

#include "controllers/menus/ui_help.h"
#include "engine/scene/scene.h"
#include "fuzz/support/fixed_fonts.h"
#include "fuzz/support/fuzz_support.h"
#include "shell/file_cache.h"

// Packs the input into a "text" archive and has one help controller load five sections from it in
// each of three text boxes. After each load the page numbers of the entries are checked, then the
// pages are turned and drawn. The controller is reused throughout, so a load must leave nothing
// behind from the section or box before it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteArchive("text", {{kHelpFile, fuzz::AsText(data, size)}})) return 0;
    CFileCache cache;
    fuzz::MakeFixedFontInterface();
    CScene scene;
    CUiHelp help;
    help.Init("ui_help", &scene);
    // The boxes are 360 by 200, then 3 by 1, then empty. Even with no room for text a section must
    // have at least one page.
    for (platform::RECT box : {platform::RECT{20, 20, 380, 220}, platform::RECT{0, 0, 3, 1},
                               platform::RECT{}}) {
        help.m_textBox = box;
        for (const char* section : {"default", "books", "hogs", "puzzles", ""}) {
            help.LoadSection(section);
            FUZZ_CHECK(help.m_pageCount >= 1);
            // Starts again at 0 for each section, so a negative page fails as surely as one lower
            // than the entry before it.
            int16_t lastPage = 0;
            for (const HelpEntry& entry : help.m_entries) {
                FUZZ_CHECK(entry.title.size() < 32 && entry.text.size() < 1024);
                FUZZ_CHECK(entry.page >= lastPage && entry.page < help.m_pageCount);
                FUZZ_CHECK(entry.titleShown || entry.titleHeight == 0);
                lastPage = entry.page;
            }
            // Turns next, prev, next. With a single page every turn is at an end, and m_page must
            // still stay within the page count.
            for (int turn = 0; turn < 3; ++turn) {
                help.OnAction(turn == 1 ? "prev" : "next", "");
                FUZZ_CHECK(help.m_page >= 0 && help.m_page < help.m_pageCount);
                help.DrawOverlay();
            }
        }
    }
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    seeds.Add("sections", "default\tMoving\tClick where the cursor changes.\r\n"
                          "default\tmoving\tThe bar holds what you carry.\r\n"
                          "hogs\tFinding\tClick what the list names.\r\n"
                          "\"puzzles\"\t\"Quoted \"\"title\"\"\"\t\"Quoted text\"\r\n\r\n"
                          "default\tAfter\tNot read.\r\n");
    seeds.Add("missing_cells", "default\r\ndefault\tTitle only\r\n\t\tdefault\t\tx\r\n");
    // Both cells are over the limits checked above: 200 characters against 31 for a title, 1200
    // against 1023 for a text.
    seeds.Add("long_cells", "default\t" + std::string(200, 't') + "\t" + std::string(1200, 'w') + "\r\n");
    seeds.Add("many_pages", [] {
        std::string table;
        // Titles run T0, T1, T2, T0, so neighbouring rows never share one, and each text is 300
        // letters with no space to break at.
        for (int i = 0; i < 60; ++i) table += "default\tT" + std::to_string(i % 3) + "\t" + std::string(300, 'x') + "\n";
        return table;
    }());
}
