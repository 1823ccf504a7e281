/*
 * Builds two demo skeletons as text and reads the description that names one of them. Each builder
 * fills its own writer and hands back the writer's text, so nothing is kept between calls.
 * PancakeHouseSkeletonText picks the builder by name, and the parser calls that same function to
 * test a name, so the accepted names and the buildable ones cannot drift apart.
 */
#include "Tools/Spine/PancakeHouseSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

std::string Pancake()
{
  Writer writer;
  writer.Bone("root").Bone("pancake", {.parent = "root"});
  writer.Slot("pancake", {.bone = "pancake", .attachment = "raw"});
  for (const char* look : {"raw", "flipped", "cooked", "burned"})
    writer.Attachment("default", "pancake", look, Writer::Region(120, 40, 0, 0, 0, look));
  writer.Animation("cooking")["slots"]["pancake"]["attachment"] = Writer::AttachmentSwitches({{0, "raw"}});
  // Up, squeezed flat edge-on half way, and down again the other side up.
  Json& flip = writer.Animation("flip");
  // The picture changes at 0.3 s, just when the height is down to a tenth (40 x 0.1 = 4), so the
  // swap hardly shows.
  flip["slots"]["pancake"]["attachment"] = Writer::AttachmentSwitches({{0, "raw"}, {0.3f, "flipped"}});
  flip["bones"]["pancake"]["translate"] =
      Json::array({Writer::Key(0), Writer::Key(0.3f, {{"y", 60}}), Writer::Key(0.6f)});
  // A key with no values stands for the setup pose: scale 1 here, offset 0 in the translation
  // above.
  flip["bones"]["pancake"]["scale"] =
      Json::array({Writer::Key(0), Writer::Key(0.3f, {{"x", 1}, {"y", 0.1f}}), Writer::Key(0.6f)});
  writer.Animation("cooked")["slots"]["pancake"]["attachment"] = Writer::AttachmentSwitches({{0, "cooked"}});
  writer.Animation("burned")["slots"]["pancake"]["attachment"] = Writer::AttachmentSwitches({{0, "burned"}});
  return writer.Text();
}

std::string Lid()
{
  Writer writer;
  writer.Bone("root").Bone("lid", {.parent = "root"});
  writer.Slot("lid", {.bone = "lid", .attachment = "lid"});
  for (const char* skin : {"default", "0lvl"})
    writer.Attachment(skin, "lid", "lid", Writer::Region(150, 50, 0, 0, 0, "lid"));
  // The lid starts 80 above its place, and the bare last key brings it to offset 0.
  writer.Animation("Dumplings_close")["bones"]["lid"]["translate"] =
      Json::array({Writer::Key(0, {{"y", 80}}), Writer::Key(0.4f)});
  writer.Animation("Dumplings_open")["bones"]["lid"]["translate"] =
      Json::array({Writer::Key(0), Writer::Key(0.5f, {{"y", 80}})});
  return writer.Text();
}

} // namespace

std::string PancakeHouseSkeletonText(const std::string& name)
{
  if (name == "pancake")
    return Pancake();
  if (name == "lid")
    return Lid();
  return {};
}

bool ParsePancakeHouseDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, PancakeHouseSkeletonText, "\"pancake\" or \"lid\"", name, error);
}

} // namespace Tools
