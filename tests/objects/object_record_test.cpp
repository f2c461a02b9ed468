/*
 * Builds object records byte by byte, loads them into CGameObject or CObjSprite through a
 * BytesFile cursor, and checks both the fields that were filled and the place where the cursor
 * stopped. FullRecord supplies values that differ from the defaults, so a field that was read can
 * be told from one that was skipped. A tag behind the record shows reading too far or too little,
 * while cut or odd data shows what an object keeps after a failed read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/objects/game_object.h"
#include "engine/objects/obj_sprite.h"
#include "engine/objects/object_record.h"
#include "tests/objects/objects_fixture.h"
#include "tools/content/object_record_writer.h"

namespace objects_test {
namespace {

// Peek32 gives this value only when the load stopped exactly at the record's end; with fewer than
// four bytes left it gives 0, so reading too far fails as well.
constexpr uint32_t kSentinel = MakeTag("DONE");

// A record with a value of its own in every field.
content::ObjectRecord FullRecord(int16_t count) {
    content::ObjectRecord r;
    r.fieldCount = count;
    r.name = "scenes\\hall\\door.png";
    r.description = "Door";
    r.x = 11.0f, r.y = 22.0f, r.z = 33.0f;
    r.yaw = 0.125f, r.pitch = 0.25f, r.roll = 0.5f;
    r.left = 1, r.top = 2, r.right = 30, r.bottom = 40;
    r.event = "tag opened";
    r.descriptions = {{"1", "a door"}};
    r.events = {{"has key", "using key"}};
    r.scaleX = 2.0f;
    r.visibleCondition = "tag seen";
    r.scaleY = 3.0f;
    // The tests expect the z scale to equal the x scale for each count tried, so a stored -1 must
    // not reach m_scale.z: with all fields read it is 2, not -1.
    r.scaleZ = -1.0f;
    r.reserved1 = 7;
    r.locked = 1;
    r.ignoreClicks = 1;
    r.soundFile = "sounds\\creak.ogg";
    r.soundFlag = 1;
    r.soundStartFrame = 5;
    r.defaultCursor = 3;
    r.cursors = {{"1", "4"}};
    r.polygon = {{0, 0}, {10, 0}, {10, 10}};
    r.reserved2 = 9;
    return r;
}

std::string WithSentinel(const std::string& bytes) {
    content::ByteWriter w;
    w.Raw(bytes).Tag("DONE");
    return w.Bytes();
}

const char* TextOf(const OwnedText& t) { return t ? t.get() : "<none>"; }

TEST(ObjectRecordTest, TheCountSaysHowManyFieldsAreReadAndNothingBeyond) {
    for (int16_t count : {0, 1, 5, 13, 15, 16, 17, 18, 19, 28, 29, 30, -1}) {
        SCOPED_TRACE(count);
        BytesFile file(WithSentinel(content::ObjectRecordBytes(FullRecord(count))));
        CGameObject o;
        o.Load(file.get());
        EXPECT_EQ(file.Peek32(), kSentinel);
        const int read = RecordFieldLimit(count);
        // Field numbers start at 1, so a limit of 16 means that the x scale was read and the
        // visible condition, field 17, was not.
        auto has = [&](int field) { return field <= read; };
        EXPECT_STREQ(o.m_name.c_str(), has(1) ? "scenes\\hall\\door.png" : "");
        EXPECT_STREQ(TextOf(o.m_description), has(2) ? "Door" : "<none>");
        EXPECT_EQ(o.m_position.x, has(3) ? 11.0f : 0.0f);
        EXPECT_EQ(o.m_position.z, has(5) ? 33.0f : 0.0f);
        EXPECT_EQ(o.m_rotation.z, has(8) ? 0.5f : 0.0f);
        EXPECT_EQ(o.m_hitRect.left, has(9) ? 1 : 0);
        EXPECT_EQ(o.m_hitRect.bottom, has(12) ? 40 : 0);
        EXPECT_STREQ(TextOf(o.m_event), has(13) ? "tag opened" : "<none>");
        EXPECT_EQ(o.m_descriptions.size(), has(14) ? 1u : 0u);
        EXPECT_EQ(o.m_events.size(), has(15) ? 1u : 0u);
        EXPECT_STREQ(TextOf(o.m_visibleCondition), has(17) ? "tag seen" : "<none>");
        EXPECT_EQ(o.m_reserved1, has(20) ? 7 : 1);
        EXPECT_EQ(o.m_locked, has(21) ? 1 : 0);
        EXPECT_EQ(o.m_ignoreClicks, has(22) ? 1 : 0);
        EXPECT_STREQ(TextOf(o.m_soundFile), has(23) ? "sounds\\creak.ogg" : "<none>");
        EXPECT_EQ(o.m_soundFlag, has(24) ? 1 : 0);
        EXPECT_EQ(o.m_soundStartFrame, has(25) ? 5 : 0);
        EXPECT_EQ(o.m_defaultCursor, has(26) ? 3 : 0);
        EXPECT_EQ(o.m_cursors.size(), has(27) ? 1u : 0u);
        EXPECT_EQ(o.GetPolygonCount(), has(28) ? 3 : 0);
        EXPECT_EQ(o.m_reserved2, has(29) ? 9 : 0);
        // Before field 16 the scale stays 1; from it y and z follow x unless stored.
        const float x = has(16) ? 2.0f : 1.0f;
        EXPECT_EQ(o.m_scale.x, x);
        // With a limit of 17 the scale is 2, 2, 2; with 18 the stored y makes it 2, 3, 2.
        EXPECT_EQ(o.m_scale.y, has(18) ? 3.0f : x);
        EXPECT_EQ(o.m_scale.z, x);
    }
}

TEST(ObjectRecordTest, EveryCutOfARecordLoadsWithinTheData) {
    const std::string whole = content::ObjectRecordBytes(FullRecord(29));
    for (size_t length = 0; length <= whole.size(); ++length) {
        BytesFile file(whole.substr(0, length));
        CGameObject o;
        o.Load(file.get());
        ASSERT_LE(file.pos(), int32_t(length));
        // A polygon point is kept only when both its numbers were there.
        ASSERT_LE(o.GetPolygonCount(), 3);
        // A cut inside the event text must give none, never a shortened text.
        if (o.m_event) {
            ASSERT_STREQ(o.m_event.get(), "tag opened");
        }
    }
}

TEST(ObjectRecordTest, ATextLongerThanTheDataIsNoneAndLaterFieldsKeepTheirDefaults) {
    content::ObjectRecord r = FullRecord(29);
    content::ByteWriter w;
    content::ObjectRecord head = r;
    head.fieldCount = 12;
    content::WriteObjectRecord(&w, head);
    std::string bytes = w.Bytes();
    // The count is stored low byte first and 12 leaves the high byte 0, so changing one byte is
    // enough.
    bytes[0] = 29;  // the count says all fields, but the data ends inside field 13
    content::ByteWriter rest;
    rest.I16(50).Raw("tag opene");  // 9 of the 50 bytes
    BytesFile file(bytes + rest.Bytes());
    CGameObject o;
    o.Load(file.get());
    EXPECT_EQ(o.m_hitRect.bottom, 40);
    EXPECT_FALSE(o.m_event);
    EXPECT_TRUE(o.m_events.empty());
    EXPECT_EQ(o.m_scale.x, 1.0f);
    EXPECT_EQ(o.m_scale.y, 1.0f);
    EXPECT_EQ(o.m_reserved1, 1);
}

TEST(ObjectRecordTest, TextsAndListsAreAlwaysTerminatedAndNeverNoneInLists) {
    content::ByteWriter w;
    w.I16(3).Raw("abc");          // no terminator in the data
    w.I16(2);                       // a list of two entries
    w.I16(0).I16(-4);             //   texts without characters: empty
    w.I16(2).Raw("1").U8(0).I16(3).Raw("xy").U8(0);
    w.I16(-3);                      // a negative count: no entry
    w.I16(5).I16(2).Raw("1").U8(0);  // five entries promised, the data ends in the first
    BytesFile file(w.Bytes());
    OwnedText text;
    ASSERT_TRUE(ReadRecordText(file.get(), &text));
    EXPECT_STREQ(text.get(), "abc");
    std::vector<ConditionalEntry> list;
    ASSERT_TRUE(ReadConditionalList(file.get(), &list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].condition.get(), "");
    EXPECT_STREQ(list[0].value.get(), "");
    EXPECT_STREQ(list[1].value.get(), "xy");
    std::vector<ConditionalEntry> none;
    EXPECT_TRUE(ReadConditionalList(file.get(), &none));
    EXPECT_TRUE(none.empty());
    // Running out of data is reported as false, and the entry whose condition was read but whose
    // value is missing is dropped.
    EXPECT_FALSE(ReadConditionalList(file.get(), &none));
    EXPECT_TRUE(none.empty());
}

TEST(ObjectRecordTest, ThePolygonHoldsThePointsThatWereRead) {
    struct Case { int16_t count; size_t pointsWritten; int expected; };
    for (Case c : {Case{3, 3, 3}, Case{-2, 0, 0}, Case{0, 0, 0}, Case{9, 3, 3}}) {
        // Field 28 is the last one written, so no later bytes can be mistaken for points when the
        // count promises nine and three are there.
        content::ObjectRecord r = FullRecord(28);
        r.polygon.resize(c.pointsWritten, {5, 5});
        r.polygonCount = c.count;
        BytesFile file(content::ObjectRecordBytes(r));
        CGameObject o;
        o.Load(file.get());
        EXPECT_EQ(o.GetPolygonCount(), c.expected) << c.count;
        // With no points the rectangle is the hit area.
        EXPECT_EQ(o.HitTest(20, 20, 0), c.expected == 0) << c.count;
    }
}

TEST(ObjectRecordTest, TheNameFieldIsTerminatedWithinItsBytes) {
    content::ByteWriter w;
    // 256 bytes without a zero fill the field completely, so the last one has to give way to the
    // terminator and 255 characters stay.
    w.I16(1).Raw(std::string(256, 'n'));
    BytesFile file(w.Bytes());
    CGameObject o;
    o.Load(file.get());
    EXPECT_EQ(std::strlen(o.m_name.c_str()), 255u);
}

TEST(ObjectRecordTest, TheSpriteBlockCountRuleReadsFieldOneAlwaysAndNothingBeyondFive) {
    struct Case { int16_t count; int fields; };
    // A count from 1 to 5 is taken as it stands; 0, -1 and 9 fall outside and stand for all five
    // fields.
    for (Case c : {Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{0, 5}, Case{-1, 5}, Case{9, 5}}) {
        SCOPED_TRACE(c.count);
        content::ByteWriter w;
        content::WriteObjectRecord(&w, FullRecord(29));
        content::WriteSpriteBlock(&w, {c.count, SCROLL_LEFT, 400.0f, 1.0f, 2.0f, 3.0f});
        w.Tag("DONE");
        BytesFile file(w.Bytes());
        CObjSprite s;
        s.Load(file.get());
        EXPECT_EQ(file.Peek32(), kSentinel);
        EXPECT_EQ(s.m_scrollMode, SCROLL_LEFT);
        EXPECT_EQ(s.m_scrollSpeed, c.fields >= 2 ? 400.0f : 1000.0f);
        // Fields 3 to 5 replace the rotation that the record has already set, so with two fields
        // the record's 0.125, 0.25 and 0.5 remain.
        EXPECT_EQ(s.m_rotation.x, c.fields >= 3 ? 1.0f : 0.125f);
        EXPECT_EQ(s.m_rotation.y, c.fields >= 4 ? 2.0f : 0.25f);
        EXPECT_EQ(s.m_rotation.z, c.fields >= 5 ? 3.0f : 0.5f);
        // Reading the block also starts the scroll position at the object's position; without a
        // block it stays 0, as the next test shows.
        EXPECT_EQ(s.m_scrollPosition.x, 11.0f);
        EXPECT_EQ(s.m_scrollPosition.y, 22.0f);
    }
}

TEST(ObjectRecordTest, WithoutItsTagTheSpriteBlockIsLeftForTheNextReader) {
    for (std::string after : {std::string("ENOD"), std::string("TR"), std::string()}) {
        content::ByteWriter w;
        content::WriteObjectRecord(&w, FullRecord(29));
        w.Raw(after);
        BytesFile file(w.Bytes());
        CObjSprite s;
        s.Load(file.get());
        // The cursor must stand before the leftover bytes: looking for the tag may not use up
        // anything, even when just two bytes remain.
        EXPECT_EQ(file.pos(), int32_t(w.Size() - after.size()));
        EXPECT_EQ(s.m_scrollMode, SCROLL_NONE);
        EXPECT_EQ(s.m_scrollSpeed, 1000.0f);
        EXPECT_EQ(s.m_rotation.z, 0.5f);
        EXPECT_EQ(s.m_scrollPosition.x, 0.0f);
    }
}

}  // namespace
}  // namespace objects_test
