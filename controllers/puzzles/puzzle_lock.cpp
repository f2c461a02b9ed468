/*
 * Runs a four-dial combination lock whose digits count down as the dials are turned. A "combo"
 * action picks a dial, Update rolls it, and FinishRoll stores the new digit, writes it to its tag
 * and checks the combination. Init reads the digits back from the tags or deals a fresh start. One
 * value, m_rollProgress, serves twice: it is the pixels rolled while a dial turns and the digits'
 * alpha once the lock is solved. The two uses stay apart because OnAction starts no roll on a
 * solved lock.
 */
#include "controllers/puzzles/puzzle_lock.h"

#include <cstdio>
#include <vector>

#include "controllers/puzzles/kit/action_words.h"
#include "controllers/puzzles/kit/piece_binder.h"
#include "controllers/puzzles/kit/random_deal.h"
#include "controllers/puzzles/kit/stamp.h"
#include "engine/game/chapter_tables.h"
#include "engine/objects/game_object.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "engine/scene/script_conditions.h"
#include "shell/random.h"

namespace {

const ControllerRegistration kRegistration("puzzle_lock", MakeController<CPuzzleLock>);

// Positions on the lock picture, which Init shifts by the picture's own place. Each window is 40
// pixels high, so a roll at 100 pixels per second takes 0.4 seconds.
constexpr platform::RECT kWindows[CPuzzleLock::kDials] = {
    {227, 323, 253, 363}, {270, 323, 297, 363}, {315, 323, 342, 363}, {360, 323, 387, 363}};
constexpr float kRollPixelsPerSecond = 100.0f;
// A full fade from 255 takes about half a second.
constexpr float kFadePerSecond = 500.0f;
constexpr float kSolvedAlpha = 255.0f;
constexpr int16_t kStartDigits = 4;  // a start shows 0 to 3 on each dial

int16_t DigitBelow(int16_t digit) { return digit == 0 ? int16_t(9) : int16_t(digit - 1); }

}  // namespace

CPuzzleLock::CPuzzleLock() {
    m_kind = PUZZLE_KIND_PUZZLE;
    // One sprite per digit, shared by all dials. DrawDial uses the digit itself as the index, so
    // stored digits must stay within 0 to 9.
    for (int digit = 0; digit < kDigits; ++digit) {
        char path[64];
        std::snprintf(path, sizeof path, "scenes\\penny\\shop\\locknum_%d.png", digit);
        m_digitSprites[digit] = std::make_unique<CObjSprite>();
        m_digitSprites[digit]->SetImage(path);
    }
}

CPuzzleLock::~CPuzzleLock() = default;

bool CPuzzleLock::IsSolved() const {
    for (int dial = 0; dial < kDials; ++dial)
        if (m_digits[dial] != kCombination[dial]) return false;
    return true;
}

// Returns false when a fresh deal is needed. A dealt tag of 0 means that nothing was dealt yet,
// and a positive one accepts the digits even if all are 0. With a negative tag, 0 0 0 0 is refused
// but 0 2 0 0 is accepted.
bool CPuzzleLock::RestoreDigits() {
    const std::vector<int16_t> digits = m_tags.Read();
    if (!AllWithin(digits, 0, kDigits - 1)) return false;
    const int16_t dealt = GetNodeTag(kDealtTag);
    // A chapter without the dealt tag cannot tell a start from the dials all turned to 0.
    if (dealt == 0 || (dealt < 0 && !AnyAbove(digits, 0))) return false;
    for (int dial = 0; dial < kDials; ++dial) m_digits[dial] = digits[size_t(dial)];
    return true;
}

void CPuzzleLock::Deal() {
    // The second function tells the helper when a deal shows the combination, so that it deals
    // again and the lock does not start open.
    DealUntilUnsolved(
        [this] {
            for (int16_t& digit : m_digits) digit = int16_t(GameRandomBelow(kStartDigits));
        },
        [this] { return IsSolved(); });
    m_tags.Write(std::vector<int16_t>(m_digits, m_digits + kDials));
    // Without this mark the next RestoreDigits could not tell the dealt digits from untouched
    // tags.
    SetNodeTag(kDealtTag, 1);
}

void CPuzzleLock::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (m_rollingDial >= 0) {
        m_rollProgress += kRollPixelsPerSecond * seconds;
        // The first window's height serves for every dial, as all four are equally high.
        if (m_rollProgress >= float(m_windows[0].bottom - m_windows[0].top)) FinishRoll();
    }
    // The digits fade out once solved, pausing while the win banner runs.
    if (IsSolved() && m_rollProgress >= 0.0f && m_winState == 0) {
        m_rollProgress -= kFadePerSecond * seconds;
        // Stops at 0 because DrawDial uses the value as alpha.
        if (m_rollProgress < 0.0f) m_rollProgress = 0.0f;
    }
}

void CPuzzleLock::StartRoll(int16_t dial) {
    if (dial < 0 || dial >= kDials) return;
    m_rollingDial = dial;
    m_rollProgress = 0.0f;
}

void CPuzzleLock::FinishRoll() {
    if (m_rollingDial < 0) return;
    const int16_t dial = m_rollingDial;
    m_digits[dial] = DigitBelow(m_digits[dial]);
    // Saved after every roll, solved or not, so a half-finished setting can be restored later.
    SetNodeTag(m_tags.Name(dial).c_str(), m_digits[dial]);
    m_rollingDial = -1;
    m_rollProgress = 0.0f;
    if (!IsSolved()) return;
    // Starts the digits' fade at full alpha; the 0 set above would hide them at once.
    m_rollProgress = kSolvedAlpha;
    m_solved.Complete("event puzzle_lock");
}

void CPuzzleLock::DrawOverlay() {
    CPuzzle::DrawOverlay();
    DrawCaptions();
    const int16_t alpha = m_scene ? m_scene->GetAlpha() : 255;
    for (int dial = 0; dial < kDials; ++dial) DrawDial(dial, alpha);
}

// A turning dial shows two digits, the current one sliding down and the next lower one following
// directly above it. A dial at 3 that has rolled 15 pixels draws the 3 at 15 below the window top,
// with the 2 on top of it.
void CPuzzleLock::DrawDial(int dial, int16_t sceneAlpha) {
    const platform::RECT& window = m_windows[dial];
    float y = float(window.top);
    const bool rolling = dial == m_rollingDial;
    if (rolling) {
        // The digits slide within the dial's window only.
        BeginClip(window.left, window.top, window.right - window.left, window.bottom - window.top);
        y += float(int32_t(m_rollProgress));
        const int16_t below = DigitBelow(m_digits[dial]);
        CObjSprite* incoming = m_digitSprites[below].get();
        StampPiece(incoming, float(window.left), y - float(incoming->m_imageHeight), 0.0f,
                   sceneAlpha);
    }
    // After solving, the scene's alpha no longer counts and the fade value takes its place.
    const int16_t alpha = IsSolved() ? int16_t(m_rollProgress) : sceneAlpha;
    StampPiece(m_digitSprites[m_digits[dial]].get(), float(window.left), y, 0.0f, alpha);
    // Without this, the dials drawn next would be cut to this dial's window.
    if (rolling) RestoreClip();
}

void CPuzzleLock::OnDeviceLost() {
    CPuzzle::OnDeviceLost();
    // The puzzle creates and owns these sprites itself, so it passes the device calls on to them.
    for (auto& sprite : m_digitSprites) sprite->OnDeviceLost();
}

void CPuzzleLock::OnDeviceReset() {
    CPuzzle::OnDeviceReset();
    for (auto& sprite : m_digitSprites) sprite->OnDeviceReset();
}

void CPuzzleLock::OnAction(const char* word, const char* argument) {
    CPuzzle::OnAction(word, argument);
    if (!IsActionWord(word, "combo")) return;
    // Comes before the other tests, so the spoken line is given for any "combo", even one with an
    // unusable dial number.
    if (!EvalCondition("used inked")) {
        RunPuzzleScript("conv 2b02");
        return;
    }
    // One dial at a time, and an open lock stays open.
    if (m_rollingDial >= 0 || IsSolved()) return;
    int dial = 0;
    if (!ActionNumber(argument, 0, kDials - 1, &dial)) return;
    PlayPuzzleSound("sounds\\lock_dial.ogg");
    StartRoll(int16_t(dial));
}

// The same condition that lets the dials turn also lifts the block on skipping.
bool CPuzzleLock::IsSkipBlocked() { return !EvalCondition("used inked"); }

void CPuzzleLock::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    LoadCaptions(key);
    const CGameObject* back = FindPiece(scene, "shop_lock_back");
    // Without the back picture the shift is 0 and the windows keep their table positions.
    const int32_t dx = back ? TruncateToInt32(back->m_position.x) : 0;
    const int32_t dy = back ? TruncateToInt32(back->m_position.y) : 0;
    for (int dial = 0; dial < kDials; ++dial) {
        // Copied afresh from the table, so the shift does not add up if Init runs again.
        m_windows[dial] = kWindows[dial];
        m_windows[dial].left += dx;
        m_windows[dial].right += dx;
        m_windows[dial].top += dy;
        m_windows[dial].bottom += dy;
    }
    if (!RestoreDigits()) Deal();
}
