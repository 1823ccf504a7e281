/*
 * Drives restaurant 27's combiner plates and its pita heap through taps, drops, level resets and
 * updates, then reads node states, sound counts, animation tracks, log lines and the counters of
 * the save block. SetUp registers two generic appliances as the sources of pita and tzatziki.
 * Plates and Heap create the tested apparatus on demand, so a test calls one of them before it
 * uses combiner or heap. No appliance has mackerel as its base ingredient, which the sound test
 * relies on.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/System/Log.h"
#include "Src/Apparatus/Location27/ovLoc27Combiner.h"
#include "Src/Apparatus/Location27/ovLoc27Heap.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 27's plates (two, at y 0.5) for a gyro of pita, mackerel and
// tzatziki, with a pita heap and a tzatziki maker that supply them.
class Loc27CombinerHeaps : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 27;
    pita = LevelledIngredient("Pita", 3, 0);
    mackerel = LevelledIngredient("Mackerel", 1, 1);
    tzatziki = LevelledIngredient("Tzatziki", 1, 2);
    gyro = Dish("Gyro", {pita, mackerel, tzatziki});
    pitaHeap = Add(new CGenericApparatus("PitaHeap", "", 1, game.get(), &dispatcher));
    pitaHeap->m_pcBaseIngredient = pita;
    maker = Add(new CGenericApparatus("TzatzikiMaker", "", 3, game.get(), &dispatcher));
    maker->m_pcBaseIngredient = tzatziki;
    // Both sources own the drop sound, so the play counts can tell which of them was chosen.
    for (CApparatus* source : {pitaHeap, maker})
      GiveSound(*source, APPARATUS_SOUND_OBJ_DROPED);
  }
  void TearDown() override
  {
    // The pointer flag is global, and the plate lifting test leaves it false.
    g_bMousePointer = true;
    Loc20Kitchen::TearDown();
  }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  CLoc27Combiner* Plates()
  {
    Tools::ApparatusXml xml{{{"Name", "Plates"}, {"BaseIngredient", "Pita"}}, {{"Dish", "Gyro"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}});
    combiner = Create<CLoc27Combiner>("Loc27Combiner", xml);
    // A false result is no refusal: the zones bound here are the ones that later taps and drops
    // hit.
    for (int place = 1; place <= 2; ++place)
      EXPECT_FALSE(combiner->BindLayoutObject(
          Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.4f, 0.4f}), nullptr));
    combiner->RefreshVisuals();
    combiner->ResetAll();
    // The combiner has the drop sound too, so a play on another appliance comes from a choice and
    // not from a lack of sounds here.
    GiveSound(*combiner, APPARATUS_SOUND_OBJ_DROPED);
    return combiner;
  }
  CLoc27Heap* Heap(const std::vector<SpineClip>& clips)
  {
    Tools::ApparatusXml xml{{{"Name", "PitaStack"}, {"BaseIngredient", "Pita"}}};
    Levels(xml, 1, {});
    heap = Create<CLoc27Heap>("Loc27Heap", xml);
    // The counter gives each table a fresh name, Table1, Table2 and so on, since a test may build
    // several heaps in a loop.
    table = Spine("Table" + std::to_string(++built), clips,
                  {{"ApparatusPart", "Table"}}, {});
    EXPECT_FALSE(heap->BindLayoutObject(table, nullptr));
    // The heap's only zone is centred at (2.0, 0.5); the tap test uses that point as a hit and x
    // -2.0 as a miss.
    EXPECT_FALSE(heap->BindLayoutObject(
        Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {2.0f, 0.5f}, {0.4f, 0.4f}), nullptr));
    heap->RefreshVisuals();
    heap->ResetAll();
    return heap;
  }

  CIngredient* pita = nullptr;
  CIngredient* mackerel = nullptr;
  CIngredient* tzatziki = nullptr;
  CDish* gyro = nullptr;
  CGenericApparatus* pitaHeap = nullptr;
  CGenericApparatus* maker = nullptr;
  CLoc27Combiner* combiner = nullptr;
  CLoc27Heap* heap = nullptr;
  L::IObject* table = nullptr;
  int built = 0;
};

TEST_F(Loc27CombinerHeaps, TheCombinersOwnPlateIsNeverDroppedBackOnItsPlates)
{
  Plates();
  // The refusal goes by the node, not by its owner or its dish: in the next test a gyro in a node
  // from Carried, also owned by the combiner, is taken by plate 2.
  CItemNode* own = combiner->m_pcKindDragNode;
  own->GetItemData().SetOutputItem(gyro, true);
  own->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  for (int place : {1, 2})
    EXPECT_FALSE(combiner->OnPointerUp(Spot(place), own)) << place;
  EXPECT_FALSE(combiner->FindPlate(2)->m_bActive);
  // A refused drop must leave the node in the dragged state, so the drag can still end elsewhere.
  EXPECT_EQ(own->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
}

TEST_F(Loc27CombinerHeaps, ADropSoundsOnTheApplianceItCameFrom)
{
  Plates();
  CItemNode& plate = *combiner->FindPlate(1);
  plate.m_bActive = true;
  // Plate 1 starts with pita, the gyro's base, and then takes the tzatziki and the mackerel of the
  // two cases in turn.
  combiner->AddIngredient(&plate, {pita});
  struct Case {
    const char* what;
    CApparatus* owner;
    COutputItem* item;
    int place;
    int makerPlays;
  };
  // The combiner owns both carried nodes, so the owner cannot explain the sound; the maker is
  // found by its base ingredient. Counts add up over the rows: 1 after the tzatziki, and still 1
  // after the mackerel, which has no source.
  const Case cases[] = {
      {"tzatziki of the maker", combiner, tzatziki, 1, 1},
      {"mackerel nobody supplies", combiner, mackerel, 1, 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(combiner->OnPointerUp(Spot(c.place), Carried(c.owner, c.item))) << c.what;
    EXPECT_EQ(Plays(*maker, APPARATUS_SOUND_OBJ_DROPED), c.makerPlays) << c.what;
  }
  EXPECT_EQ(Plays(*pitaHeap, APPARATUS_SOUND_OBJ_DROPED), 0);
  // A dish moved onto an empty plate sounds on the appliance that made it.
  gyro->m_pProducer = maker;
  // Plate 2 was never made active, so it is the empty one. The gyro names the maker as its
  // producer, which raises the maker's count from 1 to 2.
  ASSERT_TRUE(combiner->OnPointerUp(Spot(2), Carried(combiner, gyro)));
  EXPECT_EQ(Plays(*maker, APPARATUS_SOUND_OBJ_DROPED), 2);
}

TEST_F(Loc27CombinerHeaps, APlateIsLiftedByItsPictureWithAMouseAsByTouchAndShowsItsPicturesWhenBack)
{
  Plates();
  // The two pictures differ in part: "Output" belongs to place 1, "DragableItem" to whatever is
  // being carried. Only the second is given the height 0.32 that the lift depends on.
  L::IObject* onPlate =
      Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc27", "Pita"}}, {{"PlaceNR", 1}, {"IngredientUpgrade", 0}});
  L::IObject* carriedPicture = Sprite({{"ApparatusPart", "DragableItem"}, {"Ingredient_Loc27", "Pita"}},
                                      {{"IngredientUpgrade", 0}}, {}, {0.1f, 0.32f});
  for (L::IObject* object : {onPlate, carriedPicture})
    EXPECT_FALSE(combiner->BindLayoutObject(object, nullptr));
  CItemNode& plate = *combiner->FindPlate(1);
  CItemNode* drag = combiner->m_pcKindDragNode;
  for (bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    // The plate's state is set by hand in each round, so that the touch round does not depend on
    // what the mouse round left.
    plate.m_bActive = true;
    plate.m_bTakeable = false;
    plate.GetItemData().m_held.clear();
    combiner->AddIngredient(&plate, {pita});
    // The records start visible, so the hidden state checked at the end must have come back with
    // the carried ones.
    for (SItemObject* record : plate.GetItemData().m_objects)
      record->visible = true;
    IItemNode* slot = nullptr;
    ASSERT_EQ(combiner->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted) << mouse;
    combiner->OnPointerMove({Spot(1).x + 0.2f, Spot(1).y}, nullptr);
    ASSERT_EQ(slot, drag) << mouse;
    EXPECT_FLOAT_EQ(drag->m_grabOffset.x, 0.0f) << mouse;
    // For a picture 0.32 high the lift is 0.08, as the grill's drag test also expects, and a plate
    // adds 0.035, giving 0.115 for mouse and touch alike.
    EXPECT_FLOAT_EQ(drag->m_grabOffset.y, 0.08f + 0.035f) << mouse;
    // The carried picture was hidden on the way: so is the plate's when it
    // comes back.
    for (SItemObject* record : drag->GetItemData().m_objects)
      record->visible = false;
    combiner->OnItemArrived(1);
    EXPECT_TRUE(plate.m_bActive);
    for (const SItemObject* record : plate.GetItemData().m_objects)
      EXPECT_FALSE(record->visible) << mouse;
    drag->Reset();
  }
}

TEST_F(Loc27CombinerHeaps, TheTablePlaysTheFirstAnimationItHasOfTheIngredientAndLevel)
{
  pita->SetUpgradeLevel(2, true);
  struct Case {
    std::vector<SpineClip> clips;
    std::string playing;
  };
  // Level 2 is written "02lvl". The name with the level wins, then the level alone, then the name
  // alone. Row two lists "Pita" first and still plays "02lvl", so the order of the clips does not
  // matter; row three passes over the clip of level 1.
  const Case cases[] = {
      {{{"Pita_02lvl"}, {"02lvl"}, {"Pita"}}, "Pita_02lvl"},
      {{{"Pita"}, {"02lvl"}}, "02lvl"},
      {{{"Pita_01lvl"}, {"Pita"}}, "Pita"},
      {{{"Mackerel"}}, ""},
  };
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  for (const Case& c : cases) {
    Heap(c.clips);
    // Cleared after Heap has built the table, so only lines written by ResetForLevel are counted.
    LogLines().clear();
    heap->ResetForLevel();
    EXPECT_EQ(heap->m_pTableSpine, table);
    EXPECT_EQ(Track(table, 0), c.playing) << c.clips.size();
    EXPECT_EQ(std::count_if(LogLines().begin(), LogLines().end(),
                            [](const std::string& line) { return line.find("PitaStack") != std::string::npos; }),
              c.playing.empty() ? 1 : 0)
        << "a table without any of them says so";
  }
  // The sink outlasts the test unless it is taken out again.
  Platform::System::SetLogSink(nullptr);
}

TEST_F(Loc27CombinerHeaps, RestaurantTwentySevenCountsOnceASecondAndItsTableLoopsWhileALevelRuns)
{
  struct Case {
    int restaurant, phase;
    float perSecond, loops;
  };
  const Case cases[] = {{27, 0, 0.0005f, 1.0f}, {27, 1, 0.0005f, 0.0f}, {20, 0, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    game->m_iCurrentLocation = c.restaurant;
    game->m_iLevelPhase = c.phase;
    // The counters live in the save block, which the rounds share, so each round starts them from
    // zero.
    Block().kitchenCounter = Block().levelStatistic3 = 0.0f;
    Heap({{"Pita_00lvl", 1.0f}});
    heap->ResetForLevel();
    heap->Update({9.0f, 9.0f}, 0.0f);
    EXPECT_FLOAT_EQ(Block().kitchenCounter, c.perSecond) << "the first update after a reset counts";
    heap->Update({9.0f, 9.0f}, 2.5f);
    EXPECT_FLOAT_EQ(Block().kitchenCounter, 2 * c.perSecond) << "once per update";
    heap->Update({9.0f, 9.0f}, 0.0f);
    EXPECT_FLOAT_EQ(Block().kitchenCounter, 3 * c.perSecond) << "the rest of the long frame";
    // The expected 0.5 fits a timer that gains 1 s per count: the first count leaves 1.0, the long
    // frame takes it to -1.5 and its count to -0.5, and the third update counts again and ends at
    // 0.5. Restaurant 20 counts nothing and shows 1.0.
    EXPECT_FLOAT_EQ(heap->m_fStatisticTimer, c.perSecond > 0.0f ? 0.5f : 1.0f);
    // Only restaurant 27 in phase 0 adds a loop; phase 1 stops the loops but not the count per
    // second.
    EXPECT_FLOAT_EQ(Block().levelStatistic3, c.loops) << c.restaurant << " " << c.phase;
  }
  game->m_iLevelPhase = 0;
}

TEST_F(Loc27CombinerHeaps, AClickHeapAimedAtAnAutomaticCookerHandsNothing)
{
  Heap({{"Pita"}});
  auto* cooker = Add(new CGenericApparatus("AutoCooker", "", int(EApparatusKind::AutoCooker), game.get(), &dispatcher));
  heap->m_bClickAction = 1;
  heap->m_pcTarget = cooker;
  EXPECT_EQ(heap->OnTap({2.0f, 0.5f}, nullptr), CApparatus::kTapNotHandled);
  EXPECT_EQ(heap->OnTap({-2.0f, 0.5f}, nullptr), CApparatus::kTapNotHandled) << "a miss";
  // Hit and miss return the same value, so the statistic staying at zero is the further sign that
  // the hit handed nothing over.
  EXPECT_FLOAT_EQ(Block().levelStatistic, 0.0f);
}

} // namespace
