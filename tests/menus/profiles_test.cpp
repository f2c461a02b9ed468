// The profiles dialog on real save folders: the rows, choosing a player, a new player through
// the name dialog, a name already taken, and deleting players, checked on disk.

#include <filesystem>

#include "controllers/menus/ui_profiles.h"
#include "tests/menus/menu_fixture.h"

namespace fs = std::filesystem;

namespace menus_test {
namespace {

// Row i of the dialog once centred.
constexpr int RowX() { return kPopupLeft + kFirstRow.left + 20; }
// Rows are 42 pixels apart and the point is 18 below a row's top: row 0 gives 18, row 2 gives 102.
constexpr int RowY(int i) { return kTallPopupTop + kFirstRow.top + 18 + 42 * i; }

class ProfilesTest : public MenuGame {
protected:
    // Player i goes into slot i, and byte 0 of the options names the current one. Both are written
    // before the start, which reads them.
    void Open(const std::vector<std::string>& players, int current) {
        for (size_t i = 0; i < players.size(); ++i) PutSlot(int(i), SlotBytes(players[i]));
        (*options)[0] = uint8_t(current);
        ASSERT_TRUE(StartInMenu());
        // Makes sure no notice covers the menu, or the click on the players button would go
        // astray.
        ASSERT_EQ(Stack(), std::vector<std::string>{"menu_main"});
        Click(50, 150);  // the menu's players button
        ASSERT_TRUE(SettleIn("ui_profiles"));
        game.Frame(50);
    }
    static CUiProfiles* Dialog() {
        return g_pCurrentScene ? dynamic_cast<CUiProfiles*>(g_pCurrentScene->m_controller.get())
                               : nullptr;
    }
    // False both for a hidden button and for one that isn't in the scene.
    static bool Shown(const char* label) {
        CGameObject* button = g_pCurrentScene->FindObjectByLabel(label, 0);
        return button && button->IsVisible();
    }
    // Names on disk, slot by slot, up to the last file ("" for a slot without one).
    std::vector<std::string> OnDisk() const {
        // Blanks are dropped at the end only, so an index in the result is still a slot number:
        // {"", "Bob"} means Bob is in slot 1.
        std::vector<std::string> names;
        for (int slot = 0; slot < kProfileCount; ++slot)
            names.push_back(SlotNameOnDisk(SaveFolder(), slot).value_or(""));
        while (!names.empty() && names.back().empty()) names.pop_back();
        return names;
    }
    // Byte 0 of the file, the current player's slot, or -1 when there is no file. After
    // ForgetOptions, -1 therefore means nothing was written since.
    int OptionsOnDisk() {
        uint8_t bytes[16];
        return game.ReadOptions(kTitle, bytes) ? bytes[0] : -1;
    }
    // Forgets the options file, so a write shows.
    void ForgetOptions() { fs::remove(SaveFolder() + "/options.mor"); }
    // Goes the whole way: the Delete button, the question, Enter for yes, then back to the dialog
    // and one more frame so that the rows are drawn anew. It needs at least two players, since no
    // question opens for one.
    void Delete() {
        Click(kPopupLeft + 200, kTallPopupTop + 280);
        ASSERT_TRUE(SettleIn("ui_yesno"));
        Key(13);
        ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
        ASSERT_EQ(SceneName(), "ui_profiles");
        game.Frame(50);
    }
};

TEST_F(ProfilesTest, RowsShowThePlayersWithTheCurrentOneLit) {
    Open({"Ann", "Bob", "Cid"}, 1);
    std::vector<TextEntry> texts = Texts();
    // The names are the only texts drawn, so the count of texts is the count of rows.
    ASSERT_EQ(texts.size(), 3u);
    const char* names[] = {"Ann", "Bob", "Cid"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[size_t(i)].text, names[i]);
        EXPECT_EQ(texts[size_t(i)].rect.left, kPopupLeft + kFirstRow.left);
        EXPECT_EQ(texts[size_t(i)].rect.top, kTallPopupTop + kFirstRow.top + 42 * i);
        EXPECT_EQ(texts[size_t(i)].rect.bottom, kTallPopupTop + kFirstRow.bottom + 42 * i);
        EXPECT_EQ(texts[size_t(i)].font, 4);
        EXPECT_EQ(texts[size_t(i)].format, 4u);
        // Both colours are white; the current row is just less transparent, with an alpha of 0xCE
        // against 0x80.
        EXPECT_EQ(texts[size_t(i)].colour, i == 1 ? 0xCEFFFFFFu : 0x80FFFFFFu);
    }
    // The glow sits behind the current row: 9 pixels left of it, 3 above.
    EXPECT_EQ(PixelAt(kPopupLeft + kFirstRow.left - 9, kTallPopupTop + kFirstRow.top + 42 - 3),
              0xFFF0E0A0u);
    // One pixel further left is already outside the glow, which pins its edge.
    EXPECT_NE(PixelAt(kPopupLeft + kFirstRow.left - 10, kTallPopupTop + kFirstRow.top + 42 - 3),
              0xFFF0E0A0u);
    EXPECT_TRUE(Shown("New"));
    EXPECT_TRUE(Shown("Delete"));
}

TEST_F(ProfilesTest, AClickOnARowChoosesThatPlayer) {
    Open({"Ann", "Bob", "Cid"}, 0);
    ForgetOptions();
    Click(RowX(), RowY(2));
    EXPECT_EQ(g_pGameState->options.profile, 2);
    // The choice is saved at the click, without waiting for the dialog to close.
    EXPECT_EQ(OptionsOnDisk(), 2);
    EXPECT_STREQ(g_pGameState->CurrentProfile().name.c_str(), "Cid");
    // Between rows, and below the last player, nothing changes.
    ForgetOptions();
    // 18 + 21 = 39 pixels below the first row's top, in the gap before the next row starts at 42.
    Click(RowX(), RowY(0) + 21);
    // Rows 3 and 4 have no player behind them, so a click there must not move the choice past the
    // last one.
    Click(RowX(), RowY(3));
    Click(RowX(), RowY(4));
    EXPECT_EQ(g_pGameState->options.profile, 2);
    EXPECT_EQ(OptionsOnDisk(), -1);
}

TEST_F(ProfilesTest, ANewPlayerIsNamedSavedAndMadeCurrent) {
    Open({"Ann", "Bob"}, 0);
    Click(kPopupLeft + 70, kTallPopupTop + 280);  // New
    ASSERT_TRUE(SettleIn("ui_name"));
    // Typed key by key as a player would, with the space inside the name kept.
    for (char c : std::string("Di Di")) Key(c);
    Key(13);
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    ASSERT_EQ(Stack(), (std::vector<std::string>{"menu_main", "ui_profiles"}));
    // The new player takes the first free slot after Bob, and the choice moves there from slot 0.
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"Ann", "Bob", "Di Di"}));
    EXPECT_EQ(g_pGameState->options.profile, 2);
    EXPECT_EQ(OptionsOnDisk(), 2);
    // The dialog underneath has to count its rows again when the name dialog hands over the new
    // name.
    EXPECT_EQ(Dialog()->m_count, 3);
    game.Frame(50);
    EXPECT_EQ(Texts().size(), 3u);
}

TEST_F(ProfilesTest, ATakenNameChoosesThatPlayerAndSaysSo) {
    Open({"Ann", "Bob"}, 0);
    // The script command skips the name dialog and goes straight to the profiles dialog. Names are
    // compared without regard to case, so "bOB" finds Bob in slot 1, which becomes current and is
    // saved, and no slot is added.
    Run("action player bOB");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"menu_main", "ui_profiles", "ui_ok taken"}));
    EXPECT_EQ(g_pGameState->options.profile, 1);
    EXPECT_EQ(OptionsOnDisk(), 1);
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(ProfilesTest, NamesFromScriptsAreCutAndEmptyOnesRefused) {
    Open({"Ann"}, 0);
    Run("action player");
    EXPECT_EQ(Dialog()->m_count, 1);
    // A script isn't held to what the name dialog lets a player type, so the dialog itself cuts 40
    // letters down to 15.
    Run(("action player " + std::string(40, 'x')).c_str());
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"Ann", std::string(15, 'x')}));
}

TEST_F(ProfilesTest, FivePlayersLeaveNoRoomForASixth) {
    Open({"A", "B", "C", "D", "E"}, 4);
    EXPECT_FALSE(Shown("New"));
    EXPECT_TRUE(Shown("Delete"));
    // Hiding the button is not enough, as a script can still send the action; the dialog has to
    // refuse it too, and likewise a name sent directly.
    Run("action new");
    EXPECT_EQ(SceneName(), "ui_profiles") << "no name dialog";
    Run("action player Zed");
    EXPECT_EQ(Dialog()->m_count, 5);
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(g_pGameState->options.profile, 4);
}

// The players fill the slots from 0. current and currentAfter are slot numbers before and after
// the deletion, and optionsWritten says whether the options file has to be written again.
struct DeleteCase {
    const char* name;
    std::vector<std::string> players;
    int current;
    std::vector<std::string> after;
    int currentAfter;
    bool optionsWritten;
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteTest : public ProfilesTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, TheCurrentPlayerGoesAndTheLaterOnesMoveDown) {
    const DeleteCase& c = GetParam();
    Open(c.players, c.current);
    ForgetOptions();
    Delete();
    EXPECT_EQ(OnDisk(), c.after);
    EXPECT_EQ(g_pGameState->options.profile, c.currentAfter);
    // The file is written only when the slot number changes. Deleting B from A, B, C leaves the
    // number at 1, which now means C, so nothing is written; deleting C moves it from 2 to 1, and
    // that is saved.
    EXPECT_EQ(OptionsOnDisk(), c.optionsWritten ? c.currentAfter : -1);
    EXPECT_STREQ(g_pGameState->CurrentProfile().name.c_str(), c.after[size_t(c.currentAfter)].c_str());
    std::vector<TextEntry> texts = Texts();
    ASSERT_EQ(texts.size(), c.after.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].text, c.after[i]);
}

const DeleteCase kDeleteCases[] = {
    {"TheMiddleOne", {"A", "B", "C"}, 1, {"A", "C"}, 1, false},
    {"TheLastOne", {"A", "B", "C"}, 2, {"A", "B"}, 1, true},
    {"TheFirstOne", {"A", "B", "C"}, 0, {"B", "C"}, 0, false},
    {"OfFive", {"A", "B", "C", "D", "E"}, 1, {"A", "C", "D", "E"}, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeleteTest, testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfilesTest, TheLastPlayerCannotBeDeleted) {
    Open({"Ann", "Bob"}, 1);
    // Bob is current and last, so the choice falls back to slot 0.
    Delete();
    EXPECT_FALSE(Shown("Delete")) << "one player left";
    EXPECT_TRUE(Shown("New"));
    Run("action delete");
    EXPECT_EQ(SceneName(), "ui_profiles") << "no question asked";
    // The answer arriving anyway changes nothing.
    Run("action confirmdel");
    EXPECT_EQ(OnDisk(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(g_pGameState->options.profile, 0);
    EXPECT_EQ(Dialog()->m_count, 1);
}

// A slot the start could not clear (here a folder stands where its file would be): the
// players keep their own slots, rows and slots stay matched, and a new player goes elsewhere.
TEST_F(ProfilesTest, ASlotThatCannotBeWrittenIsPassedOver) {
    // A folder of that name keeps the slot's file from being created.
    fs::create_directories(SaveFolder() + "/slot0.mor");
    PutSlot(1, SlotBytes("Bob"));
    PutSlot(3, SlotBytes("Dan"));
    (*options)[0] = 3;
    ASSERT_TRUE(StartInMenu());
    ASSERT_EQ(Stack(), (std::vector<std::string>{"menu_main", "ui_ok corrupt2"}));
    Key(13);
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    // Dan moves from slot 3 to 2 to close the gap, but nobody moves into slot 0. The current
    // player's number follows him from 3 to 2.
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"", "Bob", "Dan"}));
    EXPECT_EQ(g_pGameState->options.profile, 2);
    Click(50, 150);
    ASSERT_TRUE(SettleIn("ui_profiles"));
    Run("action player Eve");
    // Slot 0 looks empty but cannot be written, so Eve goes to slot 3.
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"", "Bob", "Dan", "Eve"}));
    EXPECT_EQ(g_pGameState->options.profile, 3);
    Click(RowX(), RowY(0));
    // Rows count players, not slots: with slot 0 passed over, row 0 stands for slot 1.
    EXPECT_EQ(g_pGameState->options.profile, 1) << "the first row is Bob's slot";
    Delete();
    // Dan and Eve each move down one, stopping at slot 1. The number stays 1 and so now means Dan.
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"", "Dan", "Eve"}));
    EXPECT_STREQ(g_pGameState->CurrentProfile().name.c_str(), "Dan");
    std::vector<TextEntry> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Dan");
    EXPECT_EQ(texts[1].text, "Eve");
}

TEST_F(ProfilesTest, EnterAndEscapeCloseOnce) {
    Open({"Ann"}, 0);
    // Both keys come before a frame runs, so the second meets a close already queued and must add
    // nothing.
    Key(27);
    Key(13);
    EXPECT_EQ(game.QueuedCommands(), std::vector<std::string>{"scene close"});
    ASSERT_GE(game.FramesUntilIdle(100, 50), 0);
    EXPECT_EQ(Stack(), std::vector<std::string>{"menu_main"});
}

// Needs no running game: TestAction decides from m_count alone. "new" is allowed for 0 to 4 and
// "delete" for 2 to 5, and the capitals show that case doesn't matter. "ok" is not the dialog's
// action at any count.
TEST(ProfilesTestAction, NewBelowFiveAndDeleteAboveOne) {
    CUiProfiles dialog;
    for (int16_t count = 0; count <= 5; ++count) {
        dialog.m_count = count;
        EXPECT_EQ(dialog.TestAction("new", ""), count < 5) << count;
        EXPECT_EQ(dialog.TestAction("DELETE", ""), count > 1) << count;
        EXPECT_FALSE(dialog.TestAction("ok", ""));
    }
}

}  // namespace
}  // namespace menus_test
