// The restaurant map's menu buttons, badges, scroll bounds from the layout,
// the logo of the language, the introduction of restaurant 35 and the hooks
// of the tutorial scripts.
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/Game/ovDialogIDs.h"

#include <cstddef>
#include <cstring>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Kit/ovBadgeIcon.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonRow.h"
#include "Src/Dialogs/Shop/ovMerchandiseButton.h"
#include "Src/Dialogs/Shop/ovOffersDialog.h"
#include "Src/Dialogs/HUD/ovTravelButton.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZLanguage.h"

namespace Ovenfly {
namespace {

// Also the value written to the save's mapMarker to say that the introduction is settled.
constexpr int kIntroducedRestaurant = 35;
// The introduced-restaurant word of the record.
static_assert(offsetof(SSaveData, mapMarker) == 68859 * 4);

// The same numbers are published to the scripts in kMapButtons, so the two have to change
// together. Travel, 6, has no script name, and the scripts' 0 and 7 have no kind here.
enum EButtonKind : int {
  KindOptions = 1,
  KindAchievements = 2,
  KindOffers = 3,
  KindRestaurant = 5,
  KindTravel = 6,
  KindMerchandise = 8,
  KindRedeem = 9,
  KindComingSoon = 10,
};

// The menu buttons: layout role (also the button's name), kind and dialog.
struct SMenuRole {
  const char* role;
  int kind;
  int dialog;
};
// AddMenuButton compares the roles letter by letter, so the spelling must stay as the layout has
// it.
constexpr SMenuRole kMenuRoles[] = {
    {"Button_Options", KindOptions, 18},           {"Button_Achievments", KindAchievements, 2},
    {"Button_Offers", KindOffers, EDialogID::SpecialOffers}, {"Button_Merchandise", KindMerchandise, 57},
    {"Button_Redeem", KindRedeem, 65},
};

constexpr Ulmara::SLuaEnumEntry kMapButtons[] = {
    {"ButtonExit", 0},       {"ButtonOptions", 1},     {"ButtonAchievements", 2}, {"ButtonOffers", 3},
    {"ButtonRestaurant", 5}, {"ButtonTournament", 7},  {"ButtonMerchandise", 8},  {"ButtonRedeem", 9},
    {"ButtonComingSoon", 10},
};
constexpr Ulmara::SLuaEnumEntry kGameButtons[] = {
    {"ButtonRefill", 1}, {"RefillLayout", 2}, {"CupcakesSelectionZone", 4}};
constexpr Ulmara::SLuaEnumEntry kRefillButtons[] = {{"ButtonAddGems", 2}, {"ButtonClose", 1}, {"ButtonRefill", 4}};

// Shown before the count is set: the count shows its parts only on a
// visible badge, so a badge hidden before would keep its background hidden.
void SetBadge(CButton& button, int count)
{
  if (button.m_pBadge) {
    // A count of 0 hides the badge, and a count above 0 shows it.
    button.m_pBadge->SetVisible(count > 0);
    button.m_pBadge->SetCount(count);
  }
}

} // namespace

// Makes the button for one layout object whose role is in kMenuRoles; other roles fall through
// without effect. A tap sends ShowDialog with the entry's own argument, so changing that argument
// later redirects the button.
void CRestaurantSelection::AddMenuButton(IObject* object, const char* role)
{
  for (const SMenuRole& menu : kMenuRoles) {
    if (std::strcmp(role, menu.role) != 0)
      continue;
    std::unique_ptr<CButton> made;
    if (menu.kind == KindMerchandise) {
      made = std::make_unique<CMerchandiseButton>();
      made->Build(object, {0.0f, 0.0f}, {1.0f, 1.0f});
    } else {
      made = std::make_unique<CButton>(menu.role, object);
    }
    // The entry owns both the button and its argument. The addresses taken below stay good when
    // the entry moves into the vector, since only the owning pointers move.
    SMenuButton entry{menu.kind, std::move(made), std::make_unique<CDialogArg>()};
    CButton& button = *entry.button;
    entry.arg->m_iDialogId = menu.dialog;
    button.m_iEventId = int(EUserEventType::ShowDialog);
    button.m_pEventArg = entry.arg.get();
    button.m_pDispatcher = m_pGameData->GetDispatcher();
    // No badge until RefreshOffersButton has looked at the offers.
    if (menu.kind == KindOffers)
      SetBadge(button, 0);
    // Must come before the refreshes below, which find their button through GetMenuButton and
    // would miss one not yet stored.
    m_menuButtons.push_back(std::move(entry));
    if (m_pMenuGroup)
      m_pMenuGroup->AddButton(GetPropertyPlaceNR(object), &button);
    if (menu.kind == KindRedeem)
      RefreshRedeemButton();
    if (menu.kind == KindMerchandise) {
      // Shown only while the backend names a merchandise shop.
      IServerManager* server = m_pGameData->GetServerManager();
      button.SetState(server && !server->GetShopValue().empty() ? Available : Hidden, true, true);
      if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
        dialogs->RefreshMerchandise();
    }
    return;
  }
}

// Null when the layout had no such button, so callers have to test. The pointer is good until
// TearDownMap clears the list.
CButton* CRestaurantSelection::GetMenuButton(int kind)
{
  for (SMenuButton& menu : m_menuButtons)
    if (menu.kind == kind)
      return menu.button.get();
  return nullptr;
}

IShopControl* CRestaurantSelection::GetShopControl()
{
  // A missing button gives null here too, as a dynamic cast of null is null.
  return dynamic_cast<CMerchandiseButton*>(GetMenuButton(KindMerchandise));
}

void CRestaurantSelection::RefreshRedeemButton()
{
  CButton* button = GetMenuButton(KindRedeem);
  const SSaveData* save = m_pGameData->GetSaveData();
  if (!button || !save)
    return;
  // The cast is needed because the record is const here; the words are only read.
  auto word = [save](int n) { return *const_cast<SSaveData*>(save)->Word(n); };
  // Word 68200 alone is not enough: with it at 1 and words 68175, 68176, 68201 and 68202 at 0
  // there is no badge. Once 68201 is 1 the badge shows.
  const bool badge = word(68175) > 0 || word(68176) > 0 || (word(68200) > 0 && (word(68201) > 0 || word(68202) > 0));
  SetBadge(*button, badge ? 1 : 0);
  const bool online = (word(68186) & 2) != 0;
  // A badge shows the button by itself. Without one, bit 2 of word 68186 must be set, so 2 or 3
  // passes and 1 does not, and both words after it must hold.
  button->SetState(badge || (online && word(68205) > 0 && word(68206) != 0) ? Available : Hidden, true, true);
}

void CRestaurantSelection::PublishMenuButtonTable()
{
  if (!Ulmara::g_pScriptModule)
    return;
  Ulmara::CScriptManager& scripts = Ulmara::g_pScriptModule->GetManager();
  // The table carries the map's own name, so a script finds the button numbers under the map it
  // runs on. Without an entry just the two shared tables are added.
  if (SSelectionMapEntry* entry = Entry())
    scripts.AddEnumTable(entry->name.c_str(), kMapButtons);
  scripts.AddEnumTable("Game", kGameButtons);
  scripts.AddEnumTable("RefillCupcakes", kRefillButtons);
}

bool CRestaurantSelection::IsFreshSaleRunning() const
{
  // A sale already used by its offer id sells nothing more.
  IServerManager* server = m_pGameData->GetServerManager();
  const SSaveData* save = m_pGameData->GetSaveData();
  // RecheckSales applies the same offer id test when it sells restaurants 5 and 6 again.
  if (!server || !save || server->GetLocationOfferId() == save->saleOfferId)
    return false;
  return IsSaleRunning(3) || IsSaleRunning(5) || IsSaleRunning(6);
}

// Decides what the offers button opens. A bonus offer comes first, then a fresh sale, and with
// neither the button is hidden. Without the button nothing is refreshed.
void CRestaurantSelection::RefreshOffersButton()
{
  CButton* button = GetMenuButton(KindOffers);
  if (!button)
    return;
  IOffersManager* offers = m_pGameData->GetOffersMan();
  CDialogArg* arg = nullptr;
  // The button found above comes from the same list, so an argument is sure to be found.
  for (SMenuButton& menu : m_menuButtons)
    if (menu.kind == KindOffers)
      arg = menu.arg.get();
  bool shown = false;
  if (offers->HasOpenOffer()) {
    if (offers->HasBonusOffer()) {
      // The button has one argument for both uses, so each branch must set the dialog again or the
      // last choice would remain.
      arg->m_iDialogId = EDialogID::SpecialOffers;
      // The offers dialog knows which of its offers the badge tells of.
      IDialogManager* dialogs = m_pGameData->GetDialogManager();
      const auto* offersDialog =
          dialogs ? dynamic_cast<const COffersDialog*>(dialogs->FindDialog(EDialogID::SpecialOffers)) : nullptr;
      // Before the offers dialog exists, the offers manager's own count serves instead.
      SetBadge(*button, offersDialog ? offersDialog->GetMapBadgeState() : offers->GetOffersBadge());
      shown = true;
    } else if (IsFreshSaleRunning()) {
      arg->m_iDialogId = EDialogID::SpecialOfferLocation;
      SetBadge(*button, 1);
      shown = true;
    }
  }
  if (!shown)
    SetBadge(*button, 0);
  button->SetState(shown ? Available : Hidden, true, true);
  RefreshHighlights();
  QueueRequestedResources();
}

void CRestaurantSelection::UpdateAchievementsBadge()
{
  if (CButton* button = GetMenuButton(KindAchievements))
    SetBadge(*button, m_pGameData->GetAchievementsMan()->GetUnclaimedCount());
}

// Only notes that the introduction is due; OpenNewRestaurantIntro shows it. Once the marker holds
// 35, neither does anything more for it.
void CRestaurantSelection::CheckNewRestaurantIntro()
{
  SSaveData* save = m_pGameData->GetSaveData();
  if (m_bIntroPending || !save || save->mapMarker == kIntroducedRestaurant)
    return;
  const SLocation* intro = nullptr;
  for (const SLocation& location : m_pGameData->GetLocations())
    if (location.Nr == kIntroducedRestaurant)
      intro = &location;
  // If restaurant 35 opens at level 30, a player of level 30 gets the introduction, while one of
  // level 29 has the marker set at once. The marker is also set when the location is not in the
  // list.
  if (intro && save->xpLevel >= intro->XPLevel) {
    m_bIntroPending = true;
    return;
  }
  // Players below its level never get the introduction.
  save->mapMarker = kIntroducedRestaurant;
  m_pGameData->SetSaveDirty();
}

void CRestaurantSelection::OpenNewRestaurantIntro()
{
  ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager();
  // A running tutorial that is not paused puts the introduction off; the pending flag stays set,
  // so a later call tries again.
  if (tutorials && tutorials->IsTutorialRunning() && !tutorials->IsPaused())
    return;
  m_bIntroPending = false;
  const SSaveData* save = m_pGameData->GetSaveData();
  // Tested again, as the marker may have been set since CheckNewRestaurantIntro raised the flag.
  if (save && save->mapMarker != kIntroducedRestaurant)
    if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
      dialogs->ShowDialog(EDialogID::NewLocationIntro, true, 0);
}

// First half of the logo change: asks for the new logo's resource and leaves the old one on
// screen. SwapLogos does the rest, so there is no gap while the picture loads.
void CRestaurantSelection::OnLanguageChanged()
{
  const SSaveData* save = m_pGameData->GetSaveData();
  if (m_bLogoSwitchPending || !save)
    return;
  // Base codes are compared, so languages that share one also share a logo.
  const std::string_view current = Zarn::GetLanguageBaseCode(save->language);
  for (IObject* logo : m_logos) {
    const char* flag = GetPropertyUILangSelectionFlag(logo);
    const int language = LanguageFromCode(flag ? flag : "(null)");
    if (language == kNoLanguage || current != Zarn::GetLanguageBaseCode(language))
      continue;
    // A logo drawn with the resource of the one shown would look the same.
    Ulmara::CResourceBase* resource = GetObjectResource(logo);
    if (logo == m_pLogo || (m_pLogo && resource && resource == GetObjectResource(m_pLogo)))
      continue;
    // This request keeps the new picture in use until SwapLogos shows it, or until ReleaseLogos
    // gives it back.
    RequestObjectResource(logo);
    m_pPendingLogo = logo;
    UpdateLanguageFontRequests(save->language);
    QueueRequestedResources();
    m_bLogoSwitchPending = true;
    return;
  }
}

// Second half of the change begun in OnLanguageChanged. The old logo gives up its resource before
// the unused ones are unloaded, so its memory is free before the new logo is shown.
void CRestaurantSelection::SwapLogos()
{
  m_bLogoSwitchPending = false;
  if (m_pLogo) {
    m_pLogo->SetVisible(false);
    ReleaseObjectResource(m_pLogo, false, false);
  }
  Ulmara::CResourceManager::GetInstance()->UnloadUnused();
  m_pLogo = m_pPendingLogo;
  m_pPendingLogo = nullptr;
  if (m_pLogo)
    m_pLogo->SetVisible(true);
}

void CRestaurantSelection::ReleaseLogos()
{
  // A pending logo was requested but not shown, so that request is given back. The loop then
  // treats it like the other hidden logos.
  if (m_pPendingLogo)
    ReleaseObjectResource(m_pPendingLogo, false, false);
  // Holding the map took a use from every logo but the one shown.
  for (IObject* logo : m_logos)
    if (logo != m_pLogo)
      RequestObjectResource(logo);
  m_logos.clear();
  m_pLogo = m_pPendingLogo = nullptr;
  m_bLogoSwitchPending = false;
}

// Turns layout markers into scroll limits. The screen reaches from -a to a, and an offset is added
// to a map position to get its place on screen.
void CRestaurantSelection::ReadScrollBound(IObject* object, const char* role)
{
  const float a = GetScreenAspect();
  const float x = object->GetPosition().x, w = object->GetSize().x;
  SScroll& scroll = *m_pScroll;
  if (std::strcmp(role, "BackgroundSize") == 0) {
    // The offset at which the background's right edge meets the screen's. With a at 1.5 and a
    // background 8 wide about 0, minOffset is 1.5 - 4 = -2.5 and maxOffset is 4 - 1.5 = 2.5.
    scroll.minOffset = a - (x + w / 2);
    scroll.maxOffset = -(x - w / 2) - a;
  } else if (std::strcmp(role, "RightSoftBoundary") == 0) {
    // The soft limits use the inner edge of their marker. A right marker at 3 that is 0.5 wide has
    // its edge at 2.75, so with a at 1.5 softMin is -1.25.
    scroll.softMin = a - (x - w / 2);
  } else if (std::strcmp(role, "LeftSoftBoundary") == 0) {
    scroll.softMax = -(x + w / 2) - a;
  } else {
    // The horizontal anchor moves the point by the aspect ratio.
    Vector2 point = object->GetPosition();
    const int anchor = object->m_pAnchor->GetValue();
    // Bit 2 ties the point to the right edge and bit 4 to the left, with bit 2 winning. At anchor
    // 2 and a at 1.5, x -0.3 becomes 1.2. Other anchors leave it.
    point.x += anchor & 2 ? a : anchor & 4 ? -a : 0.0f;
    (std::strcmp(role, "InitialScrollPosition") == 0 ? m_scrollDelegate.initial : m_scrollDelegate.fallback) = point;
  }
}

void CRestaurantSelection::SetButtonsActive(bool active)
{
  // A new kind must be added here and in the switch of SetButtonKindActive, or it keeps its input
  // when the others lose it.
  for (int kind : {KindOptions, KindAchievements, KindOffers, KindRestaurant, KindTravel, KindMerchandise, KindRedeem,
                   KindComingSoon})
    SetButtonKindActive(active, kind);
}

// Changes only whether buttons take input, not whether they show. The restaurant, travel and
// coming-soon kinds reach a whole group of buttons.
void CRestaurantSelection::SetButtonKindActive(bool active, int kind)
{
  switch (kind) {
  case KindOptions:
  case KindAchievements:
  case KindOffers:
  case KindMerchandise:
  case KindRedeem:
    if (CButton* button = GetMenuButton(kind))
      button->m_bInputEnabled = active;
    return;
  case KindRestaurant:
    for (const auto& slot : m_slots)
      if (slot)
        slot->SetButtonsEnabled(active);
    return;
  case KindTravel:
    for (const auto& travel : m_travelButtons)
      travel->m_bInputEnabled = active;
    return;
  case KindComingSoon:
    for (CButton* button : m_comingSoonButtons)
      button->m_bInputEnabled = active;
    return;
  default:
    return;
  }
}

// Kinds up to offers ignore the restaurant number, and 0 among them matches no button. The
// restaurant kind changes a single slot, where SetButtonKindActive would change them all. Higher
// kinds do nothing.
void CRestaurantSelection::SetRestaurantButtonsActive(bool active, int kind, int restaurant)
{
  if (kind >= 0 && kind <= KindOffers)
    SetButtonKindActive(active, kind);
  else if (kind == KindRestaurant)
    if (SRestaurantSlot* slot = GetSlot(restaurant))
      slot->SetButtonsEnabled(active);
}

Ulmara::Vector2 CRestaurantSelection::GetButtonPosition(int kind)
{
  // Answers only for options, achievements and offers. Other kinds, and buttons the layout lacks,
  // give the origin, which a caller cannot tell from a button centred there.
  CButton* button = kind >= KindOptions && kind <= KindOffers ? GetMenuButton(kind) : nullptr;
  return button ? button->GetCenter() : Vector2{0.0f, 0.0f};
}

} // namespace Ovenfly
