// The interface-text table: the input is "text\interface.txt", looked up by every key it holds.

#include <cstring>
#include <string>
#include <vector>

#include "engine/game/interface_texts.h"
#include "fuzz/support/fuzz_support.h"
#include "shell/file_cache.h"
#include "tools/content/chapter_tables_writer.h"

// Packs the input into a "text" archive, loads it as the interface-text table and looks up the key
// of each loaded row with both lookup functions. Loading must succeed for any bytes. A lookup must
// find its key and leave a terminated string in the buffer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteArchive("text", {{kInterfaceTextFile, fuzz::AsText(data, size)}})) return 0;
    CFileCache cache;
    std::vector<InterfaceText> rows;
    FUZZ_CHECK(LoadInterfaceTexts(&rows));
    FUZZ_CHECK(rows.size() <= size);

    // Two sizes, so that texts have to be cut: the seed's 700-letter text fits neither, and at
    // most 7 characters fit in the small one.
    char small[8];
    char large[600];
    for (const InterfaceText& row : rows) {
        FUZZ_CHECK(row.key.size() < 32);
        // Only success is checked, not which text came back, because a key can occur twice, as
        // "dupkey" does in the seed.
        FUZZ_CHECK(GetInterfaceText(rows, row.key.c_str(), small));
        FUZZ_CHECK(std::strlen(small) < sizeof small);
        FUZZ_CHECK(FindLastInterfaceText(rows, row.key.c_str(), large));
        FUZZ_CHECK(std::strlen(large) < sizeof large);
    }
    // A miss returns false but still fills the buffer, with the not-found text.
    FUZZ_CHECK(!GetInterfaceText(rows, "no such key in any table", large) &&
               std::strcmp(large, kInterfaceTextNotFound) == 0);
    GetInterfaceText(rows, "", small);
    // A null key with no buffer only has to return.
    GetInterfaceText(rows, nullptr, nullptr, 0);
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    content::ChapterTableWriter table;
    table.Heading("Key\tText\tLocalised")
        .Row({"title", "Moorfen", "0"})
        .Row({"pause1", content::QuotedCell("Game \"Paused\""), "0"})
        .Row({"welcome", "Welcome back, %s", "Hello %s!"})
        .Row({"double", "First", "00"})
        .Row({"keyonly"})
        .Row({"dupkey", "first", "0"})
        .Row({"dupkey", "second", "0"})
        .Row({"long", std::string(700, 'l'), std::string(40, 'r')})
        .Row({std::string(40, 'k'), "over-long key"})
        .Row({"ok", "Go"});
    seeds.Add("table", table.Text());
    seeds.Add("heading_only", "Key\tText\tLocalised\r\n");
    seeds.Add("unix_lines", "Key\tText\ntitle\tTest Game\t0\nerror1\tError\t0\nshort\n");
}
