/*
 * Checks the arithmetic of emitters without drawing: how many particles an emission adds, what
 * settings and places they get, and when updates emit. Configure sets the maximum, the period, the
 * base count and its spread, in that order, and Emit, Update or Simulate then fills m_particles,
 * which the tests read directly. Random numbers come from one shared generator, so tests that
 * depend on them seed it first, either with a fixed number or with a seed whose next two numbers
 * meet a condition. Positions are in orthographic units about the centre of the screen, with y
 * pointing up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/objects/box_emitter.h"
#include "engine/objects/circle_emitter.h"
#include "shell/random.h"
#include "tests/emitters/emitter_fixture.h"

namespace {

using emitter_test::Configure;
using emitter_test::SeedSoNextTwoAre;

// The first number gives the size, 32767 being a full 1, and the second only the sign: even is
// negative, odd positive. Each call thus uses up two numbers, and callers that need a known result
// have to control both.
TEST(RandomSigned, TakesItsSignFromTheParityOfTheSecondNumber) {
    SeedSoNextTwoAre([](int first, int second) { return first == 32767 && second % 2 == 0; });
    EXPECT_EQ(RandomSigned(), -1.0f);
    SeedSoNextTwoAre([](int first, int second) { return first == 32767 && second % 2 == 1; });
    EXPECT_EQ(RandomSigned(), 1.0f);
    GameSeedRandom(7);
    for (int i = 0; i < 1000; ++i) {
        const float value = RandomSigned();
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 1.0f);
        // Both ends are allowed, so an angle of exactly a full turn can come up.
        const float upTo = RandomUpTo(kEmitterTwoPi);
        ASSERT_GE(upTo, 0.0f);
        ASSERT_LE(upTo, kEmitterTwoPi);
    }
}

// One call of EmitCount: the two random numbers behind it, the settings, the places already taken
// and the count expected.
struct CountCase {
    int first;       // the generator's numbers behind RandomSigned
    bool evenSecond;
    float base, range;
    int32_t live, maximum;
    int expected;
};

// The count is base + range x RandomSigned, cut toward zero and then held to maximum - live. With
// 327 and an even number it is 2 - 327 / 32767 = 1.99, so 1; with 32439 and an odd one it is 2.99,
// so 2. With 999 of 1000 places taken, a count of 3 becomes 1. A negative count is passed on as it
// is, so the caller has to cope with -3.
TEST(EmitCount, CutsTowardZeroAndKeepsToTheFreePlaces) {
    const CountCase cases[] = {
        {32767, true, 2, 1, 0, 1000, 1},   // 2 - 1
        {327, true, 2, 1, 0, 1000, 1},     // 1.99 cut down, not rounded
        {0, true, 2, 1, 0, 1000, 2},       // -0
        {32439, false, 2, 1, 0, 1000, 2},  // 2.99
        {32767, false, 2, 1, 0, 1000, 3},  // the rare third particle
        {32767, false, 2, 1, 999, 1000, 1},
        {32767, false, 2, 1, 1000, 1000, 0},
        {16384, false, 0.5f, 0, 0, 1000, 0},
        {16384, false, -3, 0, 0, 1000, -3},
        {16384, false, 5, 0, 0, 0, 0},  // no maximum (a failed Init): never anything
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << (c.evenSecond ? " even" : " odd") << " base "
                                        << c.base << " live " << c.live << "/" << c.maximum);
        CBoxEmitter emitter(512, 384, 10, 10);
        Configure(&emitter, c.maximum, 0.05f, c.base, c.range);
        emitter.m_liveCount = c.live;
        // Only the parity of the second number is fixed, since its size has no effect. The seeding
        // comes right before the call, as any other draw in between would use up the numbers.
        SeedSoNextTwoAre([&](int first, int second) {
            return first == c.first && (second % 2 == 0) == c.evenSecond;
        });
        EXPECT_EQ(emitter.EmitCount(), c.expected);
    }
}

TEST(Emit, AddsParticlesUpToTheMaximumOnly) {
    CBoxEmitter emitter(512, 384, 10, 10);
    Configure(&emitter, 1000, 0.05f, 400, 0);
    emitter.Emit();
    emitter.Emit();
    EXPECT_EQ(emitter.m_liveCount, 800);
    // Only 200 places are free, so 200 of the 400 are added; the next call finds none and adds
    // nothing.
    emitter.Emit();
    EXPECT_EQ(emitter.m_liveCount, 1000);
    EXPECT_EQ(emitter.m_particles.size(), 1000u);
    emitter.Emit();
    EXPECT_EQ(emitter.m_liveCount, 1000);
    EXPECT_EQ(emitter.m_particles.size(), 1000u);

    // A negative count must add nothing and must not lower the live count either.
    emitter.m_countBase = -5;
    emitter.ClearParticles();
    emitter.Emit();
    EXPECT_EQ(emitter.m_liveCount, 0);
    EXPECT_TRUE(emitter.m_particles.empty());
}

TEST(Emit, NewParticlesTakeTheEmitterSettings) {
    GameSeedRandom(3);
    CBoxEmitter emitter(512, 384, 0, 0);
    Configure(&emitter, 100, 0.05f, 50, 0);
    // The flags are a random size, growing in, shrinking out and dying when shrunk, in that order.
    emitter.SetSize(25, true, true, true, false);
    emitter.SetFade(true, true);
    emitter.SetSpin(1.25f, true);
    // A lifetime of 0.25 with a spread of 0.25 lies between 0 and 0.5, the bounds checked below.
    emitter.SetLifetime(0.25f, 0.25f);
    emitter.Emit();
    ASSERT_EQ(emitter.m_particles.size(), 50u);
    bool negativeSize = false, positiveSize = false;
    for (const EmitterParticle& p : emitter.m_particles) {
        EXPECT_TRUE(p.alive && p.fadingIn && p.fadesOut && p.growing && p.shrinks);
        EXPECT_FALSE(p.diesWhenShrunk);
        // Particles that fade and grow in are born at alpha 0 and scale 0; without these settings
        // both start at 1, as the second emitter shows.
        EXPECT_EQ(p.alpha, 0.0f);
        EXPECT_EQ(p.scale, 0.0f);
        EXPECT_EQ(p.age, 0.0f);
        EXPECT_EQ(p.angle, 0.0f);
        EXPECT_LE(std::fabs(p.size), 25.0f);
        EXPECT_LE(std::fabs(p.spin), 1.25f);
        EXPECT_GE(p.lifetime, 0.0f);
        EXPECT_LE(p.lifetime, 0.5f);
        // A random size is drawn with its sign, so it may be anything from -25 to 25. With 50
        // particles and a fixed seed both signs turn up.
        negativeSize |= p.size < 0;
        positiveSize |= p.size > 0;
    }
    EXPECT_TRUE(negativeSize && positiveSize);

    CBoxEmitter fixed(512, 384, 0, 0);
    Configure(&fixed, 100, 0, 3, 0);
    fixed.SetSize(25, false, false, false, false);
    // The last two arguments set growing and shrinking anew: shrinking was switched off by SetSize
    // and is on again after this call.
    fixed.SetGlow(true, false, true);
    fixed.SetSpin(2.25f, false);
    fixed.SetLifetime(10, 0);
    fixed.Emit();
    for (const EmitterParticle& p : fixed.m_particles) {
        EXPECT_EQ(p.size, 25.0f);
        EXPECT_EQ(p.spin, 2.25f);
        EXPECT_EQ(p.lifetime, 10.0f);
        EXPECT_EQ(p.alpha, 1.0f);
        EXPECT_EQ(p.scale, 1.0f);
        EXPECT_TRUE(p.shrinks);
        EXPECT_FALSE(p.growing || p.fadingIn || p.fadesOut);
    }
}

// The order of the calls matters: a glow emitter that should also fade needs SetFade after
// SetGlow. The second SetFade leaves the glow, grow and shrink settings alone.
TEST(Emit, SetGlowClearsTheFadesAndSetFadePutsThemBack) {
    CBoxEmitter burst(512, 322, 300, 100);
    burst.SetSize(100, true, true, true, false);
    burst.SetFade(true, true);
    burst.SetGlow(true, true, true);
    EXPECT_FALSE(burst.m_fadeIn || burst.m_fadeOut);
    burst.SetFade(true, true);
    EXPECT_TRUE(burst.m_fadeIn && burst.m_fadeOut && burst.m_glow && burst.m_growIn &&
                burst.m_shrinkOut);
}

TEST(BoxEmitter, SpreadsOverItsRectangleAboutTheOrthographicCentre) {
    GameSeedRandom(11);
    CBoxEmitter emitter(400, 300, 100, 60);
    // The centre of the screen is (512, 384), so x is 400 - 512 = -112, and y is 384 - 300 = 84
    // because the axis points up.
    EXPECT_EQ(emitter.m_position.x, -112.0f);
    EXPECT_EQ(emitter.m_position.y, 84.0f);
    EXPECT_EQ(emitter.m_halfWidth, 50.0f);
    EXPECT_EQ(emitter.m_halfHeight, 30.0f);
    Configure(&emitter, 2000, 0.05f, 2000, 0);
    emitter.Emit();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const EmitterParticle& p : emitter.m_particles) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
        ASSERT_EQ(p.position.z, 0.0f);
    }
    // The first four checks are the hard limits, -112 ± 50 and 84 ± 30. The next four ask that
    // 2000 particles come close to each edge, which a spread over a smaller area would fail.
    EXPECT_GE(minX, -162.0f);
    EXPECT_LE(maxX, -62.0f);
    EXPECT_GE(minY, 54.0f);
    EXPECT_LE(maxY, 114.0f);
    EXPECT_LT(minX, -158.0f);
    EXPECT_GT(maxX, -66.0f);
    EXPECT_LT(minY, 57.0f);
    EXPECT_GT(maxY, 111.0f);
}

TEST(CircleEmitter, SpreadsOverItsDiscGatheringTowardTheCentre) {
    GameSeedRandom(5);
    CCircleEmitter emitter(512, 384, 40);
    Configure(&emitter, 4000, 0.05f, 4000, 0);
    emitter.Emit();
    std::vector<float> distances;
    bool left = false, right = false, up = false, down = false;
    for (const EmitterParticle& p : emitter.m_particles) {
        distances.push_back(std::hypot(p.position.x, p.position.y));
        left |= p.position.x < -20;
        right |= p.position.x > 20;
        up |= p.position.y > 20;
        down |= p.position.y < -20;
    }
    std::sort(distances.begin(), distances.end());
    // The small excess over the radius of 40 allows for rounding in the sine and cosine.
    EXPECT_LE(distances.back(), 40.001f);
    // The distance is uniform in [0, r]: half of the particles lie within r / 2.
    EXPECT_NEAR(distances[distances.size() / 2], 20.0f, 2.0f);
    EXPECT_TRUE(left && right && up && down);
}

TEST(CircleEmitter, RingPlacesParticlesEvenlyCounterClockwiseFromTheRight) {
    CCircleEmitter ring(300, 200, 60);
    ring.m_ring = 1;
    Configure(&ring, 100, 0, 12, 0);
    ring.Emit();
    ASSERT_EQ(ring.m_particles.size(), 12u);
    const platform::D3DXVECTOR3 centre = CBaseEmitter::ScreenToOrtho(300, 200);
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Twelve particles share the full turn, so they stand 30 degrees apart.
        const float angle = float(i) * 30.0f * 3.14159265f / 180.0f;
        EXPECT_NEAR(ring.m_particles[i].position.x, centre.x + 60 * std::cos(angle), 1e-3);
        EXPECT_NEAR(ring.m_particles[i].position.y, centre.y + 60 * std::sin(angle), 1e-3);
    }
    // On screen the first is to the right of the centre and the next above it.
    const platform::D3DXVECTOR2 first = CBaseEmitter::OrthoToScreen(ring.m_particles[0].position);
    const platform::D3DXVECTOR2 second = CBaseEmitter::OrthoToScreen(ring.m_particles[1].position);
    EXPECT_NEAR(first.x, 360.0f, 1e-3);
    EXPECT_NEAR(first.y, 200.0f, 1e-3);
    EXPECT_GT(second.x, 300.0f);
    // The y axis points up in orthographic units and down on the screen, so a greater angle means
    // a smaller screen y here.
    EXPECT_LT(second.y, 200.0f);
}

TEST(CircleEmitter, RingAngleCarriesOnAndReturnsToZeroPastAFullTurn) {
    CCircleEmitter ring(512, 384, 10);
    ring.m_ring = 1;
    // Two particles make the step half a turn, pi, which is added to the angle after each of them.
    Configure(&ring, 100, 0, 2, 0);
    ring.m_ringAngle = 1.0f;
    ring.Emit();
    EXPECT_NEAR(ring.m_particles[0].position.x, 10 * std::cos(1.0f), 1e-4);
    EXPECT_NEAR(ring.m_particles[1].position.x, 10 * std::cos(1.0f + 3.1415927f), 1e-4);
    // 1 + 2 pi is past a full turn: back to 0, not to 1.
    EXPECT_EQ(ring.m_ringAngle, 0.0f);
}

TEST(Emit, ZeroRadiusOrSizePutsEveryParticleOnTheCentre) {
    GameSeedRandom(9);
    CCircleEmitter disc(100, 100, 0);
    CCircleEmitter ring(100, 100, 0);
    ring.m_ring = 1;
    CBoxEmitter box(100, 100, 0, 0);
    // The casts give the list one element type, since the three objects are of two classes.
    for (CBaseEmitter* emitter : {static_cast<CBaseEmitter*>(&disc), static_cast<CBaseEmitter*>(&ring),
                                  static_cast<CBaseEmitter*>(&box)}) {
        Configure(emitter, 50, 0, 50, 0);
        emitter->Emit();
        ASSERT_EQ(emitter->m_particles.size(), 50u);
        for (const EmitterParticle& p : emitter->m_particles) {
            // The screen point (100, 100) is 100 - 512 = -412 and 384 - 100 = 284. The values are
            // compared exactly: a radius or size of 0 must leave no trace of the random offset.
            EXPECT_EQ(p.position.x, -412.0f);
            EXPECT_EQ(p.position.y, 284.0f);
        }
    }
}

// The updates (1-based) at which a continuous emitter emitted.
std::vector<int> EmissionsOver(CBaseEmitter* emitter, int updates, float seconds) {
    std::vector<int> at;
    for (int i = 1; i <= updates; ++i) {
        const int before = int(emitter->m_particles.size());
        emitter->Update(seconds);
        if (int(emitter->m_particles.size()) > before) at.push_back(i);
    }
    return at;
}

TEST(Update, EmitsWhenTheTimerPassesThePeriodAndRestartsItFromZero) {
    CBoxEmitter emitter(512, 384, 0, 0);
    Configure(&emitter, 1000, 0.05f, 1, 0);
    emitter.SetLifetime(100, 0);
    emitter.SetContinuous(true);
    // 0.06 > 0.05 at the third update; the surplus 0.01 is dropped, so the next is the sixth.
    EXPECT_EQ(EmissionsOver(&emitter, 9, 0.02f), (std::vector<int>{3, 6, 9}));

    // Not continuous: the timer runs and restarts, but nothing is emitted.
    emitter.SetContinuous(false);
    EXPECT_TRUE(EmissionsOver(&emitter, 3, 0.02f).empty());
    // The ninth update had just restarted the timer, so three more of 0.02 take it past the period
    // and back to 0 again.
    EXPECT_EQ(emitter.m_emissionTimer, 0.0f);

    // Inactive: nothing moves at all.
    emitter.SetContinuous(true);
    emitter.m_active = 0;
    // Taken before the updates, so that the age shows whether an inactive emitter still moves its
    // particles.
    const float age = emitter.m_particles[0].age;
    EXPECT_TRUE(EmissionsOver(&emitter, 10, 0.02f).empty());
    EXPECT_EQ(emitter.m_particles[0].age, age);
    EXPECT_EQ(emitter.m_emissionTimer, 0.0f);
}

TEST(Update, PeriodZeroEmitsEveryFrame) {
    CBoxEmitter emitter(512, 384, 0, 0);
    Configure(&emitter, 1000, 0, 1, 0);
    emitter.SetLifetime(100, 0);
    emitter.SetContinuous(true);
    // The elapsed time is greater than a period of 0 in each update, so the timer runs out every
    // time.
    EXPECT_EQ(EmissionsOver(&emitter, 3, 0.016f), (std::vector<int>{1, 2, 3}));
}

TEST(Simulate, PrefillsEmissionsWithoutAgingTheParticles) {
    CBoxEmitter emitter(512, 384, 0, 0);
    Configure(&emitter, 1000, 0.05f, 1, 0);
    emitter.SetContinuous(true);
    emitter.Simulate(0.5f, true);
    // Simulated time advances in steps of 0.01. The timer passes 0.05 at the sixth step, as 0.05
    // itself is not past it, so the 50 steps of half a second give 8 emissions and 2 steps left
    // over.
    ASSERT_EQ(emitter.m_particles.size(), 8u);
    for (const EmitterParticle& p : emitter.m_particles) EXPECT_EQ(p.age, 0.0f);

    CBoxEmitter idle(512, 384, 0, 0);
    Configure(&idle, 1000, 0.05f, 1, 0);
    // Prefilling obeys the same two switches as Update: without continuous emission, or when
    // inactive, it adds nothing.
    idle.Simulate(0.5f, true);
    EXPECT_TRUE(idle.m_particles.empty());
    idle.SetContinuous(true);
    idle.m_active = 0;
    idle.Simulate(0.5f, true);
    EXPECT_TRUE(idle.m_particles.empty());
}

TEST(Simulate, EndlessOrHugeTimesEndAtTheCap) {
    CBoxEmitter emitter(512, 384, 0, 0);
    // Period 0 emits one particle a step, so the particle count measures the number of steps. The
    // maximum is set high so that the cap on time, and not the lack of places, ends the run.
    Configure(&emitter, 100000, 0, 1, 0);
    emitter.SetContinuous(true);
    emitter.Simulate(std::numeric_limits<float>::infinity(), true);
    const size_t capped = emitter.m_particles.size();
    // The margin of 5 allows for rounding as the steps of 0.01 are added up.
    EXPECT_NEAR(double(capped), kMaxSimulateSeconds / 0.01, 5.0);
    emitter.Simulate(1e30f, true);
    // A finite but huge time is cut to the same cap and adds the same number again.
    EXPECT_EQ(emitter.m_particles.size(), 2 * capped);
    // Not a number compares false with everything, so it needs its own check: it must add nothing
    // and must not loop.
    emitter.Simulate(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ(emitter.m_particles.size(), 2 * capped);
}

}  // namespace
