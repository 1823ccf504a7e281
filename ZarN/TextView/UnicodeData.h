#pragma once
#include <cstdint>

// The character property tries generated from the Unicode 9.0 data
// (UnicodeData.cpp, made by Tools/Unicode/generate_unicode_tables.sh). The
// enumerations give the order of the values the generator writes.
namespace Zarn::Text {

enum class GeneralCategory : uint8_t {
  Uppercase_Letter, Lowercase_Letter, Titlecase_Letter, Modifier_Letter, Other_Letter,
  Nonspacing_Mark, Spacing_Mark, Enclosing_Mark, Decimal_Number, Letter_Number, Other_Number,
  Connector_Punctuation, Dash_Punctuation, Open_Punctuation, Close_Punctuation,
  Initial_Punctuation, Final_Punctuation, Other_Punctuation, Math_Symbol, Currency_Symbol,
  Modifier_Symbol, Other_Symbol, Space_Separator, Line_Separator, Paragraph_Separator,
  Control, Format, Surrogate, Private_Use, Unassigned,
};

// EOT stands for the terminating zero; the classes after it are resolved
// away before the rules see them.
enum class LineBreakClass : uint8_t {
  AL, B2, BA, BB, BK, CB, CL, CM, CP, CR, EB, EM, EX, GL, H2, H3, HL, HY, ID, IN, IS, JL, JV, JT,
  LF, NL, NS, NU, OP, PO, PR, QU, RI, SP, SY, WJ, ZW, ZWJ, EOT,
  AI, CJ, SA, SG, XX,
};

enum class WordBreakClass : uint8_t {
  Double_Quote, Single_Quote, Hebrew_Letter, CR, LF, Newline, Extend, Regional_Indicator,
  Format, Katakana, ALetter, MidLetter, MidNum, MidNumLet, Numeric, ExtendNumLet,
  E_Base, E_Modifier, ZWJ, Glue_After_Zwj, E_Base_GAZ, Other, EOT,
};

enum class GraphemeClass : uint8_t {
  Prepend, CR, LF, Control, Extend, Regional_Indicator, SpacingMark, L, V, T, LV, LVT,
  E_Base, E_Modifier, ZWJ, Glue_After_Zwj, E_Base_GAZ, Any, EOT,
};

// 256-code-point blocks share rows of 16 values; three reads per look-up.
struct UnicodeTrie {
  const uint16_t* index1; // per block: its first entry in index2
  const uint16_t* index2; // per row of 16: its row in values
  const uint8_t* values;
  uint8_t outside;        // the value above U+10FFFF
};

inline uint8_t TrieLookup(const UnicodeTrie& trie, uint32_t codePoint)
{
  if (codePoint > 0x10FFFF)
    return trie.outside;
  const uint32_t row = trie.index2[trie.index1[codePoint >> 8] * 16u + ((codePoint >> 4) & 15u)];
  return trie.values[row * 16u + (codePoint & 15u)];
}

// A simple case mapping: the trie gives an index into deltas, which are added
// to the code point (index 0 is a delta of 0).
struct CaseMap {
  UnicodeTrie trie;
  const int32_t* deltas;
};

inline uint32_t MapCase(const CaseMap& map, uint32_t codePoint)
{
  return codePoint + static_cast<uint32_t>(map.deltas[TrieLookup(map.trie, codePoint)]);
}

extern const UnicodeTrie kGeneralCategoryTrie;
extern const UnicodeTrie kLineBreakTrie;
extern const UnicodeTrie kWordBreakTrie;
extern const UnicodeTrie kGraphemeBreakTrie;
extern const CaseMap kUpperCaseMap;
extern const CaseMap kLowerCaseMap;
extern const CaseMap kTitleCaseMap;
// The package and version the tables were made from.
extern const char kUnicodeDataSource[];

} // namespace Zarn::Text
