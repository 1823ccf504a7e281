// Decoding, line breaking, justification and measuring of the bitmap font.
#include "ZarN/Font.h"
#include "ZarN/TextView/Unicode.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The entries FinishLine may trim from the ends of a line. Zero-width and narrow no-break spaces
// are not among them.
bool IsSpaceLike(uint32_t e)
{
  return e == CFont::kSpace || e == CFont::kStretchBreak || e == CFont::kNoBreakSpace ||
         e == CFont::kStretchNoBreak;
}

// Entries a colour or alpha code takes after itself.
int ArgumentCount(uint32_t e) { return e == CFont::kColor ? 3 : e == CFont::kAlpha ? 1 : 0; }

} // namespace

// Control bytes become codes, and characters become glyph indices found through the buckets, so a
// font must be loaded first. A character the font lacks becomes kCode plus its first byte, which
// layout measures as a missing glyph.
int CFont::DecodeText(const char* text, int length, uint32_t* out) const
{
  const auto* bytes = reinterpret_cast<const uint8_t*>(text ? text : "");
  // A length of 0 or less means the text runs to its terminator, and null text reads as empty.
  const size_t size = length > 0 && text ? size_t(length) : std::strlen(reinterpret_cast<const char*>(bytes));
  const int capacity = kMaxEntries - 1;
  int n = 0;
  size_t i = 0;
  while (n < capacity && i < size) {
    const uint8_t b = bytes[i];
    if (b == 0)
      break;
    if (b <= 0x20) {
      const int arguments = b == 0x02 ? 3 : (b == 0x04 || b == 0x0E) ? 1 : 0;
      // A code whose arguments are cut off, by the text or the output, ends
      // the decoding.
      if (i + arguments >= size || n + (b == 0x04 ? 1 : 1 + arguments) > capacity)
        break;
      if (b == 0x04) {
        // The picture code and its index byte share one entry: bytes 04 05 give 0xFF000405. That
        // is why the capacity check above asks for one entry here, not two.
        out[n++] = kImage + bytes[i + 1];
      } else {
        // The arguments follow as plain byte values, which look just like glyph indices. Code that
        // walks the entries has to step over them by ArgumentCount.
        out[n++] = kCode + b;
        for (int k = 1; k <= arguments; ++k)
          out[n++] = bytes[i + k];
      }
      i += 1 + arguments;
      continue;
    }
    int sequence = 0;
    uint32_t code = 0;
    if (b <= 0x7E)
      sequence = 1, code = b;
    else if ((b & 0xE0) == 0xC0)
      sequence = 2, code = b & 0x1F;
    else if ((b & 0xF0) == 0xE0)
      sequence = 3, code = b & 0x0F;
    else if ((b & 0xF8) == 0xF0)
      sequence = 4, code = b & 0x07;
    // 0x7F, a stray continuation byte or a byte from 0xF8 up starts no sequence. It becomes one
    // missing glyph, and decoding goes on at the next byte.
    if (!sequence) {
      out[n++] = kCode + b;
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text ends the decoding.
    if (i + sequence > size)
      break;
    // Each further byte adds six bits: E3 81 82 goes from 3 to 0xC1 to 0x3042.
    for (int k = 1; k < sequence; ++k)
      code = code << 6 | (bytes[i + k] & 0x3F);
    i += sequence;

    // These stay codes even if the font has glyphs for them, because BreakLines handles them by
    // their entry values.
    if (code == 0xA0) {
      out[n++] = kNoBreakSpace;
    } else if (code == 0x200B || code == 0x202F || code == 0x2060) {
      out[n++] = kCode + code;
    } else {
      // Codes with the same low byte share a bucket, as 0x3042 and 'B' (0x42) do, so the full code
      // is compared.
      const SBucket& bucket = m_aBuckets[code & 0xFF];
      uint32_t entry = kCode + b;
      for (uint32_t g = bucket.first; g < bucket.first + bucket.count; ++g)
        if (m_pGlyphs[g].code == code) {
          entry = g;
          break;
        }
      out[n++] = entry;
    }
  }
  // The loop stops at kMaxEntries - 1 entries, which leaves room for this one.
  out[n] = kEnd;
  return n;
}

// The code is checked because m_nSpaceGlyph is also 0 when the font has no space. Spaces then have
// no width.
float CFont::SpaceAdvance() const
{
  if (m_nGlyphs && m_pGlyphs[m_nSpaceGlyph].code == 32)
    return m_pGlyphs[m_nSpaceGlyph].advance;
  return 0.0f;
}

// Settles the picture's height first, then derives the width from the texture's proportions. The
// caller must have checked that the picture has a texture.
float CFont::ImageWidth(const SCharImage& image) const
{
  const float tw = float(image.texture->imageWidth), th = float(image.texture->imageHeight);
  float h = th;
  if (image.flags & image_ByLineHeight) {
    // In monospaced text a picture sized by line height takes exactly one cell, whatever its
    // proportions.
    if (m_bMonospace)
      return m_fMonoAdvance * m_fScaleX;
    h = std::fabs(m_fSize * m_fLineHeight);
  }
  if (th <= 0)
    return 0.0f;
  // Rounded to 1/4096 as the original single-precision sums do.
  volatile float big = 2048.0f;
  const float rounded = big - (big - h);
  const float scaled = rounded / Zarn::g_Engine.screenAspect;
  const float width = scaled + big - big;
  // A 64 by 32 texture at height 8 on a 4:3 screen gives 8 / (4/3) = 6, then 6 * 64 / 32 = 12,
  // before the two scales.
  return width * tw / th * m_fImageScale * image.scale;
}

// Fills one line record per turn of the outer loop. It walks the entries, adds up widths and
// remembers the latest place a break is allowed; when the line grows too wide it goes back there
// and starts the next line. The entries must end with kEnd, and text beyond kMaxLines lines is
// left out.
void CFont::BreakLines(uint32_t* entries)
{
  const float s = m_fScaleX;
  const float fullSpace = (m_bMonospace ? m_fMonoAdvance : SpaceAdvance()) * s;
  // Justified text is measured with narrowed spaces: half width in mode 1, none in mode 2.
  // FinishLine subtracts the same amount when it trims a space, so the two formulas must stay
  // alike.
  const float spaceWidth = m_nJustify == 1 ? fullSpace / 2 : m_nJustify == 2 ? 0.0f : fullSpace;
  const float thin = SpaceAdvance() * s / 3;
  // Room is kept for ink that sticks out past the last advance; ComputeBounds adds the same amount
  // back. A wrap width of 200, an overhang of 10 and a scale of 0.2 leave 198.
  const float limit = m_fWrapWidth - m_fRightOverhang * s;

  s_nLines = 0;
  uint32_t* p = entries;
  while (s_nLines < kMaxLines) {
    SLine& line = s_lines[s_nLines];
    line = SLine{p, 0, 0.0f, 0, 0.0f, 0, 0};
    uint32_t* breakAt = p;
    float breakWidth = 0.0f;
    int32_t breakSpaces = 0;
    bool breakAfterSpace = false;
    int32_t previousClass = 0, currentClass = 0;
    bool done = false, broken = false;
    bool imageBreak = false;
    // Breaking at words follows the Unicode line-breaking rules, as the text
    // view does: at spaces, after hyphens, between Chinese and Japanese
    // characters.
    int wordState = 0;
    auto wordBreakBefore = [&](uint32_t code) {
      return Zarn::Text::LineBreakStep(wordState, nullptr, code, 1) == Zarn::Text::kLineBreakAllowed;
    };

    // Without an earlier break point of some width the line simply runs on past the limit. A word
    // that is too long therefore stays whole, and no line is broken off empty.
    auto overflow = [&] { return line.width > limit && breakWidth > 0.0f; };

    for (;; ++p) {
      const uint32_t e = *p;
      if (e == kEnd) {
        line.count = uint32_t(p - line.first);
        line.hardEnd = 1;
        // A last line without width is not counted, so empty text has no lines and a final line
        // feed adds no extra one.
        if (line.width > 0.0f)
          ++s_nLines;
        done = true;
        break;
      }
      if (e == kLineFeed || e == kCarriageReturn) {
        line.count = uint32_t(p - line.first);
        line.hardEnd = 1;
        ++s_nLines;
        const uint32_t other = e == kLineFeed ? kCarriageReturn : kLineFeed;
        // A carriage return and a line feed together, in either order, are one break, while two
        // line feeds are two. Reading p[1] stays inside the array because kEnd comes later.
        if (p[1] == other)
          ++p;
        ++p;
        break;
      }
      if (e == kSpace || e == kStretchBreak || e == kZeroWidthSpace) {
        // The answer is not needed here, but the breaking rules keep state from one character to
        // the next and have to see this one too.
        wordBreakBefore(e == kZeroWidthSpace ? 0x200B : 32);
        previousClass = break_Space;
        if (e != kZeroWidthSpace)
          line.width += spaceWidth;
        if (overflow()) {
          broken = true;
          break;
        }
        // The break width leaves out the space just passed, while the space count and the entry
        // count include it. spaceUncounted tells FinishLine about the difference.
        const float before = line.width - (e != kZeroWidthSpace ? spaceWidth : 0.0f);
        if (e != kZeroWidthSpace)
          ++line.spaces;
        breakAt = p + 1;
        breakWidth = before;
        breakSpaces = line.spaces;
        breakAfterSpace = e != kZeroWidthSpace;
        continue;
      }
      if (e == kNoBreakSpace || e == kStretchNoBreak || e == kNarrowNoBreakSpace) {
        wordBreakBefore(e == kNarrowNoBreakSpace ? 0x202F : 0xA0);
        previousClass = break_NotAtEnd;
        // Counted as a space, so it stretches in justified text, but no break point is recorded.
        ++line.spaces;
        line.width += e == kNoBreakSpace ? spaceWidth : thin;
        if (overflow()) {
          broken = true;
          break;
        }
        continue;
      }
      if (e == kWordJoiner) {
        wordBreakBefore(0x2060);
        previousClass = break_NotAtEnd;
        continue;
      }
      if (e >= kImage && e <= kImage + 0xFF) {
        const SCharImage& image = m_aCharImages[e - kImage];
        if (image.texture) {
          line.width += ImageWidth(image);
          if (overflow()) {
            // Remembered because the skipping after a break is stricter here: only plain spaces
            // are passed over, not stretch or zero-width entries.
            broken = imageBreak = true;
            break;
          }
        }
        continue;
      }
      if (e == kColor || e == kAlpha) {
        // Otherwise a colour value such as 65 would be measured as glyph 65.
        p += ArgumentCount(e);
        continue;
      }
      if (e == kNop || e == kRestore || (e >= kStrikeOn && e <= kShow) || e == kUnderlineOn || e == kUnderlineOff)
        continue;

      // A glyph, or a missing one.
      float width;
      const bool afterSpace = previousClass == break_Space;
      if (e < m_nGlyphs) {
        currentClass = m_pGlyphs[e].breakClass;
        width = (m_bMonospace ? m_fMonoAdvance : m_pGlyphs[e].advance) * s;
      } else {
        // A missing glyph is as wide as a space and takes over the class before it, so in
        // character mode it does not change what may follow.
        currentClass = previousClass;
        width = spaceWidth;
      }
      const bool wordBreak = wordBreakBefore(e < m_nGlyphs ? m_pGlyphs[e].code : Zarn::Text::kReplacementCharacter);
      // After a space the break point is already behind it.
      if (m_bBreakAtSpacesOnly && wordBreak && !afterSpace) {
        breakAt = p;
        breakWidth = line.width;
        breakSpaces = line.spaces;
        breakAfterSpace = false;
      }
      // Breaking at characters allows a break before nearly every glyph. The exceptions are after
      // an opening bracket or a digit, and before closing punctuation or small kana.
      if (!m_bBreakAtSpacesOnly && currentClass != break_NotAtStart && previousClass != break_NotAtEnd) {
        breakAt = p;
        breakWidth = line.width;
        breakSpaces = line.spaces;
        breakAfterSpace = false;
      }
      // Added after the break point is recorded, so breakWidth covers only what comes before this
      // glyph.
      line.width += width;
      previousClass = currentClass;
      if (overflow()) {
        broken = true;
        break;
      }
    }
    if (done)
      break;
    if (broken) {
      // The line is cut back to its last break point. Whatever was measured beyond it is measured
      // again on the next line.
      line.count = uint32_t(breakAt - line.first);
      line.width = breakWidth;
      line.spaces = breakSpaces;
      line.hardEnd = 0;
      line.spaceUncounted = breakAfterSpace;
      ++s_nLines;
      p = breakAt;
      // Spaces at the break are passed over, so the next line does not begin with them.
      while (*p == kSpace || (!imageBreak && (*p == kStretchBreak || *p == kZeroWidthSpace)))
        ++p;
    }
  }

  for (int i = 0; i < s_nLines; ++i)
    FinishLine(s_lines[i], limit);
}

// Lays the text out again at smaller sizes until it fits. The reduced m_fSize, m_fScaleX and
// m_fLineSpacing stay in the font, so a caller that needs the old values must save them first.
void CFont::BreakLinesToFit(uint32_t* entries)
{
  BreakLines(entries);
  // Mode 2 rewrites the entries as it finishes lines: they break only once.
  if (m_nJustify == 2)
    return;
  // Shrunk a step at a time: a smaller size may take fewer lines, so a text
  // that first wraps too high for its box keeps the largest size that fits.
  for (int round = 0; m_bFitToBox && round < 48; ++round) {
    // Worked out anew each round, as the overhang shrinks with the scale.
    const float limit = m_fWrapWidth - m_fRightOverhang * m_fScaleX;
    float widest = 0.0f;
    for (int i = 0; i < s_nLines; ++i)
      widest = std::max(widest, s_lines[i].width);
    const float height =
        std::fabs(m_fDescentExtra * m_fSize + float(s_nLines) * (m_fLineHeight * m_fSize + m_fLineSpacing));
    float factor = 1.0f;
    if (limit > 0.0f && widest > limit)
      factor = limit / widest;
    // A single line keeps its size: boxes are drawn about one line high.
    if (s_nLines > 1 && m_fFitHeight > 0.0f && height > m_fFitHeight)
      factor = std::min(factor, m_fFitHeight / height);
    if (factor >= 1.0f)
      break;
    // Goes one percent further than needed, but no more than five percent a round. A factor of
    // 0.98 becomes 0.9702, while 0.83 is held at 0.95. Over 48 rounds the size cannot drop below
    // about 8.5 percent of where it began.
    factor = std::max(factor * 0.99f, 0.95f);
    m_fSize *= factor;
    m_fScaleX *= factor;
    m_fLineSpacing *= factor;
    BreakLines(entries);
  }
  KeepCompanyOnTheLastLine(entries);
}

float CFont::LoneLastGlyphWidth() const
{
  // After a hard line end the short last line was asked for, so it does not count as wrapped.
  if (s_nLines < 2 || s_lines[s_nLines - 2].hardEnd)
    return 0.0f;
  const SLine& last = s_lines[s_nLines - 1];
  int glyphs = 0;
  float width = 0.0f;
  for (uint32_t k = 0; k < last.count; ++k)
    if (last.first[k] < m_nGlyphs) {
      ++glyphs;
      width = (m_bMonospace ? m_fMonoAdvance : m_pGlyphs[last.first[k]].advance) * m_fScaleX;
    }
  return glyphs == 1 ? width : 0.0f;
}

void CFont::KeepCompanyOnTheLastLine(uint32_t* entries)
{
  // A character alone on the last line (a Japanese word's last kana, say)
  // reads as cut off: the lines are broken again a character narrower, when
  // that keeps their number.
  const float lone = LoneLastGlyphWidth();
  if (lone <= 0.0f || m_fWrapWidth <= 0.0f)
    return;
  const int lines = s_nLines;
  const float wrap = m_fWrapWidth;
  // With a wrap width of 200 and a lone glyph 10 wide, the lines are tried at 190.
  m_fWrapWidth = wrap - lone;
  BreakLines(entries);
  const bool better = s_nLines == lines && LoneLastGlyphWidth() <= 0.0f;
  // Put back in either case. If the attempt helped, the line records keep the narrower breaks; if
  // not, a second BreakLines brings back the first ones.
  m_fWrapWidth = wrap;
  if (!better)
    BreakLines(entries);
}

// Trims the spaces at the ends of a line, settles how wide the remaining ones are, and corrects
// the line's width to match. A line without spaces is left as measured.
void CFont::FinishLine(SLine& line, float limit) const
{
  if (line.spaces <= 0)
    return;
  const float full = (m_bMonospace ? m_fMonoAdvance : SpaceAdvance()) * m_fScaleX;
  const float trim = m_nJustify == 1 ? full / 2 : m_nJustify == 2 ? 0.0f : full;
  const bool justified = m_nJustify == 1 || m_nJustify == 2;

  auto trimOne = [&] {
    --line.count;
    --line.spaces;
    line.width -= trim;
  };
  // Left-aligned text keeps the spaces at both ends and right-aligned text those in front. Centred
  // and justified text loses both, as they would push it off centre or away from the edge.
  if (justified || m_nHAlign == 1)
    while (line.count && IsSpaceLike(line.first[0])) {
      ++line.first;
      trimOne();
    }
  if (justified || m_nHAlign == 1 || m_nHAlign == 2) {
    // A line broken after a space was measured without that space, so
    // trimming it takes no width.
    if (line.spaceUncounted && line.count) {
      --line.count;
      --line.spaces;
    }
    while (line.count && IsSpaceLike(line.first[line.count - 1]))
      trimOne();
  }
  if (!line.count) {
    line.width = 0.0f;
    line.spaces = 0;
  }

  if (m_nJustify == 2) {
    // In mode 2 a paragraph's last line, or one that fills no more than half the width, is not
    // stretched between its characters, so its stretch entries are dropped.
    const bool plain = line.hardEnd || line.width <= limit / 2;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < line.count; ++i) {
      uint32_t e = line.first[i];
      if (e == kStretchBreak || e == kStretchNoBreak) {
        if (plain) {
          --line.spaces;
          continue;
        }
        e = e == kStretchBreak ? kSpace : kNoBreakSpace;
      }
      // Packed in place. The write position never passes the read position, so no entry is lost
      // before it is read.
      line.first[kept++] = e;
    }
    line.count = kept;
  }

  float advance = full;
  if (justified) {
    const int n = line.spaces;
    if (n > 0 && line.width > limit / 2) {
      const float base = m_nJustify == 1 ? full : 0.0f;
      // In mode 2, a limit of 200, a width of 180 and 10 spaces give 20 / 10 = 2 for each, which
      // brings the line to 200. No space grows beyond 2.5 times its normal width, and on a
      // hard-ended line none beyond the normal width.
      const float p = (limit - line.width) / float(n);
      advance = p <= base ? base : p >= 2.5f * full ? 2.5f * full : p;
      if (line.hardEnd)
        advance = std::min(advance, full);
    }
    line.width += (advance - trim) * float(std::max(n, 0));
  }
  line.spaceAdvance = advance;
}

// Prepares entries for mode 2 by putting a stretch entry before each glyph. The output grows
// faster than the input is read, so out must be a separate array of kMaxEntries.
void CFont::PrepareJustify(const uint32_t* in, uint32_t* out) const
{
  const int capacity = kMaxEntries - 1;
  int n = 0;
  int32_t previousClass = 0;
  // Entries that do not fit the array are dropped, like text beyond it.
  for (; *in != kEnd; ++in) {
    const uint32_t e = *in;
    if (e < m_nGlyphs) {
      const int32_t cls = m_pGlyphs[e].breakClass;
      if (n + 2 > capacity)
        break;
      // BreakLines may break only at kStretchBreak. An opening bracket followed by 'A' gives
      // kStretchBreak, the bracket, kStretchNoBreak, 'A', which keeps the two together.
      out[n++] = (cls == break_NotAtStart || previousClass == break_NotAtEnd) ? kStretchNoBreak : kStretchBreak;
      out[n++] = e;
      previousClass = cls;
      continue;
    }
    if (e == kSpace) {
      if (n + 2 > capacity)
        break;
      // Doubled, so that a gap between words takes two shares of the stretching where a gap
      // between characters takes one.
      out[n++] = e;
      out[n++] = e;
      previousClass = break_Space;
      continue;
    }
    if (e == kNoBreakSpace || e == kNarrowNoBreakSpace || e == kWordJoiner)
      previousClass = break_NotAtEnd;
    const int arguments = ArgumentCount(e);
    // A code goes in with its arguments or not at all; a colour cut short would make later readers
    // run past the end entry.
    if (n + 1 + arguments > capacity)
      break;
    out[n++] = e;
    for (int k = 0; k < arguments; ++k)
      out[n++] = *++in;
  }
  out[n] = kEnd;
}

// Reads the shared line records, so it must follow this font's own layout before another font lays
// anything out.
void CFont::ComputeBounds()
{
  float widest = 0.0f;
  for (int i = 0; i < s_nLines; ++i)
    widest = std::max(widest, s_lines[i].width);
  const float w = widest + m_fRightOverhang * m_fScaleX;
  // The extra descent counts once, not per line: 8 at size 0.25 with three lines of height 40
  // gives 2 + 30 = 32.
  const float h = m_fDescentExtra * m_fSize + float(s_nLines) * (m_fLineHeight * m_fSize + m_fLineSpacing);
  m_fLeft = m_nHAlign == 1 ? m_fPosX - w / 2 : m_nHAlign == 2 ? m_fPosX - w : m_fPosX;
  m_fTop = m_nVAlign == 1 ? m_fPosY - h / 2 : m_nVAlign == 2 ? m_fPosY - h : m_fPosY;
  m_fRight = m_fLeft + w;
  m_fBottom = m_fTop + h;
}

// Measures with BreakLines alone, so neither fitting to a box nor the stretch entries of mode 2
// are applied. The font's bounds and the shared line records are overwritten.
void CFont::GetTextSize(const char* text, int length, float* width, float* height)
{
  if (!text)
    text = "";
  const size_t wanted = length > 0 ? size_t(length) : std::strlen(text);
  const size_t size = strnlen(text, std::min<size_t>(wanted, kMaxEntries - 1));
  const auto copy = std::make_unique<char[]>(size + 1);
  std::memcpy(copy.get(), text, size);
  // Needed even for empty text: DecodeText takes a size of 0 as a request to look for the
  // terminator.
  copy[size] = 0;
  // Freed on return, so the pointers in the line records must not be followed after this call.
  const auto decoded = std::make_unique<uint32_t[]>(kMaxEntries);
  DecodeText(copy.get(), int(size), decoded.get());
  BreakLines(decoded.get());
  ComputeBounds();
  if (width)
    *width = m_fRight - m_fLeft;
  if (height)
    *height = m_fBottom - m_fTop;
}
