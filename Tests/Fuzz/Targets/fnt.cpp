#include "Tests/Fuzz/Support/FuzzInput.h"

#include "ZarN/Font.h"

// Bitmap fonts (".fnt"), loaded as the font resource loads them, then used
// to decode, measure and lay out a text that touches every glyph bucket.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const char* path = Fuzz::PutFile("input.fnt", data, size);
  Fuzz::UntilFatal([&] {
    CFont font;
    font.Load(path, false);
    static const char kText[] = "Saucepan Rush: 12 dishes \xC3\xA9t\xC3\xA9 \xE2\x82\xAC 3,50 \xE4\xB8\xAD\n[Second line]";
    float width = 0, height = 0;
    font.GetTextSize(kText, -1, &width, &height);
  });
  return 0;
}
