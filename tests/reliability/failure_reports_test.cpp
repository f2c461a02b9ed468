// The real game on content with holes in it: every scene, picture and sound that cannot be
// opened gets one line naming it and saying why, and the game goes on.

#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "shell/sound_manager.h"
#include "tests/reliability/reliability_fixture.h"
#include "tests/support/game_harness.h"
#include "tools/content/pictures.h"
#include "tools/content/scene_writer.h"

namespace reliability_test {
namespace {

// Six bytes are given; the other ten are zero.
constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};

TEST(FailureReportsTest, EveryContentFileThatCannotBeOpenedIsNamedWithItsReason) {
    // Declared before the game, so it records the lines of the start as well and, being destroyed
    // after the game, outlives it.
    RecordedFailures failures;
    testing_support::GameHarness game;
    game.WriteDefaultInterfaceTexts();
    game.WriteOptions("Moorfen Test", kWindowOptions);

    content::ArchiveBuilder scenes;
    // missing and anim get records in the scene but no bytes in the archive, garbage gets bytes
    // that are no picture, and good is the one that loads.
    content::ObjectRecord missing, garbage, anim, good;
    missing.name = "scenes\\hall\\missing.png";
    garbage.name = "scenes\\hall\\garbage.png";
    anim.name = "scenes\\hall\\wave01.png";
    good.name = "scenes\\hall\\good.png";
    scenes.Add(garbage.name, "\x89PNG but nothing a decoder could read");
    scenes.Add(good.name, content::EncodePng(content::SolidPicture(8, 8, 0xFF102030), false));
    content::SceneWriter hall;
    hall.SceneName("scenes\\hall\\hall_main.mor")
        .Sprite(missing)
        .Sprite(garbage)
        .Anim(anim, content::SpriteBlock{}, content::AnimBlock{})
        .Sprite(good)
        .Done();
    scenes.Add(content::ScenePath("hall_main"), hall.Bytes());
    game.WriteArchive("scenes", scenes);
    content::ArchiveBuilder sounds;
    sounds.Add("sounds\\garbage.ogg", std::string(4096, 'Z'));
    game.WriteArchive("sounds", sounds);

    ASSERT_TRUE(game.Start());
    ASSERT_GE(game.FramesUntilIdle(20, 16), 0);
    // The start-up scene is not in this content.
    EXPECT_TRUE(failures.Has("cannot open scene \"scenes\\menu\\menu_splash.mor\"",
                             "not found in the archives"))
        << failures.All();

    // Dropping the start-up lines lets the counts below begin at zero.
    failures.lines.clear();
    // Bad pictures do not stop a scene from opening, but a scene that is missing makes OpenScene
    // fail.
    ASSERT_TRUE(g_pSceneManager->ChangeScene("hall_main", ""));
    EXPECT_FALSE(g_pSceneManager->OpenScene("nowhere_room", ""));
    // The folder in a scene path is the part of the name before the underscore: nowhere_room is
    // looked for in scenes\nowhere.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"cannot open picture \"scenes\\hall\\missing.png\"", "not found"},
        {"cannot open picture \"scenes\\hall\\garbage.png\"", "not a PNG, JPEG, TGA or BMP"},
        {"cannot open picture \"scenes\\hall\\wave01.png\"", "not found"},
        {"cannot open scene \"scenes\\nowhere\\nowhere_room.mor\"", "not found in the archives"},
    };
    // Exactly one line per file: silence fails, and so does a repeated report.
    for (const auto& [what, why] : expected) EXPECT_EQ(failures.Count(what, why), 1) << failures.All();

    failures.lines.clear();
    // The new pointer is not kept here; the calls that follow rely on the constructor setting
    // g_pSoundManager.
    delete g_pSoundManager;
    new CSoundManager();
    ASSERT_TRUE(g_pSoundManager->InitLoopback(48000));
    EXPECT_FALSE(g_pSoundManager->PlaySound("sounds\\garbage.ogg", SOUND_EFFECTS, false, false, false));
    EXPECT_FALSE(g_pSoundManager->PlaySound("sounds\\absent.ogg", SOUND_EFFECTS, false, false, false));
    EXPECT_FALSE(g_pSoundManager->PlaySound("music\\absent.ogg", SOUND_MUSIC, true, true, false));
    // Content cannot write lines of its own into the report.
    EXPECT_FALSE(g_pSoundManager->PlaySound("sounds\\a\nmoorfen: b.ogg", SOUND_EFFECTS, false,
                                            false, false));
    // Count looks for both texts as substrings of one line, so "not found" also matches the longer
    // "not found in the archives". The line break in the last name must come out as the four
    // characters \x0A.
    const std::vector<std::pair<std::string, std::string>> soundsExpected = {
        {"cannot open sound \"sounds\\garbage.ogg\"", "not an Ogg Vorbis file"},
        {"cannot open sound \"sounds\\absent.ogg\"", "not found in the archives"},
        {"cannot open sound \"music\\absent.ogg\"", "not found"},
        {"cannot open sound \"sounds\\a\\x0Amoorfen: b.ogg\"", "not found in the archives"},
    };
    for (const auto& [what, why] : soundsExpected)
        EXPECT_EQ(failures.Count(what, why), 1) << failures.All();
    // Four failed calls and four lines in all, so no sound may add a line beyond those matched
    // above.
    EXPECT_EQ(failures.lines.size(), soundsExpected.size()) << failures.All();
    for (const std::string& line : failures.lines)
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;

    // The game goes on: the hall is open with the picture it could load.
    EXPECT_TRUE(game.Frame(16));
    // The failed OpenScene for nowhere_room must have left the hall as the current scene.
    ASSERT_NE(g_pCurrentScene, nullptr);
    EXPECT_STREQ(g_pCurrentScene->m_sceneName.c_str(), "scenes\\hall\\hall_main.mor");
}

}  // namespace
}  // namespace reliability_test
