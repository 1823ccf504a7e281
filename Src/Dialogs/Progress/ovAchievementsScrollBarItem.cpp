/*
 * Holds one row of the list: the arrays drawn for each state, the claim button, and the
 * achievement content shown in them. Refresh derives the state from the save record, and drawing,
 * texts and button visibility all follow that state. Content can be swapped between rows while
 * arrays, button and place stay, so Refresh and RefreshTexts are needed after a swap to bring the
 * button and texts in line. The scroll supplies the placing and the clip rectangle, and Update
 * runs the reveal, the claim button and the tick effect.
 */
#include "Src/Dialogs/Progress/ovAchievementsScrollBarItem.h"

#include <algorithm>
#include <cmath>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Progress/ovAchievementsScroll.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Dialogs/Kit/ovTickEffect.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZViewport.h"

namespace Ovenfly {
namespace {

constexpr const char* kHiddenPhrase = "HIDDEN_ACHIEVEMENT";
constexpr float kTickFreezeShare = 0.9f;

// Gives null without game data, without a save or for an index outside the array, so callers have
// to test the result.
SAchievementSave* Record(CGameData* gameData, int index)
{
  SSaveData* save = gameData ? gameData->GetSaveData() : nullptr;
  return save && index >= 0 && index < int(std::size(save->achievements)) ? &save->achievements[index] : nullptr;
}

const char* AchievementsScrollBarItemPhrase(CGameData* gameData, const std::string& id)
{
  const CDictionaryList* list = gameData ? gameData->GetDictionaryList() : nullptr;
  const char* text = list ? list->GetText(id.c_str()) : nullptr;
  // Falls back to the id itself. That pointer lives only as long as the string passed in.
  return text ? text : id.c_str();
}

void SetSpriteAlpha(CRenderDataArray* array, uint8_t alpha)
{
  if (auto* sprites = dynamic_cast<CSpriteDataArray*>(array))
    for (int i = 0; i < sprites->m_iCount; ++i)
      if (SSpriteElement* element = sprites->GetElement(i))
        element->color.a = alpha;
}

} // namespace

CAchievementsScrollBarItem::CAchievementsScrollBarItem(SAchievementsScroll* scroll, int ordinal, SContent content,
                                                       const Vector2& rowHalf, const Vector2& barHalf, float barX,
                                                       CGameData* gameData)
  : m_content(std::move(content)), m_pGameData(gameData), m_pScroll(scroll), m_iOrdinal(ordinal), m_fBarX(barX),
    m_rowHalf(rowHalf), m_barHalf(barHalf)
{
}

CAchievementsScrollBarItem::~CAchievementsScrollBarItem() = default;

bool CAchievementsScrollBarItem::IsClaimedWord() const
{
  const SAchievementSave* record = Record(m_pGameData, m_content.index);
  return record && record->claimed != 0;
}

float CAchievementsScrollBarItem::GetRatio() const
{
  // A target of 0 is reached from the start: the bar stands full.
  if (IsClaimedWord() || m_content.target <= 0)
    return 1.0f;
  // Can exceed 1 until Refresh has capped the progress; 3 of 4 gives 0.75.
  return float(m_content.progress) / float(m_content.target);
}

void CAchievementsScrollBarItem::AddArray(CRenderDataArray* array, int tag, int state)
{
  // The row takes ownership of the array. The state names the look it belongs to, and the tag says
  // which text or bar role it plays.
  m_entries.push_back({std::unique_ptr<CRenderDataArray>(array), tag, state});
}

void CAchievementsScrollBarItem::Refresh()
{
  const SAchievementSave* record = Record(m_pGameData, m_content.index);
  // Without a record the progress counts as 0.
  m_content.progress = record ? record->progress : 0;
  // Hidden is the starting point, so only the Completed branch below has to bring the button back.
  if (m_pClaimButton)
    m_pClaimButton->SetState(Hidden);
  m_content.state = InProgress;
  if (m_content.progress >= m_content.target) {
    // Capped for the text, the bar and the sorting: 12 of 10 is shown as 10/10.
    m_content.progress = m_content.target;
    if (record && record->claimed != 0) {
      m_content.state = Claimed;
    } else {
      if (m_pClaimButton)
        m_pClaimButton->SetState(Available);
      m_content.state = Completed;
    }
  }
  // The effect travels with the content and may still be running, and only a claimed achievement
  // may keep it.
  if (m_content.state != Claimed && m_content.tick)
    m_content.tick->Stop();
  if (m_pClaimButton)
    m_pClaimButton->SetVisible(m_bOnScreen && m_content.state == Completed);
}

void CAchievementsScrollBarItem::SetTagText(int tag, const char* text)
{
  // Fills each element of each text array with this tag, in the looks of all states, so a later
  // change of state needs no new text for unchanged values.
  for (SEntry& entry : m_entries)
    if (entry.tag == tag)
      if (auto* texts = dynamic_cast<CTextDataArray*>(entry.array.get()))
        for (int i = 0; i < texts->m_iCount; ++i)
          if (STextElement* element = texts->GetElement(i))
            STextElement::SetText(*element, text);
}

std::string CAchievementsScrollBarItem::GetText(int tag) const
{
  for (const SEntry& entry : m_entries)
    if (entry.tag == tag)
      if (auto* texts = dynamic_cast<CTextDataArray*>(entry.array.get()))
        if (STextElement* element = texts->GetElement(0))
          return element->text;
  return "";
}

void CAchievementsScrollBarItem::RefreshTexts()
{
  std::string number;
  SetTagText(TagTitle, AchievementsScrollBarItemPhrase(m_pGameData, m_content.titleId));
  // Hidden achievements give away their description once completed, so this depends on the state
  // and has to run after Refresh.
  const bool hide = m_content.hidden && m_content.state == InProgress;
  // Both branches yield a temporary string, which lives until the end of this statement; the
  // pointer taken from it must not be stored.
  SetTagText(TagDescription, AchievementsScrollBarItemPhrase(m_pGameData, hide ? std::string(kHiddenPhrase) : m_content.descriptionId));
  FormatString(number, "%d", m_content.rewardXP);
  SetTagText(TagXP, number.c_str());
  FormatString(number, "%d", m_content.rewardCoins);
  SetTagText(TagCoins, number.c_str());
  FormatString(number, "%d/%d", m_content.progress, m_content.target);
  SetTagText(TagProgress, number.c_str());
}

bool CAchievementsScrollBarItem::Claim()
{
  if (m_content.state != Completed || !m_pGameData)
    return false;
  // Set before anything is paid out, so a second call, even one made from within the calls below,
  // returns false and pays nothing.
  m_content.state = Claimed;
  const int coins = m_content.rewardCoins;
  if (auto* dialogs = dynamic_cast<CDialogManager*>(m_pGameData->GetDialogManager()))
    dialogs->AddToResultScreens(coins);
  // The balance, event 69 with 1, and the coins achievement when not 0.
  m_pGameData->AddCoins(coins, true, true);
  m_pGameData->AddXP(m_content.rewardXP, true);
  if (coins > 0)
    if (IHUD* hud = m_pGameData->GetHUD())
      hud->PlayEarnEffects(true, false);
  if (CCurrencyManager* wallet = m_pGameData->GetCurrencyManager())
    wallet->SendAchievement(m_content.index);
  if (m_content.tick)
    m_content.tick->Play();
  // Restarts the clock by which Update decides when to freeze the effect just started.
  m_fTickTime = 0.0f;
  // The record is marked before the save is flagged and the event is sent, so listeners already
  // find the achievement claimed.
  if (SAchievementSave* record = Record(m_pGameData, m_content.index))
    record->claimed = 1;
  m_pGameData->SetSaveDirty();
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData->GetDispatcher()) {
    Ulmara::SEvent event{int(EUserEventType::AchievementClaimed), nullptr};
    dispatcher->SendEvent(&event);
  }
  if (m_pClaimButton)
    m_pClaimButton->SetVisible(false);
  return true;
}

void CAchievementsScrollBarItem::ArmReveal(CAchievementsScrollBarItem* previous)
{
  const SAchievementSave* record = Record(m_pGameData, m_content.index);
  // Only a completed row whose reveal has not yet finished once is armed; the others keep their
  // factor.
  if (m_content.state != Completed || !record || record->notified != 0)
    return;
  m_fRevealFactor = 0.0f;
  // Lets Update start this row after the one above it, which gives a staggered reveal.
  m_pPrevious = previous;
  m_fPulseTimer = 0.0f;
  m_bPulse = false;
}

void CAchievementsScrollBarItem::Update(float dt)
{
  CTickEffect* tick = m_content.tick.get();
  if (tick && !tick->IsFrozen()) {
    tick->Advance(dt);
    m_fTickTime += dt;
    // Stops the effect shortly before its end and holds that picture: one of 2 seconds freezes
    // once 1.8 seconds have passed.
    if (m_fTickTime > kTickFreezeShare * tick->GetDuration() && tick->IsPlaying())
      tick->Freeze();
  }
  // A row waits until the one above is half revealed, then both run on together.
  const bool previousHalfDone = !m_pPrevious || m_pPrevious->m_fRevealFactor >= 0.5f;
  if (previousHalfDone && m_fRevealFactor < 1.0f) {
    m_fRevealFactor += kRevealRate * dt;
    if (m_fRevealFactor >= 1.0f) {
      m_fRevealFactor = 1.0f;
      // Noted only when the reveal is complete, so a dialog closed halfway reveals the row again
      // next time.
      if (SAchievementSave* record = Record(m_pGameData, m_content.index))
        record->notified = 1;
      if (m_pGameData)
        m_pGameData->SetSaveDirty();
      if (m_pClaimButton)
        m_pClaimButton->PlayEffects(WhileActive, false);
      // The button effects play now and once more when this timer runs out.
      m_fPulseTimer = kPulseSeconds;
      m_bPulse = true;
    }
  }
  if (m_bPulse) {
    m_fPulseTimer -= dt;
    if (m_fPulseTimer < 0.0f) {
      if (m_pClaimButton)
        m_pClaimButton->PlayEffects(WhileActive, false);
      m_bPulse = false;
    }
  }
  if (m_pClaimButton)
    m_pClaimButton->Update(dt);
}

void CAchievementsScrollBarItem::SetupTickEffect()
{
  if (!m_content.tick)
    return;
  m_content.tick->Stop();
  // Shows the end picture at once, without playing the effect again for an achievement claimed
  // earlier.
  if (m_content.state == Claimed)
    m_content.tick->ShowFinished(m_content.tick->GetDuration());
}

void CAchievementsScrollBarItem::SwapContent(CAchievementsScrollBarItem& other)
{
  // The save index, state and tick effect go along with the content. Arrays, button, ordinal and
  // centre stay, so neither row moves on screen.
  std::swap(m_content, other.m_content);
}

float CAchievementsScrollBarItem::BarClipRight() const
{
  const float width = float(Zarn::g_Device.backBufferWidth);
  const float height = float(std::max(1, Zarn::g_Device.backBufferHeight));
  const float a = width / height;
  // The bar's left edge plus the filled share of its width. On 2000 by 1000 pixels x runs from -2
  // to 2; a bar centred at 0 with half width 0.5 and ratio 0.75 ends at 0.25, which is pixel 2.25
  // / 4 * 2000 = 1125.
  const float x = m_fBarX + m_placed.x - m_barHalf.x + std::min(GetRatio(), 1.0f) * 2.0f * m_barHalf.x;
  return a > 0.0f ? (x + a) / (2.0f * a) * width : 0.0f;
}

void CAchievementsScrollBarItem::RenderSprites()
{
  if (!m_bOnScreen)
    return;
  const bool revealing = m_content.state == Completed && m_fRevealFactor < 1.0f;
  const auto& clip = m_pScroll->m_clip;
  for (SEntry& entry : m_entries) {
    if (entry.array->m_iObjectKind != 1)
      continue;
    const bool inLook = entry.state == m_content.state;
    // During the reveal two looks are drawn, the unfinished one fading out while the completed one
    // fades in.
    const bool fading = revealing && entry.state == InProgress;
    if (!inLook && !fading)
      continue;
    // At factor 0.25 the completed look gets alpha 63 and the unfinished one 191. Arrays tagged
    // TagSprite stay opaque, and the other branch sets 255 again because the elements keep the
    // alpha of earlier frames.
    if (revealing && entry.tag != TagSprite)
      SetSpriteAlpha(entry.array.get(),
                     uint8_t(255.0f * (entry.state == Completed ? m_fRevealFactor : 1.0f - m_fRevealFactor)));
    else
      SetSpriteAlpha(entry.array.get(), 255);
    if (entry.tag == TagBarFill && inLook) {
      // The right edge can serve as the scissor's width only because UpdateClipRect sets clip.x to
      // 0. The floor avoids casting a negative value to unsigned.
      const float right = std::max(0.0f, BarClipRight());
      Zarn::Render::SetScissor(uint32_t(clip.x), uint32_t(clip.top), uint32_t(right), uint32_t(clip.height));
      entry.array->Render();
      // The scroll's rectangle has to be restored, or the arrays and rows drawn next would be cut
      // at this bar's end.
      Zarn::Render::SetScissor(uint32_t(clip.x), uint32_t(clip.top), uint32_t(clip.width), uint32_t(clip.height));
      continue;
    }
    entry.array->Render();
  }
}

void CAchievementsScrollBarItem::RenderEffects()
{
  if (!m_bOnScreen)
    return;
  for (SEntry& entry : m_entries)
    if (entry.array->m_iObjectKind == 4 && entry.state == m_content.state)
      entry.array->Render();
  if (m_content.state == Completed && m_pClaimButton && m_pClaimButton->IsVisible())
    m_pClaimButton->Draw();
  // The effect is not moved by PlaceAt, as it may change rows in a swap, so its place is worked
  // out from the row at drawing time: ordinal 3 with a half height of 0.2 draws it 1.2 lower.
  if (m_content.tick)
    m_content.tick->RenderMoved({m_placed.x, m_placed.y - 2.0f * m_rowHalf.y * float(m_iOrdinal)});
}

void CAchievementsScrollBarItem::PlaceAt(const Vector2& displacement)
{
  // The displacement counts from the layout position. The arrays take only the difference from the
  // last one, while the button takes the full value.
  const Vector2 d{displacement.x - m_placed.x, displacement.y - m_placed.y};
  m_placed = displacement;
  for (SEntry& entry : m_entries)
    entry.array->MoveBy(d);
  if (m_pClaimButton) {
    m_pClaimButton->ApplyOffset(displacement);
    m_pClaimButton->SetPosition(displacement);
  }
}

bool CAchievementsScrollBarItem::Contains(const Vector2& point) const
{
  // Tests against m_centre, which PlaceAt leaves alone; a caller that moves the pictures has to
  // move the centre as well.
  return std::fabs(point.x - m_centre.x) <= m_rowHalf.x && std::fabs(point.y - m_centre.y) <= m_rowHalf.y;
}

void CAchievementsScrollBarItem::UpdateVisibility(const Vector2& c, const Vector2& h)
{
  const Vector2 r = m_centre;
  const Vector2 rh = m_rowHalf;
  m_bOnScreen = !(c.x - h.x / 2 >= r.x + rh.x / 2 || c.y - h.y / 2 >= r.y + rh.y / 2 ||
                  r.x - rh.x / 2 >= c.x + h.x / 2 || r.y - rh.y / 2 >= c.y + h.y / 2 + 4.0f * rh.y);
  // Uses the same condition as Refresh, so the button shows only on a completed row that is on
  // screen, whichever of the two ran last.
  if (m_pClaimButton)
    m_pClaimButton->SetVisible(m_bOnScreen && m_content.state == Completed);
}

} // namespace Ovenfly
