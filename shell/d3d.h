#pragma once
// The device's life in the game: creation with the fixed 1024x768 back buffer, release, the
// order in which device users hear of loss and reset, window and full screen, gamma, the cursor
// clip, the error box used before a device exists, and the viewport and angle helpers.

#include <cstdint>

#include "platform/device.h"
#include "platform/win_types.h"

extern platform::IDirect3D9* g_pD3D;
extern platform::IDirect3DDevice9* g_pd3dDevice;
extern platform::D3DPRESENT_PARAMETERS g_d3dpp;
extern int32_t g_maxTextureWidth;
extern int32_t g_maxTextureHeight;
extern float g_maxPointSize;

bool CreateD3D(platform::HWND window);
void ReleaseD3D();

void AppDeviceLost();
void AppDeviceReset();

// The frame's recovery while g_deviceLost: when the device can be reset, lost hooks, fit, reset,
// reset hooks, g_deviceLost cleared. True when the device is usable again.
bool RecoverLostDevice();

void FitWindowToBackBuffer();
// Switches window and full screen. False when nothing changed: the device is lost and cannot
// be reset yet, or the reset failed and the previous mode was put back. The caller writes the
// options only on true.
bool ToggleFullScreen();
void SetGammaLevel(int level);
// Caption and text looked up in the interface texts (the last matching row wins).
int ShowErrorBox(const char* captionKey, const char* textKey);
void ClipCursorToWindow();

// The device's viewport as set; false without a device or when the device refuses it.
bool GetViewport(platform::D3DVIEWPORT9* viewport);
bool SetViewport(const platform::D3DVIEWPORT9* viewport);
void SetFullViewport();
// atan2(x, z) in (-pi, pi]: the angle from +z toward +x; y is ignored.
float AngleFromVector(const float v[3]);
