/*
 * Switches a text span to a sibling style font by rewriting the current font's registered name.
 * The parser builds an attribute for each style tag; applying it calls ApplyFontStyle, which looks
 * up the current id in the attribute context and the new name in the font registry.
 */
#include "Framework/Text/ulStyleAttributes.h"

#include "Framework/Text/ulAttributeContext.h"
#include "ZarN/TextView/AttributedTextParser.h"
#include "ZarN/TextView/LayoutErrorReporter.h"
#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/TextServices.h"

namespace Ulmara {

void ApplyFontStyle(Zarn::Text::LayoutSettings& settings, void* context, Zarn::Text::LayoutErrorReporter& errors,
                    const std::string& style)
{
  if (!context) {
    errors.ReportError("No context set");
    return;
  }
  const auto& fonts = static_cast<const AttributeContext*>(context)->fonts;
  const auto current = fonts.find(settings.font);
  if (current == fonts.end()) {
    errors.ReportError("Current font index not found in the font map");
    return;
  }
  const std::string& name = current->second;
  // Italic is tried before Bold because "ItalicBold" contains both: "Menu-ItalicBold" must be cut
  // to "Menu-", not to "Menu-Italic".
  for (const char* word : {kRegularWord, kItalicWord, kBoldWord, kItalicBoldWord}) {
    const size_t at = name.rfind(word);
    if (at == std::string::npos)
      continue;
    const std::string sibling = name.substr(0, at) + style;
    const int32_t font = Zarn::Text::g_pTextServices->GetFonts()->Find(sibling);
    if (font != -1)
      settings.font = font;
    else
      errors.ReportError(("No font with name '" + sibling + "'").c_str());
    // The first word found decides, even when the sibling does not exist.
    return;
  }
  errors.ReportError("Font '' is not a style font");
}

void RegisterStyleTags()
{
  // Needs g_pTextServices and its parser to exist, which is why StartTextServices calls this after
  // making the parser.
  Zarn::Text::AttributedTextParser* parser = Zarn::Text::g_pTextServices->parser;
  parser->RegisterFactory("style", FontStyleAttribute::Create);
  parser->RegisterFactory("regular", RegularStyleAttribute::Create);
  parser->RegisterFactory("italic", ItalicStyleAttribute::Create);
  parser->RegisterFactory("bold", BoldStyleAttribute::Create);
  parser->RegisterFactory("italic-bold", ItalicBoldStyleAttribute::Create);
}

} // namespace Ulmara
