/*
 * Checks how CScene turns a scene file into its fields, lists and objects, and how a pop-up is
 * centred once its objects are there. The loading tests write chunks with a SceneWriter, or raw
 * bytes where the file has to be wrong, commit them to the archive and compare the loaded scene
 * and its read status. Chunks are taken in file order up to the DONE chunk, and what was read
 * before any damage is kept. The centring tests mostly skip the file: they add recording objects
 * to a scene and call CentrePopup themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenes/scene_fixture.h"

namespace scenes_test {
namespace {

// Sets just the name and position; the other fields keep the record's defaults.
content::ObjectRecord Record(const std::string& name, float x = 0.0f, float y = 0.0f,
                             float z = 0.0f) {
    content::ObjectRecord r;
    r.name = name;
    r.x = x, r.y = y, r.z = z;
    return r;
}

std::vector<std::string> Values(const std::vector<ConditionalEntry>& list) {
    std::vector<std::string> values;
    for (const ConditionalEntry& e : list) values.push_back(e.value ? e.value.get() : "<none>");
    return values;
}

std::vector<std::string> Names(const CScene& scene) {
    std::vector<std::string> names;
    for (const auto& object : scene.m_objects->Objects()) names.push_back(object->m_name.c_str());
    return names;
}

TEST_F(SceneTest, FilesWithoutChunksGiveTheDefaults) {
    struct Case {
        const char* name;
        std::string bytes;
        SceneReadStatus status;
    };
    // Reaching DONE is what makes a file count as loaded, even with nothing before it. Zero bytes
    // and an empty file never get there and are damaged, yet all three leave the same default
    // values.
    const Case cases[] = {
        {"test_doneonly", content::SceneWriter().Done().Bytes(), SCENE_READ_LOADED},
        {"test_padding", std::string(64, '\0'), SCENE_READ_DAMAGED},
        {"test_empty", std::string(), SCENE_READ_DAMAGED},
    };
    for (const Case& c : cases) content_.Add(content::ScenePath(c.name), c.bytes);
    content_.Commit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CScene> scene = Load(c.name);
        EXPECT_EQ(scene->GetReadStatus(), c.status);
        // The object list exists even when nothing could be read, so code using the scene need not
        // test it for null.
        ASSERT_NE(scene->m_objects, nullptr);
        EXPECT_EQ(scene->m_objects->Count(), 0u);
        EXPECT_EQ(scene->m_showInterface, 1);
        EXPECT_EQ(scene->m_dimBackground, 0);
        EXPECT_EQ(scene->m_scrolling, 0);
        EXPECT_TRUE(scene->m_sceneName.empty());
        EXPECT_TRUE(scene->m_music.empty() && scene->m_events.empty() && scene->m_hints.empty() &&
                    scene->m_skips.empty());
    }
}

TEST_F(SceneTest, AMissingFileLeavesTheSceneEmptyAndANullPathIsTheMovieScene) {
    content_.Commit();
    CScene scene;
    EXPECT_FALSE(scene.Load("scenes\\test\\test_none.mor"));
    EXPECT_EQ(scene.GetReadStatus(), SCENE_READ_NO_FILE);
    EXPECT_EQ(scene.m_objects->Count(), 0u);
    // The same scene is loaded again: the null path succeeds and replaces the earlier
    // SCENE_READ_NO_FILE status.
    EXPECT_TRUE(scene.Load(nullptr));
    EXPECT_EQ(scene.GetReadStatus(), SCENE_READ_LOADED);
}

TEST_F(SceneTest, RepeatedChunksReplaceValuesAndAppendToListsInFileOrder) {
    content::SceneWriter w;
    // Single values such as the scene name and the interface flag appear twice, and the later
    // chunk wins. Music and events also come twice, but their entries join one list: two and two
    // pieces of music give four.
    w.SceneName("scenes\\test\\first.mor")
        .Music({{"", "a.ogg"}, {"tag x", "b.ogg"}})
        .ShowInterface(1)
        .Sprite(Record("scenes\\test\\one.png"))
        .Controller("puzzle_clock")
        .Music({{"", "c.ogg"}, {"1", "d.ogg"}})
        .Sprite(Record("scenes\\test\\two.png"))
        .ShowInterface(0)
        .SceneName("scenes\\test\\second.mor")
        .Events({{"", "tag a"}})
        .Hints({{"", "hint lamp"}})
        .Skips({{"", "tag skipped"}})
        .Events({{"tag b", "tag c"}})
        .Sprite(Record("scenes\\test\\three.png"))
        .DimBackground(1)
        .Scrolling(1)
        .PreviousScene("test_before")
        .Done()
        .Sprite(Record("scenes\\test\\after_done.png"));
    content_.AddScene("test_repeats", w);
    content_.Commit();
    std::unique_ptr<CScene> scene = Load("test_repeats");
    EXPECT_EQ(scene->GetReadStatus(), SCENE_READ_LOADED);
    EXPECT_STREQ(scene->m_sceneName.c_str(), "scenes\\test\\second.mor");
    EXPECT_STREQ(scene->m_controllerLine.c_str(), "puzzle_clock");
    EXPECT_STREQ(scene->m_previousScene.c_str(), "test_before");
    EXPECT_EQ(scene->m_showInterface, 0);
    EXPECT_EQ(scene->m_dimBackground, 1);
    EXPECT_EQ(scene->m_scrolling, 1);
    EXPECT_EQ(Values(scene->m_music), (std::vector<std::string>{"a.ogg", "b.ogg", "c.ogg", "d.ogg"}));
    // Each condition stays with its own value when lists are joined.
    EXPECT_STREQ(scene->m_music[1].condition.get(), "tag x");
    EXPECT_EQ(Values(scene->m_events), (std::vector<std::string>{"tag a", "tag c"}));
    EXPECT_EQ(Values(scene->m_hints), (std::vector<std::string>{"hint lamp"}));
    EXPECT_EQ(Values(scene->m_skips), (std::vector<std::string>{"tag skipped"}));
    // Sprites keep their file order although other chunks stand between them. The one written
    // after DONE is missing because the reading has already ended.
    EXPECT_EQ(Names(*scene), (std::vector<std::string>{"scenes\\test\\one.png", "scenes\\test\\two.png",
                                                       "scenes\\test\\three.png"}));
}

TEST_F(SceneTest, ATagOfNoChunkAndNoClassUsesOnlyItsFourBytes) {
    content::SceneWriter w;
    // "SCEN" written in reading order is no tag; the next four bytes are.
    w.Raw("SCEN").ShowInterface(0).Raw(std::string(4, '\0')).Controller("ui_ok").Done();
    content_.AddScene("test_unknown", w);
    content_.Commit();
    std::unique_ptr<CScene> scene = Load("test_unknown");
    EXPECT_EQ(scene->m_showInterface, 0);
    EXPECT_STREQ(scene->m_controllerLine.c_str(), "ui_ok");
    // An unknown tag marks the file as damaged although the reading goes on and reaches DONE.
    // Skipping more than four bytes for either bad tag would have lost the chunk after it.
    EXPECT_EQ(scene->GetReadStatus(), SCENE_READ_DAMAGED);
}

// Damaged files end the reading cleanly, keeping what was read before the damage.
TEST_F(SceneTest, DamagedFilesEndTheReadingWithoutReadingPastTheData) {
    // Gives each case the same intact beginning, a controller and one sprite, which the checks at
    // the end expect to survive whatever follows. The writer is returned by value, so the cases do
    // not share bytes.
    auto start = [] {
        content::SceneWriter w;
        w.Controller("ui_ok").Sprite(Record("scenes\\test\\kept.png"));
        return w;
    };
    struct Case {
        const char* name;
        std::string bytes;
        size_t events;  // entries read into the event list
        // Damaged is the default, so just the cases that still reach DONE name a status.
        SceneReadStatus status = SCENE_READ_DAMAGED;
    };
    std::vector<Case> cases;
    {
        content::SceneWriter w = start();
        // Cut by more than the archive's padding can fill.
        w.Events({{"", "tag a"}, {"", "tag " + std::string(90, 'b')}});
        // The second value is 94 characters long and no DONE follows it, so cutting 50 bytes ends
        // the file inside that text. The first entry is complete and stays; the second is dropped.
        cases.push_back({"test_cutlist", w.Truncated(w.Bytes().size() - 50), 1});
    }
    {
        content::SceneWriter w = start();
        // The list promises two entries, but the first one's value claims 40 bytes and the data
        // holds "short". An entry whose text cannot be read in full is not added, so none are
        // counted.
        w.Tag("EVNT").Writer().I16(2).I16(1).Raw(std::string(1, '\0')).I16(40).Raw("short");
        cases.push_back({"test_longtext", w.Bytes(), 0});
    }
    {
        content::SceneWriter w = start();
        // One entry with a condition length of 0 and a value length of -1. Neither takes bytes
        // from the file, so DONE is found directly behind them.
        w.Tag("EVNT").Writer().I16(1).I16(0).I16(-1);
        w.Done();
        // Texts without characters are empty texts, not missing ones.
        cases.push_back({"test_emptytexts", w.Bytes(), 1, SCENE_READ_LOADED});
    }
    {
        content::SceneWriter w = start();
        // A negative count means no entries, and the reading goes on with the next chunk.
        w.Tag("EVNT").Writer().I16(-3);
        w.Done();
        cases.push_back({"test_negcount", w.Bytes(), 0, SCENE_READ_LOADED});
    }
    {
        content::SceneWriter w = start();
        // 40000 does not fit a signed 16-bit length and wraps to -25536. The entry still counts,
        // and the file is damaged because it ends without DONE.
        w.Tag("EVNT").Writer().I16(1).I16(1).Raw(std::string(1, '\0')).I16(int16_t(-25536));
        cases.push_back({"test_hugetext", w.Bytes(), 1});
    }
    {
        content::SceneWriter w = start();
        // 300 characters with no terminator, more than a scene name may hold; the check on
        // m_sceneName at the end keeps it below 256.
        w.Tag("SCEN").Raw(std::string(300, 'x'));
        cases.push_back({"test_unterminated", w.Bytes(), 0});
    }
    {
        content::SceneWriter w = start();
        w.Sprite(Record("scenes\\test\\cut.png", 1.0f, 2.0f, 3.0f));
        cases.push_back({"test_cutrecord", w.Truncated(w.Bytes().size() - 100), 0});
    }
    {
        // Cutting two bytes leaves half a tag at the end of the file.
        content::SceneWriter w = start();
        w.Tag("SHOW");
        cases.push_back({"test_cuttag", w.Truncated(w.Bytes().size() - 2), 0});
    }
    for (const Case& c : cases) content_.Add(content::ScenePath(c.name), c.bytes);
    content_.Commit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CScene> scene = Load(c.name);
        EXPECT_EQ(scene->GetReadStatus(), c.status);
        EXPECT_STREQ(scene->m_controllerLine.c_str(), "ui_ok");
        // At least one rather than exactly one, since this check leaves open whether a sprite cut
        // off in the middle is in the list. The kept sprite has to be the first.
        ASSERT_GE(scene->m_objects->Count(), 1u);
        EXPECT_STREQ(scene->m_objects->Objects()[0]->m_name.c_str(), "scenes\\test\\kept.png");
        EXPECT_EQ(scene->m_events.size(), c.events);
        for (const ConditionalEntry& e : scene->m_events) {
            // Both pointers must be set even for texts of length 0 or less, so script code can
            // read them without a null check.
            ASSERT_TRUE(e.condition && e.value);
            EXPECT_LT(std::string(e.value.get()).size(), 40u);
        }
        EXPECT_LT(scene->m_sceneName.size(), 256u);
    }
}

// One background size with the place the button should move to. The last field is the expected
// m_dimBackground, which CentrePopup sets when it treats the scene as a pop-up.
struct PopupCase {
    const char* name;
    int width, height;
    int16_t showInterface;
    float expectX, expectY;  // where an object placed at (10, 20) ends up
    int16_t dim;
};

TEST_F(SceneTest, APopUpIsCentredByItsBackgroundSize) {
    // The shift is half of what the picture leaves free of 1024x768: (1024 - 600) / 2 = 212 takes
    // x from 10 to 222, and (768 - 400) / 2 = 184 takes y from 20 to 204. Under the bar the free
    // height counts as 644, so y moves by 122 to 142. For 601x401 the halves 211.5 and 183.5
    // become 211 and 183. A full-screen or missing picture moves nothing.
    const PopupCase cases[] = {
        {"600x400 under the bar", 600, 400, 1, 222.0f, 142.0f, 1},
        {"600x400 without the bar", 600, 400, 0, 222.0f, 204.0f, 1},
        {"odd sizes truncate", 601, 401, 0, 221.0f, 203.0f, 1},
        {"full screen", 1024, 768, 1, 10.0f, 20.0f, 0},
        {"no picture", 0, 0, 1, 10.0f, 20.0f, 0},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the scene so that it outlives the objects holding its address.
        Log log;
        CScene scene;
        scene.m_showInterface = c.showInterface;
        auto back = std::make_unique<RecordingObject>(&log, "scenes\\t\\ok_back.png", -5000.0f);
        back->m_imageWidth = int16_t(c.width);
        back->m_imageHeight = int16_t(c.height);
        AddObject(scene, std::move(back));
        auto* button = AddObject(scene, std::make_unique<RecordingObject>(&log, "button", 0.0f));
        button->m_position.x = 10.0f;
        button->m_position.y = 20.0f;
        // Rectangle and polygon are in the same coordinates as the position, so all three have to
        // move by the same amount or clicks would miss the picture.
        button->m_hitRect = {10, 20, 30, 40};
        button->m_polygon = {{10, 20}, {30, 20}, {30, 40}};
        auto* plain = AddObject(scene, std::make_unique<RecordingObject>(&log, "plain", 0.0f));
        scene.CentrePopup();
        EXPECT_EQ(button->m_position.x, c.expectX);
        EXPECT_EQ(button->m_position.y, c.expectY);
        EXPECT_EQ(button->m_hitRect.left, int(c.expectX));
        // The bottom edge and the third polygon point start at 40, which is 20 below the button's
        // y, and must keep that distance.
        EXPECT_EQ(button->m_hitRect.bottom, int(c.expectY) + 20);
        EXPECT_EQ(button->m_polygon[2].y, int(c.expectY) + 20);
        // An empty hit rectangle stays where it is.
        EXPECT_EQ(plain->m_hitRect.left, 0);
        EXPECT_EQ(scene.m_dimBackground, c.dim);
    }
}

// The first object is 600x400 and later ones are 1024x768, so the probe's x tells which was
// chosen: 222 means the first, 10 means a full-screen one or none. The depth must be exactly
// -5000, as -4999 does not count.
TEST_F(SceneTest, TheBackgroundIsTheFirstBackObjectAtTheBackgroundDepth) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, float>> objects;  // the first object is 600x400
        float expectX;
    };
    const Case cases[] = {
        // A "_back" at depth 0 is passed over for the one at -5000 (1024x768: no pop-up).
        {"second back", {{"a_back.png", 0.0f}, {"b_back.png", -5000.0f}}, 10.0f},
        {"only back", {{"a_back.png", -5000.0f}, {"b.png", -5000.0f}}, 222.0f},
        // Without a "_back" at -5000 the first object at -5000 is the background.
        {"no back name", {{"a.png", -5000.0f}, {"b_back.png", 0.0f}}, 222.0f},
        {"nothing at -5000", {{"a_back.png", 0.0f}, {"b.png", -4999.0f}}, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        CScene scene;
        scene.m_showInterface = 0;
        bool first = true;
        for (const auto& [name, depth] : c.objects) {
            auto* o = AddObject(scene, std::make_unique<RecordingObject>(&log, name, depth));
            o->m_imageWidth = first ? 600 : 1024;
            o->m_imageHeight = first ? 400 : 768;
            first = false;
        }
        auto* probe = AddObject(scene, std::make_unique<RecordingObject>(&log, "probe", 1.0f));
        probe->m_position.x = 10.0f;
        scene.CentrePopup();
        EXPECT_EQ(probe->m_position.x, c.expectX);
    }
}

// Here the size comes from the pictures in the archive and Load does the centring without a
// separate call. The background moves from (0, 0) to (212, 184), and the button by the same amount
// from (100, 300) to (312, 484).
TEST_F(SceneDeviceTest, ALoadedPopUpSceneIsCentredByItsBackgroundPicture) {
    content_->AddPicture("scenes\\ui\\ok_back.png", 600, 400);
    content_->AddPicture("scenes\\ui\\ok_button.png", 50, 20);
    content::ObjectRecord back;
    back.name = "scenes\\ui\\ok_back.png";
    back.z = -5000.0f;
    content::ObjectRecord button;
    button.name = "scenes\\ui\\ok_button.png";
    button.x = 100.0f, button.y = 300.0f;
    content::SceneWriter w;
    w.SceneName("scenes\\ui\\ui_ok.mor").Controller("ui_ok").ShowInterface(0).Sprite(back)
        .Sprite(button).Done();
    content_->AddScene("ui_ok", w);
    content_->Commit();
    std::unique_ptr<CScene> scene = Load("ui_ok");
    EXPECT_EQ(scene->m_dimBackground, 1);
    const auto& objects = scene->m_objects->Objects();
    EXPECT_EQ(objects[0]->m_position.x, 212.0f);
    EXPECT_EQ(objects[0]->m_position.y, 184.0f);
    EXPECT_EQ(objects[1]->m_position.x, 312.0f);
    EXPECT_EQ(objects[1]->m_position.y, 484.0f);
}

}  // namespace
}  // namespace scenes_test
