// Movies in the real game, headless: "movie" changes to the empty movie scene, whose player shows
// the clip's frames at (0, 84), streams the file's sound track on the movie channel, shows the
// subtitles in the bottom band and ends 'waitfor movie' at its end or a quarter second after a
// click on the skip button.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/movie.h"
#include "engine/scene/scene_manager.h"
#include "platform/device_testing.h"
#include "shell/d3d.h"
#include "shell/sound.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"
#include "tests/support/game_harness.h"
#include "tools/content/archive_builder.h"
#include "tools/content/chapter_tables_writer.h"
#include "tools/content/dejavu_fonts.h"
#include "tools/content/font_table_writer.h"
#include "tools/content/ogg_theora.h"
#include "tools/content/pictures.h"
#include "tools/content/scene_writer.h"

namespace {

// At 50 ms a frame, a clip's frame of a tenth of a second lasts two game frames, and the skip
// button's quarter second lasts five.
constexpr uint32_t kFrameMs = 50;
// Byte 3 is the full-screen flag, 0 here so that the game runs in a window. The bytes not listed
// are zero.
constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};
// Video coding is lossy, so the colours are far apart: green and blue differ by 128 in the green
// channel alone, well beyond the tolerance of Near.
constexpr uint32_t kRed = 0xFFE02010, kGreen = 0xFF20C040, kBlue = 0xFF2040E0;
constexpr uint32_t kRoom = 0xFF808080, kSkip = 0xFF30A0F0, kSkipOver = 0xFFF0F000;
// The top band is 84 pixels high, so a 40-pixel button centred in it starts at (84 - 40) / 2 = 22.
constexpr int kSkipWidth = 80, kSkipHeight = 40;
// The skip button: right edge at 1014, centred in the top band.
constexpr platform::RECT kSkipRect{1014 - kSkipWidth, 22, 1014, 62};

std::string Png(int width, int height, uint32_t colour) {
    return content::EncodePng(content::SolidPicture(width, height, colour), true);
}

// Compares red, green and blue one by one and ignores alpha; a single channel off by more than the
// tolerance is enough to fail.
bool Near(uint32_t a, uint32_t b, int tolerance = 24) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
    return true;
}

class MovieTest : public testing::Test {
protected:
    // The archives and the options file come before Start, which reads them. The title given with
    // the options is the one WriteContent puts in interface.txt.
    void SetUp() override {
        WriteContent();
        game_.WriteOptions("Moorfen Movies", kWindowOptions);
        ASSERT_TRUE(game_.Start());
        ASSERT_GE(game_.FramesUntilIdle(100, kFrameMs), 0);
        ASSERT_NE(g_pCurrentScene, nullptr);
        // Loads the table that defines the tag "after", which the scripts set as proof that they
        // got past their wait.
        LoadNode(1);
        // A loopback device: sounds play without a sound card and end only as they are mixed.
        delete g_pSoundManager;
        // The constructor itself puts the new manager in g_pSoundManager, which is why the result
        // isn't kept here and why the old one is deleted first.
        new CSoundManager();
        ASSERT_TRUE(g_pSoundManager->InitLoopback(48000));
    }

    // Back in the room, with the movie scene gone.
    void LeaveMovie() {
        // Drops commands still waiting, so that a 'waitfor movie' left over can't hold up the
        // scene change.
        g_pEventLoop->Clear();
        Run("scene change menu_splash");
        ASSERT_GE(game_.FramesUntilIdle(100, kFrameMs), 0);
        // Half a second for the old scene to fade out and be removed; the count of 1 then shows
        // that the movie's scene is gone.
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(Frame());
        ASSERT_EQ(g_pSceneManager->GetSceneCount(), 1u);
    }

    // A loose movie file in the game folder.
    void WriteMovie(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(game_.WorkDir() + "/movies");
        ASSERT_TRUE(content::WriteBinaryFile(game_.WorkDir() + "/movies/" + name + ".ogg", bytes));
    }
    // One clip frame per colour, a tenth of a second each, so 130 colours make thirteen seconds.
    // With sound, a Vorbis track goes into the same file, which is where the game streams it from.
    static std::string Clip(int width, int height, const std::vector<uint32_t>& colours,
                            bool sound = false) {
        content::TheoraClip clip;
        clip.width = width;
        clip.height = height;
        clip.frames = content::SolidFrames(width, height, colours);
        clip.withVorbis = sound;
        return content::EncodeOggTheora(clip);
    }

    bool Frame() { return game_.Frame(kFrameMs); }
    void Run(const char* script) { g_pEventLoop->RunScript(script, nullptr); }
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> pixels;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({0, 0, 1024, 768}, &pixels));
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        // Pixels are stored row by row, 1024 to a row. Alpha is forced to full so that the result
        // can be compared with the opaque constants above.
        return pixels[size_t(y) * 1024 + size_t(x)] | 0xFF000000u;
    }
    // Rows of the band holding a pixel brighter than grey: drawn text.
    static int BrightRows(const std::vector<uint32_t>& pixels, int top, int bottom) {
        // Tests the green channel: the grey room has 128 and the blue clip 64, so neither passes
        // 160, while light text does. The break counts a row once however many bright pixels it
        // has.
        int rows = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 1024; ++x)
                if ((pixels[size_t(y) * 1024 + size_t(x)] >> 8 & 0xFF) > 160) {
                    ++rows;
                    break;
                }
        return rows;
    }
    // Null when the movie's sound isn't there, which the tests use to see that it has ended with
    // its scene.
    static const CSound* MovieSound(const char* name) {
        const std::string path = std::string("movies\\") + name + ".ogg";
        return g_pSoundManager ? g_pSoundManager->FindSound(path.c_str()) : nullptr;
    }

    testing_support::GameHarness game_;

private:
    void WriteContent() {
        content::ArchiveBuilder text;
        text.Add("text\\interface.txt", "key\ttext\tcorrection\r\ntitle\tMoorfen Movies\r\n");
        content::FontTableWriter fonts;
        for (const content::FontRow& row : content::StandardFontRows()) fonts.Row(row);
        text.Add(content::FONT_TABLE_PATH, fonts.Text());
        // The table LoadNode(1) reads; without its tag row GetNodeTag("after") would have nothing
        // to report.
        text.Add(content::NodeTablePath(1),
                 content::ChapterTableWriter().Section("tags").Tag("after").Text());
        // The table is found by the movie's name. Its first line runs from 0.1 to 3 seconds and
        // the second from 3.5 to 5.
        text.Add(content::SubtitleTablePath("talk"),
                 content::ChapterTableWriter()
                     .Line("talk", "0", "0", "Someone is waiting at the gate.", {}, 0.1f, 3.0f)
                     .Line("talk", "0", "0", "Nobody answers.", {}, 3.5f, 5.0f)
                     .Text());
        // The table is named for the movie "stray", but its row belongs to another conversation,
        // so the movie must not show it.
        text.Add(content::SubtitleTablePath("stray"),
                 content::ChapterTableWriter().Line("elsewhere", "0", "0", "Not this movie.", {}, 0, 3)
                     .Text());
        game_.WriteArchive("text", text);

        // A font that isn't installed is left out without an error; the subtitle test checks for
        // it and skips itself.
        content::ArchiveBuilder interface;
        for (const char* file : {content::DEJAVU_SANS, content::DEJAVU_SANS_BOLD})
            if (auto bytes = content::ReadDejaVuFont(file))
                interface.Add(std::string("interface\\fonts\\") + file, *bytes);
        game_.WriteArchive("interface", interface);

        content::ObjectRecord back;
        back.name = "scenes\\test\\room_back.png";
        back.z = -5000.0f;
        content::SceneWriter room;
        // Takes the place of the scene the game starts with: a plain grey room with no controller,
        // so nothing moves on by itself.
        room.SceneName(content::ScenePath("menu_splash")).ShowInterface(1).Sprite(back).Done();
        content::ArchiveBuilder scenes;
        scenes.Add(content::ScenePath("menu_splash"), room.Bytes());
        scenes.Add(back.name, Png(1024, 768, kRoom));
        scenes.Add("scenes\\ui\\art\\button_skip.png", Png(kSkipWidth, kSkipHeight, kSkip));
        // A second colour for the hover picture lets a single pixel tell which of the two is
        // drawn.
        scenes.Add("scenes\\ui\\art\\button_skip_over.png", Png(kSkipWidth, kSkipHeight, kSkipOver));
        game_.WriteArchive("scenes", scenes);
    }
};

TEST_F(MovieTest, AMoviePlaysItsFramesBetweenTheBandsAndItsEndEndsTheWait) {
    // Four frames of a tenth of a second each.
    WriteMovie("intro", Clip(128, 96, {kRed, kRed, kGreen, kBlue}));
    Run("movie intro, waitfor movie, tag after 1");
    // The first frame runs the "movie" command, after which the movie scene is the current one.
    ASSERT_TRUE(Frame());
    ASSERT_NE(g_pCurrentScene, nullptr);
    EXPECT_STREQ(g_pCurrentScene->m_sceneName.c_str(), "emptymoviescene");
    ASSERT_NE(g_pCurrentScene->m_movie, nullptr);

    // Keeps the pointer off the skip button, or it would show its hover picture.
    game_.MoveMouse(500, 400);
    std::vector<uint32_t> seen;
    // Twenty frames are a full second, against 0.4 seconds of clip, so the loop should end because
    // the wait does.
    for (int i = 0; i < 20 && g_pEventLoop->IsBusy(); ++i) {
        ASSERT_TRUE(Frame());
        const std::vector<uint32_t> pixels = Pixels();
        // The centre of the 128 by 96 picture, whose top left corner is at (0, 84).
        seen.push_back(At(pixels, 64, 84 + 48));
        // Once the room has faded out, beside the picture the screen is black.
        if (g_pSceneManager->GetSceneCount() == 1) {
            EXPECT_EQ(At(pixels, 300, 300), 0xFF000000u);
            EXPECT_EQ(At(pixels, 64, 40), 0xFF000000u) << "the top band";
        }
        EXPECT_TRUE(Near(At(pixels, kSkipRect.left + 5, kSkipRect.top + 5), kSkip));
    }
    EXPECT_FALSE(g_pEventLoop->IsBusy()) << "the movie's end ends the wait";
    // The tag command comes after the wait in the script, so its value shows that the script went
    // on.
    EXPECT_EQ(GetNodeTag("after"), 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](uint32_t p) { return Near(p, kRed); }));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](uint32_t p) { return Near(p, kGreen); }));
    EXPECT_TRUE(Near(seen.back(), kBlue)) << "the last frame stays";

    // A finished movie keeps telling its end: a later wait ends with the next frame's report.
    Run("waitfor movie");
    EXPECT_EQ(game_.FramesUntilIdle(5, kFrameMs), 2);
}

TEST_F(MovieTest, TheSkipButtonEndsTheWaitAQuarterSecondAfterAClickOnIt) {
    // Thirteen seconds with a sound track: a stream must fill both of its buffers to play.
    WriteMovie("long", Clip(64, 48, std::vector<uint32_t>(130, kGreen), /*sound=*/true));
    Run("movie long, waitfor movie");
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    const CSound* sound = MovieSound("long");
    ASSERT_NE(sound, nullptr) << "the sound track streams from the movie's own file";
    EXPECT_EQ(sound->GetChannel(), SOUND_MOVIE);

    // A click beside the button does nothing.
    game_.MoveMouse(float(kSkipRect.left - 2), float(kSkipRect.top + 5));
    game_.Send(platform::WM_LBUTTONDOWN);
    game_.Send(platform::WM_LBUTTONUP);
    // Half a second, twice the button's delay: had the click counted, the wait would be over by
    // now.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Frame());
    EXPECT_TRUE(g_pEventLoop->IsCurrent("waitfor", "movie"));

    game_.MoveMouse(float(kSkipRect.left + 5), float(kSkipRect.top + 5));
    // The hover picture appears with the next frame drawn, not with the move itself.
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Near(At(Pixels(), kSkipRect.left + 5, kSkipRect.top + 5), kSkipOver))
        << "the hover picture under the pointer";
    game_.Send(platform::WM_LBUTTONDOWN);
    game_.Send(platform::WM_LBUTTONUP);
    int frames = 0;
    while (g_pEventLoop->IsBusy() && frames < 20) {
        ASSERT_TRUE(Frame());
        ++frames;
    }
    // Five frames make 250 ms; a sixth is allowed for where the click falls between frames.
    EXPECT_GE(frames, 5) << "0.25 s of 50 ms frames";
    EXPECT_LE(frames, 6);
    // Less than a second of the thirteen has been played, so the wait ended by the click and not
    // by the clip's end. Skipping ends the wait alone; picture and sound go on until the scene
    // changes.
    ASSERT_NE(g_pCurrentScene->m_movie, nullptr) << "the movie plays on until the scene changes";
    EXPECT_NE(MovieSound("long"), nullptr);
    LeaveMovie();
    EXPECT_EQ(MovieSound("long"), nullptr) << "the movie's sound goes with its scene";
}

TEST_F(MovieTest, SubtitlesShowInTheBottomBandAtTheirTimesAndOnlyForTheirMovie) {
    if (!content::ReadDejaVuFont(content::DEJAVU_SANS)) GTEST_SKIP() << "fonts-dejavu-core missing";
    for (const char* name : {"talk", "stray"}) {
        SCOPED_TRACE(name);
        // Forty frames make four seconds, longer than the 1.5 seconds watched below, so the movie
        // doesn't end while the band is being checked.
        WriteMovie(name, Clip(64, 48, std::vector<uint32_t>(40, kBlue)));
        Run((std::string("movie ") + name + ", waitfor movie").c_str());
        int bright = 0;
        for (int i = 0; i < 30; ++i) {
            ASSERT_TRUE(Frame());
            // The bottom band starts at 684, below the 84 pixels of the top band and 600 of
            // picture. The highest count is kept, as the line shows for just part of the time
            // watched.
            bright = std::max(bright, BrightRows(Pixels(), 684, 768));
        }
        if (std::string(name) == "talk") {
            EXPECT_GT(bright, 5) << "the line shows in the bottom band";
        } else {
            // The stray row covers 0 to 3 seconds, the whole time watched, so it's the
            // conversation's name and not the time that keeps it hidden.
            EXPECT_EQ(bright, 0) << "rows of another conversation show nothing";
        }
        LeaveMovie();
    }
}

TEST_F(MovieTest, AMoviePlayedAgainReadsItsSubtitlesOnce) {
    WriteMovie("talk", Clip(32, 32, {kRed}));
    // Counts the loaded lines that belong to "talk", for which the table has two. Reading the
    // table again on the second play would make it four.
    auto rows = [] {
        int count = 0;
        for (const auto& line : g_dialogueLines)
            count += CompareNoCase(line->conversationId.c_str(), "talk") == 0;
        return count;
    };
    for (int play = 0; play < 2; ++play) {
        Run("movie talk");
        ASSERT_TRUE(Frame());
        EXPECT_EQ(rows(), 2) << play;
    }
}

TEST_F(MovieTest, MissingDamagedOddOrTooLargeMoviesNeverFault) {
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
        int maxTexture;     // the device's largest texture side
        int picture;        // the red picture shows at (0, 84): 1 yes, 0 no, -1 either
    };
    // Theora codes pictures in blocks of 16, so 37 by 21 is stored as 48 by 32 and has to be cut
    // back to its real size.
    const std::string odd = Clip(37, 21, std::vector<uint32_t>(5, kRed));
    const Case cases[] = {
        {"missing", "", 2048, 0},
        {"not a movie", std::string(5000, 'x'), 2048, 0},
        {"damaged", content::DamagePageBodies(odd, 2, 7), 2048, -1},
        {"odd size", odd, 2048, 1},
        {"no texture", odd, 16, 0},
        {"wider than the screen", Clip(1100, 40, std::vector<uint32_t>(5, kRed)), 2048, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a limit of 16 no texture can hold the 37 by 21 picture. The movie then shows
        // nothing, yet its wait must still end.
        platform::SetMaxTextureSizeForTests(c.maxTexture, c.maxTexture);
        if (!c.bytes.empty()) WriteMovie("case", c.bytes);
        Run("movie case, waitfor movie, tag after 1");
        bool red = false;
        // Thirty frames are 1.5 seconds, three times the length of the five-frame clips, so a wait
        // still running afterwards is stuck.
        for (int i = 0; i < 30 && g_pEventLoop->IsBusy(); ++i) {
            ASSERT_TRUE(Frame());
            // Five pixels in and two rows below the picture's top, a point that even the smallest
            // clip covers and that the over-wide one shows too.
            red = red || Near(At(Pixels(), 5, 86), kRed);
        }
        EXPECT_FALSE(g_pEventLoop->IsBusy()) << "the wait ends";
        // A damaged clip may or may not yield a frame, so -1 leaves the picture unchecked; what
        // counts is that the wait ends.
        if (c.picture >= 0) {
            EXPECT_EQ(red, c.picture == 1);
        }
        SetNodeTag("after", 0);
        // The cases share one file name, so the file is removed or a case without its own would
        // play the one before.
        std::remove((game_.WorkDir() + "/movies/case.ogg").c_str());
        LeaveMovie();
    }
    // The limit belongs to the platform layer, not to this fixture, so it's set back for the tests
    // that follow.
    platform::SetMaxTextureSizeForTests(2048, 2048);
}

}  // namespace
