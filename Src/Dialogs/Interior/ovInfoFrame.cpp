/*
 * Fills a dialog with the details of one interior item: price, discount, timer, reward, bonus bars
 * and overall completion. ShowItem is the centre; it switches elements of m_Root by group, kind
 * and parameter, then corrects single texts through stored pointers, so its broad calls must
 * precede the narrow ones. Bars and completion are computed from the current location's save, and
 * Update copies the countdown from the item's CInfoBottom panel. The stored element pointers refer
 * into m_Root and are dropped together with it, whereas the bar arrays are owned and deleted
 * separately.
 */
#include "Src/Dialogs/Interior/ovInfoFrame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Interior/ovInfoBottom.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovEnvironmentData.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZViewport.h"
namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// Bounds the scan over envTimers in GetCompletionShare.
constexpr int kItemStateEntries = 30;

SLocationSave* CurrentBlock(CGameData* game) { return game ? game->GetCurrentLocationSave() : nullptr; }

void InfoFrameSetTextVisible(STextElement* element, bool visible)
{
  if (element)
    element->visible = visible;
}

void SetNumber(STextElement* element, int value)
{
  if (element)
    STextElement::SetText(*element, std::to_string(value).c_str());
}

} // namespace

CInfoFrame::CInfoFrame(CGameData* gameData)
    : CBaseDialogNode("InfoFrame", EDialogID::InfoFrame, gameData), m_pGameData(gameData)
{
  m_bLoadsInSteps = true;
  m_pLayoutResource = FindResource(kLayoutName);
}

CInfoFrame::~CInfoFrame()
{
  DeleteBars();
  m_Root.Clear();
}

int CInfoFrame::CurrentRestaurant() const { return m_pGameData ? m_pGameData->m_iCurrentLocation : 0; }

// Gives null without game data or when the HUD is of another type, so callers have to check.
CHUD* CInfoFrame::Hud() const { return m_pGameData ? dynamic_cast<CHUD*>(m_pGameData->GetHUD()) : nullptr; }

void CInfoFrame::Show(bool visible, int group, int kind, int parameter)
{
  m_Root.SetElementsVisible(visible, group, kind, parameter);
}

// ---- showing -------------------------------------------------------------

void CInfoFrame::OnShow()
{
  if (m_pItem)
    ShowItem(m_pItem);
}

void CInfoFrame::OnClosed() { m_Root.SetVisible(false); }

// Also serves a null item or one without a next level: prices, discount, timer and reward are then
// hidden, and the name is empty for a null item.
void CInfoFrame::ShowItem(CEnvironmentItem* item)
{
  m_pItem = item;
  if (m_pLocationItems)
    m_pLocationItems->RefreshTextures();
  // -1 means no reward line. It stays so during an upgrade, while a reward of 0 still shows as "+0
  // XP".
  int xp = -1;
  const SEnvUpgrade* next = item ? item->m_pNextLevel : nullptr;
  if (next) {
    if (!item->m_bUpgrading)
      xp = next->rewardXP;
    if (next->discounted) {
      // The whole group is switched on and its price-dependent members off again; ShowPrices turns
      // back on just the place that fits the price, 1 or 3.
      Show(true, DiscountGroup, kAny);
      InfoFrameSetTextVisible(m_pTextCoinsGemsSale, false);
      InfoFrameSetTextVisible(m_pTextCoinsSale, false);
      Show(false, DiscountGroup, Text_Gems);
      for (int place : {3, 2, 1})
        Show(false, DiscountGroup, kAny, place);
      if (m_pTextSaleSticker)
        STextElement::SetText(*m_pTextSaleSticker, FormatNumbers("%d%%", {next->discountPercent}).c_str());
    } else {
      Show(false, DiscountGroup, kAny);
    }
    InfoFrameSetTextVisible(m_pTextUpgradeLevel, false);
    // While finishing there is nothing left to buy, so prices and button disappear and only the
    // timer group remains.
    if (item->m_bFinishing) {
      Show(false, kAny, Text_Upgrade | Text_FinishNow | Text_Coins | Text_CoinsGems | Text_Gems | Coins | Gems);
      for (int place : {3, 2, 1})
        Show(false, DiscountGroup, kAny, place);
      Show(true, TimerGroup, kAny);
    } else {
      if (m_pTextUpgradeLevel) {
        // The layout's own text is the format; only "%d" is filled.
        auto* object = dynamic_cast<L::CTextObject*>(m_pTextUpgradeLevel->object);
        // The text names the level being bought: 3 for an item at level 2, 1 for an item that has
        // none yet.
        const int number = item->m_pCurrentLevel ? item->m_pCurrentLevel->level + 1 : 1;
        STextElement::SetText(*m_pTextUpgradeLevel,
                              FormatNumbers(object ? object->GetText() : "%d", {number}).c_str());
      }
      Show(!item->m_bUpgrading, kAny, Text_Upgrade);
      Show(item->m_bUpgrading, kAny, Text_FinishNow);
      if (m_pUpgradeButton)
        m_pUpgradeButton->m_iEventId =
            int(item->m_bUpgrading ? EUserEventType::EnvFinishNow : EUserEventType::EnvStartUpgrade);
      Show(item->m_bUpgrading, TimerGroup, kAny);
      ShowPrices(*next);
    }
    if (m_pUpgradeButton)
      m_pUpgradeButton->SetVisible(!item->m_bFinishing);
  } else {
    InfoFrameSetTextVisible(m_pTextUpgradeLevel, false);
    Show(false, kAny, Text_Upgrade | Text_FinishNow | Text_Coins | Text_CoinsGems | Text_Gems | Coins | Gems);
    if (m_pUpgradeButton)
      m_pUpgradeButton->SetVisible(false);
    Show(false, DiscountGroup | TimerGroup, kAny);
  }
  if (m_pTextName)
    STextElement::SetText(*m_pTextName, item && item->m_pData ? item->m_pData->m_sDisplayName.c_str() : "");
  Show(xp >= 0, kAny, Text_XPReward | StarXP | StarXP_Effect);
  if (xp >= 0 && m_pTextXPReward)
    STextElement::SetText(*m_pTextXPReward, FormatNumbers("+%d XP", {xp}).c_str());
  // The stars go on as a whole here; MarkLocationItems deals only with the location's pictures.
  Show(true, kAny, StarYellow | StarWhite);
  MarkLocationItems();
  // This must precede UpdateBars, which computes previews only while m_Root is visible.
  m_Root.SetVisible(true);
  // UpdateCompletion also updates the bars, but it returns early while the dialog is not open, so
  // this call covers that case.
  UpdateBars();
  UpdateCompletion();
}

// Needs m_pItem, which ShowItem sets first. Two currencies use separate texts and the icons of
// parameter 1, while a single currency uses the shared text and the icons of parameter 2.
void CInfoFrame::ShowPrices(const SEnvUpgrade& next)
{
  const bool upgrading = m_pItem->m_bUpgrading;
  const int coins = upgrading ? next.finishCostCoins : next.costCoins;
  const int gems = upgrading ? next.finishCostGems : next.costGems;
  // The finishing cost has no sale variant, so a discount counts only before the upgrade starts.
  const bool sale = !upgrading && next.discounted;
  // Texts hide by kind (their sale variants too) and show one by one, so
  // that a sale text only shows with its sale.
  if (coins != 0 && gems != 0) {
    Show(false, kAny, Text_CoinsGems);
    InfoFrameSetTextVisible(m_pTextCoins, true);
    InfoFrameSetTextVisible(m_pTextGems, true);
    SetNumber(m_pTextCoins, coins);
    SetNumber(m_pTextGems, gems);
    Show(true, kAny, Coins | Gems, 1);
    Show(false, kAny, Coins | Gems, 2);
    if (sale) {
      InfoFrameSetTextVisible(m_pTextCoinsSale, true);
      SetNumber(m_pTextCoinsSale, next.fileCostCoins);
      Show(true, DiscountGroup, kAny, 1);
    }
  } else if (coins != 0 || gems != 0) {
    InfoFrameSetTextVisible(m_pTextCoinsGems, true);
    Show(false, kAny, Text_Coins | Text_Gems);
    Show(false, kAny, Coins | Gems, 1);
    if (coins != 0) {
      Show(true, kAny, Coins, 2);
      Show(false, kAny, Gems, 2);
      // With costCoins 500, no gems, a discount and fileCostCoins 800, the shared text reads 500
      // and its sale text 800.
      SetNumber(m_pTextCoinsGems, coins);
      if (sale) {
        InfoFrameSetTextVisible(m_pTextCoinsGemsSale, true);
        SetNumber(m_pTextCoinsGemsSale, next.fileCostCoins);
        Show(true, DiscountGroup, kAny, 3);
      }
    } else {
      // A price in gems alone has no sale text, so both coin variants are hidden even under a
      // discount.
      InfoFrameSetTextVisible(m_pTextCoinsSale, false);
      InfoFrameSetTextVisible(m_pTextCoinsGemsSale, false);
      Show(false, kAny, Coins, 2);
      Show(true, kAny, Gems, 2);
      SetNumber(m_pTextCoinsGems, gems);
    }
  }
}

int CInfoFrame::DisplayedLevel() const
{
  if (!m_pItem)
    return 0;
  // Prefers the level on offer and falls back to the reached one at the top: level 1 with a next
  // level 2 gives 2, level 3 without a next gives 3. 0 means nothing to display.
  const SEnvUpgrade* level = m_pItem->m_pNextLevel ? m_pItem->m_pNextLevel : m_pItem->m_pCurrentLevel;
  return level ? level->level : 0;
}

bool CInfoFrame::IsLocationObjectChosen(const IObject* object) const
{
  const char* name = GetPropertyEnvItemLoc(object, CurrentRestaurant());
  const int level = GetPropertyEnvItemUpgrade(object);
  // The shown item's pictures of every level show beside those of its level,
  // so they count too.
  if (!*name || level == -1)
    return true;
  const int displayed = DisplayedLevel();
  return m_pItem && m_pItem->m_pData && m_pItem->m_pData->m_sName == name && displayed > 0 && level == displayed;
}

void CInfoFrame::MarkLocationItems()
{
  if (!m_pLocationItems)
    return;
  const int displayed = DisplayedLevel();
  for (auto* node = m_pLocationItems->m_children.head; node; node = node->next) {
    CRenderDataArray* child = node->payload;
    child->SetVisible(displayed > 0);
    // Only sprite arrays hold the elements cast to below; other children simply follow the
    // visibility set above.
    if (displayed <= 0 || child->m_iObjectKind != L::OBJECT_SPRITE2D)
      continue;
    // Unlike the resources, a picture without an item name shows only at level -1.
    auto* sprites = static_cast<CSpriteDataArray*>(child);
    for (int i = 0; i < sprites->m_iCount; ++i) {
      SSpriteElement* element = sprites->GetElement(i);
      const bool named = *GetPropertyEnvItemLoc(element->object, CurrentRestaurant()) != '\0';
      // The name test is needed because IsLocationObjectChosen accepts every unnamed object.
      element->visible = GetPropertyEnvItemUpgrade(element->object) == -1 || (named && IsLocationObjectChosen(element->object));
    }
  }
}

void CInfoFrame::OnFinishPaid(CEnvironmentItem* item)
{
  // The button and its text go at once whichever item was paid for; the full refresh is kept for
  // the item on display.
  if (m_pUpgradeButton)
    m_pUpgradeButton->SetVisible(false);
  Show(false, kAny, Text_FinishNow);
  if (m_bOpen && item == m_pItem)
    ShowItem(item);
}

void CInfoFrame::RefreshName()
{
  m_Root.RefreshTextures();
  if (m_pTextName && m_pItem && m_pItem->m_pData)
    STextElement::SetText(*m_pTextName, m_pItem->m_pData->m_sDisplayName.c_str());
}

// ---- bars and completion -------------------------------------------------

void CInfoFrame::UpdateBars()
{
  const SLocationSave* block = CurrentBlock(m_pGameData);
  if (!block)
    return;
  struct SRatio {
    float current;
    float max;
    int bonus;
  };
  // The order has to match m_aBars, and index 1, the customers, is treated specially below.
  const SRatio ratios[4] = {
      {block->envExitTimeBonus, block->totalExitTimeBonus, SEnvBonus::EXIT_TIME_INCREASE},
      {float(block->envExtraCustomers), float(block->totalExtraCustomers), SEnvBonus::EXTRA_CLIENT},
      {block->envTipsBonus, block->totalTipsBonus, SEnvBonus::TIPS_INCREASE},
      {block->envTipTimeBonus, block->totalTipTimeBonus, SEnvBonus::TIP_TIME_INCREASE},
  };
  const bool preview = m_pItem && m_Root.m_bVisible;
  for (int i = 0; i < 4; ++i) {
    const SRatio& r = ratios[i];
    // A bar without a maximum keeps its widths.
    if (r.max == 0.0f)
      continue;
    // The current bar shows what is already earned and the preview what the next level would
    // bring: 0.1 of 0.4 with an increase of 0.1 gives 0.25 and 0.5.
    m_aBars[i].m_CurrentClip.SetVisibleFraction(r.current / r.max);
    if (!preview)
      continue;
    // Stays 0 at the top level or when the next level lacks this bonus, so the preview then equals
    // the current value. The increase is assigned rather than summed, so a repeated kind does not
    // count twice.
    float increase = 0.0f;
    if (m_pItem->m_pNextLevel)
      for (const SEnvBonus& bonus : m_pItem->m_pNextLevel->bonuses)
        if (bonus.kind == r.bonus)
          increase = m_pItem->GetBonusIncrease(r.bonus);
    // The extra customers count whole customers.
    const float value = i == 1 ? float(int(r.current + increase)) : r.current + increase;
    m_aBars[i].m_PreviewClip.SetVisibleFraction(value / r.max);
  }
}

float CInfoFrame::GetCompletionShare() const
{
  const SLocationSave* block = CurrentBlock(m_pGameData);
  // Also keeps the division below from having a zero divisor.
  if (!block || block->envUpgradeSteps < 1)
    return 0.0f;
  int levels = 0;
  for (int i = 0; i < kItemStateEntries; ++i)
    if (block->envTimers[i].saveIndex != -1)
      levels += std::min(block->envTimers[i].level, 3);
  return float(levels) / float(block->envUpgradeSteps);
}

void CInfoFrame::UpdateCompletion()
{
  if (!m_bOpen)
    return;
  const float share = GetCompletionShare();
  // Truncation keeps an unfinished interior below 100, so the completed text cannot appear early
  // through rounding.
  const int percent = int(share * 100.0f);
  if (m_pTextUpgradePercent)
    STextElement::SetText(*m_pTextUpgradePercent, FormatNumbers("%d%%", {percent}).c_str());
  Show(percent == 100, kAny, Text_InteriorCompleted);
  if (Ulmara::CSpineAnimation* pie = m_pStatsPie ? m_pStatsPie->animation : nullptr)
    if (pie->DoesAnimationExist("animation")) {
      pie->SetAnimation("animation", false, 0);
      // The animation serves as a dial: at a share of 0.5 a two-second animation is posed at one
      // second. The track has to be set before its time can be moved.
      pie->SetTrackTime(0, pie->GetAnimationDuration("animation") * share);
      // Posed at that time now: nothing advances the dialog's Spine.
      pie->Update(0.0f);
    }
  UpdateBars();
}

void CInfoFrame::RecomputeClipRects()
{
  for (SScissorRect* clip : {&m_ItemsClip, &m_TimerClip})
    clip->Refresh();
  for (SInfoBar& bar : m_aBars) {
    bar.m_PreviewClip.Refresh();
    bar.m_CurrentClip.Refresh();
  }
}

// ---- frames --------------------------------------------------------------

void CInfoFrame::Update(float dt)
{
  if (!m_pItem)
    return;
  // The emitter is advanced here by hand with the frame time.
  if (m_pTimerEffect && m_pTimerEffect->emitter)
    m_pTimerEffect->emitter->Update(dt);
  if (m_pTextTimerDiscount && m_pGameData)
    STextElement::SetText(*m_pTextTimerDiscount, m_pGameData->GetCountdownText());
  CInfoBottom* panel = m_pItem->GetPanel();
  // The text is the one CInfoBottom::TickTimer formats, so both countdowns read the same.
  if (m_pTextTimerUpgrade && panel)
    STextElement::SetText(*m_pTextTimerUpgrade, panel->m_sTimerText.c_str());
  // No running timer: nothing filled.
  m_TimerClip.SetVisibleFraction(panel && panel->m_bTimerRunning ? panel->GetProgress() : 0.0f);
}

void CInfoFrame::SetOffset(const Vector2& offset)
{
  CBaseDialogNode::SetOffset(offset);
  m_Root.SetPosition(offset);
  for (SInfoBar& bar : m_aBars) {
    // Starts from the stored transform each time, so repeated calls replace the offset instead of
    // adding up. The bars are not part of m_Root and need their own move.
    SRenderTransform moved = bar.m_transform;
    moved.x += offset.x;
    moved.y += offset.y;
    for (CSpriteDataArray* array : {bar.m_pFrame, bar.m_pPreview, bar.m_pCurrent})
      if (array)
        array->SetTransform(moved);
    bar.m_PreviewClip.ScrollVertically(offset.y);
    bar.m_CurrentClip.ScrollVertically(offset.y);
  }
  // The scissor rectangles do not follow the elements, so they are scrolled by the same vertical
  // offset.
  m_ItemsClip.ScrollVertically(offset.y);
  m_TimerClip.ScrollVertically(offset.y);
}

// ---- lifecycle ----------------------------------------------------------

void CInfoFrame::ForgetElements()
{
  // These pointers refer to elements of m_Root and own nothing. A new stored element pointer has
  // to be added here, or it would dangle after Clear.
  m_pLocationItems = nullptr;
  for (STextElement** text : {&m_pTextCoins, &m_pTextCoinsSale, &m_pTextCoinsGems, &m_pTextCoinsGemsSale,
                              &m_pTextGems, &m_pTextName, &m_pTextSaleSticker, &m_pTextTimerDiscount,
                              &m_pTextTimerUpgrade, &m_pTextUpgradeLevel, &m_pTextUpgradePercent, &m_pTextXPReward})
    *text = nullptr;
  m_pStatsPie = nullptr;
  m_pTimerEffect = nullptr;
}

void CInfoFrame::DeleteBars()
{
  for (SInfoBar& bar : m_aBars)
    for (CSpriteDataArray** array : {&bar.m_pFrame, &bar.m_pPreview, &bar.m_pCurrent}) {
      // Nulling after the delete lets Clear and the destructor both call this, since deleting null
      // does nothing.
      delete *array;
      *array = nullptr;
    }
}

void CInfoFrame::Clear()
{
  CBaseDialogNode::Clear();
  // The base has just cleared its buttons, so these copies of the pointers must not be used again.
  m_pCloseButton = m_pUpgradeButton = nullptr;
  m_apButtonAfter[0] = m_apButtonAfter[1] = nullptr;
  m_Root.Clear();
  ForgetElements();
  // The XP bar is released only together with a flight effect that is still set, so a Clear
  // without one leaves the HUD alone.
  if (CHUD* hud = Hud(); hud && hud->GetInfoFrameFlightEffect()) {
    hud->SetInfoFrameFlightEffect(nullptr);
    hud->ReleaseXPBar();
  }
  DeleteBars();
}

} // namespace Ovenfly
