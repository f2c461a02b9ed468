#pragma once
// The class blocks that follow an object record in a scene file, beside the sprite's "SPRT"
// block (object_record_writer.h): "2DSP" animations, "BNKX" video sprites, "HOTS" hot spots,
// "ITEM" items, "PA7H" paths and "SYST" particle systems. Each is its tag, an i16 count and the
// fields the count asks for (field 1 always; 0, below 0 or above the number of fields: all).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/objects/particle_block.h"
#include "engine/objects/video_block.h"
#include "tools/content/byte_writer.h"

namespace content {

struct AnimBlock {
    int16_t count = 7;
    uint32_t flags = 0;
    float fps = 10.0f;
    float interval = 0.0f;
    int16_t loops = 0;
    int16_t framesPerIncrement = 0;
    int16_t startFrame = 0;
    int16_t soundDirection = 0;
};
void WriteAnimBlock(ByteWriter* out, const AnimBlock& block);

// The fields and their defaults are the game's own (engine/objects/video_block.h). The game reads
// the count and ignores it: the block always holds its one field.
struct VideoBlock : VideoBlockValues {
    int16_t count = 1;
};
void WriteVideoBlock(ByteWriter* out, const VideoBlock& block);

struct HotSpotBlock {
    int16_t count = 3;
    std::optional<std::string> mouseOverObject;
    std::optional<std::string> mouseOverSound;
    std::optional<std::string> clickSound;
};
void WriteHotSpotBlock(ByteWriter* out, const HotSpotBlock& block);

// Its tag is the item class tag itself: an item written without it takes the next item's
// record for its block, so items always carry one.
struct ItemBlock {
    int16_t count = 3;
    int16_t partOfSet = 0;
    int16_t bonusRound = 0;
    int16_t required = 0;
};
void WriteItemBlock(ByteWriter* out, const ItemBlock& block);

// The count is read and ignored: one field.
struct PathBlock {
    int16_t count = 1;
    int16_t pathType = 0;
};
void WritePathBlock(ByteWriter* out, const PathBlock& block);

// The fields and their defaults are the game's own (engine/objects/particle_block.h).
struct ParticleBlock : ParticleBlockValues {
    int16_t count = kParticleBlockFields;
};
void WriteParticleBlock(ByteWriter* out, const ParticleBlock& block);

}  // namespace content
