// Every demo restaurant's levels, started by the real level loader from the
// content sources: three of them, each ordering only what the restaurant's
// kitchen makes, each at least as hard as the one before.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocationLoader.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"
#include "tinyxml2.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kDemoLevelsPerRestaurant = 3;

// The restaurants the demo describes, one "LocNN.xml" each.
std::vector<int> DemoRestaurantNumbers()
{
  std::vector<int> numbers;
  const std::regex name("Loc([0-9]{2})\\.xml");
  for (const auto& entry : std::filesystem::directory_iterator(std::string(SR_SOURCE_DIR) + "/Content/Data/Configs")) {
    std::smatch match;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, match, name))
      numbers.push_back(std::stoi(match[1]));
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// What a level asks of the player.
struct SLevelGoals {
  int targets[3] = {0, 0, 0};
  int guests = 0;
  int orders = 0;
};

class DemoLevels : public DemoRestaurant, public ::testing::WithParamInterface<int> {};

TEST_P(DemoLevels, EachRestaurantHasThreeLevelsOfItsOwnDishesThatNeverGetEasier)
{
  const int restaurant = GetParam();
  Load(1, restaurant);
  ASSERT_GE(location->GetLevelCount(), kDemoLevelsPerRestaurant);

  SLevelGoals first, previous;
  for (int level = 1; level <= location->GetLevelCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    g_logged.clear();
    ASSERT_TRUE(game->StartLevel(level));
    const SLevelState& state = *location->GetLevelState();
    SLevelGoals goals;
    goals.targets[0] = state.TargetLow;
    goals.targets[1] = state.TargetMedium;
    goals.targets[2] = state.TargetHigh;
    for (const auto* customers : {&location->m_levelCustomers, &location->m_extraCustomers})
      for (const auto& customer : *customers) {
        ++goals.guests;
        for (const SCustomerRequest& request : customer->m_requests) {
          ++goals.orders;
          ASSERT_NE(request.dish, nullptr);
          // Made by an appliance of this kitchen that the level has open.
          const IApparatus* maker = request.dish->m_pProducer;
          EXPECT_TRUE(maker && location->FindApparatus(maker->GetName()) == maker && maker->m_bAvailable)
              << request.dish->GetName() << " has no maker in the kitchen";
        }
      }
    EXPECT_GT(goals.guests, 0);
    // The level loader skips a guest or an order the restaurant cannot
    // serve, and says so.
    for (const std::string& line : g_logged)
      EXPECT_EQ(line.rfind("LevelFile:", 0), std::string::npos) << line;
    for (int i = 0; i < 3; ++i)
      EXPECT_GE(goals.targets[i], previous.targets[i]) << "target " << i;
    EXPECT_GE(goals.guests, previous.guests);
    EXPECT_GE(goals.orders, previous.orders);
    if (level == 1)
      first = goals;
    // The last level is the hardest: more guests and higher targets than the first.
    if (level == location->GetLevelCount()) {
      EXPECT_GT(goals.guests, first.guests);
      for (int i = 0; i < 3; ++i)
        EXPECT_GT(goals.targets[i], first.targets[i]) << "target " << i;
    }
    previous = goals;
  }
}

// A bought machine selects its appliance's row of the kitchen upgrades, and
// a row the upgrades lack stops the program: every machine a restaurant
// offers drives an appliance that has one.
TEST_P(DemoLevels, EachMachineOnOfferDrivesAnApplianceWithAKitchenUpgradeRow)
{
  const int restaurant = GetParam();
  Load(1, restaurant);
  auto* loader = dynamic_cast<CLocationLoader*>(game->GetRestaurantLoader());
  ASSERT_NE(loader, nullptr);
  const auto& rows = loader->GetKitchenUpgradeRows();
  char file[32];
  std::snprintf(file, sizeof file, "Configs/Loc%02d.xml", restaurant);
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(ReadDemo(file).c_str()), tinyxml2::XML_SUCCESS);
  const tinyxml2::XMLElement* offers = doc.RootElement()->FirstChildElement("SpecialOffers");
  for (const tinyxml2::XMLElement* offer = offers ? offers->FirstChildElement("ApparatusOffer") : nullptr; offer;
       offer = offer->NextSiblingElement("ApparatusOffer")) {
    const tinyxml2::XMLElement* driven = offer->FirstChildElement("Apparatus");
    ASSERT_NE(driven, nullptr) << offer->Attribute("NameID");
    const std::string name = driven->Attribute("Name") ? driven->Attribute("Name") : "";
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&name](const SKitchenUpgradeRow& row) {
      return row.kind == SKitchenUpgradeRow::KIND_APPARATUS && row.name == name;
    })) << name << " has no row in the kitchen upgrades";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRestaurant, DemoLevels, ::testing::ValuesIn(DemoRestaurantNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Restaurant" + std::to_string(info.param);
                         });

} // namespace
