/*
 * Starts the script commands for waiting, tags, chapters, quitting, the profile reset and gamma.
 * Each one reports its own name to the event loop through EventDone, even when there was nothing
 * to do, so the script can go on. Only wait and waitfor may return without that report and leave
 * it to a later signal.
 */
#include <cmath>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/leading_number.h"
#include "engine/objects/obj_bink.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_commands.h"
#include "shell/d3d.h"
#include "shell/win_main.h"

void StartWaitCommand(CEventLoop& loop, const ScriptCommand& command) {
    float seconds = LeadingFloat(command.arg1.c_str());
    // A wait that could never run out is no wait.
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    loop.SetWaitTimer(seconds);
    // "wait 2" leaves the end to the timer, and "wait 0 click" also stays open; a plain "wait 0"
    // or "wait -1" is over at once.
    if (seconds <= 0.0f && !IsCommandWord(command.arg2.c_str(), "click"))
        loop.EventDone("wait", nullptr);
}

void StartWaitForCommand(CEventLoop& loop, const ScriptCommand& command) {
    // A clip's end comes from its video sprite, the movie's from the current scene's movie
    // player; with nothing that could send the signal the wait is over.
    const char* what = command.arg1.c_str();
    if (IsCommandWord(what, "bink") && VideoSpriteEndPending()) return;
    if (IsCommandWord(what, "movie") && g_pCurrentScene && g_pCurrentScene->m_movie) return;
    loop.EventDone("waitfor", nullptr);
}

void StartTagCommand(CEventLoop& loop, const ScriptCommand& command) {
    const char* name = command.arg1.c_str();
    const char* change = command.arg2.c_str();
    // From a tag of 5, no change text gives 1, "+2" gives 7, "-2" gives 3 and "9" gives 9. A
    // leading minus subtracts, so a negative value cannot be set directly.
    int value = GetNodeTag(name);
    if (!change[0])
        value = 1;
    else if (change[0] == '-')
        value -= LeadingInt(change + 1);
    else if (change[0] == '+')
        value += LeadingInt(change + 1);
    else
        value = LeadingInt(change);
    SetNodeTag(name, static_cast<int16_t>(value));
    loop.EventDone("tag", nullptr);
}

void StartNodeCommand(CEventLoop& loop, const ScriptCommand& command) {
    // "node set 3" only writes the chapter and clears its progress in the game state; the other
    // form calls StartNode, with -1 when no number is given.
    if (IsCommandWord(command.arg1.c_str(), "set")) {
        int chapter = LeadingInt(command.arg2.c_str());
        // A chapter past the last would make the save unreadable.
        if (g_pGameState && chapter >= 1 && chapter <= kLastChapter) {
            g_pGameState->SetNode(static_cast<uint8_t>(chapter));
            g_pGameState->ResetNodeProgress();
        }
    } else {
        StartNode(command.arg1.empty() ? -1 : LeadingInt(command.arg1.c_str()));
    }
    loop.EventDone("node", nullptr);
}

void StartQuitCommand(CEventLoop& loop, const ScriptCommand&) {
    DestroyMainWindow();
    loop.EventDone("quit", nullptr);
}

void StartResetCommand(CEventLoop& loop, const ScriptCommand&) {
    if (g_pGameState) g_pGameState->ResetProfile();
    loop.EventDone("reset", nullptr);
}

void StartGammaCommand(CEventLoop& loop, const ScriptCommand&) {
    if (g_pGameState) SetGammaLevel(g_pGameState->options.gamma);
    loop.EventDone("gamma", nullptr);
}
