#pragma once
// Two pieces that change places by sliding: each runs in a straight line from where it stood
// to where the other stood, over a fixed time, and lands exactly there (depth included) in the
// frame the time runs out, however long that frame is. Depth stays as it was during the slide.

#include "platform/d3dx_math.h"

class CGameObject;

class CTimedSwap {
public:
    // seconds: how long a slide takes.
    explicit CTimedSwap(float seconds);

    void Start(CGameObject* first, CGameObject* second);
    // Runs the slide on; true in the frame it ends, both pieces then at their ends.
    bool Advance(float seconds);

    bool IsRunning() const { return m_timer > 0.0f; }
    // 1 when the slide starts, falling to 0 at its end.
    float Timer() const { return m_timer; }
    CGameObject* First() const { return m_pieces[0]; }
    CGameObject* Second() const { return m_pieces[1]; }

private:
    float m_rate;
    float m_timer = 0.0f;
    CGameObject* m_pieces[2] = {};
    platform::D3DXVECTOR3 m_starts[2];
    platform::D3DXVECTOR3 m_ends[2];
};
