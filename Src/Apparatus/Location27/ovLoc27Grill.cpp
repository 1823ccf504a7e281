/*
 * Adds effects tied to one upgrade level to the grill, and effect pictures to the items dragged
 * from it. Binding collects the level effects hidden, AcquireResources requests those of the
 * current level, RefreshPresentation shows and restarts them, and Update advances the visible
 * ones. On the item side, TakeItem prepares the drag node's pictures and StartDragItem then sets
 * how far the item is lifted. Finish and return sounds are played by the appliance the item came
 * from.
 */
#include "Src/Apparatus/Location27/ovLoc27Grill.h"

#include <cstdlib>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Particles/Particles.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location27/ovLoc27Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovOutputItem.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;
namespace PP = Platform::Particles;

namespace {

bool IsUpgradeEffect(const IObject* object)
{
  // An effect that names a location part is left to the base class even if it carries an upgrade
  // level.
  const char* part = GetPropertyLocationPart(object);
  return object->GetTypeID() == L::OBJECT_EFFECT && GetPropertyApparatusUpgrade(object) != -1 && !(part && *part);
}

// Effects of one level would pulse together from the same start; each
// starts at its own random point of its interval instead.
void RestartAtRandomPhase(CEmitter* emitter)
{
  StopEmitter(emitter);
  emitter->Restart();
  const int handle = emitter->m_iHandle;
  // The mask keeps 15 bits, so u runs from 0 to 1 inclusive. With an interval from 2 to 6 and u =
  // 0.5 the emitter starts at 2 + 0.5 * 4 = 4.
  const double first = PP::Magic_GetInterval1(handle);
  const double u = double(std::rand() & 0x7fff) / 32767.0;
  PP::Magic_SetPosition(handle, first + u * (PP::Magic_GetInterval2(handle) - first));
}

} // namespace

CLoc27Grill::~CLoc27Grill() { m_vecUpgradeEffects.clear(); }

bool CLoc27Grill::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (!IsUpgradeEffect(object))
    return CLoc20Grill::BindLayoutObject(object, kitchen);
  // Hidden until RefreshPresentation finds that its level is the current one.
  object->SetVisible(false);
  static_cast<L::CEffectObject*>(object)->m_pLoop->SetValue(true);
  object->Update();
  m_vecUpgradeEffects.push_back(object);
  return false;
}

void CLoc27Grill::RefreshPresentation()
{
  for (IObject* effect : m_vecUpgradeEffects) {
    if (GetPropertyApparatusUpgrade(effect) != GetUpgradeLevel()) {
      effect->SetVisible(false);
    } else if (CEmitter* emitter = EmitterOf(effect)) {
      effect->SetVisible(true);
      RestartAtRandomPhase(emitter);
    }
  }
  // The call names CCooker itself, so it bypasses CLoc20Grill.
  CCooker::RefreshPresentation();
}

void CLoc27Grill::OnItemArrived(int place)
{
  CCooker::OnItemArrived(place);
  if (!m_pDragNode)
    return;
  // Looked up after the base call, so the sound depends on what the drag node still holds then;
  // with nothing held there is no sound.
  if (CApparatus* source = FindHeldItemSource(m_pcLocationData, m_pDragNode->GetItemData()))
    source->PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
}

void CLoc27Grill::AcquireResources()
{
  for (IObject* effect : m_vecUpgradeEffects)
    if (GetPropertyApparatusUpgrade(effect) == GetUpgradeLevel())
      RequestKeptPart(effect, m_vecLoadedObjects);
  CLoc20Grill::AcquireResources();
}

void CLoc27Grill::Update(const Vector2& pointer, float dt)
{
  for (IObject* effect : m_vecUpgradeEffects)
    if (CEmitter* emitter = effect->IsVisible() ? EmitterOf(effect) : nullptr)
      emitter->Update(dt);
  CLoc20Grill::Update(pointer, dt);
}

void CLoc27Grill::UpdatePlace(CItemNode* node, int stage)
{
  CLoc20Grill::UpdatePlace(node, stage);
  if (stage != 2)
    return;
  if (CApparatus* source = FindItemSource(m_pcLocationData, node->GetItemData().m_pOutputItem))
    source->PlaySound(APPARATUS_SOUND_FINISHED, true);
}

void CLoc27Grill::TakeItem(CItemNode* place)
{
  // The pick-up sound, the place's pictures and the drag state.
  CLoc20Grill::TakeItem(place);
  // The drag node must exist here; StartDragItem checks it before handing out.
  CItemData& drag = m_pDragNode->GetItemData();
  const int stage = place->GetItemData().m_iCookStage;
  ArmPictureEffects(drag);
  // Stage 2 shows the active effects and stage 3 the burning ones. Any other stage gives -1, and
  // the loop below then changes nothing.
  const int state = stage == 2 ? APPARATUS_STATE_ACTIVE : stage == 3 ? APPARATUS_STATE_BURNING : -1;
  const IObject* output = place->GetItemData().m_pOutputObject;
  for (SItemObject* record : drag.m_objects) {
    if (state == -1 || record->object->GetTypeID() != L::OBJECT_EFFECT || record->apparatusState != state)
      continue;
    record->visible = true;
    record->UpdateTransform(output ? output->GetOffset() : Vector2{});
  }
  // Comes after ArmPictureEffects, which throws the old effects away and builds the set this call
  // works on.
  drag.UpdateConditionEffects(stage, true);
}

void CLoc27Grill::StartDragItem(IItemNode* base, const Vector2& /*point*/, IItemNode** dragSlot)
{
  auto* place = static_cast<CItemNode*>(base);
  if (!m_pDragNode || !place)
    return;
  HandOutPlaceItem(place, dragSlot);
  // Lifted by the first shown picture of an ingredient, without the finger's
  // share the generic cooker adds.
  m_pDragNode->m_grabOffset = {0.0f, 0.0f};
  const int restaurant = GetLocationNr();
  // Only a visible sprite that names an ingredient for this restaurant counts, and the first one
  // ends the search. If none fits, the lift stays 0.
  for (const SItemObject* record : m_pDragNode->GetItemData().m_objects) {
    const IObject* object = record->object;
    if (!record->visible || object->GetTypeID() != L::OBJECT_SPRITE2D || object->HasProperty("IngredientPosition") ||
        !*GetPropertyIngredientLoc(object, restaurant))
      continue;
    m_pDragNode->m_grabOffset.y += PictureLift(object);
    break;
  }
  SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
}

} // namespace Ovenfly
