/*
 * Carries an object's properties into the typed interface of its shader. OnBindingChanged picks
 * the interface out of the loaded program, Bind caches pointers to the properties, and Apply
 * copies their current values, so a changed value needs no new Bind. Which properties are looked
 * up follows from the interface's array sizes and type, fixed at compile time.
 */
#include "Framework/Layout/ulShaderHelpers.h"

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"

namespace Ulmara::Layout {
namespace {

// Wrap modes: only "Repeat" (1) repeats; "Clamp" and "Mirror" clamp.
bool IsRepeat(const IProperty* wrap)
{
  uint32_t mode = 0;
  // A wrap property without an integer of its own counts as clamp.
  return wrap->GetLast()->GetOwnInteger(mode) && mode == 1;
}

} // namespace

template <class Interface>
void TShaderHelper<Interface>::OnBindingChanged()
{
  // Null when the program's interface is of another kind; Apply then writes nothing.
  m_pInterface = m_pBinding ? dynamic_cast<Interface*>(m_pBinding->shaderInterface) : nullptr;
}

template <class Interface>
void TShaderHelper<Interface>::Bind(IObject* object, CResourceBase* shader)
{
  ShaderHelper::Bind(object, shader);
  // A single float has no number in its name; with three, the names end in Float1, Float2 and
  // Float3.
  if (kFloats == 1)
    m_floats[0] = object->FindProperty("ShaderParameter_Float");
  else
    for (int i = 0; i < kFloats; ++i)
      m_floats[i] = object->FindProperty(("ShaderParameter_Float" + std::to_string(i + 1)).c_str());
  if (kColour)
    m_pColor = object->FindProperty("ShaderParameter_Color");
  if (kTextures == 2)
    m_pTexture2 = object->FindProperty("ShaderParameter_Texture2");
  if (kTextures > 0) {
    m_pWrapU = object->FindProperty("UVWrapModeU");
    m_pWrapV = object->FindProperty("UVWrapModeV");
  }
}

template <class Interface>
void TShaderHelper<Interface>::Apply()
{
  if (!m_pInterface)
    return;
  Interface& target = *m_pInterface;
  for (SShaderTexture& texture : target.m_textures)
    texture.linear = true;
  target.m_matrix = m_matrix;
  // Compiled only for kinds with textures, since the array has no element 0 otherwise.
  if constexpr (kTextures > 0)
    target.m_textures[0].texture = m_pTexture;
  // The cast gives null for a missing property as well as for one of another type, so both are
  // skipped.
  for (int i = 0; i < kFloats; ++i)
    if (auto* value = dynamic_cast<CGenericProperty<float>*>(m_floats[i]))
      target.m_floats[i] = value->GetValue();
  if (auto* color = dynamic_cast<CGenericProperty<RGBA>*>(m_pColor)) {
    const RGBA c = color->GetValue();
    target.m_color[0] = c.r;
    target.m_color[1] = c.g;
    target.m_color[2] = c.b;
    target.m_color[3] = c.a;
  }
  if constexpr (kTextures == 2)
    if (auto* texture2 = dynamic_cast<CResourceProperty*>(m_pTexture2))
      if (auto* resource = dynamic_cast<CResourceTexture*>(texture2->GetValue()); resource && resource->GetTexture())
        target.m_textures[1].texture = resource->GetTexture();
  // One pair of wrap modes serves both textures of a two-texture kind.
  for (SShaderTexture& texture : target.m_textures) {
    if (m_pWrapU)
      texture.repeatU = IsRepeat(m_pWrapU);
    if (m_pWrapV)
      texture.repeatV = IsRepeat(m_pWrapV);
  }
}

// The template bodies live in this source file, so a new interface kind needs a line here as well
// as a case in Create.
template class TShaderHelper<ShaderInterface_VS_mat_PS>;
template class TShaderHelper<ShaderInterface_VS_mat_PS_tex>;
template class TShaderHelper<ShaderInterface_VS_mat_PS_tex_f>;
template class TShaderHelper<ShaderInterface_VS_mat_PS_tex_2f>;
template class TShaderHelper<ShaderInterface_VS_mat_PS_tex_3f>;
template class TShaderHelper<ShaderInterface_VS_mat_PS_tex_4f>;
template class TShaderHelper<ShaderInterface_VS_mat_PS_2tex_f>;
template class TShaderHelper<ShaderInterface_VS_mat_PS_2tex_col>;

ShaderHelper* ShaderHelperFactory::Create(const IShaderInterface* shaderInterface) const
{
  if (!shaderInterface)
    return nullptr;
  // Here -1 is a kind of its own, not an error mark.
  switch (shaderInterface->m_iTypeId) {
  case -1: return new ShaderHelper_VS_mat_PS();
  case 0: return new ShaderHelper_VS_mat_PS_tex();
  case 1: return new ShaderHelper_VS_mat_PS_tex_f();
  case 2: return new ShaderHelper_VS_mat_PS_tex_2f();
  case 3: return new ShaderHelper_VS_mat_PS_tex_3f();
  case 4: return new ShaderHelper_VS_mat_PS_tex_4f();
  case 5: return new ShaderHelper_VS_mat_PS_2tex_f();
  case 6: return new ShaderHelper_VS_mat_PS_2tex_col();
  default: return nullptr;
  }
}

} // namespace Ulmara::Layout
