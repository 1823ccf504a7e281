#pragma once
#include <vector>

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// The batch machine: a tap starts it, it works for the cooking time as a
// whole and then fills its free places with finished items, which the
// player drags out one by one. One timer runs for the whole machine; the
// places only show the results.
class CAutoCooker : public CApparatus {
public:
  enum ECookState : int { COOK_IDLE = 0, COOK_COOKING = 1 };
  enum EFadePhase : int { FADE_IN = 1, FADE_SHOWN = 2, FADE_OUT = 3 };

  struct SAutoCookerPart {
    float timer = 0.0f;
    int value = 0;
    Ulmara::Layout::IObject* object = nullptr;
  };

  using CApparatus::CApparatus;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshVisuals() override;
  void SetEnabled(bool enabled, int place) override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemReleased(IItemNode* node) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetItems() override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override { return OnTap(point, dragSlot); }

  // The kind operations, which restaurant machines replace.
  virtual void ReceiveItem(CIngredient* /*ingredient*/, CApparatus* /*from*/) {}
  virtual void TakeItem(CItemNode* place);
  virtual void OnVisualsRefreshed() {}
  virtual void ShowPlaceOutput(CItemNode* node);
  virtual void FinishCooking(bool playSound);
  virtual void StartCooking(bool playSound);
  virtual void UpdateDelayedActive(float dt);

  void ShowStateParts(int state);
  CItemNode* FindPlaceNode(int place) const;

  bool m_bOnCookIgnoreDragingPlace = false;
  bool m_bReverseOutputTake = false;
  float m_fFadeTimer = 0.0f;
  float m_fCookTimer = 0.0f;
  int m_eCookState = COOK_IDLE;
  int m_eFadePhase = FADE_IN;
  Ulmara::Layout::IObject* m_pSelectionZone = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_lDragableParts;
  std::vector<SAutoCookerPart> m_lParts; // filled at the front
  std::vector<SAutoCookerPart> m_lVisibleParts;
  std::vector<CItemNode*> m_lPlaceNodes; // also in m_lItemNodes, which owns them
  CItemNode* m_pDragNode = nullptr;      // also m_pcDragNode, which owns it

private:
  // Restaurants 1 to 9 keep their drag pictures apart and choose output
  // pictures by place as well.
  bool IsEarlyRestaurant() const;
  int IngredientLevel() const;
  // A finished batch of n items fills the free places in order.
  void FillPlaces(int n);
  void ReceiveOnPlace(CItemNode* node);
  // A part of the current appliance and ingredient levels.
  bool MatchesLevels(const Ulmara::Layout::IObject* part) const;
  template <class Visit>
  void ForLevelParts(Visit visit) const;
};

} // namespace Ovenfly
