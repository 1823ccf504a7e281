/*
 * Measures a text as its font would print it and converts the result to layout units.
 */
#include "Src/Dialogs/Kit/ovTextWidth.h"

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "ZarN/Font.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {

namespace {

// Font units per layout unit at a 512-high reference screen.
constexpr float kLayoutUnitsPerFontUnit = 2.0f / 512.0f;

float ScreenScale()
{
  // A screen without a height counts as unscaled, which avoids dividing by zero.
  const int height = Zarn::g_Device.backBufferHeight;
  return height > 0 ? 512.0f / float(height) : 1.0f;
}

} // namespace

float PrintedTextWidth(Ulmara::Layout::CTextObject* text)
{
  Ulmara::CResourceFont* resource = text ? text->GetFontResource() : nullptr;
  CFont* font = resource ? resource->m_pFont : nullptr;
  const char* value = text ? text->GetText() : nullptr;
  if (!font || !value)
    return 0.0f;
  // The object's settings go onto the font first, because GetTextSize measures with what the font
  // currently holds.
  text->ApplyToFont(font, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, true);
  float width = 0.0f, height = 0.0f;
  font->GetTextSize(value, 0, &width, &height);
  // On a 1024-high screen a width of 256 becomes 256 * 0.5 * 2 / 512 = 0.5.
  return width * ScreenScale() * kLayoutUnitsPerFontUnit;
}

} // namespace Ovenfly
