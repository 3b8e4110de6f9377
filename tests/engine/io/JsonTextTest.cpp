/*
 * Covers the depth count that guards parsing, the parse wrapper that reports too deep a text like
 * a syntax error, and the short descriptions of values.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/io/JsonText.h"

using engine::io::DescribeJson;
using engine::io::JsonNestingDepth;
using engine::io::MAX_JSON_DEPTH;
using engine::io::ParseJson;

namespace {

// Nested(3) gives "[[[]]]", whose depth equals the argument.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

TEST(JsonTextTest, NestingIsCountedOutsideStringsOnly) {
    EXPECT_EQ(JsonNestingDepth("1"), 0);
    // The deepest path is object, array, object, array, hence 4; "c" reaches only 2.
    EXPECT_EQ(JsonNestingDepth(R"({"a":[{"b":[]}],"c":{}})"), 4);
    EXPECT_EQ(JsonNestingDepth(R"(["[[[[", "\"[[[", {}])"), 2) << "brackets and escaped quotes inside strings";
    EXPECT_EQ(JsonNestingDepth(R"(["a\\\\", [[]]])"), 3) << "an escaped backslash does not escape the closing quote";
    // Stops at limit + 1, so 6 means "more than 5", not the real depth.
    EXPECT_EQ(JsonNestingDepth(Nested(100000), 5), 6) << "counting stops past the limit";
}

TEST(JsonTextTest, TextsNestedPastTheLimitFailAsParseErrorsDo) {
    // The limit itself is allowed; size 1 is the outer array's single entry.
    EXPECT_EQ(ParseJson(Nested(MAX_JSON_DEPTH)).size(), 1u);
    const std::string deep = Nested(100000);
    EXPECT_THROW(ParseJson(deep), nlohmann::json::parse_error);
    EXPECT_THROW(ParseJson<nlohmann::ordered_json>(deep), nlohmann::json::parse_error);
    // With false as second argument, failure is a discarded value instead of an exception.
    EXPECT_TRUE(ParseJson(deep, false).is_discarded());
    EXPECT_TRUE(ParseJson("{bad", false).is_discarded());
    EXPECT_TRUE(ParseJson(R"({"a":"[[[[[[[[[["})", false).is_object());
}

TEST(JsonTextTest, DescribingAValueNeverWritesItWhole) {
    EXPECT_EQ(DescribeJson(nlohmann::json(7)), "7");
    EXPECT_EQ(DescribeJson(nlohmann::json::parse(R"([1,[2,3]])")), "an array of 2 entries");
    EXPECT_EQ(DescribeJson(nlohmann::json::parse(R"({"a":1})")), "an object of 1 members");
    const std::string text = DescribeJson(nlohmann::json(std::string(5000, 'x')));
    EXPECT_LT(text.size(), 60u);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    // A cut never splits a character.
    const std::string cut = DescribeJson(nlohmann::json(std::string(100, 'x') + "ÇÇÇ"), 102);
    // The opening quote and 100 x take 101 bytes; the one byte left of 102 cannot hold the
    // two-byte Ç, so it is dropped whole.
    EXPECT_EQ(cut, "\"" + std::string(100, 'x') + "...");
}
