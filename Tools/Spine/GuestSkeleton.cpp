#include "Tools/Spine/GuestSkeleton.h"

#include "Tools/Spine/SpineWriter.h"

#include <set>
#include <sstream>

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

// Angles in degrees, counter-clockwise; the arms hang from the shoulders, so
// the left arm rises outwards with negative angles.
struct SAngle {
  float time, angle;
};
struct SOffset {
  float time, x, y;
};
struct SColour {
  float time;
  const char* rgba;
};

// One animation's keys; a timeline left empty holds the setup pose, so that
// nothing an earlier animation left (a raised arm, a red face) stays.
struct SMotion {
  std::vector<SAngle> body{}, head{}, armL{}, armR{};
  std::vector<SOffset> bodyMove{}, bodyScale{};
  std::vector<SColour> face{};
  bool frown = false;  // the angry face in place of the look's own head
  float eventAt = -1;  // "side"
};

Json Angles(const std::vector<SAngle>& keys)
{
  Json out = Json::array();
  for (const SAngle& key : keys)
    out.push_back(Writer::Key(key.time, {{"angle", key.angle}}));
  if (keys.empty())
    out.push_back(Writer::Key(0, {{"angle", 0}}));
  return out;
}

Json Offsets(const std::vector<SOffset>& keys, float neutral)
{
  Json out = Json::array();
  for (const SOffset& key : keys)
    out.push_back(Writer::Key(key.time, {{"x", key.x}, {"y", key.y}}));
  if (keys.empty())
    out.push_back(Writer::Key(0, {{"x", neutral}, {"y", neutral}}));
  return out;
}

void AddMotion(Writer& writer, const std::string& name, const SMotion& motion)
{
  Json& animation = writer.Animation(name);
  Json& bones = animation["bones"];
  bones["body"]["rotate"] = Angles(motion.body);
  bones["body"]["translate"] = Offsets(motion.bodyMove, 0);
  bones["body"]["scale"] = Offsets(motion.bodyScale, 1);
  bones["head"]["rotate"] = Angles(motion.head);
  bones["armL"]["rotate"] = Angles(motion.armL);
  bones["armR"]["rotate"] = Angles(motion.armR);
  Json colours = Json::array();
  for (const SColour& key : motion.face)
    colours.push_back(Writer::Key(key.time, {{"color", key.rgba}}));
  if (motion.face.empty())
    colours.push_back(Writer::Key(0, {{"color", "ffffffff"}}));
  animation["slots"]["head"]["color"] = colours;
  animation["slots"]["head"]["attachment"] = Writer::AttachmentSwitches({{0, motion.frown ? "head_angry" : "head"}});
  if (motion.eventAt >= 0)
    animation["events"] = Json::array({Writer::Key(motion.eventAt, {{"name", "side"}})});
}

void AddLook(Writer& writer, const std::string& skin, const std::string& look)
{
  writer.Attachment(skin, "body", "body", Writer::Region(110, 160, 0, 0, 0, look + "/body"));
  writer.Attachment(skin, "head", "head", Writer::Region(80, 80, 0, 0, 0, look + "/head"));
  writer.Attachment(skin, "head", "head_angry", Writer::Region(80, 80, 0, 0, 0, look + "/head_angry"));
  // Hanging from the shoulder, hand at the bottom.
  for (const char* arm : {"armL", "armR"})
    writer.Attachment(skin, arm, "arm", Writer::Region(26, 84, 0, -36, 0, look + "/arm"));
}

} // namespace

std::string GuestSkeletonText(const std::vector<std::string>& looks)
{
  Writer writer;
  writer.Bone("root")
      .Bone("body", {.parent = "root", .y = -32})
      .Bone("head", {.parent = "body", .y = 110})
      .Bone("armL", {.parent = "body", .length = 78, .x = -48, .y = 58})
      .Bone("armR", {.parent = "body", .length = 78, .x = 48, .y = 58});
  writer.Slot("body", {.bone = "body", .attachment = "body"})
      .Slot("armL", {.bone = "armL", .attachment = "arm"})
      .Slot("armR", {.bone = "armR", .attachment = "arm"})
      .Slot("head", {.bone = "head", .attachment = "head"});
  for (size_t i = 0; i < looks.size(); ++i) {
    if (i == 0)
      AddLook(writer, "default", looks[i]);
    AddLook(writer, looks[i], looks[i]);
  }
  writer.Event("side");

  // Standing at the counter, content: breathing, the arms a little loose.
  AddMotion(writer, "idle",
            {.armL = {{0, 0}, {0.8f, -3}, {1.6f, 0}},
             .armR = {{0, 0}, {0.8f, 3}, {1.6f, 0}},
             .bodyScale = {{0, 1, 1}, {0.8f, 1, 1.03f}, {1.6f, 1, 1}}});
  // Waiting longer: a hand on the hip, looking round, weight shifting.
  AddMotion(writer, "wait",
            {.body = {{0, 0}, {0.6f, 2}, {1.2f, 0}, {1.8f, -2}, {2.4f, 0}},
             .head = {{0, 0}, {0.6f, 9}, {1.2f, 0}, {1.8f, -9}, {2.4f, 0}},
             .armL = {{0, -28}, {2.4f, -28}},
             .armR = {{0, 0}, {0.3f, 12}, {0.6f, 0}, {0.9f, 12}, {1.2f, 0}, {2.4f, 0}}});
  // Served: a hop with both arms up.
  AddMotion(writer, "happy",
            {.armL = {{0, 0}, {0.2f, -150}, {0.4f, -150}, {0.6f, 0}},
             .armR = {{0, 0}, {0.2f, 150}, {0.4f, 150}, {0.6f, 0}},
             .bodyMove = {{0, 0, 0}, {0.25f, 0, 24}, {0.5f, 0, 0}}});
  // Out of patience: frowning and red in the face, fists on the hips,
  // shaking the head. It plays again and again while the guest is angry, so
  // the face stays red from its first key on.
  AddMotion(writer, "angry",
            {.head = {{0, -8}, {0.1f, 8}, {0.2f, -8}, {0.3f, 8}, {0.4f, -8}, {0.8f, 0}},
             .armL = {{0, -35}, {0.8f, -35}},
             .armR = {{0, 35}, {0.8f, 35}},
             .face = {{0, "ff7a7aff"}, {0.3f, "ff5a5aff"}, {0.8f, "ff7a7aff"}},
             .frown = true});
  // Walking in and out: swinging arms, a bob and a sway.
  AddMotion(writer, "walking",
            {.body = {{0, -4}, {0.3f, 4}, {0.6f, -4}},
             .armL = {{0, 25}, {0.3f, -25}, {0.6f, 25}},
             .armR = {{0, -25}, {0.3f, 25}, {0.6f, -25}},
             .bodyMove = {{0, 0, 0}, {0.15f, 0, 8}, {0.3f, 0, 0}, {0.45f, 0, 8}, {0.6f, 0, 0}}});
  // Leaving: turning towards the way out; "side" starts the walk.
  AddMotion(writer, "turning",
            {.head = {{0, 0}, {0.3f, 10}, {0.6f, 0}},
             .armL = {{0, 0}, {0.3f, 15}, {0.6f, 0}},
             .bodyScale = {{0, 1, 1}, {0.3f, 0.9f, 1}, {0.6f, 1, 1}},
             .eventAt = 0.3f});
  AddMotion(writer, "turning_back", {.head = {{0, 0}, {0.3f, -10}}, .eventAt = 0.3f});
  return writer.Text();
}

bool ParseGuestDescription(const std::string& text, std::vector<std::string>& looks, std::string& error)
{
  looks.clear();
  std::istringstream in(text);
  std::string line;
  std::set<std::string> seen;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string keyword, name, extra;
    if (!(words >> keyword))
      continue;
    if (keyword != "look" || !(words >> name) || (words >> extra)) {
      error = "line " + std::to_string(number) + ": expected \"look <name>\"";
      return false;
    }
    if (name == "default") {
      error = "line " + std::to_string(number) + ": \"default\" is the first look's own skin";
      return false;
    }
    if (!seen.insert(name).second) {
      error = "line " + std::to_string(number) + ": look \"" + name + "\" given twice";
      return false;
    }
    looks.push_back(name);
  }
  if (looks.empty()) {
    error = "no look";
    return false;
  }
  return true;
}

} // namespace Tools
