// The font table: the input is "text\font.txt".

#include <string>
#include <vector>

#include "engine/game/interface_fonts.h"
#include "engine/game/leading_number.h"
#include "fuzz/support/fuzz_support.h"
#include "shell/file_cache.h"
#include "tools/content/font_table_writer.h"

// Packs the input into a "text" archive, reads it back through the file cache as the font table,
// and checks the rows that come out. Any bytes must give a successful read, with no more rows than
// input bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteArchive("text", {{kFontTableFile, fuzz::AsText(data, size)}})) return 0;
    CFileCache cache;
    std::vector<FontTableRow> rows;
    FUZZ_CHECK(ReadFontTable(&rows));
    FUZZ_CHECK(rows.size() <= size);
    // A row may carry these four style bits in any mix; one bit outside them fails the mask test
    // below.
    constexpr uint32_t kStyles =
        FONT_STYLE_BOLD | FONT_STYLE_ITALIC | FONT_STYLE_SHADOW | FONT_STYLE_STROKE;
    for (const FontTableRow& row : rows) {
        FUZZ_CHECK((row.style & ~kStyles) == 0);
        FUZZ_CHECK(row.face.size() < 32 && row.points.size() < 32);
        // The height is dropped on purpose: the call only has to cope with whatever number the
        // cell holds, such as the seed's 99999999999, too large for a 32-bit int.
        FontHeightForPoints(LeadingInt(row.points.c_str()));
    }
    return 0;
}

void fuzz::MakeSeeds(SeedSink& seeds) {
    content::FontTableWriter table;
    for (const content::FontRow& row : content::StandardFontRows()) table.Row(row);
    seeds.Add("standard", table.Text());
    content::FontTableWriter odd;
    odd.Row({"DejaVu Sans", 12, "bold italic", "shadow stroke"})
        .RawRow({"DejaVu Serif"})
        .RawRow({std::string(40, 'f'), "-2147483648", std::string(40, 's'), "0"})
        .RawRow({"Mono", "99999999999", "BOLD", "Shadow"})
        .RawLine(std::string(600, 'x'))
        .EndRow()
        .Row({"never read", 9, "", ""});
    seeds.Add("odd_rows", odd.Text());
}
