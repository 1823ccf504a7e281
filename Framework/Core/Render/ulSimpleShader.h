#pragma once
#include "Framework/Core/Render/ulShaderInterface.h"

namespace Ulmara {

// The framework's default shader resource (resident group "System"): one
// texture times the vertex colour through the matrix. Particles and Spine
// skeletons draw with it.
constexpr const char* kSimpleShaderName = "Shader:System.Shaders.Simple";

struct SSimpleShader {
  SShaderProgram* holder = nullptr;
  ShaderInterface_VS_mat_PS_tex* shader = nullptr;
  explicit operator bool() const { return holder != nullptr; }
};

// The loaded simple shader of the current resource manager. Empty, with one
// log line, while it is missing, not loaded or not a "VS_mat_PS_tex" shader:
// callers then draw nothing.
SSimpleShader FindSimpleShader();

} // namespace Ulmara
