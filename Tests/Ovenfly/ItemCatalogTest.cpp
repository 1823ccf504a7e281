/*
 * Checks the catalog that is built from the restaurants' XML files: which save index each
 * appliance, ingredient and interior item gets, and which first and top levels are kept. Tests
 * write the files first, call BuildItemCatalog with the number of restaurants, and then read the
 * records. The last two tests cover the small lookup tables and the events that open screens and
 * dialogs. The catalog is shared by the whole process, so each test ends by emptying it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Currency/ovScreenEvents.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly::Currency;
using Tools::XmlNode;

// Notes every screen and dialog event with its argument.
class CatalogEventRecorder : public Ulmara::IEventHandler {
public:
  // Event 25 carries a screen state and 26 a dialog id in the same argument type. The recorder is
  // registered for these two alone, which is what makes the unchecked cast valid.
  void OnEvent(const Ulmara::SEvent* event) override
  {
    const auto* arg = static_cast<const Ovenfly::CDialogArg*>(event->args);
    seen.push_back({event->id, event->id == 25 ? arg->m_iStateId : arg->m_iDialogId});
  }
  std::vector<std::pair<int, int>> seen;
};

class ItemCatalogTest : public GameDataTest {
protected:
  void TearDown() override
  {
    // Without this the next test would start with the records of the one before.
    ItemCatalog().clear();
    GameDataTest::TearDown();
  }
  // The pattern and number form both the entry name and the file name: "Loc%02d" with 2 gives
  // "Loc02" and "Loc02.xml". The buffer holds 31 characters, and snprintf cuts off anything
  // longer.
  void Write(const char* pattern, int restaurant, const std::string& text)
  {
    char name[32];
    std::snprintf(name, sizeof name, pattern, restaurant);
    WriteXml(name, std::string(name) + ".xml", text);
  }
  // The name id is derived from the name, so "Oven" is expected to come back as "ID_Oven". Name
  // and NameID are put after the extra attributes.
  static XmlNode Apparatus(const std::string& name, Tools::XmlAttributes extra = {}, std::vector<XmlNode> children = {})
  {
    extra.push_back({"Name", name});
    extra.push_back({"NameID", "ID_" + name});
    return XmlNode{"Apparatus", extra, std::move(children), {}};
  }
  // An empty count leaves the attribute out altogether, which is not the same as writing Count
  // with an empty value.
  static XmlNode Upgrades(const std::string& count, const std::vector<int>& levels)
  {
    XmlNode list{"UpgradeList", {}, {}, {}};
    if (!count.empty())
      list.attributes.push_back({"Count", count});
    for (int level : levels)
      list.children.push_back({"Upgrade", {{"Level", std::to_string(level)}}, {}, {}});
    return list;
  }
  // Reduces the records to index and name, so a whole numbering can be compared at once, gaps
  // included.
  static std::map<int, std::string> Names(const std::map<int32_t, SCatalogItem>& items)
  {
    std::map<int, std::string> names;
    for (const auto& [index, item] : items)
      names[index] = item.name;
    return names;
  }
};

// An appliance that is left out of the catalog still uses up its index. Hidden takes 2, so the
// Fryer lands on 3 and not on 2, and Promo does not appear at all. Closing such gaps would shift
// the indices of the appliances behind them.
TEST_F(ItemCatalogTest, SkippedAndSpecialAppliancesKeepTheirIndexFree)
{
  Write("Equipment_Loc%02d", 2,
        Tools::WriteEquipmentXml({Apparatus("Grill", {}, {Upgrades("", {1, 2, 5})}),
                                  Apparatus("Oven", {}, {Upgrades("3", {2, 4})}),
                                  Apparatus("Hidden", {{"SkipSave", "true"}}),
                                  Apparatus("Fryer"),
                                  Apparatus("Promo", {{"Special", "true"}})}));
  Tools::RestaurantXml restaurant;
  restaurant.newEquipment = {{"Fryer", 7}};
  restaurant.specialOffers = {{{{"Type", "AutomaticHeapMachine"}, {"NameID", "ID_Offer"}, {"GameLevel", "12"}}}};
  Write("Loc%02d", 2, Tools::WriteRestaurantXml(restaurant));
  // Only restaurant 2 has files, but three records are made, one for each number from 1 to 3.
  // Asking for 4 gives null, while 1 gives an empty record.
  BuildItemCatalog(3);

  ASSERT_EQ(ItemCatalog().size(), 3u);
  const SRestaurantCatalog* record = FindRestaurantCatalog(2);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Names(record->apparatus), (std::map<int, std::string>{{0, "Grill"}, {1, "Oven"}, {3, "Fryer"}}));
  // The Oven is the one appliance here whose upgrade list carries a Count.
  EXPECT_EQ(record->cupcakeApparatus, 1);
  EXPECT_EQ(record->apparatus.at(0).baseLevel, 1);
  // The top level is the last Upgrade's number, 5, not the number of rows, 3. The Fryer has no
  // list, so its top stays at -1.
  EXPECT_EQ(record->apparatus.at(0).topLevel, 5);
  EXPECT_EQ(record->apparatus.at(3).topLevel, -1);
  // The 7 comes from the restaurant's list of new equipment, not from the equipment file, and is
  // matched by the name "Fryer".
  EXPECT_EQ(record->apparatus.at(3).offerLevelNr, 7);
  EXPECT_EQ(record->apparatus.at(1).nameId, "ID_Oven");
  EXPECT_EQ(record->offerMachineType, 3);
  EXPECT_EQ(record->offerGameLevel, 12);
  EXPECT_EQ(record->offerNameId, "ID_Offer");
  // A restaurant without its files keeps an empty record.
  EXPECT_TRUE(FindRestaurantCatalog(1)->apparatus.empty());
  EXPECT_EQ(FindRestaurantCatalog(1)->cupcakeApparatus, -1);
  EXPECT_EQ(FindRestaurantCatalog(4), nullptr);
}

// Interior indices start at 1, while appliances and ingredients start at 0. An item with three
// places takes three indices and gets the place number added to its name. A PlaceCount that is
// missing or "0" gives one index and the bare name.
TEST_F(ItemCatalogTest, PlacedInteriorItemsAreNumberedAtConsecutiveIndices)
{
  auto item = [](const std::string& name, const std::string& places, std::vector<int> levels) {
    XmlNode node{"Item", {{"Name", name}}, {}, {}};
    if (!places.empty())
      node.attributes.push_back({"PlaceCount", places});
    for (int level : levels)
      node.children.push_back({"Upgrade", {{"Level", std::to_string(level)}}, {}, {}});
    return node;
  };
  Write("Environment_Loc%02d", 1,
        Tools::WriteInteriorXml({item("Floor", "", {2, 3}), item("Table", "3", {1}), item("Lamp", "0", {})}));
  BuildItemCatalog(1);

  const SRestaurantCatalog& record = *FindRestaurantCatalog(1);
  EXPECT_EQ(Names(record.interior), (std::map<int, std::string>{
                                        {1, "Floor"}, {2, "Table1"}, {3, "Table2"}, {4, "Table3"}, {5, "Lamp"}}));
  // The Floor's rows are levels 2 and 3, yet its top level is 2, so this value must not be read as
  // the last row's number. Without any rows it is -1, as for the Lamp.
  EXPECT_EQ(record.interior.at(1).topLevel, 2);
  EXPECT_EQ(record.interior.at(3).topLevel, 1);
  EXPECT_EQ(record.interior.at(3).baseLevel, 0);
  EXPECT_EQ(record.interior.at(5).topLevel, -1);
}

// Salt is skipped but keeps index 1, so Cheese stays at 2. Both Bun and Cheese are marked as
// limited, and the later one wins. Cheese takes its first and top level from its rows, 2 and 4,
// while Bun has no rows and stays at -1.
TEST_F(ItemCatalogTest, IngredientsTakeTheirLevelsAndTheLastLimitedOne)
{
  auto ingredient = [](const std::string& name, Tools::XmlAttributes extra, std::vector<int> levels) {
    extra.push_back({"Name", name});
    XmlNode node{"Ingredient", extra, {}, {}};
    for (int level : levels)
      node.children.push_back({"Upgrade", {{"Level", std::to_string(level)}}, {}, {}});
    return node;
  };
  Write("Ingredients_Loc%02d", 1,
        Tools::WriteIngredientsXml({ingredient("Bun", {{"Limited", "true"}}, {}),
                                    ingredient("Salt", {{"SkipSave", "true"}}, {}),
                                    ingredient("Cheese", {{"Limited", "true"}}, {2, 3, 4})}));
  BuildItemCatalog(1);

  const SRestaurantCatalog& record = *FindRestaurantCatalog(1);
  EXPECT_EQ(Names(record.ingredients), (std::map<int, std::string>{{0, "Bun"}, {2, "Cheese"}}));
  EXPECT_EQ(record.limitedIngredient, 2);
  EXPECT_EQ(record.ingredients.at(2).baseLevel, 2);
  EXPECT_EQ(record.ingredients.at(2).topLevel, 4);
  EXPECT_EQ(record.ingredients.at(0).baseLevel, -1);
}

// Location keys exist for 1 to 40, and both edges are tested; any other number tested gives an
// empty key. An unknown or null machine name falls back to type 2. The spelling
// "AutomaticOuputCooker" is part of the table's data, though with this fallback either spelling
// would give 2.
TEST_F(ItemCatalogTest, KeysAndMachineTypesFollowTheirTables)
{
  const std::vector<std::pair<int, std::string>> keys = {{1, "loc1"}, {40, "loc40"}, {41, ""}, {0, ""}, {-3, ""}};
  for (const auto& [number, key] : keys)
    EXPECT_EQ(LocationKey(number), key) << number;
  const std::vector<std::pair<const char*, int>> types = {
      {"AutomaticAutoCooker", 1}, {"AutomaticOuputCooker", 2}, {"AutomaticHeapMachine", 3}, {"Toaster", 2}, {nullptr, 2}};
  for (const auto& [name, type] : types)
    EXPECT_EQ(MachineTypeFromName(name), type) << (name ? name : "null");
}

// Dialog numbers 0 and 98 send nothing, while 97 is the highest one sent. Screens behave
// differently: a number out of range or without a registered state still sends an event, but with
// state 2 in its place.
TEST_F(ItemCatalogTest, ScreenAndDialogEventsKeepToTheirRanges)
{
  Make(false);
  CatalogEventRecorder recorder;
  dispatcher.AddHandler(&recorder, 25);
  dispatcher.AddHandler(&recorder, 26);
  FakeScreen paradise(log);
  Ovenfly::SAppStateEntry entry;
  entry.kind = Ovenfly::RestaurantSelectionParadise;
  entry.state = &paradise;
  // The registered entry points at a screen on this function's stack, which the game does not own.
  game->GetAppStateEntries().push_back(entry);

  ShowDialog(98);
  ShowDialog(0);
  ShowDialog(97);
  ShowAppScreen(9);
  ShowAppScreen(0);
  // No state of the level screen is registered here.
  ShowAppScreen(Ovenfly::GameScreen);
  ShowAppScreen(Ovenfly::RestaurantSelectionParadise);
  dispatcher.RemoveHandler(&recorder);
  // The game outlives the local screen, so the pointer is cleared before the screen is destroyed.
  game->GetAppStateEntries().back().state = nullptr;

  // The leading 97 shows that the two refused dialogs sent nothing. The three 2s come from screen
  // 9, screen 0 and the unregistered level screen, and the 6 from the registered one.
  EXPECT_EQ(recorder.seen, (std::vector<std::pair<int, int>>{{26, 97}, {25, 2}, {25, 2}, {25, 2}, {25, 6}}));
}

} // namespace
