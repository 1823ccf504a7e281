/*
 * Sorts the layout's objects into two buttons and numbered ribbon lists, then shows the list whose
 * number is stored in the save record. Building fills the lists with hidden objects; OnShow and
 * the OffersRefresh event both lead to Refresh, which does the showing and also updates the ribbon
 * on the map's button. A release on the visit button opens the web page or reports that there is
 * no connection. Clear drops the collected pointers so that the layout can be built again.
 */
#include "Src/Dialogs/Shop/ovMerchandiseDialog.h"

#include <initializer_list>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Shop/ovMerchandiseButton.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovWebPages.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Src/Managers/ovShopListener.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// One part may serve several ribbons. Number 5, for example, is made of GreenBar, OrangeBar,
// Free_Shipping, Sale and 30_Percent.
struct SRibbonPart {
  const char* part;
  std::initializer_list<int> lists;
};

// Which ribbons each part belongs to; "Limited_Time_Offer" to none.
const SRibbonPart kRibbonParts[] = {
    {"GreenBar", {1, 2, 5, 6}}, {"OrangeBar", {3, 4, 5, 6}}, {"New_Arrivals", {1}},     {"Free_Shipping", {2, 5, 6}},
    {"Sale", {3, 4, 5, 6}},     {"30_Percent", {3, 5}},      {"50_Percent", {4, 6}}, {"Limited_Time_Offer", {}},
};

// Guards the index into m_ribbons. That array has seven lists so the number can be used directly;
// list 0 stays empty.
bool IsRibbonNumber(int number) { return number >= 1 && number <= 6; }

} // namespace

CMerchandiseDialog::CMerchandiseDialog(CGameData* gameData)
  : CStagedLayoutDialog("MerchandiseDialog", EDialogID::Merchandise, gameData), CWalletHostHolder(gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
  m_bLoadsInSteps = true;
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->AddHandler(this, int(EUserEventType::OffersRefresh));
    // Recorded so that the destructor removes the handler only if it was added.
    m_bSubscribed = true;
  }
}

CMerchandiseDialog::~CMerchandiseDialog()
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : nullptr; dispatcher && m_bSubscribed) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    dispatcher->RemoveHandler(this);
  }
}

// The buttons' faces draw textures this layout declares.
void CMerchandiseDialog::RequestStagedObjects(const std::vector<IObject*>& roots) { RequestStagedTree(roots); }

bool CMerchandiseDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  // Without a layout and its root the build fails before the base class starts on it.
  return layout && layout->GetRoot() && CBaseDialogNode::BuildFromLayout();
}

void CMerchandiseDialog::AddLayoutRootObject(IObject* object)
{
  const char* part = object->GetStringPropertyValue("UI_MerchandiseScreenPart");
  if (!AcceptLayoutObject(object) || !part || !*part)
    return;
  if (Is(part, "Button_Close")) {
    TakeButtonObject(part, object, m_pClose);
    return;
  }
  if (Is(part, "Button_Visit")) {
    TakeButtonObject(part, object, m_pVisit);
    return;
  }
  // The object goes into the list of each ribbon that uses it. A part with no lists, or one
  // missing from the table, is simply hidden below.
  for (const SRibbonPart& ribbon : kRibbonParts)
    if (Is(part, ribbon.part))
      for (int list : ribbon.lists)
        m_ribbons[size_t(list)].push_back(object);
  // Ribbons show through Refresh.
  object->SetVisible(false);
}

// Assembles a button from several objects with the same part name: a nested layout creates it, a
// dummy adds a touch zone and a text becomes its title. The nested layout must come first, because
// a dummy or text met while the slot is empty adds nothing to the button. A second nested layout
// is ignored.
void CMerchandiseDialog::TakeButtonObject(const char* part, IObject* object, CButton*& slot)
{
  switch (object->GetTypeID()) {
  case L::OBJECT_LAYOUT2D:
    if (slot)
      return;
    slot = new CButton(part, object);
    slot->SetState(Available, true);
    m_buttons.PushBack(slot);
    return;
  case L::OBJECT_DUMMY:
    object->SetVisible(false);
    if (slot)
      slot->AddSelectionZone(object, {0.0f, 0.0f}, {1.0f, 1.0f});
    return;
  case L::OBJECT_TEXT:
    if (slot) {
      slot->m_pTitle = object;
      slot->m_bTitlePresent = true;
    }
    return;
  default:
    return;
  }
}

void CMerchandiseDialog::Refresh()
{
  // Hiding everything first matters because ribbons share objects. Going from 1 to 3, GreenBar and
  // New_Arrivals must go before OrangeBar, Sale and 30_Percent appear.
  if (m_bOpen)
    for (const std::vector<IObject*>& list : m_ribbons)
      for (IObject* object : list)
        object->SetVisible(false);
  SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  // Without a save record the number is 0, which selects no ribbon.
  const int number = save ? *save->Word(kRibbonWord) : 0;
  auto* screen = m_pOwner ? dynamic_cast<IShopScreen*>(m_pOwner->GetCurrentAppState()) : nullptr;
  // The map button's ribbon does not depend on m_bOpen, so it is kept up to date while the dialog
  // is closed. It also needs the button itself to be shown and taking input.
  if (auto* button = screen ? dynamic_cast<CMerchandiseButton*>(screen->GetShopControl()) : nullptr)
    if (button->m_pRibbon)
      button->m_pRibbon->SetVisible(button->IsShown() && button->m_bInputEnabled && IsRibbonNumber(number));
  if (IsRibbonNumber(number) && m_bOpen)
    for (IObject* object : m_ribbons[size_t(number)])
      object->SetVisible(true);
}

void CMerchandiseDialog::OnShow() { Refresh(); }

void CMerchandiseDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (event && event->id == int(EUserEventType::OffersRefresh))
    Refresh();
}

void CMerchandiseDialog::Visit()
{
  IServerManager* server = m_pOwner ? m_pOwner->GetServerManager() : nullptr;
  // A missing server manager is treated like a missing connection.
  if (IsInternetAvailable() && server) {
    OpenWebPage(ConfiguredPageAddress(kPageSetting), "Merchandise");
    return;
  }
  IWalletDialogHost& wallet = GetWalletHost();
  // The message is skipped while a currency dialog is active, so it does not come on top of one.
  if (wallet.GetActiveCurrencyDialog() == 0)
    wallet.ShowNoInternetDialog(nullptr);
}

bool CMerchandiseDialog::OnPointerUp(const Vector2& point)
{
  // The close button is asked first, and the first button that takes the release ends the search.
  // Either slot may still be null if the layout had no such button.
  for (CButton* button : {m_pClose, m_pVisit}) {
    if (!button || !button->OnPointerUp(point))
      continue;
    if (button == m_pClose) {
      if (IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr)
        dialogs->CloseDialog(EDialogID::Merchandise, false);
    } else {
      Visit();
    }
    return true;
  }
  return false;
}

void CMerchandiseDialog::SetOffset(const Vector2& offset)
{
  CBaseDialogNode::SetOffset(offset);
  // The layout node keeps its own position, so it has to be moved along with the dialog.
  if (m_pLayoutNode)
    m_pLayoutNode->m_position = offset;
}

void CMerchandiseDialog::Clear()
{
  CBaseDialogNode::Clear();
  // TakeButtonObject creates a button only in an empty slot, so a stale pointer here would stop
  // the next build from making a new one. The ribbon lists are emptied for a similar reason: a new
  // build appends to them.
  m_pClose = m_pVisit = nullptr;
  for (std::vector<IObject*>& list : m_ribbons)
    list.clear();
}

} // namespace Ovenfly
