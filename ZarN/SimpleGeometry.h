#pragma once
#include <cstdint>
#include <memory>

#include "ZarN/ZMath.h"
#include "ZarN/ZShaderProgram.h"

namespace Platform::Gfx {
class Buffer;
}

// The engine's immediate-mode drawer: arrays of vertices drawn with one of
// four built-in programs under the current render state.
namespace Zarn::SimpleGeometry {

struct SVertex {
  float x, y, z;
  uint8_t r, g, b, a;
  float u, v;
};
static_assert(sizeof(SVertex) == 24, "the vertex layout is 24 bytes");

// Kinds accepted by Draw beyond the device's four.
enum : int { prim_TriangleFan = 4, prim_QuadList = 5 };

constexpr int kQuadIndexCount = 98304; // 16,384 quads
constexpr int kFanIndexCount = 196602; // triangles (0, i - 1, i) for i = 2 to 65,535
constexpr int kMaxQuadChunk = 43688;   // vertices per quad-list draw

struct SProgram {
  std::unique_ptr<CShaderProgram> program;
  CShaderProgram::SVertexLayout layout;
  CShaderProgram::SConstantField* transform = nullptr;
  CShaderProgram::SConstantField* alphaReference = nullptr; // alpha-test programs
  CShaderProgram::STextureBinding* texture = nullptr;       // textured programs
};

// Callers assign these directly and set the matching dirty flag.
struct SState {
  VideoMemory::CTextureBase* texture = nullptr; // null: untextured
  bool linear = true;
  int addressU = 1; // 1 wrap, anything else clamp
  int addressV = 1;
  int transformMode = 1; // 0 world x view x projection, 1 fixed screen matrix
  bool textureDirty = false;
  bool matrixDirty = true;
  bool filterDirty = false;
  bool addressDirty = false;
};

extern SState g_State;

// The alpha-sheet programs draw textures of alpha data (kTextureAlpha) as
// white of their alpha, as the RGBA ones draw a white picture.
enum EProgram : int {
  program_Textured,
  program_TexturedAlphaTest,
  program_Colored,
  program_ColoredAlphaTest,
  program_AlphaSheet,
  program_AlphaSheetAlphaTest,
  program_Count
};
extern SProgram g_Programs[program_Count];
extern std::shared_ptr<Platform::Gfx::Buffer> g_QuadIndices;
extern std::shared_ptr<Platform::Gfx::Buffer> g_FanIndices;

// Maps x 1792..2304 to -1..1 and y 1792..2304 to 1..-1.
const M4& ScreenMatrix();

void Init();
void Shutdown();
void SetTransformMode(int mode);
// Binds the program the state needs and refreshes its constants; returns the
// topology index. Kinds above 5 are fatal.
int SelectProgram(int kind);
void Draw(int kind, const SVertex* vertices, int count);

// The index lists Init uploads.
void FillQuadIndices(uint16_t* out);
void FillFanIndices(uint16_t* out);

} // namespace Zarn::SimpleGeometry
