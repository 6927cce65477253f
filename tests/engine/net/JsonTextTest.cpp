/*
 * Checks ParseJson from both sides: complete values must be accepted, and broken, over-deep or
 * over-long text must be refused with an error that names the reason. The refusals form a table,
 * so a new case is one more row, and a row without a message expects success.
 */
#include "engine/net/JsonText.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(ParseJson, AcceptsCompleteValues) {
    ParsedJson record = ParseJson(R"({"id":3,"bundle_id":"com.example.app","active":true,"image_link":"http://x/y.png"})");
    ASSERT_TRUE(record) << record.error;
    EXPECT_EQ((*record.value)["id"], 3);
    EXPECT_EQ((*record.value)["bundle_id"], "com.example.app");
    EXPECT_EQ((*record.value)["active"], true);

    for (const char* text : {"[]", "\"\"", "  {}\n", "[{\"a\":[1,2,{\"b\":null}]}]", "\"caf\xc3\xa9\""}) {
        ParsedJson parsed = ParseJson(text);
        EXPECT_TRUE(parsed) << text << ": " << parsed.error;
    }
}

TEST(ParseJson, RefusesBrokenOrOversizedText) {
    // Thirty-two brackets sit exactly at the default depth limit: closed again they are accepted,
    // while one more makes 33 levels and is refused.
    const std::string deepest(32, '[');
    struct Case {
        std::string text;
        JsonLimits limits;
        const char* says;  // nullptr: accepted
    };
    // The row with a million brackets raises the byte limit to 2,000,000, so that depth and not
    // length is what refuses it.
    const Case cases[] = {
        {"", {}, "not valid"},
        {"{\"a\":1", {}, "not valid"},
        {"{\"a\":1} x", {}, "not valid"},
        {"{\"a\":1}}", {}, "not valid"},
        {"{/* note */}", {}, "not valid"},
        {"\"\xff\xfe\"", {}, "not valid"},
        {"{\"a\":01}", {}, "not valid"},
        {deepest + std::string(32, ']'), {}, nullptr},
        {deepest + "[" + std::string(33, ']'), {}, "deeper than 32 levels"},
        {std::string(1'000'000, '['), {2'000'000, 32}, "deeper than 32 levels"},
        {"[1,2,3]", {6, 32}, "7 bytes, more than the 6 accepted"},
    };
    for (const Case& c : cases) {
        ParsedJson parsed = ParseJson(c.text, c.limits);
        const std::string shown = c.text.substr(0, 40);
        if (!c.says) {
            EXPECT_TRUE(parsed) << shown << ": " << parsed.error;
            continue;
        }
        EXPECT_FALSE(parsed) << shown;
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << shown << ": " << parsed.error;
    }
}

}  // namespace
}  // namespace pm
