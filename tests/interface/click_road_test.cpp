/*
 * Checks who receives a mouse click: the bar strip, the use of a held item, the object that is
 * hit, the scene's controller, or nobody while input is refused. Each test builds a scene by hand,
 * sends window messages through the harness, then reads two results: the script queue and the
 * shared log that test objects and controllers write to. ClickRoad covers a base scene, PopupClick
 * the added rule that a click outside a pop-up's background queues its border's script. Queued
 * commands themselves refuse input, so the queue has to be emptied between clicks that queue
 * something.
 */
#include <functional>

#include "tests/interface/interface_fixture.h"

using namespace interface_test;
using platform::RECT;

namespace {

// Two overlapping objects at equal depth (the later one is on top), a hot spot with a script,
// an object without a script and a controller that records its clicks.
class ClickRoad : public InterfaceTest {
protected:
    // The order is fixed: the base call starts the game, and MakeScene creates the object list
    // that AddObject pushes into. lower and upper share the area from 150 to 200 on both axes, so
    // 170,170 falls on both and 120,120 on lower alone.
    void SetUp() override {
        InterfaceTest::SetUp();
        MakeScene();
        AddObject("lower", {100, 100, 200, 200}, 10.0f, "conv lower_line");
        upper = AddObject("upper", {150, 150, 250, 250}, 10.0f, "conv upper_line");
        spot = AddObject("spot", {400, 100, 500, 200}, 0.0f, "conv spot_line");
        // The class id is what separates this object from lower and upper, which carry scripts
        // too: the table expects OnClick to be logged for it and not for them.
        spot->m_classId = CLASS_HOTSPOT;
        // One entry per held item, chosen by name. Only the key's script contains "use this", and
        // the table expects the inv_use sound for that one alone.
        AddEntry(&spot->m_events, "using key", "use this, tag door_open");
        AddEntry(&spot->m_events, "using lamp", "conv lamp_line");
        plain = AddObject("plain", {600, 100, 700, 200}, 0.0f);
        controller = AddController();
    }

public:
    // Public because the table lambdas go through a ClickRoad&, and a test class derived from it
    // may not reach protected members that way. The scene owns the objects, so these pointers die
    // with it.
    TestObject* upper = nullptr;
    TestObject* spot = nullptr;
    TestObject* plain = nullptr;
    TestController* controller = nullptr;
};

// One click and its expected outcome. setUp runs after the common reset, so it states only what
// differs from an idle scene; an empty heldAfter means nothing is on the cursor.
struct RoadCase {
    const char* name;
    std::function<void(ClickRoad&)> setUp;
    float x, y;
    Log queue;  // the script queue afterwards
    Log reached;
    std::string heldAfter;
};

TEST_F(ClickRoad, EveryClickTakesItsRoad) {
    const RoadCase cases[] = {
        {"screen fade running",
         [](ClickRoad& t) { t.ui->StartFade(SCREEN_FADE_OUT, nullptr, 1000); }, 170, 170, {}, {},
         ""},
        {"black screen resting", [](ClickRoad& t) { t.ui->HoldScreenBlack(); }, 170, 170, {}, {},
         ""},
        {"scene fading in", [](ClickRoad&) { g_pCurrentScene->m_fadingIn = 1; }, 170, 170, {}, {},
         ""},
        {"script running", [](ClickRoad&) { g_pEventLoop->RunScript("wait 5", nullptr); },
         170, 170, {"wait 5"}, {}, ""},
        {"click in the bar strip", [](ClickRoad&) {}, 170, 700, {}, {}, ""},
        {"equal depth: the later object", [](ClickRoad&) {}, 170, 170, {"conv upper_line"}, {},
         ""},
        {"lower object alone", [](ClickRoad&) {}, 120, 120, {"conv lower_line"}, {}, ""},
        {"hot spot: click sound, then its script", [](ClickRoad&) {}, 450, 150, {"conv spot_line"},
         {"click spot"}, ""},
        {"object without a script reacts, then the controller", [](ClickRoad&) {}, 650, 150, {},
         {"click plain", "controller ldown 650 150"}, ""},
        {"empty space goes to the controller", [](ClickRoad&) {}, 800, 500, {},
         {"controller ldown 800 500"}, ""},
        {"capturing controller: no object is hit",
         [](ClickRoad& t) { t.controller->m_capturing = true; }, 170, 170, {},
         {"controller ldown 170 170"}, ""},
        {"item on an object whose script uses it", [](ClickRoad& t) { t.bar.Hold("key"); }, 450,
         150, {"sounda inv_use", "use this", "tag door_open"}, {}, "key"},
        {"item on an object whose script does not use it",
         [](ClickRoad& t) { t.bar.Hold("lamp"); }, 450, 150, {"conv lamp_line"}, {}, "lamp"},
        {"item on an object without a use script: it goes back",
         [](ClickRoad& t) { t.bar.Hold("rope"); }, 170, 170,
         {"sounda inv_miss", "conv gen_usewrong"}, {}, ""},
        {"item on empty space: it goes back", [](ClickRoad& t) { t.bar.Hold("rope"); }, 800, 500,
         {"sounda inv_miss", "conv gen_wrong"}, {}, ""},
        {"item in a scene without the bar is not used",
         [](ClickRoad& t) {
             // With the interface hidden the click takes the hot spot's ordinary road: OnClick is
             // logged and no sound is queued. The script is still the one under "using key", and
             // the key stays held.
             t.bar.Hold("key");
             g_pCurrentScene->m_showInterface = 0;
         },
         450, 150, {"use this", "tag door_open"}, {"click spot"}, "key"},
        // Last: the bar does not come back.
        {"strip without a bar goes to the controller", [](ClickRoad& t) { t.bar.Remove(); },
         170, 700, {}, {"controller ldown 170 700"}, ""},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Commands left by the previous row would count as a running script and block this row's
        // click. The fade, the scene flags, the capture and the held item are reset for the same
        // reason, all before the row's own setUp.
        g_pEventLoop->Clear();
        ui->m_fadeMode = SCREEN_FADE_IDLE;
        ui->m_fadeAlpha = 0.0f;
        g_pCurrentScene->m_fadingIn = 0;
        g_pCurrentScene->m_showInterface = 1;
        controller->m_capturing = false;
        bar.Clear();
        log.clear();
        c.setUp(*this);

        Click(c.x, c.y);
        EXPECT_EQ(Queue(), c.queue);
        EXPECT_EQ(log, c.reached);
        EXPECT_EQ(bar.Held(), c.heldAfter);
    }
}

TEST_F(ClickRoad, TheClickedObjectBecomesThisAndTheObjectUnderTheCursor) {
    Click(170, 170);
    EXPECT_EQ(ui->m_objectUnderCursor, upper);
    EXPECT_EQ(g_pEventLoop->GetThisObject(), upper);
    // Without this the queued "conv upper_line" would refuse the second click, and the object
    // under the cursor could not be seen to change.
    g_pEventLoop->Clear();
    Click(800, 500);
    EXPECT_EQ(ui->m_objectUnderCursor, nullptr);
}

// Each row breaks a single condition of an otherwise idle scene, so a wrong answer points to the
// check concerned.
TEST_F(ClickRoad, InputIsAllowedOnlyWithASceneNoFadeAndNoScript) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool allowed;
    };
    const Case cases[] = {
        {"idle scene", [] {}, true},
        {"no current scene", [] { g_pCurrentScene = nullptr; }, false},
        {"fading in", [] { g_pCurrentScene->m_fadingIn = 1; }, false},
        {"closing", [] { g_pCurrentScene->m_fadingOut = 1; }, false},
        {"screen fade", [this] { ui->StartFade(SCREEN_FADE_IN, nullptr, 1000); }, false},
        {"script queued", [] { g_pEventLoop->RunScript("wait 1", nullptr); }, false},
    };
    // Kept because one row sets the global to null; the resets below go through this pointer and
    // not through the global.
    CScene* scene = g_pCurrentScene;
    for (const Case& c : cases) {
        g_pCurrentScene = scene;
        scene->m_fadingIn = scene->m_fadingOut = 0;
        ui->m_fadeMode = SCREEN_FADE_IDLE;
        g_pEventLoop->Clear();
        c.setUp();
        EXPECT_EQ(ui->IsInputAllowed(), c.allowed) << c.name;
    }
    g_pCurrentScene = scene;
    g_pEventLoop->Clear();
}

TEST_F(ClickRoad, ReleaseRightButtonAndKeysReachTheControllerAsWritten) {
    ui->m_tipsTimer = kTipsHeld;
    // The waiting script makes the interface refuse input, which shows what gets through
    // regardless: the left release, the character and the return of the held item.
    g_pEventLoop->RunScript("wait 5", nullptr);
    bar.Hold("key");

    game.MoveMouse(300, 300);
    game.Send(platform::WM_LBUTTONUP);
    EXPECT_FLOAT_EQ(ui->m_tipsTimer, kTipsReleased);
    game.Send(platform::WM_RBUTTONDOWN);
    EXPECT_EQ(bar.Held(), "") << "the held item goes back even while a script runs";
    game.Send(platform::WM_RBUTTONUP);
    game.Send(platform::WM_CHAR, 'k');
    EXPECT_EQ(log, (Log{"controller lup 300 300", "controller char k"}))
        << "no right click reaches a controller while input is refused";

    // The same right click again, now with no script and an empty hand, so this time it reaches
    // the controller.
    g_pEventLoop->Clear();
    log.clear();
    game.Send(platform::WM_RBUTTONDOWN);
    EXPECT_EQ(log, (Log{"controller rdown 300 300"}));
}

// Mouse messages pack each coordinate into 16 bits, so -3 travels as 0xFFFD. It has to be read
// back as signed; taken as unsigned it would arrive as 65533.
TEST_F(ClickRoad, ADragReleasedLeftOfTheWindowArrivesNegative) {
    game.MoveMouse(-3, 40);
    game.Send(platform::WM_LBUTTONUP);
    EXPECT_EQ(log, (Log{"controller lup -3 40"}));
}

TEST_F(ClickRoad, ALeftClickEndsTheTipsOverlayFirst) {
    ui->m_tipsTimer = 1.5f;
    // The held black refuses input, so the timer can reach 0 only if the overlay is ended before
    // that check.
    ui->HoldScreenBlack();
    Click(170, 170);
    EXPECT_EQ(ui->m_tipsTimer, 0.0f);
}

// A pop-up over a base scene: its background, the border whose script closes it, a controller.
class PopupClick : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // Depth 1 makes the scene a pop-up; at depth 0 an outside click closes nothing.
        MakeScene("test_closeup", 1);
        AddController();
    }
    // AddObject has already taken position and image size from r, so emptying the hit rectangle
    // keeps clicks off the picture without losing its extent: {212, 184, 812, 584} still gives a
    // 600 by 400 image at 212,184.
    TestObject* Background(RECT r) {
        TestObject* back = AddObject("closeup_back", r, -5000.0f);
        back->m_hitRect = {0, 0, 0, 0};
        return back;
    }
    // The path replaces the one AddObject made from the label. With an empty hit rectangle the
    // border takes no click directly; pixels sets where its pixel test hits, and an empty
    // rectangle there never does.
    TestObject* Border(RECT pixels) {
        TestObject* border = AddObject("border", {0, 0, 1024, 768}, 6000.0f, "scene close");
        border->m_name = "ui\\art\\border.png";
        border->m_hitRect = {0, 0, 0, 0};
        border->m_pixels = pixels;
        return border;
    }
};

TEST_F(PopupClick, AClickOutsideTheBackgroundRunsTheBorderScript) {
    struct Case {
        const char* name;
        RECT back;
        float x, y;
        bool closes;
    };
    // Left and top edges belong to the background, right and bottom do not: 212 + 600 = 812 is
    // already outside. In the two full-size rows 30,30 lies outside the background as well, yet
    // nothing closes.
    const Case cases[] = {
        {"outside a 600x400 pop-up", {212, 184, 812, 584}, 100, 100, true},
        {"inside it", {212, 184, 812, 584}, 300, 300, false},
        {"on its left and top edges", {212, 184, 812, 584}, 212, 184, false},
        {"on its right edge", {212, 184, 812, 584}, 812, 300, true},
        {"on its bottom edge", {212, 184, 812, 584}, 300, 584, true},
        {"1024 wide is never closed", {0, 84, 1024, 684}, 30, 30, false},
        {"768 high is never closed", {112, 0, 912, 768}, 30, 30, false},
        {"on the border's own pixels", {212, 184, 812, 584}, 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene replaces the last row's together with its objects and controller, so a
        // single background and border exist and one click gives one log entry.
        MakeScene("test_closeup", 1);
        AddController();
        Background(c.back);
        Border({0, 0, 20, 20});
        g_pEventLoop->Clear();
        log.clear();
        Click(c.x, c.y);
        EXPECT_EQ(Queue(), c.closes ? Log{"scene close"} : Log{});
        EXPECT_EQ(log.size(), 1u) << "the controller sees the click first";
    }
}

// The same outside click three times, with depth and interface flag changed in between. The first
// two queue nothing, so input stays allowed without a Clear.
TEST_F(PopupClick, OnlyAPopupThatShowsTheInterfaceClosesOnAnOutsideClick) {
    Background({212, 184, 812, 584});
    Border({0, 0, 0, 0});
    g_pCurrentScene->m_depth = 0;
    Click(100, 100);
    EXPECT_TRUE(Queue().empty()) << "a base scene";
    g_pCurrentScene->m_depth = 2;
    g_pCurrentScene->m_showInterface = 0;
    Click(100, 100);
    EXPECT_TRUE(Queue().empty()) << "a dialog without the bar";
    g_pCurrentScene->m_showInterface = 1;
    Click(100, 100);
    EXPECT_EQ(Queue(), Log{"scene close"});
}

TEST_F(PopupClick, AHandledClickNeverReachesTheOutsideTest) {
    Background({212, 184, 812, 584});
    Border({0, 0, 0, 0});
    // The note lies outside the background, so the click would qualify for closing; its own script
    // takes it first, and not even the controller hears of it.
    AddObject("note", {50, 50, 90, 90}, 0.0f, "conv note");
    Click(60, 60);
    EXPECT_EQ(Queue(), Log{"conv note"});
    EXPECT_TRUE(log.empty());
}

// The scene has the special name but a plain TestController. A click at 500,350, within the 212 to
// 812 by 184 to 584 background, queues nothing, while 50,50 lies outside it and queues the
// border's script.
TEST_F(PopupClick, AnotherControllerUnderTheMazesNameKeepsThePlainBackground) {
    MakeScene("marsh_bridge_game", 1);
    AddController();
    Background({212, 184, 812, 584});
    TestObject* border800 = AddObject("border800", {112, 84, 912, 684}, -4000.0f);
    border800->m_hitRect = {0, 0, 0, 0};
    Border({0, 0, 0, 0});
    Click(500, 350);
    EXPECT_TRUE(Queue().empty()) << "inside the pop-up's own background";
    g_pEventLoop->Clear();
    Click(50, 50);
    EXPECT_EQ(Queue(), Log{"scene close"});
}

}  // namespace
