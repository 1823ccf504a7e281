#include "Tools/Spine/TutorialSkeletons.h"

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

std::string Swipe()
{
  Writer writer;
  writer.Bone("root").Bone("hand", {.parent = "root"});
  writer.Slot("hand", {.bone = "hand", .attachment = "hand"});
  // The fingertip, at the top left of the picture, is where the hand points.
  writer.Attachment("default", "hand", "hand", Writer::Region(56, 64, 22, -28, 0, "hand"));
  Json& animation = writer.Animation("swipe");
  animation["bones"]["hand"]["translate"] =
      Json::array({Writer::Key(0, {{"x", -120}, {"y", 0}}), Writer::Key(0.2f, {{"x", -120}, {"y", 0}}),
                   Writer::Key(1.0f, {{"x", 120}, {"y", 0}}), Writer::Key(1.2f, {{"x", 120}, {"y", 0}})});
  animation["slots"]["hand"]["color"] =
      Json::array({Writer::Key(0, {{"color", "ffffff00"}}), Writer::Key(0.2f, {{"color", "ffffffff"}}),
                   Writer::Key(1.0f, {{"color", "ffffffff"}}), Writer::Key(1.2f, {{"color", "ffffff00"}})});
  return writer.Text();
}

} // namespace

std::string TutorialSkeletonText(const std::string& name)
{
  if (name == "girl")
    return Girl();
  if (name == "swipe")
    return Swipe();
  return {};
}

bool ParseTutorialDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, TutorialSkeletonText, "\"girl\" or \"swipe\"", name, error);
}

} // namespace Tools
