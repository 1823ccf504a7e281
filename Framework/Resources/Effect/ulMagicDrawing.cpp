/*
 * Keeps one particle draw state and one draw function pointer for the whole program, reached only
 * through these accessors.
 */
#include "Framework/Resources/Effect/ulMagicDrawing.h"

namespace Ulmara::MagicParticles {

namespace {
SParticleDrawState g_state;
ParticleDrawFunction g_draw = nullptr;
} // namespace

SParticleDrawState& DrawState() { return g_state; }
void SetDrawFunction(ParticleDrawFunction function) { g_draw = function; }
ParticleDrawFunction GetDrawFunction() { return g_draw; }

} // namespace Ulmara::MagicParticles
