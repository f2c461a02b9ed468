// The player name dialog: what typing makes of the name, the OK button that shows with it, the
// first player named at the first start, and the name handed to the dialog beneath.

#include <filesystem>

#include "controllers/menus/ui_name.h"
#include "platform/system.h"
#include "tests/menus/menu_fixture.h"

namespace fs = std::filesystem;

namespace menus_test {
namespace {

// These equal the '\b' and '\r' used in the typing table, since keys reach the dialog as
// characters.
constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEscape = 27;

// Opens the name dialog over a running menu and reads the controller's name directly, so the tests
// can tell a refused key from one that was merely not drawn.
class NameTest : public MenuGame {
protected:
    // Over the menu of a game that has a player; the profiles dialog's way of opening it.
    void OpenOverMenu(const char* argument = "") {
        // With a player on disk the menu does not open its own name dialog, so the one found here
        // is the one the script opened.
        PutSlot(0, SlotBytes("Ann"));
        ASSERT_TRUE(StartInMenu());
        Run((std::string("scene open ui_name ") + argument).c_str());
        ASSERT_EQ(SceneName(), "ui_name");
    }
    // Null when no scene is current or its controller is of another type. The scene holds the
    // controller, so fetch the pointer anew after a dialog closes.
    static CUiName* Dialog() {
        return g_pCurrentScene ? dynamic_cast<CUiName*>(g_pCurrentScene->m_controller.get()) : nullptr;
    }
    // A label that is not found counts as not shown.
    static bool Shown(const char* label) {
        CGameObject* button = g_pCurrentScene->FindObjectByLabel(label, 0);
        return button && button->IsVisible();
    }
    void Type(const std::string& keys) {
        for (char c : keys) Key(c);
    }
};

// Keys to press one after the other and the name they must leave.
struct TypingCase {
    const char* name;
    std::string keys;
    std::string typed;
};
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class TypingTest : public NameTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, KeysMakeTheName) {
    OpenOverMenu();
    Type(GetParam().keys);
    EXPECT_STREQ(Dialog()->m_name.c_str(), GetParam().typed.c_str());
    // The button must be visible exactly when the name is not empty, so rows that end empty check
    // that it is hidden.
    EXPECT_EQ(Shown("OK"), !GetParam().typed.empty()) << "the OK button follows the name";
    EXPECT_TRUE(game.QueuedCommands().empty());
}

// Refused keys leave the name as it was and later keys still count: "a  b" loses its second space
// and becomes "a b". Of the 17 letters typed in the length row, 15 stay. The newline in the
// control row is character 10, not the Enter of 13.
const TypingCase kTypingCases[] = {
    {"LettersAndDigits", "Ann42z", "Ann42z"},
    {"ASpaceFirstIsRefused", " ", ""},
    {"OneSpaceBetweenWords", "a  b", "a b"},
    {"ATrailingSpaceIsKeptWhileTyping", "a ", "a "},
    {"TheSixteenthCharacterIsRefused", "abcdefghijklmnopq", "abcdefghijklmno"},
    {"BackspaceRemovesTheLast", "abc\b", "ab"},
    {"BackspaceAtTheStart", "\b\b", ""},
    {"BackspaceThenMore", "ab\b\bcd", "cd"},
    {"PunctuationIsRefused", "a!.,-_'?", "a"},
    {"BytesAbove127AreRefused", "a\xe9\x80\xff\xc3\xa9", "a"},
    {"ControlCharactersAreRefused", std::string("a\t\x01\x7f\n", 5), "a"},
    {"EnterWithoutANameDoesNothing", "\r", ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, TypingTest, testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NameTest, ANameWiderThanItsBoxIsRefused) {
    // A box of 45 pixels holds four letters of ten.
    content::SceneWriter name;
    name.SceneName(content::ScenePath("ui_name")).Controller("ui_name").ShowInterface(0)
        .Sprite(SpriteAt("scenes\\ui\\art\\entry_back.png", 0, 0, -5000))
        .Sprite(SpriteAt("scenes\\ui\\art\\name_back.png", 50, 80, 0, {50, 80, 95, 120}));
    // Replaces the scene before the game starts; "name_back" now runs from x 50 to 95.
    PutScene("ui_name", name);
    OpenOverMenu();
    Type("abcdef");
    // Four letters take 40 pixels; a fifth would need 50, so 'e' and 'f' are both refused.
    EXPECT_STREQ(Dialog()->m_name.c_str(), "abcd");
    Type(" x");
    // The space brings the width to exactly 45, which still fits, and the 'x' would make it 55.
    EXPECT_STREQ(Dialog()->m_name.c_str(), "abcd ") << "a space is five pixels";
}

TEST_F(NameTest, EnterHandsTheWholeNameToTheDialogBeneath) {
    OpenOverMenu();
    Type("Bo Peep");
    Key(kEnter);
    Key(kEnter);  // before the close has run
    // The close stands before the action so that the dialog beneath is current when the name
    // arrives. The second Enter must not queue the pair again.
    EXPECT_EQ(game.QueuedCommands(), (std::vector<std::string>{"scene close", "action player Bo Peep"}));
    // Index 1 is the action. The queue's text form cannot show whether the name was split at its
    // space, so the argument itself is checked.
    const ScriptCommand* action = g_pEventLoop->GetQueuedCommand(1);
    EXPECT_STREQ(action->arg2.c_str(), "Bo Peep") << "one argument, the space included";
}

TEST_F(NameTest, ATrailingSpaceIsDroppedFromTheName) {
    OpenOverMenu();
    Type("Bob ");
    Key(kEnter);
    // The space is legal while typing, as another word may follow, and is removed only when Enter
    // takes the name.
    EXPECT_EQ(game.QueuedCommands(), (std::vector<std::string>{"scene close", "action player Bob"}));
}

TEST_F(NameTest, EscapeAndCancelLeaveWithoutAName) {
    OpenOverMenu();
    EXPECT_TRUE(Shown("Cancel"));
    Type("Zed");
    Key(kEscape);
    EXPECT_EQ(game.QueuedCommands(), std::vector<std::string>{"scene close"});
    game.FramesUntilIdle(100, 50);
    EXPECT_EQ(Stack(), std::vector<std::string>{"menu_main"});
    Run("scene open ui_name");
    // The second opening leaves through the command "action cancel" instead of the Escape key.
    Run("action cancel");
    EXPECT_EQ(Stack(), std::vector<std::string>{"menu_main"});
}

TEST_F(NameTest, AnOkWithoutANameDoesNothing) {
    OpenOverMenu();
    // Sends the command directly, since the OK button is hidden while the name is empty; the
    // controller must refuse it by itself.
    Run("action ok");
    EXPECT_EQ(SceneName(), "ui_name");
    EXPECT_TRUE(game.QueuedCommands().empty());
}

TEST_F(NameTest, TheCaretBlinksBesideTheName) {
    OpenOverMenu();
    Type("Ann");
    // The name box lands at (362, 344)-(662, 384); the caret, 4 by 24, right of the centred
    // name (30 pixels wide): 362 + 148 + 15 + 2 = 527, 344 + 8 = 352.
    auto caretDrawn = [&] {
        // A frame of zero milliseconds draws the scene without moving the blink timer, so looking
        // at the caret does not change it.
        game.Frame(0);
        return PixelAt(528, 360) == 0xFFFFFFFFu;
    };
    // From zero, 340 ms passes the third of a second once, so the caret toggles exactly once
    // whichever state it was in.
    Dialog()->m_blinkTimer = 0.0f;
    const bool before = caretDrawn();
    game.Frame(340);
    EXPECT_NE(caretDrawn(), before) << "it toggles every third of a second";
    // The caret must be showing for the position checks; if it is hidden, one more step toggles it
    // on.
    if (!caretDrawn()) game.Frame(340);
    ASSERT_TRUE(caretDrawn());
    // The caret covers x 527 to 530, so 526 and 531 are the first pixels outside it on either
    // side.
    EXPECT_NE(PixelAt(526, 360), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(530, 353), 0xFFFFFFFFu);
    EXPECT_NE(PixelAt(531, 353), 0xFFFFFFFFu);
    // "Ann " is 35 pixels: half of it, 2 and 4 more for the space: 510 + 17 + 6 = 533.
    Key(' ');
    game.Frame(0);
    EXPECT_NE(PixelAt(530, 353), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(533, 353), 0xFFFFFFFFu);
    // The far corner after the move: 533 + 4 - 1 = 536 and 352 + 24 - 1 = 375.
    EXPECT_EQ(PixelAt(536, 375), 0xFFFFFFFFu);
}

// The first start: no player yet, so the menu asks for a name that must be given.
class FirstNameTest : public NameTest {
protected:
    // No slot file is written, which makes the menu open the dialog with the argument "first".
    void OpenFirst() {
        ASSERT_TRUE(StartInMenu());
        ASSERT_EQ(Stack(), (std::vector<std::string>{"menu_main", "ui_name first"}));
    }
};

TEST_F(FirstNameTest, TheFirstNameCannotBeRefused) {
    OpenFirst();
    EXPECT_FALSE(Shown("OK"));
    EXPECT_FALSE(Shown("Cancel"));
    Key(kEscape);
    Key(kEnter);
    EXPECT_TRUE(game.QueuedCommands().empty());
    // The commands behind the buttons are refused as well as the keys, and no slot file may appear
    // from any of these attempts.
    Run("action cancel");
    Run("action ok");
    EXPECT_EQ(SceneName(), "ui_name");
    EXPECT_FALSE(fs::exists(SaveFolder() + "/slot0.mor"));
    Key('Q');
    EXPECT_TRUE(Shown("OK"));
    Key(kBackspace);
    EXPECT_FALSE(Shown("OK"));
}

TEST_F(FirstNameTest, TheFirstPlayerIsSavedInTheCurrentSlot) {
    // The current index was 3; with no players the repair made it 0.
    (*options)[0] = 3;
    OpenFirst();
    // Set after the start, so that it is in memory when the name is given; if it were kept, the
    // file would not match the zeros expected below.
    g_pGameState->CurrentProfile().node = 4;  // whatever was in memory is cleared
    Type("Ann");
    Key(kEnter);
    // No "action player" follows here, unlike over a menu with a player: the dialog stores the
    // name itself, and the file is read before the close has run.
    EXPECT_EQ(game.QueuedCommands(), std::vector<std::string>{"scene close"});
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(SaveFolder() + "/slot0.mor", &bytes));
    // The whole file is compared: the name at the front and zeros up to its full size.
    std::string expected(kProfileFileSize, '\0');
    expected.replace(0, 3, "Ann");
    EXPECT_EQ(bytes, expected);
    game.FramesUntilIdle(100, 50);
    EXPECT_EQ(Stack(), std::vector<std::string>{"menu_main"});
    game.Frame(50);
    std::vector<TextEntry> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Welcome, Ann");
}

TEST(IsAllowedChar, PlainAsciiLettersDigitsAndSingleSpaces) {
    // The check needs only the name typed so far, so a dialog without a scene or a game is enough.
    CUiName dialog;
    for (int c = 0; c < 256; ++c) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // The name is empty throughout this loop, so the space is expected to be refused too.
        // Where char is signed, values from 128 up arrive negative and must still be refused.
        EXPECT_EQ(dialog.IsAllowedChar(char(c)), alnum) << c;
    }
    dialog.m_name = "a";
    EXPECT_TRUE(dialog.IsAllowedChar(' '));
    // A space is refused only because the last character already is one; after "a" it was allowed.
    dialog.m_name = "a ";
    EXPECT_FALSE(dialog.IsAllowedChar(' '));
}

}  // namespace
}  // namespace menus_test
