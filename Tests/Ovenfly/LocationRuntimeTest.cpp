/*
 * These tests drive the runtime of restaurant 4 and check what it leaves in the save record, in
 * the dialogs and in a shared log. The Runtime fixture builds a game whose HUD, dialog manager and
 * offer machines are fakes that write their calls to that log, and it binds real save records to
 * the game. A test sets up appliances, covers or machines, then sends a user event or calls the
 * location directly. Expectations compare whole lists of log lines or calls, so order and repeats
 * count as much as presence. The log is emptied at the end of SetUp, so lines from Init don't show
 * up in a test.
 */
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Dialogs/Shop/ovSpecialOfferMachineDialog.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Ovenfly/SavedRecords.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

// A reveal that plays until the test ends it.
class LongReveal : public CLockedTableApparatusItem {
public:
  using CLockedTableApparatusItem::CLockedTableApparatusItem;
  // Records the start without touching the sprite, so a test can read the flag and the duration
  // straight after the location starts a reveal.
  void Start(float duration) override
  {
    m_bActive = true;
    m_fDuration = duration;
  }
  // Gives the same answer on every frame and leaves m_bActive set, so whatever ends the reveal
  // comes from the location and not from this object.
  bool Update(float) override { return false; }
};

// An appliance that notes its resource calls.
class Counting : public FakeApparatus {
public:
  using FakeApparatus::FakeApparatus;
  // Neither override calls its base. The list holds just the order and number of calls, which the
  // ingredient test compares entry by entry.
  void ReleaseResources() override { resources.push_back("Release"); }
  void AcquireResources() override { resources.push_back("Acquire"); }
  std::vector<std::string> resources;
};

// The kitchen-upgrades dialog's rows as the purchase changes them.
class Kitchen : public IGamePart, public NullKitchenUpgradesDialog {
public:
  // The row name is part of each entry, so a test can tell which row was meant and whether rows
  // were refreshed before or after the selection.
  void RemoveRow(const char* name) override { calls.push_back(std::string("RemoveRow ") + name); }
  void RefreshRows() override { calls.push_back("RefreshRows"); }
  void SelectRow(const char* name) override { calls.push_back(std::string("SelectRow ") + name); }
  void SetRowToSelect(const char* name) override { calls.push_back(std::string("SetRowToSelect ") + name); }
  std::vector<std::string> calls;
};

// A dialog manager whose state is set by the test: `open` is a stack with the top dialog at the
// back, and the two dialog pointers are borrowed, not owned.
class Dialogs : public FakePart<NullDialogManager> {
public:
  using FakePart::FakePart;
  // Kinds 32 and 38 give the test's pointers, which are null until a test sets them; other kinds
  // give null.
  IGamePart* FindDialog(int kind) override { return kind == 32 ? kitchen : kind == 38 ? offer : nullptr; }
  bool IsDialogOpen(int kind) const override { return std::count(open.begin(), open.end(), kind) > 0; }
  bool IsTopDialog(int kind) const override { return !open.empty() && open.back() == kind; }
  bool HasOpenDialogs() const override { return !open.empty(); }
  // Notes the request and reports success but leaves `open` as it is. A test that needs a
  // different set of open dialogs must assign it itself.
  bool CloseDialog(int kind, bool) override
  {
    Note("CloseDialog " + std::to_string(kind));
    return true;
  }
  std::vector<int> open;
  IGamePart* kitchen = nullptr;
  IGamePart* offer = nullptr;
};

// Writes the experience bar calls to the shared log under the part's name, so Lines("HUD.") picks
// them out in order.
class XPHUD : public TimerHUD {
public:
  using TimerHUD::TimerHUD;
  void StopXPBarEffect() override { Note("StopXPBarEffect"); }
  void RestartXPEffect() override { Note("RestartXPEffect"); }
};

// A machine whose log lines end with its typeName, so a test must set the name before the machine
// is used. It keeps a reference to the log, which has to outlive it.
class Machine : public NullSpecialOfferMachine {
public:
  explicit Machine(PartLog& log) : m_log(log) {}
  void AttachToApparatus() override { m_log.lines.push_back("Machine.Attach " + typeName); }
  void Expire() override { m_log.lines.push_back("Machine.Expire " + typeName); }
  PartLog& m_log;
};

// Separates the machines that exist (`all`) from those the location can see (`loaded`). A machine
// placed in `all` stays invisible until Load runs, which lets a test prove that loading came
// first. The pointers belong to the test.
class Machines : public FakePart<NullSpecialOfferMachines> {
public:
  using FakePart::FakePart;
  void Load(int location) override
  {
    Note("Load " + std::to_string(location));
    // Takes over the whole list whatever the location number; the filter by location is applied in
    // GetMachines.
    loaded = all;
  }
  std::vector<SSpecialOfferMachine*> GetMachines(int location) const override
  {
    std::vector<SSpecialOfferMachine*> mine;
    for (SSpecialOfferMachine* machine : loaded)
      if (machine->location == location)
        mine.push_back(machine);
    return mine;
  }
  std::vector<SSpecialOfferMachine*> all, loaded;
};

// Restaurant 4 with a save module and the parts the runtime talks to.
class Runtime : public RestaurantTest {
protected:
  // Swaps three factories of the standard set. Each one also stores its raw pointer in the fixture
  // when it runs, so hud, dialogs and machines stay null until the game has created its parts.
  Ovenfly::SGameParts Parts() override
  {
    SGameParts parts = AllParts();
    parts.hud = [this](CGameData&) -> IHUD* { return hud = new XPHUD(log, "HUD"); };
    parts.dialogs = [this](CGameData&) -> IDialogManager* { return dialogs = new Dialogs(log, "Dialogs"); };
    parts.specialOfferMachines = [this](CGameData&) -> ISpecialOfferMachines* {
      return machines = new Machines(log, "Machines");
    };
    return parts;
  }
  // The order matters: the records are bound before Init so that Init already works on them, and
  // the grill is added after Init.
  void SetUp() override
  {
    RestaurantTest::SetUp();
    records = std::make_unique<SavedRecords>(MakeTestDir("runtime"));
    records->Bind(*game);
    game->Init();
    grill = Apparatus("Grill");
    grill->level = 2;
    // Ties table entry 3 to appliance index 0. Entry number and appliance index differ on purpose,
    // so code that used the index as the table position would miss the grill's entry.
    Block().apparatus[3].saveIndex = 0;
    log.lines.clear();
  }
  // Managers are released while the game and the records still exist, then the game goes before
  // the records it is bound to. The sprites are members and so outlive this method.
  void TearDown() override
  {
    if (game)
      game->ReleaseManagers();
    game.reset();
    records.reset();
    RestaurantTest::TearDown();
  }
  // A reference into the live record, so writes through it are what the game reads next.
  SLocationSave& Block() { return *records->data->Location(4); }
  // A cover sprite of the grill's upgrade level.
  CLockedTableApparatusItem* Cover(int level, bool longRunning = false)
  {
    // The cover receives a bare sprite pointer, so the fixture keeps the sprite alive in its own
    // list.
    sprites.push_back(std::make_unique<Ulmara::Layout::CSpriteObject>(nullptr));
    // The cover's level is given as a property of the sprite; the reveal tests rely on it being
    // matched with the grill's level.
    AddInt(*sprites.back(), "ApparatusUpgrade", level);
    std::unique_ptr<CLockedTableApparatusItem> item;
    if (longRunning)
      item = std::make_unique<LongReveal>(sprites.back().get(), "Grill");
    else
      item = std::make_unique<CLockedTableApparatusLayoutObj>(sprites.back().get(), "Grill");
    location->m_lockedTableObjects.push_back(std::move(item));
    // The list holds owning pointers, so this address stays good when more covers are added. It
    // ends when a test clears the list.
    return location->m_lockedTableObjects.back().get();
  }
  // Adds a bought appliance that counts its resource calls; `base` is the ingredient it is tied
  // to, if there is one.
  Counting* CountingApparatus(const char* name, CIngredient* base = nullptr)
  {
    auto* apparatus = new Counting(name);
    apparatus->m_bBought = true;
    apparatus->base = base;
    // The name gets the index the appliance is about to take, so this must run before
    // AddApparatus. With one appliance in the list, the next one gets index 1.
    location->m_apparatusIndices.Insert(int(location->GetApparatusList().size()), name);
    location->AddApparatus(apparatus);
    return apparatus;
  }
  void Send(EUserEventType id, Ulmara::CEventArgs* arg = nullptr) { dispatcher.Send(int(id), arg); }

  std::unique_ptr<SavedRecords> records;
  std::vector<std::unique_ptr<Ulmara::Layout::CSpriteObject>> sprites;
  XPHUD* hud = nullptr;
  Dialogs* dialogs = nullptr;
  Machines* machines = nullptr;
  FakeApparatus* grill = nullptr;
};

// With the grill at level 2 and steps 0 and 1 already seen, covers 0 and 1 are hidden at once,
// cover 2 starts to fade and cover 3 is left alone. The save then has steps 0 to 2 set.
TEST_F(Runtime, ARevealHidesWhatWasSeenAndFadesTheNewStep)
{
  Block().apparatus[3].upgradeSteps[0] = Block().apparatus[3].upgradeSteps[1] = 1;
  CLockedTableApparatusItem* covers[] = {Cover(0), Cover(1), Cover(2), Cover(3)};
  for (CLockedTableApparatusItem* cover : covers)
    cover->GetObject()->SetVisible(true);
  // Cleared here so that the dirty flag checked at the end can come from the reveal alone.
  game->ClearSaveDirty();
  location->StartUpgradeReveal(grill);
  EXPECT_FALSE(covers[0]->GetObject()->IsVisible());
  EXPECT_FALSE(covers[1]->GetObject()->IsVisible());
  EXPECT_TRUE(covers[2]->m_bActive);
  EXPECT_FLOAT_EQ(covers[2]->m_fDuration, 0.6f);
  EXPECT_FALSE(covers[3]->m_bActive) << "a later step is untouched";
  EXPECT_TRUE(covers[3]->GetObject()->IsVisible());
  EXPECT_TRUE(location->m_bRevealRunning);
  for (int step = 0; step < 5; ++step)
    EXPECT_EQ(Block().apparatus[3].upgradeSteps[step], step <= 2 ? 1 : 0) << step;
  EXPECT_EQ(grill->m_iUpgradeCounter, 2);
  EXPECT_TRUE(game->IsSaveDirty());
}

// Thirty frames of 0.1 s give a sprite cover 3 s, yet no sound plays and the running flag stays
// set. The long reveal gets 1.1 s, after which one sound has played and the flag is clear.
TEST_F(Runtime, ASpriteRevealEndsSilentlyAndALongOneWithSound)
{
  Cover(2);
  location->StartUpgradeReveal(grill);
  for (int frame = 0; frame < 30; ++frame)
    location->UpdateUpgradeReveal(0.1f);
  EXPECT_TRUE(Lines("SoundLoader.Play").empty());
  EXPECT_TRUE(location->m_bRevealRunning) << "until the next reveal";

  location->m_lockedTableObjects.clear();
  // The first reveal marked step 2 as seen. Without this reset the second one would have no new
  // step to show.
  Block().apparatus[3].upgradeSteps[2] = 0;
  Cover(2, true);
  location->StartUpgradeReveal(grill);
  for (int frame = 0; frame < 11; ++frame)
    location->UpdateUpgradeReveal(0.1f);
  EXPECT_EQ(Lines("SoundLoader.Play"), std::vector<std::string>{"SoundLoader.Play 3"});
  EXPECT_FALSE(location->m_bRevealRunning);
}

// The cover of level 1 is active and the one of level 3 is not. The restart hides the active cover
// and marks steps 0 and 1, so it marks up to the active level, although no cover of level 0
// exists.
TEST_F(Runtime, ARestartedLevelMarksTheActiveRevealsSeen)
{
  CLockedTableApparatusItem* shown = Cover(1);
  shown->Start(0.6f);
  Cover(3);
  Send(EUserEventType::RestartIncompletedLevel);
  EXPECT_FALSE(shown->GetObject()->IsVisible());
  for (int step = 0; step < 5; ++step)
    EXPECT_EQ(Block().apparatus[3].upgradeSteps[step], step <= 1 ? 1 : 0) << step;
}

// The appliance lives on the stack and is never added to the location, so no table entry belongs
// to it and step 0 stays 0 in every entry.
TEST_F(Runtime, AnAppliancesUnknownToTheTableMarksNothing)
{
  FakeApparatus stranger("Stranger");
  stranger.level = 1;
  location->StartUpgradeReveal(&stranger);
  for (const SApparatusSave& entry : Block().apparatus)
    EXPECT_EQ(entry.upgradeSteps[0], 0);
}

// Follows one machine through two attempts. At the first price of 10 the 5 gems don't suffice:
// they stay, the dialog event is sent and the machine is kept as the pending offer. At the second
// price of 4 the purchase goes through and leaves 5 - 4 = 1 gem.
TEST_F(Runtime, AMachineShortOfGemsOpensTheShopAndStaysPending)
{
  EventRecorder events;
  dispatcher.AddHandler(&events, int(EUserEventType::ShowDialog));
  dispatcher.AddHandler(&events, int(EUserEventType::SpecialOfferUnlocked));
  Machine machine(log);
  machine.typeName = "AutoGrill";
  machine.location = 4;
  machine.typeId = 2;
  machine.costGems = 10;
  machine.costGemsSecond = 4;
  machine.rewardXP = 30;
  machine.apparatusNames = {"Grill"};
  records->data->gems = 5;
  CObjectArg arg(&machine);
  Send(EUserEventType::SpecialOfferUnlock, &arg);
  EXPECT_EQ(events.ids, std::vector<int>{26});
  EXPECT_EQ(events.values, std::vector<int>{16});
  EXPECT_TRUE(game->IsShortOfGems());
  EXPECT_FALSE(game->IsShortOfCoins());
  EXPECT_EQ(location->m_pPendingOffer, &machine);
  EXPECT_EQ(records->data->gems, 5u);

  // The second price once the offer flag is set.
  records->data->SetSpecialMachineOffer(4, 2, 0, 1);
  // The flag is found by restaurant 4 and type 2, the same values the machine carries. It makes
  // costGemsSecond the price.
  records->data->SetSpecialMachineOfferFlag(4, 2, true);
  events.ids.clear();
  Send(EUserEventType::SpecialOfferUnlock, &arg);
  EXPECT_EQ(records->data->gems, 1u);
  EXPECT_EQ(Lines("Server.Purchase"), std::vector<std::string>{"Server.Purchase 4 automaticApparatus AutoGrill 0"});
  EXPECT_EQ(events.ids, std::vector<int>{130});
  // The pending offer is cleared by the purchase, so the machine isn't left waiting for gems.
  EXPECT_EQ(location->m_pPendingOffer, nullptr);
  EXPECT_EQ(Lines("HUD."), (std::vector<std::string>{"HUD.StopXPBarEffect", "HUD.RestartXPEffect"}));
  EXPECT_EQ(Lines("Machine."), std::vector<std::string>{"Machine.Expire AutoGrill"});
  // The recorder is a local object, so it has to leave the dispatcher before it goes out of scope.
  // The same holds in the other tests that add one.
  dispatcher.RemoveHandler(&events);
}

// The way to the row depends on which dialog is open. With only the offer dialog open, it is
// closed and the row is noted for later with SetRowToSelect; with the kitchen dialog open, its
// rows change at once and the row is selected. Of the two appliance names, the first is used.
TEST_F(Runtime, ABoughtMachineLeadsToItsRowInTheKitchenUpgrades)
{
  Kitchen kitchen;
  dialogs->kitchen = &kitchen;
  Machine machine(log);
  machine.typeName = "AutoGrill";
  machine.location = 4;
  machine.apparatusNames = {"Grill", "Oven"};
  // Filled directly, without Load, so that GetMachines finds the machine for restaurant 4.
  machines->loaded = {&machine};
  records->data->gems = 50;
  CObjectArg arg(&machine);

  dialogs->open = {38};
  Send(EUserEventType::SpecialOfferUnlock, &arg);
  EXPECT_EQ(Lines("Dialogs."), std::vector<std::string>{"Dialogs.CloseDialog 38"});
  EXPECT_EQ(kitchen.calls, (std::vector<std::string>{"RefreshRows", "SetRowToSelect Grill"}));

  kitchen.calls.clear();
  // CloseDialog left the list unchanged, so the second case sets the open dialogs anew.
  dialogs->open = {32};
  Send(EUserEventType::SpecialOfferUnlock, &arg);
  EXPECT_EQ(kitchen.calls, (std::vector<std::string>{"RemoveRow AutoGrill", "RefreshRows", "RemoveRow AutoGrill",
                                                     "SelectRow Grill"}));
  // The dialog manager outlives this local dialog, so the pointer is taken back before teardown.
  dialogs->kitchen = nullptr;
}

// Here FindDialog(38) returns a real offer dialog. The manager then gets no CloseDialog call, and
// one CloseDialog event is sent instead; in the test above that pointer was null and the manager
// was asked.
TEST_F(Runtime, ABoughtMachineLetsItsOfferDialogCloseItself)
{
  CSpecialOfferMachineDialog offer(game.get());
  dialogs->offer = &offer;
  dialogs->open = {38};
  EventRecorder events;
  dispatcher.AddHandler(&events, int(EUserEventType::CloseDialog));
  Machine machine(log);
  machine.typeName = "AutoGrill";
  machine.location = 4;
  records->data->gems = 50;
  CObjectArg arg(&machine);
  Send(EUserEventType::SpecialOfferUnlock, &arg);
  EXPECT_TRUE(Lines("Dialogs.CloseDialog").empty());
  EXPECT_EQ(events.Count(int(EUserEventType::CloseDialog)), 1);
  dispatcher.RemoveHandler(&events);
  dialogs->offer = nullptr;
}

// Two starts raise the value by 1 each, from 2 to 4, in restaurant 32; restaurant 4 keeps its 2.
// Starting from 2 rather than 0 also shows that the value is added to, not overwritten.
TEST_F(Runtime, LevelStartsOfRestaurant32AreCounted)
{
  for (int nr : {4, 32}) {
    game->m_iCurrentLocation = nr;
    SLocationSave& block = *records->data->Location(nr);
    block.levelStatistic = 2.0f;
    Send(EUserEventType::StartLevel);
    Send(EUserEventType::StartLevel);
    EXPECT_FLOAT_EQ(block.levelStatistic, nr == 32 ? 4.0f : 2.0f) << nr;
  }
}

// A requested layout stays unloaded while no refresh bit is set. With the bit set, the same call
// loads it, loads the machines of restaurant 4, attaches them and clears the bits.
TEST_F(Runtime, PendingChangesWithoutBitsDoNothing)
{
  Ulmara::CResourceBase* layout = Layout("Waiting", {}, false);
  Ulmara::CResourceManager::Request(layout, false);
  location->ApplyPendingChanges();
  EXPECT_FALSE(layout->IsLoaded()) << "nothing was loaded";
  EXPECT_TRUE(log.lines.empty());

  Machine machine(log);
  machine.typeName = "AutoGrill";
  machine.location = 4;
  // Set in `all` and not in `loaded`, so the attach line can appear only if Load ran before it.
  machines->all = {&machine};
  location->AddPendingRefresh(ILocationData::REFRESH_AUTOMATIC);
  location->ApplyPendingChanges();
  EXPECT_TRUE(layout->IsLoaded());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Machines.Load 4", "Machine.Attach AutoGrill"}));
  EXPECT_EQ(location->m_pendingRefreshes, 0u);
  Ulmara::CResourceManager::Release(layout, false);
}

// Language 3 has no effect while it isn't listed as an alternative. Once listed, the same call
// looks for another version of Chef and ends in a fatal error, because none was added.
TEST_F(Runtime, AnUnchangedLanguageResultChangesNothing)
{
  location->AddCustomerType("Chef", "", false, false, false, false);
  location->m_levelCustomers.push_back(std::make_unique<CCustomer>(0, location->FindCustomerType("Chef")));
  location->m_levelCustomers.back()->m_sCharacterName = "Chef";
  location->SetLanguage(3);
  EXPECT_FALSE(location->m_bCustomerResourcesRequested);
  location->m_alternativeLanguages = {3};
  SR_EXPECT_FATAL(location->SetLanguage(3), "Alternative for Chef not found");
}

// Language 3 is listed and turns the alternatives on; language 1 isn't and turns them off again.
TEST_F(Runtime, ReloadingTheTextsSwitchesToTheLanguagesCustomerTypes)
{
  ILocationData& data = *location;
  location->m_alternativeLanguages = {3};
  data.ReloadTexts(3);
  EXPECT_TRUE(location->m_bAlternativesActive);
  data.ReloadTexts(1);
  EXPECT_FALSE(location->m_bAlternativesActive);
}

// The limit is inclusive: Oven with unlock level 3 is bought, Later with level 4 is not. Exactly
// two events arrive, 45 before 44, so nothing is sent for Later.
TEST_F(Runtime, UnlockingReachesEveryApplianceOfTheLevelOnce)
{
  EventRecorder events;
  dispatcher.AddHandler(&events, int(EUserEventType::NewApparatusUnlocked));
  dispatcher.AddHandler(&events, int(EUserEventType::PreNewApparatusUnlocked));
  FakeApparatus* oven = Apparatus("Oven");
  oven->m_bBought = false;
  oven->unlockLevel = 3;
  FakeApparatus* later = Apparatus("Later");
  later->m_bBought = false;
  later->unlockLevel = 4;
  location->UnlockApparatusesUpToLevel(3);
  EXPECT_TRUE(oven->m_bBought);
  EXPECT_TRUE(oven->m_bShown) << "marked new";
  EXPECT_FALSE(later->m_bBought);
  EXPECT_EQ(events.ids, (std::vector<int>{45, 44}));
  EXPECT_EQ(location->GetActiveApparatus().size(), 2u);
  dispatcher.RemoveHandler(&events);
}

// The event before the change releases and the one after it acquires again, once for each use of
// the ingredient. Appliances that don't use it get no call.
TEST_F(Runtime, AnIngredientChangeLetsGoAndRetakesWhatDependsOnIt)
{
  CIngredient* meat = Ingredient("Meat");
  Counting* own = CountingApparatus("Mincer", meat);
  Counting* pan = CountingApparatus("Pan");
  pan->outputs = {Dish("Steak", pan, {meat})};
  Counting* slicer = CountingApparatus("Slicer");
  slicer->outputs = {meat, Ingredient("Bread"), meat};
  Counting* other = CountingApparatus("Other");
  other->outputs = {Dish("Tea", other, {})};
  // The counting appliances joined after Init, so the active list is rebuilt before the events go
  // out.
  location->RebuildActiveApparatusList();
  CUpgradeIngredientArg arg(meat);
  Send(EUserEventType::PreUpgradeIngredient, &arg);
  Send(EUserEventType::UpgradeIngredient, &arg);
  using Calls = std::vector<std::string>;
  EXPECT_EQ(own->resources, (Calls{"Release", "Acquire"}));
  // An output that depends on the meat costs one release before the change, then a release and an
  // acquire after it: three calls.
  EXPECT_EQ(pan->resources, (Calls{"Release", "Release", "Acquire"}));
  // Meat is listed twice among the outputs, so each event handles it twice: two releases first,
  // then two pairs of release and acquire, six calls in all.
  EXPECT_EQ(slicer->resources, (Calls{"Release", "Release", "Release", "Acquire", "Release", "Acquire"}));
  EXPECT_TRUE(other->resources.empty());

  // An unlocked appliance's own resources are its unlocking's business.
  own->resources.clear();
  CObjectArg unlocked(own);
  Send(EUserEventType::PreNewApparatusUnlocked, &unlocked);
  Send(EUserEventType::NewApparatusUnlocked, &unlocked);
  EXPECT_TRUE(own->resources.empty());
  // The Mincer's ingredient is the meat, so unlocking it runs the same three calls on the pan
  // again: 3 + 3 = 6.
  EXPECT_EQ(pan->resources.size(), 6u);
}

// The arguments are total, coins, tips and experience, and each is summed by itself: 12 + 3, 10 +
// 3, 2 + 0 and 5 + 1.
TEST_F(Runtime, CollectedCoinsAddToTheLevelTotals)
{
  location->AddLevelEarnings(12, 10, 2, 5);
  location->AddLevelEarnings(3, 3, 0, 1);
  EXPECT_EQ(location->m_level.total, 15);
  EXPECT_EQ(location->m_level.coins, 13);
  EXPECT_EQ(location->m_level.tips, 2);
  EXPECT_EQ(location->m_level.experience, 6);
}

} // namespace
