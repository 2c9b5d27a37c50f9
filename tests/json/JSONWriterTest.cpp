/*
 * Tests the writer. writeFormatted puts each child on its own tab-indented line with " : " after
 * names, and write produces compact text. The tests cover escaping through JSONEscape, comment
 * layout, the rule that only containers produce output, values with no JSON form, and compact
 * writing of parsed nodes that are still unread. Entry builds a four-member object, twenty of
 * which form the content of a nested message for the round-trip test.
 */
#include "JSONNode.h"
#include "JSONText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

JSONNode Entry(const std::string& name, int id, int loops, bool on)
{
    JSONNode entry(JSONObject);
    entry.append(JSONNode("n", name));
    entry.append(JSONNode("id", id));
    entry.append(JSONNode("l", loops));
    entry.append(JSONNode("s", on));
    return entry;
}

}   // namespace

TEST(JSONWriterTest, FormattedLayoutPutsEachChildOnItsOwnIndentedLine)
{
    struct Case { std::string text; std::string formatted; };
    for (const Case& c : {Case{"[1,2]", "[\n\t1,\n\t2\n]"},
                          {"{\"typ\":1}", "{\n\t\"typ\" : 1\n}"},
                          {"{}", "{}"},
                          {"[]", "[]"},
                          {"[[],{}]", "[\n\t[],\n\t{}\n]"},
                          {"{\"a\":[1,{\"b\":true}],\"c\":null}",
                           "{\n\t\"a\" : [\n\t\t1,\n\t\t{\n\t\t\t\"b\" : true\n\t\t}\n\t],\n\t\"c\" : null\n}"},
                          {"[0x1F, 017, \"x\"]", "[\n\t0x1F,\n\t017,\n\t\"x\"\n]"}}) {
        // Empty containers stay on one line, and number texts such as 0x1F and 017 are written
        // back exactly as read.
        EXPECT_EQ(JSONNode::parse(c.text).writeFormatted(2048), c.formatted) << c.text;
    }
}

TEST(JSONWriterTest, OnlyArraysAndObjectsAreWritten)
{
    // A scalar node and the null root parsed from garbage both write as empty text.
    EXPECT_EQ(JSONNode("n", 1).writeFormatted(), "");
    EXPECT_EQ(JSONNode("n", "x").write(), "");
    EXPECT_EQ(JSONNode::parse("garbage").writeFormatted(), "");
}

TEST(JSONWriterTest, StringsGivenThroughTheInterfaceAreEscapedBytewise)
{
    JSONNode object(JSONObject);
    object.append(JSONNode("n", "Ab/\xC3\xA9"));
    EXPECT_EQ(object.writeFormatted(), "{\n\t\"n\" : \"Ab\\/\\u00C3\\u00A9\"\n}");
    // And the reader turns every escape back into its byte.
    EXPECT_EQ(JSONNode::parse(object.writeFormatted()).child(0)->toString(), "Ab/\xC3\xA9");
}

TEST(JSONWriterTest, EscapeTable)
{
    struct Case { std::string raw; std::string escaped; };
    for (const Case& c : {Case{"\b\t\n\f\r", "\\b\\t\\n\\f\\r"}, {"\"/\\", "\\\"\\/\\\\"},
                          {std::string("\0\v\x1F\x7F\xFF", 5), "\\u0000\\u000B\\u001F\\u007F\\u00FF"},
                          {"plain text ~", "plain text ~"}}) {
        std::string out;
        JSONEscape(c.raw, out);
        EXPECT_EQ(out, c.escaped);
    }
}

TEST(JSONWriterTest, ParsedStringsAreEscapedOnlyWhenTheyHeldAnEscape)
{
    // A parsed string without a backslash is written as it came, so "c/d" keeps its bare slash
    // while "a\/b" is escaped again. The name had an escape, but "aB" holds no byte that needs
    // one, so it comes out plain.
    EXPECT_EQ(JSONNode::parse("[\"a\\/b\",\"c/d\"]").writeFormatted(), "[\n\t\"a\\/b\",\n\t\"c/d\"\n]");
    EXPECT_EQ(JSONNode::parse("{\"a\\u0042\":1}").writeFormatted(), "{\n\t\"aB\" : 1\n}");
}

TEST(JSONWriterTest, CommentsAreWrittenOnTheirOwnLines)
{
    // Each comment is preceded by an indented blank line. A one-line comment is written as //,
    // while a comment split on CRLF becomes a block with its lines indented one step deeper.
    // Compact output omits comments entirely.
    EXPECT_EQ(JSONNode::parse("{/*c*/\"a\":1}").writeFormatted(), "{\n\t\n\t//c\n\t\"a\" : 1\n}");

    JSONNode object(JSONObject);
    JSONNode member("a", 1);
    member.setComment("x\r\ny");
    object.append(member);
    EXPECT_EQ(object.writeFormatted(), "{\n\t\n\t/*\n\t\tx\n\t\ty\n\t*/\n\t\"a\" : 1\n}");
    EXPECT_EQ(object.write(), "{\"a\":1}");
}

TEST(JSONWriterTest, CompactLayoutCopiesRawPartsUnread)
{
    JSONNode message(JSONObject);
    message.append(JSONNode("typ", 8));
    JSONNode content(JSONObject);
    content.append(JSONNode("id", 3));
    content.append(JSONNode("s", true));
    content.setName("content");
    message.append(content);
    EXPECT_EQ(message.write(), "{\"typ\":8,\"content\":{\"id\":3,\"s\":true}}");

    // Writing an unread parsed node compactly copies its raw text, dropping blanks but keeping the
    // escaped quote, and m_parsed stays false. After childCount parses the root, the output is
    // identical.
    const JSONNode raw = JSONNode::parse("{ \"a\" : \"x\\\"y\" , \"b\" : [ 1 , 2 ] }");
    EXPECT_EQ(raw.write(), "{\"a\":\"x\\\"y\",\"b\":[1,2]}");
    EXPECT_FALSE(raw.data()->m_parsed);
    raw.childCount();
    EXPECT_EQ(raw.write(), "{\"a\":\"x\\\"y\",\"b\":[1,2]}");
}

TEST(JSONWriterTest, EveryBuiltTreeWritesValidJSON)
{
    JSONNode object(JSONObject);
    JSONNode empty;
    empty.setName("nothing");
    object.append(empty);
    // Values with no JSON form, such as a default node, NaN and infinity, are written as null.
    // Unnamed members get "" as their name, and default number and bool nodes write 0 and false.
    object.append(JSONNode("nan", std::nan("")));
    object.append(JSONNode("inf", HUGE_VAL));
    object.append(JSONNode(JSONNumber));
    object.append(JSONNode(JSONBool));
    const std::string text = object.writeFormatted();
    EXPECT_EQ(text, "{\n\t\"nothing\" : null,\n\t\"nan\" : null,\n\t\"inf\" : null,\n\t\"\" : 0,\n\t\"\" : false\n}");
    EXPECT_EQ(JSONNode::parse(text).childCount(), 5);
}

TEST(JSONWriterTest, AFullStateMessageSurvivesARoundTrip)
{
    JSONNode scenes(JSONArray);
    // Names carry quotes and non-ASCII bytes, loops run 0 to 2 via i % 3, and even i are switched
    // on, so escaping is exercised in every entry.
    for (int i = 1; i <= 20; ++i)
        scenes.append(Entry("Scène " + std::to_string(i) + " \"live\"", i, i % 3, i % 2 == 0));
    scenes.setName("content");
    JSONNode scn(JSONObject);
    scn.append(JSONNode("typ", uint8_t(8)));
    scn.append(scenes);
    scn.setName("scn");
    JSONNode content(JSONObject);
    content.append(scn);
    content.setName("content");
    JSONNode message(JSONObject);
    message.append(JSONNode("typ", 7));
    message.append(content);

    const std::string text = message.writeFormatted(2048);
    const JSONNode back = JSONNode::parse(text);
    // Three round trips must agree: the parsed text equals the built tree, reformatting gives the
    // same text, and compact output reparsed and formatted matches too.
    EXPECT_TRUE(back.equals(message));
    EXPECT_EQ(back.writeFormatted(2048), text);
    EXPECT_EQ(JSONNode::parse(message.write()).writeFormatted(), text);
}
