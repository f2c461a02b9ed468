/*
 * Draws sprites on a headless device and compares single back buffer pixels with worked-out
 * colours. Set-up limits textures to 1024 and packs the pictures; Load then makes the one sprite
 * held by the fixture, which a test changes and draws before it reads pixels. Many probes stand
 * close to the expected edges, so a shift or a wrong size shows as a wrong colour. Tests that draw
 * several times clear the back buffer or move to an untouched place, because earlier pixels stay.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/objects/obj_sprite.h"
#include "platform/device.h"
#include "tests/objects/objects_fixture.h"
#include "tools/content/pictures.h"

namespace objects_test {
namespace {

using namespace platform;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
                   kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kGrey = 0xFF404040;
constexpr float kPi = 3.14159265f;

struct Probe {
    int x, y;
    uint32_t colour;
};

class SpriteDrawTest : public SpriteDeviceTest {
protected:
    void SetUp() override {
        SpriteDeviceTest::SetUp();
        StartDevice(1024);
        // Red turns to green at x 1024, exactly where the first texture ends, so a gap or overlap
        // at the seam can be seen.
        content::Picture stripes = content::SolidPicture(1500, 100, kRed);
        for (int y = 0; y < 100; ++y)
            for (int x = 1024; x < 1500; ++x) stripes.Set(x, y, kGreen);
        content::Picture glow = content::SolidPicture(40, 40, 0x00FFFFFF);  // clear, but white
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x) glow.Set(x, y, 0xFF203040);
        Pack({{"scenes\\quad.png", content::EncodePng(content::QuadrantPicture(100, 100, kRed, kGreen, kBlue, kWhite), true)},
              {"scenes\\white.tga", content::EncodeTga(content::SolidPicture(100, 100, kWhite), 24)},
              {"scenes\\band.png", content::EncodePng(content::QuadrantPicture(200, 100, kRed, kGreen, kRed, kGreen), false)},
              {"scenes\\stripes.png", content::EncodePng(stripes, false)},
              {"scenes\\glow.png", content::EncodePng(glow, true)}});
    }
    void TearDown() override {
        sprite_.reset();
        SpriteDeviceTest::TearDown();
    }

    CObjSprite& Load(const char* path, float x, float y) {
        sprite_ = std::make_unique<CObjSprite>();
        EXPECT_TRUE(sprite_->SetImage(path));
        sprite_->m_position = {x, y, 0.0f};
        sprite_->Show();
        return *sprite_;
    }

    void ExpectPixels(std::initializer_list<Probe> probes) {
        for (const Probe& p : probes)
            EXPECT_EQ(Pixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }

    std::unique_ptr<CObjSprite> sprite_;
};

TEST_F(SpriteDrawTest, APlainSpriteDrawsItsPixelsAtItsPosition) {
    Load("scenes\\quad.png", 100, 100).Draw();
    ExpectPixels({{100, 100, kRed}, {149, 149, kRed}, {150, 100, kGreen}, {100, 150, kBlue},
                  {199, 199, kWhite}, {99, 100, kBlack}, {100, 99, kBlack}, {200, 150, kBlack},
                  {150, 200, kBlack}});
}

TEST_F(SpriteDrawTest, ScalingKeepsThePictureOnItsUnscaledCentre) {
    CObjSprite& s = Load("scenes\\quad.png", 200, 200);
    // The 100 x 100 picture at (200, 200) has its centre at (250, 250), so doubled it covers 150
    // to 350 both ways.
    s.m_scale = {2.0f, 2.0f, 1.0f};
    s.Draw();
    ExpectPixels({{155, 155, kRed}, {345, 155, kGreen}, {155, 345, kBlue}, {345, 345, kWhite},
                  {145, 250, kBlack}, {355, 250, kBlack}, {250, 145, kBlack}, {250, 355, kBlack}});
}

TEST_F(SpriteDrawTest, RollTurnsClockwiseAndYawAndPitchMirrorAboutTheRotationCentre) {
    struct Case { float yaw, pitch, roll; uint32_t topLeft, topRight, bottomLeft, bottomRight; };
    // For the combined case, the quarter turn gives blue, red over white, green, and the mirroring
    // then swaps left and right to red, blue over green, white; the other order would give white,
    // green over blue, red.
    const Case cases[] = {
        {0, 0, kPi / 2, kBlue, kRed, kWhite, kGreen},
        {kPi, 0, 0, kGreen, kRed, kWhite, kBlue},
        {0, kPi, 0, kBlue, kWhite, kRed, kGreen},
        {kPi, 0, kPi / 2, kRed, kBlue, kGreen, kWhite},  // turned, then mirrored
        {0, 0, kPi, kWhite, kBlue, kGreen, kRed},
    };
    for (const Case& c : cases) {
        Clear(kBlack);
        CObjSprite& s = Load("scenes\\quad.png", 100, 100);
        s.m_rotation = {c.yaw, c.pitch, c.roll};
        // The centre is measured from the picture's corner, so (50, 50) turns it in place and it
        // keeps covering 100 to 199.
        s.m_rotationCentre = {50.0f, 50.0f, 0.0f};
        s.Draw();
        SCOPED_TRACE(testing::Message() << c.yaw << " " << c.pitch << " " << c.roll);
        ExpectPixels({{125, 125, c.topLeft}, {175, 125, c.topRight}, {125, 175, c.bottomLeft},
                      {175, 175, c.bottomRight}, {95, 150, kBlack}, {205, 150, kBlack}});
    }
}

TEST_F(SpriteDrawTest, TintAndAlphaModulateThePicture) {
    CObjSprite& s = Load("scenes\\white.tga", 0, 0);
    // On black, red comes to 255 x 1.0 x 128/255 = 128 and blue to half of that, 64; the tolerance
    // of 1 allows for rounding.
    s.m_material.Diffuse = {1.0f, 0.0f, 0.5f, 1.0f};
    s.m_alpha = 128;
    s.Draw();
    const uint32_t p = Pixel(50, 50);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 1);
    EXPECT_EQ((p >> 8) & 0xFF, 0u);
    EXPECT_NEAR(int(p & 0xFF), 64, 1);
    s.m_alpha = 0;
    s.m_position.x = 200;
    s.Draw();
    EXPECT_EQ(Pixel(250, 50), kBlack);
}

TEST_F(SpriteDrawTest, AScrollingPictureDrawsItsWrappedCopyInTheGap) {
    CObjSprite& s = Load("scenes\\band.png", 0, 0);  // red 0..99, green 100..199
    s.m_scrollMode = SCROLL_LEFT;
    s.m_scrollPosition = s.m_position;
    s.Update(1.0f);  // 50 pixels
    ASSERT_EQ(s.m_scrollPosition.x, -50.0f);
    s.Draw();
    // The picture now covers -50 to 149 and its copy 150 to 349, so red and green repeat without a
    // gap and the drawing ends at 350.
    ExpectPixels({{10, 50, kRed}, {49, 50, kRed}, {50, 50, kGreen}, {149, 50, kGreen},
                  {150, 50, kRed}, {249, 50, kRed}, {250, 50, kGreen}, {349, 50, kGreen},
                  {351, 50, kBlack}, {10, 101, kBlack}});
    Clear(kBlack);
    s.m_scrollMode = SCROLL_DOWN;
    // Set by hand to 30 down: the picture covers y 30 to 129 and the copy above it fills 0 to 29.
    s.m_scrollPosition = {0.0f, 30.0f, 0.0f};
    s.Draw();
    ExpectPixels({{10, 31, kRed}, {10, 129, kRed}, {10, 10, kRed}, {150, 10, kGreen}, {10, 131, kBlack}});
}

TEST_F(SpriteDrawTest, PicturesOfSeveralTilesStayWholeWhenPlacedAndScaled) {
    CObjSprite& s = Load("scenes\\stripes.png", -900, 0);  // tiles meet at picture x 1024
    ASSERT_EQ(s.m_tileSet->count, 2);
    s.Draw();
    ExpectPixels({{0, 50, kRed}, {123, 50, kRed}, {124, 50, kGreen}, {599, 50, kGreen},
                  {600, 50, kBlack}});
    Clear(kBlack);
    s.m_position = {0.0f, 0.0f, 0.0f};
    s.m_scale = {0.5f, 0.5f, 1.0f};  // 750 x 50 from (375, 25)
    s.Draw();
    // At half size the seam is at 375 + 512 = 887, between the probes at 880 and 895.
    ExpectPixels({{380, 50, kRed}, {880, 50, kRed}, {895, 50, kGreen}, {1020, 50, kGreen},
                  {370, 50, kBlack}, {500, 20, kBlack}, {500, 80, kBlack}});
}

TEST_F(SpriteDrawTest, TheViewportClipsSprites) {
    D3DVIEWPORT9 clip{120, 120, 50, 50, 0.0f, 1.0f};
    ASSERT_EQ(g_pd3dDevice->SetViewport(&clip), D3D_OK);
    Load("scenes\\quad.png", 100, 100).Draw();
    SetFullViewport();
    ExpectPixels({{110, 110, kBlack}, {120, 120, kRed}, {160, 160, kWhite}, {170, 160, kBlack},
                  {160, 170, kBlack}});
}

TEST_F(SpriteDrawTest, AdditiveSpritesAddTheirOpaqueTexelsOnly) {
    Clear(kGrey);
    CObjSprite& glow = Load("scenes\\glow.png", 0, 0);
    glow.m_additive = 1;
    glow.m_alpha = 100;  // the alpha does not scale an additive colour
    glow.Draw();
    // Each channel is a plain sum: 40 + 20, 40 + 30 and 40 + 40 in hex give 60, 70 and 80.
    ExpectPixels({{20, 20, 0xFF607080}, {5, 5, kGrey}, {35, 20, kGrey}});
    glow.m_alpha = 0;
    glow.m_position.x = 100;
    glow.Draw();
    EXPECT_EQ(Pixel(120, 20), kGrey);
    // The next plain sprite blends normally again.
    auto plain = std::make_unique<CObjSprite>();
    ASSERT_TRUE(plain->SetImage("scenes\\white.tga"));
    plain->Show();
    plain->m_position = {200.0f, 0.0f, 0.0f};
    // White at alpha 0 must leave the grey as it is; a brighter pixel would mean that adding was
    // still on.
    plain->m_alpha = 0;
    plain->Draw();
    EXPECT_EQ(Pixel(250, 50), kGrey);
}

TEST_F(SpriteDrawTest, DrawAtStampsTheSpriteElsewhereAndHiddenSpritesDrawNothing) {
    CObjSprite& s = Load("scenes\\quad.png", 0, 0);
    s.Hide();
    s.Draw();
    EXPECT_EQ(Pixel(10, 10), kBlack);
    s.DrawAt(300.0f, 300.0f, 0.0f, -1, 0.0f);
    s.m_rotationCentre = {50.0f, 50.0f, 0.0f};
    // DrawAt takes its angle in degrees, unlike the radians in m_rotation, and turns about
    // m_rotationCentre, so 180 puts white at the top left and red at the bottom right.
    s.DrawAt(500.0f, 300.0f, 0.0f, -1, 180.0f);
    ExpectPixels({{10, 10, kBlack}, {310, 310, kRed}, {390, 390, kWhite}, {510, 310, kWhite},
                  {590, 390, kRed}});
    // DrawAt works on a hidden sprite and leaves its visibility and position as they were.
    EXPECT_FALSE(s.IsVisible());
    EXPECT_EQ(s.m_position.x, 0.0f);
}

}  // namespace
}  // namespace objects_test
