/*
 * Plays the hidden-object scenes by clicks and checks what each click causes: sounds, found flags,
 * the label grid, the collect animation and the saved record. The tests enter with one seed, so
 * the place of every item is known in advance. Found flags and sounds are checked right after a
 * click, while labels and animations need frames to run first.
 */
#include "shell/d3d.h"
#include "tests/hog/hog_fixture.h"

namespace hog_test {
namespace {

// The seed behind kSeed31337Deal, which the place numbers in these tests follow.
constexpr uint32_t kSeed = 31337;
// Indexes into MainItems, not places in the list: the spoon is item 8 but lies at place 11.
constexpr int kCandle = 2, kCup = 4, kPlate = 5, kSpoon = 8, kRing = 9, kBell = 10;

class HogPlay : public HogTest {
protected:
    // Lets every sound played so far end, so each click's sounds are counted alone.
    void QuietSounds() {
        // Half a second outlasts the generated tones of a fifth of a second, so Sounds starts
        // again from zero for the next click.
        Mix(0.5);
        Frame();
    }
};

// The rows share one scene and run in order, so finds add up; the second click on the spoon
// depends on the first.
TEST_F(HogPlay, AClickFindsTheListedItemAPlayerSeesAndAnythingElseIsAMiss) {
    EnterScene("hogt_main", kSeed);
    ASSERT_EQ(EntryOf(ItemAt(kCandle)), nullptr);
    struct Row {
        // The spoon spans x 440 to 479 and the crate starts at 460, so 470 hits the crate and 445
        // the spoon. The plate starts at 800,100: 810,110 lies on both plate and cup, 785,85 on
        // the cup alone.
        const char* what;
        int x, y;
        int found;  // the item found, -1 for a miss
    } rows[] = {
        {"an item not in the list", 460, 100, -1},
        {"the background", 950, 300, -1},
        {"the hot spot named like the coins", 940, 530, -1},
        {"the spoon's half behind the crate", 470, 240, -1},
        {"the spoon's half beside the crate", 445, 240, kSpoon},
        {"the spoon again while it is collected", 445, 240, -1},
        {"the ring under a veil that takes no clicks", 630, 240, kRing},
        {"where the plate lies over the cup", 810, 110, kPlate},
        {"the cup's corner the plate leaves free", 785, 85, kCup},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QuietSounds();
        std::vector<int> foundBefore;
        for (const auto& entry : Hog()->Entries()) foundBefore.push_back(entry->found);
        Click(row.x, row.y);
        EXPECT_EQ(Sounds("sounds\\find2.ogg"), row.found >= 0 ? 1 : 0);
        EXPECT_EQ(Sounds("sounds\\hog_miss.ogg"), row.found >= 0 ? 0 : 1);
        for (size_t i = 0; i < Hog()->Entries().size(); ++i) {
            const HogEntry& entry = *Hog()->Entries()[i];
            // For a miss the target is null and matches no entry, so the check below asks that
            // every flag stay as it was.
            const bool now = entry.item == (row.found >= 0 ? ItemAt(row.found) : nullptr);
            EXPECT_EQ(entry.found, foundBefore[i] || now ? 1 : 0) << Label(entry.item);
        }
        if (row.found >= 0) {
            EXPECT_EQ(ItemAt(row.found)->m_collectStep, COLLECT_SWELL);
            EXPECT_EQ(Hog()->m_fading, EntryOf(ItemAt(row.found)));
        }
    }
    EXPECT_TRUE(ItemAt(kCandle)->IsVisible()) << "a miss leaves the item in place";
    Frames(120);
    for (int index : {kSpoon, kRing, kPlate, kCup})
        EXPECT_FALSE(ItemAt(index)->IsVisible()) << "the collect animation hides it";
}

TEST_F(HogPlay, ASetCountsDownInItsCellAndTheLastFindFadesOut) {
    EnterScene("hogt_main", kSeed);
    // Collects every label in the cell of place 2, so a second label drawn over the first would
    // show up too.
    auto coinCell = [this]() -> std::vector<GridText> {
        std::vector<GridText> out;
        for (const GridText& text : Grid())
            if (text.rect == Cell(2)) out.push_back(text);
        return out;
    };
    EXPECT_EQ(coinCell(), (std::vector<GridText>{{"Coin (3)", Cell(2), 255}}));
    ClickItem(ItemAt(1));
    Frame();
    EXPECT_EQ(coinCell(), (std::vector<GridText>{{"Coin (2)", Cell(2), 255}}));
    ClickItem(ItemAt(11));
    Frame();
    EXPECT_EQ(coinCell(), (std::vector<GridText>{{"Coin", Cell(2), 255}}));
    // Two of three coins are found, yet the count stays at 0 because it counts completed places.
    EXPECT_EQ(Hog()->m_foundCount, 0);

    ClickItem(ItemAt(6));
    EXPECT_EQ(Hog()->m_foundCount, 1) << "a set's place counts once, at its last member";
    Frame();
    std::vector<GridText> cell = coinCell();
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_EQ(cell[0].text, "Coin");
    EXPECT_GT(cell[0].alpha, 240);
    // With the frame before, 31 frames or 496 ms have passed; a label fading over one second is
    // then near alpha 128.
    Frames(30);  // half a second
    cell = coinCell();
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_GT(cell[0].alpha, 100);
    EXPECT_LT(cell[0].alpha, 150);
    // 71 frames in all are 1136 ms, just past the second that the fade takes.
    Frames(40);
    EXPECT_TRUE(coinCell().empty()) << "gone about a second after the find";
    EXPECT_EQ(Hog()->m_fading, nullptr);
    EXPECT_EQ(Grid().size(), 15u);
}

TEST_F(HogPlay, FindsAreSavedUnlessTheFoundCountIsTheRowNumberOrAScriptRuns) {
    // The level's row number is 2, its save index 3.
    EnterScene("hogt_auto", kSeed);
    ASSERT_EQ(Hog()->m_rowNumber, 2);
    // Mirrors the expected record and is indexed by place, so the shell, item 18, sets byte 0.
    Bytes found(16, 0);
    ClickItem(ItemAt(18));  // the shell, place 0
    found[0] = 1;
    EXPECT_EQ(SavedFound(3), found);
    ClickItem(ItemAt(7));  // the bottle, place 1: two finds, the row number
    found[1] = 1;
    EXPECT_EQ(MemoryFound(3), found);
    // Memory already has the find while the file still holds the record from the first one.
    EXPECT_EQ(SavedFound(3)[1], 0) << "not written";
    ClickItem(ItemAt(14));  // the leaf, place 3
    found[3] = 1;
    // A save writes the whole record, so the bottle's bit skipped before arrives together with the
    // leaf's.
    EXPECT_EQ(SavedFound(3), found);

    // The bell rings through its own script; the save waits for it.
    ClickItem(ItemAt(kBell));
    found[14] = 1;
    EXPECT_EQ(MemoryFound(3), found);
    EXPECT_EQ(SavedFound(3)[14], 0);
    EXPECT_TRUE(g_pEventLoop->IsBusy());
    EXPECT_GE(FramesUntilIdle(), 0);
    EXPECT_EQ(GetNodeTag("bell_rung"), 1);
    EXPECT_EQ(SavedFound(3), found) << "the save after the script wrote it";
}

TEST_F(HogPlay, FoundItemsStayHiddenWhenAScriptRefreshesTheScene) {
    EnterScene("hogt_main", kSeed);
    ClickItem(ItemAt(kSpoon));
    Frames(120);
    ASSERT_FALSE(ItemAt(kSpoon)->IsVisible());

    g_pEventLoop->RunScript("update", nullptr);
    EXPECT_GE(FramesUntilIdle(), 0);
    EXPECT_FALSE(ItemAt(kSpoon)->IsVisible());
    // Not drawn in the frame of the refresh either: the background shows where it lay.
    g_pCurrentScene->RefreshObjects();
    // The refresh has made the item visible again, so the next frame must hide it before it draws.
    ASSERT_TRUE(ItemAt(kSpoon)->IsVisible());
    game_.MoveMouse(1000, 20);
    Frame();
    std::vector<uint32_t> pixels;
    // Reads the single pixel at 445,240 with the pointer moved well away. Were the spoon drawn,
    // its colour would be 0x788840 instead of the backdrop's.
    ASSERT_TRUE(g_pd3dDevice->ReadBackBuffer({445, 240, 446, 241}, &pixels));
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x101418u);
    QuietSounds();
    Click(445, 240);
    EXPECT_EQ(Sounds("sounds\\hog_miss.ogg"), 1);
}

TEST_F(HogPlay, TheGridShowsOnTheFirstTabUntilAnItemIsTakenButFindsGoOn) {
    EnterScene("hogt_main", kSeed);
    EXPECT_EQ(Grid().size(), 16u);
    EXPECT_TRUE(g_pInGameBar->IsButtonShown(BAR_LIST_TAB));
    EXPECT_TRUE(g_pInGameBar->IsButtonShown(BAR_HINT));
    g_pInGameBar->ShowTab(BAR_TAB_BOOKS);
    Frame();
    EXPECT_TRUE(Grid().empty()) << "the books tab";
    g_pInGameBar->ShowTab(BAR_TAB_ITEMS);
    Frame();
    EXPECT_EQ(Grid().size(), 16u);

    // The rope comes from the inventory section of the chapter table; taking it switches the bar
    // away from the list.
    g_pEventLoop->RunScript("take rope noshow", nullptr);
    EXPECT_GE(FramesUntilIdle(), 0);
    Frame();
    EXPECT_TRUE(Grid().empty()) << "taking a non-book item";
    EXPECT_FALSE(g_pInGameBar->IsButtonShown(BAR_LIST_TAB));
    EXPECT_FALSE(g_pInGameBar->IsButtonShown(BAR_HINT));
    QuietSounds();
    // The list is hidden, but the controller still accepts finds.
    ClickItem(ItemAt(kCup));
    EXPECT_EQ(Sounds("sounds\\find2.ogg"), 1);
    EXPECT_EQ(EntryOf(ItemAt(kCup))->found, 1);
}

}  // namespace
}  // namespace hog_test
