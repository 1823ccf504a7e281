/*
 * Cooks an item in two halves with a flip between them, and lets the player fill places by tap and
 * drag finished items away. UpdatePlace reacts to the cook stages: the first stage 2 starts the
 * flip and sends the item back to stage 0, and the second one is the real finish. OnFlipEnd links
 * the two halves through the per-place flags, which Update and OnTap also read. In automatic mode
 * the place pictures are idle; an event of the automatic part's animation starts the finishing
 * effects instead. Listeners are set in ResetForLevel and must come off in UnbindLayout while the
 * pictures are still known.
 */
#include "Src/Apparatus/Location23/ovLoc23Cooker.h"

#include <cstdint>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location23/ovLoc23Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovUserEvents.h"
#include "tinyxml2.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::CSpineAnimation;
using Loc23CookerListener = Ulmara::FunctionMember<CLoc23Cooker, void, const CSpineAnimation::SEventFunctionParams&>;

constexpr int kFlipLocation = 23;
constexpr int kLoc23CookerProgressWord = 1343;
const Ulmara::RGBA kLoc23CookerWhite{255, 255, 255, 255};

// A null ingredient gives -1, so callers can compare levels without a null test of their own.
int LevelOf(const CIngredient* ingredient) { return ingredient ? ingredient->GetUpgradeLevel() : -1; }

} // namespace

CLoc23Cooker::CLoc23Cooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                           Ulmara::CEventDispatcher* dispatcher)
    : CCooker(name, nameId, kind, gameData, dispatcher)
{
}

// The pictures are the layout's: UnbindLayout already took the listeners off.
CLoc23Cooker::~CLoc23Cooker() = default;

IObject* CLoc23Cooker::PlacePicture(int place) const
{
  return place >= 1 && place <= kPictures ? m_aPlaceSpine[place - 1] : nullptr;
}

// Objects kept here return false at once; everything else is left to the base class. A Spine
// object without a place from 1 to 3 goes straight to the base and never reaches the part tests
// below.
bool CLoc23Cooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  if (type == L::OBJECT_SPINEANIM) {
    const int place = GetPropertyPlaceNR(object);
    if (place >= 1 && place <= kPictures) {
      m_aPlaceSpine[place - 1] = object;
      return false;
    }
    return CCooker::BindLayoutObject(object, kitchen);
  }
  if (type == L::OBJECT_EFFECT && Is(GetPropertyApparatusState(object), "Finishing")) {
    m_vecFinishingEffects.push_back(object);
    return false;
  }
  const char* part = GetPropertyApparatusPart(object);
  if (Is(part, "Input")) {
    m_vecInputObjects.push_back(object);
    return false;
  }
  if (Is(part, "HeapItem")) {
    m_vecHeapObjects.push_back(object);
    return false;
  }
  if (Is(part, "ColorEffect")) {
    // Only the colour is read from this object; the object itself isn't kept.
    m_rgbaPulse = object->GetColor();
    return false;
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

void CLoc23Cooker::UnbindLayout()
{
  // Must run before the fill below: it finds the animations through m_aPlaceSpine, and with empty
  // slots the listeners would stay on pointing at this cooker.
  ForgetListeners();
  m_aPlaceSpine.fill(nullptr);
  m_vecInputObjects.clear();
  m_vecHeapObjects.clear();
  m_vecFinishingEffects.clear();
  CCooker::UnbindLayout();
}

void CLoc23Cooker::ForgetListeners()
{
  for (IObject* picture : m_aPlaceSpine)
    if (CSpineAnimation* animation = AnimationOf(picture))
      animation->SetCompleteListener(nullptr, nullptr);
  if (SAutomaticPart* automatic = GetAutomaticPart())
    if (CSpineAnimation* animation = AnimationOf(automatic->mainObject); animation && m_pInput)
      animation->SetEventListener(m_pInput->GetName(), nullptr, nullptr);
}

void CLoc23Cooker::RegisterSpineEvents()
{
  CCooker::RegisterSpineEvents();
  if (m_lOutputs.empty())
    return;
  // The places, the drag node and the automatic node all share the first output, so an item counts
  // as the same product wherever it is held.
  COutputItem* output = m_lOutputs.front();
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().SetOutputItem(output, true);
  if (m_pDragNode)
    m_pDragNode->GetItemData().SetOutputItem(output, true);
  if (SAutomaticPart* automatic = GetAutomaticPart(); automatic && automatic->itemNode)
    automatic->itemNode->GetItemData().SetOutputItem(output, true);
}

void CLoc23Cooker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCooker::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* input = element->FirstChildElement("Input");
  if (!input || !m_pcLocationData)
    return;
  for (const tinyxml2::XMLElement* child = input->FirstChildElement("Ingredient"); child;
       child = child->NextSiblingElement())
    if (CIngredient* ingredient = m_pcLocationData->FindIngredient(child->Attribute("Name")))
      m_pInput = ingredient;
}

void CLoc23Cooker::OnItemArrived(int place)
{
  CCooker::OnItemArrived(place);
  // OnTap hides the picture when a drag starts, so an arriving item has to show it again.
  if (IObject* picture = PlacePicture(place); picture && !IsAutomaticModeOn())
    picture->SetVisible(true);
}

void CLoc23Cooker::ReleaseResources()
{
  CCooker::ReleaseResources();
  ReleaseKeptParts(m_vecHeldResources);
}

void CLoc23Cooker::AcquireResources()
{
  CCooker::AcquireResources();
  const bool automatic = IsAutomaticModeOn();
  for (IObject* object : m_vecInputObjects) {
    object->SetVisible(false);
    if (automatic || !m_pcLocationData)
      continue;
    const CIngredient* named = m_pcLocationData->FindIngredient(GetPropertyIngredientLoc(object, GetLocationNr()));
    // The layout holds one picture per ingredient level; only the one matching the current level
    // is shown and loaded.
    if (named && named->GetUpgradeLevel() == GetPropertyIngredientUpgrade(object)) {
      object->SetVisible(true);
      RequestKeptPart(object, m_vecHeldResources);
    }
  }
  for (IObject* object : m_vecHeapObjects) {
    object->SetVisible(false);
    const CIngredient* named =
        m_pcLocationData ? m_pcLocationData->FindIngredient(GetPropertyIngredientLoc(object, GetLocationNr())) : nullptr;
    // Heap pictures are loaded here but stay hidden.
    if (named && named->GetUpgradeLevel() == GetPropertyIngredientUpgrade(object))
      RequestKeptPart(object, m_vecHeldResources);
  }
  if (m_pDragNode)
    for (const SItemObject* record : m_pDragNode->GetItemData().m_objects)
      if (record->draggableItem && record->ingredientUpgrade == LevelOf(m_pcBaseIngredient))
        RequestKeptPart(record->object, m_vecHeldResources);
  // Each mode loads just what it draws: the finishing effects in automatic mode, the place
  // pictures otherwise.
  if (automatic) {
    for (IObject* effect : m_vecFinishingEffects)
      RequestKeptPart(effect, m_vecHeldResources);
    return;
  }
  for (IObject* picture : m_aPlaceSpine)
    if (picture)
      RequestKeptPart(picture, m_vecHeldResources);
}

// Stage 2 comes twice per item, and m_aSecondHalf tells the visits apart. With a cooking time of 8
// s the item cooks 4 s, flips, then cooks another 4 s before it is cooked.
void CLoc23Cooker::UpdatePlace(CItemNode* node, int stage)
{
  CCooker::UpdatePlace(node, stage);
  const int place = node->GetPlaceNumber();
  IObject* picture = PlacePicture(place);
  if (!picture)
    return;
  const int index = place - 1;
  CItemData& item = node->GetItemData();
  switch (stage) {
  case 0:
    m_aSecondHalf[index] = false;
    PlayPartAnimation(picture, "cooking", 0, false);
    picture->SetVisible(true);
    item.m_pOutputObject = picture;
    // PulseTowardWhite gives white at timer 0, so the later pulse starts from the white set here
    // without a jump.
    m_aPulseTimer[index] = 0.0f;
    picture->SetColor(kLoc23CookerWhite);
    break;
  case 2:
    if (m_aSecondHalf[index]) {
      PlayPartAnimation(picture, "cooked", 0, false);
      StopSound(APPARATUS_SOUND_WORKING, false);
      PlaySound(APPARATUS_SOUND_BROKEN_FINISHED_IDLE, true);
      break;
    }
    // OnFlipEnd ignores a finished animation unless this flag is set. Until it is cleared, Update
    // holds the cooking time at zero and OnTap refuses the item.
    m_aFlipPending[index] = true;
    PlayPartAnimation(picture, "flip", 0, false);
    item.m_iCookStage = 0;
    node->SetElapsedCookingTime(0.0f);
    // Counts flips: the second visit to stage 2 has already left the switch, so an item adds one
    // here, not two.
    if (GetLocationNr() == kFlipLocation)
      AddKitchenCounter(kLoc23CookerProgressWord, 1.0f);
    PlaySound(APPARATUS_SOUND_FINISHED_IDLE, true);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    break;
  case 3:
    PlayPartAnimation(picture, "burned", 0, false);
    // Update colours the picture only at stage 2, so without this a burned item would keep the
    // last pulse colour.
    picture->SetColor(kLoc23CookerWhite);
    break;
  default:
    break;
  }
}

// The complete listener isn't tied to one animation, so "cooking" or "cooked" can end up here too;
// the pending flag lets only a flip through. The user data is the place number, counted from 1,
// that ResetForLevel passed in.
void CLoc23Cooker::OnFlipEnd(const CSpineAnimation::SEventFunctionParams& params)
{
  const int place = int(reinterpret_cast<intptr_t>(params.userData));
  if (place < 1 || place > kPictures || !m_aFlipPending[place - 1])
    return;
  m_aFlipPending[place - 1] = false;
  m_aSecondHalf[place - 1] = true;
  HalveCookingTime(*this);
}

void CLoc23Cooker::OnInputEvent(const CSpineAnimation::SEventFunctionParams& /*params*/)
{
  for (IObject* effect : m_vecFinishingEffects)
    StartPartEffect(effect, false);
}

// In automatic mode only the effect emitters are advanced. Otherwise each active place advances
// its own picture, and a cooked item also pulses.
void CLoc23Cooker::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  if (IsAutomaticModeOn()) {
    for (IObject* effect : m_vecFinishingEffects)
      if (auto* emitter = EmitterOf(effect))
        emitter->Update(dt);
    return;
  }
  for (CItemNode* node : m_lPlaceNodes) {
    const int place = node->GetPlaceNumber();
    IObject* picture = PlacePicture(place);
    if (!picture || !node->m_bActive)
      continue;
    const int index = place - 1;
    // The second half counts only from the end of the flip.
    if (m_aFlipPending[index])
      node->SetElapsedCookingTime(0.0f);
    if (CSpineAnimation* animation = AnimationOf(picture))
      animation->Update(dt);
    if (node->GetItemData().m_iCookStage != 2 || !m_aSecondHalf[index])
      continue;
    // The timer gains 1.25 a second, so the picture goes from white to the full pulse colour in
    // 0.8 s.
    m_aPulseTimer[index] += kPulseSpeed * dt;
    picture->SetColor(PulseTowardWhite(m_rgbaPulse, m_aPulseTimer[index]));
  }
}

void CLoc23Cooker::ResetForLevel()
{
  CCooker::ResetForLevel();
  m_bInputShown = false;
  for (IObject* picture : m_aPlaceSpine)
    if (picture)
      picture->SetVisible(false);
  for (IObject* object : m_vecHeapObjects)
    object->SetVisible(false);
  m_aSecondHalf.fill(false);
  m_aFlipPending.fill(false);
  const bool automatic = IsAutomaticModeOn();
  for (IObject* effect : m_vecFinishingEffects) {
    // The effects are visible but stopped in automatic mode, waiting for OnInputEvent to start
    // them.
    effect->SetVisible(automatic);
    StopEmitter(EmitterOf(effect));
  }
  if (automatic) {
    SAutomaticPart* part = GetAutomaticPart();
    if (CSpineAnimation* animation = part ? AnimationOf(part->mainObject) : nullptr; animation && m_pInput) {
      const Loc23CookerListener listener(this, &CLoc23Cooker::OnInputEvent);
      animation->SetEventListener(m_pInput->GetName(), &listener, nullptr);
    }
  } else {
    const Loc23CookerListener listener(this, &CLoc23Cooker::OnFlipEnd);
    // The place number travels as the user data, since all pictures share one handler.
    for (int place = 1; place <= kPictures; ++place)
      if (CSpineAnimation* animation = AnimationOf(PlacePicture(place)))
        animation->SetCompleteListener(&listener, reinterpret_cast<void*>(intptr_t(place)));
  }
  // Sets the duration of the first half; OnFlipEnd sets it again for the second.
  HalveCookingTime(*this);
}

IObject* CLoc23Cooker::FindInputObject(int level) const
{
  for (IObject* object : m_vecInputObjects)
    if (GetPropertyIngredientUpgrade(object) == level)
      return object;
  return nullptr;
}

// A tap on the appliance itself is tested before the places. The first such tap shows the input
// but still returns kTapNotHandled; the second loads it and returns kTapUsed.
int CLoc23Cooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (m_bEnabled && HitTest(point)) {
    const int level = LevelOf(m_pInput);
    if (m_bInputShown) {
      const int result = LoadItem(nullptr);
      // When nothing could be loaded the input stays shown, so the next tap tries again.
      if (result == kTapNotHandled)
        return result;
      m_bInputShown = false;
      if (IObject* input = FindInputObject(level))
        input->SetVisible(false);
      return kTapUsed;
    }
    m_bInputShown = true;
    if (IObject* input = FindInputObject(level))
      input->SetVisible(true);
    PlaySound(APPARATUS_SOUND_FINISHED, false);
    SendApparatusEvent(EUserEventType::CombinedIngredient, m_pInput, -1);
    return kTapNotHandled;
  }
  for (CItemNode* node : m_lPlaceNodes) {
    const int place = node->GetPlaceNumber();
    // The flag arrays cover places 1 to 3; for any other number both flags read as false.
    const bool pending = place >= 1 && place <= kPictures && m_aFlipPending[place - 1];
    const bool secondHalf = place >= 1 && place <= kPictures && m_aSecondHalf[place - 1];
    if (!node->m_bShown || !node->m_bActive || node->m_bTakeable || pending || !node->m_bEnabled ||
        !node->HitTest(point))
      continue;
    const int stage = node->GetItemData().m_iCookStage;
    // Burned items can be dragged away, and cooked ones only after their flip; stage 2 alone isn't
    // enough, as the first half reaches it too.
    if (stage != 3 && !(stage == 2 && secondHalf))
      continue;
    StartDragItem(node, point, dragSlot);
    if (IObject* picture = PlacePicture(place))
      picture->SetVisible(false);
    return kTapDragStarted;
  }
  return kTapNotHandled;
}

// Hands the item's look to the drag node: of its records, only those for the same cook stage and
// ingredient level are marked visible, placed where the item lay. A burned item thus shows its
// stage 3 record.
void CLoc23Cooker::TakeItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  // Place pictures are unused in automatic mode, so the output object gives the position there;
  // with neither, the origin is used.
  IObject* anchor = IsAutomaticModeOn() ? from.m_pOutputObject : PlacePicture(place->GetPlaceNumber());
  const Vector2 at = anchor ? anchor->GetOffset() : Vector2{0.0f, 0.0f};
  const int level = LevelOf(m_pcBaseIngredient);
  for (SItemObject* record : to.m_objects) {
    record->visible = record->draggableItem && record->condition == from.m_iCookStage &&
                      record->ingredientUpgrade == level;
    // The drag node draws its records at the pointer through its substitute;
    // shown in the layout too, a picture would stay where the layout puts it.
    record->object->SetVisible(false);
    if (record->visible)
      record->UpdateTransform(at);
  }
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  MarkPlaceTaken(place);
}

} // namespace Ovenfly
