/*
 * Turns the bytes of a font file into a list of its usable faces, each with a family name, a
 * weight, a slant and line metrics. ReadSfntFaces opens the faces one by one in FreeType. ReadFace
 * then checks a face's tables and fills in the numbers, taking the name from FamilyName, which
 * picks one name record and converts it to UTF-8. A face that fails a check is left out and the
 * rest are still read. Nothing in the result points back into FreeType or the input.
 */
#include "platform/sfnt_reader.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

namespace platform {

namespace {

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

// Reads two bytes at a time, high byte first; an odd last byte is ignored. The casts through
// uint8_t stop bytes from 0x80 up turning negative before the shift.
std::string Utf16BeToUtf8(std::string_view s) {
    std::string out;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        uint32_t unit = uint32_t(uint8_t(s[i])) << 8 | uint8_t(s[i + 1]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < s.size()) {
            uint32_t low = uint32_t(uint8_t(s[i + 2])) << 8 | uint8_t(s[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                // A surrogate pair is one character: D83D DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600. The extra step of 2 here, with the loop's own, passes all four
                // bytes.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Half a pair on its own is no character, so U+FFFD stands in for it.
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
        AppendUtf8(out, unit);
    }
    return out;
}

// FreeType library handles, released at the end of the read.
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;
struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;

// Name id 1 as Windows reads it: a Windows name in US English first, then any Windows name,
// then a Macintosh Roman one. FreeType's own family name prefers the typographic family (name id
// 16), which is not the name the game's font table registers faces by.
std::string FamilyName(FT_Face face) {
    int bestRank = 0;
    std::string best;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
        if (name.name_id != TT_NAME_ID_FONT_FAMILY || name.string_len == 0) continue;
        const bool windows = name.platform_id == TT_PLATFORM_MICROSOFT;
        int rank = windows ? (name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 3 : 2)
                           : name.platform_id == TT_PLATFORM_MACINTOSH ? 1 : 0;
        // An equal rank does not replace the earlier record, so the first of several equals wins.
        // Names from other platforms rank 0 and stop here too.
        if (rank <= bestRank) continue;
        std::string_view raw(reinterpret_cast<const char*>(name.string), name.string_len);
        std::string text;
        if (windows) {
            text = Utf16BeToUtf8(raw);
        } else {
            for (char c : raw) AppendUtf8(text, uint8_t(c));
        }
        // A Windows name of a single byte converts to nothing; the rank is raised only after this
        // check, so such a record cannot block a lower one that has text.
        if (text.empty()) continue;
        bestRank = rank;
        best = std::move(text);
    }
    return best;
}

std::optional<SfntFace> ReadFace(FT_Face ft, int index) {
    if (!FT_IS_SFNT(ft)) return std::nullopt;
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HEAD));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    if (!head || !hhea) return std::nullopt;

    SfntFace face;
    face.index = index;
    face.family = FamilyName(ft);
    if (face.family.empty() || head->Units_Per_EM < 16) return std::nullopt;
    face.unitsPerEm = head->Units_Per_EM;
    face.italic = (head->Mac_Style & 2) != 0;
    face.weight = (head->Mac_Style & 1) ? 700 : 400;
    face.cellAscent = hhea->Ascender;
    // The header counts the descender as negative below the baseline, the cell as positive: -500
    // becomes 500. The OS/2 figure below is already positive and is taken as it is.
    face.cellDescent = -hhea->Descender;

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. When the table is there, its italic
    // bit replaces the Mac style's, but a weight outside 1 to 1000 leaves the 400 or 700 set
    // above.
    if (os2 && os2->version != 0xFFFFu) {
        if (os2->usWeightClass >= 1 && os2->usWeightClass <= 1000) face.weight = os2->usWeightClass;
        face.italic = (os2->fsSelection & 1) != 0;
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            face.cellAscent = os2->usWinAscent;
            face.cellDescent = os2->usWinDescent;
        }
    }
    if (face.cellAscent + face.cellDescent <= 0) return std::nullopt;
    return face;
}

}  // namespace

// FreeType reads straight from the caller's bytes, which must stay in place until this returns.
// The library is declared before the faces so that it is destroyed after them.
std::vector<SfntFace> ReadSfntFaces(std::string_view bytes) {
    std::vector<SfntFace> faces;
    FT_Library raw = nullptr;
    if (bytes.empty() || FT_Init_FreeType(&raw) != 0) return faces;
    LibraryPtr library(raw);
    auto open = [&](FT_Long index) {
        FT_Face face = nullptr;
        FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                           FT_Long(bytes.size()), index, &face);
        return FacePtr(face);
    };
    FacePtr first = open(0);
    if (!first) return faces;
    // Taken before the loop, because the first pass moves the face out of first.
    const FT_Long count = first->num_faces;
    for (FT_Long i = 0; i < count; ++i) {
        FacePtr face = i == 0 ? std::move(first) : open(i);
        if (!face) continue;
        if (auto info = ReadFace(face.get(), int(i))) faces.push_back(std::move(*info));
    }
    return faces;
}

}  // namespace platform
