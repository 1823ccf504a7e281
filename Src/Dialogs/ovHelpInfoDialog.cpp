/*
 * Draws one page out of a layout that holds several, by building all accepted elements once and
 * choosing among them at draw time. BuildFromLayout flattens the object tree into elements that
 * carry their summed position and scale and their page as id. The first container becomes the OK
 * button, and CreateGroupArray leaves an empty placeholder for it so that it keeps its turn in the
 * drawing order. RenderGroup sets the visibility of sprites and texts by page just before drawing
 * them.
 */
#include "Src/Dialogs/ovHelpInfoDialog.h"

#include <cstring>
#include <iterator>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Dialogs/ovButtonNode.h"
#include "Src/Dialogs/ovDialogIDs.h"
#include "Src/Dialogs/ovSpriteDataArray.h"
#include "Src/Dialogs/ovTextDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kOkButtonSet = 1;
// The OK button's container carries this group in the element list.
constexpr int kOkGroup = 0;

bool IsContainerKind(int kind) { return kind == L::OBJECT_LAYOUT2D || kind == L::OBJECT_CONTAINER; }

const std::vector<IObject*>& ChildrenOf(const IObject* object)
{
  // The cast, not the type ID, decides where the children come from.
  if (const auto* container = dynamic_cast<const L::CContainerObject*>(object))
    return container->GetChildren();
  return GetSceneChildren(object);
}

template <class TArray, class F>
void ShowElements(CRenderDataArray* array, F shows)
{
  // An array of another type gives null here, and the loop then does nothing.
  auto* typed = dynamic_cast<TArray*>(array);
  for (int i = 0; typed && i < typed->m_iCapacity; ++i)
    if (auto* element = typed->GetElement(i))
      element->visible = shows(element->id);
}

} // namespace

// The page number is the position in kPages, so "Dialog_Bonus" gives 1 and the order of the names
// must not change. Null or an unknown name gives AnyPage.
int HelpInfoPageOf(const char* value)
{
  static constexpr const char* kPages[] = {"Dialog_Xp_Require",  "Dialog_Bonus",         "Dialog_No_Bonus",
                                           "Dialog_Next_Bonus",  "Dialog_Earnings",      "Dialog_Unlock_Casino",
                                           "Dialog_Unlock_Location"};
  for (int i = 0; value && i < int(std::size(kPages)); ++i)
    if (std::strcmp(value, kPages[i]) == 0)
      return i;
  return AnyPage;
}

CHelpInfoDialog::CHelpInfoDialog(CGameData* gameData)
  : CHelpInfoDialog("HelpInfo", EDialogID::HelpInfo, kLayoutName, gameData)
{
}

CHelpInfoDialog::CHelpInfoDialog(const char* nodeName, int kind, const char* layoutName, CGameData* gameData)
  : CBaseDialogNode(nodeName, kind, gameData)
{
  m_pLayoutResource = FindResource(layoutName);
}

// A base destructor can no longer reach this class's override, so the render arrays have to be
// deleted from here.
CHelpInfoDialog::~CHelpInfoDialog() { CHelpInfoDialog::Clear(); }

int CHelpInfoDialog::PageOf(const IObject* object) const
{
  return HelpInfoPageOf(GetPropertyUIHelpInfoDialog(object));
}

void CHelpInfoDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                   std::vector<SRenderElement>& elements)
{
  if (FiltersEveryObject() && !AcceptLayoutObject(object))
    return;
  const int kind = object->GetTypeID();
  // Sprites, texts and other plain objects end the recursion and carry their page in the id field.
  if (!IsContainerKind(kind)) {
    elements.emplace_back(object, x, y, scaleX, scaleY, PageOf(object), 0, -1);
    return;
  }
  if (!m_pOkButton) {
    // Whatever its name, the first container is the button.
    elements.emplace_back(object, x, y, scaleX, scaleY, kOkGroup, 0, -1);
    m_pOkButton = CreateButton("Button_Ok", object, int(EUserEventType::CloseDialog), nullptr);
    m_pOkButton->SelectSet(kOkButtonSet);
    // The button's children are not walked, since the button draws them itself and they would
    // otherwise appear twice.
    return;
  }
  float childX = x, childY = y, childScaleX = scaleX, childScaleY = scaleY;
  // Only a nested layout adds its own position and scale; a plain container passes its parent's
  // on. With x = 100 and scale 2, a layout at 30 with scale 0.5 gives its children x = 160 and
  // scale 1.
  if (kind == L::OBJECT_LAYOUT2D) {
    const Vector2 at = object->GetPosition(), own = object->GetScale();
    childX = x + at.x * scaleX, childY = y + at.y * scaleY;
    childScaleX = own.x * scaleX, childScaleY = own.y * scaleY;
  }
  for (IObject* child : ChildrenOf(object)) {
    const int childKind = child->GetTypeID();
    // Below the root only sprites and further containers are followed, so a nested text makes no
    // element.
    if (childKind == L::OBJECT_SPRITE2D || IsContainerKind(childKind))
      BuildElement(child, childX, childY, childScaleX, childScaleY, elements);
  }
}

CRenderDataArray* CHelpInfoDialog::CreateGroupArray(const std::vector<SRenderElement>* group, int kind)
{
  // The first page's elements also have id 0, so the kind has to be tested as well to single out
  // the button.
  if (!group || group->empty() || !IsContainerKind(kind) || group->front().id != kOkGroup)
    return CBaseDialogNode::CreateGroupArray(group, kind);
  // Drawn through the OK button, which owns what it draws.
  auto* placeholder = new CRenderDataArray();
  placeholder->m_iId = kOkGroup;
  return placeholder;
}

bool CHelpInfoDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  DeleteElements();
  std::vector<SRenderElement> elements;
  // When every object is filtered, BuildElement does the test for root and nested objects alike;
  // otherwise only the root objects are tested, here.
  for (IObject* object : layout->GetRoot()->GetChildren())
    if (FiltersEveryObject() || AcceptLayoutObject(object))
      BuildElement(object, 0.0f, 0.0f, 1.0f, 1.0f, elements);
  BuildRenderArrays(elements, m_elements);
  return true;
}

void CHelpInfoDialog::RenderGroup(CRenderDataArray* array)
{
  // Visibility is worked out afresh at each draw, so a change of page needs no rebuild.
  const auto shows = [this](int elementPage) { return ShowsPage(elementPage); };
  switch (array->m_iObjectKind) {
  case L::OBJECT_SPRITE2D:
    ShowElements<CSpriteDataArray>(array, shows);
    array->Render();
    return;
  case L::OBJECT_TEXT:
    ShowElements<CTextDataArray>(array, shows);
    array->Render();
    return;
  case L::OBJECT_LAYOUT2D:
    // The placeholder draws nothing; it only marks the button's turn among the groups.
    if (array->m_iId == kOkGroup) {
      if (m_pOkButton)
        m_pOkButton->Render();
      return;
    }
    for (auto* node = array->m_children.head; node; node = node->next)
      RenderGroup(node->payload);
    return;
  default:
    array->Render();
  }
}

void CHelpInfoDialog::Render()
{
  if (!m_bVisible)
    return;
  for (auto* node = m_elements.head; node; node = node->next)
    RenderGroup(node->payload);
}

void CHelpInfoDialog::DeleteElements()
{
  // The list holds plain pointers, so the arrays are deleted before the nodes are dropped.
  for (auto* node = m_elements.head; node; node = node->next)
    delete node->payload;
  m_elements.Clear();
}

void CHelpInfoDialog::Clear()
{
  CBaseDialogNode::Clear();
  DeleteElements();
  // With the pointer reset, the next build again takes its first container as the button.
  m_pOkButton = nullptr;
}

void CHelpInfoDialog::SetOffset(const Vector2& offset)
{
  // The arrays hold placed corners and can only be moved by a difference, which has to be taken
  // before the base call changes the offset. Going from 0 to 40 moves them by 40, and setting 40
  // again moves them by 0.
  const Vector2 delta{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  for (auto* node = m_elements.head; node; node = node->next)
    node->payload->MoveBy(delta);
}

void CHelpInfoDialog::OnShow()
{
  IHUD* hud = m_pOwner ? m_pOwner->GetHUD() : nullptr;
  // Without an owner or a HUD the dialog goes back to offset 0.
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
}

} // namespace Ovenfly
