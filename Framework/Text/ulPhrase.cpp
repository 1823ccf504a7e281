/*
 * Keeps each language's text twice, raw and preprocessed, in two maps filled and cleared together,
 * and serves the preprocessed one.
 */
#include "Framework/Text/ulPhrase.h"

#include "Framework/Text/ulTextPreprocessor.h"

namespace Ulmara {

CPhrase::CPhrase(const char* id, const std::string& currentLanguage, const TextPreprocessor* preprocessor)
  : m_sId(id), m_sCurrentLanguage(currentLanguage), m_pPreprocessor(preprocessor)
{
}

// The pointer is into the map's string, so it holds only until that language is set again or the
// texts are cleared.
const char* CPhrase::GetText(const char* language) const
{
  if (!language)
    return nullptr;
  auto it = m_texts.find(language);
  return it == m_texts.end() ? nullptr : it->second.c_str();
}

void CPhrase::SetText(const char* language, const char* text)
{
  if (!language)
    return;
  std::string& processed = m_texts[language];
  std::string& raw = m_rawTexts[language];
  // Cleared before text is read, so text must not point into these two strings.
  processed.clear();
  raw.clear();
  if (!text)
    return;
  raw = text;
  processed = m_pPreprocessor ? m_pPreprocessor->Process(text) : raw;
}

void CPhrase::SetAttribute(const char* name, const char* value)
{
  if (!name)
    return;
  if (value)
    m_attributes[name] = value;
  else
    m_attributes.erase(name);
}

void CPhrase::ClearTexts()
{
  m_texts.clear();
  m_rawTexts.clear();
}

} // namespace Ulmara
