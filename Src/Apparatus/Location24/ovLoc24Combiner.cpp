/*
 * Builds dishes on plates whose pictures are chosen by a type number tied to the base ingredient.
 * ParseEquipmentXML fills the table of inputs and types, and binding stamps each added picture
 * with the type of its set. ReceiveItem starts a plate with a base, then OnPointerUp brings
 * further portions, and both go through AddIngredient, which turns the fitting pictures on.
 * PickUpItem moves the finished look to the drag node, and LayoutDish applies the same type rule
 * to a request. RegisterSpineEvents sizes the per-plate tables, so it has to run before a plate
 * can take a base.
 */
#include "Src/Apparatus/Location24/ovLoc24Combiner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location21/ovLoc21Parts.h"
#include "Src/Apparatus/ovCombinerDrag.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovSubstitute.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

// The rectangle of a zone of that size around the centre, corner by corner.
CLoc24Combiner::Quad QuadAround(const Vector2& centre, const Vector2& size)
{
  // A centre of (100, 50) and a size of 40 by 20 give (80, 40), (120, 40), (120, 60) and (80, 60).
  // The corners follow the outline, so neighbours in the array share an edge; OverlapsPlate relies
  // on that for its edge midpoints.
  const float hw = size.x * 0.5f, hh = size.y * 0.5f;
  return {Vector2{centre.x - hw, centre.y - hh}, Vector2{centre.x + hw, centre.y - hh},
          Vector2{centre.x + hw, centre.y + hh}, Vector2{centre.x - hw, centre.y + hh}};
}

// The level an ingredient's pictures are drawn at.
int PictureLevel(const COutputItem* item)
{
  // An ingredient with an appearance dependency is drawn at the level of the thing it depends on,
  // not at its own. Both the holder and the pointer inside it are tested before use.
  if (const auto* ingredient = dynamic_cast<const CIngredient*>(item))
    if (ingredient->m_appearanceDependency && *ingredient->m_appearanceDependency)
      return (*ingredient->m_appearanceDependency)->GetUpgradeLevel();
  // A null item counts as level 0.
  return item ? item->GetUpgradeLevel() : 0;
}

// A record's condition against the picture's "IngredientCondition".
bool Loc24CombinerConditionFits(const SItemObject* picture, int condition)
{
  // Combined is an exclusive match: a combined record fits only a combined picture, and a combined
  // picture fits nothing else.
  if (condition == ITEM_CONDITION_COMBINED || picture->condition == ITEM_CONDITION_COMBINED)
    return condition == ITEM_CONDITION_COMBINED && picture->condition == ITEM_CONDITION_COMBINED;
  // A record without a condition needs a picture marked -1 or 0. A record with some other
  // condition passes here whatever the picture asks for.
  return condition != ITEM_CONDITION_NONE || picture->condition == -1 || picture->condition == 0;
}

// Every picture object inside the scene, through nested scenes.
void CollectPictures(const IObject* scene, std::set<const IObject*>& into)
{
  // A nested scene is entered in the set itself as well as its children, while the scene passed in
  // by the caller is not.
  for (const IObject* child : GetSceneChildren(scene)) {
    into.insert(child);
    if (IsScene(child))
      CollectPictures(child, into);
  }
}

} // namespace

CLoc24Combiner::~CLoc24Combiner()
{
  m_mapInputTypeID.clear();
  m_lstDragObjects.clear();
}

void CLoc24Combiner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  // A null element or a missing "Input" leaves the loop with nothing to do, and the base class
  // still gets its turn at the end.
  const tinyxml2::XMLElement* input = element ? element->FirstChildElement("Input") : nullptr;
  for (const tinyxml2::XMLElement* child = input ? input->FirstChildElement("Ingredient") : nullptr; child;
       child = child->NextSiblingElement("Ingredient")) {
    CIngredient* ingredient = m_pcLocationData ? m_pcLocationData->FindIngredient(child->Attribute("Name")) : nullptr;
    if (!ingredient)
      continue;
    // A missing TypeID becomes 0, which is a real type here; -1 is the value that stands for no
    // type.
    const int type = child->IntAttribute("TypeID", 0);
    // An ingredient listed twice keeps its first position and takes the later type. The position
    // matters because PlayBaseProviderSound uses the first entry of a type.
    auto entry = std::find_if(m_mapInputTypeID.begin(), m_mapInputTypeID.end(),
                              [ingredient](const auto& e) { return e.first == ingredient; });
    if (entry != m_mapInputTypeID.end())
      entry->second = type;
    else
      m_mapInputTypeID.emplace_back(ingredient, type);
  }
  CCombiner::ParseEquipmentXML(element);
}

bool CLoc24Combiner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  // Only scenes are handled as picture sets; an "Output" or "DragableItem" that is no scene goes
  // on to the base class.
  if (Is(part, "Output") && IsScene(object)) {
    BindPlateObject(FindPlate(GetPropertyPlaceNR(object)), object, kitchen);
    return false;
  }
  if (Is(part, "DragableItem") && IsScene(object)) {
    m_lstDragObjects.push_back(object);
    // The drag node is bound the same way as a plate, so its picture records carry types too and
    // PickUpItem can match them with the plate's.
    BindPlateObject(m_pcKindDragNode, object, kitchen);
    return false;
  }
  return CCombiner::BindLayoutObject(object, kitchen);
}

void CLoc24Combiner::BindPlateObject(CItemNode* node, IObject* object, L::CLayout2D* kitchen)
{
  if (!node)
    return;
  AcquireSubLayout(object);
  object->SetVisible(false);
  CItemData& item = node->GetItemData();
  // The first set bound becomes the output object, and later sets for the same node only add
  // pictures.
  if (!item.m_pOutputObject)
    item.m_pOutputObject = object;
  // The pictures take the set's type; the set's layout may serve several.
  const size_t before = item.m_objects.size();
  item.ShowPartScene(object);
  const int type = GetPropertyIngredientTypeID(object);
  // Only the records added by this call are stamped. With 5 records before and 8 after, the last
  // three get the type and the sets bound earlier keep theirs. The min keeps the iterator from
  // passing the end should the list not have grown.
  auto added = item.m_objects.begin();
  std::advance(added, std::min(before, item.m_objects.size()));
  for (; added != item.m_objects.end(); ++added)
    (*added)->typeId = type;
  // A node may get several sets but needs its render function just once, so later calls stop here,
  // after their pictures have been added.
  if (node->m_bRenderBound)
    return;
  item.m_bOutputIsScene = true;
  node->SetRenderFunction([node] { node->RenderItem(); });
  if (kitchen)
    AttachSubstituteDelegate(kitchen, object, node->GetRenderFunction());
  node->m_bRenderBound = true;
}

void CLoc24Combiner::RegisterSpineEvents()
{
  CCombiner::RegisterSpineEvents();
  // One entry per plate, -1 meaning that no base has been laid on it yet.
  m_pPlateTypeID.assign(m_lPlates.size(), -1);
  RegisterDishLayoutDelegate(*this, *this);
  // Emptied first so that a second call does not append another round of zones. The quads are
  // pushed in list order but read by place - 1, so m_lPlates must be in place order. They are a
  // snapshot: a zone moved later is not followed.
  m_pPlateQuads.clear();
  for (CItemNode* plate : m_lPlates) {
    // A plate without a zone overlaps nothing.
    const IObject* zone = plate->GetItemData().m_pSelectionObject;
    m_pPlateQuads.push_back(zone ? QuadAround(zone->GetOffset(), zone->GetSize()) : Quad{});
  }
}

// Returns a pointer so that callers can tell an item that is no input (null) from one whose type
// happens to be 0 or -1. It points into the table and must not be kept across a change to it.
const int* CLoc24Combiner::InputTypeID(const COutputItem* item) const
{
  for (const auto& [ingredient, type] : m_mapInputTypeID)
    if (ingredient == item)
      return &type;
  return nullptr;
}

// Places count from 1, so place 3 reads entry 2. A place outside the table gives -1, the same
// answer as an empty plate.
int CLoc24Combiner::PlateTypeID(int place) const
{
  return place >= 1 && place <= int(m_pPlateTypeID.size()) ? m_pPlateTypeID[size_t(place - 1)] : -1;
}

// Records that are no inputs, or whose type is -1, are passed over. A topping followed by a base
// of type 2 gives 2; with two typed bases the earlier record decides.
int CLoc24Combiner::GetBaseTypeID(const std::vector<SItemRecord>& held) const
{
  for (const SItemRecord& record : held)
    if (const int* type = InputTypeID(record.item); type && *type != -1)
      return *type;
  return -1;
}

bool CLoc24Combiner::HasHeldItem(CItemNode* plate, const char* name)
{
  const auto& held = plate->GetItemData().m_held;
  return std::any_of(held.begin(), held.end(), [name](const SItemRecord& r) { return r.item && Is(r.item->GetName(), name); });
}

bool CLoc24Combiner::IsSoupMeat(const COutputItem* item)
{
  return item && (Is(item->GetName(), "Beef") || Is(item->GetName(), "Duck"));
}

// A picture with state 1 shows only with soup on the plate, and one with another state only
// without it, so the two kinds are never on together.
bool CLoc24Combiner::SoupMeatVisible(CItemNode* plate, const IObject* picture)
{
  // The soup picture replaces the plain one, rather than joining it.
  return (GetPropertyStateNr(picture) == 1) == HasHeldItem(plate, "Soup");
}

// Works back from the plate's type to an ingredient, so it must run while the type is still
// recorded, before OnItemUsed clears it. Where inputs share a type, the first in the table speaks
// for them.
void CLoc24Combiner::PlayBaseProviderSound(int place, int sound)
{
  const int type = PlateTypeID(place);
  for (const auto& [ingredient, inputType] : m_mapInputTypeID)
    if (inputType == type) {
      if (CApparatus* provider = FindProvider(m_pcLocationData, ingredient, false))
        provider->PlaySound(sound, true);
      return;
    }
}

void CLoc24Combiner::OnItemArrived(int place)
{
  CCombiner::OnItemArrived(place);
  // PickUpItem turned these pictures on for the drag; they go off again now that the item has
  // arrived.
  if (m_pcKindDragNode)
    for (SItemObject* record : m_pcKindDragNode->GetItemData().m_objects)
      record->visible = false;
  PlayBaseProviderSound(place, APPARATUS_SOUND_OBJ_DROPED);
}

void CLoc24Combiner::OnItemUsed(int place)
{
  CCombiner::OnItemUsed(place);
  // Clearing the type frees the plate for a new base, since ReceiveItem passes over a plate whose
  // type is not -1.
  if (place >= 1 && place <= int(m_pPlateTypeID.size()))
    m_pPlateTypeID[size_t(place - 1)] = -1;
}

void CLoc24Combiner::ResetForLevel()
{
  CCombiner::ResetForLevel();
  std::fill(m_pPlateTypeID.begin(), m_pPlateTypeID.end(), -1);
}

bool CLoc24Combiner::OverlapsPlate(int place, CItemNode* dragged, const Vector2& at) const
{
  if (place < 1 || place > int(m_pPlateQuads.size()))
    return false;
  const Quad& plate = m_pPlateQuads[size_t(place - 1)];
  // The carried item's zone travels with it.
  const IObject* zone = dragged->GetItemData().m_pSelectionObject;
  // Without a zone the four corners fall together on the carried point, and the test becomes a
  // plain point-in-zone check.
  const Quad item = QuadAround(at, zone ? zone->GetSize() : Vector2{0.0f, 0.0f});
  // Eight points stand for the carried zone: its corners and the midpoints of its edges. The
  // midpoints catch a plate that reaches into an edge between two corners. The modulo closes the
  // outline by pairing corner 3 with corner 0.
  for (size_t n = 0; n < 4; ++n) {
    const Vector2& a = item[n];
    const Vector2& b = item[(n + 1) % 4];
    const Vector2 middle{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    if (IsPointInQuad(a, plate.data()) || IsPointInQuad(middle, plate.data()))
      return true;
  }
  return false;
}

int CLoc24Combiner::FindNearestPlate(CItemNode* dragged, const Vector2& at) const
{
  int nearest = -1;
  float best = 0.0f;
  for (CItemNode* plate : m_lPlates) {
    const int place = plate->GetPlaceNumber();
    const IObject* zone = plate->GetItemData().m_pSelectionObject;
    // The zone test also guards the offset read below. Whether the plate accepts the item is not
    // asked here: if the nearest plate refuses it, the portion does not go to the next one.
    if (!plate->m_bEnabled || !zone || !OverlapsPlate(place, dragged, at))
      continue;
    const Vector2 centre = zone->GetOffset();
    const float distance = std::hypot(centre.x - at.x, centre.y - at.y);
    // The -1 lets the first candidate in although best is still 0. Distances of 30, 20 and 20 pick
    // the second plate, as a tie keeps the earlier one.
    if (nearest == -1 || distance < best) {
      nearest = place;
      best = distance;
    }
  }
  return nearest;
}

bool CLoc24Combiner::FromWok(CItemNode* dragged)
{
  const CApparatus* owner = dragged->GetOwner();
  return owner && Is(owner->GetName(), "Wok");
}

// An active plate is one that ReceiveItem has given a base, and a takeable one has its dish out on
// the drag node. Toppings therefore need a base that is present on the plate.
bool CLoc24Combiner::CanTake(CItemNode* plate, CItemNode* dragged) const
{
  return plate->m_bShown && plate->m_bEnabled && !plate->m_bTakeable && plate->m_bActive &&
         PlateAccepts(plate, dragged);
}

bool CLoc24Combiner::OnPointerMove(const Vector2& point, IItemNode* node)
{
  CItemNode* dragged = DraggedCombinerNode(node);
  if (!dragged || !FromWok(dragged))
    return CCombiner::OnPointerMove(point, node);
  // A portion carried from the wok lights only the plate it would land on.
  const int target = FindNearestPlate(dragged, CarriedPoint(point, dragged));
  for (CItemNode* plate : m_lPlates) {
    if (!plate->m_bEnabled)
      continue;
    if (plate->GetPlaceNumber() == target && CanTake(plate, dragged)) {
      // The scale still shows the state from the last move, so the sound plays on entering the
      // plate and not on each move over it. It has to be read before the scale is set.
      if (plate->m_fDrawScale < kHighlightScale)
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
      SetPlateDrawScale(plate, kHighlightScale);
    } else {
      SetPlateDrawScale(plate, 1.0f);
    }
  }
  // Goes straight to CApparatus, past CCombiner, because the plates have already been lit above.
  CApparatus::OnPointerMove(point, node);
  return false;
}

bool CLoc24Combiner::OnPointerUp(const Vector2& point, IItemNode* node)
{
  CItemNode* dragged = DroppedCombinerNode(m_pcHeldPlate, node);
  if (!dragged)
    return false;
  // The same carried point is used as in OnPointerMove, so a wok portion lands on the plate that
  // was lit.
  const Vector2 at = CarriedPoint(point, dragged);
  CItemNode* plate = nullptr;
  if (FromWok(dragged)) {
    plate = FindPlate(FindNearestPlate(dragged, at));
  } else {
    auto hit = std::find_if(m_lPlates.begin(), m_lPlates.end(), [&at](CItemNode* p) { return p->HitTest(at); });
    plate = hit != m_lPlates.end() ? *hit : nullptr;
  }
  // Nothing has been changed up to here, so a refused drop leaves both the plate and the carried
  // item as they were.
  if (!plate || !CanTake(plate, dragged))
    return false;
  CItemData& carried = dragged->GetItemData();
  std::vector<SItemRecord> added;
  // A carried dish is split into its components, and anything else hands over its held records.
  // The list is a copy, so changes made while adding cannot disturb the loop.
  if (const auto* dish = dynamic_cast<const CDish*>(carried.m_pOutputItem))
    added = dish->m_components;
  else
    added = carried.m_held;
  for (const SItemRecord& record : added)
    AddIngredient(plate, record);
  ResetTakeMoneyOrder();
  carried.m_eNodeState = ITEM_NODE_USED;
  SendApparatusEvent(EUserEventType::Combined, plate->GetName().c_str(), plate->GetPlaceNumber());
  return true;
}

void CLoc24Combiner::ReceiveItem(const SItemRecord& record, CApparatus* source)
{
  // The tapped item must be in the type table; anything else is ignored without a sound or an
  // event.
  const int* type = InputTypeID(record.item);
  if (!type)
    return;
  for (CItemNode* plate : m_lPlates) {
    const int place = plate->GetPlaceNumber();
    // PlateTypeID also answers -1 for a place beyond the table, so the size check is what keeps
    // the write below inside it.
    if (!plate->m_bShown || !plate->m_bEnabled || plate->m_bTakeable || plate->m_bActive || PlateTypeID(place) != -1 ||
        place > int(m_pPlateTypeID.size()))
      continue;
    m_pPlateTypeID[size_t(place - 1)] = *type;
    AddIngredient(plate, record);
    // From now on CanTake lets portions onto the plate and a further base goes to another one. If
    // no plate is free, the loop ends and nothing happens.
    plate->m_bActive = true;
    ResetTakeMoneyOrder();
    if (source)
      source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    SendApparatusEvent(EUserEventType::Placed, record.item, place);
    return;
  }
}

void CLoc24Combiner::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  CItemData& item = plate->GetItemData();
  // The record goes in first because the dish, the base type and the soup checks below read the
  // held list. A base thus already counts when its own pictures are chosen.
  item.AddItem(record);
  UpdatePlateDish(plate);
  item.UpdateAcceptedItems();
  const int type = GetBaseTypeID(item.m_held);
  const int index =
      m_pcLocationData && record.item ? m_pcLocationData->GetIngredientIndex(record.item->GetName()) : -1;
  const int level = PictureLevel(record.item);
  const bool soupMeat = IsSoupMeat(record.item) && type == kSoupBowl;
  // Only fitting pictures are touched, so those of earlier ingredients stay on. A picture upgrade
  // of -1 fits every level.
  for (SItemObject* picture : item.m_objects) {
    if (!Loc24CombinerConditionFits(picture, record.condition) || picture->ingredientIndex != index ||
        (picture->ingredientUpgrade != -1 && picture->ingredientUpgrade != level) || picture->typeId != type)
      continue;
    picture->visible = soupMeat ? SoupMeatVisible(plate, picture->object) : true;
  }
  // Meat laid before the soup is showing its plain picture and has to be switched now. In the
  // reverse order no refresh is needed, as the soup is already held when the meat's pictures are
  // chosen.
  if (record.item && Is(record.item->GetName(), "Soup") && type == kSoupBowl) {
    if (HasHeldItem(plate, "Beef"))
      RefreshMeatSprites(plate, "Beef", kSoupBowl);
    else if (HasHeldItem(plate, "Duck"))
      RefreshMeatSprites(plate, "Duck", kSoupBowl);
  }
  item.UpdateIngredientPositions();
  PlayAddAnimation(item, record.item);
  if (CApparatus* provider = FindProvider(m_pcLocationData, dynamic_cast<const CIngredient*>(record.item), false))
    provider->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  plate->ClearObjectMarks();
  SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
}

void CLoc24Combiner::RefreshMeatSprites(CItemNode* plate, const char* name, int typeId)
{
  const CIngredient* meat = m_pcLocationData ? m_pcLocationData->FindIngredient(name) : nullptr;
  if (!meat)
    return;
  const int level = PictureLevel(meat);
  // Sets the visibility both ways, so the plain picture goes off in the same pass in which the
  // soup picture comes on.
  for (SItemObject* picture : plate->GetItemData().m_objects)
    if (picture->typeId == typeId && IngredientOfPart(*this, picture->object) == meat &&
        picture->ingredientUpgrade == level)
      picture->visible = SoupMeatVisible(plate, picture->object);
}

void CLoc24Combiner::PickUpItem(CItemNode* plate)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  CItemData& item = plate->GetItemData();
  CItemData& carried = drag->GetItemData();
  drag->m_bActive = true;
  plate->m_bActive = false;
  const Vector2 at = item.m_pOutputObject ? item.m_pOutputObject->GetPosition() : plate->m_home;
  drag->m_home = at;
  drag->m_iPlace = plate->GetPlaceNumber();
  item.CopyTo(carried);
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(false);
  // Takeable marks the plate as waiting for its dish: CanTake and ReceiveItem both refuse it
  // during the drag.
  plate->m_bTakeable = true;
  drag->m_bTakeable = false;
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  const bool soupBowl = PlateTypeID(plate->GetPlaceNumber()) == kSoupBowl && HasHeldItem(plate, "Soup");
  // The carried look copies what the plate shows: a picture comes on only if the same object, with
  // equal upgrade and ingredient index, is visible there. Meat in a soup bowl must pass the soup
  // rule as well.
  for (SItemObject* record : carried.m_objects) {
    record->visible = false;
    for (const SItemObject* onPlate : item.m_objects)
      if (onPlate->visible && onPlate->object == record->object &&
          onPlate->ingredientUpgrade == record->ingredientUpgrade &&
          onPlate->ingredientIndex == record->ingredientIndex)
        record->visible = !soupBowl || !IsSoupMeat(IngredientOfPart(*this, record->object)) ||
                          SoupMeatVisible(plate, record->object);
  }
  carried.PlaceObjectsAt(at);
  PlayBaseProviderSound(plate->GetPlaceNumber(), APPARATUS_SOUND_OBJ_PICKED_UP);
}

void CLoc24Combiner::LayoutDish(SRequestVisual& visual)
{
  // Everything is hidden before the early return, so a request without a dish or an object shows
  // no pictures.
  for (const auto& record : visual.records)
    record->visible = false;
  const CDish* dish = visual.dish;
  if (!dish || !visual.object)
    return;
  // A request has no plate, so its type comes from the dish's own components.
  const int type = GetBaseTypeID(dish->m_components);
  // A base type without a picture group shows nothing.
  std::set<const IObject*> group;
  for (const IObject* child : GetSceneChildren(visual.object))
    if (GetPropertyIngredientTypeID(child) == type)
      CollectPictures(child, group);
  for (const auto& record : visual.records) {
    const CIngredient* ingredient = IngredientOfPart(*this, record->object);
    // A component shows whatever state the dish wants it in.
    const bool component = std::any_of(dish->m_components.begin(), dish->m_components.end(),
                                       [ingredient](const SItemRecord& c) { return ingredient && c.item == ingredient; });
    // The component test comes first for a reason: it is false for a null ingredient, which keeps
    // the level read at the end from being reached.
    record->visible = component && group.count(record->object) &&
                      GetPropertyIngredientUpgrade(record->object) == ingredient->GetUpgradeLevel();
  }
}

} // namespace Ovenfly
