/*
 * Looks up pieces by name and index, going on after a miss so that each place is written, with
 * null where nothing was found, and one message can give the number found.
 */
#include "controllers/puzzles/kit/indexed_pieces.h"

#include <cstdio>

#include "engine/scene/scene.h"

bool BindIndexedPieces(CScene* scene, const char* key, const char* name, int16_t count,
                       CGameObject** pieces) {
    int16_t found = 0;
    for (int16_t i = 0; i < count; ++i) {
        pieces[i] = scene && name ? scene->FindObject(name, i, CLASS_NONE) : nullptr;
        if (pieces[i]) ++found;
    }
    if (found == count) return true;
    std::fprintf(stderr, "moorfen: %s: the scene %s has %d of %d objects \"%s\"\n",
                 key ? key : "", scene ? scene->m_sceneName.c_str() : "(none)", int(found),
                 int(count), name ? name : "");
    return false;
}
