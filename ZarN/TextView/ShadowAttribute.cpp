/*
 * Parses a comma-separated shadow list into layers and later writes those layers into the layout
 * and style settings. Create cuts the value at commas, and ReadLayer cuts a piece at blanks, reads
 * its lengths and colour and either merges it into the layer before or appends it. ApplyChecked
 * and Apply both walk m_layers from front to back, so a given index in settings.shadows and in
 * style.shadowColors means the same layer.
 */
#include "ZarN/TextView/ShadowAttribute.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "ZarN/TextView/ColorAttributes.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/LayoutErrorReporter.h"
#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/StyleSettings.h"

namespace Zarn::Text {
namespace {

// Reads the length starting at argument, which must end at end (the blank
// before the next argument); false with *error set otherwise.
bool ReadOffset(const char* argument, const char* end, const char* what, const ErrorFactory& errors, Length* length,
                AttributeRef* error)
{
  const char* rest;
  const ParsedLength parsed = ParseLength(argument, &rest);
  // Parsing has to stop exactly at the blank; if it stops elsewhere, the character found there
  // goes into the message.
  if (rest != end) {
    *error = errors.MakeErrorf("ShadowAttribute: Unexpected symbol (%c)", *rest);
    return false;
  }
  if (!ResolveLength(parsed, length)) {
    *error = errors.MakeErrorf("ShadowAttribute: Could not parse %s. No unit %s", what, parsed.suffix.c_str());
    return false;
  }
  return true;
}

// Parses the layer [begin, end) and adds it to layers; false with *error set.
bool ReadLayer(const char* begin, const char* end, const ErrorFactory& errors, std::vector<ShadowLayer>& layers,
               AttributeRef* error)
{
  // Each argument starts after the first blank at or after the previous
  // one's start, so a blank right after the comma starts an empty argument.
  const char* arguments[4] = {begin};
  int count = 1;
  // "1 2 red" gives three arguments and "1 2 3 red" four. Splitting stops at four, so further
  // blanks stay in the colour text: "1 2 3 red x" has the colour "red x".
  while (count < 4) {
    const char* blank = std::strchr(arguments[count - 1], ' ');
    // strchr knows nothing of end and may find a blank in a later layer, which must not count
    // here.
    if (!blank || blank >= end)
      break;
    arguments[count++] = blank + 1;
  }
  if (count != 3 && count != 4) {
    *error = errors.MakeError("ShadowAttribute: Expected 3 or 4 space separated arguments.");
    return false;
  }
  ShadowLayer layer;
  Length radius;
  // Stepping back one from the next argument gives the blank that ends this one. With three
  // arguments radius keeps its default-constructed value.
  if (!ReadOffset(arguments[0], arguments[1] - 1, "x offset", errors, &layer.x, error) ||
      !ReadOffset(arguments[1], arguments[2] - 1, "y offset", errors, &layer.y, error) ||
      (count == 4 && !ReadOffset(arguments[2], arguments[3] - 1, "radius", errors, &radius, error)))
    return false;
  const char* colorText = arguments[count - 1];
  const size_t colorLength = size_t(end - colorText);
  if (colorLength > kColorPartSize - 2) {
    *error = errors.MakeError("ShadowAttribute: Color data too long");
    return false;
  }
  // The colour may end at a comma, so it is copied to get a terminated string.
  const std::string color(colorText, colorLength);
  if (!ParseColor(color.c_str(), &layer.color)) {
    *error = errors.MakeErrorf("ShadowAttribute: Could not parse color: %s", color.c_str());
    return false;
  }
  // "0 1 2 red,0 1 4 red" becomes one layer with the radii 2 and 4. As the last layer alone is
  // compared, equal layers with another between them stay apart.
  if (!layers.empty()) {
    ShadowLayer& previous = layers.back();
    if (previous.color == layer.color && previous.x == layer.x && previous.y == layer.y) {
      previous.radii.push_back(radius);
      return true;
    }
  }
  layer.radii.push_back(radius);
  layers.push_back(std::move(layer));
  return true;
}

} // namespace

ShadowAttribute::ShadowAttribute(std::vector<ShadowLayer> layers) : m_layers(std::move(layers))
{
  RegisterClass<ShadowAttribute, LayoutSettingsAttribute, StyleSettingsAttribute>(this);
}

AttributeRef ShadowAttribute::Create(const char* value, const ErrorFactory& errors)
{
  std::vector<ShadowLayer> layers;
  AttributeRef error;
  // An empty value or a trailing comma gives an empty piece, which fails on its argument count.
  // The first error drops the layers read so far.
  for (const char* begin = value;;) {
    const char* comma = std::strchr(begin, ',');
    const char* end = comma ? comma : begin + std::strlen(begin);
    if (!ReadLayer(begin, end, errors, layers, &error))
      return error;
    if (!comma)
      break;
    begin = comma + 1;
  }
  // Must wait until the loop is done, because merging compares with the back of the list. Radii
  // inside a layer keep their written order.
  std::reverse(layers.begin(), layers.end());
  return AttributeRef(new ShadowAttribute(std::move(layers)));
}

void ShadowAttribute::ApplyChecked(LayoutSettings& settings, void* /*context*/, LayoutErrorReporter& errors) const
{
  // Measured under the settings as they came in, before they change.
  std::vector<LayoutShadow> shadows;
  for (const ShadowLayer& layer : m_layers) {
    LayoutShadow& shadow = shadows.emplace_back();
    shadow.x = layer.x.SignedPixels(settings);
    shadow.y = layer.y.SignedPixels(settings);
    for (const Length& length : layer.radii) {
      uint32_t radius = length.UnsignedPixels(settings);
      if (radius > kMaxBlurRadius) {
        char message[128];
        std::snprintf(message, sizeof message, "ShadowAttribute: blur radius %u cannot fit the glyph sheet; %u used",
                      radius, kMaxBlurRadius);
        radius = kMaxBlurRadius;
        errors.ReportError(message);
      }
      shadow.radii.push_back(radius);
    }
  }
  // Replaces the shadows of an enclosing span instead of adding to them.
  settings.shadows = std::move(shadows);
}

void ShadowAttribute::Apply(StyleSettings& style, void* /*context*/) const
{
  style.shadowColors.clear();
  for (const ShadowLayer& layer : m_layers)
    style.shadowColors.push_back(layer.color);
}

} // namespace Zarn::Text
