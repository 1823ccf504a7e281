#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovGlowHelper.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

class CIngredient;

// Restaurant 22's grill: each place is one Spine picture skinned by the
// level of the bread it toasts, hit through rotated zones of the layout. A
// cooked place glows until it is taken or burns, and the oven doors follow
// the pointer with the appliance's own "Open" and "Close" sounds.
class CLoc22Cooker : public CCooker, public CRequestBubble::DishLayoutDelegate {
public:
  struct SPlaceSpine {
    float x, y; // where the layout put it
    Ulmara::Layout::IObject* object; // the layout's
  };
  struct SZone {
    Ulmara::Layout::IObject* object; // the layout's
    std::array<Vector2, 4> corners;
  };

  CLoc22Cooker(const char* name, const char* nameId, int kind, CGameData* gameData,
               Ulmara::CEventDispatcher* dispatcher);
  ~CLoc22Cooker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* name, int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void SetDoorState(int state, int place, bool playSound) override;
  void TakeItem(CItemNode* place) override;
  void LayoutDish(SRequestVisual& visual) override;

  // The place's Spine picture at the current level; null when none.
  Ulmara::Layout::IObject* FindPlaceSpine(int place) const;
  // The place whose zone of the current level holds the point; null when none.
  CItemNode* FindPlaceAt(const Vector2& point) const;
  // The first of the output's components the grill takes as input.
  const COutputItem* FindInputIngredient(const COutputItem* output) const;
  int GetDoorState(int place) const;

  std::vector<SPlaceSpine> m_vecPlaceSpines;
  std::vector<const CIngredient*> m_vecInputIngredients;
  std::vector<SZone> m_vecZones;
  float m_fCursorAdjustX = 0.0f;
  float m_fCursorAdjustY = 0.0f;
  std::unique_ptr<CGlowHelper> m_pGlow;
  std::string m_strSandwichAudioApparatus;

private:
  // Back where the layout put it, posed and drawn again.
  void RestoreSpine(const SPlaceSpine& entry) const;
  const SPlaceSpine* FindEntry(const Ulmara::Layout::IObject* object) const;
  // The drag node forgets the Spine pictures and effects it carried.
  void DropDragSpineParts();
  void PlaySandwichSound(int kind, const COutputItem* output) const;
  void PlayNamedSound(const char* sound) const;
};

} // namespace Ovenfly
