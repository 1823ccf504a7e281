/*
 * Runs the bakery plates on which dishes are built layer by layer, from the table ingredient or
 * from dropped items. Each new layer goes through AddIngredient, which numbers it, works out which
 * dishes still fit, derives the layers the plate takes next and then shows the pictures. These
 * steps share the plate's item data and depend on that order. A picked-up dish is copied to the
 * one drag node, and OnItemArrived gives it back to its plate.
 */
#include "Src/Apparatus/Location29/ovLoc29Combiner.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tinyxml2.h>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location29/ovIngredientLevel.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovCombinerDrag.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovDropHighlighter.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Nodes/ovLoc29Node.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using Ulmara::CSpineAnimation;

constexpr float kPreviewFactor = 1.1f;

// Same picture on "Ingredient_Loc%02d", "Dish", "IngredientCondition",
// "IngredientTypeID" and "IngredientUpgrade".
bool SamePicture(const L::IObject* a, const L::IObject* b, int restaurant)
{
  return Text(GetPropertyIngredientLoc(a, restaurant)) == Text(GetPropertyIngredientLoc(b, restaurant)) &&
         Text(GetPropertyDish(a)) == Text(GetPropertyDish(b)) &&
         Text(GetPropertyIngredientCondition(a)) == Text(GetPropertyIngredientCondition(b)) &&
         GetPropertyIngredientTypeID(a) == GetPropertyIngredientTypeID(b) &&
         GetPropertyIngredientUpgrade(a) == GetPropertyIngredientUpgrade(b);
}

bool Lists(const std::vector<SItemRecord>& list, const SItemRecord& record, bool withCondition)
{
  return std::any_of(list.begin(), list.end(), [&](const SItemRecord& r) {
    return r.item == record.item && (!withCondition || r.condition == record.condition);
  });
}

} // namespace

CLoc29Combiner::~CLoc29Combiner()
{
  // The game-wide highlighter outlives the plates' layouts, which may be
  // gone already.
  CDropHighlighter::Instance().ForgetAllOf(this);
}

void CLoc29Combiner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  // The base class parses first, because m_iMaxPlaceCount has to be known to size both vectors.
  // Spines sit at place number - 1, while the preview flags follow the index in m_lPlates.
  CCombiner::ParseEquipmentXML(element);
  const char* special = element->Attribute("SpecialBaseIngredient");
  m_pSpecialBaseIngredient = special && m_pcLocationData ? m_pcLocationData->FindIngredient(special) : nullptr;
  m_lPlateSpines.assign(size_t(m_iMaxPlaceCount), nullptr);
  m_lPreview.assign(size_t(m_iMaxPlaceCount), 0);
}

void CLoc29Combiner::CreateItemNodes() { CreatePlates<CLoc29Node>("Combiner_Dragable"); }

// Keeps plate and drag layouts and the non-automatic spine objects here. A layout that is neither
// the DragableItem part nor numbered for a known plate goes on to the base class, like everything
// else.
bool CLoc29Combiner::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  if (type == L::OBJECT_LAYOUT2D) {
    CItemNode* node = Text(GetPropertyApparatusPart(object)) == "DragableItem" ? m_pcKindDragNode
                      : object->HasProperty("PlaceNR")                         ? FindPlate(GetPropertyPlaceNR(object))
                                                                               : nullptr;
    if (node) {
      node->GetItemData().m_pOutputObject = object;
      ShowSceneObjects(node->GetItemData(), object);
      return false;
    }
  } else if (type == L::OBJECT_SPINEANIM && !GetPropertyApparatusAutomatic(object)) {
    const int place = GetPropertyPlaceNR(object);
    if (place >= 1 && place <= int(m_lPlateSpines.size()))
      m_lPlateSpines[size_t(place - 1)] = object;
    else
      Platform::System::Log("%s: Spine object without a plate (PlaceNR %d) ignored", GetName(), place);
    return false;
  }
  return CCombiner::BindLayoutObject(object, kitchen);
}

void CLoc29Combiner::RegisterSpineEvents()
{
  CCombiner::RegisterSpineEvents();
  const Ulmara::FunctionMember<CLoc29Combiner, void, const CSpineAnimation::SEventFunctionParams&> listener(
      this, &CLoc29Combiner::OnPlateAnimationComplete);
  for (L::IObject* spine : m_lPlateSpines)
    if (CSpineAnimation* animation = AnimationOf(spine))
      animation->SetCompleteListener(&listener, spine);
  RegisterDishLayoutDelegate(*this, *this);
  for (CItemNode* plate : m_lPlates)
    if (L::IObject* layout = plate->GetItemData().m_pOutputObject) {
      layout->SetVisible(true);
      CDropHighlighter::Instance().Register(layout, this);
    }
  if (m_pcKindDragNode && m_pcKindDragNode->GetItemData().m_pOutputObject)
    m_pcKindDragNode->GetItemData().m_pOutputObject->SetVisible(true);
  UpdateTableIngredient();
}

void CLoc29Combiner::OnPlateAnimationComplete(const CSpineAnimation::SEventFunctionParams& params)
{
  if (auto* spine = static_cast<L::IObject*>(params.userData))
    spine->SetVisible(false);
}

void CLoc29Combiner::UnbindLayout()
{
  // The highlighter is given the layout pointer, so it must forget the plates before the loop
  // below clears those pointers. The listeners, which refer to this combiner, are likewise removed
  // while the spines can still be reached.
  for (CItemNode* plate : m_lPlates)
    if (const L::IObject* layout = plate->GetItemData().m_pOutputObject)
      CDropHighlighter::Instance().Forget(layout);
  for (L::IObject*& spine : m_lPlateSpines) {
    if (CSpineAnimation* animation = AnimationOf(spine))
      animation->SetCompleteListener(nullptr, nullptr);
    spine = nullptr;
  }
  for (CItemNode* plate : m_lPlates)
    plate->GetItemData().m_pOutputObject = nullptr;
  if (m_pcKindDragNode)
    m_pcKindDragNode->GetItemData().m_pOutputObject = nullptr;
  CCombiner::UnbindLayout();
}

void CLoc29Combiner::ShowNodeLayout(CItemNode* node, bool visible)
{
  if (L::IObject* layout = node ? node->GetItemData().m_pOutputObject : nullptr)
    layout->SetVisible(visible);
}

bool CLoc29Combiner::HoldsSpecialBaseIngredient(const std::vector<SItemRecord>& held) const
{
  return m_pSpecialBaseIngredient && std::any_of(held.begin(), held.end(), [this](const SItemRecord& r) {
           return r.item == m_pSpecialBaseIngredient;
         });
}

int CLoc29Combiner::GetIngredientLevel(const char* name) const
{
  const CIngredient* ingredient = m_pcLocationData && name ? m_pcLocationData->FindIngredient(name) : nullptr;
  return ingredient ? ingredient->GetUpgradeLevel() : 0;
}

// One unbought apparatus with the special base ingredient is enough to make the table ingredient
// unusable. LaySpecialBase reads the flag, and the table parts are hidden along with it.
void CLoc29Combiner::UpdateTableIngredient()
{
  m_bTableIngredientUsable = true;
  if (m_pcLocationData)
    for (const IApparatus* apparatus : m_pcLocationData->GetApparatusList())
      if (apparatus->GetBaseIngredient() == m_pSpecialBaseIngredient && !apparatus->m_bBought)
        m_bTableIngredientUsable = false;
  const int level = m_pSpecialBaseIngredient ? m_pSpecialBaseIngredient->GetUpgradeLevel() : -1;
  for (L::IObject* part : m_lTableIngredients)
    part->SetVisible(m_bTableIngredientUsable && GetPropertyIngredientUpgrade(part) == level);
}

// Works out the plate's dish afresh from its held layers. Until a dish matches exactly, the output
// is the special base ingredient, or the normal one if there is none. Must run before
// UpdateAcceptedLayers, which reads the candidates collected here.
void CLoc29Combiner::UpdatePlateDish(CItemNode* plate)
{
  CItemData& item = plate->GetItemData();
  item.m_possibleOutputs.clear();
  item.m_pOutputItem = m_pSpecialBaseIngredient ? m_pSpecialBaseIngredient : m_pcBaseIngredient;
  item.m_iCookStage = 0;
  if (m_bRequiresCombineAction)
    plate->m_bReadyToCombine = false;
  for (COutputItem* output : m_lOutputs) {
    if (!IsDish(output))
      continue;
    auto* dish = static_cast<CDish*>(output);
    const std::vector<SItemRecord>& layers = dish->m_components;
    const size_t common = std::min(layers.size(), item.m_held.size());
    // Compares the shared start of both lists by item, condition and order. With dough and jam
    // held, a dish of dough, jam and cream has a common length of 2 and stays a candidate; one of
    // just dough and jam becomes the output; one starting with cream is skipped.
    const bool fits = std::equal(layers.begin(), layers.begin() + long(common), item.m_held.begin(),
                                 [](const SItemRecord& layer, const SItemRecord& held) {
                                   return layer.item == held.item && layer.condition == held.condition &&
                                          layer.order == held.order;
                                 });
    if (!fits)
      continue;
    if (layers.size() != item.m_held.size()) {
      item.m_possibleOutputs.push_back(dish);
      continue;
    }
    item.m_pOutputItem = dish;
    if (m_bRequiresCombineAction) {
      plate->m_bReadyToCombine = true;
      continue;
    }
    item.m_iCookStage = 1;
    SendApparatusEvent(EUserEventType::Combined, dish, plate->GetPlaceNumber());
    ReportDish(dish, dish->m_ePreparation == ITEM_CONDITION_NONE);
  }
}

// Lists the layers that may come next: those one order above the highest held, taken from the
// candidate dishes. Orders 1 and 2 on the plate lead to layers of order 3, an empty plate to order
// 1. A layer shared by two dishes is listed once.
void CLoc29Combiner::UpdateAcceptedLayers(CItemData& item)
{
  int top = 0;
  for (const SItemRecord& held : item.m_held)
    top = std::max(top, held.order);
  item.m_accepted.clear();
  for (const CDish* dish : item.m_possibleOutputs)
    for (const SItemRecord& layer : dish->m_components)
      if (layer.order == top + 1 &&
          std::none_of(item.m_accepted.begin(), item.m_accepted.end(),
                       [&](const SItemRecord& r) { return r.item == layer.item && r.order == layer.order; }))
        item.m_accepted.push_back(layer);
}

// Both the table ingredient and dropped items add their layers here. The dish is evaluated before
// the accepted layers and the pictures, because both depend on its result.
void CLoc29Combiner::AddIngredient(CItemNode* plate, const SItemRecord& record)
{
  if (GetLocationNr() == kLocation29 && record.item && Text(record.item->GetName()) == "TriangleMold")
    AddKitchenCounter(1345, 1.0f);
  CItemData& item = plate->GetItemData();
  item.AddItem(record);
  // Replaces the record's own order with its position on the plate, counted from 1.
  // UpdatePlateDish compares this number with the dish's layers, so an item laid third must carry
  // 3 to match.
  item.m_held.back().order = int(item.m_held.size());
  UpdatePlateDish(plate);
  UpdateAcceptedLayers(item);
  ShowNodeLayout(plate, true);
  ShowPlatePictures(plate, record);
  PlayHeapDropSound(record.item);
  if (record.item && record.item == m_pSpecialBaseIngredient)
    PlaySound(APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER, true);
  plate->ClearObjectMarks();
  SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
}

// Works in two modes. While the output is a plain ingredient, or the plate holds the special base,
// the added layer's pictures are switched on and earlier ones stay visible. Otherwise every
// picture is set again, so the dish's own picture replaces the layers.
void CLoc29Combiner::ShowPlatePictures(CItemNode* plate, const SItemRecord& added)
{
  CItemData& item = plate->GetItemData();
  const int restaurant = GetLocationNr();
  const COutputItem* output = item.m_pOutputItem;
  if ((output && output->m_eOutput == COutputItem::OUTPUT_INGREDIENT) || HoldsSpecialBaseIngredient(item.m_held)) {
    // The count includes the layer just added, since AddIngredient has already stored it. A first
    // cream layer gives type -1, a second gives 2; type 1 is never asked for.
    const long layers = std::count_if(item.m_held.begin(), item.m_held.end(),
                                      [&added](const SItemRecord& r) { return r.item == added.item; });
    // The first layer of an ingredient has its own pictures; later ones are
    // numbered by how many there are.
    const int type = layers <= 1 ? -1 : int(layers);
    const std::string_view name = added.item ? added.item->GetName() : "";
    const int level = added.item ? added.item->GetUpgradeLevel() : -1;
    for (SItemObject* record : item.m_objects)
      if (Text(GetPropertyIngredientLoc(record->object, restaurant)) == name &&
          Text(GetPropertyDish(record->object)).empty() && GetPropertyIngredientTypeID(record->object) == type &&
          CombinerConditionFits(record, added.condition) && GetPropertyIngredientUpgrade(record->object) == level)
        record->visible = true;
    return;
  }
  const std::string_view dish = output ? output->GetName() : "";
  const int baseLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (SItemObject* record : item.m_objects)
    record->visible = Text(GetPropertyIngredientCondition(record->object)).empty() &&
                      Text(GetPropertyDish(record->object)) == dish &&
                      GetPropertyIngredientUpgrade(record->object) == baseLevel;
}

// Finds the first occupied plate under the point, then offers it to the target or starts holding
// it. With the click action the tap still goes on to LaySpecialBase, whatever the target answered.
int CLoc29Combiner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* pressed = nullptr;
  for (CItemNode* plate : m_lPlates)
    if (plate->m_bShown && plate->m_bActive && !plate->m_bTakeable && plate->m_bEnabled &&
        plate->HitTestObjects(point) && !plate->GetItemData().m_held.empty()) {
      pressed = plate;
      break;
    }
  if (pressed && m_bClickAction) {
    if (m_pcTarget)
      m_pcTarget->TryAcceptItem(pressed);
  } else if (pressed) {
    return HoldPlate(pressed, point, dragSlot);
  }
  return LaySpecialBase(point);
}

// Lays the special base on free plates in list order, up to m_iTableIngredientOutputCount per tap.
// With a count of 2 and three free plates, the first two are served; with no free plate the tap
// stays unhandled.
int CLoc29Combiner::LaySpecialBase(const Vector2& point)
{
  const auto* zone = dynamic_cast<const L::CDummyObject*>(m_pcSelectionZone);
  if (!m_pSpecialBaseIngredient || !m_bTableIngredientUsable || !zone || !zone->ContainsPoint(point) || !m_bEnabled)
    return kTapNotHandled;
  int served = 0;
  for (CItemNode* plate : m_lPlates) {
    if (served >= m_iTableIngredientOutputCount)
      break;
    if (plate->m_bShown && !plate->m_bActive && plate->GetItemData().m_eNodeState == ITEM_NODE_IDLE &&
        plate->m_bEnabled && !plate->m_bBasePlaced && !plate->m_bCombined) {
      ServeSpecialBase(plate);
      ++served;
    }
  }
  return served > 0 ? kTapUsed : kTapNotHandled;
}

void CLoc29Combiner::ServeSpecialBase(CItemNode* plate)
{
  if (!m_bBaseIngredientOptional)
    ClearPlateNode(plate);
  plate->m_bActive = true;
  plate->m_bBasePlaced = true;
  AddIngredient(plate, SItemRecord{m_pSpecialBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
  // Sent after AddIngredient, because m_pOutputItem is only up to date once the dish has been
  // worked out.
  SendApparatusEvent(EUserEventType::Placed, plate->GetItemData().m_pOutputItem, plate->GetPlaceNumber());
  PlaySound(APPARATUS_SOUND_STARTED, true);
  const int place = plate->GetPlaceNumber();
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    if (place >= 1 && place <= 10)
      tasks->MarkPlaceUsed(place);
  ResetTakeMoneyOrder();
}

bool CLoc29Combiner::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  Preview(point, DraggedCombinerNode(dragged));
  return CCombiner::OnPointerMove(point, dragged);
}

// Enlarges a plate's layout under a carried single item that passes HasItem, and restores it when
// the item leaves. m_lPreview remembers the enlarged plates, so repeated moves over one plate
// enlarge it once. Without a dragged node, all previews end.
void CLoc29Combiner::Preview(const Vector2& point, CItemNode* dragged)
{
  const Vector2 at = CarriedPoint(point, dragged);
  for (size_t i = 0; i < m_lPlates.size() && i < m_lPreview.size(); ++i) {
    CItemNode* plate = m_lPlates[i];
    L::IObject* layout = plate->GetItemData().m_pOutputObject;
    const bool over = dragged && plate->HitTestObjects(at) && plate->m_bShown && layout && layout->IsVisible() &&
                      !plate->m_bTakeable && plate->m_bEnabled;
    if (!over) {
      EndPreview(i);
      continue;
    }
    const std::vector<SItemRecord>& carried = dragged->GetItemData().m_held;
    if (m_lPreview[i] || carried.size() != 1 || !plate->GetItemData().HasItem(carried.front()))
      continue;
    CDropHighlighter& scaler = CDropHighlighter::Instance();
    scaler.Register(layout, this);
    scaler.Enlarge(layout);
    layout->UpdateTransform();
    m_lPreview[i] = 1;
  }
}

// Acts only on a plate whose flag is set, and clears the flag even if the layout is gone. Callers
// must keep the index within both m_lPlates and m_lPreview.
void CLoc29Combiner::EndPreview(size_t index)
{
  if (!m_lPreview[index])
    return;
  if (L::IObject* layout = m_lPlates[index]->GetItemData().m_pOutputObject) {
    CDropHighlighter::Instance().Restore(layout);
    layout->UpdateTransform();
  }
  m_lPreview[index] = 0;
}

// A single item must match an accepted layer in item and condition. A stack on an empty plate is
// judged by its first item alone, with the condition ignored. On an occupied plate each carried
// item must itself be in the accepted list.
bool CLoc29Combiner::CanAcceptItem(const CItemNode* dragged, const CItemNode* plate) const
{
  const std::vector<SItemRecord>& held = dragged->m_pItemData->m_held;
  const CItemData& item = *plate->m_pItemData;
  if (held.size() == 1)
    return Lists(item.m_accepted, held.front(), true);
  if (held.size() > 1 && item.m_held.empty())
    return Lists(item.m_accepted, held.front(), false);
  return std::all_of(held.begin(), held.end(), [&](const SItemRecord& r) { return Lists(item.m_accepted, r, true); });
}

// Offers the dropped item to the plates in list order, and the first that can use it wins. Adding
// it as layers is tried before moving the whole dish to an inactive plate.
bool CLoc29Combiner::OnPointerUp(const Vector2& point, IItemNode* node)
{
  CItemNode* dragged = DroppedCombinerNode(m_pcHeldPlate, node);
  if (!dragged)
    return false;
  const Vector2 at = CarriedPoint(point, dragged);
  const COutputItem* carried = dragged->GetItemData().m_pOutputItem;
  // A cake for the oven, or a burned one, never goes back into layers.
  const bool layerable =
      !carried || (carried->m_ePreparation != ITEM_CONDITION_BAKED && carried->m_ePreparation != ITEM_CONDITION_BURNED);
  for (CItemNode* plate : m_lPlates) {
    if (!plate->HitTestObjects(at) || !plate->m_bShown || !plate->m_bEnabled || plate->m_bTakeable)
      continue;
    // An inactive plate normally takes no layers; an optional base or a differing place dish
    // layout lifts that.
    const bool open = plate->m_bActive || m_bBaseIngredientOptional || m_bPlaceDishLayoutDiffers;
    if (open && layerable && CanAcceptItem(dragged, plate)) {
      DropItemOnPlate(dragged, plate);
      plate->m_bActive = true;
      ResetTakeMoneyOrder();
      return true;
    }
    if (!m_bPreventPlacingBackDish && !plate->m_bActive && ProducesItem(dragged)) {
      MoveItem(dragged, plate);
      ResetTakeMoneyOrder();
      return true;
    }
  }
  return false;
}

void CLoc29Combiner::PlayIngredientSound(const CItemData& item, int kind) const
{
  if (item.m_held.empty() || !item.m_held.front().item || !m_pcLocationData)
    return;
  if (const CApparatusSounds* sounds = m_pcLocationData->GetApparatusSounds())
    sounds->Play(GetName(), kind, item.m_held.front().item->GetName(), -1);
}

// Plays the spreading animation if a single item has one on this plate's spine, then adds the
// carried items one by one. Each gets its own order and dish check: two items dropped on a plate
// with two layers become layers 3 and 4.
void CLoc29Combiner::DropItemOnPlate(CItemNode* dragged, CItemNode* plate)
{
  CItemData& carried = dragged->GetItemData();
  PlayIngredientSound(carried, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  carried.m_eNodeState = ITEM_NODE_USED;
  const std::vector<SItemRecord> held = carried.m_held;
  const int place = plate->GetPlaceNumber();
  L::IObject* spine = place >= 1 && place <= int(m_lPlateSpines.size()) ? m_lPlateSpines[size_t(place - 1)] : nullptr;
  CSpineAnimation* animation = AnimationOf(spine);
  const char* spread = held.size() == 1 && held.front().item ? held.front().item->GetName() : nullptr;
  if (spread && animation && animation->DoesAnimationExist(spread)) {
    animation->SetAnimation(spread, false, 0);
    spine->SetVisible(true);
  }
  for (const SItemRecord& record : held)
    AddIngredient(plate, record);
}

// Copies the plate's contents to the drag node and leaves the plate inactive but takeable, which
// keeps taps, previews and drops off it while the dish is carried. OnItemArrived reverses this.
// Without a drag node nothing happens.
void CLoc29Combiner::PickUpItem(CItemNode* plate)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  CItemData& item = plate->GetItemData();
  CItemData& carried = drag->GetItemData();
  PlayIngredientSound(item, APPARATUS_SOUND_OBJ_PICKED_UP);
  drag->m_bActive = true;
  plate->m_bActive = false;
  drag->m_iPlace = plate->GetPlaceNumber();
  ShowNodeLayout(drag, true);
  item.CopyTo(carried);
  ShowNodeLayout(plate, false);
  plate->m_bTakeable = true;
  drag->m_bTakeable = false;
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  const L::IObject* layout = item.m_pOutputObject;
  if (layout && layout->GetTypeID() == L::OBJECT_LAYOUT2D) {
    const int restaurant = GetLocationNr();
    // The drag layout has its own picture objects, so visibility is carried over by comparing
    // layout properties. A drag picture shows if a visible plate picture has the same ones.
    for (SItemObject* record : carried.m_objects)
      record->visible = std::any_of(item.m_objects.begin(), item.m_objects.end(), [&](const SItemObject* shown) {
        return shown->visible && SamePicture(shown->object, record->object, restaurant);
      });
    carried.UpdateIngredientPositions();
    return;
  }
  if (layout && layout->GetTypeID() == L::OBJECT_SPINEANIM) {
    ShowCarriedSpineItems(plate, carried);
    return;
  }
  for (SItemObject* record : carried.m_objects)
    record->visible = true;
  for (SItemObject* record : item.m_objects)
    record->visible = false;
}

// Gives the plate back the dish that PickUpItem took. In a 2D layout the pictures kept their
// visibility, so showing the layout is enough; other kinds turn their pictures on or pose their
// spine again.
void CLoc29Combiner::OnItemArrived(int place)
{
  for (CItemNode* plate : m_lPlates) {
    if (plate->GetPlaceNumber() != place)
      continue;
    plate->m_bActive = true;
    plate->m_bTakeable = false;
    const L::IObject* layout = plate->GetItemData().m_pOutputObject;
    const int type = layout ? layout->GetTypeID() : L::OBJECT_LAYOUT2D;
    if (type == L::OBJECT_SPINEANIM)
      PoseArrivedSpinePlate(plate->GetItemData(), m_pcKindDragNode ? m_pcKindDragNode->GetItemData().m_held
                                                                    : plate->GetItemData().m_held);
    else if (type != L::OBJECT_LAYOUT2D)
      for (SItemObject* record : plate->GetItemData().m_objects)
        record->visible = true;
    ShowNodeLayout(m_pcKindDragNode, false);
    ShowNodeLayout(plate, true);
    PlayIngredientSound(plate->GetItemData(), APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  }
}

// Empties the plate once its dish is used and hides the drag layout. The accepted layers are
// rebuilt after the clearing, because they are derived from the plate's data.
void CLoc29Combiner::OnItemUsed(int place)
{
  if (CItemNode* plate = FindPlate(place)) {
    ClearPlateNode(plate);
    for (SItemObject* record : plate->GetItemData().m_objects)
      record->visible = false;
    UpdateAcceptedLayers(plate->GetItemData());
  }
  ShowNodeLayout(m_pcKindDragNode, false);
}

void CLoc29Combiner::Update(const Vector2& pointer, float dt)
{
  CCombiner::Update(pointer, dt);
  for (L::IObject* spine : m_lPlateSpines)
    if (spine)
      spine->Tick(dt);
  // Done after the base update, so the correction has the last word on the drag layout's offset
  // here.
  if (CItemNode* drag = m_pcKindDragNode)
    KeepDragLayoutAtHome(*drag, drag->GetItemData().m_pOutputObject);
}

// Hides the plates' pictures, ends previews and refreshes values that depend on upgrades.
// LayoutDish draws from m_aiIngredientLevels, so a new ingredient level reaches the requests only
// after this has run.
void CLoc29Combiner::RefreshPresentation()
{
  CCombiner::RefreshPresentation();
  for (CItemNode* plate : m_lPlates) {
    for (SItemObject* record : plate->GetItemData().m_objects)
      record->visible = false;
    UpdateAcceptedLayers(plate->GetItemData());
  }
  for (size_t i = 0; i < m_lPreview.size() && i < m_lPlates.size(); ++i)
    EndPreview(i);
  for (L::IObject* spine : m_lPlateSpines)
    if (spine)
      spine->SetVisible(false);
  UpdateTableIngredient();
  for (size_t i = 0; i < kLayerIngredients.size(); ++i)
    m_aiIngredientLevels[i] = GetIngredientLevel(kLayerIngredients[i]);
  ShowNodeLayout(m_pcKindDragNode, false);
}

// A dish picture belongs to the base ingredient's level, a layer picture to the level of its own
// ingredient.
bool CLoc29Combiner::HoldsPictureResources(const L::IObject* picture) const
{
  const int level = GetPropertyIngredientUpgrade(picture);
  if (!Text(GetPropertyDish(picture)).empty())
    return m_pcBaseIngredient && level == m_pcBaseIngredient->GetUpgradeLevel();
  return IsIngredientAtLevel(m_pcLocationData, GetPropertyIngredientLoc(picture, GetLocationNr()), level);
}

// Acquire and release walk their objects through this one function. The choice depends on the
// current upgrade levels, so the two walks match only if no level changes between them.
template <class Visit>
void CLoc29Combiner::ForResourceObjects(Visit visit) const
{
  for (const L::IObject* spine : m_lPlateSpines)
    if (spine)
      visit(spine);
  std::vector<const CItemNode*> nodes(m_lPlates.begin(), m_lPlates.end());
  if (m_pcKindDragNode)
    nodes.push_back(m_pcKindDragNode);
  for (const CItemNode* node : nodes)
    for (const SItemObject* record : node->m_pItemData->m_objects)
      if (HoldsPictureResources(record->object))
        visit(record->object);
  const int special = m_pSpecialBaseIngredient ? m_pSpecialBaseIngredient->GetUpgradeLevel() : -1;
  for (const L::IObject* part : m_lTableIngredients)
    if (GetPropertyIngredientUpgrade(part) == special)
      visit(part);
}

void CLoc29Combiner::AcquireResources()
{
  if (AcquireGuarded())
    ForResourceObjects(RequestLayoutPart);
}

void CLoc29Combiner::ReleaseResources()
{
  if (ReleaseGuarded())
    ForResourceObjects(ReleaseLayoutPart);
}

// Draws a requested dish as separate layers when it contains the special base, otherwise as one
// picture of the whole dish. All pictures are hidden first, so a null dish leaves none visible.
void CLoc29Combiner::LayoutDish(SRequestVisual& visual)
{
  for (const auto& record : visual.records)
    record->visible = false;
  const CDish* dish = visual.dish;
  if (!dish)
    return;
  // The index in kLayerIngredients doubles as the picture's type and as the position in
  // m_aiIngredientLevels; -1 means the item is not among them and is passed over.
  auto layerIndex = [](const COutputItem* item) {
    for (size_t d = 0; d < kLayerIngredients.size(); ++d)
      if (item && Text(item->GetName()) == kLayerIngredients[d])
        return int(d);
    return -1;
  };
  auto show = [&](int level, int type, std::string_view dishName) {
    for (const auto& record : visual.records)
      if (GetPropertyIngredientUpgrade(record->object) == level &&
          GetPropertyIngredientTypeID(record->object) == type && Text(GetPropertyDish(record->object)) == dishName) {
        record->visible = true;
        return;
      }
  };
  if (HoldsSpecialBaseIngredient(dish->m_components)) {
    for (const SItemRecord& layer : dish->m_components)
      if (const int d = layerIndex(layer.item); d >= 0)
        show(m_aiIngredientLevels[size_t(d)], d, "");
    return;
  }
  int jam = -1;
  // Indices below kJams are the jams. A dish with jam index 1 shows its type 1 picture, one
  // without jam the type -1 picture, both at the dough's level; with several jams the last
  // decides.
  for (const SItemRecord& layer : dish->m_components)
    if (const int d = layerIndex(layer.item); d >= 0 && d < kJams)
      jam = d;
  show(m_aiIngredientLevels[kDoughIndex], jam, dish->GetName());
}

} // namespace Ovenfly
