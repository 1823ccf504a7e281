/*
 * Loads dictionary files as resources and lets resources that name the same file share one copy.
 * Load, which may run on the loader thread, fetches the shared dictionary into a pending slot;
 * Commit moves it to the live slot and hooks it to the dispatcher. Release drops both, and the
 * last holder to let go unhooks and frees the dictionary. The loader owns the preprocessor its
 * dictionaries point to, so it must outlive them.
 */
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

// Defined here, where TextPreprocessor is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
CResourceDictionary::Loader::~Loader() = default;

class CResourceDictionary::Shared {
public:
  explicit Shared(std::unique_ptr<CDictionary> dictionary) : m_dictionary(std::move(dictionary)) {}
  ~Shared()
  {
    // Runs before m_dictionary is destroyed, so the dispatcher is not left with a handler that
    // points to a freed dictionary.
    if (m_pDispatcher)
      m_pDispatcher->RemoveHandler(m_dictionary.get());
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  CDictionary* Get() const { return m_dictionary.get(); }
  // On the main thread, where language changes are sent.
  void Listen(CEventDispatcher* dispatcher)
  {
    // Each resource sharing the file calls this on commit; only the first call with a dispatcher
    // registers, so the dictionary is added once.
    if (m_pDispatcher || !dispatcher)
      return;
    m_pDispatcher = dispatcher;
    dispatcher->AddHandler(m_dictionary.get(), int(EFrameworkEvent::AppLanguageSet));
  }

private:
  std::unique_ptr<CDictionary> m_dictionary;
  CEventDispatcher* m_pDispatcher = nullptr;
};

std::shared_ptr<CResourceDictionary::Shared> CResourceDictionary::Loader::Share(const std::string& path, bool zipped)
{
  return m_shared.Share(path, [&] {
    auto dictionary = std::make_unique<CDictionary>(m_pContext, m_pPreprocessor.get());
    // The base path drops the extension: "Dictionaries\Game.dix" becomes "Dictionaries\Game".
    const size_t dot = path.rfind('.');
    dictionary->m_sBasePath = dot == std::string::npos ? path : path.substr(0, dot);
    dictionary->m_bZipped = zipped;
    dictionary->m_iUnloadModeOnLoad = CDictionary::UnloadAll;
    dictionary->m_iLoadModeOnLoad = CDictionary::LoadCurrentLanguage;
    dictionary->m_iUnloadModeOnLanguageChange = CDictionary::UnloadAll;
    dictionary->m_iLoadModeOnLanguageChange = CDictionary::LoadCurrentLanguage;
    dictionary->Unload(dictionary->m_iUnloadModeOnLoad);
    dictionary->LoadAll(dictionary->m_iLoadModeOnLoad);
    // Listening starts with the first commit: the loader thread stays off
    // the dispatcher.
    return std::make_shared<Shared>(std::move(dictionary));
  });
}

CResourceBase* CResourceDictionary::Loader::Create(const CString&, const CString& fileName,
                                                   const CResourceParams& params)
{
  // The cast needs params to be this class's Params; passing another kind of resource params would
  // be undefined behaviour.
  auto* resource =
      new CResourceDictionary(ComposePath(fileName, params), m_pManager, static_cast<const Params&>(params), this);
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
                                         Loader* loader)
  : CResourceBase(path, manager), m_params(params), m_pLoader(loader)
{
}

// Virtual calls made from here still reach this class's Release; from the base destructor they no
// longer would.
CResourceDictionary::~CResourceDictionary() { Unload(); }

void CResourceDictionary::Load()
{
  // A file named by several resources (the game's and the platform's
  // dictionaries may be one) is read once for them all.
  m_pending = m_pLoader->Share(m_sPath, m_params.Zipped);
}

void CResourceDictionary::Commit()
{
  if (!m_pending)
    return;
  // The move leaves m_pending null, so a second Commit without a Load changes nothing.
  m_dictionary = std::move(m_pending);
  m_dictionary->Listen(m_pLoader->Dispatcher());
}

void CResourceDictionary::Release()
{
  m_dictionary.reset();
  m_pending.reset();
}

CDictionary* CResourceDictionary::GetDictionary() const { return m_dictionary ? m_dictionary->Get() : nullptr; }

uint64_t CResourceDictionary::GetMemorySize() const
{
  // Resources sharing a file each report the full amount, so a sum over them counts it repeatedly.
  const CDictionary* dictionary = GetDictionary();
  if (!dictionary)
    return 0;
  auto mapBytes = [](const std::map<std::string, std::string>& map) {
    uint64_t bytes = 0;
    // Each entry counts its two lengths plus a fixed 48: "en" with "Play" adds 2 + 4 + 48 = 54.
    for (const auto& [key, value] : map)
      bytes += key.size() + value.size() + 48;
    return bytes;
  };
  uint64_t bytes = 0;
  for (const auto& [id, phrase] : dictionary->GetPhrases())
    bytes += phrase->m_sId.size() + phrase->m_sCurrentLanguage.size() + 76 + mapBytes(phrase->m_texts) +
             mapBytes(phrase->m_rawTexts) + mapBytes(phrase->m_attributes);
  bytes += dictionary->GetCurrentLanguage().size() + dictionary->m_sBasePath.size() + 89;
  bytes += mapBytes(dictionary->GetFileTable());
  return bytes;
}

} // namespace Ulmara
