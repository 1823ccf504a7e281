#include "ZarN/TextView/Unicode.h"
#include "ZarN/TextView/UnicodeData.h"

// The grapheme-cluster rules of UAX #29 (Unicode 9.0). The caller's int keeps
// the previous class, whether an emoji base was followed only by Extend since
// (GB10) and whether the regional indicators so far are an odd run (GB12,
// GB13). No rule reads ahead.
namespace Zarn::Text {
namespace {

using G = GraphemeClass;

constexpr int kStart = 0;

struct GraphemeContext {
  int prev = kStart; // class + 1
  bool emojiBase = false;
  bool oddRegional = false;

  static GraphemeContext Unpack(int state)
  {
    GraphemeContext c;
    c.prev = state & 31;
    c.emojiBase = state & (1 << 5);
    c.oddRegional = state & (1 << 6);
    return c;
  }
  int Pack() const { return prev | emojiBase << 5 | oddRegional << 6; }
};

constexpr int K(G g) { return static_cast<int>(g) + 1; }

template <typename... Gs> bool In(int k, Gs... gs) { return ((k == K(gs)) || ...); }

int Answer(const GraphemeContext& c, int k)
{
  const int p = c.prev;
  if (p == K(G::CR) && k == K(G::LF)) return 0;                                         // GB3
  if (In(p, G::Control, G::CR, G::LF) || In(k, G::Control, G::CR, G::LF)) return 1;     // GB4, GB5
  if (p == K(G::L) && In(k, G::L, G::V, G::LV, G::LVT)) return 0;                       // GB6
  if (In(p, G::LV, G::V) && In(k, G::V, G::T)) return 0;                                // GB7
  if (In(p, G::LVT, G::T) && k == K(G::T)) return 0;                                    // GB8
  if (In(k, G::Extend, G::ZWJ, G::SpacingMark)) return 0;                               // GB9, GB9a
  if (p == K(G::Prepend)) return 0;                                                     // GB9b
  if (c.emojiBase && k == K(G::E_Modifier)) return 0;                                   // GB10
  if (p == K(G::ZWJ) && In(k, G::Glue_After_Zwj, G::E_Base_GAZ)) return 0;              // GB11
  if (p == K(G::Regional_Indicator) && k == K(G::Regional_Indicator) && c.oddRegional) return 0; // GB12, GB13
  return 1;                                                                              // GB999
}

} // namespace

int GraphemeStep(int& state, const char* text, uint32_t codePoint, int length)
{
  if (length == 0)
    Utf8Read(text, &codePoint);
  const G g = codePoint == 0 ? G::EOT : static_cast<G>(TrieLookup(kGraphemeBreakTrie, codePoint));
  GraphemeContext c = GraphemeContext::Unpack(state);
  const int k = K(g);
  // GB1 and GB2: a boundary at either end.
  const int answer = c.prev == kStart || g == G::EOT ? 1 : Answer(c, k);
  if (g != G::EOT) {
    c.emojiBase = In(k, G::E_Base, G::E_Base_GAZ) || (c.emojiBase && k == K(G::Extend));
    c.oddRegional = g == G::Regional_Indicator && !(c.prev == K(G::Regional_Indicator) && c.oddRegional);
    c.prev = k;
  }
  state = c.Pack();
  return answer;
}

} // namespace Zarn::Text
