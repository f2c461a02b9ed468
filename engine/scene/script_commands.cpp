#include "engine/scene/script_commands.h"

#include <cmath>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/leading_number.h"
#include "engine/scene/event_loop.h"
#include "shell/text_util.h"

namespace {

struct ScriptCommandEntry {
    const char* word;
    ScriptCommandStart start;
};

const ScriptCommandEntry kCommands[] = {
    {"node", StartNodeCommand},
    {"tag", StartTagCommand},
    {"wait", StartWaitCommand},
};

bool Is(const char* text, const char* word) { return CompareNoCase(text, word) == 0; }

}  // namespace

ScriptCommandStart FindScriptCommand(const char* word) {
    for (const ScriptCommandEntry& entry : kCommands)
        if (Is(word, entry.word)) return entry.start;
    return nullptr;
}

void StartWaitCommand(CEventLoop& loop, const ScriptCommand& command) {
    float seconds = LeadingFloat(command.arg1.c_str());
    // A wait that could never run out is no wait.
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    loop.SetWaitTimer(seconds);
    if (seconds <= 0.0f && !Is(command.arg2.c_str(), "click")) loop.EventDone("wait", nullptr);
}

void StartTagCommand(CEventLoop& loop, const ScriptCommand& command) {
    const char* name = command.arg1.c_str();
    const char* change = command.arg2.c_str();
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
    if (Is(command.arg1.c_str(), "set")) {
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
