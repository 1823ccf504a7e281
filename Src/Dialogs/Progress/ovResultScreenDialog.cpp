/*
 * Binds the objects of a loaded layout to the shared parts of a result screen and runs the steps a
 * derived screen calls at show. RequestLayout fixes the challenge state and the resource, and
 * BuildFromLayout walks the object tree, sorting objects by their part property into texts, coin
 * effects, badge and buttons. Pay records the old balance that StartCountUp later counts from, so
 * it has to run first. Clear drops the pointers into the layout, which are all borrowed.
 */
#include "Src/Dialogs/Progress/ovResultScreenDialog.h"

#include <ctime>
#include <iterator>
#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Platform/System/Log.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovScriptButtonTable.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Src/Save/ovSaveDataView.h"
#include "Src/TextObject/ovCombinedText.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// Describes how one named layout part becomes a button: the event it sends and the dialog its
// argument names.
struct SResultButton {
  const char* part;
  int id;
  int event;
  int dialog; // opened over the screen; -1 for none
};

// Continue's event is the screen's to choose at show.
const SResultButton kButtons[] = {
    {"Button_Achievements", CResultScreenDialog::ButtonAchievements, int(EUserEventType::ShowDialog),
     EDialogID::Achievements},
    {"Button_Continue", CResultScreenDialog::ButtonContinue, int(EUserEventType::ContinueGame), -1},
    {"Button_Help", CResultScreenDialog::ButtonHelp, int(EUserEventType::ShowDialog), EDialogID::HelpInfo},
    {"Button_LevelSelection", CResultScreenDialog::ButtonLevelSelect, int(EUserEventType::ShowDialog),
     EDialogID::LevelSelect},
    {"Button_Replay", CResultScreenDialog::ButtonReplay, int(EUserEventType::RestartCompletedLevel), -1}};

constexpr std::pair<const char*, int> kCountTexts[] = {
    {"Text_Earnings", CResultCountUp::EarningsText},     {"Text_Tips", CResultCountUp::TipsText},
    {"Text_Bonus_Coins", CResultCountUp::BonusText},     {"Text_EarnedToday", CResultCountUp::EarnedToday},
    {"Text_CurrentBalance", CResultCountUp::CurrentBalance}};

// Turns a one-bit button id into an array index: 8 gives 3 and 16 gives 4. Zero, a combination
// such as 3, or a higher bit gives -1, which callers must not use as an index.
int BitIndex(int id)
{
  for (int i = 0; i < 5; ++i)
    if (id == 1 << i)
      return i;
  return -1;
}

} // namespace

CResultScreenDialog::CResultScreenDialog(const char* nodeName, int kind, CGameData* gameData, const char* scriptTable,
                                         const char* layoutNodeName, bool ownEffectCopies)
  : CBaseDialogNode(nodeName, kind, gameData), m_countUp(ownEffectCopies), m_szScriptTable(scriptTable),
    m_szLayoutNodeName(layoutNodeName)
{
}

// The dispatcher holds a plain pointer to this handler, so it has to be withdrawn before the
// object goes. The owner's dispatcher is preferred, by the same choice as at registration.
CResultScreenDialog::~CResultScreenDialog()
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->RemoveHandler(this);
}

// Scripts get the same ids that SetUIActiveObj and GetElementPosition take, so a new button needs
// an entry here as well as in kButtons.
void CResultScreenDialog::PublishScriptTable()
{
  PublishScriptButtonTable(m_szScriptTable, {{"ButtonAchievements", ButtonAchievements},
                                             {"ButtonContinue", ButtonContinue},
                                             {"ButtonHelp", ButtonHelp},
                                             {"ButtonLevelSelect", ButtonLevelSelect},
                                             {"ButtonReplay", ButtonReplay}});
}

SLevelState* CResultScreenDialog::LevelOf(CGameData* game)
{
  ILocationData* location = game ? game->GetLocationData() : nullptr;
  return location ? location->GetLevelState() : nullptr;
}

void CResultScreenDialog::RequestLayout(const char* name)
{
  const IChallengeManager* challenges = m_pOwner ? m_pOwner->GetChallengeManager() : nullptr;
  // Kept for the life of this layout: AddObject shows or hides challenge parts by it and Report
  // sends it, so both agree even if the manager's state changes meanwhile.
  m_bChallenge = challenges && challenges->IsChallengeActive();
  m_pLayoutResource = FindResource(name);
  // A missing resource is only logged; loading still goes ahead with a null resource.
  if (!m_pLayoutResource)
    Platform::System::LogTagged("ResultScreen", "No layout \"%s\"", name);
  CBaseDialogNode::Load(1);
}

bool CResultScreenDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  delete m_pLayoutNode;
  // The node and the badge must exist before the walk below, because the badge part is built into
  // one and registers a draw override on the other.
  m_pLayoutNode = new CLayout2DNode(m_szLayoutNodeName, m_pLayoutResource);
  m_pBadge = std::make_unique<CBadgeIcon>();
  for (IObject* object : layout->GetRoot()->GetChildren())
    AddLayoutRootObject(object);
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher) {
    // Removing first keeps a second build from registering this handler twice.
    dispatcher->RemoveHandler(this);
    dispatcher->AddHandler(this, int(EUserEventType::AchievementClaimed));
    dispatcher->AddHandler(this, int(EUserEventType::AchievementCompleted));
  }
  return true;
}

void CResultScreenDialog::AddLayoutRootObject(IObject* object) { AddObject(object); }

// Sorts one object and, before it, its children. A refused object is hidden and its subtree is not
// visited, so nothing below it gets bound.
void CResultScreenDialog::AddObject(IObject* object)
{
  if (!AcceptLayoutObject(object)) {
    object->SetVisible(false);
    return;
  }
  if (auto* container = dynamic_cast<L::CContainerObject*>(object))
    for (IObject* child : container->GetChildren())
      AddObject(child);
  // Objects without the property keep their visibility; those with it show only when its value
  // matches the current mode.
  if (object->HasProperty("UI_ChallengePart"))
    object->SetVisible(GetPropertyUIChallengePart(object) == m_bChallenge);
  const std::string part = GetPropertyUIWinLoseScreenPart(object);
  const std::string state = GetPropertyUIWinLoseScreenState(object);
  // The derived screen is asked first, even for an object with no part name, so it can act on the
  // state alone or claim a common name for itself.
  if (AddOwnPart(object, part, state) || part.empty())
    return;
  if (part == "Text_Title") {
    m_pTitle = object;
    m_pTitleSource = TakeCombinedText(object);
    return;
  }
  if (part == "Text_Bonus_Level") {
    m_pBonusLevel = object;
    m_pBonusLevelSource = TakeCombinedText(object);
    return;
  }
  if (part == "Text_Served" || part == "Text_Lost") {
    (part == "Text_Served" ? m_pServed : m_pLost) = object;
    return;
  }
  for (const auto& [name, text] : kCountTexts)
    if (part == name) {
      m_countUp.SetText(text, object);
      return;
    }
  // The place comes from layout data; SetEffect ignores one outside 1 to 3, and that object then
  // stays with the layout.
  if (part == "Effect_Earnings" || part == "Effect_Tips") {
    m_countUp.SetEffect(part == "Effect_Tips" ? CResultCountUp::Tips : CResultCountUp::Earnings,
                        GetPropertyPlaceNR(object), object);
    return;
  }
  if (part == "Badge_Achievements") {
    // The nested parts' computed places already hold the object's own.
    m_pBadge->Build(object, 0.0f, 0.0f, 1.0f, 1.0f);
    if (const char* name = object->GetName())
      m_pLayoutNode->SetObjectOverride(name,
                                       [this](IObject*, const CLayout2DNode::SPlacement&) { m_pBadge->Render(); });
    return;
  }
  // In the order of kButtons; replay has no argument.
  std::unique_ptr<CDialogArg>* args[] = {&m_pAchievementsArg, &m_pContinueArg, &m_pHelpArg, &m_pLevelSelectArg,
                                         nullptr};
  // The index ties kButtons to args, so reordering one without the other would give buttons the
  // wrong argument slot. Unknown part names match nothing and are left alone.
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const SResultButton& button = kButtons[i];
    if (part != button.part)
      continue;
    CDialogArg* arg = nullptr;
    if (args[i]) {
      arg = &MakeArg(*args[i]);
      // Achievements, for instance, carries its dialog id with the flag set, while continue starts
      // with -1 and the flag clear.
      arg->m_iDialogId = button.dialog;
      // Dialogs open over the screen; the continue target replaces it.
      arg->m_bFlag = button.dialog >= 0;
    }
    m_pButtons[BitIndex(button.id)] = CreateButton(button.part, object, button.event, arg);
    return;
  }
}

// Replaces whatever the slot held, so a pointer to the earlier argument is dead afterwards. The
// slot keeps ownership; the button is only handed the address.
CDialogArg& CResultScreenDialog::MakeArg(std::unique_ptr<CDialogArg>& slot)
{
  slot = std::make_unique<CDialogArg>();
  return *slot;
}

CButtonNode* CResultScreenDialog::GetButton(int id) const
{
  const int index = BitIndex(id);
  return index < 0 ? nullptr : m_pButtons[index];
}

void CResultScreenDialog::Render()
{
  if (!m_bVisible)
    return;
  CBaseDialogNode::Render();
  // Drawn after the base, so the coins lie over the rest of the dialog.
  m_countUp.Render(m_offset);
}

void CResultScreenDialog::OnClosed()
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->RemoveHandler(this);
}

void CResultScreenDialog::Clear()
{
  // The base goes first because its buttons were given raw pointers to the arguments released
  // below.
  CBaseDialogNode::Clear();
  m_pContinueArg.reset();
  m_pLevelSelectArg.reset();
  m_pAchievementsArg.reset();
  m_pHelpArg.reset();
  for (CButtonNode*& button : m_pButtons)
    button = nullptr;
  m_countUp.Forget();
  m_pTitle = m_pLost = m_pServed = m_pBonusLevel = m_pBonusCompleted = nullptr;
  m_pTitleSource = m_pBonusLevelSource = nullptr;
  ForgetOwnParts();
}

void CResultScreenDialog::SetOffset(const Vector2& offset)
{
  CBaseDialogNode::SetOffset(offset);
  // The badge draws through its own override and keeps its own position, so it has to be moved
  // along with the dialog.
  m_pBadge->SetPosition(offset);
}

// Unknown ids and buttons the layout lacks are ignored. A help button that is not offered keeps
// its present input state.
void CResultScreenDialog::SetUIActiveObj(bool enabled, int id)
{
  if (id == ButtonHelp && !IsHelpButtonOffered())
    return;
  if (CButtonNode* button = GetButton(id))
    button->m_bInputEnabled = enabled;
}

// A zero position stands for a button that is missing or not offered.
Vector2 CResultScreenDialog::GetElementPosition(int id)
{
  if (id == ButtonHelp && !IsHelpButtonOffered())
    return {0.0f, 0.0f};
  CButtonNode* button = GetButton(id);
  return button ? button->GetCenter() : Vector2{0.0f, 0.0f};
}

// The count is read afresh from the manager, so the two events need no separate handling. Only the
// number changes here; ShowBadge decides visibility.
void CResultScreenDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (event->id == int(EUserEventType::AchievementCompleted) || event->id == int(EUserEventType::AchievementClaimed))
    if (m_pOwner)
      m_pBadge->SetCount(m_pOwner->GetAchievementsMan()->GetUnclaimedCount());
}

void CResultScreenDialog::AddPaidCoins(int amount)
{
  // Before opening there is no running count to correct. This adjusts the displayed balance only
  // and adds no coins to the save.
  if (m_bOpen)
    m_countUp.AddPaid(amount);
}

// The balance has to be read before the coins are added, or the count-up would include the income
// twice. With 200 coins and an amount of 80, 200 is kept and the count climbs to 280. Without a
// save view the start is 0. The owner must be set.
void CResultScreenDialog::Pay(int amount)
{
  SSaveDataView* save = m_pOwner->GetSaveView();
  m_iBalanceBefore = save ? int(save->Coins()) : 0;
  m_pOwner->AddCoins(amount, true, true);
}

void CResultScreenDialog::Report(int status, int bonus)
{
  CCurrencyManager* wallet = m_pOwner->GetCurrencyManager();
  const SLevelState* level = LevelOf(m_pOwner);
  // Without a wallet or a level state nothing is sent.
  if (!wallet || !level)
    return;
  wallet->SendLevelPlayed(m_bChallenge ? 1 : 0, status, bonus, m_pOwner->m_iCurrentLocation,
                          m_pOwner->GetCurrentLevelNr(), level->total, level->experience, int64_t(std::time(nullptr)));
}

void CResultScreenDialog::ShowFormatted(CCombinedText* source, IObject* text, int number)
{
  if (!source)
    return;
  L::CPhraseText* phrase = source->GetPhrase();
  // The phrase is content: only its one number is filled in.
  source->SetText(FormatNumbers(phrase ? phrase->GetText() : nullptr, {number}).c_str());
  // Drops geometry built for the previous string so that it is not drawn again.
  if (auto* object = dynamic_cast<L::CTextObject*>(text))
    object->SetCachedGeometry(nullptr);
}

void CResultScreenDialog::ShowFigures()
{
  const SLevelState* level = LevelOf(m_pOwner);
  if (level && m_pLost)
    SetPlainText(m_pLost, std::to_string(level->counters[0]).c_str());
  if (level && m_pServed)
    SetPlainText(m_pServed, std::to_string(level->counters[1]).c_str());
  // The title needs no level state, so it is filled in even when the figures above are skipped.
  ShowFormatted(m_pTitleSource, m_pTitle, m_pOwner->GetCurrentLevelNr());
}

int CResultScreenDialog::NextBonusLevel() const
{
  ILocationData* location = m_pOwner ? m_pOwner->GetLocationData() : nullptr;
  if (!location)
    return 0;
  const int highest = location->GetHighestLevelNr();
  // With 20 levels and a highest level of 21, no bonus lies ahead.
  if (location->GetLevelCount() < highest)
    return 0;
  // The first match in the list's own order wins, and the highest level itself counts. With a
  // highest level of 7 and bonuses at 5, 10 and 15, the result is 10.
  for (const auto& [level, coins] : location->GetLevelBonuses())
    if (level >= highest)
      return level;
  return 0;
}

// Sets the page on the help dialog itself, not on the button's argument. Does nothing if the
// dialog is not found or is of another type.
void CResultScreenDialog::SetHelpPage(CGameData* game, int page)
{
  IDialogManager* dialogs = game ? game->GetDialogManager() : nullptr;
  if (auto* help = dialogs ? dynamic_cast<IHelpDialog*>(dialogs->FindDialog(EDialogID::HelpInfo)) : nullptr)
    help->SetPage(page);
}

void CResultScreenDialog::StartCountUp(int earnings, int tips, int bonus)
{
  // A phase with amount 0 never writes its own text, so the zero put here is what stays on screen.
  // The bonus text is not touched.
  for (int text : {CResultCountUp::CurrentBalance, CResultCountUp::EarningsText, CResultCountUp::EarnedToday,
                   CResultCountUp::TipsText})
    if (IObject* object = m_countUp.GetText(text))
      SetPlainText(object, "0");
  IHUD* hud = m_pOwner->GetHUD();
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  m_countUp.Open();
  ILocationData* location = m_pOwner->GetLocationData();
  m_countUp.SetTiming(location ? location->GetWinLoseCoinsEffectDelay() : 0.0f);
  // Takes the balance stored by Pay; it must follow Open, which clears the count-up's own copy.
  m_countUp.Begin(m_iBalanceBefore, earnings, tips, bonus);
  if (auto* display = dynamic_cast<CHUD*>(hud))
    display->OnDialogShown(m_iKind);
}

// Hides both badge and button when nothing is unclaimed. The badge is handled first, so it is
// right even in a layout without the button.
void CResultScreenDialog::ShowBadge()
{
  const int count = m_pOwner->GetAchievementsMan()->GetUnclaimedCount();
  CButtonNode* button = GetButton(ButtonAchievements);
  const bool shown = count >= 1;
  m_pBadge->SetVisible(shown);
  if (shown)
    m_pBadge->SetCount(count);
  if (!button)
    return;
  button->SetState(shown ? Available : Hidden);
  // The layout draws the button's face.
  if (button->m_pOwnObject)
    button->m_pOwnObject->SetVisible(shown);
}

} // namespace Ovenfly
