/*
 * Draws emitters into a real frame and reads pixels back to check where particles land, how they
 * are turned and scaled, and how they blend. The fixture packs small textures whose colours show
 * orientation and alpha, a test sets up an emitter and often changes its first particle directly,
 * and DrawFrame then calls its Draw. Counting the pixels that differ from the background shows
 * that nothing was drawn beyond the expected quads. The later tests cover emitters without a
 * usable texture, without a vertex buffer or switched off.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/objects/box_emitter.h"
#include "engine/objects/circle_emitter.h"
#include "engine/objects/emitter_list.h"
#include "tests/emitters/emitter_fixture.h"
#include "tools/content/pictures.h"

namespace {

// Colours are 0xAARRGGBB, the form in which Pixel returns them.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kGrey = 0xFF404040;

constexpr const char* kQuadrants = "scenes\\effects\\particles\\quadrants.tga";
constexpr const char* kHalfClear = "scenes\\effects\\particles\\half_clear.tga";
constexpr const char* kClearTint = "scenes\\effects\\particles\\clear_tint.tga";
constexpr const char* kRedDot = "scenes\\effects\\particles\\red.tga";
constexpr const char* kDamaged = "scenes\\effects\\particles\\damaged.tga";

// 32 bits a pixel keep the alpha channel, on which the half clear and clear tint textures depend.
std::string Tga(const content::Picture& picture) { return content::EncodeTga(picture, 32); }

// Compares red, green and blue one by one and leaves alpha out. The tolerance allows for rounding
// in the blend.
void ExpectColourNear(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift : {16, 8, 0}) {
        const int a = int(actual >> shift & 0xFF), e = int(expected >> shift & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance)
            << std::hex << "pixel 0x" << actual << ", expected 0x" << expected;
    }
}

class EmitterDrawTest : public emitter_test::EmitterDeviceTest {
protected:
    void SetUp() override {
        EmitterDeviceTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the device is used.
        if (HasFatalFailure()) return;
        using content::QuadrantPicture;
        // Quadrants are given as top left, top right, bottom left, bottom right. The half clear
        // picture is therefore opaque on its left half, and its right half is white with alpha 0.
        Pack({{kQuadrants, Tga(QuadrantPicture(16, 16, kRed, kGreen, kBlue, kWhite))},
              {kHalfClear, Tga(QuadrantPicture(16, 16, kWhite, 0x00FFFFFF, kWhite, 0x00FFFFFF))},
              {kClearTint, Tga(content::SolidPicture(8, 8, 0x00302010))},
              {kRedDot, Tga(content::SolidPicture(8, 8, kRed))},
              {kDamaged, "not a picture at all"}});
        Clear(kBlack);
    }

    // One particle of this size at the screen point, full grown and opaque, living long.
    std::unique_ptr<CBoxEmitter> OneParticle(const char* texture, int x, int y, float size) {
        // A box of no width or height puts the particle exactly on the point.
        auto emitter = std::make_unique<CBoxEmitter>(x, y, 0.0f, 0.0f);
        // At most 10 particles, a period of 1000 and a count of 1 with no spread, so Emit adds
        // exactly one. The checks here are EXPECTs because a fatal ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(emitter->Init(texture, 10, 1000, 1, 0));
        emitter->SetSize(size, false, false, false, false);
        emitter->SetLifetime(100, 0);
        emitter->Emit();
        EXPECT_EQ(emitter->m_liveCount, 1);
        return emitter;
    }
};

TEST_F(EmitterDrawTest, DrawsTheParticleUprightCentredOnItsPointAtItsSize) {
    auto emitter = OneParticle(kQuadrants, 200, 150, 32);
    DrawFrame([&] { emitter->Draw(); });
    EXPECT_EQ(Pixel(190, 140), kRed);
    EXPECT_EQ(Pixel(210, 140), kGreen);
    EXPECT_EQ(Pixel(190, 160), kBlue);
    EXPECT_EQ(Pixel(210, 160), kWhite);
    EXPECT_EQ(Pixel(185, 135), kRed);
    EXPECT_EQ(Pixel(214, 165), kWhite);
    // A size of 32 covers 32 x 32 pixels exactly, with no extra row or column at the edges.
    EXPECT_EQ(CountOtherThan(kBlack, 150, 100, 250, 200), 32 * 32);
}

// A quarter turn counter-clockwise brings the top right quadrant, green, to the top left. A
// negative size mirrors the quad on both axes, which gives the same picture as a turn by pi, so
// the last two cases expect the same colours.
TEST_F(EmitterDrawTest, TurnsCounterClockwiseOnScreenAndANegativeSizeIsHalfATurn) {
    struct Case {
        float angle;
        float size;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {1.5707964f, 32, kGreen, kWhite, kRed, kBlue},
        {0, -32, kWhite, kBlue, kGreen, kRed},
        {3.1415927f, 32, kWhite, kBlue, kGreen, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " size " << c.size);
        Clear(kBlack);
        auto emitter = OneParticle(kQuadrants, 300, 300, c.size);
        emitter->m_particles[0].angle = c.angle;
        DrawFrame([&] { emitter->Draw(); });
        EXPECT_EQ(Pixel(290, 290), c.topLeft);
        EXPECT_EQ(Pixel(310, 290), c.topRight);
        EXPECT_EQ(Pixel(290, 310), c.bottomLeft);
        EXPECT_EQ(Pixel(310, 310), c.bottomRight);
    }
}

TEST_F(EmitterDrawTest, PlainParticlesBlendByAlpha) {
    Clear(kGrey);
    auto emitter = OneParticle(kHalfClear, 400, 400, 32);
    emitter->m_particles[0].alpha = 0.5f;
    DrawFrame([&] { emitter->Draw(); });
    // 0x40 + (0xFF - 0x40) x 128 / 255 on the opaque half; the clear half adds nothing.
    ExpectColourNear(Pixel(390, 400), 0xFFA0A0A0);
    EXPECT_EQ(Pixel(410, 400), kGrey);

    // The scale shrinks the quad about its centre.
    Clear(kGrey);
    emitter->m_particles[0].alpha = 1.0f;
    emitter->m_particles[0].scale = 0.5f;
    DrawFrame([&] { emitter->Draw(); });
    // At half scale the 32 pixels shrink to 16, from 392 to 408: 394 is still covered and 389 no
    // longer is.
    EXPECT_EQ(Pixel(394, 400), kWhite);
    EXPECT_EQ(Pixel(389, 400), kGrey);
}

TEST_F(EmitterDrawTest, GlowAddsTheTextureColourWhateverTheAlphas) {
    // The win burst: glow particles born fading in keep alpha 0 and still show.
    for (bool glow : {true, false}) {
        SCOPED_TRACE(glow ? "glow" : "plain");
        Clear(kGrey);
        auto emitter = OneParticle(kClearTint, 600, 300, 20);
        if (glow) emitter->SetGlow(true, false, false);
        emitter->m_particles[0].alpha = 0.0f;
        DrawFrame([&] { emitter->Draw(); });
        // Glow adds the colour to the background channel by channel: 0x40 + 0x30, 0x20 and 0x10
        // give 0x70, 0x60 and 0x50. Without glow the alpha of 0 leaves the background as it was.
        EXPECT_EQ(Pixel(600, 300), glow ? 0xFF706050 : kGrey);
        // The quad of 20 ends at y = 310, so this point stays clear of it.
        EXPECT_EQ(Pixel(600, 315), kGrey);
    }
    // Overlapping particles add up.
    Clear(kGrey);
    auto twice = OneParticle(kClearTint, 600, 300, 20);
    twice->SetGlow(true, false, false);
    twice->Emit();
    DrawFrame([&] { twice->Draw(); });
    // The tint is added twice: 0x40 + 2 x 0x30 = 0xA0, and likewise 0x80 and 0x60.
    EXPECT_EQ(Pixel(600, 300), 0xFFA08060);
}

TEST_F(EmitterDrawTest, DrawsEveryLiveParticleOfARing) {
    CCircleEmitter ring(500, 400, 100);
    ring.m_ring = 1;
    ASSERT_TRUE(ring.Init(kRedDot, 4, 0, 4, 0));
    ring.SetSize(16, false, false, false, false);
    ring.SetLifetime(10, 0);
    ring.Emit();
    DrawFrame([&] { ring.Draw(); });
    EXPECT_EQ(Pixel(600, 400), kRed);
    EXPECT_EQ(Pixel(500, 300), kRed);
    EXPECT_EQ(Pixel(400, 400), kRed);
    EXPECT_EQ(Pixel(500, 500), kRed);
    // Four particles stand a quarter turn apart at a radius of 100, too far for their 16 x 16
    // quads to overlap, so their areas simply add up.
    EXPECT_EQ(CountOtherThan(kBlack, 380, 280, 620, 520), 4 * 16 * 16);
}

TEST_F(EmitterDrawTest, MissingOrDamagedTexturesLeaveAnEmitterThatNeverEmitsOrDraws) {
    // The cast gives the list a single element type; a bare nullptr would stop it from being
    // deduced.
    for (const char* path : {"scenes\\effects\\particles\\missing.tga", kDamaged,
                             static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(path ? path : "null");
        CBoxEmitter emitter(300, 300, 50, 50);
        EXPECT_FALSE(emitter.Init(path, 1000, 0.05f, 5, 0));
        EXPECT_EQ(emitter.m_maximum, 0);
        EXPECT_FALSE(emitter.HasVertexBuffer());
        // Even after a failed Init there is a texture object, with a count of 0, so the pointer
        // alone does not tell whether there is a picture.
        ASSERT_NE(emitter.m_texture, nullptr);
        EXPECT_EQ(emitter.m_texture->count, 0);
        emitter.SetContinuous(true);
        // Each update of 0.1 is longer than the period of 0.05, so a working emitter would have
        // emitted here.
        for (int i = 0; i < 10; ++i) emitter.Update(0.1f);
        emitter.Emit();
        EXPECT_EQ(emitter.m_liveCount, 0);
        DrawFrame([&] { emitter.Draw(); });
        EXPECT_EQ(CountOtherThan(kBlack, 200, 200, 400, 400), 0);
    }
    // A maximum of 0 is refused too, even with a good texture.
    CBoxEmitter none(300, 300, 50, 50);
    EXPECT_FALSE(none.Init(kRedDot, 0, 0.05f, 5, 0));
    // The refused call did not keep its period of 0.05.
    EXPECT_EQ(none.m_period, 0.0f);
}

TEST_F(EmitterDrawTest, InactiveOrBufferlessEmittersDrawNothingButKeepTheirParticles) {
    CEmitterList list;
    // The list takes over the emitter, which is reached from here on through its id.
    const EmitterId id = list.AddEmitter(OneParticle(kRedDot, 300, 300, 20));
    CBaseEmitter* emitter = list.Find(id);
    emitter->m_persistent = 1;

    emitter->m_active = 0;
    DrawFrame([&] { list.DrawEmitters(); });
    EXPECT_EQ(Pixel(300, 300), kBlack);
    emitter->m_active = 1;

    list.EmittersDeviceLost();
    EXPECT_FALSE(emitter->HasVertexBuffer());
    // An update while the buffer is gone must not lose the particle, which the reset then brings
    // back to the screen.
    list.UpdateEmitters(0.1f);
    DrawFrame([&] { list.DrawEmitters(); });
    EXPECT_EQ(Pixel(300, 300), kBlack);
    EXPECT_EQ(emitter->m_liveCount, 1);

    list.EmittersDeviceReset();
    EXPECT_TRUE(emitter->HasVertexBuffer());
    DrawFrame([&] { list.DrawEmitters(); });
    EXPECT_EQ(Pixel(300, 300), kRed);
}

TEST_F(EmitterDrawTest, ReloadingTheTextureReplacesTheFirst) {
    auto emitter = OneParticle(kQuadrants, 200, 200, 16);
    // Init is called on an emitter with a live particle and there is no second Emit, so the
    // particle drawn below is the first one with the new texture.
    ASSERT_TRUE(emitter->Init(kRedDot, 10, 1000, 1, 0));
    DrawFrame([&] { emitter->Draw(); });
    EXPECT_EQ(Pixel(196, 196), kRed);
    // This corner decides it: the quadrants would show white here, while the top left is red in
    // both textures.
    EXPECT_EQ(Pixel(204, 204), kRed);
}

}  // namespace
