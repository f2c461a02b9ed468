#pragma once
// An emitter that spawns particles at random points of a rectangle about its position.

#include "engine/objects/base_emitter.h"

class CBoxEmitter : public CBaseEmitter {
public:
    // (x, y) is the centre in screen pixels; the rectangle is width by height.
    CBoxEmitter(int x, int y, float width, float height);
    ~CBoxEmitter() override;

    // Each particle at position + (half width, half height) times two RandomSigned numbers.
    void Emit() override;

    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
};
