#pragma once
#include <memory>
#include <string>

namespace Ovenfly {

class CGameData;
class CUpgradeDialog;
class CUpgradesButton;

// One line of the kitchen-upgrade list: an appliance, an ingredient or a
// running special-offer machine seen through the one interface the dialog
// uses. A row names its item and finds it again in the restaurant when asked,
// so a row never outlives what it shows.
class CRow {
public:
  enum EKind : int { KIND_APPARATUS = 0, KIND_INGREDIENT = 1, KIND_SPECIAL_OFFER = 2 };

  CRow(int kind, CGameData* game);
  virtual ~CRow();
  CRow(const CRow&) = delete;
  CRow& operator=(const CRow&) = delete;

  virtual bool HasOwnedMachine() const { return false; }
  virtual bool IsMachineSwitchedOn() const { return false; }
  virtual bool NeedsRepair() const { return false; }
  virtual bool HasDiscount() const = 0;
  virtual bool HasCoinDiscount() const = 0;
  virtual bool HasGemDiscount() const = 0;
  virtual bool IsUnlocked() const = 0;
  virtual bool IsSeen() const = 0;
  virtual bool CanBeBoughtOpen() const { return false; }
  virtual bool IsMaxLevel() const = 0;
  virtual bool IsNew() const = 0;
  virtual bool UpgradeToNextLevel() = 0;
  virtual std::string GetDisplayName() const = 0;
  virtual std::string GetName() const = 0;
  virtual int GetRepairCost() const = 0;
  virtual int GetStatisticValue(int level, int index) const = 0;
  virtual int GetDiscountPercent() const = 0;
  virtual int GetMaxLevel() const = 0;
  virtual int GetUnlockLevel() const = 0;
  // -1 without a next level.
  virtual int GetCoinPrice(bool discounted) const = 0;
  virtual int GetGemPrice(bool discounted) const = 0;
  virtual int GetLevel() const = 0;
  virtual int GetRewardXP() const = 0;
  virtual void FinishRepair() {}
  virtual void MarkSeen() {}
  virtual void SetNew(bool /*isNew*/) {}
  virtual void MarkNewShown() {}
  virtual void UpdateTimer() {}
  // Seconds the offer still runs; 0 for the other kinds.
  virtual int GetRemainingSeconds() const { return 0; }

  int GetKind() const { return m_iKind; }
  // The custom statistic's phrase (0 or 1) in the current language.
  std::string GetStatisticTitle(int index) const { return PhraseOf(m_customStatistic[index]); }

  // Whether a row button's star numbered n is drawn at level L with highest
  // level M: yellow up to L, grey from L on, none above M.
  static bool IsYellowStarDrawn(int n, int level, int highest) { return level >= n && highest >= n; }
  static bool IsGreyStarDrawn(int n, int level, int highest) { return n >= level && highest >= n; }

  bool m_bCoinsFine = true;
  bool m_bGemsFine = true;
  bool m_bHasCustomStatistics = false;
  std::unique_ptr<CUpgradesButton> m_pButton;
  bool m_bVisible = false;
  int m_iCurrencyMask = 0; // 1 coins, 2 gems
  std::string m_customStatistic[2];
  std::string m_customStatisticBar[2];
  // Where the button stands before scrolling.
  float m_fBaseY = 0.0f;

protected:
  // The phrase of the item's name id in the current language. A name id
  // without a phrase is the content's fault: its id shows, never an English
  // name that would pass unseen.
  std::string PhraseOf(const std::string& nameId) const;

  CGameData* m_pGame; // the run's central object
  int m_iKind;
};

} // namespace Ovenfly
