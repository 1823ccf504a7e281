/*
 * Pins the exact wire text of the binary writer and the Base64 coding that its tokens rely on.
 * Small helpers write one value into a fresh string sink and return what arrived, so the
 * expectations compare whole outputs, line ends included. The builder tests go further and share
 * one sink between several builders, which shows the order in which headers, counts and values
 * reach it. Deflated text is unpacked again with zlib, so its packed bytes are not pinned.
 */
#include "Currency/Base64.h"
#include "Currency/Binary/NestedBuilder.h"
#include "Currency/RefOrString.h"
#include "Tests/Common/FatalCatcher.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <zlib.h>

namespace {

using namespace std::string_literals;

std::string WriterNumber(double value)
{
  binary::StringWritter out;
  binary::Builder(out).Number(value);
  return out.Text();
}

std::string WriterToken(const currency::RefOrString& token)
{
  binary::StringWritter out;
  binary::WriteValue(out, token);
  return out.Text();
}

// Negative window bits make zlib expect a raw deflate stream, with no zlib header or checksum. The
// length must be at least the unpacked size: Z_FINISH has to end the stream in a single call, and
// a shorter buffer fails the expectation.
std::string WriterInflate(const std::string& packed, size_t length)
{
  std::string out(length, '\0');
  z_stream stream{};
  inflateInit2(&stream, -15);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  EXPECT_EQ(result, Z_STREAM_END);
  return out;
}

TEST(WalletWriter, NumbersCarryTheirSignAndSeventeenDigits)
{
  const struct {
    double value;
    const char* wire;
  } cases[] = {
      {2, "+2\n"}, {-3, "-3\n"}, {1e21, "+1e+21\n"}, {0.5, "+0.5\n"}, {0.1, "+0.10000000000000001\n"}, {0, "+0\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WriterNumber(c.value), c.wire) << c.value;
}

TEST(WalletWriter, NumbersKeepTheDecimalPointUnderADecimalCommaLocale)
{
  // A German locale made for this test: the build machine may have none.
  const std::filesystem::path dir = MakeTestDir("locale");
  const std::string make = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << "localedef could not make de_DE.UTF-8";
  setenv("LOCPATH", dir.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
  char probe[16];
  // Shows that the comma locale really is in force; without this the writer's point would prove
  // nothing.
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  const std::string written = WriterNumber(2.5);
  // The locale goes back to "C" before the checks below, because a failed ASSERT leaves the test
  // at once and later tests would then run with a decimal comma.
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  ASSERT_STREQ(probe, "0,5");
  EXPECT_EQ(written, "+2.5\n");
}

TEST(WalletWriter, AnUnknownCountGivesTheSameFieldsWithTheHeaderFirst)
{
  // Two counted values: the name takes no place in the count, so the known builders are begun with
  // 2.
  auto fill = [](binary::NestedBuilder& builder) {
    builder.Named("a");
    builder.Number(1);
    builder.String("xy", false);
  };
  binary::StringWritter known;
  binary::ObjectBuilder knownObject;
  knownObject.Begin(known, 2, "reset");
  fill(knownObject);
  knownObject.End();
  EXPECT_EQ(known.Text(), "!reset\n2\n&a\n+1\n$2\nxy\n");

  binary::StringWritter unknown;
  binary::ObjectBuilder unknownObject;
  unknownObject.Begin(unknown, binary::NestedBuilder::kUnknownCount, "reset");
  fill(unknownObject);
  // The count line stands before the values, so with an unknown count both are held back until
  // End().
  EXPECT_EQ(unknown.Text(), "!reset\n");
  unknownObject.End();
  EXPECT_EQ(unknown.Text(), known.Text());

  binary::StringWritter arrays;
  binary::ArrayBuilder knownArray, unknownArray;
  knownArray.Begin(arrays, 2);
  fill(knownArray);
  knownArray.End();
  unknownArray.Begin(arrays, binary::NestedBuilder::kUnknownCount);
  fill(unknownArray);
  unknownArray.End();
  EXPECT_EQ(arrays.Text(), "[2\n&a\n+1\n$2\nxy\n[2\n&a\n+1\n$2\nxy\n");
}

TEST(WalletWriter, AValueBeyondTheCountIsWrittenButNotCounted)
{
  binary::StringWritter out;
  binary::ObjectBuilder object;
  object.Begin(out, 1, "o");
  object.Number(1);
  object.Number(2);
  // Count() is the room left: begun with 1, it reaches 0 at the first number and stays there at
  // the second, while the header still says 1.
  EXPECT_EQ(object.Count(), 0);
  object.End();
  EXPECT_EQ(out.Text(), "!o\n1\n+1\n+2\n");
}

TEST(WalletWriter, AFailedAttachWritesNothing)
{
  binary::StringWritter out;
  binary::ObjectBuilder parent, open, elsewhere, child;
  binary::ArrayBuilder array;
  EXPECT_FALSE(parent.BeginArray(array, 0)) << "a parent not begun";
  parent.Begin(out, 3, "p");
  ASSERT_TRUE(parent.BeginObject(open, 0, "open"));
  const std::string before = out.Text();
  EXPECT_FALSE(parent.BeginObject(child, 0, "c")) << "a parent with an open child";
  open.End();
  binary::ObjectBuilder other;
  other.Begin(out, 1, "other");
  ASSERT_TRUE(other.BeginObject(elsewhere, 0, "e"));
  const std::string attached = out.Text();
  EXPECT_FALSE(parent.BeginObject(elsewhere, 0, "again")) << "a child attached elsewhere";
  EXPECT_EQ(out.Text(), attached);
  elsewhere.End();
  // The open child took one of the parent's three places; these two numbers take the rest, so the
  // array below is refused.
  parent.Number(1);
  parent.Number(2);
  EXPECT_FALSE(parent.BeginArray(array, 0)) << "a parent without room";
  EXPECT_EQ(out.Text(), before + "!other\n1\n!e\n0\n+1\n+2\n");
}

TEST(WalletWriter, TextsAreDeflatedOnlyWhenDeflateSavesEnough)
{
  std::string noisy;
  // A fixed seed gives the same bytes on every run, and the top byte of each step varies enough
  // that deflate gains too little.
  uint32_t seed = 12345;
  for (int i = 0; i < 200; ++i) {
    seed = seed * 1103515245 + 12345;
    noisy += static_cast<char>(seed >> 24);
  }
  // The first two rows mark the length limit: 99 bytes stay plain though compression is asked for,
  // 100 are deflated.
  const struct {
    std::string text;
    bool compress;
    bool deflated;
  } cases[] = {
      {std::string(99, 'a'), true, false},
      {std::string(100, 'a'), true, true},
      {std::string(100, 'a'), false, false},
      {noisy, true, false},
  };
  for (const auto& c : cases) {
    binary::StringWritter out;
    binary::Builder(out).String(c.text, c.compress);
    const std::string& wire = out.Text();
    if (!c.deflated) {
      EXPECT_EQ(wire, "$" + std::to_string(c.text.size()) + "\n" + c.text + "\n");
      continue;
    }
    ASSERT_EQ(wire.rfind("$\n<deflate\n", 0), 0u) << wire;
    size_t stored = 0, expanded = 0;
    int used = 0;
    // The prefix is 11 bytes long, and %n reports how many bytes the two sizes and their line ends
    // take without adding to the result of 2. Were 7 packed bytes to stand for 100, used would be
    // 6 and the whole text 11 + 6 + 7 + 1 = 25 bytes, the last being the closing line end.
    ASSERT_EQ(std::sscanf(wire.c_str() + 11, "%zu\n%zu\n%n", &stored, &expanded, &used), 2);
    EXPECT_EQ(expanded, c.text.size());
    EXPECT_EQ(wire.size(), 11 + static_cast<size_t>(used) + stored + 1);
    EXPECT_EQ(WriterInflate(wire.substr(11 + static_cast<size_t>(used), stored), expanded), c.text);
  }
}

TEST(WalletWriter, TokensSplitAtTheLastDot)
{
  // What follows the last dot is decoded from Base64, so "AAEC" becomes the bytes 0, 1, 2. Without
  // a dot the byte part is empty, and an empty token is written as "_". The s suffix keeps the
  // zero bytes inside the expected text.
  const struct {
    std::string token;
    std::string wire;
  } cases[] = {
      {"abc.AAEC", "!token\n2\n$3\nabc\n:3\n\x00\x01\x02\n"s},
      {"a.b.AAEC", "!token\n2\n$3\na.b\n:3\n\x00\x01\x02\n"s},
      {"nodot", "!token\n2\n$5\nnodot\n:0\n\n"},
      {"", "_\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WriterToken(currency::RefOrString(c.token)), c.wire) << c.token;
  EXPECT_EQ(WriterToken(currency::RefOrString(currency::Reference(0))), "@0\n");
}

TEST(WalletBase64, EncodesWithoutPaddingAndDecodesLeniently)
{
  const struct {
    std::string bytes;
    std::string text;
  } encoded[] = {{"\x00\x01\x02\x03"s, "AAECAw"}, {"abc", "YWJj"}, {"a", "YQ"}, {"", ""}};
  for (const auto& c : encoded)
    EXPECT_EQ(currency::Base64Encode(c.bytes), c.text);
  // A last lone character holds only 6 bits and is dropped, as in "Y" and "YWJjZ". A character
  // outside the alphabet counts as 0 and keeps its place: "Y*Jj" is 24, 0, 9, 35, which packs to
  // 0x60, 0x02, 0x63.
  const struct {
    std::string text;
    std::string bytes;
  } decoded[] = {
      {"AAECAw==", "\x00\x01\x02\x03"s}, {"YQ", "a"}, {"Y", ""}, {"YWJjZ", "abc"}, {"Y*Jj", "\x60\x02\x63"},
  };
  for (const auto& c : decoded)
    EXPECT_EQ(currency::Base64Decode(c.text), c.bytes) << c.text;
}

} // namespace
