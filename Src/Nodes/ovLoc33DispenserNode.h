#pragma once
#include <string>
#include <vector>

#include "Src/Nodes/ovBlenderNode.h"

namespace Ulmara::Layout {
class CSpineAnimObject;
class IObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

// A place of the coffee shop's cream dispenser: a dispenser place with a
// Spine picture that pours with the work, a pour effect, and a triangle
// mesh to hit instead of the quad. The carried item moves its drag picture.
class CLoc33DispenserNode : public CDispenserNode {
public:
  CLoc33DispenserNode(const char* name, CApparatus* owner, bool dragNode);
  ~CLoc33DispenserNode() override;

  bool HitTest(const Vector2& point) const override;
  void Reset() override;
  void Update(const Vector2& pointer, float dt) override;
  void OnWorking(const Vector2& pointer, float dt) override;

  virtual void StartPourEffect();
  virtual void StopPourEffect();
  virtual bool IsFilled() const { return m_bFilled; }
  virtual void ShowActiveParts();
  virtual void ShowIdleParts();
  virtual void SetSelectionObject(Ulmara::Layout::IObject* object) { m_pSelectionObject = object; }
  virtual void SetSpineObject(Ulmara::Layout::IObject* object);
  virtual void SetPourEffect(Ulmara::Layout::IObject* object) { m_pPourEffect = object; }
  virtual Vector2 GetSelectionOffset() const;

  // The held items by name in ascending byte order, and their names joined
  // with "_": the key the coffee shop's drinks are known by.
  void SortHeldItems();
  std::string JoinHeldNames() const;

  // Both lists are the dispenser's to fill.
  std::vector<Ulmara::Layout::IObject*> m_lObjects;
  Ulmara::Layout::CSpineAnimObject* m_pSpineObject = nullptr; // not owned
  std::vector<Ulmara::Layout::IObject*> m_lMoreObjects;
  Ulmara::Layout::IObject* m_pSelectionObject = nullptr; // a dummy with a mesh; not owned
  Ulmara::Layout::IObject* m_pPourEffect = nullptr;      // not owned
  bool m_bFilled = false; // set by the dispenser

private:
  // Shows the parts of the selected level in that state, hides the other.
  void ShowStateParts(const char* shown, const char* hidden);
  void FinishCream();
  void MoveDragObject(const Vector2& at);
};

} // namespace Ovenfly
