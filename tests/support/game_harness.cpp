/*
 * Each harness builds a throwaway game folder, makes it the working directory and points the
 * clock, desktop size and message boxes at itself. Start, Frame and Stop then drive the game's own
 * start-up, loop pass and shut-down, and the tests look at the result through the shell's and the
 * engine's globals. Those hooks and globals belong to the whole process, so only one harness can
 * be alive at a time. Content and options are read from disk, so they are written between
 * construction and Start.
 */
#include "tests/support/game_harness.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/scene/controller_factory.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/win_main.h"
#include "tools/content/scene_writer.h"

namespace fs = std::filesystem;
using namespace platform;

namespace testing_support {

namespace {

// Records what reaches its scene's controller through the interface.
class ProbeController : public CPuzzle {
public:
    void OnLButtonDown(int16_t x, int16_t y) override { clicks.push_back({"ldown", x, y}); }
    void OnLButtonUp(int16_t x, int16_t y) override { clicks.push_back({"lup", x, y}); }
    void OnRButtonDown(int16_t x, int16_t y) override { clicks.push_back({"rdown", x, y}); }
    void OnChar(char character) override { chars.push_back(character); }

    // The record lives in the controller, so a newly opened probe scene starts with an empty one.
    std::vector<GameHarness::Click> clicks;
    std::vector<char> chars;
};

// Registered during static initialisation. WriteProbeScene writes the same name into the scene
// file, so the two strings must stay equal.
const ControllerRegistration kProbeRegistration("test_probe", MakeController<ProbeController>);

// The cast gives null for a scene with another controller or with none, so callers test only the
// result.
ProbeController* CurrentProbe() {
    if (!g_pCurrentScene) return nullptr;
    return dynamic_cast<ProbeController*>(g_pCurrentScene->m_controller.get());
}

}  // namespace

GameHarness::GameHarness() {
    m_previousDir = fs::current_path().string();
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/moorfen-test-XXXXXX";
    m_root = mkdtemp(pattern);
    m_workDir = m_root + "/game";
    m_dataHome = m_root + "/share";
    fs::create_directories(m_workDir + "/data");
    fs::create_directories(m_dataHome);
    // Set before any start-up so that save data lands under the temporary root, in the place
    // SaveFolder computes.
    setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_root.c_str(), 1);
    fs::current_path(m_workDir);
    // A game folder: the scenes archive the game starts from, empty until a test fills it.
    WriteArchive("scenes", content::ArchiveBuilder{});

    // This hook and the message-box sink capture this, so the harness must stay at one address;
    // its copy operations are deleted.
    SetClockForTests([this] { return m_clock; });
    SetDesktopSizeForTests(1920, 1080);
    SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
        m_boxes.push_back({caption, text});
        return IDOK;
    });
}

// The game shuts down first, while its clock, message sink and files are still there. The hooks go
// next because they point into this object. The working directory is left before its tree is
// deleted, and the error codes keep both file calls from throwing out of the destructor.
GameHarness::~GameHarness() {
    Stop();
    SetMessageBoxSink(nullptr);
    SetClockForTests(nullptr);
    SetDesktopSizeForTests(0, 0);
    g_windowTitle[0] = '\0';
    std::error_code ec;
    fs::current_path(m_previousDir, ec);
    fs::remove_all(m_root, ec);
}

void GameHarness::WriteArchive(const std::string& folder, const content::ArchiveBuilder& archive) {
    archive.WriteTo(m_workDir + "/data/" + folder + ".dat");
}

void GameHarness::WriteInterfaceTexts(const std::vector<std::vector<std::string>>& rows) {
    std::string text = "key\ttext\tcorrection\r\n";
    for (const auto& row : rows) {
        // The first cell gets no tab: {"title", "X"} becomes "title", a tab, "X" and the line end.
        for (size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + row[i];
        text += "\r\n";
    }
    content::ArchiveBuilder archive;
    archive.Add("text\\interface.txt", text);
    WriteArchive("text", archive);
}

void GameHarness::WriteDefaultInterfaceTexts(const std::string& title) {
    WriteInterfaceTexts({{"title", title},
                         {"error1", "Moorfen Error"},
                         {"error2", "The game is already running."},
                         {"error5", "Not enough memory."},
                         {"error6", "The graphics device could not be started."},
                         {"resolution1", "The desktop is too small for a window."},
                         {"resolution2", "The game will run full screen."},
                         {"pause1", "Paused"},
                         {"pause2", "Click to continue"}});
}

std::string GameHarness::SaveFolder(const std::string& title) const {
    std::string folder = m_dataHome + "/Brindlow Entertainment";
    std::string safe = SafeFileName(title);
    // A title with no usable characters leaves an empty name, and the parent folder itself is
    // used.
    return safe.empty() ? folder : folder + "/" + safe;
}

void GameHarness::WriteOptions(const std::string& title, const uint8_t bytes[16]) {
    // The folder is made here because options are usually written before the game has run.
    fs::create_directories(SaveFolder(title));
    std::ofstream out(SaveFolder(title) + "/options.mor", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), 16);
}

bool GameHarness::ReadOptions(const std::string& title, uint8_t bytes[16]) const {
    std::ifstream in(SaveFolder(title) + "/options.mor", std::ios::binary);
    // A missing file or one under 16 bytes gives false, and a short one may leave the array partly
    // filled. Bytes past the sixteenth are ignored.
    return in.read(reinterpret_cast<char*>(bytes), 16) && in.gcount() == 16;
}

void GameHarness::SetDesktop(int width, int height) { SetDesktopSizeForTests(width, height); }

bool GameHarness::Start() {
    m_started = WinMainStartUp();
    return m_started;
}

void GameHarness::Stop() {
    if (!m_started) return;
    // Cleared before the shut-down call, so a second Stop, such as the destructor's, returns at
    // once.
    m_started = false;
    WinMainShutDown();
}

bool GameHarness::Pump() {
    MSG msg;
    while (PeekMessage(&msg)) {
        if (msg.message == WM_QUIT) {
            // The flag stays down, so later calls to Frame also report the end. Messages behind
            // the quit stay in the queue.
            g_appRunning = false;
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Returns the flag and not true, so a loop that a handler or an earlier quit ended reads as
    // ended.
    return g_appRunning;
}

bool GameHarness::Frame(uint32_t ms) {
    // Time moves even when no frame follows. At most one loop pass runs for each call.
    m_clock += ms;
    if (!Pump()) return false;
    // Tested after Pump, since the messages just handled can pause or deactivate the game.
    if (!(g_appActive && g_appRunning && !g_appPaused)) return false;
    LoopPass pass = RunLoopPass();
    if (pass == LoopPass::Frame) ++m_frames;
    return pass == LoopPass::Frame;
}

int GameHarness::FramesUntilIdle(int limit, uint32_t ms) {
    for (int frame = 0; frame < limit; ++frame) {
        // Tested before each frame, so an engine that is already idle, or absent, gives 0 and no
        // time passes.
        if (!g_pEventLoop || !g_pEventLoop->IsBusy()) return frame;
        // A paused or inactive game gives -2 as well, because Frame is false for it too.
        if (!Frame(ms)) return -2;
    }
    return g_pEventLoop && g_pEventLoop->IsBusy() ? -1 : limit;
}

LRESULT GameHarness::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(g_hWnd, message, wParam, lParam);
}

// Unlike Send, the message waits in the queue until the next Pump.
void GameHarness::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessage(g_hWnd, message, wParam, lParam);
}

void GameHarness::MoveMouse(float x, float y) {
    // The message carries no coordinates, so the cursor is placed first. The client area is
    // half-open: x equal to CLIENT_WIDTH is outside.
    SetCursorPosForTests(x, y, x >= 0 && y >= 0 && x < CLIENT_WIDTH && y < CLIENT_HEIGHT);
    Send(WM_MOUSEMOVE);
}

std::vector<std::string> GameHarness::QueuedCommands() const {
    std::vector<std::string> commands;
    if (!g_pEventLoop) return commands;
    for (size_t i = 0; i < g_pEventLoop->GetQueueLength(); ++i) {
        const ScriptCommand* c = g_pEventLoop->GetQueuedCommand(i);
        std::string text = c->word.c_str();
        for (const char* arg : {c->arg1.c_str(), c->arg2.c_str(), c->arg3.c_str(), c->arg4.c_str()})
            if (arg[0]) text += std::string(" ") + arg;
        commands.push_back(text);
    }
    return commands;
}

void GameHarness::WriteProbeScene(bool showInterface) {
    const std::string path = content::ScenePath("menu_splash");
    content::SceneWriter scene;
    scene.SceneName(path).Controller("test_probe").ShowInterface(showInterface ? 1 : 0).Done();
    content::ArchiveBuilder archive;
    archive.Add(path, scene.Bytes());
    WriteArchive("scenes", archive);
}

const std::vector<GameHarness::Click>& GameHarness::Clicks() const {
    // A lasting empty list lets the method return a reference without a probe. Otherwise the
    // reference belongs to the controller and ends with it.
    static const std::vector<Click> none;
    ProbeController* probe = CurrentProbe();
    return probe ? probe->clicks : none;
}

const std::vector<char>& GameHarness::Chars() const {
    static const std::vector<char> none;
    ProbeController* probe = CurrentProbe();
    return probe ? probe->chars : none;
}

std::string BinaryDir() { return MOORFEN_TEST_BINARY_DIR; }

}  // namespace testing_support
