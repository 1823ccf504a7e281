/*
 * Loads a Spine skeleton and its atlas, plays animations on them, and turns the resulting pose
 * into coloured, textured triangle batches for a replaceable renderer. A master object owns the
 * loaded data; instances borrow it but keep their own skeleton, animation state, custom skins and
 * listeners, and are deleted with their master. Each frame, Update advances and poses the
 * skeleton, then Render walks the draw order and flushes a batch when texture or blend mode
 * changes. Runtime events come back through Dispatch to native listeners or to Lua functions
 * wrapped in records, which must be forgotten everywhere before they are freed. If loading fails,
 * the runtime objects stay null.
 */
#include "Framework/Resources/Spine/ulSpineAnimation.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "Framework/Core/ulHelpers.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/MeshAttachment.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonClipping.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Platform/System/Log.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"

#include <algorithm>
#include <cmath>

namespace Ulmara {

namespace Sp = Platform::Spine;

namespace {

// One renderer shared by every animation. It may be null: Render then still walks the slots but
// draws nothing. Nothing here deletes it, so whoever sets it must keep it alive or set null again.
ISpineRenderer* g_pSpineRenderer = nullptr;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// A null name matches nothing, so FindCustomSkin and RemoveCustomSkin can be handed null straight
// from a script.
bool SameName(const char* name, const std::string& other) { return name && other == name; }

} // namespace

void SetSpineRenderer(ISpineRenderer* renderer) { g_pSpineRenderer = renderer; }
ISpineRenderer* GetSpineRenderer() { return g_pSpineRenderer; }

// ---------------------------------------------------------------- lifetime

CSpineAnimation::CSpineAnimation(const char* skeletonPath, const char* atlasPath, int32_t textureGroup,
                                 bool generateMipmap)
{
  // The order of the steps matters: the hooks come before any runtime object is built, and the
  // atlas parameters are filled in before their address goes to the atlas.
  InstallSpineHooks();
  m_atlasParams = {textureGroup, generateMipmap};
  const std::optional<std::string> text = ReadSpineFile(skeletonPath ? skeletonPath : "");
  if (text)
    CheckJsonDepth(skeletonPath, text->data(), text->size());
  // The raw pointers made from here on are owned by the master alone; instances copy them and the
  // destructor frees them only when there is no master. Without an atlas path the JSON reader gets
  // a null atlas.
  if (atlasPath)
    m_pAtlas = Sp::Atlas::CreateFromFile(atlasPath, &m_atlasParams).release();
  m_pJson = new Sp::SkeletonJson(m_pAtlas);
  // An unreadable file and an empty one are reported alike. In every failing case m_sError is set
  // and m_pSkeletonData stays null, which the other methods test for.
  if (text && !text->empty()) {
    m_pSkeletonData = m_pJson->ReadSkeletonData(*text).release();
    if (!m_pSkeletonData)
      m_sError = m_pJson->Error();
  } else {
    m_sError = std::string("Unable to read skeleton file: ") + (skeletonPath ? skeletonPath : "");
  }
  // State data exists exactly when skeleton data does, so code that has found an animation can use
  // m_pStateData and m_pState without a further test.
  if (m_pSkeletonData)
    m_pStateData = new Sp::AnimationStateData(*m_pSkeletonData);
  else
    Platform::System::LogTagged("spine", "%s", m_sError.c_str());
  CreateRuntimeObjects();
  // Room for one quad per bone as a first estimate; the vector still grows when a frame needs
  // more.
  if (m_pSkeleton)
    m_vertices.reserve(m_pSkeleton->bones.size() * 4);
  // Must follow CreateRuntimeObjects, which sets the view matrix that goes into the combined one.
  UpdateMatrices();
}

// Shares the master's loaded data without owning it. The combined matrix is not built here;
// CreateInstance does that through SetReferenceSize.
CSpineAnimation::CSpineAnimation(CSpineAnimation& master)
  : m_pAtlas(master.m_pAtlas), m_pJson(master.m_pJson), m_pSkeletonData(master.m_pSkeletonData),
    m_pStateData(master.m_pStateData), m_pMaster(&master), m_atlasParams(master.m_atlasParams),
    m_viewMatrix(master.m_viewMatrix)
{
  CreateRuntimeObjects();
}

// Builds what each object has for itself. Only a master computes a view matrix, as an instance has
// already copied its master's and would otherwise lose it.
void CSpineAnimation::CreateRuntimeObjects()
{
  m_pClipper = std::make_unique<Sp::SkeletonClipping>();
  // Scratch for 500 x, y pairs, used by Render and GetBounds. A region needs only 8 floats; both
  // methods enlarge it for bigger meshes.
  m_worldVertices.resize(1000);
  if (!m_pMaster) {
    m_viewMatrix.SetIdentity();
    const float height = static_cast<float>(EngineBridge::GetScreenHeight());
    const float width = static_cast<float>(EngineBridge::GetScreenWidth());
    // Corrects x for the screen shape, since the reference matrix scales both axes by height. At
    // 1920 by 1080 the factor is 1 / 1.778 = 0.5625. A screen size of zero leaves the identity and
    // avoids a division by zero.
    if (width > 0.0f && height > 0.0f)
      m_viewMatrix.m[0][0] = 1.0f / (width / height);
  }
  if (!m_pSkeletonData)
    return;
  m_pSkeleton = std::make_unique<Sp::Skeleton>(*m_pSkeletonData);
  m_pSkeleton->UpdateWorldTransform();
  m_pState = std::make_unique<Sp::AnimationState>(*m_pStateData);
  // The callback captures this object, so the state must not outlive it; the destructor resets the
  // state explicitly.
  m_pState->listener = [this](Sp::AnimationState&, Sp::EventType type, Sp::TrackEntry& entry,
                              const Sp::Event* event) { Dispatch(type, entry, event); };
}

// The new instance gets clones of the listeners registered so far; later registrations on the
// master do not reach it. It is entered in m_instances, so deleting the master deletes it too, and
// pointers to it must not be used after that.
CSpineAnimation* CSpineAnimation::CreateInstance()
{
  CSpineAnimation& master = *this;
  auto* instance = new CSpineAnimation(master);
  // The clone is the instance's own, but the script pointer still names the master's record. That
  // mark lets ForgetScriptRecord find and drop the copy before the record is freed.
  for (auto* e = m_eventListeners.first; e; e = e->nextInOrder)
    instance->m_eventListeners.Insert(e->key, {e->value.listener->Clone(), e->value.userData, e->value.script});
  const auto copySlot = [](SSlotListener& to, const SSlotListener& from) {
    // SetSlotListener clears the script mark, so the mark has to be copied after the call.
    SetSlotListener(to, from.listener, from.userData);
    to.script = from.script;
  };
  copySlot(instance->m_start, m_start);
  copySlot(instance->m_end, m_end);
  copySlot(instance->m_complete, m_complete);
  // Also rebuilds the combined matrix from the copied view matrix, which the instance constructor
  // leaves undone.
  instance->SetReferenceSize(m_iReferenceWidth, m_iReferenceHeight);
  master.m_instances.push_back(instance);
  return instance;
}

CSpineAnimation::~CSpineAnimation()
{
  // Leaves the master's list first, so that the master does not delete this object a second time.
  if (m_pMaster) {
    auto& list = m_pMaster->m_instances;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  // Takes the last element afresh each time because every deletion shortens the list; a range loop
  // would run on invalid iterators. Instances must go before the shared data below, which their
  // skeletons and states were built from.
  while (!m_instances.empty())
    delete m_instances.back(); // removes itself from the list
  // The active skin may be a custom one, so the skeleton lets go of it before the custom skins are
  // freed.
  if (m_pSkeleton)
    m_pSkeleton->SetSkin(nullptr);
  m_customSkins.clear();
  m_pState.reset();
  m_pSkeleton.reset();
  m_pClipper.reset();
  // Frees in the reverse order of creation: the state data was built from the skeleton data, and
  // the JSON reader was given the atlas.
  if (!m_pMaster) {
    delete m_pStateData;
    delete m_pSkeletonData;
    delete m_pJson;
    delete m_pAtlas;
  }
  ClearEventListeners();
}

// A separate step that the constructor does not take. Render skips attachments whose page has no
// texture, so until the textures exist nothing of those pages is drawn.
void CSpineAnimation::CreateTextures()
{
  if (m_pAtlas)
    CreateSpineAtlasTextures(*m_pAtlas);
}

uint64_t CSpineAnimation::GetTextureMemory() const
{
  uint64_t total = 0;
  if (!m_pAtlas)
    return 0;
  for (const auto& page : m_pAtlas->Pages()) {
    // Pages without a texture yet count as nothing. The sizes are widened to 64 bits before
    // multiplying; a 1024 by 512 page adds 2097152 bytes for its base level.
    const Zarn::VideoMemory::CTexture* texture = GetSpinePageTexture(page->hostObject);
    if (!texture)
      continue;
    // The allocated size: a padded page takes more than its picture.
    total += static_cast<uint64_t>(texture->textureWidth) * static_cast<uint64_t>(texture->textureHeight) * 4u;
    if (m_atlasParams.generateMipmap)
      total += total / 3;
  }
  return total;
}

void CSpineAnimation::SetReferenceSize(int width, int height)
{
  m_iReferenceWidth = width;
  m_iReferenceHeight = height;
  UpdateMatrices();
}

void CSpineAnimation::SetViewMatrix(const Zarn::M4& view)
{
  m_viewMatrix = view;
  UpdateMatrices();
}

// Must run after each change to the view matrix or the reference size, since Render reads only the
// combined result.
void CSpineAnimation::UpdateMatrices()
{
  m_referenceMatrix = Zarn::M4{};
  // A height of 0 is taken as 1 to avoid dividing by zero. Both axes use the height, which keeps
  // units square: with a height of 1080 the scale is 2 / 1080, so y = 540 lands on 1. The width
  // plays no part here.
  const float height = m_iReferenceHeight != 0 ? static_cast<float>(m_iReferenceHeight) : 1.0f;
  m_referenceMatrix.m[0][0] = 2.0f / height;
  m_referenceMatrix.m[1][1] = 2.0f / height;
  m_referenceMatrix.m[2][2] = 1.0f;
  m_referenceMatrix.m[3][3] = 1.0f;
  Zarn::MulM4BA(m_combinedMatrix, m_viewMatrix, m_referenceMatrix); // reference x view
}

// ---------------------------------------------------------------- per frame

void CSpineAnimation::Update(float dt)
{
  if (!m_pState)
    return;
  // Time first, then the pose from the tracks, then the world transforms from that pose. In
  // another order Render would draw bones that lag behind the animation. Listeners may be called
  // from within these runtime calls.
  m_pState->Update(dt);
  m_pState->Apply(*m_pSkeleton);
  m_pSkeleton->UpdateWorldTransform();
}

void CSpineAnimation::SetPosition(const Vector2& point)
{
  if (!m_pSkeleton)
    return;
  // Positions are given in half reference heights, the inverse of the scale in UpdateMatrices:
  // with a height of 1080, y = 1 becomes 540 skeleton units.
  const float half = static_cast<float>(m_iReferenceHeight) * 0.5f;
  m_pSkeleton->x = point.x * half;
  m_pSkeleton->y = point.y * half;
  // Refreshes the bones at once, so a move shows even if no Update comes before the next Render.
  m_pSkeleton->UpdateWorldTransform();
}

void CSpineAnimation::SetColor(const RGBA& colour)
{
  if (!m_pSkeleton)
    return;
  // Turns bytes into the runtime's 0 to 1 range, so 255 becomes 1. Render multiplies this tint
  // with the slot and attachment colours.
  m_pSkeleton->color = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
}

// Sends the collected triangles as one draw call. Only Additive and Normal pick a renderer mode;
// with any other value the mode set before stays in force.
void CSpineAnimation::DrawBatch(int blendMode, Zarn::VideoMemory::CTexture* texture)
{
  if (g_pSpineRenderer) {
    if (blendMode == static_cast<int>(Sp::BlendMode::Additive))
      g_pSpineRenderer->SetBlendMode(2);
    else if (blendMode == static_cast<int>(Sp::BlendMode::Normal))
      g_pSpineRenderer->SetBlendMode(1);
    if (!m_vertices.empty())
      g_pSpineRenderer->Draw(texture, m_vertices, m_indices);
  }
  // Cleared even without a renderer, or the buffers would grow from slot to slot. Indices start
  // again from 0 with the next batch.
  m_vertices.clear();
  m_indices.clear();
}

// Goes through the slots back to front, finds each one's triangles, clips them if a clip is
// active, and appends them to the current batch. Changes of texture or blend mode flush the batch
// first, so the drawing order is kept.
void CSpineAnimation::Render()
{
  if (!m_pSkeleton)
    return;
  if (g_pSpineRenderer)
    g_pSpineRenderer->Begin(m_combinedMatrix);
  m_vertices.clear();
  m_indices.clear();
  int blendMode = static_cast<int>(Sp::BlendMode::Normal);
  Zarn::VideoMemory::CTexture* current = nullptr;
  static const uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
  const Sp::Skeleton& skeleton = *m_pSkeleton;

  // Every way out of the loop body, including each continue, runs the SClipEnd destructor declared
  // below.
  for (Sp::Slot* slot : skeleton.drawOrder) {
    // A clip ends at its end slot even when that slot shows nothing.
    struct SClipEnd {
      Sp::SkeletonClipping& clipper;
      const Sp::Slot& slot;
      // Set when this slot opens a clip, so that the same pass does not also end it.
      bool started = false;
      ~SClipEnd()
      {
        // Runs at the end of the iteration, after this slot's clipped vertices have been copied
        // into the batch. Ending the clip earlier could take away the arrays that are still being
        // read.
        if (!started)
          clipper.ClipEnd(slot);
      }
    } clipEnd{*m_pClipper, *slot};
    const Sp::Attachment* attachment = slot->GetAttachment();
    if (!attachment)
      continue;
    const float* worldVertices = nullptr;
    const float* uvs = nullptr;
    const uint16_t* triangles = nullptr;
    int vertexFloats = 0;
    int triangleCount = 0;
    const Sp::Color* attachmentColour = nullptr;
    Zarn::VideoMemory::CTexture* texture = nullptr;

    if (attachment->Type() == Sp::AttachmentType::Region) {
      const auto* region = static_cast<const Sp::RegionAttachment*>(attachment);
      if (!region->region || !region->region->page)
        continue;
      texture = GetSpinePageTexture(region->region->page->hostObject);
      if (!texture)
        continue;
      // Writes four corners as x, y pairs from offset 0, hence 8 floats; kQuad joins them into two
      // triangles.
      region->ComputeWorldVertices(slot->bone, m_worldVertices.data(), 0, 2);
      worldVertices = m_worldVertices.data();
      vertexFloats = 8;
      uvs = region->uvs;
      triangles = kQuad;
      triangleCount = 6;
      attachmentColour = &region->color;
    } else if (attachment->Type() == Sp::AttachmentType::Mesh) {
      const auto* mesh = static_cast<const Sp::MeshAttachment*>(attachment);
      if (!mesh->region || !mesh->region->page)
        continue;
      texture = GetSpinePageTexture(mesh->region->page->hostObject);
      if (!texture)
        continue;
      // Sized from the mesh: a fixed scratch would overflow on large meshes.
      if (m_worldVertices.size() < static_cast<size_t>(mesh->worldVerticesLength))
        m_worldVertices.resize(static_cast<size_t>(mesh->worldVerticesLength));
      mesh->ComputeWorldVertices(*slot, m_worldVertices.data(), 2);
      worldVertices = m_worldVertices.data();
      vertexFloats = mesh->worldVerticesLength;
      uvs = mesh->uvs.data();
      triangles = mesh->triangles.data();
      triangleCount = static_cast<int>(mesh->triangles.size());
      attachmentColour = &mesh->color;
    } else if (attachment->Type() == Sp::AttachmentType::Clipping) {
      // A clipping attachment draws nothing itself. It affects the slots that follow, until its
      // end slot or the end of the draw order.
      m_pClipper->ClipStart(*slot, static_cast<const Sp::ClippingAttachment&>(*attachment));
      clipEnd.started = true;
      continue;
    } else {
      continue;
    }

    // The three tints multiply per channel: a half transparent skeleton with a half transparent
    // slot and an opaque attachment gives alpha 0.25. One colour serves all vertices of the slot.
    const Zarn::V4 colour{skeleton.color.r * slot->color.r * attachmentColour->r,
                          skeleton.color.g * slot->color.g * attachmentColour->g,
                          skeleton.color.b * slot->color.b * attachmentColour->b,
                          skeleton.color.a * slot->color.a * attachmentColour->a};
    uint8_t packed[4];
    Zarn::PackColor(packed, colour);

    const int slotBlend = static_cast<int>(slot->data.blendMode);
    // The first visible slot supplies the texture, so having none yet does not count as a texture
    // change.
    if (!current)
      current = texture;
    // Flushes before this slot adds anything, because the collected vertices belong to the old
    // state. If the very first slot is not Normal, the flush finds an empty batch and draws
    // nothing.
    if (slotBlend != blendMode || texture != current) {
      DrawBatch(blendMode, current);
      blendMode = slotBlend;
      current = texture;
    }

    if (m_pClipper->IsClipping()) {
      // From here the pointers refer to the clipper's own arrays, which must be consumed before
      // the next clip call. A slot that is clipped away completely yields no vertices and no
      // triangles, and the loops below do nothing.
      m_pClipper->ClipTriangles(worldVertices, triangles, triangleCount, uvs, 2);
      worldVertices = m_pClipper->ClippedVertices().data();
      vertexFloats = static_cast<int>(m_pClipper->ClippedVertices().size());
      uvs = m_pClipper->ClippedUVs().data();
      triangles = m_pClipper->ClippedTriangles().data();
      triangleCount = static_cast<int>(m_pClipper->ClippedTriangles().size());
    }

    float uScale = 1.0f, vScale = 1.0f;
    texture->GetMaxUV(uScale, vScale);
    // Taken after a possible flush, because the slot's indices count from its own first vertex. A
    // second quad in a batch has base 4, so 0, 1, 2, 2, 3, 0 becomes 4, 5, 6, 6, 7, 4.
    const size_t base = m_vertices.size();
    for (int i = 0; i + 1 < vertexFloats; i += 2) {
      SSpineVertex vertex;
      // Scales about the skeleton's position rather than the origin, so scaling does not move it:
      // with the skeleton at 10 and a scale of 2, a vertex at 30 goes to 50.
      vertex.x = (worldVertices[i] - skeleton.x) * m_fScaleX + skeleton.x;
      vertex.y = (worldVertices[i + 1] - skeleton.y) * m_fScaleY + skeleton.y;
      vertex.z = 0.0f;
      vertex.r = packed[0];
      vertex.g = packed[1];
      vertex.b = packed[2];
      vertex.a = packed[3];
      vertex.u = uvs[i] * uScale;
      // v is flipped before it is scaled to the used part of the texture: v = 0.25 with vScale =
      // 0.5 gives 0.75 * 0.5 = 0.375.
      vertex.v = (1.0f - uvs[i + 1]) * vScale;
      m_vertices.push_back(vertex);
    }
    for (int i = 0; i < triangleCount; ++i)
      m_indices.push_back(static_cast<uint16_t>(triangles[i] + base));
  }
  // Sends the last batch, which no later change would flush. If no slot was visible the texture is
  // null, but the batch is empty and Draw is not called.
  DrawBatch(blendMode, current);
  // Closes a clip whose end slot never came up in the draw order, so that it does not carry over
  // into the next frame.
  if (m_pClipper->IsClipping())
    m_pClipper->ClipEnd();
  // Leaves the renderer in the mode DrawBatch uses for Normal, whatever the last batch needed.
  if (g_pSpineRenderer)
    g_pSpineRenderer->SetBlendMode(1);
}

void CSpineAnimation::GetBounds(Vector2& minimum, Vector2& maximum)
{
  // Minimum above maximum marks the bounds as empty. If no region or mesh is shown, the caller
  // gets this inverted box, scaled like any other.
  m_boundsMin = {1.0f, 1.0f};
  m_boundsMax = {-1.0f, -1.0f};
  if (m_pSkeleton) {
    // Poses the skeleton from its tracks without letting time pass, so the box fits the current
    // animation time.
    Update(0.0f);
    const Sp::Skeleton& skeleton = *m_pSkeleton;
    // The box is measured along the root bone's axes; its rotation is taken out of each point
    // below.
    const float r = skeleton.RootBone() ? skeleton.RootBone()->rotation * kDegToRad : 0.0f;
    const float cr = std::cos(r), sr = std::sin(r);
    for (Sp::Slot* slot : skeleton.drawOrder) {
      const Sp::Attachment* attachment = slot->GetAttachment();
      if (!attachment)
        continue;
      int floats = 0;
      if (attachment->Type() == Sp::AttachmentType::Region) {
        // Unlike Render, this does not ask for a texture, so the bounds can be taken before
        // CreateTextures. Clipping is not considered either: parts hidden by a clip still count.
        static_cast<const Sp::RegionAttachment*>(attachment)->ComputeWorldVertices(slot->bone,
                                                                                   m_worldVertices.data(), 0, 2);
        floats = 8;
      } else if (attachment->Type() == Sp::AttachmentType::Mesh) {
        const auto* mesh = static_cast<const Sp::MeshAttachment*>(attachment);
        if (m_worldVertices.size() < static_cast<size_t>(mesh->worldVerticesLength))
          m_worldVertices.resize(static_cast<size_t>(mesh->worldVerticesLength));
        mesh->ComputeWorldVertices(*slot, m_worldVertices.data(), 2);
        floats = mesh->worldVerticesLength;
      } else {
        continue;
      }
      for (int i = 0; i + 1 < floats; i += 2) {
        const float x = m_worldVertices[i] - skeleton.x;
        const float y = m_worldVertices[i + 1] - skeleton.y;
        // Turns the point back by the root's angle: with a root rotation of 90 degrees, (0, 1)
        // becomes (1, 0).
        const Vector2 p{x * cr + y * sr, -x * sr + y * cr};
        // The first point replaces the inverted box. After that the minimum never exceeds the
        // maximum, so this does not happen again.
        if (m_boundsMin.x > m_boundsMax.x || m_boundsMin.y > m_boundsMax.y)
          m_boundsMin = m_boundsMax = p;
        m_boundsMin = {std::min(m_boundsMin.x, p.x), std::min(m_boundsMin.y, p.y)};
        m_boundsMax = {std::max(m_boundsMax.x, p.x), std::max(m_boundsMax.y, p.y)};
      }
    }
  }
  // Converts to the units of SetPosition, relative to the skeleton's position: with a reference
  // height of 1080, an edge at 270 comes out as 0.5.
  const float k = 2.0f / static_cast<float>(m_iReferenceHeight);
  minimum = {m_boundsMin.x * k, m_boundsMin.y * k};
  maximum = {m_boundsMax.x * k, m_boundsMax.y * k};
}

// Needs a skeleton with a root bone, and a slot belonging to it. GetSlotGeometryData gets its slot
// from FindSlot, which finds none when there is no skeleton.
void CSpineAnimation::GetSlotGeometry(const Sp::Slot& slot, float& angle, Vector2& position, Vector2& scale,
                                      Vector2& size, RGBA& colour) const
{
  const Sp::Bone& bone = slot.bone;
  const Sp::Bone* root = m_pSkeleton->RootBone();
  // The bone's matrix columns are its axes: (a, c) gives the x direction, so a = 0 and c = 1 mean
  // a quarter turn. The angle is in radians, and the column lengths are the scales.
  angle = std::atan2(bone.c, bone.a);
  scale = {std::sqrt(bone.a * bone.a + bone.c * bone.c) * m_fScaleX,
           std::sqrt(bone.b * bone.b + bone.d * bone.d) * m_fScaleY};
  // Scales about the root bone, so the root itself stays in place.
  position = {(bone.worldX - root->worldX) * m_fScaleX + root->worldX,
              (bone.worldY - root->worldY) * m_fScaleY + root->worldY};
  const float H = static_cast<float>(m_iReferenceHeight);
  const Sp::Attachment* attachment = slot.GetAttachment();
  if (attachment && attachment->Type() == Sp::AttachmentType::Region) {
    const auto* region = static_cast<const Sp::RegionAttachment*>(attachment);
    // The region's offset lies in bone space. It is scaled and turned by the bone's angle alone,
    // which is why the region's own rotation is added to the angle only afterwards.
    const float ox = region->x * scale.x, oy = region->y * scale.y;
    const float ca = std::cos(angle), sa = std::sin(angle);
    position.x += ox * ca - oy * sa;
    position.y += ox * sa + oy * ca;
    size = {region->width * region->scaleX * scale.y * 2.0f / H, region->height * region->scaleY * scale.x * 2.0f / H};
    const float theta = region->rotation * kDegToRad;
    angle += theta;
    const float ct = std::cos(theta), st = std::sin(theta);
    scale = {scale.x * ct - scale.y * st, scale.y * ct + scale.x * st};
  } else {
    // Anything other than a region, including an empty slot, has no size and reports the bone's
    // own position.
    size = {0.0f, 0.0f};
  }
  position = {position.x * 2.0f / H, position.y * 2.0f / H};
  const Sp::Color& k = m_pSkeleton->color;
  // Skeleton tint times slot tint, without the attachment's colour that Render also applies.
  // Fractions are cut off, so 0.5 gives 127.
  colour = RGBA(static_cast<unsigned>(static_cast<int>(k.r * slot.color.r * 255.0f)),
                static_cast<unsigned>(static_cast<int>(k.g * slot.color.g * 255.0f)),
                static_cast<unsigned>(static_cast<int>(k.b * slot.color.b * 255.0f)),
                static_cast<unsigned>(static_cast<int>(k.a * slot.color.a * 255.0f)));
}

// ---------------------------------------------------------------- look-ups

const Sp::Animation* CSpineAnimation::FindAnimation(const char* name) const
{
  return m_pSkeletonData && name ? m_pSkeletonData->FindAnimation(name) : nullptr;
}

Sp::Skin* CSpineAnimation::FindSkin(const char* name) const
{
  return m_pSkeletonData && name ? m_pSkeletonData->FindSkin(name) : nullptr;
}

Sp::Skin* CSpineAnimation::FindCustomSkin(const char* name) const
{
  // Custom skins belong to this object only; a skin made on the master is not found on its
  // instances.
  for (const auto& skin : m_customSkins)
    if (SameName(name, skin->Name()))
      return skin.get();
  return nullptr;
}

Sp::Slot* CSpineAnimation::FindSlot(const char* name) const
{
  return m_pSkeleton && name ? m_pSkeleton->FindSlot(name) : nullptr;
}

Sp::Bone* CSpineAnimation::FindBone(const char* name) const
{
  return m_pSkeleton && name ? m_pSkeleton->FindBone(name) : nullptr;
}

const Sp::Animation* CSpineAnimation::GetFirstAnimation() const
{
  return m_pSkeletonData && !m_pSkeletonData->animations.empty() ? m_pSkeletonData->animations.front().get()
                                                                 : nullptr;
}

// Answers null for a missing state and for tracks out of range, so the track methods built on it
// need only one test.
Sp::TrackEntry* CSpineAnimation::Current(int track) const
{
  if (!m_pState || track < 0 || track >= m_pState->TrackCount())
    return nullptr;
  return m_pState->GetCurrent(track);
}

// ---------------------------------------------------------------- script methods

void CSpineAnimation::SetTimeScale(float scale)
{
  if (m_pState)
    m_pState->timeScale = scale;
}

void CSpineAnimation::SetTrackTimeScale(int track, float scale)
{
  if (Sp::TrackEntry* entry = Current(track))
    entry->timeScale = scale;
}

void CSpineAnimation::SetTrackTime(int track, float time)
{
  if (Sp::TrackEntry* entry = Current(track)) {
    // All three times move together, so the runtime sees no stretch between the old and the new
    // time whose events it would have to fire.
    entry->trackTime = time;
    entry->trackLast = time;
    entry->nextTrackLast = time;
  }
}

void CSpineAnimation::SetBlendDurationBetweenAnims(const char* from, const char* to, float duration)
{
  const Sp::Animation* a = FindAnimation(from);
  const Sp::Animation* b = FindAnimation(to);
  // The mix table is shared: a blend time set on one object holds for its master and for all
  // instances of it.
  if (a && b)
    m_pStateData->SetMix(a, b, duration);
}

Sp::TrackEntry* CSpineAnimation::SetAnimation(const char* name, bool loop, int track)
{
  const Sp::Animation* animation = FindAnimation(name);
  // A found animation implies skeleton data, and with it a state, so m_pState needs no test of its
  // own.
  if (!animation || track < 0)
    return nullptr;
  return m_pState->SetAnimation(track, animation, loop);
}

void CSpineAnimation::SetAnimationFrom(const char* name, bool loop, int, float progress)
{
  // Starts on track 0 and then moves the new entry ahead: progress 0.25 of a 2 second animation
  // starts at 0.5 seconds. Progress outside 0 to 1 is clamped.
  if (Sp::TrackEntry* entry = SetAnimation(name, loop, 0))
    entry->trackTime = entry->animation->Duration() * Clamp01(progress);
}

Sp::TrackEntry* CSpineAnimation::AddAnimation(const char* name, bool loop, float delay, int track)
{
  const Sp::Animation* animation = FindAnimation(name);
  if (!animation || track < 0)
    return nullptr;
  return m_pState->AddAnimation(track, animation, loop, delay);
}

void CSpineAnimation::SetEmptyAnimation(int track, float mixDuration)
{
  if (!m_pState || track < 0)
    return;
  // Fades the track out to nothing. With the track's end equal to the mix time, the empty entry
  // lasts no longer than the fade.
  if (Sp::TrackEntry* entry = m_pState->SetEmptyAnimation(track, mixDuration)) {
    entry->mixDuration = mixDuration;
    entry->trackEnd = mixDuration;
  }
}

void CSpineAnimation::AddEmptyAnimation(float delay, int track, float mixDuration)
{
  if (!m_pState || track < 0)
    return;
  // The runtime already counts a delay of 0 or less back from the mix.
  if (Sp::TrackEntry* entry = m_pState->AddEmptyAnimation(track, mixDuration, delay)) {
    entry->mixDuration = mixDuration;
    entry->trackEnd = mixDuration;
  }
}

void CSpineAnimation::ApplyAnimationAtProgress(const char* name, float progress)
{
  const Sp::Animation* animation = FindAnimation(name);
  if (!animation)
    return;
  // Poses the skeleton directly, past the state and its tracks. It blends from the setup pose at
  // full weight and collects no events. The next Update applies the tracks over this pose.
  animation->Apply(*m_pSkeleton, 0.0f, animation->Duration() * Clamp01(progress), false, nullptr, 1.0f,
                   Sp::MixBlend::Setup, Sp::MixDirection::In);
  m_pSkeleton->UpdateWorldTransform();
}

void CSpineAnimation::ClearAnimation()
{
  if (m_pState)
    m_pState->ClearTracks();
}

void CSpineAnimation::ClearAnimationTrack(int track)
{
  if (m_pState && track >= 0)
    m_pState->ClearTrack(track);
}

bool CSpineAnimation::DoesAnimationExist(const char* name) const { return FindAnimation(name) != nullptr; }

bool CSpineAnimation::IsComplete(int track) const
{
  const Sp::TrackEntry* entry = Current(track);
  // A track with nothing on it counts as complete. A looping entry never does, and neither does
  // one with another queued behind it. With an end of 2.0, a single entry at 2.1 is complete.
  const bool done = !entry || !entry->animation || (entry->trackTime > entry->animationEnd && !entry->loop);
  return done && !(entry && entry->next);
}

bool CSpineAnimation::IsPlaying(int track) const
{
  const Sp::TrackEntry* entry = Current(track);
  if (!entry)
    return false;
  // A looping entry counts as playing whatever its time is; otherwise the time must be short of
  // the end, or another entry must be waiting.
  if (entry->animation && (entry->animationEnd > entry->trackTime || entry->loop))
    return true;
  return entry->next != nullptr;
}

void CSpineAnimation::SetLooped(bool loop, int track)
{
  if (Sp::TrackEntry* entry = Current(track))
    entry->loop = loop;
}

bool CSpineAnimation::IsLooped(int track) const
{
  const Sp::TrackEntry* entry = Current(track);
  return entry && entry->loop;
}

void CSpineAnimation::SetToSetupPose()
{
  // Bone world transforms are not recomputed here; that happens in the next Update or SetPosition.
  if (m_pSkeleton)
    m_pSkeleton->SetToSetupPose();
}

void CSpineAnimation::SetSkin(const char* name)
{
  if (!m_pSkeleton)
    return;
  // Null removes the skin, while an unknown name keeps the present one. SetCustomSkin differs:
  // there an unknown name also removes the skin.
  if (!name) {
    m_pSkeleton->SetSkin(nullptr);
    return;
  }
  if (Sp::Skin* skin = FindSkin(name))
    m_pSkeleton->SetSkin(skin);
}

void CSpineAnimation::SetCustomSkin(const char* name)
{
  if (m_pSkeleton)
    m_pSkeleton->SetSkin(FindCustomSkin(name));
}

int CSpineAnimation::GetSkinCount() const
{
  return m_pSkeletonData ? static_cast<int>(m_pSkeletonData->skins.size()) : 0;
}

const char* CSpineAnimation::GetSkinName(int index) const
{
  if (index < 0 || index >= GetSkinCount())
    return nullptr;
  return m_pSkeletonData->skins[static_cast<size_t>(index)]->Name().c_str();
}

const char* CSpineAnimation::GetSkinNameCurrent() const
{
  // The text belongs to the skin, so for a custom skin the pointer is good only until that skin is
  // removed.
  return m_pSkeleton && m_pSkeleton->GetSkin() ? m_pSkeleton->GetSkin()->Name().c_str() : nullptr;
}

int CSpineAnimation::GetAnimationCount() const
{
  return m_pSkeletonData ? static_cast<int>(m_pSkeletonData->animations.size()) : 0;
}

const char* CSpineAnimation::GetAnimationName(int index) const
{
  if (index < 0 || index >= GetAnimationCount())
    return nullptr;
  return m_pSkeletonData->animations[static_cast<size_t>(index)]->Name().c_str();
}

float CSpineAnimation::GetAnimationDuration(const char* name) const
{
  const Sp::Animation* animation = FindAnimation(name);
  return animation ? animation->Duration() : 0.0f;
}

int CSpineAnimation::GetAnimationIndex(const char* name) const
{
  const int index = m_pSkeletonData ? m_pSkeletonData->IndexOfAnimation(FindAnimation(name)) : -1;
  // A negative index becomes 0, which is also the index of the first animation. Callers that must
  // tell the two apart can ask DoesAnimationExist; GetCurrentAnimationIndex, by contrast, does
  // answer -1.
  return index < 0 ? 0 : index;
}

float CSpineAnimation::GetAnimationProgress(int track) const
{
  const Sp::TrackEntry* entry = Current(track);
  if (!entry || !entry->animation)
    return 0.0f;
  if (entry->animationEnd <= 0.0f) // an animation without length is done at once
    return 1.0f;
  // Uses the running track time, which does not wrap for loops: with an end of 2, a looped entry
  // at 5 reports 1. GetAnimationTime asks the entry for its time within the animation instead.
  return Clamp01(entry->trackTime / entry->animationEnd);
}

float CSpineAnimation::GetAnimationTime(int track) const
{
  const Sp::TrackEntry* entry = Current(track);
  return entry ? entry->AnimationTime() : 0.0f;
}

int CSpineAnimation::GetCurrentAnimationIndex(int track) const
{
  const Sp::TrackEntry* entry = Current(track);
  if (!entry || !m_pSkeletonData)
    return -1;
  return m_pSkeletonData->IndexOfAnimation(entry->animation);
}

const char* CSpineAnimation::GetCurrentAnimationName(int track) const
{
  const Sp::TrackEntry* entry = Current(track);
  return entry && entry->animation ? entry->animation->Name().c_str() : nullptr;
}

Sp::Skin* CSpineAnimation::FindAnySkin(const char* name, bool custom) const
{
  return custom ? FindCustomSkin(name) : FindSkin(name);
}

Sp::Skin* CSpineAnimation::CloneFrom(Sp::Skin* source, const char* name)
{
  // Refuses a name already used by a custom skin, which keeps these names unique for
  // FindCustomSkin and RemoveCustomSkin.
  if (!source || !name || !m_pSkeleton || FindCustomSkin(name))
    return nullptr;
  // The list holds pointers, so its growth moves no skin, and a source that is itself a custom
  // skin stays valid.
  m_customSkins.push_back(std::make_unique<Sp::Skin>(name));
  Sp::Skin* skin = m_customSkins.back().get();
  const Sp::Skin* remembered = m_pSkeleton->GetSkin();
  // Attachments are looked up through the skeleton, which answers from its active skin, so the
  // source has to be active during the loop. The former skin is put back afterwards.
  m_pSkeleton->SetSkin(source);
  const int slotCount = static_cast<int>(m_pSkeletonData->slots.size());
  for (int slotIndex = 0; slotIndex < slotCount; ++slotIndex) {
    for (const Sp::SkinEntry& entry : source->Entries()) {
      if (entry.slotIndex != slotIndex)
        continue;
      skin->AddAttachment(slotIndex, entry.name, m_pSkeleton->GetAttachment(slotIndex, entry.name));
    }
  }
  m_pSkeleton->SetSkin(remembered);
  // The copy poses the source's skin bones and constraints too.
  skin->bones = source->bones;
  skin->constraints = source->constraints;
  return skin;
}

Sp::Skin* CSpineAnimation::CloneSkin(const char* source, const char* name) { return CloneFrom(FindSkin(source), name); }

Sp::Skin* CSpineAnimation::CloneCustomSkin(const char* source, const char* name)
{
  return CloneFrom(FindCustomSkin(source), name);
}

bool CSpineAnimation::RemoveCustomSkin(const char* name)
{
  for (auto it = m_customSkins.begin(); it != m_customSkins.end(); ++it) {
    if (!SameName(name, (*it)->Name()))
      continue;
    // The skeleton must not keep pointing at a freed skin.
    if (m_pSkeleton && m_pSkeleton->GetSkin() == it->get())
      m_pSkeleton->SetSkin(nullptr);
    // Erasing invalidates the iterator, so the loop must be left at once. One match is enough, as
    // the names are unique.
    m_customSkins.erase(it);
    return true;
  }
  return false;
}

void CSpineAnimation::AddAttachment(const char* sourceSkin, bool sourceIsCustom, const char* targetSkin,
                                    bool targetIsCustom, const char* slot, const char* name,
                                    const char* sourceAttachment)
{
  // Skins that are not custom live in the shared skeleton data, so a change to such a target shows
  // in the master and all its instances. Use a cloned skin to change one object alone.
  Sp::Skin* source = FindAnySkin(sourceSkin, sourceIsCustom);
  Sp::Skin* target = FindAnySkin(targetSkin, targetIsCustom);
  const Sp::SlotData* slotData = m_pSkeletonData && slot ? m_pSkeletonData->FindSlot(slot) : nullptr;
  if (!source || !target || !slotData || !name || !sourceAttachment)
    return;
  if (const Sp::Attachment* attachment = source->GetAttachment(slotData->index, sourceAttachment))
    target->AddAttachment(slotData->index, name, attachment);
}

void CSpineAnimation::RemoveAttachment(const char* skinName, bool isCustom, const char* slot, const char* name)
{
  Sp::Skin* skin = FindAnySkin(skinName, isCustom);
  const Sp::SlotData* slotData = m_pSkeletonData && slot ? m_pSkeletonData->FindSlot(slot) : nullptr;
  // Removal is done by storing a null attachment under the same slot and name.
  if (skin && slotData && name)
    skin->AddAttachment(slotData->index, name, nullptr);
}

void CSpineAnimation::GetSlotGeometryData(const char* slotName, CLuaTable table)
{
  const Sp::Slot* slot = FindSlot(slotName);
  // Without a slot or a usable table nothing is written, so values already in the table stay. The
  // angle is written in radians.
  if (!slot || !table.IsValid())
    return;
  float angle = 0.0f;
  Vector2 position, scale, size;
  RGBA colour;
  GetSlotGeometry(*slot, angle, position, scale, size, colour);
  table.SetNumber("posX", position.x);
  table.SetNumber("posY", position.y);
  table.SetNumber("scaleX", scale.x);
  table.SetNumber("scaleY", scale.y);
  table.SetNumber("sizeX", size.x);
  table.SetNumber("sizeY", size.y);
  table.SetNumber("angle", angle);
  table.SetByte("colorR", colour.r);
  table.SetByte("colorG", colour.g);
  table.SetByte("colorB", colour.b);
  table.SetByte("colorA", colour.a);
}

// ---------------------------------------------------------------- listeners

void CSpineAnimation::Dispatch(Sp::EventType type, Sp::TrackEntry& entry, const Sp::Event* event)
{
  const SSlotListener* slot = nullptr;
  // Declared outside the switch because slot may point to it until the call at the end.
  SSlotListener named;
  switch (type) {
  case Sp::EventType::Start:
    slot = &m_start;
    break;
  case Sp::EventType::End:
    slot = &m_end;
    break;
  case Sp::EventType::Complete:
    slot = &m_complete;
    break;
  case Sp::EventType::Event:
    if (event && event->data) {
      // Find yields one entry, so when several listeners share an event name only that one is
      // called.
      if (auto* found = m_eventListeners.Find(event->data->name.c_str())) {
        named = {found->value.listener, found->value.userData};
        slot = &named;
      }
    }
    break;
  default:
    break;
  }
  if (!slot || !slot->listener)
    return;
  // The event is passed on only for event notifications; start, end and complete listeners get
  // null there and must not read it.
  const SEventFunctionParams params{m_pState.get(), &entry, type == Sp::EventType::Event ? event : nullptr,
                                    slot->userData};
  slot->listener->Invoke(params);
}

void CSpineAnimation::SetEventListener(const char* eventName, const Listener* listener, void* userData)
{
  // A null listener is ignored here, while for the start, end and complete slots null removes the
  // listener. The list keeps its own clone; the null script marks it as native.
  if (!eventName || !listener)
    return;
  m_eventListeners.Insert(eventName, {listener->Clone(), userData, nullptr});
}

void CSpineAnimation::SetSlotListener(SSlotListener& slot, const Listener* listener, void* userData)
{
  // The old listener is freed before the new one is cloned, so a slot must not be given its own
  // listener. The script mark is cleared as well, and callers that need it set it afterwards.
  delete slot.listener;
  slot.listener = listener ? listener->Clone() : nullptr;
  slot.userData = userData;
  slot.script = nullptr;
}

// Drops every listener that calls the given Lua record, here and in all instances below. It must
// run before the record is deleted, or those listeners would call freed memory. The record itself
// is left to the caller.
void CSpineAnimation::ForgetScriptRecord(const LuaSpineEvent* record)
{
  // Native listeners carry a null script, so a null record would match and remove them all.
  if (!record)
    return;
  for (CSpineAnimation* instance : m_instances)
    instance->ForgetScriptRecord(record);
  bool found = false;
  // Looks first and rebuilds only on a match, as most instances may hold no copy.
  for (auto* e = m_eventListeners.first; e && !found; e = e->nextInOrder)
    found = e->value.script == record;
  if (found) {
    // Rebuilt in order, so the first listener of each name stays first.
    std::vector<std::pair<std::string, SNamedListener>> kept;
    for (auto* e = m_eventListeners.first; e; e = e->nextInOrder) {
      if (e->value.script == record)
        delete e->value.listener;
      else
        kept.emplace_back(e->key, e->value);
    }
    // Clearing the map does not free the listeners, so the kept pointers go back in without being
    // cloned again.
    m_eventListeners.Clear();
    for (const auto& [name, listener] : kept)
      m_eventListeners.Insert(name.c_str(), listener);
  }
  for (SSlotListener* slot : {&m_start, &m_end, &m_complete})
    if (slot->script == record)
      SetSlotListener(*slot, nullptr, nullptr);
}

void CSpineAnimation::SetStartListener(const Listener* listener, void* userData)
{
  SetSlotListener(m_start, listener, userData);
}

void CSpineAnimation::SetEndListener(const Listener* listener, void* userData)
{
  SetSlotListener(m_end, listener, userData);
}

void CSpineAnimation::SetCompleteListener(const Listener* listener, void* userData)
{
  SetSlotListener(m_complete, listener, userData);
}

void CSpineAnimation::ClearEventListeners()
{
  // Each record is forgotten before it is freed. The map's nodes stay until Clear, so the walk can
  // go on after the value is deleted.
  for (auto* e = m_luaEventListeners.first; e; e = e->nextInOrder) {
    ForgetScriptRecord(e->value);
    delete e->value;
  }
  m_luaEventListeners.Clear();
  for (auto* e = m_eventListeners.first; e; e = e->nextInOrder)
    delete e->value.listener;
  m_eventListeners.Clear();
  SetSlotListener(m_start, nullptr, nullptr);
  SetSlotListener(m_end, nullptr, nullptr);
  SetSlotListener(m_complete, nullptr, nullptr);
  // This object's slots are already empty, but instances may still hold copies that lead to these
  // records.
  for (std::unique_ptr<LuaSpineEvent>* script : {&m_pLuaStart, &m_pLuaEnd, &m_pLuaComplete}) {
    ForgetScriptRecord(script->get());
    script->reset();
  }
}

CSpineAnimation::LuaSpineEvent::LuaSpineEvent(const CLuaRef& object, const CLuaRef& function)
{
  m_object = object;
  m_function = CLuaFunction(CLuaRef(function));
}

void CSpineAnimation::LuaSpineEvent::OnEvent(const SEventFunctionParams& params)
{
  lua_State* L = CLuaState::GetCurrentLua();
  if (!m_function.IsValid() || !L)
    return;
  // The table is created at the first event and then reused for every later call, so a script that
  // wants to keep the values must copy them.
  if (!m_params.IsValid()) {
    CLuaTable created;
    m_params = std::move(created);
  }
  CLuaTable table{CLuaRef(m_params)};
  if (const Sp::Event* event = params.event) {
    // Because the table is reused, an absent value has to be written as nil or the previous
    // event's would remain. A value of 0 also reaches the script as nil.
    if (event->intValue != 0)
      table.SetInteger("Int", event->intValue);
    else
      table.SetNil("Int");
    if (event->floatValue != 0.0f)
      table.SetNumber("Float", event->floatValue);
    else
      table.SetNil("Float");
    table.SetString("String", event->hasString ? event->stringValue.c_str() : nullptr);
    table.SetNumber("Time", event->time);
  }
  if (const Sp::TrackEntry* entry = params.entry) {
    if (entry->animation)
      table.SetString("Animation", entry->animation->Name().c_str());
    table.SetInteger("TrackIndex", entry->trackIndex);
  }
  // Lua expects the function first and then its arguments. The object comes before the table, so
  // it arrives as self; the 2 counts these two arguments.
  m_function.Push();
  m_object.Push();
  table.Push();
  LuaProtectedCall(2);
}

void CSpineAnimation::RegisterEventFunction(const char* eventName, CLuaRef object, CLuaRef function)
{
  if (!eventName)
    return;
  // The record is owned by m_luaEventListeners, and the listener beside it only points to it. The
  // script mark ties the two together for later removal.
  auto* record = new LuaSpineEvent(object, function);
  m_luaEventListeners.Insert(eventName, record);
  FunctionMember<LuaSpineEvent, void, const SEventFunctionParams&> call(record, &LuaSpineEvent::OnEvent);
  m_eventListeners.Insert(eventName, {call.Clone(), nullptr, record});
}

void CSpineAnimation::RegisterSlotFunction(SSlotListener& slot, std::unique_ptr<LuaSpineEvent>& script,
                                           CLuaRef& object, CLuaRef& function)
{
  // The old record is freed by the assignment below, so copies of its listener in instances must
  // be gone first.
  ForgetScriptRecord(script.get());
  script = std::make_unique<LuaSpineEvent>(object, function);
  FunctionMember<LuaSpineEvent, void, const SEventFunctionParams&> call(script.get(), &LuaSpineEvent::OnEvent);
  SetSlotListener(slot, &call, nullptr);
  // Has to come last, since SetSlotListener resets the mark.
  slot.script = script.get();
}

void CSpineAnimation::RegisterStartEventFunction(CLuaRef object, CLuaRef function)
{
  RegisterSlotFunction(m_start, m_pLuaStart, object, function);
}

void CSpineAnimation::RegisterEndEventFunction(CLuaRef object, CLuaRef function)
{
  RegisterSlotFunction(m_end, m_pLuaEnd, object, function);
}

void CSpineAnimation::RegisterCompleteEventFunction(CLuaRef object, CLuaRef function)
{
  RegisterSlotFunction(m_complete, m_pLuaComplete, object, function);
}

void CSpineAnimation::UnregisterEventFunction(const char* eventName)
{
  if (!eventName)
    return;
  // A script listener of this name is removed in preference to a native one, and each call removes
  // just one registration.
  if (auto* found = m_luaEventListeners.Find(eventName)) {
    // Its own listener goes, wherever it stands among native ones of the
    // same name, and so do the copies instances made of it.
    LuaSpineEvent* record = found->value;
    ForgetScriptRecord(record);
    delete record;
    m_luaEventListeners.Remove(eventName);
  } else if (auto* first = m_eventListeners.Find(eventName)) {
    // Instances hold their own clones of native listeners, so theirs stay registered.
    delete first->value.listener;
    m_eventListeners.Remove(eventName);
  }
}

void CSpineAnimation::UnregisterSlotFunction(SSlotListener& slot, std::unique_ptr<LuaSpineEvent>& script)
{
  ForgetScriptRecord(script.get());
  // Also removes a native listener, which ForgetScriptRecord leaves alone. The record is freed
  // only after nothing refers to it.
  SetSlotListener(slot, nullptr, nullptr);
  script.reset();
}

void CSpineAnimation::UnregisterStartEventFunction() { UnregisterSlotFunction(m_start, m_pLuaStart); }
void CSpineAnimation::UnregisterEndEventFunction() { UnregisterSlotFunction(m_end, m_pLuaEnd); }
void CSpineAnimation::UnregisterCompleteEventFunction() { UnregisterSlotFunction(m_complete, m_pLuaComplete); }

// ---------------------------------------------------------------- script table

// Script forms of the operations that answer runtime objects.
void CSpineAnimation::SetAnimationScript(const char* name, bool loop, int track) { SetAnimation(name, loop, track); }
void CSpineAnimation::AddAnimationScript(const char* name, bool loop, float delay, int track)
{
  AddAnimation(name, loop, delay, track);
}
void CSpineAnimation::CloneSkinScript(const char* source, const char* name) { CloneSkin(source, name); }
void CSpineAnimation::CloneCustomSkinScript(const char* source, const char* name) { CloneCustomSkin(source, name); }

void CSpineAnimation::RegisterLuaMethods(lua_State* L)
{
  using C = CSpineAnimation;
  // Static, so the rows outlast this call. SetAnimation, AddAnimation, CloneSkin and
  // CloneCustomSkin are bound to their Script forms, which drop the returned pointer. A new script
  // method needs a row here to be reachable from Lua.
  static const SLuaMethodRow methods[] = {
      {"SetTimeScale", &LuaMethodCall<C, &C::SetTimeScale>},
      {"SetTrackTimeScale", &LuaMethodCall<C, &C::SetTrackTimeScale>},
      {"SetTrackTime", &LuaMethodCall<C, &C::SetTrackTime>},
      {"SetBlendDurationBetweenAnims", &LuaMethodCall<C, &C::SetBlendDurationBetweenAnims>},
      {"SetAnimation", &LuaMethodCall<C, &C::SetAnimationScript>},
      {"SetAnimationFrom", &LuaMethodCall<C, &C::SetAnimationFrom>},
      {"AddAnimation", &LuaMethodCall<C, &C::AddAnimationScript>},
      {"SetEmptyAnimation", &LuaMethodCall<C, &C::SetEmptyAnimation>},
      {"AddEmptyAnimation", &LuaMethodCall<C, &C::AddEmptyAnimation>},
      {"ApplyAnimationAtProgress", &LuaMethodCall<C, &C::ApplyAnimationAtProgress>},
      {"ClearAnimation", &LuaMethodCall<C, &C::ClearAnimation>},
      {"ClearAnimationTrack", &LuaMethodCall<C, &C::ClearAnimationTrack>},
      {"DoesAnimationExist", &LuaMethodCall<C, &C::DoesAnimationExist>},
      {"IsComplete", &LuaMethodCall<C, &C::IsComplete>},
      {"IsPlaying", &LuaMethodCall<C, &C::IsPlaying>},
      {"SetLooped", &LuaMethodCall<C, &C::SetLooped>},
      {"IsLooped", &LuaMethodCall<C, &C::IsLooped>},
      {"SetToSetupPose", &LuaMethodCall<C, &C::SetToSetupPose>},
      {"SetSkin", &LuaMethodCall<C, &C::SetSkin>},
      {"SetCustomSkin", &LuaMethodCall<C, &C::SetCustomSkin>},
      {"Update", &LuaMethodCall<C, &C::Update>},
      {"GetSkinCount", &LuaMethodCall<C, &C::GetSkinCount>},
      {"GetSkinName", &LuaMethodCall<C, &C::GetSkinName>},
      {"GetSkinNameCurrent", &LuaMethodCall<C, &C::GetSkinNameCurrent>},
      {"GetAnimationCount", &LuaMethodCall<C, &C::GetAnimationCount>},
      {"GetAnimationName", &LuaMethodCall<C, &C::GetAnimationName>},
      {"GetAnimationDuration", &LuaMethodCall<C, &C::GetAnimationDuration>},
      {"GetAnimationIndex", &LuaMethodCall<C, &C::GetAnimationIndex>},
      {"GetAnimationProgress", &LuaMethodCall<C, &C::GetAnimationProgress>},
      {"GetAnimationTime", &LuaMethodCall<C, &C::GetAnimationTime>},
      {"GetCurrentAnimationIndex", &LuaMethodCall<C, &C::GetCurrentAnimationIndex>},
      {"GetCurrentAnimationName", &LuaMethodCall<C, &C::GetCurrentAnimationName>},
      {"CloneSkin", &LuaMethodCall<C, &C::CloneSkinScript>},
      {"CloneCustomSkin", &LuaMethodCall<C, &C::CloneCustomSkinScript>},
      {"RemoveCustomSkin", &LuaMethodCall<C, &C::RemoveCustomSkin>},
      {"AddAttachment", &LuaMethodCall<C, &C::AddAttachment>},
      {"RemoveAttachment", &LuaMethodCall<C, &C::RemoveAttachment>},
      {"GetSlotGeometryData", &LuaMethodCall<C, &C::GetSlotGeometryData>},
      {"RegisterEventFunction", &LuaMethodCall<C, &C::RegisterEventFunction>},
      {"RegisterStartEventFunction", &LuaMethodCall<C, &C::RegisterStartEventFunction>},
      {"RegisterEndEventFunction", &LuaMethodCall<C, &C::RegisterEndEventFunction>},
      {"RegisterCompleteEventFunction", &LuaMethodCall<C, &C::RegisterCompleteEventFunction>},
      {"UnregisterEventFunction", &LuaMethodCall<C, &C::UnregisterEventFunction>},
      {"UnregisterStartEventFunction", &LuaMethodCall<C, &C::UnregisterStartEventFunction>},
      {"UnregisterEndEventFunction", &LuaMethodCall<C, &C::UnregisterEndEventFunction>},
      {"UnregisterCompleteEventFunction", &LuaMethodCall<C, &C::UnregisterCompleteEventFunction>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara
