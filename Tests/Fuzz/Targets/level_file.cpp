#include "Tests/Fuzz/Support/RestaurantFixture.h"
#include "Tests/Fuzz/Support/RestaurantHost.h"

#include <iterator>
#include <string>

// Level files alone: the input is level one's file of a fixed, sound
// restaurant 3, so every run reaches the level reader, the customers and
// their set-up rather than stopping at a damaged restaurant.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool restaurant = [] {
    Fuzz::RestaurantManager();
    const std::vector<std::string> files = Fuzz::Fixture::Restaurant();
    for (size_t i = 0; i + 1 < std::size(Fuzz::kRestaurantFiles); ++i)
      Fuzz::PutXmlResource(Fuzz::kRestaurantFiles[i][0], Fuzz::kRestaurantFiles[i][1],
                           reinterpret_cast<const uint8_t*>(files[i].data()), files[i].size());
    return true;
  }();
  (void)restaurant;
  const auto& level = Fuzz::kRestaurantFiles[std::size(Fuzz::kRestaurantFiles) - 1];
  Fuzz::PutXmlResource(level[0], level[1], data, size);
  Fuzz::SGameRecords records(data + size, data + size);
  Fuzz::PlayLevelOne(records);
  return 0;
}
