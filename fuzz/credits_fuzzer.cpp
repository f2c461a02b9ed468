// The credits table: the input is "text\credits.txt", read into blocks and laid out at scroll
// positions from below the screen to far above it.

#include "controllers/menus/menu_credits.h"
#include "engine/scene/scene.h"
#include "fuzz/support/fixed_fonts.h"
#include "fuzz/support/fuzz_support.h"
#include "shell/file_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteArchive("text", {{kCreditsFile, fuzz::AsText(data, size)}})) return 0;
    CFileCache cache;
    fuzz::MakeFixedFontInterface();
    CScene scene;
    CMenuCredits credits;
    credits.Init("menu_credits", &scene);
    FUZZ_CHECK(credits.m_lines.size() <= size);
    for (size_t i = 0; i < credits.m_lines.size(); ++i) {
        const CreditLine& line = credits.m_lines[i];
        FUZZ_CHECK(line.text.size() < 512);
        FUZZ_CHECK(line.style >= CREDIT_LINE && line.style <= CREDIT_SINGLE);
        // A further line always follows a line of its block; a heading is never last alone.
        if (line.style == CREDIT_LINE) FUZZ_CHECK(i > 0 && credits.m_lines[i - 1].style != CREDIT_SINGLE);
        if (line.style == CREDIT_HEADING)
            FUZZ_CHECK(i + 1 < credits.m_lines.size() && credits.m_lines[i + 1].style == CREDIT_LINE);
    }
    for (float scroll : {768.0f, 0.0f, -500.0f, -1e6f, 1e9f}) {
        credits.m_scroll = scroll;
        credits.Update(0.016f);
        credits.DrawOverlay();
        FUZZ_CHECK(credits.m_scroll <= 1e9f);
    }
    credits.OnDeviceLost();
    credits.OnDeviceReset();
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    seeds.Add("blocks", "Moorfen\r\nA small game\r\n\r\nStory\r\nThe hall\r\nThe gate\r\n-\r\n"
                        "scenes\\menu\\emblem.png\r\n\r\n<br>\r\n\r\nThank you\r\n");
    seeds.Add("quoted", "\"Quoted \"\"name\"\"\"\r\n\"\"\r\nx\r\n\"\r\n");
    seeds.Add("long_line", std::string(700, 'c') + "\r\nafter\r\n");
    seeds.Add("unix_lines", "one\ntwo\n\nthree\n");
}
