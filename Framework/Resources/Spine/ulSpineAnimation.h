#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/ulFunction.h"
#include "Framework/Core/ulHashTable.h"
#include "Framework/Core/ulValueTypes.h"
#include "Framework/Resources/Spine/ulSpineHost.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZMath.h"

namespace Platform::Spine {
class Animation;
class AnimationState;
class AnimationStateData;
class Atlas;
class Bone;
class Skeleton;
class SkeletonClipping;
class SkeletonData;
class SkeletonJson;
class Skin;
class Slot;
struct Event;
struct TrackEntry;
enum class EventType;
} // namespace Platform::Spine

namespace Ulmara {

// Spine vertices have the engine's 24-byte layout.
using SSpineVertex = Zarn::SimpleGeometry::SVertex;

// Where Render sends its batches: the graphics side installs one.
class ISpineRenderer {
public:
  virtual ~ISpineRenderer() = default;
  // Culling off, the matrix into the shader's constants.
  virtual void Begin(const Zarn::M4& matrix) = 0;
  // The engine's blend mode (1 normal, 2 additive).
  virtual void SetBlendMode(int engineBlendMode) = 0;
  // One indexed triangle list with the texture.
  virtual void Draw(Zarn::VideoMemory::CTexture* texture, const std::vector<SSpineVertex>& vertices,
                    const std::vector<uint16_t>& indices) = 0;
};
void SetSpineRenderer(ISpineRenderer* renderer);
ISpineRenderer* GetSpineRenderer();

// One animated skeleton with its animation state. A master owns what its
// copies (instances) share: atlas, skeleton data and mix durations; each
// object has its own skeleton, clipper and animation state. Instances die
// with their master.
class CSpineAnimation {
  ULMARA_LUA_EXPOSE(CSpineAnimation, "Ulmara::CSpineAnimation");

  // What every listener receives.
  struct SEventFunctionParams {
    Platform::Spine::AnimationState* state;
    Platform::Spine::TrackEntry* entry;
    const Platform::Spine::Event* event; // named events only
    void* userData;
  };
  using Listener = FunctionBase<void, const SEventFunctionParams&>;

  // A script function listening, with the value passed back to it.
  class LuaSpineEvent {
  public:
    LuaSpineEvent(const CLuaRef& object, const CLuaRef& function);
    void OnEvent(const SEventFunctionParams& params);

    CLuaRef m_object;
    CLuaFunction m_function;
    CLuaRef m_params; // the table, made on the first call
  };

  // A master from a skeleton file and an atlas file (null: no atlas).
  CSpineAnimation(const char* skeletonPath, const char* atlasPath, int32_t textureGroup, bool generateMipmap);
  ~CSpineAnimation();
  CSpineAnimation(const CSpineAnimation&) = delete;
  CSpineAnimation& operator=(const CSpineAnimation&) = delete;

  CSpineAnimation* CreateInstance();
  void CreateTextures();
  uint64_t GetTextureMemory() const;

  void Update(float dt);
  void Render();
  // In half reference-height units.
  void SetPosition(const Vector2& point);
  void SetColor(const RGBA& colour);
  void GetBounds(Vector2& minimum, Vector2& maximum);
  void GetSlotGeometry(const Platform::Spine::Slot& slot, float& angle, Vector2& position, Vector2& scale,
                       Vector2& size, RGBA& colour) const;

  const Platform::Spine::Animation* FindAnimation(const char* name) const;
  Platform::Spine::Skin* FindSkin(const char* name) const;
  Platform::Spine::Skin* FindCustomSkin(const char* name) const;
  Platform::Spine::Slot* FindSlot(const char* name) const;
  Platform::Spine::Bone* FindBone(const char* name) const;
  const Platform::Spine::Animation* GetFirstAnimation() const;

  // Script methods; a missing name, skin or track changes nothing.
  void SetTimeScale(float scale);
  void SetTrackTimeScale(int track, float scale);
  void SetTrackTime(int track, float time);
  void SetBlendDurationBetweenAnims(const char* from, const char* to, float duration);
  Platform::Spine::TrackEntry* SetAnimation(const char* name, bool loop, int track);
  void SetAnimationFrom(const char* name, bool loop, int track, float progress);
  Platform::Spine::TrackEntry* AddAnimation(const char* name, bool loop, float delay, int track);
  void SetEmptyAnimation(int track, float mixDuration);
  void AddEmptyAnimation(float delay, int track, float mixDuration);
  void ApplyAnimationAtProgress(const char* name, float progress);
  void ClearAnimation();
  void ClearAnimationTrack(int track);
  bool DoesAnimationExist(const char* name) const;
  bool IsComplete(int track) const;
  bool IsPlaying(int track) const;
  void SetLooped(bool loop, int track);
  bool IsLooped(int track) const;
  void SetToSetupPose();
  void SetSkin(const char* name);
  void SetCustomSkin(const char* name);
  int GetSkinCount() const;
  const char* GetSkinName(int index) const;
  const char* GetSkinNameCurrent() const;
  int GetAnimationCount() const;
  const char* GetAnimationName(int index) const;
  float GetAnimationDuration(const char* name) const;
  int GetAnimationIndex(const char* name) const;
  float GetAnimationProgress(int track) const;
  float GetAnimationTime(int track) const;
  int GetCurrentAnimationIndex(int track) const;
  const char* GetCurrentAnimationName(int track) const;
  Platform::Spine::Skin* CloneSkin(const char* source, const char* name);
  Platform::Spine::Skin* CloneCustomSkin(const char* source, const char* name);
  bool RemoveCustomSkin(const char* name);
  void AddAttachment(const char* sourceSkin, bool sourceIsCustom, const char* targetSkin, bool targetIsCustom,
                     const char* slot, const char* name, const char* sourceAttachment);
  void RemoveAttachment(const char* skin, bool isCustom, const char* slot, const char* name);
  void GetSlotGeometryData(const char* slot, CLuaTable table);

  // Listeners. The animation keeps its own copy of each listener given.
  // A second listener of a name already taken is kept but not called.
  void SetEventListener(const char* eventName, const Listener* listener, void* userData);
  void SetStartListener(const Listener* listener, void* userData);
  void SetEndListener(const Listener* listener, void* userData);
  void SetCompleteListener(const Listener* listener, void* userData);
  void ClearEventListeners();

  void RegisterEventFunction(const char* eventName, CLuaRef object, CLuaRef function);
  void RegisterStartEventFunction(CLuaRef object, CLuaRef function);
  void RegisterEndEventFunction(CLuaRef object, CLuaRef function);
  void RegisterCompleteEventFunction(CLuaRef object, CLuaRef function);
  void UnregisterEventFunction(const char* eventName);
  void UnregisterStartEventFunction();
  void UnregisterEndEventFunction();
  void UnregisterCompleteEventFunction();

  // Reference size and the matrices derived from it.
  void SetReferenceSize(int width, int height);
  void SetViewMatrix(const Zarn::M4& view);
  const Zarn::M4& GetCombinedMatrix() const { return m_combinedMatrix; }

  Platform::Spine::Skeleton* GetSkeleton() const { return m_pSkeleton.get(); }
  Platform::Spine::AnimationState* GetState() const { return m_pState.get(); }
  const Platform::Spine::SkeletonData* GetSkeletonData() const { return m_pSkeletonData; }
  const Platform::Spine::Atlas* GetAtlas() const { return m_pAtlas; }
  CSpineAnimation* GetMaster() const { return m_pMaster; }
  const std::vector<CSpineAnimation*>& GetInstances() const { return m_instances; }
  // The reader's error ("Unable to read skeleton file: " + path), empty when read.
  const std::string& GetError() const { return m_sError; }
  size_t GetVertexBytes() const { return m_vertices.capacity() * sizeof(SSpineVertex); }
  size_t GetIndexBytes() const { return m_indices.capacity() * sizeof(uint16_t); }

  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  int32_t m_iReferenceWidth = 1600;
  int32_t m_iReferenceHeight = 960;

private:
  // A listener made for a script record remembers it, so that freeing the
  // record can take along every listener (here and in instances) calling it.
  struct SNamedListener {
    Listener* listener;
    void* userData;
    const LuaSpineEvent* script;
  };
  struct SSlotListener {
    Listener* listener = nullptr;
    void* userData = nullptr;
    const LuaSpineEvent* script = nullptr;
  };

  explicit CSpineAnimation(CSpineAnimation& master);
  void SetAnimationScript(const char* name, bool loop, int track);
  void AddAnimationScript(const char* name, bool loop, float delay, int track);
  void CloneSkinScript(const char* source, const char* name);
  void CloneCustomSkinScript(const char* source, const char* name);
  void CreateRuntimeObjects();
  void Dispatch(Platform::Spine::EventType type, Platform::Spine::TrackEntry& entry,
                const Platform::Spine::Event* event);
  static void SetSlotListener(SSlotListener& slot, const Listener* listener, void* userData);
  void RegisterSlotFunction(SSlotListener& slot, std::unique_ptr<LuaSpineEvent>& script, CLuaRef& object,
                            CLuaRef& function);
  void UnregisterSlotFunction(SSlotListener& slot, std::unique_ptr<LuaSpineEvent>& script);
  // Drops the listeners calling the record, here and in every instance.
  void ForgetScriptRecord(const LuaSpineEvent* record);
  Platform::Spine::TrackEntry* Current(int track) const;
  Platform::Spine::Skin* FindAnySkin(const char* name, bool custom) const;
  Platform::Spine::Skin* CloneFrom(Platform::Spine::Skin* source, const char* name);
  void UpdateMatrices();
  void DrawBatch(int blendMode, Zarn::VideoMemory::CTexture* texture);

  CHashTable<SNamedListener, 1> m_eventListeners;
  SSlotListener m_start, m_end, m_complete;
  CHashTable<LuaSpineEvent*, 113> m_luaEventListeners;
  std::unique_ptr<LuaSpineEvent> m_pLuaStart, m_pLuaEnd, m_pLuaComplete;
  std::vector<CSpineAnimation*> m_instances;

  // Owned by a master, shared by its instances.
  Platform::Spine::Atlas* m_pAtlas = nullptr;
  Platform::Spine::SkeletonJson* m_pJson = nullptr;
  Platform::Spine::SkeletonData* m_pSkeletonData = nullptr;
  Platform::Spine::AnimationStateData* m_pStateData = nullptr;

  std::unique_ptr<Platform::Spine::Skeleton> m_pSkeleton;
  std::unique_ptr<Platform::Spine::SkeletonClipping> m_pClipper;
  std::vector<std::unique_ptr<Platform::Spine::Skin>> m_customSkins;
  std::unique_ptr<Platform::Spine::AnimationState> m_pState;
  CSpineAnimation* m_pMaster = nullptr;
  SSpineAtlasParams m_atlasParams;

  std::vector<SSpineVertex> m_vertices;
  std::vector<uint16_t> m_indices;
  // World positions of one attachment; grows with the largest mesh drawn.
  std::vector<float> m_worldVertices;
  Zarn::M4 m_referenceMatrix;
  Zarn::M4 m_viewMatrix;
  Zarn::M4 m_combinedMatrix;
  Vector2 m_boundsMin, m_boundsMax;
  std::string m_sError;
};

} // namespace Ulmara
