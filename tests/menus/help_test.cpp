// The help dialog: the section chosen by what the player is doing, rows laid out into pages of
// the dialog's text box, and the pages turned both ways round.

#include "controllers/menus/ui_help.h"
#include "engine/scene/controller_factory.h"
#include "tests/menus/menu_fixture.h"

namespace menus_test {
namespace {

// Stand-ins for what the help asks of the scene beneath: a hidden-object game and a puzzle.
class HogStandIn : public CPuzzle {
public:
    // Both classes here are puzzles by type, so this flag is what sets the hidden-object game
    // apart from the other one.
    HogStandIn() { m_isHiddenObjectGame = 1; }
};
class PuzzleStandIn : public CPuzzle {};
// These objects register the controller names during static initialisation, before any test runs,
// so a scene written by a test can name them.
const ControllerRegistration kHog("test_hog", MakeController<HogStandIn>);
const ControllerRegistration kPuzzle("test_puzzle", MakeController<PuzzleStandIn>);

// The text box once centred: (332, 244)-(692, 444), 36 characters of ten pixels a line.
constexpr int kBoxTop = kTallPopupTop + kHelpBox.top;

// A text of this many lines: words of 35 characters, one to a line.
std::string Lines(int count) {
    // A second word would need 35 + 1 + 35 characters, far more than the 36 that fit, so each word
    // takes a line of its own. Every line starts with another letter, beginning with 'a'.
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::string(35, char('a' + i));
    return text;
}

// The cells are joined as they are. A caller that wants quotes or an empty quoted cell writes the
// quotation marks itself.
std::string Row(const std::string& section, const std::string& title, const std::string& text) {
    return section + "\t" + title + "\t" + text + "\r\n";
}

class HelpTest : public MenuGame {
protected:
    // A player in slot 0 keeps the name dialog from opening over the menu and covering the help
    // button.
    void SetUp() override {
        MenuGame::SetUp();
        PutSlot(0, SlotBytes("Ann"));
    }
    // The table must be put before StartInMenu, because the archives are written at the start; no
    // value means that the file is left out of them. The last frame draws the page, so Page can
    // read it straight away.
    void Open(const std::optional<std::string>& table) {
        if (table) Put("text", kHelpFile, *table);
        ASSERT_TRUE(StartInMenu());
        Click(50, 270);  // the menu's help button
        ASSERT_TRUE(SettleIn("ui_help"));
        game.Frame(20);
    }
    // Null when another scene is on top or there is none, so a test can tell that the dialog is
    // not open.
    static CUiHelp* Dialog() {
        return g_pCurrentScene ? dynamic_cast<CUiHelp*>(g_pCurrentScene->m_controller.get()) : nullptr;
    }
    // A button that does not exist counts as not shown, the same as one that is hidden.
    static bool Shown(const char* label) {
        CGameObject* button = g_pCurrentScene->FindObjectByLabel(label, 0);
        return button && button->IsVisible();
    }
    // The page drawn now, as (font, top, text).
    struct Drawn {
        int font;
        int top;
        std::string text;
        // Lets whole pages be compared as vectors, with order, font, height and text checked in
        // one step.
        bool operator==(const Drawn&) const = default;
    };
    // Checks left edge, colour and format for every entry as it collects them, since they are the
    // same for all. Texts are cut to 12 characters to keep the expected pages short.
    static std::vector<Drawn> Page() {
        std::vector<Drawn> page;
        for (const TextEntry& t : Texts()) {
            EXPECT_EQ(t.rect.left, kPopupLeft + kHelpBox.left);
            EXPECT_EQ(t.colour, 0xC0FFFFFFu);
            EXPECT_EQ(t.format & 0xFFFF, 0u);
            page.push_back({t.font, t.rect.top, t.text.size() > 12 ? t.text.substr(0, 12) : t.text});
        }
        return page;
    }
};

// Five rows belong to the default section: both spellings of "default" count and the books row is
// skipped. The empty line ends the table, so the row "After" is never read.
std::string ThreePages() {
    return Row("default", "Intro", Lines(1)) + Row("default", "intro", "again") +
           Row("books", "Other", "not this section") + Row("Default", "Moving", Lines(5)) +
           Row("default", "\"Quoted \"\"Title\"\"\"", Lines(3)) + Row("default", "Last", "end") +
           "\r\n" + Row("default", "After", "the table has ended");
}

TEST_F(HelpTest, RowsAreLaidOutIntoPagesThatFitTheBox) {
    Open(ThreePages());
    // A title and a line of text take 20 pixels each, and 15 separate two rows. Intro ends at 40,
    // "again" runs from 55 to 75, and Moving would run from 90 to 210, past the box's 200, so it
    // starts page two. There it ends at 120; Quoted would run from 135 to 215 and starts page
    // three, where Last follows at 80 + 15 = 95.
    ASSERT_EQ(Dialog()->m_pageCount, 3);
    EXPECT_EQ(Dialog()->m_entries.size(), 5u);
    const std::string a = std::string(12, 'a');
    EXPECT_EQ(Page(), (std::vector<Drawn>{{8, kBoxTop, "Intro"},
                                          {6, kBoxTop + 20, a},
                                          {6, kBoxTop + 55, "again"}}))
        << "the same title twice shows once";
    Run("action next");
    game.Frame(20);
    EXPECT_EQ(Page(), (std::vector<Drawn>{{8, kBoxTop, "Moving"}, {6, kBoxTop + 20, a}}));
    Run("action next");
    game.Frame(20);
    // The outer quotation marks are dropped and each doubled one becomes single, which gives
    // Quoted "Title" before Page cuts it.
    EXPECT_EQ(Page(), (std::vector<Drawn>{{8, kBoxTop, "Quoted \"Titl"},
                                          {6, kBoxTop + 20, a},
                                          {8, kBoxTop + 95, "Last"},
                                          {6, kBoxTop + 115, "end"}}));
}

TEST_F(HelpTest, PagesTurnBothWaysRound) {
    Open(ThreePages());
    EXPECT_TRUE(Shown("Prev"));
    EXPECT_TRUE(Shown("Next"));
    // The middles of the two buttons, counted from the pop-up's corner.
    const int prevX = kPopupLeft + 70, nextX = kPopupLeft + 330, y = kTallPopupTop + 280;
    struct Turn {
        int x;
        int page;
    } turns[] = {{prevX, 2}, {prevX, 1}, {nextX, 2}, {nextX, 0}, {nextX, 1}};
    // From page 0, Prev wraps to 2 and then goes to 1; Next goes to 2, wraps to 0 and ends on 1.
    for (const Turn& turn : turns) {
        Click(turn.x, y);
        ASSERT_GE(game.FramesUntilIdle(20, 20), 0);
        EXPECT_EQ(Dialog()->m_page, turn.page);
    }
    Key(13);
    EXPECT_TRUE(game.QueuedCommands().empty()) << "Enter does nothing";
    // The second Escape comes before a frame has run the first one's command, and it must not
    // queue another close that would hit the scene below.
    Key(27);
    Key(27);
    EXPECT_EQ(game.QueuedCommands(), std::vector<std::string>{"scene close"});
}

TEST_F(HelpTest, AFirstRowTallerThanTheBoxLeavesTheFirstPageEmpty) {
    // Title and ten lines are 220 pixels in a box of 200; the next row has no room below it.
    Open(Row("default", "Huge", Lines(10)) + Row("default", "Small", "x"));
    EXPECT_EQ(Dialog()->m_pageCount, 3);
    EXPECT_TRUE(Page().empty());
    // The page break is made even though nothing is on the page yet, so Huge starts page two and
    // page one stays blank.
    Run("action next");
    game.Frame(20);
    EXPECT_EQ(Page(), (std::vector<Drawn>{{8, kBoxTop, "Huge"}, {6, kBoxTop + 20, std::string(12, 'a')}}));
    Run("action next");
    game.Frame(20);
    EXPECT_EQ(Page(), (std::vector<Drawn>{{8, kBoxTop, "Small"}, {6, kBoxTop + 20, "x"}}));
}

TEST_F(HelpTest, WithoutATableThereIsOneEmptyPageAndNoPageButtons) {
    Open(std::nullopt);
    EXPECT_EQ(Dialog()->m_pageCount, 1);
    EXPECT_TRUE(Dialog()->m_entries.empty());
    EXPECT_FALSE(Shown("Prev"));
    EXPECT_FALSE(Shown("Next"));
    EXPECT_TRUE(Shown("Close"));
    // With a single page the turn comes back to page 0, so the action does no harm even though its
    // button is hidden.
    Run("action next");
    EXPECT_EQ(Dialog()->m_page, 0);
}

TEST_F(HelpTest, LongTitlesAreCutAndMissingCellsAreEmpty) {
    // Four ways to fill a row: a title longer than the 31 characters kept, no text cell, neither
    // cell, and both cells quoted but empty. Each still makes an entry, because only the section
    // decides whether a row belongs.
    Open(Row("default", std::string(40, 'T'), "text") + "default\tOnlyATitle\r\n" +
         "default\r\n" + Row("default", "\"\"", "\"\""));
    const std::vector<HelpEntry>& entries = Dialog()->m_entries;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(std::string(entries[0].title.c_str()), std::string(31, 'T'));
    EXPECT_STREQ(entries[1].title.c_str(), "OnlyATitle");
    EXPECT_TRUE(entries[1].text.empty());
    EXPECT_TRUE(entries[2].title.empty());
    EXPECT_TRUE(entries[2].text.empty());
    // An empty text adds no height to the layout, not even one line.
    EXPECT_EQ(entries[2].textHeight, 0);
    game.Frame(20);
    EXPECT_EQ(Page().front().text, std::string(12, 'T'));
}

struct SectionCase {
    const char* name;
    const char* scene;       // under the help; empty: the menu
    const char* controller;  // of that scene
    const char* section;
};
// GoogleTest calls this to describe a parameter in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class SectionTest : public HelpTest, public testing::WithParamInterface<SectionCase> {};

TEST_P(SectionTest, TheSceneBeneathChoosesTheSection) {
    const SectionCase& c = GetParam();
    // Every section gets a row of its own, so a wrong choice shows up as another section's text
    // and not as an empty page.
    std::string table;
    for (const char* section : {"books", "hogs", "puzzles", "default"})
        table += Row(section, std::string("About ") + section, std::string("Help for ") + section);
    Put("text", kHelpFile, table);
    // The scene is built only for cases that name one. It has to be put before StartInMenu, and
    // the change to it has to come before the help opens, because the help looks at what lies
    // beneath it.
    if (c.scene[0]) {
        content::SceneWriter scene;
        scene.SceneName(content::ScenePath(c.scene)).ShowInterface(1)
            .Sprite(SpriteAt("scenes\\node1\\room_back.png", 0, 0, -5000));
        if (c.controller[0]) scene.Controller(c.controller);
        PutScene(c.scene, scene);
    }
    ASSERT_TRUE(StartInMenu());
    if (c.scene[0]) Run((std::string("scene change ") + c.scene).c_str());
    Run("scene open ui_help");
    ASSERT_EQ(SceneName(), "ui_help");
    EXPECT_STREQ(CUiHelp::SectionFor(g_pSceneManager->GetInterfaceScene()), c.section);
    game.Frame(20);
    std::vector<TextEntry> texts = Texts();
    // The chosen section has one row, which is drawn as a title and a text; index 1 is the text.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, std::string("Help for ") + c.section);
}

// The last case gives a book scene a hidden-object controller and still expects "books", so the
// scene's name is judged before its controller.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SectionTest,
    testing::Values(SectionCase{"TheMenu", "", "", "default"},
                    SectionCase{"APlainScene", "node1_room", "", "default"},
                    SectionCase{"AHiddenObjectScene", "node1_hog", "test_hog", "hogs"},
                    SectionCase{"APuzzle", "node1_puzzle", "test_puzzle", "puzzles"},
                    SectionCase{"ABookWhateverItsController", "books_book_journal", "test_hog", "books"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menus_test
