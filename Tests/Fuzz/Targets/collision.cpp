#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Collision/ulResourceCollision.h"

// Collision trees ("BCT " files) as the resource kind "Collision" loads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::LoadResource<Ulmara::CResourceCollision>(Fuzz::PutFile("input.bct", data, size));
  return 0;
}
