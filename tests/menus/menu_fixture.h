#pragma once
// The real game started headless on content of the test's own: the splash, the main menu and
// every dialog scene with known geometry, interface texts with every key the menus read, save
// slots written as files, and fonts with fake metrics so text layouts are exact numbers.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/game/game_state.h"
#include "engine/game/interface.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "platform/win_types.h"
#include "tests/fonts/fake_fonts.h"
#include "tests/support/game_harness.h"
#include "tools/content/scene_writer.h"

namespace menus_test {

inline constexpr const char* kTitle = "Moorfen Test";
// Window mode, music and sound 7, gamma 5, the game's cursor.
inline constexpr uint8_t kWindowOptions[16] = {0, 7, 7, 0, 5, 1};

// Colours of the test pictures, so a pixel tells which one is drawn.
inline constexpr uint32_t kLogo1Colour = 0xFF2060A0;
inline constexpr uint32_t kLogo2Colour = 0xFFA06020;
inline constexpr uint32_t kMenuColour = 0xFF203020;

// Pop-ups are centred: a dialog background of this size lands at kPopupLeft, kPopupTop.
inline constexpr int kPopupWidth = 400;
inline constexpr int kPopupHeight = 240;
inline constexpr int kPopupLeft = (1024 - kPopupWidth) / 2;
inline constexpr int kPopupTop = (768 - kPopupHeight) / 2;

// The taller dialogs (profiles, options, help) land at kPopupLeft, kTallPopupTop.
inline constexpr int kTallPopupHeight = 320;
inline constexpr int kTallPopupTop = (768 - kTallPopupHeight) / 2;

// Boxes of the dialogs in their pop-ups, before centring.
inline constexpr platform::RECT kNameBox{50, 80, 350, 120};
inline constexpr platform::RECT kFirstRow{40, 20, 360, 56};
inline constexpr platform::RECT kSoundTrack{50, 100, 350, 120};  // 300 wide: steps of 30
inline constexpr platform::RECT kFullScreenBox{50, 40, 70, 60};
inline constexpr platform::RECT kCursorBox{200, 40, 220, 60};
inline constexpr platform::RECT kHelpBox{20, 20, 380, 220};
inline constexpr uint32_t kKnobColour = 0xFF40E040;
inline constexpr uint32_t kTickColour = 0xFFE04040;

// The options dialog with its sound track ("options_back") at this rectangle.
content::SceneWriter OptionsScene(platform::RECT soundTrack);

// The interface texts every test starts with; tests change rows before Start.
std::vector<std::vector<std::string>> DefaultInterfaceRows();

// A hot spot with a hit rectangle, a label and a click script.
content::ObjectRecord Spot(const std::string& name, platform::RECT hit, const std::string& label,
                           const std::string& script, const std::string& visible = {});
// A sprite at a place and depth, with an optional hit rectangle.
content::ObjectRecord SpriteAt(const std::string& name, float x, float y, float z,
                               platform::RECT hit = {});

// A 244-byte save record with this name (and node 1).
std::string SlotBytes(const std::string& name);
// The name in a slot file on disk; nothing when the file is missing or damaged.
std::optional<std::string> SlotNameOnDisk(const std::string& folder, int slot);

class MenuGame : public testing::Test {
protected:
    void SetUp() override;

    // Content before Start: a file of an archive ("scenes", "text", "sounds", ...).
    void Put(const std::string& folder, const std::string& path, std::string bytes);
    void PutScene(const std::string& name, content::SceneWriter scene);
    void PutPicture(const std::string& path, int width, int height, uint32_t argb);
    // A loose file in the working folder.
    void PutLoose(const std::string& path, const std::string& bytes);
    void PutSlot(int slot, const std::string& bytes);

    // Writes the archives, the options and starts; the interface then measures with fake fonts.
    bool Start();
    // Frames until the named scene is current, faded in, and the script engine idle.
    bool SettleIn(const std::string& name, int maxFrames = 400, uint32_t ms = 50);
    // Start, then through the splash (which has no logo after the first) into the menu, with
    // whatever dialogs the menu opened over it; false when the menu is not at the bottom.
    bool StartInMenu();
    // From the splash, skipped by a click, to the menu and the dialogs it opened.
    bool SkipSplash();
    void Frames(int count, uint32_t ms = 50);
    // Runs a script as a scene's hot spot would, then the frames until it is done.
    void Run(const char* script);
    void Click(int x, int y);
    void Key(char character);

    static std::string SceneName();
    // The open scenes from the bottom, each as "<name> <argument>" (name without folder).
    static std::vector<std::string> Stack();
    // What the current scene's text list holds now.
    static std::vector<TextEntry> Texts();
    std::string SaveFolder() const { return game.SaveFolder(kTitle); }
    uint32_t PixelAt(int x, int y);

    testing_support::GameHarness game;
    fonts_test::FakeFonts* fonts = nullptr;
    std::vector<std::vector<std::string>> interfaceRows;
    std::optional<std::vector<uint8_t>> options;

private:
    std::map<std::string, std::map<std::string, std::string>> m_archives;
};

}  // namespace menus_test
