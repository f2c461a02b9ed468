/*
 * Checks how CObjAnim builds a series of frames from numbered picture files, and how the shown
 * frame governs drawing and pixel hits. Each test starts the device, packs small solid pictures
 * into an archive, then loads them through SetImage. Two tests go on to click the animation and
 * step it with Update until it is done. The animation lives in the fixture, which frees it before
 * the base class tears down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/obj_anim.h"
#include "tests/animobjects/anim_objects_fixture.h"
#include "tests/objects/objects_fixture.h"
#include "tools/content/pictures.h"

namespace animobjects_test {
namespace {

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// Red rises by 0x10 per number, so door05 is 0xFF700080 and door09 is 0xFFB00080: no two door
// frames share a picture.
uint32_t Colour(int i) { return 0xFF000000u | uint32_t(0x20 + i * 0x10) << 16 | 0x80; }

std::string Png(uint32_t colour, int size = 8) {
    return content::EncodePng(content::SolidPicture(size, size, colour), true);
}

class AnimLoadTest : public objects_test::SpriteDeviceTest {
protected:
    void TearDown() override {
        // The animation must release its tiles and sprite while the base fixture is still up.
        anim_.reset();
        SpriteDeviceTest::TearDown();
    }
    std::unique_ptr<CObjAnim> anim_;
};

TEST_F(AnimLoadTest, TheSeriesRunsThroughConsecutiveNumbersUntilOneIsMissing) {
    StartDevice();
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 5; i <= 9; ++i) files.push_back({"scenes\\test\\door0" + std::to_string(i) + ".png", Png(Colour(i))});
    files.push_back({"scenes\\test\\door11.png", Png(kRed)});  // after the gap: not part of it
    // With lamp00 also present, the count of 2 shows that the series stops at 99 and does not wrap
    // to 00.
    files.push_back({"scenes\\test\\lamp98.png", Png(kRed)});
    files.push_back({"scenes\\test\\lamp99.png", Png(kBlue)});
    files.push_back({"scenes\\test\\door.png", Png(kRed)});
    files.push_back({"scenes\\test\\doorx5.png", Png(kRed)});
    files.push_back({"scenes\\test\\doorx6.png", Png(kRed)});
    Pack(files);
    // The next frame may also lie loose on the disk.
    ASSERT_TRUE(folder_->Write("scenes/test/lamp00.png", Png(kBlue)));
    // The bell frames exist only as loose files, so this series is found without the archive.
    ASSERT_TRUE(folder_->Write("scenes/test/bell41.png", Png(kBlue)));
    ASSERT_TRUE(folder_->Write("scenes/test/bell42.png", Png(kBlue)));
    ASSERT_TRUE(folder_->Write("a.png", Png(kRed)));

    // Counts start at the number in the path: door05 takes 05 to 09 and stops at the missing 10,
    // giving 5, while DOOR07 takes 07 to 09, giving 3 whatever the letter case.
    struct Case {
        const char* path;
        int frames;
    } cases[] = {
        {"scenes\\test\\door05.png", 5},
        {"scenes\\test\\DOOR07.PNG", 3},
        {"scenes\\test\\lamp98.png", 2},  // 99 is the last number
        {"scenes\\test\\bell41.png", 2},
        {"a.png", 1},                     // too short to hold a number
        {"scenes\\test\\door.png", 1},
        {"scenes\\test\\doorx5.png", 1},  // one digit only
        {"scenes\\test\\none05.png", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new object for each case keeps frames of the case before out of the counts.
        anim_ = std::make_unique<CObjAnim>();
        EXPECT_EQ(anim_->SetImage(c.path), c.frames > 0);
        // The name is kept as given, even when no file is found.
        EXPECT_STREQ(anim_->m_name.c_str(), c.path);
        ASSERT_EQ(anim_->m_frameCount, c.frames);
        ASSERT_EQ(anim_->m_frames.size(), size_t(c.frames));
        for (int i = 0; i < c.frames; ++i) {
            EXPECT_EQ(anim_->m_frames[size_t(i)].index, i);
            EXPECT_EQ(anim_->m_frames[size_t(i)].tiles->count, 1);
        }
        EXPECT_EQ(anim_->m_tileSet, c.frames ? anim_->m_frames[0].tiles.get() : nullptr);
        EXPECT_EQ(anim_->m_sprite != nullptr, c.frames > 0);
    }
    // A new picture replaces the whole series.
    ASSERT_TRUE(anim_->SetImage("scenes\\test\\door08.png"));
    // 08 and 09 are found and 10 is missing. The object is the one whose load of none05 just
    // failed, so a failed load does not block a later one.
    EXPECT_EQ(anim_->m_frameCount, 2);
    EXPECT_EQ(anim_->m_tileSet, anim_->m_frames[0].tiles.get());
}

TEST_F(AnimLoadTest, TheDisplayedFrameIsDrawnAndHitTested) {
    StartDevice();
    content::Picture clear = content::SolidPicture(20, 20, 0x00000000);
    Pack({{"scenes\\test\\bird00.png", Png(kRed, 20)},
          {"scenes\\test\\bird01.png", content::EncodePng(clear, true)},
          {"scenes\\test\\bird02.png", Png(kBlue, 20)}});
    anim_ = std::make_unique<CObjAnim>();
    ASSERT_TRUE(anim_->SetImage("scenes\\test\\bird00.png"));
    anim_->m_position = {100.0f, 100.0f, 0.0f};
    anim_->m_flags = ANIM_ON_CLICK | ANIM_HIDE_WHEN_DONE;
    anim_->Reset();
    anim_->Show();

    // One row per step: red frame, clear frame, blue frame, then hidden. The clear frame and the
    // hidden state both show the black background and refuse the pixel hit.
    const struct {
        uint32_t pixel;
        bool hit;
    } expected[] = {{kRed, true}, {kBlack, false}, {kBlue, true}, {kBlack, false}};
    anim_->OnClick();
    for (const auto& e : expected) {
        // Without this the red of the first frame would still be there when the clear frame is
        // drawn.
        Clear(kBlack);
        anim_->Draw();
        EXPECT_EQ(Pixel(110, 110), e.pixel) << "frame " << Shown(*anim_);
        EXPECT_EQ(anim_->HitTestPixel(110, 110, 1, 1), e.hit) << "frame " << Shown(*anim_);
        // A quarter second moves on by one frame here; the third step ends the run, and the fourth
        // must leave it done.
        anim_->Update(0.25f);
    }
    EXPECT_EQ(anim_->m_state, ANIM_DONE);
    EXPECT_EQ(Shown(*anim_), -1);
    // Hidden when done, it is still clicked by its rectangle.
    anim_->m_hitRect = {100, 100, 120, 120};
    EXPECT_TRUE(anim_->HitTest(110, 110, 1));
}

TEST_F(AnimLoadTest, AnAnimationWithoutFramesDrawsNothingAndStillHandlesClicks) {
    StartDevice();
    // The archive holds some other picture, so the load fails for the missing name and not for
    // want of an archive.
    Pack({{"scenes\\test\\other.png", Png(kRed)}});
    anim_ = std::make_unique<CObjAnim>();
    EXPECT_FALSE(anim_->SetImage("scenes\\test\\gone05.png"));
    anim_->m_position = {100.0f, 100.0f, 0.0f};
    anim_->Show();
    anim_->OnClick();
    // With no frames to step through, a click must still lead to the done state.
    for (int i = 0; i < 3; ++i) anim_->Update(0.25f);
    EXPECT_EQ(anim_->m_state, ANIM_DONE);
    anim_->Draw();
    EXPECT_EQ(Pixel(101, 101), kBlack);
    EXPECT_FALSE(anim_->HitTestPixel(101, 101, 1, 1));
}

}  // namespace
}  // namespace animobjects_test
