/*
 * Introduces one restaurant with a picture dialog and two buttons. Building sorts the layout's
 * root objects into buttons, which the base keeps, and pictures, which go into a render list of
 * the dialog's own; drawing and moving therefore have to handle that list besides the base. Both
 * buttons close the dialog and store the restaurant in the save's map marker. The visit button
 * also leaves the unlock request in the game data and switches to the restaurant's map if another
 * state is current.
 */
#include "Src/Dialogs/Progress/ovIntroNewLocationDialog.h"

#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// A missing property becomes "", so the result can go straight into strcmp.
const char* IntroPart(const IObject* object)
{
  const char* part = object->GetStringPropertyValue("UI_IntroDialogScreePart");
  return part ? part : "";
}

} // namespace

CIntroNewLocationDialog::CIntroNewLocationDialog(CGameData* gameData)
  : CBaseDialogNode("IntroNewLevelDialog", EDialogID::NewLocationIntro, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CIntroNewLocationDialog::~CIntroNewLocationDialog() { m_root.Clear(); }

void CIntroNewLocationDialog::BuildElement(IObject* object)
{
  const int kind = object->GetTypeID();
  if (kind == L::OBJECT_LAYOUT2D || kind == L::OBJECT_CONTAINER) {
    const char* part = IntroPart(object);
    if (std::strcmp(part, "Button_Visit") == 0) {
      // Both buttons post the same closing event; what sets the visit apart happens in
      // OnPointerUp.
      m_pVisit = CreateButton("Button_Visit", object, int(EUserEventType::CloseDialog), nullptr);
      return;
    }
    if (std::strcmp(part, "Button_Close") == 0) {
      m_pClose = CreateButton("Button_Close", object, int(EUserEventType::CloseDialog), nullptr);
      return;
    }
    // Other containers show only their own pictures, where they stand.
    std::vector<IObject*> sprites;
    if (auto* scene = dynamic_cast<L::CSceneObject*>(object); scene && scene->GetLayout())
      sprites = scene->GetLayout()->GetRoot()->GetChildren();
    else if (auto* container = dynamic_cast<L::CContainerObject*>(object))
      sprites = container->GetChildren();
    // The sprites' positions are relative to their container, so its place and scale go into the
    // array.
    const Vector2 at = object->GetPosition();
    const Vector2 scale = object->GetScale();
    CSpriteDataArray* array = nullptr;
    for (IObject* sprite : sprites) {
      if (sprite->GetTypeID() != L::OBJECT_SPRITE2D)
        continue;
      // Created at the first sprite, so a container without sprites adds nothing. Its capacity
      // counts all children, an upper bound: 5 children with 3 sprites reserve 5 places and fill
      // 3.
      if (!array) {
        array = new CSpriteDataArray(int(sprites.size()), 0, 0, -1, at.x, at.y, scale.x, scale.y, 0.0f, 0.0f, 0.0f);
        m_root.AddChild(array);
      }
      array->AddElement(sprite, 0, 0, -1);
    }
    return;
  }
  // A kind for which no array is made is left undrawn.
  if (CRenderDataArray* array = CreateRenderDataArray(kind, 1, object, 0, 0, -1, {})) {
    m_root.AddChild(array);
    array->AddElement(object, 0, 0, -1);
  }
}

bool CIntroNewLocationDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  // Emptied first, so that a rebuild does not draw the pictures twice.
  m_root.Clear();
  for (IObject* object : layout->GetRoot()->GetChildren())
    if (AcceptLayoutObject(object))
      BuildElement(object);
  m_root.UpdateFromLayout();
  return true;
}

void CIntroNewLocationDialog::OnShow()
{
  IHUD* hud = m_pOwner ? m_pOwner->GetHUD() : nullptr;
  // Without a HUD the dialog stands at height 0.
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
}

void CIntroNewLocationDialog::Render()
{
  if (!m_bVisible)
    return;
  m_root.Render();
  // The buttons come after the list and so lie on top of the pictures.
  for (CButtonNode* button : {m_pVisit, m_pClose})
    if (button)
      button->Draw();
}

void CIntroNewLocationDialog::SetOffset(const Vector2& offset)
{
  // Taken before the base stores the new offset. Going from y 0 to 40 moves the list by 40;
  // setting 40 again moves it by 0.
  const Vector2 delta{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  m_root.MoveBy(delta);
}

bool CIntroNewLocationDialog::OnPointerUp(const Vector2& point)
{
  CButtonNode* taken = nullptr;
  // The first button that accepts the release ends the search.
  for (auto* node = m_buttons.head; node && !taken; node = node->next)
    if (node->payload && node->payload->OnPointerUp(point))
      taken = node->payload;
  if (!taken)
    return false;
  if (taken != m_pVisit && taken != m_pClose)
    return true;
  SSaveData* save = m_pOwner->GetSaveData();
  if (save) {
    // Stored for both buttons and before the map is looked up, so the introduction is settled even
    // if there is nothing to visit.
    save->mapMarker = kIntroducedRestaurant;
    m_pOwner->SetSaveDirty();
  }
  if (taken == m_pVisit) {
    // The map the restaurant stands on (the mountains', in a game that has
    // them) opens the restaurant's unlock dialog once current; without one
    // the visit only closes the introduction.
    const SAppStateEntry* map = nullptr;
    for (const SLocation& entry : m_pOwner->GetLocations())
      if (entry.Nr == kIntroducedRestaurant)
        map = entry.appState;
    if (!map) {
      Platform::System::LogTagged("Introduction", "no map holds restaurant %d; nothing to visit", kIntroducedRestaurant);
      return true;
    }
    // The request is complete before the state change is posted. If the map is already current,
    // the request alone is left for it.
    m_pOwner->m_iUnlockLocation = kIntroducedRestaurant;
    m_pOwner->m_iUnlockScreenKind = map->kind;
    m_pOwner->m_fUnlockValue = 0.0f;
    m_pOwner->m_iUnlockNumber = 0;
    if (m_pOwner->m_iCurrentAppStateKind != map->kind) {
      CDialogArg arg;
      arg.m_iStateId = map->kind;
      m_pOwner->GetDispatcher()->Send(int(EUserEventType::ShowAppState), &arg);
    }
  }
  return true;
}

void CIntroNewLocationDialog::Clear()
{
  CBaseDialogNode::Clear();
  m_root.Clear();
  // The base cleared the buttons, so these pointers must go too.
  m_pVisit = m_pClose = nullptr;
}

} // namespace Ovenfly
