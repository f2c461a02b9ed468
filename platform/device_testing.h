#pragma once
// Test hooks of the 2D device: forced failures, forced loss, counters and the recorded gamma.
// ResetDeviceTestHooks puts every hook back to normal behaviour.

#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"

namespace platform {

void ResetDeviceTestHooks();

// Direct3DCreate9 returns null; GetAdapterDisplayMode fails.
void FailDirect3DCreateForTests(bool fail);
void FailDisplayModeForTests(bool fail);
// The desktop mode and the mode list the Direct3D object reports; an empty optional measures them.
void SetDisplayModesForTests(std::optional<D3DDISPLAYMODE> desktop,
                             std::vector<D3DDISPLAYMODE> modes);
// CreateDevice returns this result instead of making a device (D3D_OK: normal behaviour).
void SetCreateDeviceResultForTests(HRESULT result);

// The device is lost from now: the next Present reports it. While held, TestCooperativeLevel
// says D3DERR_DEVICELOST; once released (or when not held) it says D3DERR_DEVICENOTRESET.
void LoseDeviceForTests(bool hold = false);
void ReleaseDeviceLossForTests();
// The next count resets fail with D3DERR_DEVICELOST.
void FailResetsForTests(int count);

// The caps' maximum texture size (2048 unless set).
void SetMaxTextureSizeForTests(int width, int height);
// Forces the full-screen gamma cap on or off; empty: the window's gamma decides.
void SetGammaCapForTests(std::optional<bool> cap);

struct DeviceCounters {
    int resets = 0;        // every Reset call
    int failedResets = 0;
    int presents = 0;
    int gammaRampsSet = 0; // ramps applied to the window (full screen only)
    int gammaRestores = 0; // the saved ramp put back (leaving full screen, release)
    int pacingWaits = 0;   // window presents that waited for the rest of a refresh interval
    int pacingWaitMs = 0;  // the milliseconds they waited, together
};
DeviceCounters GetDeviceCounters();
// The ramp the window shows now as the device sees it: the last one applied, or none after a
// restore (the desktop's own ramp).
std::optional<D3DGAMMARAMP> GetAppliedGammaRamp();

// The SDL render driver in use ("opengl", "opengles2", "software"); empty without a device.
std::string DeviceRendererName();

}  // namespace platform
