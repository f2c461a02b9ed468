/*
 * Turns mouse position, clicks and elapsed time into the state of the bottom strip, and draws it.
 * Update, OnLButtonDown and Draw each store the scene they are given and prepare new item records
 * first, because the visible buttons follow from that scene's puzzle kind. ButtonAt joins three
 * tests, shown, ready and inside the rectangle, and PressButton then acts without testing again.
 * The hint and skip meters start from the profile and decide whether their buttons react. Menus
 * and books are opened by sending script text to the event loop.
 */
#include "engine/game/in_game_bar.h"

#include <algorithm>
#include <cstdio>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/interface.h"
#include "engine/game/tutorial.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/dialogue.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/puzzle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/script_conditions.h"
#include "shell/app_loop.h"
#include "shell/text_util.h"

CInGameBar* g_pInGameBar = nullptr;

namespace {

// A null path leaves that sprite pointer empty, and DrawButtons skips the layer.
struct ButtonSpec {
    int32_t left, top, right, bottom;  // top and bottom from the bar top
    const char* normal;
    const char* hover;
    const char* charge;
};

// The order must match the BarButton values, which index this table. The inventory, list and
// instructions tabs share one rectangle, as do hint, skip and tips; IsButtonShown lets at most one
// of each group through, so the overlap is never ambiguous.
const ButtonSpec kButtons[BAR_BUTTON_COUNT] = {
    {8, 28, 86, 144, nullptr, "interface\\uibar_menu_over.png", nullptr},
    {403, 27, 510, 49, "interface\\uibar_inv.jpg", "interface\\uibar_inv_over.jpg", nullptr},
    {403, 27, 510, 49, "interface\\uibar_list.jpg", "interface\\uibar_list_over.jpg", nullptr},
    {403, 27, 510, 49, "interface\\uibar_instruct.jpg", "interface\\uibar_instruct_over.jpg",
     nullptr},
    {514, 27, 621, 49, nullptr, "interface\\uibar_books_over.jpg", nullptr},
    {939, 29, 1017, 138, "interface\\uibar_hint.png", "interface\\uibar_hint_over.png",
     "interface\\uibar_hint_charge.png"},
    {939, 29, 1017, 138, "interface\\uibar_skip.png", "interface\\uibar_skip_over.png",
     "interface\\uibar_skip_charge.png"},
    {939, 29, 1017, 138, "interface\\uibar_tips_charge.png", "interface\\uibar_tips_over.png",
     nullptr},
    {138, 72, 163, 112, "interface\\uibar_left_arrow.png", nullptr, nullptr},
    {858, 72, 883, 112, "interface\\uibar_right_arrow.png", nullptr, nullptr},
};

std::unique_ptr<CObjSprite> LoadSprite(const char* path) {
    if (!path) return nullptr;
    auto sprite = std::make_unique<CObjSprite>();
    sprite->SetImage(path);
    return sprite;
}

void RunBarScript(const char* script) {
    // Without an event loop the script is dropped, so the button does nothing.
    if (g_pEventLoop) g_pEventLoop->RunScript(script, nullptr);
}

int16_t MouseX() { return TruncateToInt16(g_mouseX); }
int16_t MouseY() { return TruncateToInt16(g_mouseY); }

}  // namespace

CInGameBar::CInGameBar() {
    if (!g_pInGameBar) g_pInGameBar = this;
    m_background = LoadSprite(kBarPicture);
    // The picture's bottom edge lands on row 768. A picture 150 high gives a top of 618, and a
    // button at 27..49 in the table then covers rows 645..667. The rectangles below depend on
    // this, so the background has to be loaded first.
    m_barTop = static_cast<int16_t>(768 - m_background->m_imageHeight);
    for (int i = 0; i < BAR_BUTTON_COUNT; ++i) {
        const ButtonSpec& spec = kButtons[i];
        m_buttonRects[i] = {spec.left, spec.top + m_barTop, spec.right, spec.bottom + m_barTop};
    }
    LoadPictures();
    if (g_pGameState) {
        const PlayerProfile& profile = g_pGameState->CurrentProfile();
        // A stored value above the full mark is cut to it: a hint byte of 200 starts the meter at
        // 45.
        m_hintMeter = std::min<float>(profile.hintSeconds, kHintMeterFull);
        m_skipMeter = std::min<float>(profile.skipSeconds, kSkipMeterFull);
    }
}

CInGameBar::~CInGameBar() {
    // Only the registered bar empties the shared item list; a second instance leaves it alone. The
    // list is cleared while g_pInGameBar is still set, so code that runs as the records are
    // deleted can still reach the bar.
    if (g_pInGameBar != this) return;
    ClearItems();
    g_pInGameBar = nullptr;
}

void CInGameBar::LoadPictures() {
    for (int i = 0; i < BAR_BUTTON_COUNT; ++i) {
        m_normal[i] = LoadSprite(kButtons[i].normal);
        m_hover[i] = LoadSprite(kButtons[i].hover);
        m_charge[i] = LoadSprite(kButtons[i].charge);
    }
}

CScene* CInGameBar::BarScene() const {
    // The stored pointer may outlive its scene, so it is only compared with the manager's open
    // scenes and is not dereferenced until a match is found.
    if (!m_scene || !g_pSceneManager) return nullptr;
    for (size_t i = 0; i < g_pSceneManager->GetSceneCount(); ++i)
        if (g_pSceneManager->GetScene(i) == m_scene) return m_scene;
    return nullptr;
}

int16_t CInGameBar::Kind() {
    CScene* scene = BarScene();
    if (!scene || !scene->m_controller) return -1;
    return scene->m_controller->m_kind;
}

bool CInGameBar::IsActive() {
    CScene* scene = BarScene();
    if (scene && scene->m_controller && scene->m_controller->IsCapturingInput()) return false;
    // Book pages are scenes with "books_" in their names, and the bar is inactive while one of
    // them is current.
    if (g_pCurrentScene && StrStrNoCase(g_pCurrentScene->m_sceneName.c_str(), "books_"))
        return false;
    return true;
}

bool CInGameBar::IsButtonShown(int16_t button) {
    const int16_t kind = Kind();
    switch (button) {
        case BAR_MENU:
        case BAR_BOOKS_TAB: return true;
        // -1 (no controller) and PUZZLE_KIND_NONE (a controller of no special kind) both show the
        // inventory, but tips need -1 exactly.
        case BAR_INVENTORY_TAB: return kind == -1 || kind == PUZZLE_KIND_NONE;
        case BAR_LIST_TAB:
        case BAR_HINT: return kind == PUZZLE_KIND_HOG;
        case BAR_INSTRUCTIONS_TAB:
        case BAR_SKIP: return kind == PUZZLE_KIND_PUZZLE;
        case BAR_TIPS: return kind == -1;
        case BAR_PAGE_LEFT: return m_page > 0;
        // There are just two pages, 0 and 1. With 10 items the arrow stays hidden; the 11th brings
        // it up.
        case BAR_PAGE_RIGHT: return m_page == 0 && CountShownItems() > kItemsPerPage;
        default: return false;
    }
}

bool CInGameBar::IsButtonReady(int16_t button) {
    if (button == BAR_HINT) return m_hintMeter >= kHintMeterFull;
    if (button != BAR_SKIP) return true;
    // Skip is judged by the current scene, while IsButtonShown uses the bar's own scene. It needs
    // a scene that allows skipping, a full meter and a controller that does not block it.
    CScene* current = g_pCurrentScene;
    if (!current || !current->GetSkip() || m_skipMeter < kSkipMeterFull) return false;
    return !(current->m_controller && current->m_controller->IsSkipBlocked());
}

int16_t CInGameBar::ButtonAt(int16_t x, int16_t y) {
    if (m_heldItem) return BAR_NONE;
    for (int16_t i = 0; i < BAR_BUTTON_COUNT; ++i)
        if (IsButtonShown(i) && IsButtonReady(i) && platform::PtInRect(m_buttonRects[i], x, y)) return i;
    return BAR_NONE;
}

void CInGameBar::ShowTab(int16_t tab) {
    m_tab = tab;
    m_page = 0;
}

void CInGameBar::PressButton(int16_t button) {
    switch (button) {
        case BAR_MENU: RunBarScript("scene open ui_ingame"); break;
        case BAR_INVENTORY_TAB:
        case BAR_LIST_TAB:
        // All three tabs select the items page. In a puzzle the icons still stay hidden, because
        // DrawItems and ItemAt also ask whether the inventory tab is shown.
        case BAR_INSTRUCTIONS_TAB: ShowTab(BAR_TAB_ITEMS); break;
        case BAR_BOOKS_TAB: ShowTab(BAR_TAB_BOOKS); break;
        case BAR_HINT:
            if (g_pCurrentScene) g_pCurrentScene->OnHintButton();
            break;
        case BAR_SKIP:
            if (g_pCurrentScene) g_pCurrentScene->OnSkipButton();
            // The skip meter is emptied here, whereas the hint meter is left to the code behind
            // OnHintButton.
            m_skipMeter = 0.0f;
            break;
        case BAR_TIPS:
            if (g_pInterface) g_pInterface->m_tipsTimer = kTipsHeld;
            break;
        case BAR_PAGE_LEFT: m_page = static_cast<int16_t>(std::max(0, m_page - 1)); break;
        case BAR_PAGE_RIGHT: m_page = static_cast<int16_t>(std::min(1, m_page + 1)); break;
        default: break;
    }
}

bool CInGameBar::Update(float seconds, CScene* scene) {
    m_scene = scene;
    // New records need their icon and book flag before hit tests or drawing use them.
    SyncItems();
    if (!IsActive()) {
        // Nothing advances while inactive, so a take would keep its script waiting.
        if (m_takeItem) FinishTake();
        return false;
    }
    // A dialog freezes the bar; a tutorial prompt leaves only the test whether the mouse is
    // over it.
    if (g_pDialogue && g_pDialogue->ShowsDialog()) return false;
    if (g_pTutorial && g_pTutorial->IsShown())
        return ButtonAt(MouseX(), MouseY()) != BAR_NONE || MouseY() > kBarZoneY;
    // Animations advance before the hit tests, so an item whose take ends in this update can
    // already be found under the mouse.
    UpdateItems(seconds);
    UpdateMeters(seconds);
    if (g_pInterface && g_pInterface->IsInputAllowed()) {
        m_itemUnderMouse = ItemAt(MouseX(), MouseY());
        m_hoverButton = ButtonAt(MouseX(), MouseY());
        return m_hoverButton != BAR_NONE || MouseY() > kBarZoneY;
    }
    // With input off nothing may stay highlighted, so the results of the last hit test are
    // dropped.
    m_itemUnderMouse = nullptr;
    m_hoverButton = BAR_NONE;
    return false;
}

bool CInGameBar::OnLButtonDown(int16_t x, int16_t y, CScene* scene) {
    m_scene = scene;
    SyncItems();
    if (!IsActive()) return false;
    if (m_heldItem) {
        // Above the bar the click is passed on with the item still held, so the scene can react to
        // it; on the bar it puts the item back.
        if (y <= kBarZoneY) return false;
        DropHeldItem();
        return true;
    }
    if (InventoryItem* item = ItemAt(x, y)) {
        m_heldItem = item;
        if (item->isBook) {
            // The fixed text takes 30 of the 63 usable characters, leaving 33 for the name. A book
            // named "book_x" opens "books_book_x", whose name makes IsActive return false.
            char script[64];
            std::snprintf(script, sizeof script, "sounda book, scene open books_%s",
                          item->name.c_str());
            RunBarScript(script);
            m_heldItem = nullptr;
        }
        return true;
    }
    const int16_t button = ButtonAt(x, y);
    if (button != BAR_NONE) {
        PressButton(button);
        return true;
    }
    // Clicks on empty parts of the bar are consumed too, so they do not reach the scene behind it.
    return y > kBarZoneY;
}

void CInGameBar::Draw(CScene* scene) {
    m_scene = scene;
    SyncItems();
    m_background->DrawAt(0.0f, float(m_barTop), 0.0f, -1, 0.0f);
    DrawButtons();
    // The flying picture is drawn before the icons, so the icons appear on top of it.
    DrawTakeAnimation();
    DrawItems();
}

void CInGameBar::DrawButtons() {
    for (int16_t i = 0; i < BAR_BUTTON_COUNT; ++i) {
        if (!IsButtonShown(i)) continue;
        const float left = float(m_buttonRects[i].left);
        const float top = float(m_buttonRects[i].top);
        if (m_normal[i]) m_normal[i]->DrawAt(left, top, 0.0f, -1, 0.0f);
        if (i == BAR_HINT && m_charge[i]) DrawChargeFill(i, m_hintMeter, kHintMeterFull);
        // While the controller blocks skipping, the fill is left out even if the meter is full.
        if (i == BAR_SKIP && m_charge[i]) {
            CScene* current = g_pCurrentScene;
            if (!(current && current->m_controller && current->m_controller->IsSkipBlocked()))
                DrawChargeFill(i, m_skipMeter, kSkipMeterFull);
        }
        if (i == m_hoverButton && m_hover[i]) m_hover[i]->DrawAt(left, top, 0.0f, -1, 0.0f);
    }
}

void CInGameBar::OnDeviceLost() {
    m_background->OnDeviceLost();
    for (int i = 0; i < BAR_BUTTON_COUNT; ++i)
        for (auto* set : {&m_normal, &m_hover, &m_charge})
            if ((*set)[i]) (*set)[i]->OnDeviceLost();
    // Item sprites belong to the shared records, not to the bar's arrays, so they need their own
    // pass. A sprite added to the bar must be handled here and in OnDeviceReset alike.
    for (const auto& item : g_inventoryItems) {
        if (item->icon) item->icon->OnDeviceLost();
        if (item->picture) item->picture->OnDeviceLost();
    }
}

void CInGameBar::OnDeviceReset() {
    m_background->OnDeviceReset();
    for (int i = 0; i < BAR_BUTTON_COUNT; ++i)
        for (auto* set : {&m_normal, &m_hover, &m_charge})
            if ((*set)[i]) (*set)[i]->OnDeviceReset();
    for (const auto& item : g_inventoryItems) {
        if (item->icon) item->icon->OnDeviceReset();
        if (item->picture) item->picture->OnDeviceReset();
    }
}
