/*
 * Runs a CGameData frame by frame and checks when it saves, when it shows queued result messages,
 * and how it handles timed dialogs, coins, purchases, focus loss and the busy indicator.
 * Events::Saving builds the game from the fakes, binds it to records kept by a real save module
 * and wipes the traces of setup, so a test starts from a quiet state. A test then changes fields
 * or queues work, advances time through Update, and reads the result from the pending save counts,
 * the shared log, the recorded events and the message boxes. Several globals take part and are
 * reset between tests.
 */
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Ovenfly/SavedRecords.h"

#include "Platform/System/BusyIndicator.h"
#include "Platform/System/MessageBox.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Currency/ovSpinnerDelegate.h"
#include "Src/Dialogs/Kit/ovPieLoading.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Registry/ovGameParts.h"
#include "Src/Save/ovInfoSaver.h"
#include "Tests/Common/NullManagers.h"
#include "ZarN/ZLanguage.h"

#include <functional>

namespace {

using namespace Ovenfly;

// A GET already out: nothing to send.
struct GameEventsSentGet : Currency::Request {
  // Send does nothing, so no request leaves the test; whether it counts as sent is decided by the
  // test through m_bSent.
  explicit GameEventsSentGet(ICurrencyManager* owner) : Request(owner, Currency::kRequestGet) {}
  void Send(const currency::RefOrString&) override {}
};

// The message boxes shown, as "title|text|button".
std::vector<std::string> g_boxes;
int RecordBox(const char* title, const char* text, const char* button1, const char*)
{
  // A null title or first button becomes empty text, so "|text|" is a box with neither. The
  // presenter is a plain function without an object, which is why the boxes are kept in a global.
  g_boxes.push_back(std::string(title ? title : "") + "|" + text + "|" + (button1 ? button1 : ""));
  return 1;
}

class Dialogs : public FakePart<NullDialogManager> {
public:
  using FakePart::FakePart;
  // The open list works as a stack: its last entry is the top dialog, and the other entries count
  // as open beneath it.
  bool IsDialogOpen(int kind) const override { return std::count(open.begin(), open.end(), kind) > 0; }
  bool IsTopDialog(int kind) const override { return !open.empty() && open.back() == kind; }
  bool HasOpenDialogs() const override { return !open.empty(); }
  bool TryOpen(int kind) override
  {
    // The attempt is noted before the answer, so refused attempts show in the log as well. An
    // accepted one does not add the kind to open; a test does that itself.
    Note("TryOpen " + std::to_string(kind));
    return opens;
  }
  void OnTimerEnded(int kind) override { Note("OnTimerEnded " + std::to_string(kind)); }
  void SetButtonsActive(bool active) override { Note("SetButtonsActive " + std::to_string(active)); }
  void SetUnlockLocation(int location) override { Note("SetUnlockLocation " + std::to_string(location)); }
  std::vector<int> open;
  bool opens = false;
};

class Tasks : public FakePart<NullTasksManager> {
public:
  using FakePart::FakePart;
  void OnTipMissed() override { Note("OnTipMissed"); }
};

class Tutorials : public FakeTutorials {
public:
  using FakeTutorials::FakeTutorials;
  bool IsBlocking() const override { return blocking; }
  bool blocking = false;
};

class Restaurant : public FakePart<NullLocationData> {
public:
  using FakePart::FakePart;
  float GetLevelXPRate() const override { return 1.0f; }
  float GetRestaurantXPRate() const override { return 0.5f; }
  void* TakeCustomerCoins(int id, unsigned& c, unsigned& t) override
  {
    // Customer 3 is the one with something to collect; for another id the two outputs stay
    // untouched. The address of state serves as a non-null answer.
    if (id != 3)
      return nullptr;
    c = coins;
    t = tip;
    return &state;
  }
  void AddLevelEarnings(unsigned total, unsigned c, unsigned t, int xp) override
  {
    Note("AddLevelEarnings " + std::to_string(total) + " " + std::to_string(c) + " " + std::to_string(t) + " " +
         std::to_string(xp));
  }
  unsigned coins = 30;
  unsigned tip = 0;
  int state = 0;
};

class Store : public FakePart<NullStore> {
public:
  using FakePart::FakePart;
  bool IsAvailable() const override { return true; }
  void RequestProductListing() override { Note("RequestProductListing"); }
};

class Events : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    // The save module gets a folder apart from the "game" folder that the base fixture mounts.
    records = std::make_unique<SavedRecords>(MakeTestDir("game_events"));
    g_boxes.clear();
    Platform::System::SetMessageBoxPresenter(RecordBox);
    dispatcher.AddGlobalHandler(&events);
    // These globals would carry over from an earlier test: a leftover timer or marker would shift
    // the moment of the first save.
    g_fAutoSaveTimer = 0.0f;
    g_bSaveAtOnce = false;
    g_bFocusLost = false;
    g_bGameScreenLoaded = false;
  }
  void TearDown() override
  {
    // The recorder is taken off first, so the release of the game below adds no events to it.
    dispatcher.RemoveHandler(&events);
    if (game)
      game->ReleaseManagers();
    game.reset();
    // The game is gone by now and can queue nothing more, so waiting for the module here covers
    // its last writes before the records are destroyed.
    if (records)
      records->module->WaitUntilIdle();
    records.reset();
    Platform::System::SetMessageBoxPresenter(nullptr);
    GameDataTest::TearDown();
    g_bGameScreenLoaded = false;
  }
  SGameParts Parts()
  {
    SGameParts parts = AllParts();
    // The factory from ConstructorParts yields no dictionary. It is cleared because the message
    // test writes through GetMainDictionary(), which needs an object to be there.
    parts.mainDictionary = nullptr;
    parts.dialogs = [this](CGameData&) -> IDialogManager* { return dialogs = new Dialogs(log, "Dialogs"); };
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return new Tasks(log, "Tasks"); };
    parts.tutorials = [this](CGameData&) -> ITutorialsManager* { return tutorialsManager = new Tutorials(log, "Tutorials"); };
    parts.locationData = [this](CGameData&) -> ILocationData* { return restaurant = new Restaurant(log, "Restaurant"); };
    parts.store = [this](CGameData&) -> IStore* { return new Store(log, "Store"); };
    return parts;
  }
  // Bound to records kept by a real save module.
  CGameData& Saving()
  {
    game = std::make_unique<CGameData>(&dispatcher, nullptr, nullptr, Registry::WithRequiredParts(Parts()));
    records->BindReady(*game);
    // A screen outside a level, since saving is held back while a level runs. Binding may have
    // marked the record dirty or caused calls and events, so the lines below clear those to give a
    // known start.
    game->m_iCurrentAppStateKind = RestaurantSelection;
    game->ClearSaveDirty();
    log.lines.clear();
    events.ids.clear();
    events.values.clear();
    return *game;
  }
  // Saves are counted as they are handed to the module, so a test need not wait for the disk.
  int Saves() const { return records->module->FindRecord(kSaveDataName)->pendingSaves; }
  int TutorialSaves() const { return records->module->FindRecord(kTutorialsSaveDataName)->pendingSaves; }
  void Frames(CGameData& central, int count, float dt = 0.1f)
  {
    // With the default step, 10 frames make about one second. Since 0.1 has no exact float value,
    // sums land slightly beside round numbers, and the tests keep a frame of distance from their
    // limits.
    for (int i = 0; i < count; ++i)
      central.Update(dt);
  }

  std::unique_ptr<SavedRecords> records;
  EventRecorder events;
  Dialogs* dialogs = nullptr;
  Tutorials* tutorialsManager = nullptr;
  Restaurant* restaurant = nullptr;
};

TEST_F(Events, TwoChangesWithinTheCooldownGiveOneSaveAtItsEnd)
{
  CGameData& central = Saving();
  central.SetSaveDirty();
  central.Update(0.1f);
  EXPECT_EQ(Saves(), 1) << "the first change saves at once";
  EXPECT_EQ(TutorialSaves(), 1) << "with the tutorial record";
  EXPECT_FALSE(central.IsSaveDirty());
  central.SetSaveDirty();
  Frames(central, 5);
  central.SetSaveDirty();
  // 5 + 14 frames of 0.1 s make 1.9 s since the first save, just short of the cooldown of 2 s. The
  // two frames after the check bring it to 2.1 s, and both changes end up in one save. The last 30
  // frames add none because nothing is dirty.
  Frames(central, 14);
  EXPECT_EQ(Saves(), 1) << "1.9 s into the cooldown";
  Frames(central, 2);
  EXPECT_EQ(Saves(), 2);
  Frames(central, 30);
  EXPECT_EQ(Saves(), 2);
}

TEST_F(Events, NoSaveWhileALevelRuns)
{
  CGameData& central = Saving();
  central.m_iCurrentAppStateKind = GameScreen;
  central.m_iLevelPhase = 0;
  central.SetSaveDirty();
  // A full minute in phase 0, many times the cooldown, so it is the running level that holds the
  // save back. The change stays dirty and is saved by the first update in phase 2.
  Frames(central, 600);
  EXPECT_EQ(Saves(), 0);
  central.m_iLevelPhase = 2;
  central.Update(0.1f);
  EXPECT_EQ(Saves(), 1);
}

// A level screen with the copy of the record taken as its level began.
class GameEventsLevelScreen : public FakeScreen {
public:
  using FakeScreen::FakeScreen;
  // The screen keeps the copy, and the game asks for it when it writes during a level.
  SSaveData* GetLevelStartSave() override { return start.get(); }
  std::unique_ptr<SSaveData> start = std::make_unique<SSaveData>();
};

// Mid-level, the player chooses Malay and new volumes in the pause menu's
// options, a suspension notes the level, a coin pack is bought and the
// level earns coins and experience. Written by the program's end or by a
// purchase, with the level running or its pause menu open (long enough for
// the autosave), the record holds the choices, the note and the pack but not
// what the unfinished level earned.
TEST_F(Events, WhatThePlayerChoseInALevelReachesTheRecordAnEndOrAPurchaseWrites)
{
  struct Case {
    const char* name;
    // A pointer to member lets the same steps run for both ways of writing.
    bool (CGameData::*write)();
    bool paused;
  };
  for (const Case& c : {Case{"the end", &CGameData::SaveBeforeEnd, false},
                        Case{"the end, paused", &CGameData::SaveBeforeEnd, true},
                        Case{"a purchase", &CGameData::SaveThrough, false},
                        Case{"a purchase, paused", &CGameData::SaveThrough, true}}) {
    SCOPED_TRACE(c.name);
    // The former module is let go before its folder is prepared again for the next case.
    records.reset();
    records = std::make_unique<SavedRecords>(MakeTestDir("game_events_level"));
    CGameData& central = Saving();
    GameEventsLevelScreen screen(log);
    central.m_pGameState = &screen;
    central.m_iCurrentAppStateKind = GameScreen;
    central.m_iLevelPhase = 0;
    SSaveData& live = *records->data;
    live.language = Zarn::LANG_UK;
    live.coins = 100;
    live.xp = 30;
    *screen.start = live;

    // Changes from here on are missing from the copy in screen.start. Coins go from 100 to 140 and
    // experience from 30 to 70, and these two must fall back in the written record while the
    // choices stay.
    live.coins += 40;
    live.xp += 40;
    live.language = Zarn::LANG_MS;
    live.languageChosen = 1;
    live.musicVolume = 0.25f;
    live.sfxVolume = 0.75f;
    *live.Word(68198) = 12;
    if (c.paused) {
      // Status and phase are both set to 1 for the open pause menu. The 30 frames last 3 s, longer
      // than the 2 s cooldown, so an autosave takes place before the write under test.
      central.m_eGameStatus = central.m_iLevelPhase = 1;
      central.SetSaveDirty();
      Frames(central, 30);
    }
    // A coin pack bought in the level, its message still to be shown.
    central.QueueResultMessage(0, 2500, 0, 0, true, true);
    EXPECT_TRUE((central.*c.write)());
    EXPECT_EQ(live.coins, 140u) << "the level goes on with its coins";
    records->module->WaitUntilIdle();
    // The screen lives on the stack of this loop pass, so the game must forget it before it is
    // released.
    central.m_pGameState = nullptr;
    game->ReleaseManagers();
    game.reset();

    // Opened anew so that the checks see what was written: memory held 140 coins, the stored
    // record has 100.
    records->Open(true);
    SSaveData& stored = *records->data;
    EXPECT_EQ(stored.language, Zarn::LANG_MS);
    EXPECT_EQ(stored.languageChosen, 1);
    EXPECT_EQ(stored.musicVolume, 0.25f);
    EXPECT_EQ(stored.sfxVolume, 0.75f);
    EXPECT_EQ(*stored.Word(68198), 12) << "the interrupted level";
    EXPECT_EQ(stored.coins, 100u) << "the unfinished level's coins were kept";
    EXPECT_EQ(stored.xp, 30) << "the unfinished level's experience was kept";
    // The pack is stored as a waiting message with its 2500 coins and not yet added to the
    // balance, which is why coins above can still be 100.
    EXPECT_EQ(stored.ResultMessage(0).state, 1);
    EXPECT_EQ(stored.ResultMessage(0).coins, 2500) << "the pack bought in the level";
  }
}

TEST_F(Events, HoldBlockersAndTheSaveAtOnceMarker)
{
  CGameData& central = Saving();
  central.SetSaveDirty();
  // The hold and a blocker are tried one after the other, each alone for 5 frames. The change
  // survives both and is saved by the first update without them.
  central.m_bSaveHold = true;
  Frames(central, 5);
  central.m_bSaveHold = false;
  central.m_bSaveBlocker[1] = true;
  Frames(central, 5);
  EXPECT_EQ(Saves(), 0);
  central.m_bSaveBlocker[1] = false;
  central.Update(0.1f);
  EXPECT_EQ(Saves(), 1);
  central.SetSaveDirty();
  g_bSaveAtOnce = true;
  // Only 0.01 s after the last save, far inside the cooldown, so the second save can come from
  // nothing but the marker.
  central.Update(0.01f);
  EXPECT_EQ(Saves(), 2) << "the marker ends the cooldown";
}

TEST_F(Events, MessagesWaitForTheSaveAndFollowTheirTable)
{
  LoadDictionary("Main", {{"BUY_FINISHED_COINS_TITLE", "Coins!"},
                          {"BUY_FINISHED_COINS_BODY", "You got %d coins %s"},
                          {"BUY_FINISHED_COINS_AND_GEMS_TITLE", "Both"},
                          {"BUY_FINISHED_COINS_GEMS_CUPCAKES_BODY", "%d, %d and %d"},
                          {"OK", "Okay"}});
  CGameData& central = Saving();
  *central.GetMainDictionary() =
      SLoadedDictionary(static_cast<Ulmara::CResourceDictionary*>(FindResource("Dictionary:Main")),
                        static_cast<Ulmara::CResourceDictionary*>(FindResource("Dictionary:Main"))->GetDictionary());
  SSaveData& d = *records->data;
  d.coins = 100;
  d.gems = 10;
  central.QueueResultMessage(0, 1234, 0, 0, true, true);
  // Message 28 carries three amounts and is shown with all of them, yet credits none, although its
  // flag is set as for message 0. Coins therefore end at 100 + 1234 = 1334 and gems stay at 10.
  central.QueueResultMessage(28, 5, 6, 7, true, true);
  Platform::System::SetBusyIndicator(true);
  // Queuing made the record dirty, and messages wait until it has been saved. Holding the save
  // thus holds the boxes; the first update after the hold saves and then shows both.
  central.m_bSaveHold = true;
  Frames(central, 3);
  EXPECT_TRUE(g_boxes.empty()) << "the queuing made the save dirty";
  central.m_bSaveHold = false;
  central.Update(0.1f);
  EXPECT_EQ(Saves(), 1);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"Coins!|You got 1234 coins %s|Okay", "Both|5, 6 and 7|Okay"}));
  EXPECT_FALSE(Platform::System::IsBusyIndicatorShown());
  EXPECT_EQ(d.coins, 100u + 1234u);
  EXPECT_EQ(d.gems, 10u) << "a third amount credits nothing";
  EXPECT_EQ(Lines("SoundLoader.Play"), (std::vector<std::string>{"SoundLoader.Play 1", "SoundLoader.Play 58"}));
  EXPECT_TRUE(central.GetResultMessages().empty());
  EXPECT_EQ(d.ResultMessage(0).state, -1);
  EXPECT_EQ(d.ResultMessage(28).state, -1);
  *central.GetMainDictionary() = SLoadedDictionary();
}

TEST_F(Events, DuringALevelOnlyInLevelMessagesShow)
{
  CGameData& central = Saving();
  central.m_iCurrentAppStateKind = GameScreen;
  central.QueueResultMessage(7, 0, 0, 0, false, false);
  central.QueueResultMessage(1, 0, 3, 0, true, true);
  // Queuing marks the record dirty and a dirty record keeps messages back, so the mark is cleared
  // before calling ProcessResultMessages directly. Message 1 then shows in the level, while
  // message 7 waits for phase 1.
  central.ClearSaveDirty();
  central.ProcessResultMessages(0.1f);
  ASSERT_EQ(central.GetResultMessages().size(), 1u);
  EXPECT_EQ(central.GetResultMessages().front().kind, 7);
  central.m_iLevelPhase = 1;
  central.ClearSaveDirty();
  central.ProcessResultMessages(0.1f);
  EXPECT_TRUE(central.GetResultMessages().empty());
  EXPECT_EQ(g_boxes.size(), 2u);
}

TEST_F(Events, ServerPointsWaitForTheCloudDialogsAndASecond)
{
  CGameData& central = Saving();
  central.QueueResultMessage(5, 50, 0, 0, true, true);
  dialogs->open = {29};
  // The 3 s spent with dialog 29 open do not count towards the wait. After it closes, 9 steps
  // reach 0.9 s and the step of 0.15 s brings 1.05 s, past the required second.
  for (int i = 0; i < 30; ++i) {
    central.ClearSaveDirty();
    central.ProcessResultMessages(0.1f);
  }
  EXPECT_EQ(central.GetResultMessages().size(), 1u) << "while ICloudLoaded is open";
  dialogs->open.clear();
  for (int i = 0; i < 9; ++i) {
    central.ClearSaveDirty();
    central.ProcessResultMessages(0.1f);
  }
  EXPECT_EQ(central.GetResultMessages().size(), 1u) << "0.9 s after it closed";
  central.ClearSaveDirty();
  central.ProcessResultMessages(0.15f);
  EXPECT_TRUE(central.GetResultMessages().empty());
}

TEST_F(Events, RateRewardIsQueuedOnce)
{
  // Set before the game exists, as if left in the record by an earlier run. Processing turns the
  // mark into message 3 and clears it, so the next pass finds nothing to queue.
  records->data->ratingRewardPending = 1;
  CGameData& central = Saving();
  central.ProcessResultMessages(0.1f);
  EXPECT_EQ(records->data->ratingRewardPending, 0);
  ASSERT_EQ(central.GetResultMessages().size(), 1u);
  EXPECT_EQ(central.GetResultMessages().front().kind, 3);
  EXPECT_FALSE(central.GetResultMessages().front().credit);
}

TEST_F(Events, CollectingACustomersCoins)
{
  CGameData& central = Saving();
  const int32_t xp = records->data->xp;
  central.CollectCustomerCoins(9);
  EXPECT_TRUE(log.lines.empty()) << "no such customer";
  central.CollectCustomerCoins(3);
  // The restaurant's rate is 0.5, so 30 coins without a tip give 30 x 0.5 = 15 experience.
  EXPECT_EQ(records->data->xp, xp + 15);
  EXPECT_EQ(Lines("Restaurant."), std::vector<std::string>{"Restaurant.AddLevelEarnings 30 30 0 15"});
  EXPECT_EQ(Lines("Tasks."), std::vector<std::string>{"Tasks.OnTipMissed"});
  EXPECT_EQ(Lines("Achievements."), (std::vector<std::string>{"Achievements.AddProgress 11 30", "Achievements.SaveCounters"}));
  EXPECT_EQ(events.Count(int(EUserEventType::EarnedLevelCoins)), 1);
  EXPECT_EQ(events.Count(int(EUserEventType::CoinsTakenFromCustomer)), 1);

  // Restaurant 5 counts its tips; a tip tells of none missed.
  log.lines.clear();
  central.m_iCurrentLocation = 5;
  restaurant->tip = 4;
  central.CollectCustomerCoins(3);
  EXPECT_EQ(records->data->Location(5)->levelStatistic3, 4.0f);
  EXPECT_TRUE(Lines("Tasks.").empty());
  EXPECT_EQ(records->data->xp, xp + 15 + 17) << "34 x 0.5";
}

TEST_F(Events, ATimedDialogIsAskedEachPeriodUntilItOpens)
{
  CGameData& central = Saving();
  STimedDialog* entry = central.AddTimedDialog(5.0f, 44);
  // A second request for dialog 44 returns the existing entry and keeps its 5 s; the 9 s are
  // ignored, as the attempts below show.
  EXPECT_EQ(central.AddTimedDialog(9.0f, 44), entry);
  EXPECT_TRUE(central.HasTimedDialog(44));
  Frames(central, 50);
  EXPECT_TRUE(Lines("Dialogs.TryOpen").empty()) << "not before 5 s have passed";
  Frames(central, 1);
  EXPECT_EQ(Lines("Dialogs.TryOpen"), std::vector<std::string>{"Dialogs.TryOpen 44"});
  // A refused attempt restarts the period, so the next one again takes 51 frames. Once the dialog
  // opens, the entry is removed without OnTimerEnded; an explicit removal reports it, but not a
  // second time.
  Frames(central, 51);
  EXPECT_EQ(Lines("Dialogs.TryOpen").size(), 2u);
  dialogs->opens = true;
  Frames(central, 51);
  EXPECT_EQ(Lines("Dialogs.TryOpen").size(), 3u);
  EXPECT_FALSE(central.HasTimedDialog(44));
  central.AddTimedDialog(5.0f, 45);
  central.RemoveTimedDialog(45);
  central.RemoveTimedDialog(45);
  EXPECT_EQ(Lines("Dialogs.OnTimerEnded"), std::vector<std::string>{"Dialogs.OnTimerEnded 45"});
}

TEST_F(Events, APurchaseBeforeInitIsGrantedByTheFirstUpdate)
{
  game = std::make_unique<CGameData>(&dispatcher, nullptr, nullptr, Registry::WithRequiredParts(Parts()));
  CGameData& central = *game;
  // Built by hand instead of through Saving, because the purchase has to arrive between
  // CreateManagers and Init. It is kept as pending, and Init alone does not yet queue its message.
  records->Bind(central);
  central.CreateManagers();
  central.ProcessPurchaseResult(1, -1, 0, "", "coins.1", "");
  central.Init();
  EXPECT_TRUE(central.GetResultMessages().empty());
  central.Update(0.1f);
  EXPECT_FALSE(central.IsPurchasePending());
  ASSERT_EQ(central.GetResultMessages().size(), 1u);
  EXPECT_EQ(central.GetResultMessages().front().coins, 2500);
}

TEST_F(Events, GameEventsOfTheCentralObject)
{
  Tools::GameConfigXml config;
  SetConfig(config);
  CGameData& central = Saving();
  CDialogArg start;
  start.m_iStateId = StartScreen;
  dispatcher.Send(int(EUserEventType::AppStateLoaded), &start);
  EXPECT_FALSE(g_bGameScreenLoaded);
  CDialogArg selection;
  selection.m_iStateId = RestaurantSelection;
  dispatcher.Send(int(EUserEventType::AppStateLoaded), &selection);
  EXPECT_TRUE(g_bGameScreenLoaded);

  COfferArg other("Christmas", 3);
  dispatcher.Send(int(EUserEventType::OfferOpened), &other);
  EXPECT_EQ(central.GetFirstOccasionName(), nullptr) << "not an occasion offer";
  COfferArg christmas("Christmas", COfferArg::kOccasionOffer);
  dispatcher.Send(int(EUserEventType::OfferOpened), &christmas);
  EXPECT_STREQ(central.GetFirstOccasionName(), "Christmas");

  records->module->WaitUntilIdle();
  CIntArrayInfoSaver* saver = central.GetInfoSaver();
  // 0x7F sets the seven lowest bits. When the offer's time ends, the value 2 is left, which is bit
  // 1 alone.
  saver->Group(11).Set(0, 0x7F);
  dispatcher.Send(int(EUserEventType::OfferTimeEnded), &christmas);
  EXPECT_EQ(saver->Group(11).Get(0), 2) << "only the daily-bonus bit stays";
  EXPECT_EQ(central.GetFirstOccasionName(), nullptr) << "no map entry to fall back on";
}

TEST_F(Events, FocusLossPausesARunningLevel)
{
  CGameData& central = Saving();
  central.m_iCurrentAppStateKind = GameScreen;
  tutorialsManager->blocking = true;
  g_bFocusLost = true;
  // The first call moves the global mark into m_bPausePending. Later calls work from that flag, so
  // the pause is kept until neither a tutorial nor a dialog stands in the way, and then one event
  // with value 19 is posted.
  central.CheckPauseOnFocusLoss();
  EXPECT_TRUE(central.m_bPausePending) << "the tutorial must not be interrupted";
  EXPECT_FALSE(g_bFocusLost);
  tutorialsManager->blocking = false;
  dialogs->open = {10};
  central.CheckPauseOnFocusLoss();
  EXPECT_TRUE(central.m_bPausePending) << "a dialog is open";
  dialogs->open.clear();
  central.CheckPauseOnFocusLoss();
  EXPECT_FALSE(central.m_bPausePending);
  EXPECT_EQ(events.values, std::vector<int>{19});
}

TEST_F(Events, PendingDialogsWaitForTheirScreen)
{
  CGameData& central = Saving();
  SAppStateEntry& entry = central.GetAppStateEntries().emplace_back();
  entry.kind = RestaurantSelection;
  central.m_bCloudLoaded = true;
  central.m_iUnlockLocation = 4;
  central.m_iUnlockScreenKind = LocationScreen;
  // The cloud dialog, 29, fits the current screen and is posted now. The unlock is tied to
  // LocationScreen, so its location 4 stays pending until the kind changes below.
  central.Update(0.1f);
  EXPECT_FALSE(central.m_bCloudLoaded);
  EXPECT_EQ(events.values, std::vector<int>{29});
  central.m_iCurrentAppStateKind = LocationScreen;
  central.Update(0.1f);
  EXPECT_EQ(Lines("Dialogs.SetUnlockLocation"), std::vector<std::string>{"Dialogs.SetUnlockLocation 4"});
  EXPECT_EQ(events.values, (std::vector<int>{29, 34}));
  EXPECT_EQ(central.m_iUnlockLocation, -1);
  EXPECT_EQ(central.m_iUnlockScreenKind, 9);
}

TEST_F(Events, AQueuedMessageSwitchesTheWaitIndicatorOnUnlessTheWalletPieShowsARequest)
{
  CGameData& central = Saving();
  CCurrencyManager* wallet = central.GetCurrencyManager();
  ASSERT_NE(wallet, nullptr);
  Currency::RequestQueue& queue = wallet->GetRequestQueue();
  // Cases in order; each changes the wallet's state from the one before.
  const struct {
    const char* name;
    std::function<void()> change;
    bool indicator;
  } cases[] = {
      {"nothing out", [] {}, true},
      {"pie without a request", [&] { wallet->ShowWaitingAnimation(3.0f); }, true},
      {"request without the pie",
       [&] {
         wallet->GetWaitingAnimation()->Hide();
         auto* request = new GameEventsSentGet(wallet);
         // Marked as sent before CollectSent, which moves the request into the in-flight list
         // checked below. A failed ASSERT in this lambda leaves the lambda alone, not the whole
         // test.
         request->m_bSent = true;
         queue.Add(request);
         queue.SetState(Currency::RequestQueue::kWaitingToSend);
         queue.CollectSent();
         ASSERT_EQ(queue.GetInFlight().size(), 1u);
       },
       true},
      {"pie showing a request", [&] { wallet->ShowWaitingAnimation(3.0f); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Switched off before each case, so that the state checked afterwards comes from the queued
    // message.
    SetBusyIndicator(false);
    c.change();
    central.QueueResultMessage(7, 0, 0, 1, false, true);
    EXPECT_EQ(Platform::System::IsBusyIndicatorShown(), c.indicator);
    EXPECT_EQ(central.IsUIActive(), !c.indicator);
  }
  // The spinner delegate and the busy indicator are shared beyond this game, so they are put back
  // for the tests that follow.
  queue.CancelAll(0);
  wallet->GetWaitingAnimation()->Hide();
  Currency::SpinnerDelegate::Instance().SetModal(false);
  SetBusyIndicator(false);
}

TEST_F(Events, TheBusyIndicatorDisablesTheUI)
{
  CGameData& central = Saving();
  SetBusyIndicator(true);
  // This query is also what has the dialogs switch their buttons off.
  EXPECT_FALSE(central.IsUIActive());
  EXPECT_EQ(Lines("Dialogs.SetButtonsActive"), std::vector<std::string>{"Dialogs.SetButtonsActive 0"});
  SetBusyIndicator(false);
  EXPECT_TRUE(central.IsUIActive());
}

} // namespace
