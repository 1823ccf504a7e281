/*
 * Builds seeds for the dictionary, font and markup targets. Dictionary and markup seeds are
 * literal text, while font seeds are filled in as structures and turned into bytes by the font
 * writers. The text_font block reuses the same font builders and puts a format byte in front, so a
 * change to a builder alters the seeds of both targets.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Tools/Font/FntWriter.h"
#include "Tools/Font/VefoWriter.h"

#include <algorithm>
#include <string>

namespace {

// A tables document and a texts document, split by a zero byte as the
// dictionary target takes them.
Fuzz::Seed TablesAndTexts(const std::string& tables, const std::string& texts)
{
  Fuzz::Seed seed(tables.begin(), tables.end());
  // Neither XML text contains a zero byte, so the first one in the seed is the boundary.
  seed.push_back(0);
  seed.insert(seed.end(), texts.begin(), texts.end());
  return seed;
}

} // namespace

SR_FUZZ_SEEDS(dictionary)
{
  // The first pair carries Version and Format attributes and uses Group elements; the second has
  // neither attribute and uses PhraseTable and PhraseGroup. The first also has a phrase, MENU,
  // that its tables never declare, and ends that phrase on a tag without its closing bracket.
  return {
      TablesAndTexts(R"(<Dictionary Version="2.0" Format="Dictionary-Tables">
  <Group><Phrase ID="HELLO" Speaker="chef"/><Phrase ID="EMPTY"/></Group>
  <FileTable><File Language="en">texts.xml</File><File Language="de">texts.xml</File></FileTable>
</Dictionary>)",
                     R"(<Dictionary Version="2.0" Format="Dictionary-Texts"><Group>
  <Phrase ID="HELLO">Hello[new-line][color=0xFF8000]there[color-restore] [alpha=128]x[byte=65]</Phrase>
  <Phrase ID="EMPTY"/><Phrase ID="MENU">[underline-on]Menu[underline-off</Phrase>
</Group></Dictionary>)"),
      TablesAndTexts(R"(<Dictionary><PhraseTable><Phrase ID="HELLO"/></PhraseTable>
  <FileTable><File Language="en">texts.xml</File><File Language="br">texts.xml</File></FileTable></Dictionary>)",
                     R"(<Dictionary><PhraseGroup><Phrase ID="HELLO">Hi</Phrase></PhraseGroup></Dictionary>)"),
  };
}

namespace {

// A few glyphs of two pixels each on a small sheet; versions before 0x200
// store exactly 224 glyphs, one per byte from 32.
Fuzz::Seed Fnt(uint16_t version, bool noSheet)
{
  Tools::SFntFile font;
  font.version = version;
  font.lineHeight = 40;
  font.noSheet = noSheet;
  font.sheetWidth = 16;
  font.sheetHeight = 8;
  font.coverage.assign(16 * 8, 0);
  for (int i = 0; i < 16 * 8; i += 3)
    font.coverage[i] = uint8_t(i % 16);
  const std::u32string wide = U" !,.0123456789:ADRSaehinpsu\u00e9\u20ac\u4e2d";
  // The fixed table runs over codes 32 to 255, which is 224 glyphs; later versions store just the
  // 30 characters of wide, each with its own code.
  const size_t count = version < 0x200 ? 224 : wide.size();
  for (size_t i = 0; i < count; ++i) {
    Tools::SFntGlyph glyph;
    glyph.code = version < 0x200 ? uint32_t(32 + i) : uint32_t(wide[i]);
    glyph.x = float(i % 8) * 8;
    // Positions repeat every 16 glyphs: glyph 9 gets x 8 and y 16, and glyph 16 is back at 0, 0.
    glyph.y = float(i / 8 % 2) * 16;
    glyph.width = 8;
    glyph.height = 16;
    glyph.yOffset = -12;
    glyph.advance = 10.5f;
    font.glyphs.push_back(glyph);
  }
  // For example U+4E2D has low byte 0x2D, so it lands between the comma (0x2C) and the full stop
  // (0x2E).
  if (version >= 0x200) // grouped by the code's low byte, as the reader expects
    std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                     [](const Tools::SFntGlyph& a, const Tools::SFntGlyph& b) { return (a.code & 0xFF) < (b.code & 0xFF); });
  return Tools::MakeFnt(font);
}

} // namespace

SR_FUZZ_SEEDS(fnt)
{
  return {Fnt(0x100, false), Fnt(0x102, false), Fnt(0x200, false), Fnt(0x202, false), Fnt(0x202, true)};
}

namespace {

// A font of a square, a curved and an open glyph with kerning between them;
// with raw, the same body without a recorded content size.
Fuzz::Seed Vefo(bool kerning)
{
  Tools::SVefoFont font;
  const uint32_t codes[] = {0x41, 0x56, 0xE9, 0x20AC};
  for (size_t i = 0; i < 4; ++i) {
    Tools::SVefoGlyph g;
    g.code = codes[i];
    g.left = 0.05f;
    g.top = 0.7f;
    g.width = 0.5f;
    g.height = 0.7f;
    g.advance = 0.6f;
    g.commands = {0, 1, uint8_t(i % 2 ? 2 : 3), 1};
    g.points = {0, 0, 32767, 0, 32767, 16000, 16000, 32767, 0, 32767, 0, 0};
    // Glyphs whose third command is 2 take one pair fewer than those with 3: dropping 16000, 32767
    // leaves 10 values instead of 12. Commands and points must be changed together.
    if (i % 2)
      g.points.erase(g.points.begin() + 6, g.points.begin() + 8);
    font.glyphs.push_back(g);
  }
  // The same two codes appear in both orders with different amounts, so swapping left and right
  // gives a different result.
  if (kerning)
    font.kerning = {{0x41, 0x56, -0.05f}, {0x56, 0x41, -0.06f}};
  return Tools::MakeVefo(font);
}

} // namespace

SR_FUZZ_SEEDS(vefo)
{
  return {Vefo(false), Vefo(true)};
}

namespace {

Fuzz::Seed Text(const std::string& text) { return Fuzz::Seed(text.begin(), text.end()); }

} // namespace

SR_FUZZ_SEEDS(markup)
{
  // In the fourth text a colour tag splits the word "hello" inside a case tag. The last one has an
  // unknown tag, one {:} more than there are open tags, an escaped colon and a doubled brace.
  return {
      Text("{color:red}Hi{:} {a:128}{c:#FF000080}there{:}{:} {gradient:#ff0000 #0000ff}g{:}"),
      Text("{size:1.5em}{line-height:1.2x}{line-spacing:2}{letter-spacing:0.1vw}{u:}big{:}{:}{:}{:}{:}"),
      Text("{outline:black 0.1em}{outline-gradient:#ffffff #000000}o{:}{:}{shadow:1 1 2 black,2px 2 #00000080}s{:}"),
      Text("{case:start}hel{c:red}lo WO{:}RLD{:} {case:sentence}a. b{:}{use:nbsp:}{image:coin:}{font:Menu-Bold}f{:}"),
      Text("{bold:}b{italic:}bi{:}{:}{style:Regular}{italic-bold:}x{:}{:}{nosuch:1}{:}{:}{size:a\\:b}{{}"),
  };
}

SR_FUZZ_SEEDS(text_font)
{
  std::vector<Fuzz::Seed> seeds;
  // Each seed is one format byte followed by the whole font file: 0 for Fnt, 1 for Vefo.
  auto add = [&seeds](uint8_t format, const Fuzz::Seed& file) {
    seeds.push_back({format});
    seeds.back().insert(seeds.back().end(), file.begin(), file.end());
  };
  add(0, Fnt(0x102, false));
  add(0, Fnt(0x202, true));
  add(1, Vefo(false));
  add(1, Vefo(true));
  return seeds;
}
