#include "Tests/Fuzz/Support/LoadInput.h"

// MPT texture containers with every entry kind (RGBA, RGBZ, RGBS, DXTN, DCTZ).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::LoadImage("input.mpt", data, size);
  return 0;
}
