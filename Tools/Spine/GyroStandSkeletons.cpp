#include "Tools/Spine/GyroStandSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"


namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

std::string Wrap()
{
  Writer writer;
  writer.Bone("root").Bone("wrap", {.parent = "root"});
  for (const char* slot : {"lavash", "mackerel", "rolled"})
    writer.Slot(slot, {.bone = "wrap"});
  // The level's skin holds the same pictures: a skin change keeps the look.
  for (const char* skin : {"default", "Lavash_00lvl"}) {
    writer.Attachment(skin, "lavash", "lavash", Writer::Region(100, 40, 0, 0, 0, "lavash"));
    writer.Attachment(skin, "mackerel", "mackerel", Writer::Region(80, 40, 0, 0, 0, "mackerel"));
    writer.Attachment(skin, "rolled", "rolled", Writer::Region(76, 40, 0, 0, 0, "rolled"));
  }
  Json& lavash = writer.Animation("add_Lavash");
  lavash["slots"]["lavash"]["attachment"] = Writer::AttachmentSwitches({{0, "lavash"}});
  lavash["bones"]["wrap"]["scale"] = Json::array({Writer::Key(0, {{"x", 0.8f}, {"y", 0.8f}}), Writer::Key(0.2f)});
  Json& mackerel = writer.Animation("add_Mackerel");
  mackerel["slots"]["mackerel"]["attachment"] = Writer::AttachmentSwitches({{0, "mackerel"}});
  mackerel["bones"]["wrap"]["translate"] = Json::array({Writer::Key(0, {{"y", 6}}), Writer::Key(0.2f)});
  Json& wrapping = writer.Animation("wrapping");
  for (const char* slot : {"lavash", "mackerel"})
    wrapping["slots"][slot]["attachment"] = Writer::AttachmentSwitches({{0, slot}, {0.5f, ""}});
  wrapping["slots"]["rolled"]["attachment"] = Writer::AttachmentSwitches({{0, ""}, {0.5f, "rolled"}});
  wrapping["bones"]["wrap"]["scale"] =
      Json::array({Writer::Key(0), Writer::Key(0.25f, {{"x", 0.6f}, {"y", 1.2f}}), Writer::Key(0.5f)});
  return writer.Text();
}

} // namespace

std::string GyroStandSkeletonText(const std::string& name)
{
  if (name == "wrap")
    return Wrap();
  return {};
}

bool ParseGyroStandDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, GyroStandSkeletonText, "\"wrap\"", name, error);
}

} // namespace Tools
