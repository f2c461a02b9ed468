#pragma once
// The lock-pick puzzle: five pins in a lock must each be pushed up by an exact number of
// units. A paper clip under the lock marks the pin under the cursor; a click sets a power
// gauge swinging, a second click stops it, and its height pushes the pin by one to five
// units. A pin pushed past its mark drops back to its start. When every pin has had exactly
// its units the lock opens, and takes no more clicks. Drawing is clipped to the lock's board.

#include <cstdint>

#include "controllers/puzzles/kit/puzzle_signals.h"
#include "engine/scene/puzzle.h"
#include "platform/d3dx_math.h"

class CPuzzleLockpick : public CPuzzle {
public:
    static constexpr int kPins = 5;
    static constexpr float kUnit = 25.0f;        // pixels a pin rises per unit
    static constexpr float kGaugeTravel = 305.0f;

    // Kept in the base's spare state.
    enum LockPhase : int16_t {
        PHASE_AIM = 0,     // the clip follows the pin under the cursor
        PHASE_GAUGE = 1,   // the gauge swings up and down
        PHASE_RISE = 2,    // the pushed pin rises
        PHASE_RETURN = 3,  // the gauge and the clip go back to rest
        PHASE_FALL = 4,    // an overshot pin falls back to its start
        PHASE_OPEN = 5,    // solved: nothing moves any more
    };

    struct Pin {
        CGameObject* object = nullptr;
        int16_t need = 0;  // units still to push; negative after an overshoot
        platform::D3DXVECTOR3 rest;
        platform::D3DXVECTOR3 target;
    };

    CPuzzleLockpick();

    void Update(float seconds) override;
    void DrawOverlay() override;
    // Starts the gauge, or stops it and pushes the pin.
    void OnLButtonDown(int16_t x, int16_t y) override;
    // Binds the pins, the clip, the gauge and the board, and lowers each pin to its start.
    void Init(const char* key, CScene* scene) override;
    void PreDraw() override;

    // The first pin whose column (from the top line down to the pin's bottom) holds the point.
    int16_t PinAt(int32_t x, int32_t y) const;
    void PushPin(int16_t pin, int16_t strength);
    void OnPinSettled();
    // Every pin has had exactly its units.
    bool IsSolved() const;
    // The push of a gauge stopped this many pixels above its rest: 1 to 5 units.
    static int16_t StrengthOf(float height);

    bool IsInert() const { return m_inert; }
    int16_t Phase() const { return m_spareState; }
    int16_t Selected() const { return m_selected; }
    const Pin& PinAtIndex(int pin) const { return m_pins[pin]; }
    int16_t TopLine() const { return m_topLine; }
    int16_t GaugeRestY() const { return m_gaugeRestY; }
    int16_t ClipRestY() const { return m_clipRestY; }

private:
    void Aim();
    void SwingGauge(float seconds);
    void PlaceClip(int16_t pin);

    Pin m_pins[kPins];
    CGameObject* m_clip = nullptr;
    CGameObject* m_gauge = nullptr;
    CGameObject* m_board = nullptr;
    int16_t m_selected = -1;
    int16_t m_topLine = 0;
    int16_t m_gaugeRestY = 0;
    int16_t m_gaugeDirection = 0;  // 0 up, 1 down
    int16_t m_clipRestY = 0;
    bool m_inert = true;
    CSolvedLatch m_solved;
};
