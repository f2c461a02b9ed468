/*
 * Encodes interleaved float samples into a complete Ogg Vorbis file held in a string; a sine tone
 * is first built as such samples and takes the same path. The encoder must be started first, then
 * gives three header packets, then takes the samples in chunks until a write of length 0 ends the
 * stream. Between these steps Drain carries finished blocks through analysis and bitrate
 * management into packets, and from there into pages added to the output.
 */
#include "tools/content/ogg_tone.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

namespace {

void AppendPage(std::string* out, const ogg_page& page) {
    out->append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out->append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// The encoder's C state, cleared in reverse order of set-up whatever road leaves.
struct Encoder {
    vorbis_info info {};
    vorbis_comment comment {};
    vorbis_dsp_state dsp {};
    vorbis_block block {};
    ogg_stream_state stream {};
    bool ready = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        // Only Start sets up these three, and it can fail before reaching them. The other two are
        // ready from the constructor on.
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Start(int channels, int rate) {
        // This sets variable bitrate at quality 0.4. The library may refuse a pair of channel
        // count and rate, and the caller then returns an empty string.
        if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) return false;
        vorbis_comment_add_tag(&comment, "ENCODER", "moorfen content");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 0x4d4f5246);
        ready = true;
        return true;
    }

    // Moves every finished packet into pages; flush also writes a page that is not full.
    void Drain(std::string* out, bool flush) {
        ogg_page page;
        // A block comes out only when enough samples are waiting, so a call made before any
        // samples just handles pages. Each block's packets must be fetched before the next block
        // is analysed.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) > 0) AppendPage(out, page);
            }
        }
        if (flush) {
            while (ogg_stream_flush(&stream, &page) > 0) AppendPage(out, page);
        }
    }
};

}  // namespace

std::string EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate) {
    if (channels < 1 || channels > 8 || rate <= 0) return {};
    // Samples must fill whole frames: 5 samples on 2 channels are refused.
    if (samples.size() % static_cast<size_t>(channels) != 0) return {};
    Encoder encoder;
    if (!encoder.Start(channels, rate)) return {};

    std::string out;
    ogg_packet header, comment, codebooks;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &header, &comment, &codebooks);
    ogg_stream_packetin(&encoder.stream, &header);
    ogg_stream_packetin(&encoder.stream, &comment);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    // The audio starts on a page of its own, as decoders expect.
    encoder.Drain(&out, true);

    const size_t frames = samples.size() / static_cast<size_t>(channels);
    constexpr size_t kChunk = 1024;
    // 2500 frames go in as 1024, 1024 and 452, and draining after each keeps little waiting in the
    // library.
    for (size_t at = 0; at < frames; at += kChunk) {
        size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(n));
        for (size_t f = 0; f < n; ++f) {
            for (int c = 0; c < channels; ++c) {
                // The library wants one array per channel: in stereo, frame 3 of channel 1 is
                // sample 3 * 2 + 1 = 7.
                buffer[c][f] = samples[(at + f) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            }
        }
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(n));
        encoder.Drain(&out, false);
    }
    // A length of 0 means the end of the input. The encoder then releases the blocks it held back
    // and marks the last packet, so the final drain must come after it.
    vorbis_analysis_wrote(&encoder.dsp, 0);
    encoder.Drain(&out, true);
    return out;
}

std::string MakeOggTone(int frames, int channels, int rate, double frequency, float amplitude) {
    if (frames < 0 || channels < 1 || channels > 8 || rate <= 0) return {};
    std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    // The angle moved per frame, in radians: 440 Hz at a rate of 22050 gives about 0.125.
    // Multiplying it by f, instead of adding it up, keeps rounding errors from growing along the
    // tone.
    const double step = 2.0 * std::numbers::pi * frequency / rate;
    for (int f = 0; f < frames; ++f) {
        float value = amplitude * static_cast<float>(std::sin(step * f));
        for (int c = 0; c < channels; ++c) {
            samples[static_cast<size_t>(f) * static_cast<size_t>(channels) + static_cast<size_t>(c)] = value;
        }
    }
    return EncodeOggVorbis(samples, channels, rate);
}

}  // namespace content
