/*
 * Exercises the reader behind JSONNode::parse and parseStripped. The tests cover which texts give
 * an array or object root, how nodes stay unparsed until first read, how a member's value text
 * picks its type, how escapes are undone, and how depth beyond kJSONMaxDepth is cut off. Three
 * helpers in the anonymous namespace pull out a single member, walk a whole tree reading every
 * accessor, and test for an empty null node. Malformed texts are also pushed through write,
 * writeFormatted, a second parse and isValidJSON, so each path must finish on bad input. The last
 * test reads a nested command object with find, as a caller would.
 */
#include "JSONNode.h"
#include "JSONText.h"
#include "JSONValidity.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The single member of a one-member object text such as {"a":V}.
JSONNode Member(const std::string& text)
{
    const JSONNode root = JSONNode::parse(text);
    // When the root does not hold exactly one child, this returns the parse of a text with no
    // bracket instead of dereferencing a missing child. The mismatch then shows up as failed type
    // and text expectations rather than a crash.
    return root.childCount() == 1 ? *root.child(0) : JSONNode::parse("broken");
}

// Reads every node as a caller would; returns how many there are.
int TouchAll(const JSONNode& node)
{
    // Each node counts itself once and adds its children's subtree counts. A chain of n nested
    // arrays ending in one null leaf therefore returns n + 2: the root, n arrays and the leaf.
    int count = 1;
    // The results are thrown away on purpose: these calls force every lazily parsed node to be
    // read, so truncated input passes through each accessor.
    node.type();
    node.name();
    node.toString();
    node.toInt();
    node.toBool();
    for (int i = 0; i < node.childCount(); ++i)
        count += TouchAll(*node.child(i));
    return count;
}

bool IsEmptyNull(const JSONNode& node)
{
    // An empty null has no text at all. A member whose value was the literal null reads back as
    // "null" instead (see MemberValuesByTheirFirstByte), so this check tells the two apart.
    return node.type() == JSONNull && node.toString().empty() && node.childCount() == 0;
}

}   // namespace

TEST(JSONReaderTest, OnlyAnArrayOrObjectMakesARoot)
{
    struct Case { std::string text; JSONType kind; };
    // A complete root followed by "x" turns null, yet "[1]/x" and "[1]\x01 ignored" still give
    // arrays. The cleaning step drops the "/x" tail and stops at a control byte outside strings,
    // as the JSONStrip tests show, so the reader never sees that tail.
    for (const Case& c : {Case{"{\"a\":1}\n  ", JSONObject}, {"  [ 1 , 2 ]\r\n", JSONArray},
                          {"{\"a\":1} x", JSONNull}, {"", JSONNull}, {"   ", JSONNull},
                          {"5", JSONNull}, {"\"x\"", JSONNull}, {"[", JSONNull}, {"{", JSONNull},
                          {"]", JSONNull}, {"[}", JSONNull}, {"#c\n[]", JSONArray},
                          {"/*open", JSONNull}, {"[1]/x", JSONArray}, {"[1]\x01 ignored", JSONArray}}) {
        const JSONNode root = JSONNode::parse(c.text);
        EXPECT_EQ(root.type(), c.kind) << c.text;
        // Every null root must also be empty, with no children and no "null" text.
        if (c.kind == JSONNull) {
            EXPECT_TRUE(IsEmptyNull(root)) << c.text;
        }
    }
}

TEST(JSONReaderTest, LeadingCommentsBecomeTheRootComment)
{
    // The three comment styles are stripped of their markers and joined in order with newlines.
    EXPECT_EQ(JSONNode::parse("// first\n# second\n/* third */[]").comment(), " first\n second\n third ");
    EXPECT_EQ(JSONNode::parse("[]").comment(), "");
}

TEST(JSONReaderTest, NodesStayRawUntilFirstRead)
{
    const JSONNode root = JSONNode::parse("{\"a\":[1,2],\"b\":\"x\"}");
    // Parsing only stores the text. The first accessor call (childCount here) splits the root into
    // its members and nothing deeper.
    EXPECT_FALSE(root.data()->m_parsed);
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_TRUE(root.data()->m_parsed);
    EXPECT_TRUE(root.toString().empty());
    const JSONNode* a = root.child(0);
    // The child keeps its raw slice until one of its own accessors runs; its sibling "b" is
    // likewise still unread.
    EXPECT_FALSE(a->data()->m_parsed);
    EXPECT_EQ(a->data()->m_text, "[1,2]");
    EXPECT_EQ(a->childCount(), 2);
    EXPECT_FALSE(root.child(1)->data()->m_parsed);

    JSONNode all = JSONNode::parse("[[[1]],{\"a\":{\"b\":2}}]");
    // preparse forces parsing all the way down, as the checks two and three levels deep confirm.
    all.preparse();
    EXPECT_TRUE(all.child(0)->child(0)->data()->m_parsed);
    EXPECT_TRUE(all.child(1)->child(0)->child(0)->data()->m_parsed);
}

TEST(JSONReaderTest, MemberValuesByTheirFirstByte)
{
    struct Case { std::string value; JSONType kind; std::string text; };
    // The value text picks the type. Quotes give a string, exact lowercase true, false and null
    // give bool or null, and brackets give containers. Number text must pass the number check and
    // stay inside the double range. Anything else, including mixed-case literals and unclosed
    // containers, becomes a null that reads as "null", while an empty value gives an empty null.
    // The member name survives in every case.
    const Case cases[] = {
        {"1", JSONNumber, "1"},
        {"-0.5e3", JSONNumber, "-0.5e3"},
        {"\"s\"", JSONString, "s"},
        {"\"\"", JSONString, ""},
        {"true", JSONBool, "true"},
        {"false", JSONBool, "false"},
        {"null", JSONNull, "null"},
        {"", JSONNull, ""},
        {"tRUE", JSONNull, "null"},
        {"True", JSONNull, "null"},
        {"Null", JSONNull, "null"},
        {"nul", JSONNull, "null"},
        {"[1]", JSONArray, ""},
        {"{}", JSONObject, ""},
        {"[1", JSONNull, "null"},
        {"{\"x\":1", JSONNull, "null"},
        {"abc", JSONNull, "null"},
        {"NaN", JSONNull, "null"},
        {"Infinity", JSONNull, "null"},
        {"-Infinity", JSONNull, "null"},
        {"1e999", JSONNull, "null"},    // beyond the double range
        {"-1e999", JSONNull, "null"},
        {"\"", JSONNull, "null"},       // a lone quote
    };
    for (const Case& c : cases) {
        const JSONNode member = Member("{\"a\":" + c.value + "}");
        EXPECT_EQ(member.type(), c.kind) << c.value;
        EXPECT_EQ(member.toString(), c.text) << c.value;
        EXPECT_EQ(member.name(), "a") << c.value;
    }
    // 1e-999 underflows to 0 and still counts as a number. 1e10 lies beyond int, so toInt clamps
    // it to INT_MAX.
    EXPECT_EQ(Member("{\"a\":1e-999}").toFloat(), 0.0);
    EXPECT_EQ(Member("{\"a\":1e10}").toInt(), INT_MAX);
    EXPECT_TRUE(Member("{\"a\":true}").toBool());
}

TEST(JSONReaderTest, NumberCheckDecidesBetweenNumberAndNull)
{
    struct Case { std::string text; bool number; double value; };
    // "0x1F" passes the number check but its value is 0, because the decimal reader stops at the
    // x. "017" reads as 17, not as octal. "+5" and ".5" are accepted while "-.5" is not.
    for (const Case& c : {Case{"017", true, 17}, {"0x1F", true, 0}, {"1e5", true, 1e5}, {".5", true, 0.5},
                          {"5.", true, 5}, {"-0", true, 0}, {"+5", true, 5}, {"0", true, 0},
                          {"08", false, 0}, {"0X1F", false, 0}, {"1e", false, 0}, {"-.5", false, 0},
                          {"1.2.3", false, 0}, {"+", false, 0}, {"1e+", false, 0}, {"--1", false, 0}}) {
        // Each text is wrapped in an array so that it goes through the same check an element value
        // does.
        const JSONNode element = *JSONNode::parse("[" + c.text + "]").child(0);
        EXPECT_EQ(element.type(), c.number ? JSONNumber : JSONNull) << c.text;
        if (c.number) {
            EXPECT_EQ(element.toFloat(), c.value) << c.text;
            EXPECT_EQ(element.toString(), c.text) << c.text;   // written back as it came
        }
    }
}

TEST(JSONReaderTest, StringsAndNamesAreUnescaped)
{
    const JSONNode root = JSONNode::parse(R"({"a\"b":"x\"y", "plain":"\u0041\/\x41b", "c":"a\q"})");
    ASSERT_EQ(root.childCount(), 3);
    EXPECT_EQ(root.child(0)->name(), "a\"b");
    EXPECT_TRUE(root.child(0)->data()->m_nameEscaped);
    EXPECT_EQ(root.child(0)->toString(), "x\"y");
    EXPECT_EQ(root.child(1)->name(), "plain");
    EXPECT_FALSE(root.child(1)->data()->m_nameEscaped);
    EXPECT_EQ(root.child(1)->toString(), "A/Ab");
    EXPECT_TRUE(root.child(1)->data()->m_textEscaped);
    EXPECT_EQ(root.child(2)->toString(), "aq");
    // The test expects this flag to be set after the escaped quotes above were read.
    EXPECT_TRUE(JSONEscapedQuoteSeen());

    // White space inside strings stays, outside goes; any byte may sit inside.
    EXPECT_EQ(Member("{ \"a\" : \" x\ty \xC3\xA9\" }").toString(), " x\ty \xC3\xA9");
}

TEST(JSONReaderTest, AMemberListInsideAnArrayNullsTheArray)
{
    // A colon at the array's own level nulls the whole array, which then writes as "null".
    EXPECT_EQ(JSONNode::parse("[\"x\":1]").type(), JSONNull);
    EXPECT_EQ(JSONNode::parse("[\"x\":1]").toString(), "null");
    const JSONNode root = JSONNode::parse("{\"a\":[1,\"x\":1],\"b\":2}");
    // The null stays confined to the array holding the colon: its sibling "b" still reads 2.
    EXPECT_EQ(root.find("a")->type(), JSONNull);
    EXPECT_EQ(root.find("b")->toInt(), 2);
    // Colons inside strings and nested objects are not at the top level.
    EXPECT_EQ(JSONNode::parse("[\"x:1\",{\"a\":1}]").childCount(), 2);
}

TEST(JSONReaderTest, AMemberWithoutColonNullsTheObject)
{
    // One member without a colon empties the whole object and makes it null. This includes the
    // empty member left by a trailing comma and a bare comma on its own.
    for (const char* text : {"{\"a\":1,\"b\"}", "{\"a\"}", "{\"a\":1,}", "{,}"}) {
        const JSONNode root = JSONNode::parse(text);
        EXPECT_EQ(root.type(), JSONNull) << text;
        EXPECT_EQ(root.childCount(), 0) << text;
    }
}

TEST(JSONReaderTest, EmptyNamesAndElementsAreReadSafely)
{
    // No room for a name before the colon: the member gets an empty one.
    for (const char* text : {"{:1}", "{\"\":1}", "{a:1}"}) {
        // An unquoted name such as a is not taken as a name, so all three texts give the member an
        // empty name while its value still reads 1.
        const JSONNode root = JSONNode::parse(text);
        ASSERT_EQ(root.childCount(), 1) << text;
        EXPECT_EQ(root.child(0)->name(), "") << text;
        EXPECT_EQ(root.child(0)->toInt(), 1) << text;
    }
    const JSONNode second = JSONNode::parse("{\"a\":1,:2}");
    ASSERT_EQ(second.childCount(), 2);
    EXPECT_EQ(second.child(1)->name(), "");
    EXPECT_EQ(second.child(1)->toInt(), 2);

    // Empty slots between commas become empty nulls, so "[,1,]" has three children, while "[]" has
    // none.
    const JSONNode gaps = JSONNode::parse("[,1,]");
    ASSERT_EQ(gaps.childCount(), 3);
    EXPECT_TRUE(IsEmptyNull(*gaps.child(0)));
    EXPECT_EQ(gaps.child(1)->toInt(), 1);
    EXPECT_TRUE(IsEmptyNull(*gaps.child(2)));
    EXPECT_EQ(JSONNode::parse("[]").childCount(), 0);
    EXPECT_EQ(JSONNode::parse("{}").childCount(), 0);
}

TEST(JSONReaderTest, CommentsBeforeMembersAndElementsAreKept)
{
    // A comment is attached to the member or element that follows it, without its markers. A line
    // comment after a comma belongs to the next member, and consecutive # comments are joined with
    // a newline.
    const JSONNode object = JSONNode::parse("{/*c*/\"a\":1, // two\n \"b\":2}");
    EXPECT_EQ(object.child(0)->comment(), "c");
    EXPECT_EQ(object.child(1)->comment(), " two");
    EXPECT_EQ(object.child(1)->toInt(), 2);
    const JSONNode array = JSONNode::parse("[#one\n#two\n 1]");
    EXPECT_EQ(array.child(0)->comment(), "one\ntwo");
    EXPECT_EQ(array.child(0)->toInt(), 1);
}

TEST(JSONReaderTest, TruncatedAndGarbledInputGivesNullsAndNeverReadsPastTheEnd)
{
    // Each is read whole and written; the sanitizers watch every byte.
    const char* texts[] = {
        "\"", "[\"]", "{\"}", "[\"\\", "[\"a\\\"]", "{\"a\":\"}", "{\"a\":\"\\u00\"}", "[\"\\x4\"]",
        "[\"\\1\"]", "[\"\\u\"]", "{\"a\"::1}", "[[[", "]]]", "[{]}", "{[}]", "{\"a\":[}",
        "[\"a\",\"b]", "{\"a\":{\"b\":}}", "[#unterminated", "{#\"#:1}", "[\"#\",#\"#1]", "{\"\\",
        "[1,[2,[3,[4", "{\"a\":1}}", "[[]]]", "{\"a\":\"\x01\"}", "[\"\\\x01\"]", "{\x01}",
    };
    // The loop asserts nothing: it only needs each read, both writes, the reparse and the validity
    // check to finish on every truncated or garbled text.
    for (const char* text : texts) {
        JSONNode root = JSONNode::parse(text);
        TouchAll(root);
        const std::string formatted = root.writeFormatted();
        TouchAll(JSONNode::parse(formatted));
        JSONNode::parse(root.write());
        isValidJSON(text);
    }
    EXPECT_EQ(JSONNode::parse("[\"a\\\"]").child(0)->type(), JSONNull);   // string never ends
    const JSONNode cut = JSONNode::parse("[\"\\x4\"]");
    // A \x escape with a single digit before the end gives a zero byte followed by the leftover
    // digit, matching JSONUnescape's too-close-to-the-end case.
    EXPECT_EQ(cut.child(0)->toString(), std::string("\0" "4", 2));
}

TEST(JSONReaderTest, NestingBeyondTheLimitTurnsNullInsteadOfRecursing)
{
    const int depth = 100000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    // 100000 open brackets would recurse far too deep. The reader keeps kJSONMaxDepth array levels
    // below the root and puts one null child in the innermost array instead.
    JSONNode root = JSONNode::parse(deep);
    ASSERT_EQ(root.type(), JSONArray);
    const JSONNode* node = &root;
    int level = 0;
    while (node->childCount() == 1 && node->child(0)->type() == JSONArray) {
        node = node->child(0);
        ++level;
    }
    EXPECT_EQ(level, kJSONMaxDepth);
    ASSERT_EQ(node->childCount(), 1);
    EXPECT_EQ(node->child(0)->type(), JSONNull);

    // Everything that walks the tree stays within the limit too.
    EXPECT_EQ(TouchAll(root), kJSONMaxDepth + 2);
    EXPECT_FALSE(root.writeFormatted().empty());
    EXPECT_TRUE(root.duplicate().equals(root));
    root.preparse();
    // The validity check bounds depth on its own, so it rejects the full text (see
    // NestingIsBoundedAt127LevelsBelowTheRoot).
    EXPECT_FALSE(isValidJSON(deep));

    std::string objects;
    for (int i = 0; i < depth; ++i)
        objects += "{\"a\":";
    // The same cut applies to objects: each level opens {"a": and the 1 at the bottom lies below
    // the limit, giving the same node count.
    objects += "1" + std::string(depth, '}');
    EXPECT_EQ(TouchAll(JSONNode::parse(objects)), kJSONMaxDepth + 2);
}

TEST(JSONReaderTest, NestingUpToTheLimitIsRead)
{
    const int depth = kJSONMaxDepth;   // levels below the root
    // depth + 1 brackets make the root plus depth levels, so after depth steps down, node is the
    // innermost array holding 7.
    const std::string text = std::string(depth + 1, '[') + "7" + std::string(depth + 1, ']');
    const JSONNode root = JSONNode::parse(text);
    const JSONNode* node = &root;
    for (int i = 0; i < depth; ++i)
        node = node->child(0);
    EXPECT_EQ(node->type(), JSONArray);
    EXPECT_EQ(node->child(0)->toInt(), 7);
    EXPECT_TRUE(isValidJSON(text));
}

TEST(JSONReaderTest, ParseStrippedNeedsABracketFirst)
{
    EXPECT_EQ(JSONNode::parseStripped("[1,2]").childCount(), 2);
    // parseStripped expects text that has already been cleaned: the bracket must come first. The
    // "#c#" comment marker in front of it therefore gives an empty null.
    EXPECT_TRUE(IsEmptyNull(JSONNode::parseStripped("#c#[1]")));
    EXPECT_TRUE(IsEmptyNull(JSONNode::parseStripped("")));
    // Without cleaning, the blank before 2 stays in the element text, which then fails the number
    // check.
    EXPECT_EQ(JSONNode::parseStripped("[1, 2]").child(1)->type(), JSONNull);   // not cleaned
}

TEST(JSONReaderTest, ARemoteCommandReadsAsTheServerWalksIt)
{
    const JSONNode root = JSONNode::parse(
        "{\n\t\"typ\" : 10,\n\t\"content\" : {\n\t\t\"rgbw\" : false,\n\t\t\"s\" : true,\n"
        "\t\t\"color\" : {\n\t\t\t\"r\" : 255,\n\t\t\t\"g\" : 128,\n\t\t\t\"b\" : 0,\n\t\t\t\"w\" : 0\n\t\t}\n\t}\n}");
    // The tabs and newlines of the formatted message are ignored, child(0) keeps the source order,
    // and find looks members up by name.
    ASSERT_EQ(root.type(), JSONObject);
    EXPECT_EQ(root.child(0)->name(), "typ");
    EXPECT_EQ(root.child(0)->toInt(), 10);
    const JSONNode* content = root.find("content");
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->find("rgbw")->toBool());
    EXPECT_TRUE(content->find("s")->toBool());
    EXPECT_EQ(content->find("color")->find("g")->toInt(), 128);
}
