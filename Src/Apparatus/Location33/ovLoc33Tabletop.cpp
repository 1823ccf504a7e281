/*
 * Runs a tabletop of cups: taps lay empty cups on free plates, dragged ingredients or whole drinks
 * are poured into them, and a filled cup can be lifted and carried. Drops pass through
 * AcceptsItem, then DropItemOnPlate, which sends everything to AddIngredient and, for cups with
 * main-animation ingredients, plays a Spine animation named by the cup's recipe key. Lifting
 * copies the plate's state into the one drag node, which remembers the plate's number;
 * OnItemArrived or RefreshPresentation puts the plate back in use, and OnItemUsed lays a fresh cup
 * there. The lists read in ParseEquipmentXML steer most of this: main-animation ingredients decide
 * how an item is drawn, and display helpers name the drink whose pictures are shown.
 */
#include "Src/Apparatus/Location33/ovLoc33Tabletop.h"

#include <algorithm>
#include <string_view>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location33/ovLoc33CupParts.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovCombinerDrag.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovLoc33CombinerNode.h"
#include "Src/Nodes/ovQuadItemNodes.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// Calls visit with the attribute of every matching entry in the first such list under the element.
// A missing list means no calls, and an entry without the attribute is passed over, so visit never
// gets null.
template <class Visit>
void ForEachListed(const tinyxml2::XMLElement* element, const char* list, const char* entry, const char* attribute,
                   Visit visit)
{
  const tinyxml2::XMLElement* parent = element->FirstChildElement(list);
  for (const tinyxml2::XMLElement* e = parent ? parent->FirstChildElement(entry) : nullptr; e;
       e = e->NextSiblingElement(entry))
    if (const char* name = e->Attribute(attribute))
      visit(name);
}

// A node without an owner counts as not coming from a heap.
bool FromHeap(const CItemNode* node)
{
  const CApparatus* source = node->GetOwner();
  return source && source->m_iKind == int(EApparatusKind::Heap);
}

} // namespace

CLoc33Tabletop::CLoc33Tabletop(const char* name, const char* nameId, int kind, CGameData* gameData,
                               Ulmara::CEventDispatcher* dispatcher)
    : CLoc17Combiner(name, nameId, kind, gameData, dispatcher)
{
  // The cup's own animation shows what was added.
  m_bPlayAddAnimation = false;
}

void CLoc33Tabletop::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  // The cup is laid under every drink without being one of its components,
  // which the combiner's reading would refuse: the base is read here.
  tinyxml2::XMLDocument copy;
  // The base attribute is removed from a copy because the original element is still read for it,
  // and for the three lists, after the combiner has parsed.
  tinyxml2::XMLElement* entry = element->DeepClone(&copy)->ToElement();
  copy.InsertEndChild(entry);
  entry->DeleteAttribute("BaseIngredient");
  CCombiner::ParseEquipmentXML(entry);
  if (const char* base = element->Attribute("BaseIngredient")) {
    // An unknown name, or no location data at all, leaves the base null and is logged. OnTap then
    // lays no cups.
    m_pcBaseIngredient = m_pcLocationData ? m_pcLocationData->FindIngredient(base) : nullptr;
    if (!m_pcBaseIngredient)
      Platform::System::Log("%s: unknown base ingredient %s", GetName(), base);
  }
  // Without location data of this type the lookups below give null and all three lists stay empty.
  // Names that match nothing are dropped without a log line.
  auto* location = dynamic_cast<CLocationData*>(m_pcLocationData);
  ForEachListed(element, "MainAnimationIngredients", "Ingredient", "Name", [&](const char* name) {
    if (const CIngredient* ingredient = location ? location->FindIngredient(name) : nullptr)
      m_lMainAnimationIngredients.push_back(ingredient);
  });
  ForEachListed(element, "OutputDisplayHelper", "OutputItem", "Dish", [&](const char* name) {
    if (const CDish* dish = location ? location->FindDish(name) : nullptr)
      m_lOutputDisplayHelpers.push_back(dish);
  });
  ForEachListed(element, "IgnoredInput", "OutputItem", "Dish", [&](const char* name) {
    if (const CDish* dish = location ? location->FindDish(name) : nullptr)
      m_lIgnoredInput.push_back(dish);
  });
}

// FindCup and the other casts to CLoc33CombinerNode depend on the plates being of the node type
// given here.
void CLoc33Tabletop::CreateItemNodes() { CreatePlates<CLoc33CombinerNode, CLoc17ItemNode>("CombinerLoc17_Dragable"); }

// Null both when no plate has this number and when the plate found is of another node type, so
// callers need a single check.
CLoc33CombinerNode* CLoc33Tabletop::FindCup(int place) const
{
  return dynamic_cast<CLoc33CombinerNode*>(FindPlate(place));
}

// Compares pointers, not names, so the item must be the same object the location data returned
// during parsing. Null gives false, which lets callers pass a record's item unchecked.
bool CLoc33Tabletop::IsMainAnimationIngredient(const COutputItem* item) const
{
  return item && std::find(m_lMainAnimationIngredients.begin(), m_lMainAnimationIngredients.end(), item) !=
                     m_lMainAnimationIngredients.end();
}

// Containers marked as the draggable item or as a numbered output are bound to their node here.
// Other objects, and an output whose number fits no plate, go on to the combiner.
bool CLoc33Tabletop::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() == L::OBJECT_CONTAINER) {
    const std::string_view part = Text(GetPropertyApparatusPart(object));
    CItemNode* node = part == "DragableItem"                               ? m_pcKindDragNode
                      : part == "Output" && object->HasProperty("PlaceNR") ? FindPlate(GetPropertyPlaceNR(object))
                                                                           : nullptr;
    if (node) {
      // Calls the apparatus's version directly, passing over the combiner's own binding. If it
      // returns true, the node gets neither the children nor the container.
      if (CApparatus::BindLayoutObject(object, kitchen))
        return true;
      AddContainerChildren(*node, object);
      // The container itself becomes the output object, so later calls that show, hide or move the
      // cup act on the container.
      node->GetItemData().m_pOutputObject = object;
      return false;
    }
  }
  return CCombiner::BindLayoutObject(object, kitchen);
}

void CLoc33Tabletop::RegisterSpineEvents()
{
  CCombiner::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
}

// Besides resetting the draw scale, this puts a carried cup back: the drag picture is hidden and
// the plate it came from is shown and active again, undoing what PickUpItem did to them.
void CLoc33Tabletop::RefreshPresentation()
{
  for (CItemNode* plate : m_lPlates)
    SetPlateDrawScale(plate, 1.0f);
  L::IObject* carried = m_pcKindDragNode ? m_pcKindDragNode->GetItemData().m_pOutputObject : nullptr;
  if (!carried)
    return;
  carried->SetVisible(false);
  // PickUpItem stored the source plate's number in the drag node, so this lookup leads back to the
  // plate the cup was lifted from.
  if (CItemNode* plate = FindPlate(m_pcKindDragNode->GetPlaceNumber())) {
    if (L::IObject* main = plate->GetItemData().m_pOutputObject)
      main->SetVisible(true);
    plate->m_bActive = true;
  }
}

// Replaces a used cup with a fresh one on the same plate. A plate that is not shown, or is not a
// cup, is left alone.
void CLoc33Tabletop::OnItemUsed(int place)
{
  CLoc33CombinerNode* cup = FindCup(place);
  if (!cup || !cup->m_bShown)
    return;
  cup->ClearPlate();
  cup->m_bActive = true;
  PlaceBase(cup);
  // The base goes in as an ordinary record, which is why OnTap asks for more than one held record
  // before a cup can be lifted.
  AddIngredient(cup, SItemRecord{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
  if (L::IObject* main = cup->GetItemData().m_pOutputObject)
    main->SetVisible(true);
}

void CLoc33Tabletop::AcquireResources()
{
  CCombiner::AcquireResources();
  // Checked after the combiner's call, so nothing is requested when that call ended without
  // resources held.
  if (!m_bResourcesHeld || !m_pcLocationData)
    return;
  for (CItemNode* plate : m_lPlates)
    for (const SItemObject* shown : plate->GetItemData().m_objects) {
      const CIngredient* ingredient = m_pcLocationData->GetIngredientAt(shown->ingredientIndex);
      // Requests just the pictures for the ingredient's current level: at level 2, a picture
      // marked 2 is requested and one marked 1 is not. What is requested is recorded in
      // m_lHeldResources, the list ReleaseResources hands back.
      if (ingredient && ingredient->GetUpgradeLevel() == shown->ingredientUpgrade)
        RequestKeptPart(shown->object, m_lHeldResources);
    }
}

void CLoc33Tabletop::ReleaseResources()
{
  CCombiner::ReleaseResources();
  ReleaseKeptParts(m_lHeldResources);
}

// Filled cups are tried before the table itself, so a tap on a cup lifts it instead of laying new
// ones.
int CLoc33Tabletop::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (m_bClickAction)
    return CCombiner::OnTap(point, dragSlot);
  // A cup with nothing but itself in it stays on the table.
  for (CItemNode* plate : m_lPlates)
    if (plate->m_bShown && plate->m_bActive && !plate->m_bTakeable && plate->m_bEnabled && plate->HitTest(point) &&
        plate->GetItemData().m_held.size() > 1)
      return HoldPlate(plate, point, dragSlot);
  if (!HitTest(point) || !m_bEnabled || !m_pcBaseIngredient)
    return kTapNotHandled;
  // The tap counts as used only if at least one cup was laid; with no free plate it is reported as
  // not handled.
  return LayCups(m_iTableIngredientOutputCount) > 0 ? kTapUsed : kTapNotHandled;
}

// Serves free plates in list order until the limit is reached and returns how many were served.
// With a limit of 2 and three plates, the first already holding a base, the second and third are
// served and the result is 2. A limit of zero serves none.
int CLoc33Tabletop::LayCups(int limit)
{
  int laid = 0;
  for (CItemNode* plate : m_lPlates) {
    if (laid >= limit)
      break;
    // An active plate is normally taken; it qualifies only when the base is optional, and even
    // then not if a base is placed or the plate is combined.
    if (plate->m_bShown && (!plate->m_bActive || m_bBaseIngredientOptional) &&
        plate->GetItemData().m_eNodeState == ITEM_NODE_IDLE && plate->m_bEnabled && !plate->m_bBasePlaced &&
        !plate->m_bCombined) {
      ServePlate(plate);
      ++laid;
    }
  }
  return laid;
}

// Decides whether a carried item may be dropped on a plate. The checks here can only refuse; an
// item that passes them is still judged by CupAcceptsCarried with the ignored dishes.
bool CLoc33Tabletop::AcceptsItem(const CItemNode* dragged, const CItemNode* plate) const
{
  const CItemData& carried = *dragged->m_pItemData;
  const L::IObject* main = carried.m_pOutputObject ? carried.m_pOutputObject : carried.m_pMainVisual;
  // Nothing held, or a picture that names a target apparatus, is refused outright.
  if (carried.m_held.empty() || (main && !Text(GetPropertyTargetApparatus(main)).empty()))
    return false;
  const COutputItem* output = carried.m_pOutputItem;
  if (output && output->m_eOutput == COutputItem::OUTPUT_INGREDIENT) {
    // A raw ingredient only comes straight from its heap.
    if (carried.m_held.front().condition == ITEM_CONDITION_NONE && !FromHeap(dragged))
      return false;
    const auto* cup = dynamic_cast<const CLoc33CombinerNode*>(plate);
    // A main-animation ingredient is shown by animating the cup's object, so it needs a cup whose
    // object exists and is visible.
    if (IsMainAnimationIngredient(output) && (!cup || !cup->m_pCupObject || !cup->m_pCupObject->IsVisible()))
      return false;
  }
  return CupAcceptsCarried(carried, *plate->m_pItemData, m_lIgnoredInput, false);
}

// Moves the carried records into the plate and then picks the drop sound. The dragged node is
// marked as used first, even when it turns out to hold nothing.
void CLoc33Tabletop::DropItemOnPlate(CItemNode* dragged, CItemNode* plate)
{
  CItemData& carried = dragged->GetItemData();
  carried.m_eNodeState = ITEM_NODE_USED;
  // A copy, so the loops below do not depend on the dragged node's own list staying unchanged
  // while the plate is filled.
  const std::vector<SItemRecord> held = carried.m_held;
  if (held.empty())
    return;
  const COutputItem* output = carried.m_pOutputItem;
  const bool ingredient = output && output->m_eOutput == COutputItem::OUTPUT_INGREDIENT;
  std::string sound;
  auto* cup = dynamic_cast<CLoc33CombinerNode*>(plate);
  // A single main-animation ingredient goes through the cup's animation
  // whatever its condition, so a raw one from its heap is not lost.
  if (cup && (held.size() > 1 || IsMainAnimationIngredient(held.front().item))) {
    AddDraggedItems(cup, held);
    // A dish is heard as its first component, whatever record happens to come first in the held
    // list.
    if (IsDish(output)) {
      const auto* dish = static_cast<const CDish*>(output);
      if (!dish->m_components.empty() && dish->m_components.front().item)
        sound = dish->m_components.front().item->GetName();
    } else if (ingredient && held.front().item) {
      sound = held.front().item->GetName();
    }
  } else {
    for (const SItemRecord& record : held)
      AddIngredient(plate, record);
    sound = held.front().item ? held.front().item->GetName() : "";
  }
  CApparatus* source = dragged->GetOwner();
  // A heap plays its own drop sound and the method ends there, so the sound worked out above is
  // used just for other sources.
  if (source && FromHeap(dragged)) {
    source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    return;
  }
  // Ingredients, and items without an owner, sound under this tabletop's name; anything else
  // sounds under its source's name. The item's name is passed along in both cases.
  if (const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr)
    sounds->Play(ingredient || !source ? GetName() : source->GetName(), APPARATUS_SOUND_OBJ_DROPED, sound.c_str(),
                 -1);
}

// Needs at least one record, which DropItemOnPlate ensures. Several records are a whole drink and
// may switch the cup to another Spine object; a single record keeps the current one.
void CLoc33Tabletop::AddDraggedItems(CLoc33CombinerNode* plate, const std::vector<SItemRecord>& held)
{
  if (held.size() > 1) {
    L::IObject* found = nullptr;
    for (const SItemRecord& record : held) {
      AddIngredient(plate, record);
      // Looked up after each add, and a later match replaces an earlier one, so the last record
      // with a fitting Spine picture decides the cup object.
      if (L::IObject* spine = FindIngredientSpine(plate, record))
        found = spine;
    }
    // A cup drawn by pictures alone (no main-animation ingredient) has no
    // Spine to find: its pictures show the drink.
    const bool animated = std::any_of(held.begin(), held.end(), [this](const SItemRecord& record) {
      return IsMainAnimationIngredient(record.item);
    });
    if (found)
      plate->m_pCupObject = found;
    else if (animated)
      Platform::System::Log("%s: no cup picture for the drink on plate %d", GetName(), plate->GetPlaceNumber());
  } else {
    AddIngredient(plate, held.front());
  }
  // Played last because the recipe key must be read after the new records have been added to the
  // cup.
  if (plate->m_pCupObject)
    PlaySpineAnimation(plate->m_pCupObject, plate->GetRecipeKey().c_str(), false, false, held.size() > 1);
}

void CLoc33Tabletop::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  // The cast to CIngredient holds because the item is in the main-animation list, which is filled
  // solely from FindIngredient. The cup is told in addition to the combiner, not instead of it.
  if (auto* cup = dynamic_cast<CLoc33CombinerNode*>(plate); cup && IsMainAnimationIngredient(record.item))
    cup->AddIngredient(static_cast<CIngredient*>(record.item));
  CCombiner::AddIngredient(plate, record);
}

// Returns the first Spine picture on the plate that fits the record's ingredient, condition, level
// and type, or null if none does.
L::IObject* CLoc33Tabletop::FindIngredientSpine(const CItemNode* plate, const SItemRecord& record) const
{
  if (!record.item || !m_pcLocationData)
    return nullptr;
  const int index = m_pcLocationData->GetIngredientIndex(record.item->GetName());
  const int level = record.item->GetUpgradeLevel();
  for (const SItemObject* shown : plate->m_pItemData->m_objects)
    if (shown->object->GetTypeID() == L::OBJECT_SPINEANIM && CombinerConditionFits(shown, record.condition) &&
        index >= 0 && shown->ingredientIndex == index &&
        (shown->ingredientUpgrade == -1 || shown->ingredientUpgrade == level) &&
        (GetLocationNr() == kCheeseLocation || GetPropertyIngredientTypeID(shown->object) == record.typeId))
      return shown->object;
  return nullptr;
}

// Hands the cup over to the drag node: position, place number and item data are copied, then the
// plate's own picture is hidden. The plate keeps its data, so the cup can still return to it.
void CLoc33Tabletop::PickUpItem(CItemNode* plate)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  CItemData& item = plate->GetItemData();
  CItemData& carried = drag->GetItemData();
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  drag->m_bActive = true;
  plate->m_bActive = false;
  // Jumps the cup's current animation to its end, so a cup lifted while an ingredient is still
  // being added shows the finished state.
  if (auto* cup = dynamic_cast<CLoc33CombinerNode*>(plate))
    if (Ulmara::CSpineAnimation* animation = AnimationOf(cup->m_pCupObject))
      if (const char* current = animation->GetCurrentAnimationName(0))
        animation->SetTrackTime(0, animation->GetAnimationDuration(current));
  L::IObject* main = item.m_pOutputObject;
  // A plate drawn by a scene alone stands where its scene does.
  const L::IObject* standing = main ? main : item.m_pMainVisual;
  const Vector2 at = standing ? standing->GetOffset() : plate->m_home;
  L::IObject* carriedMain = carried.m_pOutputObject ? carried.m_pOutputObject : carried.m_pMainVisual;
  // Skipped when both nodes use the same object, which already stands in the right place.
  if (carriedMain && carriedMain != standing) {
    carriedMain->SetOffset(at);
    carriedMain->UpdateTransform();
  }
  drag->m_home = at;
  // The way back to the plate: RefreshPresentation finds it through this number.
  drag->m_iPlace = plate->GetPlaceNumber();
  item.CopyTo(carried);
  if (main)
    main->SetVisible(false);
  // Comes after CopyTo, so the visibility chosen here is not overwritten by the copy.
  ShowCarriedPictures(plate, carried);
  // Keeps OnTap from lifting this plate again while its cup is away; OnItemArrived clears it.
  plate->m_bTakeable = true;
  drag->m_bTakeable = false;
  // Set after CopyTo so that the plate's own state cannot replace it.
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
}

// Matches the plate's visible pictures to the drag node's by ingredient index and level. Spine
// pictures pair only with Spine pictures, and must also carry the helper's name.
void CLoc33Tabletop::ShowCarriedPictures(const CItemNode* plate, CItemData& carried) const
{
  const CItemData& item = *plate->m_pItemData;
  // The drag node's Spine pictures are drawn per drink: the one named
  // after the display helper of the cup's main ingredients shows.
  const std::string helper = FindDisplayHelperDish(item.m_held);
  // Everything is hidden first because the loop below only turns pictures on; those of the
  // previous drink would otherwise remain.
  for (SItemObject* record : carried.m_objects)
    record->visible = false;
  for (const SItemObject* shown : item.m_objects) {
    if (!shown->visible)
      continue;
    const bool spine = shown->object->GetTypeID() == L::OBJECT_SPINEANIM;
    // Pictures of an unfinished dish stay behind on the plate and are not carried.
    if (!spine && Text(GetPropertyObjectDepiction(shown->object)) == "UnfinishedDish")
      continue;
    for (SItemObject* record : carried.m_objects)
      if ((record->object->GetTypeID() == L::OBJECT_SPINEANIM) == spine &&
          record->ingredientIndex == shown->ingredientIndex && record->ingredientUpgrade == shown->ingredientUpgrade &&
          (!spine || record->dish == helper))
        record->visible = true;
  }
}

// Puts a carried cup back on its plate: the plate becomes active and can be lifted again.
void CLoc33Tabletop::OnItemArrived(int place)
{
  CItemNode* plate = FindPlate(place);
  if (!plate)
    return;
  plate->m_bActive = true;
  plate->m_bTakeable = false;
  CItemData& item = plate->GetItemData();
  const L::IObject* main = item.m_pOutputObject;
  // An item at cook stage 1 is set straight to the end of its rolled animation: one named "Wrap"
  // uses "Wrap_Rolled" at progress 1.0, without playing the rolling.
  if (main && main->GetTypeID() == L::OBJECT_SPINEANIM && item.m_pOutputItem && item.m_iCookStage == 1) {
    const std::string rolled = std::string(item.m_pOutputItem->GetName()) + "_Rolled";
    for (const SItemSpine& spine : item.m_spineObjects)
      if (spine.animation && spine.animation->DoesAnimationExist(rolled.c_str()))
        spine.animation->ApplyAnimationAtProgress(rolled.c_str(), 1.0f);
  } else if (m_pcKindDragNode) {
    const std::vector<SItemRecord>& carried = m_pcKindDragNode->GetItemData().m_held;
    for (const SItemSpine& spine : item.m_spineObjects)
      for (size_t n = 0; spine.animation && n < carried.size(); ++n) {
        const std::string name = std::string(carried[n].item ? carried[n].item->GetName() : "") + "_Add";
        // Each carried record uses its own track, its position in the list, so the second item's
        // animation runs on track 1 and does not replace the first one's on track 0. Names the
        // skeleton lacks are skipped.
        if (spine.animation->DoesAnimationExist(name.c_str()))
          spine.animation->SetAnimation(name.c_str(), false, int(n));
      }
  }
  plate->ClearObjectMarks();
  PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
  // Shows the output objects of all plates, not just this one's.
  for (CItemNode* other : m_lPlates)
    if (L::IObject* shown = other->GetItemData().m_pOutputObject)
      shown->SetVisible(true);
}

// Picks the first helper dish whose components match the main-animation ingredients, ignoring all
// other items. For a cup base, coffee and milk with the last two as main ingredients, a helper of
// coffee and milk matches, while one with a third component fails on the count.
std::string CLoc33Tabletop::FindDisplayHelperDish(const std::vector<SItemRecord>& items) const
{
  std::vector<const COutputItem*> main;
  for (const SItemRecord& record : items)
    if (IsMainAnimationIngredient(record.item))
      main.push_back(record.item);
  for (const CDish* dish : m_lOutputDisplayHelpers)
    if (dish->m_components.size() == main.size() &&
        std::all_of(main.begin(), main.end(), [dish](const COutputItem* item) { return dish->HasComponent(item); }))
      return dish->GetName();
  return "";
}

// Chooses which pictures draw a requested dish. All are hidden first, so a request without a dish
// shows nothing.
void CLoc33Tabletop::LayoutDish(SRequestVisual& visual)
{
  for (const auto& record : visual.records)
    record->visible = false;
  const CDish* dish = visual.dish;
  if (!dish || !m_pcLocationData)
    return;
  // The dish is split in two: its main ingredients select the helper name, and the remaining
  // components are matched to pictures one by one below.
  const std::string helper = FindDisplayHelperDish(dish->m_components);
  std::vector<const COutputItem*> parts;
  for (const SItemRecord& component : dish->m_components)
    if (component.item && !IsMainAnimationIngredient(component.item))
      parts.push_back(component.item);
  const int baseLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  auto shows = [this](const SItemObject& record, const COutputItem* item) {
    return record.ingredientIndex == m_pcLocationData->GetIngredientIndex(item->GetName()) &&
           record.ingredientUpgrade == item->GetUpgradeLevel();
  };
  for (const auto& record : visual.records) {
    const std::string_view stored = Text(GetPropertyDish(record->object));
    // A picture belongs to another level if it is tied to a different tabletop level or to a level
    // other than the base's; -1 ties it to none. With the base at level 2, a picture marked 1
    // counts as another level.
    const bool otherLevel = (record->apparatusUpgrade != -1 && record->apparatusUpgrade != GetUpgradeLevel()) ||
                            (record->ingredientUpgrade != -1 && record->ingredientUpgrade != baseLevel);
    // One matching part is enough to show a picture. A dish made up of main ingredients alone has
    // no parts, so this loop shows nothing for it.
    for (const COutputItem* part : parts) {
      if (otherLevel)
        record->visible |= stored.empty() && shows(*record, part);
      else if (stored.empty())
        record->visible |= record->ingredientIndex < 0 || shows(*record, part);
      else
        record->visible |= stored == helper && shows(*record, part);
    }
    // Covers what the parts loop leaves out, such as the main ingredients: a picture filed under
    // the helper's name shows if it is drawn for its ingredient's current level.
    const COutputItem* own =
        record->ingredientIndex >= 0 ? m_pcLocationData->GetIngredientAt(record->ingredientIndex) : nullptr;
    // Only a drink the helpers name brings its own pictures: without one,
    // every unnamed picture would match and each dish would draw them all.
    if (!helper.empty() && own && own->GetUpgradeLevel() == record->ingredientUpgrade && stored == helper)
      record->visible = true;
  }
}

} // namespace Ovenfly
