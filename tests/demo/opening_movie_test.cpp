// The demo's opening movie, as a new game starts it: daybreak over the marsh between the black
// bands, its tune on the movie channel, two subtitles, and the skip button that leads on to the
// hall.

#include "engine/scene/movie.h"
#include "shell/sound.h"
#include "tests/demo/demo_fixture.h"

namespace demo_test {
namespace {

constexpr int kRate = 48000;

class OpeningMovie : public DemoGame {
protected:
    // The sound mixes into a loopback device advanced with each frame, so the movie's stream
    // plays as it would on a sound card.
    void Frame() {
        std::vector<float> samples(2 * kRate * 16 / 1000);
        g_pSoundManager->RenderLoopback(samples.data(), int(samples.size() / 2));
        game.Frame(16);
    }
    bool InMovie() const {
        return g_pCurrentScene && g_pCurrentScene->m_movie &&
               g_pEventLoop->IsCurrent("waitfor", "movie");
    }
    Rgb PixelNow(int x, int y) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels));
        return pixels.empty() ? Rgb{-1, -1, -1} : ToRgb(pixels[0]);
    }
    // Rows of the bottom band that hold a bright pixel: the subtitle's letters.
    int SubtitleRows() {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({0, 684, 1024, 768}, &pixels));
        int rows = 0;
        for (int y = 0; y < 84; ++y)
            for (int x = 0; x < 1024; ++x)
                if (ToRgb(pixels[size_t(y) * 1024 + size_t(x)]).g > 180) {
                    ++rows;
                    break;
                }
        return rows;
    }
};

TEST_F(OpeningMovie, ANewGameOpensOnDaybreakWithSubtitlesAndTheSkipButtonLeadsToTheHall) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachMenu());
    delete g_pSoundManager;
    new CSoundManager();
    ASSERT_TRUE(g_pSoundManager->InitLoopback(kRate));
    game.MoveMouse(512, 400);
    Click(512, 254);  // "New game"
    for (int i = 0; i < 200 && !InMovie(); ++i) Frame();
    ASSERT_TRUE(InMovie()) << SceneName();

    const CSound* tune = g_pSoundManager->FindSound("movies\\intro.ogg");
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->GetChannel(), SOUND_MOVIE);

    // Night first, then the sky pales; the bands stay black; a subtitle shows in the bottom band.
    for (int i = 0; i < 40; ++i) Frame();
    const Rgb early = PixelNow(100, 100);
    int subtitle = 0;
    for (int i = 0; i < 150; ++i) {
        Frame();
        subtitle = std::max(subtitle, SubtitleRows());
    }
    const Rgb later = PixelNow(100, 100);
    EXPECT_GT(later.r + later.g + later.b, early.r + early.g + early.b + 30)
        << early.r << " " << early.g << " " << early.b << " -> " << later.r << " " << later.g << " "
        << later.b;
    EXPECT_LT(Distance(PixelNow(100, 40), Rgb{0, 0, 0}), 8) << "the top band";
    EXPECT_GT(subtitle, 5);

    // The skip button in the top band ends the movie's wait; the hall follows.
    const platform::RECT skip = g_pCurrentScene->m_movie->SkipRect();
    EXPECT_EQ(skip.right, 1014);
    Click((skip.left + skip.right) / 2, (skip.top + skip.bottom) / 2);
    ASSERT_TRUE(SettleIn("node1_hall", 120));
    EXPECT_EQ(g_pSoundManager->FindSound("movies\\intro.ogg"), nullptr) << "the tune goes with it";
}

}  // namespace
}  // namespace demo_test
