/*
 * Keeps a helper's program in step with its shader resource: Bind, a finished load and a starting
 * unload each set m_pBinding first and then call OnBindingChanged, which reads it.
 */
#include "Framework/Layout/ulShaderHelper.h"

#include "Framework/Core/Render/ulResourceShader.h"

namespace Ulmara::Layout {

SShaderProgram* GetShaderBinding(CResourceBase* shader)
{
  auto* resource = dynamic_cast<CResourceShader*>(shader);
  return resource ? resource->GetProgram() : nullptr;
}

ShaderHelper::~ShaderHelper()
{
  if (m_pShader)
    m_pShader->RemoveListener(this);
}

void ShaderHelper::OnLoadEnd(CResourceBase* resource)
{
  m_pBinding = GetShaderBinding(resource);
  OnBindingChanged();
}

void ShaderHelper::OnUnloadBegin(CResourceBase*)
{
  m_pBinding = nullptr;
  OnBindingChanged();
}

void ShaderHelper::Bind(IObject* object, CResourceBase* shader)
{
  m_pObject = object;
  // Binding the same shader again must not add the listener twice.
  if (shader != m_pShader) {
    if (m_pShader)
      m_pShader->RemoveListener(this);
    if (shader)
      shader->AddListener(this);
    m_pShader = shader;
  }
  m_pBinding = GetShaderBinding(shader);
  OnBindingChanged();
}

} // namespace Ulmara::Layout
