#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"

namespace Ulmara::Layout {
class CLayout2D;
class IObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

class CGlowHelper;
class CRewardTextGroup;

// The holiday present's card: a cupcake refill that lands with an effect,
// five copies of the refill picture riding on the collection animation's
// pies, and the texts that name the refill and where it is used.
class CHolidayReward {
public:
  static constexpr int kClones = 5;
  static constexpr float kShownProgress = 0.6f;
  using Callback = std::function<void()>;

  // The container nests the card's layout; the helper must outlive the card.
  CHolidayReward(Ulmara::Layout::IObject* container, CGlowHelper& glow, Callback onAppear, Callback onShown);
  ~CHolidayReward();
  CHolidayReward(const CHolidayReward&) = delete;
  CHolidayReward& operator=(const CHolidayReward&) = delete;

  // The "CupcakesRefill" picture of that restaurant and cupcake level.
  void PickRefillPicture(int restaurant, int level);
  void PrepareClones();
  void Reveal(int restaurant);
  void Update(float dt);
  // Gives back what the card requested and takes its clones out of the
  // card's layout; the callbacks are dropped.
  void Release();

  // What tests read.
  Ulmara::Layout::IObject* GetRefillPicture() const { return m_pRefill; }
  const std::array<Ulmara::Layout::IObject*, kClones>& GetClones() const { return m_clones; }
  Ulmara::Layout::IObject* GetLandEffect() const { return m_pLandEffect; }
  Ulmara::Layout::IObject* GetCollection() const { return m_pCollection; }
  CRewardTextGroup* FindGroup(const char* name) const;

private:
  enum EGroup : int { Refilled, RefilledLong, ItemName, ItemNameLong, UsedIn, kGroups };

  void Sort(Ulmara::Layout::IObject* object);
  Ulmara::CSpineAnimation* Animation() const;
  void PlaceClones();
  void OnComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  std::string IngredientName(int restaurant) const;

  Ulmara::Layout::IObject* m_pContainer = nullptr;      // the dialog layout's
  Ulmara::Layout::CLayout2D* m_pLayout = nullptr;       // the container's
  Ulmara::Layout::IObject* m_pCollection = nullptr;     // the layout's
  Ulmara::Layout::IObject* m_pLandEffect = nullptr;     // the layout's
  Ulmara::Layout::IObject* m_pWidthLimit = nullptr;     // the layout's
  Ulmara::Layout::IObject* m_pRefill = nullptr;         // the layout's
  std::array<Ulmara::Layout::IObject*, kClones> m_clones{}; // in the layout's root until Release
  std::array<std::unique_ptr<CRewardTextGroup>, kGroups> m_groups;
  std::vector<Ulmara::Layout::IObject*> m_requested; // the layout's
  Callback m_onAppear;
  Callback m_onShown;
  bool m_bPendingShown = false;
};

} // namespace Ovenfly
