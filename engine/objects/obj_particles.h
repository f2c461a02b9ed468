#pragma once
// The particle system scene object: smoke, sparks, drips, snow. It emits bursts of particles at a
// fixed period (optionally in on and off periods) around its position, moves them by one of three
// rules (ballistic, scatter, drift) and draws them all as squares of one picture in one batch,
// blended by alpha or added (glow). Its settings come from the "SYST" block of its scene record;
// a system without the block stays inert.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/objects/game_object.h"
#include "engine/objects/particle_block.h"
#include "engine/objects/tile_set.h"
#include "platform/sprite.h"

struct ObjParticle {
    int16_t bounces = 0;
    platform::D3DXVECTOR3 position;       // screen pixels, y downward
    platform::D3DXVECTOR3 velocity;       // y follows the ballistic rule; not drawn
    platform::D3DXVECTOR3 start;          // position at the start of the current flight
    platform::D3DXVECTOR3 startVelocity;  // velocity at the start of the current flight
    float birthTime = 0.0f;               // the system's clock at emission or the last bounce
    uint8_t dead = 0;
    float wigglePhase = 0.0f;             // radians
};

inline constexpr int32_t kMaxParticles = 2048;
// Drifting particles die at this screen height, below the bottom edge.
inline constexpr float kDriftFloor = 800.0f;

class CObjParticles : public CGameObject {
public:
    CObjParticles();
    ~CObjParticles() override;

    // The name, then the picture; the vertex buffer is made when the picture loaded.
    bool SetImage(const char* path) override;
    void Draw() override;
    // Nothing while hidden: the clock stands, no particle moves and none is emitted.
    void Update(float seconds) override;
    bool HitTestPixel(int16_t x, int16_t y, uint8_t pixelExact, uint8_t visibleOnly) override;
    // The record and picture, then the "SYST" block, the reset and the run ahead. Without the
    // block the result is true and the system stays inert.
    bool Load(MemFile* file) override;
    // The vertex buffer goes with the device and comes back with its reset; particles stay.
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // The system and every particle, where it is and where its flight started.
    void Move(int16_t dx, int16_t dy) override;

    // A new one-texture picture from the archives (never the disk); its size is the image size.
    bool LoadTexture(const char* path);
    // Clock 0, no particles, the first emission one period away and, cycling, a random period.
    void Reset();
    // Runs the system ahead by 31 updates of 0.1 s as if it were shown.
    void Prewarm();
    static platform::D3DXVECTOR3 ScreenToOrtho(float x, float y);
    bool HasVertexBuffer() const { return m_vertexBuffer != nullptr; }

    std::vector<ObjParticle> m_particles;       // in emission order
    std::unique_ptr<TileSet> m_picture;
    int32_t m_particleCount = 0;
    int32_t m_maxParticles = kMaxParticles;
    float m_clock = 0.0f;                       // seconds of shown running since the reset
    float m_emissionCountdown;                  // seconds to the next emission
    float m_cycleTimer = 0.0f;                  // seconds left in the current period
    uint8_t m_cycleOn = 0;
    ParticleBlockValues m_settings;             // the "SYST" block's values

private:
    void Emit();
    void MoveParticle(ObjParticle* particle, float seconds);
    void ReadSystemBlock(MemFile* file, bool* found);

    std::unique_ptr<platform::SpriteVertex[]> m_vertexBuffer;  // room for the maximum
};
