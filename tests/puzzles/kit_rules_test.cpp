/*
 * Checks the rules puzzles share apart from drawing: random deals, action words, typed sequences,
 * click selection, tag arrays and the completion latch. Most tests run a table of inputs through
 * one helper and compare the result and the state left behind. Deals draw from one shared
 * generator, so a test that expects certain draws seeds it first. The tag and latch tests start a
 * small game, because tags and events belong to a chapter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "controllers/puzzles/kit/select_swap.h"
#include "controllers/puzzles/kit/sequence_input.h"
#include "controllers/puzzles/kit/tag_array.h"
#include "shell/random.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using Values = std::vector<int16_t>;

// The game's generator written out again: the deal must follow it draw for draw.
class ReferenceGenerator {
public:
    explicit ReferenceGenerator(uint32_t seed) : m_state(seed) {}
    // The 32-bit state wraps by unsigned overflow, and bits 16 to 30 make the draw. From seed 1
    // the state becomes 2745024, the draw is 41, and Below(20) gives 1. n must be above zero.
    int Below(int n) {
        m_state = m_state * 214013u + 2531011u;
        return int((m_state >> 16) & 0x7FFF) % n;
    }

private:
    uint32_t m_state;
};

// Draws until each value has come up once, throwing repeats away. A shuffle would also give a
// permutation, but it would use the generator differently and the two would part.
Values ReferencePermutation(uint32_t seed, int n) {
    ReferenceGenerator generator(seed);
    Values dealt;
    std::vector<bool> taken(size_t(n), false);
    while (int(dealt.size()) < n) {
        int value = generator.Below(n);
        // A repeat still costs a draw: the generator has already moved on, and the real deal must
        // waste the same draws.
        if (taken[size_t(value)]) continue;
        taken[size_t(value)] = true;
        dealt.push_back(int16_t(value));
    }
    return dealt;
}

TEST(RandomDeals, PermutationsFollowTheSeededGeneratorPlaceByPlace) {
    // The largest seed makes the state wrap at once.
    for (uint32_t seed : {1u, 7u, 42u, 2024u, 0xFFFFFFFFu}) {
        for (int n : {1, 4, 20, 24}) {
            // Seeded again for each size, since the previous deal left the generator further
            // along.
            GameSeedRandom(seed);
            const Values dealt = DealPermutation(int16_t(n));
            EXPECT_EQ(dealt, ReferencePermutation(seed, n)) << seed << " " << n;
            EXPECT_TRUE(IsPermutation(dealt));
        }
    }
    EXPECT_TRUE(DealPermutation(0).empty());
    GameSeedRandom(3);
    // Just one place is free, so the answer is 1 whatever the seed.
    EXPECT_EQ(DrawUntaken(3, {true, false, true}), 1);
    // With nothing free it must answer -1 rather than draw for ever.
    EXPECT_EQ(DrawUntaken(2, {true, true}), -1);
    EXPECT_TRUE(IsIdentity({0, 1, 2}));
    EXPECT_FALSE(IsIdentity({0, 2, 1}));
}

TEST(RandomDeals, ADealComesAgainWhileItIsSolved) {
    int deals = 0;
    // The deal comes before the question: after deals 1 and 2 the board counts as solved, after
    // the third it does not, and the count is returned.
    EXPECT_EQ(DealUntilUnsolved([&] { ++deals; }, [&] { return deals < 3; }), 3);
    EXPECT_EQ(DealUntilUnsolved([] {}, [] { return false; }), 1);
    EXPECT_EQ(DealUntilUnsolved([] {}, [] { return true; }), kMaxDeals) << "a deal always ends";

    // A board of four that starts solved only when it is the identity.
    GameSeedRandom(1);
    Values board;
    int made = DealUntilUnsolved([&] { board = DealPermutation(4); },
                                 [&] { return IsIdentity(board); });
    EXPECT_FALSE(IsIdentity(board));
    EXPECT_GE(made, 1);
}

TEST(ActionWords, WordsIgnoreCaseAndNumbersMustBeWholeAndInRange) {
    EXPECT_TRUE(IsActionWord("Turn", "turn"));
    EXPECT_FALSE(IsActionWord("turns", "turn"));
    EXPECT_FALSE(IsActionWord(nullptr, "turn"));
    struct Case {
        const char* argument;
        bool valid;
        int number;
    };
    // The range 0 to 16 includes both ends. Only digits pass, so signs, blanks and stray letters
    // are refused; leading zeros are harmless, and a number too big for an int is refused, not
    // wrapped.
    const Case cases[] = {
        {"0", true, 0},    {"16", true, 16},   {"17", false, 0}, {"-1", false, 0},
        {"", false, 0},    {"3x", false, 0},   {"x3", false, 0}, {" 3", false, 0},
        {"+3", false, 0},  {"007", true, 7},   {"9999999999", false, 0},
    };
    for (const Case& c : cases) {
        int number = -99;
        EXPECT_EQ(ActionNumber(c.argument, 0, 16, &number), c.valid) << "[" << c.argument << "]";
        // What a refused argument leaves in the output is not laid down, so it is not checked.
        if (c.valid) {
            EXPECT_EQ(number, c.number);
        }
    }
    // With no argument it must return before it touches the null output.
    EXPECT_FALSE(ActionNumber(nullptr, 0, 1, nullptr));
}

struct Recorder {
    // Adding a null pointer to a std::string is undefined, so both handlers count on getting a
    // real string.
    void Left(const char* argument) { heard += std::string("left:") + argument + ";"; }
    void Right(const char* argument) { heard += std::string("right:") + argument + ";"; }
    std::string heard;
};

TEST(ActionWords, DispatchRunsTheHandlerOfTheWord) {
    static const ActionRow<Recorder> kRows[] = {{"left", &Recorder::Left},
                                                {"right", &Recorder::Right}};
    Recorder recorder;
    EXPECT_TRUE(DispatchAction(&recorder, kRows, "LEFT", "1"));
    // A null argument must reach the handler as an empty string, which is why "right:;" is
    // expected below.
    EXPECT_TRUE(DispatchAction(&recorder, kRows, "right", nullptr));
    EXPECT_FALSE(DispatchAction(&recorder, kRows, "up", "2"));
    EXPECT_EQ(recorder.heard, "left:1;right:;");
}

TEST(SequenceInput, EntriesAreCheckedAsTheyComeOrWhenTheRowIsFull) {
    using R = CSequenceInput::Result;
    struct Case {
        const char* name;
        CSequenceInput::Check check;
        std::string entries;
        std::vector<R> results;
        int16_t count;
    };
    // Short names keep each row of results as readable as the entries it answers.
    const R A = CSequenceInput::INPUT_ACCEPTED, W = CSequenceInput::INPUT_WRONG,
            C = CSequenceInput::INPUT_COMPLETE, I = CSequenceInput::INPUT_IGNORED;
    // In "exc" the x is refused and the count stays at 1, so c is still matched against the second
    // place. In "xcadd" the x is accepted, the fourth entry brings the verdict, and the fifth is
    // ignored because the row is full.
    const Case cases[] = {
        {"each, right", CSequenceInput::CHECK_EACH, "ecad", {A, A, A, C}, 4},
        {"each, a wrong one is not taken", CSequenceInput::CHECK_EACH, "exc", {A, W, A}, 2},
        {"each, latched when complete", CSequenceInput::CHECK_EACH, "ecadecad",
         {A, A, A, C, I, I, I, I}, 4},
        {"at end, right", CSequenceInput::CHECK_AT_END, "ecad", {A, A, A, C}, 4},
        {"at end, wrong only when full", CSequenceInput::CHECK_AT_END, "xcadd", {A, A, A, W, I}, 4},
        {"case counts", CSequenceInput::CHECK_EACH, "E", {W}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSequenceInput input("ecad", c.check);
        std::vector<R> results;
        for (char entry : c.entries) results.push_back(input.Enter(int16_t(entry)));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(input.Count(), c.count);
    }
    CSequenceInput full("ab", CSequenceInput::CHECK_AT_END);
    // Right letters in the wrong order: nothing is said until the second entry fills the row.
    full.Enter('b');
    EXPECT_EQ(full.Enter('a'), CSequenceInput::INPUT_WRONG);
    full.Reset();
    EXPECT_EQ(full.Count(), 0);
    EXPECT_EQ(full.Enter('a'), CSequenceInput::INPUT_ACCEPTED);
    EXPECT_EQ(full.Enter('b'), CSequenceInput::INPUT_COMPLETE);
    // Reset reopens a row that was wrong, but not one that was completed.
    full.Reset();
    EXPECT_EQ(full.Enter('a'), CSequenceInput::INPUT_IGNORED) << "complete once per visit";
}

TEST(SelectSwap, ClicksSelectSwapOrMoveOrDropTheSelection) {
    using O = CSelectSwap::Outcome;
    struct Click {
        int16_t place;
        bool swappable;
        O outcome;
        int16_t selected;  // after
    };
    // The clicks of one case share a board, so each starts from the selection the one before it
    // left.
    struct Case {
        CSelectSwap::Refusal refusal;
        std::vector<Click> clicks;
    };
    // The two cases differ when a second place cannot be swapped: with 3 selected, 5 takes over
    // the selection; with 4 selected, 9 just clears it. Clicking the selected place again drops it
    // even if marked swappable, a miss leaves it alone, and a swap ends with nothing selected.
    const Case cases[] = {
        {CSelectSwap::REFUSE_MOVES_SELECTION,
         {{-1, true, CSelectSwap::CLICK_NOTHING, -1},
          {3, false, CSelectSwap::CLICK_SELECTED, 3},
          {3, true, CSelectSwap::CLICK_DESELECTED, -1},
          {3, false, CSelectSwap::CLICK_SELECTED, 3},
          {5, false, CSelectSwap::CLICK_SELECTED, 5},
          {-1, true, CSelectSwap::CLICK_NOTHING, 5},
          {2, true, CSelectSwap::CLICK_SWAP, -1}}},
        {CSelectSwap::REFUSE_DESELECTS,
         {{4, false, CSelectSwap::CLICK_SELECTED, 4},
          {9, false, CSelectSwap::CLICK_DESELECTED, -1},
          {4, false, CSelectSwap::CLICK_SELECTED, 4},
          {5, true, CSelectSwap::CLICK_SWAP, -1}}},
    };
    for (const Case& c : cases) {
        CSelectSwap board(c.refusal);
        for (const Click& click : c.clicks) {
            // Read before the click, which may change it: the result must name the place selected
            // beforehand, even when nothing happens.
            const int16_t before = board.Selected();
            const CSelectSwap::Click result = board.OnPlace(click.place, click.swappable);
            EXPECT_EQ(result.outcome, click.outcome) << click.place;
            EXPECT_EQ(result.first, before);
            EXPECT_EQ(result.second, click.place);
            EXPECT_EQ(board.Selected(), click.selected) << click.place;
        }
    }
    CSelectSwap hover(CSelectSwap::REFUSE_DESELECTS);
    // No place has this number, so the check below proves that Hover wrote to it.
    int16_t previous = 99;
    EXPECT_TRUE(hover.Hover(4, &previous));
    EXPECT_EQ(previous, -1) << "the first hover replaces no place";
    EXPECT_FALSE(hover.Hover(4, &previous));
    // Leaving the places counts as a change, so the caller learns which one to restore.
    EXPECT_TRUE(hover.Hover(-1, &previous));
    EXPECT_EQ(previous, 4);
}

TEST(TagArrays, ValuesAreCheckedBeforeTheyStandForAnArrangement) {
    // Both bounds are included.
    EXPECT_TRUE(AllWithin({0, 5, 3}, 0, 5));
    EXPECT_FALSE(AllWithin({0, 6}, 0, 5));
    EXPECT_FALSE(AllWithin({-1, 2}, 0, 5));
    // Strictly above: zeros do not count.
    EXPECT_TRUE(AnyAbove({0, 0, 1}, 0));
    EXPECT_FALSE(AnyAbove({0, -1, 0}, 0));
    EXPECT_TRUE(IsPermutation({2, 0, 1}));
    // A permutation of n holds each of 0 to n - 1 once, so a repeat, a 3 among three values or a
    // negative fails; an empty list passes.
    EXPECT_FALSE(IsPermutation({2, 2, 1}));
    EXPECT_FALSE(IsPermutation({0, 3, 1}));
    EXPECT_FALSE(IsPermutation({-1, 0}));
    EXPECT_TRUE(IsPermutation({}));

    // Against a chapter that lists the first three of four tags.
    puzzle_kit::PuzzleGame game;
    game.AddScene("test_tags", "");
    game.Chapter().Tag("glass1").Tag("glass2").Tag("glass3");
    ASSERT_TRUE(game.Start());
    // Numbering starts at 1, so index 3 is glass4, the one the chapter lacks.
    const CTagArray tags("glass%d", 1, 4);
    EXPECT_EQ(tags.Name(3), "glass4");
    // -1 marks the unlisted tag, apart from a listed one that holds 0.
    EXPECT_EQ(tags.Read(), (Values{0, 0, 0, -1}));
    // One value more than there are tags: the 9 has nowhere to go and is ignored.
    tags.Write({5, 6, 7, 8, 9});
    EXPECT_EQ(tags.Read(), (Values{5, 6, 7, -1})) << "an unlisted tag is never written";
    EXPECT_EQ(game.Tag("glass3"), 7);
}

TEST(SolvedLatch, TheCompletionRunsOncePerVisit) {
    puzzle_kit::PuzzleGame game;
    game.AddScene("test_latch", "");
    // The event adds one, so the tag counts how often it ran.
    game.Chapter().Tag("done").Event("puzzle_test", "tag done +1");
    ASSERT_TRUE(game.Start());
    CSolvedLatch latch;
    EXPECT_FALSE(latch.IsSolved());
    EXPECT_TRUE(latch.Complete("event puzzle_test"));
    EXPECT_FALSE(latch.Complete("event puzzle_test"));
    EXPECT_TRUE(latch.IsSolved());
    // Settled first, so that a second run of the event would have shown up as 2.
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("done"), 1);
}

}  // namespace
