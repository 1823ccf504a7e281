/*
 * Runs a cooker whose places show Spine pictures: skins tell the cooking stage in manual work,
 * animations in automatic work. The item nodes have to exist before binding, which hands layout
 * objects to them by place number. An automatic place plays "Working" from StartPlaceWorking,
 * "Placed" when its item is done and "Taken" when it is picked up, and OnItemUsed starts the round
 * again. Restart gives each of these animations a fresh start.
 */
#include "Src/Apparatus/Location36/ovLoc36Cooker.h"

#include <cstring>
#include <string>

#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Nodes/ovLoc36ItemNodes.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// Every stage other than 2 and 3 counts as raw.
const char* ConditionSkin(int stage) { return stage == 2 ? "Cooked" : stage == 3 ? "Burned" : "Raw"; }

} // namespace

void CLoc36Cooker::CreateItemNodes()
{
  m_pDragNode = MakeItemNode("Cooker_DragNode", true);
  m_pDragNode->m_bShown = true;
  m_pcDragNode = m_pDragNode;
  const int shown = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  // Nodes are made for the largest place count, and only those of the current upgrade are shown.
  // With a maximum of 4 and an upgrade of 2, places 3 and 4 exist but stay hidden until
  // RefreshPresentation counts again.
  for (int place = 1; place <= m_iMaxPlaceCount; ++place) {
    auto* node = new CLoc36ItemNode(("Cooker_" + std::to_string(place)).c_str(), this, false);
    node->SetRenderFunction([node] { node->RenderItem(); });
    if (m_pcBaseIngredient)
      node->GetItemData().SetOutputItem(m_pcBaseIngredient, true);
    node->m_bShown = place <= shown;
    node->m_iPlace = place;
    m_lItemNodes.push_back(node);
    m_lPlaceNodes.push_back(node);
    // The same nodes, kept by their own type so that FindSpinePlace needs no cast.
    m_lSpinePlaces.push_back(node);
    // Doors count from 0 and places from 1.
    m_lDoors.push_back({place - 1, COOKER_DOOR_CLOSED});
  }
}

CLoc36ItemNode* CLoc36Cooker::FindSpinePlace(int place) const
{
  for (CLoc36ItemNode* node : m_lSpinePlaces)
    if (node->m_iPlace == place)
      return node;
  return nullptr;
}

L::IObject* CLoc36Cooker::AutomaticZone(int place) const
{
  for (L::IObject* zone : m_lAutomaticOutputZones)
    if (GetPropertyPlaceNR(zone) == place)
      return zone;
  return nullptr;
}

// Zero without an automatic part or its level record, so the loops over automatic places then do
// nothing.
int CLoc36Cooker::AutomaticPlaceCount() const
{
  const SAutomaticPart* part = GetAutomaticPart();
  return part && part->levelRecord ? part->levelRecord->PlaceCount : 0;
}

bool CLoc36Cooker::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  const int place = GetPropertyPlaceNR(object);
  const char* part = GetPropertyApparatusPart(object);
  // Automatic objects with a place are sorted out first; otherwise the Spine branch below would
  // take an automatic place's picture for a manual one.
  if (GetPropertyApparatusAutomatic(object) && place != -1) {
    if (type == L::OBJECT_DUMMY && Is(part, "Output"))
      m_lAutomaticOutputZones.push_back(object);
    else if (CItemNode* node = FindPlaceNode(place))
      node->GetItemData().ShowObjectAt(object, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, type);
    return false;
  }
  if (type == L::OBJECT_SPINEANIM && GetPropertyApparatusUpgrade(object) != -1) {
    if (place != -1) {
      CItemNode* node = FindPlaceNode(place);
      if (!node)
        return CCooker::BindLayoutObject(object, kitchen);
      node->GetItemData().ShowObject(object);
      return false;
    }
    // The machine's own automatic Spine object goes straight to CApparatus, past the cooker's
    // binding. A manual one without a place is the body.
    if (GetPropertyApparatusAutomatic(object))
      return CApparatus::BindLayoutObject(object, kitchen);
    m_pBodyAnimation = object;
    return false;
  }
  if (type == L::OBJECT_LAYOUT2D && Is(part, "DragableItem") && m_pDragNode) {
    CItemData& drag = m_pDragNode->GetItemData();
    // The drag node gets each object inside the nested layout, while the layout as a whole becomes
    // its output object, which RefreshPresentation hides.
    if (auto* scene = dynamic_cast<L::CSceneObject*>(object); scene && scene->GetLayout())
      for (int i = 0; i < scene->GetLayout()->GetObjectCount(); ++i) {
        L::IObject* nested = scene->GetLayout()->GetObject(i);
        drag.ShowObjectAt(nested, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, nested->GetTypeID());
      }
    drag.m_pOutputObject = object;
    return false;
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

void CLoc36Cooker::UnbindLayout()
{
  // These pointers belong to the layout and must not outlive it.
  m_pBodyAnimation = nullptr;
  m_lAutomaticOutputZones.clear();
  for (CLoc36ItemNode* node : m_lSpinePlaces)
    node->m_pSpinePicture = nullptr;
  CCooker::UnbindLayout();
}

void CLoc36Cooker::AcquireResources()
{
  const bool held = m_bResourcesHeld;
  CCooker::AcquireResources();
  // Only the call that really changes the state from not held to held requests the extra
  // resources. A repeated call finds them held and stops here, which keeps the body's requests and
  // releases in pairs.
  if (held || !m_bResourcesHeld)
    return;
  // The cooker's release gives the places' pictures back.
  RequestPlacePictures();
  if (m_pBodyAnimation)
    RequestObjectResource(m_pBodyAnimation);
}

void CLoc36Cooker::ReleaseResources()
{
  const bool held = m_bResourcesHeld;
  CCooker::ReleaseResources();
  // The mirror of AcquireResources: the body is given back only when this call ended the hold.
  if (held && !m_bResourcesHeld && m_pBodyAnimation)
    ReleaseObjectResource(m_pBodyAnimation, true, false);
}

// Clearing the tracks and returning to the setup pose keeps the last animation's pose from showing
// through. The update by zero seconds applies the new first pose now instead of at the next frame.
// A picture without a Spine animation is left alone.
void CLoc36Cooker::Restart(L::IObject* picture, const char* animation, bool loop)
{
  Ulmara::CSpineAnimation* spine = AnimationOf(picture);
  if (!spine)
    return;
  spine->ClearAnimation();
  spine->SetToSetupPose();
  spine->SetAnimation(animation, loop, 0);
  spine->Update(0.0f);
}

void CLoc36Cooker::RegisterSpineEvents()
{
  CCooker::RegisterSpineEvents();
  if (Ulmara::CSpineAnimation* body = AnimationOf(m_pBodyAnimation)) {
    body->SetAnimation("Idle", true, 0);
    m_pBodyAnimation->SetVisible(true);
    body->Update(0.0f);
  }
}

void CLoc36Cooker::RefreshBreakdownEligibility()
{
  // This calls CApparatus directly, so the cooker's own version does not run.
  CApparatus::RefreshBreakdownEligibility();
  if (!IsAutomaticModeOn())
    return;
  for (int place = 1; place <= AutomaticPlaceCount(); ++place)
    if (CLoc36ItemNode* node = FindSpinePlace(place)) {
      // Each automatic place starts with an item at stage 0, already placed and active, with no
      // tap needed.
      UpdatePlace(node, 0);
      node->GetItemData().m_eNodeState = ITEM_NODE_PLACED;
      node->m_bActive = true;
    }
}

void CLoc36Cooker::RefreshPresentation()
{
  CCooker::RefreshPresentation();
  const bool automatic = IsAutomaticModeOn();
  // The place count comes from the automatic part or from the upgrade, depending on the mode. With
  // 3 automatic places and an upgrade of 2, place 3 shows only in automatic mode.
  const int places = automatic ? AutomaticPlaceCount() : (m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0);
  for (CLoc36ItemNode* node : m_lSpinePlaces) {
    node->m_bShown = node->m_iPlace <= places;
    if (node->m_bShown)
      node->RefreshAutomaticPicture();
    if (automatic)
      continue;
    // In manual work the places start empty, so their pictures stay hidden until UpdatePlace shows
    // them.
    for (SItemObject* record : node->GetItemData().m_objects) {
      record->visible = false;
      record->object->SetVisible(false);
    }
  }
  if (L::IObject* picture = m_pDragNode ? m_pDragNode->GetItemData().m_pOutputObject : nullptr)
    picture->SetVisible(false);
  if (automatic)
    for (int place = 1; place <= places; ++place)
      StartPlaceWorking(place);
}

void CLoc36Cooker::StartPlaceWorking(int place)
{
  if (CLoc36ItemNode* node = FindSpinePlace(place))
    Restart(node->m_pSpinePicture, "Working", false);
  PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, true);
}

void CLoc36Cooker::StartWorking(bool /*playSound*/)
{
  // Unlike other machines, this one starts without a sound.
  SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  part->SetVisible(true);
  part->timer = 0.0f;
  // Only an idle machine restarts its main object, or its effects when it has none.
  if (m_eApparatusState == APPARATUS_STATE_IDLE) {
    if (part->mainObject)
      Restart(part->mainObject, "Idle", true);
    else
      RestartAutomaticEffects(-1);
  }
  for (L::IObject* object : m_lUpgradeParts)
    object->SetVisible(false);
  // Working, finished and taken exclude each other: whoever sets one of them clears the other two,
  // here as in OnItemArrived and OnTapAutomatic.
  part->Set(SAutomaticPart::kTaken | SAutomaticPart::kFinished, false);
  part->Set(SAutomaticPart::kWorking, true);
}

void CLoc36Cooker::OnItemArrived(int place)
{
  CLoc36ItemNode* node = FindSpinePlace(place);
  if (!node)
    return;
  if (IsAutomaticModeOn()) {
    // False is what IsReady asks for, so the finished portion can now be picked up.
    node->m_bTakeable = false;
    Restart(node->m_pSpinePicture, "Placed", true);
    if (SAutomaticPart* part = GetAutomaticPart()) {
      part->Set(SAutomaticPart::kWorking | SAutomaticPart::kTaken, false);
      part->Set(SAutomaticPart::kFinished, true);
    }
  } else {
    CCooker::OnItemArrived(place);
  }
  if (node->m_pSpinePicture)
    node->m_pSpinePicture->SetVisible(true);
}

void CLoc36Cooker::StartDragItem(IItemNode* base, const Vector2& point, IItemNode** dragSlot)
{
  auto* place = static_cast<CItemNode*>(base);
  CCooker::StartDragItem(place, point, dragSlot);
  if (!m_pDragNode)
    return;
  // The item leaves from its place's zone, lifted above a finger only.
  const L::IObject* zone =
      IsAutomaticModeOn() ? AutomaticZone(place->m_iPlace) : place->GetItemData().m_pSelectionObject;
  // Without a zone the drag keeps the start that the cooker gave it.
  if (!zone)
    return;
  float height = 0.0f;
  // The first visible picture without "IngredientPosition" gives the height for the lift; with
  // none it stays 0.
  for (const SItemObject* record : m_pDragNode->GetItemData().m_objects)
    if (record->visible && !record->object->HasProperty("IngredientPosition")) {
      height = record->object->GetSize().y;
      break;
    }
  m_pDragNode->m_home = m_pDragNode->m_current = zone->GetPosition();
  m_pDragNode->m_grabOffset = {0.0f, TouchLift(height)};
}

void CLoc36Cooker::OnItemUsed(int place)
{
  CCooker::OnItemUsed(place);
  CLoc36ItemNode* node = FindSpinePlace(place);
  if (!node)
    return;
  // Hiding has to come before UpdatePlace below, which shows the Spine picture again in automatic
  // work.
  for (SItemObject* record : node->GetItemData().m_objects) {
    record->visible = false;
    record->object->SetVisible(false);
  }
  if (!IsAutomaticModeOn()) {
    if (node->m_pSpinePicture)
      node->m_pSpinePicture->SetVisible(false);
    return;
  }
  // An automatic place starts its next item at once.
  UpdatePlace(node, 0);
  CItemData& item = node->GetItemData();
  // Stage 0 keeps IsReady false, so the place cannot be tapped again until its next item has moved
  // on from that stage.
  item.m_iCookStage = 0;
  item.m_eNodeState = ITEM_NODE_PLACED;
  node->m_bTakeable = false;
  node->m_bActive = true;
  StartPlaceWorking(place);
}

void CLoc36Cooker::TakeItem(CItemNode* place)
{
  CCooker::TakeItem(place);
  if (!IsAutomaticModeOn())
    return;
  // The machine keeps showing its portion until the taken one is used.
  place->m_bActive = true;
  if (L::IObject* picture = static_cast<CLoc36ItemNode*>(place)->m_pSpinePicture)
    picture->SetVisible(true);
}

void CLoc36Cooker::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  if (Ulmara::CSpineAnimation* body = AnimationOf(m_pBodyAnimation))
    body->Update(dt);
}

// A place is ready when its item has left stage 0 and the place is shown, active and enabled.
// m_bTakeable has to be false here, not true.
bool CLoc36Cooker::IsReady(CItemNode* node) const
{
  return node->GetItemData().m_iCookStage != 0 && node->m_bShown && node->m_bActive && !node->m_bTakeable &&
         node->m_bEnabled;
}

int CLoc36Cooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  for (CItemNode* node : m_lPlaceNodes) {
    if (!DummyContains(node->GetItemData().m_pSelectionObject, point))
      continue;
    if (IsReady(node)) {
      StartDragItem(node, point, dragSlot);
      return kTapDragStarted;
    }
    // A place that is not ready is only remembered, and the search goes on. The tap can still
    // reach the machine's zone below and load an item.
    if (node->m_bShown && node->m_bEnabled)
      m_iLastTappedPlace = node->m_iPlace;
  }
  if (!DummyContains(m_pSelectionZone, point) || !m_bEnabled)
    return kTapNotHandled;
  // The tasks manager hears of the tap before the loading and whatever its result.
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    tasks->OnApparatusUsed(GetName());
  return LoadItem(nullptr);
}

int CLoc36Cooker::OnTapAutomatic(const Vector2& point, IItemNode** dragSlot)
{
  for (int place = 1; place <= AutomaticPlaceCount(); ++place) {
    CLoc36ItemNode* node = FindSpinePlace(place);
    // The automatic places are hit through their output zones, not through the selection objects
    // that OnTap uses. A place without such a zone is never hit.
    if (!node || !DummyContains(AutomaticZone(place), point) || !IsReady(node))
      continue;
    StartDragItem(node, point, dragSlot);
    Restart(node->m_pSpinePicture, "Taken", false);
    if (SAutomaticPart* part = GetAutomaticPart()) {
      part->Set(SAutomaticPart::kWorking | SAutomaticPart::kFinished, false);
      part->Set(SAutomaticPart::kTaken, true);
    }
    PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
    return kTapDragStarted;
  }
  return kTapNotHandled;
}

void CLoc36Cooker::UpdatePlace(CItemNode* node, int stage)
{
  // The cooker's sounds, emitters and tints; its pictures are the Spine
  // picture's skins here.
  CCooker::UpdatePlace(node, stage);
  L::IObject* picture = static_cast<CLoc36ItemNode*>(node)->m_pSpinePicture;
  if (!picture)
    return;
  // The picture's record is marked visible along with the object itself, so that the two agree.
  for (SItemObject* record : node->GetItemData().m_objects)
    if (record->object == picture)
      record->visible = true;
  picture->SetVisible(true);
  Ulmara::CSpineAnimation* spine = AnimationOf(picture);
  if (!spine)
    return;
  // In automatic work only stage 2 changes the picture; "Working" keeps playing through the other
  // stages.
  if (IsAutomaticModeOn()) {
    if (stage == 2)
      Restart(picture, "Placed", true);
    return;
  }
  // Stage 0 starts the looping "Active", and stage 2 changes only the skin while the animation
  // runs on. Stage 1 changes neither.
  if (stage == 0)
    spine->SetAnimation("Active", true, 0);
  if (stage == 0 || stage == 2 || stage == 3)
    spine->SetSkin(ConditionSkin(stage));
  // The setup pose follows the skin change, so the slots take their attachments from "Burned".
  if (stage == 3)
    spine->SetToSetupPose();
}

} // namespace Ovenfly
