#include <string>

#include "engine/scene/event_loop.h"
#include "engine/scene/script_commands.h"
#include "shell/sound.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

namespace {

struct SoundPlan {
    int channel = SOUND_EFFECTS;
    bool loop = false;
};

SoundPlan PlanSound(const char* how) {
    if (IsCommandWord(how, "loop")) return {SOUND_EFFECTS, true};
    if (IsCommandWord(how, "music")) return {SOUND_MUSIC, true};
    if (IsCommandWord(how, "ambient")) return {SOUND_AMBIENT, true};
    return {};
}

// A looping sound that a scene starts each time it is entered would otherwise pile up copies
// until its channel refuses every further sound.
bool LoopAlreadyPlaying(const std::string& file, int channel) {
    for (int i = 0; i < g_pSoundManager->GetSoundCount(); ++i) {
        const CSound* sound = g_pSoundManager->GetSound(i);
        if (sound && sound->GetChannel() == channel && sound->IsLooping() && sound->IsActive() &&
            CompareNoCase(sound->GetName(), file.c_str()) == 0)
            return true;
    }
    return false;
}

// True when the sound plays; only a channel-0 sound played once can end by itself.
bool PlayCommandSound(const ScriptCommand& command, bool* endsBySelf) {
    *endsBySelf = false;
    if (!g_pSoundManager || command.arg1.empty()) return false;
    std::string file = "sounds\\" + std::string(command.arg1.c_str()) + ".ogg";
    SoundPlan plan = PlanSound(command.arg2.c_str());
    if (plan.loop && LoopAlreadyPlaying(file, plan.channel)) return true;
    if (!g_pSoundManager->PlaySound(file.c_str(), plan.channel, false, plan.loop, false))
        return false;
    *endsBySelf = !plan.loop;
    return true;
}

}  // namespace

void StartSoundCommand(CEventLoop& loop, const ScriptCommand& command) {
    bool endsBySelf = false;
    PlayCommandSound(command, &endsBySelf);
    // Any channel-0 sound that ends sends "sound", not only this one.
    if (!endsBySelf) loop.EventDone("sound", nullptr);
}

void StartSoundAtOnceCommand(CEventLoop& loop, const ScriptCommand& command) {
    bool endsBySelf = false;
    PlayCommandSound(command, &endsBySelf);
    loop.EventDone("sounda", nullptr);
}

void StartStopCommand(CEventLoop& loop, const ScriptCommand& command) {
    // An empty text is part of every name and would stop whichever sound came first.
    if (g_pSoundManager && !command.arg1.empty()) g_pSoundManager->StopSound(command.arg1.c_str());
    loop.EventDone("stop", nullptr);
}
