#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Rewards/ovRewardsTools.h"

namespace Ulmara::Layout {
class CLayout2D;
class IObject;
class IObjectRenderer;
} // namespace Ulmara::Layout

namespace Ovenfly {

class CButton;
class CGlowHelper;
class CRewardTextGroup;

// The cards of an opened loot box: one per reward, in the card layouts made
// for that number of cards. Exchange cards turn into gems one tap at a time;
// when every card has appeared and finished, the all-done callback runs.
class CRewardsLayout {
public:
  enum ETextGroup : int { Refilled, LongRefilled, UsedIn, LongItemName, ItemName, ItemNameClone, Upgraded,
                          LongUpgraded, kTextGroups };
  static constexpr int kCupcakeClones = 5;
  using AddButton = std::function<void(CButton*)>;

  // One card slot of the dialog: a "Rewards" container whose "Count" and
  // "PlaceNR" say which card of how many it shows.
  class CLayout {
  public:
    CLayout(Ulmara::Layout::IObject* container, AddButton addButton);
    ~CLayout();
    CLayout(const CLayout&) = delete;
    CLayout& operator=(const CLayout&) = delete;

    // Advances the fades, the card animation and its effect; clones follow
    // their slots.
    void Update(float dt);
    void SetHelpTextRenderer(Ulmara::Layout::IObjectRenderer* renderer);

    int GetCount() const { return m_iCount; }
    int GetPlace() const { return m_iPlace; }
    bool HasAppeared() const { return m_bAppeared; }
    bool HasFinished() const { return m_bFinished; }
    CRewardTextGroup& Group(int group) const { return *m_groups[size_t(group)]; }
    Ulmara::Layout::IObject* GetAnimationObject() const { return m_pAnimation; }
    Ulmara::Layout::IObject* GetItemClone() const { return m_pItemClone; }
    const std::vector<Ulmara::Layout::IObject*>& GetCupcakeClones() const { return m_cupcakeClones; }
    CButton* GetHelpButton() const { return m_pHelpButton; }
    Ulmara::Layout::IObject* GetRoot() const;

  private:
    friend class CRewardsLayout;

    void Sort(Ulmara::Layout::IObject* object);
    void CloneNames();
    // Shows the card and starts its animation; done runs whenever a card
    // may have been the last to finish.
    void Appear(const SRewardCard& card, std::function<void()> done);
    void Exchange(const SRewardCard& card);
    void ShowTexts(const SRewardCard& card, const CRewardsLayout& owner);
    void ShowGroup(int group, const std::string& text);
    void MakeItemVisual(const SRewardCard& card);
    Ulmara::Layout::IObject* AddClone(Ulmara::Layout::IObject* original, const char* name, int index,
                                      const char* slot);
    void FollowSlots();
    void OnComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
    // False when the skeleton has no animation of that name.
    bool Play(const std::string& name, bool loop);
    void FinishExchange();
    Ulmara::CSpineAnimation* Animation() const;
    void RemoveClones();
    void Reset();

    // A clone of a layout object riding on a Spine slot.
    struct SFollower {
      Ulmara::Layout::IObject* clone; // owned through the card's root
      std::string slot;
    };

    Ulmara::Layout::CLayout2D* m_pLayout = nullptr;    // the container's
    Ulmara::Layout::IObject* m_pAnimation = nullptr;   // the layout's
    Ulmara::Layout::IObject* m_pLandEffect = nullptr;  // the layout's
    Ulmara::Layout::IObject* m_pNameLength = nullptr;  // the layout's
    Ulmara::Layout::IObject* m_pHelpFrame = nullptr;   // the layout's
    Ulmara::Layout::IObject* m_pHelpObject = nullptr;  // the layout's
    CButton* m_pHelpButton = nullptr;                   // owned by the dialog's button list
    std::unique_ptr<CGlowHelper> m_pGlow;
    std::array<std::unique_ptr<CRewardTextGroup>, kTextGroups> m_groups;
    std::vector<Ulmara::Layout::IObject*> m_nameClones; // in the layout's root
    Ulmara::Layout::IObject* m_pItemClone = nullptr;   // in the layout's root
    std::vector<Ulmara::Layout::IObject*> m_cupcakeClones; // in the layout's root
    std::vector<SFollower> m_followers;
    Ulmara::Vector2 m_baseSize{0.0f, 0.0f};
    AddButton m_addButton;
    std::function<void()> m_done;
    std::string m_appearName;
    std::string m_floatingName;
    int m_iCount = -1;
    int m_iPlace = -1;
    bool m_bAppeared = false;
    bool m_bFinished = false;
  };

  explicit CRewardsLayout(std::function<void()> allDone);
  ~CRewardsLayout();
  CRewardsLayout(const CRewardsLayout&) = delete;
  CRewardsLayout& operator=(const CRewardsLayout&) = delete;

  CLayout& AddLayout(Ulmara::Layout::IObject* container, AddButton addButton);
  // The cards of a reveal, in reward order.
  void SetCards(const std::vector<SRewardCard>& cards);
  void PrepareExchange(int count);
  void Appear();
  void ExchangeNext();
  void Reset();
  void Update(float dt);

  // ItemName, or LongItemName when the name is too wide for the one-card layout.
  int ChooseNameGroup(const std::string& name) const;
  bool IsRefilledTooLong() const;
  bool IsUpgradedTooLong() const;

  bool IsWaitingForTaps() const { return m_bWaitingForTaps; }
  // The layout showing card place of count; null when there is none.
  CLayout* FindLayout(int count, int place) const;
  const std::vector<std::unique_ptr<CLayout>>& GetLayouts() const { return m_layouts; }
  const std::vector<SRewardCard>& GetCards() const { return m_cards; }

private:
  void CheckAllDone();
  bool IsTooLong(int group, const std::string* text) const;

  std::vector<std::unique_ptr<CLayout>> m_layouts;
  std::vector<SRewardCard> m_cards;
  // The layout of each card; null where the dialog's layout has none.
  std::vector<CLayout*> m_shown;
  std::vector<bool> m_exchanged;
  std::function<void()> m_allDone;
  bool m_bWaitingForTaps = false;
  bool m_bAllDone = false;
};

} // namespace Ovenfly
