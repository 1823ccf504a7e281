#pragma once
#include <string>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ulmara::Layout {
class CSpineAnimObject;
class IObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

// A place of the coffee shop's grinder: loaded with portions, it grinds one
// at a time for the machine that takes the ground coffee (its target) and
// shows the result as an output picture to drag away. A grinding animation
// plays before each work; the lid is a "Top" and a "Bottom" picture.
class CLoc33GrinderNode : public CItemNode {
public:
  using ObjectList = std::vector<Ulmara::Layout::IObject*>;

  CLoc33GrinderNode(const char* name, CApparatus* grinder, bool dragNode);
  ~CLoc33GrinderNode() override;

  void Reset() override { CItemNode::Reset(); }
  void Update(const Vector2& pointer, float dt) override;

  // The zones, the lid and the two Spine pictures of the current levels.
  virtual void RefreshParts();
  virtual void SetTargetAppliance(CApparatus* target) { m_pTarget = target; }
  // Files a layout object of the grinder by its kind.
  virtual void AddObject(Ulmara::Layout::IObject* object);
  virtual bool CanLoad(const Vector2& point) const;
  virtual bool CanStartGrinding(const Vector2& point) const;
  virtual bool HasOutputAt(const Vector2& point) const;
  virtual void FillUp();
  virtual void PlayGrinding();
  virtual int GetLoadedCount() const { return m_iLoaded; }
  // False in automatic mode, and when not quiet and the lid is already so.
  virtual bool CloseLid(bool quiet);
  virtual bool OpenLid(bool quiet);
  virtual void ShowActiveParts();
  virtual void ShowIdleParts();
  virtual Vector2 GetSelectionZonePosition() const;
  virtual Vector2 GetInputPosition() const;
  virtual Vector2 GetOutputPosition() const;
  // Shows the fill picture of that many portions.
  virtual void SetLoadedCount(int count);
  virtual void AcquireResources();
  virtual void ReleaseResources();
  virtual void OnGrindingComplete();
  // Only once the grinding animation has ended.
  virtual void StartWork();
  virtual void FinishWork();

  ObjectList m_lDummies, m_lSpines, m_lSprites, m_lLidSprites;
  // Used instead of the first three in automatic mode; the grinder fills them.
  ObjectList m_lAutoDummies, m_lAutoSpines, m_lAutoSprites;
  ObjectList m_lKept; // the grinder's
  Ulmara::Layout::IObject* m_pSelectionZone = nullptr;
  Ulmara::Layout::IObject* m_pInputZone = nullptr;
  Ulmara::Layout::IObject* m_pOutputZone = nullptr;
  CApparatus* m_pTarget = nullptr; // not owned
  Ulmara::Layout::CSpineAnimObject* m_pGrindingSpine = nullptr;
  Ulmara::Layout::CSpineAnimObject* m_pWorkSpine = nullptr;
  std::string m_sGrindingAnimation = "Scoop";
  int m_iLoaded = 0;
  bool m_bLidClosed = true;

private:
  bool Automatic() const;
  int SelectedLevel() const;
  int TargetLevel() const;
  bool IsTargetPicture(const Ulmara::Layout::IObject* object) const;
  const ObjectList& ModeDummies() const { return Automatic() ? m_lAutoDummies : m_lDummies; }
  const ObjectList& ModeSpines() const { return Automatic() ? m_lAutoSpines : m_lSpines; }
  const ObjectList& ModeSprites() const { return Automatic() ? m_lAutoSprites : m_lSprites; }
  // A target picture of that part is shown in the mode's sprites.
  Ulmara::Layout::IObject* FindOutputPicture(bool shownOnly) const;
  // Whether another place of the grinder is in one of the states.
  bool AnyPlaceIn(int first, int last) const;
  void ShowLid(bool closed);
  void ShowStateSprites(const char* shown, const char* hidden);
  void ForOwnResources(void (*visit)(const Ulmara::Layout::IObject*)) const;
  void OnGrindingEvent(const Ulmara::CSpineAnimation::SEventFunctionParams&) { OnGrindingComplete(); }
  void ForgetGrindingListener();

  bool m_bGrindingEnded = false;
};

} // namespace Ovenfly
