#include "shell/sound.h"

#include <AL/al.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/system.h"
#include "shell/mem_file.h"
#include "shell/text_util.h"

static_assert(std::is_same_v<ALuint, unsigned int>);

namespace {

// Consecutive recoverable decoder errors tolerated before a stream counts as ended.
constexpr int kMaxDecoderHoles = 16;
// A packed sound decodes into one buffer whose size OpenAL takes as an int.
constexpr size_t kMaxDecodedBytes = size_t{1} << 28;

size_t FileRead(void* dst, size_t size, size_t count, void* source) {
    return std::fread(dst, size, count, static_cast<FILE*>(source));
}
int FileSeek(void* source, ogg_int64_t offset, int origin) {
    return ::fseeko(static_cast<FILE*>(source), static_cast<off_t>(offset), origin);
}
int FileClose(void* source) { return std::fclose(static_cast<FILE*>(source)); }
long FileTell(void* source) { return static_cast<long>(::ftello(static_cast<FILE*>(source))); }

size_t PackedRead(void* dst, size_t size, size_t count, void* source) {
    if (size == 0) return 0;
    return MemFileRead(dst, size, count, static_cast<MemFile*>(source)) / size;
}
int PackedSeek(void* source, ogg_int64_t offset, int origin) {
    // Packed files are far below 2 GiB: the offset travels as its low 32 bits.
    return MemFileSeek(static_cast<MemFile*>(source), static_cast<int32_t>(offset), origin);
}
int PackedClose(void* source) { return MemFileClose(static_cast<MemFile*>(source)); }
long PackedTell(void* source) { return MemFileTell(static_cast<MemFile*>(source)); }

const ov_callbacks kFileCallbacks = {FileRead, FileSeek, FileClose, FileTell};
const ov_callbacks kPackedCallbacks = {PackedRead, PackedSeek, PackedClose, PackedTell};

long ReadPcm(OggVorbis_File* file, char* out, int length, int* link) {
    return ov_read(file, out, length, 0 /* little-endian */, 2, 1 /* signed */, link);
}

}  // namespace

struct CSound::Decoder {
    OggVorbis_File file {};
    bool opened = false;  // ov_clear owes the data source its close
    bool tooManyChannels = false;
    int channels = 0;
    long rate = 0;
    ALenum format = AL_NONE;
    bool atEnd = false;      // the decoder has nothing more before a wrap to the start
    bool exhausted = false;  // nothing more will come, wrap or not
    bool wrapped = false;
    int64_t bytesSinceWrap = 0;
    std::vector<char> scratch;

    ~Decoder() {
        if (opened) ov_clear(&file);
    }

    // Why Open failed.
    std::string Problem() const {
        if (!opened) return "not an Ogg Vorbis file";
        return tooManyChannels ? "more than two channels" : "damaged Ogg Vorbis stream";
    }

    // Takes over the data source only on success; the caller closes it otherwise.
    bool Open(void* source, const ov_callbacks& callbacks) {
        if (ov_open_callbacks(source, &file, nullptr, 0, callbacks) < 0) return false;
        opened = true;
        const vorbis_info* info = ov_info(&file, -1);
        if (!info || info->rate <= 0) return false;
        // More than two channels would need a mix-down; such files are refused.
        if (info->channels == 1) {
            format = AL_FORMAT_MONO16;
        } else if (info->channels == 2) {
            format = AL_FORMAT_STEREO16;
        } else {
            tooManyChannels = true;
            return false;
        }
        channels = info->channels;
        rate = info->rate;
        return true;
    }

    // A chained file whose next link changes the layout ends where that link starts.
    bool SameLayout(int link) {
        const vorbis_info* info = ov_info(&file, link);
        return info && info->channels == channels && info->rate == rate;
    }
};

struct CSound::Voice {
    ALuint source = 0;
    ALuint buffers[2] = {};
    int bufferCount = 0;

    ~Voice() {
        if (source) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alDeleteSources(1, &source);
        }
        if (bufferCount > 0) alDeleteBuffers(bufferCount, buffers);
    }

    static std::unique_ptr<Voice> Create(int bufferCount) {
        auto voice = std::make_unique<Voice>();
        alGetError();
        alGenSources(1, &voice->source);
        if (alGetError() != AL_NO_ERROR) {
            voice->source = 0;
            return nullptr;
        }
        alGenBuffers(bufferCount, voice->buffers);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        voice->bufferCount = bufferCount;
        // Every sound plays centred at full level, with no distance effects.
        alSource3f(voice->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(voice->source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSource3f(voice->source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
        alSourcef(voice->source, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcei(voice->source, AL_SOURCE_RELATIVE, AL_TRUE);
        return voice;
    }
};

CSound::CSound() = default;

CSound::~CSound() { Close(); }

bool CSound::Open(const char* path, bool streamed, bool loop) {
    Close();
    m_name = path ? path : "";
    m_streamed = streamed;
    m_loop = loop;
    m_paused = false;
    m_stopped = false;
    if (!path || !*path) return false;
    std::string why;
    if (!(streamed ? OpenStreamed(&why) : OpenDecoded(&why))) {
        platform::ReportFailure("open sound", path, why);
        Close();
        return false;
    }
    // A reopened stream has a new source: it keeps the gain its channel gave it.
    alSourcef(m_voice->source, AL_GAIN, m_gain);
    m_open = true;
    return true;
}

bool CSound::OpenStreamed(std::string* why) {
    const char* path = m_name.c_str();
    OnFileAccess(path);
    // Only a regular file opens: a FIFO would block the game in open() or read().
    FILE* file = platform::OpenContentFile(path, why);
    if (!file) return false;
    auto decoder = std::make_unique<Decoder>();
    if (!decoder->Open(file, kFileCallbacks)) {
        if (!decoder->opened) std::fclose(file);
        *why = decoder->Problem();
        return false;
    }
    m_voice = Voice::Create(2);
    if (!m_voice) {
        *why = "no sound source left";
        return false;
    }
    decoder->scratch.resize(STREAM_BYTES);
    m_decoder = std::move(decoder);
    // Both buffers must receive data, so a stream shorter than one buffer does not open.
    if (!Stream(m_voice->buffers[0]) || !Stream(m_voice->buffers[1])) {
        *why = "too short to stream (less than two buffers of sound)";
        return false;
    }
    alSourceQueueBuffers(m_voice->source, 2, m_voice->buffers);
    if (alGetError() != AL_NO_ERROR) {
        *why = "the sound device refused the data";
        return false;
    }
    return true;
}

bool CSound::OpenDecoded(std::string* why) {
    const char* path = m_name.c_str();
    MemFile* packed = MemFileOpen(path, "rb");
    if (!packed) {
        *why = "not found in the archives";
        return false;
    }
    auto decoder = std::make_unique<Decoder>();
    if (!decoder->Open(packed, kPackedCallbacks)) {
        if (!decoder->opened) MemFileClose(packed);
        *why = decoder->Problem();
        return false;
    }

    std::vector<char> pcm(STREAM_BYTES);
    size_t size = 0;
    int link = -1;
    while (size < kMaxDecodedBytes) {
        if (pcm.size() - size < STREAM_BYTES / 4) pcm.resize(pcm.size() * 2);
        size_t room = std::min(pcm.size() - size, size_t{STREAM_BYTES});
        int current = 0;
        long n = ReadPcm(&decoder->file, pcm.data() + size, static_cast<int>(room), &current);
        if (n <= 0) break;
        if (current != link) {
            if (!decoder->SameLayout(current)) break;
            link = current;
        }
        size += static_cast<size_t>(n);
    }

    m_voice = Voice::Create(1);
    if (!m_voice) {
        *why = "no sound source left";
        return false;
    }
    alGetError();
    alBufferData(m_voice->buffers[0], decoder->format, pcm.data(), static_cast<ALsizei>(size),
                 static_cast<ALsizei>(decoder->rate));
    alSourcei(m_voice->source, AL_BUFFER, static_cast<ALint>(m_voice->buffers[0]));
    // Clearing the decoder hands the packed file back through its close callback.
    decoder.reset();
    if (alGetError() != AL_NO_ERROR) {
        *why = "the sound device refused the data";
        return false;
    }
    return true;
}

void CSound::Close() {
    m_voice.reset();
    m_decoder.reset();
    m_open = false;
}

bool CSound::Stream(unsigned int buffer) {
    if (!m_streamed) return true;
    if (!m_decoder) return false;
    Decoder& d = *m_decoder;
    char* out = d.scratch.data();
    int size = 0;
    int holes = 0;
    while (size < STREAM_BYTES && !d.exhausted) {
        if (d.atEnd) {
            // A looping stream wraps to its start without a gap, but never while opening (a
            // short track must still fail to fill both buffers) and never round an empty pass.
            if (!m_loop) {
                d.exhausted = true;
                break;
            }
            if (!m_open) break;
            if ((d.wrapped && d.bytesSinceWrap == 0) || ov_pcm_seek(&d.file, 0) != 0) {
                d.exhausted = true;
                break;
            }
            d.atEnd = false;
            d.wrapped = true;
            d.bytesSinceWrap = 0;
        }
        int link = 0;
        long n = ReadPcm(&d.file, out + size, STREAM_BYTES - size, &link);
        if (n == 0) {
            d.atEnd = true;
        } else if (n < 0) {
            DebugLog("Stream Error - ov_read function returned less than 0");
            // A hole is a gap in the data and decoding goes on after it; other errors persist.
            if (n != OV_HOLE || ++holes > kMaxDecoderHoles) d.atEnd = true;
        } else if (!d.SameLayout(link)) {
            d.atEnd = true;
        } else {
            holes = 0;
            size += static_cast<int>(n);
            d.bytesSinceWrap += n;
        }
    }
    if (size == 0) return false;
    alBufferData(buffer, d.format, out, size, static_cast<ALsizei>(d.rate));
    return true;
}

void CSound::Refill() {
    if (!m_streamed || !m_voice) return;
    ALint processed = 0;
    alGetSourcei(m_voice->source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_voice->source, 1, &buffer);
        if (buffer && Stream(buffer)) alSourceQueueBuffers(m_voice->source, 1, &buffer);
    }
}

bool CSound::Update() {
    if (!m_open) return false;
    if (m_paused) return true;
    Refill();
    if (!IsStopped()) return true;
    if (m_streamed && !m_stopped) {
        // The source ran dry (a long frame) while data was left: play on from the refill.
        ALint queued = 0;
        alGetSourcei(m_voice->source, AL_BUFFERS_QUEUED, &queued);
        if (queued > 0) {
            alSourcePlay(m_voice->source);
            return true;
        }
    }
    return false;
}

void CSound::Play() {
    if (!m_voice) return;
    // A stream that ran dry before it was paused continues with fresh data, not its old queue.
    Refill();
    alSourcePlay(m_voice->source);
    m_paused = false;
    m_stopped = false;
}

void CSound::Pause() {
    if (m_voice) alSourcePause(m_voice->source);
    m_paused = true;
}

void CSound::Stop() {
    if (m_voice) alSourceStop(m_voice->source);
    m_paused = false;
    m_stopped = true;
}

bool CSound::Rewind() {
    if (!m_open) return false;
    bool paused = m_paused;
    if (!m_streamed) {
        alSourceRewind(m_voice->source);
        m_stopped = false;
        if (!paused) alSourcePlay(m_voice->source);
        return true;
    }
    FixedText<256> name = m_name;
    if (!Open(name.c_str(), true, m_loop)) return false;
    if (paused) {
        Pause();
    } else {
        Play();
    }
    return true;
}

void CSound::SetGain(float gain) {
    m_gain = gain > 1.0f ? 1.0f : (gain >= 0.0f ? gain : 0.0f);
    if (m_voice) alSourcef(m_voice->source, AL_GAIN, m_gain);
}

bool CSound::IsStopped() const {
    if (!m_voice) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(m_voice->source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

bool CSound::HasEnded() const {
    if (!m_open || m_stopped) return true;
    if (!IsStopped()) return false;
    return !m_streamed || m_decoder->exhausted;
}

unsigned int CSound::GetSource() const { return m_voice ? m_voice->source : 0; }
