/*
 * Builds the demo skeletons of a tea samovar and a dumpling line as text, and reads the one-line
 * description that picks one. Most builders fill a local writer with bones, slots, attachments and
 * timelines; the wrap is handed as a table to WriteWrapSkeleton. SamovarCafeSkeletonText chooses
 * the builder, and the parser calls it to test names that stand alone. The cup differs from the
 * rest: it takes an offset, which is checked when the line is read and again before the cup is
 * built.
 */
#include "Tools/Spine/SamovarCafeSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"
#include "Tools/Spine/WrapSkeleton.h"

#include <charconv>
#include <vector>

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

// The limit for both the parsed offset and the one given to SamovarCafeSkeletonText; the parser's
// error wording repeats it as a literal, so change them together.
constexpr int kMostOffset = 300;
constexpr float kCupSpacing = 108;
// Seconds within one pour: the tea runs from kStart to kStop, and the pot is back in place at
// kPour.
constexpr float kStart = 0.2f, kStop = 0.8f, kPour = 1.0f;

// A null name empties the slot. The key at 0 keeps the stream hidden while the pot travels, and
// the last one hides it again as the pot starts back.
Json Attachments(const std::string& name)
{
  return Json::array({Writer::Key(0, {{"name", nullptr}}), Writer::Key(kStart, {{"name", name}}),
                      Writer::Key(kStop, {{"name", nullptr}})});
}

std::string Teapot()
{
  Writer writer;
  // The effect bone hangs on the pot, at the left edge of its 96 wide picture, so it moves and
  // tilts with the spout.
  writer.Bone("root").Bone("pot", {.parent = "root"}).Bone("tea_effect", {.parent = "pot", .x = -48, .y = 4});
  writer.Slot("pot", {.bone = "pot", .attachment = "pot"});
  writer.Attachment("default", "pot", "pot", Writer::Region(96, 64, 0, 0, 0, "pot"));
  writer.Event("Start").Event("Stop");
  for (int cup = 1; cup <= 2; ++cup) {
    // The stream falls from the tilted spout into the cup below.
    const std::string stream = "stream" + std::to_string(cup);
    const float x = cup == 1 ? -kCupSpacing : kCupSpacing;
    // The stream's bone belongs to the root, not the pot, so the stream stays upright while the
    // pot tilts.
    writer.Bone(stream, {.parent = "root", .x = x, .y = -140});
    // With no attachment in the setup pose, the stream stays hidden until a pour shows it.
    writer.Slot(stream, {.bone = stream});
    // Each cup has its own attachment name, but both use the one picture "stream".
    writer.Attachment("default", stream, stream, Writer::Region(8, 150, 0, 0, 0, "stream"));
    Json& pour = writer.Animation("0_" + std::to_string(cup));
    // The spout is left of the pot's centre, so the pot stops to the right of the cup. For cup 1
    // that is -108 + 40 = -68; tilted by 30 degrees, the spout bone lies about 44 further left,
    // near -112 and so close to the stream at -108.
    const float over = x + 40;
    pour["bones"]["pot"]["translate"] = Json::array({Writer::Key(0, {{"x", 0}, {"y", 0}}),
                                                     Writer::Key(kStart, {{"x", over}, {"y", 20}}),
                                                     Writer::Key(kStop, {{"x", over}, {"y", 20}}),
                                                     Writer::Key(kPour, {{"x", 0}, {"y", 0}})});
    pour["bones"]["pot"]["rotate"] =
        Json::array({Writer::Key(0, {{"angle", 0}}), Writer::Key(kStart, {{"angle", 30}}),
                     Writer::Key(kStop, {{"angle", 30}}), Writer::Key(kPour, {{"angle", 0}})});
    pour["slots"][stream]["attachment"] = Attachments(stream);
    // The events share their times with the attachment keys, so whoever listens hears "Start" and
    // "Stop" exactly when the stream appears and goes.
    pour["events"] = Json::array({Writer::Key(kStart, {{"name", "Start"}, {"int", cup}}),
                                  Writer::Key(kStop, {{"name", "Stop"}, {"int", cup}})});
  }
  return writer.Text();
}

std::string Valve()
{
  Writer writer;
  writer.Bone("root").Bone("valve", {.parent = "root"}).Bone("water", {.parent = "root", .y = -30});
  // The water comes first and so is drawn behind the handle. It has no setup attachment: no water
  // shows before "Open" has been played.
  writer.Slot("water", {.bone = "water"}).Slot("valve", {.bone = "valve", .attachment = "valve"});
  writer.Attachment("default", "valve", "valve", Writer::Region(36, 12, 0, 0, 0, "valve"));
  writer.Attachment("default", "water", "water", Writer::Region(8, 40, 0, 0, 0, "water"));
  // One row for each animation: the handle's angles at its start and end, and the water's
  // attachment, null for none.
  const struct {
    const char* name;
    float from, to;
    const char* water;
  } moves[] = {{"Open", 0, 90, "water"}, {"Close", 90, 0, nullptr}};
  for (const auto& move : moves) {
    Json& animation = writer.Animation(move.name);
    animation["bones"]["valve"]["rotate"] =
        Json::array({Writer::Key(0, {{"angle", move.from}}), Writer::Key(0.2f, {{"angle", move.to}})});
    // The water switches at time 0, while the handle still needs 0.2 s to turn. Both branches are
    // wrapped in Json because a string pointer and a null must share one type here.
    animation["slots"]["water"]["attachment"] =
        Json::array({Writer::Key(0, {{"name", move.water ? Json(move.water) : Json(nullptr)}})});
  }
  return writer.Text();
}

// Tea and cup move on separate bones: the tea bone's height scale is the fill level, and the cup
// bone's offset carries both, as the tea is its child.
std::string Cup(int dx)
{
  Writer writer;
  // The tea grows up from the cup's floor, as high as the cup's inside.
  writer.Bone("root").Bone("cup", {.parent = "root"}).Bone("tea", {.parent = "cup", .y = -14});
  writer.Slot("cup", {.bone = "cup", .attachment = "cup"}).Slot("tea", {.bone = "tea", .attachment = "tea"});
  writer.Attachment("default", "cup", "cup", Writer::Region(50, 43, 0, 0, 0, "cup"));
  // The region's centre is 13 up, half its height of 26, so its lower edge rests on the tea bone
  // and scaling raises the surface alone.
  writer.Attachment("default", "tea", "tea", Writer::Region(34, 26, -3, 13, 0, "tea"));
  auto level = [](float time, float height) { return Writer::Key(time, {{"x", 1}, {"y", height}}); };
  auto at = [](float time, float x) { return Writer::Key(time, {{"x", x}, {"y", 0}}); };
  // Each row begins with the level and place the row before it ends on, so the steps play in order
  // without a jump. With dx 120 the cup goes 0 to 120 in "Drag_Half", stays at 120 while
  // "Fill_Full" takes the tea from 0.5 to 1, and returns to 0 in "Drag_Full".
  const struct {
    const char* name;
    float length, teaFrom, teaTo, xFrom, xTo;
  } steps[] = {{"Empty", 0.1f, 0, 0, 0, 0},
               {"Fill_Half", 0.6f, 0, 0.5f, 0, 0},
               {"Drag_Half", 0.3f, 0.5f, 0.5f, 0, float(dx)},
               {"Fill_Full", 1.0f, 0.5f, 1, float(dx), float(dx)},
               {"Drag_Full", 0.3f, 1, 1, float(dx), 0}};
  for (const auto& step : steps) {
    Json& animation = writer.Animation(step.name);
    animation["bones"]["tea"]["scale"] = Json::array({level(0, step.teaFrom), level(step.length, step.teaTo)});
    animation["bones"]["cup"]["translate"] = Json::array({at(0, step.xFrom), at(step.length, step.xTo)});
  }
  return writer.Text();
}

// The dumpling line's machines. The smoker's ham, the slicer's meat and the
// wrap's filling are drawn by the skin of the meat's level, as the
// appliances choose them.
std::string LineSmoker()
{
  Writer writer;
  writer.Bone("root").Bone("ham", {.parent = "root", .y = -6}).Bone("smoke", {.parent = "root", .x = 44, .y = 56});
  // The smoke has no setup attachment, so it appears through an animation.
  writer.Slot("ham", {.bone = "ham", .attachment = "ham"}).Slot("smoke", {.bone = "smoke"});
  // An unskinned copy, such as the smoker at rest, shows the ham too.
  writer.Attachment("default", "ham", "ham", Writer::Region(40, 56, 0, 0, 0, "ham"));
  writer.Attachment("Meat_0lvl", "ham", "ham", Writer::Region(40, 56, 0, 0, 0, "ham"));
  writer.Attachment("default", "smoke", "smoke", Writer::Region(36, 36, 0, 0, 0, "smoke"));
  // At rest the ham hangs still and no smoke rises.
  Json& rest = writer.Animation("Active");
  rest["slots"]["smoke"]["attachment"] = Writer::AttachmentSwitches({{0, ""}});
  // The ham settles from 6 degrees, the widest angle of its swing in "Smoke", to hanging straight.
  rest["bones"]["ham"]["rotate"] = Json::array({Writer::Key(0, {{"angle", 6}}), Writer::Key(0.3f)});
  Json& smoke = writer.Animation("Smoke");
  smoke["slots"]["smoke"]["attachment"] = Writer::AttachmentSwitches({{0, "smoke"}});
  smoke["bones"]["smoke"]["translate"] = Json::array({Writer::Key(0), Writer::Key(1.0f, {{"y", 24}})});
  smoke["bones"]["smoke"]["scale"] = Json::array({Writer::Key(0, {{"x", 0.5f}, {"y", 0.5f}}), Writer::Key(1.0f)});
  // The swing begins and ends at 0 degrees, so repeating it gives no jerk.
  smoke["bones"]["ham"]["rotate"] = Json::array(
      {Writer::Key(0), Writer::Key(0.25f, {{"angle", 6}}), Writer::Key(0.75f, {{"angle", -6}}), Writer::Key(1.0f)});
  return writer.Text();
}

std::string LineSlicer()
{
  Writer writer;
  writer.Bone("root").Bone("meat", {.parent = "root"}).Bone("knife", {.parent = "root", .x = 10, .y = 26});
  writer.Slot("meat", {.bone = "meat", .attachment = "meat"}).Slot("knife", {.bone = "knife", .attachment = "knife"});
  // The meat is in the skin "Meat0" alone; with no such skin set, the slicer shows just its knife.
  writer.Attachment("Meat0", "meat", "meat", Writer::Region(64, 36, 0, 0, 0, "meat"));
  writer.Attachment("default", "knife", "knife", Writer::Region(40, 48, 0, 0, 0, "knife"));
  // Four strokes while the meat goes: an idle slicer, posed at the end,
  // shows its knife alone.
  Json& slice = writer.Animation("slice");
  Json strokes = Json::array();
  // Each stroke takes a quarter second: up at its start, 18 down at its middle. Stroke 1 has keys
  // at 0.25 and 0.375; the key after the loop brings the knife up again at 1.0.
  for (int stroke = 0; stroke < 4; ++stroke) {
    strokes.push_back(Writer::Key(float(stroke) / 4));
    strokes.push_back(Writer::Key((float(stroke) + 0.5f) / 4, {{"y", -18}}));
  }
  strokes.push_back(Writer::Key(1.0f));
  slice["bones"]["knife"]["translate"] = strokes;
  // The meat shrinks in width towards its bone, reaching nothing at the very end.
  slice["bones"]["meat"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 1}}), Writer::Key(1.0f, {{"x", 0}, {"y", 1}})});
  return writer.Text();
}

std::string LineWrap()
{
  return WriteWrapSkeleton({.layers = {{"dough", 84, 42, 0, 0, "add_Dough_00lvl", true},
                                       {"filling", 40, 20, 0, 2, "add_Meat_00lvl"}},
                            .rolled = {"pelmeni", 84, 36},
                            .skins = {"default", "Meat_00lvl"},
                            .wrapping = "wrapping_00lvl",
                            .squashX = 1.15f,
                            .squashY = 0.5f});
}

std::string LinePot()
{
  Writer writer;
  writer.Bone("root").Bone("steam", {.parent = "root", .y = 40});
  writer.Slot("steam", {.bone = "steam", .attachment = "steam"});
  writer.Attachment("default", "steam", "steam", Writer::Region(80, 32, 0, 0, 0, "steam"));
  // The steam ends where it began, so the animation can loop.
  writer.Animation("00lvl_cooker_idle")["bones"]["steam"]["translate"] =
      Json::array({Writer::Key(0), Writer::Key(0.5f, {{"y", 8}}), Writer::Key(1.0f)});
  return writer.Text();
}

// Reads a whole word as an offset. Text after the number, as in "12px", clears ok, and so does a
// value such as 301. The returned value can still be non-zero then, so look at ok before using it.
int Offset(const std::string& word, bool& ok)
{
  int value = 0;
  const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
  ok = failure == std::errc() && end == word.data() + word.size() && value >= -kMostOffset && value <= kMostOffset;
  return value;
}

} // namespace

std::string SamovarCafeSkeletonText(const std::string& name, int dx)
{
  if (name == "teapot")
    return Teapot();
  if (name == "valve")
    return Valve();
  if (name == "smoker")
    return LineSmoker();
  if (name == "slicer")
    return LineSlicer();
  if (name == "wrap")
    return LineWrap();
  if (name == "pot")
    return LinePot();
  // A cup with an offset out of range falls through to the empty text, like an unknown name. The
  // other skeletons ignore dx.
  if (name == "cup" && dx >= -kMostOffset && dx <= kMostOffset)
    return Cup(dx);
  return {};
}

bool ParseSamovarCafeDescription(const std::string& text, std::string& name, int& dx, std::string& error)
{
  std::vector<std::string> words;
  const bool named = ParseSkeletonLine(
      text,
      [](const std::vector<std::string>& line) {
        if (line.size() == 1)
          return line[0] != "cup" && !SamovarCafeSkeletonText(line[0], 0).empty();
        bool ok = false;
        // The comma runs Offset for its ok alone and drops the value, which is read again below.
        return line.size() == 2 && line[0] == "cup" && (Offset(line[1], ok), ok);
      },
      "\"teapot\", \"valve\", \"smoker\", \"slicer\", \"wrap\", \"pot\" or \"cup\" and its offset to the tap "
      "(-300 to 300)", words, error);
  bool ok = false;
  name = named ? words[0] : std::string();
  // The line was already accepted, so ok needs no second look. Without an offset, or on failure,
  // dx becomes 0.
  dx = named && words.size() == 2 ? Offset(words[1], ok) : 0;
  return named;
}

} // namespace Tools
