/*
 * Puts an offer's backend data into layout objects and fills numbers into phrases. An object's
 * "ObjectMetaDataKey" selects the entries; an object without a key is left alone, and an entry is
 * applied only when the offer has it. Visibility works for any object, while a text object takes
 * either a plain text or a phrase, whose numbers FormatOfferPhrase fills in.
 */
#include "Src/Dialogs/Shop/ovOfferMetaData.h"

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovFormat.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/TextObject/ovCombinedText.h"

namespace Ovenfly::Shop {

namespace L = Ulmara::Layout;

namespace {

// Placeholders as printf reads them: "%%" is a percent sign, not the start
// of one.
size_t CountPlaceholders(const std::string& text)
{
  size_t count = 0;
  for (size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size(); at = text.find('%', at + 2))
    if (text[at + 1] == 'd')
      ++count;
  return count;
}

const char* MetaDataKey(const L::IObject* object)
{
  const char* key = object->GetStringPropertyValue("ObjectMetaDataKey");
  return key ? key : "";
}

} // namespace

std::string FormatOfferPhrase(const std::string& phrase, const std::vector<int32_t>& numbers)
{
  const size_t placeholders = CountPlaceholders(phrase);
  // Checked before anything is replaced, so numbers[used++] stays in range; with too few numbers
  // the phrase comes back as it is, "%%" included. Surplus numbers are ignored: "%d of %d, 50%%"
  // with 3, 10 and 7 gives "3 of 10, 50%".
  if (numbers.size() < placeholders)
    return phrase;
  std::string formatted;
  size_t used = 0;
  for (size_t at = 0; at < phrase.size(); ++at) {
    const char next = at + 1 < phrase.size() ? phrase[at + 1] : '\0';
    if (phrase[at] == '%' && next == '%') {
      formatted += '%';
      ++at;
    } else if (phrase[at] == '%' && next == 'd') {
      formatted += std::to_string(numbers[used++]);
      ++at;
    } else {
      formatted += phrase[at];
    }
  }
  return formatted;
}

void ApplyOfferMetaData(L::IObject* object, const RVSWrapper::SOffer* offer)
{
  if (!object || !offer)
    return;
  const std::string key = MetaDataKey(object);
  if (key.empty())
    return;
  if (offer->HasVisibility(key.c_str()))
    object->SetVisible(offer->IsVisible(key.c_str()));
  auto* text = dynamic_cast<L::CTextObject*>(object);
  if (!text)
    return;
  if (ShowsPlainText(text)) {
    if (offer->HasPlainText(key.c_str()))
      SetPlainText(text, offer->GetPlainText(key.c_str()).c_str());
    return;
  }
  auto* phrase = dynamic_cast<L::CPhraseText*>(text->GetTextSource());
  if (!phrase)
    return;
  // The id is set before the text is read below, so the numbers go into the new phrase.
  if (offer->HasPhraseID(key.c_str()))
    phrase->SetPhraseID(offer->GetPhraseID(key.c_str()).c_str());
  if (!offer->HasIntsForPhraseFormatting(key.c_str()))
    return;
  const std::vector<int32_t> numbers = offer->GetIntsForPhraseFormatting(key.c_str());
  const char* shown = phrase->GetText();
  if (numbers.empty() || !shown)
    return;
  const std::string formatted = FormatOfferPhrase(shown, numbers);
  // When formatting changes nothing, the text keeps the phrase as its source.
  if (formatted == shown)
    return;
  // The phrase stays at hand; the formatted text is what shows.
  if (CCombinedText* combined = TakeCombinedText(text))
    combined->SetText(formatted.c_str());
}

} // namespace Ovenfly::Shop
