#pragma once
// Program entry, start-up checks and shut-down.

#include <cstdint>

#include "platform/win_types.h"

extern char g_windowTitle[256];
extern platform::HWND g_hWnd;
extern int32_t g_screenWidth;
extern int32_t g_screenHeight;

// 0, or 1 when the game data was not found (the archive of the first scene cannot be read).
int WinMain();
bool CheckSystem();
bool AppStartUp();
void AppShutDown();
void LoadWindowTitle(char* title);
void DestroyMainWindow();

// WinMain in three stages, so the test harness can run the loop one pass at a time.
// Returns false when the program ends during start-up (WinMain's early returns).
bool WinMainStartUp();
void WinMainShutDown();
