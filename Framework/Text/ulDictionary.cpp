/*
 * Keeps phrases by ID and fills them in two passes: a tables document creates the phrases and
 * records one texts path per language, then the texts document of a language supplies the wording.
 * LoadTexts finds files only through the table that LoadTables filled, so the tables must be read
 * first. DetectFormat tells both passes which element names to look for. A language event unloads,
 * switches the current language and loads again. Phrase objects are not erased by any of this,
 * only their texts, so pointers from FindPhrase last as long as the dictionary.
 */
#include "Framework/Text/ulDictionary.h"

#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/ulHelpers.h"
#include "Framework/Text/ulLanguageTags.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <tinyxml2.h>

#include <cstring>
#include <vector>

namespace Ulmara {

namespace {

std::string EngineLanguageTag()
{
  // A missing tag becomes an empty string, since a std::string must not be built from null.
  const char* tag = GetLanguageTag(EngineBridge::GetCurrentLanguage());
  return tag ? tag : "";
}

bool IsNamed(const tinyxml2::XMLElement* element, const char* name)
{
  return std::strcmp(element->Name(), name) == 0;
}

// Everything up to and including the last separator; empty without one.
std::string FolderOf(const std::string& path)
{
  // Both separators count, and the last one is kept so that a file name can be appended directly:
  // "Data/Texts/main" gives "Data/Texts/".
  const size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// An empty attribute answers null like a missing one, so callers need a single test.
const char* NonEmptyAttribute(const tinyxml2::XMLElement* element, const char* name)
{
  const char* value = element->Attribute(name);
  return value && *value ? value : nullptr;
}

} // namespace

// The language comes from the parameter and not from m_pContext, because m_sCurrentLanguage is
// declared first and is therefore initialised before that member.
CDictionary::CDictionary(CAppContext* context, const TextPreprocessor* preprocessor)
  : m_sCurrentLanguage(context ? context->m_sLanguageCode : EngineLanguageTag()),
    m_pContext(context),
    m_pPreprocessor(preprocessor)
{
}

CDictionary::~CDictionary() = default;

CPhrase* CDictionary::FindPhrase(const char* id) const
{
  // The map's key is a std::string, which cannot be made from null.
  if (!id)
    return nullptr;
  auto it = m_phrases.find(id);
  return it == m_phrases.end() ? nullptr : it->second.get();
}

const char* CDictionary::GetText(const char* id, const char* language) const
{
  const CPhrase* phrase = FindPhrase(id);
  return phrase ? phrase->GetText(language) : nullptr;
}

int CDictionary::DetectFormat(const tinyxml2::XMLDocument& document)
{
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root || !IsNamed(root, "Dictionary"))
    return FormatInvalid;
  const char* version = root->Attribute("Version");
  const char* format = root->Attribute("Format");
  // When either attribute is missing, the child elements decide, and the result is always a
  // version 1 format. A root with none of these children counts as a full dictionary.
  if (!version || !format) {
    if (root->FirstChildElement("PhraseTable") || root->FirstChildElement("FileTable"))
      return FormatTables1;
    if (root->FirstChildElement("PhraseGroup"))
      return FormatTexts1;
    return FormatFull1;
  }
  int base;
  if (std::strcmp(format, "Dictionary-Full") == 0)
    base = FormatFull1;
  else if (std::strcmp(format, "Dictionary-Tables") == 0)
    base = FormatTables1;
  else if (std::strcmp(format, "Dictionary-Texts") == 0)
    base = FormatTexts1;
  else
    return FormatInvalid;
  if (std::strcmp(version, "1.0") == 0)
    return base;
  // Each version 2 value is one above its version 1 value, so "Dictionary-Texts" with "2.0" gives
  // 4 + 1 = 5, FormatTexts2. Renumbering the enum must keep these pairs.
  if (std::strcmp(version, "2.0") == 0)
    return base + 1;
  return FormatInvalid;
}

bool CDictionary::ReadDocument(const std::string& path, tinyxml2::XMLDocument& document, bool mustExist) const
{
  if (!m_bZipped) {
    LoadXmlDocument(path.c_str(), document);
  } else {
    // mustExist matters only for zipped files: the tables document is required, while a texts
    // document that cannot be read just answers false.
    std::vector<unsigned char> text;
    if (!Zarn::VirtualFileSystem::LoadZFile(path.c_str(), text)) {
      if (mustExist)
        ZARN_FATAL("Failed to open \"%s\"", path.c_str());
      return false;
    }
    ParseXmlDocument(path.c_str(), reinterpret_cast<const char*>(text.data()), document, text.size());
  }
  return !document.Error();
}

CPhrase* CDictionary::FindOrCreatePhrase(const char* id)
{
  // operator[] adds an empty slot for a new ID, so one lookup serves both finding and creating.
  std::unique_ptr<CPhrase>& phrase = m_phrases[id];
  if (!phrase)
    phrase = std::make_unique<CPhrase>(id, m_sCurrentLanguage, m_pPreprocessor);
  return phrase.get();
}

void CDictionary::ReadPhraseEntry(const tinyxml2::XMLElement* element)
{
  const char* id = NonEmptyAttribute(element, "ID");
  if (!id)
    return;
  CPhrase* phrase = FindOrCreatePhrase(id);
  // A repeated ID adds its attributes to the phrase that already exists.
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
    if (std::strcmp(a->Name(), "ID") != 0)
      phrase->SetAttribute(a->Name(), a->Value());
}

void CDictionary::ReadFileTable(const tinyxml2::XMLElement* table, bool engineCodes)
{
  for (const tinyxml2::XMLElement* file = table->FirstChildElement("File"); file;
       file = file->NextSiblingElement("File")) {
    const char* code = NonEmptyAttribute(file, "Language");
    if (!code)
      continue;
    std::string language = code;
    // Version 1 tables name languages by engine code, which is converted to the tag used as key
    // everywhere else; "en" is kept as it stands.
    if (engineCodes && language != "en")
      language = GetLanguageTag(Zarn::GetLanguageByCode(code));
    // A later entry for the same language replaces the earlier path, and one that doesn't begin
    // with text leaves the path empty.
    std::string& path = m_fileTable[language];
    path.clear();
    const tinyxml2::XMLNode* first = file->FirstChild();
    // Paths are relative to the folder of m_sBasePath, not of the document being read: with base
    // "Texts/main", "de.dix" becomes "Texts/de.dix".
    if (first && first->ToText())
      path = FolderOf(m_sBasePath) + first->Value();
  }
}

void CDictionary::LoadTables(const std::string& path)
{
  tinyxml2::XMLDocument document;
  if (!ReadDocument(path, document, true))
    return;
  const int format = DetectFormat(document);
  // Any other format is ignored, leaving the phrases and the file table as they were.
  if (format != FormatTables1 && format != FormatTables2)
    return;
  const tinyxml2::XMLElement* root = document.RootElement();
  const char* groupName = format == FormatTables1 ? "PhraseTable" : "Group";
  for (const tinyxml2::XMLElement* group = root->FirstChildElement(groupName); group;
       group = group->NextSiblingElement(groupName))
    for (const tinyxml2::XMLElement* phrase = group->FirstChildElement("Phrase"); phrase;
         phrase = phrase->NextSiblingElement("Phrase"))
      ReadPhraseEntry(phrase);
  for (const tinyxml2::XMLElement* table = root->FirstChildElement("FileTable"); table;
       table = table->NextSiblingElement("FileTable"))
    ReadFileTable(table, format == FormatTables1);
}

void CDictionary::ReadTexts(const tinyxml2::XMLElement* root, const char* groupName, const std::string& language)
{
  // Phrases the tables did not list are created here. An element without text passes null to
  // SetText.
  for (const tinyxml2::XMLElement* group = root->FirstChildElement(groupName); group;
       group = group->NextSiblingElement(groupName))
    for (const tinyxml2::XMLElement* element = group->FirstChildElement("Phrase"); element;
         element = element->NextSiblingElement("Phrase"))
      if (const char* id = NonEmptyAttribute(element, "ID"))
        FindOrCreatePhrase(id)->SetText(language.c_str(), element->GetText());
}

void CDictionary::LoadTexts(const std::string& language)
{
  auto entry = m_fileTable.find(language);
  if (entry == m_fileTable.end()) {
    // The cut is at the first dash, so "zh-Hant-TW" falls back to "zh" without trying "zh-Hant".
    const size_t dash = language.find('-');
    if (dash != std::string::npos)
      entry = m_fileTable.find(language.substr(0, dash));
  }
  if (entry == m_fileTable.end() || !Zarn::VirtualFileSystem::Exists(entry->second.c_str()))
    return;
  tinyxml2::XMLDocument document;
  if (!ReadDocument(entry->second, document, false))
    return;
  const int format = DetectFormat(document);
  if (format == FormatTexts1)
    ReadTexts(document.RootElement(), "PhraseGroup", language);
  else if (format == FormatTexts2)
    ReadTexts(document.RootElement(), "Group", language);
}

void CDictionary::LoadAll(int mode)
{
  if (mode != LoadCurrentLanguage && mode != LoadContextLanguages)
    return;
  // Only the tables path gets a suffix here. Texts paths are used as the table gives them, yet
  // m_bZipped governs how they are read too.
  LoadTables(m_sBasePath + (m_bZipped ? ".dix.z" : ".dix"));
  if (mode == LoadCurrentLanguage) {
    LoadTexts(m_sCurrentLanguage);
  } else if (m_pContext) {
    // Without a context this mode reads the tables but no texts.
    for (const std::string& language : m_pContext->m_languages)
      LoadTexts(language);
  }
}

void CDictionary::Unload(int mode)
{
  for (auto& [id, phrase] : m_phrases) {
    // This drops the texts stored under m_sCurrentLanguage, so it must run while that still names
    // the language being left.
    if (mode == UnloadPreviousLanguage)
      phrase->SetText(m_sCurrentLanguage.c_str(), nullptr);
    else if (mode == UnloadAll)
      phrase->ClearTexts();
  }
}

void CDictionary::OnEvent(const SEvent* event)
{
  if (event->id != int(EFrameworkEvent::AppLanguageSet))
    return;
  const std::string language = m_pContext ? m_pContext->m_sLanguageCode : EngineLanguageTag();
  // An event that leaves the language unchanged costs no reload.
  if (language == m_sCurrentLanguage)
    return;
  // The order matters: Unload needs the old language, while LoadAll reads the texts of the new
  // one.
  Unload(m_iUnloadModeOnLanguageChange);
  m_sCurrentLanguage = language;
  LoadAll(m_iLoadModeOnLanguageChange);
  // Each phrase holds its own copy of the current language, so those that existed before the
  // switch must be updated as well.
  for (auto& [id, phrase] : m_phrases)
    phrase->m_sCurrentLanguage = language;
}

CString CDictionary::GetTextFromFile(const char* id, const std::string& language) const
{
  // The language must match a table key exactly; unlike LoadTexts, there is no fallback to the
  // base language. The first phrase with the ID wins.
  auto entry = m_fileTable.find(language);
  if (entry == m_fileTable.end() || !Zarn::VirtualFileSystem::Exists(entry->second.c_str()))
    return CString("(null)");
  tinyxml2::XMLDocument document;
  if (!ReadDocument(entry->second, document, false) || !document.RootElement())
    return CString("");
  for (const tinyxml2::XMLElement* group = document.RootElement()->FirstChildElement("Group"); group;
       group = group->NextSiblingElement("Group"))
    for (const tinyxml2::XMLElement* element = group->FirstChildElement("Phrase"); element;
         element = element->NextSiblingElement("Phrase")) {
      const char* phraseId = element->Attribute("ID");
      if (phraseId && id && std::strcmp(phraseId, id) == 0)
        return CString(element->GetText()); // null reads "(null)"
    }
  return CString("");
}

} // namespace Ulmara
