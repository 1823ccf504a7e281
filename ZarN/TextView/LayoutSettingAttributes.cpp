/*
 * Turns mark-up values into attributes that later write font, size, spacing and underline into
 * LayoutSettings. The measured attributes share one path: Create calls CreateMeasured, which lets
 * ParseMeasure read the text and returns either the new attribute or an error attribute in its
 * place. Problems in the text of a length therefore show at creation, while an unknown font or an
 * oversized glyph shows only when ApplyChecked runs. Lengths stay in their unit until applied,
 * because the same attribute can give different pixels under different settings.
 */
#include "ZarN/TextView/LayoutSettingAttributes.h"

#include <cstdio>
#include <type_traits>

#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/LayoutErrorReporter.h"
#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/TextServices.h"

namespace Zarn::Text {
namespace {

// Reads a length for an attribute's factory. problem is the start of its
// messages ("FontSizeAttribute: Could not parse size"); leftoverNote ends the
// one for characters after the length. With allowMultiple the suffix "x"
// makes a multiple.
bool ParseMeasure(const char* value, const ErrorFactory& errors, const char* problem, const char* leftoverNote,
                  bool allowMultiple, LineMeasure* measure, AttributeRef* error)
{
  const char* rest;
  const ParsedLength parsed = ParseLength(value, &rest);
  // Anything ParseLength could not take is an error, so "-2", "5 px" and "12PX" all fail here. An
  // empty value passes and reads as 0.
  if (*rest) {
    *error = errors.MakeErrorf("%s: %s%s", problem, value, leftoverNote);
    return false;
  }
  // Tested before the unit table, so "x" means a multiple here even if the table held a unit of
  // that name. "1.5x" gives value 1.5 with relative set; where multiples are not allowed, "x" is
  // looked up like any other suffix.
  if (allowMultiple && parsed.suffix == "x") {
    *measure = LineMeasure{Length{parsed.value, nullptr}, true};
    return true;
  }
  if (!ResolveLength(parsed, &measure->length)) {
    *error = errors.MakeErrorf("%s: %s. No unit %s", problem, value, parsed.suffix.c_str());
    return false;
  }
  return true;
}

template <class A>
AttributeRef CreateMeasured(const char* value, const ErrorFactory& errors, const char* problem,
                            const char* leftoverNote, bool allowMultiple)
{
  LineMeasure measure;
  AttributeRef error;
  if (!ParseMeasure(value, errors, problem, leftoverNote, allowMultiple, &measure, &error))
    return error;
  // Classes taking a plain Length get only the length, which drops the relative flag. Their
  // callers must pass allowMultiple as false, or "2x" would turn into 2 pixels.
  if constexpr (std::is_constructible_v<A, LineMeasure>)
    return AttributeRef(new A(measure));
  else
    return AttributeRef(new A(measure.length));
}

// A multiple is stored as written; a length in pixels.
void ApplyLineMeasure(const LineMeasure& measure, const LayoutSettings& settings, int32_t* mode, float* value)
{
  *value = measure.relative ? measure.length.value : measure.length.ToPixels(settings);
  *mode = measure.relative ? kModeRelative : kModePixels;
}

} // namespace

FontSizeAttribute::FontSizeAttribute(Length size) : m_size(size)
{
  RegisterClass<FontSizeAttribute, LayoutSettingsAttribute>(this);
}

AttributeRef FontSizeAttribute::Create(const char* value, const ErrorFactory& errors)
{
  return CreateMeasured<FontSizeAttribute>(value, errors, "FontSizeAttribute: Could not parse size",
                                           ". Length expected", false);
}

void FontSizeAttribute::ApplyChecked(LayoutSettings& settings, void* /*context*/, LayoutErrorReporter& errors) const
{
  // The right side still sees the enclosing size, so "1.5em" inside size 20 gives 30, and "0.5em"
  // inside 21 gives 10 after truncation.
  settings.size = m_size.UnsignedPixels(settings);
  if (settings.size > kMaxGlyphPixels) {
    char message[128];
    std::snprintf(message, sizeof message, "FontSizeAttribute: size %u cannot fit the glyph sheet; %u used",
                  settings.size, kMaxGlyphPixels);
    // Clamped only after the message is formatted, so the report names the size that was asked
    // for.
    settings.size = kMaxGlyphPixels;
    errors.ReportError(message);
  }
}

FontFaceAttribute::FontFaceAttribute(std::string name) : m_name(std::move(name))
{
  RegisterClass<FontFaceAttribute, LayoutSettingsAttribute>(this);
}

// Accepts any name; the registry is asked only in ApplyChecked. The value must not be null, as a
// std::string is built from it.
AttributeRef FontFaceAttribute::Create(const char* value, const ErrorFactory& /*errors*/)
{
  return AttributeRef(new FontFaceAttribute(value));
}

void FontFaceAttribute::ApplyChecked(LayoutSettings& settings, void* /*context*/, LayoutErrorReporter& errors) const
{
  const int32_t font = g_pTextServices->GetFonts()->Find(m_name);
  // A negative id means the name was not found. Long names are cut to the message buffer by
  // snprintf.
  if (font >= 0) {
    settings.font = font;
    return;
  }
  char message[128];
  std::snprintf(message, sizeof message, "No font with name '%s'", m_name.c_str());
  errors.ReportError(message);
}

LineHeightAttribute::LineHeightAttribute(LineMeasure height) : m_height(height)
{
  RegisterClass<LineHeightAttribute, LayoutSettingsAttribute>(this);
}

AttributeRef LineHeightAttribute::Create(const char* value, const ErrorFactory& errors)
{
  return CreateMeasured<LineHeightAttribute>(value, errors, "LineHeightAttribute: Could not parse height", "", true);
}

void LineHeightAttribute::Apply(LayoutSettings& settings, void* /*context*/) const
{
  // Em lengths use the font size already in settings, so a size change applied earlier counts. At
  // size 20, "1.5em" stores 30 in pixel mode and "1.5x" stores 1.5 in relative mode; neither is
  // truncated here.
  ApplyLineMeasure(m_height, settings, &settings.lineHeightMode, &settings.lineHeight);
}

LineSpacingAttribute::LineSpacingAttribute(LineMeasure spacing) : m_spacing(spacing)
{
  RegisterClass<LineSpacingAttribute, LayoutSettingsAttribute>(this);
}

AttributeRef LineSpacingAttribute::Create(const char* value, const ErrorFactory& errors)
{
  return CreateMeasured<LineSpacingAttribute>(value, errors, "LineSpacingAttribute: Could not parse spacing", "",
                                              true);
}

void LineSpacingAttribute::Apply(LayoutSettings& settings, void* /*context*/) const
{
  // Mode and value are written together, since the value means pixels or a multiple depending on
  // the mode.
  ApplyLineMeasure(m_spacing, settings, &settings.lineSpacingMode, &settings.lineSpacing);
}

LetterSpacingAttribute::LetterSpacingAttribute(Length spacing) : m_spacing(spacing)
{
  RegisterClass<LetterSpacingAttribute, LayoutSettingsAttribute>(this);
}

AttributeRef LetterSpacingAttribute::Create(const char* value, const ErrorFactory& errors)
{
  return CreateMeasured<LetterSpacingAttribute>(value, errors, "LetterSpacingAttribute: Could not parse spacing", "",
                                                false);
}

void LetterSpacingAttribute::Apply(LayoutSettings& settings, void* /*context*/) const
{
  // Fractions are lost: "0.9" adds no spacing, and "0.1em" at size 32 gives 3 pixels.
  settings.letterSpacing = m_spacing.UnsignedPixels(settings);
}

UnderlineAttribute::UnderlineAttribute()
{
  RegisterClass<UnderlineAttribute, LayoutSettingsAttribute, StyleSettingsAttribute>(this);
}

AttributeRef UnderlineAttribute::Create(const char* /*value*/, const ErrorFactory& /*errors*/)
{
  return AttributeRef(new UnderlineAttribute());
}

// Only ever sets the flag, so an underline inside another changes nothing.
void UnderlineAttribute::Apply(LayoutSettings& settings, void* /*context*/) const { settings.underline = true; }

void UnderlineAttribute::Apply(StyleSettings& /*style*/, void* /*context*/) const {}

} // namespace Zarn::Text
