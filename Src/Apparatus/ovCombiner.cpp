// The combiner's data, equipment attributes, layout binding, dish
// recognition and the moves of items between its plates; its pointer input
// is in ovCombinerInput.cpp.
#include "Src/Apparatus/ovCombiner.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovCombinerDrag.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovUISoundIDs.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

// Dishes are kept at table positions 0 to 99; RegisterDish checks the cursor against this before
// it writes.
constexpr int kDishTableSize = 100;
// Restaurant 13 keeps its ingredients fresh; restaurant 10 rolls its sushi.
constexpr int kFreshLocation = 13;

// Every scene part draws its own copy of its nested layout, so a plate's
// picture and the drag node's of one layout object share its name only.
bool SameLayoutObject(const IObject* a, const IObject* b)
{
  return a == b || (a && b && a->GetName() && b->GetName() && std::strcmp(a->GetName(), b->GetName()) == 0);
}

// Null when the item shows no nested layout. PickUpItem uses it where m_pOutputObject is unset, as
// it is for plates drawn from a scene.
IObject* FirstScene(const CItemData& item)
{
  for (IObject* object : item.m_shownIngredientObjects)
    if (object && object->GetTypeID() == L::OBJECT_LAYOUT2D)
      return object;
  return nullptr;
}

int ConditionOf(const SItemObject* record) { return record->condition; }

// Whether an object's picture condition fits a held item's condition.
bool ConditionFits(const SItemObject* record, int condition)
{
  const bool combined = ConditionOf(record) == ITEM_CONDITION_COMBINED;
  if (condition == ITEM_CONDITION_COMBINED)
    return combined;
  if (combined)
    return false;
  if (condition == ITEM_CONDITION_NONE)
    return !*GetPropertyIngredientCondition(record->object) || ConditionOf(record) == 0;
  return true;
}

int UpgradeOf(const COutputItem* item) { return item ? item->GetUpgradeLevel() : 0; }

// An ingredientUpgrade of -1 fits every variant; a missing item counts as upgrade level 0.
bool VariantFits(const SItemObject* record, const COutputItem* item)
{
  return record->ingredientUpgrade == -1 || record->ingredientUpgrade == UpgradeOf(item);
}

} // namespace

// Makes the file-local rule available to code outside this file.
bool CombinerConditionFits(const SItemObject* record, int condition) { return ConditionFits(record, condition); }

CCombiner::CCombiner(const char* name, const char* nameId, int kind, CGameData* gameData,
                     Ulmara::CEventDispatcher* dispatcher)
    : CApparatus(name, nameId, kind, gameData, dispatcher)
{
}

CItemNode* CCombiner::FindPlate(int place) const
{
  for (CItemNode* plate : m_lPlates)
    if (plate->GetPlaceNumber() == place)
      return plate;
  return nullptr;
}

// Reads the attributes, then registers the dishes in the order of their OutputItem elements, which
// fixes their positions in the save table. Elements without a Dish attribute are passed over and
// take no position.
void CCombiner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  m_bPlaceDishLayoutDiffers = element->BoolAttribute("PlaceDishLayoutDiffers");
  m_bPreventPlacingBackDish = element->BoolAttribute("PreventPlacingBackDish");
  m_bRequiresCombineAction = element->BoolAttribute("RequiresCombineAction");
  m_bUseCombineAnimation = element->BoolAttribute("UseCombineAnimation");
  // Kept within 1 to 10: a missing value gives 1, 0 becomes 1 and 25 becomes 10.
  m_iTableIngredientOutputCount = std::clamp(element->IntAttribute("TableIngredientOutputCount", 1), 1, 10);
  ParseBaseAttributes(element);
  // Expiry is only switched off here; otherwise the flag keeps the value it has.
  if (element->BoolAttribute("IngredientsExpirationDisabled") || GetLocationNr() == kFreshLocation)
    m_bIngredientsExpire = false;
  const tinyxml2::XMLElement* outputs = element->FirstChildElement("Output");
  for (const tinyxml2::XMLElement* e = outputs ? outputs->FirstChildElement("OutputItem") : nullptr; e;
       e = e->NextSiblingElement("OutputItem"))
    if (const char* name = e->Attribute("Dish"))
      RegisterDish(AddOutputDish(name));
  ParseUpgradeList(element);
}

// Writes the dish's index at the global cursor's position in the current location's save. The
// cursor moves on even when nothing was stored, for a null dish or without a save, so later dishes
// keep their positions. This class does not rewind it.
void CCombiner::RegisterDish(const CDish* dish)
{
  // Dishes past the table's end are counted but not kept.
  if (dish && g_iDishTableCursor >= 0 && g_iDishTableCursor < kDishTableSize)
    if (SLocationSave* block = m_pcGameData ? m_pcGameData->GetCurrentLocationSave() : nullptr)
      block->dishes[g_iDishTableCursor].saveIndex =
          m_pcLocationData ? m_pcLocationData->GetDishIndex(dish->GetName()) : -1;
  ++g_iDishTableCursor;
}

void CCombiner::CreateItemNodes() { CreatePlates<CItemNode>("Combiner_Dragable"); }

// Parts with a PlaceNR go to their plate, other named parts to the machine or the drag node, and
// unnamed ones become level parts unless they are dummies. The plates must exist by then, because
// BindPlatePart drops a part whose plate it cannot find.
bool CCombiner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  const bool hasPart = object->HasProperty("ApparatusPart");
  const char* part = GetPropertyApparatusPart(object);
  if (hasPart && object->HasProperty("PlaceNR")) {
    BindPlatePart(object, kitchen, part, GetPropertyPlaceNR(object));
  } else if (hasPart) {
    if (Is(part, "SelectionZone")) {
      m_pcSelectionZone = object;
      SetSelectionRect(object);
    } else if (Is(part, "DragableItem") && m_pcKindDragNode) {
      m_pcKindDragNode->GetItemData().ShowIngredientObject(object);
      if (kitchen)
        AttachSubstituteDelegate(kitchen, object, m_pcKindDragNode->GetRenderFunction());
    } else if (Is(part, "TableIngredient")) {
      // Inserted at the front, so the part bound last is the first one GetPartPosition looks at.
      m_lTableIngredients.insert(m_lTableIngredients.begin(), object);
    }
  } else if (object->GetTypeID() != L::OBJECT_DUMMY) {
    m_lLevelParts.push_back(object);
  }
  return false;
}

// The first Output or RenderNode to arrive decides how the plate is drawn, and m_bRenderBound
// keeps later ones from replacing it. Further Outputs still join the ingredient pictures.
// UnbindLayout clears the flag for the next layout.
void CCombiner::BindPlatePart(IObject* object, L::CLayout2D* kitchen, const char* part, int place)
{
  CItemNode* plate = FindPlate(place);
  if (!plate)
    return;
  CItemData& item = plate->GetItemData();
  // The render functions hold the bare plate pointer, so the plate has to outlive them. A null
  // render leaves m_pOutputObject as it was.
  auto bindRender = [&](IObject* render, bool scaled) {
    if (render)
      item.m_pOutputObject = render;
    if (scaled)
      plate->SetRenderFunction([plate] { plate->RenderItemScaled(); });
    else
      plate->SetRenderFunction([plate] { plate->RenderItem(); });
    if (kitchen)
      AttachSubstituteDelegate(kitchen, object, plate->GetRenderFunction());
    plate->m_bRenderBound = true;
  };
  if (Is(part, "SelectionZone")) {
    item.m_pSelectionObject = object;
    plate->SetBounds(object);
  } else if (Is(part, "Output")) {
    AcquireSubLayout(object);
    object->SetVisible(false);
    item.ShowIngredientObject(object);
    if (!plate->m_bRenderBound) {
      // A nested layout is recorded through m_bOutputIsScene instead of m_pOutputObject;
      // OnItemArrived and PickUpItem branch on that flag.
      const bool scene = object->GetTypeID() == L::OBJECT_LAYOUT2D;
      item.m_bOutputIsScene = scene;
      bindRender(scene ? nullptr : object, false);
    }
  } else if (Is(part, "RenderNode") && !plate->m_bRenderBound) {
    object->SetVisible(true);
    bindRender(object, true);
  }
}

// A part that names an ingredient upgrade is judged by that alone and needs a base ingredient of
// exactly that level; the appliance level decides for the others.
bool CCombiner::IsShownTableStock(const IObject* part) const
{
  if (part->HasProperty("IngredientUpgrade"))
    return m_pcBaseIngredient && GetPropertyIngredientUpgrade(part) == m_pcBaseIngredient->GetUpgradeLevel();
  return IsPartOfLevel(part, GetUpgradeLevel());
}

// The test for resources: the part has to match the appliance level and also the ingredient level,
// where -1 fits every ingredient level.
bool CCombiner::IsHeldTableStock(const IObject* part) const
{
  const int level = GetPropertyIngredientUpgrade(part);
  return IsPartOfLevel(part, GetUpgradeLevel()) &&
         (level == -1 || (m_pcBaseIngredient && level == m_pcBaseIngredient->GetUpgradeLevel()));
}

void CCombiner::RefreshVisuals()
{
  for (IObject* part : m_lTableIngredients)
    part->SetVisible(IsShownTableStock(part));
  CApparatus::RefreshVisuals();
}

// Place 0 addresses the machine with all its plates. Another number changes that plate only and
// leaves m_bEnabled of the machine alone; an unknown number changes no plate.
void CCombiner::SetEnabled(bool enabled, int place)
{
  CApparatus::SetEnabled(enabled, place);
  if (place != 0) {
    if (CItemNode* plate = FindPlate(place))
      plate->m_bEnabled = enabled;
    return;
  }
  m_bEnabled = enabled;
  for (CItemNode* plate : m_lPlates)
    plate->m_bEnabled = enabled;
}

void CCombiner::RefreshPresentation()
{
  for (CItemNode* plate : m_lPlates) {
    if (!plate->m_bShown)
      continue;
    CItemData& item = plate->GetItemData();
    // Starts false for a plate without pictures, and one picture that is not a spine is enough to
    // clear it, so only a plate made up entirely of spines is activated below.
    bool allSpine = !item.m_objects.empty();
    for (SItemObject* record : item.m_objects) {
      if (!IsSpine(record->object)) {
        allSpine = false;
        continue;
      }
      record->object->SetVisible(true);
      record->visible = true;
      item.RestartSpinePose(record->object);
    }
    // Restaurant 10's rolling mats need no base to show.
    if (allSpine && GetLocationNr() == kSushiLocation)
      plate->m_bActive = true;
  }
}

// Works out afresh what the plate holds. Each dish that has every held item as a component is
// either complete, when the counts agree, or still possible: with bun and patty held, a dish of
// those two becomes the output and one of bun, patty and cheese goes to m_possibleOutputs. An
// empty plate fits every dish and falls back to the base ingredient. Without a combine action a
// complete dish sends its event and report on each call, so call this only after the contents have
// changed.
void CCombiner::UpdatePlateDish(CItemNode* plate)
{
  CItemData& item = plate->GetItemData();
  item.m_possibleOutputs.clear();
  // The default when no dish is complete; the loop overwrites it.
  item.m_pOutputItem = m_pcBaseIngredient;
  item.m_iCookStage = 0;
  item.m_eCondition = ITEM_CONDITION_NONE;
  if (m_bRequiresCombineAction)
    plate->m_bReadyToCombine = false;
  for (COutputItem* output : m_lOutputs) {
    if (!IsDish(output))
      continue;
    auto* dish = static_cast<CDish*>(output);
    const bool fits = std::all_of(item.m_held.begin(), item.m_held.end(), [dish](const SItemRecord& held) {
      return dish->HasComponent(held.item, held.condition);
    });
    if (!fits)
      continue;
    if (dish->m_components.size() != item.m_held.size()) {
      item.m_possibleOutputs.push_back(dish);
      continue;
    }
    item.m_pOutputItem = dish;
    // With a combine action the plate is only marked ready: the cook stage stays 0, and the event
    // and the report are left to FinishCombining.
    if (m_bRequiresCombineAction) {
      plate->m_bReadyToCombine = true;
      continue;
    }
    item.m_iCookStage = 1;
    SendApparatusEvent(EUserEventType::Combined, dish, plate->GetPlaceNumber());
    // Grilled or baked dishes are marked as prepared but not counted as made here, so ReportDish
    // leaves achievements and tasks out for them.
    const bool prepared = dish->m_ePreparation == ITEM_CONDITION_GRILLED || dish->m_ePreparation == ITEM_CONDITION_BAKED;
    ReportDish(dish, !prepared);
  }
}

// The dish is marked as prepared in both cases; madeHere decides only whether achievements and
// tasks hear of it. Either manager may be missing.
void CCombiner::ReportDish(CDish* dish, bool madeHere)
{
  if (!m_pcGameData)
    return;
  m_pcGameData->MarkDishPrepared(dish->GetName());
  if (!madeHere)
    return;
  if (IAchievementManager* achievements = m_pcGameData->GetAchievementsMan())
    achievements->OnMainDishMade();
  if (ITasksManager* tasks = m_pcGameData->GetTasksManager())
    tasks->OnDishMade(dish->GetName(), dish);
}

// Does nothing for a plate without a single output object, which includes one drawn from a nested
// layout, or when the machine has no base ingredient.
void CCombiner::PlaceBase(CItemNode* plate)
{
  CItemData& item = plate->GetItemData();
  if (!item.m_pOutputObject || !m_pcBaseIngredient)
    return;
  plate->m_bActive = true;
  plate->m_bBasePlaced = true;
  const int index = m_pcLocationData ? m_pcLocationData->GetIngredientIndex(m_pcBaseIngredient->GetName()) : -1;
  for (SItemObject* record : item.m_objects) {
    if (ConditionOf(record) == ITEM_CONDITION_COMBINED)
      continue;
    // Pictures of other ingredients or variants appear with the base only if their
    // IngredientPosition is above 0. The base's own appear as Bottom or Top without a condition.
    if (record->ingredientIndex != index || !VariantFits(record, m_pcBaseIngredient)) {
      if (GetPropertyIngredientPosition(record->object) > 0)
        record->visible = true;
      continue;
    }
    const char* part = GetPropertyIngredientPart(record->object);
    if (ConditionFits(record, ITEM_CONDITION_NONE) && (Is(part, "Bottom") || Is(part, "Top")))
      record->visible = true;
  }
}

// Stores the item, matches the dishes again, then reveals the item's pictures. The dish match
// reads m_held, so it has to come after AddItem, and callers need to have checked beforehand that
// the plate accepts the item.
void CCombiner::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  CItemData& item = plate->GetItemData();
  item.AddItem(record);
  UpdatePlateDish(plate);
  item.UpdateAcceptedItems();
  // Restaurant 16 shows later ingredients in the variant of the first one.
  int plateType = -1;
  // Read before the new item's pictures are revealed, or the item could set the variant itself.
  // With variant 2 on the plate, an added item of type 5 can show pictures of type 2 and of type
  // 5.
  if (GetLocationNr() == kCheeseLocation)
    for (const SItemObject* shown : item.m_objects)
      if (shown->visible && GetPropertyIngredientTypeID(shown->object) != -1) {
        plateType = GetPropertyIngredientTypeID(shown->object);
        break;
      }
  const int index =
      m_pcLocationData && record.item ? m_pcLocationData->GetIngredientIndex(record.item->GetName()) : -1;
  for (SItemObject* shown : item.m_objects) {
    const int type = GetPropertyIngredientTypeID(shown->object);
    const bool typeFits = GetLocationNr() == kCheeseLocation
                              ? plateType == -1 || plateType == type || type == record.typeId
                              : type == record.typeId;
    // A picture with a negative index belongs to no ingredient. Without this test it would match
    // an item whose own lookup gave -1.
    if (ConditionFits(shown, record.condition) && shown->ingredientIndex >= 0 && shown->ingredientIndex == index &&
        VariantFits(shown, record.item) && typeFits)
      shown->visible = true;
  }
  item.UpdateIngredientPositions();
  PlayAddAnimation(item, record.item);
  PlayHeapDropSound(record.item);
  plate->ClearObjectMarks();
  SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
}

void CCombiner::PlayAddAnimation(CItemData& plate, const COutputItem* item) const
{
  if (m_bPlayAddAnimation)
    for (const SItemSpine& spine : plate.m_spineObjects)
      plate.PlayItemAnimation("Add", item, spine.animation);
}

// Looks for the first apparatus whose base ingredient is this very object and stops there, even if
// it is no heap and stays silent. A null item matches nothing.
void CCombiner::PlayHeapDropSound(const COutputItem* item)
{
  for (IApparatus* apparatus : m_pcLocationData ? m_pcLocationData->GetApparatusList() : std::vector<IApparatus*>{})
    if (item && apparatus->GetBaseIngredient() == item) {
      auto* heap = dynamic_cast<CApparatus*>(apparatus);
      if (heap && (heap->m_iKind == int(EApparatusKind::Heap) || heap->m_iKind == int(EApparatusKind::HeapMachine)))
        heap->PlaySound(APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER, true);
      break;
    }
}

void CCombiner::DropItemOnPlate(CItemNode* dragged, CItemNode* plate) { DropCarried(dragged, plate); }

void CCombiner::DropCarried(CApparatusNode* dragged, CItemNode* plate)
{
  CountDrop(dragged->GetItemData().m_pOutputItem, false);
  if (CApparatus* owner = dragged->GetOwner())
    owner->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
  // Iterates over a copy, so the loop does not depend on the dragged node's list while
  // AddIngredient sends events.
  const std::vector<SItemRecord> held = dragged->GetItemData().m_held;
  for (const SItemRecord& record : held)
    AddIngredient(plate, record);
}

// Serves the first plate only. The plate needs its base already unless the base is optional, and
// it must accept the record; otherwise the call ends without a sound or an event.
void CCombiner::ReceiveItem(const SItemRecord& record, CApparatus* source)
{
  CItemNode* plate = m_lPlates.empty() ? nullptr : m_lPlates.front();
  if (!plate || !plate->m_bShown || !plate->m_bEnabled || plate->m_bTakeable ||
      !(plate->m_bActive || m_bBaseIngredientOptional) || !plate->GetItemData().HasItem(record))
    return;
  AddIngredient(plate, record);
  // Matters when the base is optional, since the plate may have been inactive until this first
  // ingredient.
  plate->m_bActive = true;
  ResetTakeMoneyOrder();
  if (source)
    source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  SendApparatusEvent(EUserEventType::Placed, record.item, plate->GetPlaceNumber());
}

// Moves the whole content of a dragged node to a plate, unlike DropCarried, which adds the items
// one by one. The dish is not matched again; output and cook stage come over with the copy.
bool CCombiner::MoveItem(CItemNode* dragged, CItemNode* plate)
{
  CItemData& source = dragged->GetItemData();
  CItemData& item = plate->GetItemData();
  source.CopyTo(item);
  // Follows CopyTo, so the plate ends up idle whatever state the dragged data was in.
  item.m_eNodeState = ITEM_NODE_IDLE;
  plate->m_bTakeable = false;
  plate->m_bActive = true;
  dragged->m_bTakeable = true;
  source.m_eNodeState = ITEM_NODE_USED;
  if (CApparatus* owner = dragged->GetOwner())
    owner->OnItemLeftPlace(dragged->GetPlaceNumber());
  // The plate starts with nothing visible and then shows just the pictures that were visible on
  // the dragged node. Each one matched is hidden there, so it is not drawn twice.
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  for (SItemObject* carried : source.m_objects) {
    if (!carried->visible)
      continue;
    for (SItemObject* record : item.m_objects)
      if (DrawsCarriedPicture(*record, *carried)) {
        record->visible = true;
        carried->visible = false;
      }
  }
  item.UpdateIngredientPositions();
  for (SItemObject* record : item.m_objects)
    if (record->object->GetTypeID() == L::OBJECT_SPRITE2D)
      record->placed = false;
  // At cook stages 2 and 3 both lists are emptied, leaving the plate no dish to work towards and
  // no item to accept.
  if (item.m_iCookStage == 2 || item.m_iCookStage == 3) {
    item.m_possibleOutputs.clear();
    item.m_accepted.clear();
  } else {
    item.UpdateAcceptedItems();
  }
  SendApparatusEvent(EUserEventType::Placed, item.m_pOutputItem, plate->GetPlaceNumber());
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  return true;
}

bool CCombiner::DrawsCarriedPicture(const SItemObject& plate, const SItemObject& carried) const
{
  return plate.object == carried.object;
}

// Stage 3 is refused before the lookup, even when the item is one of the machine's outputs. The
// lookup compares pointers, not names.
bool CCombiner::ProducesItem(CItemNode* dragged) const
{
  const CItemData& item = dragged->GetItemData();
  if (item.m_iCookStage == 3)
    return false;
  return std::find(m_lOutputs.begin(), m_lOutputs.end(), item.m_pOutputItem) != m_lOutputs.end();
}

// Hands the plate's content to the drag node. The plate keeps its data and is marked by
// m_bTakeable while the item is away, so OnItemArrived can restore it. What the drag node shows
// depends on how the plate is drawn: nested layout, sprite or spine.
void CCombiner::PickUpItem(CItemNode* plate)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  CItemData& item = plate->GetItemData();
  CItemData& carried = drag->GetItemData();
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  drag->m_bActive = true;
  plate->m_bActive = false;
  IObject* render = item.m_pOutputObject;
  IObject* plateScene = render ? nullptr : FirstScene(item);
  // Start point of the drag: the output object if there is one, else the first nested layout, else
  // the plate's own home.
  const Vector2 at = render ? render->GetOffset() : plateScene ? plateScene->GetOffset() : plate->m_home;
  // A carried scene is drawn where its own layout stands: it goes to the
  // plate's picture, or the content would follow the pointer from afar.
  IObject* carriedRender = carried.m_pOutputObject ? carried.m_pOutputObject : FirstScene(carried);
  if (carriedRender && carriedRender != plateScene) {
    carriedRender->SetOffset(at);
    carriedRender->UpdateTransform();
  }
  drag->m_home = at;
  drag->m_iPlace = plate->GetPlaceNumber();
  item.CopyTo(carried);
  if (render)
    render->SetVisible(false);
  plate->m_bTakeable = true;
  drag->m_bTakeable = false;
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  // Without an output object the plate counts as a nested layout or a sprite, depending on
  // m_bOutputIsScene; the spine branch is reached only with a real spine object.
  const int type =
      render ? render->GetTypeID() : item.m_bOutputIsScene ? int(L::OBJECT_LAYOUT2D) : int(L::OBJECT_SPRITE2D);
  if (type == L::OBJECT_LAYOUT2D) {
    for (SItemObject* record : carried.m_objects) {
      record->visible = false;
      // The two nodes draw different copies, so visibility and pose are carried over between
      // objects of the same name. Restaurant 13 leaves the pose out and places the objects at the
      // render position further down.
      for (const SItemObject* onPlate : item.m_objects)
        if (onPlate->visible && SameLayoutObject(onPlate->object, record->object)) {
          record->visible = true;
          if (GetLocationNr() != kFreshLocation) {
            record->origin = onPlate->origin;
            record->ownScale = onPlate->ownScale;
            record->angle = onPlate->angle;
            record->drawnPosition = onPlate->drawnPosition;
            record->basePosition = onPlate->basePosition;
          }
        }
    }
    carried.UpdateIngredientPositions();
    if (GetLocationNr() == kFreshLocation && render)
      carried.PlaceObjectsAt(render->GetPosition());
    return;
  }
  if (type != L::OBJECT_SPINEANIM) {
    // For sprites the picture changes sides as a whole: everything shows on the drag node and
    // nothing on the plate.
    for (SItemObject* record : carried.m_objects)
      record->visible = true;
    for (SItemObject* record : item.m_objects)
      record->visible = false;
    return;
  }
  ShowCarriedSpineItems(plate, carried);
}

// Shows on the drag node only the pictures of held items. At cook stage 1 these are the combined
// ones, at other stages the uncombined ones.
void CCombiner::ShowCarriedSpineItems(CItemNode* plate, CItemData& carried)
{
  const CItemData& item = plate->GetItemData();
  const IObject* render = item.m_pOutputObject;
  for (SItemObject* record : carried.m_objects)
    record->visible = false;
  for (const SItemRecord& held : item.m_held) {
    const int index =
        m_pcLocationData && held.item ? m_pcLocationData->GetIngredientIndex(held.item->GetName()) : -1;
    for (SItemObject* record : carried.m_objects)
      if (record->ingredientIndex == index && GetPropertyIngredientTypeID(record->object) == held.typeId &&
          (ConditionOf(record) == ITEM_CONDITION_COMBINED) == (item.m_iCookStage == 1)) {
        record->visible = true;
        if (render)
          record->drawnPosition = record->basePosition = render->GetPosition();
      }
  }
  plate->ResetObjectPoses();
  // PickUpItem has just cleared this flag. It is set again so the spine plate stays active while
  // its item is carried; m_bTakeable still tells that the item is gone.
  plate->m_bActive = true;
}

// The list is emptied before UpdatePlateDish, so the match runs on an empty plate: the output
// returns to the base ingredient and the dishes become possible again.
void CCombiner::ClearPlateNode(CItemNode* plate)
{
  plate->Reset();
  plate->GetItemData().m_held.clear();
  UpdatePlateDish(plate);
  plate->GetItemData().UpdateAcceptedItems();
}

void CCombiner::OnItemUsed(int place)
{
  if (CItemNode* plate = FindPlate(place))
    ClearPlateNode(plate);
  RefreshPresentation();
}

void CCombiner::ResetForLevel()
{
  for (CItemNode* plate : m_lPlates)
    ClearPlateNode(plate);
  if (m_pcKindDragNode)
    ClearPlateNode(m_pcKindDragNode);
  m_pcHeldPlate = nullptr;
}

// Turns a plate that is ready into its dish: only combined pictures of the dish's components stay
// visible, and the plate stops accepting items. Nothing happens unless UpdatePlateDish has left a
// dish as the output.
void CCombiner::FinishCombining(CItemNode* plate)
{
  CItemData& item = plate->GetItemData();
  if (!IsDish(item.m_pOutputItem))
    return;
  auto* dish = static_cast<CDish*>(item.m_pOutputItem);
  plate->m_bCombined = true;
  plate->m_bReadyToCombine = false;
  item.m_iCookStage = 1;
  item.m_eCondition = ITEM_CONDITION_COMBINED;
  for (SItemObject* record : item.m_objects) {
    record->visible = false;
    if (ConditionOf(record) != ITEM_CONDITION_COMBINED || record->ingredientIndex < 0)
      continue;
    const int type = GetPropertyIngredientTypeID(record->object);
    for (const SItemRecord& component : dish->m_components) {
      const int index = m_pcLocationData && component.item
                            ? m_pcLocationData->GetIngredientIndex(component.item->GetName())
                            : -1;
      // A picture type of -1 fits every component; otherwise type, ingredient and variant must all
      // match. One fitting component is enough.
      if ((type == -1 || type == component.typeId) && record->ingredientIndex == index &&
          VariantFits(record, component.item)) {
        record->visible = true;
        break;
      }
    }
  }
  if (GetLocationNr() == kSushiLocation) {
    // The mat rolls the finished dish up.
    plate->ResetObjectPoses();
    // The animation is found by name, so a dish called Maki needs Maki_Rolled; spines without it
    // keep their pose.
    const std::string rolled = std::string(dish->GetName()) + "_Rolled";
    for (const SItemObject* record : item.m_objects)
      if (IsSpine(record->object))
        if (Ulmara::CSpineAnimation* animation = item.SpineInstance(record->object))
          if (animation->DoesAnimationExist(rolled.c_str()))
            animation->SetAnimation(rolled.c_str(), false, 0);
    PlayUISound(Sound_Sushi_Wrap);
  }
  // The held list is rebuilt from the recipe, each entry with order 1. ShowCarriedSpineItems later
  // reads it to pick the combined pictures for the drag.
  item.m_held.clear();
  for (const SItemRecord& component : dish->m_components) {
    SItemRecord record = component;
    record.order = 1;
    item.m_held.push_back(record);
  }
  SendApparatusEvent(EUserEventType::Combined, dish, plate->GetPlaceNumber());
  item.m_possibleOutputs.clear();
  item.m_accepted.clear();
  ReportDish(dish, true);
}

// Brings an item back to its plate by undoing the flags PickUpItem set. A plate drawn from a
// nested layout needs no pictures shown again, since picking up left them visible.
void CCombiner::OnItemArrived(int place)
{
  CItemNode* plate = FindPlate(place);
  if (!plate)
    return;
  plate->m_bActive = true;
  plate->m_bTakeable = false;
  CItemData& item = plate->GetItemData();
  const IObject* render = item.m_pOutputObject;
  if (IsSpine(render)) {
    PoseArrivedSpinePlate(item, m_pcKindDragNode ? m_pcKindDragNode->GetItemData().m_held : item.m_held);
  } else if (!item.m_bOutputIsScene) {
    for (SItemObject* record : item.m_objects)
      record->visible = true;
  }
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
}

// Restores the look without replaying the roll: a dish at cook stage 1 jumps to the end of its
// rolled animation, progress 1.0. Otherwise each carried item sets its own animation with its
// position as the last argument, so Rice and Nori give Rice_Add with 0 and Nori_Add with 1.
void CCombiner::PoseArrivedSpinePlate(CItemData& item, const std::vector<SItemRecord>& carried)
{
  const bool rolled = item.m_pOutputItem && item.m_iCookStage == 1;
  for (const SItemSpine& spine : item.m_spineObjects) {
    if (!spine.animation)
      continue;
    if (rolled) {
      const std::string name = std::string(item.m_pOutputItem->GetName()) + "_Rolled";
      if (spine.animation->DoesAnimationExist(name.c_str()))
        spine.animation->ApplyAnimationAtProgress(name.c_str(), 1.0f);
      continue;
    }
    for (size_t n = 0; n < carried.size(); ++n) {
      const std::string name = std::string(carried[n].item ? carried[n].item->GetName() : "") + "_Add";
      if (spine.animation->DoesAnimationExist(name.c_str()))
        spine.animation->SetAnimation(name.c_str(), false, int(n));
    }
  }
}

// Ends a drag that goes back to its plate. Flight time and displacement are cleared unless
// m_iKeepPosition is set, then OnItemArrived reactivates the plate whose number PickUpItem gave
// the drag node. Nodes of another type are ignored.
void CCombiner::OnItemReleased(IItemNode* node)
{
  auto* drag = dynamic_cast<CItemNode*>(node);
  if (!drag)
    return;
  drag->m_bActive = false;
  if (IObject* render = drag->GetItemData().m_pOutputObject)
    render->SetVisible(false);
  drag->GetItemData().m_eNodeState = ITEM_NODE_IDLE;
  if (!drag->m_iKeepPosition) {
    drag->m_fFlightTimer = 0.0f;
    drag->m_current = drag->m_displacement = {0.0f, 0.0f};
  }
  OnItemArrived(drag->GetPlaceNumber());
}

bool CCombiner::SetUpgradeLevel(int level, bool force)
{
  return ApplyUpgradeLevel(level, force, [this] {
    // Plates are only ever revealed here: a PlaceCount of 2 shows plates 1 and 2, and a lower
    // count later hides none.
    for (CItemNode* plate : m_lPlates)
      if (!plate->m_bShown && plate->GetPlaceNumber() <= m_pcUpgrade->PlaceCount)
        plate->m_bShown = true;
  });
}

// Mirrors AcquireResources and has to pick the same table parts. Both judge them by the current
// levels, so a level change between the two calls would release other parts than were requested.
void CCombiner::ReleaseResources()
{
  if (!ReleaseGuarded() || !m_pcUpgrade)
    return;
  for (const IObject* part : m_lTableIngredients)
    if (IsHeldTableStock(part))
      ReleaseLayoutPart(part);
  for (CItemNode* plate : m_lPlates)
    ReleasePlateResources(plate);
  if (m_pcKindDragNode)
    ReleasePlateResources(m_pcKindDragNode);
}

void CCombiner::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  for (const IObject* part : m_lTableIngredients)
    if (IsHeldTableStock(part))
      RequestLayoutPart(part);
  for (CItemNode* plate : m_lPlates)
    RequestPlateResources(plate);
  if (m_pcKindDragNode)
    RequestPlateResources(m_pcKindDragNode);
}

// The lists and the selection zone point into the layout and must not be used once it is gone.
void CCombiner::UnbindLayout()
{
  m_lTableIngredients.clear();
  m_pcSelectionZone = nullptr;
  // The next layout binds the plates' drawing again.
  for (CItemNode* plate : m_lPlates)
    plate->m_bRenderBound = false;
  CApparatus::UnbindLayout();
}

void CCombiner::Update(const Vector2& pointer, float dt)
{
  if (m_pcKindDragNode)
    m_pcKindDragNode->Update(pointer, dt);
  for (CItemNode* plate : m_lPlates)
    plate->Update(pointer, dt);
  CApparatus::Update(pointer, dt);
  // Written last, so during the node updates above it still holds the point of the frame before.
  // It follows the pointer only while a plate is held.
  if (m_pcHeldPlate)
    m_vPreviousPointerPoint = m_vPointerPoint;
}

// Place -1 asks for the machine's own parts, a positive number for those of a plate. The origin
// also stands for a part that was not found, so callers cannot tell the two apart.
Vector2 CCombiner::GetPartPosition(const char* part, int place)
{
  if (place == -1) {
    if (Is(part, "SelectionZone"))
      return m_pcSelectionZone ? m_pcSelectionZone->GetPosition() : Vector2{0.0f, 0.0f};
    if (Is(part, "TableIngredient"))
      for (const IObject* stock : m_lTableIngredients)
        if (IsShownTableStock(stock))
          return stock->GetPosition();
    return {0.0f, 0.0f};
  }
  if (place > 0)
    if (CItemNode* plate = FindPlate(place)) {
      const CItemData& item = plate->GetItemData();
      const IObject* object = Is(part, "SelectionZone") ? item.m_pSelectionObject
                              : Is(part, "Output")      ? item.m_pOutputObject
                                                           : nullptr;
      if (object)
        return object->GetPosition();
    }
  return {0.0f, 0.0f};
}

// Silent when there is no game data or no sound loader.
void CCombiner::PlayUISound(unsigned id) const
{
  if (ISoundLoader* sounds = m_pcGameData ? m_pcGameData->GetSoundLoader() : nullptr)
    sounds->PlayUISound(id, 0);
}

// Only the sushi location listens for the mat rolling back. The plate number travels along as the
// listener's user data, though OnRollingBack does not read its parameters. The spine instances
// come from the plates' pictures, so the layout has to be bound first.
void CCombiner::RegisterSpineEvents()
{
  CApparatus::RegisterSpineEvents();
  if (GetLocationNr() != kSushiLocation)
    return;
  const Ulmara::FunctionMember<CCombiner, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> onRollingBack(
      this, &CCombiner::OnRollingBack);
  for (CItemNode* plate : m_lPlates) {
    const CItemData& item = plate->GetItemData();
    for (const SItemObject* record : item.m_objects)
      if (IsSpine(record->object))
        if (Ulmara::CSpineAnimation* animation = item.SpineInstance(record->object))
          animation->SetEventListener("Rolling_Back", &onRollingBack,
                                      reinterpret_cast<void*>(intptr_t(plate->GetPlaceNumber())));
  }
}

void CCombiner::OnRollingBack(const Ulmara::CSpineAnimation::SEventFunctionParams&)
{
  PlayUISound(Sound_Sushi_Roll_Out);
}

} // namespace Ovenfly
