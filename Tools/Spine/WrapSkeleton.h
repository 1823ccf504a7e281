#pragma once
#include <string>
#include <vector>

namespace Tools {

// One picture of a wrap: its slot (also its attachment and region name),
// its size and offset, and the animation that puts it on ("" none).
struct SWrapLayer {
  std::string slot;
  float width = 0, height = 0, x = 0, y = 0;
  std::string add{};
  bool pops = false; // the wrap grows as it goes on; else it drops onto it
};

// A wrap made on a table: its layers go on one by one, and the wrapping
// animation squashes the wrap, swapping the layers for the rolled picture
// halfway.
struct SWrapSkeleton {
  std::vector<SWrapLayer> layers;
  bool firstShown = false; // the first layer lies there in the setup pose
  SWrapLayer rolled;
  std::vector<std::string> skins = {"default"}; // each holds every picture
  std::string wrapping;
  float squashX = 1, squashY = 1;
};

std::string WriteWrapSkeleton(const SWrapSkeleton& wrap);

} // namespace Tools
