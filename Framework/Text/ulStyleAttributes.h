#pragma once
#include <string>

#include "ZarN/TextView/Attribute.h"

namespace Zarn::Text {
class ErrorFactory;
}

// The style tags of the framework's fonts: each switches its span to the
// sibling style font of the current one, found by rewriting its name in the
// attribute context.
namespace Ulmara {

// The body of every style tag: from the current font's name, cut at the last
// occurrence of the first style word ("Regular", "Italic", "Bold",
// "ItalicBold") that occurs in it, to that cut plus style. Each problem is
// reported and leaves the settings as they were.
void ApplyFontStyle(Zarn::Text::LayoutSettings& settings, void* context, Zarn::Text::LayoutErrorReporter& errors,
                    const std::string& style);

// A style tag; Word gives the style it switches to.
template <const char* Word> class StyleAttribute : public Zarn::Text::Attribute,
                                                   public Zarn::Text::LayoutSettingsAttribute {
public:
  explicit StyleAttribute(std::string value) : m_value(std::move(value))
  {
    Zarn::RegisterClass<StyleAttribute, Zarn::Text::LayoutSettingsAttribute>(this);
  }
  static Zarn::Text::AttributeRef Create(const char* value, const Zarn::Text::ErrorFactory& /*errors*/)
  {
    return Zarn::Text::AttributeRef(new StyleAttribute(value));
  }
  void ApplyChecked(Zarn::Text::LayoutSettings& settings, void* context,
                    Zarn::Text::LayoutErrorReporter& errors) const override
  {
    ApplyFontStyle(settings, context, errors, Word[0] ? Word : m_value);
  }

private:
  std::string m_value;
};

inline constexpr char kBoldWord[] = "Bold";
inline constexpr char kItalicWord[] = "Italic";
inline constexpr char kItalicBoldWord[] = "ItalicBold";
inline constexpr char kRegularWord[] = "Regular";
inline constexpr char kValueWord[] = ""; // the tag's value, as written

using BoldStyleAttribute = StyleAttribute<kBoldWord>;
using ItalicStyleAttribute = StyleAttribute<kItalicWord>;
using ItalicBoldStyleAttribute = StyleAttribute<kItalicBoldWord>;
using RegularStyleAttribute = StyleAttribute<kRegularWord>;
using FontStyleAttribute = StyleAttribute<kValueWord>;

// "bold", "italic", "italic-bold", "regular" and "style" with the parser of
// the text services.
void RegisterStyleTags();

} // namespace Ulmara
