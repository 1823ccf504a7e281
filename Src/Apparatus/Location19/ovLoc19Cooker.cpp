/*
 * Loads portions by taps on the machine and hands finished ones to the drag node by taps on their
 * places. Binding sorts the layout objects into output pictures, effects, lights and zones; later
 * their own place, upgrade and condition properties decide which are shown. UpdatePlace and
 * OnItemArrived translate a place's cook stage into a condition name and pass it to the Show
 * methods, while TakeItem empties the place's display and dresses the drag node. Resources are
 * requested into a list, and the release works from that list.
 */
#include "Src/Apparatus/Location19/ovLoc19Cooker.h"

#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulProperty.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;

namespace {

// The index is the cook stage, so 2 gives "Cooked"; a stage outside 0 to 3 gives an empty name.
const char* ConditionName(int stage)
{
  static const char* const kNames[] = {"Raw", "Combined", "Cooked", "Burned"};
  return stage >= 0 && stage <= 3 ? kNames[stage] : "";
}

bool IsIndicator(const IObject* object)
{
  const char* state = GetPropertyApparatusState(object);
  return Is(state, "Red") || Is(state, "Green") || Is(state, "Yellow");
}

Vector2 Loc19CookerMiddle(const CLoc19Cooker::Quad& quad)
{
  // Corners 0 and 2 are taken as opposite ones: (0, 0) and (4, 2) give (2, 1).
  return {(quad[0].x + quad[2].x) * 0.5f, (quad[0].y + quad[2].y) * 0.5f};
}

void SetIntProperty(IObject* object, const char* name, int value)
{
  object->GetProperties()->AddProperty(new L::CGenericProperty<int>(name, value));
}

} // namespace

CLoc19Cooker::CLoc19Cooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                           Ulmara::CEventDispatcher* dispatcher)
    : CCooker(name, nameId, kind, gameData, dispatcher)
{
  if (m_pcDispatcher)
    m_pcDispatcher->AddHandler(this, int(Ulmara::EFrameworkEvent::AppLanguageSet));
}

CLoc19Cooker::~CLoc19Cooker()
{
  // The dispatcher holds this object as a handler, so it must be taken off before the object dies,
  // or a language change would reach freed memory.
  if (m_pcDispatcher)
    m_pcDispatcher->RemoveHandler(this);
}

int CLoc19Cooker::BaseIngredientLevel() const
{
  // Without a base ingredient the level is -1, and the part filters compare against that value.
  return m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
}

bool CLoc19Cooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  const char* part = GetPropertyApparatusPart(object);
  if (Is(part, "Output")) {
    if (object->GetTypeID() != L::OBJECT_LAYOUT2D) {
      m_lOutputParts.push_back(object);
      return false;
    }
    object->SetVisible(true);
    // The children get the upgrade and place of their layout, because the later filters read these
    // properties from the part itself and don't look at its parent.
    for (IObject* child : GetSceneChildren(object)) {
      SetIntProperty(child, "ApparatusUpgrade", GetPropertyApparatusUpgrade(object));
      SetIntProperty(child, "PlaceNR", GetPropertyPlaceNR(object));
      (child->GetTypeID() == L::OBJECT_EFFECT ? m_lEffects : m_lOutputParts).push_back(child);
    }
    return false;
  }
  if (Is(part, "SelectionZone")) {
    Quad quad;
    GetSelectionQuad(*object, quad.data());
    const int level = GetPropertyApparatusUpgrade(object);
    const int place = GetPropertyPlaceNR(object);
    // A zone without a level is the machine's own tap zone. The others belong to one place at one
    // level: level 2 and place 3 land in m_aPlaceZones[2][2], as places count from 1.
    if (level < 0)
      m_zone = quad;
    else if (level < kZoneLevels && place >= 1 && place <= kZonePlaces)
      m_aPlaceZones[level][place - 1] = quad;
    else
      Platform::System::LogTagged("Apparatus", "%s: zone of level %d and place %d ignored", GetName(), level, place);
    return false;
  }
  // A light is listed here and still goes on to the base class's binding.
  if (IsIndicator(object))
    m_lIndicatorParts.push_back(object);
  return CCooker::BindLayoutObject(object, kitchen);
}

const std::optional<CLoc19Cooker::Quad>& CLoc19Cooker::PlaceZone(int place) const
{
  // The method returns a reference, so the empty answer needs an object that outlives the call.
  static const std::optional<Quad> none;
  const int level = GetUpgradeLevel();
  if (level < 0 || level >= kZoneLevels || place < 1 || place > kZonePlaces)
    return none;
  return m_aPlaceZones[level][place - 1];
}

bool CLoc19Cooker::CanPickUp(const CItemNode* place) const
{
  // TakeItem sets m_bTakeable when the portion moves to the drag node, which is why it must be
  // false here. Stage 0 is still cooking and can't be lifted.
  return place->m_bShown && place->m_bActive && !place->m_bTakeable && place->m_bEnabled &&
         place->m_pItemData->m_iCookStage != 0;
}

bool CLoc19Cooker::HitTest(const Vector2& point) const { return IsPointInQuad(point, m_zone.data()); }

Vector2 CLoc19Cooker::GetPartPosition(const char* part, int place)
{
  if (place < 1)
    return {0.0f, 0.0f};
  if (Is(part, "SelectionZone"))
    return Loc19CookerMiddle(m_zone);
  if (Is(part, "Output")) {
    const std::optional<Quad>& zone = PlaceZone(place);
    return zone ? Loc19CookerMiddle(*zone) : Vector2{0.0f, 0.0f};
  }
  return {0.0f, 0.0f};
}

int CLoc19Cooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (m_bEnabled && TapRepairButton(point))
    return kTapUsed;
  // Places are tried before the machine, so where the zones overlap, a finished portion is lifted
  // and no new one is loaded. This loop doesn't ask for m_bEnabled; the place's own flag decides.
  for (CItemNode* place : m_lPlaceNodes) {
    const std::optional<Quad>& zone = PlaceZone(place->GetPlaceNumber());
    if (zone && IsPointInQuad(point, zone->data()) && CanPickUp(place)) {
      StartDragItem(place, point, dragSlot);
      return kTapDragStarted;
    }
  }
  if (!HitTest(point) || !m_bEnabled)
    return kTapNotHandled;
  m_bIdle = 0;
  return LoadItem(nullptr);
}

void CLoc19Cooker::UpdatePlace(CItemNode* node, int stage)
{
  CCooker::UpdatePlace(node, stage);
  const int place = node->GetPlaceNumber();
  const char* condition = ConditionName(stage);
  ShowStateParts(place, stage == 0 ? "Active" : "Idle");
  ShowOutputParts(place, condition);
  SetConditionEffects(place, condition);
  // Stage 0 lights yellow and stage 2 green; the remaining stages, burned among them, light red.
  ShowIndicator(place, stage == 0 ? "Yellow" : stage == 2 ? "Green" : "Red");
  if (stage == 0)
    return;
  // One place still at stage 0 keeps the machine busy: if place 1 finishes while place 2 cooks,
  // the method returns here, and m_bIdle is set when place 2 is done.
  for (const CItemNode* other : m_lPlaceNodes)
    if (other->m_bActive && other->m_pItemData->m_iCookStage == 0)
      return;
  m_bIdle = 1;
}

void CLoc19Cooker::OnItemArrived(int placeNumber)
{
  CCooker::OnItemArrived(placeNumber);
  CItemNode* place = FindPlaceNode(placeNumber);
  if (!place)
    return;
  // The portion is back on its place, so the picture, effects and light that TakeItem switched off
  // are restored from the stage it had.
  const int stage = place->GetItemData().m_iCookStage;
  ShowOutputParts(placeNumber, ConditionName(stage));
  SetConditionEffects(placeNumber, ConditionName(stage));
  ShowIndicator(placeNumber, stage == 2 ? "Green" : "Red");
}

bool CLoc19Cooker::IsShownOutputPart(const IObject* part, int place) const
{
  // A part must fit both levels, the ingredient's and the machine's, and carry no ApparatusPart
  // name of its own.
  return GetPropertyPlaceNR(part) == place && GetPropertyIngredientUpgrade(part) == BaseIngredientLevel() &&
         GetPropertyApparatusUpgrade(part) == GetUpgradeLevel() && !*GetPropertyApparatusPart(part);
}

void CLoc19Cooker::TakeItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  const int number = place->GetPlaceNumber();
  // The picture now on show becomes the place's output object. It has to be found before anything
  // is hidden, since visibility is what identifies it.
  for (IObject* part : m_lOutputParts)
    if (part->IsVisible() && IsShownOutputPart(part, number)) {
      from.m_pOutputObject = part;
      break;
    }
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_iPlace = number;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  // The place is neither active nor free now: m_bTakeable marks that its portion is in the drag
  // node.
  place->m_bActive = false;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  // Old effects are removed before the drag node's effect objects are added and armed; otherwise a
  // second drag would add them on top of the first one's.
  to.DestroyEffects();
  for (const SItemObject* record : to.m_objects)
    if (record->object->GetTypeID() == L::OBJECT_EFFECT)
      to.AddEffect(record->object, EmitterOf(record->object));
  to.ArmEffects();
  const char* condition = ConditionName(from.m_iCookStage);
  const IObject* anchor = from.m_pOutputObject ? from.m_pOutputObject->GetParent() : nullptr;
  // The dragged pictures start at the offset of the picture's parent, or at the picture's own
  // offset if it has no parent; without a picture they start at the origin.
  const Vector2 offset = anchor ? anchor->GetOffset() : from.m_pOutputObject ? from.m_pOutputObject->GetOffset()
                                                                              : Vector2{0.0f, 0.0f};
  for (SItemObject* record : to.m_objects) {
    record->marker = 0;
    const IObject* object = record->object;
    // Effects stay visible whatever their condition, as UpdateConditionEffects handles them below.
    // A picture needs the right condition, the ingredient's level and the part name
    // "DragableItem".
    record->visible = object->GetTypeID() == L::OBJECT_EFFECT ||
                      (Is(GetPropertyIngredientCondition(object), condition) &&
                       GetPropertyIngredientUpgrade(object) == BaseIngredientLevel() &&
                       Is(GetPropertyApparatusPart(object), "DragableItem"));
    if (record->visible)
      record->UpdateTransform(offset);
  }
  to.UpdateConditionEffects(from.m_iCookStage, true);
  SetConditionEffects(number, "");
  ShowIndicator(number, "");
}

void CLoc19Cooker::ShowStateParts(int place, const char* state)
{
  for (SCookerStatePart& part : m_lStateParts) {
    const char* partState = GetPropertyApparatusState(part.object);
    // Parts without a state are left alone, so they stay visible in both "Active" and "Idle".
    if (GetPropertyPlaceNR(part.object) == place && *partState)
      part.object->SetVisible(Is(partState, state));
  }
}

void CLoc19Cooker::ShowOutputParts(int place, const char* condition)
{
  for (IObject* part : m_lOutputParts) {
    if (GetPropertyPlaceNR(part) != place)
      continue;
    part->SetVisible(Is(GetPropertyIngredientCondition(part), condition) && IsShownOutputPart(part, place));
  }
}

void CLoc19Cooker::SetConditionEffects(int place, const char* condition)
{
  for (IObject* effect : m_lEffects) {
    // Effects of other upgrade levels are passed over: they are neither started nor interrupted.
    if (GetPropertyPlaceNR(effect) != place || GetPropertyApparatusUpgrade(effect) != GetUpgradeLevel())
      continue;
    if (Is(GetPropertyIngredientCondition(effect), condition)) {
      effect->SetVisible(true);
      StartPartEffect(effect, true);
    } else {
      InterruptPartEffect(effect);
    }
  }
}

void CLoc19Cooker::ShowIndicator(int place, const char* colour)
{
  for (IObject* part : m_lIndicatorParts)
    if (GetPropertyPlaceNR(part) == place && GetPropertyApparatusUpgrade(part) == GetUpgradeLevel())
      part->SetVisible(Is(GetPropertyApparatusState(part), colour));
}

void CLoc19Cooker::ResetForLevel()
{
  CCooker::ResetForLevel();
  m_bIdle = 1;
  for (CItemNode* place : m_lPlaceNodes) {
    const int number = place->GetPlaceNumber();
    ShowStateParts(number, "Idle");
    ShowOutputParts(number, "");
    ShowIndicator(number, "");
  }
  // Emitters are stopped here for all levels, as SetConditionEffects would reach those of the
  // current level alone.
  for (IObject* effect : m_lEffects)
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect))
      StopEmitter(emitter);
}

void CLoc19Cooker::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  for (IObject* effect : m_lEffects)
    effect->Tick(dt);
}

bool CLoc19Cooker::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  if (CCooker::OnPointerMove(point, dragged))
    return true;
  // The repair button follows the pointer, but the move still counts as unhandled.
  if (m_pcRepairButton)
    m_pcRepairButton->OnPointerMove(point);
  return false;
}

void CLoc19Cooker::OnEvent(const Ulmara::SEvent* event)
{
  if (event->id != int(Ulmara::EFrameworkEvent::AppLanguageSet))
    return;
  for (SCookerStatePart& part : m_lStateParts) {
    part.object->SetColorAlphaI(255);
    part.object->UpdateColor();
  }
}

void CLoc19Cooker::ReleaseResources()
{
  CCooker::ReleaseResources();
  // The recorded list decides what is released, so the set matches the requests even if an upgrade
  // level changed in between.
  for (const IObject* object : m_lLoadedObjects)
    ReleaseObjectResource(object, false, true);
  m_lLoadedObjects.clear();
}

void CLoc19Cooker::AcquireResources()
{
  CCooker::AcquireResources();
  auto request = [this](IObject* object) {
    RequestLayoutPart(object);
    m_lLoadedObjects.push_back(object);
  };
  // Output pictures are requested for the base ingredient's current level, effects and lights for
  // all levels.
  for (IObject* part : m_lOutputParts)
    if (GetPropertyIngredientUpgrade(part) == BaseIngredientLevel())
      request(part);
  for (IObject* effect : m_lEffects)
    request(effect);
  for (IObject* part : m_lIndicatorParts)
    request(part);
}

} // namespace Ovenfly
