#pragma once
#include <string>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// Restaurant 35's tea machine: a tap pours tea into the first empty cup
// while the body plays its pour; a cup half full of tea then waits for the
// water station, fills there and comes back ready. Spine events of the body
// and the cups drive every step. The busy state tells whether a cup is at
// the water station.
class CLoc35Samovar : public CAutoCooker {
public:
  enum ECupState : int { CUP_EMPTY = 0, CUP_HALF = 1, CUP_FULL = 2 };

  using CAutoCooker::CAutoCooker;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void OnVisualsRefreshed() override;
  void RefreshBreakdownEligibility() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  void ResetForLevel() override;
  bool HitTest(const Vector2& point) const override { return m_zones.MachineContains(point); }
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void StartCooking(bool playSound) override;
  // The cup's fill speeds from the body's pour for that cup and the
  // cooking time; a speed without a usable measure keeps its value.
  void ComputeFillSpeeds(const Ulmara::Layout::IObject* cup);

  int CupState(int cup) const;

  Ulmara::Layout::IObject* m_pSamovarAnimation = nullptr; // the layout's
  Ulmara::Layout::IObject* m_pLidAnimation = nullptr;     // the layout's
  float m_fHalfFillSpeed = 1.0f;
  float m_fFullFillSpeed = 1.0f;
  std::vector<int> m_cupStates;
  std::string m_strEffectBone = "tea_effect";
  CLoc35Zones m_zones;
  // Each cup's tea effects, the layout's. The cups' item states never hold
  // these emitters: their resets release what they hold, and the layout's
  // effect objects still draw them.
  std::vector<std::vector<Ulmara::Layout::IObject*>> m_cupEffects;

private:
  using EventParams = Ulmara::CSpineAnimation::SEventFunctionParams;
  void OnBodyEvent(const EventParams& params);
  void OnCupComplete(const EventParams& params);
  void RegisterListeners();
  void RegisterCupListeners();
  void ClearListeners();
  // The cup's Spine pictures.
  std::vector<Ulmara::Layout::IObject*> CupSpines(int cup) const;
  void PlayCup(int cup, const char* animation, float speed);
  // The cup's pictures shown, empty.
  void ShowEmptyCup(int cup);
  // The cup takes the water station.
  void StartWater(int cup);
  void FinishCup(int cup);
  // The body rests on the first pose of its first pour; its lid closed.
  void PoseBodyAndLid();
  // Sounds of this appliance by "IngredientPart" and "ApparatusSound";
  // level -1 takes those of no level.
  void PlayPartSounds(int level, const char* part, const char* sound, bool every) const;
  // The restaurant's sound objects of this appliance with an
  // "IngredientPart" and an "ApparatusSound", until visit returns false.
  template <class Visit>
  void ForPartSounds(Visit visit) const;
  bool BodyPours() const;
  CItemNode* Cup(int cup) const { return FindPlaceNode(cup); }
};

} // namespace Ovenfly
