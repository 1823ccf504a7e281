#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Framework/Core/ulValueTypes.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusParts.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovUpgradeRecord.h"
#include "Src/Game/ovUserEvents.h"

namespace tinyxml2 {
class XMLElement;
}
namespace Ulmara {
class CEventArgs;
class CEventDispatcher;
} // namespace Ulmara
namespace Ulmara::Layout {
class CLayout2D;
class CSoundObject;
class CTextObject;
class IObject;
} // namespace Ulmara::Layout
namespace Ulmara::MagicParticles {
class CEmitter;
}

namespace Ovenfly {

class CApparatusNode;
class CButtonNode;
class CRepairman;
class CDish;
class CGameData;
class ILocationData;
using Ulmara::Vector2;

// A random integer from lo to hi, both included; hi <= lo gives lo without
// drawing.
int RandomRange(int lo, int hi);

// Base of every kitchen appliance: identity, upgrade records and the current
// level, the layout parts bound from the kitchen layout, effects, the sound
// table and the selection rectangle. The kinds fill in most operations.
// Inherited from IApparatus: the kind (m_iKind), the unlocked flag
// (m_bBought), the upgrade mark (m_bShown), the skip-save flag, the repair
// state with the breakdown set-up, the highest saved level (m_iUpgradeCounter)
// and the automatic part.
class CApparatus : public IApparatus {
public:
  static constexpr int kSoundRows = 9;
  static constexpr int kLevelSoundRows = 5;
  static constexpr int kSoundIds = kApparatusSoundCount;
  // Results of OnTap and OnTapAutomatic.
  static constexpr int kTapDragStarted = 1;
  static constexpr int kTapUsed = 0;
  static constexpr int kTapNotHandled = 11;

  CApparatus(const char* name, const char* nameId, int kind, CGameData* gameData,
             Ulmara::CEventDispatcher* dispatcher);
  ~CApparatus() override;
  CApparatus(const CApparatus&) = delete;
  CApparatus& operator=(const CApparatus&) = delete;

  // The virtual operations, in their fixed order.
  virtual void ParseUpgrade(const tinyxml2::XMLElement* element);
  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  virtual void OnAutomaticCycleDone() {}
  void CreateItemNodes() override {}
  void RefreshVisuals() override;
  void RefreshBreakdownEligibility() override;
  virtual void SetCookingFrozen(bool frozen) { m_bCookingFrozen = frozen; }
  void RegisterSpineEvents() override;
  // Pays the repair and calls the repairman; true when it did.
  virtual bool StartRepair();
  void SetEnabled(bool enabled, int place) override;
  virtual void RefreshPresentation();
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  virtual void OnItemReleased(IItemNode* /*node*/) {}
  // In automatic mode the output came back to the automatic node.
  virtual void OnItemArrived(int place);
  void ReleaseResources() override;
  void AcquireResources() override;
  void AcquireRepairmanResources() override;
  void ReleaseRepairmanResources() override;
  void ReleaseItemEffects() override {}
  // The kinds whose places keep effects arm them in ResetItems.
  void ArmItemEffects() override {}
  // A named part of the kinds that have them (the input, door or tap of a
  // place) stops taking touches while inactive.
  virtual void SetPartActive(const char* /*part*/, int /*place*/, bool /*active*/) {}
  virtual void StartWorking(bool playSound);
  virtual void StartDragItem(IItemNode* /*node*/, const Vector2& /*point*/, IItemNode** /*dragSlot*/) {}
  // In automatic mode the taken output was used: the cycle starts over.
  virtual void OnItemUsed(int place);
  virtual void OnItemLeftPlace(int /*place*/) {}
  void UnbindLayout() override;
  virtual void Update(const Vector2& pointer, float dt);
  virtual void UpdateBreakdown(float dt);
  virtual CItemData* FindOutputItem(const char* dish, int place);
  virtual void GetInfoValue(int* value, const char* /*info*/) { *value = -1; }
  // Where a named part of a place (-1: the whole appliance) lies, for the
  // tutorials; (0, 0) when nothing matches.
  virtual Vector2 GetPartPosition(const char* /*part*/, int /*place*/) { return {0.0f, 0.0f}; }
  virtual void SetWorkDuration(float /*seconds*/) {}
  virtual void ResetWorkSpeed() {}
  virtual int GetLevelValue(int /*what*/, int /*level*/) { return 0; }
  bool IsCountLimited() const override { return false; }
  // Only the cupcake heap holds cupcakes.
  int GetPortionCount() const override { return 0; }
  bool IsRefillable() const override { return false; }
  void SetCupcakeCounts(int /*count*/) override {}
  virtual bool HitTest(const Vector2& point) const;
  virtual bool IsCookingFrozen() const { return m_bCookingFrozen; }
  virtual bool OnPointerMove(const Vector2& point, IItemNode* dragged);
  virtual bool OnPointerUp(const Vector2& point, IItemNode* dragged);
  virtual bool TryAcceptItem(IItemNode* /*node*/) { return false; }
  virtual bool UpgradeToNextLevel();
  // Every kind takes its levels its own way.
  bool SetUpgradeLevel(int level, bool force) override = 0;
  virtual void ResetItems() {}
  virtual void InitSounds();
  void ResetAll() override;
  virtual void SetAutomaticMode(bool on);
  virtual void StartActiveEmitters(int place, bool empty);
  virtual void StopActiveEmitters(int place);
  virtual void ResetForLevel();
  virtual int OnTap(const Vector2& /*point*/, IItemNode** /*dragSlot*/) { return kTapNotHandled; }
  virtual int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot);

  // The automatic part: made with its item state and the node where its
  // output waits.
  SAutomaticPart* AttachAutomaticPart(const char* name, const char* nameId) override;
  // The output flew back to the automatic node.
  void PlayAutomaticPlaced();
  // The output was tapped out: the machine plays "Taken" and waits for it to
  // be used.
  void PlayAutomaticTaken();
  bool IsAutomaticCycleOver() const;
  // The automatic part's Spine picture plays "Working" again from its setup
  // pose; its effects of a place (-1: all of them) start over looping, or
  // are interrupted and run out.
  void RestartAutomaticWorking();
  void RestartAutomaticEffects(int place);
  void InterruptAutomaticEffects(int place);
  // The machine's cycle length; 0 without a machine.
  float GetAutomaticCookingTime() const;

  // What the restaurant data and its loader ask of every appliance.
  const char* GetName() const override { return m_szName.c_str(); }
  CIngredient* GetBaseIngredient() const override { return m_pcBaseIngredient; }
  int GetUnlockLevel() const override { return m_iNewEquipmentLevel; }
  void SetUnlockLevel(int level) override { m_iNewEquipmentLevel = level; }
  int GetUpgradeLevel() const override { return m_pcUpgrade ? m_pcUpgrade->Level : 0; }
  int GetBaseLevel() const override;
  int GetHighestLevel() const override { return m_lUpgrades.empty() ? 0 : m_iMaxLevel; }
  float GetCookTime(int level) const override;
  std::vector<COutputItem*> GetOutputs() const override { return m_lOutputs; }

  // Upgrade records and prices.
  const SApparatusUpgrade* FindUpgrade(int level) const;
  SApparatusUpgrade* FindUpgrade(int level);
  // The record after the current one; the first without a current one.
  const SApparatusUpgrade* GetNextUpgrade() const;
  void SetNewPrice(int level, int coins, int gems) override;
  void SetDiscount(int percent, int level) override;
  void ClearDiscounts();
  bool HasNextLevelDiscount() const;
  bool HasNextLevelCoinDiscount() const;
  bool HasNextLevelGemDiscount() const;
  int GetNextLevelDiscountPercent() const;
  // -1 without a next record.
  int GetNextLevelCoinPrice(bool discounted) const;
  int GetNextLevelGemPrice(bool discounted) const;

  void SendEvent(int id, Ulmara::CEventArgs* arg);
  // An appliance event with the appliance's name, the item's name (or
  // "NoOutput") and the place.
  void SendApparatusEvent(EUserEventType id, const COutputItem* item, int place);
  void SendApparatusEvent(EUserEventType id, const char* itemName, int place);
  // The seconds one item works: the broken time while broken or under
  // repair, else the machine's cycle in automatic mode, else the current
  // level's cooking time; 0 without a level.
  float GetCookingTime() const;

  // Breakdowns.
  bool HasBreakdownParts() const override;
  void Break(bool post) override;
  // Broken or broken and unaffordable by the coin balance, with the button's
  // and text's look to match.
  void RefreshRepairButton();
  // A press the repair button takes: false when it is not the button's.
  bool PressRepairButton(const Vector2& point);
  void FinishRepairEffects();
  // The upgrade screen ends a breakdown at once.
  void EndBreakdown();
  void ResetRepair();
  // RepairCostCoins of the current level; 0 without a level or a cost.
  int GetRepairCost() const;
  // The current restaurant's number; 0 without game data.
  int GetLocationNr() const;
  // Adds to one of the restaurant counters that tasks and achievements read
  // (save-block words 1343 to 1345) and marks the game for saving.
  void AddKitchenCounter(int word, float amount);
  // The tasks manager forgets the last table served.
  void ResetTakeMoneyOrder();
  // The automatic part's node, and place 0: the appliance and every place;
  // another number: the first place of that number.
  void SetPlacesEnabled(bool enabled, int place);
  // Without a level, a repair button or a repair text the appliance can
  // never break down.
  void RuleOutBreakdownsWithoutParts();
  // A press the repair button takes (not once repaired) forgets the last
  // table served; true when it took it.
  bool TapRepairButton(const Vector2& point);
  void Unlock() override;
  bool IsAutomatic() const { return IsAutomaticModeOn(); }
  void SetSelectionRect(const Ulmara::Layout::IObject* object);

  // Shared by the kinds whose places are appliance nodes.
  // The place empty again: reset, its held items dropped, its outputs and
  // accepted items rebuilt.
  void ClearPlace(IItemNode& place);
  // Shows every place up to the current level's PlaceCount; places are
  // never hidden again.
  void ShowPlacesUpToLevel();
  // The effects of every shown place are armed again.
  void ArmPlaceEffects();
  // First level's CookingTime over the current one's; 1 without them.
  float LevelSpeedRatio() const;
  // A dragged ingredient (not a dish) dropped on the first place that is
  // hit, shown, enabled, not takeable and accepts it; true when one did.
  bool DropOnPlaces(const std::vector<IItemNode*>& places, const Vector2& point, IItemNode* dragged);
  // A place's item goes out on the drag node: a drag still under way comes
  // home first, pickUp moves the item over, a finger lifts it by the
  // output's height, and DragStarted is posted.
  void HandOutItem(CApparatusNode& drag, CApparatusNode& place, IItemNode** dragSlot,
                   const std::function<void()>& pickUp);
  // "SelectionZone" and "Output" of a place node; (0, 0) for other parts.
  static Vector2 PlacePartPosition(IItemNode& place, const char* part);
  static Vector2 QuadCenter(const Vector2 quad[4]);
  // A burned item lay another dt on its place; long enough, it completes
  // the burned-item achievement once.
  void CountBurnedTime(CApparatusNode& node, float dt);
  // The first item node of that place number; null when none has it.
  IItemNode* FindItemNode(int place) const;
  // The place's "ApparatusState" parts of the current level show when their
  // state is the name, the others hide; in automatic mode, when asked, the
  // automatic part's parts instead, by name alone.
  void SwitchPlaceStateParts(int place, const char* state, bool automaticParts);

  // Sounds.
  void PlaySound(int id, bool restart);
  // Starts the current row's sound of that id (its broken variant as
  // PlaySound picks it) on the entry's own handle, without counting;
  // nothing past the table.
  void PlayEntrySound(int id);
  void StopSound(int id, bool force);
  bool IsSoundPlaying(int id) const;

  // Layout parts, effects and resources.
  void AcquireSubLayout(Ulmara::Layout::IObject* object);
  void StartPlaceEmitters(int place);
  void StopPlaceEmitters(int place);
  void StartFinishedEmitters(int place);
  void StopAllEmitters();
  void UpdateEffects(float dt);
  void PlayUpgradeEffects();
  void AcquirePartListResources();
  void ReleasePartListResources();

  bool m_bViewed = false;
  bool m_bMaxLevel = false;
  bool m_bResourcesHeld = false;
  bool m_bUpgradeEffectPending = false;
  std::string m_szName;
  std::string m_szNameId;
  int m_iMaxPlaceCount = 1;
  int m_iMaxLevel = 0;
  int m_iLevel = 10;
  float m_fItemsPerMinute = 0.0f;
  CGameData* m_pcGameData;
  CButtonNode* m_pcRepairButton = nullptr; // owned
  CRepairman* m_pcRepairman; // owned
  // The repairman's layout resources are shared by every appliance.
  static bool s_bRepairmanResourcesHeld;
  CIngredient* m_pcBaseIngredient = nullptr;
  ILocationData* m_pcLocationData;
  Ulmara::CEventDispatcher* m_pcDispatcher;
  Ulmara::Layout::CTextObject* m_pcRepairText = nullptr;
  COutputItem* m_pcLastOutput = nullptr;
  std::vector<COutputItem*> m_lOutputs;
  std::vector<Ulmara::Layout::IObject*> m_lLevelParts;
  std::vector<Ulmara::Layout::IObject*> m_lSubLayouts;
  int m_bIdle = 1;
  int m_bLastOutputIngredient = 1;
  SApparatusUpgrade* m_pcUpgrade = nullptr;
  int m_iNewEquipmentLevel = 0;
  std::vector<IItemNode*> m_lItemNodes; // owned
  IItemNode* m_pcDragNode = nullptr; // owned
  int m_aiSoundCount[kSoundRows][kSoundIds] = {};
  Ulmara::Layout::CSoundObject* m_apcSound[kSoundRows][kSoundIds] = {}; // the layout's
  Ulmara::SSoundHandle m_asSoundHandle[kSoundRows][kSoundIds] = {};
  bool m_bBaseIngredientOptional = false;
  bool m_bEnabled = true;
  bool m_bDurationOverride = false;
  bool m_bCookingFrozen = false;
  bool m_bSoundsInitialised = false;
  bool m_bMayBreakThisLevel = false;
  float m_fDurationOverride = 0.0f;
  int m_bClickAction = 0;
  std::string m_szTargetName; // empty: none
  CApparatus* m_pcTarget = nullptr;
  // Right, bottom, left, top in scene units.
  float m_rcSelection[4] = {2.0f, 2.0f, 2.0f, 2.0f};
  std::vector<SApparatusUpgrade*> m_lUpgrades; // owned, in file order
  std::vector<Ulmara::Layout::IObject*> m_lBreakdownEffects;
  std::vector<Ulmara::Layout::IObject*> m_lPlaceEffects;
  std::vector<Ulmara::Layout::IObject*> m_lActiveEffects;
  std::vector<Ulmara::Layout::IObject*> m_lFinishedEffects;
  std::vector<Ulmara::Layout::IObject*> m_lUpgradeEffects;
  std::vector<Ulmara::Layout::IObject*> m_lSoundParts;
  std::vector<CIngredient*> m_lProvidedIngredients;
  bool m_bIngredientsExpire = true;
  int m_eApparatusState = APPARATUS_STATE_IDLE;
  int m_iStage = 0;

protected:
  // The parts of the equipment element every kind reads alike: the
  // save, base-ingredient and click attributes, one output dish (null when
  // the restaurant has no such dish), the upgrade records.
  void ParseBaseAttributes(const tinyxml2::XMLElement* element);
  CDish* AddOutputDish(const char* name);
  void ParseUpgradeList(const tinyxml2::XMLElement* element);
  // The level rule every kind follows: outside 0 to the highest level the
  // record is dropped (level -1); a higher level, or any with force, swaps
  // the resources around the kind's own changes; true when it took the level.
  bool ApplyUpgradeLevel(int level, bool force, const std::function<void()>& kindChanges = {});
  // The guard of the kinds' resource operations: false (and nothing done)
  // while the restaurant is not loaded, or for a release while nothing is held.
  bool AcquireGuarded();
  bool ReleaseGuarded();
  // The active effects as blowers and dispensers run them: one marked
  // "RenderSubstitute" "ApparatusNode" stays hidden in the layout and its
  // place draws it, in the place's own depth order.
  void StartActiveEmittersDrawnByPlaces(int place, bool empty);
  void StopActiveEmittersDrawnByPlaces(int place);
  // One of this appliance's sound handles as the sound loader keeps it for a
  // held play: written only while the appliance lives.
  std::weak_ptr<Ulmara::SSoundHandle> HeldSoundSlot(Ulmara::SSoundHandle& handle) const
  {
    return std::shared_ptr<Ulmara::SSoundHandle>(m_pSoundLife, &handle);
  }

  // The most places a kind with fixed per-place records has room for; 0:
  // no limit. Every upgrade's PlaceCount is held to it.
  int m_iPlaceLimit = 0;

private:
  // Goes with the appliance, and with it every held play's slot.
  std::shared_ptr<char> m_pSoundLife = std::make_shared<char>();

  // Breakdown effects of the current level and ingredient level.
  void ForBreakdownEffects(
      const std::function<void(Ulmara::Layout::IObject*, Ulmara::MagicParticles::CEmitter*)>& visit);
  // The automatic part's share of binding, the update, the level reset, the
  // presentation, the pictures and the resources.
  bool BindAutomaticObject(Ulmara::Layout::IObject* object);
  void UpdateAutomatic(float dt);
  void ResetAutomatic();
  void PresentAutomatic();
  void RefreshAutomaticItem();
  void AcquireAutomaticResources(bool acquire);
  void OnSteamFX(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  // Row of the sound table for the current level and mode; past the table
  // when there is none.
  int SoundRow() const;
  // The broken variant of ids 0 to 4 while broken or under repair, when the
  // row has one.
  int SoundColumn(int row, int id) const;
  // An effect of the current level, ingredient level and place.
  bool MatchesEffect(const Ulmara::Layout::IObject* object, int place) const;
  void ShowEffectAtPlaces(Ulmara::Layout::IObject* effect);
  template <class Visit>
  void ForEachEffectList(Visit visit);
  template <class Visit>
  void ForMatchingEffects(const std::vector<Ulmara::Layout::IObject*>& list, int place, Visit visit);
};

} // namespace Ovenfly
