/*
 * Offers a restaurant challenge and, once the player accepts, takes the price, marks the block as
 * participating and leads into the restaurant. Sort distributes the layout's objects into buttons,
 * the countdown and the lists for the normal, downloading and failed views, which ShowError later
 * switches between. Events arrive from BuildFromLayout until OnClosed or destruction, and keep the
 * participate button in step with the wallet. Update refreshes the countdown while the challenge
 * runs and closes the dialog once it doesn't.
 */
#include "Src/Dialogs/Events/ovChallengeStartDialog.h"

#include <algorithm>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// The balance events repeat the affordability test; the download events enter the restaurant or
// show an error. OnEvent needs a case for each id listed here.
constexpr int kChallengeStartDialogEvents[] = {int(EUserEventType::EarnedGems),         int(EUserEventType::CoinsRemovedFromBalance),
                           int(EUserEventType::CoinsAddedToBalance), int(EUserEventType::LocationDownloaded),
                           int(EUserEventType::LocationDownloadFailed),
                           int(EUserEventType::DlcFileDownloadFailed)};
constexpr float kCountdownPeriod = 1.0f;

// An object that isn't text, or a text without characters, gives an empty string, as std::string
// can't be built from null.
std::string TextOf(IObject* object)
{
  auto* text = dynamic_cast<L::CTextObject*>(object);
  return text && text->GetText() ? text->GetText() : "";
}

} // namespace

CChallengeStartDialog::CChallengeStartDialog(CGameData* gameData)
  : CChallengeDialogBase("ChallengeStart", EDialogID::ChallengeStart, kLayoutName, gameData)
{
}

// The dispatcher was handed a raw pointer to this dialog, so the handler is removed here even if
// OnClosed was not called.
CChallengeStartDialog::~CChallengeStartDialog() { Subscribe(false); }

// Repeated calls with the same value do nothing, so OnClosed and the destructor can both
// unsubscribe. The dispatcher's lock is held while its handlers change.
void CChallengeStartDialog::Subscribe(bool on)
{
  if (!m_pDispatcher || on == m_bSubscribed)
    return;
  Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
  if (on)
    for (int id : kChallengeStartDialogEvents)
      m_pDispatcher->AddHandler(this, id);
  else
    m_pDispatcher->RemoveHandler(this);
  m_bSubscribed = on;
}

// Hours are not wrapped into days: 90061 seconds give 25 hours, 1 minute and 1 second. At 0 or
// below the outputs are left untouched.
bool CChallengeStartDialog::SplitTimeLeft(int64_t seconds, int& hours, int& minutes, int& secs)
{
  if (seconds <= 0)
    return false;
  // Whole hours: a window of 31 days or more still counts right.
  hours = int(seconds / 3600);
  minutes = int(seconds % 3600 / 60);
  secs = int(seconds % 60);
  return true;
}

// With no time left the last text stays on screen; Update closes the dialog when the challenge
// stops running.
void CChallengeStartDialog::RefreshCountdown()
{
  int hours = 0, minutes = 0, seconds = 0;
  if (m_pCountdown &&
      SplitTimeLeft(Challenge().GetEndTime() - Challenge().GetCurrentTime(), hours, minutes, seconds))
    SetPlainText(m_pCountdown, FormatNumbers(m_countdownFormat.Get().c_str(), {hours, minutes, seconds}).c_str());
}

// Each object joins m_view, whether text or picture, so that ShowError can hide it. An amount
// below 1 hides only the text here.
void CChallengeStartDialog::ShowAmount(IObject* object, int amount)
{
  m_view.push_back(object);
  if (object->GetTypeID() != L::OBJECT_TEXT)
    return;
  if (amount < 1)
    object->SetVisible(false);
  else
    SetPlainText(object, FormatNumbers("%d", {amount}).c_str());
}

// Handles one object at a time; Walk calls it for nested objects before their parent. Objects
// without a challenge screen part can still belong to the download or failure view, which is why
// they are tested by their state property first.
void CChallengeStartDialog::Sort(IObject* object)
{
  if (!AcceptLayoutObject(object)) {
    if (object)
      object->SetVisible(false);
    return;
  }
  const char* part = GetPropertyUIChallengeScreenPart(object);
  const int kind = object->GetTypeID();
  if (!*part) {
    const char* state = GetPropertyUIRestUnlockRequireState(object);
    if (Is(state, "Downloading")) {
      // Packs are never downloaded here: the view stays hidden.
      object->SetVisible(false);
      m_downloading.push_back(object);
      if (kind == L::OBJECT_TEXT && Is(GetPropertyUIRestUnlockScreenPart(object), "Text_Progress"))
        SetPlainText(object, "0%");
    } else if (Is(state, "DownloadingFailed")) {
      object->SetVisible(false);
      m_failed.push_back(object);
      if (kind == L::OBJECT_SPRITE2D)
        m_pFailureSprite = object;
    }
    return;
  }
  const SChallengeAmounts price = Challenge().GetPrice(), reward = Challenge().GetReward();
  if (Is(part, "Button_Close") || Is(part, "Button_Participate")) {
    const bool close = Is(part, "Button_Close");
    // The participate label stays a separate visible text in m_view, while the other objects of
    // both buttons are hidden below and the button nodes are drawn by Render.
    if (kind == L::OBJECT_TEXT && !close) {
      m_view.push_back(object);
      return;
    }
    object->SetVisible(false);
    if (kind == L::OBJECT_DUMMY)
      return;
    if (close && !m_pClose) {
      m_pClose = CreateButton("Button_Close", object, int(EUserEventType::CloseDialog), nullptr);
    } else if (!close && !m_pParticipate) {
      m_pParticipate = CreateButton(object->GetName(), object, 0, nullptr);
      // Set 1 is only the starting look; BuildFromLayout runs TestAffordable once the layout is
      // sorted and may change it to set 2.
      m_pParticipate->SelectSet(1);
      m_pParticipate->SetState(Available);
    }
  } else if (Is(part, "Screen_Item")) {
    const int id = GetPropertyUIID(object);
    // A text with no restaurant id is the countdown; one with this restaurant's id holds the
    // phrase for the number of levels.
    if (id == -1 && kind == L::OBJECT_TEXT) {
      m_view.push_back(object);
      m_pCountdown = object;
      // The phrase is taken before the first refresh, which replaces the object's text with the
      // formatted time.
      m_countdownFormat.Take(object);
      RefreshCountdown();
    } else if (id != -1 && id != Challenge().GetLocation()) {
      object->SetVisible(false);
    } else if (id != -1 && kind == L::OBJECT_TEXT) {
      // The object's own text serves as the format, so the level count is put in once and the
      // result overwrites the phrase.
      SetPlainText(object, FormatNumbers(TextOf(object).c_str(), {Challenge().GetLevelCount()}).c_str());
      m_view.push_back(object);
    }
  } else if (Is(part, "Coins")) {
    ShowAmount(object, price.coins);
  } else if (Is(part, "Gems")) {
    ShowAmount(object, price.gems);
  } else if (Is(part, "Text_Reward_Coins")) {
    ShowAmount(object, reward.coins);
  } else if (Is(part, "Text_Reward_Gems")) {
    ShowAmount(object, reward.gems);
  }
}

void CChallengeStartDialog::AddLayoutRootObject(IObject* object)
{
  Walk(object, [this](IObject* item) { Sort(item); });
}

bool CChallengeStartDialog::BuildFromLayout()
{
  if (!CBaseDialogNode::BuildFromLayout())
    return false;
  m_bClosed = false;
  // Needs the participate button, which exists only after the base has passed the layout's objects
  // to Sort.
  TestAffordable();
  Subscribe(true);
  return true;
}

// Both currencies must cover the price, and without a save view the answer is false. With 300
// coins against a price of 500 the result is false, however many gems there are.
bool CChallengeStartDialog::TestAffordable()
{
  const SChallengeAmounts price = Challenge().GetPrice();
  const SSaveDataView* save = m_pOwner ? m_pOwner->GetSaveView() : nullptr;
  const bool affordable =
      save && int64_t(save->Coins()) >= price.coins && int64_t(save->Gems()) >= price.gems;
  // A button with input disabled keeps its look, but the returned result is still current.
  if (m_pParticipate && m_pParticipate->m_bInputEnabled)
    m_pParticipate->SelectSet(affordable ? 1 : 2);
  return affordable;
}

void CChallengeStartDialog::Update(float dt)
{
  if (Challenge().IsRunning()) {
    m_fCountdownTimer -= dt;
    if (m_fCountdownTimer <= 0.0f) {
      // The timer starts at 0, so the first update refreshes at once. Restarting at a full second
      // adds no error to the time shown, because each refresh computes it from the challenge
      // clock.
      m_fCountdownTimer = kCountdownPeriod;
      if (m_pCountdown && m_pCountdown->IsVisible())
        RefreshCountdown();
    }
    return;
  }
  Challenge().OnEndedWhileOpen();
  Challenge().SetJoining(false);
  if (IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr)
    dialogs->CloseDialog(m_iKind, false);
}

// Expects an owner and a price already found affordable; OnPointerUp checks both. The block is
// marked and the price taken before EnterRestaurant, which may close this dialog or switch the
// screen.
void CChallengeStartDialog::Join()
{
  const SChallengeAmounts price = Challenge().GetPrice();
  Challenge().SetJoining(true);
  // The information the challenge's restaurant opens with on the map shows
  // the challenge taken part in: its clock, its levels played and its reward.
  Challenge().ShowInRestaurantInfo();
  IDialogManager* dialogs = m_pOwner->GetDialogManager();
  if (dialogs)
    dialogs->SetRestaurantInfoLocation(Challenge().GetLocation());
  // Only a locked level is opened, from below 0 to 0; a result already at 0 or higher is kept.
  if (int32_t* first = LevelResult(0); first && *first < 0)
    *first = 0;
  if (SLocationSave* block = Block())
    StateWord(*block) = kParticipating;
  // A negative price is raised to 0 before the conversion, since -1 as unsigned would become a
  // huge amount.
  m_pOwner->SpendCoins(unsigned(std::max(price.coins, 0)), true);
  m_pOwner->SpendGems(unsigned(std::max(price.gems, 0)), true);
  if (auto* hud = dynamic_cast<CHUD*>(m_pOwner->GetHUD()))
    hud->PlaySpendEffects(price.coins != 0, price.gems != 0);
  m_pOwner->SetSaveDirty();
  m_pOwner->GetSoundLoader()->PlayUISound(Sound_Unlock_Location, 0);
  EnterRestaurant();
}

// If the restaurant's screen is already current, only the dialog closes. Otherwise the screen is
// stored as the save's selection and requested by event. SetEntered follows in both cases, and
// also when no location entry matches.
void CChallengeStartDialog::EnterRestaurant()
{
  const int location = Challenge().GetLocation();
  const SAppStateEntry* screen = nullptr;
  for (const SLocation& entry : m_pOwner->GetLocations())
    if (entry.Nr == location)
      screen = entry.appState;
  if (screen && screen->kind == m_pOwner->m_iCurrentAppStateKind) {
    if (IDialogManager* dialogs = m_pOwner->GetDialogManager())
      dialogs->CloseDialog(m_iKind, false);
  } else if (screen) {
    if (SSaveDataView* save = m_pOwner->GetSaveView())
      save->SelectionState() = screen->kind;
    CDialogArg arg;
    arg.m_iStateId = screen->kind;
    if (Ulmara::CEventDispatcher* dispatcher = m_pOwner->GetDispatcher())
      dispatcher->Send(int(EUserEventType::ShowAppState), &arg);
  }
  Challenge().SetEntered();
}

// The price is tested again at the release, so the decision uses the present balance and not the
// button's look. The return value is false in every case.
bool CChallengeStartDialog::OnPointerUp(const Vector2& point)
{
  if (!m_pOwner)
    return false;
  CButtonNode* taken = ReleasedButton(point);
  if (taken && taken == m_pParticipate) {
    if (TestAffordable()) {
      SendChallenge("participate");
      Join();
    } else {
      const SChallengeAmounts price = Challenge().GetPrice();
      const SSaveDataView* save = m_pOwner->GetSaveView();
      const int64_t coins = save ? int64_t(save->Coins()) : 0, gems = save ? int64_t(save->Gems()) : 0;
      // Each flag covers its own currency: with 300 coins and 20 gems against a price of 500 and
      // 10, only the coin flag is set.
      m_pOwner->SetShortage(coins < price.coins, gems < price.gems);
      CDialogArg arg;
      arg.m_iDialogId = EDialogID::EnterShop;
      if (Ulmara::CEventDispatcher* dispatcher = m_pOwner->GetDispatcher())
        dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
    }
  } else if (taken && taken == m_pClose) {
    // Closing itself comes from the CloseDialog event the button was created with; only the
    // joining mark is taken back here.
    Challenge().SetJoining(false);
  }
  return false;
}

bool CChallengeStartDialog::IsBusy() const
{
  return m_bOpen && std::any_of(m_downloading.begin(), m_downloading.end(),
                                [](const IObject* object) { return object->IsVisible(); });
}

void CChallengeStartDialog::ShowError(const char* name)
{
  for (IObject* object : m_view)
    object->SetVisible(false);
  for (IObject* object : m_downloading)
    object->SetVisible(false);
  for (IObject* object : m_failed)
    object->SetVisible(Is(GetPropertyUIRestUnlockScreenPart(object), name));
  if (m_pParticipate)
    m_pParticipate->SetVisible(false);
  // Comes after the loop over m_failed, which also holds this sprite and hides it when its part
  // name differs from the error's.
  if (m_pFailureSprite)
    m_pFailureSprite->SetVisible(true);
}

void CChallengeStartDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (!event || !m_bOpen || !m_pOwner)
    return;
  switch (EUserEventType(event->id)) {
  case EUserEventType::EarnedGems:
  case EUserEventType::CoinsAddedToBalance:
  case EUserEventType::CoinsRemovedFromBalance:
    TestAffordable();
    return;
  case EUserEventType::LocationDownloaded: {
    const SLocationSave* block = Block();
    const auto* arg = dynamic_cast<const CIntArg*>(event->args);
    // A download counts only if it is this challenge's restaurant, the challenge is available
    // there and the block's access is 0.
    if (block && block->challengeAvailable >= 1 && block->access == 0 && arg &&
        arg->m_iValue == Challenge().GetLocation())
      EnterRestaurant();
    return;
  }
  case EUserEventType::LocationDownloadFailed:
  case EUserEventType::DlcFileDownloadFailed:
    if (const auto* arg = dynamic_cast<const CIntArg*>(event->args))
      ShowError(arg->m_iValue == 1   ? "Text_No_Internet_Error"
                : arg->m_iValue == 2 ? "Text_Storage_Error"
                                     : "Text_Unknown_Error");
    return;
  default:
    return;
  }
}

void CChallengeStartDialog::Render()
{
  if (!m_bVisible)
    return;
  CBaseDialogNode::Render();
  // Buttons are drawn after the base has rendered, so they appear on top of it.
  for (auto* node = m_buttons.head; node; node = node->next)
    if (node->payload && node->payload->IsVisible())
      node->payload->Draw();
}

void CChallengeStartDialog::OnClosed() { Subscribe(false); }

void CChallengeStartDialog::Clear()
{
  CBaseDialogNode::Clear();
  // These point into the layout or the base's button list, so they are only dropped. The vectors
  // are emptied too, or a rebuilt layout would add to stale pointers.
  m_pClose = m_pParticipate = nullptr;
  m_fCountdownTimer = 0.0f;
  m_pCountdown = m_pFailureSprite = nullptr;
  m_countdownFormat.Clear();
  m_view.clear();
  m_failed.clear();
  m_downloading.clear();
}

} // namespace Ovenfly
