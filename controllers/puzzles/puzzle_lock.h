#pragma once
// The combination lock: four number dials, each showing a digit from 0 to 9. The scene's hot
// spots send "combo" with a dial number, which rolls that dial down by one digit; once the
// four dials show the combination the digits fade out and the puzzle is solved. The dials can
// only be turned once the item "inked" has been used. Their digits are kept in the chapter
// tags "combo1" to "combo4"; a fresh chapter deals a random start, once.

#include <cstdint>
#include <memory>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "controllers/puzzles/kit/tag_array.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/puzzle.h"
#include "platform/win_types.h"

class CPuzzleLock : public CPuzzle {
public:
    static constexpr int kDials = 4;
    static constexpr int kDigits = 10;
    static constexpr int16_t kCombination[kDials] = {2, 0, 3, 1};
    // Set once the chapter's start has been dealt, so no position of the dials deals again.
    static constexpr const char* kDealtTag = "combo_dealt";

    CPuzzleLock();
    ~CPuzzleLock() override;

    // The roll, then the digits' fade once solved.
    void Update(float seconds) override;
    // The captions, then the four dials.
    void DrawOverlay() override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // "combo" with a dial number 0 to 3.
    void OnAction(const char* word, const char* argument) override;
    // Loads the digits, places the dials by "shop_lock_back" when the scene has it, and reads
    // the dials' digits from the tags or deals a start.
    void Init(const char* key, CScene* scene) override;
    // The skip meter waits until the dials can be used.
    bool IsSkipBlocked() override;

    void StartRoll(int16_t dial);
    void FinishRoll();
    bool IsSolved() const;

    int16_t Digit(int dial) const { return m_digits[dial]; }
    int16_t RollingDial() const { return m_rollingDial; }
    float RollProgress() const { return m_rollProgress; }
    const platform::RECT& DialWindow(int dial) const { return m_windows[dial]; }

private:
    // The saved digits when the chapter has dealt them and they are digits; false to deal.
    bool RestoreDigits();
    void Deal();
    void DrawDial(int dial, int16_t sceneAlpha);

    std::unique_ptr<CObjSprite> m_digitSprites[kDigits];
    platform::RECT m_windows[kDials] = {};
    int16_t m_digits[kDials] = {};
    float m_rollProgress = 0.0f;
    int16_t m_rollingDial = -1;
    CTagArray m_tags{"combo%d", 1, kDials};
    CSolvedLatch m_solved;
};
