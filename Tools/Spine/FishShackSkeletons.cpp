#include "Tools/Spine/FishShackSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"
#include "Tools/Spine/WrapSkeleton.h"

#include <string>

namespace Tools {

namespace {

std::string FishWrap()
{
  return WriteWrapSkeleton({.layers = {{"tortilla", 100, 40},
                                       {"lettuce", 72, 36, -8, 4, "Add_Lettuce"},
                                       {"fish", 79, 36, 6, -4, "Add_Fish"},
                                       {"salsa", 58, 22, 30, -10, "Add_Salsa"}},
                            .firstShown = true,
                            .rolled = {"rolled", 101, 36},
                            .wrapping = "Roll",
                            .squashX = 0.6f,
                            .squashY = 1.2f});
}

// The sink's robot, bought on the special offer: a small body between the
// warmer and the drainboard whose hand carries a lettuce down to one of the three plates.
// "Lettuce_1" to "Lettuce_3" (1 s each) lower the hand to their plate and
// fire "Salad_Put" as it lays the lettuce there.
constexpr float kWasherPlateDrops[3] = {12.0f, 48.0f, 84.0f};
constexpr float kWasherPut = 0.6f;

std::string Washer()
{
  using Writer = SpineSkeletonWriter;
  using Json = Writer::Json;
  Writer writer;
  writer.Bone("root").Bone("hand", {.parent = "root"});
  writer.Slot("hand", {.bone = "hand", .attachment = "hand"}).Slot("robot", {.bone = "root", .attachment = "robot"});
  writer.Attachment("default", "robot", "robot", Writer::Region(65, 72, 0, 0, 0, "robot"));
  writer.Attachment("default", "hand", "hand", Writer::Region(29, 22, 0, -36, 0, "hand"));
  writer.Event("Salad_Put");
  for (int plate = 0; plate < 3; ++plate) {
    Json& fill = writer.Animation("Lettuce_" + std::to_string(plate + 1));
    fill["bones"]["hand"]["translate"] = Json::array({Writer::Key(0), Writer::Key(kWasherPut, {{"y", -kWasherPlateDrops[plate]}}),
                                                       Writer::Key(1.0f)});
    fill["events"] = Json::array({Writer::Key(kWasherPut, {{"name", "Salad_Put"}})});
  }
  return writer.Text();
}

} // namespace

std::string FishShackSkeletonText(const std::string& name)
{
  if (name == "wrap")
    return FishWrap();
  if (name == "washer")
    return Washer();
  return {};
}

bool ParseFishShackDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, FishShackSkeletonText, "\"wrap\" or \"washer\"", name, error);
}

} // namespace Tools
