#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "ZarN/ZMath.h"
#include "ZarN/ZShaderProgram.h"

namespace Ulmara {

class IShaderInterface;

// A shader resource's program holder: the interface that feeds the program
// and the engine program itself (both owned by the resource).
struct SShaderProgram {
  IShaderInterface* shaderInterface = nullptr;
  Zarn::CShaderProgram* program = nullptr;
};

// The vertex layout an interface draws with, made on its program.
class ShaderVertexConfig {
public:
  virtual ~ShaderVertexConfig() = default;
  // Once per config.
  virtual void CreateLayout(SShaderProgram& holder) = 0;
  virtual std::vector<Zarn::CShaderProgram::SInputBinding> GetBindings() const = 0;
  // Without program or layout.
  virtual ShaderVertexConfig* Clone() const = 0;

  Zarn::CShaderProgram* m_pProgram = nullptr; // not owned
  Zarn::CShaderProgram::SVertexLayout m_layout;
  bool m_bHasLayout = false;
};

// The 24-byte framework vertex: "a_Position", "a_Color", "a_TexCoord".
class TexturedVertexConfig : public ShaderVertexConfig {
public:
  void CreateLayout(SShaderProgram& holder) override;
  std::vector<Zarn::CShaderProgram::SInputBinding> GetBindings() const override;
  ShaderVertexConfig* Clone() const override { return new TexturedVertexConfig(); }
};

// What a pair of compiled shaders expects: the matrix, textures and pixel
// constants, declared on the program in a fixed order and uploaded by Apply.
class IShaderInterface {
public:
  IShaderInterface(int typeId, ShaderVertexConfig* vertexConfig) : m_pVertexConfig(vertexConfig), m_iTypeId(typeId)
  {
    m_matrix.SetIdentity();
  }
  virtual ~IShaderInterface() { delete m_pVertexConfig; }
  IShaderInterface(const IShaderInterface&) = delete;
  IShaderInterface& operator=(const IShaderInterface&) = delete;

  // The matrix, then the textures, then the pixel constants.
  virtual void Init(SShaderProgram& holder) = 0;
  void InitVertexLayout(SShaderProgram& holder) { m_pVertexConfig->CreateLayout(holder); }
  // Binds the program with its render state and writes every parameter.
  virtual void Apply(SShaderProgram& holder) = 0;
  // Same class and parameters, own vertex config, no field handles.
  virtual IShaderInterface* Clone() const = 0;

  ShaderVertexConfig* m_pVertexConfig; // owned
  int m_iTypeId;
  Zarn::M4 m_matrix;
};

// One texture slot's parameters.
struct SShaderTexture {
  Zarn::VideoMemory::CTextureBase* texture = nullptr;
  bool repeatU = false;
  bool repeatV = false;
  bool linear = true;
};

// The family's shared body: Textures texture slots, Floats float constants
// and, with Colour, one colour constant.
template <class Self, int Textures, int Floats, bool Colour>
class TShaderInterface : public IShaderInterface {
public:
  explicit TShaderInterface(int typeId, ShaderVertexConfig* vertexConfig) : IShaderInterface(typeId, vertexConfig) {}

  void Init(SShaderProgram& holder) override
  {
    Zarn::CShaderProgram& program = *holder.program;
    m_matrixField = program.AddVertexConstantM4();
    program.EndConstantBuffer();
    for (auto& binding : m_bindings)
      binding = program.AddTexture();
    for (auto& field : m_floatFields)
      field = program.AddPixelConstantFloat();
    if (Colour)
      m_colorField = program.AddPixelConstantV4();
    program.EndConstantBuffer();
  }

  void Apply(SShaderProgram& holder) override
  {
    Zarn::CShaderProgram& program = *holder.program;
    program.Bind(true);
    for (int i = 0; i < Textures; ++i) {
      const SShaderTexture& slot = m_textures[i];
      Zarn::CShaderProgram::STextureBinding* binding = m_bindings[i];
      binding->texture = slot.texture;
      binding->addressU = slot.repeatU ? 0 : 2;
      binding->addressV = slot.repeatV ? 0 : 2;
      binding->filtered = slot.linear;
      program.MarkDirty(binding);
    }
    for (int i = 0; i < Floats; ++i)
      program.SetConstant(m_floatFields[i], m_floats[i]);
    if (Colour) {
      const Zarn::V4 colour{m_color[0] * 0.003921569f, m_color[1] * 0.003921569f, m_color[2] * 0.003921569f,
                            m_color[3] * 0.003921569f};
      program.SetConstant(m_colorField, colour);
    }
    program.SetConstant(m_matrixField, m_matrix);
  }

  IShaderInterface* Clone() const override
  {
    auto* copy = new Self(m_pVertexConfig->Clone());
    copy->m_matrix = m_matrix;
    copy->m_textures = m_textures;
    copy->m_floats = m_floats;
    std::copy(std::begin(m_color), std::end(m_color), copy->m_color);
    return copy;
  }

  std::array<SShaderTexture, Textures> m_textures{};
  std::array<float, Floats> m_floats{};
  uint8_t m_color[4] = {255, 255, 255, 255}; // used with Colour only

private:
  Zarn::CShaderProgram::SConstantField* m_matrixField = nullptr;
  std::array<Zarn::CShaderProgram::STextureBinding*, Textures> m_bindings{};
  std::array<Zarn::CShaderProgram::SConstantField*, Floats> m_floatFields{};
  Zarn::CShaderProgram::SConstantField* m_colorField = nullptr;
};

#define ULMARA_SHADER_INTERFACE(Name, TypeId, Textures, Floats, Colour)                              \
  class ShaderInterface_##Name final : public TShaderInterface<ShaderInterface_##Name, Textures, Floats, Colour> { \
  public:                                                                                            \
    static constexpr const char* kRegistryName = #Name;                                              \
    explicit ShaderInterface_##Name(ShaderVertexConfig* vertexConfig) : TShaderInterface(TypeId, vertexConfig) {} \
  };

ULMARA_SHADER_INTERFACE(VS_mat_PS, -1, 0, 0, false)
ULMARA_SHADER_INTERFACE(VS_mat_PS_tex, 0, 1, 0, false)
ULMARA_SHADER_INTERFACE(VS_mat_PS_tex_f, 1, 1, 1, false)
ULMARA_SHADER_INTERFACE(VS_mat_PS_tex_2f, 2, 1, 2, false)
ULMARA_SHADER_INTERFACE(VS_mat_PS_tex_3f, 3, 1, 3, false)
ULMARA_SHADER_INTERFACE(VS_mat_PS_tex_4f, 4, 1, 4, false)
ULMARA_SHADER_INTERFACE(VS_mat_PS_2tex_f, 5, 2, 1, false)
ULMARA_SHADER_INTERFACE(VS_mat_PS_2tex_col, 6, 2, 0, true)
ULMARA_SHADER_INTERFACE(VS_mat_PS_3tex, 7, 3, 0, false)

#undef ULMARA_SHADER_INTERFACE

// Draws count framework vertices as a triangle list through the holder's
// interface; the vertex buffer lives for this draw only.
void DrawVertexArray(const void* vertices, int count, SShaderProgram& holder);
// The same with 16-bit indices and a vertex stride of the caller's.
void DrawIndexedVertexArray(const void* vertices, int count, int stride, const uint16_t* indices, int indexCount,
                            SShaderProgram& holder);

} // namespace Ulmara
