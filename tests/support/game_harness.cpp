#include "tests/support/game_harness.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/scene/event_loop.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/shell_links.h"
#include "shell/win_main.h"

namespace fs = std::filesystem;
using namespace platform;

namespace testing_support {

GameHarness::GameHarness() {
    m_previousDir = fs::current_path().string();
    char pattern[] = "/tmp/moorfen-test-XXXXXX";
    m_root = mkdtemp(pattern);
    m_workDir = m_root + "/game";
    m_dataHome = m_root + "/share";
    fs::create_directories(m_workDir + "/data");
    fs::create_directories(m_dataHome);
    setenv("XDG_DATA_HOME", m_dataHome.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_root.c_str(), 1);
    fs::current_path(m_workDir);
    // A game folder: the scenes archive the game starts from, empty until a test fills it.
    WriteArchive("scenes", content::ArchiveBuilder{});

    SetClockForTests([this] { return m_clock; });
    SetDesktopSizeForTests(1920, 1080);
    SetMessageBoxSink([this](const std::string& caption, const std::string& text) {
        m_boxes.push_back({caption, text});
        return IDOK;
    });
    g_shellLinks = ShellLinks{};
    g_shellLinks.runScript = [this](const char* s) { m_scripts.emplace_back(s); };
    g_shellLinks.onChar = [this](char c) { m_chars.push_back(c); };
    g_shellLinks.onLButtonDown = [this](int x, int y) { m_clicks.push_back({"ldown", x, y}); };
    g_shellLinks.onLButtonUp = [this](int x, int y) { m_clicks.push_back({"lup", x, y}); };
    g_shellLinks.onRButtonDown = [this](int x, int y) { m_clicks.push_back({"rdown", x, y}); };
    g_shellLinks.onRButtonUp = [this](int x, int y) { m_clicks.push_back({"rup", x, y}); };
    g_shellLinks.hasInterfaceScene = [this] { return interfaceSceneOpen; };
    g_shellLinks.currentSceneIsMaze = [this] { return mazeScene; };
}

GameHarness::~GameHarness() {
    Stop();
    g_shellLinks = ShellLinks{};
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
    return safe.empty() ? folder : folder + "/" + safe;
}

void GameHarness::WriteOptions(const std::string& title, const uint8_t bytes[16]) {
    fs::create_directories(SaveFolder(title));
    std::ofstream out(SaveFolder(title) + "/options.mor", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), 16);
}

bool GameHarness::ReadOptions(const std::string& title, uint8_t bytes[16]) const {
    std::ifstream in(SaveFolder(title) + "/options.mor", std::ios::binary);
    return in.read(reinterpret_cast<char*>(bytes), 16) && in.gcount() == 16;
}

void GameHarness::SetDesktop(int width, int height) { SetDesktopSizeForTests(width, height); }

bool GameHarness::Start() {
    m_started = WinMainStartUp();
    return m_started;
}

void GameHarness::Stop() {
    if (!m_started) return;
    m_started = false;
    WinMainShutDown();
}

bool GameHarness::Pump() {
    MSG msg;
    while (PeekMessage(&msg)) {
        if (msg.message == WM_QUIT) {
            g_appRunning = false;
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return g_appRunning;
}

bool GameHarness::Frame(uint32_t ms) {
    m_clock += ms;
    if (!Pump()) return false;
    if (!(g_appActive && g_appRunning && !g_appPaused)) return false;
    LoopPass pass = RunLoopPass();
    if (pass == LoopPass::Frame) ++m_frames;
    return pass == LoopPass::Frame;
}

int GameHarness::FramesUntilIdle(int limit, uint32_t ms) {
    for (int frame = 0; frame < limit; ++frame) {
        if (!g_pEventLoop || !g_pEventLoop->IsBusy()) return frame;
        if (!Frame(ms)) return -2;
    }
    return g_pEventLoop && g_pEventLoop->IsBusy() ? -1 : limit;
}

LRESULT GameHarness::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(g_hWnd, message, wParam, lParam);
}

void GameHarness::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessage(g_hWnd, message, wParam, lParam);
}

void GameHarness::MoveMouse(float x, float y) {
    SetCursorPosForTests(x, y, x >= 0 && y >= 0 && x < CLIENT_WIDTH && y < CLIENT_HEIGHT);
    Send(WM_MOUSEMOVE);
}

std::string BinaryDir() { return MOORFEN_TEST_BINARY_DIR; }

}  // namespace testing_support
