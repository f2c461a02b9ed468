/*
 * Checks how a CObjBink opens, replaces and drops its clips, how it converts a frame's pixels, and
 * how it is read from a record stream. Where a test needs clips, it writes them into a temporary
 * folder and calls the object directly, with no scene running. Objects get their manager through
 * g_pVideoManager, which the fixture sets before a test and clears before destroying the manager.
 * Several tests look at both sides: the object's own fields and the manager's list of open clips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/obj_bink.h"
#include "engine/objects/object_factory.h"
#include "engine/scene/event_loop.h"
#include "platform/device_testing.h"
#include "platform/video_clip.h"
#include "shell/video_update.h"
#include "tests/objects/objects_fixture.h"
#include "tests/support/device_fixture.h"
#include "tests/video/video_fixture.h"
#include "tools/content/class_block_writer.h"
#include "tools/content/object_record_writer.h"

using namespace video_test;

namespace {

// A headless device, a game folder and a video manager as the game's.
class VideoSpriteLoad : public device_test::DeviceTest {
protected:
    // The members and the global are in place before the device starts, so a failed start still
    // leaves TearDown a complete fixture to take apart.
    void SetUp() override {
        DeviceTest::SetUp();
        folder_ = std::make_unique<TempWorkFolder>();
        manager_ = std::make_unique<platform::VideoManager>(2);
        g_pVideoManager = manager_.get();
        ASSERT_TRUE(Start(false));
    }
    // The global is cleared first so that nothing can find a destroyed manager through it. The
    // folder goes last, after the clips made from its files.
    void TearDown() override {
        g_pVideoManager = nullptr;
        manager_.reset();
        DeviceTest::TearDown();
        folder_.reset();
    }
    void WriteLoose(const std::string& path, const std::string& bytes) {
        WriteLooseFile(folder_->Path(), path, bytes);
    }
    std::unique_ptr<TempWorkFolder> folder_;
    std::unique_ptr<platform::VideoManager> manager_;
};

TEST_F(VideoSpriteLoad, TheMaskClipIsTheFileBesideItOfTheSameSize) {
    const std::string clip = content::MakeSolidClip(32, 16, {kRed, kBlue});
    WriteLoose("scenes\\a\\both.ogg", clip);
    WriteLoose("scenes\\a\\both.msk", content::MakeSolidClip(32, 16, {kWhite, kWhite}));
    WriteLoose("scenes\\a\\alone.ogg", clip);
    WriteLoose("scenes\\a\\wrong.ogg", clip);
    // Twice as wide as its colour clip. The object must still load, but with no mask, since the
    // mask is matched to the colour clip pixel by pixel.
    WriteLoose("scenes\\a\\wrong.msk", content::MakeSolidClip(64, 16, {kWhite}));
    WriteLoose("scenes\\a\\broken.ogg", clip);
    WriteLoose("scenes\\a\\broken.msk", "no video");
    WriteLoose("scenes\\a\\other.ogv", clip);
    // This mask is a valid clip of the right size, so only the .ogv ending of the colour clip can
    // explain why the case expects none.
    WriteLoose("scenes\\a\\other.msk", clip);
    struct Case {
        const char* path;
        bool loads;
        bool mask;
    } cases[] = {
        {"scenes\\a\\both.ogg", true, true},   {"SCENES\\A\\BOTH.OGG", true, true},
        {"scenes\\a\\alone.ogg", true, false}, {"scenes\\a\\wrong.ogg", true, false},
        {"scenes\\a\\broken.ogg", true, false}, {"scenes\\a\\other.ogv", true, false},
        {"scenes\\a\\missing.ogg", false, false}, {"ab", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so each case starts from a fresh object and destroys it, which the
        // empty clip list after the loop depends on.
        CObjBink video;
        EXPECT_EQ(video.SetImage(c.path), c.loads) << c.path;
        EXPECT_EQ(video.m_colourClip != nullptr, c.loads) << c.path;
        EXPECT_EQ(video.m_maskClip != nullptr, c.mask) << c.path;
        // With a mask the buffer holds four bytes a pixel: 32 * 16 * 4 = 2048. Without one it
        // stays empty.
        EXPECT_EQ(video.m_maskBuffer.size(), c.mask ? size_t(32 * 16 * 4) : 0u) << c.path;
        EXPECT_STREQ(video.m_name.c_str(), c.path) << "the name is kept as it was";
        if (c.loads) {
            EXPECT_EQ(video.m_imageWidth, 32);
            EXPECT_EQ(video.m_paused, 1) << "loaded paused";
            EXPECT_TRUE(video.m_colourClip->IsPaused());
        }
    }
    EXPECT_TRUE(manager_->GetClips().empty()) << "every object's clips went with it";
}

TEST_F(VideoSpriteLoad, LoadingAgainLeavesOnlyTheNewClips) {
    WriteLoose("a.ogg", content::MakeSolidClip(16, 16, {kRed}));
    WriteLoose("a.msk", content::MakeSolidClip(16, 16, {kWhite}));
    WriteLoose("b.ogg", content::MakeSolidClip(48, 16, {kBlue}));
    CObjBink video;
    ASSERT_TRUE(video.SetImage("a.ogg"));
    ASSERT_TRUE(video.SetImage("b.ogg"));
    // The first load opened two clips, colour and mask. If the second load had left them open, the
    // count would be 3.
    EXPECT_EQ(manager_->GetClips().size(), 1u);
    EXPECT_EQ(video.m_imageWidth, 48);
    EXPECT_EQ(video.m_maskClip, nullptr);
}

TEST_F(VideoSpriteLoad, WithoutAManagerOrATextureTheObjectDrawsNothingAndUpdatesSafely) {
    WriteLoose("big.ogg", content::MakeSolidClip(64, 64, {kRed, kGreen}));
    {
        // The manager is missing only while the object is constructed and is back before SetImage.
        // The load must fail all the same, so an object made without a manager does not pick one
        // up later.
        g_pVideoManager = nullptr;
        CObjBink video;  // made while the game has no video manager
        g_pVideoManager = manager_.get();
        EXPECT_FALSE(video.SetImage("big.ogg"));
        video.Show();
        video.Update(1.0f);
        video.Draw();
        EXPECT_EQ(video.m_paused, 0);
    }
    // The clip is 64 by 64, so a limit of 32 makes the texture fail after the clip itself has
    // opened.
    platform::SetMaxTextureSizeForTests(32, 32);
    CEventLoop loop;  // hears the end
    CObjBink video;
    EXPECT_FALSE(video.SetImage("big.ogg")) << "no texture that large";
    ASSERT_NE(video.m_colourClip, nullptr) << "the clip stays open until the unload";
    // Without looping, the end of the clip pauses the object, which is what the check after the
    // loop looks for.
    video.m_loop = 0;
    video.Show();
    // Twenty updates of 0.05 s make one second, well past the end of a clip of two frames. The
    // object is updated before the manager, so it takes the frame that is due before the manager
    // decodes more.
    for (int i = 0; i < 20; ++i) {
        video.Update(0.05f);
        VideoManagerUpdate(0.05f);
        video.Draw();
    }
    EXPECT_EQ(video.m_paused, 1) << "the clip still ended";
    video.Unload();
    EXPECT_TRUE(manager_->GetClips().empty());
}

TEST_F(VideoSpriteLoad, AnObjectOutlivingItsManagerForgetsTheClipsThatWentWithIt) {
    WriteLoose("a.ogg", content::MakeSolidClip(16, 16, {kRed}));
    CObjBink video;
    ASSERT_TRUE(video.SetImage("a.ogg"));
    // The manager is destroyed while the object still holds its clip, the reverse of the usual
    // order. Each call below must then cope with a clip that no longer exists.
    g_pVideoManager = nullptr;
    manager_.reset();
    video.Show();
    video.Update(0.1f);
    video.Draw();
    video.Rewind();
    video.Unload();
    EXPECT_EQ(video.m_colourClip, nullptr);
}

TEST_F(VideoSpriteLoad, ColourCorrectionSwapsRedAndBlueOfEverySizeWithinTheBuffers) {
    struct Case {
        int imageWidth, imageHeight;  // the buffers' size
        int frameWidth, frameHeight;  // the frame's
        bool masked;
    } cases[] = {
        {256, 128, 256, 128, true}, {768, 32, 768, 32, false}, {1024, 512, 1024, 512, false},
        {100, 100, 100, 100, true}, {33, 17, 33, 17, true},
        {16, 16, 64, 64, true},   // a frame larger than the buffers: their part only
        {16, 16, 8, 4, false},    // a smaller one: its own part only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight));
        CObjBink video;
        video.m_imageWidth = int16_t(c.imageWidth);
        video.m_imageHeight = int16_t(c.imageHeight);
        const size_t pixels = size_t(c.imageWidth) * size_t(c.imageHeight);
        // The pixels are filled by hand and no clip is loaded, so ColorCorrection is tested alone.
        // Red and blue differ, which makes a swap visible.
        video.m_frameBuffer.resize(pixels * 4);
        for (size_t i = 0; i < pixels; ++i) {
            video.m_frameBuffer[i * 4 + 0] = 10;  // red
            video.m_frameBuffer[i * 4 + 1] = 20;
            video.m_frameBuffer[i * 4 + 2] = 30;  // blue
            video.m_frameBuffer[i * 4 + 3] = 255;
        }
        // The value 77 differs from the 255 already in the fourth byte, so the check below can
        // tell whether the mask was copied there.
        if (c.masked) video.m_maskBuffer.assign(pixels * 4, 77);
        EXPECT_TRUE(video.ColorCorrection(c.frameWidth, c.frameHeight));
        // Only the overlap of frame and buffer may change. An 8 by 4 frame in a 16 by 16 buffer
        // gives 8 columns and 4 rows, so 32 pixels.
        const int columns = std::min(c.frameWidth, c.imageWidth);
        const int rows = std::min(c.frameHeight, c.imageHeight);
        int converted = 0;
        for (size_t i = 0; i < pixels; ++i) {
            const uint8_t* p = &video.m_frameBuffer[i * 4];
            // The index is split by the buffer's width, not the frame's. In the 16 wide buffer
            // with the 8 by 4 frame, pixel 20 is column 4 of row 1 and inside, while pixel 8 is
            // column 8 of row 0 and outside.
            const bool inside = int(i % size_t(c.imageWidth)) < columns && int(i / size_t(c.imageWidth)) < rows;
            EXPECT_EQ(p[0], inside ? 30 : 10) << i;
            EXPECT_EQ(p[2], inside ? 10 : 30) << i;
            EXPECT_EQ(p[3], inside && c.masked ? 77 : 255) << i;
            converted += inside;
            // One wrong pixel ends the scan. Otherwise a 1024 by 512 buffer could report over half
            // a million failures.
            if (HasFailure()) break;
        }
        EXPECT_EQ(converted, columns * rows);
    }
}

// The record, the "BNKX" block with a count, then a sentinel tag: the block always holds its one
// field.
TEST_F(VideoSpriteLoad, TheBlocksCountIsNotReadAndItsOneFieldAlwaysIs) {
    WriteLoose("a.ogg", content::MakeSolidClip(16, 16, {kRed}));
    struct Case {
        bool block;
        int16_t count;
        uint8_t loop;
        uint8_t expected;
    } cases[] = {{false, 0, 0, 1}, {true, 1, 0, 0}, {true, 0, 0, 0}, {true, -1, 0, 0},
                 {true, 9, 0, 0},  {true, 1, 1, 1}};
    for (const Case& c : cases) {
        content::ObjectRecord record;
        record.name = "a.ogg";
        content::ByteWriter out;
        content::WriteObjectRecord(&out, record);
        content::WriteSpriteBlock(&out, content::SpriteBlock{});
        content::VideoBlock block;
        block.count = c.count;
        block.loop = c.loop;
        if (c.block) content::WriteVideoBlock(&out, block);
        // Load must stop exactly here. Reading too much or too little, or swallowing this tag when
        // the video block is absent, would make the Peek32 check fail.
        out.Tag("SPOT");
        objects_test::BytesFile file(out.Bytes());
        CObjectFactory factory;
        CGameObject* object = factory.CreateObject(CLASS_BINK);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->Load(file.get()));
        EXPECT_EQ(file.Peek32(), MakeTag("SPOT")) << c.count;
        CObjBink* video = AsVideoSprite(object);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->m_loop, c.expected) << c.count;
        ASSERT_NE(video->m_colourClip, nullptr);
        // Holds for looping objects too: m_loop belongs to the object, and the clip is not told to
        // restart by itself.
        EXPECT_FALSE(video->m_colourClip->GetAutoRestart());
    }
}

}  // namespace
