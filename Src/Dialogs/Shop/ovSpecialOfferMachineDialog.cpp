/*
 * Runs the timed offer of one restaurant's automatic machine, from start to purchase or expiry.
 * StartOffer fixes the restaurant and fills the unlock argument, so it has to come before OnShow
 * and Update, whose Machine() lookups depend on that number. Building the layout sorts its objects
 * by their part name into the members that OnShow, Update and ShowExpired then change. Update
 * drives the countdown and switches to the ended look at zero. A purchase comes in through
 * CloseAfterUnlock, which may hand the star effect to the heads-up display and wait for its
 * callback.
 */
#include "Src/Dialogs/Shop/ovSpecialOfferMachineDialog.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutNodeParts.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using Ulmara::MagicParticles::CEmitter;

// The button set that OnShow and OnEvent select before making the unlock button available.
constexpr int kSpecialOfferMachineDialogUnlockSet = 1;

// An object without the property yields an empty string, so callers can compare the result without
// a null check.
const char* SpecialOfferMachineDialogPartOf(const IObject* object)
{
  const char* part = object->GetStringPropertyValue("UI_SpecialOfferMachinePart");
  return part ? part : "";
}

void SetVisible(IObject* object, bool visible)
{
  if (object)
    object->SetVisible(visible);
}

} // namespace

CSpecialOfferMachineDialog::CSpecialOfferMachineDialog(CGameData* gameData)
  : CBaseDialogNode("SpecialOfferMachineDialog", EDialogID::SpecialOfferMachine, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
  // Only the current restaurant's pictures are loaded.
  m_bLoadsInSteps = true;
  // The dispatcher keeps a pointer to this dialog, so the destructor has to remove it again; both
  // take the dispatcher lock to change the handler list.
  if (m_pDispatcher) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->AddHandler(this, int(EUserEventType::DialogClosed));
  }
}

CSpecialOfferMachineDialog::~CSpecialOfferMachineDialog()
{
  if (m_pDispatcher) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->RemoveHandler(this);
  }
}

int CSpecialOfferMachineDialog::CurrentRestaurant() const { return m_pOwner ? m_pOwner->m_iCurrentLocation : 0; }

// Uses the restaurant stored by StartOffer, not the current one, and returns null before the first
// start. The cast skips other kinds of machine, and the first automatic one in the list wins.
SAutomaticMachine* CSpecialOfferMachineDialog::Machine() const
{
  ISpecialOfferMachines* machines = m_pOwner ? m_pOwner->GetSpecialOfferMachines() : nullptr;
  if (!machines || m_iRestaurant <= 0)
    return nullptr;
  for (SSpecialOfferMachine* machine : machines->GetMachines(m_iRestaurant))
    if (auto* automatic = dynamic_cast<SAutomaticMachine*>(machine))
      return automatic;
  return nullptr;
}

void CSpecialOfferMachineDialog::Send(int event, Ulmara::CEventArgs* args)
{
  // An owner's dispatcher takes precedence over the dialog's own; if the chosen one is null,
  // nothing is sent.
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->Send(event, args);
}

void CSpecialOfferMachineDialog::StartOffer()
{
  m_iRestaurant = CurrentRestaurant();
  SAutomaticMachine* machine = Machine();
  // A machine can only be found through the owner, so past this check m_pOwner needs no test of
  // its own.
  if (!machine)
    return;
  machine->Start();
  machine->UpdateSecondPriceFlag();
  machine->offered = true;
  m_unlockArg.m_pObject = static_cast<SSpecialOfferMachine*>(machine);
  m_pOwner->SetSaveDirty();
  SSaveData* save = m_pOwner->GetSaveData();
  // Tells the server 1 if the save has the offer flag for this machine and restaurant, and 0 if it
  // has not or there is no save.
  const int second = save && save->GetSpecialMachineOfferFlag(machine->location, machine->typeId) ? 1 : 0;
  if (IServerManager* server = m_pOwner->GetServerManager())
    server->SendPurchaseItem(machine->location, "apparatusOfferShown", machine->typeName.c_str(), second);
}

// The close request goes out at once in either case. With a flight, m_bClosingDone1 stays false
// until the display calls OnFlightEffectFinished, so this dialog must stay alive until then.
void CSpecialOfferMachineDialog::CloseAfterUnlock()
{
  CEmitter* star = EmitterOf(m_pStarEffect);
  CHUD* hud = m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr;
  // Without a star, or a display to fly it, there is nothing to wait for.
  if (star && hud) {
    star->Restart();
    hud->SetSpecialOfferFlightEffect(m_pStarEffect, this);
    m_bClosingDone1 = false;
    m_bFlightActive = true;
  }
  Send(int(EUserEventType::CloseDialog));
}

void CSpecialOfferMachineDialog::OnFlightEffectFinished()
{
  m_bFlightActive = false;
  m_bClosingDone1 = true;
}

bool CSpecialOfferMachineDialog::IsForOtherRestaurant(const IObject* object) const
{
  const int restaurant = GetPropertyLocUpgrades(object);
  // Zero or less marks an object shared by all restaurants. With restaurant 5 current, an object
  // marked 3 is foreign, while those marked 5 or 0 are kept.
  return restaurant > 0 && restaurant != CurrentRestaurant();
}

bool CSpecialOfferMachineDialog::BuildFromLayout()
{
  // AddObject appends to these lists, so a rebuild without clearing them would keep pointers to
  // the earlier objects.
  m_timerParts.clear();
  m_gemParts.clear();
  return CBaseDialogNode::BuildFromLayout();
}

void CSpecialOfferMachineDialog::AddLayoutRootObject(IObject* object)
{
  if (!object)
    return;
  if (IsForOtherRestaurant(object)) {
    object->SetVisible(false);
    return;
  }
  // Parts hidden when an earlier offer ran out show again.
  object->SetVisible(true);
  // Remembered so that a change after the walk shows which button, if any, came from this root
  // object.
  CButtonNode* close = m_pClose;
  CButtonNode* unlock = m_pUnlock;
  VisitLayoutObject(*this, object, [this](IObject* visited) { AddObject(visited); });
  // A button built from this root object is drawn in its place.
  if (m_pClose != close)
    DrawButtonForObject(m_pLayoutNode, object, m_pClose);
  if (m_pUnlock != unlock)
    DrawButtonForObject(m_pLayoutNode, object, m_pUnlock);
}

void CSpecialOfferMachineDialog::AddObject(IObject* object)
{
  const char* part = SpecialOfferMachineDialogPartOf(object);
  const int kind = object->GetTypeID();
  // Checked before the kind is looked at, so containers, texts and effects can all be timer or gem
  // parts.
  if (Is(part, "Timer_Part"))
    m_timerParts.push_back(object);
  else if (Is(part, "Gems"))
    m_gemParts.push_back(object);
  if (IsContainerKind(kind)) {
    // The first matching container becomes the button; later ones with the same part name are
    // ignored. The unlock button gets the address of m_unlockArg, so later changes to that member
    // reach its event.
    if (Is(part, "Button_Close") && !m_pClose)
      m_pClose = CreateButton("Button_Close", object, int(EUserEventType::CloseDialog), nullptr);
    else if (Is(part, "Button_Unlock") && !m_pUnlock)
      m_pUnlock = CreateButton("Button_Unlock", object, int(EUserEventType::SpecialOfferUnlock), &m_unlockArg);
    return;
  }
  if (kind == L::OBJECT_TEXT) {
    if (Is(part, "Text_Offer_Ended"))
      m_pEndedText = object;
    else if (Is(part, "Text_Time_Left"))
      m_pTimeText = object;
    else if (Is(part, "Text_Unlock_Gems_Cost"))
      m_pGemsText = object;
    else if (Is(part, "Text_XP"))
      m_pXPText = object;
  } else if (kind == L::OBJECT_EFFECT) {
    if (Is(part, "Timer_Effect"))
      m_pTimerEffect = object;
    else if (Is(part, "Effect_XP_Star"))
      m_pStarEffect = object;
  }
}

// Returns null for an unknown part name, and also for a known one the layout did not supply.
IObject* CSpecialOfferMachineDialog::GetText(const char* part) const
{
  const struct {
    const char* part;
    IObject* object;
  } texts[] = {{"Text_Offer_Ended", m_pEndedText},
               {"Text_Time_Left", m_pTimeText},
               {"Text_Unlock_Gems_Cost", m_pGemsText},
               {"Text_XP", m_pXPText}};
  for (const auto& text : texts)
    if (Is(part, text.part))
      return text.object;
  return nullptr;
}

void CSpecialOfferMachineDialog::RequestLayoutResources(bool containersOnly)
{
  if (containersOnly) {
    RequestResourceContainers(m_pLayoutResource);
    return;
  }
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return;
  for (IObject* object : layout->GetRoot()->GetChildren())
    if (!IsForOtherRestaurant(object) && GetObjectResource(object)) {
      RequestObjectResource(object);
      // Remembered because the current restaurant may differ by the time ReleaseLayout runs; it
      // must release exactly what was requested here.
      m_requested.push_back(object);
    }
}

void CSpecialOfferMachineDialog::ReleaseLayout()
{
  if (!m_bLoaded)
    return;
  for (IObject* object : m_requested)
    ReleaseObjectResource(object, false, false);
  m_requested.clear();
  ReleaseResourceContainers(m_pLayoutResource);
  m_bLoaded = false;
}

void CSpecialOfferMachineDialog::OnShow()
{
  IHUD* hud = m_pOwner ? m_pOwner->GetHUD() : nullptr;
  if (auto* display = dynamic_cast<CHUD*>(hud))
    display->OnDialogShown(EDialogID::SpecialOfferMachine);
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  // Building the layout makes its root objects visible, so the ended text has to be hidden again
  // for a running offer.
  SetVisible(m_pEndedText, false);
  if (CEmitter* timer = EmitterOf(m_pTimerEffect)) {
    timer->SetLoopMode(1);
    timer->Restart();
  }
  if (m_pUnlock) {
    m_pUnlock->SelectSet(kSpecialOfferMachineDialogUnlockSet);
    m_pUnlock->SetState(Available, true);
  }
  // Without a machine the price and XP texts keep their previous content. A reward of 25 reads
  // "+25 XP".
  if (SAutomaticMachine* machine = Machine()) {
    m_unlockArg.m_pObject = static_cast<SSpecialOfferMachine*>(machine);
    SetPlainText(m_pGemsText, std::to_string(machine->GetGemsPrice()).c_str());
    std::string xp;
    FormatString(xp, "+%d XP", machine->rewardXP);
    SetPlainText(m_pXPText, xp.c_str());
  }
  if (m_pOwner)
    m_pOwner->GetSoundLoader()->PlayUISound(Sound_Buy, 0);
}

// Update calls this when no time is left. OnShow undoes the changes to the ended text, the timer
// effect and the unlock button.
void CSpecialOfferMachineDialog::ShowExpired()
{
  SetVisible(m_pEndedText, true);
  for (IObject* part : m_timerParts)
    part->SetVisible(false);
  for (IObject* part : m_gemParts)
    part->SetVisible(false);
  if (CEmitter* timer = EmitterOf(m_pTimerEffect))
    timer->Stop();
  if (m_pUnlock)
    m_pUnlock->SetState(Hidden, true);
}

void CSpecialOfferMachineDialog::Update(float dt)
{
  SAutomaticMachine* machine = Machine();
  // Once the offer is withdrawn the clock and the effect are no longer advanced, and the dialog
  // keeps its last look.
  if (!machine || !machine->offered)
    return;
  if (CEmitter* timer = EmitterOf(m_pTimerEffect))
    timer->Update(dt);
  // Reaching the end stores the offer as ended and withdraws it.
  int remaining = machine->GetRemainingTime();
  if (remaining <= 0) {
    ShowExpired();
    // Keeps the clock at 00:00:00 when the end was passed between two updates, instead of printing
    // negative fields.
    remaining = 0;
  }
  std::string clock;
  // Hours, minutes and seconds: 3725 seconds give 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5,
  // shown as 01:02:05.
  FormatString(clock, "%02d:%02d:%02d", remaining / 3600, remaining % 3600 / 60, remaining % 60);
  SetPlainText(m_pTimeText, clock.c_str());
}

bool CSpecialOfferMachineDialog::OnPointerUp(const Vector2& point)
{
  if (!m_bVisible)
    return false;
  // The event carries the machine as it stands now.
  m_unlockArg.m_pObject = static_cast<SSpecialOfferMachine*>(Machine());
  // Has to follow the refresh above, since the unlock button refers to that same argument. True is
  // returned only for this dialog's two buttons.
  CButtonNode* released = ReleasedButton(point);
  return released && (released == m_pClose || released == m_pUnlock);
}

void CSpecialOfferMachineDialog::OnEvent(const Ulmara::SEvent* event)
{
  // Reacts only while open with a built unlock button, to a dialog's closing that leaves this one
  // on top. The kind is checked so that events with other arguments are ignored.
  if (!event || event->id != int(EUserEventType::DialogClosed) || !m_pUnlock || !m_bOpen)
    return;
  if (!event->args || event->args->m_iKind != CDialogArg::kKind)
    return;
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  if (!dialogs || !dialogs->IsTopDialog(EDialogID::SpecialOfferMachine))
    return;
  // Back from the shop prompt: the unlock button looks untouched again.
  m_pUnlock->SelectSet(kSpecialOfferMachineDialogUnlockSet);
  m_pUnlock->SetState(Available, true);
  m_pUnlock->SelectSet(0);
}

void CSpecialOfferMachineDialog::Clear()
{
  // The base owns the buttons, so the pointers to them are dropped along with those into the
  // layout. m_requested is kept, because ReleaseLayout still needs it to give the resources back.
  CBaseDialogNode::Clear();
  m_pClose = m_pUnlock = nullptr;
  m_timerParts.clear();
  m_gemParts.clear();
  m_pEndedText = m_pTimeText = m_pGemsText = m_pXPText = nullptr;
  m_pTimerEffect = m_pStarEffect = nullptr;
}

} // namespace Ovenfly
