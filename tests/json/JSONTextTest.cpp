/*
 * Unit tests for the text helpers the reader and writer build on: the number check, unescaping,
 * cleaning, and decimal value reading. Cleaning drops blanks outside strings, rewrites comments as
 * #body#, and replaces the quote of an escaped quote with byte 0x01. Unescaping turns that pair
 * back into a quote, so the two helpers work as a pair.
 */
#include "JSONText.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(JSONTextTest, NumberCheck)
{
    struct Case { std::string text; bool number; };
    // Leading zeros are allowed only before '.', 'e', 'x' or the end, and hex needs a lowercase x;
    // even "0x" with no digits passes. ".5" and "+5" pass but "-.5" does not, and an exponent
    // needs at least one digit.
    for (const Case& c : {Case{"017", true}, {"0x1F", true}, {"0xff", true}, {"0x", true}, {"1e5", true},
                          {".5", true}, {"5.", true}, {"-0", true}, {"+5", true}, {"-0.5", true},
                          {"1E+5", true}, {"1e-5", true}, {"0e5", true}, {"0.5e-3", true}, {"123", true},
                          {"08", false}, {"0X1F", false}, {"1e", false}, {"-.5", false}, {"1.2.3", false},
                          {"+", false}, {"-", false}, {"", false}, {"00", false}, {"019", false},
                          {"0x1G", false}, {"1e5.0", false}, {"1e5e5", false}, {"1e+", false},
                          {"-e5", false}, {"1-", false}, {"a1", false}, {"1 ", false}, {"0e", false}}) {
        EXPECT_EQ(JSONIsNumber(c.text), c.number) << c.text;
    }
}

TEST(JSONTextTest, Unescape)
{
    struct Case { std::string escaped; std::string text; bool backslash; };
    const Case cases[] = {
        {"plain", "plain", false},
        {"\\u0041", "A", true},
        {"\\u12AB", "\xAB", true},          // only the low byte of four digits
        {"a\\x41b", "aAb", true},
        {"a\\x4a!", "aJ!", true},
        {"a\\q", "aq", true},
        {"a\\x41", std::string("a\0" "41", 4), true},   // too close to the end
        {"\\u004", std::string("\0" "004", 4), true},
        {"\\101x", "Ax", true},
        {"\\101", std::string("\0" "01", 3), true},
        {"\\b\\f\\n\\r\\t\\v", "\b\f\n\r\t\v", true},
        {"\\/\\\\", "/\\", true},
        {"\\\x01", "\"", true},              // an escaped quote after cleaning
        {"end\\", "end", true},              // a trailing backslash is dropped
    };
    for (const Case& c : cases) {
        bool backslash = false;
        EXPECT_EQ(JSONUnescape(c.escaped, &backslash), c.text) << c.escaped;
        EXPECT_EQ(backslash, c.backslash) << c.escaped;
    }
}

TEST(JSONTextTest, CleaningDropsBlanksKeepsStringsAndMarksComments)
{
    struct Case { std::string text; std::string stripped; };
    const Case cases[] = {
        {" [ 1 ,\t2 ]\r\n", "[1,2]"},
        {"[\" a b \"]", "[\" a b \"]"},
        {"[\"x\\\"y\"]", "[\"x\\\x01y\"]"},
        {"[\"x\\\\\"]", "[\"x\\\\\"]"},
        {"[1]//c\n", "[1]#c#"},
        {"#a\n[]", "#a#[]"},
        {"/*b*/[]", "#b#[]"},
        {"[]/*open", "[]#open#"},
        {"[]/x", "[]"},
        {"[1,\x02 2]", "[1,"},
        {"[1,\xC3\xA9]", "[1,"},
        {"[\"\xC3\xA9\x01\"]", "[\"\xC3\xA9\x01\"]"},
        {"[\"open", "[\"open"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JSONStrip(c.text), c.stripped) << c.text;
    // Passing false as the second argument leaves escaped quotes as they are.
    EXPECT_EQ(JSONStrip("[\"x\\\"y\"]", false), "[\"x\\\"y\"]");
    bool stopped = false;
    // The third argument reports whether cleaning stopped at a byte it could not take. A trailing
    // comment is not such a stop.
    JSONStrip("[1]\x7F", true, &stopped);
    EXPECT_TRUE(stopped);
    JSONStrip("[1] // end", true, &stopped);
    EXPECT_FALSE(stopped);
}

TEST(JSONTextTest, DecimalValueReadsOnlyDecimalText)
{
    struct Case { std::string text; double value; };
    // Leading blanks are skipped and only a decimal prefix is read, so "1e3x" gives 1000, "1e"
    // gives 1, and "0x1F" gives 0. The texts "inf" and "nan" read as 0, underflow gives 0, and
    // overflow gives ±HUGE_VAL, even for a 401-digit integer.
    for (const Case& c : {Case{"42.9", 42.9}, {"  -8", -8}, {"+.5", 0.5}, {"5.", 5}, {"1e3x", 1000},
                          {"1e", 1}, {"0x1F", 0}, {"017", 17}, {"abc", 0}, {"", 0}, {"-", 0},
                          {"inf", 0}, {"nan", 0}, {"1e-999", 0}, {"-1e-999", 0}}) {
        EXPECT_EQ(JSONDecimalValue(c.text), c.value) << c.text;
    }
    EXPECT_EQ(JSONDecimalValue("1e999"), HUGE_VAL);
    EXPECT_EQ(JSONDecimalValue("-1" + std::string(400, '0')), -HUGE_VAL);
    EXPECT_EQ(JSONDecimalValue("0." + std::string(400, '0') + "1"), 0.0);
}
