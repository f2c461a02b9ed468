#pragma once
// Writes the font table "text\font.txt": a heading line, then one row per numbered font (face,
// point size, style words, effect words) joined by tabs and ended by "\r\n". Empty cells vanish
// on reading and the reader carries missing cells over from the row before, so the typed rows
// write "0" for "no style" and "no effect".

#include <string>
#include <string_view>
#include <vector>

namespace content {

inline constexpr const char* FONT_TABLE_PATH = "text\\font.txt";

struct FontRow {
    std::string face;
    int points = 12;
    std::string style;   // "bold", "italic", "bold italic" or empty
    std::string effect;  // "shadow", "stroke", "shadow stroke" or empty
};

class FontTableWriter {
public:
    FontTableWriter();  // starts with the usual heading line
    FontTableWriter& Heading(std::string_view line);  // replaces the heading
    FontTableWriter& Row(const FontRow& row);
    // Cells written as given (a fixture for cells that are missing or odd).
    FontTableWriter& RawRow(const std::vector<std::string>& cells);
    // A line as given, without cutting it into cells.
    FontTableWriter& RawLine(std::string_view line);
    // A line too short to be a row: the reader stops there.
    FontTableWriter& EndRow();
    std::string Text() const;

private:
    std::string m_heading;
    std::string m_rows;
};

// Thirteen rows on DejaVu faces that suit every caller's font number.
std::vector<FontRow> StandardFontRows();

}  // namespace content
