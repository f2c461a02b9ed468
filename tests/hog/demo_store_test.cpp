// The demo's store room played as a player plays it: through the tower's door, a few finds, out
// and back with the list kept, a hint from the bar, then every listed thing found by clicks.

#include "controllers/puzzles/puzzle_hog.h"
#include "engine/game/in_game_bar.h"
#include "engine/objects/obj_item.h"
#include "tests/demo/solvers/chapter1.h"

namespace demo_test {
namespace {

class DemoStore : public PuzzleRoomGame {
protected:
    static CPuzzleHog* Hog() { return ControllerAs<CPuzzleHog>(); }
    static std::vector<uint8_t> List() {
        std::vector<uint8_t> list(16);
        g_pGameState->GetHogList(0, list.data());
        return list;
    }
    static std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const auto& entry : g_pCurrentScene->m_textList.Entries())
            if (entry->font == 2 && entry->rect.top >= 681) labels.push_back(entry->text);
        std::sort(labels.begin(), labels.end());
        return labels;
    }
};

TEST_F(DemoStore, TheStoreRoomIsClearedByClicksAndKeepsItsListBetweenVisits) {
    ASSERT_TRUE(EnterChapter());
    // The tower lies behind the garden's gate (the playthrough opens it with the key).
    g_pEventLoop->RunScript("scene change node1_tower", nullptr);
    ASSERT_TRUE(SettleIn("node1_tower"));

    Click(165, 430);  // the store room's door
    ASSERT_TRUE(SettleIn("node1_store"));
    ASSERT_NE(Hog(), nullptr);
    const std::vector<uint8_t> list = List();
    EXPECT_NE(list[15], kHogNoPlace) << "sixteen places";
    Frames(1);
    const std::vector<std::string> labels = Labels();
    EXPECT_EQ(labels.size(), 16u);

    // Every listed thing stands out from the clutter behind it where a player would click.
    for (const auto& entry : Hog()->Entries()) {
        int x = 0, y = 0;
        ASSERT_TRUE(PointOnItem(entry->item, &x, &y)) << entry->item->m_description.get();
        const Rgb shown = Pixel(x, y);
        entry->item->Hide();
        const Rgb behind = Pixel(x, y);
        entry->item->Show();
        EXPECT_GT(Distance(shown, behind), 90) << entry->item->m_description.get();
    }

    ASSERT_TRUE(FindInTheStore(*this, 4));
    std::vector<const CGameObject*> found;
    for (const auto& entry : Hog()->Entries())
        if (entry->found) found.push_back(entry->item);
    Frames(120);
    Click(60, 574);  // back to the tower
    ASSERT_TRUE(SettleIn("node1_tower"));
    Click(165, 430);
    ASSERT_TRUE(SettleIn("node1_store"));
    EXPECT_EQ(List(), list) << "the second visit restores the list";
    int hidden = 0;
    for (const auto& entry : Hog()->Entries())
        if (entry->found) {
            ++hidden;
            EXPECT_FALSE(entry->item->IsVisible());
        }
    EXPECT_EQ(hidden, int(found.size()));

    // The hint button, once charged, rings something still to find.
    g_pInGameBar->m_hintMeter = kHintMeterFull;
    Frames(1);
    Click(978, g_pInGameBar->m_barTop + 80);
    for (int i = 0; i < 200 && !Settled(); ++i) Frames(1);
    EXPECT_NE(g_pCurrentScene->GetHintSparkle(), nullptr);

    size_t left = 0;
    for (const auto& entry : Hog()->Entries()) left += entry->found ? 0 : 1;
    ASSERT_TRUE(FindInTheStore(*this, left));
    EXPECT_TRUE(Hog()->IsComplete());
    EXPECT_TRUE(SoundLoaded("sounds\\hog_win.ogg"));
    ASSERT_TRUE(SettleIn("node1_roof"));
    EXPECT_EQ(GetNodeTag("store_done"), 1);
    std::string slot;
    ASSERT_TRUE(platform::ReadWholeFile(game.SaveFolder(kTitle) + "/slot0.mor", &slot));
    ASSERT_EQ(slot.size(), kProfileFileSize);
    EXPECT_EQ(slot.substr(116, 16), std::string(16, '\0')) << "the next visit deals anew";

    // The door now leads up to the roof.
    Click(512, 600);
    ASSERT_TRUE(SettleIn("node1_tower"));
    Click(165, 430);
    ASSERT_TRUE(SettleIn("node1_roof"));
}

}  // namespace
}  // namespace demo_test
