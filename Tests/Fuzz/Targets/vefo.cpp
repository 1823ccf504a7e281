#include "Tests/Fuzz/Support/FuzzInput.h"

#include "ZarN/VectorFontData.h"

#include <vector>

// Vector fonts ("VEFO"), loaded as the text view's vector font loads them,
// then looked up, kerned and rasterised at a small and a large size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const char* path = Fuzz::PutFile("input.vefo", data, size);
  Fuzz::UntilFatal([&] {
    Zarn::Font::VectorFontData font;
    font.Load(path);
    int32_t previous = -1;
    for (uint32_t code : {0x20u, 0x41u, 0x56u, 0x61u, 0xE9u, 0x20ACu, 0x4E2Du}) {
      const int32_t glyph = font.FindGlyph(code);
      if (previous >= 0 && glyph >= 0)
        font.FindKerning(uint32_t(previous), uint32_t(glyph));
      previous = glyph;
      const auto* record = font.Glyph(glyph);
      if (!record)
        continue;
      for (float scale : {8.0f, 40.0f}) {
        const int w = Zarn::Font::VectorFontData::BitmapSide(record->width, scale);
        const int h = Zarn::Font::VectorFontData::BitmapSide(record->height, scale);
        std::vector<uint8_t> pixels(size_t(w) * size_t(h));
        font.RasteriseGlyph(scale, glyph, pixels.data(), w);
      }
    }
  });
  return 0;
}
