/*
 * Plays drops, blends and takes on a smoothie machine with one blender and follows the fruits from
 * the pointer into the jar or its queue. The first fruit joins the milk in the blender's node, the
 * next waits in m_pPreorderNode, and OnItemUsed moves the waiting one into the jar. Drop releases
 * a fruit on the blender's spot, Run advances the machine, and Held and Layers read the outcome.
 * The machine reports its cooking as frozen throughout, yet the blender's node still blends.
 */
#include <string>
#include <vector>

#include "Src/Apparatus/Location30/ovLoc30Smoothie.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Nodes/ovLoc30SmoothieNode.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

// Restaurant 30's smoothie machine over milk with one blender at (0, 0.5),
// blending for 2 s; a strawberry smoothie may get pineapple on top.
class Loc30SmoothieMachines : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 30;
    // Ingredients come before the dishes made of them, and the dishes before the machine whose XML
    // names them.
    milk = LevelledIngredient("Milk", 1, 0);
    strawberry = LevelledIngredient("Strawberry", 1, 1);
    pineapple = LevelledIngredient("Pineapple", 1, 2);
    berry = Dish("BerrySmoothie", {milk, strawberry});
    Dish("MixSmoothie", {milk, strawberry, pineapple});
    Tools::ApparatusXml xml{{{"Name", "Blender"}, {"BaseIngredient", "Milk"}},
                            {{"Dish", "BerrySmoothie"}, {"Dish", "MixSmoothie"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}, {"CookingTime", "2"}, {"BurnTime", "3"}});
    machine = Create<CLoc30Smoothie>("Loc30SmoothieMachine", xml);
    machine->BindLayoutObject(
        Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 0}}, kSpot, {0.4f, 0.4f}),
        nullptr);
    // Layers reports the visible ones in the order of the blender's records, so its expectations
    // list Strawberry before Pineapple, as bound here.
    for (const char* fruit : {"Strawberry", "Pineapple"})
      for (const char* part : {"Bottom", "Top"})
        machine->BindLayoutObject(Sprite({{"Ingredient_Loc30", fruit}, {"IngredientPart", part}},
                                         {{"PlaceNR", 1}, {"ApparatusUpgrade", 0}}),
                                  nullptr);
    machine->ResetAll();
    heap = Add(new CGenericApparatus("FruitHeap", "", 1, game.get(), &dispatcher));
    blender = machine->FindSmoothieNode(1);
  }
  bool Drop(CIngredient* fruit) { return machine->OnPointerUp(kSpot, Carried(heap, fruit)); }
  // The pointer is parked at (9, 9), far from the blender, so that time passes without touching
  // it.
  void Run(float seconds) { machine->Update({9.0f, 9.0f}, seconds); }
  // The blender's shown fill layers, as "fruit part".
  std::vector<std::string> Layers() const
  {
    std::vector<std::string> shown;
    for (const SItemObject* record : blender->GetItemData().m_objects)
      if (record->visible)
        shown.push_back(std::string(record->object->GetStringPropertyValue("Ingredient_Loc30")) + " " +
                        record->object->GetStringPropertyValue("IngredientPart"));
    return shown;
  }
  // Keeps the order in which the items are held, so comparisons also check that the milk comes
  // first.
  std::vector<const COutputItem*> Held(CItemNode* node) const
  {
    std::vector<const COutputItem*> held;
    for (const SItemRecord& record : node->GetItemData().m_held)
      held.push_back(record.item);
    return held;
  }

  static constexpr Vector2 kSpot{0.0f, 0.5f};
  CIngredient* milk = nullptr;
  CIngredient* strawberry = nullptr;
  CIngredient* pineapple = nullptr;
  CDish* berry = nullptr;
  CLoc30Smoothie* machine = nullptr;
  CApparatus* heap = nullptr;
  CLoc30SmoothieNode* blender = nullptr;
};

TEST_F(Loc30SmoothieMachines, AnIdleBlenderBlendsTheFirstFruitAndQueuesTheSecond)
{
  ASSERT_TRUE(Drop(strawberry));
  EXPECT_EQ(Held(blender), (std::vector<const COutputItem*>{milk, strawberry}));
  EXPECT_EQ(blender->GetItemData().m_pOutputItem, berry);
  EXPECT_EQ(blender->GetItemData().m_eNodeState, ITEM_NODE_PLACED);
  // A short frame lets the blender start on the strawberry before the next fruit arrives.
  Run(0.1f);
  ASSERT_TRUE(Drop(pineapple));
  EXPECT_EQ(Held(blender->m_pPreorderNode), std::vector<const COutputItem*>{pineapple});
  // The pineapple already shows its Top layer while it is still in the queue and not in the jar.
  EXPECT_EQ(Layers(), (std::vector<std::string>{"Strawberry Bottom", "Pineapple Top"}));
  // The jar and its queue are full.
  EXPECT_FALSE(Drop(strawberry));
  EXPECT_EQ(Held(blender->m_pPreorderNode), std::vector<const COutputItem*>{pineapple});
  EXPECT_EQ(Held(blender), (std::vector<const COutputItem*>{milk, strawberry}));
}

// The restaurant's recipes number their components with the milk first;
// the fruits still go into the empty jar and its queue.
TEST_F(Loc30SmoothieMachines, FruitsAfterABaseFirstInTheRecipeAreBlendedAndQueued)
{
  // Numbering starts at 1, so in the mix milk gets 1, strawberry 2 and pineapple 3. The machine is
  // refreshed once both recipes are changed.
  for (CDish* dish : {berry, location->FindDish("MixSmoothie")})
    for (size_t i = 0; i < dish->m_components.size(); ++i)
      dish->m_components[i].order = int(i) + 1;
  machine->RefreshPresentation();
  ASSERT_TRUE(Drop(strawberry));
  EXPECT_EQ(Held(blender), (std::vector<const COutputItem*>{milk, strawberry}));
  EXPECT_EQ(blender->GetItemData().m_eNodeState, ITEM_NODE_PLACED);
  Run(0.1f);
  ASSERT_TRUE(Drop(pineapple));
  EXPECT_EQ(Held(blender->m_pPreorderNode), std::vector<const COutputItem*>{pineapple});
  EXPECT_FALSE(Drop(strawberry));
}

TEST_F(Loc30SmoothieMachines, TheQueuedFruitFollowsWhenTheSmoothieIsTaken)
{
  ASSERT_TRUE(Drop(strawberry));
  Run(0.1f);
  ASSERT_TRUE(Drop(pineapple));
  // Together with the first frame this makes 2.6 s, past the 2 s of blending.
  Run(2.5f);
  ASSERT_EQ(blender->GetItemData().m_iCookStage, 2);
  // A finished dish waits to be taken; its queue stays.
  EXPECT_EQ(Held(blender->m_pPreorderNode), std::vector<const COutputItem*>{pineapple});
  // Taking the smoothie is what empties the queue. The pineapple joins new milk in the jar and is
  // placed for blending, although neither dish here consists of those two alone.
  machine->OnItemUsed(1);
  EXPECT_EQ(Held(blender), (std::vector<const COutputItem*>{milk, pineapple}));
  EXPECT_TRUE(Held(blender->m_pPreorderNode).empty());
  EXPECT_EQ(blender->GetItemData().m_eNodeState, ITEM_NODE_PLACED);
}

TEST_F(Loc30SmoothieMachines, FinishingWithNothingQueuedMarksTheBlenderWaitingUntilTheNextDrop)
{
  ASSERT_TRUE(Drop(strawberry));
  Run(0.1f);
  Run(2.0f);
  ASSERT_EQ(blender->GetItemData().m_iCookStage, 2);
  EXPECT_TRUE(blender->m_bFading);
  Drop(pineapple);
  EXPECT_FALSE(blender->m_bFading);
}

TEST_F(Loc30SmoothieMachines, TheCookersTimersNeverRunSoADoneSmoothieNeverBurns)
{
  EXPECT_TRUE(machine->IsCookingFrozen());
  // Unfreezing does not last: after SetEnabled, and again after RefreshPresentation, the machine
  // reports itself frozen.
  machine->SetCookingFrozen(false);
  machine->SetEnabled(true, -1);
  EXPECT_TRUE(machine->IsCookingFrozen());
  machine->SetCookingFrozen(false);
  machine->RefreshPresentation();
  EXPECT_TRUE(machine->IsCookingFrozen());
  ASSERT_TRUE(Drop(strawberry));
  Run(0.1f);
  Run(2.0f);
  // Five frames of 1 s go beyond the 3 s of burn time. The stage stays at 2 because a done
  // smoothie on a frozen machine drops to idle instead of burning.
  for (int frame = 0; frame < 5; ++frame)
    Run(1.0f);
  EXPECT_EQ(blender->GetItemData().m_iCookStage, 2);
  EXPECT_EQ(blender->GetItemData().m_eNodeState, ITEM_NODE_IDLE);
}

} // namespace
