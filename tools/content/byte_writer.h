#pragma once
// Little-endian bytes for game files, value by value, as the readers take them apart: numbers,
// four-letter tags, counted texts and fixed text fields. Tests also write damaged bytes with it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace content {

class ByteWriter {
public:
    ByteWriter& U8(uint8_t value);
    ByteWriter& I16(int16_t value);
    ByteWriter& I32(int32_t value);
    ByteWriter& U32(uint32_t value);
    ByteWriter& F32(float value);
    // A tag as the game stores it: the four letters as a number with the first letter in the
    // highest byte, little-endian, so the file shows them reversed ("SPRT" -> "TRPS").
    ByteWriter& Tag(std::string_view letters);
    // An i16 length that counts the terminating zero, then the text and the zero; none is a
    // length of 0 with no bytes.
    ByteWriter& Text(const std::optional<std::string>& text);
    // Exactly size bytes: the text cut to size - 1, then zeros.
    ByteWriter& FixedText(std::string_view text, size_t size);
    ByteWriter& Raw(std::string_view bytes);

    const std::string& Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::string m_bytes;
};

}  // namespace content
