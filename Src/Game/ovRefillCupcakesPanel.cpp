/*
 * Runs the refill panel from showing to purchase. SetShown() loads the resources, then Bind()
 * walks the layout and sets up the buttons, texts and hit zone that the pointer handlers use;
 * hiding deletes the buttons again. A release on a button can lead to Close() or to BuyRefill(),
 * which checks the price and passes on to Refill(). The heap and the location are looked up anew
 * on each use, so each step has to cope with their absence.
 */
#include "Src/Game/ovRefillCupcakesPanel.h"
#include "Src/Game/ovDialogIDs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovUISoundIDs.h"
#include "Platform/System/Log.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;

void ShowNumber(IObject* object, int value)
{
  auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(object);
  if (!text)
    return;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  text->SetTextSource(new Ulmara::Layout::CPlainText(digits));
}

} // namespace

CRefillCupcakesPanel::CRefillCupcakesPanel(CGameData* gameData, IObject* panel)
    : m_pGameData(gameData), m_pPanel(panel)
{
  // Shared by the add-gems button and by BuyRefill() when the gems do not suffice; both open the
  // shop with it.
  m_dialogArg.m_iDialogId = EDialogID::Shop;
}

CRefillCupcakesPanel::~CRefillCupcakesPanel() { Unbind(); }

CLocationData* CRefillCupcakesPanel::Location() const
{
  return m_pGameData ? dynamic_cast<CLocationData*>(m_pGameData->GetLocationData()) : nullptr;
}

// A heap returned here also means that Location() is not null, which is why callers use Location()
// unchecked after testing the heap.
IApparatus* CRefillCupcakesPanel::LimitedHeap() const
{
  CLocationData* location = Location();
  IApparatus* heap = location ? location->FindCupcakeHeap() : nullptr;
  return heap && heap->IsCountLimited() ? heap : nullptr;
}

bool CRefillCupcakesPanel::IsShown() const { return m_pPanel && m_pPanel->IsVisible(); }

bool CRefillCupcakesPanel::SetShown(bool show)
{
  if (!m_pPanel || show == IsShown())
    return true;
  if (show) {
    RequestObjectResource(m_pPanel);
    LoadRequestedResourcesNow();
    Bind(m_pPanel);
    // Comes before RefreshTexts(), which does nothing while the panel is hidden.
    m_pPanel->SetVisible(true);
    RefreshTexts();
    return true;
  }
  Unbind();
  ReleaseObjectResource(m_pPanel, true, false);
  if (Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance())
    manager->UnloadUnused();
  m_pPanel->SetVisible(false);
  return true;
}

void CRefillCupcakesPanel::Bind(IObject* object)
{
  if (auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(object))
    if (Ulmara::Layout::CLayout2D* layout = scene->GetLayout())
      for (int i = 0; i < layout->GetObjectCount(); ++i)
        Bind(layout->GetObject(i));

  const int restaurant = GetPropertyLocUpgrades(object);
  // An object with the value -1 is not tied to a restaurant and keeps its visibility; one for
  // another restaurant is hidden.
  if (restaurant != -1 && restaurant != m_pGameData->m_iCurrentLocation)
    object->SetVisible(false);
  // Of the objects made for an upgrade level, only those of the ingredient's present level show:
  // at level 2, a level 1 object is hidden. Without a limited heap they stay as they are.
  if (const int level = GetPropertyIngredientUpgrade(object); level != -1)
    if (IApparatus* heap = LimitedHeap())
      if (CIngredient* ingredient = heap->GetBaseIngredient())
        object->SetVisible(ingredient->GetUpgradeLevel() == level);

  const char* part = GetPropertyUIRefillCupcakesPart(object);
  if (std::strcmp(part, "Button_AddGems") == 0) {
    MakeButton(m_pAddGemsButton, object, part);
    if (m_pAddGemsButton)
      m_pAddGemsButton->SetEvent(int(EUserEventType::ShowDialog), &m_dialogArg);
  } else if (std::strcmp(part, "Button_Close") == 0) {
    MakeButton(m_pCloseButton, object, part);
  } else if (std::strcmp(part, "Button_Refill") == 0) {
    MakeButton(m_pRefillButton, object, part);
  } else if (std::strcmp(part, "Text_Gems_Count") == 0) {
    m_pGemsCountText = object;
  } else if (std::strcmp(part, "Text_Refill_Price") == 0) {
    m_pRefillPriceText = object;
  } else if (std::strcmp(part, "SelectionZone") == 0) {
    SetHitQuad(object);
  } else if (IPanelButton* button = ButtonOfZone(part)) {
    // The zone's button has to exist by now, so the button's object must come earlier in the walk
    // than its zones.
    button->AddZone(object);
  }
}

IPanelButton* CRefillCupcakesPanel::ButtonOfZone(const char* zone) const
{
  if (std::strcmp(zone, "ButtonCloseSelectionZone") == 0)
    return m_pCloseButton;
  if (std::strcmp(zone, "ButtonRefillSelectionZone") == 0)
    return m_pRefillButton;
  // Despite its name, this zone belongs to the add-gems button.
  if (std::strcmp(zone, "ButtonAddCoinsSelectionZone") == 0)
    return m_pAddGemsButton;
  return nullptr;
}

void CRefillCupcakesPanel::MakeButton(IPanelButton*& slot, IObject* object, const char* part)
{
  // A second object of a part replaces the first one's button.
  if (slot) {
    // Taken off the list before the deletion, so that m_buttons holds no pointer to a deleted
    // button.
    std::erase(m_buttons, slot);
    delete slot;
  }
  // The layout draws the panel; the button only switches its objects.
  IRestaurantUIParts* ui = m_pGameData ? m_pGameData->GetRestaurantUI() : nullptr;
  // The slot takes ownership, and Unbind() deletes the button. Without UI parts the slot becomes
  // null and does not keep pointing to the button just deleted.
  slot = ui ? ui->MakePanelButton(part, object).release() : nullptr;
  if (!slot)
    return;
  slot->SetVisible(true);
  m_buttons.push_back(slot);
}

void CRefillCupcakesPanel::SetHitQuad(const IObject* zone)
{
  const Vector2 size = zone->GetSize(), at = zone->GetPosition();
  // Corners are measured from the centre, so that the turn is about the middle of the zone. A 4 by
  // 2 zone at (10, 5) with no turn gives (8, 4), (12, 4), (12, 6), (8, 6).
  const Vector2 half{size.x / 2, size.y / 2};
  const Vector2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  for (int i = 0; i < 4; ++i) {
    const Vector2 turned = RotateBy(corners[i], zone->GetAngle());
    m_hitQuad[i] = {turned.x + at.x, turned.y + at.y};
  }
}

void CRefillCupcakesPanel::Unbind()
{
  m_buttons.clear();
  // Slots never filled are null, and deleting null does nothing, so this may run on a panel that
  // was never shown.
  for (IPanelButton** button : {&m_pAddGemsButton, &m_pCloseButton, &m_pRefillButton}) {
    delete *button;
    *button = nullptr;
  }
  m_pGemsCountText = m_pRefillPriceText = nullptr;
}

void CRefillCupcakesPanel::RefreshTexts()
{
  if (!LimitedHeap() || !IsShown())
    return;
  ShowNumber(m_pRefillPriceText, Location()->GetCupcakeRefillPrice());
  if (SSaveDataView* save = m_pGameData->GetSaveView())
    ShowNumber(m_pGemsCountText, int(save->Gems()));
}

bool CRefillCupcakesPanel::OnPointerDown(const Vector2& point)
{
  if (!IsShown() || !IsPointInQuad(point, m_hitQuad))
    return false;
  for (IPanelButton* button : m_buttons)
    if (button->OnPointerDown(point))
      return true;
  return false;
}

bool CRefillCupcakesPanel::OnPointerUp(const Vector2& point)
{
  if (!IsShown())
    return false;
  // Remembered and acted on after the loop: closing or refilling hides the panel, which empties
  // m_buttons and deletes the buttons being walked.
  IPanelButton* taken = nullptr;
  for (IPanelButton* button : m_buttons)
    if (button->OnPointerUp(point)) {
      taken = button;
      break;
    }
  // The add-gems button opened the shop itself, with its own event.
  if (!taken)
    return false;
  if (taken == m_pCloseButton)
    Close();
  else if (taken == m_pRefillButton)
    BuyRefill();
  return true;
}

void CRefillCupcakesPanel::Close()
{
  CLocationData* location = Location();
  IApparatus* heap = LimitedHeap();
  // No limited heap counts as not empty, so the refill button is hidden and no event goes out.
  const bool empty = heap && heap->GetPortionCount() == 0;
  if (location)
    location->SetRefillButtonVisible(empty);
  if (empty && m_pGameData->GetDispatcher())
    m_pGameData->GetDispatcher()->Send(int(EUserEventType::NoCupcakesLeft));
  SetShown(false);
}

void CRefillCupcakesPanel::BuyRefill()
{
  IApparatus* heap = LimitedHeap();
  CIngredient* ingredient = heap ? heap->GetBaseIngredient() : nullptr;
  if (!ingredient)
    return;
  const int price = Location()->GetCupcakeRefillPrice();
  // Too few gems open the shop and leave this panel shown.
  if (!m_pGameData->CanAfford(0, unsigned(price))) {
    if (m_pGameData->GetDispatcher())
      m_pGameData->GetDispatcher()->Send(int(EUserEventType::ShowDialog), &m_dialogArg);
    return;
  }
  // Sent before the refill, so the portion count reported is the one from before it.
  if (IServerManager* server = m_pGameData->GetServerManager())
    server->SendPurchaseItem(m_pGameData->m_iCurrentLocation, "cupcakesRefill", ingredient->GetName(),
                             heap->GetPortionCount());
  Refill();
}

// Does not test the balance itself; BuyRefill() does that first. Everything is looked up before
// the first change, so a missing heap or refill leaves stock and gems untouched.
void CRefillCupcakesPanel::Refill()
{
  IApparatus* heap = LimitedHeap();
  CIngredient* ingredient = heap ? heap->GetBaseIngredient() : nullptr;
  const SCupcakesRefill* refill = ingredient ? m_pGameData->FindCupcakesRefill(ingredient->GetUpgradeLevel()) : nullptr;
  if (!refill) {
    Platform::System::LogTagged("RefillCupcakes", "no refillable heap or no refill for its level; nothing refilled");
    return;
  }
  const int price = Location()->GetCupcakeRefillPrice();
  // Set first, so that SaveHeapValue() and RefreshVisuals() run on the refilled heap.
  heap->SetCupcakeCounts(refill->refill);
  m_pGameData->SpendGems(unsigned(price), false);
  m_pGameData->SaveHeapValue();
  heap->RefreshVisuals();
  m_pGameData->GetSoundLoader()->PlayUISound(Sound_Buy_Upgrade, 0);
  SetShown(false);
}

ILocationData* GiveCupcakes(CGameData& game, int restaurant, int count)
{
  SSaveData* record = game.GetSaveData();
  SLocationSave* block = record ? record->Location(restaurant) : nullptr;
  if (!block)
    return nullptr;
  // A negative stock counts as zero: -1 plus 5 gives 5, not 4.
  block->cupcakes = std::max(block->cupcakes, 0) + count;
  game.SetSaveDirty();
  const int screen = game.m_iCurrentAppStateKind;
  ILocationData* location = game.GetLocationData();
  // Off screen, the saved stock is all that changes.
  if ((screen != LocationScreen && screen != GameScreen) || restaurant != game.m_iCurrentLocation || !location)
    return nullptr;
  if (auto* data = dynamic_cast<CLocationData*>(location); data && data->m_pRefillPanel)
    data->m_pRefillPanel->SetShown(false);
  if (auto* heap = dynamic_cast<CHeap*>(location->FindCupcakeHeap())) {
    heap->AddPortions(count);
    heap->RefreshPortions();
  }
  return location;
}

} // namespace Ovenfly
