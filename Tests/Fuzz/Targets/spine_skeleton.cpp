#include "Tests/Fuzz/Support/FuzzInput.h"
#include "Tests/Fuzz/Support/SpineHost.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"

#include <string>

namespace Sp = Platform::Spine;

// Spine skeletons (".json") read against a fixed atlas, then posed: every
// skin is put on and every animation played for a while, as a Spine
// animation on screen is.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::InstallSpineHooks();
  static const std::unique_ptr<Sp::Atlas> atlas = Sp::Atlas::CreateFromText(Fuzz::kSpineAtlas, "", nullptr);
  const std::string text(reinterpret_cast<const char*>(data), size);
  Fuzz::UntilFatal([&] {
    Sp::SkeletonJson json(atlas.get());
    std::unique_ptr<Sp::SkeletonData> skeletonData = json.ReadSkeletonData(text);
    if (!skeletonData)
      return;
    Sp::Skeleton skeleton(*skeletonData);
    for (const auto& skin : skeletonData->skins)
      skeleton.SetSkin(skin.get());
    Sp::AnimationStateData stateData(*skeletonData);
    Sp::AnimationState state(stateData);
    for (const auto& animation : skeletonData->animations) {
      state.SetAnimation(0, animation.get(), true);
      for (float dt : {0.0f, 0.1f, 0.7f, 5.0f}) {
        state.Update(dt);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
      }
    }
  });
  return 0;
}
