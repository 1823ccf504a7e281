#pragma once
#include <map>
#include <string>
#include <vector>

#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The coffee machine of restaurant 7: a drop of beans from the "CoffeePile"
// heap fills it with one portion per place of the level; every empty cup
// brews while portions remain, a portion going at each place's activate
// time. Full cups are taken to the customers and come back empty. With the
// automatic machine it never runs out and each place plays its own Spine
// animation. Restaurant 21's machines build on it.
class CLoc7CoffeeMaker : public CCooker {
public:
  static constexpr int kPlaces = 4;
  static constexpr int kAutomaticPortions = 666;

  CLoc7CoffeeMaker(const char* name, const char* nameId, int kind, CGameData* gameData,
                   Ulmara::CEventDispatcher* dispatcher);
  ~CLoc7CoffeeMaker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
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
  bool HitTest(const Vector2& point) const override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override;
  // The place's cup is full.
  void UpdatePlace(CItemNode* node, int stage) override;
  void ResomeCooker(int /*place*/) override {}
  void TakeItem(CItemNode* place) override;
  // A place's work timer ran out.
  virtual void OnPlaceWorkDone(int /*place*/) {}

  // An ingredient of one of the machine's dishes.
  bool IsAcceptedInput(IItemNode* dragged) const;
  // The parts of that state and place (-1: all places) of the shown level:
  // -1 in automatic mode, else the current one.
  void ShowStateParts(const std::string& state, int place, bool show);
  void ShowCoffeeInCup(int place, bool show);
  void ShowEmptyCup(int place, bool show);
  // The effects of that state and place that count in the current mode.
  void SetStateEmitters(const std::string& state, int place, bool start, bool force);
  void StartBrewing();

  CIngredient* m_pCoffeeBeans = nullptr;
  int m_iWorkingPlaces = 0;
  int m_iPortions = 0;
  bool m_bDraggedOn = false;
  // "Indicator" parts, and the sprites of every other "ApparatusState".
  std::map<std::string, std::vector<Ulmara::Layout::IObject*>> m_mStateParts;
  std::map<int, std::vector<Ulmara::Layout::IObject*>> m_mCoffeeInCup;
  std::vector<Ulmara::Layout::IObject*> m_lEffects;
  float m_afWorkTimer[kPlaces] = {}; // seconds left; 0 not running
  int m_iBrewing = 0;
  float m_fSpineSpeed = 0.0f; // of the place animations in automatic mode; 0 not known yet
  Ulmara::Layout::IObject* m_apPlaceSpine[kPlaces] = {};
  Ulmara::SSoundHandle m_asPlaceSound[kPlaces];
  Vector2 m_aSelectionQuad[4][4] = {}; // by "ApparatusUpgrade"
  std::map<int, std::vector<Ulmara::Layout::IObject*>> m_mEmptyCup;

protected:
  // The beans of a drop the machine takes, after the dragged-on parts went
  // back; null when it refuses the drop.
  CItemData* AcceptedBeans(const Vector2& point, IItemNode* dragged);
  // No new cup started: the "Active" effects move to the portions left.
  void MovePortionEffects(bool forceStop);
  void ShowIndicator();
  void StopWorkingSound(int place);

private:
  void ShowCupParts(std::map<int, std::vector<Ulmara::Layout::IObject*>>& parts, int place, bool show);
  void StartWorkingSound(int place);
  void RunWorkTimers(float dt);
  bool CountsInMode(const Ulmara::Layout::IObject* object) const;
  // The part-list objects RefreshVisuals shows in the current mode.
  bool IsShownPart(const Ulmara::Layout::IObject* object) const;
};

} // namespace Ovenfly
