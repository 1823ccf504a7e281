#pragma once
#include <map>
#include <memory>
#include <string>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/ulString.h"
#include "Framework/Text/ulPhrase.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace Ulmara {

class CAppContext;
class TextPreprocessor;

// Localised texts by phrase ID. On disk a tables document ("name.dix", or
// "name.dix.z" when zipped) lists the phrases and names one texts document
// per language; the texts of the current language are read, and read again
// when the application's language changes (event 4).
class CDictionary : public IEventHandler {
public:
  enum EUnloadMode { UnloadPreviousLanguage = 1, UnloadAll = 2 };
  enum ELoadMode { LoadCurrentLanguage = 1, LoadContextLanguages = 2 };

  // Classification of a document by its root element.
  enum EFormat {
    FormatInvalid = -1,
    FormatFull1 = 0,
    FormatFull2 = 1,
    FormatTables1 = 2,
    FormatTables2 = 3,
    FormatTexts1 = 4,
    FormatTexts2 = 5,
  };

  // Neither is owned; both may be null. The language is the context's, else
  // the engine's.
  CDictionary(CAppContext* context, const TextPreprocessor* preprocessor);
  ~CDictionary() override;
  CDictionary(const CDictionary&) = delete;
  CDictionary& operator=(const CDictionary&) = delete;

  bool HasPhrase(const char* id) const { return FindPhrase(id) != nullptr; }
  CPhrase* FindPhrase(const char* id) const;
  // The phrase's text in that language; null when either is missing.
  const char* GetText(const char* id, const char* language) const;
  const char* GetText(const char* id, const std::string& language) const { return GetText(id, language.c_str()); }
  // Reads the language's texts document without storing anything: "(null)"
  // without a file or without text, "" when the phrase is not in the file.
  CString GetTextFromFile(const char* id, const std::string& language) const;

  // Event 4 switches to the context's (or the engine's) language.
  void OnEvent(const SEvent* event) override;

  static int DetectFormat(const tinyxml2::XMLDocument& document);

  void Unload(int mode);
  void LoadAll(int mode);
  void LoadTables(const std::string& path);
  // Falls back to the base language's file ("pt" for "pt-BR"); the texts are
  // stored under the language asked for.
  void LoadTexts(const std::string& language);

  const std::string& GetCurrentLanguage() const { return m_sCurrentLanguage; }
  const std::map<std::string, std::unique_ptr<CPhrase>>& GetPhrases() const { return m_phrases; }
  const std::map<std::string, std::string>& GetFileTable() const { return m_fileTable; }

  std::string m_sBasePath;
  bool m_bZipped = false;
  int m_iUnloadModeOnLoad = UnloadAll;
  int m_iLoadModeOnLoad = LoadCurrentLanguage;
  int m_iUnloadModeOnLanguageChange = UnloadPreviousLanguage;
  int m_iLoadModeOnLanguageChange = LoadCurrentLanguage;

private:
  // False when the document is not there (zipped) or does not parse.
  bool ReadDocument(const std::string& path, tinyxml2::XMLDocument& document, bool mustExist) const;
  CPhrase* FindOrCreatePhrase(const char* id);
  void ReadPhraseEntry(const tinyxml2::XMLElement* phrase);
  void ReadFileTable(const tinyxml2::XMLElement* table, bool engineCodes);
  void ReadTexts(const tinyxml2::XMLElement* root, const char* groupName, const std::string& language);

  std::map<std::string, std::unique_ptr<CPhrase>> m_phrases;
  std::string m_sCurrentLanguage;
  CAppContext* m_pContext;
  std::map<std::string, std::string> m_fileTable;
  const TextPreprocessor* m_pPreprocessor;
};

} // namespace Ulmara
