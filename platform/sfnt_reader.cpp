#include "platform/sfnt_reader.h"

#include <cstdint>
#include <optional>

namespace platform {

namespace {

constexpr uint32_t Tag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 |
           uint32_t(uint8_t(t[2])) << 8 | uint32_t(uint8_t(t[3]));
}

// Big-endian fields at checked offsets; a read past the end gives nothing.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool Has(size_t offset, size_t length) const {
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }
    std::optional<uint32_t> U32(size_t offset) const {
        if (!Has(offset, 4)) return std::nullopt;
        return uint32_t(Byte(offset)) << 24 | uint32_t(Byte(offset + 1)) << 16 |
               uint32_t(Byte(offset + 2)) << 8 | uint32_t(Byte(offset + 3));
    }
    std::optional<uint16_t> U16(size_t offset) const {
        if (!Has(offset, 2)) return std::nullopt;
        return uint16_t(Byte(offset) << 8 | Byte(offset + 1));
    }
    std::optional<int16_t> I16(size_t offset) const {
        auto v = U16(offset);
        if (!v) return std::nullopt;
        return int16_t(*v);
    }
    std::string_view Slice(size_t offset, size_t length) const {
        return Has(offset, length) ? m_bytes.substr(offset, length) : std::string_view{};
    }

private:
    uint8_t Byte(size_t offset) const { return uint8_t(m_bytes[offset]); }
    std::string_view m_bytes;
};

struct Table {
    size_t offset = 0;
    size_t length = 0;
};

std::optional<Table> FindTable(const Reader& r, size_t directory, uint32_t tag) {
    auto count = r.U16(directory + 4);
    if (!count) return std::nullopt;
    for (size_t i = 0; i < *count; ++i) {
        size_t record = directory + 12 + i * 16;
        auto recordTag = r.U32(record);
        auto offset = r.U32(record + 8);
        auto length = r.U32(record + 12);
        if (!recordTag || !offset || !length) return std::nullopt;
        if (*recordTag != tag) continue;
        if (!r.Has(*offset, *length)) return std::nullopt;
        return Table{*offset, *length};
    }
    return std::nullopt;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | cp >> 6));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | cp >> 12));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | cp >> 18));
        out.push_back(char(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string Utf16BeToUtf8(std::string_view s) {
    std::string out;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        uint32_t unit = uint32_t(uint8_t(s[i])) << 8 | uint8_t(s[i + 1]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < s.size()) {
            uint32_t low = uint32_t(uint8_t(s[i + 2])) << 8 | uint8_t(s[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
        AppendUtf8(out, unit);
    }
    return out;
}

// Name id 1 as Windows reads it: a Windows name in US English first, then any Windows name,
// then a Macintosh Roman one.
std::string FamilyName(const Reader& r, const Table& name) {
    auto count = r.U16(name.offset + 2);
    auto stringsAt = r.U16(name.offset + 4);
    if (!count || !stringsAt) return {};
    int bestRank = 0;
    std::string best;
    for (size_t i = 0; i < *count; ++i) {
        size_t rec = name.offset + 6 + i * 12;
        auto platformId = r.U16(rec);
        auto language = r.U16(rec + 4);
        auto nameId = r.U16(rec + 6);
        auto length = r.U16(rec + 8);
        auto offset = r.U16(rec + 10);
        if (!platformId || !language || !nameId || !length || !offset) break;
        if (*nameId != 1 || *length == 0) continue;
        int rank = *platformId == 3 ? (*language == 0x409 ? 3 : 2) : *platformId == 1 ? 1 : 0;
        if (rank <= bestRank) continue;
        size_t at = name.offset + *stringsAt + *offset;
        if (at + *length > name.offset + name.length) continue;
        std::string_view raw = r.Slice(at, *length);
        if (raw.empty()) continue;
        std::string text;
        if (*platformId == 3) {
            text = Utf16BeToUtf8(raw);
        } else {
            for (char c : raw) AppendUtf8(text, uint8_t(c));
        }
        if (text.empty()) continue;
        bestRank = rank;
        best = std::move(text);
    }
    return best;
}

std::optional<SfntFace> ReadFace(const Reader& r, size_t directory, int index) {
    auto version = r.U32(directory);
    if (!version || (*version != 0x00010000u && *version != Tag("true") && *version != Tag("OTTO")))
        return std::nullopt;
    auto name = FindTable(r, directory, Tag("name"));
    auto head = FindTable(r, directory, Tag("head"));
    auto hhea = FindTable(r, directory, Tag("hhea"));
    if (!name || !head || !hhea || head->length < 54 || hhea->length < 36) return std::nullopt;

    SfntFace face;
    face.index = index;
    face.family = FamilyName(r, *name);
    auto upem = r.U16(head->offset + 18);
    auto macStyle = r.U16(head->offset + 44);
    auto ascender = r.I16(hhea->offset + 4);
    auto descender = r.I16(hhea->offset + 6);
    if (face.family.empty() || !upem || *upem < 16 || !ascender || !descender) return std::nullopt;
    face.unitsPerEm = *upem;
    face.italic = (*macStyle & 2) != 0;
    face.weight = (*macStyle & 1) ? 700 : 400;
    face.cellAscent = *ascender;
    face.cellDescent = -*descender;

    if (auto os2 = FindTable(r, directory, Tag("OS/2")); os2 && os2->length >= 78) {
        auto weight = r.U16(os2->offset + 4);
        auto selection = r.U16(os2->offset + 62);
        auto winAscent = r.U16(os2->offset + 74);
        auto winDescent = r.U16(os2->offset + 76);
        if (weight && *weight >= 1 && *weight <= 1000) face.weight = *weight;
        if (selection) face.italic = (*selection & 1) != 0;
        if (winAscent && winDescent && *winAscent + *winDescent > 0) {
            face.cellAscent = *winAscent;
            face.cellDescent = *winDescent;
        }
    }
    if (face.cellAscent + face.cellDescent <= 0) return std::nullopt;
    return face;
}

}  // namespace

std::vector<SfntFace> ReadSfntFaces(std::string_view bytes) {
    Reader r(bytes);
    std::vector<SfntFace> faces;
    auto version = r.U32(0);
    if (!version) return faces;
    if (*version != Tag("ttcf")) {
        if (auto face = ReadFace(r, 0, 0)) faces.push_back(std::move(*face));
        return faces;
    }
    auto count = r.U32(8);
    if (!count) return faces;
    // A collection's count comes from the file: faces are read only while their offsets exist.
    for (uint32_t i = 0; i < *count && r.Has(12 + size_t(i) * 4, 4); ++i) {
        auto offset = r.U32(12 + size_t(i) * 4);
        if (auto face = ReadFace(r, *offset, int(i))) faces.push_back(std::move(*face));
    }
    return faces;
}

}  // namespace platform
