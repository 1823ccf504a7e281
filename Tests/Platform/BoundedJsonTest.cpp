/*
 * Feeds the same texts to two bounded parsers, one filling an nlohmann tree and the other a
 * RapidJSON document, and expects both to take or refuse each text alike. A table pairs texts and
 * bounds with the reason expected, and a second test compares the values read.
 */
#include "Platform/System/BoundedJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <string>

namespace {

using Platform::System::JsonBounds;
using Platform::System::kJsonDepthLimit;
using Platform::System::ParseBoundedDocument;
using Platform::System::ParseBoundedJson;

std::string NestedArrays(size_t depth, bool closed = true)
{
  return std::string(depth, '[') + (closed ? std::string(depth, ']') : std::string());
}

struct BoundedJsonCase {
  std::string name;
  std::string text;
  JsonBounds bounds;
  const char* why; // null when the text is taken
};

std::vector<BoundedJsonCase> BoundedJsonCases()
{
  // An object counts as a level just as an array does: 63 arrays around one object make 64. The
  // megabyte of brackets gets a larger byte bound, so that depth and not length is the reason for
  // refusal. The text [1,2,3] is 7 bytes long, so a bound of 7 takes it and 6 does not.
  return {
      {"at the depth bound", NestedArrays(kJsonDepthLimit), {}, nullptr},
      {"objects at the depth bound", std::string(kJsonDepthLimit - 1, '[') + "{\"a\":1}" +
                                         std::string(kJsonDepthLimit - 1, ']'),
       {}, nullptr},
      {"one level deeper", NestedArrays(kJsonDepthLimit + 1), {}, "nested deeper than 64 levels"},
      {"200,000 nested arrays", NestedArrays(200000), {}, "nested deeper than 64 levels"},
      {"1 MB of brackets", std::string(size_t(1) << 20, '['), {.maxBytes = size_t(2) << 20},
       "nested deeper than 64 levels"},
      {"deeper than a lower bound", NestedArrays(4), {.maxDepth = 3}, "nested deeper than 3 levels"},
      {"longer than the bound", "[1,2,3]", {.maxBytes = 6}, "longer than 6 bytes"},
      {"at the length bound", "[1,2,3]", {.maxBytes = 7}, nullptr},
      {"cut short", "{\"a\": [1, 2", {}, "offset"},
      {"two values", "1 2", {}, "offset"},
  };
}

TEST(BoundedJson, TreesWithinTheBoundsAreTakenAndOthersRefusedWithTheReason)
{
  for (const BoundedJsonCase& c : BoundedJsonCases()) {
    SCOPED_TRACE(c.name);
    // Both results start as 5, so finding null after a refusal proves that the parser cleared
    // them.
    nlohmann::json tree = 5;
    std::string why;
    const bool taken = ParseBoundedJson(c.text, tree, c.bounds, &why);
    EXPECT_EQ(taken, c.why == nullptr) << why;
    rapidjson::Document document;
    document.SetInt(5);
    std::string documentWhy;
    const bool documentTaken = ParseBoundedDocument(c.text, document, c.bounds, &documentWhy);
    EXPECT_EQ(documentTaken, c.why == nullptr) << documentWhy;
    if (c.why) {
      EXPECT_TRUE(tree.is_null());
      EXPECT_TRUE(document.IsNull());
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      EXPECT_NE(documentWhy.find(c.why), std::string::npos) << documentWhy;
    } else {
      EXPECT_EQ(tree, nlohmann::json::parse(c.text));
      // Holds because the texts taken in the table all have an array at the root; a taken case
      // with an object there would need another check.
      EXPECT_TRUE(document.IsArray());
    }
  }
}

TEST(BoundedJson, TakenTreesHoldEveryKindOfValueAndTheLastOfARepeatedKey)
{
  const std::string text = R"({"a":[1,-2,3.5,"x",null,true,{"b":{}}],"c":"d","c":"e","u":18446744073709551615})";
  nlohmann::json tree;
  ASSERT_TRUE(ParseBoundedJson(text, tree));
  EXPECT_EQ(tree, nlohmann::json::parse(text));
  EXPECT_EQ(tree["c"], "e");
  rapidjson::Document document;
  ASSERT_TRUE(ParseBoundedDocument(text, document));
  ASSERT_TRUE(document.IsObject());
  EXPECT_EQ(document["a"].Size(), 7u);
  EXPECT_DOUBLE_EQ(document["a"][2].GetDouble(), 3.5);
  // This is the largest unsigned 64-bit value. It would not survive being read as a signed number
  // or a double.
  EXPECT_EQ(document["u"].GetUint64(), 18446744073709551615u);
}

} // namespace
