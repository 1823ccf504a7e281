/*
 * Cuts a dropped ingredient by counted taps and gives the result out by drag. OnPointerUp puts an
 * accepted item on a free place and prepares its pictures and tap effects; OnTap passes taps to
 * CountTap until the last cut stage sets the cook stage to 2, and from then on starts a pick-up.
 * The board has one m_sIngredient, m_iCutStage and m_iTaps, which the placing, cutting and
 * returning methods share. After a drag either OnItemArrived shows the item again at its last
 * stage or OnItemUsed empties the place.
 */
#include "Src/Apparatus/Location19/ovLoc19CuttingBoard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <tinyxml2.h>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::MagicParticles::CEmitter;

namespace {

constexpr int kBoardStatisticLocation = 19;
constexpr int kBoardStatisticWord = 1345;

// A dish stands for its first component.
const COutputItem* FirstComponent(const COutputItem* item)
{
  if (!IsDish(item))
    return item;
  const auto& components = static_cast<const CDish*>(item)->m_components;
  // A dish without components stands for nothing, and BoardIngredientName turns that null into an
  // empty name.
  return components.empty() ? nullptr : components.front().item;
}

} // namespace

CLoc19CuttingBoard::~CLoc19CuttingBoard()
{
  m_lSelectionQuads.clear();
  m_mIngredientParts.clear();
  DestroyTapEffects();
}

const char* CLoc19CuttingBoard::IngredientOf(const IObject* object) const
{
  return GetPropertyIngredientLoc(object, GetLocationNr());
}

const char* CLoc19CuttingBoard::BoardIngredientName(const COutputItem* item)
{
  const COutputItem* named = FirstComponent(item);
  return named ? named->GetName() : "";
}

bool CLoc19CuttingBoard::HoldsBoardItem(const CItemNode* place)
{
  // PickUpItem sets m_bTakeable while the item is in the drag node, so a place whose item is being
  // dragged doesn't count as holding one.
  return place->m_bShown && place->m_bActive && !place->m_bTakeable && place->m_bEnabled;
}

bool CLoc19CuttingBoard::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() == L::OBJECT_EFFECT) {
    m_lEffects.push_back(object);
    return false;
  }
  // Sounds without an ApparatusSound property become the tap sounds, from which CountTap draws one
  // at random; the others go on to the base binding.
  if (object->GetTypeID() == L::OBJECT_SOUND && !*GetPropertyApparatusSound(object)) {
    m_lTapSounds.push_back(object);
    return false;
  }
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  // The order of these tests sorts the objects: zone, named part, picture of a board level.
  // Whatever is left counts as an ingredient picture and is filed under its ingredient's name.
  if (GetPropertySelectionZone(object)) {
    Quad quad;
    GetSelectionQuad(*object, quad.data());
    m_lSelectionQuads.push_back(quad);
  } else if (*GetPropertyApparatusPart(object)) {
    CCooker::BindLayoutObject(object, kitchen);
  } else if (GetPropertyApparatusUpgrade(object) >= 0) {
    object->SetVisible(true);
    m_lBoardUpgradeParts.push_back(object);
  } else {
    m_mIngredientParts[IngredientOf(object)].push_back(object);
  }
  return false;
}

void CLoc19CuttingBoard::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCooker::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* input = element->FirstChildElement("Input");
  if (!input)
    return;
  auto* location = dynamic_cast<CLocationData*>(m_pcLocationData);
  for (const tinyxml2::XMLElement* child = input->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const char* name = child->Attribute("Name");
    if (!name)
      continue;
    COutputItem* item = nullptr;
    // Dishes can be looked up only in a CLocationData, so with any other location data a "Dish"
    // input is logged and skipped.
    if (std::strcmp(child->Name(), "Dish") == 0)
      item = location ? location->FindDish(name) : nullptr;
    else if (std::strcmp(child->Name(), "Ingredient") == 0)
      item = m_pcLocationData ? m_pcLocationData->FindIngredient(name) : nullptr;
    else
      continue;
    if (item)
      m_lInputs.push_back(item);
    else
      Platform::System::LogTagged("Apparatus", "%s: input %s names nothing of the restaurant; skipped", GetName(),
                                  name);
  }
}

bool CLoc19CuttingBoard::AcceptsItem(const COutputItem* item) const
{
  if (!item)
    return false;
  for (const COutputItem* input : m_lInputs)
    if (input->m_eOutput == item->m_eOutput && input->m_sName == item->m_sName)
      return true;
  return false;
}

COutputItem* CLoc19CuttingBoard::FindOutputForInput(const COutputItem* item) const
{
  // The first output wins that either is the wanted ingredient or is a dish containing it; null
  // means that no output fits.
  const COutputItem* wanted = FirstComponent(item);
  for (COutputItem* output : m_lOutputs) {
    if (output == wanted)
      return output;
    if (IsDish(output)) {
      for (const SItemRecord& component : static_cast<const CDish*>(output)->m_components)
        if (component.item == wanted)
          return output;
    }
  }
  return nullptr;
}

void CLoc19CuttingBoard::ShowIngredientStage(const std::string& ingredient, int stage)
{
  // An empty name clears the whole board, whatever the stage.
  if (ingredient.empty()) {
    for (auto& [name, parts] : m_mIngredientParts)
      for (IObject* part : parts)
        part->SetVisible(false);
    return;
  }
  auto found = m_mIngredientParts.find(ingredient);
  if (found == m_mIngredientParts.end())
    return;
  // For ingredient pictures PlaceNR holds the cut stage, so stage 2 shows the parts with PlaceNR 2
  // and hides this ingredient's others. Pictures of other ingredients are not touched.
  for (IObject* part : found->second)
    part->SetVisible(GetPropertyPlaceNR(part) == stage);
}

void CLoc19CuttingBoard::ShowTapEffect(const Vector2& point, int tap)
{
  // The clones take turns: taps 0, 1, 2, 3 use clones 0, 1, 2, 0, so an effect can play on while
  // the next tap starts another.
  IObject* effect = m_apTapEffects[tap % 3];
  if (!effect)
    return;
  effect->SetVisible(true);
  effect->SetOffset(point);
  effect->Update();
  StartPartEffect(effect, false);
}

void CLoc19CuttingBoard::DestroyTapEffects()
{
  for (IObject*& effect : m_apTapEffects) {
    if (!effect)
      continue;
    // A clone inside a container has to leave through it, and a loose one is deleted directly.
    // Clearing the pointer makes a repeated call harmless and lets ShowTapEffect skip the slot.
    if (auto* container = dynamic_cast<L::CContainerObject*>(effect->GetParent()))
      container->RemoveChild(effect, true);
    else
      delete effect;
    effect = nullptr;
  }
}

void CLoc19CuttingBoard::CreateTapEffects(const std::string& ingredient)
{
  // The clones belong to the previous ingredient, so they go even if no template is found for the
  // new one.
  DestroyTapEffects();
  IObject* effectTemplate = nullptr;
  for (IObject* effect : m_lEffects)
    if (ingredient == GetPropertyApparatusState(effect)) {
      effectTemplate = effect;
      break;
    }
  if (!effectTemplate) {
    Platform::System::LogTagged("Apparatus", "%s: no tap effect for %s", GetName(), ingredient.c_str());
    return;
  }
  if (CEmitter* emitter = EmitterOf(effectTemplate))
    emitter->SetLoopMode(0);
  auto* container = dynamic_cast<L::CContainerObject*>(effectTemplate->GetParent());
  for (IObject*& clone : m_apTapEffects) {
    clone = effectTemplate->Clone();
    // Placed directly after the template, so the clones share its position in the drawing order.
    if (container)
      container->InsertChild(clone, container->IndexOfChild(effectTemplate) + 1);
  }
}

bool CLoc19CuttingBoard::HitTest(const Vector2& point) const
{
  for (const Quad& quad : m_lSelectionQuads)
    if (IsPointInQuad(point, quad.data()))
      return true;
  return false;
}

Vector2 CLoc19CuttingBoard::GetPartPosition(const char* part, int /*place*/)
{
  if (std::strcmp(part, "SelectionZone") == 0 && !m_lSelectionQuads.empty()) {
    const Quad& quad = m_lSelectionQuads.front();
    return {(quad[0].x + quad[2].x) * 0.5f, (quad[0].y + quad[2].y) * 0.5f};
  }
  return {0.0f, 0.0f};
}

int CLoc19CuttingBoard::GetLevelValue(int /*what*/, int level)
{
  const SApparatusUpgrade* upgrade = FindUpgrade(level);
  // The upgrade's CookingTime serves as taps per stage with its fraction cut off: 3.7 counts as 3
  // for each cut stage. An unknown level gives 0.
  return upgrade ? Zarn::SaturatingCast<int>(kCutStages * std::trunc(double(upgrade->CookingTime))) : 0;
}

void CLoc19CuttingBoard::GetInfoValue(int* value, const char* info)
{
  *value = -1;
  if (std::strcmp(info, "TapsRequired") != 0)
    return;
  // The table is a member because its reference leaves this method; a local one would be gone on
  // return. The next request replaces it.
  m_infoTable = Ulmara::CLuaTable();
  m_infoTable.SetString("TapsRequired", std::to_string(TapsRequired()).c_str());
  *value = m_infoTable.GetRef();
}

bool CLoc19CuttingBoard::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  // The item is tested where its picture is drawn, not where the pointer is: the grab offset set
  // at pick-up is added back.
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  if (!HitTest(at) || !m_bEnabled)
    return false;
  CItemData& source = dragged->GetItemData();
  // Burned items, stage 3, are refused even if the board lists them as input.
  if (source.m_iCookStage == 3 || !AcceptsItem(source.m_pOutputItem))
    return false;
  CItemNode* place = nullptr;
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_bShown && !node->m_bActive && !node->m_bTakeable && node->m_bEnabled) {
      place = node;
      break;
    }
  if (!place)
    return false;
  CItemData& item = place->GetItemData();
  place->m_bActive = true;
  item.m_iCookStage = 0;
  item.m_pOutputItem = FindOutputForInput(source.m_pOutputItem);
  // The pictures follow the item that was dropped, while m_pOutputItem above is what the board
  // will give out.
  m_sIngredient = BoardIngredientName(source.m_pOutputItem);
  // m_iTaps needs no reset after a finished item, since CountTap zeroes it at the end of each
  // stage.
  m_iCutStage = 0;
  ShowIngredientStage(m_sIngredient, 0);
  CreateTapEffects(m_sIngredient);
  ReportPlaced(item, place->GetPlaceNumber(), source);
  return true;
}

void CLoc19CuttingBoard::ReportPlaced(const CItemData& item, int number, CItemData& source)
{
  SendApparatusEvent(EUserEventType::Placed, item.m_pOutputItem, number);
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  if (!source.m_held.empty())
    if (CApparatus* heap = FindByBaseIngredient(m_pcLocationData, source.m_held.front().item))
      heap->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem, number);
  ResetTakeMoneyOrder();
  // OnPointerUp takes only items in the dragged state, so this change also keeps the same item
  // from being placed twice.
  source.m_eNodeState = ITEM_NODE_USED;
}

int CLoc19CuttingBoard::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (!HitTest(point))
    return kTapNotHandled;
  for (CItemNode* place : m_lPlaceNodes) {
    if (!HoldsBoardItem(place))
      continue;
    // A cook stage other than 0 means that cutting is finished. The pick-up claims the tap, while
    // a cutting tap runs on to the end of the loop and returns kTapNotHandled.
    if (place->GetItemData().m_iCookStage != 0) {
      StartPickUp(place, point, dragSlot);
      return kTapDragStarted;
    }
    CountTap(place, point);
  }
  return kTapNotHandled;
}

void CLoc19CuttingBoard::StartPickUp(CItemNode* place, const Vector2& point, IItemNode** dragSlot)
{
  // An item still in the drag node is sent home first. OnItemArrived must run before Reset,
  // because it needs the place number the node holds.
  if (m_pDragNode->m_bActive) {
    if (IObject* substitute = m_pDragNode->GetItemData().m_pOutputObject)
      substitute->SetVisible(false);
    OnItemArrived(m_pDragNode->GetPlaceNumber());
    m_pDragNode->Reset();
  }
  if (dragSlot)
    *dragSlot = m_pDragNode;
  PickUpItem(place);
  const IObject* substitute = place->GetItemData().m_pOutputObject;
  if (g_bMouseInput) {
    // With a mouse the picture keeps its distance to the pointer and doesn't jump: a picture at
    // 0.42 grabbed at 0.40 gets an offset of 0.02.
    const Vector2 offset = substitute ? substitute->GetOffset() : point;
    m_pDragNode->m_grabOffset = {offset.x - point.x, offset.y - point.y};
  } else {
    // Lifted above the finger.
    const float height = substitute ? substitute->GetSize().y : 0.0f;
    // A height of 0.3 gives 0.075 + 0.035 = 0.11. The clamp keeps the lift between 0.1 and 0.125,
    // and an item without a picture gets 0.1.
    m_pDragNode->m_grabOffset = {0.0f, std::clamp(0.25f * height, 0.065f, 0.09f) + 0.035f};
  }
  OnDragStarted();
  SendApparatusEvent(EUserEventType::DragStarted, place->GetItemData().m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
}

void CLoc19CuttingBoard::CountTap(CItemNode* place, const Vector2& point)
{
  // Called before the count goes up, so the first tap of a stage uses clone 0.
  ShowTapEffect(point, m_iTaps);
  if (!m_lTapSounds.empty() && m_pcGameData) {
    IObject* sound = m_lTapSounds[RandomRange(0, int(m_lTapSounds.size()) - 1)];
    m_pcGameData->GetSoundLoader()->PlaySoundObject(static_cast<L::CSoundObject*>(sound), nullptr, 0);
  }
  ++m_iTaps;
  CItemData& item = place->GetItemData();
  const int number = place->GetPlaceNumber();
  // The event carries the taps since the item was placed: with 3 taps per stage, the second tap of
  // stage 1 reports 3 * 1 + 2 = 5.
  SendApparatusEvent(EUserEventType::EventApparatusStateChanged, "Taps", TapsPerStage() * m_iCutStage + m_iTaps);
  if (m_iTaps == TapsPerStage()) {
    ++m_iCutStage;
    m_iTaps = 0;
    ShowIngredientStage(m_sIngredient, m_iCutStage);
    if (m_iCutStage == kCutStages) {
      // Stage 2 ends the cutting: OnTap starts a drag from now on, and Update begins to update the
      // place.
      item.m_iCookStage = 2;
      item.m_eCondition = m_iStage;
      if (IsDish(item.m_pOutputItem)) {
        // The components become held items, because a plate takes over what the item holds.
        for (const SItemRecord& component : static_cast<const CDish*>(item.m_pOutputItem)->m_components)
          item.AddItem(component);
      } else if (item.m_pOutputItem) {
        // A cut ingredient is what a plate receives from it: holding nothing,
        // it would vanish there.
        SItemRecord cut;
        cut.item = item.m_pOutputItem;
        cut.condition = m_iStage;
        item.AddItem(cut);
      }
      SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, number);
    }
  }
  // Counts every cutting tap, not every finished item, and only in restaurant 19.
  if (GetLocationNr() == kBoardStatisticLocation)
    AddKitchenCounter(kBoardStatisticWord, 1.0f);
}

void CLoc19CuttingBoard::PickUpItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  // Copied before the flags and pictures change, so the drag node receives the finished item with
  // all it holds.
  from.CopyTo(to);
  m_pDragNode->m_bActive = true;
  place->m_bActive = false;
  // The board's visible picture stands for the place.
  IObject* substitute = from.m_pOutputObject;
  bool found = false;
  for (auto& [name, parts] : m_mIngredientParts)
    for (IObject* part : parts)
      if (part->IsVisible()) {
        substitute = part;
        found = true;
        break;
      }
  // If no picture is visible and none is remembered, the first ingredient's first picture is used,
  // so that the drag has a home position.
  if (!found && !substitute && !m_mIngredientParts.empty() && !m_mIngredientParts.begin()->second.empty())
    substitute = m_mIngredientParts.begin()->second.front();
  from.m_pOutputObject = substitute;
  const Vector2 home = substitute ? substitute->GetOffset() : Vector2{0.0f, 0.0f};
  m_pDragNode->m_home = home;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  // Hiding must wait until here, as the search above recognises the board's picture by its
  // visibility.
  ShowIngredientStage("", 0);
  const CIngredient* ingredient = m_pcLocationData ? m_pcLocationData->FindIngredient(m_sIngredient.c_str()) : nullptr;
  const int level = ingredient ? ingredient->GetUpgradeLevel() : -1;
  // Of the drag node's objects, those of the cut ingredient at its current upgrade level are shown
  // and moved to the board picture's position; if several match, the last becomes the output
  // object.
  for (SItemObject* record : to.m_objects) {
    record->visible = false;
    if (GetPropertyIngredientUpgrade(record->object) != level || m_sIngredient != IngredientOf(record->object))
      continue;
    record->visible = true;
    to.m_pOutputObject = record->object;
    record->UpdateTransform(home);
  }
  PlayIngredientHeapSound(m_sIngredient, APPARATUS_SOUND_OBJ_PICKED_UP);
}

void CLoc19CuttingBoard::PlayIngredientHeapSound(const std::string& ingredient, int sound) const
{
  if (m_pcLocationData)
    PlayBaseIngredientSound(m_pcLocationData, m_pcLocationData->FindIngredient(ingredient.c_str()), sound);
}

void CLoc19CuttingBoard::OnItemReleased(IItemNode* node)
{
  CCooker::OnItemReleased(node);
  SendApparatusEvent(EUserEventType::ItemReturned, node->GetItemData().m_pOutputItem, node->GetPlaceNumber());
}

void CLoc19CuttingBoard::OnItemArrived(int placeNumber)
{
  CItemNode* place = FindPlaceNode(placeNumber);
  if (!place)
    return;
  // Undoes the flags set by PickUpItem. The ingredient and cut stage were kept during the drag, so
  // the item reappears as it was cut.
  place->m_bTakeable = false;
  place->m_bActive = true;
  ShowIngredientStage(m_sIngredient, m_iCutStage);
  PlayIngredientHeapSound(m_sIngredient, APPARATUS_SOUND_OBJ_DROPED);
}

void CLoc19CuttingBoard::OnItemUsed(int placeNumber)
{
  CItemNode* place = FindPlaceNode(placeNumber);
  if (!place)
    return;
  place->m_bActive = false;
  // The empty name hides the pictures of all ingredients, so m_sIngredient may already be cleared,
  // as it is in ResetForLevel.
  ShowIngredientStage("", 0);
  ClearPlace(*place);
}

void CLoc19CuttingBoard::Update(const Vector2& pointer, float dt)
{
  // A place still being cut is not updated, since its progress comes from taps and not from time.
  for (CItemNode* place : m_lPlaceNodes)
    if (place->GetItemData().m_iCookStage != 0)
      place->Update(pointer, dt);
  if (m_pDragNode)
    m_pDragNode->Update(pointer, dt);
  for (IObject* effect : m_apTapEffects)
    if (effect)
      effect->Tick(dt);
  // Goes to CApparatus directly, past the CCooker update, so the cooker's own handling of time
  // isn't run here.
  CApparatus::Update(pointer, dt);
}

void CLoc19CuttingBoard::ResetForLevel()
{
  CCooker::ResetForLevel();
  ShowIngredientStage("", 0);
  m_iTaps = 0;
  m_iCutStage = 0;
  m_sIngredient.clear();
  // Runs after the shared counters are cleared and empties each place, including one whose item
  // was still on the board.
  for (CItemNode* place : m_lPlaceNodes)
    OnItemUsed(place->GetPlaceNumber());
  DestroyTapEffects();
  if (m_lSelectionQuads.empty())
    Platform::System::LogTagged("Apparatus", "%s: no selection zone; taps and drops never reach it", GetName());
}

void CLoc19CuttingBoard::ReleaseResources()
{
  // Works from the recorded list and not from the level filters, which could select other objects
  // after an upgrade.
  for (const IObject* object : m_lLoadedObjects)
    ReleaseObjectResource(object, false, true);
  m_lLoadedObjects.clear();
}

void CLoc19CuttingBoard::AcquireResources()
{
  auto request = [this](IObject* object) {
    RequestLayoutPart(object);
    m_lLoadedObjects.push_back(object);
  };
  for (IObject* part : m_lBoardUpgradeParts)
    if (GetPropertyApparatusUpgrade(part) == GetUpgradeLevel())
      request(part);
  for (IObject* sound : m_lTapSounds)
    request(sound);
  for (IObject* effect : m_lEffects)
    request(effect);
  for (auto& [name, parts] : m_mIngredientParts) {
    // Each ingredient has its own upgrade level, so the pictures are chosen per ingredient and not
    // by the board's level. A name the restaurant doesn't know requests nothing.
    const CIngredient* ingredient = m_pcLocationData ? m_pcLocationData->FindIngredient(name.c_str()) : nullptr;
    for (IObject* part : parts)
      if (ingredient && GetPropertyIngredientUpgrade(part) == ingredient->GetUpgradeLevel())
        request(part);
  }
  if (!m_pDragNode)
    return;
  // The drag node has its own picture objects, which need requesting as well, or the dragged item
  // would lack the resources for its current level.
  for (const SItemObject* record : m_pDragNode->GetItemData().m_objects) {
    const CIngredient* ingredient =
        m_pcLocationData ? m_pcLocationData->FindIngredient(IngredientOf(record->object)) : nullptr;
    if (ingredient && GetPropertyIngredientUpgrade(record->object) == ingredient->GetUpgradeLevel())
      request(record->object);
  }
}

} // namespace Ovenfly
