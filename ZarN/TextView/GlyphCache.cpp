/*
 * Keeps rasterised glyphs in one atlas texture and finds them by key. Insert asks the packer for a
 * place, records the entry and then uploads the pixels; the key map stores positions in the entry
 * list, so entries must not be reordered or removed. The texture is created with the cache and
 * released with it.
 */
#include "ZarN/TextView/GlyphCache.h"

#include "ZarN/VideoMemory/ZarnVideoMemory.h"

namespace VM = Zarn::VideoMemory;

namespace Zarn::Font {
namespace {

constexpr int32_t kGlyphTextureGroup = 0;

} // namespace

GlyphCache::GlyphCache() : texture(VM::CreateTexture(kGlyphTextureGroup, kTextureName, new VM::CDataAlpha())) {}

GlyphCache::~GlyphCache()
{
  if (texture)
    VM::ReleaseTexture(kGlyphTextureGroup, texture);
}

int GlyphCache::Find(const GlyphKey& key) const
{
  const auto found = keys.find(key);
  return found == keys.end() ? -1 : found->second;
}

int GlyphCache::Insert(const GlyphKey& key, const GlyphBitmap& bitmap)
{
  if (keys.count(key))
    return -1;
  // The packer is asked before anything is recorded, so a refusal leaves no key without an entry.
  const PackPlacement place = packer.Insert(PackSize{uint32_t(bitmap.width), uint32_t(bitmap.height)});
  if (!place.success)
    return -1;
  const int index = int(entries.size());
  keys.emplace(key, index);
  entries.push_back(GlyphCacheEntry{int32_t(place.x), int32_t(place.y), bitmap.width, bitmap.height, bitmap.advance,
                                    bitmap.left, bitmap.top, int32_t(place.flags)});
  if (bitmap.width && bitmap.height && texture)
    texture->UpdateRegion(int(place.x), int(place.y), bitmap.width, bitmap.height, bitmap.pixels.data(),
                          uint32_t(bitmap.width));
  return index;
}

} // namespace Zarn::Font
