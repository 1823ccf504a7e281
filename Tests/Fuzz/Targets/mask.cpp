#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Mask/ulResourceMask.h"

// Masks (".msk") as the resource kind "Mask" loads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::LoadResource<Ulmara::CResourceMask>(Fuzz::PutFile("input.msk", data, size));
  return 0;
}
