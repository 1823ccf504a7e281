#include "Tools/Spine/BakerySkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

#include <string>


namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

std::string Pin()
{
  Writer writer;
  writer.Bone("root").Bone("pin", {.parent = "root"});
  writer.Slot("pin", {.bone = "pin", .attachment = "pin"});
  writer.Attachment("default", "pin", "pin", Writer::Region(200, 36, 0, 0, 0, "pin"));
  writer.Animation("Rolling")["bones"]["pin"]["translate"] =
      Json::array({Writer::Key(0, {{"x", 0}, {"y", 0}}), Writer::Key(1.0f, {{"x", 0}, {"y", 216}})});
  return writer.Text();
}

std::string Ball()
{
  Writer writer;
  writer.Bone("root").Bone("ball", {.parent = "root"});
  writer.Slot("ball", {.bone = "ball", .attachment = "ball"});
  writer.Attachment("default", "ball", "ball", Writer::Region(100, 40, 0, 0, 0, "ball"));
  // Round at the first frame, a flat sheet at the last.
  writer.Animation("Flatted")["bones"]["ball"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 0.5f}, {"y", 1.2f}}), Writer::Key(0.5f, {{"x", 1}, {"y", 0.5f}})});
  return writer.Text();
}

// The pin's robot, bought on the special offer: a steel body over the
// board whose arm reaches down to press a sheet on each spot. "Working"
// (1 s) lowers the arm three times, firing "Spot_1" to "Spot_3" as it
// touches the board; "Ready" holds it up.
constexpr float kRobotArmDrop = 40.0f;
constexpr float kRobotSpotTimes[3] = {0.25f, 0.5f, 0.75f};

std::string Robot()
{
  Writer writer;
  writer.Bone("root").Bone("arm", {.parent = "root"});
  writer.Slot("arm", {.bone = "arm", .attachment = "arm"}).Slot("robot", {.bone = "root", .attachment = "robot"});
  writer.Attachment("default", "robot", "robot", Writer::Region(120, 110, 0, 0, 0, "robot"));
  writer.Attachment("default", "arm", "arm", Writer::Region(20, 60, 0, -60, 0, "arm"));
  writer.Event("Spot_1").Event("Spot_2").Event("Spot_3");
  Json& working = writer.Animation("Working");
  Json arm = Json::array({Writer::Key(0)});
  Json events = Json::array();
  for (int spot = 0; spot < 3; ++spot) {
    const float at = kRobotSpotTimes[spot];
    arm.push_back(Writer::Key(at, {{"y", -kRobotArmDrop}}));
    arm.push_back(Writer::Key(at + 0.125f, {{"y", 0}}));
    events.push_back(Writer::Key(at, {{"name", "Spot_" + std::to_string(spot + 1)}}));
  }
  arm.push_back(Writer::Key(1.0f));
  working["bones"]["arm"]["translate"] = arm;
  working["events"] = events;
  writer.Animation("Ready")["bones"]["arm"]["translate"] = Json::array({Writer::Key(0), Writer::Key(1.0f)});
  return writer.Text();
}

} // namespace

std::string BakerySkeletonText(const std::string& name)
{
  if (name == "pin")
    return Pin();
  if (name == "ball")
    return Ball();
  if (name == "robot")
    return Robot();
  return {};
}

bool ParseBakeryDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, BakerySkeletonText, "\"pin\", \"ball\" or \"robot\"", name, error);
}

} // namespace Tools
