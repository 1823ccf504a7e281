#pragma once
#include "Framework/Layout/ulAssetObject.h"
#include "Framework/Layout/ulIObjectLoader.h"
#include "Framework/Layout/ulObjectRenderer.h"

namespace Ulmara::MagicParticles {
class CEffectFile;
class CEmitter;
} // namespace Ulmara::MagicParticles

namespace Ulmara::Layout {

// One particle emitter of an effect resource placed in a layout: taken from
// the effect file by "EmitterName", kept placed, scaled, turned and coloured
// after the object's world transform, advanced by Tick and driven by
// scripts. Game code also places other emitters after it (ApplyToEmitter).
class CEffectObject : public CAssetObject {
  ULMARA_LUA_EXPOSE(CEffectObject, "Ulmara::Layout::CEffectObject");

public:
  explicit CEffectObject(CAppContext* context);
  // Gives the emitter back to its file.
  ~CEffectObject() override;

  void OnLoadEnd(CResourceBase*) override { RebuildEmitter(false); }
  void OnUnloadBegin(CResourceBase*) override;
  void ApplyReplacements() override;
  bool ResourcesAvailable() override;
  // The copy takes its own emitter; the source's emitter state is not copied.
  IObject* Clone() const override { return CloneAs<CEffectObject>(); }
  void Tick(float dt) override;
  // Follows the asset, poses the emitter and, with "Autoplay", starts it
  // whenever it is found stopped.
  void Update() override;

  // Also the emitter's view matrix.
  void SetMatrix(const Zarn::M4& matrix);
  const Zarn::M4& GetMatrix() const { return m_matrix; }
  // Places another emitter as if it stood where this object stands, relative
  // to a base point, a scale and an extra angle; it takes the object's own
  // "Color", not the world colour.
  void ApplyToEmitter(MagicParticles::CEmitter* emitter, const Vector2& base, const Vector2& scale,
                      float angle) const;
  // The emitter posed after the world transform; nothing without one.
  void ApplyTransformToEmitter();

  // The script operations; without an emitter they do nothing or answer
  // false.
  void EmitterStart();
  void EmitterStop();
  void EmitterKill();
  void EmitterRestart();
  void EmitterPause();
  void EmitterResume();
  bool EmitterIsPaused() const;
  // Scripts are given no duration, progress or activity of the emitter.
  float GetEmitterDuration() const { return 0.0f; }
  float GetEmitterProgress() const { return 0.0f; }
  bool EmitterIsActive() const { return false; }
  bool EmitterIsStopping() const { return false; }

  // Null while there is no emitter.
  MagicParticles::CEmitter* GetEmitter() const { return m_pEmitter; }
  MagicParticles::CEffectFile* GetEffectFile() const { return m_pEffectFile; }

  CGenericProperty<bool>* m_pUniformScale;
  CStringProperty* m_pEmitterName;
  CGenericProperty<bool>* m_pStickToEmitter;
  CGenericProperty<bool>* m_pLoop;
  CGenericProperty<bool>* m_pAutoplay;

private:
  // Gives the emitter back and takes a new one when the resource is loaded;
  // lock: take the new one under the file's lock.
  void RebuildEmitter(bool lock);
  void GiveEmitterBack(bool lock);
  // The emitter scaled, placed and turned; the scale factor of a file.
  void Pose(MagicParticles::CEmitter* emitter, float scale, const Vector2& position, bool positionMode,
            float angle, const RGBA& color) const;

  Zarn::M4 m_matrix;
  MagicParticles::CEmitter* m_pEmitter = nullptr;        // taken from the file
  MagicParticles::CEffectFile* m_pEffectFile = nullptr; // not owned
};

// Draws the object's emitter.
class CEffectRenderer : public IObjectRenderer {
public:
  void RenderObject(IObject* object, int param) override;
};

class CEffectObjectLoader : public CRecordObjectLoader<CEffectObject> {
public:
  CEffectObjectLoader();
};

} // namespace Ulmara::Layout
