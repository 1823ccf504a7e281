#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Tools/AnimationWriter.h"
#include "ZarN/Animation/ZA_Animator.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <filesystem>
#include <memory>
#include <string>

// Animator streams (mixes by hand and by value, switches and tracks, nested):
// every entry is loaded as an animated object loads it, with the track packs
// of the folder "Anim" (one pack "Walk" of a float "v", a vector "pos" and a
// rotation "spin"), then played in every loop mode and blended.
namespace {

using namespace Zarn::Animation;

void WriteWalk()
{
  const std::string folder = Fuzz::FolderOnDisk() + "Anim";
  std::filesystem::create_directories(folder);
  Tools::TrackPackWriter pack;
  pack.AddFloatTrack("v", {{0.0f, 0.0f}, {1.0f, 1.0f}});
  pack.AddVectorTrack("pos", {{0.0f, 1.0f, 2.0f, 3.0f}, {2.0f, -1.0f, 0.0f, 4.0f}});
  pack.AddRotationTrack("spin", {{0.0f, 0.0f, 0.0f, 0.0f, 1.0f}, {1.5f, 0.0f, 0.7071f, 0.0f, 0.7071f}});
  std::string error;
  if (!pack.Write(folder + "/Walk.atp", error))
    std::abort();
}

void Play(CAnimator& animator)
{
  static const SAttachment attachments[3] = {{kAttachFloat, "v"}, {kAttachVector, "pos"}, {kAttachRotation, "spin"}};
  SFloatTarget value{};
  SVectorTarget position{};
  SRotationTarget spin{};
  void* targets[3] = {&value, &position, &spin};
  CAnimator::CPlayer* player = animator.CreatePlayer(attachments, targets, 3, nullptr);
  for (int mode : {kLoopClamp, kLoopRepeat, kLoopPingPong}) {
    player->SetLoopMode(mode);
    for (float dt : {0.0f, 0.3f, -1.0f, 0.05f, 2.0f, 1000.0f}) {
      player->Advance(dt);
      value = {};
      position = {};
      spin = {0.0f, Zarn::Qt{0.0f, 0.0f, 0.0f, 1.0f}};
      animator.Apply(player, 1.0f);
    }
    player->SetDirection(mode != kLoopRepeat);
  }
  animator.DestroyPlayer(player);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool written = (WriteWalk(), true);
  (void)written;
  const char* path = Fuzz::PutFile("input.anm", data, size);
  Zarn::VirtualFileSystem::CFile* file = Zarn::VirtualFileSystem::Open(path);
  if (!file)
    return 0;
  // An entry of an unknown kind is skipped, so a stream ends only at its end.
  for (int entry = 0; entry < 64 && !file->IsEof(); ++entry)
    Fuzz::UntilFatal([&] {
      std::unique_ptr<CAnimator> animator(LoadAnimator(file, "Anim", nullptr));
      if (animator)
        Play(*animator);
    });
  Zarn::VirtualFileSystem::Close(file);
  return 0;
}
