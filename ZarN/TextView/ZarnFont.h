#pragma once
#include <map>
#include <string>
#include <vector>

#include "ZarN/TextView/IFont.h"

namespace Zarn::Font {

// The text view's sprite font: the glyph rectangles of a ".fnt" file on its
// sheet texture, scaled to any pixel size. Made and read in one step; its
// texture is made at once, so construct it on the game thread.
class ZarnFont : public IFont, public ISpriteFont {
public:
  // Sheet rectangle (quarter pixels of the sheet) and placement, as stored.
  struct Glyph {
    float x0, y0, x1, y1;
    float xOffset, yOffset; // yOffset: the top's distance below the baseline
    float advance;
  };

  explicit ZarnFont(const char* path);
  ~ZarnFont() override;
  ZarnFont(const ZarnFont&) = delete;
  ZarnFont& operator=(const ZarnFont&) = delete;

  int GetGlyphIndex(unsigned codePoint) override;
  bool GetGlyphSprite(int glyphIndex, unsigned pixelSize, GlyphSprite& sprite) override;
  void GetMetrics(FontMetrics& metrics, unsigned pixelSize) override;

  VideoMemory::CTexture* Texture() const { return m_pTexture; }
  float NominalSize() const { return m_fNominalSize; }
  const std::vector<Glyph>& Glyphs() const { return m_glyphs; }

private:
  std::map<int, int> m_codes; // code point -> glyph index
  std::vector<Glyph> m_glyphs;
  std::string m_path; // also the texture's name
  VideoMemory::CTexture* m_pTexture = nullptr;
  float m_fNominalSize = 0;
  float m_fAscent = -1e10f;
  float m_fDescent = 1e10f;
};

} // namespace Zarn::Font
