#pragma once
#include "Framework/Layout/ulAssetObject.h"
#include "Framework/Layout/ulIObjectLoader.h"
#include "Framework/Layout/ulObjectRenderer.h"

namespace Ulmara {
class CSpineAnimation;
}

namespace Ulmara::Layout {

// A Spine animation shown in a layout: an instance of the master animation
// of the resource "Asset" names, kept placed, scaled, turned, coloured and
// mirrored like the object, advanced by Tick and, with "Autoplay", started
// again by Update. Game code also poses shared animations at the object
// (ApplyToAnimation).
class CSpineAnimObject : public CAssetObject {
  ULMARA_LUA_EXPOSE(CSpineAnimObject, "Ulmara::Layout::CSpineAnimObject");

public:
  explicit CSpineAnimObject(CAppContext* context);
  ~CSpineAnimObject() override;

  void OnLoadEnd(CResourceBase*) override { RecreateInstance(); }
  void OnUnloadBegin(CResourceBase*) override { DeleteInstance(); }
  // The copy makes its own instance; it is not paused.
  IObject* Clone() const override { return CloneAs<CSpineAnimObject>(); }
  // Nothing while paused.
  void Tick(float dt) override;
  void Update() override;
  // The skeleton follows the object wherever it is moved, not only at Update.
  void UpdateTransform() override;

  // Binds to the effective "Asset" and remakes the instance when it changed.
  void RefreshSpineResource();
  // A new instance from the loaded resource with the skin "SkinName", posed.
  void RecreateInstance();
  // Poses the own instance after the world transform.
  void ApplyTransform();
  // Poses another animation as if it stood where this object stands,
  // relative to a position, a scale and an extra angle; it takes the
  // object's own "Color" and flips, not the world's. Its matrices are kept.
  void ApplyToAnimation(CSpineAnimation* animation, const Vector2& position, const Vector2& scale,
                        float angle) const;
  // Also the instance's view matrix.
  void SetMatrix(const Zarn::M4& matrix);
  const Zarn::M4& GetMatrix() const { return m_matrix; }

  // "AnimationName" on track 0, looping as "Loop" says; a name the skeleton
  // lacks leaves the tracks as they are.
  void AnimationPlayDefault();
  void AnimationPlay(bool loop);
  void AnimationStop();
  bool AnimationIsPlaying() const;
  // Null without instance.
  CSpineAnimation* GetAnimation() const { return m_pAnimation; }

  CGenericProperty<bool>* m_pUniformScale;
  CStringProperty* m_pSkinName;
  CStringProperty* m_pAnimationName;
  CGenericProperty<bool>* m_pLoop;
  CGenericProperty<bool>* m_pAutoplay;
  // Set and cleared by the game to hold the animation still.
  bool m_bPaused = false;

private:
  void DeleteInstance();
  // Skeleton placed, turned, coloured and mirrored; scale already set.
  static void Pose(CSpineAnimation& animation, const Vector2& position, float angle, const RGBA& color, bool flipX,
                   bool flipY);

  Zarn::M4 m_matrix;
  CSpineAnimation* m_pAnimation = nullptr; // owned
};

// Draws the object's instance.
class CSpineAnimRenderer : public IObjectRenderer {
public:
  void RenderObject(IObject* object, int param) override;
};

class CSpineAnimObjectLoader : public CRecordObjectLoader<CSpineAnimObject> {
public:
  CSpineAnimObjectLoader();
};

} // namespace Ulmara::Layout
