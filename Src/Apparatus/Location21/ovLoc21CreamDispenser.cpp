/*
 * Runs a finishing station that works with one of several input ingredients at a time.
 * ParseEquipmentXML collects the inputs and BindLayoutObject files the output scenes under them. A
 * drop accepted by OnPointerUp sets m_pCurrentInput, which ShowInputParts and UpdatePlace then
 * read to choose the scene and the finished dish. TakeItem copies that dish to the drag node and
 * hides the scenes again. The restaurant 7 base class does the timing and the acceptance, so most
 * overrides here call it and then adjust the pictures.
 */
#include "Src/Apparatus/Location21/ovLoc21CreamDispenser.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Location7/ovLoc7CoffeeParts.h"
#include "Src/Apparatus/Location21/ovLoc21Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

// Compares pointers, so the item must hold the very same ingredient object and not just one of the
// same name.
bool Holds(const CItemData& item, const COutputItem* ingredient)
{
  return std::any_of(item.m_held.begin(), item.m_held.end(),
                     [ingredient](const SItemRecord& held) { return held.item == ingredient; });
}

} // namespace

CLoc21CreamDispenser::~CLoc21CreamDispenser()
{
  // The containers hold bare pointers, so clearing them destroys none of the objects they point
  // to.
  m_mInputParts.clear();
  m_lInputIngredients.clear();
  m_lHeldResources.clear();
}

bool CLoc21CreamDispenser::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  if (Is(part, "Output")) {
    // An "Output" part whose ingredient the location does not know is left out of the map, so
    // ShowInputParts never changes its visibility.
    if (CIngredient* ingredient = IngredientOfPart(*this, object))
      m_mInputParts[ingredient].push_back(object);
  } else if (Is(part, "DragableItem")) {
    BindDragPicture(object, kitchen);
  } else {
    CLoc7CreamDispenser::BindLayoutObject(object, kitchen);
  }
  return false;
}

void CLoc21CreamDispenser::BindDragPicture(IObject* object, L::CLayout2D* kitchen)
{
  if (!m_pDragNode)
    return;
  CItemData& item = m_pDragNode->GetItemData();
  // A sub-layout is recorded as an ingredient picture below but does not become the node's output
  // object.
  if (object->GetTypeID() != L::OBJECT_LAYOUT2D)
    item.m_pOutputObject = object;
  object->SetVisible(false);
  item.ShowIngredientObject(object);
  // The flag lets only the first bound picture attach the node's drawing; later ones are just
  // added to the item.
  if (!m_pDragNode->m_bRenderBound) {
    m_pDragNode->m_bRenderBound = true;
    if (kitchen)
      AttachSubstituteDelegate(kitchen, object, m_pDragNode->GetRenderFunction());
  }
  AcquireSubLayout(object);
}

void CLoc21CreamDispenser::HideDragPictures()
{
  if (m_pDragNode)
    for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
      if (record->object)
        record->object->SetVisible(false);
}

void CLoc21CreamDispenser::RefreshPresentation()
{
  CLoc7CreamDispenser::RefreshPresentation();
  // Hiding follows the base call so that it has the last word on the drag pictures.
  HideDragPictures();
}

void CLoc21CreamDispenser::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  ParseProducerEquipment(*this, element);
  const std::vector<CIngredient*> inputs = ParseInputIngredients(element, m_pcLocationData);
  m_lInputIngredients.insert(m_lInputIngredients.end(), inputs.begin(), inputs.end());
}

void CLoc21CreamDispenser::ReleaseResources()
{
  // Objects go back only while m_bResourcesHeld is set, but the list is emptied either way, so the
  // next acquire starts from an empty one.
  if (m_bResourcesHeld)
    for (const IObject* object : m_lHeldResources)
      ReleaseObjectResource(object, false, true);
  m_lHeldResources.clear();
  CLoc7CreamDispenser::ReleaseResources();
}

void CLoc21CreamDispenser::AcquireResources()
{
  // Without the m_bResourcesHeld test a second call would request the same pictures again and list
  // them twice.
  if (m_pcUpgrade && !m_bResourcesHeld) {
    for (CIngredient* input : m_lInputIngredients) {
      const int level = input->GetUpgradeLevel();
      // Only pictures of the input's present level are requested, from the scenes of every machine
      // level. An input at level 2 gets the children marked 2. An input without scenes gets an
      // empty map entry and the loop does nothing.
      for (const IObject* scene : m_mInputParts[input])
        for (IObject* child : GetSceneChildren(scene))
          if (GetPropertyIngredientUpgrade(child) == level) {
            RequestLayoutPart(child);
            m_lHeldResources.push_back(child);
          }
      const int index = m_pcLocationData ? m_pcLocationData->GetIngredientIndex(input->GetName()) : -1;
      if (m_pDragNode)
        for (const SItemObject* record : m_pDragNode->GetItemData().m_objects)
          if (record->object && record->ingredientUpgrade == level && record->ingredientIndex == index) {
            RequestLayoutPart(record->object);
            m_lHeldResources.push_back(record->object);
          }
    }
  }
  CLoc7CreamDispenser::AcquireResources();
}

void CLoc21CreamDispenser::OnItemUsed(int place)
{
  CLoc7CreamDispenser::OnItemUsed(place);
  ShowInputParts(nullptr, false);
}

bool CLoc21CreamDispenser::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  // The base class decides whether the drop counts; on a refusal the current input and its
  // pictures stay as they are.
  if (!CLoc7CreamDispenser::OnPointerUp(point, dragged))
    return false;
  // A dish without an input keeps the one chosen before.
  auto* node = dynamic_cast<CItemNode*>(dragged);
  if (CIngredient* input = node ? FirstInputOf(node->GetItemData().m_pOutputItem, m_lInputIngredients) : nullptr) {
    // Must be set before ShowInputParts, which takes the scene from m_pCurrentInput and not from
    // its argument.
    m_pCurrentInput = input;
    StartInputEmitter(input);
    ShowInputParts(input, true);
  }
  return true;
}

void CLoc21CreamDispenser::ResetForLevel()
{
  m_fSoundTimer = 0.0f;
  // Calls the CCooker version directly and skips the restaurant 7 reset, which is why the sound
  // timer and the emitters are handled here.
  CCooker::ResetForLevel();
  HideDragPictures();
  StopActiveEmitters(1);
}

void CLoc21CreamDispenser::InterruptActiveEffects()
{
  for (const IObject* effect : m_lActiveEffects)
    InterruptPartEffect(effect);
}

void CLoc21CreamDispenser::UpdatePlace(CItemNode* node, int stage)
{
  CItemData& item = node->GetItemData();
  // Only a dish made from the current input turns into that input's output.
  COutputItem* made = nullptr;
  // The output is looked up before the base call, from the item as it stood on entry, and applied
  // after it, so it replaces whatever output the base class leaves.
  if (m_pCurrentInput && Holds(item, m_pCurrentInput))
    for (COutputItem* output : m_lOutputs) {
      // An output fits when it is the input itself or has it in its recipe. The loop runs to the
      // end, so with two fitting outputs the later one in m_lOutputs is taken.
      const auto* dish = dynamic_cast<const CDish*>(output);
      if (output == m_pCurrentInput ||
          (dish && std::any_of(dish->m_components.begin(), dish->m_components.end(),
                               [this](const SItemRecord& c) { return c.item == m_pCurrentInput; })))
        made = output;
    }
  CLoc7CreamDispenser::UpdatePlace(node, stage);
  InterruptActiveEffects();
  if (made) {
    // The new output goes in first because the two refreshes below work on the item that holds it.
    item.m_pOutputItem = made;
    FillItemOutputs(item);
    item.UpdateAcceptedItems();
  }
  // From here the scene shows the pictures named for the base ingredient, still at the level of
  // the current input.
  ShowInputParts(m_pcBaseIngredient, true);
}

void CLoc21CreamDispenser::ResomeCooker(int place)
{
  CLoc7CreamDispenser::ResomeCooker(place);
  if (place > 0)
    ShowInputParts(m_pcBaseIngredient, true);
}

void CLoc21CreamDispenser::TakeItem(CItemNode* place)
{
  InterruptActiveEffects();
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  m_pDragNode->m_bActive = true;
  place->m_bActive = false;
  if (IsAutomaticModeOn())
    PlayEntrySound(APPARATUS_SOUND_OBJ_PICKED_UP);
  // ShowInputParts pointed place 1's output object at the visible scene, so the drag starts where
  // that scene stands.
  const IObject* display = from.m_pOutputObject;
  const Vector2 at = display ? display->GetOffset() : Vector2{};
  // Divides the offset by the object's own scale on each axis. A display at x 120 gives a picture
  // of scale 0.5 the offset 240. An axis with scale 0 keeps the plain value, which avoids a
  // division by zero.
  auto offsetOf = [&at](IObject* object) {
    const Vector2 scale = object->GetScale();
    object->SetOffset({scale.x != 0.0f ? at.x / scale.x : at.x, scale.y != 0.0f ? at.y / scale.y : at.y});
  };
  if (IObject* shown = to.m_pOutputObject) {
    offsetOf(shown);
    shown->SetVisible(false);
  }
  m_pDragNode->m_home = at;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  // All records go off first, so that only pictures of ingredients held now come back on in the
  // next loop.
  for (SItemObject* record : to.m_objects)
    record->visible = false;
  for (const SItemRecord& held : to.m_held)
    to.ShowItemSprites(held);
  for (SItemObject* record : to.m_objects)
    if (record->object) {
      offsetOf(record->object);
      record->placed = false;
      record->UpdateTransform({0.0f, 0.0f});
    }
  ShowInputParts(nullptr, false);
}

void CLoc21CreamDispenser::ShowInputParts(const CIngredient* ingredient, bool show)
{
  // Every scene is hidden before one is chosen, so at most one shows, and each early return below
  // leaves none.
  for (const auto& [input, parts] : m_mInputParts)
    for (IObject* part : parts)
      part->SetVisible(false);
  if (!show || !m_pCurrentInput)
    return;
  const std::vector<IObject*>& parts = m_mInputParts[m_pCurrentInput];
  // The scene must match the machine's level and its children the input's level. With the machine
  // at 2 and the input at 1, the scene marked 2 opens and shows only children marked 1 that carry
  // the ingredient's name. A null ingredient leaves the scene visible with all children hidden.
  auto scene = std::find_if(parts.begin(), parts.end(),
                            [this](const IObject* part) { return GetPropertyApparatusUpgrade(part) == GetUpgradeLevel(); });
  if (scene == parts.end() || (*scene)->GetTypeID() != L::OBJECT_LAYOUT2D)
    return;
  if (CItemNode* first = FindPlaceNode(1))
    first->GetItemData().m_pOutputObject = *scene;
  (*scene)->SetVisible(true);
  for (IObject* child : GetSceneChildren(*scene))
    child->SetVisible(ingredient && Is(GetPropertyIngredientLoc(child, GetLocationNr()), ingredient->GetName()) &&
                      GetPropertyIngredientUpgrade(child) == m_pCurrentInput->GetUpgradeLevel());
}

void CLoc21CreamDispenser::StartInputEmitter(const CIngredient* ingredient)
{
  // Starts the first effect whose two level marks fit the ingredient and the machine, then stops
  // looking; the ingredient's name plays no part in the match.
  for (IObject* effect : m_lActiveEffects) {
    Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect);
    if (!emitter || GetPropertyIngredientUpgrade(effect) != ingredient->GetUpgradeLevel() ||
        GetPropertyApparatusUpgrade(effect) != GetUpgradeLevel())
      continue;
    effect->SetVisible(true);
    emitter->SetLoopMode(1);
    emitter->Play();
    return;
  }
}

} // namespace Ovenfly
