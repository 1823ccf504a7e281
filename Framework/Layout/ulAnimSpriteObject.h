#pragma once
#include "Framework/Layout/ulAssetObject.h"
#include "Framework/Layout/ulIObjectLoader.h"
#include "Framework/Layout/ulObjectRenderer.h"

namespace Ulmara {
class CTexAnim;
}

namespace Ulmara::Layout {

struct SSpriteQuad;

// Plays the texture animation "Asset" names on a quad of the object's size.
// The object plays its own copy of the resource's record: every rebuild (the
// resource's load, the overrides' application, another "Asset") starts it
// over from the resource's playing state. Without a copy the operations do
// nothing and the queries answer false or 0.
class CAnimSpriteObject : public CAssetObject {
  ULMARA_LUA_EXPOSE(CAnimSpriteObject, "Ulmara::Layout::CAnimSpriteObject");

public:
  explicit CAnimSpriteObject(CAppContext* context);
  ~CAnimSpriteObject() override;

  void OnLoadEnd(CResourceBase*) override { RebuildAnimation(); }
  void OnUnloadBegin(CResourceBase*) override { DeleteAnimation(); }
  void ApplyReplacements() override;
  // The copy makes its own record at its first Update.
  IObject* Clone() const override { return CloneAs<CAnimSpriteObject>(); }
  void Tick(float dt) override;
  void Update() override;

  // A fresh copy of the loaded resource's record; none while not loaded.
  void RebuildAnimation();
  // Null while there is none.
  CTexAnim* GetAnimation() const { return m_pAnimation; }
  // The current frame's texture and coordinates, unplaced and unflipped;
  // false without a frame whose texture is loaded.
  bool GetFrameQuad(SSpriteQuad& quad) const;

  // From the start of the current direction, unless already playing.
  void AnimationPlay();
  void AnimationPlayForward();
  void AnimationPlayBackward();
  // The progress stays where it is.
  void AnimationStop();
  void AnimationPause();
  void AnimationResume();
  // Back to the start of the current direction and the playing state the
  // record started with.
  void AnimationReset();
  bool AnimationIsPlaying() const;
  bool AnimationIsPaused() const;
  bool AnimationIsBackwards() const;
  bool AnimationIsLooped() const;
  float GetAnimationDuration() const;
  float GetAnimationSpeed() const;
  float GetAnimationProgress() const;
  int GetAnimationFrameCount() const;
  int GetAnimationCurrentFrame() const;
  void SetAnimationLoop(bool loop);
  // Duration, speed and frame rate follow one another.
  void SetAnimationDuration(float seconds);
  void SetAnimationSpeed(float speed);
  // Not limited to 0 to 1.
  void SetAnimationProgress(float progress);
  void SetAnimationCurrentFrame(int frame);

private:
  void DeleteAnimation();

  CTexAnim* m_pAnimation = nullptr; // owned
};

// Draws the current frame through the object's shader helper; a frame whose
// texture is not loaded draws nothing.
class CAnimSpriteRenderer : public IObjectRenderer {
public:
  void RenderObject(IObject* object, int param) override;
};

class CAnimSpriteObjectLoader : public CRecordObjectLoader<CAnimSpriteObject> {
public:
  CAnimSpriteObjectLoader();
};

} // namespace Ulmara::Layout
