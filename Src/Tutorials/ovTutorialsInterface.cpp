// What tutorial scripts switch off and on of the interface, where they find
// its controls and the kitchen's objects, and how they move the screens.
#include <algorithm>
#include <cstring>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Script/Lua/ulLuaState.h"
#include "Platform/System/Log.h"
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Interior/ovEnvPriceButton.h"
#include "Src/Dialogs/Interior/ovFinishNowButton.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Interior/ovInfoBottom.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Tutorials/ovTutorialsManager.h"

namespace Ovenfly {
namespace {

// The only parts a script can reach. The match is exact, so 6 is not taken as 2 and 4 together;
// SetUIActiveHUDObj then does nothing.
constexpr unsigned kHUDParts[] = {2u, 4u, 128u, 256u};
// In-level controls: the refill button, the refill panel, the refillable heap.
constexpr int kRefillButton = 1;
constexpr int kRefillPanel = 2;
constexpr int kCupcakeHeap = 4;
// The map's restaurant slots take a slot number.
constexpr int kMapSlots = 5;

// A negative part turns into a large unsigned number and matches none.
bool IsHUDPart(int part)
{
  return std::find(std::begin(kHUDParts), std::end(kHUDParts), unsigned(part)) != std::end(kHUDParts);
}

void SetActive(CButtonNode* button, bool active)
{
  if (button)
    button->m_bInputEnabled = active;
}

// A panel that is not shown is skipped and the request is not kept, so a script has to repeat it
// once the panel is up.
void SetPanelButtonsActive(CRefillCupcakesPanel* panel, bool active)
{
  if (!panel || !panel->IsShown())
    return;
  for (IPanelButton* button : {panel->m_pRefillButton, panel->m_pAddGemsButton, panel->m_pCloseButton})
    SetActive(button ? button->AsButton() : nullptr, active);
}

void LogUnknownApparatus(const char* method, const char* name)
{
  Platform::System::LogTagged("Tutorials", "%s: no appliance named %s", method, name ? name : "(null)");
}

} // namespace

// Null without game data or a dialog manager, and also for a dialog that is not found, is of
// another class or has not finished loading. The callers below then do nothing or give (0, 0).
CBaseDialogNode* CTutorialsManager::LoadedDialog(int kind) const
{
  IDialogManager* dialogs = m_pGameData ? m_pGameData->GetDialogManager() : nullptr;
  auto* dialog = dialogs ? dynamic_cast<CBaseDialogNode*>(dialogs->FindDialog(kind)) : nullptr;
  return dialog && dialog->m_bLoaded ? dialog : nullptr;
}

void CTutorialsManager::SetUIActive(bool active)
{
  if (m_pGameData)
    m_pGameData->SetUIActive(active);
}

// Nothing is remembered for a dialog that is not loaded yet; the call has to come after its
// loading.
void CTutorialsManager::SetUIDialogActive(bool active, int dialog)
{
  if (CBaseDialogNode* found = LoadedDialog(dialog))
    found->SetChildrenEnabled(active);
}

void CTutorialsManager::SetUIDialogActiveObj(bool active, int dialog, int object)
{
  if (CBaseDialogNode* found = LoadedDialog(dialog))
    found->SetUIActiveObj(active, object);
}

void CTutorialsManager::SetUIDialogActiveObjNr(bool active, int dialog, int object, int number)
{
  if (CBaseDialogNode* found = LoadedDialog(dialog))
    found->SetUIActiveObjNr(active, object, number);
}

void CTutorialsManager::SetUIActiveHUD(bool active)
{
  for (unsigned part : kHUDParts)
    SetUIActiveHUDObj(active, int(part));
}

void CTutorialsManager::SetUIActiveHUDObj(bool active, int part)
{
  IHUD* hud = m_pGameData ? m_pGameData->GetHUD() : nullptr;
  if (hud && IsHUDPart(part))
    hud->SetButtonActive(active, unsigned(part));
}

// Covers the refill button and panel; the heap has a position for scripts but no active state
// here.
void CTutorialsManager::SetUIActiveGame(bool active)
{
  SetUIActiveGameObj(active, kRefillButton);
  SetUIActiveGameObj(active, kRefillPanel);
}

void CTutorialsManager::SetUIActiveGameObj(bool active, int kind)
{
  CLocationData* location = Location();
  if (!location)
    return;
  if (kind == kRefillButton && location->m_pRefillButton)
    SetActive(location->m_pRefillButton->AsButtonNode(), active);
  else if (kind == kRefillPanel)
    SetPanelButtonsActive(location->m_pRefillPanel.get(), active);
}

void CTutorialsManager::SetUIActiveLocations(bool active)
{
  if (CRestaurantSelection* map = CurrentMap())
    map->SetButtonsActive(active);
}

void CTutorialsManager::SetUIActiveLocationsObj(bool active, int kind)
{
  if (CRestaurantSelection* map = CurrentMap())
    map->SetButtonKindActive(active, kind);
}

void CTutorialsManager::SetUIActiveLocationsObjNr(bool active, int kind, int number)
{
  // Only the menu buttons and the slots answer a numbered request.
  CRestaurantSelection* map = CurrentMap();
  // Kinds 1, 2, 3 and 5 pass; SetUIActiveLocationsObj, which has no number, hands on any kind.
  if (map && ((kind >= 1 && kind <= 3) || kind == kMapSlots))
    map->SetRestaurantButtonsActive(active, kind, number);
}

// Applies the setting to the items ForEachEnvItem passes on; one without a panel is skipped and an
// unknown button name changes nothing.
void CTutorialsManager::SetUIInfoBottomActiveObj(bool active, const char* button, const char* item, int place)
{
  const std::string name = button ? button : "";
  ForEachEnvItem(item, place, [&](CEnvironmentItem& entry) {
    CInfoBottom* panel = entry.GetPanel();
    if (!panel)
      return;
    if (name == "FinishNowButton")
      SetActive(panel->m_pFinishNowButton, active);
    else if (name == "InfoButton")
      SetActive(panel->m_pInfoButton, active);
    else if (name == "PriceButton")
      SetActive(panel->m_pPriceButton, active);
  });
}

// Only sets the game data's pause flag for customers; no control is switched.
void CTutorialsManager::DisableCupcakes(bool disabled)
{
  if (m_pGameData)
    m_pGameData->m_bCustomersPaused = disabled;
}

// The text goes to the heads-up display, not to the log.
void CTutorialsManager::Print(const char* text)
{
  if (IHUD* hud = m_pGameData ? m_pGameData->GetHUD() : nullptr)
    hud->SetScriptText(text);
}

// Positions. Those of the heads-up display and of dialogs do not depend on
// how far the display has slid in.

Vector2 CTutorialsManager::GetUIPositionDialog(int dialog, int object) const
{
  CBaseDialogNode* found = LoadedDialog(dialog);
  if (!found)
    return {0.0f, 0.0f};
  // No check of m_pGameData is needed: LoadedDialog finds a dialog only when it is set.
  const IHUD* hud = m_pGameData->GetHUD();
  const Vector2 at = found->GetElementPosition(object);
  // An element at y 300 with the display slid by 40 is reported at 260. ShadeBySize adds the slide
  // again for a box on a dialog.
  return {at.x, at.y - (hud ? hud->GetDialogOffset() : 0.0f)};
}

Vector2 CTutorialsManager::GetUIPositionHUD(int part) const
{
  IHUD* hud = m_pGameData ? m_pGameData->GetHUD() : nullptr;
  if (!hud)
    return {0.0f, 0.0f};
  auto* real = dynamic_cast<CHUD*>(hud);
  const Vector2 at = real && IsHUDPart(part) ? real->GetButtonPosition(unsigned(part)) : Vector2{0.0f, 0.0f};
  return {at.x, at.y - hud->GetDialogOffset()};
}

// A control that is missing and an unknown kind both give (0, 0), so the script cannot tell them
// from a control at the origin.
Vector2 CTutorialsManager::GetUIPositionGame(int kind) const
{
  const CLocationData* location = Location();
  if (!location)
    return {0.0f, 0.0f};
  if (kind == kRefillButton && location->m_pRefillButton)
    return location->m_pRefillButton->AsButtonNode()->GetCenter();
  if (kind == kRefillPanel && location->m_pRefillPanel && location->m_pRefillPanel->m_pPanel)
    return location->m_pRefillPanel->m_pPanel->GetPosition();
  if (kind == kCupcakeHeap)
    if (auto* heap = dynamic_cast<CApparatus*>(location->FindCupcakeHeap()))
      return heap->GetPartPosition("SelectionZone", -1);
  return {0.0f, 0.0f};
}

Vector2 CTutorialsManager::GetUIPositionRestaurantSelection(int kind) const
{
  CRestaurantSelection* map = CurrentMap();
  return map ? map->GetButtonPosition(kind) : Vector2{0.0f, 0.0f};
}

Vector2 CTutorialsManager::GetApparatusPos(const char* apparatus, const char* part, int place) const
{
  const CLocationData* location = Location();
  auto* found = location ? dynamic_cast<CApparatus*>(location->FindApparatus(apparatus)) : nullptr;
  // A missing location and an unknown name are logged alike.
  if (!found) {
    LogUnknownApparatus("GetApparatusPos", apparatus);
    return {0.0f, 0.0f};
  }
  return found->GetPartPosition(part, place);
}

Ulmara::CLuaRef CTutorialsManager::GetApparatusInfo(const char* apparatus, const char* info) const
{
  // Stays empty on each failure: no appliance, no value stored under the name, or no Lua state.
  Ulmara::CLuaRef result;
  const CLocationData* location = Location();
  auto* found = location ? dynamic_cast<CApparatus*>(location->FindApparatus(apparatus)) : nullptr;
  lua_State* L = Ulmara::CLuaState::GetCurrentLua();
  if (!found) {
    LogUnknownApparatus("GetApparatusInfo", apparatus);
    return result;
  }
  int ref = Ulmara::CLuaRef::kNone;
  found->GetInfoValue(&ref, info);
  if (ref == Ulmara::CLuaRef::kNone || !L)
    return result;
  // The value comes as a registry reference. It is pushed, captured into the result's own
  // reference, and popped, so the stack ends as it began.
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  result.Capture();
  lua_pop(L, 1);
  return result;
}

// Answers for two object names; anything else, and a missing location, gives (0, 0).
Vector2 CTutorialsManager::GetCustomerPos(const char* object, int place) const
{
  const CLocationData* location = Location();
  const std::string name = object ? object : "";
  if (!location)
    return {0.0f, 0.0f};
  if (name == "BubblePlace")
    return location->GetBubblePlacePosition(place);
  if (name == "CoinsSelectionZone")
    return location->GetCoinsSelectionZonePosition(place);
  return {0.0f, 0.0f};
}

Vector2 CTutorialsManager::GetEnvItemPos(const char* item, int place) const
{
  const CLocationData* location = Location();
  return location && item ? location->m_interior.GetItemPanelPosition(item, place) : Vector2{0.0f, 0.0f};
}

// Scrolling.

void CTutorialsManager::MoveRestaurantScrollTo(Vector2 target)
{
  CRestaurantSelection* map = CurrentMap();
  if (!map)
    return;
  CRestaurantSelection::SScroll& scroll = map->GetScroll();
  const float p = scroll.offset;
  // The move starts from the present offset, a distance of zero.
  scroll.current.x = 0.0f;
  // The scroll target is a distance from the present offset, so the bounds are moved by p as well.
  // With offset 100, bounds 0 to 300 and a target of 350 the result is 200, which ends at 300. The
  // max keeps the upper bound from falling under the lower one, which std::clamp does not allow.
  scroll.target.x = std::clamp(target.x - p, scroll.minOffset - p, std::max(scroll.minOffset, scroll.maxOffset) - p);
}

void CTutorialsManager::SetRestaurantScrollEnabled(bool enabled)
{
  if (CRestaurantSelection* map = CurrentMap()) {
    map->GetScroll().inputEnabled = enabled;
    // Done on switching off as well as on.
    map->GetScroll().SnapToSoftBounds();
  }
}

// The factor is held between 0 and 1: 1.5 becomes 1 and -0.5 becomes 0.
void CTutorialsManager::SetRestaurantScrollSpeed(float factor)
{
  if (CRestaurantSelection* map = CurrentMap())
    map->GetScroll().speed = std::clamp(factor, 0.0f, 1.0f);
}

void CTutorialsManager::SetEnvScrollEnable(bool enabled)
{
  if (m_pGameData)
    m_pGameData->m_bInteriorScroll = enabled;
}

void CTutorialsManager::EnvironmentAutoMove(float target)
{
  Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr;
  if (!dispatcher)
    return;
  // The argument lives on this stack frame, so a handler must not keep its address after Send
  // returns.
  CFloatArg arg(target);
  dispatcher->Send(int(EUserEventType::EnvAutoMoveStart), &arg);
}

} // namespace Ovenfly
