/*
 * Builds a table as one string: the typed rows turn their values into cells and pass them to Row,
 * which joins them and ends the line. Row and EndRow keep m_endsEmpty in step with the last line
 * written, and Text uses it to decide whether a closing row is still needed. Cells are not quoted
 * on the way, so a caller wraps text in QuotedCell first where it needs that.
 */
#include "tools/content/chapter_tables_writer.h"

#include <cstdio>

namespace content {

namespace {

// %g keeps six significant digits and drops trailing zeros: 12.5f gives "12.5", 0 gives "0" and
// 1234.567f gives "1234.57". From a million up it switches to an exponent, as in "1e+06".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string FillerIfEmpty(std::string_view text) {
    return text.empty() ? std::string("0") : std::string(text);
}

}  // namespace

std::string NodeTablePath(int chapter) {
    return "text\\node" + std::to_string(chapter) + ".txt";
}

std::string SubtitleTablePath(std::string_view movie) {
    return "text\\" + std::string(movie) + ".txt";
}

std::string QuotedCell(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // The extra quote goes in ahead of the original, so a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

ChapterTableWriter& ChapterTableWriter::Heading(std::string_view line) {
    return Row({std::string(line)});
}

ChapterTableWriter& ChapterTableWriter::Section(std::string_view keyword) {
    return Row({std::string(keyword)});
}

ChapterTableWriter& ChapterTableWriter::Row(const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) m_text += '\t';
        m_text += cells[i];
    }
    m_text += "\r\n";
    // A row written after EndRow clears the flag, so Text closes the table again.
    m_endsEmpty = false;
    return *this;
}

ChapterTableWriter& ChapterTableWriter::EndRow() {
    m_text += "\r\n";
    m_endsEmpty = true;
    return *this;
}

ChapterTableWriter& ChapterTableWriter::Event(std::string_view name, std::string_view script) {
    return Row({std::string(name), std::string(script)});
}

ChapterTableWriter& ChapterTableWriter::Item(std::string_view name, std::string_view label) {
    return Row({std::string(name), std::string(label)});
}

ChapterTableWriter& ChapterTableWriter::Tag(std::string_view name) {
    return Row({std::string(name)});
}

ChapterTableWriter& ChapterTableWriter::Line(std::string_view conversation,
                                             std::string_view voiceKey, std::string_view speaker,
                                             std::string_view text, std::string_view secondText,
                                             float start, float end) {
    // The conversation and the text get no filler, so an empty one would shift the cells after it.
    // The times always fill their cells, since zero is written as "0".
    return Row({std::string(conversation), FillerIfEmpty(voiceKey), FillerIfEmpty(speaker),
                std::string(text), FillerIfEmpty(secondText), Number(start), Number(end)});
}

ChapterTableWriter& ChapterTableWriter::Puzzle(std::string_view name, std::string_view parameter,
                                               int number, std::string_view firstText,
                                               std::string_view secondText) {
    std::vector<std::string> cells = {std::string(name), FillerIfEmpty(parameter),
                                      std::to_string(number), std::string(firstText)};
    // As the last cell, the second text can be left out without moving another one, so it needs no
    // filler.
    if (!secondText.empty()) cells.emplace_back(secondText);
    return Row(cells);
}

ChapterTableWriter& ChapterTableWriter::Tutorial(std::string_view key, int arrow, int boxX,
                                                 int boxY, std::string_view text) {
    // Both box coordinates share one cell: 120 and 40 give "120 40", so the row has four cells.
    return Row({std::string(key), std::to_string(arrow),
                std::to_string(boxX) + " " + std::to_string(boxY), std::string(text)});
}

std::string ChapterTableWriter::Text() const {
    // The closing row goes into the returned copy only, so more rows can be added after a call. A
    // table with no rows comes out as a single empty one.
    return m_endsEmpty ? m_text : m_text + "\r\n";
}

}  // namespace content
