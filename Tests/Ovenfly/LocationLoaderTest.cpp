/*
 * Runs the real loader on restaurant files and checks the restaurant data, save block and calls
 * that come out of it. SetUp only describes the files as node trees and structs, which a test may
 * edit; Start then writes them, declares them as resources and builds the central object around
 * the loader. Loading takes several calls of LoadLevel or LoadInterior with an idle frame between
 * them, because queued files are committed only at the end of such a frame. Calls to the fake
 * parts are noted in two places, logged.calls for the restaurant parts and log.lines for the
 * others, and the tests compare these texts.
 */
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovUpgradeRecord.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Platform/System/Log.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/SavedRecords.h"
#include "Tests/Common/NullManagers.h"
#include "Tests/Common/NullRestaurantParts.h"

namespace {

using namespace Ovenfly;
using Tools::XmlNode;

// Notes what the loader asks of the parts built elsewhere.
class LoggedParts : public NullRestaurantParts {
public:
  // Each override only writes down its name and argument, so a test can check which requests came,
  // how often and in what order.
  void AcquireLevelFile(int level) override { Note("AcquireLevelFile " + std::to_string(level)); }
  void ReleaseLevelFile() override { Note("ReleaseLevelFile"); }
  void LoadLocation() override { Note("LoadLocation"); }
  void UpdateGeneratingCoins(int level) override { Note("UpdateGeneratingCoins " + std::to_string(level)); }
  void StartLevel(int level) override { Note("StartLevel " + std::to_string(level)); }
  void PrepareInteriorScreen() override { Note("PrepareInteriorScreen"); }
  void RecomputeInteriorBonuses() override { Note("RecomputeInteriorBonuses"); }
  // Compares whole texts, argument included, so a call with another level is not counted.
  int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
  std::vector<std::string> calls;

private:
  void Note(const std::string& call) { calls.push_back(call); }
};

// Its notes go to the shared log under the name given at construction, as in "Tasks.LoadTasks 3".
// They are kept apart from LoggedParts, so the order between the two logs is not visible.
class LoggedTasks : public FakePart<NullTasksManager> {
public:
  using FakePart::FakePart;
  void LoadTasks(int location) override { Note("LoadTasks " + std::to_string(location)); }
  void RecountRestaurantStats() override { Note("RecountRestaurantStats"); }
  void Refresh() override { Note("Refresh"); }
};

// A test can switch the challenge on or off between two calls of the loader, which reads the
// answers through these overrides.
class SwitchedChallenges : public FakePart<NullChallengeManager> {
public:
  using FakePart::FakePart;
  bool IsChallengeActive() const override { return active; }
  int GetNextLevelNumber() const override { return next; }
  bool active = false;
  int next = 1;
};

XmlNode Upgrade(int level, std::vector<XmlNode> children = {}, Tools::XmlAttributes more = {})
{
  Tools::XmlAttributes attributes = {{"Level", std::to_string(level)}};
  // Level comes first and the caller's attributes follow; a Level among them would be a duplicate
  // and not a replacement.
  attributes.insert(attributes.end(), more.begin(), more.end());
  return {"Upgrade", attributes, std::move(children), {}};
}

XmlNode Node(const char* name, Tools::XmlAttributes attributes, std::vector<XmlNode> children = {})
{
  return {name, std::move(attributes), std::move(children), {}};
}

// Restaurant 3 written to disk with the writers, declared in a resource list
// and loaded by the real resource manager, whose frames the test ends: a busy
// frame leaves the queued loads pending, an idle one commits them.
class RestaurantLoading : public GameDataTest {
protected:
  // Describes the default restaurant, with at least one odd entry in most lists. Nothing is
  // written yet, so a test changes these members before it calls Start.
  void SetUp() override
  {
    GameDataTest::SetUp();
    manager = Ulmara::CResourceManager::GetInstance();
    manager->AddLoader(new Ulmara::CResourceDescriptorList::Loader(manager));
    // The Type attribute of an Apparatus element selects the entry, and both entries end in the
    // fixture's Make. The callbacks hold this fixture, so TearDown has to remove them before it is
    // gone.
    RegisterApparatusFactoryEntry({"Grill", 0, [this](const char* name, const char*, int kind, CGameData*,
                                                      Ulmara::CEventDispatcher*) { return Make(name, kind); }});
    RegisterApparatusFactoryEntry({"Heap", IApparatus::KIND_HEAP,
                                   [this](const char* name, const char*, int kind, CGameData*,
                                          Ulmara::CEventDispatcher*) { return Make(name, kind); }});
    // The position in this list is the ingredient's index. Ghost has a type nobody knows, Bread
    // has no upgrade records, and Meat has a fourth record of 40 coins that must not count as its
    // best income, which stops at level 3.
    ingredients = {
        Node("Ingredient", {{"Name", "Meat"}, {"NameID", "MEAT"}},
             {Upgrade(1, {}, {{"IncomeCoins", "10"}}), Upgrade(2, {}, {{"IncomeCoins", "15"}}),
              Upgrade(3, {}, {{"IncomeCoins", "20"}}), Upgrade(4, {}, {{"IncomeCoins", "40"}})}),
        Node("Ingredient", {{"Name", "Wood"}, {"Type", "Loc18WoodIngredient"}}, {Upgrade(0)}),
        Node("Ingredient", {{"Name", "Ghost"}, {"Type", "Ectoplasm"}}),
        Node("Ingredient", {{"Name", "Cupcake"}, {"Limited", "true"}},
             {Upgrade(1, {}, {{"IncomeCoins", "1"}}), Upgrade(2, {}, {{"IncomeCoins", "2"}})}),
        Node("Ingredient", {{"Name", "Bread"}, {"IsItem", "true"}}),
    };
    // Steak's last two components are there to be dropped: the second Meat has no Preparation and
    // Tofu is not an ingredient. Boil is not a known preparation and leaves Tea with none.
    dishes = {Node("Dish", {{"Name", "Steak"}, {"Type", "HotMeal"}, {"Preparation", "Grill"}},
                   {Node("Ingredient", {{"Name", "Meat"}, {"Order", "2"}, {"TypeID", "0"}, {"Preparation", "Grill"}}),
                    Node("Ingredient", {{"Name", "Cupcake"}, {"TypeID", "5"}, {"Preparation", "Bake"}}),
                    Node("Ingredient", {{"Name", "Meat"}}), Node("Ingredient", {{"Name", "Tofu"}, {"Preparation", "None"}})}),
              Node("Dish", {{"Name", "Tea"}, {"Type", "Drink"}, {"Preparation", "Boil"}})};
    // Element order fixes the appliance indices, and the tests rely on it: Cupcakes is 2, Oven 3
    // and AutoGrill 4. Only Grill, Cupcakes and Oven become appliances; AutoGrill is special and
    // turns into the automatic part of its parent Grill.
    equipment = {Node("Apparatus", {{"Name", "Grill"}, {"Type", "Grill"}}),
                 Node("Apparatus", {{"Name", "Mystery"}, {"Type", "Teleporter"}}),
                 Node("Apparatus", {{"Name", "Cupcakes"}, {"Type", "Heap"}}),
                 Node("Apparatus", {{"Name", "Oven"}, {"Type", "Grill"}}),
                 Node("Apparatus",
                      {{"Name", "AutoGrill"}, {"NameID", "AUTO"}, {"Special", "true"}, {"Parent", "Grill"},
                       {"HidePlaceCountInKitchen", "true"}},
                      {Node("UpgradeList", {}, {Upgrade(1, {}, {{"PlaceCount", "3"}})})}),
                 Node("Apparatus", {{"Name", "Coins"}, {"Type", "CoinsCollector"}})};
    // The second name matches no appliance, and loading has to go on regardless.
    restaurant.startingApparatus = {"Grill", "Nothing"};
    restaurant.startingIngredients = {{"Meat", 2}};
    restaurant.levelCount = "12";
    // Pairs of name and unlock level. At highest level 1 the cupcake heap is reached and the oven
    // is not.
    restaurant.newEquipment = {{"Cupcakes", 1}, {"Oven", 9}};
    restaurant.levelBonus = {{2, 50}, {5, 80}};
    // The decoration is neither an appliance nor an ingredient, so it gets no row in the upgrade
    // list.
    restaurant.kitchenUpgrades = {{"Apparatus", "Grill"}, {"Decoration", "Plant"}, {"Ingredient", "Meat"}};
    config.rootAttributes = {{"WinLoseCoinsEffectDelay", "0.5"}};
    config.refillUpgrades = {{{"Level", "1"}, {"Refill", "6"}, {"CostGems", "2"}}};
    // Restaurant 3 has two rates and the first one, 1.5, must win; the entry for restaurant 2 must
    // not be taken.
    config.xpRates = {{{"Location", "2"}, {"XPRate", "2.5"}}, {{"Location", "3"}, {"XPRate", "1.5"}},
                      {{"Location", "3"}, {"XPRate", "9"}}};
    config.customerTypes = {{{"Name", "Chef"}, {"Layout", "ChefLayout"}, {"Woman", "true"}},
                            {{"Name", "Kid"}, {"Layout", "KidLayout"}, {"Child", "true"}}};
    config.customerAlternatives = {{{"Name", "Chef"}, {"Alternative", "Kid"}}};
    config.dishTimeIncrement = "1.25";
    // Grumpy is no known mood and must be skipped without upsetting its neighbours.
    config.moods = {{{"Name", "Happy"}, {"MinTime", "0"}, {"MaxTime", "5"}},
                    {{"Name", "Grumpy"}, {"MinTime", "1"}, {"MaxTime", "2"}},
                    {{"Name", "Angry"}, {"MinTime", "5"}, {"MaxTime", "9"}}};
    config.cupcakeUnlockPrices = {{{"Location", "3"}, {"CostCoins", "300"}, {"CostGems", "4"}}};
    mood.blendDuration = "0.2";
    mood.moods = {{"Happy", {"Smile", "Wave"}}, {"Angry", {"Frown"}}};
    mood.down = {{"Content", {"Sigh"}}};
    mood.up = {{"Happy", {"Cheer"}}};
  }
  // The central object is taken down here and not left to the destructors. Members of this class,
  // such as the parts log the loader points to, are destroyed before those of the base class and
  // would be gone too early.
  void TearDown() override
  {
    UnregisterApparatusFactoryEntry("Grill");
    UnregisterApparatusFactoryEntry("Heap");
    if (game)
      game->ReleaseManagers();
    game.reset();
    records.reset();
    GameDataTest::TearDown();
  }

  // Called through the factory entries while the equipment file is read. It hides the base class
  // function of the same name, which Start therefore calls with its class name.
  FakeApparatus* Make(const char* name, int kind)
  {
    auto* apparatus = new FakeApparatus(name);
    apparatus->m_iKind = kind;
    apparatus->baseLevel = 1;
    apparatus->highestLevel = 4;
    // The 10.5 shows that times are truncated, and the record of level 4 shows that totals stop at
    // level 3: its 5.0 must not become the best time.
    apparatus->cookTimes = {{1, 10.5f}, {2, 8.0f}, {3, 6.0f}, {4, 5.0f}};
    if (kind == IApparatus::KIND_HEAP) {
      apparatus->countLimited = apparatus->refillable = true;
      // Works only if the ingredients were read before the equipment; otherwise the heap would
      // have no base ingredient.
      apparatus->base = location->FindIngredient("Cupcake");
    }
    // Keyed by the appliance's name, not its type, so Grill and Oven stay apart although both are
    // of type Grill.
    created[name] = apparatus;
    return apparatus;
  }

  void WriteFile(const std::string& name, const std::string& text)
  {
    std::ofstream(std::filesystem::path(TestDir()) / name) << text;
  }

  // Writes the files, declares them and makes the central object on
  // restaurant 3 with the given highest level.
  void Start(int highest = 1, int nr = 3)
  {
    char list[64];
    std::snprintf(list, sizeof list, "%02d_LocResourceList", nr);
    // Fills in the restaurant number with two digits: number 3 turns the pattern "Loc%02d.xml"
    // into "Loc03.xml".
    auto name = [nr](const char* pattern) {
      char text[64];
      std::snprintf(text, sizeof text, pattern, nr);
      return std::string(text);
    };
    WriteFile(name("Ingredients_Loc%02d.xml"), Tools::WriteIngredientsXml(ingredients));
    WriteFile(name("Dishes_Loc%02d.xml"), Tools::WriteDishesXml(dishes));
    WriteFile(name("Equipment_Loc%02d.xml"), Tools::WriteEquipmentXml(equipment));
    WriteFile(name("Loc%02d.xml"), Tools::WriteRestaurantXml(restaurant));
    WriteFile(name("Environment_Loc%02d.xml"), Tools::WriteInteriorXml(interior));
    WriteFile("Chef_Config.xml", Tools::WriteMoodConfigXml(mood));
    std::string files;
    // The declared file names carry no extension: Loc03 stands for Loc03.xml in an XmlFile entry
    // and for Loc03.res in a ResourceList entry.
    for (const char* pattern : {"Ingredients_Loc%02d", "Dishes_Loc%02d", "Equipment_Loc%02d", "Loc%02d",
                                "Environment_Loc%02d"})
      files += "<XmlFile Name='" + name(pattern) + "' FileName='" + name(pattern) + "'/>";
    WriteFile(name("Loc%02d.res"), "<Resources>" + files + "</Resources>");
    // The five restaurant files sit in a list of their own inside this one, while Chef_Config is
    // declared directly. Only the type Chef gets such a file; Kid has none.
    WriteFile("Restaurant.res", "<Resources><ResourceList Name='" + std::string(list) + "' FileName='" +
                                    name("Loc%02d") + "'/><XmlFile Name='Chef_Config' FileName='Chef_Config'/>"
                                    "</Resources>");
    // The list is read from disk, so the files have to be written before this call.
    manager->AddResourceList("Restaurant.res", nullptr);
    SetConfig(config);

    SGameParts parts = AllParts();
    // As null it makes the central object build the real restaurant data, which the loader fills.
    parts.locationData = nullptr;
    parts.restaurantLoader = [this](CGameData& central) -> IRestaurantLoader* {
      // The loader receives the restaurant data at construction, so that part must exist by the
      // time this callback runs. The pointer kept in the fixture is borrowed.
      return loader = new CLocationLoader(&central, dynamic_cast<CLocationData*>(central.GetLocationData()), &logged);
    };
    parts.tasks = [this](CGameData&, IGamePart*) -> ITasksManager* { return new LoggedTasks(log, "Tasks"); };
    parts.challenges = [this](CGameData&) -> IChallengeManager* {
      return challenges = new SwitchedChallenges(log, "Challenges");
    };
    GameDataTest::Make(true, std::move(parts));
    // Created once and kept over a second Start, so that a later run finds what an earlier one
    // saved.
    if (!records)
      records = std::make_unique<SavedRecords>(MakeTestDir("restaurant_records"));
    records->Bind(*game);
    game->Init();
    // The restaurant number has to be set before Block is used below, because Block picks the
    // saved entry by it.
    game->m_iCurrentLocation = nr;
    location = dynamic_cast<CLocationData*>(game->GetLocationData());
    // The highest level is held twice, in the restaurant data and in the save block, and both must
    // agree before loading starts.
    location->m_iHighestLevel = highest;
    Block().highestLevel = highest;
    // Drops what start-up logged, so that tests see only the lines caused by loading.
    log.lines.clear();
  }

  // Follows the current restaurant at each call, so a reference kept from before a change of
  // restaurant would point to the old entry.
  SLocationSave& Block() { return *records->data->Location(game->m_iCurrentLocation); }

  // Ends one frame of the program: an idle one loads and commits what was queued.
  void EndFrame(bool busy)
  {
    // A busy frame commits nothing, so whatever the loader queued is still pending at its next
    // call.
    if (busy)
      return;
    CommitQueuedLoads(manager);
  }

  // Frames without waits until the level starts.
  void LoadAll(int level = -1)
  {
    // The limit turns a loader that never gets ready into a failed test instead of an endless
    // loop. A failure here leaves only this helper, and the calling test goes on.
    for (int frame = 0; frame < 20; ++frame) {
      if (loader->LoadLevel(level))
        return;
      EndFrame(false);
    }
    FAIL() << "the level never started";
  }

  Ulmara::CResourceManager* manager = nullptr;
  std::vector<XmlNode> ingredients, dishes, equipment, interior;
  Tools::RestaurantXml restaurant;
  Tools::GameConfigXml config;
  Tools::MoodConfigXml mood;
  // Borrowed pointers to appliances that belong to the restaurant data; the map must be cleared or
  // refilled once that data is released.
  std::map<std::string, FakeApparatus*> created;
  LoggedParts logged;
  CLocationLoader* loader = nullptr;
  CLocationData* location = nullptr;
  SwitchedChallenges* challenges = nullptr;
  // Outlives the central object it is bound to, which lets one test run the game twice on the same
  // record.
  std::unique_ptr<SavedRecords> records;
};

TEST_F(RestaurantLoading, EachStageWaitsWhileTheResourceManagerIsBusyAndParsesInTheFrameItIsIdle)
{
  Start(4);
  EXPECT_FALSE(loader->LoadLevel(-1));
  // The level file asked for is one below the highest level: 4 gives 3.
  EXPECT_EQ(logged.calls, (std::vector<std::string>{"AcquireLevelFile 3", "LoadLocation"}));
  for (int frame = 0; frame < 2; ++frame) {
    EndFrame(true);
    EXPECT_FALSE(loader->LoadLevel(-1));
    EXPECT_FALSE(loader->m_bResourcesLoaded);
  }
  EXPECT_TRUE(log.lines.empty()) << "no tasks before the resources";
  EXPECT_EQ(logged.Count("AcquireLevelFile 3"), 1) << "requested once";

  // The first idle frame commits the restaurant files. The next call parses them, starts the
  // tasks, gives the level file back and queues the following phase, all at once.
  EndFrame(false);
  EXPECT_FALSE(loader->LoadLevel(-1));
  EXPECT_TRUE(loader->m_bResourcesLoaded);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Tasks.LoadTasks 3", "Tasks.RecountRestaurantStats"}));
  EXPECT_EQ(logged.Count("UpdateGeneratingCoins 3"), 1);
  EXPECT_EQ(logged.Count("ReleaseLevelFile"), 1);
  EXPECT_EQ(location->GetApparatusList().size(), 3u) << "the files were parsed in this frame";
  EXPECT_TRUE(location->GetCustomerTypes().empty());

  EndFrame(true);
  EXPECT_FALSE(loader->LoadLevel(-1));
  EXPECT_TRUE(location->GetCustomerTypes().empty()) << "the second phase waits too";
  EndFrame(false);
  EXPECT_FALSE(loader->LoadLevel(-1));
  EXPECT_EQ(location->GetCustomerTypes().size(), 2u);
  // The customer types exist after the second phase, but their mood animations come from
  // Chef_Config, which is applied in the third.
  EXPECT_TRUE(location->FindCustomerType("Chef")->moodAnimations[MOOD_HAPPY].empty());
  EXPECT_TRUE(location->m_customerStates.empty());

  EndFrame(true);
  EXPECT_FALSE(loader->LoadLevel(-1));
  EndFrame(false);
  EXPECT_TRUE(loader->LoadLevel(-1));
  EXPECT_EQ(location->m_customerStates.size(), 1u) << "one place without a layout";
  EXPECT_EQ(logged.calls.back(), "StartLevel 1");
  EXPECT_EQ(location->FindCustomerType("Chef")->moodAnimations[MOOD_HAPPY],
            (std::vector<std::string>{"Smile", "Wave"}));
  EXPECT_EQ(created["Grill"]->calls.front(), "ParseEquipmentXML");
  // Counted over the whole load: the repeated calls of LoadLevel must not register the events
  // again.
  EXPECT_EQ(std::count(created["Grill"]->calls.begin(), created["Grill"]->calls.end(), "RegisterSpineEvents"), 1);

  // Ready, the next call starts the level at once.
  logged.calls.clear();
  // An explicit level is passed on as it is, and no file is requested a second time.
  EXPECT_TRUE(loader->LoadLevel(7));
  EXPECT_EQ(logged.calls, (std::vector<std::string>{"StartLevel 7"}));
}

TEST_F(RestaurantLoading, HighestLevelOneLoadsNoLevelFile)
{
  Start(1);
  LoadAll();
  EXPECT_EQ(logged.Count("AcquireLevelFile 0"), 0);
  for (const std::string& call : logged.calls) {
    // One below level 1 would be 0, for which there is no level file, so neither acquiring nor
    // releasing may appear.
    EXPECT_EQ(call.find("LevelFile"), std::string::npos) << call;
    EXPECT_EQ(call.find("GeneratingCoins"), std::string::npos) << call;
  }
}

TEST_F(RestaurantLoading, MinusOneStartsTheChallengeLevelDuringAChallengeElseTheNormalOne)
{
  Start(5);
  location->m_iLevelNr = 4;
  location->m_iChallengeLevelNr = 2;
  // Highest level 5 would normally ask for file 4. During the challenge 5 is requested, one below
  // the next level 6 set here.
  challenges->next = 6;
  challenges->active = true;
  LoadAll();
  EXPECT_EQ(logged.calls.front(), "AcquireLevelFile 5") << "the challenge keeps its next level";
  EXPECT_EQ(logged.calls.back(), "StartLevel 2");
  challenges->active = false;
  // Everything is loaded, so this single call is enough to see the other choice: -1 now means
  // m_iLevelNr, which is 4.
  EXPECT_TRUE(loader->LoadLevel(-1));
  EXPECT_EQ(logged.calls.back(), "StartLevel 4");
}

TEST_F(RestaurantLoading, IngredientsDishesAndEquipmentAreReadWithTheirDefaults)
{
  Start();
  LoadAll();
  // The unknown ingredient type is skipped but keeps its index.
  EXPECT_EQ(location->GetIngredients().size(), 4u);
  EXPECT_TRUE(location->FindIngredient("Bread")->m_bIsItem);
  // Meat is 0, Wood 1 and the skipped Ghost 2. If skipped elements gave their index back, Cupcake
  // would move to 2.
  EXPECT_EQ(location->GetIngredientIndex("Cupcake"), 3);
  EXPECT_EQ(location->GetIngredientIndex("Ghost"), -1);
  EXPECT_NE(dynamic_cast<CLoc18WoodIngredient*>(location->FindIngredient("Wood")), nullptr);
  EXPECT_EQ(location->FindIngredient("Meat")->GetUpgradeLevel(), 2) << "the starting level";
  EXPECT_EQ(location->FindIngredient("Cupcake")->GetUpgradeLevel(), 1) << "the first record";
  // Base and top incomes up to level 3: Meat 10 and 20, Wood 0 twice, Cupcake 1
  // and 2, Bread without records -1 twice.
  EXPECT_FLOAT_EQ(Block().baseIngredientIncome, 10.0f + 0.0f + 1.0f - 1.0f);
  EXPECT_FLOAT_EQ(Block().bestIngredientIncome, 20.0f + 0.0f + 2.0f - 1.0f);

  CDish* steak = location->FindDish("Steak");
  ASSERT_NE(steak, nullptr);
  EXPECT_EQ(steak->m_ePreparation, ITEM_CONDITION_GRILLED);
  EXPECT_EQ(location->FindDish("Tea")->m_ePreparation, ITEM_CONDITION_NONE);
  ASSERT_EQ(steak->m_components.size(), 2u) << "no Preparation, or no ingredient: skipped";
  // The file says TypeID 0, which is read as no type and stored as -1, while 5 is kept below.
  EXPECT_EQ(steak->m_components[0].typeId, -1);
  EXPECT_EQ(steak->m_components[0].order, 2);
  EXPECT_EQ(steak->m_components[1].typeId, 5);
  EXPECT_EQ(steak->m_components[1].condition, ITEM_CONDITION_BAKED);
  // The file gives no weight for this component, so this is the default.
  EXPECT_FLOAT_EQ(steak->m_components[1].weight, 0.3f);
  // Comes from the Cupcake component, whose ingredient is marked Limited in the ingredients file.
  // The ingredients must therefore be known when dishes are read.
  EXPECT_TRUE(steak->m_bHasLimitedComponent);
  EXPECT_EQ(location->GetDishIndex("Tea"), 1);

  // Every element takes an index, the unknown type and the special one too.
  EXPECT_EQ(location->GetApparatusIndex("Mystery"), 1);
  EXPECT_EQ(location->GetApparatusIndex("Oven"), 3);
  EXPECT_EQ(location->GetApparatusIndex("AutoGrill"), 4);
  EXPECT_EQ(location->FindApparatus("Mystery"), nullptr);
  EXPECT_EQ(location->FindApparatus("Coins"), nullptr) << "a row without creator builds nothing";
  // AutoGrill keeps index 4 but is no appliance of its own; it is reached through the grill named
  // as its parent.
  SAutomaticPart* part = created["Grill"]->GetAutomaticPart();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->nameId, "AUTO");
  EXPECT_EQ(part->levelRecord->PlaceCount, 3);
  EXPECT_TRUE(part->levelRecord->hidePlaceCount);
  EXPECT_FALSE(part->levelRecord->hidePreparationTime);
  EXPECT_TRUE(part->available) << "the part follows its appliance";
}

TEST_F(RestaurantLoading, TheRestaurantFileUnlocksBonusesAndListsTheKitchenUpgrades)
{
  Start(1);
  // The purchase checked further down is reported to the server, which this test expects with a
  // logged-in player.
  server->loggedIn = true;
  LoadAll();
  EXPECT_EQ(location->m_iLevelCount, 12);
  EXPECT_EQ(location->m_levelEntries, (std::vector<std::pair<int, int>>{{2, 50}, {5, 80}}));
  FakeApparatus* oven = created["Oven"];
  EXPECT_FALSE(oven->m_bAvailable) << "level 9 is above the highest level";
  EXPECT_EQ(oven->GetUnlockLevel(), 9);
  EXPECT_TRUE(created["Grill"]->m_bAvailable);

  // The reached cupcake heap comes with its first refill, saved and reported.
  FakeApparatus* heap = created["Cupcakes"];
  EXPECT_TRUE(heap->m_bAvailable);
  // The 6 is the Refill value of level 1 in the configuration.
  EXPECT_EQ(heap->portions, 6);
  EXPECT_EQ(Block().cupcakes, 6);
  // The heap takes the first entry of the save table, and the entry remembers the heap's index in
  // the equipment file, which is 2.
  EXPECT_EQ(Block().apparatus[0].saveIndex, 2);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Server.Purchase 3 apparatus Cupcakes 1"), 1);
  EXPECT_EQ(heap->m_iCupcakeUnlockCoins, 300);
  EXPECT_EQ(heap->m_iCupcakeUnlockGems, 4);

  std::vector<std::pair<std::string, int>> rows;
  // Kind 0 is an appliance and 1 an ingredient. The decoration of the file is missing from the
  // rows.
  for (const SKitchenUpgradeRow& row : loader->GetKitchenUpgradeRows())
    rows.emplace_back(row.name, row.kind);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"Grill", 0}, {"Meat", 1}}));
  EXPECT_FLOAT_EQ(location->m_fRestaurantXPRate, 1.5f) << "the first rate of the restaurant";
  EXPECT_FLOAT_EQ(location->m_fWinLoseCoinsEffectDelay, 0.5f);
  EXPECT_FLOAT_EQ(location->m_fDishTimeIncrement, 1.25f);
  EXPECT_EQ(location->GetAlternative(location->FindCustomerType("Chef")), location->FindCustomerType("Kid"));
}

TEST_F(RestaurantLoading, MoodTimesEndInReverseFileOrderAndUnknownMoodsAreSkipped)
{
  Start();
  LoadAll();
  ASSERT_EQ(location->m_moodTimes.size(), 2u);
  // The file lists Happy, Grumpy, Angry. Without Grumpy and turned round, Angry comes first.
  EXPECT_EQ(location->m_moodTimes[0].mood, MOOD_ANGRY);
  EXPECT_FLOAT_EQ(location->m_moodTimes[0].MaxTime, 9.0f);
  EXPECT_EQ(location->m_moodTimes[1].mood, MOOD_HAPPY);
  SCustomerType* chef = location->FindCustomerType("Chef");
  EXPECT_FLOAT_EQ(chef->blendDuration, 0.2f);
  EXPECT_EQ(chef->downTransitions[MOOD_CONTENT], std::vector<std::string>{"Sigh"});
  EXPECT_EQ(chef->upTransitions[MOOD_HAPPY], std::vector<std::string>{"Cheer"});
  EXPECT_TRUE(chef->Woman);
  EXPECT_TRUE(location->FindCustomerType("Kid")->moodAnimations[MOOD_HAPPY].empty()) << "it has no configuration";
}

TEST_F(RestaurantLoading, AMissingLevelCountLeavesNoLevels)
{
  restaurant.levelCount.clear();
  Start();
  LoadAll();
  EXPECT_EQ(location->m_iLevelCount, 0);
  // The rest of the restaurant must still be read when the level count is absent.
  EXPECT_EQ(location->GetApparatusList().size(), 3u);
}

TEST_F(RestaurantLoading, UpgradeTotalsCountTheKitchenRowsAndTheirDependants)
{
  // Element 0 is Meat, which has a row in the kitchen upgrades. Oven and Cupcake have none and can
  // enter the totals only as its dependants.
  ingredients[0].children.push_back(
      Node("DependantsList", {}, {Node("Dependant", {{"Type", "Apparatus"}, {"Name", "Oven"}}),
                                  Node("Dependant", {{"Type", "Ingredient"}, {"Name", "Cupcake"}})}));
  Start();
  LoadAll();
  // Grill and the dependant Oven: 3 - 1 each; Meat 3 - 1, Cupcake 2 - 1.
  EXPECT_EQ(Block().apparatusUpgradeSteps, 4);
  EXPECT_EQ(Block().ingredientUpgradeSteps, 3);
  // This is the time of level 3, not the 5.0 of level 4. Grill and Oven have the same times, yet
  // the result is 6 and not 12, so the times are not added up.
  EXPECT_FLOAT_EQ(Block().bestCookTime, 6.0f);
  EXPECT_FLOAT_EQ(Block().baseCookTime, 10.0f) << "times are truncated";
  // The grill stands at its stored level 0: no record, -1, clamped to 6.
  EXPECT_FLOAT_EQ(Block().kitchenSpeedProgress, 1.0f);
  // Level 2 cooks in 8 seconds. Between 10 and 6 that leaves 2 of 4 still to gain, so the progress
  // is one half.
  created["Grill"]->level = 2;
  loader->ComputeUpgradeTotals();
  EXPECT_FLOAT_EQ(Block().kitchenSpeedProgress, 1.0f - 2.0f / 4.0f);

  // Equal bounds leave the progress as it was.
  created["Grill"]->cookTimes = {{1, 7.0f}, {3, 7.0f}};
  loader->ComputeUpgradeTotals();
  EXPECT_FLOAT_EQ(Block().kitchenSpeedProgress, 0.5f);
}

TEST_F(RestaurantLoading, RestaurantTwentyTwoCountsTwentySevenIngredientStepsFewer)
{
  Start(1, 22);
  LoadAll();
  // Meat alone gives 3 - 1 = 2 steps, as it has no dependants here. The result is -25 and is not
  // raised to 0.
  EXPECT_EQ(Block().ingredientUpgradeSteps, 2 - 27);
}

TEST_F(RestaurantLoading, InteriorItemsTakeASaveIndexPerPlaceAndSumTheirTopLevelBonuses)
{
  auto bonus = [](const char* type, const char* value) { return Node("Bonus", {{"Type", type}, {"Value", value}}); };
  // The sofa has a record above level 3 and a bonus of unknown type, and the lamp has a place
  // count of 0. Each of these has its own rule, checked below.
  interior = {
      Node("Item", {{"Name", "Sofa"}, {"Type", "Seat"}, {"PlaceCount", "3"}},
           {Upgrade(1, {bonus("TipsIncrease", "0.5")}, {{"UpgradeDuration", "1:30"}, {"CostCoins", "100"}}),
            Upgrade(3, {bonus("TipsIncrease", "2"), bonus("ExtraClient", "1"), bonus("Confetti", "9")},
                    {{"UpgradeDuration", "2:00:00"}}),
            Upgrade(4, {bonus("ExitTimeIncrease", "1.5")})}),
      Node("Item", {{"Name", "Lamp"}, {"PlaceCount", "0"}},
           {Upgrade(3, {bonus("TipTimeIncrease", "0.25"), bonus("ExitTimeIncrease", "1")}, {{"UpgradeDuration", "45"}})}),
  };
  Start();
  // The first call only queues the file and the one after an idle frame parses it. The interior
  // loads by itself, without LoadLevel.
  EXPECT_FALSE(loader->LoadInterior());
  EndFrame(false);
  EXPECT_TRUE(loader->LoadInterior());
  const auto& items = location->m_interior.GetItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->m_iSaveIndex, 1);
  EXPECT_EQ(items[1]->m_iSaveIndex, 4) << "the sofa's places take 1 to 3";
  // The file says 0; an item has at least one place.
  EXPECT_EQ(items[1]->m_iPlaceCount, 1);
  // Pieces are read from the right as seconds, minutes and hours: 1:30 is 60 + 30, and 2:00:00 is
  // 2 * 3600.
  EXPECT_EQ(items[0]->m_upgrades[0].duration, 90);
  EXPECT_EQ(items[0]->m_upgrades[1].duration, 7200);
  EXPECT_EQ(items[0]->m_upgrades[2].duration, 0) << "absent";
  EXPECT_EQ(items[1]->m_upgrades[0].duration, 45);
  EXPECT_EQ(items[0]->m_upgrades[0].fileCostCoins, 100);
  EXPECT_EQ(items[0]->m_upgrades[1].bonuses.size(), 2u) << "an unknown bonus is skipped";
  // Three places with 2 each. The 0.5 of level 1 is not added, as only the top level up to 3
  // counts.
  EXPECT_FLOAT_EQ(Block().totalTipsBonus, 6.0f) << "level 3 counts once per place";
  EXPECT_FLOAT_EQ(Block().totalTipTimeBonus, 0.25f);
  // Only the lamp's bonus; the sofa's 1.5 belongs to level 4 and is left out.
  EXPECT_FLOAT_EQ(Block().totalExitTimeBonus, 1.0f);
  // Unlike the tips, extra customers are not multiplied by the sofa's three places.
  EXPECT_EQ(Block().totalExtraCustomers, 1);
  // The sofa's records of levels 1 and 3 count once for each of its three places, and the lamp
  // adds one. The total on the next line also includes the record of level 4, hence 3 * 3.
  EXPECT_EQ(Block().envUpgradeSteps, 3 + 3 + 1);
  EXPECT_EQ(location->m_interior.m_iUpgradeTotal, 3 * 3 + 1);
  EXPECT_EQ(logged.Count("PrepareInteriorScreen"), 1);
  EXPECT_TRUE(loader->LoadInterior());
  EXPECT_EQ(logged.Count("PrepareInteriorScreen"), 1) << "once per restaurant";
}

// Pieces of any size are summed without overflowing: past the range of
// seconds the duration stops at its end. Empty pieces, a leading colon's
// included, count as 0.
TEST_F(RestaurantLoading, UpgradeDurationsStopAtTheEndsOfTheirRange)
{
  // Each piece is worth 60 times the next, so 130 followed by five zeros is 130 * 60^5, about 101
  // billion seconds, and ends at the limit of int. In "2:" the empty last piece still shifts the 2
  // to minutes. The long row of zeros has to yield 7, however large the factor of its first pieces
  // would be.
  const std::pair<const char*, int> cases[] = {{"1:02:03", 3723},
                                               {":30", 30},
                                               {"::", 0},
                                               {"2:", 120},
                                               {"130:0:0:0:0:0", std::numeric_limits<int>::max()},
                                               {"-130:0:0:0:0:0", std::numeric_limits<int>::min()},
                                               {"0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:"
                                                "0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:"
                                                "0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:"
                                                "0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:"
                                                "0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:"
                                                "0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:7",
                                                7}};
  std::vector<Tools::XmlNode> upgrades;
  // All cases become upgrades of one item in the same order, so position i in the item's records
  // is case i.
  for (size_t i = 0; i < std::size(cases); ++i)
    upgrades.push_back(Upgrade(int(i) + 1, {}, {{"UpgradeDuration", cases[i].first}}));
  interior = {Node("Item", {{"Name", "Clock"}, {"PlaceCount", "1"}}, upgrades)};
  Start();
  // This call only queues the file; the result that matters is the one after the idle frame.
  loader->LoadInterior();
  EndFrame(false);
  ASSERT_TRUE(loader->LoadInterior());
  const auto& items = location->m_interior.GetItems();
  ASSERT_EQ(items.size(), 1u);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(items[0]->m_upgrades.at(i).duration, cases[i].second) << cases[i].first;
}

TEST_F(RestaurantLoading, SavedStatesComeBackOnTheNextRun)
{
  Start(1);
  LoadAll();
  FakeApparatus* grill = created["Grill"];
  // The values set from here on differ from what a fresh load gives, so finding them again proves
  // that they came from the record.
  grill->m_bBought = true;
  grill->level = 3;
  grill->m_iUpgradeCounter = 2;
  FakeApparatus* oven = created["Oven"];
  oven->m_bShown = true;
  oven->level = 2;
  CIngredient* meat = location->FindIngredient("Meat");
  meat->SetUpgradeLevel(3, false);
  meat->m_bAcknowledged = true;
  location->FindIngredient("Cupcake")->m_bNewMark = true;
  created["Cupcakes"]->portions = 4;
  created["Cupcakes"]->m_bBought = true;
  // The purchases above reach the active list only through a rebuild.
  location->RebuildActiveApparatusList();
  // First gathers the state of the restaurant into the record, then the next call writes the
  // record out; the other way round the changes would be missing from the file.
  game->SaveLevelProgressAll();
  records->Save();

  // The next run reads the record back and builds the restaurant again.
  game->ReleaseManagers();
  game.reset();
  // These appliances went away with the central object. The factory entries are still registered
  // and fill the map again during the second load.
  created.clear();
  logged.calls.clear();
  records->Open(true);
  // Stops here if nothing was read back, since the checks below would then look at a fresh
  // restaurant.
  ASSERT_TRUE(records->module->FindRecord(kSaveDataName)->loaded);
  Start(1);
  LoadAll();
  grill = created["Grill"];
  EXPECT_TRUE(grill->m_bBought);
  EXPECT_EQ(grill->m_iStoredLevel, 3);
  EXPECT_EQ(grill->level, 3) << "applied when the restaurant is built";
  EXPECT_EQ(grill->m_iUpgradeCounter, 2);
  oven = created["Oven"];
  EXPECT_TRUE(oven->m_bShown);
  // Its unlock level 9 is still not reached, so the availability comes from the saved entry alone.
  EXPECT_TRUE(oven->m_bAvailable) << "a saved appliance is available";
  EXPECT_FALSE(oven->m_bBought);
  EXPECT_EQ(location->FindIngredient("Meat")->GetUpgradeLevel(), 3);
  EXPECT_TRUE(location->FindIngredient("Meat")->m_bAcknowledged);
  EXPECT_TRUE(location->FindIngredient("Cupcake")->m_bNewMark);
  EXPECT_EQ(created["Cupcakes"]->portions, 4) << "the saved heap value, no second gift";
}

// A count read from a restaurant file beyond what the save tables or the
// screen hold: clamped with a line naming the file, or refused by name.
struct SHostileRestaurantCount {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  enum EWhere { LEVEL_COUNT, AUTOMATIC_PLACES, INTERIOR_PLACES } where;
  // The text as it stands in the file; it is also searched for in the log line.
  const char* value;
  const char* fatal; // null: read, clamped to `clamped`
  // Compared with the level count, and only if fatal is null; cases that end in a fatal error
  // ignore it.
  int clamped;
};

class HostileRestaurantCounts : public RestaurantLoading, public testing::WithParamInterface<SHostileRestaurantCount> {
protected:
  void SetUp() override
  {
    RestaurantLoading::SetUp();
    LogLines().clear();
    // The sink is a plain function without captures, so the lines go to the list shared through
    // LogLines. That list is emptied first, as an earlier test may have left lines in it.
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  }
  void TearDown() override
  {
    // Detached before the restaurant is taken down, so lines logged during that are not collected.
    Platform::System::SetLogSink(nullptr);
    RestaurantLoading::TearDown();
  }
  // Changes one of the described files and must run before Start, which writes them to disk.
  void Edit(const SHostileRestaurantCount& c)
  {
    switch (c.where) {
    case SHostileRestaurantCount::LEVEL_COUNT:
      restaurant.levelCount = c.value;
      break;
    case SHostileRestaurantCount::AUTOMATIC_PLACES:
      // Element 4 is AutoGrill, so this index depends on the order of the list in SetUp. Its whole
      // upgrade list is replaced.
      equipment[4].children = {Node("UpgradeList", {}, {Upgrade(1, {}, {{"PlaceCount", c.value}})})};
      break;
    case SHostileRestaurantCount::INTERIOR_PLACES:
      interior = {Node("Item", {{"Name", "Table"}, {"PlaceCount", c.value}}, {Upgrade(1)})};
      break;
    }
  }
  void LoadEverything()
  {
    LoadAll();
    // The interior is a separate load with its own file. Cases about its places can fail only
    // here, after the level itself has loaded.
    if (!loader->LoadInterior()) {
      EndFrame(false);
      loader->LoadInterior();
    }
  }
};

TEST_P(HostileRestaurantCounts, AreClampedToTheSaveTablesOrRefusedNamingTheFile)
{
  const SHostileRestaurantCount& c = GetParam();
  Edit(c);
  Start();
  if (c.fatal) {
    // Covers both loads in one statement, since a bad automatic part stops the first and a bad
    // interior item the second.
    SR_EXPECT_FATAL(LoadEverything(), c.fatal);
    return;
  }
  LoadEverything();
  EXPECT_EQ(location->m_iLevelCount, c.clamped);
  // Both the file's name and the number as written must stand in the same line, so that the log
  // alone shows which file to correct.
  const bool named = std::any_of(LogLines().begin(), LogLines().end(), [&](const std::string& line) {
    return line.find("Loc03") != std::string::npos && line.find(c.value) != std::string::npos;
  });
  EXPECT_TRUE(named) << "a log line names the file and the count read";
}

// Level counts are brought into range, 2147483647 down to kLevelsPerLocation and -5 up to 0, and
// loading goes on. Place counts of a million are refused, with a message that gives the file, the
// element and the count.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileRestaurantCounts,
    testing::Values(
        SHostileRestaurantCount{"LevelCountIntMax", SHostileRestaurantCount::LEVEL_COUNT, "2147483647", nullptr,
                                kLevelsPerLocation},
        SHostileRestaurantCount{"LevelCountNegative", SHostileRestaurantCount::LEVEL_COUNT, "-5", nullptr, 0},
        SHostileRestaurantCount{"AutomaticPartMillionPlaces", SHostileRestaurantCount::AUTOMATIC_PLACES, "1000000",
                                "Equipment_Loc03: AutoGrill has PlaceCount 1000000", 0},
        SHostileRestaurantCount{"InteriorItemMillionPlaces", SHostileRestaurantCount::INTERIOR_PLACES, "1000000",
                                "Environment_Loc03: Table has PlaceCount 1000000", 0}),
    [](const testing::TestParamInfo<SHostileRestaurantCount>& info) { return std::string(info.param.name); });

} // namespace
