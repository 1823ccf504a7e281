/*
 * Draws and measures texts whose font is not in the legacy format, using the text view held by the
 * layout object. Both public operations first go through PrepareView, which brings the view's
 * text, colour and layout up to date and refuses while the font is not loaded. Drawing then builds
 * a pixel matrix from layout coordinates, and measuring converts pixel bounds to font units.
 */
#include "Src/Dialogs/Kit/ovTextViewElement.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "ZarN/ZMath.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {

using Ulmara::Layout::CTextObject;

namespace {

// At least 1, so the divisions by screen size below stay valid while the back buffer has no size.
float TextViewElementScreenWidth() { return float(std::max(Zarn::g_Device.backBufferWidth, 1)); }
float TextViewElementScreenHeight() { return float(std::max(Zarn::g_Device.backBufferHeight, 1)); }

// Writes the view again when its text or colour is not the object's.
bool PrepareView(CTextObject& object, const char* text)
{
  const Ulmara::CResourceFont* resource = object.GetFontResource();
  if (!text || !IsTextViewFont(resource) || !resource->IsLoaded())
    return false;
  Zarn::Text::TextView& view = object.GetTextView();
  const char* shown = object.GetText();
  const Ulmara::RGBA c = object.GetColor();
  // Red goes in the lowest byte and alpha in the highest: r 0x11, g 0x22, b 0x33, a 0xFF gives
  // 0xFF332211, the form compared with fillTop.
  const uint32_t color = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
  // A differing text is written into the object itself, so measuring a text can change what the
  // object holds.
  const bool changedText = !shown || std::strcmp(shown, text) != 0;
  if (changedText || view.baseStyle.fillTop != color) {
    // A phrase source keeps following the language unless the text differs.
    if (changedText)
      SetPlainText(&object, text);
    object.UpdateColor();
    object.BuildTextView();
  }
  if (!view.HasRenderData()) {
    view.UpdateLayout();
    view.BuildRenderData();
  }
  return view.HasRenderData();
}

} // namespace

bool IsTextViewFont(const Ulmara::CResourceFont* resource)
{
  return resource && resource->GetFormat() != Ulmara::CResourceFont::LegacyFnt;
}

void RenderTextViewElement(CTextObject& object, const char* text, const Ulmara::Vector2& at)
{
  if (!PrepareView(object, text))
    return;
  const float W = TextViewElementScreenWidth(), H = TextViewElementScreenHeight();
  const Ulmara::Layout::STransform2D& world = object.GetWorldTransform();
  const Ulmara::Layout::STransform2D& parent = object.GetParentTransform();
  // Turned about the object's centre as the layout draws it, then moved.
  const float px = (world.x + W / H) * H / 2.0f, py = (1.0f - world.y) * H / 2.0f;
  // A difference needs no aspect term: 0.5 layout units on a 512-high screen are 128 pixels. The y
  // terms are swapped because pixels count downwards.
  const float dx = (at.x - parent.x) * H / 2.0f, dy = (parent.y - at.y) * H / 2.0f;
  Zarn::M4 toOrigin, turn, back, m;
  Zarn::TranslationM4(toOrigin, -px, -py, 0.0f);
  Zarn::RotationZM4(turn, world.angle);
  Zarn::TranslationM4(back, px + dx, py + dy, 0.0f);
  // The order matters: centre to the origin, turn, then back with the move added. Moving first
  // would swing the text around the wrong point.
  Zarn::MulM4(m, toOrigin, turn);
  Zarn::MulM4(m, m, back);
  object.GetTextView().Draw(m, 0xFFFFFFFFu);
}

bool MeasureTextViewText(CTextObject& object, const char* text, float& width, float& height)
{
  if (!PrepareView(object, text))
    return false;
  const Zarn::Text::LayoutBounds& bounds = object.GetTextView().layout.bounds;
  // Each axis is scaled by its own screen size: 256 pixels on a 1024-wide screen give 128.
  width = float(bounds.width) * 512.0f / TextViewElementScreenWidth();
  height = float(bounds.height) * 512.0f / TextViewElementScreenHeight();
  return true;
}

} // namespace Ovenfly
