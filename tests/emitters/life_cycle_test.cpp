/*
 * Tests how one emitter's particles are born, age and die, first through UpdateParticles alone and
 * then through the full Update. The first test runs a table of settings and compares alpha, scale
 * and the alive flag after each quarter second. The second shows that dead particles stay in the
 * list until the following Update, which is what delays IsFinished.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/objects/box_emitter.h"
#include "tests/emitters/emitter_fixture.h"

namespace {

using emitter_test::Configure;

// Expected values are compared exactly, which works because multiples of 0.25 have no rounding
// error in a float.
struct State {
    float alpha;
    float scale;
    bool alive;
};

// setUp runs before Emit, so the particle is born with the case's settings. The last state of each
// case is the step that kills it.
struct LifeCase {
    std::string name;
    std::function<void(CBaseEmitter*)> setUp;
    std::vector<State> afterEachStep;  // steps of 0.25 s
};

TEST(UpdateParticles, FollowsTheGlowAndThePlainLifeCycles) {
    const LifeCase cases[] = {
        {"plain fades in without ageing, ages, then fades out and dies",
         [](CBaseEmitter* e) {
             // Alpha gains 0.25 a step and is full at step 4. Ageing starts at step 5, reaches 0.5
             // s at step 6, and that same step already fades to 0.75; step 9 reaches 0 and kills.
             e->SetFade(true, true);
             e->SetLifetime(0.5f, 0);
         },
         {{.25f, 1, true}, {.5f, 1, true}, {.75f, 1, true}, {1, 1, true}, {1, 1, true},
          {.75f, 1, true}, {.5f, 1, true}, {.25f, 1, true}, {0, 1, false}}},
        {"plain without fade or shrink dies at its lifetime",
         [](CBaseEmitter* e) { e->SetLifetime(0.5f, 0); },
         {{1, 1, true}, {1, 1, false}}},
        {"plain dies when shrunk: outlives its lifetime, shrinks from the step it is full",
         [](CBaseEmitter* e) {
             // Step 4 fills the scale to 1 and takes off 0.25 at once, so 1 is never seen. The
             // lifetime of 0.25 s is ignored: step 7 kills because the scale reaches 0.
             e->SetSize(10, false, true, true, true);
             e->SetLifetime(0.25f, 0);
         },
         {{1, .25f, true}, {1, .5f, true}, {1, .75f, true}, {1, .75f, true}, {1, .5f, true},
          {1, .25f, true}, {1, 0, false}}},
        {"plain shrunk to nothing lives on at scale 0 until its lifetime",
         [](CBaseEmitter* e) {
             // With the last flag false, reaching scale 0 at step 4 does not kill; the lifetime
             // does, at step 6 (6 x 0.25 = 1.5 s).
             e->SetSize(10, false, false, true, false);
             e->SetLifetime(1.5f, 0);
         },
         {{1, .75f, true}, {1, .5f, true}, {1, .25f, true}, {1, 0, true}, {1, 0, true},
          {1, 0, false}}},
        {"glow grows without ageing, then ages, then shrinks and dies",
         [](CBaseEmitter* e) {
             // Unlike a plain particle, a glowing one waits for its lifetime before it shrinks:
             // full at step 4, 0.5 s old at step 6, gone at step 9.
             e->SetGlow(true, true, true);
             e->SetLifetime(0.5f, 0);
         },
         {{1, .25f, true}, {1, .5f, true}, {1, .75f, true}, {1, 1, true}, {1, 1, true},
          {1, .75f, true}, {1, .5f, true}, {1, .25f, true}, {1, 0, false}}},
        {"glow born fading in keeps alpha 0 (the win burst)",
         [](CBaseEmitter* e) {
             // Fading in starts alpha at 0, and a glowing particle never raises it, so only the
             // scale changes.
             e->SetSize(100, false, true, true, false);
             e->SetGlow(true, true, true);
             e->SetFade(true, true);
             e->SetLifetime(0.25f, 0);
         },
         {{0, .25f, true}, {0, .5f, true}, {0, .75f, true}, {0, 1, true}, {0, .75f, true},
          {0, .5f, true}, {0, .25f, true}, {0, 0, false}}},
        {"glow without shrink dies at its lifetime",
         [](CBaseEmitter* e) {
             e->SetGlow(true, false, false);
             e->SetLifetime(0.5f, 0);
         },
         {{1, 1, true}, {1, 1, false}}},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBoxEmitter emitter(512, 384, 0, 0);
        // A count of 1 with no range makes Emit create exactly one particle.
        Configure(&emitter, 10, 1000, 1, 0);
        c.setUp(&emitter);
        emitter.Emit();
        ASSERT_EQ(emitter.m_particles.size(), 1u);
        for (size_t step = 0; step < c.afterEachStep.size(); ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step + 1);
            emitter.UpdateParticles(0.25f);
            const EmitterParticle& p = emitter.m_particles[0];
            EXPECT_EQ(p.alpha, c.afterEachStep[step].alpha);
            EXPECT_EQ(p.scale, c.afterEachStep[step].scale);
            EXPECT_EQ(bool(p.alive), c.afterEachStep[step].alive);
        }
    }
}

// Update moves, ages and spins the particles, but removes those that the previous call left dead.
// A finished emitter therefore needs one call more than its particles' lifetime.
TEST(Update, DeadParticlesLeaveAtTheNextUpdateAndThenTheEmitterIsFinished) {
    CBoxEmitter emitter(512, 384, 0, 0);
    Configure(&emitter, 10, 1000, 2, 0);
    emitter.SetLifetime(0.5f, 0);
    emitter.SetSpin(2.0f, false);
    emitter.Emit();
    EXPECT_FALSE(emitter.IsFinished());

    emitter.Update(0.25f);
    // The angle grows by 2.0 x 0.25 = 0.5 per update.
    EXPECT_EQ(emitter.m_particles[1].angle, 0.5f);
    emitter.Update(0.25f);
    EXPECT_EQ(emitter.m_particles[1].angle, 1.0f);
    // Both died in this update but still count until the next one removes them.
    EXPECT_FALSE(emitter.m_particles[0].alive);
    EXPECT_EQ(emitter.m_liveCount, 2);
    EXPECT_FALSE(emitter.IsFinished());

    emitter.Update(0.25f);
    EXPECT_EQ(emitter.m_liveCount, 0);
    EXPECT_TRUE(emitter.m_particles.empty());
    EXPECT_TRUE(emitter.IsFinished());

    // Continuous again, it is no longer finished and starts anew.
    emitter.SetContinuous(true);
    EXPECT_FALSE(emitter.IsFinished());
    emitter.m_period = 0.1f;
    emitter.Update(0.25f);
    // Only one emission of two particles happens, although 0.25 s spans two periods of 0.1 s.
    EXPECT_EQ(emitter.m_liveCount, 2);

    // An inactive emitter counts as finished even while it has live particles.
    emitter.m_active = 0;
    EXPECT_TRUE(emitter.IsFinished());
}

}  // namespace
