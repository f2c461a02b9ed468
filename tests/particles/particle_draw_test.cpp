/*
 * Draws particles on a device and reads pixels back to check their place, size, tint, blending and
 * fading, and what a lost device or an unusable picture does. The fixture packs three small
 * picture files, and OneParticle builds a system that holds a single motionless particle at a
 * known point. A test then draws it with DrawFrame and compares single pixels, or counts the
 * pixels that differ from the background to measure its size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/objects/obj_particles.h"
#include "tests/emitters/emitter_fixture.h"
#include "tests/support/pixel_checks.h"
#include "tools/content/pictures.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kGrey = 0xFF404040;
constexpr const char* kSpark = "scenes\\test\\particles\\spark.tga";
// Its pixels have alpha 0 but still carry the colour FF8040, which tells additive drawing from
// alpha blending.
constexpr const char* kClearSpark = "scenes\\test\\particles\\clear.tga";
constexpr const char* kDamaged = "scenes\\test\\particles\\damaged.tga";

bool Near(uint32_t pixel, uint32_t argb, int tolerance = 3) {
    return testing_support::NearColour(pixel, argb, tolerance);
}

class ParticleDraw : public emitter_test::EmitterDeviceTest {
protected:
    void SetUp() override {
        EmitterDeviceTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // packing would go on with a device that may not exist.
        if (HasFatalFailure()) return;
        Pack({{kSpark, content::EncodeTga(content::SolidPicture(8, 8, kWhite), 32)},
              {kClearSpark, content::EncodeTga(content::SolidPicture(8, 8, 0x00FF8040), 32)},
              {kDamaged, "not a picture"}});
        Clear(kBlack);
    }

    // One particle at (x, y) that neither moves nor dies, emitted at once.
    std::unique_ptr<CObjParticles> OneParticle(const char* picture, float x, float y,
                                               void (*change)(ParticleBlockValues&) = nullptr) {
        auto system = std::make_unique<CObjParticles>();
        EXPECT_TRUE(system->SetImage(picture));
        ParticleBlockValues& s = system->m_settings;
        s.type = PARTICLE_SCATTER;
        // With radius 0 a scatter system spreads its particles by the velocity, so both must be
        // zero to put the particle exactly on the point.
        s.radius = 0;
        s.velocityX = s.velocityY = 0.0f;
        s.density = 1;
        // The long period keeps a second emission out of every test here, so the count stays at
        // one.
        s.frequency = 1000.0f;
        // The caller's changes come last so that they can override the values above.
        if (change) change(s);
        system->m_position = {x, y, 0.0f};
        system->m_visible = 1;
        system->Reset();
        // Clearing the countdown after Reset makes the next update emit even though no time
        // passes, which leaves the particle at age 0.
        system->m_emissionCountdown = 0.0f;
        system->Update(0.0f);
        // An ASSERT would not compile in a function that returns a value, so a wrong count is only
        // recorded and the test goes on.
        EXPECT_EQ(system->m_particleCount, 1);
        return system;
    }
};

TEST_F(ParticleDraw, AParticleIsThePictureTintedAtItsPointAndItsSize) {
    auto system = OneParticle(kSpark, 300, 200, [](ParticleBlockValues& s) {
        s.particleSize = 2.0f;
        s.red = 1.0f;
        s.green = 0.5f;
        s.blue = 0.0f;
    });
    EXPECT_EQ(system->m_imageWidth, 8);
    DrawFrame([&] { system->Draw(); });
    EXPECT_TRUE(Near(Pixel(300, 200), 0xFFFF8000)) << std::hex << Pixel(300, 200);
    // An 8 pixel picture at size 2 covers 16 by 16 pixels centred on the point: x 292 to 307 and y
    // 192 to 207, so 291 and 308 are still background.
    EXPECT_EQ(CountOtherThan(kBlack, 250, 150, 350, 250), 16 * 16);
    EXPECT_NE(Pixel(292, 192), kBlack);
    EXPECT_EQ(Pixel(291, 200), kBlack);
    EXPECT_EQ(Pixel(308, 200), kBlack);
}

TEST_F(ParticleDraw, GlowAddsThePicturesColourWhateverItsAlpha) {
    Clear(kGrey);
    auto glow = OneParticle(kClearSpark, 300, 200, [](ParticleBlockValues& s) { s.glow = 1; });
    auto plain = OneParticle(kClearSpark, 500, 200);
    DrawFrame([&] {
        glow->Draw();
        plain->Draw();
    });
    // The colour is added to the grey and saturates per channel: FF + 40 stays FF, 80 + 40 is C0,
    // 40 + 40 is 80.
    EXPECT_TRUE(Near(Pixel(300, 200), 0xFFFFC080)) << std::hex << Pixel(300, 200);
    EXPECT_EQ(Pixel(500, 200), kGrey) << "a clear picture blended by alpha shows nothing";
}

TEST_F(ParticleDraw, FadingParticlesBlendAndGlowingOnesShrinkInstead) {
    struct Case {
        float age;
        uint8_t glow;
        int side;        // drawn pixels across
        uint32_t centre;
    } cases[] = {
        {0.25f, 0, 16, 0xFF808080},  // half way through a fade-in of 0.5 s
        {0.5f, 0, 16, kWhite},
        {2.5f, 0, 16, 0xFF808080},   // half way through the last second
        {0.25f, 1, 8, kWhite},       // glowing: half the size at full strength
        {2.5f, 1, 8, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.age) + (c.glow ? " glowing" : ""));
        Clear(kBlack);
        auto system = OneParticle(kSpark, 300, 200, [](ParticleBlockValues& s) {
            s.fadeIn = 0.5f;
            s.fadeOut = 1.0f;
            s.lifespan = 3.0f;
            s.particleSize = 2.0f;
        });
        // The callback is a plain function pointer and cannot capture the case, so the glow is set
        // after the particle was emitted.
        system->m_settings.glow = c.glow;
        // The particle was emitted at age 0, so this one update makes its age exactly the case's.
        // At 2.5 s of a 3 s life, 0.5 s of the 1 s fade-out is left, hence half strength, or half
        // of the 16 pixels when glowing.
        system->Update(c.age);
        DrawFrame([&] { system->Draw(); });
        EXPECT_TRUE(Near(Pixel(300, 200), c.centre, 3)) << std::hex << Pixel(300, 200);
        EXPECT_EQ(CountOtherThan(kBlack, 250, 150, 350, 250), c.side * c.side);
    }
}

TEST_F(ParticleDraw, TheObjectsAlphaLimitsTheParticles) {
    auto system = OneParticle(kSpark, 300, 200);
    system->m_alpha = 64;
    DrawFrame([&] { system->Draw(); });
    // Alpha 64 of 255 on a white picture over black leaves 64, or 0x40, in each channel.
    EXPECT_TRUE(Near(Pixel(300, 200), 0xFF404040)) << std::hex << Pixel(300, 200);
}

TEST_F(ParticleDraw, TheVertexBufferGoesWithTheDeviceAndComesBackWithItsReset) {
    auto system = OneParticle(kSpark, 300, 200);
    system->OnDeviceLost();
    EXPECT_FALSE(system->HasVertexBuffer());
    // Drawing between loss and reset must do nothing, as the system has no buffer to draw from.
    DrawFrame([&] { system->Draw(); });
    EXPECT_EQ(Pixel(300, 200), kBlack);
    EXPECT_EQ(system->m_particleCount, 1) << "the particles stay";
    system->OnDeviceReset();
    // No update runs in between, so the particle must be drawn from what the system kept through
    // the loss.
    DrawFrame([&] { system->Draw(); });
    EXPECT_EQ(Pixel(300, 200), kWhite);
}

TEST_F(ParticleDraw, WithoutItsPictureASystemRunsButNeverDraws) {
    for (const char* picture : {kDamaged, "scenes\\test\\particles\\missing.tga"}) {
        CObjParticles system;
        EXPECT_FALSE(system.SetImage(picture)) << picture;
        EXPECT_FALSE(system.HasVertexBuffer());
        system.m_visible = 1;
        system.m_position = {300.0f, 200.0f, 0.0f};
        system.Reset();
        // Emission and motion do not depend on the picture; only the drawing does.
        for (int i = 0; i < 10; ++i) system.Update(0.1f);
        EXPECT_GT(system.m_particleCount, 0);
        DrawFrame([&] { system.Draw(); });
        EXPECT_EQ(CountOtherThan(kBlack, 0, 0, 1024, 768), 0);
    }
}

}  // namespace
