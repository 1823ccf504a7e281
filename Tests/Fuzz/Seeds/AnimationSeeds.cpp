/*
 * Builds seed inputs for the track_pack and animator fuzz targets with the writers from Tools. The
 * animator entries nest, with later ones holding earlier ones as children, and a seed is one or
 * more entries joined end to end.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Tools/AnimationWriter.h"

SR_FUZZ_SEEDS(track_pack)
{
  Tools::TrackPackWriter pack;
  pack.AddFloatTrack("Alpha", {{0.0f, 0.0f}, {0.5f, 1.0f}, {2.0f, 0.25f}});
  pack.AddVectorTrack("Position", {{0.0f, 1.0f, 2.0f, 3.0f}, {1.0f, -1.0f, 0.0f, 4.0f}});
  pack.AddRotationTrack("Spin", {{0.0f, 0.0f, 0.0f, 0.0f, 1.0f}, {1.5f, 0.0f, 0.7071f, 0.0f, 0.7071f}});
  pack.AddFloatTrack("Still", {{0.25f, 3.0f}});
  // A pack without tracks is a seed of its own.
  Tools::TrackPackWriter empty;
  return {pack.Build(), empty.Build()};
}

SR_FUZZ_SEEDS(animator)
{
  const Tools::AnimatorEntry walk = Tools::MakeTracksEntry("Walk");
  const Tools::AnimatorEntry byHand =
      Tools::MakeMixByHandEntry(true, {{0.5f, "", 1.0f, walk}, {0.25f, "Lean", 2.0f, walk}});
  const Tools::AnimatorEntry byValue =
      Tools::MakeMixByValueEntry(0.5f, "Speed", false, {{0.0f, 1.0f, walk}, {1.0f, 0.5f, byHand}});
  // The deepest seed: choice holds byValue, which holds byHand, which holds walk.
  const Tools::AnimatorEntry choice = Tools::MakeSwitchEntry(false, {{"Idle", 0, 1.0f, walk}, {"Run", 1, 2.0f, byValue}});
  // Sits between two mixes in the second seed, so there is still data to read after it.
  const Tools::AnimatorEntry unknown = Tools::MakeAnimatorEntry("Unknown", 0x0100, {1, 2, 3, 4});
  auto stream = [](std::initializer_list<Tools::AnimatorEntry> entries) {
    Fuzz::Seed bytes;
    for (const Tools::AnimatorEntry& entry : entries)
      bytes.insert(bytes.end(), entry.begin(), entry.end());
    return bytes;
  };
  return {stream({walk}), stream({byHand, unknown, byValue}), stream({choice, walk})};
}
