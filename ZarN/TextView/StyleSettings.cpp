#include "ZarN/TextView/StyleSettings.h"

namespace Zarn::Text {

uint32_t ScaleAlpha(uint32_t color, uint8_t opacity)
{
  const uint32_t alpha = ((color >> 24) * opacity + 127) / 255;
  return (color & 0x00FFFFFFu) | alpha << 24;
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
