/*
 * Builds a device with a colour and a depth target of one size and wraps the state, buffer and
 * draw calls a rendering test needs. The constructor binds what stays the same between tests:
 * targets, viewport, pixel transform and constant buffers. A test then picks programs with
 * UsePrograms, which has to come before the first draw, sets sampler, blend and texture as needed,
 * draws, and reads the target back. State stays bound in the context until another call replaces
 * it. The colour target is not cleared here, so call Clear before comparing whole pictures.
 */
#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace GfxTest {

std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width)
{
  // The four-iterator mismatch stops at the end of the shorter picture, so a size difference is
  // reported as the first position past it. With width 64, index 200 gives x 8 y 3.
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
  if (at == static_cast<long>(a.size()) && a.size() == b.size())
    return "none";
  return "x " + std::to_string(at % width) + " y " + std::to_string(at / width);
}

// context refers to the device's own context, so device must stay declared before it in the class.
Rig::Rig(int width, int height, unsigned threads) : device(threads), context(device.ImmediateContext())
{
  TextureDesc desc;
  desc.width = width;
  desc.height = height;
  desc.bindFlags = BindRenderTarget | BindShaderResource;
  target = device.CreateTexture(desc, nullptr);
  // Width and height carry over from the colour target, keeping both the same size.
  desc.format = Format::D24_UNORM_S8_UINT;
  desc.bindFlags = BindDepthStencil;
  depth = device.CreateTexture(desc, nullptr);
  context.SetRenderTarget(target, depth);
  context.SetViewport({0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1});
  context.ClearDepthStencil(*depth, ClearDepth | ClearStencil, 1.0f, 0);

  // Row-vector matrix taking pixel coordinates to clip space.
  float m[16] = {};
  // Clip x is 2x / width - 1 and clip y is 1 - 2y / height, so y runs downwards as in the target's
  // rows. In a 64 × 32 target, pixel position (16, 8) lands at (-0.5, 0.5). The offsets sit in
  // elements 12 and 13 because vectors are rows.
  m[0] = 2.0f / static_cast<float>(width);
  m[5] = -2.0f / static_cast<float>(height);
  m[10] = 1.0f;
  m[12] = -1.0f;
  m[13] = 1.0f;
  m[15] = 1.0f;
  m_transform = device.CreateBuffer({64, Usage::Dynamic, BindConstantBuffer}, m);
  m_pixelConstants = device.CreateBuffer({16, Usage::Dynamic, BindConstantBuffer}, nullptr);
  context.SetVertexConstantBuffer(0, m_transform);
  context.SetPixelConstantBuffer(0, m_pixelConstants);
  SetRasterizer({CullMode::None, true, false});
  // With Always, a later draw covers an earlier one whatever z its vertices have.
  SetDepth({true, true, Comparison::Always});
}

void Rig::UsePrograms(const char* vertexProgram, const char* pixelProgram)
{
  const auto vs = EncodeProgramFile(ProgramStage::Vertex, vertexProgram);
  const auto ps = EncodeProgramFile(ProgramStage::Pixel, pixelProgram);
  // Offsets 0, 12 and 16 mirror Vertex: three floats, four colour bytes, two floats. Change both
  // together.
  const InputElement elements[] = {{"POS", 0, Format::R32G32B32_FLOAT, 0},
                                   {"COL", 0, Format::R8G8B8A8_UNORM, 12},
                                   {"UV", 0, Format::R32G32_FLOAT, 16}};
  auto vertexShader = device.CreateVertexShader(vs.data(), vs.size());
  auto pixelShader = device.CreatePixelShader(ps.data(), ps.size());
  auto layout = device.CreateInputLayout(elements, 3, vs.data(), vs.size());
  // A failed assertion leaves only this function: the test runs on with the previous programs
  // still bound, unless it checks for the failure.
  ASSERT_TRUE(vertexShader && pixelShader && layout);
  context.SetVertexShader(vertexShader);
  context.SetPixelShader(pixelShader);
  context.SetInputLayout(layout);
}

void Rig::SetBlend(const BlendDesc& blend, const Float4& factor)
{
  context.SetBlendState(device.CreateBlendState(blend), factor);
}

void Rig::SetRasterizer(const RasterizerDesc& desc)
{
  context.SetRasterizerState(device.CreateRasterizerState(desc));
}

void Rig::SetDepth(const DepthStencilDesc& desc)
{
  context.SetDepthStencilState(device.CreateDepthStencilState(desc));
}

void Rig::SetSampler(Filter filter, AddressMode u, AddressMode v)
{
  context.SetSampler(0, device.CreateSamplerState({filter, u, v}));
}

void Rig::SetTexture(std::shared_ptr<Texture> texture, int slot)
{
  context.SetShaderResource(slot, std::move(texture));
}

void Rig::SetAlphaReference(float reference)
{
  // This writes the first 4 bytes of the constructor's own buffer. If a test has bound another
  // buffer to pixel slot 0, draws no longer read the value set here.
  MappedSubresource mapped;
  ASSERT_TRUE(context.Map(*m_pixelConstants, MapMode::WriteDiscard, mapped));
  std::memcpy(mapped.data, &reference, 4);
  context.Unmap(*m_pixelConstants);
}

void Rig::Clear(uint32_t rgba)
{
  // Red is the lowest byte. Dividing by 255 lets an 8-bit target get the same bytes back, so tests
  // can compare the background exactly.
  const Float4 c{static_cast<float>(rgba & 255) / 255.0f, static_cast<float>((rgba >> 8) & 255) / 255.0f,
                 static_cast<float>((rgba >> 16) & 255) / 255.0f, static_cast<float>(rgba >> 24) / 255.0f};
  context.ClearRenderTarget(*target, c);
}

void Rig::Draw(Topology topology, const std::vector<Vertex>& vertices)
{
  const uint32_t bytes = static_cast<uint32_t>(vertices.size() * sizeof(Vertex));
  auto buffer = device.CreateBuffer({bytes, Usage::Immutable, BindVertexBuffer}, vertices.data());
  context.SetVertexBuffer(buffer, sizeof(Vertex), 0);
  context.SetTopology(topology);
  context.Draw(static_cast<uint32_t>(vertices.size()), 0);
}

void Rig::DrawIndexed(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices)
{
  const auto vertexBytes = static_cast<uint32_t>(vertices.size() * sizeof(Vertex));
  context.SetVertexBuffer(device.CreateBuffer({vertexBytes, Usage::Immutable, BindVertexBuffer}, vertices.data()),
                          sizeof(Vertex), 0);
  const auto indexBytes = static_cast<uint32_t>(indices.size() * sizeof(uint16_t));
  context.SetIndexBuffer(device.CreateBuffer({indexBytes, Usage::Immutable, BindIndexBuffer}, indices.data()),
                         Format::R16_UINT, 0);
  context.SetTopology(Topology::TriangleList);
  context.DrawIndexed(static_cast<uint32_t>(indices.size()), 0, 0);
}

void Rig::DrawRect(float x0, float y0, float x1, float y1, uint32_t rgba, float uMax, float vMax)
{
  const auto r = static_cast<uint8_t>(rgba), g = static_cast<uint8_t>(rgba >> 8),
             b = static_cast<uint8_t>(rgba >> 16), a = static_cast<uint8_t>(rgba >> 24);
  // Strip order is top left, top right, bottom left, bottom right, so the two triangles share one
  // diagonal. A uMax of 2 spans the texture twice across when the sampler wraps.
  Draw(Topology::TriangleStrip, {{x0, y0, 0, r, g, b, a, 0, 0},
                                 {x1, y0, 0, r, g, b, a, uMax, 0},
                                 {x0, y1, 0, r, g, b, a, 0, vMax},
                                 {x1, y1, 0, r, g, b, a, uMax, vMax}});
}

std::shared_ptr<Texture> Rig::MakeTexture(int width, int height, const std::vector<uint32_t>& rgba)
{
  TextureDesc desc;
  desc.width = width;
  desc.height = height;
  // Rows are tightly packed at 4 bytes a texel, so rgba must hold at least width × height values.
  const SubresourceData data{rgba.data(), static_cast<uint32_t>(width * 4)};
  return device.CreateTexture(desc, &data);
}

} // namespace GfxTest
