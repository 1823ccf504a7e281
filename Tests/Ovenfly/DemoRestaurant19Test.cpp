// Restaurant 19, the fish shack, read from the content sources by the real
// restaurant loader: its sink, cooker, wrapper, warmer, salsa bowl, lime
// crate, cutting board and taco board are the restaurant's own kinds, bound
// to their kitchen parts, and carried items are drawn.
#include <map>
#include <string>
#include <vector>

#include "Src/Apparatus/Location19/ovLoc19Combiner.h"
#include "Src/Apparatus/Location19/ovLoc19Cooker.h"
#include "Src/Apparatus/Location19/ovLoc19CuttingBoard.h"
#include "Src/Apparatus/Location19/ovLoc19Heap.h"
#include "Src/Apparatus/Location19/ovLoc19Sink.h"
#include "Src/Apparatus/Location19/ovLoc19Warmer.h"
#include "Src/Apparatus/Location19/ovLoc19Wrapper.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kFishShack = 19;

TEST_F(DemoRestaurant, RestaurantNineteenLoadsWithoutAWarningWithItsSinkCookerWrapperWarmerHeapsAndBoardsBoundToTheirParts)
{
  Load(1, kFishShack);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  auto* sink = dynamic_cast<CLoc19Sink*>(Appliance("Sink"));
  ASSERT_NE(sink, nullptr);
  EXPECT_EQ(sink->m_lTapZones.size(), 1u);
  EXPECT_EQ(sink->m_lTakeZones.size(), 1u);
  auto* cooker = dynamic_cast<CLoc19Cooker*>(Appliance("FishCooker"));
  ASSERT_NE(cooker, nullptr);
  EXPECT_EQ(cooker->m_lOutputParts.size(), 6u);
  EXPECT_EQ(cooker->m_lIndicatorParts.size(), 6u);
  auto* wrapper = dynamic_cast<CLoc19Wrapper*>(Appliance("Wrapper"));
  ASSERT_NE(wrapper, nullptr);
  EXPECT_NE(wrapper->m_pSpine, nullptr);
  ExpectPlaces("Sink", 2);
  ExpectPlaces("Wrapper", 1);
  EXPECT_TRUE(DrawsCarriedItem("FishCooker"));
  EXPECT_NE(dynamic_cast<CLoc19Warmer*>(Appliance("Warmer")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc19Heap*>(Appliance("SalsaBowl")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc19Heap*>(Appliance("LimeCrate")), nullptr);
  auto* cutting = dynamic_cast<CLoc19CuttingBoard*>(Appliance("LimeBoard"));
  ASSERT_NE(cutting, nullptr);
  EXPECT_EQ(cutting->m_mIngredientParts["Lime"].size(), 4u) << "a picture for each cut stage";
  auto* board = dynamic_cast<CLoc19Combiner*>(Appliance("TacoBoard"));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->m_mTypeIds, (std::map<std::string, int>{{"Fish", 2}}));
  ExpectPlaces("TacoBoard", 1);
  EXPECT_TRUE(DrawsCarriedItem("TacoBoard"));
  ExpectMakers({{"FishWrap", "Wrapper"}, {"FishTaco", "TacoBoard"}});
}

// A tap on the cooker between its places lays a raw fish on the first
// one, which its place pictures show; the other place stays bare.
TEST_F(DemoRestaurant, RestaurantNineteensCookerShowsTheRawFishATapLays)
{
  Load(1, kFishShack);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  auto* cooker = dynamic_cast<CLoc19Cooker*>(Appliance("FishCooker"));
  ASSERT_NE(cooker, nullptr);
  IItemNode* slot = nullptr;
  ASSERT_EQ(cooker->OnTap(cooker->GetPartPosition("SelectionZone", 1), &slot), CApparatus::kTapUsed);
  std::vector<std::string> shown[2];
  for (const Ulmara::Layout::IObject* part : cooker->m_lOutputParts)
    if (part->IsVisible() && GetPropertyPlaceNR(part) >= 1 && GetPropertyPlaceNR(part) <= 2)
      shown[GetPropertyPlaceNR(part) - 1].push_back(GetPropertyIngredientCondition(part));
  EXPECT_EQ(shown[0], std::vector<std::string>{"Raw"});
  EXPECT_EQ(shown[1], std::vector<std::string>{});
}

} // namespace
