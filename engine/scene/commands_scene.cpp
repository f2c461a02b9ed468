/*
 * Runs the script commands that act on the current scene and its puzzle controller: actions, wins,
 * hints, skipping, refreshing, music and movies. Each copes with a missing scene or controller by
 * doing less and still reporting its name to the event loop. Only a win with a controller leaves
 * that report to a later signal.
 */
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/objects/game_object.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/puzzle.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_commands.h"
#include "shell/sound_manager.h"

namespace {

CPuzzle* CurrentController() {
    return g_pCurrentScene ? g_pCurrentScene->m_controller.get() : nullptr;
}

}  // namespace

void StartActionCommand(CEventLoop& loop, const ScriptCommand& command) {
    // Copied first: a controller may run or clear scripts from inside its action.
    FixedText<256> word = command.arg1;
    FixedText<64> argument = command.arg2;
    if (CPuzzle* controller = CurrentController())
        controller->OnAction(word.c_str(), argument.c_str());
    loop.EventDone("action", nullptr);
}

void StartWinCommand(CEventLoop& loop, const ScriptCommand&) {
    // The banner's end sends "win".
    if (CPuzzle* controller = CurrentController())
        controller->StartWin();
    else
        loop.EventDone("win", nullptr);
}

void StartHintCommand(CEventLoop& loop, const ScriptCommand& command) {
    CGameObject* target = nullptr;
    // "hog" lets the controller choose the target and plays the hint sound even if it has none;
    // other words name an object in the scene.
    if (IsCommandWord(command.arg1.c_str(), "hog")) {
        if (!g_pCurrentScene) {
            loop.EventDone("hint", nullptr);
            return;
        }
        if (CPuzzle* controller = CurrentController()) target = controller->GetHintTarget();
        if (g_pSoundManager)
            g_pSoundManager->PlaySound("sounds\\hint.ogg", SOUND_EFFECTS, false, false, false);
    } else {
        target = FindCommandObject(command.arg1.c_str(), 0);
    }
    // With no target the script gets a spoken reply instead, so a hint request does not pass
    // unanswered while a scene is up.
    if (target && g_pCurrentScene)
        g_pCurrentScene->ShowHint(target, command.arg2.c_str());
    else
        loop.RunScript("conv gen_nothing", nullptr);  // queued behind what is queued already
    loop.EventDone("hint", nullptr);
}

void StartSkipCommand(CEventLoop& loop, const ScriptCommand&) {
    if (g_pCurrentScene) {
        g_pCurrentScene->OnSkipButton();
        if (g_pInGameBar) g_pInGameBar->m_skipMeter = 0.0f;
    }
    loop.EventDone("skip", nullptr);
}

void StartUpdateCommand(CEventLoop& loop, const ScriptCommand&) {
    if (g_pCurrentScene) g_pCurrentScene->RefreshObjects();
    loop.EventDone("update", nullptr);
}

void StartUpdateMusicCommand(CEventLoop& loop, const ScriptCommand&) {
    if (g_pCurrentScene) g_pCurrentScene->UpdateMusic();
    loop.EventDone("updatemusic", nullptr);
}

void StartMovieCommand(CEventLoop& loop, const ScriptCommand& command) {
    // Copied before the scene change, so the name does not depend on the command outliving the old
    // scene.
    FixedText<256> movie = command.arg1;
    // The empty movie scene replaces every scene, becomes current and plays the movie.
    if (g_pCurrentScene && g_pSceneManager && g_pSceneManager->ChangeScene(nullptr, nullptr) &&
        g_pCurrentScene)
        g_pCurrentScene->PlayMovie(movie.c_str());
    // Reported as soon as the movie has been started; a script that needs its end follows with
    // "waitfor movie", which looks at the current scene's m_movie.
    loop.EventDone("movie", nullptr);
}
