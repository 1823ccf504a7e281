#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Src/Rewards/ovReward.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CGameData;
class CRewardsHelper;
class IAppStateScreen;
struct SSaveData;

// An item the reward cards can picture. The objects belong to the loot-box
// layout, which outlives the candidates: the tools are reset before it goes.
struct SRewardCandidate {
  std::vector<Ulmara::Layout::IObject*> objects;
  int restaurant = -1;
  int index = -1; // -1 for restaurant-wide items
};

// What one reward's card shows; the rewards layout places and animates it.
struct SRewardCard {
  int cardType = RewardGems;
  Ulmara::Layout::IObject* itemObject = nullptr; // null on gems cards
  bool exchange = false; // shows gems instead of the item
  int gems = 0;          // on exchange cards
  std::string amount;    // the gems card's count
  std::string itemName;  // for ItemName, or LongItemName when it does not fit
  std::string usedIn;    // phrase id of the restaurant; empty for none
  std::string status;    // "Upgraded" or "Refilled" text to show; empty for none
  std::string appear;
  std::string floating;
  std::string disappear;
};

// One reward type of the loot box: which layout objects picture which item,
// which items may still be given, how a reward is chosen, its card, and what
// giving it changes.
class CRewardsTools {
public:
  enum EList : int { ListAvailable = 0, ListNotOpen = 1, ListMaxed = 2 };

  CRewardsTools(int type, CGameData* gameData, CRewardsHelper* helper);
  virtual ~CRewardsTools();
  CRewardsTools(const CRewardsTools&) = delete;
  CRewardsTools& operator=(const CRewardsTools&) = delete;

  virtual void AddLayoutObject(Ulmara::Layout::IObject* /*object*/) {}
  virtual void BuildCard(const SReward& /*reward*/, std::vector<SRewardCard>& /*cards*/) {}
  virtual void Resolve(SReward& /*reward*/) {}
  virtual void PickFallback(SReward& /*reward*/) {}
  virtual bool IsExchanged(const SReward& reward) const { return reward.change == -1; }
  virtual void ResetTool();
  virtual void ClearRewardState() {}
  virtual void MarkGiven(const SReward& reward);
  virtual int GetSavedCupcakeLevel(int restaurant, int ingredient);
  // Requests, by their kind, the resources of the pictures the reward's card
  // shows; ReleaseResources gives them back.
  virtual void LoadCardResources(const SReward& reward);
  void ReleaseResources();

  // An exchanged reward gives its gems instead of the item.
  void Apply(const SReward& reward);

  // In list 0, then 1, then 2; null when none.
  SRewardCandidate* FindCandidate(int restaurant, int index);
  // The list holding it; 0 when none does.
  int CandidateList(int restaurant, int index);
  // A random maxed one; else the first not-open one of restaurant 1; else a
  // random not-open one. Null when both lists are empty.
  const SRewardCandidate* PickUnavailable();
  // The restaurant's not-open candidates become available, in their order.
  void FreeRestaurant(int restaurant);
  const std::vector<std::unique_ptr<SRewardCandidate>>& List(int list) const { return m_lists[list]; }
  int GetType() const { return m_iType; }

  // The appliance table entry of the index gets the level; a new entry takes
  // the first free one. A full table or a restaurant outside 1 to 40 is left
  // unchanged.
  static void SetSavedApparatusLevel(int restaurant, int index, int level, int secondValue, SSaveData& record);

protected:
  virtual void ApplyItem(const SReward& /*reward*/) {}

  void File(std::unique_ptr<SRewardCandidate> candidate, int list);
  void MoveTo(SRewardCandidate* candidate, int list);
  // The restaurant is open to the player (restaurant 1 always is).
  bool IsOpen(int restaurant);
  // Word 16, the highest level reached; 0 for no block.
  int ReachedLevel(int restaurant);
  SSaveData& Record();
  // The picture joins the candidate of the item. A new candidate is
  // answered, parked at the end of list 0 for the caller to file; null when
  // the picture joined an existing one.
  SRewardCandidate* AddToCandidate(Ulmara::Layout::IObject* object, int restaurant, int index);
  // The restaurant of a picture's "PlaceNR"; -1 (logged) when it has none.
  int PlaceOf(Ulmara::Layout::IObject* object);
  // Restaurant and index of PickUnavailable, change -1; false when it has
  // nothing to give.
  bool FallBackToUnavailable(SReward& reward);
  // Cupcake tools: list 0 shuffled, the first whose reached level is 39 or
  // below (the last tried when none is).
  SRewardCandidate* PickCupcakeCandidate();
  // The candidate's picture whose "IngredientUpgrade" is the level; null
  // when none is.
  static Ulmara::Layout::IObject* ObjectOfLevel(const SRewardCandidate* candidate, int level);
  // Word 14 of the restaurant rises from at least 0; a restaurant on screen
  // also fills its cupcake heap.
  void RefillCupcakes(int restaurant, int count);
  // Dictionary text of the phrase; the id itself when it has none.
  std::string Phrase(const std::string& phraseId) const;
  SRewardCard MakeCard(const SReward& reward, const char* animationSuffix);
  // The picture's resource is requested and held until ReleaseResources.
  void HoldCardPicture(Ulmara::Layout::IObject* object);

  // The live game, while it shows the reward's restaurant.
  bool IsCurrentRestaurant(int restaurant) const;
  bool IsLevelScreen() const;
  bool IsMapShowing() const;
  // The level screen's copy of the record from the level start; null
  // elsewhere.
  SSaveData* LevelStartSave() const;
  IAppStateScreen* CurrentScreen() const;
  // Tells the restaurant's tasks that the item reached the level.
  void ReportItemUpgraded(const std::string& item, int restaurant, int level);

  CGameData* m_pGameData;
  CRewardsHelper* m_pHelper;

private:
  std::vector<std::unique_ptr<SRewardCandidate>> m_lists[3];
  // Pictures whose resources are held; they belong to the layout as the
  // candidates' do.
  std::vector<Ulmara::Layout::IObject*> m_heldPictures;
  int m_iType;
};

// Restaurants and their special-offer machines: one item per restaurant,
// chosen among the available ones without looking at the subset.
class CRestaurantRewardsTools : public CRewardsTools {
public:
  using CRewardsTools::CRewardsTools;
  // A random available one, else the fallback.
  void Resolve(SReward& reward) override;
  void PickFallback(SReward& reward) override { FallBackToUnavailable(reward); }
};

} // namespace Ovenfly
