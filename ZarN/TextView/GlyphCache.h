#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "ZarN/TextView/IFont.h"
#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/SkylineBottomLeft.h"

namespace Zarn::Font {

struct GlyphKey {
  int32_t fontId = 0;
  int32_t size = 0;
  int32_t glyphIndex = 0;
  std::set<int32_t> blurRadii; // shadow glyphs only
  int32_t outlineWidth = 0;   // outline glyphs only

  bool operator<(const GlyphKey& o) const
  {
    return std::tie(glyphIndex, size, fontId, blurRadii, outlineWidth) <
           std::tie(o.glyphIndex, o.size, o.fontId, o.blurRadii, o.outlineWidth);
  }
  bool operator==(const GlyphKey& o) const = default;
};

struct GlyphCacheEntry {
  int32_t x = 0, y = 0; // top-left in the atlas
  int32_t width = 0, height = 0;
  int32_t advance = 0, left = 0, top = 0;
  int32_t flags = 0; // the packer's; always 0
};

// Rasterised glyphs of every text-view font in one 512 x 512 8-bit atlas
// texture, "Font:GlyphCache". It never evicts: a full atlas refuses new
// glyphs. Game thread only.
class GlyphCache {
public:
  static constexpr int kSize = int(Text::kMaxGlyphPixels);
  static constexpr const char* kTextureName = "Font:GlyphCache";

  GlyphCache();
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // The entry index of the key, or -1.
  int Find(const GlyphKey& key) const;
  // The new entry's index; -1, changing nothing, for a key already there or
  // a full atlas. A zero-sized bitmap gets an entry and no upload.
  int Insert(const GlyphKey& key, const GlyphBitmap& bitmap);

  std::map<GlyphKey, int> keys;
  std::vector<GlyphCacheEntry> entries;
  SkylineBottomLeft packer;
  VideoMemory::CTexture* texture = nullptr;
};

} // namespace Zarn::Font
