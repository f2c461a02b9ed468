// Started where the game data is not: no data folder, or the archive of the first scene missing
// or damaged. The game says so in a box and ends with a non-zero status before any window opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/win_main.h"
#include "tests/support/game_harness.h"

using testing_support::GameHarness;

namespace {

// The built-in wording, expected wherever the text archive has no "nodata" row, even if that
// archive itself is present.
constexpr const char* kEnglish =
    "The game data was not found. Start the game from its folder, the one that holds the data "
    "folder.";

// Two ways for the scene archive to be absent and two for it to be present but unreadable; the
// game must answer them alike.
enum class Damage { NoDataFolder, NoScenesArchive, ShortScenesArchive, DirectoryPastTheEnd };

struct MissingDataCase {
    const char* name;
    Damage damage;
    bool interfaceTexts;  // the text archive is there
    bool noDataRow;       // and holds a "nodata" text
    const char* caption;
    const char* text;
};

class MissingData : public testing::TestWithParam<MissingDataCase> {};

TEST_P(MissingData, TheGameSaysItsDataWasNotFoundAndEndsWithAnError) {
    const MissingDataCase& c = GetParam();
    GameHarness game;
    // Without the texts the caption falls back to a plain "Error"; with them it comes from the
    // "error1" row.
    if (c.interfaceTexts) {
        std::vector<std::vector<std::string>> rows = {{"title", "Moorfen Test"},
                                                      {"error1", "Moorfen Error"}};
        if (c.noDataRow) rows.push_back({"nodata", "Put the data folder beside the game."});
        game.WriteInterfaceTexts(rows);
    }
    const std::string scenes = game.WorkDir() + "/data/scenes.dat";
    switch (c.damage) {
        case Damage::NoDataFolder: std::filesystem::remove_all(game.WorkDir() + "/data"); break;
        case Damage::NoScenesArchive: std::filesystem::remove(scenes); break;
        // Opening the stream empties the file first, so three bytes are all that remains, too few
        // for a header.
        case Damage::ShortScenesArchive: std::ofstream(scenes, std::ios::binary) << "MOR"; break;
        case Damage::DirectoryPastTheEnd: {
            // Three entries announced, none there.
            std::string header(32, '\0');
            // The lowest byte of the entry count becomes 3 in a header that is otherwise zero. The
            // file stops after these 32 bytes, so the directory cannot be read.
            header[0] = 3;
            std::ofstream(scenes, std::ios::binary) << header;
            break;
        }
    }

    // Called directly, as the exit status is part of what is checked.
    EXPECT_EQ(WinMain(), 1);
    // ASSERT, because the next lines index the first box.
    ASSERT_EQ(game.Boxes().size(), 1u);
    EXPECT_EQ(game.Boxes()[0].caption, c.caption);
    EXPECT_EQ(game.Boxes()[0].text, c.text);
    EXPECT_EQ(g_hWnd, nullptr) << "no window was opened";
}

// The second and third rows both have texts, but only the third has its own "nodata" wording, so
// together they test the fallback. The last argument names the tests after the damage; such names
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Starts, MissingData,
    testing::Values(
        MissingDataCase{"NoDataFolder", Damage::NoDataFolder, false, false, "Error", kEnglish},
        MissingDataCase{"NoScenesArchive", Damage::NoScenesArchive, true, false, "Moorfen Error",
                        kEnglish},
        MissingDataCase{"ShortScenesArchive", Damage::ShortScenesArchive, true, true,
                        "Moorfen Error", "Put the data folder beside the game."},
        MissingDataCase{"DirectoryPastTheEnd", Damage::DirectoryPastTheEnd, false, false, "Error",
                        kEnglish}),
    [](const testing::TestParamInfo<MissingDataCase>& info) { return info.param.name; });

// The counterpart to the damaged archives: having no scenes in it is no error, so no box appears
// and a frame runs.
TEST(MissingData, AnEmptyScenesArchiveStillStartsTheGame) {
    GameHarness game;
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(game.Boxes().empty());
    EXPECT_TRUE(game.Frame());
}

}  // namespace
