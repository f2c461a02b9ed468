// The message and yes/no dialogs: their texts by key, Enter and Escape, and the answers of the
// yes/no dialog as the scripts they queue.

#include "controllers/menus/ui_yesno.h"
#include "shell/app_loop.h"
#include "tests/menus/menu_fixture.h"

namespace menus_test {
namespace {

// The "message_back" hit rectangle once the pop-up is centred.
constexpr platform::RECT kTextRect{kPopupLeft + 20, kPopupTop + 20, kPopupLeft + 380,
                                   kPopupTop + 180};

// Slot 0 is filled before each start because a menu without a player opens the name dialog over
// itself, and the tests count on the menu lying alone beneath the dialog they open.
class DialogTest : public MenuGame {
protected:
    void SetUp() override {
        MenuGame::SetUp();
        PutSlot(0, SlotBytes("Ann"));
    }
    // Opens a dialog over the menu as a scene script would.
    void Open(const std::string& dialog) {
        // Open starts the game itself, so scenes, pictures and interface rows must be in place
        // before the call. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(StartInMenu());
        Run(("scene open " + dialog).c_str());
        // The argument is cut off before comparing: "ui_ok taken" gives "ui_ok". Without a space,
        // find returns npos and the whole string stays.
        const std::string name = dialog.substr(0, dialog.find(' '));
        ASSERT_EQ(SceneName(), name);
        game.Frame(50);
    }
    static bool SameRect(const platform::RECT& a, const platform::RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

TEST_F(DialogTest, AMessageShowsItsKeysTextCentredInItsBox) {
    Open("ui_ok taken");
    std::vector<TextEntry> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "That name is taken.");
    EXPECT_TRUE(SameRect(texts[0].rect, kTextRect));
    EXPECT_EQ(texts[0].font, 4);
    EXPECT_EQ(texts[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(texts[0].alpha, 255);
    // Only the low 16 bits are compared, so a flag in the upper half would not fail the test.
    EXPECT_EQ(texts[0].format & 0xFFFF, 5u);
    // Drawn centred both ways: one line of 19 characters (ten pixels each, spaces five).
    const int width = 16 * 10 + 3 * 5;
    // Without this flag the test would pass when the line is never drawn, since the checks inside
    // the loop would simply not run.
    bool drawn = false;
    for (const fonts_test::LineCall& line : fonts->lines)
        if (line.text == "That name is taken.") {
            EXPECT_EQ(int(line.x), kTextRect.left + (360 - width) / 2);
            EXPECT_EQ(int(line.y), kTextRect.top + (160 - 20) / 2);
            drawn = true;
        }
    EXPECT_TRUE(drawn);
}

TEST_F(DialogTest, AMessageIgnoresOtherKeysAndEnterClosesIt) {
    Open("ui_ok corrupt2");
    // Character 8 is backspace; together with a letter of each case, a digit and a space it must
    // leave the queue empty.
    for (char c : {'a', 'Z', '5', ' ', char(8)}) Key(c);
    EXPECT_TRUE(game.QueuedCommands().empty());
    Key(13);
    Key(13);  // before the first close has run: the menu beneath stays
    // One close for two Enters: a second one in the queue would close the menu after the dialog.
    EXPECT_EQ(game.QueuedCommands(), std::vector<std::string>{"scene close"});
    game.FramesUntilIdle(100, 50);
    EXPECT_EQ(Stack(), std::vector<std::string>{"menu_main"});
}

TEST_F(DialogTest, AMessageWithoutAKeyShowsNothingAndEscapeClosesIt) {
    Open("ui_ok");
    // No argument means an empty text list, unlike an unknown key, for which the yes/no dialog
    // shows a not-found text.
    EXPECT_TRUE(Texts().empty());
    Key(27);
    EXPECT_EQ(game.QueuedCommands(), std::vector<std::string>{"scene close"});
}

TEST_F(DialogTest, AMessageTextLongerThanTheDialogHoldsIsCut) {
    // The row has to be added before Open, which starts the game with the rows as they are then.
    interfaceRows.push_back({"long", std::string(400, 'L')});
    Open("ui_ok long");
    std::vector<TextEntry> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    // The first 255 of the 400 characters are kept and the other 145 dropped.
    EXPECT_EQ(texts[0].text, std::string(255, 'L'));
}

TEST_F(DialogTest, ADialogWithoutItsMessageBoxDrawsNoText) {
    for (const char* dialog : {"ui_ok", "ui_yesno"}) {
        PutPicture("scenes\\ui\\art\\plain_back.png", kPopupWidth, kPopupHeight, 0xFF303040);
        content::SceneWriter scene;
        // Both dialogs are replaced by scenes that have the controller and a background but no
        // "message_back" sprite, so the controller finds no rectangle for its text.
        scene.SceneName(content::ScenePath(dialog)).Controller(dialog).ShowInterface(0)
            .Sprite(SpriteAt("scenes\\ui\\art\\plain_back.png", 0, 0, -5000));
        PutScene(dialog, scene);
    }
    Open("ui_ok taken");
    EXPECT_TRUE(Texts().empty());
    // Enter still closes the dialog when it has no box. The second dialog is then opened with Run,
    // because Open would start the game again.
    Key(13);
    game.FramesUntilIdle(100, 50);
    Run("scene open ui_yesno confirmquit");
    game.Frame(50);
    EXPECT_TRUE(Texts().empty());
}

// One message key and the commands that "yes" must queue for it, in order. The key also serves as
// the name of the test.
struct AnswerCase {
    const char* key;
    std::vector<std::string> yes;  // empty: the dialog stays open
};
// GoogleTest finds this by its name and prints the key in failure messages instead of the bytes of
// the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.key; }

class AnswerTest : public DialogTest, public testing::WithParamInterface<AnswerCase> {};

// Enter answers "yes" and Escape "no"; the buttons give the same answers.
TEST_P(AnswerTest, EachKeyAnswersWithItsScript) {
    const AnswerCase& c = GetParam();
    const std::vector<std::string> no{"scene close"};
    struct Way {
        const char* name;
        bool yes;
        bool byKey;
    };
    for (Way way : {Way{"Enter", true, true}, Way{"Escape", false, true}, Way{"Yes button", true, false},
                    Way{"No button", false, false}}) {
        SCOPED_TRACE(way.name);
        // Open starts a game on every pass, so the one from the pass before, with its answer still
        // queued, is stopped first.
        game.Stop();
        Open(std::string("ui_yesno ") + c.key);
        std::vector<TextEntry> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(SameRect(texts[0].rect, kTextRect));
        if (way.byKey) {
            Key(way.yes ? 13 : 27);
        } else {
            // With the pop-up at (312, 264) the clicks land at (412, 474) for yes and (612, 474)
            // for no.
            Click(kPopupLeft + (way.yes ? 100 : 300), kPopupTop + 210);
            // The button's "action" runs first, then the answer it gave.
            game.Frame(50);
        }
        std::vector<std::string> queued = game.QueuedCommands();
        // The button's own command may still be at the front, and only that one is removed. The
        // "action confirmdel" of an answer comes after "scene close" and so stays in the
        // comparison. Answers by key are compared whole.
        if (!way.byKey && !queued.empty() && queued.front().rfind("action", 0) == 0)
            queued.erase(queued.begin());
        EXPECT_EQ(queued, way.yes ? c.yes : no);
    }
}

// The upper-case row shows that the key's case does not matter, and "confirmreset" shares the
// script of "confirmdel". The last row has no script, so yes must queue nothing.
const AnswerCase kAnswerCases[] = {
    {"confirmquit", {"scene close", "fade out", "quit"}},
    {"confirmdel", {"scene close", "action confirmdel"}},
    {"CONFIRMDEL", {"scene close", "action confirmdel"}},
    {"confirmreset", {"scene close", "action confirmdel"}},
    {"nohintskip", {"scene close", "wait .5", "skip"}},
    {"somethingelse", {}},
};

// Test names must be unique and made of letters, digits or underscores, so a new key has to fit
// that; "confirmdel" and "CONFIRMDEL" differ by case.
INSTANTIATE_TEST_SUITE_P(Keys, AnswerTest, testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(DialogTest, AnUnknownKeyAsksTheNotFoundTextAndStaysOpenOnYes) {
    Open("ui_yesno nosuchkey");
    std::vector<TextEntry> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Interface Text Not Found");
    Key(13);
    // Letters are no shortcuts for the buttons: neither 'y' nor 'n' answers.
    for (char c : {'y', 'n', '1'}) Key(c);
    EXPECT_TRUE(game.QueuedCommands().empty());
    // The Enter that found no script has not used up the dialog's one answer, so Escape still
    // closes it.
    Key(27);
    EXPECT_EQ(game.QueuedCommands(), std::vector<std::string>{"scene close"});
}

TEST_F(DialogTest, TwoEntersAnswerOnce) {
    Open("ui_yesno confirmdel");
    Key(13);
    Key(13);
    // Once an answer is queued, the opposite key is ignored as well; otherwise a second "scene
    // close" would follow.
    Key(27);
    EXPECT_EQ(game.QueuedCommands(), (std::vector<std::string>{"scene close", "action confirmdel"}));
}

TEST_F(DialogTest, QuitFromTheMenuEndsTheGame) {
    ASSERT_TRUE(StartInMenu());
    Click(50, 30);  // the menu's quit button
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    ASSERT_EQ(SceneName(), "ui_yesno");
    // The "no" path comes first, to show that the menu's button works again after a refusal.
    Key(27);
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    EXPECT_EQ(Stack(), std::vector<std::string>{"menu_main"}) << "no: back to the menu";
    Click(50, 30);
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    Key(13);
    // The result is not checked here, unlike above, because the quit may end the loop before it
    // counts as idle.
    game.FramesUntilIdle(100, 50);
    EXPECT_FALSE(game.Frame(50)) << "the loop has ended";
    EXPECT_FALSE(g_appRunning);
}

// Calls the lookup directly, without a game. "No" gives the same script for known, unknown and
// empty keys, while "yes" gives null for an unknown or null key, meaning there is nothing to
// queue.
TEST(YesNoAnswer, NoAlwaysOnlyCloses) {
    for (const char* key : {"confirmquit", "nohintskip", "", "x"})
        EXPECT_STREQ(YesNoAnswer(key, false), "scene close");
    EXPECT_EQ(YesNoAnswer("x", true), nullptr);
    EXPECT_EQ(YesNoAnswer(nullptr, true), nullptr);
}

}  // namespace
}  // namespace menus_test
