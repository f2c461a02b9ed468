#include "engine/game/inventory_item.h"

#include "engine/objects/obj_sprite.h"

void (*g_inventoryItemGone)(InventoryItem* item) = nullptr;

InventoryItem::InventoryItem() = default;

InventoryItem::~InventoryItem() {
    if (g_inventoryItemGone) g_inventoryItemGone(this);
}
