// The content library's tones decode to exactly the frames, channels and rate asked for, which
// the stream thresholds rely on.

#include "tools/content/ogg_tone.h"

#include <gtest/gtest.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Decodes an Ogg Vorbis file held in a string and compares the result with what was asked for.
// Reader is the cursor that Read, Seek and Tell share as vorbisfile's data source, while Decode
// drains the stream into a Decoded. It borrows the bytes, so the string must outlive the decoding,
// and pos stays between 0 and the size.
struct Reader {
    const std::string* bytes;
    size_t pos = 0;
};

// Follows fread: the request is cut to the bytes left, and the result counts whole items, so 0
// means the end. The size test avoids dividing by zero.
size_t Read(void* dst, size_t size, size_t count, void* source) {
    auto* r = static_cast<Reader*>(source);
    size_t n = std::min(size * count, r->bytes->size() - r->pos);
    std::memcpy(dst, r->bytes->data() + r->pos, n);
    r->pos += n;
    return size ? n / size : 0;
}
// Follows fseek. A target equal to the size is allowed, because vorbisfile seeks to the end to
// learn the length: in 100 bytes, SEEK_END with offset 0 gives 100, while offset 1 returns -1 and
// leaves pos alone.
int Seek(void* source, ogg_int64_t offset, int origin) {
    auto* r = static_cast<Reader*>(source);
    ogg_int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos)
                                                                     : static_cast<ogg_int64_t>(r->bytes->size());
    if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(r->bytes->size())) return -1;
    r->pos = static_cast<size_t>(base + offset);
    return 0;
}
long Tell(void* source) { return static_cast<long>(static_cast<Reader*>(source)->pos); }

// The defaults describe a file that did not open. The peak is taken from the first channel only.
struct Decoded {
    bool opened = false;
    int channels = 0;
    long rate = 0;
    long frames = 0;
    float peak = 0.0f;
};

Decoded Decode(const std::string& bytes) {
    Decoded out;
    Reader reader {&bytes};
    OggVorbis_File file;
    // With no close callback, ov_clear leaves the source alone. A failed open releases its own
    // state, so returning early needs no ov_clear.
    if (ov_open_callbacks(&reader, &file, nullptr, 0, ov_callbacks {Read, Seek, nullptr, Tell}) < 0) return out;
    out.opened = true;
    out.channels = ov_info(&file, -1)->channels;
    out.rate = ov_info(&file, -1)->rate;
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        long n = ov_read_float(&file, &pcm, 4096, &link);
        // Zero is the end and a negative value an error; both stop the loop.
        if (n <= 0) break;
        for (long i = 0; i < n; ++i) out.peak = std::max(out.peak, std::fabs(pcm[0][i]));
        out.frames += n;
    }
    ov_clear(&file);
    return out;
}

struct ToneCase {
    int frames;
    int channels;
    int rate;
};

class OggToneTest : public testing::TestWithParam<ToneCase> {};

TEST_P(OggToneTest, DecodesToTheExactLengthAndLayout) {
    const ToneCase& c = GetParam();
    Decoded d = Decode(content::MakeOggTone(c.frames, c.channels, c.rate, 440.0, 0.5f));
    ASSERT_TRUE(d.opened);
    EXPECT_EQ(d.channels, c.channels);
    EXPECT_EQ(d.rate, c.rate);
    EXPECT_EQ(d.frames, c.frames);
    // Only the zero-frame case is skipped, as it has no peak to measure.
    if (c.frames > 1000) {
        EXPECT_NEAR(d.peak, 0.5f, 0.05f);
    }
}

// In 16-bit stereo, 65536 frames are exactly 262144 bytes, one stream buffer, so these lengths sit
// on both sides of that limit.
INSTANTIATE_TEST_SUITE_P(Layouts, OggToneTest,
                         testing::Values(ToneCase {4800, 2, 48000}, ToneCase {65536, 2, 48000},
                                         ToneCase {65537, 2, 48000}, ToneCase {44100, 2, 44100},
                                         ToneCase {30000, 1, 22050}, ToneCase {4800, 3, 48000},
                                         ToneCase {0, 2, 48000}));

// A negative length, too few and too many channels, a zero rate, and three samples that do not
// divide into stereo frames.
TEST(OggToneBadInput, GivesNoBytes) {
    EXPECT_TRUE(content::MakeOggTone(-1, 2, 48000, 440.0).empty());
    EXPECT_TRUE(content::MakeOggTone(100, 0, 48000, 440.0).empty());
    EXPECT_TRUE(content::MakeOggTone(100, 9, 48000, 440.0).empty());
    EXPECT_TRUE(content::MakeOggTone(100, 2, 0, 440.0).empty());
    EXPECT_TRUE(content::EncodeOggVorbis({0.1f, 0.2f, 0.3f}, 2, 48000).empty());
}

}  // namespace
