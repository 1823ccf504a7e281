/*
 * Turns descriptions and program files into textures, buffers, state objects, shaders and input
 * layouts. What fails a check is warned about and comes back as null, so callers must test the
 * pointer. Both texture paths pass through Acceptable, which also settles the mip count, before a
 * Texture is made. Shaders and input layouts share ProgramFromFile, which finds a program by the
 * name in the file and so relies on the registration run by the constructor.
 */
#include "Platform/Gfx/Device.h"

#include "Platform/Gfx/SwapChain.h"
#include "Platform/Gfx/Warn.h"

#include <mutex>
#include <strings.h>

namespace Platform::Gfx {
namespace {

bool IsTextureFormat(Format f)
{
  switch (f) {
  case Format::R8G8B8A8_UNORM:
  case Format::B8G8R8A8_UNORM:
  case Format::R8_UNORM:
  case Format::BC1_UNORM:
  case Format::BC2_UNORM:
  case Format::BC3_UNORM:
  case Format::D24_UNORM_S8_UINT: return true;
  default: return false;
  }
}

// The range test relies on the order of the Format enumerators: one inserted between R32_FLOAT and
// R16G16B16A16_SNORM is accepted here at once.
bool IsVertexFormat(Format f)
{
  return f == Format::R8G8B8A8_UNORM || (f >= Format::R32_FLOAT && f <= Format::R16G16B16A16_SNORM);
}

// Levels down to 1×1, following the longer side. 5×3 gives 3: the level itself, one 2 wide and one
// 1 wide, as 5 >> 3 is 0.
int FullMipChain(int width, int height)
{
  int levels = 1;
  while ((width >> levels) > 0 || (height >> levels) > 0)
    ++levels;
  return levels;
}

// The stage is compared before the lookup, so a pixel program file handed to CreateVertexShader is
// refused even if a vertex program has the same name.
template <class Program>
const Program* ProgramFromFile(const void* bytes, size_t size, ProgramStage wanted,
                               const Program* (*find)(const std::string&))
{
  ProgramStage stage;
  std::string name;
  // Decoding comes first in the condition: stage has no value until it succeeds.
  if (!DecodeProgramFile(bytes, size, stage, name) || stage != wanted) {
    Warn("not a %s program file", wanted == ProgramStage::Vertex ? "vertex" : "pixel");
    return nullptr;
  }
  const Program* program = find(name);
  if (!program)
    Warn("no program named \"%s\"", name.c_str());
  return program;
}

} // namespace

Device::Device(unsigned rasterThreads) : m_context(rasterThreads)
{
  static std::once_flag once;
  // Runs once however many devices are made, also when threads construct them together; the others
  // wait until it has finished, so no device looks up a program before then.
  std::call_once(once, RegisterBuiltinPrograms);
}

namespace {

// The description with its mip levels worked out, or false (warned) when no
// texture is made from it; initial: whether it comes with texels.
bool Acceptable(TextureDesc& desc, bool initial)
{
  // Zero levels asks for the full chain: 256×64 becomes 9. This must come before the range check,
  // which refuses zero; a size below 1 keeps its zero and is refused there.
  if (desc.mipLevels == 0 && desc.width >= 1 && desc.height >= 1)
    desc.mipLevels = FullMipChain(desc.width, desc.height);
  if (!IsTextureFormat(desc.format) || desc.width < 1 || desc.height < 1 || desc.width > Device::kMaxTextureSize ||
      desc.height > Device::kMaxTextureSize || desc.mipLevels < 1 ||
      desc.mipLevels > FullMipChain(desc.width, desc.height)) {
    Warn("texture %dx%d with %d levels of format %d refused", desc.width, desc.height, desc.mipLevels,
         static_cast<int>(desc.format));
    return false;
  }
  const bool depth = desc.format == Format::D24_UNORM_S8_UINT;
  // Depth textures can be neither sampled nor drawn to as colour, and only they bind as depth.
  // Colour targets need one of the two four-channel 8-bit formats. As generating mips requires the
  // render target flag, it is limited to those formats too.
  if ((depth && (desc.bindFlags & (BindShaderResource | BindRenderTarget))) ||
      (!depth && (desc.bindFlags & BindDepthStencil)) ||
      ((desc.bindFlags & BindRenderTarget) && desc.format != Format::R8G8B8A8_UNORM &&
       desc.format != Format::B8G8R8A8_UNORM) ||
      (desc.usage == Usage::Immutable && !initial) || (desc.usage == Usage::Staging && desc.bindFlags != 0) ||
      ((desc.miscFlags & MiscGenerateMips) &&
       (desc.bindFlags & (BindRenderTarget | BindShaderResource)) != (BindRenderTarget | BindShaderResource))) {
    Warn("texture of format %d with binding %u refused", static_cast<int>(desc.format), desc.bindFlags);
    return false;
  }
  return true;
}

} // namespace

std::shared_ptr<Texture> Device::CreateTexture(const TextureDesc& asked, const SubresourceData* initial)
{
  // A copy, since Acceptable writes the worked-out mip count into it.
  TextureDesc desc = asked;
  if (!Acceptable(desc, initial != nullptr))
    return nullptr;
  auto texture = std::make_shared<Texture>(desc);
  if (initial)
    for (int level = 0; level < texture->LevelCount(); ++level) {
      // One entry is read for every level of the finished texture, so a caller who asked for zero
      // levels must supply the whole chain. A null one drops the texture, including levels already
      // stored.
      if (!initial[level].data) {
        Warn("texture level %d without data refused", level);
        return nullptr;
      }
      texture->Store(level, 0, 0, texture->Width(level), texture->Height(level), initial[level].data,
                     initial[level].rowPitch);
    }
  return texture;
}

std::shared_ptr<Texture> Device::CreateTexture(const TextureDesc& asked, OwnedTexels texels, int storedWidth,
                                               int storedHeight)
{
  TextureDesc desc = asked;
  // Tested on the count as asked, before zero is worked out, so zero is refused here even for a
  // 1×1 texture. Returning null destroys the texels parameter, and the storage goes with it.
  if (!texels || desc.mipLevels != 1 || (desc.miscFlags & MiscGenerateMips) || desc.format != Format::R8G8B8A8_UNORM) {
    Warn("texture of format %d with %d levels refused for texels taken over", static_cast<int>(desc.format),
         desc.mipLevels);
    return nullptr;
  }
  // The texels taken over count as initial data, so an immutable texture passes.
  if (!Acceptable(desc, true))
    return nullptr;
  if (storedWidth < 0 || storedHeight < 0) {
    Warn("texture stored as %dx%d refused", storedWidth, storedHeight);
    return nullptr;
  }
  return std::make_shared<Texture>(desc, std::move(texels), storedWidth, storedHeight);
}

std::shared_ptr<Buffer> Device::CreateBuffer(const BufferDesc& desc, const void* initial)
{
  // Constant buffers come in whole 16-byte units: 32 bytes pass, 20 are refused.
  if (desc.byteWidth == 0 || (desc.usage == Usage::Immutable && !initial) ||
      ((desc.bindFlags & BindConstantBuffer) && desc.byteWidth % 16 != 0)) {
    Warn("buffer of %u bytes with binding %u refused", desc.byteWidth, desc.bindFlags);
    return nullptr;
  }
  auto buffer = std::make_shared<Buffer>(desc);
  if (initial)
    std::memcpy(buffer->Data(), initial, desc.byteWidth);
  return buffer;
}

std::shared_ptr<BlendState> Device::CreateBlendState(const BlendDesc& desc)
{
  // No state description is refused, so the four state creators never answer null.
  return std::make_shared<BlendState>(BlendState{desc});
}

std::shared_ptr<DepthStencilState> Device::CreateDepthStencilState(const DepthStencilDesc& desc)
{
  return std::make_shared<DepthStencilState>(DepthStencilState{desc});
}

std::shared_ptr<RasterizerState> Device::CreateRasterizerState(const RasterizerDesc& desc)
{
  return std::make_shared<RasterizerState>(RasterizerState{desc});
}

std::shared_ptr<SamplerState> Device::CreateSamplerState(const SamplerDesc& desc)
{
  return std::make_shared<SamplerState>(SamplerState{desc});
}

std::shared_ptr<VertexShader> Device::CreateVertexShader(const void* bytes, size_t size)
{
  const VertexProgram* program = ProgramFromFile(bytes, size, ProgramStage::Vertex, FindVertexProgram);
  return program ? std::make_shared<VertexShader>(program) : nullptr;
}

std::shared_ptr<PixelShader> Device::CreatePixelShader(const void* bytes, size_t size)
{
  const PixelProgram* program = ProgramFromFile(bytes, size, ProgramStage::Pixel, FindPixelProgram);
  return program ? std::make_shared<PixelShader>(program) : nullptr;
}

std::shared_ptr<InputLayout> Device::CreateInputLayout(const InputElement* elements, int count,
                                                       const void* vertexShaderBytes, size_t size)
{
  const VertexProgram* program = ProgramFromFile(vertexShaderBytes, size, ProgramStage::Vertex, FindVertexProgram);
  if (!program)
    return nullptr;
  auto layout = std::make_shared<InputLayout>();
  // Inputs past kMaxVertexInputs are left out of the layout, and so out of the check for missing
  // ones below.
  layout->inputCount = static_cast<int>(std::min<size_t>(program->inputs.size(), kMaxVertexInputs));
  for (int e = 0; e < count; ++e) {
    const InputElement& element = elements[e];
    // Checked for every element, so a bad format refuses the layout even if the program doesn't
    // read that element.
    if (!element.semanticName || !IsVertexFormat(element.format)) {
      Warn("vertex element #%d refused", e);
      return nullptr;
    }
    for (int i = 0; i < layout->inputCount; ++i) {
      const Semantic& input = program->inputs[static_cast<size_t>(i)];
      // Names match without regard to case, but the index must be equal: texcoord 1 feeds TEXCOORD
      // 1, not TEXCOORD 0. Where two elements match one input, the later one wins.
      if (input.index == element.semanticIndex && strcasecmp(input.name.c_str(), element.semanticName) == 0)
        layout->fields[i] = {true, element.format, element.byteOffset};
    }
  }
  for (int i = 0; i < layout->inputCount; ++i)
    if (!layout->fields[i].present) {
      Warn("program \"%s\" needs input %s%d", program->name.c_str(), program->inputs[static_cast<size_t>(i)].name.c_str(),
           program->inputs[static_cast<size_t>(i)].index);
      return nullptr;
    }
  return layout;
}

std::unique_ptr<SwapChain> Device::CreateSwapChain(int width, int height, Presenter& presenter)
{
  return std::make_unique<SwapChain>(*this, width, height, presenter);
}

} // namespace Platform::Gfx
