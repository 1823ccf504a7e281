/*
 * Describes the 44-byte Spine vertex to the shader programs and feeds those programs their matrix,
 * skeleton colour and atlas texture. Init reserves the constant fields and the texture binding on
 * a holder's program, and Apply writes the current values through those handles, so Init has to
 * come first. CreateLayout hands the vertex format to the program once. Clone carries the values
 * over to a new interface, but not the handles.
 */
#include "Src/Dialogs/Kit/ovSpineShaderInterface.h"

#include <cstddef>

namespace Ovenfly {

namespace {

// Format codes of Zarn::CShaderProgram::CreateVertexLayout.
enum : int { kFloat2 = 1, kFloat4 = 3, kUnorm4 = 5 };

// Offsets follow the struct: position at byte 0, texture coordinates at 8, colour at 16, bone
// matrix at 20, world offset at 36. Another vertex member needs an entry here, a higher count in
// CreateLayout and a name in GetBindings.
const Zarn::CShaderProgram::SVertexField kSpineFields[5] = {
    {"a_Position", kFloat2, int(offsetof(SSpineShaderVertex, x)), false},
    {"a_TexCoord", kFloat2, int(offsetof(SSpineShaderVertex, u)), false},
    {"a_Color", kUnorm4, int(offsetof(SSpineShaderVertex, r)), false},
    {"a_Bone", kFloat4, int(offsetof(SSpineShaderVertex, boneA)), false},
    {"a_OffsetBone", kFloat2, int(offsetof(SSpineShaderVertex, worldX)), false},
};

} // namespace

void SpineVertexConfig::CreateLayout(Ulmara::SShaderProgram& holder)
{
  // Later calls keep the layout made for the first holder's program, even when given another
  // holder.
  if (m_bHasLayout)
    return;
  m_pProgram = holder.program;
  m_layout = m_pProgram->CreateVertexLayout(int(sizeof(SSpineShaderVertex)), kSpineFields, 5);
  m_bHasLayout = true;
}

std::vector<Zarn::CShaderProgram::SInputBinding> SpineVertexConfig::GetBindings() const
{
  return {{"a_Position", "POSITION", 0},
          {"a_TexCoord", "TEXCOORD", 0},
          {"a_Color", "COLOR", 0},
          {"a_Bone", "TEXCOORD", 1},
          {"a_OffsetBone", "TEXCOORD", 2}};
}

void SpineShaderInterface::Init(Ulmara::SShaderProgram& holder)
{
  Zarn::CShaderProgram& program = *holder.program;
  m_matrixField = program.AddVertexConstantM4();
  m_colorField = program.AddVertexConstantV4();
  program.EndConstantBuffer();
  m_textureBinding = program.AddTexture();
}

void SpineShaderInterface::Apply(Ulmara::SShaderProgram& holder)
{
  Zarn::CShaderProgram& program = *holder.program;
  program.Bind(true);
  // Atlas pages are sampled filtered and clamped, as the framework draws them.
  m_textureBinding->texture = m_pTexture;
  m_textureBinding->filtered = true;
  m_textureBinding->addressU = 2;
  m_textureBinding->addressV = 2;
  program.MarkDirty(m_textureBinding);
  program.SetConstant(m_matrixField, m_matrix);
  program.SetConstant(m_colorField, Zarn::V4{m_color[0], m_color[1], m_color[2], m_color[3]});
}

void SpineShaderInterface::CopyTo(SpineShaderInterface& copy) const
{
  copy.m_matrix = m_matrix;
  std::copy(std::begin(m_color), std::end(m_color), copy.m_color);
  copy.m_pTexture = m_pTexture;
}

Ulmara::IShaderInterface* SpineShaderInterface::Clone() const
{
  // The copy starts with null field handles and a fresh vertex config, so it needs its own Init
  // before Apply.
  auto* copy = new SpineShaderInterface(m_iTypeId, static_cast<SpineVertexConfig*>(m_pVertexConfig->Clone()));
  CopyTo(*copy);
  return copy;
}

bool SpineShaderInterface::IsSpineInterface(const Ulmara::IShaderInterface* shaderInterface)
{
  return shaderInterface && (shaderInterface->m_iTypeId == SpineShaderInterface::kTypeId ||
                             shaderInterface->m_iTypeId == SpineShaderInterface_PS_f::kTypeId);
}

void SpineShaderInterface_PS_f::Init(Ulmara::SShaderProgram& holder)
{
  // The base call closes the vertex constant buffer first, so the pixel float goes into a buffer
  // of its own.
  SpineShaderInterface::Init(holder);
  m_floatField = holder.program->AddPixelConstantFloat();
  holder.program->EndConstantBuffer();
}

void SpineShaderInterface_PS_f::Apply(Ulmara::SShaderProgram& holder)
{
  SpineShaderInterface::Apply(holder);
  holder.program->SetConstant(m_floatField, m_fValue);
}

Ulmara::IShaderInterface* SpineShaderInterface_PS_f::Clone() const
{
  auto* copy = new SpineShaderInterface_PS_f(static_cast<SpineVertexConfig*>(m_pVertexConfig->Clone()));
  CopyTo(*copy);
  copy->m_fValue = m_fValue;
  return copy;
}

} // namespace Ovenfly
