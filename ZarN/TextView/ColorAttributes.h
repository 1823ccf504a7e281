#pragma once
#include <cstddef>
#include <cstdint>

#include "ZarN/TextView/Attribute.h"
#include "ZarN/TextView/Length.h"

// Colours of the mark-up: fill, gradient, opacity and outline. Colours hold
// red in the lowest byte, then green, blue and alpha.
namespace Zarn::Text {

class ErrorFactory;

constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// The colour parts of gradients, outlines and shadows are limited to what a
// buffer of this size holds; longer ones are refused, never cut.
constexpr size_t kColorPartSize = 64;

// "#rrggbb", "#rrggbbaa" (either letter case) or an exact colour name of the
// text services; false leaves color untouched.
bool ParseColor(const char* text, uint32_t* color);

// "c", "color".
class ColorAttribute : public Attribute, public StyleSettingsAttribute {
public:
  explicit ColorAttribute(uint32_t color);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  void Apply(StyleSettings& style, void* context) const override;

private:
  uint32_t m_color;
};

// "a", "alpha": the opacity of the span, 0 to 255.
class AlphaAttribute : public Attribute, public StyleSettingsAttribute {
public:
  explicit AlphaAttribute(uint8_t alpha);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  void Apply(StyleSettings& style, void* context) const override;

private:
  uint8_t m_alpha;
};

// "gradient": two colours split by a blank, top then bottom.
class GradientAttribute : public Attribute, public StyleSettingsAttribute {
public:
  GradientAttribute(uint32_t top, uint32_t bottom);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  void Apply(StyleSettings& style, void* context) const override;

private:
  uint32_t m_top, m_bottom;
};

// "outline": a colour and an optional width (a length, 1 pixel unless
// given) after a blank.
class OutlineColorAttribute : public Attribute, public LayoutSettingsAttribute, public StyleSettingsAttribute {
public:
  OutlineColorAttribute(uint32_t color, Length width);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  void Apply(LayoutSettings& settings, void* context) const override;
  void Apply(StyleSettings& style, void* context) const override;

private:
  uint32_t m_color;
  Length m_width;
};

// "outline-gradient": an outline of width 1 shading from top to bottom.
class OutlineGradientAttribute : public Attribute, public LayoutSettingsAttribute, public StyleSettingsAttribute {
public:
  OutlineGradientAttribute(uint32_t top, uint32_t bottom);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  void Apply(LayoutSettings& settings, void* context) const override;
  void Apply(StyleSettings& style, void* context) const override;

private:
  uint32_t m_top, m_bottom;
};

} // namespace Zarn::Text
