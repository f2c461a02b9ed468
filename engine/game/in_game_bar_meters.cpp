/*
 * Charges the skip and hint meters with elapsed seconds and draws a partly charged button picture.
 * A meter moves only while it is below full and its button is shown. The step that reaches full
 * cuts it to the limit, so the save and the tutorial check run once per charge. Drawing turns a
 * meter's share of its full value into a visible band of the charge picture.
 */
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/puzzle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_conditions.h"
#include "shell/d3d.h"

namespace {

// A full meter saves the profile and, the first time in the first chapter, shows its tutorial.
void MeterFilled(const char* condition, const char* script) {
    // The save doesn't depend on the condition, so it happens at each fill, even when the tutorial
    // isn't due.
    if (g_pGameState) g_pGameState->WriteSlot();
    if (EvalCondition(condition) && g_pEventLoop) g_pEventLoop->RunScript(script, nullptr);
}

}  // namespace

void CInGameBar::UpdateMeters(float seconds) {
    CScene* current = g_pCurrentScene;
    // Skip time counts only in a scene that allows skipping, and a controller can still block it;
    // the hint meter has neither condition.
    const bool skipApplies = current && current->GetSkip() &&
                             !(current->m_controller && current->m_controller->IsSkipBlocked());
    if (m_skipMeter < kSkipMeterFull && IsButtonShown(BAR_SKIP) && skipApplies) {
        m_skipMeter += seconds;
        if (m_skipMeter >= kSkipMeterFull) {
            m_skipMeter = kSkipMeterFull;
            MeterFilled("node 1, !tag tut_skip", "tag tut_skip, tutorial skip");
        }
    }
    if (m_hintMeter < kHintMeterFull && IsButtonShown(BAR_HINT)) {
        m_hintMeter += seconds;
        if (m_hintMeter >= kHintMeterFull) {
            m_hintMeter = kHintMeterFull;
            MeterFilled("node 1, !tag tut_hint", "tag tut_hint, tutorial hint");
        }
    }
}

// The charge picture fills from row 102 of the button upward, at most 95 rows.
void CInGameBar::DrawChargeFill(int16_t button, float meter, float full) {
    CObjSprite* charge = m_charge[button].get();
    const platform::RECT& rect = m_buttonRects[button];
    if (meter >= full) {
        charge->DrawAt(float(rect.left), float(rect.top), 0.0f, -1, 0.0f);
        return;
    }
    const int32_t rows = static_cast<int32_t>(meter / full * 95.0f);
    // An empty viewport could be refused and leave the whole picture drawn.
    if (rows <= 0) return;
    platform::D3DVIEWPORT9 saved;
    const bool haveSaved = GetViewport(&saved);
    platform::D3DVIEWPORT9 fill;
    fill.X = static_cast<platform::DWORD>(rect.left);
    // The bottom edge stays put while the top climbs: at half charge rows is int(47.5) = 47, so
    // the band runs from top + 55 to top + 102.
    fill.Y = static_cast<platform::DWORD>(rect.top + 102 - rows);
    fill.Width = static_cast<platform::DWORD>(rect.right - rect.left);
    fill.Height = static_cast<platform::DWORD>(rows);
    fill.MinZ = 0.0f;
    fill.MaxZ = 1.0f;
    SetViewport(&fill);
    charge->DrawAt(float(rect.left), float(rect.top), 0.0f, -1, 0.0f);
    if (haveSaved) SetViewport(&saved);
}
