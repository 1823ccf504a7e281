/*
 * Runs a pot that cooks each batch in two halves, first under a closed lid and then with the lid
 * open, and pours the result into a heap of portions. ReceiveItemNode loads the batch, UpdatePlace
 * moves it through its stages, and OnTap either pours a finished batch or starts dragging a
 * portion. m_iPortions counts the heap, m_bReadyForBatch says that the pot can be loaded, and
 * m_bTakingPortion tells the drag handlers whether a portion or the whole pot is being moved. The
 * lid flags are advanced by UpdatePlace and by the listener on the lid's animation.
 */
#include "Src/Apparatus/Location23/ovLoc23Boiler.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location23/ovLoc23Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::CSpineAnimation;
using Loc23BoilerListener = Ulmara::FunctionMember<CLoc23Boiler, void, const CSpineAnimation::SEventFunctionParams&>;

// A picture's "IngredientCondition" index of Cooked.
constexpr int kCookedPicture = 2;

} // namespace

CLoc23Boiler::CLoc23Boiler(const char* name, const char* nameId, int kind, CGameData* gameData,
                           Ulmara::CEventDispatcher* dispatcher)
    : CCooker(name, nameId, kind, gameData, dispatcher)
{
}

// The lids are the layout's: UnbindLayout already took the listeners off.
CLoc23Boiler::~CLoc23Boiler() = default;

// Null when the level has no slot or no lid was bound for it, so callers check the result.
IObject* CLoc23Boiler::CurrentLid() const
{
  const int level = GetUpgradeLevel();
  return level >= 0 && level < kLidLevels ? m_aLidSpine[level] : nullptr;
}

bool CLoc23Boiler::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  // Lids are kept by upgrade level. One whose level has no slot is logged and still goes no
  // further to CCooker.
  if (type == L::OBJECT_SPINEANIM && Is(GetPropertyApparatusState(object), "Active")) {
    const int level = GetPropertyApparatusUpgrade(object);
    if (level >= 0 && level < kLidLevels)
      m_aLidSpine[level] = object;
    else
      Platform::System::LogTagged("Apparatus", "%s: lid of level %d has no slot; left out", GetName(), level);
    return false;
  }
  if (type == L::OBJECT_EFFECT && Is(GetPropertyApparatusState(object), "Finished")) {
    m_pFinishedEffect = object;
    return false;
  }
  const char* part = GetPropertyApparatusPart(object);
  if (Is(part, "HeapItem")) {
    m_vecHeapObjects.push_back(object);
    return false;
  }
  if (Is(part, "ColorEffect")) {
    // Just the colour of this object is kept; it is the starting colour of the pulse in Update.
    m_rgbaPulse = object->GetColor();
    return false;
  }
  if (Is(part, "Output") && object->HasProperty("ApparatusUpgrade") && type == L::OBJECT_LAYOUT2D) {
    BindOutputScene(object, kitchen);
    return false;
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

// The scene's pictures join the pot's item, each carrying the scene's level
// by which it is chosen; the pot draws them where the scene was.
void CLoc23Boiler::BindOutputScene(IObject* scene, L::CLayout2D* kitchen)
{
  CItemNode* pot = FirstPlace();
  if (!pot)
    return;
  CItemData& item = pot->GetItemData();
  // The first scene alone becomes the output object and gets the render delegate. Scenes of other
  // levels add their pictures to the same item.
  const bool first = item.m_pOutputObject == nullptr;
  const int level = GetPropertyApparatusUpgrade(scene);
  const Vector2 at = scene->GetPosition();
  // The scene itself is hidden because its children are now drawn through the pot's item.
  scene->SetVisible(false);
  for (IObject* child : GetSceneChildren(scene)) {
    // The level goes on the child before ShowObjectAt makes its record, as UpdatePlace later picks
    // records by level.
    child->GetProperties()->AddProperty(new L::CGenericProperty<int>("ApparatusUpgrade", level));
    item.ShowObjectAt(child, at.x, at.y, scene->GetScale().x, scene->GetScale().y, scene->GetAngle(), -1);
  }
  if (first) {
    item.m_pOutputObject = scene;
    if (kitchen)
      AttachSubstituteDelegate(kitchen, scene, pot->GetRenderFunction());
  }
}

void CLoc23Boiler::UnbindLayout()
{
  // The listeners call into this object, so they come off while the lid pointers are still known;
  // fill below forgets them.
  for (IObject* lid : m_aLidSpine)
    if (CSpineAnimation* animation = AnimationOf(lid)) {
      animation->SetCompleteListener(nullptr, nullptr);
      animation->SetEventListener("effect", nullptr, nullptr);
    }
  m_aLidSpine.fill(nullptr);
  m_vecHeapObjects.clear();
  m_pPulsePart = m_pFinishedEffect = nullptr;
  CCooker::UnbindLayout();
}

void CLoc23Boiler::RegisterSpineEvents()
{
  CCooker::RegisterSpineEvents();
  const Loc23BoilerListener done(this, &CLoc23Boiler::OnLidDone);
  const Loc23BoilerListener effect(this, &CLoc23Boiler::OnLidEffect);
  // Lids of all levels get the listeners, whichever one CurrentLid gives later.
  for (IObject* lid : m_aLidSpine)
    if (CSpineAnimation* animation = AnimationOf(lid)) {
      animation->SetCompleteListener(&done, nullptr);
      animation->SetEventListener("effect", &effect, nullptr);
    }
}

void CLoc23Boiler::OnLidEffect(const CSpineAnimation::SEventFunctionParams& /*params*/)
{
  if (m_pFinishedEffect)
    StartPartEffect(m_pFinishedEffect, false);
}

void CLoc23Boiler::OnLidDone(const CSpineAnimation::SEventFunctionParams& /*params*/)
{
  // The same listener serves both lid animations, and the flags tell which one ended. After
  // opening, the lid is hidden and the finished sound replaces the opening one; after closing, it
  // stays in view over the pot.
  if (m_bLidOpening) {
    m_bLidOpen = true;
    m_bLidOpening = false;
    if (IObject* lid = CurrentLid())
      lid->SetVisible(false);
    StopSound(APPARATUS_SOUND_BROKEN_FINISHED_IDLE, true);
    PlaySound(APPARATUS_SOUND_FINISHED_IDLE, false);
  } else if (m_bLidClosing) {
    m_bLidClosing = false;
  }
}

void CLoc23Boiler::PlayLid(const char* format)
{
  IObject* lid = CurrentLid();
  CSpineAnimation* animation = AnimationOf(lid);
  if (!animation)
    return;
  char name[128];
  // The format has one %s for the base ingredient's name: "%s_open" with an ingredient called Corn
  // gives "Corn_open". A name too long for the buffer is cut.
  std::snprintf(name, sizeof name, format, m_pcBaseIngredient ? m_pcBaseIngredient->GetName() : "");
  animation->ClearAnimation();
  PlayPartAnimation(lid, name, 0, false);
}

void CLoc23Boiler::RefreshHeapItems(int portions)
{
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (IObject* picture : m_vecHeapObjects) {
    // Place numbers decide how full the heap looks: with 3 portions, pictures of places 1 to 3 can
    // show and that of place 4 is hidden. Both upgrade levels must match as well.
    const int number = GetPropertyPlaceNR(picture);
    picture->SetVisible(number <= portions && number <= PlaceCount() &&
                        GetPropertyIngredientUpgrade(picture) == ingredientLevel &&
                        GetPropertyApparatusUpgrade(picture) == GetUpgradeLevel());
  }
}

void CLoc23Boiler::OnItemArrived(int place)
{
  CCooker::OnItemArrived(place);
  // A portion came back while the pot waits for a batch, so the pot stays inactive.
  if (m_bTakingPortion && m_bReadyForBatch)
    if (CItemNode* pot = FirstPlace())
      pot->m_bActive = false;
  // Undoes the decrement in TakeItem: a heap of 3 drops to 2 when a portion is lifted and is 3
  // again when it returns.
  ++m_iPortions;
  RefreshHeapItems(m_iPortions);
}

void CLoc23Boiler::ReleaseResources()
{
  CCooker::ReleaseResources();
  ReleaseKeptParts(m_vecHeldResources);
}

void CLoc23Boiler::AcquireResources()
{
  CCooker::AcquireResources();
  if (IObject* lid = CurrentLid())
    RequestKeptPart(lid, m_vecHeldResources);
  // The pot's looks of this level: nothing else loads their pictures.
  if (CItemNode* pot = FirstPlace())
    for (const SItemObject* record : pot->GetItemData().m_objects)
      if (record->apparatusUpgrade == GetUpgradeLevel())
        RequestKeptPart(record->object, m_vecHeldResources);
  for (IObject* picture : m_vecHeapObjects)
    RequestKeptPart(picture, m_vecHeldResources);
  if (m_pFinishedEffect)
    RequestKeptPart(m_pFinishedEffect, m_vecHeldResources);
}

void CLoc23Boiler::OnItemUsed(int place)
{
  // Using a portion while a batch is in the pot must not end that batch, so CCooker is left out
  // and the pot is kept active.
  if (!m_bTakingPortion || m_bReadyForBatch) {
    m_bReadyForBatch = true;
    CCooker::OnItemUsed(place);
  } else if (CItemNode* pot = FirstPlace()) {
    pot->m_bActive = true;
  }
  // TakeItem also lowers the count when the whole pot is dragged, though no portion left the heap.
  // This puts it back: 0 goes to -1 during the drag and to 0 here.
  if (!m_bTakingPortion)
    ++m_iPortions;
  RefreshHeapItems(m_iPortions);
}

void CLoc23Boiler::UpdatePlace(CItemNode* node, int stage)
{
  bool doneForGood = false;
  switch (stage) {
  case 0:
    // A new batch starts under a closing lid. The lid is made visible first because OnLidDone hid
    // it after the last opening.
    m_bLidOpen = m_bLidOpening = false;
    m_bLidClosing = true;
    if (IObject* lid = CurrentLid())
      lid->SetVisible(true);
    PlayLid("%s_close");
    CCooker::UpdatePlace(node, stage);
    break;
  case 2:
    m_fPulseTimer = 0.0f;
    // Stage 2 is reached twice per batch. With the lid open this is the second time, and the batch
    // is done.
    if (m_bLidOpen) {
      CCooker::UpdatePlace(node, stage);
      doneForGood = true;
      break;
    }
    // Half way: the lid opens and the batch cooks its second half.
    m_bLidOpening = true;
    PlaySound(APPARATUS_SOUND_BROKEN_FINISHED_IDLE, false);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    StopSound(APPARATUS_SOUND_STARTED, true);
    // Time and stage are set directly, without passing through case 0, which would close the lid
    // again.
    node->SetElapsedCookingTime(0.0f);
    node->GetItemData().m_iCookStage = 0;
    PlayLid("%s_open");
    break;
  case 3:
    // Stage 3 puts the lid away at once, even if its opening animation has not ended.
    m_bLidOpen = true;
    m_bLidOpening = false;
    if (IObject* lid = CurrentLid())
      lid->SetVisible(false);
    CCooker::UpdatePlace(node, stage);
    break;
  default:
    CCooker::UpdatePlace(node, stage);
    break;
  }
  // This follows the switch because CCooker may have shown pictures of other upgrade levels there.
  for (CItemNode* place : m_lPlaceNodes)
    for (SItemObject* record : place->GetItemData().m_objects)
      if (record->visible && record->apparatusUpgrade != GetUpgradeLevel())
        record->visible = false;
  if (!doneForGood)
    return;
  // The pulse goes to the first picture still visible, so it is chosen after the other levels are
  // hidden.
  for (const SItemObject* record : node->GetItemData().m_objects)
    if (record->visible) {
      m_pPulsePart = record->object;
      break;
    }
}

void CLoc23Boiler::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  if (auto* emitter = EmitterOf(m_pFinishedEffect))
    emitter->Update(dt);
  // While the lid moves, its animation is advanced and the pulse waits.
  if (m_bLidOpening || m_bLidClosing) {
    if (CSpineAnimation* animation = AnimationOf(CurrentLid()))
      animation->Update(dt);
    return;
  }
  if (!m_pPulsePart)
    return;
  // The places' own pulse is cleared after CCooker::Update, leaving the colour pulse below as the
  // one in effect.
  for (CItemNode* place : m_lPlaceNodes)
    place->m_fPulse = 0.0f;
  m_fPulseTimer += kPulseSpeed * dt;
  m_pPulsePart->SetColor(PulseTowardWhite(m_rgbaPulse, m_fPulseTimer));
}

void CLoc23Boiler::ResetForLevel()
{
  CCooker::ResetForLevel();
  m_bLidClosing = m_bLidOpen = m_bLidOpening = m_bTakingPortion = false;
  m_fPulseTimer = 0.0f;
  m_iPortions = 0;
  m_bReadyForBatch = true;
  // The last level's batch is gone, and its part with it.
  m_pPulsePart = nullptr;
  // Lids of all levels are hidden, since the upgrade level may differ from that of the last game
  // level.
  for (IObject* lid : m_aLidSpine)
    if (lid)
      lid->SetVisible(false);
  if (CSpineAnimation* animation = AnimationOf(CurrentLid())) {
    char skin[16];
    // Level 2 gives the skin name "2lvl".
    std::snprintf(skin, sizeof skin, "%dlvl", GetUpgradeLevel());
    animation->SetSkin(skin);
  }
  if (m_pFinishedEffect) {
    // Visible but stopped, so that OnLidEffect has just to start it.
    m_pFinishedEffect->SetVisible(true);
    StopEmitter(EmitterOf(m_pFinishedEffect));
  }
  // Each batch runs through the cooking time twice, once before and once after the lid opens, so
  // the time is halved.
  HalveCookingTime(*this);
  RefreshHeapItems(0);
}

int CLoc23Boiler::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Cleared on every tap and set again just before a portion is dragged, because TakeItem,
  // OnItemUsed and OnItemArrived read it.
  m_bTakingPortion = false;
  const ITutorialsManager* tutorials = m_pcGameData ? m_pcGameData->GetTutorialsManager() : nullptr;
  // The heap comes before the pot: while portions are left, a tap on a place takes one. A blocking
  // tutorial holds back this step alone.
  if (!(tutorials && tutorials->IsBlocking()) && m_bEnabled && m_iPortions > 0)
    for (CItemNode* place : m_lPlaceNodes)
      if (place->HitTest(point)) {
        m_bTakingPortion = true;
        StartDragItem(place, point, dragSlot);
        return kTapDragStarted;
      }
  if (!HitTest(point) || !m_bEnabled)
    return kTapNotHandled;
  CItemNode* pot = FirstPlace();
  if (!pot)
    return kTapNotHandled;
  const int stage = pot->GetItemData().m_iCookStage;
  // Pouring needs stage 2 with the lid fully open. Otherwise the pot can be dragged as a whole,
  // and that just at stage 3 while it is active.
  if (stage != 2 || !m_bLidOpen || m_bLidOpening) {
    if (stage != 3 || !pot->m_bActive)
      return kTapNotHandled;
    StartDragItem(pot, point, dragSlot);
    return kTapDragStarted;
  }
  // With a full heap the tap is used up and the batch stays in the pot.
  if (m_iPortions >= PlaceCount())
    return kTapUsed;
  for (SItemObject* record : pot->GetItemData().m_objects)
    record->visible = false;
  m_bReadyForBatch = true;
  // CCooker's version is called directly, as the override here would add one more to m_iPortions.
  CCooker::OnItemUsed(pot->GetPlaceNumber());
  pot->m_bActive = false;
  // The heap is filled to its limit, not added to: with 4 places and 1 portion left it becomes 4,
  // not 5.
  m_iPortions = PlaceCount();
  RefreshHeapItems(m_iPortions);
  SendApparatusEvent(EUserEventType::EventApparatusStateChanged, m_lOutputs.empty() ? nullptr : m_lOutputs.front(),
                     -1);
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  StopSound(APPARATUS_SOUND_WORKING, true);
  return kTapUsed;
}

bool CLoc23Boiler::ReceiveItemNode(CItemNode* /*node*/)
{
  // A pot without a free place takes nothing: the heap keeps its portion.
  if (!m_bReadyForBatch || LoadItem(nullptr) == kTapNotHandled)
    return false;
  StopSound(APPARATUS_SOUND_WORKING, true);
  m_bReadyForBatch = false;
  return true;
}

void CLoc23Boiler::TakeItem(CItemNode* place)
{
  IObject* portion = nullptr;
  const int number = place->GetPlaceNumber();
  if (m_bTakingPortion) {
    // The picture with the highest number in the heap is the one lifted, so it is looked up before
    // m_iPortions goes down.
    for (IObject* picture : m_vecHeapObjects)
      if (GetPropertyPlaceNR(picture) == m_iPortions && picture->IsVisible())
        portion = picture;
    // The drag start stopped the effects of the batch still cooking.
    if (!m_bReadyForBatch) {
      const int stage = place->GetItemData().m_iCookStage;
      if (stage == 3)
        StartPlaceEmitters(number);
      else
        StartActiveEmitters(number, false);
    }
  }
  --m_iPortions;
  if (portion) {
    CItemData& to = m_pDragNode->GetItemData();
    const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
    // The drag node shows its draggable cooked pictures of the ingredient's level, moved to the
    // offset of the heap picture so that the portion does not jump.
    for (SItemObject* record : to.m_objects) {
      record->visible = record->draggableItem && record->ingredientUpgrade == level &&
                        record->condition == kCookedPicture;
      if (record->visible)
        record->UpdateTransform(portion->GetOffset());
    }
    to.m_iCookStage = 2;
    to.m_eCondition = m_iStage;
    for (SItemRecord& held : to.m_held)
      held.condition = m_iStage;
    // The place number goes along with the portion.
    m_pDragNode->m_iPlace = number;
    m_pDragNode->m_bActive = true;
    m_pDragNode->m_bTakeable = false;
    to.m_eNodeState = ITEM_NODE_DRAGGED;
    RefreshHeapItems(m_iPortions);
  } else {
    // Without a heap picture to lift, as when the whole pot is dragged, CCooker does the taking.
    CCooker::TakeItem(place);
  }
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, false);
}

} // namespace Ovenfly
