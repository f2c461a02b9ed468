/*
 * Runs the script commands that hide, show, fade, zoom and animate objects, fade the screen, and
 * pause or resume video sprites. A command finds its object by name in the current scene, starts
 * the effect and reports its name to the event loop. For the waiting forms the helpers return
 * whether the effect itself will report the end; when it will not, the command reports at once, or
 * the script would stand still. The forms ending in "a" report at once in either case.
 */
#include <algorithm>

#include "engine/game/interface.h"
#include "engine/game/leading_number.h"
#include "engine/objects/game_object.h"
#include "engine/objects/obj_anim.h"
#include "engine/objects/obj_bink.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_commands.h"

namespace {

constexpr float kScreenFadeSpeed = 1000.0f;

int16_t CommandIndex(const char* text) { return static_cast<int16_t>(LeadingInt(text)); }

// True when the screen fade started. The engine hears "fade" at its end in both forms.
bool StartScreenFade(CEventLoop& loop, bool in, bool forced, const char* startOpacity) {
    if (!g_pInterface) return false;
    CInterface& screen = *g_pInterface;
    int16_t mode;
    if (in) {
        // Unless forced, a fade in is refused while the screen is idle, and a fade out when a fade
        // mode is set and the opacity is already 255. Fade then ends the command at once.
        if (screen.m_fadeMode == SCREEN_FADE_IDLE && !forced) return false;
        mode = SCREEN_FADE_IN;
    } else {
        if (screen.m_fadeMode != SCREEN_FADE_IDLE && screen.m_fadeAlpha == 255.0f && !forced)
            return false;
        mode = SCREEN_FADE_OUT;
    }
    screen.StartFade(mode, &loop, kScreenFadeSpeed);
    // Set after StartFade, so the script's opacity is the one that stands. "300" becomes 255, and
    // an empty text leaves what StartFade chose.
    if (startOpacity[0])
        screen.m_fadeAlpha = static_cast<float>(std::clamp(LeadingInt(startOpacity), 0, 255));
    return true;
}

// True when the object fade will report "fade" to the engine.
bool StartObjectFade(CEventLoop& loop, bool in, const char* target, bool waits) {
    CGameObject* object = nullptr;
    if (IsCommandWord(target, "this")) object = loop.GetThisObject();
    // Also reached when "this" was asked for and the loop has no such object; the word is then
    // looked up as a name.
    if (!object) object = FindCommandObject(target, 0);
    if (!object) return false;
    // A fade that cannot advance would keep the engine waiting for good.
    CEventLoop* waiter = waits && object->m_fadeSpeed > 0.0f ? &loop : nullptr;
    if (in)
        object->FadeIn(waiter);
    else
        object->FadeOut(waiter);
    // Without a waiter the fade was still started, but the caller has to end the command.
    return waiter != nullptr;
}

void Fade(CEventLoop& loop, const ScriptCommand& command, bool waits) {
    const char* word = waits ? "fade" : "fadea";
    bool in = IsCommandWord(command.arg1.c_str(), "in");
    const char* target = command.arg2.c_str();
    bool started;
    // An empty target fades the screen, "null" fades it even where the unforced form would refuse,
    // and another word names an object. "fade out null 128" therefore forces a screen fade out
    // from opacity 128.
    if (target[0] && !IsCommandWord(target, "null"))
        started = StartObjectFade(loop, in, target, waits);
    else
        started = StartScreenFade(loop, in, target[0] != 0, command.arg3.c_str());
    if (!started || !waits) loop.EventDone(word, nullptr);
}

// True when the object zoom will report "zoom" to the engine.
bool StartZoom(CEventLoop& loop, const ScriptCommand& command, bool waits) {
    CGameObject* object = FindCommandObject(command.arg2.c_str(), 0);
    if (!object) return false;
    float start = 1.0f;
    object->m_zoomState = ZOOM_OUT;
    if (IsCommandWord(command.arg1.c_str(), "in")) {
        start = 0.001f;
        object->m_zoomState = ZOOM_IN;
    }
    object->m_zoomValue = start;
    // State and scale are set before Show, so the object appears at its starting size: 0.001 when
    // zooming in, 1 when zooming out.
    object->m_scale.x = object->m_scale.y = start;
    object->Show();
    // A zoom speed of 0 would never reach an end to report, so no waiter is set. Assigning null
    // also drops a waiter left by an earlier effect.
    object->m_waiter = waits && object->m_zoomSpeed > 0.0f ? &loop : nullptr;
    return object->m_waiter != nullptr;
}

// True when the animation will report "play" to the engine.
bool StartAnimation(CEventLoop& loop, const ScriptCommand& command) {
    CGameObject* object =
        command.arg1.empty() ? loop.GetThisObject() : FindCommandObject(command.arg1.c_str(), 0);
    // The class id decides first: an object with another id is refused even if its type derives
    // from CObjAnim.
    auto* animation = object && object->m_classId == CLASS_ANIM ? dynamic_cast<CObjAnim*>(object) : nullptr;
    return animation && animation->StartForScript(&loop);
}

CObjBink* FindVideo(const ScriptCommand& command) {
    return AsVideoSprite(FindCommandObject(command.arg1.c_str(), 0));
}

}  // namespace

CGameObject* FindCommandObject(const char* name, int index) {
    if (!g_pCurrentScene || !name || !name[0]) return nullptr;
    return g_pCurrentScene->FindObject(name, static_cast<int16_t>(index), CLASS_NONE);
}

void StartHideCommand(CEventLoop& loop, const ScriptCommand& command) {
    CGameObject* object =
        IsCommandWord(command.arg1.c_str(), "this")
            ? loop.GetThisObject()
            : FindCommandObject(command.arg1.c_str(), CommandIndex(command.arg2.c_str()));
    if (object) object->Hide();
    loop.EventDone("hide", nullptr);
}

void StartShowCommand(CEventLoop& loop, const ScriptCommand& command) {
    // Unlike hide, show has no special case for "this" and looks it up as an ordinary name.
    CGameObject* object =
        FindCommandObject(command.arg1.c_str(), CommandIndex(command.arg2.c_str()));
    if (object) object->Show();
    loop.EventDone("show", nullptr);
}

void StartFadeCommand(CEventLoop& loop, const ScriptCommand& command) { Fade(loop, command, true); }

void StartFadeAtOnceCommand(CEventLoop& loop, const ScriptCommand& command) {
    Fade(loop, command, false);
}

void StartZoomCommand(CEventLoop& loop, const ScriptCommand& command) {
    if (!StartZoom(loop, command, true)) loop.EventDone("zoom", nullptr);
}

void StartZoomAtOnceCommand(CEventLoop& loop, const ScriptCommand& command) {
    StartZoom(loop, command, false);
    loop.EventDone("zooma", nullptr);
}

void StartPlayCommand(CEventLoop& loop, const ScriptCommand& command) {
    if (!StartAnimation(loop, command)) loop.EventDone("play", nullptr);
}

void StartPlayAtOnceCommand(CEventLoop& loop, const ScriptCommand& command) {
    // The animation is handed the loop here as well; the result is ignored because "playa" does
    // not wait for it.
    StartAnimation(loop, command);
    loop.EventDone("playa", nullptr);
}

void StartPauseCommand(CEventLoop& loop, const ScriptCommand& command) {
    if (CObjBink* video = FindVideo(command)) video->Pause();
    loop.EventDone("pause", nullptr);
}

void StartResumeCommand(CEventLoop& loop, const ScriptCommand& command) {
    if (CObjBink* video = FindVideo(command)) video->Resume();
    loop.EventDone("resume", nullptr);
}
