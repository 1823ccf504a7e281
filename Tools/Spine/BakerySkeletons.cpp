#include "Tools/Spine/BakerySkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"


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

} // namespace

std::string BakerySkeletonText(const std::string& name)
{
  if (name == "pin")
    return Pin();
  if (name == "ball")
    return Ball();
  return {};
}

bool ParseBakeryDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, BakerySkeletonText, "\"pin\" or \"ball\"", name, error);
}

} // namespace Tools
