/*
 * Carries the present of a gift occasion from the wallet request to the refilled cupcakes. The
 * wallet's answer fixes the restaurant and the amount and raises a pending flag in the game data,
 * which RequestOpen lowers once nothing blocks the dialog. The staged layout is then sorted into
 * member pointers, BuildFromLayout wires fades, listeners and animations to them, and Update
 * drives them all. m_iClickState ties the two taps together: the first starts the reveal, and the
 * second counts only after the button's fade has ended and the card has reported itself shown, in
 * whichever order these two come. Clear takes the build down again.
 */
#include "Src/Dialogs/Events/ovHolidayDialog.h"

#include <algorithm>
#include <charconv>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/TrackEntry.h"
#include "Platform/System/Log.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Events/ovHolidayReward.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Events/ovOccasions.h"
#include "Src/Dialogs/Kit/ovStagedLayout.h"
#include "Src/Dialogs/Kit/ovTypedDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGlowHelper.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovRefillCupcakesPanel.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Rewards/ovRewardCatalog.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using SpineParams = Ulmara::CSpineAnimation::SEventFunctionParams;
using SpineListener = Ulmara::FunctionMember<CHolidayDialog, void, const SpineParams&>;

// Compared in three places: the title follows the header slot, the looping balloons play only
// once, and the title text is hidden after "Stop".
constexpr const char* kValentine = "ValentineDay";
// The config level whose refill is given when the wallet sends no usable amount.
constexpr int kRefillConfigLevel = 2;

// Null for a null object and for one that is not an effect, so the helpers below take optional
// layout parts without a check at the call.
L::CEffectObject* HolidayDialogEffect(IObject* object) { return dynamic_cast<L::CEffectObject*>(object); }

Ulmara::CSpineAnimation* Spine(IObject* object)
{
  auto* spine = dynamic_cast<L::CSpineAnimObject*>(object);
  return spine ? spine->GetAnimation() : nullptr;
}

void PlayEffect(IObject* object)
{
  if (L::CEffectObject* effect = HolidayDialogEffect(object))
    effect->EmitterStart();
}

void SetEffectLoop(IObject* object, bool loop)
{
  if (L::CEffectObject* effect = HolidayDialogEffect(object)) {
    effect->m_pLoop->SetValue(loop);
    effect->Update();
  }
}

// Emitters are moved by hand from Update; an effect that has no emitter is skipped.
void AdvanceEffect(IObject* object, float dt)
{
  L::CEffectObject* effect = HolidayDialogEffect(object);
  if (Ulmara::MagicParticles::CEmitter* emitter = effect ? effect->GetEmitter() : nullptr)
    emitter->Update(dt);
}

// The track entry and its animation may be null, so both are tested before the name is read.
bool HolidayDialogIsAnimation(const SpineParams& params, const char* name)
{
  return params.entry && params.entry->animation && params.entry->animation->Name() == name;
}

// The restaurant of a wallet occasion id "<kind>:<restaurant>:<...>"; -1
// when that field is not a whole number.
int RestaurantOfOccasionId(const std::string& id)
{
  // For "gift:3:x" the colons are at 4 and 6, so just "3" is parsed and the result is 3. Without a
  // second colon the field runs to the end of the id.
  const size_t first = id.find(':');
  if (first == std::string::npos)
    return -1;
  const size_t second = id.find(':', first + 1);
  const char* begin = id.data() + first + 1;
  const char* end = second == std::string::npos ? id.data() + id.size() : id.data() + second;
  int value = -1;
  const auto [rest, error] = std::from_chars(begin, end, value);
  // The whole field must be digits: "3a" stops before the end, an empty field and an overflow
  // report an error, and all three give -1. A negative number does parse, so the caller still
  // checks the range.
  return error == std::errc() && rest == end ? value : -1;
}

} // namespace

CHolidayDialog::CHolidayDialog(CGameData* gameData) : CStagedLayoutDialog(kLayoutName, EDialogID::HolidayDialog, gameData)
{
  // Set before any opening, as the layout's objects are requested in stages through
  // RequestStagedObjects.
  m_bLoadsInSteps = true;
  m_pLayoutResource = FindResource(kLayoutName);
}

CHolidayDialog::~CHolidayDialog()
{
  // A "get" still queued must not call a dialog that is gone.
  if (CCurrencyManager* wallet = m_pOwner ? m_pOwner->GetCurrencyManager() : nullptr)
    wallet->ForgetRequestDelegate(&m_getDelegate);
}

// The flag lives in the game data and not in the dialog, so a waiting present is not touched by
// Clear.
bool CHolidayDialog::IsPending() const { return m_pOwner && m_pOwner->m_bHolidayDialog; }

void CHolidayDialog::SetPending(bool pending)
{
  if (m_pOwner)
    m_pOwner->m_bHolidayDialog = pending;
}

bool CHolidayDialog::Qualifies(int restaurant, bool fromFirstLevel) const
{
  SSaveData* record = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  SLocationSave* block = record ? record->Location(restaurant) : nullptr;
  // Restaurant 1 passes whatever its access value is; the others need access 0.
  if (!block || restaurant == kNoGiftRestaurant || (block->access != 0 && restaurant != 1))
    return false;
  const int apparatus = GetCupcakeApparatus(restaurant);
  if (apparatus < 0)
    return false;
  const int level = GetSavedApparatusLevel(*record, restaurant, apparatus);
  // The strict test asks for the appliance's first level, the loose one for any saved level from 0
  // up. RequestOccasion uses the loose test to decide whether asking is worthwhile,
  // PickGiftRestaurant the strict one to choose.
  return fromFirstLevel ? level >= GetApparatusFirstLevel(restaurant, apparatus) : level >= 0;
}

// Each check drops the request silently, and nothing is changed until all have passed. A session
// token is needed, and a present already waiting, an open dialog or a running request must not
// have its occasion replaced.
void CHolidayDialog::RequestOccasion(const char* name)
{
  CCurrencyManager* wallet = m_pOwner ? m_pOwner->GetCurrencyManager() : nullptr;
  if (!wallet || wallet->GetSessionToken().empty() || IsPending() || !name)
    return;
  if (IOffersManager* offers = m_pOwner->GetOffersManager(); offers && offers->IsHoliday())
    return;
  // Only the first of the current occasions is asked for, so two gift occasions at the same time
  // are not requested side by side.
  if (!IsGiftOccasion(name) || IsOccasionConsumed(m_pOwner, name) || FirstOccasionName(m_pOwner) != name)
    return;
  if (m_bOpen || m_bRequestInFlight)
    return;
  // With no restaurant able to take cupcakes the server is not asked at all. The loop ends at the
  // first one that qualifies.
  bool any = false;
  for (int restaurant = 1; restaurant <= kLocationCount && !any; ++restaurant)
    any = Qualifies(restaurant, false);
  if (!any)
    return;
  // The name and the flag are set before sending, because both handlers work on them: an answer
  // arriving during the call would otherwise find the old name and have its cleared flag
  // overwritten.
  m_occasion = name;
  m_bRequestInFlight = true;
  wallet->SendOccasion("get", name, kGetAttempts, false, &m_getDelegate);
}

// Serves failure and cancellation alike. Clearing the flag lets RequestOccasion try again later.
void CHolidayDialog::OnOccasionFailed()
{
  m_bRequestInFlight = false;
  m_occasion.clear();
}

void CHolidayDialog::OnOccasionAnswer()
{
  m_bRequestInFlight = false;
  CCurrencyManager* wallet = m_pOwner ? m_pOwner->GetCurrencyManager() : nullptr;
  if (!wallet)
    return;
  // The state may have changed while the request was on its way, so the conditions for a gift are
  // tested again before the answer is used.
  if (!IsPending() && IsGiftOccasion(m_occasion.c_str()) && !IsOccasionConsumed(m_pOwner, m_occasion)) {
    // "change" holds the number of cupcakes. "5" gives 5, while "", "5x" or an overflowing number
    // falls back to the configured refill.
    const std::string change = wallet->GetExtra("occasion", "change");
    int amount = 0;
    const auto [rest, error] = std::from_chars(change.data(), change.data() + change.size(), amount);
    if (change.empty() || error != std::errc() || rest != change.data() + change.size())
      amount = m_pOwner->GetCupcakesRefill(kRefillConfigLevel).refill;
    // A parsed negative amount such as "-3" becomes 0, so a gift cannot take cupcakes away.
    m_iGiftAmount = std::max(amount, 0);
    int restaurant = -1;
    bool answered = true;
    // In active mode the server names the restaurant inside the occasion id, and an empty id means
    // no gift came with the answer. Otherwise the choice is made locally and always counts as
    // answered.
    if (wallet->IsActiveMode()) {
      m_occasionId = wallet->GetExtra("occasion", "id");
      answered = !m_occasionId.empty();
      restaurant = RestaurantOfOccasionId(m_occasionId);
    } else {
      restaurant = PickGiftRestaurant();
    }
    // A present for a restaurant that cannot take it would be consumed for
    // nothing: it waits for the next answer instead.
    const bool known = restaurant >= 1 && restaurant <= kLocationCount && restaurant != kNoGiftRestaurant;
    if (answered && known) {
      // The restaurant is stored before the flag is raised, since a pending present is opened with
      // the stored values.
      m_iGiftRestaurant = restaurant;
      SetPending(true);
    } else if (answered) {
      Platform::System::LogTagged("Holiday", "occasion %s names no restaurant for its present (\"%s\")",
                                  m_occasion.c_str(), m_occasionId.c_str());
    }
  }
  // Done on each path that has a wallet, so that the next answer is not read together with values
  // left from this one.
  wallet->ClearExtra("occasion");
}

// Picks at random but prefers restaurants that are not outgrown. With levels 45, 12 and 50 the one
// at 12 is taken whatever the shuffle gives; when all have reached 40, the last of the shuffled
// list is a random one too.
int CHolidayDialog::PickGiftRestaurant()
{
  std::vector<int> candidates;
  for (int restaurant = 1; restaurant <= kLocationCount; ++restaurant)
    if (Qualifies(restaurant, true))
      candidates.push_back(restaurant);
  ShuffleUniform(candidates);
  SSaveData* record = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  // The record needs no null check here: without one Qualifies rejects every restaurant and the
  // list is empty.
  for (int restaurant : candidates)
    if (record->Location(restaurant)->highestLevel < kOutgrownLevel)
      return restaurant;
  return candidates.empty() ? -1 : candidates.back();
}

bool CHolidayDialog::RequestOpen()
{
  if (m_bOpen || !m_pOwner)
    return false;
  IDialogManager* dialogs = m_pOwner->GetDialogManager();
  const auto open = [dialogs](int kind) { return dialogs && dialogs->IsDialogOpen(kind); };
  // A level counts as running only on the game screen in phase 0.
  const bool levelRunning = m_pOwner->m_iCurrentAppStateKind == GameScreen && m_pOwner->m_iLevelPhase == 0;
  ITutorialsManager* tutorials = m_pOwner->GetTutorialsManager();
  CCurrencyManager* wallet = m_pOwner->GetCurrencyManager();
  if (!levelRunning && !(tutorials && tutorials->IsTutorialRunning()) && !open(EDialogID::Welcome) &&
      !open(EDialogID::LootBoxIntro) && !open(EDialogID::LevelStart) &&
      !(wallet && wallet->GetActiveCurrencyDialog())) {
    // The flag is lowered before the base opens the dialog, so the same present is not opened
    // again from the flag.
    SetPending(false);
    return CBaseDialogNode::RequestOpen();
  }
  // Something is in the way: the present stays pending and the gift's restaurant and amount are
  // kept for a later call.
  SetPending(true);
  return false;
}

void CHolidayDialog::RequestStagedObjects(const std::vector<IObject*>& roots)
{
  // Created before the card, which takes a reference to it for its text groups.
  m_pGlow = std::make_unique<CGlowHelper>();
  m_bTitleFollowsHeader = m_occasion == kValentine;
  // Everything starts hidden. Sort shows again what belongs to this occasion, so parts made for
  // other occasions are neither loaded nor seen.
  for (IObject* object : roots) {
    object->SetVisible(false);
    if (IsForOccasion(object, m_occasion))
      Sort(object);
  }
  // Waits until the loop is over, because the rewards container can come anywhere among the roots.
  if (m_pRewards) {
    m_pCard = std::make_unique<CHolidayReward>(
        m_pRewards, *m_pGlow, [this] { OnCardAppeared(); }, [this] { OnCardShown(); });
    // The picture depends on the restaurant's saved cupcake level, so it is chosen while resources
    // are still being requested.
    if (SSaveData* record = m_pOwner ? m_pOwner->GetSaveData() : nullptr)
      m_pCard->PickRefillPicture(m_iGiftRestaurant, GetSavedCupcakeLevel(*record, m_iGiftRestaurant));
  }
}

// Files one layout object by its part name, requests its resource and sets its first visibility.
// Parts with shown set to false are loaded now but stay hidden until the reveal or an animation
// event needs them.
void CHolidayDialog::Sort(IObject* object)
{
  const char* part = GetPropertyUIHolidayDialogPart(object);
  const int kind = object->GetTypeID();
  bool shown = true;
  if (Is(part, "Rewards")) {
    m_pRewards = object;
    shown = false;
  } else if (Is(part, "Animation_Background")) {
    m_pBackground = object;
    shown = false;
  } else if (Is(part, "Text_Title")) {
    m_pTitle = object;
    if (kind == L::OBJECT_TEXT)
      m_pTitleText = object;
  } else if (Is(part, "InfoObject")) {
    m_infoObjects.push_back(object);
  } else if (Is(part, "Effect_Background")) {
    m_backgroundEffects.push_back(object);
  } else if (Is(part, "Effect_CentralObject")) {
    m_centralEffects.push_back(object);
  } else if (Is(part, "Button_HappyBirthday")) {
    // Three kinds of object share this part name. The first container becomes the button, a dummy
    // marks where the button stands, and a text is the label that fades with the info objects. The
    // dummy only has an effect when the container came before it.
    if (IsContainerKind(kind) && !m_pPresent) {
      m_pPresentObject = object;
      m_pPresent = new CButton(object->GetName(), object);
      m_pPresent->SetState(Available);
      m_pPresent->SelectSet(1);
      m_pPresent->SetCallback(MakeButtonCallback([this] { OnPresentClicked(); }));
      // The base's list takes the button over; m_pPresent is just a shortcut to it.
      m_buttons.PushBack(m_pPresent);
    } else if (kind == L::OBJECT_DUMMY && m_pPresentObject) {
      m_pPresentObject->SetScaleProperty({1.0f, 1.0f});
      PlaceLayoutObject(m_pPresentObject, object->GetPosition());
    } else if (kind == L::OBJECT_TEXT) {
      m_pPresentText = object;
    }
  } else if (Is(part, "Background")) {
    // A plain picture: only loaded and shown.
  } else if (Is(part, "Texture_CentralObject")) {
    m_pCentralTexture = object;
  } else if (Is(part, "Animation_Bokech")) {
    m_pBokeh = object;
  } else if (Is(part, "Effect_Celebration")) {
    m_pCelebration = object;
    SetEffectLoop(object, false);
    shown = false;
  } else if (Is(part, "Button_ThankYou")) {
    m_pThankYou = object;
    shown = false;
  } else if (Is(part, "Animation_BalloonsFrame")) {
    (GetPropertyLoop(object) ? m_pBalloonsLoop : m_pBalloons) = object;
  } else if (Is(part, "Animation_WelcomeScreen")) {
    m_pWelcome = object;
  } else if (Is(part, "Animation_Confetti")) {
    m_pConfetti = object;
    SetEffectLoop(object, false);
    shown = false;
  } else if (Is(part, "Animation_CandleFire")) {
    m_pCandleFire = object;
    SetEffectLoop(object, true);
    shown = false;
  } else if (Is(part, "Animation_Cake")) {
    m_pCake = object;
  } else if (Is(part, "Sound_Cake")) {
    m_sounds[SoundCake].object = object;
  } else if (Is(part, "Sound_PresentAppeared")) {
    m_sounds[SoundPresentAppeared].object = object;
  } else if (Is(part, "Sound_Holiday")) {
    m_sounds[SoundHoliday].object = object;
  } else {
    // An unknown part is not requested and remains hidden.
    return;
  }
  RequestStaged(object);
  object->SetVisible(shown);
}

void CHolidayDialog::SetHudButtons(bool available)
{
  auto* hud = m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr;
  // While something else has locked the HUD buttons, their state is left alone, both when the
  // dialog opens and when it clears.
  if (!hud || hud->AreButtonsLocked())
    return;
  for (unsigned part : {ButtonAddCoins, ButtonAddGems, ButtonMenu})
    if (CButtonNode* button = hud->GetButton(part))
      button->SetState(available ? Available : Disabled);
  hud->SetTaskButtonEnabled(available, false);
}

void CHolidayDialog::PlaySpine(IObject* object, const char* name, bool loop)
{
  if (Ulmara::CSpineAnimation* animation = Spine(object)) {
    animation->SetAnimation(name, loop, 0);
    // A tiny step applies the first pose of the new animation at once instead of on the next
    // Update.
    animation->Update(kFirstStep);
  }
}

void CHolidayDialog::PlaySound(int sound)
{
  SSoundEntry& entry = m_sounds[sound];
  // The handle is kept in the entry so that OnClosed can stop the sound.
  if (auto* object = dynamic_cast<L::CSoundObject*>(entry.object))
    m_pOwner->GetSoundLoader()->PlaySoundObject(object, &entry.handle, 0);
}

bool CHolidayDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  // Refused before anything is touched, so a failed build does not leave the HUD buttons disabled.
  if (!layout || !layout->GetRoot() || !m_pGlow)
    return false;
  SetHudButtons(false);
  CBaseDialogNode::BuildFromLayout();
  m_bClosed = false;

  CGlowHelper& glow = *m_pGlow;
  // The groups must exist before objects are added to them, and a group already there is reused.
  for (const char* group : {"Button", "InfoObjects", "ThankYou"})
    if (!glow.FindFadeGroup(group))
      glow.AddFadeGroup(std::make_unique<CGlowHelper::SFadeGroup>(group));
  // This group runs twice, out after the first tap and back in once the card is shown;
  // OnButtonFaded tells the two apart by the click state.
  glow.FindFadeGroup("Button")->SetCallback(Ulmara::FunctionMember<CHolidayDialog, void>(this, &CHolidayDialog::OnButtonFaded));
  glow.AddFade(m_pPresentObject, "Button", 0.0f);
  // The picture starts at alpha 0 and fades up to 255. Without the reset it would appear at full
  // strength when OnCardShown makes it visible.
  if (m_pThankYou) {
    Ulmara::RGBA own = m_pThankYou->GetColor();
    own.a = 0;
    m_pThankYou->SetColor(own);
    glow.AddFade(m_pThankYou, "ThankYou", 255.0f);
  }
  for (IObject* object : {m_pPresentText, m_pCandleFire, m_pCake, m_pCentralTexture})
    glow.AddFade(object, "InfoObjects", 0.0f);
  for (const std::vector<IObject*>* list : {&m_infoObjects, &m_centralEffects})
    for (IObject* object : *list)
      glow.AddFade(object, "InfoObjects", 0.0f);

  if (m_pCard)
    m_pCard->PrepareClones();

  PlaySpine(m_pBokeh, "more_bokech", true);
  PlaySpine(m_pBalloonsLoop, "balloons", m_occasion != kValentine);
  if (m_pBalloons)
    PlaySpine(m_pBalloons, "balloons", GetPropertyLoop(m_pBalloons));

  // The listeners are in place before "Start" is played, because PlaySpine already advances the
  // animation a little.
  if (Ulmara::CSpineAnimation* welcome = Spine(m_pWelcome)) {
    welcome->ClearEventListeners();
    const SpineListener completed(this, &CHolidayDialog::OnWelcomeComplete);
    const SpineListener snow(this, &CHolidayDialog::OnWelcomeSnow);
    welcome->SetCompleteListener(&completed, nullptr);
    welcome->SetEventListener("Snow", &snow, nullptr);
  }
  PlaySpine(m_pWelcome, "Start", false);
  m_currentAnimation = "Start";
  if (Ulmara::CSpineAnimation* cake = Spine(m_pCake)) {
    cake->ClearEventListeners();
    const SpineListener candles(this, &CHolidayDialog::OnCandleFire);
    cake->SetEventListener("candle_fire", &candles, nullptr);
  }
  PlaySpine(m_pCake, "presents", false);

  PlaySound(SoundHoliday);
  for (const std::vector<IObject*>* list : {&m_backgroundEffects, &m_centralEffects})
    for (IObject* object : *list)
      PlayEffect(object);
  // The scale from the layout is remembered, as PlaceTitleOnHeader overwrites it on each frame.
  if (m_pTitleText)
    m_titleScale = m_pTitleText->GetScale();
  m_iClickState = Waiting;
  return true;
}

void CHolidayDialog::OnWelcomeComplete(const SpineParams& params)
{
  // "Start" leads into the looping "Idle". Each round of "Idle" completes as well, but matches
  // neither name and changes nothing.
  if (HolidayDialogIsAnimation(params, "Start")) {
    m_currentAnimation = "Idle";
    if (Ulmara::CSpineAnimation* welcome = Spine(m_pWelcome))
      welcome->SetAnimation("Idle", true, 0);
  } else if (HolidayDialogIsAnimation(params, "Stop") && m_occasion == kValentine && m_pTitleText) {
    m_pTitleText->SetVisible(false);
  }
}

void CHolidayDialog::OnWelcomeSnow(const SpineParams&)
{
  // "Idle" loops, so its event comes again each round; the flag lets the Christmas effects start
  // only once per build.
  if (m_bSnowDone || m_currentAnimation != "Idle")
    return;
  m_bSnowDone = true;
  for (IObject* effect : m_backgroundEffects)
    if (Is(GetPropertyOccasion(effect), "Christmas"))
      PlayEffect(effect);
}

void CHolidayDialog::OnCandleFire(const SpineParams&)
{
  for (IObject* effect : {m_pCandleFire, m_pConfetti})
    if (effect) {
      effect->SetVisible(true);
      PlayEffect(effect);
    }
  PlaySound(SoundCake);
}

void CHolidayDialog::OnPresentClicked()
{
  // A tap in the Revealing state falls through both branches and is ignored.
  if (m_iClickState == Waiting) {
    m_pPresent->SetState(Hidden);
    Reveal();
  } else if (m_iClickState == Revealed) {
    // Consume reads the restaurant and the amount that Clear resets, so it has to come before the
    // dialog closes.
    Consume();
    Close(false);
  }
}

void CHolidayDialog::Reveal()
{
  // Set before the fades start: OnButtonFaded does nothing in Waiting, and the chain to the second
  // tap would stop there.
  m_iClickState = Revealing;
  if (m_pCelebration) {
    m_pCelebration->SetVisible(true);
    PlayEffect(m_pCelebration);
    m_pOwner->GetSoundLoader()->PlayUISound(Sound_Birthday, 0);
  }
  // Halloween's own dark background stays as it is.
  if (m_occasion != "Halloween" && m_pBackground) {
    m_pBackground->SetVisible(true);
    PlaySpine(m_pBackground, "darkening_background", false);
  }
  m_pGlow->StartFadeGroup("Button");
  m_pGlow->StartFadeGroup("InfoObjects");
  if (m_pCard)
    m_pCard->Reveal(m_iGiftRestaurant);
  PlaySpine(m_pWelcome, "Stop", false);
  m_currentAnimation = "Stop";
}

void CHolidayDialog::OnButtonFaded()
{
  // The first end of the fade means the button is gone. If the card was shown earlier than that,
  // its postponed call is made now, which starts the fade back in; the end of that one makes the
  // button available.
  if (m_iClickState == Revealing) {
    m_iClickState = Revealed;
    if (m_bRevealSeen) {
      m_bRevealSeen = false;
      OnCardShown();
    }
  } else if (m_iClickState == Revealed && m_pPresent) {
    m_pPresent->SetState(Available);
  }
}

void CHolidayDialog::OnCardShown()
{
  // The button is still fading out, and starting its group again now would mix both directions.
  // The call is remembered and repeated by OnButtonFaded.
  if (m_iClickState != Revealed) {
    m_bRevealSeen = true;
    return;
  }
  if (m_pThankYou)
    m_pThankYou->SetVisible(true);
  m_pGlow->StartFadeGroup("Button");
  m_pGlow->StartFadeGroup("ThankYou");
}

void CHolidayDialog::OnCardAppeared() { PlaySound(SoundPresentAppeared); }

void CHolidayDialog::Consume()
{
  CCurrencyManager* wallet = m_pOwner ? m_pOwner->GetCurrencyManager() : nullptr;
  if (!wallet || !IsGiftOccasion(m_occasion.c_str()))
    return;
  // Sent without a delegate: the refill does not wait for an answer, and nothing can call back
  // into a dialog that has closed.
  wallet->SendOccasion("consume", m_occasion, -1, true, nullptr);
  // One bit per occasion marks the gift as given. With flags 5 and occasion id 3 the result is 5 |
  // 8 = 13.
  SetHolidayFlags(m_pOwner, GetHolidayFlags(m_pOwner) | 1 << OccasionIdFromName(m_occasion));
  m_pOwner->SetSaveDirty();
  ApplyGift(m_iGiftRestaurant, m_iGiftAmount);
  // Last, since the steps above still need the name.
  m_occasion.clear();
}

void CHolidayDialog::ApplyGift(int restaurant, int amount)
{
  // When no cupcakes were given, there is nothing to refresh.
  if (!m_pOwner || !GiveCupcakes(*m_pOwner, restaurant, amount))
    return;
  IDialogManager* dialogs = m_pOwner->GetDialogManager();
  // An open upgrade dialog may be showing details from before the refill, so it is told to reload
  // them.
  if (dialogs && dialogs->IsDialogOpen(EDialogID::KitchenUpgrades))
    if (auto* upgrades = dynamic_cast<CUpgradeDialog*>(dialogs->FindDialog(EDialogID::KitchenUpgrades)))
      upgrades->RefreshDetails();
}

void CHolidayDialog::PlaceTitleOnHeader()
{
  Ulmara::CSpineAnimation* welcome = Spine(m_pWelcome);
  const Platform::Spine::Slot* slot = welcome ? welcome->FindSlot("Header") : nullptr;
  if (!slot)
    return;
  float angle = 0.0f;
  Vector2 position, scale, size;
  Ulmara::RGBA colour;
  welcome->GetSlotGeometry(*slot, angle, position, scale, size, colour);
  // Starts from the remembered scale each time. A title at 0.5 under a slot at 1.2 stays at 0.6;
  // multiplying its current scale would let it grow frame by frame.
  m_pTitleText->SetScaleProperty({m_titleScale.x * scale.x, m_titleScale.y * scale.y});
  PlaceLayoutObject(m_pTitleText, position);
}

void CHolidayDialog::Update(float dt)
{
  if (!m_bOpen || !m_pGlow)
    return;
  // The fades and the card can both call back into the dialog during this method and change the
  // click state.
  m_pGlow->Update(dt);
  for (IObject* object : {m_pBackground, m_pBokeh, m_pBalloonsLoop, m_pBalloons, m_pWelcome, m_pCake})
    if (Ulmara::CSpineAnimation* animation = object && object->IsVisible() ? Spine(object) : nullptr)
      animation->Update(dt);
  // These effects wait hidden until they are started, so hidden ones are not advanced.
  for (IObject* object : {m_pCelebration, m_pConfetti, m_pCandleFire})
    if (object && object->IsVisible())
      AdvanceEffect(object, dt);
  if (m_pCard)
    m_pCard->Update(dt);
  for (const std::vector<IObject*>* list : {&m_backgroundEffects, &m_centralEffects})
    for (IObject* object : *list)
      AdvanceEffect(object, dt);
  // Comes after the welcome animation has moved, so the title matches the header of this frame. A
  // title hidden after "Stop" is no longer placed.
  if (m_pTitleText && m_pTitleText->IsVisible() && m_bTitleFollowsHeader)
    PlaceTitleOnHeader();
}

// Must run before Clear, which resets the handles needed to stop the sounds.
void CHolidayDialog::OnClosed()
{
  ISoundLoader* sounds = m_pOwner ? m_pOwner->GetSoundLoader() : nullptr;
  for (SSoundEntry& entry : m_sounds)
    if (sounds && !entry.handle.invalid)
      sounds->StopUISound(entry.handle);
}

void CHolidayDialog::Clear()
{
  SetHudButtons(true);
  CBaseDialogNode::Clear();
  // The listeners point at this dialog and are removed while the object pointers are still set.
  for (IObject* object : {m_pWelcome, m_pCake})
    if (Ulmara::CSpineAnimation* animation = Spine(object))
      animation->ClearEventListeners();
  // The card's text groups live in the helper: the card goes first.
  m_pCard.reset();
  if (m_pGlow)
    m_pGlow->Clear();
  m_pGlow.reset();
  // The button belongs to the base's list, so only the pointer is dropped.
  m_pPresent = nullptr;
  m_pRewards = m_pBackground = m_pTitle = m_pTitleText = m_pPresentObject = m_pPresentText = nullptr;
  m_pCentralTexture = m_pBokeh = m_pCelebration = m_pThankYou = m_pBalloonsLoop = m_pBalloons = nullptr;
  m_pWelcome = m_pConfetti = m_pCandleFire = m_pCake = nullptr;
  m_bRevealSeen = m_bSnowDone = m_bTitleFollowsHeader = false;
  m_titleScale = {1.0f, 1.0f};
  m_currentAnimation.clear();
  m_iClickState = Waiting;
  m_infoObjects.clear();
  m_backgroundEffects.clear();
  m_centralEffects.clear();
  for (SSoundEntry& entry : m_sounds)
    entry = SSoundEntry{};
  // The gift's own data goes too, while m_occasion and the in-flight flag follow the request and
  // are not reset here.
  m_occasionId.clear();
  m_iGiftRestaurant = -1;
  m_iGiftAmount = 0;
}

} // namespace Ovenfly
