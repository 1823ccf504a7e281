/*
 * Feeds several cooking places from one shared tank. Activate fills the tank, also when the
 * source's item is dropped on the input zone; idle places claim portions, and shortly before a
 * place's time is up its portion is drained. m_nFillCount is what the tank holds, m_nAssignedCount
 * how much of it running places have claimed. The tank animation's start and complete events set
 * and clear m_bTankAnimating: no drain begins while it is set, and an activation arriving then is
 * queued. Finished products are lifted through the drag node, and using one frees its place.
 */
#include "Src/Apparatus/Location28/ovLoc28Spawner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tinyxml2.h>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// Posed at the start of its current track.
void PoseAtTrackStart(L::IObject* spine)
{
  // Unlike PoseAtStart, this keeps the current animation and the visibility, and only rewinds.
  if (Ulmara::CSpineAnimation* instance = AnimationOf(spine)) {
    instance->SetTrackTime(0, 0.0f);
    instance->Update(0.0f);
  }
}

} // namespace

CLoc28Spawner::~CLoc28Spawner()
{
  for (auto& pictures : m_alLevelPictures)
    pictures.clear();
  m_lRunningPictures.clear();
}

// Looked up by name on each call. The result is null without location data or when the named
// apparatus is no activator, so callers check it.
CLoc28Activator* CLoc28Spawner::Source() const
{
  return m_pcLocationData ? dynamic_cast<CLoc28Activator*>(m_pcLocationData->FindApparatus(m_szSourceName.c_str()))
                          : nullptr;
}

L::IObject* CLoc28Spawner::TankAnimation() const { return LevelSpine(m_apTankAnimations, GetUpgradeLevel()); }

bool CLoc28Spawner::IsDrained(int place) const
{
  // Places count from 1 and slots from 0; a place that was never recorded counts as not drained.
  return place >= 1 && place <= int(m_abDrained.size()) && m_abDrained[size_t(place - 1)];
}

void CLoc28Spawner::SetDrained(int place, bool drained)
{
  if (place < 1)
    return;
  // Grows on demand: place 3 on an empty list makes three slots, and the one at index 2 is then
  // set.
  if (place > int(m_abDrained.size()))
    m_abDrained.resize(size_t(place), false);
  m_abDrained[size_t(place - 1)] = drained;
}

// Visits the current appliance level's pictures that also match the ingredient's level. Place 0
// stands for all places, and a level outside 0 to 3 visits nothing.
template <class Visit>
void CLoc28Spawner::ForPlacePictures(int place, Visit visit) const
{
  const int level = GetUpgradeLevel();
  if (level < 0 || level >= 4)
    return;
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  for (L::IObject* picture : m_alLevelPictures[level])
    if ((place == 0 || GetPropertyPlaceNR(picture) == place) &&
        GetPropertyIngredientUpgrade(picture) == ingredientLevel)
      visit(picture);
}

// A full tank refuses activation, which also makes OnPointerUp turn down the dropped item.
bool CLoc28Spawner::CanActivate() { return m_nFillCount < GetPlaceCount() && m_bEnabled; }

void CLoc28Spawner::FillTank()
{
  PlaySound(APPARATUS_SOUND_CUSTOM, true);
  // The old count is kept for the animation's name: refilling a tank of three places that still
  // holds one plays "Fill_1_3".
  const int before = m_nFillCount;
  m_nFillCount = GetPlaceCount();
  PlayTankAnimation(before, m_nFillCount);
}

void CLoc28Spawner::Activate()
{
  CLoc28Activator* source = Source();
  if (source)
    source->SetPouring(true);
  if (!m_bTankAnimating) {
    FillTank();
  } else {
    // A fill now would replace the animation still playing. OnTankAnimationComplete picks the
    // request up and clears the flag on both sides.
    m_bActivationQueued = true;
    if (source)
      source->m_bPourQueued = true;
  }
  SendApparatusEvent(EUserEventType::CombinedIngredient, "", -1);
}

void CLoc28Spawner::LayoutDish(SRequestVisual& visual)
{
  // Without a base ingredient the level is -1, so records of real levels stay hidden.
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (const auto& record : visual.records)
    record->visible = GetPropertyIngredientUpgrade(record->object) == level;
}

bool CLoc28Spawner::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  if (type == L::OBJECT_DUMMY && Is(GetPropertyApparatusPart(object), "Input")) {
    m_pInputZone = object;
    return false;
  }
  if (type == L::OBJECT_SPINEANIM) {
    // A Spine object without a place number belongs to the tank; one with a number is a place's
    // picture.
    if (GetPropertyPlaceNR(object) == -1) {
      StoreLevelSpine(m_apTankAnimations, object, GetName());
      return false;
    }
    const int level = GetPropertyApparatusUpgrade(object);
    // Inserting at the front reverses the binding order, so searches such as GetPartPosition meet
    // the picture bound last first.
    if (level >= 0 && level < 4)
      m_alLevelPictures[level].insert(m_alLevelPictures[level].begin(), object);
    else
      StoreLevelSpine(m_apTankAnimations, object, GetName()); // logs and leaves it out
    return false;
  }
  return CSpawner::BindLayoutObject(object, kitchen);
}

// Calls CApparatus directly and so bypasses the spawner's own version.
void CLoc28Spawner::RefreshBreakdownEligibility() { CApparatus::RefreshBreakdownEligibility(); }

void CLoc28Spawner::RegisterSpineEvents()
{
  CSpawner::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
}

void CLoc28Spawner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CSpawner::ParseEquipmentXML(element);
  const std::vector<CIngredient*> known =
      m_pcLocationData ? m_pcLocationData->GetIngredients() : std::vector<CIngredient*>{};
  Xml::ForEachChild(element->FirstChildElement("SiblingIngredients"), "Ingredient", [&](const tinyxml2::XMLElement* e) {
    const char* name = e->Attribute("Name");
    CIngredient* found = nullptr;
    for (CIngredient* ingredient : known)
      if (ingredient && Is(ingredient->GetName(), name))
        found = ingredient;
    // A name with no match stores null, so readers of this list must expect null entries. The
    // front insertion reverses the XML order.
    m_lSiblingIngredients.insert(m_lSiblingIngredients.begin(), found);
  });
}

void CLoc28Spawner::PlayTankAnimation(int from, int to)
{
  char name[32];
  // The name carries both counts: from 3 to 2 gives "Drain_3_2", from 0 to 3 gives "Fill_0_3". The
  // layout's Spine data must use these names.
  std::snprintf(name, sizeof name, "%s%c%d%c%d", to >= from ? "Fill" : "Drain", '_', from, '_', to);
  if (Ulmara::CSpineAnimation* tank = AnimationOf(TankAnimation()))
    tank->SetAnimation(name, false, 0);
}

// Parts of other appliance levels, and parts with neither name, keep their visibility.
void CLoc28Spawner::ShowPartsOf(const char* shown, const char* hidden)
{
  for (const SStatePart& part : m_lStateParts) {
    if (GetPropertyApparatusUpgrade(part.object) != GetUpgradeLevel())
      continue;
    const char* which = GetPropertyIngredientPart(part.object);
    if (Is(which, shown))
      part.object->SetVisible(true);
    else if (Is(which, hidden))
      part.object->SetVisible(false);
  }
}

void CLoc28Spawner::ShowTopParts() { ShowPartsOf("Top", "Bottom"); }

void CLoc28Spawner::ShowBottomParts() { ShowPartsOf("Bottom", "Top"); }

void CLoc28Spawner::ShowTankParts()
{
  if (m_nFillCount == GetPlaceCount())
    ShowBottomParts();
  else
    ShowTopParts();
}

void CLoc28Spawner::OnTankAnimationStart()
{
  m_bTankAnimating = true;
  // Compares the unclaimed portions with the capacity: with three places, 3 held and 0 claimed
  // shows the bottom parts, 3 held and 1 claimed the top ones. A drain lowers both counts alike
  // and leaves this difference unchanged.
  if (m_nFillCount - m_nAssignedCount == GetPlaceCount())
    ShowBottomParts();
  else
    ShowTopParts();
}

bool CLoc28Spawner::IsAboutToDrain(const CItemNode* node) const
{
  if (IsDrained(node->m_iPlace) || node->m_pItemData->m_eNodeState != ITEM_NODE_WORKING)
    return false;
  const float duration = m_bDurationOverride ? m_fDurationOverride : GetCookingTime();
  // With a duration of 5 and a lead of 1, this turns true once the timer passes 4. The drained
  // mark tested above keeps the same portion from being drained twice.
  return duration < node->m_fWorkTimer + m_fDrainLead;
}

void CLoc28Spawner::OnTankAnimationComplete()
{
  // Cleared first, so that Update may start drains again.
  m_bTankAnimating = false;
  FillPlaces();
  // A queued fill waits while a place is due to drain. Update then starts that drain, and its
  // completion comes back here to try again.
  if (m_bActivationQueued && std::none_of(m_lPlaceNodes.begin(), m_lPlaceNodes.end(),
                                          [this](const CItemNode* node) { return IsAboutToDrain(node); })) {
    m_bActivationQueued = false;
    if (CLoc28Activator* source = Source())
      source->m_bPourQueued = false;
    FillTank();
    return;
  }
  FillPlaces();
  ShowTankParts();
}

void CLoc28Spawner::TankStarted(const Ulmara::CSpineAnimation::SEventFunctionParams& /*params*/)
{
  OnTankAnimationStart();
}

void CLoc28Spawner::TankCompleted(const Ulmara::CSpineAnimation::SEventFunctionParams& /*params*/)
{
  OnTankAnimationComplete();
}

bool CLoc28Spawner::FillPlaces()
{
  if (!m_bEnabled || GetPlaceCount() < 1)
    return false;
  bool started = false;
  // The outer loop goes by place number, so low places are served first whatever the order of the
  // node list. With 2 portions and three idle places, places 1 and 2 start and 3 waits.
  for (int place = 1; place <= GetPlaceCount(); ++place)
    for (CItemNode* node : m_lPlaceNodes) {
      const CItemData& item = node->GetItemData();
      if (node->m_iPlace != place || item.m_iCookStage != 0 || item.m_eNodeState == ITEM_NODE_WORKING ||
          m_nAssignedCount >= m_nFillCount)
        continue;
      // The portion is claimed before the place starts, which keeps the claims from exceeding the
      // tank's content.
      ++m_nAssignedCount;
      StartPlace(place);
      started = true;
    }
  return started;
}

void CLoc28Spawner::Update(const Vector2& pointer, float dt)
{
  CSpawner::Update(pointer, dt);
  CItemData& drag = m_pDragNode->GetItemData();
  if (m_pDragNode->m_bActive && drag.m_pOutputObject) {
    // The picture sits at the pointer plus the grab offset, the same point that OnPointerUp tests
    // for its drop.
    drag.m_pOutputObject->SetPosition(
        {m_pDragNode->m_current.x + m_pDragNode->m_grabOffset.x, m_pDragNode->m_current.y + m_pDragNode->m_grabOffset.y});
    drag.m_pOutputObject->UpdateTransform();
  }
  for (const L::IObject* picture : m_lRunningPictures)
    if (Ulmara::CSpineAnimation* instance = AnimationOf(picture))
      instance->Update(dt);
  // The tank advances before the flag is read, so a completion reported during this step already
  // counts below.
  if (Ulmara::CSpineAnimation* tank = AnimationOf(TankAnimation()))
    tank->Update(dt);
  if (m_bTankAnimating)
    return;
  int drained = 0;
  for (CItemNode* node : m_lPlaceNodes) {
    if (!IsAboutToDrain(node))
      continue;
    const int place = node->m_iPlace;
    // Places due in the same frame are gathered into one drain: two of them from a tank of 3 play
    // "Drain_3_1".
    SetDrained(place, true);
    ++drained;
    for (const L::IObject* effect : m_lPlaceEffects)
      if (GetPropertyPlaceNR(effect) == place)
        InterruptPartEffect(effect);
    // From here on the place's pictures are advanced by Update, until OnItemUsed or a refresh
    // takes them off the list.
    ForPlacePictures(place, [this](const L::IObject* picture) { m_lRunningPictures.push_back(picture); });
  }
  if (drained == 0)
    return;
  // Played before the counts drop, as the name needs the old count. Both counts then fall
  // together, because a drained portion is no longer held or claimed.
  PlayTankAnimation(m_nFillCount, m_nFillCount - drained);
  m_nFillCount -= drained;
  m_nAssignedCount -= drained;
}

void CLoc28Spawner::FinishPlace(int place)
{
  CSpawner::FinishPlace(place);
  SetDrained(place, false);
  if (CItemNode* node = FindPlaceNode(place)) {
    SendApparatusEvent(EUserEventType::ApparatusTurnedOff, node->GetItemData().m_pOutputItem, place);
    // FillPlaces starts only places at stage 0, so stage 2 must be set before the call below.
    // OnTap in turn lifts only stage 2.
    node->GetItemData().m_iCookStage = 2;
  }
  FillPlaces();
}

int CLoc28Spawner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* candidate = nullptr;
  // The highest finished place wins. Its node must be shown, active and enabled, and not already
  // marked takeable.
  for (int place = GetPlaceCount(); place >= 1 && !candidate; --place)
    for (CItemNode* node : m_lPlaceNodes)
      if (node->m_iPlace == place && node->m_bShown && node->m_bActive && node->m_bEnabled && !node->m_bTakeable &&
          node->GetItemData().m_iCookStage == 2 && !IsDrained(place)) {
        candidate = node;
        break;
      }
  if (candidate && HitTest(point)) {
    // The single drag node is reused, so an item still on it is first sent back to its place.
    if (m_pDragNode->m_bActive) {
      OnItemArrived(m_pDragNode->m_iPlace);
      m_pDragNode->Reset();
    }
    if (dragSlot)
      *dragSlot = m_pDragNode;
    PickUpItem(candidate);
    m_pDragNode->m_grabOffset = {0.0f, g_bMouseInput ? 0.0f : DragLift(m_fDraggableHeight)};
    // Sent after PickUpItem, which puts the output item on the drag node.
    SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, candidate->m_iPlace);
    PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
    ResetTakeMoneyOrder();
    return kTapDragStarted;
  }
  if (m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
    return kTapNotHandled;
  return TapRepairButton(point) ? kTapUsed : kTapNotHandled;
}

void CLoc28Spawner::PickUpItem(CItemNode* place)
{
  CSpawner::PickUpItem(place);
  CItemData& drag = m_pDragNode->GetItemData();
  // Leftover held records are cleared before the last output is set, so that the drag node carries
  // just the new product.
  drag.m_held.clear();
  drag.SetOutputItem(m_pcLastOutput, true);
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  for (SItemObject* record : drag.m_objects)
    if (record->ingredientUpgrade == ingredientLevel)
      record->visible = true;
  // The product now shows on the drag node, so the place's own pictures are hidden; OnItemArrived
  // and OnItemUsed show them again.
  ForPlacePictures(place->m_iPlace, [](L::IObject* picture) { picture->SetVisible(false); });
}

bool CLoc28Spawner::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  const auto* zone = dynamic_cast<const L::CDummyObject*>(m_pInputZone);
  if (!dragged || !zone || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  const CApparatus* owner = dragged->GetOwner();
  // The drop counts only inside the zone, with an item owned by the named source, and while the
  // tank can take a fill.
  if (!zone->ContainsPoint(at) || !owner || m_szSourceName != owner->GetName() || !CanActivate())
    return false;
  Activate();
  dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
  dragged->m_bTakeable = true;
  return true;
}

void CLoc28Spawner::OnItemUsed(int place)
{
  for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
    record->visible = false;
  if (CItemNode* node = FindPlaceNode(place)) {
    // Back at stage 0 the place can claim a new portion.
    node->GetItemData().m_iCookStage = 0;
    node->Reset();
  }
  ForPlacePictures(place, [this](L::IObject* picture) {
    PoseAtTrackStart(picture);
    picture->SetVisible(true);
    // Off the running list, the rewound picture stands still until the next drain. All entries of
    // it are removed, so a duplicate cannot keep it moving.
    std::erase(m_lRunningPictures, picture);
  });
  // During a tank animation the refill is left to OnTankAnimationComplete.
  if (!m_bTankAnimating)
    FillPlaces();
}

void CLoc28Spawner::OnItemArrived(int place)
{
  CSpawner::OnItemArrived(place);
  for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
    record->visible = false;
  // Shown again without rewinding, since the product has come back unused.
  ForPlacePictures(place, [](L::IObject* picture) { picture->SetVisible(true); });
}

Vector2 CLoc28Spawner::GetPartPosition(const char* /*part*/, int place)
{
  // The midpoint of the selection's two corners: (2, 4) and (6, 10) give (4, 7).
  if (place == -1)
    return {(m_rcSelection[0] + m_rcSelection[2]) * 0.5f, (m_rcSelection[1] + m_rcSelection[3]) * 0.5f};
  const int level = GetUpgradeLevel();
  if (level >= 0 && level < 4)
    for (const L::IObject* picture : m_alLevelPictures[level])
      if (GetPropertyPlaceNR(picture) == place)
        return picture->GetPosition();
  return {0.0f, 0.0f};
}

bool CLoc28Spawner::SetUpgradeLevel(int level, bool force)
{
  const bool changed = CSpawner::SetUpgradeLevel(level, force);
  // Runs after the base class has changed the level, so the nodes take their bounds from the new
  // level's pictures.
  ForPlacePictures(0, [this](const L::IObject* picture) {
    if (CItemNode* node = FindPlaceNode(GetPropertyPlaceNR(picture)))
      node->SetBounds(picture);
  });
  return changed;
}

void CLoc28Spawner::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  // m_heldParts remembers exactly these parts, so ReleaseAll does not depend on the level at
  // release time.
  ForPlacePictures(0, [this](const L::IObject* picture) { m_heldParts.Request(picture); });
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  for (const SItemObject* record : m_pDragNode->GetItemData().m_objects)
    if (record->ingredientUpgrade == ingredientLevel)
      m_heldParts.Request(record->object);
  m_heldParts.Request(TankAnimation());
  CSpawner::AcquireResources();
}

void CLoc28Spawner::ReleaseResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded() || !m_bResourcesHeld)
    return;
  m_heldParts.ReleaseAll();
  CSpawner::ReleaseResources();
}

void CLoc28Spawner::ClearTankListeners()
{
  if (Ulmara::CSpineAnimation* tank = AnimationOf(TankAnimation()))
    tank->ClearEventListeners();
}

void CLoc28Spawner::UnbindLayout()
{
  // Must come before the tank pointers are cleared, because TankAnimation reads them to find the
  // listeners' owner.
  ClearTankListeners();
  m_pInputZone = nullptr;
  for (auto& pictures : m_alLevelPictures)
    pictures.clear();
  m_lRunningPictures.clear();
  m_apTankAnimations.fill(nullptr);
  CSpawner::UnbindLayout();
}

void CLoc28Spawner::RefreshPresentation()
{
  CSpawner::RefreshPresentation();
  std::fill(m_abDrained.begin(), m_abDrained.end(), false);
  // Old listeners go first, then the current level's tank gets both, which drive the animating
  // flag and the refills.
  ClearTankListeners();
  if (Ulmara::CSpineAnimation* tank = AnimationOf(TankAnimation())) {
    const Ulmara::FunctionMember<CLoc28Spawner, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> completed(
        this, &CLoc28Spawner::TankCompleted);
    const Ulmara::FunctionMember<CLoc28Spawner, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> started(
        this, &CLoc28Spawner::TankStarted);
    tank->SetCompleteListener(&completed, nullptr);
    tank->SetStartListener(&started, nullptr);
  }
  // The tank starts empty with nothing claimed, so no place can start before a fill.
  m_nFillCount = m_nAssignedCount = 0;
  m_bTankAnimating = false;
  m_lRunningPictures.clear();
  ForPlacePictures(0, [](L::IObject* picture) {
    if (Ulmara::CSpineAnimation* instance = AnimationOf(picture))
      instance->SetAnimation(GetPropertyAnimationName(picture), GetPropertyLoop(picture), 0);
    PoseAtTrackStart(picture);
    picture->SetVisible(true);
  });
  if (L::IObject* tank = TankAnimation()) {
    tank->SetVisible(true);
    // The empty look is the last frame of a full drain: with three places "Drain_3_0" is set, then
    // moved to its end.
    PlayTankAnimation(GetPlaceCount(), 0);
    if (Ulmara::CSpineAnimation* instance = AnimationOf(tank)) {
      if (const char* drain = instance->GetCurrentAnimationName(0))
        instance->SetTrackTime(0, instance->GetAnimationDuration(drain));
      instance->Update(0.0f);
    }
    // Posing the empty tank is no fill in progress.
    m_bTankAnimating = false;
  }
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  CItemData& drag = m_pDragNode->GetItemData();
  for (SItemObject* record : drag.m_objects)
    if (record->ingredientUpgrade == ingredientLevel) {
      // The drag picture for the current ingredient level becomes the output object and stays
      // hidden until a pick-up. With several matches the last one is kept.
      drag.m_pOutputObject = record->object;
      record->object->SetVisible(false);
    }
}

} // namespace Ovenfly
