/*
 * Common base for dialogs made from a layout resource: it loads the resource, turns the layout's
 * objects into render arrays and buttons, and passes pointer events to the buttons. Load and
 * ReleaseLayout keep the resource's request count, while BuildFromLayout and Clear make and drop
 * the objects built from it; the two pairs are independent of each other. Opening and closing
 * aren't done here but asked for, by an event to the dispatcher or a call to the dialog manager.
 * The button list is shared by input, offset and the back action, and its order decides which
 * button is asked first.
 */
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "ZarN/ZRenderDevice.h"

#include <cstring>

namespace Ovenfly {

namespace {

using Ulmara::Layout::CLayout2D;
using Ulmara::Layout::CSceneObject;

// Back-buffer width / height; 4/3 before there is a back buffer.
float BaseDialogNodeScreenAspect()
{
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  return width > 0 && height > 0 ? float(width) / float(height) : 4.0f / 3.0f;
}

// Stops at the first button for which f returns true, so buttons later in the list aren't called.
template <class F>
bool AnyButton(Ulmara::CList<CButtonNode*>& buttons, F f)
{
  for (auto* node = buttons.head; node; node = node->next)
    if (node->payload && f(node->payload))
      return true;
  return false;
}

} // namespace

CBaseDialogNode::CBaseDialogNode(const char* nodeName, int kind, CGameData* owner)
    : m_szNodeName(nodeName), m_iKind(kind), m_pOwner(owner), m_pDispatcher(nullptr)
{
  // The application's dispatcher is preferred; the owner's is used only when there is no
  // application. With neither, the pointer stays null.
  if (Ulmara::CApplication* application = Ulmara::CApplication::GetInstance())
    m_pDispatcher = application->GetDispatcher();
  else if (owner)
    m_pDispatcher = owner->GetDispatcher();
  // The width follows the screen while the height stays 1: an aspect of 4/3 gives a width of 2.0,
  // and 16/9 gives about 2.67. The bounds below are derived from this size, so it must be set
  // first.
  m_size = {BaseDialogNodeScreenAspect() * 384.0f * 2.0f / 512.0f, 1.0f};
  m_max = {m_center.x + m_size.x / 2, m_center.y + m_size.y / 2};
  m_min = {m_center.x - m_size.x / 2, m_center.y - m_size.y / 2};
  if (Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance())
    m_pDebugFont = manager->FindResource("Font:System.Fonts.DejaVuSansMono");
}

CBaseDialogNode::~CBaseDialogNode()
{
  // The list holds plain pointers, so its buttons are deleted one by one before the list is
  // emptied. The layout resource is not deleted, as the dialog only refers to it.
  for (auto* node = m_buttons.head; node; node = node->next)
    delete node->payload;
  m_buttons.Clear();
  delete m_pLayoutNode;
}

// Null when there is no resource, when it is of another type, or when it has no layout to give;
// callers must test for it.
CLayout2D* CBaseDialogNode::GetLayout() const
{
  auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(m_pLayoutResource);
  return resource ? resource->GetLayout() : nullptr;
}

// Claims nothing by default, so BuildContainerRenderData makes an array for each run itself.
bool CBaseDialogNode::ClaimLayoutObject(IObject*, CRenderDataArray*, int, int, int) { return false; }

bool CBaseDialogNode::OnPointerDown(const Vector2& point)
{
  return m_bVisible && AnyButton(m_buttons, [&](CButtonNode* button) { return button->OnPointerDown(point); });
}

bool CBaseDialogNode::OnPointerUp(const Vector2& point) { return ReleasedButton(point) != nullptr; }

// Returns the button that took the release, which tells a caller more than the bool of
// OnPointerUp. Buttons after it in the list don't hear the release.
CButtonNode* CBaseDialogNode::ReleasedButton(const Vector2& point)
{
  if (!m_bVisible)
    return nullptr;
  for (auto* node = m_buttons.head; node; node = node->next)
    if (node->payload && node->payload->OnPointerUp(point))
      return node->payload;
  return nullptr;
}

bool CBaseDialogNode::OnPointerMove(const Vector2& point)
{
  if (!m_bVisible)
    return false;
  // Every button hears the move, so that hover states leave correctly.
  bool taken = false;
  for (auto* node = m_buttons.head; node; node = node->next)
    if (node->payload && node->payload->OnPointerMove(point))
      taken = true;
  return taken;
}

// Filters objects before they are added. A dummy marked "HiddenZone" is never added; its position
// and size are stored instead, and if there are several, the last one counts.
bool CBaseDialogNode::AcceptLayoutObject(IObject* object)
{
  if (!object)
    return false;
  if (object->GetTypeID() != Ulmara::Layout::OBJECT_DUMMY || std::strcmp(GetPropertyUIElement(object), "HiddenZone"))
    return true;
  m_hiddenZoneCenter = object->GetPosition();
  m_hiddenZoneSize = object->GetSize();
  return false;
}

// Splits the children into runs of neighbours of the same type and makes one array for each run.
// Sprite, sprite, text, sprite gives three arrays of 2, 1 and 1 elements; the later sprite isn't
// merged into the first array, so the layout's order is kept. Children must not be null, since
// their types are read without a test.
void CBaseDialogNode::BuildContainerRenderData(CRenderDataArray* list, CLayout2D* layout, IObject* parent)
{
  if (!list || !layout)
    return;
  const std::vector<IObject*>& objects = layout->GetRoot()->GetChildren();
  // Runs parallel to objects: tags[i] belongs to objects[i], so PrepareContainer must not change
  // its size.
  std::vector<SObjectTags> tags(objects.size());
  PrepareContainer(tags, layout, parent);
  const SRenderTransform transform = list->GetTransform();
  for (size_t start = 0; start < objects.size();) {
    const int kind = objects[start]->GetTypeID();
    size_t end = start + 1;
    // A nested layout is always a run of its own, because its content fills a whole array.
    if (kind != Ulmara::Layout::OBJECT_LAYOUT2D)
      while (end < objects.size() && objects[end]->GetTypeID() == kind)
        ++end;
    // The first object's tags stand for the array, while each element still gets its own below.
    // ClaimLayoutObject is also asked only about this first object, and if it claims it, the whole
    // run is skipped.
    const SObjectTags& first = tags[start];
    if (kind == Ulmara::Layout::OBJECT_DUMMY) {
      // No array, but the filter still sees them: one may be the hidden zone.
      for (size_t i = start; i < end; ++i)
        AcceptLayoutObject(objects[i]);
    } else if (!ClaimLayoutObject(objects[start], list, first.id, first.flags, first.layer))
      if (CRenderDataArray* array = CreateRenderDataArray(kind, int(end - start), objects[start], first.id,
                                                          first.flags, first.layer, transform)) {
        list->AddChild(array);
        for (size_t i = start; i < end; ++i)
          AddLayoutObject(array, objects[i], tags[i].id, tags[i].flags, tags[i].layer);
      }
    start = end;
  }
}

void CBaseDialogNode::AddLayoutObject(CRenderDataArray* array, IObject* object, int id, int flags, int layer)
{
  if (!array || !AcceptLayoutObject(object))
    return;
  // A nested scene doesn't become an element: its layout is built into array as child arrays, by
  // recursion to whatever depth the layouts are nested.
  if (auto* scene = dynamic_cast<CSceneObject*>(object))
    BuildContainerRenderData(array, scene->GetLayout(), scene);
  else
    array->AddElement(object, id, flags, layer);
}

void CBaseDialogNode::PrepareContainer(std::vector<SObjectTags>&, CLayout2D*, IObject*) {}

// Groups a flat list in the same way, by runs of one type. Elements without an object count as
// type -1, for which CreateRenderArray returns null, so they are dropped.
void CBaseDialogNode::BuildRenderArrays(const std::vector<SRenderElement>& elements,
                                        Ulmara::CList<CRenderDataArray*>& arrays)
{
  std::vector<SRenderElement> group;
  int kind = -1;
  auto close = [&] {
    if (group.empty())
      return;
    if (CRenderDataArray* array = CreateGroupArray(&group, kind))
      arrays.PushBack(array);
    group.clear();
  };
  for (const SRenderElement& element : elements) {
    const int elementKind = element.object ? element.object->GetTypeID() : -1;
    // The run must be closed before kind is overwritten, because close() creates the array from
    // the old value.
    if (!group.empty() && (elementKind != kind || kind == Ulmara::Layout::OBJECT_LAYOUT2D))
      close();
    kind = elementKind;
    group.push_back(element);
  }
  // The last run isn't ended by a change of type, so it has to be closed here.
  close();
}

CRenderDataArray* CBaseDialogNode::CreateGroupArray(const std::vector<SRenderElement>* group, int kind)
{
  return CreateRenderArray(group, kind);
}

CRenderDataArray* CBaseDialogNode::CreateRenderArray(const std::vector<SRenderElement>* group, int kind)
{
  if (!group || group->empty())
    return nullptr;
  const SRenderElement& first = group->front();
  // A nested layout yields an empty array that carries only the tags; none of its content is added
  // here.
  if (kind == Ulmara::Layout::OBJECT_LAYOUT2D) {
    auto* composite = new CRenderDataArray();
    composite->m_iId = first.id;
    composite->m_iFlags = first.flags;
    composite->m_iLayer = first.layer;
    return composite;
  }
  switch (kind) {
  case 0: case 1: case 2: case 4: case 6: case 9:
    break;
  default:
    return nullptr;
  }
  CRenderDataArray* array =
      CreateRenderDataArray(kind, int(group->size()), first.object, first.id, first.flags, first.layer, {});
  if (!array)
    return nullptr;
  // The array was created with room for the whole group, so every index fits. Position and scale
  // travel with each element, and the array's own transform stays at its default.
  for (size_t i = 0; i < group->size(); ++i) {
    const SRenderElement& e = (*group)[i];
    array->SetElement(int(i), e.object, {e.x, e.y}, {e.scaleX, e.scaleY}, e.id, e.flags, e.layer);
  }
  return array;
}

// Works in two ways. Without steps, one call does everything and ignores step. With steps, 1
// prepares and makes the first request, 2 makes the second and marks the dialog loaded, and other
// values do nothing. ReleaseLayout acts only once m_bLoaded is set, so after step 1 alone it
// returns at once.
void CBaseDialogNode::Load(int step)
{
  if (!m_bLoadsInSteps) {
    BeforeLoad();
    if (m_pLayoutResource) {
      // Counts this dialog as a user of the resource; ReleaseLayout takes the one back.
      ++m_pLayoutResource->m_iRequestCount;
      if (m_pLayoutResource->HasDependencies())
        m_pLayoutResource->RequestDependencies(false);
    }
    m_bLoaded = true;
    return;
  }
  if (step == 1) {
    BeforeLoad();
    RequestLayoutResources(true);
  } else if (step == 2) {
    RequestLayoutResources(false);
    m_bLoaded = true;
  }
}

void CBaseDialogNode::ReleaseLayout()
{
  if (!m_bLoaded)
    return;
  FlushPendingFontRequests();
  if (Ulmara::CResourceBase* resource = m_pLayoutResource) {
    Ulmara::CAsyncLoader* loader = resource->m_pManager ? resource->m_pManager->GetAsyncLoader() : nullptr;
    // Loading is cancelled only when the last user leaves: a count of 2 falls to 1 and the request
    // goes on for the other. Dependencies are released in either case.
    if (--resource->m_iRequestCount <= 0 && loader)
      loader->Cancel(resource);
    if (resource->HasDependencies())
      resource->ReleaseDependencies(loader, false);
  }
  m_bLoaded = false;
}

void CBaseDialogNode::Unload()
{
  if (!m_bLoaded)
    return;
  ReleaseLayout();
  if (!m_bReleaseOnUnload)
    return;
  // The wish to free memory holds for one unload only. Unused resources are dropped after
  // ReleaseLayout, when this dialog no longer counts as a user.
  m_bReleaseOnUnload = false;
  Ulmara::CResourceManager* manager =
      m_pLayoutResource && m_pLayoutResource->m_pManager ? m_pLayoutResource->m_pManager
                                                         : Ulmara::CResourceManager::GetInstance();
  if (manager)
    manager->UnloadUnused();
}

// Draws the layout node only; the buttons in m_buttons aren't drawn here.
void CBaseDialogNode::Render()
{
  if (m_bVisible && m_pLayoutNode)
    m_pLayoutNode->Render();
}

// Brings the dialog back to its unbuilt state with the load steps starting at 1. m_bLoaded and the
// resource aren't touched; giving those back is the task of Unload.
void CBaseDialogNode::Clear()
{
  m_bClosed = true;
  m_bOpen = false;
  m_iLoadStep = 1;
  delete m_pLayoutNode;
  // Render and SetOffset test this pointer, and the destructor deletes it, so it must not keep the
  // old address.
  m_pLayoutNode = nullptr;
  for (auto* node = m_buttons.head; node; node = node->next)
    delete node->payload;
  m_buttons.Clear();
}

void CBaseDialogNode::SetOffset(const Vector2& offset)
{
  // The offset is absolute, not added to the previous one.
  m_offset = offset;
  if (m_pLayoutNode)
    m_pLayoutNode->m_position = offset;
  for (auto* node = m_buttons.head; node; node = node->next)
    if (CButtonNode* button = node->payload) {
      button->ApplyOffset(offset);
      button->SetPosition(offset);
      // Comes last, so that the hit box is worked out after the button has been given its new
      // place.
      button->RecalculateHitBox();
    }
}

void CBaseDialogNode::SetChildrenEnabled(bool enabled)
{
  for (auto* node = m_buttons.head; node; node = node->next)
    if (node->payload)
      node->payload->m_bInputEnabled = enabled;
}

// Does nothing without an owner or a dialog manager; the dialog's kind serves as its id there.
void CBaseDialogNode::Close(bool refresh)
{
  if (IDialogManager* manager = m_pOwner ? m_pOwner->GetDialogManager() : nullptr)
    manager->CloseDialog(m_iKind, refresh);
}

CButtonNode* CBaseDialogNode::GetBackButton()
{
  // Rows are in order of preference: a close or go-back button wins over a ContinueGame button
  // even if it stands later in the list. The -1 fills the second place of rows with one event.
  const int ways[][2] = {{int(EUserEventType::CloseDialog), int(EUserEventType::GoBack)},
                         {int(EUserEventType::ShowAppState), -1},
                         {int(EUserEventType::ContinueGame), -1}};
  for (const auto& way : ways)
    for (auto* node = m_buttons.head; node; node = node->next)
      if (CButtonNode* button = node->payload;
          button->IsTappable() && (button->m_iEventId == way[0] || button->m_iEventId == way[1]))
        return button;
  return nullptr;
}

// Plays a tap on the back button, so that the button's normal press and release handling runs. If
// there is no such button, or nothing takes the release, the dialog closes directly. The result is
// true in both cases.
bool CBaseDialogNode::GoBack()
{
  Vector2 point;
  if (CButtonNode* back = GetBackButton(); back && back->GetTapPoint(point)) {
    OnPointerDown(point);
    if (OnPointerUp(point))
      return true;
  }
  Close(true);
  return true;
}

bool CBaseDialogNode::RequestOpen()
{
  if (m_bOpen)
    return false;
  // Lives on the stack and is passed by address, so the event's argument is valid only until this
  // method returns.
  CDialogArg arg;
  arg.m_iDialogId = m_iKind;
  Ulmara::SEvent event{int(EUserEventType::ShowDialog), &arg};
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->SendEvent(&event);
  // True means the dialog wasn't open when asked; m_bOpen isn't changed here.
  return true;
}

bool CBaseDialogNode::BuildFromLayout()
{
  CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  // Deleted only after the layout was found, so a failed build leaves the previous node in place.
  delete m_pLayoutNode;
  m_pLayoutNode = new CLayout2DNode(kBuiltNodeName, m_pLayoutResource);
  for (IObject* object : layout->GetRoot()->GetChildren())
    AddLayoutRootObject(object);
  return true;
}

// The button belongs to m_buttons and is deleted by Clear or the destructor, so the caller must
// not delete the returned pointer. Without a scene it is added unbuilt, with only its event set.
// Buttons created earlier are asked first for pointer events.
CButtonNode* CBaseDialogNode::CreateButton(const char* name, IObject* scene, int eventId, Ulmara::CEventArgs* eventArg)
{
  auto* button = new CButtonNode(name);
  if (scene)
    button->Build(scene, scene->GetPosition(), scene->m_pScale->GetValue());
  button->m_iEventId = eventId;
  button->m_pEventArg = eventArg;
  button->SetVisible(true);
  m_buttons.PushBack(button);
  return button;
}

} // namespace Ovenfly
