/*
 * Takes one grinder place from loading portions through a grinding animation and timed work to an
 * output picture that can be dragged away. AddObject sorts the layout objects into lists, and
 * RefreshParts picks from them the zones and Spine pictures for the current levels, so it has to
 * run after the lists are filled and again when a level or the target changes. FillUp,
 * PlayGrinding and OnGrindingComplete all end in StartWork, which goes ahead only once its
 * conditions hold together. StartWork marks the item as placed; Update then times the work and
 * calls FinishWork, which uses up a portion and shows the output.
 */
#include "Src/Nodes/ovLoc33GrinderNode.h"

#include <cstring>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// A missing property matches nothing, and strcmp is never given a null text.
bool TextIs(const char* text, const char* expected) { return text && std::strcmp(text, expected) == 0; }

bool Loc33GrinderNodeContains(const L::IObject* zone, const Vector2& point)
{
  // A null zone, or one that is not a dummy, contains no point. That lets the callers pass zones
  // RefreshParts did not find.
  auto* mesh = dynamic_cast<const L::CDummyObject*>(zone);
  return mesh && mesh->ContainsPoint(point);
}

Vector2 Loc33GrinderNodePositionOf(const L::IObject* zone) { return zone ? zone->GetPosition() : Vector2{0.0f, 0.0f}; }

void Play(L::CSpineAnimObject* spine, const char* name, bool loop)
{
  if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
    animation->SetAnimation(name, loop, 0);
}

} // namespace

CLoc33GrinderNode::CLoc33GrinderNode(const char* name, CApparatus* grinder, bool dragNode)
    : CItemNode(name, grinder, dragNode)
{
}

// The layout may be gone before the grinder: its objects are not touched.
CLoc33GrinderNode::~CLoc33GrinderNode()
{
  for (ObjectList* list : {&m_lDummies, &m_lSpines, &m_lSprites, &m_lLidSprites, &m_lAutoDummies, &m_lAutoSpines,
                           &m_lAutoSprites, &m_lKept})
    list->clear();
}

bool CLoc33GrinderNode::Automatic() const { return m_pOwner->IsAutomaticModeOn(); }

// Automatic pictures carry -1 as their apparatus upgrade, so this value selects them in the same
// comparisons as a real level.
int CLoc33GrinderNode::SelectedLevel() const { return Automatic() ? -1 : m_pOwner->GetUpgradeLevel(); }

int CLoc33GrinderNode::TargetLevel() const { return m_pTarget ? m_pTarget->GetUpgradeLevel() : 0; }

// On these pictures the ingredient type ID holds the target's upgrade level. A picture with ID 2
// that names the target fits only while the target is at level 2. Without a target nothing fits.
bool CLoc33GrinderNode::IsTargetPicture(const L::IObject* object) const
{
  return m_pTarget && GetPropertyIngredientTypeID(object) == TargetLevel() &&
         TextIs(GetPropertyTargetApparatus(object), m_pTarget->GetName());
}

void CLoc33GrinderNode::AddObject(L::IObject* object)
{
  switch (object->GetTypeID()) {
  case L::OBJECT_DUMMY:
    m_lDummies.push_back(object);
    break;
  case L::OBJECT_SPINEANIM:
    // Inserting at the front reverses the order of adding. RefreshParts lets the last match win,
    // so among several fitting pictures of this list the one added first is used.
    m_lSpines.insert(m_lSpines.begin(), object);
    break;
  case L::OBJECT_SPRITE2D: {
    // Lid pictures get their own list, which keeps them out of the state and fill changes made to
    // the other sprites.
    const char* part = GetPropertyIngredientPart(object);
    (TextIs(part, "Top") || TextIs(part, "Bottom") ? m_lLidSprites : m_lSprites).push_back(object);
    break;
  }
  default:
    break;
  }
}

void CLoc33GrinderNode::ForgetGrindingListener()
{
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pGrindingSpine))
    animation->SetCompleteListener(nullptr, nullptr);
}

void CLoc33GrinderNode::RefreshParts()
{
  // Cleared first, so a level that lacks a zone has none instead of keeping the one of another
  // level.
  m_pSelectionZone = m_pInputZone = m_pOutputZone = nullptr;
  ShowIdleParts();
  const int level = SelectedLevel();
  for (L::IObject* dummy : ModeDummies()) {
    if (GetPropertyApparatusUpgrade(dummy) != level)
      continue;
    const char* part = GetPropertyApparatusPart(dummy);
    if (TextIs(part, "Output"))
      m_pOutputZone = dummy;
    else if (TextIs(part, "Input"))
      m_pInputZone = dummy;
    else if (TextIs(part, "SelectionZone"))
      m_pSelectionZone = dummy;
  }
  // Lids of every level are hidden, then CloseLid shows the "Bottom" one of the current level. It
  // does nothing in automatic mode, where all lids therefore stay hidden.
  for (L::IObject* lid : m_lLidSprites)
    lid->SetVisible(false);
  CloseLid(true);
  // This also hides a finished output, which would otherwise make CanStartGrinding refuse.
  for (L::IObject* sprite : ModeSprites())
    if (IsTargetPicture(sprite))
      sprite->SetVisible(false);

  // Must come before the loop: m_pGrindingSpine may change there, and the old picture would go on
  // reporting its end to this place.
  ForgetGrindingListener();
  for (L::IObject* object : ModeSpines()) {
    auto* spine = dynamic_cast<L::CSpineAnimObject*>(object);
    if (!spine || GetPropertyApparatusUpgrade(object) != level)
      continue;
    // Naming the current target makes a picture the grinding one, and this is tested first. An
    // "Active" picture that does not name it is the work one.
    if (m_pTarget && TextIs(GetPropertyTargetApparatus(object), m_pTarget->GetName())) {
      m_pGrindingSpine = spine;
      spine->SetVisible(false);
      if (Ulmara::CSpineAnimation* animation = spine->GetAnimation()) {
        const Ulmara::FunctionMember<CLoc33GrinderNode, void, const Ulmara::CSpineAnimation::SEventFunctionParams&>
            listener(this, &CLoc33GrinderNode::OnGrindingEvent);
        animation->SetCompleteListener(&listener, nullptr);
      }
    } else if (TextIs(GetPropertyApparatusState(object), "Active")) {
      m_pWorkSpine = spine;
      spine->SetVisible(false);
    }
  }
  // The automatic part's main object replaces whatever the loop chose as the work picture.
  if (Automatic())
    if (SAutomaticPart* part = m_pOwner->GetAutomaticPart())
      m_pWorkSpine = dynamic_cast<L::CSpineAnimObject*>(part->mainObject);

  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pGrindingSpine)) {
    // At target level 2 this asks for "LVL2". If the animation has no such skin, it keeps the one
    // it has.
    const std::string skin = "LVL" + std::to_string(TargetLevel());
    if (animation->FindSkin(skin.c_str()))
      animation->SetSkin(skin.c_str());
  }
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pWorkSpine))
    animation->SetLooped(true, 0);
}

bool CLoc33GrinderNode::CanLoad(const Vector2& point) const
{
  // Without an upgrade the capacity is 0 and nothing can be loaded. With an OutputCount of 3, a
  // place holding 2 still takes a portion and one holding 3 refuses.
  const int capacity = m_pOwner->m_pcUpgrade ? m_pOwner->m_pcUpgrade->OutputCount : 0;
  return !Automatic() && Loc33GrinderNodeContains(m_pSelectionZone, point) && m_iLoaded < capacity;
}

// FinishWork passes false to get the picture it is about to show; the tests pass true to learn
// whether a ground portion is still waiting.
L::IObject* CLoc33GrinderNode::FindOutputPicture(bool shownOnly) const
{
  for (L::IObject* sprite : ModeSprites())
    if (IsTargetPicture(sprite) && TextIs(GetPropertyApparatusPart(sprite), "Output") &&
        (!shownOnly || sprite->IsVisible()))
      return sprite;
  return nullptr;
}

// The grinding picture stays visible until FinishWork hides it, so a second grinding cannot begin
// during the work, nor while an output waits. The load is not tested: a place may grind first and
// start its work when FillUp brings the portions.
bool CLoc33GrinderNode::CanStartGrinding(const Vector2& point) const
{
  return Loc33GrinderNodeContains(m_pInputZone, point) && m_pGrindingSpine && !m_pGrindingSpine->IsVisible() &&
         !FindOutputPicture(true);
}

bool CLoc33GrinderNode::HasOutputAt(const Vector2& point) const
{
  return Loc33GrinderNodeContains(m_pOutputZone, point) && FindOutputPicture(true);
}

Vector2 CLoc33GrinderNode::GetSelectionZonePosition() const { return Loc33GrinderNodePositionOf(m_pSelectionZone); }
Vector2 CLoc33GrinderNode::GetInputPosition() const { return Loc33GrinderNodePositionOf(m_pInputZone); }
Vector2 CLoc33GrinderNode::GetOutputPosition() const { return Loc33GrinderNodePositionOf(m_pOutputZone); }

void CLoc33GrinderNode::ShowLid(bool closed)
{
  const int level = m_pOwner->GetUpgradeLevel();
  for (L::IObject* lid : m_lLidSprites) {
    if (GetPropertyApparatusUpgrade(lid) != level)
      continue;
    const char* part = GetPropertyIngredientPart(lid);
    if (TextIs(part, "Top"))
      lid->SetVisible(!closed);
    else if (TextIs(part, "Bottom"))
      lid->SetVisible(closed);
  }
  m_bLidClosed = closed;
}

// A quiet call redraws the lid even when it is already closed and plays no sound. RefreshParts
// relies on this, as it has just hidden every lid while m_bLidClosed may still be true.
bool CLoc33GrinderNode::CloseLid(bool quiet)
{
  if (Automatic() || (!quiet && m_bLidClosed))
    return false;
  ShowLid(true);
  if (!quiet)
    if (const CApparatusSounds* sounds = m_pOwner->m_pcLocationData->GetApparatusSounds())
      sounds->PlayNamed(m_pOwner->GetName(), "CloseDoor");
  return true;
}

bool CLoc33GrinderNode::OpenLid(bool quiet)
{
  if (Automatic() || (!quiet && !m_bLidClosed))
    return false;
  ShowLid(false);
  if (!quiet)
    if (const CApparatusSounds* sounds = m_pOwner->m_pcLocationData->GetApparatusSounds())
      sounds->PlayNamed(m_pOwner->GetName(), "OpenDoor");
  return true;
}

void CLoc33GrinderNode::ShowStateSprites(const char* shown, const char* hidden)
{
  const int level = SelectedLevel();
  for (L::IObject* sprite : ModeSprites()) {
    if (GetPropertyApparatusUpgrade(sprite) != level)
      continue;
    // Sprites in neither state, such as the fill pictures, are left as they are.
    const char* state = GetPropertyApparatusState(sprite);
    if (TextIs(state, shown))
      sprite->SetVisible(true);
    else if (TextIs(state, hidden))
      sprite->SetVisible(false);
  }
}

void CLoc33GrinderNode::ShowActiveParts() { ShowStateSprites("Active", "Idle"); }

void CLoc33GrinderNode::ShowIdleParts() { ShowStateSprites("Idle", "Active"); }

void CLoc33GrinderNode::SetLoadedCount(int count)
{
  m_iLoaded = count;
  const int level = m_pOwner->GetUpgradeLevel();
  for (L::IObject* sprite : m_lSprites) {
    // For sprites without a target the type ID is a portion count, and the match is exact: a count
    // of 2 shows the picture marked 2 and hides those marked 1 and 3. The target test keeps output
    // pictures out, since their ID is a target level.
    const int portions = GetPropertyIngredientTypeID(sprite);
    const char* target = GetPropertyTargetApparatus(sprite);
    if (portions != -1 && (!target || !*target))
      sprite->SetVisible(portions == count && GetPropertyApparatusUpgrade(sprite) == level);
  }
}

void CLoc33GrinderNode::FillUp()
{
  SetLoadedCount(m_pOwner->m_pcUpgrade ? m_pOwner->m_pcUpgrade->OutputCount : 0);
  StartWork();
}

void CLoc33GrinderNode::PlayGrinding()
{
  if (m_pGrindingSpine) {
    m_pGrindingSpine->SetVisible(true);
    // Cleared for each new run; otherwise the end of the previous one would let StartWork pass at
    // once.
    m_bGrindingEnded = false;
    if (Ulmara::CSpineAnimation* animation = m_pGrindingSpine->GetAnimation()) {
      animation->SetAnimation(m_sGrindingAnimation.c_str(), false, 0);
      // Rewinding and updating by zero time puts the first frame in place before the picture is
      // next ticked.
      animation->SetTrackTime(0, 0.0f);
      animation->Update(0.0f);
    }
  }
  // This call matters for a picture without an animation instance, whose work begins here. With a
  // running animation StartWork returns, and OnGrindingComplete calls it again.
  StartWork();
}

void CLoc33GrinderNode::OnGrindingComplete()
{
  // The runtime reports the end on the frame the track reaches it, when the
  // track does not yet count as complete.
  m_bGrindingEnded = true;
  StartWork();
}

// The range is inclusive and this place is counted too. StartWork therefore asks before it sets
// its own state, and Update sets the state to idle before FinishWork asks.
bool CLoc33GrinderNode::AnyPlaceIn(int first, int last) const
{
  for (IItemNode* node : m_pOwner->m_lItemNodes) {
    const int state = node->GetItemData().m_eNodeState;
    if (state >= first && state <= last)
      return true;
  }
  return false;
}

void CLoc33GrinderNode::StartWork()
{
  Ulmara::CSpineAnimation* grinding = AnimationOf(m_pGrindingSpine);
  // The flag stays set until the next PlayGrinding, so a FillUp that comes after the animation
  // still gets through. The picture must be visible as well, which shows that a grinding has been
  // started and not yet used up.
  if (!m_pGrindingSpine || !m_pGrindingSpine->IsVisible() || (grinding && !m_bGrindingEnded && !grinding->IsComplete(0)))
    return;
  if (m_iLoaded <= 0 && !Automatic())
    return;
  if (Automatic()) {
    Play(m_pWorkSpine, "Work", true);
  } else if (m_pWorkSpine) {
    m_pWorkSpine->SetVisible(true);
    m_pWorkSpine->AnimationPlayDefault();
  }
  ShowActiveParts();
  // The working sound belongs to the whole grinder: only the first place to work starts it, and
  // FinishWork stops it when no other place needs it.
  if (!AnyPlaceIn(ITEM_NODE_PLACED, ITEM_NODE_WORKING))
    m_pOwner->PlaySound(APPARATUS_SOUND_WORKING, false);
  if (Ulmara::CSpineAnimation* work = AnimationOf(m_pWorkSpine))
    work->SetLooped(true, 0);
  m_pItemData->m_eNodeState = ITEM_NODE_PLACED;
}

void CLoc33GrinderNode::FinishWork()
{
  // Hiding it allows the next grinding and keeps StartWork from running again without one.
  if (m_pGrindingSpine)
    m_pGrindingSpine->SetVisible(false);
  CItemData& item = *m_pItemData;
  if (Automatic()) {
    // Automatic work needs no loading, so the result is put together here from the grinder's base
    // ingredient.
    item.m_held.clear();
    if (CIngredient* base = m_pOwner->m_pcBaseIngredient)
      item.AddItem(SItemRecord{base, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
    // The work picture goes back to "Idle" only when no place is working any more.
    if (!AnyPlaceIn(ITEM_NODE_WORKING, ITEM_NODE_WORKING)) {
      Play(m_pWorkSpine, "Idle", true);
      if (Ulmara::CSpineAnimation* work = AnimationOf(m_pWorkSpine))
        work->Update(0.01f);
      m_pOwner->StopSound(APPARATUS_SOUND_WORKING, false);
    }
  } else {
    if (m_pWorkSpine) {
      if (Ulmara::CSpineAnimation* work = m_pWorkSpine->GetAnimation())
        work->ClearAnimation();
      m_pWorkSpine->SetVisible(false);
    }
    if (!AnyPlaceIn(ITEM_NODE_PLACED, ITEM_NODE_WORKING))
      m_pOwner->StopSound(APPARATUS_SOUND_WORKING, false);
  }
  m_pOwner->PlaySound(APPARATUS_SOUND_FINISHED, true);
  // One portion is used per work and the fill picture follows: 3 loaded become 2.
  if (!Automatic())
    SetLoadedCount(m_iLoaded - 1);
  // The shown picture also becomes the one that is dragged. While it is visible, CanStartGrinding
  // refuses.
  if (L::IObject* output = FindOutputPicture(false)) {
    output->SetVisible(true);
    item.m_pSecondVisual = output;
  }
}

// Acquiring and releasing share this walk, so both must see the same grinder level, target and
// target level. If one changes in between, the objects released are not the ones that were
// requested.
void CLoc33GrinderNode::ForOwnResources(void (*visit)(const L::IObject*)) const
{
  const int level = m_pOwner->GetUpgradeLevel();
  for (const L::IObject* lid : m_lLidSprites)
    if (GetPropertyApparatusUpgrade(lid) == level)
      visit(lid);
  for (const L::IObject* sprite : m_lSprites)
    if (GetPropertyApparatusUpgrade(sprite) == level || IsTargetPicture(sprite))
      visit(sprite);
  for (const L::IObject* spine : m_lSpines) {
    const char* target = GetPropertyTargetApparatus(spine);
    if (IsTargetPicture(spine) || (GetPropertyApparatusUpgrade(spine) == level && (!target || !*target)))
      visit(spine);
  }
}

void CLoc33GrinderNode::AcquireResources() { ForOwnResources(RequestLayoutPart); }

void CLoc33GrinderNode::ReleaseResources() { ForOwnResources(ReleaseLayoutPart); }

void CLoc33GrinderNode::Update(const Vector2& pointer, float dt)
{
  // In automatic mode a hidden place keeps working as long as it is active.
  if (!m_bShown && !(Automatic() && m_bActive))
    return;
  if (m_pWorkSpine)
    m_pWorkSpine->Tick(dt);
  // The completion listener can fire inside this tick and set the placed state, which the switch
  // below then handles in the same frame.
  if (m_pGrindingSpine)
    m_pGrindingSpine->Tick(dt);
  if (!m_bEnabled)
    return;
  CItemData& item = *m_pItemData;
  if (item.m_eNodeState < 0 || item.m_eNodeState >= kItemNodeStateCount)
    ZARN_FATAL("BAD EItemNodeState");
  switch (item.m_eNodeState) {
  // The placed state lasts for one pass; the time is counted from the next update on.
  case ITEM_NODE_PLACED:
    item.m_iCookStage = 0;
    item.m_eNodeState = ITEM_NODE_WORKING;
    break;
  case ITEM_NODE_WORKING:
    m_fWorkTimer += dt;
    if (m_fWorkTimer < WorkDuration())
      break;
    // The counter grows with the target's level: 40 at level 2, and 0 without a target.
    if (m_pOwner->GetLocationNr() == kLocation33)
      m_pOwner->AddKitchenCounter(1343, 20.0f * float(TargetLevel()));
    ShowIdleParts();
    // The state must leave working before FinishWork, or this place would count itself as busy and
    // the working sound would not stop.
    item.m_eNodeState = ITEM_NODE_IDLE;
    item.m_iCookStage = 2;
    m_fWorkTimer = 0.0f;
    FinishWork();
    m_pOwner->SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, m_iPlace);
    if (ITasksManager* tasks = m_pOwner->m_pcGameData ? m_pOwner->m_pcGameData->GetTasksManager() : nullptr;
        tasks && item.m_pOutputItem)
      tasks->OnDishMade(item.m_pOutputItem->GetName(), nullptr);
    break;
  case ITEM_NODE_DRAGGED:
    FollowPointer(pointer);
    break;
  case ITEM_NODE_RETURNING:
    // The steps below wait until the flight has ended.
    if (!AdvanceFlight(dt))
      break;
    m_pOwner->OnItemArrived(m_iPlace);
    Reset();
    SendItemReturned();
    m_pOwner->PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
    break;
  case ITEM_NODE_USED:
  case ITEM_NODE_TRASHED:
    m_pOwner->OnItemUsed(m_iPlace);
    Reset();
    break;
  default:
    break;
  }
}

} // namespace Ovenfly
