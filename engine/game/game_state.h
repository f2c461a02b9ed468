#pragma once
// The game's persistent state: the options record and five player profiles, kept as raw
// little-endian records in the save folder ("options.mor", "slot0.mor" .. "slot4.mor").

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/fixed_text.h"

inline constexpr int kProfileCount = 5;
inline constexpr int kTagCount = 32;
inline constexpr int kItemCount = 36;
inline constexpr int kBookCount = 12;
inline constexpr int kHogSlotCount = 4;
inline constexpr size_t kHogRecordSize = 16;
inline constexpr size_t kOptionsFileSize = 16;
inline constexpr size_t kProfileFileSize = 244;

// Read and written directly by their users (shell, menus, options dialog).
struct GameOptions {
    uint8_t profile;     // current profile, 0..4
    uint8_t music;       // 0..11, channel volume = value / 10
    uint8_t sound;       // 0..11
    uint8_t fullScreen;  // 0 or 1
    uint8_t gamma;       // 0..11
    uint8_t gameCursor;  // 1: the system cursor is hidden and the game draws its own
    uint8_t reserved[10];
};
static_assert(sizeof(GameOptions) == kOptionsFileSize);

enum ItemState : uint8_t { ITEM_NOT_TAKEN = 0, ITEM_CARRIED = 1, ITEM_USED = 2 };

// One save slot. An empty name means the slot is free. Both names are always terminated in
// memory, whatever the file held.
struct PlayerProfile {
    FixedText<16> name;
    FixedText<16> lastScene;
    uint8_t tagValues[kTagCount] = {};    // low byte of each tag, by tag row
    uint8_t itemStates[kItemCount] = {};  // ItemState, by item row
    uint8_t bookStates[kBookCount] = {};
    uint8_t node = 0;                     // chapter; 0 = none started
    uint8_t tutorialOff = 0;
    uint8_t hintSeconds = 0;              // the bar's meters in whole seconds (0..45, 0..120)
    uint8_t skipSeconds = 0;
    uint8_t hogList[kHogSlotCount][kHogRecordSize] = {};
    uint8_t hogFound[kHogSlotCount][kHogRecordSize] = {};
};

class CGameState;
extern CGameState* g_pGameState;

class CGameState {
public:
    GameOptions options;
    PlayerProfile profiles[kProfileCount];

    // Zeroes everything, sets the option defaults and registers itself as g_pGameState.
    CGameState();
    virtual ~CGameState();
    CGameState(const CGameState&) = delete;
    CGameState& operator=(const CGameState&) = delete;

    // Damaged or short options files give all defaults (not written back). Creates the save
    // folder when the file is missing.
    void ReadOptions();
    // False when the file could not be written whole; the previous file then stays intact.
    bool WriteOptions();

    enum SlotStatus { SLOT_LOADED = 0, SLOT_NO_FILE = 1, SLOT_DAMAGED = 2 };
    // Reads the current profile's file; a damaged file clears the record.
    int ReadSlot();
    // Saves the current profile. A profile without a name is never written (returns true).
    // False when the write failed; the previous file then stays intact.
    bool WriteSlot();
    // Record "from" over record "to" and "from" cleared; the file of "from" is renamed to the
    // name of "to" without replacing an existing file. False when a file could not be moved
    // (both files then stay as they were on disk).
    bool MoveSlot(int from, int to);
    // Clears the current profile and removes its file; false when the file could not be removed.
    bool DeleteSlot();

    // A new game for this player: everything but the name cleared, the bar's meters to 0.
    void ResetProfile();
    // A new chapter: keeps the name, books, node number and tutorial flag.
    void ResetNodeProgress();

    // Out-of-range indices read 0 and write nothing.
    uint8_t GetItemState(int16_t index);
    void SetItemState(int16_t index, uint8_t state);
    uint8_t GetBookState(int16_t index);
    void SetBookState(int16_t index, uint8_t state);
    uint8_t GetTagValue(int16_t index);
    void SetTagValue(int16_t index, int16_t value);  // the low byte is stored
    void GetHogList(int16_t slot, uint8_t out[kHogRecordSize]);
    void SetHogList(int16_t slot, const uint8_t list[kHogRecordSize]);
    void GetHogFound(int16_t slot, uint8_t out[kHogRecordSize]);
    void SetHogFound(int16_t slot, const uint8_t found[kHogRecordSize]);
    uint8_t GetNode();
    void SetNode(uint8_t node);
    uint8_t GetTutorialOff();
    void SetTutorialOff(uint8_t flag);
    // Copies at most outSize - 1 characters; a longer name is cut to 15 characters on store.
    void GetLastScene(char* out, size_t outSize);
    template <size_t N>
    void GetLastScene(char (&out)[N]) { GetLastScene(out, N); }
    void SetLastScene(const char* name);

    // The profile the options name. An out-of-range profile number gives a blank scratch
    // record, so nothing outside the five records is touched.
    PlayerProfile& CurrentProfile();

    // <data folder>/Brindlow Entertainment/<title as a file name, UTF-8>; with an empty title,
    // the publisher folder itself. All three are empty when there is no data folder: nothing is
    // then read or saved.
    std::string SaveFolder() const;
    std::string OptionsPath() const;
    std::string SlotPath(int slot) const;

private:
    bool SaveRecord(const std::string& path, const uint8_t* bytes, size_t size);
    void SetBarMeters(float hintSeconds, float skipSeconds);

    PlayerProfile scratch_;
    bool saveFailureShown_ = false;  // the player is told once per run
};

// Record codecs, shared with tools that build save files. Both sides come from one field list.
void EncodeOptions(const GameOptions& options, uint8_t out[kOptionsFileSize]);
void DecodeOptions(const uint8_t in[kOptionsFileSize], GameOptions* options);
bool OptionsAreValid(const GameOptions& options);
void EncodeProfile(const PlayerProfile& profile, uint8_t out[kProfileFileSize]);
// False when the bytes are not a valid profile; *profile is then cleared.
bool DecodeProfile(const uint8_t in[kProfileFileSize], PlayerProfile* profile);
