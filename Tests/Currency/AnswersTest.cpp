/*
 * Sends wallet answers through the real decoding path: a test fills an SWalletResponse,
 * Tools::WriteWalletResponse encodes and signs it, and a binary::Reader feeds the bytes to a
 * currency::ResponseReviver, which hands finished records to AnswerCollector. ReviveAnswers drives
 * that path for well-formed answers and checks each signature against the digest bytes collected
 * on the way. It expects no reader error and one record per answer, so tests with refused or
 * hand-built input run an AnswerRun themselves.
 */
#include "Currency/Binary/Reader.h"
#include "Currency/ResponseReviver.h"
#include "Tools/WalletWireWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Tools::SWalletResponse;

const char kAnswerKey[] = "Ab3dEf7hIj1kLm9n";

// Keeps every revived record and the digest span of each.
class AnswerCollector : public currency::ResponseReviver::Delegate {
public:
  std::vector<currency::Response> records;
  std::vector<std::string> spans;

  void OnResponse(currency::Response& record) override
  {
    records.push_back(std::move(record));
    // The bytes gathered since the previous record belong to this one, so spans[i] goes with
    // records[i]. A moved-from string has an unspecified value, hence the clear before the next
    // answer adds to it.
    spans.push_back(std::move(m_span));
    m_span.clear();
  }
  void AddDigestBytes(const char* bytes, size_t length) override { m_span.append(bytes, length); }

private:
  std::string m_span;
};

// The members are built from top to bottom, each from the one above, and destroyed in reverse, so
// neither the reader nor the reviver outlives what it reports to. Reordering them would break
// that.
struct AnswerRun {
  AnswerCollector collector;
  currency::ResponseReviver reviver{collector};
  binary::Reader reader{reviver};
};

// Writes all answers into one stream, so the reader has to find the border between them itself.
// The run stays on the heap because its parts refer to each other and must keep their addresses.
std::unique_ptr<AnswerRun> ReviveAnswers(const std::vector<SWalletResponse>& answers)
{
  auto run = std::make_unique<AnswerRun>();
  std::string wire;
  for (const SWalletResponse& answer : answers)
    wire += Tools::WriteWalletResponse(answer, kAnswerKey);
  run->reader.Append(wire.data(), wire.size());
  run->reader.Parse();
  EXPECT_EQ(run->reader.Error(), 0);
  EXPECT_EQ(run->collector.records.size(), answers.size());
  // Recomputes the signature over the collected span; a byte missing from the digest, or one too
  // many, fails here. This holds only for answers whose signature the writer computed, not for
  // those that set their own.
  for (size_t i = 0; i < run->collector.records.size(); ++i)
    EXPECT_EQ(Tools::WalletSignature(kAnswerKey, run->collector.spans[i]), run->collector.records[i].signature)
        << "answer " << i;
  return run;
}

SWalletResponse AnswerWithEveryField()
{
  SWalletResponse answer;
  answer.requestId = "req-1";
  answer.error = "not-enough";
  answer.fields = std::map<std::string, uint64_t>{{"coins", 12}, {"gems", 3}};
  answer.extra = "{\"a\":1}";
  // The s suffix keeps the zero byte; a plain literal would end at it and give an empty string.
  answer.request = "\x00\x01"s;
  answer.rewards = std::vector<std::string>{"r1", "r2", "r3"};
  answer.playerToken = Tools::SWalletToken{"player", "\x00\x01\x02"s};
  answer.sessionToken = Tools::SWalletToken{"session", "\x00\x01\x02\x03"s};
  answer.saves = std::vector<Tools::SWalletSave>{{"main", "data-1", 4}, {"other", "data-2", 5}};
  answer.rewardsIterator = 17;
  answer.pendingRewards = 2;
  answer.bundles = std::vector<std::pair<std::string, std::string>>{{"k", "v"}};
  answer.flags = std::vector<std::string>{"passive", "device-changed"};
  answer.bundleUrl = "http://bundles";
  answer.time = 1700000000000;
  answer.redirect = "other.host:3100";
  answer.signatureIndex = 3;
  return answer;
}

// The same answer goes out in each of the three forms and must come back as the same record, so a
// failure in one form alone points at its decoding and not at the fields.
TEST(WalletAnswers, EveryFieldReachesItsPlaceWhateverTheTextForm)
{
  for (Tools::EWalletForm form : {Tools::EWalletForm::Plain, Tools::EWalletForm::Deflate, Tools::EWalletForm::Raw}) {
    SWalletResponse answer = AnswerWithEveryField();
    answer.form = form;
    const auto run = ReviveAnswers({answer});
    ASSERT_EQ(run->collector.records.size(), 1u);
    const currency::Response& r = run->collector.records[0];
    EXPECT_EQ(r.status, currency::kStatusNotEnough);
    EXPECT_EQ(r.requestId, "req-1");
    EXPECT_EQ(r.fields, (std::map<std::string, uint64_t>{{"coins", 12}, {"gems", 3}}));
    EXPECT_EQ(r.extra, "{\"a\":1}");
    EXPECT_EQ(r.request, "\x00\x01"s);
    EXPECT_EQ(r.rewards, (std::vector<std::string>{"r1", "r2", "r3"}));
    // The token's bytes follow its text and a dot as unpadded base64: 00 01 02 gives AAEC, and 00
    // 01 02 03 gives AAECAw without the two equals signs.
    EXPECT_EQ(r.playerToken, "player.AAEC");
    EXPECT_EQ(r.sessionToken, "session.AAECAw");
    // Only name and data reach the map; the number written with each save is not part of it.
    EXPECT_EQ(r.saves, (std::map<std::string, std::string>{{"main", "data-1"}, {"other", "data-2"}}));
    EXPECT_EQ(r.rewardsIterator, 17);
    EXPECT_EQ(r.pendingRewards, 2);
    EXPECT_EQ(r.bundles, (std::map<std::string, std::string>{{"k", "v"}}));
    EXPECT_EQ(r.flags, (std::set<std::string>{"device-changed", "passive"}));
    EXPECT_EQ(r.bundleUrl, "http://bundles");
    // Compared as a double, which is exact here because the count lies below 2^53.
    EXPECT_EQ(r.time, 1700000000000.0);
    EXPECT_EQ(r.redirect, "other.host:3100");
    EXPECT_EQ(r.signature.size(), 32u);
  }
}

// A missing error and the text "success" both mean success. Names are matched exactly, so
// "SUCCESS", "succeeded" and an empty text all end as kStatusUnknown.
TEST(WalletAnswers, ErrorNamesGiveTheirStatus)
{
  const struct {
    std::optional<std::string> error;
    int32_t status;
  } cases[] = {
      {std::nullopt, currency::kStatusSucceeded}, {"success", currency::kStatusSucceeded},
      {"not-enough", currency::kStatusNotEnough}, {"again", currency::kStatusAgain},
      {"wrong-signature", currency::kStatusWrongSignature}, {"succeeded", currency::kStatusUnknown},
      {"SUCCESS", currency::kStatusUnknown}, {"none", currency::kStatusUnknown}, {"", currency::kStatusUnknown},
  };
  for (const auto& c : cases) {
    SWalletResponse answer;
    answer.requestId = "id";
    answer.error = c.error;
    EXPECT_EQ(ReviveAnswers({answer})->collector.records.at(0).status, c.status) << c.error.value_or("(none)");
  }
}

// The second "main" is read without an error but does not replace the first. Empty data still
// makes an entry, as "b" shows.
TEST(WalletAnswers, ARepeatedSaveNameKeepsTheFirst)
{
  SWalletResponse answer;
  answer.saves = std::vector<Tools::SWalletSave>{{"main", "first", 1}, {"main", "second", 2}, {"b", "", 3}};
  EXPECT_EQ(ReviveAnswers({answer})->collector.records.at(0).saves,
            (std::map<std::string, std::string>{{"b", ""}, {"main", "first"}}));
}

// Each unwanted value has to be stepped over whole, or whatever follows it on the wire would be
// misread.
TEST(WalletAnswers, FieldsAndValuesTheClientDoesNotKnowAreReadAndDropped)
{
  SWalletResponse answer;
  answer.fields = std::map<std::string, uint64_t>{{"coins", 12}};
  // Gives the fields object another type name, so its coins must not land in the record.
  answer.fieldsType = "wallet";
  answer.extra = "kept";
  // Two unknown names, one with nested values and one with an object of three members, and then
  // the known bundle-url with a number in place of its text, which leaves it empty.
  answer.otherFields = {
      {"future", Tools::WalletWireWriter().Object("thing", 2).Array(2).Text("a").Number(1).Named("x").Bytes("b").Wire()},
      {"extra-kind", Tools::WalletWireWriter().Object("token", 3).Text("t").Bytes("b").Text("third").Wire()},
      {"bundle-url", Tools::WalletWireWriter().Number(3).Wire()},
  };
  answer.time = 99;
  const auto run = ReviveAnswers({answer});
  const currency::Response& r = run->collector.records.at(0);
  EXPECT_TRUE(r.fields.empty());
  EXPECT_EQ(r.extra, "kept");
  EXPECT_EQ(r.bundleUrl, "");
  EXPECT_EQ(r.time, 99);
}

// The second answer leaves out most of what the first one sets, so anything carried over from the
// first record would show up in it.
TEST(WalletAnswers, EachAnswerStartsFromAClearedRecordWithItsOwnSpan)
{
  SWalletResponse first = AnswerWithEveryField();
  SWalletResponse second;
  second.requestId = "req-2";
  second.rewards = std::vector<std::string>{};
  second.signatureIndex = 0;
  const auto run = ReviveAnswers({first, second});
  const currency::Response& r = run->collector.records.at(1);
  EXPECT_EQ(r.status, currency::kStatusSucceeded);
  EXPECT_EQ(r.requestId, "req-2");
  EXPECT_TRUE(r.flags.empty());
  EXPECT_TRUE(r.rewards.empty());
  EXPECT_TRUE(r.saves.empty());
  EXPECT_EQ(r.time, 0);
  // A signature cannot cover itself, so its field must stay out of the bytes it is computed from.
  for (const std::string& span : run->collector.spans)
    EXPECT_EQ(span.find("&signature"), std::string::npos);
}

TEST(WalletAnswers, NullLeavesATargetAsItWas)
{
  // The 4 counts the id and the three named members; a name and its value count as one.
  const std::string wire = Tools::WalletWireWriter()
                               .Object("response", 4)
                               .Text("id")
                               .Named("extra")
                               .Text("x")
                               .Named("extra")
                               .Null()
                               .Named("player-token")
                               .Null()
                               .Wire();
  AnswerRun run;
  run.reader.Append(wire.data(), wire.size());
  run.reader.Parse();
  ASSERT_EQ(run.collector.records.size(), 1u);
  EXPECT_EQ(run.collector.records[0].extra, "x");
  EXPECT_EQ(run.collector.records[0].playerToken, "");
}

// Each field's value at its bound and one past it. Deflated, so even the
// largest value costs the wire a few hundred bytes.
TEST(WalletAnswers, AValuePastWhatItsFieldKeepsRefusesTheAnswerBeforeItIsKept)
{
  using Fill = std::function<void(SWalletResponse&, size_t)>;
  auto texts = [](size_t count, size_t length) { return std::vector<std::string>(count, std::string(length, 'f')); };
  // Gives n0, n1, n2 and so on. The record keys saves, bundles and flags by their text, so equal
  // names would fold into one entry.
  auto distinct = [](size_t count) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
      names.push_back("n" + std::to_string(i));
    return names;
  };
  const struct {
    const char* field;
    size_t bound;
    Fill fill;
  } cases[] = {
      {"request id", 36, [](SWalletResponse& a, size_t n) { a.requestId = std::string(n, 'i'); }},
      {"error", 32, [](SWalletResponse& a, size_t n) { a.error = std::string(n, 'e'); }},
      {"extra", 64 << 10, [](SWalletResponse& a, size_t n) { a.extra = std::string(n, 'x'); }},
      {"request", 64 << 10, [](SWalletResponse& a, size_t n) { a.request = std::string(n, 'r'); }},
      {"rewards", 4096, [&](SWalletResponse& a, size_t n) { a.rewards = texts(n, 4); }},
      {"reward", 4096, [&](SWalletResponse& a, size_t n) { a.rewards = texts(2, n); }},
      {"token text", 4096,
       [](SWalletResponse& a, size_t n) { a.playerToken = Tools::SWalletToken{std::string(n, 't'), "b"}; }},
      {"token bytes", 4096,
       [](SWalletResponse& a, size_t n) { a.sessionToken = Tools::SWalletToken{"t", std::string(n, 'b')}; }},
      {"saves", 128,
       [&](SWalletResponse& a, size_t n) {
         a.saves.emplace();
         for (const std::string& name : distinct(n))
           a.saves->push_back({name, "d", 0});
       }},
      {"save name", 64, [](SWalletResponse& a, size_t n) { a.saves = {{std::string(n, 's'), "d", 0}}; }},
      {"save data", 275576, [](SWalletResponse& a, size_t n) { a.saves = {{"misc", std::string(n, 'd'), 0}}; }},
      {"bundles", 1024,
       [&](SWalletResponse& a, size_t n) {
         a.bundles.emplace();
         for (const std::string& name : distinct(n))
           a.bundles->push_back({name, "v"});
       }},
      {"bundle value", 4096, [](SWalletResponse& a, size_t n) { a.bundles = {{"k", std::string(n, 'v')}}; }},
      {"flags", 256, [&](SWalletResponse& a, size_t n) { a.flags = distinct(n); }},
      {"flag", 256, [&](SWalletResponse& a, size_t n) { a.flags = texts(1, n); }},
      {"bundle url", 4096, [](SWalletResponse& a, size_t n) { a.bundleUrl = std::string(n, 'u'); }},
      {"redirect", 262, [](SWalletResponse& a, size_t n) { a.redirect = std::string(n, 'h'); }},
      {"signature", 64, [](SWalletResponse& a, size_t n) { a.signature = std::string(n, 's'); }},
  };
  // Each bound is tried exactly and one past it: a request id of 36 characters is kept, one of 37
  // is refused.
  for (const auto& c : cases) {
    for (const size_t length : {c.bound, c.bound + 1}) {
      SCOPED_TRACE(std::string(c.field) + " of " + std::to_string(length));
      SWalletResponse answer;
      answer.form = Tools::EWalletForm::Deflate;
      c.fill(answer, length);
      const std::string wire = Tools::WriteWalletResponse(answer, kAnswerKey);
      // 128 KiB is less than half of the largest save data, so that case fails here if its answer
      // goes out uncompressed.
      EXPECT_LT(wire.size(), size_t(128) << 10);
      AnswerRun run;
      run.reader.Append(wire.data(), wire.size());
      run.reader.Parse();
      if (length == c.bound) {
        EXPECT_EQ(run.reader.Error(), 0);
        EXPECT_EQ(run.collector.records.size(), 1u);
      } else {
        // The refusal shows as the reader's error, and the collector gets no record, not even a
        // partly filled one.
        EXPECT_EQ(run.reader.Error(), binary::Reader::kRefusedByTarget);
        EXPECT_TRUE(run.collector.records.empty());
      }
    }
  }
}

// Going past this bound is no error, unlike those above: 65546 entries are sent, 65536 are kept,
// and the answer still arrives with a matching signature.
TEST(WalletAnswers, FieldsPastTheBoundAreReadAndNotKept)
{
  SWalletResponse answer;
  answer.fields.emplace();
  // Starting at 100000 gives every name six digits, D:100000 to D:165545, so the map's text order
  // is also the numeric order.
  for (uint64_t i = 0; i < 65546; ++i)
    answer.fields->emplace("D:" + std::to_string(100000 + i), i);
  const auto run = ReviveAnswers({answer});
  const currency::Response& r = run->collector.records.at(0);
  ASSERT_EQ(r.fields.size(), 65536u);
  // First and last entry together show that the ten left out are the highest, D:165536 to
  // D:165545.
  EXPECT_EQ(r.fields.begin()->first, "D:100000");
  EXPECT_EQ(r.fields.rbegin()->second, 65535u);
}

} // namespace
