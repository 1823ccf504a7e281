/*
 * Cooks soup into a row of bowls, takes garnishes dropped on them and hands a filled bowl to the
 * drag node. A manual batch fills the active bowls together, while the automatic machine fills one
 * bowl per batch and starts again while a bowl lacks soup. A taken bowl is renewed in OnItemUsed
 * or comes back through OnItemArrived, which can restart the automatic machine. The bowls' layout
 * roots sit in m_PlaceDishLayouts by place number less one; CreateItemNodes sizes that list, so it
 * must run before the layout is bound.
 */
#include "Src/Apparatus/Location30/ovLoc30SoupMaker.h"

#include <algorithm>
#include <cstring>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovDropHighlighter.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovSubstitute.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr float kSoupCounterStep = 0.1f;

// Null for a null object, for one that is not a spine and for a spine without an animation.
Ulmara::CSpineAnimation* Loc30SoupMakerAnimationOf(L::IObject* object)
{
  auto* spine = dynamic_cast<L::CSpineAnimObject*>(object);
  return spine ? spine->GetAnimation() : nullptr;
}

// Looks for this very item object, not for one of the same name.
bool Loc30SoupMakerHolds(const CItemNode* bowl, const COutputItem* item)
{
  const std::vector<SItemRecord>& held = bowl->m_pItemData->m_held;
  return std::any_of(held.begin(), held.end(), [item](const SItemRecord& r) { return r.item == item; });
}

} // namespace

CLoc30SoupMaker::~CLoc30SoupMaker()
{
  // The highlighter outlives the kitchen, whose layouts may be gone already.
  CDropHighlighter::Instance().ForgetAllOf(this);
  m_RequestedResources.clear();
  m_PlaceDishLayouts.clear();
}

void CLoc30SoupMaker::CreateItemNodes()
{
  CAutoCooker::CreateItemNodes();
  for (CItemNode* bowl : m_lPlaceNodes)
    bowl->SetRenderFunction([bowl] { bowl->RenderItem(); });
  if (CItemNode* drag = m_pDragNode)
    drag->SetRenderFunction([drag] { drag->RenderItem(); });
  m_MachineSpines.fill(nullptr);
  // One slot for each place node, empty until bound. Place 3 uses slot 2, so place numbers must
  // run from 1 to the size of the list.
  m_PlaceDishLayouts.assign(m_lPlaceNodes.size(), nullptr);
}

// Scenes and spines are kept here and answered with false, without asking the base. Other types go
// to the base cooker.
bool CLoc30SoupMaker::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() == L::OBJECT_LAYOUT2D) {
    // The scenes' pictures are drawn by their nodes, in the scenes' place
    // in the kitchen.
    if (Is(GetPropertyApparatusPart(object), "DragableItem")) {
      m_pDragDishLayout = object;
      if (m_pDragNode) {
        ShowSceneObjects(m_pDragNode->GetItemData(), object);
        if (kitchen)
          AttachSubstituteDelegate(kitchen, object, m_pDragNode->GetRenderFunction());
      }
    } else if (CItemNode* bowl = FindPlaceNode(GetPropertyPlaceNR(object))) {
      m_PlaceDishLayouts[size_t(bowl->m_iPlace - 1)] = object;
      bowl->GetItemData().m_pOutputObject = object;
      ShowSceneObjects(bowl->GetItemData(), object);
      if (kitchen)
        AttachSubstituteDelegate(kitchen, object, bowl->GetRenderFunction());
    }
    return false;
  }
  if (object->GetTypeID() == L::OBJECT_SPINEANIM) {
    // The automatic spine is told apart first, so its level does not matter. A level outside 0 to
    // kLevels - 1 is left out, as it has no slot.
    const int level = GetPropertyApparatusUpgrade(object);
    if (GetPropertyApparatusAutomatic(object))
      m_pAutomaticSpine = object;
    else if (level >= 0 && level < kLevels)
      m_MachineSpines[size_t(level)] = object;
    return false;
  }
  return CAutoCooker::BindLayoutObject(object, kitchen);
}

// The base refresh runs first and the bound scenes are put back after it, because IsOpenBowl and
// RefreshPresentation use m_pOutputObject as the bowl's root. Places without a bound scene keep
// what the base gave them.
void CLoc30SoupMaker::RefreshVisuals()
{
  CAutoCooker::RefreshVisuals();
  for (CItemNode* bowl : m_lPlaceNodes)
    if (L::IObject* root = m_PlaceDishLayouts[size_t(bowl->m_iPlace - 1)])
      bowl->GetItemData().m_pOutputObject = root;
  if (m_pDragNode) {
    m_pDragNode->GetItemData().m_pOutputObject = m_pDragDishLayout;
    m_pDragNode->GetItemData().m_pSecondVisual = m_pDragDishLayout;
  }
}

void CLoc30SoupMaker::RegisterSpineEvents()
{
  CAutoCooker::RegisterSpineEvents();
  // The roots must be bound by now to be registered for hover enlarging; empty slots are skipped.
  for (L::IObject* root : m_PlaceDishLayouts)
    if (root)
      CDropHighlighter::Instance().Register(root, this);
  if (GetLocationNr() == kLocation30 && GetAutomaticPart() && GetAutomaticPart()->machine)
    ReadAutomaticCookingTime();
}

// Replaces the machine's cooking time with the one from the offer in the restaurant's XML. Without
// an offer or its attribute the old time is kept and a line is logged.
void CLoc30SoupMaker::ReadAutomaticCookingTime()
{
  SAutomaticMachine* machine = GetAutomaticPart() ? GetAutomaticPart()->machine : nullptr;
  if (!machine)
    return;
  WithXmlFile("Loc30", [&](const tinyxml2::XMLElement* root) {
    const tinyxml2::XMLElement* offers = root ? root->FirstChildElement("SpecialOffers") : nullptr;
    const tinyxml2::XMLElement* offer = offers ? offers->FirstChildElement("ApparatusOffer") : nullptr;
    // The attribute is tested by itself because FloatAttribute answers 0 for a missing one, which
    // would pass for a cooking time of zero.
    if (!offer || !offer->Attribute("CookingTime")) {
      Platform::System::Log("%s: no offer cooking time in Loc30; %.2f s kept", GetName(),
                            double(machine->cookingTime));
      return;
    }
    machine->cookingTime = offer->FloatAttribute("CookingTime");
  });
}

// The automatic machine has one spine whatever its level; otherwise the level picks the slot. Null
// when nothing was bound there or the level is out of range, so callers must check.
L::IObject* CLoc30SoupMaker::CurrentMachineSpine() const
{
  if (IsAutomatic())
    return m_pAutomaticSpine;
  const int level = GetUpgradeLevel();
  return level >= 0 && level < kLevels ? m_MachineSpines[size_t(level)] : nullptr;
}

void CLoc30SoupMaker::PlaySpine(const char* animation, bool visible)
{
  L::IObject* spine = CurrentMachineSpine();
  if (!spine)
    return;
  spine->SetVisible(visible);
  if (Ulmara::CSpineAnimation* instance = Loc30SoupMakerAnimationOf(spine))
    instance->SetAnimation(animation, true, 0);
}

void CLoc30SoupMaker::StartCooking(bool playSound)
{
  CAutoCooker::StartCooking(playSound);
  PlaySpine("Work", true);
}

// Turns pictures on and leaves the others alone, so base, soup and garnish add up over several
// calls. Both name and upgrade must match: an item at level 1 does not show its level 0 picture.
void CLoc30SoupMaker::ShowIngredientPictures(CItemNode* bowl, const COutputItem* item)
{
  if (!item)
    return;
  const int restaurant = GetLocationNr();
  for (SItemObject* record : bowl->GetItemData().m_objects)
    if (GetPropertyIngredientUpgrade(record->object) == item->GetUpgradeLevel() &&
        Is(GetPropertyIngredientLoc(record->object, restaurant), item->GetName()))
      record->visible = true;
}

// playSound decides more than the sound: when it is false, no bowl gets soup and no counter moves,
// but the outputs are still refreshed.
void CLoc30SoupMaker::FinishCooking(bool playSound)
{
  CIngredient* soup = m_pcLocationData ? m_pcLocationData->FindIngredient("Soup") : nullptr;
  auto giveSoup = [&](CItemNode* bowl) {
    bowl->GetItemData().CombineItem({soup}, bowl->m_iPlace);
    ShowIngredientPictures(bowl, soup);
  };
  const bool automatic = IsAutomatic();
  if (playSound) {
    StartFinishedEmitters(-1);
    if (soup && automatic) {
      // Fills the first bowl that is neither takeable nor already holding soup, then stops. If
      // bowl 1 has soup and bowl 2 is flagged takeable, bowl 3 gets this batch.
      const SAutomaticPart* part = GetAutomaticPart();
      const int places = part && part->machine ? part->machine->placeNr : 0;
      for (int place = 1; place <= places; ++place) {
        CItemNode* bowl = FindPlaceNode(place);
        if (!bowl || bowl->m_bTakeable || Loc30SoupMakerHolds(bowl, soup))
          continue;
        giveSoup(bowl);
        if (GetLocationNr() == kLocation30)
          AddKitchenCounter(1344, kSoupCounterStep);
        break;
      }
    } else if (soup) {
      // A manual batch serves the places of the current upgrade in one go; inactive bowls and
      // those with soup are passed over.
      const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
      for (int place = 1; place <= places; ++place)
        if (CItemNode* bowl = FindPlaceNode(place); bowl && bowl->m_bActive && !Loc30SoupMakerHolds(bowl, soup))
          giveSoup(bowl);
      // The amount follows the place count: 3 places add 3 * 0.1 = 0.3, also when a bowl was
      // passed over.
      if (GetLocationNr() == kLocation30)
        AddKitchenCounter(1344, float(places) * kSoupCounterStep);
    }
  }
  // The held items may just have changed, so outputs and accepted items are worked out again
  // before the next garnish is tested.
  for (CItemNode* bowl : m_lPlaceNodes) {
    FillItemOutputs(bowl->GetItemData());
    bowl->GetItemData().UpdateAcceptedItems();
  }
  if (automatic) {
    // The automatic machine goes on by itself while a bowl that is not takeable lacks soup, so
    // three empty bowls take three batches. It returns without the base's finish, which is left to
    // the manual machine.
    if (soup && std::any_of(m_lPlaceNodes.begin(), m_lPlaceNodes.end(),
                            [soup](const CItemNode* bowl) { return !bowl->m_bTakeable && !Loc30SoupMakerHolds(bowl, soup); })) {
      StartWorking(true);
      StartCooking(true);
    } else {
      // Every bowl has its soup: the batch must not end again each frame.
      ShowStateParts(COOK_IDLE);
    }
    return;
  }
  CAutoCooker::FinishCooking(playSound);
}

// Works on a copy, so the place list keeps its order. Bowls 1, 2, 3 become 3, 2, 1 when
// m_bReverseOutputTake is set. Taps, drops and hovering share this order, so they try overlapping
// bowls in the same sequence.
std::vector<CItemNode*> CLoc30SoupMaker::BowlsInTapOrder() const
{
  std::vector<CItemNode*> bowls = m_lPlaceNodes;
  if (m_bReverseOutputTake)
    std::reverse(bowls.begin(), bowls.end());
  return bowls;
}

// Shared by tap, drop and hover. A bowl without a visible root is closed, and so is one that is
// inactive, disabled or marked takeable.
bool CLoc30SoupMaker::IsOpenBowl(const CItemNode* bowl) const
{
  const L::IObject* root = bowl->m_pItemData->m_pOutputObject;
  return bowl->m_bActive && root && root->IsVisible() && !bowl->m_bTakeable && bowl->m_bEnabled;
}

int CLoc30SoupMaker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Bowls are tried before the machine, so a filled one can be taken even while the machine cooks,
  // is automatic or is disabled.
  for (CItemNode* bowl : BowlsInTapOrder()) {
    if (!bowl->HitTestObjects(point) || !IsOpenBowl(bowl))
      continue;
    // The base counts as one held item, so 1 means a bowl without soup and 2 or more a bowl that
    // can go. The early return also keeps a tap on an unfilled bowl from starting the machine
    // behind it.
    FillItemOutputs(bowl->GetItemData());
    // A bowl without soup is not served.
    if (bowl->GetItemData().m_held.size() < 2)
      return kTapNotHandled;
    // The drag node carries one bowl at a time. One still out goes home first, and OnItemArrived
    // gets its place number before Reset runs.
    if (m_pDragNode->m_bActive) {
      if (m_pDragDishLayout)
        m_pDragDishLayout->SetVisible(false);
      OnItemArrived(m_pDragNode->m_iPlace);
      m_pDragNode->Reset();
    }
    if (dragSlot)
      *dragSlot = m_pDragNode;
    TakeItem(bowl);
    m_pDragNode->m_grabOffset = {0.0f, 0.0f};
    SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, bowl->m_iPlace);
    ResetTakeMoneyOrder();
    return kTapDragStarted;
  }
  // From here on the tap is for the machine itself, which takes none when automatic, disabled or
  // in the REPAIR_REPAIRED state.
  if (IsAutomatic() || m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
    return kTapNotHandled;
  if (TapRepairButton(point)) {
    ResetTakeMoneyOrder();
    return kTapUsed;
  }
  // Starting needs an idle cooker, so a tap during cooking does not begin the batch again.
  if (HitTest(point) && m_eCookState == COOK_IDLE && m_bEnabled) {
    StartCooking(true);
    return kTapUsed;
  }
  return kTapNotHandled;
}

// Makes the carried bowl look like the one it was taken from. The two scenes have separate picture
// objects, so they are paired by ingredient name and upgrade, not by position in the list.
void CLoc30SoupMaker::TakeItem(CItemNode* place)
{
  CAutoCooker::TakeItem(place);
  const int restaurant = GetLocationNr();
  const CItemData::ObjectList& inBowl = place->GetItemData().m_objects;
  for (SItemObject* carried : m_pDragNode->GetItemData().m_objects) {
    carried->visible = false;
    const int upgrade = GetPropertyIngredientUpgrade(carried->object);
    const char* name = GetPropertyIngredientLoc(carried->object, restaurant);
    const CIngredient* ingredient = m_pcLocationData ? m_pcLocationData->FindIngredient(name) : nullptr;
    // Without a match the carried picture stays hidden: a level 0 picture is skipped when the
    // ingredient is at level 1.
    if (!ingredient || ingredient->GetUpgradeLevel() != upgrade)
      continue;
    for (const SItemObject* shown : inBowl)
      if (GetPropertyIngredientUpgrade(shown->object) == upgrade &&
          Is(GetPropertyIngredientLoc(shown->object, restaurant), name))
        carried->visible = shown->visible;
  }
}

bool CLoc30SoupMaker::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  const CItemData* carried = dragged ? &dragged->GetItemData() : nullptr;
  // One held item means a garnish. A bowl with soup holds two or more and goes to the plain
  // apparatus handling.
  if (!carried || carried->m_held.size() != 1)
    return CApparatus::OnPointerUp(point, draggedBase);
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  const SItemRecord garnish = carried->m_held.front();
  for (CItemNode* bowl : BowlsInTapOrder()) {
    // HasItem is the recipe check: a bowl that does not take this garnish is passed over and the
    // next one tried.
    if (!bowl->HitTestObjects(at) || !IsOpenBowl(bowl) || !bowl->GetItemData().HasItem(garnish))
      continue;
    bowl->GetItemData().CombineItem(garnish, bowl->m_iPlace);
    // The drop sound comes from the heap or heap machine the garnish was dragged from; for other
    // sources no sound is played here.
    if (CApparatus* source = dragged->GetOwner())
      if (source->m_iKind == int(EApparatusKind::Heap) || source->m_iKind == int(EApparatusKind::HeapMachine))
        source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    SendApparatusEvent(EUserEventType::Placed, carried->m_pOutputItem, 0);
    dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
    dragged->m_bTakeable = true;
    ShowIngredientPictures(bowl, garnish.item);
    // No move follows a release to shrink the bowl back.
    if (L::IObject* root = m_PlaceDishLayouts[size_t(bowl->m_iPlace - 1)]; CDropHighlighter::Instance().Restore(root))
      root->UpdateTransform();
    return true;
  }
  return CApparatus::OnPointerUp(point, draggedBase);
}

// Uses the same tests as OnPointerUp, so an enlarged bowl is one that would take the drop there.
// It answers false even over a bowl, so the move is not claimed.
bool CLoc30SoupMaker::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  const CItemData* carried = dragged ? &dragged->GetItemData() : nullptr;
  const bool garnish = carried && carried->m_held.size() == 1;
  const Vector2 at = garnish ? Vector2{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y} : point;
  CDropHighlighter& highlighter = CDropHighlighter::Instance();
  for (CItemNode* bowl : BowlsInTapOrder()) {
    L::IObject* root = m_PlaceDishLayouts[size_t(bowl->m_iPlace - 1)];
    if (!root)
      continue;
    if (garnish && bowl->HitTestObjects(at) && IsOpenBowl(bowl) && bowl->GetItemData().HasItem(carried->m_held.front())) {
      if (highlighter.Enlarge(root))
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
    }
    else if (const CDropHighlighter::SEntry* entry = highlighter.Find(root); entry && entry->enlarged)
      highlighter.Restore(root);
    // Makes a size changed above take effect on the bowl's scene.
    root->UpdateTransform();
  }
  CApparatus::OnPointerMove(point, draggedBase);
  return false;
}

void CLoc30SoupMaker::UnbindLayout()
{
  // The highlighter must let go of the roots before the base unbinds the layout they belong to.
  for (L::IObject* root : m_PlaceDishLayouts)
    if (root)
      CDropHighlighter::Instance().Forget(root);
  CAutoCooker::UnbindLayout();
}

void CLoc30SoupMaker::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  // Marked available before the base call, so the base acquires with the soup's flag already set.
  if (GetLocationNr() == kLocation30)
    if (CIngredient* soup = m_pcLocationData->FindIngredient("Soup"))
      soup->m_bAvailable = true;
  CAutoCooker::AcquireResources();
  if (m_pDragNode)
    m_pDragNode->GetItemData().m_pOutputObject = m_pDragDishLayout;
  // The spine is remembered because CurrentMachineSpine may answer with another one after an
  // upgrade; the release must go to the object requested here.
  if (L::IObject* spine = CurrentMachineSpine()) {
    RequestObjectResource(spine);
    m_RequestedResources.push_back(spine);
  }
}

void CLoc30SoupMaker::ReleaseResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded() || !m_bResourcesHeld)
    return;
  CAutoCooker::ReleaseResources();
  for (L::IObject* object : m_RequestedResources)
    ReleaseObjectResource(object, false, false);
  // Emptied so that a later release does not give the same objects back twice.
  m_RequestedResources.clear();
}

void CLoc30SoupMaker::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  const bool automatic = IsAutomatic();
  if (automatic)
    StartCooking(true);
  PlaySpine(automatic ? "Work" : "Idle", true);
  const SAutomaticPart* part = GetAutomaticPart();
  // The bowl count comes from the automatic machine's placeNr or else from the upgrade; if the one
  // needed is absent it is 0 and no bowl is set out.
  const int places = automatic ? (part && part->machine ? part->machine->placeNr : 0)
                               : (m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0);
  for (int place = 1; place <= places; ++place) {
    CItemNode* bowl = FindPlaceNode(place);
    if (!bowl)
      continue;
    bowl->m_bActive = true;
    if (L::IObject* root = bowl->GetItemData().m_pOutputObject)
      root->SetVisible(true);
    ShowIngredientPictures(bowl, m_pcBaseIngredient);
  }
}

void CLoc30SoupMaker::ResetForLevel()
{
  CAutoCooker::ResetForLevel();
  for (CItemNode* bowl : m_lPlaceNodes)
    for (SItemObject* record : bowl->GetItemData().m_objects)
      record->visible = false;
  PlaySpine("Idle", true);
  // A step of zero seconds applies "Idle" now, instead of leaving the old pose until the next
  // Update.
  if (Ulmara::CSpineAnimation* instance = Loc30SoupMakerAnimationOf(CurrentMachineSpine()))
    instance->Update(0.0f);
}

void CLoc30SoupMaker::OnItemUsed(int place)
{
  CAutoCooker::OnItemUsed(place);
  CItemNode* bowl = FindPlaceNode(place);
  if (!bowl)
    return;
  // A fresh bowl stands there at once, holding its base.
  bowl->m_bActive = true;
  CItemData& item = bowl->GetItemData();
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(true);
  const int restaurant = GetLocationNr();
  // Hides what the used bowl held and leaves the base's pictures as they are. Without a base
  // ingredient everything is hidden.
  for (SItemObject* record : item.m_objects)
    if (!m_pcBaseIngredient ||
        !Is(GetPropertyIngredientLoc(record->object, restaurant), m_pcBaseIngredient->GetName()))
      record->visible = false;
}

void CLoc30SoupMaker::OnItemArrived(int place)
{
  CAutoCooker::OnItemArrived(place);
  // A batch already cooking needs no second start; a stopped automatic machine is started again if
  // a shown bowl is inactive and not takeable.
  if (!IsAutomatic() || m_eCookState == COOK_COOKING)
    return;
  if (std::any_of(m_lPlaceNodes.begin(), m_lPlaceNodes.end(),
                  [](const CItemNode* bowl) { return bowl->m_bShown && !bowl->m_bActive && !bowl->m_bTakeable; })) {
    StartWorking(true);
    StartCooking(true);
  }
}

void CLoc30SoupMaker::Update(const Vector2& pointer, float dt)
{
  CAutoCooker::Update(pointer, dt);
  // Just the spine in use is stepped here; those bound for other levels are not.
  if (Ulmara::CSpineAnimation* instance = Loc30SoupMakerAnimationOf(CurrentMachineSpine()))
    instance->Update(dt);
}

} // namespace Ovenfly
