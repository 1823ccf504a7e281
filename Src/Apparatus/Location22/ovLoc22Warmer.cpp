/*
 * Runs a warmer whose places each keep up to two halves of one dish and give them back one drag at
 * a time. OnPointerUp fills the first free half; OnTap lifts one through PickUpItem, after which
 * OnItemArrived puts it back or OnItemUsed settles what remains. The presence flags, portion count
 * and stored dish of a place share the index place number - 1 and have to change together.
 * m_iDraggedHalf ties a lift to its return, so one half can be out at a time. The pictures are
 * layout spines found by place, ingredient and a count of 1 or 2.
 */
#include "Src/Apparatus/Location22/ovLoc22Warmer.h"

#include <cstring>
#include <tinyxml2.h>

#include "Framework/Layout/ulAssetObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Skin.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Apparatus/Location22/ovLoc22CuttingBoard.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovCursorOffsetAdjustment.h"
#include "Src/Apparatus/ovHeldItemAnimation.h"
#include "Src/Apparatus/ovPlaceSlots.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovUISoundIDs.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using L::IObject;

bool Loc22WarmerHolds(const CItemData& item, const COutputItem* wanted)
{
  // Items are compared by address, so an equal name on another object does not count as held.
  for (const SItemRecord& held : item.m_held)
    if (held.item == wanted)
      return true;
  return false;
}

// Null for a null object as well as for one that is not an asset object, since dynamic_cast passes
// null through.
const Ulmara::CResourceBase* SpineResource(const IObject* object)
{
  const auto* asset = dynamic_cast<const L::CAssetObject*>(object);
  return asset ? asset->GetResource() : nullptr;
}

// A dragged lifted half is held a little above the pointer.
constexpr float kHalfLift = 0.065f + 0.035f;

} // namespace

bool CLoc22Warmer::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // The draggable spine goes to the drag node alone. It stays out of m_vecSpineObjects, so the
  // picture searches and the hiding in ResetForLevel do not touch it.
  if (IsSpine(object) && Is(GetPropertyApparatusPart(object), "DragableItem")) {
    if (m_pDragNode)
      m_pDragNode->GetItemData().ShowObject(object);
    return true;
  }
  if (IsSpine(object))
    m_vecSpineObjects.push_back(object);
  return CWarmer::BindLayoutObject(object, kitchen);
}

void CLoc22Warmer::UnbindLayout()
{
  // These are plain pointers to layout objects, so they are dropped before the base unbinds; the
  // picture searches would otherwise still walk them.
  m_vecSpineObjects.clear();
  CWarmer::UnbindLayout();
}

void CLoc22Warmer::RegisterSpineEvents()
{
  CWarmer::RegisterSpineEvents();
  const Vector2 adjust = ReadCursorOffsetAdjustment(GetLocationNr(), GetName());
  m_fCursorAdjustX = adjust.x;
  m_fCursorAdjustY = adjust.y;
}

void CLoc22Warmer::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CWarmer::ParseEquipmentXML(element);
  if (const tinyxml2::XMLElement* input = element->FirstChildElement("Input"))
    for (const tinyxml2::XMLElement* dish = input->FirstChildElement("Dish"); dish;
         dish = dish->NextSiblingElement("Dish")) {
      // List order matters: FindDishInput returns the first listed input that the item holds.
      if (const CIngredient* with =
              m_pcLocationData ? m_pcLocationData->FindIngredient(dish->Attribute("WithIngredient")) : nullptr)
        m_vecDishInputs.push_back(with);
      // There is one prefix for the whole warmer, so the last Dish that names one wins.
      if (const char* prefix = dish->Attribute("PreparedItemPrefix"))
        m_strPreparedItemPrefix = prefix;
    }
  const tinyxml2::XMLElement* info = element->FirstChildElement("AdditionalInputInfo");
  for (const tinyxml2::XMLElement* entry = info ? info->FirstChildElement("Ingredient") : nullptr; entry;
       entry = entry->NextSiblingElement("Ingredient")) {
    const CIngredient* ingredient =
        m_pcLocationData ? m_pcLocationData->FindIngredient(entry->Attribute("Name")) : nullptr;
    // The first entry for an ingredient stands; later duplicates are ignored.
    if (!ingredient || m_mapHalfNames.count(ingredient))
      continue;
    const std::string name = ingredient->GetName();
    const std::size_t half = name.find("Half_");
    // Keeps what follows "Half_", whose length is the 5: "Half_Tomato" becomes "Tomato". A name
    // without it is kept whole.
    m_mapHalfNames[ingredient] = half == std::string::npos ? name : name.substr(half + 5);
  }
}

// Finds which listed input the item holds. With `prefixed`, the input's prefixed twin is preferred
// if the item holds that too: for the prefix "Half_", "SandwichBread" leads to
// "Half_SandwichBread". The plain input has to be held in either case, and it is the answer when
// the twin is unknown or not held.
const CIngredient* CLoc22Warmer::FindDishInput(const CItemData& item, bool prefixed) const
{
  for (const CIngredient* input : m_vecDishInputs) {
    if (!Loc22WarmerHolds(item, input))
      continue;
    if (prefixed && m_pcLocationData) {
      const std::string twin = m_strPreparedItemPrefix + input->GetName();
      if (const CIngredient* found = m_pcLocationData->FindIngredient(twin.c_str()); found && Loc22WarmerHolds(item, found))
        return found;
    }
    return input;
  }
  return nullptr;
}

// `count` is the half's index plus one: 1 for the first flag, 2 for the second.
IObject* CLoc22Warmer::FindHalfPicture(const CIngredient* ingredient, int place, int count) const
{
  if (!ingredient)
    return nullptr;
  for (IObject* object : m_vecSpineObjects)
    if (GetPropertyPlaceNR(object) == place && GetPropertyCount(object) == count &&
        Is(GetPropertyIngredientLoc(object, GetLocationNr()), ingredient->GetName()))
      return object;
  return nullptr;
}

// Finds the place's picture that can take over the look of the dragged part. Besides place, count
// and ingredient, the resource must be the same, because CopySpinePose carries skins and
// animations across by name.
IObject* CLoc22Warmer::FindDragHalfPicture(CItemNode& dragged, int place, int count) const
{
  const CItemData& item = dragged.GetItemData();
  const SItemObject* part = FirstShownPart(item, true);
  const CIngredient* input = FindDishInput(item, true);
  if (!part || !input)
    return nullptr;
  for (IObject* object : m_vecSpineObjects)
    if (SpineResource(object) == SpineResource(part->object) && GetPropertyCount(object) == count &&
        GetPropertyPlaceNR(object) == place &&
        Is(GetPropertyIngredientLoc(object, GetLocationNr()), input->GetName()))
      return object;
  return nullptr;
}

// Makes the target look like the source by replaying its skin and current animations by name on
// the target's own skeleton. Track times are not copied, so each animation is set anew and does
// not loop.
void CLoc22Warmer::CopySpinePose(IObject* source, IObject* target)
{
  Ulmara::CSpineAnimation* from = AnimationOf(source);
  Ulmara::CSpineAnimation* to = AnimationOf(target);
  if (!from || !to || !from->GetState() || !to->GetState() || !to->GetSkeleton())
    return;
  Platform::Spine::AnimationState& state = *to->GetState();
  Platform::Spine::Skeleton& skeleton = *to->GetSkeleton();
  // Old tracks and the old pose go first; anything the new animations don't key would otherwise
  // keep its former look.
  state.ClearTracks();
  to->SetToSetupPose();
  const Platform::Spine::Skin* skin = from->GetSkeleton() ? from->GetSkeleton()->GetSkin() : nullptr;
  // If the source has no skin, or the target has none of that name, the target's skin is cleared
  // so that an earlier dish's skin does not linger.
  if (!skin || !skeleton.SetSkin(skin->Name()))
    skeleton.SetSkin(static_cast<const Platform::Spine::Skin*>(nullptr));
  const Platform::Spine::AnimationState& shown = *from->GetState();
  for (int track = 0; track < shown.TrackCount(); ++track)
    if (const Platform::Spine::TrackEntry* entry = shown.GetCurrent(track); entry && entry->animation)
      state.SetAnimation(track, entry->animation->Name(), false);
  // Applied at once, so the pose is right even if the target is drawn before its next regular
  // update.
  state.Apply(skeleton);
  skeleton.UpdateWorldTransform();
}

// Marks the lowest free half as present and raises the count with it, keeping the count equal to
// the number of set flags. False means both halves are taken or the place has no slot.
bool CLoc22Warmer::AddHalf(int place)
{
  auto* flags = PlaceSlotOf(m_aHalfPresent, place, GetName());
  if (!flags)
    return false;
  for (uint8_t& present : *flags)
    if (!present) {
      present = 1;
      ++m_aPortionCount[std::size_t(place - 1)];
      return true;
    }
  return false;
}

// Clears the lowest present half and returns its index: flags {0, 1} give 1 and a count going from
// 1 to 0. The place must hold a half, because the count drops before the flags are looked at and 0
// is also the result when none is found. OnTap ensures this by testing the count.
int CLoc22Warmer::TakeHalf(int place)
{
  auto* flags = PlaceSlotOf(m_aHalfPresent, place, GetName());
  if (!flags)
    return 0;
  --m_aPortionCount[std::size_t(place - 1)];
  for (int half = 0; half < 2; ++half)
    if ((*flags)[std::size_t(half)]) {
      (*flags)[std::size_t(half)] = 0;
      return half;
    }
  return 0;
}

// Gives a name only when exactly one held record matches the additional inputs. With none the name
// is empty, and with two or more the choice would be ambiguous, so it is empty then too.
std::string CLoc22Warmer::HalfExtraName(const CItemData& item) const
{
  const std::string* found = nullptr;
  int matches = 0;
  for (const SItemRecord& held : item.m_held)
    for (const auto& [ingredient, name] : m_mapHalfNames)
      if (held.item == ingredient) {
        found = &name;
        ++matches;
      }
  return matches == 1 ? *found : std::string();
}

// Shows the pictures of the halves that are present. With `animate` it also rebuilds their skin
// and animations from the held items; without it only visibility changes, so a half that stays
// keeps its current pose.
void CLoc22Warmer::RefreshHalfPictures(CItemNode* place, bool animate)
{
  const int number = place->GetPlaceNumber();
  const auto* flags = PlaceSlotOf(m_aHalfPresent, number, GetName());
  if (!flags)
    return;
  const CItemData& item = place->GetItemData();
  // The prefixed ingredient selects the picture, while the plain one is handed to the animation
  // call.
  const CIngredient* prefixed = FindDishInput(item, true);
  const CIngredient* plain = FindDishInput(item, false);
  const COutputItem* dish = m_aPlaceDish[std::size_t(number - 1)];
  for (int count = 1; count <= 2; ++count) {
    // Also ends the loop when the item holds no listed input, as the search then returns null.
    IObject* picture = FindHalfPicture(prefixed, number, count);
    if (!picture)
      break;
    picture->SetVisible((*flags)[std::size_t(count - 1)] != 0);
    if (!animate)
      continue;
    if (Ulmara::CSpineAnimation* animation = AnimationOf(picture)) {
      animation->SetToSetupPose();
      animation->ClearAnimation();
    }
    const CDish* asDish = dish && dish->m_eOutput == COutputItem::OUTPUT_DISH ? static_cast<const CDish*>(dish) : nullptr;
    // The level skin follows the dish's first component; an output that is not a dish, or an empty
    // one, passes null.
    ApplyIngredientLevelSkin(picture, asDish && !asDish->m_components.empty() ? asDish->m_components.front().item
                                                                              : nullptr);
    const bool halfBread = prefixed && Is(prefixed->GetName(), "Half_SandwichBread");
    for (std::size_t i = 0; i < item.m_held.size(); ++i) {
      const COutputItem* held = item.m_held[i].item;
      // A skipped null still uses up its index, so the items after it keep their own numbers in
      // the animation call.
      if (!held)
        continue;
      const std::string extra =
          halfBread && Is(held->GetName(), "SandwichBread") ? HalfExtraName(item) : std::string();
      PlayHeldItemAnimation(picture, held, plain, "Grill", int(i), extra.c_str());
    }
  }
}

// Sounds are looked up under the plain input's name, even when the item also holds the prefixed
// twin.
void CLoc22Warmer::PlayDishSound(int kind, const CItemData& item) const
{
  const CIngredient* plain = FindDishInput(item, false);
  const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr;
  if (plain && sounds)
    sounds->Play(GetName(), kind, plain->GetName(), -1);
}

bool CLoc22Warmer::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  CItemData& carried = dragged->GetItemData();
  // The drop is tested where the item is held, not at the bare pointer, because the drag keeps it
  // at an offset.
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  if (carried.m_iCookStage != 2 || !CanHold(carried.m_pOutputItem))
    return false;
  // The checks in this loop change nothing, so a place that fails one can simply be passed over
  // for the next.
  for (CItemNode* node : m_lPlaceNodes) {
    const int number = node->GetPlaceNumber();
    const auto* flags = PlaceSlotOf(m_aHalfPresent, number, GetName());
    if (!flags || node->m_bTakeable || !node->m_bEnabled || !node->m_bShown || !node->HitTest(at))
      continue;
    // This must pick the same half as AddHalf below: {0, 0} gives 0, {1, 0} gives 1, and {1, 1}
    // gives -1, a full place.
    const int half = !(*flags)[0] ? 0 : !(*flags)[1] ? 1 : -1;
    if (half < 0)
      continue;
    IObject* picture = FindDragHalfPicture(*dragged, number, half + 1);
    if (!picture)
      continue;
    const COutputItem* stored = m_aPlaceDish[std::size_t(number - 1)];
    // A second half has to carry the same output name as the one already there. An empty place
    // takes either, whatever dish is still stored for it.
    if (m_aPortionCount[std::size_t(number - 1)] > 0 &&
        (!stored || !Is(stored->GetName(), carried.m_pOutputItem->GetName())))
      continue;
    AddHalf(number);
    if (const SItemObject* shown = FirstShownPart(carried, true))
      CopySpinePose(shown->object, picture);
    picture->SetVisible(true);
    // Stored apart from the node because OnItemUsed resets the node and rebuilds the remaining
    // half from this pointer.
    m_aPlaceDish[std::size_t(number - 1)] = carried.m_pOutputItem;
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnFoodWarmerItemPlaced(node);
    node->Reset();
    CItemData& item = node->GetItemData();
    // Copied before the carried state changes below, so that the place ends up idle and the
    // dragged node used.
    carried.CopyTo(item);
    item.m_eNodeState = ITEM_NODE_IDLE;
    node->m_bActive = true;
    if (item.m_pOutputObject)
      item.m_pOutputObject->SetVisible(true);
    OpenDoor(number);
    carried.m_eNodeState = ITEM_NODE_USED;
    dragged->m_bTakeable = true;
    SendApparatusEvent(EUserEventType::Placed, item.m_pOutputItem, number);
    SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem, number);
    PlayDishSound(APPARATUS_SOUND_OBJ_DROPED, carried);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    ResetTakeMoneyOrder();
    return true;
  }
  return false;
}

// Lifts one half from the first tapped place that is active, enabled and not empty. A half still
// out is put back first.
int CLoc22Warmer::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* taken = nullptr;
  for (CItemNode* node : m_lPlaceNodes) {
    const int* count = PlaceSlotOf(m_aPortionCount, node->GetPlaceNumber(), GetName());
    if (count && *count > 0 && node->m_bActive && node->HitTest(point) && node->m_bEnabled) {
      taken = node;
      break;
    }
  }
  if (!taken || !m_pDragNode)
    return kTapNotHandled;
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    tasks->OnFoodWarmerItemTaken(taken);
  // This has to come before PickUpItem, which overwrites both m_iDraggedHalf and the drag node's
  // item; the earlier half could no longer be returned to its own slot.
  if (m_pDragNode->m_bActive) {
    OpenDoor(m_pDragNode->GetPlaceNumber());
    OnItemArrived(m_pDragNode->GetPlaceNumber());
    m_pDragNode->Reset();
  }
  CloseDoor(taken->GetPlaceNumber());
  if (dragSlot)
    *dragSlot = m_pDragNode;
  PickUpItem(taken);
  // PickUpItem sets the home to the whole item's anchor. It is replaced here by the position of
  // the half's own picture, which PickUpItem has just recorded.
  m_pDragNode->m_home = m_vDragHalfPosition;
  m_pDragNode->m_grabOffset = {0.0f, kHalfLift};
  if (const SItemObject* part = FirstShownPart(m_pDragNode->GetItemData(), true))
    ApplyDragCursorOffset(*m_pDragNode, *part, {m_fCursorAdjustX, m_fCursorAdjustY});
  SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, taken->GetPlaceNumber());
  PlayDishSound(APPARATUS_SOUND_OBJ_PICKED_UP, taken->GetItemData());
  StopSound(APPARATUS_SOUND_WORKING, false);
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

// Copies the place's whole item to the drag node, then shows only the one part that stands for the
// lifted half. The place keeps its item data, which the remaining half's pictures and the pick-up
// sound still read.
void CLoc22Warmer::PickUpItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  m_pDragNode->m_bActive = true;
  place->m_bActive = false;
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  const IObject* display = from.m_pOutputObject;
  const Vector2 anchor = display ? display->GetOffset() : place->m_home;
  if (to.m_pOutputObject) {
    to.m_pOutputObject->SetOffset(anchor);
    to.m_pOutputObject->UpdateTransform();
    to.m_pOutputObject->SetVisible(true);
  }
  m_pDragNode->m_home = m_pDragNode->m_current = anchor;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  m_pDragNode->m_bTakeable = false;
  // While the half is out, OnTap refuses the place because it is inactive and OnPointerUp because
  // it is takeable, so the other half can be neither lifted nor joined.
  place->m_bTakeable = true;
  to.m_eCondition = ITEM_CONDITION_NONE;

  const int number = place->GetPlaceNumber();
  // Remembered so that OnItemArrived can set the same flag again.
  m_iDraggedHalf = TakeHalf(number);
  const CIngredient* prefixed = FindDishInput(from, true);
  IObject* picture = FindHalfPicture(prefixed, number, m_iDraggedHalf + 1);
  if (picture)
    m_vDragHalfPosition = picture->GetPosition();
  // All parts are hidden first, as the copied item may show several; the loop after this turns on
  // the first matching spine and stops.
  for (SItemObject* record : to.m_objects) {
    record->visible = false;
    record->marker = 0;
  }
  for (SItemObject* record : to.m_objects) {
    if (!IsSpine(record->object) || !prefixed ||
        !Is(GetPropertyIngredientLoc(record->object, GetLocationNr()), prefixed->GetName()))
      continue;
    record->visible = true;
    // Drawn at the place's size, a tenth larger, grown about its own point.
    const float placeScale = display ? display->GetScale().x : 1.0f;
    // A scale of 0 is replaced by 1 to keep the division below valid.
    const float ownScale = record->object->GetScale().x != 0.0f ? record->object->GetScale().x : 1.0f;
    // With a place scale of 0.5 and an own scale of 0.8 this is 0.5 / 0.8 * 1.1 = 0.6875.
    const float scale = placeScale / ownScale * 1.1f;
    // Scaling moves the anchor to scale * anchor, and the origin takes that shift back: for 1.1
    // and an anchor x of 2, 2.2 - 0.2 = 2.
    record->origin = {-(scale - 1.0f) * anchor.x, -(scale - 1.0f) * anchor.y};
    record->UpdateTransformScaled(scale);
    if (picture)
      CopySpinePose(picture, record->object);
    break;
  }
  // Comes after TakeHalf so that the lifted half's picture disappears, without restarting the one
  // that stays.
  RefreshHalfPictures(place, false);
}

// Undoes PickUpItem when a lifted half comes home: the place becomes active again and the flag and
// count that TakeHalf lowered are restored.
void CLoc22Warmer::OnItemArrived(int number)
{
  CItemNode* place = FindPlaceNode(number);
  if (place) {
    CItemData& item = place->GetItemData();
    for (SItemObject* record : item.m_objects)
      record->marker = 0;
    place->m_bActive = true;
    place->m_bTakeable = false;
    item.InterruptEffects();
    item.UpdateConditionEffects(item.m_iCookStage, false);
    if (item.m_pOutputObject)
      item.m_pOutputObject->SetVisible(true);
    SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem, number);
  }
  PlaySound(APPARATUS_SOUND_WORKING, false);
  // Masking with 1 keeps the index inside the two flags.
  if (auto* flags = PlaceSlotOf(m_aHalfPresent, number, GetName()); flags && place) {
    (*flags)[std::size_t(m_iDraggedHalf & 1)] = 1;
    ++m_aPortionCount[std::size_t(number - 1)];
    RefreshHalfPictures(place, false);
    const CIngredient* plain = FindDishInput(place->GetItemData(), false);
    const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr;
    if (L::CSoundObject* sound =
            plain && sounds ? sounds->Find(GetName(), APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, plain->GetName(), -1)
                            : nullptr)
      m_pcGameData->GetSoundLoader()->PlaySoundObject(sound, nullptr, 0);
  }
  // The drag node's item is emptied even if the place was not found.
  if (m_pDragNode)
    m_pDragNode->GetItemData().Reset();
}

// Settles the place once its lifted half has been used. The count is not lowered here, since
// TakeHalf did that at the lift: from two halves, the first use finds 1 and reloads the dish, the
// second finds 0 and forgets it.
void CLoc22Warmer::OnItemUsed(int number)
{
  CItemNode* place = FindPlaceNode(number);
  int* count = PlaceSlotOf(m_aPortionCount, number, GetName());
  if (!place || !count)
    return;
  place->Reset();
  COutputItem*& stored = m_aPlaceDish[std::size_t(number - 1)];
  if (*count <= 0 || !stored) {
    // With the dish forgotten, the place can take a different one.
    stored = nullptr;
    *count = 0;
    return;
  }
  CItemData& item = place->GetItemData();
  // The reset emptied the node, so the remaining half is rebuilt from the stored dish, at the cook
  // stage OnPointerUp demands of a drop.
  item.m_pOutputItem = stored;
  item.m_iCookStage = 2;
  item.m_eCondition = ITEM_CONDITION_NONE;
  // Only a dish has components to hold; for another output the list stays empty and no half
  // picture is found.
  item.m_held.clear();
  if (stored->m_eOutput == COutputItem::OUTPUT_DISH)
    for (const SItemRecord& component : static_cast<const CDish*>(stored)->m_components)
      item.m_held.push_back(component);
  place->m_bActive = true;
  place->m_bTakeable = false;
  // Run last, because it reads the held items just filled in, and with animation, because they
  // were rebuilt.
  RefreshHalfPictures(place, true);
}

void CLoc22Warmer::ResetForLevel()
{
  CWarmer::ResetForLevel();
  // Flags, counts and dishes are cleared together so that they agree, and the pictures are hidden
  // to match. The inputs and names read from XML are kept.
  m_aPortionCount = {};
  m_aPlaceDish = {};
  m_aHalfPresent = {};
  m_iDraggedHalf = 0;
  for (IObject* object : m_vecSpineObjects)
    object->SetVisible(false);
}

} // namespace Ovenfly
