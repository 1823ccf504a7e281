#pragma once
#include <cstdint>
#include <memory>

#include "ZarN/ZShaderProgram.h"

namespace Platform::Gfx {
class Buffer;
}

// The environment cube and the clear-environment pass: set up once at engine
// start-up and kept for the rest of the process.
namespace Zarn::Render {

// A vertex or index buffer with its element size and count.
struct SBufferRecord {
  int32_t elementSize = 0;
  int32_t count = 0;
  std::shared_ptr<Platform::Gfx::Buffer> buffer;
};

struct SEnvCube {
  CShaderProgram* program = nullptr;
  CShaderProgram::SVertexLayout layout;
  SBufferRecord vertices;
  SBufferRecord indices;
  CShaderProgram::SDrawGeometry geometry;
  CShaderProgram::SConstantField* transform = nullptr;
  CShaderProgram::STextureBinding* cubeTexture = nullptr;
};
extern SEnvCube g_EnvCube;

// A set-up step of a render pass; nothing adds any yet.
struct SPassInit {
  void* (*create)() = nullptr;
  SPassInit* next = nullptr;
  void* result = nullptr;
};
extern SPassInit* g_pFirstPassInit;

struct SClearEnvPass {
  SBufferRecord quadIndices;
};
extern SClearEnvPass g_ClearEnvPass;

// Start-up steps: the pass's quad indices and the type checks of its global
// parameters, then the pass initialisers.
void InitClearEnvPass();
void CreateEnvCube();
// Frees both; only tests need a second engine life.
void ReleaseEnvForTests();

} // namespace Zarn::Render
