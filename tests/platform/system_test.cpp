/*
 * Checks the platform helpers for file paths, file names, the single-instance guard, text encoding
 * and memory figures against the real system. The path tests run inside a temporary folder that
 * becomes the current folder, because ResolvePath answers relative to it. The guard test makes its
 * own runtime folder, and the rest need no set-up.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/system.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class InTempFolder : public testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char pattern[] = "/tmp/moorfen-sys-XXXXXX";
        root = mkdtemp(pattern);
        fs::current_path(root);
        fs::create_directories("Movies/Intro");
        std::ofstream("Movies/Intro/Clip.OGG") << "x";
        std::ofstream("logo1.jpg") << "x";
    }
    void TearDown() override {
        // The process leaves the folder before it is deleted, so that later tests start from an
        // existing one.
        fs::current_path(previous);
        fs::remove_all(root);
    }
    fs::path previous, root;
};

TEST_F(InTempFolder, ResolverMatchesEachComponentIgnoringCaseAndRefusesEscapes) {
    const std::pair<const char*, const char*> found[] = {
        {"movies\\intro\\clip.ogg", "Movies/Intro/Clip.OGG"},
        {"MOVIES/INTRO/CLIP.OGG", "Movies/Intro/Clip.OGG"},
        {"LOGO1.JPG", "logo1.jpg"},
        {".\\logo1.jpg", "logo1.jpg"},
    };
    for (auto [in, out] : found) {
        // The result carries the names as they are on disk, with forward slashes and without a
        // leading dot component.
        auto r = ResolvePath(in);
        ASSERT_TRUE(r.has_value()) << in;
        EXPECT_EQ(*r, out);
    }
    const char* refused[] = {"movies\\..\\logo1.jpg", "..\\x", "/etc/passwd", "\\etc\\passwd",
                             "C:\\x.ogg", "", "movies\\missing.ogg"};
    // A parent step is refused even where it would stay inside the folder, as in
    // movies\..\logo1.jpg.
    for (const char* in : refused) EXPECT_FALSE(ResolvePath(in).has_value()) << in;

    // With false as the second argument the path may be missing: Movies takes its case from the
    // disk, while new/file.ogg stays as given.
    auto fresh = ResolvePath("movies\\new\\file.ogg", false);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(*fresh, "Movies/new/file.ogg");
    EXPECT_TRUE(IsRegularFile(*ResolvePath("logo1.jpg")));
    EXPECT_FALSE(IsRegularFile(*ResolvePath("movies")));
}

TEST(SafeFileName, KeepsOrdinaryTitlesAndNeutralisesPaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"Moorfen", "Moorfen"},
        {"Moorfen: The Marsh", "Moorfen_ The Marsh"},
        {"../../etc", "_.._etc"},
        {"a/b\\c", "a_b_c"},
        {".hidden", "hidden"},
        {"", ""},
        {"..", ""},
    };
    // Leading dots go and separators become underscores, so ../../etc loses its first two dots and
    // turns into _.._etc.
    for (auto [in, out] : cases) EXPECT_EQ(SafeFileName(in), out) << in;
    EXPECT_EQ(SafeFileName(std::string(300, 'x')).size(), 100u);
}

TEST(InstanceGuard, SecondHolderIsToldAndTheGuardIsFreedOnClose) {
    char pattern[] = "/tmp/moorfen-run-XXXXXX";
    std::string runtime = mkdtemp(pattern);
    // A private runtime folder keeps the test apart from a running copy of the program.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    for (const char* title : {"Moorfen", ""}) {
        // Starting from true proves that the call itself writes false.
        bool exists = true;
        InstanceGuard* first = CreateInstanceGuard(title, &exists);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(exists);
        InstanceGuard* second = CreateInstanceGuard(title, &exists);
        EXPECT_EQ(second, nullptr);
        EXPECT_TRUE(exists) << "an empty title is guarded too";
        CloseInstanceGuard(first);
        InstanceGuard* third = CreateInstanceGuard(title, &exists);
        EXPECT_NE(third, nullptr);
        EXPECT_FALSE(exists);
        CloseInstanceGuard(third);
    }
    fs::remove_all(runtime);
}

TEST(TextEncoding, Windows1252RoundTrips) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        if (c < 0x80 || c >= 0xA0 || (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D))
            all += static_cast<char>(c);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(Memory, FiguresAreNeverZeroOnARealMachine) {
    MemoryStatus m = GlobalMemoryStatus();
    EXPECT_GT(m.totalPageFile, 0u);
    EXPECT_GT(m.availPageFile, 0u);
    EXPECT_GT(m.totalVirtual, 0u);
    EXPECT_GT(m.availVirtual, 0u);
}

}  // namespace
