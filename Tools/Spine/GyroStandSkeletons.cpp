/*
 * Answers the name "wrap" with the skeleton text of a two-layer wrap and any other name with an
 * empty string. The parser hands that same lookup on to the shared name parser, so a new name
 * needs a branch in the lookup and a mention in the quoted list.
 */
#include "Tools/Spine/GyroStandSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/WrapSkeleton.h"

namespace Tools {

namespace {

// Layer names, skin names and animation names are matched as text, case included, such as
// "add_Lavash" beside "wrapping".
std::string GyroWrap()
{
  // The level's skin holds the same pictures: a skin change keeps the look.
  return WriteWrapSkeleton({.layers = {{"lavash", 100, 40, 0, 0, "add_Lavash", true},
                                       {"mackerel", 80, 40, 0, 0, "add_Mackerel"}},
                            .rolled = {"rolled", 76, 40},
                            .skins = {"default", "Lavash_00lvl"},
                            .wrapping = "wrapping",
                            .squashX = 0.6f,
                            .squashY = 1.2f});
}

} // namespace

std::string GyroStandSkeletonText(const std::string& name)
{
  if (name == "wrap")
    return GyroWrap();
  return {};
}

bool ParseGyroStandDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, GyroStandSkeletonText, "\"wrap\"", name, error);
}

} // namespace Tools
