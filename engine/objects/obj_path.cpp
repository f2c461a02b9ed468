#include "engine/objects/obj_path.h"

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
    int16_t count = 0;
    // The count is read and not used: the block always holds its one field.
    if (!ReadBlockHeader(file, kPathBlockTag, &count)) return;
    ReadRecordI16(file, &m_pathType);
}
