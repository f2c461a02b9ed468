/*
 * Finds the first Theora stream in an Ogg file and turns its frames into 32-bit pixels. Bytes pass
 * from the file into the sync state and come out as whole pages; pages with the chosen serial
 * number feed the stream state, whose packets feed the decoder. Opening runs Start, which leaves a
 * decoder behind, and then FindDuration, which needs that decoder and scans the file through a
 * handle of its own. DecodeFrame carries on with the pages and packets Start left buffered, so
 * nothing after the headers is lost. Rewinding is simply Start again.
 */
#include "platform/theora_stream.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <climits>
#include <cstddef>
#include <cstdio>

#include "platform/system.h"

namespace platform {

namespace {

constexpr long kReadChunk = 16384;
// Every stream's headers come before any data: a file whose Theora headers are not complete
// within this many bytes is not read further.
constexpr long kMaxHeaderBytes = 4L << 20;
// The duration search starts with the file's last bytes and widens from there.
constexpr long kTailBytes = 64L << 10;

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// The setup tables are needed only until the decoder has been allocated, so a local of this type
// frees them on each way out of Start.
struct SetupFree {
    th_setup_info* setup = nullptr;
    ~SetupFree() { th_setup_free(setup); }
};

uint8_t ClampByte(int value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }

// Reads the next piece of the file into the sync state; false at the end of the file.
bool ReadInto(FILE* file, ogg_sync_state* sync, long* total) {
    // The buffer belongs to the sync state, and the bytes count only once ogg_sync_wrote reports
    // them. A read error also yields zero bytes and is taken as the end of the file.
    char* buffer = ogg_sync_buffer(sync, kReadChunk);
    if (!buffer) return false;
    const size_t n = std::fread(buffer, 1, size_t(kReadChunk), file);
    if (n == 0) return false;
    ogg_sync_wrote(sync, long(n));
    if (total) *total += long(n);
    return true;
}

// The next whole page of the data read so far, past any bytes that belong to no page.
bool TakePage(ogg_sync_state* sync, ogg_page* page) {
    int result;
    // A negative result means bytes were skipped to find a page start, so asking again is right;
    // zero means more data must be read first.
    while ((result = ogg_sync_pageout(sync, page)) < 0) {
    }
    return result > 0;
}

}  // namespace

// The stream state holds memory only while streamReady is true. The sync state, info and comment
// stay initialised for the whole life of the object, so they can be cleared at any time.
struct TheoraStream::Impl {
    std::string path;
    FilePtr file;
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    bool streamReady = false;
    int serial = 0;
    th_info info{};
    th_comment comment{};
    th_dec_ctx* decoder = nullptr;
    double period = 0.0;
    double duration = 0.0;
    // Starts at -1 so that a first frame without a number of its own becomes frame 0.
    int64_t lastIndex = -1;
    bool ended = false;

    Impl() {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~Impl() {
        Close();
        ogg_sync_clear(&sync);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }

    void ResetHeaders() {
        th_comment_clear(&comment);
        th_info_clear(&info);
        th_info_init(&info);
        th_comment_init(&comment);
    }

    // Returns to the state before Start but keeps path, period and duration, so a rewind needs no
    // new duration search. Calling it twice is harmless, because the decoder pointer and
    // streamReady are reset as their contents are freed.
    void Close() {
        if (decoder) th_decode_free(decoder);
        decoder = nullptr;
        if (streamReady) ogg_stream_clear(&stream);
        streamReady = false;
        ogg_sync_reset(&sync);
        file.reset();
        ResetHeaders();
        lastIndex = -1;
        ended = false;
    }

    bool Start();
    bool HeadersUsable() const;
    double FindDuration() const;
    bool Convert(th_ycbcr_buffer planes, VideoOutputMode mode, uint8_t* pixels) const;
};

// From the file's start: the first stream whose first packet is a Theora header is the video;
// its three headers make the decoder.
bool TheoraStream::Impl::Start() {
    Close();
    // Opened again on every restart: only while it is still a regular file.
    file.reset(OpenRegularFileStream(path));
    if (!file) return false;
    SetupFree setup;
    ogg_page page;
    ogg_packet packet;
    long read = 0;
    int headers = 0;
    while (headers < 3) {
        if (streamReady) {
            int r;
            // Stops at exactly three headers, so that video packets already in the stream state
            // stay there for DecodeFrame. A gap, or a packet that is not a header, makes the file
            // unusable here.
            while (headers < 3 && (r = ogg_stream_packetout(&stream, &packet)) != 0) {
                if (r < 0 || th_decode_headerin(&info, &comment, &setup.setup, &packet) <= 0)
                    return false;
                ++headers;
            }
            if (headers == 3) break;
        }
        if (TakePage(&sync, &page)) {
            if (ogg_page_bos(&page)) {
                // Once the video stream is chosen, the first pages of further streams are ignored,
                // even if they are Theora too.
                if (streamReady) continue;
                ogg_stream_state candidate;
                ogg_stream_init(&candidate, ogg_page_serialno(&page));
                ogg_stream_pagein(&candidate, &page);
                if (ogg_stream_packetout(&candidate, &packet) == 1 &&
                    th_decode_headerin(&info, &comment, &setup.setup, &packet) > 0) {
                    // The plain struct copy hands the candidate's buffers over to stream. The
                    // candidate must not be cleared on this path, or stream would point at freed
                    // memory.
                    stream = candidate;
                    streamReady = true;
                    serial = ogg_page_serialno(&page);
                    headers = 1;
                } else {
                    ogg_stream_clear(&candidate);
                    // The failed attempt may have touched info and comment, so the next candidate
                    // gets fresh ones.
                    ResetHeaders();
                }
            } else if (streamReady && ogg_page_serialno(&page) == serial) {
                ogg_stream_pagein(&stream, &page);
            }
            continue;
        }
        // Reached only when no whole page is left in the buffer. With full reads of 16384 bytes
        // the limit allows 256 of them.
        if (read >= kMaxHeaderBytes || !ReadInto(file.get(), &sync, &read)) return false;
    }
    if (!HeadersUsable()) return false;
    decoder = th_decode_alloc(&info, setup.setup);
    if (!decoder) return false;
    // Seconds per frame: a rate of 30000/1001 gives about 0.0334. HeadersUsable has already
    // refused a zero numerator.
    period = double(info.fps_denominator) / double(info.fps_numerator);
    return true;
}

bool TheoraStream::Impl::HeadersUsable() const {
    const th_info& i = info;
    if (i.pixel_fmt != TH_PF_420 && i.pixel_fmt != TH_PF_422 && i.pixel_fmt != TH_PF_444) return false;
    if (i.fps_numerator == 0 || i.fps_denominator == 0) return false;
    if (i.pic_width == 0 || i.pic_height == 0) return false;
    // Sides and area are separate limits: 2048 x 2048 passes the first but has more than the
    // 3145728 pixels allowed.
    if (i.pic_width > uint32_t(kMaxVideoSide) || i.pic_height > uint32_t(kMaxVideoSide) ||
        int64_t(i.pic_width) * int64_t(i.pic_height) > kMaxVideoPixels)
        return false;
    // The coded frame may be larger than the picture inside it, so it gets 512 more on each side,
    // up to 2560.
    if (i.frame_width > uint32_t(kMaxVideoSide) + 512 || i.frame_height > uint32_t(kMaxVideoSide) + 512)
        return false;
    // Widened to 64 bits so that a huge offset cannot wrap around and seem to fit. Convert relies
    // on the picture lying inside the frame.
    return uint64_t(i.pic_x) + i.pic_width <= i.frame_width &&
           uint64_t(i.pic_y) + i.pic_height <= i.frame_height;
}

// The last granule position of the video stream, searched from the end of the file.
double TheoraStream::Impl::FindDuration() const {
    FilePtr tail(OpenRegularFileStream(path));
    if (!tail || std::fseek(tail.get(), 0, SEEK_END) != 0) return 0.0;
    const long size = std::ftell(tail.get());
    if (size <= 0) return 0.0;
    ogg_int64_t last = -1;
    // Tries the last 64 KB, then 256 KB, then 1 MB and so on, until a position is found or the
    // whole file has been scanned. The test against LONG_MAX keeps the multiplication from
    // overflowing.
    for (long chunk = kTailBytes;; chunk = chunk > LONG_MAX / 4 ? LONG_MAX : chunk * 4) {
        const long start = size > chunk ? size - chunk : 0;
        if (std::fseek(tail.get(), start, SEEK_SET) != 0) return 0.0;
        // Each round starts with an empty sync state, since its bytes begin at a new place,
        // usually in the middle of a page.
        ogg_sync_state scan;
        ogg_sync_init(&scan);
        ogg_page page;
        while (ReadInto(tail.get(), &scan, nullptr)) {
            while (TakePage(&scan, &page))
                if (ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) >= 0)
                    last = ogg_page_granulepos(&page);
        }
        ogg_sync_clear(&scan);
        if (last >= 0 || start == 0) break;
    }
    // Pages are scanned in file order and later ones overwrite earlier ones, so this is the last
    // position found. A page on which no packet ends carries -1 and was passed over.
    if (last < 0) return 0.0;
    const ogg_int64_t index = th_granule_frame(decoder, last);
    // Frames count from 0, so a last index of 299 at 0.04 seconds per frame gives 12 seconds.
    return index < 0 ? 0.0 : (double(index) + 1.0) * period;
}

// Y'CbCr of the picture region to RGB (ITU-R BT.601, video range), the chroma planes sampled at
// their own resolution.
bool TheoraStream::Impl::Convert(th_ycbcr_buffer planes, VideoOutputMode mode,
                                 uint8_t* pixels) const {
    // Chroma is halved across for 4:2:0 and 4:2:2, and halved down for 4:2:0 only; the shifts turn
    // a luma position into a chroma one.
    const int xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const int left = int(info.pic_x), top = int(info.pic_y);
    const int width = int(info.pic_width), height = int(info.pic_height);
    if (planes[0].width < left + width || planes[0].height < top + height) return false;
    for (int p = 1; p < 3; ++p) {
        // The last chroma sample needed, plus one: with 4:2:0, left 0 and width 321, column 320
        // uses sample 160, so 161 are required.
        if (planes[p].width < ((left + width - 1) >> xShift) + 1 ||
            planes[p].height < ((top + height - 1) >> yShift) + 1)
            return false;
    }
    const int r = mode == VIDEO_OUTPUT_XRGB ? 1 : 0;
    const int x = mode == VIDEO_OUTPUT_XRGB ? 0 : 3;
    uint8_t* out = pixels;
    for (int row = 0; row < height; ++row) {
        const int fy = top + row;
        const uint8_t* luma = planes[0].data + ptrdiff_t(fy) * planes[0].stride;
        const uint8_t* cb = planes[1].data + ptrdiff_t(fy >> yShift) * planes[1].stride;
        const uint8_t* cr = planes[2].data + ptrdiff_t(fy >> yShift) * planes[2].stride;
        for (int column = 0; column < width; ++column, out += 4) {
            const int fx = left + column;
            // Fixed point with 8 fraction bits; 128 rounds to nearest. Luma 16 gives 0 and luma
            // 235 gives 65390, which shifts down to 255.
            const int c = 298 * (int(luma[fx]) - 16) + 128;
            const int d = int(cb[fx >> xShift]) - 128;
            const int e = int(cr[fx >> xShift]) - 128;
            // Strong colours leave the byte range: luma 235 with Cr 240 comes to 434 here and is
            // clamped to 255.
            out[r] = ClampByte((c + 409 * e) >> 8);
            out[r + 1] = ClampByte((c - 100 * d - 208 * e) >> 8);
            out[r + 2] = ClampByte((c + 516 * d) >> 8);
            out[x] = 255;
        }
    }
    return true;
}

TheoraStream::TheoraStream() : m_impl(std::make_unique<Impl>()) {}

TheoraStream::~TheoraStream() = default;

// The duration is searched only after Start succeeds, because turning a granule position into a
// frame number takes the decoder.
bool TheoraStream::Open(const std::string& path) {
    m_impl->path = path;
    // A stream without a single frame is no video.
    if (!m_impl->Start() || (m_impl->duration = m_impl->FindDuration()) <= 0.0) {
        m_impl->Close();
        return false;
    }
    return true;
}

// If Start fails there is no decoder, so DecodeFrame returns false until a later start succeeds.
bool TheoraStream::Rewind() {
    if (m_impl->path.empty()) return false;
    return m_impl->Start();
}

int TheoraStream::Width() const { return int(m_impl->info.pic_width); }
int TheoraStream::Height() const { return int(m_impl->info.pic_height); }
double TheoraStream::FramePeriod() const { return m_impl->period; }
double TheoraStream::Duration() const { return m_impl->duration; }

bool TheoraStream::DecodeFrame(VideoOutputMode mode, uint8_t* pixels, int64_t* index) {
    Impl& s = *m_impl;
    if (!s.decoder || s.ended) return false;
    ogg_packet packet;
    ogg_page page;
    for (;;) {
        const int r = ogg_stream_packetout(&s.stream, &packet);
        if (r > 0) {
            ogg_int64_t granule = -1;
            // TH_DUPFRAME means the packet repeats the previous picture. It is still delivered as
            // a frame, with its own number.
            const int result = th_decode_packetin(s.decoder, &packet, &granule);
            if (result != 0 && result != TH_DUPFRAME) continue;  // a damaged packet is passed over
            th_ycbcr_buffer planes;
            if (th_decode_ycbcr_out(s.decoder, planes) != 0 || !s.Convert(planes, mode, pixels))
                continue;
            const ogg_int64_t number = granule >= 0 ? th_granule_frame(s.decoder, granule) : -1;
            // Without a usable granule position the frame follows the one before: after frame 7
            // comes 8.
            s.lastIndex = number >= 0 ? int64_t(number) : s.lastIndex + 1;
            *index = s.lastIndex;
            return true;
        }
        if (r < 0) continue;  // a gap in the stream
        if (TakePage(&s.sync, &page)) {
            if (ogg_page_serialno(&page) == s.serial) ogg_stream_pagein(&s.stream, &page);
            continue;
        }
        if (!ReadInto(s.file.get(), &s.sync, nullptr)) {
            // Stays set until the stream is started again, so later calls return at once.
            s.ended = true;
            return false;
        }
    }
}

}  // namespace platform
