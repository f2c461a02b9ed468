#pragma once
// The objects of one scene in creation order, which is the order of their records in the scene
// file. The list owns them; scenes walk it for every search, draw and update.

#include <memory>
#include <vector>

#include "engine/objects/game_object.h"

using ObjectList = std::vector<std::unique_ptr<CGameObject>>;
