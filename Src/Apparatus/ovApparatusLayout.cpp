// The appliance's parts of the kitchen layout: binding by properties,
// substitutes, particle effects and the resources of the current level.
#include <cstring>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Particles/Particles.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovRepairman.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;

} // namespace

CEmitter* EmitterOf(const IObject* object)
{
  // A dynamic_cast of a null pointer gives null, so a null object is accepted here. The effect
  // lists depend on that, because UnbindLayout() leaves null entries in them.
  auto* effect = dynamic_cast<const L::CEffectObject*>(object);
  return effect ? effect->GetEmitter() : nullptr;
}

Ulmara::CSpineAnimation* AnimationOf(const IObject* object)
{
  auto* spine = dynamic_cast<const L::CSpineAnimObject*>(object);
  return spine ? spine->GetAnimation() : nullptr;
}

void StopEmitter(CEmitter* emitter)
{
  emitter->SetLoopMode(0);
  // The state is written directly instead of going through Stop(), and the platform's particle
  // system is then told to stop the same handle. ApparatusLayoutInterrupt() is the gentler way,
  // for effects that may run out.
  emitter->m_iState = CEmitter::kStopped;
  Platform::Particles::Magic_Stop(emitter->m_iHandle);
}

void RequestLayoutPart(const IObject* object)
{
  if (object->GetTypeID() == L::OBJECT_TEXT) {
    Ulmara::CResourceBase* font = GetObjectResource(object);
    if (font && !font->IsLoaded())
      RequestResource(font, true);
    return;
  }
  RequestObjectResource(object);
}

void ReleaseLayoutPart(const IObject* object) { ReleaseObjectResource(object, false, false); }

bool IsPartOfLevel(const IObject* object, int level)
{
  const int part = GetPropertyApparatusUpgrade(object);
  // A part marked 2 belongs to level 2 and not to level 3; a part marked -1 passes for both.
  return part == -1 || part == level;
}

// Returns true once the appliance has taken the object. The tests run in order and the first that
// claims the object ends the search, so a sound is never examined for a part name, nor a repair
// part for an effect state.
bool CApparatus::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() == L::OBJECT_SOUND) {
    m_lSoundParts.push_back(object);
    return true;
  }
  // There is no return in this branch: an object drawn by place is registered as a substitute on
  // each node with its place number, then goes on to the tests below. An effect can therefore be
  // both a substitute and an entry in an effect list, which ShowEffectAtPlaces() makes use of.
  if (IsDrawnByPlace(object)) {
    const int place = GetPropertyPlaceNR(object);
    for (IItemNode* node : m_lItemNodes)
      if (node->GetPlaceNumber() == place)
        node->GetItemData().ShowSubstitute(object, GetPropertyRenderSubstituteNr(object));
  }
  const char* part = GetPropertyApparatusPart(object);
  if (Is(part, "RepairText")) {
    m_pcRepairText = dynamic_cast<L::CTextObject*>(object);
    // A "RepairText" part that is not a text object leaves the pointer null, but still counts as
    // taken.
    if (m_pcRepairText) {
      m_pcRepairText->SetGeometryCaching(false);
      m_pcRepairText->SetTextSource(new L::CPlainText());
    }
    return true;
  }
  if (Is(part, "RepairButton")) {
    // Binding may happen again with another layout, so the previous button is deleted first; on
    // the first binding the pointer may be null, which delete accepts.
    delete m_pcRepairButton;
    m_pcRepairButton = new CButtonNode("RepairButton");
    object->SetVisible(true);
    m_pcRepairButton->Build(object, object->GetPosition(), {1.0f, 1.0f});
    m_pcRepairButton->SetState(Hidden, true);
    AttachSubstituteDelegate(kitchen, object, m_pcRepairButton);
    return true;
  }
  if (Is(GetPropertyLocationPart(object), "Repairman")) {
    m_pcRepairman->Bind(object);
    AttachSubstituteDelegate(kitchen, object, m_pcRepairman);
    return true;
  }
  if (object->GetTypeID() == L::OBJECT_EFFECT) {
    // Breaking, being broken and being fixed share one list, so those effects are later visited
    // together by ForBreakdownEffects(). An effect with a state not listed here falls through to
    // the automatic part.
    switch (ApparatusStateFromString(GetPropertyApparatusState(object))) {
    case APPARATUS_STATE_BROKEN:
    case APPARATUS_STATE_GETS_BROKEN:
    case APPARATUS_STATE_GETS_FIXED:
      m_lBreakdownEffects.push_back(object);
      return true;
    case APPARATUS_STATE_ACTIVE:
      m_lActiveEffects.push_back(object);
      return true;
    case APPARATUS_STATE_FINISHED:
      m_lFinishedEffects.push_back(object);
      return true;
    case APPARATUS_STATE_GETS_UPGRADED:
      m_lUpgradeEffects.push_back(object);
      return true;
    default:
      break;
    }
  }
  // The automatic part's objects are its own; without one they are dropped.
  return GetPropertyApparatusAutomatic(object) && BindAutomaticObject(object);
}

namespace {

// A dispenser's node borrows the item it carries, and has none before its
// first.
void ClearItemObjects(IItemNode* node)
{
  if (auto* borrowing = dynamic_cast<CApparatusNode*>(node); borrowing && !borrowing->m_pItemData)
    return;
  node->GetItemData().ClearObjects();
}

} // namespace

void CApparatus::UnbindLayout()
{
  m_pcRepairText = nullptr;
  if (SAutomaticPart* part = GetAutomaticPart()) {
    part->Clear();
    if (part->itemNode)
      part->itemNode->GetItemData().ClearObjects();
  }
  // The entries are set to null and not erased, so the lists keep their length. Code that walks
  // them must expect null objects; EmitterOf() and MatchesEffect() both do.
  for (auto* list : {&m_lBreakdownEffects, &m_lPlaceEffects, &m_lActiveEffects, &m_lFinishedEffects})
    for (IObject*& object : *list)
      object = nullptr;
  for (IItemNode* node : m_lItemNodes)
    ClearItemObjects(node);
  if (m_pcDragNode)
    ClearItemObjects(m_pcDragNode);
  m_lLevelParts.clear();
}

// Walks nested scenes depth first. Objects that are not scenes are ignored, and each scene found
// is requested and recorded in m_lSubLayouts before its own objects are visited. A scene that has
// no layout ends its branch.
void CApparatus::AcquireSubLayout(IObject* object)
{
  auto* scene = dynamic_cast<L::CSceneObject*>(object);
  if (!scene)
    return;
  RequestObjectResource(scene);
  m_lSubLayouts.push_back(scene);
  if (L::CLayout2D* layout = scene->GetLayout())
    for (int i = 0; i < layout->GetObjectCount(); ++i)
      AcquireSubLayout(layout->GetObject(i));
}

// Three filters, each switched off by -1 on the object: upgrade level, ingredient level and place.
// An effect with level 2, ingredient -1 and place 1 matches only at upgrade level 2 and for place
// 1.
bool CApparatus::MatchesEffect(const IObject* object, int place) const
{
  if (!object)
    return false;
  const int level = GetPropertyApparatusUpgrade(object);
  // Without an upgrade, an effect tied to a particular level never matches. The ingredient test
  // below is the other way round: without a base ingredient it is skipped.
  if (level != -1 && !(m_pcUpgrade && level == m_pcUpgrade->Level))
    return false;
  const int ingredientLevel = GetPropertyIngredientUpgrade(object);
  if (ingredientLevel != -1 && m_pcBaseIngredient && ingredientLevel != m_pcBaseIngredient->GetUpgradeLevel())
    return false;
  const int objectPlace = GetPropertyPlaceNR(object);
  return objectPlace == -1 || objectPlace == place;
}

template <class Visit>
void CApparatus::ForEachEffectList(Visit visit)
{
  // No level or place filter applies here, so the visitor also gets effects of other upgrade
  // levels. Entries without an emitter, null ones included, are passed over.
  for (auto* list : {&m_lBreakdownEffects, &m_lPlaceEffects, &m_lActiveEffects, &m_lFinishedEffects, &m_lUpgradeEffects})
    for (IObject* object : *list)
      if (CEmitter* emitter = EmitterOf(object))
        visit(object, emitter);
}

namespace {

// Looping as asked; a stopped emitter starts over, a stopping one plays on.
void PlayLooped(CEmitter* emitter, bool loop)
{
  emitter->SetLoopMode(loop ? 1 : 0);
  emitter->Play();
}

void StartLooped(IObject* object, CEmitter* emitter, bool loop)
{
  object->SetVisible(true);
  PlayLooped(emitter, loop);
}

void ApparatusLayoutInterrupt(CEmitter* emitter)
{
  // An emitter in any other state is left as it is, so interrupting one that has already stopped
  // does nothing.
  if (emitter->m_iState == CEmitter::kPlaying || emitter->m_iState == CEmitter::kPaused)
    emitter->Stop();
}

} // namespace

Ulmara::Vector2 PivotPoint(const Ulmara::Vector2& point, const CItemData& item)
{
  // An item without pictures, or whose first picture has no object, leaves the point unchanged.
  // Otherwise a point (100, 50) with a pivot offset of (-20, 5) becomes (80, 55).
  if (item.m_objects.empty() || !item.m_objects.front()->object)
    return point;
  const Ulmara::Vector2 pivot = item.m_objects.front()->object->GetPivotOffset();
  return {point.x + pivot.x, point.y + pivot.y};
}

void StartPartEffect(IObject* object, bool loop)
{
  if (CEmitter* emitter = EmitterOf(object))
    StartLooped(object, emitter, loop);
}

void InterruptPartEffect(const IObject* object)
{
  if (CEmitter* emitter = EmitterOf(object))
    ApparatusLayoutInterrupt(emitter);
}

template <class Visit>
void CApparatus::ForMatchingEffects(const std::vector<IObject*>& list, int place, Visit visit)
{
  for (IObject* object : list)
    if (CEmitter* emitter = EmitterOf(object); emitter && MatchesEffect(object, place))
      visit(object, emitter);
}

void CApparatus::ForBreakdownEffects(const std::function<void(IObject*, CEmitter*)>& visit)
{
  // The object's own place is passed as the wanted one, so the place test always succeeds and
  // effects of all places are visited. The upgrade and ingredient levels still filter.
  for (IObject* object : m_lBreakdownEffects)
    if (CEmitter* emitter = EmitterOf(object); emitter && MatchesEffect(object, GetPropertyPlaceNR(object)))
      visit(object, emitter);
}

void CApparatus::StartActiveEmitters(int place, bool empty)
{
  ForMatchingEffects(m_lActiveEffects, place, [empty](IObject* object, CEmitter* emitter) {
    // The effect's empty flag must equal the one asked for, which picks between the effects for an
    // empty and a filled appliance. StopActiveEmitters() takes no such flag and interrupts both
    // kinds.
    if (GetPropertyApparatusEmpty(object) == empty)
      StartLooped(object, emitter, true);
  });
}

void CApparatus::StopActiveEmitters(int place)
{
  ForMatchingEffects(m_lActiveEffects, place, [](IObject*, CEmitter* emitter) { ApparatusLayoutInterrupt(emitter); });
}

void CApparatus::StartActiveEmittersDrawnByPlaces(int place, bool empty)
{
  ForMatchingEffects(m_lActiveEffects, place, [this, empty](IObject* object, CEmitter* emitter) {
    if (GetPropertyApparatusEmpty(object) != empty)
      return;
    // An effect drawn by place is shown through the substitutes of the matching nodes, and its own
    // object's visibility is left alone. The emitter is the same in both cases and is started
    // below.
    if (IsDrawnByPlace(object))
      ShowEffectAtPlaces(object);
    else
      object->SetVisible(true);
    PlayLooped(emitter, true);
  });
}

void CApparatus::StopActiveEmittersDrawnByPlaces(int place)
{
  ForMatchingEffects(m_lActiveEffects, place, [this](IObject* object, CEmitter* emitter) {
    // Interrupting lets the live particles run out, and the substitute effect is shown for this
    // phase too.
    if (IsDrawnByPlace(object))
      ShowEffectAtPlaces(object);
    ApparatusLayoutInterrupt(emitter);
  });
}

void CApparatus::ShowEffectAtPlaces(IObject* effect)
{
  // Place numbers are compared exactly here. An effect with place 2 reaches the nodes numbered 2,
  // while -1 is no wildcard as it is in MatchesEffect().
  const int number = GetPropertyPlaceNR(effect);
  for (IItemNode* node : m_lItemNodes)
    if (node->GetPlaceNumber() == number)
      node->GetItemData().ShowSubstituteEffect(GetPropertyRenderSubstituteNr(effect));
}

void CApparatus::StartPlaceEmitters(int place)
{
  ForMatchingEffects(m_lPlaceEffects, place, [](IObject* object, CEmitter* emitter) { StartLooped(object, emitter, true); });
}

void CApparatus::StopPlaceEmitters(int place)
{
  ForMatchingEffects(m_lPlaceEffects, place, [](IObject*, CEmitter* emitter) { ApparatusLayoutInterrupt(emitter); });
}

void CApparatus::StartFinishedEmitters(int place)
{
  // Played once, unlike the active and place effects, which loop until they are interrupted.
  ForMatchingEffects(m_lFinishedEffects, place,
                     [](IObject* object, CEmitter* emitter) { StartLooped(object, emitter, false); });
}

void CApparatus::StopAllEmitters()
{
  ForEachEffectList([](IObject*, CEmitter* emitter) { StopEmitter(emitter); });
}

void CApparatus::UpdateEffects(float dt)
{
  ForEachEffectList([dt](IObject*, CEmitter* emitter) { emitter->Update(dt); });
  // A pending upgrade effect lasts only until the next update, so PlayUpgradeEffects() has to be
  // called before that.
  m_bUpgradeEffectPending = false;
}

void CApparatus::PlayUpgradeEffects()
{
  if (!m_bUpgradeEffectPending)
    return;
  // Only the upgrade level is checked; place and ingredient level play no part. Restart() is used
  // where the other effects use Play(). The pending flag stays set, so another call before the
  // next update restarts the effects again.
  for (IObject* object : m_lUpgradeEffects) {
    CEmitter* emitter = EmitterOf(object);
    if (!emitter || !IsPartOfLevel(object, GetUpgradeLevel()))
      continue;
    object->SetVisible(true);
    emitter->Restart();
  }
}

// Must be paired with ReleaseResources() at the same upgrade level, since both choose the parts by
// the current level. If the level went from 1 to 2 in between, the level 1 parts would stay
// requested and the level 2 parts would be released without a request. Sounds are taken whatever
// the level.
void CApparatus::AcquireResources()
{
  for (IObject* sound : m_lSoundParts)
    RequestLayoutPart(sound);
  for (IObject* part : m_lLevelParts)
    if (IsPartOfLevel(part, GetUpgradeLevel()))
      RequestLayoutPart(part);
  AcquireAutomaticResources(true);
}

void CApparatus::ReleaseResources()
{
  for (IObject* sound : m_lSoundParts)
    ReleaseLayoutPart(sound);
  for (IObject* part : m_lLevelParts)
    if (IsPartOfLevel(part, GetUpgradeLevel()))
      ReleaseLayoutPart(part);
  AcquireAutomaticResources(false);
}

void CApparatus::AcquirePartListResources()
{
  ForEachEffectList([this](IObject* object, CEmitter*) {
    // The object's own place is passed, so only the upgrade and ingredient levels decide. Neither
    // may change before ReleasePartListResources(), or it would pick other effects than were
    // requested here.
    if (MatchesEffect(object, GetPropertyPlaceNR(object)))
      RequestLayoutPart(object);
  });
}

void CApparatus::ReleasePartListResources()
{
  ForEachEffectList([this](IObject* object, CEmitter*) {
    if (MatchesEffect(object, GetPropertyPlaceNR(object)))
      ReleaseLayoutPart(object);
  });
}

bool CApparatus::AcquireGuarded()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return false;
  // Set before RefreshVisuals(), so whatever runs from there already sees the resources as held.
  m_bResourcesHeld = true;
  RefreshVisuals();
  // The qualified name calls this class's own version, even if a derived class overrides it.
  // ReleaseGuarded() does the same, which keeps the two symmetrical.
  CApparatus::AcquireResources();
  return true;
}

bool CApparatus::ReleaseGuarded()
{
  // The held flag lets one acquisition be released only once: a second call returns false and
  // changes nothing. When the location data is missing or not loaded, the flag also stays as it
  // was.
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded() || !m_bResourcesHeld)
    return false;
  m_bResourcesHeld = false;
  CApparatus::ReleaseResources();
  return true;
}

} // namespace Ovenfly
