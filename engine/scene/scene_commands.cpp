/*
 * Turns two script commands into calls on the scene manager and the current scene. Each command
 * has an event that the loop must see completed: "event" is reported before its function returns,
 * "scene" is reported here only when no transition began.
 */
#include "engine/scene/scene_commands.h"

#include "engine/game/game_state.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "shell/text_util.h"

namespace {

bool Is(const char* text, const char* word) { return CompareNoCase(text, word) == 0; }

}  // namespace

void StartSceneCommand(CEventLoop& loop, const ScriptCommand& command) {
    // Copied first: the command record goes as soon as "scene" completes.
    FixedText<kSceneNameLength + 1> verb(command.arg1.c_str());
    FixedText<kSceneNameLength + 1> name(command.arg2.c_str());
    FixedText<kSceneNameLength + 1> argument(command.arg3.c_str());
    if (Is(name.c_str(), "last_location")) {
        // The buffer starts empty, so without a game state the name becomes empty text and not the
        // word "last_location".
        char location[kSceneNameLength + 1] = "";
        if (g_pGameState) g_pGameState->GetLastScene(location);
        name = location;
    }
    // Stays false without a manager, for an unknown verb and for a refused transition; the event
    // is then finished below.
    bool started = false;
    if (g_pSceneManager) {
        if (Is(verb.c_str(), "open"))
            started = g_pSceneManager->OpenScene(name.c_str(), argument.c_str());
        else if (Is(verb.c_str(), "close"))
            started = g_pSceneManager->CloseScene();
        else if (Is(verb.c_str(), "change"))
            started = g_pSceneManager->ChangeScene(name.c_str(), argument.c_str());
    }
    // A transition that started completes "scene" itself, at once or at the end of its fade.
    if (!started) loop.EventDone("scene", nullptr);
}

void StartEventCommand(CEventLoop& loop, const ScriptCommand& command) {
    if (Is(command.arg1.c_str(), "scene") && g_pCurrentScene) g_pCurrentScene->RunSceneEvents();
    loop.EventDone("event", nullptr);
}
