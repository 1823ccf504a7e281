#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Buffer/ulResourceBuffer.h"

// Compressed content files (".z": a 32-bit length and one zlib stream), as
// a zipped "Buffer" resource reads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::PutFile("input.txt.z", data, size);
  Ulmara::CResourceBuffer::CParams params;
  params.zipped = true;
  Fuzz::LoadResource<Ulmara::CResourceBuffer>("input.txt", params);
  return 0;
}
