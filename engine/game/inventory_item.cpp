/*
 * Takes a dying record out of the in-game bar, if one exists.
 */
#include "engine/game/inventory_item.h"

#include "engine/game/in_game_bar.h"
#include "engine/objects/obj_sprite.h"

InventoryItem::InventoryItem() = default;

InventoryItem::~InventoryItem() {
    if (g_pInGameBar) g_pInGameBar->Forget(this);
}
