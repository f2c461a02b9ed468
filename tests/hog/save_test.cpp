/*
 * Checks how a dealt list and its found bits live in the profile: saved as the player finds
 * things, restored on a later visit, and replaced by a new deal when they do not fit the scene.
 * Tests either play up to a state or write a record into the profile file, then enter a scene with
 * a known seed. If the pinned deal of that seed appears, the list was dealt anew; if the stored
 * one appears, it was restored.
 */
#include "tests/hog/hog_fixture.h"

namespace hog_test {
namespace {

TEST_F(HogTest, ALevelLeftAndEnteredAgainShowsTheSameListWithTheFoundItemsGone) {
    EnterScene("hogt_main", 31337);
    ASSERT_EQ(MemoryList(kMainSaveIndex), kSeed31337Deal);
    for (int index : {6, 4, 0}) ClickItem(ItemAt(index));  // the second coin, the cup, the feather
    Frames(120);  // the collect animations and the label fades end

    // One byte per place. The second coin sets bit 1 of place 2, hence 0x02; the cup at place 5
    // and the feather at place 13 are single items and use bit 0.
    Bytes found(16, 0);
    found[2] = 0x02;
    found[5] = 1;
    found[13] = 1;
    EXPECT_EQ(SavedFound(kMainSaveIndex), found) << "each find is saved at once";
    EXPECT_EQ(SavedList(kMainSaveIndex), kSeed31337Deal);
    const std::vector<GridText> grid = Grid();
    // Sixteen places less the cup and the feather; the coins keep their label while two are
    // missing.
    ASSERT_EQ(grid.size(), 14u);
    EXPECT_EQ(grid[2], (GridText{"Coin (2)", Cell(2), 255}));

    EnterScene("hogt_hall");
    // Everything in memory is gone after this, so the list seen below can only come from the file.
    Restart();
    EnterScene("hogt_main", 5);  // another seed: nothing is drawn again
    ASSERT_NE(Hog(), nullptr);
    EXPECT_EQ(MemoryList(kMainSaveIndex), kSeed31337Deal);
    EXPECT_EQ(Grid(), grid);
    for (int index : {6, 4, 0}) {
        EXPECT_FALSE(ItemAt(index)->IsVisible()) << index;
        EXPECT_EQ(EntryOf(ItemAt(index))->found, 1) << index;
    }
    EXPECT_TRUE(ItemAt(1)->IsVisible());
    EXPECT_EQ(Hog()->m_foundCount, 2) << "the cup and the feather; the coins are not complete";
}

TEST_F(HogTest, ASavedListIsRestoredOnlyWhenItFitsTheScene) {
    // A list that passes every check: the required lamp (3) is at place 2 and the coins stand at
    // place 15 under index 1. Each case below changes one thing in it or in the found bits.
    const Bytes valid = {0, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 1};
    // Takes the bytes by value, so valid and none stay unchanged from case to case.
    auto with = [](Bytes bytes, int place, uint8_t value) {
        bytes[place] = value;
        return bytes;
    };
    const Bytes none(16, 0);
    Bytes short15 = valid;
    // Fifteen places are too few: seventeen single items and one set could fill eighteen, so the
    // scene offers a full sixteen.
    short15[15] = kHogNoPlace;
    struct Case {
        const char* what;
        Bytes list;
        Bytes found;
        bool restored;
    } cases[] = {
        {"index 0 at place 0 is a saved list", valid, none, true},
        {"all three coins found", valid, with(none, 15, 0x07), true},
        {"an index past the scene's items", with(valid, 3, 200), none, false},
        {"one item at two places", with(valid, 1, 3), none, false},
        {"two coins at two places", with(valid, 0, 6), none, false},
        {"the required lamp missing", with(valid, 2, 18), none, false},
        {"a single item with a set's bit", valid, with(none, 1, 0x02), false},
        {"a coin bit the set does not have", valid, with(none, 15, 0x08), false},
        {"an empty place first", with(valid, 0, kHogNoPlace), none, false},
        {"fewer places than the scene offers", short15, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a clean profile, so the list of the case before cannot pass for a
        // restored one.
        NewPlayer();
        WriteRecordAndRead(kListOffset, kMainSaveIndex, c.list);
        WriteRecordAndRead(kFoundOffset, kMainSaveIndex, c.found);
        // Seed 1 would deal kSeed1Deal, which differs from valid, so the two outcomes cannot be
        // confused.
        EnterScene("hogt_main", 1);
        ASSERT_NE(Hog(), nullptr);
        if (c.restored) {
            EXPECT_EQ(MemoryList(kMainSaveIndex), c.list);
            EXPECT_EQ(MemoryFound(kMainSaveIndex), c.found);
        } else {
            EXPECT_EQ(MemoryList(kMainSaveIndex), kSeed1Deal) << "dealt anew";
            EXPECT_EQ(SavedList(kMainSaveIndex), kSeed1Deal);
            EXPECT_EQ(SavedFound(kMainSaveIndex), none);
        }
        // Only a complete set loses its label and hides its coins; in the other restored case no
        // coin is found.
        const bool coinsFound = c.restored && c.found[15] == 0x07;
        EXPECT_EQ(Grid().size(), coinsFound ? 15u : 16u);
        EXPECT_EQ(ItemAt(1)->IsVisible(), !coinsFound);
    }
}

TEST_F(HogTest, AChangedSceneDealsAnewInsteadOfRestoringAnotherScenesList) {
    EnterScene("hogt_main", 1);
    ASSERT_EQ(SavedList(kMainSaveIndex), kSeed1Deal);

    // The same level with six items: every index of the old list but one is past them.
    EnterScene("hogt_changed", 1);
    ASSERT_NE(Hog(), nullptr);
    const Bytes list = SavedList(kMainSaveIndex);
    for (int place = 0; place < 16; ++place) {
        if (place < 6)
            EXPECT_LT(list[place], 6) << place;
        else
            EXPECT_EQ(list[place], kHogNoPlace) << place;
    }
    EXPECT_EQ(Hog()->Entries().size(), 6u);

    // And back: six places do not fill the twenty-item scene's sixteen.
    EnterScene("hogt_main", 1);
    EXPECT_EQ(SavedList(kMainSaveIndex), kSeed1Deal);
}

TEST_F(HogTest, ASaveIndexOutsideTheFourRecordsUsesTheFirst) {
    for (const char* scene : {"hogt_bad", "hogt_neg"}) {
        SCOPED_TRACE(scene);
        NewPlayer();
        // Taken after NewPlayer has written the file, so differences come from entering the scene
        // alone.
        const std::string before = SlotFile();
        EnterScene(scene, 1);
        ASSERT_NE(Hog(), nullptr);
        EXPECT_EQ(Hog()->m_saveIndex, 0);
        const Bytes list = SavedList(0);
        // Two items fill two places, and either order is a proper deal.
        EXPECT_TRUE((list[0] == 0 && list[1] == 1) || (list[0] == 1 && list[1] == 0));
        const std::string after = SlotFile();
        ASSERT_EQ(after.size(), kProfileFileSize);
        // Nothing beside the first list changed: not the other records, not the fields before.
        for (size_t offset = 100; offset < kProfileFileSize; ++offset) {
            const bool first = (offset >= kListOffset && offset < kListOffset + 16) ||
                               (offset >= kFoundOffset && offset < kFoundOffset + 16);
            if (!first && offset != 114 && offset != 115) {  // the bar's meters
                EXPECT_EQ(after[offset], before[offset]) << offset;
            }
        }
    }
}

TEST_F(HogTest, ANewDealStartsWithNoFoundBitsLeftFromTheLastOne) {
    // Only the found record is filled here; the deal that follows has to clear it both in the file
    // and in the scene's own counts.
    WriteRecordAndRead(kFoundOffset, kMainSaveIndex, Bytes(16, 0xFF));
    EnterScene("hogt_main", 31337);
    EXPECT_EQ(SavedFound(kMainSaveIndex), Bytes(16, 0));
    EXPECT_EQ(Hog()->m_foundCount, 0);
    EXPECT_EQ(Grid()[2], (GridText{"Coin (3)", Cell(2), 255}));
}

}  // namespace
}  // namespace hog_test
