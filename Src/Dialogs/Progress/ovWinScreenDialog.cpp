/*
 * Runs the screen after a won level, from the choice of layout to the animated payout. SetResult
 * has to come before Load, because the layout choice and later OnShow read the result. AddOwnPart
 * collects pointers into the layout while it is built; OnShow then points the continue button at
 * its target, pays the money and resets timers and effects. From there Update drives the show
 * frame by frame: count-up, stars and safe. The payment is made before the count-up starts, so the
 * animation is display only and cutting it short does not change what was paid.
 */
#include "Src/Dialogs/Progress/ovWinScreenDialog.h"

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovStoreRating.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Src/TextObject/ovCombinedText.h"

namespace Ovenfly {

namespace {

using Ulmara::MagicParticles::CEmitter;

// Achievements that gain the level's tips.
constexpr int kTipsAchievements[] = {12, 13, 14};

void Advance(IObject* effect, float dt)
{
  if (CEmitter* emitter = EmitterOf(effect))
    emitter->Update(dt);
}

// Looks the text up in the dictionary's current language. A missing resource, one of another type
// or an unknown id gives an empty string, so callers never get a null pointer.
const char* WinScreenDialogPhrase(const char* dictionaryName, const char* id)
{
  auto* resource = dynamic_cast<Ulmara::CResourceDictionary*>(FindResource(dictionaryName));
  const Ulmara::CDictionary* dictionary = resource ? resource->GetDictionary() : nullptr;
  const char* text = dictionary ? dictionary->GetText(id, dictionary->GetCurrentLanguage()) : nullptr;
  return text ? text : "";
}

} // namespace

CWinScreenDialog::CWinScreenDialog(CGameData* gameData)
  : CResultScreenDialog("Win_Screen_Dialog", EDialogID::Win, gameData, "Win", "WinScreenDialogLayout", false)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

// Clearing has to happen here: once the base destructor runs, a virtual call no longer reaches
// this class's ForgetOwnParts.
CWinScreenDialog::~CWinScreenDialog() { CWinScreenDialog::Clear(); }

void CWinScreenDialog::SetResult(int stars, bool bonusReached, bool restaurantCompleted)
{
  // Clamped to 0..kStars because the count later bounds the loops over m_pStars and the timers: -1
  // becomes 0 and 5 becomes 3.
  m_iStars = stars < 0 ? 0 : stars > kStars ? kStars : stars;
  m_bBonusReached = bonusReached;
  m_bRestaurantCompleted = restaurantCompleted;
}

void CWinScreenDialog::Load(int)
{
  const IChallengeManager* challenges = m_pOwner ? m_pOwner->GetChallengeManager() : nullptr;
  const bool challenge = challenges && challenges->IsChallengeActive();
  const int level = m_pOwner ? m_pOwner->GetCurrentLevelNr() : 0;
  // Kept as a member because HasBonusPart and the help button depend on the same choice later.
  // Level 40 with a reached bonus still gets the normal layout.
  m_bNoBonusLayout = !challenge && level == kNoBonusLevel && !m_bBonusReached;
  RequestLayout(challenge ? kChallengeLayoutName : m_bNoBonusLayout ? kNoBonusLayoutName : kLayoutName);
}

void CWinScreenDialog::OnOpen() { m_countUp.Open(); }

// Returns true when the object is fully dealt with here, and false when the base should go on to
// handle it.
bool CWinScreenDialog::AddOwnPart(IObject* object, const std::string& part, const std::string& state)
{
  // The puzzle effect takes the second star's slot, so the star code plays it too; RevealStars
  // gives that slot its own sound in a challenge.
  if (m_bChallenge && std::string(GetPropertyUIChallengeScreenPart(object)) == "Effect_Puzzle") {
    m_pStars[1] = object;
    return true;
  }
  if (part == "Bonus") {
    (state == "Bonus_Reached" ? m_bonusReachedParts : m_otherBonusParts).push_back(object);
    if (state == "Bonus_Completed")
      m_pBonusCompleted = object;
    return true;
  }
  if (part == "Effect_Star") {
    // Places in the layout count from 1 and the array from 0, so place 3 lands in slot 2. A star
    // with a place outside 1..3 is dropped.
    const int place = GetPropertyPlaceNR(object);
    if (place >= 1 && place <= kStars)
      m_pStars[place - 1] = object;
    return true;
  }
  IObject** slot = part == "Effect_Balance"            ? &m_pBalanceEffect
                   : part == "Effect_LockReleased"     ? &m_pLockEffect
                   : part == "Effect_SafeCoinsGlitter" ? &m_pGlitterEffect
                   : part == "Spine_SafeOpening"       ? &m_pSafe
                   : part == "Dummy_Button_Help"       ? &m_pHelpPicture
                                                       : nullptr;
  if (slot) {
    *slot = object;
    return true;
  }
  if (part == "Effect_Earnings")
    object->SetVisible(true);
  else if (part == "Button_Help")
    SetHelpPage(m_pOwner, Dialog_Bonus);
  else if (part == "Text_Bonus_Coins")
    m_pBonusCoins = object;
  // The common handling follows.
  return false;
}

bool CWinScreenDialog::BuildFromLayout()
{
  // The base has to build first: both the help button and the picture collected by AddOwnPart are
  // needed below.
  if (!CResultScreenDialog::BuildFromLayout())
    return false;
  // A further picture of the help button, which it also answers to.
  if (CButtonNode* help = m_pHelpPicture ? GetButton(ButtonHelp) : nullptr)
    help->AddSelectionZone(m_pHelpPicture, m_pHelpPicture->GetPosition(), {1.0f, 1.0f});
  return true;
}

void CWinScreenDialog::ForgetOwnParts()
{
  for (IObject*& star : m_pStars)
    star = nullptr;
  // These point into the layout, which does not belong to this class; left set, they would dangle
  // once the layout is gone.
  m_pBalanceEffect = m_pLockEffect = m_pGlitterEffect = m_pSafe = m_pBonusCoins = m_pHelpPicture = nullptr;
  m_bonusReachedParts.clear();
  m_otherBonusParts.clear();
}

Ulmara::CSpineAnimation* CWinScreenDialog::SafeAnimation() const
{
  auto* spine = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(m_pSafe);
  return spine ? spine->GetAnimation() : nullptr;
}

// Rewrites the continue button's event and argument for this win. The cases are tried in order, so
// a challenge never reaches the location cases, and one with levels still to win falls through to
// the last line. OnShow has already checked m_pOwner.
void CWinScreenDialog::ChooseContinueTarget()
{
  CButtonNode* button = GetButton(ButtonContinue);
  CDialogArg* arg = m_pContinueArg.get();
  if (!button || !arg)
    return;
  const int level = m_pOwner->GetCurrentLevelNr();
  ILocationData* location = m_pOwner->GetLocationData();
  const SLocationSave* block = m_pOwner->GetCurrentLocationSave();
  // Both helpers set the id they do not use to -1, so nothing from an earlier show stays in the
  // shared argument.
  const auto toState = [&](int event, int state) {
    button->m_iEventId = event;
    arg->m_iStateId = state;
    arg->m_iDialogId = -1;
  };
  const auto toDialog = [&](int dialog) {
    button->m_iEventId = int(EUserEventType::ShowDialog);
    arg->m_iStateId = -1;
    arg->m_iDialogId = dialog;
  };
  arg->m_bFlag = false;
  if (m_bChallenge) {
    const int levels = location ? location->GetLevelCount() : 0;
    const int challengeLevels = location ? location->GetChallengeLevelCount() : 0;
    // Challenge levels are numbered after the regular ones: with 40 regular and 5 challenge
    // levels, results 41 to 45 must all be above 0. A location without challenge levels does not
    // count as won.
    bool allWon = challengeLevels > 0;
    for (int i = 1; allWon && i <= challengeLevels; ++i)
      allWon = m_pOwner->GetLevelResult(levels + i) > 0;
    if (allWon)
      return toDialog(EDialogID::ChallengeReward);
  } else if (block && block->flag1342b1) {
    const SAppStateEntry* map = m_pOwner->GetSavedSelectionState();
    return toState(int(EUserEventType::ShowAppState), map ? map->kind : LocationScreen);
  } else if (m_bRestaurantCompleted) {
    return toDialog(EDialogID::LocationCompleted);
  }
  // Each fifth level leads to the upgrades: level 15 goes to EnvUpgrades, level 16 to
  // LocationScreen.
  toState(int(EUserEventType::ContinueGame), level % 5 == 0 ? EnvUpgrades : LocationScreen);
}

// Puts the safe's three parts in their starting state, or hides them and stops their emitters.
// OpenSafe does the moving afterwards.
void CWinScreenDialog::ShowSafe(bool open)
{
  for (IObject* object : {m_pLockEffect, m_pGlitterEffect, m_pSafe})
    if (object)
      object->SetVisible(open);
  for (IObject* effect : {m_pLockEffect, m_pGlitterEffect})
    if (CEmitter* emitter = EmitterOf(effect)) {
      if (open)
        emitter->Restart();
      else
        emitter->Stop();
    }
  if (CEmitter* glitter = open ? EmitterOf(m_pGlitterEffect) : nullptr)
    glitter->SetLoopMode(1);
  if (Ulmara::CSpineAnimation* safe = open ? SafeAnimation() : nullptr) {
    // Cleared before it is set, so a repeated show plays from the start. It does not loop, which
    // lets OpenSafe wait for it to complete.
    safe->ClearAnimation();
    safe->SetAnimation("animation", false, 0);
  }
}

// A next of 0 stands for no further bonus level: the level text is blanked and the help button
// gets the page without a bonus.
void CWinScreenDialog::ShowBonusParts(int next)
{
  if (!m_bBonusReached)
    ShowFormatted(m_pBonusLevelSource, m_pBonusLevel, next);
  if (!m_bBonusReached && next == 0 && m_pBonusLevelSource)
    m_pBonusLevelSource->SetText("");
  SetHelpPage(m_pOwner, next != 0 ? Dialog_Bonus : Dialog_No_Bonus);
  for (IObject* object : m_bonusReachedParts)
    object->SetVisible(m_bBonusReached);
  if (m_pBonusCoins) {
    m_pBonusCoins->SetVisible(m_bBonusReached);
    // Starts at zero because the count-up, started later in OnShow, fills in the coins.
    SetPlainText(m_pBonusCoins, "0");
  }
  if (m_pBonusLevel)
    m_pBonusLevel->SetVisible(!m_bBonusReached);
  for (IObject* object : m_otherBonusParts)
    object->SetVisible(!m_bBonusReached && (object != m_pBonusCompleted || next != 0));
}

void CWinScreenDialog::OnShow()
{
  SLevelState* level = LevelOf(m_pOwner);
  if (!m_pOwner || !level)
    return;
  ChooseContinueTarget();
  // Stays 0 without a bonus part or a reached bonus, so the payment and the report below can use
  // it unconditionally. A total of 120 with a bonus of 30 pays 150.
  m_iBonus = HasBonusPart() && m_bBonusReached ? level->levelBonusCoins : 0;
  if (HasBonusPart())
    ShowSafe(m_bBonusReached);
  // Coins achievement 11 gains the payment inside AddCoins; the tips only
  // count for the tips achievements.
  Pay(level->total + m_iBonus);
  IAchievementManager* achievements = m_pOwner->GetAchievementsMan();
  for (int achievement : kTipsAchievements)
    achievements->AddProgress(achievement, uint32_t(level->tips));
  achievements->SaveCounters();
  ShowFigures();

  m_fStarTime = 0.0f;
  // With no stars the reveal must not start: its loop would have no last star to end it.
  m_bRevealingStars = m_iStars > 0;
  // Every effect is stopped first, so stars that were not earned stay still after the earned ones
  // restart.
  for (IObject* star : m_pStars)
    if (CEmitter* emitter = EmitterOf(star))
      emitter->Stop();
  for (int i = 0; i < m_iStars; ++i)
    if (CEmitter* emitter = EmitterOf(m_pStars[i]))
      emitter->Restart();
  ISoundLoader* sounds = m_pOwner->GetSoundLoader();
  // Loaded ahead for RevealStars, which plays the same sounds. The star sounds rely on their ids
  // following one another from Sound_Star1_Show_Up.
  if (m_bChallenge)
    sounds->LoadUISound(Sound_Challenge_Level_Completed, true);
  else
    for (int i = 0; i < m_iStars; ++i)
      sounds->LoadUISound(Sound_Star1_Show_Up + i, true);

  Report(StatusCompleted, m_iBonus);
  sounds->PlayUISound(Sound_Level_Won, 0);
  if (HasBonusPart())
    ShowBonusParts(NextBonusLevel());
  else
    m_countUp.SetText(CResultCountUp::BonusText, nullptr);
  StartCountUp(level->coins, level->tips, m_bBonusReached ? m_iBonus : 0);
  ShowBadge();
  m_bSafeSoundPlayed = false;
  for (float& timer : m_starTimers)
    timer = 0.0f;
  DecideRateUs();
}

// Decides whether this win asks for a rating. The request is marked and deducted here, before the
// message appears, so it counts whatever the player answers.
void CWinScreenDialog::DecideRateUs()
{
  SSaveData* save = m_pOwner->GetSaveData();
  SLocationSave* block = m_pOwner->GetCurrentLocationSave();
  const int level = m_pOwner->GetCurrentLevelNr();
  // The level indexes rateShown below, so it has to lie within 1..kLevelsPerLocation.
  if (!save || !block || level < 1 || level > kLevelsPerLocation)
    return;
  uint8_t& asked = block->rateShown[level - 1];
  // Being offline returns before anything is marked, so a later win of the same level can still
  // ask.
  if (save->rateUsLeft <= 0 || level % 5 != 0 || asked != 0 || !IsNetworkAvailable())
    return;
  m_bRateUsPending = true;
  asked = 1;
  --save->rateUsLeft;
  m_pOwner->SetSaveDirty();
}

void CWinScreenDialog::AskForRating()
{
  // Reset first, as Update would otherwise open the message again on the next frame.
  m_bRateUsPending = false;
  constexpr const char* kMain = "Dictionary:Configs.Dictionary";
  ShowMessageDialog(WinScreenDialogPhrase(kMain, "RATE_US"), WinScreenDialogPhrase("Dictionary:Configs.PlatformDictionary", "RATE_US_BODY"),
                    WinScreenDialogPhrase(kMain, "RATE_US_RATE"), WinScreenDialogPhrase(kMain, "RATE_US_NO_THANKS"), &OnRateDialogButton);
}

// The rating message waits for the first update after OnShow. The balance effect is advanced every
// frame but restarts only when the count-up has finished.
void CWinScreenDialog::Update(float dt)
{
  if (m_bRateUsPending)
    AskForRating();
  Advance(m_pBalanceEffect, dt);
  if (m_countUp.IsCounting()) {
    const CResultCountUp::SStep step = m_countUp.Update(dt);
    if (step.tick)
      m_pOwner->GetSoundLoader()->PlayUISound(Sound_Money_Counter, 0);
    if (CEmitter* balance = step.finished ? EmitterOf(m_pBalanceEffect) : nullptr)
      balance->Restart();
  }
  if (m_bRevealingStars)
    RevealStars(dt);
  if (!m_bChallenge && m_bBonusReached)
    OpenSafe(dt);
}

// Staggers the stars by holding back their updates: OnShow restarted all the emitters at once, but
// star i is first advanced after i * 1.1 seconds, so the third waits until 2.2.
void CWinScreenDialog::RevealStars(float dt)
{
  m_fStarTime += dt;
  for (int i = 0; i < m_iStars; ++i) {
    // Later stars start later still, so the loop can end here.
    if (m_fStarTime < float(i) * kStarInterval)
      break;
    // A negative timer means this star's sound has been played.
    if (m_starTimers[i] >= 0.0f)
      m_starTimers[i] += dt;
    CEmitter* emitter = EmitterOf(m_pStars[i]);
    const float duration = emitter ? emitter->GetDuration() : 0.0f;
    if (emitter) {
      emitter->Update(dt);
      // The nine steps of a tenth of the duration reach the 90 % mark within one frame. Pausing
      // there keeps the emitter from stopping again, so this runs once per star.
      if (emitter->m_iState == CEmitter::kStopped) {
        // Played once, it rests at 90 % of its animation.
        emitter->Restart();
        for (int step = 0; step < 9; ++step)
          emitter->Update(duration * 0.1f);
        if (emitter->m_iState == CEmitter::kPlaying)
          emitter->m_iState = CEmitter::kPaused;
      }
    }
    // The sound comes slightly after the star starts: for an effect of 2 seconds, once its timer
    // passes 0.38. Without an emitter the duration is 0 and it plays on the first update that adds
    // time.
    if (m_starTimers[i] > 0.19f * duration) {
      m_starTimers[i] = -1.0f;
      if (!m_bChallenge)
        m_pOwner->GetSoundLoader()->PlayUISound(Sound_Star1_Show_Up + i, 0);
      else if (i == 1)
        m_pOwner->GetSoundLoader()->PlayUISound(Sound_Challenge_Level_Completed, 0);
    }
    // The last star ends the reveal when its emitter rests or, lacking an emitter, when its sound
    // has been played.
    if (i == m_iStars - 1 && (emitter ? emitter->m_iState == CEmitter::kPaused : m_starTimers[i] < 0.0f))
      m_bRevealingStars = false;
  }
}

// Plays in sequence: the lock and the safe move together, and the glitter, though already
// restarted, is held back until the safe's animation completes. Without a safe animation neither
// glitter nor sound follows.
void CWinScreenDialog::OpenSafe(float dt)
{
  Advance(m_pLockEffect, dt);
  Ulmara::CSpineAnimation* safe = SafeAnimation();
  if (!safe)
    return;
  safe->Update(dt);
  if (!safe->IsComplete(0))
    return;
  Advance(m_pGlitterEffect, dt);
  // The animation remains complete on later frames, so the flag keeps the sound to one play.
  if (!m_bSafeSoundPlayed) {
    m_bSafeSoundPlayed = true;
    m_pOwner->GetSoundLoader()->PlayUISound(Sound_Level_Won_Safe_Opens, 0);
  }
}

} // namespace Ovenfly
