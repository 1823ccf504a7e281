#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Framework/Core/Assets/ulAssetModule.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Assets/ulResourceManager.h"

// Resource descriptor lists (".res"), added as a group's list to a resource
// manager that knows every kind of the asset module, then removed again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static Ulmara::CAssetModule module;
  const char* path = Fuzz::PutFile("input.res", data, size);
  Ulmara::CResourceManager manager;
  for (const Ulmara::SResourceKind& kind : Ulmara::CAssetModule::s_kinds)
    if (kind.makeLoader)
      manager.AddLoader(kind.makeLoader(module));
  Fuzz::UntilFatal([&] {
    manager.AddResourceList(path, "Fuzz");
    manager.RemoveResourceList(path);
  });
  return 0;
}
