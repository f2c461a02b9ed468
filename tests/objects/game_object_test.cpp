/*
 * Pins down how a game object answers clicks, moves, draws, chooses its texts and animates. Hit
 * and movement tests set the public fields directly and need no other engine part. Text tests
 * rebuild a small inventory, because events, descriptions, cursors and visibility are chosen by
 * conditions evaluated at the moment of the call. Fade and zoom tests step Update with fixed times
 * and watch a script command that ends when the object signals its word.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/objects/game_object.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/script_conditions.h"

namespace {

using platform::RECT;

// Returns the pointer it was given, so the caller keeps ownership. The points replace whatever
// polygon the object had.
CGameObject* Square(CGameObject* o) {
    o->m_polygon = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    return o;
}

TEST(GameObjectHitTest, RectangleAndPolygonHaveTheirOwnEdgeRules) {
    CGameObject rect;
    rect.m_hitRect = RECT{10, 10, 20, 20};
    CGameObject square;
    Square(&square);
    CGameObject ell;  // an L: the square's top-right quarter cut away
    ell.m_polygon = {{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {0, 10}};
    struct Case { CGameObject* o; int16_t x, y; bool hit; };
    // The rectangle is half open: 10 and 19 are inside, 20 is outside. The polygon does the
    // reverse, so x = 0 misses the square and x = 10 hits it.
    const Case cases[] = {
        {&rect, 10, 10, true}, {&rect, 19, 19, true}, {&rect, 20, 15, false},
        {&rect, 15, 20, false}, {&rect, 9, 15, false},
        // The polygon takes its right and bottom edges and leaves its left and top ones.
        {&square, 5, 5, true}, {&square, 15, 5, false}, {&square, 0, 5, false},
        {&square, 10, 5, true}, {&square, 5, 0, false}, {&square, 5, 10, true},
        {&ell, 2, 7, true}, {&ell, 7, 2, false}, {&ell, 7, 7, true}, {&ell, 2, 2, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.o->HitTest(c.x, c.y, 0), c.hit) << c.x << "," << c.y;
}

// A non-zero last argument to HitTest demands that the object is visible; zero tests the area
// alone. A path is refused by its class even when it has both a rectangle and a polygon around the
// point.
TEST(GameObjectHitTest, ObjectsWithoutAreasHiddenOnesAndPathsAreNeverHit) {
    CGameObject none;
    EXPECT_FALSE(none.HitTest(0, 0, 0));
    CGameObject inverted;
    // Right is less than left, so no x can satisfy both bounds, although 15 lies between the two
    // numbers.
    inverted.m_hitRect = RECT{20, 20, 10, 30};
    EXPECT_FALSE(inverted.HitTest(15, 25, 0));
    CGameObject hidden;
    hidden.m_hitRect = RECT{0, 0, 10, 10};
    EXPECT_TRUE(hidden.HitTest(5, 5, 0));
    EXPECT_FALSE(hidden.HitTest(5, 5, 1));
    hidden.Show();
    EXPECT_TRUE(hidden.HitTest(5, 5, 1));
    CGameObject path;
    path.m_classId = CLASS_PATH;
    path.m_hitRect = RECT{0, 0, 10, 10};
    Square(&path);
    EXPECT_FALSE(path.HitTest(5, 5, 0));
}

TEST(GameObjectHitTest, PolygonsFarFromTheScreenDoNotOverflow) {
    CGameObject o;
    // The edges are 4,000,000,000 units long, more than a 32-bit difference can hold, so the
    // crossing test needs wider arithmetic to find that (100,100) is inside.
    o.m_polygon = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000},
                   {-2000000000, 2000000000}};
    EXPECT_TRUE(o.HitTest(100, 100, 0));
}

TEST(GameObjectTest, CentreComesFromThePolygonThenTheRectangleThenTheImage) {
    CGameObject polygon;
    polygon.m_polygon = {{10, 20}, {31, 20}, {31, 45}};
    polygon.m_hitRect = RECT{0, 0, 100, 100};
    CGameObject rect;
    rect.m_hitRect = RECT{-10, 0, 5, 7};
    CGameObject image;
    image.m_position = {100.7f, 50.2f, 0.0f};
    image.m_imageWidth = 31;
    image.m_imageHeight = 9;
    struct Case { CGameObject* o; int16_t x, y; };
    // The polygon wins over the rectangle: its bounds 10..31 and 20..45 have the middles 20.5 and
    // 32.5, cut to 20 and 32. The rectangle gives -3, while (-10 + 5) / 2 would truncate to -2.
    // For the image, 100.7 + 15.5 would reach 116, so the expected 115 requires a fraction to be
    // dropped before the sum.
    for (Case c : {Case{&polygon, 20, 32}, Case{&rect, -3, 3}, Case{&image, 115, 54}}) {
        int16_t x = 0, y = 0;
        c.o->GetCentre(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // With no points the bounds keep their starting values, so left is greater than right; a
    // caller can tell from this that there was nothing to measure.
    RECT bounds;
    CGameObject().GetPolygonBounds(&bounds);
    EXPECT_EQ(bounds.left, 9999);
    EXPECT_EQ(bounds.right, 0);
    // The -1 values are markers: index 3 is one past the last of three points, and the output must
    // then stay untouched.
    PolygonPoint p{-1, -1};
    polygon.GetPolygonPoint(3, &p);
    EXPECT_EQ(p.x, -1);
    polygon.GetPolygonPoint(1, &p);
    EXPECT_EQ(p.x, 31);
}

TEST(GameObjectTest, MoveCarriesTheHitAreasAndDragMovesOnlyTheUnlockedPicture) {
    CGameObject o;
    o.m_hitRect = RECT{0, 0, 10, 10};
    Square(&o);
    o.Move(5, -2);
    EXPECT_EQ(o.m_position.x, 5.0f);
    EXPECT_EQ(o.m_hitRect.left, 5);
    EXPECT_EQ(o.m_hitRect.top, -2);
    EXPECT_EQ(o.m_polygon[2].x, 15);
    EXPECT_EQ(o.m_polygon[2].y, 8);
    CGameObject empty;  // an empty rectangle stays where it is
    empty.Move(5, 5);
    EXPECT_EQ(empty.m_hitRect.left, 0);

    // Each Drag adds the distance from the previous pointer position: 5 + 10 + 1 = 16 and -2 - 5 =
    // -7. Measuring both calls from the start of the drag and adding them would give 26. The hit
    // rectangle stays at 5, since only the picture follows the pointer.
    o.BeginDrag(100, 100);
    o.Drag(110, 95);
    o.Drag(111, 95);
    EXPECT_EQ(o.m_position.x, 16.0f);
    EXPECT_EQ(o.m_position.y, -7.0f);
    EXPECT_EQ(o.m_hitRect.left, 5);
    // The lock is tested in Drag itself, so setting it in the middle of a drag stops the picture
    // at once.
    o.m_locked = 1;
    o.Drag(200, 200);
    EXPECT_EQ(o.m_position.x, 16.0f);
}

TEST(GameObjectTest, MovingAreasAtTheEdgeOfTheirRangeSaturates) {
    CGameObject o;
    // The right edge is already at the limit and the left one is one below it, so moving by 1
    // makes both INT32_MAX and the rectangle loses its width. Wrapping would instead throw the
    // right edge to the far negative side.
    o.m_hitRect = RECT{INT32_MAX - 1, 0, INT32_MAX, 10};
    o.m_polygon = {{0, INT32_MIN}, {5, INT32_MIN + 1}, {5, 5}};
    o.Move(1, -32768);
    EXPECT_EQ(o.m_hitRect.right, INT32_MAX);
    EXPECT_EQ(o.m_hitRect.left, INT32_MAX);
    EXPECT_EQ(o.m_hitRect.top, -32768);
    EXPECT_EQ(o.m_polygon[0].y, INT32_MIN);
    // INT32_MIN + 1 - 32768 is below the range and stops at INT32_MIN, while the third point has
    // room and moves the full distance.
    EXPECT_EQ(o.m_polygon[1].y, INT32_MIN);
    EXPECT_EQ(o.m_polygon[2].y, 5 - 32768);
}

// DrawAt puts its arguments into the object's own fields, calls the virtual Draw and then restores
// them, so the override can record the temporary state. The object starts hidden, is visible
// during the draw and is hidden again afterwards.
TEST(GameObjectTest, DrawAtLeavesTheObjectAsItWas) {
    struct Recorder : CGameObject {
        void Draw() override { seen.push_back({m_position.x, m_position.y, float(m_alpha), m_rotation.z, float(m_visible)}); }
        std::vector<std::vector<float>> seen;
    } o;
    o.m_position = {1.0f, 2.0f, 3.0f};
    o.m_alpha = 77;
    o.m_rotation.z = 0.25f;
    // Alpha -1 and angle 0 mean "keep the object's own", so 77 and 0.25 are drawn. In the next
    // call 100 and 90 replace them, with the angle given in degrees and stored in radians.
    o.DrawAt(10.0f, 20.0f, 30.0f, -1, 0.0f);
    o.DrawAt(10.0f, 20.0f, 30.0f, 100, 90.0f);
    ASSERT_EQ(o.seen.size(), 2u);
    EXPECT_EQ(o.seen[0], (std::vector<float>{10.0f, 20.0f, 77.0f, 0.25f, 1.0f}));
    EXPECT_EQ(o.seen[1], (std::vector<float>{10.0f, 20.0f, 100.0f, 90.0f * kDegreesToRadians, 1.0f}));
    EXPECT_EQ(o.m_position.z, 3.0f);
    EXPECT_EQ(o.m_alpha, 77);
    EXPECT_EQ(o.m_rotation.z, 0.25f);
    EXPECT_FALSE(o.IsVisible());
}

// The chapter's key and lamp, carried as the test says, with the bar that answers for them.
class GameObjectTextTest : public ::testing::Test {
protected:
    void SetUp() override { Carry({}, ""); }
    void TearDown() override { ClearNodeData(); }

    // Replaces the whole inventory on each call. Both items always get a record and only their
    // state differs, so a condition can name an item that is not carried.
    void Carry(const std::set<std::string>& items, const std::string& held) {
        bar_.ClearItems();
        for (const char* name : {"key", "lamp"}) {
            auto item = std::make_unique<InventoryItem>();
            item->name = name;
            item->state = items.count(name) ? ITEM_CARRIED : ITEM_NOT_TAKEN;
            bar_.AddItemRecord(std::move(item));
        }
        // The lookup comes last because the records are new objects on each call, and the held
        // item must point at one of the current ones.
        if (!held.empty()) bar_.m_heldItem = FindInventoryItem(held.c_str());
    }

    static ConditionalEntry Entry(const char* condition, const char* value) {
        return ConditionalEntry{MakeOwnedText(condition), MakeOwnedText(value)};
    }

    CInGameBar bar_;
};

TEST_F(GameObjectTextTest, EventsComeFromTheFirstHoldingEntryThenTheDefault) {
    CGameObject o;
    o.m_event = MakeOwnedText("conv door");
    o.m_events.push_back(Entry("has key", "tag open"));
    o.m_events.push_back(Entry("using key", "tag unlocked"));
    o.m_events.push_back(Entry("has lamp", "tag lit"));
    char out[64];
    struct Case { std::set<std::string> items; std::string held; bool usingOnly, found; const char* text; };
    // With the key held, both "has key" and "using key" are true, and the first entry wins unless
    // usingOnly skips it. With usingOnly the default is not used either: the call returns false
    // and empties the buffer.
    const Case cases[] = {
        {{}, "", false, true, "conv door"},
        {{}, "", true, false, ""},
        {{"lamp"}, "", false, true, "tag lit"},
        {{"lamp"}, "", true, false, ""},          // only conditions that mention "using"
        {{"key"}, "key", false, true, "tag open"},
        {{"key"}, "key", true, true, "tag unlocked"},
    };
    for (const Case& c : cases) {
        Carry(c.items, c.held);
        EXPECT_EQ(o.GetEvent(out, c.usingOnly), c.found);
        EXPECT_STREQ(out, c.text);
    }
    // A null buffer is allowed and turns the call into a plain question whether an event exists.
    EXPECT_TRUE(o.GetEvent(nullptr, 0, 0));
}

TEST_F(GameObjectTextTest, AStoredEmptyDefaultEventIsFoundButIsNoEvent) {
    CGameObject o;
    o.m_event = MakeOwnedText("");
    // The buffer starts with text so that the empty result proves it was written.
    char out[8] = "x";
    EXPECT_TRUE(o.GetEvent(out, 0));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(o.HasEvent());
    // Adding an entry changes nothing until its condition holds; HasEvent looks at the event that
    // would be chosen now, not at the number of entries.
    o.m_events.push_back(Entry("has key", "tag open"));
    EXPECT_FALSE(o.HasEvent());
    Carry({"key"}, "");
    EXPECT_TRUE(o.HasEvent());
    CGameObject none;
    EXPECT_FALSE(none.GetEvent(out, 0));
}

TEST_F(GameObjectTextTest, LongEventsAreCutToTheCallersBuffer) {
    CGameObject o;
    o.m_event = MakeOwnedText(std::string(600, 'e'));
    // The size comes from the array type: 16 bytes leave room for 15 characters and the
    // terminator. Cutting does not count as failure, so the result is still true.
    char out[16];
    EXPECT_TRUE(o.GetEvent(out, 0));
    EXPECT_EQ(std::string(out), std::string(15, 'e'));
}

TEST_F(GameObjectTextTest, DescriptionsAndCursorsFollowTheirConditions) {
    CGameObject o;
    o.m_description = MakeOwnedText("Old door");
    o.m_descriptions.push_back(Entry("has key", "Locked door"));
    o.m_defaultCursor = 3;
    // Condition "0" does not hold, so cursor 8 is passed over and the search goes on to the next
    // entry. Cursor values are stored as text and returned as numbers.
    o.m_cursors.push_back(Entry("0", "8"));
    o.m_cursors.push_back(Entry("has key", "2"));
    char out[32];
    EXPECT_TRUE(o.GetDescription(out, 0));
    EXPECT_STREQ(out, "Old door");
    EXPECT_EQ(o.GetCursor(), 3);
    Carry({"key"}, "");
    EXPECT_TRUE(o.GetDescription(out, 0));
    EXPECT_STREQ(out, "Locked door");
    EXPECT_EQ(o.GetCursor(), 2);
}

TEST_F(GameObjectTextTest, RefreshShowsWhenTheConditionIsNoneEmptyOrHolds) {
    CGameObject o;
    o.Refresh();
    EXPECT_TRUE(o.IsVisible());
    o.m_visibleCondition = MakeOwnedText("has key");
    o.Refresh();
    EXPECT_FALSE(o.IsVisible());
    Carry({"key"}, "");
    o.Refresh();
    EXPECT_TRUE(o.IsVisible());
    o.m_visibleCondition = MakeOwnedText("");
    // Hidden first, because the object is still visible from the previous step and the check would
    // otherwise prove nothing.
    o.Hide();
    o.Refresh();
    EXPECT_TRUE(o.IsVisible());
}

// A script engine whose running command waits for one completion word: a long wait, renamed,
// so that no command's own start takes part.
class FadeZoomTest : public ::testing::Test {
protected:
    // The command must be spawned before its word can be changed, since only then does
    // GetRunningCommand return it. A failed ASSERT here leaves just this helper, and the calling
    // test carries on.
    void WaitFor(const char* word) {
        loop_.QueueCommand("wait", "1000", nullptr, nullptr, nullptr);
        loop_.SpawnNextEvent();
        ASSERT_NE(loop_.GetRunningCommand(), nullptr);
        const_cast<ScriptCommand*>(loop_.GetRunningCommand())->word = word;
    }
    // A signal is seen indirectly: when its word matches, the running command completes and there
    // is none left.
    bool Waiting() const { return loop_.GetRunningCommand() != nullptr; }

    CEventLoop loop_;
};

TEST_F(FadeZoomTest, FadeOutShowsAHiddenObjectThenHidesItWithOneSignal) {
    CGameObject o;
    ASSERT_FALSE(o.IsVisible());
    WaitFor("fade");
    o.FadeOut(&loop_);
    EXPECT_TRUE(o.IsVisible());
    EXPECT_EQ(o.m_alpha, 255);
    o.Update(0.25f);  // 500 per second
    EXPECT_EQ(o.m_alpha, 130);
    EXPECT_TRUE(Waiting());
    // Steps of 0.25 s take off 125: 255, 130, 5, and then -120, which is held at 0 and ends the
    // fade.
    o.Update(0.25f);
    EXPECT_EQ(o.m_alpha, 5);
    o.Update(0.25f);
    EXPECT_EQ(o.m_alpha, 0);
    EXPECT_FALSE(o.IsVisible());
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(o.m_waiter, &loop_);  // kept after the signal
    // A second command waits for the same word. It must stay waiting, which shows that a finished
    // fade does not signal again although the waiter pointer is still set.
    WaitFor("fade");
    o.Update(1.0f);
    EXPECT_TRUE(Waiting());
}

TEST_F(FadeZoomTest, FadeInEndsAtFullAlpha) {
    CGameObject o;
    WaitFor("fade");
    o.FadeIn(&loop_);
    EXPECT_EQ(o.m_alpha, 0);
    EXPECT_TRUE(o.IsVisible());
    o.Update(0.5f);
    EXPECT_EQ(o.m_alpha, 250);
    EXPECT_TRUE(Waiting());
    // 250 + 500 * 0.01 = 255, so reaching full alpha exactly is enough to finish.
    o.Update(0.01f);
    EXPECT_EQ(o.m_alpha, 255);
    EXPECT_EQ(o.m_fadeState, FADE_NONE);
    EXPECT_FALSE(Waiting());
}

// Update handles the fade before the zoom, and the frame that completes a fade leaves the zoom
// value alone. A null waiter is allowed: the fade then ends without a signal.
TEST_F(FadeZoomTest, InTheFrameAFadeEndsTheZoomWaits) {
    CGameObject o;
    o.FadeIn(nullptr);
    o.m_zoomState = ZOOM_IN;
    o.m_zoomValue = 0.5f;
    o.Update(0.25f);  // the fade goes on, so the zoom advances (and ends)
    EXPECT_EQ(o.m_zoomState, ZOOM_NONE);
    o.m_zoomState = ZOOM_IN;
    o.m_zoomValue = 0.1f;
    o.m_scale = {0.1f, 0.1f, 1.0f};
    o.Update(0.5f);  // the fade ends here
    EXPECT_EQ(o.m_fadeState, FADE_NONE);
    EXPECT_EQ(o.m_zoomValue, 0.1f);
    // Zoom runs at 5 per second, so 0.1 + 5 * 0.1 = 0.6, starting from the value kept through the
    // previous frame.
    o.Update(0.1f);
    EXPECT_FLOAT_EQ(o.m_scale.x, 0.6f);
    EXPECT_FLOAT_EQ(o.m_scale.y, 0.6f);
}

TEST_F(FadeZoomTest, ZoomOutEndsHiddenAtFullScaleWithOneSignal) {
    CGameObject o;
    o.Show();
    o.m_scale.z = 4.0f;
    WaitFor("zoom");
    o.m_zoomState = ZOOM_OUT;
    o.m_zoomValue = 1.0f;
    o.m_waiter = &loop_;
    o.Update(0.1f);
    EXPECT_FLOAT_EQ(o.m_scale.x, 0.5f);
    EXPECT_TRUE(Waiting());
    // The second step brings the value from 0.5 to 0. The object is then hidden and x and y go
    // back to 1, so a later Show does not present it at zero size; z is not part of the zoom.
    o.Update(0.1f);
    EXPECT_EQ(o.m_scale.x, 1.0f);
    EXPECT_EQ(o.m_scale.y, 1.0f);
    EXPECT_EQ(o.m_scale.z, 4.0f);
    EXPECT_FALSE(o.IsVisible());
    EXPECT_FALSE(Waiting());
    WaitFor("zoom");
    o.Update(0.1f);
    EXPECT_TRUE(Waiting());
}

TEST_F(FadeZoomTest, ZoomInGrowsToFullScaleAndSignals) {
    CGameObject o;
    WaitFor("zoom");
    o.m_zoomState = ZOOM_IN;
    o.m_zoomValue = 0.0f;
    o.m_waiter = &loop_;
    o.Update(0.1f);
    EXPECT_FLOAT_EQ(o.m_scale.x, 0.5f);
    // The value reaches 1 here, which clears the zoom state and sends the signal in the same
    // frame.
    o.Update(0.1f);
    EXPECT_EQ(o.m_scale.x, 1.0f);
    EXPECT_EQ(o.m_zoomState, ZOOM_NONE);
    EXPECT_FALSE(Waiting());
}

}  // namespace
