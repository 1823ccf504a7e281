#include "Tools/Spine/TaqueriaSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

constexpr float kStreamWidth = 6, kStreamHeight = 40;
constexpr float kStreamOn = 0.1f, kStreamOff = 0.9f, kFilled = 1.0f;

struct SVessel {
  const char* vessel;
  const char* ale;
  float width, height;       // the vessel's
  float aleWidth, aleHeight; // the ale's when full, above the vessel's floor
  float floor;               // the glass's bottom below the ale
};

std::string Drink(const SVessel& look)
{
  Writer writer;
  // The ale grows up from the floor and the stream hangs from the tap, so
  // each scales from where it is fixed.
  writer.Bone("root")
      .Bone("ale", {.parent = "root", .y = look.floor})
      .Bone("stream", {.parent = "root", .y = look.height + kStreamHeight});
  writer.Slot("vessel", {.bone = "root", .attachment = look.vessel})
      .Slot("ale", {.bone = "ale", .attachment = look.ale})
      .Slot("stream", {.bone = "stream", .attachment = "stream"});
  writer.Attachment("default", "vessel", look.vessel,
                    Writer::Region(look.width, look.height, 0, look.height / 2, 0, look.vessel));
  writer.Attachment("default", "ale", look.ale,
                    Writer::Region(look.aleWidth, look.aleHeight, 0, look.aleHeight / 2, 0, look.ale));
  writer.Attachment("default", "stream", "stream",
                    Writer::Region(kStreamWidth, kStreamHeight, 0, -kStreamHeight / 2, 0, "stream"));
  Json& fill = writer.Animation("Fill");
  fill["bones"]["stream"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(kStreamOn, {{"x", 1}, {"y", 1}}),
                   Writer::Key(kStreamOff, {{"x", 1}, {"y", 1}}), Writer::Key(kFilled, {{"x", 1}, {"y", 0}})});
  fill["bones"]["ale"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(kStreamOn, {{"x", 1}, {"y", 0}}),
                   Writer::Key(kStreamOff, {{"x", 1}, {"y", 1}})});
  return writer.Text();
}

} // namespace

std::string TaqueriaSkeletonText(const std::string& name)
{
  if (name == "glass")
    return Drink({"glass", "ale", 40, 64, 32, 56, 4});
  if (name == "jar")
    return Drink({"jar", "jarale", 52, 72, 44, 64, 4});
  return {};
}

bool ParseTaqueriaDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, TaqueriaSkeletonText, "\"glass\" or \"jar\"", name, error);
}

} // namespace Tools
