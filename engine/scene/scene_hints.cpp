/*
 * Answers the hint and skip buttons from the scene's conditional script lists, and marks a hinted
 * object with a ring of sparkles and, when an item is named, a glow picture. A button takes the
 * first entry whose condition holds and gives its script to the event loop. One hint shows at a
 * time: the emitter list owns its sparkle, which the scene knows by id, while the scene owns the
 * glow itself.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_conditions.h"
#include "shell/sound_manager.h"

namespace {

constexpr const char* kHintSound = "sounds\\hint.ogg";
constexpr const char* kSparkleTexture = "scenes\\effects\\particles\\tri_red.tga";
constexpr int kMinRadius = 35;
constexpr int kMaxRadius = 100;
constexpr int kMinSparkles = 12;
constexpr int kMaxSparkles = 50;
constexpr float kSparkleSize = 25.0f;
constexpr float kSparkleSpin = 2.25f;
constexpr float kSparkleLife = 10.0f;
constexpr float kGlowSeconds = 11.0f;
constexpr int kGlowMargin = 25;

// A position from the file as a 16-bit pixel; values that do not fit are held at the limits.
int16_t ToPixel(float value) {
    // NaN alone differs from itself. It is caught here because clamp would pass it through, and
    // converting it to an integer is undefined.
    if (!(value == value)) return 0;
    return int16_t(std::clamp(value, -32768.0f, 32767.0f));
}

// List order is priority: entries after the first true one are not evaluated. Without a buffer
// just the answer is given. An entry that has no value still returns true, with empty text.
bool CopyFirstTrue(const std::vector<ConditionalEntry>& list, char* out, size_t outSize) {
    if (out && outSize > 0) out[0] = '\0';
    for (const ConditionalEntry& entry : list) {
        if (!EvalCondition(entry.condition.get())) continue;
        if (out && outSize > 0) CopyText(out, outSize, entry.value ? entry.value.get() : "");
        return true;
    }
    return false;
}

void RunScript(const char* script) {
    if (g_pEventLoop) g_pEventLoop->RunScript(script, nullptr);
}

}  // namespace

bool CScene::GetHint(char* out, size_t outSize) { return CopyFirstTrue(m_hints, out, outSize); }

bool CScene::GetSkip(char* out, size_t outSize) { return CopyFirstTrue(m_skips, out, outSize); }

// Tries a hint, then the offer to skip, then a stock conversation. The meter is emptied just for a
// hint that was found, so the other two outcomes cost the player nothing.
void CScene::OnHintButton() {
    if (g_pCurrentScene != this) return;
    char script[kSceneScriptSize];
    if (GetHint(script, sizeof script)) {
        RunScript(script);
        if (g_pInGameBar) g_pInGameBar->m_hintMeter = 0.0f;
    } else if (GetSkip()) {
        RunScript("scene open ui_yesno nohintskip");
    } else {
        RunScript("conv gen_nothing");
    }
}

void CScene::OnSkipButton() {
    // A scene that is not the current one ignores the button, so a scene under another cannot run
    // its skip script.
    if (g_pCurrentScene != this) return;
    char script[kSceneScriptSize];
    if (GetSkip(script, sizeof script)) RunScript(script);
}

// Looked up by id at each use, because the emitter list may have deleted the sparkle and a kept
// pointer would then dangle.
CCircleEmitter* CScene::GetHintSparkle() const {
    return m_emitters.FindAs<CCircleEmitter>(m_hintSparkle);
}

void CScene::ClearHintGlow() {
    // The emitter list deletes the sparkle at its next update; once it is gone it is not found.
    if (CCircleEmitter* sparkle = GetHintSparkle()) sparkle->m_active = 0;
    m_hintSparkle = kNoEmitter;
    m_hintGlow.reset();
    m_hintGlowTime = 0.0f;
}

void CScene::ShowHint(CGameObject* object, const char* item) {
    if (!object) return;
    if (g_pSoundManager) g_pSoundManager->PlaySound(kHintSound, SOUND_EFFECTS, false, false, false);

    int16_t w, h, cx, cy;
    platform::RECT box{};
    const bool polygon = object->GetPolygonCount() > 0;
    if (polygon) object->GetPolygonBounds(&box);
    // The polygon's bounds come first, then the hit rectangle, and the picture's size at the
    // object's position is the last resort.
    if (polygon || object->HasHitRect()) {
        if (!polygon) box = object->m_hitRect;
        w = int16_t(box.right - box.left);
        h = int16_t(box.bottom - box.top);
        cx = int16_t(w / 2 + box.left);
        cy = int16_t(h / 2 + box.top);
    } else {
        w = object->m_imageWidth;
        h = object->m_imageHeight;
        cx = ToPixel(object->m_position.x + float(w / 2));
        cy = ToPixel(object->m_position.y + float(h / 2));
    }
    int radius = w / 2;
    if (h > radius) radius = h;
    radius = std::clamp(radius, kMinRadius, kMaxRadius);
    // The radius is held to its range first, then gives the count: a radius of 20 becomes 35, and
    // 35 / 3 = 11 is raised to 12 sparkles; a radius of 100 gives 33.
    const int sparkles = std::clamp(radius / 3, kMinSparkles, kMaxSparkles);

    // Must come before the new id is stored, or the old sparkle could no longer be found and
    // switched off. It also removes an old glow when the new hint has none.
    ClearHintGlow();

    auto sparkle = std::make_unique<CCircleEmitter>(cx, cy, float(radius));
    sparkle->m_ring = 1;
    sparkle->Init(kSparkleTexture, sparkles, 0.0f, float(sparkles), 0.0f);
    sparkle->SetSize(kSparkleSize, false, false, false, false);
    sparkle->SetGlow(true, false, true);
    sparkle->SetSpin(kSparkleSpin, true);
    sparkle->SetLifetime(kSparkleLife, 0.0f);
    sparkle->Emit();
    m_hintSparkle = m_emitters.AddEmitter(std::move(sparkle));

    if (!item || !item[0]) return;
    char path[256];
    std::snprintf(path, sizeof path, "scenes\\node%d\\items\\%s_glow.png",
                  g_pGameState ? int(g_pGameState->GetNode()) : 0, item);
    auto glow = std::make_unique<CObjSprite>();
    glow->m_additive = 1;
    glow->SetImage(path);
    const int glowWidth = glow->m_imageWidth;
    const int glowHeight = glow->m_imageHeight;
    // A glow picture that did not load shows nothing: the sparkle alone is the hint.
    if (glowWidth <= 0 || glowHeight <= 0) return;
    glow->m_position.x = float(cx - glowWidth / 2);
    glow->m_position.y = float(cy - glowHeight / 2);
    // The longer side is fitted to the radius plus the margin: radius 60 and a 170 by 100 picture
    // give 85 / 170 = 0.5.
    const float scale = float(radius + kGlowMargin) / float(std::max(glowWidth, glowHeight));
    glow->m_scale.x = scale;
    glow->m_scale.y = scale;
    m_hintGlow = std::move(glow);
    // DrawHintGlow draws while this is above zero and, below 1, multiplies the scale by it, so 0.5
    // left shows half the size.
    m_hintGlowTime = kGlowSeconds;
}
