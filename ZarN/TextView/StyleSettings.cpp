/*
 * Does the byte arithmetic for opacity, tinting and premultiplied colours.
 */
#include "ZarN/TextView/StyleSettings.h"

namespace Zarn::Text {

uint32_t WithAlpha(uint32_t color, uint8_t alpha)
{
  // Alpha 128 scaled by 128 gives (16384 + 127) / 255 = 64.
  return (color & 0x00FFFFFFu) | ScaleByte(color >> 24, alpha) << 24;
}

uint32_t Premultiplied(uint32_t color)
{
  const uint32_t alpha = color >> 24;
  uint32_t out = alpha << 24;
  // Stops before the alpha byte, which is kept unscaled.
  for (int shift = 0; shift < 24; shift += 8)
    out |= ScaleByte(color >> shift & 0xFF, alpha) << shift;
  return out;
}

uint32_t MultiplyColors(uint32_t a, uint32_t b)
{
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= ScaleByte(a >> shift & 0xFF, b >> shift & 0xFF) << shift;
  return out;
}

void StyleSettings::UpdateFillColors()
{
  // Starts from the source colour, so repeated updates don't compound the opacity.
  effectiveFillTop = WithAlpha(fillTop, alpha);
  effectiveFillBottom = WithAlpha(fillBottom, alpha);
}

void StyleSettings::UpdateOutlineColors()
{
  effectiveOutlineTop = WithAlpha(outlineTop, alpha);
  effectiveOutlineBottom = WithAlpha(outlineBottom, alpha);
}

} // namespace Zarn::Text
