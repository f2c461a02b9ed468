#pragma once
// Pieces that share one name and are told apart by their order in the scene (the n-th object
// whose image path holds the name, as scripts count them). A missing one is reported once,
// with the controller's key, like the pieces of the binder.

#include <cstdint>

class CGameObject;
class CScene;

// Fills pieces[0 .. count - 1] with the first count objects holding the name, in scene order;
// false when the scene has fewer (the places left over hold null).
bool BindIndexedPieces(CScene* scene, const char* key, const char* name, int16_t count,
                       CGameObject** pieces);
