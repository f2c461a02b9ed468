/*
 * These tests check how a hidden object scene draws its sixteen places from its items. Each one
 * forgets the kept deal, enters a scene with a seed, and compares the drawn list with the entries
 * and the label grid. The list holds one item number for a place, and a set appears there as one
 * drawn member while all its members become entries. Small scenes and scenes over the limits show
 * where places stay empty, sets stop growing and items lose their required status.
 */
#include <algorithm>
#include <set>

#include "tests/hog/hog_fixture.h"

namespace hog_test {
namespace {

constexpr int kLamp = 3;
// Item numbers of one set. An ordered set walks them upwards, which is the scene order the checks
// below count on.
const std::set<int> kCoins = {1, 6, 11};

// Dealing anew on the next entry, as after a completion.
void ForgetDeal(int index) {
    // Sixteen zeros cannot be a real deal, because item 0 could stand at one place only; they mark
    // that nothing is dealt.
    const uint8_t none[16] = {};
    g_pGameState->SetHogList(int16_t(index), none);
}

// What every deal of the main scene holds: sixteen places, each one group's entries, the lamp,
// the coins together at one place in scene order, no object twice, the hot spot outside.
void ExpectWholeMainDeal(const Bytes& list) {
    std::set<const CGameObject*> seen;
    bool lamp = false;
    for (int place = 0; place < 16; ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        // An ASSERT that fails in here ends only this helper, and the calling test carries on.
        std::vector<const HogEntry*> entries = HogTest::EntriesAt(place);
        ASSERT_FALSE(entries.empty());
        const int drawn = list[place];
        ASSERT_LT(drawn, 20);
        // Any of the three coins may be the drawn member, but all three must then be entries at
        // that place.
        if (kCoins.count(drawn)) {
            ASSERT_EQ(entries.size(), 3u);
            int k = 0;
            for (int coin : kCoins) {
                EXPECT_EQ(entries[k]->item, HogTest::ItemAt(coin));
                // Each member has its own bit, so the masks are 1, 2 and 4 and a place's finds fit
                // in one byte.
                EXPECT_EQ(entries[k]->mask, 1 << k);
                EXPECT_EQ(entries[k]->setMember, 1);
                ++k;
            }
        } else {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0]->item, HogTest::ItemAt(drawn));
            EXPECT_EQ(entries[0]->mask, 1);
            EXPECT_EQ(entries[0]->setMember, 0);
        }
        for (const HogEntry* entry : entries) {
            // insert reports false for an object already seen.
            EXPECT_TRUE(seen.insert(entry->item).second) << "an object with two entries";
            EXPECT_EQ(entry->found, 0);
            EXPECT_EQ(entry->item->m_classId, CLASS_ITEM);
        }
        lamp = lamp || drawn == kLamp;
    }
    EXPECT_TRUE(lamp) << "the required lamp is in every deal";
    // Fifteen single items and the three coins fill the sixteen places: 15 + 3 = 18.
    EXPECT_EQ(HogTest::Hog()->Entries().size(), 18u);
}

TEST_F(HogTest, TheDealOfAGivenSceneAndSeedIsThePlacesTheGeneratorGives) {
    struct Case {
        uint32_t seed;
        Bytes list;
    } cases[] = {
        {1, kSeed1Deal},
        {2024, {2, 9, 16, 17, 10, 1, 15, 7, 3, 14, 8, 18, 13, 19, 5, 0}},
        {31337, kSeed31337Deal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        // Without this the scene would take up the deal of the case before, and the new seed would
        // change nothing.
        ForgetDeal(kMainSaveIndex);
        EnterScene("hogt_main", c.seed);
        ASSERT_NE(Hog(), nullptr);
        EXPECT_EQ(MemoryList(kMainSaveIndex), c.list);
        EXPECT_EQ(SavedList(kMainSaveIndex), c.list) << "the deal is written at once";
        EXPECT_EQ(SavedFound(kMainSaveIndex), Bytes(16, 0));
        ExpectWholeMainDeal(c.list);

        // The grid shows the labels column by column, the coins with their count.
        std::vector<GridText> expected;
        for (int place = 0; place < 16; ++place) {
            const int drawn = c.list[place];
            // A set takes one cell whatever its size, so its label carries the count.
            std::string label = kCoins.count(drawn) ? "Coin (3)" : MainItems()[drawn].label;
            expected.push_back({label, Cell(place), 255});
        }
        EXPECT_EQ(Grid(), expected);
    }
}

TEST_F(HogTest, EveryDealOfTheMainSceneHoldsItsRequiredItemAndEachGroupOnce) {
    std::set<int> lampPlaces;
    for (uint32_t seed = 100; seed < 130; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ForgetDeal(kMainSaveIndex);
        EnterScene("hogt_main", seed);
        const Bytes list = MemoryList(kMainSaveIndex);
        ExpectWholeMainDeal(list);
        lampPlaces.insert(int(std::find(list.begin(), list.end(), kLamp) - list.begin()));
    }
    // A required item put at a fixed place would leave one number in the set; thirty seeds must
    // give at least six.
    EXPECT_GT(lampPlaces.size(), 5u) << "the required item's place is drawn";
}

// Scenes that offer fewer places than sixteen, or push the limits of sets and required items.
TEST_F(HogTest, ScenesWithFewPlacesOrOverLimitsDealWhatTheyCanAndNeverHang) {
    // The places column is the number of groups the scene can offer, at most 16. hogt_reqset has
    // one set and three singles, which makes 4 although it has six items.
    struct Case {
        const char* scene;
        int saveIndex;
        int places;
    } cases[] = {
        {"hogt_few", 0, 2},     // two single items
        {"hogt_reqset", 2, 4},  // a set of three with a required member, three singles
        {"hogt_limits", 3, 16}, // a nine-member set, three required items, thirteen singles
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(c.scene) + " seed " + std::to_string(seed));
            ForgetDeal(c.saveIndex);
            EnterScene(c.scene, seed);
            ASSERT_NE(Hog(), nullptr);
            const Bytes list = SavedList(c.saveIndex);
            ASSERT_EQ(list.size(), 16u);
            for (int place = 0; place < 16; ++place) {
                // Places fill from the front, so the empty ones form the tail and carry
                // kHogNoPlace. A draw that repeated until all sixteen were filled would not end in
                // these small scenes.
                if (place < c.places) {
                    EXPECT_NE(list[place], kHogNoPlace) << place;
                    EXPECT_FALSE(EntriesAt(place).empty()) << place;
                } else {
                    EXPECT_EQ(list[place], kHogNoPlace) << place;
                    EXPECT_TRUE(EntriesAt(place).empty()) << place;
                }
            }
            std::set<const CGameObject*> seen;
            for (const auto& entry : Hog()->Entries())
                EXPECT_TRUE(seen.insert(entry->item).second) << "an object with two entries";
            // Empty places draw no label, and a set draws one, so the grid counts places and not
            // entries.
            EXPECT_EQ(Grid().size(), size_t(c.places));
        }
    }
}

TEST_F(HogTest, ARequiredSetMemberDealsItsSetOnceAtItsOwnPlace) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ForgetDeal(2);
        EnterScene("hogt_reqset", seed);
        const Bytes list = MemoryList(2);
        // Item 1 is the required gem. The set must be entered through it, not through gem 0 or 2,
        // or the list would name another member.
        const auto at = std::find(list.begin(), list.end(), 1);
        ASSERT_NE(at, list.end()) << "the required gem is the drawn member";
        const int place = int(at - list.begin());
        std::vector<const HogEntry*> gems = EntriesAt(place);
        ASSERT_EQ(gems.size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(gems[k]->item, ItemAt(k));
        for (int other : {0, 2})
            EXPECT_EQ(std::count(list.begin(), list.end(), other), 0) << "a gem drawn again";
        // Three gems and three singles.
        EXPECT_EQ(Hog()->Entries().size(), 6u);
    }
}

TEST_F(HogTest, SetsStopAtEightMembersAndOnlyTwoItemsAreRequired) {
    bool thirdRelicLeftOut = false;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ForgetDeal(3);
        EnterScene("hogt_limits", seed);
        // Beads are items 0 to 8, relics 9 to 11.
        int beads = 0;
        // The members' masks are gathered here. Eight beads that add up to 0xFF must each hold a
        // different bit, and a ninth would find none left in the byte.
        uint8_t bits = 0;
        for (const auto& entry : Hog()->Entries()) {
            const int index = IndexOf(entry->item);
            EXPECT_NE(index, 8) << "the ninth bead never joins";
            if (index < 8) {
                ++beads;
                bits |= entry->mask;
            }
        }
        EXPECT_EQ(beads, 8);
        EXPECT_EQ(bits, 0xFF);
        EXPECT_NE(EntryOf(ItemAt(9)), nullptr);
        EXPECT_NE(EntryOf(ItemAt(10)), nullptr);
        // Once is enough: a required item could not be absent from any deal.
        if (!EntryOf(ItemAt(11))) thirdRelicLeftOut = true;
    }
    EXPECT_TRUE(thirdRelicLeftOut) << "a third required item is dealt like any other";
}

TEST_F(HogTest, ALongLabelIsDrawnWhole) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        ForgetDeal(3);
        EnterScene("hogt_limits", seed);
        // Item 24, with its label of 100 letters, is not required, so seeds are tried until a deal
        // holds it.
        if (!EntryOf(ItemAt(24))) continue;
        const std::vector<std::string> labels = GridLabels();
        EXPECT_NE(std::find(labels.begin(), labels.end(), std::string(100, 'w')), labels.end());
        return;
    }
    // Keeps the test from passing without having seen the label.
    FAIL() << "the long label was never dealt";
}

TEST_F(HogTest, ASceneWithoutItemsDealsNothingAndSavesNothing) {
    // The whole file is compared, so that entering the scene cannot change any byte of it.
    const std::string before = SlotFile();
    EnterScene("hogt_empty");
    ASSERT_NE(Hog(), nullptr);
    EXPECT_TRUE(Hog()->Entries().empty());
    EXPECT_TRUE(Grid().empty());
    EXPECT_EQ(SlotFile(), before);
}

}  // namespace
}  // namespace hog_test
