/*
 * Builds tables of device state objects in advance and turns the values in g_RenderState into
 * indices into them. A table's creation loop and its lookup share one index layout, so the two
 * must change together. Creation needs an existing device; the getters check neither ranges nor
 * empty entries, so the block must hold valid values and the tables must be filled before
 * ApplyStates. Changes to the block reach the context only when ApplyStates runs.
 */
#include "ZarN/ZRenderState.h"

#include "Platform/Gfx/Device.h"
#include "ZarN/ZRenderDevice.h"

namespace Zarn::Render {

namespace Gfx = Platform::Gfx;

SRenderState g_RenderState;
SStateTables g_StateTables;

namespace {

// Mode 1 with source alpha 0.25 adds a quarter of the source colour to three quarters of the
// target's, while One and Zero store the source alpha unchanged.
struct SBlendRow {
  Gfx::BlendFactor srcColor, destColor, srcAlpha, destAlpha;
};

using BF = Gfx::BlendFactor;
// Modes 1 to 7; the operation is always addition.
constexpr SBlendRow kBlendRows[kBlendModes - 1] = {
    {BF::SrcAlpha, BF::InvSrcAlpha, BF::One, BF::Zero},
    {BF::SrcAlpha, BF::One, BF::One, BF::Zero},
    {BF::DestAlpha, BF::InvDestAlpha, BF::Zero, BF::One},
    {BF::DestAlpha, BF::One, BF::Zero, BF::One},
    {BF::BlendFactor, BF::InvBlendFactor, BF::One, BF::Zero},
    {BF::Zero, BF::Zero, BF::Zero, BF::Zero},
    {BF::DestAlpha, BF::Zero, BF::Zero, BF::One},
};
// Indexed by writeMaskGroup: 7 is the three colour channels, 8 is alpha, 15 is both.
constexpr uint8_t kGroupMasks[kBlendGroups] = {7, 8, 15};

// Drops the table's references; a state still held elsewhere outlives this.
template <class T, size_t N>
void ReleaseAll(std::shared_ptr<T> (&table)[N])
{
  for (auto& entry : table)
    entry.reset();
}

} // namespace

void CreateBlendStates()
{
  Gfx::Device& device = *GetRenderDevice();
  for (int g = 0; g < kBlendGroups; ++g) {
    Gfx::BlendDesc off;
    off.writeMask = kGroupMasks[g];
    // Entry 0 has blending off but still carries the group's mask, so masking works with or
    // without blending.
    g_StateTables.blend[g][0] = device.CreateBlendState(off);
    for (int mode = 1; mode < kBlendModes; ++mode) {
      const SBlendRow& row = kBlendRows[mode - 1];
      Gfx::BlendDesc desc;
      desc.enable = true;
      desc.srcColor = row.srcColor;
      desc.destColor = row.destColor;
      desc.srcAlpha = row.srcAlpha;
      desc.destAlpha = row.destAlpha;
      desc.writeMask = kGroupMasks[g];
      g_StateTables.blend[g][mode] = device.CreateBlendState(desc);
    }
  }
}

void CreateDepthStencilStates()
{
  Gfx::Device& device = *GetRenderDevice();
  for (int write = 0; write < 2; ++write)
    for (int f = 0; f < 8; ++f) {
      Gfx::DepthStencilDesc desc;
      desc.depthEnable = true;
      desc.depthWrite = write == 1;
      desc.depthFunc = static_cast<Gfx::Comparison>(f);
      g_StateTables.depthStencil[write * 8 + f] = device.CreateDepthStencilState(desc);
    }
}

void CreateRasterizerStates()
{
  Gfx::Device& device = *GetRenderDevice();
  for (int i = 0; i < kRasterizerStates; ++i) {
    Gfx::RasterizerDesc desc;
    desc.cull = (i & 4) ? Gfx::CullMode::Back : Gfx::CullMode::None;
    desc.frontCounterClockwise = (i & 2) != 0;
    desc.scissorEnable = (i & 1) != 0;
    g_StateTables.rasterizer[i] = device.CreateRasterizerState(desc);
  }
}

void CreateSamplerStates()
{
  Gfx::Device& device = *GetRenderDevice();
  for (int i = 0; i < kSamplerStates; ++i) {
    const int filterIndex = i / 9; // mipmaps + 2 x linear
    Gfx::SamplerDesc desc;
    desc.filter = filterIndex >= 2 ? Gfx::Filter::Linear : Gfx::Filter::Point;
    desc.addressU = static_cast<Gfx::AddressMode>((i / 3) % 3);
    desc.addressV = static_cast<Gfx::AddressMode>(i % 3);
    g_StateTables.sampler[i] = device.CreateSamplerState(desc);
  }
}

void ReleaseBlendStates()
{
  for (auto& group : g_StateTables.blend)
    ReleaseAll(group);
}
void ReleaseDepthStencilStates() { ReleaseAll(g_StateTables.depthStencil); }
void ReleaseRasterizerStates() { ReleaseAll(g_StateTables.rasterizer); }
void ReleaseSamplerStates() { ReleaseAll(g_StateTables.sampler); }

const std::shared_ptr<Gfx::BlendState>& GetBlendState()
{
  const SRenderState& s = g_RenderState;
  return g_StateTables.blend[s.writeMaskGroup][s.blendEnabled ? s.blendMode : 0];
}

const std::shared_ptr<Gfx::RasterizerState>& GetRasterizerState() { return GetRasterizerState(g_RenderState.cullMode); }

// The index repeats the bits CreateRasterizerStates decodes: back culling with scissoring gives 1
// * 4 + 2 + 1 = 7.
const std::shared_ptr<Gfx::RasterizerState>& GetRasterizerState(int32_t cullMode)
{
  // Only the counter-clockwise entries are used.
  return g_StateTables.rasterizer[cullMode * 4 + 2 + g_RenderState.scissorEnabled];
}

const std::shared_ptr<Gfx::DepthStencilState>& GetDepthStencilState()
{
  const SRenderState& s = g_RenderState;
  // Turning depthTest off selects function 7, which lets everything pass, but depthWrite still
  // counts: with depthWrite 1 this is entry 15, which writes depth.
  return g_StateTables.depthStencil[s.depthWrite * 8 + (s.depthTest ? s.depthFunc : 7)];
}

int GetSamplerIndex(bool mipmaps, bool linear, int addressU, int addressV)
{
  // Mipmaps, linear, U 2 and V 1 give ((1 + 2) * 3 + 2) * 3 + 1 = 34. CreateSamplerStates takes it
  // apart again: 34 / 9 = 3, (34 / 3) % 3 = 2, 34 % 3 = 1.
  return ((int(mipmaps) + 2 * int(linear)) * 3 + addressU) * 3 + addressV;
}

void ApplyStates()
{
  Gfx::Context& context = *g_Device.context;
  // Of the blend modes, only mode 5 uses this factor.
  const float* f = g_RenderState.blendFactor;
  context.SetBlendState(GetBlendState(), Gfx::Float4{f[0], f[1], f[2], f[3]});
  context.SetRasterizerState(GetRasterizerState());
  // The stencil test is never on, so the reference has nothing to feed.
  context.SetDepthStencilState(GetDepthStencilState());
}

// GetBlendState reads only the group, so both fields are set together to stay in step. The
// alphaWrite flag is left to the two functions below.
void SetColorWriteMask(bool writeAlpha)
{
  g_RenderState.writeMask = writeAlpha ? 15 : 7;
  g_RenderState.writeMaskGroup = writeAlpha ? 2 : 0;
}

void EnableAlphaWrite()
{
  g_RenderState.alphaWrite = true;
  SetColorWriteMask(true);
}

void DisableAlphaWrite()
{
  g_RenderState.alphaWrite = false;
  SetColorWriteMask(false);
}

} // namespace Zarn::Render
