#pragma once
#include <cstdint>
#include <string>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara {
class CResourceManager;
class CResourceTexture;
namespace Layout {
class IObject;
}
} // namespace Ulmara
namespace Zarn::Font {
class IBasicFont;
}

namespace Ovenfly {

// Draws the text left-aligned and vertically centred into a cleared RGBA
// buffer of width x height pixels, bottom row first as textures take them;
// answers the pen's x after the text, which never passes the width.
int DrawTextPixels(uint8_t* pixels, int width, int height, const std::u16string& text, Zarn::Font::IBasicFont& font,
                   unsigned pixelSize, Ulmara::RGBA color);

// The font the box draws the text with: the kept style's font when it has
// every glyph of the text, else the first registered font that has them
// (the language's own, for a placeholder in Japanese or Chinese), else the
// kept style's font or the first that draws any glyph; null without fonts.
Zarn::Font::IBasicFont* FindCodeFont(const std::u16string& text);

// The promo-code box's own picture: a texture made in memory, registered
// as "RT_Text" and shown by the box's sprite, into which the typed code is
// drawn whenever it changes.
class CRedeemCodeTexture {
public:
  static constexpr const char* kResourceName = "RT_Text";
  static constexpr int kHeight = 64;
  // The style the entry dialog keeps.
  static constexpr const char* kFontName = "sans-serif-light|normal";
  static constexpr unsigned kFontSize = 36;

  // Sized by the sprite's width over its height; the sprite shows it.
  explicit CRedeemCodeTexture(Ulmara::Layout::IObject* sprite);
  // The sprite gets its own picture back.
  ~CRedeemCodeTexture();
  CRedeemCodeTexture(const CRedeemCodeTexture&) = delete;
  CRedeemCodeTexture& operator=(const CRedeemCodeTexture&) = delete;

  // Redraws the texture; without a font that can draw glyphs it stays
  // empty.
  void Draw(const std::u16string& text, Ulmara::RGBA color);

  int GetWidth() const { return m_iWidth; }
  // The pen's x after the last drawn text, in pixels.
  int GetTextEnd() const { return m_iTextEnd; }

private:
  Ulmara::CResourceManager* m_pManager; // the process-wide one when made
  Ulmara::CResourceTexture* m_pTexture = nullptr; // the manager's, removed here
  Ulmara::Layout::IObject* m_pSprite;   // the layout's
  std::string m_ownImage;               // the sprite's resource by name
  bool m_bOwnSource = false;            // the sprite had no image of its own
  int m_iWidth = 0;
  int m_iTextEnd = 0;
};

} // namespace Ovenfly
