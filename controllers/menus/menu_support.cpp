/*
 * Turns lookups, typed names and slot moves into results the dialogs can use without null checks
 * of their own. Both lookups end in RectOf, which hands back an empty rectangle when the scene or
 * object is absent. PointInRect never matches such a rectangle, so a box that was not found takes
 * no clicks.
 */
#include "controllers/menus/menu_support.h"

#include <cstring>

#include "engine/game/game_state.h"
#include "engine/objects/game_object.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"

namespace {

constexpr size_t kNameLength = 15;

bool RectOf(CGameObject* object, platform::RECT* out) {
    *out = object ? object->m_hitRect : platform::RECT{};
    return object != nullptr;
}

}  // namespace

bool ObjectRect(CScene* scene, const char* name, platform::RECT* out) {
    return RectOf(scene ? scene->FindObject(name, 0, CLASS_NONE) : nullptr, out);
}

bool LabelRect(CScene* scene, const char* label, platform::RECT* out) {
    return RectOf(scene ? scene->FindObjectByLabel(label, 0) : nullptr, out);
}

bool PointInRect(const platform::RECT& rect, int16_t x, int16_t y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

bool IsEmptyRect(const platform::RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

void RunMenuScript(const char* script) {
    if (g_pEventLoop) g_pEventLoop->RunScript(script, nullptr);
}

bool DialogAnswer::Give(const char* script) {
    if (m_given) return false;
    m_given = true;
    RunMenuScript(script);
    return true;
}

// The cut to 15 comes before the trim, so a space laid bare by the cut goes too: 14 letters, a
// space and more text become the 14 letters alone.
std::string PlayerName(const char* text) {
    std::string name = text ? std::string(text, strnlen(text, kNameLength)) : std::string();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

bool MoveProfile(int from, int to) {
    if (!g_pGameState || from < 0 || to < 0 || from >= kProfileCount || to >= kProfileCount)
        return false;
    // Both records are copied first, since MoveSlot may have changed them by the time it reports
    // failure.
    const PlayerProfile moving = g_pGameState->profiles[from];
    const PlayerProfile staying = g_pGameState->profiles[to];
    if (g_pGameState->MoveSlot(from, to)) return true;
    g_pGameState->profiles[from] = moving;
    g_pGameState->profiles[to] = staying;
    return false;
}
