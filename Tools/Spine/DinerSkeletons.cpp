/*
 * Builds a soda tap, a shaker and a bottle line as Spine text. Each builder sets up bones, slots
 * and regions first, then keys its animation from the time constants above it, so movement, scale
 * and events stay in step when a constant changes. The lookup picks the builder by name and is
 * itself handed to ParseSkeletonName, which works with the same names.
 */
#include "Tools/Spine/DinerSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

constexpr float kJetWidth = 12, kJetHeight = 60;
constexpr float kDrinkWidth = 56, kDrinkHeight = 64;
// Times in seconds, and they must rise in this order: the jet is fully open at 0.2, begins to
// close at 1.8 and is gone at 2.0.
constexpr float kSquirt = 0.2f, kSquirtStop = 1.8f, kFilled = 2.0f;

std::string Soda()
{
  Writer writer;
  // The jet hangs from the tap and the drink stands on the cup's floor, so
  // each grows from where it is fixed.
  writer.Bone("root")
      .Bone("jet", {.parent = "root", .y = kDrinkHeight + kJetHeight})
      .Bone("drink", {.parent = "root"});
  // The jet comes last so that it is drawn over the drink.
  writer.Slot("drink", {.bone = "drink", .attachment = "drink"}).Slot("jet", {.bone = "jet", .attachment = "jet"});
  // The negative offset hangs the region below its bone: from 124 down to 64, just the top of the
  // full drink.
  writer.Attachment("default", "jet", "jet", Writer::Region(kJetWidth, kJetHeight, 0, -kJetHeight / 2, 0, "jet"));
  writer.Attachment("default", "drink", "drink",
                    Writer::Region(kDrinkWidth, kDrinkHeight, 0, kDrinkHeight / 2, 0, "drink"));
  // Spine looks up event keys by name among the declared events, so a name keyed below must be
  // declared here too.
  writer.Event("squirt").Event("squirt_stop");
  // Has to stay a reference: the keys are written into the writer's own JSON, and a copy would
  // leave them out of the text.
  Json& animation = writer.Animation("animation");
  animation["bones"]["jet"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(kSquirt, {{"x", 1}, {"y", 1}}),
                   Writer::Key(kSquirtStop, {{"x", 1}, {"y", 1}}), Writer::Key(kFilled, {{"x", 1}, {"y", 0}})});
  // The second key holds the drink at nothing until the jet is open; without it the drink would
  // begin to rise at 0. It is full at 1.8 s, as the jet starts to close.
  animation["bones"]["drink"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(kSquirt, {{"x", 1}, {"y", 0}}),
                   Writer::Key(kSquirtStop, {{"x", 1}, {"y", 1}})});
  animation["events"] =
      Json::array({Writer::Key(kSquirt, {{"name", "squirt"}}), Writer::Key(kSquirtStop, {{"name", "squirt_stop"}})});
  return writer.Text();
}

constexpr float kShakerWidth = 29, kShakerHeight = 50;
constexpr float kShake = 0.4f;

std::string Shaker()
{
  Writer writer;
  // The shaker turns about its middle, upside down over the board and back,
  // bobbing as it is shaken.
  writer.Bone("root").Bone("shaker", {.parent = "root", .y = kShakerHeight / 2});
  writer.Slot("shaker", {.bone = "shaker", .attachment = "shaker"});
  // Centred on a bone at 25, the upright shaker covers 0 to 50 and stands on the root's level.
  writer.Attachment("default", "shaker", "shaker",
                    Writer::Region(kShakerWidth, kShakerHeight, 0, 0, 0, "shaker"));
  Json& animation = writer.Animation("animation");
  // The keys fall at 0, 0.1, 0.2, 0.3 and 0.4 s. The angle swings between 150 and 125 for the
  // shake, and equal first and last keys let the animation repeat without a jump.
  animation["bones"]["shaker"]["rotate"] =
      Json::array({Writer::Key(0, {{"angle", 0}}), Writer::Key(kShake / 4, {{"angle", 150}}),
                   Writer::Key(kShake / 2, {{"angle", 125}}), Writer::Key(kShake * 3 / 4, {{"angle", 150}}),
                   Writer::Key(kShake, {{"angle", 0}})});
  // Uses the same five times as the rotation, so the bob from 10 down to 2 and back goes with the
  // swing.
  animation["bones"]["shaker"]["translate"] =
      Json::array({Writer::Key(0, {{"x", 0}, {"y", 0}}), Writer::Key(kShake / 4, {{"x", 14}, {"y", 10}}),
                   Writer::Key(kShake / 2, {{"x", 14}, {"y", 2}}), Writer::Key(kShake * 3 / 4, {{"x", 14}, {"y", 10}}),
                   Writer::Key(kShake, {{"x", 0}, {"y", 0}})});
  return writer.Text();
}

constexpr float kBottleWidth = 36, kBottleHeight = 56, kBottleDrinkWidth = 30, kBottleDrinkHeight = 40;
constexpr float kBottleJetWidth = 10, kBottleJetHeight = 50;
constexpr float kBottleEntry = -40, kBottleBack = 0, kBottleFront = 42;
// The bottle must stand still while the jet runs: it arrives at 0.3, before the jet starts at
// 0.35, and leaves at 1.3, after the jet stops at 1.25. Keep that order when changing a time.
constexpr float kBottleUnderTap = 0.3f, kBottleSquirt = 0.35f, kBottleSquirtStop = 1.25f;
constexpr float kBottleAtBack = 1.3f, kBottleAtFront = 1.7f, kBottleEnd = 1.8f;

std::string Bottle()
{
  Writer writer;
  // The bottle rides the line from the entry to under the tap, where the
  // jet fills it while the line stands, then on to the back position and
  // the front one; the jet hangs from the tap, which stays put.
  writer.Bone("root")
      .Bone("jet", {.parent = "root", .y = kBottleHeight + kBottleJetHeight})
      .Bone("bottle", {.parent = "root"})
      .Bone("drink", {.parent = "bottle", .y = 2});
  writer.Slot("bottle", {.bone = "bottle", .attachment = "bottle"})
      .Slot("drink", {.bone = "drink", .attachment = "drink"})
      .Slot("jet", {.bone = "jet", .attachment = "jet"});
  writer.Attachment("default", "bottle", "bottle",
                    Writer::Region(kBottleWidth, kBottleHeight, 0, kBottleHeight / 2, 0, "bottle"));
  // The drink's bone is a child of the bottle's, so it rides along without movement keys; full, it
  // reaches from 2 to 42 inside a bottle 56 high.
  writer.Attachment("default", "drink", "drink",
                    Writer::Region(kBottleDrinkWidth, kBottleDrinkHeight, 0, kBottleDrinkHeight / 2, 0, "drink"));
  writer.Attachment("default", "jet", "jet",
                    Writer::Region(kBottleJetWidth, kBottleJetHeight, 0, -kBottleJetHeight / 2, 0, "jet"));
  writer.Event("squirt").Event("squirt_stop").Event("1st_position").Event("2nd_position");
  Json& animation = writer.Animation("bottle");
  // The position under the tap is keyed twice, at 0.3 and 1.3 s, to make the bottle wait; with one
  // key it would drift on during the filling. The repeated front position does the same up to the
  // end at 1.8 s.
  animation["bones"]["bottle"]["translate"] = Json::array(
      {Writer::Key(0, {{"x", kBottleEntry}, {"y", 0}}), Writer::Key(kBottleUnderTap, {{"x", kBottleBack}, {"y", 0}}),
       Writer::Key(kBottleAtBack, {{"x", kBottleBack}, {"y", 0}}),
       Writer::Key(kBottleAtFront, {{"x", kBottleFront}, {"y", 0}}),
       Writer::Key(kBottleEnd, {{"x", kBottleFront}, {"y", 0}})});
  // The jet opens and closes within 0.05 s each, inside the squirt times: fully open from 0.4 to
  // 1.2 s.
  animation["bones"]["jet"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(kBottleSquirt, {{"x", 1}, {"y", 0}}),
                   Writer::Key(kBottleSquirt + 0.05f, {{"x", 1}, {"y", 1}}),
                   Writer::Key(kBottleSquirtStop - 0.05f, {{"x", 1}, {"y", 1}}),
                   Writer::Key(kBottleSquirtStop, {{"x", 1}, {"y", 0}})});
  animation["bones"]["drink"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(kBottleSquirt, {{"x", 1}, {"y", 0}}),
                   Writer::Key(kBottleSquirtStop, {{"x", 1}, {"y", 1}})});
  // Listed by rising time, as Spine expects of keys; the bottle gets to the back place first, so
  // "2nd_position" fires before "1st_position".
  animation["events"] = Json::array({Writer::Key(kBottleSquirt, {{"name", "squirt"}}),
                                     Writer::Key(kBottleSquirtStop, {{"name", "squirt_stop"}}),
                                     Writer::Key(kBottleAtBack, {{"name", "2nd_position"}}),
                                     Writer::Key(kBottleAtFront, {{"name", "1st_position"}})});
  return writer.Text();
}

} // namespace

std::string DinerSkeletonText(const std::string& name)
{
  if (name == "soda")
    return Soda();
  if (name == "shaker")
    return Shaker();
  if (name == "bottle")
    return Bottle();
  return {};
}

bool ParseDinerDescription(const std::string& text, std::string& name, std::string& error)
{
  // The list of names is plain text, so a builder added to the lookup must be added here by hand.
  return ParseSkeletonName(text, DinerSkeletonText, "\"soda\", \"shaker\" or \"bottle\"", name, error);
}

} // namespace Tools
