/*
 * Builds a small game from flat pictures, generated scenes and text tables, starts it, and drives
 * it with window messages and frames. SetUp and most of the Put methods only collect content in
 * memory, while PutLoose and PutSlot write their files at once. Start turns the collected content
 * into archives, so a test has to make its changes between SetUp and Start. After that, Click, Key
 * and Run act on the running game, and SceneName, Stack, Texts and PixelAt read the result through
 * the game's global objects.
 */
#include "tests/menus/menu_fixture.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/objects/game_object.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/d3d.h"
#include "shell/text_util.h"
#include "tools/content/archive_builder.h"
#include "tools/content/chapter_tables_writer.h"
#include "tools/content/ogg_tone.h"
#include "tools/content/pictures.h"

namespace fs = std::filesystem;

namespace menus_test {

// Each row is a key and its text; the table's third column is left out. The title is the same
// kTitle under which Start writes the options. Tests change their copy in interfaceRows and not
// this list.
std::vector<std::vector<std::string>> DefaultInterfaceRows() {
    return {{"title", kTitle},
            {"error1", "Moorfen Error"},
            {"error2", "The game is already running."},
            {"error5", "Not enough memory."},
            {"error6", "The graphics device could not be started."},
            {"resolution1", "The desktop is too small for a window."},
            {"resolution2", "The game will run full screen."},
            {"nosound", "No sound device."},
            {"corrupt2", "A save was damaged."},
            {"taken", "That name is taken."},
            {"confirmquit", "Really quit?"},
            {"confirmdel", "Delete this player?"},
            {"confirmreset", "Start again?"},
            {"nohintskip", "Wait for the meter."},
            {"welcome", "Welcome, %s"},
            {"pause1", "Paused"},
            {"pause2", "Click to continue"}};
}

// Builds a clickable area at z 5000, where the backgrounds are at -5000. An empty label, script or
// condition is not stored at all, so the record keeps its own default for it.
content::ObjectRecord Spot(const std::string& name, platform::RECT hit, const std::string& label,
                           const std::string& script, const std::string& visible) {
    content::ObjectRecord r;
    r.name = name;
    r.z = 5000.0f;
    r.left = hit.left, r.top = hit.top, r.right = hit.right, r.bottom = hit.bottom;
    if (!label.empty()) r.description = label;
    if (!script.empty()) r.event = script;
    if (!visible.empty()) r.visibleCondition = visible;
    return r;
}

// The position and the hit area are independent: x and y place the picture, while hit is an area
// for the scene's controller or for clicks and need not match the picture.
content::ObjectRecord SpriteAt(const std::string& name, float x, float y, float z, platform::RECT hit) {
    content::ObjectRecord r;
    r.name = name;
    r.x = x, r.y = y, r.z = z;
    r.left = hit.left, r.top = hit.top, r.right = hit.right, r.bottom = hit.bottom;
    return r;
}

// A complete save record for a player in chapter 1. The explicit length keeps the zero bytes in
// the string, and tests cut the result short to make a damaged save.
std::string SlotBytes(const std::string& name) {
    PlayerProfile profile;
    profile.name = name;
    profile.node = 1;
    uint8_t bytes[kProfileFileSize];
    EncodeProfile(profile, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// No value means that there is no usable record, while an empty string means a valid record
// without a name. Asking for a regular file first keeps a directory of that name from being
// opened.
std::optional<std::string> SlotNameOnDisk(const std::string& folder, int slot) {
    std::string bytes;
    const std::string path = folder + "/slot" + std::to_string(slot) + ".mor";
    if (!fs::is_regular_file(path) || !platform::ReadWholeFile(path, &bytes) ||
        bytes.size() != kProfileFileSize)
        return std::nullopt;
    PlayerProfile profile;
    if (!DecodeProfile(reinterpret_cast<const uint8_t*>(bytes.data()), &profile)) return std::nullopt;
    return std::string(profile.name.c_str());
}

// Puts every scene and picture the menus need. A test or a derived fixture can put the same path
// again afterwards to replace one of them.
void MenuGame::SetUp() {
    interfaceRows = DefaultInterfaceRows();
    // A fresh copy for each test, so changing a byte does not leak into the next one. Clearing the
    // optional makes Start write no options file.
    options = std::vector<uint8_t>(std::begin(kWindowOptions), std::end(kWindowOptions));

    content::SceneWriter splash;
    splash.SceneName(content::ScenePath("menu_splash")).Controller("menu_splash").ShowInterface(0)
        .Sprite(SpriteAt("logo1.jpg", 0, 0, -5000));
    PutScene("menu_splash", splash);
    // The logo goes into the work folder as a file of its own and not into an archive, and it is
    // on disk as soon as SetUp returns.
    PutLoose("logo1.jpg", content::EncodeJpeg(content::SolidPicture(1024, 768, kLogo1Colour)));

    PutPicture("scenes\\menu\\main_back.png", 1024, 768, kMenuColour);
    // Six buttons of 100 by 50 pixels, one every 60 pixels down the left edge. Help covers y 250
    // to 300, which is why help_test clicks at (50, 270).
    content::SceneWriter menu;
    menu.SceneName(content::ScenePath("menu_main")).Controller("menu_main").ShowInterface(0)
        .Sprite(SpriteAt("scenes\\menu\\main_back.png", 0, 0, -5000))
        .HotSpot(Spot("scenes\\menu\\quit_spot", {10, 10, 110, 60}, "Quit",
                      "scene open ui_yesno confirmquit"), {}, {})
        .HotSpot(Spot("scenes\\menu\\new_spot", {10, 70, 110, 120}, "New", "fade out, node 1"), {}, {})
        .HotSpot(Spot("scenes\\menu\\players_spot", {10, 130, 110, 180}, "Players",
                      "scene open ui_profiles"), {}, {})
        .HotSpot(Spot("scenes\\menu\\options_spot", {10, 190, 110, 240}, "Options",
                      "scene open ui_options"), {}, {})
        .HotSpot(Spot("scenes\\menu\\help_spot", {10, 250, 110, 300}, "Help",
                      "scene open ui_help"), {}, {})
        .HotSpot(Spot("scenes\\menu\\credits_spot", {10, 310, 110, 360}, "Credits",
                      "fade out, scene change menu_credits, fade in"), {}, {});
    PutScene("menu_main", menu);

    PutPicture("scenes\\ui\\art\\message_back.png", kPopupWidth, kPopupHeight, 0xFF303040);
    // The OK button closes the message by its own script, without an action for the controller.
    // Its area starts at 190, below the sprite's area, which ends at 180.
    content::SceneWriter ok;
    ok.SceneName(content::ScenePath("ui_ok")).Controller("ui_ok").ShowInterface(0)
        .Sprite(SpriteAt("scenes\\ui\\art\\message_back.png", 0, 0, -5000, {20, 20, 380, 180}))
        .HotSpot(Spot("scenes\\ui\\ok_spot", {150, 190, 250, 230}, "OK", "scene close"), {}, {});
    PutScene("ui_ok", ok);

    PutPicture("scenes\\ui\\art\\question_message_back.png", kPopupWidth, kPopupHeight, 0xFF303040);
    // Here both buttons send an action, so the controller decides what follows from the answer.
    content::SceneWriter yesno;
    yesno.SceneName(content::ScenePath("ui_yesno")).Controller("ui_yesno").ShowInterface(0)
        .Sprite(SpriteAt("scenes\\ui\\art\\question_message_back.png", 0, 0, -5000,
                         {20, 20, 380, 180}))
        .HotSpot(Spot("scenes\\ui\\yes_spot", {50, 190, 150, 230}, "Yes", "action yes"), {}, {})
        .HotSpot(Spot("scenes\\ui\\no_spot", {250, 190, 350, 230}, "No", "action no"), {}, {});
    PutScene("ui_yesno", yesno);

    // The name box lies inside the pop-up; the OK button shows only while a name may be taken.
    PutPicture("scenes\\ui\\art\\entry_back.png", kPopupWidth, kPopupHeight, 0xFF303040);
    PutPicture("scenes\\ui\\art\\name_back.png", 300, 40, 0xFF101018);
    PutPicture("scenes\\ui\\art\\caret.png", 4, 24, 0xFFFFFFFF);
    content::SceneWriter name;
    // The last argument repeats the action as the button's visibility condition, so the controller
    // is asked whether the button shows as well as what it does.
    name.SceneName(content::ScenePath("ui_name")).Controller("ui_name").ShowInterface(0)
        .Sprite(SpriteAt("scenes\\ui\\art\\entry_back.png", 0, 0, -5000))
        .Sprite(SpriteAt("scenes\\ui\\art\\name_back.png", 50, 80, 0, kNameBox))
        .HotSpot(Spot("scenes\\ui\\name_ok_spot", {50, 180, 150, 220}, "OK", "action ok",
                      "action ok"), {}, {})
        .HotSpot(Spot("scenes\\ui\\name_cancel_spot", {250, 180, 350, 220}, "Cancel",
                      "action cancel", "action cancel"), {}, {});
    PutScene("ui_name", name);

    // Five rows from "profiles_back", 42 pixels apart; the buttons show by the controller.
    PutPicture("scenes\\ui\\art\\list_back.png", kPopupWidth, kTallPopupHeight, 0xFF303040);
    PutPicture("scenes\\ui\\art\\profiles_back.png", 320, 36, 0xFF202030);
    PutPicture("scenes\\ui\\art\\glow.png", 338, 42, 0xFFF0E0A0);
    // New and Delete depend on the controller to be visible. Close has no condition and runs its
    // script directly, so there is a way out whatever the list holds.
    content::SceneWriter profiles;
    profiles.SceneName(content::ScenePath("ui_profiles")).Controller("ui_profiles").ShowInterface(0)
        .Sprite(SpriteAt("scenes\\ui\\art\\list_back.png", 0, 0, -5000))
        .Sprite(SpriteAt("scenes\\ui\\art\\profiles_back.png", 40, 20, -100, kFirstRow))
        .HotSpot(Spot("scenes\\ui\\new_spot", {20, 260, 120, 300}, "New", "action new",
                      "action new"), {}, {})
        .HotSpot(Spot("scenes\\ui\\delete_spot", {150, 260, 250, 300}, "Delete", "action delete",
                      "action delete"), {}, {})
        .HotSpot(Spot("scenes\\ui\\close_spot", {280, 260, 380, 300}, "Close", "scene close"), {}, {});
    PutScene("ui_profiles", profiles);

    // The sound track is "options_back"; the music track lies 80 pixels below it.
    PutPicture("scenes\\ui\\art\\settings_back.png", kPopupWidth, kTallPopupHeight, 0xFF303040);
    PutPicture("scenes\\ui\\art\\options_back.png", 300, 20, 0xFF202030);
    PutPicture("scenes\\ui\\art\\slider.png", 10, 20, kKnobColour);
    PutPicture("scenes\\ui\\art\\check.png", 14, 14, kTickColour);
    // The scene comes from a function so that a test can put it again with the sound track in
    // another place.
    PutScene("ui_options", OptionsScene(kSoundTrack));

    PutPicture("scenes\\ui\\art\\pages_back.png", kPopupWidth, kTallPopupHeight, 0xFF303040);
    PutPicture("scenes\\ui\\art\\help_back.png", 360, 200, 0xFF202030);
    // The text area is 360 by 200 pixels. The page breaks expected in help_test are worked out
    // from that height, so a change here moves them.
    content::SceneWriter help;
    help.SceneName(content::ScenePath("ui_help")).Controller("ui_help").ShowInterface(0)
        .Sprite(SpriteAt("scenes\\ui\\art\\pages_back.png", 0, 0, -5000))
        .Sprite(SpriteAt("scenes\\ui\\art\\help_back.png", 20, 20, -100, kHelpBox))
        .HotSpot(Spot("scenes\\ui\\prev_spot", {20, 260, 120, 300}, "Prev", "action prev",
                      "action prev"), {}, {})
        .HotSpot(Spot("scenes\\ui\\next_spot", {280, 260, 380, 300}, "Next", "action next",
                      "action next"), {}, {})
        .HotSpot(Spot("scenes\\ui\\help_close_spot", {150, 260, 250, 300}, "Close", "scene close"),
                 {}, {});
    PutScene("ui_help", help);

    content::SceneWriter credits;
    // Uses the main menu's background again, so no picture of its own is needed.
    credits.SceneName(content::ScenePath("menu_credits")).Controller("menu_credits")
        .ShowInterface(0).Sprite(SpriteAt("scenes\\menu\\main_back.png", 0, 0, -5000));
    PutScene("menu_credits", credits);

    // Chapter 1 opens a plain room that shows the bar.
    content::ChapterTableWriter chapter;
    // The menu's New button runs "node 1", and this start event then leads on to the room. Without
    // it the chapter would have no first scene.
    chapter.Section("events").Event("start", "fade out, scene change node1_room, fade in");
    Put("text", content::NodeTablePath(1), chapter.Text());
    PutPicture("scenes\\node1\\room_back.png", 1024, 768, 0xFF604020);
    content::SceneWriter room;
    // Unlike the menu scenes it shows the interface, which makes it a place to test the in-game
    // bar from.
    room.SceneName(content::ScenePath("node1_room")).ShowInterface(1)
        .Sprite(SpriteAt("scenes\\node1\\room_back.png", 0, 0, -5000));
    PutScene("node1_room", room);

    // The only sound put here; the sounds archive exists because of it.
    Put("sounds", "sounds\\tutorial.ogg", content::MakeOggTone(4410, 1, 22050, 660.0, 0.3));
}

// The track's rectangle gives both the picture's position and its area, so moving it keeps the two
// together. The check boxes have labels but no script, which leaves a click on them to the
// controller.
content::SceneWriter OptionsScene(platform::RECT soundTrack) {
    content::SceneWriter options;
    options.SceneName(content::ScenePath("ui_options")).Controller("ui_options").ShowInterface(0)
        .Sprite(SpriteAt("scenes\\ui\\art\\settings_back.png", 0, 0, -5000))
        .Sprite(SpriteAt("scenes\\ui\\art\\options_back.png", float(soundTrack.left),
                         float(soundTrack.top), -100, soundTrack))
        .HotSpot(Spot("scenes\\ui\\fullscreen_spot", kFullScreenBox, "hs_fullscreen", ""), {}, {})
        .HotSpot(Spot("scenes\\ui\\cursor_spot", kCursorBox, "hs_cursor", ""), {}, {})
        .HotSpot(Spot("scenes\\ui\\done_spot", {150, 260, 250, 300}, "Done", "action done"), {}, {});
    return options;
}

// Keyed by archive and path, so a second call with the same path replaces the first. Nothing
// reaches the disk before Start.
void MenuGame::Put(const std::string& folder, const std::string& path, std::string bytes) {
    m_archives[folder][path] = std::move(bytes);
}

// Works on its own copy of the writer, so finishing it leaves the caller's usable for further
// changes. Done has to come before the bytes are taken.
void MenuGame::PutScene(const std::string& name, content::SceneWriter scene) {
    scene.Done();
    Put("scenes", content::ScenePath(name), scene.Bytes());
}

// One flat colour stored without loss, so a test can compare a pixel with the exact value it asked
// for.
void MenuGame::PutPicture(const std::string& path, int width, int height, uint32_t argb) {
    Put("scenes", path, content::EncodePng(content::SolidPicture(width, height, argb), true));
}

// The folders are made first, because writing a file does not create them. A failed assertion
// leaves only this method, so the calling test goes on with a failure recorded.
void MenuGame::PutLoose(const std::string& path, const std::string& bytes) {
    std::string full = game.WorkDir() + "/" + path;
    fs::create_directories(fs::path(full).parent_path());
    ASSERT_TRUE(content::WriteBinaryFile(full, bytes));
}

// The save folder may not exist yet, since slots are usually put before the game has run. The
// bytes are written unchecked, so damaged records can be put as well.
void MenuGame::PutSlot(int slot, const std::string& bytes) {
    fs::create_directories(SaveFolder());
    ASSERT_TRUE(content::WriteBinaryFile(SaveFolder() + "/slot" + std::to_string(slot) + ".mor", bytes));
}

// Writes all collected content and starts the game. It returns with the game at its splash, not in
// the menu; StartInMenu goes on from there.
bool MenuGame::Start() {
    std::string table = "key\ttext\tcorrection\r\n";
    // Cells are joined by tabs with none after the last, so a row of two cells simply ends before
    // the correction column.
    for (const auto& row : interfaceRows) {
        for (size_t i = 0; i < row.size(); ++i) table += (i ? "\t" : "") + row[i];
        table += "\r\n";
    }
    Put("text", "text\\interface.txt", table);
    // One archive for each top-level folder, with its files added in path order because the map is
    // sorted.
    for (const auto& [folder, files] : m_archives) {
        content::ArchiveBuilder archive;
        for (const auto& [path, bytes] : files) archive.Add(path, bytes);
        game.WriteArchive(folder, archive);
    }
    // Has to be on disk before game.Start, which reads the options.
    if (options) game.WriteOptions(kTitle, options->data());
    if (!game.Start()) return false;
    // The interface exists only once the game has started, so the fonts are swapped afterwards. It
    // owns them from here on; the plain pointer is kept for tests and is valid only as long as the
    // interface keeps these fonts.
    auto fake = std::make_unique<fonts_test::FakeFonts>();
    fonts = fake.get();
    g_pInterface->SetFonts(std::move(fake));
    return true;
}

// Cuts the folder and the last four characters, the extension, from the current scene's path,
// which leaves a name such as "menu_main". A name of four characters or fewer is kept whole, so
// the resize cannot wrap below zero.
std::string MenuGame::SceneName() {
    if (!g_pCurrentScene) return "";
    std::string name = g_pCurrentScene->m_sceneName.c_str();
    size_t slash = name.rfind('\\');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.size() > 4) name.resize(name.size() - 4);
    return name;
}

// Lists the open scenes from the bottom up, each with its argument after a space, as in "ui_ok
// corrupt2".
std::vector<std::string> MenuGame::Stack() {
    std::vector<std::string> stack;
    if (!g_pSceneManager) return stack;
    for (size_t i = 0; i < g_pSceneManager->GetSceneCount(); ++i) {
        const CScene* scene = g_pSceneManager->GetScene(i);
        // A scene on its way out may still be in the manager for a while; it is left out so that
        // the list shows only what stays.
        if (scene->IsClosing() || scene->IsClosed()) continue;
        std::string name = scene->m_sceneName.c_str();
        size_t slash = name.rfind('\\');
        if (slash != std::string::npos) name = name.substr(slash + 1);
        if (name.size() > 4) name.resize(name.size() - 4);
        if (!scene->m_argument.empty()) name += std::string(" ") + scene->m_argument.c_str();
        stack.push_back(name);
    }
    return stack;
}

// Tests the state before each frame, so it returns without running one if the scene is already
// settled. On failure it records the scene it got stuck in, and the false result lets the caller's
// ASSERT_TRUE stop the test.
bool MenuGame::SettleIn(const std::string& name, int maxFrames, uint32_t ms) {
    for (int i = 0; i < maxFrames; ++i) {
        // Being the current scene is not enough: its own fade-in, the queued scripts and the
        // interface's fade must all have finished before input is sent.
        if (g_pCurrentScene && !g_pCurrentScene->m_fadingIn && SceneName() == name && g_pEventLoop &&
            !g_pEventLoop->IsBusy() && g_pInterface && g_pInterface->IsFadeIdle())
            return true;
        // A false result means that the game has ended, so waiting longer is pointless.
        if (!game.Frame(ms)) break;
    }
    ADD_FAILURE() << "never settled in " << name << "; the scene is " << SceneName();
    return false;
}

// One click ends the splash. The wait for idle lets the menu open and queue its start dialogs.
bool MenuGame::SkipSplash() {
    if (!SettleIn("menu_splash")) return false;
    Click(512, 384);
    for (int i = 0; i < 200 && SceneName() == "menu_splash"; ++i) game.Frame(50);
    if (game.FramesUntilIdle(400, 50) < 0) return false;
    const std::vector<std::string> stack = Stack();
    // Looks at the bottom of the stack and not at the current scene, because a name or message
    // dialog may already lie over the menu.
    return !stack.empty() && stack.front() == "menu_main";
}

bool MenuGame::StartInMenu() { return Start() && SkipSplash(); }

// The result of Frame is ignored, so all the frames are asked for even if the game ends on the
// way.
void MenuGame::Frames(int count, uint32_t ms) {
    for (int i = 0; i < count; ++i) game.Frame(ms);
}

// Runs a script as a button would and lets it finish, for up to 200 frames of 50 ms. A script that
// is still busy after that is not reported here, so the test has to check the outcome.
void MenuGame::Run(const char* script) {
    g_pEventLoop->RunScript(script, nullptr);
    game.FramesUntilIdle(200, 50);
}

// The button messages are sent without a position, so the mouse has to be moved first. No frame
// runs in here: the caller runs some before looking at the effect.
void MenuGame::Click(int x, int y) {
    game.MoveMouse(float(x), float(y));
    game.Send(platform::WM_LBUTTONDOWN);
    game.Send(platform::WM_LBUTTONUP);
}

// The cast keeps a character above 127 positive in the message.
void MenuGame::Key(char character) { game.Send(platform::WM_CHAR, uint8_t(character)); }

// Returns copies, so a test can keep them while later frames fill the list anew. Without a scene
// the result is empty.
std::vector<TextEntry> MenuGame::Texts() {
    std::vector<TextEntry> texts;
    if (!g_pCurrentScene) return texts;
    for (const auto& entry : g_pCurrentScene->m_textList.Entries()) texts.push_back(*entry);
    return texts;
}

// Reads a rectangle of one pixel, whose right and bottom edges are exclusive. A failed read gives
// 0, which no real pixel can give because its alpha is set below.
uint32_t MenuGame::PixelAt(int x, int y) {
    std::vector<uint32_t> pixels;
    if (!g_pd3dDevice || !g_pd3dDevice->ReadBackBuffer({x, y, x + 1, y + 1}, &pixels) || pixels.empty())
        return 0;
    // Alpha is forced to full, so the result compares directly with colours written as 0xFF
    // followed by red, green and blue.
    return pixels[0] | 0xFF000000u;
}

}  // namespace menus_test
