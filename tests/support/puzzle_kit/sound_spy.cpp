/*
 * Notes sounds as they are opened by comparing the sound manager's list with the one kept from the
 * last reading. A sound has to be on the list during a reading to be noted.
 */
#include "tests/support/puzzle_kit/sound_spy.h"

#include "shell/sound.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

namespace puzzle_kit {

void SoundSpy::Watch() {
    std::set<std::pair<const CSound*, std::string>> now;
    for (int i = 0; g_pSoundManager && i < g_pSoundManager->GetSoundCount(); ++i) {
        const CSound* sound = g_pSoundManager->GetSound(i);
        if (!sound) continue;
        // The name is part of the key, so a sound of another name counts as new even at an address
        // seen before.
        std::pair<const CSound*, std::string> key(sound, sound->GetName());
        // The list is in creation order: a sound it did not hold at the last reading is new.
        if (!m_live.count(key)) m_heard.push_back(key.second);
        now.insert(std::move(key));
    }
    m_live = std::move(now);
}

int SoundSpy::Count(const std::string& file) const {
    int count = 0;
    for (const std::string& heard : m_heard)
        if (CompareNoCase(heard.c_str(), file.c_str()) == 0) ++count;
    return count;
}

void SoundSpy::Quiet() {
    if (!g_pSoundManager) return;
    // Notes what was opened since the last reading before the stops below.
    Watch();
    for (bool stopped = true; stopped;) {
        stopped = false;
        for (int i = 0; i < g_pSoundManager->GetSoundCount(); ++i) {
            const CSound* sound = g_pSoundManager->GetSound(i);
            if (!sound || sound->GetChannel() != SOUND_EFFECTS) continue;
            // The search starts over after a stop, since the list may have changed; the name is
            // copied in case the sound goes while it is in use.
            g_pSoundManager->StopSound(std::string(sound->GetName()).c_str());
            stopped = true;
            break;
        }
    }
    m_live.clear();
}

}  // namespace puzzle_kit
