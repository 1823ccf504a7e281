/*
 * Checks an espresso machine whose places first take a cup and then brew drinks on it until its
 * portions are used up. Make() builds the machine, and BindPlace() gives each place its pictures,
 * animations and zones. A cup dropped through OnPointerUp loads the place with as many portions as
 * the helper apparatus has places, and a dropped or delivered milk starts a brew. Run() lets it
 * finish, a tap on the output zone moves the drink to a drag node, and Brew() goes through this
 * whole round. The helper is created in SetUp, ahead of the machines that name it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Apparatus/Location33/ovLoc33EspressoMachine.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovLoc33MultiNode.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The coffee shop's espresso machine (base Shot, two places, 2 s a brew)
// making Latte (Milk, Shot) for the scoop, whose three places give three
// brews a cup. Cups come from a grinder.
class Loc33EspressoMachines : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 33;
    shot = LevelledIngredient("Shot", 1, 0);
    milk = LevelledIngredient("Milk", 1, 1);
    Dish("Latte", {milk, shot});
    // Cups carry the scoop's base, which the machine brews on.
    Tools::ApparatusXml scoopXml{{{"Name", "Scoop"}, {"BaseIngredient", "Shot"}}};
    Levels(scoopXml, 1, {{"PlaceCount", "3"}, {"CookingTime", "1"}});
    Create<CAutoCooker>("Loc33Scoop", scoopXml);
    grinder = Add(new CGenericApparatus("Grinder", "", 5, game.get(), &dispatcher));
    pourResource = LoadSpineResource(TestDir(), "Pour", {{"pour", 0.5f}});
    // The milk outlasts the pour, which must be over for the brew to start.
    drinkResource = LoadSpineResource(TestDir(), "Drinks", {{"Milk", 0.75f}, {"Milk_Shot", 2.0f}});
  }
  // One test switches the global mouse flag off. Restoring it here also works when that test stops
  // early at a failed ASSERT, so later tests are not affected.
  void TearDown() override
  {
    g_bMouseInput = true;
    Loc20Kitchen::TearDown();
  }

  // Places at x 0 and 1, or both at 0 when they overlap.
  void Make(bool overlap = false, bool reverse = false, const char* helper = "Scoop", const char* name = "Espresso")
  {
    // A null helper leaves the attribute out altogether. A test that calls this twice gets a
    // second machine under another name, and the machine pointer then refers to the newer one.
    Tools::ApparatusXml xml{{{"Name", name}, {"BaseIngredient", "Shot"}}, {{"Dish", "Latte"}}};
    if (helper)
      xml.attributes.push_back({"HelperApparatus", helper});
    if (reverse)
      xml.attributes.push_back({"ReverseOutputTake", "true"});
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}});
    machine = Create<CLoc33EspressoMachine>("Loc33EspressoMachine", xml);
    GiveSound(*machine, APPARATUS_SOUND_OBJ_PICKED_UP);
    for (int place = 1; place <= 2; ++place)
      BindPlace(place, overlap ? 0.0f : float(place - 1));
    machine->ResetAll();
  }
  void BindPlace(int place, float x)
  {
    // Place and level are added before the binding, so that the object already carries them when
    // the machine sees it.
    auto bind = [this, place](L::IObject* object) {
      AddInt(*object, "PlaceNR", place);
      AddInt(*object, "ApparatusUpgrade", 0);
      machine->BindLayoutObject(object, nullptr);
    };
    bind(Sprite({{"TargetApparatus", "Scoop"}}, {{"IngredientTypeID", 0}}));
    auto* pour = MakeSpineObject(pourResource);
    objects.emplace_back(pour);
    pour->m_pAnimationName->SetValue("pour");
    AddText(*pour, "TargetApparatus", "Scoop");
    bind(pour);
    auto* drinks = MakeSpineObject(drinkResource);
    objects.emplace_back(drinks);
    AddText(*drinks, "Ingredient_Loc33", "Milk");
    AddInt(*drinks, "IngredientUpgrade", 0);
    bind(drinks);
    // Two inputs lie on the same spot, one for the cup's base and one that names no ingredient, so
    // the tests can drop cups and milk at the same point.
    bind(MeshZone("Input", {x, 0.0f}, "Shot"));
    bind(MeshZone("Input", {x, 0.0f}, nullptr));
    bind(MeshZone("Output", {x, -1.0f}, nullptr));
  }
  // A zone whose mesh is a triangle around its position.
  L::CDummyObject* MeshZone(const char* part, Vector2 at, const char* ingredient)
  {
    L::CDummyObject* zone = Zone(at, {0.4f, 0.4f});
    std::vector<Ulmara::SVertex> mesh(3, Ulmara::SVertex{});
    // The corners are relative to the zone's position, which lies inside the triangle. The mesh
    // spans -0.2 to 0.4, so zones one unit apart do not touch.
    const float corners[3][2] = {{-0.2f, -0.2f}, {0.4f, -0.2f}, {-0.2f, 0.4f}};
    for (int i = 0; i < 3; ++i) {
      mesh[i].x = corners[i][0];
      mesh[i].y = corners[i][1];
    }
    zone->SetMesh(mesh);
    zone->SetOffset(at);
    // Comes after the mesh and the offset, so that the transform takes in both.
    zone->UpdateTransform();
    AddText(*zone, "ApparatusPart", part);
    if (ingredient)
      AddText(*zone, "Ingredient_Loc33", ingredient);
    return zone;
  }
  // Meant for places set apart. On a machine with overlapping places both answer at Input(1) and
  // Output(1), while Input(2) hits neither.
  static Vector2 Input(int place) { return {float(place - 1), 0.0f}; }
  static Vector2 Output(int place) { return {float(place - 1), -1.0f}; }
  CLoc33MultiNode* Place(int place) const { return machine->FindMultiNode(place); }
  // A plain carried shot is refused as an item. This one differs from it in the extra argument 2
  // and in the second visual, the picture that names the scoop as its target.
  CItemNode* Cup()
  {
    CItemNode* cup = Carried(grinder, shot, 2);
    cup->GetItemData().m_pSecondVisual = cupPicture;
    return cup;
  }
  // Frames of 1/8 s, which a float holds exactly, so no rounding adds up: 3.5 s gives 28 frames.
  // The pointer rests on the first place's input.
  void Run(float seconds)
  {
    for (int frame = 0; frame < int(seconds * 8.0f + 0.5f); ++frame)
      machine->Update({0.0f, 0.0f}, 0.125f);
  }
  // Milk on a cup in the place, brewed and taken; true when a latte came out.
  bool Brew(int place)
  {
    if (!machine->OnPointerUp(Input(place), Carried(grinder, milk)))
      return false;
    // Longer than the pour of 0.5 s, the milk of 0.75 s and the brew of 2 s would take one after
    // another, 3.25 s in all.
    Run(3.5f);
    const CItemData& item = Place(place)->GetItemData();
    if (item.m_iCookStage != 2 || !item.m_pOutputItem || std::string(item.m_pOutputItem->GetName()) != "Latte")
      return false;
    IItemNode* slot = nullptr;
    if (machine->OnTap(Output(place), &slot) != CApparatus::kTapDragStarted)
      return false;
    // Marks the taken drink as used, as if it had been served; the frame after it lets the machine
    // act on that before the next milk arrives.
    slot->GetItemData().m_eNodeState = ITEM_NODE_USED;
    Run(0.125f);
    return true;
  }
  static float Scale(const L::IObject* spine) { return AnimationOf(spine)->m_fScaleX; }

  CIngredient* shot = nullptr;
  CIngredient* milk = nullptr;
  CApparatus* grinder = nullptr;
  CLoc33EspressoMachine* machine = nullptr;
  L::IObject* cupPicture = Sprite({{"TargetApparatus", "Scoop"}}, {});
  Ulmara::CResourceBase* pourResource = nullptr;
  Ulmara::CResourceBase* drinkResource = nullptr;
};

TEST_F(Loc33EspressoMachines, ACupBrewsAsOftenAsTheHelpersPlaceCount)
{
  Make();
  ASSERT_EQ(machine->m_lMultiNodes.size(), 2u);
  ASSERT_NE(machine->m_pHelperApparatus, nullptr);
  events.sent.clear();
  // Uses place 2, so that the place number in the event cannot be right merely because the first
  // place is the default.
  ASSERT_TRUE(machine->OnPointerUp(Input(2), Cup()));
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_TRUE(carried->m_bTakeable);
  EXPECT_TRUE(carried->GetItemData().m_held.empty());
  ASSERT_FALSE(events.sent.empty());
  EXPECT_EQ(events.sent.front().id, int(EUserEventType::Placed));
  EXPECT_EQ(events.sent.front().place, 2);
  // Three is the PlaceCount of the scoop; the machine itself has two places.
  EXPECT_EQ(Place(2)->m_iPortions, 3);
  EXPECT_FALSE(machine->OnPointerUp(Input(2), Cup())) << "one cup at a time";
  for (int brew = 1; brew <= 3; ++brew)
    EXPECT_TRUE(Brew(2)) << brew;
  EXPECT_EQ(Place(2)->m_iPortions, 0);
  // Without portions the milk that was accepted three times before is refused, and a new cup is
  // accepted again.
  EXPECT_FALSE(machine->OnPointerUp(Input(2), Carried(grinder, milk))) << "the cup is spent";
  EXPECT_TRUE(machine->OnPointerUp(Input(2), Cup())) << "a new cup goes in";
}

TEST_F(Loc33EspressoMachines, DropsThatNoPlaceTakesAreRefused)
{
  Make();
  // Place 1 is given a cup, so that the drops there fail because of the item and not for want of a
  // cup.
  ASSERT_TRUE(machine->OnPointerUp(Input(1), Cup()));
  struct Case {
    const char* what;
    CItemNode* item;
    Vector2 at;
  };
  CItemNode* notDragged = Carried(grinder, milk);
  notDragged->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
  const Case cases[] = {
      {"milk outside every input", Carried(grinder, milk), {5.0f, 5.0f}},
      {"milk on a place without a cup", Carried(grinder, milk), Input(2)},
      {"the base ingredient as an item", Carried(grinder, shot), Input(1)},
      {"an item that is not dragged", notDragged, Input(1)},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(machine->OnPointerUp(c.at, c.item)) << c.what;
  // A single milk would fit on place 1; the second record is what makes the machine refuse it.
  CItemNode* two = Carried(grinder, milk);
  two->GetItemData().AddItem(SItemRecord{milk, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
  EXPECT_FALSE(machine->OnPointerUp(Input(1), two)) << "two items at once";
}

TEST_F(Loc33EspressoMachines, OverTwoOverlappingPlacesOnlyTheFirstGrowsAndIsRestoredExactly)
{
  Make(true);
  // Both cups are dropped at the same point. A place takes one cup at a time, so the first goes to
  // place 1 and the second to place 2.
  for (int place = 1; place <= 2; ++place)
    ASSERT_TRUE(machine->OnPointerUp(Input(1), Cup())) << place;
  L::IObject* first = Place(1)->GetPourSpine();
  L::IObject* second = Place(2)->GetPourSpine();
  ASSERT_TRUE(first && second && first != second);
  const float before = Scale(first);
  EXPECT_FALSE(machine->OnPointerMove(Input(1), Carried(grinder, milk)));
  EXPECT_FLOAT_EQ(Scale(first), before * 1.1f);
  EXPECT_FLOAT_EQ(Scale(second), before);
  EXPECT_TRUE(machine->m_Highlighted[0]);
  EXPECT_FALSE(machine->m_Highlighted[1]);
  // A second move over the same place must not multiply again, which would give 1.21 times the
  // scale.
  machine->OnPointerMove(Input(1), Carried(grinder, milk));
  EXPECT_FLOAT_EQ(Scale(first), before * 1.1f) << "enlarged once";
  machine->OnPointerMove({5.0f, 5.0f}, Carried(grinder, milk));
  // Compared exactly: dividing the enlarged scale by 1.1 could leave a rounding error, so the old
  // value itself has to come back.
  EXPECT_EQ(Scale(first), before) << "exactly the remembered scale";
  EXPECT_FALSE(machine->m_Highlighted[0]);

  machine->OnPointerMove(Input(1), Carried(grinder, milk));
  machine->RefreshPresentation();
  EXPECT_EQ(Scale(first), before) << "a refresh ends it under a dragged item too";
  EXPECT_FALSE(machine->m_Highlighted[0]);
}

TEST_F(Loc33EspressoMachines, TakingADrinkPlaysNoPickUpSoundAndLiftsNothing)
{
  // Without mouse input a dragged item could be given an offset; the zeros below show that this
  // machine gives none.
  g_bMouseInput = false;
  Make();
  ASSERT_TRUE(machine->OnPointerUp(Input(1), Cup()));
  ASSERT_TRUE(machine->OnPointerUp(Input(1), Carried(grinder, milk)));
  Run(3.5f);
  IItemNode* slot = nullptr;
  // Place 2 has no cup and no drink, so its output does not answer and the slot is not set.
  EXPECT_EQ(machine->OnTap(Output(2), &slot), CApparatus::kTapNotHandled);
  ASSERT_EQ(machine->OnTap(Output(1), &slot), CApparatus::kTapDragStarted);
  ASSERT_EQ(slot, machine->m_pMultiDragNode);
  EXPECT_EQ(Plays(*machine, APPARATUS_SOUND_OBJ_PICKED_UP), 0);
  EXPECT_EQ(machine->m_pMultiDragNode->m_grabOffset.x, 0.0f);
  EXPECT_EQ(machine->m_pMultiDragNode->m_grabOffset.y, 0.0f);
  EXPECT_EQ(slot->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  // The drag node carries the number of the place the drink came from, which is how the tests know
  // whose drink was taken.
  EXPECT_EQ(slot->GetPlaceNumber(), 1);
  EXPECT_TRUE(Place(1)->m_bTakeable);
  EXPECT_FALSE(Place(1)->m_bActive);
  EXPECT_EQ(events.sent.back().id, int(EUserEventType::DragStarted));
}

TEST_F(Loc33EspressoMachines, WithReverseOutputTakeTheHigherOfTwoOverlappingDrinksIsTaken)
{
  for (bool reverse : {false, true}) {
    Make(true, reverse, "Scoop", reverse ? "Reversed" : "Espresso");
    // All four drops go to one point. Place 1 gets the first cup and milk, and as it is then busy,
    // place 2 gets the second pair. Both brew at the same time, so one run finishes them.
    for (int place = 1; place <= 2; ++place) {
      ASSERT_TRUE(machine->OnPointerUp(Input(1), Cup()));
      ASSERT_TRUE(machine->OnPointerUp(Input(1), Carried(grinder, milk)));
    }
    Run(3.5f);
    IItemNode* slot = nullptr;
    // The outputs overlap too, so the tap hits both drinks and the ReverseOutputTake attribute
    // alone decides.
    ASSERT_EQ(machine->OnTap(Output(1), &slot), CApparatus::kTapDragStarted);
    EXPECT_EQ(slot->GetPlaceNumber(), reverse ? 2 : 1) << reverse;
  }
}

TEST_F(Loc33EspressoMachines, ADeliveryGoesToTheFirstCupInPlaceOrder)
{
  Make();
  // No place has a cup yet, so the delivery is lost; the milk is not kept for a cup that comes
  // later.
  machine->ReceiveItem(milk, grinder);
  EXPECT_TRUE(Place(1)->GetItemData().m_held.empty()) << "offered without a cup, and refused";
  EXPECT_TRUE(Place(2)->GetItemData().m_held.empty());
  // The cup goes to place 2 on purpose: the delivery has to pass over the empty place 1.
  ASSERT_TRUE(machine->OnPointerUp(Input(2), Cup()));
  machine->ReceiveItem(milk, grinder);
  EXPECT_EQ(Place(2)->GetItemData().m_held.size(), 1u) << "the only cup";
  ASSERT_TRUE(machine->OnPointerUp(Input(1), Cup()));
  machine->ReceiveItem(milk, grinder);
  EXPECT_EQ(Place(1)->GetItemData().m_held.size(), 1u) << "the first cup";
}

TEST_F(Loc33EspressoMachines, WithoutAHelperNoItemIsACup)
{
  // With no helper there is no place count to take portions from, so the cup that other tests use
  // is refused and the place stays at 0.
  Make(false, false, nullptr);
  EXPECT_EQ(machine->m_pHelperApparatus, nullptr);
  EXPECT_FALSE(machine->OnPointerUp(Input(1), Cup()));
  EXPECT_EQ(Place(1)->m_iPortions, 0);
}

} // namespace
