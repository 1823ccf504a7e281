#pragma once
#include <string>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

// The wrapping table of restaurant 20: a tap lays a wrap on the first free
// place, the fillings are dragged onto it, and a press on the complete place
// followed by a swipe wraps it; the wrapped dish is tapped and dragged away.
// Each place is drawn by its own Spine object. With the automatic machine
// the table wraps whole dishes by itself on a timer, and the appliances that
// supply the fillings are switched off. Restaurant 27's and 35's wrappers
// build on it.
class CLoc20Wrapper : public CCombiner {
public:
  static constexpr int kPlaces = 4;
  static constexpr int kCountedLocation = 20;
  static constexpr int kWrapsWord = 1343;

  using CCombiner::CCombiner;
  ~CLoc20Wrapper() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshBreakdownEligibility() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void StartWorking(bool playSound) override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  bool HitTest(const Vector2& point) const override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override { return OnTap(point, dragSlot); }
  // Lays the wrap on the place.
  void PlaceBase(CItemNode* plate) override;
  void PickUpItem(CItemNode* plate) override;
  virtual bool HitTestPlace(int place, const Vector2& point) const;
  virtual void PlayAddAnimation(CItemNode* place, const COutputItem* item);
  virtual void StartWrapping(CItemNode* place);
  virtual void MakeZoneQuad(Vector2 quad[4], const Ulmara::Layout::IObject& object) const;

  // The place shows its finished dish of the current mode and level.
  void ShowOutput(CItemNode* place);

  std::vector<Ulmara::Layout::IObject*> m_vecLoadedObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecOutputParts;
  Ulmara::Layout::IObject* m_apPlaceSpine[kPlaces] = {};
  Ulmara::Layout::IObject* m_apAutoSpine[kPlaces] = {};
  Ulmara::Layout::IObject* m_apAutoMarkers[kPlaces] = {};
  Vector2 m_aPlaceZones[kPlaces][4] = {};
  Vector2 m_aAutoZones[kPlaces][4] = {};
  Vector2 m_Zone[4] = {};
  Vector2 m_avPlaceScale[kPlaces] = {};
  bool m_abWrapped[kPlaces] = {};
  bool m_abFilled[kPlaces] = {};
  Vector2 m_vWrapPressPoint{0.0f, 0.0f};
  std::string m_sSkinName;
  float m_fSwipeDistanceSq = 0.04f;
  bool m_abWrapping[kPlaces] = {};
  int m_iPressedPlace = -1;
  std::vector<Ulmara::Layout::IObject*> m_vecAutoMarkers;
  std::vector<CApparatus*> m_vecInputAppliances;
  float m_fAutoTimer = 0.0f;

protected:
  // Index 0 to 3 of a place number; -1 outside.
  static int Slot(int place) { return place >= 1 && place <= kPlaces ? place - 1 : -1; }
  // Shown, empty, enabled, not taken, and neither wrapped nor filled.
  bool IsFree(const CItemNode& place) const;
  bool IsWrapped(int place) const { return Slot(place) >= 0 && m_abWrapped[Slot(place)]; }
  bool IsFilled(int place) const { return Slot(place) >= 0 && m_abFilled[Slot(place)]; }
  void SetFlags(int place, bool wrapped, bool filled);
  void EnableInputAppliances();
  void OnWrapComplete(CItemNode* place);
  void OnSpineEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void InstallWrapListener(Ulmara::Layout::IObject* spine, int place);
  // Highlights the filled place the dragged filling would go to.
  void HighlightPlaces(const Vector2& point, CItemNode* dragged);
  // The filled place that takes the dragged filling at the point.
  CItemNode* FillingPlace(const Vector2& at, CItemNode* dragged) const;
  int BaseLevel() const;
};

} // namespace Ovenfly
