// A record's levels held in place up to eight channels and in a block beyond:
// every size change and assignment keeps the bytes a byte array would hold.
#include "StepLevels.h"

#include <gtest/gtest.h>

namespace {

TEST(StepLevelsTest, BytesSurviveEveryChangeOfSizeAcrossTheInlineLimit)
{
    CStepLevels levels(3, char(5));
    QByteArray expected(3, char(5));
    auto check = [&](const char* what) {
        ASSERT_EQ(levels.size(), expected.size()) << what;
        EXPECT_TRUE(levels == expected) << what;
        EXPECT_EQ(levels.toByteArray(), expected) << what;
        EXPECT_EQ(QByteArray(levels.constData(), levels.size()), expected) << what;
    };
    check("made");
    levels[1] = char(200);
    expected[1] = char(200);
    check("written");

    struct Step
    {
        const char* what;
        int size;
    };
    for (const Step& s : {Step{"grown to a block", 12}, {"grown within the block", 600}, {"shrunk in place", 8},
                          {"grown by one", 9}, {"shrunk to one", 1}, {"emptied", 0}, {"grown from empty", 8}}) {
        levels.resize(s.size);
        const int old = expected.size();
        expected.resize(s.size);
        for (int i = old; i < s.size; ++i)
            expected[i] = 0;   // new bytes are 0
        check(s.what);
        for (int i = 0; i < s.size; ++i) {
            levels[i] = char(i * 7 + s.size);
            expected[i] = char(i * 7 + s.size);
        }
        check(s.what);
    }

    for (const QByteArray& bytes : {QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9), QByteArray("\x33\x44"),
                                    QByteArray(), QByteArray(513, char(0x7f))}) {
        levels = bytes;
        expected = bytes;
        check("assigned");
        const CStepLevels copy(levels);
        EXPECT_TRUE(copy == levels);
        CStepLevels other(2, char(1));
        other = levels;
        EXPECT_TRUE(other == bytes);
        EXPECT_EQ(levels.left(5), bytes.left(5));
    }
    // An array that borrows the levels' own bytes.
    levels = QByteArray("\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13", 10);
    levels = QByteArray::fromRawData(levels.constData() + 2, 5);
    EXPECT_TRUE(levels == QByteArray("\x0c\x0d\x0e\x0f\x10", 5));
    levels.fill(char(9), 11);
    EXPECT_TRUE(levels == QByteArray(11, char(9)));
}

} // namespace

namespace {

// A record spans one fixture; longer arrays are cut at the largest size the
// levels hold, never wrapped to a short one.
TEST(StepLevelsTest, LongerThanTheLargestSizeIsCut)
{
    QByteArray bytes(CStepLevels::kMaxSize + 100, char(3));
    bytes[0] = char(1);
    CStepLevels levels;
    levels = bytes;
    EXPECT_EQ(levels.size(), CStepLevels::kMaxSize);
    EXPECT_EQ(levels.toByteArray(), bytes.left(CStepLevels::kMaxSize));
    levels.resize(CStepLevels::kMaxSize + 1);
    EXPECT_EQ(levels.size(), CStepLevels::kMaxSize);
    levels.fill(char(4), 70000);
    EXPECT_EQ(levels.size(), CStepLevels::kMaxSize);
    EXPECT_EQ(levels.at(CStepLevels::kMaxSize - 1), char(4));
}

} // namespace
