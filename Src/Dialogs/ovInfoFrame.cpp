/*
 * Builds the render data of an environment item's upgrade frame from a layout, then fills and
 * draws it for one item at a time. Classify turns a layout object's role into a group, kind and
 * parameter, and the later show and hide calls address elements by those three values.
 * BuildFromLayout must run before ShowItem has anything to fill, because it creates the arrays
 * under m_Root and stores pointers into them. ShowItem sets texts and visibility from the item's
 * state, Update moves the timer, and Render draws m_Root, then the buttons, then the four bars,
 * which live outside m_Root.
 */
#include "Src/Dialogs/ovInfoFrame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/ovButtonNode.h"
#include "Src/Dialogs/ovDialogIDs.h"
#include "Src/Dialogs/ovEffectDataArray.h"
#include "Src/Dialogs/ovHUD.h"
#include "Src/Dialogs/ovInfoBottom.h"
#include "Src/Dialogs/ovSpineDataArray.h"
#include "Src/Dialogs/ovSpriteDataArray.h"
#include "Src/Dialogs/ovTextDataArray.h"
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

// Passed as a group, kind or parameter when that criterion should not narrow the selection.
constexpr int kAny = -2;
// Compared with the game's m_iCurrentAppStateKind; in any other state this frame requests no
// resources.
constexpr int kEnvUpgradeScreen = 5;
// Number of envTimers entries that GetCompletionShare walks; it must not exceed the length of that
// array in the save.
constexpr int kItemStateEntries = 30;

struct SRole {
  const char* name;
  int kind;
};

// Kinds are bit flags, since callers join them with | and test them with &, so a new kind needs a
// bit of its own. Timer_Upgrade_Part has kind 0 because it is only ever addressed through its
// group.
constexpr SRole kRoles[] = {
    {"Button_Close", CInfoFrame::Button_Close},
    {"StarYellow", CInfoFrame::StarYellow},
    {"StarWhite", CInfoFrame::StarWhite},
    {"Text_Name", CInfoFrame::Text_Name},
    {"Text_XPReward", CInfoFrame::Text_XPReward},
    {"Effect_Timer", CInfoFrame::Effect_Timer},
    {"Button_Upgrade", CInfoFrame::Button_Upgrade},
    {"StarXP", CInfoFrame::StarXP},
    {"StarXP_Effect", CInfoFrame::StarXP_Effect},
    {"Clock", CInfoFrame::Clock},
    {"Text_FinishNow", CInfoFrame::Text_FinishNow},
    {"Text_UpgradeLevel", CInfoFrame::Text_UpgradeLevel},
    {"Location_Items", CInfoFrame::Location_Items},
    {"Bar_ExitTime", CInfoFrame::Bar_ExitTime},
    {"Bar_ExtraClient", CInfoFrame::Bar_ExtraClient},
    {"Bar_Tips", CInfoFrame::Bar_Tips},
    {"Bar_TipTime", CInfoFrame::Bar_TipTime},
    {"Coins", CInfoFrame::Coins},
    {"Gems", CInfoFrame::Gems},
    {"StatsPie", CInfoFrame::StatsPie},
    {"Text_Coins", CInfoFrame::Text_Coins},
    {"Text_CoinsGems", CInfoFrame::Text_CoinsGems},
    {"Text_Gems", CInfoFrame::Text_Gems},
    {"Text_InteriorCompleted", CInfoFrame::Text_InteriorCompleted},
    {"Text_SaleSticker", CInfoFrame::Text_SaleSticker},
    {"Text_Timer_Discount", CInfoFrame::Text_Timer_Discount},
    {"Text_UpgradePercent", CInfoFrame::Text_UpgradePercent},
    {"Text_Upgrade", CInfoFrame::Text_Upgrade},
    {"Text_Timer_Upgrade", CInfoFrame::Text_Timer_Upgrade},
    {"Timer_Upgrade_Part", 0},
    {"Timer_Upgrade_Part_Fill", CInfoFrame::Timer_Upgrade_Part_Fill},
};

// The role's kind, group and parameter.
SObjectTags Classify(const IObject* object)
{
  const char* role = GetPropertyUIEnvInfoFrame(object);
  SObjectTags tags;
  for (const SRole& entry : kRoles)
    if (std::strcmp(role, entry.name) == 0)
      tags.flags = entry.kind;
  // The parameter means something different per kind: a star's level, the restaurant of a
  // Location_Items object, or the place of a price icon. Objects of other kinds keep the default.
  switch (tags.flags) {
  case CInfoFrame::StarYellow:
  case CInfoFrame::StarWhite: tags.layer = GetPropertyUpgradeLevel(object); break;
  case CInfoFrame::Location_Items: tags.layer = GetPropertyLocUpgrades(object); break;
  case CInfoFrame::Coins:
  case CInfoFrame::Gems: tags.layer = GetPropertyPlaceNR(object); break;
  default: break;
  }
  // Comparing 18 characters covers both Timer_Upgrade_Part and Timer_Upgrade_Part_Fill, but not
  // Timer_Upgrade_Bounds, which only supplies a clip.
  if (std::strncmp(role, "Timer_Upgrade_Part", 18) == 0 || tags.flags == CInfoFrame::Text_Timer_Upgrade)
    tags.id |= CInfoFrame::TimerGroup;
  // Runs after the switch on purpose: for a discount object the place number replaces whatever
  // parameter the kind had chosen. The groups are or-ed into id, so one object can belong to both.
  if (std::strcmp(GetPropertyOccasion(object), "Discount") == 0) {
    tags.id |= CInfoFrame::DiscountGroup;
    tags.layer = GetPropertyPlaceNR(object);
  }
  return tags;
}

bool IsRole(const IObject* object, const char* role) { return std::strcmp(GetPropertyUIEnvInfoFrame(object), role) == 0; }

// Position minus and plus half the size.
void SetClipFromObject(SScissorRect& clip, const IObject& object)
{
  // The position is the object's centre: at (0.5, 0.4) with size (0.2, 0.1) the corners become
  // (0.4, 0.35) and (0.6, 0.45).
  const Vector2 at = object.GetPosition(), size = object.GetSize();
  clip.SetFromCorners({at.x - size.x / 2, at.y - size.y / 2}, {at.x + size.x / 2, at.y + size.y / 2});
}

void DrawScissored(const SScissorRect& clip, CRenderDataArray* array)
{
  // Uses visibleWidth, the part left by SetVisibleFraction, so a bar or timer is shortened by
  // cutting its sprites and not by scaling them. The scissor is switched off afterwards, or
  // everything drawn later would be cut too.
  Zarn::Render::SetScissor(clip.x, clip.y, clip.visibleWidth, clip.height);
  array->Render();
  Zarn::Render::g_RenderState.scissorEnabled = 0;
}

// Calls f on the elements of each array of the wanted kind, descending only through
// OBJECT_LAYOUT2D arrays. TArray must be the class that belongs to objectKind, because the cast is
// unchecked. A null array is ignored.
template <class TArray, class F>
void ForEachElement(CRenderDataArray* array, int objectKind, F f)
{
  if (!array)
    return;
  if (array->m_iObjectKind == objectKind) {
    auto* typed = static_cast<TArray*>(array);
    for (int i = 0; i < typed->m_iCount; ++i)
      if (auto* element = typed->GetElement(i))
        f(*element);
    return;
  }
  if (array->m_iObjectKind == L::OBJECT_LAYOUT2D)
    for (auto* node = array->m_children.head; node; node = node->next)
      ForEachElement<TArray>(node->payload, objectKind, f);
}

// Returns the first element in tree order that shares a bit with kind, or null. The pointer refers
// to an element inside its array and is valid only as long as that array is.
template <class TArray, class TElement>
TElement* FindElement(CRenderDataArray* root, int objectKind, int kind)
{
  TElement* found = nullptr;
  ForEachElement<TArray>(root, objectKind, [&](TElement& element) {
    if (!found && (element.flags & kind))
      found = &element;
  });
  return found;
}

SLocationSave* CurrentBlock(CGameData* game) { return game ? game->GetCurrentLocationSave() : nullptr; }
int CurrentRestaurant(CGameData* game) { return game ? game->m_iCurrentLocation : 0; }

void SetTextVisible(STextElement* element, bool visible)
{
  if (element)
    element->visible = visible;
}

void SetNumber(STextElement* element, int value)
{
  if (element)
    STextElement::SetText(*element, std::to_string(value).c_str());
}

// Null without a game, and also when the current HUD is not a CHUD, so callers have to test the
// result.
CHUD* Hud(CGameData* game) { return game ? dynamic_cast<CHUD*>(game->GetHUD()) : nullptr; }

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

// Calls take effect in sequence and the last one that matches an element wins. The callers rely on
// this by switching a whole group on and then parts of it off. The kind may be several flags
// joined with |.
void CInfoFrame::Show(bool visible, int group, int kind, int parameter)
{
  m_Root.SetElementsVisible(visible, group, kind, parameter);
}

// ---- building ------------------------------------------------------------

void CInfoFrame::PrepareContainer(std::vector<SObjectTags>& tags, L::CLayout2D* layout, IObject*)
{
  const std::vector<IObject*>& objects = layout->GetRoot()->GetChildren();
  for (size_t i = 0; i < objects.size() && i < tags.size(); ++i)
    tags[i] = Classify(objects[i]);
}

// Turns the objects of one layout into child arrays of list. Neighbouring objects of the same type
// share an array, so sprite, sprite, text gives an array of two and an array of one, and the
// layout's order is kept. Nested scenes come back here through AddLayoutObject.
void CInfoFrame::BuildContainerRenderData(CRenderDataArray* list, L::CLayout2D* layout, IObject* parent)
{
  if (!list || !layout)
    return;
  const std::vector<IObject*>& objects = layout->GetRoot()->GetChildren();
  std::vector<SObjectTags> tags(objects.size());
  PrepareContainer(tags, layout, parent);
  // A pass of its own, so that the clips are known and the timer's bounds object is already hidden
  // before any array is made from these objects.
  for (IObject* object : objects) {
    if (IsRole(object, "Location_Scissors")) {
      SetClipFromObject(m_ItemsClip, *object);
    } else if (IsRole(object, "Timer_Upgrade_Bounds")) {
      object->SetVisible(false);
      SetClipFromObject(m_TimerClip, *object);
    }
  }
  const SRenderTransform transform = list->GetTransform();
  for (size_t start = 0; start < objects.size();) {
    const int kind = objects[start]->GetTypeID();
    size_t end = start + 1;
    // Nested layouts are never grouped: each one needs its own array to hold its children.
    if (kind != L::OBJECT_LAYOUT2D)
      while (end < objects.size() && objects[end]->GetTypeID() == kind)
        ++end;
    const SObjectTags& first = tags[start];
    const bool locationItems = first.flags == Location_Items;
    // A layout can carry one Location_Items object per restaurant; only the current restaurant's
    // gets render data, and m_pLocationItems points to it.
    if (locationItems && first.layer != CurrentRestaurant(m_pGameData)) {
      start = end;
      continue;
    }
    // A claim covers the whole run from start to end, and it is decided by the first object's
    // tags. Claimed objects get no array in this list.
    if (!ClaimLayoutObject(objects[start], list, first.id, first.flags, first.layer))
      if (CRenderDataArray* array = CreateRenderDataArray(kind, int(end - start), objects[start], first.id,
                                                          first.flags, first.layer, transform)) {
        list->AddChild(array);
        for (size_t i = start; i < end; ++i)
          AddLayoutObject(array, objects[i], tags[i].id, tags[i].flags, tags[i].layer);
        if (locationItems)
          m_pLocationItems = array;
      }
    start = end;
  }
}

// A scene is expanded into list by building its inner layout there, while any other object becomes
// one element. This is the recursive step that mirrors the layout's nesting.
void CInfoFrame::AddLayoutObject(CRenderDataArray* list, IObject* object, int group, int kind, int parameter)
{
  if (!list || !object)
    return;
  if (auto* scene = dynamic_cast<L::CSceneObject*>(object))
    BuildContainerRenderData(list, scene->GetLayout(), scene);
  else
    list->AddElement(object, group, kind, parameter);
}

// Takes the objects that need more than a plain array: the two buttons and the bars. Returning
// true tells BuildContainerRenderData to skip them.
bool CInfoFrame::ClaimLayoutObject(IObject* first, CRenderDataArray*, int, int kind, int)
{
  if (kind == Button_Close || kind == Button_Upgrade) {
    const bool close = kind == Button_Close;
    // The upgrade button starts with the start-upgrade event; ShowItem later swaps the event to
    // match the item's state.
    CButtonNode* button = CreateButton(close ? "ButtonClose" : "Button_Upgrade", first,
                                       int(close ? EUserEventType::CloseDialog : EUserEventType::EnvStartUpgrade),
                                       nullptr);
    (close ? m_pCloseButton : m_pUpgradeButton) = button;
    return true;
  }
  const int* bar = std::find(std::begin(kBarKinds), std::end(kBarKinds), kind);
  if (bar == std::end(kBarKinds))
    return false;
  // The position in kBarKinds is also the index in m_aBars, and UpdateBars lists its ratios by
  // that same index, so the three orders must stay equal.
  SInfoBar& target = m_aBars[bar - std::begin(kBarKinds)];
  auto* scene = dynamic_cast<L::CSceneObject*>(first);
  L::CLayout2D* nested = scene ? scene->GetLayout() : nullptr;
  if (!nested)
    return true;
  // The place number sorts a bar's sprites: 1 is the frame, 2 the preview and 3 the current value.
  // Objects with another place or type are left out.
  std::vector<IObject*> parts[3];
  for (IObject* child : nested->GetRoot()->GetChildren())
    if (const int place = GetPropertyPlaceNR(child); place >= 1 && place <= 3 && child->GetTypeID() == L::OBJECT_SPRITE2D)
      parts[place - 1].push_back(child);
  const Vector2 at = first->GetPosition(), scale = first->GetScale();
  // Kept without any dialog offset, so that SetOffset can start from it each time.
  target.m_transform = {at.x, at.y, scale.x, scale.y, first->GetAngle(), 0.0f, 0.0f};
  CSpriteDataArray** arrays[3] = {&target.m_pFrame, &target.m_pPreview, &target.m_pCurrent};
  for (int i = 0; i < 3; ++i) {
    // A rebuild replaces the arrays of the previous one; without the delete they would leak, since
    // nothing else owns them.
    delete *arrays[i];
    auto* array = new CSpriteDataArray(int(parts[i].size()));
    for (IObject* part : parts[i])
      array->AddElement(part, 0, kind, i + 1);
    array->SetTransform(target.m_transform);
    *arrays[i] = array;
  }
  // The clips span the visible parts' screen corners.
  const auto spanOf = [](CSpriteDataArray* array, SScissorRect& clip) {
    // The start values lie far outside the expected coordinates, so the first corner replaces
    // both. Corners with x from 0.2 to 0.5 end as low.x 0.2 and high.x 0.5.
    Vector2 low{99.0f, 99.0f}, high{-99.0f, -99.0f};
    for (int i = 0; i < array->m_iCount; ++i)
      if (SSpriteElement* element = array->GetElement(i); element && element->visible)
        for (const Vector2& corner : element->corners) {
          low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
          high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
        }
    clip.SetFromCorners(low, high);
  };
  spanOf(target.m_pPreview, target.m_PreviewClip);
  spanOf(target.m_pCurrent, target.m_CurrentClip);
  return true;
}

// Can be called again for a new layout: the old tree goes first, and m_pLocationItems with it,
// since it points into that tree. Returns false and changes nothing while no layout is available.
bool CInfoFrame::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  m_Root.Clear();
  m_pLocationItems = nullptr;
  BuildContainerRenderData(&m_Root, layout, nullptr);
  m_Root.UpdateFromLayout();
  m_Root.SetVisible(true);
  for (CButtonNode* button : {m_pCloseButton, m_pUpgradeButton})
    if (button)
      button->RecalculateHitBox();
  const auto text = [&](int kind) { return FindTextElement(&m_Root, kAny, kind, kAny); };
  m_pTextGems = text(Text_Gems);
  m_pTextName = text(Text_Name);
  m_pTextSaleSticker = text(Text_SaleSticker);
  m_pTextTimerDiscount = text(Text_Timer_Discount);
  m_pTextTimerUpgrade = text(Text_Timer_Upgrade);
  m_pTextUpgradePercent = text(Text_UpgradePercent);
  m_pTextUpgradeLevel = text(Text_UpgradeLevel);
  m_pTextXPReward = text(Text_XPReward);
  // The coin texts come in a plain and a sale variant (the discount group).
  ForEachElement<CTextDataArray>(&m_Root, L::OBJECT_TEXT, [&](STextElement& element) {
    const bool sale = (element.id & DiscountGroup) != 0;
    if (element.flags & Text_Coins)
      (sale ? m_pTextCoinsSale : m_pTextCoins) = &element;
    else if (element.flags & Text_CoinsGems)
      (sale ? m_pTextCoinsGemsSale : m_pTextCoinsGems) = &element;
  });
  m_pStatsPie = FindElement<CSpineDataArray, SSpineElement>(&m_Root, L::OBJECT_SPINEANIM, StatsPie);
  // Puts the pie at the start of its animation, where it stays until UpdateCompletion moves it to
  // the completed share.
  if (m_pStatsPie && m_pStatsPie->animation && m_pStatsPie->animation->DoesAnimationExist("animation")) {
    m_pStatsPie->animation->SetAnimation("animation", false, 0);
    m_pStatsPie->animation->SetTrackTime(0, 0.0f);
  }
  m_pTimerEffect = FindElement<CEffectDataArray, SEffectElement>(&m_Root, L::OBJECT_EFFECT, Effect_Timer);
  // The HUD keeps a pointer to an element of this frame's tree, so Clear has to take it back. It
  // is set to null here if the layout has no such effect.
  if (CHUD* hud = Hud(m_pGameData))
    hud->SetInfoFrameFlightEffect(FindElement<CEffectDataArray, SEffectElement>(&m_Root, L::OBJECT_EFFECT, StarXP_Effect));
  if (m_pTimerEffect && m_pTimerEffect->emitter) {
    m_pTimerEffect->emitter->Restart();
    m_pTimerEffect->emitter->SetLoopMode(1);
  }
  return true;
}

// ---- showing -------------------------------------------------------------

void CInfoFrame::OnShow()
{
  if (m_pItem)
    ShowItem(m_pItem);
}

// Besides stopping Render, the hidden root also stops UpdateBars from changing the previews.
void CInfoFrame::OnClosed() { m_Root.SetVisible(false); }

// Redraws the whole state for item, which may be null; then prices, timer and reward are hidden
// and the name is emptied. The steps run from broad to narrow: groups first, then the exceptions
// for finishing, running and idle upgrades.
void CInfoFrame::ShowItem(CEnvironmentItem* item)
{
  m_pItem = item;
  if (m_pLocationItems)
    m_pLocationItems->RefreshTextures();
  // A value of -1 means that no reward is shown, which is the case while an upgrade runs or when
  // there is no next level. A reward of 0 would still show as "+0 XP".
  int xp = -1;
  const SEnvUpgrade* next = item ? item->m_pNextLevel : nullptr;
  if (next) {
    if (!item->m_bUpgrading)
      xp = next->rewardXP;
    if (next->discounted) {
      // Switches the whole discount group on, then takes off its prices and its places 1 to 3.
      // ShowPrices turns on just the place that fits the price, so what remains here is the rest
      // of the group, such as the sticker.
      Show(true, DiscountGroup, kAny);
      SetTextVisible(m_pTextCoinsGemsSale, false);
      SetTextVisible(m_pTextCoinsSale, false);
      Show(false, DiscountGroup, Text_Gems);
      for (int place : {3, 2, 1})
        Show(false, DiscountGroup, kAny, place);
      if (m_pTextSaleSticker)
        STextElement::SetText(*m_pTextSaleSticker, FormatNumbers("%d%%", {next->discountPercent}).c_str());
    } else {
      Show(false, DiscountGroup, kAny);
    }
    SetTextVisible(m_pTextUpgradeLevel, false);
    if (item->m_bFinishing) {
      // While finishing there is nothing left to pay, so ShowPrices is not called and every price
      // part has to be hidden here.
      Show(false, kAny, Text_Upgrade | Text_FinishNow | Text_Coins | Text_CoinsGems | Text_Gems | Coins | Gems);
      for (int place : {3, 2, 1})
        Show(false, DiscountGroup, kAny, place);
      Show(true, TimerGroup, kAny);
    } else {
      if (m_pTextUpgradeLevel) {
        // The layout's own text is the format; only "%d" is filled.
        auto* object = dynamic_cast<L::CTextObject*>(m_pTextUpgradeLevel->object);
        const int number = item->m_pCurrentLevel ? item->m_pCurrentLevel->level + 1 : 1;
        STextElement::SetText(*m_pTextUpgradeLevel,
                              FormatNumbers(object ? object->GetText() : "%d", {number}).c_str());
      }
      Show(!item->m_bUpgrading, kAny, Text_Upgrade);
      Show(item->m_bUpgrading, kAny, Text_FinishNow);
      // One button serves both actions: the same press starts an upgrade or, while one runs, asks
      // to finish it now.
      if (m_pUpgradeButton)
        m_pUpgradeButton->m_iEventId =
            int(item->m_bUpgrading ? EUserEventType::EnvFinishNow : EUserEventType::EnvStartUpgrade);
      Show(item->m_bUpgrading, TimerGroup, kAny);
      ShowPrices(*next);
    }
    if (m_pUpgradeButton)
      m_pUpgradeButton->SetVisible(!item->m_bFinishing);
  } else {
    SetTextVisible(m_pTextUpgradeLevel, false);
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
  // All stars are made visible here; RenderSprites decides per frame which of them are drawn, from
  // the panel's level.
  Show(true, kAny, StarYellow | StarWhite);
  MarkLocationItems();
  // Must come before UpdateBars, which updates the previews only while the root is visible.
  // UpdateCompletion calls UpdateBars again, but returns early if the dialog is not open, so the
  // direct call is still needed.
  m_Root.SetVisible(true);
  UpdateBars();
  UpdateCompletion();
}

// Needs m_pItem to be set. Two currencies use separate texts with the icons at place 1; a single
// currency uses the shared text with its icon at place 2. A price of 500 coins and 5 gems takes
// the first form, 500 coins alone the second.
void CInfoFrame::ShowPrices(const SEnvUpgrade& next)
{
  const bool upgrading = m_pItem->m_bUpgrading;
  const int coins = upgrading ? next.finishCostCoins : next.costCoins;
  const int gems = upgrading ? next.finishCostGems : next.costGems;
  // The finish-now price has no sale variant, so a discount counts only before the upgrade starts.
  const bool sale = !upgrading && next.discounted;
  // Texts hide by kind (their sale variants too) and show one by one, so
  // that a sale text only shows with its sale.
  if (coins != 0 && gems != 0) {
    Show(false, kAny, Text_CoinsGems);
    SetTextVisible(m_pTextCoins, true);
    SetTextVisible(m_pTextGems, true);
    SetNumber(m_pTextCoins, coins);
    SetNumber(m_pTextGems, gems);
    Show(true, kAny, Coins | Gems, 1);
    Show(false, kAny, Coins | Gems, 2);
    if (sale) {
      SetTextVisible(m_pTextCoinsSale, true);
      // The sale text shows fileCostCoins, while the ordinary text beside it carries costCoins.
      SetNumber(m_pTextCoinsSale, next.fileCostCoins);
      Show(true, DiscountGroup, kAny, 1);
    }
  } else if (coins != 0 || gems != 0) {
    SetTextVisible(m_pTextCoinsGems, true);
    Show(false, kAny, Text_Coins | Text_Gems);
    Show(false, kAny, Coins | Gems, 1);
    if (coins != 0) {
      Show(true, kAny, Coins, 2);
      Show(false, kAny, Gems, 2);
      SetNumber(m_pTextCoinsGems, coins);
      if (sale) {
        SetTextVisible(m_pTextCoinsGemsSale, true);
        SetNumber(m_pTextCoinsGemsSale, next.fileCostCoins);
        // A single coin price has its discount parts at place 3, where the two-currency form uses
        // place 1.
        Show(true, DiscountGroup, kAny, 3);
      }
    } else {
      SetTextVisible(m_pTextCoinsSale, false);
      SetTextVisible(m_pTextCoinsGemsSale, false);
      Show(false, kAny, Coins, 2);
      Show(true, kAny, Gems, 2);
      SetNumber(m_pTextCoinsGems, gems);
    }
  }
}

// The level whose look is shown: the next one if there is one, otherwise the current one. An item
// at level 2 with a level 3 to come gives 3, and a finished item keeps its last level. 0 means
// there is nothing to show.
int CInfoFrame::DisplayedLevel() const
{
  if (!m_pItem)
    return 0;
  const SEnvUpgrade* level = m_pItem->m_pNextLevel ? m_pItem->m_pNextLevel : m_pItem->m_pCurrentLevel;
  return level ? level->level : 0;
}

// Picks the objects whose resources are needed. An object without an item name for this restaurant
// is always chosen. If the shown item is displayed at level 2, its level 2 object is chosen and
// those for levels 1 and 3 are not; for other items only objects with level -1 are.
bool CInfoFrame::IsLocationObjectChosen(const IObject* object) const
{
  const char* name = GetPropertyEnvItemLoc(object, CurrentRestaurant(m_pGameData));
  const int level = GetPropertyEnvItemUpgrade(object);
  if (!*name)
    return true;
  const int displayed = DisplayedLevel();
  if (m_pItem && m_pItem->m_pData && m_pItem->m_pData->m_sName == name && displayed > 0)
    return level == displayed;
  return level == -1;
}

void CInfoFrame::MarkLocationItems()
{
  if (!m_pLocationItems)
    return;
  const int displayed = DisplayedLevel();
  for (auto* node = m_pLocationItems->m_children.head; node; node = node->next) {
    CRenderDataArray* child = node->payload;
    child->SetVisible(displayed > 0);
    if (displayed <= 0 || child->m_iObjectKind != L::OBJECT_SPRITE2D)
      continue;
    const char* item = m_pItem && m_pItem->m_pData ? m_pItem->m_pData->m_sName.c_str() : "";
    auto* sprites = static_cast<CSpriteDataArray*>(child);
    for (int i = 0; i < sprites->m_iCount; ++i) {
      SSpriteElement* element = sprites->GetElement(i);
      const int level = GetPropertyEnvItemUpgrade(element->object);
      const char* name = GetPropertyEnvItemLoc(element->object, CurrentRestaurant(m_pGameData));
      // Level -1 marks sprites that show whatever the item is; the others need both the item's
      // name and the displayed level to match.
      element->visible = level == -1 || (std::strcmp(name, item) == 0 && level == displayed);
    }
  }
}

// The button and its text go at once, whichever item was paid for, so that a second press is not
// possible. The full refresh runs only if that item is the one on display.
void CInfoFrame::OnFinishPaid(CEnvironmentItem* item)
{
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
    // With a current value of 10 and a maximum of 40 this shows 0.25 of the bar. A next level that
    // adds 5 widens the preview to 15 / 40, or 0.375.
    m_aBars[i].m_CurrentClip.SetVisibleFraction(r.current / r.max);
    if (!preview)
      continue;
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

// The share of all upgrade steps already reached, or 0 without a save or steps. Entries with
// saveIndex -1 are unused, and a level counts for at most 3. Levels 3 and 5 with 24 steps give (3
// + 3) / 24, or 0.25.
float CInfoFrame::GetCompletionShare() const
{
  const SLocationSave* block = CurrentBlock(m_pGameData);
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
  // Truncates, so 0.999 reads 99% and the completed text waits until every step is done.
  const int percent = int(share * 100.0f);
  if (m_pTextUpgradePercent)
    STextElement::SetText(*m_pTextUpgradePercent, FormatNumbers("%d%%", {percent}).c_str());
  Show(percent == 100, kAny, Text_InteriorCompleted);
  if (Ulmara::CSpineAnimation* pie = m_pStatsPie ? m_pStatsPie->animation : nullptr)
    if (pie->DoesAnimationExist("animation")) {
      pie->SetAnimation("animation", false, 0);
      // The animation serves as a gauge: a 2 second animation at a share of 0.25 is set to 0.5
      // seconds.
      pie->SetTrackTime(0, pie->GetAnimationDuration("animation") * share);
    }
  UpdateBars();
}

// Covers the two layout clips and both clips of each bar. A clip added to the frame belongs here
// and in SetOffset.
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
  if (m_pTimerEffect && m_pTimerEffect->emitter)
    m_pTimerEffect->emitter->Update(dt);
  if (m_pTextTimerDiscount && m_pGameData)
    STextElement::SetText(*m_pTextTimerDiscount, m_pGameData->GetCountdownText());
  CInfoBottom* panel = m_pItem->GetPanel();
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
    SRenderTransform moved = bar.m_transform;
    moved.x += offset.x;
    moved.y += offset.y;
    for (CSpriteDataArray* array : {bar.m_pFrame, bar.m_pPreview, bar.m_pCurrent})
      if (array)
        array->SetTransform(moved);
    bar.m_PreviewClip.ScrollVertically(offset.y);
    bar.m_CurrentClip.ScrollVertically(offset.y);
  }
  m_ItemsClip.ScrollVertically(offset.y);
  m_TimerClip.ScrollVertically(offset.y);
}

// Draws sprites one by one because stars and timer parts depend on the item's panel. With one
// level earned, yellow star 1 is solid, yellow star 2 blinks, yellow star 3 is skipped, and white
// stars 2 and 3 are drawn.
void CInfoFrame::RenderSprites(CSpriteDataArray* sprites)
{
  const CInfoBottom* panel = m_pItem ? m_pItem->GetPanel() : nullptr;
  const int earned = panel ? panel->m_nLevel : 0;
  for (int i = 0; i < sprites->m_iCount; ++i) {
    SSpriteElement* element = sprites->GetElement(i);
    if (!element || !element->visible)
      continue;
    if (element->flags & StarYellow) {
      if (element->layer > earned + 1)
        continue;
      // The star being earned blinks with the panel's (no alpha while no upgrade runs).
      const bool blinking = element->layer == earned + 1;
      // Clamped so that the conversion to a byte stays in range; a blink of 0.5 gives an alpha of
      // 127.
      const float blink = panel ? std::clamp(panel->m_fBlinkAlpha, 0.0f, 1.0f) : 0.0f;
      element->color.a = blinking ? uint8_t(blink * 255.0f) : 255;
    } else if ((element->flags & StarWhite) && element->layer <= earned) {
      continue;
    }
    if (element->flags & Timer_Upgrade_Part_Fill) {
      Zarn::Render::SetScissor(m_TimerClip.x, m_TimerClip.y, m_TimerClip.visibleWidth, m_TimerClip.height);
      RenderSpriteElement(*element);
      Zarn::Render::g_RenderState.scissorEnabled = 0;
    } else {
      RenderSpriteElement(*element);
    }
  }
}

void CInfoFrame::RenderArray(CRenderDataArray* array)
{
  if (!array->m_bVisible)
    return;
  switch (array->m_iObjectKind) {
  case L::OBJECT_LAYOUT2D:
    for (auto* node = array->m_children.head; node; node = node->next) {
      // The location items are recognised by pointer and drawn as a whole inside their clip, so
      // they do not pass through RenderSprites.
      if (node->payload == m_pLocationItems) {
        if (m_pLocationItems->m_bVisible)
          DrawScissored(m_ItemsClip, m_pLocationItems);
      } else {
        RenderArray(node->payload);
      }
    }
    break;
  case L::OBJECT_SPRITE2D: RenderSprites(static_cast<CSpriteDataArray*>(array)); break;
  case L::OBJECT_TEXT:
  case L::OBJECT_EFFECT:
  case L::OBJECT_SPINEANIM: array->Render(); break;
  default: break;
  }
}

void CInfoFrame::Render()
{
  if (!m_Root.m_bVisible)
    return;
  RenderArray(&m_Root);
  for (CButtonNode* button : {m_pCloseButton, m_pUpgradeButton})
    if (button && button->IsVisible())
      button->Draw();
  for (SInfoBar& bar : m_aBars) {
    if (bar.m_pFrame)
      bar.m_pFrame->Render();
    // The preview is drawn before the current value, which covers it, so only the gain of the next
    // level sticks out.
    if (bar.m_pPreview)
      DrawScissored(bar.m_PreviewClip, bar.m_pPreview);
    if (bar.m_pCurrent)
      DrawScissored(bar.m_CurrentClip, bar.m_pCurrent);
  }
}

// ---- resources and lifecycle ---------------------------------------------

template <class F>
void CInfoFrame::ForEachChosenLocationObject(F f)
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return;
  for (IObject* root : layout->GetRoot()->GetChildren()) {
    if (!IsRole(root, "Location_Items") || GetPropertyLocUpgrades(root) != CurrentRestaurant(m_pGameData))
      continue;
    for (IObject* object : GetSceneChildren(root))
      if (IsLocationObjectChosen(object))
        f(object);
  }
}

void CInfoFrame::RequestLayoutResources(bool containersOnly)
{
  if (!m_pGameData || m_pGameData->m_iCurrentAppStateKind != kEnvUpgradeScreen || !m_pLayoutResource)
    return;
  // The containers come first, because the leaf stage walks the layout and finds nothing in it
  // until the layout is loaded.
  if (containersOnly) {
    RequestResourceContainers(m_pLayoutResource);
    return;
  }
  RequestResourceLeaves(m_pLayoutResource);
  ForEachChosenLocationObject([](IObject* object) {
    if (Ulmara::CResourceBase* resource = GetObjectResource(object))
      ++resource->m_iRequestCount;
  });
}

void CInfoFrame::ReleaseLayout()
{
  if (!m_bLoaded)
    return;
  m_bLoaded = false;
  if (m_pLayoutResource) {
    ReleaseResourceContainers(m_pLayoutResource);
    ReleaseResourceLeaves(m_pLayoutResource);
  }
  // Has to run before m_pItem is cleared, since the choice of objects reads the item. An open
  // dialog keeps its item, so OnShow can display it again.
  ForEachChosenLocationObject([](IObject* object) { ReleaseObjectResource(object, false, false); });
  if (!m_bOpen)
    m_pItem = nullptr;
}

// These pointers lead into arrays under m_Root and dangle once it is cleared. Set to null, they
// make the text helpers and Update skip them.
void CInfoFrame::ForgetElements()
{
  m_pLocationItems = nullptr;
  for (STextElement** text : {&m_pTextCoins, &m_pTextCoinsSale, &m_pTextCoinsGems, &m_pTextCoinsGemsSale,
                              &m_pTextGems, &m_pTextName, &m_pTextSaleSticker, &m_pTextTimerDiscount,
                              &m_pTextTimerUpgrade, &m_pTextUpgradeLevel, &m_pTextUpgradePercent, &m_pTextXPReward})
    *text = nullptr;
  m_pStatsPie = nullptr;
  m_pTimerEffect = nullptr;
}

// Nulling the pointers lets Render skip the bars and makes a second call harmless, as when the
// destructor follows Clear.
void CInfoFrame::DeleteBars()
{
  for (SInfoBar& bar : m_aBars)
    for (CSpriteDataArray** array : {&bar.m_pFrame, &bar.m_pPreview, &bar.m_pCurrent}) {
      delete *array;
      *array = nullptr;
    }
}

void CInfoFrame::Clear()
{
  CBaseDialogNode::Clear();
  m_pCloseButton = m_pUpgradeButton = nullptr;
  m_Root.Clear();
  ForgetElements();
  if (CHUD* hud = Hud(m_pGameData); hud && hud->GetInfoFrameFlightEffect()) {
    hud->SetInfoFrameFlightEffect(nullptr);
    hud->ReleaseXPBar();
  }
  DeleteBars();
}

} // namespace Ovenfly
