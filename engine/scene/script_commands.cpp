/*
 * Maps a command's word to the function that starts it. FindScriptCommand walks one constant table
 * from the top and compares each row through IsCommandWord, so the first matching row wins.
 * Nothing is started and no state is kept here: the caller gets a function pointer, or null, and
 * makes the call itself.
 */
#include "engine/scene/script_commands.h"

#include "engine/scene/event_loop.h"
#include "engine/scene/scene_commands.h"
#include "shell/text_util.h"

namespace {

struct ScriptCommandEntry {
    const char* word;
    ScriptCommandStart start;
};

// Whole words are compared, so 'fade' does not match 'fadea' and the lookup does not depend on the
// order of the rows. A new word needs a row here and a start function with the ScriptCommandStart
// signature.
constexpr ScriptCommandEntry kCommands[] = {
    {"action", StartActionCommand},
    {"clear", StartClearCommand},
    {"conv", StartConvCommand},
    {"event", StartEventCommand},  // only 'event scene' is queued; other forms expand
    {"fade", StartFadeCommand},
    {"fadea", StartFadeAtOnceCommand},
    {"gamma", StartGammaCommand},
    {"hide", StartHideCommand},
    {"hint", StartHintCommand},
    {"movie", StartMovieCommand},
    {"node", StartNodeCommand},
    {"pause", StartPauseCommand},
    {"play", StartPlayCommand},
    {"playa", StartPlayAtOnceCommand},
    {"quit", StartQuitCommand},
    {"reset", StartResetCommand},
    {"resume", StartResumeCommand},
    {"scene", StartSceneCommand},
    {"show", StartShowCommand},
    {"skip", StartSkipCommand},
    {"sound", StartSoundCommand},
    {"sounda", StartSoundAtOnceCommand},
    {"stop", StartStopCommand},
    {"tab", StartTabCommand},
    {"tag", StartTagCommand},
    {"take", StartTakeCommand},
    {"tutorial", StartTutorialCommand},
    {"update", StartUpdateCommand},
    {"updatemusic", StartUpdateMusicCommand},
    {"use", StartUseCommand},
    {"wait", StartWaitCommand},
    {"waitfor", StartWaitForCommand},
    {"win", StartWinCommand},
    {"zoom", StartZoomCommand},
    {"zooma", StartZoomAtOnceCommand},
};

}  // namespace

bool IsCommandWord(const char* text, const char* word) { return CompareNoCase(text, word) == 0; }

ScriptCommandStart FindScriptCommand(const char* word) {
    for (const ScriptCommandEntry& entry : kCommands)
        if (IsCommandWord(word, entry.word)) return entry.start;
    return nullptr;
}
