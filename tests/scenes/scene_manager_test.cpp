/*
 * Drives CSceneManager together with the script loop and checks which scenes are on its stack,
 * which one is current and what gets drawn. Small scenes are written to test content before the
 * manager is created, and each has a controller whose key is the scene's name, so a test can tell
 * scenes apart by that key. Tests call the manager or run script text, then advance time in steps.
 * A fade takes 100 off the alpha in 0.1 s, so a full one from 255 ends in the third such step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game/interface.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/script_conditions.h"
#include "platform/system.h"
#include "shell/app_loop.h"
#include "shell/d3d.h"
#include "engine/game/in_game_bar.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/script_conditions.h"
#include "tests/scenes/scene_fixture.h"

namespace scenes_test {
namespace {

// One log serves every controller, so its order is the order in which scenes are visited. A test
// that compares the whole log clears it first, because earlier drawing stays in it.
Log g_drawLog;

// Every scene's controller logs its scene's drawing by its key, the scene's name.
class NamedController : public CPuzzle {
public:
    void DrawOverlay() override { g_drawLog.push_back(m_key.c_str()); }
    // The suffix keeps loss and reset apart in the shared log: "ui_ok-" is a loss, "ui_ok+" a
    // reset and a bare "ui_ok" a draw.
    void OnDeviceLost() override { g_drawLog.push_back(std::string(m_key.c_str()) + "-"); }
    void OnDeviceReset() override { g_drawLog.push_back(std::string(m_key.c_str()) + "+"); }
};

// Being a namespace-scope constant, this registers the controller before a test opens a scene. The
// line "test_named node1_hall" written by AddScene then yields a NamedController with the key
// node1_hall.
const ControllerRegistration kNamed("test_named", MakeController<NamedController>, true);

std::string NameOf(const CScene* scene) {
    return scene && scene->m_controller ? scene->m_controller->m_key.c_str() : "<none>";
}

class SceneManagerTest : public SceneTest {
protected:
    void SetUp() override {
        g_drawLog.clear();
        // The last number says whether the scene shows the interface bar: 1 for the two node1
        // scenes, 0 for the pop-ups and the menu. The hall's script is what the command "event
        // scene" is expected to queue.
        AddScene("node1_hall", 1, {{"", "tag hall_events"}});
        AddScene("node1_garden", 1, {});
        AddScene("ui_ok", 0, {});
        AddScene("ui_yesno", 0, {});
        AddScene("menu_main", 0, {});
        content_.Commit();
        manager_ = std::make_unique<CSceneManager>();
    }
    void TearDown() override {
        // The manager goes before the base fixture is torn down. Putting the clock back keeps the
        // fixed time of the movie test from reaching later tests.
        manager_.reset();
        platform::SetClockForTests(nullptr);
        SceneTest::TearDown();
    }

    void AddScene(const std::string& name, int16_t show, std::vector<content::RecordEntry> events) {
        content::ObjectRecord button;
        // The object is later looked up as plain "button", without the folder or the extension.
        button.name = "scenes\\" + name + "\\button.png";
        content::SceneWriter w;
        w.SceneName(content::ScenePath(name)).Controller("test_named " + name).ShowInterface(show).Sprite(button);
        if (!events.empty()) w.Events(events);
        content_.AddScene(name, w.Done());
    }

    std::string Current() const {
        return NameOf(g_pCurrentScene);
    }
    // Lists the scenes from bottom to top. Closed is asked before closing, so a scene for which
    // both hold is shown as closed.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < manager_->GetSceneCount(); ++i) {
            CScene* s = manager_->GetScene(i);
            names.push_back(NameOf(s) +
                            (s->IsClosed() ? " closed" : s->IsClosing() ? " closing" : ""));
        }
        return names;
    }
    // The loop runs before the manager, so a scene command carried out in a frame has its fade
    // advanced in that same frame. Three default steps make 0.3 s, enough for one full fade.
    void Frames(int count, float seconds = 0.1f) {
        for (int i = 0; i < count; ++i) {
            loop_.Update(seconds);
            manager_->Update(seconds);
        }
    }

    std::unique_ptr<CSceneManager> manager_;
};

TEST_F(SceneManagerTest, PopUpsStackAboveTheBaseSceneAndClosingResumesTheOneBelow) {
    ASSERT_TRUE(manager_->OpenScene("node1_hall", ""));
    ASSERT_TRUE(manager_->OpenScene("ui_ok", "resolution1"));
    ASSERT_TRUE(manager_->OpenScene("ui_yesno", "nohintskip"));
    EXPECT_EQ(manager_->GetScene(0)->m_depth, 0);
    EXPECT_EQ(manager_->GetScene(1)->m_depth, 1);
    EXPECT_EQ(manager_->GetScene(2)->m_depth, 2);
    EXPECT_STREQ(manager_->GetScene(1)->m_argument.c_str(), "resolution1");
    EXPECT_EQ(Current(), "ui_yesno");

    CScene* ok = manager_->GetScene(1);
    CGameObject* button = ok->FindObject("button", 0, 0);
    // Hiding the button gives the resume something visible to undo: once the scene above closes,
    // the button must show again. That happens at the close itself, before the closing scene has
    // faded out.
    button->Hide();
    ASSERT_TRUE(manager_->CloseScene());
    EXPECT_EQ(Current(), "ui_ok");
    EXPECT_TRUE(button->IsVisible());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"node1_hall", "ui_ok", "ui_yesno closing"}));
    Frames(3);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"node1_hall", "ui_ok"}));

    ASSERT_TRUE(manager_->CloseScene());
    EXPECT_EQ(Current(), "node1_hall");
    // The bottom scene has none below to take over: nothing changes.
    Frames(3);
    EXPECT_FALSE(manager_->CloseScene());
    EXPECT_EQ(Current(), "node1_hall");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"node1_hall"}));
}

// Removal takes more frames than the fade. With three old scenes the third update ends the fade
// and removes the hall, and the fourth and fifth remove the two pop-ups.
TEST_F(SceneManagerTest, AChangeFadesTheOldScenesOutUnderTheNewOneAndRemovesOnePerFrame) {
    manager_->OpenScene("node1_hall", "");
    manager_->OpenScene("ui_ok", "");
    manager_->OpenScene("ui_yesno", "");
    Frames(3);
    loop_.RunScript("scene change node1_garden", nullptr);
    // A step of zero seconds carries out the queued command without advancing any fade.
    loop_.Update(0.0f);
    EXPECT_EQ(Current(), "node1_garden");
    // The new scene sits at index 3, above the three old ones, yet its depth is 0 because it is a
    // new base and not a pop-up over them.
    EXPECT_EQ(manager_->GetScene(3)->m_depth, 0);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(manager_->GetScene(i)->m_notify, 0) << i;
    g_drawLog.clear();
    manager_->Draw();
    EXPECT_EQ(g_drawLog, (Log{"node1_hall", "ui_ok", "ui_yesno", "node1_garden"}));

    manager_->Update(0.1f);
    manager_->Update(0.1f);
    // The script command stays current during the fade and ends with it. It doesn't wait for the
    // closed scenes that are still to be removed, and those no longer draw.
    EXPECT_TRUE(loop_.IsCurrent("scene", nullptr));
    manager_->Update(0.1f);
    EXPECT_FALSE(loop_.IsCurrent("scene", nullptr));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ui_ok closed", "ui_yesno closed", "node1_garden"}));
    g_drawLog.clear();
    manager_->Draw();
    EXPECT_EQ(g_drawLog, (Log{"node1_garden"}));
    manager_->Update(0.1f);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ui_yesno closed", "node1_garden"}));
    manager_->Update(0.1f);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"node1_garden"}));
}

// A failed open or change must fail before it touches the stack. Otherwise a mistyped scene name
// would close what the player sees and leave nothing in its place.
TEST_F(SceneManagerTest, AMissingSceneFileChangesNothing) {
    manager_->OpenScene("node1_hall", "");
    manager_->OpenScene("ui_ok", "");
    EXPECT_FALSE(manager_->OpenScene("node1_cellar", ""));
    EXPECT_FALSE(manager_->ChangeScene("node1_cellar", ""));
    EXPECT_FALSE(manager_->OpenScene(nullptr, ""));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"node1_hall", "ui_ok"}));
    EXPECT_EQ(Current(), "ui_ok");
}

TEST_F(SceneManagerTest, TheCurrentSceneIsNeverOneThatIsClosingOrGone) {
    {
        // A change and a close in the same frame: everything below the new scene is closing.
        manager_->OpenScene("node1_hall", "");
        manager_->OpenScene("ui_ok", "");
        ASSERT_TRUE(manager_->ChangeScene("node1_garden", ""));
        // The garden is the sole scene not closing. Closing it would make a fading scene current,
        // so the call is refused.
        EXPECT_FALSE(manager_->CloseScene());
        EXPECT_EQ(Current(), "node1_garden");
        // Two old scenes need three frames for the fade and first removal and one more for the
        // second, so six frames are ample.
        Frames(6);
        EXPECT_EQ(Stack(), (std::vector<std::string>{"node1_garden"}));
    }
    {
        // Under a screen fade everything closes at once.
        CInterface interface;
        // The manager isn't handed this object, yet it follows its fade mode: the old scenes skip
        // the closing stage and are closed at once.
        interface.m_fadeMode = SCREEN_FADE_OUT;
        manager_->OpenScene("ui_ok", "");
        ASSERT_TRUE(manager_->ChangeScene("node1_hall", ""));
        EXPECT_EQ(Stack(), (std::vector<std::string>{"node1_garden closed", "ui_ok closed",
                                                     "node1_hall"}));
        EXPECT_FALSE(manager_->CloseScene());
        manager_->CloseAll(1, 0);
        EXPECT_EQ(g_pCurrentScene, nullptr);
        // Three scenes are left at one removal per frame, so three frames empty the stack.
        Frames(3);
        EXPECT_EQ(manager_->GetSceneCount(), 0u);
        // With no scene at all a change opens the new one alone.
        ASSERT_TRUE(manager_->ChangeScene("menu_main", ""));
        EXPECT_EQ(Current(), "menu_main");
    }
}

TEST_F(SceneManagerTest, TheInterfaceSceneIsTheTopMostOneShowingTheBar) {
    struct Case {
        std::vector<const char*> open;
        const char* expected;  // the interface scene's controller line, or null
    };
    const Case cases[] = {
        {{"node1_hall", "ui_ok"}, "node1_hall"},
        {{"menu_main"}, nullptr},
        {{"menu_main", "ui_yesno"}, nullptr},
        {{"node1_hall", "ui_ok", "ui_yesno"}, "node1_hall"},
    };
    // Each case starts with a change, so scenes of the case before are still fading. At most two
    // are left over, and six frames clear them before the lookup.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open.front());
        ASSERT_TRUE(manager_->ChangeScene(c.open.front(), ""));
        for (size_t i = 1; i < c.open.size(); ++i) manager_->OpenScene(c.open[i], "");
        Frames(6);
        CScene* found = manager_->GetInterfaceScene();
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);

        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(NameOf(found), c.expected);
        }
    }
}

TEST_F(SceneManagerTest, TheMovieSceneIsAnEmptyBaseSceneWithoutTheBar) {
    // The fixed clock and the odd value 7 show who writes g_frameClockLast: opening the movie
    // scene leaves the 7, while opening a scene from a file sets the 5000.
    platform::SetClockForTests([] { return uint32_t(5000); });
    g_frameClockLast = 7;
    ASSERT_TRUE(manager_->ChangeScene(nullptr, "intro"));
    ASSERT_NE(g_pCurrentScene, nullptr);
    EXPECT_STREQ(g_pCurrentScene->m_sceneName.c_str(), "emptymoviescene");
    EXPECT_EQ(g_pCurrentScene->m_movieScene, 1);
    EXPECT_EQ(g_pCurrentScene->m_depth, 0);
    EXPECT_EQ(g_pCurrentScene->m_showInterface, 0);
    EXPECT_EQ(g_pCurrentScene->m_objects->Count(), 0u);
    EXPECT_EQ(g_frameClockLast, 7u);
    manager_->OpenScene("ui_ok", "");
    EXPECT_EQ(g_frameClockLast, 5000u);
    // A change to a movie closes what was open.
    ASSERT_TRUE(manager_->ChangeScene(nullptr, ""));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"<none> closing", "ui_ok closing", "<none>"}));
}

TEST_F(SceneManagerTest, SceneCommandsWaitForTheTransitionOrFinishAtOnceWhenNoneStarts) {
    struct Case {
        const char* script;
        bool waits;
        const char* current;
    };
    const Case cases[] = {
        {"scene open node1_hall", true, "node1_hall"},
        {"scene open ui_ok resolution1", true, "ui_ok"},
        {"scene open node1_cellar", false, "ui_ok"},
        {"scene close", true, "node1_hall"},
        {"scene close", false, "node1_hall"},
        {"scene blink node1_garden", false, "node1_hall"},
        // Opening the hall made it the remembered location.
        {"scene change last_location", true, "node1_hall"},
        {"SCENE CHANGE MENU_MAIN", true, "menu_main"},
    };
    // The cases build on each other and must stay in this order. The first "scene close" uncovers
    // the hall, so the second finds nothing below it and ends at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        loop_.RunScript(c.script, nullptr);
        loop_.Update(0.0f);
        EXPECT_EQ(loop_.IsBusy(), c.waits);
        EXPECT_EQ(Current(), c.current);
        Frames(4);
        EXPECT_FALSE(loop_.IsBusy());
    }
    EXPECT_STREQ(manager_->GetScene(manager_->GetSceneCount() - 1)->m_argument.c_str(), "");
}

TEST_F(SceneManagerTest, EventSceneQueuesTheCurrentScenesEvents) {
    manager_->OpenScene("node1_hall", "");
    Frames(3);
    // Clears whatever opening the scene may have queued, so that the counts below cover this
    // script alone.
    loop_.Clear();
    loop_.RunScript("event scene, tag after", nullptr);
    ASSERT_EQ(loop_.GetQueueLength(), 2u);
    loop_.Update(0.0f);
    // The length stays 2 because "event scene" left the queue and the hall's own command joined it
    // at the end, behind "tag after".
    ASSERT_EQ(loop_.GetQueueLength(), 2u);
    EXPECT_STREQ(loop_.GetQueuedCommand(0)->word.c_str(), "tag");
    EXPECT_STREQ(loop_.GetQueuedCommand(0)->arg1.c_str(), "after");
    EXPECT_STREQ(loop_.GetQueuedCommand(1)->arg1.c_str(), "hall_events");
    loop_.Clear();
}

TEST_F(SceneManagerTest, AChangeStartsAClosingScenesFadeOutAgain) {
    manager_->OpenScene("node1_hall", "");
    manager_->OpenScene("ui_ok", "");
    Frames(3);
    ASSERT_TRUE(manager_->CloseScene());
    manager_->Update(0.1f);
    CScene* ok = manager_->GetScene(1);
    // One step of 0.1 s has taken 100 from 255.
    ASSERT_EQ(ok->GetAlpha(), 155);
    ASSERT_TRUE(manager_->ChangeScene("node1_garden", ""));
    EXPECT_EQ(ok->GetAlpha(), 255);
    EXPECT_EQ(ok->m_notify, 0);
    // Both fade out together now and are removed one per frame, lowest first.
    manager_->Update(0.16f);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"node1_hall closing", "ui_ok closing", "node1_garden"}));
    manager_->Update(0.1f);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ui_ok closed", "node1_garden"}));
}

TEST_F(SceneManagerTest, TheBarDrawsOverTheInterfaceSceneOnly) {
    CInGameBar bar;
    manager_->OpenScene("node1_hall", "");
    manager_->OpenScene("ui_ok", "");
    // Cleared so that the check below passes through what Draw sets and not through a scene set
    // earlier.
    bar.m_scene = nullptr;
    manager_->Draw();
    EXPECT_EQ(NameOf(bar.m_scene), "node1_hall");
    EXPECT_EQ(g_drawLog.back(), "ui_ok") << "the pop-up draws over the bar";
}

TEST_F(SceneManagerTest, DeviceLossAndResetReachEveryOpenSceneBottomFirst) {
    manager_->OpenScene("node1_hall", "");
    manager_->OpenScene("ui_ok", "");
    // The pop-up is closing but still on the stack. It has to get both calls too, since it goes on
    // drawing until its fade ends.
    manager_->CloseScene();
    g_drawLog.clear();
    AppDeviceLost();
    AppDeviceReset();
    EXPECT_EQ(g_drawLog, (Log{"node1_hall-", "ui_ok-", "node1_hall+", "ui_ok+"}));
}

TEST_F(SceneManagerTest, ConditionsSeeTheCurrentSceneAndItsController) {
    EXPECT_FALSE(EvalCondition("scene node1"));
    manager_->OpenScene("node1_hall", "");
    EXPECT_TRUE(EvalCondition("scene node1_hall"));
    // A leading part of the scene's name is enough, and case doesn't count. That lets a script
    // test for a whole group of scenes, such as those of node1.
    EXPECT_TRUE(EvalCondition("scene NODE1"));
    EXPECT_FALSE(EvalCondition("scene garden"));
    EXPECT_FALSE(EvalCondition("action ok"));
}

}  // namespace
}  // namespace scenes_test
