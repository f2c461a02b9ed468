#pragma once
// The frame animation: a sprite whose picture is one of a numbered series of picture files
// ("door05.png", "door06.png", ...), each frame its own tile set. Its flags decide whether it
// plays when clicked, runs continuously, starts at intervals or steps a few frames at a time,
// and what it does at the end of its sequence. Scripts start it with "play" and "playa"; the
// waiter hears "play" at the end of an increment and when the sequence is done.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/objects/obj_sprite.h"
#include "engine/objects/tile_set.h"

class CEventLoop;

enum AnimFlags : uint32_t {
    ANIM_ON_CLICK = 0x1,
    ANIM_CONTINUOUS = 0x2,
    ANIM_AT_INTERVAL = 0x4,
    ANIM_INCREMENTAL = 0x8,    // stops after frames per increment
    ANIM_START_OFF = 0x10,     // continuous animations show nothing until started
    ANIM_LOOP = 0x20,          // the sequence as many times as the loops field says
    ANIM_REVERSE = 0x40,       // plays back to the first frame when done
    ANIM_ONCE = 0x80,
    ANIM_HIDE_WHEN_DONE = 0x100,
    ANIM_STAY_ON_LAST = 0x200,
};

enum AnimState : int16_t {
    ANIM_STOPPED = 0,
    ANIM_FORWARD = 1,
    ANIM_BACKWARD = 2,
    ANIM_DONE = 3,
};

// When the object's sound starts at its sound start frame.
enum AnimSoundDirection : int16_t {
    ANIM_SOUND_BOTH = 0,
    ANIM_SOUND_FORWARD = 1,
    ANIM_SOUND_BACKWARD = 2,
};

// Frame numbers have two digits.
inline constexpr int kLastFrameNumber = 99;

struct AnimFrame {
    std::unique_ptr<TileSet> tiles;
    int16_t index = 0;
};

class CObjAnim : public CObjSprite {
public:
    CObjAnim();
    ~CObjAnim() override;

    // Fade, zoom and scrolling, then at most one frame step (time beyond it is dropped), or
    // the interval countdown of a stopped or finished animation.
    void Update(float seconds) override;
    void OnClick() override;
    // The record, the frames and the "SPRT" block, then the "2DSP" block and a reset when the
    // block is there. Always true.
    bool Load(MemFile* file) override;
    // The series from the named file on, through consecutive two-digit numbers up to the first
    // that cannot be loaded or 99; true when at least one frame loaded. A name without two
    // digits before a four-character extension is a series of one.
    bool LoadImage(const char* path) override;
    // Deletes every frame, then the sprite's own unload.
    void Unload() override;

    void Start();
    // Back to the start frame; continuous animations play on unless they start off.
    void Reset();
    void Advance();
    // The frame whose index is the current frame is displayed; none matching keeps the old one.
    void SelectFrame();

    // Start for a script: the waiter hears "play" when the sequence ends. True when it will:
    // an animation without frames or one that plays continuously never ends, so it gets no
    // waiter and the script goes on at once.
    bool StartForScript(CEventLoop* waiter);
    bool CanComplete() const;

    // The values the timers and counters use: content values that could never end a sequence
    // (a rate of 0 or less, loops or frames per increment below 1, a start frame outside the
    // series) are read as the nearest that can.
    float FramePeriod() const;
    int16_t LoopTarget() const;
    int16_t IncrementTarget() const;
    int16_t StartFrameInSeries() const;

    std::vector<AnimFrame> m_frames;
    int16_t m_frameCount = 0;
    int16_t m_currentFrame = 0;            // -1 after hiding when done
    float m_frameTimer = 0.1f;
    float m_intervalTimer = 5.0f;
    int16_t m_incrementCounter = 0;
    int16_t m_loopCounter = 0;
    uint32_t m_flags = ANIM_ON_CLICK;
    float m_framesPerSecond = 10.0f;
    float m_interval = 5.0f;
    int16_t m_loops = 1;
    int16_t m_framesPerIncrement = 1;
    int16_t m_startFrame = 0;
    int16_t m_state = ANIM_STOPPED;
    int16_t m_direction = ANIM_FORWARD;    // the state an incremental animation resumes with
    int16_t m_soundDirection = ANIM_SOUND_BOTH;

private:
    void ReadAnimBlock(MemFile* file);
    void DeleteFrames();
    void SignalDone();
    bool Has(uint32_t flag) const { return (m_flags & flag) != 0; }
};
