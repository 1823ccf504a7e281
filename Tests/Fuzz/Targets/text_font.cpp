#include "Tests/Fuzz/Support/FuzzInput.h"

#include "ZarN/TextView/ZarnFont.h"
#include "ZarN/TextView/ZarnVectorFont.h"

#include <memory>

// Fonts of the text view: the first byte picks the format, as a font
// resource's "Format" does (even "Fnt", odd "Vefo"), the rest is the file.
// The font is then asked what the layout asks of it for a text that touches
// every glyph bucket, at a small, a large and a huge pixel size.
namespace {

constexpr unsigned kCodes[] = {0x20, 0x41, 0x56, 0x58, 0x61, 0xE9, 0x20AC, 0x4E2D, 0x1F600};
constexpr unsigned kSizes[] = {8, 40, 4000};

void UseSprites(Zarn::Font::ZarnFont& font)
{
  for (unsigned size : kSizes) {
    Zarn::Font::FontMetrics metrics;
    font.GetMetrics(metrics, size);
    for (unsigned code : kCodes) {
      Zarn::Font::GlyphSprite sprite;
      font.GetGlyphSprite(font.GetGlyphIndex(code), size, sprite);
    }
  }
}

void UseOutlines(Zarn::Font::ZarnVectorFont& font)
{
  for (unsigned size : kSizes) {
    font.SetSize(size);
    Zarn::Font::FontMetrics metrics;
    font.GetMetrics(metrics);
    int previous = -1;
    for (unsigned code : kCodes) {
      const int glyph = font.GetGlyphIndex(code);
      font.GetKerning(previous, glyph);
      previous = glyph;
      Zarn::Font::GlyphBitmap bitmap;
      font.RenderGlyph(glyph, bitmap);
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0)
    return 0;
  const bool vector = data[0] % 2;
  const char* path = Fuzz::PutFile(vector ? "input.vefo" : "input.fnt", data + 1, size - 1);
  Fuzz::UntilFatal([&] {
    if (vector) {
      Zarn::Font::ZarnVectorFont font(path);
      UseOutlines(font);
    } else {
      Zarn::Font::ZarnFont font(path);
      UseSprites(font);
    }
  });
  return 0;
}
