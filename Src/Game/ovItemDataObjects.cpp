// The pictures of an item place: which layout objects show the held items,
// where stacked ingredients sit, and the resources they need.
#include <algorithm>
#include <cstring>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {
namespace {

using Ulmara::Vector2;
using Ulmara::Layout::IObject;

// Text properties without a getter of their own; "" when missing.
const char* TextProperty(const IObject* object, const char* name)
{
  const char* text = object->GetStringPropertyValue(name);
  return text ? text : "";
}

// The order matters: SelectItemSprite uses the condition number as the index, so entry 2 has to
// stay "Cooked".
constexpr const char* kConditionNames[] = {"Raw", "Combined", "Cooked", "Burned"};

} // namespace

void CItemData::ShowObject(IObject* object) { ShowObjectAt(object, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1); }

// The children are added one by one and the part itself is not passed on, so it does not become
// the main visual as a scene given to ShowObjectAt can.
void CItemData::ShowPartScene(IObject* part)
{
  const float angle = part->GetAngle();
  const Vector2 at = PlaceInPicture({0.0f, 0.0f}, part->GetPosition(), {1.0f, 1.0f}, angle);
  const Vector2 scale = part->GetScale();
  for (IObject* child : GetSceneChildren(part))
    ShowObjectAt(child, at.x, at.y, scale.x, scale.y, angle, -1);
}

// The other Show methods that add pictures end up here. A scene gets no record of its own but
// recurses into its children; any other object gets one record at the end of m_objects. A typeId
// of -1 means that the object's own property decides.
void CItemData::ShowObjectAt(IObject* object, float x, float y, float scaleX, float scaleY, float angle, int typeId)
{
  if (!object)
    return;
  if (object->GetTypeID() == Ulmara::Layout::OBJECT_LAYOUT2D) {
    // A scene stands for its children, placed inside it.
    if (!m_pMainVisual)
      m_pMainVisual = object;
    // A scene without a layout or root adds no records, though it may already have become the main
    // visual.
    auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(object);
    Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr;
    if (!layout || !layout->GetRoot())
      return;
    const Vector2 at = PlaceInPicture({x, y}, object->GetOffset(), {scaleX, scaleY}, angle);
    const Vector2 scale = object->GetScale();
    // Scales multiply and angles add up on the way down: an outer scale of 2 and a scene scale of
    // 0.5 give the children 1, and angles of 10 and 20 give 30. The typeId is passed on unchanged,
    // so with -1 each child reads its own.
    for (IObject* child : layout->GetRoot()->GetChildren())
      ShowObjectAt(child, at.x, at.y, scale.x * scaleX, scale.y * scaleY, object->GetAngle() + angle, typeId);
    return;
  }
  if (object->GetTypeID() == Ulmara::Layout::OBJECT_EFFECT)
    AddEffect(object, nullptr);
  if (typeId == -1)
    typeId = GetPropertyIngredientTypeID(object);
  // The layout object is switched off here; what the place shows is chosen later through the
  // record's visible flag, by methods such as SelectItemSprite.
  object->SetVisible(false);
  auto* record = new SItemObject(false, object, typeId, {x, y}, {scaleX, scaleY}, angle);
  if (record->draggableItem)
    m_bHasDraggablePart = true;
  // An object marked "OutputItemSize" sets the size and ends the measuring of sprites, whatever
  // they had added up to. Without one, width and height are maxima taken separately: sprites of 80
  // by 40 and 50 by 60 give 80 by 60.
  if (Is(TextProperty(object, "OutputItemPart"), "OutputItemSize")) {
    m_bOutputSizeFixed = true;
    m_fOutputWidth = object->GetSize().x * scaleX;
    m_fOutputHeight = object->GetSize().y * scaleY;
  } else if (!m_bOutputSizeFixed && object->GetTypeID() == Ulmara::Layout::OBJECT_SPRITE2D) {
    m_fOutputWidth = std::max(m_fOutputWidth, record->width);
    m_fOutputHeight = std::max(m_fOutputHeight, record->height);
  }
  m_objects.push_back(record);
}

void CItemData::ShowIngredientObject(IObject* object)
{
  // Kept apart from the records because ShowUpgradeLevel switches the layout objects themselves.
  m_shownIngredientObjects.push_back(object);
  int index = -1;
  if (m_pLocation)
    index = m_pLocation->GetIngredientIndex(GetPropertyIngredientLoc(object, CurrentLocation()));
  // An unknown ingredient leaves the current index as it was, and the -1 passed on makes
  // ShowObjectAt use the object's type property. A known index becomes the typeId, by which
  // IsUpgradeVariantVisible finds the ingredient again.
  if (index != -1)
    m_iCurrentIngredientIndex = index;
  ShowObjectAt(object, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, index);
}

// Moves the new record directly before the first dummy object that carries the number. Without
// such a dummy the record stays at the end and does not count as a substitute.
void CItemData::ShowSubstitute(IObject* object, int number)
{
  const size_t before = m_objects.size();
  ShowObject(object);
  // A null object or an empty scene adds no record, so there is nothing to move.
  if (m_objects.size() == before)
    return;
  auto added = std::prev(m_objects.end());
  auto marker = std::find_if(m_objects.begin(), m_objects.end(), [number](const SItemObject* record) {
    return record->object->GetTypeID() == Ulmara::Layout::OBJECT_DUMMY &&
           GetPropertyRenderSubstituteNr(record->object) == number;
  });
  if (marker == m_objects.end())
    return;
  // Splicing relinks the list node without copying it, so the iterator stays valid and can be
  // kept. This relies on m_objects being a list; code that erases a record must also drop its
  // iterator from m_substitutes.
  m_objects.splice(marker, m_objects, added);
  m_substitutes.push_back(added);
}

bool CItemData::IsSubstitute(const SItemObject* record) const
{
  return std::any_of(m_substitutes.begin(), m_substitutes.end(),
                     [record](ObjectList::iterator it) { return *it == record; });
}

void CItemData::ShowSubstituteEffect(int number)
{
  for (SItemObject* record : m_objects)
    if (record->object->GetTypeID() == Ulmara::Layout::OBJECT_EFFECT &&
        GetPropertyRenderSubstituteNr(record->object) == number) {
      record->visible = true;
      record->object->SetVisible(false);
      return;
    }
}

// An upgrade of -1 fits every level. The last fitting picture becomes the main visual; if none
// fits, the previous one stays.
void CItemData::ShowUpgradeLevel(int level)
{
  for (IObject* object : m_shownIngredientObjects) {
    const int upgrade = GetPropertyIngredientUpgrade(object);
    const bool visible = upgrade == level || upgrade == -1;
    object->SetVisible(visible);
    if (visible)
      m_pMainVisual = object;
  }
}

// Deletes the records but not the layout objects they point to. The substitutes have to go along
// because they are iterators into the emptied list; m_effects is not touched.
void CItemData::ClearObjects()
{
  m_pIndicator = m_pSecondVisual = m_pMainVisual = nullptr;
  m_pSelectionObject = m_pOutputObject = nullptr;
  m_bOutputIsScene = false;
  m_iDisplayMode = DISPLAY_OUTPUT;
  m_extraObjects.clear();
  m_shownIngredientObjects.clear();
  for (SItemObject* record : m_objects)
    delete record;
  m_objects.clear();
  m_substitutes.clear();
}

// The target must be another place, since its records are deleted before these are copied.
// Substitute marks are not carried over, so IsSubstitute is false for the copies.
void CItemData::CopyObjectsTo(CItemData& target) const
{
  for (SItemObject* record : target.m_objects)
    delete record;
  target.m_objects.clear();
  target.m_substitutes.clear();
  for (const SItemObject* record : m_objects)
    target.m_objects.push_back(new SItemObject(*record));
  target.m_iDisplayMode = m_iDisplayMode;
}

bool CItemData::IsUpgradeVariantVisible(const SItemObject* record) const
{
  if (!record)
    return false;
  // Restaurant 3 keeps the pictures of ingredients not yet unlocked hidden.
  if (CurrentLocation() == 3 && record->typeId != -1) {
    // The typeId serves as an ingredient index here. Without a location or an ingredient at that
    // index the picture stays hidden.
    const CIngredient* ingredient = m_pLocation ? m_pLocation->GetIngredientAt(record->typeId) : nullptr;
    if (!ingredient || !ingredient->m_bAvailable)
      return false;
  }
  return IsOfIngredientLevel(record->object, true);
}

bool CItemData::IsOfIngredientLevel(const Ulmara::Layout::IObject* object, bool followLooks) const
{
  const char* name = GetPropertyIngredientLoc(object, CurrentLocation());
  const int upgrade = GetPropertyIngredientUpgrade(object);
  if (upgrade == -1 && !*name)
    return true;
  // Availability and looks are tested only for an ingredient found by name; the base ingredient
  // that stands in is judged by its level alone.
  const CIngredient* ingredient = *name && m_pLocation ? m_pLocation->FindIngredient(name) : nullptr;
  if (!ingredient)
    ingredient = m_pApparatus ? m_pApparatus->GetBaseIngredient() : nullptr;
  else if (!ingredient->m_bAvailable)
    return false;
  else if (followLooks && ingredient->m_appearanceDependency)
    return true;
  // With no ingredient at all the level counts as 0. A picture for upgrade 2 fails while the
  // ingredient is at level 1, and one without an upgrade passes at every level.
  const int level = ingredient ? ingredient->GetUpgradeLevel() : 0;
  return upgrade == -1 || upgrade == level;
}

void CItemData::SelectItemSprite(const SItemRecord& record, int condition, int typeId)
{
  if (!record.item)
    return;
  // A condition outside 0 to 3 gives an empty text, which selects the pictures that have no
  // condition.
  const char* wanted = condition >= 0 && condition < 4 ? kConditionNames[condition] : "";
  for (SItemObject* object : m_objects) {
    IObject* layout = object->object;
    if (!Is(GetPropertyIngredientLoc(layout, CurrentLocation()), record.item->GetName()))
      continue;
    // Each picture of this ingredient is hidden before the test, so the one of an earlier
    // condition goes off in the same pass. Pictures of other ingredients keep their state.
    object->visible = false;
    const int upgrade = GetPropertyIngredientUpgrade(layout);
    if ((upgrade == -1 || upgrade == record.item->GetUpgradeLevel()) &&
        Is(GetPropertyIngredientCondition(layout), wanted) &&
        !Is(GetPropertyApparatusPart(layout), "DragableItem") && GetPropertyIngredientTypeID(layout) == typeId) {
      object->visible = true;
      layout->SetVisible(true);
    }
  }
}

void CItemData::ShowItemSprites(const SItemRecord& record)
{
  if (!record.item)
    return;
  const int index = m_pLocation ? m_pLocation->GetIngredientIndex(record.item->GetName()) : -1;
  for (SItemObject* object : m_objects) {
    IObject* layout = object->object;
    if (layout->GetTypeID() == Ulmara::Layout::OBJECT_SPINEANIM) {
      Ulmara::CSpineAnimation* instance = SpineInstance(layout);
      // "Appear" is stopped first so that it does not run on beside "Add". A Spine picture for
      // which no "Add" animation starts keeps its visibility.
      StopItemAnimations("Appear", record.item, instance);
      if (PlayItemAnimation("Add", record.item, instance))
        object->visible = true;
      continue;
    }
    // The test for -1 is needed because an item unknown to the location would otherwise match
    // records whose index is -1 too.
    if (index == -1 || object->ingredientIndex != index)
      continue;
    object->visible = false;
    const char* condition = GetPropertyIngredientCondition(layout);
    const bool combinedObject = Is(condition, "Combined");
    bool candidate;
    // Combined items and combined pictures go only with each other. An item without a condition
    // takes unmarked or "Raw" pictures; the remaining conditions rule out only the combined ones.
    if (record.condition == ITEM_CONDITION_COMBINED)
      candidate = combinedObject;
    else if (combinedObject)
      candidate = false;
    else if (record.condition == ITEM_CONDITION_NONE)
      candidate = !*condition || Is(condition, "Raw");
    else
      candidate = true;
    if (!candidate)
      continue;
    const int upgrade = GetPropertyIngredientUpgrade(layout);
    if ((upgrade == -1 || upgrade == record.item->GetUpgradeLevel()) &&
        GetPropertyIngredientTypeID(layout) == record.typeId)
      object->visible = true;
    UpdateIngredientPositions();
  }
}

void CItemData::SetIngredientActivity(bool active, const char* name)
{
  for (SItemObject* record : m_objects) {
    IObject* layout = record->object;
    if (!Is(name, TextProperty(layout, "IngredientActivity")))
      continue;
    if (active && record->delay > 0.0f)
      record->pending = true;
    else
      record->visible = active;
    if (layout->GetTypeID() != Ulmara::Layout::OBJECT_EFFECT)
      continue;
    if (record->delay > 0.0f)
      record->pending = true;
    else
      record->visible = true;
    if (active) {
      // The emitter has its own delay, which StartEffect applies, separate from the record's delay
      // for the picture.
      for (SItemEffect& effect : m_effects)
        if (effect.object == layout)
          StartEffect(effect, false);
    } else {
      StopEffectsOf(layout);
    }
  }
}

void CItemData::SetDelayedActiveAlpha(float fraction)
{
  // The clamp keeps the product within 0 to 255, so it fits the byte; a fraction of 0.5 gives 127.
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  for (SItemObject* record : m_objects)
    if (record->apparatusState == APPARATUS_STATE_DELAYED_ACTIVE)
      record->alpha = uint8_t(int(fraction * 255.0f));
}

void CItemData::UpdateObjectDelays(float dt)
{
  for (SItemObject* record : m_objects) {
    if (!record->pending)
      continue;
    record->delayTimer += dt;
    // The timer has to pass the delay: with 1.0 and steps of 0.5 the picture appears in the third
    // call. Resetting the timer makes the next start wait the full delay again.
    if (record->delayTimer > record->delay) {
      record->visible = true;
      record->pending = false;
      record->delayTimer = 0.0f;
    }
  }
}

void CItemData::UpdateIngredientPositions()
{
  // The vector holds the same record pointers in list order, so changes made through them reach
  // the records in m_objects.
  ArrangeIngredientPositions(std::vector<SItemObject*>(m_objects.begin(), m_objects.end()),
                             &SItemObject::placementOffset);
}

void CItemData::PlaceObjectsAt(const Vector2& origin)
{
  for (SItemObject* record : m_objects)
    record->UpdateTransform(origin);
}

void CItemData::RequestVisibleResources()
{
  for (const SItemObject* record : m_objects)
    if (IsUpgradeVariantVisible(record))
      RequestObjectResource(record->object);
}

// The test is made afresh at the time of the call, so releases match the earlier requests only
// while the records, upgrade levels and availability are unchanged.
void CItemData::ReleaseVisibleResources()
{
  for (const SItemObject* record : m_objects)
    if (IsUpgradeVariantVisible(record))
      ReleaseObjectResource(record->object, true, false);
}

} // namespace Ovenfly
