#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_tarot.h"
#include "engine/scene/script_conditions.h"
#include "shell/d3d.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;
using Numbers = std::vector<int16_t>;

constexpr int kRing = CPuzzleTarot::kRingPlaces;
constexpr int kInner = CPuzzleTarot::kInnerPlaces;
constexpr const char* kSides[] = {"top", "right", "bottom", "left"};

// The card numbers dealt to the ring: 1 to 12, places 0, 4, 8 and 12 empty.
Numbers DealtRing() {
    Numbers ring(kRing, 0);
    int16_t next = 1;
    for (int place = 0; place < kRing; ++place)
        if (place % 4) ring[size_t(place)] = next++;
    return ring;
}

// The table fills the screen, so the ring's centre is (512, 384). The twelve card pictures
// (60 by 100) come with the scene, which never shows them; a frame stands in the foreground.
// Hot spots turn the ring and swap at each side; one shows only while a card can go in at the
// top.
void BuildFortune(PuzzleGame& game, bool listTags = true) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_fortune", "puzzle_tarot");
    scene.Sprite("scenes\\test\\fortune_game_back.png").At(0, 0, -5000).Picture(1024, 768, 0xFF203020u);
    for (int card = 1; card <= CPuzzleTarot::kCards; ++card)
        scene.Sprite("scenes\\penny\\fortune\\tarot" + std::to_string(card) + ".png")
            .At(0, 0, 10)
            .Picture(60, 100, 0xFF000000u | uint32_t(0x0F0F0F * card))
            .Hidden();
    scene.Sprite("scenes\\test\\fortune_frame.png").At(1000, 0, 5000).Picture(8, 8);
    scene.HotSpot("scenes\\test\\fortune_left").Hit(0, 560, 100, 640).Script("action rotate left");
    scene.HotSpot("scenes\\test\\fortune_right").Hit(924, 560, 1024, 640).Script("action rotate right");
    for (int side = 0; side < kInner; ++side)
        scene.HotSpot(std::string("scenes\\test\\fortune_swap_") + kSides[side])
            .Hit(200 + 100 * side, 600, 290 + 100 * side, 650)
            .Script(std::string("action swap ") + kSides[side]);
    scene.HotSpot("scenes\\test\\fortune_top_in_sign").Hit(0, 0, 10, 10).Visible("action swap top_in");
    if (listTags) {
        for (int place = 0; place < kRing; ++place) game.Chapter().Tag("outer" + std::to_string(place));
        for (int place = 0; place < kInner; ++place) game.Chapter().Tag("inner" + std::to_string(place));
    }
    game.Chapter().Tag("tarot_done").Event("puzzle_tarot", "tag tarot_done +1");
    game.AddSounds({"sounds\\slide_long.ogg", "sounds\\slide_short.ogg"});
}

Numbers SavedRing(PuzzleGame& game) {
    Numbers numbers;
    for (int place = 0; place < kRing; ++place) numbers.push_back(game.Tag("outer" + std::to_string(place)));
    return numbers;
}

Numbers SavedInner(PuzzleGame& game) {
    Numbers numbers;
    for (int place = 0; place < kInner; ++place) numbers.push_back(game.Tag("inner" + std::to_string(place)));
    return numbers;
}

Numbers RingOf(const CPuzzleTarot& tarot) {
    Numbers numbers;
    for (int place = 0; place < kRing; ++place) numbers.push_back(int16_t(tarot.Ring(place).card + 1));
    return numbers;
}

Numbers InnerOf(const CPuzzleTarot& tarot) {
    Numbers numbers;
    for (int place = 0; place < kInner; ++place) numbers.push_back(int16_t(tarot.Inner(place).card + 1));
    return numbers;
}

void Save(PuzzleGame& game, const Numbers& ring, const Numbers& inner) {
    std::string script;
    for (int place = 0; place < kRing; ++place)
        script += (place ? ", tag outer" : "tag outer") + std::to_string(place) + " " +
                  std::to_string(ring[size_t(place)]);
    for (int place = 0; place < kInner; ++place)
        script += ", tag inner" + std::to_string(place) + " " + std::to_string(inner[size_t(place)]);
    game.Script(script);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
}

// Every card exactly once over the ring and the inner places.
bool EachCardOnce(const Numbers& ring, const Numbers& inner) {
    Numbers all = ring;
    all.insert(all.end(), inner.begin(), inner.end());
    all.erase(std::remove(all.begin(), all.end(), int16_t(0)), all.end());
    std::sort(all.begin(), all.end());
    Numbers cards;
    for (int16_t card = 1; card <= CPuzzleTarot::kCards; ++card) cards.push_back(card);
    return all == cards;
}

// Where a card of 60 by 100 stands at this angle on a circle of this radius about the centre.
void Corner(float degrees, float radius, float* x, float* y) {
    const float radians = degrees * 0.017453292f;
    *x = 512.0f + std::sin(radians) * radius - 11.0f - 30.0f;
    *y = 384.0f - std::cos(radians) * radius - 50.0f;
}

// The ring turned by one place to the left of the dealt order: one turn right solves it.
Numbers OneTurnFromSolved() {
    const Numbers dealt = DealtRing();
    Numbers ring(kRing, 0);
    for (int place = 0; place < kRing; ++place) ring[size_t(place)] = dealt[size_t((place + 1) % kRing)];
    return ring;
}

TEST(TarotPuzzle, AFirstVisitShufflesTheDealAndTheTagsKeepIt) {
    PuzzleGame game;
    BuildFortune(game);
    ASSERT_TRUE(game.Start(21));
    auto* tarot = game.ControllerAs<CPuzzleTarot>();
    ASSERT_NE(tarot, nullptr);
    ASSERT_FALSE(tarot->IsInert());
    EXPECT_EQ(tarot->m_kind, PUZZLE_KIND_PUZZLE);
    EXPECT_FALSE(tarot->IsSolved());
    const Numbers ring = RingOf(*tarot);
    EXPECT_NE(ring, DealtRing());
    EXPECT_EQ(InnerOf(*tarot), Numbers(kInner, 0));
    for (int place : {0, 4, 8, 12}) EXPECT_EQ(ring[size_t(place)], 0) << "shuffled among the cards only";
    EXPECT_TRUE(EachCardOnce(ring, InnerOf(*tarot)));
    EXPECT_EQ(SavedRing(game), ring);
    EXPECT_EQ(SavedInner(game), Numbers(kInner, 0));
    // The solution is the deal.
    for (int place = 0; place < kRing; ++place)
        EXPECT_EQ(tarot->Solution(place) + 1, DealtRing()[size_t(place)]) << place;
    // Each card stands on its place, turned to its angle about its middle.
    for (int place = 0; place < kRing; ++place) {
        const int16_t card = tarot->Ring(place).card;
        if (card < 0) continue;
        float x, y;
        Corner(22.5f * float(place), 255.0f, &x, &y);
        EXPECT_NEAR(tarot->Card(card)->m_position.x, x, 0.01f) << place;
        EXPECT_NEAR(tarot->Card(card)->m_position.y, y, 0.01f) << place;
        EXPECT_EQ(tarot->Card(card)->m_position.z, 10.0f + float(place));
        EXPECT_EQ(tarot->CardAngle(card), 22.5f * float(place));
        EXPECT_EQ(tarot->Card(card)->m_rotationCentre.x, 30.0f);
        EXPECT_EQ(tarot->Card(card)->m_rotationCentre.y, 50.0f);
    }

    // The cards show in front of the table: each one's middle is its colour.
    game.Frame(16);
    for (int place : {1, 6, 15}) {
        const CObjSprite* card = tarot->Card(tarot->Ring(place).card);
        const int x = int(card->m_position.x) + 30, y = int(card->m_position.y) + 50;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels));
        EXPECT_EQ(pixels.at(0) | 0xFF000000u,
                  0xFF000000u | uint32_t(0x0F0F0F * (tarot->Ring(place).card + 1)))
            << place;
    }

    ASSERT_TRUE(game.Visit("test_fortune", kQuickFrameMs));
    tarot = game.ControllerAs<CPuzzleTarot>();
    EXPECT_EQ(RingOf(*tarot), ring);
    EXPECT_EQ(InnerOf(*tarot), Numbers(kInner, 0));
}

TEST(TarotPuzzle, DamagedTagsAreDealtAgain) {
    PuzzleGame game;
    BuildFortune(game);
    ASSERT_TRUE(game.Start(22));
    struct Case {
        const char* what;
        int place;       // changed from a good board
        int16_t value;
        bool innerPlace;
    };
    const Case cases[] = {
        {"a number past the cards", 1, 13, false},
        {"a card twice", 1, 3, false},
        {"a card missing", 1, 0, false},
        {"a card twice, in an inner place", 2, 5, true},
        {"a byte far past the cards", 3, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Numbers ring = OneTurnFromSolved(), inner(kInner, 0);
        (c.innerPlace ? inner : ring)[size_t(c.place)] = c.value;
        Save(game, ring, inner);
        ASSERT_TRUE(game.Visit("test_fortune", kQuickFrameMs));
        auto* tarot = game.ControllerAs<CPuzzleTarot>();
        EXPECT_TRUE(EachCardOnce(RingOf(*tarot), InnerOf(*tarot)));
        EXPECT_FALSE(tarot->IsSolved());
        EXPECT_NE(RingOf(*tarot), ring);
        EXPECT_EQ(InnerOf(*tarot), Numbers(kInner, 0)) << "a new deal leaves the inner places empty";
        EXPECT_EQ(SavedRing(game), RingOf(*tarot));
        EXPECT_EQ(SavedInner(game), InnerOf(*tarot));
    }
    // A good board with a card in an inner place is kept as it is.
    Numbers ring = OneTurnFromSolved(), inner(kInner, 0);
    std::swap(ring[0], inner[0]);
    Save(game, ring, inner);
    ASSERT_TRUE(game.Visit("test_fortune", kQuickFrameMs));
    auto* tarot = game.ControllerAs<CPuzzleTarot>();
    EXPECT_EQ(RingOf(*tarot), ring);
    EXPECT_EQ(InnerOf(*tarot), inner);
    float x, y;
    Corner(0.0f, 90.0f, &x, &y);
    EXPECT_NEAR(tarot->Card(inner[0] - 1)->m_position.x, x, 0.01f);
    EXPECT_NEAR(tarot->Card(inner[0] - 1)->m_position.y, y, 0.01f);
}

TEST(TarotPuzzle, AChapterWithoutTheTagsDealsEveryVisit) {
    PuzzleGame game;
    BuildFortune(game, false);
    ASSERT_TRUE(game.Start(23));
    auto* tarot = game.ControllerAs<CPuzzleTarot>();
    ASSERT_NE(tarot, nullptr);
    EXPECT_FALSE(tarot->IsSolved());
    EXPECT_TRUE(EachCardOnce(RingOf(*tarot), InnerOf(*tarot)));
    EXPECT_EQ(SavedRing(game), Numbers(kRing, -1));
    game.Action("rotate", "left");
    game.Seconds(0.5f, kQuickFrameMs);
    EXPECT_EQ(tarot->State(), TAROT_IDLE);
}

TEST(TarotPuzzle, TheRingTurnsOnePlaceLeftOrRight) {
    PuzzleGame game;
    BuildFortune(game);
    ASSERT_TRUE(game.Start());
    const Numbers start = OneTurnFromSolved();
    Save(game, start, Numbers(kInner, 0));
    ASSERT_TRUE(game.Visit("test_fortune", kQuickFrameMs));
    auto* tarot = game.ControllerAs<CPuzzleTarot>();
    ASSERT_NE(tarot, nullptr);
    ASSERT_EQ(RingOf(*tarot), start);

    // Left: the card of place 1 comes to the top after 0.375 seconds.
    const int16_t second = tarot->Ring(1).card;
    game.Action("rotate", "LEFT");
    EXPECT_EQ(tarot->State(), TAROT_TURNING);
    EXPECT_EQ(game.Sounds().Count("sounds\\slide_long.ogg"), 1);
    game.Frame(200);
    // On the way each card turns with the ring: 12 degrees of the 22.5.
    EXPECT_NEAR(tarot->CardAngle(second), 22.5f - 12.0f, 0.01f);
    float x, y;
    Corner(10.5f, 255.0f, &x, &y);
    EXPECT_NEAR(tarot->Card(second)->m_position.x, x, 0.01f);
    EXPECT_NEAR(tarot->Card(second)->m_position.y, y, 0.01f);
    // Nothing else starts meanwhile, and no swap is possible.
    game.Action("rotate", "right");
    game.Action("swap", "top");
    EXPECT_FALSE(EvalCondition("action swap top_in"));
    EXPECT_FALSE(EvalCondition("action swap top_out"));
    EXPECT_EQ(game.Sounds().Count("sounds\\slide_long.ogg"), 1);
    EXPECT_EQ(game.Sounds().Count("sounds\\slide_short.ogg"), 0);
    game.Frame(175);
    EXPECT_EQ(tarot->State(), TAROT_IDLE);
    EXPECT_EQ(tarot->Ring(0).card, second);
    EXPECT_EQ(tarot->CardAngle(second), 0.0f);
    Numbers left(kRing, 0);
    for (int place = 0; place < kRing; ++place) left[size_t(place)] = start[size_t((place + 1) % kRing)];
    EXPECT_EQ(RingOf(*tarot), left);
    EXPECT_EQ(SavedRing(game), left);

    // Right, in one long frame: the card of place 15 comes to the top, at angle 0 not 360.
    const int16_t last = tarot->Ring(15).card;
    game.Action("rotate", "right");
    game.Frame(2000);
    EXPECT_EQ(tarot->Ring(0).card, last);
    EXPECT_EQ(RingOf(*tarot), start);
    ASSERT_GE(last, 0);
    EXPECT_EQ(tarot->CardAngle(last), 0.0f);

    // Other words and arguments turn nothing.
    game.Sounds().Quiet();
    for (const char* argument : {"up", "", "leftish"}) game.Action("rotate", argument);
    game.Action("spin", "left");
    EXPECT_EQ(tarot->State(), TAROT_IDLE);
    EXPECT_EQ(game.Sounds().Count("sounds\\slide_long.ogg"), 2);
    EXPECT_EQ(game.Tag("tarot_done"), 0);
}

TEST(TarotPuzzle, ACardSwapsBetweenTheRingAndTheInnerPlaceBesideIt) {
    PuzzleGame game;
    BuildFortune(game);
    ASSERT_TRUE(game.Start());
    // Ring places 0, 8 and 12 hold cards, ring place 4 none.
    Numbers ring = OneTurnFromSolved();
    std::swap(ring[3], ring[4]);
    Save(game, ring, Numbers(kInner, 0));
    ASSERT_TRUE(game.Visit("test_fortune", kQuickFrameMs));
    auto* tarot = game.ControllerAs<CPuzzleTarot>();
    ASSERT_NE(tarot, nullptr);
    CGameObject* sign = game.Object("fortune_top_in_sign");

    struct Condition {
        const char* argument;
        bool holds;
    };
    auto expect = [&](std::vector<Condition> conditions) {
        for (const Condition& c : conditions)
            EXPECT_EQ(EvalCondition((std::string("action swap ") + c.argument).c_str()), c.holds)
                << c.argument;
    };
    expect({{"top_in", true}, {"top_out", false}, {"right_in", false}, {"right_out", false},
            {"bottom_in", true}, {"bottom_out", false}, {"left_in", true}, {"TOP_IN", true},
            {"top", false}, {"middle_in", false}});
    EXPECT_FALSE(EvalCondition("action rotate top_in"));
    EXPECT_TRUE(sign->IsVisible());

    const int16_t card = tarot->Ring(0).card;
    game.Action("swap", "top");
    EXPECT_EQ(tarot->State(), TAROT_SWAPPING);
    EXPECT_EQ(game.Sounds().Count("sounds\\slide_short.ogg"), 1);
    game.Frame(250);
    // Half way between the ring and the inner place.
    float ringX, ringY, innerX, innerY;
    Corner(0.0f, 255.0f, &ringX, &ringY);
    Corner(0.0f, 90.0f, &innerX, &innerY);
    EXPECT_NEAR(tarot->Card(card)->m_position.y, (ringY + innerY) / 2.0f, 0.01f);
    game.Frame(250);
    EXPECT_EQ(tarot->State(), TAROT_IDLE);
    EXPECT_EQ(tarot->Inner(0).card, card);
    EXPECT_EQ(tarot->Ring(0).card, -1);
    EXPECT_NEAR(tarot->Card(card)->m_position.y, innerY, 0.01f);
    EXPECT_EQ(tarot->Card(card)->m_position.z, 10.0f);
    EXPECT_EQ(game.Tag("inner0"), card + 1);
    EXPECT_EQ(game.Tag("outer0"), 0);
    expect({{"top_in", false}, {"top_out", true}});
    EXPECT_FALSE(sign->IsVisible()) << "the scene's objects follow the board";

    // A swap where nothing can move runs for one frame, silently.
    game.Action("swap", "right");
    EXPECT_EQ(tarot->State(), TAROT_SWAPPING);
    game.Frame(16);
    EXPECT_EQ(tarot->State(), TAROT_IDLE);
    // A swap toward no side does nothing at all.
    for (const char* argument : {"", "middle", "top_in"}) {
        game.Action("swap", argument);
        EXPECT_EQ(tarot->State(), TAROT_IDLE) << argument;
    }
    EXPECT_EQ(game.Sounds().Count("sounds\\slide_short.ogg"), 1);

    // The same swap again brings the card back out.
    game.Action("swap", "Top");
    game.Frame(600);
    EXPECT_EQ(tarot->Ring(0).card, card);
    EXPECT_EQ(tarot->Inner(0).card, -1);
    EXPECT_EQ(tarot->CardAngle(card), 0.0f);
    EXPECT_EQ(tarot->Card(card)->m_position.z, 10.0f);
    EXPECT_TRUE(sign->IsVisible());
    EXPECT_EQ(game.Sounds().Count("sounds\\slide_short.ogg"), 2);
}

TEST(TarotPuzzle, PlaysToCompletionOnceThroughTheHotSpots) {
    PuzzleGame game;
    BuildFortune(game);
    ASSERT_TRUE(game.Start());
    // One turn right from solved, with the top card taken into the inner place.
    Numbers ring = OneTurnFromSolved(), inner(kInner, 0);
    std::swap(ring[0], inner[0]);
    Save(game, ring, inner);
    ASSERT_TRUE(game.Visit("test_fortune", kQuickFrameMs));
    auto* tarot = game.ControllerAs<CPuzzleTarot>();
    ASSERT_NE(tarot, nullptr);
    auto click = [&](float x, float y) {
        game.Click(x, y);
        game.Frame(0);
        game.Seconds(0.6f, 50);
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
    };
    click(980, 600);  // turn right: the ring is dealt, but a card is still inside
    EXPECT_FALSE(tarot->IsSolved());
    EXPECT_EQ(game.Tag("tarot_done"), 0);
    click(50, 600);   // back left
    click(245, 625);  // swap at the top: the card comes out
    EXPECT_EQ(InnerOf(*tarot), Numbers(kInner, 0));
    EXPECT_EQ(game.Tag("tarot_done"), 0);
    click(980, 600);
    EXPECT_TRUE(tarot->IsSolved());
    EXPECT_EQ(RingOf(*tarot), DealtRing());
    EXPECT_EQ(game.Tag("tarot_done"), 1);

    // Moves that leave the board solved, and a round trip, complete nothing again.
    click(445, 625);  // swap at the right: nothing moves
    click(50, 600);
    click(980, 600);
    EXPECT_TRUE(tarot->IsSolved());
    EXPECT_EQ(game.Tag("tarot_done"), 1);

    // Solved is kept: the next visit finds the dealt order.
    ASSERT_TRUE(game.Visit("test_fortune", kQuickFrameMs));
    EXPECT_TRUE(game.ControllerAs<CPuzzleTarot>()->IsSolved());
}

}  // namespace
