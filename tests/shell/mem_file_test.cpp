/*
 * Tests the stdio-like calls on MemFile, which read from a buffer in memory with a position that
 * moves as they go. The tables cover reading lines and seeking; the single tests cover reading
 * bytes, saving and restoring the position, and refused arguments. Where the behaviour differs
 * from stdio, in what MemFileRead returns and how SEEK_END treats its offset, the expected values
 * record it.
 */
#include "shell/mem_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// A MemFile over a copy of the bytes, shaped like one from the cache (a spare zero after the data).
MemFilePtr MakeFile(const std::string& bytes) {
    // The position is not set here, so the tests count on a new MemFile starting at 0.
    auto* file = new MemFile;
    // The spare zero is not counted, so reading has to end before it.
    file->size = static_cast<int32_t>(bytes.size());
    file->data = new uint8_t[bytes.size() + 1];
    std::memcpy(file->data, bytes.data(), bytes.size());
    file->data[bytes.size()] = 0;
    return MemFilePtr(file);
}

// One buffer length used for a series of calls on the same file, with the result expected from
// each.
struct GetsCase {
    const char* name;
    std::string data;
    int length;
    std::vector<std::optional<std::string>> lines;  // nullopt: the call returns null
};

class MemFileGetsTest : public testing::TestWithParam<GetsCase> {};

TEST_P(MemFileGetsTest, ReturnsLinesAndSkipsTheRestOfLongOnes) {
    const GetsCase& c = GetParam();
    MemFilePtr file = MakeFile(c.data);
    // At least one byte, so the pointer is valid even for a refused length; a negative length cast
    // to size_t would ask for a huge buffer.
    std::vector<char> buffer(static_cast<size_t>(c.length > 0 ? c.length : 1), '#');
    for (size_t i = 0; i < c.lines.size(); ++i) {
        char* got = MemFileGets(buffer.data(), c.length, file.get());
        if (!c.lines[i]) {
            EXPECT_EQ(got, nullptr) << "call " << i;
            continue;
        }
        // Like fgets, success returns the caller's own buffer. A null has to stop the test here,
        // because the next line builds a string from it.
        ASSERT_EQ(got, buffer.data()) << "call " << i;
        EXPECT_EQ(std::string(got), *c.lines[i]) << "call " << i;
    }
}

// With length 512, a line of 600 letters gives 511 of them, and the other 89 and the newline are
// skipped, so the next call starts at "next". "abc\n" and its terminator fill 5 bytes exactly, so
// nothing is skipped. A run of padding zeros counts as one empty line and then the end. The
// 40000-letter line with its newline and terminator needs 40002 bytes, more than a signed 16-bit
// counter can hold.
INSTANTIATE_TEST_SUITE_P(
    Lines, MemFileGetsTest,
    testing::Values(
        GetsCase{"LongLineCutAtBufferThenNextLine", std::string(600, 'a') + "\nnext\n", 512,
                 {std::string(511, 'a'), "next\n", std::nullopt}},
        GetsCase{"LineFillsBufferExactly", "abc\nd", 5, {"abc\n", "d", std::nullopt}},
        GetsCase{"LastLineWithoutNewline", "one\ntwo", 64, {"one\n", "two", std::nullopt}},
        GetsCase{"PaddingReadsAsOneEmptyLine", "abc\n" + std::string(28, '\0'), 64,
                 {"abc\n", "", std::nullopt}},
        GetsCase{"LengthOneKeepsNothingButMovesOn", "abc\nxy\n", 1, {"", "", std::nullopt}},
        GetsCase{"LengthZeroIsRefused", "abc\n", 0, {std::nullopt, std::nullopt}},
        GetsCase{"LengthNegativeIsRefused", "abc\n", -4, {std::nullopt}},
        GetsCase{"EmptyFile", "", 64, {std::nullopt}},
        GetsCase{"LineLongerThanShortCounter", std::string(40000, 'z') + "\n", 40002,
                 {std::string(40000, 'z') + "\n", std::nullopt}}),
    [](const testing::TestParamInfo<GetsCase>& info) { return std::string(info.param.name); });

TEST(MemFileGets, RefusedLengthLeavesThePositionAlone) {
    MemFilePtr file = MakeFile("abc\ndef\n");
    char buffer[8];
    EXPECT_EQ(MemFileGets(buffer, 0, file.get()), nullptr);
    EXPECT_EQ(MemFileTell(file.get()), 0);
    // The first line is still there, so the refused call consumed nothing.
    EXPECT_STREQ(MemFileGets(buffer, sizeof buffer, file.get()), "abc\n");
}

// Moves to start, then seeks by offset from origin. When the result is -1, position equals start,
// since a refused seek must not move.
struct SeekCase {
    const char* name;
    long start;
    long offset;
    int origin;
    int result;
    long position;
};

class MemFileSeekTest : public testing::TestWithParam<SeekCase> {};

TEST_P(MemFileSeekTest, MovesOrRefuses) {
    const SeekCase& c = GetParam();
    MemFilePtr file = MakeFile(std::string(40, 'x'));
    ASSERT_EQ(MemFileSeek(file.get(), c.start, SEEK_SET), 0);
    EXPECT_EQ(MemFileSeek(file.get(), c.offset, c.origin), c.result);
    EXPECT_EQ(MemFileTell(file.get()), c.position);
}

// From 10, a step of -10 lands on 0 and is allowed, while -11 is refused. 0x100000000 cut to 32
// bits would be 0, so it has to be refused before it is narrowed. SEEK_END goes to the size, 40,
// whatever the offset.
INSTANTIATE_TEST_SUITE_P(
    Origins, MemFileSeekTest,
    testing::Values(SeekCase{"SetInside", 0, 12, SEEK_SET, 0, 12},
                    SeekCase{"SetPastEndIsAllowed", 0, 100, SEEK_SET, 0, 100},
                    SeekCase{"SetNegativeRefused", 7, -5, SEEK_SET, -1, 7},
                    SeekCase{"CurrentForward", 10, 5, SEEK_CUR, 0, 15},
                    SeekCase{"CurrentBack", 10, -10, SEEK_CUR, 0, 0},
                    SeekCase{"CurrentBeforeStartRefused", 10, -11, SEEK_CUR, -1, 10},
                    SeekCase{"CurrentHugeRefused", 10, LONG_MAX, SEEK_CUR, -1, 10},
                    SeekCase{"SetBeyond32BitsRefused", 3, 0x100000000L, SEEK_SET, -1, 3},
                    SeekCase{"EndIgnoresOffset", 3, -10, SEEK_END, 0, 40},
                    SeekCase{"EndIgnoresHugeOffset", 3, LONG_MIN, SEEK_END, 0, 40},
                    SeekCase{"OtherOriginRefused", 3, 0, 7, -1, 3}),
    [](const testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

TEST(MemFileRead, CountsBytesAndStopsAtTheEnd) {
    MemFilePtr file = MakeFile("0123456789");
    char out[16] = {};
    ASSERT_EQ(MemFileSeek(file.get(), 5, SEEK_SET), 0);
    // The result counts bytes, not elements: fread would report 1 whole element here.
    EXPECT_EQ(MemFileRead(out, 4, 3, file.get()), 5u);  // 3 elements of 4 with 5 bytes left
    EXPECT_EQ(std::string(out, 5), "56789");
    EXPECT_EQ(MemFileTell(file.get()), 10);
    EXPECT_EQ(MemFileRead(out, 1, 1, file.get()), 0u);

    ASSERT_EQ(MemFileSeek(file.get(), 0, SEEK_SET), 0);
    EXPECT_EQ(MemFileRead(out, 0, 4, file.get()), 0u);
    EXPECT_EQ(MemFileRead(out, SIZE_MAX, 2, file.get()), 10u);  // a product past size_t still stops at the end
}

TEST(MemFileRead, NothingOutsideTheData) {
    MemFilePtr file = MakeFile("abcdef");
    char out[8] = {};
    char line[8] = {};
    ASSERT_EQ(MemFileSeek(file.get(), 3, SEEK_CUR), 0);
    // Seeking past the end is allowed and leaves the position at 53 in 6 bytes of data, so both
    // readers have to check it themselves.
    ASSERT_EQ(MemFileSeek(file.get(), 50, SEEK_CUR), 0);
    EXPECT_EQ(MemFileRead(out, 1, 4, file.get()), 0u);
    EXPECT_EQ(MemFileGets(line, sizeof line, file.get()), nullptr);

    // A stored position is restored as it is; a negative one must not read before the buffer.
    int32_t negative = -3;
    // Unlike MemFileSeek, this call accepts a negative position, which leaves the check to the
    // read calls.
    ASSERT_EQ(MemFileSetPos(file.get(), &negative), 0);
    EXPECT_EQ(MemFileRead(out, 1, 4, file.get()), 0u);
    EXPECT_EQ(MemFileGets(line, sizeof line, file.get()), nullptr);
}

TEST(MemFilePosition, PeekAndRestore) {
    MemFilePtr file = MakeFile("TAG1rest");
    // Has no room for a terminator, so it must not be used as a string.
    char tag[4];
    int32_t saved = -1;
    ASSERT_EQ(MemFileSeek(file.get(), 0, SEEK_SET), 0);
    EXPECT_EQ(MemFileGetPos(file.get(), &saved), 0);
    EXPECT_EQ(MemFileRead(tag, 4, 1, file.get()), 4u);
    EXPECT_EQ(MemFileSetPos(file.get(), &saved), 0);
    EXPECT_EQ(MemFileTell(file.get()), 0);
}

TEST(MemFileOpen, NeedsAPath) {
    EXPECT_EQ(MemFileOpen(nullptr, "rb"), nullptr);
    EXPECT_EQ(MemFileOpen("", "rb"), nullptr);
    // Closing null gives 0, the same result as a successful close.
    EXPECT_EQ(MemFileClose(nullptr), 0);
}

}  // namespace
