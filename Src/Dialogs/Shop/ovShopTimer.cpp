/*
 * Counts an offer down in one of two texts, chosen by whether a full day is left. The setters bind
 * layout objects and collect them in one list, which Show and Hide switch together. SetEndTime
 * starts the countdown, and Update rewrites the text until the end time passes, then hides
 * everything.
 */
#include "Src/Dialogs/Shop/ovShopTimer.h"

#include <cstdio>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"

namespace Ovenfly::Shop {

namespace L = Ulmara::Layout;

namespace {

constexpr uint64_t kDayMs = 86400000, kHourMs = 3600000, kMinuteMs = 60000, kSecondMs = 1000;

void DropTextLayout(L::IObject* object)
{
  if (auto* text = dynamic_cast<L::CTextObject*>(object))
    text->SetCachedGeometry(nullptr);
}

} // namespace

CShopTimer::CShopTimer(std::string shortFormat) : m_shortFormat(std::move(shortFormat)) {}

uint64_t CShopTimer::Now() const
{
  if (m_clock)
    return m_clock();
  const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  return backend ? backend->GetServerTime() : 0;
}

void CShopTimer::SetShortText(L::IObject* text)
{
  if (m_pShortText || !text)
    return;
  m_pShortText = text;
  DropTextLayout(text);
  m_objects.push_back(text);
}

void CShopTimer::SetLongText(L::IObject* text)
{
  auto* object = dynamic_cast<L::CTextObject*>(text);
  if (m_pLongText || !object)
    return;
  m_pLongText = text;
  DropTextLayout(text);
  // The phrase is taken before the text is blanked; the other order would give Take an emptied
  // object.
  m_longFormat.Take(text);
  SetPlainText(text, "");
  m_objects.push_back(text);
}

void CShopTimer::SetBackground(L::IObject* sprite)
{
  if (m_pBackground || !sprite)
    return;
  m_pBackground = sprite;
  m_objects.push_back(sprite);
}

void CShopTimer::SetAnimation(L::IObject* spine)
{
  if (m_pAnimation || !spine)
    return;
  m_pAnimation = spine;
  if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
    animation->SetAnimation(GetPropertyAnimationName(spine), true, 0);
  m_objects.push_back(spine);
}

void CShopTimer::SetEndTime(uint64_t endTime)
{
  // An end time already past is not caught here: the timer shows, and the next Update hides it.
  if (endTime == 0 || endTime == Now()) {
    Hide();
    m_bExpired = true;
    return;
  }
  m_uEndTime = endTime;
  Show();
  m_bExpired = false;
}

CShopTimer::SRemaining CShopTimer::Split(uint64_t endTime, uint64_t now)
{
  SRemaining left;
  // Tested before the subtraction, which would wrap round to a huge unsigned value.
  if (endTime <= now)
    return left;
  // With 93784000 ms left this gives 1 day, 2 hours, 3 minutes and 4 seconds. With 500 ms left all
  // four are 0 but done is false, so the timer still runs.
  const uint64_t d = endTime - now;
  left.days = int(d / kDayMs);
  left.hours = int(d % kDayMs / kHourMs);
  left.minutes = int(d % kHourMs / kMinuteMs);
  left.seconds = int(d % kMinuteMs / kSecondMs);
  left.done = false;
  return left;
}

CShopTimer::SRemaining CShopTimer::GetRemaining() const { return Split(m_uEndTime, Now()); }

void CShopTimer::Update(float dt)
{
  // Comes before the expiry test, so the animation advances even when the countdown is over.
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pAnimation))
    animation->Update(dt);
  if (m_bExpired)
    return;
  const SRemaining left = GetRemaining();
  if (left.done) {
    m_bExpired = true;
    Hide();
    return;
  }
  // Exactly 24 hours left still uses the long phrase; one millisecond less switches to the short
  // text.
  const bool shortForm = left.days < 1;
  if (m_pLongText)
    SetObjectVisible(m_pLongText, !shortForm);
  if (m_pShortText)
    SetObjectVisible(m_pShortText, shortForm);
  if (shortForm && ShowsPlainText(m_pShortText)) {
    char text[64];
    // The format must match three int arguments; a result over 63 characters is cut.
    std::snprintf(text, sizeof text, m_shortFormat.c_str(), left.hours, left.minutes, left.seconds);
    SetPlainText(m_pShortText, text);
  } else if (!shortForm && ShowsPlainText(m_pLongText)) {
    // The phrase comes from the layout: only its "%d" are filled.
    SetPlainText(m_pLongText, FormatNumbers(m_longFormat.Get().c_str(), {left.days, left.hours, left.minutes}).c_str());
  }
}

void CShopTimer::Hide()
{
  for (L::IObject* object : m_objects)
    SetObjectVisible(object, false);
  m_bExpired = true;
}

void CShopTimer::Show()
{
  for (L::IObject* object : m_objects)
    SetObjectVisible(object, true);
}

// Show, Hide and Update all change visibility through this virtual method, so a subclass can alter
// it in one place.
void CShopTimer::SetObjectVisible(L::IObject* object, bool visible) { object->SetVisible(visible); }

} // namespace Ovenfly::Shop
