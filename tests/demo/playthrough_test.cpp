#include "tests/demo/demo_fixture.h"

namespace demo_test {
namespace {

constexpr Rgb kDoor{0x4a, 0x30, 0x20};
constexpr Rgb kGateClosed{0x30, 0x38, 0x38};
constexpr Rgb kChestPanelEdge{0x91, 0x7f, 0x6f};  // the panel's frame, blended with cream
constexpr Rgb kJournalCover{0x6a, 0x24, 0x30};
constexpr Rgb kTipsButton{0xb0, 0x90, 0x60};
constexpr Rgb kButtonFace{0x6a, 0x50, 0x30};
constexpr Rgb kButtonHover{0x8a, 0x70, 0x50};
constexpr Rgb kJournalPage{0xe8, 0xdc, 0xc0};
constexpr int kBarTop = 768 - 156;

// The whole chapter as a player plays it: the logos, the menu, the hall, the close-up with the
// key, the journal, the gate opened with the key, the tower; then the menu continues it.
TEST_F(DemoGame, APlayerPlaysTheChapterAndTheSavedProfileContinuesIt) {
    ASSERT_TRUE(Start());
    for (int i = 0; i < 60 && !StrStrNoCase(SceneName().c_str(), "menu_splash"); ++i) Frames(1);
    ASSERT_TRUE(StrStrNoCase(SceneName().c_str(), "menu_splash")) << SceneName();
    Frames(40);  // the first logo faded in: a night sky above the marsh
    CGameObject* logo = g_pCurrentScene->FindObject("logo", 0, CLASS_NONE);
    ASSERT_NE(logo, nullptr);
    EXPECT_STREQ(logo->m_name.c_str(), "logo1.jpg");
    Rgb sky = Pixel(20, 20);
    EXPECT_GT(sky.b, sky.r + 8) << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_TRUE(SoundLoaded("sounds\\music\\splash.ogg"));

    // The saved player is greeted by the menu; "New game" starts the chapter.
    ASSERT_TRUE(ReachMenu());
    Frames(1);
    ASSERT_EQ(g_pCurrentScene->m_textList.Entries().size(), 1u);
    EXPECT_EQ(g_pCurrentScene->m_textList.Entries()[0]->text, "Welcome back to Moorfen, Tester.");
    Click(512, 254);
    ASSERT_TRUE(SettleIn("node1_hall"));
    EXPECT_EQ(g_pGameState->GetNode(), 1);
    EXPECT_EQ(g_pSceneManager->GetSceneCount(), 1u);
    EXPECT_LT(Distance(Pixel(500, 200), kDoor), 60);
    EXPECT_TRUE(SoundLoaded("sounds\\music\\hall.ogg"));
    EXPECT_FALSE(SoundLoaded("sounds\\music\\splash.ogg")) << "each scene has its own track";
    EXPECT_EQ(g_pSoundManager->GetChannelSoundCount(SOUND_AMBIENT), 1) << "the wind loop";

    // The bar of a plain scene: the menu and books tab faces, the inventory tab and the tips
    // button, each lit under the mouse.
    EXPECT_LT(Distance(Pixel(978, kBarTop + 83), kTipsButton), 60);
    EXPECT_LT(Distance(Pixel(20, kBarTop + 40), kButtonFace), 40) << "the menu's face";
    game.MoveMouse(60, kBarTop + 100);
    Frames(2);
    EXPECT_LT(Distance(ShownPixel(20, kBarTop + 40), kButtonHover), 40) << "the menu lit";
    EXPECT_LT(Distance(Pixel(530, kBarTop + 38), kButtonFace), 40) << "the books tab's face";

    // The journal on the floor is a book: its picture shows where it was taken, then flies
    // into the books tab.
    Click(330, 520);
    EXPECT_TRUE(SoundLoaded("sounds\\click.ogg"));
    Frames(40);
    EXPECT_LT(Distance(Pixel(270, 520), kJournalCover), 40) << "the taken journal's picture";
    ASSERT_TRUE(SettleIn("node1_hall"));
    EXPECT_EQ(g_pGameState->GetBookState(FindInventoryItem("book_journal")->row), ITEM_CARRIED);
    EXPECT_EQ(g_pInGameBar->m_tab, BAR_TAB_BOOKS);
    EXPECT_LT(Distance(Pixel(188, kBarTop + 81), kJournalCover), 40) << "its icon in the slot";

    // Clicked in the bar, the journal opens its book scene over the hall; a click outside it
    // closes it.
    Click(200, kBarTop + 93);
    Frames(1);
    EXPECT_TRUE(SoundLoaded("sounds\\book.ogg"));
    ASSERT_TRUE(SettleIn("books_book_journal"));
    EXPECT_EQ(g_pSceneManager->GetSceneCount(), 2u);
    EXPECT_FALSE(g_pInGameBar->IsActive()) << "a book scene leaves the bar alone";
    const CGameObject* pages = g_pCurrentScene->FindObject("_back", 0, 0);
    ASSERT_NE(pages, nullptr);
    EXPECT_LT(Distance(Pixel(int(pages->m_position.x) + 60, int(pages->m_position.y) + 30),
                       kJournalPage),
              60);
    Click(100, 100);
    ASSERT_TRUE(SettleIn("node1_hall"));
    EXPECT_EQ(g_pSceneManager->GetSceneCount(), 1u);

    // The chest opens a close-up over the hall; the key lies in it.
    Click(700, 480);
    ASSERT_TRUE(SettleIn("node1_chest"));
    EXPECT_EQ(g_pSceneManager->GetSceneCount(), 2u);
    EXPECT_LT(Distance(Pixel(272 + 2, 162 + 160), kChestPanelEdge), 60) << "centred above the bar";
    Click(272 + 190 + 80, 162 + 140 + 20);
    ASSERT_TRUE(SettleIn("node1_chest"));
    EXPECT_EQ(g_pGameState->GetItemState(FindInventoryItem("key")->row), ITEM_CARRIED);
    Click(272 + 100, 162 + 100);
    EXPECT_EQ(g_pSceneManager->GetSceneCount(), 2u) << "a click inside the pop-up keeps it";
    Click(100, 100);
    ASSERT_TRUE(SettleIn("node1_hall"));
    EXPECT_EQ(g_pSceneManager->GetSceneCount(), 1u);

    // Through the door to the garden, whose first visit sets its tag.
    Click(500, 300);
    EXPECT_TRUE(SoundLoaded("sounds\\door.ogg"));
    ASSERT_TRUE(SettleIn("node1_garden"));
    EXPECT_EQ(GetNodeTag("garden_seen"), 1);
    EXPECT_LT(Distance(Pixel(512, 330), kGateClosed), 40);

    // The key opens the gate: the open gate shows the garden through it.
    Click(512, 330);
    // The chime is short: on a loaded machine it may be over before the gate settles.
    bool gateHeard = false;
    for (int i = 0; i < 120 && !gateHeard; ++i) {
        Frames(1);
        gateHeard = SoundLoaded("sounds\\gate.ogg");
    }
    EXPECT_TRUE(gateHeard);
    ASSERT_TRUE(SettleIn("node1_garden"));
    EXPECT_EQ(GetNodeTag("gate_open"), 1);
    // The bar marks the key used a moment after the use.
    auto keyState = [] { return g_pGameState->GetItemState(FindInventoryItem("key")->row); };
    for (int i = 0; i < 200 && keyState() != ITEM_USED; ++i) Frames(1);
    EXPECT_EQ(keyState(), ITEM_USED);
    EXPECT_GT(Distance(Pixel(512, 330), kGateClosed), 40);

    Click(512, 330);
    ASSERT_TRUE(SettleIn("node1_tower"));
    EXPECT_EQ(GetNodeTag("tower_seen"), 1);
    EXPECT_TRUE(SoundLoaded("sounds\\music\\tower.ogg"));
    Click(510, 240);  // the bell plays its animation to the end
    ASSERT_TRUE(SettleIn("node1_tower"));
    game.Stop();

    // The autosave kept the player's progress.
    std::string slot;
    ASSERT_TRUE(platform::ReadWholeFile(game.SaveFolder(kTitle) + "/slot0.mor", &slot));
    ASSERT_EQ(slot.size(), kProfileFileSize);
    PlayerProfile saved;
    ASSERT_TRUE(DecodeProfile(reinterpret_cast<const uint8_t*>(slot.data()), &saved));
    EXPECT_STREQ(saved.name.c_str(), "Tester");
    EXPECT_STREQ(saved.lastScene.c_str(), "node1_tower");
    EXPECT_EQ(saved.node, 1);
    EXPECT_EQ(saved.itemStates[0], ITEM_USED);
    EXPECT_EQ(saved.bookStates[0], ITEM_CARRIED);
    EXPECT_EQ(saved.tagValues[0], 1) << "gate_open";

    // Started again, the menu's "Continue" takes the player back where he left the chapter.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ReachMenu());
    Click(512, 318);
    ASSERT_TRUE(SettleIn("node1_tower"));
    EXPECT_EQ(GetNodeTag("gate_open"), 1);
    EXPECT_EQ(GetNodeTag("tower_seen"), 1);
    Click(512, 600);
    ASSERT_TRUE(SettleIn("node1_garden"));
    EXPECT_GT(Distance(Pixel(512, 330), kGateClosed), 40) << "the gate stays open";
}

// The hall's door is the one way out: a wrong click does nothing, the cursor tells the way.
TEST_F(DemoGame, ClicksOnNothingLeaveTheSceneAndTheCursorFollowsTheHotSpots) {
    ASSERT_TRUE(EnterChapter());
    Click(900, 150);
    Frames(5);
    EXPECT_TRUE(Settled());
    EXPECT_TRUE(StrStrNoCase(SceneName().c_str(), "node1_hall"));

    struct Case {
        int x, y, cursor;
    } cases[] = {{500, 300, CURSOR_FORWARD}, {700, 480, CURSOR_LOOK}, {330, 520, CURSOR_TAKE},
                 {900, 150, CURSOR_DEFAULT}};
    for (const Case& c : cases) {
        game.MoveMouse(float(c.x), float(c.y));
        Frames(2);
        EXPECT_EQ(g_pInterface->ChooseCursor(), c.cursor) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace demo_test
