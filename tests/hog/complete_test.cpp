/*
 * These tests play a hidden object level to its end and check what completion does to sounds,
 * queued commands, memory and the save file. A level ends by its last find, by the finish action,
 * or on entry when the saved deal is already fully found. Completion clears the deal in memory at
 * once, but the file keeps it until the queued commands have run. That gap lets a quit in between
 * be made good on the next visit. The last two tests cover the hint while items remain and when
 * none do.
 */
#include <algorithm>

#include "tests/hog/hog_fixture.h"

namespace hog_test {
namespace {

// AllFound relies on this seed's deal, which has the coins at place 2; another seed needs its own
// bytes.
constexpr uint32_t kSeed = 31337;
const Bytes& kDeal = kSeed31337Deal;
constexpr int kBell = 10;
constexpr size_t kTagOffset = 32;  // done_main is the chapter's first tag

class HogEnd : public HogTest {
protected:
    // Lets earlier sounds run out so that the next counts start from nothing: hog_win counts 1
    // right after the last click and 0 once this has run.
    void QuietSounds() {
        Mix(0.5);
        Frame();
    }
    // Clicks each unfound entry's item in list order until `left` entries remain; the bell
    // first, whose script must run before the next click counts.
    void FindAllBut(size_t left) {
        // An ASSERT in a helper leaves only the helper, so the test itself goes on after a failure
        // here.
        ClickItem(ItemAt(kBell));
        ASSERT_GE(FramesUntilIdle(), 0);
        for (;;) {
            // The list is collected afresh on each pass because the click before it has marked an
            // entry as found.
            std::vector<const HogEntry*> unfound;
            for (const auto& entry : Hog()->Entries())
                if (!entry->found) unfound.push_back(entry.get());
            if (unfound.size() <= left) return;
            ClickItem(unfound.front()->item);
            // The list was taken before the click, so size 1 means this click was the last find.
            // Only then may the event loop be busy, with the level's event.
            ASSERT_TRUE(unfound.size() == 1 || !g_pEventLoop->IsBusy())
                << Label(unfound.front()->item);
        }
    }
    // One byte of bits for each place: a single item sets bit 0, and the three coins set bits 0 to
    // 2, 1 + 2 + 4 = 7.
    static Bytes AllFound() {
        Bytes found(16, 1);
        found[2] = 0x07;  // the three coins
        return found;
    }
    // A file of the wrong size gives 0xFF, which cannot pass for a tag of 0 or 1.
    uint8_t SavedTag() const {
        const std::string bytes = SlotFile();
        return bytes.size() == kProfileFileSize ? uint8_t(bytes[kTagOffset]) : 0xFF;
    }
};

TEST_F(HogEnd, TheLastFindWinsOnceAndQueuesTheLevelsEventAfterAWait) {
    EnterScene("hogt_main", kSeed);
    FindAllBut(1);
    EXPECT_FALSE(Hog()->IsComplete());
    QuietSounds();
    const HogEntry* last = nullptr;
    for (const auto& entry : Hog()->Entries())
        if (!entry->found) last = entry.get();
    ClickItem(last->item);

    EXPECT_EQ(Sounds("sounds\\find2.ogg"), 1);
    EXPECT_EQ(Sounds("sounds\\hog_win.ogg"), 1) << "in the same click as the find";
    EXPECT_EQ(game_.QueuedCommands(), (Lines{"wait 1.5", "tag done_main 1"}));
    EXPECT_TRUE(Hog()->IsComplete());
    // Memory and file differ on purpose here: the list in memory is already empty, while the file
    // still holds the deal with its finds.
    EXPECT_EQ(MemoryList(kMainSaveIndex), Bytes(16, 0)) << "the next visit deals anew";
    EXPECT_EQ(MemoryFound(kMainSaveIndex), AllFound());
    EXPECT_EQ(SavedList(kMainSaveIndex), kDeal) << "written only when the queue drains";

    // 90 frames at 60 a second are the 1.5 seconds of the queued wait.
    EXPECT_GE(FramesUntilIdle(), 90) << "a second and a half";
    EXPECT_EQ(GetNodeTag("done_main"), 1);
    EXPECT_EQ(SavedList(kMainSaveIndex), Bytes(16, 0));
    EXPECT_EQ(SavedTag(), 1);

    // Nothing more happens: clicks are misses, "finish" and "action win" do nothing.
    QuietSounds();
    Click(460, 100);  // the candle, never listed
    EXPECT_EQ(Sounds("sounds\\hog_miss.ogg"), 1);
    g_pEventLoop->RunScript("action finish, action win", nullptr);
    EXPECT_GE(FramesUntilIdle(), 0);
    EXPECT_EQ(Sounds("sounds\\hog_win.ogg"), 0);
    EXPECT_EQ(Hog()->m_winState, 0);
}

TEST_F(HogEnd, FinishHidesWhatIsLeftAndEndsTheLevelWithoutTheWait) {
    EnterScene("hogt_main", kSeed);
    FindAllBut(3);
    Frames(120);
    QuietSounds();
    // Remembered before the finish, since that marks these entries as found and they could not be
    // told apart afterwards.
    std::vector<CObjItem*> left;
    for (const auto& entry : Hog()->Entries())
        if (!entry->found) left.push_back(entry->item);
    ASSERT_EQ(left.size(), 3u);

    Hog()->OnAction("FINISH", "");
    for (CObjItem* item : left) {
        EXPECT_FALSE(item->IsVisible()) << Label(item);
        EXPECT_EQ(item->m_collectStep, COLLECT_IDLE) << "no collect animation";
    }
    EXPECT_EQ(Sounds("sounds\\hog_win.ogg"), 1);
    EXPECT_EQ(Sounds("sounds\\find2.ogg"), 0);
    // The wait gives a last find time to play out; a finish has none, so the level's event is
    // queued alone.
    EXPECT_EQ(game_.QueuedCommands(), (Lines{"tag done_main 1"}));
    EXPECT_EQ(MemoryFound(kMainSaveIndex), AllFound());
    EXPECT_EQ(MemoryList(kMainSaveIndex), Bytes(16, 0));
    EXPECT_GE(FramesUntilIdle(), 0);

    // A second "finish" runs nothing again.
    g_pEventLoop->RunScript("action finish", nullptr);
    EXPECT_GE(FramesUntilIdle(), 0);
    EXPECT_EQ(Sounds("sounds\\hog_win.ogg"), 1);
    // Looked at after a single frame, because waiting until idle would empty the queue whether or
    // not the event had been queued again.
    g_pEventLoop->RunScript("action finish", nullptr);
    Frame();
    EXPECT_TRUE(game_.QueuedCommands().empty());
}

TEST_F(HogEnd, AQuitBetweenTheLastFindAndTheLevelsEventEndsTheLevelOnTheNextVisit) {
    EnterScene("hogt_main", kSeed);
    FindAllBut(0);
    Frames(20);  // inside the wait
    ASSERT_EQ(game_.QueuedCommands(), (Lines{"wait 1.5", "tag done_main 1"}));
    // The file now holds a deal with all its finds but no tag, which is the state the next visit
    // has to recognise.
    ASSERT_EQ(SavedList(kMainSaveIndex), kDeal);
    ASSERT_EQ(SavedFound(kMainSaveIndex), AllFound());
    Restart();
    ASSERT_EQ(GetNodeTag("done_main"), 0);

    // The seed has no effect on this visit, as the saved deal is taken up and ended instead of a
    // new one being drawn.
    EnterScene("hogt_main", 7);
    ASSERT_NE(Hog(), nullptr);
    EXPECT_TRUE(Hog()->IsComplete());
    EXPECT_EQ(Sounds("sounds\\hog_win.ogg"), 1);
    for (const auto& entry : Hog()->Entries()) EXPECT_FALSE(entry->item->IsVisible());
    EXPECT_GE(FramesUntilIdle(), 0);
    EXPECT_EQ(GetNodeTag("done_main"), 1);
    EXPECT_EQ(SavedTag(), 1);
    EXPECT_EQ(SavedList(kMainSaveIndex), Bytes(16, 0));

    // Ended once: the next visit is a new deal.
    EnterScene("hogt_hall");
    EnterScene("hogt_main", 1);
    EXPECT_FALSE(Hog()->IsComplete());
    // Still the one sound from the visit before: a new deal must not win on entry.
    EXPECT_EQ(Sounds("sounds\\hog_win.ogg"), 1);
    EXPECT_EQ(SavedList(kMainSaveIndex), kSeed1Deal);
    EXPECT_EQ(SavedFound(kMainSaveIndex), Bytes(16, 0));
}

TEST_F(HogEnd, TheHintPointsAtAnItemStillToFindWithTheSparkle) {
    EnterScene("hogt_main", kSeed);
    FindAllBut(6);
    // Asked forty times so that a target that changes from call to call is sampled well.
    for (int i = 0; i < 40; ++i) {
        CGameObject* target = Hog()->GetHintTarget();
        ASSERT_NE(target, nullptr);
        ASSERT_NE(EntryOf(target), nullptr);
        EXPECT_EQ(EntryOf(target)->found, 0) << Label(target);
    }

    // Pressed on the bar once the meter is full: the scene's hint "hint hog".
    g_pInGameBar->m_hintMeter = kHintMeterFull;
    Frame();
    QuietSounds();
    const int barTop = 768 - 156;
    Click(978, barTop + 80);
    EXPECT_GE(FramesUntilIdle(), 0);
    EXPECT_LT(g_pInGameBar->m_hintMeter, 1.0f) << "emptied by the press";
    EXPECT_GE(Sounds("sounds\\hint.ogg"), 1);
    CCircleEmitter* sparkle = g_pCurrentScene->GetHintSparkle();
    ASSERT_NE(sparkle, nullptr);
    const CGameObject* target = nullptr;
    for (const auto& entry : Hog()->Entries()) {
        const CObjItem* item = entry->item;
        // The sparkle's position is in the emitter's coordinates, so each item's centre goes
        // through the same conversion. Equal input gives equal floats, which makes the exact
        // comparison below sound.
        const platform::D3DXVECTOR3 centre = CBaseEmitter::ScreenToOrtho(
            int(item->m_position.x) + item->m_imageWidth / 2,
            int(item->m_position.y) + item->m_imageHeight / 2);
        if (centre.x == sparkle->m_position.x && centre.y == sparkle->m_position.y) target = item;
    }
    ASSERT_NE(target, nullptr) << "the sparkle rings a listed item";
    EXPECT_EQ(EntryOf(target)->found, 0);
}

TEST_F(HogEnd, WithNothingLeftToFindTheHintSaysSo) {
    for (const char* scene : {"hogt_main", "hogt_empty"}) {
        SCOPED_TRACE(scene);
        // A new player for each scene, so that the first scene's result cannot carry over into the
        // second.
        NewPlayer();
        EnterScene(scene, kSeed);
        g_pEventLoop->RunScript("action finish", nullptr);
        EXPECT_GE(FramesUntilIdle(), 0);
        EXPECT_TRUE(Hog()->IsComplete());
        EXPECT_EQ(Hog()->GetHintTarget(), nullptr);
        g_pEventLoop->RunScript("hint hog", nullptr);
        Frame();
        EXPECT_EQ(game_.QueuedCommands(), (Lines{"conv gen_nothing"}));
        EXPECT_EQ(g_pCurrentScene->GetHintSparkle(), nullptr);
    }
}

}  // namespace
}  // namespace hog_test
