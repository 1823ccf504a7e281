#include "Tools/Spine/DinerSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

constexpr float kJetWidth = 12, kJetHeight = 60;
constexpr float kDrinkWidth = 56, kDrinkHeight = 64;
constexpr float kSquirt = 0.2f, kSquirtStop = 1.8f, kFilled = 2.0f;

std::string Soda()
{
  Writer writer;
  // The jet hangs from the tap and the drink stands on the cup's floor, so
  // each grows from where it is fixed.
  writer.Bone("root")
      .Bone("jet", {.parent = "root", .y = kDrinkHeight + kJetHeight})
      .Bone("drink", {.parent = "root"});
  writer.Slot("drink", {.bone = "drink", .attachment = "drink"}).Slot("jet", {.bone = "jet", .attachment = "jet"});
  writer.Attachment("default", "jet", "jet", Writer::Region(kJetWidth, kJetHeight, 0, -kJetHeight / 2, 0, "jet"));
  writer.Attachment("default", "drink", "drink",
                    Writer::Region(kDrinkWidth, kDrinkHeight, 0, kDrinkHeight / 2, 0, "drink"));
  writer.Event("squirt").Event("squirt_stop");
  Json& animation = writer.Animation("animation");
  animation["bones"]["jet"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(kSquirt, {{"x", 1}, {"y", 1}}),
                   Writer::Key(kSquirtStop, {{"x", 1}, {"y", 1}}), Writer::Key(kFilled, {{"x", 1}, {"y", 0}})});
  animation["bones"]["drink"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(kSquirt, {{"x", 1}, {"y", 0}}),
                   Writer::Key(kSquirtStop, {{"x", 1}, {"y", 1}})});
  animation["events"] =
      Json::array({Writer::Key(kSquirt, {{"name", "squirt"}}), Writer::Key(kSquirtStop, {{"name", "squirt_stop"}})});
  return writer.Text();
}

} // namespace

std::string DinerSkeletonText(const std::string& name)
{
  if (name == "soda")
    return Soda();
  return {};
}

bool ParseDinerDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, DinerSkeletonText, "\"soda\"", name, error);
}

} // namespace Tools
