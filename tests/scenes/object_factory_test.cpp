/*
 * Checks how scene objects come into being, first through CObjectFactory alone and then through
 * scene files read back from an archive. The direct tests cover the object limit, ids that name no
 * class, and the event loop's pointer to an object that has been deleted. The file tests fill
 * records, write them through a SceneWriter, add and commit the scene to the fixture's archive,
 * and then Load it. A record read too short or too long shifts what follows it, so these tests
 * also look at the objects and chunks behind a record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/objects/object_factory.h"
#include "tests/scenes/scene_fixture.h"

namespace scenes_test {
namespace {

TEST(ObjectFactoryTest, MakesSpritesAndRefusesTheObjectAfterTheThousandth) {
    CObjectFactory factory;
    for (size_t i = 0; i < CObjectFactory::kMaxObjects; ++i)
        ASSERT_NE(factory.CreateObject(CLASS_SPRITE), nullptr) << i;
    // A full factory refuses with a null pointer and its count stays at the limit, so a caller has
    // to expect null.
    EXPECT_EQ(factory.CreateObject(CLASS_SPRITE), nullptr);
    EXPECT_EQ(factory.Count(), CObjectFactory::kMaxObjects);
    EXPECT_EQ(factory.Objects().front()->m_classId, CLASS_SPRITE);
}

TEST(ObjectFactoryTest, IdsOfNoClassMakeNothing) {
    CObjectFactory factory;
    // "2DOB" read from bytes in reading order, and a chunk tag.
    const uint32_t readingOrder = uint32_t('2') | uint32_t('D') << 8 | uint32_t('O') << 16 |
                                  uint32_t('B') << 24;
    // The reversed spelling, two MakeTag values and zero each give null, and the count of 0 below
    // shows that a refused id leaves nothing behind.
    for (uint32_t id : {readingOrder, MakeTag("SCEN"), MakeTag("SPRT"), 0u})
        EXPECT_EQ(factory.CreateObject(id), nullptr) << std::hex << id;
    EXPECT_EQ(factory.Count(), 0u);
    EXPECT_FALSE(CObjectFactory::IsObjectClass(readingOrder));
    EXPECT_TRUE(CObjectFactory::IsObjectClass(CLASS_ITEM));
}

TEST(ObjectFactoryTest, DeletingTheObjectsLeavesTheScriptEngineWithoutThem) {
    // The loop stands outside the block so that it outlives the factory, which deletes its objects
    // when it goes. Without the reset the loop would be left with a dangling pointer.
    CEventLoop loop;
    {
        CObjectFactory factory;
        CGameObject* object = factory.CreateObject(CLASS_SPRITE);
        loop.RunScript("", object);
        ASSERT_EQ(loop.GetThisObject(), object);
    }
    EXPECT_EQ(loop.GetThisObject(), nullptr);
}

// Fills texts, conditional lists, hit rectangle and polygon, so the record has many parts of
// varying length and a slip in one of them moves the rest. Only scaleX is set, and the sprite test
// expects 2.0 on both axes from it.
content::ObjectRecord FullRecord(const std::string& name, float x, float y) {
    content::ObjectRecord r;
    r.name = name;
    r.description = "label";
    r.x = x, r.y = y, r.z = 10.0f;
    r.left = 1, r.top = 2, r.right = 30, r.bottom = 40;
    r.event = "tag opened";
    r.descriptions = {{"1", "a thing"}};
    r.events = {{"has key", "using key"}};
    r.scaleX = 2.0f;
    r.visibleCondition = "tag seen";
    r.soundFile = "sounds\\creak.ogg";
    r.cursors = {{"1", "4"}};
    r.polygon = {{0, 0}, {10, 0}, {10, 10}};
    return r;
}

// Every class with its record and every block it carries, then a sentinel sprite: the sentinel
// comes out whole only when each record and block was read to its last byte.
TEST_F(SceneTest, EveryClassRecordIsReadToItsEndBeforeTheNextObject) {
    content::SpriteBlock sprite{.count = 5, .scrollMode = 2, .scrollSpeed = 300.0f,
                                .yaw = 0.5f, .pitch = 0.25f, .roll = 0.125f};
    content::HotSpotBlock spot{.count = 3, .mouseOverObject = "particles",
                               .mouseOverSound = "over.ogg", .clickSound = "click.ogg"};
    content::ParticleBlock system;
    system.cycle = 1;
    system.varianceZ = 7;
    struct Case {
        const char* kind;
        std::function<void(content::SceneWriter&, const content::ObjectRecord&)> write;
    };
    const Case cases[] = {
        {"sprite", [&](auto& w, auto& r) { w.Sprite(r, sprite); }},
        {"animation", [&](auto& w, auto& r) { w.Anim(r, sprite, content::AnimBlock{}); }},
        {"video", [&](auto& w, auto& r) { w.Video(r, sprite, content::VideoBlock{.loop = 0}); }},
        {"hot spot", [&](auto& w, auto& r) { w.HotSpot(r, sprite, spot); }},
        {"item", [&](auto& w, auto& r) { w.Item(r, sprite, content::ItemBlock{3, 1, 2, 1}); }},
        {"path", [&](auto& w, auto& r) { w.Path(r, sprite, content::PathBlock{1, 2}); }},
        {"particles", [&](auto& w, auto& r) { w.Particles(r, system); }},
        {"item without sprite block",
         [&](auto& w, auto& r) { w.Item(r, std::nullopt, content::ItemBlock{}); }},
        {"hot spot with one block field",
         [&](auto& w, auto& r) {
             // With a count of 1 the block carries just mouseOverObject; the two sounds that the
             // fuller block above sets keep their defaults.
             content::HotSpotBlock one;
             one.count = 1;
             one.mouseOverObject = "glow";
             w.HotSpot(r, std::nullopt, one);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new name for each case, test_class0 to test_class8, keeps the scenes apart in the
        // archive they share.
        const std::string name = "test_class" + std::to_string(index++);
        content::SceneWriter w;
        c.write(w, FullRecord("scenes\\test\\first.png", 1.0f, 2.0f));
        w.Sprite(FullRecord("scenes\\test\\sentinel.png", 123.0f, 456.0f));
        // The interface flag is 1 by default, so finding 0 after loading proves that the chunk
        // behind the sentinel was reached too.
        w.ShowInterface(0).Done();
        content_.AddScene(name, w);
        content_.Commit();

        std::unique_ptr<CScene> scene = Load(name);
        EXPECT_EQ(scene->GetReadStatus(), SCENE_READ_LOADED);
        EXPECT_EQ(scene->m_showInterface, 0);
        // The lookup takes the bare name, while m_name keeps the full path with its extension.
        CGameObject* sentinel = scene->FindObject("sentinel", 0, CLASS_SPRITE);
        ASSERT_NE(sentinel, nullptr);
        EXPECT_STREQ(sentinel->m_name.c_str(), "scenes\\test\\sentinel.png");
        EXPECT_EQ(sentinel->m_position.x, 123.0f);
        EXPECT_EQ(sentinel->m_position.y, 456.0f);
        EXPECT_EQ(sentinel->GetPolygonCount(), 3);
    }
}

TEST_F(SceneTest, ASpriteRecordAndItsBlockRoundTrip) {
    content::ObjectRecord r = FullRecord("scenes\\test\\lamp.png", 5.0f, 6.0f);
    content::SceneWriter w;
    w.Sprite(r, content::SpriteBlock{.count = 5, .scrollMode = 3, .scrollSpeed = 250.0f,
                                     .yaw = 0.0f, .pitch = 0.0f, .roll = 0.75f})
        .Done();
    content_.AddScene("test_lamp", w);
    content_.Commit();
    std::unique_ptr<CScene> scene = Load("test_lamp");
    ASSERT_EQ(scene->m_objects->Count(), 1u);
    // The cast holds because the file's one object was written as a sprite; m_classId confirms it
    // before any sprite member is read.
    auto* lamp = static_cast<CObjSprite*>(scene->m_objects->Objects()[0].get());
    EXPECT_EQ(lamp->m_classId, CLASS_SPRITE);
    EXPECT_STREQ(lamp->m_description.get(), "label");
    EXPECT_EQ(lamp->m_position.z, 10.0f);
    EXPECT_EQ(lamp->m_hitRect.right, 30);
    EXPECT_STREQ(lamp->m_events[0].value.get(), "using key");
    EXPECT_EQ(lamp->m_scale.x, 2.0f);
    EXPECT_EQ(lamp->m_scale.y, 2.0f);
    EXPECT_STREQ(lamp->m_visibleCondition.get(), "tag seen");
    // The 3 written as the scroll mode comes back as SCROLL_UP, and further down the roll lands in
    // the z rotation.
    EXPECT_EQ(lamp->m_scrollMode, SCROLL_UP);
    EXPECT_EQ(lamp->m_scrollSpeed, 250.0f);
    EXPECT_EQ(lamp->m_rotation.z, 0.75f);
}

TEST_F(SceneTest, ObjectsBeyondTheLimitAreReadPastAndTheChunksAfterThemStillCount) {
    content::SceneWriter w;
    content::ObjectRecord r;
    r.name = "scenes\\test\\dot.png";
    // Two sprites over the limit here and one more below make three records that must be parsed in
    // full but not stored. Scanning ahead for a tag instead would stop inside the last one's name.
    for (size_t i = 0; i < CObjectFactory::kMaxObjects + 2; ++i) w.Sprite(r);
    content::ObjectRecord last = r;
    last.name = "scenes\\test\\ENOD.png";  // holds the bytes of the "DONE" tag
    w.Sprite(last, content::SpriteBlock{});
    w.ShowInterface(0).Controller("ui_ok").Done();
    content_.AddScene("test_many", w);
    content_.Commit();
    std::unique_ptr<CScene> scene = Load("test_many");
    EXPECT_EQ(scene->m_objects->Count(), CObjectFactory::kMaxObjects);
    EXPECT_EQ(scene->m_showInterface, 0);
    EXPECT_STREQ(scene->m_controllerLine.c_str(), "ui_ok");
}

}  // namespace
}  // namespace scenes_test
