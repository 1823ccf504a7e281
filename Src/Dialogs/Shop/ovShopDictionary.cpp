/*
 * Loads the shop's phrase dictionary from its content pack into the game's dictionary list and
 * takes it out again. A caller gets the pack downloaded and mounted through the two free
 * functions, then calls Load. One loaded flag pairs Load with Release, so repeating either does
 * nothing.
 */
#include "Src/Dialogs/Shop/ovShopDictionary.h"

#include <string>

#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly::Shop {

namespace {

IServerManager* Server() { return g_pGameData ? g_pGameData->GetServerManager() : nullptr; }

} // namespace

CShopDictionary& CShopDictionary::GetInstance()
{
  static CShopDictionary instance;
  return instance;
}

void CShopDictionary::Load()
{
  // The flag is set at the very end, so a call that gives up on the way can simply be repeated
  // later.
  if (m_bLoaded)
    return;
  IServerManager* server = Server();
  if (server && server->CanDownloadContentPack(kPackName) && !server->ContentPackExists(kPackName))
    return;
  auto* resource = dynamic_cast<Ulmara::CResourceDictionary*>(FindResource(kResourceName));
  CDictionaryList* list = g_pGameData ? g_pGameData->GetDictionaryList() : nullptr;
  if (!resource || !list)
    return;
  const auto* params = static_cast<const Ulmara::CResourceDictionary::Params*>(resource->GetParams());
  // A zipped resource lies on disk under its path plus ".z", so that is the name to test.
  const std::string path = resource->m_sPath + (params->Zipped ? ".z" : "");
  if (!FileExists(path.c_str()))
    return;
  RequestResource(resource, true);
  // The list keeps phrases of committed dictionaries only.
  LoadRequestedResourcesNow();
  if (!resource->GetDictionary()) {
    // Gives back the request made above, as no list entry will hold the resource.
    ReleaseResource(resource, true);
    return;
  }
  list->AddUnique(new SLoadedDictionary(resource, resource->GetDictionary()));
  m_bLoaded = true;
}

void CShopDictionary::Release()
{
  if (!m_bLoaded)
    return;
  m_bLoaded = false;
  if (CDictionaryList* list = g_pGameData ? g_pGameData->GetDictionaryList() : nullptr)
    list->Unload(kResourceName);
}

bool IsShopDictionaryDownloading()
{
  IServerManager* server = Server();
  if (!server)
    return false;
  if (server->IsDownloadingContentPack(CShopDictionary::kPackName))
    return true;
  if (!server->CanDownloadContentPack(CShopDictionary::kPackName) ||
      server->IsContentPackReady(CShopDictionary::kPackName))
    return false;
  // The query itself starts the download, so polling it is enough to get the pack.
  server->DownloadContentPack(CShopDictionary::kPackName);
  return true;
}

void MountShopDictionaryPack()
{
  if (IServerManager* server = Server())
    if (server->ContentPackExists(CShopDictionary::kPackName))
      server->MountContentPack(CShopDictionary::kPackName);
}

} // namespace Ovenfly::Shop
