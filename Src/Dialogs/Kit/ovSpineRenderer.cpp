/*
 * Draws Spine skeletons as batches of indexed triangles. RenderObject picks the shader program and
 * hands over to DrawAnimation, which sets colour and matrix on the shader interface, has
 * BuildGeometry fill the shared vertex and index buffers from the skeleton's slots, and issues one
 * draw per batch. Reserve opens batches and makes room; WriteRegion and WriteMesh fill that room
 * and then raise the counts. InstallSpineRendering registers the shader interfaces and creates the
 * shared renderer.
 */
#include "Src/Dialogs/Kit/ovSpineRenderer.h"

#include <algorithm>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulResourceShader.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Resources/Spine/ulSpineHost.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Slot.h"
#include "Src/Game/ovSharedRenderers.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZMath.h"

namespace Ovenfly {

namespace Sp = Platform::Spine;
using Zarn::VideoMemory::CTexture;

namespace {

// Indices are 16-bit and count from the batch's first vertex.
constexpr int kMaxBatchVertices = 65536;

// Null when the attachment has no region or page; BuildGeometry then leaves the slot out.
template <class Attachment>
CTexture* PageTexture(const Attachment& attachment)
{
  if (!attachment.region || !attachment.region->page)
    return nullptr;
  return Ulmara::GetSpinePageTexture(attachment.region->page->hostObject);
}

// The slot's colour as bytes; the skeleton's comes in through the shader.
void SetColor(SSpineShaderVertex& vertex, const Sp::Slot& slot)
{
  uint8_t bytes[4];
  Zarn::PackColor(bytes, Zarn::V4{slot.color.r, slot.color.g, slot.color.b, slot.color.a});
  vertex.r = bytes[0];
  vertex.g = bytes[1];
  vertex.b = bytes[2];
  vertex.a = bytes[3];
}

// The bone's matrix and world position travel with the vertex, so the vertex position itself can
// stay relative to the bone.
void SetBone(SSpineShaderVertex& vertex, const Sp::Bone& bone)
{
  vertex.boneA = bone.a;
  vertex.boneB = bone.b;
  vertex.boneC = bone.c;
  vertex.boneD = bone.d;
  vertex.worldX = bone.worldX;
  vertex.worldY = bone.worldY;
}

// For positions that are already placed: the matrix 1, 0, 0, 1 without an offset leaves them as
// they are.
void SetIdentityBone(SSpineShaderVertex& vertex)
{
  vertex.boneA = 1.0f;
  vertex.boneB = 0.0f;
  vertex.boneC = 0.0f;
  vertex.boneD = 1.0f;
  vertex.worldX = 0.0f;
  vertex.worldY = 0.0f;
}

// The runtime's coordinates run down the page; the texture may be padded.
void SetTexCoord(SSpineShaderVertex& vertex, const float* uv, const CTexture& texture)
{
  float uScale = 1.0f, vScale = 1.0f;
  texture.GetMaxUV(uScale, vScale);
  // With an image that fills 0.5 of the texture each way, the coordinates (1, 0.25) become u = 0.5
  // and v = 0.75 * 0.5 = 0.375.
  vertex.u = uv[0] * uScale;
  vertex.v = (1.0f - uv[1]) * vScale;
}

} // namespace

SpineRenderer::SpineRenderer()
  : m_vertices(kInitialVertices), m_indices(kInitialIndices)
{
  m_batches.reserve(8);
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  m_pShaderResource = manager ? manager->FindResource(kDefaultShaderName) : nullptr;
  if (!m_pShaderResource)
    return;
  m_pShaderResource->AddListener(this);
  // A shader that is already loaded has had its OnLoadEnd, so its program is taken here; otherwise
  // the listener takes it later.
  if (m_pShaderResource->IsLoaded())
    TakeDefaults(m_pShaderResource);
}

SpineRenderer::~SpineRenderer()
{
  // The resource may outlive the renderer and would go on calling a deleted listener.
  if (m_pShaderResource)
    m_pShaderResource->RemoveListener(this);
}

void SpineRenderer::TakeDefaults(Ulmara::CResourceBase* resource)
{
  m_pDefaultProgram = Ulmara::Layout::GetShaderBinding(resource);
}

void SpineRenderer::OnLoadEnd(Ulmara::CResourceBase* resource)
{
  if (resource == m_pShaderResource)
    TakeDefaults(resource);
}

// The program is freed with the unload: drawing waits for the next load.
void SpineRenderer::OnUnloadBegin(Ulmara::CResourceBase* resource)
{
  if (resource == m_pShaderResource)
    m_pDefaultProgram = nullptr;
}

// The object's own shader is used only when its interface is a Spine one, since DrawAnimation
// writes colour, matrix and texture through that interface. Otherwise the default program steps
// in, and while that is null the object isn't drawn.
void SpineRenderer::RenderObject(Ulmara::Layout::IObject* object, int)
{
  auto* spine = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(object);
  Ulmara::CSpineAnimation* animation = spine ? spine->GetAnimation() : nullptr;
  if (!animation)
    return;
  Ulmara::SShaderProgram* holder = Ulmara::Layout::GetShaderBinding(object->GetCachedShader());
  if (!holder || !SpineShaderInterface::IsSpineInterface(holder->shaderInterface))
    holder = m_pDefaultProgram;
  if (holder)
    DrawAnimation(*animation, *holder);
}

void SpineRenderer::DrawAnimation(Ulmara::CSpineAnimation& animation, Ulmara::SShaderProgram& holder)
{
  const Sp::Skeleton* skeleton = animation.GetSkeleton();
  auto* shader = dynamic_cast<SpineShaderInterface*>(holder.shaderInterface);
  if (!skeleton || !shader || !holder.program)
    return;
  // The skeleton's colour is set once for the whole draw, while each slot's colour sits in its
  // vertices.
  shader->m_color[0] = skeleton->color.r;
  shader->m_color[1] = skeleton->color.g;
  shader->m_color[2] = skeleton->color.b;
  shader->m_color[3] = skeleton->color.a;

  // Scaled about the skeleton's own position, then the object's transform.
  // That matrix already holds the screen's aspect, as in the framework's own
  // draw: the scene's projection on top would narrow the skeleton twice.
  Zarn::M4 toOrigin, scale, back, matrix;
  // For a skeleton at x = 100 with scale 2, a point at 110 goes to 10, then 20, then 120; the
  // skeleton's own position stays where it was.
  Zarn::TranslationM4(toOrigin, -skeleton->x, -skeleton->y, 0.0f);
  Zarn::ScaleM4(scale, animation.m_fScaleX, animation.m_fScaleY, 1.0f);
  Zarn::TranslationM4(back, skeleton->x, skeleton->y, 0.0f);
  Zarn::MulM4(matrix, toOrigin, scale);
  Zarn::MulM4(matrix, matrix, back);
  Zarn::MulM4(shader->m_matrix, matrix, animation.GetCombinedMatrix());

  // The whole skeleton is written before the first draw. Reserve may resize the buffers and so
  // move them, which is why the addresses are taken only in the loop below.
  BuildGeometry(*skeleton);
  // Skeletons mirror parts by negative scales: both windings must show.
  Zarn::Render::g_RenderState.cullMode = 0;
  for (const SSpineBatch& batch : m_batches) {
    shader->m_pTexture = batch.texture;
    Ulmara::DrawIndexedVertexArray(&m_vertices[size_t(batch.firstVertex)], batch.vertexCount,
                                   int(sizeof(SSpineShaderVertex)), &m_indices[size_t(batch.firstIndex)],
                                   batch.indexCount, holder);
  }
}

// Slots are written in draw order and never sorted by texture, because later parts have to cover
// earlier ones. Only neighbours with the same texture share a batch: textures A, A, B, A give
// three batches. Slots without an attachment, and attachments other than regions and meshes, draw
// nothing.
void SpineRenderer::BuildGeometry(const Sp::Skeleton& skeleton)
{
  m_batches.clear();
  m_iCurrentBatch = -1;
  for (const Sp::Slot* slot : skeleton.drawOrder) {
    const Sp::Attachment* attachment = slot->GetAttachment();
    if (!attachment)
      continue;
    if (attachment->Type() == Sp::AttachmentType::Region) {
      const auto& region = static_cast<const Sp::RegionAttachment&>(*attachment);
      if (CTexture* texture = PageTexture(region))
        WriteRegion(*slot, region, texture);
    } else if (attachment->Type() == Sp::AttachmentType::Mesh) {
      const auto& mesh = static_cast<const Sp::MeshAttachment&>(*attachment);
      if (CTexture* texture = PageTexture(mesh))
        WriteMesh(*slot, mesh, texture);
    }
  }
}

// Makes room at the end of the current batch, or opens a new one when the texture changes or the
// vertices would no longer fit. The counts stay as they are: the caller writes its data and then
// raises them. The returned reference holds only until the next call, which may move m_batches.
SSpineBatch& SpineRenderer::Reserve(CTexture* texture, int vertices, int indices)
{
  SSpineBatch* current = m_iCurrentBatch >= 0 ? &m_batches[size_t(m_iCurrentBatch)] : nullptr;
  // A full batch of 65536 vertices ends at index 65535, the largest that 16 bits hold. With 65534
  // vertices in the batch, a quad would make 65538, so it opens a new batch whose indices start at
  // 0 again.
  if (!current || current->texture != texture || current->vertexCount + vertices > kMaxBatchVertices) {
    SSpineBatch batch;
    batch.texture = texture;
    if (current) {
      batch.firstVertex = current->firstVertex + current->vertexCount;
      batch.firstIndex = current->firstIndex + current->indexCount;
    }
    m_batches.push_back(batch);
    m_iCurrentBatch = int(m_batches.size()) - 1;
    current = &m_batches.back();
  }
  // Larger skeletons grow the buffers; the growth is kept for later draws.
  const size_t vertexEnd = size_t(current->firstVertex + current->vertexCount + vertices);
  const size_t indexEnd = size_t(current->firstIndex + current->indexCount + indices);
  // At least doubled, so that a skeleton with many slots doesn't cause a resize for each of them:
  // 100 vertices that need 120 grow to 200.
  if (vertexEnd > m_vertices.size())
    m_vertices.resize(std::max(vertexEnd, m_vertices.size() * 2));
  if (indexEnd > m_indices.size())
    m_indices.resize(std::max(indexEnd, m_indices.size() * 2));
  return *current;
}

void SpineRenderer::WriteRegion(const Sp::Slot& slot, const Sp::RegionAttachment& region, CTexture* texture)
{
  SSpineBatch& batch = Reserve(texture, 4, 6);
  // Taken after Reserve, since a resize there would leave an earlier pointer dangling.
  SSpineShaderVertex* out = &m_vertices[size_t(batch.firstVertex + batch.vertexCount)];
  // Our runtime keeps each corner's texture coordinate beside its offset.
  for (int k = 0; k < 4; ++k) {
    SSpineShaderVertex& vertex = out[k];
    vertex.x = region.offsets[k * 2];
    vertex.y = region.offsets[k * 2 + 1];
    SetTexCoord(vertex, &region.uvs[k * 2], *texture);
    SetColor(vertex, slot);
    SetBone(vertex, slot.bone);
  }
  static constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
  uint16_t* indices = &m_indices[size_t(batch.firstIndex + batch.indexCount)];
  // Two triangles that share the corners 0 and 2. In a batch that already holds 8 vertices the
  // indices become 8, 9, 10, 10, 11, 8.
  for (int i = 0; i < 6; ++i)
    indices[i] = uint16_t(batch.vertexCount + kQuad[i]);
  batch.vertexCount += 4;
  batch.indexCount += 6;
}

// The checks come before Reserve, so a refused mesh leaves neither an empty batch nor half-written
// data. Weighted meshes skip the check on the vertices' size because their positions are computed
// below.
void SpineRenderer::WriteMesh(const Sp::Slot& slot, const Sp::MeshAttachment& mesh, CTexture* texture)
{
  const int count = mesh.VertexCount();
  const int indexCount = int(mesh.triangles.size());
  if (count <= 0 || count > kMaxBatchVertices || int(mesh.uvs.size()) < count * 2)
    return;
  if (!mesh.IsWeighted() && int(mesh.vertices.size()) < count * 2)
    return;
  // A corner past the mesh's own vertices would pick up those of another attachment, or run past
  // the batch.
  for (uint16_t corner : mesh.triangles)
    if (corner >= count)
      return;
  const float* positions = mesh.vertices.data();
  const float* offsets = nullptr;
  if (mesh.IsWeighted()) {
    // Several bones per vertex: placed here, drawn with the identity bone.
    m_weighted.resize(size_t(mesh.worldVerticesLength));
    mesh.ComputeWorldVertices(slot, m_weighted.data(), 2);
    positions = m_weighted.data();
  } else if (int(slot.deform.size()) == mesh.DeformLength()) {
    offsets = slot.deform.data(); // our runtime keeps deformation as offsets
  }

  SSpineBatch& batch = Reserve(texture, count, indexCount);
  uint16_t* indices = &m_indices[size_t(batch.firstIndex + batch.indexCount)];
  // Triangle corners count from the mesh's first vertex, batch indices from the batch's: corner 5
  // becomes 105 when the batch already holds 100 vertices. Reserve's limit keeps the sum within 16
  // bits.
  for (int i = 0; i < indexCount; ++i)
    indices[i] = uint16_t(mesh.triangles[size_t(i)] + batch.vertexCount);
  SSpineShaderVertex* out = &m_vertices[size_t(batch.firstVertex + batch.vertexCount)];
  for (int i = 0; i < count; ++i) {
    SSpineShaderVertex& vertex = out[i];
    // Offsets exist only for an unweighted mesh whose slot deformation has the expected length;
    // otherwise the positions are used unchanged.
    vertex.x = positions[i * 2] + (offsets ? offsets[i * 2] : 0.0f);
    vertex.y = positions[i * 2 + 1] + (offsets ? offsets[i * 2 + 1] : 0.0f);
    SetTexCoord(vertex, &mesh.uvs[size_t(i) * 2], *texture);
    SetColor(vertex, slot);
    if (mesh.IsWeighted())
      SetIdentityBone(vertex);
    else
      SetBone(vertex, slot.bone);
  }
  batch.vertexCount += count;
  batch.indexCount += indexCount;
}

// The order matters: the interfaces are registered first, then the shaders that need them are
// loaded, and the renderer comes last, so that its constructor can find the default shader loaded.
void InstallSpineRendering(Ulmara::CResourceManager& manager)
{
  if (auto* loader = dynamic_cast<Ulmara::CResourceShader::CLoader*>(manager.GetLoader("Shader"))) {
    loader->RegisterInterface(SpineShaderInterface::kRegistryName, new SpineShaderInterface(new SpineVertexConfig()));
    loader->RegisterInterface(SpineShaderInterface_PS_f::kRegistryName,
                              new SpineShaderInterface_PS_f(new SpineVertexConfig()));
  }
  // The resident group loads before the game exists to name its interfaces.
  for (const char* name : {SpineRenderer::kDefaultShaderName, SpineRenderer::kLightenShaderName}) {
    Ulmara::CResourceBase* shader = manager.FindResource(name);
    // Only shaders that are already requested are loaded here; one without a request is left for
    // whoever asks for it later.
    if (shader && !shader->IsLoaded() && shader->m_iRequestCount > 0) {
      shader->BeginLoad();
      shader->EndLoad();
    }
  }
  RegisterSharedRenderer("Spine", new SpineRenderer());
}

} // namespace Ovenfly
