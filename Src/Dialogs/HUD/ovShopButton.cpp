/*
 * Runs an offer button's countdown against the server clock. AddLayoutObject picks out the two
 * timer texts and keeps the long one's phrase as a template. SetEndTime then arms the countdown,
 * and each Update splits the time left, selects the matching set and rewrites that set's text.
 * m_bNoTimer gates all of this: while it is true, Update goes straight to the base class.
 */
#include "Src/Dialogs/HUD/ovShopButton.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovRandom.h"

namespace Ovenfly {

namespace {

constexpr int64_t kDay = 86400000, kHour = 3600000, kMinute = 60000, kSecond = 1000;

// The phrase with its integer conversions (%d, %i, %u, with flags and width)
// filled in order; anything else stays as written, so that a phrase never
// reads arguments it was not given.
std::string FillNumbers(const char* phrase, std::initializer_list<int> numbers)
{
  std::string out;
  const int* next = numbers.begin();
  for (const char* p = phrase ? phrase : ""; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      ++p;
      continue;
    }
    // Precision is not among the accepted characters, so "%.2d" stays as written.
    const char* end = p + 1;
    while (*end && std::strchr("-+ #0123456789", *end))
      ++end;
    // The length limit keeps the copied conversion within spec. Once the numbers run out, the
    // percent sign is copied and the rest follows as plain text.
    if ((*end == 'd' || *end == 'i' || *end == 'u') && next != numbers.end() && end - p < 16) {
      char spec[20];
      // Copies everything before the conversion letter and adds a d, so %i and %u are printed as
      // %d too. "%02d" with 5 gives "05".
      std::snprintf(spec, sizeof(spec), "%.*sd", int(end - p), p);
      char number[64];
      std::snprintf(number, sizeof(number), spec, *next++);
      out += number;
      p = end;
    } else {
      out += *p;
    }
  }
  return out;
}

// A null object gives false, so Update may ask about a timer the layout lacks.
bool HasPlainText(IObject* object)
{
  auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(object);
  return text && text->GetTextSource() && text->GetTextSource()->GetTypeID() == Ulmara::Layout::ITextSource::TYPE_PLAIN;
}

} // namespace

SRemainingTime GetRemainingTime(int64_t endMs)
{
  SRemainingTime left;
  IServerManager* server = g_pGameData ? g_pGameData->GetServerManager() : nullptr;
  // The server manager counts whole seconds.
  const int64_t now = server ? server->GetServerTime() * kSecond : 0;
  // For 93784000 ms left the divisions below give 1 day, 2 hours, 3 minutes and 4 seconds. At zero
  // or less the default value is returned, which is already marked expired.
  const int64_t r = endMs - now;
  if (r <= 0)
    return left;
  left.days = int32_t(r / kDay);
  left.hours = int32_t(r % kDay / kHour);
  left.minutes = int32_t(r % kHour / kMinute);
  left.seconds = int32_t(r % kMinute / kSecond);
  left.expired = false;
  return left;
}

CShopButton::CShopButton(const char* name, CGameData* game, const ButtonCallback* onExpired)
  : CInteractiveButton(name, game), m_pOnExpired(onExpired ? onExpired->Clone() : nullptr)
{
}

// Defined here because unique_ptr needs the full ITextSource type to delete it, and the header
// only declares that class.
CShopButton::~CShopButton() = default;

void CShopButton::AddLayoutObject(IObject* object)
{
  const char* part = GetPropertyUIButtonPart(object);
  if (object->GetTypeID() == Ulmara::Layout::OBJECT_SPINEANIM && std::strcmp(part, "IdleSpineAnim") == 0) {
    auto* array = new CSpineDataArray(1);
    array->AddElementFromRecord({object, 0.0f, 0.0f, m_scale.x, m_scale.y, WhileActive, 0, -1});
    m_idleSpines.PushBack(array);
    if (Ulmara::CSpineAnimation* animation = array->GetElement(0)->animation) {
      const int count = animation->GetAnimationCount();
      // Index 0 for fewer than two animations also keeps the modulo from dividing by zero.
      const int index = count < 2 ? 0 : Random() % count;
      if (const char* name = animation->GetAnimationName(index))
        animation->SetAnimation(name, true, 0);
    }
    return;
  }
  if (object->GetTypeID() == Ulmara::Layout::OBJECT_TEXT) {
    if (std::strcmp(part, "TimerShort") == 0) {
      m_pShortTimer = object;
    } else if (std::strcmp(part, "TimerLong") == 0) {
      m_pLongTimer = object;
      auto* text = static_cast<Ulmara::Layout::CTextObject*>(object);
      Ulmara::Layout::ITextSource* source = text->GetTextSource();
      if (source && source->GetTypeID() == Ulmara::Layout::ITextSource::TYPE_PHRASE) {
        // Cloned before the text is blanked, because Update fills the phrase again and again and
        // needs its placeholders intact. A text that is not a phrase leaves the template null, and
        // Update then never writes it.
        m_pLongFormat.reset(source->Clone());
        SetPlainText(object, "");
      }
    }
  }
  CInteractiveButton::AddLayoutObject(object);
}

void CShopButton::SetEndTime(int64_t endMs)
{
  if (endMs == 0) {
    m_bNoTimer = true;
    return;
  }
  m_iEndTime = endMs;
  const SRemainingTime left = GetRemainingTime(endMs);
  m_bNoTimer = left.expired;
  // Selects the set at once instead of waiting for the next Update.
  if (!left.expired)
    SelectSet(left.days >= 1 ? 1 : 0);
}

void CShopButton::Update(float seconds)
{
  if (!m_bNoTimer) {
    const SRemainingTime left = GetRemainingTime(m_iEndTime);
    if (left.expired) {
      // Set before the callback runs, so that a new end time given from inside it stays armed.
      m_bNoTimer = true;
      if (m_pOnExpired)
        m_pOnExpired->Invoke();
    } else if (left.days >= 1) {
      if (m_iRequestedSetId != 1)
        SelectSet(1);
      if (HasPlainText(m_pLongTimer) && m_pLongFormat)
        SetPlainText(m_pLongTimer, FillNumbers(m_pLongFormat->GetText(), {left.days, left.hours, left.minutes}).c_str());
    } else {
      if (m_iRequestedSetId != 0)
        SelectSet(0);
      if (HasPlainText(m_pShortTimer)) {
        char text[48];
        std::snprintf(text, sizeof(text), "%02d : %02d : %02d", left.hours, left.minutes, left.seconds);
        SetPlainText(m_pShortTimer, text);
      }
    }
  }
  CInteractiveButton::Update(seconds);
}

} // namespace Ovenfly
