/*
 * Opens the pause dialog on a small hand-made layout and checks what its buttons do to the game
 * around it. SetUp prepares that layout, two map states and a currency session; a test then opens
 * the dialog with OpenPause and presses buttons through Click. Results are read from the events
 * and sounds the fixture records and from the pending currency requests. Nothing here takes
 * requests off that queue, so they pile up within a test and are compared with counts taken just
 * before a press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovPauseDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/MenuDialogFixture.h"

namespace {

using namespace MenuDialogTest;
using P = CPauseDialog;

constexpr const char* kPauseRole = "UI_PauseMenuScreenPart";

std::vector<Tools::SLayoutObject> PauseLayout()
{
  return {MenuSprite("Back"),
          MenuSprite("Tagged", kPauseRole, "ButtonResume"),
          MenuContainer("Resume", kPauseRole, "ButtonResume", "0;0.6"),
          MenuContainer("Restart", kPauseRole, "ButtonRestart", "0;0.3"),
          MenuContainer("Options", kPauseRole, "ButtonOptions", "0;0"),
          MenuContainer("Map", kPauseRole, "ButtonRestaurantSelection", "0;-0.3"),
          MenuContainer("Exit", kPauseRole, "ButtonExit", "0;-0.6"),
          MenuContainer("Panel", kPauseRole, "Panel", "0.6;0", "Layout2D:MenuPanel"),
          ButtonLayouts::Sound("Whoosh", "Available")};
}

class PauseDialogTest : public MenuDialogFixture {
protected:
  void SetUp() override
  {
    MenuDialogFixture::SetUp();
    Prepare("PauseMenu", PauseLayout());
    // Two map states are registered, so a test can save one, switch to the other and tell which of
    // them the dialog used.
    for (int kind : {RestaurantSelection, RestaurantSelectionParadise})
      game->GetAppStateEntries().emplace_back().kind = kind;
    game->GetSaveView()->SelectionState() = RestaurantSelectionParadise;
    game->m_iCurrentLocation = 1;
    game->m_iCurrentAppStateKind = GameScreen;
    // A session, so that the state request is queued at once.
    game->GetCurrencyManager()->SetSession("session");
  }
  P& OpenPause() { return Open<P>(); }
  // The lock is held for the whole walk over the pending requests and released on return. Adding
  // the comparison adds 1 for a match and 0 otherwise.
  int PendingOfKind(Currency::ERequestKind kind) const
  {
    Currency::RequestQueue& queue = game->GetCurrencyManager()->GetRequestQueue();
    auto lock = queue.Lock();
    int count = 0;
    for (const auto& request : queue.GetPending())
      count += request->m_eKind == kind;
    return count;
  }
  // The kind is tested before the cast, since only a command request may be read as
  // CommandRequest. The field texts are copied out, so callers can use them after the lock is
  // released.
  std::vector<std::string> LevelReports() const
  {
    Currency::RequestQueue& queue = game->GetCurrencyManager()->GetRequestQueue();
    auto lock = queue.Lock();
    std::vector<std::string> found;
    for (const auto& request : queue.GetPending())
      if (request->m_eKind == Currency::kRequestCommand &&
          static_cast<const Currency::CommandRequest&>(*request).m_sCommandName == "levelPlayed")
        found.push_back(static_cast<const Currency::CommandRequest&>(*request).m_sFields);
    return found;
  }
};

TEST_F(PauseDialogTest, TheFourButtonsAreBuiltAndTheExitButtonIsNot)
{
  P& pause = OpenPause();
  // The whole list is compared, so a group made for the Exit container or the Panel would fail
  // here as an extra entry.
  EXPECT_EQ(ContainerGroups(pause),
            (std::vector<int>{P::ResumeButton, P::RestartButton, P::OptionsButton, P::MapButton}));
  EXPECT_EQ(pause.m_buttons.count, 4);
  const auto sprites = Sprites(pause);
  EXPECT_EQ(sprites.at("Tagged").group, 0) << "only containers take a role";
  EXPECT_EQ(sprites.at("Inner").group, 0);
  EXPECT_EQ(sprites.at("InnerPart").group, 0);
  // Resume carries no argument, which is why the press test below checks the pointer before
  // reading its flag.
  EXPECT_EQ(pause.GetArg(P::Resume), nullptr);
  EXPECT_EQ(pause.GetArg(P::Map)->m_iStateId, RestaurantSelectionParadise);
  EXPECT_EQ(pause.GetButton(P::Map)->m_iEventId, int(EUserEventType::ShowAppState));
  // The map is the one saved when the dialog was built, not at the press.
  game->GetSaveView()->SelectionState() = RestaurantSelection;
  Click(pause, pause.GetButton(P::Map));
  EXPECT_EQ(pause.GetArg(P::Map)->m_iStateId, RestaurantSelectionParadise);
}

TEST_F(PauseDialogTest, RestartAndMapReportTheLevelAsLeftAndAskForTheWalletState)
{
  const struct {
    P::EButton button;
    EUserEventType event;
    int dialog;
    // True when the press must queue one more levelPlayed command and leave a state request
    // waiting.
    bool reports;
  } cases[] = {{P::Resume, EUserEventType::CloseDialog, -1, false},
               {P::Options, EUserEventType::ShowDialog, EDialogID::Options, false},
               {P::Restart, EUserEventType::RestartIncompletedLevel, EDialogID::KitchenUpgrades, true},
               {P::Map, EUserEventType::ShowAppState, -1, true}};
  // Eight presses share one game: the four buttons without a challenge, then the same four with
  // one.
  for (bool challenge : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(challenge) + " " + std::to_string(int(c.button)));
      challenges->active = challenge;
      P& pause = OpenPause();
      // Cleared after opening, so that only what the press itself sends is compared.
      events.ids.clear();
      events.values.clear();
      const size_t reportsBefore = LevelReports().size();
      const int getsBefore = PendingOfKind(Currency::kRequestGet);
      Click(pause, pause.GetButton(c.button));
      EXPECT_EQ(events.ids, (std::vector<int>{int(c.event)}));
      EXPECT_EQ(events.values, (std::vector<int>{c.dialog}));
      if (const CDialogArg* arg = pause.GetArg(c.button)) {
        EXPECT_TRUE(arg->m_bFlag);
      }
      const std::vector<std::string> reports = LevelReports();
      // An assertion, because a missing report would leave back() below reading an older report or
      // an empty list. Reports add up over the passes, while the state request stays at 1: Map,
      // pressed after Restart, finds one already waiting and adds none.
      ASSERT_EQ(reports.size(), reportsBefore + (c.reports ? 1 : 0));
      // One state request waits at a time.
      EXPECT_EQ(PendingOfKind(Currency::kRequestGet), c.reports ? 1 : getsBefore);
      if (!c.reports)
        continue;
      EXPECT_EQ(reports.back().find("\"status\""), std::string::npos) << reports.back();
      // The quotes belong to the searched text, so the key itself must be there exactly when a
      // challenge is active.
      EXPECT_EQ(reports.back().find("\"challenge\"") != std::string::npos, challenge) << reports.back();
    }
}

// The flag is what holds back a repeat. While it is set, showing and updating again leave the list
// at one entry; once it is cleared by hand, the next update adds a second 0.
TEST_F(PauseDialogTest, TheGameSoundsArePausedOnceHoweverOftenTheDialogOpens)
{
  P& pause = OpenPause();
  pause.Update(0.1f);
  pause.OnShow();
  pause.Update(0.1f);
  EXPECT_EQ(menuSounds->paused, (std::vector<int>{0}));
  EXPECT_TRUE(menuSounds->flag);
  // The loader lets the group go once the dialog has closed.
  menuSounds->flag = false;
  pause.Update(0.1f);
  EXPECT_EQ(menuSounds->paused, (std::vector<int>{0, 0}));
}

TEST_F(PauseDialogTest, ClosingClearsThePendingAutomaticPause)
{
  P& pause = OpenPause();
  // Set after opening, so only the closing can account for the flag being cleared.
  game->m_bPausePending = true;
  Finish(pause);
  EXPECT_FALSE(game->m_bPausePending);
}

} // namespace
