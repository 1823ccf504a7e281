#pragma once
#include <string>
#include <type_traits>

#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Layout/ulShaderHelper.h"

namespace Ulmara::Layout {

class IProperty;

// The helper of one interface kind: the matrix, the first texture and
// linear filtering, then whatever of its parameters the object carries
// ("ShaderParameter_Float" or "_Float1".., "_Color", "_Texture2", the wrap
// modes). Parameters the object lacks keep what the interface holds, which
// may be the last object's value.
template <class Interface>
class TShaderHelper : public ShaderHelper {
public:
  static constexpr int kTextures = int(std::tuple_size_v<decltype(Interface::m_textures)>);
  static constexpr int kFloats = int(std::tuple_size_v<decltype(Interface::m_floats)>);
  static constexpr bool kColour = std::is_same_v<Interface, ShaderInterface_VS_mat_PS_2tex_col>;

  void Bind(IObject* object, CResourceBase* shader) override;
  void Apply() override;

  Interface* GetInterface() const { return m_pInterface; }

protected:
  void OnBindingChanged() override;

private:
  Interface* m_pInterface = nullptr;
  IProperty* m_floats[kFloats > 0 ? kFloats : 1] = {};
  IProperty* m_pColor = nullptr;
  IProperty* m_pTexture2 = nullptr;
  IProperty* m_pWrapU = nullptr;
  IProperty* m_pWrapV = nullptr;
};

using ShaderHelper_VS_mat_PS = TShaderHelper<ShaderInterface_VS_mat_PS>;
using ShaderHelper_VS_mat_PS_tex = TShaderHelper<ShaderInterface_VS_mat_PS_tex>;
using ShaderHelper_VS_mat_PS_tex_f = TShaderHelper<ShaderInterface_VS_mat_PS_tex_f>;
using ShaderHelper_VS_mat_PS_tex_2f = TShaderHelper<ShaderInterface_VS_mat_PS_tex_2f>;
using ShaderHelper_VS_mat_PS_tex_3f = TShaderHelper<ShaderInterface_VS_mat_PS_tex_3f>;
using ShaderHelper_VS_mat_PS_tex_4f = TShaderHelper<ShaderInterface_VS_mat_PS_tex_4f>;
using ShaderHelper_VS_mat_PS_2tex_f = TShaderHelper<ShaderInterface_VS_mat_PS_2tex_f>;
using ShaderHelper_VS_mat_PS_2tex_col = TShaderHelper<ShaderInterface_VS_mat_PS_2tex_col>;

} // namespace Ulmara::Layout
