/*
 * Turns a dialog's layout into a list of render arrays and draws them group by group.
 * BuildFromLayout walks the root objects, lets the derived dialog turn each accepted one into
 * elements, and moves the finished arrays to the dialog's offset. Render then goes through the
 * same list and asks the hidden-group mask, or the dialog's ShowsGroup, what to draw. The list
 * owns its arrays, so a rebuild, Clear and the destructor all release them through DeleteElements.
 */
#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// One bit for each group in the 64-bit m_hiddenGroups.
constexpr int kGroupCount = 64;

// Overwrites the visible flag of each element from its group id, so a flag set elsewhere does not
// last past the next draw. An array of another type is left untouched.
template <class TArray, class F>
void ShowElements(CRenderDataArray* array, F shows)
{
  auto* typed = dynamic_cast<TArray*>(array);
  for (int i = 0; typed && i < typed->m_iCapacity; ++i)
    if (auto* element = typed->GetElement(i))
      element->visible = shows(element->id);
}

} // namespace

CGroupedMenuDialog::CGroupedMenuDialog(const char* nodeName, int kind, const char* layoutName, CGameData* gameData)
  : CBaseDialogNode(nodeName, kind, gameData)
{
  m_pLayoutResource = FindResource(layoutName);
}

CGroupedMenuDialog::~CGroupedMenuDialog() { DeleteElements(); }

bool CGroupedMenuDialog::IsContainer(const IObject* object)
{
  const int kind = object ? object->GetTypeID() : -1;
  return kind == L::OBJECT_LAYOUT2D || kind == L::OBJECT_CONTAINER;
}

const std::vector<IObject*>& CGroupedMenuDialog::ChildrenOf(const IObject* object)
{
  if (const auto* container = dynamic_cast<const L::CContainerObject*>(object))
    return container->GetChildren();
  return GetSceneChildren(object);
}

// Accumulates place and scale down the nesting. With x 100 and scaleX 2, a nested layout at 10
// with its own scale 0.5 gives its children x 120 and scale 1.
CGroupedMenuDialog::SChildPlace CGroupedMenuDialog::ChildPlace(const IObject* container, float x, float y,
                                                               float scaleX, float scaleY)
{
  // A plain container's children are placed by the container itself.
  if (container->GetTypeID() != L::OBJECT_LAYOUT2D)
    return {x, y, scaleX, scaleY};
  const Vector2 at = container->GetPosition(), own = container->GetScale();
  return {x + at.x * scaleX, y + at.y * scaleY, own.x * scaleX, own.y * scaleY};
}

Vector2 CGroupedMenuDialog::PlaceOf(const IObject* container, float x, float y, float scaleX, float scaleY)
{
  const SChildPlace place = ChildPlace(container, x, y, scaleX, scaleY);
  return {place.x, place.y};
}

bool CGroupedMenuDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  // Reached only when there is a layout, so a failed build keeps the old elements. The mask is
  // reset before the BeforeBuild hook, which lets a dialog hide groups there and have them stay
  // hidden.
  DeleteElements();
  m_hiddenGroups = 0;
  BeforeBuild();
  std::vector<SRenderElement> elements;
  for (IObject* object : layout->GetRoot()->GetChildren())
    if (AcceptLayoutObject(object))
      BuildElement(object, 0.0f, 0.0f, 1.0f, 1.0f, elements);
  BuildRenderArrays(elements, m_elements);
  AfterBuild();
  // Built where the layout puts them, the parts move to where the dialog
  // stands: a dialog opened again is built anew at the offset it kept.
  const Vector2 offset = m_offset;
  // SetOffset moves the parts by the difference from m_offset. With a kept offset of 40, starting
  // from 0 gives the full move of 40; without this reset the difference would be 0.
  m_offset = {0.0f, 0.0f};
  SetOffset(offset);
  return true;
}

void CGroupedMenuDialog::SetGroupVisible(int group, bool visible)
{
  // Shifting by a negative count or by 64 and more is undefined, so such groups are ignored here
  // and count as visible in IsGroupVisible.
  if (group < 0 || group >= kGroupCount)
    return;
  if (visible)
    m_hiddenGroups &= ~(uint64_t(1) << group);
  else
    m_hiddenGroups |= uint64_t(1) << group;
}

bool CGroupedMenuDialog::IsGroupVisible(int group) const
{
  return group < 0 || group >= kGroupCount || !(m_hiddenGroups & (uint64_t(1) << group));
}

// Sprites and texts are tested one element at a time through ShowsGroup, since one array can hold
// several groups. Other kinds are tested by the array's own id.
void CGroupedMenuDialog::RenderGroup(CRenderDataArray* array)
{
  const auto shows = [this](int group) { return ShowsGroup(group); };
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
    // A hidden button returns as well, so its parts are not drawn through the children instead. A
    // container without a button is not tested itself; its children decide.
    if (CButtonNode* button = ButtonOfGroup(array->m_iId)) {
      if (IsGroupVisible(array->m_iId))
        button->Render();
      return;
    }
    for (auto* node = array->m_children.head; node; node = node->next)
      RenderGroup(node->payload);
    return;
  default:
    if (IsGroupVisible(array->m_iId))
      array->Render();
  }
}

void CGroupedMenuDialog::Render()
{
  if (!m_bVisible)
    return;
  for (auto* node = m_elements.head; node; node = node->next)
    RenderGroup(node->payload);
  RenderOverElements();
}

// The list is emptied after its arrays are deleted, so a second call, as from Clear and then the
// destructor, finds nothing to delete.
void CGroupedMenuDialog::DeleteElements()
{
  for (auto* node = m_elements.head; node; node = node->next)
    delete node->payload;
  m_elements.Clear();
}

void CGroupedMenuDialog::Clear()
{
  CBaseDialogNode::Clear();
  DeleteElements();
}

void CGroupedMenuDialog::SetOffset(const Vector2& offset)
{
  // Taken before the base class is given the new offset, while m_offset still holds the old one.
  const Vector2 delta{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  for (auto* node = m_elements.head; node; node = node->next)
    node->payload->MoveBy(delta);
}

void CGroupedMenuDialog::ForEachTextOfGroup(int group, const std::function<void(STextElement&)>& visit) const
{
  // Looks only at the arrays directly in the list and does not descend into the children of
  // containers.
  for (auto* node = m_elements.head; node; node = node->next)
    if (auto* texts = dynamic_cast<CTextDataArray*>(node->payload))
      for (int i = 0; i < texts->m_iCapacity; ++i)
        if (STextElement* element = texts->GetElement(i); element && element->id == group)
          visit(*element);
}

void CGroupedMenuDialog::SetGroupText(int group, const char* text)
{
  ForEachTextOfGroup(group, [text](STextElement& element) { STextElement::SetText(element, text); });
}

void CGroupedMenuDialog::PlaceAtDialogAnchor()
{
  // Without an owner or a HUD the dialog stands at offset 0. The offset is absolute, so repeated
  // calls do not add up.
  IHUD* hud = m_pOwner ? m_pOwner->GetHUD() : nullptr;
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
}

} // namespace Ovenfly
