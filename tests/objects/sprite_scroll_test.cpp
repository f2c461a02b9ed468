/*
 * Checks how a picture is divided into square tiles, how a scrolling sprite moves and wraps, and
 * how alpha and tint become one colour value. The scroll tests share a sprite of 800 by 100 pixels
 * and drive it through Update, which turns elapsed time into whole pixels and keeps the fraction
 * in m_scrollRemainder. Move and EndDrag change the same scroll position from outside.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/objects/obj_sprite.h"
#include "engine/objects/tile_set.h"

namespace {

TEST(TileGridTest, TheSmallestCoveringPowerOfTwoWithinTheDevicesLimits) {
    struct Case { uint32_t w, h, maxW, maxH, tile, columns, rows; };
    const Case cases[] = {
        {32, 32, 4096, 4096, 32, 1, 1},      {33, 10, 4096, 4096, 64, 1, 1},
        {1, 1, 2048, 2048, 32, 1, 1},        {1024, 768, 4096, 4096, 1024, 1, 1},
        {1024, 768, 1024, 1024, 1024, 1, 1}, {1500, 600, 1024, 1024, 1024, 2, 1},
        {2500, 10, 3000, 3000, 3000, 1, 1},  {300, 10, 4096, 128, 128, 3, 1},
        {200, 10, 4096, 100, 100, 2, 1},     {5000, 4000, 1024, 1024, 1024, 5, 4},
        {100, 100, 0, 0, 32, 4, 4},          {2049, 2048, 2048, 2048, 2048, 2, 1},
    };
    for (const Case& c : cases) {
        // The tile is a power of two, at least 32, that covers the longer side, cut to the smaller
        // device limit. For 300x10 with limits 4096 and 128 it is 128, and rounding up gives three
        // columns. A limit of 3000 is used as it stands, and zero limits leave the minimum of 32.
        const TileGrid g = ComputeTileGrid(c.w, c.h, c.maxW, c.maxH);
        EXPECT_EQ(g.tile, c.tile) << c.w << "x" << c.h << " max " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(g.columns, c.columns) << c.w << "x" << c.h;
        EXPECT_EQ(g.rows, c.rows) << c.w << "x" << c.h;
    }
}

class SpriteScrollTest : public ::testing::Test {
protected:
    SpriteScrollTest() {
        sprite_.m_imageWidth = 800;
        sprite_.m_imageHeight = 100;
    }
    CObjSprite sprite_;
};

TEST_F(SpriteScrollTest, FiftyPixelsASecondInWholeSteps) {
    sprite_.m_scrollMode = SCROLL_LEFT;
    float last = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        sprite_.Update(1.0f / 60.0f);
        // A 60th of a second is worth 0.83 pixel, so a frame moves by one pixel or none while the
        // fraction waits in the remainder.
        const float step = last - sprite_.m_scrollPosition.x;
        EXPECT_TRUE(step == 0.0f || step == 1.0f) << frame;
        last = sprite_.m_scrollPosition.x;
    }
    EXPECT_EQ(sprite_.m_scrollPosition.x, -50.0f);
    EXPECT_NEAR(sprite_.m_scrollRemainder, 0.0f, 1e-4f);
}

TEST_F(SpriteScrollTest, EachDirectionWrapsByThePicturesSize) {
    struct Case { int16_t mode; float x, y, seconds, ex, ey; };
    const Case cases[] = {
        {SCROLL_LEFT, -790, 0, 0.2f, 0, 0},     {SCROLL_LEFT, -700, 0, 0.2f, -710, 0},
        {SCROLL_LEFT, -10, 0, 40.0f, -410, 0},  // 2000 px in one step
        {SCROLL_RIGHT, 1020, 0, 0.2f, 230, 0},  {SCROLL_RIGHT, 1000, 0, 0.2f, 1010, 0},
        {SCROLL_UP, 0, -95, 0.2f, 0, -5},       {SCROLL_DOWN, 0, 760, 0.2f, 0, 670},
    };
    for (const Case& c : cases) {
        sprite_.m_scrollMode = c.mode;
        // A fraction left by one case would shift the next. Without one, 0.2 s is 10 pixels: left
        // from -790 reaches -800, a full width, and wraps to 0, while right from 1000 stays at
        // 1010, since that direction wraps at a limit beyond the picture's width.
        sprite_.m_scrollRemainder = 0.0f;
        sprite_.m_scrollPosition = {c.x, c.y, 0.0f};
        sprite_.Update(c.seconds);
        EXPECT_EQ(sprite_.m_scrollPosition.x, c.ex) << c.mode << " from " << c.x << "," << c.y;
        EXPECT_EQ(sprite_.m_scrollPosition.y, c.ey) << c.mode << " from " << c.x << "," << c.y;
    }
}

TEST_F(SpriteScrollTest, APictureWithoutSizeScrollsWithoutWrappingOrHanging) {
    // With a size of zero, taking off widths until the position fits would never end, so no wrap
    // may happen.
    sprite_.m_imageWidth = 0;
    sprite_.m_scrollMode = SCROLL_LEFT;
    sprite_.Update(100.0f);
    EXPECT_EQ(sprite_.m_scrollPosition.x, -5000.0f);
    sprite_.m_imageHeight = 0;
    sprite_.m_scrollMode = SCROLL_DOWN;
    sprite_.m_scrollPosition.y = 5000.0f;
    sprite_.Update(1e9f);  // far more than an i16 of pixels
    EXPECT_EQ(sprite_.m_scrollPosition.y, 5000.0f + 32767.0f);
}

TEST_F(SpriteScrollTest, OtherModesUseUpTheRemainderAndBackwardSpeedsStandStill) {
    sprite_.m_scrollMode = 7;
    sprite_.Update(1.0f);
    EXPECT_EQ(sprite_.m_scrollPosition.x, 0.0f);
    EXPECT_EQ(sprite_.m_scrollRemainder, 0.0f);
    sprite_.m_scrollMode = SCROLL_RIGHT;
    sprite_.m_scrollSpeed = -1000.0f;
    sprite_.Update(1.0f);
    EXPECT_EQ(sprite_.m_scrollPosition.x, 0.0f);
    // Speed -1000 over one second puts -50 in the remainder, and a negative remainder yields no
    // step.
    EXPECT_EQ(sprite_.m_scrollRemainder, -50.0f);
}

TEST_F(SpriteScrollTest, MovingAndDroppingCarryTheScrollPlace) {
    sprite_.m_position = {10.0f, 20.0f, 0.0f};
    sprite_.m_scrollPosition = {-300.0f, 0.0f, 0.0f};
    sprite_.Move(5, 7);
    EXPECT_EQ(sprite_.m_scrollPosition.x, -295.0f);
    EXPECT_EQ(sprite_.m_scrollPosition.y, 7.0f);
    EXPECT_EQ(sprite_.m_position.x, 15.0f);
    // Move shifted the scroll place by the same offset as the object; EndDrag instead sets it to
    // the object's own position.
    sprite_.EndDrag(0, 0);
    EXPECT_EQ(sprite_.m_scrollPosition.x, 15.0f);
    EXPECT_EQ(sprite_.m_scrollPosition.y, 27.0f);
}

TEST(SpriteColourTest, AlphaAndTintAreClampedIntoTheirBytes) {
    CObjSprite s;
    EXPECT_EQ(s.DrawColour(), 0xFFFFFFFFu);
    s.m_alpha = 128;
    s.m_material.Diffuse = {0.5f, 0.0f, 1.0f, 1.0f};
    EXPECT_EQ(s.DrawColour(), 0x807F00FFu);  // products truncated: 127.5 -> 127
    s.m_alpha = 300;
    s.m_material.Diffuse = {1.2f, -0.5f, 0.25f, 1.0f};
    // 300 is held to 255, 1.2 to 255 and -0.5 to 0, while 0.25 gives 63.75, cut to 0x3F.
    EXPECT_EQ(s.DrawColour(), 0xFFFF003Fu);
    s.m_alpha = -5;
    EXPECT_EQ(s.DrawColour() >> 24, 0u);
}

}  // namespace
