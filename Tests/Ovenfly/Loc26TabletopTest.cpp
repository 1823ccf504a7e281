/*
 * Drives the two-plate tabletop through its pointer calls: OnPointerUp drops a carried node on a
 * plate, while OnTap and OnPointerMove lift a plate's contents again. SetUp makes the ingredients
 * and dishes, Build creates and binds the table, and Plate and Candy put the two sides of a drop
 * into a known state, so Build has to come before them in a test. Merges are judged by the
 * condition numbers of the held records, in order, and by the dish the plate then offers. The last
 * test leaves drops aside and counts resource requests.
 */
#include <memory>
#include <string>
#include <vector>

#include "Src/Apparatus/Location26/ovLoc26Tabletop.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/Loc26Support.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr int kSugarCooked = 2;
// Raw sugar has no constant here: a record written {sugar, 0} is raw. A drop that succeeds turns
// the candy's 2 into 3.
constexpr int kSugarInCandy = 3;

// A tabletop of two plates: a lollipop is sugar in a candy with a stick; a
// twin lollipop is raw sugar with sugar in a candy.
class Loc26Tabletops : public Loc26Kitchen {
protected:
  void SetUp() override
  {
    Loc26Kitchen::SetUp();
    sugar = LevelledIngredient("Sugar", 1, 3);
    stick = LevelledIngredient("Sticks", 1, 4);
    lolly = Dish("StickLollipop", {sugar, stick});
    // Conditions tell the two dishes apart. Sugar at 3 with a stick at 0 makes the lollipop, while
    // sugar at 0 with sugar at 3 makes the twin; the twin's first component keeps its default
    // condition.
    lolly->m_components[0].condition = kSugarInCandy;
    twin = Dish("TwinLollipop", {sugar, sugar});
    twin->m_components[1].condition = kSugarInCandy;
  }
  void TearDown() override
  {
    // The pointer flag is global and one test ends with it false, so it is put back before the
    // next test runs.
    g_bMousePointer = true;
    Loc26Kitchen::TearDown();
  }
  void Build(std::vector<std::pair<std::string, std::string>> flags = {})
  {
    // Flags become attributes of the apparatus itself, beside its name. Build may run several
    // times in one test; table then points at the newest tabletop.
    Tools::XmlAttributes attributes{{"Name", "Tabletop"}};
    for (const auto& flag : flags)
      attributes.push_back(flag);
    Tools::ApparatusXml xml{attributes, {{"Dish", "StickLollipop"}, {"Dish", "TwinLollipop"}}};
    // PlaceCount has to agree with the loop below, which binds one selection zone for each of the
    // places 1 and 2.
    Levels(xml, 1, {{"PlaceCount", "2"}});
    table = Create<CLoc26Tabletop>("Loc26Tabletop", xml);
    for (int n = 1; n <= 2; ++n)
      table->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", n}}, Spot(n), {0.4f, 0.4f}),
                              nullptr);
    table->ResetAll();
  }
  // Plates are numbered from 1: Spot(1) is at x -0.5 and Spot(2) at x 0.5, so zones of size 0.4 do
  // not overlap.
  static Vector2 Spot(int n) { return {-0.5f + float(n - 1), 0.0f}; }
  // The plate already holds these records.
  CItemNode* Plate(int n, std::vector<SItemRecord> held)
  {
    CItemNode* plate = table->FindPlate(n);
    CItemData& item = plate->GetItemData();
    // Old records go first, which lets a test refill the same plate for each of its cases.
    item.m_held.clear();
    for (const SItemRecord& record : held)
      item.AddItem(record);
    // The records were put in without a drop, so the dish and the list of accepted items are
    // brought up to date by hand, after the last record is in.
    table->UpdatePlateDish(plate);
    item.UpdateAcceptedItems();
    // An empty list leaves the plate inactive, which is how the tests below ask for an empty
    // plate.
    plate->m_bActive = !held.empty();
    return plate;
  }
  // A carried item holding these records, in the cook stage.
  CItemNode* Candy(std::vector<SItemRecord> held, int stage)
  {
    // Carried gets no item, and the output item is cleared below, so only the held records and the
    // stage describe this node.
    CItemNode* carried = Carried(supplier, nullptr, stage);
    carried->GetItemData().m_held = std::move(held);
    carried->GetItemData().m_pOutputItem = nullptr;
    return carried;
  }
  static std::vector<int> Conditions(CItemNode* node)
  {
    std::vector<int> conditions;
    for (const SItemRecord& record : node->GetItemData().m_held)
      conditions.push_back(record.condition);
    return conditions;
  }

  CIngredient* sugar = nullptr;
  CIngredient* stick = nullptr;
  CDish* lolly = nullptr;
  CDish* twin = nullptr;
  CLoc26Tabletop* table = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc26Tabletops, ACandysCookedSugarMeetsPlateSugarAsSugarInACandy)
{
  Build();
  Plate(1, {{sugar, 0}});
  CItemNode* candy = Candy({{sugar, kSugarCooked}}, 2);
  ASSERT_TRUE(table->OnPointerUp(Spot(1), candy));
  // The plate held {0} and the candy {2}. The drop appends the candy's sugar as 3, giving {0, 3},
  // which are exactly the twin's two components.
  EXPECT_EQ(Conditions(table->FindPlate(1)), (std::vector<int>{0, kSugarInCandy}));
  EXPECT_EQ(table->FindPlate(1)->GetItemData().m_pOutputItem, twin);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::CombinedIngredient), "Tabletop", "Sugar", 1}));

  // Refused: the candy's sugar goes back to cooked.
  Plate(2, {{sugar, 0}, {sugar, kSugarInCandy}});
  // Plate 2 already holds both sugars of a twin, so neither dish has room for a third one.
  CItemNode* refused = Candy({{sugar, kSugarCooked}}, 2);
  EXPECT_FALSE(table->OnPointerUp(Spot(2), refused));
  EXPECT_EQ(Conditions(refused), (std::vector<int>{kSugarCooked}));
}

TEST_F(Loc26Tabletops, TheSugarRuleNeedsSugarOnBothSidesAllCookedAndAFinishedCandy)
{
  Build();
  struct Case {
    const char* what;
    std::vector<SItemRecord> plate;
    std::vector<SItemRecord> candy;
    int stage;
    bool taken;
  };
  // The first three rows each break one condition: a candy at stage 0, a raw sugar beside the
  // cooked one, a plate with a stick but no sugar. Stage 1 is accepted here and stage 2 in the
  // test above, so both count as finished.
  const Case cases[] = {
      {"raw candy", {{sugar, 0}}, {{sugar, kSugarCooked}}, 0, false},
      {"half-cooked sugar", {{sugar, 0}}, {{sugar, kSugarCooked}, {sugar, 0}}, 2, false},
      {"no sugar on the plate", {{stick, 0}}, {{sugar, kSugarCooked}}, 2, false},
      {"combined candy", {{sugar, 0}}, {{sugar, kSugarCooked}}, 1, true},
  };
  for (const Case& c : cases) {
    Plate(1, c.plate);
    CItemNode* candy = Candy(c.candy, c.stage);
    // Only the size of this list is used. The half-cooked candy goes in as {2, 0} and is expected
    // back as {2, 2}.
    std::vector<int> before = Conditions(candy);
    EXPECT_EQ(table->OnPointerUp(Spot(1), candy), c.taken) << c.what;
    if (!c.taken) {
      // Refused: every sugar of the candy is cooked again.
      EXPECT_EQ(Conditions(candy), std::vector<int>(before.size(), kSugarCooked)) << c.what;
    }
  }
  // Stage 0 refused the sugar candy above, yet a stick at stage 0 is taken, because the rule looks
  // only at carried items with sugar. Sugar at 3 plus the stick completes the lollipop.
  CItemNode* plain = Candy({{stick, 0}}, 0);
  Plate(1, {{sugar, kSugarInCandy}});
  EXPECT_TRUE(table->OnPointerUp(Spot(1), plain)) << "no sugar: the records stay as they are";
  EXPECT_EQ(table->FindPlate(1)->GetItemData().m_pOutputItem, lolly);
}

TEST_F(Loc26Tabletops, AnEmptyPlateTakesItemsOnlyWithOptionalBaseOrDifferentLayout)
{
  struct Case {
    std::vector<std::pair<std::string, std::string>> flags;
    bool taken;
  };
  const Case cases[] = {{{}, false},
                        {{{"BaseIngredientOptional", "true"}}, true},
                        {{{"PlaceDishLayoutDiffers", "true"}}, true}};
  for (const Case& c : cases) {
    // The flags are handed over when the table is created, so each case needs a table of its own.
    // Either flag is enough without the other.
    Build(c.flags);
    Plate(1, {});
    EXPECT_EQ(table->OnPointerUp(Spot(1), Candy({{stick, 0}}, 0)), c.taken)
        << (c.flags.empty() ? "no flag" : c.flags.front().first);
  }
}

TEST_F(Loc26Tabletops, ACarriedItemHoldingNothingFitsTheFirstOpenPlate)
{
  Build({{"BaseIngredientOptional", "true"}});
  Plate(1, {});
  Plate(2, {});
  CItemNode& plate = *table->FindPlate(1);
  // With no records to check, nothing can be refused, so the answer is true.
  EXPECT_TRUE(CLoc26Tabletop::AcceptsAllItems(plate, *Candy({}, 2)));
  plate.GetItemData().m_accepted.clear();
  EXPECT_FALSE(CLoc26Tabletop::AcceptsAllItems(plate, *Candy({{stick, 0}}, 0))) << "a plate that accepts nothing";
  // Plate 1 enters this drop with its accepted list cleared, and the empty candy still lands.
  EXPECT_TRUE(table->OnPointerUp(Spot(1), Candy({}, 2)));
}

TEST_F(Loc26Tabletops, APlatePickedUpSitsExactlyAtThePointer)
{
  Build();
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    CItemNode* plate = Plate(1, {{sugar, kSugarInCandy}, {stick, 0}});
    ASSERT_EQ(table->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
    // The pointer moves 0.1 along both axes after the tap, so the home position checked below has
    // to follow the move and cannot be left over from the tap.
    const Vector2 pointer{Spot(1).x + 0.1f, Spot(1).y + 0.1f};
    table->OnPointerMove(pointer, nullptr);
    CItemNode& drag = *table->m_pcKindDragNode;
    ASSERT_TRUE(drag.m_bActive) << mouse;
    EXPECT_EQ(drag.m_grabOffset.x, 0.0f);
    EXPECT_EQ(drag.m_grabOffset.y, 0.0f);
    EXPECT_FLOAT_EQ(drag.m_home.x, pointer.x);
    EXPECT_FLOAT_EQ(drag.m_home.y, pointer.y);
    EXPECT_EQ(drag.GetItemData().m_pOutputItem, lolly);
    EXPECT_FALSE(plate->m_bActive);
    // Both rounds share one table and one drag node, so the node is released and reset before the
    // other pointer kind is tried.
    table->OnItemReleased(&drag);
    drag.Reset();
  }
}

TEST_F(Loc26Tabletops, AcquiringAndReleasingTwiceLeavesEveryRequestCountAsItWas)
{
  Build();
  // The picture sources keep raw pointers to these resources. Holding each one by unique_ptr keeps
  // its address fixed while the vector grows.
  std::vector<std::unique_ptr<PlainResource>> resources;
  auto withResource = [&](L::CSpriteObject* sprite) {
    resources.push_back(std::make_unique<PlainResource>());
    auto* source = new WhitePicture(nullptr);
    sprite->SetImageSource(source);
    source->SetAsset(resources.back().get());
    return sprite;
  };
  table->BindLayoutObject(withResource(Sprite({{"ApparatusPart", "TableIngredient"}}, {{"ApparatusUpgrade", 0}})), nullptr);
  table->BindLayoutObject(withResource(Sprite({{"ApparatusPart", "TableIngredient"}}, {{"ApparatusUpgrade", 1}})), nullptr);
  location->m_bBuilt = true;
  // The second round shows that a full release leaves the table able to acquire again. Within a
  // round the doubled calls must neither raise the count to 2 nor push it below 0.
  for (int round = 0; round < 2; ++round) {
    table->AcquireResources();
    EXPECT_EQ(resources[0]->m_iRequestCount, 1);
    EXPECT_EQ(resources[1]->m_iRequestCount, 0) << "another level's stock";
    table->AcquireResources();
    EXPECT_EQ(resources[0]->m_iRequestCount, 1) << "held already";
    table->ReleaseResources();
    table->ReleaseResources();
    EXPECT_EQ(resources[0]->m_iRequestCount, 0);
    EXPECT_TRUE(table->m_vecAcquiredObjects.empty());
  }
  location->m_bBuilt = false;
  // The resources are local and die when this function ends, before TearDown, so the objects that
  // refer to them are dropped first.
  objects.clear();
}

} // namespace
