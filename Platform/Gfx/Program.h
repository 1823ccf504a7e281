#pragma once
#include "Platform/Gfx/GfxTypes.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Vertex and pixel programs: C++ functions registered by name. A program file
// (".cso") holds only a small header naming the program it stands for.
namespace Platform::Gfx {

constexpr int kMaxVertexInputs = 8;
constexpr int kMaxVaryings = 12;
constexpr int kMaxConstantBuffers = 4;
constexpr int kMaxTextureSlots = 4;
constexpr int kSpanMax = 64; // pixels handed to a pixel program at once

class Texture;
struct SamplerState;

// Constant buffers bound to one stage; a slot without a buffer reads zeros.
struct ConstantBufferSet {
  const uint8_t* data[kMaxConstantBuffers] = {};
  uint32_t size[kMaxConstantBuffers] = {};

  template <class T>
  T Read(int slot, uint32_t offset) const
  {
    T value{};
    if (slot >= 0 && slot < kMaxConstantBuffers && data[slot] && offset + sizeof(T) <= size[slot])
      std::memcpy(&value, data[slot] + offset, sizeof(T));
    return value;
  }
};

// Attributes in the order the program declares its inputs; components the
// vertex lacks read as (0, 0, 0, 1).
struct VertexInput {
  Float4 attr[kMaxVertexInputs];
};

// position is in clip space (x, y, z, w); varyings are interpolated
// perspective-correctly for the pixel program.
struct VertexOutput {
  float position[4];
  float varying[kMaxVaryings];
};

using VertexFunction = void (*)(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out);

struct TextureBinding {
  const Texture* texture = nullptr;
  const SamplerState* sampler = nullptr; // null: linear filtering, clamped
};

// Colours of a span's pixels, one array per channel.
struct ColorSpan {
  float r[kSpanMax], g[kSpanMax], b[kSpanMax], a[kSpanMax];
};

// A row of up to kSpanMax covered pixels starting at (x, y).
struct PixelSpan {
  int x = 0, y = 0, count = 0;
  const float* varying[kMaxVaryings] = {}; // count values each
  float gradX[kMaxVaryings] = {};          // per-pixel change along x and y, for mip selection
  float gradY[kMaxVaryings] = {};
  uint8_t* alive = nullptr;                // 1 = drawn; a program clears it to discard
  ColorSpan* out = nullptr;                // colours the program writes
  const ConstantBufferSet* constants = nullptr;
  const TextureBinding* textures = nullptr; // kMaxTextureSlots entries
  // Different for every draw on every thread: what a program keeps for a
  // draw's later spans is kept under it.
  uint64_t draw = 0;
};

using PixelFunction = void (*)(const PixelSpan& span);

// Samples the texture bound at slot with the texture coordinates held in two
// varyings, for every pixel of the span. An empty slot reads (0, 0, 0, 0).
void SampleSpan(const PixelSpan& span, int slot, int uVarying, int vVarying, ColorSpan& out);

struct Semantic {
  std::string name;
  int index = 0;
};

// What a vertex program computes, when it is the common form the context may
// shade without calling it: Sprite takes (x, y, z, 1) of its first input times
// the 4×4 matrix at the start of vertex constant buffer 0 (as
// MultiplyRowByMatrix) to the position, its second input to varyings 0 to 3
// and the first two components of its third to varyings 4 and 5.
enum class VertexShape : uint8_t { General, Sprite };

struct VertexProgram {
  std::string name;
  std::vector<Semantic> inputs;
  int varyingCount = 0;
  VertexFunction function = nullptr;
  VertexShape shape = VertexShape::General;
};

// What a pixel program computes, when it is one of the common forms the
// rasterizer may run as a fused integer span loop instead of calling it:
// VertexColor outputs varyings 0 to 3 as (r, g, b, a); TexturedVertexColor
// multiplies those by the texture in slot 0 sampled at varyings 4 and 5;
// AlphaTexturedVertexColor multiplies them by (1, 1, 1, r) of that texture
// (an alpha sheet: an 8-bit texture of coverage).
enum class PixelShape : uint8_t { General, VertexColor, TexturedVertexColor, AlphaTexturedVertexColor };

// The varyings of those forms, which every program of ours that colours
// pixels lays out the same way.
enum : int { kVarR = 0, kVarG, kVarB, kVarA, kVarU, kVarV };

// For a program whose shape depends on its constants: the shape of a draw
// with these pixel constants.
using PixelShapeFunction = PixelShape (*)(const ConstantBufferSet& pixelConstants);

// For a draw without blending: the span's pixels written straight into its
// target row (the alive ones, the keep bits kept), the very bytes the
// program's colours would give; false, with nothing written, where it
// cannot, and the program runs instead.
using PixelRowFunction = bool (*)(const PixelSpan& span, uint32_t* row, uint32_t keep);

// Sets of constant buffer or texture slots, one bit per slot.
constexpr uint8_t kNoSlots = 0, kSlot0 = 1, kSlots01 = 3, kAllSlots = 0xF;

struct PixelProgram {
  std::string name;
  PixelFunction function = nullptr;
  PixelShape shape = PixelShape::General;
  PixelShapeFunction shapeFor = nullptr; // set: takes the place of shape
  // The pixel constant buffers and texture slots it (and shapeFor) may read:
  // what else is bound cannot change its pixels.
  uint8_t constantsRead = kAllSlots;
  uint8_t texturesRead = kAllSlots;
  PixelRowFunction overwriteRow = nullptr;
};

// Registration replaces a program of the same name.
void RegisterVertexProgram(const VertexProgram& program);
void RegisterPixelProgram(const PixelProgram& program);
const VertexProgram* FindVertexProgram(const std::string& name);
const PixelProgram* FindPixelProgram(const std::string& name);

// The built-in programs (simple geometry, then the mesh renderers and the
// environment cube, then the text view's, then the game's Spine programs);
// the device registers them.
void RegisterBuiltinPrograms();
void RegisterMeshPrograms();
void RegisterTextPrograms();
// The dialog background's screen blur.
void RegisterBlurProgram();
void RegisterSpinePrograms();
// The kitchen items' saturate, lighten and mix programs.
void RegisterItemPrograms();

// The pixel program of the VertexColor shape: varyings 0 to 3 as the colour.
void VertexColorPS(const PixelSpan& span);
// Texture (slot 0, coordinates in varyings 4 and 5) times the vertex colour.
void TexturedPS(const PixelSpan& span);
// The vertex colour with its alpha times the red of that texture: text and
// shapes drawn from an alpha sheet.
void AlphaTexturedPS(const PixelSpan& span);
// Moves the span's colours towards white by the float at the start of pixel
// constant buffer 0 (0 none, 1 white).
void LightenSpan(const PixelSpan& span);
// The shape of the programs that compute TexturedPS and then change its
// colours by the float at the start of pixel constant buffer 0, where 0
// changes nothing: TexturedVertexColor at 0, General otherwise.
PixelShape TexturedAtZeroShape(const ConstantBufferSet& pixelConstants);

// out = v × M for the 4×4 matrix at a byte offset of a constant buffer, its
// rows stored one after another.
void MultiplyRowByMatrix(const float v[4], const ConstantBufferSet& constants, int slot, uint32_t offset, float out[4]);

enum class ProgramStage : uint8_t { Vertex = 1, Pixel = 2 };

// Program file: "SRPG", version byte 1, stage byte, little-endian u16 name
// length, then the name's bytes.
std::vector<uint8_t> EncodeProgramFile(ProgramStage stage, const std::string& name);
bool DecodeProgramFile(const void* bytes, size_t size, ProgramStage& stage, std::string& name);

class VertexShader {
public:
  explicit VertexShader(const VertexProgram* program) : m_program(program) {}
  const VertexProgram& Program() const { return *m_program; }

private:
  const VertexProgram* m_program;
};

class PixelShader {
public:
  explicit PixelShader(const PixelProgram* program) : m_program(program) {}
  const PixelProgram& Program() const { return *m_program; }

private:
  const PixelProgram* m_program;
};

// Vertex fields resolved against one vertex program's inputs.
class InputLayout {
public:
  struct Field {
    bool present = false;
    Format format = Format::Unknown;
    uint32_t byteOffset = 0;
  };
  Field fields[kMaxVertexInputs];
  int inputCount = 0;
};

} // namespace Platform::Gfx
