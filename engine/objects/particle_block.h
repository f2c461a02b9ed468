#pragma once
// The "SYST" block of particle systems, with the values a system has without one.

#include <cstdint>

#include "engine/objects/block_fields.h"

inline constexpr uint32_t kParticleBlockTag = MakeTag("SYST");

enum ParticleType : int16_t {
    PARTICLE_BALLISTIC = 0,
    PARTICLE_SCATTER = 1,
    PARTICLE_DRIFT = 2,
};

struct ParticleBlockValues {
    float red = 1.0f, green = 1.0f, blue = 1.0f;  // the tint of every particle
    float velocityX = 10.0f, velocityY = 50.0f, velocityZ = 10.0f;  // pixels a second
    int16_t density = 5;       // particles an emission
    float frequency = 0.1f;    // seconds between emissions
    int16_t intensity = 1;     // not used
    int16_t radius = 1;        // half the width of the emission area
    float bounce = 0.25f;      // start velocity factor at each bounce
    int16_t maxBounces = 0;
    float particleSize = 1.0f;  // scale of the picture
    float lifespan = 99.0f;     // seconds
    int16_t type = PARTICLE_BALLISTIC;
    uint8_t cycle = 0;          // 1 alternates emitting and resting
    float onTime = 3.0f, offTime = 5.0f;
    uint8_t glow = 0;           // additive drawing; fading shrinks instead
    uint8_t preLoad = 1;        // runs the system ahead when loaded
    float wiggleFactor = 0.0f;  // sideways swing in pixels
    float wiggleSpeed = 0.0f;   // radians a second
    float gravity = 9.8f;       // pixels a second squared
    float fadeIn = 0.0f, fadeOut = 0.0f;  // seconds
    int16_t varianceX = 0, varianceY = 0, varianceZ = 0;  // spread of the start velocity

    template <class Self, class Field>
    static constexpr void Visit(Self& v, Field&& field);
};

template <class Self, class Field>
constexpr void ParticleBlockValues::Visit(Self& v, Field&& field) {
    field(&v.red);
    field(&v.green);
    field(&v.blue);
    field(&v.velocityX);
    field(&v.velocityY);
    field(&v.velocityZ);
    field(&v.density);
    field(&v.frequency);
    field(&v.intensity);
    field(&v.radius);
    field(&v.bounce);
    field(&v.maxBounces);
    field(&v.particleSize);
    field(&v.lifespan);
    field(&v.type);
    field(&v.cycle);
    field(&v.onTime);
    field(&v.offTime);
    field(&v.glow);
    field(&v.preLoad);
    field(&v.wiggleFactor);
    field(&v.wiggleSpeed);
    field(&v.gravity);
    field(&v.fadeIn);
    field(&v.fadeOut);
    field(&v.varianceX);
    field(&v.varianceY);
    field(&v.varianceZ);
}

inline constexpr int kParticleBlockFields = CountBlockFields<ParticleBlockValues>();
static_assert(kParticleBlockFields == 28);
