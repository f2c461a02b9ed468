// The main menu: the start-up repair of the five save slots, the dialogs the start needs, and
// the greeting of the current player.

#include <algorithm>
#include <filesystem>

#include "controllers/menus/menu_main.h"
#include "shell/sound_manager.h"
#include "tests/menus/menu_fixture.h"

namespace fs = std::filesystem;

namespace menus_test {
namespace {

// What a slot holds before the start.
enum class Put { None, Player, Damaged, Nameless, Directory };

// One start of the game: the slots before it, the player index in the options, and what must be on
// disk and on screen once the menu is open.
struct RepairCase {
    const char* name;
    std::vector<std::pair<int, Put>> slots;  // players are named "P<slot>"
    int current;
    // May be shorter than the five slots; the test expects those beyond its end to be empty.
    std::vector<std::string> after;          // slot 0.. on disk afterwards ("" for no file)
    int currentAfter;
    bool optionsWritten;
    std::vector<std::string> dialogs;        // opened over the menu, bottom first
};
// Names the case in failure messages, where the whole struct would be unreadable.
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class RepairTest : public MenuGame, public testing::WithParamInterface<RepairCase> {};

TEST_P(RepairTest, SlotsAreRepairedAndTheStartDialogsQueued) {
    const RepairCase& c = GetParam();
    for (auto [slot, what] : c.slots) {
        const std::string path = SaveFolder() + "/slot" + std::to_string(slot) + ".mor";
        // Put is also a method of the fixture, but before "::" only types and namespaces are
        // looked up, so the enum is found here.
        switch (what) {
            case Put::None: break;
            case Put::Player: PutSlot(slot, SlotBytes("P" + std::to_string(slot))); break;
            // A valid record cut to its first 100 bytes, so its size alone gives the damage away.
            case Put::Damaged: PutSlot(slot, SlotBytes("X").substr(0, 100)); break;
            // The size is right and the name is empty: such a slot counts as free, and no damage
            // is reported for it.
            case Put::Nameless: PutSlot(slot, std::string(kProfileFileSize, '\0')); break;
            // A directory under the slot's file name stands in the way when a player's file is to
            // be moved there.
            case Put::Directory: fs::create_directories(path); break;
        }
    }
    (*options)[0] = uint8_t(c.current);
    // Start reads the options, so the current index has to be in them by now. The repair itself
    // waits for the menu, which leaves a moment between the two to remove the file.
    ASSERT_TRUE(Start());
    // Whether the repair writes the options: the file read at start-up is gone.
    fs::remove(SaveFolder() + "/options.mor");
    ASSERT_TRUE(SkipSplash());

    std::vector<std::string> expected{"menu_main"};
    expected.insert(expected.end(), c.dialogs.begin(), c.dialogs.end());
    EXPECT_EQ(Stack(), expected);
    // Disk and memory must agree after the repair. A directory has no name to read and so counts
    // as "" on disk too.
    for (int slot = 0; slot < kProfileCount; ++slot) {
        const std::string want = slot < int(c.after.size()) ? c.after[size_t(slot)] : "";
        EXPECT_EQ(SlotNameOnDisk(SaveFolder(), slot).value_or(""), want) << "slot " << slot;
        EXPECT_STREQ(g_pGameState->profiles[slot].name.c_str(), want.c_str()) << "slot " << slot;
    }
    EXPECT_EQ(g_pGameState->options.profile, c.currentAfter);
    uint8_t written[16];
    // The file was removed above, so it can be read here only if the repair wrote it again.
    EXPECT_EQ(game.ReadOptions(kTitle, written), c.optionsWritten);
    if (c.optionsWritten) {
        EXPECT_EQ(written[0], c.currentAfter);
    }
}

// With players in slots 1 and 3 and 3 current, slot 1 moves to 0 and 3 to 1; the index becomes 1
// and is saved. With players in 2 and 4 and 0 current, P2 moves into slot 0, so the index is still
// right and nothing is written. In the last case slot 1 is blocked, so P3 goes from 3 to 2, the
// next free slot, and the index follows.
const RepairCase kRepairCases[] = {
    {"NoSaves", {}, 3, {}, 0, true, {"ui_name first"}},
    {"AGapIsClosedAndTheCurrentPlayerFollows", {{1, Put::Player}, {3, Put::Player}}, 3,
     {"P1", "P3"}, 1, true, {}},
    {"AFilledFirstSlotKeepsTheIndex", {{2, Put::Player}, {4, Put::Player}}, 0, {"P2", "P4"}, 0,
     false, {}},
    {"ADamagedSlotIsClearedAndReported", {{0, Put::Damaged}, {1, Put::Player}}, 0, {"P1"}, 0,
     false, {"ui_ok corrupt2"}},
    {"ANamelessSlotCountsAsNoPlayer", {{0, Put::Nameless}}, 0, {}, 0, false, {"ui_name first"}},
    {"ANamelessSlotBetweenPlayersIsClosedUp",
     {{0, Put::Player}, {1, Put::Nameless}, {2, Put::Player}}, 2, {"P0", "P2"}, 1, true, {}},
    {"FivePlayersStayWhereTheyAre",
     {{0, Put::Player}, {1, Put::Player}, {2, Put::Player}, {3, Put::Player}, {4, Put::Player}},
     4, {"P0", "P1", "P2", "P3", "P4"}, 4, false, {}},
    // A slot that cannot be cleared or filled: the player keeps its own slot and the start says
    // the saves could not be put in order.
    {"AFailingRenameKeepsThePlayerInItsSlot", {{0, Put::Directory}, {1, Put::Player}}, 1,
     {"", "P1"}, 1, false, {"ui_ok corrupt2"}},
    {"AFailingRenameWithAnotherFreeSlotAfterIt",
     {{0, Put::Player}, {1, Put::Directory}, {3, Put::Player}}, 3, {"P0", "", "P3"}, 2, true,
     {"ui_ok corrupt2"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RepairTest, testing::ValuesIn(kRepairCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The damaged slot is cleared and leaves no player, so one start needs all three dialogs. The
// stack is listed from the bottom, which puts the sound message directly over the menu and the
// damage report on top.
TEST_F(MenuGame, WithoutSoundTheMessageComesFirstUnderTheOtherDialogs) {
    PutSlot(0, SlotBytes("X").substr(0, 10));  // damaged
    ASSERT_TRUE(Start());
    // Taken away after Start and before the menu, whose opening decides which dialogs are needed.
    delete g_pSoundManager;  // a game whose sound service is gone
    ASSERT_TRUE(SkipSplash());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"menu_main", "ui_ok nosound", "ui_name first",
                                                 "ui_ok corrupt2"}));
}

TEST_F(MenuGame, TheRepairRunsAgainOnEachProfilesAction) {
    // Cleo moves from slot 2 to slot 0 on the way to the menu, which leaves the other slots free.
    PutSlot(2, SlotBytes("Cleo"));
    ASSERT_TRUE(StartInMenu());
    EXPECT_EQ(SlotNameOnDisk(SaveFolder(), 0).value_or(""), "Cleo");
    // A record left in memory for a slot whose file is gone is not a player.
    g_pGameState->profiles[3].name = "Ghost";
    // The action must drop Ghost by going back to the files, and must keep Cleo as the current
    // player without opening any dialog.
    Run("action profiles");
    EXPECT_EQ(Stack(), std::vector<std::string>{"menu_main"});
    EXPECT_TRUE(g_pGameState->profiles[3].name.empty());
    EXPECT_STREQ(g_pGameState->CurrentProfile().name.c_str(), "Cleo");
}

struct GreetingCase {
    const char* name;
    std::optional<std::string> welcome;  // none: no "welcome" row
    std::string player;
    std::optional<std::string> shown;    // none: nothing drawn
};
void PrintTo(const GreetingCase& c, std::ostream* os) { *os << c.name; }

class GreetingTest : public MenuGame, public testing::WithParamInterface<GreetingCase> {};

// The row is taken out and perhaps put back before StartInMenu, since the text table is written at
// the start. The case without a row relies on the default one being gone.
TEST_P(GreetingTest, TheGreetingNamesThePlayerAndNeverFormatsContent) {
    const GreetingCase& c = GetParam();
    interfaceRows.erase(std::remove_if(interfaceRows.begin(), interfaceRows.end(),
                                       [](const auto& row) { return row[0] == "welcome"; }),
                        interfaceRows.end());
    if (c.welcome) interfaceRows.push_back({"welcome", *c.welcome});
    PutSlot(0, SlotBytes("Ann"));
    ASSERT_TRUE(StartInMenu());
    // Changed only once the menu is open: an empty name in the save file would have brought up the
    // name dialog instead.
    g_pGameState->CurrentProfile().name = c.player;
    game.Frame(50);
    std::vector<TextEntry> texts = Texts();
    // An empty name must draw nothing at all, not a greeting with a hole in it.
    if (!c.shown) {
        EXPECT_TRUE(texts.empty());
        return;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, *c.shown);
    EXPECT_EQ(texts[0].font, 7);
    // The greeting spans the full width of the screen in its lowest 24 pixels, from 744 to 768.
    EXPECT_EQ(texts[0].rect.left, 0);
    EXPECT_EQ(texts[0].rect.top, 744);
    EXPECT_EQ(texts[0].rect.right, 1024);
    EXPECT_EQ(texts[0].rect.bottom, 768);
    EXPECT_EQ(texts[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(texts[0].alpha, 255);
    EXPECT_EQ(texts[0].format, 1u);
}

// The text is treated as plain characters: only the first "%s" is replaced, and "%n" stays as it
// is. A name holding "%s" is not filled in again. The long case has 300 letters before its
// placeholder and is cut to 259 characters, so the name never shows.
const GreetingCase kGreetingCases[] = {
    {"NameInPlace", "Hi %s!", "Ann", "Hi Ann!"},
    {"AnEmptyNameGreetsNobody", "Hi %s!", "", std::nullopt},
    {"APercentNWritesNothing", "Hi %n %s", "Ann", "Hi %n Ann"},
    {"OnlyTheFirstPlaceholderIsFilled", "%s%s", "Ann", "Ann%s"},
    {"ANameWithPercentsStaysText", "Hi %s", "%s%n%d", "Hi %s%n%d"},
    {"ALongGreetingIsCut", std::string(300, 'w') + " %s", "Ann", std::string(259, 'w')},
    {"AMissingKeyShowsTheNotFoundText", std::nullopt, "Ann", "Interface Text Not Found"},
};

INSTANTIATE_TEST_SUITE_P(Cases, GreetingTest, testing::ValuesIn(kGreetingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatGreeting, ReplacesOnlyTheFirstPlaceholder) {
    // The second "%s" stays in the result, so one name is never put in twice.
    EXPECT_EQ(FormatGreeting("%s and %s", "A"), "A and %s");
    EXPECT_EQ(FormatGreeting("no placeholder", "A"), "no placeholder");
    // A missing template gives an empty string and not a crash.
    EXPECT_EQ(FormatGreeting(nullptr, "A"), "");
    // A lone percent sign at the very end must not make the search read past the text.
    EXPECT_EQ(FormatGreeting("%", "A"), "%");
}

}  // namespace
}  // namespace menus_test
