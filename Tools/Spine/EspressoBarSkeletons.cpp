#include "Tools/Spine/EspressoBarSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

constexpr float kCupWidth = 50, kCupHeight = 60, kTravel = 100;
constexpr float kSquirt = 0.6f, kTaken = 1.4f, kEnd = 2.0f;

std::string Belt()
{
  Writer writer;
  // The cup stands on the belt: its bone moves, its pictures rise from it.
  writer.Bone("root").Bone("cup", {.parent = "root", .x = -kTravel});
  writer.Slot("cup", {.bone = "cup"}).Slot("coffee", {.bone = "cup"});
  // Only a cup's own skin has its picture, so the belt shows none without it.
  writer.Attachment("IcedCup00lvl", "cup", "cup", Writer::Region(kCupWidth, kCupHeight, 0, kCupHeight / 2, 0, "cup"));
  writer.Attachment("default", "coffee", "coffee",
                    Writer::Region(kCupWidth, kCupHeight, 0, kCupHeight / 2, 0, "coffee"));
  writer.Event("coffeesquirt").Event("taken");
  Json& belt = writer.Animation("belt");
  belt["bones"]["cup"]["translate"] = Json::array(
      {Writer::Key(0), Writer::Key(kSquirt, {{"x", kTravel}}), Writer::Key(kTaken, {{"x", 2 * kTravel}})});
  belt["slots"]["cup"]["attachment"] = Writer::AttachmentSwitches({{0, "cup"}, {kEnd, ""}});
  belt["slots"]["coffee"]["attachment"] = Writer::AttachmentSwitches({{0, ""}, {kSquirt, "coffee"}, {kEnd, ""}});
  belt["events"] =
      Json::array({Writer::Key(kSquirt, {{"name", "coffeesquirt"}}), Writer::Key(kTaken, {{"name", "taken"}})});
  return writer.Text();
}

// The pastry oven's automatic baker: a casing beside the oven whose bar
// fills while a croissant bakes and whose lamp turns from amber to green
// when it is done.
constexpr float kCasingWidth = 50, kCasingHeight = 80, kLamp = 14, kBarWidth = 36, kBarHeight = 8;
constexpr float kBake = 2.0f;

std::string OvenMachine()
{
  Writer writer;
  // The bar grows from its left end.
  writer.Bone("root").Bone("bar", {.parent = "root", .x = -kBarWidth / 2, .y = -20});
  writer.Slot("casing", {.attachment = "casing"})
      .Slot("emblem", {.attachment = "emblem"})
      .Slot("bar", {.bone = "bar", .attachment = "bar"})
      .Slot("lamp", {.attachment = "lampbusy"});
  writer.Attachment("default", "casing", "casing", Writer::Region(kCasingWidth, kCasingHeight, 0, 0, 0, "casing"));
  writer.Attachment("default", "bar", "bar", Writer::Region(kBarWidth, kBarHeight, kBarWidth / 2, 0, 0, "bar"));
  writer.Attachment("default", "lamp", "lampbusy", Writer::Region(kLamp, kLamp, 0, 26, 0, "lampbusy"));
  writer.Attachment("default", "lamp", "lampready", Writer::Region(kLamp, kLamp, 0, 26, 0, "lampready"));
  // The croissant's level wears its own emblem.
  writer.Attachment("Croissant00lvl", "emblem", "emblem", Writer::Region(kLamp * 2, kLamp, 0, 4, 0, "emblem"));
  Json& bake = writer.Animation("animation");
  bake["bones"]["bar"]["scale"] = Json::array({Writer::Key(0, {{"x", 0.0f}}), Writer::Key(kBake)});
  bake["slots"]["lamp"]["attachment"] = Writer::AttachmentSwitches({{0, "lampbusy"}, {kBake, "lampready"}});
  return writer.Text();
}

} // namespace

std::string EspressoBarSkeletonText(const std::string& name)
{
  if (name == "belt")
    return Belt();
  if (name == "ovenmachine")
    return OvenMachine();
  return {};
}

bool ParseEspressoBarDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, EspressoBarSkeletonText, "\"belt\" or \"ovenmachine\"", name, error);
}

} // namespace Tools
