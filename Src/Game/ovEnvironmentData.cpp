/*
 * Keeps the state of the interior screen: the places built from layout objects, the scroll, the
 * bonuses, the prices and the upgrade being bought. Item data goes in first, then the layout
 * objects one by one, and FinishLayout last turns the marker widths into scroll ratios. Afterwards
 * OnEvent drives the upgrades: a purchase pays for the selected place, the pre-end event gives up
 * its old resources, and the end event recounts, saves and loads the new ones. The selection and
 * the current location's save block are shared by these steps.
 */
#include "Src/Game/ovEnvironmentData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovInteriorUIParts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"

namespace Ovenfly {
namespace {

constexpr int kInteriorCompleteEvent = 13;
constexpr int kCoinsSpentCounter = 11;
constexpr int kItemSoundGroup = 2;

namespace L = Ulmara::Layout;

// The dialogs that cover the interior screen and hold its sounds.
bool CoversInterior(const Ulmara::CEventArgs* arg)
{
  // The kind is the only sign of the argument's real type, so it is checked before the cast.
  if (!arg || arg->m_iKind != CDialogArg::kKind)
    return false;
  const int id = static_cast<const CDialogArg*>(arg)->m_iDialogId;
  // In EDialogID these are LevelSelect, Menu, Pause, TaskList and InfoFrame.
  return id == 9 || id == 14 || id == 19 || id == 26 || id == 37;
}

float Sign(float value) { return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f; }

void ResetSceneView()
{
  if (Ulmara::g_pRenderModule)
    Ulmara::g_pRenderModule->GetSceneManager().m_view.SetIdentity();
}

} // namespace

CEnvironmentItemData::CEnvironmentItemData(const char* name, const char* nameId, const char* type)
    : m_sName(name ? name : ""), m_sNameId(nameId ? nameId : ""), m_sType(type ? type : "")
{
}

CEnvironmentData::CEnvironmentData() = default;
// Destroying the owned items needs their complete types, which are included above.
CEnvironmentData::~CEnvironmentData() = default;

void CEnvironmentData::Reset()
{
  ResetSceneView();
  m_bAtScrollLimit = false;
  m_iUpgradesDone = m_iUpgradeTotal = 0;
  m_fScreenAspect = m_fAppliedScroll = m_fScrollRatio = 0.0f;
  m_fMaxScroll = m_fMinScroll = m_fScroll = m_fScrollY = 0.0f;
  // Left starts beyond right, so the width is -198 until SetExtent is called, and FinishLayout
  // takes that as having no extent.
  m_fLeft = 99.0f;
  m_fRight = -99.0f;
  m_fDampingStart = 1.0f;
  m_fDampingWidth = m_fHiddenStart = m_fHiddenWidth = 0.0f;
  m_pSelected = nullptr;
  // The places point at the item data, so they are destroyed before it.
  m_places.clear();
  m_items.clear();
  m_screenParts.clear();
  m_effects.clear();
  m_spines.clear();
}

void CEnvironmentData::AddLayoutObject(L::IObject* object)
{
  if (!object)
    return;
  // Effects and spines are listed here in addition to their place or screen part, because
  // ApplyScroll has to move their own matrices. This comes before the name check, so one that
  // names an unknown item still scrolls.
  if (object->GetTypeID() == L::OBJECT_EFFECT)
    m_effects.push_back(object);
  else if (object->GetTypeID() == L::OBJECT_SPINEANIM)
    m_spines.push_back(object);
  const int restaurant = m_pGameData ? m_pGameData->m_iCurrentLocation : 0;
  const char* name = GetPropertyEnvItemLoc(object, restaurant);
  if (*name) {
    // The layout and the restaurant's interior file must agree on the names.
    CEnvironmentItemData* data = FindItemData(name);
    if (!data) {
      Platform::System::LogTagged("Interior", "Item %s of the layout is not in the restaurant's interior; skipped", name);
      return;
    }
    AddPlace(data, GetPropertyPlaceNR(object))->AddLayoutObject(object);
    return;
  }
  const std::string part = GetPropertyEnvUpgradeScreenPart(object);
  const Ulmara::Vector2 at = object->GetPosition(), size = object->GetSize();
  // The three markers are only measured and do not become screen parts, so no resources are
  // requested for them. Positions are centres: a marker at 1 with width 6 gives the edges -2 and
  // 4.
  if (part == "EnvironmentWidth")
    SetExtent(at.x - size.x / 2.0f, at.x + size.x / 2.0f, GetScreenAspect());
  else if (part == "EnvironmentHiddenWidth")
    m_fHiddenWidth = size.x;
  else if (part == "EnvironmentDampingDummy")
    m_fDampingWidth = size.x;
  else
    m_screenParts.push_back(object);
}

// Turns marker widths into normalized positions, where the interior runs from -1 to 1. With a
// width of 10 and a damping marker of 1, damping starts at 1 - 2 * 1 / 10 = 0.8. It must run after
// the last AddLayoutObject, since the markers may arrive in any order.
void CEnvironmentData::FinishLayout()
{
  const float width = m_fRight - m_fLeft;
  if (width <= 0.0f)
    return;
  m_fDampingStart = 1.0f - 2.0f * m_fDampingWidth / width;
  m_fHiddenStart = 1.0f - 2.0f * m_fHiddenWidth / width;
}

void CEnvironmentData::AddItem(std::unique_ptr<CEnvironmentItemData> item) { m_items.push_back(std::move(item)); }

void CEnvironmentData::RefreshItemNames()
{
  CDictionaryList* list = m_pGameData ? m_pGameData->GetDictionaryList() : nullptr;
  SLoadedDictionary* main = m_pGameData ? m_pGameData->GetMainDictionary() : nullptr;
  // The game's list goes before the main dictionary. A name found in neither becomes empty rather
  // than staying in the former language.
  for (const auto& item : m_items) {
    const char* text = list ? list->GetText(item->m_sNameId.c_str()) : nullptr;
    if (!text && main && main->pDictionary)
      text = main->GetText(item->m_sNameId.c_str());
    item->m_sDisplayName = text ? text : "";
  }
  if (IInteriorInfoFrame* frame = OpenInfoFrame())
    frame->RefreshName();
}

IInteriorInfoFrame* CEnvironmentData::FindInfoFrame() const
{
  IInteriorUIParts* ui = m_pGameData ? m_pGameData->GetInteriorUI() : nullptr;
  return ui ? ui->FindInfoFrame() : nullptr;
}

IInteriorInfoFrame* CEnvironmentData::OpenInfoFrame() const
{
  IInteriorInfoFrame* frame = FindInfoFrame();
  return frame && frame->IsOpen() ? frame : nullptr;
}

void CEnvironmentData::RefreshInfoFrame(CEnvironmentItem* item) const
{
  // A frame that shows another item is left as it is.
  if (IInteriorInfoFrame* frame = OpenInfoFrame(); frame && frame->GetItem() == item)
    frame->ShowItem(item);
}

CEnvironmentItemData* CEnvironmentData::FindItemData(const char* name) const
{
  for (const auto& item : m_items)
    if (name && item->m_sName == name)
      return item.get();
  return nullptr;
}

CEnvironmentItem* CEnvironmentData::AddPlace(CEnvironmentItemData* data, int place)
{
  // Negative numbers share place 0, which the purchase name and the panel lookup treat as having
  // no number.
  place = place < 0 ? 0 : place;
  for (const auto& item : m_places)
    if (item->m_pData == data && item->m_iPlace == place)
      return item.get();
  // The place is allocated on its own, so pointers to it, such as the selection, stay valid when
  // the vector grows.
  m_places.push_back(std::make_unique<CEnvironmentItem>(m_pGameData, data, place));
  return m_places.back().get();
}

SLocationSave* CEnvironmentData::Block() const { return m_pGameData ? m_pGameData->GetCurrentLocationSave() : nullptr; }

void CEnvironmentData::Send(int id, Ulmara::CEventArgs* args) const
{
  if (m_pGameData && m_pGameData->GetDispatcher())
    m_pGameData->GetDispatcher()->Send(id, args);
}

// The view reaches from -aspect to aspect, and the limits are the offsets that bring an interior
// edge to the view's edge. With edges -3 and 3 and aspect 1.5, the scroll runs from -1.5 to 1.5.
void CEnvironmentData::SetExtent(float left, float right, float aspect)
{
  m_fScreenAspect = aspect;
  m_fLeft = left;
  m_fRight = right;
  m_fMaxScroll = -aspect - left;
  m_fMinScroll = aspect - right;
}

// Gives -1 at the greatest scroll, the left end, and 1 at the least, the right end. With limits
// -1.5 and 1.5, a scroll of 0.75 gives -0.5. A zero range gives 0 instead of a division by zero.
float CEnvironmentData::GetNormalizedPosition() const
{
  const float range = m_fMaxScroll - m_fMinScroll;
  return range != 0.0f ? (m_fMaxScroll - m_fScroll) / range * 2.0f - 1.0f : 0.0f;
}

void CEnvironmentData::ScrollBy(float delta)
{
  const float ratio = GetNormalizedPosition();
  m_fScrollRatio = ratio;
  // Without a damping marker the start is 1, and the formula would divide
  // zero by zero: such an interior scrolls undamped.
  if (Sign(ratio) != Sign(delta) && m_fDampingStart < 1.0f) {
    // The ratio falls as the scroll grows, so opposite signs mean moving further outwards, and
    // only that is damped. With a start of 0.8, a ratio of 0.9 halves the step and a ratio of 1
    // stops it; below 0.8 the clamp leaves the step whole.
    const float t = std::fmin(std::fmax(std::fabs(ratio), m_fDampingStart), 1.0f);
    delta *= 1.0f - (t - m_fDampingStart) / (1.0f - m_fDampingStart);
  }
  m_fScroll += delta;
  m_bAtScrollLimit = false;
  // Landing exactly on a limit counts as being at it.
  if (m_fScroll >= m_fMaxScroll) {
    m_fScroll = m_fMaxScroll;
    m_bAtScrollLimit = true;
  }
  if (m_fScroll <= m_fMinScroll) {
    m_fScroll = m_fMinScroll;
    m_bAtScrollLimit = true;
  }
}

void CEnvironmentData::ApplyScroll(bool force)
{
  // The applied value is a plain copy of the scroll, so exact comparison works. Force is for
  // callers whose objects changed while the scroll stood still.
  if (m_fScroll == m_fAppliedScroll && !force)
    return;
  m_fAppliedScroll = m_fScroll;
  for (const auto& item : m_places)
    item->UpdateVisibility(m_fScroll);
  if (Ulmara::g_pRenderModule) {
    Zarn::M4& view = Ulmara::g_pRenderModule->GetSceneManager().m_view;
    view.SetIdentity();
    view.m[3][0] = m_fScroll;
  }
  for (L::IObject* object : m_effects) {
    auto* effect = static_cast<L::CEffectObject*>(object);
    // An effect that is not playing is passed over, so one started later gets its offset only at
    // the next applied scroll.
    if (effect->IsVisible() && effect->GetEmitter() &&
        effect->GetEmitter()->m_iState == Ulmara::MagicParticles::CEmitter::kPlaying)
      effect->SetMatrix(ScrolledMatrix(effect->GetMatrix(), m_fScroll));
  }
  for (L::IObject* object : m_spines) {
    auto* spine = static_cast<L::CSpineAnimObject*>(object);
    spine->SetMatrix(ScrolledMatrix(spine->GetMatrix(), m_fScroll));
  }
}

void CEnvironmentData::RecomputeBonuses()
{
  // Without places the stored bonuses stay untouched instead of being overwritten with zeros.
  if (m_places.empty())
    return;
  SInteriorBonuses sum;
  float extraCustomers = 0.0f;
  for (const auto& item : m_places) {
    if (!item->m_pCurrentLevel)
      continue;
    for (const SEnvBonus& bonus : item->m_pCurrentLevel->bonuses)
      switch (bonus.kind) {
      case SEnvBonus::EXTRA_CLIENT: extraCustomers += bonus.value; break;
      case SEnvBonus::TIPS_INCREASE: sum.tips += bonus.value; break;
      case SEnvBonus::EXIT_TIME_INCREASE: sum.exitTime += bonus.value; break;
      case SEnvBonus::TIP_TIME_INCREASE: sum.tipTime += bonus.value; break;
      default: break;
      }
  }
  // Truncated only after summing, so two bonuses of 0.5 make one customer instead of none.
  sum.extraCustomers = int(extraCustomers);
  if (SLocationSave* block = Block()) {
    // Read before the block is overwritten, since GetBonuses reads the same fields.
    const SInteriorBonuses old = GetBonuses();
    block->envExitTimeBonus = sum.exitTime;
    block->envTipsBonus = sum.tips;
    block->envTipTimeBonus = sum.tipTime;
    block->envExtraCustomers = sum.extraCustomers;
    // Only changed bonuses are reported. The second argument tells them apart: 0 tips, 1 tip time,
    // 2 extra customers, 3 exit time.
    if (ITasksManager* tasks = m_pGameData->GetTasksManager()) {
      if (sum.exitTime != old.exitTime)
        tasks->OnBonusChanged(sum.exitTime, 3);
      if (sum.extraCustomers != old.extraCustomers)
        tasks->OnBonusChanged(float(sum.extraCustomers), 2);
      if (sum.tips != old.tips)
        tasks->OnBonusChanged(sum.tips, 0);
      if (sum.tipTime != old.tipTime)
        tasks->OnBonusChanged(sum.tipTime, 1);
    }
  }
  if (m_pGameData)
    m_pGameData->SetSaveDirty();
  if (IInteriorInfoFrame* frame = OpenInfoFrame())
    frame->UpdateCompletion();
}

SInteriorBonuses CEnvironmentData::GetBonuses() const
{
  SInteriorBonuses bonuses;
  if (const SLocationSave* block = Block()) {
    bonuses.extraCustomers = block->envExtraCustomers;
    bonuses.tips = block->envTipsBonus;
    bonuses.exitTime = block->envExitTimeBonus;
    bonuses.tipTime = block->envTipTimeBonus;
  }
  return bonuses;
}

// Starts from the file's price each time, so a second discount replaces the first instead of
// adding to it. Fractions round up: 99 coins at 25 percent are 74.25, so 75. Gem and finish-now
// prices do not change.
void CEnvironmentData::ApplyDiscount(int percent)
{
  for (const auto& item : m_items)
    for (SEnvUpgrade& level : item->m_upgrades) {
      level.discounted = true;
      level.discountPercent = percent;
      level.costCoins = int(std::ceil(float(level.fileCostCoins) * (1.0f - float(percent) * 0.01f)));
    }
  RefreshPrices();
}

void CEnvironmentData::ClearDiscount()
{
  for (const auto& item : m_items)
    for (SEnvUpgrade& level : item->m_upgrades) {
      level.discounted = false;
      level.discountPercent = 0;
      level.costCoins = level.fileCostCoins;
    }
  RefreshPrices();
}

void CEnvironmentData::RefreshPrices()
{
  // A place without a next level has no price to show and is skipped.
  for (const auto& item : m_places) {
    IItemPanel* panel = item->GetItemPanel();
    if (item->m_pNextLevel && panel)
      panel->SetPrice(item->m_pNextLevel->costCoins, item->m_pNextLevel->costGems);
  }
}

void CEnvironmentData::SelectItem(CEnvironmentItem* item)
{
  // Selecting the same place again sends no second event. A null item just clears the selection.
  if (item == m_pSelected)
    return;
  DeselectItem();
  m_pSelected = item;
  if (!item)
    return;
  item->ShowSelected();
  CEnvUpgradeArg arg(item, item->m_pData ? item->m_pData->m_sName.c_str() : "", item->m_iPlace);
  Send(int(EUserEventType::EnvItemSelected), &arg);
}

void CEnvironmentData::DeselectItem()
{
  if (m_pSelected)
    m_pSelected->HideSelected();
  m_pSelected = nullptr;
}

// Marks every place, even after a sounding one is found; the result tells the caller whether there
// is any sound to pause.
bool CEnvironmentData::SuspendItems()
{
  bool sounding = false;
  for (const auto& item : m_places) {
    item->m_bSuspended = true;
    sounding = sounding || item->m_bSoundPlaying;
  }
  return sounding;
}

void CEnvironmentData::ResumeActiveAnimations()
{
  for (const auto& item : m_places)
    if (item->m_iActiveTime > 0 && item->m_iIdleTime > 0 && item->m_bActivePhase) {
      item->m_iLoopCount = 0;
      item->PlayAnimation("Playing");
    }
}

void CEnvironmentData::Update(float dt)
{
  for (const auto& item : m_places)
    item->Update(dt, m_fScroll);
}

void CEnvironmentData::RequestResources()
{
  m_bResourcesRequested = true;
  for (L::IObject* part : m_screenParts)
    RequestObjectResource(part);
  for (const auto& item : m_places)
    item->RequestResources();
}

void CEnvironmentData::ReleaseResources()
{
  // Makes a second release, or one without a request, do nothing.
  if (!m_bResourcesRequested)
    return;
  m_bResourcesRequested = false;
  for (L::IObject* part : m_screenParts)
    ReleaseObjectResource(part, false, false);
  for (const auto& item : m_places)
    item->ReleaseResources();
}

// A place of 0 or less accepts the item's first place that has a panel object. The scroll is added
// to the panel's position: x 2 at scroll -0.5 gives 1.5. When nothing matches the result is the
// origin, which a caller cannot tell from a panel standing there.
Ulmara::Vector2 CEnvironmentData::GetItemPanelPosition(const char* name, int place) const
{
  for (const auto& item : m_places) {
    IItemPanel* panel = item->GetItemPanel();
    if (!name || item->m_pData->m_sName != name || (place > 0 && item->m_iPlace != place) || !panel ||
        !panel->GetObject())
      continue;
    const Ulmara::Vector2 at = panel->GetObject()->GetPosition();
    return {at.x + m_fScroll, m_fScrollY + at.y};
  }
  return {0.0f, 0.0f};
}

bool CEnvironmentData::RestoreItemState(int saveIndex, int level, const STimeValue& start, const STimeValue& end,
                                        bool upgrading)
{
  for (const auto& item : m_places) {
    if (item->GetSaveIndex() != saveIndex)
      continue;
    if (item->RestoreState(level, start, end, upgrading))
      SaveItem(item.get());
    // Counts levels, not places: restoring levels 2 and 3 adds 5. Restoring twice without a Reset
    // would count them twice.
    m_iUpgradesDone += level;
    return true;
  }
  return false;
}

void CEnvironmentData::SaveItem(CEnvironmentItem* item)
{
  if (!item || !m_pGameData)
    return;
  m_pGameData->SaveTimedItem(item->m_pData ? item->m_pData->m_sNameId.c_str() : "", item->GetSaveIndex(),
                             item->GetLevelNumber(), &item->m_start, &item->m_end, item->m_bUpgrading);
}

void CEnvironmentData::TryPurchase(bool finishNow)
{
  CEnvironmentItem* item = m_pSelected;
  if (!item || !item->m_pNextLevel || !m_pGameData)
    return;
  const SEnvUpgrade& next = *item->m_pNextLevel;
  const int coins = finishNow ? next.finishCostCoins : next.costCoins;
  const int gems = finishNow ? next.finishCostGems : next.costGems;
  // When the balance is too small the shop dialog is requested, and nothing is charged or
  // reported.
  if (!m_pGameData->CanAfford(unsigned(coins), unsigned(gems))) {
    CDialogArg shop;
    shop.m_iDialogId = EDialogID::EnterShop;
    shop.m_bFlag = true;
    Send(int(EUserEventType::ShowDialog), &shop);
    return;
  }
  std::string name = item->m_pData->m_sName;
  // Place 2 of an item "Table" is reported as "Table2", and place 0 as "Table".
  if (item->m_iPlace > 0)
    name += std::to_string(item->m_iPlace);
  // Reported before the upgrade starts, while the item still has the level the report needs: the
  // next one when finishing, the current one when starting.
  if (IServerManager* server = m_pGameData->GetServerManager())
    server->SendPurchaseItem(m_pGameData->m_iCurrentLocation, finishNow ? "finishNow" : "environment", name.c_str(),
                             finishNow ? next.level : item->GetLevelNumber());
  if (finishNow)
    FinishSelectedUpgradeNow();
  else
    StartSelectedUpgrade();
}

void CEnvironmentData::StartSelectedUpgrade()
{
  CEnvironmentItem* item = m_pSelected;
  if (!item || !m_pGameData)
    return;
  const SEnvUpgrade* next = item->m_pNextLevel;
  // Copied now because the achievements need them at the end, after the item has moved on.
  const int coins = next ? next->costCoins : 0;
  const int xp = next ? next->rewardXP : 0;
  // The old state's resources are released before BeginUpgrade and the new state's requested after
  // it. Unloading waits for both, so what the two states share can stay loaded, and RefreshLevel
  // comes once the new resources are there.
  item->ReleaseResources();
  m_pGameData->SpendCoins(unsigned(coins), true);
  m_pGameData->SpendGems(unsigned(next ? next->costGems : 0), true);
  m_pGameData->AddXP(xp, true);
  item->BeginUpgrade(float(next ? next->duration : 0));
  SaveItem(item);
  item->RequestResources();
  UnloadUnusedAndLoadRequestedNow();
  item->RefreshLevel();
  if (IItemPanel* panel = item->GetItemPanel())
    panel->ShowUpgradeButtons(!item->m_pNextLevel);
  if (IInteriorInfoFrame* frame = OpenInfoFrame(); frame && frame->GetItem() == item) {
    frame->ShowItem(item);
    m_pGameData->GetInteriorUI()->OnUpgradeStartedInInfoFrame();
  }
  Send(int(EUserEventType::EnvUpgradeStarted));
  m_pGameData->GetAchievementsMan()->OnUpgradeBought(coins, xp);
}

// Takes the payment and marks the item as finishing, but does not raise its level. That happens
// when the upgrade ends, or in SettlePaidUpgrades if the mark is still set then.
void CEnvironmentData::FinishSelectedUpgradeNow()
{
  CEnvironmentItem* item = m_pSelected;
  SSaveDataView* save = m_pGameData ? m_pGameData->GetSaveView() : nullptr;
  if (!item || !save)
    return;
  const unsigned coins = unsigned(item->m_pNextLevel ? item->m_pNextLevel->finishCostCoins : 0);
  const unsigned gems = unsigned(item->m_pNextLevel ? item->m_pNextLevel->finishCostGems : 0);
  if (IItemPanel* panel = item->GetItemPanel())
    panel->HideFinishNow();
  // Affordability was checked; a balance never wraps below zero.
  save->Coins() -= std::min(save->Coins(), coins);
  m_pGameData->SetSaveDirty();
  CIntArg changed(1);
  Send(int(EUserEventType::CoinsAddedToBalance), &changed);
  if (coins != 0) {
    // The counter takes the spending as a negative amount.
    IAchievementManager* achievements = m_pGameData->GetAchievementsMan();
    // Spending 50 coins passes 4294967246, which is -50 in 32 bits.
    achievements->AddProgress(kCoinsSpentCounter, uint32_t(-int64_t(coins)));
    achievements->SaveCounters();
  }
  save->Gems() -= std::min(save->Gems(), gems);
  m_pGameData->SetSaveDirty();
  Send(int(EUserEventType::EarnedGems), &changed);
  item->m_bFinishing = true;
  if (IInteriorInfoFrame* frame = FindInfoFrame())
    frame->OnFinishPaid(item);
}

void CEnvironmentData::SettlePaidUpgrades()
{
  for (const auto& owned : m_places) {
    CEnvironmentItem* item = owned.get();
    if (!item->m_bFinishing)
      continue;
    CEnvUpgradeArg arg(item, item->m_pData ? item->m_pData->m_sName.c_str() : "", item->m_iPlace);
    // Sent while the item still has its old level, because OnEvent answers by releasing the item's
    // resources; TakeNextLevel has to follow it.
    Send(int(EUserEventType::EnvPreEndUpgrade), &arg);
    if (item->m_pNextLevel)
      item->TakeNextLevel();
    ++m_iUpgradesDone;
    SaveItem(item);
  }
}

void CEnvironmentData::CheckInteriorComplete()
{
  // An interior without items has nothing to complete.
  if (m_places.empty())
    return;
  // A single place that is unbuilt, can still be upgraded or is being upgraded keeps the interior
  // incomplete.
  for (const auto& item : m_places)
    if (item->GetLevelNumber() <= 0 || item->m_pNextLevel || item->m_bUpgrading)
      return;
  SLocationSave* block = Block();
  if (!block)
    return;
  // The saved flag keeps later calls from sending the achievement event again.
  if (block->envCompletion[1] == 1)
    return;
  block->envCompletion[1] = 1;
  if (block->envCompletion[0] >= 1)
    m_pGameData->GetAchievementsMan()->OnGameEvent(kInteriorCompleteEvent);
  m_pGameData->SetSaveDirty();
}

void CEnvironmentData::OnUpgradeEnded(CEnvironmentItem* item)
{
  // The count, the bonuses and the save come before any loading. A null item still counts, and
  // SaveItem ignores it.
  ++m_iUpgradesDone;
  RecomputeBonuses();
  SaveItem(item);
  if (!item)
    return;
  item->RequestResources();
  // The frame asks for its layout before unused resources are unloaded, so pictures it shares with
  // the old level need not be loaded again.
  ReloadInfoFrameLayout();
  UnloadUnusedAndLoadRequestedNow();
  item->RefreshLevel();
  if (item == m_pSelected)
    item->ShowSelected();
  item->RestartUpgradeEffects();
  // Forced because the scroll has not moved, and placed after the restart because ApplyScroll
  // passes over effects that are not playing.
  ApplyScroll(true);
  RefreshInfoFrame(item);
}

void CEnvironmentData::ReloadInfoFrameLayout()
{
  // The open dialog gave its layout up as the upgrade was ending:
  // it requests it again, with the pictures of the item's new level.
  IInteriorInfoFrame* frame = OpenInfoFrame();
  // An open frame is only found through the game data, so the pointer is not null once the first
  // test has passed.
  if (!frame || frame->IsLoaded() || m_pGameData->m_iCurrentAppStateKind != EDialogID::EnvironmentUpgrade)
    return;
  // The resources have to be loaded between the two steps of the frame's loading.
  frame->Load(1);
  LoadRequestedResourcesNow();
  frame->Load(2);
}

void CEnvironmentData::OnDialogShown(const Ulmara::CEventArgs* arg)
{
  if (!m_pGameData || m_pGameData->m_iCurrentAppStateKind != EDialogID::EnvironmentUpgrade || !CoversInterior(arg))
    return;
  // The places stay suspended until the dialog closes, even when none is sounding and the music is
  // left alone.
  if (!SuspendItems())
    return;
  // The flag pairs one pause with one resume when a second covering dialog opens over the first.
  if (!m_bSoundsPaused) {
    m_pGameData->GetSoundLoader()->PauseSoundGroup(kItemSoundGroup);
    m_bSoundsPaused = true;
  }
  // The music comes back under the dialog; the ducked level waits aside.
  if (CMusicPlayer* music = m_pGameData->GetMusicPlayer()) {
    music->m_bVolumeOverride = true;
    music->m_fSavedTargetVolume = music->m_fTargetVolume;
    music->m_fTargetVolume = 1.0f;
    music->m_fVolumeSpeed = 10.0f;
    music->NudgeVolume(1.0f);
  }
}

void CEnvironmentData::OnDialogClosed(const Ulmara::CEventArgs* arg)
{
  if (!m_pGameData || m_pGameData->m_iCurrentAppStateKind != EDialogID::EnvironmentUpgrade || !CoversInterior(arg))
    return;
  if (m_bSoundsPaused) {
    m_pGameData->GetSoundLoader()->ResumeSoundGroup(kItemSoundGroup);
    m_bSoundsPaused = false;
  }
  if (CMusicPlayer* music = m_pGameData->GetMusicPlayer()) {
    // The target must be back before the nudge, which takes it as its argument.
    music->m_fTargetVolume = music->m_fSavedTargetVolume;
    music->m_bVolumeOverride = false;
    music->m_fSavedTargetVolume = 1.0f;
    music->NudgeVolume(music->m_fTargetVolume);
  }
  // Runs after the music's own target is restored, which would otherwise overwrite the ducking.
  for (const auto& item : m_places) {
    item->m_bSuspended = false;
    item->ReapplyMusicDucking();
  }
}

void CEnvironmentData::OnEvent(const Ulmara::SEvent* event)
{
  if (!event)
    return;
  const Ulmara::CEventArgs* arg = event->args;
  switch (EUserEventType(event->id)) {
  case EUserEventType::EnvStartUpgrade: TryPurchase(false); break;
  case EUserEventType::EnvFinishNow: TryPurchase(true); break;
  case EUserEventType::EnvEndUpgrade:
    if (arg && arg->m_iKind == CEnvUpgradeArg::kKind)
      OnUpgradeEnded(static_cast<const CEnvUpgradeArg*>(arg)->m_pItem);
    break;
  case EUserEventType::EnvPreEndUpgrade:
    // The old level's resources go here, before the end event requests those of the new level.
    if (arg && arg->m_iKind == CEnvUpgradeArg::kKind)
      if (CEnvironmentItem* item = static_cast<const CEnvUpgradeArg*>(arg)->m_pItem) {
        item->ReleaseResources();
        // The dialog's pictures of the ending level go with the item's.
        if (IInteriorInfoFrame* frame = FindInfoFrame())
          frame->Unload();
      }
    break;
  case EUserEventType::ShowDialog: OnDialogShown(arg); break;
  case EUserEventType::DialogClosed: OnDialogClosed(arg); break;
  case EUserEventType::ResolutionChanged: {
    if (IInteriorInfoFrame* frame = FindInfoFrame()) {
      if (frame->IsOpen())
        m_pGameData->GetDialogManager()->CloseDialog(EDialogID::InfoFrame, false);
      // Done for a closed frame too, so its rectangles fit the new resolution when it opens next.
      frame->RecomputeClipRects();
    }
    // The interior's edges stay and only the limits move, by the formulas of SetExtent: with a
    // right edge of 3, going from aspect 1.5 to 2 moves the lower limit from -1.5 to -1.
    const float aspect = GetScreenAspect();
    m_fMinScroll = aspect - m_fRight;
    m_fMaxScroll = -aspect - m_fLeft;
    break;
  }
  case EUserEventType::OfferTimeEnded: ClearDiscount(); break;
  default: break;
  }
}

} // namespace Ovenfly
