#pragma once
#include <vector>

#include "Framework/Layout/ulUserObject.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovSpawner.h"
#include "Src/Nodes/ovFloatingText.h"

namespace Ovenfly {

// The dispenser of restaurant 18 with up to four taps. A tap on a place's
// zone opens or closes its tap; an open tap fills the container below it.
// A full container left under an open tap overflows after "OverflowTime"
// and then costs a coin every second, each shown by a rising "-1" text,
// until the tap is closed or the container taken.
class CLoc18Spawner : public CSpawner, public Ulmara::Layout::CUserObject::Delegate {
public:
  static constexpr int kPlaces = 4;

  struct SPlace {
    bool bActive = true;      // within the level's places, or automatic mode
    bool bTapEnabled = false; // takes taps ("Tap" part not paused)
    int bStopped = 1;         // the tap is closed
    float fFullTime = 0.0f;   // the full container's wait under the open tap
    float fLossTime = 0.0f;   // toward the next lost coin
    SFloatingText Text;
    std::vector<Ulmara::Layout::IObject*> lIndicators;
  };

  using CSpawner::CSpawner;
  ~CLoc18Spawner() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void OnAutomaticCycleDone() override;
  void RefreshVisuals() override;
  void RefreshBreakdownEligibility() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override { return OnTap(point, dragSlot); }
  // A place's fill starts and ends.
  void StartPlace(int place) override;
  void FinishPlace(int place) override;
  void PickUpItem(CItemNode* place) override;

  // "Tap" pauses the place's tap; the base item's name pauses its node.
  void SetPartPaused(const char* part, int place, bool paused);
  // The player opens and closes a place's tap.
  virtual void OpenTap(int place);
  virtual void CloseTap(int place);

  // The user object's delegate: the floating texts.
  void OnTick(Ulmara::Layout::CUserObject::STickParams*) override {}
  void Render() override;

  void ShowPlaceState(int place, const char* state);
  void ShowIndicators(int place, const char* state);
  void ShowStateParts(int place, const char* state);
  void StopPlaceEffects(int place);

  SPlace m_aPlaces[kPlaces];
  CLoc20PlaceZones m_tapZones; // by level and place
  float m_fOverflowTime = 0.0f;
  float m_fLossInterval = 1.0f;

private:
  SPlace* Place(int place) { return place >= 1 && place <= kPlaces ? &m_aPlaces[place - 1] : nullptr; }
  // The indicator counts in the current mode: an automatic one in automatic
  // mode, one of the current level otherwise.
  bool IsModeIndicator(const Ulmara::Layout::IObject* indicator) const;
  // The level's clock runs and the level is not finishing.
  bool LevelRunning() const;
  // The place's text, overflow and coin loss.
  void UpdateTap(int place, SPlace& state, float dt);
};

} // namespace Ovenfly
