/*
 * Follows batches of soup through a boiler: received, cooked under a lid that closes and opens
 * again, ladled into portions and taken away one portion at a time. SetUp binds the pot's two tap
 * zones, a lid per level and the portion pictures, then registers the Spine events and resets.
 * Receive and CookToTheEnd bring a batch to the done state by calling Update in small steps; a tap
 * on the body then ladles it, which frees the pot for the next batch. Further tests cover lid
 * skins, output scenes, held resources and the colour pulse.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Apparatus/Location23/ovLoc23Boiler.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A tap here ladles a done batch, while a tap on kPotPlace takes a portion that was ladled before.
constexpr Vector2 kPotBody{0.0f, 0.6f};
constexpr Vector2 kPotPlace{0.0f, 0.0f};
constexpr int kLadledEvent = int(EUserEventType::EventApparatusStateChanged);

// Restaurant 23's soup pot: three levels of three portions, cooking 4 s
// (burning 20 s later); each level has a lid whose "Soup_open" and
// "Soup_close" last 1 s and skins named after its level with and without a
// leading zero, and three portion pictures.
class Loc23Boilers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 23;
    LevelledIngredient("Soup", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Pot"}, {"BaseIngredient", "Soup"}}, {{"Ingredient", "Soup"}}};
    Levels(xml, 3, {{"PlaceCount", "3"}, {"CookingTime", "4"}, {"BurnTime", "20"}});
    boiler = Create<CLoc23Boiler>("Loc23Boiler", xml);
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kPotBody, {0.4f, 0.2f}));
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, kPotPlace, {0.2f, 0.2f}));
    for (int level = 0; level < 3; ++level) {
      const std::string number = std::to_string(level);
      // Level 2, for instance, gets a lid with both skins "02lvl" and "2lvl", so a test can tell
      // which spelling the boiler picks.
      lids[level] = Spine("Lid" + number, {{"Soup_open", 1.0f}, {"Soup_close", 1.0f}},
                          {{"ApparatusState", "Active"}}, {{"ApparatusUpgrade", level}},
                          {"0" + number + "lvl", number + "lvl"});
      Bind(lids[level]);
    }
    for (int portion = 1; portion <= 3; ++portion) {
      portions[portion - 1] = Sprite({{"ApparatusPart", "HeapItem"}},
                                     {{"PlaceNR", portion}, {"IngredientUpgrade", 0}, {"ApparatusUpgrade", 0}});
      Bind(portions[portion - 1]);
    }
    boiler->RegisterSpineEvents();
    boiler->RefreshVisuals();
    boiler->ResetAll();
    boiler->RefreshPresentation();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(boiler->BindLayoutObject(object, nullptr)); }
  void Run(float seconds)
  {
    // Quarter seconds are exact in binary, so 1.75 s is met in seven steps without drift, and the
    // tests can check one step before a limit and right on it.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.25f)
      boiler->Update({9.0f, 9.0f}, 0.25f);
  }
  int Stage() { return boiler->FindPlaceNode(1)->GetItemData().m_iCookStage; }
  // A batch from the heap, landed in the pot: its landing frame counts no time.
  bool Receive()
  {
    if (!boiler->ReceiveItemNode(nullptr))
      return false;
    boiler->Update({9.0f, 9.0f}, 0.0f);
    return true;
  }
  // Cooks the batch in the pot until it is done for good.
  bool CookToTheEnd()
  {
    // Gives up after 60 steps, 15 s, so a batch that never gets done makes the test fail and not
    // hang. A normal batch needs about 16 steps for its 4 s, and the cap stays under the 20 s
    // until burning.
    for (int step = 0; step < 60 && !(boiler->m_bLidOpen && Stage() == 2); ++step)
      Run(0.25f);
    return boiler->m_bLidOpen && Stage() == 2;
  }
  bool CookBatch() { return Receive() && CookToTheEnd(); }
  // Lists the visible pictures by number: "12" means that the third one is hidden.
  std::string Portions() const
  {
    std::string shown;
    for (int i = 0; i < 3; ++i)
      if (portions[i]->IsVisible())
        shown += std::to_string(i + 1);
    return shown;
  }
  int Ladled() const
  {
    const std::vector<int> ids = events.Ids();
    return int(std::count(ids.begin(), ids.end(), kLadledEvent));
  }

  CLoc23Boiler* boiler = nullptr;
  L::IObject* lids[3] = {};
  L::IObject* portions[3] = {};
  IItemNode* slot = nullptr;
};

TEST_F(Loc23Boilers, TheLidOpensHalfWayAndTheBatchIsDoneAfterTheSecondHalf)
{
  ASSERT_TRUE(Receive());
  EXPECT_TRUE(boiler->m_bLidClosing);
  EXPECT_TRUE(lids[0]->IsVisible());
  EXPECT_EQ(Track(lids[0], 0), "Soup_close");
  // Seven steps reach 1.75 s, one step short of half the 4 s.
  Run(1.75f);
  EXPECT_FALSE(boiler->m_bLidOpening);
  Run(0.25f);
  EXPECT_TRUE(boiler->m_bLidOpening) << "half way";
  EXPECT_EQ(Stage(), 0);
  EXPECT_EQ(Track(lids[0], 0), "Soup_open");
  // The opening animation plays from 2 s to 3 s; once its 1 s has passed the lid counts as open
  // and is hidden.
  Run(1.0f);
  EXPECT_TRUE(boiler->m_bLidOpen);
  EXPECT_FALSE(lids[0]->IsVisible());
  // Now at 3.75 s. The opening began at 2 s and the second half takes 2 s, so the batch is done at
  // 4 s, and not at 5 s as it would be if counted from the end of the animation.
  Run(0.75f);
  EXPECT_EQ(Stage(), 0);
  Run(0.25f);
  EXPECT_EQ(Stage(), 2) << "the second half counts from the opening";
}

TEST_F(Loc23Boilers, LadlingFillsThePortionsAndATakeLeavesTheLowerOnes)
{
  ASSERT_TRUE(CookBatch());
  EXPECT_EQ(Portions(), "");
  EXPECT_EQ(boiler->OnTap(kPotBody, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(Ladled(), 1);
  EXPECT_EQ(boiler->m_iPortions, 3);
  EXPECT_EQ(Portions(), "123");
  EXPECT_TRUE(boiler->m_bReadyForBatch);

  // Portions go from the top: of "123", picture 3 disappears first.
  EXPECT_EQ(boiler->OnTap(kPotPlace, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, boiler->m_pDragNode);
  EXPECT_EQ(boiler->m_pDragNode->GetItemData().m_iCookStage, 2);
  EXPECT_EQ(Portions(), "12");
  EXPECT_EQ(boiler->m_iPortions, 2);
  // The portion comes back: the pictures again show three.
  boiler->OnItemArrived(1);
  EXPECT_EQ(Portions(), "123");
}

TEST_F(Loc23Boilers, ASecondDoneBatchWithThePortionsFullIsNotLadled)
{
  ASSERT_TRUE(CookBatch());
  ASSERT_EQ(boiler->OnTap(kPotBody, &slot), CApparatus::kTapUsed);
  ASSERT_TRUE(CookBatch());
  // The tap is still used up, though nothing is ladled: the three portions are all waiting and
  // leave no room for more.
  EXPECT_EQ(boiler->OnTap(kPotBody, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(Ladled(), 1) << "no second event";
  EXPECT_EQ(Stage(), 2) << "the batch stays in the pot";
}

TEST_F(Loc23Boilers, AHeapIsRefusedWhileABatchCooksAndServedOnceItIsLadled)
{
  ASSERT_TRUE(Receive());
  EXPECT_FALSE(boiler->ReceiveItemNode(nullptr)) << "cooking";
  ASSERT_TRUE(CookToTheEnd());
  // A batch blocks the pot from its arrival until its ladling, not just until the end of cooking.
  EXPECT_FALSE(boiler->ReceiveItemNode(nullptr)) << "done but not ladled";
  ASSERT_EQ(boiler->OnTap(kPotBody, &slot), CApparatus::kTapUsed);
  EXPECT_TRUE(boiler->ReceiveItemNode(nullptr));
}

TEST_F(Loc23Boilers, TheLidOfLevelTwoTakesItsSkinWithoutALeadingZero)
{
  auto* lid = static_cast<L::CSpineAnimObject*>(lids[2])->GetAnimation();
  ASSERT_NE(lid, nullptr);
  ASSERT_TRUE(boiler->SetUpgradeLevel(2, true));
  boiler->ResetAll();
  EXPECT_STREQ(lid->GetSkinNameCurrent(), "2lvl");
  EXPECT_EQ(boiler->CurrentLid(), lids[2]);
}

// The batch's looks come as scenes per level, their pictures joining the
// pot's place; nothing but the boiler loads them, so it holds the current
// level's while the level runs, and lets them go with the rest.
TEST_F(Loc23Boilers, EachLevelsOutputSceneJoinsThePotAndOnlyTheCurrentLevelsPicturesAreHeld)
{
  // Makes one level's scene, with a raw and a cooked look for the soup; the level is set on the
  // scene and not on the pictures.
  auto looks = [this](const std::string& name, int level) {
    return Scene(name,
                 {Picture(name + "Raw", "Soup", {}, {{"IngredientCondition", "string", "Raw"}}),
                  Picture(name + "Cooked", "Soup", {}, {{"IngredientCondition", "string", "Cooked"}})},
                 {{"ApparatusPart", "string", "Output"}, {"ApparatusUpgrade", "int", std::to_string(level)}});
  };
  L::IObject* first = looks("PotLooks0", 0);
  L::IObject* second = looks("PotLooks1", 1);
  Bind(first);
  Bind(second);
  // Each scene gives way to the pot's place, which draws its pictures marked
  // with the scene's level.
  const CItemData& pot = boiler->FindPlaceNode(1)->GetItemData();
  for (const auto& [scene, level] : {std::pair{first, 0}, std::pair{second, 1}}) {
    EXPECT_FALSE(scene->IsVisible()) << level;
    for (const L::IObject* picture : Children(scene)) {
      // The pictures were made without a level, so the value must have come from their scene
      // during binding.
      EXPECT_EQ(GetPropertyApparatusUpgrade(picture), level) << picture->GetName();
      // Exactly one record per picture: with none the pot could not draw it, with two it would be
      // listed twice.
      EXPECT_EQ(std::count_if(pot.m_objects.begin(), pot.m_objects.end(),
                              [picture](const SItemObject* record) { return record->object == picture; }),
                1)
          << picture->GetName();
    }
  }
  boiler->AcquireResources();
  auto held = [this](const L::IObject* scene) {
    int count = 0;
    // Counts list entries, not distinct pictures, so one held twice would push the result above 2.
    for (const L::IObject* picture : Children(scene))
      count += int(std::count(boiler->m_vecHeldResources.begin(), boiler->m_vecHeldResources.end(), picture));
    return count;
  };
  EXPECT_EQ(held(first), 2);
  EXPECT_EQ(held(second), 0) << "another level's looks";
  boiler->ReleaseResources();
  EXPECT_EQ(held(first), 0);
}

// A batch done for good pulses its boiled picture between the configured
// colour and white, once every 2 / 1.4 seconds.
TEST_F(Loc23Boilers, ADoneBatchPulsesBetweenTheColourAndWhite)
{
  L::IObject* pulse = Sprite({{"ApparatusPart", "ColorEffect"}}, {});
  pulse->SetColor({200, 100, 50, 255});
  Bind(pulse);
  L::IObject* scene = Scene("PulseLooks", {Picture("Boiled", "Soup", {}, {{"IngredientCondition", "string", "Cooked"}})},
                            {{"ApparatusPart", "string", "Output"}, {"ApparatusUpgrade", "int", "0"}});
  Bind(scene);
  L::IObject* boiled = Children(scene).front();
  ASSERT_TRUE(CookBatch());
  ASSERT_EQ(boiler->m_pPulsePart, boiled);
  constexpr float kStep = 1.0f / 28.0f; // 1.4 x kStep = 0.05 of a half swing
  const Ulmara::RGBA start = boiled->GetColor();
  int lowest[3] = {255, 255, 255}, highest[3] = {0, 0, 0};
  // 40 steps of 1/28 s make 1.43 s, which is 2 / 1.4: one whole swing, so both extremes are passed
  // and the end meets the start.
  for (int step = 1; step <= 40; ++step) {
    boiler->Update({9.0f, 9.0f}, kStep);
    const Ulmara::RGBA c = boiled->GetColor();
    const int channels[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
      lowest[i] = std::min(lowest[i], channels[i]);
      highest[i] = std::max(highest[i], channels[i]);
    }
    EXPECT_EQ(c.a, 255);
  }
  EXPECT_NEAR(lowest[0], 200, 2);
  EXPECT_NEAR(lowest[1], 100, 2);
  EXPECT_NEAR(lowest[2], 50, 2);
  for (const int top : highest)
    EXPECT_GE(top, 253);
  // A whole swing later the colour is where it started.
  const Ulmara::RGBA end = boiled->GetColor();
  EXPECT_NEAR(end.r, start.r, 1);
  EXPECT_NEAR(end.g, start.g, 1);
  EXPECT_NEAR(end.b, start.b, 1);
}

TEST_F(Loc23Boilers, ALidOfALevelOutsideZeroToThreeIsLeftOut)
{
  L::IObject* stray = Spine("Lid5", {{"Soup_open"}}, {{"ApparatusState", "Active"}}, {{"ApparatusUpgrade", 5}});
  // Bind expects false for parts that are used as well, so what shows the refusal is the lid
  // array.
  Bind(stray);
  EXPECT_EQ(std::count(boiler->m_aLidSpine.begin(), boiler->m_aLidSpine.end(), stray), 0);
  EXPECT_EQ(boiler->m_aLidSpine[0], lids[0]);
}

} // namespace
