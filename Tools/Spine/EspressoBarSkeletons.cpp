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

} // namespace

std::string EspressoBarSkeletonText(const std::string& name)
{
  if (name == "belt")
    return Belt();
  return {};
}

bool ParseEspressoBarDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, EspressoBarSkeletonText, "\"belt\"", name, error);
}

} // namespace Tools
