/*
 * Spreads the particles of one emission over a disc at random or round its ring in equal steps,
 * and leaves their count and creation to the base class.
 */
#include "engine/objects/circle_emitter.h"

#include <cmath>

using platform::D3DXVECTOR3;

CCircleEmitter::CCircleEmitter(int x, int y, float radius) : m_radius(radius) {
    SetPosition(x, y);
}

CCircleEmitter::~CCircleEmitter() = default;

void CCircleEmitter::Emit() {
    const int n = BeginEmission();
    if (n <= 0) return;
    const float step = kEmitterTwoPi / float(n);
    for (int i = 0; i < n; ++i) {
        float dx = 0.0f, dy = 0.0f;
        if (m_ring) {
            dx = m_radius * std::cos(m_ringAngle);
            dy = m_radius * std::sin(m_ringAngle);
            m_ringAngle += step;
            // Past a full turn the angle restarts at exactly 0, which drops the small rounding
            // excess and keeps the angle from growing.
            if (m_ringAngle > kEmitterTwoPi) m_ringAngle = 0.0f;
        } else {
            const float angle = RandomUpTo(kEmitterTwoPi);
            const float distance = m_radius * RandomSigned();
            dx = distance * std::cos(angle);
            dy = distance * std::sin(angle);
        }
        AddParticle(D3DXVECTOR3{m_position.x + dx, m_position.y + dy, m_position.z});
    }
}
