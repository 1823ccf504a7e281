/*
 * Adds the appliance's base ingredient to what is dropped on its places and plays Spine animations
 * named after the items each place holds. BindLayoutObject collects zones, pour effects and output
 * containers, from which SelectLevelParts picks those of the current upgrade level. A drop runs
 * through OnPointerUp and AddItem, which keep the held items, the output dish and the animation
 * name in step. When the work is over, OnTap hands the item to the drag node through
 * TakeFromPlace, and OnItemUsed clears the place. The held list's order matters throughout,
 * because the animation name is joined from it.
 */
#include "Src/Apparatus/Location33/ovLoc33CreamDispenser.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location33/ovLoc33CupParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovDropHighlighter.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovHeldItemNames.h"
#include "Src/Nodes/ovLoc33DispenserNode.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// The place's first part of exactly that level, else its first part of
// every level; null for none.
L::IObject* PlacePartOfLevel(const std::vector<L::IObject*>& parts, int place, int level)
{
  // An exact level returns at once wherever it stands in the list, while a part of level -1 is
  // only the fallback. With parts of level -1 and 2, level 2 gets the second and level 3 the
  // first.
  L::IObject* everyLevel = nullptr;
  for (L::IObject* part : parts) {
    if (GetPropertyPlaceNR(part) != place)
      continue;
    const int own = GetPropertyApparatusUpgrade(part);
    if (own == level)
      return part;
    if (own == -1 && !everyLevel)
      everyLevel = part;
  }
  return everyLevel;
}

} // namespace

void CLoc33CreamDispenser::CreateItemNodes() { CreatePlaceNodes<CLoc33DispenserNode>("Combiner_Dragable", 1); }

CLoc33DispenserNode* CLoc33CreamDispenser::FindCupPlace(int place) const
{
  // The cast passes null through, so a missing place and a node of another class look the same to
  // callers.
  return dynamic_cast<CLoc33DispenserNode*>(FindPlace(place));
}

void CLoc33CreamDispenser::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CApparatus::ParseEquipmentXML(element);
  auto* location = dynamic_cast<CLocationData*>(m_pcLocationData);
  // Entries without a Dish attribute, or naming a dish the location doesn't have, are left out.
  // AcceptsItem passes the list on when a drop is judged.
  const tinyxml2::XMLElement* list = element->FirstChildElement("IgnoredInput");
  for (const tinyxml2::XMLElement* e = list ? list->FirstChildElement("OutputItem") : nullptr; e;
       e = e->NextSiblingElement("OutputItem"))
    if (const CDish* dish = location && e->Attribute("Dish") ? location->FindDish(e->Attribute("Dish")) : nullptr)
      m_lIgnoredInput.push_back(dish);
}

bool CLoc33CreamDispenser::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  // Place numbers start at 1. An object without a number, or for a place that has no node, leaves
  // the place null and goes to the base dispenser, so the nodes must exist before the layout is
  // bound.
  const int number = object->HasProperty("PlaceNR") ? GetPropertyPlaceNR(object) : -1;
  CLoc33DispenserNode* place = number >= 1 ? FindCupPlace(number) : nullptr;
  const std::string_view part = Text(GetPropertyApparatusPart(object));
  // A place's pour effect is the place's to run, not the appliance's.
  if (place && !object->HasProperty("ApparatusPart") && object->GetTypeID() == L::OBJECT_EFFECT &&
      Text(GetPropertyApparatusState(object)) == "Active") {
    m_lPourEffects.push_back(object);
    // The choice is made again after each effect, since a later one may have the exact level where
    // an earlier one only served as fallback.
    SelectLevelParts(*place);
    return false;
  }
  if (place && part == "Output" &&
      (object->GetTypeID() == L::OBJECT_CONTAINER || object->GetTypeID() == L::OBJECT_LAYOUT2D)) {
    if (CApparatus::BindLayoutObject(object, kitchen))
      return true;
    m_lOutputContainers.push_back(object);
    AddContainerChildren(*place, object);
    // The last container bound serves for now; SelectLevelParts replaces it with the one for the
    // current level, if there is one.
    place->GetItemData().m_pOutputObject = object;
    return false;
  }
  if (place && part == "SelectionZone") {
    // Unlike a pour effect, a zone also goes on to the base dispenser below.
    place->SetSelectionObject(object);
    m_lPlaceZones.push_back(object);
  }
  return CDispenser::BindLayoutObject(object, kitchen);
}

void CLoc33CreamDispenser::RegisterSpineEvents()
{
  CDispenser::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
  // Records and containers start hidden. RefreshPresentation shows the containers of the places in
  // use, and a drop shows the records of its ingredients.
  for (CApparatusNode* place : m_lPlaces)
    for (SItemObject* record : place->GetItemData().m_objects)
      record->visible = false;
  for (L::IObject* container : m_lOutputContainers)
    container->SetVisible(false);
}

void CLoc33CreamDispenser::SelectLevelParts(CLoc33DispenserNode& place)
{
  const int level = GetUpgradeLevel();
  // A place without a zone of this level keeps the zone it has.
  for (L::IObject* zone : m_lPlaceZones)
    if (GetPropertyPlaceNR(zone) == place.m_iPlace && GetPropertyApparatusUpgrade(zone) == level) {
      // Zones need the exact level here, with no fallback to -1, and the last match wins.
      place.SetSelectionObject(zone);
      place.GetItemData().m_pSelectionObject = zone;
    }
  // A null result is stored too, so a level without an effect drops the old one. The container
  // below is replaced only when another is found.
  place.SetPourEffect(PlacePartOfLevel(m_lPourEffects, place.m_iPlace, level));
  if (L::IObject* container = PlacePartOfLevel(m_lOutputContainers, place.m_iPlace, level))
    place.GetItemData().m_pOutputObject = container;
}

void CLoc33CreamDispenser::RefreshPresentation()
{
  CDispenser::RefreshPresentation();
  ForgetHighlights();
  // Hidden first: a drag node that carried a cup still borrows its place's
  // item, whose container shows below.
  if (CItemData* carried = m_pcKindDragNode ? m_pcKindDragNode->m_pItemData : nullptr)
    if (carried->m_pOutputObject)
      carried->m_pOutputObject->SetVisible(false);
  for (L::IObject* container : m_lOutputContainers)
    container->SetVisible(false);
  for (CApparatusNode* node : m_lPlaces) {
    auto* place = dynamic_cast<CLoc33DispenserNode*>(node);
    // Places above the level's count are passed over and their containers stay hidden, as with
    // places 3 and 4 at a PlaceCount of 2.
    if (!place || !m_pcUpgrade || place->m_iPlace > m_pcUpgrade->PlaceCount)
      continue;
    // The parts are chosen before the container is shown, so the one that appears belongs to the
    // current level.
    SelectLevelParts(*place);
    for (SItemObject* record : place->GetItemData().m_objects)
      record->visible = false;
    if (L::IObject* container = place->GetItemData().m_pOutputObject)
      container->SetVisible(true);
    place->Reset();
  }
}

void CLoc33CreamDispenser::UnbindLayout()
{
  // Resources still held go back while their objects exist.
  ReleaseKeptParts(m_lHeldEffects);
  // Restoring sizes goes through the records' layout objects, so it has to happen before the base
  // class unbinds them.
  ForgetHighlights();
  m_lPlaceZones.clear();
  m_lPourEffects.clear();
  m_lOutputContainers.clear();
  // The nodes hold plain pointers into the layout, which must not stay behind once it is unbound.
  for (CApparatusNode* node : m_lPlaces)
    if (auto* place = dynamic_cast<CLoc33DispenserNode*>(node)) {
      place->SetSelectionObject(nullptr);
      place->SetPourEffect(nullptr);
      place->SetSpineObject(nullptr);
    }
  CDispenser::UnbindLayout();
}

void CLoc33CreamDispenser::EnlargePlace(CApparatusNode& place, bool enlarged)
{
  CDropHighlighter& scaler = CDropHighlighter::Instance();
  for (SItemObject* record : place.GetItemData().m_objects) {
    if (enlarged) {
      scaler.Register(record->object, this);
      scaler.Enlarge(record->object);
    } else {
      scaler.Restore(record->object);
    }
    record->placed = false;
  }
}

void CLoc33CreamDispenser::ForgetHighlights()
{
  for (CApparatusNode* place : m_lPlaces) {
    // Place numbers count from 1 and flags from 0, so place 1 uses flag 0. The size test covers a
    // flag list that hasn't grown to the number of places yet.
    const auto index = size_t(place->m_iPlace - 1);
    if (index < m_Highlighted.size() && m_Highlighted[index])
      EnlargePlace(*place, false);
    // An enlarged object has its size restored above before the highlighter forgets it.
    if (place->m_pItemData)
      for (const SItemObject* record : place->m_pItemData->m_objects)
        CDropHighlighter::Instance().Forget(record->object);
  }
  m_Highlighted.assign(m_lPlaces.size(), 0);
}

bool CLoc33CreamDispenser::TakesHovered(const CApparatusNode& place, const Vector2& at,
                                        const CApparatusNode* dragged) const
{
  // Only a carried item with exactly one record can make a place grow, and only over an active
  // place that isn't takeable. A cup holding two records never does.
  if (!dragged || !dragged->m_pItemData || dragged->m_pItemData->m_held.size() != 1 || !place.m_bActive ||
      place.m_bTakeable || !place.HitTest(at))
    return false;
  const SItemRecord& held = dragged->m_pItemData->m_held.front();
  // The base ingredient is ruled out even if the place has it.
  return held.item != static_cast<const COutputItem*>(m_pcBaseIngredient) && place.m_pItemData->HasItem(held);
}

bool CLoc33CreamDispenser::OnPointerMove(const Vector2& point, IItemNode* node)
{
  CApparatus::OnPointerMove(point, node);
  auto* dragged = dynamic_cast<CApparatusNode*>(node);
  const bool carried = dragged && dragged->m_pItemData && dragged->m_pItemData->m_eNodeState == ITEM_NODE_DRAGGED;
  // A carried item is tested at the pointer plus its grab offset, the same sum OnPointerUp uses:
  // pointer (100, 50) with offset (4, -6) tests (104, 44).
  const Vector2 at = carried ? Vector2{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y} : point;
  // Resizing keeps the flags already set. Losing them would leave an enlarged place with nothing
  // here to shrink it again.
  if (m_Highlighted.size() < m_lPlaces.size())
    m_Highlighted.resize(m_lPlaces.size(), 0);
  // Only one place grows per move: the first in place order.
  bool taken = false;
  for (CApparatusNode* place : m_lPlaces) {
    if (!place->m_bShown || !place->m_bEnabled || !m_pcUpgrade || place->m_iPlace > m_pcUpgrade->PlaceCount)
      continue;
    char& highlighted = m_Highlighted[size_t(place->m_iPlace - 1)];
    if (!taken && TakesHovered(*place, at, dragged)) {
      taken = true;
      // Sound and growth belong to the change from off to on, so further moves over the same place
      // don't repeat them.
      if (!highlighted) {
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
        EnlargePlace(*place, true);
      }
      highlighted = 1;
    } else if (highlighted) {
      // This is reached when the item leaves the place and also when an earlier place has taken
      // the hover.
      EnlargePlace(*place, false);
      highlighted = 0;
    }
  }
  return false;
}

void CLoc33CreamDispenser::AcquireResources()
{
  CDispenser::AcquireResources();
  // A filled list means the effects are already held, so a second acquire doesn't request them
  // twice.
  if (!m_bResourcesHeld || !m_lHeldEffects.empty())
    return;
  // What is requested is noted in m_lHeldEffects. The release works from that list and not from
  // the level, so a level change in between doesn't alter what goes back.
  for (L::IObject* effect : m_lPourEffects)
    if (IsPartOfLevel(effect, GetUpgradeLevel()))
      RequestKeptPart(effect, m_lHeldEffects);
}

void CLoc33CreamDispenser::ReleaseResources()
{
  CDispenser::ReleaseResources();
  ReleaseKeptParts(m_lHeldEffects);
}

void CLoc33CreamDispenser::StartActiveEmitters(int number, bool empty)
{
  CDispenser::StartActiveEmitters(number, empty);
  // The pour effect was kept from the base class at binding, so it has to be started here and
  // stopped in StopActiveEmitters.
  if (CLoc33DispenserNode* place = FindCupPlace(number))
    place->StartPourEffect();
}

void CLoc33CreamDispenser::StopActiveEmitters(int number)
{
  CDispenser::StopActiveEmitters(number);
  if (CLoc33DispenserNode* place = FindCupPlace(number))
    place->StopPourEffect();
}

bool CLoc33CreamDispenser::HoldsBaseIngredient(const std::vector<SItemRecord>& held) const
{
  // Without the null test, a record with no item would count as the base ingredient when the
  // appliance has none.
  return m_pcBaseIngredient && std::any_of(held.begin(), held.end(), [this](const SItemRecord& record) {
           return record.item == m_pcBaseIngredient;
         });
}

bool CLoc33CreamDispenser::AcceptsItem(const CApparatusNode* dragged, const CApparatusNode* place) const
{
  return CupAcceptsCarried(*dragged->m_pItemData, *place->m_pItemData, m_lIgnoredInput, true);
}

bool CLoc33CreamDispenser::AddItem(const SItemRecord& record, CApparatusNode* place)
{
  CItemData& item = place->GetItemData();
  if (GetLocationNr() == kCheeseLocation && record.item && Text(record.item->GetName()) == "Cheese")
    AddKitchenCounter(1344, 0.15f);
  item.AddItem(record);
  SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, place->m_iPlace);
  // The last candidate made of exactly the held items becomes the output;
  // an earlier output stays when none is.
  for (const CDish* dish : item.m_possibleOutputs)
    if (dish->m_components.size() == item.m_held.size() &&
        std::all_of(item.m_held.begin(), item.m_held.end(),
                    [dish](const SItemRecord& held) { return dish->HasComponent(held.item, held.condition); }))
      item.m_pOutputItem = const_cast<CDish*>(dish);
  // These come last, so that they work on the new held list and output.
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
  // An earlier output that was kept also gives true, so the result doesn't say that this record
  // completed a dish.
  return item.m_pOutputItem != nullptr;
}

// Makes the animation name independent of the order of drops. From b, base, a the base ingredient
// is taken out, the other two are sorted by name, and the base goes back in through AddItem, which
// also works out the output again.
void CLoc33CreamDispenser::SortCup(CApparatusNode* place)
{
  std::vector<SItemRecord>& held = place->GetItemData().m_held;
  const auto cream = std::find_if(held.begin(), held.end(),
                                  [this](const SItemRecord& record) { return record.item == m_pcBaseIngredient; });
  if (cream != held.end())
    held.erase(cream);
  SortHeldItemsByName(held);
  AddItem(SItemRecord{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f}, place);
}

void CLoc33CreamDispenser::PlayDropSound(const COutputItem* item) const
{
  if (const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr)
    sounds->Play(GetName(), APPARATUS_SOUND_OBJ_DROPED, item ? item->GetName() : "", -1);
}

void CLoc33CreamDispenser::ShowIngredientSpines(CLoc33DispenserNode* place)
{
  CItemData& item = place->GetItemData();
  const int level = GetUpgradeLevel();
  for (const SItemRecord& held : item.m_held) {
    // An ingredient that isn't found gets -1, and the index test below keeps it from matching a
    // record whose own index is -1. Among the records, a level of -1 fits every level. If several
    // fit, the last becomes the spine object that OnPointerUp animates.
    const int index = m_pcLocationData && held.item ? m_pcLocationData->GetIngredientIndex(held.item->GetName()) : -1;
    for (SItemObject* record : item.m_objects)
      if (record->object->GetTypeID() == L::OBJECT_SPINEANIM && index >= 0 && record->ingredientIndex == index &&
          (record->ingredientUpgrade == -1 || record->ingredientUpgrade == held.item->GetUpgradeLevel()) &&
          (record->apparatusUpgrade == -1 || record->apparatusUpgrade == level)) {
        record->visible = true;
        record->object->SetVisible(true);
        place->SetSpineObject(record->object);
      }
  }
}

bool CLoc33CreamDispenser::OnPointerUp(const Vector2& point, IItemNode* node)
{
  auto* dragged = dynamic_cast<CApparatusNode*>(node);
  // The appliance's own drag node is refused, so an item taken from one of its places can't be
  // dropped on another. Nothing is taken while it runs empty either.
  if (!dragged || !dragged->m_pItemData || dragged->m_pItemData->m_eNodeState != ITEM_NODE_DRAGGED ||
      dragged == m_pcKindDragNode || m_bRunningEmpty)
    return false;
  CItemData& carried = *dragged->m_pItemData;
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  const bool carriesDish = carried.m_pOutputItem && carried.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH;
  CLoc33DispenserNode* place = nullptr;
  // The first fitting place wins. One that holds nothing yet takes only a carried dish, and
  // AcceptsItem has the last word in either case.
  for (CApparatusNode* candidate : m_lPlaces)
    if (candidate->m_bShown && candidate->HitTest(at) && candidate->m_bEnabled && !candidate->m_bTakeable &&
        (!candidate->GetItemData().m_held.empty() || carriesDish) && AcceptsItem(dragged, candidate)) {
      place = dynamic_cast<CLoc33DispenserNode*>(candidate);
      break;
    }
  if (!place)
    return false;
  CItemData& item = place->GetItemData();
  // Read now because the place is set active further down, while the starting case still needs the
  // old state for TurnOn.
  const bool wasActive = place->m_bActive;
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(true);
  // The loop walks a copy, so a change to the carried list during AddItem can't disturb it.
  for (const SItemRecord& record : std::vector<SItemRecord>(carried.m_held))
    AddItem(record, place);
  // This may be null for a place that hasn't started; the starting case reads the spine object
  // again after ShowIngredientSpines has set it.
  L::CSpineAnimObject* cup = place->m_pSpineObject;
  Ulmara::CSpineAnimation* animation = cup ? cup->GetAnimation() : nullptr;
  // Three cases follow. With the base ingredient in and work running, the animation is renamed;
  // with it in and no work running, only the new name is played; without it, work starts and the
  // base ingredient is added.
  if (HoldsBaseIngredient(item.m_held) && item.m_eNodeState == ITEM_NODE_WORKING) {
    // Topping goes on: the renamed animation carries on where it was.
    const float progress = animation ? animation->GetAnimationProgress(0) : 0.0f;
    SortCup(place);
    const std::string name = JoinHeldItemNames(item.m_held);
    // The progress read from the old animation is set on the new one, so 0.4 there carries on as
    // 0.4 here.
    if (PlaySpineAnimation(cup, name.c_str(), true, false, false))
      animation->SetAnimationFrom(name.c_str(), false, 0, progress);
    if (carried.m_held.size() == 1)
      PlayDropSound(carried.m_held.front().item);
  } else if (HoldsBaseIngredient(item.m_held)) {
    // The record added last keeps the end of the list and only those before it are sorted. With c,
    // a, b held and d dropped, the first three are sorted and d stays last in the joined name.
    const SItemRecord last = item.m_held.back();
    item.m_held.pop_back();
    SortHeldItemsByName(item.m_held);
    item.m_held.push_back(last);
    PlaySpineAnimation(cup, JoinHeldItemNames(item.m_held).c_str(), false, false, false);
    PlayDropSound(last.item);
  } else {
    item.m_eNodeState = ITEM_NODE_WORKING;
    place->ShowActiveParts();
    // This has to come before the animation is played, since it picks the spine object. The base
    // ingredient is added before the name is joined, so that the name includes it.
    ShowIngredientSpines(place);
    SortHeldItemsByName(item.m_held);
    AddItem(SItemRecord{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f}, place);
    PlaySpineAnimation(place->m_pSpineObject, JoinHeldItemNames(item.m_held).c_str(), true, false, false);
    TurnOn(place->m_iPlace, !wasActive);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    SendApparatusEvent(EUserEventType::Placed, item.m_pOutputItem, place->m_iPlace);
  }
  place->m_bActive = true;
  place->ClearObjectMarks();
  ResetTakeMoneyOrder();
  if (CApparatus* source = dragged->GetOwner())
    source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  // The item leaves the dragged state, so the check at the top refuses it if the same node is
  // dropped again.
  carried.m_eNodeState = ITEM_NODE_USED;
  return true;
}

void CLoc33CreamDispenser::OnItemUsed(int number)
{
  CLoc33DispenserNode* place = FindCupPlace(number);
  if (!place)
    return;
  ClearPlace(*place);
  StopActiveEmitters(number);
  // The picture is hidden while the place still points to it; after the pointer is cleared it
  // couldn't be reached from here.
  if (place->m_pSpineObject)
    place->m_pSpineObject->SetVisible(false);
  place->SetSpineObject(nullptr);
  // The drag node may still refer to an item whose container is showing, so that container is
  // hidden as well.
  if (m_pcKindDragNode && m_pcKindDragNode->m_pItemData && m_pcKindDragNode->m_pItemData->m_pOutputObject)
    m_pcKindDragNode->m_pItemData->m_pOutputObject->SetVisible(false);
}

int CLoc33CreamDispenser::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // A place gives up its item only when it is active, no longer working and not empty. Without
  // such a place, or without a drag slot, the base dispenser handles the tap.
  for (CApparatusNode* candidate : m_lPlaces)
    if (candidate->m_bShown && candidate->HitTest(point) && candidate->m_bActive && !candidate->m_bTakeable &&
        candidate->m_bEnabled && candidate->GetItemData().m_eNodeState != ITEM_NODE_WORKING &&
        !candidate->GetItemData().m_held.empty())
      if (auto* place = dynamic_cast<CLoc33DispenserNode*>(candidate); place && dragSlot) {
        TakeFromPlace(place, dragSlot);
        return kTapDragStarted;
      }
  return CDispenser::OnTap(point, dragSlot);
}

void CLoc33CreamDispenser::TakeFromPlace(CLoc33DispenserNode* place, IItemNode** dragSlot)
{
  CItemData& item = place->GetItemData();
  // Track 0 is moved to the full length of its animation, so the cup is picked up in its final
  // pose even if it was still playing.
  if (Ulmara::CSpineAnimation* animation = place->m_pSpineObject ? place->m_pSpineObject->GetAnimation() : nullptr)
    if (const char* current = animation->GetCurrentAnimationName(0))
      animation->SetTrackTime(0, animation->GetAnimationDuration(current));
  const L::IObject* picture = item.m_pOutputObject;
  // The position is read before the hand-out, so nothing done to the picture there can shift the
  // drag node's home. Without a picture the place's own home is used.
  const Vector2 at = picture ? picture->GetPosition() : place->m_home;
  HandOutDrag(place, dragSlot);
  m_pcKindDragNode->m_home = at;
  m_pcKindDragNode->m_grabOffset = {0.0f, 0.0f};
  const COutputItem* output = item.m_pOutputItem;
  // The cast relies on m_eOutput naming a dish. For another kind of output the pointer stays null
  // and no pick-up sound plays.
  const auto* dish = output && output->m_eOutput == COutputItem::OUTPUT_DISH ? static_cast<const CDish*>(output)
                                                                              : nullptr;
  // The sound is looked up under the dish's first component, not under the dish's own name.
  if (const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr)
    if (dish && !dish->m_components.empty() && dish->m_components.front().item)
      sounds->Play(GetName(), APPARATUS_SOUND_OBJ_PICKED_UP, dish->m_components.front().item->GetName(), -1);
}

bool CLoc33CreamDispenser::SetUpgradeLevel(int level, bool force)
{
  // At level 0 the base ingredient becomes unavailable before the base dispenser applies the
  // level.
  if (level == 0 && m_pcBaseIngredient)
    m_pcBaseIngredient->m_bAvailable = false;
  const bool set = CDispenser::SetUpgradeLevel(level, force);
  if (level > 0 && m_pcBaseIngredient && m_pcGameData) {
    // The ingredient follows the appliance, so level 2 here makes it level 2 as well, and the
    // saved state is brought up with the same number.
    m_pcBaseIngredient->SetUpgradeLevel(level, force);
    const int index = m_pcLocationData ? m_pcLocationData->GetIngredientIndex(m_pcBaseIngredient->GetName()) : -1;
    CatchUpSavedIngredient(*m_pcGameData, index, level, m_pcBaseIngredient->GetName());
  }
  // The result is the base dispenser's alone; the ingredient's change has no part in it.
  return set;
}

void CLoc33CreamDispenser::LayoutDish(SRequestVisual& visual)
{
  for (const auto& record : visual.records) {
    // An index below 0 leaves this null, which hides the record.
    const COutputItem* own =
        m_pcLocationData && record->ingredientIndex >= 0 ? m_pcLocationData->GetIngredientAt(record->ingredientIndex)
                                                         : nullptr;
    // The record's ingredient level must equal the current one. Unlike in ShowIngredientSpines, -1
    // doesn't stand for every level here, and a visual without a dish hides all its records.
    record->visible = visual.dish && Text(GetPropertyDish(record->object)) == visual.dish->GetName() && own &&
                      own->GetUpgradeLevel() == record->ingredientUpgrade;
  }
}

} // namespace Ovenfly
