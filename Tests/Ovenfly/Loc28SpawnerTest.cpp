/*
 * Feeds a milk machine with carried soy portions or starts it directly, then steps time and
 * records which tank animations play. An accepted portion or Activate fills the tank, the places
 * produce, and the tank drains a step for each place that nears its end; a finished place can then
 * be dragged off by a tap. The fixture keeps a soy machine and a fridge as two possible origins of
 * a portion. It tracks one tank, that of the machine built last.
 */
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location28/ovLoc28Activator.h"
#include "Src/Apparatus/Location28/ovLoc28Spawner.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/Loc28Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

// Restaurant 28's milk machine: its body at (0, 1), the input at (0, 2),
// places in a row at y 0 producing for 5 s; the soy machine fills it.
class Loc28MilkMachines : public Loc28Kitchen {
protected:
  void SetUp() override
  {
    Loc28Kitchen::SetUp();
    milk = LevelledIngredient("SoyMilk", 1, 2);
    Tools::ApparatusXml soyXml{{{"Name", "SoyMachine"}, {"BaseIngredient", "Soy"}}, {{"Ingredient", "Soy"}}};
    Levels(soyXml, 1, {{"PlaceCount", "0"}, {"CookingTime", "10"}});
    soyMachine = Create<CLoc28Activator>("Loc28Activator", soyXml);
    // An appliance other than the soy machine, so that a portion can come from the wrong origin.
    fridge = Add(new CGenericApparatus("Fridge", "", 1, game.get(), &dispatcher));
  }
  CLoc28Spawner* Build(int places)
  {
    Tools::ApparatusXml xml{{{"Name", "MilkMachine"}, {"BaseIngredient", "SoyMilk"}}, {{"Ingredient", "SoyMilk"}}};
    Levels(xml, 1, {{"PlaceCount", std::to_string(places)}, {"CookingTime", "5"}});
    auto* machine = Create<CLoc28Spawner>("Loc28Spawner", xml);
    machine->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kBody, {3.0f, 0.6f}), nullptr);
    machine->BindLayoutObject(TapZone(kInput, {{"ApparatusPart", "Input"}}), nullptr);
    for (int place = 1; place <= places; ++place)
      machine->BindLayoutObject(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, Spot(place)), nullptr);
    std::vector<SpineClip> clips;
    // The numbers in a clip name are the fill counts before and after it: "Drain_2_1" takes the
    // tank from 2 to 1. The clips with a 4 serve the machine with four places.
    for (const char* name : {"Fill_0_2", "Fill_0_4", "Drain_2_1", "Drain_1_0", "Drain_2_0", "Drain_4_0", "Drain_4_3",
                             "Drain_3_2"})
      clips.push_back({name, 0.5f});
    // Each Build replaces this pointer, so Run must be given the most recently built machine or it
    // would read another machine's tank.
    tank = Spine("MilkTank" + std::to_string(made++), clips, {}, {{"ApparatusUpgrade", 0}});
    machine->BindLayoutObject(tank, nullptr);
    machine->RefreshVisuals();
    // Events are registered once the tank is bound, and the reset comes last.
    machine->RegisterSpineEvents();
    machine->ResetAll();
    return machine;
  }
  // Places stand half a unit apart: place 1 at x -1, place 2 at -0.5, place 4 at 0.5.
  static Vector2 Spot(int place) { return {-1.0f + float(place - 1) * 0.5f, 0.0f}; }
  // Runs the machine in steps, noting every new tank animation.
  void Run(CLoc28Spawner* machine, float seconds, std::vector<std::string>& played)
  {
    // Steps of 0.1 s are shorter than the 0.5 s clips, so a clip is not stepped over unseen.
    for (float t = 0.0f; t < seconds; t += 0.1f) {
      machine->Update({9.0f, 9.0f}, 0.1f);
      const std::string now = Track(tank, 0);
      // Only a change of name is noted. Passing the same list to a second Run continues it without
      // repeating the clip still on the track, but one clip played twice in a row also appears
      // once.
      if (played.empty() || played.back() != now)
        played.push_back(now);
    }
  }
  int Producing(const CLoc28Spawner* machine) const
  {
    int count = 0;
    for (const CItemNode* node : machine->m_lPlaceNodes)
      count += node->m_pItemData->m_eNodeState == ITEM_NODE_WORKING ? 1 : 0;
    return count;
  }

  static constexpr Vector2 kBody{0.0f, 1.0f};
  static constexpr Vector2 kInput{0.0f, 2.0f};
  CIngredient* milk = nullptr;
  CLoc28Activator* soyMachine = nullptr;
  CApparatus* fridge = nullptr;
  Ulmara::Layout::CSpineAnimObject* tank = nullptr;
  int made = 0;
};

TEST_F(Loc28MilkMachines, APortionIsTakenOnlyFromTheSoyMachineIntoANotFullTank)
{
  struct Case {
    const char* name;
    bool fromSoyMachine;
    bool full;
    bool taken;
  };
  for (const Case& c : {Case{"from the soy machine", true, false, true}, Case{"tank full", true, true, false},
                        Case{"from another appliance", false, false, false}}) {
    CLoc28Spawner* machine = Build(2);
    // With two places a full tank counts 2, so the second case starts with no room for a portion.
    machine->m_nFillCount = c.full ? 2 : 0;
    // The soy machine is shared by the cases, so its flag is cleared to keep an earlier accepted
    // portion from showing through.
    soyMachine->m_bPouring = false;
    // The ingredient is soy in every case; only the appliance it comes from differs.
    CItemNode* portion = Carried(c.fromSoyMachine ? soyMachine : fridge, soy);
    EXPECT_EQ(machine->OnPointerUp(kInput, portion), c.taken) << c.name;
    // A refused portion stays in the dragged state, so it is still being carried; an accepted one
    // is used up and sets the soy machine pouring.
    EXPECT_EQ(portion->GetItemData().m_eNodeState, c.taken ? ITEM_NODE_USED : ITEM_NODE_DRAGGED) << c.name;
    EXPECT_EQ(soyMachine->m_bPouring, c.taken) << c.name;
    // One portion fills the tank completely, from 0 to 2, not by a single step.
    EXPECT_EQ(machine->m_nFillCount, c.full || c.taken ? 2 : 0) << c.name;
  }
}

TEST_F(Loc28MilkMachines, TheTankDrainsAStepAsEachPlaceNearsItsEnd)
{
  struct Case {
    const char* name;
    float headStart; // of place 1's production
    std::vector<std::string> played;
  };
  // With 2 s of head start, place 1 nears its end well before place 2, giving 2 to 1 and then 1 to
  // 0. Without it both arrive in the same update, and one clip covers 2 to 0.
  const Case cases[] = {
      {"one after the other", 2.0f, {"Fill_0_2", "Drain_2_1", "Drain_1_0"}},
      {"both in one frame", 0.0f, {"Fill_0_2", "Drain_2_0"}},
  };
  for (const Case& c : cases) {
    CLoc28Spawner* machine = Build(2);
    machine->Activate();
    std::vector<std::string> played;
    Run(machine, 0.6f, played);
    // The 0.5 s fill clip is over after 0.6 s and both places are working, so the head start goes
    // into a running timer.
    ASSERT_EQ(Producing(machine), 2) << c.name;
    machine->FindPlaceNode(1)->m_fWorkTimer += c.headStart;
    Run(machine, 4.4f, played);
    EXPECT_EQ(played, c.played) << c.name;
    EXPECT_EQ(machine->m_nFillCount, 0) << c.name;
  }
}

TEST_F(Loc28MilkMachines, ATapWithoutAFinishedPlaceIsNotTaken)
{
  CLoc28Spawner* machine = Build(2);
  IItemNode* slot = nullptr;
  EXPECT_EQ(machine->OnTap(kBody, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(slot, nullptr);
  machine->Activate();
  std::vector<std::string> played;
  // 5.8 s covers the 0.5 s fill and the 5 s production, so both places are finished and the higher
  // one, 2, is taken.
  Run(machine, 5.8f, played);
  EXPECT_EQ(machine->OnTap(kBody, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, machine->m_pDragNode);
  EXPECT_EQ(machine->m_pDragNode->m_iPlace, 2);
}

TEST_F(Loc28MilkMachines, EveryPlaceKeepsItsDrainedMark)
{
  CLoc28Spawner* machine = Build(4);
  machine->Activate();
  std::vector<std::string> played;
  // This stays below the 5 s production time, so the marks are set before the places finish.
  Run(machine, 4.8f, played);
  for (int place = 1; place <= 4; ++place)
    EXPECT_TRUE(machine->IsDrained(place)) << place;
  // The four places run in step, so the tank empties in one clip instead of four.
  EXPECT_EQ(played.back(), "Drain_4_0");
}

TEST_F(Loc28MilkMachines, RequestBubblesShowThePicturesOfTheMilksLevel)
{
  CLoc28Spawner* machine = Build(2);
  SRequestVisual visual;
  // The flag level != 0 is false for the one picture that must end up visible and true for the two
  // that must end up hidden, so LayoutDish has to change all three. Level -1 stands for a picture
  // without the property.
  for (int level : {1, 0, -1}) {
    std::vector<std::pair<const char*, int>> ints;
    if (level != -1)
      ints.push_back({"IngredientUpgrade", level});
    visual.records.push_back(
        std::make_unique<SItemObject>(level != 0, Sprite({}, ints), 1, Vector2{0.0f, 0.0f}, Vector2{1.0f, 1.0f}, 0.0f));
  }
  machine->LayoutDish(visual);
  EXPECT_FALSE(visual.records[0]->visible);
  EXPECT_TRUE(visual.records[1]->visible);
  EXPECT_FALSE(visual.records[2]->visible);
}

} // namespace
