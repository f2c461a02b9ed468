/*
 * Edits a text at its end only, testing the character and the room left before adding.
 */
#include "controllers/puzzles/kit/typed_field.h"

bool IsTypedCharacter(char character) {
    // Unsigned, so bytes from 128 up pass instead of comparing as negative.
    const unsigned char c = static_cast<unsigned char>(character);
    return c >= 32 && c != 127;
}

bool CTypedField::Type(char character) {
    if (!IsTypedCharacter(character) || m_text.size() >= m_capacity) return false;
    m_text.push_back(character);
    return true;
}

bool CTypedField::Erase() {
    if (m_text.empty()) return false;
    m_text.pop_back();
    return true;
}
