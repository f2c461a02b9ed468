/*
 * Plays the demo's pond scene with clicks and frames, and judges it both by fields of the scene's
 * objects and by pixels read back from the device. Each test walks there from a new game, so it
 * also depends on the menu, the hall and the garden. The tests then compare a drawing taken while
 * an effect runs with one taken while it is hidden or over, so that the unchanging background
 * cancels out.
 */
#include "engine/objects/obj_bink.h"
#include "engine/objects/obj_particles.h"
#include "tests/demo/demo_fixture.h"

namespace demo_test {
namespace {

// Pixels of the area that differ between two drawings of it.
int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Alpha is forced to 0xFF on both sides, so only colour counts: 0x00102030 and 0xFF102030 are
    // the same pixel. The comparison ends with the shorter list, and an empty one gives 0.
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += (a[i] | 0xFF000000u) != (b[i] | 0xFF000000u);
    return count;
}

class Pond : public DemoGame {
protected:
    // From the menu's new game through the hall and the garden to the pond.
    void WalkToThePond() {
        // gtest's ASSERT macros return from the function they stand in, which is why this helper
        // is void and the steps after a failed one are skipped.
        ASSERT_TRUE(EnterChapter());
        Click(500, 300);
        ASSERT_TRUE(SettleIn("node1_garden"));
        Click(180, 380);
        ASSERT_TRUE(SettleIn("node1_pond"));
    }
    std::vector<uint32_t> Area(int left, int top, int right, int bottom) {
        // The mouse goes to the same spot before every reading, so that neither the cursor nor a
        // hover makes two drawings differ. The frame then draws that state, and moves the game on
        // by 16 ms.
        game.MoveMouse(1000, 20);
        game.Frame(16);
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer({left, top, right, bottom}, &pixels));
        return pixels;
    }
    template <class T>
    static T* Find(const char* name, uint32_t classId) {
        // The cast is unchecked: classId must be the class id that belongs to T. A null result
        // stays null.
        return static_cast<T*>(g_pCurrentScene->FindObject(name, 0, classId));
    }
};

TEST_F(Pond, TheLanternBurnsThroughItsMaskAndLoops) {
    WalkToThePond();
    CObjBink* lantern = AsVideoSprite(g_pCurrentScene->FindObject("pond_lantern", 0, CLASS_BINK));
    ASSERT_NE(lantern, nullptr);
    ASSERT_NE(lantern->m_maskClip, nullptr) << "pond_lantern.msk lies beside it";
    EXPECT_EQ(lantern->m_loop, 1);
    EXPECT_EQ(lantern->m_paused, 0);

    // One point lies in the flame and one beside it. Both are read lit and then hidden: the first
    // must change much, the second hardly at all, or the mask would be letting the clip's
    // background through.
    const Rgb base = Pixel(804, 326), corner = Pixel(781, 263);
    g_pEventLoop->RunScript("hide pond_lantern", nullptr);
    Frames(2);
    const Rgb unlitBase = Pixel(804, 326), unlitCorner = Pixel(781, 263);
    EXPECT_GT(Distance(base, unlitBase), 120) << "the flame's heart is bright";
    EXPECT_LT(Distance(corner, unlitCorner), 12) << "beside the flame the mask is clear";

    g_pEventLoop->RunScript("show pond_lantern", nullptr);
    Frames(3 * 60);  // three times round its 1.2 s clip
    EXPECT_EQ(lantern->m_paused, 0);
    EXPECT_FALSE(g_pEventLoop->IsBusy());
    EXPECT_GT(Distance(Pixel(804, 326), unlitBase), 120);
}

TEST_F(Pond, FirefliesGlowAndLeavesDrift) {
    WalkToThePond();
    auto* fireflies = Find<CObjParticles>("firefly", CLASS_PARTICLES);
    auto* leaves = Find<CObjParticles>("leaf", CLASS_PARTICLES);
    ASSERT_NE(fireflies, nullptr);
    ASSERT_NE(leaves, nullptr);
    EXPECT_EQ(fireflies->m_settings.glow, 1);
    EXPECT_EQ(leaves->m_settings.type, PARTICLE_DRIFT);
    EXPECT_GT(fireflies->m_particleCount, 0) << "already there when the scene opens";
    EXPECT_GT(leaves->m_particleCount, 0);

    const std::vector<uint32_t> with = Area(0, 0, 1024, 560);
    fireflies->Hide();
    leaves->Hide();
    const std::vector<uint32_t> without = Area(0, 0, 1024, 560);
    EXPECT_GT(Differences(with, without), 50);
    // Read after the hiding, so an exact comparison of floats is right: nothing may have added to
    // it.
    const float clock = leaves->m_clock;
    Frames(10);
    EXPECT_EQ(leaves->m_clock, clock) << "a hidden system stands still";
    leaves->Show();
    // Screen y grows downwards, so a falling leaf's y rises. The same particle is compared across
    // the ten frames.
    const float y = leaves->m_particles.at(0).position.y;
    Frames(10);
    EXPECT_GT(leaves->m_particles.at(0).position.y, y) << "falling";
}

TEST_F(Pond, AClickOnTheWaterWaitsForTheRipplesToEnd) {
    WalkToThePond();
    CObjBink* ripple = AsVideoSprite(g_pCurrentScene->FindObject("pond_ripple", 0, CLASS_BINK));
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(ripple->m_visible, 0);
    EXPECT_EQ(ripple->m_loop, 0);
    // The fireflies fly over the water: out of the picture for this test.
    Find<CObjParticles>("firefly", CLASS_PARTICLES)->Hide();
    Find<CObjParticles>("leaf", CLASS_PARTICLES)->Hide();
    // Taken with the particles hidden, since the last comparison over this rectangle allows no
    // pixel of difference.
    const std::vector<uint32_t> still = Area(312, 380, 712, 540);
    Click(512, 460);
    Frames(30);
    EXPECT_TRUE(g_pEventLoop->IsBusy()) << "waiting for the clip";
    EXPECT_EQ(ripple->m_visible, 1);
    EXPECT_GT(Differences(still, Area(312, 380, 712, 540)), 500) << "rings on the water";
    // The click leads to no other scene; this waits until the script behind it has ended and the
    // pond takes input again.
    ASSERT_TRUE(SettleIn("node1_pond", 200));
    EXPECT_EQ(GetNodeTag("pond_rippled"), 1);
    EXPECT_EQ(ripple->m_visible, 0);
    EXPECT_EQ(Differences(still, Area(312, 380, 712, 540)), 0) << "still again";

    // The way back must still answer after the ripples.
    Click(512, 600);
    ASSERT_TRUE(SettleIn("node1_garden"));
}

}  // namespace
}  // namespace demo_test
