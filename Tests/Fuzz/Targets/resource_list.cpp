#include "Tests/Fuzz/Support/LoadInput.h"

// Resource descriptor lists (".res"), added as a group's list to a resource
// manager that knows every kind of the asset module, then removed again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const char* path = Fuzz::PutFile("input.res", data, size);
  Ulmara::CResourceManager manager;
  Fuzz::AddEveryKind(manager);
  Fuzz::UntilFatal([&] {
    manager.AddResourceList(path, "Fuzz");
    manager.RemoveResourceList(path);
  });
  return 0;
}
