/*
 * Checks how a hot spot reacts to the cursor and to clicks: which object it shows, which sounds it
 * plays and when it ignores input. The fixture installs an interface, a script engine and a scene
 * as the globals the hot spot consults, and Hover places the cursor and runs one update. An idle
 * screen fade, a script engine that is not busy and a scene that is not fading in are all needed
 * before the cursor has an effect, so SetUp establishes them and one test takes them away in turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/game/interface.h"
#include "engine/objects/obj_hotspot.h"
#include "engine/objects/object_factory.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/app_loop.h"
#include "tests/animobjects/anim_objects_fixture.h"

namespace animobjects_test {
namespace {

constexpr const char* kOverSound = "sounds\\over.ogg";
constexpr const char* kClickSound = "sounds\\click.ogg";

// A scene of its own as the current scene, with the interface and the script engine that
// decide whether input is allowed, over the loopback sound service.
class HotSpotTest : public testing::Test {
protected:
    void SetUp() override {
        loop_ = std::make_unique<CEventLoop>();
        ui_ = std::make_unique<CInterface>();
        // Creating the interface has to register it as the global one, since the settings below
        // are made through ui_ but read through the global.
        ASSERT_EQ(g_pInterface, ui_.get());
        ui_->m_fadeMode = SCREEN_FADE_IDLE;
        previousScene_ = g_pCurrentScene;
        NewScene();
    }

    // A fresh current scene holding the two hidden pictures a hot spot may show.
    void NewScene() {
        // The global is cleared first, so it does not point at the old scene while the assignment
        // below destroys it. The old pictures and hot spots go with that scene, which is why glow_
        // and particles_ are set again.
        g_pCurrentScene = nullptr;
        scene_ = std::make_unique<CScene>();
        scene_->m_objects = std::make_unique<CObjectFactory>();
        scene_->m_showInterface = 0;
        g_pCurrentScene = scene_.get();
        glow_ = AddPicture("scenes\\test\\glow.png");
        particles_ = AddPicture("scenes\\test\\particles.png");
    }
    void TearDown() override {
        // The global is restored before the scene it points to is destroyed. The scene then goes
        // before the interface and the script engine, and sounds_, the first member, is destroyed
        // last.
        g_pCurrentScene = previousScene_;
        scene_.reset();
        ui_.reset();
        loop_.reset();
    }

    CGameObject* AddPicture(const char* name) {
        CGameObject* object = scene_->m_objects->CreateObject(CLASS_SPRITE);
        object->m_name = name;
        object->m_visible = 0;
        return object;
    }

    // A null script or an absent mouseOver leaves the field null, while an empty string makes an
    // empty text; the tests need both. The spot covers 100 to 200 on each axis, with 200 itself
    // outside.
    CObjHotSpot* AddSpot(std::optional<std::string> mouseOver, const char* script = "tag opened") {
        auto* spot = static_cast<CObjHotSpot*>(scene_->m_objects->CreateObject(CLASS_HOTSPOT));
        spot->m_hitRect = {100, 100, 200, 200};
        spot->m_visible = 1;
        if (script) spot->m_event = MakeOwnedText(script);
        if (mouseOver) spot->m_mouseOverObject = MakeOwnedText(*mouseOver);
        spot->m_mouseOverSound = MakeOwnedText(kOverSound);
        spot->m_clickSound = MakeOwnedText(kClickSound);
        return spot;
    }

    // The cursor is read from the globals, so nothing happens until the update, which compares the
    // new position with the state left by the previous one.
    void Hover(CObjHotSpot* spot, float x, float y) {
        g_mouseX = x;
        g_mouseY = y;
        spot->Update(0.016f);
    }

    SoundFolder sounds_;
    std::unique_ptr<CEventLoop> loop_;
    std::unique_ptr<CInterface> ui_;
    std::unique_ptr<CScene> scene_;
    CScene* previousScene_ = nullptr;
    CGameObject* glow_ = nullptr;
    CGameObject* particles_ = nullptr;
};

TEST_F(HotSpotTest, TheCursorComingOnShowsTheObjectAndPlaysTheSoundAndLeavingHidesIt) {
    CObjHotSpot* spot = AddSpot("GLOW");
    Hover(spot, 150.7f, 150.2f);
    EXPECT_EQ(spot->m_mouseOver, 1);
    EXPECT_TRUE(glow_->IsVisible());
    EXPECT_EQ(sounds_.SoundState(kOverSound), 'N');

    // Moves the sound off its start, so that "p" after the next hover shows that staying on the
    // spot does not restart it.
    sounds_.Mix(0.05);
    Hover(spot, 199.9f, 199.9f);  // still inside once cut to whole pixels
    EXPECT_EQ(spot->m_mouseOver, 1);
    EXPECT_EQ(sounds_.SoundState(kOverSound), 'p');
    EXPECT_EQ(sounds_.Sound().GetSoundCount(), 1);

    // The cursor is cut to whole pixels: 199.9 above became 199 and was inside, whereas 200 is the
    // first pixel outside.
    Hover(spot, 200.0f, 150.0f);
    EXPECT_EQ(spot->m_mouseOver, 0);
    EXPECT_FALSE(glow_->IsVisible());
    EXPECT_FALSE(particles_->IsVisible());
}

TEST_F(HotSpotTest, WhatAHotSpotShowsAndPlaysWhenTheCursorComesOnIt) {
    // The over state needs a visible spot with a click script that is not empty. The object and
    // the sound are separate from it: without a match, or without a sound, the spot still goes on.
    // The reserved name shows no object, although the scene holds a picture called particles.
    struct Case {
        const char* what;
        std::optional<std::string> mouseOver;
        const char* script;
        bool spotVisible;
        bool soundGiven;
        bool on;
        bool glowShown;
        bool particlesShown;
        char sound;
    } cases[] = {
        {"a named object", "glow", "tag opened", true, true, true, true, false, 'N'},
        {"no click script: never on", "glow", nullptr, true, true, false, false, false, '-'},
        {"an empty click script: never on", "glow", "", true, true, false, false, false, '-'},
        {"a hidden hot spot", "glow", "tag opened", false, true, false, false, false, '-'},
        {"the reserved name in any case", "PaRtIcLeS", "tag opened", true, true, true, false, false, 'N'},
        {"a name that matches nothing", "lantern", "tag opened", true, true, true, false, false, 'N'},
        {"an empty name", "", "tag opened", true, true, true, false, false, 'N'},
        {"no name", std::nullopt, "tag opened", true, true, true, false, false, 'N'},
        {"no sound", "glow", "tag opened", true, false, true, true, false, '-'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewScene();
        CObjHotSpot* spot = AddSpot(c.mouseOver, c.script);
        spot->m_visible = c.spotVisible ? 1 : 0;
        if (!c.soundGiven) spot->m_mouseOverSound.reset();
        Hover(spot, 150.0f, 150.0f);
        EXPECT_EQ(spot->m_mouseOver, c.on ? 1 : 0);
        EXPECT_EQ(glow_->IsVisible(), c.glowShown);
        EXPECT_EQ(particles_->IsVisible(), c.particlesShown);
        EXPECT_EQ(sounds_.SoundState(kOverSound), c.sound);
        // The sound service is shared by the cases, unlike the scene, so the sound must be stopped
        // or the next case would find it still there.
        sounds_.Sound().StopSound(kOverSound);
    }
}

TEST_F(HotSpotTest, WhileInputIsRefusedTheMouseOverStateStays) {
    CObjHotSpot* spot = AddSpot("glow");
    Hover(spot, 150.0f, 150.0f);
    ASSERT_TRUE(glow_->IsVisible());

    // The cursor leaves while input is refused, and the spot keeps its state and its object. The
    // change is made up for by the first update after input is allowed again.
    ui_->m_fadeMode = SCREEN_FADE_OUT;
    Hover(spot, 10.0f, 10.0f);
    EXPECT_EQ(spot->m_mouseOver, 1);
    EXPECT_TRUE(glow_->IsVisible());

    ui_->m_fadeMode = SCREEN_FADE_IDLE;
    loop_->RunScript("wait 10", nullptr);
    // An update of no time makes the wait the current command without using up any of its ten
    // seconds.
    loop_->Update(0.0f);
    ASSERT_TRUE(loop_->IsBusy());
    Hover(spot, 10.0f, 10.0f);
    EXPECT_TRUE(glow_->IsVisible());

    loop_->Clear();
    Hover(spot, 10.0f, 10.0f);
    EXPECT_EQ(spot->m_mouseOver, 0);
    EXPECT_FALSE(glow_->IsVisible());

    // Nor does anything happen while coming on during a scene fade.
    scene_->m_fadingIn = 1;
    Hover(spot, 150.0f, 150.0f);
    EXPECT_EQ(spot->m_mouseOver, 0);
    // The one sound counted is the one from the first hover, which has not been stopped.
    EXPECT_EQ(sounds_.Sound().GetSoundCount(), 1);
}

TEST_F(HotSpotTest, AClickPlaysTheClickSoundBeforeTheScriptIsQueued) {
    CObjHotSpot* spot = AddSpot("glow", "wait 5");
    // The click goes through the interface, which has to find the spot under the point in the
    // current scene.
    ui_->OnLButtonDown(150, 150);
    EXPECT_EQ(sounds_.SoundState(kClickSound), 'N');
    // The loop is not updated after the click, so the command still stands in the queue and can be
    // looked at, with the clicked spot as the object of the script.
    ASSERT_EQ(loop_->GetQueueLength(), 1u);
    EXPECT_STREQ(loop_->GetQueuedCommand(0)->arg1.c_str(), "5");
    EXPECT_EQ(loop_->GetThisObject(), spot);

    // Without a click sound a click plays nothing.
    sounds_.Sound().StopSound(kClickSound);
    spot->m_clickSound = MakeOwnedText("");
    spot->OnClick();
    EXPECT_EQ(sounds_.Sound().GetSoundCount(), 0);
}

}  // namespace
}  // namespace animobjects_test
