#include "ZarN/TextView/Unicode.h"
#include "ZarN/TextView/UnicodeData.h"

// The word-boundary rules of UAX #29 (Unicode 9.0). The caller's int keeps
// the last two classes (Extend, Format and ZWJ folded into what they follow),
// whether the raw previous character was a ZWJ and whether the regional
// indicators so far are an odd run. WB6, WB7b and WB12 read the next
// character.
namespace Zarn::Text {
namespace {

using W = WordBreakClass;

constexpr int kStart = 0;

struct WordContext {
  int prev = kStart;     // class + 1
  int prevPrev = kStart; // class + 1
  bool zwjBefore = false;
  bool oddRegional = false;

  static WordContext Unpack(int state)
  {
    WordContext c;
    c.prev = state & 31;
    c.prevPrev = (state >> 5) & 31;
    c.zwjBefore = state & (1 << 10);
    c.oddRegional = state & (1 << 11);
    return c;
  }
  int Pack() const { return prev | prevPrev << 5 | zwjBefore << 10 | oddRegional << 11; }
};

constexpr int K(W w) { return static_cast<int>(w) + 1; }

template <typename... Ws> bool In(int k, Ws... ws) { return ((k == K(ws)) || ...); }

bool IsLetter(int k) { return In(k, W::ALetter, W::Hebrew_Letter); }
bool IsMidLetter(int k) { return In(k, W::MidLetter, W::MidNumLet, W::Single_Quote); }
bool IsMidNum(int k) { return In(k, W::MidNum, W::MidNumLet, W::Single_Quote); }
bool IsIgnored(W w) { return w == W::Extend || w == W::Format || w == W::ZWJ; }

W ClassOf(uint32_t codePoint)
{
  return codePoint == 0 ? W::EOT : static_cast<W>(TrieLookup(kWordBreakTrie, codePoint));
}

// The class of the next character that WB4 does not fold away.
int NextClass(const char* text)
{
  for (;;) {
    uint32_t codePoint;
    const int length = Utf8Read(text, &codePoint);
    const W w = ClassOf(codePoint);
    if (length == 0 || !IsIgnored(w))
      return K(w);
    text += length;
  }
}

int Answer(const WordContext& c, int k, const char* next)
{
  const int p = c.prev;
  if (p == K(W::CR) && k == K(W::LF)) return 0;                                           // WB3
  if (In(p, W::CR, W::LF, W::Newline) || In(k, W::CR, W::LF, W::Newline)) return 1;       // WB3a, WB3b
  if (c.zwjBefore && In(k, W::Glue_After_Zwj, W::E_Base_GAZ)) return 0;                   // WB3c
  if (In(k, W::Extend, W::Format, W::ZWJ)) return 0;                                      // WB4
  if (IsLetter(p) && IsLetter(k)) return 0;                                                // WB5
  if (IsLetter(p) && IsMidLetter(k) && IsLetter(NextClass(next))) return 0;               // WB6
  if (IsLetter(c.prevPrev) && IsMidLetter(p) && IsLetter(k)) return 0;                    // WB7
  if (p == K(W::Hebrew_Letter) && k == K(W::Single_Quote)) return 0;                      // WB7a
  if (p == K(W::Hebrew_Letter) && k == K(W::Double_Quote) && NextClass(next) == K(W::Hebrew_Letter))
    return 0;                                                                              // WB7b
  if (c.prevPrev == K(W::Hebrew_Letter) && p == K(W::Double_Quote) && k == K(W::Hebrew_Letter))
    return 0;                                                                              // WB7c
  if (p == K(W::Numeric) && k == K(W::Numeric)) return 0;                                 // WB8
  if (IsLetter(p) && k == K(W::Numeric)) return 0;                                        // WB9
  if (p == K(W::Numeric) && IsLetter(k)) return 0;                                        // WB10
  if (c.prevPrev == K(W::Numeric) && IsMidNum(p) && k == K(W::Numeric)) return 0;         // WB11
  if (p == K(W::Numeric) && IsMidNum(k) && NextClass(next) == K(W::Numeric)) return 0;    // WB12
  if (p == K(W::Katakana) && k == K(W::Katakana)) return 0;                               // WB13
  if ((IsLetter(p) || In(p, W::Numeric, W::Katakana, W::ExtendNumLet)) && k == K(W::ExtendNumLet))
    return 0;                                                                              // WB13a
  if (p == K(W::ExtendNumLet) && (IsLetter(k) || In(k, W::Numeric, W::Katakana))) return 0; // WB13b
  if (In(p, W::E_Base, W::E_Base_GAZ) && k == K(W::E_Modifier)) return 0;                 // WB14
  if (p == K(W::Regional_Indicator) && k == K(W::Regional_Indicator) && c.oddRegional) return 0; // WB15, WB16
  return 1;                                                                                // WB999
}

} // namespace

int WordStep(int& state, const char* text, uint32_t codePoint, int length)
{
  if (length == 0)
    length = Utf8Read(text, &codePoint);
  const W w = ClassOf(codePoint);
  WordContext c = WordContext::Unpack(state);
  const int k = K(w);
  // WB1 and WB2: a boundary at either end.
  const int answer = c.prev == kStart || w == W::EOT ? 1 : Answer(c, k, text + length);
  const bool folded = IsIgnored(w) && c.prev != kStart && !In(c.prev, W::CR, W::LF, W::Newline);
  if (w != W::EOT) {
    c.zwjBefore = w == W::ZWJ;
    if (!folded) {
      c.oddRegional = w == W::Regional_Indicator && !(c.prev == K(W::Regional_Indicator) && c.oddRegional);
      c.prevPrev = c.prev;
      c.prev = k;
    }
  }
  state = c.Pack();
  return answer;
}

} // namespace Zarn::Text
