/*
 * Starts a cooking run from a tap on the machine's body and hands out products through one shared
 * zone. Binding collects the Spine objects by level and the zone; later methods work on the
 * current level's object, which Update advances unless it is frozen. A tap tries the zone first,
 * then the repair button, then the body.
 */
#include "Src/Apparatus/Location28/ovLoc28SoupMaker.h"

#include <cstring>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

} // namespace

// Only the pointers are dropped here; the layout objects are not deleted.
CLoc28SoupMaker::~CLoc28SoupMaker() { m_apLevelAnimations.fill(nullptr); }

bool CLoc28SoupMaker::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  // Spine objects and the pick-up zone stop here, so the base class never binds them.
  if (object->GetTypeID() == L::OBJECT_SPINEANIM) {
    StoreLevelSpine(m_apLevelAnimations, object, GetName());
    return false;
  }
  if (object->GetTypeID() == L::OBJECT_DUMMY && Is(GetPropertyObjectDepiction(object), "IngredientSelection")) {
    m_pPickUpZone = object;
    return false;
  }
  return CAutoCooker::BindLayoutObject(object, kitchen);
}

L::IObject* CLoc28SoupMaker::LevelAnimation() const { return LevelSpine(m_apLevelAnimations, GetUpgradeLevel()); }

void CLoc28SoupMaker::RefreshPresentation()
{
  CAutoCooker::RefreshPresentation();
  // Posed after the base refresh, the object rests on the last frame of "Active".
  PoseAtEnd(LevelAnimation(), "Active");
  m_bAnimationFrozen = false;
}

void CLoc28SoupMaker::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  // A level without a Spine object adds nothing, as Request ignores null.
  m_heldParts.Request(LevelAnimation());
  CAutoCooker::AcquireResources();
}

void CLoc28SoupMaker::ReleaseResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded() || !m_bResourcesHeld)
    return;
  m_heldParts.ReleaseAll();
  CAutoCooker::ReleaseResources();
}

void CLoc28SoupMaker::Update(const Vector2& pointer, float dt)
{
  CAutoCooker::Update(pointer, dt);
  if (Ulmara::CSpineAnimation* instance = m_bAnimationFrozen ? nullptr : AnimationOf(LevelAnimation()))
    instance->Update(dt);
}

Vector2 CLoc28SoupMaker::GetPartPosition(const char* part, int place)
{
  if (place == -1)
    return CAutoCooker::GetPartPosition(part, place);
  // The first sprite among the place's records gives the position; a place without one yields the
  // origin.
  if (CItemNode* node = FindPlaceNode(place))
    for (const SItemObject* record : node->GetItemData().m_objects)
      if (record->object->GetTypeID() == L::OBJECT_SPRITE2D)
        return record->object->GetPosition();
  return {0.0f, 0.0f};
}

// A length of 0 has the same effect as ResetWorkSpeed.
void CLoc28SoupMaker::SetWorkDuration(float seconds) { SetWorkPace(LevelAnimation(), seconds); }

void CLoc28SoupMaker::ResetWorkSpeed() { SetWorkPace(LevelAnimation(), 0.0f); }

void CLoc28SoupMaker::StartCooking(bool playSound)
{
  CAutoCooker::StartCooking(playSound);
  if (auto* spine = dynamic_cast<L::CSpineAnimObject*>(LevelAnimation()))
    spine->AnimationPlayDefault();
}

bool CLoc28SoupMaker::TakeFromPickUpZone(IItemNode** dragSlot)
{
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  // With three places the order is 3, 2, 1, and the first ready one ends the search. Without
  // upgrade data the count is 0 and nothing is handed out.
  for (int place = places; place >= 1; --place) {
    CItemNode* node = FindPlaceNode(place);
    const L::IObject* picture = node ? node->GetItemData().m_pOutputObject : nullptr;
    // A place is ready when its output picture is visible, its node is enabled and m_bTakeable is
    // not set.
    if (!picture || !picture->IsVisible() || node->m_bTakeable || !node->m_bEnabled)
      continue;
    HandOutItem(*m_pDragNode, *node, dragSlot, [this, node] { TakeItem(node); });
    // Mouse input uses a fixed offset; otherwise the lift depends on the picture's height.
    m_pDragNode->m_grabOffset = {0.0f, g_bMouseInput ? 0.035f : DragLift(picture->GetSize().y)};
    return true;
  }
  return false;
}

bool CLoc28SoupMaker::StartFromBodyTap(const Vector2& point)
{
  // The idle check keeps a second tap from restarting a run in progress.
  if (!HitTest(point) || m_eCookState != COOK_IDLE || !m_bEnabled)
    return false;
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    tasks->OnApparatusUsed(GetName());
  StartCooking(true);
  return true;
}

int CLoc28SoupMaker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  auto* zone = dynamic_cast<const L::CDummyObject*>(m_pPickUpZone);
  // When the zone has nothing to give, the tap goes on, so a point inside both zone and body can
  // still start a run.
  if (zone && zone->ContainsPoint(point) && TakeFromPickUpZone(dragSlot))
    return kTapDragStarted;
  // This check comes after the pick-up, so an automatic machine still hands out its products.
  if (IsAutomatic() || m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
    return kTapNotHandled;
  if (TapRepairButton(point))
    return kTapUsed;
  return StartFromBodyTap(point) ? kTapUsed : kTapNotHandled;
}

} // namespace Ovenfly
