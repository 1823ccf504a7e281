#pragma once
#include "Src/Apparatus/ovPlaceApparatus.h"
#include "Src/Nodes/ovBlowerNode.h"

namespace Ovenfly {

// Balloon blower: a click heap hands its first place an ingredient, the
// place works it for the level's time and offers the result to be dragged
// away; whatever is let go or left too long goes into the trash bin.
class CBlower : public CPlaceApparatus {
public:
  using CPlaceApparatus::CPlaceApparatus;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override { CreatePlaceNodes<CBlowerNode>("Combiner_Dragable", 2); }
  void OnItemUsed(int place) override;
  void StartActiveEmitters(int place, bool empty) override { StartActiveEmittersDrawnByPlaces(place, empty); }
  void StopActiveEmitters(int place) override { StopActiveEmittersDrawnByPlaces(place); }
  void OnItemLeftPlace(int place) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  // The click target of heaps; the source plays the drop sound.
  void ReceiveItem(CIngredient* ingredient, CApparatus* source);
  void BeginWork(int place, bool empty);
};

} // namespace Ovenfly
