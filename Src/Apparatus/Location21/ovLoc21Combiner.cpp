/*
 * Builds drinks on plates from items dropped on them. OnPointerUp finds the plate and adds the
 * carried items or sets down a whole product, and MoveItem then renews the pictures, the dish and
 * the accepted items from the plate's m_held. PickUpItem copies a plate to the drag node. Which
 * pictures can show depends on the cup among the held items, since binding files the picture
 * scenes by ingredient, for plates in m_mOutputParts and for dragging in m_mDragParts. LayoutDish
 * applies similar rules to the pictures of a request.
 */
#include "Src/Apparatus/Location21/ovLoc21Combiner.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location21/ovLoc21Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

bool IsSugar(const COutputItem* item) { return item && Is(item->GetName(), "Sugar"); }

// The number of sugars; -1 without any.
int SugarCount(const std::vector<SItemRecord>& items)
{
  // None is reported as -1 and not 0, so that the comparisons with a picture's type id pass only
  // pictures that ask for no sugar.
  const auto n = std::count_if(items.begin(), items.end(), [](const SItemRecord& r) { return IsSugar(r.item); });
  return n > 0 ? int(n) : -1;
}

// The sleeve and lid come in one picture per cup level.
bool FitsCup(const IObject* picture, const CIngredient* ingredient, const CIngredient* cup)
{
  // Positions count from 1 and levels from 0: a cup of level 2 needs the picture at position 3.
  // Other ingredients fit every cup.
  return !Is(ingredient->GetName(), "SleeveAndLid") ||
         GetPropertyIngredientPosition(picture) == cup->GetUpgradeLevel() + 1;
}

} // namespace

CLoc21Combiner::~CLoc21Combiner()
{
  m_mOutputParts.clear();
  m_mDragParts.clear();
  m_lInputIngredients.clear();
}

bool CLoc21Combiner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  // The first drag scene of an ingredient is kept in the map, later ones do not replace it. All of
  // them are attached to the drag node.
  if (Is(part, "DragableItem")) {
    if (CIngredient* ingredient = IngredientOfPart(*this, object))
      m_mDragParts.emplace(ingredient, object);
    AttachPart(kitchen, object, m_pcKindDragNode);
    return false;
  }
  if (!Is(part, "Output"))
    return CCombiner::BindLayoutObject(object, kitchen);
  // Checked before use, because the place number less one becomes the index into the ingredient's
  // array of plates.
  const int place = GetPropertyPlaceNR(object);
  if (place < 1 || place > kPlates) {
    Platform::System::LogTagged("Apparatus", "%s: output of place %d has no slot; left out", GetName(), place);
    return false;
  }
  if (CIngredient* ingredient = IngredientOfPart(*this, object)) {
    // A new entry starts with null for every plate, so a plate without a scene for this ingredient
    // is recognised later and shows nothing.
    auto [entry, added] = m_mOutputParts.try_emplace(ingredient);
    if (added)
      entry->second.fill(nullptr);
    entry->second[place - 1] = object;
  }
  AcquireSubLayout(object);
  object->SetVisible(false);
  AttachPart(kitchen, object, FindPlate(place));
  return false;
}

void CLoc21Combiner::AttachPart(L::CLayout2D* kitchen, IObject* part, CItemNode* node)
{
  if (!node)
    return;
  CItemData& item = node->GetItemData();
  item.ShowPartScene(part);
  // A node collects the scenes of many parts but is bound for drawing once. The first part becomes
  // its output picture and gets the delegate.
  if (node->m_bRenderBound)
    return;
  item.m_pOutputObject = part;
  node->m_bRenderBound = true;
  // The substitute draws nothing until the node's drawing is bound.
  node->SetRenderFunction([node] { node->RenderItem(); });
  if (kitchen)
    AttachSubstituteDelegate(kitchen, part, node->GetRenderFunction());
}

void CLoc21Combiner::RegisterSpineEvents()
{
  CCombiner::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
}

void CLoc21Combiner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCombiner::ParseEquipmentXML(element);
  // These inputs are what CupOf later recognises as cups.
  const std::vector<CIngredient*> inputs = ParseInputIngredients(element, m_pcLocationData);
  m_lInputIngredients.insert(m_lInputIngredients.end(), inputs.begin(), inputs.end());
}

void CLoc21Combiner::OnItemArrived(int place)
{
  CCombiner::OnItemArrived(place);
  PlaySourceSound(FindPlate(place), APPARATUS_SOUND_OBJ_DROPED);
}

void CLoc21Combiner::AcquireResources()
{
  // Without an upgrade the request is left out altogether, the base class's part included.
  if (m_pcUpgrade)
    CCombiner::AcquireResources();
}

bool CLoc21Combiner::OnPointerUp(const Vector2& point, IItemNode* node)
{
  auto* dragged = dynamic_cast<CItemNode*>(node);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  CItemData& carried = dragged->GetItemData();
  // The hit test uses the pointer moved by the grab offset, so the point tested belongs to the
  // item and not to the finger.
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  for (CItemNode* plate : m_lPlates) {
    // PickUpItem sets m_bTakeable on the plate it empties, so that plate is passed over here while
    // the flag stands.
    if (!plate->HitTest(at) || !plate->m_bShown || !plate->m_bEnabled || plate->m_bTakeable)
      continue;
    CItemData& item = plate->GetItemData();
    // An empty plate takes a loose ingredient only if one of the two flags allows it; otherwise a
    // plate must already hold something.
    const bool open = plate->m_bActive || m_bBaseIngredientOptional || m_bPlaceDishLayoutDiffers;
    if (open && item.GetStackLevel(carried).accepted) {
      carried.m_eNodeState = ITEM_NODE_USED;
      for (const SItemRecord& held : carried.m_held) {
        item.AddItem(held);
        SendApparatusEvent(EUserEventType::CombinedIngredient, held.item, plate->GetPlaceNumber());
      }
      if (CApparatus* source = dragged->GetOwner())
        source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
      // The items were added above, so no source is passed and MoveItem only refreshes the plate.
      return MoveItem(nullptr, plate);
    }
    // The other way in: an empty plate takes a whole item that this machine produces, unless
    // putting back is prevented.
    if (!plate->m_bActive && !m_bPreventPlacingBackDish && ProducesItem(dragged)) {
      PlaySourceSound(dragged, APPARATUS_SOUND_OBJ_DROPED);
      return MoveItem(dragged, plate);
    }
  }
  return false;
}

bool CLoc21Combiner::MoveItem(CItemNode* source, CItemNode* plate)
{
  CItemData& item = plate->GetItemData();
  // With a source its contents are copied to the plate, and the owner learns that the place was
  // left.
  if (source) {
    source->GetItemData().CopyTo(item);
    source->m_bTakeable = true;
    source->GetItemData().m_eNodeState = ITEM_NODE_USED;
    if (CApparatus* owner = source->GetOwner())
      owner->OnItemLeftPlace(source->GetPlaceNumber());
  }
  // Set after the copy, so the plate ends up idle whatever state came with it.
  item.m_eNodeState = ITEM_NODE_IDLE;
  plate->m_bTakeable = false;
  plate->m_bActive = true;
  ShowIngredientParts(plate);
  // Must come before UpdateAcceptedItems, which reads the possible outputs found here.
  UpdatePlateDish(plate);
  UpdateAcceptedItems(plate);
  // Sent after the dish was worked out, so the event carries the plate's new output item.
  if (source)
    SendApparatusEvent(EUserEventType::Placed, item.m_pOutputItem, plate->GetPlaceNumber());
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  return true;
}

void CLoc21Combiner::UpdatePlateDish(CItemNode* plate)
{
  CItemData& item = plate->GetItemData();
  item.m_possibleOutputs.clear();
  // The base ingredient stands as output until a complete dish replaces it.
  item.m_pOutputItem = m_pcBaseIngredient;
  item.m_iCookStage = 0;
  item.m_eCondition = ITEM_CONDITION_NONE;
  bool done = false;
  for (COutputItem* output : m_lOutputs) {
    // A dish stays in play only if it has every held item in its condition. For a dish of cup,
    // coffee and milk, cup and coffee make it possible with 2 of 3; with the milk the sizes match
    // and it becomes the output. An empty plate rules out no dish.
    auto* dish = dynamic_cast<CDish*>(output);
    if (!dish || !std::all_of(item.m_held.begin(), item.m_held.end(), [dish](const SItemRecord& held) {
          return dish->HasComponent(held.item, held.condition);
        }))
      continue;
    if (dish->m_components.size() != item.m_held.size()) {
      item.m_possibleOutputs.push_back(dish);
      continue;
    }
    // Later complete outputs are neither taken nor kept as possible.
    if (done)
      continue;
    done = true;
    item.m_pOutputItem = dish;
    item.m_iCookStage = 1;
    SendApparatusEvent(EUserEventType::Combined, dish, plate->GetPlaceNumber());
    ReportDish(dish, dish->m_ePreparation != ITEM_CONDITION_GRILLED && dish->m_ePreparation != ITEM_CONDITION_BAKED);
  }
}

void CLoc21Combiner::PickUpItem(CItemNode* plate)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  // Played before anything changes, since the sound is looked up through the pictures visible on
  // the plate.
  PlaySourceSound(plate, APPARATUS_SOUND_OBJ_PICKED_UP);
  drag->m_bActive = true;
  plate->m_bActive = false;
  CItemData& item = plate->GetItemData();
  CItemData& carried = drag->GetItemData();
  item.CopyTo(carried);
  IObject* shown = item.m_pOutputObject;
  // Without a picture the drag starts from the plate's home position.
  const Vector2 at = shown ? shown->GetPosition() : plate->m_home;
  drag->m_home = drag->m_current = at;
  drag->m_iPlace = plate->GetPlaceNumber();
  if (shown)
    shown->SetVisible(false);
  plate->m_bTakeable = true;
  drag->m_bTakeable = false;
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  // The drag node draws from its own scenes, so its pictures are chosen anew and then moved to
  // where the plate's picture was.
  ShowIngredientParts(drag);
  for (SItemObject* record : carried.m_objects)
    record->UpdateTransform(at);
}

CIngredient* CLoc21Combiner::CupOf(const std::vector<SItemRecord>& items) const
{
  // Searched from the back, so the input added last decides if there are several.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (auto found = std::find(m_lInputIngredients.begin(), m_lInputIngredients.end(), it->item);
        found != m_lInputIngredients.end())
      return *found;
  return nullptr;
}

void CLoc21Combiner::ShowIngredientParts(CItemNode* node)
{
  CItemData& item = node->GetItemData();
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  // Without a cup there is no picture set to show.
  CIngredient* cup = CupOf(item.m_held);
  if (!cup)
    return;
  const IObject* set = nullptr;
  // The drag node has one scene per cup, a plate one per cup and place. A cup without a scene
  // leaves everything hidden.
  if (node == m_pcKindDragNode) {
    auto found = m_mDragParts.find(cup);
    set = found != m_mDragParts.end() ? found->second : nullptr;
  } else if (auto found = m_mOutputParts.find(cup);
             found != m_mOutputParts.end() && node->GetPlaceNumber() >= 1 && node->GetPlaceNumber() <= kPlates) {
    set = found->second[node->GetPlaceNumber() - 1];
  }
  if (!set)
    return;
  const std::vector<IObject*>& pictures = GetSceneChildren(set);
  const int sugars = SugarCount(item.m_held);
  for (SItemObject* record : item.m_objects) {
    if (std::find(pictures.begin(), pictures.end(), record->object) == pictures.end())
      continue;
    const CIngredient* ingredient = IngredientOfPart(*this, record->object);
    const bool held = ingredient && std::any_of(item.m_held.begin(), item.m_held.end(),
                                                [ingredient](const SItemRecord& r) { return r.item == ingredient; });
    const int typeId = GetPropertyIngredientTypeID(record->object);
    // The type id must equal the sugar count: with two sugars the picture marked 2 shows and the
    // one marked 1 does not. One marked -1 ignores the sugar.
    record->visible = held && FitsCup(record->object, ingredient, cup) &&
                      GetPropertyIngredientUpgrade(record->object) == ingredient->GetUpgradeLevel() &&
                      (typeId == -1 || typeId == sugars);
  }
}

void CLoc21Combiner::LayoutDish(SRequestVisual& visual)
{
  for (const auto& record : visual.records)
    record->visible = false;
  const CDish* dish = visual.dish;
  // Without a cup the bubble shows nothing of the dish.
  const CIngredient* cup = dish ? CupOf(dish->m_components) : nullptr;
  if (!cup)
    return;
  const int sugars = SugarCount(dish->m_components);
  for (const auto& record : visual.records) {
    const CIngredient* ingredient = IngredientOfPart(*this, record->object);
    if (!ingredient || !dish->HasComponent(ingredient, ITEM_CONDITION_NONE))
      continue;
    // Unlike on the plate, lower type ids pass as well: with two sugars the pictures marked 1 and
    // 2 both show, the one marked 3 does not.
    const int typeId = GetPropertyIngredientTypeID(record->object);
    // Sugar pictures add up in the bubble: those up to the count show.
    record->visible = FitsCup(record->object, ingredient, cup) &&
                      GetPropertyIngredientUpgrade(record->object) == ingredient->GetUpgradeLevel() &&
                      typeId <= sugars;
  }
}

void CLoc21Combiner::UpdateAcceptedItems(CItemNode* plate)
{
  CItemData& item = plate->GetItemData();
  // Rebuilt from the dishes still possible. A completed dish is not among them, so a plate that
  // can become nothing further accepts nothing.
  item.m_accepted.clear();
  int sugars = 0; // held sugars met in this rebuild
  for (const CDish* dish : item.m_possibleOutputs)
    for (const SItemRecord& component : dish->m_components) {
      bool held = false;
      for (const SItemRecord& r : item.m_held)
        if (r.item == component.item && r.condition == component.condition) {
          // Up to three sugars go into one drink.
          held = held || !IsSugar(r.item) || sugars >= 2;
          if (IsSugar(r.item))
            ++sugars;
        }
      if (held)
        continue;
      // Dishes share components: milk wanted by two of them is listed once, unless its condition
      // or type id differs.
      if (std::any_of(item.m_accepted.begin(), item.m_accepted.end(), [&component](const SItemRecord& r) {
            return r.item == component.item && r.condition == component.condition && r.typeId == component.typeId;
          }))
        continue;
      item.m_accepted.push_back(component);
    }
}

void CLoc21Combiner::PlaySourceSound(CItemNode* node, int sound)
{
  if (!node)
    return;
  // Visible pictures without a provider are passed over, and the first provider found ends the
  // search, so a full plate makes one sound and not one per ingredient.
  for (const SItemObject* record : node->GetItemData().m_objects)
    if (record->visible)
      if (CApparatus* provider = FindProvider(m_pcLocationData, IngredientOfPart(*this, record->object), true)) {
        provider->PlaySound(sound, true);
        return;
      }
}

} // namespace Ovenfly
