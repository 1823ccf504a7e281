/*
 * Runs a cycle for each place: StartFilling puts the base ingredient in, shows the cup and plays
 * its filling animation; the end of that animation calls OnFillComplete, which sets the place's
 * entry in m_abReady. From then on a topping can be dropped on the cup, OnTap can lift it onto the
 * single drag node, and OnItemUsed fills the place anew. RefreshBreakdownEligibility starts a fill
 * on every shown place. Places are numbered from 1, while m_abReady, m_avPlaceScale and the
 * indicator tracks count from 0.
 */
#include "Src/Apparatus/Location20/ovLoc20IceShaver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Spine/Animation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;

namespace {

constexpr float kLoc20IceShaverHighlightScale = 1.1f;

bool IsIngredient(const COutputItem* item) { return item && item->m_eOutput == COutputItem::OUTPUT_INGREDIENT; }

float FirstAnimationLength(const Ulmara::CSpineAnimation* animation)
{
  const auto* first = animation ? animation->GetFirstAnimation() : nullptr;
  return first ? first->Duration() : 0.0f;
}

} // namespace

CLoc20IceShaver::~CLoc20IceShaver()
{
  m_vecLoadedObjects.clear();
  m_vecIndicators.clear();
  m_vecOutputSpine.clear();
  m_vecEffects.clear();
}

bool CLoc20IceShaver::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  const char* part = GetPropertyApparatusPart(object);
  // The type is tested before the part name, so a spine object with another part name ends here
  // and is not passed to CCombiner.
  if (type == L::OBJECT_SPINEANIM) {
    if (Is(part, "Output")) {
      m_vecOutputSpine.push_back(object);
    } else if (Is(part, "Indicator")) {
      m_vecIndicators.push_back(object);
    } else if (Is(part, "DragableItem") && m_pcKindDragNode) {
      // The object is hidden in the layout because the drag node's render function is attached for
      // it; PickUpItem keeps it hidden for the same reason.
      object->SetVisible(false);
      m_pcKindDragNode->GetItemData().ShowObject(object);
      if (kitchen)
        AttachSubstituteDelegate(kitchen, object, m_pcKindDragNode->GetRenderFunction());
      m_pcKindDragNode->m_bRenderBound = true;
    }
  } else if (type == L::OBJECT_EFFECT) {
    m_vecEffects.push_back(object);
  } else if (GetPropertySelectionZone(object)) {
    m_PlaceZones.Bind(*object);
  } else {
    return CCombiner::BindLayoutObject(object, kitchen);
  }
  return false;
}

// Calls CApparatus directly, so nothing CCombiner might add to this step runs.
void CLoc20IceShaver::RefreshVisuals() { CApparatus::RefreshVisuals(); }

void CLoc20IceShaver::RefreshBreakdownEligibility()
{
  CApparatus::RefreshBreakdownEligibility();
  for (CItemNode* place : m_lPlates) {
    // Effects are cut at once on every place, shown or not, before the shown ones start afresh.
    StopPlaceEffects(place->GetPlaceNumber(), true);
    if (place->m_bShown)
      StartFilling(place);
  }
}

void CLoc20IceShaver::OnItemArrived(int place)
{
  CCombiner::OnItemArrived(place);
  // Only the first cup with this place number and the current level is shown.
  for (IObject* cup : m_vecOutputSpine)
    if (GetPropertyPlaceNR(cup) == place && GetPropertyApparatusUpgrade(cup) == GetUpgradeLevel()) {
      cup->SetVisible(true);
      break;
    }
}

void CLoc20IceShaver::ReleaseResources()
{
  CCombiner::ReleaseResources();
  ReleaseKeptParts(m_vecLoadedObjects);
}

void CLoc20IceShaver::AcquireResources()
{
  CCombiner::AcquireResources();
  // Indicators are requested for the current level only, cups and effects for all levels. All go
  // on m_vecLoadedObjects so that ReleaseResources gives them up.
  if (m_pcUpgrade)
    for (IObject* indicator : m_vecIndicators)
      if (GetPropertyApparatusUpgrade(indicator) == m_pcUpgrade->Level)
        RequestKeptPart(indicator, m_vecLoadedObjects);
  for (const std::vector<IObject*>* list : {&m_vecOutputSpine, &m_vecEffects})
    for (IObject* object : *list)
      RequestKeptPart(object, m_vecLoadedObjects);
}

void CLoc20IceShaver::OnItemUsed(int place)
{
  CCombiner::OnItemUsed(place);
  // The carried cup's pictures are switched off, then the place starts its next fill at once.
  if (m_pcKindDragNode)
    for (SItemObject* record : m_pcKindDragNode->GetItemData().m_objects)
      record->visible = false;
  if (CItemNode* plate = FindPlate(place))
    StartFilling(plate);
}

void CLoc20IceShaver::Update(const Vector2& pointer, float dt)
{
  // Emitters and visible indicators advance even while the shaver is disabled; only the cups wait
  // for m_bEnabled. One indicator speed and one fill speed serve all places.
  for (const IObject* effect : m_vecEffects)
    if (CEmitter* emitter = EmitterOf(effect))
      emitter->Update(dt);
  for (const IObject* indicator : m_vecIndicators)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(indicator); animation && indicator->IsVisible())
      animation->Update(m_fIndicatorSpeed * dt);
  // A disabled shaver pauses its cups.
  if (m_bEnabled)
    for (const IObject* cup : m_vecOutputSpine)
      if (Ulmara::CSpineAnimation* animation = AnimationOf(cup); animation && cup->IsVisible())
        animation->Update(m_fFillSpeed * dt);
  CCombiner::Update(pointer, dt);
}

bool CLoc20IceShaver::IsReady(const CItemNode& place) const
{
  const int n = place.GetPlaceNumber();
  // A number outside 1 to 4 is never ready, which also keeps the index inside the array: place 4
  // reads entry 3.
  return n >= 1 && n <= kPlaces && m_abReady[n - 1];
}

bool CLoc20IceShaver::ZoneContains(int place, const Vector2& point) const
{
  return m_PlaceZones.Contains(GetUpgradeLevel(), place, point);
}

bool CLoc20IceShaver::TakesTopping(CItemNode& place, CItemNode* dragged, const Vector2& at) const
{
  // The place must be filled and active, and its item must still accept the topping. OnPointerMove
  // may pass a null dragged node, so that test stands before the calls that read the node.
  return IsReady(place) && place.m_bActive && !place.m_bTakeable && dragged &&
         IsIngredient(dragged->GetItemData().m_pOutputItem) && ZoneContains(place.GetPlaceNumber(), at) &&
         place.GetItemData().GetStackLevel(dragged->GetItemData()).accepted;
}

bool CLoc20IceShaver::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  CItemNode* dragged = AsItemNode(draggedBase);
  const Vector2 at = DropPoint(point, dragged);
  for (CItemNode* place : m_lPlates) {
    // A place without a cup, or numbered outside the four, has no reference scale and is passed
    // over.
    IObject* cup = place->GetItemData().m_pOutputObject;
    const int n = place->GetPlaceNumber();
    if (!place->m_bEnabled || !place->m_bShown || !cup || n < 1 || n > kPlaces)
      continue;
    const Vector2 reference = m_avPlaceScale[n - 1];
    const float current = cup->GetScale().x;
    if (TakesTopping(*place, dragged, at)) {
      // Enlarged, the cup stays at the limit: each move sounds again.
      if (current <= kLoc20IceShaverHighlightScale * reference.x) {
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
        cup->SetScaleProperty({kLoc20IceShaverHighlightScale * reference.x, kLoc20IceShaverHighlightScale * reference.y});
        cup->UpdateTransform();
      }
    } else if (current != reference.x) {
      cup->SetScaleProperty(reference);
      cup->UpdateTransform();
    }
  }
  return false;
}

bool CLoc20IceShaver::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  CItemNode* dragged = AsItemNode(draggedBase);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED ||
      !IsIngredient(dragged->GetItemData().m_pOutputItem))
    return false;
  const Vector2 at = DropPoint(point, dragged);
  for (CItemNode* place : m_lPlates) {
    if (!place->m_bShown || !place->m_bEnabled || !TakesTopping(*place, dragged, at))
      continue;
    DropItemOnPlate(dragged, place);
    ResetTakeMoneyOrder();
    // ApplyDishSkin reads the place's output item, so it runs after the drop that can change it.
    ApplyDishSkin(place);
    return true;
  }
  return false;
}

void CLoc20IceShaver::ResetForLevel()
{
  CCombiner::ResetForLevel();
  // At speed 0 the indicators and cups stand still until a fill sets a speed.
  m_fIndicatorSpeed = m_fFillSpeed = 0.0f;
  m_bIdle = 1;
  for (IObject* indicator : m_vecIndicators) {
    indicator->SetVisible(false);
    Ulmara::CSpineAnimation* animation = AnimationOf(indicator);
    if (!animation || GetPropertyApparatusUpgrade(indicator) != GetUpgradeLevel())
      continue;
    indicator->SetVisible(true);
    animation->ClearAnimation();
    for (const CItemNode* place : m_lPlates)
      if (place->m_bShown) {
        char name[16];
        std::snprintf(name, sizeof name, "Idle%d", place->GetPlaceNumber());
        // The places share one indicator skeleton, each on its own track: place 3 plays "Idle3" on
        // track 2. The tiny update below applies the pose while the speed is still 0.
        animation->SetAnimation(name, false, place->GetPlaceNumber() - 1);
      }
    animation->Update(0.001f);
  }
  if (!m_pcBaseIngredient || !m_pcBaseIngredient->GetCurrentUpgrade())
    return;
  // Readiness is cleared and the cups are hidden, so no place can be tapped or topped until a new
  // fill completes. Without a base ingredient that has a current upgrade, this part is skipped.
  std::fill(std::begin(m_abReady), std::end(m_abReady), false);
  OnItemUsed(-1);
  for (IObject* cup : m_vecOutputSpine)
    cup->SetVisible(false);
  for (CItemNode* place : m_lPlates)
    StopPlaceEffects(place->GetPlaceNumber(), true);
}

int CLoc20IceShaver::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  for (CItemNode* place : m_lPlates) {
    // Being full is not enough: at cook stage 0 the cup stays where it is.
    if (!IsReady(*place) || place->GetItemData().m_iCookStage == 0 || !place->m_bShown || !place->m_bActive ||
        place->m_bTakeable || !place->m_bEnabled || !ZoneContains(place->GetPlaceNumber(), point))
      continue;
    if (dragSlot)
      *dragSlot = m_pcKindDragNode;
    PickUpItem(place);
    m_pcKindDragNode->m_grabOffset = PickUpOffset(place->GetItemData().m_pOutputObject, point);
    return kTapDragStarted;
  }
  return kTapNotHandled;
}

void CLoc20IceShaver::PickUpItem(CItemNode* plate)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  const Vector2 at = BeginPickUp(*this, *drag, *plate);
  CItemData& carried = drag->GetItemData();
  const COutputItem* output = plate->GetItemData().m_pOutputItem;
  const char* dish = output ? output->GetName() : "";
  const std::string filled = FillingAnimation();
  // Each record is marked visible for the drag node while its layout object stays hidden. After
  // the loop m_pOutputObject is the last record's object, the one that gets the offset below.
  for (SItemObject* record : carried.m_objects) {
    record->visible = true;
    record->object->SetVisible(false);
    carried.m_pOutputObject = record->object;
    record->UpdateTransform({0.0f, 0.0f});
    if (Ulmara::CSpineAnimation* animation = carried.SpineInstance(record->object)) {
      animation->ClearAnimation();
      animation->SetSkin(*dish ? dish : nullptr);
      // The carried cup is shown full.
      animation->ApplyAnimationAtProgress(filled.c_str(), 1.0f);
      animation->Update(0.001f);
    }
  }
  if (IObject* carriedCup = carried.m_pOutputObject) {
    carriedCup->SetOffset(at);
    carriedCup->UpdateTransform();
  }
  EndPickUp(*drag, *plate, at);
}

std::string CLoc20IceShaver::FillingAnimation() const
{
  char name[32];
  // Level 2 gives "filling_02lvl"; without a base ingredient the level counts as 0.
  std::snprintf(name, sizeof name, "filling_%02dlvl", m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0);
  return name;
}

float CLoc20IceShaver::FillTime() const { return m_bDurationOverride ? m_fDurationOverride : GetCookingTime(); }

void CLoc20IceShaver::StartFilling(CItemNode* place)
{
  const int n = place->GetPlaceNumber();
  StartPlaceEffects(n);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  place->m_bActive = true;
  CItemData& item = place->GetItemData();
  item.AddItem({m_pcBaseIngredient, m_iStage, -1, 0, 0.3f, 0.0f});
  // The flag drops before a cup is prepared, so a refilling place refuses taps and toppings even
  // when no cup matches.
  if (n >= 1 && n <= kPlaces)
    m_abReady[n - 1] = false;
  const std::string filling = FillingAnimation();
  const Ulmara::FunctionMember<CLoc20IceShaver, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
      this, &CLoc20IceShaver::OnCupEvent);
  bool prepared = false;
  for (IObject* cup : m_vecOutputSpine) {
    if (GetPropertyPlaceNR(cup) != n)
      continue;
    // Every cup of the place is hidden first, so one from another level does not stay on. The
    // first with an animation at the current level is then used, and the rest stay hidden.
    cup->SetVisible(false);
    Ulmara::CSpineAnimation* animation = AnimationOf(cup);
    if (prepared || !animation || GetPropertyApparatusUpgrade(cup) != GetUpgradeLevel())
      continue;
    prepared = true;
    item.m_pOutputObject = cup;
    if (n >= 1 && n <= kPlaces) {
      // The first fill takes the cup's own scale as the reference; later
      // ones put an enlarged cup back to it.
      Vector2& reference = m_avPlaceScale[n - 1];
      // A cup first seen at 1.0 and enlarged to 1.1 returns to 1.0 here. Were 1.1 stored as the
      // reference, the next highlight would reach 1.21.
      if (reference.x != 0.0f && reference.x != cup->GetScale().x) {
        cup->SetScaleProperty(reference);
        cup->UpdateTransform();
      }
      reference = cup->GetScale();
    }
    cup->SetVisible(true);
    animation->ClearAnimation();
    animation->SetToSetupPose();
    animation->SetSkin("WhiteIce");
    animation->SetAnimation(filling.c_str(), false, 0);
    animation->ClearEventListeners();
    // The place travels as user data, which is how OnCupEvent knows whose cup has filled.
    animation->SetCompleteListener(&listener, place);
    animation->Update(0.001f);
    // An animation of 2 seconds needs half speed to last a fill time of 4.
    m_fFillSpeed = StretchSpeed(FirstAnimationLength(animation), FillTime());
  }
  ShowIndicator(n, "Active");
}

void CLoc20IceShaver::OnCupEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& params)
{
  OnFillComplete(static_cast<CItemNode*>(params.userData));
}

void CLoc20IceShaver::OnFillComplete(CItemNode* place)
{
  if (!place)
    return;
  const int n = place->GetPlaceNumber();
  if (n >= 1 && n <= kPlaces)
    m_abReady[n - 1] = true;
  if (GetLocationNr() == kCountedLocation)
    AddKitchenCounter(kIceWord, 0.3f);
  StopPlaceEffects(n, false);
  StopSound(APPARATUS_SOUND_WORKING, false);
  // With no outputs the event carries null as its item.
  SendApparatusEvent(EUserEventType::Cooked, m_lOutputs.empty() ? nullptr : m_lOutputs.front(), n);
  ShowIndicator(n, "Idle");
}

void CLoc20IceShaver::ShowIndicator(int place, const char* name)
{
  char animationName[32];
  std::snprintf(animationName, sizeof animationName, "%s%d", name, place);
  for (IObject* indicator : m_vecIndicators) {
    indicator->SetVisible(false);
    Ulmara::CSpineAnimation* animation = AnimationOf(indicator);
    if (!animation || GetPropertyApparatusUpgrade(indicator) != GetUpgradeLevel())
      continue;
    indicator->SetVisible(true);
    // For place 2, "Active" becomes "Active2" on track 1, which leaves the tracks of the other
    // places alone.
    animation->SetAnimation(animationName, true, place - 1);
    animation->Update(0.001f);
    m_fIndicatorSpeed = StretchSpeed(FirstAnimationLength(animation), FillTime());
  }
}

IObject* CLoc20IceShaver::PlaceEffect(int place) const
{
  // An effect without an emitter is passed over, so callers get one they can start, or null.
  for (IObject* effect : m_vecEffects)
    if (GetPropertyPlaceNR(effect) == place && GetPropertyApparatusUpgrade(effect) == GetUpgradeLevel() &&
        EmitterOf(effect))
      return effect;
  return nullptr;
}

void CLoc20IceShaver::StartPlaceEffects(int place)
{
  if (IObject* effect = PlaceEffect(place))
    StartPartEffect(effect, true);
}

void CLoc20IceShaver::StopPlaceEffects(int place, bool immediately)
{
  IObject* effect = PlaceEffect(place);
  if (!effect)
    return;
  // The immediate stop goes to the emitter itself and serves resets and restarts; a completed fill
  // interrupts the part instead.
  if (immediately)
    StopEmitter(EmitterOf(effect));
  else
    InterruptPartEffect(effect);
}

void CLoc20IceShaver::ApplyDishSkin(CItemNode* place)
{
  const char* dish = place->GetItemData().m_pOutputItem ? place->GetItemData().m_pOutputItem->GetName() : "";
  // Only the first visible cup of the place is dressed, replacing the "WhiteIce" skin that
  // StartFilling set. A missing output item or an empty name passes null as the skin.
  for (IObject* cup : m_vecOutputSpine)
    if (GetPropertyPlaceNR(cup) == place->GetPlaceNumber() && cup->IsVisible()) {
      if (Ulmara::CSpineAnimation* animation = AnimationOf(cup))
        animation->SetSkin(*dish ? dish : nullptr);
      return;
    }
}

} // namespace Ovenfly
