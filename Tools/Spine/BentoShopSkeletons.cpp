/*
 * Builds the Spine text of two skeletons, a wrap and a cup, and picks one by its short name. The
 * wrap goes as plain data to WriteWrapSkeleton, while the cup is put together call by call on a
 * writer. The names are tested in the lookup and listed again in the parser's text, so both change
 * together.
 */
#include "Tools/Spine/BentoShopSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/SpineWriter.h"
#include "Tools/Spine/WrapSkeleton.h"

namespace Tools {

namespace {

using Writer = SpineSkeletonWriter;
using Json = Writer::Json;

std::string BentoWrap()
{
  // Nothing shows in the setup pose: an empty place stays bare. The level's
  // skin holds the same pictures: a skin change keeps the look.
  return WriteWrapSkeleton({.layers = {{"dough", 90, 40, 0, 0, "add_Dough_00lvl", true},
                                       {"pork", 50, 24, 0, 2, "add_Pork"}},
                            .rolled = {"dumplings", 90, 40},
                            .skins = {"default", "fish_00lvl_pork_00lvl"},
                            .wrapping = "wrapping_00lvl",
                            .squashX = 1.2f,
                            .squashY = 0.5f});
}

std::string Cup()
{
  Writer writer;
  // The ice grows up from the cup's rim.
  writer.Bone("root").Bone("cup", {.parent = "root"}).Bone("ice", {.parent = "cup", .y = 12});
  // Spine draws slots in this order, so the cup covers the lowest 4 units of the ice.
  writer.Slot("ice", {.bone = "ice", .attachment = "ice"}).Slot("cup", {.bone = "cup", .attachment = "cup"});
  writer.Attachment("default", "cup", "cup", Writer::Region(64, 44, 0, -10, 0, "cup"));
  writer.Attachment("default", "ice", "ice", Writer::Region(60, 36, 0, 14, 0, "ice_white"));
  // This skin holds the ice alone; Spine takes the cup, missing here, from the default skin.
  writer.Attachment("WhiteIce", "ice", "ice", Writer::Region(60, 36, 0, 14, 0, "ice_white"));
  writer.Attachment("SyrupIce", "ice", "ice", Writer::Region(60, 36, 0, 14, 0, "ice_syrup"));
  // The last key gives no scale, which Spine reads as 1: full size.
  writer.Animation("filling_00lvl")["bones"]["ice"]["scale"] =
      Json::array({Writer::Key(0, {{"x", 0}, {"y", 0}}), Writer::Key(1.0f)});
  return writer.Text();
}

} // namespace

std::string BentoShopSkeletonText(const std::string& name)
{
  if (name == "wrap")
    return BentoWrap();
  if (name == "cup")
    return Cup();
  return {};
}

bool ParseBentoShopDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, BentoShopSkeletonText, "\"wrap\" or \"cup\"", name, error);
}

} // namespace Tools
