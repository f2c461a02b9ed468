/*
 * Builds the text of a font table in memory through chained calls. Typed rows become cells, cells
 * become one tab-joined line, and RawLine alone appends lines to the row text. The heading is held
 * apart from the rows, so it can be replaced at any point before Text() joins the two.
 */
#include "tools/content/font_table_writer.h"

namespace content {

namespace {

std::string OrFiller(const std::string& cell) { return cell.empty() ? "0" : cell; }

}  // namespace

FontTableWriter::FontTableWriter() : m_heading("Face\tSize\tStyle\tEffect") {}

FontTableWriter& FontTableWriter::Heading(std::string_view line) {
    m_heading = line;
    return *this;
}

FontTableWriter& FontTableWriter::Row(const FontRow& row) {
    return RawRow({row.face, std::to_string(row.points), OrFiller(row.style), OrFiller(row.effect)});
}

FontTableWriter& FontTableWriter::RawRow(const std::vector<std::string>& cells) {
    std::string line;
    // The tab goes before each cell but the first: "a", "" and "b" give "a\t\tb", so an empty cell
    // keeps its tabs here.
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    return RawLine(line);
}

FontTableWriter& FontTableWriter::RawLine(std::string_view line) {
    m_rows += line;
    m_rows += "\r\n";
    return *this;
}

FontTableWriter& FontTableWriter::EndRow() { return RawLine("end"); }

std::string FontTableWriter::Text() const { return m_heading + "\r\n" + m_rows; }

// A row's place in this list is its font number. A new row belongs at the end, since one put in
// the middle would renumber those after it.
std::vector<FontRow> StandardFontRows() {
    return {
        {"DejaVu Sans", 12, "", "shadow"},        // 0
        {"DejaVu Sans", 10, "", "shadow"},        // 1
        {"DejaVu Sans", 11, "bold", "shadow"},    // 2: bar labels, hidden-object list
        {"DejaVu Serif", 14, "bold", "shadow"},   // 3: captions, tutorial pages, pause line 2
        {"DejaVu Serif", 13, "", "shadow"},       // 4: dialogs, conversations, pause line 1
        {"DejaVu Sans", 9, "", ""},               // 5
        {"DejaVu Serif", 12, "", "shadow"},       // 6: help
        {"DejaVu Serif", 14, "", "shadow"},       // 7: credits
        {"DejaVu Serif", 20, "bold", "stroke"},   // 8: the main menu's greeting
        {"DejaVu Sans", 16, "bold", "shadow"},    // 9
        {"DejaVu Sans", 24, "bold", "shadow"},    // 10
        {"DejaVu Sans Mono", 12, "", ""},         // 11
        {"DejaVu Serif", 28, "bold italic", "shadow"},  // 12
    };
}

}  // namespace content
