/*
 * Builds an oven door, a thrown log and a slicer as Spine text, each by its own function with a
 * writer of its own, so nothing is shared between them but the constants. The lookup runs the
 * builder that matches the name, and the parser hands that lookup on to ParseSkeletonName.
 */
#include "Tools/Spine/CarverySkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

// The folds are factors of the height: at 0.1 the 80 unit door stands 8 high.
constexpr float kDoorWidth = 96, kDoorHeight = 80, kDoorFold = 0.4f, kShut = 1.0f, kFolded = 0.1f;
constexpr float kLogFlight = 0.6f, kLogReach = 216, kLogDrop = -14, kLogRise = 60;
constexpr float kSlice = 1.0f, kBladeStroke = -14;

Json DoorScale(float scaleY) { return Json{{"x", 1}, {"y", scaleY}}; }

std::string Door()
{
  Writer writer;
  // The door hangs from its bottom edge, so folding it shrinks it downwards.
  writer.Bone("root").Bone("door", {.parent = "root", .y = -kDoorHeight / 2});
  writer.Slot("door", {.bone = "door", .attachment = "door"});
  // Raised by half its height, the region covers 0 to 80 above the bone; with the bone at -40 the
  // shut door is centred on the root.
  writer.Attachment("default", "door", "door", Writer::Region(kDoorWidth, kDoorHeight, 0, kDoorHeight / 2, 0, "door"));
  // "open" ends on the scale at which "close" begins and the other way round, so either can follow
  // the other without a jump.
  writer.Animation("open")["bones"]["door"]["scale"] =
      Json::array({Writer::Key(0, DoorScale(kShut)), Writer::Key(kDoorFold, DoorScale(kFolded))});
  writer.Animation("close")["bones"]["door"]["scale"] =
      Json::array({Writer::Key(0, DoorScale(kFolded)), Writer::Key(kDoorFold, DoorScale(kShut))});
  // One key is enough to hold a pose, and it replaces a fold left by an earlier animation.
  for (const char* shut : {"closed", "burning"})
    writer.Animation(shut)["bones"]["door"]["scale"] = Json::array({Writer::Key(0, DoorScale(kShut))});
  return writer.Text();
}

std::string Log()
{
  Writer writer;
  writer.Bone("root").Bone("log", {.parent = "root"});
  writer.Slot("log", {.bone = "log", .attachment = "log"});
  writer.Attachment("default", "log", "log", Writer::Region(40, 16, 0, 0, 0, "log"));
  // The first key carries no offset, which Spine reads as 0; the top of the arc is at 0.3 s, at x
  // 108 and y 60.
  writer.Animation("animation")["bones"]["log"]["translate"] =
      Json::array({Writer::Key(0), Writer::Key(kLogFlight / 2, {{"x", kLogReach / 2}, {"y", kLogRise}}),
                   Writer::Key(kLogFlight, {{"x", kLogReach}, {"y", kLogDrop}})});
  return writer.Text();
}

std::string Slicer()
{
  Writer writer;
  writer.Bone("root").Bone("roast", {.parent = "root"}).Bone("blade", {.parent = "root", .y = 24});
  writer.Slot("roast", {.bone = "roast", .attachment = "roast"}).Slot("blade", {.bone = "blade", .attachment = "blade"});
  writer.Attachment("default", "roast", "roast", Writer::Region(72, 40, 0, 0, 0, "roast"));
  writer.Attachment("default", "blade", "blade", Writer::Region(54, 54, 0, 0, 0, "blade"));
  Json& slice = writer.Animation("slice");
  Json strokes = Json::array();
  for (int stroke = 0; stroke < 4; ++stroke) {
    // Each stroke takes a quarter of the slice, up at its start and down in its middle: stroke 1
    // is up at 0.25 s and down at 0.375 s.
    strokes.push_back(Writer::Key(kSlice * float(stroke) / 4));
    strokes.push_back(Writer::Key(kSlice * (float(stroke) + 0.5f) / 4, {{"y", kBladeStroke}}));
  }
  // Brings the blade back up; without this key it would stay down after 0.875 s.
  strokes.push_back(Writer::Key(kSlice));
  slice["bones"]["blade"]["translate"] = strokes;
  slice["bones"]["roast"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 1}}), Writer::Key(kSlice, {{"x", 0}, {"y", 0}})});
  return writer.Text();
}

} // namespace

std::string CarverySkeletonText(const std::string& name)
{
  if (name == "door")
    return Door();
  if (name == "log")
    return Log();
  if (name == "slicer")
    return Slicer();
  return {};
}

bool ParseCarveryDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, CarverySkeletonText, "\"door\", \"log\" or \"slicer\"", name, error);
}

} // namespace Tools
