/*
 * Checks a table that grants a number of places by level: how its rows are read from equipment XML
 * and which row is in force for the saved progress. ReadCapacities writes the XML, parses it and
 * hands over the Apparatus element, while RestaurantProgress makes the two saved levels that
 * ChooseInForce decides by. The row in force persists between calls, so the order of the steps in
 * a test matters.
 */
#include <memory>
#include <string>
#include <tinyxml2.h>
#include <vector>

#include "Src/Apparatus/ovAdditionalUpgrade.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly;
using Tools::XmlAttributes;

// An equipment entry whose capacity table has the rows, read as the game
// reads its equipment file.
CAdditionalUpgrades ReadCapacities(const std::vector<XmlAttributes>& rows)
{
  Tools::XmlNode table{"AdditionalUpgradesByLevel", {}, {}, {}};
  for (const XmlAttributes& row : rows)
    table.children.push_back({"Upgrade", row, {}, {}});
  const std::string text =
      Tools::WriteEquipmentXml({Tools::MakeApparatusNode({{{"Name", "Basket"}}, {}, {}, {}, {}, {}, {table}})});
  tinyxml2::XMLDocument document;
  EXPECT_EQ(document.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
  CAdditionalUpgrades capacities;
  capacities.Parse(document.RootElement()->FirstChildElement("Apparatus"), "Basket");
  return capacities;
}

std::unique_ptr<SLocationSave> RestaurantProgress(int highest, int last)
{
  auto block = std::make_unique<SLocationSave>();
  block->highestLevel = highest;
  block->lastLevel = last;
  return block;
}

TEST(AdditionalUpgrades, RowsKeepFileOrderAndPlacesDefaultToNone)
{
  const CAdditionalUpgrades capacities =
      ReadCapacities({{{"Level", "5"}, {"PlaceCount", "3"}}, {{"Level", "0"}}, {{"Level", "2"}, {"PlaceCount", "2"}}});
  ASSERT_EQ(capacities.GetRows().size(), 3u);
  EXPECT_EQ(capacities.GetRows()[0].Level, 5);
  EXPECT_EQ(capacities.GetRows()[0].PlaceCount, 3);
  EXPECT_EQ(capacities.GetRows()[1].PlaceCount, 0);
  EXPECT_EQ(capacities.GetRows()[2].Level, 2);
  EXPECT_EQ(capacities.GetInForce(), &capacities.GetRows()[1]) << "level 0 is in force from the start";
}

TEST(AdditionalUpgrades, ARowWithoutANumericLevelStops)
{
  // A missing level and one that is not a number end in the same fatal message. The valid row in
  // front shows that later rows are checked too.
  for (const XmlAttributes& row : {XmlAttributes{{"PlaceCount", "2"}}, XmlAttributes{{"Level", "two"}}})
    SR_EXPECT_FATAL(ReadCapacities({{{"Level", "0"}}, row}),
                    "Level attribute is missing in \"Basket\". See \"Equipment\" xml.");
}

TEST(AdditionalUpgrades, TheRowInForceFollowsProgressAndNeverFalls)
{
  CAdditionalUpgrades capacities = ReadCapacities({{{"Level", "0"}, {"PlaceCount", "1"}},
                                                   {{"Level", "4"}, {"PlaceCount", "3"}},
                                                   {{"Level", "2"}, {"PlaceCount", "2"}},
                                                   {{"Level", "6"}, {"PlaceCount", "4"}}});
  // Traced as highest/last: 2/1 has not passed level 2, so 1 place; 3/2 has, so 2; 4/4 is playing
  // level 4, so 3; 0/0 keeps 3; 7/1 has passed level 6, so 4.
  struct Step {
    int highest;
    int last;
    int places;
  };
  // Level 4 counts only once passed or while played; going back keeps it.
  const Step steps[] = {{2, 1, 1}, {3, 2, 2}, {4, 4, 3}, {0, 0, 3}, {7, 1, 4}};
  for (const Step& step : steps) {
    capacities.ChooseInForce(RestaurantProgress(step.highest, step.last).get());
    EXPECT_EQ(capacities.GetPlaceCount(), step.places) << step.highest << "/" << step.last;
  }
}

TEST(AdditionalUpgrades, WithoutALevelZeroRowNothingIsInForceUntilOneQualifies)
{
  CAdditionalUpgrades capacities = ReadCapacities({{{"Level", "3"}, {"PlaceCount", "2"}}});
  EXPECT_EQ(capacities.GetInForce(), nullptr);
  EXPECT_EQ(capacities.GetPlaceCount(), 0);
  // Level 3 is the highest here but neither passed nor played, so its row does not qualify yet;
  // with 3/3 it is being played.
  capacities.ChooseInForce(RestaurantProgress(3, 2).get());
  EXPECT_EQ(capacities.GetPlaceCount(), 0);
  capacities.ChooseInForce(RestaurantProgress(3, 3).get());
  EXPECT_EQ(capacities.GetPlaceCount(), 2);
}

} // namespace
