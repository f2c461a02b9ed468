/*
 * Checks which screen points count as a hit on a sprite. The fixture packs small pictures with
 * known clear and opaque areas, and Make gives each test its own shown sprites. HitTestPixel is
 * then asked about points whose answer follows from position, roll and scale, and from the
 * picture's alpha when an exact answer is wanted and the picture allows one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/objects/obj_sprite.h"
#include "tests/objects/objects_fixture.h"
#include "tools/content/pictures.h"

namespace objects_test {
namespace {

constexpr uint32_t kOpaque = 0xFF8040C0;
constexpr float kPi = 3.14159265f;

class SpriteHitTest : public SpriteDeviceTest {
protected:
    void SetUp() override {
        SpriteDeviceTest::SetUp();
        StartDevice(1024);
        // An opaque ring from radius 12 to 28 in 64 x 64, clear inside and in the corners.
        const content::Picture ring = content::RingPicture(64, 12.0f, 28.0f, kOpaque);
        content::Picture corner = content::SolidPicture(64, 64, 0);  // top-left quarter opaque
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) corner.Set(x, y, kOpaque);
        // Fully clear, so a hit on it proves that the alpha was not looked at.
        content::Picture wide = content::SolidPicture(1500, 64, 0);
        Pack({{"scenes\\ring.png", content::EncodePng(ring, true)},
              {"scenes\\ring_rgb.png", content::EncodePng(ring, false)},
              {"scenes\\ring.tga", content::EncodeTga(ring, 32)},
              {"scenes\\corner.png", content::EncodePng(corner, true)},
              {"scenes\\solid.png", content::EncodePng(content::SolidPicture(100, 100, kOpaque), true)},
              {"scenes\\wide.png", content::EncodePng(wide, true)}});
    }

    // The caller owns the sprite and must let it go before TearDown; a local in the test body
    // does.
    std::unique_ptr<CObjSprite> Make(const char* path, float x, float y, uint32_t classId = CLASS_SPRITE) {
        auto s = std::make_unique<CObjSprite>();
        EXPECT_TRUE(s->SetImage(path)) << path;
        s->m_classId = classId;
        s->m_position = {x, y, 0.0f};
        s->Show();
        return s;
    }
};

TEST_F(SpriteHitTest, PixelsWithAlphaDecideAndPicturesWithoutAlphaAreSolid) {
    auto ring = Make("scenes\\ring.png", 100, 100);
    auto ringTga = Make("scenes\\ring.tga", 100, 100);
    auto item = Make("scenes\\ring.png", 100, 100, CLASS_ITEM);
    auto rgb = Make("scenes\\ring_rgb.png", 100, 100);
    auto scrolling = Make("scenes\\ring.png", 100, 100);
    scrolling->m_scrollMode = SCROLL_UP;
    auto wide = Make("scenes\\wide.png", 100, 100);  // two tiles: never looked at
    struct Case { const char* what; CObjSprite* s; int16_t x, y; uint8_t exact; bool hit; };
    // The ring's centre is at (132, 132). A point 20 above it lies between radius 12 and 28 and
    // hits; (164, 132) is just past the last column, 163. For an item the enclosed hole counts as
    // solid, while the corners outside the ring stay clear.
    const Case cases[] = {
        {"ring centre", ring.get(), 132, 132, 1, false},
        {"ring itself", ring.get(), 132, 112, 1, true},
        {"ring corner", ring.get(), 101, 101, 1, false},
        {"outside", ring.get(), 99, 132, 1, false},
        {"right edge", ring.get(), 164, 132, 1, false},
        {"not exact", ring.get(), 132, 132, 0, true},
        {"tga centre", ringTga.get(), 132, 132, 1, false},
        {"tga ring", ringTga.get(), 150, 132, 1, true},
        {"item hole", item.get(), 132, 132, 1, true},
        {"item corner", item.get(), 101, 101, 1, false},
        {"no alpha", rgb.get(), 132, 132, 1, true},
        {"scrolling", scrolling.get(), 132, 132, 1, true},
        {"two tiles", wide.get(), 140, 140, 1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.s->HitTestPixel(c.x, c.y, c.exact, 1), c.hit) << c.what;
    ring->Hide();
    // The last argument asks for a visible sprite: with 1 a hidden one is not hit, with 0 it still
    // can be.
    EXPECT_FALSE(ring->HitTestPixel(132, 112, 1, 1));
    EXPECT_TRUE(ring->HitTestPixel(132, 112, 1, 0));
}

TEST_F(SpriteHitTest, ATurnedSpriteIsTestedWhereItsPixelsWereDrawn) {
    auto s = Make("scenes\\corner.png", 100, 100);
    s->m_rotationCentre = {32.0f, 32.0f, 0.0f};
    s->m_rotation.z = kPi / 2;  // the opaque quarter is drawn at the top right
    // (148, 116) is 16 right of and 16 above the centre; turned back a quarter it becomes 16 left
    // and 16 above, picture pixel (16, 16), which is opaque.
    EXPECT_TRUE(s->HitTestPixel(148, 116, 1, 1));
    EXPECT_FALSE(s->HitTestPixel(116, 116, 1, 1));
    EXPECT_FALSE(s->HitTestPixel(116, 148, 1, 1));
    s->m_rotation.z = 0.0f;
    EXPECT_TRUE(s->HitTestPixel(116, 116, 1, 1));
    EXPECT_FALSE(s->HitTestPixel(148, 116, 1, 1));
}

TEST_F(SpriteHitTest, AScaledSpriteIsHitAtItsUnscaledPlace) {
    // Drawn from (150, 150) to (350, 350), hit from (200, 200) to (400, 400).
    auto s = Make("scenes\\solid.png", 200, 200);
    s->m_scale = {2.0f, 2.0f, 1.0f};
    // 180 from the corner at scale 2 is picture pixel 90 and hits, while (400, 300) comes to
    // column 100, one past the last.
    EXPECT_TRUE(s->HitTestPixel(380, 380, 1, 1));
    EXPECT_TRUE(s->HitTestPixel(200, 200, 1, 1));
    EXPECT_FALSE(s->HitTestPixel(160, 160, 1, 1));
    EXPECT_FALSE(s->HitTestPixel(400, 300, 1, 1));
    s->m_scale = {0.0f, 0.0f, 1.0f};  // nothing left to hit
    EXPECT_FALSE(s->HitTestPixel(200, 200, 1, 1));
}

}  // namespace
}  // namespace objects_test
