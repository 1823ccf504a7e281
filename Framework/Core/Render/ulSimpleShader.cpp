#include "Framework/Core/Render/ulSimpleShader.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulResourceShader.h"
#include "Platform/System/Log.h"

namespace Ulmara {

SSimpleShader FindSimpleShader()
{
  // Looked up on every draw: the manager and its resources come and go with
  // application states, so a kept pointer could outlive them.
  static bool s_bWarned = false;
  CResourceManager* manager = CResourceManager::GetInstance();
  auto* resource = manager && manager->HasResource(kSimpleShaderName)
                       ? dynamic_cast<CResourceShader*>(manager->FindResource(kSimpleShaderName))
                       : nullptr;
  SShaderProgram* holder = resource ? resource->GetProgram() : nullptr;
  auto* shader = holder ? dynamic_cast<ShaderInterface_VS_mat_PS_tex*>(holder->shaderInterface) : nullptr;
  if (!shader) {
    if (!s_bWarned)
      Platform::System::LogTagged("render", "%s is missing, not loaded or not a VS_mat_PS_tex shader: "
                                            "particles and skeletons are not drawn", kSimpleShaderName);
    s_bWarned = true;
    return {};
  }
  s_bWarned = false;
  return {holder, shader};
}

} // namespace Ulmara
