/*
 * Plays the wrapping table by hand and in automatic mode: a tap on the table lays a wrap on a free
 * place, fillings are dropped on it, and a press followed by a swipe wraps the finished roll. The
 * fixture builds two filling boxes and the table, and gives a Spine object to place 1 alone.
 * CompleteRoll brings place 1 to the point where a swipe is possible. Tests then read the table's
 * press and wrapping fields, the events sent and the location's statistic. StartLevel has to
 * follow a change of mode for the table to take it up.
 */
#include <string>

#include "Src/Apparatus/Location20/ovLoc20Wrapper.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovItemData.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A wrapping table of two places side by side at y 0.5 above the table's
// own zone: a wrap, then butterfish and pork from their boxes, make a fish
// roll. Only place 1 has its Spine object, of fish and pork skins.
class Loc20Wrappers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    wrap = LevelledIngredient("Wrap", 1, 0);
    // The fish needs a second level because a later test upgrades it to see whether the skin
    // changes.
    fish = LevelledIngredient("Butterfish", 2, 1);
    pork = LevelledIngredient("Pork", 1, 2);
    Dish("FishRoll", {wrap, fish, pork});
    fishBox = Box("FishBox", "Butterfish");
    porkBox = Box("PorkBox", "Pork");
    Tools::ApparatusXml xml{{{"Name", "WrapTable"}, {"BaseIngredient", "Wrap"}}, {{"Dish", "FishRoll"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}});
    table = Create<CLoc20Wrapper>("Loc20Wrapper", xml);
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kTable, {1.6f, 0.4f}));
    for (int place = 1; place <= 2; ++place) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.4f, 0.4f}));
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}, {"IngredientUpgrade", 0}}, Spot(place)));
    }
    spine = Spine("WrapPlace", {{"add_Wrap_00lvl", 0.2f}, {"add_Butterfish", 0.2f}, {"add_Pork", 0.2f}, {"wrapping_00lvl", 0.5f}},
                  {}, {{"PlaceNR", 1}});
    Bind(spine);
    table->RefreshVisuals();
    StartLevel();
  }
  CHeap* Box(const char* name, const char* ingredient)
  {
    Tools::ApparatusXml xml{{{"Name", name}, {"BaseIngredient", ingredient}}, {{"Ingredient", ingredient}}};
    Levels(xml, 1, {});
    return Create<CHeap>("Heap", xml);
  }
  void StartLevel()
  {
    table->ResetAll();
    table->RefreshBreakdownEligibility();
    // The events are cleared last, so nothing sent while resetting enters a test's counts.
    events.sent.clear();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(table->BindLayoutObject(object, nullptr)); }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  void Run(float seconds)
  {
    // The slack absorbs the rounding of repeated 0.1 s steps, so Run(0.3f) makes three steps,
    // enough to outlast a 0.2 s add clip.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
      table->Update({9.0f, 9.0f}, 0.1f);
  }
  // A wrap with every filling on place 1, its add animations over.
  void CompleteRoll()
  {
    // The first free place takes the wrap, so on an empty table that is place 1. A failed ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_EQ(table->OnTap(kTable, &slot), CApparatus::kTapUsed);
    ASSERT_TRUE(table->OnPointerUp(Spot(1), Carried(fishBox, fish)));
    ASSERT_TRUE(table->OnPointerUp(Spot(1), Carried(porkBox, pork)));
    Run(0.3f);
    ASSERT_EQ(table->FindPlate(1)->GetItemData().m_iCookStage, 1);
  }
  int Count(int id) const
  {
    return int(std::count_if(events.sent.begin(), events.sent.end(), [id](const SentEvent& e) { return e.id == id; }));
  }

  static constexpr Vector2 kTable{0.0f, -0.5f};
  CIngredient* wrap = nullptr;
  CIngredient* fish = nullptr;
  CIngredient* pork = nullptr;
  CHeap* fishBox = nullptr;
  CHeap* porkBox = nullptr;
  CLoc20Wrapper* table = nullptr;
  L::IObject* spine = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc20Wrappers, APressFollowedByAShortMoveDoesNotWrapALongerOneWrapsOnce)
{
  CompleteRoll();
  ASSERT_EQ(table->OnTap(Spot(1), &slot), CApparatus::kTapUsed);
  EXPECT_EQ(table->m_iPressedPlace, 1);
  // The move that counts as a swipe lies between 0.15 and 0.25 from the place's centre. The flags
  // are indexed from 0, so place 1 is entry 0, while m_iPressedPlace holds the place number, or -1
  // for no press.
  table->OnPointerMove({Spot(1).x + 0.15f, Spot(1).y}, nullptr);
  EXPECT_FALSE(table->m_abWrapping[0]) << "0.15 is not a swipe";
  table->OnPointerMove({Spot(1).x + 0.25f, Spot(1).y}, nullptr);
  EXPECT_TRUE(table->m_abWrapping[0]);
  EXPECT_EQ(table->m_iPressedPlace, -1);
  EXPECT_EQ(Track(spine, 0), "wrapping_00lvl");
  // Starting the wrap has already dropped the press, so this further move must not begin another.
  // The statistic of 1 and the two combined events below would show it if it did.
  table->OnPointerMove({Spot(1).x + 0.5f, Spot(1).y}, nullptr);
  Run(0.6f);
  EXPECT_TRUE(table->m_abWrapped[0]);
  EXPECT_EQ(Count(kCombined), 2) << "the roll once formed, then once wrapped";
  EXPECT_FLOAT_EQ(Block().levelStatistic, 1.0f);
  EXPECT_EQ(table->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, table->m_pcKindDragNode);
  ASSERT_FALSE(events.sent.empty());
  EXPECT_EQ(events.sent.back(), (SentEvent{kDragStarted, "WrapTable", "FishRoll", 1})) << "the place picked up";
}

TEST_F(Loc20Wrappers, APressOnAPlaceTakingFillingsIsNotKeptAndAReleaseAlwaysClearsThePress)
{
  ASSERT_EQ(table->OnTap(kTable, &slot), CApparatus::kTapUsed);
  ASSERT_TRUE(table->OnPointerUp(Spot(1), Carried(fishBox, fish)));
  Run(0.3f);
  // The place holds a wrap and fish but still lacks pork, so the tap is refused and no press is
  // stored. Once the pork is in, the same tap is accepted.
  EXPECT_EQ(table->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(table->m_iPressedPlace, -1);
  ASSERT_TRUE(table->OnPointerUp(Spot(1), Carried(porkBox, pork)));
  Run(0.3f);
  ASSERT_EQ(table->OnTap(Spot(1), &slot), CApparatus::kTapUsed);
  EXPECT_EQ(table->m_iPressedPlace, 1);
  // A release away from the table with no item returns false, yet it still ends the press;
  // otherwise the long move that follows would wrap the roll.
  EXPECT_FALSE(table->OnPointerUp({9.0f, 9.0f}, nullptr));
  EXPECT_EQ(table->m_iPressedPlace, -1);
  table->OnPointerMove({Spot(1).x + 0.5f, Spot(1).y}, nullptr);
  EXPECT_FALSE(table->m_abWrapping[0]);
}

TEST_F(Loc20Wrappers, AFillingOnAPlaceWithoutItsSpineObjectIsTakenAndNotAnimated)
{
  ASSERT_EQ(table->OnTap(kTable, &slot), CApparatus::kTapUsed);
  // The second tap puts a wrap on place 2, the one with no Spine object. The fish dropped there
  // makes two held items, the wrap and the fish.
  ASSERT_EQ(table->OnTap(kTable, &slot), CApparatus::kTapUsed);
  EXPECT_TRUE(table->OnPointerUp(Spot(2), Carried(fishBox, fish)));
  EXPECT_EQ(table->FindPlate(2)->GetItemData().m_held.size(), 2u);
  EXPECT_EQ(table->OnTap(kTable, &slot), CApparatus::kTapNotHandled) << "no free place left";
}

TEST_F(Loc20Wrappers, TheSkinIsChosenOnce)
{
  EXPECT_EQ(table->m_sSkinName, "fish_00lvl_pork_00lvl");
  // The level has to be changed before StartLevel, since the point is that a new level start keeps
  // the name built from the first levels.
  fish->SetUpgradeLevel(1, true);
  StartLevel();
  EXPECT_EQ(table->m_sSkinName, "fish_00lvl_pork_00lvl");
}

TEST_F(Loc20Wrappers, InAutomaticModeATapAddsNoWrapAndTheFillingAppliancesAreOff)
{
  EXPECT_TRUE(fishBox->m_bEnabled);
  table->AttachAutomaticPart("AutoWrap", "");
  // The part must be attached before its flag can be set, and StartLevel afterwards lets the table
  // act on the mode.
  table->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
  StartLevel();
  EXPECT_FALSE(fishBox->m_bEnabled);
  EXPECT_FALSE(porkBox->m_bEnabled);
  // The box is switched on again by hand so that the next check can tell StartWorking's effect
  // from that of the level start.
  fishBox->m_bEnabled = true;
  table->StartWorking(true);
  EXPECT_FALSE(fishBox->m_bEnabled) << "each automatic start switches them off";
  auto held = [this] { return table->FindPlate(1)->GetItemData().m_held.size() + table->FindPlate(2)->GetItemData().m_held.size(); };
  // The items are counted before and after the tap, so the check does not depend on what the
  // automatic start itself has laid on the places.
  const size_t before = held();
  EXPECT_EQ(table->OnTap(kTable, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(held(), before);
}

} // namespace
