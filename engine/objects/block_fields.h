#pragma once
// Class blocks described once: a block's values struct lists its fields in file order in a static
// Visit (`template <class Self, class Field> static constexpr void Visit(Self& v, Field&& field)`,
// calling field(&v.member) for each field; fields are u8, i16, u32 or f32), and the game's reader
// and the content library's writer both walk that list, so the two cannot disagree on a field's
// place or width.

#include <cstdint>

#include "engine/objects/object_record.h"
#include "shell/mem_file.h"

inline bool ReadBlockValue(MemFile* file, uint8_t* value) { return ReadRecordU8(file, value); }
inline bool ReadBlockValue(MemFile* file, int16_t* value) { return ReadRecordI16(file, value); }
inline bool ReadBlockValue(MemFile* file, uint32_t* value) { return ReadRecordU32(file, value); }
inline bool ReadBlockValue(MemFile* file, float* value) { return ReadRecordF32(file, value); }

// The number of fields a block lists.
template <class Values>
constexpr int CountBlockFields() {
    Values values{};
    int count = 0;
    Values::Visit(values, [&count](auto*) { ++count; });
    return count;
}

// The first `fields` fields of the block into values; the others keep theirs.
template <class Values>
void ReadBlockFields(MemFile* file, int fields, Values* values) {
    int read = 0;
    Values::Visit(*values, [&](auto* field) {
        if (read++ < fields) ReadBlockValue(file, field);
    });
}
