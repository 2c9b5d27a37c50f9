/*
 * Covers JSONStream and the validity checks. The stream buffers text fed through operator<< and
 * calls the value callback once for each complete top-level value. A Recorder, passed as the
 * identifier, collects each delivered value in compact form and counts error callbacks, while a
 * free function captures the identifier to show its default. The stream tests show that text
 * before a value is skipped, that brackets inside strings don't close a value, and that after one
 * error the stream stays invalid and delivers nothing. isValidJSON and isValidJSONPrefix are
 * checked on whole texts, prefixes and nesting depth.
 */
#include "JSONStream.h"
#include "JSONValidity.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder
{
    std::vector<std::string> values;   // each delivered value, written compactly
    int errors = 0;
    void* lastIdentifier = nullptr;

    static void OnValue(JSONNode& node, void* identifier)
    {
        // The identifier is the pointer given to the stream's constructor, cast back to the
        // recorder that owns the results.
        Recorder* self = static_cast<Recorder*>(identifier);
        self->values.push_back(node.write());
    }
    static void OnError(void* identifier)
    {
        ++static_cast<Recorder*>(identifier)->errors;
    }
};

// This is a global because the callback receives no other place to store what it saw.
void* g_seen = nullptr;
void RememberIdentifier(JSONNode&, void* identifier)
{
    g_seen = identifier;
}

}   // namespace

TEST(JSONStreamTest, DeliversEachValueOnceItIsComplete)
{
    Recorder recorder;
    JSONStream stream(Recorder::OnValue, Recorder::OnError, &recorder);
    stream << "[1][2";
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"[1]"}));
    stream << "]";
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"[1]", "[2]"}));
    // "noise" before the brace is skipped, and the } and ] inside the string with its escaped
    // quote don't end the value. Nothing is delivered until the real closing brace arrives.
    stream << "noise {\"a\":\"}\\\"]\"";
    EXPECT_EQ(recorder.values.size(), 2u);
    stream << "}";
    EXPECT_EQ(recorder.values.back(), "{\"a\":\"}\\\"]\"}");
    EXPECT_EQ(recorder.errors, 0);
    EXPECT_TRUE(stream.isValid());
}

TEST(JSONStreamTest, WrongTextMakesTheStreamInvalid)
{
    Recorder recorder;
    JSONStream stream(Recorder::OnValue, Recorder::OnError, &recorder);
    stream << "[1,x";
    EXPECT_EQ(recorder.errors, 1);
    EXPECT_FALSE(stream.isValid());
    // Once the stream is invalid, later complete values are neither delivered nor reported as
    // further errors.
    stream << "]";
    stream << "[2]";
    EXPECT_TRUE(recorder.values.empty());
    EXPECT_EQ(recorder.errors, 1);
}

TEST(JSONStreamTest, TooManyValuesInOneFeedingIsAnError)
{
    Recorder recorder;
    JSONStream stream(Recorder::OnValue, Recorder::OnError, &recorder);
    std::string many;
    // 128 values in one call are accepted; the same text plus one more value in a single call
    // raises one error and invalidates the stream.
    for (int i = 0; i < 128; ++i)
        many += "[]";
    stream << many;
    EXPECT_EQ(recorder.values.size(), 128u);
    EXPECT_TRUE(stream.isValid());
    stream << many + "[]";
    EXPECT_EQ(recorder.errors, 1);
    EXPECT_FALSE(stream.isValid());
}

TEST(JSONStreamTest, TheDefaultIdentifierIsTheStreamItself)
{
    // With only a value callback and a null error callback, the identifier passed on is the
    // stream's own address.
    JSONStream stream(RememberIdentifier, nullptr);
    stream << "{}";
    EXPECT_EQ(g_seen, &stream);
}

TEST(JSONValidityTest, WholeTexts)
{
    struct Case { std::string text; bool valid; };
    const Case cases[] = {
        {"{\"a\":[1,-2.5e3,true,FALSE,Null,\"x\\\"\\u00e9\\x41\"]}", true},
        {" [ 0x1F , 017 ] // note\n", true},
        {"/* lead */ {}", true},
        {"[]", true},
        {"{\"a\":{\"b\":[]}}", true},
        {"[1,]", false},
        {"[1;2]", false},
        {"{\"a\" 1}", false},
        {"{a:1}", false},
        {"[\"\\q\"]", false},
        {"[\"\\u00G0\"]", false},
        {"[08]", false},
        {"[0X1F]", false},
        {"[tru]", false},
        {"1", false},
        {"\"x\"", false},
        {"[1]]", false},
        {"[1] x", false},
        {"[1", false},
        {"", false},
        {"[\x01]", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidJSON(c.text), c.valid) << c.text;
}

TEST(JSONValidityTest, Prefixes)
{
    struct Case { std::string text; bool prefix; };
    // A prefix passes while some continuation could still make it valid, so empty, unfinished and
    // complete texts pass. Text that has already broken the grammar fails.
    for (const Case& c : {Case{"", true}, {"[", true}, {"{\"a", true}, {"{\"a\":", true}, {"[1,", true},
                          {"[tr", true}, {"[\"\\u00", true}, {"[1]", true}, {"[1,]", false},
                          {"[1]x", false}, {"x", false}, {"{1", false}, {"[\x01", false}}) {
        EXPECT_EQ(isValidJSONPrefix(c.text), c.prefix) << c.text;
    }
}

TEST(JSONValidityTest, NestingIsBoundedAt127LevelsBelowTheRoot)
{
    auto nested = [](int levels) { return std::string(levels + 1, '[') + std::string(levels + 1, ']'); };
    EXPECT_TRUE(isValidJSON(nested(127)));
    EXPECT_FALSE(isValidJSON(nested(128)));
    // 100000 open brackets fail as a prefix because the depth bound is exceeded before any closing
    // bracket.
    EXPECT_FALSE(isValidJSONPrefix(std::string(100000, '[')));
}
