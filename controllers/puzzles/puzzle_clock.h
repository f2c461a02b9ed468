#pragma once
// The clock puzzle: the player sets a dial to one o'clock and twenty past by dragging its two
// hands with the left button held. The dial stays dark, and the puzzle closed, until the light
// bulb has been used; until then a click shows the tutorial prompt once, and later a line.

#include <cstdint>

#include "controllers/puzzles/kit/mouse_capture.h"
#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"

class CGameObject;

class CPuzzleClock : public CPuzzle {
public:
    enum Hand : int16_t { HAND_NONE = 0, HAND_BIG = 1, HAND_SMALL = 2 };
    // The dial's centre in screen pixels.
    static constexpr int32_t kCentreX = 501;
    static constexpr int32_t kCentreY = 394;

    CPuzzleClock();

    // The grabbed hand follows the cursor; a drag whose button release can no longer come (the
    // window lost the mouse) ends here.
    void Update(float seconds) override;
    void DrawOverlay() override;
    void OnLButtonDown(int16_t x, int16_t y) override;
    void OnLButtonUp(int16_t x, int16_t y) override;
    // "refresh" makes the scene a plain one (no captions, no skip).
    void OnAction(const char* word, const char* argument) override;
    // Binds "clockhand_small" and "clockhand_big", turned to their start angles.
    void Init(const char* key, CScene* scene) override;
    // Until the light bulb has been used.
    bool IsSkipBlocked() override;

    // Degrees about the dial's centre from straight up, clockwise, in -180..180 (below is
    // -180), in radians.
    static float MouseAngle(int32_t x, int32_t y);
    // The hand a press at this cursor angle (degrees) takes, by the stored angles.
    Hand HandAt(float degrees) const;
    void GrabHand();
    void DropHand();

    float BigAngle() const { return m_bigAngle; }
    float SmallAngle() const { return m_smallAngle; }
    Hand Grabbed() const { return m_grabbed; }
    bool IsInert() const { return m_inert; }

private:
    CGameObject* HandObject(Hand hand) const;

    CGameObject* m_bigHand = nullptr;
    CGameObject* m_smallHand = nullptr;
    float m_bigAngle = -150.0f;
    float m_smallAngle = 150.0f;
    Hand m_grabbed = HAND_NONE;
    bool m_inert = true;
    CMouseCapture m_capture;
    CSolvedLatch m_solved;
};
