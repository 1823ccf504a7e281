/*
 * Turns one layout into the help screens of many tasks and draws the one for the current
 * restaurant and task. BuildFromLayout has Sort flatten the layout into entries, then wraps each
 * drawable one in a render array and files it as shared, fallback or under one cell of the task
 * table. SetTask has to come before OnShow, which writes the phrase into the help text and takes
 * the restaurant from the owner; Render then asks ShownList which list to draw. The button and
 * help text pointers are borrowed and hold only until Clear.
 */
#include "Src/Dialogs/Progress/ovTaskListHelp.h"

#include <cstring>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

bool InTable(int n) { return n >= 1 && n <= CTaskListHelp::kSide; }

// Returns a one-element array that the caller owns, or null for an object type that has no array
// class here.
CRenderDataArray* ArrayFor(IObject* object, const Vector2& position, const Vector2& scale)
{
  CRenderDataArray* array = nullptr;
  switch (object->GetTypeID()) {
  case L::OBJECT_SPRITE2D: array = new CSpriteDataArray(1); break;
  case L::OBJECT_TEXT: array = new CTextDataArray(1); break;
  case L::OBJECT_EFFECT: array = new CEffectDataArray(1); break;
  default: return nullptr;
  }
  array->SetElement(0, object, position, scale, 0, 0, -1);
  array->m_iCount = 1;
  return array;
}

} // namespace

// One sorted object: where it goes and how it is placed.
struct CTaskListHelp::SEntry {
  enum EKind { Button, Shared, Fallback, HelpText, Task };
  EKind kind;
  IObject* object;
  // Position and scale come from the enclosing layouts only; the object's own place is not
  // included, so whoever places the entry has to add it.
  Vector2 position;
  Vector2 scale;
  int restaurant = -1;
  int task = -1;
};

// All 40 x 40 cells exist from the start, so any pair that passes InTable can be indexed without a
// size check.
CTaskListHelp::CTaskListHelp(CGameData* gameData)
  : CBaseDialogNode(kNodeName, EDialogID::TaskListHelp, gameData), m_taskScreens(size_t(kSide * kSide))
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CTaskListHelp::~CTaskListHelp() { CTaskListHelp::Clear(); }

// Only stores the values. The phrase reaches the screen in the next OnShow, while the number
// already affects the next Render.
void CTaskListHelp::SetTask(int number, const std::string& helpPhraseId)
{
  m_iTask = number;
  m_sHelpPhraseId = helpPhraseId;
}

// Walks down recursively, accumulating the transform: under a parent at x 0.2 with scale 0.5, a
// nested layout at x 0.4 hands 0.2 + 0.4 * 0.5 = 0.4 to its children.
void CTaskListHelp::Sort(IObject* object, const Vector2& position, const Vector2& scale,
                         std::vector<SEntry>& entries)
{
  const int kind = object->GetTypeID();
  const char* part = GetPropertyTaskListHelpScreenPart(object);
  const Vector2 at = object->GetPosition();
  const Vector2 own = object->GetScale();
  if (kind == L::OBJECT_LAYOUT2D || kind == L::OBJECT_CONTAINER) {
    if (kind == L::OBJECT_LAYOUT2D && Is(part, "Button_Close")) {
      entries.push_back({SEntry::Button, object, position, scale});
      return;
    }
    const Vector2 moved{position.x + at.x * scale.x, position.y + at.y * scale.y};
    const Vector2 scaled{scale.x * own.x, scale.y * own.y};
    // Only the sprites of a nested layout are taken; its texts, effects and inner layouts are left
    // out.
    if (kind == L::OBJECT_LAYOUT2D) {
      for (IObject* child : GetSceneChildren(object))
        if (child->GetTypeID() == L::OBJECT_SPRITE2D)
          Sort(child, moved, scaled, entries);
    } else if (const auto* container = dynamic_cast<const L::CContainerObject*>(object)) {
      // A container's children already stand at its place.
      for (IObject* child : container->GetChildren())
        Sort(child, position, scale, entries);
    }
    return;
  }
  if (kind == L::OBJECT_TEXT && Is(part, "Default_Help_Text")) {
    entries.push_back({SEntry::HelpText, object, position, scale});
    return;
  }
  if (Is(part, "Common_Data")) {
    entries.push_back({SEntry::Shared, object, position, scale});
    return;
  }
  // Both properties must be set to tie an object to a task; with one of them at -1 it joins the
  // fallback screen.
  const int task = GetPropertyTaskListHelpTaskID(object);
  const int restaurant = GetPropertyTaskListHelpLocation(object);
  if (task != -1 && restaurant != -1)
    entries.push_back({SEntry::Task, object, position, scale, restaurant, task});
  else
    entries.push_back({SEntry::Fallback, object, position, scale});
}

// Without a layout or root it returns false before Clear, so the earlier content stays.
bool CTaskListHelp::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout || !layout->GetRoot())
    return false;
  Clear();
  m_bClosed = false;
  std::vector<SEntry> entries;
  for (IObject* object : layout->GetRoot()->GetChildren())
    if (AcceptLayoutObject(object))
      Sort(object, {0.0f, 0.0f}, {1.0f, 1.0f}, entries);
  for (const SEntry& entry : entries) {
    if (entry.kind == SEntry::Button) {
      // The first close button found wins; later ones are skipped.
      if (m_pOkButton)
        continue;
      m_pOkButton = CreateButton("Button_Ok", nullptr, int(EUserEventType::CloseDialog), nullptr);
      const Vector2 at = entry.object->GetPosition();
      const Vector2 own = entry.object->GetScale();
      m_pOkButton->Build(entry.object, {entry.position.x + at.x * entry.scale.x, entry.position.y + at.y * entry.scale.y},
                         {own.x * entry.scale.x, own.y * entry.scale.y});
      continue;
    }
    std::unique_ptr<CRenderDataArray> array(ArrayFor(entry.object, entry.position, entry.scale));
    if (!array)
      continue;
    switch (entry.kind) {
    case SEntry::Shared:
      m_shared.push_back(std::move(array));
      break;
    // The cast holds because Sort makes this kind from text objects only. The raw pointer survives
    // the move below, since only the ownership changes hands and the array stays where it is.
    case SEntry::HelpText:
      m_pHelpText = static_cast<CTextDataArray*>(array.get());
      m_fallback.push_back(std::move(array));
      break;
    case SEntry::Fallback:
      m_fallback.push_back(std::move(array));
      break;
    // The cell index is row by row: restaurant 2, task 3 gives 1 * 40 + 2 = 42.
    case SEntry::Task:
      // Pairs outside the table have no screen and are never drawn.
      if (InTable(entry.restaurant) && InTable(entry.task))
        m_taskScreens[size_t((entry.restaurant - 1) * kSide + entry.task - 1)].push_back(std::move(array));
      break;
    default:
      break;
    }
  }
  return true;
}

const std::vector<std::unique_ptr<CRenderDataArray>>& CTaskListHelp::TaskList(int restaurant, int task) const
{
  static const List none;
  if (!InTable(restaurant) || !InTable(task))
    return none;
  return m_taskScreens[size_t((restaurant - 1) * kSide + task - 1)];
}

const std::vector<std::unique_ptr<CRenderDataArray>>& CTaskListHelp::ShownList() const
{
  const List& own = TaskList(m_iRestaurant, m_iTask);
  return own.empty() ? m_fallback : own;
}

// The offset and restaurant are updated even when there is no text to fill, because Render needs
// them for tasks with their own screen too.
void CTaskListHelp::OnShow()
{
  const IHUD* hud = m_pOwner ? m_pOwner->GetHUD() : nullptr;
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  m_iRestaurant = m_pOwner ? m_pOwner->m_iCurrentLocation : 0;
  if (!InTable(m_iTask) || !m_pHelpText || m_pHelpText->m_iCount < 1)
    return;
  // If the dictionary has no text, the phrase id itself is shown.
  const CDictionaryList* dictionaries = m_pOwner ? m_pOwner->GetDictionaryList() : nullptr;
  const char* text = dictionaries ? dictionaries->GetText(m_sHelpPhraseId.c_str()) : nullptr;
  for (int i = 0; i < m_pHelpText->m_iCount; ++i)
    if (STextElement* element = m_pHelpText->GetElement(i))
      STextElement::SetText(*element, text ? text : m_sHelpPhraseId.c_str());
}

void CTaskListHelp::Render()
{
  if (!m_bVisible)
    return;
  for (const auto& array : m_shared)
    array->Render();
  if (m_pOkButton && m_pOkButton->IsVisible())
    m_pOkButton->Draw();
  for (const auto& array : ShownList())
    array->Render();
}

// Visits hidden lists as well as the drawn one, so a screen chosen later already stands at the
// current offset.
template <class F>
void CTaskListHelp::ForEachList(F f)
{
  f(m_fallback);
  f(m_shared);
  for (List& list : m_taskScreens)
    f(list);
}

void CTaskListHelp::SetOffset(const Vector2& offset)
{
  // Arrays move by a difference, so it is taken from the old m_offset before the base receives the
  // new one: going from 0.1 to 0.3 moves them by 0.2.
  const Vector2 d{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  ForEachList([d](List& list) {
    for (const auto& array : list)
      array->MoveBy(d);
  });
}

// Empties the cells but keeps the table's size, so TaskList stays valid to call before a rebuild.
void CTaskListHelp::Clear()
{
  CBaseDialogNode::Clear();
  ForEachList([](List& list) { list.clear(); });
  m_pOkButton = nullptr; // the base deleted it
  m_pHelpText = nullptr;
}

} // namespace Ovenfly
