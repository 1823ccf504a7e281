#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/TexAnim/ulResourceTexAnim.h"

// Flip-book texture animations (".tax") as the resource kind "TexAnim" loads
// them, then played forwards, backwards and looping, as an animated sprite
// plays its copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  auto resource = Fuzz::LoadResource<Ulmara::CResourceTexAnim>(Fuzz::PutFile("input.tax", data, size));
  if (!resource || !resource->GetTexAnim())
    return 0;
  for (bool loop : {false, true}) {
    Ulmara::CTexAnim anim(*resource->GetTexAnim());
    anim.loop = loop;
    anim.PlayForward();
    for (float dt : {0.0f, 0.3f, 1.7f, 1000.0f}) {
      anim.Advance(dt);
      anim.GetFrameIndex();
    }
    anim.PlayBackward();
    anim.Advance(0.5f);
    anim.GetFrameIndex();
  }
  return 0;
}
