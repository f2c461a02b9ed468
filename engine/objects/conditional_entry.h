#pragma once
// Texts owned by scene objects and scenes, and the condition / value pairs of their lists.

#include <cstddef>
#include <memory>
#include <string_view>

// A separately allocated, always terminated text; null is "none".
using OwnedText = std::unique_ptr<char[]>;

inline OwnedText MakeOwnedText(std::string_view text) {
    OwnedText copy(new char[text.size() + 1]);
    for (size_t i = 0; i < text.size(); ++i) copy[i] = text[i];
    copy[text.size()] = '\0';
    return copy;
}

// A condition text paired with a value text; both are always present (possibly empty).
struct ConditionalEntry {
    OwnedText condition;
    OwnedText value;
};
