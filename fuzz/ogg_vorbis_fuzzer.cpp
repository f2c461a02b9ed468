// Ogg Vorbis decoding through the sound service: the input is played as a packed sound (from the
// sounds archive, through the memory-file callbacks) and as a looping stream (from the loose
// file), mixed on a loopback device long enough for refills and a wrap to the start.

#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "shell/file_cache.h"
#include "shell/sound_manager.h"
#include "tools/content/ogg_tone.h"

namespace {

constexpr int kRate = 48000;
constexpr const char* kName = "sounds\\fuzz.ogg";

CSoundManager& Sounds() {
    // One device for the whole run, closed at exit.
    static CSoundManager manager;
    static bool started = manager.InitLoopback(kRate);
    if (!started) fuzz::Fail(__FILE__, __LINE__, "no OpenAL loopback device");
    return manager;
}

void Mix(int frames) {
    static std::vector<float> samples;
    samples.resize(static_cast<size_t>(frames) * 2);
    Sounds().RenderLoopback(samples.data(), frames);
    Sounds().Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::AsText(data, size);
    if (!fuzz::WriteArchive("sounds", {{kName, bytes}})) return 0;
    if (!fuzz::WriteFile("sounds/fuzz.ogg", bytes)) return 0;
    CSoundManager& sounds = Sounds();
    CFileCache cache;

    if (sounds.PlaySound(kName, SOUND_EFFECTS, false, false, true)) Mix(4096);
    if (sounds.PlaySound(kName, SOUND_MUSIC, true, true, true)) {
        // A stream's buffer holds about 1.4 s of 48 kHz stereo: enough mixing to refill both
        // buffers and wrap a short stream round to its start.
        for (int i = 0; i < 6; ++i) Mix(32768);
        sounds.PauseAll();
        sounds.ResumeAll();
        sounds.RewindSound(kName);
        Mix(4096);
    }
    for (int guard = 0; sounds.GetSoundCount() > 0 && guard < 8; ++guard) sounds.StopSound("fuzz");
    FUZZ_CHECK(sounds.GetSoundCount() == 0);
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    seeds.Add("mono_short", content::MakeOggTone(kRate / 10, 1, kRate, 440.0));
    seeds.Add("stereo_22k", content::MakeOggTone(22050 / 4, 2, 22050, 660.0));
    // Long enough to fill both stream buffers, so the stream path opens.
    seeds.Add("stereo_stream", content::MakeOggTone(kRate * 3, 2, kRate, 220.0, 0.3f));
    seeds.Add("six_channels", content::MakeOggTone(800, 6, 8000, 300.0));
}
