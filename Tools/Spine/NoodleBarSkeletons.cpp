/*
 * Builds a wok skeleton with pale and fried noodles as two slots on one bone, and picks it by
 * name. Four animations choose which picture shows: "idle" the pale one, "ready" the fried one
 * with a hop, and both again mirrored under "_rev".
 */
#include "Tools/Spine/NoodleBarSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"


namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

// Shows one of the noodles' pictures from the start: an empty name hides.
Json Shown(bool shown, const char* name)
{
  // Both branches are wrapped in Json so that the hidden case is a JSON null; a bare nullptr
  // beside the name would become a null character pointer.
  return Json::array({Writer::Key(0, {{"name", shown ? Json(name) : Json(nullptr)}})});
}

std::string Wok()
{
  Writer writer;
  writer.Bone("root").Bone("toss", {.parent = "root"});
  // The slots start without a picture, so one appears only once an animation sets it.
  for (const char* slot : {"pale", "fried"})
    writer.Slot(slot, {.bone = "toss"});
  for (const char* skin : {"default", "scoop_00lvl"})
    for (const char* slot : {"pale", "fried"})
      writer.Attachment(skin, slot, slot, Writer::Region(94, 36, 0, 0, 0, slot));
  for (const bool mirrored : {false, true}) {
    const std::string suffix = mirrored ? "_rev" : "";
    // The unmirrored animations key a width of 1 too, so that playing one after a "_rev" animation
    // turns the noodles back.
    const Json flip = Json::array({Writer::Key(0, {{"x", mirrored ? -1.0f : 1.0f}, {"y", 1.0f}})});
    Json& idle = writer.Animation("idle" + suffix);
    idle["slots"]["pale"]["attachment"] = Shown(true, "pale");
    idle["slots"]["fried"]["attachment"] = Shown(false, "fried");
    idle["bones"]["toss"]["scale"] = flip;
    Json& ready = writer.Animation("ready" + suffix);
    ready["slots"]["pale"]["attachment"] = Shown(false, "pale");
    ready["slots"]["fried"]["attachment"] = Shown(true, "fried");
    ready["bones"]["toss"]["scale"] = flip;
    // Up 8 by 0.3 s and back by 0.6 s, ending where it began, so it can repeat smoothly.
    ready["bones"]["toss"]["translate"] =
        Json::array({Writer::Key(0), Writer::Key(0.3f, {{"y", 8}}), Writer::Key(0.6f)});
  }
  return writer.Text();
}

} // namespace

std::string NoodleBarSkeletonText(const std::string& name)
{
  if (name == "wok")
    return Wok();
  return {};
}

bool ParseNoodleBarDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, NoodleBarSkeletonText, "\"wok\"", name, error);
}

} // namespace Tools
