/*
 * Checks how the bar shows its buttons and pages, takes, holds and uses items, and charges its
 * hint and skip meters. Each test starts from the fixture's fresh chapter and acts through
 * scripts, clicks or direct calls. Item changes are checked on the item record and, where they
 * must last, in the profile too. Controllers and item states set by hand need a frame before the
 * shown buttons follow them, while a click takes effect at once.
 */
#include "tests/bar/bar_fixture.h"

#include "engine/scene/script_conditions.h"

namespace bar_test {
namespace {

// The indices come out in ascending order, so expected lists must be sorted.
std::vector<int> ShownButtons(CInGameBar* bar) {
    std::vector<int> shown;
    for (int16_t i = 0; i < BAR_BUTTON_COUNT; ++i)
        if (bar->IsButtonShown(i)) shown.push_back(i);
    return shown;
}

TEST_F(BarTest, BarTopAndButtonsFollowTheScenesController) {
    EXPECT_EQ(bar_->m_barTop, kTop);
    EXPECT_EQ(bar_->m_buttonRects[BAR_HINT].top, kTop + 29);
    struct Row {
        int16_t kind;  // -1: no controller
        std::vector<int> shown;
    };
    // Having no controller is not the same as having one of kind NONE: button 7 shows in the first
    // case and not in the second.
    const Row rows[] = {
        {-1, {0, 1, 4, 7}},
        {PUZZLE_KIND_NONE, {0, 1, 4}},
        {PUZZLE_KIND_HOG, {0, 2, 4, 5}},
        {PUZZLE_KIND_PUZZLE, {0, 3, 4, 6}},
    };
    for (const Row& row : rows) {
        if (row.kind < 0)
            g_pCurrentScene->m_controller.reset();
        else
            SetKind(row.kind);
        Frame();
        EXPECT_EQ(ShownButtons(bar_), row.shown) << "kind " << row.kind;
    }
}

TEST_F(BarTest, PageArrowsShowWithMoreThanTenItemsOfTheTab) {
    for (int i = 0; i < 10; ++i) Carry(("extra" + std::to_string(i)).c_str());
    Frame();
    EXPECT_FALSE(bar_->IsButtonShown(BAR_PAGE_RIGHT)) << "ten fit on one page";
    Carry("key");
    Frame();
    EXPECT_TRUE(bar_->IsButtonShown(BAR_PAGE_RIGHT));
    // Slots are 69 apart and 64 wide from x 168, so the tenth ends at 168 + 621 + 64 = 853. The
    // click at 870 is just right of it, and the later one at 150 just left of the first slot.
    Click(870, kTop + 90);
    EXPECT_EQ(bar_->m_page, 1);
    EXPECT_TRUE(bar_->IsButtonShown(BAR_PAGE_LEFT));
    EXPECT_FALSE(bar_->IsButtonShown(BAR_PAGE_RIGHT));
    Click(150, kTop + 90);
    EXPECT_EQ(bar_->m_page, 0);
}

TEST_F(BarTest, TakeAnimatesIntoTheBarAndSavesTheItem) {
    const int frames = Run("take key");
    // 2.6 s of quarter-second frames.
    EXPECT_GE(frames, 11);
    // 2.6 s needs at least 11 frames (10.4 rounded up); three more are allowed for starting and
    // ending the command.
    EXPECT_LE(frames, 14);
    EXPECT_EQ(Item("key")->state, ITEM_CARRIED);
    EXPECT_EQ(g_pGameState->profiles[0].itemStates[Item("key")->row], ITEM_CARRIED);
    EXPECT_EQ(bar_->m_takeItem, nullptr);
    EXPECT_EQ(Item("key")->picture, nullptr) << "the flying picture goes at the end";
}

TEST_F(BarTest, TakeWithoutShowOrOutsideTheBarSceneEndsAtOnce) {
    EXPECT_EQ(Run("take key noshow"), 1);
    EXPECT_EQ(Item("key")->state, ITEM_CARRIED);
    // The bar is not advanced in a scene that hides the interface, so the take has to finish
    // without its animation.
    g_pCurrentScene->m_showInterface = 0;
    EXPECT_LE(Run("take map"), 1) << "nothing would advance the animation";
    EXPECT_EQ(Item("map")->state, ITEM_CARRIED);
    EXPECT_EQ(bar_->m_takeItem, nullptr);
}

// A take can switch the tab and the controller's kind, so both are first set to values that such a
// switch would change.
TEST_F(BarTest, TakingAnUnknownItemChangesNothing) {
    SetKind(PUZZLE_KIND_HOG);
    bar_->ShowTab(BAR_TAB_BOOKS);
    EXPECT_EQ(Run("take nothing_here"), 1);
    EXPECT_EQ(bar_->m_tab, BAR_TAB_BOOKS);
    EXPECT_EQ(g_pCurrentScene->m_controller->m_kind, PUZZLE_KIND_HOG);
}

TEST_F(BarTest, TakesSwitchTabsAndTheEleventhItemGoesToPageOne) {
    SetKind(PUZZLE_KIND_PUZZLE);
    Run("take book_diary noshow");
    EXPECT_EQ(bar_->m_tab, BAR_TAB_BOOKS);
    EXPECT_EQ(g_pGameState->profiles[0].bookStates[Item("book_diary")->row], ITEM_CARRIED);
    // Ten carried extras fill page 0, so extra10 has index 10 among the shown items: page 1, slot
    // 0.
    for (int i = 0; i < 10; ++i) Carry(("extra" + std::to_string(i)).c_str());
    // One frame instead of Run, to look at the take while the item is still flying.
    g_pEventLoop->RunScript("take extra10", nullptr);
    Frame();
    EXPECT_EQ(bar_->m_tab, BAR_TAB_ITEMS);
    EXPECT_EQ(g_pCurrentScene->m_controller->m_kind, PUZZLE_KIND_NONE)
        << "the scene shows the inventory from now on";
    EXPECT_EQ(bar_->m_page, 1);
    EXPECT_EQ(bar_->m_takeItem, Item("extra10"));
    EXPECT_EQ(bar_->m_takeSlotX, 168 - 96);
    EXPECT_EQ(bar_->m_takeSlotY, kTop + 55 - 96);
    EXPECT_EQ(bar_->CountShownItems(), 10) << "the flying item is not counted";
    EXPECT_GT(FramesUntilIdle(), 0);
}

TEST_F(BarTest, PickedItemIsUsedOnTheObjectWhoseScriptUsesIt) {
    Run("take key noshow");
    ClickSlot(0);
    ASSERT_EQ(bar_->HeldItem(), Item("key"));
    EXPECT_EQ(bar_->ButtonAt(20, kTop + 50), BAR_NONE) << "no button works while an item is held";
    // The lookup, the object's event and the condition are checked one by one before the real
    // click. The event is found only because the key is held, which makes "using key" true.
    CGameObject* hit = g_pCurrentScene->GetObjectAt(150, 250, 0, 0, 0);
    ASSERT_NE(hit, nullptr);
    char script[512] = {};
    EXPECT_TRUE(hit->GetEvent(script, sizeof script, 1)) << hit->m_name.c_str();
    EXPECT_TRUE(EvalCondition("using key"));
    Click(150, 250);  // the door
    EXPECT_GE(FramesUntilIdle(), 0);
    EXPECT_EQ(bar_->HeldItem(), nullptr);
    EXPECT_EQ(GetNodeTag("s"), 1);
    // The item leaves the hand at once but counts as used only after its fade; three frames, 0.75
    // s, outlast it.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Item("key")->state, ITEM_USED);
    EXPECT_EQ(g_pGameState->profiles[0].itemStates[Item("key")->row], ITEM_USED);
}

TEST_F(BarTest, HeldItemReturnsOnMissesTheBarZoneAndRightClicks) {
    Run("take map noshow");
    struct Row {
        const char* what;
        float x, y;
        bool rightClick;
    };
    // The map is the one carried item, so (700, 700) falls on slot 7 (x 651 to 715), which is
    // empty. (350, 250) is the middle of the lamp, which has no events. Each row picks the map up
    // again from slot 0, so it also relies on the row before having put it back.
    const Row rows[] = {
        {"nothing under the cursor", 900, 100, false},
        {"an object without a use script", 350, 250, false},
        {"the bar zone between buttons", 700, 700, false},
        {"a right click", 500, 300, true},
    };
    for (const Row& row : rows) {
        ClickSlot(0);
        ASSERT_EQ(bar_->HeldItem(), Item("map")) << row.what;
        game_.MoveMouse(row.x, row.y);
        game_.Send(row.rightClick ? platform::WM_RBUTTONDOWN : platform::WM_LBUTTONDOWN);
        EXPECT_EQ(bar_->HeldItem(), nullptr) << row.what;
        EXPECT_EQ(Item("map")->state, ITEM_CARRIED) << row.what;
        g_pEventLoop->Clear();
    }
}

TEST_F(BarTest, ClickInTheBarZoneOffTheButtonsIsTaken) {
    EXPECT_TRUE(bar_->OnLButtonDown(700, 700, g_pCurrentScene));
    // Row 600 is above the bar's top at 608, so the click is left to the scene.
    EXPECT_FALSE(bar_->OnLButtonDown(700, 600, g_pCurrentScene));
}

TEST_F(BarTest, UseFadesForAThirdOfASecondAndASecondUseEndsTheFirst) {
    Carry("key");
    Carry("map");
    // Upper case on purpose: item names match without regard to case.
    bar_->UseItem("KEY");
    EXPECT_TRUE(bar_->HasItem("key"));
    EXPECT_FALSE(bar_->HasUsedItem("key"));
    bar_->UseItem("map");
    EXPECT_TRUE(bar_->HasUsedItem("key")) << "the earlier fade completes at once";
    EXPECT_FALSE(bar_->HasUsedItem("map"));
    // Two frames of 200 ms stand on either side of the third of a second: 0.2 s is too early, 0.4
    // s is past it.
    Frame(200);
    EXPECT_FALSE(bar_->HasUsedItem("map"));
    Frame(200);
    EXPECT_TRUE(bar_->HasUsedItem("map"));
    EXPECT_TRUE(EvalCondition("has map, used map"));
    bar_->UseItem("this");  // nothing held
    EXPECT_EQ(bar_->m_usingItem, nullptr);
}

TEST_F(BarTest, ClickingABookOpensItsSceneAndHoldsNothing) {
    Carry("book_diary");
    bar_->ShowTab(BAR_TAB_BOOKS);
    Frame();
    ClickSlot(0);
    EXPECT_EQ(bar_->HeldItem(), nullptr);
    // No frame has run since the click, so the script is still waiting in the queue.
    EXPECT_TRUE(g_pEventLoop->IsBusy()) << "the book's script is queued";
}

TEST_F(BarTest, RowsPastTheProfilesTablesAreNotStored) {
    auto far = std::make_unique<InventoryItem>();
    far->name = "far_item";
    // itemStates has no place for this row. The take may change the record in memory, but must not
    // write into the profile's other fields.
    far->row = kItemCount + 4;
    bar_->AddItemRecord(std::move(far));
    const PlayerProfile before = g_pGameState->profiles[0];
    Run("take far_item noshow");
    EXPECT_TRUE(bar_->HasItem("far_item"));
    EXPECT_EQ(g_pGameState->profiles[0].node, before.node);
    EXPECT_EQ(g_pGameState->profiles[0].tutorialOff, before.tutorialOff);
}

TEST_F(BarTest, ReloadedChapterLeavesNoHeldOrFlyingItem) {
    Run("take map noshow");
    ClickSlot(0);
    // The map is in the hand while the key flies, so the reload has to drop both pointers to the
    // old chapter's items.
    g_pEventLoop->RunScript("take key", nullptr);
    Frame();
    ASSERT_NE(bar_->m_takeItem, nullptr);
    ASSERT_NE(bar_->HeldItem(), nullptr);
    LoadNode(1);
    EXPECT_EQ(bar_->HeldItem(), nullptr);
    EXPECT_EQ(bar_->m_takeItem, nullptr);
    EXPECT_GE(FramesUntilIdle(), 0) << "the take still ends";
    Frame();
}

TEST_F(BarTest, HintMeterFillsInFortyFiveSecondsAndSavesOnce) {
    // Queued tutorial prompts, counted as they are queued (each is gone the frame after).
    int tutorials = 0;
    auto frame = [&] {
        Frame();
        for (const std::string& command : game_.QueuedCommands())
            if (command.rfind("tutorial", 0) == 0) {
                EXPECT_EQ(command, "tutorial hint");
                ++tutorials;
            }
    };
    SetKind(PUZZLE_KIND_HOG);
    // 179 frames make 44.75 s, just short of full; the next one reaches 45, and the save and the
    // prompt come in that same frame.
    for (int i = 0; i < 179; ++i) frame();
    EXPECT_LT(bar_->m_hintMeter, kHintMeterFull);
    EXPECT_FALSE(bar_->IsButtonReady(BAR_HINT));
    frame();
    EXPECT_EQ(bar_->m_hintMeter, kHintMeterFull);
    EXPECT_EQ(SavedProfile().hintSeconds, 45);
    EXPECT_EQ(tutorials, 1);
    FramesUntilIdle();
    // A second filling, with the first prompt already finished, must queue no other.
    bar_->m_hintMeter = 0.0f;
    for (int i = 0; i < 181; ++i) frame();
    EXPECT_EQ(tutorials, 1) << "the tutorial comes once per profile";
}

TEST_F(BarTest, SkipMeterChargesOnlyWhileASkipApplies) {
    StubController* puzzle = SetKind(PUZZLE_KIND_PUZZLE);
    Frame(10000);
    EXPECT_NEAR(bar_->m_skipMeter, 10.0f, 0.01f);
    // Blocking and capturing are tried one at a time, so each alone must hold the meter at 10.
    puzzle->skipBlocked = true;
    Frame(10000);
    puzzle->skipBlocked = false;
    puzzle->capturing = true;
    Frame(10000);
    puzzle->capturing = false;
    EXPECT_NEAR(bar_->m_skipMeter, 10.0f, 0.01f);
    EnterScene("hall_closeup");  // no skip entry
    SetKind(PUZZLE_KIND_PUZZLE);
    // Read afresh, since entering the scene ran frames of its own.
    const float before = bar_->m_skipMeter;
    Frame(10000);
    EXPECT_EQ(bar_->m_skipMeter, before);
    EnterScene("hall_main");
    SetKind(PUZZLE_KIND_PUZZLE);
    // 150 seconds, more than the 120 needed, so the meter must stop at full.
    for (int i = 0; i < 30; ++i) Frame(5000);
    EXPECT_EQ(bar_->m_skipMeter, kSkipMeterFull);
    EXPECT_EQ(SavedProfile().skipSeconds, 120);
    EXPECT_TRUE(bar_->IsButtonReady(BAR_SKIP));
    bar_->PressButton(BAR_SKIP);
    EXPECT_EQ(bar_->m_skipMeter, 0.0f);
}

TEST_F(BarTest, MetersComeBackFromTheProfile) {
    bar_->m_hintMeter = 20.7f;  // saved as whole seconds
    bar_->m_skipMeter = 90.0f;
    ASSERT_TRUE(g_pGameState->WriteSlot());
    // Zeroed between write and read, so the values can only come from the file. The fraction is
    // cut off, not rounded: 20.7 returns as 20.
    bar_->m_hintMeter = bar_->m_skipMeter = 0.0f;
    ASSERT_EQ(g_pGameState->ReadSlot(), CGameState::SLOT_LOADED);
    EXPECT_EQ(bar_->m_hintMeter, 20.0f);
    EXPECT_EQ(bar_->m_skipMeter, 90.0f);
}

}  // namespace
}  // namespace bar_test
