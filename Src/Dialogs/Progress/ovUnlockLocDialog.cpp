/*
 * Turns the layout of the restaurant purchase dialog into buttons and tagged parts, keeps prices,
 * offer and gift display current, and carries out the purchase. BuildFromLayout sorts the root
 * objects through BindObject, and OnShow then settles the offer before RefreshState derives the
 * price state, the level check and the button from it. Render draws what IsDrawn lets through, a
 * decision built on m_bOffer, m_iPriceState, m_bExperienceMet and the gift flags. Update polls the
 * offer clock, while OnEvent reacts to wallet and offer events. SetLocation has to name a
 * restaurant before the dialog is shown, since prices and required level come from there.
 */
#include "Src/Dialogs/Progress/ovUnlockLocDialog.h"

#include <algorithm>
#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovSubscriptionMail.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using D = CUnlockLocDialog;

constexpr int kRestaurantUnlockedEvent = 5;
constexpr int kHelpXpRequirePage = 0;
// The order counts: DecideOffer walks this list from the front and lets the first restaurant whose
// access is not 0 decide.
constexpr int kOfferRestaurants[] = {3, 5, 6};

constexpr int kEvents[] = {
    int(EUserEventType::EarnedGems),    int(EUserEventType::CoinsAddedToBalance), int(EUserEventType::CoinsRemovedFromBalance),
    int(EUserEventType::OfferOpened),   int(EUserEventType::OfferTimeEnded),      int(EUserEventType::OffersRefresh),
    int(EUserEventType::NewsletterSubscribed), int(EUserEventType::LocationDownloaded),
    int(EUserEventType::LocationDownloadFailed)};

// A missing or unknown tag ends as PriceFree, which PassesState accepts in whatever price state
// the dialog is, so an untagged part is not tied to a price.
int RequireStateOf(const IObject* object)
{
  static const struct {
    const char* name;
    int state;
  } kStates[] = {{"Coins", D::PriceCoins},
                 {"Gems", D::PriceGems},
                 {"CoinsAndGems", D::PriceCoinsAndGems},
                 {"ComingSoon", D::ComingSoon},
                 {"Current", D::Current},
                 {"Downloading", D::Downloading},
                 {"DownloadingFailed", D::DownloadingFailed}};
  const char* state = GetPropertyUIRestUnlockRequireState(object);
  for (const auto& entry : kStates)
    if (Is(state, entry.name))
      return entry.state;
  return D::PriceFree;
}

struct SNamedPart {
  const char* name;
  int flag;
};

// The part flag of an object by its kind and "UI_RestUnlockScreenPart".
int PartFlagOf(const IObject* object, int require)
{
  // The same name can mean different roles by object kind, which is why there is one table per
  // kind: "NewsLetter" is the button on a container but PartNewsLetterText on a text.
  static constexpr SNamedPart kSprites[] = {{"FrameRed", D::PartFrameRed}, {"Offer_item", D::PartOfferItem},
                                            {"Banner", D::PartBanner},     {"Food", D::PartFood},
                                            {"Gift_Glow", D::PartGiftGlow}};
  // "Text_Gift" shares PartFood with the food sprite, so IsDrawn has to tell this text by its name
  // and not by its flag.
  static constexpr SNamedPart kTexts[] = {
      {"Coins_Size", D::PartCoins},           {"Diamonds_Size", D::PartGems},
      {"XPRequired_Size", D::PartXPRequired}, {"Text_Downloadable", D::PartDownloadable},
      {"Text_Progress", D::PartProgress},     {"Text_Unlock", D::PartUnlockText},
      {"Offer_item", D::PartOfferItem},       {"Timer_time", D::PartTimer},
      {"Old_Coins_Size", D::PartOldCoins},    {"Old_Gems_Size", D::PartOldGems},
      {"Text_No_Internet_Error", 0x80000},    {"Text_Server_Error", 0x100000},
      {"Text_Storage_Error", 0x200000},       {"Text_Unknown_Error", 0x400000},
      {"NewsLetter", D::PartNewsLetterText},  {"Text_Gift", D::PartFood}};
  static constexpr SNamedPart kSpines[] = {
      {"Clock_Effect", D::PartClock}, {"Giftbox", D::PartGiftBox}, {"Balloons", D::PartBalloons}};
  static constexpr SNamedPart kContainers[] = {{"NewsLetter", D::PartNewsLetter},
                                               {"Button_Unlock", D::PartUnlock},
                                               {"Button_Info", D::PartInfo},
                                               {"Button_Close", D::PartClose}};
  const char* part = GetPropertyUIRestUnlockScreenPart(object);
  // A name the table doesn't hold gives 0: the object has no role, yet BindObject still makes it a
  // drawable part.
  const auto find = [part](const auto& table) {
    for (const SNamedPart& entry : table)
      if (Is(part, entry.name))
        return entry.flag;
    return 0;
  };
  int flag = 0;
  switch (object->GetTypeID()) {
  case L::OBJECT_SPRITE2D: flag = find(kSprites); break;
  case L::OBJECT_TEXT: flag = find(kTexts); break;
  case L::OBJECT_EFFECT: flag = Is(part, "Offer_item") ? D::PartOfferItem : 0; break;
  case L::OBJECT_SPINEANIM: flag = find(kSpines); break;
  case L::OBJECT_LAYOUT2D:
  case L::OBJECT_CONTAINER: flag = find(kContainers); break;
  default: break;
  }
  // Coming-soon banners and gift parts belong to other dialogs of the layout.
  if (require == D::ComingSoon && (flag == D::PartBanner || flag == D::PartGiftBox || flag == D::PartBalloons))
    return 0;
  return flag;
}

bool IsPriceOrXPText(int flag) { return flag == D::PartCoins || flag == D::PartGems || flag == D::PartXPRequired; }

// The roles are single bits, so one mask test finds the offer items, the timer and both old prices
// together.
constexpr int kOfferParts = D::PartOfferItem | D::PartTimer | D::PartOldCoins | D::PartOldGems;

std::string Number(int value) { return std::to_string(value); }

} // namespace

CUnlockLocDialog::CUnlockLocDialog(CGameData* gameData)
  : CBaseDialogNode("UnlockLoc", EDialogID::UnlockLocation, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
  m_infoArg.m_iDialogId = EDialogID::HelpInfo;
}

CUnlockLocDialog::~CUnlockLocDialog()
{
  // The handler must leave the dispatcher before this object is gone, or a later event would reach
  // a destroyed dialog. The class is named because virtual dispatch no longer reaches a derived
  // class from a destructor.
  CUnlockLocDialog::OnClosed();
  // The parts hold plain pointers to arrays in m_root, so they are dropped first.
  m_parts.clear();
  m_root.Clear();
}

CHUD* CUnlockLocDialog::Hud() const { return m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr; }

void CUnlockLocDialog::Send(int event, Ulmara::CEventArgs* args)
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->Send(event, args);
}

// Gives 0 without an owner or a restaurant, which callers treat like a location that is not for
// sale: CheckOffer drops the offer and OnEvent skips the refresh.
int CUnlockLocDialog::Access() const
{
  return m_pOwner && m_iLocation > 0 ? m_pOwner->GetLocationAccess(m_iLocation) : 0;
}

// FindGift yields a slot index, so slot 0 is a gift too and a negative result means none.
bool CUnlockLocDialog::IsGifted() const
{
  CIntArrayInfoSaver* info = m_pOwner ? m_pOwner->GetInfoSaver() : nullptr;
  return info && info->FindGift(m_iLocation) >= 0;
}

// A value of 0 or less just forgets the restaurant; the prices already read stay as they are. A
// positive one is looked up through m_pOwner, which must be set by then.
void CUnlockLocDialog::SetLocation(int restaurant)
{
  if (restaurant <= 0) {
    m_iLocation = 0;
    return;
  }
  // Compared before m_iLocation is overwritten, so that naming the same restaurant again while
  // open doesn't restart the showing.
  const bool changed = restaurant != m_iLocation;
  const SLocation* location = m_pOwner->GetSLocation(restaurant);
  m_iLocation = restaurant;
  m_iRequiredLevel = location->XPLevel;
  m_iCoins = location->CostCoins;
  m_iGems = location->CostGems;
  m_iOfferCoins = location->CostOfferCoins;
  m_iOfferGems = location->CostOfferGems;
  // Named anew while open: it shows the new restaurant at once rather than
  // the old one's prices.
  if (m_bOpen && changed)
    OnShow();
}

// Containers with a button role become button nodes. What remains gets a render array with one
// element under m_root and an SPart that records its tags; from then on visibility is decided per
// part.
void CUnlockLocDialog::BindObject(IObject* object)
{
  if (!AcceptLayoutObject(object))
    return;
  const int require = RequireStateOf(object);
  const int flag = PartFlagOf(object, require);
  const int kind = object->GetTypeID();
  if (kind == L::OBJECT_DUMMY)
    return;
  if (kind == L::OBJECT_LAYOUT2D || kind == L::OBJECT_CONTAINER) {
    switch (flag) {
    case PartNewsLetter: m_pNewsLetter = CreateButton("Button_NewsLetter", object, 0, nullptr); return;
    case PartUnlock:
      // The button is handed the address of m_unlockArg, whose contents OnPointerUp fills in just
      // before the purchase goes out.
      m_pUnlock = CreateButton("Button_Unlock", object, int(EUserEventType::UnlockLocation), &m_unlockArg);
      m_pUnlock->SelectSet(1);
      return;
    case PartInfo: {
      // The help page is chosen here while binding, ahead of a press on the info button; without a
      // help dialog the button is still created.
      auto* dialogs = m_pOwner ? dynamic_cast<CDialogManager*>(m_pOwner->GetDialogManager()) : nullptr;
      if (auto* help = dialogs ? dynamic_cast<IHelpDialog*>(dialogs->FindDialog(EDialogID::HelpInfo)) : nullptr)
        help->SetPage(kHelpXpRequirePage);
      m_pInfo = CreateButton("Button_Info", object, int(EUserEventType::ShowDialog), &m_infoArg);
      return;
    }
    case PartClose: m_pClose = CreateButton("Button_Close", object, int(EUserEventType::CloseDialog), nullptr); return;
    default: break;
    }
  }
  CRenderDataArray* array = CreateRenderDataArray(kind, 1, object, 0, flag, -1, {});
  if (!array)
    return;
  m_root.AddChild(array);
  array->AddElement(object, 0, flag, -1);
  SPart part{array, object, kind, flag, require, GetPropertyPlaceNR(object), true, {}};
  // SetPartText replaces the text on screen and with it the placeholder, so the original is kept
  // as the format. With "Level %d" and a required level of 7 the screen shows "Level 7", and a
  // later level can still be filled in.
  if (flag == PartXPRequired)
    if (auto* text = dynamic_cast<L::CTextObject*>(object))
      if (const L::ITextSource* source = text->GetTextSource(); source && source->GetText())
        part.format = source->GetText();
  m_parts.push_back(std::move(part));
}

// Returns false and leaves the old parts alone when there is no layout. Otherwise it starts from
// empty lists, so building again doesn't double the parts.
bool CUnlockLocDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  m_parts.clear();
  m_root.Clear();
  for (IObject* object : layout->GetRoot()->GetChildren())
    BindObject(object);
  m_root.UpdateFromLayout();
  m_bGiftBoxShown = m_bBalloonsShown = false;
  // New parts start with shown set, and this flag has to agree with them: were it false, an
  // unforced ShowOfferParts(false) would return early and leave offer items visible.
  m_bOfferPartsShown = true;
  // m_bSubscribed keeps a rebuild from adding the handlers twice. OnClosed takes them away and
  // resets it, so the next build subscribes again.
  if (m_pDispatcher && !m_bSubscribed) {
    Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
    for (int id : kEvents)
      m_pDispatcher->AddHandler(this, id);
    m_bSubscribed = true;
  }
  return true;
}

// Compares the whole flag, not a bit mask. A layout may hold several objects of one role, for
// example one per restaurant, and f runs on each of them.
void CUnlockLocDialog::ForEachPart(int flag, const std::function<void(SPart&)>& f)
{
  for (SPart& part : m_parts)
    if (part.flag == flag)
      f(part);
}

// Returns the element of the first matching part that has a spine array, or null when the layout
// has none; RefreshState relies on that null to learn which gift animations exist.
SSpineElement* CUnlockLocDialog::Spine(int flag) const
{
  for (const SPart& part : m_parts)
    if (part.flag == flag)
      if (auto* spines = dynamic_cast<CSpineDataArray*>(part.array))
        return spines->GetElement(0);
  return nullptr;
}

void CUnlockLocDialog::SetPartText(SPart& part, const std::string& text)
{
  auto* texts = dynamic_cast<CTextDataArray*>(part.array);
  if (STextElement* element = texts ? texts->GetElement(0) : nullptr)
    STextElement::SetText(*element, text.c_str());
}

void CUnlockLocDialog::OnShow()
{
  // Forced, because after a build or an earlier showing the emitters and shown flags have to be
  // put in the hidden state whatever m_bOfferPartsShown says.
  ShowOfferParts(false, true);
  // Clearing the offer makes CheckOffer(false) decide it anew for this restaurant. RefreshState
  // must follow, since the price getters choose between offer and normal prices by m_bOffer.
  m_bOffer = false;
  CheckOffer(false);
  UpdateOldPrices();
  RefreshState();
  CHUD* hud = Hud();
  if (hud)
    hud->OnDialogShown(EDialogID::UnlockLocation);
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  ShowNewsLetter();
}

void CUnlockLocDialog::ShowNewsLetter()
{
  // Without a mailbox to write to the parts stay hidden.
  const bool shown = HasNewsletterMailbox();
  if (m_pNewsLetter)
    m_pNewsLetter->SetVisible(shown);
  ForEachPart(PartNewsLetterText, [shown](SPart& part) { part.shown = shown; });
}

// Rebuilds the price state, info button, gift animations and unlock button from the save data and
// current prices. It doesn't decide the offer itself, so CheckOffer can call it without recursion.
void CUnlockLocDialog::RefreshState()
{
  m_bExperienceMet = false;
  ForEachPart(PartDownloadable, [](SPart& part) { part.shown = false; });
  ForEachPart(PartProgress, [this](SPart& part) { SetPartText(part, "0%"); });
  if (m_pUnlock) {
    m_pUnlock->SetVisible(true);
    m_pUnlock->StopEffects();
  }
  const int coins = CoinPrice(), gems = GemPrice();
  // Uses the prices in force, so an offer can change the state: normal prices of 500 coins and 10
  // gems give PriceCoinsAndGems, while an offer of 300 coins and 0 gems gives PriceCoins. With
  // both at 0 it is PriceFree.
  m_iPriceState = coins > 0 && gems > 0 ? PriceCoinsAndGems : coins > 0 ? PriceCoins : gems > 0 ? PriceGems : PriceFree;
  if (m_pInfo)
    m_pInfo->SetState(Available, true);
  const SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  // Reaching the level exactly is enough. Without a save record the level counts as not met, which
  // leaves the unlock button disabled. The info button, which explains the level, is hidden once
  // it is met.
  if (save && save->xpLevel >= m_iRequiredLevel) {
    m_bExperienceMet = true;
    if (m_pInfo)
      m_pInfo->SetState(Hidden, true);
  }
  if (IsGifted()) {
    const std::pair<int, const char*> gifts[] = {{PartGiftBox, "GiftBox_Bounce"}, {PartBalloons, "Balloons"}};
    for (const auto& [flag, animation] : gifts)
      if (SSpineElement* spine = Spine(flag)) {
        if (spine->animation)
          spine->animation->SetAnimation(animation, true, 0);
        spine->visible = true;
      }
    // These record whether the layout really has the animation. With just one of the two present,
    // IsDrawn keeps the gift glow and the gift text hidden, as they need both.
    m_bGiftBoxShown = Spine(PartGiftBox) != nullptr;
    m_bBalloonsShown = Spine(PartBalloons) != nullptr;
  }
  ShowNewsLetter();
  if (m_pUnlock) {
    // m_bExperienceMet can be true only if the owner gave a save record, so m_pOwner needs no
    // check of its own after it.
    if (m_bExperienceMet && m_pOwner->CanAfford(unsigned(coins), unsigned(gems))) {
      m_pUnlock->SelectSet(1);
      m_pUnlock->m_iEventId = int(EUserEventType::UnlockLocation);
      m_pUnlock->SetState(Available, true);
      m_pUnlock->PlayEffects(WhileActive, true);
    } else {
      m_pUnlock->m_iEventId = 0;
      m_pUnlock->SelectSet(0);
      m_pUnlock->SetState(Disabled, true);
    }
  }
  UpdatePriceTexts();
}

// Recomputes the visibility of the price and level texts from the tags, then fills in the numbers.
// IsDrawn trusts the shown flag set here, so this has to run again whenever the prices, the price
// state or the level check change.
void CUnlockLocDialog::UpdatePriceTexts()
{
  for (SPart& part : m_parts) {
    if (part.kind != L::OBJECT_TEXT || !IsPriceOrXPText(part.flag))
      continue;
    part.shown = PassesState(part) && MatchesPlace(part);
    if (!part.shown)
      continue;
    if (part.flag == PartCoins)
      SetPartText(part, Number(CoinPrice()));
    else if (part.flag == PartGems)
      SetPartText(part, Number(GemPrice()));
    else if (m_bExperienceMet)
      part.shown = false;
    else
      // The text comes from content: only its one number is filled in.
      SetPartText(part, FormatNumbers(part.format.c_str(), {m_iRequiredLevel}));
  }
  UpdateOldPrices();
}

// The normal prices, set beside the offer ones. Without an offer the texts are hidden, so they are
// left as they are.
void CUnlockLocDialog::UpdateOldPrices()
{
  if (!m_bOffer)
    return;
  ForEachPart(PartOldCoins, [this](SPart& part) { SetPartText(part, Number(m_iCoins)); });
  ForEachPart(PartOldGems, [this](SPart& part) { SetPartText(part, Number(m_iGems)); });
}

// Restaurants whose access is 0 are passed over, and the first other one settles the matter. If 3
// has access 0 while 5 and 6 don't, restaurant 5 decides: a dialog for 5 can get the offer, one
// for 6 gets false even with a sale running.
bool CUnlockLocDialog::DecideOffer() const
{
  IOffersManager* offers = m_pOwner ? m_pOwner->GetOffersMan() : nullptr;
  // An end time equal to the current second already counts as over.
  if (!offers || m_iLocation <= 0 || int64_t(GameSecondsNow()) >= int64_t(offers->GetCurrentOfferEnd()))
    return false;
  const IServerManager* server = m_pOwner->GetServerManager();
  const SSaveData* save = m_pOwner->GetSaveData();
  for (int restaurant : kOfferRestaurants) {
    // A game without one of them has no location offer.
    const auto& locations = m_pOwner->GetLocations();
    const auto found = std::find_if(locations.begin(), locations.end(),
                                    [restaurant](const SLocation& location) { return location.Nr == restaurant; });
    if (found == locations.end())
      return false;
    if (found->access == 0)
      continue;
    // Restaurants 5 and 6 sell again only for a location offer not used yet.
    const bool fresh = restaurant == 3 || (server && save && server->GetLocationOfferId() != save->saleOfferId);
    return offers->IsSaleRunning(restaurant) && fresh && restaurant == m_iLocation;
  }
  return false;
}

// With decideAgain false an applied offer is kept without asking DecideOffer again, and only its
// access and remaining time are checked. With true it has to qualify afresh, as the offer events
// demand.
void CUnlockLocDialog::CheckOffer(bool decideAgain)
{
  const bool before = m_bOffer;
  if (decideAgain)
    m_bOffer = false;
  if (!m_bOffer)
    m_bOffer = DecideOffer();
  IOffersManager* offers = m_pOwner ? m_pOwner->GetOffersMan() : nullptr;
  const int64_t remaining = offers ? int64_t(offers->GetCurrentOfferEnd()) - GameSecondsNow() : 0;
  if (m_bOffer && Access() != 0 && remaining > 0) {
    std::string clock;
    // The whole span in hours: a day count would wrap.
    FormatString(clock, "%02d:%02d:%02d", int(remaining / 3600), int(remaining % 3600 / 60), int(remaining % 60));
    ForEachPart(PartTimer, [&](SPart& part) { SetPartText(part, clock); });
    ShowOfferParts(true, false);
  } else {
    ShowOfferParts(false, false);
    m_bOffer = false;
  }
  // Compares with the value at entry, so an offer that is dropped and granted again within one
  // call causes no refresh. While closed nothing is refreshed, as OnShow will do it.
  if (m_bOffer != before && m_bOpen)
    RefreshState();
}

void CUnlockLocDialog::ShowOfferParts(bool show, bool force)
{
  // CheckOffer comes here several times a second; without this return a running offer would
  // restart its emitters on each check.
  if (show == m_bOfferPartsShown && !force)
    return;
  m_bOfferPartsShown = show;
  for (SPart& part : m_parts) {
    if (!(part.flag & kOfferParts))
      continue;
    part.shown = show;
    auto* effects = part.kind == L::OBJECT_EFFECT ? dynamic_cast<CEffectDataArray*>(part.array) : nullptr;
    SEffectElement* element = effects ? effects->GetElement(0) : nullptr;
    if (!element || !element->emitter)
      continue;
    if (show) {
      element->emitter->SetLoopMode(1);
      element->emitter->Restart();
    } else {
      element->emitter->Stop();
    }
  }
}

// PriceFree doubles as the tag of parts with no requirement, so it passes in each state, as does
// Current. Other tags must equal the price state exactly.
bool CUnlockLocDialog::PassesState(const SPart& part) const
{
  return part.require == m_iPriceState || part.require == PriceFree || part.require == Current;
}

bool CUnlockLocDialog::MatchesPlace(const SPart& part) const { return part.place == m_iLocation || part.place == -1; }

bool CUnlockLocDialog::IsDrawn(const SPart& part) const
{
  const bool bothGifts = m_bGiftBoxShown && m_bBalloonsShown;
  if (!part.shown)
    return false;
  switch (part.kind) {
  case L::OBJECT_SPRITE2D:
    if (!MatchesPlace(part) || !PassesState(part))
      return false;
    if (part.flag == PartFrameRed)
      return !m_bExperienceMet;
    // The food picture gives way as soon as either gift animation is there, whereas the glow waits
    // for both.
    if (part.flag == PartFood)
      return !m_bGiftBoxShown && !m_bBalloonsShown;
    if (part.flag == PartGiftGlow)
      return bothGifts;
    return true;
  case L::OBJECT_TEXT:
    // Asked before the place test, so the gift text appears for whichever restaurant is a gift.
    if (Is(GetPropertyUIRestUnlockScreenPart(part.object), "Text_Gift"))
      return bothGifts;
    if (!MatchesPlace(part))
      return false;
    // Price, level and offer texts skip the state test because their shown flag already holds the
    // decision, made in UpdatePriceTexts or ShowOfferParts.
    return IsPriceOrXPText(part.flag) || (part.flag & kOfferParts) || PassesState(part);
  case L::OBJECT_SPINEANIM:
    return (part.flag == PartGiftBox && m_bGiftBoxShown) || (part.flag == PartBalloons && m_bBalloonsShown);
  default:
    return true;
  }
}

// Looks through the parts alone, so an object that became a button gives false.
bool CUnlockLocDialog::WouldDraw(const IObject* object) const
{
  for (const SPart& part : m_parts)
    if (part.object == object)
      return m_bVisible && IsDrawn(part);
  return false;
}

// Returns the text the element holds even while the part is hidden; an object without a text
// element gives an empty string.
std::string CUnlockLocDialog::GetShownText(const IObject* object) const
{
  for (const SPart& part : m_parts)
    if (auto* texts = part.object == object ? dynamic_cast<CTextDataArray*>(part.array) : nullptr)
      if (STextElement* element = texts->GetElement(0))
        return element->text;
  return {};
}

void CUnlockLocDialog::Render()
{
  if (!m_bVisible)
    return;
  // Parts come first, so the buttons lie over them.
  for (const SPart& part : m_parts)
    if (IsDrawn(part))
      part.array->Render();
  for (CButtonNode* button : {m_pUnlock, m_pClose, m_pInfo, m_pNewsLetter})
    if (button && button->IsVisible())
      button->Draw();
}

void CUnlockLocDialog::Update(float dt)
{
  m_root.Update(dt);
  m_fOfferTick += dt;
  if (m_fOfferTick > kOfferCheckPeriod) {
    // The new period starts with this frame's time already counted. At 0.03 seconds a frame the
    // first check falls on the fourth frame, at 0.12, and the following ones come every third
    // frame.
    m_fOfferTick = dt;
    CheckOffer(false);
  }
  if (m_pUnlock)
    m_pUnlock->Update(dt);
}

bool CUnlockLocDialog::OnPointerUp(const Vector2& point)
{
  if (!m_bVisible)
    return false;
  // The release on the unlock button is caught here before the button handles it, because the
  // argument must be filled and the server told before the unlock event goes out.
  if (m_pUnlock && m_pUnlock->IsVisible() && m_pUnlock->m_state == Pressed && m_pUnlock->HitTest(point)) {
    // The argument carries the restaurant in the dialog id field, and 1 or 0 in the state field
    // for the offer price or the normal one.
    m_unlockArg.m_iDialogId = m_iLocation;
    m_unlockArg.m_iStateId = m_bOffer ? 1 : 0;
    // While no set is current yet, the id last requested stands in for it.
    const int set = m_pUnlock->m_pCurrentSet ? m_pUnlock->m_pCurrentSet->id : m_pUnlock->m_iRequestedSetId;
    if (set != 2) {
      if (IServerManager* server = m_pOwner->GetServerManager())
        server->SendPurchaseItem(m_iLocation, "location", "", m_bOffer ? 1 : 0);
      UnlockCompleted();
    } else if (!m_pOwner->GetSaveData() || m_pOwner->GetSaveData()->xpLevel < m_iRequiredLevel) {
      m_pUnlock->SetState(m_pUnlock->m_state, true);
    } else {
      // The shop opens on what is short.
      const int event = m_pUnlock->m_iEventId;
      // The event id is taken away during the release, so that the button finishes its press
      // without posting the unlock event, and is put back afterwards.
      m_pUnlock->m_iEventId = 0;
      m_pUnlock->OnPointerUp(point);
      m_pUnlock->m_iEventId = event;
      // Called for its effect, not its answer: the result is dropped and the shop is opened right
      // after.
      m_pOwner->CanAfford(unsigned(CoinPrice()), unsigned(GemPrice()));
      CDialogArg shop;
      shop.m_iDialogId = EDialogID::EnterShop;
      shop.m_bFlag = true;
      Send(int(EUserEventType::ShowDialog), &shop);
    }
    return true;
  }
  for (CButtonNode* button : {m_pNewsLetter, m_pClose, m_pInfo}) {
    if (!button || !button->OnPointerUp(point))
      continue;
    if (button == m_pNewsLetter)
      SendSubscriptionMail();
    // Leaving by the close button also ends the challenge state; the close after a purchase
    // doesn't pass through here.
    if (button == m_pClose)
      if (IChallengeManager* challenges = m_pOwner ? m_pOwner->GetChallengeManager() : nullptr)
        challenges->SetInChallenge(false);
    return true;
  }
  return false;
}

void CUnlockLocDialog::UnlockCompleted()
{
  // Copied first because closing can lead to ReleaseLayout, which zeroes both members while the
  // steps below still need them.
  const int restaurant = m_iLocation;
  const bool offer = m_bOffer;
  if (m_pUnlock) {
    // Its own release posts event 27 with the argument: the map charges the
    // price and opens the restaurant.
    m_pUnlock->SetState(Pressed, true);
    // Pressed state and a point at the button's centre make this a full press and release, so the
    // method also works when no finger was on the button.
    m_pUnlock->OnPointerUp(m_pUnlock->GetCenter());
  }
  m_pOwner->GetAchievementsMan()->OnGameEvent(kRestaurantUnlockedEvent);
  m_pOwner->GetSoundLoader()->PlayUISound(Sound_Unlock_Location, 0);
  // The effects follow what was paid: an offer of 300 coins and 0 gems asks for the coin effect
  // alone, even if the normal price includes gems.
  if (IHUD* hud = m_pOwner->GetHUD())
    hud->PlayEarnEffects((offer ? m_iOfferCoins : m_iCoins) > 0, (offer ? m_iOfferGems : m_iGems) > 0);
  Close(true);
  // The map the save record names, as the dialogs go back there.
  SSelectionMapEntry* saved = m_pOwner->GetSavedSelectionState();
  if (auto* map = saved ? dynamic_cast<CRestaurantSelection*>(saved->state) : nullptr)
    map->OpenRestaurantInfo(restaurant);
  // A gift that has been taken up gets its ring entry set to 0; slot 2, for example, is the entry
  // at kGiftRingFirst + 2.
  if (CIntArrayInfoSaver* info = m_pOwner->GetInfoSaver())
    if (const int slot = info->FindGift(restaurant); slot >= 0)
      info->GiftRingGroup().Set(CIntArrayInfoSaver::kGiftRingFirst + size_t(slot), 0);
}

void CUnlockLocDialog::OnEvent(const Ulmara::SEvent* event)
{
  // The handlers are added when the layout is built, so events can arrive before the dialog is
  // open or names a restaurant.
  if (!event || !m_bOpen || m_iLocation <= 0)
    return;
  switch (EUserEventType(event->id)) {
  case EUserEventType::EarnedGems:
  case EUserEventType::CoinsAddedToBalance:
  case EUserEventType::CoinsRemovedFromBalance:
    if (Access() == 0)
      return;
    RefreshState();
    return;
  case EUserEventType::OfferOpened:
  case EUserEventType::OfferTimeEnded:
  case EUserEventType::OffersRefresh:
    CheckOffer(true);
    // CheckOffer refreshes only when the offer flag changed; the texts are written in any case.
    UpdatePriceTexts();
    return;
  case EUserEventType::NewsletterSubscribed:
    // Unsaved, the confirmation after the next start would never come.
    if (SSaveData* save = m_pOwner->GetSaveData()) {
      save->unlockDialogFlag = 1;
      m_pOwner->SetSaveDirty();
    }
    return;
  default:
    return;
  }
}

// Can be called repeatedly: the flag makes a second call, such as the destructor's after a normal
// close, do nothing.
void CUnlockLocDialog::OnClosed()
{
  if (!m_bSubscribed || !m_pDispatcher)
    return;
  Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
  m_pDispatcher->RemoveHandler(this);
  m_bSubscribed = false;
}

void CUnlockLocDialog::Clear()
{
  CBaseDialogNode::Clear();
  // The emitters are stopped while their arrays still exist, before m_root lets go of them.
  for (SPart& part : m_parts)
    if (auto* effects = part.kind == L::OBJECT_EFFECT ? dynamic_cast<CEffectDataArray*>(part.array) : nullptr)
      if (SEffectElement* element = effects->GetElement(0); element && element->emitter)
        element->emitter->Stop();
  m_parts.clear();
  m_root.Clear();
  // The base owns the buttons and has been cleared above, so these pointers must not outlive it;
  // Render and OnPointerUp test them for null.
  m_pNewsLetter = m_pUnlock = m_pClose = m_pInfo = nullptr;
  m_bGiftBoxShown = m_bBalloonsShown = false;
}

void CUnlockLocDialog::SetOffset(const Vector2& offset)
{
  // Taken before the base call, while m_offset still has the old position. Going from 10 to 30
  // moves the arrays by 20, and setting 30 again moves them by 0.
  const Vector2 delta{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  m_root.MoveBy(delta);
}

void CUnlockLocDialog::ReleaseLayout()
{
  CBaseDialogNode::ReleaseLayout();
  // The next opening names its restaurant again.
  m_iLocation = 0;
  m_bOffer = false;
}

} // namespace Ovenfly
