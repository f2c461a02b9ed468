/*
 * Builds small scene and picture archives, then plays them through the real scene manager and
 * checks the outcome in the event queue and in the rendered pixels. WriteContent supplies a
 * full-screen white hall, a lever and a centred pop-up. The tests change to the hall, call
 * SettleIn to run frames until the fade and the queue are done, and then click or render. Where
 * the fixture brings no scene manager, the class owns one and steps and draws it by hand, so Frame
 * and Render have two paths. Clicks belong after SettleIn, because a scene that is still fading or
 * a queued command would blur what the click caused.
 */
#include "tests/interface/interface_fixture.h"
#include "shell/text_util.h"
#include "tools/content/scene_writer.h"

using namespace interface_test;

namespace {

// Scenes read from scene files: a white hall with a lever that opens a close-up, and the
// close-up, a 400 by 300 pop-up with the border whose script closes it.
class RealScenes : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // Made where the base set-up left no manager. Whether m_ownScenes is set later decides
        // which path Frame and Render take.
        if (!g_pSceneManager) m_ownScenes = std::make_unique<CSceneManager>();
    }
    void TearDown() override {
        // Released before the base tear-down, so the manager goes while what the fixture set up
        // still stands.
        m_ownScenes.reset();
        InterfaceTest::TearDown();
    }

    void WriteContent() override {
        InterfaceTest::WriteContent();
        using content::ObjectRecord;
        // The picture path doubles as the object's name. A null event leaves the record's event
        // field as constructed, which suits plain backgrounds.
        auto sprite = [](const char* picture, float x, float y, float z, const char* event) {
            ObjectRecord record;
            record.name = picture;
            record.x = x;
            record.y = y;
            record.z = z;
            if (event) record.event = event;
            return record;
        };
        ObjectRecord lever =
            sprite("scenes\\test\\lever.png", 300, 300, 0, "scene open test_closeup");
        // The hit rectangle matches the 50 by 50 picture placed at (300, 300), so the test's click
        // at (325, 325) falls in its middle.
        lever.left = 300;
        lever.top = 300;
        lever.right = 350;
        lever.bottom = 350;
        content::SceneWriter hall;
        hall.SceneName("scenes\\test\\test_hall.mor")
            .ShowInterface(1)
            .Sprite(sprite("scenes\\test\\hall_back.png", 0, 0, -5000, nullptr))
            .Sprite(lever)
            .Done();
        // Centred, the close-up's objects move by (312, 234 - 62): the border lands at (0, 0).
        content::SceneWriter closeup;
        closeup.SceneName("scenes\\test\\test_closeup.mor")
            .ShowInterface(1)
            .Sprite(sprite("scenes\\test\\closeup_back.png", 0, 0, -5000, nullptr))
            .Sprite(sprite("ui\\art\\border.png", -312, -172, 6000, "scene close"))
            .Done();

        content::ArchiveBuilder scenes;
        scenes.Add(content::ScenePath("test_hall"), hall.Bytes());
        scenes.Add(content::ScenePath("test_closeup"), closeup.Bytes());
        auto png = [](int w, int h, uint32_t argb) {
            return content::EncodePng(content::SolidPicture(w, h, argb), true);
        };
        // The hall is pure white and fills the screen, which lets the pause test read the strength
        // of a shade straight from a pixel.
        scenes.Add("scenes\\test\\hall_back.png", png(1024, 768, 0xFFFFFFFF));
        scenes.Add("scenes\\test\\lever.png", png(50, 50, 0xFF808080));
        scenes.Add("scenes\\test\\closeup_back.png", png(400, 300, 0xFF404040));
        game.WriteArchive("scenes", scenes);
        content::ArchiveBuilder ui;
        // Forty pixels square from (0, 0) once shifted, so the test's click at (10, 10) lies on
        // the border.
        ui.Add("ui\\art\\border.png", png(40, 40, 0xFF000000));
        game.WriteArchive("ui", ui);
    }

    // Frames until the current scene is the named one, fully faded in, with nothing queued.
    void SettleIn(const char* name) {
        // The test comes before the frame, so a scene that has already settled costs no time. The
        // count is part of it because the pop-up lies over the hall: two scenes while it is open,
        // and one again only when it has really gone.
        for (int i = 0; i < 60; ++i) {
            if (g_pCurrentScene && StrStrNoCase(g_pCurrentScene->m_sceneName.c_str(), name) &&
                !g_pCurrentScene->m_fadingIn && !g_pEventLoop->IsBusy() &&
                g_pSceneManager->GetSceneCount() == (std::string(name) == "test_hall" ? 1u : 2u))
                return;
            Frame();
        }
        // FAIL returns from this helper alone; the calling test carries on with its next line.
        FAIL() << "never settled in " << name;
    }
    void Frame() {
        // The same step twice, once in seconds and once in milliseconds; the two must stay equal
        // or the scenes and the game would drift apart.
        if (m_ownScenes) m_ownScenes->Update(0.016f);
        game.Frame(16);
    }
    std::vector<uint32_t> Render() {
        if (m_ownScenes) {
            g_pd3dDevice->Clear(0, nullptr, platform::D3DCLEAR_TARGET, 0x01000000, 1.0f, 0);
            g_pd3dDevice->BeginScene();
            // Scenes first, interface second: the interface has to be painted over them.
            m_ownScenes->Draw();
            ui->Draw();
            g_pd3dDevice->EndScene();
        } else {
            AppRender();
        }
        std::vector<uint32_t> pixels;
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({0, 0, 1024, 768}, &pixels));
        return pixels;
    }

private:
    std::unique_ptr<CSceneManager> m_ownScenes;
};

TEST_F(RealScenes, ALeverOpensTheCloseUpAndAClickOutsideItClosesIt) {
    ASSERT_TRUE(g_pSceneManager->ChangeScene("test_hall", ""));
    SettleIn("test_hall");
    Click(325, 325);
    EXPECT_EQ(Queue(), (Log{"scene open"}));
    SettleIn("test_closeup");
    ASSERT_EQ(g_pCurrentScene->m_depth, 1);
    ASSERT_TRUE(ui->IsInputAllowed());

    // The pop-up covers x 312 to 711 and y 172 to 471, so the first two points are its opposite
    // corner pixels.
    const std::pair<float, float> staying[] = {{312, 172}, {711, 471}, {10, 10}, {325, 700}};
    for (auto [x, y] : staying) {
        Click(x, y);
        EXPECT_TRUE(Queue().empty()) << "inside the pop-up, on the border or in the bar strip: "
                                      << x << "," << y;
    }
    // 312 + 400 = 712 is the first column outside. The height of 300 is within the pop-up, so x
    // alone makes this click close it.
    Click(712, 300);
    EXPECT_EQ(Queue(), (Log{"scene close"})) << "just right of the pop-up";
    SettleIn("test_hall");
}

TEST_F(RealScenes, ThePauseScreenShadesTheSceneBelowItsTexts) {
    ASSERT_TRUE(g_pSceneManager->ChangeScene("test_hall", ""));
    SettleIn("test_hall");
    g_cursorOutside = true;
    std::vector<uint32_t> pixels = Render();
    // The unshaded reference: white here proves that the dark corners below come from the pause
    // screen.
    EXPECT_EQ(pixels[10 * 1024 + 10] & 0xFFFFFF, 0xFFFFFFu);

    g_appPaused = true;
    pixels = Render();
    // Both flags are globals and are put back before the checks.
    g_appPaused = false;
    g_cursorOutside = false;
    // White under a black shade of alpha 224 leaves 255 - 224 = 31; the tolerance of 2 covers
    // rounding in the blend.
    for (auto [x, y] : {std::pair{10, 10}, {1000, 10}, {10, 760}, {1000, 760}})
        EXPECT_NEAR(int(pixels[size_t(y) * 1024 + x] >> 16 & 0xFF), 31, 2) << x << "," << y;
    int bright = 0;
    // Shaded white stays near 31, so a red value above 150 in these middle rows can only be text
    // drawn after the shade.
    for (int y = 330; y < 440; ++y)
        for (int x = 0; x < 1024; ++x) bright += (pixels[size_t(y) * 1024 + x] >> 16 & 0xFF) > 150;
    EXPECT_GT(bright, 100) << "the pause lines over the shade";
}

}  // namespace
