/*
 * Keeps the Spine pictures of the restaurant 36 cooker and spawner places in step with the item
 * rules. A refresh method picks a picture from the item by appliance and base ingredient level,
 * and Update ticks it after the place's rule has run. m_pSpinePicture is borrowed from the item;
 * while it is null, nothing is ticked. Since the choice is stored, a refresh is needed again after
 * a level or the automatic mode changes.
 */
#include "Src/Nodes/ovLoc36ItemNodes.h"

#include <cstring>
#include <string>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovNames.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

void CheckNodeState(int state)
{
  if (state < 0 || state >= kItemNodeStateCount)
    ZARN_FATAL("BAD EItemNodeState");
}

L::CSpineAnimObject* SpineObjectOf(L::IObject* object) { return dynamic_cast<L::CSpineAnimObject*>(object); }

SItemObject* RecordOf(const CItemData& item, const L::IObject* object)
{
  for (SItemObject* record : item.m_objects)
    if (record->object == object)
      return record;
  return nullptr;
}

int Loc36ItemNodesBaseLevel(const CApparatus& owner)
{
  return owner.m_pcBaseIngredient ? owner.m_pcBaseIngredient->GetUpgradeLevel() : 0;
}

// The place exists at the current level.
bool WithinPlaceCount(const CApparatus& owner, int place)
{
  // With a PlaceCount of 3, place 3 passes and place 4 does not; without an upgrade record no
  // place passes.
  return owner.m_pcUpgrade && place <= owner.m_pcUpgrade->PlaceCount;
}

// The base ingredient's name and level in that format; false without one.
bool SkinName(const CApparatus& owner, const char* format, std::string& skin)
{
  if (!owner.m_pcBaseIngredient)
    return false;
  FormatString(skin, format, owner.m_pcBaseIngredient->GetName(), Loc36ItemNodesBaseLevel(owner));
  return true;
}

} // namespace

void CLoc36ItemNode::Update(const Vector2& pointer, float dt)
{
  if (!m_pOwner)
    return;
  if (m_bShown && m_bActive) {
    CheckNodeState(m_pItemData->m_eNodeState);
    UpdateOnCooker(pointer, dt);
  }
  L::CSpineAnimObject* spine = SpineObjectOf(m_pSpinePicture);
  if (!spine)
    return;
  spine->Tick(dt);
  const SItemObject* record = RecordOf(*m_pItemData, spine);
  // Time counts only while the picture's record is visible and the place exists at this level; the
  // animation itself ticks regardless, even on an inactive node.
  if (m_pOwner->GetLocationNr() == kLocation36 && record && record->visible && WithinPlaceCount(*m_pOwner, m_iPlace))
    m_pOwner->AddKitchenCounter(1343, dt);
}

bool CLoc36ItemNode::BurnCountdownHeld() const { return CItemNode::BurnCountdownHeld() || m_pOwner->IsAutomatic(); }

void CLoc36ItemNode::RefreshAutomaticPicture()
{
  m_pSpinePicture = nullptr;
  const bool automatic = m_pOwner->IsAutomatic();
  const int level = m_pOwner->GetUpgradeLevel();
  const int baseLevel = Loc36ItemNodesBaseLevel(*m_pOwner);
  for (SItemObject* record : m_pItemData->m_objects) {
    const bool automaticPicture = GetPropertyApparatusAutomatic(record->object);
    // Ordinary pictures are hidden in both modes. The one chosen below in manual mode becomes the
    // output object without being shown here.
    record->visible = automaticPicture && automatic;
    L::CSpineAnimObject* spine = SpineObjectOf(record->object);
    if (!spine)
      continue;
    if (automatic && automaticPicture) {
      m_pSpinePicture = spine;
      if (Ulmara::CSpineAnimation* animation = spine->GetAnimation()) {
        // A base ingredient named "Bun" at level 2 gives the skin "Bun2"; without a base
        // ingredient the skin stays as it is.
        if (std::string skin; SkinName(*m_pOwner, "%s%d", skin))
          animation->SetSkin(skin.c_str());
        // Spine shows a new skin's attachments only after the slots are set up again, so this
        // follows SetSkin.
        animation->SetToSetupPose();
      }
      spine->m_bPaused = false;
      spine->AnimationPlayDefault();
    } else if (!automatic && record->apparatusUpgrade == level && record->ingredientUpgrade == baseLevel) {
      m_pSpinePicture = spine;
    }
  }
  m_pItemData->m_pOutputObject = m_pSpinePicture;
}

void CLoc36SpawnerNode::Update(const Vector2& pointer, float dt)
{
  CItemNode::Update(pointer, dt);
  if (L::CSpineAnimObject* spine = SpineObjectOf(m_pSpinePicture))
    spine->Tick(dt);
}

void CLoc36SpawnerNode::UpdateOnSpawner(const Vector2& pointer, float dt)
{
  const int state = m_pItemData->m_eNodeState;
  CheckNodeState(state);
  // A used or trashed item skips the base spawner rule for this update; all other states go
  // through it.
  if (state != ITEM_NODE_USED && state != ITEM_NODE_TRASHED) {
    CItemNode::UpdateOnSpawner(pointer, dt);
    return;
  }
  Reset();
  m_pOwner->OnItemUsed(m_iPlace);
}

void CLoc36SpawnerNode::RefreshOutputPicture()
{
  CItemData& item = *m_pItemData;
  // The former picture is hidden first; after a level change two could show otherwise.
  if (SItemObject* previous = RecordOf(item, m_pSpinePicture))
    previous->visible = false;
  m_pSpinePicture = nullptr;
  const int level = m_pOwner->GetUpgradeLevel();
  const int baseLevel = Loc36ItemNodesBaseLevel(*m_pOwner);
  SItemObject* picture = nullptr;
  // The base ingredient's level is not compared here, because the skin set below carries it. If
  // several records fit, the last wins.
  for (SItemObject* record : item.m_objects)
    if (SpineObjectOf(record->object) && (record->apparatusUpgrade == -1 || record->apparatusUpgrade == level) &&
        Is(GetPropertyApparatusPart(record->object), "Output"))
      picture = record;
  if (picture) {
    m_pSpinePicture = picture->object;
    if (WithinPlaceCount(*m_pOwner, m_iPlace)) {
      picture->visible = true;
      if (Ulmara::CSpineAnimation* animation = SpineObjectOf(picture->object)->GetAnimation()) {
        animation->SetAnimation("Empty", false, 0);
        if (std::string skin; SkinName(*m_pOwner, "%s_%dlvl", skin))
          animation->SetSkin(skin.c_str());
        animation->SetToSetupPose();
        animation->Update(0.0f);
      }
    }
  }
  // Here the first fitting record wins, and the old output object stays if none fits. A drag node
  // compares only the ingredient level; a place also needs the appliance level and the "Output"
  // part.
  for (SItemObject* record : item.m_objects) {
    const bool drawn = SpineObjectOf(record->object) || record->object->GetTypeID() == L::OBJECT_SPRITE2D;
    const bool fits = m_bDragNode ? record->ingredientUpgrade == baseLevel
                                  : record->apparatusUpgrade == level && record->ingredientUpgrade == baseLevel &&
                                        Is(GetPropertyApparatusPart(record->object), "Output");
    if (!drawn || !fits)
      continue;
    if (SItemObject* old = RecordOf(item, item.m_pOutputObject))
      old->visible = false;
    item.m_pOutputObject = record->object;
    break;
  }
}

} // namespace Ovenfly
