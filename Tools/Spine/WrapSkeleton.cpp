#include "Tools/Spine/WrapSkeleton.h"

#include "Tools/Spine/SpineWriter.h"

namespace Tools {

std::string WriteWrapSkeleton(const SWrapSkeleton& wrap)
{
  using Writer = SpineSkeletonWriter;
  using Json = Writer::Json;
  Writer writer;
  writer.Bone("root").Bone("wrap", {.parent = "root"});
  std::vector<SWrapLayer> pictures = wrap.layers;
  pictures.push_back(wrap.rolled);
  for (size_t i = 0; i < pictures.size(); ++i)
    writer.Slot(pictures[i].slot, {.bone = "wrap", .attachment = i == 0 && wrap.firstShown ? pictures[i].slot : ""});
  for (const std::string& skin : wrap.skins)
    for (const SWrapLayer& picture : pictures)
      writer.Attachment(skin, picture.slot, picture.slot,
                        Writer::Region(picture.width, picture.height, picture.x, picture.y, 0, picture.slot));
  for (const SWrapLayer& layer : wrap.layers) {
    if (layer.add.empty())
      continue;
    Json& add = writer.Animation(layer.add);
    add["slots"][layer.slot]["attachment"] = Writer::AttachmentSwitches({{0, layer.slot.c_str()}});
    if (layer.pops)
      add["bones"]["wrap"]["scale"] = Json::array({Writer::Key(0, {{"x", 0.8f}, {"y", 0.8f}}), Writer::Key(0.2f)});
    else
      add["bones"]["wrap"]["translate"] = Json::array({Writer::Key(0, {{"y", 6}}), Writer::Key(0.2f)});
  }
  Json& wrapping = writer.Animation(wrap.wrapping);
  for (const SWrapLayer& layer : wrap.layers)
    wrapping["slots"][layer.slot]["attachment"] = Writer::AttachmentSwitches({{0, layer.slot.c_str()}, {0.5f, ""}});
  wrapping["slots"][wrap.rolled.slot]["attachment"] = Writer::AttachmentSwitches({{0, ""}, {0.5f, wrap.rolled.slot.c_str()}});
  wrapping["bones"]["wrap"]["scale"] = Json::array(
      {Writer::Key(0), Writer::Key(0.25f, {{"x", wrap.squashX}, {"y", wrap.squashY}}), Writer::Key(0.5f)});
  return writer.Text();
}

} // namespace Tools
