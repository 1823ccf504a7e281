/*
 * Drives a CDialogManager through opening, closing, queueing, blurring and destroying dialogs and
 * checks the order of its calls. The fixture builds the game first, then a manager whose factory
 * hands out NotedDialog objects, so each call the manager makes on a dialog lands in one shared
 * list of strings. The tests compare that list with the open stack, the closing list, the game
 * status and the ids of the dispatched events. Background loading is simulated: LoaderDone()
 * clears the pending loads and the next Update() lets the queue move on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Shop/ovOfferPopupDelegate.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/Kit/ovScreenBlurShaderNode.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "Src/Registry/ovDialogTable.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"

namespace {

using namespace Ovenfly;

using Notes = std::vector<std::string>;

// A dialog that notes the manager's calls; its layout always builds unless
// told otherwise.
class NotedDialog : public CBaseDialogNode {
public:
  // The two references point into the fixture and must outlive the dialog, because the destructor
  // still counts itself in destroyed.
  NotedDialog(const SDialogInfo& info, CGameData* game, Notes& notes, int& destroyed)
      : CBaseDialogNode(info.nodeName, info.id, game), notes(notes), destroyed(destroyed)
  {
  }
  ~NotedDialog() override { ++destroyed; }
  // Decides how a dialog that is still closing gets reopened: with true it is taken back through
  // Reshow, with false it is finished, unloaded and loaded again.
  bool IsClosed() override { return closedAnswer; }
  // The coordinates are cut to whole numbers so that the note can be compared as plain text, for
  // example "Pause OnPointerUp 99,99".
  bool OnPointerUp(const Vector2& p) override
  {
    Note("OnPointerUp " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    return false;
  }
  void OnOpen() override { Note("OnOpen"); }
  bool Reshow() override { return Note("Reshow"), true; }
  void OnShow() override { Note("OnShow"); }
  void OnClosed() override { Note("OnClosed"); }
  // Clear, Load and Unload pass the call on to the base class, since the tests also read the state
  // it keeps, such as m_bLoaded and m_iLoadStep. The note is written first, so it precedes
  // anything the base call might note.
  void Clear() override
  {
    Note("Clear");
    CBaseDialogNode::Clear();
  }
  void Load(int step) override
  {
    Note("Load " + std::to_string(step));
    CBaseDialogNode::Load(step);
  }
  void Unload() override
  {
    Note("Unload");
    CBaseDialogNode::Unload();
  }
  // The comma operator writes the note and then returns builds; a false answer makes the manager
  // unload the dialog instead of opening it.
  bool BuildFromLayout() override { return Note("Build"), builds; }
  void OnBeforeDestroy() override { Note("OnBeforeDestroy"); }
  void OnSuspend() override { Note("OnSuspend"); }
  void OnResume() override { Note("OnResume"); }
  void OnTimerEnded() override { Note("OnTimerEnded"); }
  void PublishScriptTable() override { Note("PublishScriptTable"); }

  // Uses the node name, which can differ from the name of the id: the dialog for EDialogID::Menu
  // writes "MainMenu".
  void Note(const std::string& what) { notes.push_back(std::string(m_szNodeName) + " " + what); }

  Notes& notes;
  int& destroyed;
  bool closedAnswer = true;
  bool builds = true;
};

// Keeps the event id and the dialog id as values. The cast of the arguments is unchecked, so
// register it just for events that carry a CDialogArg.
struct DialogEvents : Ulmara::IEventHandler {
  void OnEvent(const Ulmara::SEvent* event) override
  {
    const auto* arg = static_cast<const CDialogArg*>(event->args);
    seen.push_back({event->id, arg->m_iDialogId});
  }
  std::vector<std::pair<int, int>> seen;
};

// Answers that the shade should appear at once, which the shade test needs to see the alpha jump
// while the blur still fades.
class InstantTutorials : public FakeTutorials {
public:
  using FakeTutorials::FakeTutorials;
  bool IsInstantShade() const override { return instant; }
  bool instant = true;
};

class DialogManagers : public GameDataTest {
protected:
  // The order matters: the replaced parts must be in place before Make() builds the game, and the
  // manager comes last because it takes the finished game's pointer.
  void SetUp() override
  {
    GameDataTest::SetUp();
    SGameParts parts = AllParts();
    parts.tutorials = [this](CGameData&) -> ITutorialsManager* {
      return tutorialsManager = new InstantTutorials(log, "Tutorials");
    };
    // A real shade node, so that the shade test can cast to CShadeNode and set its alpha.
    parts.screenShade = [](CGameData&) -> IGamePart* { return new CShadeNode(); };
    Make(true, std::move(parts));
    // In these tests 89 arrives when a dialog opens and 112 when one has closed, each with the
    // dialog's id.
    dispatcher.AddHandler(&events, 89);
    dispatcher.AddHandler(&events, 112);
    // Because this factory makes nothing but NotedDialog objects, the static_cast in Dialog() is
    // valid.
    manager = std::make_unique<CDialogManager>(game.get(), OfferPopupHooks(), [this](const SDialogInfo& info, CGameData* g) {
      return new NotedDialog(info, g, notes, destroyed);
    });
  }
  // Undoes SetUp backwards: the manager is destroyed while the game it points to still exists.
  void TearDown() override
  {
    dispatcher.RemoveHandler(&events);
    manager.reset();
    GameDataTest::TearDown();
  }

  // An id without a dialog gives a null pointer, which the cast keeps null.
  NotedDialog* Dialog(int kind) { return static_cast<NotedDialog*>(manager->FindDialog(kind)); }
  // Lists the kinds from head to tail, which is from the bottom dialog to the top one, so the last
  // entry is the dialog in front.
  std::vector<int> Stack()
  {
    std::vector<int> kinds;
    for (auto* node = manager->GetOpenStack().head; node; node = node->next)
      kinds.push_back(node->payload->m_iKind);
    return kinds;
  }
  std::vector<int> Closing()
  {
    std::vector<int> kinds;
    for (auto* node = manager->GetClosingList().head; node; node = node->next)
      kinds.push_back(node->payload->m_iKind);
    return kinds;
  }
  // Returns a reference so that a test can also set the status by hand before a call.
  int& Status() { return game->m_eGameStatus; }
  // What the asset module does when the background loads are through.
  static void LoaderDone() { Ulmara::CResourceManager::GetInstance()->ClearAsyncPending(); }

  // Members are destroyed in reverse order, so manager, declared last, goes before the notes and
  // the counter its dialogs write to.
  Notes notes;
  int destroyed = 0;
  DialogEvents events;
  InstantTutorials* tutorialsManager = nullptr;
  std::unique_ptr<CDialogManager> manager;
};

TEST_F(DialogManagers, BuildsEveryDialogOnceInTableOrder)
{
  // The count of 66 is used again by the tests that expect one call per dialog. BuyMoreCoins has
  // an id but no dialog, and lookup by name is case-sensitive.
  EXPECT_EQ(manager->GetAllDialogs().count, 66);
  EXPECT_EQ(manager->GetAllDialogs().head->payload->m_iKind, EDialogID::ChallengeStart);
  EXPECT_EQ(manager->GetAllDialogs().tail->payload->m_iKind, EDialogID::IDCopied);
  EXPECT_EQ(manager->m_pTaskList, Dialog(EDialogID::TaskList));
  EXPECT_EQ(manager->m_pSlotMachine->m_iKind, EDialogID::SlotMachine);
  EXPECT_EQ(manager->FindDialog(EDialogID::BuyMoreCoins), nullptr);
  EXPECT_EQ(manager->FindDialogByName("Lose_Screen_Dialog")->m_iKind, EDialogID::Lose);
  EXPECT_EQ(manager->FindDialogByName("lose_screen_dialog"), nullptr);
  EXPECT_EQ(manager->FindDialogByName("CoinsSmallPopup")->m_iKind, EDialogID::CoinsSmallPopup);
  EXPECT_NE(manager->GetRenderer()->m_uFlags & 4u, 0u);

  // The game's dialogs without any layout open nothing and leave the game running.
  CDialogManager plain(game.get(), OfferPopupHooks(), &Registry::MakeDialog);
  // This second manager uses the registry's own factory instead of the noting one. A dialog that
  // can't be built must not leave the game paused, hence the status of 0.
  plain.ShowDialog(EDialogID::Pause, false, 0);
  EXPECT_FALSE(plain.HasOpenDialogs());
  EXPECT_EQ(Status(), 0);
}

TEST_F(DialogManagers, OpeningPausesAndAnnouncesTheDialog)
{
  game->m_iCurrentAppStateKind = 3;
  manager->ShowDialog(EDialogID::Pause, false, 0);
  EXPECT_EQ(Stack(), std::vector<int>{EDialogID::Pause});
  // Building needs the loaded data and OnShow needs the built dialog, so the whole sequence is
  // compared, not just the presence of each call.
  EXPECT_EQ(notes, (Notes{"Pause OnOpen", "Pause Load 1", "Pause Build", "Pause OnShow"}));
  EXPECT_TRUE(Dialog(EDialogID::Pause)->m_bOpen);
  EXPECT_EQ(Status(), 1);
  EXPECT_EQ(events.seen, (std::vector<std::pair<int, int>>{{89, EDialogID::Pause}}));

  // The top again: nothing at all.
  notes.clear();
  manager->ShowDialog(EDialogID::Pause, false, 0);
  EXPECT_TRUE(notes.empty());

  // Overlay: the top's press is released far away and it stays beneath.
  manager->ShowDialog(EDialogID::Options, true, 0);
  // The release must be the first note: the old top lets go of its press before the new dialog
  // starts to open.
  EXPECT_EQ(notes.front(), "Pause OnPointerUp 99,99");
  EXPECT_EQ(Stack(), (std::vector<int>{EDialogID::Pause, EDialogID::Options}));

  // Without overlay the top is replaced.
  manager->ShowDialog(EDialogID::Exit, false, 0);
  // Just the top is replaced. Options moves from the stack to the closing list, marked to release
  // its resources, while Pause beneath it is untouched.
  EXPECT_EQ(Stack(), (std::vector<int>{EDialogID::Pause, EDialogID::Exit}));
  EXPECT_EQ(Closing(), std::vector<int>{EDialogID::Options});
  EXPECT_TRUE(Dialog(EDialogID::Options)->m_bReleaseOnUnload);
}

TEST_F(DialogManagers, TaskListComesToTheFrontAndClosesItsHelp)
{
  manager->ShowDialog(EDialogID::TaskList, true, 0);
  manager->ShowDialog(EDialogID::TaskListHelp, true, 0);
  manager->ShowDialog(EDialogID::Pause, true, 0);
  notes.clear();
  // The stack before this call is TaskList, TaskListHelp, Pause. TaskList is moved from the bottom
  // to the front as it is, so the empty notes prove that it was neither loaded nor built again.
  manager->ShowDialog(EDialogID::TaskList, true, 0);
  EXPECT_EQ(Stack(), (std::vector<int>{EDialogID::Pause, EDialogID::TaskList}));
  EXPECT_EQ(Closing(), std::vector<int>{EDialogID::TaskListHelp});
  EXPECT_TRUE(notes.empty());

  // BuyMoreCoins closes SpecialOffers and opens nothing.
  manager->ShowDialog(EDialogID::SpecialOffers, true, 0);
  manager->ShowDialog(EDialogID::BuyMoreCoins, true, 0);
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::SpecialOffers));
  EXPECT_EQ(Stack(), (std::vector<int>{EDialogID::Pause, EDialogID::TaskList}));
  // The list is empty as a whole, so TaskListHelp from the step before has finished closing as
  // well.
  EXPECT_EQ(Closing(), std::vector<int>{}) << "finished at once";
}

TEST_F(DialogManagers, AClosingDialogIsTakenBackOrOpenedAfresh)
{
  manager->ShowDialog(EDialogID::Pause, false, 0);
  NotedDialog* pause = Dialog(EDialogID::Pause);
  // Holds Pause on the closing list, so that the next ShowDialog meets a dialog that is still on
  // its way out.
  pause->m_bClosingDone1 = false; // its close animation runs
  manager->CloseTopDialog();
  EXPECT_EQ(Closing(), std::vector<int>{EDialogID::Pause});
  // The status drops when the closing starts, without waiting for the animation to end.
  EXPECT_EQ(Status(), 0);
  EXPECT_FALSE(manager->ProcessClosingDialogs(true));

  // Taken back as it is.
  notes.clear();
  events.seen.clear();
  manager->ShowDialog(EDialogID::Pause, false, 0);
  // No Load and no Build: the dialog still has its contents, so showing it again is enough, yet
  // listeners are told of an opening as usual.
  EXPECT_EQ(notes, (Notes{"Pause OnOpen", "Pause Reshow", "Pause OnShow"}));
  EXPECT_EQ(events.seen, (std::vector<std::pair<int, int>>{{89, EDialogID::Pause}}));
  EXPECT_EQ(Stack(), std::vector<int>{EDialogID::Pause});
  // Taking the dialog back also resets the flag cleared above, which is why the next round has to
  // clear it again.
  EXPECT_TRUE(pause->IsClosingDone());
  EXPECT_EQ(Status(), 1);

  // Cut short and loaded again.
  pause->m_bClosingDone1 = false;
  manager->CloseTopDialog();
  pause->closedAnswer = false;
  notes.clear();
  manager->ShowDialog(EDialogID::Pause, false, 0);
  // The old closing is carried through to Unload before the new OnOpen, so the two lives of the
  // dialog never overlap.
  EXPECT_EQ(notes, (Notes{"Pause OnClosed", "Pause Clear", "Pause Unload", "Pause OnOpen", "Pause Load 1",
                          "Pause Build", "Pause OnShow"}));
  EXPECT_TRUE(Closing().empty());
}

TEST_F(DialogManagers, RequestsQueueBehindADialogWaitingForTheLoader)
{
  NotedDialog* shop = Dialog(EDialogID::Shop);
  // Only Shop loads in the background. Pause could open at once but has to line up behind it,
  // otherwise it would end up beneath Shop instead of on top.
  shop->m_bLoadInBackground = true;
  manager->ShowDialog(EDialogID::Shop, true, 0);
  manager->ShowDialog(EDialogID::Pause, true, 0);
  EXPECT_EQ(manager->GetLoadingQueue().count, 2);
  EXPECT_TRUE(Stack().empty());
  // The game already counts as paused while the dialogs are merely queued.
  EXPECT_EQ(Status(), 1);
  // Asked again while waiting: only the display refresh.
  notes.clear();
  // The repeated request adds no second entry: the count is still 2 after the following Update.
  manager->ShowDialog(EDialogID::Pause, true, 0);
  EXPECT_TRUE(notes.empty());

  // Nothing moves while the loader works.
  manager->Update();
  EXPECT_EQ(manager->GetLoadingQueue().count, 2);
  // Once it is idle both open in order.
  LoaderDone();
  // One Update is enough for both, since Pause has no background load of its own to wait for.
  manager->Update();
  EXPECT_EQ(Stack(), (std::vector<int>{EDialogID::Shop, EDialogID::Pause}));
  EXPECT_EQ(manager->GetLoadingQueue().count, 0);
  EXPECT_TRUE(manager->GetRenderer()->m_bRefreshRequested);
}

TEST_F(DialogManagers, TwoStepDialogsLoadTheirSecondStepBeforeOpening)
{
  NotedDialog* shop = Dialog(EDialogID::Shop);
  shop->m_bLoadsInSteps = true;
  manager->ShowDialog(EDialogID::Shop, false, 0);
  // Without background loading both steps run inside the one ShowDialog call, and Build waits for
  // the second.
  EXPECT_EQ(notes, (Notes{"Shop OnOpen", "Shop Load 1", "Shop Load 2", "Shop Build", "Shop OnShow"}));
  EXPECT_EQ(shop->m_iLoadStep, 2);

  // In the background the second step takes a round of its own.
  manager->CloseAllDialogs(true, true);
  NotedDialog* menu = Dialog(EDialogID::Menu);
  // With both flags set, each step needs its own LoaderDone and Update: the first pair starts Load
  // 2 and leaves the stack empty, the second builds and opens the dialog.
  menu->m_bLoadsInSteps = menu->m_bLoadInBackground = true;
  notes.clear();
  manager->ShowDialog(EDialogID::Menu, false, 0);
  LoaderDone();
  manager->Update();
  EXPECT_TRUE(Stack().empty());
  LoaderDone();
  manager->Update();
  EXPECT_EQ(Stack(), std::vector<int>{EDialogID::Menu});
  EXPECT_EQ(notes, (Notes{"MainMenu OnOpen", "MainMenu Load 1", "MainMenu Load 2", "MainMenu Build", "MainMenu OnShow"}));
}

TEST_F(DialogManagers, TheStatusFollowsTheOpenDialogsButNeverLeavesTwo)
{
  EXPECT_FALSE(manager->CloseDialog(EDialogID::Pause, true));
  // Set to 1 by hand with nothing open: a manager that recalculated the status on a failed close
  // would drop it to 0 here.
  Status() = 1;
  EXPECT_FALSE(manager->CloseDialog(EDialogID::Pause, true));
  EXPECT_EQ(Status(), 1) << "nothing closed, nothing changed";

  Status() = 0;
  manager->ShowDialog(EDialogID::Pause, false, 0);
  manager->ShowDialog(EDialogID::Options, true, 0);
  EXPECT_TRUE(manager->CloseDialog(EDialogID::Pause, false));
  // Options is still open, so closing the dialog beneath it doesn't resume the game.
  EXPECT_EQ(Status(), 1);
  events.seen.clear();
  EXPECT_TRUE(manager->CloseDialog(EDialogID::Options, true));
  EXPECT_EQ(Status(), 0);
  // Pause was closed before the list was cleared, yet its event is here: it arrives during this
  // second call, after that of Options.
  EXPECT_EQ(events.seen, (std::vector<std::pair<int, int>>{{112, EDialogID::Options}, {112, EDialogID::Pause}}));

  // A status of 2 has to survive opening, closing the top and closing everything; the manager
  // switches just between 0 and 1.
  Status() = 2;
  manager->ShowDialog(EDialogID::Pause, false, 0);
  EXPECT_EQ(Status(), 2);
  manager->CloseTopDialog();
  EXPECT_EQ(Status(), 2);
  manager->ShowDialog(EDialogID::Pause, false, 0);
  manager->CloseAllDialogs(false, true);
  EXPECT_EQ(Status(), 2);
  EXPECT_FALSE(Dialog(EDialogID::Pause)->m_bReleaseOnUnload);
  // Back at 0, the next opening counts as a change and gets a fresh screen capture.
  EXPECT_EQ(manager->GetRenderer()->m_iLastOpenCount, 0);
}

TEST_F(DialogManagers, ADialogThatCannotBuildIsNotOpened)
{
  // The failure comes after loading, so the manager has to undo it: Unload is the last note, no
  // opening is announced and the status stays 0.
  Dialog(EDialogID::Pause)->builds = false;
  events.seen.clear();
  manager->ShowDialog(EDialogID::Pause, false, 0);
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(notes.back(), "Pause Unload");
  EXPECT_FALSE(Dialog(EDialogID::Pause)->m_bLoaded);
  EXPECT_TRUE(events.seen.empty());
  EXPECT_EQ(Status(), 0);
}

TEST_F(DialogManagers, TheTutorialsInstantShadeJumpsTheShade)
{
  CScreenBlurShaderNode& blur = *manager->GetRenderer()->m_pBlur;
  auto* screenShade = dynamic_cast<CShadeNode*>(game->GetScreenShade());
  ASSERT_NE(screenShade, nullptr);
  // A value other than the full 255, so that the check below can tell the shade's own alpha from a
  // default.
  screenShade->m_uAlpha = 128;
  manager->ShowDialog(EDialogID::Pause, false, 0);
  manager->GetRenderer()->RefreshBlur();
  EXPECT_EQ(blur.m_fShadeAlpha, 128.0f) << "the screen shade's alpha";
  EXPECT_LT(blur.m_fBlurAmount, 4.0f) << "the blur still fades in";
}

TEST_F(DialogManagers, ATimedDialogOpensItselfUnlessOpenAndHearsItsTimerEnd)
{
  // SetUp doesn't listen for this id, which arrives as 26, so the request sent by TryOpen would go
  // unseen without it.
  dispatcher.AddHandler(&events, int(EUserEventType::ShowDialog));
  // True means that the request was sent, not that the dialog is open; opening is left to whoever
  // handles the event.
  EXPECT_TRUE(manager->TryOpen(EDialogID::Pause));
  EXPECT_EQ(events.seen, (std::vector<std::pair<int, int>>{{26, EDialogID::Pause}}));
  EXPECT_EQ(Stack(), std::vector<int>{}) << "the event opens it, not the request";
  manager->ShowDialog(EDialogID::Pause, false, 0);
  events.seen.clear();
  EXPECT_FALSE(manager->TryOpen(EDialogID::Pause)) << "already open";
  EXPECT_FALSE(manager->TryOpen(EDialogID::BuyMoreCoins)) << "no such dialog";
  EXPECT_TRUE(events.seen.empty());

  notes.clear();
  // Options isn't open here: the end of a timer reaches closed dialogs too, and an id without a
  // dialog is ignored.
  manager->OnTimerEnded(EDialogID::Options);
  manager->OnTimerEnded(EDialogID::BuyMoreCoins);
  EXPECT_EQ(notes, Notes{"Options OnTimerEnded"});
}

TEST_F(DialogManagers, SuspensionReleasesTheTopDialogsPressFarAwayAndResumptionTellsIt)
{
  manager->SuspendTopDialog();
  manager->ResumeTopDialog();
  EXPECT_TRUE(notes.empty()) << "nothing open";
  manager->ShowDialog(EDialogID::Pause, false, 0);
  manager->ShowDialog(EDialogID::Options, true, 0);
  notes.clear();
  manager->SuspendTopDialog();
  manager->ResumeTopDialog();
  // Pause, lying beneath, hears nothing. The press is released before OnSuspend, so the dialog
  // isn't suspended with a button held down.
  EXPECT_EQ(notes, (Notes{"Options OnPointerUp -99,-99", "Options OnSuspend", "Options OnResume"}));

  // The blur shows the scene once, at the first suspension.
  CScreenBlurShaderNode& blur = *manager->GetRenderer()->m_pBlur;
  EXPECT_TRUE(manager->SuspendBlur());
  EXPECT_TRUE(blur.m_bSuspended);
  EXPECT_TRUE(blur.m_bFrozen);
  // False tells the caller that the blur was already suspended.
  EXPECT_FALSE(manager->SuspendBlur());
}

TEST_F(DialogManagers, TheUISwitchReachesTheButtonsOfEveryDialogAndTheScriptTablesEveryDialog)
{
  // Neither dialog has been opened, so the test also shows that the switch reaches closed dialogs.
  CButtonNode* pause = Dialog(EDialogID::Pause)->CreateButton("Resume", nullptr, 0, nullptr);
  CButtonNode* options = Dialog(EDialogID::Options)->CreateButton("Music", nullptr, 0, nullptr);
  for (bool active : {false, true}) {
    manager->SetButtonsActive(active);
    EXPECT_EQ(pause->m_bInputEnabled, active);
    EXPECT_EQ(options->m_bInputEnabled, active);
  }
  manager->RegisterButtonTables();
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "Pause PublishScriptTable"), 1);
  EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                          [](const std::string& n) { return n.ends_with("PublishScriptTable"); }),
            66);
}

TEST_F(DialogManagers, DestroyingFreesEveryDialog)
{
  manager->ShowDialog(EDialogID::Pause, false, 0);
  // Called with Pause still open, so the open stack has to be emptied along with the dialogs.
  // TearDown then destroys the manager with its lists already empty.
  manager->DestroyAllDialogs();
  EXPECT_EQ(destroyed, 66);
  EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                          [](const std::string& n) { return n.ends_with("OnBeforeDestroy"); }),
            66);
  EXPECT_EQ(manager->GetAllDialogs().count, 0);
  // The shortcut pointer must be cleared too, or it would point to a freed dialog.
  EXPECT_EQ(manager->m_pTaskList, nullptr);
  EXPECT_FALSE(manager->HasOpenDialogs());
  EXPECT_EQ(manager->FindDialog(EDialogID::Pause), nullptr);
}

} // namespace
