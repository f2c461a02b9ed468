#pragma once
// The hidden-object game ("puzzle_hog <level>"): deals sixteen of the scene's items, or sets of
// them, into a list shown as a 4 by 4 grid of labels over the in-game bar; a click on a listed
// item finds it, anything else is a miss. The deal and the finds live in the current profile's
// hidden-object records, so a level left and entered again shows the same list with the same
// items gone; completion clears the saved deal, so the next visit deals anew.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/game_state.h"
#include "engine/scene/puzzle.h"
#include "platform/win_types.h"
#include "shell/random.h"
#include "shell/fixed_text.h"

class CObjItem;

struct HogEntry {
    CObjItem* item = nullptr;  // the scene's object
    int16_t found = 0;
    int16_t place = 0;         // list place 0..15
    uint8_t mask = 1;          // the member's bit within its set; 1 for a single item
    uint8_t setMember = 0;
};

inline constexpr int16_t kHogPlaces = 16;
// A saved byte is an item index, so only the first 256 items of a scene take part.
inline constexpr int kHogMaxItems = 256;
inline constexpr int kHogMaxRequired = 2;
inline constexpr int kHogMaxSetMembers = 8;
// Marks the places after the last one dealt when a scene offers fewer than sixteen.
inline constexpr uint8_t kHogNoPlace = 0xFF;

class CPuzzleHog : public CPuzzle {
public:
    CPuzzleHog();
    ~CPuzzleHog() override;

    void Update(float seconds) override;
    void DrawOverlay() override;
    void OnLButtonDown(int16_t x, int16_t y) override;
    void OnChar(char character) override;
    void OnAction(const char* word, const char* argument) override;
    void Init(const char* key, CScene* scene) override;
    CGameObject* GetHintTarget() override;
    // Found items stay hidden even when a script refreshed the scene's objects.
    void PreDraw() override;

    // The saved list when it is valid for this scene, else a new deal.
    void BuildList();
    // False, with nothing built, when the saved list does not fit the scene.
    bool RestoreList();
    // One entry per member of the set with that label.
    void AddSet(const char* label, int16_t place, uint8_t foundBits);
    // Members at that place whose bit is clear in the saved found mask.
    int16_t CountRemainingInSet(int16_t place);
    bool IsInList(const CGameObject* item) const;
    HogEntry* FindEntryBySlot(int16_t place);
    bool IsLastFoundInSlot(int16_t place) const;
    void DrawList();

    void MarkFound(HogEntry* entry);
    // Ends the level once: when every entry is found, or at once when now is true.
    void CheckComplete(bool now);

    const std::vector<std::unique_ptr<HogEntry>>& Entries() const { return m_entries; }
    bool IsComplete() const { return m_completed; }

    std::vector<std::unique_ptr<HogEntry>> m_entries;
    int16_t m_rowNumber = 0;
    int16_t m_foundCount = 0;
    FixedText<16> m_rowParameter;
    platform::RECT m_listRect{165, 681, 855, 760};
    HogEntry* m_fading = nullptr;
    float m_fadeAlpha = 0.0f;
    int16_t m_saveIndex = 0;

private:
    // The scene's items as the deal sees them: each one's group (a single item, or every set
    // member of one label) and whether it can be dealt at all.
    struct Survey;
    Survey TakeSurvey() const;
    bool SavedListFits(const Survey& survey, const uint8_t list[kHogRecordSize],
                       const uint8_t found[kHogRecordSize]) const;
    void Deal();
    void AddEntry(CObjItem* item, int16_t place, bool found);
    void ClearEntries();
    void HideFoundItems();
    void ReadFound(uint8_t found[kHogRecordSize]) const;

    // A number below n drawn as the game always drew (uniform, again while refused); after a
    // long run of refusals the first acceptable one, so no content keeps the draw going. -1
    // when nothing is acceptable.
    template <class Accept>
    static int DrawAccepted(int n, Accept accept) {
        if (n <= 0) return -1;
        for (int tries = 0; tries < 64 * n + 64; ++tries) {
            const int i = GameRandomBelow(n);
            if (accept(i)) return i;
        }
        for (int i = 0; i < n; ++i)
            if (accept(i)) return i;
        return -1;
    }

    bool m_completed = false;
};
