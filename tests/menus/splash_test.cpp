// The splash: the logos beside the game shown one after another, by time or by a click or key,
// and then the main menu.

#include "controllers/menus/menu_splash.h"
#include "tests/menus/menu_fixture.h"
#include "tools/content/pictures.h"

namespace menus_test {
namespace {

class SplashTest : public MenuGame {
protected:
    // A player exists, so the menu opens no dialog of its own.
    void SetUp() override {
        MenuGame::SetUp();
        PutSlot(0, SlotBytes("Ann"));
    }
    static CMenuSplash* Splash() {
        return g_pCurrentScene ? dynamic_cast<CMenuSplash*>(g_pCurrentScene->m_controller.get())
                               : nullptr;
    }
    static std::string Logo() {
        CGameObject* logo = g_pCurrentScene ? g_pCurrentScene->FindObject("logo", 0, CLASS_NONE) : nullptr;
        return logo ? logo->m_name.c_str() : "";
    }
    void WithSecondLogo() {
        PutLoose("logo2.jpg", content::EncodeJpeg(content::SolidPicture(1024, 768, kLogo2Colour)));
    }
    // Frames until the splash shows its first logo faded in and waits.
    void Shown() { ASSERT_TRUE(SettleIn("menu_splash")); }
    // Frames of 50 ms while the condition does not hold; their number (limit + 1 if never).
    template <class Done>
    int FramesUntil(Done done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            game.Frame(50);
        }
        return done() ? limit : limit + 1;
    }
    static bool Near(uint32_t a, uint32_t b) {
        int d = 0;
        for (int shift : {0, 8, 16}) d += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
        return d < 24;
    }
};

TEST_F(SplashTest, EachLogoShowsFiveSecondsThenTheMenuTakesOver) {
    WithSecondLogo();
    ASSERT_TRUE(Start());
    Shown();
    EXPECT_EQ(Logo(), "logo1.jpg");
    EXPECT_TRUE(Near(PixelAt(512, 384), kLogo1Colour));

    // The clock has run since the splash opened; the logo stays until five seconds have passed.
    ASSERT_NE(Splash(), nullptr);
    const int left = int((5.0f - Splash()->m_logoTimer) / 0.05f);
    Frames(left - 2);
    EXPECT_EQ(Logo(), "logo1.jpg");
    EXPECT_FALSE(g_pEventLoop->IsBusy());
    EXPECT_LE(FramesUntil([] { return Logo() == "logo2.jpg"; }), 14);
    Shown();
    EXPECT_TRUE(Near(PixelAt(512, 384), kLogo2Colour));
    EXPECT_EQ(Splash()->m_logoNumber, 2);

    // No third logo: the menu, told to put the profiles in order (it read Ann's slot).
    const int frames = FramesUntil([] { return SceneName() == "menu_main"; });
    EXPECT_GT(frames, 85);
    EXPECT_LT(frames, 110);
    ASSERT_TRUE(SettleIn("menu_main"));
    EXPECT_EQ(Stack(), std::vector<std::string>{"menu_main"});
    EXPECT_STREQ(g_pGameState->CurrentProfile().name.c_str(), "Ann");
}

struct SkipCase {
    const char* name;
    bool secondLogo;
    bool byKey;
    const char* next;  // the scene after the skip
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SplashSkipTest : public SplashTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(SplashSkipTest, AClickOrKeyMovesOnAtOnce) {
    const SkipCase& c = GetParam();
    if (c.secondLogo) WithSecondLogo();
    ASSERT_TRUE(Start());
    Shown();
    game.Frame(50);
    if (c.byKey) {
        Key('x');
    } else {
        Click(600, 400);
    }
    // The next frame starts the fade; it lasts a quarter of a second, not five.
    EXPECT_LE(FramesUntil([&] {
                  return c.secondLogo ? Logo() == "logo2.jpg" : SceneName() == "menu_main";
              }),
              20);
    ASSERT_TRUE(SettleIn(c.next));
    if (c.secondLogo) {
        EXPECT_EQ(Logo(), "logo2.jpg");
    }
}

INSTANTIATE_TEST_SUITE_P(Skips, SplashSkipTest,
                         testing::Values(SkipCase{"ClickToTheSecondLogo", true, false, "menu_splash"},
                                         SkipCase{"KeyToTheSecondLogo", true, true, "menu_splash"},
                                         SkipCase{"ClickToTheMenu", false, false, "menu_main"},
                                         SkipCase{"KeyToTheMenu", false, true, "menu_main"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashTest, KeysAndClicksDuringAFadeAreIgnored) {
    WithSecondLogo();
    ASSERT_TRUE(Start());
    Shown();
    Key(' ');
    game.Frame(50);
    ASSERT_FALSE(g_pInterface->IsFadeIdle());
    // Pressed while the screen fades: no further logo is skipped.
    Key(' ');
    Click(600, 400);
    ASSERT_TRUE(SettleIn("menu_splash"));
    EXPECT_EQ(Logo(), "logo2.jpg");
    Frames(40);  // two seconds on the second logo
    EXPECT_EQ(SceneName(), "menu_splash");
    EXPECT_EQ(Splash()->m_logoNumber, 2);
}

TEST_F(SplashTest, ASplashWithoutALogoObjectStillReachesTheMenu) {
    content::SceneWriter splash;
    splash.SceneName(content::ScenePath("menu_splash")).Controller("menu_splash").ShowInterface(0);
    PutScene("menu_splash", splash);
    WithSecondLogo();
    ASSERT_TRUE(Start());
    // Two logo numbers of five seconds each, with nothing shown.
    EXPECT_GT(FramesUntil([] { return SceneName() == "menu_main"; }), 190);
    ASSERT_TRUE(SettleIn("menu_main"));
}

TEST_F(SplashTest, ALogoNameIsMatchedOnDiskWhateverItsCase) {
    PutLoose("LOGO2.JPG", content::EncodeJpeg(content::SolidPicture(1024, 768, kLogo2Colour)));
    ASSERT_TRUE(Start());
    Shown();
    Click(600, 400);
    EXPECT_LE(FramesUntil([] { return Logo() == "logo2.jpg"; }), 20);
    ASSERT_TRUE(SettleIn("menu_splash"));
    EXPECT_TRUE(Near(PixelAt(512, 384), kLogo2Colour));
}

}  // namespace
}  // namespace menus_test
