/*
 * Spins three picture reels, stops them one click at a time and judges the result. Each reel has a
 * scroll position in pixels and an offset into its strip; when the scroll passes one picture
 * height, it wraps and the offset steps back by one. Clicks only choose how a reel will stop, and
 * UpdateReel carries that out over the following frames. Once all reels have stopped, Judge either
 * completes the puzzle or runs a script whose "reset" action leads back to StartSpin.
 */
#include "controllers/puzzles/puzzle_knot.h"

#include <vector>

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "controllers/puzzles/kit/stamp.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/random.h"
#include "shell/sound_manager.h"

namespace {

const ControllerRegistration kRegistration("puzzle_knot", MakeController<CPuzzleKnot>);

constexpr const char* kSpinSound = "sounds\\knot_spin.ogg";
constexpr const char* kStopSound = "sounds\\knot_stop.ogg";
constexpr const char* kBoard = "garage_back_game";
// The three reels' own pictures come first.
constexpr const char* kSymbolNames[CPuzzleKnot::kSymbols] = {
    "Honda01", "Honda02", "Honda03", "Harness01", "Harness02", "Handcuff01", "Handcuff02"};
constexpr float kReelTop = 330.0f;
constexpr float kReelLeft[CPuzzleKnot::kReels] = {156.0f, 401.0f, 645.0f};
// The four rows drawn of a reel, from the top, show these strip positions after the offset.
constexpr int kRowPositions[4] = {3, 4, 0, 1};
// At rest (scroll 85) the third row's top is 85 - 553 + 2 * 191 = -86, so the stop row's picture
// begins 86 pixels above the reel top.
constexpr float kFirstRow = 553.0f;  // above the reel top, at scroll position 0
constexpr float kHalfPicture = 85.0f;
// A reel clicked below this scroll position steps back to its rest; from here on it runs on.
constexpr float kStepBackLimit = 171.0f;

}  // namespace

CPuzzleKnot::CPuzzleKnot() { m_kind = PUZZLE_KIND_PUZZLE; }

// The spinning sound would otherwise play on after the puzzle is gone; the sound manager may be
// gone first, hence the test.
CPuzzleKnot::~CPuzzleKnot() {
    if (g_pSoundManager) g_pSoundManager->StopSound(kSpinSound);
}

void CPuzzleKnot::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    CPieceBinder binder(scene, key);
    for (int i = 0; i < kSymbols; ++i) m_symbols[i] = binder.Bind(kSymbolNames[i]);
    m_board = binder.Bind(kBoard);
    m_inert = !binder.AllFound();
    // Leaves before the board is read and before any sound starts.
    if (m_inert) return;
    const float boardX = float(TruncateToInt32(m_board->m_position.x));
    m_reelTop = float(TruncateToInt32(m_board->m_position.y)) + kReelTop;
    for (int reel = 0; reel < kReels; ++reel) m_reelX[reel] = boardX + kReelLeft[reel];
    Deal();
    StartSpin();
}

// Position 0 holds the reel's own picture, which is what lets Judge look at offsets alone. The
// taken list is made anew for each reel, so one reel's own picture may also turn up on another.
// Even the last draw has three of the seven symbols left to choose from.
void CPuzzleKnot::Deal() {
    for (int16_t& offset : m_offsets) offset = int16_t(GameRandomBelow(kStrip));
    for (int reel = 0; reel < kReels; ++reel) {
        // The reel's own picture, then four others, each on the reel once.
        std::vector<bool> taken(kSymbols, false);
        m_strips[reel][0] = int16_t(reel);
        taken[size_t(reel)] = true;
        for (int position = 1; position < kStrip; ++position) {
            const int16_t symbol = DrawUntaken(kSymbols, taken);
            m_strips[reel][position] = symbol;
            taken[size_t(symbol)] = true;
        }
    }
}

// Scroll positions and offsets are kept, so a new spin goes on from where the reels stand without
// a jump.
void CPuzzleKnot::StartSpin() {
    if (g_pSoundManager) g_pSoundManager->PlaySound(kSpinSound, SOUND_EFFECTS, false, true, false);
    m_next = 0;
    for (int16_t& state : m_states) state = REEL_SPINNING;
}

void CPuzzleKnot::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    if (m_inert || m_next >= kReels) return;
    // At 40 the reel runs on to 85, and at 120 it runs back to 85. At 180 it runs on past 191,
    // wraps to 0 and stops at 85 with the next picture.
    const float p = m_scroll[m_next];
    // To the nearest picture: on to the rest, back to it, or on through the next picture.
    m_states[m_next] = p < kRest ? REEL_STOPPING
                     : p < kStepBackLimit ? REEL_STEPPING_BACK
                                          : REEL_STOPPING_NEXT;
    ++m_next;
}

void CPuzzleKnot::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (m_inert || !IsActionWord(word, "reset")) return;
    StartSpin();
}

void CPuzzleKnot::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_inert) return;
    for (int reel = 0; reel < kReels; ++reel) UpdateReel(reel, seconds);
    if (m_next < kReels) return;
    for (int16_t state : m_states)
        if (state != REEL_STOPPED) return;
    // Marks the spin as judged so that the next frame does not judge it again. It is set before
    // Judge so that it cannot overwrite the states if the script resets the reels during the call.
    m_states[0] = REEL_JUDGED;
    Judge();
}

void CPuzzleKnot::UpdateReel(int reel, float seconds) {
    int16_t& state = m_states[reel];
    if (state >= REEL_STOPPED) return;
    float& p = m_scroll[reel];
    p += (state == REEL_STEPPING_BACK ? -kSpeed : kSpeed) * seconds;
    // A long frame passes pictures one by one, and the reel still stops at the first rest it
    // comes to.
    for (;;) {
        // The rest is tested before the wrap. A stopping reel that jumps from 80 to 330 in one
        // long frame is therefore set to 85 with its offset unchanged, rather than skipping a
        // picture.
        if ((state == REEL_STEPPING_BACK && p <= kRest) || (state == REEL_STOPPING && p >= kRest)) {
            p = kRest;
            state = REEL_STOPPED;
            if (g_pSoundManager) {
                g_pSoundManager->PlaySound(kStopSound, SOUND_EFFECTS, false, false, false);
                // The spinning sound goes on through earlier stops and is cut only when the last
                // reel has been clicked.
                if (m_next >= kReels) g_pSoundManager->StopSound(kSpinSound);
            }
            return;
        }
        if (p < kStep) return;
        p -= kStep;
        // Adding kStrip - 1 steps back by one without a negative remainder: offset 0 becomes 4.
        m_offsets[reel] = int16_t((m_offsets[reel] + kStrip - 1) % kStrip);
        // The extra picture has now passed, so the next turn of the loop may already stop the reel
        // at the rest.
        if (state == REEL_STOPPING_NEXT) state = REEL_STOPPING;
    }
}

void CPuzzleKnot::Judge() {
    // Offset 0 means that strip position 0, the reel's own picture, is in the stop row.
    for (int16_t offset : m_offsets)
        if (offset != 0) {
            RunPuzzleScript("conv 9b02, action reset");
            return;
        }
    m_solved.Complete("event puzzle_knot");
}

void CPuzzleKnot::PreDraw() {
    CPuzzle::PreDraw();
    ClipToBoard(m_board);
}

void CPuzzleKnot::DrawUnderForeground() {
    CPuzzle::DrawUnderForeground();
    if (m_inert || !m_scene) return;
    const int16_t alpha = m_scene->GetAlpha();
    for (int reel = 0; reel < kReels; ++reel) {
        const float top = m_reelTop + float(TruncateToInt32(m_scroll[reel])) - kFirstRow;
        for (int row = 0; row < 4; ++row) {
            // Positions 3 and 4 are two and one places before the stop row on a strip of five.
            // When the scroll wraps, each picture moves to the next row at the same height, so the
            // wrap is not seen.
            const int16_t symbol = m_strips[reel][(m_offsets[reel] + kRowPositions[row]) % kStrip];
            StampPiece(m_symbols[symbol], m_reelX[reel] - kHalfPicture, top + kStep * float(row),
                       0.0f, alpha);
        }
    }
}

void CPuzzleKnot::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
}
