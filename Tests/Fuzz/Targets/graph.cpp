#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Graph/ulResourceGraph.h"

// Graph files (".gra") as the resource kind "Graph" loads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::LoadResource<Ulmara::CResourceGraph>(Fuzz::PutFile("input.gra", data, size));
  return 0;
}
