#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Gfx/GfxTypes.h"

namespace Platform::Gfx {
class Buffer;
class InputLayout;
class PixelShader;
class VertexShader;
} // namespace Platform::Gfx

namespace Zarn {

namespace VideoMemory {
class CTextureBase;
}

// Primitive kinds of every draw.
enum EPrimitive : int { prim_LineList = 0, prim_LineStrip = 1, prim_TriangleList = 2, prim_TriangleStrip = 3 };

// The device topology of a primitive kind.
Platform::Gfx::Topology TopologyOf(int primitive);

// A vertex program and a pixel program read from two program files, their
// constant buffers with CPU copies that callers write directly, texture
// bindings with their sampler choices, and vertex layouts.
class CShaderProgram {
public:
  // Maps a vertex field name ("a_Position") to a program input semantic.
  struct SInputBinding {
    std::string fieldName;
    std::string semanticName;
    int semanticIndex = 0;
  };

  struct SConstantBuffer;

  // A declared constant. Writing it: store the bytes at address, then mark it
  // (MarkDirty).
  struct SConstantField {
    SConstantBuffer* buffer = nullptr; // null while the buffer is pending
    uint8_t* address = nullptr;        // inside the buffer's CPU copy once created
    int offset = 0;
    int size = 0;
  };

  struct SConstantBuffer {
    std::vector<uint8_t> cpu;
    std::shared_ptr<Platform::Gfx::Buffer> gpu;
    int slot = 0;
    bool vertexStage = false;
    bool dirty = false;
    std::vector<std::unique_ptr<SConstantField>> fields;
  };

  struct STextureBinding {
    VideoMemory::CTextureBase* texture = nullptr;
    int slot = 0;
    bool filtered = true;
    int addressU = 0; // 0 wrap, 1 mirror, 2 clamp
    int addressV = 0;
    bool dirty = false;
  };

  struct SVertexLayout {
    std::shared_ptr<Platform::Gfx::InputLayout> layout;
    int stride = 0;
  };

  // One field of a vertex; format codes 0 to 9 (see CreateVertexLayout).
  struct SVertexField {
    const char* name;
    int format;
    int offset;
    bool optional;
  };

  // Objects other code hangs on the program; destroyed with it.
  struct SAttachment {
    virtual ~SAttachment() = default;
  };

  // A vertex buffer (with its stride) and an optional index buffer.
  struct SDrawGeometry {
    const SVertexLayout* layout = nullptr;
    std::shared_ptr<Platform::Gfx::Buffer> vertexBuffer;
    int stride = 0;
    std::shared_ptr<Platform::Gfx::Buffer> indexBuffer;
    Platform::Gfx::Format indexFormat = Platform::Gfx::Format::R16_UINT;
  };

  CShaderProgram(const char* vertexPath, const char* pixelPath, const std::vector<SInputBinding>& bindings);
  ~CShaderProgram();
  CShaderProgram(const CShaderProgram&) = delete;
  CShaderProgram& operator=(const CShaderProgram&) = delete;

  SConstantField* AddVertexConstantV4() { return AddField(16, true); }
  SConstantField* AddVertexConstantM4() { return AddField(64, true); }
  SConstantField* AddVertexConstant(int size) { return AddField(size, true); }
  SConstantField* AddPixelConstantFloat() { return AddField(4, false); }
  SConstantField* AddPixelConstantV4() { return AddField(16, false); }
  void EndConstantBuffer();

  STextureBinding* AddTexture();

  SVertexLayout CreateVertexLayout(int stride, const SVertexField* fields, int count);

  // Makes this the current program; with applyStates also sets the render
  // state block's blend, rasterizer and depth-stencil states.
  void Bind(bool applyStates);
  void Draw(int primitive, const SDrawGeometry& geometry, int first, int count);
  void DrawBuffers(int primitive, const SVertexLayout& layout, const std::shared_ptr<Platform::Gfx::Buffer>& vertices,
                   int stride, const std::shared_ptr<Platform::Gfx::Buffer>& indices,
                   Platform::Gfx::Format indexFormat, int count);
  // A texture being destroyed: every program's bindings of it are cleared.
  static void ForgetTexture(const VideoMemory::CTextureBase* texture);
  // Unbinds every render-target texture so it can be drawn into again.
  void UnbindRenderTargetTextures();
  // Writes pending constants and texture bindings to the device.
  void Upload();

  // After writing a field's bytes.
  void MarkDirty(SConstantField* field)
  {
    field->buffer->dirty = true;
    m_constantsDirty = true;
  }
  template <class T>
  void SetConstant(SConstantField* field, const T& value)
  {
    std::memcpy(field->address, &value, sizeof(T) < size_t(field->size) ? sizeof(T) : size_t(field->size));
    MarkDirty(field);
  }
  // After changing a binding's texture or sampler choices.
  void MarkDirty(STextureBinding* binding)
  {
    binding->dirty = true;
    m_texturesDirty = true;
  }

  const std::vector<std::unique_ptr<SConstantBuffer>>& ConstantBuffers() const { return m_constantBuffers; }
  std::vector<std::unique_ptr<SAttachment>>& Attachments() { return m_attachments; }

private:
  struct SPending {
    int size = 0;
    bool vertexStage = false;
    std::vector<std::unique_ptr<SConstantField>> fields;
  };

  SConstantField* AddField(int size, bool vertexStage);

  std::vector<std::unique_ptr<SAttachment>> m_attachments;
  std::unique_ptr<SPending> m_pending;
  std::shared_ptr<Platform::Gfx::VertexShader> m_vertexShader;
  std::vector<uint8_t> m_vertexBlob;
  std::shared_ptr<Platform::Gfx::PixelShader> m_pixelShader;
  std::vector<std::unique_ptr<SConstantBuffer>> m_constantBuffers; // newest first
  int m_nextVertexSlot = 0;
  int m_nextPixelSlot = 0;
  bool m_constantsDirty = false;
  std::vector<std::unique_ptr<STextureBinding>> m_textures; // newest first
  int m_nextTextureSlot = 0;
  bool m_texturesDirty = false;
  std::vector<SInputBinding> m_bindings;
};

// The program the last Bind made current, or null.
extern CShaderProgram* g_pCurrentProgram;

// Sampler choices of the last texture binding set (mipmapped, filtered, U, V).
struct SSamplerSettings {
  bool mipmapped = false;
  bool filtered = true;
  int addressU = 0;
  int addressV = 0;
};
extern SSamplerSettings g_CurrentSampler;

} // namespace Zarn
