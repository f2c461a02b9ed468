#pragma once
// Small particle effects drawn over a scene, made by code rather than read from scene files.
// Particles never move: they appear where they are spawned, turn, grow and shrink, fade in and
// out, and die. Emitters work in orthographic coordinates centred on the 1024 x 768 screen with
// y upward; angles are radians, times seconds, rates per second. Once handed to a scene's
// emitter list (CEmitterList) an emitter belongs to the list.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/objects/tile_set.h"
#include "platform/d3dx_math.h"
#include "platform/sprite.h"

inline constexpr float kEmitterTwoPi = 6.2831855f;
// Simulate never runs ahead by more than this, so a huge or endless time cannot hang it.
inline constexpr float kMaxSimulateSeconds = 60.0f;
// A vertex buffer for more particles than this cannot be made (the emitter then draws nothing).
inline constexpr int32_t kMaxEmitterVertexParticles = 1 << 16;

// A number in [-1, 1] from two draws of the game's generator: the first divided by 32767,
// negative when the second is even.
float RandomSigned();
// x times a draw of the game's generator divided by 32767.
float RandomUpTo(float x);

struct EmitterParticle {
    platform::D3DXVECTOR3 position;  // orthographic, z 0
    uint8_t alive = 1;
    uint8_t fadingIn = 0;
    uint8_t fadesOut = 0;
    uint8_t growing = 0;
    uint8_t shrinks = 0;
    uint8_t diesWhenShrunk = 0;
    float alpha = 1.0f;  // 0 to 1
    float size = 1.0f;   // edge in pixels; negative draws the quad turned half a turn
    float scale = 1.0f;  // 0 to 1
    float age = 0.0f;
    float lifetime = 0.0f;
    float angle = 0.0f;
    float spin = 0.0f;
};

class CBaseEmitter {
public:
    CBaseEmitter();
    virtual ~CBaseEmitter();
    CBaseEmitter(const CBaseEmitter&) = delete;
    CBaseEmitter& operator=(const CBaseEmitter&) = delete;

    // The virtual operations, in their fixed order.
    // Loads the texture; when that worked and maximum > 0, stores the four numbers and makes the
    // vertex buffer anew. False otherwise, with nothing stored.
    virtual bool Init(const char* texturePath, int32_t maximum, float period, float countBase,
                      float countRange);
    // All particles in one batch; nothing when inactive, without a vertex buffer or texture, or
    // without live particles.
    virtual void Draw();
    // Runs the emission timer ahead in steps of 0.01 s to pre-fill an effect; particles are
    // neither aged nor removed. The game always skips the particles.
    virtual void Simulate(float seconds, bool skipParticles);
    // One frame: dead particles removed, the others advanced, then the emission timer. The box
    // and circle emitters share this step.
    virtual void Update(float seconds);
    // The vertex buffer goes with the device and comes back with its reset; particles and the
    // texture (kept in memory) stay.
    virtual void OnDeviceLost();
    virtual void OnDeviceReset();
    // The picture from the archives only (never the disk), as one texture in a new set that
    // replaces the old one, loaded or not.
    virtual bool LoadTexture(const char* path);
    // Inactive, or not continuous with no particle alive.
    virtual bool IsFinished() const;
    // One emission of EmitCount particles, placed by the subclass.
    virtual void Emit() = 0;
    virtual void ClearParticles();

    // Screen pixels (integers); z 0.
    void SetPosition(int x, int y);
    void SetContinuous(bool on);
    // Also clears fade in and fade out.
    void SetGlow(bool glow, bool growIn, bool shrinkOut);
    void SetFade(bool fadeIn, bool fadeOut);
    void SetSize(float size, bool randomSize, bool growIn, bool shrinkOut, bool dieWhenShrunk);
    void SetSpin(float spin, bool randomSpin);
    void SetLifetime(float base, float range);

    // Particles for the next emission: base plus range times RandomSigned, cut toward zero, and
    // no more than the free places below the maximum (0 or less: none).
    int EmitCount();
    void InitParticle(EmitterParticle* particle);
    void UpdateParticles(float seconds);
    void RemoveDeadParticles();
    // Room for maximum x 6 vertices; false (no buffer) without a device or a positive maximum.
    bool CreateVertexBuffer();
    void ReleaseVertexBuffer();
    bool HasVertexBuffer() const { return m_vertexBuffer != nullptr; }

    // A screen point (x, y) is (x - 512, 384 - y) in orthographic coordinates.
    static platform::D3DXVECTOR3 ScreenToOrtho(int x, int y);
    // And back, to back-buffer pixels.
    static platform::D3DXVECTOR2 OrthoToScreen(const platform::D3DXVECTOR3& point);

    platform::D3DXVECTOR3 m_position;
    std::unique_ptr<TileSet> m_texture;  // one tile once loaded
    uint8_t m_active = 1;                // 0: not updated or drawn, and finished
    uint8_t m_persistent = 0;            // 1: a finished emitter stays in the scene's list
    uint8_t m_continuous = 0;
    uint8_t m_glow = 0;  // additive drawing and the glow life cycle
    uint8_t m_fadeIn = 0;
    uint8_t m_fadeOut = 0;
    uint8_t m_growIn = 0;
    uint8_t m_shrinkOut = 0;
    uint8_t m_dieWhenShrunk = 0;
    float m_emissionTimer = 0.0f;
    float m_period = 0.0f;
    float m_countBase = 1.0f;
    float m_countRange = 0.0f;
    float m_lifeBase = 1.0f;
    float m_lifeRange = 0.5f;
    float m_spin = 0.0f;
    uint8_t m_randomSpin = 0;
    float m_size = 1.0f;
    uint8_t m_randomSize = 0;
    int32_t m_maximum = 0;
    int32_t m_liveCount = 0;
    std::vector<EmitterParticle> m_particles;  // in order of birth

protected:
    // Starts an emission: the particle count, already added to the live count (0: none).
    int BeginEmission();
    // A new particle at the orthographic point, initialised and appended.
    void AddParticle(const platform::D3DXVECTOR3& at);

private:
    void UpdateGlowParticle(EmitterParticle* p, float seconds);
    void UpdatePlainParticle(EmitterParticle* p, float seconds);
    void AdvanceTimer(float seconds);

    std::unique_ptr<platform::SpriteVertex[]> m_vertexBuffer;
    int32_t m_vertexCapacity = 0;  // particles the buffer holds
};
