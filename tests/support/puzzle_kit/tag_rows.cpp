/*
 * Reads and sets a row of numbered tags through the game, making each name from a format and an
 * index that starts at 0.
 */
#include "tests/support/puzzle_kit/tag_rows.h"

#include <cstdio>

#include "tests/support/puzzle_kit/puzzle_game.h"

namespace puzzle_kit {

namespace {

std::string TagName(const char* format, int index) {
    char name[64];
    std::snprintf(name, sizeof name, format, index);
    return name;
}

}  // namespace

std::vector<int16_t> ReadTagRow(const PuzzleGame& game, const char* format, int count) {
    std::vector<int16_t> values;
    for (int i = 0; i < count; ++i) values.push_back(game.Tag(TagName(format, i)));
    return values;
}

// With the format "glass%d" the values 3 and 5 give the single script "tag glass0 3, tag glass1
// 5".
bool WriteTagRow(PuzzleGame& game, const char* format, const std::vector<int16_t>& values) {
    std::string script;
    for (size_t i = 0; i < values.size(); ++i)
        script += (i ? ", tag " : "tag ") + TagName(format, int(i)) + " " +
                  std::to_string(values[i]);
    game.Script(script);
    return game.Settle(kQuickFrameMs);
}

}  // namespace puzzle_kit
