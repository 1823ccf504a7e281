#include "Framework/Text/ulResourceDictionary.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulTextPreprocessor.h"

namespace Ulmara {

CResourceDictionary::Loader::Loader(CAppContext* context, CEventDispatcher* dispatcher)
  : CResourceLoader("Dictionary", "Dictionaries\\", ".dix"),
    m_pContext(context),
    m_pDispatcher(dispatcher),
    m_pPreprocessor(std::make_unique<TextPreprocessor>())
{
  m_pPreprocessor->RegisterDefaultTags();
}

CResourceDictionary::Loader::~Loader() = default;

CResourceBase* CResourceDictionary::Loader::Create(const CString&, const CString& fileName,
                                                   const CResourceParams& params)
{
  auto* resource = new CResourceDictionary(ComposePath(fileName, params), m_pManager,
                                           static_cast<const Params&>(params), m_pContext, m_pDispatcher,
                                           m_pPreprocessor.get());
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* CResourceDictionary::Loader::CreateFromXml(const CString& name, const CString& fileName,
                                                          const tinyxml2::XMLElement* element, bool explicitDir)
{
  Params params;
  params.explicitDir = explicitDir;
  params.LoadAllLanguages = IsTrue(element, "LoadAllLanguages");
  params.Zipped = IsTrue(element, "Zipped");
  return Create(name, fileName, params);
}

CResourceDictionary::CResourceDictionary(const std::string& path, CResourceManager* manager, const Params& params,
                                         CAppContext* context, CEventDispatcher* dispatcher,
                                         const TextPreprocessor* preprocessor)
  : CResourceBase(path, manager),
    m_params(params),
    m_pContext(context),
    m_pDispatcher(dispatcher),
    m_pPreprocessor(preprocessor)
{
}

CResourceDictionary::~CResourceDictionary() { Unload(); }

void CResourceDictionary::Load()
{
  auto dictionary = std::make_unique<CDictionary>(m_pContext, m_pPreprocessor);
  const size_t dot = m_sPath.rfind('.');
  dictionary->m_sBasePath = dot == std::string::npos ? m_sPath : m_sPath.substr(0, dot);
  dictionary->m_bZipped = m_params.Zipped;
  dictionary->m_iUnloadModeOnLoad = CDictionary::UnloadAll;
  dictionary->m_iLoadModeOnLoad = CDictionary::LoadCurrentLanguage;
  dictionary->m_iUnloadModeOnLanguageChange = CDictionary::UnloadAll;
  dictionary->m_iLoadModeOnLanguageChange = CDictionary::LoadCurrentLanguage;
  dictionary->Unload(dictionary->m_iUnloadModeOnLoad);
  dictionary->LoadAll(dictionary->m_iLoadModeOnLoad);
  // Never subscribed, and the loader thread stays off the dispatcher.
  delete m_pPending;
  m_pPending = dictionary.release();
}

void CResourceDictionary::Commit()
{
  if (!m_pPending)
    return;
  Destroy(m_pDictionary);
  m_pDictionary = m_pPending;
  m_pPending = nullptr;
  if (m_pDispatcher)
    m_pDispatcher->AddHandler(m_pDictionary, int(EFrameworkEvent::AppLanguageSet));
}

void CResourceDictionary::Destroy(CDictionary*& dictionary)
{
  if (!dictionary)
    return;
  if (m_pDispatcher)
    m_pDispatcher->RemoveHandler(dictionary);
  delete dictionary;
  dictionary = nullptr;
}

void CResourceDictionary::Release()
{
  Destroy(m_pDictionary);
  Destroy(m_pPending);
}

uint64_t CResourceDictionary::GetMemorySize() const
{
  if (!m_pDictionary)
    return 0;
  auto mapBytes = [](const std::map<std::string, std::string>& map) {
    uint64_t bytes = 0;
    for (const auto& [key, value] : map)
      bytes += key.size() + value.size() + 48;
    return bytes;
  };
  uint64_t bytes = 0;
  for (const auto& [id, phrase] : m_pDictionary->GetPhrases())
    bytes += phrase->m_sId.size() + phrase->m_sCurrentLanguage.size() + 76 + mapBytes(phrase->m_texts) +
             mapBytes(phrase->m_rawTexts) + mapBytes(phrase->m_attributes);
  bytes += m_pDictionary->GetCurrentLanguage().size() + m_pDictionary->m_sBasePath.size() + 89;
  bytes += mapBytes(m_pDictionary->GetFileTable());
  return bytes;
}

} // namespace Ulmara
