#pragma once
// The profiles dialog: the players' names in up to five rows, the current one highlighted. A
// click on a row chooses that player; "new" asks the name dialog for another player, "delete"
// asks the yes/no dialog before the current player is removed.

#include <cstdint>
#include <memory>
#include <string>

#include "controllers/menus/menu_support.h"
#include "engine/game/game_state.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/puzzle.h"
#include "platform/win_types.h"
#include "shell/fixed_text.h"

class CUiProfiles : public CPuzzle {
public:
    CUiProfiles();
    ~CUiProfiles() override;

    void DrawOverlay() override;
    void OnLButtonDown(int16_t x, int16_t y) override;
    void OnChar(char character) override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // "new", "delete", "confirmdel" (the yes/no dialog's answer), "player <name>" (the name
    // dialog's).
    void OnAction(const char* word, const char* argument) override;
    // "new" below five players, "delete" with more than one.
    bool TestAction(const char* word, const char* argument) override;
    void Init(const char* key, CScene* scene) override;

    // An existing name (in any letter case) is chosen and "taken" shown; a new one is a new
    // player, made current and saved. Refused without a name or with five players.
    void AddOrSelectPlayer(const char* name);
    // The current player's slot and file removed, the later players moved down one slot each.
    void DeleteCurrent();

    static constexpr int16_t kMaximum = kProfileCount;

    FixedText<32> m_names[kProfileCount];
    // The slot each row shows: the players sit in the front slots, unless a slot on disk
    // could not be cleared at start-up.
    int m_slots[kProfileCount] = {};
    int16_t m_count = 0;
    platform::RECT m_rows[kProfileCount];  // empty without a "profiles_back" object
    std::unique_ptr<CObjSprite> m_glow;

private:
    void ReadNames();
    void MakeCurrent(int slot);

    DialogAnswer m_answer;
};
