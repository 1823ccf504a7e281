/*
 * Grinds portions into cups at numbered places that have to be loaded first. A released item goes
 * to OnPointerUp, which tries it as the helper's cup and then as beans, and marks it used once a
 * place has accepted it. A tap goes to OnTap, and TakeItem moves the finished cup to the one
 * shared drag node; OnItemArrived then shows it at its place again, or OnItemUsed empties that
 * place. Objects and events find their place by number, so CreateItemNodes has to run before
 * BindLayoutObject. In automatic mode a separate set of pictures is used and the feeding heaps are
 * switched off.
 */
#include "Src/Apparatus/Location33/ovLoc33Grinder.h"

#include <string>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location33/ovLoc33Helper.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Nodes/ovLoc33GrinderNode.h"
#include "ZarN/ZMath.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using L::IObject;

// A missing game or tutorials manager counts as no tutorial.
bool TutorialRunning(const CGameData* game)
{
  const ITutorialsManager* tutorials = game ? game->GetTutorialsManager() : nullptr;
  return tutorials && tutorials->IsTutorialRunning();
}

} // namespace

CLoc33Grinder::~CLoc33Grinder()
{
  // Only pointers are dropped here; nothing in these lists is deleted, since both kinds of object
  // have other owners.
  m_vecFeedingHeaps.clear();
  m_lGrinderNodes.clear();
}

void CLoc33Grinder::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CAutoCooker::ParseEquipmentXML(element);
  const char* helper = element->Attribute("HelperApparatus");
  // Attribute returns null when the XML has no such attribute, and a std::string must not be built
  // from null.
  m_szHelperApparatus = helper ? helper : "";
}

void CLoc33Grinder::CreateItemNodes()
{
  // The helper is looked up first because every node is told about it while it is created.
  m_pHelperApparatus = FindHelperApparatus(*this, m_szHelperApparatus);
  m_pGrinderDragNode = CreateCupMachineNodes(*this, m_pHelperApparatus, m_lGrinderNodes);
}

CLoc33GrinderNode* CLoc33Grinder::FindGrinderNode(int place) const
{
  for (CLoc33GrinderNode* node : m_lGrinderNodes)
    if (node->m_iPlace == place)
      return node;
  return nullptr;
}

bool CLoc33Grinder::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // -1 stands for an object without a place number; real places count from 1.
  const int place = object->HasProperty("PlaceNR") ? GetPropertyPlaceNR(object) : -1;
  SAutomaticPart* automatic = GetAutomaticPart();
  // Automatic objects are sorted out before the numbered ones, otherwise an automatic picture with
  // a PlaceNR would end up among the place's ordinary objects. Sounds are let through to the code
  // below.
  if (GetPropertyApparatusAutomatic(object) && object->GetTypeID() != L::OBJECT_SOUND && automatic &&
      automatic->itemNode) {
    CLoc33GrinderNode* node = place == -1 ? nullptr : FindGrinderNode(place);
    switch (object->GetTypeID()) {
    case L::OBJECT_DUMMY:
      if (node)
        node->m_lAutoDummies.push_back(object);
      break;
    case L::OBJECT_SPRITE2D:
      if (node) {
        node->m_lAutoSprites.push_back(object);
      } else {
        // A sprite whose number matches no place is treated like one without a number: with three
        // places, a sprite numbered 5 lands here too. It starts hidden as part of the shared
        // automatic picture.
        object->SetVisible(false);
        automatic->sprites.push_back(object);
      }
      break;
    case L::OBJECT_SPINEANIM:
      if (node)
        node->m_lAutoSpines.push_back(object);
      else
        automatic->mainObject = object;
      break;
    default:
      break;
    }
    return true;
  }
  // A numbered object never reaches the base class, even when no place has its number.
  if (place != -1) {
    if (CLoc33GrinderNode* node = FindGrinderNode(place))
      node->AddObject(object);
    return false;
  }
  return CAutoCooker::BindLayoutObject(object, kitchen);
}

// Place numbers start at 1, so with a PlaceCount of 2 places 1 and 2 are in use and 3 is not.
// Without an upgrade no place is in use outside automatic mode.
bool CLoc33Grinder::InUse(const CItemNode* node) const
{
  return IsAutomatic() || (m_pcUpgrade && node->m_iPlace <= m_pcUpgrade->PlaceCount);
}

bool CLoc33Grinder::IsFree(const CItemNode* node) const
{
  // TakeItem sets m_bTakeable on a place whose cup is being carried, so such a place accepts
  // neither beans nor another cup.
  return InUse(node) && (node->m_bShown || IsAutomatic()) && node->m_bActive && !node->m_bTakeable &&
         node->m_bEnabled;
}

// The dragged item must not be null. A picture that targets an appliance marks a cup, so it rules
// beans out. The ingredient is compared by address, which is why both sides are brought to the
// same base type; a null base ingredient matches nothing, as the output item was checked first.
bool CLoc33Grinder::IsBeans(IItemNode* dragged) const
{
  const CItemData& item = dragged->GetItemData();
  const IObject* main = item.m_pSecondVisual;
  return item.m_pOutputItem && item.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_INGREDIENT &&
         (!main || Empty(GetPropertyTargetApparatus(main))) &&
         item.m_pOutputItem == static_cast<const COutputItem*>(m_pcBaseIngredient);
}

bool CLoc33Grinder::DropCup(const Vector2& point, IItemNode* dragged)
{
  for (CLoc33GrinderNode* node : m_lGrinderNodes) {
    // The first place that fits takes the cup. One whose cook stage has left 0 is already busy
    // with a cup and is passed over.
    if (!IsFree(node) || node->GetItemData().m_iCookStage != 0 || !node->CanStartGrinding(point))
      continue;
    // Nothing is copied from the cup into the place, unlike with beans: the dragged item is just
    // marked as used up, and the place shows its own picture.
    dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
    if (CApparatusNode* cup = AsApparatusNode(dragged))
      cup->m_bTakeable = true;
    node->m_bActive = true;
    node->PlayGrinding();
    SendApparatusEvent(EUserEventType::Placed, node->GetItemData().m_pOutputItem, node->m_iPlace);
    if (const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr)
      sounds->PlayNamed(GetName(), "InsertCup");
    return true;
  }
  return false;
}

bool CLoc33Grinder::DropBeans(const Vector2& point, IItemNode* dragged)
{
  if (!IsBeans(dragged))
    return false;
  for (CLoc33GrinderNode* node : m_lGrinderNodes) {
    if (!IsFree(node) || !node->CanLoad(point))
      continue;
    CItemData& place = node->GetItemData();
    // The place keeps its own node state across the copy; it must not take over the state of an
    // item that is still being dragged.
    const int state = place.m_eNodeState;
    dragged->GetItemData().CopyTo(place);
    place.m_eNodeState = state;
    dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
    if (CApparatusNode* beans = AsApparatusNode(dragged))
      beans->m_bTakeable = true;
    node->m_bActive = true;
    node->FillUp();
    // OnPointerMove opened the lid while the beans hovered over the place, so the drop has to
    // close it.
    node->CloseLid(true);
    SendApparatusEvent(EUserEventType::CombinedIngredient, place.m_pOutputItem, node->m_iPlace);
    PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    return true;
  }
  return false;
}

bool CLoc33Grinder::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  CApparatus::OnPointerUp(point, dragged);
  if (!dragged)
    return false;
  if (IsCupFor(dragged, m_pHelperApparatus)) {
    // A cup taken out of this grinder also targets the helper and would pass as an empty one;
    // without this check it could be dropped back in and ground again.
    if (dragged == m_pGrinderDragNode)
      return false;
    if (DropCup(point, dragged))
      return true;
  }
  // A cup that found no place also gets here, but IsBeans turns it down because its picture has a
  // target.
  return DropBeans(point, dragged);
}

bool CLoc33Grinder::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  if (dragged && dragged != m_pGrinderDragNode && IsBeans(dragged)) {
    const int state = dragged->GetItemData().m_eNodeState;
    // Beans that are flying back or already used no longer move the lids.
    if (state != ITEM_NODE_RETURNING && state != ITEM_NODE_USED)
      for (CLoc33GrinderNode* node : m_lGrinderNodes) {
        // Every place is visited on each move, so a lid closes again as soon as the beans leave it
        // or the place stops being free. In automatic mode no lid opens.
        if (!IsAutomatic() && IsFree(node) && node->CanLoad(point))
          node->OpenLid(true);
        else
          node->CloseLid(true);
      }
  }
  return CApparatus::OnPointerMove(point, dragged);
}

int CLoc33Grinder::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // The visible picture is the sign that a cup stands at the place, so code that shows or hides it
  // also decides whether the place can be tapped.
  auto filled = [this, &point](CLoc33GrinderNode* node) {
    const IObject* main = node->GetItemData().m_pSecondVisual;
    return InUse(node) && (node->m_bShown || IsAutomatic()) && node->HasOutputAt(point) && main &&
           main->IsVisible() && !node->m_bTakeable && node->m_bEnabled;
  };
  CLoc33GrinderNode* taken = nullptr;
  // The direction matters only when several places match the point: if 1 and 3 do, 1 is handed out
  // normally and 3 in reverse.
  if (m_bReverseOutputTake) {
    for (auto it = m_lGrinderNodes.rbegin(); !taken && it != m_lGrinderNodes.rend(); ++it)
      if (filled(*it))
        taken = *it;
  } else {
    for (auto it = m_lGrinderNodes.begin(); !taken && it != m_lGrinderNodes.end(); ++it)
      if (filled(*it))
        taken = *it;
  }
  if (taken) {
    HandOutItem(*m_pGrinderDragNode, *taken, dragSlot, [this, taken] { TakeItem(taken); });
    return kTapDragStarted;
  }
  // The places have no hit quads of their own: the kind only sees the body.
  return CAutoCooker::OnTap(point, dragSlot);
}

void CLoc33Grinder::TakeItem(CItemNode* place)
{
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  CItemData& from = place->GetItemData();
  CItemData& to = m_pGrinderDragNode->GetItemData();
  // The copy comes first because the picture, the node state and the cook stage of the drag item
  // are then replaced one by one below.
  from.CopyTo(to);
  IObject* placed = from.m_pSecondVisual;
  // The drag picture of the same cup: same level and helper.
  IObject* carried = nullptr;
  // A picture matches when both its level number and its target name equal those of the placed
  // one. The std::string makes this a comparison of text instead of addresses. The last match
  // wins; with none, carried stays null and the cup is dragged without a picture.
  if (placed)
    for (SItemObject* record : to.m_objects)
      if (GetPropertyIngredientTypeID(record->object) == GetPropertyIngredientTypeID(placed) &&
          !Empty(GetPropertyTargetApparatus(record->object)) &&
          std::string(GetPropertyTargetApparatus(record->object)) == GetPropertyTargetApparatus(placed))
        carried = record->object;
  to.m_pSecondVisual = to.m_pOutputObject = carried;
  // The lift of a finger drag is measured on the place's picture.
  from.m_pOutputObject = placed;
  m_pGrinderDragNode->m_bActive = true;
  if (placed)
    placed->SetVisible(false);
  place->m_bActive = false;
  if (carried) {
    carried->SetVisible(true);
    if (placed) {
      // The carried picture starts exactly where the placed one stood, and that point also becomes
      // the drag node's home.
      const Vector2 at = placed->GetOffset();
      carried->SetOffset(at);
      carried->UpdateTransform();
      m_pGrinderDragNode->m_home = m_pGrinderDragNode->m_current = at;
    }
  }
  // The drag node remembers which place the cup came from.
  m_pGrinderDragNode->m_iPlace = place->m_iPlace;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  to.m_iCookStage = 2;
  // The two flags change sides: the place now counts as emptied, so IsFree and OnTap refuse it,
  // while the drag node holds the cup.
  place->m_bTakeable = true;
  m_pGrinderDragNode->m_bTakeable = false;
}

void CLoc33Grinder::Update(const Vector2& pointer, float dt)
{
  CAutoCooker::Update(pointer, dt);
  for (CLoc33GrinderNode* node : m_lGrinderNodes)
    if (InUse(node))
      node->Update(pointer, dt);
}

// Works on the list that ResetForLevel built last; before the first reset it is empty and nothing
// happens. During a tutorial the heaps keep whatever state they have.
void CLoc33Grinder::RefreshFeedingHeaps()
{
  if (TutorialRunning(m_pcGameData))
    return;
  const bool manual = !IsAutomatic();
  for (CApparatus* heap : m_vecFeedingHeaps) {
    heap->m_bEnabled = manual;
    for (IItemNode* node : heap->m_lItemNodes)
      if (CApparatusNode* item = AsApparatusNode(node))
        item->m_bShown = manual;
  }
}

void CLoc33Grinder::PlayAutomaticAnimation(const char* name, bool loop)
{
  SAutomaticPart* part = IsAutomatic() ? GetAutomaticPart() : nullptr;
  auto* spine = part ? dynamic_cast<L::CSpineAnimObject*>(part->mainObject) : nullptr;
  Ulmara::CSpineAnimation* animation = spine ? spine->GetAnimation() : nullptr;
  if (!animation)
    return;
  animation->SetAnimation(name, loop, 0);
  // Rewinding the track and updating by zero seconds puts the first pose on the picture at once,
  // not a frame later.
  animation->SetTrackTime(0, 0.0f);
  spine->SetVisible(true);
  spine->m_bPaused = false;
  animation->Update(0.0f);
}

void CLoc33Grinder::RefreshPresentation()
{
  StopSound(APPARATUS_SOUND_WORKING, true);
  CApparatus::RefreshPresentation();
  RefreshFeedingHeaps();
  if (SAutomaticPart* part = GetAutomaticPart()) {
    if (IsAutomatic()) {
      Ulmara::CSpineAnimation* animation = AnimationOf(part->mainObject);
      if (animation && animation->GetSkinCount() > 1 && m_pcBaseIngredient) {
        // The skin is the ingredient's name followed by its level: an ingredient called Beans at
        // level 2 gives "Beans2". A picture with a single skin is left alone.
        const std::string skin = m_pcBaseIngredient->GetName() + std::to_string(m_pcBaseIngredient->GetUpgradeLevel());
        animation->SetSkin(skin.c_str());
      }
      part->SetVisible(true);
      PlayAutomaticAnimation("Idle", true);
    } else {
      part->SetVisible(false);
    }
  }
  // Every level starts with empty hoppers.
  for (CLoc33GrinderNode* node : m_lGrinderNodes)
    if (InUse(node)) {
      node->RefreshParts();
      node->SetLoadedCount(0);
      node->m_bActive = true;
    }
}

// The old flag is part of the condition, so eligibility never holds twice in a row: with
// everything else true, successive calls give true, false, true.
void CLoc33Grinder::RefreshBreakdownEligibility()
{
  // Unlike other appliances, the automatic part is not restarted here.
  m_bMayBreakThisLevel =
      !m_bMayBreakThisLevel && m_pcGameData && m_pcGameData->IsBreakdownLevelRun() && m_bCanBreak && !IsBroken();
  RefreshFeedingHeaps();
}

void CLoc33Grinder::ResetForLevel()
{
  m_vecFeedingHeaps.clear();
  // The output kind is tested before the cast because static_cast checks nothing; an output that
  // is not a dish has no components to read.
  const CDish* first = m_lOutputs.empty() || m_lOutputs.front()->m_eOutput != COutputItem::OUTPUT_DISH
                           ? nullptr
                           : static_cast<const CDish*>(m_lOutputs.front());
  if (first)
    for (const SItemRecord& component : first->m_components) {
      // A heap supplying two components is listed twice, which merely repeats the same assignments
      // in RefreshFeedingHeaps.
      CApparatus* source = FindByBaseIngredient(m_pcLocationData, component.item);
      if (source && source != this && source->m_iKind == int(EApparatusKind::Heap))
        m_vecFeedingHeaps.push_back(source);
    }
  if (SAutomaticPart* part = GetAutomaticPart()) {
    if (IsAutomatic()) {
      part->Set(SAutomaticPart::kWorking | SAutomaticPart::kTaken | SAutomaticPart::kFinished, false);
      if (part->itemNode)
        part->itemNode->Reset();
      PlayAutomaticAnimation("Idle", true);
    } else {
      part->SetVisible(false);
    }
  }
  StopAllEmitters();
  for (CLoc33GrinderNode* node : m_lGrinderNodes) {
    // A picture left visible would make OnTap treat the place as holding a finished cup.
    if (IObject* main = node->GetItemData().m_pSecondVisual)
      main->SetVisible(false);
    node->Reset();
  }
  if (IObject* main = m_pGrinderDragNode->GetItemData().m_pSecondVisual)
    main->SetVisible(false);
  m_pGrinderDragNode->Reset();
  StopVisibleEffects();
  m_fFadeTimer = 0.0f;
}

void CLoc33Grinder::OnItemArrived(int place)
{
  // The carried and the placed picture show the same cup, so exactly one of them may be visible:
  // the drag picture goes and the place's picture returns.
  CAutoCooker::OnItemArrived(place);
  if (IObject* main = m_pGrinderDragNode->GetItemData().m_pSecondVisual)
    main->SetVisible(false);
  if (CLoc33GrinderNode* node = FindGrinderNode(place))
    if (IObject* main = node->GetItemData().m_pSecondVisual)
      main->SetVisible(true);
  PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
}

void CLoc33Grinder::OnItemUsed(int place)
{
  if (IObject* main = m_pGrinderDragNode->GetItemData().m_pSecondVisual)
    main->SetVisible(false);
  if (CLoc33GrinderNode* node = FindGrinderNode(place)) {
    // Without a picture the place cannot be tapped until it gets a new one.
    node->GetItemData().m_pSecondVisual = nullptr;
    node->Reset();
    // TakeItem switched the place off; IsFree demands m_bActive, so without this line the place
    // would take no more beans or cups.
    node->m_bActive = true;
  }
}

// The names asked for differ from the node's own: "SelectionZone" gives the input position and
// "HeapItem" the node's selection zone. An unknown place gives the origin.
Vector2 CLoc33Grinder::GetPartPosition(const char* part, int place)
{
  const std::string name = part ? part : "";
  if (name != "SelectionZone" && name != "HeapItem" && name != "Output")
    return CAutoCooker::GetPartPosition(part, place);
  const CLoc33GrinderNode* node = FindGrinderNode(place);
  if (!node)
    return {0.0f, 0.0f};
  if (name == "SelectionZone")
    return node->GetInputPosition();
  return name == "HeapItem" ? node->GetSelectionZonePosition() : node->GetOutputPosition();
}

// 0 asks for the number of places and 1 for the cooking time, clamped to the range of int. Other
// questions and unknown levels give 0.
int CLoc33Grinder::GetLevelValue(int what, int level)
{
  const SApparatusUpgrade* upgrade = FindUpgrade(level);
  if (!upgrade)
    return 0;
  if (what == 0)
    return upgrade->PlaceCount;
  return what == 1 ? Zarn::SaturatingCast<int>(upgrade->CookingTime) : 0;
}

// Visits the objects bound to single places; the shared sprites and the main object of the
// automatic part are not among them.
void CLoc33Grinder::ForAutomaticObjects(void (*visit)(const IObject*)) const
{
  for (const CLoc33GrinderNode* node : m_lGrinderNodes)
    for (const auto* list : {&node->m_lAutoSprites, &node->m_lAutoSpines, &node->m_lAutoDummies})
      for (const IObject* object : *list)
        visit(object);
}

// Chooses by the helper's current level: at level 2 just the pictures numbered 2 are visited.
// Releasing therefore matches an earlier acquiring only if the helper's level did not change in
// between.
void CLoc33Grinder::ForDragResources(void (*visit)(const IObject*)) const
{
  const int level = m_pHelperApparatus ? m_pHelperApparatus->GetUpgradeLevel() : -1;
  for (const SItemObject* record : m_pGrinderDragNode->GetItemData().m_objects)
    if (m_pHelperApparatus && GetPropertyIngredientTypeID(record->object) == level)
      visit(record->object);
}

void CLoc33Grinder::ReleaseResources()
{
  // Read before the base call, which may change the flag.
  const bool held = m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld;
  CAutoCooker::ReleaseResources();
  if (!held)
    return;
  // AcquireResources splits the modes in the same way; the two have to stay mirror images so that
  // requests and releases balance.
  if (IsAutomatic()) {
    ForAutomaticObjects(ReleaseLayoutPart);
    return;
  }
  for (CLoc33GrinderNode* node : m_lGrinderNodes)
    node->ReleaseResources();
  ForDragResources(ReleaseLayoutPart);
}

void CLoc33Grinder::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  CAutoCooker::AcquireResources();
  if (IsAutomatic()) {
    ForAutomaticObjects(RequestLayoutPart);
    return;
  }
  for (CLoc33GrinderNode* node : m_lGrinderNodes)
    node->AcquireResources();
  ForDragResources(RequestLayoutPart);
}

} // namespace Ovenfly
