#include "Tests/Fuzz/Support/FuzzInput.h"

#include "ZarN/ZSave.h"

#include <vector>

// Save-slot files: the load task checks a whole slot file it has read and
// unscrambles its payload in place.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::vector<uint8_t> slot(data, data + size);
  Fuzz::UntilFatal([&] { CZarnSave::OpenSlot(slot.data(), slot.size()); });
  return 0;
}
