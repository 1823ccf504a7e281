/*
 * Takes a loot box from the server's answer to the changed save. The answer is parsed into reward
 * slots, Resolve settles each reward as an item or as gems, ShowRewards makes the cards, and
 * Consume applies the rewards and reports the box to the wallet. The first tests run these steps
 * singly against fakes, with the save record, the log lines and the tools' pictures as shared
 * state. The last ones send the same steps through a real currency manager to a loopback server.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Rewards/ovReward.h"
#include "Src/Rewards/ovRewardCatalog.h"
#include "Src/Rewards/ovRewardsHelper.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/RewardsTestSupport.h"
#include "Tests/Ovenfly/WalletManagerSupport.h"
#include "Tools/RewardAnswerWriter.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;
using Tools::RewardAnswer;

// Has to equal the id under which the game announces earned gems, or the recorder hears nothing.
constexpr int kRewardsEarnedGemsEvent = 61;

// A card picture's resource: loads nothing, counts its requests.
class RewardsCardResource : public Ulmara::CResourceBase {
public:
  explicit RewardsCardResource(Ulmara::CResourceManager* manager) : CResourceBase("card", manager) {}
  void Release() override {}
  void Load() override {}
  void Commit() override {}
  // Never loaded, so a test can look only at how often the resource was requested.
  bool IsLoaded() const override { return false; }
  Ulmara::CResourceParams* GetParams() override { return &params; }
  bool HasDependencies() const override { return false; }
  Ulmara::CResourceParams params;
};

// Writes all three numbers, -1 included. To leave a number out of the answer altogether, build the
// RewardAnswer by hand, as the case of gems without a change does.
RewardAnswer RewardAnswerOf(const char* type, const char* id, int level, int change, int gemsEquivalent)
{
  RewardAnswer answer{type, id};
  answer.level = level;
  answer.change = change;
  answer.gemsEquivalent = gemsEquivalent;
  return answer;
}

class RewardsHelperTest : public RewardsFixture {
protected:
  void TearDown() override
  {
    // Runs for tests that never added the handler too.
    dispatcher.RemoveHandler(&events);
    // Consume sets this global flag; left on, it would reach into the next test.
    g_bSaveAtOnce = false;
    RewardsFixture::TearDown();
  }
  void Parse(const std::vector<RewardAnswer>& answers)
  {
    // A failed parse ends this helper only; the test itself goes on.
    ASSERT_TRUE(helper->ParseRewards(Tools::WriteRewardAnswer(answers)));
  }
  // The loot-box layout's "Rewards" container; the fixture keeps it.
  void SortPictures(std::vector<std::pair<std::string, std::unique_ptr<RewardsSupport::RewardPicture>>> children)
  {
    container = std::make_unique<Ulmara::Layout::CContainerObject>(nullptr);
    for (auto& [type, picture] : children) {
      // An empty type leaves the property out, which gives a child that names no reward type.
      if (!type.empty())
        picture->Text("LootBoxRewardType", type.c_str());
      // The container takes over the picture, so pointers kept by the helper are good as long as
      // the container lives.
      container->AddChild(picture.release());
    }
    helper->SortLayoutObjects(container.get());
  }
  static std::unique_ptr<RewardsSupport::RewardPicture> Oven(int place)
  {
    auto picture = std::make_unique<RewardsSupport::RewardPicture>();
    picture->Int("PlaceNR", place);
    // The name is built from the restaurant: place 3 gives "Apparatus_Loc03". Its 13 letters, at
    // most 11 characters of number and the end mark fit into 32.
    char name[32];
    std::snprintf(name, sizeof name, "Apparatus_Loc%02d", place);
    picture->Text(name, "Oven");
    return picture;
  }
  static std::unique_ptr<RewardsSupport::RewardPicture> Place(int place)
  {
    auto picture = std::make_unique<RewardsSupport::RewardPicture>();
    picture->Int("PlaceNR", place);
    return picture;
  }
  // Called only by tests that look at the gem events.
  void ListenForGems() { dispatcher.AddHandler(&events, kRewardsEarnedGemsEvent); }
  // A picture of the restaurant with a resource of its own for the tool.
  RewardsCardResource* PictureWithResource(int type, int place, const char* apparatus, int upgrade)
  {
    auto* resource = new RewardsCardResource(Ulmara::CResourceManager::GetInstance());
    // The number of pictures so far makes the name unique: TexAnim:Card0, TexAnim:Card1 and so on.
    Ulmara::CResourceManager::GetInstance()->AddResource(("TexAnim:Card" + std::to_string(cardPictures.size())).c_str(),
                                                         resource);
    auto picture = std::make_unique<Ulmara::Layout::CAnimSpriteObject>(nullptr);
    picture->m_pAsset->SetValue(resource);
    RewardsSupport::RewardInt(*picture, "PlaceNR", place);
    // The 0 is written in front of the number, so this works for places of one digit only.
    if (apparatus)
      RewardsSupport::RewardText(*picture, ("Apparatus_Loc0" + std::to_string(place)).c_str(), apparatus);
    // A negative upgrade leaves the property out.
    if (upgrade >= 0)
      RewardsSupport::RewardInt(*picture, "IngredientUpgrade", upgrade);
    // The tool gets a bare pointer; cardPictures keeps the picture alive until the fixture ends.
    helper->GetTool(type).AddLayoutObject(picture.get());
    cardPictures.push_back(std::move(picture));
    return resource;
  }

  EventRecorder events;
  std::unique_ptr<Ulmara::Layout::CContainerObject> container;
  std::vector<std::unique_ptr<Ulmara::Layout::CAnimSpriteObject>> cardPictures;
};

// An id names the restaurant and, where it has one, the item: "D:12:A:4" is restaurant 12 and
// index 4, while "D:5:C" leaves the index at -1.
TEST_F(RewardsHelperTest, ReaderKeepsEveryFieldOfTheAnswer)
{
  RewardAnswer apparatus = RewardAnswerOf("Apparatus", "D:12:A:4", 5, 2, 40);
  apparatus.subset = {"D:12:A:4", "D:3:A:1", "D:7:C"};
  RewardAnswer cupcakes = RewardAnswerOf("CupcakesUpgrade", "D:5:C", 3, 1, 25);
  cupcakes.additionalItems = {{"D:5:C", 10}, {"D:5:I:1", 2}};
  RewardAnswer chest{"Chest"};
  chest.change = 300;
  // Strings, arrays and objects under unknown names have to be skipped whole, or the reader would
  // lose its place.
  chest.trailing = {{"note", "\"kept\""}, {"extra", "[1,{\"a\":2}]"}};
  Parse({apparatus, cupcakes, chest});

  ASSERT_EQ(helper->GetRewardCount(), 3);
  const SReward& first = helper->GetReward(0);
  EXPECT_EQ(first.type, RewardApparatus);
  EXPECT_EQ(first.restaurant, 12);
  EXPECT_EQ(first.index, 4);
  EXPECT_EQ(first.level, 5);
  EXPECT_EQ(first.change, 2);
  EXPECT_EQ(first.gemsEquivalent, 40);
  EXPECT_EQ(first.subset, apparatus.subset);
  const SReward& second = helper->GetReward(1);
  EXPECT_EQ(second.restaurant, 5);
  EXPECT_EQ(second.index, -1);
  EXPECT_EQ(second.additionalItems, cupcakes.additionalItems);
  // An unknown type is gems; members the reader does not know lose nothing.
  EXPECT_EQ(helper->GetReward(2).type, RewardGems);
  EXPECT_EQ(helper->GetReward(2).change, 300);
}

TEST_F(RewardsHelperTest, ReaderBoundsTheSlotsAndIgnoresValuesBeforeTheType)
{
  RewardAnswer early{"Location"};
  // Both members stand before the type. The reader cannot assign them yet, so it logs them and the
  // reward keeps its -1 values.
  early.leading = {{"change", "1"}, {"id", "\"D:4\""}};
  RewardAnswer gems{"Gems"};
  gems.change = 5;
  // Four rewards for three slots: the last one is dropped with a log line.
  Parse({early, gems, gems, gems});
  EXPECT_EQ(helper->GetRewardCount(), 3);
  EXPECT_EQ(helper->GetReward(0).type, RewardLocation);
  EXPECT_EQ(helper->GetReward(0).change, -1);
  EXPECT_EQ(helper->GetReward(0).restaurant, -1);
  EXPECT_TRUE(Logged("change before a reward's type"));
  EXPECT_TRUE(Logged("a further one is dropped"));

  // One object on its own is a whole answer too; broken ones are not.
  helper->Reset();
  EXPECT_TRUE(helper->ParseRewards("{\"type\":\"Gems\",\"change\":7}"));
  EXPECT_EQ(helper->GetReward(0).change, 7);
  EXPECT_TRUE(helper->ParseRewards("[{\"type\":\"Gems\",\"change\":1e999999}]"));
  // Slot 1, not 0: parsing appends to what is already there until Reset. The huge number stops at
  // INT_MAX.
  EXPECT_EQ(helper->GetReward(1).change, INT_MAX);
  // Empty, cut off and malformed text. Each must return false and leave the helper unparsed.
  for (const char* broken : {"", "[{\"type\":\"Gems\"", "[}"}) {
    helper->Reset();
    EXPECT_FALSE(helper->ParseRewards(broken)) << broken;
    EXPECT_FALSE(helper->IsParsed());
  }
}

// A reward that opens a restaurant makes that restaurant's items available to rewards after it in
// the same box.
TEST_F(RewardsHelperTest, RestaurantRewardFreesItsItemsForTheRestOfTheBox)
{
  // Access 0 is open; restaurant 3 with 1 is not.
  SetRestaurant(2, 0);
  SetRestaurant(3, 1);
  CRewardsTools::SetSavedApparatusLevel(2, 0, 3, 1, *data);
  std::vector<std::pair<std::string, std::unique_ptr<RewardsSupport::RewardPicture>>> children;
  children.emplace_back("Location", Place(3));
  children.emplace_back("Apparatus", Oven(3));
  children.emplace_back("Apparatus", Oven(2));
  // This picture has no reward type; sorting has to succeed all the same.
  children.emplace_back("", Oven(4));
  SortPictures(std::move(children));
  ASSERT_TRUE(helper->IsSorted());

  RewardAnswer oven{"Apparatus"};
  oven.subset = {"D:3:A:0"};
  oven.gemsEquivalent = 30;
  Parse({oven});
  // True lets the client choose. The only item offered belongs to the closed restaurant 3, so the
  // change becomes -1, the sign of an exchange for gems.
  helper->Resolve(true);
  EXPECT_EQ(helper->GetReward(0).change, -1) << "restaurant 3 is not open yet";

  // Clears the slots of the first box, as parsing would append otherwise.
  helper->Reset();
  // With the Location in front, the same oven resolves to restaurant 3 and index 0, although the
  // save still has the restaurant closed.
  Parse({RewardAnswer{"Location"}, oven});
  helper->Resolve(true);
  EXPECT_EQ(helper->GetReward(0).restaurant, 3);
  const SReward& upgrade = helper->GetReward(1);
  EXPECT_EQ(upgrade.restaurant, 3);
  EXPECT_EQ(upgrade.index, 0);
  EXPECT_EQ(upgrade.level, 3);
  EXPECT_EQ(upgrade.change, 3);
}

// A card is made for each reward, and exchanged items count towards the gem total with their
// equivalent.
TEST_F(RewardsHelperTest, ShowingFillsTheCardsAndTheGemTotal)
{
  SetRestaurant(2, 0);
  CRewardsTools::SetSavedApparatusLevel(2, 0, 3, 1, *data);
  RewardsSupport::RewardPicture* oven = Picture(RewardApparatus, 2, "Oven");
  RewardAnswer gems{"Gems"};
  gems.change = 300;
  Parse({gems, RewardAnswerOf("Apparatus", "D:2:A:0", 3, -1, 40)});
  // False keeps what the server chose, here the exchange marked by a change of -1.
  helper->Resolve(false);
  helper->ShowRewards();

  // 300 gems and 40 for the exchanged oven.
  EXPECT_EQ(helper->GetGemTotal(), 340);
  const std::vector<SRewardCard>& cards = helper->GetCards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].cardType, RewardGems);
  EXPECT_EQ(cards[0].amount, "300");
  EXPECT_EQ(cards[0].appear, "appear_diamonds");
  EXPECT_EQ(cards[0].itemObject, nullptr);
  EXPECT_EQ(cards[1].cardType, RewardApparatus);
  // The card still shows the oven, along with the 40 gems it was exchanged for.
  EXPECT_EQ(cards[1].itemObject, oven);
  EXPECT_TRUE(cards[1].exchange);
  EXPECT_EQ(cards[1].gems, 40);
  EXPECT_EQ(cards[1].usedIn, "LOCATION_02");
  EXPECT_EQ(cards[1].itemName, "ID_Oven") << "a phrase the dictionary lacks shows its id";
}

// A card shows what its reward grants: gems when the reward was exchanged,
// the item when it is given, whichever list the client files the item in.
TEST_F(RewardsHelperTest, ACardShowsGemsExactlyWhenItsRewardGrantsGems)
{
  struct Case {
    const char* what;
    bool local;
    RewardAnswer answer;
    bool exchange;
    int gemTotal;
  };
  const Case cases[] = {
      // The oven is the only one filed, and available: nothing else to show
      // for the gems it was exchanged for.
      {"an exchanged item still available, chosen locally", true, RewardAnswerOf("Apparatus", "D:2:A:0", 3, 1, 40),
       true, 40},
      {"an item the server exchanged", false, RewardAnswerOf("Apparatus", "D:2:A:0", 3, -1, 40), true, 40},
      // Restaurant 3 is still locked to the client, yet the server opens it.
      {"a restaurant the server gives", false, RewardAnswerOf("Location", "D:3", -1, 1, 30), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The slots and the two tools are emptied for each case, so pictures filed for the case before
    // cannot be chosen again.
    helper->Reset();
    helper->GetTool(RewardApparatus).ResetTool();
    helper->GetTool(RewardLocation).ResetTool();
    SetRestaurant(2, 0);
    // Access 2 is another value for a restaurant that is not open.
    SetRestaurant(3, 2);
    RewardsSupport::RewardPicture* oven = Picture(RewardApparatus, 2, "Oven");
    RewardsSupport::RewardPicture* house = Picture(RewardLocation, 3);
    Parse({c.answer});
    helper->Resolve(c.local);
    helper->ShowRewards();
    const std::vector<SRewardCard>& cards = helper->GetCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].exchange, c.exchange);
    // A card for a given item shows 0 gems, even when the answer names an equivalent, as the
    // restaurant with 30 does.
    EXPECT_EQ(cards[0].gems, c.exchange ? c.answer.gemsEquivalent.value() : 0);
    // The expected picture goes by the card's own type.
    const Ulmara::Layout::IObject* picture = cards[0].cardType == RewardApparatus ? oven : house;
    EXPECT_EQ(cards[0].itemObject, picture);
    EXPECT_EQ(helper->GetGemTotal(), c.gemTotal);
  }
}

TEST_F(RewardsHelperTest, ApplyingChangesTheRecordByType)
{
  ListenForGems();
  SetRestaurant(2, 0);
  SetRestaurant(3, 1);
  const uint32_t gems = data->gems;

  // Exchanged: only the gems, announced with 0.
  const SLocationSave before = BlockOf(2);
  // The values after the type are restaurant, index, level, gem equivalent and change. Change -1
  // marks the exchange, so 40 gems are added and the oven is left alone.
  SReward exchanged{RewardApparatus, 2, 0, 3, 40, -1, {}, {}};
  helper->GetTool(RewardApparatus).Apply(exchanged);
  EXPECT_EQ(data->gems, gems + 40);
  EXPECT_EQ(events.ids, (std::vector<int>{kRewardsEarnedGemsEvent}));
  EXPECT_EQ(events.values, (std::vector<int>{0}));
  // Compares the whole block byte by byte, so a change to any field of the restaurant shows.
  EXPECT_EQ(std::memcmp(&before, &BlockOf(2), sizeof before), 0);

  // A restaurant opens and counts towards three achievements.
  helper->GetTool(RewardLocation).Apply(SReward{RewardLocation, 3, -1, -1, 10, 1, {}, {}});
  EXPECT_EQ(BlockOf(3).access, 0);
  EXPECT_EQ(Lines("Achievements."),
            (std::vector<std::string>{"Achievements.AddProgress 40 1", "Achievements.AddProgress 41 1",
                                      "Achievements.AddProgress 50 1", "Achievements.SaveCounters"}));

  // The machine takes the last slot that fits.
  data->Slot(kSpecialOfferSlots - 1) = SSpecialOfferSlot{7, 2, 100, 0, 0};
  helper->GetTool(RewardAutomaticMachine).Apply(SReward{RewardAutomaticMachine, 2, -1, -1, 10, 1, {}, {}});
  // The last slot is taken, so the search from the end arrives at the one before it.
  const SSpecialOfferSlot& slot = data->Slot(kSpecialOfferSlots - 2);
  EXPECT_EQ(slot.location, 2);
  EXPECT_EQ(slot.type, 1);
  EXPECT_EQ(slot.endTime, -1);
  for (int s = 0; s < kSpecialOfferSlots; ++s)
    data->Slot(s) = SSpecialOfferSlot{8, 2, 0, 0, 0};
  const SReward machine{RewardAutomaticMachine, 2, -1, -1, 10, 1, {}, {}};
  // With each slot taken there is no place to store the machine, and that is a fatal error rather
  // than a reward lost in silence.
  SR_EXPECT_FATAL(helper->GetTool(RewardAutomaticMachine).Apply(machine),
                  "no free space available for special offer aparatus saves");
}

TEST_F(RewardsHelperTest, RestaurantRewardOnTheMapClosesItsUnlockDialogAndRefreshesTheMap)
{
  FakeScreen map(log);
  // The entry points to the local map screen, which is why it has to be removed before the test
  // returns.
  game->GetAppStateEntries().push_back(
      {1, "RestaurantSelectionParadise", "", {}, RestaurantSelectionParadise, nullptr, &map});
  game->m_iCurrentAppStateKind = RestaurantSelectionParadise;
  SetRestaurant(3, 1);
  const SReward opened{RewardLocation, 3, -1, -1, 10, 1, {}, {}};

  // The dialog shows restaurant 4 while 3 is opened, so it stays open; the map is refreshed
  // regardless.
  dialogs->unlockShows = 4;
  helper->GetTool(RewardLocation).Apply(opened);
  EXPECT_TRUE(Lines("Dialogs.Close").empty()) << "the unlock dialog shows another restaurant";
  EXPECT_EQ(Lines("Screen.Refresh").size(), 1u);

  // Now the dialog offers the very restaurant just opened and has to go.
  dialogs->unlockShows = 3;
  helper->GetTool(RewardLocation).Apply(opened);
  EXPECT_EQ(Lines("Dialogs.Close"),
            (std::vector<std::string>{"Dialogs.Close " + std::to_string(EDialogID::UnlockLocation)}));
  EXPECT_EQ(Lines("Screen.Refresh").size(), 2u);

  // Away from the map nothing is refreshed.
  game->m_iCurrentAppStateKind = LocationScreen;
  // The count of refreshes stays at 2.
  helper->GetTool(RewardLocation).Apply(opened);
  EXPECT_EQ(Lines("Screen.Refresh").size(), 2u);

  // A machine given in its restaurant closes the machine's offer dialog.
  game->m_iCurrentLocation = 2;
  helper->GetTool(RewardAutomaticMachine).Apply(SReward{RewardAutomaticMachine, 2, -1, -1, 10, 1, {}, {}});
  EXPECT_EQ(Lines("Dialogs.Close").back(), "Dialogs.Close " + std::to_string(EDialogID::SpecialOfferMachine));
  game->GetAppStateEntries().pop_back(); // the map ends with the test
}

TEST_F(RewardsHelperTest, CardPicturesAreRequestedForTheRewardsAndGivenBack)
{
  SetRestaurant(2, 0);
  OwnCupcakeStand(2, 2);
  // Two pictures of one oven, since a request has to reach both; the grill shows that other
  // apparatus are left out.
  RewardsCardResource* ovens[] = {PictureWithResource(RewardApparatus, 2, "Oven", -1),
                                  PictureWithResource(RewardApparatus, 2, "Oven", -1)};
  RewardsCardResource* grill = PictureWithResource(RewardApparatus, 2, "Grill", -1);
  // Index 0 stays unused so that a level is its own index.
  RewardsCardResource* upgrades[4] = {};
  RewardsCardResource* refills[4] = {};
  for (int level = 1; level <= 3; ++level) {
    upgrades[level] = PictureWithResource(RewardCupcakesUpgrade, 2, nullptr, level);
    refills[level] = PictureWithResource(RewardCupcakesRefill, 2, nullptr, level);
  }
  RewardAnswer refill{"CupcakesRefill", "D:2:C"};
  refill.change = 5;
  Parse({RewardAnswerOf("Apparatus", "D:2:A:0", 3, 3, 10), RewardAnswerOf("CupcakesUpgrade", "D:2:I:1", 3, 1, 10),
         refill});
  helper->Resolve(false);
  helper->LoadCardResources();

  // Order of the counts: both ovens, the grill, upgrade levels 1 to 3, refill levels 1 to 3.
  auto counts = [&] {
    return std::vector<int>{ovens[0]->m_iRequestCount,    ovens[1]->m_iRequestCount,    grill->m_iRequestCount,
                            upgrades[1]->m_iRequestCount, upgrades[2]->m_iRequestCount, upgrades[3]->m_iRequestCount,
                            refills[1]->m_iRequestCount,  refills[2]->m_iRequestCount,  refills[3]->m_iRequestCount};
  };
  // Every picture of the oven; the cupcake of the upgrade's level, which the
  // refill card shows too.
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0, 0, 0, 1, 0, 0, 1}));
  helper->ReleaseResources();
  EXPECT_EQ(counts(), std::vector<int>(9, 0));
  // A second release must find nothing to give back; the counts would drop below 0 otherwise.
  helper->ReleaseResources();
  EXPECT_EQ(counts(), std::vector<int>(9, 0)) << "each request is given back once";

  // Forgetting the pictures gives their resources back as well.
  helper->LoadCardResources();
  // Nothing is released by hand here: the requests would stay counted if forgetting the pictures
  // did not return them.
  helper->ResetTools();
  EXPECT_EQ(counts(), std::vector<int>(9, 0));
}

TEST_F(RewardsHelperTest, ApparatusRewardDuringALevelReachesTheLevelStartCopy)
{
  SetRestaurant(2, 0);
  RewardsSupport::RewardsLevelScreen screen(log);
  // A copy of the save as it was when the level began. A reward given during the level has to
  // enter both, or going back to the copy would lose it.
  screen.snapshot = std::make_unique<SSaveData>(*data);
  game->m_pGameState = &screen;
  game->m_iCurrentAppStateKind = GameScreen;
  game->m_iCurrentLocation = 2;
  const SReward upgrade{RewardApparatus, 2, 0, 3, 20, 3, {}, {}};

  helper->GetTool(RewardApparatus).Apply(upgrade);
  // Level 3 arrives in both records, while the base level remains 1.
  for (SSaveData* record : {data.get(), screen.snapshot.get()}) {
    const SApparatusSave* entry = FindSavedApparatusEntry(*record->Location(2), 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->level, 3);
    EXPECT_EQ(entry->baseLevel, 1);
  }
  EXPECT_EQ(location->oven.m_iStoredLevel, 3);
  EXPECT_TRUE(location->oven.upgrades.empty()) << "a running level keeps the upgrade for later";
  EXPECT_EQ(Lines("Keep"), (std::vector<std::string>{"Keep 0 3"}));
  EXPECT_EQ(Lines("LocationData.Refresh"), (std::vector<std::string>{"LocationData.Refresh 1"}));

  // In this status the oven takes the upgrade at once instead of keeping it.
  game->m_eGameStatus = 2;
  helper->GetTool(RewardApparatus).Apply(upgrade);
  EXPECT_EQ(location->oven.upgrades, (std::vector<std::pair<int, bool>>{{3, true}}));
}

// The tasks whose restaurant got an upgrade hear it; then the tasks of the
// restaurant being played come back, for every restaurant that has tasks.
class RewardsTaskReload : public RewardsHelperTest {
protected:
  // Notes each load and each upgrade in the shared log, so their order can be checked.
  class ReloadedTasks : public FakePart<NullTasksManager> {
  public:
    using FakePart::FakePart;
    void LoadTasks(int restaurant) override { Note("Load " + std::to_string(restaurant)); }
    void OnItemUpgraded(const char* item, int level, int, int, int, CEnvironmentItem*) override
    {
      Note(std::string("Upgraded ") + item + " " + std::to_string(level));
    }
  };
  // Swaps in the noting manager before the central object is built.
  void AdjustParts(SGameParts& parts) override
  {
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return new ReloadedTasks(log, "Tasks"); };
  }
};

TEST_F(RewardsTaskReload, AnUpgradeRewardReloadsTheCurrentRestaurantsTasks)
{
  SetRestaurant(2, 0);
  game->m_iCurrentAppStateKind = LocationScreen;
  // The restaurant played differs from the rewarded one in each case, from 1 up to 40.
  for (int current : {1, 39, 40}) {
    SCOPED_TRACE(current);
    game->m_iCurrentLocation = current;
    log.lines.clear();
    helper->GetTool(RewardApparatus).Apply(SReward{RewardApparatus, 2, 0, 2, 20, 2, {}, {}});
    // Restaurant 2's tasks are loaded to hear of the upgrade, then those of the restaurant being
    // played return. Without the last load the player would go on with another restaurant's tasks.
    EXPECT_EQ(Lines("Tasks."), (std::vector<std::string>{"Tasks.Load 2", "Tasks.Upgraded Oven 2",
                                                         "Tasks.Load " + std::to_string(current)}));
    EXPECT_EQ(game->m_iCurrentLocation, current);
  }
  EXPECT_TRUE(Lines("Dialogs.TaskList").empty()) << "no task list is open";
  dialogs->taskListOpen = true;
  log.lines.clear();
  // Index 1 is the cupcake here, raised to level 2. The current restaurant is still 40 from the
  // loop.
  helper->GetTool(RewardCupcakesUpgrade).Apply(SReward{RewardCupcakesUpgrade, 2, 1, 2, 20, 1, {}, {}});
  EXPECT_EQ(Lines("Tasks.Upgraded"), (std::vector<std::string>{"Tasks.Upgraded Cupcake 2"}));
  EXPECT_EQ(Lines("Dialogs.TaskList").size(), 1u) << "the open list is filled again";
}

TEST_F(RewardsHelperTest, RefillRaisesTheCupcakeWordFromZeroAndFillsTheHeap)
{
  SetRestaurant(2, 0);
  // -1 stands for no count yet. The refill has to start from 0: adding 6 to -1 would give 5.
  ASSERT_EQ(BlockOf(2).cupcakes, -1);
  CHeap heap("Cupcakes", "", IApparatus::KIND_HEAP, game.get(), &dispatcher);
  heap.SetCupcakeCounts(0);
  // The heap of the restaurant on screen, which has to follow the saved count.
  location->heap = &heap;
  game->m_iCurrentAppStateKind = LocationScreen;
  game->m_iCurrentLocation = 2;

  const SReward refill{RewardCupcakesRefill, 2, -1, -1, 10, 6, {}, {}};
  helper->GetTool(RewardCupcakesRefill).Apply(refill);
  EXPECT_EQ(BlockOf(2).cupcakes, 6);
  helper->GetTool(RewardCupcakesRefill).Apply(refill);
  EXPECT_EQ(BlockOf(2).cupcakes, 12);
  // The heap holds the total of both refills, as the save does.
  EXPECT_EQ(heap.GetPortionCount(), 12);
  EXPECT_EQ(Lines("LocationData.RefillButton"),
            (std::vector<std::string>{"LocationData.RefillButton 0", "LocationData.RefillButton 0"}));
  EXPECT_TRUE(game->IsSaveDirty());
}

// Which boxes were granted is remembered outside the helper, so a new helper also knows them.
TEST_F(RewardsHelperTest, ConsumingTellsTheWalletOnceAndGrantsABoxOnlyOnce)
{
  SetRestaurant(2, 0);
  SetRestaurant(3, 1);
  const uint32_t gems = data->gems;
  const std::vector<RewardAnswer> box{RewardAnswerOf("Apparatus", "D:2:A:0", 3, -1, 40),
                                      RewardAnswerOf("Location", "D:3", -1, 1, 10)};
  Parse(box);
  helper->SetBoxId("box-1");
  // Consume applies the rewards itself: the exchanged oven brings 40 gems and restaurant 3 opens.
  helper->Consume();
  EXPECT_TRUE(helper->IsConsuming());
  EXPECT_EQ(data->gems, gems + 40);
  EXPECT_EQ(BlockOf(3).access, 0);
  // The grant asks for an immediate save, so that the box and its rewards are not left to a later
  // one.
  EXPECT_TRUE(g_bSaveAtOnce);
  ASSERT_EQ(wallet.sent.size(), 1u);
  EXPECT_EQ(wallet.sent[0].type, "consume");
  EXPECT_EQ(wallet.sent[0].id, "box-1");
  EXPECT_EQ(wallet.sent[0].locations, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(wallet.sent[0].attempts, 3);
  EXPECT_TRUE(CRewardsHelper::IsBoxConsumed("box-1"));

  // The server names the same box again: it is consumed without a second grant.
  BlockOf(3).access = 1;
  // An enabled wallet gets an empty list of restaurants, where the disabled one above was told 0
  // and 3.
  wallet.enabled = true;
  // A fresh helper, as after opening the dialog again.
  CRewardsHelper again(game.get(), &wallet, &dialog);
  ASSERT_TRUE(again.ParseRewards(Tools::WriteRewardAnswer(box)));
  again.SetBoxId("box-1");
  again.Consume();
  EXPECT_EQ(data->gems, gems + 40);
  // Restaurant 3 was closed again by hand and stays so, which proves that the second consume
  // granted nothing.
  EXPECT_EQ(BlockOf(3).access, 1);
  EXPECT_TRUE(Logged("box-1 was granted before"));
  // The box is still reported a second time, because the server named it and has to hear that it
  // is done.
  ASSERT_EQ(wallet.sent.size(), 2u);
  EXPECT_TRUE(wallet.sent[1].locations.empty()) << "the enabled wallet knows the restaurants";
}

// Amounts in a wallet answer are outside input: one missing or below 1 is
// dropped with a log line, and a sum stops at the limit instead of wrapping.
TEST_F(RewardsHelperTest, HostileAmountsInABoxLeaveTheBalancesUnwrapped)
{
  SetRestaurant(2, 0);
  // The highest balance the game allows; sums are held there.
  constexpr uint32_t kLimit = CGameData::kBalanceLimit;
  // 4294967290 is 6 short of the 32-bit range, so adding 10 plainly would wrap to 4; the limit
  // comes out instead. Starting 3 below the limit, 10 more gems also end exactly on it. Refused
  // amounts leave 100 gems and 5 cupcakes as they were.
  const struct {
    const char* what;
    RewardAnswer reward;
    uint32_t gemsBefore, gemsAfter;
    int cupcakesAfter;
    const char* logged;
  } cases[] = {
      {"gems of -5", RewardAnswerOf("Gems", "", -1, -5, -1), 100, 100, 5, "amount -5 dropped"},
      {"gems without a change", RewardAnswer{"Gems"}, 100, 100, 5, "amount -1 dropped"},
      {"an exchange for -50 gems", RewardAnswerOf("Apparatus", "D:2:A:0", 3, -1, -50), 100, 100, 5,
       "exchanged reward of -50 gems dropped"},
      {"gems of 0", RewardAnswerOf("Gems", "", -1, 0, -1), 100, 100, 5, "amount 0 dropped"},
      {"10 gems onto a wrapped balance", RewardAnswerOf("Gems", "", -1, 10, -1), 4294967290u, kLimit, 5, nullptr},
      {"10 gems near the limit", RewardAnswerOf("Gems", "", -1, 10, -1), kLimit - 3, kLimit, 5, nullptr},
      {"a refill of -100 cupcakes", RewardAnswerOf("CupcakesRefill", "D:2", -1, -100, -1), 100, 100, 5,
       "amount -100 dropped"},
  };
  int box = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RewardsSupport::RewardLogLines().clear();
    data->gems = c.gemsBefore;
    BlockOf(2).cupcakes = 5;
    // Hides the fixture's helper, so each case starts with empty slots.
    CRewardsHelper helper(game.get(), &wallet, &dialog);
    ASSERT_TRUE(helper.ParseRewards(Tools::WriteRewardAnswer({c.reward})));
    // A new id for each case, since a box id that was granted before would be refused a grant.
    helper.SetBoxId("hostile-" + std::to_string(++box));
    helper.Consume();
    EXPECT_EQ(data->gems, c.gemsAfter);
    EXPECT_EQ(BlockOf(2).cupcakes, c.cupcakesAfter);
    // Null marks the cases that are accepted, for which no log line is expected.
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    }
  }

  // The game's own additions take the same path.
  data->coins = 4294967290u;
  game->AddCoins(10, true, false);
  EXPECT_EQ(data->coins, kLimit);
  data->coins = 50;
  RewardsSupport::RewardLogLines().clear();
  // A negative addition is refused as a whole, not taken as a payment: the 50 coins stay.
  game->AddCoins(-5, true, false);
  game->AddGems(-5, true, false);
  EXPECT_EQ(data->coins, 50u);
  EXPECT_TRUE(Logged("coins -5 refused"));
  EXPECT_TRUE(Logged("gems -5 refused"));
}

TEST_F(RewardsHelperTest, ConsumeAnswersReachTheDialogWhileTheHelperLives)
{
  Parse({RewardAnswerOf("Gems", "", -1, 5, -1)});
  helper->SetBoxId("box-2");
  helper->Consume();
  ASSERT_EQ(wallet.sent.size(), 1u);
  Currency::RequestDelegate* delegate = wallet.sent[0].delegate;
  ASSERT_NE(delegate, nullptr);

  // With a retry still to come nothing is over: the helper goes on waiting and the dialog is not
  // told.
  delegate->OnFailure(nullptr, true);
  EXPECT_TRUE(helper->IsConsuming());
  EXPECT_EQ(dialog.busyCleared, 0);
  // The final failure ends the wait, clears the box id, frees the dialog and lets it give up.
  delegate->OnFailure(nullptr, false);
  EXPECT_FALSE(helper->IsConsuming());
  EXPECT_EQ(helper->GetBoxId(), "");
  EXPECT_EQ(dialog.busyCleared, 1);
  EXPECT_EQ(dialog.gaveUp, 1);

  helper->Consume();
  // A success frees the dialog as well, but it does not count as giving up.
  wallet.sent.back().delegate->OnSuccess(nullptr);
  EXPECT_EQ(dialog.busyCleared, 2);
  EXPECT_EQ(dialog.gaveUp, 1);

  // The dialog closed before the answer came.
  helper->Consume();
  // The delegate outlives the helper and may still be answered. It must then reach neither helper
  // nor dialog, so the count stays at 2.
  helper.reset();
  wallet.sent.back().delegate->OnCancelled(nullptr, 1);
  EXPECT_EQ(dialog.busyCleared, 2);
}

// The helper's loot-box requests go to the test's manager.
class RewardsManagerWallet : public Ovenfly::ILootboxWallet {
public:
  // Keeps a reference, so the manager has to live longer than this adapter.
  explicit RewardsManagerWallet(Ovenfly::CCurrencyManager& manager) : m_manager(manager) {}
  bool IsWalletEnabled() const override { return m_manager.IsActiveMode(); }
  void SendLootbox(const std::string& type, const std::string& id, const std::vector<int32_t>& locations,
                   int32_t attempts, Ovenfly::Currency::RequestDelegate* delegate) override
  {
    // Passed on unchanged; the limit on attempts is the manager's affair, as the queued consume
    // below shows.
    m_manager.SendLootbox(type, id, locations, attempts, delegate);
  }

private:
  Ovenfly::CCurrencyManager& m_manager;
};

class RewardsConsumeWalletTest : public WalletManagerTest {
protected:
  void TearDown() override
  {
    // Consume sets the flag here too, and it must not last beyond the test.
    Ovenfly::g_bSaveAtOnce = false;
    WalletManagerTest::TearDown();
  }
};

// The rewards are granted before the server hears of the box: its consume
// waits in the stored queue, without an attempt limit, until it is answered.
TEST_F(RewardsConsumeWalletTest, TheConsumeOfAGrantedBoxIsKeptUntilTheServerHasIt)
{
  // Settings and account are stored first, so that Start finds them.
  WriteOnlineSettings();
  StoreAccount("player.AAEC");
  Start();
  RewardsManagerWallet wallet(*manager);
  // No dialog at all: the helper has to manage with null.
  Ovenfly::CRewardsHelper helper(game.get(), &wallet, nullptr);
  Tools::RewardAnswer gems{"Gems"};
  gems.change = 5;
  ASSERT_TRUE(helper.ParseRewards(Tools::WriteRewardAnswer({gems})));
  helper.SetBoxId("box-7");
  helper.Consume();

  // Looked at before a session exists, while the command still waits in the queue.
  const std::vector<const Ovenfly::Currency::CommandRequest*> commands = QueuedCommands("lootbox");
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_TRUE(commands[0]->IsRestorable());
  EXPECT_LT(commands[0]->m_iAttemptLimit, 0);
  EXPECT_EQ(commands[0]->m_sFields, "{\"type\":\"consume\",\"locations\":[0],\"id\":\"box-7\"}");
  // The command is also in the stored values, so it does not depend on the queue in memory.
  EXPECT_NE(Ovenfly::GetStoredValue("currency0").find("lootbox;"), std::string::npos);
  EXPECT_TRUE(Ovenfly::CRewardsHelper::IsBoxConsumed("box-7"));

  // The session lets the queue go out; from here the server can answer.
  manager->SetSession("session.AAEC");
  // Waits for both ends: the server has served the box once and the helper has taken in the
  // answer.
  ASSERT_TRUE(Pump([&] { return Served("box-7") == 1 && !helper.IsConsuming(); }));
  EXPECT_TRUE(QueuedCommands("lootbox").empty());
  EXPECT_EQ(helper.GetBoxId(), "");
}

} // namespace

namespace {

// Notes the answers of the loot-box "get".
struct LootboxGetAnswers : Ovenfly::Currency::RequestDelegate {
  void OnSuccess(Ovenfly::Currency::Request*) override { ++successes; }
  // A failure that will be tried again is not counted, so a wait on these numbers ends with the
  // final answer.
  void OnFailure(Ovenfly::Currency::Request*, bool willRetry) override { failures += willRetry ? 0 : 1; }
  int successes = 0;
  int failures = 0;
};

// A box bought earlier waits on the loopback server: the "get" answer names
// it, its rewards are read, shown and applied, and its consume ends it there.
TEST_F(RewardsConsumeWalletTest, ABoxWaitingOnTheServerIsRevealedAndConsumedThere)
{
  Tools::RewardAnswer gems{"Gems"};
  gems.change = 25;
  // Placed on the server before the game starts, so the first "get" already finds it.
  server.ServeLootbox("box-31", Tools::WriteRewardAnswer({gems}));
  WriteOnlineSettings();
  StoreAccount("player.AAEC");
  Start();
  manager->SetSession("session.AAEC");
  RewardsManagerWallet wallet(*manager);
  Ovenfly::CRewardsHelper helper(game.get(), &wallet, nullptr);

  LootboxGetAnswers answers;
  manager->SendLootbox("get", "", {}, 3, &answers);
  // Waits for either outcome; a failure then shows in the next check instead of running out the
  // wait.
  ASSERT_TRUE(Pump([&] { return answers.successes + answers.failures > 0; }));
  ASSERT_EQ(answers.successes, 1);
  // Both values are copied out before ClearExtra removes the answer.
  const std::string id = manager->GetExtra("lootbox", "id");
  const std::string rewards = manager->GetExtra("lootbox", "rewards");
  manager->ClearExtra("lootbox");
  ASSERT_EQ(id, "box-31");
  helper.SetBoxId(id);
  ASSERT_TRUE(helper.ParseRewards(rewards));
  // With the wallet enabled the server's choice stands; otherwise the client would choose.
  helper.Resolve(!helper.IsWalletEnabled());
  helper.ShowRewards();
  EXPECT_EQ(helper.GetRewardCount(), 1);
  EXPECT_EQ(helper.GetGemTotal(), 25);
  helper.Consume();
  // The box is done when the server has counted one consume and the helper no longer waits.
  ASSERT_TRUE(Pump([&] { return server.LootboxConsumes() == 1 && !helper.IsConsuming(); }));
  EXPECT_TRUE(Ovenfly::CRewardsHelper::IsBoxConsumed("box-31"));

  // Nothing waits any more.
  manager->SendLootbox("get", "", {}, 3, &answers);
  // The same counter goes on, so the second success makes 2. A "get" without a waiting box
  // succeeds as well and is told apart by its empty id.
  ASSERT_TRUE(Pump([&] { return answers.successes == 2; }));
  EXPECT_EQ(manager->GetExtra("lootbox", "id"), "");
  EXPECT_EQ(server.LootboxGets(), 2);
}

} // namespace
