#include "Tools/Spine/TutorialSkeletons.h"

#include <cmath>

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

Json Angles(std::initializer_list<std::pair<float, float>> keys)
{
  Json out = Json::array();
  for (const auto& [time, angle] : keys)
    out.push_back(Writer::Key(time, {{"angle", angle}}));
  return out;
}

std::string Girl()
{
  Writer writer;
  // The root stands at her feet; the body's picture is centred on its bone.
  writer.Bone("root")
      .Bone("body", {.parent = "root", .y = 55})
      .Bone("head", {.parent = "body", .y = 83})
      .Bone("armL", {.parent = "body", .length = 50, .x = -30, .y = 40})
      .Bone("armR", {.parent = "body", .length = 50, .x = 30, .y = 40});
  writer.Slot("armL", {.bone = "armL", .attachment = "arm"})
      .Slot("armR", {.bone = "armR", .attachment = "arm"})
      .Slot("body", {.bone = "body", .attachment = "body"})
      .Slot("head", {.bone = "head", .attachment = "head"});
  writer.Attachment("default", "body", "body", Writer::Region(76, 110, 0, 0, 0, "body"));
  writer.Attachment("default", "head", "head", Writer::Region(64, 64, 0, 0, 0, "head"));
  // Hanging from the shoulder, hand at the bottom.
  for (const char* arm : {"armL", "armR"})
    writer.Attachment("default", arm, "arm", Writer::Region(18, 58, 0, -25, 0, "arm"));
  Json& animation = writer.Animation("animation");
  // The outer arm waves up and back; the inner one stays by her side, off
  // the box.
  animation["bones"]["armR"]["rotate"] =
      Angles({{0, 20}, {0.4f, 140}, {0.7f, 115}, {1.0f, 140}, {1.4f, 20}, {2.0f, 20}});
  animation["bones"]["armL"]["rotate"] = Angles({{0, -4}, {1.0f, 0}, {2.0f, -4}});
  animation["bones"]["head"]["rotate"] = Angles({{0, 0}, {0.7f, -6}, {1.4f, 0}, {2.0f, 0}});
  animation["bones"]["body"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 1}}), Writer::Key(1.0f, {{"x", 1}, {"y", 1.03f}}),
                   Writer::Key(2.0f, {{"x", 1}, {"y", 1}})});
  return writer.Text();
}

constexpr float kFingerWidth = 48, kFingerHeight = 64;
constexpr float kTrailWidth = 150, kTrailHeight = 24;
constexpr float kRingSize = 130, kStirRadius = 50;
constexpr float kStroke = 120, kStrokeTime = 0.8f, kLoop = 1.2f;
constexpr int kStirKeys = 24;

std::string Hint()
{
  Writer writer;
  writer.Bone("root").Bone("finger", {.parent = "root"});
  writer.Slot("trail", {.attachment = "trail"}).Slot("finger", {.bone = "finger", .attachment = "finger"});
  // The picture's fingertip, at its top a little left of its middle, is
  // the bone's origin.
  writer.Attachment("default", "finger", "finger",
                    Writer::Region(kFingerWidth, kFingerHeight, 8, -kFingerHeight / 2, 0, "finger"));
  writer.Attachment("default", "trail", "trail", Writer::Region(kTrailWidth, kTrailHeight, 0, 0, 0, "trail"));
  writer.Attachment("default", "trail", "trail_up", Writer::Region(kTrailWidth, kTrailHeight, 0, 0, 90, "trail"));
  writer.Attachment("default", "trail", "ring", Writer::Region(kRingSize, kRingSize, 0, 0, 0, "ring"));

  // A stroke along the arrow, then the hand rests at its end before the
  // loop starts it again.
  const auto stroke = [&writer](const char* name, const char* trail, const char* axis) {
    Json& animation = writer.Animation(name);
    animation["slots"]["trail"]["attachment"] = Writer::AttachmentSwitches({{0.0f, trail}});
    animation["bones"]["finger"]["translate"] =
        Json::array({Writer::Key(0, {{axis, -kStroke / 2}}), Writer::Key(kStrokeTime, {{axis, kStroke / 2}}),
                     Writer::Key(kLoop, {{axis, kStroke / 2}})});
  };
  stroke("swipe", "trail", "x");
  stroke("swipe_up", "trail_up", "y");

  Json& stir = writer.Animation("stir");
  stir["slots"]["trail"]["attachment"] = Writer::AttachmentSwitches({{0.0f, "ring"}});
  Json keys = Json::array();
  for (int k = 0; k <= kStirKeys; ++k) {
    // Twice round, clockwise from the top.
    const float angle = float(M_PI) / 2 - 4 * float(M_PI) * float(k) / kStirKeys;
    keys.push_back(Writer::Key(kLoop * float(k) / kStirKeys,
                               {{"x", kStirRadius * std::cos(angle)}, {"y", kStirRadius * std::sin(angle)}}));
  }
  stir["bones"]["finger"]["translate"] = keys;
  return writer.Text();
}

} // namespace

std::string TutorialSkeletonText(const std::string& name)
{
  if (name == "girl")
    return Girl();
  if (name == "hint")
    return Hint();
  return {};
}

bool ParseTutorialDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, TutorialSkeletonText, "\"girl\" or \"hint\"", name, error);
}

} // namespace Tools
