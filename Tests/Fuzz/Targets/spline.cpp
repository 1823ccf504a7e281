#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Spline/ulResourceSpline.h"

// Spline files (".spl") as the resource kind "Spline" loads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::LoadResource<Ulmara::CResourceSpline>(Fuzz::PutFile("input.spl", data, size));
  return 0;
}
