/*
 * Drives animations through clicks, script plays and timed updates, and compares the frames seen
 * with an expected text. Trace turns a short action string into that text and runs "play" through
 * an event loop, so it can tell when a waiting script is let go. The table test covers the flag
 * combinations; the others cover a long frame, unusable values, a frame index beyond the series
 * and the lookup of animations by name through the current scene. The frames are empty ones from
 * GiveFrames, and time passes only through Update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "engine/objects/obj_anim.h"
#include "engine/objects/object_factory.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/animobjects/anim_objects_fixture.h"

namespace animobjects_test {
namespace {

// An update makes at most one step, so at 10 frames per second, where a step is due after 0.1 s,
// each update of 0.25 s shows the next frame. At 2 per second a step is 0.5 s and takes two
// updates.
constexpr float kFrame = 0.25f;  // longer than a frame step at 10 per second

// Runs the actions ("play", "click", "uN" for N updates) and writes what was seen: the frame
// displayed after each update ('-' for none), '!' where a waiting "play" completed, and the
// state at the end in brackets.
std::string Trace(CObjAnim* anim, const std::string& actions) {
    // The loop lives for one trace, so script state left by one case cannot reach the next.
    CEventLoop loop;
    std::ostringstream out;
    std::istringstream in(actions);
    std::string action;
    auto frame = [&] {
        const int shown = Shown(*anim);
        if (shown < 0) out << '-';
        else out << shown;
    };
    while (in >> action) {
        if (action == "play") {
            out << (PlayByScript(&loop, anim) ? "play " : "play! ");
        } else if (action == "click") {
            anim->OnClick();
            out << "click ";
        } else {
            // The digits after the first letter are the number of updates: "u6" makes six.
            for (int n = std::stoi(action.substr(1)); n > 0; --n) {
                // Sampled before the update, so that "!" marks just the update that takes the loop
                // from busy to idle and not the ones after it.
                const bool waiting = loop.IsBusy();
                anim->Update(kFrame);
                frame();
                out << (waiting && !loop.IsBusy() ? "! " : " ");
            }
        }
    }
    out << '[' << anim->m_state << ']';
    return out.str();
}

struct SequenceCase {
    const char* what;
    AnimSetup setup;
    const char* actions;
    const char* seen;
};

// The flag bits as the cases use them: 0x1 click, 0x2 continuous, 0x4 interval, 0x8 a few frames
// per start, 0x10 started off, 0x20 loop, 0x40 reverse, 0x80 once, 0x100 hide when done, 0x200
// stay on the last frame.
TEST(AnimSequenceTest, FlagsDecideTheFramesShownAndWhenPlayCompletes) {
    // A forward pass completes on the wrap from 4 to 0, at update 5. A reversed one is back on 0
    // at update 8 and completes at update 9, so 0 is seen twice; between two loops there is no
    // such pause. In the increment case the second start ends after two steps, because the series
    // runs out. An interval of 0.5 s uses up two updates, and the third shows frame 1.
    const SequenceCase cases[] = {
        {"a click plays the sequence once", {}, "click u6", "click 1 2 3 4 0 0 [3]"},
        {"a waiting play ends back on frame 0", {}, "play u5", "play 1 2 3 4 0! [3]"},
        {"loop twice", {.flags = 0x21, .loops = 2}, "play u10", "play 1 2 3 4 0 1 2 3 4 0! [3]"},
        {"reverse when done", {.flags = 0x41}, "play u9", "play 1 2 3 4 3 2 1 0 0! [3]"},
        {"reverse and loop", {.flags = 0x61, .loops = 2}, "play u17",
         "play 1 2 3 4 3 2 1 0 1 2 3 4 3 2 1 0 0! [3]"},
        {"stay on the last frame, then start over", {.flags = 0x201}, "click u5 click u5",
         "click 1 2 3 4 4 click 1 2 3 4 4 [3]"},
        {"only once", {.flags = 0x81}, "click u5 click u2", "click 1 2 3 4 0 click 0 0 [3]"},
        {"hide when done, then show again from frame 0", {.flags = 0x101}, "play u5 click u1",
         "play 1 2 3 4 -! click 0 [1]"},
        {"continuous: runs from the start, a click stops it, another starts it",
         {.flags = 0x3}, "u6 click u2 click u2", "1 2 3 4 0 1 click 0 0 click 1 2 [1]"},
        {"continuous and started off: nothing until a play, which does not wait",
         {.flags = 0x12}, "u2 play u2", "- - play! 1 2 [1]"},
        {"three frames per start, going on from there", {.flags = 0x9, .framesPerIncrement = 3},
         "play u4 play u3 play u3", "play 1 2 3! 3 play 4 0! 0 play 1 2 3! [0]"},
        {"the interval counts from the end of one play to the next start",
         {.flags = 0x4, .interval = 0.5f}, "u10", "0 0 1 2 3 4 0 0 0 1 [1]"},
        {"a start frame is shown after the reset", {.startFrame = 2}, "u1 play u3",
         "2 play 3 4 0! [3]"},
        {"without the click flag a click does nothing", {.flags = 0x0}, "click u2", "click 0 0 [0]"},
        {"at 2 frames per second a step takes two updates", {.fps = 2.0f}, "play u4",
         "play 0 1 1 2 [1]"},
    };
    for (const SequenceCase& c : cases) {
        auto anim = MakeAnim(c.setup);
        EXPECT_EQ(Trace(anim.get(), c.actions), c.seen) << c.what;
    }
}

TEST(AnimSequenceTest, ALongFrameStepsOnceAndDropsTheRest) {
    auto anim = MakeAnim({});
    anim->OnClick();
    // A step is 0.1 s, so 0.95 s would cover nine of them. One is made, and the timer is set to a
    // full step again instead of carrying the remainder over.
    anim->Update(0.95f);
    EXPECT_EQ(Shown(*anim), 1);
    EXPECT_FLOAT_EQ(anim->m_frameTimer, 0.1f);
}

// Content that the written rules would never finish: each case must release a waiting "play".
TEST(AnimSequenceTest, BadValuesNeverLeaveAPlayWaiting) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct BadCase {
        const char* what;
        AnimSetup setup;
        bool waits;  // false: the script goes on at once
    } cases[] = {
        {"loops 0", {.flags = 0x21, .loops = 0}, true},
        {"loops below 0", {.flags = 0x21, .loops = -4}, true},
        {"frames per increment 0", {.flags = 0x9, .framesPerIncrement = 0}, true},
        {"looped increments of nothing", {.flags = 0x29, .loops = 0, .framesPerIncrement = -1}, true},
        {"zero rate", {.fps = 0.0f}, true},
        {"negative rate", {.fps = -10.0f}, true},
        {"rate not a number", {.fps = nan}, true},
        {"start frame past the series", {.startFrame = 7}, true},
        {"reverse with one frame", {.flags = 0x41, .frames = 1}, true},
        {"no frames", {.frames = 0}, false},
        {"no frames, reversing", {.flags = 0x41, .frames = 0}, false},
        {"playing continuously", {.flags = 0x3}, false},
        {"reversing continuously", {.flags = 0x42}, false},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto anim = MakeAnim(c.setup);
        CEventLoop loop;
        EXPECT_EQ(PlayByScript(&loop, anim.get()), c.waits);
        // The limit of 40 updates makes a play that is not released fail the check below instead
        // of hanging the test.
        for (int i = 0; i < 40 && loop.IsBusy(); ++i) anim->Update(kFrame);
        EXPECT_FALSE(loop.IsBusy());
        // Whatever it does afterwards stays inside its series.
        for (int i = 0; i < 40; ++i) {
            anim->Update(kFrame);
            // With no frames the count is 0 while the index may still be 0, so the upper bound is
            // raised to at least 1.
            EXPECT_LT(anim->m_currentFrame, std::max<int16_t>(anim->m_frameCount, 1));
            EXPECT_GE(anim->m_currentFrame, -1);
        }
    }
}

TEST(AnimSequenceTest, AFrameLeftPastANewShorterSeriesStillEnds) {
    auto anim = MakeAnim({});
    // Index 9 in a series of five: the next step finds it past the end, completes the play and
    // returns to frame 0, so one update is enough.
    anim->m_currentFrame = 9;
    CEventLoop loop;
    ASSERT_TRUE(PlayByScript(&loop, anim.get()));
    anim->Update(kFrame);
    EXPECT_FALSE(loop.IsBusy());
    EXPECT_EQ(anim->m_currentFrame, 0);
}

// The script commands find animations by name in the current scene.
TEST(AnimSequenceTest, PlayCommandsStartAnimationsOfTheCurrentScene) {
    CEventLoop loop;
    CScene scene;
    scene.m_objects = std::make_unique<CObjectFactory>();
    auto* door = static_cast<CObjAnim*>(scene.m_objects->CreateObject(CLASS_ANIM));
    auto* fan = static_cast<CObjAnim*>(scene.m_objects->CreateObject(CLASS_ANIM));
    GiveFrames(door, 3);
    GiveFrames(fan, 3);
    door->m_name = "scenes\\hall\\door05.png";
    fan->m_name = "scenes\\hall\\fan00.png";
    fan->m_flags = ANIM_CONTINUOUS;
    // Reset starts a continuous animation, so this one is already running before a script names
    // it.
    fan->Reset();
    CScene* previous = g_pCurrentScene;
    // The scene is a local, so the global has to be put back before the test returns. The checks
    // from here on are all EXPECTs, which do not leave the function early, so the last line is
    // reached.
    g_pCurrentScene = &scene;

    // The name is found whatever its letter case, and without the folder, the digits and the
    // extension of door05.png.
    loop.RunScript("play DOOR", nullptr);
    loop.Update(0.0f);
    EXPECT_TRUE(loop.IsCurrent("play", nullptr));
    // With three frames the updates show 1, then 2, then wrap to 0, and the wrap is what releases
    // the script.
    door->Update(kFrame);
    door->Update(kFrame);
    EXPECT_TRUE(loop.IsBusy());
    door->Update(kFrame);
    EXPECT_FALSE(loop.IsBusy());
    EXPECT_EQ(door->m_state, ANIM_DONE);

    // "playa" goes on at once; the animation still tells the engine when it ends.
    loop.RunScript("playa door, wait 10", nullptr);
    loop.Update(0.0f);
    loop.Update(0.0f);
    EXPECT_TRUE(loop.IsCurrent("wait", nullptr));
    EXPECT_EQ(door->m_waiter, &loop);

    // Drops the pending "wait 10", which would keep the loop busy and hide whether the next "play"
    // waits.
    loop.Clear();
    loop.RunScript("play fan", nullptr);
    loop.Update(0.0f);
    EXPECT_FALSE(loop.IsBusy());
    // A continuous animation has no end to report, so it keeps no waiter.
    EXPECT_EQ(fan->m_waiter, nullptr);
    EXPECT_EQ(fan->m_state, ANIM_FORWARD);
    g_pCurrentScene = previous;
}

}  // namespace
}  // namespace animobjects_test
