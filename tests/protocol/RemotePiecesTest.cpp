// The full state's pieces as the server cuts them: never inside a character,
// and with the braces of names escaped so that a receiver counts only the
// structure's.
#include "JSONNode.h"
#include "RemotePieces.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RemotePiecesTest, PiecesNeverSplitAUtf8Sequence)
{
    struct Case { QByteArray text; std::vector<int> sizes; };
    const QByteArray accent = "\xC3\xA9";   // two bytes
    const QByteArray check = "\xE2\x9C\x93";   // three bytes
    // Every piece carries a three-byte marker, so 999 bytes of text give one piece of 1002 and
    // 2000 give two pieces of 1003, at most 1000 text bytes each. A character that would cross
    // that limit moves whole to the next piece: 999 a's plus é plus b give 999+3 and then 3+3.
    const Case cases[] = {
        {"", {}},
        {QByteArray(999, 'a'), {1002}},
        {QByteArray(2000, 'a'), {1003, 1003}},
        {QByteArray(999, 'a') + accent + "b", {1002, 6}},
        {QByteArray(998, 'a') + check, {1001, 6}},
        {QByteArray(1000, 'a') + accent, {1003, 5}},
    };
    for (const Case& c : cases) {
        std::vector<int> sizes;
        QByteArray joined;
        for (const QByteArray& piece : CutRemoteChunks(c.text)) {
            sizes.push_back(piece.size());
            EXPECT_EQ(piece.right(3), RemoteChunkMarker);
            EXPECT_TRUE(IsRemoteChunk(piece.constData(), piece.size()));
            joined += piece.left(piece.size() - 3);
        }
        EXPECT_EQ(sizes, c.sizes) << c.text.size();
        EXPECT_EQ(joined, c.text);
    }
}

TEST(RemotePiecesTest, BracesAreEscapedOnlyInsideStrings)
{
    struct Case { QByteArray in; QByteArray out; };
    // An escaped quote does not end the string, a quote after an escaped backslash does, and
    // braces outside strings stay as they are.
    const Case cases[] = {
        {R"({"n":"a{b}"})", R"({"n":"a\u007Bb\u007D"})"},
        {R"({"n":"q\"{"})", R"({"n":"q\"\u007B"})"},
        {R"({"n":"\\","m":{}})", R"({"n":"\\","m":{}})"},
        {R"([{}])", R"([{}])"},
    };
    for (const Case& c : cases) {
        QByteArray text = c.in;
        EscapeBracesInStrings(text);
        EXPECT_EQ(text, c.out) << c.in.constData();
    }
    // Parsing the escaped text gives back the original name, so escaping changes no string's
    // value.
    EXPECT_EQ(JSONNode::parse(cases[1].out.toStdString()).find("n")->toString(), "q\"{");
}

} // namespace
