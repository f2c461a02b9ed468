/*
 * Types into the password screen by three routes: characters given straight to the game, posted
 * key messages, and clicks on on-screen keys whose scripts run actions. They fill the same field,
 * whose text is read from the controller, while key sounds and scripts are counted and pixels are
 * read back for the asterisks and the caret. An accepted answer raises the pass_done tag through
 * the puzzle's event, and a wrong one runs other script commands instead. Tags and counts add up
 * over the visits of one game, so the expected values are running totals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/puzzles/puzzle_password.h"
#include "engine/game/interface.h"
#include "platform/win_types.h"
#include "shell/d3d.h"
#include "tests/support/puzzle_kit/puzzle_game.h"

namespace {

using puzzle_kit::kQuickFrameMs;
using puzzle_kit::PuzzleGame;

constexpr const char* kKeySound = "sounds\\pass_key.ogg";
constexpr uint32_t kAsteriskColour = 0xFFE04040u;
constexpr uint32_t kCaretColour = 0xFF40E040u;
constexpr uint32_t kScreenColour = 0xFF102030u;
// The position in this string sets the key's column and is the number the click test uses: 0 is c,
// 5 is e, 6 is x.
constexpr const char* kKeys = "coralex";

// Keys are 100 wide with a gap of 10 between them: key 6 spans x 720 to 820.
float KeyX(int key) { return 60.0f + 110.0f * float(key); }

// The computer's screen at (100, 80), so the asterisks start at (409, 259); an on-screen
// keyboard of seven letters with "ok" and "del"; a frame in the foreground, in front of which
// the asterisks are drawn.
void BuildOffice(PuzzleGame& game) {
    puzzle_kit::PuzzleScene& scene = game.AddScene("test_office", "puzzle_password");
    scene.Sprite("scenes\\test\\office_back_comp.png").At(100, 80, 0).Picture(600, 300, kScreenColour);
    // Hidden, so that the picture appears only where the controller draws it. The distinct plain
    // colours let a single pixel tell asterisk, caret and bare screen apart.
    scene.Sprite("scenes\\test\\office_asterick.png").At(0, 0, 10).Picture(10, 12, kAsteriskColour).Hidden();
    scene.Sprite("scenes\\test\\office_caret.png").At(0, 0, 10).Picture(4, 12, kCaretColour).Hidden();
    scene.Sprite("scenes\\test\\office_frame.png").At(1000, 600, 5000).Picture(8, 8);
    // Ends at the string's terminating null, so a letter added to kKeys gets its spot without
    // another change.
    for (int key = 0; kKeys[key]; ++key)
        scene.HotSpot(std::string("scenes\\test\\office_key_") + kKeys[key])
            .Hit(int32_t(KeyX(key)), 450, int32_t(KeyX(key)) + 100, 520)
            .Script(std::string("action ") + kKeys[key]);
    scene.HotSpot("scenes\\test\\office_ok").Hit(60, 540, 300, 600).Script("action ok");
    scene.HotSpot("scenes\\test\\office_del").Hit(320, 540, 560, 600).Script("action del");
    game.Chapter()
        .Tag("password")
        .Tag("pass_done")
        .Event("puzzle_password", "tag pass_done +1")
        .Captions("puzzle_password", "Type the password.");
    game.AddSound(kKeySound);
}

void Type(PuzzleGame& game, const std::string& text) {
    for (char c : text) {
        game.Char(c);
        // Counts survive Quiet: the tests go on adding to them after it.
        game.Sounds().Quiet();
    }
}

// Keys as the keyboard sends them: a key-down the message loop turns into its character.
void PressKey(PuzzleGame& game, platform::WPARAM key) {
    // Posting only queues the message; the frame of 0 ms lets the loop handle it without any game
    // time passing.
    game.Harness().Post(platform::WM_KEYDOWN, key);
    game.Frame(0);
}

uint32_t PixelAt(int x, int y) {
    std::vector<uint32_t> pixels;
    // 0 marks a failed read. It equals none of the colours compared, as these have an alpha of FF;
    // the alpha read back is forced to FF so that only the colour itself decides.
    if (!g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels) || pixels.empty()) return 0;
    return pixels[0] | 0xFF000000u;
}

TEST(PasswordPuzzle, EnterAcceptsEitherAnswerInAnyCaseAndClearsAWrongOne) {
    PuzzleGame game;
    BuildOffice(game);
    ASSERT_TRUE(game.Start());
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The wrong ones are a trailing space, a shortened answer, an empty field and an answer with
    // one letter too many. The last has ten characters, as many as the field takes, so it is
    // refused as a whole word and not because a letter was lost.
    const Case cases[] = {
        {"coral", true},  {"CORAL", true},  {"coralreef", true}, {"CoralReef", true},
        {"coral ", false}, {"cora", false}, {"", false},         {"coralreefs", false},
    };
    int done = 0, wrong = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh visit per case, because an accepted answer closes the field and would block the
        // next word.
        ASSERT_TRUE(game.Visit("test_office", kQuickFrameMs));
        auto* password = game.ControllerAs<CPuzzlePassword>();
        ASSERT_NE(password, nullptr);
        ASSERT_FALSE(password->IsInert());
        Type(game, c.typed);
        EXPECT_EQ(password->Typed(), c.typed);
        game.Char(CPuzzlePassword::kEnter);
        ASSERT_TRUE(game.Settle(kQuickFrameMs));
        // A bool adds as 0 or 1, so exactly one of the two totals grows per case.
        done += c.accepted;
        wrong += !c.accepted;
        EXPECT_EQ(game.Tag("pass_done"), done);
        EXPECT_EQ(game.Scripts().Count("conv 7c04"), wrong);
        EXPECT_EQ(game.Scripts().Count("wait .25"), wrong);
        // A right answer stays on the screen; a wrong one is cleared.
        EXPECT_EQ(password->Typed(), c.accepted ? c.typed : "");
        EXPECT_EQ(password->IsAnswered(), c.accepted);
    }
}

TEST(PasswordPuzzle, TakesPrintableCharactersUpToTenAndBackspaceErases) {
    PuzzleGame game;
    BuildOffice(game);
    ASSERT_TRUE(game.Start());
    auto* password = game.ControllerAs<CPuzzlePassword>();
    ASSERT_NE(password, nullptr);
    struct Step {
        char key;
        const char* typed;
        int sounds;  // key sounds so far
    };
    // The sound count shows which keys had an effect: it stays at 1 through Escape, Tab, 10, 127
    // and 0, and Backspace raises it only when there is something to erase.
    const Step steps[] = {
        {CPuzzlePassword::kBackspace, "", 0},  // an empty field: nothing, silently
        {'c', "c", 1},
        {27, "c", 1},   // Escape
        {9, "c", 1},    // Tab
        {10, "c", 1},
        {127, "c", 1},
        {0, "c", 1},
        {' ', "c ", 2},
        {'\xe9', "c \xe9", 3},  // a letter of the code page
        {CPuzzlePassword::kBackspace, "c ", 4},
        {CPuzzlePassword::kBackspace, "c", 5},
        {'0', "c0", 6},
        {'#', "c0#", 7},
    };
    for (const Step& step : steps) {
        // Cast through unsigned char, so that the byte E9 is traced as 233 and not as a negative
        // number where char is signed.
        SCOPED_TRACE(int(static_cast<unsigned char>(step.key)));
        game.Char(step.key);
        EXPECT_EQ(password->Typed(), step.typed);
        EXPECT_EQ(game.Sounds().Count(kKeySound), step.sounds);
        game.Sounds().Quiet();
    }

    // Ten characters fill the field; the eleventh is refused without a sound.
    Type(game, "abcdefg");
    // Three characters left from the steps and seven new ones make ten.
    EXPECT_EQ(password->Typed(), "c0#abcdefg");
    const int sounds = game.Sounds().Count(kKeySound);
    game.Char('h');
    EXPECT_EQ(password->Typed(), "c0#abcdefg");
    EXPECT_EQ(game.Sounds().Count(kKeySound), sounds);

    // The on-screen keys: a letter, "del" and "ok", whatever the case of the words.
    game.Action("DEL");
    EXPECT_EQ(password->Typed(), "c0#abcdef");
    game.Action("x");
    EXPECT_EQ(password->Typed(), "c0#abcdefx");
    game.Action("xy");  // not a key
    game.Action("Ok");
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    // The submitted text is no answer, so it is cleared and the wrong-answer script has run once;
    // the empty field below makes it twice.
    EXPECT_EQ(password->Typed(), "");
    EXPECT_EQ(game.Scripts().Count("conv 7c04"), 1);
    game.Action("ok");  // an empty field is a wrong password too
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Scripts().Count("conv 7c04"), 2);
    EXPECT_EQ(game.Tag("pass_done"), 0);
}

TEST(PasswordPuzzle, ShowsAnAsteriskPerCharacterAndABlinkingCaret) {
    PuzzleGame game;
    BuildOffice(game);
    ASSERT_TRUE(game.Start());
    auto* password = game.ControllerAs<CPuzzlePassword>();
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->TextX(), 409);
    EXPECT_EQ(password->TextY(), 259);
    Type(game, "cor");
    // Characters stand 15 pixels apart. The sample lies 2 across and 5 down, inside both the 10 by
    // 12 asterisk and the 4 by 12 caret. For k = 3 it is the pixel (456, 264), just after the
    // third asterisk.
    auto at = [&](int k) { return PixelAt(409 + 15 * k + 2, 259 + 5); };
    bool sawCaret = false, sawNoCaret = false;
    // These frames span 1.2 seconds, and both phases of the blink have to turn up within them.
    for (int frame = 0; frame < 12; ++frame) {
        game.Frame(100);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(at(k), kAsteriskColour) << k;
        // The interface's blink flag, read after the frame is drawn, tells which colour to expect
        // where the next character would go.
        const bool caret = g_pInterface->m_blink != 0;
        EXPECT_EQ(at(3), caret ? kCaretColour : kScreenColour);
        (caret ? sawCaret : sawNoCaret) = true;
        EXPECT_EQ(at(4), kScreenColour);
    }
    EXPECT_TRUE(sawCaret && sawNoCaret) << "the caret blinks";
    EXPECT_EQ(password->m_caption1.value_or(""), "Type the password.");
}

TEST(PasswordPuzzle, IsInactiveOnceTheTagIsSetOrAfterRefresh) {
    PuzzleGame game;
    BuildOffice(game);
    ASSERT_TRUE(game.Start());
    auto* password = game.ControllerAs<CPuzzlePassword>();
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->IsActive());
    EXPECT_EQ(password->m_kind, PUZZLE_KIND_PUZZLE);
    Type(game, "co");
    // From here on the field keeps "co" but takes neither characters nor on-screen keys, and
    // submitting runs no script.
    game.Action("refresh");
    EXPECT_FALSE(password->IsActive());
    EXPECT_EQ(password->m_kind, PUZZLE_KIND_NONE);
    Type(game, "ral");
    game.Action("x");
    game.Char(CPuzzlePassword::kEnter);
    game.Action("ok");
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(password->Typed(), "co");
    EXPECT_EQ(game.Scripts().Count("conv 7c04"), 0);
    game.Frame(100);
    // The sample point of the first asterisk, 409 + 2 and 259 + 5. The field still holds two
    // characters, so an asterisk would show here if the text were still drawn.
    EXPECT_EQ(PixelAt(411, 264), kScreenColour) << "no asterisks while inactive";

    // Set before the visit, so the puzzle is inactive from its start and the new field stays
    // empty.
    game.Script("tag password 1");
    ASSERT_TRUE(game.Visit("test_office", kQuickFrameMs));
    // Fetched again, as the earlier pointer belongs to the visit before.
    password = game.ControllerAs<CPuzzlePassword>();
    EXPECT_FALSE(password->IsActive());
    EXPECT_EQ(password->m_kind, PUZZLE_KIND_NONE);
    Type(game, "coral");
    game.Char(CPuzzlePassword::kEnter);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(password->Typed(), "");
    EXPECT_EQ(game.Tag("pass_done"), 0);
    EXPECT_EQ(game.Sounds().Count(kKeySound), 2);  // "co" before the refresh
}

TEST(PasswordPuzzle, PlaysToCompletionOnceFromTheKeyboard) {
    PuzzleGame game;
    BuildOffice(game);
    ASSERT_TRUE(game.Start());
    auto* password = game.ControllerAs<CPuzzlePassword>();
    ASSERT_NE(password, nullptr);
    // A slip: an Escape and a Tab, a wrong letter taken back with Backspace.
    Type(game, "Cor");
    // Posted as key messages to cover the path through the message loop; neither key may add a
    // character or remove one.
    PressKey(game, platform::VK_ESCAPE);
    PressKey(game, platform::VK_TAB);
    Type(game, "x");
    PressKey(game, platform::VK_BACK);
    EXPECT_EQ(password->Typed(), "Cor");
    Type(game, "al");
    PressKey(game, platform::VK_RETURN);
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(game.Tag("pass_done"), 1);
    EXPECT_EQ(password->Typed(), "Coral");

    // Once answered the screen takes nothing more: no second completion, no wrong line.
    Type(game, "reef");
    PressKey(game, platform::VK_BACK);
    PressKey(game, platform::VK_RETURN);
    game.Click(KeyX(0) + 50, 480);  // the on-screen "c"
    game.Click(100, 570);           // "ok"
    ASSERT_TRUE(game.Settle(kQuickFrameMs));
    EXPECT_EQ(password->Typed(), "Coral");
    EXPECT_EQ(game.Tag("pass_done"), 1);
    EXPECT_EQ(game.Scripts().Count("conv 7c04"), 0);
}

TEST(PasswordPuzzle, PlaysToCompletionOnTheScreensKeys) {
    PuzzleGame game;
    BuildOffice(game);
    ASSERT_TRUE(game.Start());
    auto* password = game.ControllerAs<CPuzzlePassword>();
    ASSERT_NE(password, nullptr);
    // Hands back the result of Settle for the caller to assert on, since a fatal assertion cannot
    // stand in a lambda that returns a value.
    auto press = [&](float x, float y) {
        game.Click(x, y);
        game.Frame(0);
        game.Sounds().Quiet();
        return game.Settle(kQuickFrameMs);
    };
    // Types c, o, r, x, e. Two deletions leave "cor", then keys 3 and 4 add the a and the l that
    // complete the answer.
    for (int key : {0, 1, 2, 6, 5}) ASSERT_TRUE(press(KeyX(key) + 50, 480));
    EXPECT_EQ(password->Typed(), "corxe");
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(press(400, 570));  // "del"
    EXPECT_EQ(password->Typed(), "cor");
    for (int key : {3, 4}) ASSERT_TRUE(press(KeyX(key) + 50, 480));
    ASSERT_TRUE(press(100, 570));
    EXPECT_EQ(game.Tag("pass_done"), 1);
}

}  // namespace
