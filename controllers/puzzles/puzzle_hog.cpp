// The hidden-object game in play: finds and misses, the fading label, the autosave, completion,
// "finish" and the hint target. The list itself is in puzzle_hog_list.cpp.

#include "controllers/puzzles/puzzle_hog.h"

#include <string>

#include "engine/game/chapter_tables.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/leading_number.h"
#include "engine/objects/obj_item.h"
#include "engine/scene/controller_factory.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

namespace {

const ControllerRegistration kRegistration("puzzle_hog", MakeController<CPuzzleHog>, true);

constexpr const char* kFindSound = "sounds\\find2.ogg";
constexpr const char* kMissSound = "sounds\\hog_miss.ogg";
constexpr const char* kLevelWinSound = "sounds\\hog_win.ogg";
constexpr float kFadeRate = 250.0f;  // alpha per second

void PlayEffect(const char* name) {
    if (g_pSoundManager) g_pSoundManager->PlaySound(name, SOUND_EFFECTS, false, false, false);
}

void RunScript(const char* script, CGameObject* object) {
    if (g_pEventLoop) g_pEventLoop->RunScript(script, object);
}

}  // namespace

CPuzzleHog::CPuzzleHog() {
    m_kind = PUZZLE_KIND_HOG;
    m_keepObjectsOnResume = 1;
}

CPuzzleHog::~CPuzzleHog() {
    if (g_pSoundManager) {
        g_pSoundManager->StopSound("penalty");
        g_pSoundManager->StopSound("sonar");
    }
}

void CPuzzleHog::Init(const char* key, CScene* scene) {
    CPuzzle::Init(key, scene);
    std::string parameter, firstText;
    int16_t number = 0;
    if (GetNodeEvent(m_key.c_str(), &parameter, &number, &firstText, nullptr)) {
        m_rowParameter = parameter;
        m_rowNumber = number;
    }
    CopyText(m_text, sizeof m_text, firstText);
    // Only four records exist: any other index would write into the fields beside them.
    const int index = LeadingInt(m_text);
    if (index < 0 || index >= kHogSlotCount) {
        DebugLog("CPuzzleHog - save index %d of %s refused, 0 used", index, m_key.c_str());
        m_saveIndex = 0;
    } else {
        m_saveIndex = int16_t(index);
    }
    BuildList();
    m_isHiddenObjectGame = 1;
    // A quit after the last find but before the level's event leaves a list found whole: the
    // level ends now, or it could never end.
    bool allFound = !m_entries.empty();
    for (const std::unique_ptr<HogEntry>& entry : m_entries)
        if (!entry->found) allFound = false;
    if (allFound) CheckComplete(true);
}

void CPuzzleHog::Update(float seconds) {
    CPuzzle::Update(seconds);
    if (!m_fading) return;
    m_fadeAlpha -= kFadeRate * seconds;
    if (m_fadeAlpha <= 0.0f) {
        m_fadeAlpha = 0.0f;
        m_fading = nullptr;
    }
}

void CPuzzleHog::DrawOverlay() {
    CPuzzle::DrawOverlay();
    const bool firstTab = !g_pInGameBar || g_pInGameBar->m_tab == BAR_TAB_ITEMS;
    if (firstTab && m_kind == PUZZLE_KIND_HOG) DrawList();
}

void CPuzzleHog::PreDraw() {
    CPuzzle::PreDraw();
    HideFoundItems();
}

void CPuzzleHog::HideFoundItems() {
    for (const std::unique_ptr<HogEntry>& entry : m_entries) {
        CObjItem* item = entry->item;
        if (entry->found && item->IsVisible() && item->m_collectStep == COLLECT_IDLE) item->Hide();
    }
}

void CPuzzleHog::OnLButtonDown(int16_t x, int16_t y) {
    CPuzzle::OnLButtonDown(x, y);
    HideFoundItems();
    CGameObject* hit = g_pCurrentScene ? g_pCurrentScene->GetItemAt(x, y) : nullptr;
    HogEntry* entry = nullptr;
    for (const std::unique_ptr<HogEntry>& candidate : m_entries)
        if (hit && !candidate->found && candidate->item == hit) {
            entry = candidate.get();
            break;
        }
    if (!entry) {
        PlayEffect(kMissSound);
        return;
    }
    PlayEffect(kFindSound);
    entry->item->StartCollect();
    // Room for the longest script the engine keeps, so nothing is cut in the middle of a command.
    char script[CEventLoop::kScriptLength + 1];
    if (entry->item->GetEvent(script, 0)) RunScript(script, entry->item);
    entry->found = 1;
    m_fading = entry;
    m_fadeAlpha = 255.0f;
    MarkFound(entry);
    CheckComplete(false);
}

void CPuzzleHog::OnChar(char character) { CPuzzle::OnChar(character); }

void CPuzzleHog::MarkFound(HogEntry* entry) {
    uint8_t found[kHogRecordSize];
    ReadFound(found);
    found[entry->place] |= entry->mask;
    if (g_pGameState) g_pGameState->SetHogFound(m_saveIndex, found);
    if (!entry->setMember || CountRemainingInSet(entry->place) == 0) ++m_foundCount;
    // A queued item script keeps the engine busy: the save after the queue drains writes this.
    if (m_foundCount != m_rowNumber && !(g_pEventLoop && g_pEventLoop->IsBusy()) && g_pGameState)
        g_pGameState->WriteSlot();
}

void CPuzzleHog::CheckComplete(bool now) {
    if (m_completed) return;
    if (!now)
        for (const std::unique_ptr<HogEntry>& entry : m_entries)
            if (!entry->found) return;
    m_completed = true;
    PlayEffect(kLevelWinSound);
    if (!now) RunScript("wait 1.5", nullptr);
    // The event's script whole: a chapter cell can be longer than the event command's room.
    const NodeEvent* event = FindNodeEvent(m_key.c_str());
    RunScript(event && event->script ? event->script->c_str() : "", nullptr);
    const uint8_t noList[kHogRecordSize] = {};
    if (g_pGameState) g_pGameState->SetHogList(m_saveIndex, noList);
}

void CPuzzleHog::OnAction(const char* word, const char*) {
    if (!word || CompareNoCase(word, "finish") != 0 || m_completed) return;
    for (const std::unique_ptr<HogEntry>& entry : m_entries) {
        if (entry->found) continue;
        entry->found = 1;
        MarkFound(entry.get());
        entry->item->Hide();
    }
    CheckComplete(true);
}

CGameObject* CPuzzleHog::GetHintTarget() {
    bool unfound = false;
    for (const std::unique_ptr<HogEntry>& entry : m_entries)
        if (!entry->found) unfound = true;
    if (!unfound) return nullptr;
    const int count = int(m_entries.size());
    const int drawn = DrawAccepted(count, [&](int i) { return !m_entries[i]->found; });
    return drawn < 0 ? nullptr : m_entries[drawn]->item;
}
