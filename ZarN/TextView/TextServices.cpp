/*
 * Creates the text code's shared objects on demand and destroys them together. Each getter fills
 * its slot in the global record on the first call and returns the same object afterwards, without
 * locking. CreateTextServices must run before anything goes through g_pTextServices, and
 * ReleaseTextServices ends the life of all pointers the getters handed out.
 */
#include "ZarN/TextView/TextServices.h"

#include "ZarN/TextView/AttributedTextParser.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/GlyphCache.h"
#include "ZarN/TextView/Length.h"
#include "ZarN/TextView/NamedColors.h"
#include "ZarN/TextView/ReplacementCache.h"
#include "ZarN/TextView/TextRenderResources.h"

namespace Zarn::Text {
namespace {

// Deleting needs the full class definition for the destructor to run, so the header of a new
// slot's type must be included above. A slot that was never filled is null, and deleting null does
// nothing.
template <class T> void Destroy(T*& slot)
{
  delete slot;
  slot = nullptr;
}

} // namespace

NamedColors* TextServices::GetNamedColors()
{
  if (!namedColors) {
    namedColors = new NamedColors();
    namedColors->Fill();
  }
  return namedColors;
}

FontRegistry* TextServices::GetFonts()
{
  if (!fonts)
    fonts = new FontRegistry();
  return fonts;
}

Font::GlyphCache* TextServices::GetGlyphCache()
{
  if (!glyphCache)
    glyphCache = new Font::GlyphCache();
  return glyphCache;
}

FontMetricsCache* TextServices::GetFontMetricsCache()
{
  if (!fontMetrics)
    fontMetrics = new FontMetricsCache();
  return fontMetrics;
}

ReplacementCache* TextServices::GetReplacements()
{
  if (!replacements)
    replacements = new ReplacementCache();
  return replacements;
}

SpriteRegistry* TextServices::GetSprites()
{
  if (!sprites)
    sprites = new SpriteRegistry();
  return sprites;
}

SpriteGlyphRegistry* TextServices::GetGlyphs()
{
  if (!glyphs)
    glyphs = new SpriteGlyphRegistry();
  return glyphs;
}

TextRenderResources* TextServices::GetRenderResources()
{
  if (!renderResources)
    renderResources = new TextRenderResources();
  return renderResources;
}

LengthUnitTable* TextServices::GetLengthUnits()
{
  if (!lengthUnits) {
    lengthUnits = new LengthUnitTable();
    lengthUnits->FillDefaults();
  }
  return lengthUnits;
}

TextServices* CreateTextServices()
{
  // A record already in place is not freed here, so call ReleaseTextServices before making
  // another.
  g_pTextServices = new TextServices();
  return g_pTextServices;
}

void ReleaseTextServices()
{
  TextServices* services = g_pTextServices;
  if (!services)
    return;
  // The global pointer stays set until the slots are gone, so their destructors can still reach
  // the record.
  Destroy(services->parser);
  Destroy(services->namedColors);
  Destroy(services->fonts);
  Destroy(services->glyphCache);
  Destroy(services->fontMetrics);
  Destroy(services->replacements);
  Destroy(services->sprites);
  Destroy(services->glyphs);
  Destroy(services->renderResources);
  Destroy(services->errors);
  Destroy(services->lengthUnits);
  FeatureRegistry::Release();
  delete services;
  g_pTextServices = nullptr;
}

} // namespace Zarn::Text
