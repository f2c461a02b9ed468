#pragma once
// Shared pieces of the emitter tests: seeds that make the game's generator give chosen numbers,
// emitters set up without a texture for the logic tests, and a headless device whose archives
// hold the test particle pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/base_emitter.h"
#include "shell/d3d.h"
#include "shell/file_cache.h"
#include "shell/random.h"
#include "tests/support/device_fixture.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"
#include "tools/content/pictures.h"

namespace emitter_test {

// Seeds the generator so that its next two numbers pass the test; fails the test when no seed
// below 2^24 does.
inline void SeedSoNextTwoAre(const std::function<bool(int first, int second)>& wanted) {
    for (uint32_t seed = 0; seed < (1u << 24); ++seed) {
        GameSeedRandom(seed);
        const int first = GameRandom();
        const int second = GameRandom();
        if (wanted(first, second)) {
            GameSeedRandom(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the wanted numbers";
}

// The emission numbers Init would store, without a texture (logic tests need none).
inline void Configure(CBaseEmitter* emitter, int32_t maximum, float period, float countBase,
                      float countRange) {
    emitter->m_maximum = maximum;
    emitter->m_period = period;
    emitter->m_countBase = countBase;
    emitter->m_countRange = countRange;
}

// A device on a headless window, a working folder whose "data/scenes.dat" holds the pictures
// given to Pack, and a file cache over it (g_pFileCache). Emitters made in a test must be gone
// before TearDown.
class EmitterDeviceTest : public device_test::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        folder_ = std::make_unique<TempWorkFolder>();
        ASSERT_TRUE(Start(false));
        GameSeedRandom(1);
    }

    void TearDown() override {
        cache_.reset();
        DeviceTest::TearDown();
        folder_.reset();
    }

    void Pack(const std::vector<std::pair<std::string, std::string>>& files) {
        content::ArchiveBuilder archive;
        for (const auto& [path, bytes] : files) archive.Add(path, bytes);
        ASSERT_TRUE(folder_->WriteArchive("scenes", archive.Build()));
        cache_.reset();
        cache_ = std::make_unique<CFileCache>();
    }

    void Clear(uint32_t colour) {
        g_pd3dDevice->Clear(0, nullptr, platform::D3DCLEAR_TARGET, colour, 1.0f, 0);
    }

    uint32_t Pixel(int x, int y) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer(platform::RECT{x, y, x + 1, y + 1}, &pixels));
        return pixels.empty() ? 0 : pixels[0] | 0xFF000000u;
    }

    // Pixels of the area that differ from the colour.
    int CountOtherThan(uint32_t colour, int left, int top, int right, int bottom) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer(platform::RECT{left, top, right, bottom}, &pixels));
        int count = 0;
        for (uint32_t p : pixels) count += (p | 0xFF000000u) != (colour | 0xFF000000u);
        return count;
    }

    // Draws inside a scene, as the frame does.
    template <class Drawing>
    void DrawFrame(Drawing&& draw) {
        ASSERT_EQ(g_pd3dDevice->BeginScene(), platform::D3D_OK);
        draw();
        ASSERT_EQ(g_pd3dDevice->EndScene(), platform::D3D_OK);
    }

    std::unique_ptr<TempWorkFolder> folder_;
    std::unique_ptr<CFileCache> cache_;
};

}  // namespace emitter_test
