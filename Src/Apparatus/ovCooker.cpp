// The cooker's parts, places, levels, state parts and frame; the cooking
// cycle on its places is in ovCookerCycle.cpp.
#include "Src/Apparatus/ovCooker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tinyxml2.h>

#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovSubstitute.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;

// The burned-item achievement.

bool CookerHasState(const IObject* object) { return object->HasProperty("ApparatusState"); }

// A stopped emitter is restarted from its beginning; one in another state just gets Play, so an
// effect that is already running does not jump back. Objects without an emitter are left alone.
void CookerStartLooping(IObject* object)
{
  if (CEmitter* emitter = EmitterOf(object)) {
    emitter->SetLoopMode(1);
    if (emitter->m_iState == CEmitter::kStopped)
      emitter->Restart();
    else
      emitter->Play();
  }
}

// Stop reaches the emitter only while it plays or is paused, so calling this again on a stopped
// one does nothing.
void Interrupt(IObject* object)
{
  CEmitter* emitter = EmitterOf(object);
  if (emitter && (emitter->m_iState == CEmitter::kPlaying || emitter->m_iState == CEmitter::kPaused))
    emitter->Stop();
}

} // namespace

CCooker::CCooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                 Ulmara::CEventDispatcher* dispatcher)
    : CApparatus(name, nameId, kind, gameData, dispatcher)
{
}

CCooker::~CCooker()
{
  // The drag node's effect entries are copied from a place by TakeItem, so the list is just
  // emptied here, as in ReleaseItemEffects. The places' own effects go through DestroyEffects
  // instead.
  if (m_pDragNode)
    m_pDragNode->GetItemData().m_effects.clear();
}

CItemNode* CCooker::FindPlaceNode(int place) const
{
  for (CItemNode* node : m_lPlaceNodes)
    if (node->GetPlaceNumber() == place)
      return node;
  return nullptr;
}

Vector2 CCooker::GetPartPosition(const char* part, int place)
{
  const IObject* found = nullptr;
  if (place == -1 && Is(part, "SelectionZone")) {
    found = m_pSelectionZone;
  } else if (place == -1 && Is(part, "TableIngredient")) {
    // Without a base ingredient the level is -1, which then has to match the stock's
    // IngredientUpgrade value like a normal level.
    const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
    for (const IObject* stock : m_lTableIngredientParts) {
      // A stock that names an ingredient level is judged by that alone, even if it also names a
      // cooker level. With ingredient level 2, a stock marked IngredientUpgrade 1 is passed over
      // whatever its ApparatusUpgrade says. A stock with neither property fits at once.
      const bool fits =
          stock->HasProperty("IngredientUpgrade")
              ? GetPropertyIngredientUpgrade(stock) == ingredientLevel
              : !stock->HasProperty("ApparatusUpgrade") || GetPropertyApparatusUpgrade(stock) == GetUpgradeLevel();
      if (fits) {
        found = stock;
        break;
      }
    }
  } else if (place > 0) {
    // The last node of that number answers.
    for (auto node = m_lPlaceNodes.rbegin(); node != m_lPlaceNodes.rend(); ++node)
      if ((*node)->GetPlaceNumber() == place) {
        const CItemData& item = (*node)->GetItemData();
        found = Is(part, "SelectionZone") ? item.m_pSelectionObject
                : Is(part, "Output")      ? item.m_pOutputObject
                                          : nullptr;
        break;
      }
  }
  return found ? found->GetPosition() : Vector2{0.0f, 0.0f};
}

int CCooker::CountBurningPlaces() const
{
  int count = 0;
  for (const CItemNode* node : m_lPlaceNodes)
    if (node->m_bActive && node->m_bShown && node->m_bEnabled && node->m_pItemData &&
        node->m_pItemData->m_iCookStage == 3)
      ++count;
  return count;
}

bool CCooker::IsCurrentLevelPart(const IObject* object) const { return IsPartOfLevel(object, GetUpgradeLevel()); }

// Length in seconds of both the fade-in and the fade-out of a state part. It is 0 without upgrade
// data, so a part then counts as fully shown on its first step forward.
float CCooker::ActivateTime() const { return m_pcUpgrade ? m_pcUpgrade->ActivateTime : 0.0f; }

// The end of the time line that the state part timers run on. Cooking for 5 seconds and burning
// after 7 more gives 12, the moment at which a fading part is gone.
float CCooker::TotalTime() const { return m_pcUpgrade ? m_pcUpgrade->BurnTime + m_pcUpgrade->CookingTime : 0.0f; }

CItemNode* CCooker::MakeItemNode(const char* name, bool dragNode)
{
  auto* node = new CItemNode(name, this, dragNode);
  // The function keeps a bare pointer to the node, so it must not be called after the node is
  // deleted. BindOutput passes the same function to the layout, which is why it is set before any
  // binding.
  node->SetRenderFunction([node] { node->RenderItem(); });
  if (m_pcBaseIngredient)
    node->GetItemData().SetOutputItem(m_pcBaseIngredient, true);
  return node;
}

// Makes nodes for the largest place count at once and shows those of the current level;
// SetUpgradeLevel later just moves that limit. With a maximum of 4 and a PlaceCount of 2, Cooker_1
// and Cooker_2 are shown and the other two wait hidden. This has to run before the layout is
// bound, because BindLayoutObject drops place and drag parts that find no node.
void CCooker::CreateItemNodes()
{
  // The drag node is kept out of m_lItemNodes and m_lPlaceNodes, so loops over the places do not
  // meet it and Update has to serve it separately.
  m_pDragNode = MakeItemNode("Cooker_DragNode", true);
  m_pDragNode->m_bShown = true;
  m_pcDragNode = m_pDragNode;
  const int shown = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (int i = 0; i < m_iMaxPlaceCount; ++i) {
    const std::string name = "Cooker_" + std::to_string(i + 1);
    CItemNode* node = MakeItemNode(name.c_str(), false);
    node->m_bShown = i < shown;
    node->m_iPlace = i + 1;
    m_lItemNodes.push_back(node);
    m_lPlaceNodes.push_back(node);
    // Door entries count from 0 while places count from 1; SetDoorState relies on this offset.
    m_lDoors.push_back({i, COOKER_DOOR_CLOSED});
  }
}

void CCooker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CApparatus::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* output = element->FirstChildElement("Output");
  const char* preparation = output ? output->Attribute("Preparation") : nullptr;
  // Any other preparation, or a missing Output element, leaves m_iStage as it was.
  if (Is(preparation, "Grill"))
    m_iStage = ITEM_CONDITION_GRILLED;
  else if (Is(preparation, "Bake"))
    m_iStage = ITEM_CONDITION_BAKED;
}

// Sorts an object by which of ApparatusPart and PlaceNR it carries: both make it a part of one
// place, PlaceNR alone a door, burning effect or level part, ApparatusPart alone a part of the
// whole cooker. True is returned when the base class took the object or when it is an oven door.
bool CCooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  const char* part = GetPropertyApparatusPart(object);
  const bool hasPart = object->HasProperty("ApparatusPart");
  const int place = GetPropertyPlaceNR(object);
  const bool hasPlace = object->HasProperty("PlaceNR");
  if (hasPart && hasPlace) {
    BindPlacePart(object, kitchen, part, place);
    return false;
  }
  if (hasPlace) {
    if (object->HasProperty("Oven")) {
      // Inserting at the front makes the list run from the last bound object to the first. The
      // upgrade and table parts are kept the same way, so GetPartPosition tries the table stock
      // bound last first.
      m_lDoorObjects.insert(m_lDoorObjects.begin(), object);
      // One door is enough to switch on the door handling; without it SetDoorState and
      // OnPointerMove return at once.
      m_bHasOven = true;
      return true;
    }
    // Burning effects stay out of m_lUpgradeParts, so RefreshVisuals neither hides them nor turns
    // them into state parts.
    if (object->GetTypeID() == L::OBJECT_EFFECT && Is(GetPropertyApparatusState(object), "Burning"))
      m_lPlaceEffects.push_back(object);
    else
      m_lUpgradeParts.insert(m_lUpgradeParts.begin(), object);
    return false;
  }
  if (hasPart) {
    if (Is(part, "TableIngredient")) {
      m_lTableIngredientParts.insert(m_lTableIngredientParts.begin(), object);
    } else if (Is(part, "SelectionZone")) {
      m_pSelectionZone = object;
      SetSelectionRect(object);
    } else if (Is(part, "DragableItem")) {
      if (m_pDragNode)
        BindOutput(m_pDragNode, object, kitchen);
    } else if (Is(part, "ColorEffect")) {
      const char* condition = GetPropertyIngredientCondition(object);
      // The indexes equal the cook stages 0, 2 and 3 that UpdatePlace passes to TintPlace. A
      // colour with another condition is not stored.
      const int index = Is(condition, "Raw") ? 0 : Is(condition, "Cooked") ? 2 : Is(condition, "Burned") ? 3 : -1;
      const Ulmara::RGBA c = object->GetColor();
      if (index != -1)
        m_lColorEffects.push_back({Ulmara::PackRGBA(c.r, c.g, c.b, c.a), index});
    }
    return false;
  }
  // Objects tied to a level wait for RefreshVisuals to show or hide them; an object with none of
  // these properties is simply shown now.
  if (object->HasProperty("ApparatusUpgrade"))
    m_lUpgradeParts.insert(m_lUpgradeParts.begin(), object);
  else
    object->SetVisible(true);
  return false;
}

void CCooker::BindPlacePart(IObject* object, L::CLayout2D* kitchen, const char* part, int place)
{
  CItemNode* node = FindPlaceNode(place);
  // A layout may hold parts for more places than the cooker has nodes; those are skipped.
  if (!node)
    return;
  if (Is(part, "SelectionZone")) {
    node->GetItemData().m_pSelectionObject = object;
    node->SetSelectionZone(object);
  } else if (Is(part, "Output")) {
    BindOutput(node, object, kitchen);
  }
}

void CCooker::BindOutput(CItemNode* node, IObject* object, L::CLayout2D* kitchen)
{
  CItemData& item = node->GetItemData();
  AcquireSubLayout(object);
  object->SetVisible(false);
  item.ShowIngredientObject(object);
  // TakeItem reads this flag: effects are copied to the drag node only for an output that is a
  // layout of its own.
  item.m_bOutputIsScene = object->GetTypeID() == L::OBJECT_LAYOUT2D;
  item.m_pOutputObject = object;
  // Hands the node's render function to the kitchen layout together with the output object, which
  // itself was hidden above.
  if (kitchen)
    AttachSubstituteDelegate(kitchen, object, node->GetRenderFunction());
}

void CCooker::UnbindLayout()
{
  // The layout owns these objects, so the pointers are dropped and nothing is deleted.
  m_pSelectionZone = nullptr;
  m_lDoorObjects.clear();
  m_lUpgradeParts.clear();
  m_lTableIngredientParts.clear();
  m_lStateParts.clear();
  CApparatus::UnbindLayout();
}

bool CCooker::SetUpgradeLevel(int level, bool force)
{
  return ApplyUpgradeLevel(level, force, [this] {
    const float activate = m_pcUpgrade->ActivateTime;
    // Alpha gained per second of fading. An ActivateTime of 0.5 gives 510, so after 0.25 seconds
    // the alpha is 127. A time of 0 gives step 0 instead of a division by zero.
    m_iColorStep = activate > 0.0f ? int(255.0f / activate) : 0;
    // Output with all places busy: a CookingTime of 5 seconds on 3 places gives 60 / 5 * 3 = 36
    // items a minute.
    m_fItemsPerMinute = m_pcUpgrade->CookingTime > 0.0f ? 60.0f / m_pcUpgrade->CookingTime * float(m_pcUpgrade->PlaceCount) : 0.0f;
    int index = 0;
    for (IItemNode* node : m_lItemNodes)
      static_cast<CItemNode*>(node)->m_bShown = index++ < m_pcUpgrade->PlaceCount;
  });
}

void CCooker::RefreshVisuals()
{
  const bool automatic = IsAutomaticModeOn();
  // The state parts are collected anew from the parts of the current level, so running fades lose
  // their phase and timer, and references to old entries must not be kept across this call.
  m_lStateParts.clear();
  for (IObject* part : m_lUpgradeParts) {
    part->SetVisible(false);
    if (!IsCurrentLevelPart(part))
      continue;
    // Parts with a state stay hidden until ShowPlaceIndicator or UpdatePlace shows them; plain
    // parts show at once unless the cooker runs automatically.
    if (CookerHasState(part))
      m_lStateParts.push_back({0.0f, COOKER_PART_IDLE, part});
    else
      part->SetVisible(!automatic);
  }
  if (m_pcBaseIngredient) {
    const int level = m_pcBaseIngredient->GetUpgradeLevel();
    for (IObject* part : m_lTableIngredientParts) {
      const int partLevel = GetPropertyIngredientUpgrade(part);
      part->SetVisible(partLevel == -1 || partLevel == level ? !automatic : false);
    }
  }
  for (IObject* door : m_lDoorObjects)
    door->SetVisible(IsCurrentLevelPart(door) && Is(door->GetStringPropertyValue("Oven"), "Closed") && !automatic);
  for (CItemNode* node : m_lPlaceNodes) {
    if (!node->m_bShown)
      continue;
    if (IObject* selection = node->GetItemData().m_pSelectionObject)
      node->SetBounds(selection);
    // SetDoorState sounds only when the state really changes, so refreshing a cooker whose doors
    // are shut stays silent.
    SetDoorState(COOKER_DOOR_CLOSED, node->GetPlaceNumber(), true);
  }
  if (m_pDragNode) {
    if (m_pcBaseIngredient)
      m_pDragNode->GetItemData().ShowUpgradeLevel(m_pcBaseIngredient->GetUpgradeLevel());
    if (IObject* output = m_pDragNode->GetItemData().m_pOutputObject)
      output->SetVisible(false);
  }
  CApparatus::RefreshVisuals();
  OnVisualsRefreshed();
}

void CCooker::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  if (IsAutomaticModeOn())
    return;
  for (IObject* part : m_lUpgradeParts) {
    if (!IsCurrentLevelPart(part) || CookerHasState(part))
      continue;
    part->SetVisible(true);
    CookerStartLooping(part);
  }
}

void CCooker::SetEnabled(bool enabled, int place) { SetPlacesEnabled(enabled, place); }

// Visits the entries by reference, so the visitor can change phase and timer in place. UpdatePlace
// uses a wider rule, where a part without a place follows each of them.
template <class Visit>
void CCooker::ForPlaceParts(int place, Visit visit)
{
  // A part without a place belongs to none of them.
  for (SCookerStatePart& part : m_lStateParts)
    if (const int partPlace = GetPropertyPlaceNR(part.object); partPlace != -1 && partPlace == place)
      visit(part);
}

// Starts the fade-in from full transparency; FadeStateParts does the rest frame by frame. The
// timer is not touched here: a completed fade-out and ResetForLevel leave it at 0.
void CCooker::ShowPlaceIndicator(int place)
{
  ForPlaceParts(place, [](SCookerStatePart& part) {
    part.object->SetVisible(true);
    part.object->SetAlphaI(0);
    part.phase = COOKER_PART_FADING_IN;
    CookerStartLooping(part.object);
  });
}

void CCooker::HidePlaceIndicator(int place)
{
  // Puts the timer where nine tenths of the fade-out remain. With a total of 12 and an
  // ActivateTime of 1 that is 11.1, an alpha of about 229. The maximum below keeps a timer that is
  // already further on from being set back.
  const float from = TotalTime() - 0.9f * ActivateTime();
  ForPlaceParts(place, [from](SCookerStatePart& part) {
    if (part.phase == COOKER_PART_DONE)
      return;
    part.phase = COOKER_PART_FADING_OUT;
    part.timer = std::max(part.timer, from);
  });
}

void CCooker::OnPlacePickedUp(int place)
{
  ForPlaceParts(place, [this](SCookerStatePart& part) {
    if (part.phase != COOKER_PART_DONE) {
      // An idle part is skipped by FadeStateParts, so its timer stands still while the item is
      // away and ResumeStateParts can find the right phase from it.
      part.phase = COOKER_PART_IDLE;
      StopSound(APPARATUS_SOUND_FINISHED_IDLE, false);
    }
    if (CEmitter* emitter = EmitterOf(part.object)) {
      emitter->SetLoopMode(0);
      Interrupt(part.object);
    }
  });
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, false);
  StopPlaceEmitters(place);
  StopActiveEmitters(place);
}

void CCooker::ResomeCooker(int place)
{
  // The state parts get their phases back before the stage's emitters start.
  if (const std::optional<float> unfit = ResumeStateParts(place, true))
    ZARN_FATAL("ResomeCooker failed fActivateTimeElap: %f", double(*unfit));
  CItemNode* node = FindPlaceNode(place);
  const int stage = node ? node->GetItemData().m_iCookStage : 0;
  // Raw and cooked items bring back the active emitters, a burned one the burning emitters; at
  // stage 1 neither is started. A place without a node is treated as raw.
  if (stage == 0 || stage == 2)
    StartActiveEmitters(place, false);
  else if (stage == 3)
    StartPlaceEmitters(place);
}

// Finds the phase from the timer alone. With an ActivateTime of 1 and a total of 12, up to 1 is
// fading in, between 1 and 11 is shown, and from 11 on is fading out. Not-a-number fails all three
// comparisons and ends up in the last branch.
std::optional<float> CCooker::ResumeStateParts(int place, bool dropSound)
{
  const float activate = ActivateTime();
  const float total = TotalTime();
  std::optional<float> unfit;
  ForPlaceParts(place, [&](SCookerStatePart& part) {
    // After the first unfit timer the remaining parts are left as they are.
    if (unfit)
      return;
    if (part.phase != COOKER_PART_DONE) {
      const float t = part.timer;
      if (t <= activate)
        part.phase = COOKER_PART_FADING_IN;
      else if (t < total - activate)
        part.phase = COOKER_PART_SHOWN;
      else if (t >= total - activate)
        part.phase = COOKER_PART_FADING_OUT;
      else {
        unfit = t;
        return;
      }
      if (CEmitter* emitter = EmitterOf(part.object))
        emitter->Play();
      PlaySound(APPARATUS_SOUND_FINISHED_IDLE, false);
    }
    if (dropSound)
      PlaySound(APPARATUS_SOUND_OBJ_DROPED, false);
  });
  return unfit;
}

void CCooker::FadeStateParts(float dt)
{
  const float activate = ActivateTime();
  const float total = TotalTime();
  for (SCookerStatePart& part : m_lStateParts) {
    if (CEmitter* emitter = EmitterOf(part.object))
      emitter->Update(dt);
    // Time runs only in the two fading phases. A shown part keeps its timer just past ActivateTime
    // until HidePlaceIndicator moves it to the fade-out.
    if (part.phase == COOKER_PART_FADING_IN) {
      part.timer += dt;
      if (part.timer > activate) {
        part.object->SetAlphaI(255);
        part.phase = COOKER_PART_SHOWN;
      } else {
        part.object->SetAlphaI(uint8_t(int(float(m_iColorStep) * part.timer) % 256));
      }
    } else if (part.phase == COOKER_PART_FADING_OUT) {
      part.timer += dt;
      if (part.timer > total) {
        // Back to 0, so that the next ShowPlaceIndicator fades in from the start.
        part.timer = 0.0f;
        part.object->SetAlphaI(0);
        part.phase = COOKER_PART_DONE;
        Interrupt(part.object);
      } else {
        // Counts down to the end: with a total of 12, a step of 127 and the timer at 11, the alpha
        // is 127.
        part.object->SetAlphaI(uint8_t(int((total - part.timer) * float(m_iColorStep)) % 256));
      }
    }
  }
}

void CCooker::Update(const Vector2& pointer, float dt)
{
  for (IObject* part : m_lUpgradeParts)
    if (CEmitter* emitter = EmitterOf(part))
      emitter->Update(dt);
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CItemNode*>(base);
    // The node's update can change its stage, so the old one is read first; CountStageChange needs
    // both to see the moment of change.
    const int before = node->GetItemData().m_iCookStage;
    node->Update(pointer, dt);
    CountStageChange(node, before, dt);
  }
  FadeStateParts(dt);
  if (m_pDragNode)
    m_pDragNode->Update(pointer, dt);
  CApparatus::Update(pointer, dt);
}

// Restaurant counters for tasks and achievements, and the time a burned item
// lies on its place.
void CCooker::CountStageChange(CItemNode* node, int before, float dt)
{
  const CItemData& item = node->GetItemData();
  const int stage = item.m_iCookStage;
  const int location = GetLocationNr();
  const COutputItem* output = item.m_pOutputItem;
  // Comparing with the stage before the update counts an item once, in the frame in which it
  // becomes cooked, and not on each frame it lies there.
  if (stage == 2 && before != 2) {
    if (location == 3) {
      AddKitchenCounter(1344, 1.0f);
      AddKitchenCounter(1343, 168.0f);
    } else if (location == 6 && output && output->m_eOutput == COutputItem::OUTPUT_DISH) {
      // The output kind was tested just above, which makes the cast to CDish valid. An onion
      // component adds 4, 5 or 6, for the remainders 0, 1 and 2.
      for (const SItemRecord& component : static_cast<const CDish*>(output)->m_components)
        if (component.item && Is(component.item->GetName(), "Onion"))
          AddKitchenCounter(1345, float(Random() % 3 + 4));
    } else if (location == 11 && output && Is(output->GetName(), "Sausage")) {
      AddKitchenCounter(1344, 1.0f);
    }
  } else if (stage == 3 && before != 3 && location == 4) {
    AddKitchenCounter(1345, 1.0f);
  }
  if (stage != 3)
    return;
  // Unlike the counters above, this runs in every frame the item lies burned.
  CountBurnedTime(*node, dt);
}

// Acquire and release share this filter, so their requests pair up as long as the lists and both
// levels are the same at the two calls.
template <class Visit>
void CCooker::ForLevelParts(Visit visit) const
{
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (const auto* parts : {&m_lDoorObjects, &m_lUpgradeParts, &m_lTableIngredientParts})
    for (const IObject* part : *parts) {
      const int level = GetPropertyIngredientUpgrade(part);
      if (IsCurrentLevelPart(part) && (level == -1 || level == ingredientLevel))
        visit(part);
    }
}

void CCooker::AcquireResources()
{
  if (AcquireGuarded())
    ForLevelParts([](const IObject* part) { RequestObjectResource(part); });
}

void CCooker::RequestPlacePictures()
{
  if (m_bResourcesHeld)
    for (CItemNode* node : m_lPlaceNodes)
      node->GetItemData().RequestVisibleResources();
}

void CCooker::ReleaseResources()
{
  // The guard comes first, so a refused release gives up neither the parts nor the place pictures.
  if (!ReleaseGuarded())
    return;
  ForLevelParts([](const IObject* part) { ReleaseObjectResource(part, false, false); });
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().ReleaseVisibleResources();
}

void CCooker::ReleaseItemEffects()
{
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().DestroyEffects();
  if (m_pDragNode)
    m_pDragNode->GetItemData().m_effects.clear();
}

void CCooker::ResetItems()
{
  for (CItemNode* node : m_lPlaceNodes) {
    if (!node->m_bShown)
      continue;
    // Arms the effects first and then moves their emitters to the objects they belong to.
    node->GetItemData().ArmEffects();
    PlaceEmitters(node);
  }
}

void CCooker::ResetForLevel()
{
  // Places count from 1, so 0 stands for no place tapped yet.
  m_iLastTappedPlace = 0;
  for (CItemNode* node : m_lPlaceNodes) {
    if (!node->m_bShown)
      continue;
    if (IObject* output = node->GetItemData().m_pOutputObject)
      output->SetVisible(false);
    SetDoorState(COOKER_DOOR_CLOSED, node->GetPlaceNumber(), false);
    node->Reset();
  }
  for (SCookerStatePart& part : m_lStateParts) {
    part.phase = COOKER_PART_IDLE;
    part.timer = 0.0f;
    part.object->SetVisible(false);
    if (CEmitter* emitter = EmitterOf(part.object))
      emitter->Stop();
  }
  if (m_pDragNode) {
    // The effects are stopped while the list still names them; after the clear they could not be
    // reached from here.
    m_pDragNode->GetItemData().StopEffects();
    m_pDragNode->GetItemData().m_effects.clear();
    m_pDragNode->Reset();
  }
}

} // namespace Ovenfly
