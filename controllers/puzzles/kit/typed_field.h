#pragma once
// A field the player types into from the keyboard: it takes printable characters only (Escape,
// Tab and the other control characters would spoil the entry without showing) and never more
// than it holds; characters beyond that are refused, so nothing runs past the field.

#include <cstddef>
#include <string>

// A character a player types as text: not a control character (below 32, and 127).
bool IsTypedCharacter(char character);

class CTypedField {
public:
    explicit CTypedField(size_t capacity) : m_capacity(capacity) {}

    // Appends a printable character while there is room; false, taking nothing, otherwise.
    bool Type(char character);
    // Removes the last character; false when the field is empty.
    bool Erase();
    void Clear() { m_text.clear(); }

    const std::string& Text() const { return m_text; }
    size_t Length() const { return m_text.size(); }
    size_t Capacity() const { return m_capacity; }

private:
    size_t m_capacity;
    std::string m_text;
};
