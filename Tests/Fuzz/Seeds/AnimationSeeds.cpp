#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Tools/AnimationWriter.h"

SR_FUZZ_SEEDS(track_pack)
{
  Tools::TrackPackWriter pack;
  pack.AddFloatTrack("Alpha", {{0.0f, 0.0f}, {0.5f, 1.0f}, {2.0f, 0.25f}});
  pack.AddVectorTrack("Position", {{0.0f, 1.0f, 2.0f, 3.0f}, {1.0f, -1.0f, 0.0f, 4.0f}});
  pack.AddRotationTrack("Spin", {{0.0f, 0.0f, 0.0f, 0.0f, 1.0f}, {1.5f, 0.0f, 0.7071f, 0.0f, 0.7071f}});
  pack.AddFloatTrack("Still", {{0.25f, 3.0f}});
  Tools::TrackPackWriter empty;
  return {pack.Build(), empty.Build()};
}
