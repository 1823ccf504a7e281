/*
 * Checks when the loot box notice is posted, when its dialog and pop-up open, and how a covered
 * dialog gets back to the front. The first fixture installs a fake dialog manager whose answers a
 * test sets by hand, so results are read from posted events and from counters on a fake pop-up.
 * The second runs the real manager with plain dialogs, because the order of its open stack matters
 * there. Both register an event recorder after Init and remove it before the base teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Shop/ovOfferPopupDelegate.h"
#include "Src/Dialogs/Shop/ovLootBoxNotification.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovInfoSaver.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Common/NullManagers.h"

using namespace Ovenfly;

namespace {

// The notifications and dialog requests posted, copied while they are sent.
struct PostedEvents : Ulmara::IEventHandler {
  // The id decides which type args is cast to, so registering the recorder for another event needs
  // a branch of its own here. Ids without a branch are dropped.
  void OnEvent(const Ulmara::SEvent* event) override
  {
    if (event->id == int(EUserEventType::ShowDialog))
      dialogs.push_back(static_cast<const CDialogArg*>(event->args)->m_iDialogId);
    else if (event->id == int(EUserEventType::ShowNotification))
      notes.push_back(*static_cast<const CNotificationArg*>(event->args));
  }
  std::vector<int> dialogs;
  std::vector<CNotificationArg> notes;
};

// Dialog 88 as far as the notice needs it.
class FakeLootBoxPopup : public CBaseDialogNode, public ILootBoxPopup {
public:
  explicit FakeLootBoxPopup(CGameData* game) : CBaseDialogNode("MysteryBoxPopup", EDialogID::MysteryBoxPopup, game) {}
  void SetLootBoxFlags(bool n, bool s) override
  {
    notify = n;
    storePriority = s;
  }
  bool RequestOpen() override
  {
    ++opened;
    return true;
  }
  bool notify = false;
  // Starts opposite to the value the first pop-up test expects, as notify does, so flags that were
  // never set would fail there.
  bool storePriority = true;
  int opened = 0;
};

class LootBoxDialogs : public FakePart<NullDialogManager> {
public:
  using FakePart::FakePart;
  // At most one kind counts as open at a time, and -1 stands for none.
  bool IsDialogOpen(int kind) const override { return kind == open; }
  IGamePart* FindDialog(int kind) override { return kind == EDialogID::MysteryBoxPopup ? popup : nullptr; }
  int open = -1;
  IGamePart* popup = nullptr; // not owned
};

class LootBoxNotificationTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    SGameParts parts = AllParts();
    // Keeps a raw pointer to the manager it hands over, so tests can change its answers later. The
    // factory must be in place before parts is moved into Make.
    parts.dialogs = [this](CGameData&) -> IDialogManager* { return dialogs = new LootBoxDialogs(log, "Dialogs"); };
    Make(true, std::move(parts));
    game->Init();
    dispatcher.AddHandler(&posted, int(EUserEventType::ShowDialog));
    dispatcher.AddHandler(&posted, int(EUserEventType::ShowNotification));
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&posted);
    GameDataTest::TearDown();
  }
  // Sets the three inputs the notice depends on: the level, bit 32 of the flag word and the intro
  // state. The other flag bits are kept: a word of 5 becomes 37 when loot boxes are on, and 37
  // goes back to 5 when they are off.
  void Player(int xpLevel, bool lootBoxes, int state)
  {
    data->xpLevel = xpLevel;
    SInfoValuePair& flags = game->GetInfoSaver()->FlagWordGroup();
    const int32_t word = flags.Get(CIntArrayInfoSaver::kFlagWordIndex);
    flags.Set(CIntArrayInfoSaver::kFlagWordIndex, lootBoxes ? word | 32 : word & ~32);
    game->GetInfoSaver()->LootBoxIntroGroup().SetFirst(state);
  }
  int State() const { return game->GetInfoSaver()->LootBoxIntroGroup().Get(0); }

  PostedEvents posted;
  LootBoxDialogs* dialogs = nullptr;
};

TEST_F(LootBoxNotificationTest, AfterALevelItIsPostedOnceForAnEnabledPlayerPastLevelSix)
{
  // Levels 7 and 6 pin the boundary. The level 20 rows show that a state of 1 or 2 blocks the
  // notice however high the level is.
  const struct {
    int xpLevel;
    bool lootBoxes;
    int state;
    bool posted;
  } cases[] = {{7, true, 0, true}, {6, true, 0, false}, {7, false, 0, false}, {20, true, 1, false},
               {20, true, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xpLevel << " " << c.lootBoxes << " " << c.state);
    posted.notes.clear();
    Player(c.xpLevel, c.lootBoxes, c.state);
    MaybeShowLootboxNotification(game.get());
    ASSERT_EQ(posted.notes.size(), c.posted ? 1u : 0u);
    // Posting moves the state from 0 to 1, which is what keeps the second call below silent. A
    // refused call leaves the state as it was, so 2 stays 2.
    EXPECT_EQ(State(), c.posted ? 1 : c.state);
    if (!c.posted)
      continue;
    const CNotificationArg& note = posted.notes[0];
    EXPECT_EQ(note.m_iNotificationKind, 2);
    EXPECT_STREQ(note.m_text.c_str(), "LOOTBOX_NOTIFICATION");
    EXPECT_EQ(note.m_iShowTime, 10);
    // The same number is the action that CLootBoxNotificationListener answers in a later test, so
    // the two must change together.
    EXPECT_EQ(note.m_iValue, 700);
    EXPECT_EQ(note.m_pListener, nullptr);
    MaybeShowLootboxNotification(game.get());
    EXPECT_EQ(posted.notes.size(), 1u) << "a second level posts nothing";
  }
  MaybeShowLootboxNotification(nullptr);
}

TEST_F(LootBoxNotificationTest, ANewLevelPostsOnlyAwayFromALevelAndTheMaps)
{
  const struct {
    int screen;
    bool posted;
  } cases[] = {{GameScreen, false}, {RestaurantSelection, false}, {RestaurantSelectionMountains, false},
               {LocationScreen, true}, {EnvUpgrades, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    posted.notes.clear();
    // Level 8, enabled and state 0 meet every other condition, so the screen alone decides. The
    // state is reset for each row because a posted notice changes it.
    Player(8, true, 0);
    game->m_iCurrentAppStateKind = c.screen;
    {
      // The test never registers the handler itself; constructing it has to be enough to receive
      // events. The inner block destroys it before the last Send.
      CLootBoxLevelUpHandler handler(game.get());
      dispatcher.Send(int(EUserEventType::ExitLevel));
      EXPECT_TRUE(posted.notes.empty()) << "other events are ignored";
      dispatcher.Send(int(EUserEventType::NewLevelReached));
    }
    EXPECT_EQ(posted.notes.size(), c.posted ? 1u : 0u);
    dispatcher.Send(int(EUserEventType::NewLevelReached));
    EXPECT_EQ(posted.notes.size(), c.posted ? 1u : 0u) << "the handler is gone";
  }
}

TEST_F(LootBoxNotificationTest, TheDialogAndThePopUpOpenOnlyWhenNotOpenAlready)
{
  FakeLootBoxPopup popup(game.get());
  dialogs->popup = &popup;
  // With open at -1 the dialog counts as closed, so the request goes out as a ShowDialog event.
  OpenLootBoxDialog(game.get());
  EXPECT_EQ(posted.dialogs, (std::vector<int>{EDialogID::LootBoxIntro}));
  ShowLootboxPopup(game.get(), true);
  EXPECT_EQ(popup.opened, 1);
  EXPECT_TRUE(popup.notify);
  EXPECT_FALSE(popup.storePriority);

  dialogs->open = EDialogID::LootBoxIntro;
  OpenLootBoxDialog(game.get());
  EXPECT_EQ(posted.dialogs.size(), 1u);
  dialogs->open = EDialogID::MysteryBoxPopup;
  // Both flags are now true while the call below passes false, so a call that set them before
  // checking for an open pop-up would be noticed.
  popup.storePriority = true;
  ShowLootboxPopup(game.get(), false);
  EXPECT_EQ(popup.opened, 1);
  EXPECT_TRUE(popup.notify) << "neither flag changes";
  EXPECT_TRUE(popup.storePriority);

  dialogs->open = -1;
  dialogs->popup = nullptr;
  ShowLootboxPopup(game.get(), false);
  EXPECT_EQ(popup.opened, 1) << "no pop-up, nothing";
}

TEST_F(LootBoxNotificationTest, TheListenerAnswersOnlyItsOwnAction)
{
  FakeLootBoxPopup popup(game.get());
  dialogs->popup = &popup;
  CLootBoxNotificationListener listener(game.get());
  EXPECT_TRUE(listener.GetNotificationText(700).IsEmpty());
  listener.OnNotificationAction(701);
  EXPECT_EQ(popup.opened, 0);
  listener.OnNotificationAction(700);
  EXPECT_EQ(popup.opened, 1);
  EXPECT_FALSE(popup.notify);
}

// Dialogs that always build, for the real manager's stack.
class PlainDialog : public CBaseDialogNode {
public:
  using CBaseDialogNode::CBaseDialogNode;
  // Reports success without loading a layout, so dialogs can be stacked by id alone.
  bool BuildFromLayout() override { return true; }
};

class LootBoxDialogUpTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    SGameParts parts = AllParts();
    parts.dialogs = [this](CGameData& g) -> IDialogManager* {
      // Every id gets a PlainDialog, with the name and id taken from the manager's own dialog
      // info.
      return manager = new CDialogManager(&g, OfferPopupHooks(), [](const SDialogInfo& info, CGameData* owner) {
        return new PlainDialog(info.nodeName, info.id, owner);
      });
    };
    Make(true, std::move(parts));
    game->Init();
    // A fatal failure in SetUp makes gtest skip the test body, so manager isn't used there while
    // null.
    ASSERT_NE(manager, nullptr);
    dispatcher.AddHandler(&posted, int(EUserEventType::ShowDialog));
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&posted);
    GameDataTest::TearDown();
  }
  // The tail of the open stack is the front dialog; -1 means that nothing is open.
  int Top() { return manager->GetOpenStack().tail ? manager->GetOpenStack().tail->payload->m_iKind : -1; }

  PostedEvents posted;
  CDialogManager* manager = nullptr;
};

TEST_F(LootBoxDialogUpTest, AnOpeningBoxComesToTheFrontOrIsShownAgain)
{
  // Closed: shown through the usual request.
  BringLootBoxDialogUp(game.get());
  EXPECT_EQ(posted.dialogs, std::vector<int>{EDialogID::LootBoxIntro});

  // On top: nothing.
  posted.dialogs.clear();
  manager->ShowDialog(EDialogID::LootBoxIntro, true, 0);
  BringLootBoxDialogUp(game.get());
  EXPECT_TRUE(posted.dialogs.empty());
  EXPECT_EQ(Top(), EDialogID::LootBoxIntro);

  // Covered by others: brought up, the others stay open below it.
  manager->ShowDialog(EDialogID::CurrencyNoInternet, true, 0);
  // The stack is now LootBoxIntro, CurrencyNoInternet, LootBoxDisclosure from bottom to top.
  // Bringing the first one up must make it the tail without closing the other two or posting a new
  // request.
  manager->ShowDialog(EDialogID::LootBoxDisclosure, true, 0);
  ASSERT_EQ(Top(), EDialogID::LootBoxDisclosure);
  OpenLootBoxDialog(game.get());
  EXPECT_TRUE(posted.dialogs.empty()) << "the plain request leaves an open dialog alone";
  BringLootBoxDialogUp(game.get());
  EXPECT_EQ(Top(), EDialogID::LootBoxIntro);
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::CurrencyNoInternet));
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::LootBoxDisclosure));
  EXPECT_TRUE(posted.dialogs.empty());
  BringLootBoxDialogUp(nullptr);
}

} // namespace
