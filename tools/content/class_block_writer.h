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

struct ParticleBlock {
    using Layout = ParticleBlockLayout;
    int16_t count = 28;
    float red = 1.0f, green = 1.0f, blue = 1.0f;             // 1-3
    float velocityX = 0.0f, velocityY = 0.0f, velocityZ = 0.0f;  // 4-6
    int16_t density = 0;                                     // 7
    float frequency = 0.0f;                                  // 8
    int16_t intensity = 1;                                   // 9
    int16_t radius = 0;                                      // 10
    float bounce = 0.0f;                                     // 11
    int16_t maxBounces = 0;                                  // 12
    float particleSize = 1.0f;                               // 13
    float lifespan = 1.0f;                                   // 14
    int16_t type = 0;                                        // 15
    uint8_t cycle = 0;                                       // 16
    float onTime = 0.0f, offTime = 0.0f;                     // 17-18
    uint8_t glow = 0;                                        // 19
    uint8_t preLoad = 0;                                     // 20
    float wiggleFactor = 0.0f, wiggleSpeed = 0.0f;           // 21-22
    float gravity = 0.0f;                                    // 23
    float fadeIn = 0.0f, fadeOut = 0.0f;                     // 24-25
    int16_t varianceX = 0, varianceY = 0, varianceZ = 0;     // 26-28
    auto Fields() const {
        return std::tie(red, green, blue, velocityX, velocityY, velocityZ, density, frequency,
                        intensity, radius, bounce, maxBounces, particleSize, lifespan, type, cycle,
                        onTime, offTime, glow, preLoad, wiggleFactor, wiggleSpeed, gravity, fadeIn,
                        fadeOut, varianceX, varianceY, varianceZ);
    }
};
void WriteParticleBlock(ByteWriter* out, const ParticleBlock& block);

}  // namespace content
