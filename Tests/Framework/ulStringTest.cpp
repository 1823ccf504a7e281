/*
 * Pins down the string class: a buffer that grows in 32-byte blocks, null text turned into a
 * visible word, appends and assignments from the string's own buffer, searches that ignore case,
 * and splitting into pieces. Results mostly go through Text, which copies by the stored length, so
 * a wrong length or an embedded zero shows up where a C-string comparison would stop early. Many
 * checks are tables of input and expected text run in a loop.
 */
#include "Framework/Core/ulString.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using Ulmara::CString;

namespace {
std::string Text(const CString& s) { return std::string(s.c_str(), s.GetLength()); }

// Reads back what the last Split stored; it doesn't split by itself, so the result is empty before
// the first Split.
std::vector<std::string> Pieces(const CString& s)
{
  std::vector<std::string> out;
  for (int i = 0; i < s.GetPieceCount(); ++i)
    out.push_back(Text(s.GetPiece(i)));
  return out;
}
} // namespace

TEST(CString, DefaultIsEmptyWithOneBlock)
{
  CString s;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_EQ(s.GetCapacity(), 32u);
  EXPECT_STREQ(s.c_str(), "");
  EXPECT_EQ(s.GetPieceCount(), 0);
}

TEST(CString, NullTextBecomesNullWord)
{
  CString constructed(static_cast<const char*>(nullptr));
  EXPECT_EQ(Text(constructed), "(null)");
  EXPECT_EQ(constructed.GetLength(), 6u);
  EXPECT_EQ(constructed.GetCapacity(), 32u);

  CString assigned("something");
  assigned = static_cast<const char*>(nullptr);
  EXPECT_EQ(Text(assigned), "(null)");
  EXPECT_EQ(assigned.GetCapacity(), 32u);

  CString appended("x");
  appended += static_cast<const char*>(nullptr);
  EXPECT_EQ(Text(appended), "x(null)");
}

TEST(CString, CapacityIsSmallestMultipleOf32AboveLength)
{
  // The capacity is (length / 32 + 1) * 32, which keeps a byte for the terminator: 31 gives 32,
  // while 32 gives 64.
  const struct {
    size_t length;
    uint64_t capacity;
  } cases[] = {{0, 32}, {1, 32}, {31, 32}, {32, 64}, {63, 64}, {64, 96}, {100, 128}};
  for (const auto& c : cases) {
    const std::string text(c.length, 'x');
    EXPECT_EQ(CString(text.c_str()).GetCapacity(), c.capacity) << c.length;
    CString s;
    s.SetLength(c.length);
    EXPECT_EQ(s.GetCapacity(), c.capacity) << c.length;
  }
}

TEST(CString, AppendingThe32ndCharacterGrowsTo64)
{
  CString s(std::string(31, 'a').c_str());
  EXPECT_EQ(s.GetCapacity(), 32u);
  s += 'b';
  EXPECT_EQ(s.GetLength(), 32u);
  EXPECT_EQ(s.GetCapacity(), 64u);
  EXPECT_EQ(Text(s), std::string(31, 'a') + "b");
}

TEST(CString, BufferNeverShrinksAndCopyKeepsCapacity)
{
  // 70 / 32 is 2, so three blocks are taken: 96.
  CString s(std::string(70, 'a').c_str());
  EXPECT_EQ(s.GetCapacity(), 96u);
  s = "short";
  EXPECT_EQ(s.GetCapacity(), 96u);
  EXPECT_EQ(Text(s), "short");

  const CString copy(s);
  EXPECT_EQ(copy.GetCapacity(), 96u);
  EXPECT_EQ(Text(copy), "short");

  // Assignment grows only by the rule; it does not take the source's capacity.
  CString assigned;
  assigned = s;
  EXPECT_EQ(assigned.GetCapacity(), 32u);

  // The sum starts as a copy, so it keeps the left side's capacity.
  EXPECT_EQ((s + "!").GetCapacity(), 96u);
  EXPECT_EQ(Text(s + CString("!")), "short!");
}

TEST(CString, FromInt)
{
  EXPECT_EQ(Text(CString(0)), "0");
  EXPECT_EQ(Text(CString(-42)), "-42");
  // INT_MIN has no positive counterpart in int, so a conversion that negated it first would
  // overflow.
  EXPECT_EQ(Text(CString(INT_MIN)), "-2147483648");
}

TEST(CString, SelfAssignmentAndSelfAppend)
{
  CString s(std::string(20, 'q').c_str());
  CString& same = s;
  s = same;
  EXPECT_EQ(Text(s), std::string(20, 'q'));

  s += same; // the buffer moves while growing
  EXPECT_EQ(Text(s), std::string(40, 'q'));
  EXPECT_EQ(s.GetCapacity(), 64u);

  CString t("abcdefghijklmnopqrstuvwxyz0123");
  // The source points into the string's own 30 characters. The new length of 30 + 10 = 40 outgrows
  // the 32-byte block, so the ten characters from offset 20 have to survive the move to a larger
  // buffer.
  t += t.c_str() + 20;
  EXPECT_EQ(Text(t), "abcdefghijklmnopqrstuvwxyz0123uvwxyz0123");
  // Here source and target lie in one buffer: the last ten of 40 characters become the whole text.
  t = t.c_str() + 30;
  EXPECT_EQ(Text(t), "uvwxyz0123");
}

TEST(CString, Format)
{
  EXPECT_EQ(Text(CString::Format("%s-%03d", "lvl", 7)), "lvl-007");
  // Results beyond the 1,024-byte buffer are cut rather than overrun.
  const std::string longText(2000, 'z');
  const CString cut = CString::Format("%s", longText.c_str());
  // 1,024 less the terminator.
  EXPECT_EQ(cut.GetLength(), 1023u);
}

TEST(CString, SetLengthMovesTheTerminator)
{
  CString s("abcdef");
  s.SetLength(3);
  EXPECT_STREQ(s.c_str(), "abc");
  EXPECT_EQ(s.GetCapacity(), 32u);
  // Growing is checked by length, capacity and terminator only; what the added characters hold
  // isn't pinned down.
  s.SetLength(40);
  EXPECT_EQ(s.GetLength(), 40u);
  EXPECT_EQ(s.GetCapacity(), 64u);
  EXPECT_EQ(s.c_str()[40], '\0');
}

TEST(CString, SubString)
{
  const CString abc("abc");
  // A start at or past the end gives an empty string, and kToEnd takes the rest, as does leaving
  // the count out.
  const struct {
    uint64_t position;
    int64_t count;
    const char* expected;
  } cases[] = {
      {3, CString::kToEnd, ""}, {4, CString::kToEnd, ""}, {1, CString::kToEnd, "bc"},
      {0, 2, "ab"},             {0, 0, ""},                {2, 1, "c"},
      {1, 10, "bc"}, // cut at the end instead of reading past it
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(abc.SubString(c.position, c.count)), c.expected) << c.position << "," << c.count;
  EXPECT_EQ(Text(abc.SubString(1)), "bc");
  EXPECT_EQ(Text(CString().SubString(0)), "");
}

TEST(CString, Searches)
{
  EXPECT_EQ(CString("abc").FindNoCase("B"), 1);
  EXPECT_EQ(CString("aBc").FindNoCase("bC"), 1);
  EXPECT_EQ(CString("abc").FindNoCase("d"), -1);
  EXPECT_EQ(CString("abca").FindLastNoCase("a"), 3);
  EXPECT_EQ(CString("ABCA").FindLastNoCase("bc"), 1);
  // A needle longer than the text must give -1; in unsigned arithmetic 2 - 3 would wrap to a huge
  // start position.
  EXPECT_EQ(CString("ab").FindLastNoCase("abc"), -1);
  EXPECT_EQ(CString("abc").FindLastNoCase("x"), -1);

  // An empty string matches nothing, not even an empty needle, where strstr would report a match
  // at the start.
  const CString empty;
  for (const char* needle : {"", "a", "(null)"}) {
    EXPECT_EQ(empty.FindNoCase(needle), -1) << needle;
    EXPECT_EQ(empty.FindLastNoCase(needle), -1) << needle;
  }
}

TEST(CString, AfterFirstAndUpToLast)
{
  EXPECT_EQ(Text(CString("Texture:System.Default").AfterFirst(":", false)), "System.Default");
  EXPECT_EQ(Text(CString("a:b:c").AfterFirst(":", true)), "b:c");
  // The flag decides whether a match at position 0 counts: with true the text after it is
  // returned, with false the result is empty.
  EXPECT_EQ(Text(CString("KeyValue").AfterFirst("key", true)), "Value");
  EXPECT_EQ(Text(CString("KeyValue").AfterFirst("key", false)), "");
  EXPECT_EQ(Text(CString("abc").AfterFirst(":", false)), "");
  EXPECT_EQ(Text(CString().AfterFirst("", false)), "");
  EXPECT_EQ(Text(CString("abc").AfterFirst("c", false)), "");

  EXPECT_EQ(Text(CString("a/b/c.png").UpToLast("/")), "a/b/");
  EXPECT_EQ(Text(CString("c.png").UpToLast("/")), "");
  // The match ignores case, but the result keeps the text's own spelling.
  EXPECT_EQ(Text(CString("Data/SUB/x").UpToLast("sub")), "Data/SUB");
}

TEST(CString, EditsInPlace)
{
  CString path("a\\b\\c");
  path.ReplaceChar('\\', '/');
  EXPECT_EQ(Text(path), "a/b/c");

  // A position at or past the end appends, as with 2 and 99 for "ab".
  const struct {
    const char* text;
    uint32_t position;
    const char* insert;
    const char* expected;
  } inserts[] = {
      {"ac", 1, "b", "abc"}, {"bc", 0, "a", "abc"}, {"ab", 2, "c", "abc"}, {"ab", 99, "c", "abc"}, {"", 0, "x", "x"},
  };
  for (const auto& c : inserts) {
    CString s(c.text);
    s.Insert(c.position, c.insert);
    EXPECT_EQ(Text(s), c.expected) << c.text << " at " << c.position;
  }

  // A position equal to the length names no character, so the text stays as it is.
  const struct {
    const char* text;
    uint32_t position;
    const char* expected;
  } erases[] = {{"abc", 1, "ac"}, {"abc", 0, "bc"}, {"abc", 2, "ab"}, {"abc", 3, "abc"}, {"", 0, ""}};
  for (const auto& c : erases) {
    CString s(c.text);
    s.EraseAt(c.position);
    EXPECT_EQ(Text(s), c.expected) << c.text << " at " << c.position;
  }
}

TEST(CString, CaseChangesTouchOnlyAsciiLettersUpToFirstZero)
{
  // Bytes above 0x7F are no ASCII letters and must come through both calls unchanged.
  CString s("abz-AZ_\xE9\xC9");
  s.MakeUpper();
  EXPECT_EQ(Text(s), "ABZ-AZ_\xE9\xC9");
  s.MakeLower();
  EXPECT_EQ(Text(s), "abz-az_\xE9\xC9");

  // Built from single characters because a literal would be read only up to its first zero. The c
  // behind the zero stays lowercase and the length stays 4.
  CString withZero("ab");
  withZero += '\0';
  withZero += 'c';
  withZero.MakeUpper();
  EXPECT_EQ(Text(withZero), std::string("AB\0c", 4));
}

TEST(CString, SplitDropsEmptyPieces)
{
  const struct {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a::b:", {"a", "b"}},
      {"", {}},
      {":::", {}},
      {"::lead", {"lead"}},
      {"trail::", {"trail"}},
      {"Texture:System.Default", {"Texture", "System.Default"}},
      {"one", {"one"}},
  };
  for (const auto& c : cases) {
    CString s(c.text);
    s.Split();
    EXPECT_EQ(Pieces(s), c.pieces) << c.text;
    // Splitting must leave the text itself whole, separators included.
    EXPECT_EQ(Text(s), c.text);
  }
}

TEST(CString, PiecesBelongToTheSplitString)
{
  CString s("x:y:z");
  s.Split();
  ASSERT_EQ(s.GetPieceCount(), 3);

  const CString copy(s);
  EXPECT_EQ(copy.GetPieceCount(), 0);

  s = "p:q"; // assignment leaves the pieces alone
  EXPECT_EQ(Pieces(s), (std::vector<std::string>{"x", "y", "z"}));
  s.Split();
  EXPECT_EQ(Pieces(s), (std::vector<std::string>{"p", "q"}));
  // Splitting empty text still has to discard the p and q of the previous split.
  s = "";
  s.Split();
  EXPECT_EQ(s.GetPieceCount(), 0);
}
