/*
 * Opens the holiday gift dialog when the daily bit is pending, and grants its gems when the
 * present is released. CheckAndOpen decides whether to send the open event, and
 * RequestStagedObjects keeps only the objects for the current occasion. A release clears the
 * pending bit and starts the gem effect; Update then follows the effect's progress to grant the
 * gems and play the sound, and closes the dialog once the emitter stops. Without an effect the
 * gems are granted on release and the next update closes the dialog.
 */
#include "Src/Dialogs/Events/ovHolidayDailyBonusDialog.h"

#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Events/ovOccasions.h"
#include "Src/Dialogs/Kit/ovStagedLayout.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovInfoSaver.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using Ulmara::MagicParticles::CEmitter;

// A missing emitter counts as not running, which lets Update close a claimed dialog that has no
// effect.
bool IsRunning(const CEmitter* emitter) { return emitter && emitter->m_iState != CEmitter::kStopped; }

} // namespace

CHolidayDailyBonusDialog::CHolidayDailyBonusDialog(CGameData* gameData)
  : CStagedLayoutDialog(kLayoutName, EDialogID::HolidayDailyBonus, gameData)
{
  m_bLoadsInSteps = true;
  m_pLayoutResource = FindResource(kLayoutName);
}

// Returns without opening if nothing is pending, the offers manager is in its holiday flow, this
// dialog or the updates dialog is open, or the occasion has no title.
void CHolidayDailyBonusDialog::CheckAndOpen(CGameData* gameData)
{
  if (!gameData || !(GetHolidayFlags(gameData) & kDailyPendingBit))
    return;
  // The offers manager's own holiday flow goes first.
  if (IOffersManager* offers = gameData->GetOffersManager(); offers && offers->IsHoliday())
    return;
  IDialogManager* dialogs = gameData->GetDialogManager();
  if (dialogs && (dialogs->IsDialogOpen(EDialogID::HolidayDailyBonus) || dialogs->IsDialogOpen(EDialogID::Updates)))
    return;
  const std::string title = OccasionTitle(FirstOccasionName(gameData).c_str());
  if (title.empty())
    return;
  // A downloadable pack that isn't ready is requested and m_bHolidayBonus is set; the dialog isn't
  // opened in this call, so a later one has to try again. A ready pack must also exist. If the
  // server can't download the pack, or there is no server manager, the dialog opens without these
  // checks.
  if (IServerManager* server = gameData->GetServerManager(); server && server->CanDownloadContentPack(title.c_str())) {
    if (!server->IsContentPackReady(title.c_str())) {
      server->DownloadContentPack(title.c_str());
      gameData->m_bHolidayBonus = true;
      return;
    }
    if (!server->ContentPackExists(title.c_str()))
      return;
  }
  gameData->m_bHolidayBonus = false;
  CDialogArg arg;
  arg.m_iDialogId = EDialogID::HolidayDailyBonus;
  Ulmara::SEvent event{int(EUserEventType::ShowDialog), &arg};
  if (Ulmara::CEventDispatcher* dispatcher = gameData->GetDispatcher())
    dispatcher->SendEvent(&event);
}

void CHolidayDailyBonusDialog::Sort(IObject* object)
{
  const char* part = GetPropertyUIHolidayDialogPart(object);
  const int kind = object->GetTypeID();
  if (Is(part, "Button_HappyBirthday")) {
    // Only the first container object becomes the present button.
    if (IsContainerKind(kind) && !m_pPresent) {
      m_pPresent = new CButton(object->GetName(), object);
      m_pPresent->SetState(Available);
      m_pPresent->SelectSet(1);
      m_buttons.PushBack(m_pPresent);
    }
  } else if (Is(part, "Animation_Gems")) {
    if (auto* effect = dynamic_cast<L::CEffectObject*>(object)) {
      m_pGemsEffect = object;
      // Looping is switched off so that the emitter can come to a stop, which is what Update waits
      // for before closing.
      effect->m_pLoop->SetValue(false);
      effect->Update();
    }
  } else if (Is(part, "Sound_Gems")) {
    m_pGemsSound = object;
  } else if (Is(part, "Sound_PresentAppeared")) {
    m_pPresentSound = object;
  } else if (kind == L::OBJECT_SPINEANIM) {
    m_spines.push_back(object);
  }
}

void CHolidayDailyBonusDialog::RequestStagedObjects(const std::vector<IObject*>& roots)
{
  const std::string occasion = FirstOccasionName(m_pOwner);
  for (IObject* object : roots) {
    // Each root starts hidden and is shown again only if it belongs to the occasion. Objects for
    // other occasions are neither sorted nor requested, so they can't supply the button, effect or
    // sounds.
    object->SetVisible(false);
    if (!IsForOccasion(object, occasion))
      continue;
    Sort(object);
    RequestStaged(object);
    object->SetVisible(true);
  }
}

bool CHolidayDailyBonusDialog::BuildFromLayout()
{
  if (!CBaseDialogNode::BuildFromLayout())
    return false;
  m_bClosed = false;
  if (auto* sound = dynamic_cast<L::CSoundObject*>(m_pPresentSound))
    m_pOwner->GetSoundLoader()->PlaySoundObject(sound, &m_presentHandle, 0);
  // Each skeleton is cleared and put back in its setup pose first, so the animation named in the
  // layout doesn't start from a leftover pose. Objects without a loaded animation are skipped.
  for (IObject* object : m_spines)
    if (Ulmara::CSpineAnimation* animation =
            dynamic_cast<L::CSpineAnimObject*>(object) ? static_cast<L::CSpineAnimObject*>(object)->GetAnimation()
                                                       : nullptr) {
      animation->ClearAnimation();
      animation->SetToSetupPose();
      animation->SetAnimation(GetPropertyAnimationName(object), GetPropertyLoop(object), 0);
    }
  return true;
}

// The gems are added to the balance in both cases; countUp only decides whether the display also
// counts them up.
void CHolidayDailyBonusDialog::GrantGems(bool countUp)
{
  m_pOwner->AddGems(kBonusGems, true, true);
  if (auto* hud = dynamic_cast<CHUD*>(m_pOwner->GetHUD())) {
    hud->PlayEarnEffects(false, true);
    if (countUp)
      hud->StartGemCountDown(kBonusGems);
  }
}

bool CHolidayDailyBonusDialog::OnPointerUp(const Vector2& point)
{
  if (!m_pOwner)
    return false;
  CButtonNode* taken = ReleasedButton(point);
  if (!taken)
    return false;
  // Input goes off before anything is granted, so a second release can't claim the gift again.
  taken->m_bInputEnabled = false;
  CEmitter* emitter = EmitterOf(m_pGemsEffect);
  // Without the effect there is nothing to wait for: the gems come at once.
  if (!emitter)
    GrantGems(false);
  if (CCurrencyManager* wallet = m_pOwner->GetCurrencyManager())
    wallet->SendDailyUsed(true, -1);
  // Clearing only this bit leaves the other holiday flags alone and stops CheckAndOpen from
  // offering the same gift again.
  SetHolidayFlags(m_pOwner, GetHolidayFlags(m_pOwner) & ~kDailyPendingBit);
  if (CIntArrayInfoSaver* saver = m_pOwner->GetInfoSaver(); saver && saver->m_bAutoSave)
    m_pOwner->SetSaveDirty();
  // The emitter is started before m_bClaimed is set, because Update closes a claimed dialog whose
  // emitter isn't running. The static cast holds since Sort stores m_pGemsEffect only after a
  // successful cast to an effect object.
  if (emitter) {
    m_pGemsEffect->SetVisible(true);
    static_cast<L::CEffectObject*>(m_pGemsEffect)->EmitterStart();
    m_bGemsSoundPending = true;
  }
  m_bClaimed = true;
  return true;
}

void CHolidayDailyBonusDialog::Update(float dt)
{
  for (IObject* object : m_spines)
    if (auto* spine = dynamic_cast<L::CSpineAnimObject*>(object); spine && spine->GetAnimation())
      spine->GetAnimation()->Update(dt);
  CEmitter* emitter = EmitterOf(m_pGemsEffect);
  // Advanced before the progress tests below, so they see this frame's state.
  if (emitter && m_pGemsEffect->IsVisible())
    emitter->Update(dt);
  if (!m_bClaimed)
    return;
  if (IsRunning(emitter)) {
    const float progress = emitter->GetProgress();
    // Progress stays past the threshold for many frames; the flag makes the grant happen once, and
    // m_bGemsSoundPending does the same for the sound.
    if (!m_bGemsGranted && progress > kGrantProgress) {
      GrantGems(true);
      m_bGemsGranted = true;
    }
    if (m_bGemsSoundPending && progress > kSoundProgress) {
      if (auto* sound = dynamic_cast<L::CSoundObject*>(m_pGemsSound))
        m_pOwner->GetSoundLoader()->PlaySoundObject(sound, &m_gemsHandle, 0);
      m_bGemsSoundPending = false;
    }
    return;
  }
  if (IDialogManager* dialogs = m_pOwner->GetDialogManager())
    dialogs->CloseDialog(m_iKind, false);
}

void CHolidayDailyBonusDialog::OnClosed()
{
  ISoundLoader* sounds = m_pOwner ? m_pOwner->GetSoundLoader() : nullptr;
  // Both sounds may outlast the dialog, so each one with a valid handle is stopped here.
  for (Ulmara::SSoundHandle* handle : {&m_gemsHandle, &m_presentHandle})
    if (sounds && !handle->invalid)
      sounds->StopUISound(*handle);
}

void CHolidayDailyBonusDialog::Clear()
{
  m_spines.clear();
  m_pGemsEffect = m_pGemsSound = m_pPresentSound = nullptr;
  // The button was put in m_buttons when it was created, so only this extra pointer is dropped.
  m_pPresent = nullptr;
  // All three flags must be reset, or a reopened dialog would count as claimed and close at its
  // first update.
  m_bClaimed = m_bGemsGranted = m_bGemsSoundPending = false;
  CBaseDialogNode::Clear();
}

} // namespace Ovenfly
