/*
 * Follows the cups of an ice shaver from filling, through the syrup topping, to the drag that
 * empties them and starts the filling again. Build takes the length of the filling animation, so
 * the tests can show that the cooking time sets the pace instead. Updates fill the cups, a drop of
 * syrup turns ready ice into the dish, and a tap then starts the drag. OnItemUsed closes the
 * circle by sending that place back to filling.
 */
#include <string>

#include "Src/Apparatus/Location20/ovLoc20IceShaver.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// An ice shaver of two places side by side at y 0.5 filling its cups in
// 2 s; syrup tops a full cup into syrup ice. Each place has its cup, its
// effect and its track of the indicator.
class Loc20IceShavers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    ice = LevelledIngredient("Ice", 1, 0);
    syrup = LevelledIngredient("Syrup", 1, 1);
    dish = Dish("SyrupIce", {ice, syrup});
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
  }
  // The cups' filling animation lasts that long.
  void Build(float fillLength)
  {
    // Numbers the Spine names across calls, giving "Cup1_1" and then "Cup2_1", so that a second
    // shaver does not reuse a name whose filling animation has another length.
    static int built = 0;
    ++built;
    Tools::ApparatusXml xml{{{"Name", "IceShaver"}, {"BaseIngredient", "Ice"}}, {{"Dish", "SyrupIce"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}});
    shaver = Create<CLoc20IceShaver>("Loc20IceShaver", xml);
    GiveSound(*shaver, APPARATUS_SOUND_OBJ_DRAGED);
    // The animations are numbered by place from 1, but the tracks from 0: place 2 plays "Active2"
    // or "Idle2" on track 1.
    indicator = Spine("Indicator" + std::to_string(built), {{"Active1"}, {"Active2"}, {"Idle1"}, {"Idle2"}},
                      {{"ApparatusPart", "Indicator"}}, {{"ApparatusUpgrade", 0}});
    Bind(indicator);
    for (int place = 1; place <= 2; ++place) {
      L::IObject* zone = Sprite({}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}, Spot(place), {0.4f, 0.4f});
      // The zone is marked by a boolean property here, not by an ApparatusPart text.
      AddBool(*zone, "SelectionZone", true);
      Bind(zone);
      cups[place - 1] = Spine("Cup" + std::to_string(built) + "_" + std::to_string(place), {{"filling_00lvl", fillLength}},
                              {{"ApparatusPart", "Output"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}});
      Bind(cups[place - 1]);
      Bind(Effect({}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}));
    }
    shaver->RefreshVisuals();
    shaver->ResetAll();
    shaver->RefreshBreakdownEligibility();
    // Dropped so that the tests count just the events that come after the setup.
    events.sent.clear();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(shaver->BindLayoutObject(object, nullptr)); }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  // Steps through the time with the pointer off both cups. The margin of 1e-4 keeps rounding from
  // adding a step, so 0.2 s is two updates.
  void Run(float seconds, float step = 0.1f)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      shaver->Update({9.0f, 9.0f}, step);
  }
  // Each place: r ready, f filling.
  std::string Cups() const
  {
    // Index 0 is place 1, so "rf" means that the first cup is ready and the second is filling.
    return std::string{shaver->m_abReady[0] ? 'r' : 'f', shaver->m_abReady[1] ? 'r' : 'f'};
  }

  CIngredient* ice = nullptr;
  CIngredient* syrup = nullptr;
  CDish* dish = nullptr;
  CLoc20IceShaver* shaver = nullptr;
  L::IObject* indicator = nullptr;
  L::IObject* cups[2] = {};
  CApparatus* shelf = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc20IceShavers, ACupFillsInExactlyTheCookingTimeWhateverItsAuthoredLength)
{
  // One length is shorter and one longer than the cooking time of 2 s. In both cases the cups must
  // still be filling at 1.9 s and be ready at 2.1 s.
  for (float length : {0.5f, 3.0f}) {
    Build(length);
    Run(1.9f);
    EXPECT_EQ(Cups(), "ff") << length;
    EXPECT_TRUE(events.sent.empty()) << length;
    Run(0.2f);
    EXPECT_EQ(Cups(), "rr") << length;
    // One event for each of the two places; the first must name place 1.
    EXPECT_EQ(events.sent.size(), 2u) << length;
    if (!events.sent.empty()) {
      EXPECT_EQ(events.sent[0], (SentEvent{kCooked, "IceShaver", "SyrupIce", 1})) << length;
    }
    EXPECT_EQ(Track(indicator, 0), "Idle1") << length;
  }
}

TEST_F(Loc20IceShavers, ADisabledShaverPausesFilling)
{
  Build(1.0f);
  Run(1.0f);
  shaver->m_bEnabled = false;
  // These 5 s must not count. Filling has 1 s before the pause and 1.1 s after it, which makes 2.1
  // s in total.
  Run(5.0f);
  EXPECT_EQ(Cups(), "ff");
  shaver->m_bEnabled = true;
  Run(1.1f);
  EXPECT_EQ(Cups(), "rr");
}

TEST_F(Loc20IceShavers, OnlyAToppedCupIsTappedAwayAndADishNeitherHighlightsNorDrops)
{
  Build(1.0f);
  Run(2.1f);
  ASSERT_EQ(Cups(), "rr");
  EXPECT_EQ(shaver->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "plain ice";
  // The resting scale is kept for comparison, because the highlight is a factor of 1.1 on it.
  const float plain = cups[0]->GetScale().x;

  EXPECT_FALSE(shaver->OnPointerMove(Spot(1), Carried(shelf, dish)));
  EXPECT_FLOAT_EQ(cups[0]->GetScale().x, plain) << "a dish does not highlight";
  EXPECT_FALSE(shaver->OnPointerUp(Spot(1), Carried(shelf, dish)));

  shaver->OnPointerMove(Spot(1), Carried(shelf, syrup));
  EXPECT_FLOAT_EQ(cups[0]->GetScale().x, 1.1f * plain);
  // A count of one also shows that hovering with the dish made no sound.
  EXPECT_EQ(Plays(*shaver, APPARATUS_SOUND_OBJ_DRAGED), 1);
  shaver->OnPointerMove({9.0f, 9.0f}, Carried(shelf, syrup));
  EXPECT_FLOAT_EQ(cups[0]->GetScale().x, plain);
  EXPECT_TRUE(shaver->OnPointerUp(Spot(1), Carried(shelf, syrup)));
  // Syrup on ready ice completes the dish, which is what makes the cup tappable, unlike the plain
  // ice before.
  EXPECT_EQ(shaver->FindPlate(1)->GetItemData().m_pOutputItem, dish);
  EXPECT_EQ(shaver->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, shaver->m_pcKindDragNode);
  EXPECT_EQ(shaver->m_pcKindDragNode->GetItemData().m_pOutputItem, dish);
}

TEST_F(Loc20IceShavers, AUseRestartsFillingWithTheActiveIndicator)
{
  Build(1.0f);
  Run(2.1f);
  ASSERT_TRUE(shaver->OnPointerUp(Spot(2), Carried(shelf, syrup)));
  ASSERT_EQ(shaver->OnTap(Spot(2), &slot), CApparatus::kTapDragStarted);
  shaver->OnItemUsed(2);
  // The use concerns place 2 alone, so the first cup stays ready.
  EXPECT_EQ(Cups(), "rf");
  EXPECT_EQ(Track(indicator, 1), "Active2");
  // The plate remains active after the use, since the shaver fills the cup again by itself and
  // needs no new item dropped there.
  EXPECT_TRUE(shaver->FindPlate(2)->m_bActive);
  Run(2.1f);
  EXPECT_EQ(Cups(), "rr");
  EXPECT_EQ(Track(indicator, 1), "Idle2");
}

} // namespace
