/*
 * Checks the archive builder and the content packer by comparing the archives they make, byte for
 * byte, with a layout worked out separately here. The packer tests share a fixture that writes a
 * small content tree into a fresh temporary folder and packs it into "out" beside it. One of them
 * then opens the result through the game's file cache, so that writer and reader are shown to
 * agree. The last test checks the name rules alone, without any files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "shell/file_cache.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"
#include "tools/content/content_packer.h"

namespace {

namespace fs = std::filesystem;
using content::ReadArchiveU32;

struct ExpectedFile {
    std::string path;
    std::string bytes;
};

// Checks an archive image against the layout field by field, independently of the builder.
void ExpectLayout(const std::string& image, const std::vector<ExpectedFile>& files) {
    // A failed ASSERT leaves this helper but not the test that called it; it keeps the reads below
    // from running past the end of a short image.
    ASSERT_GE(image.size(), 32u);
    EXPECT_EQ(ReadArchiveU32(image, 0), files.size());
    EXPECT_EQ(image.substr(4, 28), std::string(28, '\0'));
    // File data begins after the 32-byte header and one 288-byte entry per file, so with two files
    // at 32 + 576 = 608.
    size_t offset = 32 + 288 * files.size();
    for (size_t i = 0; i < files.size(); ++i) {
        const ExpectedFile& f = files[i];
        size_t entry = 32 + 288 * i;
        // Rounds up to a multiple of 32: 33 bytes take 64, 32 stay 32 and an empty file takes
        // none, so the file after it has the same offset.
        size_t padded = (f.bytes.size() + 31) / 32 * 32;
        ASSERT_LE(entry + 288, image.size());
        std::string path = image.substr(entry, 256);
        EXPECT_EQ(path.substr(0, f.path.size()), f.path) << i;
        EXPECT_EQ(path.substr(f.path.size()), std::string(256 - f.path.size(), '\0')) << f.path;
        // After the 256 bytes of path come the offset, the padded size and the true size, four
        // bytes apart, then 20 zero bytes that fill the entry up to 288.
        EXPECT_EQ(ReadArchiveU32(image, entry + 256), offset) << f.path;
        EXPECT_EQ(ReadArchiveU32(image, entry + 260), padded) << f.path;
        EXPECT_EQ(ReadArchiveU32(image, entry + 264), f.bytes.size()) << f.path;
        EXPECT_EQ(image.substr(entry + 268, 20), std::string(20, '\0')) << f.path;
        ASSERT_LE(offset + padded, image.size());
        EXPECT_EQ(image.substr(offset, f.bytes.size()), f.bytes) << f.path;
        EXPECT_EQ(image.substr(offset + f.bytes.size(), padded - f.bytes.size()),
                  std::string(padded - f.bytes.size(), '\0')) << f.path;
        offset += padded;
    }
    // Nothing may follow the padding of the last file.
    EXPECT_EQ(image.size(), offset);
}

// Uses EXPECT because a fatal assertion needs a function that returns void; after a failed read
// the caller goes on with whatever bytes there are.
std::string ReadAll(const fs::path& path) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path.string(), &bytes)) << path;
    return bytes;
}

TEST(ArchiveBuilder, KeepsTheCallersOrderAndDuplicates) {
    content::ArchiveBuilder builder;
    // The names are out of order and the last repeats the first in capitals, so sorting or merging
    // would show. The sizes 10, 32, 0 and 33 pad to 32, 32, 0 and 64; with data from 32 + 4 * 288
    // = 1184, the offsets are 1184, 1216, 1248 and 1248, and the image ends at 1312.
    const std::vector<ExpectedFile> files = {
        {"text\\z.txt", "last first"}, {"text\\a.txt", std::string(32, 'a')},
        {"text\\empty.txt", ""},       {"TEXT\\Z.TXT", std::string(33, 'z')}};
    for (const ExpectedFile& f : files) builder.Add(f.path, f.bytes);
    std::string error;
    EXPECT_TRUE(builder.Check(&error)) << error;
    ExpectLayout(builder.Build(), files);
}

TEST(ArchiveBuilder, RefusesWhatNoEntryCanHold) {
    content::ArchiveBuilder longPath;
    // 5 + 251 = 256 characters fill the whole path field and leave no room for a terminator.
    longPath.Add("text\\" + std::string(251, 'p'), "x");
    std::string error;
    EXPECT_FALSE(longPath.Check(&error));
    EXPECT_NE(error.find("path too long"), std::string::npos);

    content::ArchiveBuilder fits;
    fits.Add("text\\" + std::string(250, 'p'), "x");  // 255 characters and the terminator
    EXPECT_TRUE(fits.Check(nullptr));
}

// A small content tree with files the packer must leave out.
class PackTest : public testing::Test {
protected:
    void SetUp() override {
        // The inventory folder holds nothing but refused files, to show that no empty archive is
        // made for it. Capitals in some endings and folder names test that case is ignored, and
        // "raw.MP3.bak" that a refused ending counts in the middle of a name too.
        const std::pair<const char*, std::string> tree[] = {
            {"content/interface/fonts/title.ttf", std::string(33, 'f')},
            {"content/interface/bar.png", std::string(32, 'b')},
            {"content/interface/Cursor.png", "c"},
            {"content/interface/psd/layers.png", "skipped folder"},
            {"content/interface/fonts/PSD/more.png", "skipped folder"},
            {"content/interface/work.PSD", "skipped"},
            {"content/interface/table.xls", "skipped"},
            {"content/interface/thumbs.db", "skipped"},
            {"content/interface/take.scc", "skipped"},
            {"content/interface/notes.sfl", "skipped"},
            {"content/inventory/raw.wav", "skipped: no archive for inventory"},
            {"content/inventory/raw.MP3.bak", "skipped"},
            {"content/scenes/hall/hall.mor", "MOR1"},
            {"content/scenes/empty.txt", ""},
            {"content/text/interface.txt", "key\ttext\r\ntitle\tMoorfen\r\n"},
            {"content/other/ignored.txt", "not a packed folder"},
        };
        for (const auto& [path, bytes] : tree) ASSERT_TRUE(folder.Write(path, bytes)) << path;
    }

    // Either pointer goes straight to the packer; tests that do not need the list of archives pass
    // null for it.
    bool Pack(std::vector<std::string>* written, std::string* error) {
        return content::PackContent((folder.Path() / "content").string(), (folder.Path() / "out").string(),
                                    error, written);
    }

    TempWorkFolder folder;
};

TEST_F(PackTest, WritesOneArchivePerFolderWithTheLayout) {
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(Pack(&written, &error)) << error;
    fs::path data = folder.Path() / "out" / "data";
    EXPECT_EQ(written, (std::vector<std::string>{(data / "interface.dat").string(), (data / "scenes.dat").string(),
                                                 (data / "text.dat").string()}));
    EXPECT_FALSE(fs::exists(data / "inventory.dat"));
    EXPECT_FALSE(fs::exists(data / "sounds.dat"));

    // Listings in byte order, folders walked where they fall among the files.
    ExpectLayout(ReadAll(data / "interface.dat"), {{"interface\\Cursor.png", "c"},
                                                   {"interface\\bar.png", std::string(32, 'b')},
                                                   {"interface\\fonts\\title.ttf", std::string(33, 'f')}});
    ExpectLayout(ReadAll(data / "scenes.dat"), {{"scenes\\empty.txt", ""}, {"scenes\\hall\\hall.mor", "MOR1"}});
    ExpectLayout(ReadAll(data / "text.dat"), {{"text\\interface.txt", "key\ttext\r\ntitle\tMoorfen\r\n"}});
}

TEST_F(PackTest, TheFileCacheReadsWhatThePackerWrote) {
    std::string error;
    ASSERT_TRUE(Pack(nullptr, &error)) << error;
    // The cache is given no folder, so the working folder has to be the one that holds "data". The
    // fixture's folder object puts the earlier one back at the end.
    fs::current_path(folder.Path() / "out");
    CFileCache cache;

    int32_t size = -1;
    uint8_t* data = cache.ReadFile("Interface\\Fonts\\Title.TTF", &size);
    ASSERT_NE(data, nullptr);
    // The size reported is the padded one: 33 bytes of content come back as 64, the last 31 of
    // them zero. The path asked for differs in case from the one stored.
    EXPECT_EQ(size, 64);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 64), std::string(33, 'f') + std::string(31, '\0'));
    cache.FreeFile(data);

    EXPECT_TRUE(cache.FileExists("scenes\\hall\\hall.mor"));
    EXPECT_TRUE(cache.FileExists("text\\interface.txt"));
    EXPECT_FALSE(cache.FileExists("interface\\psd\\layers.png"));
    EXPECT_FALSE(cache.FileExists("inventory\\raw.wav"));

    char out[256];
    // The fonts folder has a single .ttf in the archive, so the second FindNext must find nothing.
    ASSERT_TRUE(cache.FindFirst("interface\\fonts"));
    ASSERT_TRUE(cache.FindNext(".ttf", out, ""));
    EXPECT_STREQ(out, "interface\\fonts\\title.ttf");
    EXPECT_FALSE(cache.FindNext(".ttf", out, ""));
}

TEST_F(PackTest, OutputIsReproducible) {
    std::string error;
    ASSERT_TRUE(Pack(nullptr, &error)) << error;
    std::string first = ReadAll(folder.Path() / "out" / "data" / "interface.dat");
    // Packs again over the first output, whose bytes were read beforehand, so anything that varies
    // between runs or is left from the earlier archive would show.
    ASSERT_TRUE(Pack(nullptr, &error)) << error;
    EXPECT_EQ(ReadAll(folder.Path() / "out" / "data" / "interface.dat"), first);
}

TEST_F(PackTest, APathTooLongForItsEntryFailsThePack) {
    ASSERT_TRUE(folder.Write("content/text/" + std::string(251, 'n'), "x"));  // "text\" + 251 = 256
    std::string error;
    EXPECT_FALSE(Pack(nullptr, &error));
    EXPECT_NE(error.find("path too long"), std::string::npos) << error;
    // The failed pack must not leave an archive behind for the folder with the bad path.
    EXPECT_FALSE(fs::exists(folder.Path() / "out" / "data" / "text.dat"));
}

TEST(PackNames, SkipsWorkingFilesAndFolders) {
    struct Case { const char* name; bool packed; };
    // "x.psd.png" is refused although it ends in .png, while "dbase.txt" passes because its "db"
    // has no dot before it. Folder names are compared whole, so "psds" is packed.
    const Case files[] = {{"hall.mor", true},     {"a.ttf", true},      {"Hall.PSD", false},
                          {"x.psd.png", false},   {"song.Mp3", false},  {"thumbs.db", false},
                          {"sheet.XLS", false},   {"take.wav", false},  {"a.scc", false},
                          {"b.sfl", false},       {"dbase.txt", true},  {"ogg.ogg", true}};
    for (const Case& c : files) EXPECT_EQ(content::IsPackedFileName(c.name), c.packed) << c.name;
    EXPECT_FALSE(content::IsPackedFolderName("psd"));
    EXPECT_FALSE(content::IsPackedFolderName("PSD"));
    EXPECT_TRUE(content::IsPackedFolderName("psds"));
}

}  // namespace
