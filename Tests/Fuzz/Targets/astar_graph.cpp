#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Graph/ulResourceGraph.h"

// A* graph files (".agr"), which the resource kind "Graph" reads when its
// ".gra" file is missing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::PutFile("input.agr", data, size);
  Fuzz::LoadResource<Ulmara::CResourceGraph>("input.gra");
  return 0;
}
