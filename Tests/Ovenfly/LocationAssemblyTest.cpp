/*
 * Builds restaurant 4 from small layouts written by the tests and checks what the location makes
 * of them: customer places, decorations, the refill button and panel, sounds, the background and
 * the appliances' parts. A test describes objects with Part, Zone, Object or Scene, passes them to
 * Build, which runs BuildFromLayout and catches its log lines, and then inspects the location's
 * members. Customers need a further CreateCustomers call after the build, because the zones settle
 * how many places there are. Several tests end with Clear and check that the location is back at
 * its empty state.
 */
#include "Framework/Core/Render/ulRenderNode.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovLocationBackground.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Nodes/ovCustomerNode.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "ZarN/ZRenderDevice.h"
#include "Tests/Common/NullRestaurantParts.h"
#include "Tests/Common/NullApparatusKind.h"

namespace {

using namespace Ovenfly;
using Tools::SLayoutObject;
using Tools::SLayoutProperty;
using Ulmara::Layout::IObject;

// Filled by the log sink that Build installs. The sink captures nothing, so the lines need a home
// outside the fixture. Build empties it before each run.
std::vector<std::string> g_lines;

// Makes plain render nodes under the names asked for.
class NamedNodes : public NullRestaurantNodes {
public:
  Ulmara::ISceneNode* CreateCustomerNode(const char* name, int kind, SCustomerState* record) override
  {
    // One string holds name, kind and place, so a single list comparison checks the order of
    // creation together with the arguments: "CustomerMoveNode_2 1 2" is kind 1 for place 2.
    names.push_back(std::string(name) + " " + std::to_string(kind) + " " + std::to_string(record->m_iPlace));
    auto* node = new Ulmara::CRenderNode();
    node->m_sName = name;
    return node;
  }
  std::vector<std::string> names;
};

// Restaurant 4's layout "04_Location" written at test time, on a 1600 × 800
// screen.
class Assembly : public RestaurantTest {
protected:
  // The size gives an aspect of 2:1, wider than 16:9. The RequiredAspectRatioMax child in the
  // sorting test depends on that.
  void SetUp() override
  {
    Zarn::g_Device.backBufferWidth = 1600;
    Zarn::g_Device.backBufferHeight = 800;
    RestaurantTest::SetUp();
    grill = Apparatus("Grill");
    location->m_pNodes = &nodes;
  }
  void TearDown() override
  {
    // The location merely borrows the address of the fixture's nodes member, so it is taken back
    // before the base class tears the restaurant down.
    location->m_pNodes = nullptr;
    RestaurantTest::TearDown();
    Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 0;
  }

  static SLayoutObject Part(const char* name, const char* part, std::vector<SLayoutProperty> more = {},
                            const char* type = "Container", int typeId = 15)
  {
    // The role is appended after the caller's own properties, so a part can carry an occasion or
    // an appliance as well as its LocationPart.
    more.push_back({"LocationPart", "string", part});
    return Object(type, typeId, name, std::move(more));
  }
  // Offset is the centre of the zone and Size its full extent, both as "x;y" text. Offset 1;0 with
  // size 0.2;0.2 covers x 0.9 to 1.1 and y -0.1 to 0.1.
  static SLayoutObject Zone(const char* name, const char* part, int place, const char* offset, const char* size)
  {
    return Part(name, part,
                {{"PlaceNR", "int", std::to_string(place)}, {"Offset", "Vector2", offset}, {"Size", "Vector2", size}});
  }
  // Builds the restaurant from the objects; the log lines are kept.
  void Build(const std::vector<SLayoutObject>& objects)
  {
    // Root looks objects up through this pointer, so Root may be called only after a Build, and it
    // answers for the latest one.
    layout = Layout("04_Location", objects)->GetLayout();
    g_lines.clear();
    // The sink is in place just for the build itself. Lines logged while the layout is written or
    // by later calls do not reach g_lines, which keeps the count of lines exact.
    Platform::System::SetLogSink([](const char* line) { g_lines.emplace_back(line); });
    location->BuildFromLayout();
    Platform::System::SetLogSink(nullptr);
  }
  // Looks at the direct children of the layout root and returns the first match. A child inside a
  // scene's own layout, such as "Plate", is not found this way.
  IObject* Root(const char* name) const
  {
    for (IObject* object : layout->GetRoot()->GetChildren())
      if (object->GetName() && std::string(object->GetName()) == name)
        return object;
    return nullptr;
  }
  static std::vector<std::string> Names(const std::vector<IObject*>& objects)
  {
    std::vector<std::string> names;
    // A nameless object gives an empty string instead of being skipped, so the result has as many
    // entries as the input.
    for (const IObject* object : objects)
      names.emplace_back(object->GetName() ? object->GetName() : "");
    return names;
  }

  NamedNodes nodes;
  FakeApparatus* grill = nullptr;
  Ulmara::Layout::CLayout2D* layout = nullptr;
};

TEST_F(Assembly, ZonesMakeThePlacesAndTheirRectangles)
{
  // Place 3 gets Far (x 0.9 to 1.1, y -0.1 to 0.1), Near (x -0.2 to 0.2, y 0.4 to 0.6) and Bubble
  // (0.9 to 1.1 both ways). Coins would reach down to y -0.5, so the expected minY of -0.1 also
  // shows that a coins zone does not widen the rectangle.
  Build({Zone("Far", "CharSelectionZone", 3, "1;0", "0.2;0.2"), Zone("Near", "CharSelectionZone", 3, "0;0.5", "0.4;0.2"),
         Zone("Two", "CharSelectionZone", 2, "0;0", "0.2;0.2"), Zone("Exact", "CharInputZone", 2, "-1;0", "0.5;0.5"),
         Zone("Bubble", "BubblePlace", 3, "1;1", "0.2;0.2"), Zone("Coins", "CoinsSelectionZone", 3, "0.5;0", "1;1"),
         Zone("Fifth", "CharSelectionZone", 5, "0;0", "1;1")});
  EXPECT_EQ(location->m_iCustomerPlaceCount, 3) << "place 3 alone makes three places";
  // Places count from 1 and the rectangles from 0, so place 3 is at index 2.
  const SPlaceRect& three = location->m_placeRects[2];
  EXPECT_FLOAT_EQ(three.minX, -0.2f);
  EXPECT_FLOAT_EQ(three.maxX, 1.1f);
  EXPECT_FLOAT_EQ(three.minY, -0.1f);
  EXPECT_FLOAT_EQ(three.maxY, 1.1f) << "the union of both zones and the bubble place";
  // Exact spans x -1.25 to -0.75. A union with Two, which spans -0.1 to 0.1, would have given a
  // maxX of 0.1.
  const SPlaceRect& two = location->m_placeRects[1];
  EXPECT_FLOAT_EQ(two.minX, -1.25f) << "the input zone replaced the zone's rectangle";
  EXPECT_FLOAT_EQ(two.maxX, -0.75f);
  EXPECT_EQ(g_lines.size(), 1u) << "PlaceNR 5 has no rectangle";
  EXPECT_EQ(Names(location->m_customerSelectionZones), (std::vector<std::string>{"Far", "Near", "Two"}));
  EXPECT_FLOAT_EQ(location->GetCharSelectionZonePosition(3).x, 1.0f) << "the first zone of the place";
  EXPECT_FLOAT_EQ(location->GetCharSelectionZoneSize(3).x, 0.2f);
  EXPECT_FLOAT_EQ(location->GetBubblePlacePosition(3).y, 1.0f);
  EXPECT_FLOAT_EQ(location->GetCoinsSelectionZonePosition(3).x, 0.5f);
  // The layout has no cupcake bubble place, and place 1 has no zone at all. Both look-ups answer
  // with zero.
  EXPECT_FLOAT_EQ(location->GetCupcakeBubblePlacePosition(3).x, 0.0f);
  EXPECT_FLOAT_EQ(location->GetCharSelectionZonePosition(1).x, 0.0f);

  location->CreateCustomers();
  // Creation runs move node, then stand node, place by place, while m_customerNodes below lists
  // the stand node first. The two orders differ and must not be confused.
  EXPECT_EQ(nodes.names, (std::vector<std::string>{"CustomerMoveNode_1 1 1", "CustomerStandNode_1 0 1",
                                                   "CustomerMoveNode_2 1 2", "CustomerStandNode_2 0 2",
                                                   "CustomerMoveNode_3 1 3", "CustomerStandNode_3 0 3"}));
  ASSERT_EQ(location->m_customerNodes.size(), 6u);
  EXPECT_EQ(location->m_customerNodes[0]->m_sName, "CustomerStandNode_1") << "stand node first";
  EXPECT_EQ(location->m_standNodes.size(), 3u);
  EXPECT_EQ(location->m_moveNodes[2]->m_sName, "CustomerMoveNode_3");
  ASSERT_NE(location->FindCustomerByPlace(3), nullptr);
  EXPECT_EQ(location->FindCustomerByPlace(3)->m_pDishBubble, &location->m_dishBubble);
  EXPECT_EQ(location->FindCustomerByPlace(4), nullptr);

  location->Clear();
  // An empty restaurant counts one customer place, not zero.
  EXPECT_EQ(location->m_iCustomerPlaceCount, 1);
  EXPECT_TRUE(location->m_customerStates.empty());
  EXPECT_TRUE(location->m_customerNodes.empty());
  EXPECT_TRUE(location->m_customerSelectionZones.empty());
  EXPECT_EQ(location->FindApparatus("Grill"), nullptr);
  EXPECT_FALSE(location->m_bBuilt);
  // A minimum of 99 above a maximum of -99 is an inverted rectangle that holds no point, so stale
  // extents of this restaurant cannot leak into the next one.
  for (const SPlaceRect& rect : location->m_placeRects) {
    EXPECT_FLOAT_EQ(rect.minX, 99.0f);
    EXPECT_FLOAT_EQ(rect.maxY, -99.0f);
  }
}

TEST_F(Assembly, ObjectsAreSortedByTheirRole)
{
  game->GetOccasions() = {"Christmas"};
  auto* chime = new PlainResource();
  // Registered under the name that the Chime object's sound record uses, so the request count of
  // this very resource can be watched further down.
  Ulmara::CResourceManager::GetInstance()->AddResource("Sound:Chime", chime);
  Layout("Room", {Object("Container", 15, "Floor")});
  Layout("TableParts", {Object("Container", 15, "Plate"), Object("SpineAnim", 9, "Cat"),
                        Object("Container", 15, "Wide", {{"RequiredAspectRatioMax", "string", "16:9"}})});
  // The order of the objects matters: EarlyZone stands before the refill button and LateZone after
  // it, and the expected name lists below follow this order too.
  Build({Part("Halloween", "Table", {{"Occasion", "string", "Halloween"}}),
         Part("Tree", "Table", {{"Occasion", "string", "Christmas"}}), Part("Lamp", "Table"),
         Scene("Set", "TableParts", {{"LocationPart", "string", "Table"}}),
         Part("Cover", "Table", {{"Apparatus_Loc04", "string", "Grill"}}, "Sprite2D", 1),
         Part("Sparkle", "Table", {{"Apparatus_Loc04", "string", "Grill"}}, "Effect", 6),
         Part("EarlyZone", "ButtonRefillSelectionZone"), Part("Refill", "ButtonRefill"),
         Part("LateZone", "ButtonRefillSelectionZone"), Part("Wall", "Background"),
         Object("Sound", 7, "Ding"), Object("Container", 15, "GrillHood", {{"Apparatus_Loc04", "string", "Grill"}}),
         Object("UserObject", 16, "Hook", {{"LocationPart", "string", "Background"}}),
         Scene("Room", "Room", {{"LocationPart", "string", "PrerenderedBackground"}}),
         Object("Sound", 7, "Chime", {{"LocationPart", "string", "Table"}}, Tools::SoundRecord("Sound:Chime"))});

  EXPECT_FALSE(Root("Halloween")->IsVisible()) << "an inactive occasion stays hidden";
  EXPECT_TRUE(Root("Tree")->IsVisible());
  EXPECT_EQ(Names(location->m_decorations),
            (std::vector<std::string>{"Tree", "Lamp", "Plate", "Refill", "Wall", "Chime"}))
      << "the scene's children, not the scene; the 16:9 child stays out on a 2:1 screen";
  EXPECT_EQ(Names(location->m_spineDecorations), (std::vector<std::string>{"Cat"}));
  ASSERT_EQ(location->m_lockedTableObjects.size(), 2u);
  EXPECT_EQ(location->m_lockedTableObjects[0]->GetObject(), Root("Cover"));
  // Cover and Sparkle carry the same properties and differ in type. The effect gets its own kind
  // of item, in list order after the sprite.
  EXPECT_NE(dynamic_cast<CLockedTableApparatusEffect*>(location->m_lockedTableObjects[1].get()), nullptr);
  ASSERT_NE(Root("Sparkle.Substitute"), nullptr) << "the effect draws through its substitute";
  ASSERT_NE(location->m_pRefillButton, nullptr);
  // The button node takes over the layout object, which is itself hidden from then on. Visibility
  // is therefore switched on the node and not on "Refill".
  EXPECT_EQ(location->m_pRefillButton->AsButtonNode()->m_pOwnObject, Root("Refill"));
  EXPECT_EQ(location->m_pRefillButton->AsButtonNode()->m_extraZones.count, 1) << "a zone before the button is lost";
  EXPECT_FALSE(Root("Refill")->IsVisible());
  location->SetRefillButtonVisible(false);
  EXPECT_FALSE(location->m_pRefillButton->AsButtonNode()->IsVisible()) << "the heap and the refill panel switch the button";
  location->SetRefillButtonVisible(true);
  EXPECT_TRUE(location->m_pRefillButton->AsButtonNode()->IsVisible());
  ASSERT_NE(location->GetApparatusSounds(), nullptr);
  const std::vector<Ulmara::Layout::CSoundObject*>& sounds = location->GetApparatusSounds()->GetSounds();
  // Ding has no LocationPart and is still collected as a sound. Chime has one and so appears in
  // both the sounds and the decorations.
  EXPECT_EQ(Names(std::vector<IObject*>(sounds.begin(), sounds.end())), (std::vector<std::string>{"Ding", "Chime"}));
  ASSERT_NE(location->m_pBackground, nullptr);
  EXPECT_EQ(location->m_pBackground->GetScenes(), (std::vector<IObject*>{Root("Room")}));
  EXPECT_NE(Root("Room.Substitute"), nullptr) << "the background draws in the scene's place";
  // Cover and Sparkle name the Grill as well, but they are locked-table objects and do not reach
  // the appliance. GrillHood, which has no LocationPart, does.
  EXPECT_EQ(grill->calls, (std::vector<std::string>{"BindLayoutObject GrillHood"}))
      << "reveal objects are settled before the appliance step";
  EXPECT_TRUE(Root("Hook")->IsVisible()) << "user objects are left alone";
  EXPECT_TRUE(location->m_bBuilt);

  // The count is compared with its value before the request, since the build may already hold
  // requests of its own.
  const int before = chime->m_iRequestCount;
  location->RequestResources();
  EXPECT_EQ(chime->m_iRequestCount, before + 1) << "decorations are requested";

  location->Clear();
  EXPECT_EQ(chime->m_iRequestCount, before) << "and released by the clear";
  EXPECT_TRUE(location->GetApparatusList().empty()) << "the appliances were unbound and deleted";
  EXPECT_EQ(location->m_pBackground, nullptr);
  EXPECT_TRUE(location->m_decorations.empty());
  EXPECT_TRUE(location->m_lockedTableObjects.empty());
  EXPECT_EQ(location->m_pRefillButton, nullptr);
  EXPECT_EQ(location->GetApparatusSounds(), nullptr);
}

TEST_F(Assembly, TakingAPlacesCoinsMarksThemTakenAndEndsTheWaitOfAGoneCustomer)
{
  Build({Zone("One", "CharSelectionZone", 1, "0;0", "0.2;0.2"), Zone("Two", "CharSelectionZone", 2, "1;0", "0.2;0.2")});
  location->CreateCustomers();
  // Place 1 is a customer who has left with coins waiting: taking them sends the state to idle.
  // Place 2 has paid and keeps its state.
  const struct {
    int place, word, coins, tip, wordAfter;
  } cases[] = {{1, SCustomerState::GONE_COINS_WAITING, 30, 5, SCustomerState::STATE_IDLE},
               {2, SCustomerState::STATE_PAID, 12, 0, SCustomerState::STATE_PAID}};
  for (const auto& c : cases) {
    SCustomerState* record = location->FindCustomerByPlace(c.place);
    record->m_iState = c.word;
    record->m_iCoins = c.coins;
    record->m_iTip = c.tip;
    unsigned coins = 0, tip = 0;
    EXPECT_EQ(location->TakeCustomerCoins(c.place, coins, tip), record);
    EXPECT_EQ(coins, unsigned(c.coins));
    EXPECT_EQ(tip, unsigned(c.tip));
    EXPECT_EQ(record->m_iState, c.wordAfter) << c.place;
    EXPECT_TRUE(record->m_bCoinsTaken);
    // The first call set m_bCoinsTaken, so the second finds nothing to take although the record
    // still exists.
    EXPECT_EQ(location->TakeCustomerCoins(c.place, coins, tip), nullptr) << "a table's coins are taken once";
  }
  // The outputs start at 7 to show that a failed call leaves coins as it was. Two zones make two
  // places, so place 3 is one past the end.
  unsigned coins = 7, tip = 7;
  EXPECT_EQ(location->TakeCustomerCoins(3, coins, tip), nullptr);
  EXPECT_EQ(coins, 7u) << "no place 3";
}

TEST_F(Assembly, TheRefillLayoutBecomesAHiddenRefillPanelOfTheRestaurantsOwnNodes)
{
  Build({Part("Panel", "RefillLayout")});
  EXPECT_EQ(location->m_pRefillPanel, nullptr) << "nodes that make no panel";
  // The location is emptied before its node maker is exchanged, so the second build starts afresh.
  location->Clear();

  location->m_pNodes = &location->m_nodes;
  Build({Part("Panel", "RefillLayout")});
  ASSERT_NE(location->m_pRefillPanel, nullptr);
  EXPECT_EQ(location->m_pRefillPanel->m_pPanel, Root("Panel"));
  EXPECT_FALSE(location->m_pRefillPanel->IsShown());
  EXPECT_FALSE(Root("Panel")->IsVisible());
  location->Clear();
  EXPECT_EQ(location->m_pRefillPanel, nullptr);
}

TEST_F(Assembly, ClearDropsEveryIndexAndItemOutputsAreDistinctDishes)
{
  CIngredient* patty = Ingredient("Patty");
  FakeApparatus* board = Apparatus("Board", patty);
  // The purchase state is set before the active list is rebuilt, and the rebuild comes before the
  // outputs are collected.
  board->m_bBought = false;
  CDish* burger = Dish("Burger", grill, {patty});
  // Burger occurs twice here and once more at the oven, yet is expected once. Patty is an
  // ingredient, not a dish, and is left out.
  grill->outputs = {burger, patty, burger};
  FakeApparatus* oven = Apparatus("Oven");
  oven->outputs = {burger};
  // Entered by hand so that Clear has a dish index to drop.
  location->m_dishIndices.Insert(0, "Burger");
  location->RebuildActiveApparatusList();
  location->CollectItemOutputs();
  EXPECT_EQ(location->m_itemOutputs, (std::vector<COutputItem*>{burger}));
  EXPECT_FALSE(patty->m_bAvailable) << "the board that makes it is locked";

  Build({});
  location->Clear();
  EXPECT_EQ(location->GetDishIndex("Burger"), -1) << "a later restaurant must not find this one's index";
  EXPECT_EQ(location->GetApparatusIndex("Grill"), -1);
  EXPECT_TRUE(location->GetDishes().empty());
  EXPECT_TRUE(location->m_itemOutputs.empty());
}

// A base ingredient two appliances share stays available while either is
// bought, whichever comes last in the list.
TEST_F(Assembly, ASharedBaseIngredientIsAvailableWhileAnyApplianceUsingItIsBought)
{
  CIngredient* shrimp = Ingredient("Shrimp");
  FakeApparatus* cooker = Apparatus("Cooker", shrimp);
  FakeApparatus* fryer = Apparatus("Fryer", shrimp);
  const struct {
    bool cookerBought, fryerBought, available;
  } cases[] = {{true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
  // The same objects go through all four cases. The first two put the unbought appliance last and
  // then first, and the final case shows that availability also goes back from true to false.
  for (const auto& c : cases) {
    cooker->m_bBought = c.cookerBought;
    fryer->m_bBought = c.fryerBought;
    location->RebuildActiveApparatusList();
    location->CollectItemOutputs();
    EXPECT_EQ(shrimp->m_bAvailable, c.available) << c.cookerBought << c.fryerBought;
  }
}

} // namespace

TEST_F(Assembly, RealAppliancesTakeTheirPartsFromTheKitchen)
{
  auto* oven = new NullApparatusKind("Oven", "", 0, game.get(), nullptr);
  // The index is the list's size before AddApparatus, which is the slot the oven is about to take.
  // Swapping the two lines would store an index one too high.
  location->m_apparatusIndices.Insert(int(location->GetApparatusList().size()), "Oven");
  location->AddApparatus(oven);
  location->m_pNodes = &location->m_nodes;
  Build({Object("Sound", 7, "Hum", {{"Apparatus_Loc04", "string", "Oven"}, {"ApparatusSound", "string", "Apparatus_Working"}}),
         Object("Sound", 7, "Ding")});
  EXPECT_EQ(oven->m_lSoundParts, std::vector<IObject*>{Root("Hum")}) << "the appliance was offered its object";
  ASSERT_NE(location->GetApparatusSounds(), nullptr);
  // Asked for the Oven, the list returns Hum, which names that appliance, and not Ding, which
  // belongs to none.
  EXPECT_EQ(location->GetApparatusSounds()->Find("Oven", 1, nullptr, -1), Root("Hum"))
      << "the restaurant's sound list answers the appliances' look-ups";
  std::vector<std::string> kitchen;
  for (Ulmara::ISceneNode* node : location->GetKitchenNodes())
    kitchen.push_back(node->m_sName);
  EXPECT_EQ(kitchen, (std::vector<std::string>{"ApparatusLayout", "ApparatusLayout"}))
      << "the layout node and the render node";
}
