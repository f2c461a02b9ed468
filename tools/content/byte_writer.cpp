/*
 * Appends values to one growing string; wider numbers are split by shifts and passed to U8 lowest
 * byte first, so the host's byte order doesn't matter. Each writer returns the object, so calls
 * can be chained in file order.
 */
#include "tools/content/byte_writer.h"

#include <cstring>

namespace content {

ByteWriter& ByteWriter::U8(uint8_t value) {
    m_bytes.push_back(char(value));
    return *this;
}

ByteWriter& ByteWriter::I16(int16_t value) {
    const uint16_t v = uint16_t(value);
    return U8(uint8_t(v)).U8(uint8_t(v >> 8));
}

ByteWriter& ByteWriter::I32(int32_t value) { return U32(uint32_t(value)); }

ByteWriter& ByteWriter::U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(value >> (8 * i)));
    return *this;
}

ByteWriter& ByteWriter::F32(float value) {
    uint32_t bits;
    // Copies the bit pattern, where a cast would convert the value: 1.0f is 0x3F800000, written as
    // 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    return U32(bits);
}

ByteWriter& ByteWriter::Tag(std::string_view letters) {
    uint32_t value = 0;
    // Short tags are filled with spaces and letters past the fourth are ignored.
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | uint8_t(i < letters.size() ? letters[i] : ' ');
    return U32(value);
}

ByteWriter& ByteWriter::Text(const std::optional<std::string>& text) {
    if (!text) return I16(0);
    // An empty text that is present gets length 1 and its zero, so it stays distinct from none.
    I16(int16_t(text->size() + 1));
    m_bytes.append(*text);
    return U8(0);
}

ByteWriter& ByteWriter::FixedText(std::string_view text, size_t size) {
    // With size 0, size - 1 below would wrap around to a huge number.
    if (size == 0) return *this;
    const size_t kept = text.size() < size - 1 ? text.size() : size - 1;
    m_bytes.append(text.substr(0, kept));
    m_bytes.append(size - kept, '\0');
    return *this;
}

ByteWriter& ByteWriter::Raw(std::string_view bytes) {
    m_bytes.append(bytes);
    return *this;
}

}  // namespace content
