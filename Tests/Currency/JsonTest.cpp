/*
 * Checks the JSON writer by its exact output and the streaming parser by the order of its
 * callbacks. JsonLog turns callbacks into lines of text, JsonFeed passes a text to a parser in
 * chosen chunks, and the tests compare the lines.
 */
#include "Currency/Json/Builder.h"
#include "Currency/Json/Parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(WalletJsonBuilder, MembersAreSeparatedAndKeysEscaped)
{
  json::StringBuilder out;
  json::Builder builder(out);
  builder.Write("{");
  // The scope adds keys and commas only; the root's braces are written by hand, while a child's
  // brackets come from BeginChild and End.
  json::Builder::Scope root(builder, json::Builder::Scope::kObject);
  root.AddNumber("a", 5);
  root.Key("q\"\n\t\\");
  builder.WriteString("v");
  json::Builder::Scope list(json::Builder::Scope::kArray);
  ASSERT_TRUE(root.BeginChild("l", list));
  list.AddNumber("n", 0.5);
  json::Builder::Scope refused(json::Builder::Scope::kObject);
  // As long as list is open the root gives out no second child. After list.End() it takes members
  // again.
  EXPECT_FALSE(root.BeginChild("r", refused)) << "a scope with an open child";
  list.End();
  root.AddNumber("b", -1e21);
  builder.Write("}");
  EXPECT_EQ(out.Text(), "{\"a\":5,\"q\\\"\\n\t\\\\\":\"v\",\"l\":[\"n\":0.5],\"b\":-1e+21}");
}

// Logs what reaches it; children are logged with their depth.
class JsonLog : public json::Parser::RootDelegate {
public:
  std::vector<std::string> calls;
  std::string tokens;
  std::string refuse;

  void Key(const std::string& key) override
  {
    calls.push_back(m_prefix + "key " + key);
    m_lastKey = key;
  }
  void Null() override { calls.push_back(m_prefix + "null"); }
  void Boolean(bool value) override { calls.push_back(m_prefix + (value ? "true" : "false")); }
  void Number(double value) override { calls.push_back(m_prefix + "number " + std::to_string(value)); }
  void String(const std::string& value) override { calls.push_back(m_prefix + "string " + value); }
  Delegate* BeginChild() override
  {
    if (m_lastKey == refuse)
      return nullptr;
    calls.push_back(m_prefix + "begin");
    return this;
  }
  // The pointer is the one BeginChild returned, so null marks a child that was refused.
  void EndChild(Delegate* child) override { calls.push_back(child ? "end" : "end refused"); }
  void Error(int code, int line, int column) override
  {
    calls.push_back("error " + std::to_string(code) + " " + std::to_string(line) + ":" + std::to_string(column));
  }
  void Token(const char* bytes, size_t length) override { tokens.append(bytes, length); }
  void Done() override { calls.push_back("done"); }

private:
  std::string m_prefix;
  std::string m_lastKey;
};

// The parser lives for one call: a cut value continues across the chunks of that call, not into
// the next.
std::vector<std::string> JsonFeed(JsonLog& log, const std::vector<std::string>& chunks)
{
  json::Parser parser(log);
  for (const std::string& chunk : chunks)
    parser.Feed(chunk.data(), chunk.size());
  return log.calls;
}

// The number is complete only once the closing brace arrives. Token gets every byte, spaces and
// the final newline included.
TEST(WalletJsonParser, AnObjectFedByteByByteGivesEachValueOnce)
{
  const std::string text = "{\"a\": 1}\n";
  std::vector<std::string> bytes;
  for (char c : text)
    bytes.emplace_back(1, c);
  JsonLog log;
  EXPECT_EQ(JsonFeed(log, bytes), (std::vector<std::string>{"key a", "number 1.000000", "done"}));
  EXPECT_EQ(log.tokens, text);
}

TEST(WalletJsonParser, ValuesCutAtAChunkEndContinue)
{
  const struct {
    std::vector<std::string> chunks;
    std::vector<std::string> calls;
  } cases[] = {
      {{"[12", "3]"}, {"number 123.000000", "done"}},
      {{"[tru", "e,nu", "ll,-0.2", "5e1]"}, {"true", "null", "number -2.500000", "done"}},
      {{"[\"caf\\u00", "e9\"]"}, {"string caf\xC3\xA9", "done"}},
      {{"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\q\\u20ac\"]"}, {"string \"\\/\b\f\n\r\t\xE2\x82\xAC", "done"}},
      {{"{\"a\":{\"b\":[1]},", "\"c\":false}"}, {"key a", "begin", "key b", "begin", "number 1.000000", "end", "end",
                                                  "key c", "false", "done"}},
  };
  for (const auto& c : cases) {
    JsonLog log;
    EXPECT_EQ(JsonFeed(log, c.chunks), c.calls) << c.chunks[0];
  }
}

// Nothing inside the refused object is reported, yet its nesting must be followed to find the
// brace that ends it.
TEST(WalletJsonParser, ARefusedChildIsSkippedYetEnded)
{
  JsonLog log;
  log.refuse = "skip";
  EXPECT_EQ(JsonFeed(log, {"{\"skip\":{\"x\":1,\"y\":[2,{}]},\"z\":3}"}),
            (std::vector<std::string>{"key skip", "end refused", "key z", "number 3.000000", "done"}));
}

// The "@" begins no token and stops the parser for good, so even "[1]" is refused afterwards. The
// 1 at column 6 is a good token in the wrong place: the rest of that chunk is dropped, and the
// next one carries on after the key with ":2}".
TEST(WalletJsonParser, BadTokensStopForGoodAndMisplacedOnesDropTheInput)
{
  JsonLog bad;
  json::Parser stopped(bad);
  EXPECT_FALSE(stopped.Feed("[1,\n @]", 7));
  EXPECT_FALSE(stopped.Feed("[1]", 3));
  EXPECT_EQ(bad.calls, (std::vector<std::string>{"number 1.000000", "error 0 2:2"}));

  JsonLog misplaced;
  json::Parser parser(misplaced);
  EXPECT_FALSE(parser.Feed("{\"a\" 1}", 7));
  EXPECT_TRUE(parser.Feed(":2}", 3));
  EXPECT_EQ(misplaced.calls, (std::vector<std::string>{"key a", "error 0 1:6", "number 2.000000", "done"}));
}

} // namespace
