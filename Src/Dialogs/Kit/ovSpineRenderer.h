#pragma once
#include <cstdint>
#include <vector>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Src/Dialogs/Kit/ovSpineShaderInterface.h"

namespace Platform::Spine {
class MeshAttachment;
class RegionAttachment;
class Skeleton;
class Slot;
} // namespace Platform::Spine
namespace Ulmara {
class CResourceManager;
class CSpineAnimation;
} // namespace Ulmara
namespace Zarn::VideoMemory {
class CTexture;
}

namespace Ovenfly {

// The run of vertices and indices drawn with one atlas texture. Indices
// count from the batch's first vertex.
struct SSpineBatch {
  Zarn::VideoMemory::CTexture* texture = nullptr;
  int32_t firstVertex = 0;
  int32_t vertexCount = 0;
  int32_t firstIndex = 0;
  int32_t indexCount = 0;
};

// Draws Spine objects with the game's Spine programs: vertices stay in their
// bone's space and the vertex program places them, so only weighted meshes
// are transformed here. One indexed draw per change of atlas texture in
// draw order. Objects whose own shader is not a Spine shader are drawn with
// "SpineShader".
class SpineRenderer : public Ulmara::Layout::IObjectRenderer, public Ulmara::ResourceLoadingListener {
public:
  static constexpr const char* kDefaultShaderName = "SpineShader";
  // The customers' shader over "Spine_PS_f".
  static constexpr const char* kLightenShaderName = "SpineLightenShader";
  static constexpr int kInitialVertices = 1536;
  static constexpr int kInitialIndices = 6144;

  SpineRenderer();
  ~SpineRenderer() override;
  SpineRenderer(const SpineRenderer&) = delete;
  SpineRenderer& operator=(const SpineRenderer&) = delete;

  void Render() override {}
  void RenderObject(Ulmara::Layout::IObject* object, int param) override;

  void OnLoadBegin(Ulmara::CResourceBase*) override {}
  void OnLoadEnd(Ulmara::CResourceBase* resource) override;
  void OnUnloadBegin(Ulmara::CResourceBase* resource) override;
  void OnUnloadEnd(Ulmara::CResourceBase*) override {}

  // Draws the animation with the holder's Spine interface; nothing when the
  // holder has none.
  void DrawAnimation(Ulmara::CSpineAnimation& animation, Ulmara::SShaderProgram& holder);
  // Fills the buffers and batches for the skeleton as it is posed.
  void BuildGeometry(const Platform::Spine::Skeleton& skeleton);

  const std::vector<SSpineBatch>& GetBatches() const { return m_batches; }
  const std::vector<SSpineShaderVertex>& GetVertices() const { return m_vertices; }
  const std::vector<uint16_t>& GetIndices() const { return m_indices; }
  // "SpineShader" once loaded, else null.
  Ulmara::SShaderProgram* GetDefaultProgram() const { return m_pDefaultProgram; }

private:
  void TakeDefaults(Ulmara::CResourceBase* resource);
  // Makes the current batch one of the texture with room for the vertices
  // and indices, which the caller then writes at Next*().
  SSpineBatch& Reserve(Zarn::VideoMemory::CTexture* texture, int vertices, int indices);
  void WriteRegion(const Platform::Spine::Slot& slot, const Platform::Spine::RegionAttachment& region,
                   Zarn::VideoMemory::CTexture* texture);
  void WriteMesh(const Platform::Spine::Slot& slot, const Platform::Spine::MeshAttachment& mesh,
                 Zarn::VideoMemory::CTexture* texture);

  std::vector<SSpineBatch> m_batches;
  std::vector<SSpineShaderVertex> m_vertices; // grows for larger skeletons, never shrinks
  std::vector<uint16_t> m_indices;
  int m_iCurrentBatch = -1;
  std::vector<float> m_weighted; // world positions of one weighted mesh
  Ulmara::CResourceBase* m_pShaderResource = nullptr; // "SpineShader", listened to
  Ulmara::SShaderProgram* m_pDefaultProgram = nullptr;
};

// Registers the interfaces "Spine" and "Spine_PS_f" with the manager's
// shader kind, loads "SpineShader" and "SpineLightenShader" again when they
// were refused before those existed, and shares one renderer under "Spine".
void InstallSpineRendering(Ulmara::CResourceManager& manager);

} // namespace Ovenfly
