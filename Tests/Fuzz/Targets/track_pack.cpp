/*
 * Loads the input as a file of animator tracks and plays it against throwaway targets. Play gives
 * each track an attachment of its own name and kind, then steps one player and applies it after
 * every step.
 */
#include "Tests/Fuzz/Support/FuzzInput.h"

#include "ZarN/Animation/ZA_AnimatorTracks.h"

#include <vector>

namespace {

using namespace Zarn::Animation;

// Every track type other than float and vector counts as a rotation.
int AttachKindOf(int trackType)
{
  switch (trackType) {
  case kTrackFloat: return kAttachFloat;
  case kTrackVector: return kAttachVector;
  default: return kAttachRotation;
  }
}

// Binds every track by its name and plays the pack over its span and past
// both ends, as an animated object would.
void Play(CAnimatorTracks& animator)
{
  const size_t count = animator.tracks.size();
  std::vector<SAttachment> attachments;
  // Sized up front so the addresses put into the targets list stay valid; each track uses only the
  // slot of its own kind.
  std::vector<SFloatTarget> floats(count);
  std::vector<SVectorTarget> vectors(count);
  std::vector<SRotationTarget> rotations(count);
  std::vector<void*> targets;
  for (size_t i = 0; i < count; ++i) {
    const int kind = AttachKindOf(animator.tracks[i].track->type);
    attachments.push_back({kind, animator.tracks[i].name.c_str()});
    targets.push_back(kind == kAttachFloat    ? static_cast<void*>(&floats[i])
                      : kind == kAttachVector ? static_cast<void*>(&vectors[i])
                                              : static_cast<void*>(&rotations[i]));
  }
  CAnimator::CPlayer* player =
      animator.CreatePlayer(attachments.data(), targets.data(), static_cast<int>(count), nullptr);
  // The steps sum to 0, 0.3, -0.7, -0.65, 1.35 and 1001.35.
  for (float dt : {0.0f, 0.3f, -1.0f, 0.05f, 2.0f, 1000.0f}) {
    player->Advance(dt);
    for (size_t i = 0; i < count; ++i) {
      // Cleared before each Apply so that no step builds on the last one's result.
      floats[i] = {};
      vectors[i] = {};
      rotations[i] = {0.0f, Zarn::Qt{0.0f, 0.0f, 0.0f, 1.0f}};
    }
    animator.Apply(player, 1.0f);
  }
  animator.DestroyPlayer(player);
}

} // namespace

// Animation track packs ("ATP" files).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const char* path = Fuzz::PutFile("input.atp", data, size);
  Fuzz::UntilFatal([&] {
    CAnimatorTracks animator(path, nullptr);
    Play(animator);
  });
  return 0;
}
