/*
 * Shows the daily bonus calendar, pays the day's reward and animates the payout. BeforeLoad fixes
 * the day and resets the animation, Sort distributes the layout's objects over four draw lists,
 * and BuildFromLayout turns these into render arrays and works out the amounts. OnShow pays at
 * once, so the counters that Update runs afterwards are display only. Update goes through
 * appearing, coins, gems and collecting, and Render turns that progress into the alpha of each
 * list. The order BeforeLoad, BuildFromLayout, OnShow matters, because each step uses the day or
 * the amounts left by the one before.
 */
#include "Src/Dialogs/Menu/ovWelcomeDialog.h"

#include <cmath>
#include <string>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Particles/Particles.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameConfig.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Managers/ovAchievementManager.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "tinyxml2.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using Ulmara::MagicParticles::CEmitter;

// The week view's common objects, the last day of the week and the view for
// day 8 and after.
constexpr int kCommonId = 0;
constexpr int kLastWeekDay = 7;
constexpr int kLaterDaysId = 8;
constexpr float kFastForwardStep = 0.097f;
constexpr int kFastForwardSteps = 10;
constexpr float kEffectSettleShare = 0.9f;

// The emitter waits stopped, without particles, until it is restarted.
void Kill(CEmitter* emitter)
{
  if (!emitter)
    return;
  emitter->m_iState = CEmitter::kStopped;
  Platform::Particles::Magic_Stop(emitter->m_iHandle);
}

void WelcomeDialogPause(CEmitter* emitter)
{
  // A stopped emitter is left alone, so pausing can't turn a killed effect into a paused one.
  if (emitter && emitter->m_iState == CEmitter::kPlaying)
    emitter->m_iState = CEmitter::kPaused;
}

void WelcomeDialogShowNumber(IObject* text, int value) { SetPlainText(text, std::to_string(value).c_str()); }

} // namespace

SWelcomeBonus ReadWelcomeBonus()
{
  using tinyxml2::XMLElement;
  SWelcomeBonus bonus;
  const XMLElement* root = RequireXmlDocument(kGameConfig)->FirstChildElement();
  const XMLElement* table = root ? root->FirstChildElement("WelcomeBackBonus") : nullptr;
  Xml::ForEachChild(table, "Day", [&](const XMLElement* day) {
    const int nr = Xml::Int(day, "Nr");
    if (nr < 1 || nr > 8)
      return;
    bonus.coins[size_t(nr - 1)] = Xml::Int(day, "AddCoins");
    if (nr == 7)
      bonus.gems7 = Xml::Int(day, "AddGems");
    else if (nr == 8)
      bonus.gems8 = Xml::Int(day, "AddGems");
  });
  return bonus;
}

void FastForwardEmitter(CEmitter* emitter)
{
  if (!emitter)
    return;
  emitter->Restart();
  const float step = kFastForwardStep * emitter->GetDuration();
  for (int i = 0; i < kFastForwardSteps; ++i)
    emitter->Update(step);
  // Paused rather than stopped, so that the emitter stays at the moment it has reached.
  WelcomeDialogPause(emitter);
}

// The bonus table is read once and kept for the life of the dialog, while the day is read again in
// BeforeLoad.
CWelcomeDialog::CWelcomeDialog(CGameData* gameData)
  : CBaseDialogNode("Welcome_Dialog", EDialogID::Welcome, gameData), m_bonus(ReadWelcomeBonus())
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CWelcomeDialog::~CWelcomeDialog()
{
  for (auto& list : m_lists)
    DeleteArrays(list);
}

void CWelcomeDialog::BeforeLoad()
{
  // Sort, the text rules, Update and Render all work from this copy, so the view keeps one day
  // even if the owner's count changes meanwhile.
  m_iDay = m_pOwner ? m_pOwner->GetConsecutiveDays() : 0;
  m_pDayEffect.reset();
  m_bCollectStarted = false;
  // Settled means that no collect effect is running; StartCollect is what clears it.
  m_bEffectSettled = true;
  m_fAppear = m_fCollect = 0.0f;
  // ApplyTextRules sets the amounts and speeds during the build, so this reset has to come before
  // it.
  m_fCoinsLeft = m_fGemsLeft = 0.0f;
  m_fCoinSpeed = m_fGemSpeed = 0.0f;
  m_fCoinFraction = m_fGemFraction = 0.0f;
  m_fCoinSoundTimer = 0.0f;
  m_fEffectTimer = 0.0f;
}

void CWelcomeDialog::Place(IObject* object, int list, SSorted& sorted, Vector2 at)
{
  // ListNone is 4 and fails this test, which is how a rule drops an object from the view.
  if (list >= ListA && list <= ListD)
    sorted.lists[size_t(list)].emplace_back(object, at.x, at.y, 1.0f, 1.0f);
}

void CWelcomeDialog::MakeDayEffect(IObject* object)
{
  m_pDayEffect = std::make_unique<SEffectElement>();
  m_pDayEffect->object = object;
  m_pDayEffect->emitter = AcquireEffectEmitter(object, m_pDayEffect->file);
  if (CEmitter* emitter = m_pDayEffect->emitter) {
    // Restarted and killed at once, so the emitter waits without particles until StartCollect or
    // the OK click restarts it.
    emitter->Restart();
    Kill(emitter);
  }
}

// Writes the object's text, picks its list and, for today's live numbers, arms the counters that
// Update runs. With forcedList the caller has already chosen the list: only the text matters then,
// the answer is ignored and no counter is armed.
int CWelcomeDialog::ApplyTextRules(IObject* object, bool forcedList)
{
  const int id = GetPropertyUIID(object);
  const char* part = GetPropertyUIWelcomeScreenPart(object);
  const bool idle = Is(GetPropertyUIWelcomeScreenState(object), "Idle");
  // After day 7 there is a single view, so all its texts count as today's.
  const bool today = id == m_iDay || m_iDay > kLastWeekDay;
  if (Is(part, "Day_Name")) {
    auto* text = dynamic_cast<L::CTextObject*>(object);
    // The layout's own text serves as the format for the number. On day 12 the view's objects have
    // id 8, but the name is filled with 12.
    const std::string format = text && text->GetText() ? text->GetText() : "";
    SetPlainText(object, FormatNumbers(format.c_str(), {m_iDay > kLastWeekDay ? m_iDay : id}).c_str());
    return today ? ListB : ListA;
  }
  if (Is(part, "Day_Value")) {
    const int coins = m_bonus.CoinsOf(id);
    WelcomeDialogShowNumber(object, coins);
    if (!today)
      return ListA;
    if (idle)
      return ListC;
    if (!forcedList) {
      m_pCoinCounter = object;
      // The speed equals the amount, so any total counts up in about one second: 500 coins run at
      // 500 per second.
      m_fCoinsLeft = m_fCoinSpeed = float(coins);
    }
    return ListB;
  }
  if (Is(part, "Day_Gems_Value")) {
    const int gems = id == kLaterDaysId ? m_bonus.gems8 : m_bonus.gems7;
    WelcomeDialogShowNumber(object, gems);
    // Before day 7 the gems are just a preview, drawn as fixed text.
    if (m_iDay < kLastWeekDay)
      return ListA;
    // Drops the idle copy from the later-days view. On day 7 Sort has already forced ListC for it
    // and ignores this answer.
    if (idle)
      return ListNone;
    if (!forcedList) {
      m_pGemCounter = object;
      // Blank until Update has counted one whole gem, so neither a zero nor the full total shows
      // early.
      SetPlainText(object, "");
      m_fGemsLeft = m_fGemSpeed = float(gems);
    }
    return ListB;
  }
  return ListA;
}

// Chooses what to draw for the current day and where. Containers and effects are handled first,
// then the later-days view, today's cell, past cells, future cells and tomorrow's extras. Anything
// that no branch places is not drawn.
void CWelcomeDialog::Sort(IObject* object, SSorted& sorted)
{
  const int day = m_iDay;
  const int id = GetPropertyUIID(object);
  const char* state = GetPropertyUIWelcomeScreenState(object);
  const char* part = GetPropertyUIWelcomeScreenPart(object);
  if (IsContainerKind(object->GetTypeID())) {
    // Days up to 7 use the common containers with id 0, later days those with id 8. On day 3 a
    // container with id 8 is skipped.
    const bool inView = (id == kCommonId && day < kLaterDaysId) || (id == kLaterDaysId && day >= kLaterDaysId);
    if (!inView)
      return;
    const Vector2 at = object->GetPosition();
    if (Is(part, "Button_Ok")) {
      // Only a marker for the button's place in the drawing order. CreateGroupArray recognises the
      // flag and points the array at the button's own arrays.
      sorted.lists[ListA].emplace_back(object, at.x, at.y, 1.0f, 1.0f, 0, kButtonFlag);
      if (!m_pOk) {
        m_pOk = CreateButton("Button_OK", object, int(EUserEventType::CloseDialog), nullptr);
        m_pOk->SelectSet(1);
      }
      return;
    }
    for (IObject* child : ChildrenOf(object))
      if (AcceptLayoutObject(child))
        Place(child, ListA, sorted, at);
    return;
  }
  if (Is(part, "Effect")) {
    if (day >= kLaterDaysId)
      return;
    // A past day's effect joins ListA and is fast-forwarded after the build. Today's is kept
    // apart, because it has to wait for the counters, and a future day's is left out.
    if (id < day)
      Place(object, ListA, sorted);
    else if (id == day)
      MakeDayEffect(object);
    return;
  }
  if (day >= kLaterDaysId) {
    if (id == kLaterDaysId)
      Place(object, ApplyTextRules(object, false), sorted);
    return;
  }
  const bool isIdle = Is(state, "Idle"), isActive = Is(state, "Active"), isInactive = Is(state, "Inactive");
  const bool lock = Is(part, "Tomorrow_Lock");
  if (id == day) {
    // Today's cell: its looks stay in their fade lists.
    int list = ListNone;
    // Idle looks fade in on collecting, the active background fades in on opening, and inactive
    // looks and the lock fade out then. An active object with a part name gets no forced list, so
    // that the text rules can arm its counter.
    if (isIdle)
      list = ListC;
    else if (isActive && !*part)
      list = ListB;
    else if (isInactive || lock)
      list = ListD;
    if (list != ListNone) {
      // Called for the text alone; the list is already decided.
      ApplyTextRules(object, true);
      Place(object, list, sorted);
    } else if (isActive) {
      Place(object, ApplyTextRules(object, false), sorted);
    }
    return;
  }
  if (id < day) {
    // Past cells keep only their idle look. Common objects have id 0 and so also come through here
    // from day 1 on.
    if (isIdle || id == kCommonId)
      Place(object, ApplyTextRules(object, false), sorted);
    return;
  }
  // The remaining days of the week show only their locked look.
  if (id <= kLastWeekDay && (isInactive || lock)) {
    Place(object, ApplyTextRules(object, false), sorted);
    return;
  }
  // On day 3 this is id 4, on day 7 it is id 8. The lock is tested again below because id 8 lies
  // outside the week handled above.
  const bool tomorrow = id == day + 1 || (day == kLastWeekDay && id == kLaterDaysId);
  if (tomorrow && (Is(part, "Tomorrow_BG") || lock || Is(part, "Tomorrow_Name")))
    Place(object, ApplyTextRules(object, false), sorted);
}

bool CWelcomeDialog::BuildFromLayout()
{
  // What the day grants does not depend on the view: a missing layout still
  // grants it.
  const int tableDay = m_iDay > kLaterDaysId ? kLaterDaysId : m_iDay;
  // Day 12 is clamped to 8 and takes that row's coins. Gems follow the same split: gems8 from day
  // 8, gems7 on day 7 and none before.
  m_fCoinsGranted = float(m_bonus.CoinsOf(tableDay));
  m_fGemsGranted = m_iDay >= kLaterDaysId ? float(m_bonus.gems8) : m_iDay == kLastWeekDay ? float(m_bonus.gems7) : 0.0f;
  L::CLayout2D* layout = GetLayout();
  if (!layout || !layout->GetRoot())
    return false;
  SSorted sorted;
  for (IObject* object : layout->GetRoot()->GetChildren())
    if (AcceptLayoutObject(object))
      Sort(object, sorted);
  // Built only after all objects are sorted, because CreateGroupArray needs m_pOk to exist for the
  // flagged element.
  for (size_t i = 0; i < m_lists.size(); ++i)
    BuildRenderArrays(sorted.lists[i], m_lists[i]);
  // Past days show their finished effect.
  ForEachArray(m_lists[ListA], [this](CRenderDataArray* array) {
    // Other kinds of array give null here, and the loop condition then skips them.
    auto* effects = dynamic_cast<CEffectDataArray*>(array);
    for (int i = 0; effects && i < effects->m_iCapacity; ++i) {
      SEffectElement* element = effects->GetElement(i);
      if (element && element->object && m_iDay < kLaterDaysId && GetPropertyUIID(element->object) < m_iDay &&
          Is(GetPropertyUIWelcomeScreenPart(element->object), "Effect"))
        FastForwardEmitter(element->emitter);
    }
  });
  m_bClosed = false;
  return true;
}

// Wraps the OK button's own arrays instead of creating new ones. The flag on the result tells
// RenderArray to draw the button and SetOffset to leave it alone.
CRenderDataArray* CWelcomeDialog::CreateGroupArray(const std::vector<SRenderElement>* group, int kind)
{
  if (group && !group->empty() && IsContainerKind(kind) && (group->front().flags & kButtonFlag) && m_pOk) {
    auto* array = new CRenderListData(&m_pOk->m_allArrays);
    array->m_iFlags = kButtonFlag;
    return array;
  }
  return CreateRenderArray(group, kind);
}

void CWelcomeDialog::PlayCounterSound()
{
  if (m_pOwner)
    m_pOwner->GetSoundLoader()->PlayUISound(Sound_Money_Counter, 0);
}

void CWelcomeDialog::OnShow()
{
  IHUD* hud = m_pOwner ? m_pOwner->GetHUD() : nullptr;
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  if (!m_pOwner)
    return;
  m_pOwner->GetSoundLoader()->PlayUISound(Sound_Claim_Bonus, 0);
  if (SSaveData* data = m_pOwner->GetSaveData()) {
    data->lastDailyVisit.SetToGameTime();
    data->consecutiveDays = m_pOwner->GetConsecutiveDays();
    m_pOwner->SetSaveDirty();
  }
  Grant();
}

// Pays the full amounts at once, without waiting for the counters or the OK click. It uses
// m_pOwner unchecked, so callers have to test it first, as OnShow does.
void CWelcomeDialog::Grant()
{
  const int coins = int(m_fCoinsGranted), gems = int(m_fGemsGranted);
  if (auto* achievements = dynamic_cast<CAchievementManager*>(m_pOwner->GetAchievementsMan()))
    achievements->OnDailyReward(m_iDay, coins, gems);
  auto* hud = dynamic_cast<CHUD*>(m_pOwner->GetHUD());
  if (m_fCoinsGranted > 0.0f) {
    m_pOwner->AddCoins(coins, true, false);
    // Only the animation depends on the HUD; the coins are already added.
    if (hud) {
      hud->StartCoinCountDown(coins);
      hud->PlayEarnEffects(true, false);
    }
  }
  if (m_fGemsGranted > 0.0f) {
    m_pOwner->AddGems(gems, true, false);
    if (hud) {
      hud->StartGemCountDown(gems);
      hud->PlayEarnEffects(false, true);
    }
  }
  if (CCurrencyManager* wallet = m_pOwner->GetCurrencyManager())
    wallet->SendDailyUsed(false, m_iDay);
}

void CWelcomeDialog::StartCollect()
{
  // Needs an effect for today. Without one, as from day 8 on, the collect fade never starts and
  // the active look stays.
  if (!m_pDayEffect)
    return;
  if (m_pDayEffect->emitter)
    m_pDayEffect->emitter->Restart();
  m_fEffectTimer = 0.0f;
  m_bCollectStarted = true;
  m_bEffectSettled = false;
}

void CWelcomeDialog::Update(float dt)
{
  if (m_iDay < kLaterDaysId && m_fAppear < 1.0f) {
    // At a rate of 3 the fade takes a third of a second, and the early return holds the counters
    // back until it is done. From day 8 on there is no fade.
    m_fAppear = std::min(1.0f, m_fAppear + kFadeRate * dt);
    return;
  }
  if (m_fCoinsLeft > 0.0f) {
    m_fCoinSoundTimer += dt;
    const float before = m_fCoinsLeft;
    m_fCoinsLeft -= m_fCoinSpeed * dt;
    if (m_fCoinsLeft <= 0.0f) {
      m_fCoinsLeft = 0.0f;
      // On day 7 the gems still have to be counted, so collecting waits for them.
      if (m_iDay < kLastWeekDay)
        StartCollect();
    }
    // Adds what was really counted in this frame, after the clamp at zero, and keeps only the part
    // below one coin. OnPointerUp relies on that.
    m_fCoinFraction += before - m_fCoinsLeft;
    m_fCoinFraction -= std::floor(m_fCoinFraction);
    if (m_pCoinCounter)
      WelcomeDialogShowNumber(m_pCoinCounter, int(m_fCoinsGranted - m_fCoinsLeft));
    // A long frame catches up: 0.5 s at an interval of 0.2 plays two sounds and carries 0.1 over.
    while (m_fCoinSoundTimer > kSoundInterval) {
      m_fCoinSoundTimer -= kSoundInterval;
      PlayCounterSound();
    }
  } else if (m_iDay >= kLastWeekDay && m_fGemsLeft > 0.0f) {
    const float before = m_fGemsLeft;
    m_fGemsLeft = std::max(0.0f, m_fGemsLeft - m_fGemSpeed * dt);
    m_fGemFraction += before - m_fGemsLeft;
    while (m_fGemFraction >= 1.0f) {
      // Removes all whole gems together, so a frame that counts 2.4 gems plays one sound and
      // carries 0.4.
      m_fGemFraction -= std::floor(m_fGemFraction);
      PlayCounterSound();
    }
    if (m_fGemsLeft < 1.0f)
      StartCollect();
    const int shown = int(m_fGemsGranted - m_fGemsLeft);
    if (shown > 0 && m_pGemCounter)
      WelcomeDialogShowNumber(m_pGemCounter, shown);
  }
  if (m_pDayEffect && !m_bEffectSettled) {
    CEmitter* emitter = m_pDayEffect->emitter;
    if (emitter)
      emitter->Update(dt);
    m_fEffectTimer += dt;
    // An effect of 2 seconds is paused after 1.8. Without an emitter the limit is 0, so it settles
    // on the first frame with time in it.
    if (m_fEffectTimer > kEffectSettleShare * (emitter ? emitter->GetDuration() : 0.0f)) {
      WelcomeDialogPause(emitter);
      m_bEffectSettled = true;
    }
  }
  if (m_bCollectStarted && m_fCollect < 1.0f)
    m_fCollect = std::min(1.0f, m_fCollect + kFadeRate * dt);
}

void CWelcomeDialog::RenderArray(CRenderDataArray* array, int alpha)
{
  if (!array)
    return;
  const auto a = uint8_t(alpha);
  if (auto* sprites = dynamic_cast<CSpriteDataArray*>(array)) {
    // Only sprites whose alpha differs are marked as changed, so a list at a steady alpha is not
    // touched again in each frame.
    for (int i = 0; i < sprites->m_iCapacity; ++i)
      if (SSpriteElement* sprite = sprites->GetElement(i); sprite && sprite->color.a != a) {
        sprite->color.a = a;
        sprite->geometryChanged = true;
      }
    sprites->Render();
  } else if (auto* texts = dynamic_cast<CTextDataArray*>(array)) {
    for (int i = 0; i < texts->m_iCapacity; ++i)
      if (STextElement* text = texts->GetElement(i); text && text->object)
        text->object->SetColorAlphaI(a);
    texts->Render();
  } else if (dynamic_cast<CEffectDataArray*>(array)) {
    array->Render();
  } else if (array->m_iFlags & kButtonFlag) {
    if (m_pOk)
      m_pOk->Draw();
  } else if (IsContainerKind(array->m_iObjectKind)) {
    // Sort puts a container's children in ListA, which is drawn at 255, so nested arrays need no
    // fade of their own.
    ForEachArray(array->m_children, [this](CRenderDataArray* child) { RenderArray(child, 255); });
  }
}

void CWelcomeDialog::RenderList(Ulmara::CList<CRenderDataArray*>& list, int alpha)
{
  ForEachArray(list, [this, alpha](CRenderDataArray* array) { RenderArray(array, alpha); });
}

// ListA is drawn fully. The others cross-fade twice: D gives way to B while the dialog appears,
// then B to C while the day is collected. At m_fCollect 0.25, C is drawn with alpha 63 and B with
// 191.
void CWelcomeDialog::Render()
{
  if (!m_bVisible)
    return;
  RenderList(m_lists[ListA], 255);
  if (m_iDay >= kLaterDaysId) {
    RenderList(m_lists[ListB], 255);
  } else if (m_bCollectStarted) {
    RenderList(m_lists[ListC], int(m_fCollect * 255.0f));
    RenderList(m_lists[ListB], int((1.0f - m_fCollect) * 255.0f));
  } else {
    RenderList(m_lists[ListB], int(m_fAppear * 255.0f));
    RenderList(m_lists[ListD], int((1.0f - m_fAppear) * 255.0f));
  }
  if (m_pDayEffect) {
    // Today's effect is not in m_lists, so SetOffset doesn't move it. The offset is added for this
    // draw only and then taken back, or it would add up frame after frame.
    const Vector2 saved = m_pDayEffect->position;
    m_pDayEffect->position = {saved.x, saved.y + m_fVerticalOffset};
    RenderEffectElement(*m_pDayEffect);
    m_pDayEffect->position = saved;
  }
}

bool CWelcomeDialog::OnPointerUp(const Vector2& point)
{
  CButtonNode* button = ReleasedButton(point);
  if (!button)
    return false;
  if (button != m_pOk)
    return true;
  // Blanks a count that is still at least one coin short. Once the count is done, only a fraction
  // below 1 is left, so the final number stays.
  if (m_fCoinsLeft + m_fCoinFraction >= 1.0f && m_pCoinCounter)
    SetPlainText(m_pCoinCounter, "");
  if (m_iDay >= kLastWeekDay && m_fGemsLeft + m_fGemFraction >= 1.0f && m_pGemCounter)
    SetPlainText(m_pGemCounter, "");
  // Takes today's effect straight to its finished look, even if the counters had not started it
  // yet.
  if (m_pDayEffect)
    FastForwardEmitter(m_pDayEffect->emitter);
  return true;
}

void CWelcomeDialog::OnClosed()
{
  g_fAutoSaveTimer = kCloseSaveDelay;
  if (IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr)
    dialogs->TryShowHolidayDailyBonus();
}

void CWelcomeDialog::Clear()
{
  CBaseDialogNode::Clear();
  for (auto& list : m_lists)
    DeleteArrays(list);
  // These pointed into the button list and the layout. The null m_pOk also makes the next Sort
  // create a new button.
  m_pOk = nullptr;
  m_pCoinCounter = m_pGemCounter = nullptr;
  m_pDayEffect.reset();
}

void CWelcomeDialog::SetOffset(const Vector2& offset)
{
  // Arrays move by the difference, so setting the same offset twice moves nothing. It has to be
  // taken before the base stores the new offset.
  const Vector2 delta{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  m_fVerticalOffset = offset.y;
  for (auto& list : m_lists)
    ForEachArray(list, [delta](CRenderDataArray* array) {
      // The OK button moves with the base's buttons.
      if (!(array->m_iFlags & kButtonFlag))
        array->MoveBy(delta);
    });
}

} // namespace Ovenfly
