#pragma once
#include <cstdint>

#include "Framework/Core/Render/ulShaderInterface.h"

namespace Ovenfly {

// One vertex of the Spine programs: the position in its bone's space (or the
// final position, with the identity bone), the bone's a, b, c, d and world
// offset.
struct SSpineShaderVertex {
  float x, y;
  float u, v;
  uint8_t r, g, b, a;
  float boneA, boneB, boneC, boneD;
  float worldX, worldY;
};
static_assert(sizeof(SSpineShaderVertex) == 44, "the Spine programs read 44-byte vertices");

// "a_Position", "a_TexCoord", "a_Color", "a_Bone", "a_OffsetBone".
class SpineVertexConfig : public Ulmara::ShaderVertexConfig {
public:
  void CreateLayout(Ulmara::SShaderProgram& holder) override;
  std::vector<Zarn::CShaderProgram::SInputBinding> GetBindings() const override;
  Ulmara::ShaderVertexConfig* Clone() const override { return new SpineVertexConfig(); }
};

// Feeds the Spine programs: the matrix and the skeleton colour in one vertex
// constant buffer, and the atlas page texture.
class SpineShaderInterface : public Ulmara::IShaderInterface {
public:
  static constexpr int kTypeId = 9;
  static constexpr const char* kRegistryName = "Spine";

  explicit SpineShaderInterface(SpineVertexConfig* vertexConfig) : SpineShaderInterface(kTypeId, vertexConfig) {}

  void Init(Ulmara::SShaderProgram& holder) override;
  void Apply(Ulmara::SShaderProgram& holder) override;
  Ulmara::IShaderInterface* Clone() const override;

  // Either kind of Spine interface, for those that fall back to another.
  static bool IsSpineInterface(const Ulmara::IShaderInterface* shaderInterface);

  float m_color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  Zarn::VideoMemory::CTextureBase* m_pTexture = nullptr;

protected:
  SpineShaderInterface(int typeId, SpineVertexConfig* vertexConfig) : IShaderInterface(typeId, vertexConfig) {}
  void CopyTo(SpineShaderInterface& copy) const;

private:
  Zarn::CShaderProgram::SConstantField* m_matrixField = nullptr;
  Zarn::CShaderProgram::SConstantField* m_colorField = nullptr;
  Zarn::CShaderProgram::STextureBinding* m_textureBinding = nullptr;
};

// The same with one pixel constant float that content shaders may use.
class SpineShaderInterface_PS_f : public SpineShaderInterface {
public:
  static constexpr int kTypeId = 10;
  static constexpr const char* kRegistryName = "Spine_PS_f";

  explicit SpineShaderInterface_PS_f(SpineVertexConfig* vertexConfig) : SpineShaderInterface(kTypeId, vertexConfig) {}

  void Init(Ulmara::SShaderProgram& holder) override;
  void Apply(Ulmara::SShaderProgram& holder) override;
  Ulmara::IShaderInterface* Clone() const override;

  float m_fValue = 0.0f;

private:
  Zarn::CShaderProgram::SConstantField* m_floatField = nullptr;
};

} // namespace Ovenfly
