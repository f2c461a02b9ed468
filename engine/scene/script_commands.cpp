#include "engine/scene/script_commands.h"

#include "engine/scene/command_links.h"
#include "engine/scene/event_loop.h"
#include "shell/text_util.h"

CommandLinks g_commandLinks;

namespace {

// Until the scene manager registers its own, "scene" and 'event scene' change nothing.
void FinishAtOnce(CEventLoop& loop, const ScriptCommand& command) {
    FixedText<64> word = command.word;
    loop.EventDone(word.c_str(), nullptr);
}

struct ScriptCommandEntry {
    const char* word;
    ScriptCommandStart start;
    ScriptCommandStart registered = nullptr;  // a component's start, in place of the row's own
};

ScriptCommandEntry g_commands[] = {
    {"action", StartActionCommand},
    {"clear", StartClearCommand},
    {"conv", StartConvCommand},
    {"event", FinishAtOnce},  // only 'event scene' is queued; other forms expand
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
    {"scene", FinishAtOnce},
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

ScriptCommandEntry* FindEntry(const char* word) {
    for (ScriptCommandEntry& entry : g_commands)
        if (IsCommandWord(word, entry.word)) return &entry;
    return nullptr;
}

}  // namespace

bool IsCommandWord(const char* text, const char* word) { return CompareNoCase(text, word) == 0; }

ScriptCommandStart FindScriptCommand(const char* word) {
    const ScriptCommandEntry* entry = FindEntry(word);
    if (!entry) return nullptr;
    return entry->registered ? entry->registered : entry->start;
}

bool SetScriptCommand(const char* word, ScriptCommandStart start) {
    ScriptCommandEntry* entry = FindEntry(word);
    if (!entry) return false;
    entry->registered = start;
    return true;
}
