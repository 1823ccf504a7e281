/*
 * Remembers which text a layout object showed so that a dialog can rebuild it later. Take copies
 * the plain text and, for a phrase, its id and dictionary name; Get looks the dictionary up by
 * name on each call and falls back to the copied text.
 */
#include "Src/Dialogs/Kit/ovPhraseFormat.h"

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

void CPhraseFormat::Take(L::IObject* object)
{
  Clear();
  auto* text = dynamic_cast<L::CTextObject*>(object);
  const L::ITextSource* source = text ? text->GetTextSource() : nullptr;
  if (!source)
    return;
  m_text = source->GetText() ? source->GetText() : "";
  const auto* phrase = dynamic_cast<const L::CPhraseText*>(source);
  const Ulmara::CResourceDictionary* dictionary = phrase ? phrase->GetDictionary() : nullptr;
  // Id and name are stored together or not at all, so Get can test the id alone.
  if (dictionary && dictionary->m_szName && phrase->GetPhraseID()) {
    m_phraseId = phrase->GetPhraseID();
    m_dictionary = dictionary->m_szName;
  }
}

void CPhraseFormat::Clear()
{
  m_text.clear();
  m_phraseId.clear();
  m_dictionary.clear();
}

std::string CPhraseFormat::Get() const
{
  if (!m_phraseId.empty()) {
    auto* resource = dynamic_cast<Ulmara::CResourceDictionary*>(FindResource(m_dictionary.c_str()));
    const Ulmara::CDictionary* words = resource && resource->IsLoaded() ? resource->GetDictionary() : nullptr;
    // A phrase the loaded dictionary has no text for also ends in the fallback below.
    if (const char* text = words ? words->GetText(m_phraseId.c_str(), words->GetCurrentLanguage()) : nullptr)
      return text;
  }
  return m_text;
}

} // namespace Ovenfly
