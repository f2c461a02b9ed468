/*
 * Keeps the carried items and books: taking, holding, using, finding and drawing them. The records
 * live in the shared list g_inventoryItems, and a slot is simply an item's position among the
 * carried records of the open tab, so ItemAt, DrawItems and TakeItem have to count in the same
 * way. A take is stored in the profile at once and then animated through eight states, whereas a
 * use is stored only when its fade ends. One item at a time can be held, one can fade and one can
 * fly, each tracked by a raw pointer that must be dropped before its record is deleted.
 */
#include <algorithm>
#include <cstdio>

#include "engine/game/chapter_tables.h"
#include "engine/game/game_state.h"
#include "engine/game/in_game_bar.h"
#include "engine/game/interface.h"
#include "engine/objects/obj_sprite.h"
#include "engine/scene/event_loop.h"
#include "engine/scene/puzzle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/sound_manager.h"
#include "shell/text_util.h"

namespace {

constexpr uint32_t kLabelColour = 0xCEFFFFFF;
constexpr int16_t kLabelFont = 2;

// Case is ignored and the first match wins, so a later record with the same name cannot be reached
// by name.
InventoryItem* FirstNamed(const char* name) {
    if (!name) return nullptr;
    for (const auto& item : g_inventoryItems)
        if (CompareNoCase(item->name.c_str(), name) == 0) return item.get();
    return nullptr;
}

std::unique_ptr<CObjSprite> ItemPicture(const InventoryItem& item, const char* suffix) {
    char path[96];
    if (item.isBook) {
        std::snprintf(path, sizeof path, "inventory\\books\\%s%s", item.name.c_str(), suffix);
    } else {
        // Item pictures depend on the chapter number at the moment of loading: "key" in chapter 3
        // gives "inventory\node3\key_ico.png". The profile's node must therefore be set before
        // records are prepared. Books use one folder for all chapters.
        const int node = g_pGameState ? g_pGameState->GetNode() : 0;
        std::snprintf(path, sizeof path, "inventory\\node%d\\%s%s", node, item.name.c_str(),
                      suffix);
    }
    auto sprite = std::make_unique<CObjSprite>();
    sprite->SetImage(path);
    return sprite;
}

void DrawSpriteScaled(CObjSprite* sprite, float x, float y, float scale, int16_t alpha) {
    // The scale is put back afterwards, so a lit or shrunken draw leaves no trace on the sprite's
    // next use.
    const platform::D3DXVECTOR3 saved = sprite->m_scale;
    sprite->m_scale.x = scale;
    sprite->m_scale.y = scale;
    sprite->DrawAt(x, y, 0.0f, alpha, 0.0f);
    sprite->m_scale = saved;
}

}  // namespace

void CInGameBar::AddItemRecord(std::unique_ptr<InventoryItem> item) {
    if (!item) return;
    PrepareItem(item.get());
    g_inventoryItems.push_back(std::move(item));
}

void CInGameBar::PrepareItem(InventoryItem* item) {
    // The name alone decides: "book_" anywhere in it, in any case, makes the record a book. That
    // picks its tab, its picture folder and its profile table.
    item->isBook = StrStrNoCase(item->name.c_str(), "book_") ? 1 : 0;
    // The large picture is loaded only when a take is animated; the icon is needed from the start.
    item->picture.reset();
    item->icon = ItemPicture(*item, "_ico.png");
    item->barReady = 1;
}

void CInGameBar::SyncItems() {
    for (const auto& item : g_inventoryItems)
        if (!item->barReady) PrepareItem(item.get());
}

void CInGameBar::ClearItems() {
    g_inventoryItems.clear();
}

void CInGameBar::Forget(InventoryItem* item) {
    if (m_heldItem == item) m_heldItem = nullptr;
    if (m_itemUnderMouse == item) m_itemUnderMouse = nullptr;
    if (m_usingItem == item) m_usingItem = nullptr;
    // FinishTake still touches the item's picture, so Forget has to run while the record is alive.
    // It also releases the script waiting for the take.
    if (m_takeItem == item) FinishTake();
}

bool CInGameBar::IsTabItem(const InventoryItem& item) const {
    // An item being used stays ITEM_CARRIED until its fade ends, so it keeps its slot meanwhile.
    return item.state == ITEM_CARRIED && (item.isBook != 0) == (m_tab == BAR_TAB_BOOKS);
}

void CInGameBar::StoreState(InventoryItem* item) {
    if (!g_pGameState) return;
    // The profile's accessors ignore rows past its tables.
    if (item->isBook)
        g_pGameState->SetBookState(item->row, static_cast<uint8_t>(item->state));
    else
        g_pGameState->SetItemState(item->row, static_cast<uint8_t>(item->state));
}

void CInGameBar::SetUsed(InventoryItem* item) {
    item->state = ITEM_USED;
    StoreState(item);
    if (m_usingItem == item) m_usingItem = nullptr;
}

bool CInGameBar::TakeItem(const char* name, CEventLoop* waiter, bool show, int16_t x, int16_t y) {
    SyncItems();
    InventoryItem* item = FirstNamed(name);
    // An unknown name changes nothing: not the tab, not the scene's buttons.
    if (!item) return false;
    // An earlier take is ended first so that its waiter gets its "take" event before m_takeWaiter
    // is overwritten.
    if (m_takeItem) FinishTake();
    if (show && g_pSoundManager) g_pSoundManager->PlaySound(kTakeSound, 0, false, false, false);
    if (item->isBook) {
        m_tab = BAR_TAB_BOOKS;
    } else {
        m_tab = BAR_TAB_ITEMS;
        CScene* scene = BarScene();
        // Clearing the puzzle kind makes IsButtonShown accept the inventory tab; otherwise the new
        // item would stay hidden behind the list or instructions tab.
        if (scene && scene->m_controller) scene->m_controller->m_kind = PUZZLE_KIND_NONE;
    }
    // Counts the carried items of the same sort ahead of this one, which gives its slot. A fading
    // item is left out because its place is about to close.
    int16_t before = 0;
    for (const auto& other : g_inventoryItems) {
        if (other.get() == item) break;
        if (other->state == ITEM_CARRIED && other->isBook == item->isBook &&
            other.get() != m_usingItem)
            ++before;
    }
    m_page = before >= kItemsPerPage ? 1 : 0;
    item->state = ITEM_CARRIED;
    // Stored before the animation, so a save made while the item is still flying already contains
    // it.
    StoreState(item);
    if (!show) return false;
    // The animation advances only while the bar is updated: elsewhere the take ends at once.
    if (!g_pInterface || !g_pCurrentScene || !g_pCurrentScene->m_showInterface || !IsActive())
        return false;
    if (!item->picture) item->picture = ItemPicture(*item, "_inv.png");
    const int16_t slot = static_cast<int16_t>(before - (m_page == 1 ? kItemsPerPage : 0));
    m_takeItem = item;
    m_takeValue = 0.25f;
    m_takeState = 1;
    m_takeWaiter = waiter;
    m_takeStartX = static_cast<int16_t>(x - 128);
    m_takeStartY = static_cast<int16_t>(y - 128);
    // With 12 items before it, the item goes to page 1, slot 2: 168 + 69 * 2 - 96 = 210. The -96
    // is half a 64-pixel slot (+32) less the same 128 that is taken off the start point.
    m_takeSlotX = static_cast<int16_t>(kSlotLeft + kSlotStep * slot - 96);
    m_takeSlotY = static_cast<int16_t>(m_barTop + 55 - 96);
    return true;
}

void CInGameBar::FinishTake() {
    if (m_takeItem) m_takeItem->picture.reset();
    m_takeValue = 0.0f;
    m_takeState = 0;
    m_takeItem = nullptr;
    // The waiter is copied and all take fields are cleared before the event is sent, because the
    // resumed script may call TakeItem again at once.
    CEventLoop* waiter = m_takeWaiter;
    m_takeWaiter = nullptr;
    // The script engine is the only waiter; one that is gone hears nothing.
    if (waiter && waiter == g_pEventLoop) waiter->EventDone("take", nullptr);
}

void CInGameBar::UpdateItems(float seconds) {
    if (m_takeState > 0) {
        // State 1 grows from 0.25 to 1 in 0.6 s, states 2 to 7 pulse between 1 and 0.75 at 0.2 s
        // each, and state 8 flies to the slot in 0.8 s: about 2.6 s in all. The value is clamped
        // at each turn, so a long frame advances one state at most.
        const float step = 1.25f * seconds;
        if (m_takeState == 8) {
            m_takeValue -= step;
            if (m_takeValue <= 0.0f) FinishTake();
        } else if (m_takeState == 1 || m_takeState % 2 == 1) {
            m_takeValue += step;
            if (m_takeValue >= 1.0f) {
                m_takeValue = 1.0f;
                ++m_takeState;
            }
        } else {
            m_takeValue -= step;
            if (m_takeValue <= 0.75f) {
                m_takeValue = 0.75f;
                ++m_takeState;
            }
        }
    }
    if (m_usingItem) {
        // Starting from 1, the timer runs out after a third of a second.
        m_useTimer -= 3.0f * seconds;
        if (m_useTimer <= 0.0f) SetUsed(m_usingItem);
    }
}

void CInGameBar::UseItem(const char* name) {
    SyncItems();
    // Only one item can fade, so an unfinished one is marked used now; otherwise its pointer would
    // be overwritten and its state never stored.
    if (m_usingItem) SetUsed(m_usingItem);
    // A null or empty name, or "this", means the item in hand. With nothing in hand no new fade
    // starts.
    InventoryItem* item =
        !name || !name[0] || CompareNoCase(name, "this") == 0 ? m_heldItem : FirstNamed(name);
    if (!item) return;
    if (item == m_heldItem) m_heldItem = nullptr;
    m_usingItem = item;
    m_useTimer = 1.0f;
}

void CInGameBar::DropHeldItem() { m_heldItem = nullptr; }

bool CInGameBar::HasItem(const char* name) {
    const InventoryItem* item = FirstNamed(name);
    // Used items count as well, so this stays true once the item has been taken and used.
    return item && (item->state == ITEM_CARRIED || item->state == ITEM_USED);
}

bool CInGameBar::HasUsedItem(const char* name) {
    const InventoryItem* item = FirstNamed(name);
    return item && item->state == ITEM_USED;
}

int16_t CInGameBar::CountShownItems() {
    SyncItems();
    int16_t count = 0;
    for (const auto& item : g_inventoryItems)
        if (IsTabItem(*item) && item.get() != m_takeItem) ++count;
    return count;
}

InventoryItem* CInGameBar::ItemAt(int16_t x, int16_t y) {
    if (m_heldItem) return nullptr;
    // Only the items tab is closed off during puzzles; books stay clickable.
    if (m_tab == BAR_TAB_ITEMS && !IsButtonShown(BAR_INVENTORY_TAB)) return nullptr;
    SyncItems();
    int16_t k = 0;
    for (const auto& item : g_inventoryItems) {
        // A flying item has not reached its slot.
        if (!IsTabItem(*item) || item.get() == m_takeItem) continue;
        const bool onPage = m_page == 0 ? k < kItemsPerPage : k >= kItemsPerPage;
        if (onPage) {
            // Slots are 64 wide at a step of 69, leaving 5 dead pixels between them. Slot 3 covers
            // x 375 to 438.
            const int32_t left = kSlotLeft + kSlotStep * (m_page == 0 ? k : k - kItemsPerPage);
            const int32_t top = m_barTop + 61;
            if (x >= left && x < left + 64 && y >= top && y < top + 64) return item.get();
        }
        ++k;
    }
    return nullptr;
}

void CInGameBar::DrawHeldItem(int16_t x, int16_t y, float scale) {
    if (!m_heldItem || !m_heldItem->icon) return;
    // The offset of 32 is half an icon's 64 pixels, placing the icon around the given point.
    DrawSpriteScaled(m_heldItem->icon.get(), float(x - 32), float(y - 32), scale, -1);
}

void CInGameBar::DrawTakeAnimation() {
    if (!m_takeItem || !m_takeItem->picture || m_takeState == 0) return;
    float scale = m_takeValue;
    // Only the growing phase fades in, from alpha 63 at 0.25 to 255 at 1.
    const int16_t alpha = m_takeState == 1 ? static_cast<int16_t>(m_takeValue * 255.0f) : 255;
    float x = m_takeStartX, y = m_takeStartY;
    if (m_takeState == 8) {
        // The picture stops shrinking at a quarter of its size while the move goes on to the end.
        // Halfway, a start of 400 and a slot of 210 give x = 305.
        scale = std::max(scale, 0.25f);
        x = float(static_cast<int32_t>(m_takeValue * m_takeStartX + (1.0f - m_takeValue) * m_takeSlotX));
        y = float(static_cast<int32_t>(m_takeValue * m_takeStartY + (1.0f - m_takeValue) * m_takeSlotY));
    }
    DrawSpriteScaled(m_takeItem->picture.get(), x, y, scale, alpha);
}

void CInGameBar::DrawItems() {
    if (m_tab == BAR_TAB_ITEMS && !IsButtonShown(BAR_INVENTORY_TAB)) return;
    CScene* scene = BarScene();
    const int32_t y = m_barTop + 55;
    int32_t x = kSlotLeft;
    // Moves the icons after a flying or fading item by a part of one step. At m_takeValue 0.5 they
    // stand 34 pixels to the right; at m_useTimer 0.25 they stand 51 to the left. Both reach about
    // a full step as the animation ends, so the icons do not jump when the slots are renumbered.
    int32_t shift = 0;
    int16_t k = 0;
    // The same page rule as in ItemAt; if the two differed, clicks would hit other items than
    // those drawn.
    auto onPage = [this](int16_t n) { return m_page == 0 ? n < kItemsPerPage : n >= kItemsPerPage; };
    for (const auto& owned : g_inventoryItems) {
        InventoryItem* item = owned.get();
        if (item == m_takeItem) {
            if (m_takeState == 8) {
                // The items after it slide right to open its slot.
                if (onPage(k)) shift = static_cast<int32_t>((1.0f - m_takeValue) * kSlotStep);
                ++k;
            }
        } else if (IsTabItem(*item)) {
            if (onPage(k)) {
                int16_t alpha = 255;
                // The held item stays in its slot at half strength to show where it belongs.
                if (item == m_heldItem) alpha = 128;
                else if (item == m_usingItem) alpha = static_cast<int16_t>(m_useTimer * 255.0f);
                const bool lit = item == m_heldItem || item == m_itemUnderMouse;
                if (item->icon)
                    DrawSpriteScaled(item->icon.get(), float(x + shift), float(y), lit ? 1.0f : 0.9f,
                                     alpha);
                if (lit && scene && item->label && g_pInterface) {
                    const char* label = item->label->c_str();
                    // Labels normally start 100 pixels left of the slot, which would be x = 68 for
                    // the first one. A label wider than 64 there starts at 168 instead; both
                    // rectangles are 264 wide.
                    const bool wide = x == kSlotLeft &&
                                      g_pInterface->MeasureText(kLabelFont, label).width > 64;
                    const platform::RECT rect = wide
                        ? platform::RECT{kSlotLeft, y + 60, 432, y + 80}
                        : platform::RECT{x - 100, y + 60, x + 164, y + 80};
                    scene->m_textList.AddText(kLabelFont, rect, kLabelColour, label, alpha,
                                              wide ? 0 : 1);
                }
                // Moves on only for items drawn on this page, so the first icon of page 1 starts
                // at kSlotLeft again.
                x += kSlotStep;
            }
            ++k;
            // The items after a fading one slide left into its place.
            if (item == m_usingItem && onPage(k))
                shift = -static_cast<int32_t>((1.0f - m_useTimer) * kSlotStep);
        }
        // Page 0 is complete after ten slots, but page 1 has to run through the whole list.
        if (m_page == 0 && k >= kItemsPerPage) break;
    }
}
