// The chapter tables: the input is read as a chapter table and as a movie's subtitle table, with
// a profile whose saved states the rows look up, then every row is looked up by name.

#include <cstring>
#include <string>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "fuzz/support/fuzz_support.h"
#include "shell/file_cache.h"
#include "tools/content/chapter_tables_writer.h"

// Loads both tables from one archive, then asks for each row under its own name. An input may
// repeat a name, so the checks require that a row is found, not that it is the same row.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string table = fuzz::AsText(data, size);
    // An archive that cannot be written ends the run without a failed check.
    if (!fuzz::WriteArchive("text", {{content::NodeTablePath(2), table},
                                     {content::SubtitleTablePath("intro"), table}}))
        return 0;
    // The loaders take neither object as an argument, so both are set up before the first load and
    // live until the checks are over.
    CFileCache cache;
    CGameState state;
    for (int i = 0; i < kTagCount; ++i) state.SetTagValue(static_cast<int16_t>(i), i);

    LoadNode(2);
    // Counted between the two loads: subtitles may add dialogue lines but must not reduce those of
    // the chapter.
    size_t chapterLines = g_dialogueLines.size();
    FUZZ_CHECK(LoadSubtitleTable("intro"));
    FUZZ_CHECK(g_dialogueLines.size() >= chapterLines);

    char script[kEventScriptSize];
    for (const auto& event : g_nodeEvents) {
        FUZZ_CHECK(GetNodeEvent(event->name.c_str(), script));
        // strlen also tests the terminator, since without one it would read on past the array.
        FUZZ_CHECK(std::strlen(script) < sizeof script);
    }
    for (const auto& tag : g_nodeTags) {
        // However long the cell was, at most 15 characters of the name may remain.
        FUZZ_CHECK(tag->name.size() < 16);
        int16_t before = GetNodeTag(tag->name.c_str());
        // The sum is made as an int and then narrowed, so 32600 becomes 32900 and is stored as
        // -32636. The setter has to accept such values too.
        FUZZ_CHECK(SetNodeTag(tag->name.c_str(), static_cast<int16_t>(before + 300)));
    }
    for (const auto& puzzle : g_nodePuzzles) {
        std::string parameter, first, second;
        int16_t number = 0;
        // This overload is given a puzzle's name and must find its row, just as FindNodePuzzle
        // must.
        FUZZ_CHECK(GetNodeEvent(puzzle->name.c_str(), &parameter, &number, &first, &second));
        FUZZ_CHECK(FindNodePuzzle(puzzle->name.c_str()) != nullptr);
    }
    for (const auto& item : g_inventoryItems) FUZZ_CHECK(FindInventoryItem(item->name.c_str()));
    for (const auto& entry : g_tutorialEntries) FUZZ_CHECK(entry->key.size() < 16);

    // Starting the chapter reads the table again and takes its opening script.
    FUZZ_CHECK(StartNode(2));
    // The tables are globals, so rows left loaded would still be there when the next input starts.
    ClearNodeData();
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    using content::ChapterTableWriter;
    // The script of 'open_box' uses a tag and a conversation that the same table defines. The
    // table also has a row of one cell, a quoted cell and a further events section after the end
    // row.
    seeds.Add("every_section",
              ChapterTableWriter()
                  .Heading("name\tvalue\tnotes")
                  .Section("events")
                  .Event("start", "scene change hall_main")
                  .Event("open_box", "(tag box_open), conv 1a05, (!tag box_open), tag box_open")
                  .Row({"bare"})
                  .Section("inventory")
                  .Item("key", "Rusty key")
                  .Item("book_herbs", "Herbal")
                  .Section("tags")
                  .Tag("box_open")
                  .Tag("gate_state")
                  .Section("dialogue")
                  .Line("1a01", "01", "claire", content::QuotedCell("Hello, \"friend\"."))
                  .Line("1a01", "02", "tom", "Second line.", "Aside", 1.5f, 2.25f)
                  .Line("1a05", "01", "claire", "Already open.")
                  .Section("puzzles")
                  .Puzzle("puzzle_clock", "0", 7, "Set the clock", "to midnight")
                  .Puzzle("hog_hall", "hall", 12, "Find the items")
                  .Section("tutorial")
                  .Tutorial("inv", 4, -1, -1, "Click an item to pick it up.")
                  .Tutorial("inv", -1, 100, 200, "Then click where to use it.")
                  .EndRow()
                  .Section("events")
                  .Event("never", "read")
                  .Text());
    // These lines have no section heading before them, unlike the chapter table's. The last time,
    // 1e30, is finite as a float but far outside the range of an integer.
    seeds.Add("subtitles", ChapterTableWriter()
                               .Line("m01", "01", "claire", "First words.", "", 0.5f, 2.0f)
                               .Line("m01", "02", "tom", "Then these.", "", 2.5f, 1e30f)
                               .Text());
    ChapterTableWriter odd;
    // 99999999999 does not fit in 32 bits, and -70000 and 40000 lie on either side of the 16-bit
    // range.
    odd.Section("tutorial").Row({"k", "99999999999", "-70000 40000", "t"});
    // The number is one below the smallest 32-bit integer.
    odd.Section("puzzles").Row({"p", std::string(40, 'q'), "-2147483649"});
    // 1e999 is too large even for a double and '-nan' is not a number, so the time cells cannot be
    // assumed finite.
    odd.Section("dialogue").Row({"c", "v", "s", "t", "0", "1e999", "-nan"});
    // Longer than a line buffer: the rest of the line is skipped.
    odd.Section("events").Row({"long", std::string(1500, 'e')});
    seeds.Add("odd_numbers", odd.Text());
}
