#include "ZarN/TextView/Unicode.h"
#include "ZarN/TextView/UnicodeData.h"

// The pair rules of UAX #14 (Unicode 9.0) over a small context kept in the
// caller's int: the class before the character (combining marks folded into
// their base), the class before a run of spaces, whether the raw previous
// character was a ZWJ, whether the regional indicators so far are an odd run,
// and whether a hyphen follows a Hebrew letter.
namespace Zarn::Text {
namespace {

using C = LineBreakClass;

constexpr int kNone = 0; // start of text, or no class before the spaces

struct LineContext {
  int prev = kNone;        // class + 1
  int beforeSpaces = kNone; // class + 1, while prev is SP
  bool zwjBefore = false;
  bool oddRegional = false;
  bool hebrewHyphen = false;

  static LineContext Unpack(int state)
  {
    LineContext c;
    c.prev = state & 63;
    c.beforeSpaces = (state >> 6) & 63;
    c.zwjBefore = state & (1 << 12);
    c.oddRegional = state & (1 << 13);
    c.hebrewHyphen = state & (1 << 14);
    return c;
  }
  int Pack() const
  {
    return prev | beforeSpaces << 6 | zwjBefore << 12 | oddRegional << 13 | hebrewHyphen << 14;
  }
};

constexpr int K(C c) { return static_cast<int>(c) + 1; }

// LB1 without further criteria.
C Resolve(C c)
{
  switch (c) {
  case C::AI: case C::SG: case C::XX: case C::SA: return C::AL;
  case C::CJ: return C::NS;
  default: return c;
  }
}

template <typename... Cs> bool In(int k, Cs... cs) { return ((k == K(cs)) || ...); }

// The answer before a character of class cls (CM and ZWJ already resolved
// by LB9 and LB10) after context c.
int PairAnswer(const LineContext& c, C cls, bool absorbed)
{
  const int p = c.prev;
  const int k = K(cls);
  const int base = p == K(C::SP) ? c.beforeSpaces : p; // the class before any spaces
  if (p == K(C::BK)) return kLineBreakMandatory;                                            // LB4
  if (p == K(C::CR)) return k == K(C::LF) ? kLineBreakNone : kLineBreakMandatory;           // LB5
  if (In(p, C::LF, C::NL)) return kLineBreakMandatory;
  if (In(k, C::BK, C::CR, C::LF, C::NL)) return kLineBreakNone;                            // LB6
  if (In(k, C::SP, C::ZW)) return kLineBreakNone;                                          // LB7
  if (base == K(C::ZW)) return kLineBreakAllowed;                                          // LB8
  if (c.zwjBefore && In(k, C::ID, C::EB, C::EM)) return kLineBreakNone;                    // LB8a
  if (absorbed) return kLineBreakNone;                                                     // LB9
  if (In(k, C::WJ) || In(p, C::WJ)) return kLineBreakNone;                                 // LB11
  if (p == K(C::GL)) return kLineBreakNone;                                                // LB12
  if (k == K(C::GL) && !In(p, C::SP, C::BA, C::HY)) return kLineBreakNone;                 // LB12a
  if (In(k, C::CL, C::CP, C::EX, C::IS, C::SY)) return kLineBreakNone;                     // LB13
  if (base == K(C::OP)) return kLineBreakNone;                                             // LB14
  if (base == K(C::QU) && k == K(C::OP)) return kLineBreakNone;                            // LB15
  if (In(base, C::CL, C::CP) && k == K(C::NS)) return kLineBreakNone;                      // LB16
  if (base == K(C::B2) && k == K(C::B2)) return kLineBreakNone;                            // LB17
  if (p == K(C::SP)) return kLineBreakAllowed;                                             // LB18
  if (k == K(C::QU) || p == K(C::QU)) return kLineBreakNone;                               // LB19
  if (k == K(C::CB) || p == K(C::CB)) return kLineBreakAllowed;                            // LB20
  if (In(k, C::BA, C::HY, C::NS) || p == K(C::BB)) return kLineBreakNone;                  // LB21
  if (c.hebrewHyphen) return kLineBreakNone;                                               // LB21a
  if (p == K(C::SY) && k == K(C::HL)) return kLineBreakNone;                               // LB21b
  if (k == K(C::IN) && In(p, C::AL, C::HL, C::EX, C::ID, C::EB, C::EM, C::IN, C::NU))
    return kLineBreakNone;                                                                 // LB22
  if ((In(p, C::AL, C::HL) && k == K(C::NU)) || (p == K(C::NU) && In(k, C::AL, C::HL)))
    return kLineBreakNone;                                                                 // LB23
  if ((p == K(C::PR) && In(k, C::ID, C::EB, C::EM)) || (In(p, C::ID, C::EB, C::EM) && k == K(C::PO)))
    return kLineBreakNone;                                                                 // LB23a
  if ((In(p, C::PR, C::PO) && In(k, C::AL, C::HL)) || (In(p, C::AL, C::HL) && In(k, C::PR, C::PO)))
    return kLineBreakNone;                                                                 // LB24
  if ((In(p, C::CL, C::CP, C::NU) && In(k, C::PO, C::PR)) || (In(p, C::PO, C::PR) && In(k, C::OP, C::NU)) ||
      (In(p, C::HY, C::IS, C::NU, C::SY) && k == K(C::NU)))
    return kLineBreakNone;                                                                 // LB25
  if ((p == K(C::JL) && In(k, C::JL, C::JV, C::H2, C::H3)) || (In(p, C::JV, C::H2) && In(k, C::JV, C::JT)) ||
      (In(p, C::JT, C::H3) && k == K(C::JT)))
    return kLineBreakNone;                                                                 // LB26
  const bool korean = In(p, C::JL, C::JV, C::JT, C::H2, C::H3);
  if ((korean && In(k, C::IN, C::PO)) || (p == K(C::PR) && In(k, C::JL, C::JV, C::JT, C::H2, C::H3)))
    return kLineBreakNone;                                                                 // LB27
  if (In(p, C::AL, C::HL) && In(k, C::AL, C::HL)) return kLineBreakNone;                   // LB28
  if (p == K(C::IS) && In(k, C::AL, C::HL)) return kLineBreakNone;                         // LB29
  if ((In(p, C::AL, C::HL, C::NU) && k == K(C::OP)) || (p == K(C::CP) && In(k, C::AL, C::HL, C::NU)))
    return kLineBreakNone;                                                                 // LB30
  if (p == K(C::RI) && k == K(C::RI) && c.oddRegional) return kLineBreakNone;              // LB30a
  if (p == K(C::EB) && k == K(C::EM)) return kLineBreakNone;                               // LB30b
  return kLineBreakAllowed;                                                                // LB31
}

} // namespace

int LineBreakStep(int& state, const char* text, uint32_t codePoint, int length)
{
  if (length == 0)
    Utf8Read(text, &codePoint);
  const C raw = codePoint == 0 ? C::EOT : Resolve(static_cast<C>(TrieLookup(kLineBreakTrie, codePoint)));
  LineContext c = LineContext::Unpack(state);
  if (raw == C::EOT)
    return kLineBreakAllowed; // LB3
  const bool mark = raw == C::CM || raw == C::ZWJ;
  // LB9 folds a mark into a base that is not a break or a space; LB10 makes
  // any other mark a letter.
  const bool absorbed = mark && c.prev != kNone && !In(c.prev, C::BK, C::CR, C::LF, C::NL, C::SP, C::ZW);
  const C cls = mark ? C::AL : raw;
  const int answer = c.prev == kNone ? kLineBreakNone : PairAnswer(c, cls, absorbed); // LB2 at the start
  c.zwjBefore = raw == C::ZWJ;
  if (!absorbed) {
    const int k = K(cls);
    c.hebrewHyphen = In(k, C::HY, C::BA) && c.prev == K(C::HL);
    c.oddRegional = k == K(C::RI) && !(c.prev == K(C::RI) && c.oddRegional);
    if (k == K(C::SP))
      c.beforeSpaces = c.prev == K(C::SP) ? c.beforeSpaces : c.prev;
    else
      c.beforeSpaces = kNone;
    c.prev = k;
  }
  state = c.Pack();
  return answer;
}

} // namespace Zarn::Text
