/*
 * Keeps one process-wide DeviceTestState that the setters write and the Direct3D object reads back
 * through DeviceTesting(). Setters only store values, so a hook takes effect when a later device
 * call consults it. The getters return copies, which don't follow later changes.
 */
#include "platform/device_testing.h"

#include "platform/device_internal.h"

namespace platform {

DeviceTestState& DeviceTesting() {
    static DeviceTestState state;
    return state;
}

void ResetDeviceTestHooks() {
    DeviceTestState& t = DeviceTesting();
    std::string name = t.rendererName;  // belongs to the live device, not to the hooks
    // Assigning a fresh state also zeroes the counters and forgets the recorded ramp, so read
    // those before resetting.
    t = DeviceTestState{};
    t.rendererName = name;
}

void FailDirect3DCreateForTests(bool fail) { DeviceTesting().failCreate = fail; }
void FailDisplayModeForTests(bool fail) { DeviceTesting().failDisplayMode = fail; }

void SetDisplayModesForTests(std::optional<D3DDISPLAYMODE> desktop,
                             std::vector<D3DDISPLAYMODE> modes) {
    // An empty desktop also switches off the list: modes is stored, but ModesOf then asks SDL.
    DeviceTesting().desktopMode = desktop;
    DeviceTesting().modes = std::move(modes);
}

void SetCreateDeviceResultForTests(HRESULT result) { DeviceTesting().createDeviceResult = result; }

void LoseDeviceForTests(bool hold) {
    DeviceTesting().losePending = true;
    // Overwrites an earlier hold: calling with false after true lifts it.
    DeviceTesting().holdLoss = hold;
}

void ReleaseDeviceLossForTests() { DeviceTesting().holdLoss = false; }

void FailResetsForTests(int count) { DeviceTesting().resetFailures = count > 0 ? count : 0; }

void SetMaxTextureSizeForTests(int width, int height) {
    DeviceTesting().maxTextureWidth = width;
    DeviceTesting().maxTextureHeight = height;
}

void SetGammaCapForTests(std::optional<bool> cap) { DeviceTesting().gammaCap = cap; }

DeviceCounters GetDeviceCounters() { return DeviceTesting().counters; }

std::optional<D3DGAMMARAMP> GetAppliedGammaRamp() { return DeviceTesting().appliedRamp; }

std::string DeviceRendererName() { return DeviceTesting().rendererName; }

}  // namespace platform
