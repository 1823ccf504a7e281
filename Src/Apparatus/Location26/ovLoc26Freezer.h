#pragma once
#include <vector>

#include "Src/Apparatus/ovWarmer.h"

namespace Ovenfly {

// Restaurant 26's freezer: it keeps finished candies from the presses and
// the tabletop, shows them by the candy-picture rules, lights an indicator
// per compartment ("Active" while a candy is stored, "Idle" when empty),
// shows locked covers over compartments of higher levels and hands candies
// out at the pointer without lift.
class CLoc26Freezer : public CWarmer {
public:
  using CWarmer::CWarmer;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void UnbindLayout() override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // Moves the candy into the drag node.
  void PickUpItem(CItemNode* place) override;
  void OpenDoor(int place) override;

  // Shows the object as the node's picture and, once per node, lets the
  // node draw it in the layout's depth.
  void AttachNodeObject(CItemNode* node, Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen);
  void ShowIndicatorState(int place, EApparatusState state);

  std::vector<Ulmara::Layout::IObject*> m_vecIndicators; // the layout's

private:
  template <class Visit>
  void ForLockedCovers(Visit visit) const;
};

} // namespace Ovenfly
