#pragma once
#include <map>
#include <string>

namespace Ulmara {

class TextPreprocessor;

// One dictionary entry: its texts by language tag, as read and as the fonts
// want them, and the extra attributes of its entry in the tables document.
class CPhrase {
public:
  // The preprocessor is not owned and may be null.
  CPhrase(const char* id, const std::string& currentLanguage, const TextPreprocessor* preprocessor);

  // Null when the phrase has no text in that language.
  const char* GetText(const char* language) const;
  const char* GetCurrentText() const { return GetText(m_sCurrentLanguage.c_str()); }
  // With a null text the language's texts become empty, not missing.
  void SetText(const char* language, const char* text);
  // A null value removes the attribute.
  void SetAttribute(const char* name, const char* value);
  void ClearTexts();

  std::string m_sId;
  std::map<std::string, std::string> m_texts;
  std::map<std::string, std::string> m_rawTexts;
  std::string m_sCurrentLanguage;
  const TextPreprocessor* m_pPreprocessor;
  std::map<std::string, std::string> m_attributes;
};

} // namespace Ulmara
