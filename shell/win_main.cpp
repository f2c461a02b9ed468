// Program entry, start-up and shut-down. This is the one place where the shell creates and
// deletes the engine's singletons (file cache and game state before the window, then the
// in-game bar, interface, scene manager, conversation player, tutorial, event loop, video
// manager and sound service in AppStartUp; AppShutDown deletes them); everywhere else the shell only calls them through their globals. The shell
// and the engine form one library layer for that reason; controllers sit above it and are never
// named here.
#include "shell/win_main.h"

#include <unistd.h>

#include <vector>

#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/game/interface_texts.h"
#include "engine/game/tutorial.h"
#include "engine/scene/dialogue.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/app_loop.h"
#include "shell/d3d.h"
#include "shell/file_cache.h"
#include "shell/random.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"
#include "shell/video_update.h"

using namespace platform;

char g_windowTitle[256] = "";
HWND g_hWnd = nullptr;
int32_t g_screenWidth = 0;
int32_t g_screenHeight = 0;

namespace {

InstanceGuard* g_hInstanceMapping = nullptr;
// What WinMain returns: non-zero only when the game could not start for want of its data.
int g_exitStatus = 0;

// The scene the start-up script opens first.
constexpr const char* kStartScene = "menu_splash";
constexpr const char* kDataNotFoundText =
    "The game data was not found. Start the game from its folder, the one that holds the data "
    "folder.";

// What start-up made before an early return; the process would end here, but the test harness
// runs many starts in one process.
void ReleaseEarly() {
    CloseInstanceGuard(g_hInstanceMapping);
    g_hInstanceMapping = nullptr;
    delete g_pGameState;
    g_pGameState = nullptr;
    delete g_pFileCache;
    g_pFileCache = nullptr;
    ReleaseWindowResources();
}

bool FullScreenOption() { return g_pGameState && g_pGameState->options.fullScreen == 1; }

// Without the archive that holds the first scene (no data folder, the archive missing or
// damaged) no scene can ever show: the game would be a black window for good.
bool StartSceneArchiveOpens() {
    char path[80];
    CSceneManager::ScenePath(kStartScene, path, sizeof path);
    return g_pFileCache && g_pFileCache->FindFirst(path);
}

// The interface texts' words where the content has them ("error1", "nodata").
void ShowDataNotFoundBox() {
    char caption[512];
    char text[512];
    CopyText(caption, sizeof caption, "Error");
    CopyText(text, sizeof text, kDataNotFoundText);
    std::vector<InterfaceText> rows;
    if (LoadInterfaceTexts(&rows)) {
        char found[512];
        if (FindLastInterfaceText(rows, "error1", found)) CopyText(caption, sizeof caption, found);
        if (FindLastInterfaceText(rows, "nodata", found)) CopyText(text, sizeof text, found);
    }
    MessageBox(text, caption);
}

}  // namespace

void LoadWindowTitle(char* title) {
    std::vector<InterfaceText> rows;
    if (!LoadInterfaceTexts(&rows)) return;
    for (const InterfaceText& row : rows) {
        if (CompareNoCase(row.key.c_str(), "title") == 0) {
            CopyText(title, sizeof(g_windowTitle), row.text);
            return;
        }
    }
}

bool CheckSystem() {
    bool alreadyExists = false;
    g_hInstanceMapping = CreateInstanceGuard(g_windowTitle, &alreadyExists);
    if (alreadyExists) {
        ShowErrorBox("error1", "error2");
        CloseInstanceGuard(g_hInstanceMapping);
        g_hInstanceMapping = nullptr;
        return false;
    }

    MemoryStatus memory = GlobalMemoryStatus();
    if (memory.totalPageFile == 0 || memory.availPageFile == 0 || memory.totalVirtual == 0 ||
        memory.availVirtual == 0) {
        ShowErrorBox("error1", "error5");
        return false;
    }

    g_screenWidth = GetSystemMetrics(SM_CXSCREEN);
    g_screenHeight = GetSystemMetrics(SM_CYSCREEN);

    if (!FullScreenOption() && !(g_screenWidth > CLIENT_WIDTH && g_screenHeight > CLIENT_HEIGHT)) {
        ShowErrorBox("error1", "resolution2");
        g_pGameState->options.fullScreen = 1;
        g_pGameState->WriteOptions();
    }
    return true;
}

bool AppStartUp() {
    DebugLog("AppStartUp ()");
    new CInGameBar();
    new CInterface();
    new CSceneManager();
    new CDialogue(false);
    new CTutorial();
    new CEventLoop();
    g_pVideoManager = new platform::VideoManager(2);
    new CSoundManager();
    g_pSoundManager->Init();

    const GameOptions& options = g_pGameState->options;
    g_pSoundManager->SetChannelVolume(options.music / 10.0f, SOUND_MUSIC);
    g_pSoundManager->SetChannelVolume(options.sound / 10.0f, SOUND_EFFECTS);
    g_pSoundManager->SetChannelVolume(options.sound / 10.0f, SOUND_MOVIE);

    if (g_pInterface) g_pInterface->HoldScreenBlack();
    if (g_pEventLoop) g_pEventLoop->RunScript("scene open menu_splash, fade in", nullptr);
    PostMessage(g_hWnd, WM_SETCURSOR, 0, 0);
    GameSeedRandom(GetTickCount());
    ClipCursorToWindow();
    return true;
}

void AppShutDown() {
    ClipCursor(nullptr);
    // Event loop, game state, interface, in-game bar, conversation player, tutorial, scene
    // manager, sound service, video manager.
    delete g_pEventLoop;
    g_pEventLoop = nullptr;
    delete g_pGameState;
    g_pGameState = nullptr;
    delete g_pInterface;
    g_pInterface = nullptr;
    delete g_pInGameBar;
    g_pInGameBar = nullptr;
    delete g_pDialogue;
    g_pDialogue = nullptr;
    // The tutorial could live to the end of the process, but its pictures must go before the
    // device does.
    delete g_pTutorial;
    g_pTutorial = nullptr;
    delete g_pSceneManager;
    g_pSceneManager = nullptr;
    delete g_pSoundManager;
    g_pSoundManager = nullptr;
    delete g_pVideoManager;
    g_pVideoManager = nullptr;

    CloseInstanceGuard(g_hInstanceMapping);
    g_hInstanceMapping = nullptr;
    // Last: the objects above give their packed files back through it.
    delete g_pFileCache;
    g_pFileCache = nullptr;
}

void DestroyMainWindow() {
    if (!g_hWnd) return;
    HWND window = g_hWnd;
    DestroyWindow(window);
    g_hWnd = nullptr;
}

bool WinMainStartUp() {
    ResetShellState();
    g_exitStatus = 0;
    if (!InitSystem()) {
        g_exitStatus = 1;
        return false;
    }

    new CFileCache();
    LoadWindowTitle(g_windowTitle);
    new CGameState();
    g_pGameState->ReadOptions();

    if (!CheckSystem()) {
        ReleaseEarly();
        return false;
    }
    if (!StartSceneArchiveOpens()) {
        DebugLog("Game data not found");
        ShowDataNotFoundBox();
        ReleaseEarly();
        g_exitStatus = 1;
        return false;
    }

    // The log is switched off, so only a stale log of the game's own is removed: the working
    // folder must be a game folder (one with its data archives).
    if (IsRegularFile("debug.log") && access("data", F_OK) == 0) unlink("debug.log");
    DebugLog("Startup - Enter WinMain");

    if (!RegisterWindowClass("MoorfenClass", WndProc)) {
        DebugLog("Unable to register window class.");
        DebugLog("Clean Exit");
        ReleaseEarly();
        return false;
    }
    DebugLog("Startup - Class Registered");

    bool fullScreen = FullScreenOption();
    int x = (GetSystemMetrics(SM_CXSCREEN) - CLIENT_WIDTH) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - CLIENT_HEIGHT) / 2;
    HWND window = CreateMainWindow(g_windowTitle, fullScreen, x, y);
    if (!window) {
        DebugLog("Unable to open window.");
        DebugLog("Clean Exit");
        ReleaseEarly();
        return false;
    }
    g_hWnd = window;
    DebugLog("Startup - Window Created");

    if (!CreateD3D(g_hWnd)) {
        DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
        ShowErrorBox("error1", "error6");
        DebugLog("DirectX failed to initialize.");
        DebugLog("Clean Exit");
        ReleaseD3D();
        ReleaseEarly();
        return false;
    }
    DebugLog("Startup - Direct3D Initialized");

    AppStartUp();
    g_frameClockLast = TimeGetTime();
    return true;
}

void WinMainShutDown() {
    AppShutDown();
    // The device goes last, after every holder of device resources; then its window.
    ReleaseD3D();
    ReleaseWindowResources();
    g_hWnd = nullptr;
    DebugLog("Clean Exit");
}

int WinMain() {
    if (!WinMainStartUp()) return g_exitStatus;
    while (RunLoopPass() != LoopPass::Ended) {
    }
    WinMainShutDown();
    return 0;
}
