/*
 * Tests CEmitterList, which takes ownership of emitters and hands back ids through which the tests
 * reach them again. Three builders supply a persistent emitter that starts empty, a one-shot ring
 * and a continuous burst. Time passes only through UpdateEmitters or Simulate, and UpdateEmitters
 * is also where finished or inactive emitters are removed unless they are persistent. A removed
 * emitter's id finds null from then on, so holders look it up again instead of keeping pointers.
 */
#include "engine/objects/emitter_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/objects/box_emitter.h"
#include "engine/objects/circle_emitter.h"
#include "shell/random.h"
#include "tests/emitters/emitter_fixture.h"

namespace {

using emitter_test::Configure;

// The scene's idle particles emitter: persistent and not continuous.
std::unique_ptr<CBoxEmitter> IdleSceneEmitter() {
    // Nothing here calls Emit or SetContinuous, so the emitter starts without particles and
    // already counts as finished; only m_persistent keeps it in the list.
    auto box = std::make_unique<CBoxEmitter>(400, 300, 100, 100);
    Configure(box.get(), 1000, 0.05f, 2, 1);
    box->SetSize(25, true, true, true, false);
    box->SetFade(true, true);
    box->SetLifetime(0.35f, 0.35f);
    box->m_persistent = 1;
    return box;
}

// A hint sparkle: twelve glowing ring particles emitted at once, living 10 s, then shrinking.
std::unique_ptr<CCircleEmitter> HintSparkle() {
    auto ring = std::make_unique<CCircleEmitter>(500, 400, 36);
    ring->m_ring = 1;
    Configure(ring.get(), 12, 0, 12, 0);
    ring->SetSize(25, false, false, false, false);
    ring->SetGlow(true, false, true);
    ring->SetSpin(2.25f, true);
    ring->SetLifetime(10, 0);
    ring->Emit();
    return ring;
}

// Emits until a test calls SetContinuous(false). The lifetime is 0.15 s plus up to 0.1 s, hence at
// most 0.25 s between growing and shrinking.
std::unique_ptr<CBoxEmitter> WinBurst() {
    auto burst = std::make_unique<CBoxEmitter>(512, 322, 300, 120);
    Configure(burst.get(), 1000, 0.025f, 5, 1);
    burst->SetSize(100, true, true, true, false);
    burst->SetGlow(true, true, true);
    burst->SetFade(true, true);
    burst->SetSpin(1, true);
    burst->SetLifetime(0.15f, 0.1f);
    burst->SetContinuous(true);
    return burst;
}

TEST(EmitterList, DeletesAFinishedEmitterAndItsHolderFindsNothing) {
    GameSeedRandom(2);
    CEmitterList list;
    const EmitterId scene = list.AddEmitter(IdleSceneEmitter());
    const EmitterId sparkle = list.AddEmitter(HintSparkle());
    ASSERT_NE(sparkle, kNoEmitter);
    EXPECT_EQ(list.Count(), 2);

    // Ten seconds of life and one of shrinking; the update after the last death deletes it.
    float t = 0;
    // Steps of 0.25 add up exactly in a float, so this loop makes 43 updates. The second loop
    // carries on from the same t and makes three more.
    for (; t < 10.75f; t += 0.25f) list.UpdateEmitters(0.25f);
    ASSERT_NE(list.Find(sparkle), nullptr);
    EXPECT_EQ(list.Find(sparkle)->m_liveCount, 12);
    for (; t < 11.5f; t += 0.25f) list.UpdateEmitters(0.25f);
    EXPECT_EQ(list.Find(sparkle), nullptr);
    EXPECT_EQ(list.Count(), 1);
    // The persistent emitter is finished too but stays.
    ASSERT_NE(list.Find(scene), nullptr);
    EXPECT_TRUE(list.Find(scene)->IsFinished());
}

// Setting m_active to 0 deletes nothing by itself: the emitter stays in the list until the next
// UpdateEmitters. Both emitters are switched off, so only persistence can explain which one
// survives.
TEST(EmitterList, AnInactiveEmitterGoesAtTheNextUpdateUnlessPersistent) {
    CEmitterList list;
    const EmitterId scene = list.AddEmitter(IdleSceneEmitter());
    const EmitterId sparkle = list.AddEmitter(HintSparkle());
    list.UpdateEmitters(0.25f);
    ASSERT_NE(list.Find(sparkle), nullptr);

    // Clearing the hint glow: the holder makes its sparkle inactive and forgets it.
    list.Find(sparkle)->m_active = 0;
    list.Find(scene)->m_active = 0;
    list.UpdateEmitters(0.25f);
    EXPECT_EQ(list.Find(sparkle), nullptr);
    ASSERT_NE(list.Find(scene), nullptr);
    // At takes a position, not an id, and gives null past the last emitter.
    EXPECT_EQ(list.At(0), list.Find(scene));
    EXPECT_EQ(list.At(1), nullptr);
}

TEST(EmitterList, WinBurstLivesWhileContinuousAndGoesOnceItsParticlesDie) {
    GameSeedRandom(4);
    CEmitterList list;
    const EmitterId burst = list.AddEmitter(WinBurst());
    // Six seconds is well over one particle's longest life of 2.25 s, so live particles here prove
    // that emission goes on.
    for (int i = 0; i < 300; ++i) list.UpdateEmitters(0.02f);
    ASSERT_NE(list.FindAs<CBoxEmitter>(burst), nullptr);
    EXPECT_GT(list.Find(burst)->m_liveCount, 0);
    // The id is valid, but FindAs gives null when the emitter is of another type.
    EXPECT_EQ(list.FindAs<CCircleEmitter>(burst), nullptr);

    list.FindAs<CBoxEmitter>(burst)->SetContinuous(false);
    int updates = 0;
    // The cap of 1000 updates ends the loop even if the burst is never deleted.
    while (list.Find(burst) && updates < 1000) {
        list.UpdateEmitters(0.02f);
        ++updates;
    }
    // Grow 1 s, live at most 0.25 s, shrink 1 s.
    EXPECT_EQ(list.Find(burst), nullptr);
    // The bounds are 115 and 100 updates. The youngest particle still has nearly its whole life of
    // 2.15 to 2.25 s ahead, and one more update is needed to remove the dead.
    EXPECT_LE(updates, 2.3 / 0.02);
    EXPECT_GE(updates, 2.0 / 0.02);
    EXPECT_EQ(list.Count(), 0);
}

TEST(EmitterList, APersistentFinishedEmitterCanBeStartedAgain) {
    CEmitterList list;
    const EmitterId scene = list.AddEmitter(IdleSceneEmitter());
    for (int i = 0; i < 10; ++i) list.UpdateEmitters(0.02f);
    CBoxEmitter* box = list.FindAs<CBoxEmitter>(scene);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->m_particles.empty());

    box->m_halfWidth = 30;
    box->SetContinuous(true);
    // At a period of 0.05 s, half a second spans about ten emissions, so 8 particles is a loose
    // lower bound.
    box->Simulate(0.5f, true);
    EXPECT_GE(box->m_liveCount, 8);
    list.UpdateEmitters(0.02f);
    EXPECT_FALSE(box->IsFinished());

    box->SetContinuous(false);
    // Four seconds outlast the longest life here: a second growing, at most 0.7 s ageing and a
    // second shrinking.
    for (int i = 0; i < 200; ++i) list.UpdateEmitters(0.02f);
    EXPECT_EQ(list.Find(scene), box);
    EXPECT_EQ(box->m_liveCount, 0);
}

TEST(EmitterList, IdsAreNeverHandedOutTwice) {
    CEmitterList list;
    EXPECT_EQ(list.AddEmitter(nullptr), kNoEmitter);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Find(kNoEmitter), nullptr);

    // The first id must stay dead after its emitter is gone; if it were reused, an old holder
    // would reach the second sparkle.
    const EmitterId first = list.AddEmitter(HintSparkle());
    list.Find(first)->m_active = 0;
    list.UpdateEmitters(0.02f);
    const EmitterId second = list.AddEmitter(HintSparkle());
    EXPECT_NE(first, second);
    EXPECT_EQ(list.Find(first), nullptr);
    EXPECT_NE(list.Find(second), nullptr);

    list.DeleteEmitters();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Find(second), nullptr);
}

}  // namespace
