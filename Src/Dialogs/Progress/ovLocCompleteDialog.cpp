/*
 * Fills the pop-up after a restaurant's last level and decides where its one button leads. While
 * the layout is built, AddLayoutRootObject gives each accepted object a tag and makes the close
 * button. OnShow then sets the button's target, works out the verdict from the save and switches
 * the tagged parts on or off to match. The two verdict tags double as verdict values, so a part is
 * matched by a plain comparison. Resource requests are remembered, so ReleaseLayout gives back
 * just what was taken.
 */
#include "Src/Dialogs/Progress/ovLocCompleteDialog.h"

#include <algorithm>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Progress/ovLevelUpDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

bool LocCompleteDialogIsContainer(const IObject* object)
{
  return object->GetTypeID() == L::OBJECT_CONTAINER || object->GetTypeID() == L::OBJECT_LAYOUT2D;
}

} // namespace

// Looks the layout resource up once by name; the container request and release both use this
// pointer.
CLocCompleteDialog::CLocCompleteDialog(CGameData* gameData)
  : CBaseDialogNode("Location Complete", EDialogID::LocationCompleted, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
  m_bLoadsInSteps = true;
}

// A virtual call in a destructor reaches no further than this class; the qualified name makes that
// plain.
CLocCompleteDialog::~CLocCompleteDialog() { CLocCompleteDialog::Clear(); }

void CLocCompleteDialog::RequestLayoutResources(bool whole)
{
  // Opened from the level only; elsewhere it loads nothing.
  if (!m_pOwner || m_pOwner->m_iCurrentAppStateKind != GameScreen)
    return;
  // The whole request takes the resource containers and adds nothing to m_requested; the flag
  // tells ReleaseLayout that containers are to be given back.
  if (whole) {
    RequestResourceContainers(m_pLayoutResource);
    m_bContainersRequested = true;
    return;
  }
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return;
  const int restaurant = m_pOwner->m_iCurrentLocation;
  // Pictures of other restaurants are left out. With restaurant 3 current, a "Restaurant" object
  // with place 5 is skipped, while one with place 3 or -1 is requested.
  for (IObject* object : layout->GetRoot()->GetChildren()) {
    const int place = GetPropertyPlaceNR(object);
    if (std::string(GetPropertyUILocationCompletedScreenPart(object)) == "Restaurant" && place != -1 &&
        place != restaurant)
      continue;
    RequestObjectResource(object);
    m_requested.push_back(object);
  }
}

void CLocCompleteDialog::ReleaseLayout()
{
  if (!m_bLoaded)
    return;
  // Cleared first, so a second call returns at the check above and releases nothing twice.
  m_bLoaded = false;
  // What was requested is given back even when the screen has changed since.
  for (IObject* object : m_requested)
    ReleaseObjectResource(object, false, false);
  m_requested.clear();
  if (m_bContainersRequested)
    ReleaseResourceContainers(m_pLayoutResource);
  m_bContainersRequested = false;
}

bool CLocCompleteDialog::BuildFromLayout()
{
  // AddLayoutRootObject only appends, so a rebuild without this would list objects twice and keep
  // pointers into the old layout.
  m_parts.clear();
  return CBaseDialogNode::BuildFromLayout();
}

// Only the first container named "Button_Close" becomes the button. A further one keeps tag 0,
// which IsShown treats like an untagged object: visible.
void CLocCompleteDialog::AddLayoutRootObject(IObject* object)
{
  if (!AcceptLayoutObject(object))
    return;
  const std::string part = GetPropertyUILocationCompletedScreenPart(object);
  int tag = TagAlways;
  if (part == "Button_Close") {
    tag = 0;
    if (LocCompleteDialogIsContainer(object) && !m_pCloseButton) {
      m_pCloseArg = std::make_unique<CDialogArg>();
      m_pCloseArg->m_bFlag = false;
      m_pCloseButton = CreateButton(part.c_str(), object, int(EUserEventType::CloseDialog), m_pCloseArg.get());
      // A button that has no dispatcher after its creation takes the game's, so that its event has
      // somewhere to go.
      if (!m_pCloseButton->m_pDispatcher && m_pOwner)
        m_pCloseButton->m_pDispatcher = m_pOwner->GetDispatcher();
      tag = TagButton;
    }
  } else if (part == "Completed_Exelent") {
    tag = Excellent;
  } else if (part == "Completed_Poor") {
    tag = Poor;
  } else if (part == "Restaurant") {
    tag = TagRestaurant;
  }
  m_parts.push_back({object, tag, GetPropertyPlaceNR(object)});
}

// m_iVerdict holds a tag value: with Excellent (2), parts tagged 2 are shown and parts tagged 4
// are hidden.
bool CLocCompleteDialog::IsShown(const SPart& part) const
{
  switch (part.tag) {
  case Excellent:
  case Poor:
    return part.tag == m_iVerdict;
  case TagRestaurant:
    return part.place == m_iRestaurant;
  default:
    return true;
  }
}

// Both branches write the event, the dialog id and the state id, with -1 for the id not used, so
// nothing stays behind from an earlier showing.
void CLocCompleteDialog::ChooseTarget()
{
  if (!m_pCloseButton || !m_pCloseArg)
    return;
  m_pCloseArg->m_bFlag = false;
  if (!m_pOwner->GetPendingLevelUps().empty()) {
    m_pCloseButton->m_iEventId = int(EUserEventType::ShowDialog);
    m_pCloseArg->m_iDialogId = EDialogID::LevelUpXp;
    m_pCloseArg->m_iStateId = -1;
    IDialogManager* dialogs = m_pOwner->GetDialogManager();
    // Its OK then leads to the restaurant map.
    if (auto* levelUp = dialogs ? dynamic_cast<CLevelUpDialog*>(dialogs->FindDialog(EDialogID::LevelUpXp)) : nullptr)
      levelUp->SetOpenedFrom(EDialogID::LocationCompleted);
  } else {
    // Without a saved selection state the button falls back to RestaurantSelection.
    const SAppStateEntry* map = m_pOwner->GetSavedSelectionState();
    m_pCloseButton->m_iEventId = int(EUserEventType::ShowAppState);
    m_pCloseArg->m_iStateId = map ? map->kind : RestaurantSelection;
    m_pCloseArg->m_iDialogId = -1;
  }
  m_pCloseButton->PlayEffects(WhileActive, true);
}

// Answers the verdict and, for an excellent one, also writes the save. One level below
// kStarsForExcellent is enough for Poor: 39 levels with 3 stars and one with 2 give Poor.
int CLocCompleteDialog::DecideVerdict()
{
  SLocationSave* block = m_pOwner->GetCurrentLocationSave();
  if (!block)
    return Poor;
  // The block's count stays -1 until the restaurant map has counted the
  // levels; the restaurant's own count stands in for it.
  int levels = block->mapLevelCount;
  if (levels <= 0)
    if (ILocationData* location = m_pOwner->GetLocationData())
      levels = location->GetLevelCount();
  // With no known levels the loop below would find nothing to object to and answer Excellent, so
  // this case has to leave first.
  if (levels <= 0)
    return Poor;
  // The count comes from the save or the configuration; capping it bounds the index into
  // bestResult.
  levels = std::min(levels, kLevelsPerLocation);
  for (int i = 0; i < levels; ++i)
    if (block->bestResult[i] < kStarsForExcellent)
      return Poor;
  // Reached only when each counted level has its three stars; nothing here takes the mark back.
  block->flag1342b1 = 1;
  m_pOwner->SetSaveDirty();
  return Excellent;
}

void CLocCompleteDialog::OnShow()
{
  if (!m_pOwner)
    return;
  ChooseTarget();
  IHUD* hud = m_pOwner->GetHUD();
  if (auto* display = dynamic_cast<CHUD*>(hud))
    display->OnDialogShown(m_iKind);
  // The restaurant and the verdict have to be set before the loop below, since IsShown reads both.
  // The close button's object is left out of that loop.
  m_iRestaurant = m_pOwner->m_iCurrentLocation;
  m_iVerdict = DecideVerdict();
  for (const SPart& part : m_parts)
    if (part.tag != TagButton)
      part.object->SetVisible(IsShown(part));
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  m_pOwner->GetSoundLoader()->PlayUISound(Sound_Location_Completed, 0);
}

void CLocCompleteDialog::Update(float dt)
{
  if (m_pCloseButton)
    m_pCloseButton->Update(dt);
}

void CLocCompleteDialog::Clear()
{
  // The button was given the address of m_pCloseArg, so the argument goes only after the base has
  // cleared. The button itself belongs to the base, and just the pointer is dropped.
  CBaseDialogNode::Clear();
  m_pCloseButton = nullptr;
  m_pCloseArg.reset();
  m_parts.clear();
}

} // namespace Ovenfly
