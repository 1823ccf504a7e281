#include "Tools/Spine/TutorialSkeletons.h"

#include <cmath>

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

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
  if (name == "hint")
    return Hint();
  return {};
}

bool ParseTutorialDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, TutorialSkeletonText, "\"hint\"", name, error);
}

} // namespace Tools
