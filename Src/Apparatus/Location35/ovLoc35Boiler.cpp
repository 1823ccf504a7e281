/*
 * Extends restaurant 20's boiler with a drag node that can have a dish layout and effects of its
 * own. Binding sorts the "DragableItem" parts out of the kitchen layout; taking an item then moves
 * the visible marks from the place's pictures to matching ones in the drag layout, and a returning
 * item moves them back. Update keeps the layout and the effects in step with the drag. When no
 * drag layout was bound, taking an item is left to the base class, though the drag effects still
 * run.
 */
#include "Src/Apparatus/Location35/ovLoc35Boiler.h"

#include <cstring>
#include <string>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovSubstitute.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Src/Nodes/ovLoc35ItemNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

bool IsDragPart(const IObject* object)
{
  return std::strcmp(GetPropertyApparatusPart(object), "DragableItem") == 0;
}

} // namespace

CLoc35Boiler::~CLoc35Boiler()
{
  m_vecDragEffects.clear();
  m_vecDragLoaded.clear();
}

// Makes a node for each place up to the maximum and shows those the upgrade grants: with 2 granted
// of 3, places 1 and 2 are shown and 3 exists hidden. Place numbers start at 1, while the door
// entries count from 0.
void CLoc35Boiler::CreateItemNodes()
{
  auto make = [this](const std::string& name, bool dragNode) {
    auto* node = new CLoc35ItemNode(name.c_str(), this, dragNode);
    // The lambda keeps a bare pointer to the node, so it must not be called after the node is
    // gone.
    node->SetRenderFunction([node] { node->RenderItem(); });
    if (m_pcBaseIngredient)
      node->GetItemData().SetOutputItem(m_pcBaseIngredient, true);
    return node;
  };
  m_pDragNode = make("Cooker_DragNode", true);
  m_pDragNode->m_bShown = true;
  // Both pointers name the same node, so code using either one sees the same drag state.
  m_pcDragNode = m_pDragNode;
  const int shown = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (int i = 0; i < m_iMaxPlaceCount; ++i) {
    CItemNode* node = make("Cooker_" + std::to_string(i + 1), false);
    node->m_bShown = i < shown;
    node->m_iPlace = i + 1;
    m_lItemNodes.push_back(node);
    m_lPlaceNodes.push_back(node);
    m_lDoors.push_back({i, COOKER_DOOR_CLOSED});
  }
}

bool CLoc35Boiler::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (!IsDragPart(object))
    return CLoc20Boiler::BindLayoutObject(object, kitchen);
  if (object->GetTypeID() == L::OBJECT_EFFECT) {
    m_vecDragEffects.push_back(object);
    return false;
  }
  // The drag node must exist before the layout is bound; otherwise the layout goes to the base
  // class as an ordinary part.
  if (object->GetTypeID() == L::OBJECT_LAYOUT2D && m_pDragNode) {
    m_pDragLayout = object;
    m_pDragNode->GetItemData().m_pOutputObject = object;
    ShowDragLayout(m_pDragNode, object);
    // The drag node draws the carried dish in the layout's place.
    if (kitchen)
      AttachSubstituteDelegate(kitchen, object, m_pDragNode->GetRenderFunction());
    return false;
  }
  return CLoc20Boiler::BindLayoutObject(object, kitchen);
}

void CLoc35Boiler::UnbindLayout()
{
  m_vecDragEffects.clear();
  m_pDragLayout = nullptr;
  if (m_pDragNode) {
    m_pDragNode->GetItemData().m_pOutputObject = nullptr;
    m_pDragNode->GetItemData().ClearObjects();
  }
  CLoc20Boiler::UnbindLayout();
}

// Registers the scene's pictures with the node. The first nested layout ends the walk at its
// level: for children A, layout B and C, it takes A and the contents of B, but not C.
void CLoc35Boiler::ShowDragLayout(CItemNode* node, const IObject* scene)
{
  for (IObject* child : GetSceneChildren(scene)) {
    if (child->GetTypeID() == L::OBJECT_LAYOUT2D) {
      ShowDragLayout(node, child);
      return;
    }
    node->GetItemData().ShowObjectAt(child, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
  }
}

// An effect with ingredient level -1 fits any base ingredient. Without a base ingredient the level
// compared is -1, so only such effects pass.
bool CLoc35Boiler::IsCurrentDragEffect(const IObject* effect) const
{
  const int ingredient = GetPropertyIngredientUpgrade(effect);
  const int baseLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  return IsPartOfLevel(effect, GetUpgradeLevel()) && (ingredient == -1 || ingredient == baseLevel);
}

void CLoc35Boiler::StartDragEffects(const char* state)
{
  for (IObject* effect : m_vecDragEffects)
    if (std::strcmp(GetPropertyApparatusState(effect), state) == 0 && EmitterOf(effect))
      StartPartEffect(effect, true);
}

void CLoc35Boiler::InterruptDragEffects()
{
  for (const IObject* effect : m_vecDragEffects)
    InterruptPartEffect(effect);
}

// Unlike InterruptDragEffects, this also hides the effect objects.
void CLoc35Boiler::StopDragEffects()
{
  for (IObject* effect : m_vecDragEffects) {
    effect->SetVisible(false);
    StopEmitter(EmitterOf(effect));
  }
}

void CLoc35Boiler::RefreshPresentation()
{
  // The call names CCooker directly, so a CLoc20Boiler version of this method would be bypassed.
  CCooker::RefreshPresentation();
  StopDragEffects();
  if (m_pDragNode)
    for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
      record->visible = false;
}

void CLoc35Boiler::UpdatePlace(CItemNode* node, int stage)
{
  CLoc20Boiler::UpdatePlace(node, stage);
  StartPlaceEffects(node->GetPlaceNumber(), "Idle");
}

// Moves the visible marks rather than copying them: each picture shown in the source is hidden
// there once its counterpart in the target is marked. Counterparts share ingredient index,
// ingredient level and condition, and the first match wins. A source picture with no counterpart
// stays as it was.
void CLoc35Boiler::CopyPictures(CItemData& from, CItemData& to)
{
  for (SItemObject* record : to.m_objects)
    record->visible = false;
  for (SItemObject* shown : from.m_objects) {
    // A picture counts as shown if either its record or the object itself says so.
    if (!shown->visible && !shown->object->IsVisible())
      continue;
    for (SItemObject* record : to.m_objects) {
      if (record->ingredientIndex != shown->ingredientIndex || record->ingredientUpgrade != shown->ingredientUpgrade ||
          std::strcmp(GetPropertyIngredientCondition(record->object), GetPropertyIngredientCondition(shown->object)))
        continue;
      record->visible = true;
      shown->visible = false;
      shown->object->SetVisible(false);
      break;
    }
  }
}

// Hides the source's root picture and shows the target's, then hands over the ingredient pictures.
// TakeItem uses it from place to drag node.
void CLoc35Boiler::MoveItemVisual(CItemNode* source, CItemNode* target, bool /*reposition*/)
{
  CItemData& from = source->GetItemData();
  CItemData& to = target->GetItemData();
  SendApparatusEvent(EUserEventType::Placed, to.m_pOutputItem, target->GetPlaceNumber());
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, to.m_pOutputItem, target->GetPlaceNumber());
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  if (to.m_pOutputObject)
    to.m_pOutputObject->SetVisible(true);
  target->m_bTakeable = false;
  // The place picks its stage pictures by the variant the item arrives
  // with, as every cooker's place does.
  to.m_iCurrentIngredientIndex = from.m_iCurrentIngredientIndex;
  CopyPictures(from, to);
}

void CLoc35Boiler::TakeItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  // A place without an Output part of this level keeps the root it had.
  if (IObject* output = CurrentOutput(place->GetPlaceNumber()))
    from.m_pOutputObject = output;
  // The two routes differ in who carries the pictures, but both end in the effects chosen below by
  // cook stage.
  if (!m_pDragLayout) {
    // Without a dish layout of its own the drag node carries the place's
    // pictures, as restaurant 20's does.
    CLoc20Boiler::TakeItem(place);
  } else {
    MoveItemVisual(place, m_pDragNode, true);
    if (from.m_pOutputObject)
      from.m_pOutputObject->SetVisible(false);
    MarkPlaceTaken(place);
    StopPlaceEffects(place->GetPlaceNumber(), false);
  }
  // Stage 3 starts the "Burning" effects, stage 0 starts none, and any other stage, such as 2,
  // starts the "Active" ones.
  if (from.m_iCookStage == 3)
    StartDragEffects("Burning");
  else if (from.m_iCookStage != 0)
    StartDragEffects("Active");
}

void CLoc35Boiler::StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot)
{
  const IObject* shown = nullptr;
  // The picture must be found before the base call: once TakeItem has run with a drag layout,
  // CopyPictures has cleared the place's visible marks. Pictures with an "IngredientPosition"
  // property are not used as the anchor.
  if (auto* place = dynamic_cast<CItemNode*>(node))
    for (const SItemObject* record : place->GetItemData().m_objects)
      if (record->visible && !record->object->HasProperty("IngredientPosition")) {
        shown = record->object;
        break;
      }
  CLoc20Boiler::StartDragItem(node, point, dragSlot);
  // The home and grab offset set by the base class stand when there is no drag layout, no anchor
  // picture or no active drag.
  if (!m_pDragLayout || !shown || !m_pDragNode || !m_pDragNode->m_bActive)
    return;
  m_pDragNode->m_home = shown->GetPosition();
  m_pDragNode->m_grabOffset = GrabOffset(m_pDragNode->m_home, point, shown->GetSize().y);
}

// With a mouse the picture keeps its distance from the pointer: a picture at (100, 50) grabbed at
// (110, 60) gives (-10, -10). Otherwise the horizontal offset is 0 and the vertical one comes from
// the picture's height.
Vector2 CLoc35Boiler::GrabOffset(const Vector2& picture, const Vector2& point, float height) const
{
  return g_bMousePointer ? Vector2{picture.x - point.x, picture.y - point.y} : Vector2{0.0f, DragLift(height)};
}

void CLoc35Boiler::OnItemArrived(int place)
{
  // The marks go back to the place before the base class handles the arrival. This is skipped in
  // automatic mode or without a drag layout.
  if (!IsAutomaticModeOn() && m_pDragLayout && m_pDragNode)
    if (CItemNode* node = FindPlaceNode(place))
      CopyPictures(m_pDragNode->GetItemData(), node->GetItemData());
  CLoc20Boiler::OnItemArrived(place);
  InterruptDragEffects();
  StartPlaceEffects(place, "Idle");
}

void CLoc35Boiler::OnItemUsed(int place)
{
  CLoc20Boiler::OnItemUsed(place);
  InterruptDragEffects();
}

void CLoc35Boiler::Update(const Vector2& pointer, float dt)
{
  CLoc20Boiler::Update(pointer, dt);
  if (!m_pDragNode)
    return;
  // The effects follow the home position plus the drag's displacement, while the layout below gets
  // the home position alone.
  const Vector2 at{m_pDragNode->m_home.x + m_pDragNode->m_displacement.x,
                   m_pDragNode->m_home.y + m_pDragNode->m_displacement.y};
  for (const IObject* effect : m_vecDragEffects)
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect)) {
      emitter->Update(dt);
      emitter->SetPosition({at.x, at.y}, true);
    }
  // The carried dish's layout stands at the anchor: the drag node, drawing
  // it in the layout's place, adds how far the pointer has carried it.
  if (m_pDragNode->m_bActive && m_pDragLayout) {
    const Vector2 scale = m_pDragLayout->GetScale();
    const Vector2 anchor = m_pDragNode->m_home;
    // Dividing by the scale makes offset times scale come back to the anchor: 300 at a scale of
    // 0.5 gives an offset of 600. A zero scale is skipped to avoid dividing by it.
    if (scale.x != 0.0f && scale.y != 0.0f) {
      m_pDragLayout->SetOffset({anchor.x / scale.x, anchor.y / scale.y});
      m_pDragLayout->UpdateTransform();
    }
  }
}

void CLoc35Boiler::ResetForLevel()
{
  StopDragEffects();
  CLoc20Boiler::ResetForLevel();
}

void CLoc35Boiler::AcquireResources()
{
  CLoc20Boiler::AcquireResources();
  // Only effects of the current levels are requested, and m_vecDragLoaded collects what is held.
  for (IObject* effect : m_vecDragEffects)
    if (IsCurrentDragEffect(effect))
      RequestKeptPart(effect, m_vecDragLoaded);
  if (!m_pDragNode)
    return;
  const CItemData& drag = m_pDragNode->GetItemData();
  // Here the appliance level must match exactly; a record marked -1 is not requested.
  for (const SItemObject* record : drag.m_objects)
    if (record->apparatusUpgrade == GetUpgradeLevel() && drag.IsOfIngredientLevel(record->object, false))
      RequestKeptPart(record->object, m_vecDragLoaded);
}

void CLoc35Boiler::ReleaseResources()
{
  CLoc20Boiler::ReleaseResources();
  // Releasing works from the collected list and not from the current levels, so a level change in
  // between does not alter what is given back.
  ReleaseKeptParts(m_vecDragLoaded);
}

} // namespace Ovenfly
