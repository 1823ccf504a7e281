#include "Tools/Spine/SoupKitchenSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

#include <charconv>
#include <vector>

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

constexpr int kMostPlaces = 4;
constexpr float kMilkWidth = 84, kMilkHeight = 64;
constexpr float kLevelChange = 0.5f;

Json Heights(float from, float to)
{
  return Json::array({Writer::Key(0, {{"x", 1}, {"y", from}}), Writer::Key(kLevelChange, {{"x", 1}, {"y", to}})});
}

std::string Tank(int places)
{
  Writer writer;
  // The milk grows up from the floor: its bone stands there and the region
  // above it.
  writer.Bone("root").Bone("milk", {.parent = "root", .y = -kMilkHeight / 2});
  writer.Slot("milk", {.bone = "milk", .attachment = "milk"});
  writer.Attachment("default", "milk", "milk", Writer::Region(kMilkWidth, kMilkHeight, 0, kMilkHeight / 2, 0, "milk"));
  for (int from = 0; from <= places; ++from)
    for (int to = 0; to <= places; ++to) {
      if (from == to)
        continue;
      const std::string name = std::string(to > from ? "Fill_" : "Drain_") + std::to_string(from) + "_" + std::to_string(to);
      writer.Animation(name)["bones"]["milk"]["scale"] = Heights(float(from) / float(places), float(to) / float(places));
    }
  return writer.Text();
}

// The soup warmer's glass door for a number of places: its "door" region,
// 130 x 66, hangs from a hinge along its top edge; "open" folds it up to
// the hinge and "close" lets it down again. Each place's skin
// "FoodWarmer<place - 1>" shows the door as the default skin does.
constexpr float kDoorWidth = 130, kDoorHeight = 66, kDoorMove = 0.3f;

std::string Door(int places)
{
  Writer writer;
  writer.Bone("root").Bone("door", {.parent = "root", .y = kDoorHeight / 2});
  writer.Slot("door", {.bone = "door", .attachment = "door"});
  const Json region = Writer::Region(kDoorWidth, kDoorHeight, 0, -kDoorHeight / 2, 0, "door");
  writer.Attachment("default", "door", "door", region);
  for (int place = 0; place < places; ++place)
    writer.Attachment("FoodWarmer" + std::to_string(place), "door", "door", region);
  writer.Animation("open")["bones"]["door"]["scale"] =
      Json::array({Writer::Key(0), Writer::Key(kDoorMove, {{"x", 1}, {"y", 0.08f}})});
  writer.Animation("close")["bones"]["door"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0.08f}}), Writer::Key(kDoorMove)});
  return writer.Text();
}

} // namespace

std::string SoupKitchenSkeletonText(const std::string& name, int places)
{
  if (name == "tank" && places >= 1 && places <= kMostPlaces)
    return Tank(places);
  if (name == "door" && places >= 1 && places <= kMostPlaces)
    return Door(places);
  return {};
}

bool ParseSoupKitchenDescription(const std::string& text, std::string& name, int& places, std::string& error)
{
  auto count = [](const std::string& word) {
    int value = 0;
    const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    return failure == std::errc() && end == word.data() + word.size() ? value : 0;
  };
  std::vector<std::string> words;
  const bool named = ParseSkeletonLine(
      text,
      [&count](const std::vector<std::string>& line) {
        return line.size() == 2 && !SoupKitchenSkeletonText(line[0], count(line[1])).empty();
      },
      "\"tank\" or \"door\" and its place count (1 to 4)", words, error);
  name = named ? words[0] : std::string();
  places = named ? count(words[1]) : 0;
  return named;
}

} // namespace Tools
