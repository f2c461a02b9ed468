// The options file and a save slot: the input is written as "options.mor" and then as the slot
// of whichever profile the options chose; both readers must end in a usable state.

#include <cstring>
#include <string>

#include "engine/game/game_state.h"
#include "fuzz/support/fuzz_support.h"

namespace {

// A decoded profile encodes to bytes that decode again to the same bytes.
void CheckProfileRoundTrip(const PlayerProfile& profile) {
    uint8_t once[kProfileFileSize];
    uint8_t twice[kProfileFileSize];
    EncodeProfile(profile, once);
    PlayerProfile again;
    FUZZ_CHECK(DecodeProfile(once, &again));
    EncodeProfile(again, twice);
    FUZZ_CHECK(std::memcmp(once, twice, sizeof once) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WorkFolder();  // the save folder follows its HOME
    const std::string bytes = fuzz::AsText(data, size);
    CGameState state;
    if (!fuzz::WriteFile(state.OptionsPath(), bytes)) return 0;
    state.ReadOptions();
    FUZZ_CHECK(OptionsAreValid(state.options));
    if (size >= kOptionsFileSize) {
        GameOptions decoded{};
        DecodeOptions(data, &decoded);
        FUZZ_CHECK(OptionsAreValid(decoded) ==
                   (std::memcmp(&decoded, &state.options, sizeof decoded) == 0));
    }

    const int slot = state.options.profile;
    if (!fuzz::WriteFile(state.SlotPath(slot), bytes)) return 0;
    int status = state.ReadSlot();
    FUZZ_CHECK(status == CGameState::SLOT_LOADED || status == CGameState::SLOT_DAMAGED);
    PlayerProfile& profile = state.CurrentProfile();
    FUZZ_CHECK(&profile == &state.profiles[slot]);
    FUZZ_CHECK(std::memchr(profile.name.text, 0, sizeof profile.name.text) != nullptr);
    FUZZ_CHECK(std::memchr(profile.lastScene.text, 0, sizeof profile.lastScene.text) != nullptr);
    if (status == CGameState::SLOT_LOADED) {
        CheckProfileRoundTrip(profile);
    } else {
        FUZZ_CHECK(profile.name.empty() && profile.node == 0);
    }
    char scene[8];
    state.GetLastScene(scene);
    FUZZ_CHECK(std::strlen(scene) < sizeof scene);
    fuzz::RemoveFile(state.SlotPath(slot));
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    GameOptions options{};
    options.profile = 3;
    options.music = 11;
    options.sound = 0;
    options.fullScreen = 0;
    options.gamma = 5;
    options.gameCursor = 1;
    uint8_t optionBytes[kOptionsFileSize];
    EncodeOptions(options, optionBytes);
    seeds.Add("options", std::string(reinterpret_cast<char*>(optionBytes), sizeof optionBytes));

    PlayerProfile profile;
    profile.name = "Ada";
    profile.lastScene = "hall_main";
    for (int i = 0; i < kTagCount; ++i) profile.tagValues[i] = static_cast<uint8_t>(i * 7);
    profile.itemStates[0] = ITEM_CARRIED;
    profile.itemStates[1] = ITEM_USED;
    profile.bookStates[2] = ITEM_CARRIED;
    profile.node = 4;
    profile.hintSeconds = 30;
    profile.skipSeconds = 200;
    profile.hogList[1][0] = 9;
    profile.hogFound[1][0] = 1;
    uint8_t profileBytes[kProfileFileSize];
    EncodeProfile(profile, profileBytes);
    std::string slot(reinterpret_cast<char*>(profileBytes), sizeof profileBytes);
    seeds.Add("slot", slot);
    // The first profile bytes double as options: a slot for profile 1.
    std::string slotForOne = slot;
    slotForOne[0] = 1;
    seeds.Add("slot_profile_1", slotForOne);
    // A sixteen-character name with no terminator in its field.
    std::string fullName = slot;
    fullName.replace(0, 16, std::string(16, 'N'));
    seeds.Add("unterminated_name", fullName);
    seeds.Add("short", slot.substr(0, 100));
}
