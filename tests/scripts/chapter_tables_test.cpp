/*
 * Writes tab-separated chapter tables as test content, loads them with LoadNode and checks the
 * global row lists, the lookups and the saved profile. A table is split into named sections, and a
 * row's place within its section picks its byte in the profile. Tests therefore set profile bytes
 * before the load, because rows take their saved state while they are read. The later tests cover
 * subtitle tables, which add to the dialogue list, and StartNode, which loads a chapter and queues
 * script commands.
 */
#include "engine/game/chapter_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/scripts/script_fixture.h"

namespace {

using content::ChapterTableWriter;
using content::NodeTablePath;

class ChapterTablesTest : public ScriptFixture {};

// One table with every section the loader test checks. It includes an event without a script, a
// tag row with surplus cells and, after the empty row, an event that must not be read.
std::string FullTable() {
    return ChapterTableWriter()
        .Heading("name\tvalue\tnotes")
        .Section("events")
        .Event("start", "scene change hall_main")
        .Event("open_box", "(tag box_open), conv 1a05, (!tag box_open), tag box_open")
        .Row({"bare"})
        .Section("inventory")
        .Item("key", "Rusty key")
        .Item("map", "Old map")
        .Section("tags")
        .Row({"box_open", "ignored", "cells"})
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
        .Text();
}

TEST_F(ChapterTablesTest, EverySectionBecomesItsRows) {
    // Both values belong to row 1 of their sections, the map and gate_state. They are set before
    // LoadNode so that the rows pick them up.
    Profile().itemStates[1] = ITEM_USED;
    Profile().tagValues[1] = 3;
    WriteTables({{NodeTablePath(1), FullTable()}});
    LoadNode(1);

    ASSERT_EQ(g_nodeEvents.size(), 3u);
    EXPECT_EQ(g_nodeEvents[1]->name, "open_box");
    EXPECT_EQ(g_nodeEvents[1]->script.value_or("?"),
              "(tag box_open), conv 1a05, (!tag box_open), tag box_open");
    // A row with just a name is kept as an event whose script is absent, which is not the same as
    // a missing event.
    EXPECT_FALSE(g_nodeEvents[2]->script.has_value());
    EXPECT_EQ(FindNodeEvent("never"), nullptr) << "rows after the empty row are not read";

    ASSERT_EQ(g_inventoryItems.size(), 2u);
    EXPECT_STREQ(g_inventoryItems[1]->name.c_str(), "map");
    EXPECT_EQ(g_inventoryItems[1]->label.value_or("?"), "Old map");
    EXPECT_EQ(g_inventoryItems[1]->row, 1);
    EXPECT_EQ(g_inventoryItems[1]->state, ITEM_USED);
    EXPECT_EQ(g_inventoryItems[0]->state, ITEM_NOT_TAKEN);

    ASSERT_EQ(g_nodeTags.size(), 2u);
    EXPECT_STREQ(g_nodeTags[0]->name.c_str(), "box_open");
    // The lookup ignores case, and the 3 comes from the profile, as the table has no column for a
    // tag's value.
    EXPECT_EQ(GetNodeTag("GATE_STATE"), 3);
    EXPECT_EQ(g_nodeTags[1]->row, 1);

    ASSERT_EQ(g_dialogueLines.size(), 3u);
    const DialogueLine& first = *g_dialogueLines[0];
    EXPECT_STREQ(first.speaker.c_str(), "claire");
    EXPECT_EQ(first.text, "Hello, \"friend\".");
    EXPECT_FALSE(first.secondText.has_value()) << "a \"0\" second text is none";
    const DialogueLine& second = *g_dialogueLines[1];
    EXPECT_EQ(second.secondText.value_or("?"), "Aside");
    EXPECT_FLOAT_EQ(second.subtitleStart, 1.5f);
    EXPECT_FLOAT_EQ(second.subtitleEnd, 2.25f);
    // The counter counts conversations, and only their first rows carry the number.
    EXPECT_EQ(g_dialogueLines[0]->conversationNumber, 0);
    // The third line opens the second conversation, 1a05, so it gets 1 although its index in the
    // list is 2.
    EXPECT_EQ(g_dialogueLines[2]->conversationNumber, 1);

    ASSERT_EQ(g_nodePuzzles.size(), 2u);
    EXPECT_EQ(g_nodePuzzles[0]->number, 7);
    EXPECT_EQ(g_nodePuzzles[0]->secondText.value_or("?"), "to midnight");
    EXPECT_FALSE(g_nodePuzzles[1]->secondText.has_value());

    ASSERT_EQ(g_tutorialEntries.size(), 2u);
    EXPECT_EQ(g_tutorialEntries[0]->arrow, 4);
    EXPECT_EQ(g_tutorialEntries[0]->boxX, -1);
    EXPECT_EQ(g_tutorialEntries[0]->boxY, -1);
    EXPECT_EQ(g_tutorialEntries[1]->boxX, 100);
    EXPECT_EQ(g_tutorialEntries[1]->boxY, 200);
    EXPECT_EQ(g_tutorialEntries[1]->text, "Then click where to use it.");
}

// A run of tabs counts as one separator, so a table can't leave a cell blank in the middle of a
// row. Unused cells have to hold a placeholder such as "0".
TEST_F(ChapterTablesTest, EmptyCellsVanishAndMoveLaterCellsLeft) {
    std::string table = ChapterTableWriter()
                            .Section("dialogue")
                            .Row({"1a01", "", "claire", "Hello", "0", "0", "0"})
                            .Section("events")
                            .Row({"spaced", "", "", "wait 1"})
                            .Section("tutorial")
                            .Row({"inv", "", "5 6", "Text"})
                            .Text();
    WriteTables({{NodeTablePath(1), table}});
    LoadNode(1);

    ASSERT_EQ(g_dialogueLines.size(), 1u);
    // With the blank cell gone, "claire" is the second cell and lands in the voice key. "Hello"
    // becomes the speaker and the first "0" the text.
    EXPECT_STREQ(g_dialogueLines[0]->voiceKey.c_str(), "claire");
    EXPECT_STREQ(g_dialogueLines[0]->speaker.c_str(), "Hello");
    EXPECT_EQ(g_dialogueLines[0]->text, "0");
    ASSERT_NE(FindNodeEvent("spaced"), nullptr);
    EXPECT_EQ(FindNodeEvent("spaced")->script.value_or("?"), "wait 1");
    // The position cell became the arrow, the text the position, and the text is gone.
    ASSERT_EQ(g_tutorialEntries.size(), 1u);
    // The number is read from "5 6" up to the space, giving 5. "Text" then stands where the
    // position belongs and has no digits, so boxX is 0.
    EXPECT_EQ(g_tutorialEntries[0]->arrow, 5);
    EXPECT_EQ(g_tutorialEntries[0]->boxX, 0);
    EXPECT_EQ(g_tutorialEntries[0]->text, "");
}

// Row numbers start again at each section heading and in each table. Splitting a section in two
// therefore makes its rows share saved bytes.
TEST_F(ChapterTablesTest, RepeatedSectionsAndOtherTablesCountFromZero) {
    std::string node = ChapterTableWriter()
                           .Section("tags")
                           .Tag("a")
                           .Tag("b")
                           .Section("inventory")
                           .Item("key", "Key")
                           .Section("tags")
                           .Tag("c")
                           .Section("dialogue")
                           .Line("1a01", "01", "x", "one")
                           .Line("1a01", "02", "x", "two")
                           .Line("1a02", "01", "x", "three")
                           .Section("dialogue")
                           .Line("1a01", "01", "x", "again")
                           .Text();
    std::string gen = ChapterTableWriter().Section("tags").Tag("g").Text();
    // Byte 0 belongs to the tags a, c and g alike, each being the first row after its heading, so
    // all three read 9.
    Profile().tagValues[0] = 9;
    WriteTables({{NodeTablePath(2), node}, {content::GEN_TABLE_PATH, gen}});
    LoadNode(2);

    ASSERT_EQ(g_nodeTags.size(), 4u);
    EXPECT_EQ(g_nodeTags[2]->row, 0);
    EXPECT_EQ(g_nodeTags[3]->row, 0);
    // Tags that share a row share the saved byte.
    for (const char* name : {"a", "c", "g"}) EXPECT_EQ(GetNodeTag(name), 9) << name;
    ASSERT_EQ(g_dialogueLines.size(), 4u);
    // The lines of 1a01 are conversation 0, which makes 1a02 number 1. The second heading then
    // sets the count back to 0.
    EXPECT_EQ(g_dialogueLines[2]->conversationNumber, 1);
    EXPECT_EQ(g_dialogueLines[3]->conversationNumber, 0) << "\"dialogue\" restarts the count";
}

// The chapter's table is read before the general one, so a chapter can override a general event by
// using its name. Names match whatever their case.
TEST_F(ChapterTablesTest, TablesLoadInOrderAndTheFirstRowOfANameWins) {
    std::string node = ChapterTableWriter().Section("events").Event("shared", "from node").Text();
    std::string gen = ChapterTableWriter()
                          .Section("events")
                          .Event("Shared", "from gen")
                          .Event("gen_only", "gen")
                          .Text();
    std::string books =
        ChapterTableWriter().Section("inventory").Item("book_herbs", "Herbs").Text();
    WriteTables({{NodeTablePath(4), node},
                 {content::GEN_TABLE_PATH, gen},
                 {content::BOOKS_TABLE_PATH, books}});
    LoadNode(4);
    char script[kEventScriptSize];
    EXPECT_TRUE(GetNodeEvent("SHARED", script));
    EXPECT_STREQ(script, "from node");
    EXPECT_TRUE(GetNodeEvent("gen_only", script));
    EXPECT_NE(FindInventoryItem("BOOK_HERBS"), nullptr);

    // A missing chapter table leaves the other two.
    LoadNode(5);
    EXPECT_TRUE(GetNodeEvent("shared", script));
    EXPECT_STREQ(script, "from gen");
    // The two rows are those of the general table. The load dropped the rows of chapter 4, even
    // though chapter 5 has no table of its own.
    EXPECT_EQ(g_nodeEvents.size(), 2u);
}

// A row counts as empty when no cell is left in it, so a line of tabs ends the table as a blank
// line does. The last line is read even without a line break.
TEST_F(ChapterTablesTest, EmptyRowsEndATable) {
    struct Case {
        const char* name;
        std::string table;
        size_t events;
    } cases[] = {
        {"first line empty", "\r\nevents\r\na\tb\r\n", 0},
        {"tabs only", "events\r\na\tb\r\n\t\t\r\nc\td\r\n", 1},
        {"no final empty row", "events\r\na\tb\r\nc\td", 2},
    };
    for (const Case& c : cases) {
        WriteTables({{NodeTablePath(1), c.table}});
        LoadNode(1);
        EXPECT_EQ(g_nodeEvents.size(), c.events) << c.name;
    }
}

TEST_F(ChapterTablesTest, SavedItemStatesAndBooksComeFromTheirRows) {
    std::string node = ChapterTableWriter()
                           .Section("inventory")
                           .Item("key", "Key")
                           .Item("Book_Misplaced", "A book in the chapter")
                           .Text();
    Profile().itemStates[0] = ITEM_CARRIED;
    Profile().itemStates[1] = ITEM_USED;
    // Both books and items have a value at index 1, and they differ on purpose. The name's book
    // prefix, in any case, selects the book array even for a row in the chapter's own table, so
    // the carried state must win over the used one.
    Profile().bookStates[1] = ITEM_CARRIED;
    WriteTables({{NodeTablePath(1), node}});
    LoadNode(1);
    EXPECT_EQ(FindInventoryItem("key")->state, ITEM_CARRIED);
    EXPECT_EQ(FindInventoryItem("book_misplaced")->state, ITEM_CARRIED);
}

TEST_F(ChapterTablesTest, TagsAreSavedAsTheirLowByte) {
    std::string node = ChapterTableWriter().Section("tags").Tag("t").Tag("u").Text();
    WriteTables({{NodeTablePath(1), node}});
    LoadNode(1);
    struct Case {
        int16_t set;
        int16_t afterReload;
    } cases[] = {{5, 5}, {-1, 255}, {300, 44}, {255, 255}};
    // In memory a tag keeps its full value, while the profile holds one byte. 300 is 256 + 44 and
    // comes back as 44, and -1 comes back as 255.
    for (const Case& c : cases) {
        ASSERT_TRUE(SetNodeTag("T", c.set));
        EXPECT_EQ(GetNodeTag("t"), c.set) << "until the chapter is read again";
        EXPECT_EQ(Profile().tagValues[0], static_cast<uint8_t>(c.afterReload));
        LoadNode(1);
        EXPECT_EQ(GetNodeTag("t"), c.afterReload) << c.set;
    }
    EXPECT_EQ(GetNodeTag("u"), 0);
    // An unlisted tag also reads as -1, so until the next load a listed tag set to -1 looks just
    // like it.
    EXPECT_EQ(GetNodeTag("unlisted"), -1);
    EXPECT_FALSE(SetNodeTag("unlisted", 4));
    EXPECT_EQ(GetNodeTag("unlisted"), -1);
}

// Each section gets more rows than its profile array has bytes. Such rows must still be usable in
// memory, but their state may neither be read from the profile nor written to it.
TEST_F(ChapterTablesTest, RowsPastTheProfileArraysNeverReachTheProfile) {
    ChapterTableWriter node;
    node.Section("inventory");
    for (int i = 0; i < kItemCount + 1; ++i) node.Item("item" + std::to_string(i), "x");
    node.Section("tags");
    for (int i = 0; i < kTagCount + 1; ++i) node.Tag("tag" + std::to_string(i));
    ChapterTableWriter books;
    books.Section("inventory");
    for (int i = 0; i < kBookCount + 2; ++i) books.Item("book_" + std::to_string(i), "x");
    // The bytes right after each array: a stray write would land here.
    Profile().itemStates[0] = 1;
    // Values other than zero expose a stray read as well: an item row one past its array would
    // show one of these bytes instead of 0.
    Profile().bookStates[0] = 2;
    Profile().node = 3;
    Profile().tutorialOff = 1;
    WriteTables({{NodeTablePath(3), node.Text()}, {content::BOOKS_TABLE_PATH, books.Text()}});
    uint8_t before[kProfileFileSize];
    EncodeProfile(Profile(), before);

    LoadNode(3);
    // All rows are kept, those past the arrays too: one extra item and two extra books.
    ASSERT_EQ(g_inventoryItems.size(), static_cast<size_t>(kItemCount + 1 + kBookCount + 2));
    EXPECT_EQ(FindInventoryItem("item36")->row, kItemCount) << "the row is still added";
    EXPECT_EQ(FindInventoryItem("item36")->state, 0);
    EXPECT_EQ(FindInventoryItem("book_12")->state, 0) << "not the chapter byte";
    EXPECT_EQ(FindInventoryItem("book_13")->state, 0) << "not the tutorial flag";
    // The set succeeds and the value can be read back, but it lives in memory alone and is lost
    // with the next load.
    EXPECT_TRUE(SetNodeTag("tag32", 77));
    EXPECT_EQ(GetNodeTag("tag32"), 77);

    uint8_t after[kProfileFileSize];
    EncodeProfile(Profile(), after);
    // Comparing the encoded profiles from before and after covers each saved field at once, so a
    // write of 77 into a neighbouring array would show here.
    EXPECT_EQ(std::memcmp(before, after, kProfileFileSize), 0);
}

TEST_F(ChapterTablesTest, LookupsCopyOnlyWhatTheRowHolds) {
    std::string node = ChapterTableWriter()
                           .Section("events")
                           .Event("long", std::string(400, 'w'))
                           .Row({"bare"})
                           .Section("puzzles")
                           .Puzzle("puzzle_clock", "p", 7, "Set the clock", "to midnight")
                           .Row({"short", "q", "3"})
                           .Text();
    WriteTables({{NodeTablePath(1), node}});
    LoadNode(1);

    char script[kEventScriptSize] = "stale";
    EXPECT_TRUE(GetNodeEvent("long", script));
    // The script of 400 characters is cut to the buffer, with the last place kept for the
    // terminating zero.
    EXPECT_EQ(std::strlen(script), kEventScriptSize - 1);
    EXPECT_TRUE(GetNodeEvent("bare", script));
    EXPECT_STREQ(script, "");
    std::strcpy(script, "stale");
    // Failure empties the buffer as well, so a caller that ignores the result can't run the script
    // of an earlier lookup.
    EXPECT_FALSE(GetNodeEvent("nothing", script));
    EXPECT_STREQ(script, "");

    // This form of the lookup reads the puzzle rows. Its outputs start with old values to show
    // which of them a call leaves alone.
    std::string parameter = "old", first = "old", second = "old";
    int16_t number = -5;
    EXPECT_TRUE(GetNodeEvent("PUZZLE_CLOCK", &parameter, &number, &first, &second));
    EXPECT_EQ(parameter, "p");
    EXPECT_EQ(number, 7);
    EXPECT_EQ(first, "Set the clock");
    EXPECT_EQ(second, "to midnight");
    // A null output is skipped. The short row has no texts: the first is emptied, but the second
    // keeps its value from the clock puzzle, so a caller has to reset it before the call.
    EXPECT_TRUE(GetNodeEvent("short", nullptr, &number, &first, &second));
    EXPECT_EQ(number, 3);
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "to midnight") << "kept when the row has no second text";
    // Unlike the script form, this one leaves the outputs as they were when no row matches.
    EXPECT_FALSE(GetNodeEvent("unknown", &parameter, &number, &first, &second));
    EXPECT_EQ(parameter, "p");
    EXPECT_EQ(number, 3);
}

// Cells longer than their field are cut and the row is still kept. The limits differ by column: 7
// characters for a voice key, 15 for tags, speakers, puzzle parameters and tutorial keys, 31 for
// puzzle names.
TEST_F(ChapterTablesTest, OverlongCellsAreCutToTheirFields) {
    std::string longName(40, 'n');
    std::string hugeText(1500, 't');  // past the 1023-character line
    std::string node = ChapterTableWriter()
                           .Section("tags")
                           .Tag(longName)
                           .Section("dialogue")
                           .Line(longName, "voicekey12", longName, hugeText)
                           .Section("puzzles")
                           .Puzzle(longName, longName, 99999, "x")
                           .Section("tutorial")
                           .Row({longName, "1", "12345678901234567890 123456789012345", "t"})
                           .Section("events")
                           .Event("after", "still read")
                           .Text();
    WriteTables({{NodeTablePath(1), node}});
    LoadNode(1);
    EXPECT_EQ(g_nodeTags[0]->name.size(), 15u);
    // The shortened name is the one that counts from then on, so the lookup uses the first 15
    // characters.
    EXPECT_EQ(GetNodeTag(longName.substr(0, 15).c_str()), 0);
    ASSERT_EQ(g_dialogueLines.size(), 1u);
    EXPECT_STREQ(g_dialogueLines[0]->voiceKey.c_str(), "voiceke");
    EXPECT_EQ(g_dialogueLines[0]->speaker.size(), 15u);
    EXPECT_LT(g_dialogueLines[0]->text.size(), 1024u);
    EXPECT_EQ(g_nodePuzzles[0]->name.size(), 31u);
    EXPECT_EQ(g_nodePuzzles[0]->parameter.size(), 15u);
    EXPECT_EQ(g_tutorialEntries[0]->key.size(), 15u);
    // If the rest of the overlong line were read as a new row, its leftover characters would be
    // taken for table content and upset the sections after it.
    EXPECT_NE(FindNodeEvent("after"), nullptr) << "the rest of the long line was skipped";
}

TEST_F(ChapterTablesTest, SubtitleRowsFollowTheChaptersLines) {
    std::string node =
        ChapterTableWriter().Section("dialogue").Line("1a01", "01", "x", "hi").Text();
    // A subtitle table needs no section heading. Its rows use the dialogue layout, and an empty
    // row ends it as it does a chapter table.
    std::string subtitles = ChapterTableWriter()
                                .Line("intro", "0", "0", "The lane at dusk.", "", 1.5f, 4.0f)
                                .Line("intro", "0", "0", "Someone is waiting.", "", 5.0f, 7.25f)
                                .EndRow()
                                .Line("intro", "0", "0", "never")
                                .Text();
    WriteTables({{NodeTablePath(1), node}, {content::SubtitleTablePath("intro"), subtitles}});
    LoadNode(1);
    EXPECT_TRUE(LoadSubtitleTable("intro"));
    EXPECT_FALSE(LoadSubtitleTable("outro"));
    // A name too long for a path must fail like a missing table, without adding rows. The count of
    // 3 below confirms this for both failed calls.
    EXPECT_FALSE(LoadSubtitleTable(std::string(300, 'm').c_str()));

    ASSERT_EQ(g_dialogueLines.size(), 3u);
    EXPECT_EQ(g_dialogueLines[1]->conversationNumber, 0);
    // Each subtitle row has its own number, counted from 0 for this table. The chapter's own line
    // is conversation 0 too, so the number alone doesn't identify a row in the list.
    EXPECT_EQ(g_dialogueLines[2]->conversationNumber, 1);
    EXPECT_FLOAT_EQ(g_dialogueLines[2]->subtitleEnd, 7.25f);
    LoadNode(1);
    EXPECT_EQ(g_dialogueLines.size(), 1u) << "kept only until the next chapter load";
}

// The script "node": what each start reads, resets and queues.
TEST_F(ChapterTablesTest, StartingAndContinuingAChapter) {
    // The chapters differ in their start event alone, so the queued command shows which table was
    // read. The tag door is row 0 and takes tagValues[0].
    auto table = [](const char* start) {
        return ChapterTableWriter()
            .Section("events")
            .Event("start", start)
            .Section("tags")
            .Tag("door")
            .Text();
    };
    WriteTables({{NodeTablePath(1), table("scene change lane")},
                 {NodeTablePath(3), table("scene change hall")}});
    // A start of -1 continues the saved chapter and keeps its tags. A chapter number begins that
    // chapter anew: tags go to 0 and its start event runs. Continuing with saved chapter 0 starts
    // chapter 1 but leaves the tags, so door is still 6. The remembered scene "a, quit" must be
    // dropped, because a comma separates commands and "quit" would be queued as one.
    struct Case {
        const char* name;
        uint8_t savedNode;
        const char* lastScene;
        int start;
        bool accepted;
        uint8_t nodeAfter;
        int16_t doorAfter;
        std::vector<std::string> queued;
    } cases[] = {
        {"continue", 3, "hall_main", -1, true, 3, 6,
         {"fade/out", "scene/change/hall_main", "fade/in"}},
        {"continue before any chapter", 0, "", -1, true, 1, 6, {"scene/change/lane"}},
        // Without a usable remembered scene the change names no scene, and so changes nothing.
        {"continue without a remembered scene", 3, "", -1, true, 3, 6,
         {"fade/out", "scene/change", "fade/in"}},
        {"continue with a scene that is no name", 3, "a, quit", -1, true, 3, 6,
         {"fade/out", "scene/change", "fade/in"}},
        {"new chapter", 1, "hall_main", 3, true, 3, 0, {"scene/change/hall"}},
        {"chapter past the last", 3, "hall_main", kLastChapter + 1, false, 3, 6, {}},
        {"chapter 0", 3, "hall_main", 0, false, 3, 6, {}},
    };
    for (const Case& c : cases) {
        loop_->Clear();
        Profile().node = c.savedNode;
        Profile().lastScene = c.lastScene;
        // Set again for each case, since a new chapter writes 0 here and would spoil the cases
        // after it.
        Profile().tagValues[0] = 6;
        EXPECT_EQ(StartNode(c.start), c.accepted) << c.name;
        EXPECT_EQ(Profile().node, c.nodeAfter) << c.name;
        // A refused start isn't asked for its tag, as the rows in memory may still be those of the
        // case before.
        if (c.accepted) {
            EXPECT_EQ(GetNodeTag("door"), c.doorAfter) << c.name;
        }
        EXPECT_EQ(Queued(), c.queued) << c.name;
    }
}

}  // namespace
