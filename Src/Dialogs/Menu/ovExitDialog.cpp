/*
 * Builds the quit question from its layout and holds saving and four display buttons from OnShow
 * to OnClosed. BuildElement tags the yes and no containers with a group, and ButtonOfGroup leads
 * from that group back to the button. Apart from the question, GrantFollowReward pays the follow
 * reward at most once per save.
 */
#include "Src/Dialogs/Menu/ovExitDialog.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Save/ovSaveData.h"

#include <tinyxml2.h>

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kYesSet = 0, kNoSet = 1;
constexpr int kFollowCoinsMessage = 9, kFollowGemsMessage = 10;

} // namespace

CExitDialog::CExitDialog(CGameData* gameData) : CGroupedMenuDialog("Exit_Dialog", EDialogID::Exit, kLayoutName, gameData)
{
}

CExitDialog::~CExitDialog() { CExitDialog::Clear(); }

void CExitDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                               std::vector<SRenderElement>& elements)
{
  if (!IsContainer(object)) {
    // Group 0 belongs to no button, so ButtonOfGroup gives null for it.
    elements.emplace_back(object, x, y, scaleX, scaleY, 0, 0, -1);
    return;
  }
  const char* value = GetPropertyUIAlertBoxButton(object);
  const bool yes = std::strcmp(value, "Button_Yes") == 0;
  // Only the first container of each name becomes a button; a later one falls through and is drawn
  // as a picture.
  if ((yes && !m_pYes) || (!std::strcmp(value, "Button_No") && !m_pNo)) {
    elements.emplace_back(object, x, y, scaleX, scaleY, yes ? YesButton : NoButton, 0, -1);
    CButtonNode*& button = yes ? m_pYes : m_pNo;
    button = CreateButton(value, object, int(yes ? EUserEventType::ExitGame : EUserEventType::CloseDialog), nullptr);
    button->SelectSet(yes ? kYesSet : kNoSet);
    return;
  }
  // Frames and the like: only their pictures.
  BuildChildren(object, x, y, scaleX, scaleY, elements, [](IObject* child) {
    return child->GetTypeID() == L::OBJECT_SPRITE2D || IsContainer(child);
  });
}

CButtonNode* CExitDialog::ButtonOfGroup(int group) const
{
  return group == YesButton ? m_pYes : group == NoButton ? m_pNo : nullptr;
}

void CExitDialog::Hold(bool hold)
{
  if (!m_pOwner)
    return;
  // A plain flag and not a count: one Hold(false) releases it however often it was set. In this
  // class only OnClosed releases it.
  m_pOwner->m_bSaveBlocker[kSaveBlocker] = hold;
  if (IHUD* hud = m_pOwner->GetHUD())
    for (unsigned part : {ButtonMenu, ButtonTasks, ButtonAddCoins, ButtonAddGems})
      hud->SetButtonActive(!hold, part);
}

void CExitDialog::OnShow()
{
  PlaceAtDialogAnchor();
  Hold(true);
}

void CExitDialog::OnClosed() { Hold(false); }

void CExitDialog::GrantFollowReward()
{
  // Set before the checks, so the question counts as answered even when there is no save or the
  // reward was already taken.
  m_bFollowAnswered = true;
  SSaveData* save = m_pOwner ? m_pOwner->GetSaveData() : nullptr;
  if (!save || save->shortMessageFollowed != 0)
    return;
  // Marked before the amounts are read, so a configuration without a reward still uses up the one
  // grant.
  save->shortMessageFollowed = 1;
  m_pOwner->SetSaveDirty();
  int coins = 0, gems = 0;
  WithXmlFile("XmlFile:Configs.GameConfig", [&](const tinyxml2::XMLElement* root) {
    coins = root ? Xml::Int(root, "FollowRewardCoins") : 0;
    gems = root ? Xml::Int(root, "FollowRewardGems") : 0;
  });
  ITasksManager* tasks = m_pOwner->GetTasksManager();
  const char* kind = nullptr;
  // With 500 coins and 5 gems configured, only the 500 coins are queued and the gems are ignored.
  // With both at 0, kind stays null and the wallet is not told.
  if (coins > 0) {
    m_pOwner->QueueResultMessage(kFollowCoinsMessage, coins, 0, 0, true, true);
    if (tasks)
      tasks->OnFreeCurrency(0, coins);
    kind = "coins";
  } else if (gems > 0) {
    m_pOwner->QueueResultMessage(kFollowGemsMessage, 0, gems, 0, true, true);
    if (tasks)
      tasks->OnFreeCurrency(1, gems);
    kind = "gems";
  }
  // The wallet server hears of the grant, so that it counts it too.
  if (CCurrencyManager* wallet = kind ? m_pOwner->GetCurrencyManager() : nullptr)
    wallet->SendFree("followTwitter", kind);
}

void CExitDialog::Clear()
{
  CGroupedMenuDialog::Clear();
  // BuildElement makes a button only while its pointer is null, so a rebuild depends on this
  // reset.
  m_pYes = m_pNo = nullptr;
}

} // namespace Ovenfly
