/*
 * Shows the named save slots as rows and switches, adds or deletes players. Slots may have gaps
 * but rows do not: m_names and m_slots hold the name and slot number of each row below m_count,
 * and must change together. The current player is the slot in options.profile; reading, resetting
 * and writing a slot take no number, so options.profile is set before those calls.
 */
#include "controllers/menus/ui_profiles.h"

#include "engine/game/interface.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/scene.h"
#include "shell/text_util.h"

namespace {

const ControllerRegistration kRegistration("ui_profiles", MakeController<CUiProfiles>);

constexpr const char* kGlowPicture = "scenes\\ui\\art\\glow.png";
constexpr int32_t kRowStep = 42;
constexpr int16_t kNameFont = 4;
constexpr uint32_t kCurrentColour = 0xCEFFFFFF;
constexpr uint32_t kOtherColour = 0x80FFFFFF;
constexpr uint32_t kRowFormat = 4;  // centred vertically, left-aligned

}  // namespace

CUiProfiles::CUiProfiles() = default;

CUiProfiles::~CUiProfiles() { m_glow.reset(); }

void CUiProfiles::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    platform::RECT first;
    // Row i lies 42 * i pixels below the first, so row 2 starts 84 lower.
    if (ObjectRect(m_scene, "profiles_back", &first))
        for (int i = 0; i < kProfileCount; ++i)
            m_rows[i] = {first.left, first.top + kRowStep * i, first.right, first.bottom + kRowStep * i};
    m_glow = std::make_unique<CObjSprite>();
    m_glow->SetImage(kGlowPicture);
    // The current player is saved before a choice made here can load another.
    if (g_pGameState) g_pGameState->WriteSlot();
    ReadNames();
    if (m_scene) m_scene->RefreshObjects();
}

void CUiProfiles::ReadNames() {
    m_count = 0;
    for (FixedText<32>& name : m_names) name = "";
    if (!g_pGameState) return;
    for (int slot = 0; slot < kProfileCount; ++slot) {
        const FixedText<16>& name = g_pGameState->profiles[slot].name;
        if (name.empty()) continue;
        // With names in slots 0 and 2 alone, m_slots starts 0, 2 and m_count is 2.
        m_names[m_count] = name.c_str();
        m_slots[m_count] = slot;
        ++m_count;
    }
}

void CUiProfiles::MakeCurrent(int slot) {
    if (!g_pGameState) return;
    g_pGameState->options.profile = uint8_t(slot);
    g_pGameState->WriteOptions();
    // The bar takes this player's meters too.
    g_pGameState->ReadSlot();
}

void CUiProfiles::DrawOverlay() {
    if (!m_scene || !g_pGameState) return;
    const int16_t alpha = m_scene->GetAlpha();
    for (int i = 0; i < m_count; ++i) {
        const platform::RECT& row = m_rows[i];
        if (IsEmptyRect(row)) continue;
        const bool current = m_slots[i] == g_pGameState->options.profile;
        if (current && m_glow)
            m_glow->DrawAt(float(row.left - 9), float(row.top - 3), 0.0f, alpha, 0.0f);
        m_scene->m_textList.AddText(kNameFont, row, current ? kCurrentColour : kOtherColour,
                                    m_names[i].c_str(), alpha, kRowFormat);
    }
}

void CUiProfiles::OnLButtonDown(int16_t x, int16_t y) {
    for (int i = 0; i < m_count; ++i) {
        if (!PointInRect(m_rows[i], x, y)) continue;
        MakeCurrent(m_slots[i]);
        return;
    }
}

void CUiProfiles::OnChar(char character) {
    if (character == 27 || character == 13) m_answer.Give("scene close");
}

bool CUiProfiles::TestAction(const char* word, const char*) {
    if (CompareNoCase(word, "new") == 0) return m_count < kMaximum;
    if (CompareNoCase(word, "delete") == 0) return m_count > 1;
    return false;
}

void CUiProfiles::OnAction(const char* word, const char* argument) {
    if (m_answer.Given()) return;
    if (CompareNoCase(word, "new") == 0) {
        // The limits of TestAction are tested again, so they hold however the word arrives.
        if (m_count < kMaximum) RunMenuScript("scene open ui_name");
    } else if (CompareNoCase(word, "delete") == 0) {
        if (m_count > 1) RunMenuScript("scene open ui_yesno confirmdel");
    } else if (CompareNoCase(word, "confirmdel") == 0) {
        DeleteCurrent();
    } else if (CompareNoCase(word, "player") == 0) {
        AddOrSelectPlayer(argument);
    }
}

void CUiProfiles::AddOrSelectPlayer(const char* text) {
    if (!g_pGameState) return;
    const std::string name = PlayerName(text);
    if (name.empty()) return;
    for (int i = 0; i < m_count; ++i) {
        // Case does not tell players apart: "bob" selects an existing "Bob" and reports the name
        // as taken.
        if (CompareNoCase(m_names[i].c_str(), name.c_str()) != 0) continue;
        MakeCurrent(m_slots[i]);
        RunMenuScript("scene open ui_ok taken");
        return;
    }
    // A sixth player has no slot.
    if (m_count >= kMaximum) return;
    CGameState& state = *g_pGameState;
    const uint8_t previous = state.options.profile;
    // The first free slot that takes the new player's file: one the start could not clear
    // (something else is there on disk) is passed over.
    for (int slot = 0; slot < kProfileCount; ++slot) {
        if (!state.profiles[slot].name.empty()) continue;
        // The slot must be current first, as the reset, the name and the write all go to the
        // current profile.
        state.options.profile = uint8_t(slot);
        state.ResetProfile();
        state.CurrentProfile().name = name;
        if (!state.WriteSlot()) {
            // Clearing the record keeps the slot free, or ReadNames would list a player whose file
            // was not written.
            state.profiles[slot] = PlayerProfile{};
            continue;
        }
        m_names[m_count] = name;
        // The new row goes last whatever its slot: rows with slots 0 and 2 become 0, 2, 1.
        m_slots[m_count] = slot;
        ++m_count;
        state.WriteOptions();
        if (m_scene) m_scene->RefreshObjects();
        return;
    }
    // No slot took the file. The loop wrote no options, so putting the number back and reading the
    // slot returns to the previous player.
    state.options.profile = previous;
    state.ReadSlot();
}

void CUiProfiles::DeleteCurrent() {
    // The last player stays: the game always has someone to save for.
    if (!g_pGameState || m_count <= 1) return;
    CGameState& state = *g_pGameState;
    int row = 0;
    while (row < m_count && m_slots[row] != state.options.profile) ++row;
    if (row == m_count) return;
    if (!state.DeleteSlot()) {
        // The file is still there: so is the player.
        state.ReadSlot();
        return;
    }
    // Each later player moves into the slot freed before it, while the moves succeed.
    int freed = m_slots[row];
    bool moving = true;
    // Deleting row 1 of slots 0, 1, 2, 3 frees slot 1: the player in 2 moves to 1, which frees 2
    // for the player in 3, and the rows end as 0, 1, 2. If the second move fails, they end as 0,
    // 1, 3. The first failure stops the moves, as a later player could otherwise pass the one that
    // stayed. The rows close up either way.
    for (int i = row + 1; i < m_count; ++i) {
        if (moving && MoveProfile(m_slots[i], freed)) {
            const int from = m_slots[i];
            m_slots[i] = freed;
            freed = from;
        } else {
            moving = false;
        }
        m_names[i - 1] = m_names[i];
        m_slots[i - 1] = m_slots[i];
    }
    --m_count;
    m_names[m_count] = "";
    // The player after the deleted one is current, or the one before when it was the last.
    const int current = m_slots[row < m_count ? row : m_count - 1];
    // After a shift the slot number can be the same as before, and then the options need no write.
    // The slot is read all the same, since it holds another player now.
    if (current != state.options.profile) {
        state.options.profile = uint8_t(current);
        state.WriteOptions();
    }
    state.ReadSlot();
    if (m_scene) m_scene->RefreshObjects();
}

void CUiProfiles::OnDeviceLost() {
    CPuzzle::OnDeviceLost();
    if (m_glow) m_glow->OnDeviceLost();
}

void CUiProfiles::OnDeviceReset() {
    CPuzzle::OnDeviceReset();
    if (m_glow) m_glow->OnDeviceReset();
}
