// A window waits for the display's refresh, also where the driver gives no vsync (the offscreen
// display here): a present that comes back early waits out the rest of the interval. Full
// screen presents at once. The clock is the test's, so the waits are counted, not slept.

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/device_fixture.h"

namespace device_test {
namespace {

using namespace platform;

struct PacingCase {
    bool fullScreen;
    uint32_t msPerFrame;  // how far the clock moves between presents
    int waits;            // of the four presents after the first
    int waitedMs;
};

class PacingTest : public DeviceTest, public testing::WithParamInterface<PacingCase> {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        SetClockForTests([this] { return now; });
    }
    void TearDown() override {
        SetClockForTests(nullptr);
        DeviceTest::TearDown();
    }
    uint32_t now = 1000;
};

TEST_P(PacingTest, WindowPresentsWaitForTheRestOfTheRefresh) {
    const PacingCase c = GetParam();
    ASSERT_TRUE(Start(c.fullScreen));
    const DeviceCounters before = GetDeviceCounters();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(g_pd3dDevice->Present(), D3D_OK);
        now += c.msPerFrame;
    }
    EXPECT_EQ(GetDeviceCounters().pacingWaits - before.pacingWaits, c.waits);
    EXPECT_EQ(GetDeviceCounters().pacingWaitMs - before.pacingWaitMs, c.waitedMs);
}

// The offscreen display names no refresh rate: 60 Hz, 16.7 ms.
INSTANTIATE_TEST_SUITE_P(
    Modes, PacingTest,
    testing::Values(PacingCase{false, 0, 4, 4 * 17},   // drawn back to back
                    PacingCase{false, 5, 4, 4 * 12},   // a light frame
                    PacingCase{false, 16, 0, 0},       // the refresh itself held the present
                    PacingCase{false, 40, 0, 0},       // a heavy frame waits no more
                    PacingCase{true, 0, 0, 0}));       // full screen presents at once

}  // namespace
}  // namespace device_test
