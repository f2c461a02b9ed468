/*
 * Plays a numbered series of pictures by pointing the inherited m_tileSet at one of the tile sets
 * that m_frames owns. LoadImage fills the series; the block read by Load then sets flags and rates
 * and calls Reset, so the frames have to be in place first. Start sets the state and counters but
 * leaves the current frame alone. Update counts the time down and calls Advance, which moves
 * m_currentFrame, handles both ends of the series and tells the waiter. SelectFrame finally turns
 * the frame number into the displayed tile set.
 */
#include "engine/objects/obj_anim.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/class_blocks.h"
#include "engine/scene/event_loop.h"
#include "shell/fixed_text.h"
#include "shell/sound_manager.h"

namespace {

constexpr float kDefaultFramePeriod = 0.1f;

bool HasText(const OwnedText& text) { return text && text[0] != '\0'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CObjAnim::CObjAnim() {
    m_classId = CLASS_ANIM;
    Reset();
}

CObjAnim::~CObjAnim() { CObjAnim::Unload(); }

bool CObjAnim::LoadImage(const char* path) {
    DeleteFrames();
    FixedText<256> name(path ? path : "");
    const size_t length = name.size();
    // The frame number: the two digits just before a four-character extension.
    const bool numbered = length >= 6 && IsDigit(name.text[length - 6]) && IsDigit(name.text[length - 5]);
    // In "door05.png", ten characters long, the digits stand at index 4 and 5 and give 5, so the
    // next name tried is "door06.png".
    int number = numbered ? (name.text[length - 6] - '0') * 10 + (name.text[length - 5] - '0') : 0;
    for (;;) {
        auto tiles = std::make_unique<TileSet>();
        if (!LoadTiles(tiles.get(), name.c_str())) break;
        // The raw pointer stays valid while the vector grows: moving an AnimFrame moves its
        // unique_ptr, not the TileSet.
        if (m_frames.empty()) m_tileSet = tiles.get();
        m_frames.push_back({std::move(tiles), m_frameCount});
        ++m_frameCount;
        if (!numbered || number >= kLastFrameNumber) break;
        ++number;
        name.text[length - 6] = char('0' + number / 10);
        name.text[length - 5] = char('0' + number % 10);
    }
    // A series ends at its first missing number; only a first frame that fails is a fault.
    if (m_frameCount == 0) ReportPictureFailure(path);
    return m_frameCount > 0;
}

void CObjAnim::DeleteFrames() {
    // The displayed frame is one of these: nothing may show it once they are gone.
    m_tileSet = nullptr;
    m_frames.clear();
    m_frameCount = 0;
}

void CObjAnim::Unload() {
    DeleteFrames();
    CObjSprite::Unload();
}

float CObjAnim::FramePeriod() const {
    // A rate of 10 gives 0.1 s. A rate of 0 gives infinity and a negative rate a negative period;
    // both fall back to the default.
    const float period = 1.0f / m_framesPerSecond;
    return period > 0.0f && std::isfinite(period) ? period : kDefaultFramePeriod;
}

int16_t CObjAnim::LoopTarget() const { return std::max<int16_t>(m_loops, 1); }

int16_t CObjAnim::IncrementTarget() const { return std::max<int16_t>(m_framesPerIncrement, 1); }

int16_t CObjAnim::StartFrameInSeries() const {
    return m_startFrame > 0 && m_startFrame < m_frameCount ? m_startFrame : 0;
}

void CObjAnim::Reset() {
    m_currentFrame = StartFrameInSeries();
    m_frameTimer = FramePeriod();
    m_intervalTimer = m_interval;
    m_incrementCounter = 0;
    m_loopCounter = 0;
    m_state = ANIM_STOPPED;
    // Has to come before the flag test below: a continuous animation that starts off clears the
    // picture selected here.
    SelectFrame();
    if (Has(ANIM_CONTINUOUS)) {
        if (Has(ANIM_START_OFF)) m_tileSet = nullptr;
        else m_state = ANIM_FORWARD;
    }
}

void CObjAnim::SelectFrame() {
    for (const AnimFrame& frame : m_frames) {
        if (frame.index == m_currentFrame) {
            m_tileSet = frame.tiles.get();
            return;
        }
    }
}

// Playing goes on from the current frame. After a hidden end that is -1, so the first Advance
// lands on frame 0.
void CObjAnim::Start() {
    m_intervalTimer = m_interval;
    m_incrementCounter = 0;
    m_loopCounter = 0;
    m_state = Has(ANIM_INCREMENTAL) ? m_direction : int16_t(ANIM_FORWARD);
    if (g_pSoundManager && m_soundStartFrame == m_currentFrame && HasText(m_soundFile)) {
        g_pSoundManager->StopSound(m_soundFile.get());
        g_pSoundManager->PlaySound(m_soundFile.get(), SOUND_EFFECTS, m_soundFlag != 0, false, false);
    }
}

bool CObjAnim::CanComplete() const {
    if (m_frameCount <= 0) return false;
    // A continuous animation can still complete when it is incremental, because each increment
    // ends with a signal.
    return !Has(ANIM_CONTINUOUS) || Has(ANIM_INCREMENTAL);
}

bool CObjAnim::StartForScript(CEventLoop* waiter) {
    const bool completes = CanComplete();
    m_waiter = completes ? waiter : nullptr;
    Start();
    return completes;
}

void CObjAnim::SignalDone() {
    // The waiter is cleared before the call, so one that is set during EventDone survives. It also
    // keeps an increment that ends on the last step from reporting twice to the same waiter.
    CEventLoop* waiter = m_waiter;
    m_waiter = nullptr;
    if (waiter) waiter->EventDone("play", nullptr);
}

void CObjAnim::Advance() {
    m_currentFrame = int16_t(m_currentFrame + (m_state == ANIM_BACKWARD ? -1 : 1));

    if (g_pSoundManager && m_soundStartFrame == m_currentFrame && HasText(m_soundFile)) {
        // A packed sound restarts at every pass; a streamed one is left playing.
        if (!m_soundFlag) g_pSoundManager->StopSound(m_soundFile.get());
        if ((m_soundDirection == ANIM_SOUND_BOTH || m_soundDirection == m_state) &&
            !g_pSoundManager->IsSoundPlaying(m_soundFile.get()))
            g_pSoundManager->PlaySound(m_soundFile.get(), SOUND_EFFECTS, m_soundFlag != 0, false, false);
    }

    // Start zeroes the counter, so with 3 frames per increment the third step stops here. The
    // direction is saved for the next Start.
    if (Has(ANIM_INCREMENTAL) && ++m_incrementCounter >= IncrementTarget()) {
        m_direction = m_state;
        m_state = ANIM_STOPPED;
        SignalDone();
    }

    // Past the last frame. Compared as at or beyond, so a start frame outside the series or an
    // animation without frames still reaches the end.
    if (m_currentFrame >= m_frameCount) {
        if (Has(ANIM_REVERSE)) {
            // With 5 frames, step 5 turns back to frame 3, so frame 4 is not shown twice. A series
            // of one gives -1, which the block for the first frame below picks up.
            m_currentFrame = int16_t(m_frameCount - 2);
            // If the increment has just stopped the animation, only the saved direction turns;
            // changing the state would set it running again.
            if (m_state == ANIM_STOPPED) m_direction = ANIM_BACKWARD;
            else m_state = ANIM_BACKWARD;
        } else {
            m_currentFrame = 0;
            if (!Has(ANIM_CONTINUOUS)) {
                // With 3 loops the counter lets two passes wrap to frame 0 and ends the third.
                if (!Has(ANIM_LOOP) || ++m_loopCounter >= LoopTarget()) m_state = ANIM_DONE;
            }
        }
    }

    // Back before the first frame, or at the first frame of an incremental animation.
    if (m_currentFrame <= -1 || (m_currentFrame == 0 && Has(ANIM_INCREMENTAL))) {
        m_currentFrame = 0;
        if (Has(ANIM_CONTINUOUS)) {
            m_currentFrame = 1;
            m_state = ANIM_FORWARD;
        } else if (Has(ANIM_LOOP)) {
            if (++m_loopCounter >= LoopTarget()) {
                m_state = ANIM_DONE;
            } else {
                // After a step back past frame 0 that frame has already been displayed, so the
                // next pass begins at 1.
                m_currentFrame = 1;
                if (m_state == ANIM_STOPPED) m_direction = ANIM_FORWARD;
                else m_state = ANIM_FORWARD;
            }
        } else {
            m_state = ANIM_DONE;
        }
    }

    if (m_state == ANIM_DONE) {
        m_direction = ANIM_FORWARD;
        if (Has(ANIM_HIDE_WHEN_DONE)) {
            m_tileSet = nullptr;
            // No frame has index -1, so the SelectFrame at the end cannot bring the picture back.
            m_currentFrame = -1;
        }
        // Applied after hiding, so with both flags set the last frame is displayed after all.
        if (Has(ANIM_STAY_ON_LAST)) m_currentFrame = int16_t(m_frameCount - 1);
        SignalDone();
    }

    SelectFrame();
}

void CObjAnim::Update(float seconds) {
    CObjSprite::Update(seconds);
    if (m_state == ANIM_FORWARD || m_state == ANIM_BACKWARD) {
        if (m_frameTimer > 0.0f) m_frameTimer -= seconds;
        if (m_frameTimer <= 0.0f) {
            m_frameTimer = FramePeriod();
            Advance();
        }
    } else if (Has(ANIM_AT_INTERVAL)) {
        // The countdown stands still while the animation plays, and Start refills it, so the
        // interval is the pause between two runs.
        if (m_intervalTimer > 0.0f) m_intervalTimer -= seconds;
        if (m_intervalTimer <= 0.0f) Start();
    }
}

void CObjAnim::OnClick() {
    if (m_state == ANIM_DONE && Has(ANIM_ONCE)) return;
    if (!Has(ANIM_ON_CLICK)) return;
    // A click stops a running continuous animation on its start frame (or on nothing when it
    // starts off); it does not start it again in the same click.
    if (Has(ANIM_CONTINUOUS) && (m_state == ANIM_FORWARD || m_state == ANIM_BACKWARD)) {
        Reset();
        // Reset sets a continuous animation running again unless it starts off, so the stop has to
        // follow it.
        m_state = ANIM_STOPPED;
        return;
    }
    // A click during backward play gets past this test and goes on to Start.
    if (m_state == ANIM_FORWARD) return;
    // Without this rewind the first step would run past the end and finish the sequence at once.
    if (Has(ANIM_STAY_ON_LAST) && m_currentFrame == m_frameCount - 1) {
        m_currentFrame = 0;
        SelectFrame();
    }
    Start();
}

bool CObjAnim::Load(MemFile* file) {
    CObjSprite::Load(file);
    ReadAnimBlock(file);
    return true;
}

void CObjAnim::ReadAnimBlock(MemFile* file) {
    if (!ReadClassBlock<AnimBlockLayout>(file, m_flags, m_framesPerSecond, m_interval, m_loops,
                                         m_framesPerIncrement, m_startFrame, m_soundDirection))
        return;
    // Reset checks the start frame against m_frameCount, which is why the block is handled after
    // the pictures are loaded.
    Reset();
}
