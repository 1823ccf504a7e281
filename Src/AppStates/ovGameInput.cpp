// The level's pointer: the tutorial box first, then by game status the
// kitchen (appliances, customers, table coins) or the dialogs.
#include "Src/AppStates/ovGame.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Src/Nodes/ovCustomerNode.h"

#include <cmath>
#include <string_view>

namespace Ovenfly {
namespace {

// The kitchen takes the pointer only once the dialogs' shade is this close
// to its target, as a share of its whole range.
constexpr float kShadeSettled = 0.18f;

// A null node or one that is not a CApparatusNode fails the cast and counts as not takeable, so
// callers need no check of their own.
bool IsTakeable(IItemNode* node)
{
  auto* real = dynamic_cast<CApparatusNode*>(node);
  return real && real->m_bTakeable;
}

// What the achievements count a served customer as, by its type.
int ServedKind(int restaurant, const SCustomerType* type)
{
  if (!type)
    return 0;
  const std::string_view name = type->name;
  // Restaurants 28 and 32 replace the usual test, so there the Moustache and Child flags are not
  // looked at. In 28 the name "Teenage" gives 3; in 32 a name ending in "_HRC" gives 4; other
  // names give 0.
  if (restaurant == 28)
    return name == "Nerd" || name == "Teenage" ? 3 : 0;
  if (restaurant == 32)
    return name.ends_with("_HRC") ? 4 : 0;
  // Moustache is tested first, so a type with both flags set counts as 1, not 2.
  return type->Moustache ? 1 : type->Child ? 2 : 0;
}

} // namespace

void CGame::HandleInput(float)
{
  // ResetLevel sets m_bLoading and RunLoadingStage clears it at its last stage, so nothing pressed
  // in between reaches a half-reset kitchen.
  if (!m_bRestaurantLoaded || m_bLoading)
    return;
  if (ILoadingScreen* loading = m_pGameData->GetLoadingScreen(); loading && loading->IsShown())
    return;
  TakeMouseInputMode();
  if (!g_bMouseInput)
    BeginTouchFrame();
  m_pointer = GetPointerPosition();
  Vector2 pressPoint, releasePoint;
  const bool pressed = IsPointerPressed(pressPoint);
  const bool released = IsPointerReleased(releasePoint);
  if (HandleTutorialBox(pressed, released, pressPoint, releasePoint))
    return;

  // The status is read before GoBack, so the branches below follow the status this frame began
  // with, even if going back changes it.
  const int status = m_pGameData->m_eGameStatus;
  if (IsEscapePressed())
    GoBack(status);
  // Status 0 is the running kitchen; PrepareLevelStart sets 1 under the level-start dialog and
  // FinishLevel sets 2. The move runs before the release so that customers' hover is updated for
  // this frame before ServeHoveredCustomer reads it.
  if (status == 0 && IsShadeSettled()) {
    HandleKitchenMove();
    if (pressed)
      HandleKitchenPress(pressPoint);
    if (released)
      HandleKitchenRelease(releasePoint);
  } else if (status == 1 || status == 2) {
    HandleDialogInput(pressed, released, pressPoint, releasePoint);
  }
}

void CGame::GoBack(int status)
{
  // The top dialog goes back; a running level pauses as the display's pause
  // button pauses it.
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // The dialogs get the first chance in any status. The pause is sent only if no dialog went back
  // and the status is 0.
  if ((dialogs && dialogs->GoBack()) || status != 0)
    return;
  CDialogArg pause;
  pause.m_iDialogId = EDialogID::Pause;
  m_pGameData->GetDispatcher()->Send(int(EUserEventType::ShowDialog), &pause);
}

// Returns true only for a press the tutorial took while its box comes first; HandleInput then
// skips everything else for that frame. A release never stops the rest, even when the tutorial
// receives it.
bool CGame::HandleTutorialBox(bool pressed, bool released, const Vector2& pressPoint, const Vector2& releasePoint)
{
  ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager();
  if (!tutorials)
    return false;
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // The box comes first when it is modal or when no dialog is open. A non-modal box over an open
  // dialog leaves the press to that dialog. As a lambda it is worked out after OnPointerDown, not
  // before.
  auto boxFirst = [&] { return tutorials->IsBoxModalShown() || !(dialogs && dialogs->HasOpenDialogs()); };
  if (pressed) {
    SetPointerCaptured(true);
    if (tutorials->OnPointerDown(pressPoint) && boxFirst())
      return true;
  }
  if (released && boxFirst())
    tutorials->OnPointerUp(releasePoint);
  return false;
}

bool CGame::IsShadeSettled() const
{
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // The absolute difference treats fading in and fading out alike. With a target of 0, a fade of
  // 45 gives 0.176 and lets the kitchen take input, while 46 gives 0.1804 and does not. Without a
  // dialog manager there is no shade to wait for.
  return !dialogs || std::fabs(dialogs->GetShadeFade() - dialogs->GetShadeTargetFade()) / 255.0f <= kShadeSettled;
}

std::vector<CCustomerNode*> CGame::BusyStandNodes() const
{
  // The list is built anew for each call, so callers can serve customers while walking it without
  // disturbing m_standNodes.
  std::vector<CCustomerNode*> nodes;
  if (CLocationData* location = Location())
    for (Ulmara::ISceneNode* node : location->m_standNodes)
      if (auto* customer = dynamic_cast<CCustomerNode*>(node); customer && !customer->m_bFree)
        nodes.push_back(customer);
  return nodes;
}

void CGame::HandleKitchenMove()
{
  for (IApparatus* apparatus : ActiveApparatus())
    if (auto* real = dynamic_cast<CApparatus*>(apparatus))
      real->OnPointerMove(m_pointer, m_pDragNode);
  for (CCustomerNode* node : BusyStandNodes())
    node->UpdateHover(m_pointer, m_pDragNode);
}

void CGame::HandleKitchenPress(const Vector2& point)
{
  CLocationData* location = Location();
  IHUD* hud = m_pGameData->GetHUD();
  // The first of these to take the press stops the others from being asked, and it also keeps the
  // press from the appliances and the coins.
  bool consumed = (location && location->m_pRefillPanel && location->m_pRefillPanel->OnPointerDown(point)) ||
                  (location && location->m_pRefillButton && location->m_pRefillButton->AsButtonNode()->OnPointerDown(point)) ||
                  (hud && hud->OnPointerDown(point));
  // After a tap has set m_bDragConsumed, further presses pass the appliances by until
  // HandleKitchenRelease clears it.
  if (!consumed && !m_bDragConsumed) {
    for (IApparatus* apparatus : ActiveApparatus()) {
      // This is tested on every turn because a tap gets the address of m_pDragNode and can change
      // it. Holding an item that is not takeable ends the search before another appliance is
      // tapped.
      if (m_pDragNode && !IsTakeable(m_pDragNode))
        break;
      auto* real = dynamic_cast<CApparatus*>(apparatus);
      if (!real)
        continue;
      const int result =
          real->IsAutomatic() ? real->OnTapAutomatic(point, &m_pDragNode) : real->OnTap(point, &m_pDragNode);
      if (result == CApparatus::kTapNotHandled)
        continue;
      // Other handled results still use up this press but leave the flag alone, so the next press
      // can reach the appliances again.
      if (result == CApparatus::kTapUsed || result == CApparatus::kTapDragStarted)
        m_bDragConsumed = true;
      consumed = true;
      break;
    }
  }
  if (!consumed) {
    // HandleTutorialBox captured the pointer for every press; here the capture is given up again
    // unless a drag holds it. The coins are asked last, and the line at the end restores the
    // capture if they take the press.
    SetPointerCaptured(m_bDragConsumed);
    CCoinsEffectsManager* coins = CoinsEffects();
    consumed = coins && coins->OnPress(point);
  }
  if (consumed)
    SetPointerCaptured(true);
}

void CGame::HandleKitchenRelease(const Vector2& point)
{
  CLocationData* location = Location();
  if (location && location->m_pRefillPanel)
    location->m_pRefillPanel->OnPointerUp(point);
  // The panel was given this release before the button opens it, so one release cannot both open
  // the panel and act inside it.
  if (location && location->m_pRefillButton && location->m_pRefillButton->AsButtonNode()->OnPointerUp(point)) {
    if (location->m_pRefillPanel)
      location->m_pRefillPanel->SetShown(true);
    m_pGameData->GetDispatcher()->Send(int(EUserEventType::RefillLayoutShow));
    location->m_pRefillButton->SetVisible(false);
  }
  if (IHUD* hud = m_pGameData->GetHUD(); hud && hud->OnPointerUp(point))
    return;
  // Customers come before appliances. Once a dish is served m_pDragNode is null, and the
  // appliances see a release with nothing held.
  ServeHoveredCustomer();
  if (!m_pDragNode)
    m_bDragConsumed = false;
  for (IApparatus* apparatus : ActiveApparatus()) {
    auto* real = dynamic_cast<CApparatus*>(apparatus);
    // The loop goes on after an appliance takes the item, so the rest still hear of the release,
    // but with a null node.
    if (real && real->OnPointerUp(point, m_pDragNode)) {
      m_pDragNode = nullptr;
      m_bDragConsumed = false;
    }
  }
  // Nothing took the item, so it is sent back. Only the dragged state is changed; an item already
  // in another state keeps it.
  if (m_pDragNode && m_pDragNode->GetItemData().m_eNodeState == ITEM_NODE_DRAGGED)
    m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
  CCoinsEffectsManager* coins = CoinsEffects();
  // Zero means that no table's coins were released. The total is read after CollectCustomerCoins
  // so that the display is handed the value from after the collection.
  if (const int table = coins ? coins->OnRelease(point) : 0) {
    m_pGameData->CollectCustomerCoins(table);
    const SLevelState* level = Level();
    if (IHUD* hud = m_pGameData->GetHUD(); hud && level)
      hud->QueueCoinTotal(uint32_t(level->total));
  }
}

void CGame::ServeHoveredCustomer()
{
  if (!m_pDragNode)
    return;
  CItemData& item = m_pDragNode->GetItemData();
  const COutputItem* output = item.m_pOutputItem;
  if (item.m_eNodeState != ITEM_NODE_DRAGGED || !output || output->m_eOutput != COutputItem::OUTPUT_DISH)
    return;
  for (CCustomerNode* node : BusyStandNodes()) {
    SCustomerState* record = node->m_pState;
    if (!node->m_bHovered || !record || record->m_iState != CCustomerNode::WAITING || !record->m_bAcceptsDishes)
      continue;
    // Hover is cleared even if Serve then refuses the item; in that case the search goes on to the
    // next hovered customer.
    node->m_bHovered = false;
    // Serve can complete the order, so the flag must be read before it. ApplyServingBonuses
    // compares old and new to count a customer once, at the dish that satisfies the order.
    const bool wasSatisfied = record->m_bSatisfied;
    if (node->Serve(m_pDragNode)) {
      ApplyServingBonuses(*node, *output, wasSatisfied);
      m_pDragNode = nullptr;
      return;
    }
  }
}

void CGame::ApplyServingBonuses(CCustomerNode& node, const COutputItem& served, bool wasSatisfied)
{
  const int restaurant = m_pGameData->m_iCurrentLocation;
  const SCustomerState* record = node.m_pState;
  if (!wasSatisfied && record->m_bSatisfied) {
    m_pGameData->GetAchievementsMan()->OnCustomerServed(ServedKind(restaurant, node.m_pType));
    auto* sound = node.m_pType ? dynamic_cast<Ulmara::Layout::CSoundObject*>(
                                     node.m_pType->sounds[SCustomerType::SOUND_FULLY_SERVED])
                               : nullptr;
    if (sound)
      m_pGameData->GetSoundLoader()->PlaySoundObject(sound, &node.m_pType->servedSound, 0);
    if (record->m_iMoodFlags == MOOD_HAPPY)
      AddSpecialCounter(17, 1344, 1.0f);
  }
  if (const auto* dish = dynamic_cast<const CDish*>(&served))
    for (const SItemRecord& component : dish->m_components) {
      // A component without an item gets an empty name and matches neither test. AddSpecialCounter
      // checks the restaurant itself, so sausages count only in restaurant 1 and lobsters only in
      // 5. Two sausages in one dish add 0.00022 twice.
      const std::string_view name = component.item ? component.item->GetName() : "";
      if (name == "Sausage")
        AddSpecialCounter(1, 1345, 0.00022f);
      else if (name == "Lobster")
        AddSpecialCounter(5, 1344, 1.0f);
    }
  // This stands outside the satisfied test, so a drink counts even when the customer still waits
  // for more.
  if (served.m_eServing == COutputItem::SERVING_DRINK)
    m_pGameData->GetAchievementsMan()->OnDrinkSold();
}

void CGame::HandleDialogInput(bool pressed, bool released, const Vector2& pressPoint, const Vector2& releasePoint)
{
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  IHUD* hud = m_pGameData->GetHUD();
  if (dialogs)
    dialogs->OnTopDialogPointerMove(m_pointer);
  // The display is asked before the dialog, and a press it takes never reaches the dialog. The
  // release below keeps the same order.
  if (pressed && ((hud && hud->OnPointerDown(pressPoint)) || (dialogs && dialogs->OnTopDialogPointerDown(pressPoint))))
    SetPointerCaptured(true);
  if (released && !(hud && hud->OnPointerUp(releasePoint)) && dialogs)
    dialogs->OnTopDialogPointerUp(releasePoint);
}

} // namespace Ovenfly
