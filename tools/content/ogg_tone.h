#pragma once
// Ogg Vorbis sound made at test time with libvorbisenc, so no sound file lives in the repository.
// The decoded length equals the encoded frame count exactly (the encoder marks the end).

#include <string>
#include <vector>

namespace content {

// Interleaved samples in -1..1 (channels per frame), encoded at the given rate.
std::string EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate);

// A sine tone: the same wave on every channel. An empty result for a bad length, channel
// count (1 to 8) or rate.
std::string MakeOggTone(int frames, int channels, int rate, double frequency,
                        float amplitude = 0.5f);

// Frames of an exact PCM byte count for 16-bit samples: bytes / (2 * channels).
constexpr int FramesForPcmBytes(int bytes, int channels) { return bytes / (2 * channels); }

}  // namespace content
