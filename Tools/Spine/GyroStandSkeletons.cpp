#include "Tools/Spine/GyroStandSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"


namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

// A slot's attachment switched at each time: an empty name hides it.
Json Switches(std::initializer_list<std::pair<float, const char*>> keys)
{
  Json timeline = Json::array();
  for (const auto& [time, name] : keys)
    timeline.push_back(Writer::Key(time, {{"name", *name ? Json(name) : Json(nullptr)}}));
  return timeline;
}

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
  lavash["slots"]["lavash"]["attachment"] = Switches({{0, "lavash"}});
  lavash["bones"]["wrap"]["scale"] = Json::array({Writer::Key(0, {{"x", 0.8f}, {"y", 0.8f}}), Writer::Key(0.2f)});
  Json& mackerel = writer.Animation("add_Mackerel");
  mackerel["slots"]["mackerel"]["attachment"] = Switches({{0, "mackerel"}});
  mackerel["bones"]["wrap"]["translate"] = Json::array({Writer::Key(0, {{"y", 6}}), Writer::Key(0.2f)});
  Json& wrapping = writer.Animation("wrapping");
  for (const char* slot : {"lavash", "mackerel"})
    wrapping["slots"][slot]["attachment"] = Switches({{0, slot}, {0.5f, ""}});
  wrapping["slots"]["rolled"]["attachment"] = Switches({{0, ""}, {0.5f, "rolled"}});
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
