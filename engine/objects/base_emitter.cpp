/*
 * Runs a particle effect from emission to drawing. Update drops the particles that died in the
 * previous call, advances the rest and then the emission timer, which calls the subclass's Emit
 * when the period has passed and the emitter is continuous. Emit takes its number from
 * BeginEmission, which has already added it to m_liveCount, and must call AddParticle that many
 * times so that the count and m_particles agree. Until Init succeeds m_maximum is 0, which leaves
 * no room for particles or vertices.
 */
#include "engine/objects/base_emitter.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "engine/objects/ortho_quad.h"
#include "platform/texture.h"
#include "shell/d3d.h"
#include "shell/random.h"

using namespace platform;

namespace {

constexpr float kSimulateStep = 0.01f;

// Cut toward zero, saturating, so any float count stays defined (NaN gives 0).
int32_t TruncateCount(float value) {
    // Only NaN differs from itself. It goes first because both range tests are false for it and
    // the cast would be undefined.
    if (!(value == value)) return 0;
    if (value >= 2147483520.0f) return INT32_MAX;
    if (value <= -2147483520.0f) return -INT32_MAX;
    return int32_t(value);
}

}  // namespace

float RandomSigned() {
    float value = float(GameRandom()) / 32767.0f;
    if (GameRandom() % 2 == 0) value = -value;
    return value;
}

float RandomUpTo(float x) { return x * (float(GameRandom()) / 32767.0f); }

CBaseEmitter::CBaseEmitter() = default;

CBaseEmitter::~CBaseEmitter() {
    ClearParticles();
    ReleaseVertexBuffer();
    m_texture.reset();
}

bool CBaseEmitter::Init(const char* texturePath, int32_t maximum, float period, float countBase,
                        float countRange) {
    // The load comes first, so a call refused for its maximum has still replaced m_texture.
    if (!LoadTexture(texturePath) || maximum <= 0) return false;
    m_maximum = maximum;
    m_period = period;
    m_countBase = countBase;
    m_countRange = countRange;
    ReleaseVertexBuffer();
    // The result is not checked: without a device Init still succeeds, the particles run undrawn,
    // and OnDeviceReset can make the array later.
    CreateVertexBuffer();
    return true;
}

void CBaseEmitter::Draw() {
    if (!m_active || !m_vertexBuffer || m_liveCount <= 0 || !g_pd3dDevice) return;
    IDirect3DTexture9* texture = m_texture && m_texture->count > 0 ? m_texture->textures[0].get() : nullptr;
    if (!texture) return;

    // The smallest of the three keeps the loop inside both arrays. With 40 particles and room for
    // 32, the 32 oldest are drawn.
    const int32_t drawn =
        std::min({m_liveCount, int32_t(m_particles.size()), m_vertexCapacity});
    SpriteVertex* out = m_vertexBuffer.get();
    for (int32_t i = 0; i < drawn; ++i) {
        const EmitterParticle& p = m_particles[size_t(i)];
        const float s = p.size * p.scale;
        D3DXMATRIX scaling, rotation, translation, world;
        D3DXMatrixScaling(&scaling, s, s, 1.0f);
        D3DXMatrixRotationZ(&rotation, p.angle);
        D3DXMatrixTranslation(&translation, p.position.x, p.position.y, p.position.z);
        // With row vectors the left factor acts first: scale, turn, then move. Moving before
        // turning would swing the particle round the screen centre.
        D3DXMatrixMultiply(&world, &scaling, &rotation);
        D3DXMatrixMultiply(&world, &world, &translation);
        out = AppendOrthoQuad(out, world, D3DXCOLOR{1.0f, 1.0f, 1.0f, p.alpha});
    }
    // Glow adds the texture's colour whatever the alphas; the others blend by alpha.
    DrawTexturedTriangles(g_pd3dDevice, texture, m_vertexBuffer.get(), drawn * 6,
                          m_glow ? SpriteBlend::Additive : SpriteBlend::Alpha, SpriteFilter::Point);
}

void CBaseEmitter::Simulate(float seconds, bool skipParticles) {
    if (!m_active) return;
    float left = std::min(seconds, kMaxSimulateSeconds);
    // AdvanceTimer emits at most once per call, so the time is cut into small steps. A single call
    // with 5 s would give one emission even for a period of 0.5 s.
    while (left > 0.0f) {
        if (!skipParticles) {
            RemoveDeadParticles();
            UpdateParticles(kSimulateStep);
        }
        AdvanceTimer(kSimulateStep);
        left -= kSimulateStep;
    }
}

void CBaseEmitter::Update(float seconds) {
    if (!m_active) return;
    // Removal comes first, so a particle that dies in this call stays counted and drawable until
    // the next one.
    RemoveDeadParticles();
    UpdateParticles(seconds);
    AdvanceTimer(seconds);
}

void CBaseEmitter::OnDeviceLost() { ReleaseVertexBuffer(); }

void CBaseEmitter::OnDeviceReset() { CreateVertexBuffer(); }

bool CBaseEmitter::LoadTexture(const char* path) {
    // The new, empty set replaces any earlier texture whatever happens next.
    m_texture = std::make_unique<TileSet>();
    return LoadArchiveTexture(m_texture.get(), path, nullptr);
}

// A one-shot emitter that has not emitted yet also counts as finished, so the list's next update
// deletes it unless it is persistent.
bool CBaseEmitter::IsFinished() const {
    return !m_active || (!m_continuous && m_liveCount <= 0);
}

void CBaseEmitter::ClearParticles() {
    m_particles.clear();
    m_liveCount = 0;
}

void CBaseEmitter::SetPosition(int x, int y) { m_position = ScreenToOrtho(x, y); }

void CBaseEmitter::SetContinuous(bool on) { m_continuous = on ? 1 : 0; }

void CBaseEmitter::SetGlow(bool glow, bool growIn, bool shrinkOut) {
    m_glow = glow ? 1 : 0;
    m_growIn = growIn ? 1 : 0;
    m_shrinkOut = shrinkOut ? 1 : 0;
    m_fadeIn = 0;
    m_fadeOut = 0;
}

void CBaseEmitter::SetFade(bool fadeIn, bool fadeOut) {
    m_fadeIn = fadeIn ? 1 : 0;
    m_fadeOut = fadeOut ? 1 : 0;
}

void CBaseEmitter::SetSize(float size, bool randomSize, bool growIn, bool shrinkOut,
                           bool dieWhenShrunk) {
    m_size = size;
    m_randomSize = randomSize ? 1 : 0;
    m_growIn = growIn ? 1 : 0;
    m_shrinkOut = shrinkOut ? 1 : 0;
    m_dieWhenShrunk = dieWhenShrunk ? 1 : 0;
}

void CBaseEmitter::SetSpin(float spin, bool randomSpin) {
    m_spin = spin;
    m_randomSpin = randomSpin ? 1 : 0;
}

void CBaseEmitter::SetLifetime(float base, float range) {
    m_lifeBase = base;
    m_lifeRange = range;
}

int CBaseEmitter::EmitCount() {
    int64_t n = TruncateCount(m_countBase + m_countRange * RandomSigned());
    // With a maximum of 50 and 48 alive, a wish for 5 becomes 2. The sum is taken in 64 bits so it
    // cannot overflow.
    if (int64_t(m_liveCount) + n > int64_t(m_maximum)) n = int64_t(m_maximum) - m_liveCount;
    return int(std::clamp<int64_t>(n, -INT32_MAX, INT32_MAX));
}

// The settings are copied into the particle at birth, so later calls of the setters change new
// particles only. The exception is m_glow, which UpdateParticles reads on every call.
void CBaseEmitter::InitParticle(EmitterParticle* particle) {
    EmitterParticle& p = *particle;
    p.alive = 1;
    p.alpha = 1.0f;
    p.scale = 1.0f;
    p.angle = 0.0f;
    p.age = 0.0f;
    p.lifetime = m_lifeBase + m_lifeRange * RandomSigned();
    p.spin = m_randomSpin ? m_spin * RandomSigned() : m_spin;
    p.fadingIn = m_fadeIn;
    if (p.fadingIn) p.alpha = 0.0f;
    p.fadesOut = m_fadeOut;
    p.size = m_randomSize ? m_size * RandomSigned() : m_size;
    p.growing = m_growIn;
    if (p.growing) p.scale = 0.0f;
    p.shrinks = m_shrinkOut;
    p.diesWhenShrunk = m_dieWhenShrunk;
}

void CBaseEmitter::UpdateParticles(float seconds) {
    for (EmitterParticle& p : m_particles) {
        p.angle += p.spin * seconds;
        if (m_glow)
            UpdateGlowParticle(&p, seconds);
        else
            UpdatePlainParticle(&p, seconds);
    }
}

// Growing and shrinking run at 1 per second and age stands still while growing. A lifetime of 2 s
// therefore lasts about 4 s with both: 1 growing, 2 at full size, 1 shrinking.
void CBaseEmitter::UpdateGlowParticle(EmitterParticle* particle, float seconds) {
    EmitterParticle& p = *particle;
    if (p.growing) {
        p.scale += seconds;
        if (p.scale >= 1.0f) {
            p.scale = 1.0f;
            p.growing = 0;
        }
        return;
    }
    p.age += seconds;
    if (p.age < p.lifetime) return;
    if (p.shrinks) {
        p.scale -= seconds;
        if (p.scale <= 0.0f) p.alive = 0;
    } else {
        p.alive = 0;
    }
}

void CBaseEmitter::UpdatePlainParticle(EmitterParticle* particle, float seconds) {
    EmitterParticle& p = *particle;
    if (p.fadingIn) {
        p.alpha += seconds;
        if (p.alpha >= 1.0f) {
            p.alpha = 1.0f;
            p.fadingIn = 0;
        }
    } else {
        p.age += seconds;
        if (p.age >= p.lifetime) {
            if (p.fadesOut) {
                p.alpha -= seconds;
                if (p.alpha <= 0.0f) p.alive = 0;
            } else if (!p.diesWhenShrunk) {
                // With diesWhenShrunk the end of the lifetime does not kill; the size code below
                // does. Such a particle needs shrinks or fadesOut as well, or it lives on.
                p.alive = 0;
            }
        }
    }
    // Size runs beside the fade and the age: a particle that has just grown full starts
    // shrinking in the same step.
    if (p.growing) {
        p.scale += seconds;
        if (p.scale >= 1.0f) {
            p.scale = 1.0f;
            p.growing = 0;
        }
    }
    if (!p.growing && p.shrinks) {
        p.scale -= seconds;
        if (p.scale <= 0.0f) {
            p.scale = 0.0f;
            if (p.diesWhenShrunk) p.alive = 0;
        }
    }
}

void CBaseEmitter::RemoveDeadParticles() {
    const size_t removed = std::erase_if(m_particles, [](const EmitterParticle& p) { return !p.alive; });
    m_liveCount -= int32_t(removed);
}

bool CBaseEmitter::CreateVertexBuffer() {
    ReleaseVertexBuffer();
    if (!g_pd3dDevice || m_maximum <= 0 || m_maximum > kMaxEmitterVertexParticles) return false;
    m_vertexBuffer.reset(new (std::nothrow) SpriteVertex[size_t(m_maximum) * 6]);
    if (!m_vertexBuffer) return false;
    m_vertexCapacity = m_maximum;
    return true;
}

void CBaseEmitter::ReleaseVertexBuffer() {
    m_vertexBuffer.reset();
    m_vertexCapacity = 0;
}

D3DXVECTOR3 CBaseEmitter::ScreenToOrtho(int x, int y) {
    return D3DXVECTOR3{float(int64_t(x) - 512), float(384 - int64_t(y)), 0.0f};
}

D3DXVECTOR2 CBaseEmitter::OrthoToScreen(const D3DXVECTOR3& point) { return OrthoPointToScreen(point); }

int CBaseEmitter::BeginEmission() {
    const int n = EmitCount();
    if (n <= 0) return 0;
    // Counted before the particles exist. An Emit that appended fewer would leave the count too
    // high, and a one-shot emitter would not finish by itself.
    m_liveCount += n;
    return n;
}

void CBaseEmitter::AddParticle(const D3DXVECTOR3& at) {
    EmitterParticle particle;
    particle.position = at;
    InitParticle(&particle);
    m_particles.push_back(particle);
}

void CBaseEmitter::AdvanceTimer(float seconds) {
    m_emissionTimer += seconds;
    if (m_emissionTimer > m_period) {
        // The overshoot is dropped, not carried over. With a period of 0.1 s and frames of 0.016 s
        // the timer fires on the seventh frame, at 0.112 s, and starts again from 0.
        m_emissionTimer = 0.0f;
        if (m_continuous) Emit();
    }
}
