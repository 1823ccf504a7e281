/*
 * Keeps a customer's orders and plays the animations of its Spine object. Every animation goes
 * through PlayAnimation, which does nothing while no Spine animation is attached or the name is
 * unknown to it, so callers need not check. The mood methods pick a name from the lists of the
 * customer type and hand it on through PlayOneOf.
 */
#include "Src/Game/ovCustomer.h"

#include <cstring>

#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/EventTimeline.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovRestaurantUIParts.h"

namespace Ovenfly {
namespace {

const std::vector<std::string>* ListOf(const std::map<int, std::vector<std::string>>& map, int key)
{
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

} // namespace

CCustomer::CCustomer(int, SCustomerType* type) : m_pType(type) {}

CCustomer::~CCustomer()
{
  // The renderer is deleted through the object while that still exists, and then detached, so the
  // object is not destroyed holding a dead pointer.
  if (m_pSpine) {
    delete m_pSpine->GetRenderer();
    m_pSpine->SetRenderer(nullptr);
    delete m_pSpine;
  }
}

void CCustomer::AttachSpine(Ulmara::Layout::IObject* spine, IRestaurantUIParts* ui)
{
  m_pSpine = spine;
  if (spine && ui)
    ui->DressCustomerSpine(spine, m_fLighten);
}

void CCustomer::RequestResources()
{
  m_bResourcesRequested = true;
  if (m_pSpine)
    RequestObjectResource(m_pSpine);
}

void CCustomer::AddRequest(CDish* dish)
{
  if (!dish)
    return;
  // The special request stays out of m_requests, so CountOpenRequests does not count it. A second
  // such dish replaces the first.
  if (dish->m_bHasLimitedComponent) {
    m_pSpecialRequest = dish;
    m_bHasSpecialRequest = true;
    return;
  }
  m_requests.push_back({1, dish});
}

int CCustomer::CountOpenRequests() const
{
  int open = 0;
  for (const SCustomerRequest& request : m_requests)
    open += request.open ? 1 : 0;
  return open;
}

Ulmara::CSpineAnimation* CCustomer::GetAnimation() const
{
  auto* spine = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(m_pSpine);
  return spine ? spine->GetAnimation() : nullptr;
}

float CCustomer::GetEventTime(const char* animationName, const char* event) const
{
  Ulmara::CSpineAnimation* animation = GetAnimation();
  const Platform::Spine::Animation* found = animation && animationName ? animation->FindAnimation(animationName) : nullptr;
  // The duration is the divisor below, so an animation of no length answers 0 here.
  if (!found || !event || found->Duration() <= 0.0f)
    return 0.0f;
  for (const auto& timeline : found->Timelines()) {
    const auto* events = dynamic_cast<const Platform::Spine::EventTimeline*>(timeline.get());
    if (!events)
      continue;
    // A key at 0.5 seconds in an animation of 2 seconds gives 0.25. The first match in timeline
    // order is returned.
    for (const Platform::Spine::Event& key : events->Keys())
      if (key.data && key.data->name == event)
        return key.time / found->Duration();
  }
  return 0.0f;
}

void CCustomer::PlayAnimation(const char* name, bool loop, const char* startEvent)
{
  Ulmara::CSpineAnimation* animation = GetAnimation();
  if (!animation || !name || !animation->DoesAnimationExist(name))
    return;
  // The animation has to be set before Update, which moves on whatever is playing.
  animation->SetAnimation(name, loop, 0);
  if (startEvent && *startEvent)
    // The fraction is used as seconds, as the characters were authored.
    animation->Update(GetEventTime(name, startEvent));
}

void CCustomer::PlayOneOf(const std::vector<std::string>* names)
{
  if (!names || names->empty())
    return;
  // A single name needs no draw, so the random sequence moves on only when there is a choice.
  const size_t index = names->size() >= 2 ? size_t(Random()) % names->size() : 0;
  PlayAnimation((*names)[index].c_str(), false, "");
}

void CCustomer::PlayMoodAnimation(int, int mood)
{
  if (m_iNoMoodAnimations || !m_pType)
    return;
  PlayOneOf(ListOf(m_pType->moodAnimations, mood));
}

void CCustomer::PlayMoodTransition(int from, int to)
{
  if (!m_pType)
    return;
  // Both maps are keyed by the lower of the two moods: 1 to 3 looks up downTransitions at 1, and 3
  // to 1 looks up upTransitions at 1.
  PlayOneOf(from < to ? ListOf(m_pType->downTransitions, from) : ListOf(m_pType->upTransitions, to));
}

} // namespace Ovenfly
