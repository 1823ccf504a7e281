/*
 * Plays through a cooker whose items cook in two halves with a flip between them. Two taps on the
 * body fill a free place, Update drives the time, the flip starts at half time, and the second
 * half runs once the flip has ended; then the item can be taken, and its picture pulses in colour.
 * SetUp binds the zones, a Spine picture per place, the pulse colour and the input picture before
 * it registers Spine events and resets. RunFlip must follow a Run that reaches half time, or it
 * reports false.
 */
#include <algorithm>
#include <string>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Apparatus/Location23/ovLoc23Cooker.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr Vector2 kGrillBody{0.0f, 0.6f};

// Restaurant 23's flip cooker of two places frying patties: each place a
// Spine picture with "cooking", "flip" (1 s), "cooked" and "burned";
// cooking takes 10 s, burning 20 s more. The pulse colour is (200, 100, 50).
class Loc23Cookers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 23;
    patty = LevelledIngredient("Patty", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "FlipGrill"}, {"BaseIngredient", "Patty"}}, {{"Ingredient", "Patty"}}};
    xml.extra = {Tools::MakeInputNode({"Patty"})};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "10"}, {"BurnTime", "20"}});
    cooker = Create<CLoc23Cooker>("Loc23Cooker", xml);
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kGrillBody, {0.4f, 0.2f}));
    for (int place = 1; place <= 2; ++place) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.2f, 0.2f}));
      pictures[place - 1] = Spine("Patty" + std::to_string(place),
                                  {{"cooking"}, {"flip", 1.0f}, {"cooked"}, {"burned"}}, {}, {{"PlaceNR", place}});
      Bind(pictures[place - 1]);
    }
    L::IObject* pulse = Sprite({{"ApparatusPart", "ColorEffect"}}, {});
    pulse->SetColor({200, 100, 50, 255});
    Bind(pulse);
    input = Sprite({{"ApparatusPart", "Input"}, {"Ingredient_Loc23", "Patty"}}, {{"IngredientUpgrade", 0}});
    Bind(input);
    cooker->RegisterSpineEvents();
    cooker->RefreshVisuals();
    cooker->ResetAll();
    cooker->RefreshPresentation();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(cooker->BindLayoutObject(object, nullptr)); }
  // Place 1 lies at x -0.3 and place 2 at 0.3, so zones 0.2 wide do not touch.
  static Vector2 Spot(int place) { return {-0.9f + 0.6f * float(place), 0.0f}; }
  // Two taps on the body: the input shows, then goes onto a free place,
  // where it lands in a frame that counts no cooking time.
  void Fill()
  {
    ASSERT_EQ(cooker->OnTap(kGrillBody, &slot), CApparatus::kTapNotHandled);
    ASSERT_EQ(cooker->OnTap(kGrillBody, &slot), CApparatus::kTapUsed);
    cooker->Update({9.0f, 9.0f}, 0.0f);
  }
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.25f)
      cooker->Update({9.0f, 9.0f}, 0.25f);
  }
  // Runs until the place's flip has played; false when it never ends.
  bool RunFlip(int place)
  {
    // At most 20 steps, 5 s, for a flip that lasts 1 s. The loop stops at once if no flip is
    // pending, so the second-half flag is needed to tell a finished flip from one that never
    // started.
    for (int step = 0; step < 20 && cooker->m_aFlipPending[place - 1]; ++step)
      Run(0.25f);
    return !cooker->m_aFlipPending[place - 1] && cooker->m_aSecondHalf[place - 1];
  }
  int Stage(int place) { return cooker->FindPlaceNode(place)->GetItemData().m_iCookStage; }

  CIngredient* patty = nullptr;
  CLoc23Cooker* cooker = nullptr;
  L::IObject* pictures[2] = {};
  L::IObject* input = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc23Cookers, TheFlipComesAtHalfTimeAndTheItemIsCookedHalfTimeAfterTheFlipEnds)
{
  struct Case {
    int location;
    float counted; // word 1343 of that restaurant after one flip
  };
  for (const Case c : {Case{23, 1.0f}, Case{24, 0.0f}}) {
    game->m_iCurrentLocation = c.location;
    // The first case leaves a cooked patty behind; the reset clears place 1, which Fill and the
    // checks count on.
    cooker->ResetAll();
    game->GetLocationSave(c.location)->levelStatistic = 0.0f;
    Fill();
    // One step short of 5 s, half of the 10 s cooking time.
    Run(4.75f);
    EXPECT_FALSE(cooker->m_aFlipPending[0]) << c.location;
    Run(0.25f);
    EXPECT_TRUE(cooker->m_aFlipPending[0]) << c.location;
    EXPECT_EQ(Stage(1), 0) << "Raw again";
    EXPECT_EQ(Track(pictures[0], 0), "flip");
    // One flip counts 1 in restaurant 23 and nothing in 24, though the cooking itself runs the
    // same in both.
    EXPECT_EQ(game->GetLocationSave(c.location)->levelStatistic, c.counted) << c.location;
    ASSERT_TRUE(RunFlip(1));
    EXPECT_FLOAT_EQ(cooker->m_fDurationOverride, 5.0f);
    Run(4.75f);
    EXPECT_EQ(Stage(1), 0) << "the second half counts from the end of the flip";
    Run(0.25f);
    EXPECT_EQ(Stage(1), 2) << c.location;
    EXPECT_EQ(Track(pictures[0], 0), "cooked");
  }
}

TEST_F(Loc23Cookers, AnItemCannotBePickedUpInEitherHalfButOnceCookedOrBurned)
{
  Fill();
  Run(2.0f);
  EXPECT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "first half";
  // Together with the 2 s above this makes 5 s, where the flip starts.
  Run(3.0f);
  ASSERT_TRUE(cooker->m_aFlipPending[0]);
  EXPECT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "flipping";
  ASSERT_TRUE(RunFlip(1));
  Run(2.0f);
  EXPECT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "second half";
  Run(3.0f);
  ASSERT_EQ(Stage(1), 2);
  EXPECT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, cooker->m_pDragNode);
  EXPECT_EQ(cooker->m_pDragNode->GetItemData().m_iCookStage, 2);
  EXPECT_FALSE(pictures[0]->IsVisible());
  EXPECT_TRUE(cooker->FindPlaceNode(1)->m_bTakeable) << "the place is free again";

  // A burned item always can be taken.
  cooker->OnItemUsed(1);
  Fill();
  // Moves the new patty straight to burned instead of running through both halves, the flip and 20
  // s of burning. The stage is written by hand next to it, and the tap below depends on the patty
  // counting as burned.
  cooker->UpdatePlace(cooker->FindPlaceNode(1), 3);
  cooker->FindPlaceNode(1)->GetItemData().m_iCookStage = 3;
  EXPECT_EQ(Track(pictures[0], 0), "burned");
  EXPECT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
}

// The drag node draws the taken item's picture at the pointer; the picture's
// own layout object stays hidden, or the kitchen would draw it a second
// time where the layout put it.
TEST_F(Loc23Cookers, ATakenItemIsDrawnByTheDragNodeWhileItsLayoutPictureStaysHidden)
{
  L::IObject* carried = Sprite({{"ApparatusPart", "DragableItem"}, {"Ingredient_Loc23", "Patty"},
                                {"IngredientCondition", "Cooked"}},
                               {{"IngredientUpgrade", 0}});
  // A patty on the grill is drawn by its place's Spine picture; this one is for the carried,
  // cooked patty and stays hidden in the layout.
  Bind(carried);
  cooker->RefreshVisuals();
  EXPECT_FALSE(carried->IsVisible());
  Fill();
  Run(5.0f);
  ASSERT_TRUE(RunFlip(1));
  Run(5.0f);
  ASSERT_EQ(Stage(1), 2);
  ASSERT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  const CItemData::ObjectList& shown = cooker->m_pDragNode->GetItemData().m_objects;
  const auto record =
      std::find_if(shown.begin(), shown.end(), [carried](const SItemObject* r) { return r->object == carried; });
  ASSERT_NE(record, shown.end());
  // The record has a visible flag of its own, separate from the layout object's, which is how one
  // picture can be drawn by the node and be hidden in the kitchen.
  EXPECT_TRUE((*record)->visible) << "the drag node draws the cooked picture";
  EXPECT_FALSE(carried->IsVisible()) << "the kitchen does not draw it too";
}

TEST_F(Loc23Cookers, ACookedItemPulsesBetweenTheColourAndWhiteEvery1Point6Seconds)
{
  Fill();
  Run(5.0f);
  ASSERT_TRUE(RunFlip(1));
  Run(5.0f);
  ASSERT_EQ(Stage(1), 2);
  const Ulmara::RGBA start = pictures[0]->GetColor();
  int lowest = 255, highest = 0;
  // 32 steps of 0.05 s make 1.6 s, one full period, so from any starting point the pulse passes
  // both extremes and returns to its first colour.
  for (int step = 0; step < 32; ++step) {
    cooker->Update({9.0f, 9.0f}, 0.05f);
    lowest = std::min<int>(lowest, pictures[0]->GetColor().r);
    highest = std::max<int>(highest, pictures[0]->GetColor().r);
    EXPECT_EQ(pictures[0]->GetColor().a, 255);
  }
  EXPECT_NEAR(lowest, 200, 1);
  EXPECT_NEAR(highest, 255, 1);
  const Ulmara::RGBA end = pictures[0]->GetColor();
  EXPECT_NEAR(end.g, start.g, 2) << "a whole period later";
  EXPECT_NEAR(end.b, start.b, 2);
}

TEST_F(Loc23Cookers, TheFirstTapShowsTheInputAndASecondOneWithEveryPlaceBusyKeepsIt)
{
  // Hidden by hand, so the tap must be what shows it.
  input->SetVisible(false);
  events.sent.clear();
  EXPECT_EQ(cooker->OnTap(kGrillBody, &slot), CApparatus::kTapNotHandled);
  EXPECT_TRUE(input->IsVisible());
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kCombinedIngredient, "FlipGrill", "Patty", -1}}));
  EXPECT_EQ(cooker->OnTap(kGrillBody, &slot), CApparatus::kTapUsed);
  EXPECT_FALSE(input->IsVisible());
  // The patty above took place 1, so this one takes place 2 and the grill is full.
  Fill();
  EXPECT_EQ(cooker->OnTap(kGrillBody, &slot), CApparatus::kTapNotHandled);
  // A second tap otherwise lays the patty down and hides the input; with no free place it is not
  // handled and the input waits.
  EXPECT_EQ(cooker->OnTap(kGrillBody, &slot), CApparatus::kTapNotHandled) << "no free place";
  EXPECT_TRUE(cooker->m_bInputShown);
  EXPECT_TRUE(input->IsVisible());
}

TEST_F(Loc23Cookers, ASpineOfAnotherPlaceIsLeftToTheGenericCooker)
{
  L::IObject* fourth = Spine("Patty4", {{"cooking"}}, {}, {{"PlaceNR", 4}});
  Bind(fourth);
  // Place 4 does not exist on a grill of two, so its picture gets no slot of its own but is kept
  // in the list of upgrade parts.
  EXPECT_EQ(cooker->PlacePicture(4), nullptr);
  EXPECT_NE(std::find(cooker->m_lUpgradeParts.begin(), cooker->m_lUpgradeParts.end(), fourth),
            cooker->m_lUpgradeParts.end());
}

} // namespace
