/*
 * Builds the GPU resources of the environment cube and the quad index buffer of the clear pass,
 * and keeps both in globals. InitClearEnvPass and CreateEnvCube each fill their own global and do
 * not need each other. MakeRecord wraps each buffer with its element size and count, which
 * CreateEnvCube reads back for the stride and index format.
 */
#include "ZarN/ZEnvCube.h"

#include "Platform/Gfx/Resources.h"
#include "ZarN/GlobalParams.h"
#include "ZarN/ZBuffers.h"

namespace Zarn::Render {

namespace Gfx = Platform::Gfx;

SEnvCube g_EnvCube;
SClearEnvPass g_ClearEnvPass;
// constinit makes the head null before any dynamic initialiser runs, so start-up cannot wipe a
// node that another file's static initialiser has linked in.
constinit SPassInit* g_pFirstPassInit = nullptr;

namespace {

SBufferRecord MakeRecord(uint32_t bindFlags, const void* data, int32_t elementSize, int32_t count)
{
  // An immutable buffer takes its contents at creation. Its byte size is element size times count:
  // 8 corners of 12 bytes make 96.
  return {elementSize, count,
          CreateBuffer(bindFlags, Gfx::Usage::Immutable, data, uint32_t(elementSize) * uint32_t(count))};
}

// A missing global parameter is skipped.
template <class T>
void CheckGlobalParam(const char* name)
{
  CNamedParamBase* entry = g_GlobalParams.Find(name);
  if (!entry)
    return;
  entry->CheckType(T::kType);
  if (!entry->IsPrototype())
    ParamAs<T>(static_cast<CNamedParam*>(entry));
}

} // namespace

void InitClearEnvPass()
{
  static const uint16_t kQuad[6] = {0, 1, 2, 3, 0, 2};
  g_ClearEnvPass.quadIndices = MakeRecord(Gfx::BindIndexBuffer, kQuad, 2, 6);
  CheckGlobalParam<CNamedParamTexCube>("Zarn_PassClearEnv");
  for (const char* name : {"Zarn_ViewUpLt", "Zarn_ViewUpRt", "Zarn_ViewDnLt", "Zarn_ViewDnRt"})
    CheckGlobalParam<CNamedParamV3>(name);
  for (SPassInit* init = g_pFirstPassInit; init; init = init->next)
    init->result = init->create ? init->create() : nullptr;
}

void CreateEnvCube()
{
  static const float kCorners[8][3] = {{-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
                                       {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};
  // Two triangles for each of the six faces, indexing the eight corners above.
  static const uint16_t kTriangles[36] = {0, 1, 2, 2, 3, 0, 3, 2, 6, 6, 7, 3, 7, 6, 5, 5, 4, 7,
                                          4, 0, 3, 3, 7, 4, 0, 1, 5, 5, 4, 0, 1, 5, 6, 6, 2, 1};
  SEnvCube& cube = g_EnvCube;
  cube.vertices = MakeRecord(Gfx::BindVertexBuffer, kCorners, 12, 8);
  cube.indices = MakeRecord(Gfx::BindIndexBuffer, kTriangles, 2, 36);

  cube.program = new CShaderProgram("EnvCube_VS.cso", "EnvCube_PS.cso", {{"aPos", "POS", 0}});
  const CShaderProgram::SVertexField field{"aPos", 2, 0, false};
  cube.layout = cube.program->CreateVertexLayout(12, &field, 1);
  cube.transform = cube.program->AddVertexConstantM4();
  cube.program->EndConstantBuffer();
  cube.cubeTexture = cube.program->AddTexture();
  cube.program->EndConstantBuffer();

  // Points into g_EnvCube itself, so a copy of the struct would still refer to the global's
  // layout.
  cube.geometry.layout = &cube.layout;
  cube.geometry.vertexBuffer = cube.vertices.buffer;
  cube.geometry.stride = cube.vertices.elementSize;
  cube.geometry.indexBuffer = cube.indices.buffer;
  cube.geometry.indexFormat = cube.indices.elementSize == 2 ? Gfx::Format::R16_UINT : Gfx::Format::R32_UINT;
}

void ReleaseEnvForTests()
{
  // Deleted before the reset below overwrites the pointer; null is fine here if the cube was never
  // created.
  delete g_EnvCube.program;
  g_EnvCube = SEnvCube{};
  g_ClearEnvPass = SClearEnvPass{};
}

} // namespace Zarn::Render
