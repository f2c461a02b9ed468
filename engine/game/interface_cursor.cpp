#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/app_loop.h"

const char* const kCursorPictures[CURSOR_COUNT] = {
    "interface\\cursor01.png",       "interface\\cursor_look.png",
    "interface\\cursor_take.png",    "interface\\cursor_forward.png",
    "interface\\cursor_back.png",    "interface\\cursor_left.png",
    "interface\\cursor_right.png",   "interface\\cursor_upleft.png",
    "interface\\cursor_upright.png",
};

namespace {

// Draws a picture once at (x, y) at this scale on both axes, leaving its own scale as it was.
void DrawScaled(CObjSprite* picture, float x, float y, float scale, int16_t alpha) {
    const platform::D3DXVECTOR3 saved = picture->m_scale;
    picture->m_scale.x = scale;
    picture->m_scale.y = scale;
    picture->DrawAt(x, y, 0.0f, alpha, 0.0f);
    picture->m_scale = saved;
}

bool GameCursorOn() { return g_pGameState && g_pGameState->options.gameCursor == 1; }

}  // namespace

void CInterface::LoadCursors() {
    for (int i = 0; i < CURSOR_COUNT; ++i) {
        m_cursors[i] = std::make_unique<CObjSprite>();
        // A missing picture leaves the sprite without an image: it draws nothing.
        m_cursors[i]->SetImage(kCursorPictures[i]);
    }
}

CObjSprite* CInterface::CursorSprite(int16_t cursor) const {
    if (cursor < 0 || cursor >= CURSOR_COUNT) return nullptr;
    return m_cursors[cursor].get();
}

bool CInterface::IsMouseInWindow() const { return g_pCurrentScene && !g_cursorOutside; }

int16_t CInterface::ChooseCursor() {
    CGameObject* object = m_objectUnderCursor;
    if (object && IsInputAllowed() && object->HasEvent()) return object->GetCursor();
    return CURSOR_DEFAULT;
}

void CInterface::DrawTips() {
    CScene* scene = g_pCurrentScene;
    if (!scene || !scene->m_objects) return;
    // Full alpha, fading out during the overlay's last second.
    const int16_t alpha = m_tipsTimer < 1.0f ? static_cast<int16_t>(m_tipsTimer * 255.0f) : 255;
    for (const auto& object : scene->m_objects->m_objects) {
        if (!object || !object->IsVisible()) continue;
        const int16_t cursor = object->GetCursor();
        if (cursor <= 0) continue;
        CObjSprite* picture = CursorSprite(cursor);
        if (!picture) continue;
        int16_t cx = 0;
        int16_t cy = 0;
        object->GetCentre(&cx, &cy);
        const int x = cx - picture->m_imageWidth / 2;
        int y = cy - picture->m_imageHeight / 2;
        // A back arrow sits on the top edge of its hit rectangle.
        if (cursor == CURSOR_BACK && object->GetPolygonCount() == 0) y = object->m_hitRect.top;
        DrawScaled(picture, float(x), float(y), 1.0f, alpha);
    }
}

void CInterface::DrawCursor(int16_t cursor) {
    CObjSprite* pointer = m_cursors[CURSOR_DEFAULT].get();
    if (!pointer || !IsMouseInWindow()) return;
    CScene* scene = g_pCurrentScene;
    // A capturing controller draws its own pointer.
    if (scene->m_controller && scene->m_controller->IsCapturingInput()) return;
    const int16_t x = TruncateToInt16(pointer->m_position.x);
    const int16_t y = TruncateToInt16(pointer->m_position.y);

    if (scene->m_showInterface && ItemHeld()) {
        float scale = 1.0f;
        char script[kClickScriptSize];
        if (m_objectUnderCursor && m_objectUnderCursor->GetEvent(script, 1)) scale = m_cursorPulse;
        g_pInGameBar->DrawHeldItem(x, y, scale);
        return;
    }
    // With the option off the system's cursor shows instead.
    if (!GameCursorOn()) return;
    CObjSprite* picture = CursorSprite(cursor);
    if (!picture) return;
    DrawScaled(picture, float(x), float(y), cursor > 0 ? m_cursorPulse : 1.0f, -1);
}
