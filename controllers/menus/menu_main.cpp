/*
 * Greets the current player and, on the action word "profiles", puts the save slots in order.
 * RepairProfiles keeps one table of slot states through its steps: read and clear, close the gaps,
 * choose the current player, then store the choice and read that slot again. ReadSlot and
 * DeleteSlot act on the slot in options.profile, so that field serves as a cursor during the
 * reading and gets its real value back afterwards. DrawOverlay then shows the name of whichever
 * profile is current.
 */
#include "controllers/menus/menu_main.h"

#include <cstring>

#include "controllers/menus/menu_support.h"
#include "engine/game/game_state.h"
#include "engine/game/interface.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

namespace {

const ControllerRegistration kRegistration("menu_main", MakeController<CMenuMain>);

constexpr size_t kGreetingLength = 259;
constexpr int16_t kGreetingFont = 7;
constexpr platform::RECT kGreetingRect{0, 744, 1024, 768};
constexpr uint32_t kGreetingColour = 0xFFFFFFFF;
constexpr uint32_t kGreetingFormat = 1;  // centred horizontally

// How each slot stands during the repair. A slot that could not be cleared or filled keeps
// whatever is on disk there and is left alone.
enum class Slot { Used, Empty, Blocked };

}  // namespace

std::string FormatGreeting(const char* format, const char* name) {
    std::string text = format ? format : "";
    // The name is spliced in and never used as a format: "Hi %s, 100%" with the name "A%s" gives
    // "Hi A%s, 100%".
    if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name ? name : "");
    // Cut after the insertion, so a long name counts towards the limit as well.
    if (text.size() > kGreetingLength) text.resize(kGreetingLength);
    return text;
}

CMenuMain::CMenuMain() = default;

void CMenuMain::OnAction(const char* word, const char*) {
    if (CompareNoCase(word, "profiles") == 0) RepairProfiles();
}

void CMenuMain::RepairProfiles() {
    if (!g_pGameState) return;
    CGameState& state = *g_pGameState;
    // An index out of range falls back to 0, and the difference marks the options as changed so
    // that the corrected value is written.
    int current = state.options.profile < kProfileCount ? state.options.profile : 0;
    bool changed = current != state.options.profile;
    bool damaged = false;
    bool failed = false;
    int players = 0;

    Slot slots[kProfileCount];
    for (int s = 0; s < kProfileCount; ++s) {
        state.options.profile = uint8_t(s);
        const int status = state.ReadSlot();
        if (status == CGameState::SLOT_LOADED && !state.profiles[s].name.empty()) {
            slots[s] = Slot::Used;
            ++players;
            continue;
        }
        if (status == CGameState::SLOT_NO_FILE) {
            // Nothing on disk: nothing of an earlier reading may stay in memory either.
            state.profiles[s] = PlayerProfile{};
            slots[s] = Slot::Empty;
            continue;
        }
        // A damaged file, or a valid one without a name, which no dialog could show.
        if (status == CGameState::SLOT_DAMAGED) damaged = true;
        slots[s] = state.DeleteSlot() ? Slot::Empty : Slot::Blocked;
        failed = failed || slots[s] == Slot::Blocked;
    }

    // Each gap takes the next used slot behind it, which keeps the players in order. With slots 0,
    // 2 and 4 used, 2 moves to 1 and then 4 to 2; a current player in 4 is followed to 2.
    for (int s = 0; s < kProfileCount; ++s) {
        if (slots[s] != Slot::Empty) continue;
        int t = s + 1;
        while (t < kProfileCount && slots[t] != Slot::Used) ++t;
        if (t == kProfileCount) break;
        if (!MoveProfile(t, s)) {
            // The player stays in slot t, still marked used, so a later gap before it can try
            // again.
            slots[s] = Slot::Blocked;
            failed = true;
            continue;
        }
        slots[s] = Slot::Used;
        slots[t] = Slot::Empty;
        if (current == t) {
            current = s;
            changed = true;
        }
    }

    // The current player is one that exists; without players, the first slot that can take one.
    const Slot wanted = players > 0 ? Slot::Used : Slot::Empty;
    // A current slot that is still used is kept. If no slot fits, for example when there are no
    // players and every slot is blocked, the choice falls back to 0.
    if (players == 0 || slots[current] != Slot::Used) {
        int chosen = 0;
        while (chosen < kProfileCount && slots[chosen] != wanted) ++chosen;
        if (chosen == kProfileCount) chosen = 0;
        if (chosen != current) {
            current = chosen;
            changed = true;
        }
    }

    // The reading loop left this field at the last slot, so it must be set before the options are
    // written and the slot is read.
    state.options.profile = uint8_t(current);
    if (changed) state.WriteOptions();
    state.ReadSlot();

    // The conditions are independent, so one start can queue all three dialogs, in this order.
    if (!g_pSoundManager || !g_pSoundManager->IsEnabled()) RunMenuScript("scene open ui_ok nosound");
    if (players == 0) RunMenuScript("scene open ui_name first");
    if (damaged || failed) RunMenuScript("scene open ui_ok corrupt2");
}

void CMenuMain::DrawOverlay() {
    if (!g_pGameState || !m_scene) return;
    const PlayerProfile& profile = g_pGameState->CurrentProfile();
    // Without a player there is nobody to greet, so nothing is drawn.
    if (profile.name.empty()) return;
    char format[512];
    if (g_pInterface) g_pInterface->GetInterfaceText("welcome", format);
    else CopyText(format, sizeof format, kInterfaceTextNotFound);
    const std::string greeting = FormatGreeting(format, profile.name.c_str());
    // Uses the scene's alpha rather than a fixed 255, so the greeting changes together with the
    // scene.
    m_scene->m_textList.AddText(kGreetingFont, kGreetingRect, kGreetingColour, greeting.c_str(),
                                m_scene->GetAlpha(), kGreetingFormat);
}
