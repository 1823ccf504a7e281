/*
 * Plays a flip-book of textures along a position running from 0 to 1. The play methods choose a
 * direction, Advance moves the position, and GetFrame turns it into a frame index, then a texture
 * with corner coordinates. Reading a frame changes nothing, so it can be repeated between steps.
 */
#include "Framework/Resources/TexAnim/ulTexAnim.h"

#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"

namespace Ulmara {

void CTexAnim::PlayForward()
{
  // While already playing this only turns the direction; the position restarts just from a stop.
  backward = false;
  if (!playing) {
    position = 0.0f;
    playing = true;
  }
}

void CTexAnim::PlayBackward()
{
  backward = true;
  if (!playing) {
    position = 1.0f;
    playing = true;
  }
}

int CTexAnim::GetFrameIndex() const
{
  const int count = static_cast<int>(frames.size());
  if (count == 0)
    return -1;
  // Kept in range before the conversion: a position set from outside may be
  // anything.
  const float at = static_cast<float>(frameCount) * position;
  // Negated so that a NaN position also gives frame 0 instead of reaching the cast.
  if (!(at >= 1.0f))
    return 0;
  if (at >= static_cast<float>(count - 1))
    return count - 1;
  return static_cast<int>(at);
}

void CTexAnim::GetFrame(STexAnimFrame& out) const
{
  out = STexAnimFrame{};
  const int index = GetFrameIndex();
  if (index < 0)
    return;
  const SFrame& frame = frames[static_cast<size_t>(index)];
  out.texture = frame.texture;
  float uA = frame.uA, vA = frame.vA, uB = frame.uB, vB = frame.vB;
  if (frame.texture && frame.texture->IsLoaded()) {
    const Zarn::VideoMemory::CTexture* texture = frame.texture->GetTexture();
    if (texture->textureWidth > 0 && texture->textureHeight > 0 &&
        (texture->imageWidth < texture->textureWidth || texture->imageHeight < texture->textureHeight)) {
      // A 96-pixel-wide image in a 128-wide texture gives su = 0.75, so uB = 1 becomes 0.75 and
      // the padding stays out of view.
      const float su = static_cast<float>(texture->imageWidth) / static_cast<float>(texture->textureWidth);
      const float sv = static_cast<float>(texture->imageHeight) / static_cast<float>(texture->textureHeight);
      uA *= su;
      uB *= su;
      vA *= sv;
      vB *= sv;
    }
  }
  const float corners[4][2] = {{uA, vA}, {uB, vA}, {uB, vB}, {uA, vB}};
  for (int i = 0; i < 4; ++i) {
    out.uv[i][0] = corners[i][0];
    out.uv[i][1] = corners[i][1];
  }
}

void CTexAnim::Advance(float dt)
{
  if (!playing || paused)
    return;
  position += backward ? -speed * dt : speed * dt;
  // Looping forward, 1.25 wraps to 0.25; backward, -0.25 wraps to 0.75.
  if (position >= 1.0f || position < 0.0f) {
    if (loop)
      position += backward ? 1.0f : -1.0f;
    else
      playing = false;
  }
}

} // namespace Ulmara
