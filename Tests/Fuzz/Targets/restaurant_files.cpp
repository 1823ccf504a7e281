#include "Tests/Fuzz/Support/RestaurantHost.h"

#include <algorithm>

// The files of restaurant 3 as the restaurant loader reads them, from the
// input's pieces between zero bytes: the game configuration, then the
// ingredient, dish, equipment, restaurant ("Loc"), interior and customer mood
// ("Chef_Config") files and level one's file. Each is loaded as an XML file resource as the
// program's resource manager does; then the central object starts, the
// loader builds the restaurant and a level, and reads the interior.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::RestaurantManager();
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  for (const auto& file : Fuzz::kRestaurantFiles) {
    const uint8_t* piece = std::find(at, end, 0);
    Fuzz::PutXmlResource(file[0], file[1], at, size_t(piece - at));
    at = piece == end ? end : piece + 1;
  }
  Fuzz::SGameRecords records(end, end);
  Fuzz::PlayLevelOne(records);
  return 0;
}
