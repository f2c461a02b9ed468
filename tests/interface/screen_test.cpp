/*
 * Checks what the interface paints by reading the back buffer: the shade, the fade and the pause
 * screen. OverWhite clears to white and runs one drawing, so a black shade of alpha a leaves a
 * grey of 255 - a that At and Red can pick out. BrightRows finds text by its brightness instead,
 * without depending on the shapes of the letters. The pause test sends window messages in the
 * order a user would cause them, since pausing, painting and resuming build on one another.
 */
#include <cstdlib>

#include "tests/interface/interface_fixture.h"
#include "tools/content/scene_writer.h"

using namespace interface_test;
using platform::RECT;

namespace {

// One channel is enough, as black over white gives equal red, green and blue. The shift binds
// tighter than the mask.
int Red(uint32_t p) { return int(p >> 16 & 0xFF); }

class Screen : public InterfaceTest {
protected:
    // A bare scene that shows the interface, for the pause.
    void WriteContent() override {
        InterfaceTest::WriteContent();
        content::SceneWriter room;
        // No sprites, so the picture stays dark and bright rows can be put down to the pause text.
        room.SceneName("scenes\\test\\test_room.mor").ShowInterface(1).Done();
        content::ArchiveBuilder scenes;
        scenes.Add("scenes\\test\\test_room.mor", room.Bytes());
        game.WriteArchive("scenes", scenes);
    }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({0, 0, 1024, 768}, &pixels));
        return pixels;
    }
    // The back buffer white, then the drawing.
    std::vector<uint32_t> OverWhite(const std::function<void()>& draw) {
        g_pd3dDevice->Clear(0, nullptr, platform::D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
        EXPECT_EQ(g_pd3dDevice->BeginScene(), platform::D3D_OK);
        // Runs between BeginScene and EndScene; the callback must not open a scene of its own.
        draw();
        g_pd3dDevice->EndScene();
        return Pixels();
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        // Pixels lie row by row, 1024 to a row. Nothing checks the range, so x must be 0 to 1023
        // and y 0 to 767.
        return pixels[size_t(y) * 1024 + size_t(x)];
    }
    // Rows holding any pixel brighter than the threshold, between two rows.
    static int BrightRows(const std::vector<uint32_t>& pixels, int top, int bottom, int threshold) {
        // The row at bottom is not included, and the break counts a row once however many bright
        // pixels it holds.
        int rows = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 1024; ++x) {
                if (Red(At(pixels, x, y)) > threshold) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
};

TEST_F(Screen, TheShadeDarkensExactlyItsRectangleOrTheWholeScreen) {
    std::vector<uint32_t> p = OverWhite([this] { ui->DrawShade(0, nullptr); });
    EXPECT_EQ(Red(At(p, 500, 400)), 255) << "alpha 0 draws nothing";

    // A null rectangle means the whole screen, hence the corner pixels. 255 - 224 = 31.
    p = OverWhite([this] { ui->DrawShade(224, nullptr); });
    for (auto [x, y] : {std::pair{0, 0}, {1023, 767}, {512, 384}, {0, 767}})
        EXPECT_NEAR(Red(At(p, x, y)), 31, 2) << x << "," << y;

    // Right and bottom are exclusive: 199 and 149 are the last shaded column and row. Inside, 255
    // - 128 = 127.
    const RECT band{100, 100, 200, 150};
    p = OverWhite([&] { ui->DrawShade(128, &band); });
    for (auto [x, y] : {std::pair{100, 100}, {199, 149}, {150, 125}})
        EXPECT_NEAR(Red(At(p, x, y)), 127, 2) << "inside " << x << "," << y;
    // One pixel beyond each edge, compared exactly because untouched white has no blend to round.
    for (auto [x, y] : {std::pair{99, 120}, {200, 120}, {150, 99}, {150, 150}})
        EXPECT_EQ(Red(At(p, x, y)), 255) << "outside " << x << "," << y;
}

TEST_F(Screen, TheFadeShadeCoversTheScreenAtItsAlpha) {
    MakeScene();
    // The rate is in alpha per second: 1000 x 0.128 s gives alpha 128, and white drops to 127.
    ui->StartFade(SCREEN_FADE_OUT, nullptr, 1000.0f);
    ui->Update(0.128f);
    g_cursorOutside = true;
    std::vector<uint32_t> p = OverWhite([this] { ui->Draw(); });
    g_cursorOutside = false;
    EXPECT_NEAR(Red(At(p, 10, 10)), 127, 2);
    EXPECT_NEAR(Red(At(p, 1000, 700)), 127, 2);
}

TEST_F(Screen, APausedWindowPaintsThePauseScreen) {
    // The text rows below cannot be checked without the font, so the test is skipped instead of
    // failing.
    if (!content::ReadDejaVuFont(content::DEJAVU_SANS)) GTEST_SKIP() << "fonts-dejavu-core missing";
    ASSERT_TRUE(g_pSceneManager->ChangeScene("test_room", ""));
    // Waits for the end of the fade-in, 30 frames at most, so that it does not mix with the pause
    // screen.
    for (int i = 0; i < 30 && g_pCurrentScene && g_pCurrentScene->m_fadingIn; ++i) game.Frame();
    g_cursorOutside = true;
    game.Send(platform::WM_ACTIVATEAPP, 0);
    ASSERT_TRUE(g_appPaused);

    game.Send(platform::WM_PAINT);
    std::vector<uint32_t> paused = Pixels();
    // "Paused" sits on the middle line from above, "Click to continue" just below it.
    EXPECT_GT(BrightRows(paused, 330, 384, 150), 5);
    // Row 384 is half of 768, the line that parts the two texts.
    EXPECT_GT(BrightRows(paused, 384, 440, 150), 5);
    // Above and below the texts nothing may exceed 40, which pins them to the middle band.
    EXPECT_EQ(BrightRows(paused, 0, 300, 40), 0);
    EXPECT_EQ(BrightRows(paused, 470, 768, 40), 0);
    // The bare scene is too dark to show a shade, so the interface is drawn once more over white.
    std::vector<uint32_t> shaded = OverWhite([this] { ui->Draw(); });
    EXPECT_NEAR(Red(At(shaded, 5, 5)), 31, 2) << "the shade of 224 over the scene";
    EXPECT_NEAR(Red(At(shaded, 1018, 760)), 31, 2);

    // The click that reactivates the window resumes; the next paint has no pause screen.
    game.Send(platform::WM_ACTIVATEAPP, 1);
    game.Send(platform::WM_LBUTTONDOWN);
    ASSERT_FALSE(g_appPaused);
    AppRender();
    // With the pause over, not one bright row is left on the whole screen.
    EXPECT_EQ(BrightRows(Pixels(), 0, 768, 40), 0);
    g_cursorOutside = false;
}

}  // namespace
