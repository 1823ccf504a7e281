#pragma once
#include "Src/Apparatus/ovPlaceApparatus.h"
#include "Src/Nodes/ovBlenderNode.h"

namespace Ovenfly {

// Drink tap switched on and off by a tap: cups are put on its places, the
// first place fills while it is on and overflows when left on too long; a
// tap on a filled place takes the cup while it is off.
class CDispenser : public CPlaceApparatus, public IStateAnimations {
public:
  using CPlaceApparatus::CPlaceApparatus;

  void CreateItemNodes() override { CreatePlaceNodes<CDispenserNode>("Combiner_Dragable", 1); }
  void RefreshVisuals() override;
  void RefreshPresentation() override;
  void OnItemUsed(int place) override;
  void StartActiveEmitters(int place, bool empty) override { StartActiveEmittersDrawnByPlaces(place, empty); }
  void StopActiveEmitters(int place) override { StopActiveEmittersDrawnByPlaces(place); }
  void OnItemLeftPlace(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  // The kind operations.
  virtual void TurnOn(int place, bool empty);
  virtual void OnVisualsRefreshed() {}

  // IStateAnimations; the state parts play on the skin named after the
  // appliance.
  void ResetPartSpines() override;
  bool PlayStateAnimation(int state, bool loop) override;

  bool m_bRunningEmpty = false;

protected:
  void AddStatePart(Ulmara::Layout::IObject* object) override;
};

} // namespace Ovenfly
