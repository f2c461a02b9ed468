#pragma once
// A text field of fixed capacity, as the game's records hold them: always zero-terminated,
// at most N - 1 characters, longer input truncated.

#include <cstddef>
#include <cstring>
#include <string_view>

template <std::size_t N>
struct FixedText {
    static_assert(N > 0);
    char text[N] = {};

    FixedText() = default;
    FixedText(std::string_view s) { Set(s); }  // NOLINT: implicit by design, like assigning a C string

    void Set(std::string_view s) {
        std::size_t n = s.size() < N - 1 ? s.size() : N - 1;
        std::memcpy(text, s.data(), n);
        text[n] = '\0';
    }
    FixedText& operator=(std::string_view s) { Set(s); return *this; }

    const char* c_str() const { return text; }
    char* data() { return text; }
    std::size_t size() const { return std::strlen(text); }
    bool empty() const { return text[0] == '\0'; }
    static constexpr std::size_t capacity() { return N; }
    operator std::string_view() const { return text; }
};

// Copies src into a buffer of dstSize bytes, truncating; the result is always terminated.
inline void CopyText(char* dst, std::size_t dstSize, std::string_view src) {
    if (dstSize == 0) return;
    std::size_t n = src.size() < dstSize - 1 ? src.size() : dstSize - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}
