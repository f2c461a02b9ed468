/*
 * Checks how particles are emitted, move, die and bounce, and how a system is read from its
 * record. The motion tests build a shown system with System, advance it with Step and compare
 * particles with places worked out by hand. Where chance is involved, Draws reads the generator's
 * numbers in advance and seeds it again, so the system then consumes the same sequence. The load
 * tests write a record with a sentinel tag behind it, load it, and look at the settings, the
 * particles and the read position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/obj_particles.h"
#include "engine/objects/object_factory.h"
#include "shell/random.h"
#include "tests/objects/objects_fixture.h"
#include "tools/content/class_block_writer.h"
#include "tools/content/object_record_writer.h"

namespace {

constexpr uint32_t kSeed = 12345;
constexpr float kStep = 0.1f;

// The numbers the game's generator gives after the test's seed.
std::vector<int> Draws(int count) {
    GameSeedRandom(kSeed);
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(GameRandom());
    // The second seeding puts the generator back at its start, so a system run straight afterwards
    // gets exactly the numbers returned here. Any other draw in between would shift them.
    GameSeedRandom(kSeed);
    return numbers;
}

// A shown system at (200, 300) with these settings, reset as a load leaves it.
std::unique_ptr<CObjParticles> System(const std::function<void(ParticleBlockValues&)>& change) {
    auto system = std::make_unique<CObjParticles>();
    // The settings must be in place before Reset, which already acts on some of them, such as
    // choosing the first period of a cycling system.
    change(system->m_settings);
    system->m_position = {200.0f, 300.0f, 0.0f};
    // A hidden system ignores its updates, so it has to be shown for Step to have any effect.
    system->m_visible = 1;
    system->Reset();
    return system;
}

void Step(CObjParticles* system, int updates, float seconds = kStep) {
    for (int i = 0; i < updates; ++i) system->Update(seconds);
}

struct MotionCase {
    const char* name;
    std::function<void(ParticleBlockValues&)> settings;
    // The update that emits a particle does not age it, so 11 updates mean ten steps of flight, or
    // one second.
    int updates;  // of 0.1 s; the first emission comes with the first
    // The first particle's place, from the generator's first numbers.
    std::function<platform::D3DXVECTOR3(const std::vector<int>& r)> expected;
};

TEST(ParticleMotion, EachTypeMovesItsParticlesByItsRule) {
    // The start is the system's place minus the radius plus a random number below twice the
    // radius: radius 4 at x 200 gives 196 plus 0 to 7. Ballistic and drift systems spread only x,
    // scatter spreads both axes, and a radius of 0 draws no number for the start.
    const MotionCase cases[] = {
        {"ballistic, the defaults: a second into its flight", [](auto&) {}, 11,
         [](const std::vector<int>& r) {
             // After one second the default velocity has added 10 to x and 50 to y, and gravity
             // has taken back half of 9.8, which is 4.9.
             return platform::D3DXVECTOR3{199.0f + float(r[0] % 2) + 10.0f, 300.0f + 50.0f - 4.9f, 0.0f};
         }},
        {"ballistic with a start velocity spread",
         [](auto& s) {
             s.varianceX = 5;
             s.varianceY = 3;
             s.radius = 4;
         },
         11,
         [](const std::vector<int>& r) {
             // Spread, then the sign and size of each change.
             const float vx = 10.0f + float(r[1] % 2 ? -(r[2] % 5) : r[2] % 5);
             const float vy = 50.0f + float(r[3] % 2 ? -(r[4] % 3) : r[4] % 3);
             return platform::D3DXVECTOR3{196.0f + float(r[0] % 8) + vx, 300.0f + vy - 4.9f, 0.0f};
         }},
        {"ballistic, radius 0: from the point", [](auto& s) { s.radius = 0; }, 11,
         [](const std::vector<int>&) { return platform::D3DXVECTOR3{210.0f, 345.1f, 0.0f}; }},
        {"scatter stays where it appeared",
         [](auto& s) {
             s.type = PARTICLE_SCATTER;
             s.radius = 20;
             s.lifespan = 2.0f;
         },
         15,
         [](const std::vector<int>& r) {
             // Age 1.4 s is within the 2 s life, and no velocity or gravity enters the result.
             return platform::D3DXVECTOR3{180.0f + float(r[0] % 40), 280.0f + float(r[1] % 40), 0.0f};
         }},
        {"scatter, radius 0: spread by the velocity",
         [](auto& s) {
             s.type = PARTICLE_SCATTER;
             s.radius = 0;
             s.velocityX = 6.5f;
             s.velocityY = 3.0f;
         },
         4,
         [](const std::vector<int>& r) {
             // The velocity serves as the spread here. Its whole part is doubled for the range, so
             // 6.5 gives 200 - 6.5 plus a number below 12, not 13.
             return platform::D3DXVECTOR3{193.5f + float(r[0] % 12), 297.0f + float(r[1] % 6), 0.0f};
         }},
        {"scatter, radius 0 and a velocity below 1: no spread",
         [](auto& s) {
             s.type = PARTICLE_SCATTER;
             s.radius = 0;
             s.velocityX = 0.5f;
             s.velocityY = -0.25f;
         },
         4, [](const std::vector<int>&) { return platform::D3DXVECTOR3{199.5f, 299.75f, 0.0f}; }},
        {"drift at the system's velocity",
         [](auto& s) {
             s.type = PARTICLE_DRIFT;
             s.radius = 10;
             s.velocityX = 5.0f;
             s.velocityY = 30.0f;
         },
         11,
         [](const std::vector<int>& r) {
             // Drift adds velocity times time with no gravity: 5 and 30 after one second.
             return platform::D3DXVECTOR3{190.0f + float(r[0] % 20) + 5.0f, 300.0f + 30.0f, 0.0f};
         }},
        {"a negative radius spreads as its size",
         [](auto& s) {
             s.type = PARTICLE_DRIFT;
             s.radius = -10;
             s.velocityY = 0.0f;
             s.velocityX = 0.0f;
         },
         2,
         [](const std::vector<int>& r) { return platform::D3DXVECTOR3{190.0f + float(r[0] % 20), 300.0f, 0.0f}; }},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case seeds anew, directly before its system is built, so that cases do not depend
        // on their order. The first particle uses at most five of the eight numbers.
        const std::vector<int> r = Draws(8);
        auto system = System(c.settings);
        Step(system.get(), c.updates);
        ASSERT_FALSE(system->m_particles.empty());
        const platform::D3DXVECTOR3 want = c.expected(r);
        EXPECT_NEAR(system->m_particles[0].position.x, want.x, 1e-3f);
        EXPECT_NEAR(system->m_particles[0].position.y, want.y, 1e-3f);
        EXPECT_EQ(system->m_particles[0].position.z, 0.0f);
    }
}

TEST(ParticleMotion, ParticlesDieByTheirTypesRule) {
    // Scatter after its lifespan, drift at y 800, ballistic after its lifespan without bounces.
    auto scatter = System([](auto& s) {
        s.type = PARTICLE_SCATTER;
        s.lifespan = 2.0f;
        s.frequency = 1000.0f;
    });
    // With a period of 1000 s the only emission is the one forced by clearing the countdown, so
    // the count can afterwards only fall.
    scatter->m_emissionCountdown = 0.0f;
    Step(scatter.get(), 1, 0.125f);
    EXPECT_EQ(scatter->m_particleCount, 5);
    // Steps of 0.125 s add up without rounding, so sixteen of them make the age exactly 2 s. A
    // particle dies only when its age is past the lifespan, not when it equals it.
    Step(scatter.get(), 16, 0.125f);
    EXPECT_EQ(scatter->m_particleCount, 5) << "2 s old: still there";
    Step(scatter.get(), 1, 0.125f);
    EXPECT_EQ(scatter->m_particleCount, 0);
    EXPECT_TRUE(scatter->m_particles.empty());

    auto drift = System([](auto& s) {
        s.type = PARTICLE_DRIFT;
        s.velocityY = 100.0f;
        s.frequency = 1000.0f;
        s.radius = 0;
    });
    drift->m_emissionCountdown = 0.0f;
    Step(drift.get(), 1);
    // The first step only emits. Then 49 steps of 0.1 s at speed 100 lead from 300 to 790, and the
    // next one reaches 800, where the particles are removed.
    Step(drift.get(), 49);  // y 790
    EXPECT_EQ(drift->m_particleCount, 5);
    Step(drift.get(), 1);
    EXPECT_EQ(drift->m_particleCount, 0);
}

TEST(ParticleMotion, ABallisticParticleBouncesFromTheTopWithLessSpeedThenDies) {
    auto system = System([](auto& s) {
        s.radius = 0;
        s.maxBounces = 2;
        s.bounce = 0.5f;
        s.lifespan = 1.0f;
        // Without gravity the start speed changes only through a bounce, which makes the speeds
        // below exact halves.
        s.gravity = 0.0f;
        s.frequency = 1000.0f;
        s.density = 1;
    });
    system->m_emissionCountdown = 0.0f;
    const float step = 0.25f;
    Step(system.get(), 1, step);
    // This refers into the system's vector. It stays valid because nothing more is emitted, so the
    // vector never grows, and it must not be read once the particle is gone.
    const ObjParticle& p = system->m_particles.at(0);
    std::vector<float> startSpeeds, starts;
    // The limit of 20 steps, or 5 s, ends the loop even if the particle never dies; the last check
    // then fails.
    for (int i = 0; i < 20 && !system->m_particles.empty(); ++i) {
        Step(system.get(), 1, step);
        // Stepping may have removed the particle, so this must come before p is read again.
        if (system->m_particles.empty()) break;
        // A new flight shows as a changed start speed, so each flight is recorded once however
        // many steps it lasts.
        if (startSpeeds.empty() || startSpeeds.back() != p.startVelocity.y) {
            startSpeeds.push_back(p.startVelocity.y);
            starts.push_back(p.start.y);
        }
    }
    EXPECT_EQ(startSpeeds, (std::vector<float>{50.0f, 25.0f, 12.5f}));
    // The first flight starts at the system's y of 300, the two after a bounce at the top, y 0.
    EXPECT_EQ(starts, (std::vector<float>{300.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(system->m_particles.empty()) << "after its second bounce it dies";
}

TEST(ParticleMotion, EmissionsComeEveryPeriodUpToTheMaximum) {
    auto defaults = System([](auto&) {});
    Step(defaults.get(), 10);
    EXPECT_EQ(defaults->m_particleCount, 50) << "five every tenth of a second";
    auto busy = System([](auto& s) {
        s.density = 1000;
        // A period of 0 must not make an update emit without end; the number of particles stops at
        // the maximum.
        s.frequency = 0.0f;
    });
    Step(busy.get(), 5);
    EXPECT_EQ(busy->m_particleCount, kMaxParticles);
    EXPECT_EQ(busy->m_particles.size(), size_t(kMaxParticles));
    // A negative density emits nothing.
    auto none = System([](auto& s) { s.density = -3; });
    Step(none.get(), 10);
    EXPECT_EQ(none->m_particleCount, 0);
}

TEST(ParticleMotion, ACyclingSystemEmitsInItsOnPeriodsOnly) {
    for (int firstOn : {1, 0}) {
        SCOPED_TRACE(firstOn ? "starting on" : "starting off");
        // A seed whose first number gives the wanted first period.
        uint32_t seed = 0;
        // Reset draws one number for a cycling system and starts it on if that number is odd.
        // Looking for a seed by its result keeps the test independent of the generator's formula.
        for (;; ++seed) {
            GameSeedRandom(seed);
            if ((GameRandom() & 1) == firstOn) break;
        }
        // The search has used up the number, so the seed is set again for Reset to draw the same
        // one.
        GameSeedRandom(seed);
        auto system = System([](auto& s) {
            s.cycle = 1;
            s.onTime = 3.0f;
            s.offTime = 5.0f;
            // No particle may die during the 16 s, because an emission is recognised by a growing
            // count. The 48 emissions of five make 240 particles, so the maximum must leave room
            // for them.
            s.lifespan = 1000.0f;
            s.gravity = 0.0f;
            s.radius = 0;
        });
        EXPECT_EQ(system->m_cycleOn, firstOn);
        // Eight updates a second; whether each emitted, in the middle of each period.
        std::vector<bool> emitted;
        // 128 updates of 0.125 s are 16 s, two full cycles of 3 s on and 5 s off.
        for (int update = 0; update < 128; ++update) {
            const int before = system->m_particleCount;
            Step(system.get(), 1, 0.125f);
            emitted.push_back(system->m_particleCount > before);
        }
        // Starting on: on from 0 to 3 s and 8 to 11 s; starting off: from 5 to 8 s and 13 to 16 s.
        const std::vector<double> on = firstOn ? std::vector<double>{1.5, 9.5} : std::vector<double>{6.5, 14.5};
        const std::vector<double> off = firstOn ? std::vector<double>{5.5, 13.5} : std::vector<double>{2.5, 10.5};
        // Time 1.5 is update 12. Sampling the middle of a period keeps the check free of rounding
        // at its edges.
        for (double t : on) EXPECT_TRUE(emitted[size_t(t * 8)]) << t;
        for (double t : off) EXPECT_FALSE(emitted[size_t(t * 8)]) << t;
        EXPECT_EQ(std::count(emitted.begin(), emitted.end(), true), 48) << "two periods of 3 s";
    }
}

TEST(ParticleMotion, AHiddenSystemStandsStillAndGoesOnWhenShown) {
    auto system = System([](auto& s) { s.type = PARTICLE_DRIFT; });
    Step(system.get(), 5);
    // A copy is needed, since later updates change the particles in place.
    const std::vector<ObjParticle> before = system->m_particles;
    const float clock = system->m_clock;
    system->m_visible = 0;
    Step(system.get(), 50);
    EXPECT_EQ(system->m_clock, clock);
    ASSERT_EQ(system->m_particles.size(), before.size());
    EXPECT_EQ(system->m_particles[0].position.y, before[0].position.y);
    system->m_visible = 1;
    // One step after 50 hidden ones moves the particles on from where they stood.
    Step(system.get(), 1);
    EXPECT_GT(system->m_particles[0].position.y, before[0].position.y);
}

TEST(ParticleMotion, MovingASystemMovesItsParticlesWhereTheyAre) {
    for (int16_t type : {PARTICLE_BALLISTIC, PARTICLE_SCATTER, PARTICLE_DRIFT}) {
        auto system = System([type](auto& s) {
            s.type = type;
            // With radius, velocity and gravity at 0 the particles sit exactly on the system's
            // point, so after the move they must be at its new place.
            s.radius = 0;
            s.velocityX = 0.0f;
            s.velocityY = 0.0f;
            s.gravity = 0.0f;
        });
        Step(system.get(), 3);
        ASSERT_FALSE(system->m_particles.empty());
        system->Move(312, -100);
        EXPECT_EQ(system->m_position.x, 512.0f);
        // An update works the place out again, so this step shows that the move reached the values
        // it starts from and is not undone.
        Step(system.get(), 1);
        EXPECT_EQ(system->m_particles[0].position.x, 512.0f) << type;
        EXPECT_EQ(system->m_particles[0].position.y, 200.0f) << type;
    }
}

// A particle-system record, then its "SYST" block as given, then a sentinel tag.
std::string Record(std::optional<content::ParticleBlock> block) {
    content::ObjectRecord record;
    record.name = "scenes\\test\\spark.png";
    record.x = 100.0f;
    record.y = 50.0f;
    content::ByteWriter out;
    content::WriteObjectRecord(&out, record);
    // Without a block the sentinel follows the object record directly.
    if (block) content::WriteParticleBlock(&out, *block);
    out.Tag("SPOT");
    return out.Bytes();
}

TEST(ParticleLoad, ALoadedSystemRunsThreeSecondsAheadWhenItPreLoads) {
    for (uint8_t preLoad : {1, 0}) {
        content::ParticleBlock block;
        block.preLoad = preLoad;
        objects_test::BytesFile file(Record(block));
        CObjectFactory factory;
        CGameObject* object = factory.CreateObject(CLASS_PARTICLES);
        ASSERT_NE(object, nullptr);
        // Load reports the missing picture as a failure, yet the block has been read and the run
        // ahead done, as the checks below show.
        EXPECT_FALSE(object->Load(file.get())) << "no picture in the archives";
        EXPECT_EQ(file.Peek32(), MakeTag("SPOT"));
        auto* system = static_cast<CObjParticles*>(object);
        EXPECT_EQ(object->m_visible, 0) << "the visibility is the scene's to set";
        // 31 runs of 0.1 s: the accumulator's 30th sum falls short of 3.
        EXPECT_EQ(system->m_particleCount, preLoad ? 155 : 0);
        EXPECT_NEAR(system->m_clock, preLoad ? 3.1f : 0.0f, 1e-4f);
        EXPECT_FALSE(system->HasVertexBuffer());
    }
}

TEST(ParticleLoad, ASystemWithoutItsBlockStaysInert) {
    objects_test::BytesFile file(Record(std::nullopt));
    CObjParticles system;
    // The result is true although the picture is missing here as well; without the block this is
    // no failure.
    EXPECT_TRUE(system.Load(file.get()));
    EXPECT_EQ(file.Peek32(), MakeTag("SPOT")) << "the read position went back";
    system.m_visible = 1;
    // Even when shown, a system whose block was missing emits nothing.
    Step(&system, 100);
    EXPECT_EQ(system.m_particleCount, 0);
    EXPECT_TRUE(system.m_particles.empty());
}

// The settings' fields in file order, as numbers.
std::vector<double> FieldValues(const ParticleBlockValues& v) {
    std::vector<double> out;
    // The comma fold runs from left to right, so the numbers keep the order of Fields.
    std::apply([&out](const auto&... f) { (out.push_back(double(f)), ...); }, v.Fields());
    return out;
}

TEST(ParticleLoad, TheBlocksCountSaysHowManyFieldsAreRead) {
    // Every field differs from its default, so each one read shows.
    content::ParticleBlock full;
    int n = 0;
    // The fields get 2, 3 and so on up to 29, each converted to its own type, written through the
    // references that Fields returns.
    std::apply([&n](auto&... f) { ((f = std::remove_cvref_t<decltype(f)>(++n + 1)), ...); },
               static_cast<ParticleBlockValues&>(full).Fields());
    const std::vector<double> written = FieldValues(full), initial = FieldValues(ParticleBlockValues{});
    for (int16_t count : {int16_t(1), int16_t(7), int16_t(27), int16_t(28), int16_t(0),
                          int16_t(-1), int16_t(40)}) {
        SCOPED_TRACE(count);
        content::ParticleBlock block = full;
        block.count = count;
        objects_test::BytesFile file(Record(block));
        CObjParticles system;
        system.Load(file.get());
        EXPECT_EQ(file.Peek32(), MakeTag("SPOT")) << "nothing past the fields is skipped";
        // A count from 1 to 28 is taken as it is; zero, a negative count or one above 28 means all
        // 28. With 7, the first seven fields come from the file and the other 21 keep their
        // defaults.
        const int fields = count <= 0 || count > 28 ? 28 : count;
        const std::vector<double> got = FieldValues(system.m_settings);
        ASSERT_EQ(got.size(), 28u);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], int(i) < fields ? written[i] : initial[i]) << "field " << i + 1;
    }
}

}  // namespace
