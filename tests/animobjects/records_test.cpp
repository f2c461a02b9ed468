/*
 * Writes object records with the content tools' SceneWriter, reads them back through the object
 * factory and each object's Load, and compares the fields. The main test places a plain sprite
 * after the object under test: if Load takes a byte too few or too many, the sprite's tag or
 * values come out wrong. The other two tests cover records that carry no position and a text whose
 * stated length runs past the end of the data. The objects belong to the factory, so it has to
 * outlive the pointers that ReadObjects returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/obj_anim.h"
#include "engine/objects/obj_hotspot.h"
#include "engine/objects/obj_item.h"
#include "engine/objects/obj_path.h"
#include "engine/objects/object_factory.h"
#include "engine/objects/object_record.h"
#include "tests/objects/objects_fixture.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/scene_writer.h"

namespace animobjects_test {
namespace {

using objects_test::BytesFile;

// Fills the fields common to all classes with values that can be told apart, so that a shifted
// read shows. The three polygon points are what the sentinel's polygon count is checked against.
content::ObjectRecord Record(const std::string& name, float x, float y) {
    content::ObjectRecord r;
    r.name = name;
    r.description = "label";
    r.x = x, r.y = y, r.z = 10.0f;
    r.left = 1, r.top = 2, r.right = 30, r.bottom = 40;
    r.event = "tag opened";
    r.polygon = {{0, 0}, {10, 0}, {10, 10}};
    return r;
}

// The objects in the bytes, read as the scene reader reads them: a class tag, then the new
// object's load. Reading stops at the first tag of no class.
std::vector<CGameObject*> ReadObjects(CObjectFactory* factory, BytesFile* bytes) {
    std::vector<CGameObject*> objects;
    uint32_t tag = 0;
    // The end of the data makes this read fail, which is the normal way out of the loop.
    while (ReadRecordU32(bytes->get(), &tag)) {
        CGameObject* object = factory->CreateObject(tag);
        // The tag has been consumed by now, so reading cannot go on past an unknown one: the
        // length of what follows it is not known.
        if (!object) break;
        object->Load(bytes->get());
        objects.push_back(object);
    }
    return objects;
}

// One case: write puts the object under test into the scene bytes, and check looks at it once it
// has been loaded.
struct RoundTrip {
    const char* what;
    uint32_t classId;
    std::function<void(content::SceneWriter&, const content::ObjectRecord&)> write;
    std::function<void(CGameObject*)> check;
};

// Each class record, with its blocks of several counts, then a sentinel sprite: the sentinel
// comes out whole only when the object before it read exactly its own bytes.
TEST(RecordsTest, EachClassReadsItsBlockAsItsCountSaysAndNoByteMore) {
    // The folder stays empty, so the pictures named in the records do not exist and loading has to
    // cope without them.
    TempWorkFolder folder;
    const content::SpriteBlock sprite{.count = 5, .scrollMode = 0, .scrollSpeed = 300.0f,
                                      .yaw = 0.0f, .pitch = 0.0f, .roll = 0.5f};
    // Each of the seven values differs from the one an animation has without a block, so a field
    // that was not read cannot pass for one that was.
    const content::AnimBlock fullAnim{.count = 7, .flags = 0x202, .fps = 12.5f, .interval = 3.0f,
                                      .loops = 4, .framesPerIncrement = 2, .startFrame = 1,
                                      .soundDirection = 2};
    auto anim = [](CGameObject* o) { return static_cast<CObjAnim*>(o); };
    auto expectAnim = [&](CGameObject* o, uint32_t flags, float fps, float interval, int16_t loops,
                          int16_t increment, int16_t start, int16_t direction) {
        CObjAnim* a = anim(o);
        EXPECT_EQ(a->m_flags, flags);
        EXPECT_EQ(a->m_framesPerSecond, fps);
        EXPECT_EQ(a->m_interval, interval);
        EXPECT_EQ(a->m_loops, loops);
        EXPECT_EQ(a->m_framesPerIncrement, increment);
        EXPECT_EQ(a->m_startFrame, start);
        EXPECT_EQ(a->m_soundDirection, direction);
        // The reset after the block sets the timers from the block's values.
        EXPECT_FLOAT_EQ(a->m_frameTimer, 1.0f / fps);
        // Both timers start at a full period: at 12.5 frames per second the frame timer is 1 /
        // 12.5 = 0.08 s, and the interval timer is 3 s.
        EXPECT_EQ(a->m_intervalTimer, interval);
    };
    // Works on a copy, so fullAnim keeps its count of 7 for the other cases.
    auto withCount = [](content::AnimBlock block, int16_t count) {
        block.count = count;
        return block;
    };
    auto spot = [](CGameObject* o) { return static_cast<CObjHotSpot*>(o); };
    // Keeps a missing text (null) apart from an empty one, which a plain string could not do.
    auto text = [](const OwnedText& t) { return t ? std::optional<std::string>(t.get()) : std::nullopt; };
    auto item = [](CGameObject* o) { return static_cast<CObjItem*>(o); };
    auto path = [](CGameObject* o) { return static_cast<CObjPath*>(o); };
    using Opt = std::optional<std::string>;

    // A count from 1 up to the number of fields means that many are present, and the rest keep
    // their defaults: count 3 gives flags, rate and interval, while loops stays 1. The animation
    // counts 0, -1 and 9, the hot spot count 0 and the item count -1 are read as the full block. A
    // path has a single field, which is read whatever the count says. Half of the point of these
    // cases is the sentinel that follows, so a new one should vary the count or leave out a block.
    const RoundTrip cases[] = {
        {"animation, all fields", CLASS_ANIM,
         [&](auto& w, auto& r) { w.Anim(r, sprite, fullAnim); },
         [&](CGameObject* o) {
             expectAnim(o, 0x202, 12.5f, 3.0f, 4, 2, 1, 2);
             EXPECT_EQ(anim(o)->m_state, ANIM_FORWARD);  // continuous: the reset starts it
             // The roll comes from the sprite block, so that block and the animation's own were
             // both read.
             EXPECT_EQ(o->m_rotation.z, 0.5f);
         }},
        {"animation, three fields", CLASS_ANIM,
         [&](auto& w, auto& r) { w.Anim(r, std::nullopt, withCount(fullAnim, 3)); },
         [&](CGameObject* o) { expectAnim(o, 0x202, 12.5f, 3.0f, 1, 1, 0, 0); }},
        {"animation, one field", CLASS_ANIM,
         [&](auto& w, auto& r) { w.Anim(r, sprite, withCount(fullAnim, 1)); },
         [&](CGameObject* o) { expectAnim(o, 0x202, 10.0f, 5.0f, 1, 1, 0, 0); }},
        {"animation, count 0", CLASS_ANIM,
         [&](auto& w, auto& r) { w.Anim(r, sprite, withCount(fullAnim, 0)); },
         [&](CGameObject* o) { expectAnim(o, 0x202, 12.5f, 3.0f, 4, 2, 1, 2); }},
        {"animation, count -1", CLASS_ANIM,
         [&](auto& w, auto& r) { w.Anim(r, sprite, withCount(fullAnim, -1)); },
         [&](CGameObject* o) { expectAnim(o, 0x202, 12.5f, 3.0f, 4, 2, 1, 2); }},
        {"animation, count 9", CLASS_ANIM,
         [&](auto& w, auto& r) { w.Anim(r, sprite, withCount(fullAnim, 9)); },
         [&](CGameObject* o) { expectAnim(o, 0x202, 12.5f, 3.0f, 4, 2, 1, 2); }},
        {"animation without a block", CLASS_ANIM,
         [&](auto& w, auto& r) { w.Anim(r, sprite, std::nullopt); },
         [&](CGameObject* o) {
             expectAnim(o, ANIM_ON_CLICK, 10.0f, 5.0f, 1, 1, 0, 0);
             EXPECT_EQ(anim(o)->m_state, ANIM_STOPPED);
             // The name ends in 05.png, but there is no such file, so the series stays empty while
             // the rest of the record loads.
             EXPECT_EQ(anim(o)->m_frameCount, 0);
         }},
        {"hot spot, three texts", CLASS_HOTSPOT,
         [&](auto& w, auto& r) {
             w.HotSpot(r, sprite, content::HotSpotBlock{3, "glow", "over.ogg", "click.ogg"});
         },
         [&](CGameObject* o) {
             EXPECT_EQ(text(spot(o)->m_mouseOverObject), Opt("glow"));
             EXPECT_EQ(text(spot(o)->m_mouseOverSound), Opt("over.ogg"));
             EXPECT_EQ(text(spot(o)->m_clickSound), Opt("click.ogg"));
             EXPECT_STREQ(o->m_description.get(), "label");
         }},
        {"hot spot, count 1", CLASS_HOTSPOT,
         [&](auto& w, auto& r) {
             w.HotSpot(r, std::nullopt, content::HotSpotBlock{1, "glow", "over.ogg", "click.ogg"});
         },
         [&](CGameObject* o) {
             EXPECT_EQ(text(spot(o)->m_mouseOverObject), Opt("glow"));
             // Count 1 covers the first text alone. The other two stay null even though the block
             // was given values for them.
             EXPECT_EQ(text(spot(o)->m_mouseOverSound), std::nullopt);
             EXPECT_EQ(text(spot(o)->m_clickSound), std::nullopt);
         }},
        {"hot spot, empty and absent texts", CLASS_HOTSPOT,
         [&](auto& w, auto& r) {
             w.HotSpot(r, sprite, content::HotSpotBlock{0, "", std::nullopt, "c.ogg"});
         },
         [&](CGameObject* o) {
             // An empty text is kept as empty, not turned into null, but it does not count as
             // naming an object. The absent second text must not shift the third, which still
             // arrives as the click sound.
             EXPECT_EQ(text(spot(o)->m_mouseOverObject), Opt(""));
             EXPECT_FALSE(spot(o)->HasMouseOverObject());
             EXPECT_EQ(text(spot(o)->m_mouseOverSound), std::nullopt);
             EXPECT_EQ(text(spot(o)->m_clickSound), Opt("c.ogg"));
         }},
        {"hot spot without a block", CLASS_HOTSPOT,
         [&](auto& w, auto& r) { w.HotSpot(r, sprite, std::nullopt); },
         [&](CGameObject* o) {
             EXPECT_EQ(spot(o)->m_mouseOverObject, nullptr);
             EXPECT_EQ(spot(o)->m_mouseOverSound, nullptr);
             EXPECT_EQ(spot(o)->m_clickSound, nullptr);
         }},
        {"item, three fields", CLASS_ITEM,
         [&](auto& w, auto& r) { w.Item(r, sprite, content::ItemBlock{3, 3, 1, 2}); },
         [&](CGameObject* o) {
             // The first number of the block is its count; the fields after it are 3, 1 and 2.
             EXPECT_EQ(item(o)->m_partOfSet, 3);
             EXPECT_EQ(item(o)->m_bonusRound, 1);
             EXPECT_EQ(item(o)->m_required, 2);
             EXPECT_EQ(item(o)->m_collectStep, COLLECT_IDLE);
         }},
        {"item, two fields", CLASS_ITEM,
         [&](auto& w, auto& r) { w.Item(r, std::nullopt, content::ItemBlock{2, 3, 1, 2}); },
         [&](CGameObject* o) {
             EXPECT_EQ(item(o)->m_partOfSet, 3);
             EXPECT_EQ(item(o)->m_bonusRound, 1);
             // Count 2 ends the block before this field, so it keeps its default of 0.
             EXPECT_EQ(item(o)->m_required, 0);
         }},
        {"item, count -1", CLASS_ITEM,
         [&](auto& w, auto& r) { w.Item(r, sprite, content::ItemBlock{-1, 3, 1, 2}); },
         [&](CGameObject* o) { EXPECT_EQ(item(o)->m_required, 2); }},
        {"item without a block", CLASS_ITEM,
         [&](auto& w, auto& r) { w.Item(r, sprite, std::nullopt); },
         [&](CGameObject* o) {
             EXPECT_EQ(item(o)->m_partOfSet, 0);
             EXPECT_EQ(item(o)->m_required, 0);
         }},
        {"path", CLASS_PATH,
         [&](auto& w, auto& r) { w.Path(r, sprite, content::PathBlock{1, PATH_END}); },
         [&](CGameObject* o) { EXPECT_EQ(path(o)->m_pathType, PATH_END); }},
        {"path, its count is not used", CLASS_PATH,
         [&](auto& w, auto& r) { w.Path(r, std::nullopt, content::PathBlock{7, PATH_START}); },
         [&](CGameObject* o) { EXPECT_EQ(path(o)->m_pathType, PATH_START); }},
        {"path without a block", CLASS_PATH,
         [&](auto& w, auto& r) { w.Path(r, sprite, std::nullopt); },
         [&](CGameObject* o) { EXPECT_EQ(path(o)->m_pathType, PATH_NORMAL); }},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        content::SceneWriter w;
        // The writer, bytes and factory are made anew for each case, so the object under test is
        // the first in the data and the sentinel the second.
        c.write(w, Record("scenes\\test\\first05.png", 1.0f, 2.0f));
        w.Sprite(Record("scenes\\test\\sentinel.png", 123.0f, 456.0f));
        BytesFile bytes(w.Bytes());
        CObjectFactory factory;
        std::vector<CGameObject*> objects = ReadObjects(&factory, &bytes);
        // Has to stop the test on failure, because both elements are used below. A misread length
        // usually shows up here first, as a tag of no class.
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[0]->m_classId, c.classId);
        EXPECT_EQ(objects[0]->m_position.x, 1.0f);
        EXPECT_EQ(objects[0]->m_position.z, 10.0f);
        c.check(objects[0]);
        CGameObject* sentinel = objects[1];
        EXPECT_EQ(sentinel->m_classId, CLASS_SPRITE);
        EXPECT_STREQ(sentinel->m_name.c_str(), "scenes\\test\\sentinel.png");
        EXPECT_EQ(sentinel->m_position.x, 123.0f);
        EXPECT_EQ(sentinel->m_position.y, 456.0f);
        // The polygon belongs to the record too, so its three points show that the sentinel was
        // read beyond its name and position.
        EXPECT_EQ(sentinel->GetPolygonCount(), 3);
        // Nothing may be left over: the last read that found data must have ended exactly at the
        // end of the bytes.
        EXPECT_EQ(bytes.pos(), int32_t(w.Bytes().size()));
    }
}

TEST(RecordsTest, HotSpotsAndPathsWithoutPlaceInTheirRecordKeepTheirOwn) {
    TempWorkFolder folder;
    content::ObjectRecord r;
    // Limits the record to its first field, so the name is read but no position is.
    r.fieldCount = 1;
    r.name = "scenes\\test\\spot";
    content::SceneWriter w;
    w.HotSpot(r, std::nullopt, std::nullopt).Path(r, std::nullopt, std::nullopt).Item(r, std::nullopt, std::nullopt);
    BytesFile bytes(w.Bytes());
    CObjectFactory factory;
    std::vector<CGameObject*> objects = ReadObjects(&factory, &bytes);
    ASSERT_EQ(objects.size(), 3u);
    // The hot spot and the path come first and must still hold the place they were constructed
    // with, not zeros from a record that gave none.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(objects[size_t(i)]->m_position.x, 400.0f);
        EXPECT_EQ(objects[size_t(i)]->m_position.y, 300.0f);
        EXPECT_EQ(objects[size_t(i)]->m_position.z, 5000.0f);
    }
    // The item has no such place of its own and stays at depth 0.
    EXPECT_EQ(objects[2]->m_position.z, 0.0f);
}

TEST(RecordsTest, AHotSpotTextLongerThanTheDataIsNoTextAndNothingAfterItIsRead) {
    TempWorkFolder folder;
    content::SceneWriter w;
    w.HotSpot(Record("scenes\\test\\spot", 1.0f, 2.0f), std::nullopt, std::nullopt);
    // The hot spot above was written without a block, so this adds one by hand: a count of three
    // texts, then a first text that claims 500 bytes where only 3 follow.
    w.Tag("HOTS").Writer().I16(3).I16(500).Raw("abc");
    BytesFile bytes(w.Bytes());
    CObjectFactory factory;
    std::vector<CGameObject*> objects = ReadObjects(&factory, &bytes);
    ASSERT_EQ(objects.size(), 1u);
    auto* spot = static_cast<CObjHotSpot*>(objects[0]);
    // The cut-off text is dropped whole instead of being kept as "abc", and the two texts the
    // count still promises stay null as well.
    EXPECT_EQ(spot->m_mouseOverObject, nullptr);
    EXPECT_EQ(spot->m_mouseOverSound, nullptr);
    EXPECT_EQ(spot->m_clickSound, nullptr);
    // The reading ends at the end of the data. Together with the single object above, this shows
    // that the leftover bytes were not taken for another tag.
    EXPECT_EQ(bytes.pos(), int32_t(w.Bytes().size()));
}

}  // namespace
}  // namespace animobjects_test
