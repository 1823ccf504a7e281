#pragma once
#include "Src/Game/ovGeometry.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZViewport.h"

namespace Ovenfly {

// Draws within the rectangle's visible width, then lets drawing reach the
// whole screen again.
template <class F>
void DrawScissored(const SScissorRect& clip, F draw)
{
  Zarn::Render::SetScissor(clip.x, clip.y, clip.visibleWidth, clip.height);
  draw();
  Zarn::Render::EndScissor();
}

} // namespace Ovenfly
