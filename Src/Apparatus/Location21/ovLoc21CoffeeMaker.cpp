/*
 * Brews coffee into cups that are put on the places one by one and turns each done cup into a
 * dish. ReceiveItemNode sets a cup down through PlaceCup and starts brewing, while OnPointerUp
 * refills the portions from dropped beans and starts it for cups already waiting. UpdatePlace
 * makes the dish, TakeItem moves it to the drag node, and then OnItemArrived puts it back or
 * OnItemUsed clears the place. An occupied place has m_bActive set and m_bTakeable cleared, an
 * emptied one the reverse. The pictures come from m_mOutputParts, filled by place number during
 * binding.
 */
#include "Src/Apparatus/Location21/ovLoc21CoffeeMaker.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulProperty.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location21/ovLoc21Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

// Produced coffee per cup by the input's level.
constexpr float kLoc21CoffeeMakerCoffeeByLevel[] = {0.2f, 0.3f, 0.4f, 0.5f};

} // namespace

CLoc21CoffeeMaker::~CLoc21CoffeeMaker()
{
  m_lInputIngredients.clear();
  m_lFinishingEffects.clear();
  m_mOutputParts.clear();
  m_lHeldResources.clear();
}

bool CLoc21CoffeeMaker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // A "Finishing" effect is noted here and still passed on, so the base class binds it as well.
  if (!Is(GetPropertyApparatusPart(object), "Output")) {
    if (object->GetTypeID() == L::OBJECT_EFFECT && Is(GetPropertyApparatusState(object), "Finishing"))
      m_lFinishingEffects.push_back(object);
    return CLoc7CoffeeMaker::BindLayoutObject(object, kitchen);
  }
  // Only a nested scene can serve as an output; another object of that part name is dropped
  // without a log line.
  if (object->GetTypeID() != L::OBJECT_LAYOUT2D)
    return false;
  const int place = GetPropertyPlaceNR(object);
  if (place < 1 || place > kPlaces) {
    Platform::System::LogTagged("Apparatus", "%s: output of place %d has no slot; left out", GetName(), place);
    return false;
  }
  AcquireSubLayout(object);
  // The kitchen hides every object before binding; the scene itself stays
  // shown, its children say what the place holds.
  object->SetVisible(true);
  // ShowOutputPart reads the level from the child and not from the scene, so each child gets a
  // copy: a scene of level 2 marks its children with 2.
  const int level = GetPropertyApparatusUpgrade(object);
  for (IObject* child : GetSceneChildren(object)) {
    // The children carry the scene's level, by which they are chosen.
    child->GetProperties()->AddProperty(new L::CGenericProperty<int>("ApparatusUpgrade", level));
    m_mOutputParts[place].push_back(child);
    child->SetVisible(false);
  }
  return false;
}

void CLoc21CoffeeMaker::RefreshPresentation()
{
  StopSound(APPARATUS_SOUND_WORKING, true);
  for (CItemNode* node : m_lPlaceNodes) {
    // A null item only hides the effects of the place.
    ShowFinishingEffects(node->GetPlaceNumber(), false, nullptr);
    HideOutputParts(node->GetPlaceNumber());
  }
}

void CLoc21CoffeeMaker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CLoc7CoffeeMaker::ParseEquipmentXML(element);
  const std::vector<CIngredient*> inputs = ParseInputIngredients(element, m_pcLocationData);
  m_lInputIngredients.insert(m_lInputIngredients.end(), inputs.begin(), inputs.end());
}

void CLoc21CoffeeMaker::OnItemArrived(int place)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  node->m_bActive = true;
  node->m_bTakeable = false;
  // TakeItem hid the pictures of this place, so a returned cup or dish needs them shown again.
  ShowOutputParts(node->GetItemData().m_pOutputItem, place);
  PlayProviderSound(m_pDragNode, APPARATUS_SOUND_OBJ_DROPED);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, node->GetItemData().m_pOutputItem, place);
}

void CLoc21CoffeeMaker::ReleaseResources()
{
  // Releases exactly what AcquireResources noted, so the two stay paired even if an ingredient's
  // level has changed in between. The flag is read before the base call for the same reason as it
  // is tested before requesting.
  if (m_bResourcesHeld)
    for (const IObject* object : m_lHeldResources)
      ReleaseObjectResource(object, false, true);
  m_lHeldResources.clear();
  CLoc7CoffeeMaker::ReleaseResources();
}

void CLoc21CoffeeMaker::AcquireResources()
{
  // Requests nothing while resources are held, which keeps m_lHeldResources free of second entries
  // for the same request.
  if (!m_bResourcesHeld) {
    for (IObject* effect : m_lFinishingEffects) {
      RequestLayoutPart(effect);
      m_lHeldResources.push_back(effect);
    }
    // Only pictures of the ingredient's present level are requested: with a cup at level 2, those
    // of levels 0, 1 and 3 are passed over.
    for (const auto& [place, parts] : m_mOutputParts)
      for (IObject* part : parts)
        if (const CIngredient* ingredient = IngredientOfPart(*this, part);
            ingredient && GetPropertyIngredientUpgrade(part) == ingredient->GetUpgradeLevel()) {
          RequestLayoutPart(part);
          m_lHeldResources.push_back(part);
        }
  }
  CLoc7CoffeeMaker::AcquireResources();
}

void CLoc21CoffeeMaker::OnItemUsed(int place)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  CItemData& item = node->GetItemData();
  for (SItemObject* record : item.m_objects) {
    record->visible = false;
    if (record->object)
      record->object->SetVisible(false);
  }
  node->m_bActive = false;
  node->m_bTakeable = true;
  // The contents and the cook stage are cleared before the outputs and accepted items are
  // refreshed, so both are worked out for an empty place.
  item.m_held.clear();
  item.m_iCookStage = 0;
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
  ShowStateParts("Empty", place, true);
  ShowStateParts("Full", place, false);
}

Vector2 CLoc21CoffeeMaker::GetPartPosition(const char* part, int place)
{
  // Answers with the picture last chosen for the place. Without a place number, a node or a
  // picture the base class answers.
  if (Is(part, "Output") && place > 0)
    if (CItemNode* node = FindPlaceNode(place); node && node->GetItemData().m_pOutputObject)
      return node->GetItemData().m_pOutputObject->GetPosition();
  return CLoc7CoffeeMaker::GetPartPosition(part, place);
}

bool CLoc21CoffeeMaker::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  CItemData* beans = AcceptedBeans(point, dragged);
  if (!beans)
    return false;
  // The portions are set, not added: with a PlaceCount of 3 and one portion left, new beans make
  // 3, not 4. Without an upgrade there are none.
  m_iPortions = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  ShowIndicator();
  // Kept to tell afterwards whether StartBrewing put another place to work. If the count is
  // unchanged while m_iBrewing is above zero, the portion effects are moved here instead.
  const int working = m_iWorkingPlaces;
  if (std::any_of(m_lPlaceNodes.begin(), m_lPlaceNodes.end(),
                  [](const CItemNode* node) { return node->m_bShown && node->m_bActive; }))
    StartBrewing();
  if (m_iWorkingPlaces == working && m_iBrewing > 0)
    MovePortionEffects(true);
  PlaySound(APPARATUS_SOUND_STARTED, true);
  SendApparatusEvent(EUserEventType::Placed, beans->m_pOutputItem, 0);
  // Marked used last, after the event has read the item from the beans' node.
  beans->m_eNodeState = ITEM_NODE_USED;
  return true;
}

void CLoc21CoffeeMaker::UpdatePlace(CItemNode* node, int stage)
{
  CItemData& item = node->GetItemData();
  // Without a possible dish the base step is skipped too, and the place stays as it is.
  if (item.m_possibleOutputs.empty())
    return;
  // Picked before the base call and written back after it, so the first possible dish stands
  // whatever the base step does to the node's output.
  CDish* dish = item.m_possibleOutputs.front();
  const int place = node->GetPlaceNumber();
  CLoc7CoffeeMaker::UpdatePlace(node, stage);
  item.m_pOutputItem = dish;
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
  ShowOutputParts(dish, place);
  ShowFinishingEffects(place, false, nullptr);
  CountCoffee(dish);
}

void CLoc21CoffeeMaker::CountCoffee(const COutputItem* dish)
{
  if (GetLocationNr() != kRestaurant)
    return;
  // The level is clamped to the table: an input at level 2 adds 0.4, one at level 5 adds 0.5 like
  // level 3. A dish without a known input adds nothing.
  if (const CIngredient* input = FirstInputOf(dish, m_lInputIngredients))
    AddKitchenCounter(1344, kLoc21CoffeeMakerCoffeeByLevel[std::clamp(input->GetUpgradeLevel(), 0, 3)]);
}

CItemNode* CLoc21CoffeeMaker::PlaceCup(CItemNode* from)
{
  COutputItem* cup = from ? from->GetItemData().m_pOutputItem : nullptr;
  // Lets only ingredients through, which is what makes the cast to CIngredient in ReceiveItemNode
  // valid.
  if (!cup || cup->m_eOutput != COutputItem::OUTPUT_INGREDIENT)
    return nullptr;
  // The first place in list order that is shown and unoccupied; hidden places do not count as
  // free.
  auto free = std::find_if(m_lPlaceNodes.begin(), m_lPlaceNodes.end(),
                           [](const CItemNode* node) { return node->m_bShown && !node->m_bActive; });
  if (free == m_lPlaceNodes.end())
    return nullptr;
  CItemNode* node = *free;
  CItemData& item = node->GetItemData();
  item.m_pOutputItem = cup;
  // The cup joins the contents before the refresh below, so the possible outputs can take it into
  // account.
  item.AddItem(SItemRecord{cup, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0});
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
  node->m_bActive = true;
  node->m_bTakeable = false;
  return node;
}

bool CLoc21CoffeeMaker::ReceiveItemNode(CItemNode* from)
{
  CItemNode* node = PlaceCup(from);
  if (!node)
    return false;
  auto* cup = static_cast<CIngredient*>(node->GetItemData().m_pOutputItem);
  // An empty cup has its own part name. Filled cups and dishes are looked up with an empty one in
  // ShowOutputParts.
  ShowOutputPart(cup, "EmptyCup", node->GetPlaceNumber());
  StartBrewing();
  if (CApparatus* heap = FindProvider(m_pcLocationData, cup, false))
    heap->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  SendApparatusEvent(EUserEventType::Placed, cup, node->GetPlaceNumber());
  return true;
}

void CLoc21CoffeeMaker::TakeItem(CItemNode* place)
{
  const int number = place->GetPlaceNumber();
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  // Copied while the place still holds its contents; the flags then pass the item from the place
  // to the drag node.
  from.CopyTo(to);
  m_pDragNode->m_bActive = true;
  place->m_bActive = false;
  HideOutputParts(number);
  // HideOutputParts changes visibility only, so the picture and its position can still be read
  // here. Without a picture the drag starts from the origin.
  const Vector2 at = from.m_pOutputObject ? from.m_pOutputObject->GetPosition() : Vector2{};
  if (to.m_pOutputObject)
    to.m_pOutputObject->SetOffset(at);
  m_pDragNode->m_home = at;
  m_pDragNode->m_iPlace = number;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  // All copied pictures hide first, then the held items bring back their own, so none stays
  // visible from before.
  for (SItemObject* record : to.m_objects)
    record->visible = false;
  for (const SItemRecord& held : to.m_held)
    to.ShowItemSprites(held);
  for (SItemObject* record : to.m_objects) {
    if (!record->object)
      continue;
    // The offset is divided by the scale: 120 at a scale of 0.5 becomes 240. A scale of zero would
    // divide by zero, so the plain position is used then.
    const Vector2 scale = record->object->GetScale();
    record->object->SetOffset({scale.x != 0.0f ? at.x / scale.x : at.x, scale.y != 0.0f ? at.y / scale.y : at.y});
    record->placed = false;
    record->UpdateTransform({0.0f, 0.0f});
  }
  // Comes last because the sound is found through the first visible picture, and the drag node has
  // none until the held items are shown.
  PlayProviderSound(m_pDragNode, APPARATUS_SOUND_OBJ_PICKED_UP);
}

void CLoc21CoffeeMaker::OnPlaceWorkDone(int place)
{
  if (CItemNode* node = FindPlaceNode(place))
    for (const SItemRecord& held : node->GetItemData().m_held)
      ShowFinishingEffects(place, true, held.item);
}

// A level of -1 on an effect fits any level. One marked -1 for the ingredient and 2 for the
// machine plays for every cup on a level 2 machine. The effects of the place hide first, so a null
// item leaves them hidden.
void CLoc21CoffeeMaker::ShowFinishingEffects(int place, bool force, const COutputItem* item)
{
  for (IObject* effect : m_lFinishingEffects) {
    if (GetPropertyPlaceNR(effect) != place)
      continue;
    effect->SetVisible(false);
    if (!item)
      continue;
    const int ingredientLevel = GetPropertyIngredientUpgrade(effect);
    const int level = GetPropertyApparatusUpgrade(effect);
    if ((ingredientLevel == -1 || ingredientLevel == item->GetUpgradeLevel()) &&
        (level == -1 || level == GetUpgradeLevel())) {
      effect->SetVisible(true);
      StartPartEmitter(effect, force);
    }
  }
}

void CLoc21CoffeeMaker::ShowOutputParts(const COutputItem* item, int place)
{
  if (!item)
    return;
  if (item->m_eOutput == COutputItem::OUTPUT_INGREDIENT) {
    ShowOutputPart(static_cast<const CIngredient*>(item), "", place);
    return;
  }
  // A dish has no picture of its own here; its ingredient components are shown one after another,
  // and nested dishes are passed over.
  for (const SItemRecord& component : static_cast<const CDish*>(item)->m_components)
    if (component.item && component.item->m_eOutput == COutputItem::OUTPUT_INGREDIENT)
      ShowOutputPart(static_cast<const CIngredient*>(component.item), "", place);
}

void CLoc21CoffeeMaker::ShowOutputPart(const CIngredient* ingredient, const char* part, int place)
{
  CItemNode* node = FindPlaceNode(place);
  auto parts = m_mOutputParts.find(place);
  if (!ingredient || !node || parts == m_mOutputParts.end())
    return;
  // All four must agree: ingredient level, machine level, part name and ingredient name.
  for (IObject* object : parts->second)
    if (GetPropertyIngredientUpgrade(object) == ingredient->GetUpgradeLevel() &&
        GetPropertyApparatusUpgrade(object) == GetUpgradeLevel() && Is(GetPropertyApparatusPart(object), part) &&
        Is(GetPropertyIngredientLoc(object, GetLocationNr()), ingredient->GetName())) {
      object->SetVisible(true);
      node->GetItemData().m_pOutputObject = object;
    }
}

void CLoc21CoffeeMaker::HideOutputParts(int place)
{
  if (auto parts = m_mOutputParts.find(place); parts != m_mOutputParts.end())
    for (IObject* object : parts->second)
      object->SetVisible(false);
}

void CLoc21CoffeeMaker::PlayProviderSound(CItemNode* node, int sound)
{
  if (!node)
    return;
  const auto& objects = node->GetItemData().m_objects;
  // Only the first visible picture is asked. If none is visible, or no appliance provides its
  // ingredient, there is no sound.
  auto shown = std::find_if(objects.begin(), objects.end(), [](const SItemObject* r) { return r->visible; });
  if (shown == objects.end())
    return;
  if (CApparatus* provider = FindProvider(m_pcLocationData, IngredientOfPart(*this, (*shown)->object), false))
    provider->PlaySound(sound, true);
}

} // namespace Ovenfly
