/*
 * Two appliances of one restaurant are tested here, each with its own fixture. For the maker, the
 * tests write an equipment file, let RegisterSpineEvents read it, start a batch with a tap and
 * check the speed and animation that OnLidAnimationComplete sets. For the wrapper, they check
 * which animation and skin names are picked for an ingredient's level and on which track they
 * play. Both fixtures also check that a picked-up item is lifted equally for mouse and other
 * pointers, and so restore the global pointer flag at the end.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/System/Log.h"
#include "Src/Apparatus/Location27/ovLoc27TzatzikiMaker.h"
#include "Src/Apparatus/Location27/ovLoc27Wrapper.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc20Support.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 27's tzatziki maker over four places at y 0.5, working 6 s
// at each of its three levels; its machine closes in 0.5 s and stirs in a
// 1 s "cooking" animation.
class Loc27TzatzikiMakers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 27;
    LevelledIngredient("Yoghurt", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "TzatzikiMaker"}, {"BaseIngredient", "Yoghurt"}}, {{"Ingredient", "Yoghurt"}}};
    Levels(xml, 3, {{"PlaceCount", "4"}, {"CookingTime", "6"}, {"BurnTime", "99"}});
    maker = Create<CLoc27TzatzikiMaker>("Loc27TzatzikiMaker", xml);
    // One machine object is made per upgrade level and stored in level order, so machines[2] is
    // the picture of level 2.
    for (int level = 0; level < 3; ++level) {
      machines.push_back(Spine("Machine" + std::to_string(level), {{"open", 0.5f}, {"close", 0.5f}, {"cooking", 1.0f}},
                               {}, {{"ApparatusUpgrade", level}}));
      Bind(machines.back());
    }
    // The zone without a place number belongs to the machine itself, while those bound in the loop
    // below carry a number and belong to the places.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kMachine, {1.0f, 0.4f}));
    Bind(Sprite({{"ApparatusPart", "DragableItem"}}, {{"IngredientUpgrade", 0}}, {}, {0.1f, 0.32f}));
    for (int place = 1; place <= 4; ++place)
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.2f, 0.2f}));
    // This runs after the last Bind, so the visuals and the reset see every machine, zone and
    // picture.
    maker->RefreshVisuals();
    maker->ResetAll();
  }
  void TearDown() override
  {
    // The flag is global and outlives the fixture, and the lifting test ends with it false;
    // setting it here keeps that out of the next test.
    g_bMousePointer = true;
    Loc20Kitchen::TearDown();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(maker->BindLayoutObject(object, nullptr)); }
  // Places stand 0.5 apart, from x -0.75 for place 1 to x 0.75 for place 4.
  static Vector2 Spot(int place) { return {-0.75f + 0.5f * float(place - 1), 0.5f}; }
  // The restaurant's equipment file with these upgrades of the maker, after
  // another appliance's; a later entry of the same name is never read.
  void Equipment(std::vector<Tools::XmlAttributes> upgrades)
  {
    // The neighbours carry values that would show in the map if they were read: 9 cycles for level
    // 0 from the grill, or an entry for level 5 from the later one.
    Tools::ApparatusXml other{{{"Name", "Grill"}}, {}, {{{"Level", "0"}, {"StiringCycles", "9"}}}};
    Tools::ApparatusXml own{{{"Name", "TzatzikiMaker"}}, {}, std::move(upgrades)};
    Tools::ApparatusXml later{{{"Name", "TzatzikiMaker"}}, {}, {{{"Level", "5"}, {"StiringCycles", "7"}}}};
    // The file has to be written before RegisterSpineEvents is called, since that call reads it.
    WriteXml("Equipment_Loc27", "Equipment_Loc27.xml",
             Tools::WriteEquipmentXml(
                 {Tools::MakeApparatusNode(other), Tools::MakeApparatusNode(own), Tools::MakeApparatusNode(later)}));
  }
  // The machine's time scale once its lid has closed on a new batch.
  float StirSpeed(int level)
  {
    // The level is set before the reset, and the tap then starts a batch on the machine.
    // OnLidAnimationComplete is called by hand in place of playing the 0.5 s closing clip, and the
    // speed it chose is returned.
    maker->SetUpgradeLevel(level, true);
    maker->ResetForLevel();
    // An EXPECT is used because an ASSERT cannot leave a function that returns a value.
    EXPECT_EQ(maker->OnTap(kMachine, nullptr), CApparatus::kTapUsed) << level;
    maker->OnLidAnimationComplete();
    return maker->m_fLidSpeed;
  }

  static constexpr Vector2 kMachine{0.0f, -0.5f};
  CLoc27TzatzikiMaker* maker = nullptr;
  std::vector<L::IObject*> machines;
};

TEST_F(Loc27TzatzikiMakers, TheLevelsStirringCyclesShareTheRemainingTime)
{
  // The rows cover a plain count, a missing attribute and a level listed twice.
  Equipment({{{"Level", "0"}, {"StiringCycles", "3"}},
             {{"Level", "1"}},
             {{"Level", "2"}, {"StiringCycles", "0"}},
             {{"Level", "2"}, {"StiringCycles", "-2"}}});
  maker->RegisterSpineEvents();
  // Level 1 has no count and gets 1. For level 2 the second row replaces the first, so -2 is
  // stored as it stands and is dealt with only when the speed is worked out.
  EXPECT_EQ(maker->m_mapStiringCycles, (std::map<int, int>{{0, 3}, {1, 1}, {2, -2}}));
  struct Case {
    int level;
    float speed; // 1 s of "cooking" per cycle of the 6 s
  };
  // Three cycles of 1 s within 6 s give 3 / 6 = 0.5. One cycle gives 1 / 6, and the stored -2
  // leads to that same speed, so a count below one stirs once.
  for (const Case& c : {Case{0, 0.5f}, Case{1, 1.0f / 6.0f}, Case{2, 1.0f / 6.0f}})
    EXPECT_FLOAT_EQ(StirSpeed(c.level), c.speed) << c.level;
  EXPECT_EQ(Track(machines[2], 0), "cooking");
  for (int level : {0, 1})
    EXPECT_FALSE(machines[level]->IsVisible()) << "another level's machine";
}

TEST_F(Loc27TzatzikiMakers, EachCycleStartsTheNextWhileTheBatchWorksAndNoneAfterIt)
{
  Equipment({{{"Level", "0"}, {"StiringCycles", "3"}}});
  maker->RegisterSpineEvents();
  ASSERT_FLOAT_EQ(StirSpeed(0), 0.5f);
  Ulmara::CSpineAnimation* machine = AnimationOf(machines[0]);
  // The track is emptied first, so the "cooking" found below can only come from the next call and
  // not from the cycle already playing.
  machine->ClearAnimation();
  maker->OnLidAnimationComplete();
  EXPECT_EQ(Track(machines[0], 0), "cooking") << "the next cycle";
  EXPECT_FLOAT_EQ(maker->m_fLidSpeed, 0.5f) << "at the speed the batch started with";
  // The idle flag is set by hand to stand for a finished batch. With the track emptied again, the
  // same call must now leave it empty.
  maker->m_bIdle = 1;
  machine->ClearAnimation();
  maker->OnLidAnimationComplete();
  EXPECT_EQ(Track(machines[0], 0), "") << "an idle machine stops";
}

TEST_F(Loc27TzatzikiMakers, WithoutTheEquipmentFileEveryBatchStirsOnce)
{
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  // No equipment file has been written in this test. The call must cope with that, leave the map
  // empty and log the file's name once.
  maker->RegisterSpineEvents();
  Platform::System::SetLogSink(nullptr);
  EXPECT_TRUE(maker->m_mapStiringCycles.empty());
  EXPECT_EQ(std::count_if(LogLines().begin(), LogLines().end(),
                          [](const std::string& line) { return line.find("Equipment_Loc27") != std::string::npos; }),
            1);
  // With no entry for the level the speed is that of a single cycle, 1 s spread over 6 s.
  EXPECT_FLOAT_EQ(StirSpeed(0), 1.0f / 6.0f);
}

TEST_F(Loc27TzatzikiMakers, AFinishedItemIsLiftedByItsPictureForEveryPointer)
{
  for (bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    // The reset clears the drag left by the first pass, so the second pass starts from the same
    // state.
    maker->ResetForLevel();
    CItemNode& place = *maker->FindPlaceNode(1);
    // The finished item is set up directly on the node, with stage 2, in place of running a whole
    // batch.
    place.m_bActive = true;
    place.m_bTakeable = false;
    place.GetItemData().m_iCookStage = 2;
    IItemNode* slot = nullptr;
    ASSERT_EQ(maker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted) << mouse;
    // This is an ASSERT because the lines below read through the drag node.
    ASSERT_EQ(slot, maker->m_pDragNode);
    EXPECT_FLOAT_EQ(maker->m_pDragNode->m_grabOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(maker->m_pDragNode->m_grabOffset.y, 0.08f + 0.035f) << mouse;
  }
}

// Restaurant 27's wrapper of two places at y 0.5 above its own zone: a pita,
// then mackerel (at level 1) from its box, make a gyro. Only place 1 has its
// Spine object.
class Loc27Wrappers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 27;
    pita = LevelledIngredient("Pita", 2, 0);
    mackerel = LevelledIngredient("Mackerel", 2, 1);
    // Mackerel stands at level 1 while the pita stays at level 0, so the tests can tell the two
    // levels apart in animation names.
    mackerel->SetUpgradeLevel(1, true);
    Dish("Gyro", {pita, mackerel});
    Tools::ApparatusXml box{{{"Name", "MackerelBox"}, {"BaseIngredient", "Mackerel"}}, {{"Ingredient", "Mackerel"}}};
    Levels(box, 1, {});
    // The box is the appliance the carried mackerel comes from when a test drops it on a place.
    mackerelBox = Create<CHeap>("Heap", box);
    Tools::ApparatusXml xml{{{"Name", "Wrapper"}, {"BaseIngredient", "Pita"}}, {{"Dish", "Gyro"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}});
    wrapper = Create<CLoc27Wrapper>("Loc27Wrapper", xml);
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kTable, {1.6f, 0.4f}));
    Bind(Sprite({{"ApparatusPart", "DragableItem"}}, {{"IngredientUpgrade", 0}}, {}, {0.1f, 0.32f}));
    for (int place = 1; place <= 2; ++place) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.4f, 0.4f}));
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}, {"IngredientUpgrade", 0}}, Spot(place)));
    }
  }
  void TearDown() override
  {
    // The wrap test switches the flag off in its loop, and a failed ASSERT there returns before
    // its last line, so the flag is restored here as well.
    g_bMousePointer = true;
    Loc20Kitchen::TearDown();
  }
  void Build(const std::vector<SpineClip>& clips)
  {
    // The Spine object is made here and not in SetUp, because each test picks its own clips. The
    // counter gives each object a name of its own, and the two skins match pita levels 0 and 1.
    spine = Spine("Wrap" + std::to_string(++built), clips, {}, {{"PlaceNR", 1}},
                  {"Pita_00lvl", "Pita_01lvl"});
    Bind(spine);
    // The object is bound before these calls, so the first reset can already choose its skin.
    wrapper->RefreshVisuals();
    wrapper->ResetAll();
    wrapper->RefreshBreakdownEligibility();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(wrapper->BindLayoutObject(object, nullptr)); }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  std::string Skin() const
  {
    // The current skin name may be null, and a std::string must not be built from a null pointer.
    const char* skin = AnimationOf(spine)->GetSkinNameCurrent();
    return skin ? skin : "";
  }

  static constexpr Vector2 kTable{0.0f, -0.5f};
  CIngredient* pita = nullptr;
  CIngredient* mackerel = nullptr;
  CHeap* mackerelBox = nullptr;
  CLoc27Wrapper* wrapper = nullptr;
  // Null until Build has run, so tests call Build before Skin or Track.
  L::IObject* spine = nullptr;
  int built = 0;
};

TEST_F(Loc27Wrappers, AnAnimationOfTheIngredientsLevelComesBeforeThePlainOne)
{
  struct Case {
    std::vector<SpineClip> clips;
    std::string base, filling, wrapping;
  };
  // In the first case both forms exist and the one with the level wins. In the second, mackerel at
  // level 1 finds only a clip for level 0, which does not fit, so the plain name is taken. In the
  // third nothing fits and no name comes back.
  const Case cases[] = {
      {{{"add_Pita_00lvl"}, {"add_Pita"}, {"add_Mackerel_01lvl"}, {"add_Mackerel"}, {"wrapping_00lvl"}, {"wrapping"}},
       "add_Pita_00lvl", "add_Mackerel_01lvl", "wrapping_00lvl"},
      {{{"add_Pita"}, {"add_Mackerel_00lvl"}, {"add_Mackerel"}, {"wrapping"}}, "add_Pita", "add_Mackerel", "wrapping"},
      {{{"idle"}}, "", "", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const L::IObject* object = Spine("Clips" + std::to_string(++n), c.clips, {}, {});
    EXPECT_EQ(CLoc27Wrapper::FindAnimation(object, "add_", pita), c.base) << n;
    EXPECT_EQ(CLoc27Wrapper::FindAnimation(object, "add_", mackerel), c.filling) << n;
    // Without an ingredient the prefix is the whole name, and the form for level 00 still comes
    // before the plain one.
    EXPECT_EQ(CLoc27Wrapper::FindAnimation(object, "wrapping", nullptr), c.wrapping) << n;
  }
  EXPECT_EQ(CLoc27Wrapper::FindAnimation(nullptr, "add_", pita), "");
}

TEST_F(Loc27Wrappers, APlacePlaysTheAnimationsFoundAndAPickedUpWrapIsLiftedForEveryPointer)
{
  // There is no plain "add_Pita" here, while mackerel has both forms, so each step shows that the
  // name with the level is used.
  Build({{"add_Pita_00lvl", 0.2f}, {"add_Mackerel_01lvl", 0.2f}, {"add_Mackerel", 0.2f}, {"wrapping", 0.5f}});
  ASSERT_EQ(wrapper->OnTap(kTable, nullptr), CApparatus::kTapUsed);
  EXPECT_EQ(Track(spine, 0), "add_Pita_00lvl");
  ASSERT_TRUE(wrapper->OnPointerUp(Spot(1), Carried(mackerelBox, mackerel)));
  // The pita and the mackerel make two held items, hence track 2, which leaves track 0 alone.
  EXPECT_EQ(Track(spine, 2), "add_Mackerel_01lvl") << "on the track of the held count";
  wrapper->Update({9.0f, 9.0f}, 0.3f);
  wrapper->StartWrapping(wrapper->FindPlate(1));
  EXPECT_EQ(Track(spine, 0), "wrapping");
  EXPECT_TRUE(wrapper->m_abWrapping[0]);
  // Six steps of 0.1 s pass the 0.5 s wrapping clip, after which place 1, index 0 in both arrays,
  // counts as wrapped.
  for (int step = 0; step < 6; ++step)
    wrapper->Update({9.0f, 9.0f}, 0.1f);
  ASSERT_TRUE(wrapper->m_abWrapped[0]);
  for (bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    IItemNode* slot = nullptr;
    ASSERT_EQ(wrapper->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted) << mouse;
    EXPECT_FLOAT_EQ(wrapper->m_pcKindDragNode->m_grabOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(wrapper->m_pcKindDragNode->m_grabOffset.y, 0.08f + 0.035f) << mouse;
    // These two calls end the drag of the first pass, so the second can lift the wrap from place 1
    // again.
    wrapper->OnItemArrived(1);
    wrapper->m_pcKindDragNode->Reset();
  }
  g_bMousePointer = true;
}

TEST_F(Loc27Wrappers, TheWrapsWearTheSkinOfTheBaseLevelFromTheSameReset)
{
  Build({{"add_Pita"}});
  EXPECT_EQ(Skin(), "Pita_00lvl") << "from the first reset";
  // The pita gets a further upgrade before level 1 is chosen. The ASSERT on the next line stops
  // the test if that level is not accepted, as the skin check would then mean nothing.
  pita->AddUpgrade({});
  ASSERT_TRUE(pita->SetUpgradeLevel(1, true));
  wrapper->ResetForLevel();
  EXPECT_EQ(Skin(), "Pita_01lvl");
}

} // namespace
