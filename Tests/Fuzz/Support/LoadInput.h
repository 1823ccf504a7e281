#pragma once
#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Framework/Core/Assets/ulAssetModule.h"
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"

#include <cstring>
#include <memory>

// How the program reads the kinds of file most targets take.
namespace Fuzz {

// An image through the loader registry, by its extension, with and without
// mip levels, as texture resources ask for it.
inline void LoadImage(const char* name, const uint8_t* data, size_t size)
{
  PutFile(name, data, size);
  for (bool mipmaps : {false, true})
    UntilFatal([&] { delete Zarn::VideoMemory::LoadData(name, mipmaps, false); });
}

// A framework resource of the composed file path: loaded and committed as
// the resource manager does (unloaded when dropped). Null when loading was
// refused.
template <typename Resource, typename Params = typename Resource::CParams>
std::unique_ptr<Resource> LoadResource(const char* path, const Params& params = {})
{
  auto resource = std::make_unique<Resource>(path, nullptr, params);
  bool loaded = false;
  UntilFatal([&] {
    resource->BeginLoad();
    resource->EndLoad();
    loaded = true;
  });
  if (!loaded)
    return nullptr;
  return resource;
}

// Gives the manager a loader of every kind the asset module knows.
inline void AddEveryKind(Ulmara::CResourceManager& manager)
{
  static Ulmara::CAssetModule module;
  for (const Ulmara::SResourceKind& kind : Ulmara::CAssetModule::s_kinds)
    if (kind.makeLoader)
      manager.AddLoader(kind.makeLoader(module));
  // Lists look up what they name in the program's one manager: here, this one.
  manager.AddLoader(new Ulmara::CResourceDescriptorList::Loader(&manager));
}

// Loads the resource called name that the one-entry list text declares, as
// a group's list names it, through a manager that knows every kind; the list
// is removed again.
inline void LoadListedResource(const char* listText, const char* name)
{
  const char* list = PutFile("listed.res", reinterpret_cast<const uint8_t*>(listText), std::strlen(listText));
  Ulmara::CResourceManager manager;
  AddEveryKind(manager);
  UntilFatal([&] {
    manager.AddResourceList(list, "Fuzz");
    if (Ulmara::CResourceBase* resource = manager.FindResource(name)) {
      resource->BeginLoad();
      resource->EndLoad();
    }
    manager.RemoveResourceList(list);
  });
}

} // namespace Fuzz
