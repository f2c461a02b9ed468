#pragma once
// The interface-text table "text\interface.txt": every fixed message the player reads, by key.
// The shell reads it before the interface exists (window title, early error boxes); the
// interface keeps the rows for the whole run.

#include <cstddef>
#include <string>
#include <vector>

#include "shell/fixed_text.h"

inline constexpr const char* kInterfaceTextFile = "text\\interface.txt";
inline constexpr const char* kInterfaceTextNotFound = "Interface Text Not Found";

struct InterfaceText {
    FixedText<32> key;
    std::string text;  // empty for a row with only a key
};

// Appends the table's rows in file order; false (and nothing appended) without the file.
// The heading line is skipped and a line of four characters or fewer ends the table.
bool LoadInterfaceTexts(std::vector<InterfaceText>* rows);

// Writes the not-found text first, then the text of the first row whose key matches ignoring
// case. Truncates to dstSize - 1 characters. True when found.
bool GetInterfaceText(const std::vector<InterfaceText>& rows, const char* key, char* dst,
                      size_t dstSize);
template <size_t N>
bool GetInterfaceText(const std::vector<InterfaceText>& rows, const char* key, char (&dst)[N]) {
    return GetInterfaceText(rows, key, dst, N);
}

// As GetInterfaceText, but the last matching row wins (the shell's early error boxes).
bool FindLastInterfaceText(const std::vector<InterfaceText>& rows, const char* key, char* dst,
                           size_t dstSize);
template <size_t N>
bool FindLastInterfaceText(const std::vector<InterfaceText>& rows, const char* key,
                           char (&dst)[N]) {
    return FindLastInterfaceText(rows, key, dst, N);
}
