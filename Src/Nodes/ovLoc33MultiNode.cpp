/*
 * Shows, hides and hit-tests the pictures, zones, indicators and effects of one machine place,
 * according to the machine's level, its target's level and the ingredients' levels. AddObject
 * files the layout objects by machine level, and RefreshParts then chooses the current target
 * picture, pour picture, ingredient pictures and work effect. The zone queries and the effect test
 * read those choices, so they are only right after a refresh that follows the latest level or
 * target change. Drag nodes keep their pictures under the key -1.
 */
#include "Src/Nodes/ovLoc33MultiNode.h"

#include <cstring>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

namespace {

void Loc33MultiNodeSetVisible(L::IObject* object, bool visible)
{
  if (object)
    object->SetVisible(visible);
}

// Stopped at once, not faded out.
void KillEffect(L::CEffectObject* effect)
{
  if (effect)
    effect->EmitterKill();
}

} // namespace

CLoc33MultiNode::CLoc33MultiNode(const char* name, CApparatus* machine, bool dragNode)
    : CItemNode(name, machine, dragNode)
{
}

int CLoc33MultiNode::Level() const { return m_pOwner->GetUpgradeLevel(); }
// Without a target this is -1, the value the code also treats as "no type ID". A plain comparison
// can then match unmarked pictures, which is why IsTargetLike tests the target as well.
int CLoc33MultiNode::TargetLevel() const { return m_pTarget ? m_pTarget->GetUpgradeLevel() : -1; }
int CLoc33MultiNode::TargetCount() const
{
  return m_pTarget && m_pTarget->m_pcUpgrade ? m_pTarget->m_pcUpgrade->PlaceCount : 0;
}
const char* CLoc33MultiNode::TargetName() const { return m_pTarget ? m_pTarget->GetName() : nullptr; }
int CLoc33MultiNode::Restaurant() const { return m_pOwner->GetLocationNr(); }

// The name on an object depends on the restaurant number. An empty name or a missing location
// gives null, which callers take as no match.
CIngredient* CLoc33MultiNode::NamedIngredient(const Object* object) const
{
  const char* name = GetPropertyIngredientLoc(object, Restaurant());
  ILocationData* location = m_pOwner->m_pcLocationData;
  return Empty(name) || !location ? nullptr : location->FindIngredient(name);
}

// The ingredient's own upgrade level decides here, not the machine's: a picture marked 2 fits only
// while its ingredient is at level 2.
bool CLoc33MultiNode::IsCurrentIngredientSpine(const Object* object) const
{
  const CIngredient* ingredient = NamedIngredient(object);
  return object->GetTypeID() == L::OBJECT_SPINEANIM && ingredient &&
         GetPropertyIngredientUpgrade(object) == ingredient->GetUpgradeLevel();
}

bool CLoc33MultiNode::IsTargetLike(const Object* object) const
{
  return m_pTarget && GetPropertyIngredientTypeID(object) == TargetLevel() &&
         Is(GetPropertyTargetApparatus(object), TargetName());
}

bool CLoc33MultiNode::HasShownTargetLike() const
{
  for (const Object* picture : Of(m_pictures, Level()))
    if (picture->IsVisible() && IsTargetLike(picture))
      return true;
  return false;
}

void CLoc33MultiNode::AddObject(Object* object)
{
  const int key = GetPropertyApparatusUpgrade(object);
  // Objects without a machine level are kept by the drag node alone.
  if (key == -1 && !m_bDragNode)
    return;
  switch (object->GetTypeID()) {
  case L::OBJECT_DUMMY:
    // The casts here are unchecked and rely on the type ID agreeing with the object's class.
    m_zones[key].push_back(static_cast<Zone*>(object));
    return;
  case L::OBJECT_EFFECT:
    m_effects[key].push_back(static_cast<Effect*>(object));
    return;
  case L::OBJECT_LAYOUT2D:
    // The children are filed under the layout's level, whatever their own says, and the layout
    // itself is not kept. RefreshParts compares each child's own level later.
    for (Object* child : GetSceneChildren(object))
      m_pictures[key].push_back(child);
    return;
  case L::OBJECT_SPINEANIM:
    if (Is(GetPropertyApparatusPart(object), "Indicator")) {
      m_indicators[key].push_back(static_cast<Spine*>(object));
      return;
    }
    // A Spine picture that is no indicator is filed with the ordinary pictures, as are objects of
    // other kinds.
    break;
  default:
    break;
  }
  m_pictures[key].push_back(object);
}

void CLoc33MultiNode::ListenForCompletion(Spine* spine)
{
  if (Ulmara::CSpineAnimation* animation = spine->GetAnimation()) {
    const Ulmara::FunctionMember<CLoc33MultiNode, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
        this, &CLoc33MultiNode::OnSpineComplete);
    animation->SetCompleteListener(&listener, nullptr);
  }
}

void CLoc33MultiNode::RefreshParts()
{
  // The effects must be killed while the pointers still lead to them; once cleared, nothing here
  // could stop them.
  KillEffect(m_pWorkEffect);
  KillEffect(m_pIngredientEffect);
  if (m_pPourSpine && m_pPourSpine->GetAnimation())
    m_pPourSpine->GetAnimation()->SetCompleteListener(nullptr, nullptr);
  m_pWorkEffect = m_pIngredientEffect = nullptr;
  m_pPourSpine = nullptr;
  const int level = Level();
  if (!m_bDragNode) {
    SetPortionCount(0);
    for (Spine* indicator : Of(m_indicators, level))
      indicator->SetVisible(false);
    // Every level is covered, so a finished picture of the previous level does not stay on screen
    // after an upgrade.
    for (auto& [key, pictures] : m_pictures)
      for (Object* picture : pictures)
        if (Is(GetPropertyApparatusState(picture), "Finished"))
          picture->SetVisible(false);
  }
  // The parent of the old target picture is hidden now and that of the new one shown near the end.
  // In this order it also works when both have the same parent.
  if (m_pTargetPicture)
    Loc33MultiNodeSetVisible(m_pTargetPicture->GetParent(), false);
  // Here the grandparent is hidden, so the parent has to be checked before going one step further
  // up.
  if (m_pIngredientSpine && m_pIngredientSpine->GetParent())
    Loc33MultiNodeSetVisible(m_pIngredientSpine->GetParent()->GetParent(), false);
  m_pTargetPicture = nullptr;
  m_pIngredientSpine = nullptr;
  // The pictures of the previous refresh are hidden before the list is rebuilt, since a changed
  // ingredient level may leave them out of it.
  for (Spine* spine : m_ingredientSpines) {
    spine->SetVisible(false);
    ListenForCompletion(spine);
  }
  m_ingredientSpines.clear();

  const int key = m_bDragNode ? -1 : level;
  const std::vector<Object*>& pictures = Of(m_pictures, key);
  for (Object* picture : pictures) {
    if (picture->GetTypeID() == L::OBJECT_SPINEANIM) {
      auto* spine = static_cast<Spine*>(picture);
      // Any target name makes a Spine picture the pour picture, and the last one found wins. The
      // others are kept only if they fit their ingredient's current level.
      if (!Empty(GetPropertyTargetApparatus(picture))) {
        m_pPourSpine = spine;
        ListenForCompletion(spine);
      } else if (IsCurrentIngredientSpine(picture)) {
        // Listened to at once: a place refreshed only once must still start
        // its work when an item's animation ends.
        m_ingredientSpines.push_back(spine);
        ListenForCompletion(spine);
      }
    } else if (picture->GetTypeID() == L::OBJECT_SPRITE2D && IsTargetLike(picture)) {
      m_pTargetPicture = picture;
      picture->SetVisible(true);
    }
  }
  if (m_pPourSpine) {
    const std::string skin = "LVL" + std::to_string(TargetLevel());
    Ulmara::CSpineAnimation* animation = m_pPourSpine->GetAnimation();
    if (animation && animation->FindSkin(skin.c_str()))
      animation->SetSkin(skin.c_str());
    m_pPourSpine->SetVisible(false);
  }
  // This pass sets every picture of the key and overrides the visibility given above. With the
  // target at level 2 and the machine at level 1, a picture needs type ID 2 and upgrade 1 to be
  // shown.
  for (Object* picture : pictures)
    picture->SetVisible(GetPropertyIngredientTypeID(picture) == TargetLevel() &&
                        GetPropertyApparatusUpgrade(picture) == level);
  // Effects that name an ingredient are left out here; SelectIngredientEffect chooses among those.
  if (!m_bDragNode)
    for (Effect* effect : Of(m_effects, key))
      if (Is(GetPropertyApparatusState(effect), "Active") && Empty(GetPropertyIngredientLoc(effect, Restaurant())))
        m_pWorkEffect = effect;
  if (m_pTargetPicture)
    Loc33MultiNodeSetVisible(m_pTargetPicture->GetParent(), true);
  Reset();
  UpdateOutput();
  m_pItemData->UpdateAcceptedItems();
}

// The tests go from special to general. A picture for a target counts only at the target's level,
// so ID 1 is left out while the target is at level 2. One for an ingredient counts only at that
// ingredient's level, and whatever carries no such marks always counts.
bool CLoc33MultiNode::CountsForResources(const Object* object) const
{
  if (IsCurrentIngredientSpine(object))
    return true;
  const int typeId = GetPropertyIngredientTypeID(object);
  if (typeId != -1 && !Empty(GetPropertyTargetApparatus(object)))
    return typeId == TargetLevel();
  const int upgrade = GetPropertyIngredientUpgrade(object);
  if (upgrade != -1 && !Empty(GetPropertyIngredientLoc(object, Restaurant()))) {
    const CIngredient* ingredient = NamedIngredient(object);
    return ingredient && upgrade == ingredient->GetUpgradeLevel();
  }
  return true;
}

// Both resource calls use this walk, so the machine, target and ingredient levels must not change
// between acquiring and releasing, or the two would cover different objects.
template <class F>
void CLoc33MultiNode::ForResourceObjects(F&& each) const
{
  const int level = Level();
  for (Spine* indicator : Of(m_indicators, level))
    each(indicator);
  for (Object* picture : Of(m_pictures, level))
    if (CountsForResources(picture))
      each(picture);
  for (Effect* effect : Of(m_effects, level))
    if (GetPropertyApparatusUpgrade(effect) == level)
      each(effect);
}

void CLoc33MultiNode::AcquireResources()
{
  ForResourceObjects([](const Object* object) { RequestResource(GetObjectResource(object), true); });
  ShowIndicatorsUpTo();
}

void CLoc33MultiNode::ReleaseResources()
{
  ForResourceObjects([](const Object* object) { ReleaseObjectResource(object, true, false); });
}

void CLoc33MultiNode::ShowIndicatorsUpTo()
{
  // All levels are hidden first, because the second loop visits only the current one.
  for (auto& [key, indicators] : m_indicators)
    for (Spine* indicator : indicators)
      indicator->SetVisible(false);
  // The limit is the number of places of the target: with 2, indicators marked 1 and 2 appear and
  // 3 stays hidden. ShowIndicators differs in that it goes by a given count and also sets the
  // pose.
  for (Spine* indicator : Of(m_indicators, Level()))
    if (GetPropertyIngredientTypeID(indicator) <= TargetCount())
      indicator->SetVisible(true);
}

// Only input zones that name no ingredient count here; FindInputZone handles the named ones.
bool CLoc33MultiNode::HitsInputZone(const Vector2& point) const
{
  for (const Zone* zone : Of(m_zones, Level()))
    if (zone->ContainsPoint(point) && Is(GetPropertyApparatusPart(zone), "Input") &&
        Empty(GetPropertyIngredientLoc(zone, Restaurant())))
      return true;
  return false;
}

CLoc33MultiNode::Zone* CLoc33MultiNode::FindOutputZone(const Vector2& point, IItemNode** /*slot*/) const
{
  for (Zone* zone : Of(m_zones, Level())) {
    if (!zone->ContainsPoint(point) || !Is(GetPropertyApparatusPart(zone), "Output"))
      continue;
    const char* target = GetPropertyTargetApparatus(zone);
    // A zone without a target gives out what the place holds, so something must be held. A zone
    // with one must name the current target and needs a visible picture for it.
    if (Empty(target) ? !m_pItemData->m_held.empty() : Is(target, TargetName()) && HasShownTargetLike())
      return zone;
  }
  return nullptr;
}

CLoc33MultiNode::Zone* CLoc33MultiNode::FindInputZone(const Vector2& point, IItemNode* dragged) const
{
  const CItemData& carried = dragged->GetItemData();
  // Exactly one carried item is accepted, and none while the place is working.
  if (carried.m_held.size() != 1 || m_pItemData->m_eNodeState == ITEM_NODE_WORKING)
    return nullptr;
  const SItemRecord& held = carried.m_held.front();
  const bool base = m_pTarget && held.item == m_pTarget->m_pcBaseIngredient;
  for (Zone* zone : Of(m_zones, Level())) {
    if (!zone->ContainsPoint(point) || !Is(GetPropertyApparatusPart(zone), "Input") ||
        !Is(GetPropertyIngredientLoc(zone, Restaurant()), held.item->GetName()))
      continue;
    // The target's base ingredient is refused while the pour picture is visible. Other items need
    // pictures at this level and have to pass HasItem.
    if (base ? !(m_pPourSpine && m_pPourSpine->IsVisible())
             : !Of(m_pictures, Level()).empty() && m_pItemData->HasItem(held))
      return zone;
  }
  return nullptr;
}

// The base meant here is the machine's own, whereas FindInputZone compares with the target's.
bool CLoc33MultiNode::CanReceiveBase(const Vector2& point, IItemNode* dragged) const
{
  const CItemData& carried = dragged->GetItemData();
  const Object* dragObject = carried.m_pSecondVisual;
  if (carried.m_held.size() != 1 || !dragObject)
    return false;
  const SItemRecord& held = carried.m_held.front();
  if (held.item != m_pOwner->m_pcBaseIngredient)
    return false;
  for (const Zone* zone : Of(m_zones, Level())) {
    if (!zone->ContainsPoint(point) || !Is(GetPropertyApparatusPart(zone), "Input") ||
        !Is(GetPropertyIngredientLoc(zone, Restaurant()), held.item->GetName()))
      continue;
    // The first fitting zone decides. A carried picture made for some target is refused if a
    // visible picture for the same target is already there; one without a target is accepted.
    const char* target = GetPropertyTargetApparatus(dragObject);
    if (Empty(target))
      return true;
    for (const Object* picture : Of(m_pictures, Level()))
      if (picture->IsVisible() && Is(GetPropertyTargetApparatus(picture), target))
        return false;
    return true;
  }
  return false;
}

bool CLoc33MultiNode::CanTakeFromZone(const Zone* zone) const
{
  // The zone of the current target can be used whatever the effect is doing.
  if (m_pTarget && Is(GetPropertyTargetApparatus(zone), TargetName()))
    return true;
  if (!m_pIngredientSpine)
    return false;
  const auto* emitter = m_pWorkEffect ? m_pWorkEffect->GetEmitter() : nullptr;
  // A missing effect or emitter counts as stopped. One that is still fading out does not hold up
  // the taking either.
  const int state = emitter ? emitter->m_iState : Ulmara::MagicParticles::CEmitter::kStopped;
  return state == Ulmara::MagicParticles::CEmitter::kStopped || state == Ulmara::MagicParticles::CEmitter::kStopping;
}

// The ingredient must not be null, as its name is read for each active effect. If several fit, the
// last one is used.
void CLoc33MultiNode::SelectIngredientEffect(const COutputItem* ingredient)
{
  for (Effect* effect : Of(m_effects, Level()))
    if (Is(GetPropertyApparatusState(effect), "Active") &&
        Is(GetPropertyIngredientLoc(effect, Restaurant()), ingredient->GetName()))
      m_pIngredientEffect = effect;
}

void CLoc33MultiNode::SetPortionCount(int count)
{
  m_iPortions = count;
  ShowIndicators(count);
}

namespace {

void Pose(L::CSpineAnimObject* spine, const char* animation)
{
  if (Ulmara::CSpineAnimation* instance = spine->GetAnimation()) {
    instance->SetAnimation(animation, false, 0);
    // Updating by zero time applies the first frame at once.
    instance->Update(0.0f);
  }
}

} // namespace

void CLoc33MultiNode::ShowIndicators(int count)
{
  for (Spine* indicator : Of(m_indicators, Level())) {
    // The type ID is the indicator's rank: a count of 2 shows those marked 1 and 2. Hidden
    // indicators keep their old pose.
    const bool shown = GetPropertyIngredientTypeID(indicator) <= count;
    indicator->SetVisible(shown);
    if (shown)
      Pose(indicator, "Full");
  }
}

void CLoc33MultiNode::PoseIndicators(const char* animation)
{
  for (Spine* indicator : Of(m_indicators, Level()))
    Pose(indicator, animation);
}

void CLoc33MultiNode::ShowFinishedParts(bool visible)
{
  // Places above the upgrade's count are skipped: with a PlaceCount of 2, place 3 leaves its
  // pictures alone. Without an upgrade there is no limit.
  if (m_bDragNode || (m_pOwner->m_pcUpgrade && m_iPlace > m_pOwner->m_pcUpgrade->PlaceCount))
    return;
  for (Object* picture : Of(m_pictures, Level()))
    if (Is(GetPropertyApparatusState(picture), "Finished"))
      picture->SetVisible(visible);
}

// The flag chooses between the zone that names the current target and the one that names none. A
// zero offset is returned when no zone fits, so callers cannot tell that from a zone at the
// origin.
Vector2 CLoc33MultiNode::ZoneOffset(const char* part, bool targetZone) const
{
  for (const Zone* zone : Of(m_zones, Level())) {
    const char* target = GetPropertyTargetApparatus(zone);
    const bool fits = targetZone ? m_pTarget && Is(target, TargetName()) : Empty(target);
    if (fits && Is(GetPropertyApparatusPart(zone), part))
      return zone->GetOffset();
  }
  return {0.0f, 0.0f};
}

bool CLoc33MultiNode::IsPlayingFor(const COutputItem* ingredient, const Spine* spine) const
{
  const Ulmara::CSpineAnimation* animation = spine && spine->IsVisible() ? spine->GetAnimation() : nullptr;
  const Platform::Spine::TrackEntry* entry = animation ? animation->GetState()->GetCurrent(0) : nullptr;
  // The ingredient's name may stand anywhere in the animation's name: "Milk" is found in
  // "PourMilk", but in "MilkFoam" too.
  return entry && entry->animation && ingredient &&
         entry->animation->Name().find(ingredient->GetName()) != std::string::npos;
}

} // namespace Ovenfly
