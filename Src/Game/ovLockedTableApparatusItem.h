#pragma once
#include "Framework/Layout/ulUserObject.h"

namespace Ulmara::MagicParticles {
class CEmitter;
}

namespace Ovenfly {

// A layout object of the restaurant that shows an appliance upgrade not yet
// bought: when the appliance reaches the object's "ApparatusUpgrade" level,
// a cover sprite fades out or an effect plays once.
class CLockedTableApparatusItem : public Ulmara::Layout::CUserObject::Delegate {
public:
  CLockedTableApparatusItem(Ulmara::Layout::IObject* object, const char* apparatusName);
  virtual ~CLockedTableApparatusItem() = default;
  CLockedTableApparatusItem(const CLockedTableApparatusItem&) = delete;
  CLockedTableApparatusItem& operator=(const CLockedTableApparatusItem&) = delete;

  virtual void Prepare() {}
  virtual void Hide();
  // Shows the object and plays; the sprite fades for the duration.
  virtual void Start(float duration) = 0;
  // True once the reveal has ended (the object is then hidden).
  virtual bool Update(float dt) = 0;
  Ulmara::Layout::IObject* GetObject() const { return m_pObject; }

  bool m_bActive = false;
  const char* m_pApparatusName; // the object's property text
  float m_fDuration = 1.0f;
  int m_iUpgradeLevel;

protected:
  Ulmara::Layout::IObject* m_pObject; // not owned
};

// A cover sprite that fades out.
class CLockedTableApparatusLayoutObj : public CLockedTableApparatusItem {
public:
  using CLockedTableApparatusItem::CLockedTableApparatusItem;
  void Start(float duration) override;
  bool Update(float dt) override;

  float m_fElapsed = 0.0f;
};

// An effect that plays once, drawn in place of its layout object.
class CLockedTableApparatusEffect : public CLockedTableApparatusItem {
public:
  using CLockedTableApparatusItem::CLockedTableApparatusItem;
  ~CLockedTableApparatusEffect() override;
  // Takes an emitter of the object's effect file, once.
  void Prepare() override;
  void Render() override;
  void Start(float duration) override;
  bool Update(float dt) override;

  Ulmara::MagicParticles::CEmitter* m_pEmitter = nullptr; // owned through its effect file
};

} // namespace Ovenfly
