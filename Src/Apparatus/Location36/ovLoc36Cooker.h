#pragma once
#include <vector>

#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

class CLoc36ItemNode;

// Restaurant 36's pot-and-pan cooker: each place is drawn by its own Spine
// picture (skins "Raw", "Cooked", "Burned") on a body that idles in its own
// animation; places are hit through their selection zones. Run as an
// automatic machine, every place works by itself and its finished items
// are taken through the machine's output zones.
class CLoc36Cooker : public CCooker {
public:
  using CCooker::CCooker;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshBreakdownEligibility() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void StartWorking(bool playSound) override;
  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  // The cooker's, then the places' Spine pictures and the body: the
  // pictures are hidden while the kitchen loads, so nothing else asks for
  // them.
  void AcquireResources() override;
  void ReleaseResources() override;
  void Update(const Vector2& pointer, float dt) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void TakeItem(CItemNode* place) override;

  // The place's picture starts its "Working" run from the setup pose.
  virtual void StartPlaceWorking(int place);

  Ulmara::Layout::IObject* m_pBodyAnimation = nullptr;           // the layout's
  std::vector<CLoc36ItemNode*> m_lSpinePlaces;                   // in m_lItemNodes, which owns them
  std::vector<Ulmara::Layout::IObject*> m_lAutomaticOutputZones; // the layout's

private:
  CLoc36ItemNode* FindSpinePlace(int place) const;
  // The automatic machine's output zone of that place; null without one.
  Ulmara::Layout::IObject* AutomaticZone(int place) const;
  int AutomaticPlaceCount() const;
  bool IsReady(CItemNode* node) const;
  // The picture restarts that animation from its setup pose, posed at once.
  static void Restart(Ulmara::Layout::IObject* picture, const char* animation, bool loop);
};

} // namespace Ovenfly
