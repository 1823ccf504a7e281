/*
 * Blends the base ingredient at several places, each showing its pictures by condition: 0 when a
 * place is refilled, 2 when it is blended. BindLayoutObject spreads the nested layouts of the
 * "Output" objects into per-level pictures on the place nodes. OnItemUsed empties a place and
 * hands it to StartPlace, which starts the next blend; ShowBlendedPictures switches the pictures
 * over. Which pictures count is decided in IsBasePicture from the place's entry in
 * m_aPlaceIngredients, so that entry must be set first.
 */
#include "Src/Apparatus/Location26/ovLoc26Blender.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovLoc26BlenderNode.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using L::IObject;

} // namespace

bool CLoc26Blender::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // Only an "Output" that is no selection zone and whose place exists is handled here; the rest
  // goes to CLoc15Blender.
  CApparatusNode* place = std::strcmp(GetPropertyApparatusPart(object), "Output") == 0 && !GetPropertySelectionZone(object)
                              ? FindPlace(GetPropertyPlaceNR(object))
                              : nullptr;
  if (!place)
    return CLoc15Blender::BindLayoutObject(object, kitchen);
  CItemData& item = place->GetItemData();
  AcquireSubLayout(object);
  object->SetVisible(false);
  const int level = GetPropertyApparatusUpgrade(object);
  const auto* scene = dynamic_cast<const L::CSceneObject*>(object);
  if (scene && scene->GetLayout() && level != -1) {
    // Each picture of the nested layout keeps the level of the Output that
    // spreads it.
    const Vector2 at = object->GetPosition();
    // The Output itself stays hidden, so its position, scale and angle are passed on with each
    // child.
    const Vector2 scale = object->GetScale();
    for (IObject* child : scene->GetLayout()->GetRoot()->GetChildren()) {
      child->SetVisible(false);
      child->GetProperties()->AddProperty(new L::CGenericProperty<int>("ApparatusUpgrade", level));
      item.ShowObjectAt(child, at.x, at.y, scale.x, scale.y, object->GetAngle(), -1);
    }
  }
  // Several Outputs may share a place, for instance one per level. All of them add pictures, but
  // only the first binds the node to the layout.
  if (!place->m_bRenderBound) {
    if (kitchen)
      AttachSubstituteDelegate(kitchen, object, place);
    place->m_bRenderBound = true;
    if (!item.m_pOutputObject)
      item.m_pOutputObject = object;
  }
  return false;
}

void CLoc26Blender::CreateItemNodes()
{
  CreatePlaceNodes<CLoc26BlenderNode>("Loc26BlenderNodeDragable", 0);
  SetUpBlenderNodes();
}

void CLoc26Blender::RefreshBreakdownEligibility()
{
  CMultiBlender::RefreshBreakdownEligibility();
  const SItemRecord base{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f};
  // All places get the base ingredient before the loop below, because OnItemUsed chooses pictures
  // from these records.
  for (SItemRecord& record : m_aPlaceIngredients)
    record = base;
  for (int place = 1; place <= m_iMaxPlaceCount; ++place)
    OnItemUsed(place);
}

// A picture matches only if ingredient, ingredient level, blender level and condition all agree. A
// place out of range or without an ingredient matches nothing, which hides all its pictures.
bool CLoc26Blender::IsBasePicture(const SItemObject& picture, int place, int condition) const
{
  const COutputItem* blended = place >= 1 && place <= kMaxPlaces ? m_aPlaceIngredients[place - 1].item : nullptr;
  if (!blended || !m_pcLocationData)
    return false;
  return picture.ingredientIndex == m_pcLocationData->GetIngredientIndex(blended->GetName()) &&
         picture.ingredientUpgrade == blended->GetUpgradeLevel() && picture.apparatusUpgrade == GetUpgradeLevel() &&
         picture.condition == condition;
}

void CLoc26Blender::ShowBasePictures(CApparatusNode& place, int condition) const
{
  for (SItemObject* picture : place.GetItemData().m_objects)
    picture->visible = IsBasePicture(*picture, place.m_iPlace, condition);
}

void CLoc26Blender::OnItemUsed(int number)
{
  // The cast relies on CreateItemNodes having made the places as CLoc26BlenderNode.
  auto* place = static_cast<CLoc26BlenderNode*>(FindPlace(number));
  if (!place || !place->m_bShown)
    return;
  ShowBasePictures(*place, 0);
  place->m_fBlendProgress = 0.0f;
  place->m_pBlendTarget = nullptr;
  place->m_bActive = true;
  place->m_bTakeable = false;
  CItemData& item = place->GetItemData();
  item.m_held.clear();
  item.m_iCookStage = 0;
  item.m_pOutputItem = m_pcBaseIngredient;
  // Comes last, since StartPlace sets the blend target that was cleared above.
  StartPlace(number);
}

void CLoc26Blender::StartPlace(int number)
{
  if (number < 1 || number > kMaxPlaces)
    return;
  // Place 1 uses state 0. An idle value other than 1 blocks the start, so a second call during a
  // blend has no effect.
  SPlaceState& state = m_aPlaceStates[number - 1];
  auto* place = static_cast<CLoc26BlenderNode*>(FindPlace(number));
  // Unlike restaurant 15's, a disabled blender still starts its places.
  if (!place || !state.stocked || state.idle != 1)
    return;
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  state.idle = 0;
  StartActivePlaceEmitters(number);
  ShowPlaceStateParts(number, "Active");
  // The target is the first sprite among the pictures ShowBlendedPictures will reveal; without
  // one, the target is left as it was.
  for (const SItemObject* picture : place->GetItemData().m_objects)
    if (IsBasePicture(*picture, number, 2) && picture->object->GetTypeID() == L::OBJECT_SPRITE2D) {
      place->m_pBlendTarget = picture->object;
      break;
    }
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, "", -1);
}

void CLoc26Blender::FinishPlace(int number)
{
  FinishBlend(number);
}

void CLoc26Blender::ShowBlendedPictures(CApparatusNode& place, const SItemRecord&)
{
  ShowBasePictures(place, 2);
}

// The offset is cleared only after a drag has begun; other tap results pass through unchanged.
int CLoc26Blender::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  const int result = CLoc15Blender::OnTap(point, dragSlot);
  // Carried at the pointer with a mouse as with a finger.
  if (result == kTapDragStarted)
    m_pcKindDragNode->m_grabOffset = {0.0f, 0.0f};
  return result;
}

} // namespace Ovenfly
