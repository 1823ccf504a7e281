/*
 * Builds the Spine text of three skeletons and picks one by name: a wheel that turns in steps, a
 * box whose lid flies off, and a card that appears, floats and turns over. Each builder fills its
 * own local writer with bones, slots and pictures before the animations, then returns the text, so
 * calls share no state. Small helpers turn pairs of time and value into timeline keys. The parser
 * reuses the lookup, so a new name goes into both the lookup and the parser's message.
 */
#include "Tools/Spine/LootBoxSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

// The 36 and 126 degrees in the wheel's code are written for ten frames, so another count needs
// those angles changed too.
constexpr int kWheelFrames = 10;
constexpr float kWheelRadius = 150;
constexpr float kStepTurn = 0.5f, kStepHold = 0.3f;

// Keys come out in the order given, here and in the two helpers below, so list the pairs by rising
// time. One value serves both axes, which keeps the picture's proportions.
Json Scales(std::initializer_list<std::array<float, 2>> keys)
{
  Json out = Json::array();
  for (const auto& [time, scale] : keys)
    out.push_back(Writer::Key(time, {{"x", scale}, {"y", scale}}));
  return out;
}

// The value is the height; x stays 0, so these moves are purely vertical.
Json Moves(std::initializer_list<std::array<float, 2>> keys)
{
  Json out = Json::array();
  for (const auto& [time, y] : keys)
    out.push_back(Writer::Key(time, {{"x", 0}, {"y", y}}));
  return out;
}

Json Angles(std::initializer_list<std::array<float, 2>> keys)
{
  Json out = Json::array();
  for (const auto& [time, angle] : keys)
    out.push_back(Writer::Key(time, {{"angle", angle}}));
  return out;
}

std::string Wheel()
{
  Writer writer;
  writer.Bone("root").Bone("disc", {.parent = "root"});
  writer.Slot("disc", {.bone = "disc", .attachment = "disc"});
  writer.Attachment("default", "disc", "disc", Writer::Region(380, 380, 0, 0, 0, "disc"));
  for (int frame = 1; frame <= kWheelFrames; ++frame) {
    // Frame 1 stands at 126 degrees, up and to the left, and frame 10 at 126 + 324 = 450, which is
    // 90 degrees, the top.
    const float degrees = 126.0f + 36.0f * float(frame - 1);
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const std::string bone = "frame" + std::to_string(frame), slot = "itemframe" + std::to_string(frame);
    // Taking off 90 degrees points the top of the picture away from the centre, so the frame at
    // the top stands upright.
    writer.Bone(bone, {.parent = "disc", .x = kWheelRadius * std::cos(radians), .y = kWheelRadius * std::sin(radians),
                       .rotation = degrees - 90.0f});
    writer.Slot(slot, {.bone = bone, .attachment = "itemframe"});
    writer.Attachment("default", slot, "itemframe", Writer::Region(72, 72, 0, 0, 0, "itemframe"));
  }
  writer.Event("new_loot");
  // Counter-clockwise a tenth at a time: the frame before comes to the top.
  Json& animation = writer.Animation("animation");
  Json keys = Json::array(), events = Json::array();
  for (int step = 0; step < kWheelFrames; ++step) {
    // A step takes 0.8 s: step 2 starts at 1.6 s at 72 degrees and reaches 108 at 2.1 s. The next
    // step's first key repeats that angle at 2.4 s, which makes the pause.
    const float start = float(step) * (kStepTurn + kStepHold);
    keys.push_back(Writer::Key(start, {{"angle", 36.0f * float(step)}}));
    keys.push_back(Writer::Key(start + kStepTurn, {{"angle", 36.0f * float(step + 1)}}));
    events.push_back(Writer::Key(start + kStepTurn, {{"name", "new_loot"}}));
  }
  // Holds the last stop from 7.7 s to 8 s, as long as the others. A full turn looks like the
  // start, so a repeat joins without a jump.
  keys.push_back(Writer::Key(float(kWheelFrames) * (kStepTurn + kStepHold), {{"angle", 360}}));
  animation["bones"]["disc"]["rotate"] = keys;
  animation["events"] = events;
  return writer.Text();
}

std::string Box()
{
  Writer writer;
  // The lid hangs on the box's bone, so the box's moves, turns and scaling carry it along, and the
  // lid's own keys come on top.
  writer.Bone("root").Bone("box", {.parent = "root"}).Bone("lid", {.parent = "box", .y = 62});
  writer.Slot("box", {.bone = "box", .attachment = "box"}).Slot("lid", {.bone = "lid", .attachment = "lid"});
  writer.Attachment("default", "box", "box", Writer::Region(160, 120, 0, 0, 0, "box"));
  writer.Attachment("default", "lid", "lid", Writer::Region(180, 50, 0, 0, 0, "lid"));
  writer.Event("explosion");
  // Rising from below with an overshoot; the dialog grows the object itself.
  Json& popup = writer.Animation("popup");
  popup["bones"]["box"]["translate"] = Moves({{0, -80}, {0.6f, 10}, {1.0f, 0}});
  popup["bones"]["box"]["scale"] = Scales({{0, 0.6f}, {0.6f, 1.08f}, {1.0f, 1}});
  // A hop while the wheel stops on a prize.
  Json& jump = writer.Animation("jump");
  jump["bones"]["box"]["translate"] = Moves({{0, 0}, {0.2f, 26}, {0.4f, 0}});
  jump["bones"]["lid"]["rotate"] = Angles({{0, 0}, {0.2f, 8}, {0.4f, 0}});
  // Shaking, then the lid flies off and fades as the box bursts.
  Json& open = writer.Animation("open");
  open["bones"]["box"]["rotate"] =
      Angles({{0, 0}, {0.1f, -6}, {0.2f, 6}, {0.3f, -6}, {0.4f, 6}, {0.5f, 0}, {1.2f, 0}});
  // The second key repeats the rest position at 0.5 s. Without it the lid would start drifting
  // away at 0 s, during the shaking.
  open["bones"]["lid"]["translate"] = Moves({{0, 0}, {0.5f, 0}, {0.8f, 180}, {1.2f, 260}});
  open["bones"]["lid"]["rotate"] = Angles({{0, 0}, {0.5f, 0}, {1.2f, -40}});
  // The last two hex digits are the opacity: the lid stays solid until 0.8 s and is gone by 1.2 s,
  // while still rising.
  open["slots"]["lid"]["color"] =
      Json::array({Writer::Key(0, {{"color", "ffffffff"}}), Writer::Key(0.8f, {{"color", "ffffffff"}}),
                   Writer::Key(1.2f, {{"color", "ffffff00"}})});
  // 0.5 s is also when the shaking ends and the lid leaves, so the three times must be changed
  // together.
  open["events"] = Json::array({Writer::Key(0.5f, {{"name", "explosion"}})});
  return writer.Text();
}

std::string Card()
{
  Writer writer;
  writer.Bone("root").Bone("card", {.parent = "root"});
  writer.Slot("card", {.bone = "card", .attachment = "card"});
  writer.Attachment("default", "card", "card", Writer::Region(180, 240, 0, 0, 0, "card"));
  const auto appear = [&](const std::string& name) {
    writer.Animation(name)["bones"]["card"]["scale"] = Scales({{0, 0.05f}, {0.35f, 1.1f}, {0.5f, 1}});
  };
  const auto floating = [&](const std::string& name) {
    writer.Animation(name)["bones"]["card"]["translate"] = Moves({{0, 0}, {1.0f, 8}, {2.0f, 0}});
  };
  // Turned over to show the gems it was exchanged for.
  const auto exchange = [&](const std::string& name) {
    Json& turn = writer.Animation(name)["bones"]["card"]["scale"];
    // Only the width shrinks, to 0.02 at 0.3 s, so the card seems to stand edge-on before it
    // widens again. The picture itself stays the same.
    turn = Json::array({Writer::Key(0, {{"x", 1}, {"y", 1}}), Writer::Key(0.3f, {{"x", 0.02f}, {"y", 1}}),
                        Writer::Key(0.6f, {{"x", 1}, {"y", 1}})});
  };
  // The empty suffix gives plain "appear" and "floating". The names added after the loop do not
  // fit this pattern of pairs.
  for (const char* suffix : {"", "_diamonds", "_refill", "_levelup", "_exchange", "_refill_exchange"}) {
    appear(std::string("appear") + suffix);
    floating(std::string("floating") + suffix);
  }
  floating("floating_exchanged_diamonds");
  exchange("get_diamonds_exchange");
  exchange("get_diamonds_refill_exchange");
  return writer.Text();
}

} // namespace

std::string LootBoxSkeletonText(const std::string& name)
{
  if (name == "wheel")
    return Wheel();
  if (name == "box")
    return Box();
  if (name == "card")
    return Card();
  return {};
}

bool ParseLootBoxDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, LootBoxSkeletonText, "one of \"wheel\", \"box\" or \"card\"", name, error);
}

} // namespace Tools
