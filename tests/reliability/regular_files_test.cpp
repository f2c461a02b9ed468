// Loose files that are not regular files (a FIFO nobody writes to, a folder) are refused at
// once wherever the game opens one: the game never waits for a writer.

#include "engine/game/game_state.h"
#include "engine/objects/obj_sprite.h"
#include "platform/video_manager.h"
#include "shell/file_cache.h"
#include "shell/sound_manager.h"
#include "tests/reliability/reliability_fixture.h"

namespace reliability_test {
namespace {

using RegularFilesTest = ReliabilityTest;

TEST_F(RegularFilesTest, TheOpenHelpersRefuseAnythingButARegularFile) {
    MakeFifo("music/fifo.ogg");
    fs::create_directories("music/folder.ogg");
    ASSERT_TRUE(folder_->Write("music/plain.ogg", "bytes"));
    struct Case {
        const char* path;
        bool opens;
        const char* why;         // from reading the path as it is
        const char* contentWhy;  // from opening it as a content path
    };
    // A missing file has two reasons: the system's text when the path is read as it is, "not
    // found" when it is opened as content. An empty reason is found in any string, so it asks
    // nothing of the plain file.
    for (Case c : {Case{"music/fifo.ogg", false, "not a regular file", "not a regular file"},
                   Case{"music/folder.ogg", false, "a folder, not a file", "a folder, not a file"},
                   Case{"music/missing.ogg", false, "No such file", "not found"},
                   Case{"music/plain.ogg", true, "", ""}}) {
        SCOPED_TRACE(c.path);
        FinishesPromptly(c.path, [&] {
            std::string why, bytes;
            EXPECT_EQ(platform::ReadWholeFile(c.path, &bytes, &why), c.opens);
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_EQ(bytes, c.opens ? "bytes" : "");
            // Cleared so that the second check sees the reason from OpenContentFile and not one
            // left by ReadWholeFile.
            why.clear();
            // Adding 6 skips "music/", so music/plain.ogg is asked for as MUSIC\plain.ogg: the
            // content path differs from the one on disk in case and separator and must still reach
            // the file.
            FILE* file = platform::OpenContentFile(std::string("MUSIC\\") + (c.path + 6), &why);
            EXPECT_EQ(file != nullptr, c.opens);
            EXPECT_NE(why.find(c.contentWhy), std::string::npos) << why;
            if (file) std::fclose(file);
        });
    }
}

TEST_F(RegularFilesTest, AFifoForTheOptionsOrASlotReadsAsNoFile) {
    MakeFifo(SaveFolder() + "/options.mor");
    MakeFifo(SaveFolder() + "/slot0.mor");
    fs::create_directories(SaveFolder() + "/slot1.mor");
    CGameState state;
    // The path handed over must be the FIFO the step reads, since FinishesPromptly frees a stuck
    // step by opening a writer on that path.
    FinishesPromptly(SaveFolder() + "/options.mor", [&] { state.ReadOptions(); });
    EXPECT_EQ(state.options.music, 7) << "defaults";
    // A name set beforehand shows that a refused slot leaves the one in memory untouched.
    state.profiles[0].name = "kept";
    FinishesPromptly(SaveFolder() + "/slot0.mor", [&] {
        EXPECT_EQ(state.ReadSlot(), CGameState::SLOT_NO_FILE);
    });
    EXPECT_STREQ(state.profiles[0].name.c_str(), "kept");
    // ReadSlot takes the slot number from options.profile, so this turns it to slot1.mor, the
    // folder.
    state.options.profile = 1;
    EXPECT_EQ(state.ReadSlot(), CGameState::SLOT_NO_FILE);
}

TEST_F(RegularFilesTest, AFifoForAnArchiveIsNoArchive) {
    MakeFifo("data/scenes.dat");
    CFileCache cache;
    // An archive that cannot be read counts as absent: its files have no bytes and do not exist.
    FinishesPromptly("data/scenes.dat", [&] {
        int32_t size = -1;
        EXPECT_EQ(cache.ReadFile("scenes\\a\\a_b.mor", &size), nullptr);
        EXPECT_FALSE(cache.FileExists("scenes\\a\\a_b.mor"));
    });
}

TEST_F(RegularFilesTest, AFifoForAStreamedSoundPlaysNothingAndSaysWhy) {
    MakeFifo("sounds/music.ogg");
    CSoundManager sound;
    ASSERT_TRUE(sound.InitLoopback(48000));
    FinishesPromptly("sounds/music.ogg", [&] {
        EXPECT_FALSE(sound.PlaySound("sounds\\music.ogg", SOUND_MUSIC, true, true, false));
    });
    // The report names the sound as the caller wrote it, backslash included, not by its path on
    // disk.
    EXPECT_TRUE(Reported("cannot open sound \"sounds\\music.ogg\"", "not a regular file"))
        << AllLines();
}

TEST_F(RegularFilesTest, AFifoForALoosePictureIsNoPicture) {
    MakeFifo("logo1.jpg");
    CObjSprite sprite;
    FinishesPromptly("logo1.jpg", [&] { EXPECT_FALSE(sprite.SetImage("logo1.jpg")); });
}

TEST_F(RegularFilesTest, AClipThatIsAFifoMissingOrDamagedIsNoClipAndSaysWhy) {
    MakeFifo("movies/intro.ogg");
    platform::VideoManager videos(2);
    FinishesPromptly("movies/intro.ogg", [&] {
        EXPECT_EQ(videos.CreateVideoClip("movies\\intro.ogg", platform::VIDEO_OUTPUT_XRGB), nullptr);
    });
    EXPECT_TRUE(Reported("cannot open clip \"movies\\intro.ogg\"", "not a regular file"))
        << AllLines();
    // No FIFO is involved from here on, so the calls run directly on the test's own thread.
    EXPECT_EQ(videos.CreateVideoClip("movies\\absent.ogg", platform::VIDEO_OUTPUT_XRGB), nullptr);
    EXPECT_TRUE(Reported("cannot open clip \"movies\\absent.ogg\"", "not found")) << AllLines();
    // A regular file gets past the opening and is turned down for its contents, with a reason of
    // its own.
    ASSERT_TRUE(folder_->Write("movies/garbage.ogg", std::string(5000, 'Z')));
    EXPECT_EQ(videos.CreateVideoClip("movies\\garbage.ogg", platform::VIDEO_OUTPUT_XRGB), nullptr);
    EXPECT_TRUE(Reported("cannot open clip \"movies\\garbage.ogg\"", "not an Ogg Theora clip"))
        << AllLines();
}

}  // namespace
}  // namespace reliability_test
