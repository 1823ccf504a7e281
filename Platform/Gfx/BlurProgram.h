#pragma once
#include "Platform/Gfx/Program.h"

// The screen blur's two forms. BlurShader_PS runs the integer one where the
// sampler allows it and the float one elsewhere; both are exposed so that
// tests can draw with either.
namespace Platform::Gfx {

// The reference: nine bilinear taps through SampleSpan, in float.
void BlurFloatPS(const PixelSpan& span);

// The same filter in integers (see BlurProgram.cpp); false, with nothing
// written, when the sampler or the coordinates need the float form.
bool BlurIntegerPS(const PixelSpan& span);

} // namespace Platform::Gfx
