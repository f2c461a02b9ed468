/*
 * Reads the tab-separated message table into rows and finds a message by scanning them for its
 * key. Loading settles which column supplies the text, so lookups see one text per row. Duplicate
 * keys are all kept, and the lookup chosen decides whether the first or the last counts.
 */
#include "engine/game/interface_texts.h"

#include <cstring>

#include "shell/mem_file.h"
#include "shell/text_util.h"

namespace {

constexpr int kLineSize = 512;
constexpr size_t kLastLineOfTable = 4;  // a line this short or shorter ends the table

// A third column replaces the text unless it is a filler: "0" or a single character.
bool IsReplacement(const std::string& cell) {
    return cell.size() > 1 && CompareNoCase(cell.c_str(), "0") != 0;
}

// A null dst just tests whether the key exists, and a null key is looked up as an empty one.
bool FindInterfaceText(const std::vector<InterfaceText>& rows, const char* key, char* dst,
                       size_t dstSize, bool lastWins) {
    if (dst) CopyText(dst, dstSize, kInterfaceTextNotFound);
    const InterfaceText* found = nullptr;
    for (const InterfaceText& row : rows) {
        if (CompareNoCase(row.key.c_str(), key ? key : "") != 0) continue;
        found = &row;
        if (!lastWins) break;
    }
    if (!found) return false;
    if (dst) CopyText(dst, dstSize, found->text);
    return true;
}

}  // namespace

bool LoadInterfaceTexts(std::vector<InterfaceText>* rows) {
    MemFilePtr file(OpenTextFile(kInterfaceTextFile));
    if (!file) return false;
    char line[kLineSize];
    if (!ReadTextLine(line, kLineSize, file.get())) return true;  // no heading: an empty table
    // As large as the line, so any cell cut from it fits.
    char text[kLineSize];
    while (ReadTextLine(line, kLineSize, file.get()) && std::strlen(line) > kLastLineOfTable) {
        std::vector<std::string> cells = SplitCells(line, "\t\n");
        InterfaceText row;
        if (!cells.empty()) row.key = cells[0];
        if (cells.size() > 1) {
            CopyUnquoted(text, cells[1].c_str());
            row.text = text;
        }
        // Cells "quit", "Quit", "0" keep "Quit"; with "Exit" in the third column the text becomes
        // "Exit".
        if (cells.size() > 2 && IsReplacement(cells[2])) {
            CopyUnquoted(text, cells[2].c_str());
            row.text = text;
        }
        // With null rows the table is still read through and the result is true, but nothing is
        // kept.
        if (rows) rows->push_back(std::move(row));
    }
    return true;
}

bool GetInterfaceText(const std::vector<InterfaceText>& rows, const char* key, char* dst,
                      size_t dstSize) {
    return FindInterfaceText(rows, key, dst, dstSize, false);
}

bool FindLastInterfaceText(const std::vector<InterfaceText>& rows, const char* key, char* dst,
                           size_t dstSize) {
    return FindInterfaceText(rows, key, dst, dstSize, true);
}
