#pragma once
#include <memory>
#include <vector>

#include "Src/Apparatus/Location24/ovLoc24PotCooker.h"
#include "Src/Game/ovGlowHelper.h"

namespace Ovenfly {

// Restaurant 24's noodle cooker: every place is an animated pot that cooks,
// glows while its noodles are done and shows when they burn.
class CLoc24NoodleCooker : public CLoc24PotCooker {
public:
  CLoc24NoodleCooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                     Ulmara::CEventDispatcher* dispatcher);
  ~CLoc24NoodleCooker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void OnItemReleased(IItemNode* node) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  void ResetForLevel() override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void ResomeCooker(int place) override;
  void ShowPlaceIndicator(int place) override;
  void TakeItem(CItemNode* place) override;

  // The pot of the place at the current level; null without one.
  Ulmara::Layout::IObject* FindPot(int place) const;
  // The drag node's effect picture of that stage; null without one.
  Ulmara::Layout::IObject* FindStageEffect(int stage) const;

  std::vector<Ulmara::Layout::IObject*> m_vecPots;
  std::vector<Ulmara::Layout::IObject*> m_vecAcquiredObjects;
  std::unique_ptr<CGlowHelper> m_pGlow;

private:
  // A pot's animation, once and on track 0; no pot, nothing.
  void PlayPot(int place, const char* animation) const;
  void Glow(int place, bool on);
  int PlaceCount() const { return m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0; }
};

} // namespace Ovenfly
