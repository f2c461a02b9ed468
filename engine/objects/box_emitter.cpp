/*
 * Places each particle of an emission by two independent random offsets from the centre, one per
 * axis, so the points spread over the rectangle on all sides of m_position.
 */
#include "engine/objects/box_emitter.h"

using platform::D3DXVECTOR3;

CBoxEmitter::CBoxEmitter(int x, int y, float width, float height)
    : m_halfWidth(width / 2.0f), m_halfHeight(height / 2.0f) {
    SetPosition(x, y);
}

CBoxEmitter::~CBoxEmitter() = default;

void CBoxEmitter::Emit() {
    const int n = BeginEmission();
    for (int i = 0; i < n; ++i) {
        const float dx = m_halfWidth * RandomSigned();
        const float dy = m_halfHeight * RandomSigned();
        AddParticle(D3DXVECTOR3{m_position.x + dx, m_position.y + dy, m_position.z});
    }
}
