/*
 * Drops layers onto the plates of an assembly table and checks what each plate holds, shows and
 * reports. A tap on the table lays a cake base, Drop offers further items, and a plate takes an
 * item only if it is the next layer of one of the two dishes; the last layer turns the stack into
 * that dish. Other tests cover the hover effect, the bakery's mold statistic and the Spine objects
 * that draw a plate or its spreads. Most start with LayBase, because the dishes begin with the
 * cake base.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/Spine/Bone.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location29/ovLoc29Combiner.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc29Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The bakery's assembly table with two plates side by side at y 0 and its
// table area above them. Cakes are layered bottom up: the cake base the
// table lays, dough, then jam or a second dough.
class Loc29Combiners : public Loc29Kitchen {
protected:
  void SetUp() override
  {
    Loc29Kitchen::SetUp();
    cakeBase = LevelledIngredient("CakeBase", 1, 0);
    dough = LevelledIngredient("Dough", 1, 1);
    jam = LevelledIngredient("RaspberryJam", 1, 2);
    mold = LevelledIngredient("TriangleMold", 1, 3);
    raspberryCake = Layered("RaspberryCake", {cakeBase, dough, jam});
    doubleDough = Layered("DoubleDough", {cakeBase, dough, dough});
    // The supplier offers the same cake base the table lays, and its bought flag decides whether
    // the table may lay it.
    supplier = Add(new CGenericApparatus("BaseHeap", "", 1, game.get(), &dispatcher));
    supplier->m_pcBaseIngredient = cakeBase;
    supplier->m_bBought = true;
    // The heap only serves as the origin of carried items.
    heap = Add(new CGenericApparatus("JamHeap", "", 1, game.get(), &dispatcher));
    Tools::ApparatusXml xml{{{"Name", "Table"}, {"BaseIngredient", "CakeBase"}, {"SpecialBaseIngredient", "CakeBase"}},
                            {{"Dish", "RaspberryCake"}, {"Dish", "DoubleDough"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}});
    table = Create<CLoc29Combiner>("Loc29Combiner", xml);
    table->m_bBought = true;
    table->BindLayoutObject(Area({0.05f, 0.95f}, {1.0f, 0.3f}, {{"ApparatusPart", "SelectionZone"}}), nullptr);
    tableIngredient = Sprite({{"ApparatusPart", "TableIngredient"}}, {{"IngredientUpgrade", 0}});
    table->BindLayoutObject(tableIngredient, nullptr);
    for (int place = 1; place <= 2; ++place) {
      const Vector2 at = Plate(place);
      table->BindLayoutObject(
          Area({at.x + 0.05f, at.y - 0.05f}, {0.4f, 0.4f}, {{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}),
          nullptr);
      table->BindLayoutObject(Layers("Plate" + std::to_string(place), {{"PlaceNR", "int", std::to_string(place)}}),
                              nullptr);
    }
    table->BindLayoutObject(Layers("PlateDrag", {{"ApparatusPart", "string", "DragableItem"}}), nullptr);
    // Events, visuals and reset follow the last bind, so both plates and the drag layout are
    // included.
    table->RegisterSpineEvents();
    table->RefreshVisuals();
    table->ResetAll();
  }

  CDish* Layered(const char* name, std::vector<CIngredient*> layers)
  {
    CDish* dish = Dish(name, layers);
    // Orders count from 1, bottom up: in DoubleDough the base gets 1 and the two dough layers 2
    // and 3. Without distinct orders the two dough entries could not be told apart by position.
    for (size_t i = 0; i < dish->m_components.size(); ++i)
      dish->m_components[i].order = int(i) + 1;
    return dish;
  }
  // A plate's nested layout: a picture per layer, the second dough layer
  // numbered 2.
  L::IObject* Layers(const std::string& name, std::vector<Tools::SLayoutProperty> properties)
  {
    // The name prefix keeps the pictures of the two plates and the drag layout distinct, while the
    // endings stay the same for Shown to search by. Both dough pictures name the same ingredient
    // and differ only in IngredientTypeID, -1 against 2.
    return Scene(name,
                 {Picture(name + "Base", "CakeBase", {{"IngredientUpgrade", 0}, {"IngredientTypeID", -1}}),
                  Picture(name + "Dough1", "Dough", {{"IngredientUpgrade", 0}, {"IngredientTypeID", -1}}),
                  Picture(name + "Dough2", "Dough", {{"IngredientUpgrade", 0}, {"IngredientTypeID", 2}}),
                  Picture(name + "Jam", "RaspberryJam", {{"IngredientUpgrade", 0}, {"IngredientTypeID", -1}})},
                 std::move(properties));
  }
  static Vector2 Plate(int place) { return {place == 1 ? -0.5f : 0.5f, 0.0f}; }
  CItemNode* PlateNode(int place) const { return table->FindPlate(place); }
  // The items come back in the order the plate holds them, so comparing with a list also checks
  // the layering from the bottom up.
  std::vector<COutputItem*> Held(int place) const
  {
    std::vector<COutputItem*> items;
    for (const SItemRecord& record : PlateNode(place)->GetItemData().m_held)
      items.push_back(record.item);
    return items;
  }
  // Matches the end of the name, so "Base" finds "Plate1Base", and the first match decides. A
  // picture that does not exist fails the test, so a misspelt name cannot pass as a hidden
  // picture.
  bool Shown(int place, const std::string& picture) const
  {
    // The name is tested for null first, since building a std::string from a null pointer is
    // undefined.
    for (const SItemObject* record : PlateNode(place)->GetItemData().m_objects)
      if (record->object->GetName() && std::string(record->object->GetName()).ends_with(picture))
        return record->visible;
    ADD_FAILURE() << picture;
    return false;
  }
  // Each call makes a new carried node, so a refused item has no effect on the next drop.
  bool Drop(int place, COutputItem* item) { return table->OnPointerUp(Plate(place), Carried(heap, item)); }
  // One tap lays one base, and with both plates empty it goes to plate 1.
  void LayBase() { ASSERT_EQ(table->OnTap(kTable, nullptr), CApparatus::kTapUsed); }

  static constexpr Vector2 kTable{0.0f, 1.0f};
  CIngredient* cakeBase = nullptr;
  CIngredient* dough = nullptr;
  CIngredient* jam = nullptr;
  CIngredient* mold = nullptr;
  CDish* raspberryCake = nullptr;
  CDish* doubleDough = nullptr;
  CGenericApparatus* supplier = nullptr;
  CGenericApparatus* heap = nullptr;
  CLoc29Combiner* table = nullptr;
  L::CSpriteObject* tableIngredient = nullptr;
};

TEST_F(Loc29Combiners, TheTableLaysItsBaseOnlyOnceItsSupplierIsBought)
{
  struct Case {
    bool bought;
    int tap;
  };
  // The case without a supplier comes first: its tap must leave the plates empty, so that the
  // second tap again finds plate 1 free.
  for (const Case c : {Case{false, CApparatus::kTapNotHandled}, Case{true, CApparatus::kTapUsed}}) {
    supplier->m_bBought = c.bought;
    // The flag was changed directly, so the table's own picture is refreshed before its visibility
    // is checked.
    table->RefreshPresentation();
    EXPECT_EQ(tableIngredient->IsVisible(), c.bought);
    EXPECT_EQ(table->OnTap(kTable, nullptr), c.tap) << c.bought;
    EXPECT_EQ(Held(1), c.bought ? std::vector<COutputItem*>{cakeBase} : std::vector<COutputItem*>{}) << c.bought;
    EXPECT_TRUE(Held(2).empty()) << "one plate per tap";
  }
  EXPECT_TRUE(Shown(1, "Base"));
}

TEST_F(Loc29Combiners, OnlyTheNextLayerIsAcceptedSoJamBeforeDoughIsRefused)
{
  LayBase();
  // Above the base both dishes expect dough, so jam fits neither and the stack stays as it was.
  // After dough, jam completes RaspberryCake.
  EXPECT_FALSE(Drop(1, jam));
  EXPECT_EQ(Held(1), (std::vector<COutputItem*>{cakeBase}));
  ASSERT_TRUE(Drop(1, dough));
  ASSERT_TRUE(Drop(1, jam));
  EXPECT_EQ(PlateNode(1)->GetItemData().m_pOutputItem, raspberryCake);
  EXPECT_EQ(PlateNode(1)->GetItemData().m_iCookStage, 1);
  // The event for the single layer comes last. Combined, sent for the finished dish, lies
  // somewhere before it, so it is searched for in the whole list.
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::CombinedIngredient), "Table", "RaspberryJam", 1}));
  const std::vector<int> ids = events.Ids();
  EXPECT_NE(std::find(ids.begin(), ids.end(), int(EUserEventType::Combined)), ids.end());
}

TEST_F(Loc29Combiners, ASecondLayerOfOneIngredientShowsItsNumberedPicture)
{
  LayBase();
  ASSERT_TRUE(Drop(1, dough));
  // The first dough must show only the unnumbered picture; the one numbered 2 waits for the second
  // layer.
  EXPECT_TRUE(Shown(1, "Dough1"));
  EXPECT_FALSE(Shown(1, "Dough2"));
  ASSERT_TRUE(Drop(1, dough));
  EXPECT_TRUE(Shown(1, "Dough2"));
  EXPECT_EQ(PlateNode(1)->GetItemData().m_pOutputItem, doubleDough);
}

TEST_F(Loc29Combiners, OnlyASingleIngredientThePlateTakesGrowsItWhileHovering)
{
  LayBase();
  L::IObject* layout = PlateNode(1)->GetItemData().m_pOutputObject;
  ASSERT_NE(layout, nullptr);
  // The resting scale is read once, before any hover, and serves as the reference for all the
  // cases.
  const float scale = layout->GetScale().x;
  struct Case {
    std::vector<COutputItem*> carried;
    bool grows;
  };
  // Dough is the next layer and grows the plate by a tenth. Jam alone does not fit yet, and dough
  // with jam on top is refused although its first item would fit, because two items are carried.
  for (const Case& c : {Case{{dough}, true}, Case{{jam}, false}, Case{{dough, jam}, false}}) {
    CItemNode* carried = Carried(heap, c.carried.front());
    for (size_t i = 1; i < c.carried.size(); ++i)
      carried->GetItemData().m_held.push_back({c.carried[i]});
    table->OnPointerMove(Plate(1), carried);
    EXPECT_NEAR(layout->GetScale().x, c.grows ? scale * 1.1f : scale, 1e-5f) << c.carried.size();
    // Moving away has to restore the scale; otherwise the growth would carry over into the next
    // case.
    table->OnPointerMove({3.0f, 3.0f}, carried);
    EXPECT_NEAR(layout->GetScale().x, scale, 1e-5f) << "back once the item leaves";
  }
}

TEST_F(Loc29Combiners, ATriangleMoldCountsOnlyInTheBakery)
{
  for (const int restaurant : {29, 30}) {
    game->m_iCurrentLocation = restaurant;
    Block().levelStatistic3 = 0.0f;
    // AddIngredient is called directly, past the layer check of a drop, because the mold belongs
    // to neither dish.
    table->AddIngredient(PlateNode(2), SItemRecord{mold});
    EXPECT_FLOAT_EQ(Block().levelStatistic3, restaurant == 29 ? 1.0f : 0.0f) << restaurant;
  }
}

TEST_F(Loc29Combiners, ACakeForTheOvenNeverLandsOnAPlateButGoesBackToAnEmptyOne)
{
  // The baked preparation marks the cake as one that still has to go to the oven.
  raspberryCake->m_ePreparation = ITEM_CONDITION_BAKED;
  LayBase();
  CItemNode* carried = Carried(heap, dough);
  // The node carries dough but is already a cake. Plate 1, holding a base, would accept plain
  // dough, so the refusal must come from the cake itself.
  carried->GetItemData().m_pOutputItem = raspberryCake;
  EXPECT_FALSE(table->OnPointerUp(Plate(1), carried)) << "the plate takes dough, but not from a cake";
  EXPECT_EQ(Held(1), (std::vector<COutputItem*>{cakeBase}));
  // The same node is dropped again, so the refusal must have left it intact.
  ASSERT_TRUE(table->OnPointerUp(Plate(2), carried));
  EXPECT_EQ(PlateNode(2)->GetItemData().m_pOutputItem, raspberryCake);
  EXPECT_TRUE(PlateNode(2)->m_bActive);
}

TEST_F(Loc29Combiners, SpineObjectsWithoutAPlateAreIgnoredWithALogLine)
{
  struct Case {
    std::vector<std::pair<const char*, int>> ints;
    bool bound;
  };
  // With two plates only 1 and 2 are valid: a missing number, 0 and 3 are left out, and 2 goes
  // into slot 1, as the slots count from 0.
  const Case cases[] = {{{}, false}, {{{"PlaceNR", 0}}, false}, {{{"PlaceNR", 3}}, false}, {{{"PlaceNR", 2}}, true}};
  int n = 0;
  for (const Case& c : cases) {
    L::CSpineAnimObject* spine = Spine("Spread" + std::to_string(++n), {{"Dough", 0.5f}}, {}, c.ints);
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
    // The result is false even for the object that is stored, so only the log and the slot tell
    // the cases apart.
    EXPECT_FALSE(table->BindLayoutObject(spine, nullptr));
    Platform::System::SetLogSink(nullptr);
    EXPECT_EQ(LogLines().empty(), c.bound) << n;
    EXPECT_EQ(table->m_lPlateSpines[1] == spine, c.bound) << n;
  }
}

TEST_F(Loc29Combiners, ASingleDroppedIngredientSpreadsOnThePlatesSpine)
{
  L::CSpineAnimObject* spine = Spine("Spread", {{"Dough", 0.5f}}, {}, {{"PlaceNR", 1}});
  table->BindLayoutObject(spine, nullptr);
  // The spine is bound after SetUp has finished, so registration and refresh are repeated to
  // include it.
  table->RegisterSpineEvents();
  table->RefreshPresentation();
  EXPECT_FALSE(spine->IsVisible());
  LayBase();
  ASSERT_TRUE(Drop(1, dough));
  EXPECT_TRUE(spine->IsVisible());
  EXPECT_EQ(Track(spine, 0), "Dough");
  // 0.6 s runs past the end of the 0.5 s clip, which is what makes the spine hide.
  table->Update({9.0f, 9.0f}, 0.6f);
  EXPECT_FALSE(spine->IsVisible()) << "it hides itself once spread";
}

// A plate drawn by a Spine object, as the base combiner binds one: the
// carried stack shows each held layer's own picture where the plate stands;
// back on the plate a raw stack plays each carried layer's "%s_Add" on its
// own track, a finished cake is posed at the end of its "%s_Rolled".
TEST_F(Loc29Combiners, ASpinePlateCarriesEachLayersPictureAndPosesItsLayersWhenTheStackComesBack)
{
  L::CSpineAnimObject* spine = Spine("SpinePlate", {{"CakeBase_Add", 0.5f}, {"Dough_Add", 0.5f}, {"RaspberryCake_Rolled"}},
                                     {}, {{"PlaceNR", 1}});
  spine->SetOffset(Plate(1));
  spine->UpdateTransform();
  // A reference to the plate's own data, so the changes below act on the plate itself.
  CItemData& item = PlateNode(1)->GetItemData();
  // Sets the spine as the plate's output by hand and registers it, which makes the instance
  // fetched below available.
  item.m_pOutputObject = spine;
  item.AddSpineObject(spine);
  Ulmara::CSpineAnimation* pose = item.SpineInstance(spine);
  ASSERT_NE(pose, nullptr);
  LayBase();
  ASSERT_TRUE(Drop(1, dough));

  // Picking up moves the stack to the table's drag node, whose pictures come from the "PlateDrag"
  // layout and not from the spine.
  table->PickUpItem(PlateNode(1));
  CItemNode* drag = table->m_pcKindDragNode;
  std::vector<std::string> shown;
  for (const SItemObject* record : drag->GetItemData().m_objects)
    if (record->visible) {
      shown.push_back(record->object->GetName());
      // The pictures are drawn where the plate stands, at x -0.5 for plate 1.
      EXPECT_FLOAT_EQ(record->drawnPosition.x, Plate(1).x) << record->object->GetName();
    }
  EXPECT_EQ(shown, (std::vector<std::string>{"PlateDragBase", "PlateDragDough1"}));
  EXPECT_TRUE(PlateNode(1)->m_bActive) << "the plate keeps its empty picture";

  table->OnItemArrived(1);
  // The layer clips play on the plate's own instance, so the object's own track stays empty.
  EXPECT_EQ(Track(spine, 0), "");
  // Tracks follow the layers from the bottom: the base on track 0, dough on track 1.
  const char* tracks[] = {pose->GetCurrentAnimationName(0), pose->GetCurrentAnimationName(1)};
  EXPECT_STREQ(tracks[0], "CakeBase_Add");
  EXPECT_STREQ(tracks[1], "Dough_Add");

  // Finished, the cake is posed, not played.
  pose->ClearAnimation();
  // Jam completes the cake. The tracks were cleared just before, so a clip found later could not
  // be left over from the raw stack.
  ASSERT_TRUE(Drop(1, jam));
  ASSERT_EQ(item.m_iCookStage, 1);
  table->OnItemArrived(1);
  // No clip runs, yet the root bone is turned to 90 degrees: the pose was applied directly.
  EXPECT_EQ(pose->GetCurrentAnimationName(0), nullptr);
  EXPECT_NEAR(pose->FindBone("root")->rotation, 90.0f, 1e-3f);
}

} // namespace
