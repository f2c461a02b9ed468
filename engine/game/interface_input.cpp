/*
 * Turns the window's mouse and character events into scene actions. A left press goes first to the
 * script engine; if input is allowed it then passes to the in-game bar, the object under the
 * cursor, the scene's controller and last the area around a pop-up. The chain ends early when the
 * bar takes the press or an object's script or a held item deals with it. Releases and characters
 * skip the permission test.
 */
#include "engine/game/interface.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/tutorial.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/puzzle_maze.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/text_util.h"

namespace {

constexpr const char* kUseSound = "sounda inv_use";
constexpr const char* kUseWrong = "sounda inv_miss, conv gen_usewrong";
constexpr const char* kUseNothing = "sounda inv_miss, conv gen_wrong";

void RunScript(const char* script, CGameObject* object) {
    if (g_pEventLoop) g_pEventLoop->RunScript(script, object);
}

}  // namespace

bool CInterface::ItemHeld() const { return g_pInGameBar && g_pInGameBar->HeldItem(); }

void CInterface::DropHeldItem() {
    if (g_pInGameBar) g_pInGameBar->DropHeldItem();
}

// On true, g_pCurrentScene is not null, and the button handlers rely on that. Ask once per click:
// LetsClickThrough can forget a stored click, so a second call may answer differently.
bool CInterface::IsInputAllowed() {
    CScene* scene = g_pCurrentScene;
    if (!scene || m_fadeMode != SCREEN_FADE_IDLE) return false;
    if (scene->m_fadingIn || scene->m_fadingOut) return false;
    if (!g_pEventLoop || !g_pEventLoop->IsBusy()) return true;
    // A busy script engine refuses input, but a tutorial prompt lets some clicks through.
    return g_pEventLoop->IsCurrent("tutorial", nullptr) && g_pTutorial &&
           g_pTutorial->LetsClickThrough();
}

void CInterface::OnLButtonDown(int16_t x, int16_t y) {
    if (m_tipsTimer > 0.0f) m_tipsTimer = 0.0f;
    if (g_pCurrentScene) g_pCurrentScene->ClearHintGlow();
    // Comes before the permission test, so a busy script engine still hears clicks the scene is
    // refused.
    if (g_pEventLoop) g_pEventLoop->OnClick(x, y);
    if (!IsInputAllowed()) return;

    CScene* scene = g_pCurrentScene;
    if (scene->m_showInterface && g_pInGameBar && g_pInGameBar->OnLButtonDown(x, y, scene)) return;
    m_objectUnderCursor = scene->GetObjectAt(x, y, 0, 0, 0);
    const bool handled = ClickObject(scene, m_objectUnderCursor);
    if (handled) return;
    if (scene->m_controller) scene->m_controller->OnLButtonDown(x, y);
    if (scene->m_showInterface && scene->m_depth >= 1) ClickOutsidePopup(scene, x, y);
}

// Returns true when a script was run or a held item was dealt with. An object without a script
// gets its own OnClick but returns false, so the controller still sees the press.
bool CInterface::ClickObject(CScene* scene, CGameObject* object) {
    char script[kClickScriptSize];
    if (scene->m_showInterface && ItemHeld()) {
        // Event 1 is asked for while an item is held, event 0 for a plain click.
        if (object && object->GetEvent(script, 1)) {
            if (StrStrNoCase(script, "use ")) RunScript(kUseSound, nullptr);
            // The item stays held: the script's "use" command consumes it.
            RunScript(script, object);
        } else {
            DropHeldItem();
            RunScript(object ? kUseWrong : kUseNothing, nullptr);
        }
        return true;
    }
    if (!object) return false;
    object->GetEvent(script, 0);
    if (script[0] == '\0') {
        object->OnClick();
        return false;
    }
    // A hot spot plays its click sound first.
    if (object->m_classId == CLASS_HOTSPOT) object->OnClick();
    // Cleared before the new script starts, so the clear cannot affect it. The held-item branch
    // leaves the loop as it is.
    if (g_pEventLoop) g_pEventLoop->Clear();
    RunScript(script, object);
    return true;
}

void CInterface::ClickOutsidePopup(CScene* scene, int16_t x, int16_t y) {
    CGameObject* back = scene->FindObject("_back", 0, CLASS_NONE);
    // The maze's floors lie one above the other: the floor in view is the pop-up, and while
    // the view scrolls between floors its frame is.
    if (CPuzzleMaze* maze = CPuzzleMaze::InScene(scene))
        back = maze->IsScrolling() ? scene->FindObject("border800", 0, CLASS_NONE)
                                   : maze->GetFloorBack();
    // One full-screen dimension is enough to rule out a pop-up: a 1024 by 600 back has no outside
    // to click.
    if (!back || back->m_imageWidth == 1024 || back->m_imageHeight == 768) return;
    const int32_t left = TruncateToInt32(back->m_position.x);
    const int32_t top = TruncateToInt32(back->m_position.y);
    if (platform::PtInRect({left, top, left + back->m_imageWidth, top + back->m_imageHeight}, x, y)) return;

    CGameObject* border = scene->FindObject("ui\\art\\border", 0, CLASS_NONE);
    // A click on the border's own pixels does nothing here; one beyond them runs the border's
    // click script.
    if (!border || border->HitTestPixel(x, y, 1, 1)) return;
    char script[kClickScriptSize];
    if (border->GetEvent(script, 0)) RunScript(script, nullptr);
}

void CInterface::OnLButtonUp(int16_t x, int16_t y) {
    // Drags end even while input is refused.
    if (g_pCurrentScene && g_pCurrentScene->m_controller)
        g_pCurrentScene->m_controller->OnLButtonUp(x, y);
    // A press zeroes a running timer, so this applies when it was started again before the
    // release.
    if (m_tipsTimer > 0.0f) m_tipsTimer = kTipsReleased;
}

void CInterface::OnRButtonDown(int16_t x, int16_t y) {
    // The item drops even while input is refused, and the controller can still get the same click.
    if (ItemHeld()) DropHeldItem();
    if (IsInputAllowed() && g_pCurrentScene->m_controller)
        g_pCurrentScene->m_controller->OnRButtonDown(x, y);
}

void CInterface::OnRButtonUp(int16_t, int16_t) {}

void CInterface::OnChar(char character) {
    if (g_pCurrentScene && g_pCurrentScene->m_controller)
        g_pCurrentScene->m_controller->OnChar(character);
    if (g_pEventLoop) g_pEventLoop->OnChar(character);
}
