#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Camera/ulResourceCamera.h"

// Camera files (".cam", versions 101 and 102) as the resource kind "Camera" loads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::LoadResource<Ulmara::CResourceCamera>(Fuzz::PutFile("input.cam", data, size));
  return 0;
}
