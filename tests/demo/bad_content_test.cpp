/*
 * Runs the demo game on content that is missing or damaged and checks how much of it still plays.
 * Each test first removes or rewrites an archive, and only then enters the chapter or starts the
 * game, so the game meets the damage as it loads. Clicks and frames then drive it, and the current
 * scene, loaded sounds or screen pixels show the outcome.
 */
#include "tests/demo/demo_fixture.h"

namespace demo_test {
namespace {

using content::ArchiveFile;

TEST_F(DemoGame, WithoutTheSoundsArchiveTheGamePlaysSilentlyButForTheLooseMusic) {
    std::filesystem::remove(game.WorkDir() + "/data/sounds.dat");
    ASSERT_TRUE(EnterChapter());
    EXPECT_TRUE(SoundLoaded("sounds\\music\\hall.ogg"));
    EXPECT_EQ(g_pSoundManager->GetChannelSoundCount(SOUND_AMBIENT), 0);
    Click(500, 300);
    EXPECT_FALSE(SoundLoaded("sounds\\door.ogg"));
    ASSERT_TRUE(SettleIn("node1_garden"));
}

TEST_F(DemoGame, WithoutTheInterfaceArchiveTheScenesStillPlay) {
    std::filesystem::remove(game.WorkDir() + "/data/interface.dat");
    ASSERT_TRUE(EnterChapter());
    Click(500, 300);
    ASSERT_TRUE(SettleIn("node1_garden"));
}

TEST_F(DemoGame, AMissingSceneLeavesThePlayerWhereHeIs) {
    // The callback sees each file of the archive: false leaves the file out, true keeps it with
    // whatever bytes it then has.
    RewriteArchive("scenes", [](ArchiveFile* f) {
        return !StrStrNoCase(f->path.c_str(), "node1_garden.mor");
    });
    ASSERT_TRUE(EnterChapter());
    Click(500, 300);
    // No scene change can be awaited here, so a fixed run of frames gives a wrong one time to
    // happen.
    Frames(30);
    EXPECT_TRUE(Settled());
    EXPECT_TRUE(StrStrNoCase(SceneName().c_str(), "node1_hall")) << SceneName();
    Click(700, 480);
    ASSERT_TRUE(SettleIn("node1_chest")) << "the rest of the hall still works";
}

// Damaged files: the game starts and shows what it can read.
TEST_F(DemoGame, ADamagedChapterTableLeavesThePlayerInTheMenu) {
    RewriteArchive("text", [](ArchiveFile* f) {
        // The explicit length is needed because the third byte is zero, where a plain C string
        // would end after two. The 24 bytes are 23 written characters and the literal's own
        // terminator.
        if (StrStrNoCase(f->path.c_str(), "node1.txt"))
            f->bytes = std::string("\xff\xfe\0\t\t\"\"\"\r\nevents\r\nstart", 24);
        return true;
    });
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachMenu());
    EXPECT_LT(Distance(Pixel(400, 240), Rgb{0x3a, 0x2e, 0x22}), 60) << "the menu draws";
    Click(512, 254);  // New game
    Frames(300);
    ASSERT_TRUE(StrStrNoCase(SceneName().c_str(), "menu_main")) << SceneName();
    EXPECT_EQ(g_pGameState->GetNode(), 1) << "the chapter started without its start event";
}

TEST_F(DemoGame, ATruncatedSceneFileShowsTheObjectsBeforeTheCut) {
    RewriteArchive("scenes", [](ArchiveFile* f) {
        // The hall's backdrop and door come first in the file; the cut drops the hot spots.
        if (StrStrNoCase(f->path.c_str(), "node1_hall.mor")) f->bytes.resize(f->bytes.size() / 2);
        return true;
    });
    ASSERT_TRUE(EnterChapter());
    EXPECT_LT(Distance(Pixel(500, 200), Rgb{0x4a, 0x30, 0x20}), 60);
    Click(500, 300);
    Frames(30);
    EXPECT_TRUE(StrStrNoCase(SceneName().c_str(), "node1_hall")) << "the door's hot spot is gone";
}

}  // namespace
}  // namespace demo_test
