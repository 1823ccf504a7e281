/*
 * Shows the refill card inside the dialog's rewards container. The constructor sorts the
 * container's layout into text groups, the collection animation and the land effect; then one
 * refill picture is picked and copied, and the copies follow the "Pie" slots of the animation.
 * Picking has to come before PrepareClones, as without a picture no copies are made. Reveal starts
 * the animation, the effect and the texts, and from there the owner hears back twice: when the
 * appearing animation completes, and when the land effect has run far enough in Update. Release
 * gives back the requested resources and removes the copies.
 */
#include "Src/Dialogs/Events/ovHolidayReward.h"

#include <cstdio>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovRewardTextGroup.h"
#include "Src/Dialogs/Kit/ovTypedDataArray.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Rewards/ovRewardCatalog.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using Listener = Ulmara::CSpineAnimation::SEventFunctionParams;

// In the same order as kTextParts in Sort, because both are read with the group's index: index 1
// is "RefilledLong" here and "Refilled_Text_Long" there. Change them together.
constexpr const char* kGroupNames[] = {"Refilled", "RefilledLong", "ItemName", "ItemNameLong", "UsedIn"};
// Just enough time for a freshly set animation to apply its first pose.
constexpr float kFirstStep = 0.0001f;

// The buffer is large enough for the names used here: "CupcakesClone" with any int needs at most
// 24 characters, plus the terminator.
std::string HolidayRewardNumbered(const char* format, int number)
{
  char name[32];
  std::snprintf(name, sizeof(name), format, number);
  return name;
}

L::CEffectObject* Effect(L::IObject* object) { return dynamic_cast<L::CEffectObject*>(object); }

} // namespace

CHolidayReward::CHolidayReward(L::IObject* container, CGlowHelper& glow, Callback onAppear, Callback onShown)
  : m_onAppear(std::move(onAppear)), m_onShown(std::move(onShown))
{
  // The groups are made first, since Sort adds the layout's texts to them.
  for (int group = 0; group < kGroups; ++group)
    m_groups[size_t(group)] = std::make_unique<CRewardTextGroup>(kGroupNames[group], glow);
  m_pContainer = container;
  auto* scene = dynamic_cast<L::CSceneObject*>(container);
  m_pLayout = scene ? scene->GetLayout() : nullptr;
  if (!m_pLayout || !m_pLayout->GetRoot())
    return;
  for (L::IObject* object : m_pLayout->GetRoot()->GetChildren())
    Sort(object);
}

CHolidayReward::~CHolidayReward() { Release(); }

// Texts are requested at once and noted in m_requested, so that Release can give back exactly what
// was asked for.
void CHolidayReward::Sort(L::IObject* object)
{
  const char* part = GetPropertyUILootBoxRewardsPart(object);
  static constexpr const char* kTextParts[] = {"Refilled_Text", "Refilled_Text_Long", "ItemName_Text",
                                               "LongItemName_Text", "UsedIn_Text"};
  for (int group = 0; group < kGroups; ++group)
    if (Is(part, kTextParts[group])) {
      m_groups[size_t(group)]->Add(object);
      RequestObjectResource(object);
      m_requested.push_back(object);
      return;
    }
  if (Is(part, "LootCollection_Animation")) {
    m_pCollection = object;
    object->SetVisible(true);
  } else if (Is(part, "Land_Effect")) {
    m_pLandEffect = object;
    object->SetVisible(false);
    // The land effect must not loop: Update reads its progress to decide when the card counts as
    // shown.
    if (L::CEffectObject* effect = Effect(object)) {
      effect->m_pLoop->SetValue(false);
      effect->Update();
    }
  } else if (Is(part, "ItemName_Length")) {
    // Serves only as the width that texts are measured against; its visibility is left as it is.
    m_pWidthLimit = object;
  } else {
    // The refill pictures too: only the chosen one is shown, by its clones.
    object->SetVisible(false);
  }
}

CRewardTextGroup* CHolidayReward::FindGroup(const char* name) const
{
  // Release empties the entries, so a null group is skipped.
  for (const auto& group : m_groups)
    if (group && group->GetName() == name)
      return group.get();
  return nullptr;
}

Ulmara::CSpineAnimation* CHolidayReward::Animation() const
{
  auto* spine = dynamic_cast<L::CSpineAnimObject*>(m_pCollection);
  return spine ? spine->GetAnimation() : nullptr;
}

// Both numbers have to match: restaurant 3 at level 2 takes the picture with place 3 and upgrade
// 2. Only the first "CupcakesRefill" holder is searched, and without a match m_pRefill stays as it
// was.
void CHolidayReward::PickRefillPicture(int restaurant, int level)
{
  if (!m_pLayout)
    return;
  for (L::IObject* holder : m_pLayout->GetRoot()->GetChildren()) {
    if (!Is(GetPropertyLootBoxRewardType(holder), "CupcakesRefill"))
      continue;
    for (L::IObject* picture : ChildrenOf(holder))
      if (GetPropertyPlaceNR(picture) == restaurant && GetPropertyIngredientUpgrade(picture) == level) {
        m_pRefill = picture;
        RequestObjectResource(picture);
        m_requested.push_back(picture);
        return;
      }
    return;
  }
}

void CHolidayReward::PrepareClones()
{
  L::CContainerObject* root = m_pLayout ? m_pLayout->GetRoot() : nullptr;
  // A filled first entry means the copies exist already, so a second call does not add another
  // set.
  if (!root || !m_pRefill || m_clones[0])
    return;
  for (int i = 0; i < kClones; ++i) {
    L::IObject* clone = m_pRefill->Clone();
    clone->SetName(HolidayRewardNumbered("CupcakesClone%d", i).c_str());
    // Behind the collection animation, so that the pies cover their edges.
    root->InsertChild(clone, m_pCollection ? root->IndexOfChild(m_pCollection) : -1);
    clone->Update();
    clone->SetVisible(true);
    m_clones[size_t(i)] = clone;
  }
  // Puts the copies on their slots right away, ahead of the first Update.
  PlaceClones();
}

void CHolidayReward::PlaceClones()
{
  Ulmara::CSpineAnimation* animation = Animation();
  if (!animation || !m_pRefill)
    return;
  // The scale comes from the original picture and not from the copy, which is overwritten here on
  // each call. A slot at 0.5 and a picture at 0.8 give 0.4 every time.
  const Ulmara::Vector2 own = m_pRefill->GetScale();
  for (int i = 0; i < kClones; ++i) {
    L::IObject* clone = m_clones[size_t(i)];
    // Slots count from 1 and copies from 0, so copy 0 follows "Pie1". A copy whose slot is not
    // found keeps its place.
    const Platform::Spine::Slot* slot = animation->FindSlot(HolidayRewardNumbered("Pie%d", i + 1).c_str());
    if (!clone || !slot)
      continue;
    float angle = 0.0f;
    Ulmara::Vector2 position, scale, size;
    Ulmara::RGBA colour;
    animation->GetSlotGeometry(*slot, angle, position, scale, size, colour);
    clone->SetScaleProperty({scale.x * own.x, scale.y * own.y});
    clone->SetColor(colour);
    PlaceLayoutObject(clone, position);
  }
}

std::string CHolidayReward::IngredientName(int restaurant) const
{
  const std::string id = GetIngredientNameId(GetCupcakeIngredient(restaurant), restaurant);
  auto* resource = dynamic_cast<Ulmara::CResourceDictionary*>(FindResource("Dictionary:Configs.Dictionary"));
  const SLoadedDictionary dictionary(resource, resource ? resource->GetDictionary() : nullptr);
  const char* text = dictionary.GetText(id.c_str());
  // With no text in the dictionary the id itself is shown instead of an empty name.
  return text ? text : id;
}

// Expects the picture and its copies to be ready, as it only makes things visible and starts them.
void CHolidayReward::Reveal(int restaurant)
{
  if (!m_pLayout)
    return;
  m_pContainer->SetVisible(true);
  m_pLayout->GetRoot()->SetVisible(true);
  if (L::CEffectObject* land = Effect(m_pLandEffect)) {
    land->SetVisible(true);
    land->EmitterStart();
  }
  if (Ulmara::CSpineAnimation* animation = Animation()) {
    m_pCollection->SetVisible(true);
    // Arms the single m_onShown call that Update makes later.
    m_bPendingShown = true;
    // Old listeners go first and the new one is set before the animation starts, so its completion
    // is heard once.
    animation->ClearEventListeners();
    const Ulmara::FunctionMember<CHolidayReward, void, const Listener&> listener(this, &CHolidayReward::OnComplete);
    animation->SetCompleteListener(&listener, nullptr);
    animation->SetAnimation("appear_refill", false, 0);
    animation->Update(kFirstStep);
  } else if (m_pLandEffect) {
    m_bPendingShown = true;
  }
  // Each text has a short and a long variant, and the long one is shown when the short one exceeds
  // the width limit.
  CRewardTextGroup& refilled = *m_groups[Refilled];
  (refilled.IsTooWide(m_pWidthLimit) ? *m_groups[RefilledLong] : refilled).Show();
  const std::string name = IngredientName(restaurant);
  m_groups[ItemName]->SetText(name.c_str());
  // The name is measured after it was set, because its width depends on the restaurant's
  // ingredient.
  if (m_groups[ItemName]->IsTooWide(m_pWidthLimit)) {
    m_groups[ItemNameLong]->SetText(name.c_str());
    m_groups[ItemNameLong]->Show();
  } else {
    m_groups[ItemName]->Show();
  }
  m_groups[UsedIn]->SetText(GetLocationName(restaurant).c_str());
  m_groups[UsedIn]->Show();
}

void CHolidayReward::OnComplete(const Listener& params)
{
  // The floating animation that follows loops and completes again and again. Without the name
  // check each round would restart it and call m_onAppear once more.
  if (!params.entry || !params.entry->animation || params.entry->animation->Name() != "appear_refill")
    return;
  if (Ulmara::CSpineAnimation* animation = Animation())
    animation->SetAnimation("floating_refill", true, 0);
  if (m_onAppear)
    m_onAppear();
}

void CHolidayReward::Update(float dt)
{
  if (m_pCollection && m_pCollection->IsVisible())
    if (Ulmara::CSpineAnimation* animation = Animation()) {
      PlaceClones();
      animation->Update(dt);
    }
  L::CEffectObject* land = Effect(m_pLandEffect);
  Ulmara::MagicParticles::CEmitter* emitter = land ? land->GetEmitter() : nullptr;
  if (!land || !land->IsVisible())
    return;
  if (emitter)
    emitter->Update(dt);
  // Without an emitter there is nothing to wait for.
  if (m_bPendingShown && (!emitter || emitter->GetProgress() > kShownProgress)) {
    m_bPendingShown = false;
    if (m_onShown)
      m_onShown();
  }
}

// Also the destructor's whole work. The layout must still exist here, as the copies are taken out
// of its root.
void CHolidayReward::Release()
{
  for (L::IObject* object : m_requested)
    ReleaseObjectResource(object, false, true);
  m_requested.clear();
  // The listener points at this card, while the animation belongs to the layout and can outlive
  // it.
  if (Ulmara::CSpineAnimation* animation = Animation())
    animation->ClearEventListeners();
  // Taken by reference so that each removed copy also leaves a null entry, and a repeated call
  // removes nothing twice.
  if (L::CContainerObject* root = m_pLayout ? m_pLayout->GetRoot() : nullptr)
    for (L::IObject*& clone : m_clones)
      if (clone) {
        root->RemoveChild(clone, true);
        clone = nullptr;
      }
  for (auto& group : m_groups)
    group.reset();
  // The callbacks lead back to the owner, so they are dropped together with the rest.
  m_onAppear = nullptr;
  m_onShown = nullptr;
  m_pRefill = nullptr;
}

} // namespace Ovenfly
