/*
 * Checks how a scene lives from start to close: fades, controller creation, the order of drawing
 * and updating, searches by name and by point, music, events and the spark emitter. Recording
 * objects and a recording controller write into one shared log, so a test can compare the exact
 * order of calls with a written list. Depth order is checked in two ways, against hand-written
 * lists and against the scene's own SortByDepth run on a fresh copy of the visible objects. Tests
 * of scene commands start a waiting command before the scene's Start or Close, because its
 * completion is what they observe. g_pCurrentScene decides how a scene updates, so tests set it
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/game/interface.h"
#include "engine/objects/obj_hotspot.h"
#include "engine/scene/controller_factory.h"
#include "shell/d3d.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"
#include "tests/scenes/scene_fixture.h"
#include "tools/content/ogg_tone.h"

namespace scenes_test {
namespace {

// A scene with a recording controller and recording objects of the given depths, named by
// their depths (and a letter for repeats).
struct HookScene {
    // Declared before the scene, and so destroyed after it: the objects and the controller hold
    // raw pointers to this log.
    Log log;
    CScene scene;
    RecordingController* controller = nullptr;

    explicit HookScene(const std::vector<std::pair<std::string, float>>& objects) {
        for (const auto& [name, depth] : objects)
            AddObject(scene, std::make_unique<RecordingObject>(&log, name, depth));
        auto owned = std::make_unique<RecordingController>(&log);
        // The raw pointer is taken before ownership moves to the scene; it stays good as long as
        // the scene keeps this controller.
        controller = owned.get();
        scene.m_controller = std::move(owned);
        scene.m_controller->Init("test", &scene);
    }
};

TEST_F(SceneTest, DrawingCallsTheControllerHooksBetweenTheDepthLayers) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, float>> objects;
        Log expected;
    };
    // DrawUnderObjects comes just before the first object at depth 0 or above, and the two
    // foreground hooks just before the first at 5000 or above. A layer that is not reached gets no
    // hook, so the background row has neither. A single object at 6000 passes both borders, and
    // then the hooks run in order with nothing drawn between them.
    const Case cases[] = {
        {"background only", {{"back", -5000.0f}},
         {"PreDraw", "draw back", "DrawOverlay", "DrawTop"}},
        {"objects at 0 and above", {{"back", -5000.0f}, {"lamp", 10.0f}},
         {"PreDraw", "draw back", "DrawUnderObjects", "draw lamp", "DrawOverlay", "DrawTop"}},
        {"an object at exactly 0 is above the layer hook",
         {{"back", -5000.0f}, {"just below", -0.5f}, {"floor", 0.0f}},
         {"PreDraw", "draw back", "draw just below", "DrawUnderObjects", "draw floor",
          "DrawOverlay", "DrawTop"}},
        {"an object at exactly 5000 is above the foreground hook",
         {{"floor", 0.0f}, {"front", 5000.0f}},
         {"PreDraw", "DrawUnderObjects", "draw floor", "DrawUnderForeground",
          "EndUnderForeground", "draw front", "DrawOverlay", "DrawTop"}},
        {"foreground without middle", {{"back", -5000.0f}, {"front", 6000.0f}},
         {"PreDraw", "draw back", "DrawUnderObjects", "DrawUnderForeground", "EndUnderForeground",
          "draw front", "DrawOverlay", "DrawTop"}},
        {"equal depths keep file order",
         {{"a", 10.0f}, {"back", -5000.0f}, {"b", 10.0f}, {"c", 5000.0f}, {"d", 10.0f}},
         {"PreDraw", "draw back", "DrawUnderObjects", "draw a", "draw b", "draw d",
          "DrawUnderForeground", "EndUnderForeground", "draw c", "DrawOverlay", "DrawTop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HookScene s(c.objects);
        s.scene.Draw();
        EXPECT_EQ(s.log, c.expected);
    }
}

TEST_F(SceneTest, HiddenObjectsAreNeitherDrawnNorHit) {
    HookScene s({{"back", -5000.0f}, {"shown", 1.0f}, {"hidden", 2.0f}});
    CGameObject* hidden = s.scene.FindObject("hidden", 0, 0);
    hidden->m_visible = 0;
    // The rectangle covers the point asked for below, so the miss can come from the hidden state
    // alone and not from an empty box.
    hidden->m_hitRect = {0, 0, 10, 10};
    s.scene.Draw();
    EXPECT_EQ(s.log, (Log{"PreDraw", "draw back", "DrawUnderObjects", "draw shown", "DrawOverlay",
                          "DrawTop"}));
    EXPECT_EQ(s.scene.GetObjectAt(5, 5, 0, 0, 0), nullptr);
}

TEST_F(SceneTest, TheCurrentSceneUpdatesObjectsThenControllerAndOthersOnlyTheirVideos) {
    HookScene s({{"anim", 1.0f}, {"video", 2.0f}, {"sprite", 3.0f}});
    // The class id decides who is updated in a scene that is not current, not the object's name or
    // type: after this line "video" counts as a video, while "anim" is there to show that
    // animations stop.
    s.scene.FindObject("video", 0, 0)->m_classId = CLASS_BINK;
    s.scene.FindObject("anim", 0, 0)->m_classId = CLASS_ANIM;
    g_pCurrentScene = &s.scene;
    s.scene.Update(0.016f);
    EXPECT_EQ(s.log, (Log{"update anim", "update video", "update sprite", "controller update"}));
    s.log.clear();
    // This scene does nothing but take the place of the current one.
    CScene other;
    g_pCurrentScene = &other;
    s.scene.Update(0.016f);
    EXPECT_EQ(s.log, (Log{"update video"}));
}

TEST_F(SceneTest, FadesRunAQuarterSecondAndTheirEndCompletesTheWaitingSceneCommand) {
    CScene scene;
    scene.Load(nullptr);
    // The command must be running before Start, since the end of the fade is what completes it.
    WaitForSceneCommand();
    scene.Start(1, 1);
    EXPECT_EQ(scene.GetAlpha(), 0);
    scene.Update(0.1f);
    // Alpha moves by 1000 a second: 0.1 s gives 100, and 0.26 s in all gives 260, held at 255.
    // Closing runs the same way down, so 0.2 s leaves 255 - 200 = 55 and 0.26 s reaches the end.
    EXPECT_EQ(scene.GetAlpha(), 100);
    // Halfway through the fade the command must still wait.
    EXPECT_TRUE(loop_.IsCurrent("scene", nullptr));
    scene.Update(0.16f);
    EXPECT_EQ(scene.GetAlpha(), 255);
    EXPECT_FALSE(loop_.IsBusy());

    // The first command is finished, so closing needs a new one to complete.
    WaitForSceneCommand();
    scene.Close(1, 1);
    scene.Update(0.2f);
    EXPECT_FALSE(scene.IsClosed());
    EXPECT_EQ(scene.GetAlpha(), 55);
    scene.Update(0.06f);
    EXPECT_TRUE(scene.IsClosed());
    EXPECT_FALSE(loop_.IsBusy());

    // Without notify nothing is completed.
    CScene quiet;
    quiet.Load(nullptr);
    WaitForSceneCommand();
    quiet.Start(1, 0);
    quiet.Update(0.3f);
    // Without a fade the scene is closed by the call itself, with no update needed; the command
    // stays current because notify is 0.
    quiet.Close(0, 0);
    EXPECT_TRUE(quiet.IsClosed());
    EXPECT_TRUE(loop_.IsCurrent("scene", nullptr));
    loop_.Clear();
}

TEST_F(SceneTest, ASceneFadeNeverRaisesAnObjectsOwnAlpha) {
    // Records the alpha in force during Draw, since the scene's fade shows there and m_alpha
    // afterwards tells only what the object was left with.
    struct AlphaObject : RecordingObject {
        using RecordingObject::RecordingObject;
        void Draw() override { drawn.push_back(m_alpha); }
        std::vector<int16_t> drawn;
    };
    Log log;
    CScene scene;
    auto* faint = AddObject(scene, std::make_unique<AlphaObject>(&log, "faint", 0.0f));
    auto* solid = AddObject(scene, std::make_unique<AlphaObject>(&log, "solid", 0.0f));
    faint->m_alpha = 40;
    scene.Start(1, 0);
    scene.Update(0.1f);
    scene.Draw();
    scene.Update(0.2f);
    scene.Draw();
    // The lower of the two values is drawn. At 0.1 s the fade stands at 100, so the solid object
    // gets 100 and the faint one keeps 40; after 0.3 s the fade is over and they get 255 and 40.
    EXPECT_EQ(faint->drawn, (std::vector<int16_t>{40, 40}));
    EXPECT_EQ(solid->drawn, (std::vector<int16_t>{100, 255}));
    EXPECT_EQ(faint->m_alpha, 40);
}

// Notes whether the "scene" command still ran when the scene made its controller.
bool g_sceneRunningWhenControllerMade = true;
// The constructor runs at the moment the scene makes its controller, so it is the place to look at
// the event loop.
class SceneWatcher : public CPuzzle {
public:
    SceneWatcher() { g_sceneRunningWhenControllerMade = g_pEventLoop->IsCurrent("scene", nullptr); }
};
const ControllerRegistration kSceneWatcher("test_scene_watcher", MakeController<SceneWatcher>);

TEST_F(SceneTest, StartingUnderAScreenFadeShowsTheSceneAtOnceAndCompletesFirst) {
    CInterface interface;
    WaitForSceneCommand();
    // Set after the waiting command has been opened, so that the screen fade touches only the
    // scene under test. The interface is not passed to the scene, which still goes by its fade
    // mode.
    interface.m_fadeMode = SCREEN_FADE_OUT;
    // Starts as true, so a false afterwards can only have been written by the watcher's
    // constructor.
    g_sceneRunningWhenControllerMade = true;
    CScene scene;
    scene.Load(nullptr);
    scene.m_controllerLine = "test_scene_watcher";
    scene.Start(1, 1);
    EXPECT_EQ(scene.GetAlpha(), 255);
    // The order matters here: the waiting command is completed first and the controller is made
    // after it, within the same Start call.
    EXPECT_FALSE(g_sceneRunningWhenControllerMade);
    ASSERT_NE(scene.m_controller, nullptr);

    // Closing under the fade ends at once too.
    interface.m_fadeMode = SCREEN_FADE_IDLE;
    WaitForSceneCommand();
    interface.m_fadeMode = SCREEN_FADE_OUT;
    scene.Close(1, 1);
    EXPECT_TRUE(scene.IsClosed());
    EXPECT_FALSE(loop_.IsBusy());
}

TEST_F(SceneTest, TheLocationRemembersOnlyBaseScenesThatShowTheBar) {
    struct Case {
        const char* sceneName;
        int16_t depth, show;
        const char* expected;
    };
    // "before" in the last column means the stored location was left alone. A pop-up at depth 1
    // and a scene that hides the bar do not replace it. Of the long names, the one with 15
    // characters before its extension is kept and the one with 17 is refused, not cut short.
    const Case cases[] = {
        {"scenes\\node1\\node1_hall.mor", 0, 1, "node1_hall"},
        {"scenes\\node1\\node1_hall.mor", 1, 1, "before"},
        {"scenes\\menu\\menu_main.mor", 0, 0, "before"},
        {"node1_attic.mor", 0, 1, "node1_attic"},
        // Names the profile cannot hold whole, and names shorter than an extension, are not kept;
        // a file part that is only its extension is kept as an empty name.
        {"scenes\\node1\\node1_long_cellar.mor", 0, 1, "before"},
        {"scenes\\node1\\node1_cellar123.mor", 0, 1, "node1_cellar123"},
        {"scenes\\node1\\.mor", 0, 1, ""},
        {"scenes\\node1\\mor", 0, 1, "before"},
        {"", 0, 1, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneName);
        // Put back for each case, so that a refused name is told apart from one stored by an
        // earlier row.
        state_.SetLastScene("before");
        CScene scene;
        scene.m_sceneName = c.sceneName;
        scene.m_depth = c.depth;
        scene.m_showInterface = c.show;
        scene.Start(0, 0);
        char location[32];
        state_.GetLastScene(location);
        EXPECT_STREQ(location, c.expected);
        // Storing the location must not spill into the profile's other data, whatever the length
        // of the name.
        EXPECT_EQ(state_.CurrentProfile().tagValues[0], 0);
    }
}

const ControllerRegistration kPlainController("test_plain", MakeController<CPuzzle>);
const ControllerRegistration kOtherController("test_other", MakeController<CPuzzle>);
// The third argument makes the word after the controller's name its key. The repeat below passes
// false; if it replaced this entry, "test_level L3" would get the key "test_level" instead of
// "L3".
const ControllerRegistration kLevelController("test_level", MakeController<CPuzzle>, true);
// A word registered twice keeps its first controller.
const ControllerRegistration kLevelAgain("test_level", MakeController<CPuzzle>, false);

TEST_F(SceneTest, TheControllerComesFromTheFirstWordAndTheHiddenObjectGameTakesTheSecond) {
    struct Case {
        const char* line;
        const char* key;  // null: no controller
    };
    // The word is matched without regard to case, but the key keeps the spelling of the line.
    // Leading blanks and further words are ignored, and a line that is unknown, empty or blank
    // gives no controller and no failure.
    const Case cases[] = {
        {"test_level L3", "L3"},
        {"TEST_PLAIN", "TEST_PLAIN"},
        {"  test_other   extra words here", "test_other"},
        {"test_unknown", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CScene scene;
        scene.m_controllerLine = c.line;
        scene.CreateController();
        if (!c.key) {
            EXPECT_EQ(scene.m_controller, nullptr);
            continue;
        }
        ASSERT_NE(scene.m_controller, nullptr);
        EXPECT_STREQ(scene.m_controller->m_key.c_str(), c.key);
        EXPECT_EQ(scene.m_controller->m_scene, &scene);
        CPuzzle* first = scene.m_controller.get();
        // A second call must keep the controller that is there: replacing it would lose its state
        // and leave pointers such as first dangling.
        scene.CreateController();
        EXPECT_EQ(scene.m_controller.get(), first);
    }
}

TEST_F(SceneTest, FindObjectMatchesPartsOfPathsAndWholeHotSpotLabels) {
    Log log;
    CScene scene;
    AddObject(scene, std::make_unique<RecordingObject>(&log, "scenes\\a\\Lamp_red.png", 0.0f));
    AddObject(scene, std::make_unique<RecordingObject>(&log, "scenes\\a\\key11.png", 0.0f,
                                                       CLASS_ITEM));
    AddObject(scene, std::make_unique<RecordingObject>(&log, "scenes\\a\\LAMP_blue.png", 0.0f,
                                                       CLASS_ITEM));
    // The name is empty, so a search for "door" can find this object by its label alone.
    auto* spot = AddObject(scene, std::make_unique<RecordingObject>(&log, "", 0.0f, CLASS_HOTSPOT));
    spot->m_description = MakeOwnedText("Door");
    // Carries the same label without being a hot spot: FindObject must pass it over, while
    // FindObjectByLabel must count it.
    auto* labelled = AddObject(scene, std::make_unique<RecordingObject>(&log, "x.png", 0.0f));
    labelled->m_description = MakeOwnedText("door");
    const auto& objects = scene.m_objects->Objects();
    struct Case {
        const char* name;
        int16_t index;
        uint32_t classId;
        int expected;  // index in the list, -1 none
    };
    // The index counts matches from 0 in list order, and class 0 takes any class. "lamp" fits
    // objects 0 and 2 whatever the case, so index 1 gives 2 and index 2 gives nothing. An empty
    // name fits each object, so index 3 is the fourth. A hot spot's label must match whole, which
    // is why "doo" fails. A negative index finds nothing.
    const Case cases[] = {
        {"lamp", 0, 0, 0},       {"lamp", 1, 0, 2},        {"lamp", 2, 0, -1},
        {"lamp", 0, CLASS_ITEM, 2}, {"1.png", 0, 0, 1},    {"", 3, 0, 3},
        {"DOOR", 0, 0, 3},       {"door", 1, 0, -1},       {"doo", 0, 0, -1},
        {"lamp", -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        CGameObject* found = scene.FindObject(c.name, c.index, c.classId);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : objects[size_t(c.expected)].get());
    }
    EXPECT_EQ(scene.FindObjectByType(CLASS_ITEM, 1), objects[2].get());
    EXPECT_EQ(scene.FindObjectByType(CLASS_PATH, 0), nullptr);
    // Both the hot spot and the plain object carry the label, so index 1 is the second of them.
    EXPECT_EQ(scene.FindObjectByLabel("DOOR", 1), objects[4].get());
}

TEST_F(SceneTest, PointSearchesTestFromTheTopDown) {
    HookScene s({{"low", 1.0f}, {"first", 5.0f}, {"second", 5.0f}});
    for (const auto& object : s.scene.m_objects->Objects()) object->m_hitRect = {0, 0, 100, 100};
    CGameObject* low = s.scene.FindObject("low", 0, 0);
    CGameObject* first = s.scene.FindObject("first", 0, 0);
    CGameObject* second = s.scene.FindObject("second", 0, 0);
    // At equal depth the later object is drawn over the earlier and found first.
    EXPECT_EQ(s.scene.GetObjectAt(50, 50, 0, 0, 0), second);
    // The third argument is the number of hits to pass over from the top, so 0, 1 and 2 walk down
    // through second, first and low, and 3 runs out.
    EXPECT_EQ(s.scene.GetObjectAt(50, 50, 1, 0, 1), first);
    EXPECT_EQ(s.scene.GetObjectAt(50, 50, 2, 0, 0), low);
    EXPECT_EQ(s.scene.GetObjectAt(50, 50, 3, 0, 0), nullptr);
    EXPECT_EQ(s.scene.GetObjectAt(150, 50, 0, 0, 0), nullptr);
    // While the controller captures input, the scene reports no object at a point that hit one a
    // moment ago.
    s.controller->m_capturing = true;
    EXPECT_EQ(s.scene.GetObjectAt(50, 50, 0, 0, 0), nullptr);
}

// What a draw and a click see: the drawn names, and the names hit from the top down.
struct SeenOrder {
    Log drawn;
    std::vector<CGameObject*> hits;
};

// Needs objects whose rectangles cover (50, 50) and a controller that is not capturing, or the
// hits come out empty. The search is repeated with a rising count of hits to pass over until it
// returns null.
SeenOrder Observe(HookScene& s) {
    s.log.clear();
    s.scene.Draw();
    SeenOrder seen;
    // The log also holds the controller's hooks, which do not start with "draw " in lower case and
    // so drop out; the five characters of the prefix are cut off.
    for (const std::string& line : s.log)
        if (line.rfind("draw ", 0) == 0) seen.drawn.push_back(line.substr(5));
    for (int16_t n = 0;; ++n) {
        CGameObject* hit = s.scene.GetObjectAt(50, 50, n, 0, 0);
        if (!hit) break;
        seen.hits.push_back(hit);
    }
    return seen;
}

// The order the written sort gives the visible objects of the list.
SeenOrder Sorted(CScene& scene) {
    std::vector<CGameObject*> visible;
    for (const auto& object : scene.m_objects->Objects())
        if (object->IsVisible()) visible.push_back(object.get());
    // Sorts a separate array of pointers gathered in list order, so the scene's own list and
    // whatever order it keeps for drawing are not disturbed.
    CScene::SortByDepth(visible.data(), int16_t(visible.size()));
    SeenOrder seen;
    for (CGameObject* object : visible) seen.drawn.push_back(object->m_name.c_str());
    // What is drawn last lies on top and is hit first, so the expected hits are the sorted order
    // backwards.
    seen.hits.assign(visible.rbegin(), visible.rend());
    return seen;
}

TEST_F(SceneTest, ADepthSetMidSceneReordersDrawingAndClicksAsTheSortWould) {
    HookScene s({{"a", 1.0f}, {"b", 2.0f}, {"c", 2.0f}, {"d", 3.0f}});
    for (const auto& object : s.scene.m_objects->Objects()) object->m_hitRect = {0, 0, 100, 100};
    CGameObject* b = s.scene.FindObject("b", 0, 0);
    CGameObject* d = s.scene.FindObject("d", 0, 0);
    auto names = [](const std::vector<CGameObject*>& objects) {
        Log out;
        for (CGameObject* o : objects) out.push_back(o->m_name.c_str());
        return out;
    };
    // The steps build on one another and must run in this order. Depths and visibility are written
    // straight into the fields with no call to tell the scene, so drawing and searching have to
    // notice the change themselves.
    struct Step {
        const char* name;
        std::function<void()> change;
        Log drawn;
    };
    // Ties follow the list. When b returns to 2 it meets c and d there, and the result is b, c, d;
    // a sort that started from the previous order a, c, d, b would have left b last.
    const Step steps[] = {
        {"as loaded", [] {}, {"a", "b", "c", "d"}},
        {"b joins d: the earlier in the list stays under", [&] { b->m_position.z = 3.0f; },
         {"a", "c", "b", "d"}},
        {"d joins c", [&] { d->m_position.z = 2.0f; }, {"a", "c", "d", "b"}},
        {"b back at 2: ties follow the list, not the order before", [&] { b->m_position.z = 2.0f; },
         {"a", "b", "c", "d"}},
        {"b lifted above all, as a carried piece", [&] { b->m_position.z = 4999.0f; },
         {"a", "c", "d", "b"}},
        {"b hidden while lifted", [&] { b->m_visible = 0; }, {"a", "c", "d"}},
        {"b shown and put below", [&] {
             b->m_visible = 1;
             b->m_position.z = -1.0f;
         }, {"b", "a", "c", "d"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        SeenOrder seen = Observe(s);
        EXPECT_EQ(seen.drawn, step.drawn);
        Log topDown(step.drawn.rbegin(), step.drawn.rend());
        EXPECT_EQ(names(seen.hits), topDown);
        // The hand-written order guards against a mistake in the sort itself, and this comparison
        // against a scene order that drifts away from it.
        SeenOrder expected = Sorted(s.scene);
        EXPECT_EQ(seen.drawn, expected.drawn);
        EXPECT_EQ(seen.hits, expected.hits);
    }
}

TEST_F(SceneTest, ManyDepthChangesAlwaysGiveTheSortsOrder) {
    // Few depth values, so ties are common; objects come and go from sight, and the list grows.
    const float depths[] = {-5000.0f, -1.0f, 0.0f, -0.0f, 2.0f, 2.0f, 5000.0f, 5099.0f};
    std::vector<std::pair<std::string, float>> objects;
    // Each of the eight table entries is given to five objects. 2 stands there twice and -0
    // compares equal to 0, so those two depths are shared by ten objects each.
    for (int i = 0; i < 40; ++i) objects.push_back({"o" + std::to_string(i), depths[i % 8]});
    HookScene s(objects);
    for (const auto& object : s.scene.m_objects->Objects()) object->m_hitRect = {0, 0, 100, 100};
    // A fixed seed makes a failing round come back the same on the next run.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        // Unsigned arithmetic wraps without trouble. The upper half is used because the low bits
        // of such a generator repeat after a short period.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const auto& list = s.scene.m_objects->Objects();
        // Changes none to three depths, so some rounds also check that an untouched order stays
        // right.
        for (uint32_t k = next(4); k > 0; --k)
            list[next(uint32_t(list.size()))]->m_position.z = depths[next(8)];
        if (next(3) == 0) list[next(uint32_t(list.size()))]->m_visible ^= 1;
        // Rounds 19, 39 and 59 append an object at depth 2, where it ties with others already in
        // the list.
        if (round % 20 == 19) {
            auto* added = AddObject(s.scene, std::make_unique<RecordingObject>(
                                                 &s.log, "n" + std::to_string(round), 2.0f));
            added->m_hitRect = {0, 0, 100, 100};
        }
        SeenOrder seen = Observe(s);
        SeenOrder expected = Sorted(s.scene);
        // Stops at the first difference, since later rounds build on the same scene and would fail
        // for the same cause.
        ASSERT_EQ(seen.drawn, expected.drawn);
        ASSERT_EQ(seen.hits, expected.hits);
    }
    // A depth that is no number stops the sort where it stands, as the written sort does.
    s.scene.m_objects->Objects()[5]->m_position.z = std::nanf("");
    SeenOrder seen = Observe(s);
    SeenOrder expected = Sorted(s.scene);
    EXPECT_EQ(seen.drawn, expected.drawn);
    EXPECT_EQ(seen.hits, expected.hits);
}

TEST_F(SceneTest, TheItemSearchStopsAtAnOpaqueSpriteThatTakesClicks) {
    struct Case {
        const char* name;
        uint8_t ignoreClicks;
        int16_t scrollMode;
        bool itemFound;
    };
    // The item lies at depth 1, the sprite at 5 and a hot spot at 9, all covering the point. The
    // hot spot on top does not stop the search in any row; whether the item is reached depends on
    // the sprite's settings.
    const Case cases[] = {
        {"opaque sprite over the item", 0, SCROLL_NONE, false},
        {"sprite that ignores clicks", 1, SCROLL_NONE, true},
        {"scrolling sprite", 0, SCROLL_LEFT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        CScene scene;
        auto* item = AddObject(scene, std::make_unique<RecordingObject>(&log, "key", 1.0f,
                                                                        CLASS_ITEM));
        // Its pixel test passes throughout the rectangle, which makes it opaque at the point
        // searched without a picture being loaded.
        auto* cover = AddObject(scene, std::make_unique<RectSprite>());
        auto* spot = AddObject(scene, std::make_unique<RecordingObject>(&log, "spot", 9.0f,
                                                                        CLASS_HOTSPOT));
        // The casts give the list one element type, as the three pointers differ. Visibility is
        // set here because the sprite does not get it from a recording object's constructor.
        for (CGameObject* o : {static_cast<CGameObject*>(item), static_cast<CGameObject*>(cover),
                               static_cast<CGameObject*>(spot)}) {
            o->m_hitRect = {0, 0, 100, 100};
            o->m_visible = 1;
        }
        cover->m_position.z = 5.0f;
        cover->m_ignoreClicks = c.ignoreClicks;
        cover->m_scrollMode = c.scrollMode;
        EXPECT_EQ(scene.GetItemAt(50, 50), c.itemFound ? item : nullptr);
    }
}

TEST_F(SceneTest, ResumingRefreshesTheObjectsUnlessTheControllerKeepsThem) {
    for (uint8_t keep : {0, 1}) {
        SCOPED_TRACE(int(keep));
        HookScene s({{"door", 1.0f}});
        CGameObject* door = s.scene.FindObject("door", 0, 0);
        // Hidden by hand with no condition behind it, so a refresh shows the door again. It stays
        // hidden only if Resume leaves the objects alone.
        door->m_visible = 0;
        s.controller->m_keepObjectsOnResume = keep;
        s.scene.Resume();
        EXPECT_EQ(door->IsVisible(), keep == 0);
    }
}

TEST_F(SceneTest, MusicPlaysEveryTrueEntryForBaseScenesOnly) {
    CSoundManager sound;
    ASSERT_TRUE(sound.InitLoopback(22050));
    // Streams must be longer than two stream buffers.
    const std::string tone = content::MakeOggTone(22050 * 4, 2, 22050, 440.0);
    // The tracks are written as plain files in the game folder, with no Commit to pack them.
    ASSERT_TRUE(content_.Folder().Write("sounds/music/a.ogg", tone));
    ASSERT_TRUE(content_.Folder().Write("sounds/music/b.ogg", tone));
    ASSERT_TRUE(content_.Folder().Write("sounds/music/c.ogg", tone));
    CScene scene;
    scene.m_music.push_back({MakeOwnedText(""), MakeOwnedText("sounds\\music\\a.ogg")});
    scene.m_music.push_back({MakeOwnedText("node 9"), MakeOwnedText("sounds\\music\\c.ogg")});
    scene.m_music.push_back({MakeOwnedText("1"), MakeOwnedText("sounds\\music\\b.ogg")});
    scene.UpdateMusic();
    // Both true entries play together, unlike hints and scene events, where the first true entry
    // is the one taken.
    EXPECT_EQ(sound.GetChannelSoundCount(SOUND_MUSIC), 2);
    // Kept for the checks below: the same pointer after the next UpdateMusic shows that the track
    // was left running.
    const CSound* a = sound.FindSound("sounds\\music\\a.ogg");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(sound.FindSound("sounds\\music\\c.ogg"), nullptr);
    EXPECT_TRUE(scene.IsMusicSelected("SOUNDS\\MUSIC\\B.OGG"));
    EXPECT_FALSE(scene.IsMusicSelected("sounds\\music\\c.ogg"));

    // A track already playing carries on; a pop-up leaves the music alone.
    scene.m_music.erase(scene.m_music.begin() + 2);
    scene.UpdateMusic();
    EXPECT_EQ(sound.FindSound("sounds\\music\\a.ogg"), a);
    EXPECT_EQ(sound.FindSound("sounds\\music\\b.ogg"), nullptr);
    CScene popup;
    // Depth 1 makes this a pop-up: its own true entry must not start, and the base scene's track
    // must not stop.
    popup.m_depth = 1;
    popup.m_music.push_back({MakeOwnedText(""), MakeOwnedText("sounds\\music\\c.ogg")});
    popup.UpdateMusic();
    EXPECT_EQ(sound.FindSound("sounds\\music\\c.ogg"), nullptr);
    EXPECT_EQ(sound.FindSound("sounds\\music\\a.ogg"), a);
}

TEST_F(SceneTest, SceneEventsRunTheFirstTrueEntryWithNoObject) {
    CScene scene;
    Log log;
    CGameObject* object = AddObject(scene, std::make_unique<RecordingObject>(&log, "x", 0.0f));
    // Leaves the loop with an object as its current one, so that the null found at the end is the
    // work of RunSceneEvents.
    loop_.RunScript("", object);
    scene.m_events.push_back({MakeOwnedText("node 9"), MakeOwnedText("tag never")});
    scene.m_events.push_back({MakeOwnedText(""), MakeOwnedText("tag first, tag second")});
    scene.m_events.push_back({MakeOwnedText("1"), MakeOwnedText("tag third")});
    scene.RunSceneEvents();
    // Two commands come from the one script, split at its comma. The third entry is true as well
    // but comes too late.
    ASSERT_EQ(loop_.GetQueueLength(), 2u);
    EXPECT_STREQ(loop_.GetQueuedCommand(0)->arg1.c_str(), "first");
    EXPECT_STREQ(loop_.GetQueuedCommand(1)->arg1.c_str(), "second");
    EXPECT_EQ(loop_.GetThisObject(), nullptr);
    loop_.Clear();
}

TEST_F(SceneTest, TheMovieSceneDrawsNothingButItsTexts) {
    HookScene s({{"back", -5000.0f}});
    s.scene.m_movieScene = 1;
    g_pCurrentScene = &s.scene;
    s.log.clear();
    s.scene.Draw();
    // The log is empty even of PreDraw and DrawTop, so the controller's hooks are left out along
    // with the objects.
    EXPECT_TRUE(s.log.empty());
}

TEST_F(SceneTest, TheSparksCoverTheFirstVisibleParticlesHotSpot) {
    CScene scene;
    // Builds a hot spot that carries the name the sparks look for; the scene owns it, and the
    // pointer returned serves to change it later.
    auto spot = [&](platform::RECT rect, std::vector<PolygonPoint> polygon) {
        auto made = std::make_unique<CObjHotSpot>();
        made->m_mouseOverObject = MakeOwnedText("Particles");
        made->m_hitRect = rect;
        made->m_polygon = std::move(polygon);
        return AddObject(scene, std::move(made));
    };
    CObjHotSpot* plain = spot({0, 0, 50, 50}, {});
    // First in the list and visible but under another name, so the search has to go past it.
    plain->m_mouseOverObject = MakeOwnedText("lamp");
    CObjHotSpot* boxed = spot({100, 200, 300, 260}, {});
    CObjHotSpot* outlined = spot({}, {{10, 10}, {50, 10}, {50, 90}});
    CBoxEmitter* sparks = scene.m_particles;

    scene.RefreshObjects();
    EXPECT_TRUE(sparks->m_continuous);
    // The rectangle runs from 100 to 300 and from 200 to 260, so its centre is (200, 230) and its
    // half sizes are 100 and 30. In centred coordinates with y upwards that is (-312, 154).
    EXPECT_EQ(sparks->m_position.x, 200.0f - 512.0f);
    EXPECT_EQ(sparks->m_position.y, 384.0f - 230.0f);
    EXPECT_EQ(sparks->m_halfWidth, 100.0f);
    EXPECT_EQ(sparks->m_halfHeight, 30.0f);

    // Running sparks stay where they are when the chosen hot spot hides and another carries
    // the name.
    boxed->m_visibleCondition = MakeOwnedText("node 9");
    scene.RefreshObjects();
    EXPECT_TRUE(sparks->m_continuous);
    EXPECT_EQ(sparks->m_position.x, 200.0f - 512.0f);
    EXPECT_EQ(sparks->m_halfHeight, 30.0f);

    // Once they have stopped, the next refresh fits them to the hot spot's rectangle, which an
    // outline alone leaves empty.
    outlined->m_visibleCondition = MakeOwnedText("node 9");
    scene.RefreshObjects();
    EXPECT_FALSE(sparks->m_continuous);
    EXPECT_TRUE(plain->IsVisible());
    outlined->m_visibleCondition.reset();
    scene.RefreshObjects();
    EXPECT_TRUE(sparks->m_continuous);
    // The empty rectangle has its centre at (0, 0), the top left corner of the screen, and no
    // extent; the outline's points are not measured.
    EXPECT_EQ(sparks->m_position.x, 0.0f - 512.0f);
    EXPECT_EQ(sparks->m_position.y, 384.0f - 0.0f);
    EXPECT_EQ(sparks->m_halfWidth, 0.0f);
    EXPECT_EQ(sparks->m_halfHeight, 0.0f);
}

TEST_F(SceneDeviceTest, ABoardClipNeverOutlivesTheScenesOwnDrawing) {
    struct ClipController : RecordingController {
        using RecordingController::RecordingController;
        // Opens a clip and does not close it, leaving that to the scene and the base class.
        void PreDraw() override { BeginClip(100, 100, 200, 150); }
        void DrawOverlay() override {
            platform::D3DVIEWPORT9 v;
            GetViewport(&v);
            overlayWidth = v.Width;
        }
        // Starts at 0, so the check also fails if DrawOverlay is not called.
        uint32_t overlayWidth = 0;
    };
    // The three depths end the object drawing in different layers. Only the one at 6000 reaches
    // the foreground hooks, so for 10 and -5000 the clip has to be closed without
    // EndUnderForeground having been called at that border.
    for (float depth : {6000.0f, 10.0f, -5000.0f}) {
        SCOPED_TRACE(depth);
        Log log;
        CScene scene;
        AddObject(scene, std::make_unique<RecordingObject>(&log, "piece", depth));
        auto controller = std::make_unique<ClipController>(&log);
        ClipController* clip = controller.get();
        scene.m_controller = std::move(controller);
        scene.Draw();
        // By the time the overlay is drawn the view must be the full width again, not the clip's
        // 200.
        EXPECT_EQ(clip->overlayWidth, 1024u);
        platform::D3DVIEWPORT9 after;
        ASSERT_TRUE(GetViewport(&after));
        EXPECT_EQ(after.Width, 1024u);
        EXPECT_EQ(after.Height, 768u);
        EXPECT_EQ(clip->m_clipActive, 0);
    }
}

}  // namespace
}  // namespace scenes_test
