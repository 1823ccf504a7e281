/*
 * Takes a station from layout binding to the dragged portion. BindLayoutObject sorts the layout's
 * objects into slicer zones, Spine pictures, sounds and portion pictures; CreateItemNodes must run
 * before it, because the drag node and the place nodes receive some of them. OnPointerUp tests a
 * drop and calls StartSlice, Update runs the Spine animation and calls FinishSlice, and OnTap
 * moves a portion to the one shared drag node through PickUpPortion. The Spine animation itself
 * tells whether a slicer is busy; m_bActive and m_bTakeable together tell whether a place is
 * filled, empty or waiting for the portion in hand.
 */
#include "Src/Apparatus/Location18/ovLoc18CuttingBoard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Animation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;

namespace {

constexpr const char* kSliceAnimation = "slice";

// Guards the arrays with one entry per level: 0 to 3 pass, while -1 or 4 would index outside them.
bool IsLevel(int level) { return level >= 0 && level < CLoc18CuttingBoard::kLevels; }

} // namespace

CLoc18CuttingBoard::~CLoc18CuttingBoard()
{
  m_lstSlicerSpines.clear();
  m_lstLoadedObjects.clear();
  for (SSlicer& slicer : m_aSlicers)
    slicer.pSpine = nullptr;
}

// Gives -1 without a base ingredient; the result is compared with the ingredient level of the
// pictures.
int CLoc18CuttingBoard::BaseItemLevel() const
{
  return m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
}

void CLoc18CuttingBoard::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCooker::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* list = element->FirstChildElement("UpgradeList");
  // Without an "UpgradeList" the counts keep their initial zeros, so no level brings a slicer into
  // use.
  if (!list)
    return;
  for (const tinyxml2::XMLElement* upgrade = list->FirstChildElement("Upgrade"); upgrade;
       upgrade = upgrade->NextSiblingElement("Upgrade")) {
    // A missing "Level" counts as level 0. An entry with Level 1 and CuttingBoardCount 2 sets
    // m_aiSlicerCount[1] to 2, and a later entry for the same level replaces it.
    const int level = upgrade->IntAttribute("Level", 0);
    const int count = upgrade->IntAttribute("CuttingBoardCount", 0);
    if (IsLevel(level))
      m_aiSlicerCount[level] = count;
    else
      Platform::System::Log("%s: CuttingBoardCount of level %d ignored", GetName(), level);
  }
}

// The order of the tests matters: slice sounds are taken before the base class can claim them,
// then named parts, and what has no part name comes last. True means that a slice sound was stored
// or the base class took the object; parts bound further down still return false.
bool CLoc18CuttingBoard::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int level = GetPropertyApparatusUpgrade(object);
  if (object->GetTypeID() == L::OBJECT_SOUND && IsLevel(level)) {
    m_apSliceSounds[level] = object;
    return true;
  }
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  const char* part = GetPropertyApparatusPart(object);
  const int number = GetPropertyPlaceNR(object);
  if (Is(part, "SelectionZone")) {
    // The range test comes first, so a zone numbered 0 or 3 is logged without reaching Bind.
    if (number < 1 || number > kSlicers || !m_slicerZones.Bind(*object))
      Platform::System::Log("%s: slicer zone %d of level %d ignored", GetName(), number, level);
    return false;
  }
  if (Is(part, "DragableItem")) {
    CItemData& item = m_pDragNode->GetItemData();
    item.ShowIngredientObject(object);
    // Several pictures may be bound, but the first 2D layout alone becomes the output object and
    // is drawn through the drag node's render function.
    if (object->GetTypeID() == L::OBJECT_LAYOUT2D && !item.m_pOutputObject) {
      object->SetVisible(false);
      item.m_pOutputObject = object;
      if (kitchen)
        AttachSubstituteDelegate(kitchen, object, m_pDragNode->GetRenderFunction());
    }
    return false;
  }
  if (Is(part, "Output")) {
    CItemNode* node = FindPlaceNode(number);
    if (!node)
      return false;
    // A selection zone marks where the place is touched. It must leave here, or it would be hidden
    // and listed as a portion picture.
    if (GetPropertySelectionZone(object)) {
      node->SetSelectionZone(object);
      return false;
    }
    CItemData& item = node->GetItemData();
    AcquireSubLayout(object);
    object->SetVisible(false);
    item.ShowObject(object);
    if (!item.m_pOutputObject) {
      item.m_pOutputObject = object;
      if (kitchen)
        AttachSubstituteDelegate(kitchen, object, node->GetRenderFunction());
    }
    return false;
  }
  // Objects with any other part name are left alone; from here on the object has no part name.
  if (*part)
    return false;
  // Slicer pictures start hidden, and ShowSlicer later picks one by number and level.
  if (object->GetTypeID() == L::OBJECT_SPINEANIM) {
    object->SetVisible(false);
    m_lstSlicerSpines.push_back(object);
  } else {
    m_lLevelParts.push_back(object);
  }
  return false;
}

void CLoc18CuttingBoard::CreateItemNodes()
{
  m_pDragNode = MakeItemNode("CuttingBoardNode", true);
  m_pDragNode->m_bShown = true;
  m_pcDragNode = m_pDragNode;
  for (int i = 1; i <= m_iMaxPlaceCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Cooker_%d", i);
    CItemNode* node = MakeItemNode(name, false);
    // Nodes are made for the largest place count, so that an upgrade needs no new ones. With a
    // PlaceCount of 3, places 1 to 3 are shown and place 4 waits hidden.
    node->m_bShown = m_pcUpgrade && i - 1 < m_pcUpgrade->PlaceCount;
    node->m_iPlace = i;
    m_lItemNodes.push_back(node);
    m_lPlaceNodes.push_back(node);
  }
}

bool CLoc18CuttingBoard::SetUpgradeLevel(int level, bool force)
{
  return ApplyUpgradeLevel(level, force, [this, level] {
    // The flags are switched on here and not cleared: going from a count of 2 to a count of 1
    // leaves both slicers in use. A level outside the table counts as 0 and changes nothing.
    const int count = IsLevel(level) ? m_aiSlicerCount[level] : 0;
    if (count > 0)
      m_aSlicers[0].bInUse = true;
    if (count > 1)
      m_aSlicers[1].bInUse = true;
  });
}

void CLoc18CuttingBoard::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  // ShowSlicer touches just the current level's pictures, so those of a former level must be
  // hidden first.
  for (IObject* spine : m_lstSlicerSpines)
    spine->SetVisible(false);
  for (int slicer = 1; slicer <= kSlicers; ++slicer) {
    m_aSlicers[slicer - 1].fTime = 0.0f;
    // Progress 1 puts the slicer at rest at the end of its slice, which drops a slice that was
    // still running.
    ShowSlicer(slicer, m_aSlicers[slicer - 1].bInUse, 1.0f);
  }
  for (CItemNode* node : m_lPlaceNodes)
    OnItemUsed(node->GetPlaceNumber());
}

void CLoc18CuttingBoard::ResetForLevel()
{
  CApparatus::ResetForLevel();
  for (CItemNode* node : m_lPlaceNodes) {
    node->m_bShown = node->m_bActive = false;
    // Place numbers start at 1, so a PlaceCount of 2 shows places 1 and 2. Without upgrade data
    // the places stay hidden.
    if (m_pcUpgrade && node->GetPlaceNumber() <= m_pcUpgrade->PlaceCount)
      node->m_bShown = true;
    OnItemUsed(node->GetPlaceNumber());
  }
  if (m_pDragNode)
    m_pDragNode->Reset();
}

// Shows or hides the picture of one slicer at the current level and poses its slice at the given
// progress, from 0 to 1. Below 1 the animation is also started, which makes IsSlicing true; at 1
// it is merely posed. An unknown slicer number does nothing.
void CLoc18CuttingBoard::ShowSlicer(int number, bool visible, float progress)
{
  SSlicer* slicer = Slicer(number);
  if (!slicer)
    return;
  const int level = GetUpgradeLevel();
  char skin[32];
  // The skin follows the upgrade level: level 2 asks for "MeatSlicer_lvl2".
  std::snprintf(skin, sizeof skin, "MeatSlicer_lvl%d", level);
  for (IObject* spine : m_lstSlicerSpines) {
    if (GetPropertyPlaceNR(spine) != number || GetPropertyApparatusUpgrade(spine) != level)
      continue;
    spine->SetVisible(visible);
    if (Ulmara::CSpineAnimation* animation = visible ? AnimationOf(spine) : nullptr) {
      animation->SetSkin(skin);
      // The former slice and its pose are cleared first, so that nothing of them mixes into the
      // new pose.
      animation->ClearAnimation();
      animation->SetToSetupPose();
      if (progress < 1.0f)
        animation->SetAnimation(kSliceAnimation, false, 0);
      animation->ApplyAnimationAtProgress(kSliceAnimation, std::clamp(progress, 0.0f, 1.0f));
      // A step of zero seconds brings the new pose into the picture without moving the slice on.
      animation->Update(0.0f);
    }
    // Remembered even when hidden, since IsSlicing and Update reach the animation through this
    // pointer.
    slicer->pSpine = spine;
  }
}

// There is no separate busy flag. A slicer whose picture has no animation counts as not slicing.
bool CLoc18CuttingBoard::IsSlicing(const SSlicer& slicer) const
{
  const Ulmara::CSpineAnimation* animation = AnimationOf(slicer.pSpine);
  return animation && !animation->IsComplete(0);
}

bool CLoc18CuttingBoard::IsSliceable(const CItemData& item) const
{
  // Cook stage 2 is a cooked piece. FinishSlice sets the condition of its portions to m_iStage, so
  // the last test keeps a finished portion from being sliced again.
  return m_pcBaseIngredient && item.m_pOutputItem == m_pcBaseIngredient && item.m_iCookStage == 2 &&
         item.m_eCondition != m_iStage;
}

float CLoc18CuttingBoard::SliceDuration() const
{
  return m_bDurationOverride ? m_fDurationOverride : GetCookingTime();
}

// Returns true just when the drop started a slice. The dragged node belongs to another apparatus
// or station as far as this method cares: it asks about the item, not its origin.
bool CLoc18CuttingBoard::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  const Vector2 at = DropPoint(point, dragged);
  for (int number = 1; number <= kSlicers; ++number) {
    const SSlicer& slicer = m_aSlicers[number - 1];
    if (!m_bEnabled || !slicer.bInUse || !IsSliceable(dragged->GetItemData()) ||
        !m_slicerZones.Contains(GetUpgradeLevel(), number, at))
      continue;
    // The drop hit this slicer's zone while it was busy: the drop fails and the other slicer is
    // not tried.
    if (IsSlicing(slicer))
      return false;
    StartSlice(number);
    // Marking the piece as used also makes a second call with the same node fail at the state test
    // above.
    dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
    return true;
  }
  return false;
}

void CLoc18CuttingBoard::StartSlice(int number)
{
  SSlicer* slicer = Slicer(number);
  if (!slicer)
    return;
  slicer->fTime = 0.0f;
  // Progress 0 starts the animation, and from then on the slicer is busy and Update carries the
  // slice.
  ShowSlicer(number, true, 0.0f);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, m_pcBaseIngredient, number);
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, false);
  ITutorialsManager* tutorials = m_pcGameData ? m_pcGameData->GetTutorialsManager() : nullptr;
  // While a tutorial runs, the apparatus's own sound stands in for the level's slice sound.
  if (tutorials && tutorials->IsTutorialRunning()) {
    PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, true);
    return;
  }
  const int level = GetUpgradeLevel();
  // The cast gives null for an empty entry too, so a level without a bound sound slices silently.
  auto* sound = IsLevel(level) ? dynamic_cast<L::CSoundObject*>(m_apSliceSounds[level]) : nullptr;
  if (sound && m_pcGameData)
    m_pcGameData->GetSoundLoader()->PlayGameSound(sound->GetSoundData(), HeldSoundSlot(m_aSliceSoundHandles[level]));
}

void CLoc18CuttingBoard::Update(const Vector2& pointer, float dt)
{
  const float duration = SliceDuration();
  for (int number = 1; number <= kSlicers; ++number) {
    SSlicer& slicer = m_aSlicers[number - 1];
    if (!slicer.bInUse || !IsSlicing(slicer))
      continue;
    // IsSlicing was true just above, so the animation exists and needs no test.
    Ulmara::CSpineAnimation* animation = AnimationOf(slicer.pSpine);
    slicer.fTime += dt;
    const Platform::Spine::Animation* first = animation->GetFirstAnimation();
    // The speed is worked out from the clip's own length and the slice time, so that the picture
    // and the timer end together but for rounding.
    animation->Update(StretchSpeed(first ? first->Duration() : 0.0f, duration) * dt);
    // Rounding may end the animation a hair before the timer: the slice is
    // done then too, or the slicer would never come free.
    if (slicer.fTime >= duration || !IsSlicing(slicer)) {
      // FinishSlice leaves the animation complete, so the test at the top of the loop skips this
      // slicer from the next frame on. "Cooked" is therefore sent once per slice, after
      // "ApparatusTurnedOff".
      FinishSlice(number);
      SendApparatusEvent(EUserEventType::Cooked, m_pcLastOutput, number);
    }
  }
  // The qualified call runs the plain node update, past anything CItemNode adds to it.
  for (CItemNode* node : m_lPlaceNodes)
    node->CApparatusNode::Update(pointer, dt);
  if (m_pDragNode)
    m_pDragNode->CApparatusNode::Update(pointer, dt);
  // Goes straight to CApparatus, so an update of CCooker's own does not run for the board.
  CApparatus::Update(pointer, dt);
}

// Fills free places in list order until kPortions are laid out. With places 1 to 3 and place 1
// taken, the portions go to 2 and 3; with one free place a single portion is laid out and the
// other is not kept for later.
void CLoc18CuttingBoard::FinishSlice(int number)
{
  SSlicer* slicer = Slicer(number);
  if (!slicer)
    return;
  PlaySound(APPARATUS_SOUND_FINISHED, true);
  const int count = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  int portions = 0;
  for (CItemNode* node : m_lPlaceNodes) {
    if (portions == kPortions)
      break;
    // A takeable place looks empty, but its portion is on the drag node and may come back, so it
    // must stay reserved.
    if (node->m_bActive || node->m_bTakeable || node->GetPlaceNumber() > count)
      continue;
    CItemData& item = node->GetItemData();
    node->m_bActive = true;
    // This pair of values marks a cooked and sliced item, which IsSliceable turns down.
    item.m_iCookStage = 2;
    item.m_eCondition = m_iStage;
    if (item.m_pOutputItem)
      item.AddItem({item.m_pOutputItem, m_iStage, 1, 0, 0.3f, 0.0f});
    ShowPortionPicture(node->GetPlaceNumber());
    ++portions;
  }
  slicer->fTime = 0.0f;
  // At rest at the end of the slice, so that the next frame sees it done.
  ShowSlicer(number, true, 1.0f);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOff, m_pcBaseIngredient, number);
}

// A picture must match both the board's level and the ingredient's level; the other pictures of
// the place are hidden.
void CLoc18CuttingBoard::ShowPortionPicture(int place)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  const int level = GetUpgradeLevel();
  const int baseLevel = BaseItemLevel();
  for (SItemObject* record : node->GetItemData().m_objects)
    record->visible = GetPropertyApparatusUpgrade(record->object) == level &&
                      GetPropertyIngredientUpgrade(record->object) == baseLevel;
}

// The place is a slicer number here, not a portion place. Numbers below 1 have no zone and give
// the origin.
Vector2 CLoc18CuttingBoard::GetPartPosition(const char* /*part*/, int place)
{
  if (place < 1)
    return {0.0f, 0.0f};
  return m_slicerZones.Center(GetUpgradeLevel(), place);
}

int CLoc18CuttingBoard::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (!m_bEnabled)
    return kTapNotHandled;
  CItemNode* place = nullptr;
  for (CItemNode* node : m_lPlaceNodes)
    if (!node->m_bTakeable && node->m_bEnabled && node->m_bActive && node->CApparatusNode::HitTest(point)) {
      place = node;
      break;
    }
  if (!place)
    return kTapNotHandled;
  // The drag node still holds an earlier portion. That one goes back to the place it came from
  // before the node is used again: with the portion of place 1 in hand, a tap on place 2 first
  // makes place 1 active again. The number must be read before Reset.
  if (m_pDragNode->m_bActive) {
    if (IObject* picture = m_pDragNode->GetItemData().m_pOutputObject)
      picture->SetVisible(false);
    OnItemArrived(m_pDragNode->GetPlaceNumber());
    m_pDragNode->Reset();
  }
  if (dragSlot)
    *dragSlot = m_pDragNode;
  PickUpPortion(place);
  const IObject* picture = m_pDragNode->GetItemData().m_pOutputObject;
  // Comes after PickUpPortion, which chooses the picture whose height sets the lift above the
  // finger.
  m_pDragNode->m_grabOffset = {0.0f, TouchLift(picture ? picture->GetSize().y : 0.0f)};
  SendApparatusEvent(EUserEventType::DragStarted, place->GetItemData().m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

// Copies the item to the drag node and leaves the place inactive but takeable, the mark of a
// portion in hand. The drag node keeps the place number, so that OnTap can send the portion back.
void CLoc18CuttingBoard::PickUpPortion(CItemNode* place)
{
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, false);
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  place->m_bActive = false;
  const int level = GetUpgradeLevel();
  const int baseLevel = BaseItemLevel();
  IObject* picture = nullptr;
  for (const SItemObject* record : from.m_objects)
    if (GetPropertyIngredientUpgrade(record->object) == baseLevel &&
        GetPropertyApparatusUpgrade(record->object) == level) {
      picture = record->object;
      break;
    }
  const Vector2 at = picture ? picture->GetOffset() : place->m_home;
  for (SItemObject* record : to.m_objects) {
    record->UpdateTransform(at);
    // The dragged picture depends on the ingredient level alone, unlike the one on the board. If
    // several match, the last becomes the output object.
    record->visible = GetPropertyIngredientUpgrade(record->object) == baseLevel;
    if (record->visible)
      to.m_pOutputObject = record->object;
  }
  const Vector2 scale = picture ? picture->GetScale() : Vector2{1.0f, 1.0f};
  // The home is the picture's offset times its scale: an offset of (100, 40) at scale 0.5 gives
  // (50, 20).
  m_pDragNode->m_home = {at.x * scale.x, at.y * scale.y};
}

// Undoes the flags set by PickUpPortion. No item data is copied back from the drag node.
void CLoc18CuttingBoard::OnItemArrived(int place)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  node->m_bTakeable = false;
  node->m_bActive = true;
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
}

void CLoc18CuttingBoard::OnItemUsed(int place)
{
  if (CItemNode* node = FindPlaceNode(place))
    ClearPlace(*node);
}

void CLoc18CuttingBoard::ReleaseResources()
{
  // Own parts go first and the base class last, the reverse of AcquireResources.
  if (m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld)
    ReleaseKeptParts(m_lstLoadedObjects);
  CCooker::ReleaseResources();
}

// Requests just what the current level can show. The list carries that choice to ReleaseResources,
// which does not ask for the level again.
void CLoc18CuttingBoard::AcquireResources()
{
  CCooker::AcquireResources();
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  const int level = GetUpgradeLevel();
  for (IObject* spine : m_lstSlicerSpines)
    if (GetPropertyApparatusUpgrade(spine) == level)
      RequestKeptPart(spine, m_lstLoadedObjects);
  if (m_pDragNode)
    for (const SItemObject* record : m_pDragNode->GetItemData().m_objects)
      if (GetPropertyIngredientUpgrade(record->object) == BaseItemLevel())
        RequestKeptPart(record->object, m_lstLoadedObjects);
  if (IsLevel(level) && m_apSliceSounds[level])
    RequestKeptPart(m_apSliceSounds[level], m_lstLoadedObjects);
}

} // namespace Ovenfly
