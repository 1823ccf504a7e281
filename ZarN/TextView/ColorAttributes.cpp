/*
 * Reads the colour, opacity, gradient and outline tags and writes their values into the style and
 * layout settings. A Create function parses the tag's value once and gives either the finished
 * attribute or an error attribute, so Apply has nothing left to validate. The colour readers all
 * end in ParseColor. An Apply on the style first sets the fields and then calls the matching
 * update function.
 */
#include "ZarN/TextView/ColorAttributes.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/NamedColors.h"
#include "ZarN/TextView/StyleSettings.h"
#include "ZarN/TextView/TextServices.h"

namespace Zarn::Text {
namespace {

// Expects a hex digit. Setting bit 0x20 turns capitals into small letters, so "B" becomes "b",
// which is 98, and 98 - 87 = 11.
int HexDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 87; }

// Relies on ParseColor having seen the "#". Six digits keep the preset alpha of 255: "#ff8000"
// gives the bytes 255, 128, 0, 255, packed as 0xff0080ff. The digits are checked before any is
// converted, and color is written only on success.
bool ParseHexColor(const char* text, uint32_t* color)
{
  const size_t length = std::strlen(text);
  if (length != 7 && length != 9)
    return false;
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 1; i < length; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i])))
      return false;
  for (size_t i = 0; i < (length - 1) / 2; ++i)
    bytes[i] = uint8_t(HexDigit(text[1 + 2 * i]) * 16 + HexDigit(text[2 + 2 * i]));
  *color = Rgba(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

// Splits "top bottom" at the first blank and reads both colours; on failure
// *error holds the attribute's message. A failing top colour is named by the
// whole value when wholeTopInError is set.
bool ParseGradient(const char* value, const ErrorFactory& errors, const char* owner, bool wholeTopInError,
                   uint32_t* top, uint32_t* bottom, AttributeRef* error)
{
  // Everything after the first blank belongs to the bottom colour, so a second blank becomes part
  // of that colour's text.
  const char* blank = std::strchr(value, ' ');
  if (!blank) {
    *error = errors.MakeErrorf("%s: Could not parse color: %s", owner, value);
    return false;
  }
  const size_t topLength = size_t(blank - value);
  if (topLength > kColorPartSize - 2) {
    *error = errors.MakeErrorf("%s: Argument too long.", owner);
    return false;
  }
  // ParseColor needs a terminated string, so the top part is copied; the bottom part already ends
  // with the value itself.
  const std::string topText(value, topLength);
  if (!ParseColor(topText.c_str(), top)) {
    *error = errors.MakeErrorf("%s: Could not parse color: %s", owner, wholeTopInError ? value : topText.c_str());
    return false;
  }
  if (!ParseColor(blank + 1, bottom)) {
    *error = errors.MakeErrorf("%s: Could not parse color: %s", owner, blank + 1);
    return false;
  }
  return true;
}

} // namespace

// Only names go through g_pTextServices, so it must be set before a named colour is read. Empty
// text is refused without a lookup.
bool ParseColor(const char* text, uint32_t* color)
{
  if (!*text)
    return false;
  if (*text == '#')
    return ParseHexColor(text, color);
  return g_pTextServices->GetNamedColors()->Find(text, color);
}

ColorAttribute::ColorAttribute(uint32_t color) : m_color(color)
{
  RegisterClass<ColorAttribute, StyleSettingsAttribute>(this);
}

AttributeRef ColorAttribute::Create(const char* value, const ErrorFactory& errors)
{
  uint32_t color;
  if (!ParseColor(value, &color))
    return errors.MakeErrorf("ColorAttribute: Could not parse color: %s", value);
  return AttributeRef(new ColorAttribute(color));
}

void ColorAttribute::Apply(StyleSettings& style, void* /*context*/) const
{
  // A plain colour is a gradient with equal ends; setting both replaces whatever gradient the
  // style held before.
  style.fillTop = style.fillBottom = m_color;
  style.UpdateFillColors();
}

AlphaAttribute::AlphaAttribute(uint8_t alpha) : m_alpha(alpha)
{
  RegisterClass<AlphaAttribute, StyleSettingsAttribute>(this);
}

AttributeRef AlphaAttribute::Create(const char* value, const ErrorFactory& errors)
{
  // One sign is allowed, and "-0" still counts as 0. A value without digits, empty or just a sign,
  // also gives 0, while anything left after the digits is refused.
  const char* p = value;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-')
    ++p;
  // Held above 255 once past it, so long digit runs cannot wrap into range.
  int32_t alpha = 0;
  // For "999" the steps are 9, 99 and then 256 instead of 999, which the range check refuses.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    alpha = std::min(alpha * 10 + (*p - '0'), 256);
  if (negative)
    alpha = -alpha;
  if (*p || alpha < 0 || alpha > 255)
    return errors.MakeErrorf("AlphaAttribute: Could not parse alpha: %s", value);
  return AttributeRef(new AlphaAttribute(uint8_t(alpha)));
}

void AlphaAttribute::Apply(StyleSettings& style, void* /*context*/) const
{
  // Opacity concerns both fill and outline, so both sets of colours are updated.
  style.alpha = m_alpha;
  style.UpdateFillColors();
  style.UpdateOutlineColors();
}

GradientAttribute::GradientAttribute(uint32_t top, uint32_t bottom) : m_top(top), m_bottom(bottom)
{
  RegisterClass<GradientAttribute, StyleSettingsAttribute>(this);
}

AttributeRef GradientAttribute::Create(const char* value, const ErrorFactory& errors)
{
  uint32_t top, bottom;
  AttributeRef error;
  if (!ParseGradient(value, errors, "GradientAttribute", false, &top, &bottom, &error))
    return error;
  return AttributeRef(new GradientAttribute(top, bottom));
}

void GradientAttribute::Apply(StyleSettings& style, void* /*context*/) const
{
  style.fillTop = m_top;
  style.fillBottom = m_bottom;
  style.UpdateFillColors();
}

OutlineColorAttribute::OutlineColorAttribute(uint32_t color, Length width) : m_color(color), m_width(width)
{
  RegisterClass<OutlineColorAttribute, LayoutSettingsAttribute, StyleSettingsAttribute>(this);
}

AttributeRef OutlineColorAttribute::Create(const char* value, const ErrorFactory& errors)
{
  const char* blank = std::strchr(value, ' ');
  const size_t colorLength = blank ? size_t(blank - value) : std::strlen(value);
  if (colorLength > kColorPartSize - 1)
    return errors.MakeError("OutlineColorAttribute: Argument too long.");
  // Stays in force when the value has no blank and so names no width.
  Length width{1, nullptr};
  if (blank) {
    const char* rest;
    const ParsedLength parsed = ParseLength(blank + 1, &rest);
    // Text left over after the length is an error. A length that reads well but has an unknown
    // unit fails in the next step, with the unit in the message. The width is checked before the
    // colour, so if both are bad the width is the one reported.
    if (*rest)
      return errors.MakeErrorf("OutlineColorAttribute: Could not parse width: %s", value);
    if (!ResolveLength(parsed, &width))
      return errors.MakeErrorf("OutlineColorAttribute: Could not parse width: %s. No unit %s", value,
                               parsed.suffix.c_str());
  }
  const std::string colorText(value, colorLength);
  uint32_t color;
  if (!ParseColor(colorText.c_str(), &color))
    return errors.MakeErrorf("OutlineColorAttribute: Could not parse color: %s", value);
  return AttributeRef(new OutlineColorAttribute(color, width));
}

void OutlineColorAttribute::Apply(LayoutSettings& settings, void* /*context*/) const
{
  // The width is turned into pixels here and not in Create, because the conversion takes the
  // settings being changed.
  settings.outlineWidth = m_width.UnsignedPixels(settings);
}

// Sets the colours alone; the width comes from the overload for layout settings, so an outline
// needs both roles applied.
void OutlineColorAttribute::Apply(StyleSettings& style, void* /*context*/) const
{
  style.outlineTop = style.outlineBottom = m_color;
  style.UpdateOutlineColors();
}

OutlineGradientAttribute::OutlineGradientAttribute(uint32_t top, uint32_t bottom) : m_top(top), m_bottom(bottom)
{
  RegisterClass<OutlineGradientAttribute, LayoutSettingsAttribute, StyleSettingsAttribute>(this);
}

AttributeRef OutlineGradientAttribute::Create(const char* value, const ErrorFactory& errors)
{
  uint32_t top, bottom;
  AttributeRef error;
  // With true, a bad top colour is reported by the whole value: "foo #000000" appears in full,
  // where GradientAttribute would name just "foo".
  if (!ParseGradient(value, errors, "OutlineGradientAttribute", true, &top, &bottom, &error))
    return error;
  return AttributeRef(new OutlineGradientAttribute(top, bottom));
}

// The tag's value holds two colours and no width, so the width is fixed.
void OutlineGradientAttribute::Apply(LayoutSettings& settings, void* /*context*/) const { settings.outlineWidth = 1; }

void OutlineGradientAttribute::Apply(StyleSettings& style, void* /*context*/) const
{
  style.outlineTop = m_top;
  style.outlineBottom = m_bottom;
  style.UpdateOutlineColors();
}

} // namespace Zarn::Text
