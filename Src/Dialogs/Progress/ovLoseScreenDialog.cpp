/*
 * Presents a lost level on top of the common result screen, which supplies the payment, the
 * figures and the count-up. Load picks the layout, AddOwnPart catches the one text that only this
 * screen handles, and OnShow pays, reports and starts the count-up that Update then advances.
 */
#include "Src/Dialogs/Progress/ovLoseScreenDialog.h"

#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovResources.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/TextObject/ovCombinedText.h"

namespace Ovenfly {

CLoseScreenDialog::CLoseScreenDialog(CGameData* gameData)
  : CResultScreenDialog("Lose_Screen_Dialog", EDialogID::Lose, gameData, "Lose", "LoseScreenDialogLayout", true)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CLoseScreenDialog::~CLoseScreenDialog() { CLoseScreenDialog::Clear(); }

void CLoseScreenDialog::Load(int)
{
  const IChallengeManager* challenges = m_pOwner ? m_pOwner->GetChallengeManager() : nullptr;
  // The challenge layout is taken only while a challenge is active; without a manager the plain
  // one is used.
  RequestLayout(challenges && challenges->IsChallengeActive() ? kChallengeLayoutName : kLayoutName);
}

void CLoseScreenDialog::OnOpen() { m_countUp.Open(); }

bool CLoseScreenDialog::AddOwnPart(IObject* object, const std::string&, const std::string& state)
{
  // False hands the object back to the caller as not ours; true claims it even when it yields no
  // combined text.
  if (state != "Bonus_Completed")
    return false;
  m_pBonusCompleted = object;
  // Its own phrase until the show decides.
  if ((m_pBonusCompletedSource = TakeCombinedText(object)))
    m_pBonusCompletedSource->SetMode(CCombinedText::MODE_PHRASE);
  return true;
}

// Without an owner or a level state nothing is paid or reported.
void CLoseScreenDialog::OnShow()
{
  SLevelState* level = LevelOf(m_pOwner);
  if (!m_pOwner || !level)
    return;
  if (m_pContinueArg) {
    m_pContinueArg->m_iStateId = LocationScreen;
    m_pContinueArg->m_bFlag = false;
  }
  Pay(level->total);
  ShowFigures();
  Report(StatusFinished, 0);
  // A challenge has no next-bonus line, so its help page stays untouched here too.
  if (!m_bChallenge)
    ShowNextBonus();
  StartCountUp(level->coins, level->tips, 0);
  ShowBadge();
  m_pOwner->GetSoundLoader()->PlayUISound(Sound_Level_Lost, 0);
}

void CLoseScreenDialog::ShowNextBonus()
{
  // Level 0 stands for no further bonus level: the help gets its Dialog_No_Bonus page, and the
  // "Bonus_Completed" text leaves its phrase for plain mode.
  const int next = NextBonusLevel();
  SetHelpPage(m_pOwner, next != 0 ? Dialog_Bonus : Dialog_No_Bonus);
  if (!m_pBonusLevel)
    return;
  if (!m_pBonusCompletedSource)
    Platform::System::LogTagged("LoseScreen",
                                "The layout shows the next bonus level without a \"Bonus_Completed\" text");
  ShowFormatted(m_pBonusLevelSource, m_pBonusLevel, next);
  if (next != 0)
    return;
  if (m_pBonusLevelSource)
    m_pBonusLevelSource->SetText("");
  if (m_pBonusCompletedSource) {
    m_pBonusCompletedSource->SetText("");
    m_pBonusCompletedSource->SetMode(CCombinedText::MODE_PLAIN);
  }
}

void CLoseScreenDialog::Update(float dt) { m_countUp.Update(dt); }

} // namespace Ovenfly
