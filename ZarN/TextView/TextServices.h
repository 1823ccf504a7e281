#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "ZarN/TextView/GlyphCache.h"
#include "ZarN/TextView/IndexedRegistry.h"

namespace Zarn::VideoMemory {
class CTexture;
}
namespace Zarn::Text {

class AttributedTextParser;
class ErrorFactory;
class LengthUnitTable;
class NamedColors;
class ReplacementCache;
class TextRenderResources;

// A named picture that texts can show; offsets and sizes are in units of
// the sprite's height.
struct SpriteRecord {
  VideoMemory::CTexture* texture = nullptr;
  float u = 0, v = 0, du = 0, dv = 0; // source rectangle in the texture
  float aspect = 1;                   // width over height
  float x = 0, y = 0, width = 0, height = 0;
};

using FontRegistry = IndexedRegistry<std::string, Font::IFont*>;
using SpriteRegistry = IndexedRegistry<std::string, SpriteRecord>;
// Keyed by (font id, pixel size).
using FontMetricsCache = IndexedRegistry<std::pair<int32_t, int32_t>, Font::FontMetrics>;
// The described glyphs of sprite fonts.
using SpriteGlyphRegistry = IndexedRegistry<Font::GlyphKey, Font::GlyphSprite>;

// The one record of the text code's shared objects, reached through
// g_pTextServices. The getters make their object on first request; the
// parser and the error factory are filled in place by whoever first needs
// them. Game thread only.
struct TextServices {
  NamedColors* GetNamedColors();
  FontRegistry* GetFonts();
  // Needs the render device for its texture.
  Font::GlyphCache* GetGlyphCache();
  FontMetricsCache* GetFontMetricsCache();
  ReplacementCache* GetReplacements();
  SpriteRegistry* GetSprites();
  SpriteGlyphRegistry* GetGlyphs();
  // Needs the render device and the text program files.
  TextRenderResources* GetRenderResources();
  LengthUnitTable* GetLengthUnits();

  // The slots in the order of their release.
  AttributedTextParser* parser = nullptr;
  NamedColors* namedColors = nullptr;
  FontRegistry* fonts = nullptr;
  Font::GlyphCache* glyphCache = nullptr;
  FontMetricsCache* fontMetrics = nullptr;
  ReplacementCache* replacements = nullptr;
  SpriteRegistry* sprites = nullptr;
  SpriteGlyphRegistry* glyphs = nullptr;
  TextRenderResources* renderResources = nullptr;
  ErrorFactory* errors = nullptr;
  LengthUnitTable* lengthUnits = nullptr; // made with the first length
};

inline TextServices* g_pTextServices = nullptr;

// Makes an empty record and sets the global pointer to it.
TextServices* CreateTextServices();
// Destroys every slot in order, frees the feature registry and the record,
// and clears the global pointer. Nothing happens while there is no record.
void ReleaseTextServices();

} // namespace Zarn::Text
