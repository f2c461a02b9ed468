/*
 * Checks the help a scene offers a stuck player: the sparkle ring and glowing item picture that
 * ShowHint puts on a target, and the scripts behind the hint and skip buttons. ShowHint measures
 * the target and starts a circle emitter among the scene's emitters; Update counts the glow down.
 * The button tests put condition and script pairs straight into the scene, press the button and
 * read what it left in the event loop's queue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/game/in_game_bar.h"
#include "tests/scenes/scene_fixture.h"

namespace scenes_test {
namespace {

constexpr const char* kSparkleTexture = "scenes\\effects\\particles\\tri_red.tga";

// The scene's own circle emitter is left out by pointer, and emitters of another type give null
// from the cast.
int CountActiveSparkles(const CScene& scene) {
    int count = 0;
    for (int i = 0; i < scene.m_emitters.Count(); ++i) {
        auto* circle = dynamic_cast<CCircleEmitter*>(scene.m_emitters.At(i));
        if (circle && circle != scene.m_sceneCircle && circle->m_active) ++count;
    }
    return count;
}

class HintDeviceTest : public SceneDeviceTest {
protected:
    void SetUp() override {
        SceneDeviceTest::SetUp();
        // The base SetUp has to run first, since it creates content_, and both pictures must be
        // added before Commit packs the archives.
        content_->Add(kSparkleTexture,
                      content::EncodeTga(content::SolidPicture(8, 8, 0xFFFF0000), 32));
        content_->AddPicture("scenes\\node0\\items\\key_glow.png", 40, 20);
        content_->Commit();
    }
};

TEST_F(HintDeviceTest, TheSparkleRingFitsTheTargetsBox) {
    struct Case {
        const char* name;
        platform::RECT rect;
        std::vector<PolygonPoint> polygon;
        int width, height;  // the image, when there is neither
        float radius;
        int sparkles;
        int centreX, centreY;
    };
    // The radii fit the larger of half the width and the full height, held between 35 and 100: 60
    // by 90 gives max(30, 90) = 90, while 20 by 20 gives 20, raised to 35. The sparkle counts fit
    // a third of the radius, rounded: 35 / 3 is 11.67, so 12. A polygon wins over the rectangle,
    // and an image is measured from m_position: 500 + 81 / 2 = 540 in whole numbers.
    const Case cases[] = {
        {"wide rectangle", {100, 100, 300, 150}, {}, 0, 0, 100.0f, 33, 200, 125},
        {"small rectangle", {10, 10, 30, 30}, {}, 0, 0, 35.0f, 12, 20, 20},
        {"tall rectangle", {0, 0, 60, 90}, {}, 0, 0, 90.0f, 30, 30, 45},
        {"huge rectangle", {0, 0, 300, 300}, {}, 0, 0, 100.0f, 33, 150, 150},
        {"polygon over rectangle", {0, 0, 300, 300}, {{10, 10}, {130, 10}, {130, 60}}, 0, 0,
         60.0f, 20, 70, 35},
        {"image at its place", {}, {}, 81, 40, 40.0f, 13, 540, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        CScene scene;
        auto* target = AddObject(scene, std::make_unique<RecordingObject>(&log, "target", 0.0f));
        target->m_hitRect = c.rect;
        target->m_polygon = c.polygon;
        target->m_imageWidth = int16_t(c.width);
        target->m_imageHeight = int16_t(c.height);
        target->m_position.x = 500.0f;
        target->m_position.y = 300.0f;
        scene.ShowHint(target, "");
        CCircleEmitter* sparkle = scene.GetHintSparkle();
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(sparkle->m_radius, c.radius);
        EXPECT_EQ(sparkle->m_maximum, c.sparkles);
        EXPECT_EQ(sparkle->m_liveCount, c.sparkles);
        EXPECT_EQ(sparkle->m_ring, 1);
        EXPECT_EQ(sparkle->m_glow, 1);
        EXPECT_EQ(sparkle->m_continuous, 0);
        EXPECT_EQ(sparkle->m_persistent, 0);
        // Emitters count from the middle of the 1024 by 768 screen with y upwards, so a centre at
        // (200, 125) becomes (-312, 259).
        EXPECT_EQ(sparkle->m_position.x, float(c.centreX - 512));
        EXPECT_EQ(sparkle->m_position.y, float(384 - c.centreY));
        EXPECT_EQ(scene.m_hintGlow, nullptr);
    }
}

TEST_F(HintDeviceTest, AnItemGlowsElevenSecondsAndANewHintReplacesTheOld) {
    Log log;
    CScene scene;
    auto* target = AddObject(scene, std::make_unique<RecordingObject>(&log, "target", 0.0f));
    target->m_hitRect = {100, 100, 300, 150};
    scene.ShowHint(target, "key");
    ASSERT_NE(scene.m_hintGlow, nullptr);
    // The longer side, 40 pixels, is drawn 100 + 25 long about the target's centre.
    EXPECT_FLOAT_EQ(scene.m_hintGlow->m_scale.x, 125.0f / 40.0f);
    // The position is the corner of the unscaled 40 by 20 picture: the centre (200, 125) less half
    // that size is (180, 115).
    EXPECT_EQ(scene.m_hintGlow->m_position.x, 180.0f);
    EXPECT_EQ(scene.m_hintGlow->m_position.y, 115.0f);
    EXPECT_EQ(scene.m_hintGlow->m_additive, 1);
    EXPECT_EQ(scene.m_hintGlowTime, 11.0f);

    scene.ShowHint(target, "key");
    scene.Draw();
    EXPECT_EQ(CountActiveSparkles(scene), 1);
    // 105 steps of 0.1 make 10.5 of the 11 seconds, which puts the next draw inside the last
    // second; the six steps after it pass the end.
    for (int i = 0; i < 105; ++i) scene.Update(0.1f);
    ASSERT_NE(scene.m_hintGlow, nullptr);
    // Drawing in the last second shrinks only that draw.
    scene.Draw();
    EXPECT_FLOAT_EQ(scene.m_hintGlow->m_scale.x, 125.0f / 40.0f);
    for (int i = 0; i < 6; ++i) scene.Update(0.1f);
    EXPECT_EQ(scene.m_hintGlow, nullptr);
    EXPECT_EQ(scene.GetHintSparkle(), nullptr);
    scene.Update(0.1f);
    EXPECT_EQ(CountActiveSparkles(scene), 0);
}

TEST_F(HintDeviceTest, AMissingGlowPictureLeavesTheSparkleAlone) {
    Log log;
    CScene scene;
    auto* target = AddObject(scene, std::make_unique<RecordingObject>(&log, "target", 0.0f));
    // The content holds no lantern picture, so the glow time stays 0 and Draw has to cope with a
    // null glow.
    scene.ShowHint(target, "lantern");
    EXPECT_EQ(scene.m_hintGlow, nullptr);
    EXPECT_EQ(scene.m_hintGlowTime, 0.0f);
    EXPECT_NE(scene.GetHintSparkle(), nullptr);
    scene.Draw();
}

// Without its texture the sparkle never emits: the emitter list deletes it at the next update,
// and the scene must not touch it afterwards.
TEST_F(SceneTest, TheSceneForgetsASparkleTheEmitterListDeleted) {
    Log log;
    CScene scene;
    auto* target = AddObject(scene, std::make_unique<RecordingObject>(&log, "target", 0.0f));
    scene.ShowHint(target, "");
    ASSERT_NE(scene.GetHintSparkle(), nullptr);
    scene.Update(0.016f);
    EXPECT_EQ(scene.GetHintSparkle(), nullptr);
    scene.ClearHintGlow();
    // With no update between the two hints, the second has to retire the first ring itself, before
    // the emitter list can delete it.
    scene.ShowHint(target, "");
    scene.ShowHint(target, "");
    EXPECT_EQ(CountActiveSparkles(scene), 1);
    scene.Update(0.016f);
    scene.ClearHintGlow();
    EXPECT_EQ(CountActiveSparkles(scene), 0);
}

TEST_F(SceneTest, TheHintButtonRunsTheHintOrOffersTheSkipOrSaysThereIsNothing) {
    CInGameBar bar;
    struct Case {
        const char* name;
        const char* hintCondition;
        const char* skipCondition;
        bool current;
        std::vector<std::string> queued;  // word and first argument of each command
        float hintMeter;
    };
    // An empty condition and "1" hold, "node 9" does not. A true hint is queued as two commands,
    // split at the comma, and uses up the hint meter; the other outcomes leave it at 30.
    const Case cases[] = {
        {"true hint", "", "", true, {"hint lamp", "tag hinted"}, 0.0f},
        {"only a skip", "node 9", "1", true, {"scene open"}, 30.0f},
        {"neither", "node 9", "node 9", true, {"conv gen_nothing"}, 30.0f},
        {"not the current scene", "", "", false, {}, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.m_hintMeter = 30.0f;
        bar.m_skipMeter = 50.0f;
        CScene scene;
        scene.m_hints.push_back({MakeOwnedText(c.hintCondition), MakeOwnedText("hint lamp, tag hinted")});
        scene.m_skips.push_back({MakeOwnedText(c.skipCondition), MakeOwnedText("tag skipped")});
        CScene other;
        g_pCurrentScene = c.current ? &scene : &other;
        scene.OnHintButton();
        std::vector<std::string> queued;
        for (size_t i = 0; i < loop_.GetQueueLength(); ++i) {
            const ScriptCommand* q = loop_.GetQueuedCommand(i);
            queued.push_back(std::string(q->word.c_str()) + " " + q->arg1.c_str());
        }
        EXPECT_EQ(queued, c.queued);
        if (c.queued == std::vector<std::string>{"scene open"}) {
            // The skip script is not queued yet: a yes/no scene is opened first.
            EXPECT_STREQ(loop_.GetQueuedCommand(0)->arg2.c_str(), "ui_yesno");
            EXPECT_STREQ(loop_.GetQueuedCommand(0)->arg3.c_str(), "nohintskip");
        }
        EXPECT_EQ(bar.m_hintMeter, c.hintMeter);
        EXPECT_EQ(bar.m_skipMeter, 50.0f);
        loop_.Clear();
        // The scene dies at the end of this pass, so the global pointer must let go of it.
        g_pCurrentScene = nullptr;
    }
}

TEST_F(SceneTest, HintAndSkipScriptsAreCutToTheirBuffers) {
    CScene scene;
    const std::string longScript(600, 'x');
    scene.m_hints.push_back({MakeOwnedText("node 9"), MakeOwnedText("never")});
    scene.m_hints.push_back({MakeOwnedText("1"), MakeOwnedText(longScript)});
    char out[kSceneScriptSize];
    // The false first entry is passed over; the long script is cut to kSceneScriptSize - 1
    // characters, leaving room for the closing zero.
    ASSERT_TRUE(scene.GetHint(out, sizeof out));
    EXPECT_EQ(std::string(out), longScript.substr(0, kSceneScriptSize - 1));
    // With no skips the call fails and empties the buffer that still held the hint, so a caller
    // cannot read a stale script.
    EXPECT_FALSE(scene.GetSkip(out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(scene.GetHint());

    scene.m_skips.push_back({MakeOwnedText(""), MakeOwnedText("tag skipped")});
    g_pCurrentScene = &scene;
    // Here the skip script is queued directly, with no question asked.
    scene.OnSkipButton();
    ASSERT_EQ(loop_.GetQueueLength(), 1u);
    EXPECT_STREQ(loop_.GetQueuedCommand(0)->arg1.c_str(), "skipped");
    loop_.Clear();
}

}  // namespace
}  // namespace scenes_test
