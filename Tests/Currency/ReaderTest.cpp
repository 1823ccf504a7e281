/*
 * Feeds wire text to binary::Reader and checks the calls it makes on its targets, the bytes it
 * passes on for the digest, and the error it ends with. ReaderLog hands out targets that write
 * every call into one list, so a whole parse can be compared as a sequence of strings. Most inputs
 * go through ReadWire, which can cut them into chunks, because the outcome must not depend on
 * where the input is split. The remaining tests cover limits: name length, nesting depth, memory
 * held and the growth of kept arrays.
 */
#include "Currency/ArrayRevivers.h"
#include "Currency/Binary/Reader.h"
#include "Tools/WalletWireWriter.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Tools::EWalletForm;
using Tools::WalletWireWriter;

// Targets that log every call; texts are logged whole at their end, since
// how a text arrives in pieces depends on the chunks.
class ReaderLog : public binary::RootReviver {
public:
  // One list for all targets, so the order of calls across nested objects and arrays is kept too.
  std::vector<std::string> calls;
  std::string digest;

  binary::Reviver* ForType(std::string_view type) override
  {
    // Refused types return null and leave no entry in the log, so a test sees them only by what is
    // missing.
    if (type != "response")
      return nullptr;
    calls.push_back("top " + std::string(type));
    return MakeObject();
  }
  void AddDigestBytes(const char* bytes, size_t length) override { digest.append(bytes, length); }

private:
  // Serves texts and bytes alike: one set of overrides answers for both bases, and the label tells
  // the two apart in the log. Data may come in any number of pieces, so nothing is logged for a
  // piece, only the length at Begin and the joined content at End.
  struct LogData : binary::StringProperty, binary::BufferProperty {
    ReaderLog* log;
    std::string label, text;
    bool Begin(size_t length) override
    {
      log->calls.push_back(label + " begin " + std::to_string(length));
      return true;
    }
    bool Data(const char* bytes, size_t length) override
    {
      text.append(bytes, length);
      return true;
    }
    bool End() override
    {
      log->calls.push_back(label + " " + text);
      text.clear();
      return true;
    }
  };
  struct LogNumber : binary::NumberProperty {
    ReaderLog* log;
    void Set(double value) override { log->calls.push_back("number " + std::to_string(value)); }
  };
  // Logs the declared count and gives a new property for every index, so nested values log through
  // targets of their own.
  struct LogArray : binary::ArrayProperty {
    ReaderLog* log;
    bool Begin(size_t count) override
    {
      log->calls.push_back("array " + std::to_string(count));
      return true;
    }
    binary::Property* Element(size_t index) override
    {
      log->calls.push_back("element " + std::to_string(index));
      return log->MakeProperty();
    }
    void End() override { log->calls.push_back("array end"); }
  };
  // Fields without a name arrive through At with their position, the others through Named.
  struct LogObject : binary::Reviver {
    ReaderLog* log;
    binary::Property* At(int position) override
    {
      log->calls.push_back("at " + std::to_string(position));
      return log->MakeProperty();
    }
    binary::Property* Named(std::string_view name) override
    {
      log->calls.push_back("named " + std::string(name));
      return log->MakeProperty();
    }
    void End() override { log->calls.push_back("object end"); }
  };
  // The reader asks for the target that fits the kind of value it met. Null has no target, so the
  // call itself is logged.
  struct LogProperty : binary::Property {
    ReaderLog* log;
    binary::NumberProperty* Number() override { return log->Make<LogNumber>(); }
    binary::StringProperty* Text() override { return log->MakeData("text"); }
    binary::BufferProperty* Bytes() override { return log->MakeData("bytes"); }
    binary::ArrayProperty* Array() override { return log->Make<LogArray>(); }
    binary::Reviver* Object(std::string_view type) override
    {
      log->calls.push_back("object " + std::string(type));
      return log->MakeObject();
    }
    void Null() override { log->calls.push_back("null"); }
  };

  // Creates a target, points it at this log and keeps it. The shared_ptr<void> takes over the
  // deleter for the real type T, so targets of different types can share one container and are
  // still destroyed properly.
  template <typename T>
  T* Make()
  {
    auto target = std::make_unique<T>();
    target->log = this;
    T* made = target.get();
    m_targets.push_back(std::move(target));
    return made;
  }
  LogData* MakeData(const char* label)
  {
    LogData* data = Make<LogData>();
    data->label = label;
    return data;
  }
  binary::Property* MakeProperty() { return Make<LogProperty>(); }
  binary::Reviver* MakeObject() { return Make<LogObject>(); }

  // Every target lives as long as the log.
  std::deque<std::shared_ptr<void>> m_targets;
};

// The log stands before the reader because the reader is built with it; members are also destroyed
// in reverse, so the log outlives its user.
struct ReaderRun {
  ReaderLog log;
  binary::Reader reader{log};
  int error = 0;
};

// Feeds the wire in chunks of the given size (0: all at once).
std::unique_ptr<ReaderRun> ReadWire(const std::string& wire, size_t chunk = 0)
{
  // The run lives on the heap and is not moved after the reader was given its log.
  auto run = std::make_unique<ReaderRun>();
  // A wire of 7 bytes with chunk 3 is fed as 3, 3 and 1, with a Parse after each piece. The lower
  // bound of 1 keeps the step from being zero for an empty wire.
  const size_t step = chunk ? chunk : std::max<size_t>(wire.size(), 1);
  for (size_t at = 0; at < wire.size(); at += step) {
    run->reader.Append(wire.data() + at, std::min(step, wire.size() - at));
    run->reader.Parse();
  }
  run->error = run->reader.Error();
  return run;
}

// One answer with every kind of value. The outer 7 counts the id, n, t, signature, a, o and the
// last empty bytes; the inner object takes the amount and r as its 2, so the final Bytes belongs
// to the outer object again.
std::string ReaderSampleAnswer()
{
  WalletWireWriter writer;
  writer.Object("response", 7).Text("id-1");
  writer.Named("n").Number(-12345);
  writer.Named("t").Text(std::string(3000, 'z') + "end", EWalletForm::Deflate);
  writer.Named("signature").Bytes("\x01\x02\n\x03"s);
  writer.Named("a").Array(3).Null().Bytes("b\n").Array(0);
  writer.Named("o").Object("inner", 2).Amount(7).Named("r").Text("hello", EWalletForm::Raw);
  writer.Bytes("");
  return writer.Wire();
}

TEST(WalletReader, OneByteAtATimeGivesTheSameCallsAndDigestAsOneChunk)
{
  // Two answers in a row also show that the reader starts over cleanly after the first one ends.
  const std::string wire = ReaderSampleAnswer() + ReaderSampleAnswer();
  const auto whole = ReadWire(wire);
  ASSERT_EQ(whole->error, 0);
  const auto bytes = ReadWire(wire, 1);
  EXPECT_EQ(bytes->error, 0);
  EXPECT_EQ(bytes->log.calls, whole->log.calls);
  EXPECT_EQ(bytes->log.digest, whole->log.digest);

  // The first 26 calls reach into the inner object. The packed text reports 3003 at its begin, the
  // length after unpacking (3000 + 3).
  const std::vector<std::string> firstCalls(whole->log.calls.begin(), whole->log.calls.begin() + 26);
  const std::vector<std::string> expected = {
      "top response", "at 0", "text begin 4", "text id-1", "named n", "number -12345.000000", "named t",
      "text begin 3003", "text " + std::string(3000, 'z') + "end", "named signature", "bytes begin 4",
      "bytes \x01\x02\n\x03"s, "named a", "array 3", "element 0", "null", "element 1", "bytes begin 2", "bytes b\n",
      "element 2", "array 0", "array end", "array end", "named o", "object inner", "at 0"};
  EXPECT_EQ(firstCalls, expected);
  // Without the signature field, from "!" to the last line feed of each.
  const std::string answer = ReaderSampleAnswer();
  // Cuts from the signature's name up to the next field. What remains is wire text, so the packed
  // value enters the digest in its packed form.
  const size_t signature = answer.find("&signature");
  const size_t afterSignature = answer.find("&a\n");
  const std::string covered = answer.substr(0, signature) + answer.substr(afterSignature);
  EXPECT_EQ(whole->log.digest, covered + covered);
}

// The lines after the refused header are passed over until one reads "response". That line opens
// an object here although it has no "!" before it.
TEST(WalletReader, AnUnknownTopLevelTypeIsSkippedLineByLine)
{
  const auto run = ReadWire("!mystery\n1\n+5\nresponse\n1\n$2\nid\n");
  EXPECT_EQ(run->error, 0);
  EXPECT_EQ(run->log.calls, (std::vector<std::string>{"top response", "at 0", "text begin 2", "text id", "object end"}));
}

TEST(WalletReader, ErrorsNameTheirCause)
{
  // A valid packed text of 504 bytes (500 + 4), from which the next two wires are derived.
  const std::string deflated = [] {
    WalletWireWriter writer;
    writer.Text(std::string(500, 'q') + "tail", EWalletForm::Deflate);
    return writer.Wire();
  }();
  const std::string head = "!response\n1\n";
  // Swaps the declared length for one of equal width, so the packed data stays intact and only the
  // promise of 503 bytes is wrong.
  const std::string oneShort = [&] {
    std::string wire = deflated;
    const size_t at = wire.find("\n504\n");
    return wire.replace(at, 5, "\n503\n");
  }();
  const std::string damaged = [&] {
    std::string wire = deflated;
    // The 5 skips "\n504\n" itself and lands on the first packed byte. Overwriting four bytes
    // there spoils the stream while both lengths stay as they were.
    const size_t data = wire.find("\n504\n") + 5;
    for (size_t i = data; i < data + 4; ++i)
      wire[i] = '\xff';
    return wire;
  }();
  // Each refused wire is cut close to its fault, often without a line feed, so the error has to
  // come from the bytes at hand. The sizes are one past what is allowed, such as 1000001 elements
  // or 2^24 + 1 bytes. The last case is the valid counterpart of the raw forms and must give 0.
  const struct {
    std::string wire;
    int error;
  } cases[] = {
      {"x", 4},
      {"!" + std::string(129, 'n'), 2},
      {head + "_x", 3},
      {head + "$3\nabcX", 3},
      {"!\n", 11},
      {head + "!\n", 11},
      {head + "&\n", 13},
      {head + "+\n", 6},
      {head + "+12x", 9},
      {head + "@0\n", 10},
      {"!response\nx", 12},
      {head + "$x", 14},
      {head + "[x", 15},
      {head + damaged, 16},
      {head + "$\n<deflate\nx", 17},
      {head + oneShort, 18},
      {head + "$\n<zip\n", 19},
      {"!response\n1000001\n", 20},
      {head + "[1000001\n", 20},
      {head + "$16777217\n", 20},
      {head + "$\n<raw\n16777217\n", 20},
      {head + "$\n<raw\n3\n3\nabc\n", 0},
  };
  // The same code has to come out for the whole wire and for single bytes.
  for (const auto& c : cases) {
    EXPECT_EQ(ReadWire(c.wire)->error, c.error) << c.wire.substr(0, 40);
    EXPECT_EQ(ReadWire(c.wire, 1)->error, c.error) << c.wire.substr(0, 40);
  }
}

// The field is named, so its call follows directly on "top response", at index 1.
TEST(WalletReader, NamesOfUpTo127BytesPass)
{
  const std::string name(127, 'k');
  const auto run = ReadWire("!response\n1\n&" + name + "\n_\n");
  EXPECT_EQ(run->error, 0);
  EXPECT_EQ(run->log.calls[1], "named " + name);
}

// A value that is first in its object takes three entries: at, begin and content. That puts the
// text at index 3 and the bytes at index 6. The line feed, the zero and the 0xff show that raw
// content is not interpreted.
TEST(WalletReader, RawValuesWithEqualLengthsPassUnchanged)
{
  WalletWireWriter writer;
  writer.Object("response", 2).Text("raw text\n", EWalletForm::Raw).Bytes("\x00\xff"s, EWalletForm::Raw);
  const auto run = ReadWire(writer.Wire());
  EXPECT_EQ(run->error, 0);
  EXPECT_EQ(run->log.calls[3], "text raw text\n");
  EXPECT_EQ(run->log.calls[6], "bytes \x00\xff"s);
}

// Valid input appended after the error must neither clear it nor reach a target. After Reset the
// same bytes parse to the end.
TEST(WalletReader, AnErrorHoldsUntilReset)
{
  ReaderRun run;
  run.reader.Append("x", 1);
  run.reader.Parse();
  const std::string good = "!response\n1\n$2\nid\n";
  run.reader.Append(good.data(), good.size());
  run.reader.Parse();
  EXPECT_EQ(run.reader.Error(), 4);
  EXPECT_TRUE(run.log.calls.empty());
  run.reader.Reset();
  run.reader.Append(good.data(), good.size());
  run.reader.Parse();
  EXPECT_EQ(run.reader.Error(), 0);
  EXPECT_EQ(run.log.calls.back(), "object end");
}

// Arrays nested n deep, each holding the next.
std::string NestedWalletArrays(size_t depth)
{
  // Depth 2 gives "!response", "1", "[1", "[1" and "_", one per line: each array has one element
  // and the innermost holds a null.
  std::string wire = "!response\n1\n";
  for (size_t i = 0; i < depth; ++i)
    wire += "[1\n";
  return wire + "_\n";
}

TEST(WalletReader, NestingPastTheBoundIsRefusedAndResetGivesTheMemoryBack)
{
  // Each array level holds an array entry and its element's value entry.
  const size_t deepest = (binary::Reader::kMaxDepth - 2) / 2;
  EXPECT_EQ(ReadWire(NestedWalletArrays(deepest))->error, 0);
  for (size_t depth : {deepest + 1, size_t(300000)}) {
    SCOPED_TRACE(depth);
    ReaderRun run;
    const std::string wire = NestedWalletArrays(depth);
    run.reader.Append(wire.data(), wire.size());
    run.reader.Parse();
    EXPECT_EQ(run.reader.Error(), 21);
    // The input itself may still be buffered, so the limit is its size plus a fixed 64 KiB. With
    // 300000 levels, state kept for every level would go far beyond that.
    EXPECT_LT(run.reader.HeldBytes(), wire.size() + 64 * 1024);
    run.reader.Reset();
    EXPECT_EQ(run.reader.HeldBytes(), 0u);
  }
}

// An answer whose first field is kept as a list of texts.
class KeptTextsRoot : public binary::RootReviver, public binary::Reviver {
public:
  // The array target writes into this list, so it must outlive the parse that fills it.
  std::vector<std::string> kept;

  binary::Reviver* ForType(std::string_view) override { return this; }
  // Any unnamed field is aimed at the same list; a named one gets null as its target.
  binary::Property* At(int) override { return m_array.Aim(&kept, size_t(binary::Reader::kMaxCount), 16); }
  binary::Property* Named(std::string_view) override { return nullptr; }
  void End() override {}

private:
  currency::StringArrayReviver m_array;
};

TEST(WalletReader, AKeptArrayGrowsAsItsElementsArriveNotByItsDeclaredCount)
{
  KeptTextsRoot root;
  binary::Reader reader(root);
  // Declares a million elements and sends two, so the parse stops without an error, waiting for
  // more.
  const std::string wire = "!response\n1\n[1000000\n$1\na\n$2\nbc\n";
  reader.Append(wire.data(), wire.size());
  reader.Parse();
  EXPECT_EQ(reader.Error(), 0);
  // The two that came, and the one being waited for.
  ASSERT_EQ(root.kept.size(), 3u);
  EXPECT_EQ(root.kept[0], "a");
  EXPECT_EQ(root.kept[1], "bc");
  // The small capacity shows that no room was set aside for the declared million.
  EXPECT_LT(root.kept.capacity(), 16u);
}

} // namespace
