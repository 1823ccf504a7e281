/*
 * Checks the exact wire text that the request writers produce. A writer puts one message into a
 * StringWritter, and the test compares its Text() with a literal that spells out the type line,
 * the field count and the fields in order. The count line must match the fields that follow, so a
 * case that adds an optional field also raises the number. The last two tests look at the
 * generated request ids instead, within one process and across forked copies of it.
 */
#include "Currency/Binary/Builder.h"
#include "Currency/RefOrString.h"
#include "Currency/RequestId.h"
#include "Currency/RequestMessages.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using namespace std::string_literals;

// Exactly 36 characters (16 + 16 + 4), because MessageIdField writes the length as a fixed "$36".
const std::string kMessageId = "0123456789abcdef0123456789abcdef0123";

// Builds the closing field that the expected texts share. It counts as one field in the number on
// the message's second line.
std::string MessageIdField()
{
  return "&request-id\n$36\n" + kMessageId + "\n";
}

TEST(WalletMessages, CreateIsItsRequestIdAlone)
{
  binary::StringWritter out;
  currency::WriteCreate(out, kMessageId);
  EXPECT_EQ(out.Text(), "!create\n1\n" + MessageIdField());
}

TEST(WalletMessages, TheMetaHeaderCarriesLevelsAboveOne)
{
  // Level 2 gives a header with one number in it, while level 1 must write nothing, not even an
  // empty header.
  binary::StringWritter two, one;
  currency::WriteMetaHeader(two, 2);
  currency::WriteMetaHeader(one, 1);
  EXPECT_EQ(two.Text(), "!meta\n1\n+2\n");
  EXPECT_EQ(one.Text(), "");
}

// Four fields are there in every case: the token (an empty one becomes "_"), the currencies, the
// states and the request id. A text that is set adds one, so "", "linux", "eu" gives 4 + 0 + 1 + 1
// = 6. The version goes without a name, while platform and region carry theirs.
TEST(WalletMessages, MigrateCountsItsOptionalTexts)
{
  const struct {
    const char* version;
    const char* platform;
    const char* region;
    std::string tail;
  } cases[] = {
      {"", "", "", ""},
      {"1.2", "", "", "$3\n1.2\n"},
      {"", "linux", "eu", "&platform\n$5\nlinux\n&region\n$2\neu\n"},
      {"1.2", "linux", "eu", "$3\n1.2\n&platform\n$5\nlinux\n&region\n$2\neu\n"},
  };
  for (const auto& c : cases) {
    binary::StringWritter out;
    currency::WriteMigrate(out, kMessageId, currency::RefOrString(""), c.version, c.platform, c.region,
                           {{"coins", 5}, {"gems", 7}}, {{"loc", "{}"}});
    const int count = 4 + (c.version[0] != 0) + (c.platform[0] != 0) + (c.region[0] != 0);
    EXPECT_EQ(out.Text(), "!migrate\n" + std::to_string(count) +
                              "\n_\n!currencies\n2\n&coins\n+5\n&gems\n+7\n!states\n1\n&loc\n$2\n{}\n" + c.tail +
                              MessageIdField());
  }
}

// An empty platform is still written, as "$0" and an empty line, whereas an empty region leaves
// its field out and the count drops from 7 to 6. The token "t.AAEC" is split at its dot: "t" goes
// out as text and the base64 part as the three bytes 0, 1, 2.
TEST(WalletMessages, LoginAlwaysWritesThePlatformAndTheRegionOnlyWhenSet)
{
  // The s suffix is needed because the token holds a zero byte; a plain literal would end there.
  const std::string head = "!token\n2\n$1\nt\n:3\n\x00\x01\x02\n!ids\n1\n&device\n$2\nd1\n$3\n1.2\n"s;
  const std::string saves = "&saves\n[1\n$4\nmain\n";
  const struct {
    const char* platform;
    const char* region;
    std::string wire;
  } cases[] = {
      {"", "", "!login\n6\n" + head + "&platform\n$0\n\n" + saves + MessageIdField()},
      {"linux", "eu", "!login\n7\n" + head + "&platform\n$5\nlinux\n&region\n$2\neu\n" + saves + MessageIdField()},
  };
  for (const auto& c : cases) {
    binary::StringWritter out;
    currency::WriteLogin(out, kMessageId, currency::RefOrString("t.AAEC"), {{"device", "d1"}}, "1.2", c.platform,
                         c.region, {"main"});
    EXPECT_EQ(out.Text(), c.wire);
  }
}

// Covers the shapes with few variations. A token given as a reference is written "@0" in place of
// its contents. The optional fields list and the custom body are passed by pointer, and leaving
// them out lowers the count by one, as in get with 3 against 4.
TEST(WalletMessages, GetLogoutAndTheFixedMessagesHaveTheirShapes)
{
  currency::RefOrString token(currency::Reference(0));
  const std::vector<std::string> fields = {"coins"};
  const std::string body = "{}";
  binary::StringWritter get, getFields, logout, reward, reset, custom, customBody;
  currency::WriteGet(get, kMessageId, token, 3);
  currency::WriteGet(getFields, kMessageId, token, 3, &fields);
  currency::WriteLogout(logout, kMessageId, token, {{"slot", "ab"}});
  currency::WriteReward(reward, kMessageId, token);
  currency::WriteReset(reset, kMessageId, token);
  currency::WriteCustom(custom, kMessageId, token, "buy");
  currency::WriteCustom(customBody, kMessageId, token, "buy", &body);
  EXPECT_EQ(get.Text(), "!get\n3\n@0\n&rewards-iterator\n+3\n" + MessageIdField());
  EXPECT_EQ(getFields.Text(), "!get\n4\n@0\n&rewards-iterator\n+3\n&fields\n[1\n$5\ncoins\n" + MessageIdField());
  EXPECT_EQ(logout.Text(), "!logout\n3\n@0\n!saves\n1\n&slot\n:2\nab\n" + MessageIdField());
  EXPECT_EQ(reward.Text(), "!reward\n2\n@0\n" + MessageIdField());
  EXPECT_EQ(reset.Text(), "!reset\n2\n@0\n" + MessageIdField());
  EXPECT_EQ(custom.Text(), "!custom\n3\n@0\n$3\nbuy\n" + MessageIdField());
  EXPECT_EQ(customBody.Text(), "!custom\n4\n@0\n$3\nbuy\n$2\n{}\n" + MessageIdField());
}

// Size alone does not decide: the save, the log and the custom body of 10000 bytes are packed, but
// a command name of the same length stays plain, as does a save of 50 bytes.
TEST(WalletMessages, OnlyAllowedTextsAreCompressed)
{
  const std::string small(50, 's');
  const std::string big(10000, 'b');
  currency::RefOrString token("t.AAEC");
  const struct {
    const char* what;
    std::string wire;
    bool compressed;
  } cases[] = {
      {"small save", [&] { binary::StringWritter o; currency::WriteSave(o, kMessageId, token, {{"s", small}}); return o.Text(); }(), false},
      {"big save", [&] { binary::StringWritter o; currency::WriteSave(o, kMessageId, token, {{"s", big}}); return o.Text(); }(), true},
      {"big log", [&] { binary::StringWritter o; currency::WriteLog(o, kMessageId, token, big); return o.Text(); }(), true},
      {"big command name", [&] { binary::StringWritter o; currency::WriteCustom(o, kMessageId, token, big); return o.Text(); }(), false},
      {"big body", [&] { binary::StringWritter o; currency::WriteCustom(o, kMessageId, token, "c", &big); return o.Text(); }(), true},
  };
  for (const auto& c : cases) {
    // The marker has to fill a whole line. The request id is then searched for in plain form, so
    // it must stay readable even beside a packed value.
    const bool compressed = c.wire.find("\n<deflate\n") != std::string::npos;
    EXPECT_EQ(compressed, c.compressed) << c.what;
    EXPECT_NE(c.wire.find(MessageIdField()), std::string::npos) << c.what;
  }
}

// The groups have 8, 4, 4, 4 and 12 characters, which puts the dashes at 8, 13, 18 and 23. The
// fourth group, from 19 to 22, must differ between two ids made one after the other.
TEST(WalletMessages, RequestIdsDifferInTheirCounterCharacters)
{
  const std::string first = currency::MakeRequestId();
  const std::string second = currency::MakeRequestId();
  for (const std::string& id : {first, second}) {
    ASSERT_EQ(id.size(), 36u);
    for (size_t i = 0; i < id.size(); ++i) {
      if (i == 8 || i == 13 || i == 18 || i == 23)
        EXPECT_EQ(id[i], '-') << id;
      else
        EXPECT_NE(std::string("0123456789abcdef").find(id[i]), std::string::npos) << id;
    }
  }
  EXPECT_NE(first.substr(19, 4), second.substr(19, 4));
}

// The id made by a fresh copy of this process, as a new run of the program
// starting from the same state makes it.
std::string RequestIdOfACopy()
{
  // The child sends its id through a pipe and the parent returns it. A failure gives an empty
  // string, which the caller's size check turns into a failed test.
  int ends[2];
  if (pipe(ends) != 0)
    return "";
  const pid_t child = fork();
  if (child == 0) {
    const std::string id = currency::MakeRequestId();
    (void)!write(ends[1], id.data(), id.size());
    // Leaves without running exit handlers or flushing stdio buffers copied from the parent, which
    // would otherwise repeat test output.
    _exit(0);
  }
  // With the parent's own write end closed, read reports the end of the data if the child dies
  // without writing, instead of waiting forever.
  close(ends[1]);
  char text[64] = {};
  const ssize_t got = read(ends[0], text, sizeof(text) - 1);
  close(ends[0]);
  waitpid(child, nullptr, 0);
  return got > 0 ? std::string(text, size_t(got)) : std::string();
}

TEST(WalletMessages, RequestIdsOfRunsFromTheSameStateDifferInTheirRandomParts)
{
  // Lets the generator set up whatever it keeps from its first call before the forks, so that both
  // children start from the same state.
  currency::MakeRequestId();
  const std::string first = RequestIdOfACopy();
  const std::string second = RequestIdOfACopy();
  ASSERT_EQ(first.size(), 36u);
  ASSERT_EQ(second.size(), 36u);
  // The third group and the last are random; the rest are clock and counter.
  EXPECT_NE(first.substr(14, 4) + first.substr(24), second.substr(14, 4) + second.substr(24));
}

} // namespace
