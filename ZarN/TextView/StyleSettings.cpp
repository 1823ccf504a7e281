#include "ZarN/TextView/StyleSettings.h"

namespace Zarn::Text {

uint32_t WithAlpha(uint32_t color, uint8_t alpha)
{
  return (color & 0x00FFFFFFu) | ScaleByte(color >> 24, alpha) << 24;
}

uint32_t Premultiplied(uint32_t color)
{
  const uint32_t alpha = color >> 24;
  uint32_t out = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= ScaleByte(color >> shift & 0xFF, alpha) << shift;
  return out;
}

void StyleSettings::UpdateFillColors()
{
  effectiveFillTop = WithAlpha(fillTop, alpha);
  effectiveFillBottom = WithAlpha(fillBottom, alpha);
}

void StyleSettings::UpdateOutlineColors()
{
  effectiveOutlineTop = WithAlpha(outlineTop, alpha);
  effectiveOutlineBottom = WithAlpha(outlineBottom, alpha);
}

} // namespace Zarn::Text
