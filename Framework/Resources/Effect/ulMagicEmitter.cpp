/*
 * Plays one particle emitter and draws it through the engine's simple geometry. Update advances
 * the library's simulation and passes its events to callbacks. Render then has Prepare lay out and
 * fill the vertex and index buffers, and walks the resulting batches, applying the render states
 * of each before drawing its triangles. Texture and addressing travel from ApplyRenderState to
 * DrawTriangles through the shared g_shader, so they carry over from batch to batch, and from
 * emitter to emitter, until a state changes them. m_iState decides whether Update and Render do
 * anything.
 */
#include "Framework/Resources/Effect/ulMagicEmitter.h"

#include "Framework/Resources/Effect/ulMagicBuffers.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZTransform.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Ulmara::MagicParticles {

namespace PP = Platform::Particles;

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The drawing path's vertex: x, y, z, colour bytes, u, v.
constexpr int32_t kVertexSize = 24;
// Vertices are copied as raw bytes into SVertex, so the sizes must agree, and the field order has
// to as well.
static_assert(sizeof(Zarn::SimpleGeometry::SVertex) == kVertexSize);

SParticleShader g_shader;

// Draws indexed triangles with the engine's simple geometry, the matrix
// taking vertices straight to the screen. The simple geometry draws plain
// triangle lists, so the batch's indexed vertices are laid out in a list
// (the scratch list only grows; drawing is on the game thread only).
void DrawTriangles(const Zarn::M4& matrix, const uint8_t* vertices, int32_t vertexCount, const uint16_t* indices,
                   int32_t indexTotal, const Platform::Particles::RenderBatch& batch)
{
  namespace SG = Zarn::SimpleGeometry;
  static std::vector<SG::SVertex> triangles;
  triangles.clear();
  const int32_t first = std::max(batch.firstIndex, 0);
  // The batch's range is clipped to the index buffer. With first index 6, count 12 and 15 indices
  // in total, the end is 15, so triangles start at 6, 9 and 12.
  const int32_t end = std::min(batch.firstIndex + batch.indexCount, indexTotal);
  for (int32_t i = first; i + 3 <= end; i += 3) {
    // A triangle with an index beyond the vertices is dropped whole, which keeps the copy below
    // inside the vertex buffer.
    if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
      continue;
    for (int k = 0; k < 3; ++k)
      std::memcpy(&triangles.emplace_back(), vertices + size_t(indices[i + k]) * kVertexSize, kVertexSize);
  }
  if (triangles.empty())
    return;

  // The matrix is the whole transform for this draw and the texture is the
  // particles' own; the engine's settings come back afterwards.
  const Zarn::Render::STransformState saved = Zarn::Render::g_Transform;
  const SG::SState savedGeometry = SG::g_State;
  SG::g_State.texture = g_shader.texture;
  SG::g_State.addressU = g_shader.repeatU ? 1 : 2;
  SG::g_State.addressV = g_shader.repeatV ? 1 : 2;
  SG::g_State.textureDirty = SG::g_State.addressDirty = true;
  Zarn::Render::STransformState& transform = Zarn::Render::g_Transform;
  // The matrix already includes the view, so view and projection become identity to keep them from
  // being applied a second time.
  transform.world.matrix = matrix;
  transform.view.matrix.SetIdentity();
  transform.projection.matrix.SetIdentity();
  ++transform.world.counter;
  ++transform.view.counter;
  ++transform.projection.counter;
  SG::SetTransformMode(0);
  SG::g_State.matrixDirty = true;
  // States reach the device when a program is bound; the simple geometry
  // binds only when its program changes.
  Zarn::Render::ApplyStates();
  SG::Draw(Zarn::prim_TriangleList, triangles.data(), int(triangles.size()));
  Zarn::Render::g_Transform = saved;
  SG::g_State = savedGeometry;
  // The restored copy carries the flags from before this draw, so they are raised again to have
  // the engine's own matrix, texture and addressing set anew.
  SG::g_State.matrixDirty = SG::g_State.textureDirty = SG::g_State.addressDirty = true;
}

} // namespace

SParticleShader& ParticleShader() { return g_shader; }

CEmitter::CEmitter(int32_t handle, CEffectFile* owner)
  : m_iHandle(handle), m_pOwner(owner), m_pVertexBuffer(new VertexBuffer()), m_pIndexBuffer(new IndexBuffer())
{
  m_viewMatrix.SetIdentity();
  // The back buffer's aspect: framework x spans -aspect..aspect.
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  // At 1920 x 1080 the factor is 0.5625, so x = 1.78 lands on the screen edge at 1. Without a back
  // buffer size the identity stays. The size is read only here, so a later change of aspect needs
  // a new view matrix and UpdateMatrix.
  if (width > 0 && height > 0)
    m_viewMatrix.m[0][0] = 1.0f / (float(width) / float(height));
  UpdateMatrix();
}

CEmitter::~CEmitter()
{
  delete m_pIndexBuffer;
  delete m_pVertexBuffer;
  PP::Magic_UnloadEmitter(m_iHandle);
  // The callbacks are clones made by SetEventCallback and belong to this emitter.
  for (EmitterEventCallback*& callback : m_pCallbacks) {
    delete callback;
    callback = nullptr;
  }
}

// Needed after any change to the view matrix or the owner's matrix, as Render uses only the stored
// product. With reference height 960 and a 1600 x 960 back buffer, library point (800, 480) ends
// at (1, -1).
void CEmitter::UpdateMatrix()
{
  if (m_pOwner)
    Zarn::MulM4(m_combinedMatrix, m_pOwner->m_matrix, m_viewMatrix);
  else
    m_combinedMatrix = m_viewMatrix;
}

CEmitter* CEmitter::Duplicate(bool lock)
{
  int32_t handle;
  // The lock belongs to the owner, so an emitter without one is duplicated unlocked even when lock
  // is set. The wrapper is built after the lock is released.
  if (lock && m_pOwner) {
    Platform::System::CriticalSectionLock guard(*m_pOwner->m_pLock);
    handle = PP::Magic_DuplicateEmitter(m_iHandle);
  } else {
    handle = PP::Magic_DuplicateEmitter(m_iHandle);
  }
  return handle ? new CEmitter(handle, m_pOwner) : nullptr;
}

void CEmitter::SetEventCallback(int type, const EmitterEventCallback* callback, uintptr_t userData)
{
  // A type outside the table is ignored. Otherwise the earlier clone is freed and replaced, and
  // the user data is stored even when the callback is null.
  if (type < 0 || type >= kEventTypes)
    return;
  delete m_pCallbacks[type];
  m_pCallbacks[type] = callback ? callback->Clone() : nullptr;
  m_userData[type] = userData;
}

void CEmitter::Update(float dt)
{
  if (m_iState == kStopped || m_iState == kPaused)
    return;
  // The library counts in milliseconds, so 0.016 s becomes 16. Outside interpolation mode dt is
  // ignored and the library's own step is used.
  double time = double(dt) * 1000.0;
  if (!PP::Magic_IsInterpolationMode(m_iHandle))
    time = PP::Magic_GetUpdateTime(m_iHandle);
  // A false result means that the emitter has run out; this is also how kStopping finally becomes
  // kStopped.
  if (!PP::Magic_Update(m_iHandle, time))
    m_iState = kStopped;
  PP::Event event;
  // Events are drained after the state change, so those of the last step still arrive and their
  // callbacks already see kStopped. Events without a callback are taken from the queue and
  // dropped.
  while (PP::Magic_GetNextEvent(m_iHandle, &event) == PP::kIteratorMore) {
    if (event.type < 0 || event.type >= kEventTypes || !m_pCallbacks[event.type])
      continue;
    SEmitterEventCall call{this, m_userData[event.type], &event};
    m_pCallbacks[event.type]->Invoke(&call);
  }
}

// Describes the interleaved vertex layout to the library, has it fill both buffers, then adapts
// the vertices for drawing. False means that the layout cannot be drawn. Render must have called
// Magic_PrepareRenderArrays first, as info comes from there.
bool CEmitter::Prepare(PP::RenderingInfo& info, int32_t& vertexCount)
{
  PP::RenderArrayData vertices{}, indices{};
  PP::Magic_GetRenderArrayData(m_iHandle, PP::kArrayNumberVertexInfo, &vertices);
  PP::Magic_GetRenderArrayData(m_iHandle, PP::kArrayNumberIndexInfo, &indices);

  // Position, colour when the library gives it, then one uv pair per layer.
  m_iRenderArrayCount = 0;
  auto add = [&](int32_t number, int32_t offset) {
    SRenderArray& array = m_renderArrays[m_iRenderArrayCount++];
    array = {};
    PP::Magic_GetRenderArrayData(m_iHandle, number, &array.data);
    array.number = number;
    array.offset = offset;
  };
  add(PP::kArrayNumberFirst, 0);
  // Offsets build up as arrays are added: position takes 12 bytes, colour 4 and each uv pair 8.
  // Colour and one layer give 24, the drawable stride; a second layer would give 32.
  int32_t size = 12, number = PP::kArrayNumberFirst + 1;
  if (info.flags & PP::kRenderColour) {
    add(number++, 12);
    size = 16;
  }
  // One slot is held back for the index array, which is added after the vertex arrays.
  for (int32_t layer = 0; layer < info.textureLayers && m_iRenderArrayCount < kMaxRenderArrays - 1; ++layer) {
    add(number++, size);
    size += 8;
  }
  const int32_t stride = size;
  const int32_t bytes = vertices.count * stride;
  // The buffer is kept from frame to frame and replaced only when too small. GetData has to follow
  // both Resize, which moves the memory, and the new m_iSize, which tells it how many vertices to
  // prepare.
  if (m_pVertexBuffer->m_iCapacity < bytes)
    m_pVertexBuffer->Resize(bytes);
  m_pVertexBuffer->m_iSize = bytes;
  void* vertexData = m_pVertexBuffer->GetData(stride);
  for (int32_t i = 0; i < m_iRenderArrayCount; ++i) {
    m_renderArrays[i].buffer = vertexData;
    m_renderArrays[i].stride = stride;
  }

  const int32_t indexEntries = indices.count * indices.elementSize;
  if (m_pIndexBuffer->m_iCapacity < indexEntries)
    m_pIndexBuffer->Resize(indexEntries);
  m_pIndexBuffer->m_iSize = indexEntries;
  add(number, 0);
  // The index array takes the number after the last vertex array, and its description is replaced
  // by the one fetched at the start.
  m_renderArrays[m_iRenderArrayCount - 1].data = indices;
  m_renderArrays[m_iRenderArrayCount - 1].buffer = m_pIndexBuffer->GetData(0);
  m_renderArrays[m_iRenderArrayCount - 1].stride = indices.elementSize;

  // Addresses are handed over on every call because either buffer may have moved.
  for (int32_t i = 0; i < m_iRenderArrayCount; ++i) {
    const SRenderArray& array = m_renderArrays[i];
    PP::Magic_SetRenderArrayData(m_iHandle, array.number, array.buffer, array.offset, array.stride);
  }
  PP::Magic_FillRenderArrays(m_iHandle);

  // The drawing path reads the 24-byte vertex only.
  if (stride != kVertexSize || indices.elementSize != 2)
    return false;
  // Changes the filled vertices in place: v = 0.25 becomes 0.75, and a colour byte of 200 with
  // factor 0.5 becomes 100. It must run once per fill, since a second pass would turn v back and
  // apply the factors again.
  vertexCount = m_pVertexBuffer->m_iSize / kVertexSize;
  for (int32_t i = 0; i < vertexCount; ++i) {
    uint8_t* vertex = m_pVertexBuffer->m_pData + size_t(i) * kVertexSize;
    float v;
    std::memcpy(&v, vertex + 20, 4);
    v = 1.0f - v;
    std::memcpy(vertex + 20, &v, 4);
    for (int c = 0; c < 4; ++c)
      vertex[12 + c] = uint8_t(float(vertex[12 + c]) * m_fColor[c]);
  }
  return true;
}

int32_t CEmitter::Render()
{
  // Only kStopped skips drawing: a paused emitter still shows its frozen particles, and a stopping
  // one shows those that remain.
  if (m_iState == kStopped)
    return 0;
  Zarn::Render::SRenderState& state = Zarn::Render::g_RenderState;
  PP::RenderingInfo info{};
  int32_t vertexCount = 0;
  // The order matters: the library prepares its arrays before Prepare asks about them, and an
  // emitter without vertices never reaches the buffers.
  if (PP::Magic_InInterval(m_iHandle) && PP::Magic_PrepareRenderArrays(m_iHandle, &info) && info.vertices != 0 &&
      Prepare(info, vertexCount)) {
    PP::RenderBatch batch;
    while (PP::Magic_GetVertices(m_iHandle, &batch) == PP::kIteratorMore) {
      state.cullMode = 0;
      PP::RenderState renderState;
      // All states of a batch are taken before its draw, as DrawTriangles reads them from the
      // shared state.
      while (PP::Magic_GetNextRenderState(m_iHandle, &renderState) == PP::kIteratorMore)
        ApplyRenderState(renderState);
      DrawTriangles(m_combinedMatrix, m_pVertexBuffer->m_pData, vertexCount, m_pIndexBuffer->m_pData,
                    m_pIndexBuffer->m_iSize, batch);
    }
  }
  // Blend mode persists in the engine's render state, so it is put back to 1 for whatever is drawn
  // next.
  state.blendMode = 1;
  return info.particles;
}

void CEmitter::ApplyRenderState(const PP::RenderState& renderState)
{
  Zarn::Render::SRenderState& state = Zarn::Render::g_RenderState;
  const int32_t value = renderState.value;
  switch (renderState.kind) {
  case 0:
    // Value 0 selects blend mode 1, value 1 selects mode 2, and value 2 turns blending off without
    // touching the mode. Other values change nothing.
    if (value == 0 || value == 1) {
      state.blendEnabled = true;
      state.blendMode = value == 0 ? 1 : 2;
    } else if (value == 2) {
      state.blendEnabled = false;
    }
    break;
  case 2: {
    g_shader.texture = nullptr;
    if (m_pOwner && !m_pOwner->m_atlases.empty()) {
      const int32_t last = int32_t(m_pOwner->m_atlases.size()) - 1;
      // The library numbers atlases over all open files, so this file's base is taken off. With
      // base 3 and two atlases, 4 gives index 1, and 9 is clamped to 1 as well.
      const int32_t index = std::clamp(value - m_pOwner->m_iAtlasBase, 0, last);
      g_shader.texture = m_pOwner->m_atlases[size_t(index)]->texture;
    }
    break;
  }
  case 3:
    g_shader.repeatU = value == 0;
    break;
  case 4:
    g_shader.repeatV = value == 0;
    break;
  case 11:
    state.depthTest = value != 0;
    break;
  case 12:
    state.depthWrite = value != 0 ? 1 : 0;
    break;
  case 13:
    state.alphaTestRef = 1;
    break;
  case 14:
    state.alphaTest = value != 0;
    break;
  default:
    break;
  }
}

// Starts a stopped emitter from interval 1, but lets a stopping one go on from where it is. A
// paused emitter stays paused.
void CEmitter::Play()
{
  if (m_iState == kStopped) {
    PP::Magic_EmitterToInterval1(m_iHandle);
    m_iState = kPlaying;
  } else if (m_iState == kStopping) {
    m_iState = kPlaying;
  }
  PP::Magic_SetInterrupt(m_iHandle, false);
}

void CEmitter::Stop()
{
  if (m_iState != kPlaying && m_iState != kPaused)
    return;
  // The emitter is not cut off: Update keeps running it until the library reports the end. This
  // holds for a paused emitter too, which starts moving again.
  m_iState = kStopping;
  PP::Magic_SetInterrupt(m_iHandle, true);
}

void CEmitter::Restart()
{
  if (m_iState == kStopping)
    PP::Magic_SetInterrupt(m_iHandle, false);
  // Unlike Play, this rewinds from every state and also ends a pause.
  PP::Magic_EmitterToInterval1(m_iHandle);
  m_iState = kPlaying;
}

void CEmitter::SetPosition(const Zarn::V2& point, bool mode)
{
  // Undoes the scale of the owner's matrix. With reference height 960, s is 480 and (0.5, 0.25)
  // becomes (240, -120).
  const float s = float(m_pOwner ? m_pOwner->m_iReferenceHeight : 960) * 0.5f;
  const PP::Point position{point.x * s, -(point.y * s)};
  // The position mode applies to this one move; the emitter's own setting is put back afterwards.
  const bool saved = PP::Magic_GetEmitterPositionMode(m_iHandle);
  PP::Magic_SetEmitterPositionMode(m_iHandle, mode);
  PP::Magic_SetEmitterPosition(m_iHandle, position);
  PP::Magic_SetEmitterPositionMode(m_iHandle, saved);
}

void CEmitter::SetDirection(float angle, bool rotate)
{
  if (rotate) {
    const float current = PP::Magic_GetEmitterDirection(m_iHandle);
    // The library holds degrees with the opposite sign, so adding the converted current value
    // subtracts the old angle. Going from 0.5 to 1.0 rad turns the particles by 0.5 rad, passed as
    // about -28.6 degrees. It must be read before the new direction is set.
    PP::Magic_RotateEmitterParticles(m_iHandle, (angle + current * kPi / 180.0f) * (-180.0f / kPi));
  }
  PP::Magic_SetEmitterDirectionMode(m_iHandle, false);
  PP::Magic_SetEmitterDirection(m_iHandle, angle * (-180.0f / kPi));
}

void CEmitter::SetLoopMode(int loop) { PP::Magic_SetLoopMode(m_iHandle, loop != 0); }

// Converts library milliseconds to seconds: 2500 gives 2.5.
float CEmitter::GetDuration() const { return float(PP::Magic_GetDuration(m_iHandle) * 0.001); }

float CEmitter::GetProgress() const
{
  // Measured from interval 1, where playback starts, so it runs 0 to 1.
  const double first = PP::Magic_GetInterval1(m_iHandle);
  const double length = PP::Magic_GetInterval2(m_iHandle) - first;
  // An empty interval reports 0 and avoids a division by zero. With intervals at 500 and 2500,
  // position 1000 gives 0.25.
  if (length <= 0.0)
    return 0.0f;
  return float(std::clamp((PP::Magic_GetPosition(m_iHandle) - first) / length, 0.0, 1.0));
}

} // namespace Ulmara::MagicParticles
