#pragma once
// An invisible path marker with a type, read by the maze. It has no picture, draws nothing and
// is never hit by a click.

#include <cstdint>

#include "engine/objects/obj_sprite.h"

enum PathType : int16_t {
    PATH_NORMAL = 0,
    PATH_START = 1,
    PATH_END = 2,
};

class CObjPath : public CObjSprite {
public:
    CObjPath();
    ~CObjPath() override;

    // The record and the "SPRT" block, then the "PA7H" block.
    bool Load(MemFile* file) override;
    // No picture: no textures and no sprite.
    bool LoadImage(const char* path) override;

    int16_t m_pathType = PATH_NORMAL;

private:
    void ReadPathBlock(MemFile* file);
};
