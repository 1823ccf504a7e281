#pragma once
#include <vector>

#include "Src/Apparatus/ovSpawner.h"

namespace Ovenfly {

// The spawner of restaurant 24: every place is an animated pot whose
// animation is stretched over the cooking time, hidden while its item is
// carried. A tap on the spawner takes a ready item even off the item.
class CLoc24Spawner : public CSpawner {
public:
  using CSpawner::CSpawner;
  ~CLoc24Spawner() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void FinishPlace(int place) override;
  void StartPlace(int place) override;
  void PickUpItem(CItemNode* place) override;

  // The pot of the place at the current level; null without one.
  Ulmara::Layout::IObject* FindPot(int place) const;

  std::vector<Ulmara::Layout::IObject*> m_vecActivePots;
  std::vector<Ulmara::Layout::IObject*> m_vecAcquiredObjects;
  // A cooking time of 0 or less cannot stretch the pots: the speed stays.
  float m_fAnimationSpeed = 1.0f;

private:
  void ShowPot(int place, bool visible) const;
  int PlaceCount() const { return m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0; }
};

} // namespace Ovenfly
