#pragma once
// One inventory or book row of a chapter table, as the table reader builds it. The in-game bar
// owns these records once it exists and adds its own parts (book flag, icon and picture); the
// reader fills only what the table and the profile give.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/fixed_text.h"

class CObjSprite;

struct InventoryItem {
    InventoryItem();
    // Tells the bar first, so it never keeps a reference to a record the tables dropped.
    ~InventoryItem();
    InventoryItem(const InventoryItem&) = delete;
    InventoryItem& operator=(const InventoryItem&) = delete;

    FixedText<16> name;
    std::optional<std::string> label;  // the item's caption
    // ItemState, from the profile: its book state for a "book_" name, else its item state.
    int16_t state = 0;
    int16_t row = 0;    // index within its inventory section, and so into the profile's states
    // The bar's parts, filled by CInGameBar::AddItemRecord.
    uint8_t isBook = 0;
    uint8_t barReady = 0;
    std::unique_ptr<CObjSprite> picture;  // the take animation's picture, while it runs
    std::unique_ptr<CObjSprite> icon;     // 64 x 64
};
