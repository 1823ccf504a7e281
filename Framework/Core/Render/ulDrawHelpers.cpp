#include "Framework/Core/Render/ulDrawHelpers.h"

namespace Ulmara {

void DrawScreenQuad(float, float, float, float, uint32_t) {}

void LoadIdentityWorld() {}

} // namespace Ulmara

namespace Ulmara {

void DrawWorldLines(const SVertex*, int) {}

void SetDepthTest(bool) {}

} // namespace Ulmara
