#pragma once
// The in-game bar: the strip at the bottom of every scene that shows the interface, with its ten
// buttons, the inventory and books pages, the take animation and the hint and skip meters. One
// object, made first of the engine's objects and kept to shut-down.

#include <cstdint>
#include <memory>

#include "engine/game/inventory_item.h"
#include "platform/win_types.h"

class CEventLoop;
class CObjSprite;
class CScene;

enum BarButton : int16_t {
    BAR_NONE = -1,
    BAR_MENU = 0,
    BAR_INVENTORY_TAB = 1,
    BAR_LIST_TAB = 2,
    BAR_INSTRUCTIONS_TAB = 3,
    BAR_BOOKS_TAB = 4,
    BAR_HINT = 5,
    BAR_SKIP = 6,
    BAR_TIPS = 7,
    BAR_PAGE_LEFT = 8,
    BAR_PAGE_RIGHT = 9,
    BAR_BUTTON_COUNT = 10,
};

enum BarTab : int16_t { BAR_TAB_ITEMS = 0, BAR_TAB_BOOKS = 1 };

inline constexpr float kHintMeterFull = 45.0f;
inline constexpr float kSkipMeterFull = 120.0f;
// Points below this row belong to the bar, whatever the height of its picture.
inline constexpr int16_t kBarZoneY = 652;
inline constexpr int16_t kSlotLeft = 168;
inline constexpr int16_t kSlotStep = 69;
inline constexpr int16_t kItemsPerPage = 10;
inline constexpr const char* kBarPicture = "interface\\uibar.png";
inline constexpr const char* kTakeSound = "sounds\\take.ogg";

class CInGameBar;
extern CInGameBar* g_pInGameBar;

class CInGameBar {
public:
    // Registers g_pInGameBar, loads the background and the button pictures, takes the meters
    // from the current profile.
    CInGameBar();
    ~CInGameBar();
    CInGameBar(const CInGameBar&) = delete;
    CInGameBar& operator=(const CInGameBar&) = delete;

    // True when the mouse is over the bar.
    bool Update(float seconds, CScene* scene);
    void Draw(CScene* scene);
    // True when the bar took the click.
    bool OnLButtonDown(int16_t x, int16_t y, CScene* scene);
    bool IsActive();
    bool IsButtonShown(int16_t button);
    bool IsButtonReady(int16_t button);
    // BAR_NONE while an item is held.
    int16_t ButtonAt(int16_t x, int16_t y);
    void PressButton(int16_t button);
    void OnDeviceLost();
    void OnDeviceReset();
    // The tab at its first page.
    void ShowTab(int16_t tab);

    // Inventory and books. The records are the chapter tables' (g_inventoryItems); the bar adds
    // its parts to each the first time it sees it.
    // Appends a record to the chapter's list, with the bar's parts.
    void AddItemRecord(std::unique_ptr<InventoryItem> item);
    void ClearItems();
    // True when a take animation started, which sends "take" to the waiter at its end.
    bool TakeItem(const char* name, CEventLoop* waiter, bool show, int16_t x, int16_t y);
    void FinishTake();
    void UseItem(const char* name);
    void DropHeldItem();
    bool HasItem(const char* name);
    bool HasUsedItem(const char* name);
    int16_t CountShownItems();
    InventoryItem* ItemAt(int16_t x, int16_t y);
    void DrawHeldItem(int16_t x, int16_t y, float scale);
    void DrawTakeAnimation();
    InventoryItem* HeldItem() const { return m_heldItem; }
    // A record the chapter tables are deleting: no pointer of the bar may keep it.
    void Forget(InventoryItem* item);

    // Read and set by the scripts, the scenes, the save and the tests.
    int16_t m_tab = BAR_TAB_ITEMS;
    int16_t m_page = 0;
    float m_hintMeter = 0.0f;
    float m_skipMeter = 0.0f;
    int16_t m_barTop = 768;
    int16_t m_hoverButton = BAR_NONE;
    CScene* m_scene = nullptr;
    platform::RECT m_buttonRects[BAR_BUTTON_COUNT] = {};

    InventoryItem* m_heldItem = nullptr;
    InventoryItem* m_itemUnderMouse = nullptr;
    InventoryItem* m_usingItem = nullptr;
    float m_useTimer = 0.0f;
    InventoryItem* m_takeItem = nullptr;
    float m_takeValue = 0.0f;
    int16_t m_takeState = 0;  // 0 idle, 1 to 8
    int16_t m_takeStartX = 0, m_takeStartY = 0;
    int16_t m_takeSlotX = 0, m_takeSlotY = 0;
    CEventLoop* m_takeWaiter = nullptr;

private:
    void LoadPictures();
    void DrawButtons();
    void DrawChargeFill(int16_t button, float meter, float full);
    void DrawItems();
    void UpdateMeters(float seconds);
    void UpdateItems(float seconds);
    // Prepares records the bar has not seen yet.
    void SyncItems();
    void PrepareItem(InventoryItem* item);
    // The scene of the last update, draw or click while it is still open; else none.
    CScene* BarScene() const;
    void SetUsed(InventoryItem* item);
    void StoreState(InventoryItem* item);
    bool IsTabItem(const InventoryItem& item) const;
    int16_t Kind();  // the PuzzleKind of the bar's scene's controller, -1 without one

    std::unique_ptr<CObjSprite> m_background;
    std::unique_ptr<CObjSprite> m_normal[BAR_BUTTON_COUNT];
    std::unique_ptr<CObjSprite> m_hover[BAR_BUTTON_COUNT];
    std::unique_ptr<CObjSprite> m_charge[BAR_BUTTON_COUNT];
};
