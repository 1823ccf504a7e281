/*
 * Passes each input whole to Fuzz::LoadImage under one fixed file name.
 */
#include "Tests/Fuzz/Support/LoadInput.h"

// Stand-alone DCTZ images.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::LoadImage("input.dctz", data, size);
  return 0;
}
