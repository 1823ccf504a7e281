/*
 * Drives a rice cooker through taps and simulated time, and checks its lid animation, the portions
 * it leaves and the statistic it counts. The fixture builds one pot with a lid and four places,
 * and a tap on the pot's zone starts cooking. Run then advances the pot in small fixed steps with
 * the pointer away from its zones. Portions and Track turn the result into short strings to
 * compare. Cases that share a pot call ResetAll first.
 */
#include <string>

#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location20/ovLoc20RiceCooker.h"
#include "Src/Game/ovItemData.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A rice pot below four portion places in a row at y 0.5: cooking takes
// 4 s, 1 s while broken. Its lid opens and closes in 0.5 s and has a 2 s
// "cooking" animation.
class Loc20RiceCookers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    LevelledIngredient("Rice", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "RicePot"}, {"BaseIngredient", "Rice"}}, {{"Ingredient", "Rice"}}};
    Levels(xml, 1, {{"PlaceCount", "4"}, {"CookingTime", "4"}, {"BrokenTime", "1"}, {"BurnTime", "99"}});
    pot = Create<CLoc20RiceCooker>("Loc20RiceCooker", xml);
    GiveSound(*pot, APPARATUS_SOUND_STARTED);
    lid = Spine("Pot", {{"open", 0.5f}, {"close", 0.5f}, {"cooking", 2.0f}}, {}, {{"ApparatusUpgrade", 0}});
    Bind(lid);
    // The zone without a PlaceNR is the pot's own, which starts the cooking; the zones with one
    // belong to the portions.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kPot, {1.0f, 0.4f}));
    for (int place = 1; place <= 4; ++place)
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.2f, 0.2f}));
    pot->RefreshVisuals();
    pot->ResetAll();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(pot->BindLayoutObject(object, nullptr)); }
  static Vector2 Spot(int place) { return {-0.75f + 0.5f * float(place - 1), 0.5f}; }
  void Run(float seconds, float step = 0.25f)
  {
    // The small slack keeps rounding in t from adding a step: Run(0.5f) makes exactly two steps of
    // 0.25 s.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      pot->Update({9.0f, 9.0f}, step);
  }
  // Each place: c cooked, - not.
  std::string Portions()
  {
    std::string portions;
    for (int place = 1; place <= 4; ++place) {
      CItemNode& node = *pot->FindPlaceNode(place);
      portions += node.m_bActive && node.GetItemData().m_iCookStage == 2 ? 'c' : '-';
    }
    return portions;
  }

  static constexpr Vector2 kPot{0.0f, -0.5f};
  CLoc20RiceCooker* pot = nullptr;
  L::IObject* lid = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc20RiceCookers, ADoubleTapStartsThePotOnceAndTheLidCloses)
{
  EXPECT_EQ(pot->OnTap(kPot, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(pot->OnTap(kPot, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(Plays(*pot, APPARATUS_SOUND_STARTED), 1);
  EXPECT_EQ(pot->m_bIdle, 0);
  EXPECT_EQ(Track(lid, 0), "close");
  EXPECT_EQ(pot->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "no portion yet";
}

TEST_F(Loc20RiceCookers, CookingIsStretchedOverTheRemainingTimeOrTheWholeCustomTime)
{
  struct Case {
    const char* what;
    bool custom;
    float customTime;
    float speed;
  };
  // The speed is the 2 s clip divided by the time to fill. Of 4 s, one 0.25 s step has been
  // counted when the lid closes, so 2 / 3.75 is about 0.53; a custom 5 s gives 2 / 5 = 0.4.
  const Case cases[] = {
      {"the lid closed after 0.25 s of 4", false, 0.0f, 2.0f / 3.75f},
      {"a custom 5 s, whatever has passed", true, 5.0f, 2.0f / 5.0f},
  };
  for (const Case& c : cases) {
    pot->ResetAll();
    pot->m_bDurationOverride = c.custom;
    pot->m_fDurationOverride = c.customTime;
    ASSERT_EQ(pot->OnTap(kPot, &slot), CApparatus::kTapUsed) << c.what;
    Run(0.5f); // the lid completes "close" in the second step
    EXPECT_EQ(Track(lid, 0), "cooking") << c.what;
    EXPECT_FLOAT_EQ(pot->m_fLidSpeed, c.speed) << c.what;
    EXPECT_FALSE(pot->m_bLidClosing) << c.what;
  }
}

TEST_F(Loc20RiceCookers, ASpentTimeStretchesBySpeedFlooredNotByDivisionByZero)
{
  // The divisor never falls below 0.01, so a time of 0 or -1 gives 2 / 0.01 = 200.
  for (const auto& [time, speed] : {std::pair{4.0f, 0.5f}, {0.0f, 200.0f}, {-1.0f, 200.0f}})
    EXPECT_FLOAT_EQ(StretchSpeed(2.0f, time), speed) << time;
}

TEST_F(Loc20RiceCookers, AtTheEndEveryUsablePlaceIsCookedAndCountedAndABrokenPotUsesItsBrokenTime)
{
  struct Case {
    const char* what;
    bool broken;
    float done;
  };
  const Case cases[] = {{"working", false, 4.0f}, {"broken", true, 1.0f}};
  for (const Case& c : cases) {
    pot->ResetAll();
    Block().levelStatistic3 = 0.0f;
    pot->m_iRepairState = c.broken ? IApparatus::REPAIR_BROKEN : IApparatus::REPAIR_ARMED;
    // A disabled place and one whose item can be taken are both passed over, so places 1 and 4
    // cook and the statistic grows by 2.
    pot->FindPlaceNode(2)->m_bEnabled = false;
    pot->FindPlaceNode(3)->m_bTakeable = true;
    ASSERT_EQ(pot->OnTap(kPot, &slot), CApparatus::kTapUsed);
    // This stops one step before the end, at 3.75 s or 0.75 s; the next half second crosses it.
    Run(c.done - 0.25f);
    EXPECT_EQ(Portions(), "----") << c.what;
    Run(0.5f);
    EXPECT_EQ(Portions(), "c--c") << c.what;
    EXPECT_FLOAT_EQ(Block().levelStatistic3, 2.0f) << c.what;
    EXPECT_EQ(pot->m_bIdle, 1) << c.what;
    EXPECT_EQ(Track(lid, 0), "open") << c.what;
    // Both flags were set by hand, so they are put back by hand before the next case.
    pot->FindPlaceNode(2)->m_bEnabled = true;
    pot->FindPlaceNode(3)->m_bTakeable = false;
  }
  EXPECT_EQ(pot->OnTap(Spot(4), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, pot->m_pDragNode);
  EXPECT_FALSE(pot->FindPlaceNode(4)->m_bActive);
}

TEST_F(Loc20RiceCookers, RestaurantTwentyAloneCountsThePortions)
{
  // Another restaurant number still cooks all four portions but leaves the statistic at 0.
  game->m_iCurrentLocation = 27;
  Block().levelStatistic3 = 0.0f;
  ASSERT_EQ(pot->OnTap(kPot, &slot), CApparatus::kTapUsed);
  Run(4.5f);
  EXPECT_EQ(Portions(), "cccc");
  EXPECT_FLOAT_EQ(Block().levelStatistic3, 0.0f);
}

} // namespace
