#pragma once
// Reading scene-file values: little-endian numbers, counted texts, conditional lists, fixed text
// fields, and the tagged class blocks that follow an object record. Every length and count is
// checked against the bytes left: a value the data cannot hold whole is not stored, and the
// rest of the data is then used up, so every later field keeps its default too.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/objects/conditional_entry.h"
#include "shell/mem_file.h"

// A four-letter tag as a number, the first letter in the highest byte ("SPRT" = 0x53505254).
constexpr uint32_t MakeTag(const char (&letters)[5]) {
    return uint32_t(uint8_t(letters[0])) << 24 | uint32_t(uint8_t(letters[1])) << 16 |
           uint32_t(uint8_t(letters[2])) << 8 | uint32_t(uint8_t(letters[3]));
}

bool ReadRecordBytes(MemFile* file, void* out, size_t size);
bool ReadRecordU8(MemFile* file, uint8_t* out);
bool ReadRecordI16(MemFile* file, int16_t* out);
bool ReadRecordI32(MemFile* file, int32_t* out);
bool ReadRecordU32(MemFile* file, uint32_t* out);
bool ReadRecordF32(MemFile* file, float* out);
// size bytes into a field of that size, its last byte forced to zero.
bool ReadRecordFixedText(MemFile* file, char* out, size_t size);

// An i16 length n that counts the terminating zero, then n bytes; n <= 0 is none (no bytes
// follow). A length beyond the data gives none. The copy is always terminated.
// False only when the data ended; out is then none.
bool ReadRecordText(MemFile* file, OwnedText* out);
// An i16 count, then that many condition / value text pairs appended to out. A list text with
// no characters (n <= 0) is empty, never none. A negative count reads no entry; a count the
// data cannot hold reads the entries that are there.
bool ReadConditionalList(MemFile* file, std::vector<ConditionalEntry>* out);

// The head of an optional class block: true, with the block's field count, when the next four
// bytes are the tag. Otherwise the read position goes back to where the tag would begin.
bool ReadBlockHeader(MemFile* file, uint32_t tag, int16_t* count);

// How many of a class block's fields are read: field 1 always, then up to the count; a count of
// 0, a negative count or one above the number of fields reads them all.
constexpr int BlockFieldLimit(int16_t count, int fields) {
    return count <= 0 || count > fields ? fields : count;
}

// How many of the object record's 29 fields are read: a count of 0 reads none, a count below 0
// or above 29 reads them all.
inline constexpr int kObjectRecordFields = 29;
constexpr int RecordFieldLimit(int16_t count) {
    return count == 0 ? 0 : count < 0 || count > kObjectRecordFields ? kObjectRecordFields : count;
}
