/*
 * Strict readers for script words and numbers: refused input gives false and leaves the caller's
 * number untouched.
 */
#include "controllers/puzzles/kit/action_words.h"

#include "shell/text_util.h"

namespace {

constexpr int kMaxDigits = 9;  // stays within int

}  // namespace

bool IsActionWord(const char* word, const char* expected) {
    return word && expected && CompareNoCase(word, expected) == 0;
}

bool ActionNumber(const char* argument, int low, int high, int* number) {
    if (!argument || !argument[0]) return false;
    int value = 0;
    int digits = 0;
    for (const char* c = argument; *c; ++c) {
        // Leading zeros count as digits, so "0000000007" is refused. The test precedes the
        // multiplication, which keeps value within 999999999.
        if (*c < '0' || *c > '9' || ++digits > kMaxDigits) return false;
        value = value * 10 + (*c - '0');
    }
    if (value < low || value > high) return false;
    if (number) *number = value;
    return true;
}
