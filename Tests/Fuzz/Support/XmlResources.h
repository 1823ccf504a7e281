#pragma once
#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"

// The game's configuration files as its resource manager holds them.
namespace Fuzz {

// The process's manager, able to load XML files; the game finds it as the
// program's instance.
inline Ulmara::CResourceManager* XmlManager()
{
  static Ulmara::CResourceManager* manager = [] {
    auto* made = new Ulmara::CResourceManager();
    made->AddLoader(new Ulmara::CResourceXmlFile::CLoader());
    Ulmara::CResourceManager::SetInstance(made);
    return made;
  }();
  return manager;
}

// The bytes as the file called file, registered (in place of the last
// input's) under name and loaded, as a resource list and a request would.
inline void PutXmlResource(const char* name, const char* file, const uint8_t* data, size_t size)
{
  Ulmara::CResourceManager* manager = XmlManager();
  const char* path = PutFile(file, data, size);
  if (Ulmara::CResourceBase* old = manager->FindResource(name))
    manager->RemoveResource(old);
  auto* resource = new Ulmara::CResourceXmlFile(path, manager, Ulmara::CResourceXmlFile::CParams());
  manager->AddResource(name, resource);
  UntilFatal([&] {
    resource->BeginLoad();
    resource->EndLoad();
  });
}

} // namespace Fuzz
