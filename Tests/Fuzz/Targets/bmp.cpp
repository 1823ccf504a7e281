/*
 * Hands each input to LoadImage under a name ending in .bmp.
 */
#include "Tests/Fuzz/Support/LoadInput.h"

// Windows bitmaps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::LoadImage("input.bmp", data, size);
  return 0;
}
