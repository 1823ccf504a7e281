#pragma once
#include <string>

#include "ZarN/TextView/Attribute.h"
#include "ZarN/TextView/Length.h"

// Attributes that change how the text of their span is measured and placed.
// Lengths become pixels when applied, under the settings of the enclosing
// span.
namespace Zarn::Text {

class ErrorFactory;

// "size": the font size, truncated to whole pixels.
class FontSizeAttribute : public Attribute, public LayoutSettingsAttribute {
public:
  explicit FontSizeAttribute(Length size);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  // A size whose glyphs could never fit the glyph sheet stops at the sheet's
  // side, reported.
  void ApplyChecked(LayoutSettings& settings, void* context, LayoutErrorReporter& errors) const override;

private:
  Length m_size;
};

// "font": a font of the text services' registry by name; an unknown name is
// reported at layout and keeps the enclosing font.
class FontFaceAttribute : public Attribute, public LayoutSettingsAttribute {
public:
  explicit FontFaceAttribute(std::string name);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  void ApplyChecked(LayoutSettings& settings, void* context, LayoutErrorReporter& errors) const override;

private:
  std::string m_name;
};

// A line measure: a length, or with the suffix "x" a multiple.
struct LineMeasure {
  Length length;
  bool relative = false;
};

// "line-height".
class LineHeightAttribute : public Attribute, public LayoutSettingsAttribute {
public:
  explicit LineHeightAttribute(LineMeasure height);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  void Apply(LayoutSettings& settings, void* context) const override;

private:
  LineMeasure m_height;
};

// "line-spacing".
class LineSpacingAttribute : public Attribute, public LayoutSettingsAttribute {
public:
  explicit LineSpacingAttribute(LineMeasure spacing);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  void Apply(LayoutSettings& settings, void* context) const override;

private:
  LineMeasure m_spacing;
};

// "letter-spacing": pixels after every cluster, truncated.
class LetterSpacingAttribute : public Attribute, public LayoutSettingsAttribute {
public:
  explicit LetterSpacingAttribute(Length spacing);
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  void Apply(LayoutSettings& settings, void* context) const override;

private:
  Length m_spacing;
};

// "u", "underline": whatever the value. Its style role changes nothing; it
// marks the span among the style changes of the layout.
class UnderlineAttribute : public Attribute, public LayoutSettingsAttribute, public StyleSettingsAttribute {
public:
  UnderlineAttribute();
  static AttributeRef Create(const char* value, const ErrorFactory& errors);
  void Apply(LayoutSettings& settings, void* context) const override;
  void Apply(StyleSettings& style, void* context) const override;
};

} // namespace Zarn::Text
