/*
 * Turns the input bytes into attributed text, transforms it twice and applies the resulting
 * attributes to layout and style settings. The text services and font context are built on the
 * first call and kept for later ones, while the settings start afresh with each input. That set-up
 * has to come before the parse, which reaches its parser and error factory through
 * g_pTextServices.
 */
#include "Framework/Text/ulAttributeContext.h"
#include "Framework/Text/ulErrorAttribute.h"
#include "Framework/Text/ulStyleAttributes.h"
#include "ZarN/TextView/AttributedTextParser.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/LayoutErrorReporter.h"
#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/ReplacementCache.h"
#include "ZarN/TextView/StyleSettings.h"
#include "ZarN/TextView/TextServices.h"

#include <string>

// Text mark-up as localised texts carry it: parsed with every tag the
// framework registers, transformed as the text view does, and every layout
// and style attribute applied to settings as the layout and render data do.
namespace {

class Reporter : public Zarn::Text::LayoutErrorReporter {
public:
  bool ReportError(const char*) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  using namespace Zarn::Text;
  static Ulmara::AttributeContext* context = [] {
    TextServices* services = CreateTextServices();
    services->parser = new AttributedTextParser();
    services->parser->RegisterDefaultTags();
    services->parser->SetEscapeCharacter('\\');
    services->errors = new ErrorFactory();
    services->errors->Install(Ulmara::ErrorAttribute::Create);
    Ulmara::RegisterStyleTags();
    services->GetReplacements()->AddDefaults();
    auto* fonts = new Ulmara::AttributeContext();
    for (const char* name : {"Menu-Regular", "Menu-Bold", "Menu-Italic"})
      fonts->Add(services->GetFonts()->Add(name, nullptr), name);
    services->GetSprites()->Add("coin", SpriteRecord());
    return fonts;
  }();
  // Parse gets a pointer without a length, so the text ends at the first zero byte: "ab", zero,
  // "cd" is parsed as "ab".
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ErrorFactory& errors = *g_pTextServices->errors;
  const AttributedText parsed = g_pTextServices->parser->Parse(text.c_str(), errors);
  // The second pass works on the first one's result, and only it is given the replacements.
  const AttributedText laidOut = parsed.ApplyTransforms(true, context, nullptr, errors)
                                     .ApplyTransforms(false, context, g_pTextServices->GetReplacements(), errors);
  LayoutSettings layout;
  layout.size = 24;
  StyleSettings style;
  Reporter reporter;
  // All markers share one layout and one style, so each attribute applies on top of the earlier
  // ones.
  for (const AttributeMarker& marker : laidOut.markers) {
    if (!marker.attribute)
      continue;
    if (const auto* settings = marker.attribute->Query<LayoutSettingsAttribute>())
      settings->ApplyChecked(layout, context, reporter);
    // Asked independently of the layout query, so an attribute answering both is applied twice.
    if (const auto* styles = marker.attribute->Query<StyleSettingsAttribute>())
      styles->Apply(style, context);
  }
  return 0;
}
