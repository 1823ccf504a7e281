/*
 * Builds a small reward world on top of the base game-data test and records what the rewards do to
 * it. SetUp swaps fakes into the game's parts, starts the game, writes each restaurant's configs,
 * builds the item catalog from them and only then makes the helper, which works on the game and
 * the wallet and dialog fakes. Tests shape the save blocks, file pictures with the helper's tools
 * and read back candidate lists, recorded calls or log lines. Draws, log sink, catalog and data
 * folder are process-wide, so TearDown puts each of them back.
 */
#pragma once
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Layout/ulUserObject.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovRandom.h"
#include "Src/Rewards/ovCupcakesUpgradeRewardsTools.h"
#include "Src/Rewards/ovRewardCatalog.h"
#include "Src/Rewards/ovRewardsHelper.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/NullApparatus.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tools/GameXmlWriter.h"
#include "Tests/Common/NullManagers.h"

namespace RewardsSupport {

// The properties of a reward picture of the loot-box layout.
inline void RewardText(Ulmara::Layout::IObject& object, const char* name, const char* value)
{
  // Created with new and handed to the object's property list; nothing here keeps or deletes it
  // afterwards.
  auto* property = new Ulmara::Layout::CStringProperty(name, Ulmara::Layout::PROP_STRING);
  property->SetValue(value);
  object.GetProperties()->AddProperty(property);
}
inline void RewardInt(Ulmara::Layout::IObject& object, const char* name, int value)
{
  object.GetProperties()->AddProperty(new Ulmara::Layout::CGenericProperty<int>(name, value));
}

// A reward picture without a resource of its own.
struct RewardPicture : Ulmara::Layout::CUserObject {
  RewardPicture() : CUserObject(nullptr) {}
  void Text(const char* name, const char* value) { RewardText(*this, name, value); }
  void Int(const char* name, int value) { RewardInt(*this, name, value); }
};

// One recorded SendLootbox call. Strings and locations are copies, so they can be checked after
// the caller's own are gone.
struct SentLootbox {
  std::string type;
  std::string id;
  std::vector<int32_t> locations;
  int32_t attempts = 0;
  // Borrowed from the caller and not called by the wallet fake; a test that wants an answer has to
  // call it itself.
  Ovenfly::Currency::RequestDelegate* delegate = nullptr;
};

class RewardsWalletFake : public Ovenfly::ILootboxWallet {
public:
  // Off unless a test turns it on. SendLootbox records regardless of this flag, so a send while
  // disabled still shows up in the list.
  bool IsWalletEnabled() const override { return enabled; }
  void SendLootbox(const std::string& type, const std::string& id, const std::vector<int32_t>& locations,
                   int32_t attempts, Ovenfly::Currency::RequestDelegate* delegate) override
  {
    sent.push_back({type, id, locations, attempts, delegate});
  }
  bool enabled = false;
  std::vector<SentLootbox> sent;
};

class RewardsDialogFake : public Ovenfly::ILootBoxDialog {
public:
  // Counted rather than flagged, so a test can tell one call from two.
  void ClearWalletBusy() override { ++busyCleared; }
  void GiveUpWaiting() override { ++gaveUp; }
  int busyCleared = 0;
  int gaveUp = 0;
};

// The level screen with its level-start copy of the record.
class RewardsLevelScreen : public FakeScreen {
public:
  using FakeScreen::FakeScreen;
  // Null until a test fills the snapshot; the screen keeps ownership of the copy.
  Ovenfly::SSaveData* GetLevelStartSave() override { return snapshot.get(); }
  void KeepApparatusUpgrade(int saveIndex, int level) override
  {
    // Save index 0 raised to level 3 is logged as "Keep 0 3".
    m_log.lines.push_back("Keep " + std::to_string(saveIndex) + " " + std::to_string(level));
  }
  std::unique_ptr<Ovenfly::SSaveData> snapshot;
};

class RewardsApparatusFake : public NullApparatus {
public:
  // Notes the request and reports success; no level is changed, so a test checks the list and not
  // the appliance.
  bool SetUpgradeLevel(int level, bool force) override
  {
    upgrades.push_back({level, force});
    return true;
  }
  std::vector<std::pair<int, bool>> upgrades;
};

// The current restaurant's appliances by save index and its cupcake heap.
class RewardsLocationFake : public FakePart<Ovenfly::NullLocationData> {
public:
  using FakePart::FakePart;
  Ovenfly::IApparatus* GetApparatusAt(int saveIndex) const override
  {
    // Only save index 0 stands in the room. Any other index gives null, which lets a test reach
    // the case of an appliance that is saved but not placed. The cast is needed because a const
    // method hands out a changeable member.
    return saveIndex == 0 ? const_cast<RewardsApparatusFake*>(&oven) : nullptr;
  }
  Ovenfly::IApparatus* FindCupcakeHeap() const override { return heap; }
  void SetRefillButtonVisible(bool visible) override { Note("RefillButton " + std::to_string(visible)); }
  void AddPendingRefresh(unsigned bits) override { Note("Refresh " + std::to_string(bits)); }
  RewardsApparatusFake oven;
  // Null means the restaurant shows no cupcake heap; a test sets it to an object it owns itself.
  Ovenfly::IApparatus* heap = nullptr;
};

// The dialogs the rewards close, and the restaurant the unlock dialog shows.
class RewardsDialogsFake : public FakePart<Ovenfly::NullDialogManager> {
public:
  using FakePart::FakePart;
  int GetUnlockLocation() const override { return unlockShows; }
  // Leaves taskListOpen as it is, so IsDialogOpen still answers true after a close until the test
  // changes the flag.
  bool CloseDialog(int kind, bool) override
  {
    Note("Close " + std::to_string(kind));
    return true;
  }
  bool IsDialogOpen(int kind) const override { return kind == Ovenfly::EDialogID::TaskList && taskListOpen; }
  Ovenfly::IGamePart* GetTaskListDialog() override
  {
    Note("TaskList");
    // Asking for the dialog is logged but yields null, so the caller has to cope with that even
    // while taskListOpen is true.
    return nullptr;
  }
  int unlockShows = -1;
  bool taskListOpen = false;
};

// The configs of restaurant r as RewardsFixture describes them, each handed
// to write under its resource name ("Loc02", ...).
inline void WriteRestaurantConfigs(int r, const std::function<void(const std::string&, const std::string&)>& write)
{
  using Tools::XmlNode;
  // Levels {2, 4} become an UpgradeList node with two Upgrade children, the form the Apparatus
  // nodes below take.
  auto upgrades = [](std::vector<int> levels) {
    XmlNode list{"UpgradeList", {}, {}, {}};
    for (int level : levels)
      list.children.push_back({"Upgrade", {{"Level", std::to_string(level)}}, {}, {}});
    return list;
  };
  Tools::ApparatusXml stand;
  stand.attributes = {{"Name", "CupcakeStand"}, {"NameID", "ID_Stand"}};
  stand.upgrades = {{{"Level", "1"}}, {{"Level", "2"}}};
  stand.upgradeListAttributes = {{"Count", "5"}};
  // The order here sets the save indexes. Oven is 0 and Grill 1; the special Promo gets no index
  // of its own but still uses up 2, so the stand is 3. OwnCupcakeStand and the tests rely on these
  // numbers.
  const std::string equipment = Tools::WriteEquipmentXml({
      {"Apparatus", {{"Name", "Oven"}, {"NameID", "ID_Oven"}}, {upgrades({1, 2, 3})}, {}},
      {"Apparatus", {{"Name", "Grill"}, {"NameID", "ID_Grill"}}, {upgrades({2, 4})}, {}},
      {"Apparatus", {{"Name", "Promo"}, {"Special", "true"}}, {}, {}},
      Tools::MakeApparatusNode(stand),
  });
  // Unlike appliances, ingredients carry their Upgrade nodes directly, without an UpgradeList
  // between.
  auto ingredient = [](const char* name, std::vector<int> levels, bool limited) {
    XmlNode node{"Ingredient", {{"Name", name}, {"NameID", std::string("ID_") + name}}, {}, {}};
    if (limited)
      node.attributes.push_back({"Limited", "true"});
    for (int level : levels)
      node.children.push_back({"Upgrade", {{"Level", std::to_string(level)}}, {}, {}});
    return node;
  };
  // Dough has to stay first: the cupcake's index 1 is written out in OwnCupcakeStand.
  const std::string ingredients =
      Tools::WriteIngredientsXml({ingredient("Dough", {1, 2}, false), ingredient("Cupcake", {1, 2, 3}, true)});
  Tools::RestaurantXml restaurant;
  restaurant.newEquipment = {{"Grill", 3}};
  restaurant.specialOffers = {{{{"Type", "AutomaticAutoCooker"}, {"NameID", "ID_Machine"}, {"GameLevel", "5"}}}};
  // For r = 2, "Equipment_Loc%02d" gives "Equipment_Loc02". The pattern must hold exactly one int
  // conversion, since r is the only argument.
  auto named = [r](const char* pattern) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, r);
    return std::string(name);
  };
  write(named("Equipment_Loc%02d"), equipment);
  write(named("Ingredients_Loc%02d"), ingredients);
  write(named("Loc%02d"), Tools::WriteRestaurantXml(restaurant));
}

inline std::vector<std::string>& RewardLogLines()
{
  // The log sink set in SetUp captures nothing, so the lines need a home it can reach without the
  // fixture.
  static std::vector<std::string> lines;
  return lines;
}

} // namespace RewardsSupport

// Restaurants 1 to 6 configured alike by the writers: appliances Oven (0,
// levels 1-3), Grill (1, 2-4, new equipment), a special one and the cupcake
// stand (3, limited, 1-2); ingredients Dough (0) and the limited Cupcake (1,
// 1-3); a special-offer auto cooker from level 5. Blocks start as the game
// makes them: every restaurant locked, none reached beyond level 1.
class RewardsFixture : public GameDataTest {
protected:
  // Restaurants above this number get no configs from the fixture.
  static constexpr int kConfigured = 6;

  void SetUp() override
  {
    GameDataTest::SetUp();
    Platform::System::SetDataFolder(TestDir() + "/data/");
    RewardsSupport::RewardLogLines().clear();
    Platform::System::SetLogSink([](const char* line) { RewardsSupport::RewardLogLines().push_back(line); });
    Ovenfly::SGameParts parts = AllParts();
    // Runs when the game builds its parts. The assignment stores the pointer for the tests and
    // also returns it to the game, which owns the fake.
    parts.locationData = [this](Ovenfly::CGameData&) -> Ovenfly::ILocationData* {
      return location = new RewardsSupport::RewardsLocationFake(log, "LocationData");
    };
    parts.dialogs = [this](Ovenfly::CGameData&) -> Ovenfly::IDialogManager* {
      return dialogs = new RewardsSupport::RewardsDialogsFake(log, "Dialogs");
    };
    // Comes after the fixture's own fakes so that an override wins, and before Make, which takes
    // the parts away.
    AdjustParts(parts);
    Make(true, std::move(parts)).Init();
    // Drops the calls made during start-up, so tests see only what they cause themselves.
    log.lines.clear();
    // The configs must be on disk before the catalog below is built from them.
    for (int r = 1; r <= kConfigured; ++r)
      WriteRestaurant(r);
    Ovenfly::Currency::BuildItemCatalog(Ovenfly::kLocationCount);
    helper = std::make_unique<Ovenfly::CRewardsHelper>(game.get(), &wallet, &dialog);
  }
  void TearDown() override
  {
    // The helper goes first, while the game, the fakes and the pictures it points to still exist.
    helper.reset();
    Ovenfly::SetRandomSource({});
    Ovenfly::Currency::ItemCatalog().clear();
    Platform::System::SetLogSink(nullptr);
    // Cleared so that a screen a test put there is not reached while the base teardown takes the
    // game down.
    game->m_pGameState = nullptr;
    GameDataTest::TearDown();
    Platform::System::SetDataFolder("");
  }

  // A test's own fakes in place of the fixture's.
  virtual void AdjustParts(Ovenfly::SGameParts& /*parts*/) {}

  void WriteRestaurant(int r)
  {
    RewardsSupport::WriteRestaurantConfigs(
        r, [this](const std::string& name, const std::string& text) { WriteXml(name.c_str(), name + ".xml", text); });
  }

  // Dereferenced without a check, so r must be a restaurant that has a save block.
  Ovenfly::SLocationSave& BlockOf(int r) { return *data->Location(r); }
  // The player's state of a restaurant: its access word and reached level.
  void SetRestaurant(int r, int access, int reached = 1)
  {
    // In the tests, access 0 is an open restaurant and 1 one that may be unlocked; an untouched
    // block stays locked.
    BlockOf(r).access = access;
    BlockOf(r).highestLevel = reached;
  }
  void OwnCupcakeStand(int r, int cupcakeLevel)
  {
    // Appliance 3 is the stand and ingredient 1 the cupcake; the stand is saved at level 1 with
    // base level 1.
    Ovenfly::CRewardsTools::SetSavedApparatusLevel(r, 3, 1, 1, *data);
    Ovenfly::CCupcakesUpgradeRewardsTools::SetSavedIngredientLevel(r, 1, cupcakeLevel, 1, *data);
  }

  // A picture of the restaurant for the tool of the type; the fixture owns it.
  RewardsSupport::RewardPicture* Picture(int type, int place, const char* apparatus = nullptr, int upgrade = -1)
  {
    auto picture = std::make_unique<RewardsSupport::RewardPicture>();
    // A place of 0 or less leaves PlaceNR out, which is how a test makes an incomplete picture.
    if (place > 0)
      picture->Int("PlaceNR", place);
    if (apparatus) {
      char name[32];
      std::snprintf(name, sizeof name, "Apparatus_Loc%02d", place);
      picture->Text(name, apparatus);
    }
    if (upgrade >= 0)
      picture->Int("IngredientUpgrade", upgrade);
    // The properties must be complete by now, as the tool reads them while filing. It is given a
    // raw pointer, which stays good because moving the unique_ptr does not move the picture.
    helper->GetTool(type).AddLayoutObject(picture.get());
    pictures.push_back(std::move(picture));
    return pictures.back().get();
  }
  // (restaurant, index) of each candidate of the tool's list, in order.
  std::vector<std::pair<int, int>> Listed(int type, int list)
  {
    std::vector<std::pair<int, int>> items;
    for (const auto& candidate : helper->GetTool(type).List(list))
      items.push_back({candidate->restaurant, candidate->index});
    return items;
  }
  // Random() answers these draws in order, then 0.
  void InjectDraws(std::vector<int> draws)
  {
    // Shared, so that copies of the source draw from one queue instead of each starting over.
    auto queue = std::make_shared<std::deque<int>>(draws.begin(), draws.end());
    Ovenfly::SetRandomSource([queue] {
      if (queue->empty())
        return 0;
      const int draw = queue->front();
      queue->pop_front();
      return draw;
    });
  }
  bool Logged(const std::string& part) const
  {
    for (const std::string& line : RewardsSupport::RewardLogLines())
      if (line.find(part) != std::string::npos)
        return true;
    return false;
  }

  RewardsSupport::RewardsWalletFake wallet;
  RewardsSupport::RewardsDialogFake dialog;
  RewardsSupport::RewardsLocationFake* location = nullptr; // owned by the game
  RewardsSupport::RewardsDialogsFake* dialogs = nullptr;   // owned by the game
  std::unique_ptr<Ovenfly::CRewardsHelper> helper;
  // Declared to outlast the tools' raw pointers: TearDown drops the helper before these are
  // destroyed.
  std::vector<std::unique_ptr<RewardsSupport::RewardPicture>> pictures;
};
