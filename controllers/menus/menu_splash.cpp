/*
 * Shows numbered logo pictures in turn and changes to the main menu at the first number without a
 * file. Update counts the time, raises the number and starts a script; that script's "action
 * splash" comes back to OnAction, which swaps the picture between the two fades. Clicks and keys
 * only move the timer to its limit, so the next Update does the work.
 */
#include "controllers/menus/menu_splash.h"

#include <cstdio>

#include "controllers/menus/menu_support.h"
#include "engine/game/interface.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/text_util.h"

namespace {

const ControllerRegistration kRegistration("menu_splash", MakeController<CMenuSplash>);

constexpr float kLogoSeconds = 5.0f;
constexpr const char* kNextLogo = "fade out, action splash, fade in";
constexpr const char* kToMenu = "fade out, scene change menu_main, fade in, action profiles";

void LogoName(int number, char (&out)[32]) { std::snprintf(out, sizeof out, "logo%d.jpg", number); }

CGameObject* LogoObject(CScene* scene) {
    return scene ? scene->FindObject("logo", 0, CLASS_NONE) : nullptr;
}

}  // namespace

CMenuSplash::CMenuSplash() = default;

void CMenuSplash::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    // Only x and y are set; z keeps the depth given by the scene.
    if (CGameObject* logo = LogoObject(m_scene)) logo->m_position = {0.0f, 0.0f, logo->m_position.z};
}

void CMenuSplash::Update(float seconds) {
    m_logoTimer += seconds;
    if (m_leaving || m_logoTimer < kLogoSeconds) return;
    // Restarts when the script is requested, not when the new picture appears, so the fade uses up
    // part of the next five seconds.
    m_logoTimer = 0.0f;
    ++m_logoNumber;
    char name[32];
    LogoName(m_logoNumber, name);
    if (FileExists(name)) {
        RunMenuScript(kNextLogo);
    } else {
        // Once: a click while the fade has not started yet must not hand over twice.
        m_leaving = true;
        RunMenuScript(kToMenu);
    }
}

void CMenuSplash::Skip() {
    // Input during a fade is ignored; otherwise the number could rise again before OnAction has
    // shown the picture, and a logo would be missed.
    if (g_pInterface && !g_pInterface->IsFadeIdle()) return;
    m_logoTimer = kLogoSeconds;
}

void CMenuSplash::OnLButtonDown(int16_t, int16_t) { Skip(); }

void CMenuSplash::OnChar(char) { Skip(); }

void CMenuSplash::OnAction(const char* word, const char*) {
    if (CompareNoCase(word, "splash") != 0) return;
    CGameObject* logo = LogoObject(m_scene);
    if (!logo) return;
    char name[32];
    LogoName(m_logoNumber, name);
    if (auto* sprite = dynamic_cast<CObjSprite*>(logo)) sprite->Unload();
    logo->SetImage(name);
    logo->m_position = {0.0f, 0.0f, logo->m_position.z};
}
