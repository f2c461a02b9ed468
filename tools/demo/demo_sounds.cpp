/*
 * Synthesizes the demo's sounds from a few numbers as float samples and hands them to the Ogg
 * Vorbis encoder. MakeSound matches the job's kind and checks its arguments; most kinds then get
 * their samples from a generator here, while "tone" goes straight to the content library. The
 * generators do no checking of their own and rely on those tests. With no clock or random source
 * involved, equal arguments give equal samples.
 */
#include "tools/demo/demo_sounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/content/ogg_tone.h"

namespace demo {
namespace {

constexpr int kRate = kDemoSoundRate;
constexpr double kPi = 3.14159265358979323846;

// Deterministic noise in -1..1.
float Noise(uint32_t* state) {
    *state = *state * 1664525u + 1013904223u;
    // Dropping the low 8 bits, the least random ones of such a generator, leaves 24, which a float
    // holds exactly. Dividing by 2^23 gives 0 to just under 2, hence the minus 1.
    return float(*state >> 8) / float(1u << 23) - 1.0f;
}

std::vector<float> Decaying(double seconds, double frequency, double decay, bool overtone) {
    std::vector<float> out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double v = std::sin(2 * kPi * frequency * t);
        if (overtone) v = 0.7 * v + 0.3 * std::sin(2 * kPi * frequency * 2.76 * t);
        // A 4 ms ramp, about 88 samples, lets the sound start from silence instead of with a jump.
        double attack = std::min(1.0, t / 0.004);
        out[i] = float(0.6 * attack * std::exp(-t * decay) * v);
    }
    return out;
}

// Notes in turn, each with a soft swell, on two channels slightly apart; whole notes so the
// loop joins without a click.
std::vector<float> Melody(double seconds, const std::vector<double>& notes) {
    const size_t frames = size_t(seconds * kRate);
    // Needs at least one note, which MakeSound ensures. The remainder is dropped: one second with
    // 8 notes gives 2756 frames a note, 22048 of 22050 in all.
    const size_t perNote = frames / notes.size();
    std::vector<float> out(perNote * notes.size() * 2);
    for (size_t n = 0; n < notes.size(); ++n)
        for (size_t i = 0; i < perNote; ++i) {
            double t = double(i) / kRate;
            double u = double(i) / double(perNote);
            // Zero at the start of a note and nearly zero at its end, which hides the phase jump
            // when t restarts.
            double envelope = std::sin(kPi * u);
            double f = notes[n];
            double left = std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * f * 1.5 * t);
            double right = std::sin(2 * kPi * f * 1.003 * t) + 0.3 * std::sin(2 * kPi * f * 2 * t);
            size_t at = (n * perNote + i) * 2;
            out[at] = float(0.22 * envelope * left);
            out[at + 1] = float(0.22 * envelope * right);
        }
    return out;
}

// A voice: a tone that glides like speech, in syllables of about a fifth of a second.
std::vector<float> Voice(double seconds, double pitch) {
    std::vector<float> out(size_t(seconds * kRate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double f = pitch * (1 + 0.08 * std::sin(2 * kPi * 1.3 * t) + 0.04 * std::sin(2 * kPi * 5.1 * t));
        // The pitch varies, so phase is summed step by step; computing it as f * t would bend the
        // glide.
        phase += 2 * kPi * f / kRate;
        double syllable = std::pow(std::sin(kPi * std::fmod(t * 4.7, 1.0)), 2);
        // Fades over the first and last 1/20 second.
        double edge = std::min(1.0, std::min(t, seconds - t) * 20);
        out[i] = float(0.35 * edge * syllable * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
    return out;
}

// Low-passed noise swelling twice per loop; starts and ends quiet so it loops.
std::vector<float> Wind(double seconds) {
    std::vector<float> out(size_t(seconds * kRate));
    uint32_t state = 12345;
    float low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double u = double(i) / double(out.size());
        low += 0.03f * (Noise(&state) - low);
        // The squared sine peaks at u = 0.25 and 0.75, giving the two swells.
        double swell = 0.35 + 0.65 * std::pow(std::sin(2 * kPi * u), 2);
        double edge = std::min(1.0, std::min(u, 1 - u) * 40);
        out[i] = float(2.5 * low * swell * edge);
    }
    return out;
}

}  // namespace

bool MakeSound(const SoundJob& job, std::string* bytes, std::string* error) {
    // The size test comes first in every branch, so no missing argument is read.
    const std::vector<double>& a = job.args;
    bool ok = true;
    if (job.kind == "click" && a.size() == 1 && a[0] > 0) {
        *bytes = content::EncodeOggVorbis(Decaying(0.09, a[0], 45, false), 1, kRate);
    } else if (job.kind == "chime" && a.size() == 2 && a[0] > 0 && a[1] > 0 && a[1] < 30) {
        *bytes = content::EncodeOggVorbis(Decaying(a[1], a[0], 4.0 / a[1], true), 1, kRate);
    } else if (job.kind == "tone" && a.size() == 2 && a[0] > 0 && a[0] < 30) {
        *bytes = content::MakeOggTone(int(a[0] * kRate), 1, kRate, a[1], 0.4f);
    } else if (job.kind == "voice" && a.size() == 2 && a[0] > 0 && a[0] < 30 && a[1] > 0) {
        *bytes = content::EncodeOggVorbis(Voice(a[0], a[1]), 1, kRate);
    } else if (job.kind == "melody" && a.size() >= 2 && a[0] > 0 && a[0] < 120) {
        *bytes = content::EncodeOggVorbis(Melody(a[0], {a.begin() + 1, a.end()}), 2, kRate);
    } else if (job.kind == "wind" && a.size() == 1 && a[0] > 0 && a[0] < 120) {
        *bytes = content::EncodeOggVorbis(Wind(a[0]), 1, kRate);
    } else {
        ok = false;
    }
    // Empty output from the encoder counts as failure too.
    if (!ok || bytes->empty()) {
        *error = "cannot make sound " + job.path + " (" + job.kind + ")";
        return false;
    }
    return true;
}

}  // namespace demo
