/*
 * Follows items through a boiler: hovering, dropping, cooking, burning and being tapped out again.
 * The fixture gives each place its own state parts and effects, while one Spine object is shared
 * with a track for each place. OnPointerMove and OnPointerUp decide what is accepted, Update moves
 * cooking and hover sounds on, and OnTap starts a drag. The tests therefore check the visible
 * part, the track and the effects together with the item's cook stage.
 */
#include <functional>

#include "Src/Apparatus/Location20/ovLoc20Boiler.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A boiler of two places side by side at y 0.5 boiling sushi rolls for 2 s
// (burned 2 s later); a grilled roll needs the grill first. Each place has
// its "Idle", "DraggedOn" and "Active" parts and "Active" and "Burning"
// effects; one Spine object plays the places' tracks.
class Loc20Boilers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    rice = LevelledIngredient("Rice", 1, 0);
    roll = Dish("SushiRoll", {rice});
    grilled = Dish("GrilledRoll", {rice});
    // Makes this dish demand a grilled condition, so even a combined item of it is refused by the
    // boiler.
    grilled->m_ePreparation = ITEM_CONDITION_GRILLED;
    Tools::ApparatusXml xml{{{"Name", "Boiler"}}, {{"Dish", "SushiRoll"}, {"Dish", "GrilledRoll"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "2"}});
    boiler = Create<CLoc20Boiler>("Loc20Boiler", xml);
    for (int id : {APPARATUS_SOUND_OBJ_DRAGED, APPARATUS_SOUND_FINISHED_IDLE})
      GiveSound(*boiler, id);
    // One idle animation and one cooking animation for each place. The places' tracks have the
    // place number as their index, so place 2 plays on track 2.
    spine = Spine("Boiler", {{"00lvl_cooker_idle"}, {"00lvl_cooker_cooking_1"}, {"00lvl_cooker_cooking_2"}}, {},
                  {{"ApparatusUpgrade", 0}});
    Bind(spine);
    for (int place = 1; place <= 2; ++place) {
      Bind(PlaceZone(Spot(place), place));
      parts[place - 1] = BindStateParts(boiler, place);
      for (const char* state : {"Active", "Burning"}) {
        effects[place - 1][state] = Effect({{"ApparatusState", state}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}});
        Bind(effects[place - 1][state]);
      }
    }
    boiler->RefreshVisuals();
    boiler->ResetAll();
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(boiler->BindLayoutObject(object, nullptr)); }
  // Place 1 lies at x -0.5 and place 2 at x 0.5.
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  // A dragged item of that dish and cook stage (1 combined).
  // Which state part shows on the place: I, D, A or - for none.
  std::string State(int place) { return ShownStates(parts[place - 1]); }
  void Run(float seconds)
  {
    // Advances in half-second steps, so 2.5 s makes five updates, with the pointer kept away from
    // both places.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.5f)
      boiler->Update({9.0f, 9.0f}, 0.5f);
  }
  CItemData& Item(int place) { return boiler->FindPlaceNode(place)->GetItemData(); }

  CIngredient* rice = nullptr;
  CDish* roll = nullptr;
  CDish* grilled = nullptr;
  CLoc20Boiler* boiler = nullptr;
  L::IObject* spine = nullptr;
  std::map<std::string, L::IObject*> parts[2];
  std::map<std::string, L::CEffectObject*> effects[2];
  CApparatus* shelf = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc20Boilers, OnlyACombinedItemNeedingNoPreparationHighlightsAndDrops)
{
  struct Case {
    const char* what;
    bool mustBeGrilled;
    int stage;
    bool accepted;
  };
  const Case cases[] = {
      {"combined roll", false, 1, true},
      {"raw roll", false, 0, false},
      {"cooked roll", false, 2, false},
      {"burned roll", false, 3, false},
      {"combined roll that must be grilled", true, 1, false},
  };
  for (const Case& c : cases) {
    // Empties both places, since an accepted roll from the previous case would still occupy place
    // 2.
    boiler->ResetAll();
    CItemNode* dragged = Carried(shelf, c.mustBeGrilled ? grilled : roll, c.stage);
    // The move returns false even when the item is welcome; the highlight shows in the state part,
    // "D" in place of "I".
    EXPECT_FALSE(boiler->OnPointerMove(Spot(2), dragged));
    EXPECT_EQ(State(2), c.accepted ? "D" : "I") << c.what;
    EXPECT_EQ(State(1), "I") << c.what;
    EXPECT_EQ(boiler->OnPointerUp(Spot(2), dragged), c.accepted) << c.what;
    // A refused drop must leave the place inactive, and the checks on cooking below are skipped
    // for it.
    EXPECT_EQ(boiler->FindPlaceNode(2)->m_bActive, c.accepted) << c.what;
    if (!c.accepted)
      continue;
    EXPECT_EQ(State(2), "A");
    EXPECT_EQ(Track(spine, 2), "00lvl_cooker_cooking_2");
    EXPECT_EQ(dragged->GetItemData().m_eNodeState, ITEM_NODE_USED);
    EXPECT_TRUE(Playing(effects[1]["Active"]));
  }
}

TEST_F(Loc20Boilers, EachHoverSoundPlaysAtMostOncePerGapAndAnEarlierRequestIsDropped)
{
  boiler->Update({9.0f, 9.0f}, 0.05f); // the request left by the construction
  // Taken as a baseline because construction may already have played this sound.
  const int before = Plays(*boiler, APPARATUS_SOUND_OBJ_DRAGED);
  CItemNode* dragged = Carried(shelf, roll, 1);
  // Moving on asks for the drag sound and moving off for the finished-idle sound, so one call
  // exercises both.
  auto hoverOnAndOff = [&] {
    boiler->OnPointerMove(Spot(1), dragged);
    boiler->OnPointerMove({9.0f, 9.0f}, dragged);
  };
  hoverOnAndOff();
  boiler->Update({9.0f, 9.0f}, 0.01f);
  EXPECT_EQ(Plays(*boiler, APPARATUS_SOUND_OBJ_DRAGED), before + 1);
  EXPECT_EQ(Plays(*boiler, APPARATUS_SOUND_FINISHED_IDLE), 1);
  hoverOnAndOff(); // within the gap: dropped
  // Together these updates pass 0.025 s without a play, so a request refused within the gap is not
  // made up for later. The next hover sounds again.
  boiler->Update({9.0f, 9.0f}, 0.005f);
  boiler->Update({9.0f, 9.0f}, 0.02f);
  EXPECT_EQ(Plays(*boiler, APPARATUS_SOUND_OBJ_DRAGED), before + 1);
  EXPECT_EQ(Plays(*boiler, APPARATUS_SOUND_FINISHED_IDLE), 1);
  hoverOnAndOff();
  boiler->Update({9.0f, 9.0f}, 0.01f);
  EXPECT_EQ(Plays(*boiler, APPARATUS_SOUND_OBJ_DRAGED), before + 2);
  EXPECT_EQ(Plays(*boiler, APPARATUS_SOUND_FINISHED_IDLE), 2);
}

TEST_F(Loc20Boilers, ACookedPlaceShowsDraggedOnAndLosesItsTrackABurnedOneKeepsItAndBurns)
{
  // Both rolls start together, so place 2 can go on to burn while place 1 is emptied and filled
  // again.
  ASSERT_TRUE(boiler->OnPointerUp(Spot(1), Carried(shelf, roll, 1)));
  ASSERT_TRUE(boiler->OnPointerUp(Spot(2), Carried(shelf, roll, 1)));
  EXPECT_EQ(boiler->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "a combined item is not tapped out";
  // 2.5 s lies past the 2 s of cooking and short of the 4 s at which a roll burns.
  Run(2.5f);
  ASSERT_EQ(Item(1).m_iCookStage, 2);
  EXPECT_EQ(State(1), "D");
  EXPECT_EQ(Track(spine, 1), "");
  EXPECT_TRUE(Playing(effects[0]["Active"]));
  EXPECT_EQ(boiler->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, boiler->m_pDragNode);
  // Place 2 reached cooked at the same time and lost its track too, though nobody tapped it.
  EXPECT_EQ(Track(spine, 2), "");
  // A place that turns burned without passing through cooked keeps its track.
  boiler->OnItemUsed(1);
  // Using the dragged item frees its place, which shows its idle part again and can take a new
  // roll.
  EXPECT_EQ(State(1), "I");
  ASSERT_TRUE(boiler->OnPointerUp(Spot(1), Carried(shelf, roll, 1)));
  // Passes stage 3 directly, jumping from combined to burned. The track is taken away on reaching
  // cooked, so here it goes on playing and the "A" part stays.
  boiler->UpdatePlace(boiler->FindPlaceNode(1), 3);
  EXPECT_EQ(State(1), "A");
  EXPECT_EQ(Track(spine, 1), "00lvl_cooker_cooking_1");
  EXPECT_FALSE(Playing(effects[0]["Active"]));
  EXPECT_TRUE(Playing(effects[0]["Burning"]));
  // Place 2 has now had 5 s in all, past its burning point at 4 s. A burned roll can still be
  // tapped out, but just once.
  Run(2.5f);
  ASSERT_EQ(Item(2).m_iCookStage, 3);
  EXPECT_EQ(boiler->OnTap(Spot(2), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(boiler->OnTap(Spot(2), &slot), CApparatus::kTapNotHandled) << "the place is taken";
}

// Places count from 1, so 0 and -1 name none, and the coordinate asked for comes back as zero.
TEST_F(Loc20Boilers, APartPositionNeedsAPositivePlace)
{
  EXPECT_EQ(boiler->GetPartPosition("Output", 0).x, 0.0f);
  EXPECT_EQ(boiler->GetPartPosition("Output", -1).y, 0.0f);
}

} // namespace
