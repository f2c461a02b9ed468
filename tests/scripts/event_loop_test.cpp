/*
 * Tests the script engine's command queue through loop_, which comes from the fixture. RunScript
 * cuts a script into commands, drops the gated ones, expands events and only queues the result;
 * Update then starts and finishes commands over simulated frames. Parsing tests therefore read
 * Queued() straight after RunScript, while tests of timing, signals, saving and commands step the
 * loop with Update or FramesUntilIdle. Rows of a table share one loop, profile and node table, so
 * each row loop first resets what the row before could have left behind.
 */
#include "engine/scene/event_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scripts/script_fixture.h"

namespace {

using content::ChapterTableWriter;
using Commands = std::vector<std::string>;

// Chapter 1: tags a, b, t; key and map; events for expansion, nesting and self-reference.
class EventLoopTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // The listing order of the tags decides their profile slots: a, b and t are tagValues[0],
        // [1] and [2]. Tests below index the profile by these numbers, so a tag inserted before t
        // would break them.
        std::string node = ChapterTableWriter()
                               .Section("tags")
                               .Tag("a")
                               .Tag("b")
                               .Tag("t")
                               .Section("inventory")
                               .Item("key", "Key")
                               .Item("map", "Map")
                               .Section("events")
                               .Event("start", "scene change lane")
                               .Event("foo", "c, d")
                               .Event("nested", "x, event foo, y")
                               .Event("gated", "(0), hidden")
                               .Event("open_box", "show box_lid")
                               .Event("self", "sounda a, event self")
                               .Event("twice", "a, event twice, event twice")
                               .Text();
        // Both tables are written before the chapter is loaded. Chapter 3 gets the same text
        // because the node commands move the profile there, and "node 3" queues its "start"
        // script.
        WriteTables({{content::NodeTablePath(1), node}, {content::NodeTablePath(3), node}});
        Profile().node = 1;
        LoadNode(1);
    }

    void SetTags(int16_t a, int16_t b) {
        SetNodeTag("a", a);
        SetNodeTag("b", b);
    }

    // The lookups are dereferenced unchecked, so both items must be listed in the loaded table. In
    // the rows below state 1 satisfies "has" but not "used", and state 2 satisfies "used".
    void SetItems(uint8_t key, uint8_t map) {
        FindInventoryItem("key")->state = key;
        FindInventoryItem("map")->state = map;
    }

    // Yields distinct non-null addresses for pointer comparison only. No CGameObject lives there,
    // so such a pointer must not reach a command that would use the object.
    CGameObject* Object(int n) { return reinterpret_cast<CGameObject*>(&objects_[n]); }

    int objects_[3] = {};
};

// A bracketed piece gates the pieces after it until the next bracket: with tag a at 0, "(tag a),
// show 1, show 2, (!tag a), show 3" keeps only show/3. A command has a word and four arguments,
// and further words are joined onto the fourth without spaces, so "extra words here" gives
// extra/wordshere.
TEST_F(EventLoopTest, ScriptsQueueTheirGatedCommands) {
    struct Row {
        std::vector<const char*> scripts;
        int16_t a, b;
        uint8_t key, map;
        Commands queued;
    } rows[] = {
        {{",,wait 1,,"}, 0, 0, 0, 0, {"wait/1"}},
        {{"   spaced    words  here  "}, 0, 0, 0, 0, {"spaced/words/here"}},
        {{"scene change hall extra words here"}, 0, 0, 0, 0, {"scene/change/hall/extra/wordshere"}},
        {{"(tag a, tag b), show x"}, 1, 1, 0, 0, {"show/x"}},
        {{"(tag a, tag b), show x"}, 1, 0, 0, 0, {}},
        {{"(tag a | tag b), show x"}, 0, 1, 0, 0, {"show/x"}},
        {{"(has key, used map) sounda click, show key_glow"}, 0, 0, 1, 2, {"show/key_glow"}},
        {{"(has key, used map) sounda click, show key_glow"}, 0, 0, 1, 1, {}},
        {{"(tag a), show 1, show 2, (!tag a), show 3"}, 0, 0, 0, 0, {"show/3"}},
        {{"(tag a), show 1, show 2, (!tag a), show 3"}, 1, 0, 0, 0, {"show/1", "show/2"}},
        {{"show y, (tag a"}, 1, 0, 0, 0, {"show/y"}},
        {{"(tag a, show z, show w"}, 1, 1, 0, 0, {}},  // the gate never closes
        {{"scene change hall (tag a), show q"}, 0, 0, 0, 0, {}},  // the whole piece is a gate
        {{"scene change hall (1), show q"}, 0, 0, 0, 0, {"show/q"}},
        {{"(0), show a", "show b"}, 0, 0, 0, 0, {"show/b"}},  // each script starts open
        {{"a, event foo, b"}, 0, 0, 0, 0, {"a", "c", "d", "b"}},
        {{"event nested"}, 0, 0, 0, 0, {"x", "c", "d", "y"}},
        {{"event gated, show z"}, 0, 0, 0, 0, {"show/z"}},  // an event's gate stays in it
        {{"event unknown, show x"}, 0, 0, 0, 0, {"show/x"}},
        {{"event scene", "EVENT Scene"}, 0, 0, 0, 0, {"event/scene", "EVENT/Scene"}},
        {{"(event foo), show x"}, 0, 0, 0, 0, {}},  // 'c, d' as a condition: unknown words
    };
    for (const Row& row : rows) {
        loop_->Clear();
        SetTags(row.a, row.b);
        SetItems(row.key, row.map);
        // The scripts of one row go into the same queue with no Clear between them, so a gate
        // leaking from the first into the second would show.
        for (const char* script : row.scripts) loop_->RunScript(script, nullptr);
        EXPECT_EQ(Queued(), row.queued) << row.scripts[0];
    }
}

// QueueCommand does not parse: the comma, the brackets and the space stay inside the argument.
// Null words become empty ones, and a command made only of nulls still takes a place in the queue,
// seen here as "".
TEST_F(EventLoopTest, QueueCommandTakesItsWordsAsGiven) {
    loop_->QueueCommand("action", "player", "Ann Marie, (x)", nullptr, nullptr);
    loop_->QueueCommand(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Queued(), (Commands{"action/player/Ann Marie, (x)", ""}));
}

TEST_F(EventLoopTest, OverlongTextIsCutToItsFields) {
    // 56 pieces of nine characters, then the cut leaves "sounda " of the 57th.
    std::string script;
    while (script.size() < 600) script += "sounda z,";
    // The loop above stops at 67 pieces, 603 characters, and the script is cut at 511: 56 * 9 =
    // 504 leaves seven characters, which still form a command, though without its argument.
    loop_->RunScript(script.c_str(), nullptr);
    ASSERT_EQ(loop_->GetQueueLength(), 57u);
    EXPECT_EQ(Queued().back(), "sounda");

    loop_->Clear();
    // The first space would be at index 300, past the piece limit, so the second and third words
    // never reach an argument. The field limit then shortens what is left from 255 to 63.
    std::string word(300, 'w');
    loop_->RunScript((word + " " + word + " " + word).c_str(), nullptr);
    ASSERT_EQ(loop_->GetQueueLength(), 1u);
    const ScriptCommand* command = loop_->GetQueuedCommand(0);
    EXPECT_EQ(command->word.size(), 63u);
    EXPECT_EQ(command->arg1.size(), 0u) << "the piece is cut at 255, inside the first word";

    loop_->Clear();
    std::string many = "cmd one two three";
    // The text comes to 17 + 10 * 3 + 50 * 4 = 247 characters, under the piece limit of 255, so
    // only the field limit acts. Joined without spaces, w0 to w59 make 170 characters, of which
    // arg4 keeps 63.
    for (int i = 0; i < 60; ++i) many += " w" + std::to_string(i);
    loop_->RunScript(many.c_str(), nullptr);
    command = loop_->GetQueuedCommand(0);
    EXPECT_EQ(std::string(command->arg3), "three");
    EXPECT_EQ(command->arg4.size(), 63u);
    EXPECT_EQ(std::string(command->arg4).substr(0, 8), "w0w1w2w3");
}

TEST_F(EventLoopTest, SelfReferringEventsExpandABoundedNumberOfTimes) {
    loop_->RunScript("event self", nullptr);
    // Each expansion of "self" queues one sounda before referring to itself again, so the queue
    // length counts the expansions.
    EXPECT_EQ(loop_->GetQueueLength(), static_cast<size_t>(CEventLoop::kExpansionDepth));

    loop_->Clear();
    // "twice" refers to itself two times, so a depth limit alone would let the work double at
    // every level; the budget caps the total. The test checks bounds only and does not pin where
    // the expansion stops.
    loop_->RunScript("event twice", nullptr);
    EXPECT_GT(loop_->GetQueueLength(), 0u);
    EXPECT_LE(loop_->GetQueueLength(), static_cast<size_t>(CEventLoop::kExpansionBudget));

    // The budget belongs to one script: the next one expands normally.
    loop_->Clear();
    loop_->RunScript("event foo", nullptr);
    EXPECT_EQ(Queued(), (Commands{"c", "d"}));
}

// The update that starts a wait adds nothing to its time, so "wait .5" needs 1 + 2 frames. Zero,
// negative, non-numeric and infinite times end in the starting frame and cannot stall the queue.
// The step of 0.25 is exact in binary, so the counts do not depend on rounding.
TEST_F(EventLoopTest, CommandsStartOnePerFrameAndFadesFollowAtOnce) {
    struct Row {
        const char* script;
        int frames;  // at 0.25 s each, until the engine is idle
    } rows[] = {
        {"wait 1, wait 1", 10},    // spawn, four frames, spawn, four frames
        {"wait 1, fade out", 5},   // the fade starts in the frame the wait ends
        {"wait 1, waitfor x", 5},
        {"wait 1, show x", 6},
        {"wait 1, fadea out", 6},  // only "fade" and "waitfor" follow at once
        {"wait .5", 3},
        {"wait 0", 1},
        {"wait -2", 1},
        {"wait nonsense", 1},
        {"wait inf", 1},
        {"show a, show b, show c", 3},
        {"show a, fade in, fade out, waitfor movie", 1},
        {"blink", 1},  // a word without a command finishes at once
    };
    for (const Row& row : rows) {
        loop_->Clear();
        loop_->RunScript(row.script, nullptr);
        EXPECT_EQ(FramesUntilIdle(0.25f), row.frames) << row.script;
    }
}

// The word "click" changes two things: a click ends the wait, and a time of 0 then means no time
// limit, whereas a plain "wait 0" ends at once.
TEST_F(EventLoopTest, ClicksEndOnlyWaitsThatAskForThem) {
    struct Row {
        const char* script;
        bool click;
        int frames;  // -1: still waiting after 100 frames
    } rows[] = {
        {"wait 5 click", true, 2},
        {"wait 5 CLICK", true, 2},
        {"wait 5", true, 21},
        {"wait 0 click", false, -1},
        {"wait 0 click", true, 2},
    };
    for (const Row& row : rows) {
        loop_->Clear();
        loop_->RunScript(row.script, nullptr);
        // This update starts the wait, so the click meets a running command and not a queued one.
        loop_->Update(0.25f);
        if (row.click) loop_->OnClick(10, 20);
        int frames = FramesUntilIdle(0.25f, 99);
        // The + 1 counts the update made above: "wait 5" gives 1 + 20 = 21. A negative result
        // means the loop was still busy at the limit, and is kept apart so that adding 1 cannot
        // make it look like a count.
        EXPECT_EQ(frames < 0 ? -1 : frames + 1, row.frames) << row.script;
    }
}

// Word and argument are compared without regard to case. A null argument matches whatever is
// running, but an empty one is a real value that differs from "0". A null or empty word completes
// nothing.
TEST_F(EventLoopTest, SignalsCompleteOnlyTheMatchingRunningCommand) {
    struct Row {
        const char* running;
        const char* word;
        const char* arg1;
        bool completes;
    } rows[] = {
        {"wait 0 click", "wait", nullptr, true},  // no argument: any running "wait"
        {"wait 0 click", "WAIT", "0", true},
        {"wait movie click", "wait", "MOVIE", true},
        {"wait 0 click", "wait", "1", false},
        {"wait 0 click", "wait", "", false},
        {"wait 0 click", "fade", nullptr, false},
        {"wait 0 click", "", nullptr, false},
        {"wait 0 click", nullptr, nullptr, false},
    };
    for (const Row& row : rows) {
        loop_->Clear();
        loop_->RunScript(row.running, nullptr);
        // RunScript only queues, so without this update the signal would find nothing running and
        // even the matching rows would fail.
        loop_->Update(0.25f);
        ASSERT_TRUE(loop_->IsBusy());
        loop_->EventDone(row.word, row.arg1);
        EXPECT_EQ(!loop_->IsBusy(), row.completes)
            << row.running << " / " << (row.word ? row.word : "none");
    }

    // A wait ended by its signal leaves no timer running into the next command.
    loop_->Clear();
    loop_->RunScript("wait 5 click", nullptr);
    loop_->Update(0.25f);
    loop_->EventDone("wait", nullptr);
    EXPECT_EQ(loop_->GetWaitTimer(), 0.0f);

    // Signals while nothing runs are ignored, even for the queued front command.
    loop_->Clear();
    loop_->EventDone("wait", nullptr);
    loop_->RunScript("wait 0 click", nullptr);
    loop_->EventDone("wait", nullptr);
    EXPECT_EQ(loop_->GetQueueLength(), 1u);
}

TEST_F(EventLoopTest, IsCurrentMatchesTheRunningCommand) {
    loop_->RunScript("wait 0 click", nullptr);
    EXPECT_FALSE(loop_->IsCurrent("wait", nullptr)) << "queued is not running";
    // IsBusy is already true for a command that is merely queued, so it cannot replace IsCurrent
    // as a test for a running one.
    EXPECT_TRUE(loop_->IsBusy());
    loop_->Update(0.25f);
    EXPECT_TRUE(loop_->IsCurrent("WAIT", nullptr));
    EXPECT_TRUE(loop_->IsCurrent("wait", "0"));
    EXPECT_FALSE(loop_->IsCurrent("wait", "1"));
    EXPECT_FALSE(loop_->IsCurrent("tutorial", nullptr));
    loop_->Clear();
    EXPECT_FALSE(loop_->IsBusy());
    EXPECT_FALSE(loop_->IsCurrent("wait", nullptr));
}

TEST_F(EventLoopTest, TheProfileIsSavedWhenTheQueueEmpties) {
    loop_->RunScript("tag t 5, wait 0.5", nullptr);
    loop_->Update(0.25f);  // the tag finishes at once, the wait is still queued
    EXPECT_EQ(GetNodeTag("t"), 5);
    EXPECT_FALSE(SlotWritten());
    // This update starts the wait, and the next two give it 0.25 + 0.25 s. Only the last of them
    // empties the queue, and with that comes the save.
    loop_->Update(0.25f);
    loop_->Update(0.25f);
    EXPECT_FALSE(SlotWritten());
    loop_->Update(0.25f);
    ASSERT_FALSE(loop_->IsBusy());
    ASSERT_TRUE(SlotWritten());
    EXPECT_EQ(SavedProfile().tagValues[2], 5);
}

// A save needs a command that finishes and leaves the queue empty. A fully gated script queues
// nothing, Clear drops commands without finishing them, and a profile with an empty name is not
// written even though its tag command completes.
TEST_F(EventLoopTest, NothingIsSavedWithoutACompletionThatEmptiesTheQueue) {
    struct Row {
        const char* name;
        const char* script;
        bool clearAfterFirstFrame;
        bool nameless;
    } rows[] = {
        {"all gated off", "(0), tag t 5, show x", false, false},
        {"cleared while running", "wait 1, tag t 2", true, false},
        {"profile without a name", "tag t 5", false, true},
    };
    for (const Row& row : rows) {
        Profile().name = row.nameless ? "" : "Ann";
        loop_->Clear();
        loop_->RunScript(row.script, nullptr);
        loop_->Update(0.25f);
        if (row.clearAfterFirstFrame) loop_->Clear();
        // Uncleared, "wait 1, tag t 2" would take 1 + 4 + 1 = 6 frames. Nine in all are enough for
        // a command that survived Clear to show up as a save.
        for (int i = 0; i < 8; ++i) loop_->Update(0.25f);
        EXPECT_FALSE(loop_->IsBusy()) << row.name;
        EXPECT_FALSE(SlotWritten()) << row.name;
    }

    // An engine that is not the registered one never saves.
    Profile().name = "Ann";
    // The name is set again first, so an empty name cannot be the reason why nothing is written.
    // Constructing a second loop leaves g_pEventLoop as it was.
    CEventLoop other;
    EXPECT_NE(g_pEventLoop, &other);
    other.RunScript("tag t 3", nullptr);
    other.Update(0.25f);
    EXPECT_FALSE(other.IsBusy());
    EXPECT_FALSE(SlotWritten());
}

TEST_F(EventLoopTest, AFadeStartedByACompletionStillEndsInASave) {
    loop_->RunScript("wait 0.25, fade in", nullptr);
    loop_->Update(0.25f);
    EXPECT_FALSE(SlotWritten());
    // The wait ends here with the fade still queued, so its own completion does not empty the
    // queue. The fade follows in the same frame, and the save has to come from that chained
    // completion.
    loop_->Update(0.25f);
    EXPECT_FALSE(loop_->IsBusy());
    EXPECT_TRUE(SlotWritten());
}

// The loop holds one object for the whole queue, not one per command, and every RunScript call
// replaces it, including the nested run of an event. After "mark this, event open_box" the pointer
// is already null while "mark this" is still waiting in the queue.
TEST_F(EventLoopTest, TheThisObjectFollowsTheLatestScript) {
    // "mark" is no command word: it completes at once and never touches the stand-in objects.
    loop_->RunScript("mark this", Object(0));
    EXPECT_EQ(loop_->GetThisObject(), Object(0));
    loop_->Update(0.25f);
    EXPECT_EQ(loop_->GetThisObject(), Object(0)) << "an ordinary command keeps it";

    loop_->RunScript("mark this, event open_box", Object(1));
    EXPECT_EQ(loop_->GetThisObject(), nullptr) << "the expansion runs with no object";
    loop_->RunScript("", Object(2));
    EXPECT_EQ(loop_->GetThisObject(), Object(2)) << "set even by an empty script";
    loop_->Clear();
    EXPECT_EQ(loop_->GetThisObject(), Object(2)) << "clearing keeps it";

    // The queue was cleared above, so a single update is enough to reach and finish the scene
    // command.
    loop_->RunScript("scene open menu", Object(1));
    loop_->Update(0.25f);
    EXPECT_EQ(loop_->GetThisObject(), nullptr) << "a completed scene command forgets it";

    loop_->RunScript("mark x", Object(0));
    // ForgetObject compares pointers: another object going away must leave the current one in
    // place.
    loop_->ForgetObject(Object(1));
    EXPECT_EQ(loop_->GetThisObject(), Object(0));
    loop_->ForgetObject(Object(0));
    EXPECT_EQ(loop_->GetThisObject(), nullptr);
}

// Each row starts from 3. No value sets 1, a plain number replaces the value, and a sign makes it
// relative: +2 gives 5 and -1 gives 2. A value without digits counts as 0.
TEST_F(EventLoopTest, TagCommandsSetAddAndSubtract) {
    struct Row {
        const char* script;
        int16_t value;
    } rows[] = {
        {"tag t", 1}, {"tag t 5", 5}, {"tag t +2", 5}, {"tag t -1", 2}, {"TAG T 0", 0},
        {"tag t x", 0},
    };
    for (const Row& row : rows) {
        // The relative rows depend on this reset. The queue needs none, because a tag command
        // finishes within the one update.
        SetNodeTag("t", 3);
        loop_->RunScript(row.script, nullptr);
        loop_->Update(0.25f);
        EXPECT_EQ(GetNodeTag("t"), row.value) << row.script;
        EXPECT_EQ(Profile().tagValues[2], static_cast<uint8_t>(row.value)) << row.script;
    }
    // The command does not create a tag that the table lacks; -1 is how GetNodeTag reports an
    // unlisted one.
    loop_->RunScript("tag unlisted 4", nullptr);
    loop_->Update(0.25f);
    EXPECT_EQ(GetNodeTag("unlisted"), -1);
}

// The three forms differ: "node set N" only changes the profile, a bare "node" continues the
// profile's chapter at lastScene, and "node N" starts chapter N afresh with its "start" script.
// The blocks build on each other, since the profile stays at chapter 3 after the first.
TEST_F(EventLoopTest, NodeCommandsStartChaptersBehindThemselves) {
    // Non-default values, so that the reset made by "node set" can be seen.
    Profile().lastScene = "hall_main";
    Profile().tagValues[0] = 4;
    loop_->RunScript("node set 3, show after", nullptr);
    loop_->Update(0.25f);
    EXPECT_EQ(Profile().node, 3);
    EXPECT_EQ(Profile().tagValues[0], 0) << "the chapter's progress is reset";
    EXPECT_STREQ(Profile().lastScene.c_str(), "");
    EXPECT_EQ(Queued(), (Commands{"show/after"})) << "nothing is loaded or run";

    loop_->Clear();
    loop_->RunScript("node set 21, node set 0", nullptr);
    FramesUntilIdle(0.25f);
    EXPECT_EQ(Profile().node, 3) << "chapters outside 1..20 are refused";

    loop_->Clear();
    Profile().lastScene = "crypt";
    loop_->RunScript("node, show after", nullptr);
    loop_->Update(0.25f);
    // The continue script is queued behind what was already queued.
    EXPECT_EQ(Queued(), (Commands{"show/after", "fade/out", "scene/change/crypt", "fade/in"}));

    loop_->Clear();
    // lastScene was set to "crypt" above. Unlike the bare form, the numbered one does not continue
    // there but clears it.
    loop_->RunScript("node 3", nullptr);
    loop_->Update(0.25f);
    EXPECT_EQ(Queued(), (Commands{"scene/change/lane"}));
    EXPECT_STREQ(Profile().lastScene.c_str(), "");
}

}  // namespace
