/*
 * Checks the animation of a collected item phase by phase, and that hot spots and paths work
 * without a picture. StartCollect begins the animation and Update alone moves it through swelling,
 * shrinking, swelling again and vanishing, after which the item is hidden and idle. The last test
 * treats hot spots and paths alike as sprites first, then shows where their hit tests differ.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/objects/obj_hotspot.h"
#include "engine/objects/obj_item.h"
#include "engine/objects/obj_path.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/pictures.h"

namespace animobjects_test {
namespace {

// 1.5 x 1/48 and 3 x 1/48 come out exact in single precision: each phase is 16 frames (24 for
// the last), with no rounding to blur the frame a phase ends on.
constexpr float kTick = 1.0f / 48.0f;

TEST(ItemTest, TheCollectAnimationSwellsShrinksSwellsAndVanishes) {
    CObjItem item;
    item.m_visible = 1;
    item.m_position = {300.0f, 200.0f, 12.0f};
    item.StartCollect();
    EXPECT_EQ(item.m_position.z, kCollectDepth);
    EXPECT_EQ(item.m_collectStep, COLLECT_SWELL);

    // The first three phases change the scale by 1.5 per second, 1/32 a frame, so frame 15 gives 1
    // + 15/32 = 1.46875. Vanishing takes 3 per second, 1/16 a frame, from 1.5. Alpha stays 255
    // down to scale 1 and then follows the scale, cut to a whole number: 255 x 0.9375 = 239.06
    // gives 239. The frame that reaches a limit already reports the next phase.
    const struct {
        int frame;
        int16_t step;
        float scale;
        int16_t alpha;
    } checkpoints[] = {
        {15, COLLECT_SWELL, 1.46875f, 255},
        {16, COLLECT_SHRINK, 1.5f, 255},
        {31, COLLECT_SHRINK, 1.03125f, 255},
        {32, COLLECT_SWELL_AGAIN, 1.0f, 255},
        {48, COLLECT_VANISH, 1.5f, 255},
        {56, COLLECT_VANISH, 1.0f, 255},
        {57, COLLECT_VANISH, 0.9375f, 239},
        {71, COLLECT_VANISH, 0.0625f, 15},
    };
    int frame = 0;
    for (const auto& c : checkpoints) {
        while (frame < c.frame) {
            item.Update(kTick);
            ++frame;
        }
        SCOPED_TRACE(frame);
        EXPECT_EQ(item.m_collectStep, c.step);
        EXPECT_FLOAT_EQ(item.m_collectScale, c.scale);
        EXPECT_FLOAT_EQ(item.m_scale.x, c.scale);
        EXPECT_FLOAT_EQ(item.m_scale.y, c.scale);
        EXPECT_EQ(item.m_alpha, c.alpha);
        EXPECT_TRUE(item.IsVisible());
    }
    // 1.5 seconds after the find it is gone, left whole for any later showing.
    item.Update(kTick);
    EXPECT_EQ(item.m_collectStep, COLLECT_IDLE);
    EXPECT_FALSE(item.IsVisible());
    EXPECT_EQ(item.m_alpha, 255);
    EXPECT_EQ(item.m_scale.x, 1.0f);
    EXPECT_EQ(item.m_scale.y, 1.0f);
    // Another update must leave the idle item as it is, not restart or fade it.
    item.Update(kTick);
    EXPECT_EQ(item.m_alpha, 255);
    EXPECT_EQ(item.m_scale.x, 1.0f);
}

TEST(ItemTest, OneLongFrameAtATimeStillPassesThroughEveryPhase) {
    CObjItem item;
    item.m_visible = 1;
    item.StartCollect();
    const int16_t steps[] = {COLLECT_SHRINK, COLLECT_SWELL_AGAIN, COLLECT_VANISH, COLLECT_IDLE};
    for (int16_t step : steps) {
        EXPECT_TRUE(item.IsVisible());
        // Two seconds are more than the whole animation, yet an update ends at most one phase and
        // drops the time left over.
        item.Update(2.0f);
        EXPECT_EQ(item.m_collectStep, step);
    }
    EXPECT_FALSE(item.IsVisible());
    EXPECT_EQ(item.m_alpha, 255);
}

TEST(ItemTest, AnIdleItemKeepsItsScaleAndAlpha) {
    CObjItem item;
    // Values an animation would not leave behind, so any write by an idle update would show.
    item.m_scale = {2.0f, 2.0f, 1.0f};
    item.m_alpha = 100;
    item.Update(0.5f);
    EXPECT_EQ(item.m_scale.x, 2.0f);
    EXPECT_EQ(item.m_alpha, 100);
}

// Hot spots and paths never take a picture, even one that exists.
TEST(PictureLessTest, HotSpotsAndPathsLoadNoPictureAndPathsAreNeverHit) {
    TempWorkFolder folder;
    // A real picture is put in place so that the refusal below cannot be down to a missing file.
    ASSERT_TRUE(folder.Write("scenes/test/real.png",
                             content::EncodePng(content::SolidPicture(50, 50, 0xFFFF0000), true)));
    CObjHotSpot spot;
    CObjPath path;
    for (CObjSprite* object : {static_cast<CObjSprite*>(&spot), static_cast<CObjSprite*>(&path)}) {
        EXPECT_EQ(object->m_position.x, 400.0f);
        EXPECT_EQ(object->m_position.y, 300.0f);
        EXPECT_EQ(object->m_position.z, 5000.0f);
        // The image is refused but its name is kept, so the object can still be found by name.
        EXPECT_FALSE(object->SetImage("scenes\\test\\real.png"));
        EXPECT_STREQ(object->m_name.c_str(), "scenes\\test\\real.png");
        EXPECT_EQ(object->m_tileSet, nullptr);
        EXPECT_EQ(object->m_sprite, nullptr);
        object->m_visible = 1;
        object->m_hitRect = {0, 0, 100, 100};
        EXPECT_FALSE(object->HitTestPixel(10, 10, 0, 1));
        // There is no result to check: drawing a visible object that has no sprite just has to
        // return.
        object->Draw();
    }
    EXPECT_EQ(spot.m_classId, CLASS_HOTSPOT);
    EXPECT_EQ(path.m_classId, CLASS_PATH);
    EXPECT_TRUE(spot.HitTest(10, 10, 1));
    EXPECT_FALSE(path.HitTest(10, 10, 1));
    // The point lies inside this square as well as inside the hit rectangle, and the path is still
    // not hit with either value of the last argument.
    path.m_polygon = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_FALSE(path.HitTest(10, 10, 1));
    EXPECT_FALSE(path.HitTest(10, 10, 0));
}

}  // namespace
}  // namespace animobjects_test
