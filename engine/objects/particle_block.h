#pragma once
// A particle system's settings as its "SYST" block holds them (ParticleBlockLayout in
// engine/objects/class_blocks.h), with the values a system has without the block. The system
// reads the block into them and the content library writes it from them, through one list.

#include <cstdint>
#include <tuple>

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

    // The fields in file order.
    template <class Self>
    static auto Tie(Self& v) {
        return std::tie(v.red, v.green, v.blue, v.velocityX, v.velocityY, v.velocityZ, v.density,
                        v.frequency, v.intensity, v.radius, v.bounce, v.maxBounces, v.particleSize,
                        v.lifespan, v.type, v.cycle, v.onTime, v.offTime, v.glow, v.preLoad,
                        v.wiggleFactor, v.wiggleSpeed, v.gravity, v.fadeIn, v.fadeOut, v.varianceX,
                        v.varianceY, v.varianceZ);
    }
    auto Fields() { return Tie(*this); }
    auto Fields() const { return Tie(*this); }
};
