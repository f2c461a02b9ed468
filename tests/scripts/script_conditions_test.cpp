/*
 * Tests EvalCondition, which reduces a condition text to true or false from the state of the game.
 * The fixture prepares that state once per test: tags and items through the profile and the
 * tables, and a current scene with a controller that records what it is asked. Most cases sit in
 * one truth table; the other tests cover terms answered by other components, random terms, events
 * that refer to themselves and overlong text.
 */
#include "engine/scene/script_conditions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/game/in_game_bar.h"
#include "engine/scene/puzzle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/random.h"
#include "shell/text_util.h"
#include "tests/scripts/script_fixture.h"

namespace {

using content::ChapterTableWriter;

// Answers "ready" and keeps the argument it was asked with.
class ReadyController : public CPuzzle {
public:
    // The argument is recorded before the word is checked, so words it does not answer are
    // recorded too. It must not be null, since it is assigned to a std::string; a term without an
    // argument is expected to pass "".
    bool TestAction(const char* word, const char* argument) override {
        lastArgument = argument;
        return CompareNoCase(word, "ready") == 0;
    }
    std::string lastArgument;
};

// Chapter 1 with tag a unlisted, b = 0, c = 3; key carried, map used, book_herbs carried;
// events over those tags; the current scene "hall_main" whose controller answers "ready".
class ScriptConditionsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        std::string node = ChapterTableWriter()
                               .Section("tags")
                               .Tag("b")
                               .Tag("c")
                               .Section("inventory")
                               .Item("key", "Key")
                               .Item("map", "Map")
                               .Section("events")
                               .Event("ev", "tag c, tag b")
                               .Event("either", "tag c | tag b")
                               .Event("self", "event self")
                               .Event("twice", "event twice, event twice, event twice")
                               .Event("empty_script", "")
                               .Text();
        std::string books =
            ChapterTableWriter().Section("inventory").Item("book_herbs", "Herbs").Text();
        Profile().node = 1;
        // Slots follow the listing order: 0 is tag b, left at 0, and 1 is tag c. The item slots
        // work the same way. All of it is set before LoadNode, so the chapter is loaded with these
        // values.
        Profile().tagValues[1] = 3;
        Profile().itemStates[0] = ITEM_CARRIED;
        Profile().itemStates[1] = ITEM_USED;
        Profile().bookStates[0] = ITEM_CARRIED;
        WriteTables({{content::NodeTablePath(1), node}, {content::BOOKS_TABLE_PATH, books}});
        LoadNode(1);
        scene_.m_sceneName = "scenes\\hall_main\\hall_main.mor";
        scene_.m_controller = std::make_unique<ReadyController>();
        g_pCurrentScene = &scene_;
    }
    // The global points at a member of this fixture, so it is reset before the fixture is
    // destroyed.
    void TearDown() override {
        g_pCurrentScene = nullptr;
        ScriptFixture::TearDown();
    }

    void Hold(const char* item) { bar_.m_heldItem = item ? FindInventoryItem(item) : nullptr; }
    // The downcast relies on SetUp having installed a ReadyController and on no test replacing it.
    const std::string& LastArgument() const {
        return static_cast<ReadyController*>(scene_.m_controller.get())->lastArgument;
    }

    CInGameBar bar_;
    CScene scene_;
};

// An unlisted tag reads as -1 and a bare tag term needs a value above 0, so "tag a" fails while
// "tag a <0" holds. A used item still counts for "has". With "and" a list of empty terms is true,
// with "or" it is false, hence ",," against ",|,". "rand 1" can only draw 0, so it always holds.
// Unknown and empty events count as true.
TEST_F(ScriptConditionsTest, TruthTable) {
    struct Row {
        const char* condition;
        bool expected;
    } rows[] = {
        {"", true},
        {"1", true},
        {"0", false},
        {"!0", true},
        {"tag a", false},
        {"!tag a", true},
        {"tag b", false},
        {"tag c", true},
        {"tag b 0", true},
        {"tag a 0", false},
        {"tag a -1", true},
        {"tag a <0", true},
        {"tag c >2", true},
        {"tag c <3", false},
        {"tag c 3", true},
        {"tag c x", false},  // no digits: compared with 0
        {"TAG C", true},
        {"has key", true},
        {"has map", true},
        {"has book_herbs", true},
        {"has nothing", false},
        {"used map", true},
        {"used key", false},
        {"has key, !used key", true},
        {"has map, !used map", false},
        {"has nothing | has key, has zzz", true},  // any "|" makes every separator an "or"
        {"has key, has zzz", false},
        {"node 1", true},
        {"node 2", false},
        {"node 1, (tag b | tag c)", true},
        {"node 1, (tag b | tag c), has zzz", true},  // text after the group is dropped
        {"node 1, (tag b, tag c)", false},
        {"(tag c), has zzz", true},
        {"has zzz | (tag c", true},  // a group without ")" runs to the end
        {"(tag c (has zzz), has key)", true},  // a "(" inside a group ends it
        {"has key,  !has key", false},  // two spaces: "!has" is an unknown word
        {"has key, !has key", false},
        {" !has zzz", true},
        {"  !has zzz", false},
        {"!debug", true},
        {"!nonsense", true},
        {"pcver", true},
        {"wiiver", false},
        {"macver | dsver | survey | cheat | debug", false},
        {"event ev", false},
        {"event either", true},
        {"!event ev", true},
        {"event unknown", true},
        {"event empty_script", true},
        {",,", true},
        {",|,", false},
        {"rand 1", true},
        {"rand 0", false},
        {"rand 65536", false},  // 0 once cut to 16 bits
        {"rand -3", false},
        {"!rand 0", true},
        {"scene hall", true},
        {"scene HALL_MAIN.MOR", true},
        {"scene crypt", false},
        {"using key", false},
        {"action ready", true},
        {"action other", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EvalCondition(row.condition), row.expected) << row.condition;
    EXPECT_TRUE(EvalCondition(nullptr));
}

// "using" compares the held item's name without regard to case, and "action" hands its third word
// to the scene's controller.
TEST_F(ScriptConditionsTest, TermsAskTheComponentsThatAnswerThem) {
    Hold("key");
    EXPECT_TRUE(EvalCondition("using KEY"));
    EXPECT_FALSE(EvalCondition("using map"));

    EXPECT_TRUE(EvalCondition("action ready now"));
    EXPECT_EQ(LastArgument(), "now");
    EXPECT_TRUE(EvalCondition("action ready"));
    EXPECT_EQ(LastArgument(), "");

    // Without a current scene scene and action terms are false.
    g_pCurrentScene = nullptr;
    EXPECT_FALSE(EvalCondition("scene hall"));
    EXPECT_FALSE(EvalCondition("action ready"));
}

// Both loops start from the same seed, so the counts agree only if "rand 3" uses the game's
// generator in the same way: one draw below 3 per evaluation, true on 0. An extra draw would shift
// the sequence.
TEST_F(ScriptConditionsTest, RandomTermsFollowTheGameGenerator) {
    for (uint32_t seed : {1u, 77u, 12345u}) {
        GameSeedRandom(seed);
        int expected = 0;
        for (int i = 0; i < 50; ++i) expected += GameRandomBelow(3) == 0;
        GameSeedRandom(seed);
        int got = 0;
        for (int i = 0; i < 50; ++i) got += EvalCondition("rand 3");
        EXPECT_EQ(got, expected) << seed;
    }
}

// Endless recursion yields false, and a "!" in front of the event still inverts that result.
TEST_F(ScriptConditionsTest, SelfReferringEventsEndWithoutFaulting) {
    EXPECT_FALSE(EvalCondition("event self"));
    EXPECT_TRUE(EvalCondition("!event self"));
    EXPECT_FALSE(EvalCondition("event twice"));
    EXPECT_TRUE(EvalCondition("event ev | event either")) << "evaluation goes on afterwards";
}

TEST_F(ScriptConditionsTest, OverlongTextIsCut) {
    std::string longWord(300, 'w');
    // The cut word names no listed tag, so it reads as -1 and the term is false.
    EXPECT_FALSE(EvalCondition(("tag " + longWord).c_str()));
    EXPECT_TRUE(EvalCondition(("tag c | " + longWord).c_str()));
    // The condition is cut at 255 characters: the false term beyond them is never seen.
    std::string trues;
    // 128 times "1," makes 256 characters, so the ",0" added below starts beyond the cut at 255.
    // In the second check the 0 is the third term and is seen.
    for (int i = 0; i < 128; ++i) trues += "1,";
    EXPECT_TRUE(EvalCondition((trues + ",0").c_str()));
    EXPECT_FALSE(EvalCondition(("1,1,0," + trues).c_str()));
    std::string manyWords = "tag c";
    for (int i = 0; i < 80; ++i) manyWords += " x";
    // The value "x" counts as 0 and c is 3, so the term is false. A bare "tag c" would be true,
    // which shows that the third word was used.
    EXPECT_FALSE(EvalCondition(manyWords.c_str())) << "the value is the third word";
}

}  // namespace
