#pragma once
// Edits of real font files for fixtures: a family renamed so no installed face shares it, and a
// horizontal-header ascent changed so glyphs rise above it.

#include <cstdint>
#include <string>

namespace fonts_test {

inline std::string Renamed(std::string bytes, const std::string& from, const std::string& to) {
    auto replaceAll = [&](const std::string& a, const std::string& b) {
        for (size_t at = bytes.find(a); at != std::string::npos; at = bytes.find(a, at + b.size()))
            bytes.replace(at, a.size(), b);
    };
    auto utf16 = [](const std::string& s) {
        std::string out;
        for (char c : s) out += std::string(1, '\0') + c;
        return out;
    };
    replaceAll(utf16(from), utf16(to));
    replaceAll(from, to);
    return bytes;
}

inline uint32_t BigEndian32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}

// False when the file has no horizontal header.
inline bool SetHheaAscender(std::string* bytes, int16_t ascender) {
    const std::string& b = *bytes;
    const size_t tables = size_t(uint8_t(b[4])) << 8 | uint8_t(b[5]);
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + i * 16;
        if (b.compare(record, 4, "hhea") != 0) continue;
        const size_t offset = BigEndian32(b, record + 8);
        (*bytes)[offset + 4] = char(uint16_t(ascender) >> 8);
        (*bytes)[offset + 5] = char(uint16_t(ascender) & 0xFF);
        return true;
    }
    return false;
}

}  // namespace fonts_test
