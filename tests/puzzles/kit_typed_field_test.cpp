/*
 * Checks a text field with a fixed capacity: which characters count as typing, and how typing,
 * erasing and clearing behave at the full and empty ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "controllers/puzzles/kit/typed_field.h"

namespace {

TEST(KitTypedField, TakesPrintableCharactersWhileThereIsRoom) {
    struct Case {
        char character;
        bool typed;
    };
    // Control codes below 32 and 127 are refused; bytes from 0x80 up are taken as letters, even
    // where char is signed and they are negative.
    const Case cases[] = {
        {'a', true}, {'Z', true}, {' ', true}, {'~', true}, {'\xe9', true}, {'\x80', true},
        {0, false},  {8, false},  {9, false},  {10, false}, {13, false},    {27, false},
        {31, false}, {127, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(static_cast<unsigned char>(c.character)));
        EXPECT_EQ(IsTypedCharacter(c.character), c.typed);
        CTypedField field(4);
        EXPECT_EQ(field.Type(c.character), c.typed);
        EXPECT_EQ(field.Length(), c.typed ? 1u : 0u);
    }

    CTypedField field(3);
    // The fourth character finds no room and is dropped without disturbing the first three.
    for (char c : std::string("abcd")) field.Type(c);
    EXPECT_EQ(field.Text(), "abc");
    EXPECT_FALSE(field.Type('d'));
    EXPECT_TRUE(field.Erase());
    EXPECT_TRUE(field.Type('x'));
    EXPECT_EQ(field.Text(), "abx");
    field.Clear();
    EXPECT_FALSE(field.Erase());
    EXPECT_FALSE(CTypedField(0).Type('a')) << "a field of no room takes nothing";
}

}  // namespace
