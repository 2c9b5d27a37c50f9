/*
 * Checks the key-name table in both directions. FindKeyCode maps the accepted texts (digits,
 * capital letters, F1 to F12, Space) to key codes and returns -1 for anything else, including
 * other case, spacing or range. FindKeyName maps codes back to those texts and gives an empty
 * string for codes outside the table.
 */
#include "KeyNames.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyNamesTest, TableMapsTextsToQtKeyCodes)
{
    InitKeyNames();
    InitKeyNames();   // a second start-up call changes nothing
    struct Case { const char* text; int code; };
    const Case cases[] = {
        {"0", 0x30}, {"9", 0x39}, {"A", 0x41}, {"M", 0x4D}, {"Z", 0x5A},
        {"F1", 0x01000030}, {"F12", 0x0100003B}, {"Space", 0x20},
        {"f1", -1}, {"a", -1}, {"F0", -1}, {"F13", -1}, {"10", -1}, {"space", -1},
        {"", -1}, {" ", -1}, {"AB", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindKeyCode(c.text), c.code) << c.text;
}

TEST(KeyNamesTest, EveryCodeHasItsText)
{
    // Each accepted text goes to its code and comes back unchanged.
    for (const char* text : {"0", "5", "9", "A", "Q", "Z", "F1", "F7", "F12", "Space"})
        EXPECT_EQ(FindKeyName(FindKeyCode(text)), text) << text;
    EXPECT_EQ(FindKeyName(Qt::Key_Escape), "");
    EXPECT_EQ(FindKeyName(-1), "");
}

} // namespace
