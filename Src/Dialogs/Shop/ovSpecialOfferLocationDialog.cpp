/*
 * Sells the restaurant on offer at its reduced price while a countdown runs, then switches to an
 * "ended" look. Building sorts the layout objects into groups by look and restaurant, and tags the
 * texts that change. ShowRunning picks the restaurant, shows its groups and fills in the prices;
 * Update runs the clock and calls ShowEnded when time is up. Releasing the unlock button either
 * buys or leads to the shop. Most methods depend on m_iRestaurant and m_bEnded, so these must be
 * set before the groups are applied.
 */
#include "Src/Dialogs/Shop/ovSpecialOfferLocationDialog.h"

#include <algorithm>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/HUD/ovHUDButtonStates.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovServerManager.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveDataView.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// The restaurants whose running elements only show while they are on sale;
// an element's group is its look plus eight times its restaurant's place
// here (0 for every other "UI_ID").
constexpr int kSpecialOfferLocationDialogSaleRestaurants[] = {3, 5, 6};
// The button groups lie above the layout groups: as long as a look stays below 8, look + 8 * 3 is
// at most 31.
constexpr int kCloseGroup = 40, kUnlockGroup = 41;
// The unlock button's two appearances: the offer price can be paid, or the balance is short.
constexpr int kUnlockSet = 1, kShortSet = 2;

// Gives 1, 2 and 3 for restaurants 3, 5 and 6, and 0 for others such as 4. The bound of 3 is
// repeated in ApplyGroups, so a longer table needs both changed.
int RestaurantClass(int uiId)
{
  for (int i = 0; i < 3; ++i)
    if (uiId == kSpecialOfferLocationDialogSaleRestaurants[i])
      return i + 1;
  return 0;
}

int GroupOf(int look, const IObject* object) { return look + 8 * RestaurantClass(GetPropertyUIID(object)); }

// The look chooses the element's group; the tag ends up in its flags, where SetTaggedText finds
// it. Tag 0 marks an element that is not looked up.
struct STagged {
  int look;
  int tag;
};

STagged TextTag(const char* part)
{
  using D = CSpecialOfferLocationDialog;
  static const struct {
    const char* part;
    STagged tagged;
  } kTexts[] = {{"Timer_Text", {D::Running, D::TimerText}},         {"Offer_Old_Coins_Text", {D::Running, D::OldCoins}},
                {"Offer_Old_Gems_Text", {D::Running, D::OldGems}},   {"Offer_New_Coins_Text", {D::Running, D::NewCoins}},
                {"Offer_New_Gems_Text", {D::Running, D::NewGems}},   {"Offer_Ended_Item", {D::Ended, D::EndedText}},
                {"Offer_Running_Item", {D::Running, 0}}};
  for (const auto& text : kTexts)
    if (Is(part, text.part))
      return text.tagged;
  return {D::Always, 0};
}

// The restaurant of the backend's offer and the offers' end, from the
// server and offers managers.
class CGameRestaurantOffer : public IRestaurantOffer {
public:
  explicit CGameRestaurantOffer(CGameData* gameData) : m_pGameData(gameData) {}
  // Without a CServerManager the answer is 0, for which Prices finds nothing, and the dialog then
  // shows the offer as ended.
  int GetOfferedRestaurant() const override
  {
    const auto* server = m_pGameData ? dynamic_cast<const CServerManager*>(m_pGameData->GetServerManager()) : nullptr;
    return server ? server->GetCurrentSale() : 0;
  }
  int64_t GetEndSeconds() const override
  {
    return m_pGameData && m_pGameData->GetOffersManager() ? m_pGameData->GetOffersMan()->GetCurrentOfferEnd() : 0;
  }
  bool IsOfferOpen() const override
  {
    return m_pGameData && m_pGameData->GetOffersManager() && m_pGameData->GetOffersMan()->HasLocationOffer();
  }

private:
  // Not owned; the methods accept null.
  CGameData* m_pGameData;
};

// Calls f on the text elements of a render list, skipping arrays of other kinds and empty slots.
// The elements are passed by reference, so f can change them in place.
template <class F>
void ForEachText(const Ulmara::CList<CRenderDataArray*>& list, F f)
{
  for (auto* node = list.head; node; node = node->next)
    if (auto* texts = dynamic_cast<CTextDataArray*>(node->payload))
      for (int i = 0; i < texts->m_iCapacity; ++i)
        if (STextElement* element = texts->GetElement(i))
          f(*element);
}

} // namespace

CSpecialOfferLocationDialog::CSpecialOfferLocationDialog(CGameData* gameData)
  : CGroupedMenuDialog("SpecialOfferLocationDialog", EDialogID::SpecialOfferLocation, kLayoutName, gameData),
    m_pGameOffer(std::make_unique<CGameRestaurantOffer>(gameData))
{
  // Registration lasts from construction to destruction, not just while the dialog is open, which
  // is why OnEvent checks m_bOpen.
  if (m_pDispatcher) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    for (EUserEventType event : {EUserEventType::EarnedGems, EUserEventType::CoinsRemovedFromBalance,
                                 EUserEventType::CoinsAddedToBalance, EUserEventType::OffersRefresh,
                                 EUserEventType::OfferOpened, EUserEventType::OfferTimeEnded})
      m_pDispatcher->AddHandler(this, int(event));
  }
}

// Without this the dispatcher would be left with a pointer to a destroyed dialog. The same lock
// guards adding and removing.
CSpecialOfferLocationDialog::~CSpecialOfferLocationDialog()
{
  if (m_pDispatcher) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->RemoveHandler(this);
  }
}

// An offer source set in m_pOffer takes precedence over the game's own.
const IRestaurantOffer& CSpecialOfferLocationDialog::Offer() const { return m_pOffer ? *m_pOffer : *m_pGameOffer; }

// Looks up the price record by restaurant number, not by position. The result points into the
// owner's list, so callers fetch it anew instead of storing it. A null result also covers a
// missing owner.
const SLocation* CSpecialOfferLocationDialog::Prices() const
{
  if (!m_pOwner || m_iRestaurant <= 0)
    return nullptr;
  const auto& locations = m_pOwner->GetLocations();
  const auto found = std::find_if(locations.begin(), locations.end(),
                                  [this](const SLocation& location) { return location.Nr == m_iRestaurant; });
  return found == locations.end() ? nullptr : &*found;
}

void CSpecialOfferLocationDialog::BeforeBuild()
{
  // BuildElement binds a button only while its pointer is null, so old pointers would keep a
  // rebuild from making new buttons.
  m_pClose = m_pUnlock = nullptr;
  m_pTimerEffect = nullptr;
}

// Turns one layout object into a render element with its group and tag. Containers other than the
// two buttons add no element themselves; their children are built in their place.
void CSpecialOfferLocationDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                               std::vector<SRenderElement>& elements)
{
  const char* part = object->GetStringPropertyValue("UI_SpecialOfferLocationPart");
  const bool running = Is(part, "Offer_Running_Item");
  switch (object->GetTypeID()) {
  case L::OBJECT_SPRITE2D:
  case L::OBJECT_SPINEANIM:
    elements.emplace_back(object, x, y, scaleX, scaleY, GroupOf(running ? Running : Always, object), 0, -1);
    return;
  case L::OBJECT_TEXT: {
    const STagged tagged = TextTag(part);
    elements.emplace_back(object, x, y, scaleX, scaleY, GroupOf(tagged.look, object), tagged.tag, -1);
    return;
  }
  case L::OBJECT_EFFECT: {
    // The timer's effect belongs to the running look even without the "Offer_Running_Item" part,
    // and its tag lets AfterBuild find the emitter.
    const bool timer = Is(part, "Timer_Effect");
    elements.emplace_back(object, x, y, scaleX, scaleY, GroupOf(timer || running ? Running : Always, object),
                          timer ? TimerEffect : 0, -1);
    return;
  }
  default:
    break;
  }
  if (!IsContainer(object))
    return;
  if (Is(part, "Button_Close") && !m_pClose) {
    m_pClose = CreateButton("Button_Close", object, int(EUserEventType::CloseDialog), nullptr);
    elements.emplace_back(object, x, y, scaleX, scaleY, kCloseGroup, CloseButton, -1);
    // Returning here keeps the button's children out of the dialog's own elements. A second
    // container with the same part is treated as an ordinary one.
    return;
  }
  if (Is(part, "Button_Unlock") && !m_pUnlock) {
    // It gets -1 where the close button gets its event, because OnPointerUp decides what an unlock
    // click does.
    m_pUnlock = CreateButton("Button_Unlock", object, -1, &m_unlockArg);
    m_pUnlock->SelectSet(kUnlockSet);
    elements.emplace_back(object, x, y, scaleX, scaleY, kUnlockGroup, UnlockButton, -1);
    return;
  }
  BuildChildren(object, x, y, scaleX, scaleY, elements, [this](IObject* child) { return AcceptLayoutObject(child); });
}

void CSpecialOfferLocationDialog::AfterBuild()
{
  // The emitter is looked up in the finished render arrays, so this cannot be done in
  // BuildElement. The first tagged effect wins.
  for (auto* node = GetElements().head; node && !m_pTimerEffect; node = node->next)
    if (auto* effects = dynamic_cast<CEffectDataArray*>(node->payload))
      for (int i = 0; i < effects->m_iCapacity && !m_pTimerEffect; ++i)
        if (SEffectElement* element = effects->GetElement(i); element && element->flags == TimerEffect)
          m_pTimerEffect = element->emitter;
}

CButtonNode* CSpecialOfferLocationDialog::ButtonOfGroup(int group) const
{
  return group == kCloseGroup ? m_pClose : group == kUnlockGroup ? m_pUnlock : nullptr;
}

// Tells whether a look is shown for a given restaurant, with the same group formula as GroupOf.
bool CSpecialOfferLocationDialog::Draws(int group, int restaurant) const
{
  return IsGroupVisible(group + 8 * RestaurantClass(restaurant));
}

void CSpecialOfferLocationDialog::ApplyGroups()
{
  // With restaurant 5 on offer, the running groups of classes 0 and 2 show while those of 1 and 3
  // are hidden. Once the offer has ended, the running groups all hide and the ended ones all show,
  // whatever the restaurant.
  for (int restaurantClass = 0; restaurantClass <= 3; ++restaurantClass) {
    const bool forThisOne = restaurantClass == 0 || kSpecialOfferLocationDialogSaleRestaurants[restaurantClass - 1] == m_iRestaurant;
    SetGroupVisible(Running + 8 * restaurantClass, !m_bEnded && forThisOne);
    SetGroupVisible(Ended + 8 * restaurantClass, m_bEnded);
  }
}

void CSpecialOfferLocationDialog::SetTaggedText(int tag, const std::string& text)
{
  // Writes to every element with the tag, so a layout may show the same value in several places.
  ForEachText(GetElements(), [&](STextElement& element) {
    if (element.flags == tag)
      STextElement::SetText(element, text.c_str());
  });
}

std::string CSpecialOfferLocationDialog::GetTaggedText(int tag) const
{
  std::string found;
  ForEachText(GetElements(), [&](STextElement& element) {
    // Returns the first text that is not empty among those with the tag, or an empty string.
    if (element.flags == tag && found.empty())
      found = element.text;
  });
  return found;
}

void CSpecialOfferLocationDialog::Send(int event, Ulmara::CEventArgs* args)
{
  // The dialog's own dispatcher is used only when there is no owner; an owner without a dispatcher
  // means nothing is sent.
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->Send(event, args);
}

void CSpecialOfferLocationDialog::OnShow()
{
  PlaceAtDialogAnchor();
  if (CHUD* hud = HUDOf(m_pOwner))
    hud->OnDialogShown(EDialogID::SpecialOfferLocation);
  ShowRunning();
}

// Also runs when an offer opens or is refreshed while the dialog is up, so it has to undo all that
// ShowEnded did: the groups, the stopped effect and the hidden button.
void CSpecialOfferLocationDialog::ShowRunning()
{
  if (m_pTimerEffect) {
    m_pTimerEffect->SetLoopMode(1);
    m_pTimerEffect->Restart();
  }
  // The restaurant and the flag come before ApplyGroups, which reads both. Clearing the flag also
  // lets ShowEnded below take effect, as it returns early when the flag is set.
  m_iRestaurant = Offer().GetOfferedRestaurant();
  m_bEnded = false;
  ApplyGroups();
  if (m_pUnlock)
    m_pUnlock->SetState(Available, true);
  const SLocation* prices = Prices();
  if (!prices) {
    // Nothing to sell without the restaurant's prices.
    Platform::System::LogTagged("SpecialOfferLocation", "restaurant %d has no requirement record", m_iRestaurant);
    // Stops the effect and hides the button again, and the ended flag keeps Update and OnPointerUp
    // from selling.
    ShowEnded();
    return;
  }
  RefreshUnlockButton();
  SetTaggedText(OldCoins, std::to_string(prices->CostCoins));
  SetTaggedText(OldGems, std::to_string(prices->CostGems));
  SetTaggedText(NewCoins, std::to_string(prices->CostOfferCoins));
  SetTaggedText(NewGems, std::to_string(prices->CostOfferGems));
}

void CSpecialOfferLocationDialog::ShowEnded()
{
  // The clock, an event and a missing price record can each end the offer; only the first call
  // does the work.
  if (m_bEnded)
    return;
  m_bEnded = true;
  ApplyGroups();
  if (m_pTimerEffect)
    m_pTimerEffect->Stop();
  if (m_pUnlock)
    m_pUnlock->SetState(Hidden, true);
}

void CSpecialOfferLocationDialog::RefreshUnlockButton()
{
  const SLocation* prices = Prices();
  if (!m_pUnlock || !prices || !m_pOwner)
    return;
  // Coins are asked for first: the shop prompt names the first currency short.
  const bool affordable = m_pOwner->CanAfford(unsigned(prices->CostOfferCoins), unsigned(prices->CostOfferGems));
  // This changes only the button's appearance. OnPointerUp compares the balance again and does not
  // rely on the chosen set.
  m_pUnlock->SelectSet(affordable ? kUnlockSet : kShortSet);
}

void CSpecialOfferLocationDialog::Update(float dt)
{
  // Runs before the ended test, so the stopped effect is still updated.
  if (m_pTimerEffect)
    m_pTimerEffect->Update(dt);
  if (m_bEnded)
    return;
  // The subtraction is signed, so an end already past gives a negative number and closes the
  // offer.
  const int64_t remaining = Offer().GetEndSeconds() - int64_t(STimeValue::Unpack(GetGameTime()).seconds);
  if (remaining <= 0) {
    ShowEnded();
    return;
  }
  std::string clock;
  // 3725 seconds read 01:02:05. Hours are not split into days, so 90000 seconds read 25:00:00.
  FormatString(clock, "%02d:%02d:%02d", int(remaining / 3600), int(remaining % 3600 / 60), int(remaining % 60));
  SetTaggedText(TimerText, clock);
}

bool CSpecialOfferLocationDialog::OnPointerUp(const Vector2& point)
{
  CButtonNode* released = ReleasedButton(point);
  if (!released)
    return false;
  const SLocation* prices = Prices();
  // The release landed on a button, so it counts as handled even when there is nothing to buy.
  // Prices returns null without an owner, so m_pOwner can be used below without a test.
  if (released != m_pUnlock || m_bEnded || !prices)
    return true;
  const SSaveDataView* view = m_pOwner->GetSaveView();
  // Without a save view both balances count as 0, so a price above 0 leads to the shop.
  const uint32_t coins = view ? view->Coins() : 0, gems = view ? view->Gems() : 0;
  // Both currencies must cover their price: with 500 coins and 2 gems, a price of 400 coins and 5
  // gems is short of gems.
  if (coins >= uint32_t(prices->CostOfferCoins) && gems >= uint32_t(prices->CostOfferGems)) {
    m_unlockArg.m_iDialogId = m_iRestaurant;
    m_unlockArg.m_iStateId = 1;
    if (IServerManager* server = m_pOwner->GetServerManager())
      server->SendPurchaseItem(m_iRestaurant, "location", "", 1);
    m_pOwner->GetSoundLoader()->PlayUISound(Sound_Unlock_Location, 0);
    // The event carries the restaurant's number in m_iDialogId, filled in just above. The balance
    // is not reduced in this method.
    Send(int(EUserEventType::UnlockLocation), &m_unlockArg);
    if (IDialogManager* dialogs = m_pOwner->GetDialogManager())
      dialogs->CloseTopDialog();
    return true;
  }
  // The shortage is recorded before the event is sent, so it is in place by the time the shop
  // dialog is asked for.
  m_pOwner->SetShortage(coins < uint32_t(prices->CostOfferCoins), gems < uint32_t(prices->CostOfferGems));
  CDialogArg shop;
  shop.m_iDialogId = EDialogID::EnterShop;
  shop.m_bFlag = true;
  Send(int(EUserEventType::ShowDialog), &shop);
  return true;
}

void CSpecialOfferLocationDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (!m_bOpen || m_iRestaurant <= 0)
    return;
  switch (EUserEventType(event->id)) {
  case EUserEventType::EarnedGems:
  case EUserEventType::CoinsAddedToBalance:
  case EUserEventType::CoinsRemovedFromBalance:
    // A balance change affects only which set the button shows; the prices and the clock stay as
    // they are.
    RefreshUnlockButton();
    return;
  case EUserEventType::OfferOpened:
  case EUserEventType::OffersRefresh:
    // Asks the offer source again instead of going by the event, since either event may arrive
    // with or without an open offer.
    if (Offer().IsOfferOpen())
      ShowRunning();
    else
      ShowEnded();
    return;
  case EUserEventType::OfferTimeEnded:
    ShowEnded();
    return;
  default:
    return;
  }
}

void CSpecialOfferLocationDialog::Clear()
{
  CGroupedMenuDialog::Clear();
  // The pointers are dropped, not deleted. Update, OnPointerUp and ButtonOfGroup then find null
  // until the next build.
  m_pClose = m_pUnlock = nullptr;
  m_pTimerEffect = nullptr;
  m_bEnded = false;
}

} // namespace Ovenfly
