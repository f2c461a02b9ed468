/*
 * Takes values off a MemFile in file order, moving its position past each one. Numbers and texts
 * are copied by ReadRecordBytes, which takes a value whole or not at all; on a shortage the
 * position jumps to the end, so later reads of one byte or more fail too. ReadBlockHeader instead
 * looks ahead, and leaves the position alone when the tag is absent.
 */
#include "engine/objects/object_record.h"

#include <cstring>

namespace {

// Never negative, even for a null file or a position outside the data, so callers can cast the
// result to size_t.
int32_t BytesLeft(const MemFile* file) {
    if (!file || !file->data || file->pos < 0 || file->pos >= file->size) return 0;
    return file->size - file->pos;
}

// What the data can no longer hold ends the reading: every later value keeps its default.
void UseUp(MemFile* file) {
    if (file && file->pos < file->size) file->pos = file->size;
}

// The first byte is the lowest: 34 12 gives 0x1234 on a machine of either byte order.
uint32_t LittleEndian(const uint8_t* bytes, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint32_t(bytes[i]) << (8 * i);
    return value;
}

}  // namespace

bool ReadRecordBytes(MemFile* file, void* out, size_t size) {
    if (size == 0) return true;
    if (!out || size_t(BytesLeft(file)) < size) {
        UseUp(file);
        return false;
    }
    std::memcpy(out, file->data + file->pos, size);
    file->pos += int32_t(size);
    return true;
}

bool ReadRecordU8(MemFile* file, uint8_t* out) { return ReadRecordBytes(file, out, 1); }

bool ReadRecordI16(MemFile* file, int16_t* out) {
    uint8_t b[2];
    if (!ReadRecordBytes(file, b, 2)) return false;
    *out = int16_t(uint16_t(LittleEndian(b, 2)));
    return true;
}

bool ReadRecordI32(MemFile* file, int32_t* out) {
    uint32_t v;
    if (!ReadRecordU32(file, &v)) return false;
    *out = int32_t(v);
    return true;
}

bool ReadRecordU32(MemFile* file, uint32_t* out) {
    uint8_t b[4];
    if (!ReadRecordBytes(file, b, 4)) return false;
    *out = LittleEndian(b, 4);
    return true;
}

bool ReadRecordF32(MemFile* file, float* out) {
    uint32_t bits;
    if (!ReadRecordU32(file, &bits)) return false;
    // Copies the bit pattern; a plain conversion would turn 0x3F800000 into 1065353216.0 instead
    // of 1.0.
    std::memcpy(out, &bits, 4);
    return true;
}

bool ReadRecordFixedText(MemFile* file, char* out, size_t size) {
    if (size == 0) return true;
    if (!ReadRecordBytes(file, out, size)) return false;
    out[size - 1] = '\0';
    return true;
}

bool ReadRecordText(MemFile* file, OwnedText* out) {
    out->reset();
    int16_t length = 0;
    if (!ReadRecordI16(file, &length)) return false;
    if (length <= 0) return true;
    // Checked before the allocation: a length of 5 with 3 bytes left uses up those 3 and leaves
    // out none.
    if (BytesLeft(file) < length) {
        UseUp(file);
        return false;
    }
    OwnedText text(new char[size_t(length) + 1]);
    ReadRecordBytes(file, text.get(), size_t(length));
    text[length] = '\0';
    *out = std::move(text);
    return true;
}

bool ReadConditionalList(MemFile* file, std::vector<ConditionalEntry>* out) {
    int16_t count = 0;
    if (!ReadRecordI16(file, &count)) return false;
    for (int16_t i = 0; i < count; ++i) {
        ConditionalEntry entry;
        // A pair cut short is dropped, while the pairs already appended stay in out.
        const bool whole = ReadRecordText(file, &entry.condition) && ReadRecordText(file, &entry.value);
        if (!whole) return false;
        if (!entry.condition) entry.condition = MakeOwnedText("");
        if (!entry.value) entry.value = MakeOwnedText("");
        out->push_back(std::move(entry));
    }
    return true;
}

bool ReadBlockHeader(MemFile* file, uint32_t tag, int16_t* count) {
    int32_t start = 0;
    if (MemFileGetPos(file, &start) != 0) return false;
    uint8_t b[4];
    if (BytesLeft(file) >= 4) {
        std::memcpy(b, file->data + file->pos, 4);
        // The tag is stored as a little-endian number, so "SPRT" (0x53505254) lies in the file as
        // the letters TRPS.
        if (LittleEndian(b, 4) == tag) {
            file->pos += 4;
            *count = 0;
            // When the data ends here the count stays 0 and the block still counts as found.
            ReadRecordI16(file, count);
            return true;
        }
    }
    MemFileSetPos(file, &start);
    return false;
}
