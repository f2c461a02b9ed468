#pragma once
// An emitter that spawns particles at random points of a disc, or evenly spaced on its ring.

#include <cstdint>

#include "engine/objects/base_emitter.h"

class CCircleEmitter : public CBaseEmitter {
public:
    // (x, y) is the centre in screen pixels; ring off, ring angle 0.
    CCircleEmitter(int x, int y, float radius);
    ~CCircleEmitter() override;

    // Ring off: angle RandomUpTo(2 pi) and distance radius x RandomSigned, so points gather
    // toward the centre. Ring on: n particles 2 pi / n apart from the ring angle, which carries
    // on from one emission to the next (counter-clockwise on screen, the first to the right).
    void Emit() override;

    float m_radius = 0.0f;
    uint8_t m_ring = 0;
    float m_ringAngle = 0.0f;  // of the next ring particle
};
