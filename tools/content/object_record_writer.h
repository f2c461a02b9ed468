#pragma once
// Object records of scene files and the sprite's class block, written byte for byte as the game
// reads them, so tests and the scene-file writer can build objects field by field.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/objects/class_blocks.h"
#include "tools/content/byte_writer.h"

namespace content {

struct RecordEntry {
    std::string condition;
    std::string value;
};

struct RecordPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Every field of the record, in file order; the count says how many are written (0: none,
// below 0 or above 29: all 29). Texts that are none are written as a length of 0.
struct ObjectRecord {
    int16_t fieldCount = 29;
    std::string name;                          // 1: 256 bytes
    std::optional<std::string> description;    // 2
    float x = 0.0f, y = 0.0f, z = 0.0f;        // 3-5
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;  // 6-8
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // 9-12
    std::optional<std::string> event;          // 13
    std::vector<RecordEntry> descriptions;     // 14
    std::vector<RecordEntry> events;           // 15
    float scaleX = 1.0f;                       // 16
    std::optional<std::string> visibleCondition;  // 17
    float scaleY = -1.0f;                      // 18: -1 means the same as x
    float scaleZ = -1.0f;                      // 19
    uint8_t reserved1 = 1;                     // 20
    uint8_t locked = 0;                        // 21
    uint8_t ignoreClicks = 0;                  // 22
    std::optional<std::string> soundFile;      // 23
    uint8_t soundFlag = 0;                     // 24
    int16_t soundStartFrame = 0;               // 25
    int16_t defaultCursor = 0;                 // 26
    std::vector<RecordEntry> cursors;          // 27
    std::vector<RecordPoint> polygon;          // 28
    std::optional<int16_t> polygonCount;       // 28: a count other than the points', for damage
    uint8_t reserved2 = 0;                     // 29
};

// The record from its i16 count on (the class tag is not included).
void WriteObjectRecord(ByteWriter* out, const ObjectRecord& record);
std::string ObjectRecordBytes(const ObjectRecord& record);

// The "SPRT" block: its tag, count and the fields the count asks for (field 1 always; 0,
// below 0 or above 5: all five).
struct SpriteBlock {
    using Layout = SpriteBlockLayout;
    int16_t count = 5;
    int16_t scrollMode = 0;
    float scrollSpeed = 1000.0f;
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    auto Fields() const { return std::tie(scrollMode, scrollSpeed, yaw, pitch, roll); }
};
void WriteSpriteBlock(ByteWriter* out, const SpriteBlock& block);


}  // namespace content
