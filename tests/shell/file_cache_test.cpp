/*
 * Tests how CFileCache turns a path into bytes: the text before the first backslash picks an
 * archive in the data folder, and the whole path, in any letter case, picks an entry. Each test
 * packs archives in memory, writes them to a temporary folder and then queries a cache, so an
 * answer can depend on which archives earlier calls opened. Reads give the padded size with a zero
 * after it, and the caller hands the buffer back. Later tests cover enumeration, the global cache
 * pointer, and archive images edited to contradict themselves, where the lookup has to miss.
 */
#include "shell/file_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/mem_file.h"
#include "shell/text_util.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"

namespace {

using content::ArchiveBuilder;

// The files are a list and not a map because their order becomes the directory order, and several
// tests depend on which of two equal paths comes first. Image() returns the whole archive as
// bytes, so a test can alter it before it reaches the disk.
struct ArchiveSpec {
    std::vector<std::pair<std::string, std::string>> files;
    std::string Image() const {
        ArchiveBuilder builder;
        for (const auto& [path, bytes] : files) builder.Add(path, bytes);
        return builder.Build();
    }
};

class FileCacheTest : public testing::Test {
protected:
    // The padded bytes of a packed file, or nullopt when the cache does not find it.
    std::optional<std::string> Read(const char* path) {
        // Starts at a value no read can give, so the check below shows that a miss really sets the
        // size to 0.
        int32_t size = -1;
        uint8_t* data = cache.ReadFile(path, &size);
        if (!data) {
            EXPECT_EQ(size, 0) << path;
            return std::nullopt;
        }
        // The length is passed explicitly because the padding zeros are part of the result and
        // would end a plain C string early.
        std::string bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
        // Index size is one past the reported bytes, so the buffer has to hold size + 1 bytes.
        EXPECT_EQ(data[size], 0) << "no terminator after " << path;
        cache.FreeFile(data);
        return bytes;
    }
    // Expected values pass through here because the cache reports the padded size, not the
    // original one: "a" is compared as one letter followed by 31 zeros.
    static std::string Padded(std::string bytes) {
        bytes.resize(static_cast<size_t>(content::PaddedArchiveSize(bytes.size())), '\0');
        return bytes;
    }

    // Members are built in this order and destroyed in reverse, so the folder outlives the cache
    // that has files open in it.
    TempWorkFolder folder;
    CFileCache cache;
};

// The steps run in order against one cache, and the order matters: which archives are already open
// decides how a path is looked up. The same path with a leading backslash is therefore tried both
// before and after scenes.dat is open.
TEST_F(FileCacheTest, LooksPathsUpAsTheArchivesAreOpened) {
    // The first two paths differ only in letter case, and their contents tell which one was found.
    // The "scenery" entry sits in scenes.dat although its folder name is not the archive's name.
    ASSERT_TRUE(folder.WriteArchive("scenes", ArchiveSpec{{{"scenes\\hall\\hall.mor", "first"},
                                                      {"SCENES\\HALL\\HALL.MOR", "second"},
                                                      {"scenes\\c.txt", "c"},
                                                      {"scenery\\odd.txt", "odd"}}}.Image()));
    ASSERT_TRUE(folder.WriteArchive("scene2", ArchiveSpec{{{"scene2\\x.txt", "x"}}}.Image()));

    struct Step { const char* path; std::optional<std::string> bytes; };
    const Step steps[] = {
        {"\\scenes\\c.txt", std::nullopt},            // a leading backslash names no archive to open
        {"readme", std::nullopt},                     // no backslash: the whole path names the archive
        {"scenes", std::nullopt},                     // opens scenes.dat, which has no entry "scenes"
        {"Scenes\\Hall\\Hall.mor", "first"},          // any letter case; the first of two equal entries
        {"SCENES\\HALL\\HALL.MOR", "first"},
        {"\\scenes\\c.txt", std::nullopt},            // the archive is open; no entry has the backslash
        {"scenery\\odd.txt", "odd"},                  // "scenes" admits every path starting "scene"
        {"scene2\\x.txt", "x"},                       // missed in scenes.dat, found in a second archive
        {"scenes\\missing.txt", std::nullopt},
        {"SCENE2\\X.TXT", "x"},
    };
    for (const Step& step : steps) {
        std::optional<std::string> got = Read(step.path);
        EXPECT_EQ(got, step.bytes ? std::optional(Padded(*step.bytes)) : std::nullopt) << step.path;
        // Asked after the read, so both calls see the same open archives and have to agree on
        // every step.
        EXPECT_EQ(cache.FileExists(step.path), step.bytes.has_value()) << step.path;
    }
}

TEST_F(FileCacheTest, EntriesMatchTheWholePathInAnyLetterCase) {
    // Holds near misses on purpose: a path that is the start of another, three spellings of one
    // path, the same path with and without a leading backslash, and long paths that first differ
    // near their end.
    ASSERT_TRUE(folder.WriteArchive("text", ArchiveSpec{{{"text\\a.txt", "a"},
                                                    {"text\\a.txt.bak", "bak"},
                                                    {"TEXT\\Dup.txt", "first"},
                                                    {"text\\dup.TXT", "second"},
                                                    {"text\\DUP.TXT", "third"},
                                                    {"\\text\\s.txt", "with"},
                                                    {"text\\s.txt", "without"},
                                                    {"text\\a_long_folder\\deeper_still\\one.txt", "one"},
                                                    {"text\\a_long_folder\\deeper_still\\two.txt", "two"},
                                                    {"text\\a_long_folder\\deeper_still\\Two.txt", "twin"},
                                                    {"text\\exactly_as_long_as_the_head.txt", "head"}}}.Image()));
    // A path with a leading backslash cannot open an archive by itself, so the table below needs
    // text.dat to be open already. Otherwise "\TEXT\S.TXT" would miss for the wrong reason.
    ASSERT_EQ(Read("text\\a.txt"), Padded("a"));  // opens the archive

    struct Case { const char* path; std::optional<std::string> bytes; };
    const Case cases[] = {
        {"TEXT\\A.TXT", "a"},
        {"text\\a.txt.bak", "bak"},        // an entry that the shorter path begins
        {"text\\a.tx", std::nullopt},       // a path that begins an entry
        {"text\\a.txt.", std::nullopt},
        {"text\\DUP.txt", "first"},        // of equal paths the first in the directory
        {"\\text\\a.txt", std::nullopt},   // a leading backslash is part of the path
        {"\\TEXT\\S.TXT", "with"},
        {"Text\\S.txt", "without"},
        {"text\\missing.txt", std::nullopt},
        {"text\\", std::nullopt},
        {"", std::nullopt},
        // Long paths that differ only far in
        {"TEXT\\A_LONG_FOLDER\\DEEPER_STILL\\ONE.TXT", "one"},
        {"text\\a_long_folder\\deeper_still\\TWO.txt", "two"},
        {"text\\a_long_folder\\deeper_still\\six.txt", std::nullopt},
        {"text\\a_long_folder\\deeper_still\\one.tx", std::nullopt},
        {"text\\a_long_folder\\deeper_still\\one.txt2", std::nullopt},
        {"text\\exactly_as_long_as_the_head.TXT", "head"},
        {"text\\exactly_as_long_as_the_head.txu", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.path), c.bytes ? std::optional(Padded(*c.bytes)) : std::nullopt) << c.path;
        EXPECT_EQ(cache.FileExists(c.path), c.bytes.has_value()) << c.path;
    }
}

// Guards the index against giving a different answer from a front-to-back search of the directory,
// even when it is crowded and has duplicates.
TEST_F(FileCacheTest, ALargeDirectoryAnswersLikeAScan) {
    // Enough entries that many paths share index slots; every fifth has a later twin in capitals.
    ArchiveSpec archive;
    constexpr int kFiles = 6000;
    for (int i = 0; i < kFiles; ++i) {
        archive.files.push_back({"sounds\\s" + std::to_string(i) + ".ogg", std::to_string(i)});
        // The twin directly follows its original, so the original has to win. With 6000 files this
        // adds 1200 twins, 7200 entries in all.
        if (i % 5 == 0) archive.files.push_back({"SOUNDS\\S" + std::to_string(i) + ".OGG", "twin"});
    }
    ASSERT_TRUE(folder.WriteArchive("sounds", archive.Image()));
    for (int i = 0; i < kFiles; ++i) {
        // Mixed case that equals neither packed spelling, so both the original and its twin match
        // and only directory order can decide. For i = 5 the result has to be "5", not "twin".
        std::string path = "Sounds\\S" + std::to_string(i) + ".ogg";
        // Stops at the first mismatch instead of reporting thousands of them.
        ASSERT_EQ(Read(path.c_str()), Padded(std::to_string(i))) << path;
    }
    // The packed numbers end at 5999, so this is one past the last; the next path has no number at
    // all.
    EXPECT_EQ(Read("sounds\\s6000.ogg"), std::nullopt);
    EXPECT_EQ(Read("sounds\\s.ogg"), std::nullopt);
}

TEST_F(FileCacheTest, AMissInAnOpenArchiveNeverReopensIt) {
    ASSERT_TRUE(folder.WriteArchive("text", ArchiveSpec{{{"text\\a.txt", "alpha"}}}.Image()));
    ASSERT_EQ(Read("text\\a.txt"), Padded("alpha"));

    // Replace the file on disk: the open handle and its directory stay in use.
    std::filesystem::remove(folder.Path() / "data" / "text.dat");
    // The old file was removed first rather than overwritten. On POSIX systems an open handle
    // keeps reading a removed file, while writing over it would change the bytes under the cache.
    ASSERT_TRUE(folder.WriteArchive("text", ArchiveSpec{{{"text\\b.txt", "beta"}}}.Image()));
    EXPECT_EQ(Read("text\\b.txt"), std::nullopt);
    EXPECT_EQ(Read("text\\a.txt"), Padded("alpha"));
    // Asking by name for an archive that is already open gives null, and the name is compared in
    // any letter case.
    EXPECT_EQ(cache.CacheFile("TEXT"), nullptr);
}

// A missing archive must not be remembered as missing: the same path that fails twice here is
// found once the file has been written, without a new cache.
TEST_F(FileCacheTest, AFailedOpenIsTriedAgain) {
    EXPECT_EQ(Read("sounds\\click.ogg"), std::nullopt);
    EXPECT_FALSE(cache.FileExists("sounds\\click.ogg"));
    ASSERT_TRUE(folder.WriteArchive("sounds", ArchiveSpec{{{"sounds\\click.ogg", "ogg"}}}.Image()));
    EXPECT_EQ(Read("sounds\\click.ogg"), Padded("ogg"));
}

TEST_F(FileCacheTest, ArchiveFileNamesAreMatchedInAnyLetterCase) {
    // Written by its exact file name because the letter case is the point: the path asks for
    // "inventory", and the file on disk is "Inventory.DAT", which a case-sensitive file system
    // treats as different.
    ASSERT_TRUE(folder.Write("data/Inventory.DAT", ArchiveSpec{{{"inventory\\key.png", "k"}}}.Image()));
    EXPECT_EQ(Read("inventory\\key.png"), Padded("k"));
}

TEST_F(FileCacheTest, ArchiveNamesFromPathsStayInsideTheDataFolder) {
    // Archives that exist on disk but may only be reached through unsafe names.
    ASSERT_TRUE(folder.Write("data/sub/evil.dat", ArchiveSpec{{{"sub/evil\\f", "bad"}}}.Image()));
    ASSERT_TRUE(folder.Write("evil.dat", ArchiveSpec{{{"..\\evil\\f", "bad"}}}.Image()));
    const char* paths[] = {"sub/evil\\f", "..\\evil\\f", "../evil\\f", "../../etc/passwd\\x",
                           "a b\\c", "data\\..\\evil\\f"};
    for (const char* path : paths) {
        EXPECT_EQ(Read(path), std::nullopt) << path;
        // FindFirst goes by the archive name and not by a matching entry, so it tells a refused
        // name from an opened archive that simply lacks the path.
        EXPECT_FALSE(cache.FindFirst(path)) << path;
    }
    EXPECT_EQ(cache.CacheFile(std::string(256, 'a').c_str()), nullptr);
    EXPECT_EQ(cache.CacheFile(""), nullptr);
}

TEST_F(FileCacheTest, ReadsThePaddedSizeWithATerminatorAfterIt) {
    struct Case { size_t real; int32_t padded; };
    // Sizes on both sides of a 32-byte step: 32 stays 32 because it is already a multiple, while
    // 33 goes up to 64. An empty file stays at 0.
    const Case cases[] = {{0, 0}, {1, 32}, {31, 32}, {32, 32}, {33, 64}};
    ArchiveSpec archive;
    // The content has no zero bytes, so strlen below finds exactly where the padding begins.
    for (const Case& c : cases) archive.files.push_back({"text\\f" + std::to_string(c.real), std::string(c.real, 't')});
    ASSERT_TRUE(folder.WriteArchive("text", archive.Image()));

    for (const Case& c : cases) {
        std::string path = "text\\f" + std::to_string(c.real);
        int32_t size = -1;
        uint8_t* data = cache.ReadFile(path.c_str(), &size);
        ASSERT_NE(data, nullptr) << path;  // an empty file still gives a buffer
        EXPECT_EQ(size, c.padded) << path;
        EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(data)), c.real) << path;
        // Runs up to and including size, which takes in the terminator. For the 32-byte file there
        // is no padding, and the only byte checked is data[32].
        for (int32_t i = static_cast<int32_t>(c.real); i <= size; ++i) EXPECT_EQ(data[i], 0) << path << " byte " << i;
        cache.FreeFile(data);

        // The MemFile carries the padded size too, so code reading text through it meets the
        // padding zeros as data.
        MemFilePtr text(OpenTextFile(path.c_str()));
        ASSERT_TRUE(text) << path;
        EXPECT_EQ(text->size, c.padded);
    }
}

TEST_F(FileCacheTest, TextTablesReadThroughMemFiles) {
    // The text is 27 bytes long, so the archive pads it with five zeros to 32. Those zeros are
    // what the reader meets after the second line.
    ASSERT_TRUE(folder.WriteArchive("text", ArchiveSpec{{{"text\\interface.txt", "key\ttext\r\ntitle\t\"A \"\"B\"\"\"\r\n"}}}.Image()));
    MemFilePtr file(OpenTextFile("TEXT\\Interface.txt"));
    ASSERT_TRUE(file);
    char line[512];
    std::vector<std::vector<std::string>> rows;
    while (ReadTextLine(line, sizeof line, file.get())) rows.push_back(SplitCells(line, "\t\n"));
    ASSERT_EQ(rows.size(), 3u);  // the padding reads as a last, empty line
    EXPECT_TRUE(rows[2].empty());
    // The tab splits the row into the key and a cell that still has its quotes; SplitCells does
    // not remove them.
    ASSERT_EQ(rows[1].size(), 2u);
    char text[256];
    // Drops the outer quotes and turns each doubled quote inside into one.
    CopyUnquoted(text, rows[1][1].c_str());
    EXPECT_STREQ(text, "A \"B\"");
}

// FindFirst selects an archive and resets the position; FindNext then walks its directory in order
// and returns the next path that matches both filters, until it gives false.
TEST_F(FileCacheTest, EnumeratesOneWholeArchive) {
    ASSERT_TRUE(folder.WriteArchive("interface", ArchiveSpec{{{"interface\\fonts\\a.ttf", "a"},
                                                         {"interface\\fonts\\readme.txt", "r"},
                                                         {"interface\\B.TTF", "b"},
                                                         {"interface\\fonts\\c.TTF", "c"}}}.Image()));
    char out[256];
    // Collects the rest of the current enumeration. The two filters stand on either side of the
    // output buffer in the call, and an empty one lets everything through.
    auto list = [&](const char* a, const char* b) {
        std::vector<std::string> found;
        while (cache.FindNext(a, out, b)) found.push_back(out);
        return found;
    };
    EXPECT_FALSE(cache.FindNext(".ttf", out, ""));  // no enumeration yet

    // Only "interface" matters here: the folder after the backslash does not narrow the search,
    // which is why interface\B.TTF is in the list below.
    ASSERT_TRUE(cache.FindFirst("interface\\fonts"));
    EXPECT_EQ(list(".ttf", ""), (std::vector<std::string>{"interface\\fonts\\a.ttf", "interface\\B.TTF",
                                                          "interface\\fonts\\c.TTF"}));
    EXPECT_FALSE(cache.FindNext(".ttf", out, ""));
    // An empty filter would accept readme.txt, which ".ttf" skipped, so false here shows that the
    // enumeration is over and not just out of matches.
    EXPECT_FALSE(cache.FindNext("", out, ""));

    // Starting again goes back to the first entry. To keep to one folder the caller passes it as
    // the second filter, which drops interface\B.TTF.
    ASSERT_TRUE(cache.FindFirst("Interface\\Fonts"));
    EXPECT_EQ(list(".ttf", "\\fonts\\"), (std::vector<std::string>{"interface\\fonts\\a.ttf", "interface\\fonts\\c.TTF"}));

    // A failed start ends the previous enumeration.
    ASSERT_TRUE(cache.FindFirst("interface\\fonts"));
    EXPECT_FALSE(cache.FindFirst("nothing\\here"));
    EXPECT_FALSE(cache.FindNext("", out, ""));
}

TEST_F(FileCacheTest, DeletingTheCacheClearsTheGlobal) {
    ASSERT_TRUE(folder.WriteArchive("text", ArchiveSpec{{{"text\\a.txt", "a"}}}.Image()));
    // A second cache made while the fixture's is alive takes over the global pointer.
    auto other = std::make_unique<CFileCache>();
    EXPECT_EQ(g_pFileCache, other.get());
    MemFile* file = MemFileOpen("text\\a.txt", "rb");
    ASSERT_NE(file, nullptr);
    // Destroying it leaves the global null and does not bring the fixture's cache back.
    other.reset();
    EXPECT_EQ(g_pFileCache, nullptr);
    EXPECT_EQ(MemFileClose(file), 0);  // a buffer outliving the cache is still freed
}

// The path field of the second entry is filled to its end with no zero, so the reader has to set
// its own limit instead of running on into the following bytes.
TEST_F(FileCacheTest, APathWithoutTerminatorReadsAsItsFirst255Bytes) {
    std::string image = ArchiveSpec{{{"scenes\\a.txt", "a"}, {"scenes\\b.txt", "b"}}}.Image();
    content::UnterminateArchivePath(&image, 1, "scenes\\");
    ASSERT_TRUE(folder.WriteArchive("scenes", image));
    // "scenes\" is 7 characters, so 248 fillers bring the path to 255, which with a terminator
    // fits a 256-byte buffer.
    std::string cut = "scenes\\" + std::string(255 - 7, 'x');
    EXPECT_EQ(Read(cut.c_str()), Padded("b"));
    EXPECT_EQ(Read("scenes\\b.txt"), std::nullopt);

    char out[256];
    ASSERT_TRUE(cache.FindFirst("scenes"));
    ASSERT_TRUE(cache.FindNext("", out, ""));
    // The first call returned scenes\a.txt; this one replaces it with the cut path, which fills
    // the buffer exactly.
    ASSERT_TRUE(cache.FindNext("", out, ""));
    EXPECT_EQ(std::string(out), cut);
}

// One way to alter a good archive image, and whether scenes\a.txt and scenes\b.txt should still be
// found afterwards.
struct Damage {
    const char* name;
    std::function<void(std::string*)> apply;
    bool firstFound;
    bool secondFound;
};

class DamagedArchiveTest : public testing::TestWithParam<Damage> {};

// Builds its own folder and cache because the parameterized class does not derive from
// FileCacheTest.
TEST_P(DamagedArchiveTest, GivesNotFoundNeverACrash) {
    TempWorkFolder folder;
    CFileCache cache;
    // The two files differ in padded size: 40 bytes become 64, and 3 become 32.
    std::string image = ArchiveSpec{{{"scenes\\a.txt", std::string(40, 'a')}, {"scenes\\b.txt", "bee"}}}.Image();
    GetParam().apply(&image);
    ASSERT_TRUE(folder.WriteArchive("scenes", image));

    for (auto [path, expected] : {std::pair{"scenes\\a.txt", GetParam().firstFound},
                                  std::pair{"scenes\\b.txt", GetParam().secondFound}}) {
        int32_t size = -1;
        uint8_t* data = cache.ReadFile(path, &size);
        EXPECT_EQ(data != nullptr, expected) << path;
        EXPECT_EQ(cache.FileExists(path), expected) << path;
        // The initial -1 fails both branches, so the size has to be set whether the file is found
        // or not.
        if (data) EXPECT_EQ(size % 32, 0);
        else EXPECT_EQ(size, 0);
        // Runs after a miss as well, so FreeFile has to accept null.
        cache.FreeFile(data);
    }
    // Enumeration only ever sees terminated paths of entries that were kept.
    if (cache.FindFirst("scenes")) {
        char out[256];
        while (cache.FindNext("", out, "")) EXPECT_LT(std::strlen(out), 256u);
    }
}

using content::SetArchiveCount;
using content::SetArchiveEntryOffset;
using content::SetArchiveEntryPaddedSize;
using content::TruncateArchive;
using content::UnterminateArchivePath;

// Damage to the header or directory loses the whole archive: a count of 3 over two entries hides
// the first one too. Damage to a single entry loses that entry alone. Cutting one byte off the end
// leaves scenes\b.txt short of its padded 32 bytes, so it goes, while scenes\a.txt stays. The
// intact image shows that the setup itself works.
INSTANTIATE_TEST_SUITE_P(
    Archives, DamagedArchiveTest,
    testing::Values(
        Damage{"Intact", [](std::string*) {}, true, true},
        Damage{"CountZero", [](std::string* i) { SetArchiveCount(i, 0); }, false, false},
        Damage{"CountOneKeepsTheFirst", [](std::string* i) { SetArchiveCount(i, 1); }, true, false},
        Damage{"CountBeyondTheFile", [](std::string* i) { SetArchiveCount(i, 3); }, false, false},
        Damage{"Count40000", [](std::string* i) { SetArchiveCount(i, 40000); }, false, false},
        Damage{"CountAllOnes", [](std::string* i) { SetArchiveCount(i, 0xFFFFFFFFu); }, false, false},
        Damage{"EmptyFile", [](std::string* i) { TruncateArchive(i, 0); }, false, false},
        Damage{"CutInsideTheHeader", [](std::string* i) { TruncateArchive(i, 2); }, false, false},
        Damage{"CutInsideTheDirectory", [](std::string* i) { TruncateArchive(i, 32 + 288 + 100); }, false, false},
        Damage{"CutInsideTheData", [](std::string* i) { TruncateArchive(i, i->size() - 1); }, true, false},
        Damage{"PathWithoutTerminator", [](std::string* i) { UnterminateArchivePath(i, 0); }, false, true},
        Damage{"OffsetPastTheEnd", [](std::string* i) { SetArchiveEntryOffset(i, 0, 1u << 20); }, false, true},
        Damage{"HugePaddedSize", [](std::string* i) { SetArchiveEntryPaddedSize(i, 1, 0x7FFFFFFF); }, true, false},
        Damage{"OffsetAndSizeWrapAround", [](std::string* i) {
                   // In 32 bits 0xFFFFFFE0 + 0x40 wraps to 0x20, which looks like a place inside
                   // the file. The bounds check has to hold without trusting that sum.
                   SetArchiveEntryOffset(i, 0, 0xFFFFFFE0u);
                   SetArchiveEntryPaddedSize(i, 0, 0x40);
               }, false, true}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
