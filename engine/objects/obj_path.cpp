/*
 * Reads a path type from the scene record for the maze; it refuses every picture, so the sprite
 * part has nothing to draw.
 */
#include "engine/objects/obj_path.h"

#include "engine/objects/class_blocks.h"

CObjPath::CObjPath() {
    m_classId = CLASS_PATH;
    m_position = platform::D3DXVECTOR3{400.0f, 300.0f, 5000.0f};
}

CObjPath::~CObjPath() = default;

bool CObjPath::LoadImage(const char*) { return false; }

bool CObjPath::Load(MemFile* file) {
    const bool loaded = CObjSprite::Load(file);
    ReadPathBlock(file);
    return loaded;
}

void CObjPath::ReadPathBlock(MemFile* file) {
    ReadClassBlock<PathBlockLayout>(file, m_pathType);
}
