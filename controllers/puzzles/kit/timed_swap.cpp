#include "controllers/puzzles/kit/timed_swap.h"

#include "engine/objects/game_object.h"

namespace {

constexpr float kTimerLeftOver = 1e-4f;

}  // namespace

CTimedSwap::CTimedSwap(float seconds) : m_rate(seconds > 0.0f ? 1.0f / seconds : 0.0f) {}

void CTimedSwap::Start(CGameObject* first, CGameObject* second) {
    if (!first || !second) return;
    m_pieces[0] = first;
    m_pieces[1] = second;
    m_starts[0] = first->m_position;
    m_starts[1] = second->m_position;
    m_ends[0] = second->m_position;
    m_ends[1] = first->m_position;
    m_timer = 1.0f;
}

bool CTimedSwap::Advance(float seconds) {
    if (!IsRunning()) return false;
    // A slide of no time ends in its first frame.
    m_timer = m_rate > 0.0f ? m_timer - m_rate * seconds : 0.0f;
    // What float steps leave over of a slide that has had its time is no frame more.
    if (m_timer <= kTimerLeftOver) {
        m_timer = 0.0f;
        for (int i = 0; i < 2; ++i) m_pieces[i]->m_position = m_ends[i];
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        m_pieces[i]->m_position.x = m_timer * m_starts[i].x + (1.0f - m_timer) * m_ends[i].x;
        m_pieces[i]->m_position.y = m_timer * m_starts[i].y + (1.0f - m_timer) * m_ends[i].y;
    }
    return false;
}
