#include "Platform/Store/Catalogue.h"

#include <string>

// The local store's catalogue (the file --store names), as text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  std::string error;
  Platform::Store::ParseCatalogue(std::string(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
