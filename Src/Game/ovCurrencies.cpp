// Coins, gems and experience of the central object.
#include "Src/Game/ovGameData.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovUISoundIDs.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Src/Game/ovAchievementEvents.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Ovenfly {
namespace {

// A balance never drops below 0 through spending.
void Spend(uint32_t& balance, unsigned amount) { balance = balance < amount ? 0 : balance - amount; }

// A negative amount would wrap the unsigned balance into a fortune.
bool Refused(const char* what, int amount)
{
  // An amount of 0 passes, so AddCoins and AddGems still post their event for it.
  if (amount >= 0)
    return false;
  Platform::System::LogTagged("GameData", "%s %d refused: not an amount to add", what, amount);
  return true;
}

} // namespace

// The sum is made in 64 bits, so it cannot wrap before the limit is applied. A balance already
// above the limit counts as the limit, and a negative amount counts as 0. A balance 5 below
// kBalanceLimit with 20 added gives kBalanceLimit.
uint32_t CGameData::AddedBalance(uint32_t balance, int64_t amount)
{
  const int64_t sum = int64_t(std::min<uint32_t>(balance, kBalanceLimit)) + std::max<int64_t>(0, amount);
  return uint32_t(std::min<int64_t>(sum, kBalanceLimit));
}

void CGameData::Post(int id, Ulmara::CEventArgs* args)
{
  // Without a dispatcher the event is dropped, while the change the caller made to the save stays.
  if (m_pDispatcher)
    m_pDispatcher->Send(id, args);
}

std::vector<int> CGameData::GetLocationNumbers() const
{
  std::vector<int> numbers;
  for (const SLocation& location : m_locations)
    if (location.Nr >= 1 && location.Nr <= kLocationCount)
      numbers.push_back(location.Nr);
  std::sort(numbers.begin(), numbers.end());
  // std::unique drops only equal neighbours, so the sort has to come first: 3, 1, 3 becomes 1, 3,
  // 3 and then 1, 3.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

void CGameData::ClampStoredBalances()
{
  if (!m_pSaveData)
    return;
  // The pairs hold pointers, so the loop corrects the save record itself and not a copy of its
  // balances.
  for (auto [name, balance] : {std::pair{"coins", &m_pSaveData->coins}, std::pair{"gems", &m_pSaveData->gems}}) {
    if (*balance <= kBalanceLimit)
      continue;
    Platform::System::LogTagged("GameData", "stored %s balance %u above %u; kept at %u", name, *balance, kBalanceLimit,
                                kBalanceLimit);
    *balance = kBalanceLimit;
    SetSaveDirty();
  }
}

void CGameData::AddCoins(int amount, bool markDirty, bool flag)
{
  if (!m_pSaveView || Refused("coins", amount))
    return;
  m_pSaveView->Coins() = AddedBalance(m_pSaveView->Coins(), amount);
  if (markDirty)
    SetSaveDirty();
  CIntArg arg(flag ? 1 : 0);
  Post(int(EUserEventType::CoinsAddedToBalance), &arg);
  // The counter takes the amount asked for, not what the limit let in: 50 coins added to a full
  // balance still count as 50 earned.
  if (amount != 0 && m_pAchievementManager) {
    m_pAchievementManager->AddProgress(kEarnCoinsAchievement, uint32_t(amount));
    m_pAchievementManager->SaveCounters();
  }
}

void CGameData::AddGems(int amount, bool markDirty, bool flag)
{
  if (!m_pSaveView || Refused("gems", amount))
    return;
  m_pSaveView->Gems() = AddedBalance(m_pSaveView->Gems(), amount);
  if (markDirty)
    SetSaveDirty();
  CIntArg arg(flag ? 1 : 0);
  Post(int(EUserEventType::EarnedGems), &arg);
}

// An amount above the balance is not refused: 30 coins less 50 leaves 0. Callers that must not
// undersell ask CanAfford first, which changes no balance.
void CGameData::SpendCoins(unsigned amount, bool markDirty)
{
  if (!m_pSaveView)
    return;
  Spend(m_pSaveView->Coins(), amount);
  if (markDirty)
    SetSaveDirty();
  CIntArg arg(1);
  Post(int(EUserEventType::CoinsRemovedFromBalance), &arg);
}

void CGameData::SpendGems(unsigned amount, bool markDirty)
{
  if (!m_pSaveView)
    return;
  Spend(m_pSaveView->Gems(), amount);
  if (markDirty)
    SetSaveDirty();
  if (m_pAchievementManager)
    m_pAchievementManager->OnGemsSpent(amount);
  CIntArg arg(1);
  Post(int(EUserEventType::EarnedGems), &arg);
}

// Coins are tested first, so when both fall short only the coin flag is set. Neither flag is
// written when the answer is true. Without a save view both balances count as 0, and only a price
// of 0 coins and 0 gems passes.
bool CGameData::CanAfford(unsigned coins, unsigned gems)
{
  const uint32_t haveCoins = m_pSaveView ? m_pSaveView->Coins() : 0;
  const uint32_t haveGems = m_pSaveView ? m_pSaveView->Gems() : 0;
  if (haveCoins < coins) {
    m_bNotEnoughCoins = true;
    m_bNotEnoughGems = false;
    return false;
  }
  if (haveGems < gems) {
    m_bNotEnoughGems = true;
    m_bNotEnoughCoins = false;
    return false;
  }
  return true;
}

// Each part stands alone: a part of 0 or less is skipped, and a location that takes no cupcakes
// still gets its coins, gems and unlock step.
void CGameData::GrantReward(int coins, int gems, int cupcakes, int location, bool force)
{
  if (coins > 0)
    AddCoins(coins, true, false);
  if (gems > 0)
    AddGems(gems, true, false);
  // Restaurant 9 has no refillable heap.
  if (cupcakes > 0 && location >= 1 && location <= 39 && location != 9 && m_pSaveData) {
    SLocationSave& block = *m_pSaveData->Location(location);
    // Restaurant 1 takes cupcakes whatever its access value is; the others take them only while
    // theirs is 0.
    if (location == 1 || block.access == 0) {
      // A negative count is raised to 0 first, so that -1 with 3 granted gives 3 and not 2.
      if (block.cupcakes < 0)
        block.cupcakes = 0;
      block.cupcakes += cupcakes;
      // The restaurant being played keeps its count in the live heap, which
      // the next heap save writes: the heap takes the grant too.
      const bool onScreen = m_iCurrentAppStateKind == LocationScreen || m_iCurrentAppStateKind == GameScreen;
      IApparatus* heap = location == m_iCurrentLocation && onScreen && m_pLocationData
                             ? m_pLocationData->FindCupcakeHeap()
                             : nullptr;
      if (heap) {
        // The heap adds the grant to its own count, because the saved block can lag behind it
        // during play.
        heap->SetCupcakeCounts(heap->GetPortionCount() + cupcakes);
        heap->RefreshVisuals();
        m_pLocationData->SetRefillButtonVisible(false); // no longer empty
      }
    }
  }
  // With the wallet logged in, the unlock is left out here unless the caller forces it.
  if (force || !m_pServerManager || !m_pServerManager->IsWalletLoggedIn())
    UnlockLocationReward(location);
  SetSaveDirty();
}

float CGameData::GetXPRatio() const
{
  if (!m_pSaveData || !m_pNextXPLevel)
    return 0.0f;
  // A next level that needs nothing would divide by zero.
  const uint32_t needed = uint32_t(m_pNextXPLevel->XP);
  // The saved experience counts from the start of the current level, since AddXP takes each
  // level's cost off. With 30 held and 120 needed the ratio is 0.25.
  return needed == 0 ? 0.0f : float(uint32_t(m_pSaveData->xp)) / float(needed);
}

// One award can pass several levels. With 90 held, 130 added and levels costing 100 and then 120,
// the sum of 220 drops to 120 and then to 0, and two level-ups are queued.
void CGameData::AddXP(int amount, bool markDirty)
{
  if (!m_pSaveView)
    return;
  int32_t& xp = m_pSaveView->Experience();
  int32_t& level = m_pSaveView->ExperienceLevel();
  // A damaged record can hold any amount; it saturates rather than wraps.
  xp = int32_t(std::clamp<int64_t>(int64_t(xp) + amount, INT32_MIN, INT32_MAX));
  if (m_pNextXPLevel) {
    int64_t passed = 0;
    while (m_pNextXPLevel && uint32_t(xp) >= uint32_t(m_pNextXPLevel->XP)) {
      // Beyond the table a free level would be passed forever.
      if (m_pNextXPLevel->extrapolated && m_pNextXPLevel->XP <= 0)
        break;
      // A damaged record's experience would pass millions of levels at once;
      // what is left waits for the next award.
      if (passed++ == kMaxPendingLevelUps)
        break;
      // The cost is taken off before the cursors step, because after that m_pNextXPLevel names
      // another row with another cost.
      xp -= m_pNextXPLevel->XP;
      level = int32_t(m_pNextXPLevel->Nr);
      // At the highest int, level + 1 would overflow. FindXPCursors then leaves the next level
      // null, which ends the loop.
      if (level == INT32_MAX)
        FindXPCursors();
      else
        StepXPCursors(level + 1);
      // This marks the save dirty by itself, so a passed level is marked even when markDirty is
      // false.
      AddPendingLevelUp(level);
      if (m_iCurrentAppStateKind == GameScreen && m_pSoundLoader)
        m_pSoundLoader->PlayUISound(Sound_XP_LevelUp_InGame, 0);
    }
    // Posted once per award, after all its levels are passed, so listeners find the final level
    // and remainder.
    Post(int(EUserEventType::EarnedXP));
  }
  if (markDirty)
    SetSaveDirty();
}

// Here n is the number of the next level: 5 puts the next cursor on row 5 and the current one on
// row 4. If either row is missing, FindXPCursors takes over and can append it.
void CGameData::StepXPCursors(int n)
{
  SXPLevel* next = nullptr;
  SXPLevel* current = nullptr;
  for (SXPLevel& row : m_xpLevels) {
    if (int(row.Nr) == n)
      next = &row;
    if (int(row.Nr) == n - 1)
      current = &row;
  }
  if (n > 1 && next && current) {
    m_pNextXPLevel = next;
    m_pCurrentXPLevel = current;
    return;
  }
  FindXPCursors();
}

void CGameData::FindXPCursors()
{
  m_pCurrentXPLevel = m_pNextXPLevel = nullptr;
  // An empty table leaves both cursors null. AddXP then only adds up experience, and GetXPRatio
  // answers 0.
  if (m_xpLevels.empty())
    return;
  const int level = m_pSaveView ? m_pSaveView->ExperienceLevel() : 1;
  auto find = [this](int nr) -> SXPLevel* {
    for (SXPLevel& row : m_xpLevels)
      if (int(row.Nr) == nr)
        return &row;
    return nullptr;
  };
  // Beyond the table every level costs and pays what the last row does.
  auto extend = [this](int nr) {
    // With a table ending at level 50 and a record at level 60, rows 60 and 61 are appended with
    // the cost of row 50. Rows appended later copy that same cost, as the last row is then itself
    // a copy.
    SXPLevel copy = m_xpLevels.back();
    copy.Nr = unsigned(nr);
    copy.extrapolated = true;
    return &m_xpLevels.emplace_back(copy);
  };
  m_pCurrentXPLevel = find(level);
  if (!m_pCurrentXPLevel)
    m_pCurrentXPLevel = extend(level);
  // The highest level a record can hold has none after it.
  if (level == INT32_MAX)
    return;
  // m_pCurrentXPLevel already points into m_xpLevels when extend may append once more, so the
  // container must not move its rows as it grows.
  m_pNextXPLevel = find(level + 1);
  if (!m_pNextXPLevel || m_pNextXPLevel == m_pCurrentXPLevel)
    m_pNextXPLevel = extend(level + 1);
}

// A level already queued is not queued twice. The save gets only the length of the queue, from
// which RestorePendingLevelUps works the numbers out again.
size_t CGameData::AddPendingLevelUp(int level)
{
  if (std::find(m_pendingLevelUps.begin(), m_pendingLevelUps.end(), level) == m_pendingLevelUps.end())
    m_pendingLevelUps.push_back(level);
  if (m_pSaveData)
    m_pSaveData->pendingLevelUps = int32_t(m_pendingLevelUps.size());
  SetSaveDirty();
  return m_pendingLevelUps.size();
}

void CGameData::RestorePendingLevelUps()
{
  if (!m_pSaveData)
    return;
  m_pendingLevelUps.clear();
  const int shown = m_pHUD ? m_pHUD->GetLevel() : m_pSaveData->xpLevel;
  // One per level passed to reach the shown one, at most.
  const int64_t most = std::clamp<int64_t>(int64_t(shown) - 1, 0, kMaxPendingLevelUps);
  // A negative stored count passes the check below and restores nothing, since the loop does not
  // run.
  int64_t count = m_pSaveData->pendingLevelUps;
  if (count > most) {
    Platform::System::LogTagged("GameData", "%d pending level-ups below level %d refused; %d kept",
                                m_pSaveData->pendingLevelUps, shown, int(most));
    count = most;
  }
  // The levels count down from the shown one and go in at the front, which gives the rising order
  // AddXP queues them in: level 12 with 3 pending restores 10, 11, 12.
  for (int64_t i = 0; i < count; ++i)
    m_pendingLevelUps.push_front(int(shown - i));
}

} // namespace Ovenfly
