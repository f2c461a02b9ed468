#include <gtest/gtest.h>

#include "controllers/puzzles/puzzle_cipher.h"
#include "engine/game/in_game_bar.h"
#include "tests/support/puzzle_kit/inert_check.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr uint32_t kPage = 0x303030u;
constexpr uint32_t kCard = 0xC02020u;
constexpr uint32_t kBar = 0x2040A0u;
constexpr uint32_t kMarker = 0x20A040u;
// The page's corner and the card's place on it (the corner + (36, 34)).
constexpr float kPageX = 200, kPageY = 100;
constexpr float kTargetX = 236, kTargetY = 134;
// The card, 100 by 60, starts on the page; clicks take it at its centre.
constexpr float kCardX = 600, kCardY = 300;
constexpr float kGrabX = 50, kGrabY = 30;

// A page reaching down under the bar, the card on it, a marker in the foreground beside the
// page, and the bar's picture; "cipher" is an item of the chapter.
void BuildBook(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_cipher", "puzzle_cipher");
    scene.Sprite("scenes\\test\\book_bells_back.png")
        .At(kPageX, kPageY, -10)
        .Picture(600, 600, 0xFF000000u | kPage);
    scene.Sprite("scenes\\test\\book_bells_cipher.png")
        .At(kCardX, kCardY, 10)
        .Picture(100, 60, 0xFF000000u | kCard);
    scene.Sprite("scenes\\test\\marker.png")
        .At(900, 100, 6000)
        .Picture(40, 40, 0xFF000000u | kMarker);
    game.AddInterfacePicture("interface\\uibar.png",
                             content::SolidPicture(1024, 156, 0xFF000000u | kBar));
    game.Chapter().Item("cipher", "Cipher card").Tag("cipher_locked");
}

CGameObject* Card(PuzzleGame& game) { return game.Object("book_bells_cipher"); }

// Takes the card at its centre and carries it so that its corner lies at (x, y).
void CarryTo(PuzzleGame& game, float x, float y) {
    CGameObject* card = Card(game);
    game.Click(card->m_position.x + kGrabX, card->m_position.y + kGrabY);
    game.Move(x + kGrabX, y + kGrabY);
    game.Frame(16);
}

TEST(CipherPuzzle, TheCardIsTakenInsideItsEdgeAndLocksWithinFourWholePixels) {
    PuzzleGame game;
    BuildBook(game);
    ASSERT_TRUE(game.Start());
    auto* cipher = game.ControllerAs<CPuzzleCipher>();
    ASSERT_NE(cipher, nullptr);
    ASSERT_FALSE(cipher->IsInert());
    EXPECT_EQ(cipher->m_kind, PUZZLE_KIND_NONE) << "no skip and no instructions";

    struct Pick {
        float x, y;
        bool takes;
    };
    // The card spans (600, 300)-(700, 360); five pixels inside its edge are not it.
    for (const Pick& p : {Pick{604, 330, false}, Pick{605, 330, true}, Pick{694, 330, true},
                          Pick{695, 330, false}, Pick{650, 304, false}, Pick{650, 305, true},
                          Pick{650, 354, true}, Pick{650, 355, false}}) {
        game.Click(p.x, p.y);
        EXPECT_EQ(cipher->IsCarrying(), p.takes) << p.x << "," << p.y;
        if (cipher->IsCarrying()) game.Click(p.x, p.y);  // let go where it is
        EXPECT_FALSE(cipher->IsCarrying());
        EXPECT_EQ(Card(game)->m_position.x, kCardX);
    }

    struct Lock {
        float dx, dy;  // from the card's place
        bool locks;
    };
    // Whole pixels of the position count, not of the distance: 4.9 to the right is 4, but
    // 4.9 to the left is 5.
    const Lock locks[] = {{5, 0, false},     {0, -5, false},   {-4.9f, 0, false},
                          {4.9f, -4, true}, {4, 4, true},      {-4, -4, true}, {0, 0, true}};
    for (const Lock& l : locks) {
        SCOPED_TRACE(testing::Message() << l.dx << "," << l.dy);
        game.Script("tag cipher_locked 0");
        ASSERT_TRUE(game.Visit("test_cipher", kQuickFrameMs));
        cipher = game.ControllerAs<CPuzzleCipher>();
        CarryTo(game, kTargetX + l.dx, kTargetY + l.dy);
        EXPECT_EQ(cipher->IsCarrying(), !l.locks);
        if (l.locks) {
            EXPECT_EQ(Card(game)->m_position.x, kTargetX) << "snapped onto its place";
            EXPECT_EQ(Card(game)->m_position.y, kTargetY);
            EXPECT_EQ(Card(game)->m_position.z, 10.0f) << "its depth never changes";
        }
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        EXPECT_EQ(game.Tag("cipher_locked"), l.locks ? 1 : 0);
    }
}

TEST(CipherPuzzle, ALockedCardStaysOnLaterVisitsAndAUsedCipherIsNotUsedAgain) {
    PuzzleGame game;
    BuildBook(game);
    ASSERT_TRUE(game.Start());
    ASSERT_NE(g_pInGameBar, nullptr);
    game.Script("use cipher");
    game.Seconds(1.2f, kQuickFrameMs);
    ASSERT_TRUE(g_pInGameBar->HasUsedItem("cipher"));
    ASSERT_EQ(g_pInGameBar->m_usingItem, nullptr);
    CarryTo(game, kTargetX, kTargetY);
    ASSERT_TRUE(game.Settle());
    EXPECT_EQ(game.Tag("cipher_locked"), 1);
    EXPECT_EQ(g_pInGameBar->m_usingItem, nullptr) << "already used, it is not used again";

    ASSERT_TRUE(game.Visit("test_cipher", kQuickFrameMs));
    EXPECT_EQ(Card(game)->m_position.x, kTargetX) << "the card starts on its place";
    EXPECT_EQ(Card(game)->m_position.y, kTargetY);
    game.Click(kTargetX + kGrabX, kTargetY + kGrabY);
    EXPECT_FALSE(game.ControllerAs<CPuzzleCipher>()->IsCarrying()) << "and stays there";
    game.Move(500, 400);
    game.Frame(16);
    EXPECT_EQ(Card(game)->m_position.x, kTargetX);
}

// Let go where the page clips it away or where the bar covers it, the card could never be
// taken again: it goes back where it was taken instead.
TEST(CipherPuzzle, TheCardIsNotLeftOffThePageOrUnderTheBar) {
    struct Case {
        const char* name;
        float x, y;  // the card's corner at the click
        bool stays;
    };
    const Case cases[] = {
        {"on the page", 300, 400, true},
        {"at the page's corner", kPageX, kPageY, true},
        {"at its bottom-right corner above the bar", 700, 592, true},
        {"one pixel off the left", kPageX - 1, 400, false},
        {"one pixel off the right", 701, 400, false},
        {"one pixel off the top", 300, kPageY - 1, false},
        {"down into the bar", 300, 593, false},
    };
    PuzzleGame game;
    BuildBook(game);
    ASSERT_TRUE(game.Start());
    auto* cipher = game.ControllerAs<CPuzzleCipher>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGameObject* card = Card(game);
        const float fromX = card->m_position.x, fromY = card->m_position.y;
        CarryTo(game, c.x, c.y);
        ASSERT_TRUE(cipher->IsCarrying());
        game.Click(c.x + kGrabX, c.y + kGrabY);
        EXPECT_FALSE(cipher->IsCarrying());
        EXPECT_EQ(card->m_position.x, c.stays ? c.x : fromX);
        EXPECT_EQ(card->m_position.y, c.stays ? c.y : fromY);
        EXPECT_EQ(card->m_position.z, 10.0f);
    }
}

// The page clips the card; the bar and the foreground drawn over the page are not clipped.
TEST(CipherPuzzle, ThePageClipsTheCardButNotTheBarOrTheForeground) {
    PuzzleGame game;
    BuildBook(game);
    ASSERT_TRUE(game.Start());
    CarryTo(game, 760, 250);  // part way off the page's right edge at x 800
    EXPECT_EQ(game.Pixel(790, 280), kCard) << "on the page";
    EXPECT_NE(game.Pixel(805, 280), kCard) << "beyond the page it is not drawn";
    EXPECT_EQ(game.Pixel(920, 120), kMarker) << "the foreground is not clipped";
    EXPECT_EQ(game.Pixel(400, 700), kBar) << "the bar over the page";
    EXPECT_EQ(game.Pixel(900, 700), kBar) << "and beside it";
    EXPECT_EQ(game.Pixel(400, 500), kPage);
}

TEST(CipherPuzzle, PlaysToCompletionOnceThroughTheMouse) {
    PuzzleGame game;
    BuildBook(game);
    ASSERT_TRUE(game.Start());
    game.Click(kCardX + kGrabX, kCardY + kGrabY);
    ASSERT_TRUE(game.ControllerAs<CPuzzleCipher>()->IsCarrying());
    // A script runs meanwhile, so what the lock sends waits in the queue to be seen.
    game.Script("wait 2");
    for (float t = 0.0f; t < 1.0f; t += 0.25f) {
        game.Move(kCardX + (kTargetX + 2 - kCardX) * t + kGrabX,
                  kCardY + (kTargetY - 3 - kCardY) * t + kGrabY);
        game.Frame(16);
        EXPECT_EQ(game.Scripts().Count("tag cipher_locked"), 0);
    }
    game.Move(kTargetX + 2 + kGrabX, kTargetY - 3 + kGrabY);
    game.Frame(16);
    EXPECT_EQ(Card(game)->m_position.x, kTargetX);
    EXPECT_EQ(Card(game)->m_position.y, kTargetY);
    // Locked, the card takes no more clicks and nothing is sent again.
    for (int i = 0; i < 3; ++i) {
        game.Move(500, 400);
        game.Frame(16);
    }
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    game.Click(kTargetX + kGrabX, kTargetY + kGrabY);
    game.Move(500, 400);
    game.Frame(16);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("cipher_locked"), 1);
    EXPECT_EQ(game.Scripts().Count("tag cipher_locked"), 1);
    EXPECT_EQ(game.Scripts().Count("use cipher"), 1);
    EXPECT_EQ(Card(game)->m_position.x, kTargetX);
    game.Seconds(1.2f, kQuickFrameMs);
    ASSERT_NE(g_pInGameBar, nullptr);
    EXPECT_TRUE(g_pInGameBar->HasUsedItem("cipher"));
}

// A scene that lacks some of the puzzle's pieces leaves the puzzle inert: the piece it has
// neither moves nor turns, and nothing sounds.
TEST(CipherPuzzle, WithoutItsPiecesThePuzzleStaysInert) {
    puzzle_kit::ExpectInertWithOnePiece(
        {"puzzle_cipher", "book_bells_cipher.png",
         [](PuzzleGame& g) {
             auto* puzzle = g.ControllerAs<CPuzzleCipher>();
             return puzzle && puzzle->IsInert();
         }});
}

}  // namespace
