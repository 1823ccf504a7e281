#pragma once
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Nodes/ovBlenderNode.h"

namespace Ovenfly {

// A place of the restaurant 36 drink dispenser: a Spine "Fill" runs while
// the drink pours, the place's pictures follow their "ApparatusState", and
// a drink left waiting first shows that it is about to spoil, then spoils.
class CLoc36DispenserNode : public CDispenserNode {
public:
  using CDispenserNode::CDispenserNode;
  ~CLoc36DispenserNode() override;

  // Also the matching "Empty" pictures show.
  void Reset() override;
  // A dummy zone also becomes the item's selection object.
  void SetSelectionZone(const Ulmara::Layout::IObject* object) override;
  void OnWorking(const Vector2& pointer, float dt) override;

  virtual void RequestPictureResources();
  virtual void ReleasePictureResources();
  // The pictures of a filling place; the "Fill" animation starts.
  virtual void StartFill();
  virtual void ShowBurnedPictures();

  bool m_bSpoilWarning = false;
  Ulmara::Layout::IObject* m_pFillObject = nullptr; // one of the item's pictures
  float m_fUnused = 0.0f;

private:
  // Levels -1 or current; exact: both current.
  bool Matches(const SItemObject& record) const;
  bool MatchesExactly(const SItemObject& record) const;
  // The pictures a Spine animation or a layout part stands for.
  template <class F>
  void ForEachPictureResource(F&& use) const;
  // After the drink node finished the drink: the sounds, the place left
  // and the pictures of a drink to take.
  void FinishFill();
  // The spoiled drink is counted and shows its burned pictures.
  void Spoil36();
  void ForgetFillObject();
  void OnFillEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
};

} // namespace Ovenfly
