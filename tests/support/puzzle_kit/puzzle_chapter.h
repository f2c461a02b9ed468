#pragma once
// Chapter 1's table for a puzzle test: tags, events, conversation lines and puzzle captions.

#include <string>
#include <utility>
#include <vector>

namespace puzzle_kit {

// Chapter 1's table: its "start" event opens the first scene of the game.
class PuzzleChapter {
public:
    PuzzleChapter& Tag(std::string name);
    PuzzleChapter& Event(std::string name, std::string script);
    // A puzzle row: the captions of the controller with this key.
    PuzzleChapter& Captions(std::string key, std::string first, std::string second = {});
    PuzzleChapter& Line(std::string conversation, std::string text);
    // An inventory row: an item scripts can take and use.
    PuzzleChapter& Item(std::string name, std::string label);

    std::string Text(const std::string& startScene) const;

private:
    std::vector<std::string> m_tags;
    std::vector<std::pair<std::string, std::string>> m_events;
    std::vector<std::vector<std::string>> m_captions;
    std::vector<std::pair<std::string, std::string>> m_lines;
    std::vector<std::pair<std::string, std::string>> m_items;
};

}  // namespace puzzle_kit
