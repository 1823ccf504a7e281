#pragma once
#include <cstdint>
#include <memory>

namespace Platform::Gfx {
struct BlendState;
struct DepthStencilState;
struct RasterizerState;
struct SamplerState;
} // namespace Platform::Gfx

// The fixed-function render state as plain values that drawing code assigns,
// and the tables of device state objects they index. A program bind applies
// the block.
namespace Zarn::Render {

struct SRenderState {
  bool blendEnabled = false;
  int32_t blendMode = 1; // 1 to 7
  uint8_t writeMask = 15;
  int32_t writeMaskGroup = 2; // 0: mask 7, 1: mask 8, 2: mask 15
  bool depthTest = true;
  int32_t depthWrite = 1;
  int32_t depthFunc = 1; // 0 never ... 7 always
  int32_t cullMode = 1;  // 0 none, 1 back
  int32_t scissorEnabled = 0;
  int32_t stencilRef = 0;
  float blendFactor[4] = {0, 0, 0, 0};
  bool alphaTest = true;
  bool alphaWrite = true;
  uint8_t alphaTestRef = 0;
};

extern SRenderState g_RenderState;

constexpr int kBlendGroups = 3;
constexpr int kBlendModes = 8;
constexpr int kDepthStencilStates = 16;
constexpr int kRasterizerStates = 8;
constexpr int kSamplerStates = 36;

struct SStateTables {
  std::shared_ptr<Platform::Gfx::BlendState> blend[kBlendGroups][kBlendModes];
  std::shared_ptr<Platform::Gfx::DepthStencilState> depthStencil[kDepthStencilStates];
  std::shared_ptr<Platform::Gfx::RasterizerState> rasterizer[kRasterizerStates];
  std::shared_ptr<Platform::Gfx::SamplerState> sampler[kSamplerStates];
};

extern SStateTables g_StateTables;

void CreateBlendStates();
void CreateDepthStencilStates();
void CreateRasterizerStates();
void CreateSamplerStates();
void ReleaseBlendStates();
void ReleaseDepthStencilStates();
void ReleaseRasterizerStates();
void ReleaseSamplerStates();

const std::shared_ptr<Platform::Gfx::BlendState>& GetBlendState();
const std::shared_ptr<Platform::Gfx::RasterizerState>& GetRasterizerState();
// The same with the given cull mode instead of the block's.
const std::shared_ptr<Platform::Gfx::RasterizerState>& GetRasterizerState(int32_t cullMode);
const std::shared_ptr<Platform::Gfx::DepthStencilState>& GetDepthStencilState();
// address codes: 0 wrap, 1 mirror, 2 clamp.
int GetSamplerIndex(bool mipmaps, bool linear, int addressU, int addressV);
// Sets the block's blend, rasterizer and depth-stencil states on the context.
void ApplyStates();

void SetColorWriteMask(bool writeAlpha);
void EnableAlphaWrite();
void DisableAlphaWrite();

} // namespace Zarn::Render
