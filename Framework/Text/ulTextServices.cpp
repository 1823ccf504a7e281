/*
 * Sets up the text services: creates them, adds a parser and an error factory where none exist,
 * then installs the style tags, escape character, default replacements and error attribute.
 */
#include "Framework/Text/ulTextServices.h"

#include "Framework/Text/ulErrorAttribute.h"
#include "Framework/Text/ulStyleAttributes.h"
#include "ZarN/TextView/AttributedTextParser.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/ReplacementCache.h"
#include "ZarN/TextView/TextServices.h"

namespace Ulmara {

void StartTextServices()
{
  using namespace Zarn::Text;
  TextServices* services = CreateTextServices();
  // An existing parser is kept, and its default tags are not registered again.
  if (!services->parser) {
    services->parser = new AttributedTextParser();
    services->parser->RegisterDefaultTags();
  }
  services->GetNamedColors();
  services->GetFonts();
  services->GetGlyphCache();
  services->GetFontMetricsCache();
  services->GetReplacements();
  services->GetSprites();
  services->GetGlyphs();
  if (!services->errors)
    services->errors = new ErrorFactory();
  // Reads the parser through g_pTextServices, so the parser must exist by now.
  RegisterStyleTags();
  services->parser->SetEscapeCharacter('\\');
  services->GetReplacements()->AddDefaults();
  services->errors->Install(ErrorAttribute::Create);
}

} // namespace Ulmara
