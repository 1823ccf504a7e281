/*
 * Puts an animated pot on each place of the base cooker and keeps it in step with the cook stage.
 * Binding gathers the pots of all upgrade levels in one list, and FindPot picks the one for the
 * current level and place at each use, so an upgrade needs no new binding. Stage changes, resumes
 * and takes become pot clips and a glow, and Update advances both. ResetForLevel makes the current
 * level's pots visible, having hidden the whole list first.
 */
#include "Src/Apparatus/Location24/ovLoc24NoodleCooker.h"

#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location24/ovLoc24Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

CLoc24NoodleCooker::CLoc24NoodleCooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                                       Ulmara::CEventDispatcher* dispatcher)
    : CLoc24PotCooker(name, nameId, kind, gameData, dispatcher), m_pGlow(std::make_unique<CGlowHelper>())
{
}

CLoc24NoodleCooker::~CLoc24NoodleCooker() { m_pGlow->Clear(); }

bool CLoc24NoodleCooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // A Spine "Output" part ends here and does not reach the base cooker, so posing, updating and
  // requesting the pots is this class's job.
  if (object->GetTypeID() == L::OBJECT_SPINEANIM && std::strcmp(GetPropertyApparatusPart(object), "Output") == 0) {
    m_vecPots.push_back(object);
    m_pGlow->AddGlow(object);
    return false;
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

IObject* CLoc24NoodleCooker::FindPot(int place) const { return FindLevelPot(m_vecPots, GetUpgradeLevel(), place); }

IObject* CLoc24NoodleCooker::FindStageEffect(int stage) const
{
  if (!m_pDragNode)
    return nullptr;
  // An ingredientUpgrade of -1 marks a picture that fits every ingredient level. For stage 3 the
  // record with -1 and condition 3 is returned, while a stage 3 picture tied to level 2 is passed
  // over.
  for (const SItemObject* record : m_pDragNode->GetItemData().m_objects)
    if (record->ingredientUpgrade == -1 && record->condition == stage)
      return record->object;
  return nullptr;
}

void CLoc24NoodleCooker::PlayPot(int place, const char* animation) const
{
  PlayPartAnimation(FindPot(place), animation, 0, false);
}

void CLoc24NoodleCooker::Glow(int place, bool on)
{
  IObject* pot = FindPot(place);
  if (!pot)
    return;
  if (on)
    m_pGlow->StartGlow(pot);
  else
    m_pGlow->StopGlow(pot);
}

void CLoc24NoodleCooker::OnItemReleased(IItemNode* node)
{
  CCooker::OnItemReleased(node);
  // TakeItem sent the pot to "backtoidle" and put out its glow; resuming the place brings both
  // back if its item is still at stage 2 or 3.
  if (auto* item = dynamic_cast<CItemNode*>(node))
    ResomeCooker(item->GetPlaceNumber());
}

void CLoc24NoodleCooker::ReleaseResources()
{
  CCooker::ReleaseResources();
  ReleaseKeptParts(m_vecAcquiredObjects);
}

void CLoc24NoodleCooker::AcquireResources()
{
  CCooker::AcquireResources();
  // Pots of other levels stay unrequested, as ResetForLevel keeps them hidden.
  for (IObject* pot : m_vecPots)
    if (GetPropertyApparatusUpgrade(pot) == GetUpgradeLevel())
      RequestKeptPart(pot, m_vecAcquiredObjects);
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  if (m_pDragNode)
    for (const SItemObject* record : m_pDragNode->GetItemData().m_objects)
      if (record->ingredientUpgrade == level)
        RequestKeptPart(record->object, m_vecAcquiredObjects);
}

void CLoc24NoodleCooker::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  m_pGlow->Update(dt);
  for (int place = 1; place <= PlaceCount(); ++place)
    if (Ulmara::CSpineAnimation* pot = AnimationOf(FindPot(place)))
      pot->Update(dt);
}

Vector2 CLoc24NoodleCooker::GetPartPosition(const char* /*part*/, int place)
{
  // A place below 1 counts as place 1. Without a node or a selection object the answer is (0, 0).
  CItemNode* node = FindPlaceNode(place < 1 ? 1 : place);
  const IObject* zone = node ? node->GetItemData().m_pSelectionObject : nullptr;
  return zone ? zone->GetPosition() : Vector2{0.0f, 0.0f};
}

void CLoc24NoodleCooker::ResetForLevel()
{
  CCooker::ResetForLevel();
  // Hide all levels first: ShowLevelPots only shows, so the pots of the level before an upgrade
  // would otherwise remain.
  for (IObject* pot : m_vecPots)
    pot->SetVisible(false);
  char skin[16];
  // Level 2 gives "02lvl"; the spawner's pots spell it "02_lvl".
  std::snprintf(skin, sizeof skin, "0%dlvl", GetUpgradeLevel());
  for (IObject* pot : ShowLevelPots(m_vecPots, GetUpgradeLevel(), PlaceCount(), skin))
    PlayPartAnimation(pot, "idle", 0, false);
  m_pGlow->ResetAll();
}

void CLoc24NoodleCooker::UpdatePlace(CItemNode* node, int stage)
{
  CCooker::UpdatePlace(node, stage);
  const int place = node->GetPlaceNumber();
  if (stage == 2)
    PlayPot(place, "cooked");
  else if (stage == 3)
    PlayPot(place, "burned");
  // Runs at every stage, so going on to 3 or back to 0 also puts the glow out.
  Glow(place, stage == 2);
}

void CLoc24NoodleCooker::ResomeCooker(int place)
{
  CCooker::ResomeCooker(place);
  CItemNode* node = FindPlaceNode(place);
  // A place without a node is treated as stage 0: no clip and no glow.
  const int stage = node ? node->GetItemData().m_iCookStage : 0;
  if (stage == 2) {
    PlayPot(place, "cooked");
    Glow(place, true);
  } else if (stage == 3) {
    PlayPot(place, "burned");
  }
  // This is the looping effect TakeStageItem started on the carried item.
  if (auto* emitter = EmitterOf(FindStageEffect(stage)))
    StopEmitter(emitter);
}

void CLoc24NoodleCooker::ShowPlaceIndicator(int place)
{
  CCooker::ShowPlaceIndicator(place);
  PlayPot(place, "cooking");
}

void CLoc24NoodleCooker::TakeItem(CItemNode* place)
{
  // The pot stays behind on the place, so it goes back to idle here while TakeStageItem moves only
  // the item.
  PlayPot(place->GetPlaceNumber(), "backtoidle");
  Glow(place->GetPlaceNumber(), false);
  TakeStageItem(place);
}

} // namespace Ovenfly
