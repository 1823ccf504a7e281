#pragma once
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/Program.h"
#include "Platform/Gfx/Rasterizer.h"
#include "Platform/Gfx/Resources.h"

#include <memory>
#include <utility>
#include <vector>

namespace Platform::Gfx {

// The device's immediate context: pipeline bindings, drawing, clears, copies
// and mapping. Work is done at once; nothing is queued. Unset states act as
// the defaults of their descriptions.
class Context {
public:
  // threads: see Device.
  explicit Context(unsigned threads);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  void SetInputLayout(std::shared_ptr<InputLayout> layout) { m_layout = std::move(layout); }
  void SetVertexBuffer(std::shared_ptr<Buffer> buffer, uint32_t stride, uint32_t offset);
  void SetIndexBuffer(std::shared_ptr<Buffer> buffer, Format format, uint32_t offset);
  void SetTopology(Topology topology) { m_topology = topology; }
  void SetVertexShader(std::shared_ptr<VertexShader> shader) { m_vertexShader = std::move(shader); }
  void SetPixelShader(std::shared_ptr<PixelShader> shader) { m_pixelShader = std::move(shader); }
  void SetVertexConstantBuffer(int slot, std::shared_ptr<Buffer> buffer);
  void SetPixelConstantBuffer(int slot, std::shared_ptr<Buffer> buffer);
  void SetShaderResource(int slot, std::shared_ptr<Texture> texture);
  void SetSampler(int slot, std::shared_ptr<SamplerState> sampler);
  // Either may be null. A texture bound as shader resource reads as empty
  // while it is also the colour target.
  void SetRenderTarget(std::shared_ptr<Texture> color, std::shared_ptr<Texture> depth);
  void SetBlendState(std::shared_ptr<BlendState> state, const Float4& blendFactor);
  void SetDepthStencilState(std::shared_ptr<DepthStencilState> state) { m_depthState = std::move(state); }
  void SetRasterizerState(std::shared_ptr<RasterizerState> state) { m_rasterState = std::move(state); }
  void SetViewport(const Viewport& viewport) { m_viewport = viewport; }
  void SetScissorRect(const Rect& rect) { m_scissor = rect; }

  const std::shared_ptr<Texture>& RenderTarget() const { return m_color; }
  const std::shared_ptr<Texture>& DepthTarget() const { return m_depth; }
  const Viewport& GetViewport() const { return m_viewport; }
  unsigned Threads() const { return m_threads; }

  void Draw(uint32_t vertexCount, uint32_t firstVertex);
  void DrawIndexed(uint32_t indexCount, uint32_t firstIndex, int32_t baseVertex);

  // Clears ignore viewport and scissor.
  void ClearRenderTarget(Texture& target, const Float4& color);
  void ClearDepthStencil(Texture& target, uint32_t clearFlags, float depth, uint8_t stencil);

  // The texture's contents are no longer needed: its memory goes back to the
  // system and it reads as newly made until drawn to again.
  void DiscardResource(Texture& texture);

  // Buffers: dynamic ones map for WriteDiscard, staging ones for Read.
  // Textures: staging ones map for Read, dynamic ones for WriteDiscard; the
  // bytes are in the texture's declared format (not for compressed formats).
  bool Map(Buffer& buffer, MapMode mode, MappedSubresource& mapped);
  void Unmap(Buffer&) {}
  bool Map(Texture& texture, MapMode mode, MappedSubresource& mapped);
  void Unmap(Texture& texture);
  // Reads level 0 of any texture but a compressed one into bytes of its
  // declared format, rows rowPitch apart, as mapping a staging copy of it
  // would, without making the copy; false for compressed formats.
  bool ReadTexels(const Texture& texture, void* bytes, uint32_t rowPitch);

  // Replaces a rectangle of a level (the whole level when box is null) from
  // bytes in the texture's format; for compressed formats the rectangle is
  // aligned to blocks.
  void UpdateSubresource(Texture& texture, int level, const Rect* box, const void* data, uint32_t rowPitch);
  // Copies between textures of the same size class: 32-bit colour to 32-bit
  // colour, or matching formats otherwise.
  void CopyResource(Texture& dest, const Texture& source);
  void CopySubresourceRegion(Texture& dest, int destLevel, int x, int y, const Texture& source, int sourceLevel,
                             const Rect* sourceBox);

  // Remakes every smaller level of a texture created with MiscGenerateMips
  // from its top level, each texel the average of the four below it (a side
  // of one texel counts it twice).
  void GenerateMips(Texture& texture);

  // Unbinds everything and restores default states.
  void ClearState();

  // A target that keeps frames (Texture::KeepFrames) holds each frame's draws
  // back, from its clear while bound, until the frame is finished or its
  // pixels are read or changed otherwise. The target still holds the frame
  // before, so only the rows where the two frames' draws differ are cleared
  // and drawn again, with the same pixels as drawing it whole. Presenting
  // finishes the frame.
  void FinishFrame(Texture& target);
  // Rows the last finished kept frame cleared and drew again.
  int RowsRedrawn() const;
  // Whether it was compared with the frame before (not drawn whole as the
  // first, or for a rest where keeping did not pay).
  bool LastFrameCompared() const;
  // Draws of the last kept frame copied, not taken over from the frame
  // before (or the last one kept before a rest) as equal.
  size_t DrawsCopied() const;
  // Since the target began keeping frames: draws held back, and draws
  // compared with one of the frame before (a rest does neither).
  size_t DrawsHeldBack() const;
  size_t DrawsCompared() const;

  // What a target keeping frames holds back (KeptFrames.h).
  struct KeptDraw;
  struct KeptPlace;
  struct KeptFrames;

private:
  // Each primitive: its vertices' places in m_shaded.
  using Primitive = Rasterizer::Primitive;
  // Primitives a thread takes at a time when setting up a draw.
  static constexpr size_t kSetUpRun = 128;
  // Rasterizers drawing row bands in parallel, made on the first large draw.
  struct Workers;
  class VertexShading;

  void AssemblePrimitives(uint32_t count, const uint32_t* indices, int64_t shift);
  // Shades the vertices (on a threaded draw, in the same job; null: they are
  // in m_shaded) and draws.
  void Rasterize(DrawState& state, const VertexShading* shading);
  void ShadeVertices(const VertexShading& shading);
  double ViewportArea(double enough) const;
  bool PassesClearedDepth(const DrawState& state) const;
  // Drops a depth test that decides nothing (vertices shaded).
  void DropClearedDepthTest(DrawState& state) const;
  // Primitives [from, to) drawn, then the rasterizer's draw ended: triangles
  // pair up into sprites only within such a run.
  static void DrawPrimitives(Rasterizer& rasterizer, const std::vector<VertexOutput>& shaded,
                             const std::vector<Primitive>& primitives, size_t from, size_t to, bool lines);
  Workers& Pool();
  bool PrepareDraw(DrawState& state) const;

  // Kept frames (KeptFrames.cpp).
  // Whether KeepDraw is to see the draw (inline, KeptFrames.h).
  bool KeepsDraw();
  // Holds a draw back when it goes to a target keeping its frame; false when
  // it is to be drawn now.
  bool KeepDraw(DrawState& state, const VertexShading& shading);
  // Holds the clear of a bound target keeping frames back: a new frame.
  bool KeepClear(Texture& target, uint32_t texel);
  // Draws what is held back, so that the target holds the frame so far.
  void FlushKept();
  // Before texture is read or changed other than by a held-back draw.
  void FlushKeptFor(const Texture& texture);
  // After the kept target was changed other than by its draws.
  void ForgetKept(const Texture& texture);
  // Clears and draws again the column ranges of each band of rows (pixels
  // in all); false, with nothing drawn, where drawing the frame whole costs
  // less.
  bool DrawKeptParts(KeptFrames& kept, Texture& target, double pixels);
  // Clears the target and draws every draw held back.
  void DrawKeptWhole(KeptFrames& kept, Texture& target);
  // Draws it now (its vertices lent to the context meanwhile).
  void Replay(KeptDraw& draw);
  std::unique_ptr<KeptFrames> m_kept;
  // Set whenever m_kept may hold back or watch draws: others go straight on.
  bool m_keepsDraws = false;

  std::shared_ptr<InputLayout> m_layout;
  std::shared_ptr<Buffer> m_vertexBuffer;
  uint32_t m_stride = 0, m_vertexOffset = 0;
  std::shared_ptr<Buffer> m_indexBuffer;
  Format m_indexFormat = Format::R16_UINT;
  uint32_t m_indexOffset = 0;
  Topology m_topology = Topology::TriangleList;
  std::shared_ptr<VertexShader> m_vertexShader;
  std::shared_ptr<PixelShader> m_pixelShader;
  std::shared_ptr<Buffer> m_vertexConstants[kMaxConstantBuffers];
  std::shared_ptr<Buffer> m_pixelConstants[kMaxConstantBuffers];
  std::shared_ptr<Texture> m_textures[kMaxTextureSlots];
  std::shared_ptr<SamplerState> m_samplers[kMaxTextureSlots];
  std::shared_ptr<Texture> m_color, m_depth;
  std::shared_ptr<BlendState> m_blendState;
  Float4 m_blendFactor{1, 1, 1, 1};
  std::shared_ptr<DepthStencilState> m_depthState;
  std::shared_ptr<RasterizerState> m_rasterState;
  Viewport m_viewport;
  Rect m_scissor;

  std::vector<VertexOutput> m_shaded; // vertex program results of the current draw
  std::vector<uint32_t> m_indices;
  std::vector<Primitive> m_primitives;
  Rasterizer m_rasterizer;
  unsigned m_threads;
  std::unique_ptr<Workers> m_workers;
};

} // namespace Platform::Gfx
