/*
 * Runs a cutting board on which an item is chopped by tapping and then lifted off portion by
 * portion. OnPointerUp fills a free place, OnTap sends taps to Chop until the cut is done, and
 * later taps go through TakePortion to PickUpItem. The remaining portions of a place decide
 * between chopping and lifting, and keep the place closed to new items until they reach zero.
 * Lifting lowers that number, OnItemArrived raises it again, and OnItemUsed forgets the cut result
 * once none is left. Dishes are drawn by one Spine picture per portion, posed from their
 * components.
 */
#include "Src/Apparatus/Location22/ovLoc22CuttingBoard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovCursorOffsetAdjustment.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Apparatus/ovHeldItemAnimation.h"
#include "Src/Apparatus/ovPlaceSlots.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZMath.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;

namespace {

// The stage at which a plain ingredient counts as cut. A dish is finished by the first stage
// change it makes.
constexpr int kFinishedStage = 3;
// The restaurant's highest level from which dishes may be cut.
constexpr int kDishCutLevel = 30;

// A picture with a count of -1 serves any portion. Otherwise the numbers must agree, so a count of
// 2 fits portion 2 alone.
bool AnyCountOr(const IObject* object, int portion)
{
  const int count = GetPropertyCount(object);
  return count == -1 || count == portion;
}

// The items a dish is made of; an ingredient stands for itself.
std::vector<const COutputItem*> ComponentsOf(const COutputItem* output)
{
  std::vector<const COutputItem*> components;
  if (!output)
    return components;
  if (output->m_eOutput != COutputItem::OUTPUT_DISH) {
    components.push_back(output);
    return components;
  }
  // Null entries are kept so that the indexes match those of the dish; callers test for them.
  for (const SItemRecord& record : static_cast<const CDish*>(output)->m_components)
    components.push_back(record.item);
  return components;
}

} // namespace

// Level 3 gives the skin name "03lvl". If the picture has no such skin, it keeps the one it wears.
void ApplyIngredientLevelSkin(IObject* spine, const COutputItem* item)
{
  Ulmara::CSpineAnimation* animation = AnimationOf(spine);
  if (!animation || !item)
    return;
  char skin[16];
  std::snprintf(skin, sizeof skin, "%02dlvl", item->GetUpgradeLevel());
  if (animation->FindSkin(skin))
    animation->SetSkin(skin);
}

// Place 0 means all places. The apparatus flag follows the call even when a single place is named.
void SetApparatusPlacesEnabled(CApparatus& apparatus, const std::vector<CItemNode*>& places, bool enabled, int place)
{
  // The qualified name bypasses the virtual call. The board's own SetEnabled lands in this
  // function, so a virtual call would come straight back here without end.
  apparatus.CApparatus::SetEnabled(enabled, place);
  apparatus.m_bEnabled = enabled;
  for (CItemNode* node : places)
    if (place == 0 || node->GetPlaceNumber() == place)
      node->m_bEnabled = enabled;
}

CLoc22CuttingBoard::SLoc22CutEffects::~SLoc22CutEffects() { m_mapRowByName.clear(); }

// Rows are given out in the order in which ingredients are first chopped, and remembered by name.
// Once they run out, kNoRow is stored as well, so the message is logged once for each name and not
// on each tap.
int CLoc22CuttingBoard::SLoc22CutEffects::GetIngredientIndex(const std::string& ingredient) const
{
  if (auto found = m_mapRowByName.find(ingredient); found != m_mapRowByName.end())
    return found->second;
  if (m_iNextRow >= kRows) {
    Platform::System::LogTagged("Apparatus", "cutting board: no chop effect row left for %s; it plays none",
                                ingredient.c_str());
    return m_mapRowByName[ingredient] = kNoRow;
  }
  return m_mapRowByName[ingredient] = m_iNextRow++;
}

CLoc22CuttingBoard::~CLoc22CuttingBoard() = default;

// Finds the ingredient that makes a dish something this board can cut. Null also covers plain
// ingredients, so callers use the result to tell the dish path from the ingredient path.
const CIngredient* CLoc22CuttingBoard::FindDishIngredient(const COutputItem* output) const
{
  if (!output || output->m_eOutput != COutputItem::OUTPUT_DISH)
    return nullptr;
  for (const COutputItem* component : ComponentsOf(output))
    for (const CIngredient* dishIngredient : m_vecDishIngredients)
      if (component == dishIngredient)
        return dishIngredient;
  return nullptr;
}

// The ingredient's "CutPortions" value, with 1 in place of a missing, zero or negative one: 4
// stays 4, 0 becomes 1.
int CLoc22CuttingBoard::CutPortions(const CIngredient* dishIngredient) const
{
  // Without a count the cut would leave nothing that could ever be taken.
  const auto found = m_mapCutPortions.find(dishIngredient);
  return found != m_mapCutPortions.end() && found->second > 0 ? found->second : 1;
}

// The board reads its cooking time as a number of taps, not as time that passes.
int CLoc22CuttingBoard::WholeCookingSeconds() const
{
  // At least one tap, or nothing could be cut; sums of stages stay in range.
  return std::clamp(Zarn::SaturatingCast<int>(GetCookingTime()), 1, std::numeric_limits<int>::max() / 4);
}

// Spine pictures and the sounds tied to an ingredient are kept here and do not reach the base
// board.
bool CLoc22CuttingBoard::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (IsSpine(object)) {
    m_vecSpineObjects.push_back(object);
    // SetUpPortionSpine moves the picture back to this position each time it lays out a dish.
    m_mapSpineOrigins[object] = object->GetPosition();
    return false;
  }
  if (object->GetTypeID() == L::OBJECT_SOUND && *IngredientOf(object)) {
    // One ingredient may own several sounds; PlayTapSound picks among them.
    m_mapTapSounds[IngredientOf(object)].push_back(object);
    return false;
  }
  return CLoc24CuttingBoard::BindLayoutObject(object, kitchen);
}

void CLoc22CuttingBoard::RegisterSpineEvents()
{
  CLoc24CuttingBoard::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
  m_vCursorAdjust = ReadCursorOffsetAdjustment(GetLocationNr(), GetName());
}

void CLoc22CuttingBoard::SetEnabled(bool enabled, int place)
{
  SetApparatusPlacesEnabled(*this, m_lPlaceNodes, enabled, place);
}

// Spreads the taps over the cut stages and gives what is left over to the later ones: 7 taps
// become {2, 2, 3} and 8 become {2, 3, 3}. With fewer than 3 taps the early stages get none, as in
// {0, 0, 1} for 1 tap, and Chop passes over those.
void CLoc22CuttingBoard::RefreshPresentation()
{
  CLoc24CuttingBoard::RefreshPresentation();
  const int n = WholeCookingSeconds();
  const int q = n / kCutStages;
  const int r = n % kCutStages;
  m_aStageTaps = {q, q + (r >= 2 ? 1 : 0), q + (r >= 1 ? 1 : 0)};
}

// Input children come in two kinds: an "Ingredient" is found by its "Name", a "Dish" by the
// ingredient it contains. The per-dish settings are therefore keyed by that ingredient and shared
// by all dishes that CutPortions and OnCutFinished trace back to it.
void CLoc22CuttingBoard::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CLoc24CuttingBoard::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* input = element->FirstChildElement("Input");
  if (!input)
    return;
  if (const char* audio = element->Attribute("UseSandwichAudioFromApparatus"))
    m_strSandwichAudioApparatus = audio;
  for (const tinyxml2::XMLElement* child = input->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const bool dish = std::strcmp(child->Name(), "Dish") == 0;
    const char* name = child->Attribute(dish ? "WithIngredient" : "Name");
    if (!dish && std::strcmp(child->Name(), "Ingredient") != 0)
      continue;
    const CIngredient* ingredient = name && m_pcLocationData ? m_pcLocationData->FindIngredient(name) : nullptr;
    if (!ingredient) {
      if (dish)
        Platform::System::LogTagged("Apparatus", "%s: dish input with ingredient %s names nothing of the restaurant",
                                    GetName(), name ? name : "(none)");
      continue;
    }
    if (!dish) {
      m_mapIngredientNames.emplace(ingredient, name);
      continue;
    }
    m_vecDishIngredients.push_back(ingredient);
    // A missing or unreadable number leaves 0 here, which CutPortions turns into one portion.
    int portions = 0;
    if (const char* text = child->Attribute("CutPortions"))
      std::sscanf(text, "%d", &portions);
    m_mapCutPortions[ingredient] = portions;
    const char* prefix = child->Attribute("PreparedItemPrefix");
    m_mapPreparedItemPrefix[ingredient] = prefix ? prefix : "";
  }
  // The board lays its dishes out: guests' bubbles find their pictures under it.
  for (COutputItem* output : m_lOutputs)
    if (output->m_eOutput == COutputItem::OUTPUT_DISH)
      static_cast<CDish*>(output)->m_pProducer = this;
}

// What the base board accepts passes first. Beyond that, a dish is taken when it contains one of
// the dish ingredients.
bool CLoc22CuttingBoard::AcceptsItem(const COutputItem* item) const
{
  if (CLoc24CuttingBoard::AcceptsItem(item))
    return true;
  if (!item || item->m_eOutput != COutputItem::OUTPUT_DISH)
    return false;
  // A dish that is among the board's own outputs is already a result of cutting and is not cut
  // again.
  if (std::find(m_lOutputs.begin(), m_lOutputs.end(), item) != m_lOutputs.end())
    return false;
  return FindDishIngredient(item) != nullptr;
}

// The name is the key for stage pictures, tap sounds and effect rows. An output with a single
// component goes by that component; a larger dish goes by the dish ingredient it contains.
std::string CLoc22CuttingBoard::GetCutIngredientName(CItemNode* place) const
{
  const COutputItem* output = place->GetItemData().m_pOutputItem;
  const std::vector<const COutputItem*> components = ComponentsOf(output);
  if (components.size() == 1 && components.front())
    return components.front()->GetName();
  const CIngredient* dishIngredient = FindDishIngredient(output);
  return dishIngredient ? dishIngredient->GetName() : "";
}

IObject* CLoc22CuttingBoard::FindCutStageObject(const std::string& name, int place, int stage, int ingredientLevel,
                                                int apparatusLevel, int portion)
{
  const auto found = m_mapStageObjects.find(name);
  if (found == m_mapStageObjects.end())
    return nullptr;
  for (IObject* object : found->second)
    if (AnyCountOr(object, portion) && GetPropertyIngredientUpgrade(object) == ingredientLevel &&
        GetPropertyApparatusUpgrade(object) == apparatusLevel && GetPropertyStateNr(object) == stage &&
        GetPropertyPlaceNR(object) == place)
      return object;
  return nullptr;
}

// There is no ingredient level to match here, unlike in FindCutStageObject: one Spine picture
// serves the levels, and SetUpPortionSpine puts the right skin on it.
IObject* CLoc22CuttingBoard::FindPortionSpine(const std::string& name, int place, int stage, int apparatusLevel,
                                              int portion) const
{
  for (IObject* object : m_vecSpineObjects)
    if (AnyCountOr(object, portion) && GetPropertyApparatusUpgrade(object) == apparatusLevel &&
        GetPropertyStateNr(object) == stage && GetPropertyPlaceNR(object) == place && name == IngredientOf(object))
      return object;
  return nullptr;
}

// Does nothing for a picture without a Spine animation or an output that is not a dish for this
// board, so callers may pass whatever picture they found.
void CLoc22CuttingBoard::SetUpPortionSpine(IObject* spine, CItemNode* place)
{
  const COutputItem* output = place->GetItemData().m_pOutputItem;
  Ulmara::CSpineAnimation* animation = AnimationOf(spine);
  if (!animation || !FindDishIngredient(output))
    return;
  // The pose is cleared before the skin and the position are set, so nothing of the dish shown
  // before stays on the picture.
  animation->SetToSetupPose();
  animation->ClearAnimation();
  const std::vector<const COutputItem*> components = ComponentsOf(output);
  ApplyIngredientLevelSkin(spine, components.empty() ? nullptr : components.front());
  if (auto origin = m_mapSpineOrigins.find(spine); origin != m_mapSpineOrigins.end())
    spine->SetPosition(origin->second);
  spine->Update();
  const CIngredient* dishIngredient = FindDishIngredient(output);
  LayOutDishOnSpine(spine, dishIngredient, output,
                    GetPropertyStateNr(spine) == 1 && std::strcmp(dishIngredient->GetName(), "SandwichBread") == 0);
}

// Poses each component on the picture under its index in the dish. In sandwich mode the name of
// the filling is passed along, provided it is clear which one is meant.
void CLoc22CuttingBoard::LayOutDishOnSpine(IObject* spine, const CIngredient* dishIngredient, const COutputItem* output,
                                           bool sandwich) const
{
  const std::vector<const COutputItem*> components = ComponentsOf(output);
  std::string extra;
  if (sandwich) {
    int found = 0;
    for (const COutputItem* component : components)
      if (auto name = m_mapIngredientNames.find(static_cast<const CIngredient*>(component));
          name != m_mapIngredientNames.end()) {
        extra = name->second;
        ++found;
      }
    // The name counts when exactly one component is a listed input ingredient. With two of them,
    // or none, no name is passed on.
    if (found != 1)
      extra.clear();
  }
  for (std::size_t i = 0; i < components.size(); ++i)
    if (components[i])
      PlayHeldItemAnimation(spine, components[i], dishIngredient, "Grill", int(i), extra.c_str());
}

// Prepares a guest's bubble. Unlike SetUpPortionSpine it leaves the picture's position alone,
// since that belongs to the bubble, and it always asks for sandwich mode.
void CLoc22CuttingBoard::LayoutDish(SRequestVisual& visual)
{
  const CIngredient* dishIngredient = FindDishIngredient(visual.dish);
  if (!dishIngredient || !visual.object || visual.object->GetTypeID() != L::OBJECT_SPINEANIM)
    return;
  // Hides the other records, so the dish is shown by its Spine picture alone.
  for (const auto& record : visual.records)
    record->visible = record->object == visual.object;
  Ulmara::CSpineAnimation* animation = AnimationOf(visual.object);
  if (!animation)
    return;
  animation->ClearAnimation();
  const std::vector<const COutputItem*> components = ComponentsOf(visual.dish);
  ApplyIngredientLevelSkin(visual.object, components.empty() ? nullptr : components.front());
  animation->SetToSetupPose();
  LayOutDishOnSpine(visual.object, dishIngredient, visual.dish, true);
}

// Shows as many portions as remain, counted from the highest number down: with 4 portions and 2
// remaining, 4 and 3 are visible and 1 and 2 are gone.
void CLoc22CuttingBoard::RefreshPortionSpines(CItemNode* place)
{
  const CIngredient* dishIngredient = FindDishIngredient(place->GetItemData().m_pOutputItem);
  const int* remaining = PlaceSlotOf(m_aRemainingPortions, place->GetPlaceNumber(), GetName());
  if (!dishIngredient || !remaining)
    return;
  const std::string name = GetCutIngredientName(place);
  const int portions = CutPortions(dishIngredient);
  // All portions are hidden before the first is shown. A picture with a count of -1 answers for
  // several portions, and hiding in the same pass would switch it off again.
  for (int portion = 1; portion <= portions; ++portion)
    if (IObject* spine = FindPortionSpine(name, place->GetPlaceNumber(), 1, GetUpgradeLevel(), portion))
      spine->SetVisible(false);
  for (int portion = portions; portion > portions - *remaining && portion >= 1; --portion)
    if (IObject* spine = FindPortionSpine(name, place->GetPlaceNumber(), 1, GetUpgradeLevel(), portion)) {
      spine->SetVisible(true);
      SetUpPortionSpine(spine, place);
    }
}

// Picks the output that the held items now make up. An output fits when all of its components are
// held, and further held items do not rule it out.
void CLoc22CuttingBoard::RecomputePlaceOutput(CItemNode* place)
{
  CItemData& item = place->GetItemData();
  auto held = [&item](const COutputItem* component) {
    return std::any_of(item.m_held.begin(), item.m_held.end(),
                       [component](const SItemRecord& record) { return record.item == component; });
  };
  COutputItem* best = nullptr;
  for (COutputItem* output : m_lOutputs) {
    const std::vector<const COutputItem*> components = ComponentsOf(output);
    if (components.empty() || !std::all_of(components.begin(), components.end(), held))
      continue;
    const bool ingredient = output->m_eOutput != COutputItem::OUTPUT_DISH;
    // Between two dishes that fit, the one with fewer components is preferred, so one of 2
    // replaces one of 3. With equal numbers the earlier stays.
    if (!best || best->m_eOutput != COutputItem::OUTPUT_DISH || ingredient ||
        components.size() < ComponentsOf(best).size())
      best = output;
  }
  // A cut that no output describes keeps the item it was.
  if (best)
    item.m_pOutputItem = best;
}

// Moves one portion from one stage to another, for plain pictures and Spine pictures alike. Where
// no picture exists for the new stage, the item keeps its output object.
void CLoc22CuttingBoard::ShowStagePictures(CItemNode* place, int from, int to, int ingredientLevel, int portion)
{
  const std::string name = GetCutIngredientName(place);
  const int number = place->GetPlaceNumber();
  const int level = GetUpgradeLevel();
  CItemData& item = place->GetItemData();
  if (IObject* old = FindCutStageObject(name, number, from, ingredientLevel, level, portion))
    old->SetVisible(false);
  if (IObject* shown = FindCutStageObject(name, number, to, ingredientLevel, level, portion)) {
    shown->SetVisible(true);
    item.m_pOutputObject = shown;
  }
  // The Spine pictures come second, so a Spine picture ends up as the output object when both
  // kinds exist.
  if (IObject* old = FindPortionSpine(name, number, from, level, portion))
    old->SetVisible(false);
  if (IObject* shown = FindPortionSpine(name, number, to, level, portion)) {
    shown->SetVisible(true);
    SetUpPortionSpine(shown, place);
    item.m_pOutputObject = shown;
  }
}

// Puts a dragged item on the free place beneath it. The refusals come before the first change, so
// false leaves the item in hand and the place as it was.
bool CLoc22CuttingBoard::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  if (!m_bEnabled || !dragged)
    return false;
  CItemData& source = dragged->GetItemData();
  const COutputItem* output = source.m_pOutputItem;
  if (source.m_eNodeState != ITEM_NODE_DRAGGED || source.m_iCookStage == 1 || source.m_iCookStage == 3 || !output)
    return false;
  const bool dish = output->m_eOutput == COutputItem::OUTPUT_DISH;
  if (dish) {
    const SLocationSave* block = m_pcGameData ? m_pcGameData->GetCurrentLocationSave() : nullptr;
    // At a highest level of 29 a dish is refused, at 30 it is accepted. Without save data it is
    // refused too.
    if (!block || block->highestLevel < kDishCutLevel)
      return false;
  }
  if (!AcceptsItem(output))
    return false;
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  // A place still handing out portions takes nothing new.
  CItemNode* place = FreePlaceAt(at, [this](CItemNode& node) {
    const int* remaining = PlaceSlotOf(m_aRemainingPortions, node.GetPlaceNumber(), GetName());
    // The size test protects the writes below, which index the stage and tap vectors with number -
    // 1.
    return remaining && *remaining == 0 && std::size_t(node.GetPlaceNumber()) <= m_vecPlaceStage.size();
  });
  if (!place)
    return false;
  const int number = place->GetPlaceNumber();
  CItemData& item = place->GetItemData();
  place->m_bActive = true;
  source.CopyTo(item);
  item.m_iCookStage = 0;
  // Stage and taps start over with the item; leftovers from the previous one would finish this cut
  // too early.
  m_vecPlaceStage[std::size_t(number - 1)] = 0;
  m_vecPlaceTaps[std::size_t(number - 1)] = 0;
  std::string name;
  int ingredientLevel = 0;
  if (!dish) {
    // A plain ingredient gets its output at once from what the place holds. A dish keeps the one
    // it came with until OnCutFinished.
    RecomputePlaceOutput(place);
    name = output->GetName();
    ingredientLevel = output->GetUpgradeLevel();
  } else if (const CIngredient* dishIngredient = FindDishIngredient(output)) {
    name = dishIngredient->GetName();
  }
  IObject* picture = FindCutStageObject(name, number, 0, ingredientLevel, GetUpgradeLevel(), 1);
  // The plain stage picture has priority and the Spine picture is the fallback. Without either,
  // the item is placed all the same, with no picture set here.
  if (!picture)
    picture = FindPortionSpine(name, number, 0, GetUpgradeLevel(), 1);
  if (picture) {
    picture->SetVisible(true);
    item.m_pOutputObject = picture;
    SetUpPortionSpine(picture, place);
  }
  SendApparatusEvent(EUserEventType::Placed, item.m_pOutputItem, number);
  // A dish sounds by its dish ingredient. A plain ingredient uses the drop sound of the apparatus
  // it is the base ingredient of.
  if (dish)
    PlaySandwichSound(APPARATUS_SOUND_OBJ_DROPED, FindDishIngredient(output));
  else if (CApparatus* heap = FindByBaseIngredient(m_pcLocationData, output))
    heap->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem, number);
  ResetTakeMoneyOrder();
  source.m_eNodeState = ITEM_NODE_USED;
  return true;
}

// The first tap after the cut is done takes a portion, because the remaining count has then risen
// above zero. Chopping also reports kTapNotHandled, since it starts no drag.
int CLoc22CuttingBoard::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  const SSelectionZone* zone = ZoneAt(point);
  CItemNode* place = zone ? FindPlaceNode(GetPropertyPlaceNR(zone->object)) : nullptr;
  // PickUpItem sets m_bTakeable on the place while one of its portions is carried, so no second
  // one can be lifted until the first has come back or been used.
  if (!place || !place->m_bShown || !place->m_bEnabled || place->m_bTakeable)
    return kTapNotHandled;
  const int* remaining = PlaceSlotOf(m_aRemainingPortions, place->GetPlaceNumber(), GetName());
  if (!remaining || std::size_t(place->GetPlaceNumber()) > m_vecPlaceStage.size())
    return kTapNotHandled;
  if (*remaining > 0) {
    TakePortion(place, dragSlot);
    return kTapDragStarted;
  }
  if (place->m_bActive)
    Chop(place, point);
  return kTapNotHandled;
}

void CLoc22CuttingBoard::TakePortion(CItemNode* place, IItemNode** dragSlot)
{
  // A portion still in hand is given back first, so that it is counted again. OnItemArrived has to
  // run before Reset because it reads the item from the drag node.
  if (m_pDragNode->m_bActive) {
    OnItemArrived(m_pDragNode->GetPlaceNumber());
    m_pDragNode->Reset();
  }
  CItemData& item = place->GetItemData();
  COutputItem* stored = *PlaceSlotOf(m_aPlaceItem, place->GetPlaceNumber(), GetName());
  // The place goes back to the result stored by OnCutFinished. Its held items are rebuilt from
  // that output's components, so the portion carries what the finished item is made of.
  if (stored && stored != item.m_pOutputItem) {
    item.m_pOutputItem = stored;
    item.m_held.clear();
    for (const COutputItem* component : ComponentsOf(stored))
      item.m_held.push_back(SItemRecord{const_cast<COutputItem*>(component), 0, -1, 0, 0.3f, 0.0f});
  }
  if (dragSlot)
    *dragSlot = m_pDragNode;
  PickUpItem(place);
  CItemData& carried = m_pDragNode->GetItemData();
  if (carried.m_pOutputItem && carried.m_held.size() > 1) {
    carried.m_iCookStage = 2;
    carried.m_eCondition = 0;
  }
  if (const IObject* shown = item.m_pOutputObject)
    m_pDragNode->m_home = m_pDragNode->m_current = shown->GetOffset();
  if (const SItemObject* part = FirstShownPart(carried, false))
    ApplyDragCursorOffset(*m_pDragNode, *part, m_vCursorAdjust);
  else
    ApplyDragCursorOffsetAt(*m_pDragNode, 0.0f, {0.0f, 0.0f}, m_vCursorAdjust);
  SendApparatusEvent(EUserEventType::DragStarted, carried.m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
}

// Counts one tap and moves the place on when its stage has had enough. Relies on OnTap for a valid
// place number and for there being no portions left to take.
void CLoc22CuttingBoard::Chop(CItemNode* place, const Vector2& point)
{
  const int number = place->GetPlaceNumber();
  int& stage = m_vecPlaceStage[std::size_t(number - 1)];
  int& taps = m_vecPlaceTaps[std::size_t(number - 1)];
  ++taps;
  // The taps of the stages already done are added, so the event carries the total: with {2, 2, 3},
  // the first tap of stage 1 reports 2 + 1 = 3.
  int before = 0;
  for (int done = 0; done < stage && done < kCutStages; ++done)
    before += m_aStageTaps[std::size_t(done)];
  SendApparatusEvent(EUserEventType::EventApparatusStateChanged, "Taps", before + taps);
  // Read before the cut can change the output, so the effect and the sound belong to the item that
  // was struck.
  const std::string name = GetCutIngredientName(place);
  const int row = m_pCutEffects ? m_pCutEffects->GetIngredientIndex(name) : SLoc22CutEffects::kNoRow;
  CItemData& item = place->GetItemData();
  const CIngredient* dishIngredient = FindDishIngredient(item.m_pOutputItem);
  // Stages without taps are passed over; a plain ingredient's picture jumps
  // over them too, a dish is done after its first stage.
  int next = stage;
  int step = 1;
  // With {0, 0, 1} a plain ingredient goes from next 0 to 2 and step 1 to 3, so one tap takes it
  // from stage 0 to 3. A dish skips the same stages but keeps step 1 and ends at stage 1.
  while (next < kCutStages && m_aStageTaps[std::size_t(next)] == 0) {
    ++next;
    if (!dishIngredient)
      ++step;
  }
  bool finished = false;
  // Testing for equality is enough, because taps rises by one at a time and is set back to 0 at
  // each stage change.
  if (next < kCutStages && taps == m_aStageTaps[std::size_t(next)]) {
    taps = 0;
    const int reached = std::min(stage + step, kFinishedStage);
    const CIngredient* cut = m_pcLocationData ? m_pcLocationData->FindIngredient(name.c_str()) : nullptr;
    const int ingredientLevel = cut ? cut->GetUpgradeLevel() : 0;
    const int portions = dishIngredient ? CutPortions(dishIngredient) : 1;
    // Counting down leaves portion 1 for last, so its picture is the one that stays as the item's
    // output object.
    for (int portion = portions; portion >= 1; --portion)
      ShowStagePictures(place, stage, reached, ingredientLevel, portion);
    stage = reached;
    if (stage == kFinishedStage || dishIngredient) {
      *PlaceSlotOf(m_aRemainingPortions, number, GetName()) = portions;
      // Runs before the Cooked event, so the event names the new output and not the item that was
      // put down.
      OnCutFinished(number);
      item.m_iCookStage = 2;
      item.m_eCondition = m_iStage;
      SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, number);
      finished = true;
    }
  }
  if (m_pCutEffects)
    m_pCutEffects->Play(row, finished ? 1 : 0, point);
  PlayTapSound(name);
}

// An ingredient without sounds is silent. The cast holds because BindLayoutObject files nothing
// but sound objects in this map.
void CLoc22CuttingBoard::PlayTapSound(const std::string& ingredient)
{
  const auto found = m_mapTapSounds.find(ingredient);
  if (found == m_mapTapSounds.end() || found->second.empty() || !m_pcGameData)
    return;
  const std::vector<IObject*>& sounds = found->second;
  IObject* sound = sounds.size() == 1 ? sounds.front() : sounds[std::size_t(std::rand()) % sounds.size()];
  m_pcGameData->GetSoundLoader()->PlaySoundObject(static_cast<L::CSoundObject*>(sound), nullptr, 0);
}

void CLoc22CuttingBoard::PlaySandwichSound(int kind, const CIngredient* dishIngredient) const
{
  const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr;
  if (sounds && dishIngredient)
    sounds->Play(m_strSandwichAudioApparatus.c_str(), kind, dishIngredient->GetName(), -1);
}

// Settles what the finished cut has become and stores it for TakePortion, since several portions
// may be taken from the same result.
void CLoc22CuttingBoard::OnCutFinished(int number)
{
  CItemNode* place = FindPlaceNode(number);
  COutputItem** stored = PlaceSlotOf(m_aPlaceItem, number, GetName());
  if (!place || !stored)
    return;
  CItemData& item = place->GetItemData();
  if (const CIngredient* dishIngredient = FindDishIngredient(item.m_pOutputItem)) {
    const std::string& prefix = m_mapPreparedItemPrefix[dishIngredient];
    // Counts down from the size before the loop, so the prepared items added on the way are not
    // given the prefix themselves. With a prefix "Cut", a held "Ham" looks for "CutHam"; a name
    // the restaurant does not know adds nothing.
    for (std::size_t i = item.m_held.size(); !prefix.empty() && i-- > 0;) {
      if (!item.m_held[i].item)
        continue;
      // The joined name is cut to 63 characters before the lookup, so longer names match by their
      // beginning.
      const std::string joined = (prefix + item.m_held[i].item->GetName()).substr(0, 63);
      if (CIngredient* prepared = m_pcLocationData ? m_pcLocationData->FindIngredient(joined.c_str()) : nullptr)
        item.AddItem(SItemRecord{prepared, 0, -1, 0, 0.3f, 0.0f});
    }
  }
  RecomputePlaceOutput(place);
  *stored = item.m_pOutputItem;
}

// Moves one portion from the place to the drag node. A plain ingredient is left to the base board
// once the count is lowered; a dish is built here.
void CLoc22CuttingBoard::PickUpItem(CItemNode* place)
{
  const int number = place->GetPlaceNumber();
  // Lowered before RefreshPortionSpines reads it, so the lifted portion vanishes from the board:
  // with 4 portions, the first lift leaves 4, 3 and 2 visible.
  if (int* remaining = PlaceSlotOf(m_aRemainingPortions, number, GetName()); remaining && *remaining > 0)
    --*remaining;
  const CIngredient* dishIngredient = FindDishIngredient(place->GetItemData().m_pOutputItem);
  if (!dishIngredient) {
    CLoc24CuttingBoard::PickUpItem(place);
    return;
  }
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_iPlace = number;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  m_pDragNode->m_bTakeable = false;
  // Marks that a portion of this place is away; OnTap ignores the place until OnItemArrived clears
  // the flag.
  place->m_bTakeable = true;
  m_pDragNode->m_home = from.m_pOutputObject ? from.m_pOutputObject->GetOffset() : Vector2{0.0f, 0.0f};
  // The copied records would show the whole item, so they are hidden and the portion's own picture
  // is added below.
  for (SItemObject* record : to.m_objects)
    record->visible = false;
  // The carried picture is that of portion 1, whichever portion is taken. It is added after the
  // refresh, which hides and poses the pictures on the board.
  IObject* portion = FindPortionSpine(GetCutIngredientName(place), number, 1, GetUpgradeLevel(), 1);
  RefreshPortionSpines(place);
  if (portion) {
    to.ShowObjectAt(portion, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
    SItemObject* record = to.m_objects.back();
    record->visible = true;
    to.m_pOutputObject = portion;
    record->UpdateTransformScaled(1.1f);
  }
  PlaySandwichSound(APPARATUS_SOUND_OBJ_PICKED_UP, dishIngredient);
}

// Takes the board's Spine pictures out of the drag node. The records are deleted, while the
// objects belong to the layout and stay.
void CLoc22CuttingBoard::DropSpineParts()
{
  if (!m_pDragNode)
    return;
  CItemData::ObjectList& parts = m_pDragNode->GetItemData().m_objects;
  for (auto it = parts.begin(); it != parts.end();) {
    SItemObject* record = *it;
    if (std::find(m_vecSpineObjects.begin(), m_vecSpineObjects.end(), record->object) == m_vecSpineObjects.end()) {
      ++it;
      continue;
    }
    // The record is held in its own variable because the iterator to it is no longer valid after
    // the erase.
    it = parts.erase(it);
    delete record;
  }
}

// Brings an unused portion back to its place. The sound follows the kind of item: the base
// ingredient's apparatus for plain ingredients and single-component dishes, the sandwich sounds
// for dishes this board cuts.
void CLoc22CuttingBoard::OnItemArrived(int number)
{
  const CItemData& carried = m_pDragNode->GetItemData();
  const COutputItem* output = carried.m_pOutputItem;
  const CIngredient* dishIngredient = FindDishIngredient(output);
  if (output && output->m_eOutput != COutputItem::OUTPUT_DISH) {
    if (CApparatus* heap = FindByBaseIngredient(m_pcLocationData, output))
      heap->PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
  } else if (dishIngredient) {
    PlaySandwichSound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, dishIngredient);
  } else if (const std::vector<const COutputItem*> components = ComponentsOf(output); components.size() == 1) {
    if (CApparatus* heap = FindByBaseIngredient(m_pcLocationData, components.front()))
      heap->PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
  }
  for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
    record->visible = false;
  CItemNode* place = FindPlaceNode(number);
  int* remaining = PlaceSlotOf(m_aRemainingPortions, number, GetName());
  if (place && remaining) {
    place->m_bTakeable = false;
    place->m_bActive = true;
    if (IObject* picture = FindStageObject(GetCutIngredientName(place), number, PlaceStage(number)))
      picture->SetVisible(true);
    // Undoes the step down in PickUpItem, and must come before the refresh so that the returned
    // portion is shown again.
    ++*remaining;
    RefreshPortionSpines(place);
  }
  DropSpineParts();
}

void CLoc22CuttingBoard::OnItemUsed(int number)
{
  CLoc24CuttingBoard::OnItemUsed(number);
  DropSpineParts();
  const int* remaining = PlaceSlotOf(m_aRemainingPortions, number, GetName());
  // While portions remain, the stored result is still needed for the next one. After the last it
  // is cleared, and the place can take a new item.
  if (remaining && *remaining == 0)
    *PlaceSlotOf(m_aPlaceItem, number, GetName()) = nullptr;
}

// Kind 0 gives the number of places and kind 1 the cooking time, without the lower limit that
// WholeCookingSeconds applies. Another kind, or a level without a record, gives 0.
int CLoc22CuttingBoard::GetLevelValue(int what, int level)
{
  const SApparatusUpgrade* found = FindUpgradeRecord(level);
  if (!found)
    return 0;
  if (what == 0)
    return found->PlaceCount;
  return what == 1 ? Zarn::SaturatingCast<int>(found->CookingTime) : 0;
}

// Counts and stored results are cleared together; a count left over would make OnTap hand out a
// portion from an empty place.
void CLoc22CuttingBoard::ResetForLevel()
{
  CLoc24CuttingBoard::ResetForLevel();
  m_aRemainingPortions.fill(0);
  m_aPlaceItem.fill(nullptr);
  for (IObject* spine : m_vecSpineObjects) {
    spine->SetVisible(false);
    if (Ulmara::CSpineAnimation* animation = AnimationOf(spine)) {
      animation->ClearAnimation();
      animation->SetToSetupPose();
    }
  }
}

// BindLayoutObject holds the Spine pictures back from the base board, so they are requested here
// and entered in the list of loaded objects.
void CLoc22CuttingBoard::AcquireResources()
{
  CLoc24CuttingBoard::AcquireResources();
  for (IObject* spine : m_vecSpineObjects) {
    RequestLayoutPart(spine);
    m_lLoadedObjects.push_back(spine);
  }
}

} // namespace Ovenfly
