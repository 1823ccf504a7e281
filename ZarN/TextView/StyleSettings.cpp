#include "ZarN/TextView/StyleSettings.h"

namespace Zarn::Text {

namespace {

uint32_t ScaleByte(uint32_t value, uint32_t by) { return (value * by + 127) / 255; }

} // namespace

uint32_t ScaleAlpha(uint32_t color, uint8_t opacity)
{
  return (color & 0x00FFFFFFu) | ScaleByte(color >> 24, opacity) << 24;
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
  effectiveFillTop = ScaleAlpha(fillTop, alpha);
  effectiveFillBottom = ScaleAlpha(fillBottom, alpha);
}

void StyleSettings::UpdateOutlineColors()
{
  effectiveOutlineTop = ScaleAlpha(outlineTop, alpha);
  effectiveOutlineBottom = ScaleAlpha(outlineBottom, alpha);
}

} // namespace Zarn::Text
