/*
 * Shows one backend offer in a layout named after the dialog and sells it. RequestOpen either
 * opens the dialog or puts it on a timer to try again; Load then mounts the packs and resource
 * list, and BuildFromLayout gives the root objects their roles, fills in price and countdown and
 * records the offer as shown. The offer is looked up by name at each use and is not kept. Clear
 * undoes the build and ReleaseLayout undoes Load, so the two pairs must stay matched.
 */
#include "Src/Dialogs/Shop/ovOfferPopupDialog.h"

#include <mutex>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Shop/ovOfferMetaData.h"
#include "Src/Dialogs/Shop/ovShopDictionary.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Dialogs/Shop/ovShopTimer.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Shop/ovOfferPopupDelegate.h"
#include "Src/Dialogs/Kit/ovRotatedText.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovOfferStates.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kBuySet = 1;

// A missing property becomes an empty string, so the result can be compared without a null test.
const char* PartOf(const IObject* object)
{
  const char* part = object->GetStringPropertyValue("UI_OfferPopupPart");
  return part ? part : "";
}

// The backend names the file; only a plain file name may reach the path.
bool IsPlainFileName(const std::string& name)
{
  // Two dots are refused anywhere in the name, so "a..b" fails just as "..\b" does, while
  // "pack.one" passes.
  return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

} // namespace

COfferPopupDialog::COfferPopupDialog(const char* name, int kind, CGameData* gameData)
  : CBaseDialogNode(name, kind, gameData), CWalletHostHolder(gameData)
{
  // Backend events are wanted for the dialog's whole life, whereas price events are only
  // subscribed to between build and Clear.
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend())
    backend->AddDelegate(this);
}

COfferPopupDialog::~COfferPopupDialog()
{
  Unsubscribe();
  // The turned texts' drawers go here, while the base class and its layout node still exist.
  m_rotatedTexts.clear();
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend())
    backend->RemoveDelegate(this);
}

RVSWrapper::SOffer* COfferPopupDialog::GetOffer() const
{
  const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  return backend && m_szNodeName ? backend->FindOfferByPopupName(m_szNodeName) : nullptr;
}

void COfferPopupDialog::Subscribe()
{
  // The flag makes repeated builds harmless: a second call adds no second handler. The
  // dispatcher's lock guards its handler list during the change.
  if (m_bSubscribed || !m_pDispatcher)
    return;
  std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
  m_pDispatcher->AddHandler(this, int(EUserEventType::RefreshPrices));
  m_bSubscribed = true;
}

void COfferPopupDialog::Unsubscribe()
{
  if (!m_bSubscribed || !m_pDispatcher)
    return;
  std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
  m_pDispatcher->RemoveHandler(this);
  m_bSubscribed = false;
}

// False has two meanings. An open dialog or a vanished offer ends the matter, and so also ends a
// chain of retries; any other obstacle puts the dialog back on the timer.
bool COfferPopupDialog::RequestOpen()
{
  const RVSWrapper::SOffer* offer = GetOffer();
  if (m_bOpen || !offer)
    return false;
  IServerManager* server = m_pOwner ? m_pOwner->GetServerManager() : nullptr;
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  const std::string& pack = offer->descriptor.PopupDialog.DLC;
  // An offer without a pack of its own has no download to wait for.
  const bool packDownloading = server && !pack.empty() && server->IsDownloadingContentPack(pack.c_str());
  if (!Shop::IsShopDictionaryDownloading() && !packDownloading && offer->IsAvailable(false) && m_pOwner &&
      m_pOwner->HasAppState(m_pOwner->m_iCurrentAppStateKind) && (!dialogs || !dialogs->HasOpenDialogs()))
    return CBaseDialogNode::RequestOpen();
  if (m_pOwner)
    m_pOwner->AddTimedDialog(kRetryDelay, m_iKind);
  return false;
}

void COfferPopupDialog::Load(int)
{
  const RVSWrapper::SOffer* offer = GetOffer();
  // Leaving before m_bLoaded is set means ReleaseLayout will not release a dictionary that was not
  // loaded here.
  if (!offer)
    return;
  Shop::MountShopDictionaryPack();
  Shop::CShopDictionary::GetInstance().Load();
  const RVSWrapper::SOfferPopupDialogInfo& popup = offer->descriptor.PopupDialog;
  IServerManager* server = m_pOwner ? m_pOwner->GetServerManager() : nullptr;
  // The pack is mounted before the resource list and layout are looked for, since they may come
  // from it.
  if (server && !popup.DLC.empty() && server->ContentPackExists(popup.DLC.c_str()))
    server->MountContentPack(popup.DLC.c_str());
  if (IsPlainFileName(popup.DescriptorsFile)) {
    // A DescriptorsFile of "Winter" gives GUI\SpecialOffers\ResourceLists\Winter.res. The path is
    // kept because ReleaseLayout removes the list by it.
    m_resourceListPath = kResourceListFolder + popup.DescriptorsFile + ".res";
    if (FileExists(m_resourceListPath.c_str()))
      Ulmara::CResourceManager::GetInstance()->AddResourceList(m_resourceListPath.c_str(), kResourceGroup);
  } else {
    Platform::System::Log("Offer pop-up %s: descriptors file \"%s\" refused", m_szNodeName,
                          popup.DescriptorsFile.c_str());
  }
  // Looked up only after the list was added, which may be what makes the layout known.
  m_pLayoutResource = FindResource(m_szNodeName);
  if (m_pLayoutResource) {
    ++m_pLayoutResource->m_iRequestCount;
    if (m_pLayoutResource->HasDependencies())
      m_pLayoutResource->RequestDependencies(false);
  }
  // Set even when no layout was found, because the dictionary and the list still have to be
  // released.
  m_bLoaded = true;
}

bool COfferPopupDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  Subscribe();
  // The turned texts' drawers hold the node they are placed by.
  m_rotatedTexts.clear();
  delete m_pLayoutNode;
  m_pLayoutNode = new CLayout2DNode(kBuiltNodeName, m_pLayoutResource);
  // A copy: turned texts insert their drawers among the root objects.
  const std::vector<IObject*> roots = layout->GetRoot()->GetChildren();
  // The timer is made in a pass of its own because its texts and background may come before the
  // animation in the layout, and AddLayoutRootObject skips timer parts while there is no timer. A
  // layout without an Animation_Timer object gets no countdown.
  for (IObject* object : roots)
    if (Is(PartOf(object), "Animation_Timer") && !m_pTimer)
      m_pTimer = std::make_unique<Shop::CShopTimer>("%02d:%02d:%02d");
  for (IObject* object : roots)
    AddLayoutRootObject(object);
  RVSWrapper::SOffer* offer = GetOffer();
  // This needs the loop above, which finds the price text.
  Shop::SetOfferPriceText(m_pPriceText, offer);
  if (offer) {
    const RVSWrapper::SOfferPopupDialogInfo& popup = offer->descriptor.PopupDialog;
    if (m_pTimer) {
      // An offer with neither an in-game timer nor a server end time has no end, so its countdown
      // is hidden.
      if (offer->descriptor.InGameTimer.present || offer->serverEndTime != 0)
        m_pTimer->SetEndTime(offer->GetEndTime());
      else
        m_pTimer->Hide();
    }
    // The records are written at build time and not at the request, so a pop-up that is still
    // retrying does not count as shown. The stored priority is where the delegate's rotation goes
    // on.
    StorePriority(popup.Priority);
    offer->shownThisSession = true;
    const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
    if (RVSWrapper::COfferStates* states = backend ? backend->GetOfferStates() : nullptr) {
      if (popup.OneTimePriorityBoost)
        states->SetPriorityBoostUsed(*offer);
      if (popup.ShowOnceEveryDay)
        states->SetDayOfYearWasShown(*offer, RVSWrapper::GetDayNumber(backend->GetServerTime()));
      states->SetShown(*offer, true);
    }
  }
  COfferPopupDelegate::GetInstance()->SetShown(true);
  return true;
}

// Takes over the action: it is deleted when the object is refused, and otherwise handed to the
// button. Callers must not use it afterwards.
CButton* COfferPopupDialog::MakeButton(IObject* object, ButtonCallback* action, int set, bool anyKind)
{
  const bool nested = object->GetTypeID() == L::OBJECT_LAYOUT2D;
  if (!nested && !anyKind) {
    delete action;
    return nullptr;
  }
  // A nested layout is given to the button whole, while a single object is added to it as a layout
  // object.
  auto* button = new CButton(object->GetName(), nested ? object : nullptr);
  if (!nested)
    button->AddLayoutObject(object);
  button->SelectSet(set);
  button->SetCallback(action);
  button->SetVisible(true);
  m_buttons.PushBack(button);
  return button;
}

// A part gets its role only when the object's kind fits too; a "Text_Price" that is a sprite is
// merely shown. Turned texts, spine animations and offer metadata are handled below whatever the
// part is.
void COfferPopupDialog::AddLayoutRootObject(IObject* object)
{
  if (!object)
    return;
  object->SetVisible(true);
  const char* part = PartOf(object);
  const int kind = object->GetTypeID();
  if (Is(part, "Button_Close")) {
    MakeButton(object, MakeButtonCallback([this] { Close(false); }), 0);
  } else if (Is(part, "Button_Buy")) {
    MakeButton(object, MakeButtonCallback([this] { Buy(); }), kBuySet, true);
  } else if (Is(part, "Text_Price") && kind == L::OBJECT_TEXT) {
    m_pPriceText = object;
  } else if (Is(part, "Text_TimerShort") && kind == L::OBJECT_TEXT) {
    if (m_pTimer)
      m_pTimer->SetShortText(object);
  } else if (Is(part, "Text_TimerLong") && kind == L::OBJECT_TEXT) {
    if (m_pTimer)
      m_pTimer->SetLongText(object);
  } else if (Is(part, "Sprite_TimerBg") && kind == L::OBJECT_SPRITE2D) {
    if (m_pTimer)
      m_pTimer->SetBackground(object);
  } else if (Is(part, "Animation_Timer") && kind == L::OBJECT_SPINEANIM) {
    if (m_pTimer)
      m_pTimer->SetAnimation(object);
  } else if (Is(part, "Sound_Start") && kind == L::OBJECT_SOUND) {
    if (ISoundLoader* sounds = m_pOwner ? m_pOwner->GetSoundLoader() : nullptr)
      sounds->PlaySoundObject(static_cast<L::CSoundObject*>(object), nullptr, 0);
  }
  if (kind == L::OBJECT_TEXT && object->GetAngle() != 0.0f)
    m_rotatedTexts.push_back(std::make_unique<SRotatedText>(object, m_pLayoutNode));
  // The list is what Update advances, so an animation left out of it would stand still.
  if (kind == L::OBJECT_SPINEANIM) {
    if (Ulmara::CSpineAnimation* animation = AnimationOf(object))
      animation->SetAnimation(GetPropertyAnimationName(object), GetPropertyLoop(object), 0);
    m_spines.push_back(object);
  }
  // Comes after the SetVisible(true) at the top, so a visibility set by the offer's metadata has
  // the last word.
  Shop::ApplyOfferMetaData(object, GetOffer());
}

void COfferPopupDialog::Update(float dt)
{
  // A hidden countdown (an offer without an end) counts as expired and
  // must not close the pop-up; only one that runs out does.
  if (m_pTimer && !m_pTimer->HasExpired()) {
    m_pTimer->Update(dt);
    if (m_pTimer->HasExpired()) {
      m_pTimer->Hide();
      Close(false);
    }
  }
  for (IObject* spine : m_spines)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
      animation->Update(dt);
}

void COfferPopupDialog::Buy() { Shop::BuyOfferProduct(GetWalletHost(), GetOffer()); }

void COfferPopupDialog::StorePriority(int priority) { SetStoredValue("LastOfferPopupShownPriority", std::to_string(priority)); }

void COfferPopupDialog::OnEvent(const Ulmara::SEvent* event)
{
  // The price is written again from the current offer, as the store may report prices after the
  // pop-up was built.
  if (event && event->id == int(EUserEventType::RefreshPrices))
    Shop::SetOfferPriceText(m_pPriceText, GetOffer());
}

void COfferPopupDialog::OnOfferUpdated(RVSWrapper::SOffer* offer)
{
  // The backend reports every offer's update to this listener, so those of other pop-ups are
  // sorted out by name.
  if (!m_pTimer || !offer || !m_szNodeName || offer->descriptor.PopupDialog.Name != m_szNodeName)
    return;
  m_pTimer->SetEndTime(offer->GetEndTime());
}

void COfferPopupDialog::Clear()
{
  CBaseDialogNode::Clear();
  m_rotatedTexts.clear();
  // These are plain pointers to objects of the layout, so they are dropped before the layout can
  // go; Update would otherwise walk stale ones.
  m_spines.clear();
  m_pTimer.reset();
  m_pPriceText = nullptr;
  Unsubscribe();
}

void COfferPopupDialog::ReleaseLayout()
{
  if (!m_bLoaded)
    return;
  // The loaded flag pairs this with the Load of the dictionary; a second call returns above and
  // releases nothing twice.
  Shop::CShopDictionary::GetInstance().Release();
  CBaseDialogNode::ReleaseLayout();
  if (!m_resourceListPath.empty())
    Ulmara::CResourceManager::GetInstance()->RemoveResourceList(m_resourceListPath.c_str());
  m_resourceListPath.clear();
  // The list may have held the layout; Load finds it again.
  m_pLayoutResource = nullptr;
  m_bLoaded = false;
}

} // namespace Ovenfly
