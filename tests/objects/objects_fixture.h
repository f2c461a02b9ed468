#pragma once
// Shared pieces of the object tests: a read cursor over bytes built in the test, and a headless
// window and device with a temporary game folder whose archives hold the test pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/device.h"
#include "platform/device_testing.h"
#include "shell/d3d.h"
#include "shell/file_cache.h"
#include "shell/mem_file.h"
#include "tests/support/device_fixture.h"
#include "tests/support/temp_work_folder.h"
#include "tools/content/archive_builder.h"
#include "tools/content/pictures.h"

namespace objects_test {

// A MemFile over bytes the test owns; never closed through the file cache.
class BytesFile {
public:
    explicit BytesFile(std::string bytes) : bytes_(std::move(bytes)) {
        file_.size = int32_t(bytes_.size());
        file_.data = reinterpret_cast<uint8_t*>(bytes_.data());
        file_.pos = 0;
    }
    BytesFile(const BytesFile&) = delete;
    BytesFile& operator=(const BytesFile&) = delete;

    MemFile* get() { return &file_; }
    int32_t pos() const { return file_.pos; }
    // The next four bytes as a little-endian number, without moving (0 when fewer are left).
    uint32_t Peek32() const {
        if (file_.pos < 0 || file_.pos + 4 > file_.size) return 0;
        const auto* p = file_.data + file_.pos;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

private:
    std::string bytes_;
    MemFile file_;
};

// A device on a headless window, a working folder with "data/scenes.dat" holding the pictures
// given to Pack, and a file cache over it. Objects made in a test must be gone before TearDown.
class SpriteDeviceTest : public device_test::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        folder_ = std::make_unique<TempWorkFolder>();
    }

    void TearDown() override {
        cache_.reset();
        DeviceTest::TearDown();
        folder_.reset();
    }

    // Opens the device with this maximum texture size and a black back buffer.
    void StartDevice(int maxTexture = 2048) {
        platform::SetMaxTextureSizeForTests(maxTexture, maxTexture);
        ASSERT_TRUE(Start(false));
        Clear(0xFF000000);
    }

    void Clear(uint32_t colour) {
        g_pd3dDevice->Clear(0, nullptr, platform::D3DCLEAR_TARGET, colour, 1.0f, 0);
    }

    // Packs (path, bytes) files into "data/scenes.dat" and opens a fresh file cache on it.
    void Pack(const std::vector<std::pair<std::string, std::string>>& files) {
        content::ArchiveBuilder archive;
        for (const auto& [path, bytes] : files) archive.Add(path, bytes);
        ASSERT_TRUE(folder_->WriteArchive("scenes", archive.Build()));
        cache_.reset();
        cache_ = std::make_unique<CFileCache>();
    }

    uint32_t Pixel(int x, int y) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer(platform::RECT{x, y, x + 1, y + 1}, &pixels));
        return pixels.empty() ? 0 : pixels[0];
    }

    std::vector<uint32_t> Area(int left, int top, int right, int bottom) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(g_pd3dDevice->ReadBackBuffer(platform::RECT{left, top, right, bottom}, &pixels));
        return pixels;
    }

    std::unique_ptr<TempWorkFolder> folder_;
    std::unique_ptr<CFileCache> cache_;
};

}  // namespace objects_test
