#include "Tools/Spine/CoffeeShopSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

// One region on one bone; the skin "LVL0" when given, the default one else.
Writer OneRegion(const std::string& name, float width, float height, const std::string& skin = "default")
{
  Writer writer;
  writer.Bone("root").Bone(name, {.parent = "root"});
  writer.Slot(name, {.bone = name, .attachment = name});
  writer.Attachment(skin, name, name, Writer::Region(width, height, 0, 0, 0, name));
  return writer;
}

std::string Scoop()
{
  Writer writer = OneRegion("scoop", 58, 36, "LVL0");
  writer.Animation("Scoop")["bones"]["scoop"]["translate"] =
      Json::array({Writer::Key(0, {{"x", 0}, {"y", 0}}), Writer::Key(0.25f, {{"x", 0}, {"y", -6}}),
                   Writer::Key(0.5f, {{"x", 0}, {"y", 0}})});
  return writer.Text();
}

std::string Work()
{
  Writer writer = OneRegion("grounds", 16, 48);
  writer.Animation("Work")["bones"]["grounds"]["translate"] =
      Json::array({Writer::Key(0, {{"x", -2}, {"y", 0}}), Writer::Key(0.25f, {{"x", 2}, {"y", 0}}),
                   Writer::Key(0.5f, {{"x", -2}, {"y", 0}})});
  writer.Animation("Idle")["bones"]["grounds"]["translate"] = Json::array({Writer::Key(0, {{"x", 0}, {"y", 0}})});
  return writer.Text();
}

std::string Pour()
{
  Writer writer = OneRegion("cup", 58, 36, "LVL0");
  writer.Animation("Pour")["bones"]["cup"]["translate"] =
      Json::array({Writer::Key(0, {{"x", 0}, {"y", 12}}), Writer::Key(0.5f, {{"x", 0}, {"y", 0}})});
  return writer.Text();
}

// The drink's scale from the cup's floor: its bone stands at the floor and
// the region above it. The machine names a drink by the items put in before
// its base, sorted, and then the base: the brew of milk is "Milk_Beans".
std::string Drink()
{
  Writer writer;
  writer.Bone("root").Bone("drink", {.parent = "root", .y = -25});
  writer.Slot("drink", {.bone = "drink", .attachment = "drink"});
  writer.Attachment("default", "drink", "drink", Writer::Region(43, 50, 0, 25, 0, "drink"));
  writer.Animation("Milk")["bones"]["drink"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(0.5f, {{"x", 1}, {"y", 0.34f}})});
  writer.Animation("Milk_Beans")["bones"]["drink"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0.34f}}), Writer::Key(1.0f, {{"x", 1}, {"y", 1}})});
  return writer.Text();
}

// The milk steamer's jug: the jug behind, the milk over it standing on the
// jug's floor; "Half" fills it to half by itself, "Full" on to the brim
// while the steam runs. The jug's look follows the steamer's level.
std::string Jug()
{
  Writer writer;
  writer.Bone("root").Bone("jug", {.parent = "root"}).Bone("milk", {.parent = "root", .y = -20});
  writer.Slot("jug", {.bone = "jug", .attachment = "jug"});
  writer.Slot("milk", {.bone = "milk", .attachment = "milk"});
  writer.Attachment("LVL0", "jug", "jug", Writer::Region(36, 48, 0, 0, 0, "jug"));
  writer.Attachment("LVL1", "jug", "jug", Writer::Region(36, 48, 0, 0, 0, "jug1"));
  writer.Attachment("default", "milk", "milk", Writer::Region(28, 36, 0, 18, 0, "milk"));
  writer.Animation("Half")["bones"]["milk"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(0.5f, {{"x", 1}, {"y", 0.5f}})});
  writer.Animation("Full")["bones"]["milk"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0.5f}}), Writer::Key(1.0f, {{"x", 1}, {"y", 1}})});
  return writer.Text();
}

// The steam over the jug: none while idle, a white puff rising while it
// works, a larger grey one once the milk over-steams. Each animation keys
// every timeline, so a switch between them leaves nothing of the last.
std::string Steam()
{
  Writer writer;
  writer.Bone("root").Bone("steam", {.parent = "root", .y = -16});
  writer.Slot("steam", {.bone = "steam", .attachment = "steam"});
  writer.Attachment("default", "steam", "steam", Writer::Region(24, 32, 0, 16, 0, "steam"));
  auto still = [](float x, float y) { return Json::array({Writer::Key(0, {{"x", x}, {"y", y}})}); };
  auto colour = [](const char* rgba) { return Json::array({Writer::Key(0, {{"color", rgba}})}); };
  Json& idle = writer.Animation("Idle");
  idle["bones"]["steam"]["scale"] = still(0, 0);
  idle["bones"]["steam"]["translate"] = still(0, 0);
  idle["slots"]["steam"]["color"] = colour("ffffffff");
  Json& working = writer.Animation("Working");
  working["bones"]["steam"]["scale"] = still(1, 1);
  working["bones"]["steam"]["translate"] = Json::array(
      {Writer::Key(0, {{"x", 0}, {"y", 0}}), Writer::Key(0.25f, {{"x", 0}, {"y", 3}}), Writer::Key(0.5f, {{"x", 0}, {"y", 0}})});
  working["slots"]["steam"]["color"] = colour("ffffffff");
  Json& over = writer.Animation("OverWorking");
  over["bones"]["steam"]["scale"] = still(1.25f, 1.25f);
  over["bones"]["steam"]["translate"] = still(0, 0);
  over["slots"]["steam"]["color"] = colour("8c8c96ff");
  return writer.Text();
}

// The cream dispenser's cup: the latte's glass, and the cream standing on
// its brim, grown from nothing to its whole height by "Beans_Milk_Cream"
// (the latte's items sorted, then the cream the dispenser adds). The
// cream's look follows the dispenser's level.
std::string CreamCup()
{
  Writer writer;
  writer.Bone("root").Bone("glass", {.parent = "root"}).Bone("cream", {.parent = "root", .y = 19});
  writer.Slot("glass", {.bone = "glass", .attachment = "glass"});
  writer.Slot("cream", {.bone = "cream", .attachment = "cream"});
  writer.Attachment("default", "glass", "glass", Writer::Region(43, 50, 0, 0, 0, "glass"));
  writer.Attachment("LVL0", "cream", "cream", Writer::Region(43, 20, 0, 10, 0, "cream"));
  writer.Attachment("LVL1", "cream", "cream", Writer::Region(43, 20, 0, 10, 0, "cream1"));
  writer.Animation("Beans_Milk_Cream")["bones"]["cream"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 1}, {"y", 0}}), Writer::Key(1.0f, {{"x", 1}, {"y", 1}})});
  return writer.Text();
}

} // namespace

std::string CoffeeShopSkeletonText(const std::string& name)
{
  if (name == "scoop")
    return Scoop();
  if (name == "work")
    return Work();
  if (name == "pour")
    return Pour();
  if (name == "drink")
    return Drink();
  if (name == "jug")
    return Jug();
  if (name == "steam")
    return Steam();
  if (name == "creamcup")
    return CreamCup();
  return {};
}

bool ParseCoffeeShopDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, CoffeeShopSkeletonText, "\"scoop\", \"work\", \"pour\", \"drink\", \"jug\", \"steam\" or \"creamcup\"", name, error);
}

} // namespace Tools
