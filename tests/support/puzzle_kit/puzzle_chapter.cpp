/*
 * Gathers the rows of a chapter table in memory and writes them out as one text. The adding
 * methods append in call order, without looking for duplicates, and return the chapter for
 * chaining. Text leaves the rows as they are, so it can be called again after more are added.
 */
#include "tests/support/puzzle_kit/puzzle_chapter.h"

#include "tools/content/chapter_tables_writer.h"

namespace puzzle_kit {

PuzzleChapter& PuzzleChapter::Tag(std::string name) {
    m_tags.push_back(std::move(name));
    return *this;
}

PuzzleChapter& PuzzleChapter::Event(std::string name, std::string script) {
    m_events.emplace_back(std::move(name), std::move(script));
    return *this;
}

PuzzleChapter& PuzzleChapter::Captions(std::string key, std::string first, std::string second) {
    m_captions.push_back({std::move(key), std::move(first), std::move(second)});
    return *this;
}

PuzzleChapter& PuzzleChapter::Line(std::string conversation, std::string text) {
    m_lines.emplace_back(std::move(conversation), std::move(text));
    return *this;
}

PuzzleChapter& PuzzleChapter::Item(std::string name, std::string label) {
    m_items.emplace_back(std::move(name), std::move(label));
    return *this;
}

std::string PuzzleChapter::Text(const std::string& startScene) const {
    content::ChapterTableWriter table;
    // The start event comes before the test's own events, which share its section.
    table.Section("events").Event("start", "scene change " + startScene);
    for (const auto& [name, script] : m_events) table.Event(name, script);
    // Unlike the other sections, this one is left out entirely when it has no rows.
    if (!m_items.empty()) table.Section("inventory");
    for (const auto& [name, label] : m_items) table.Item(name, label);
    table.Section("tags");
    for (const std::string& tag : m_tags) table.Tag(tag);
    table.Section("dialogue");
    for (const auto& [conversation, text] : m_lines) table.Line(conversation, "01", "warden", text);
    table.Section("puzzles");
    // Captions stores three strings per row, the last empty by default, so these indices exist.
    for (const auto& row : m_captions) table.Puzzle(row[0], "", 0, row[1], row[2]);
    return table.Text();
}

}  // namespace puzzle_kit
