/*
 * Packs small interface text tables into an archive and checks how they are parsed into rows and
 * looked up by key. In most tests Load writes the archive, makes a new file cache and fills rows_,
 * and the lookups then work on rows_ alone. The archive path is relative, so everything depends on
 * the process's current folder, which the fixture changes before each test and puts back
 * afterwards.
 */
#include "engine/game/interface_texts.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/file_cache.h"
#include "tools/content/archive_builder.h"

namespace {

namespace fs = std::filesystem;

// Runs in a temporary working folder holding "data/text.dat", with a file cache of its own.
class InterfaceTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/moorfen-itexts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(root_);
        fs::create_directories("data");
    }

    void TearDown() override {
        rows_.clear();
        // The cache is dropped before its data folder is deleted, and the process steps back out
        // of that folder before remove_all takes it away.
        cache_.reset();
        fs::current_path(previous_);
        fs::remove_all(root_);
    }

    // Writes the table and loads it through a fresh file cache.
    bool Load(const std::string& table) {
        content::ArchiveBuilder archive;
        archive.Add("text\\interface.txt", table);
        EXPECT_TRUE(archive.WriteTo("data/text.dat"));
        // Made only once the archive is on disk, and anew for each table, so a second Load in one
        // test cannot be answered from the table before it.
        cache_ = std::make_unique<CFileCache>();
        rows_.clear();
        return LoadInterfaceTexts(&rows_);
    }

    // Returns a std::string so that EXPECT_EQ compares characters, not pointers. The text is
    // returned even when the key is missing, which lets tests check the not-found text too.
    std::string Lookup(const char* key, bool* found = nullptr) const {
        char text[256];
        bool f = GetInterfaceText(rows_, key, text);
        if (found) *found = f;
        return text;
    }

    std::string root_;
    fs::path previous_;
    std::unique_ptr<CFileCache> cache_;
    std::vector<InterfaceText> rows_;
};

const char* kTable =
    "Key\tText\tLocalised\n"
    "title\tTest Game\t0\n"
    "error1\tError\t0\n"
    "pause1\t\"Game \"\"Paused\"\"\"\t0\n"
    "pause2\tClick to continue\tx\n"
    "welcome\tWelcome back, %s\tHello %s!\n"
    "double\tFirst\t00\n"
    "spread\t\t\tAfter tabs\t\t0\n"
    "quoted\t\"\"\t0\n"
    "crlf\tWindows line\r\n"
    "keyonly\n"
    "dupkey\tfirst\t0\n"
    "dupkey\tsecond\t0\n"
    "ok\tGo\n"
    "a\tbc\n"
    "never\tseen\n";

TEST_F(InterfaceTextsTest, RowRulesAsATable) {
    ASSERT_TRUE(Load(kTable));
    struct Case {
        const char* key;
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {"title", true, "Test Game"},
        {"pause1", true, "Game \"Paused\""},     // outer quotes dropped, doubled quotes single
        {"PAUSE1", true, "Game \"Paused\""},     // keys ignore case
        {"pause2", true, "Click to continue"},   // a single character is no replacement
        {"welcome", true, "Hello %s!"},          // a longer third cell replaces the text
        {"double", true, "00"},                  // only "0" itself is the filler
        {"spread", true, "After tabs"},          // runs of tabs are one separator
        {"quoted", true, ""},
        {"crlf", true, "Windows line"},
        {"keyonly", true, ""},
        {"dupkey", true, "first"},
        {"ok", true, "Go"},
        {"never", false, kInterfaceTextNotFound},  // "a\tbc" is four characters: the table ends
        {"a", false, kInterfaceTextNotFound},
        {"Key", false, kInterfaceTextNotFound},    // the heading is no row
        {"", false, kInterfaceTextNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Starts as the opposite of the expected answer, so the check below passes only if the
        // lookup's result was really stored.
        bool found = !c.found;
        EXPECT_EQ(Lookup(c.key, &found), c.text);
        EXPECT_EQ(found, c.found);
    }

    // Fifteen lines follow the heading; "a" ends the table and "never" lies behind it, which
    // leaves 13. Both "dupkey" rows are kept, so duplicates are settled at lookup and not while
    // loading.
    ASSERT_EQ(rows_.size(), 13u);
    EXPECT_STREQ(rows_.front().key.c_str(), "title");
    EXPECT_STREQ(rows_.back().key.c_str(), "ok");
}

TEST_F(InterfaceTextsTest, LastMatchWinsForTheShellReaders) {
    ASSERT_TRUE(Load(kTable));
    char text[64];
    EXPECT_TRUE(FindLastInterfaceText(rows_, "DupKey", text));
    EXPECT_STREQ(text, "second");
    EXPECT_FALSE(FindLastInterfaceText(rows_, "never", text));
    EXPECT_STREQ(text, kInterfaceTextNotFound);
}

TEST_F(InterfaceTextsTest, TableEndsAtTheFirstShortLine) {
    struct Case {
        const char* what;
        std::string table;
        size_t rows;
    };
    // The heading "h" is itself shorter than five characters yet does not end the table, so the
    // length rule starts after it. The carriage return is not counted: "abcd" with CR LF still
    // ends the table.
    const Case cases[] = {
        {"four characters", "h\nfirst\tone\nabcd\nlater\tx\n", 1},
        {"five characters go on", "h\nfirst\tone\nabcde\nlater\tx\n", 3},
        {"empty line", "h\nfirst\tone\n\nlater\tx\n", 1},
        {"four characters and CR LF", "h\r\nfirst\tone\r\nabcd\r\nlater\tx\r\n", 1},
        {"last line without newline", "h\nfirst\tone\nlast\ttext", 2},
        {"heading only", "Key\tText\n", 0},
        {"empty file", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty table still loads successfully with no rows, unlike a missing one, for which
        // loading returns false.
        EXPECT_TRUE(Load(c.table));
        EXPECT_EQ(rows_.size(), c.rows);
    }
}

TEST_F(InterfaceTextsTest, TextsAreCutToTheDestination) {
    std::string longText(400, 'x');
    ASSERT_TRUE(Load("h\npause1\t" + longText + "\n"));
    char pause[68];
    ASSERT_TRUE(GetInterfaceText(rows_, "pause1", pause));
    // The 68 bytes hold 67 characters and the terminator.
    EXPECT_EQ(std::string(pause), std::string(67, 'x'));
    char tiny[1];
    EXPECT_TRUE(GetInterfaceText(rows_, "pause1", tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "");
    // With a size of zero there is no room even for a terminator, yet the key still counts as
    // found.
    EXPECT_TRUE(GetInterfaceText(rows_, "pause1", nullptr, 0));
}

TEST_F(InterfaceTextsTest, WithoutTheFileEveryLookupFails) {
    cache_ = std::make_unique<CFileCache>();
    EXPECT_FALSE(LoadInterfaceTexts(&rows_));
    EXPECT_TRUE(rows_.empty());
    bool found = true;
    EXPECT_EQ(Lookup("title", &found), kInterfaceTextNotFound);
    EXPECT_FALSE(found);

    // An archive that lacks the table is the same as no archive.
    content::ArchiveBuilder other;
    other.Add("text\\font.txt", "h\n");
    ASSERT_TRUE(other.WriteTo("data/text.dat"));
    cache_ = std::make_unique<CFileCache>();
    EXPECT_FALSE(LoadInterfaceTexts(&rows_));
}

}  // namespace
