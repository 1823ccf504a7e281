/*
 * Runs the payment, the reset and the request pictures of one counter place. For each open request
 * the dish bubble supplies a layout object, which is cloned and broken down into records, and a
 * record is shown when a component of the dish matches its object. The special request draws the
 * cupcake bubble's own object instead of a clone. The customer, bubbles and location are borrowed
 * pointers, while the visuals and the two tables are owned here and freed by the destructor.
 */
#include "Src/Game/ovCustomerState.h"

#include <cstring>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovRequestBubble.h"
#include "Src/Game/ovRestaurantParts.h"

namespace Ovenfly {
namespace {

using Ulmara::Vector2;
using Ulmara::Layout::IObject;

// Restaurant 15 shares one look between its ingredients only through the
// producing appliance's base ingredient.
constexpr int kSharedLookLocation = 15;
constexpr unsigned kPaySound = 30;

// Answers -1 when the location, the dish or its producer is missing; the placement lookups are
// given that value as it is.
int ApparatusIndex(const CLocationData* location, const CDish* dish)
{
  return location && dish && dish->m_pProducer ? location->GetApparatusIndex(dish->m_pProducer->GetName()) : -1;
}

} // namespace

SRequestVisual::~SRequestVisual()
{
  // Ordinary requests own their clone, but a special visual points at the bubble's own object,
  // which must outlive it.
  if (ownsObject)
    delete object;
}

void SRequestVisual::SetScale(float newScale)
{
  // Setting the same scale again keeps the layout, so a caller may do it every frame without cost.
  if (newScale != scale) {
    for (const auto& record : records)
      record->placed = false;
    flags[3] = false;
  }
  scale = newScale;
}

SCustomerState::SCustomerState(float dishTimeIncrement, float pairValue, int pairWord,
                               const std::vector<SMoodTime>* moodTimes, int place)
    : m_fDishTimeIncrement(dishTimeIncrement), m_iPlace(place), m_fPairValue(pairValue), m_iPairWord(pairWord),
      m_pMoodTimes(moodTimes)
{
}

SCustomerState::~SCustomerState()
{
  ClearRequestVisuals();
  FreeVisualTables();
}

void SCustomerState::Pay(bool withTip)
{
  if (m_pCustomer) {
    // Moods are switched off before the leaving animation starts, so that a later
    // PlayMoodAnimation cannot replace it.
    m_pCustomer->m_iNoMoodAnimations = 1;
    // The old pose and animation are cleared first; clearing after PlayAnimation would remove the
    // one just started.
    if (Ulmara::CSpineAnimation* animation = m_pCustomer->GetAnimation()) {
      animation->SetToSetupPose();
      animation->ClearAnimation();
    }
    m_pCustomer->PlayAnimation("turning", true, "");
  }
  m_iState = withTip ? STATE_PAID_WITH_TIP : STATE_PAID;
  // Nothing is left on the table, so the place is free once the customer is out.
  if (m_iCoins == 0) {
    // This path shows no coins or tip and plays no sound.
    m_bCoinsTaken = true;
    return;
  }
  m_bUnpaid = false;
  // The coins now lie on the table, and the place stays taken until they are credited.
  m_bCoinsTaken = false;
  ICoinsEffects* effects = m_pLocation ? m_pLocation->m_pCoinsEffects : nullptr;
  if (effects) {
    effects->ShowCoins(m_iPlace, m_iCoins);
    if (withTip)
      effects->ShowTips(m_iPlace, m_iTip);
  }
  if (m_pGameData)
    m_pGameData->GetSoundLoader()->PlayUISound(kPaySound, 0);
}

void SCustomerState::Reset()
{
  m_flags[0] = false;
  m_bNoRequestVisuals = false;
  m_iState = STATE_IDLE;
  m_iStateWord = 0;
  m_iCoins = 0;
  m_iTip = 0;
  m_bActive = m_bPaused = m_bLeaveAtOnce = m_bCoinsTaken = m_bSatisfied = false;
  m_iMoodFlags = 0;
  // Only red and green are written; blue and alpha keep their values.
  for (Ulmara::RGBA& color : m_colors) {
    color.r = 0;
    color.g = 180;
  }
  // The customer is only let go here, not deleted. The visual tables also outlive a reset.
  m_pCustomer = nullptr;
  ClearRequestVisuals();
}

void SCustomerState::ClearRequestVisuals()
{
  m_requestVisuals.clear();
  m_specialVisuals.clear();
}

void SCustomerState::BuildRequestVisuals()
{
  ClearRequestVisuals();
  if (!m_pCustomer || !m_pDishBubble)
    return;
  // The placement depends on how many requests are open as well as on the slot, so all of them are
  // counted before the first is placed.
  const int open = m_pCustomer->CountOpenRequests();
  int slot = 1;
  for (const SCustomerRequest& request : m_pCustomer->m_requests) {
    if (!request.open)
      continue;
    CRequestBubble::SPlacement* placement =
        m_pDishBubble->FindPlacement(open, slot, ApparatusIndex(m_pLocation, request.dish));
    // A request without a placement does not use up its slot. With three open requests and none
    // for the second, the first gets slot 1 and the third is looked up for slot 2, still among
    // three.
    if (!placement || !placement->current)
      continue;
    auto visual = std::make_unique<SRequestVisual>();
    // A clone leaves the bubble's object untouched and free to serve another request.
    visual->object = placement->current->Clone();
    visual->ownsObject = true;
    visual->dish = request.dish;
    visual->slot = slot;
    // With a delegate, matching is false and every record starts hidden; LayoutDish then gets the
    // finished records to arrange.
    AddDishVisual(*visual, visual->object, placement->delegate == nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
    if (placement->delegate)
      placement->delegate->LayoutDish(*visual);
    else if (placement->hasIngredientPosition)
      ArrangeVisualPositions(*visual);
    m_requestVisuals.push_back(std::move(visual));
    ++slot;
  }
  // Also reached when open requests exist but none has a placement. Reset clears the flag; a later
  // build does not.
  if (m_requestVisuals.empty())
    m_bNoRequestVisuals = true;
}

// Only the first dish with a limited component gets a visual. Nothing is cleared first, so a
// repeated call adds another entry unless ClearRequestVisuals ran before it.
void SCustomerState::BuildSpecialVisual()
{
  if (!m_pLocation || !m_pCupcakeBubble)
    return;
  for (CDish* dish : m_pLocation->GetDishes()) {
    if (!dish->m_bHasLimitedComponent)
      continue;
    CRequestBubble::SPlacement& placement = m_pCupcakeBubble->GetPlacement(1, 1, ApparatusIndex(m_pLocation, dish));
    auto visual = std::make_unique<SRequestVisual>();
    visual->object = placement.current;
    visual->dish = dish;
    if (visual->object)
      AddDishVisual(*visual, visual->object, true, 0.0f, 0.0f, 1.0f, 1.0f);
    // The visual is kept even when the placement has no object; it then has no records.
    m_specialVisuals.push_back(std::move(visual));
    return;
  }
}

bool SCustomerState::Matches(const CDish* dish, const IObject* object) const
{
  const int restaurant = m_pLocation ? m_pLocation->GetLocationNr() : 0;
  const char* name = GetPropertyIngredientLoc(object, restaurant);
  const char* condition = GetPropertyIngredientCondition(object);
  // An object without a condition passes; one with a condition other than these two never stands
  // for a finished dish.
  if (*condition && !Is(condition, "Cooked") && !Is(condition, "Combined"))
    return false;
  const int upgrade = GetPropertyIngredientUpgrade(object);
  const int typeId = GetPropertyIngredientTypeID(object);
  const CIngredient* base =
      dish->m_pProducer ? dish->m_pProducer->GetBaseIngredient() : nullptr;
  for (const SItemRecord& component : dish->m_components) {
    if (!component.item || !Is(component.item->GetName(), name))
      continue;
    // The component's own level counts unless its look depends on another ingredient, whose level
    // then replaces it. A component at level 1 that depends on one at level 2 fits the object for
    // upgrade 2.
    int level = component.item->GetUpgradeLevel();
    if (const auto* ingredient = dynamic_cast<const CIngredient*>(component.item))
      if (ingredient->m_appearanceDependency && *ingredient->m_appearanceDependency) {
        const CIngredient* target = *ingredient->m_appearanceDependency;
        // In restaurant 15 the other ingredient counts only if it has the name of the producer's
        // base ingredient; elsewhere it always does.
        if (restaurant != kSharedLookLocation || (base && Is(target->GetName(), base->GetName())))
          level = target->GetUpgradeLevel();
      }
    // The two wildcards sit on different sides: -1 as the object's upgrade fits every level, and
    // -1 as the component's type fits every object.
    if ((upgrade == -1 || upgrade == level) && (component.typeId == -1 || component.typeId == typeId))
      return true;
  }
  return false;
}

// Scenes are walked recursively and add no record of their own, so the records hold only the leaf
// objects, in layout order.
void SCustomerState::AddDishVisual(SRequestVisual& visual, IObject* object, bool matching, float x, float y,
                                   float scaleX, float scaleY)
{
  if (!object)
    return;
  if (object->GetTypeID() == Ulmara::Layout::OBJECT_LAYOUT2D) {
    auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(object);
    Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr;
    if (!layout || !layout->GetRoot())
      return;
    // The nested objects stand where the scene places them: their positions
    // already hold its offset and scale, which must not be added again.
    for (IObject* child : layout->GetRoot()->GetChildren())
      AddDishVisual(visual, child, matching, x, y, scaleX, scaleY);
    return;
  }
  // The dish is tested before Matches, which reads it unchecked. An object that does not fit still
  // gets a record, only hidden.
  const bool shown = matching && visual.dish && Matches(visual.dish, object);
  visual.records.push_back(std::make_unique<SItemObject>(shown, object, 0, Vector2{x, y}, Vector2{scaleX, scaleY}, 0.0f));
}

void SCustomerState::ArrangeVisualPositions(SRequestVisual& visual)
{
  // The visual keeps ownership of the records; these plain pointers serve just this call.
  std::vector<SItemObject*> records;
  for (const auto& record : visual.records)
    records.push_back(record.get());
  ArrangeIngredientPositions(records, &SItemObject::drawnPosition);
}

void SCustomerState::AllocateVisualTables()
{
  // A second call would leak the first tables, so it returns here. The sizes are fixed by the
  // first call, and a bubble set after it counts only once FreeVisualTables has run.
  if (m_flags[3])
    return;
  // One row per layout object, with its five slots starting as null. Without a bubble the table
  // exists but is empty.
  m_pDishTable = new VisualTable(m_pDishBubble ? m_pDishBubble->m_layoutObjects.size() : 0);
  m_pCupcakeTable = new VisualTable(m_pCupcakeBubble ? m_pCupcakeBubble->m_layoutObjects.size() : 0);
  m_flags[3] = true;
}

void SCustomerState::FreeVisualTables()
{
  delete m_pDishTable;
  delete m_pCupcakeTable;
  // Nulling the pointers lets the destructor free again after an explicit call, and clearing the
  // flag allows a new allocation.
  m_pDishTable = m_pCupcakeTable = nullptr;
  m_flags[3] = false;
}

} // namespace Ovenfly
