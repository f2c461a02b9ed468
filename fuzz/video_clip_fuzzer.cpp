// Ogg Theora clips through the clip kit: the input is a loose file made into a clip in both output
// modes, decoded and shown frame by frame as the game's frame update and a video sprite do, with
// a restart and an auto-restarting pass, then destroyed.

#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/video_manager.h"
#include "shell/video_update.h"
#include "tools/content/ogg_theora.h"

namespace {

// The same file the entry point writes with a forward slash.
constexpr const char* kPath = "movies\\fuzz.ogg";
constexpr int kQueueDepth = 4;
// Bounds each pass, since an auto-restarting clip need not report that it is done: 24 updates of
// 0.35 s cover 8.4 s of clip time.
constexpr int kUpdates = 24;

// Takes at most one frame per update and then advances the clock. The pixels, four bytes each, are
// read before PopFrame, while the frame is still the one at the front.
void Play(platform::VideoClip* clip, float seconds) {
    for (int i = 0; i < kUpdates && !clip->IsDone(); ++i) {
        if (platform::VideoFrame* frame = clip->GetNextFrame()) {
            FUZZ_CHECK(frame->GetWidth() == clip->GetWidth() && frame->GetHeight() == clip->GetHeight());
            fuzz::TouchBytes(frame->GetBuffer(), size_t(frame->GetWidth()) * size_t(frame->GetHeight()) * 4);
            clip->PopFrame();
        }
        VideoManagerUpdate(seconds);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteFile("movies/fuzz.ogg", fuzz::AsText(data, size))) return 0;
    platform::VideoManager manager(2);
    // The local manager is published for the updates in Play and withdrawn again before it goes
    // out of scope, so the global does not outlast it.
    g_pVideoManager = &manager;
    for (platform::VideoOutputMode mode : {platform::VIDEO_OUTPUT_RGBX, platform::VIDEO_OUTPUT_XRGB}) {
        platform::VideoClip* clip = manager.CreateVideoClip(kPath, mode, kQueueDepth);
        // A refused input ends the loop without trying the other mode; the checks below it still
        // run.
        if (!clip) break;
        FUZZ_CHECK(clip->GetWidth() > 0 && clip->GetHeight() > 0);
        FUZZ_CHECK(clip->GetWidth() <= platform::kMaxVideoSide);
        FUZZ_CHECK(clip->GetDuration() > 0.0f);
        Play(clip, 0.1f);
        clip->Restart();
        clip->SetAutoRestart(true);
        Play(clip, 0.35f);
        // The pass after the pause keeps asking for frames and updating, so a paused clip is
        // exercised as well.
        clip->Pause();
        Play(clip, 0.1f);
        FUZZ_CHECK(clip->GetReadyFrameCount() <= kQueueDepth);
        // Each clip is destroyed within its own round, which is what lets the manager's list be
        // empty after the loop.
        manager.DestroyVideoClip(clip);
    }
    FUZZ_CHECK(manager.GetClips().empty());
    g_pVideoManager = nullptr;
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    using content::ChromaFormat;
    const std::vector<uint32_t> colours{0xFFE02010, 0xFF20C040, 0xFF2040E0, 0xFFF0F0F0};
    seeds.Add("solid_420", content::MakeSolidClip(32, 32, colours));
    seeds.Add("solid_444", content::MakeSolidClip(16, 16, colours, 25, ChromaFormat::k444));
    seeds.Add("solid_422", content::MakeSolidClip(48, 16, colours, 12, ChromaFormat::k422));
    // Neither the 33x17 size nor the offsets are multiples of Theora's 16-pixel macroblocks, so
    // the picture is a region inside a larger coded frame.
    content::TheoraClip odd;
    odd.width = 33;
    odd.height = 17;
    odd.offsetX = 5;
    odd.offsetY = 7;
    odd.frames = content::SolidFrames(33, 17, colours);
    seeds.Add("odd_picture_region", content::EncodeOggTheora(odd));
    content::TheoraClip sound = odd;
    sound.withVorbis = true;
    seeds.Add("with_vorbis", content::EncodeOggTheora(sound));
    content::TheoraClip quadrants;
    quadrants.frames.assign(3, content::QuadrantPicture(32, 32, 0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFFFF0000));
    seeds.Add("quadrants", content::EncodeOggTheora(quadrants));
    seeds.Add("damaged_packets", content::DamagePageBodies(content::MakeSolidClip(32, 32, colours), 3, 11));
}
