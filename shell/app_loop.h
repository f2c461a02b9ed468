#pragma once
// The running game: message loop, frame, window procedure and pause.

#include <cstdint>

#include "platform/win_types.h"

extern bool g_appRunning;
extern bool g_appActive;
extern bool g_appPaused;
extern bool g_deviceLost;
extern bool g_cursorOutside;
// Frame clock readings in whole milliseconds since program start; differences are taken
// unsigned, so the clock's wrap never gives a negative frame.
extern uint32_t g_frameClockNow;
extern uint32_t g_frameClockLast;
extern float g_totalTime;
extern float g_mouseX;
extern float g_mouseY;

platform::LRESULT WndProc(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                          platform::LPARAM lParam);
void AppUpdate(float frameSeconds);
void AppRender();
void ResetFrameTimer();
void AppPause();
void AppResume();
bool UpdateSystemCursor();

enum class LoopPass { Ended, Message, Frame, Idle };
// One pass of the message loop: handles one message, or runs one frame when none is waiting and
// the game is active, running and not paused.
LoopPass RunLoopPass();
// Back to the state before start-up (the harness runs many starts in one process).
void ResetShellState();
// Runs one frame now (clock reading, update, render, present).
void RunFrame();
