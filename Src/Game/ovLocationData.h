#pragma once
#include <utility>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovEnvironmentData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNameIndexList.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

class CDish;
class ICoinsEffects;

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

  void OnEvent(const Ulmara::SEvent*) override {}

  // Deletes what the restaurant files made and empties the lists and tables
  // the loader fills; the interior has its own reset.
  void ClearFileData();

  // What the central object asks.
  void SetHUD(IHUD* hud) override { m_pHUD = hud; }
  int GetLevelNr() const override { return m_iLevelNr; }
  int GetChallengeLevelNr() const override { return m_iChallengeLevelNr; }
  int GetLevelCount() const override { return m_iLevelCount; }
  float GetLevelXPRate() const override { return m_fLevelXPRate; }
  float GetRestaurantXPRate() const override { return m_fRestaurantXPRate; }
  bool IsLoaded() const override { return m_bBuilt; }
  CIngredient* FindIngredient(const char* name) const override;
  IApparatus* FindApparatus(const char* name) const override;
  IApparatus* FindCupcakeHeap() const override;
  int GetIngredientIndex(const char* name) const override { return m_ingredientIndices.Find(name); }
  int GetApparatusIndex(const char* name) const override { return m_apparatusIndices.Find(name); }
  int GetDishIndex(const char* name) const override { return m_dishIndices.Find(name); }
  CIngredient* GetIngredientAt(int saveIndex) const override;
  IApparatus* GetApparatusAt(int saveIndex) const override;
  std::vector<CIngredient*> GetIngredients() const override { return m_ingredients; }
  std::vector<IApparatus*> GetApparatusList() const override { return m_apparatus; }
  void RebuildActiveApparatusList() override;
  void AddPendingRefresh(unsigned bits) override { m_pendingRefreshes |= bits; }

  // Look-ups: names are compared exactly; absent things are null or -1.
  IApparatus* FindActiveApparatus(const char* name) const;
  IApparatus* FindApparatusByIngredient(const CIngredient* ingredient) const;
  IApparatus* FindActiveApparatusByIngredient(const CIngredient* ingredient) const;
  CDish* FindDish(const char* name) const;
  // Fatal when absent.
  SCustomerType* FindCustomerType(const char* name) const;
  SCustomerType* GetAlternative(const SCustomerType* type) const;
  void AddCustomerType(const char* name, const char* layout, bool manga, bool moustache, bool child, bool woman);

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
  // On every appliance or ingredient of that name (null: on all); level -1
  // means every upgrade level.
  void SetApparatusDiscount(int percent, const char* name, int level);
  void SetIngredientDiscount(int percent, const char* name, int level);
  void SetApparatusPrice(const char* name, int level, int coins, int gems);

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
  std::vector<std::pair<SCustomerType*, SCustomerType*>> m_alternatives;
  // Pairs of level number and bonus coins.
  std::vector<std::pair<int, int>> m_levelEntries;
  // Refillable heaps of the starting equipment.
  std::vector<IApparatus*> m_startingHeaps;
  // The order bubbles: ordinary dishes and cupcakes.
  CRequestBubble m_dishBubble{this};
  CRequestBubble m_cupcakeBubble{this};
  // The level's coin effects; never null.
  ICoinsEffects* m_pCoinsEffects;

private:
  bool IsChallengeActive() const;

  IHUD* m_pHUD = nullptr;
  std::vector<IApparatus*> m_apparatus; // owned, in equipment-file order
  std::vector<IApparatus*> m_activeApparatus;
  std::vector<CDish*> m_dishes; // owned
  std::vector<CIngredient*> m_ingredients; // owned
  std::vector<SCustomerType*> m_customerTypes; // owned
};

} // namespace Ovenfly
