/*
 * Builds the text of two looping demo skeletons from the sizes and times set at the top, and reads
 * the description that names one. RiceBarSkeletonText chooses the builder, and the parser uses it
 * as its test for a known name.
 */
#include "Tools/Spine/RiceBarSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

constexpr float kPanWidth = 80, kPanHeight = 24;
constexpr float kGyozaWidth = 64, kGyozaHeight = 20, kSizzle = 3, kSizzleTime = 0.4f;
constexpr float kFlameWidth = 200, kFlameHeight = 12, kFlicker = 1.2f, kFlickerTime = 0.6f;

std::string Pan()
{
  Writer writer;
  // Half the pan's height puts the gyoza's centre at y 12, level with the pan's top edge.
  writer.Bone("root").Bone("gyoza", {.parent = "root", .y = kPanHeight / 2});
  // Slots are drawn in this order, so the gyoza lies in front of the pan. Its attachment is
  // missing from the default skin: until one of the three looks is set, the pan shows empty.
  writer.Slot("pan", {.bone = "root", .attachment = "pan"}).Slot("gyoza", {.bone = "gyoza", .attachment = "gyoza"});
  writer.Attachment("default", "pan", "pan", Writer::Region(kPanWidth, kPanHeight, 0, 0, 0, "pan"));
  // One attachment name, its picture the skin's: the cooker sets the skin
  // of the place's condition.
  for (const auto& [skin, region] : {std::pair{"Raw", "gyozaraw"}, {"Cooked", "gyozacooked"}, {"Burned", "gyozaburned"}})
    writer.Attachment(skin, "gyoza", "gyoza", Writer::Region(kGyozaWidth, kGyozaHeight, 0, 0, 0, region));
  writer.Animation("Active")["bones"]["gyoza"]["translate"] = Json::array(
      {Writer::Key(0), Writer::Key(kSizzleTime / 2, {{"y", kSizzle}}), Writer::Key(kSizzleTime)});
  return writer.Text();
}

std::string Flame()
{
  Writer writer;
  // The flame stands on the burner: it grows up from its bone.
  writer.Bone("root").Bone("flame", {.parent = "root"});
  writer.Slot("flame", {.bone = "flame", .attachment = "flame"});
  // Raising the region by half its height (6) puts its lower edge on the bone, so scaling moves
  // the top alone: 12 x 1.2 = 14.4 at the peak.
  writer.Attachment("default", "flame", "flame",
                    Writer::Region(kFlameWidth, kFlameHeight, 0, kFlameHeight / 2, 0, "flame"));
  writer.Animation("Idle")["bones"]["flame"]["scale"] =
      Json::array({Writer::Key(0), Writer::Key(kFlickerTime / 2, {{"x", 1}, {"y", kFlicker}}),
                   Writer::Key(kFlickerTime)});
  return writer.Text();
}

} // namespace

std::string RiceBarSkeletonText(const std::string& name)
{
  if (name == "pan")
    return Pan();
  if (name == "flame")
    return Flame();
  return {};
}

bool ParseRiceBarDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, RiceBarSkeletonText, "\"pan\" or \"flame\"", name, error);
}

} // namespace Tools
