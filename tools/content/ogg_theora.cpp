/*
 * Encodes pictures into an Ogg Theora file held in a string, with an optional Vorbis stream beside
 * the video. EncodeOggTheora checks the clip, sets up the encoder and writes its headers, then
 * turns each frame into Y'CbCr planes and collects the resulting packets as timed pages. Sound
 * arrives as a finished Ogg file and is cut back into timed pages, and the two page lists are
 * merged by time at the end. DamagePageBodies works on a finished file instead, page by page.
 */
#include "tools/content/ogg_theora.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>

#include "tools/content/ogg_tone.h"

namespace content {

namespace {

// Streams that share an Ogg file are told apart by serial number, so this must differ from the one
// ogg_tone.cpp gives its Vorbis stream.
constexpr int kTheoraSerial = 0x54484f52;
constexpr int kToneRate = 22050;

// A page copied out of libogg, whose own buffers may be reused by its next call, with what the
// merge needs to place it.
struct Page {
    std::string bytes;
    double time = 0.0;  // when the page's last packet ends
    bool first = false;
};

std::string PageBytes(const ogg_page& page) {
    std::string out(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    return out;
}

uint8_t Channel(uint32_t argb, int shift) { return uint8_t(argb >> shift & 0xFF); }

// The encoder's C state, cleared whatever road leaves.
struct Encoder {
    th_info info{};
    th_comment comment{};
    th_enc_ctx* context = nullptr;
    ogg_stream_state stream{};
    bool streamReady = false;

    Encoder() {
        th_info_init(&info);
        th_comment_init(&comment);
    }
    // An early return can come before the context or the stream exists, hence the two checks. The
    // info and comment structs are set up in the constructor and need none.
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (context) th_encode_free(context);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }
    // A copy would free the same C state a second time.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // The granule position belongs to the last packet that ends on the page. Header pages carry 0
    // and a page on which no packet ends carries -1; both get time 0. The context must exist by
    // then, as it holds the frame rate.
    double PageTime(const ogg_page& page) const {
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        return granule > 0 ? th_granule_time(context, granule) : 0.0;
    }
    // Without flush, libogg holds packets back until a page is worth writing. With flush it gives
    // up all it has, which is needed where a page must end: after headers and at the end of the
    // stream.
    void Drain(std::vector<Page>* pages, bool flush) {
        ogg_page page;
        while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) > 0)
            pages->push_back({PageBytes(page), PageTime(page), ogg_page_bos(&page) != 0});
    }
};

// A plane of the frame's size (or the chroma's), filled from the picture: each sample the mean
// of the picture pixels it covers, the area outside the picture taking the nearest edge.
void FillPlanes(const TheoraClip& clip, const Picture& picture, const th_info& info,
                std::vector<uint8_t> planes[3]) {
    // EncodeOggTheora derives the same two shifts for the buffer sizes it hands to the encoder, so
    // a change here has to be made there too.
    const int xShift = clip.chroma == ChromaFormat::k444 ? 0 : 1;
    const int yShift = clip.chroma == ChromaFormat::k420 ? 1 : 0;
    const int frameWidth = int(info.frame_width), frameHeight = int(info.frame_height);
    // With offsetX 4 and width 10, frame columns 0 to 4 read picture column 0 and columns from 13
    // on read column 9. The clamp needs a width and height of at least 1, which EncodeOggTheora
    // checks first.
    auto sample = [&](int fx, int fy) {
        const int x = std::clamp(fx - clip.offsetX, 0, clip.width - 1);
        const int y = std::clamp(fy - clip.offsetY, 0, clip.height - 1);
        return RgbToYCbCr(picture.At(x, y));
    };
    planes[0].assign(size_t(frameWidth) * size_t(frameHeight), 0);
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x) planes[0][size_t(y) * size_t(frameWidth) + size_t(x)] = sample(x, y).y;
    const int chromaWidth = frameWidth >> xShift, chromaHeight = frameHeight >> yShift;
    planes[1].assign(size_t(chromaWidth) * size_t(chromaHeight), 0);
    planes[2].assign(planes[1].size(), 0);
    for (int cy = 0; cy < chromaHeight; ++cy) {
        for (int cx = 0; cx < chromaWidth; ++cx) {
            int cb = 0, cr = 0, n = 0;
            for (int dy = 0; dy < (1 << yShift); ++dy) {
                for (int dx = 0; dx < (1 << xShift); ++dx) {
                    const YCbCr s = sample((cx << xShift) + dx, (cy << yShift) + dy);
                    cb += s.cb;
                    cr += s.cr;
                    ++n;
                }
            }
            const size_t at = size_t(cy) * size_t(chromaWidth) + size_t(cx);
            // Adding half the count rounds to the nearest value: four samples with the sum 510
            // give (510 + 2) / 4 = 128, where plain division gives 127. In 4:4:4 n is 1 and the
            // sample passes unchanged.
            planes[1][at] = uint8_t((cb + n / 2) / n);
            planes[2][at] = uint8_t((cr + n / 2) / n);
        }
    }
}

// The pages of an Ogg Vorbis file of this sample rate, each with its time.
std::vector<Page> VorbisPages(const std::string& tone, int rate) {
    std::vector<Page> pages;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // libogg owns this buffer. The bytes copied in count only once ogg_sync_wrote has reported
    // them.
    char* buffer = ogg_sync_buffer(&sync, long(tone.size()));
    std::copy(tone.begin(), tone.end(), buffer);
    ogg_sync_wrote(&sync, long(tone.size()));
    ogg_page page;
    // A result of 0 (no whole page left) or -1 (bytes skipped to find a page) ends the loop, so
    // pages after a gap are not collected.
    while (ogg_sync_pageout(&sync, &page) > 0) {
        // A Vorbis granule position counts samples per channel, so 44100 at a rate of 22050 is 2.0
        // seconds.
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        pages.push_back({PageBytes(page), granule > 0 ? double(granule) / rate : 0.0,
                         ogg_page_bos(&page) != 0});
    }
    ogg_sync_clear(&sync);
    return pages;
}

}  // namespace

// Black gives a y of 16 and white 235. The weights in each chroma row add up to 0, so any grey has
// cb and cr at 128. Values are rounded first and then clamped to a byte.
YCbCr RgbToYCbCr(uint32_t argb) {
    const double r = Channel(argb, 16), g = Channel(argb, 8), b = Channel(argb, 0);
    auto byte = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    return {byte(16.0 + (65.738 * r + 129.057 * g + 25.064 * b) / 256.0),
            byte(128.0 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256.0),
            byte(128.0 + (112.439 * r - 94.154 * g - 18.285 * b) / 256.0)};
}

std::string EncodeOggTheora(const TheoraClip& clip) {
    // Numbers the encoder can't use end here with an empty result, before any C state is set up.
    // The offsets stop at 255 because the Theora header stores each in 8 bits.
    if (clip.frames.empty() || clip.width <= 0 || clip.height <= 0 || clip.offsetX < 0 ||
        clip.offsetY < 0 || clip.offsetX > 255 || clip.offsetY > 255 || clip.fpsNumerator <= 0 ||
        clip.fpsDenominator <= 0 || clip.keyframeInterval <= 0)
        return {};
    for (const Picture& frame : clip.frames)
        if (frame.width != clip.width || frame.height != clip.height) return {};

    Encoder encoder;
    th_info& info = encoder.info;
    // Theora codes whole 16-pixel blocks, so the size is rounded up: offset 4 and width 32 give 36
    // + 15 = 51, and clearing the low four bits leaves 48.
    info.frame_width = uint32_t((clip.offsetX + clip.width + 15) & ~15);
    info.frame_height = uint32_t((clip.offsetY + clip.height + 15) & ~15);
    info.pic_width = uint32_t(clip.width);
    info.pic_height = uint32_t(clip.height);
    info.pic_x = uint32_t(clip.offsetX);
    info.pic_y = uint32_t(clip.offsetY);
    info.fps_numerator = uint32_t(clip.fpsNumerator);
    info.fps_denominator = uint32_t(clip.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = clip.chroma == ChromaFormat::k420   ? TH_PF_420
                     : clip.chroma == ChromaFormat::k422 ? TH_PF_422
                                                         : TH_PF_444;
    info.target_bitrate = 0;
    info.quality = 63;  // the best: solid colours come back within a few levels
    // The low bits of a granule position count the frames since the last key frame. Six bits reach
    // 63, enough for the default interval of 64.
    info.keyframe_granule_shift = 6;
    encoder.context = th_encode_alloc(&info);
    if (!encoder.context) return {};
    ogg_uint32_t interval = ogg_uint32_t(clip.keyframeInterval);
    th_encode_ctl(encoder.context, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof interval);
    ogg_stream_init(&encoder.stream, kTheoraSerial);
    encoder.streamReady = true;

    std::vector<Page> video;
    th_comment_add_tag(&encoder.comment, const_cast<char*>("ENCODER"), const_cast<char*>("moorfen content"));
    ogg_packet packet;
    bool first = true;
    // Each call hands over one header packet, and 0 says that all are out. This has to be finished
    // before the first frame goes in.
    while (th_encode_flushheader(encoder.context, &encoder.comment, &packet) > 0) {
        ogg_stream_packetin(&encoder.stream, &packet);
        // The identification header has its page to itself.
        if (first) encoder.Drain(&video, true);
        first = false;
    }
    // Flushing the other headers makes the first frame start on a new page, as Theora in Ogg
    // requires.
    encoder.Drain(&video, true);

    // Declared outside the loop so that each frame refills the same memory. The encoder gets bare
    // pointers into it.
    std::vector<uint8_t> planes[3];
    for (size_t i = 0; i < clip.frames.size(); ++i) {
        FillPlanes(clip, clip.frames[i], info, planes);
        th_ycbcr_buffer buffer;
        const int xShift = clip.chroma == ChromaFormat::k444 ? 0 : 1;
        const int yShift = clip.chroma == ChromaFormat::k420 ? 1 : 0;
        for (int p = 0; p < 3; ++p) {
            buffer[p].width = int(info.frame_width) >> (p ? xShift : 0);
            buffer[p].height = int(info.frame_height) >> (p ? yShift : 0);
            buffer[p].stride = buffer[p].width;
            buffer[p].data = planes[p].data();
        }
        // One refused frame gives up the whole clip instead of returning a shorter one.
        if (th_encode_ycbcr_in(encoder.context, buffer) != 0) return {};
        // The flag makes the encoder mark the final packet as the end of the stream, so it must
        // come with the last frame. Packets are taken out before the next frame goes in.
        const int last = i + 1 == clip.frames.size() ? 1 : 0;
        while (th_encode_packetout(encoder.context, last, &packet) > 0) {
            ogg_stream_packetin(&encoder.stream, &packet);
            encoder.Drain(&video, false);
        }
    }
    encoder.Drain(&video, true);

    std::vector<Page> audio;
    if (!clip.soundTrack.empty()) {
        // A given sound track wins over withVorbis. The rate is raised to at least 1 because page
        // times are divided by it.
        audio = VorbisPages(clip.soundTrack, std::max(clip.soundRate, 1));
    } else if (clip.withVorbis) {
        // 25 frames at 10 per second last 2.5 seconds, which makes a tone of 55125 samples. A very
        // short clip still gets one sample.
        const double seconds = double(clip.frames.size()) * clip.fpsDenominator / clip.fpsNumerator;
        const int frames = std::max(1, int(std::lround(seconds * kToneRate)));
        audio = VorbisPages(MakeOggTone(frames, 1, kToneRate, 440.0, 0.25f), kToneRate);
    }
    // Every stream's first page comes first, then the pages in the order of their times.
    std::string out;
    for (const std::vector<Page>* stream : {&video, &audio})
        for (const Page& page : *stream)
            if (page.first) out += page.bytes;
    size_t v = 0, a = 0;
    // First pages are already out and are stepped over. Only the front pages are compared, so each
    // stream keeps its own order, and video wins a tie: video at 0.0 and 0.5 with audio at 0.0 and
    // 0.4 gives video 0.0, audio 0.0, audio 0.4, video 0.5. Remaining header pages have time 0 and
    // so go before later pages.
    while (v < video.size() || a < audio.size()) {
        if (v < video.size() && video[v].first) { ++v; continue; }
        if (a < audio.size() && audio[a].first) { ++a; continue; }
        const bool takeVideo = a >= audio.size() || (v < video.size() && video[v].time <= audio[a].time);
        out += takeVideo ? video[v++].bytes : audio[a++].bytes;
    }
    return out;
}

std::string DamagePageBodies(const std::string& ogg, int firstPage, int stride) {
    // A stride of 0 would never move the loop below forward, so such input comes back unchanged.
    if (stride <= 0) return ogg;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(ogg.size()));
    std::copy(ogg.begin(), ogg.end(), buffer);
    ogg_sync_wrote(&sync, long(ogg.size()));
    std::string out;
    ogg_page page;
    // Pages are counted from 0 over the whole file, so header pages and those of a sound stream
    // count towards firstPage.
    for (int index = 0; ogg_sync_pageout(&sync, &page) > 0; ++index) {
        if (index >= firstPage) {
            // XOR with a nonzero value is sure to change each byte it touches; a stride of 4 hits
            // bytes 0, 4, 8 and so on. The page points into the sync state's buffer, so the
            // caller's string stays as it was.
            for (long i = 0; i < page.body_len; i += stride) page.body[i] ^= 0x5A;
            ogg_page_checksum_set(&page);
        }
        out += PageBytes(page);
    }
    ogg_sync_clear(&sync);
    return out;
}

std::vector<Picture> SolidFrames(int width, int height, const std::vector<uint32_t>& colours) {
    std::vector<Picture> frames;
    for (uint32_t colour : colours) frames.push_back(SolidPicture(width, height, colour | 0xFF000000u));
    return frames;
}

std::string MakeSolidClip(int width, int height, const std::vector<uint32_t>& colours, int fps,
                          ChromaFormat chroma) {
    // What isn't set here keeps its default: no offset, no sound and a rate denominator of 1. An
    // empty colour list gives no frames and so an empty string.
    TheoraClip clip;
    clip.width = width;
    clip.height = height;
    clip.fpsNumerator = fps;
    clip.chroma = chroma;
    clip.frames = SolidFrames(width, height, colours);
    return EncodeOggTheora(clip);
}

}  // namespace content
