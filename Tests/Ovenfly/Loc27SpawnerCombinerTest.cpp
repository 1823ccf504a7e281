/*
 * These tests drive a machine of four places that supplies and bakes its own pitas. The fixture
 * writes the machine's level data, binds one zone and one picture per place, then resets the
 * machine. A test starts it with RefreshBreakdownEligibility, moves time with Update and acts on
 * places through OnTap, OnPointerUp and OnItemUsed. What happened is read back from the place
 * nodes, the sent events and the sound counts. The pointer given to Update, (9, 9), lies far from
 * every zone.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location27/ovLoc27SpawnerCombiner.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc7Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 27's spawner combiner of four places in a row at y 0.5, each
// baking its own pita for 2 s at level 0 (level 1 has no zones); a jar of
// tzatziki goes on a pita for a gyro.
class Loc27SpawnerCombiners : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    // The base kitchen comes first, because the lines below already use its game object and the
    // helpers that create items and appliances.
    Loc7Kitchen::SetUp();
    game->m_iCurrentLocation = 27;
    pita = LevelledIngredient("Pita", 1, 0);
    tzatziki = LevelledIngredient("Tzatziki", 1, 1);
    gyro = Dish("Gyro", {pita, tzatziki});
    Tools::ApparatusXml xml{{{"Name", "PitaOven"}, {"BaseIngredient", "Pita"}}, {{"Dish", "Gyro"}}};
    // Both levels get four places and a 2 s bake, but the loop below binds zones for level 0 only.
    // That is how a test can reach a level without zones.
    Levels(xml, 2, {{"PlaceCount", "4"}, {"CookingTime", "2"}});
    machine = Create<CLoc27SpawnerCombiner>("Loc27SpawnerCombiner", xml);
    // Plays can then count these two sounds on the machine; the jars get their own drop sound
    // below.
    for (int id : {APPARATUS_SOUND_FINISHED, APPARATUS_SOUND_OBJ_PICKED_UP})
      GiveSound(*machine, id);
    for (int place = 1; place <= 4; ++place) {
      Bind(PlaceZone(place, 0));
      Bind(Part(place, "RenderNode", {0.1f, 0.2f}));
    }
    // Visuals and state are refreshed only after every zone and picture is bound, so the reset
    // works on the complete layout.
    machine->RefreshVisuals();
    machine->ResetAll();
    jars = Add(new CGenericApparatus("Jars", "", 7, game.get(), &dispatcher));
    GiveSound(*jars, APPARATUS_SOUND_OBJ_DROPED);
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    // The carried node was built with the jars pointer, so it is released before the base fixture
    // takes the kitchen down.
    carried.reset();
    Loc7Kitchen::TearDown();
  }
  // Places count from 1 and stand 1.0 apart: place 1 is at x -1.5 and place 4 at x 1.5. The 0.4
  // wide zones therefore never overlap.
  static Vector2 Spot(int place) { return {-1.5f + float(place - 1), 0.5f}; }
  // The binding call is expected to return false for every object, even for a zone the machine
  // leaves out, so its result does not tell whether a zone was taken.
  void Bind(L::IObject* object) { EXPECT_FALSE(machine->BindLayoutObject(object, nullptr)); }
  L::IObject* Part(int place, const char* part, Vector2 size)
  {
    L::CDummyObject* dummy = Zone(Spot(place), size);
    AddText(*dummy, "ApparatusPart", part);
    AddInt(*dummy, "PlaceNR", place);
    return dummy;
  }
  L::IObject* PlaceZone(int place, int level)
  {
    L::IObject* zone = Part(place, "SelectionZone", {0.4f, 0.4f});
    AddInt(*zone, "ApparatusUpgrade", level);
    return zone;
  }
  // The result of FindItemNode is cast and dereferenced without a check, so callers pass a place
  // from 1 to 4.
  CApparatusNode& Place(int place) { return *static_cast<CApparatusNode*>(machine->FindItemNode(place)); }
  // The tests read stage 0 as raw and 2 as cooked.
  int Condition(int place) { return Place(place).GetItemData().m_iCookStage; }
  // Every place cooks a pita.
  void Cooked()
  {
    // One step of 2 s equals the cooking time, so a single Update finishes all four places. The
    // events of that bake are cleared, which leaves a test only those it causes itself.
    machine->RefreshBreakdownEligibility();
    machine->Update({9.0f, 9.0f}, 2.0f);
    for (int place = 1; place <= 4; ++place)
      ASSERT_EQ(Condition(place), 2) << place;
    events.sent.clear();
  }
  CApparatusNode& Carry(CIngredient* item)
  {
    // One node serves every call and is made on first use. A second call overwrites what the first
    // one carried, so only the latest item can be dropped.
    if (!carried)
      carried = std::make_unique<CItemNode>("Carried", jars, true);
    CItemData& data = carried->GetItemData();
    // Clearing first removes the used state and the item an earlier accepted drop left on the
    // node; the new item and the dragged state are set after it.
    data.Clear();
    data.SetOutputItem(item, true);
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_grabOffset = {0.0f, 0.0f};
    return *carried;
  }
  std::vector<int> Ids() const
  {
    // Event and place are packed into one number, event id times ten plus place, so place 2 cooked
    // becomes kCooked * 10 + 2. Other events are skipped and the sending order is kept.
    std::vector<int> ids;
    for (const SentEvent& e : events.sent)
      if (e.id == kCooked || e.id == kDragStarted)
        ids.push_back(e.id * 10 + e.place);
    return ids;
  }

  CIngredient* pita = nullptr;
  CIngredient* tzatziki = nullptr;
  CDish* gyro = nullptr;
  CLoc27SpawnerCombiner* machine = nullptr;
  CGenericApparatus* jars = nullptr;
  // The only object this fixture owns itself; the pointers above are never deleted here.
  std::unique_ptr<CItemNode> carried;
};

TEST_F(Loc27SpawnerCombiners, EveryPlaceGetsARawPitaAndCooksItOnItsOwnTimer)
{
  machine->RefreshBreakdownEligibility();
  for (int place = 1; place <= 4; ++place) {
    EXPECT_EQ(Condition(place), 0) << place;
    ASSERT_EQ(Place(place).GetItemData().m_held.size(), 1u) << place;
    EXPECT_EQ(Place(place).GetItemData().m_held.front().item, pita) << place;
  }
  EXPECT_EQ(machine->m_eCookState, CBatchApparatus::COOK_COOKING);
  machine->Update({9.0f, 9.0f}, 1.5f);
  EXPECT_EQ(Condition(1), 0) << "not yet";
  // Places 2 and 3 are used and refilled half-way.
  machine->Update({9.0f, 9.0f}, 0.5f);
  // 1.5 s and 0.5 s add up to the 2 s bake, so all places are cooked here. Using places 2 and 3
  // then restarts just those two.
  ASSERT_EQ(Condition(2), 2);
  for (int place : {2, 3})
    machine->OnItemUsed(place);
  EXPECT_EQ(machine->m_eCookState, CBatchApparatus::COOK_COOKING);
  for (int place : {2, 3})
    EXPECT_EQ(Condition(place), 0) << "refilled at once";
  events.sent.clear();
  // The first bake has already played this sound, so the later checks count from here.
  const int before = Plays(*machine, APPARATUS_SOUND_FINISHED);
  machine->Update({9.0f, 9.0f}, 1.0f);
  // The refilled pitas are 1 s into their own 2 s. An event here would mean they had kept time
  // from the earlier bake.
  EXPECT_TRUE(Ids().empty());
  machine->Update({9.0f, 9.0f}, 1.0f);
  EXPECT_EQ(Ids(), (std::vector<int>{kCooked * 10 + 2, kCooked * 10 + 3})) << "each its own event, one update";
  EXPECT_EQ(Plays(*machine, APPARATUS_SOUND_FINISHED), before + 2) << "one sound each, none for the finish";
  EXPECT_EQ(machine->m_eCookState, CBatchApparatus::COOK_IDLE) << "finished once nothing is raw";
  machine->Update({9.0f, 9.0f}, 5.0f);
  EXPECT_EQ(Plays(*machine, APPARATUS_SOUND_FINISHED), before + 2);
}

TEST_F(Loc27SpawnerCombiners, ACookedPlaceKeepsItsContentsWhenCookingStartsAgain)
{
  Cooked();
  ASSERT_TRUE(machine->OnPointerUp(Spot(1), &Carry(tzatziki)));
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(Plays(*jars, APPARATUS_SOUND_OBJ_DROPED), 1) << "on the appliance it came from";
  // Using place 4 starts a new bake while place 1 holds a finished pita with its topping, which
  // the restart must not reset.
  machine->OnItemUsed(4);
  EXPECT_EQ(Condition(1), 2);
  EXPECT_EQ(Place(1).GetItemData().m_held.size(), 2u) << "the pita and the tzatziki stay";
  EXPECT_EQ(Condition(4), 0) << "the used place starts over";
  EXPECT_EQ(Place(4).GetItemData().m_held.size(), 1u);
}

TEST_F(Loc27SpawnerCombiners, OnlyATapOnACookedPlaceInsideItsZoneTakesItsItem)
{
  machine->RefreshBreakdownEligibility();
  machine->Update({9.0f, 9.0f}, 2.0f);
  // Two of the four cooked places are spoiled by hand: place 3 becomes raw again and place 2 is
  // disabled, so each has one reason to refuse a tap.
  Place(3).GetItemData().m_iCookStage = 0;
  Place(2).m_bEnabled = false;
  struct Case {
    const char* what;
    Vector2 point;
    int level, result;
  };
  // The order matters. The refused taps come first and start no drag; then place 4 is lifted
  // before place 1, so the second drag has to send the first one back.
  const Case cases[] = {
      {"a raw place", Spot(3), 0, CApparatus::kTapNotHandled},
      {"a disabled place", Spot(2), 0, CApparatus::kTapNotHandled},
      {"outside every zone", {0.0f, -0.5f}, 0, CApparatus::kTapNotHandled},
      {"a level without zones", Spot(1), 1, CApparatus::kTapNotHandled},
      {"the fourth place", Spot(4), 0, CApparatus::kTapDragStarted},
      {"the first place", Spot(1), 0, CApparatus::kTapDragStarted},
  };
  for (const Case& c : cases) {
    machine->SetUpgradeLevel(c.level, true);
    // The slot starts as null for each case, so a refused tap cannot pass with the node of an
    // earlier one.
    IItemNode* slot = nullptr;
    EXPECT_EQ(machine->OnTap(c.point, &slot), c.result) << c.what;
    EXPECT_EQ(slot, c.result == CApparatus::kTapDragStarted ? machine->DragNode() : nullptr) << c.what;
  }
  CApparatusNode* drag = machine->DragNode();
  EXPECT_EQ(drag->m_iPlace, 1);
  EXPECT_TRUE(Place(4).m_bActive) << "the earlier drag came back first";
  EXPECT_EQ(drag->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  EXPECT_FLOAT_EQ(drag->m_grabOffset.y, 0.065f + 0.035f) << "lifted by its picture with a mouse too";
  EXPECT_EQ(Plays(*machine, APPARATUS_SOUND_OBJ_PICKED_UP), 2);
}

TEST_F(Loc27SpawnerCombiners, ZonesOutsideTheFourPlacesAndLevelsAreLeftOutWithALogLine)
{
  LogLines().clear();
  // The sink is a lambda without captures that writes to the shared LogLines list, hence the
  // clearing before it. It is removed again before the checks.
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  // The first two pairs miss the places 1 to 4 on either side, and the last two use place 1 with a
  // level above and below the machine's two. Each should leave one line with the machine's name.
  for (const auto& [place, level] : {std::pair{5, 0}, {0, 0}, {1, 4}, {1, -1}})
    Bind(PlaceZone(place, level));
  Platform::System::SetLogSink(nullptr);
  EXPECT_EQ(std::count_if(LogLines().begin(), LogLines().end(),
                          [](const std::string& line) { return line.find("PitaOven") != std::string::npos; }),
            4);
  machine->RefreshBreakdownEligibility();
  machine->Update({9.0f, 9.0f}, 2.0f);
  IItemNode* slot = nullptr;
  EXPECT_EQ(machine->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted) << "place 1's own zone still works";
}

TEST_F(Loc27SpawnerCombiners, ADropNeedsAZoneThatTakesTheItem)
{
  Cooked();
  EXPECT_FALSE(machine->OnPointerUp({0.0f, -0.5f}, &Carry(tzatziki))) << "outside every zone";
  EXPECT_FALSE(machine->OnPointerUp(Spot(1), &Carry(pita))) << "a second pita is not taken";
  ASSERT_TRUE(machine->OnPointerUp(Spot(2), &Carry(tzatziki)));
  // Place 2 now holds a pita and a tzatziki, all that a gyro is made of. Carry hands over a fresh
  // item, so the refusal comes from the place and not from a used node.
  EXPECT_FALSE(machine->OnPointerUp(Spot(2), &Carry(tzatziki))) << "nor a second tzatziki";
}

} // namespace
