// Restaurant 20, the bento shop, read from the content sources by the real
// restaurant loader: its grill, rice cooker, plates, wrapping table, boiler
// and ice shaver are the restaurant's own kinds, bound to their kitchen
// parts, and carried items are drawn.
#include <string>
#include <utility>
#include <vector>

#include "Src/Apparatus/Location20/ovLoc20Boiler.h"
#include "Src/Apparatus/Location20/ovLoc20Combiner.h"
#include "Src/Apparatus/Location20/ovLoc20Grill.h"
#include "Src/Apparatus/Location20/ovLoc20IceShaver.h"
#include "Src/Apparatus/Location20/ovLoc20RiceCooker.h"
#include "Src/Apparatus/Location20/ovLoc20Wrapper.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Tests/Ovenfly/DemoRestaurantFixture.h"

namespace {

using namespace Ovenfly;
using namespace DemoContent;

constexpr int kBentoShop = 20;

TEST_F(DemoRestaurant, RestaurantTwentyLoadsWithoutAWarningWithItsSixOwnAppliancesBoundToTheirParts)
{
  Load(1, kBentoShop);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_EQ(location->GetLevelCount(), 3);
  EXPECT_NE(dynamic_cast<CLoc20Grill*>(Appliance("Grill")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc20RiceCooker*>(Appliance("RiceCooker")), nullptr);
  EXPECT_NE(dynamic_cast<CLoc20Combiner*>(Appliance("Plates")), nullptr);
  auto* wrapper = dynamic_cast<CLoc20Wrapper*>(Appliance("Wrapper"));
  ASSERT_NE(wrapper, nullptr);
  // The wrapping table folds on its place's own skeleton.
  EXPECT_NE(wrapper->m_apPlaceSpine[0], nullptr);
  auto* boiler = dynamic_cast<CLoc20Boiler*>(Appliance("Boiler"));
  ASSERT_NE(boiler, nullptr);
  // The boiler's place shows its dumplings and its three states.
  EXPECT_EQ(boiler->m_vecOutputParts.size(), 1u);
  EXPECT_EQ(boiler->m_vecStateParts.size(), 3u);
  auto* shaver = dynamic_cast<CLoc20IceShaver*>(Appliance("IceShaver"));
  ASSERT_NE(shaver, nullptr);
  // The shaver fills its cup on the cup's skeleton.
  EXPECT_EQ(shaver->m_vecOutputSpine.size(), 1u);
  ExpectPlaces("Grill", 1);
  ExpectPlaces("RiceCooker", 1);
  ExpectPlaces("Plates", 1);
  ExpectPlaces("Boiler", 1);
  // The wrapping table and the shaver draw their places on their own
  // skeletons; what they hand over is drawn as carried.
  EXPECT_TRUE(DrawsCarriedItem("Wrapper"));
  EXPECT_TRUE(DrawsCarriedItem("IceShaver"));
  // The plates make the bento, the wrapping table the dumplings (the
  // boiler, a cooker, never draws them), the shaver the shaved ice.
  ExpectMakers({{"Bento", "Plates"}, {"Dumplings", "Wrapper"}, {"SyrupIce", "IceShaver"}});
}


// The bento is laid as the guests order it: a plate from the stock, the rice
// cooker's portion, which it hands over as it is, then the grill's skewer.
// A bento that wanted its rice prepared, or its skewer before the rice,
// would refuse the portion or the skewer.
TEST_F(DemoRestaurant, RestaurantTwentysBentoIsLaidFromThePlateStockTheCookersRiceAndTheGrillsSkewer)
{
  Load(1, kBentoShop);
  ASSERT_TRUE(game->StartLevel(1));
  location->ResetForLevel();
  CApparatus* heap = Appliance("ChickenHeap");
  auto* grill = dynamic_cast<CLoc20Grill*>(Appliance("Grill"));
  auto* cooker = dynamic_cast<CLoc20RiceCooker*>(Appliance("RiceCooker"));
  auto* plates = dynamic_cast<CLoc20Combiner*>(Appliance("Plates"));
  ASSERT_TRUE(heap && grill && cooker && plates);
  // Each tap beside its part's centre, in layout units.
  IItemNode* slot = nullptr;
  EXPECT_EQ(heap->OnTap({-1.41f, -0.21f}, &slot), CApparatus::kTapUsed) << "a skewer onto the grill";
  EXPECT_EQ(cooker->OnTap({-0.87f, -0.51f}, &slot), CApparatus::kTapUsed) << "the pot started";
  EXPECT_EQ(plates->OnTap({-0.31f, -0.87f}, &slot), CApparatus::kTapUsed) << "a plate from the stock";
  for (int frame = 0; frame < 60; ++frame) {
    grill->Update({9.0f, 9.0f}, 0.05f);
    cooker->Update({9.0f, 9.0f}, 0.05f);
  }
  CItemNode* plate = plates->FindPlate(1);
  ASSERT_NE(plate, nullptr);
  const Ulmara::Vector2 onPlate{-0.31f, -0.59f};
  for (const auto& [from, at] : {std::pair<CApparatus*, Ulmara::Vector2>{cooker, {-0.87f, -0.85f}}, {grill, {-1.41f, -0.61f}}}) {
    SCOPED_TRACE(from->GetName());
    slot = nullptr;
    ASSERT_EQ(from->OnTap(at, &slot), CApparatus::kTapDragStarted);
    auto* carried = dynamic_cast<CItemNode*>(slot);
    ASSERT_NE(carried, nullptr);
    EXPECT_TRUE(DropOn(plates, onPlate, carried));
  }
  const COutputItem* made = plate->GetItemData().m_pOutputItem;
  EXPECT_STREQ(made ? made->GetName() : "", "Bento");
}


// Each dish a guest orders shows in the bubble, drawn as its maker gives it:
// the bento with its plate, rice and skewer, the boiled dumplings alone, the
// cup of red ice.
TEST_F(DemoRestaurant, RestaurantTwentysRequestBubbleShowsEachOrderedDish)
{
  Load(1, kBentoShop);
  for (const auto& [name, pictures] : {std::pair{"Bento", 3}, std::pair{"Dumplings", 1}, std::pair{"SyrupIce", 1}})
    EXPECT_EQ(BubblePictures(name), pictures) << name;
}

} // namespace
