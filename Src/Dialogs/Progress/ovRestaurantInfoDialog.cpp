/*
 * Shows one restaurant's statistics, daily income, upgrade badges and, while one is shown, the
 * challenge, and leads on to playing or upgrading there. BindObject sorts the layout's objects
 * into buttons, bars, badges and parts with a role; texts, visibility and drawing later go by that
 * role. The income follows a small state machine: RefreshIncomeState derives the state from the
 * save block, RunIncomeCountdown watches the running period and Claim starts a new one.
 * SetLocation has to come before OnShow, because the save block is found through m_iLocation. The
 * claim effect is updated and drawn by a separate layer handed to the heads-up display, and it can
 * hold back the closing.
 */
#include "Src/Dialogs/Progress/ovRestaurantInfoDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/Kit/ovScissor.h"
#include "Src/Dialogs/Kit/ovScriptButtonTable.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovUpgradeCounts.h"
#include "Src/Game/ovAchievementEvents.h"
#include "Src/Game/ovTimeValue.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using CEmitter = Ulmara::MagicParticles::CEmitter;

constexpr unsigned kClaimSound = 56;
constexpr int kHelpEarningsPage = 4;
// Both the longest remaining time accepted from the wallet server and the period from which the
// start time is reckoned back.
constexpr int kSecondsPerDay = 86400;

// Serves the button table, where the role is a script button id, as well as the part tables, where
// it is a part's role.
struct SNamedRole {
  const char* name;
  int role;
};

// Names other than the two known ones give NoIncome. Render adds that bit to the current state, so
// such parts are drawn whatever the income does.
int IncomeMask(const IObject* object)
{
  const char* state = GetPropertyUIRestInfoIncomeState(object);
  if (std::strcmp(state, "Running") == 0)
    return CRestaurantInfoDialog::Running;
  if (std::strcmp(state, "Finished") == 0)
    return CRestaurantInfoDialog::Finished;
  return CRestaurantInfoDialog::NoIncome;
}

// Accepts a null effect, for which the loop never starts, and skips elements without an emitter,
// so callers need no checks of their own.
template <class F>
void RestaurantInfoDialogForEachEmitter(CEffectDataArray* effect, F f)
{
  for (int i = 0; effect && i < effect->m_iCount; ++i)
    if (SEffectElement* element = effect->GetElement(i); element && element->emitter)
      f(*element->emitter);
}

} // namespace

// Negative values become 0: -0.2 shows an empty bar. The value is also kept in the field, because
// BuildStatsBar applies it again to a new clip.
void CRestaurantInfoDialog::SStatsBar::SetFraction(float value)
{
  fraction = std::max(0.0f, value);
  clip.SetVisibleFraction(fraction);
}

// The middle part is drawn last and cut to the clip, so the fill lies over the other two.
void CRestaurantInfoDialog::SStatsBar::Render()
{
  if (top)
    top->Render();
  if (bottom)
    bottom->Render();
  if (middle)
    DrawScissored(clip, [this] { middle->Render(); });
}

// The bar owns its arrays through raw pointers. Nulling them lets Clear run again, as it does when
// the destructor follows the dialog's own Clear.
void CRestaurantInfoDialog::SStatsBar::Clear()
{
  for (CSpriteDataArray** part : {&top, &middle, &bottom}) {
    delete *part;
    *part = nullptr;
  }
}

// Takes the remaining time that the wallet server reports for a restaurant's income and moves the
// start of the saved period to match it.
void CRestaurantInfoDialog::GeneratingCoinsDelegate::OnSuccess()
{
  IServerManager* wallet = m_pGameData ? m_pGameData->GetServerManager() : nullptr;
  if (!wallet || !wallet->IsWalletOnline())
    return;
  const std::string timeText = wallet->GetExtra("generatingCoins", "timeleft");
  const std::string locationText = wallet->GetExtra("generatingCoins", "location");
  if (timeText.empty() || locationText.empty())
    return;
  // Both texts are held in local strings by now. Clearing before parsing means that a malformed
  // answer is dropped too and not read again.
  wallet->ClearExtra("generatingCoins");
  // Accepts only text that is a number to its end: "120" gives 120, while "12a" and "abc" give -1,
  // which the range check below turns away.
  const auto number = [](const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() || *end ? -1L : value;
  };
  const long timeLeft = std::min<long>(number(timeText), kSecondsPerDay);
  const long location = number(locationText);
  if (timeLeft < 0 || location <= 0 || location > m_pGameData->GetHighestLocationNr())
    return;
  if (SLocationSave* block = m_pGameData->GetLocationSave(int(location))) {
    // Places the start so that timeLeft seconds of a day remain. At time 100000 with 3600 left,
    // the start becomes 17200: 82800 seconds have passed and 3600 are still to come.
    block->idleIncomeStart.seconds = int32_t(GameSecondsNow() - kSecondsPerDay + timeLeft);
    m_pGameData->SetSaveDirty();
  }
  wallet->QueueGetRequest();
}

// The delegate is shared and holds the game data instead of the dialog, so a wallet request that
// keeps it does not depend on the dialog's lifetime.
CRestaurantInfoDialog::CRestaurantInfoDialog(CGameData* gameData)
  : CBaseDialogNode("RestaurantInfo_Dialog", EDialogID::RestaurantInfo, gameData), m_generatingCoins(std::make_shared<GeneratingCoinsDelegate>(gameData))
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CRestaurantInfoDialog::~CRestaurantInfoDialog()
{
  // The display was given the address of m_claimLayer and the dispatcher that of this dialog; both
  // have to be withdrawn before the members are destroyed.
  if (CHUD* hud = Hud())
    hud->SetRestaurantInfoLayer(nullptr);
  if (m_bHandlerAdded && m_pDispatcher)
    m_pDispatcher->RemoveHandler(this);
  for (SStatsBar& bar : m_bars)
    bar.Clear();
}

// Looked up at each call, so it follows SetLocation at once. Null without an owner, which callers
// check for.
SLocationSave* CRestaurantInfoDialog::Block() const
{
  return m_pOwner ? m_pOwner->GetLocationSave(m_iLocation) : nullptr;
}

CHUD* CRestaurantInfoDialog::Hud() const
{
  return m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr;
}

IChallengeManager* CRestaurantInfoDialog::Challenges() const
{
  return m_pOwner ? m_pOwner->GetChallengeManager() : nullptr;
}

bool CRestaurantInfoDialog::ChallengeShown() const
{
  IChallengeManager* challenges = Challenges();
  return challenges && challenges->IsShowChallenge();
}

// The game's dispatcher comes first; the dialog's own serves only when there is no owner. Without
// a dispatcher the event is dropped.
void CRestaurantInfoDialog::Send(int event, Ulmara::CEventArgs* args)
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->Send(event, args);
}

void CRestaurantInfoDialog::SetLocation(int restaurant)
{
  m_iLocation = restaurant;
}

// The one mapping from script ids to buttons, shared by input, drawing and the script calls. It
// answers null for an unknown id and for a button that the layout lacks.
CButtonNode* CRestaurantInfoDialog::GetButton(int element) const
{
  switch (element) {
  case ButtonClose: return m_pClose;
  case ButtonClaim: return m_pTakeMoney;
  case ButtonPlay: return m_pPlay;
  case ButtonHelp: return m_pHelp;
  case ButtonKitchen: return m_pKitchen;
  case ButtonInterior: return m_pInterior;
  default: return nullptr;
  }
}

void CRestaurantInfoDialog::PublishScriptTable()
{
  PublishScriptButtonTable("RestaurantInfo", {{"ButtonClaim", ButtonClaim},
                                              {"ButtonClose", ButtonClose},
                                              {"ButtonHelp", ButtonHelp},
                                              {"ButtonInterior", ButtonInterior},
                                              {"ButtonKitchen", ButtonKitchen},
                                              {"ButtonPlay", ButtonPlay}});
}

// Only the close button carries an event of its own. The others are created with event 0 and act
// through Activate. A second object of the same role replaces the first one's pointer.
void CRestaurantInfoDialog::BindButton(int element, const char* name, IObject* object)
{
  CButtonNode* button = CreateButton(name, object, element == ButtonClose ? int(EUserEventType::CloseDialog) : 0,
                                     nullptr);
  switch (element) {
  case ButtonClose: m_pClose = button; break;
  case ButtonClaim: m_pTakeMoney = button; break;
  case ButtonPlay: m_pPlay = button; break;
  case ButtonHelp: m_pHelp = button; break;
  case ButtonKitchen: m_pKitchen = button; break;
  case ButtonInterior: m_pInterior = button; break;
  default: break;
  }
}

// Fills a bar from the sprites of the layout nested in the container. The first "Top" goes to the
// top array, each "Middle" to the fill, and everything else, a further "Top" included, to the
// bottom. Clearing first frees the arrays of an earlier build.
void CRestaurantInfoDialog::BuildStatsBar(SStatsBar& bar, IObject* container)
{
  bar.Clear();
  const auto* scene = dynamic_cast<L::CSceneObject*>(container);
  L::CLayout2D* nested = scene ? scene->GetLayout() : nullptr;
  if (!nested)
    return;
  // The nested objects' positions already include the container's.
  const auto make = [&](CSpriteDataArray*& part, IObject* sprite) {
    // An array is created with its first sprite, so a part that the layout lacks stays null and is
    // skipped in Render.
    if (!part)
      part = new CSpriteDataArray(8, 0, 0, -1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    part->AddElement(sprite, 0, 0, -1);
  };
  for (IObject* sprite : nested->GetRoot()->GetChildren()) {
    if (sprite->GetTypeID() != L::OBJECT_SPRITE2D)
      continue;
    const char* part = GetPropertyUIStatsBarScreenPart(sprite);
    if (std::strcmp(part, "Top") == 0 && !bar.top) {
      make(bar.top, sprite);
    } else if (std::strcmp(part, "Middle") == 0) {
      make(bar.middle, sprite);
      const Vector2 centre = sprite->GetPosition();
      const Vector2 size = sprite->GetSize();
      // The clip is widened by the screen's aspect ratio rounded to a whole number: 1920 by 1080
      // is about 1.78 and adds 2, 1024 by 768 is about 1.33 and adds 1. A height of 0 adds nothing
      // and avoids the division.
      const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
      // The fill's edge pixels would otherwise be cut by rounding.
      const float widen = height > 0 ? float(int(float(width) / float(height) + 0.5f)) : 0.0f;
      // The sprite's position is its centre, so half the size to each side gives the corners.
      bar.clip.SetFromCorners({centre.x - size.x / 2, centre.y - size.y / 2}, {centre.x + size.x / 2, centre.y + size.y / 2});
      bar.clip.width += uint32_t(widen);
    } else {
      make(bar.bottom, sprite);
    }
  }
  // The clip is new after a rebuild; this puts the last known fraction back.
  bar.SetFraction(bar.fraction);
}

// Buttons, bars and badges return early, as they are drawn by code of their own. Other accepted
// objects get a render array under m_root and an entry in m_parts. Names are compared letter by
// letter, so spellings such as "Kichen_Size" have to match the layout.
void CRestaurantInfoDialog::BindObject(IObject* object)
{
  static constexpr SNamedRole kButtons[] = {
      {"Button_Close", ButtonClose},         {"Button_TakeMoney", ButtonClaim},
      {"Button_Play", ButtonPlay},           {"Button_Kitchen", ButtonKitchen},
      {"Button_Interior", ButtonInterior},   {"Button_Help_Earnings", ButtonHelp},
  };
  static constexpr SNamedRole kRoles[] = {
      {"Levels_3Stars_Size", Stars3Count},   {"Levels_2Stars_Size", Stars2Count},
      {"Levels_1Star_Size", Stars1Count},    {"Levels_Locked_Size", LockedCount},
      {"DailyIncome_Size", DailyIncome},     {"DailyIncomeLeftTime_Size", TimeLeft},
      {"Tasks_Size", TasksPercent},          {"Kichen_Size", KitchenPercent},
      {"Interior_Size", InteriorPercent},    {"Button_TakeMoney_Title", TakeMoneyTitle},
      {"Restaurant", RestaurantPart},        {"Effect_Claim", ClaimEffect},
  };
  static constexpr SNamedRole kChallengeRoles[] = {
      {"Text_Puzzle_Count", PuzzleCount}, {"Coins", ChallengeCoins}, {"Gems", ChallengeGems}, {"Clock_Text", ClockText}};
  if (!AcceptLayoutObject(object))
    return;
  const char* part = GetPropertyUIRestInfoScreenPart(object);
  for (const SNamedRole& button : kButtons)
    if (std::strcmp(part, button.name) == 0) {
      // Skips the seven characters of "Button_", so "Button_Close" is created as "Close".
      BindButton(button.role, button.name + 7, object);
      return;
    }
  if (std::strcmp(part, "Statistics_Bar") == 0) {
    const int id = GetPropertyUISetID(object);
    if (id >= 0 && id < kBars)
      BuildStatsBar(m_bars[size_t(id)], object);
    return;
  }
  // Both names begin with the 13 characters of "Notification_", so the character at index 13 is
  // 'K' or 'I' and picks the badge.
  if (std::strcmp(part, "Notification_KitchenUpgrades") == 0 || std::strcmp(part, "Notification_InteriorUpgrades") == 0) {
    // Its parts stand where the container placed them.
    CBadgeIcon& badge = part[13] == 'K' ? *m_pKitchenBadge : *m_pInteriorBadge;
    badge.Build(object, 0.0f, 0.0f, 1.0f, 1.0f);
    return;
  }
  // Challenge parts are bound only if the challenge was shown when the build began; otherwise they
  // get neither an array nor an entry.
  const bool challengePart = GetPropertyUIChallengePart(object);
  if (challengePart && !m_bChallengeLoaded)
    return;
  int role = Other;
  for (const SNamedRole& entry : kRoles)
    if (std::strcmp(part, entry.name) == 0)
      role = entry.role;
  // The number is held within 1 to 3, so 0 counts as the first special and 7 as the third. The
  // three roles have to stay consecutive for this sum.
  if (std::strcmp(part, "Special_Size") == 0)
    role = Special1 + std::clamp(GetPropertyUIRestInfoSpecialNr(object), 1, 3) - 1;
  // Runs last, so a challenge role wins over one found above.
  for (const SNamedRole& entry : kChallengeRoles)
    if (std::strcmp(GetPropertyUIChallengeScreenPart(object), entry.name) == 0)
      role = entry.role;
  // Each array holds exactly one object, which is why the code elsewhere asks for element 0.
  CRenderDataArray* array = CreateRenderDataArray(object->GetTypeID(), 1, object, 0, 0, -1, {});
  if (!array)
    return;
  m_root.AddChild(array);
  array->AddElement(object, 0, 0, -1);
  // The challenge field has three values: 1 for parts shown with a challenge, 0 for parts shown
  // without one, and -1 for objects lacking the property, whose visibility ShowChallengePart
  // leaves alone.
  m_parts.push_back({array, role, IncomeMask(object), GetPropertyPlaceNR(object),
                     object->HasProperty("UI_ChallengePart") ? int(challengePart) : -1,
                     GetPropertyUIChallengePuzzlePart(object)});
  if (role == ClaimEffect)
    m_pClaimEffect = dynamic_cast<CEffectDataArray*>(array);
  // Past this check the object is a spine animation, on which the static cast below relies.
  if (object->GetTypeID() != L::OBJECT_SPINEANIM)
    return;
  auto* spines = static_cast<CSpineDataArray*>(array);
  SSpineElement* spine = spines->GetElement(0);
  const int place = GetPropertyPlaceNR(object);
  // Ordered by place, counted from 1: the bar at place 2 gets "Yellow2".
  static constexpr const char* kSkins[] = {"Green", "Yellow2", "Yellow", "Grey"};
  if (std::strcmp(part, "Spine_StatBars") == 0 && place >= 1 && place <= 4) {
    m_pStarSpines[place - 1] = spine;
    if (spine && spine->animation)
      spine->animation->SetSkin(kSkins[place - 1]);
  } else if (std::strcmp(part, "Spine_StatPie") == 0 && place >= 1 && place <= 3) {
    m_pPies[place - 1] = spine;
  } else if (std::strcmp(part, "Spine_TimeBar") == 0) {
    m_pTimeBar = spine;
  } else if (std::strcmp(GetPropertyUIChallengeScreenPart(object), "Clock_Animation") == 0 && spine &&
             spine->animation) {
    spine->animation->SetAnimation("animation", true, 0);
  }
}

bool CRestaurantInfoDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  // Has to be known before the loop below, since BindObject uses it to decide on challenge parts.
  if (IChallengeManager* challenges = Challenges())
    m_bChallengeLoaded = challenges->IsShowChallenge();
  // The entries of m_parts point to arrays handed to m_root, so both are emptied together.
  m_root.Clear();
  m_parts.clear();
  for (IObject* object : layout->GetRoot()->GetChildren())
    BindObject(object);
  m_root.UpdateFromLayout();
  ShowChallengePart();
  // Keeps the claim effect still until Claim restarts it.
  RestaurantInfoDialogForEachEmitter(m_pClaimEffect, [](CEmitter& emitter) { emitter.Stop(); });
  RefreshIncomeState();
  // The flag keeps a rebuild from registering the dialog twice; OnClosed and the destructor undo
  // the registration.
  if (m_pDispatcher && !m_bHandlerAdded) {
    m_pDispatcher->AddHandler(this, int(Ulmara::EFrameworkEvent::AppScreenResized));
    m_bHandlerAdded = true;
  }
  return true;
}

// Within a group the text's index is the role minus the group's first role, so Stars3Count reads
// m_countTexts[0]. The roles of a group therefore have to stay consecutive and in the order of
// their texts. Parts without a text of their own are left as they are.
void CRestaurantInfoDialog::ApplyTexts()
{
  for (const SPart& part : m_parts) {
    const std::string* text = nullptr;
    switch (part.role) {
    case Stars3Count: case Stars2Count: case Stars1Count: case LockedCount:
      text = &m_countTexts[part.role - Stars3Count];
      break;
    case Special1: case Special2: case Special3: text = &m_specialTexts[part.role - Special1]; break;
    case DailyIncome: text = &m_incomeText; break;
    case TimeLeft: text = &m_timeLeftText; break;
    case TasksPercent: case KitchenPercent: case InteriorPercent:
      text = &m_percentTexts[part.role - TasksPercent];
      break;
    default: break;
    }
    auto* texts = dynamic_cast<CTextDataArray*>(part.array);
    if (STextElement* element = texts && text ? texts->GetElement(0) : nullptr)
      STextElement::SetText(*element, text->c_str());
  }
}

// With no time left the previous text stays. 100000 seconds left give "27:46:40".
void CRestaurantInfoDialog::SetClockText()
{
  IChallengeManager* challenges = Challenges();
  const int64_t left = challenges ? challenges->GetEndTime() - challenges->GetCurrentTime() : 0;
  if (left <= 0)
    return;
  std::string clock;
  // The whole span in hours: a day count would wrap after a month.
  FormatString(clock, "%02d:%02d:%02d", int(left / 3600), int(left % 3600 / 60), int(left % 60));
  for (const SPart& part : m_parts)
    if (auto* texts = part.role == ClockText ? dynamic_cast<CTextDataArray*>(part.array) : nullptr)
      if (STextElement* element = texts->GetElement(0))
        STextElement::SetText(*element, clock.c_str());
}

void CRestaurantInfoDialog::ShowChallengePart()
{
  IChallengeManager* challenges = Challenges();
  const bool shown = ChallengeShown();
  // The next level's number less one is the count of levels played. If level 4 is next, 3 are
  // played: puzzle pieces 1 to 3 are visible and piece 4 is hidden.
  const int played = challenges ? challenges->GetNextLevelNumber() - 1 : 0;
  for (const SPart& part : m_parts)
    if (part.challenge >= 0)
      part.array->SetVisible(shown == bool(part.challenge) && !(shown && part.puzzlePiece > played));
  // Beyond this point a challenge manager exists, because ChallengeShown answers false without
  // one.
  if (!shown)
    return;
  std::string text;
  for (const SPart& part : m_parts) {
    if (part.role == PuzzleCount)
      FormatString(text, "%02d/%02d", played, challenges->GetLevelCount());
    else if (part.role == ChallengeCoins || part.role == ChallengeGems)
      FormatString(text, "%d", part.role == ChallengeCoins ? challenges->GetRewardCoins() : challenges->GetRewardGems());
    else
      continue;
    if (auto* texts = dynamic_cast<CTextDataArray*>(part.array))
      if (STextElement* element = texts->GetElement(0))
        STextElement::SetText(*element, text.c_str());
  }
  SetClockText();
}

// Compares the time since the saved start with the period. An unfinished period is Running if
// there is income; a finished one with income is Finished and offers the claim button; with an
// income of 0 the state stays NoIncome and the button hidden.
void CRestaurantInfoDialog::RefreshIncomeState()
{
  SLocationSave* block = Block();
  if (!block)
    return;
  if (m_pTakeMoney) {
    m_eIncomeState = NoIncome;
    m_pTakeMoney->SetState(Hidden, true);
    m_bClaimable = false;
  }
  const int now = GameSecondsNow();
  // The subtraction is done in 64 bits, where it cannot overflow. With start 1000, period 86400
  // and time 50000, 49000 seconds have passed and the income is still running.
  if (int64_t(now) - block->idleIncomeStart.seconds < int64_t(block->idleIncomePeriod)) {
    if (m_iDailyIncome > 0)
      m_eIncomeState = Running;
    return;
  }
  // Without a claim button there is nothing to offer, so only the amount is kept up to date.
  if (!m_pTakeMoney) {
    m_iClaimAmount = m_iDailyIncome;
    return;
  }
  if (m_iDailyIncome > 0) {
    m_pTakeMoney->SetState(Available, true);
    m_bClaimable = true;
    m_eIncomeState = Finished;
    // Sent at each refresh that finds the period over, not only at the change of state, so
    // receivers have to bear repeats.
    Send(int(EUserEventType::IncomeFinished));
    m_iClaimAmount = m_iDailyIncome;
  } else if (m_iDailyIncome == 0) {
    m_iClaimAmount = 0;
  } else {
    // A negative income starts a new period at once. The saved idleIncome is only ever raised
    // here, never lowered.
    block->idleIncomeStart.seconds = now;
    block->idleIncome = std::max(block->idleIncome, block->idleIncomeValue);
    m_eIncomeState = Running;
    m_iClaimAmount = m_iDailyIncome;
  }
}

// Works only in the Running state; once the period is over, RefreshIncomeState decides what
// follows.
void CRestaurantInfoDialog::RunIncomeCountdown()
{
  SLocationSave* block = Block();
  if (m_eIncomeState != Running || !block)
    return;
  const int64_t now = int64_t(uint32_t(GetGameTime()));
  const int64_t left = int64_t(block->idleIncomeStart.seconds) + block->idleIncomePeriod - now;
  if (left < 0) {
    RefreshIncomeState();
    return;
  }
  // More time left than a whole period means that the start lies in the future, as after the clock
  // was set back. Start 1000, period 86400 and time 500 leave 86900; the start moves to 500, so
  // the wait never exceeds one period.
  if (left > block->idleIncomePeriod) {
    block->idleIncomeStart.seconds = int32_t(now);
    m_pOwner->SetSaveDirty();
    return;
  }
  if (left < 1) {
    RefreshIncomeState();
    m_timeLeftText.clear();
  } else {
    // The bar shows the share of the period that has passed. Start 1000, period 86400 and time
    // 4600 give 3600 / 86400, about 0.04, with "23:00:00" left. The check for a positive period
    // avoids a division by zero.
    if (m_pTimeBar && m_pTimeBar->animation && block->idleIncomePeriod > 0)
      m_pTimeBar->animation->ApplyAnimationAtProgress(
          "animation", std::clamp(float(now - block->idleIncomeStart.seconds) / float(block->idleIncomePeriod), 0.0f, 1.0f));
    FormatString(m_timeLeftText, "%02d:%02d:%02d", int(left / 3600), int(left % 3600 / 60), int(left % 60));
  }
  ApplyTexts();
}

// Pays the offered income and starts the next period. The new start has to be saved before
// RefreshIncomeState runs: the refresh then sees a running period and hides the button, so the
// same income is not offered again.
void CRestaurantInfoDialog::Claim()
{
  SLocationSave* block = Block();
  SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  if (!block || !save)
    return;
  // Copied first, since the refresh further down can change m_iClaimAmount.
  const int amount = m_iClaimAmount;
  block->idleIncomeStart.SetToGameTime();
  block->idleIncome = std::max(block->idleIncome, block->idleIncomeValue);
  block->idleIncomeReady = 0;
  save->coins += uint32_t(amount);
  m_pOwner->SetSaveDirty();
  // The balance was already raised above, so the event carries an amount of 0.
  CIntArg noAmount(0);
  Send(int(EUserEventType::CoinsAddedToBalance), &noAmount);
  if (amount != 0)
    if (IAchievementManager* achievements = m_pOwner->GetAchievementsMan())
      achievements->AddProgress(kEarnCoinsAchievement, uint32_t(amount));
  if (CHUD* hud = Hud())
    hud->StartCoinCountDown(amount);
  *save->Word(kClaimedIncomeWord + m_iLocation) += amount;
  RefreshIncomeState();
  RestaurantInfoDialogForEachEmitter(m_pClaimEffect, [](CEmitter& emitter) { emitter.Restart(); });
  // Holds the closing back until CClaimLayer::Update finds the effect stopped.
  m_bClosingDone1 = false;
  Send(int(EUserEventType::LocIncomeClaimed));
  m_pOwner->GetSoundLoader()->PlayUISound(kClaimSound, 0);
  // The delegate goes along only when the wallet is online; otherwise no answer can move the
  // income's start.
  if (IServerManager* wallet = m_pOwner->GetServerManager())
    wallet->SendGeneratingCoins(m_iLocation, amount, wallet->IsWalletOnline() ? m_generatingCoins : nullptr);
}

// One emitter in any state but stopped is enough. Without an effect the answer is false, and
// closing need not wait.
bool CRestaurantInfoDialog::AnyClaimEmitterRunning() const
{
  bool running = false;
  RestaurantInfoDialogForEachEmitter(m_pClaimEffect, [&](CEmitter& emitter) { running |= emitter.m_iState != CEmitter::kStopped; });
  return running;
}

// Makes the shown restaurant the current one and prepares the level select and the saved map
// screen. The event goes out last, so its receivers find all of this in place. An arrivalDialog of
// 0 leaves m_iLeaveReason unchanged.
void CRestaurantInfoDialog::GoToRestaurant(int appState, int arrivalDialog, int levelSelectCloseEvent)
{
  m_pOwner->m_iCurrentLocation = m_iLocation;
  if (arrivalDialog)
    m_pOwner->m_iLeaveReason = arrivalDialog;
  auto* dialogs = dynamic_cast<CDialogManager*>(m_pOwner->GetDialogManager());
  if (auto* levelSelect = dialogs ? dynamic_cast<ILevelSelectDialog*>(dialogs->FindDialog(EDialogID::LevelSelect)) : nullptr)
    levelSelect->SetCloseEvent(levelSelectCloseEvent);
  m_pOwner->SelectLoadingScreenForSavedState();
  if (SAppStateEntry* entry = m_pOwner->GetSavedSelectionState())
    if (SSaveData* save = m_pOwner->GetSaveData())
      save->mapScreenKind = entry->kind;
  // The argument is a local, so receivers must not keep its address after Send returns.
  CDialogArg arg;
  arg.m_iStateId = appState;
  Send(int(EUserEventType::ShowAppState), &arg);
}

// Answers whether the element is known, not whether it did something: while a challenge is shown,
// claim and help take the tap without acting.
bool CRestaurantInfoDialog::Activate(int element)
{
  const bool challenge = ChallengeShown();
  switch (element) {
  case ButtonClaim:
    if (!challenge)
      Claim();
    return true;
  // The close event itself belongs to the button; here only the dialog's state is wound up. A
  // claim effect still running makes the closing wait.
  case ButtonClose: {
    if (IChallengeManager* challenges = Challenges())
      challenges->SetShowChallenge(false);
    if (AnyClaimEmitterRunning())
      m_bClosingDone1 = false;
    // For restaurant 3 this is "Dictionary:Configs.3_Location.3_Dictionary". It leaves the list
    // before it is unloaded, so the list does not refer to an unloaded dictionary.
    std::string name;
    FormatString(name, "Dictionary:Configs.%d_Location.%d_Dictionary", m_iLocation, m_iLocation);
    if (CDictionaryList* list = m_pOwner->GetDictionaryList()) {
      list->Remove(dynamic_cast<Ulmara::CResourceDictionary*>(FindResource(name.c_str())));
      list->Unload(name.c_str());
    }
    return true;
  }
  // Play and kitchen go to the same screen and differ in the dialog opened on arrival and in what
  // closing the level select does.
  case ButtonPlay: GoToRestaurant(LocationScreen, EDialogID::LevelSelect, int(EUserEventType::ShowAppState)); return true;
  case ButtonKitchen:
    GoToRestaurant(LocationScreen, EDialogID::KitchenUpgrades, int(EUserEventType::CloseDialog));
    return true;
  case ButtonInterior: GoToRestaurant(EnvUpgrades, 0, int(EUserEventType::CloseDialog)); return true;
  case ButtonHelp:
    if (!challenge) {
      auto* dialogs = dynamic_cast<CDialogManager*>(m_pOwner->GetDialogManager());
      if (auto* help = dialogs ? dynamic_cast<IHelpDialog*>(dialogs->FindDialog(EDialogID::HelpInfo)) : nullptr)
        help->SetPage(kHelpEarningsPage);
      CDialogArg arg;
      arg.m_iDialogId = EDialogID::HelpInfo;
      Send(int(EUserEventType::ShowDialog), &arg);
    }
    return true;
  default: return false;
  }
}

// The first button to accept the point ends the loop, so the later ones do not see this release.
bool CRestaurantInfoDialog::OnPointerUp(const Vector2& point)
{
  if (!m_bVisible)
    return false;
  for (int element : {ButtonClaim, ButtonClose, ButtonPlay, ButtonKitchen, ButtonInterior, ButtonHelp})
    if (CButtonNode* button = GetButton(element); button && button->OnPointerUp(point))
      return Activate(element);
  return false;
}

// An upgrade is counted on its badge only while its button is available; otherwise the count is 0.
void CRestaurantInfoDialog::RefreshBadges()
{
  SLocationSave* block = Block();
  if (!block)
    return;
  const int kitchen = CountNewKitchenUpgrades(*block), interior = CountReadyInteriorUpgrades(*block, GameSecondsNow());
  m_pKitchenBadge->SetCount(m_pKitchen && m_pKitchen->m_state == Available ? kitchen : 0);
  m_pInteriorBadge->SetCount(m_pInterior && m_pInterior->m_state == Available ? interior : 0);
}

void CRestaurantInfoDialog::OnShow()
{
  CHUD* hud = Hud();
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  if (hud) {
    hud->OnDialogShown(EDialogID::RestaurantInfo);
    hud->SetRestaurantInfoLayer(&m_claimLayer);
  }
  SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  if (!save)
    return;
  // Upgrades open once the first level is completed or some restaurant, not necessarily this one,
  // has a highestLevel above 1.
  bool open = save->firstLevelCompleted != 0;
  for (const SLocationSave& block : save->locations)
    open |= block.highestLevel > 1;
  for (CButtonNode* button : {m_pKitchen, m_pInterior})
    if (button)
      button->SetState(open ? Available : Disabled, true);
  // Written at the first showing only, so later ones do not mark the save as changed for this.
  if (!save->restaurantInfoFlag) {
    save->restaurantInfoFlag = 1;
    m_pOwner->SetSaveDirty();
  }
  ShowChallengePart();
  ComputeStatistics();
  const int played = m_iStars[0] + m_iStars[1] + m_iStars[2];
  const int all = played + m_iLocked;
  // Effects from an earlier showing are stopped before the hints are weighed again, perhaps for
  // another restaurant.
  for (CButtonNode* button : {m_pKitchen, m_pInterior})
    if (button)
      button->StopEffects();
  // A button plays its effect when upgrades lag behind play. With 30 of 40 levels played, the
  // interior hint needs a value below 50 * 20 / 40 = 25 and the kitchen hint one below 70 * 30 /
  // 40 = 52.5. Up to 10 played levels the interior limit is not above 0.
  if (all > 0 && m_pInterior && 50.0f * float(played - 10) / float(all) > m_fInterior)
    m_pInterior->PlayEffects(WhileActive, true);
  if (all > 0 && m_pKitchen && 70.0f * float(played) / float(all) > m_fKitchen)
    m_pKitchen->PlayEffects(WhileActive, true);
  m_iLastLocation = m_iLocation;
  RefreshBadges();
}

void CRestaurantInfoDialog::Update(float dt)
{
  for (CButtonNode* button : {m_pInterior, m_pKitchen})
    if (button)
      button->Update(dt);
  // Setting the same offset again moves the arrays by nothing, but places the bars' clips and the
  // badges anew after a resize.
  if (m_bRelayout) {
    m_bRelayout = false;
    SetOffset(m_offset);
  }
  if (IChallengeManager* challenges = Challenges(); challenges && challenges->IsShowChallenge()) {
    // The challenge's window, not a level played in challenge mode.
    if (!challenges->IsPeriodActive()) {
      // The challenge ran out while on screen: it is marked as ended, hidden and the dialog
      // closed. The rest of this frame's update is skipped.
      challenges->MarkEndedWhileShown();
      challenges->SetShowChallenge(false);
      if (IDialogManager* dialogs = m_pOwner->GetDialogManager())
        dialogs->CloseDialog(EDialogID::RestaurantInfo, false);
      return;
    }
    // The clock text is rewritten once a second, not at every frame.
    m_fClockTick -= dt;
    if (m_fClockTick <= 0.0f) {
      m_fClockTick = 1.0f;
      if (challenges->GetEndTime() - challenges->GetCurrentTime() <= 0)
        return;
      SetClockText();
    }
  }
  m_root.Update(dt);
  RunIncomeCountdown();
}

// Draws parts first, then buttons, bars and badges, so a badge lies over its button.
void CRestaurantInfoDialog::Render()
{
  if (!m_bVisible)
    return;
  for (const SPart& part : m_parts) {
    // NoIncome is added to the state so that parts without an income condition pass too. The claim
    // effect is left to CClaimLayer, which would otherwise draw it a second time.
    if (!(part.incomeMask & (m_eIncomeState | NoIncome)) || part.role == ClaimEffect)
      continue;
    // Of the restaurant pictures only the shown restaurant's is drawn, and the claim title only
    // while there is something to claim.
    if ((part.role == RestaurantPart && part.place != m_iLocation) || (part.role == TakeMoneyTitle && !m_bClaimable))
      continue;
    part.array->Render();
  }
  for (int element : {ButtonClose, ButtonClaim, ButtonPlay, ButtonKitchen, ButtonInterior, ButtonHelp})
    if (CButtonNode* button = GetButton(element))
      button->Draw();
  for (SStatsBar& bar : m_bars)
    bar.Render();
  m_pKitchenBadge->Render();
  m_pInteriorBadge->Render();
}

void CRestaurantInfoDialog::CClaimLayer::Update(float dt)
{
  // One stopped emitter is enough to count as stopped; without an effect this stays false.
  bool stopped = false;
  RestaurantInfoDialogForEachEmitter(m_dialog.m_pClaimEffect, [&](CEmitter& emitter) {
    emitter.Update(dt);
    stopped |= emitter.m_iState == CEmitter::kStopped;
  });
  // Closing waits for the claim effect; a closing dialog is not on top.
  IDialogManager* dialogs = m_dialog.m_pOwner ? m_dialog.m_pOwner->GetDialogManager() : nullptr;
  if (stopped && dialogs && !dialogs->IsTopDialog(EDialogID::RestaurantInfo))
    m_dialog.m_bClosingDone1 = true;
}

void CRestaurantInfoDialog::CClaimLayer::Render()
{
  if (m_dialog.m_pClaimEffect)
    m_dialog.m_pClaimEffect->Render();
}

void CRestaurantInfoDialog::Clear()
{
  CBaseDialogNode::Clear();
  // The emitters have to be stopped before m_root is cleared, while m_pClaimEffect still points to
  // its array.
  RestaurantInfoDialogForEachEmitter(m_pClaimEffect, [](CEmitter& emitter) { emitter.Stop(); });
  for (SStatsBar& bar : m_bars)
    bar.Clear();
  m_parts.clear();
  m_root.Clear();
  // The badges are replaced, not just dropped, because Render, RefreshBadges and SetOffset use
  // them without a null check.
  m_pKitchenBadge = std::make_unique<CBadgeIcon>();
  m_pInteriorBadge = std::make_unique<CBadgeIcon>();
  // These pointers lead into arrays that were under m_root, and the buttons belong to the base, so
  // they are only forgotten here.
  m_pClaimEffect = nullptr;
  m_pTimeBar = nullptr;
  std::fill(std::begin(m_pStarSpines), std::end(m_pStarSpines), nullptr);
  std::fill(std::begin(m_pPies), std::end(m_pPies), nullptr);
  m_pClose = m_pTakeMoney = m_pPlay = m_pKitchen = m_pInterior = m_pHelp = nullptr;
}

void CRestaurantInfoDialog::OnClosed()
{
  if (m_bHandlerAdded && m_pDispatcher)
    m_pDispatcher->RemoveHandler(this);
  // Keeps the destructor from removing the handler again and lets the next build add it.
  m_bHandlerAdded = false;
}

void CRestaurantInfoDialog::SetOffset(const Vector2& offset)
{
  // Taken before the base call, which may change m_offset. The arrays move by the difference:
  // going from 10 to 25 moves them by 15. The clips and badges take the full offset instead.
  const Vector2 delta{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  m_root.MoveBy(delta);
  for (SStatsBar& bar : m_bars) {
    for (CSpriteDataArray* part : {bar.top, bar.middle, bar.bottom})
      if (part)
        part->MoveBy(delta);
    bar.clip.ScrollVertically(offset.y);
  }
  m_pKitchenBadge->SetPosition(offset);
  m_pInteriorBadge->SetPosition(offset);
}

void CRestaurantInfoDialog::SetUIActiveObj(bool enabled, int element)
{
  if (CButtonNode* button = GetButton(element))
    button->m_bInputEnabled = enabled;
}

// A button that is missing or unknown answers the origin.
Vector2 CRestaurantInfoDialog::GetElementPosition(int element)
{
  CButtonNode* button = GetButton(element);
  return button ? button->GetCenter() : Vector2{0.0f, 0.0f};
}

// Only notes the resize, and only while the dialog is open; the next Update does the work.
void CRestaurantInfoDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (event && event->id == int(Ulmara::EFrameworkEvent::AppScreenResized) && m_bOpen)
    m_bRelayout = true;
}

} // namespace Ovenfly
