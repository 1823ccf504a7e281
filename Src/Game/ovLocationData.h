#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Framework/Layout/ulUserObject.h"

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovEnvironmentData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNameIndexList.h"
#include "Src/Game/ovRefillCupcakesPanel.h"
#include "Src/Game/ovRequestBubble.h"
#include "Src/Game/ovRestaurantUIParts.h"
#include "Src/Nodes/ovCoinsEffectsManager.h"
#include "Src/Nodes/ovRestaurantNodes.h"

namespace Ulmara {
class CLayout2DRenderer;
class CRenderNode;
class ISceneNode;
} // namespace Ulmara

namespace Ovenfly {

class CCustomer;
class CDish;
class CLocationBackground;
class CLockedTableApparatusItem;
class COutputItem;
class ICoinsEffects;
struct SApparatusSave;
class IRestaurantNodes;
struct SCustomerState;

// A screen rectangle of a customer place; empty while min is above max.
struct SPlaceRect {
  float minX = 99.0f, minY = 99.0f, maxX = -99.0f, maxY = -99.0f;
  // Each bound only moves outwards.
  void Include(const SPlaceRect& other);
};

// Everything that belongs to the restaurant the player is in. The central
// object keeps one for the whole run; the restaurant loader fills it for each
// restaurant from the restaurant's files.
class CLocationData : public ILocationData, public Ulmara::IEventHandler {
public:
  // The events it is subscribed to, in order.
  static constexpr int kEvents[] = {44, 45, 43, 42, 64, 61, 63, 121, 124, 21};

  explicit CLocationData(CGameData* gameData);
  ~CLocationData() override;
  CLocationData(const CLocationData&) = delete;
  CLocationData& operator=(const CLocationData&) = delete;

  void OnEvent(const Ulmara::SEvent* event) override;

  // Deletes what the restaurant files made and empties the lists and tables
  // the loader fills; the interior has its own reset.
  void ClearFileData();

  // What the central object asks.
  void SetHUD(IHUD* hud) override { m_pHUD = hud; }
  SLevelState* GetLevelState() override { return &m_level; }
  int GetLevelNr() const override { return m_iLevelNr; }
  int GetChallengeLevelNr() const override { return m_iChallengeLevelNr; }
  int GetLevelCount() const override { return m_iLevelCount; }
  int GetChallengeLevelCount() const override { return m_iChallengeLevelCount; }
  int GetHighestLevelNr() const override { return m_iHighestLevel; }
  std::vector<std::pair<int, int>> GetLevelBonuses() const override { return m_levelEntries; }
  float GetWinLoseCoinsEffectDelay() const override { return m_fWinLoseCoinsEffectDelay; }
  float GetLevelXPRate() const override { return m_fLevelXPRate; }
  float GetRestaurantXPRate() const override { return m_fRestaurantXPRate; }
  bool IsLoaded() const override { return m_bBuilt; }
  CIngredient* FindIngredient(const char* name) const override;
  IApparatus* FindApparatus(const char* name) const override;
  IApparatus* FindCupcakeHeap() const override;
  void SetRefillButtonVisible(bool visible) override;
  // Builds the refill button from its layout object, once that is loaded.
  void RefreshRefillButton();
  int GetIngredientIndex(const char* name) const override { return m_ingredientIndices.Find(name); }
  int GetApparatusIndex(const char* name) const override { return m_apparatusIndices.Find(name); }
  int GetDishIndex(const char* name) const override { return m_dishIndices.Find(name); }
  CIngredient* GetIngredientAt(int saveIndex) const override;
  IApparatus* GetApparatusAt(int saveIndex) const override;
  std::vector<CIngredient*> GetIngredients() const override { return m_ingredients; }
  std::vector<IApparatus*> GetApparatusList() const override { return m_apparatus; }
  const CApparatusSounds* GetApparatusSounds() const override { return m_pSoundObjects.get(); }
  void RebuildActiveApparatusList() override;
  void AddPendingRefresh(unsigned bits) override { m_pendingRefreshes |= bits; }

  void ResetLevelState() override { m_level.Clear(); }
  void ReloadTexts(int language) override { SetLanguage(language); }

  // The level start, in this order; the level file is read after the first.
  void ResetCustomers();
  // Moves extra customers into the level and adds the interior bonuses.
  void ApplyInteriorBonuses();
  // The level time and the heads-up display's timer speed.
  void ComputeLevelTime();
  // Gives the customer records their places and fills the customers renderer.
  void PlaceCustomers();
  // Deletes the customers of the level and of the extra queue.
  void ClearCustomerQueues();
  // Every request of the level's customers open again.
  void ReopenRequests();
  void UnlockApparatus(IApparatus* apparatus);
  // Every locked appliance whose unlock level is reached.
  void UnlockApparatusesUpToLevel(int level);

  // Between and during levels, for the level screen.
  void ResetForLevel();
  void StartSpineDecorations();
  void StartEffectDecorations();
  // The decorative emitters, then the decorative animations, by one frame.
  void UpdateDecorations(float dt);
  void ArmItemEffects();
  // Reveals an appliance's bought upgrade on the locked tables.
  void StartUpgradeReveal(IApparatus* apparatus);
  // Takes off the covers of upgrades the appliances have already: those of
  // an earlier session were revealed then.
  void HideCoversOfReachedUpgrades();
  void UpdateUpgradeReveal(float dt);
  void ApplyPendingChanges();
  // Switches the customer types to or from their alternatives.
  void SetLanguage(int language);
  void RequestCustomerResources();
  void ReleaseCustomerResources();
  // Around an ingredient's change: what depends on it lets go, then takes it
  // again; the own flag includes the appliance made of it.
  void OnBeforeUpgrade(CIngredient* ingredient, bool ownApparatus);
  void OnAfterUpgrade(CIngredient* ingredient, bool ownApparatus);
  // Completes the purchase of the pending special offer.
  void UnlockSpecialOffer();
  void AddLevelEarnings(unsigned total, unsigned coins, unsigned tip, int experience) override;
  // The customer id is the place number. The coins and tip on the place's
  // table, once: the record is marked collected and, when its customer is
  // gone, free (state 7 becomes 6).
  void* TakeCustomerCoins(int place, unsigned& coins, unsigned& tip) override;
  // The appliance's entry among the block's 20; null without one.
  SApparatusSave* FindApparatusSave(const char* name) const;

  // Look-ups: names are compared exactly; absent things are null or -1.
  IApparatus* FindActiveApparatus(const char* name) const;
  IApparatus* FindApparatusByIngredient(const CIngredient* ingredient) const;
  IApparatus* FindActiveApparatusByIngredient(const CIngredient* ingredient) const;
  CDish* FindDish(const char* name) const;
  // Fatal when absent.
  SCustomerType* FindCustomerType(const char* name) const;
  // The type a customer is drawn as: its own or, with the alternatives on,
  // its partner (fatal when it has none).
  SCustomerType* CustomerTypeOf(const CCustomer& customer) const;
  SCustomerType* GetAlternative(const SCustomerType* type) const;
  void AddCustomerType(const char* name, const char* layout, bool manga, bool moustache, bool child, bool woman);

  // The build-up from the restaurant layout "%02d_Location".
  void BuildFromLayout();
  // True when the object is settled; false when the build-up goes on with it.
  bool AddTableObject(Ulmara::Layout::IObject* object, const std::string& apparatusKey);
  // A record and a stand and a move node for each customer place.
  void CreateCustomers();
  void RequestResources();
  void ReleaseResources();
  // The distinct dishes the active appliances make.
  void CollectItemOutputs();
  // Takes the restaurant down to the empty state.
  void Clear();
  // The kitchen's two scene nodes (layout, then appliances); null ones left out.
  std::vector<Ulmara::ISceneNode*> GetKitchenNodes() const;

  // Customer places: null or (0, 0) when the place has none.
  SCustomerState* FindCustomerByPlace(int place) const;
  Ulmara::Vector2 GetCharSelectionZonePosition(int place) const;
  Ulmara::Vector2 GetCharSelectionZoneSize(int place) const;
  Ulmara::Vector2 GetCoinsSelectionZonePosition(int place) const;
  Ulmara::Vector2 GetBubblePlacePosition(int place) const;
  Ulmara::Vector2 GetCupcakeBubblePlacePosition(int place) const;

  // The cupcake heap over every appliance, unlocked or not.
  IApparatus* FindAnyCupcakeHeap() const;
  bool IsCupcakeHeapEmpty() const;
  int GetCupcakeCount() const;
  // Gems of one refill at the heap ingredient's level; 0 without a heap.
  int GetCupcakeRefillPrice() const;
  bool IsApparatusAutomaticOn(const IApparatus* apparatus) const;

  int GetLocationNr() const;
  void SetCurrentLevelNr(int level);
  int GetLastOpenLevelNr() const;

  // On every active appliance (null) or on that one when it is active.
  void SetApparatusEnabled(bool enabled, IApparatus* apparatus, int place);
  void SetApparatusDiscount(int percent, const char* name, int level) override;
  void SetIngredientDiscount(int percent, const char* name, int level) override;
  void SetApparatusItemOffer(const char* name, int level, int coins, int gems) override;

  // Filled by the restaurant loader.
  void AddApparatus(IApparatus* apparatus) { m_apparatus.push_back(apparatus); }
  void AddIngredient(CIngredient* ingredient) { m_ingredients.push_back(ingredient); }
  void AddDish(CDish* dish) { m_dishes.push_back(dish); }
  const std::vector<IApparatus*>& GetActiveApparatus() const { return m_activeApparatus; }
  const std::vector<CDish*>& GetDishes() const { return m_dishes; }
  const std::vector<SCustomerType*>& GetCustomerTypes() const { return m_customerTypes; }

  int m_iCustomerPlaceCount = 1;
  bool m_bBuilt = false;
  // While set, the loader does not load the restaurant's tasks.
  bool m_bSkipTasks = false;
  int m_iChallengeLevelCount = 0;
  int m_iExtraCustomersAdded = 0;
  int m_iLevelCount = 0;
  CEnvironmentData m_interior;
  CGameData* m_pGameData; // not owned
  SLevelState m_level;
  CNameIndexList m_apparatusIndices;
  CNameIndexList m_ingredientIndices;
  CNameIndexList m_dishIndices;
  float m_fDishTimeIncrement = 0.0f;
  float m_fWinLoseCoinsEffectDelay = 0.0f;
  float m_fRestaurantXPRate = 1.0f;
  float m_fLevelXPRate = 1.0f;
  std::vector<SMoodTime> m_moodTimes;
  int m_iChallengeLevelNr = 1;
  int m_iLevelNr = 1;
  int m_iHighestLevel = 1;
  unsigned m_pendingRefreshes = 0;
  bool m_bAlternativesActive = false;
  // Languages that use the alternative customer types; nothing fills it yet.
  std::vector<int> m_alternativeLanguages;
  bool m_bCustomerResourcesRequested = false;
  float m_fRevealTimer = 0.0f;
  bool m_bRevealRunning = false;
  SSpecialOfferMachine* m_pPendingOffer = nullptr; // not owned
  std::vector<std::pair<SCustomerType*, SCustomerType*>> m_alternatives;
  // Pairs of level number and bonus coins.
  std::vector<std::pair<int, int>> m_levelEntries;
  // Refillable heaps of the starting equipment.
  std::vector<IApparatus*> m_startingHeaps;
  // The order bubbles: ordinary dishes and cupcakes.
  CRequestBubble m_dishBubble{this};
  CRequestBubble m_cupcakeBubble{this};
  CCoinsEffectsManager m_coinsEffects{m_pGameData, this};
  // The level's coin effects, m_coinsEffects unless a test puts a fake in.
  ICoinsEffects* m_pCoinsEffects;
  CRestaurantNodes m_nodes{this};
  // What the build-up makes of nodes and panels, m_nodes unless a test puts a
  // fake in.
  IRestaurantNodes* m_pNodes;
  // Stand nodes, move nodes; absent without the game's UI parts.
  std::unique_ptr<ICustomersLayer> m_customersRenderers[2];

  // What the build-up sorted out of the restaurant layout; not owned.
  Ulmara::CResourceBase* m_pLayoutResource = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_boundSceneObjects;
  std::vector<Ulmara::Layout::IObject*> m_customerSelectionZones;
  std::vector<Ulmara::Layout::IObject*> m_coinsSelectionZones;
  std::vector<Ulmara::Layout::IObject*> m_bubblePlaces;
  std::vector<Ulmara::Layout::IObject*> m_cupcakeBubblePlaces;
  std::vector<Ulmara::Layout::IObject*> m_decorations;
  std::vector<Ulmara::Layout::IObject*> m_spineDecorations;
  std::vector<Ulmara::Layout::IObject*> m_effectDecorations;
  std::vector<Ulmara::Layout::IObject*> m_unnamedObjects;
  Ulmara::Layout::IObject* m_pCoinsEffectObject = nullptr;
  // Owned by the restaurant.
  std::unique_ptr<CApparatusSounds> m_pSoundObjects;
  std::vector<std::unique_ptr<CLockedTableApparatusItem>> m_lockedTableObjects;
  std::unique_ptr<CLocationBackground> m_pBackground;
  std::unique_ptr<IRefillButton> m_pRefillButton;
  std::unique_ptr<CRefillCupcakesPanel> m_pRefillPanel;
  std::unique_ptr<Ulmara::ISceneNode> m_pApparatusLayoutNode;
  std::unique_ptr<Ulmara::CRenderNode> m_pApparatusRenderNode;
  std::unique_ptr<Ulmara::CLayout2DRenderer> m_pLayoutRenderable;
  std::vector<std::unique_ptr<Ulmara::ISceneNode>> m_customerNodes; // per place: stand, then move
  std::vector<Ulmara::ISceneNode*> m_standNodes;
  std::vector<Ulmara::ISceneNode*> m_moveNodes;
  std::vector<std::unique_ptr<SCustomerState>> m_customerStates;
  std::vector<std::unique_ptr<CCustomer>> m_levelCustomers;
  std::vector<std::unique_ptr<CCustomer>> m_extraCustomers;
  std::vector<COutputItem*> m_itemOutputs;
  float m_fCustomerPairValue = 1.0f;
  int m_iCustomerPairWord = 0;
  static constexpr int kPlaceCount = 4;
  SPlaceRect m_placeRects[kPlaceCount];

private:
  bool IsChallengeActive() const;
  void OnStartLevel();
  // A restarted level: the reveals under way count as seen.
  void MarkActiveRevealsSeen();
  void OnSpecialOfferUnlock(SSpecialOfferMachine* machine);
  int SpecialOfferPrice(const SSpecialOfferMachine& machine) const;
  // The rectangle of place 1 to 4; null (with a log line) outside.
  SPlaceRect* PlaceRect(const Ulmara::Layout::IObject* object);
  void SortZone(Ulmara::Layout::IObject* object, const char* part);
  void BindToApparatus(Ulmara::Layout::IObject* object, const char* part);
  void BindToIngredient(Ulmara::Layout::IObject* object);

  IHUD* m_pHUD = nullptr;
  std::vector<IApparatus*> m_apparatus; // owned, in equipment-file order
  std::vector<IApparatus*> m_activeApparatus;
  std::vector<CDish*> m_dishes; // owned
  std::vector<CIngredient*> m_ingredients; // owned
  std::vector<SCustomerType*> m_customerTypes; // owned
};

} // namespace Ovenfly
