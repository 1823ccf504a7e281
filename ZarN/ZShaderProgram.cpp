/*
 * Draws with a vertex and pixel program pair and keeps the constants and textures they read in
 * step with the device. During setup, declared fields collect in a pending block until
 * EndConstantBuffer turns them into one buffer. At draw time Bind makes a program current and
 * marks all its bindings dirty, callers change constants or textures and mark them, and Draw runs
 * Upload, which sends only what is dirty. A list of live programs lets ForgetTexture reach
 * bindings in programs that are not current.
 */
#include "ZarN/ZShaderProgram.h"

#include "Platform/Gfx/Device.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZBuffers.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZVFS/ZVFS.h"

namespace Zarn {

namespace Gfx = Platform::Gfx;

CShaderProgram* g_pCurrentProgram = nullptr;
SSamplerSettings g_CurrentSampler;

namespace {

// Indexed by SVertexField::format. CreateVertexLayout checks the range 0 to 9 before the lookup,
// so a new entry needs that check widened too.
constexpr Gfx::Format kVertexFormats[10] = {
    Gfx::Format::R32_FLOAT,         Gfx::Format::R32G32_FLOAT,       Gfx::Format::R32G32B32_FLOAT,
    Gfx::Format::R32G32B32A32_FLOAT, Gfx::Format::R8G8B8A8_UINT,      Gfx::Format::R8G8B8A8_UNORM,
    Gfx::Format::R16G16_SINT,       Gfx::Format::R16G16B16A16_SINT,  Gfx::Format::R16G16_SNORM,
    Gfx::Format::R16G16B16A16_SNORM,
};

std::vector<uint8_t> ReadProgramFile(const char* path)
{
  VirtualFileSystem::CFile* file = VirtualFileSystem::Open(path);
  if (!file)
    ZARN_FATAL("File \"%s\" not found", path);
  VirtualFileSystem::CScopedFile scoped(file);
  std::vector<uint8_t> bytes(size_t(file->GetSize()));
  file->Read(bytes.data(), int(bytes.size()), true);
  return bytes;
}

// Every live program, so a destroyed texture can be dropped from all bindings.
// Never destroyed: a program kept by a static owner may be destroyed after
// every other static at exit.
std::vector<CShaderProgram*>& LivePrograms()
{
  static auto* programs = new std::vector<CShaderProgram*>();
  return *programs;
}

} // namespace

// The mask folds any value into 0 to 3, so 6 is drawn as 2, a triangle list. The cast needs
// Gfx::Topology to number its values like EPrimitive.
Gfx::Topology TopologyOf(int primitive) { return static_cast<Gfx::Topology>(primitive & 3); }

CShaderProgram::CShaderProgram(const char* vertexPath, const char* pixelPath,
                               const std::vector<SInputBinding>& bindings)
{
  // Without a device both files are still read, so a missing one is still reported, but the
  // shaders stay null.
  Gfx::Device* device = GetRenderDevice();
  // Kept for the program's lifetime because CreateVertexLayout passes it to CreateInputLayout; the
  // pixel blob is needed only here.
  m_vertexBlob = ReadProgramFile(vertexPath);
  if (device)
    m_vertexShader = device->CreateVertexShader(m_vertexBlob.data(), m_vertexBlob.size());
  const std::vector<uint8_t> pixelBlob = ReadProgramFile(pixelPath);
  if (device)
    m_pixelShader = device->CreatePixelShader(pixelBlob.data(), pixelBlob.size());
  m_bindings = bindings;
  LivePrograms().push_back(this);
}

CShaderProgram::~CShaderProgram()
{
  if (g_pCurrentProgram == this)
    g_pCurrentProgram = nullptr;
  std::erase(LivePrograms(), this);
}

void CShaderProgram::ForgetTexture(const VideoMemory::CTextureBase* texture)
{
  for (CShaderProgram* program : LivePrograms())
    for (auto& binding : program->m_textures)
      if (binding->texture == texture) {
        binding->texture = nullptr;
        // Upload skips clean bindings, so without the mark the device slot would keep the old
        // resource on the next draw.
        program->MarkDirty(binding.get());
      }
}

CShaderProgram::SConstantField* CShaderProgram::AddField(int size, bool vertexStage)
{
  if (!m_pending)
    m_pending = std::make_unique<SPending>();
  SPending& pending = *m_pending;
  // The first field chooses the stage for the whole buffer; the vertexStage of later fields is
  // ignored.
  if (pending.size == 0 && vertexStage)
    pending.vertexStage = true;
  // A field never straddles a 16-byte register.
  if (pending.size % 16 + size > 16)
    pending.size = (pending.size + 15) / 16 * 16;
  // A float followed by a four-float vector shows the padding: 4 + 16 exceeds 16, so the size is
  // rounded up to 16, the vector gets offset 16 and the size becomes 32. A 64-byte matrix starts
  // on a register boundary in the same way.
  auto field = std::make_unique<SConstantField>();
  field->offset = pending.size;
  field->size = size;
  pending.size += size;
  pending.fields.push_back(std::move(field));
  // The pointer stays good while the vector grows and when the fields move to their buffer, since
  // each field is its own allocation. Its address is null until EndConstantBuffer, so it cannot be
  // written yet.
  return pending.fields.back().get();
}

void CShaderProgram::EndConstantBuffer()
{
  if (!m_pending)
    return;
  auto buffer = std::make_unique<SConstantBuffer>();
  // Constants start as zero. The vector must not be resized afterwards, because every field's
  // address points into it.
  buffer->cpu.assign(size_t(m_pending->size), 0);
  buffer->gpu = CreateBuffer(Gfx::BindConstantBuffer, Gfx::Usage::Dynamic, buffer->cpu.data(),
                             uint32_t(buffer->cpu.size()));
  buffer->vertexStage = m_pending->vertexStage;
  // Each stage counts its own slots: buffers declared vertex, pixel, vertex get slots 0, 0 and 1.
  // Declaration order therefore has to match the registers the programs use.
  buffer->slot = buffer->vertexStage ? m_nextVertexSlot++ : m_nextPixelSlot++;
  for (auto& field : m_pending->fields) {
    field->buffer = buffer.get();
    field->address = buffer->cpu.data() + field->offset;
  }
  buffer->fields = std::move(m_pending->fields);
  m_constantBuffers.insert(m_constantBuffers.begin(), std::move(buffer));
  m_pending.reset();
}

CShaderProgram::STextureBinding* CShaderProgram::AddTexture()
{
  auto binding = std::make_unique<STextureBinding>();
  // Slots follow the order of the AddTexture calls, although the list itself is newest first.
  binding->slot = m_nextTextureSlot++;
  m_textures.insert(m_textures.begin(), std::move(binding));
  return m_textures.front().get();
}

CShaderProgram::SVertexLayout CShaderProgram::CreateVertexLayout(int stride, const SVertexField* fields, int count)
{
  std::vector<Gfx::InputElement> elements;
  for (int i = 0; i < count; ++i) {
    const SVertexField& field = fields[i];
    const SInputBinding* binding = nullptr;
    // The first binding with a matching name wins.
    for (const SInputBinding& candidate : m_bindings)
      if (candidate.fieldName == field.name) {
        binding = &candidate;
        break;
      }
    if (!binding) {
      // A skipped field leaves no element, but the other fields keep their offsets and the stride
      // still spans its bytes.
      if (field.optional)
        continue;
      ZARN_FATAL("No shader binding found for field #%d \"%s\"", i, field.name);
    }
    if (field.format < 0 || field.format > 9)
      ZARN_FATAL("Field #%d \"%s\": Unsupported format %d", i, field.name, field.format);
    Gfx::InputElement element;
    // Points into m_bindings, which outlives the CreateInputLayout call below.
    element.semanticName = binding->semanticName.c_str();
    element.semanticIndex = binding->semanticIndex;
    element.format = kVertexFormats[field.format];
    element.byteOffset = uint32_t(field.offset);
    elements.push_back(element);
  }
  SVertexLayout layout;
  layout.stride = stride;
  if (Gfx::Device* device = GetRenderDevice())
    layout.layout = device->CreateInputLayout(elements.data(), int(elements.size()), m_vertexBlob.data(),
                                              m_vertexBlob.size());
  return layout;
}

void CShaderProgram::Bind(bool applyStates)
{
  // Only the shaders are set here; constants and textures wait for the Upload in Draw, so changes
  // made between the two are sent once.
  Gfx::Context& context = *g_Device.context;
  context.SetVertexShader(m_vertexShader);
  context.SetPixelShader(m_pixelShader);
  g_pCurrentProgram = this;
  // Another program may have used the slots.
  for (auto& buffer : m_constantBuffers)
    buffer->dirty = true;
  for (auto& binding : m_textures)
    binding->dirty = true;
  m_constantsDirty = !m_constantBuffers.empty();
  m_texturesDirty = !m_textures.empty();
  if (applyStates)
    Render::ApplyStates();
}

void CShaderProgram::Upload()
{
  Gfx::Context& context = *g_Device.context;
  if (m_constantsDirty) {
    for (auto& buffer : m_constantBuffers) {
      if (!buffer->dirty || !buffer->gpu)
        continue;
      Gfx::MappedSubresource mapped;
      // WriteDiscard gives up the old contents, so the whole CPU copy is written even if one field
      // changed.
      if (context.Map(*buffer->gpu, Gfx::MapMode::WriteDiscard, mapped)) {
        std::memcpy(mapped.data, buffer->cpu.data(), buffer->cpu.size());
        context.Unmap(*buffer->gpu);
      }
      if (buffer->vertexStage)
        context.SetVertexConstantBuffer(buffer->slot, buffer->gpu);
      else
        context.SetPixelConstantBuffer(buffer->slot, buffer->gpu);
      buffer->dirty = false;
    }
    m_constantsDirty = false;
  }
  if (m_texturesDirty) {
    for (auto& binding : m_textures) {
      if (!binding->dirty)
        continue;
      VideoMemory::CTextureBase* texture = binding->texture;
      // A substitute replaces the texture for this upload only; the binding keeps its own. The
      // mipmap flag below is then the substitute's.
      if (texture && texture->substitute)
        texture = texture->substitute;
      // The cast gives null for a null texture or another kind of texture, and the slot is then
      // cleared.
      auto* deviceTexture = dynamic_cast<VideoMemory::CTexture*>(texture);
      context.SetShaderResource(binding->slot, deviceTexture ? deviceTexture->GetTexture() : nullptr);
      const bool mipmapped = texture && (texture->flags & VideoMemory::kTextureMipmaps);
      g_CurrentSampler = {mipmapped, binding->filtered, binding->addressU, binding->addressV};
      const int index = Render::GetSamplerIndex(mipmapped, binding->filtered, binding->addressU, binding->addressV);
      // An index outside the table leaves the slot's sampler as it was.
      if (index >= 0 && index < Render::kSamplerStates)
        context.SetSampler(binding->slot, Render::g_StateTables.sampler[index]);
      binding->dirty = false;
    }
    m_texturesDirty = false;
  }
}

void CShaderProgram::Draw(int primitive, const SDrawGeometry& geometry, int first, int count)
{
  // Upload does not set the shaders, so this program must already be bound.
  Upload();
  Gfx::Context& context = *g_Device.context;
  context.SetTopology(TopologyOf(primitive));
  context.SetInputLayout(geometry.layout ? geometry.layout->layout : nullptr);
  // first counts vertices and becomes a byte offset: first 10 with stride 24 starts at byte 240.
  // In an indexed draw it thus shifts what every index refers to, while count is the number of
  // indices. The stride comes from the geometry, not from its layout.
  context.SetVertexBuffer(geometry.vertexBuffer, uint32_t(geometry.stride), uint32_t(first * geometry.stride));
  if (geometry.indexBuffer) {
    context.SetIndexBuffer(geometry.indexBuffer, geometry.indexFormat, 0);
    context.DrawIndexed(uint32_t(count), 0, 0);
  } else {
    context.Draw(uint32_t(count), 0);
  }
}

void CShaderProgram::DrawBuffers(int primitive, const SVertexLayout& layout,
                                 const std::shared_ptr<Gfx::Buffer>& vertices, int stride,
                                 const std::shared_ptr<Gfx::Buffer>& indices, Gfx::Format indexFormat, int count)
{
  SDrawGeometry geometry;
  geometry.layout = &layout;
  geometry.vertexBuffer = vertices;
  geometry.stride = stride;
  geometry.indexBuffer = indices;
  geometry.indexFormat = indexFormat;
  Draw(primitive, geometry, 0, count);
}

void CShaderProgram::UnbindRenderTargetTextures()
{
  // The bindings keep their textures and are not marked dirty, so the slots stay empty until the
  // next Bind or MarkDirty.
  for (auto& binding : m_textures)
    if (binding->texture && (binding->texture->flags & VideoMemory::kTextureRenderTarget))
      g_Device.context->SetShaderResource(binding->slot, nullptr);
}

} // namespace Zarn
