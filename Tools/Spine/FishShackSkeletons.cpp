#include "Tools/Spine/FishShackSkeletons.h"

#include "Tools/Spine/SkeletonDescription.h"
#include "Tools/Spine/WrapSkeleton.h"

namespace Tools {

namespace {

std::string FishWrap()
{
  return WriteWrapSkeleton({.layers = {{"tortilla", 100, 40},
                                       {"lettuce", 72, 36, -8, 4, "Add_Lettuce"},
                                       {"fish", 79, 36, 6, -4, "Add_Fish"},
                                       {"salsa", 58, 22, 30, -10, "Add_Salsa"}},
                            .firstShown = true,
                            .rolled = {"rolled", 101, 36},
                            .wrapping = "Roll",
                            .squashX = 0.6f,
                            .squashY = 1.2f});
}

} // namespace

std::string FishShackSkeletonText(const std::string& name)
{
  if (name == "wrap")
    return FishWrap();
  return {};
}

bool ParseFishShackDescription(const std::string& text, std::string& name, std::string& error)
{
  return ParseSkeletonName(text, FishShackSkeletonText, "\"wrap\"", name, error);
}

} // namespace Tools
