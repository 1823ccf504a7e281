/*
 * Shows reward cards in layouts chosen by card count and place, and reports once when the whole
 * set is done. Cards come in through SetCards; Appear then hands each to its layout, which plays a
 * spine animation, shows texts and lets clones of the item follow slots. Animation ends arrive in
 * OnComplete and lead to CheckAllDone. An exchange card is done only after ExchangeNext has
 * started its exchange and that has ended. Reset must clear flags and clones before the next set.
 */
#include "Src/Dialogs/LootBox/ovRewardsLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/TrackEntry.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovRewardTextGroup.h"
#include "Src/Dialogs/Kit/ovTypedDataArray.h"
#include "Src/Game/ovGlowHelper.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using RewardsLayoutListener = Ulmara::CSpineAnimation::SEventFunctionParams;

// Indexed by text group, in step with kGroupParts. The same names are the keys of the glow
// helper's fade groups, so ShowGroup and Exchange depend on them too.
constexpr const char* kRewardsLayoutGroupNames[] = {"Refilled", "LongRefilled", "UsedIn", "LongItemName",
                                       "ItemName", "ItemNameClone", "Upgraded", "LongUpgraded"};
// The layout parts of the text groups, by group; ItemNameClone has none.
constexpr const char* kGroupParts[] = {"Refilled_Text", "Refilled_Text_Long", "UsedIn_Text", "LongItemName_Text",
                                       "ItemName_Text", nullptr, "Upgraded_Text", "Upgraded_Text_Long"};
constexpr float kRewardsLayoutFirstStep = 0.0001f;
constexpr int kRefillCard = RewardCupcakesRefill;

// Layout names made at run time.
template <class... Values>
std::string Formatted(const char* format, Values... values)
{
  char text[160];
  std::snprintf(text, sizeof(text), format, values...);
  return text;
}

} // namespace

CRewardsLayout::CLayout::CLayout(L::IObject* container, AddButton addButton)
  : m_pGlow(std::make_unique<CGlowHelper>()), m_addButton(std::move(addButton))
{
  // The groups are made before the early return, so Reset can hide them even when the container
  // has no layout.
  for (int group = 0; group < kTextGroups; ++group)
    m_groups[size_t(group)] = std::make_unique<CRewardTextGroup>(kRewardsLayoutGroupNames[group], *m_pGlow);
  m_iCount = GetPropertyCount(container);
  m_iPlace = GetPropertyPlaceNR(container);
  auto* scene = dynamic_cast<L::CSceneObject*>(container);
  m_pLayout = scene ? scene->GetLayout() : nullptr;
  if (!m_pLayout || !m_pLayout->GetRoot())
    return;
  m_pLayout->GetRoot()->SetVisible(false);
  // The name clones join the children, so the walk goes over a copy.
  const std::vector<L::IObject*> children = m_pLayout->GetRoot()->GetChildren();
  for (L::IObject* object : children) {
    Sort(object);
    object->SetVisible(false);
  }
  CloneNames();
}

CRewardsLayout::CLayout::~CLayout()
{
  if (Ulmara::CSpineAnimation* animation = Animation())
    animation->ClearEventListeners();
  RemoveClones();
  if (L::CContainerObject* root = m_pLayout ? m_pLayout->GetRoot() : nullptr)
    for (L::IObject* clone : m_nameClones)
      root->RemoveChild(clone, true);
}

L::IObject* CRewardsLayout::CLayout::GetRoot() const { return m_pLayout ? m_pLayout->GetRoot() : nullptr; }

// Files one child of the root by its part property. A text part goes to its group and nowhere
// else; an object with an unknown part is not filed, and the constructor hides it like the rest.
void CRewardsLayout::CLayout::Sort(L::IObject* object)
{
  const char* part = GetPropertyUILootBoxRewardsPart(object);
  for (int group = 0; group < kTextGroups; ++group)
    if (kGroupParts[group] && Is(part, kGroupParts[group])) {
      m_groups[size_t(group)]->Add(object);
      return;
    }
  if (Is(part, "LootCollection_Animation")) {
    m_pAnimation = object;
  } else if (Is(part, "Land_Effect")) {
    m_pLandEffect = object;
    if (auto* effect = dynamic_cast<L::CEffectObject*>(object)) {
      effect->m_pLoop->SetValue(false);
      effect->Update();
    }
  } else if (Is(part, "ItemName_Length")) {
    m_pNameLength = object;
  } else if (Is(part, "Help_Frame")) {
    m_pHelpFrame = object;
    for (L::IObject* child : ChildrenOf(object))
      child->SetVisible(true);
  } else if (Is(part, "Help_Button") && IsContainerKind(object->GetTypeID()) && !m_pHelpButton) {
    m_pHelpObject = object;
    // Count and place keep the help buttons' names apart: an object named Help in the layout for
    // card 2 of 3 gives Help_3_2.
    const std::string name = Formatted("%s_%d_%d", object->GetName() ? object->GetName() : "", m_iCount, m_iPlace);
    m_pHelpButton = new CButton(name.c_str(), object);
    m_pHelpButton->SetCallback(MakeButtonCallback([this] {
      if (m_pHelpFrame)
        m_pHelpFrame->SetVisible(!m_pHelpFrame->IsVisible());
    }));
    m_pHelpButton->SetVisible(false);
    if (m_addButton)
      m_addButton(m_pHelpButton);
  }
}

void CRewardsLayout::CLayout::CloneNames()
{
  L::CContainerObject* root = m_pLayout->GetRoot();
  // The loop reads one group and fills another, so adding clones does not disturb it. The clones
  // later show the gem amount while the original name fades out.
  for (L::IObject* original : Group(ItemName).GetTexts()) {
    L::IObject* clone = original->Clone();
    clone->SetName(Formatted("%s_Clone_%d", original->GetName(), int(m_nameClones.size()) + 1).c_str());
    root->InsertChild(clone, root->IndexOfChild(original) + 1);
    clone->Update();
    // It carries the glow properties its original was given.
    Group(ItemNameClone).Add(clone);
    m_nameClones.push_back(clone);
  }
}

Ulmara::CSpineAnimation* CRewardsLayout::CLayout::Animation() const
{
  auto* spine = dynamic_cast<L::CSpineAnimObject*>(m_pAnimation);
  return spine ? spine->GetAnimation() : nullptr;
}

bool CRewardsLayout::CLayout::Play(const std::string& name, bool loop)
{
  Ulmara::CSpineAnimation* animation = Animation();
  return animation && animation->SetAnimation(name.c_str(), loop, 0);
}

// A card without an exchange counts as finished from the start and waits only for its appear
// animation. An exchange card leaves m_bFinished alone until FinishExchange, which relies on Reset
// having cleared the flags of an earlier card.
void CRewardsLayout::CLayout::Appear(const SRewardCard& card, std::function<void()> done)
{
  m_done = std::move(done);
  if (L::IObject* root = GetRoot()) {
    root->SetVisible(true);
    // The host hides its children while it binds them; the card is drawn
    // only through its container.
    if (L::IObject* container = root->GetParent())
      container->SetVisible(true);
  }
  const bool refill = card.cardType == kRefillCard;
  if (card.exchange) {
    m_appearName = refill ? "appear_refill_exchange" : "appear_exchange";
    m_floatingName = refill ? "floating_refill_exchange" : "floating_exchange";
  } else {
    m_appearName = card.appear;
    m_floatingName = card.floating;
    m_bFinished = true;
  }
  if (Ulmara::CSpineAnimation* animation = Animation()) {
    m_pAnimation->SetVisible(true);
    animation->ClearEventListeners();
    const Ulmara::FunctionMember<CLayout, void, const RewardsLayoutListener&> listener(this, &CLayout::OnComplete);
    animation->SetCompleteListener(&listener, nullptr);
    if (!Play(m_appearName, false)) {
      // No end would ever come, and the reveal would wait for it forever.
      Platform::System::LogTagged("Rewards", "card animation \"%s\" missing; the card shows as appeared",
                                  m_appearName.c_str());
      Play(m_floatingName, true);
      // The done callback is not called on this path; CRewardsLayout::Appear checks the whole set
      // itself after its loop.
      m_bAppeared = true;
    }
    // A tiny step applies the new animation's first pose, so MakeItemVisual, which is called
    // later, reads slots that are already in place.
    animation->Update(kRewardsLayoutFirstStep);
    m_pAnimation->Update();
  } else {
    // Nothing to wait for.
    m_bAppeared = true;
  }
  if (auto* land = dynamic_cast<L::CEffectObject*>(m_pLandEffect)) {
    land->EmitterStart();
    land->SetVisible(true);
  }
}

// A looping animation completes on each turn, so m_bAppeared lets the appear animation count only
// once, and other names such as floating_exchange are ignored.
void CRewardsLayout::CLayout::OnComplete(const RewardsLayoutListener& params)
{
  const std::string name = params.entry && params.entry->animation ? params.entry->animation->Name() : "";
  if (name == m_appearName && !m_bAppeared) {
    Play(m_floatingName, true);
    m_bAppeared = true;
  } else if (name == "get_diamonds_exchange" || name == "get_diamonds_refill_exchange") {
    FinishExchange();
    return;
  } else {
    return;
  }
  if (m_done)
    m_done();
}

// Reached from OnComplete, or straight from Exchange when its animation is missing. The help
// button and its object are shown at this point, so the help comes with the exchanged gems.
void CRewardsLayout::CLayout::FinishExchange()
{
  Play("floating_exchanged_diamonds", true);
  m_bFinished = true;
  if (m_pHelpButton)
    m_pHelpButton->SetVisible(true);
  if (m_pHelpObject)
    m_pHelpObject->SetVisible(true);
  if (m_done)
    m_done();
}

void CRewardsLayout::CLayout::Exchange(const SRewardCard& card)
{
  const char* exchange = card.cardType == kRefillCard ? "get_diamonds_refill_exchange" : "get_diamonds_exchange";
  const bool playing = Play(exchange, false);
  // The texts on show fade out while the clone group takes over with the gem amount: a card worth
  // 25 gems ends up reading 25. The clone group is kept out of the fade because it is about to be
  // shown.
  for (int group = 0; group < kTextGroups; ++group)
    if (group != ItemNameClone && Group(group).IsShown())
      m_pGlow->StartFadeGroup(kRewardsLayoutGroupNames[group]);
  ShowGroup(ItemNameClone, std::to_string(card.gems));
  if (!playing) {
    Platform::System::LogTagged("Rewards", "card animation \"%s\" missing; the exchange ends at once", exchange);
    FinishExchange();
  }
}

// An empty text keeps the wording already there, which is how the Refilled and Upgraded groups are
// shown. The fade is reset because an Exchange for an earlier card may have faded this group out.
void CRewardsLayout::CLayout::ShowGroup(int group, const std::string& text)
{
  CRewardTextGroup& shown = Group(group);
  if (!text.empty())
    shown.SetText(text.c_str());
  m_pGlow->FindFadeGroup(kRewardsLayoutGroupNames[group])->Reset();
  shown.Show();
}

void CRewardsLayout::CLayout::ShowTexts(const SRewardCard& card, const CRewardsLayout& owner)
{
  // The item name wins over the amount. Both use the name texts, but only the name can move to the
  // long variant. A status other than Refilled or Upgraded shows nothing.
  if (!card.itemName.empty())
    ShowGroup(owner.ChooseNameGroup(card.itemName), card.itemName);
  else if (!card.amount.empty())
    ShowGroup(ItemName, card.amount);
  if (!card.usedIn.empty())
    ShowGroup(UsedIn, card.usedIn);
  if (card.status == "Refilled")
    ShowGroup(owner.IsRefilledTooLong() ? LongRefilled : Refilled, "");
  else if (card.status == "Upgraded")
    ShowGroup(owner.IsUpgradedTooLong() ? LongUpgraded : Upgraded, "");
}

// The clone joins the root's children and is listed as a follower of the named slot. FollowSlots
// moves it and RemoveClones removes it through that list, so an entry must not outlive its clone.
L::IObject* CRewardsLayout::CLayout::AddClone(L::IObject* original, const char* name, int index, const char* slot)
{
  L::CContainerObject* root = m_pLayout->GetRoot();
  L::IObject* clone = original->Clone();
  clone->SetName(name);
  root->InsertChild(clone, index);
  clone->Update();
  clone->SetVisible(true);
  m_followers.push_back({clone, slot});
  return clone;
}

void CRewardsLayout::CLayout::MakeItemVisual(const SRewardCard& card)
{
  L::CContainerObject* root = GetRoot() ? m_pLayout->GetRoot() : nullptr;
  if (!root || !card.itemObject)
    return;
  // FollowSlots scales from this size, so it must be set before the call at the end, which puts
  // the clones on their slots at once.
  m_baseSize = card.itemObject->GetSize();
  const int at = m_pAnimation ? root->IndexOfChild(m_pAnimation) : -1;
  // A refill shows its cupcakes on the five pies, behind the animation.
  if (card.cardType == kRefillCard && !card.exchange) {
    for (int k = 0; k < kCupcakeClones; ++k)
      m_cupcakeClones.push_back(AddClone(card.itemObject, Formatted("CupcakesClone%d", k).c_str(),
                                         at < 0 ? -1 : at + kCupcakeClones - k,
                                         Formatted("Pie%d", k + 1).c_str()));
  } else {
    m_pItemClone = AddClone(card.itemObject, "ItemClone", at < 0 ? -1 : at + 1, "item");
  }
  FollowSlots();
}

void CRewardsLayout::CLayout::FollowSlots()
{
  Ulmara::CSpineAnimation* animation = Animation();
  if (!animation)
    return;
  for (const SFollower& follower : m_followers) {
    const Platform::Spine::Slot* slot = animation->FindSlot(follower.slot.c_str());
    if (!slot)
      continue;
    float angle = 0.0f;
    Ulmara::Vector2 position, scale, size;
    Ulmara::RGBA colour;
    animation->GetSlotGeometry(*slot, angle, position, scale, size, colour);
    L::IObject* clone = follower.clone;
    // Only the height loses its sign: a base size of 80 by 60 at scale (0.5, -0.5) gives 40 by 30.
    clone->SetSize({m_baseSize.x * scale.x, m_baseSize.y * std::fabs(scale.y)});
    const L::IObject* parent = clone->GetParent();
    const Ulmara::Vector2 origin = parent ? parent->GetPosition() : Ulmara::Vector2{0.0f, 0.0f};
    clone->SetAngle(angle);
    clone->SetColor(colour);
    PlaceLayoutObject(clone, {position.x - origin.x, position.y - origin.y});
    clone->MarkDirty();
    clone->Update();
  }
}

// The glow runs even while the card is hidden, but a hidden animation or effect gets no tick from
// here.
void CRewardsLayout::CLayout::Update(float dt)
{
  m_pGlow->Update(dt);
  FollowSlots();
  if (m_pAnimation && m_pAnimation->IsVisible())
    m_pAnimation->Tick(dt);
  if (m_pLandEffect && m_pLandEffect->IsVisible())
    m_pLandEffect->Tick(dt);
}

void CRewardsLayout::CLayout::SetHelpTextRenderer(L::IObjectRenderer* renderer)
{
  if (!m_pHelpFrame)
    return;
  for (L::IObject* child : ChildrenOf(m_pHelpFrame))
    if (auto* text = dynamic_cast<L::CTextObject*>(child)) {
      text->SetRenderer(renderer);
      text->SetCachedGeometry(nullptr);
      return;
    }
}

// Removes the item clones only; the name clones stay until the destructor. Each clone goes through
// m_followers once, as m_pItemClone and m_cupcakeClones point at the same objects and are merely
// forgotten.
void CRewardsLayout::CLayout::RemoveClones()
{
  L::CContainerObject* root = m_pLayout ? m_pLayout->GetRoot() : nullptr;
  for (const SFollower& follower : m_followers)
    if (root)
      root->RemoveChild(follower.clone, true);
  m_followers.clear();
  m_pItemClone = nullptr;
  m_cupcakeClones.clear();
  m_baseSize = {0.0f, 0.0f};
}

void CRewardsLayout::CLayout::Reset()
{
  if (L::IObject* root = GetRoot())
    root->SetVisible(false);
  if (m_pAnimation)
    m_pAnimation->SetVisible(false);
  if (Ulmara::CSpineAnimation* animation = Animation()) {
    // Listeners go first, so clearing the animation cannot call back into a card being reset.
    // Clearing alone leaves the last pose standing, hence the return to the setup pose.
    animation->ClearEventListeners();
    animation->ClearAnimation();
    animation->SetToSetupPose();
  }
  for (auto& group : m_groups)
    group->Hide();
  RemoveClones();
  for (L::IObject* hidden : {m_pHelpFrame, m_pHelpObject, m_pLandEffect})
    if (hidden)
      hidden->SetVisible(false);
  if (m_pHelpButton)
    m_pHelpButton->SetVisible(false);
  m_done = nullptr;
  m_bAppeared = m_bFinished = false;
}

CRewardsLayout::CRewardsLayout(std::function<void()> allDone) : m_allDone(std::move(allDone)) {}

CRewardsLayout::~CRewardsLayout() = default;

CRewardsLayout::CLayout& CRewardsLayout::AddLayout(L::IObject* container, AddButton addButton)
{
  m_layouts.push_back(std::make_unique<CLayout>(container, std::move(addButton)));
  return *m_layouts.back();
}

// Places count from 1: the first of three cards uses the layout with count 3 and place 1.
CRewardsLayout::CLayout* CRewardsLayout::FindLayout(int count, int place) const
{
  for (const auto& layout : m_layouts)
    if (layout->m_iCount == count && layout->m_iPlace == place)
      return layout.get();
  return nullptr;
}

void CRewardsLayout::SetCards(const std::vector<SRewardCard>& cards)
{
  m_cards = cards;
  PrepareExchange(int(cards.size()));
}

void CRewardsLayout::PrepareExchange(int count) { m_exchanged.assign(size_t(std::max(count, 0)), false); }

void CRewardsLayout::Appear()
{
  const int count = int(m_cards.size());
  // CheckAllDone passes over null entries. With no cards, or with a layout missing, the set is
  // therefore reported done at once.
  m_shown.assign(m_cards.size(), nullptr);
  m_bAllDone = false;
  for (int i = 0; i < count; ++i)
    if (!FindLayout(count, i + 1)) {
      // Shown without some of its cards, the box would keep the player
      // waiting for taps on cards nobody sees.
      Platform::System::LogTagged("Rewards", "no card layout for card %d of %d; no card is shown", i + 1, count);
      m_bWaitingForTaps = true;
      CheckAllDone();
      return;
    }
  for (int i = 0; i < count; ++i) {
    CLayout* layout = FindLayout(count, i + 1);
    m_shown[size_t(i)] = layout;
    layout->Appear(m_cards[size_t(i)], [this] { CheckAllDone(); });
    layout->ShowTexts(m_cards[size_t(i)], *this);
    layout->MakeItemVisual(m_cards[size_t(i)]);
  }
  // Set before the check, since the callback may run inside it and then finds the flag already up.
  m_bWaitingForTaps = true;
  CheckAllDone();
}

void CRewardsLayout::CheckAllDone()
{
  if (m_bAllDone)
    return;
  for (const CLayout* layout : m_shown)
    if (layout && (!layout->m_bAppeared || !layout->m_bFinished))
      return;
  // Set before the call, so the callback does not run again if it leads back here.
  m_bAllDone = true;
  if (m_allDone)
    m_allDone();
}

// Starts at most one exchange per call, in card order. If cards 1 and 3 of three are to be
// exchanged, the first call takes card 1, the second card 3, and a third does nothing. A card
// still appearing is passed over and can be taken by a later call.
void CRewardsLayout::ExchangeNext()
{
  for (size_t i = 0; i < m_shown.size() && i < m_exchanged.size(); ++i) {
    CLayout* layout = m_shown[i];
    if (!layout || !m_cards[i].exchange || m_exchanged[i] || !layout->m_bAppeared)
      continue;
    // Marked first, because with its animation missing Exchange ends and calls back before it
    // returns.
    m_exchanged[i] = true;
    layout->Exchange(m_cards[i]);
    return;
  }
}

void CRewardsLayout::Reset()
{
  for (const auto& layout : m_layouts)
    layout->Reset();
  m_cards.clear();
  m_shown.clear();
  m_exchanged.clear();
  m_bWaitingForTaps = false;
  m_bAllDone = false;
}

void CRewardsLayout::Update(float dt)
{
  for (const auto& layout : m_layouts)
    layout->Update(dt);
}

// Measures in the layout for a single card, whichever layout will show the text. A given text is
// written into that layout's group and stays there; null measures the wording it already has.
// Without that layout or its length object, the text counts as fitting.
bool CRewardsLayout::IsTooLong(int group, const std::string* text) const
{
  CLayout* layout = FindLayout(1, 1);
  if (!layout || !layout->m_pNameLength)
    return false;
  CRewardTextGroup& measured = layout->Group(group);
  if (text)
    measured.SetText(text->c_str());
  return measured.IsTooWide(layout->m_pNameLength);
}

int CRewardsLayout::ChooseNameGroup(const std::string& name) const
{
  return IsTooLong(ItemName, &name) ? LongItemName : ItemName;
}

bool CRewardsLayout::IsRefilledTooLong() const { return IsTooLong(Refilled, nullptr); }

bool CRewardsLayout::IsUpgradedTooLong() const { return IsTooLong(Upgraded, nullptr); }

} // namespace Ovenfly
