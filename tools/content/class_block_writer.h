#pragma once
// The class blocks that follow an object record in a scene file, beside the sprite's "SPRT"
// block (object_record_writer.h): "2DSP" animations, "BNKX" video sprites, "HOTS" hot spots,
// "ITEM" items, "PA7H" paths and "SYST" particle systems. Each is its tag, an i16 count and the
// fields the count asks for, as its layout in engine/objects/class_blocks.h says; each struct
// below ties its fields to that layout in file order.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "engine/objects/class_blocks.h"
#include "engine/objects/particle_block.h"

#include "tools/content/byte_writer.h"

namespace content {

struct AnimBlock {
    using Layout = AnimBlockLayout;
    int16_t count = 7;
    uint32_t flags = 0;
    float fps = 10.0f;
    float interval = 0.0f;
    int16_t loops = 0;
    int16_t framesPerIncrement = 0;
    int16_t startFrame = 0;
    int16_t soundDirection = 0;
    auto Fields() const {
        return std::tie(flags, fps, interval, loops, framesPerIncrement, startFrame, soundDirection);
    }
};
void WriteAnimBlock(ByteWriter* out, const AnimBlock& block);

// The game reads the count and ignores it: the block always holds its one field.
struct VideoBlock {
    using Layout = VideoBlockLayout;
    int16_t count = 1;
    uint8_t loop = 1;
    auto Fields() const { return std::tie(loop); }
};
void WriteVideoBlock(ByteWriter* out, const VideoBlock& block);

struct HotSpotBlock {
    using Layout = HotSpotBlockLayout;
    int16_t count = 3;
    std::optional<std::string> mouseOverObject;
    std::optional<std::string> mouseOverSound;
    std::optional<std::string> clickSound;
    auto Fields() const { return std::tie(mouseOverObject, mouseOverSound, clickSound); }
};
void WriteHotSpotBlock(ByteWriter* out, const HotSpotBlock& block);

// Its tag is the item class tag itself: an item written without it takes the next item's
// record for its block, so items always carry one.
struct ItemBlock {
    using Layout = ItemBlockLayout;
    int16_t count = 3;
    int16_t partOfSet = 0;
    int16_t bonusRound = 0;
    int16_t required = 0;
    auto Fields() const { return std::tie(partOfSet, bonusRound, required); }
};
void WriteItemBlock(ByteWriter* out, const ItemBlock& block);

// The count is read and ignored: one field.
struct PathBlock {
    using Layout = PathBlockLayout;
    int16_t count = 1;
    int16_t pathType = 0;
    auto Fields() const { return std::tie(pathType); }
};
void WritePathBlock(ByteWriter* out, const PathBlock& block);

// The fields and their defaults are the game's own (engine/objects/particle_block.h).
struct ParticleBlock : ParticleBlockValues {
    using Layout = ParticleBlockLayout;
    int16_t count = 28;
};
void WriteParticleBlock(ByteWriter* out, const ParticleBlock& block);

}  // namespace content
