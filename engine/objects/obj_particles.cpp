/*
 * Simulates and draws a particle system in one list that is kept in emission order. Load reads the
 * settings, resets the system and may run it ahead; after that Update advances the clock, moves
 * the particles, removes dead ones and then emits a new burst. Ages are the clock minus a
 * particle's birth time, so both movement and fading stop while the system is hidden. Draw turns
 * the list into two triangles per particle in a shared vertex buffer, which exists only between a
 * device reset and the next loss.
 */
#include "engine/objects/obj_particles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <tuple>

#include "engine/objects/class_blocks.h"
#include "engine/objects/ortho_quad.h"
#include "shell/d3d.h"
#include "shell/random.h"

using namespace platform;

namespace {

// A system that never read its block has no emission period: it never emits.
constexpr float kInert = std::numeric_limits<float>::infinity();
constexpr float kPrewarmStep = 0.1f;
constexpr float kPrewarmSeconds = 3.0f;

// A whole-pixel offset from -half to half - 1 around a point (half taken by its size), drawn
// from the game's generator; an area of no width spreads nothing and draws no number.
float Spread(float half) {
    // A half that is not a number counts as zero. A half of 10 draws 0 to 19 and so gives -10 to
    // 9.
    const float size = half == half ? std::fabs(half) : 0.0f;
    const int64_t whole = std::llabs(int64_t(TruncateToInt32(half)));
    const float offset = whole > 0 ? float(int64_t(GameRandom()) % (2 * whole)) : 0.0f;
    return offset - size;
}

// The base changed by a number below the variance, taken away when the first draw is odd.
float Vary(float base, int16_t variance) {
    // No variance draws no numbers; otherwise the sign is drawn before the amount. A base of 100
    // with a variance of 20 gives 81 to 119.
    if (variance == 0) return base;
    const bool subtract = GameRandom() % 2 == 1;
    const float amount = float(GameRandom() % int(variance));
    return subtract ? base - amount : base + amount;
}

}  // namespace

CObjParticles::CObjParticles() : m_emissionCountdown(kInert) { m_classId = CLASS_PARTICLES; }

CObjParticles::~CObjParticles() = default;

bool CObjParticles::SetImage(const char* path) {
    CGameObject::SetImage(path);
    if (!LoadTexture(m_name.c_str())) return false;
    OnDeviceReset();
    return true;
}

bool CObjParticles::LoadTexture(const char* path) {
    // The old picture is dropped before the new one is read, so a failed load does not leave it on
    // show.
    m_picture = std::make_unique<TileSet>();
    D3DXIMAGE_INFO info;
    if (!LoadArchiveTexture(m_picture.get(), path, &info)) return false;
    m_imageWidth = int16_t(std::min<UINT>(info.Width, INT16_MAX));
    m_imageHeight = int16_t(std::min<UINT>(info.Height, INT16_MAX));
    return true;
}

void CObjParticles::OnDeviceReset() {
    if (!g_pd3dDevice) return;
    // Six vertices for each possible particle, 12288 in all. If the memory is refused the pointer
    // stays null and Draw skips the system.
    m_vertexBuffer.reset(new (std::nothrow) SpriteVertex[size_t(kMaxParticles) * 6]);
}

void CObjParticles::OnDeviceLost() { m_vertexBuffer.reset(); }

void CObjParticles::Reset() {
    m_clock = 0.0f;
    m_particles.clear();
    m_particleCount = 0;
    m_maxParticles = kMaxParticles;
    m_emissionCountdown = m_settings.frequency;
    if (m_settings.cycle) {
        m_cycleOn = uint8_t(GameRandom() & 1);
        m_cycleTimer = m_cycleOn ? m_settings.onTime : m_settings.offTime;
    }
}

void CObjParticles::Prewarm() {
    // Update returns at once for a hidden system, so the flag is raised for the run and then put
    // back.
    const uint8_t visible = m_visible;
    m_visible = 1;
    // Thirty float steps of 0.1 add up to slightly less than 3, so the loop takes one more.
    for (float done = 0.0f; done < kPrewarmSeconds; done += kPrewarmStep) Update(kPrewarmStep);
    m_visible = visible;
}

void CObjParticles::Update(float seconds) {
    if (!IsVisible()) return;
    m_clock += seconds;
    // The clock has already advanced, so ages include this step. Particles emitted further down
    // first move in the next update.
    for (ObjParticle& particle : m_particles) MoveParticle(&particle, seconds);
    const size_t removed = std::erase_if(m_particles, [](const ObjParticle& p) { return p.dead != 0; });
    m_particleCount = std::max<int32_t>(m_particleCount - int32_t(removed), 0);

    if (m_settings.cycle) {
        m_cycleTimer -= seconds;
        if (m_cycleTimer <= 0.0f) {
            m_cycleOn = m_cycleOn ? 0 : 1;
            // The new period starts at its full length; time overshot in the old one is not
            // carried over.
            m_cycleTimer = m_cycleOn ? m_settings.onTime : m_settings.offTime;
        }
        // In an off period living particles still move and die, but the emission countdown stands
        // still.
        if (!m_cycleOn) return;
    }
    m_emissionCountdown -= seconds;
    if (m_emissionCountdown > 0.0f) return;
    m_emissionCountdown = m_settings.frequency;
    // Limits one burst: with 10 particles alive and a density of 5 the loop stops at 15, or
    // earlier at the maximum. A long frame still gives a single burst.
    const int32_t before = m_particleCount;
    while (m_particleCount < m_maxParticles && m_particleCount < before + m_settings.density) Emit();
}

void CObjParticles::MoveParticle(ObjParticle* particle, float seconds) {
    ObjParticle& p = *particle;
    const ParticleBlockValues& s = m_settings;
    p.wigglePhase += seconds * s.wiggleSpeed;
    switch (s.type) {
        case PARTICLE_SCATTER:
            // Scattered particles stay where they were emitted and only age.
            if (m_clock - p.birthTime > s.lifespan) p.dead = 1;
            break;
        case PARTICLE_DRIFT:
            p.position.x += seconds * s.velocityX;
            p.position.y += seconds * s.velocityY;
            if (p.position.y >= kDriftFloor) p.dead = 1;
            break;
        default: {
            const float a = m_clock - p.birthTime;
            p.position.x = p.startVelocity.x * a + p.start.x;
            // Computed from the start of the flight, so the path does not depend on frame length.
            // As y grows downward, a positive gravity carries particles up the screen: with -200
            // and no starting speed, one second adds 100 to y.
            p.position.y = p.startVelocity.y * a + p.start.y - 0.5f * s.gravity * a * a;
            p.velocity.y = p.startVelocity.y - s.gravity * a;
            if (!(s.lifespan < a)) break;
            // Each bounce grants another full lifespan, so a maxBounces of 2 allows three flights;
            // a bounce of 0.5 leaves a quarter of the first speed in the third.
            if (s.bounce > 0.0f && p.bounces < s.maxBounces) {
                // The next flight starts at the top of the screen, slower.
                p.start = p.position;
                p.start.y = 0.0f;
                p.startVelocity.x *= s.bounce;
                p.startVelocity.y *= s.bounce;
                p.position = p.start;
                p.velocity = p.startVelocity;
                // The age starts again from zero, so fading in and out repeats on each flight.
                p.birthTime = m_clock;
                ++p.bounces;
            } else {
                p.dead = 1;
            }
            break;
        }
    }
}

void CObjParticles::Emit() {
    const ParticleBlockValues& s = m_settings;
    ObjParticle p;
    p.wigglePhase = m_clock;
    switch (s.type) {
        case PARTICLE_SCATTER:
            // Without a radius the velocities, which this type does not use for movement, give the
            // half width and half height of the area: 200 and 50 cover a box of 400 by 100.
            p.start.x = m_position.x + Spread(s.radius != 0 ? float(s.radius) : s.velocityX);
            p.start.y = m_position.y + Spread(s.radius != 0 ? float(s.radius) : s.velocityY);
            p.position = p.start;
            break;
        case PARTICLE_DRIFT:
            p.start.x = m_position.x + Spread(float(s.radius));
            p.start.y = m_position.y;
            p.position = p.start;
            break;
        default:
            p.start = m_position;
            p.start.x = m_position.x + Spread(float(s.radius));
            p.start.z = 0.0f;
            p.startVelocity.x = Vary(s.velocityX, s.varianceX);
            p.startVelocity.y = Vary(s.velocityY, s.varianceY);
            p.position = p.start;
            p.velocity = p.startVelocity;
            break;
    }
    p.birthTime = m_clock;
    m_particles.push_back(p);
    ++m_particleCount;
}

void CObjParticles::Draw() {
    if (!IsVisible() || !g_pd3dDevice || !m_picture || m_picture->count < 1 ||
        !m_picture->textures[0] || !m_vertexBuffer)
        return;
    const ParticleBlockValues& s = m_settings;
    // The cap on the maximum keeps the writes inside the vertex buffer, and the list's size keeps
    // the reads inside the list.
    const int32_t drawn = std::min({m_particleCount, int32_t(m_particles.size()), kMaxParticles});
    if (drawn <= 0) return;
    SpriteVertex* out = m_vertexBuffer.get();
    for (int32_t i = 0; i < drawn; ++i) {
        const ObjParticle& p = m_particles[size_t(i)];
        D3DXVECTOR3 at = ScreenToOrtho(p.position.x, p.position.y);
        // The wiggle is added only to the drawn place; the stored position stays free of it.
        if (s.wiggleFactor > 0.0f) at.x += std::sin(p.wigglePhase) * s.wiggleFactor;
        float a = 1.0f;
        const float age = m_clock - p.birthTime;
        // With a fadeIn of 0.5 an age of 0.25 gives half opacity. With a lifespan of 4 and a
        // fadeOut of 1 an age of 3.25 gives 0.75. Where the two overlap the fade in wins, and the
        // zero checks prevent a division by zero.
        if (s.fadeIn != 0.0f && age <= s.fadeIn)
            a = age / s.fadeIn;
        else if (s.fadeOut != 0.0f && age >= s.lifespan - s.fadeOut)
            a = (s.fadeOut - (age - (s.lifespan - s.fadeOut))) / s.fadeOut;
        // The object's alpha is a ceiling, not a factor: at 51 it cuts a particle at 0.9 down to
        // 0.2 but leaves one at 0.1 alone.
        if (m_alpha != 255 && float(m_alpha) / 255.0f < a) a = float(m_alpha) / 255.0f;
        // Glowing particles shrink instead of fading.
        float f = 1.0f;
        // The ceiling above counts here too, so lowering the object's alpha shrinks a glowing
        // system's particles.
        if (s.glow && a != 1.0f) {
            f = a;
            a = 1.0f;
        }
        D3DXMATRIX scaling, rotation, translation, world;
        D3DXMatrixScaling(&scaling, float(m_imageWidth) * s.particleSize * f,
                          float(m_imageHeight) * s.particleSize * f, 1.0f);
        D3DXMatrixRotationZ(&rotation, 0.0f);
        D3DXMatrixTranslation(&translation, at.x, at.y, 0.0f);
        D3DXMatrixMultiply(&world, &scaling, &rotation);
        D3DXMatrixMultiply(&world, &world, &translation);
        out = AppendOrthoQuad(out, world, D3DXCOLOR{s.red, s.green, s.blue, a});
    }
    // Glow adds the picture's colour whatever the alphas; the others blend by alpha.
    DrawTexturedTriangles(g_pd3dDevice, m_picture->textures[0].get(), m_vertexBuffer.get(), drawn * 6,
                          s.glow ? SpriteBlend::Additive : SpriteBlend::Alpha, SpriteFilter::Point);
}

bool CObjParticles::HitTestPixel(int16_t, int16_t, uint8_t, uint8_t) { return false; }

void CObjParticles::Move(int16_t dx, int16_t dy) {
    CGameObject::Move(dx, dy);
    // Drifting and scattered particles go on from where they are, so both places move.
    for (ObjParticle& p : m_particles) {
        // Ballistic positions are recomputed from the start at each update, so moving the position
        // alone would be undone.
        p.start.x += dx;
        p.start.y += dy;
        p.position.x += dx;
        p.position.y += dy;
    }
}

// Moves the origin to the middle of a 1024 by 768 screen and turns y upward: the top left corner
// becomes -512, 384.
D3DXVECTOR3 CObjParticles::ScreenToOrtho(float x, float y) { return D3DXVECTOR3{x - 512.0f, 384.0f - y, 0.0f}; }

bool CObjParticles::Load(MemFile* file) {
    const bool loaded = CGameObject::Load(file);
    bool found = false;
    ReadSystemBlock(file, &found);
    // Resetting here would replace the infinite countdown with the settings' period and wake a
    // system that has no block.
    if (!found) return true;
    Reset();
    if (m_particleCount == 0 && m_settings.preLoad) Prewarm();
    return loaded;
}

void CObjParticles::ReadSystemBlock(MemFile* file, bool* found) {
    *found = std::apply(
        [file](auto&... fields) { return ReadClassBlock<ParticleBlockLayout>(file, fields...); },
        m_settings.Fields());
}
