#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"

#include <cstring>

// 2D layouts: the input is the XML descriptor, then a zero byte, then the
// binary body the descriptor may name as "Body.bil". The layout is loaded
// through a resource manager that knows every kind, as a group's list names
// it, and every object's path is looked up again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const auto* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t descriptorSize = split ? static_cast<size_t>(split - data) : size;
  Fuzz::PutFile("Fuzz.2dl", data, descriptorSize);
  if (split)
    Fuzz::PutFile("Body.bil", split + 1, size - descriptorSize - 1);
  else
    Fuzz::PutFile("Body.bil", nullptr, 0);
  static const char kList[] = "<R><Layout2D Name='Layout2D:Fuzz' FileName='Fuzz'/></R>";
  const char* list = Fuzz::PutFile("fuzz.res", reinterpret_cast<const uint8_t*>(kList), sizeof kList - 1);

  Ulmara::CResourceManager manager;
  Fuzz::AddEveryKind(manager);
  Fuzz::UntilFatal([&] {
    manager.AddResourceList(list, "Fuzz");
    auto* resource = static_cast<Ulmara::CResourceLayout2D*>(manager.FindResource("Layout2D:Fuzz"));
    if (resource) {
      resource->BeginLoad();
      resource->EndLoad();
      if (Ulmara::Layout::CLayout2D* layout = resource->GetLayout())
        for (int i = 0; i < layout->GetObjectCount(); ++i)
          layout->FindObject(layout->GetObject(i)->GetFullPath());
    }
    manager.RemoveResourceList(list);
  });
  return 0;
}
