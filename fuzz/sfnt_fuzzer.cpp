// TrueType and OpenType files (and collections) as the font registry reads them.

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/sfnt_reader.h"
#include "tools/content/dejavu_fonts.h"

// Finding no faces is a fine result for a broken font. A face that is returned must be usable:
// named, with an index that is not negative and an em size that can be divided by.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const platform::SfntFace& face : platform::ReadSfntFaces(bytes)) {
        FUZZ_CHECK(!face.family.empty());
        FUZZ_CHECK(face.index >= 0);
        FUZZ_CHECK(face.unitsPerEm > 0);
    }
    return 0;
}

namespace {

// Stops at the end of the bytes instead of failing: 01 02 gives 258, but 1 if the second byte is
// missing. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended over the value.
uint32_t BigEndian(std::string_view bytes, size_t offset, size_t length) {
    uint32_t value = 0;
    for (size_t i = 0; i < length && offset + i < bytes.size(); ++i)
        value = value << 8 | uint8_t(bytes[offset + i]);
    return value;
}

// Writes the highest byte first: 258 in two bytes is 01 02.
void PutBigEndian(std::string* out, uint32_t value, size_t length) {
    for (size_t i = length; i-- > 0;) out->push_back(char(value >> (8 * i) & 0xFF));
}

// A copy of the font holding only the tables the reader looks at, so the seed stays small.
std::string KeepTables(std::string_view font, const std::vector<std::string_view>& keep) {
    // The bytes are a view into the source font, which must outlive the list.
    struct Kept {
        uint32_t tag;
        std::string_view bytes;
    };
    std::vector<Kept> tables;
    const uint32_t count = BigEndian(font, 4, 2);
    for (uint32_t i = 0; i < count; ++i) {
        // A 12-byte header, then 16 bytes a table: tag, checksum, offset, length. Table 2 has its
        // record at 44.
        const size_t record = 12 + i * 16;
        const uint32_t tag = BigEndian(font, record, 4);
        const uint32_t offset = BigEndian(font, record + 8, 4);
        const uint32_t length = BigEndian(font, record + 12, 4);
        // The sum is made in 64 bits, as a large offset and length could wrap in 32 and pass the
        // test. Tables keep the font's own order, not that of the wanted list.
        for (std::string_view wanted : keep)
            if (tag == BigEndian(wanted, 0, 4) && offset + uint64_t(length) <= font.size())
                tables.push_back({tag, font.substr(offset, length)});
    }
    std::string out;
    PutBigEndian(&out, BigEndian(font, 0, 4), 4);
    PutBigEndian(&out, uint32_t(tables.size()), 2);
    // The three binary search fields of the header, left zero.
    out.append(6, '\0');
    size_t offset = 12 + tables.size() * 16;
    for (const Kept& t : tables) {
        PutBigEndian(&out, t.tag, 4);
        PutBigEndian(&out, 0, 4);
        PutBigEndian(&out, uint32_t(offset), 4);
        PutBigEndian(&out, uint32_t(t.bytes.size()), 4);
        // Tables start at multiples of 4, so one of 54 bytes takes 56, while its record keeps the
        // true length of 54.
        offset += (t.bytes.size() + 3) / 4 * 4;
    }
    for (const Kept& t : tables) {
        out.append(t.bytes);
        // Must add the same padding as counted above, or later offsets would miss their tables.
        // The outer modulo adds nothing when the length is already a multiple of 4.
        out.append((4 - t.bytes.size() % 4) % 4, '\0');
    }
    return out;
}

// A collection of one or more faces: the header, the offsets, then the faces' bytes. The faces'
// table offsets are from the file's start, so each face is rebased behind the header.
std::string Collection(const std::vector<std::string>& faces) {
    std::string out = "ttcf";
    PutBigEndian(&out, 0x00010000, 4);
    PutBigEndian(&out, uint32_t(faces.size()), 4);
    // Three faces put the first one at 12 + 3 * 4 = 24.
    size_t offset = 12 + faces.size() * 4;
    std::vector<size_t> starts;
    for (const std::string& face : faces) {
        starts.push_back(offset);
        PutBigEndian(&out, uint32_t(offset), 4);
        offset += face.size();
    }
    for (size_t f = 0; f < faces.size(); ++f) {
        // A copy, so the caller's face stays valid as a font of its own.
        std::string face = faces[f];
        const uint32_t count = BigEndian(face, 4, 2);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t field = 12 + i * 16 + 8;
            std::string moved;
            // With four tables a face's first table is at 76; in a face starting at 24 it becomes
            // 100. Four bytes replace four, so the later records do not move.
            PutBigEndian(&moved, BigEndian(face, field, 4) + uint32_t(starts[f]), 4);
            face.replace(field, 4, moved);
        }
        out += face;
    }
    return out;
}

}  // namespace

void fuzz::MakeSeeds(SeedSink& seeds) {
    const std::vector<std::string_view> tables = {"head", "hhea", "OS/2", "name"};
    std::vector<std::string> faces;
    for (const char* file : {content::DEJAVU_SANS, content::DEJAVU_SANS_BOLD,
                             content::DEJAVU_SANS_OBLIQUE}) {
        std::optional<std::string> font = content::ReadDejaVuFont(file);
        // A font that cannot be read is skipped, and the collection is made from those found.
        if (!font) continue;
        faces.push_back(KeepTables(*font, tables));
        seeds.Add(file, faces.back());
    }
    if (!faces.empty()) {
        seeds.Add("collection", Collection(faces));
        // Reduces an already reduced face again, to give the reader a font with one of its tables
        // missing.
        seeds.Add("without_os2", KeepTables(faces[0], {"head", "hhea", "name"}));
    }
}
