// The restaurant map's offers: the shop and loot-box buttons that slide in
// and out of their panel, and the sales of restaurants 3, 5 and 6.
#include "Src/AppStates/ovRestaurantSelection.h"

#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Dialogs/Kit/ovBadgeIcon.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovInteractiveButtonSlots.h"
#include "Src/Dialogs/HUD/ovShopButton.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Game/ovDialogIDs.h"

namespace Ovenfly {
namespace {

// Kept in the first value of the loot-box intro group. ShowLootBoxIntro writes it, and
// CheckLootBoxIntro stays quiet while it is there.
constexpr int kLootBoxIntroShown = 2;
// The order counts: RecheckSales walks it from the front and stops at the first restaurant whose
// access is not 0.
constexpr int kSaleRestaurants[] = {3, 5, 6};

void PostOffersDialog(int dialog)
{
  // The argument lives on the stack, so its address is good only until Send returns.
  CDialogArg arg;
  arg.m_iDialogId = dialog;
  g_pGameData->GetDispatcher()->Send(int(EUserEventType::ShowDialog), &arg);
}

// Built from the object's nested layout and put where the object stood. The
// parts are laid out about the origin first, as the button's position moves
// them from there; the button draws them, so the object stays there.
void BuildAt(CButtonNode& button, Ulmara::Layout::IObject* object)
{
  // The position is read before the offset changes. An object at (0.5, 0.2) with no offset gets
  // the offset (-0.5, -0.2) for the build, and the button is then given (0.5, 0.2).
  const Ulmara::Vector2 at = object->GetPosition(), offset = object->GetOffset();
  object->SetOffset({offset.x - at.x, offset.y - at.y});
  object->Update();
  button.Build(object, {0.0f, 0.0f}, object->GetScale());
  button.SetPosition(at);
  button.ApplyOffset(at);
}

} // namespace

// Other restaurant numbers, or no offers manager, give false. A true answer therefore proves there
// is a manager, which RecheckSales relies on before it calls one.
bool CRestaurantSelection::IsSaleRunning(int restaurant)
{
  IOffersManager* offers = g_pGameData ? g_pGameData->GetOffersMan() : nullptr;
  return (restaurant == 3 || restaurant == 5 || restaurant == 6) && offers && offers->IsSaleRunning(restaurant);
}

void CRestaurantSelection::AddInteractiveButton(IObject* object, const char* role)
{
  if (!m_pPanel)
    return;
  const int place = GetPropertyPlaceNR(object);
  // The two dummies make no button. They mark where the buttons of a place come in from and where
  // they end up; places count from 1, and a marker below that is ignored.
  if (Is(role, "InteractiveButtonDummyStart") || Is(role, "InteractiveButtonDummyEnd")) {
    if (place >= 1)
      (Is(role, "InteractiveButtonDummyStart") ? m_pPanel->EnsureSlot(place).entry : m_pPanel->EnsureSlot(place).target) =
          object;
    return;
  }
  CGameData* game = m_pGameData;
  if (Is(role, "Button_Shop")) {
    // A second shop object in the layout is passed over, as is one that is not a scene object.
    if (m_pShopButton || !dynamic_cast<Ulmara::Layout::CSceneObject*>(object))
      return;
    auto* expired = MakeButtonCallback([this] { OnBackendOffersChanged(); });
    m_pShopButton = new CShopButton("Shop_Button", game, expired);
    delete expired;
    BuildAt(*m_pShopButton, object);
    // The button draws its pictures itself, through the button renderer;
    // the map's layout must not draw them again where the object stands.
    object->SetVisible(false);
    // Captures the game data and not the map, as opening the shop needs nothing of the map. With
    // the shop already on top, a tap posts nothing.
    m_pShopButton->SetCallback(MakeButtonCallback([game] {
      IDialogManager* dialogs = game->GetDialogManager();
      if (!dialogs || !dialogs->IsTopDialog(EDialogID::Shop))
        PostOffersDialog(EDialogID::Shop);
    }));
    // The member stays a plain pointer beside the panel's entry, so TearDownMap has to null it
    // when it drops the panel.
    m_pPanel->AddEntry(m_pShopButton, place);
  } else if (Is(role, "Lootbox_Button")) {
    if (m_pLootBoxButton)
      return;
    object->SetVisible(false);
    m_pLootBoxButton = new CInteractiveButton("Lootbox_Button", game);
    BuildAt(*m_pLootBoxButton, object);
    m_pLootBoxButton->SetCallback(MakeButtonCallback([this] { ShowLootBoxIntro(); }));
    m_pPanel->AddEntry(m_pLootBoxButton, place);
  }
}

// Reached from the online listener, the backend delegate and the shop button's own expiry
// callback. The first two can call while no map is built, hence the test for the button.
void CRestaurantSelection::OnBackendOffersChanged()
{
  RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  SSaveData* save = m_pGameData->GetSaveData();
  if (!m_pShopButton || !save)
    return;
  // With shopButtonShown at 0 the button is inserted and slides in, and the flag becomes 1. After
  // the map is rebuilt the flag is still 1, so the new button is inserted and put in place at
  // once.
  if (backend && backend->HasActiveShopOffer()) {
    m_pShopButton->SetEndTime(int64_t(backend->GetShopOffersEndTime()));
    if (m_pShopButton->IsAtHome())
      m_pPanel->Insert(m_pShopButton);
    // It slides in once per run of shop offers.
    if (save->shopButtonShown)
      m_pShopButton->ArriveNow();
    else
      save->shopButtonShown = 1;
    return;
  }
  // The button slides out only while this map is the current state. The flag is cleared either
  // way, so that the next run of offers slides in again.
  if (m_pGameData->m_iCurrentAppStateKind == m_iKind && !m_pShopButton->IsAtHome())
    m_pPanel->Remove(m_pShopButton);
  save->shopButtonShown = 0;
}

void CRestaurantSelection::ShowLootBoxIntro()
{
  // Marked before the dialog is posted, so a CheckLootBoxIntro that follows does not post it
  // again.
  if (CIntArrayInfoSaver* info = m_pGameData->GetInfoSaver())
    info->LootBoxIntroGroup().SetFirst(kLootBoxIntroShown);
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  if (!dialogs || !dialogs->IsDialogOpen(EDialogID::LootBoxIntro))
    PostOffersDialog(EDialogID::LootBoxIntro);
}

void CRestaurantSelection::CheckLootBoxIntro()
{
  RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  CIntArrayInfoSaver* info = m_pGameData->GetInfoSaver();
  if (!info)
    return;
  SInfoValuePair& intro = info->LootBoxIntroGroup();
  const RVSWrapper::SOffer* lootBox = backend ? backend->FindLootboxOffer() : nullptr;
  if (!lootBox || !lootBox->IsAvailable(false)) {
    // Without an available offer the mark is wiped, so the next loot box gets its introduction
    // again.
    intro.SetFirst(0);
    return;
  }
  if (m_pGameData->m_iCurrentAppStateKind == m_iKind && intro.Get(0) != kLootBoxIntroShown)
    ShowLootBoxIntro();
}

void CRestaurantSelection::RecheckSales()
{
  IOffersManager* offers = m_pGameData->GetOffersMan();
  IServerManager* server = m_pGameData->GetServerManager();
  const SSaveData* save = m_pGameData->GetSaveData();
  // Leaves before anything is closed unless one of the three sales is running.
  if (!save || !(IsSaleRunning(3) || IsSaleRunning(5) || IsSaleRunning(6)))
    return;
  offers->CloseAllOffers();
  // The 3 is the button kind KindOffers here, not restaurant 3.
  if (CButton* button = GetMenuButton(3)) {
    if (button->m_pBadge)
      button->m_pBadge->SetVisible(false);
    button->SetState(Hidden, true, true);
  }
  // The three locations must exist before one is judged, as the loop below uses them without a
  // test.
  for (int restaurant : kSaleRestaurants)
    if (!m_pGameData->GetSLocation(restaurant))
      return;
  const int offerId = server ? server->GetLocationOfferId() : 0;
  // The first restaurant that is not open decides; 5 and 6 only sell again
  // for a new location offer.
  for (int restaurant : kSaleRestaurants) {
    const SLocation* location = m_pGameData->GetSLocation(restaurant);
    if (location->access == 0)
      continue;
    // Restaurants behind the deciding one are not looked at. With 3 open and 5 closed at level 20,
    // a player of level 18 gets no sale, even if 6 would qualify.
    if (save->xpLevel < location->XPLevel || (restaurant != 3 && offerId == save->saleOfferId))
      return;
    if (server)
      server->SetCurrentSale(restaurant);
    offers->OpenSale(restaurant);
    m_pGameData->GetDispatcher()->Send(int(EUserEventType::OfferOpened));
    return;
  }
}

} // namespace Ovenfly
