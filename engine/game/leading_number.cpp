#include "engine/game/leading_number.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips leading spaces and one sign; returns true for a minus.
bool SkipToDigits(const char*& text) {
    while (IsSpace(*text)) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    return negative;
}

}  // namespace

int LeadingInt(const char* text) {
    if (!text) return 0;
    bool negative = SkipToDigits(text);
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

float LeadingFloat(const char* text) {
    if (!text) return 0.0f;
    bool negative = SkipToDigits(text);
    if (*text == '-') return 0.0f;  // from_chars would take a second sign
    float value = 0.0f;
    // The C library's reader follows the locale; this one never does.
    std::from_chars_result result =
        std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return 0.0f;
    if (result.ec == std::errc::result_out_of_range) value = 0.0f;
    return negative ? -value : value;
}
