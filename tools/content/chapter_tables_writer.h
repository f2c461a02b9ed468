#pragma once
// Writes chapter tables ("text\node%d.txt", "text\gen.txt", "text\books.txt") and movie subtitle
// tables ("text\<movie>.txt") as the spreadsheet exports them: cells joined by tabs, rows ended
// by "\r\n", section keyword rows, and the empty row that ends a table.

#include <string>
#include <string_view>
#include <vector>

namespace content {

std::string NodeTablePath(int chapter);
inline constexpr const char* GEN_TABLE_PATH = "text\\gen.txt";
inline constexpr const char* BOOKS_TABLE_PATH = "text\\books.txt";
std::string SubtitleTablePath(std::string_view movie);

// A cell in double quotes with every quote doubled, as the spreadsheet writes text with quotes.
std::string QuotedCell(std::string_view text);

// Rows are written as given: an empty cell vanishes on reading and moves the later cells left,
// so the typed rows below write "0" where a table needs a filler.
class ChapterTableWriter {
public:
    // A line above the first section; the reader skips it.
    ChapterTableWriter& Heading(std::string_view line);
    // "events", "inventory", "tags", "dialogue", "puzzles" or "tutorial".
    ChapterTableWriter& Section(std::string_view keyword);
    ChapterTableWriter& Row(const std::vector<std::string>& cells);
    // A line with no cell: the reader stops there, so rows after it are never read.
    ChapterTableWriter& EndRow();

    ChapterTableWriter& Event(std::string_view name, std::string_view script);
    ChapterTableWriter& Item(std::string_view name, std::string_view label);
    ChapterTableWriter& Tag(std::string_view name);
    // Dialogue and subtitle rows; an empty second text is written as the "0" filler.
    ChapterTableWriter& Line(std::string_view conversation, std::string_view voiceKey,
                             std::string_view speaker, std::string_view text,
                             std::string_view secondText = {}, float start = 0.0f,
                             float end = 0.0f);
    ChapterTableWriter& Puzzle(std::string_view name, std::string_view parameter, int number,
                               std::string_view firstText, std::string_view secondText = {});
    ChapterTableWriter& Tutorial(std::string_view key, int arrow, int boxX, int boxY,
                                 std::string_view text);

    // The table so far, closed by an empty row unless one was written last.
    std::string Text() const;

private:
    std::string m_text;
    bool m_endsEmpty = false;
};

}  // namespace content
