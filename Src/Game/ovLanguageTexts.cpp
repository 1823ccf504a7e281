/*
 * Looks up phrases in a chosen language, from the loaded texts first and from the language's file
 * after that, and names languages through the same lookup.
 */
#include "Src/Game/ovLanguageTexts.h"

#include <cstring>

#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

std::string PhraseInLanguage(const Ulmara::CDictionary* dictionary, const char* id, const std::string& language)
{
  if (!dictionary || !id)
    return {};
  if (const char* loaded = dictionary->GetText(id, language))
    return loaded;
  // Kept in a local because text points into it until the return copies it.
  const Ulmara::CString read = dictionary->GetTextFromFile(id, language);
  const char* text = read.c_str();
  // The reader's answer for a missing file or text.
  if (!text || std::strcmp(text, "(null)") == 0)
    return {};
  return text;
}

std::string LanguageNameIn(const char* nameId, const std::string& language)
{
  auto* table = dynamic_cast<Ulmara::CResourceDictionary*>(FindResource(kLanguageNamesTable));
  const std::string name = PhraseInLanguage(table ? table->GetDictionary() : nullptr, nameId, language);
  // A null nameId gives an empty string.
  return name.empty() && nameId ? nameId : name;
}

} // namespace Ovenfly
