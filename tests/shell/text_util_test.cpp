/*
 * Tests the text helpers: reading lines, undoing spreadsheet quotes, splitting into fields or
 * cells, comparing without regard to letter case, taking file names from paths, and reading or
 * writing whole records. Most tests run a table of inputs through one function. Output buffers are
 * often filled with '#' first, so a missing terminator or an untouched field shows up. Size limits
 * are tested right at their edge.
 */
#include "shell/text_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_work_folder.h"

namespace {

// The data gets one zero beyond the counted size, and the returned pointer owns the MemFile.
MemFilePtr MakeFile(const std::string& bytes) {
    auto* file = new MemFile;
    file->size = static_cast<int32_t>(bytes.size());
    file->data = new uint8_t[bytes.size() + 1];
    std::memcpy(file->data, bytes.data(), bytes.size());
    file->data[bytes.size()] = 0;
    return MemFilePtr(file);
}

// One newline goes first and then one carriage return, so "abc\r\r\n" keeps a "\r". The order
// matters, because the "\r" is last only once the newline is gone.
TEST(ReadTextLine, RemovesOneNewlineThenOneCarriageReturn) {
    struct Case { std::string data; std::vector<std::string> lines; };
    const Case cases[] = {
        {"abc\r\n", {"abc"}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"abc\r\r\n", {"abc\r"}},
        {"abc\n\ndef", {"abc", "", "def"}},
        {"key\tvalue\r\nlast", {"key\tvalue", "last"}},
    };
    for (const Case& c : cases) {
        MemFilePtr file = MakeFile(c.data);
        char buffer[512];
        for (const std::string& line : c.lines) {
            ASSERT_NE(ReadTextLine(buffer, sizeof buffer, file.get()), nullptr) << c.data;
            EXPECT_EQ(std::string(buffer), line) << c.data;
        }
        // Only null means the end: the empty line in "abc\n\ndef" comes back as an empty string,
        // and reading goes on.
        EXPECT_EQ(ReadTextLine(buffer, sizeof buffer, file.get()), nullptr) << c.data;
    }
}

// The outer quotes go only when the cell both starts and ends with one, so "abc with a single
// opening quote stays as it is. Doubled quotes become one even in a cell without outer quotes, and
// a run of four inside a cell also comes out as one. A cell that is a single quote gives an empty
// string.
TEST(CopyUnquoted, UndoesSpreadsheetQuoting) {
    struct Case { const char* cell; const char* expected; };
    const Case cases[] = {
        {R"("")", ""},
        {R"("a")", "a"},
        {R"("a""b")", R"(a"b)"},
        {R"("""")", R"(")"},
        {R"(a""b)", R"(a"b)"},
        {R"(a""""b)", R"(a"b)"},
        {R"("abc)", R"("abc)"},
        {R"(abc")", R"(abc")"},
        {R"(")", ""},
        {R"("a""")", R"(a")"},
        {R"("say ""hi"" now")", R"(say "hi" now)"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        std::memset(out, '#', sizeof out);
        CopyUnquoted(out, c.cell);
        EXPECT_STREQ(out, c.expected) << c.cell;
    }
}

TEST(CopyUnquoted, TruncatesToTheDestination) {
    std::string cell = "\"" + std::string(1000, 'q') + "\"";
    char out[256];
    // This form takes the size from the array type; the call below with an explicit size serves
    // buffers whose size the compiler cannot see.
    CopyUnquoted(out, cell.c_str());
    EXPECT_EQ(std::strlen(out), 255u);

    char tiny[1] = {'#'};
    // One byte has room for the terminator and nothing else.
    CopyUnquoted(tiny, sizeof tiny, "abc");
    EXPECT_EQ(tiny[0], '\0');
}

// Filled with '#' and no terminators, so a field that SplitFields leaves alone cannot pass for an
// empty one.
struct Fields {
    char f[4][SPLIT_FIELD_SIZE];
    char rest[SPLIT_FIELD_SIZE];
    Fields() { std::memset(this, '#', sizeof *this); }
};

// Runs of delimiters count as one and leading ones are ignored. Words after the fourth are joined
// with nothing between them, so "e f" ends up as "ef". Fields without a word are set to empty.
TEST(SplitFields, FillsFourFieldsAndJoinsTheRest) {
    struct Case { const char* text; const char* delimiters; std::vector<std::string> expected; };
    const Case cases[] = {
        {"a b c d e f", " ", {"a", "b", "c", "d", "ef"}},
        {"  a   b  ", " ", {"a", "b", "", "", ""}},
        {"one\t\ttwo\tthree", "\t", {"one", "two", "three", "", ""}},
        {"x,y;z", ",;", {"x", "y", "z", "", ""}},
        {"", " ", {"", "", "", "", ""}},
        {"   ", " ", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        Fields out;
        SplitFields(c.text, c.delimiters, out.f[0], out.f[1], out.f[2], out.f[3], out.rest);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(out.f[i]), c.expected[i]) << c.text << " field " << i;
        EXPECT_EQ(std::string(out.rest), c.expected[4]) << c.text;
    }
}

TEST(SplitFields, StopsAtTheFirstMissingOutput) {
    Fields out;
    // The null second output ends the filling after "a". The later fields still become empty
    // strings instead of keeping their old contents.
    SplitFields("a b c d e", " ", out.f[0], nullptr, out.f[2], out.f[3], out.rest);
    EXPECT_STREQ(out.f[0], "a");
    EXPECT_STREQ(out.f[2], "");
    EXPECT_STREQ(out.f[3], "");
    EXPECT_STREQ(out.rest, "");
}

TEST(SplitFields, WorksOnTheFirst259Characters) {
    // 300 letters are cut to 259 before the split, so the space and "tail" are lost and the second
    // field is empty.
    std::string text = std::string(300, 'w') + " tail";
    Fields out;
    SplitFields(text.c_str(), " ", out.f[0], out.f[1], out.f[2], out.f[3], out.rest);
    EXPECT_EQ(std::string(out.f[0]), std::string(259, 'w'));
    EXPECT_STREQ(out.f[1], "");
}

// An empty column vanishes, so the cells after it move down: in the first row the text is cell 1
// even though two tabs precede it. Quotes are kept for CopyUnquoted. With no delimiters the whole
// text is one cell.
TEST(SplitCells, CollapsesDelimiterRuns) {
    EXPECT_EQ(SplitCells("key\t\t\"text\"\t0\n", "\t\n"), (std::vector<std::string>{"key", "\"text\"", "0"}));
    EXPECT_EQ(SplitCells("\t\tlate", "\t\n"), (std::vector<std::string>{"late"}));
    EXPECT_TRUE(SplitCells("\t\n\t", "\t\n").empty());
    EXPECT_TRUE(SplitCells("", "\t").empty());
    EXPECT_TRUE(SplitCells(nullptr, "\t").empty());
    EXPECT_EQ(SplitCells("a b", ""), (std::vector<std::string>{"a b"}));
}

TEST(StrStrNoCase, FoldsAsciiOnlyWithinTheFirst1023Characters) {
    // Here the match starts just after the searched 1023 characters. In atEdge, 1017 dots and 6
    // letters end exactly at the limit, so the word is still found.
    std::string late = std::string(1023, '.') + "needle";
    std::string atEdge = std::string(1017, '.') + "needle";
    struct Case { std::string text; std::string part; bool found; };
    const Case cases[] = {
        {"Interface\\Fonts\\Title.TTF", ".ttf", true},
        {"abc", "", true},
        {"", "", true},
        {"", "a", false},
        {"ab", "abc", false},
        {"\xC9t\xC9", "\xE9t\xE9", false},  // no folding beyond ASCII
        {"\xC9t\xC9", "T\xC9", true},
        {late, "needle", false},
        {atEdge, "NEEDLE", true},
    };
    for (const Case& c : cases) EXPECT_EQ(StrStrNoCase(c.text.c_str(), c.part.c_str()), c.found) << c.text.substr(0, 40);
    // A null search text matches like an empty one, while null text to search in matches nothing.
    EXPECT_TRUE(StrStrNoCase("abc", nullptr));
    EXPECT_FALSE(StrStrNoCase(nullptr, "a"));
}

TEST(CompareNoCase, FoldsToLowerCaseLikeTheCLibrary) {
    EXPECT_EQ(CompareNoCase("SCENES\\Hall.MOR", "scenes\\hall.mor"), 0);
    EXPECT_LT(CompareNoCase("a", "B"), 0);
    // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so folding to upper case would reverse this
    // order.
    EXPECT_LT(CompareNoCase("_", "A"), 0);  // '_' sorts before letters once they are lower case
    EXPECT_GT(CompareNoCase("abc", "ab"), 0);
    EXPECT_NE(CompareNoCase("\xC9", "\xE9"), 0);
    EXPECT_EQ(CompareNoCaseN("SCENEX", "scenes", 5), 0);
    // "scen" ends within the five characters compared, so its terminator meets an 'e' and the two
    // differ.
    EXPECT_NE(CompareNoCaseN("scen", "scenes", 5), 0);
}

// A forward slash does not separate here, so movies/intro.ogg comes back whole. A path ending in a
// backslash gives an empty name.
TEST(GetFileName, TakesTheTextAfterTheLastBackslash) {
    struct Case { const char* path; const char* name; };
    const Case cases[] = {
        {"scenes\\hall\\hall.mor", "hall.mor"},
        {"hall.mor", "hall.mor"},
        {"scenes\\", ""},
        {"movies/intro.ogg", "movies/intro.ogg"},
    };
    for (const Case& c : cases) {
        char out[64];
        GetFileName(out, sizeof out, c.path);
        EXPECT_STREQ(out, c.name) << c.path;
    }
    // Four bytes hold three characters and the terminator.
    char small[4];
    GetFileName(small, sizeof small, "a\\longname");
    EXPECT_STREQ(small, "lon");
}

TEST(FileExists, FindsRegularFilesOnDiskInAnyLetterCase) {
    TempWorkFolder folder;
    ASSERT_TRUE(folder.Write("movies/intro.ogg", "x"));
    ASSERT_TRUE(folder.Write("logo1.jpg", "x"));
    std::filesystem::create_directories(folder.Path() / "emptydir");

    // Both the backslash and the letter case differ from the file as written.
    EXPECT_TRUE(FileExists("Movies\\INTRO.ogg"));
    EXPECT_TRUE(FileExists("logo1.jpg"));
    EXPECT_FALSE(FileExists("logo2.jpg"));
    EXPECT_FALSE(FileExists("emptydir"));
    // Paths that climb out with ".." are refused, and so is the absolute path below, although that
    // one names a file that exists.
    EXPECT_FALSE(FileExists("..\\logo1.jpg"));
    EXPECT_FALSE(FileExists((folder.Path() / "logo1.jpg").string().c_str()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(FileExists((std::string(300, 'a') + "\\logo1.jpg").c_str()));
}

TEST(DebugLog, WritesNothing) {
    TempWorkFolder folder;
    DebugLog("CacheFile (%s)", "scenes");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "debug.log"));
}

struct FileCloser {
    void operator()(FILE* f) const { if (f) std::fclose(f); }
};

// Each call reports a whole record or 0, with no count for a partial one. The file holds six
// bytes, a 4-byte integer and then "ab", and the seeks below choose how many remain.
TEST(RecordFunctions, WholeRecordsOrNothing) {
    std::unique_ptr<FILE, FileCloser> file(std::tmpfile());
    ASSERT_TRUE(file);
    // Lowest byte first, so these bytes have to read back as 0x12345678.
    const uint8_t little[4] = {0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(WriteBytes(little, 4, file.get()), 1);
    EXPECT_EQ(WriteBytes("ab", 2, file.get()), 1);
    // C requires a repositioning call between writing and reading on the same stream.
    std::rewind(file.get());

    int32_t value = -1;
    EXPECT_EQ(ReadInt32(&value, file.get()), 1u);
    EXPECT_EQ(value, 0x12345678);
    char two[3] = {};
    EXPECT_EQ(ReadBytes(two, 3, file.get()), 0);  // only two bytes are left
    // Goes back to the start of "ab", because the short read may have moved the position and set
    // the end-of-file flag.
    std::fseek(file.get(), 4, SEEK_SET);
    EXPECT_EQ(ReadBytes(two, 2, file.get()), 1);
    EXPECT_STREQ(two, "ab");

    // Leaves one byte, too few for an integer. The value has to become 0, neither the old -1 nor a
    // number made from that byte.
    std::fseek(file.get(), 5, SEEK_SET);
    value = -1;
    EXPECT_EQ(ReadInt32(&value, file.get()), 0u);  // a short read gives 0
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ReadBytes(two, 1, nullptr), 0);
    EXPECT_EQ(WriteBytes(two, 1, nullptr), 0);
}

}  // namespace
