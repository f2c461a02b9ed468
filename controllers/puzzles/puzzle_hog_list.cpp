// The hidden-object list: the deal, the saved form in the profile and the grid of labels.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controllers/puzzles/puzzle_hog.h"
#include "engine/game/game_state.h"
#include "engine/objects/obj_item.h"
#include "engine/scene/scene.h"
#include "shell/text_util.h"

namespace {

constexpr int16_t kListFont = 2;
constexpr uint32_t kListColour = 0xCEFFFFFF;
constexpr uint32_t kListFormat = 5;  // centred both ways
constexpr int16_t kRowsPerColumn = 4;

// An item without a description yields an empty text, so callers may compare the label or read its
// first character without a null test.
const char* LabelOf(const CObjItem* item) {
    return item->m_description ? item->m_description.get() : "";
}

// A set is bound by its label: a member without one is dealt as a single item.
bool IsSetMember(const CObjItem* item) { return item->m_partOfSet != 0 && LabelOf(item)[0]; }

bool HasFoundBit(uint8_t found, uint8_t mask) { return (found & mask) != 0; }

}  // namespace

// One look at the scene's items, taken anew for each deal or restore. Groups are numbered in the
// order their first member appears: a single item, two members of one set and another single item
// give group 0, 1, 1, 2 and groupSize 1, 2, 1.
struct CPuzzleHog::Survey {
    std::vector<CObjItem*> items;  // scene order, at most kHogMaxItems
    std::vector<int> group;        // per item: its group, -1 for a set member past the eighth
    std::vector<int> groupSize;
    int required[kHogMaxRequired] = {-1, -1};  // item indexes
    int requiredCount = 0;

    int Groups() const { return int(groupSize.size()); }
    bool IsRequiredGroup(int g) const {
        for (int k = 0; k < requiredCount; ++k)
            if (group[required[k]] == g) return true;
        return false;
    }
};

CPuzzleHog::Survey CPuzzleHog::TakeSurvey() const {
    Survey survey;
    if (!m_scene) return survey;
    // The first index without an object ends the search. The position in this list is what the
    // profile saves, so a saved list makes sense only while the scene keeps its item order.
    for (int16_t i = 0; i < kHogMaxItems; ++i) {
        CGameObject* object = m_scene->FindObjectByType(CLASS_ITEM, i);
        if (!object) break;
        survey.items.push_back(static_cast<CObjItem*>(object));
    }
    const int n = int(survey.items.size());
    survey.group.assign(n, -1);
    for (int i = 0; i < n; ++i) {
        const CObjItem* item = survey.items[i];
        int g = -1;
        if (IsSetMember(item)) {
            // A member takes the group of the first earlier member with the same label, upper and
            // lower case alike; without one it opens a new group below.
            for (int j = 0; j < i && g < 0; ++j)
                if (IsSetMember(survey.items[j]) &&
                    CompareNoCase(LabelOf(survey.items[j]), LabelOf(item)) == 0)
                    g = survey.group[j];
            // The member bits are one byte: a ninth member never joins, nor is it dealt.
            if (g >= 0 && survey.groupSize[g] >= kHogMaxSetMembers) continue;
        }
        if (g < 0) {
            g = survey.Groups();
            survey.groupSize.push_back(0);
        }
        survey.group[i] = g;
        ++survey.groupSize[g];
    }
    // A second required item from a group already noted is passed over. The required entries thus
    // belong to different groups, and Deal can give each its own place without dealing a group
    // twice.
    for (int i = 0; i < n && survey.requiredCount < kHogMaxRequired; ++i)
        if (survey.items[i]->m_required != 0 && survey.group[i] >= 0 &&
            !survey.IsRequiredGroup(survey.group[i]))
            survey.required[survey.requiredCount++] = i;
    return survey;
}

// Shows the items again before their entries go, since a new list may not hide the same ones.
// m_fading points into m_entries, so it must be cleared with them or it would dangle.
void CPuzzleHog::ClearEntries() {
    for (const std::unique_ptr<HogEntry>& entry : m_entries) entry->item->Show();
    m_entries.clear();
    m_fading = nullptr;
    m_fadeAlpha = 0.0f;
}

void CPuzzleHog::BuildList() {
    ClearEntries();
    m_foundCount = 0;
    m_completed = false;
    uint8_t list[kHogRecordSize] = {};
    if (g_pGameState) g_pGameState->GetHogList(m_saveIndex, list);
    // Two leading zeros mean that no list is saved, which is how CheckComplete leaves the record.
    // A dealt list cannot start so: its first two places hold different items, or the second holds
    // kHogNoPlace.
    if ((list[0] != 0 || list[1] != 0) && RestoreList()) return;
    Deal();
}

void CPuzzleHog::Deal() {
    const Survey survey = TakeSurvey();
    const int n = int(survey.items.size());
    if (n == 0) return;
    // The masks of an earlier, completed deal must not count as finds of this one.
    const uint8_t noneFound[kHogRecordSize] = {};
    if (g_pGameState) g_pGameState->SetHogFound(m_saveIndex, noneFound);

    // A scene offering fewer groups than places deals what it has.
    const int places = std::min<int>(kHogPlaces, survey.Groups());
    int requiredPlace[kHogMaxRequired] = {-1, -1};
    // Required items draw their places first, the second avoiding the first one's. Two required
    // items mean at least two groups, so a free place remains for the second.
    for (int k = 0; k < survey.requiredCount; ++k)
        requiredPlace[k] =
            DrawAccepted(places, [&](int p) { return k == 0 || p != requiredPlace[0]; });

    uint8_t list[kHogRecordSize];
    std::memset(list, kHogNoPlace, sizeof list);
    std::vector<bool> dealt(survey.Groups(), false);
    for (int p = 0; p < places; ++p) {
        int i = -1;
        for (int k = 0; k < survey.requiredCount && i < 0; ++k)
            if (requiredPlace[k] == p) i = survey.required[k];
        // A group with a required member waits for that member's own place.
        if (i < 0)
            i = DrawAccepted(n, [&](int c) {
                // The draw runs over items, not groups, so a set with four members is four times
                // as likely to come up as a single item. Once dealt, the whole group is closed to
                // later places.
                const int g = survey.group[c];
                return g >= 0 && !dealt[g] && !survey.IsRequiredGroup(g);
            });
        if (i < 0) break;
        dealt[survey.group[i]] = true;
        // At most 256 items are surveyed, so the index fits a byte. For a set this is whichever
        // member was drawn; RestoreList finds the others by its label.
        list[p] = uint8_t(i);
        CObjItem* item = survey.items[i];
        if (IsSetMember(item))
            AddSet(LabelOf(item), int16_t(p), 0);
        else
            AddEntry(item, int16_t(p), false);
    }
    if (!g_pGameState) return;
    g_pGameState->SetHogList(m_saveIndex, list);
    g_pGameState->WriteSlot();
}

bool CPuzzleHog::SavedListFits(const Survey& survey, const uint8_t list[kHogRecordSize],
                               const uint8_t found[kHogRecordSize]) const {
    const int n = int(survey.items.size());
    // With 255 items or fewer no index is kHogNoPlace; with more, every deal is whole.
    const bool canEnd = n < kHogMaxItems;
    const int places = std::min<int>(kHogPlaces, survey.Groups());
    std::vector<bool> seen(survey.Groups(), false);
    for (int p = 0; p < kHogPlaces; ++p) {
        const bool empty = canEnd && list[p] == kHogNoPlace;
        // Places past the last group must be marked empty: with 12 groups, places 0 to 11 need an
        // item and 12 to 15 need kHogNoPlace. A scene whose group count has changed below sixteen
        // is therefore refused.
        if (p >= places) {
            if (!empty) return false;
            continue;
        }
        if (empty || list[p] >= n) return false;
        const int g = survey.group[list[p]];
        if (g < 0 || seen[g]) return false;
        seen[g] = true;
        // Found bits only for members the group has.
        const int members = survey.groupSize[g];
        // A group of three uses bits 1, 2 and 4, so a mask of 7 passes, while 8 leaves 1 after the
        // shift and is refused. Eight members use the whole byte and need no test.
        if (members < kHogMaxSetMembers && found[p] >> members != 0) return false;
    }
    for (int k = 0; k < survey.requiredCount; ++k)
        if (!seen[survey.group[survey.required[k]]]) return false;
    return true;
}

bool CPuzzleHog::RestoreList() {
    uint8_t list[kHogRecordSize] = {};
    uint8_t found[kHogRecordSize] = {};
    if (g_pGameState) {
        g_pGameState->GetHogList(m_saveIndex, list);
        g_pGameState->GetHogFound(m_saveIndex, found);
    }
    // The whole list is checked before the first entry is added, so a refusal leaves nothing half
    // built and BuildList can go straight on to Deal.
    const Survey survey = TakeSurvey();
    if (!SavedListFits(survey, list, found)) {
        DebugLog("CPuzzleHog - saved list %d does not fit %s, dealt anew", int(m_saveIndex),
                 m_key.c_str());
        return false;
    }
    for (int16_t p = 0; p < kHogPlaces && p < survey.Groups(); ++p) {
        CObjItem* item = survey.items[list[p]];
        if (IsSetMember(item)) {
            AddSet(LabelOf(item), p, found[p]);
        } else {
            AddEntry(item, p, found[p] != 0);
            // m_foundCount counts finished places, not items. A single item is counted here;
            // AddSet counts its own set once no member remains.
            if (found[p] != 0) ++m_foundCount;
        }
    }
    return true;
}

void CPuzzleHog::AddEntry(CObjItem* item, int16_t place, bool found) {
    auto entry = std::make_unique<HogEntry>();
    entry->item = item;
    entry->found = found ? 1 : 0;
    entry->place = place;
    entry->mask = 1;
    entry->setMember = 0;
    if (found) item->Hide();
    m_entries.push_back(std::move(entry));
}

void CPuzzleHog::AddSet(const char* label, int16_t place, uint8_t foundBits) {
    // Bits follow scene order, so the same member gets the same bit at each visit. With three
    // members and foundBits 5, the first and third are found and the second remains.
    uint8_t bit = 1;
    int members = 0;
    // Only items marked as set members join, so a hot spot or a single item of the same label
    // stays out of the set.
    for (int16_t i = 0; m_scene && i < kHogMaxItems && members < kHogMaxSetMembers; ++i) {
        CGameObject* object = m_scene->FindObjectByType(CLASS_ITEM, i);
        if (!object) break;
        CObjItem* item = static_cast<CObjItem*>(object);
        if (!IsSetMember(item) || CompareNoCase(LabelOf(item), label) != 0) continue;
        AddEntry(item, place, HasFoundBit(foundBits, bit));
        m_entries.back()->mask = bit;
        m_entries.back()->setMember = 1;
        bit = uint8_t(bit << 1);
        ++members;
    }
    // This reads the mask in the profile, not foundBits, so both must agree: Deal clears the
    // profile's masks before it adds sets, and RestoreList passes on what it read there.
    if (CountRemainingInSet(place) == 0) ++m_foundCount;
}

void CPuzzleHog::ReadFound(uint8_t found[kHogRecordSize]) const {
    std::memset(found, 0, kHogRecordSize);
    if (g_pGameState) g_pGameState->GetHogFound(m_saveIndex, found);
}

// Goes by the profile's mask rather than by entry->found, which is why MarkFound stores the new
// bit before asking. The range test also guards the access to found[place].
int16_t CPuzzleHog::CountRemainingInSet(int16_t place) {
    if (place < 0 || place >= kHogPlaces) return 0;
    uint8_t found[kHogRecordSize];
    ReadFound(found);
    int16_t remaining = 0;
    for (const std::unique_ptr<HogEntry>& entry : m_entries)
        if (entry->place == place && !HasFoundBit(found[place], entry->mask)) ++remaining;
    return remaining;
}

bool CPuzzleHog::IsInList(const CGameObject* item) const {
    for (const std::unique_ptr<HogEntry>& entry : m_entries)
        if (entry->item == item) return true;
    return false;
}

// For a set this is the first member in scene order, whose label then stands for the whole set in
// DrawList.
HogEntry* CPuzzleHog::FindEntryBySlot(int16_t place) {
    for (const std::unique_ptr<HogEntry>& entry : m_entries)
        if (entry->place == place) return entry.get();
    return nullptr;
}

// True while the label of the latest find fades; Update clears m_fading when the alpha reaches 0,
// and a new find replaces it at once.
bool CPuzzleHog::IsLastFoundInSlot(int16_t place) const {
    return m_fading && m_fading->place == place;
}

void CPuzzleHog::DrawList() {
    if (!m_scene) return;
    const int16_t sceneAlpha = m_scene->GetAlpha();
    // Whole-number division: the default rectangle of 690 by 79 gives cells of 172 by 19, leaving
    // 2 pixels over at the right and 3 at the bottom.
    const int32_t width = (m_listRect.right - m_listRect.left) / 4;
    const int32_t height = (m_listRect.bottom - m_listRect.top) / 4;
    platform::RECT cell{m_listRect.left, m_listRect.top, m_listRect.left + width,
                        m_listRect.top + height};
    const int16_t fadeAlpha = int16_t(m_fadeAlpha);
    for (int16_t place = 0; place < kHogPlaces; ++place) {
        const HogEntry* entry = FindEntryBySlot(place);
        // Places are filled from 0 without gaps, so the first one without an entry ends the list.
        if (!entry) return;
        const char* label = LabelOf(entry->item);
        std::string text;
        int16_t alpha = sceneAlpha;
        if (entry->setMember) {
            const int16_t remaining = CountRemainingInSet(place);
            // A set of three reads "(3)" after its label, then "(2)", then the bare label for the
            // last member; after that find the label fades out.
            if (remaining > 1) {
                char count[16];
                std::snprintf(count, sizeof count, " (%d)", int(remaining));
                text = std::string(label) + count;
            } else if (remaining == 1 || IsLastFoundInSlot(place)) {
                text = label;
                if (remaining == 0) alpha = fadeAlpha;
            }
        } else if (!entry->found || IsLastFoundInSlot(place)) {
            text = label;
            if (entry->found) alpha = fadeAlpha;
        }
        // A finished place adds no text but still moves the cell on, so the other labels keep
        // their positions.
        if (!text.empty())
            m_scene->m_textList.AddText(kListFont, cell, kListColour, text.c_str(), alpha,
                                        kListFormat);
        // Column by column: four places down, then the next column from the top.
        if ((place + 1) % kRowsPerColumn == 0) {
            cell.left += width;
            cell.right += width;
            // With a height of 19 the rows start at 681, 700, 719 and 738; going up 3 * 19 = 57
            // returns to 681.
            cell.top -= (kRowsPerColumn - 1) * height;
            cell.bottom -= (kRowsPerColumn - 1) * height;
        } else {
            cell.top += height;
            cell.bottom += height;
        }
    }
}
