/*
 * Puts jugs on a steamer, taps its switches and steps its clock by hand, then reads slot flags,
 * spine animations, sounds and events. SetUp builds the steamer from XML and binds a jug, a steam
 * picture and three zones for each of two places. A jug goes in through OnPointerUp, Update fills
 * it, a tap on the switch starts the steam, and once the slot is full a tap on the output zone
 * starts a drag. The steamer's clock moves only inside Run, so nothing advances between two calls
 * of a test.
 */
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Apparatus/Location33/ovLoc33MilkSteamer.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using Slot = CLoc33MilkSteamer::SSteamerSlot;

// The coffee shop's milk steamer with two slots a unit apart; a jug fills
// to half in 0.5 s and to full in 1 s of steam, and the milk is done after
// 0.25 s of steam; until then the switch does not answer. Steamed milk
// comes out grilled.
class Loc33MilkSteamers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 33;
    milk = LevelledIngredient("Milk", 1, 0);
    fridge = Add(new CGenericApparatus("Fridge", "", 1, game.get(), &dispatcher));
    Tools::ApparatusXml xml{{{"Name", "Steamer"}, {"BaseIngredient", "Milk"}}, {{"Ingredient", "Milk"}}};
    xml.outputAttributes = {{"Preparation", "Grill"}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "0.25"}});
    steamer = Create<CLoc33MilkSteamer>("Loc33MilkSteamer", xml);
    for (int id : {APPARATUS_SOUND_WORKING, APPARATUS_SOUND_FINISHED, APPARATUS_SOUND_OBJ_PICKED_UP})
      GiveSound(*steamer, id);
    Ulmara::CResourceBase* jugs = LoadSpineResource(TestDir(), "Jug", {{"Half", 0.5f}, {"Full", 1.0f}});
    Ulmara::CResourceBase* steams =
        LoadSpineResource(TestDir(), "Steam", {{"Idle", 1.0f}, {"Working", 1.0f}, {"OverWorking", 1.0f}});
    for (int place = 1; place <= 2; ++place) {
      const float x = float(place - 1);
      // The attributes go on before BindLayoutObject, so the steamer can read them while binding.
      // PlaceNR is all that ties a jug or steam object to its place, since those two get no
      // position here.
      auto bind = [this, place](L::IObject* object) {
        AddInt(*object, "PlaceNR", place);
        AddInt(*object, "ApparatusUpgrade", 0);
        steamer->BindLayoutObject(object, nullptr);
      };
      auto* jug = MakeSpineObject(jugs);
      objects.emplace_back(jug);
      bind(jug);
      auto* steam = MakeSpineObject(steams);
      objects.emplace_back(steam);
      // Jug and steam are both spine objects and get the same two integers from bind; this text is
      // the attribute that only the steam has.
      AddText(*steam, "ApparatusPart", "Indicator");
      bind(steam);
      // Zones of one place lie 0.5 apart and are 0.2 in size, so a point hits at most one. For
      // place 2 they sit at (1, 0), (1, 0.5) and (1, -0.5).
      const std::pair<const char*, float> zones[] = {{"Input", 0.0f}, {"SelectionZone", 0.5f}, {"Output", -0.5f}};
      for (const auto& [part, dy] : zones) {
        auto* zone = Object<L::CDummyObject>({{"ApparatusPart", part}}, {}, {x, dy}, {0.2f, 0.2f});
        zone->SetSizeRectangle();
        bind(zone);
      }
    }
    steamer->ResetAll();
  }

  // The three points lie 0.03 and 0.01 off the zone's position, so a hit does not depend on
  // meeting it exactly; Input(2) is (1.03, 0.01).
  static Vector2 Input(int place) { return {float(place - 1) + 0.03f, 0.01f}; }
  static Vector2 Switch(int place) { return {float(place - 1) + 0.03f, 0.51f}; }
  static Vector2 Output(int place) { return {float(place - 1) + 0.03f, -0.49f}; }
  // The result of FindSlot is dereferenced unchecked, so place has to be 1 or 2.
  Slot& SlotOf(int place) const { return *steamer->FindSlot(place); }
  void Run(float seconds)
  {
    // Steps are an eighth of a second, which a float holds exactly, so sums of frames carry no
    // drift. The 0.5 rounds to the nearest frame: 0.75 s gives int(6.5), six frames.
    for (int frame = 0; frame < int(seconds * 8.0f + 0.5f); ++frame)
      steamer->Update({0.0f, 0.0f}, 0.125f);
  }
  static std::string Animation(const L::CSpineAnimObject* spine)
  {
    // A track without an animation may give a null name, from which a std::string must not be
    // built.
    const char* name = spine->GetAnimation()->GetCurrentAnimationName(0);
    return name ? name : "";
  }
  static float TrackTime(const L::CSpineAnimObject* spine)
  {
    // Needs an animation on track 0, because the entry is dereferenced without a check.
    return spine->GetAnimation()->GetState()->GetCurrent(0)->trackTime;
  }
  CItemNode* Jug() { return Carried(fridge, milk); }

  CIngredient* milk = nullptr;
  CApparatus* fridge = nullptr;
  CLoc33MilkSteamer* steamer = nullptr;
};

// The jug put in first makes slot 1 differ from a fresh one, so the refresh has something to empty
// there, while slot 2 was never used.
TEST_F(Loc33MilkSteamers, ARefreshEmptiesEverySlotAndShowsTheLevelsJugAndSteam)
{
  ASSERT_EQ(steamer->m_lSlots.size(), 2u);
  ASSERT_TRUE(steamer->OnPointerUp(Input(1), Jug()));
  steamer->RefreshPresentation();
  for (int place = 1; place <= 2; ++place) {
    const Slot& slot = SlotOf(place);
    ASSERT_NE(slot.jug, nullptr) << place;
    ASSERT_NE(slot.steam, nullptr) << place;
    EXPECT_FALSE(slot.jugPresent || slot.halfReached || slot.steaming || slot.full) << place;
    EXPECT_TRUE(slot.jug->IsVisible()) << place;
    EXPECT_EQ(Animation(slot.jug), "Half") << place;
    EXPECT_TRUE(slot.jug->m_bPaused) << place;
    EXPECT_TRUE(slot.steam->IsVisible()) << place;
    EXPECT_EQ(Animation(slot.steam), "Idle") << place;
  }
}

TEST_F(Loc33MilkSteamers, AJugIsTakenOnceOnAFreeSlotOnly)
{
  CItemNode* two = Jug();
  two->GetItemData().AddItem(SItemRecord{milk, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
  struct Case {
    const char* what;
    Vector2 at;
    bool taken;
  };
  // Slot 1 is still free here, so the refusal can only come from the second milk record and not
  // from an occupied slot.
  EXPECT_FALSE(steamer->OnPointerUp(Input(1), two)) << "two items at once";
  const Case cases[] = {{"outside every input", {5.0f, 5.0f}, false},
                        {"a free slot", Input(1), true},
                        {"a slot with a jug", Input(1), false}};
  // The rows depend on their order: the second one fills slot 1, which the third then finds taken.
  for (const Case& c : cases) {
    events.sent.clear();
    EXPECT_EQ(steamer->OnPointerUp(c.at, Jug()), c.taken) << c.what;
    EXPECT_EQ(carried->GetItemData().m_eNodeState, c.taken ? ITEM_NODE_USED : ITEM_NODE_DRAGGED) << c.what;
    if (c.taken) {
      ASSERT_EQ(events.sent.size(), 1u);
      EXPECT_EQ(events.sent.front(), (SentEvent{int(EUserEventType::Placed), "Steamer", "Milk", 1}));
    }
  }
  EXPECT_TRUE(SlotOf(1).jugPresent);
  EXPECT_FALSE(SlotOf(2).jugPresent);
}

// Three seconds are far more than the 0.5 s of "Half", so the jug has long gone over to "Full",
// where it waits because no steam was switched on.
TEST_F(Loc33MilkSteamers, AJugNeverSwitchedOnRestsAtTheFirstFrameOfFull)
{
  ASSERT_TRUE(steamer->OnPointerUp(Input(1), Jug()));
  EXPECT_EQ(Animation(SlotOf(1).jug), "Half");
  Run(3.0f);
  EXPECT_TRUE(SlotOf(1).halfReached);
  EXPECT_EQ(Animation(SlotOf(1).jug), "Full");
  // Compared exactly: a single frame of progress would already show as 0.125.
  EXPECT_EQ(TrackTime(SlotOf(1).jug), 0.0f);
  EXPECT_FALSE(SlotOf(1).full);
}

// Steam time adds up across the pause: 0.5 s before it, then 0.25 s and 0.5 s after it, 1.25 s in
// all against a "Full" clip of 1 s.
TEST_F(Loc33MilkSteamers, SwitchingOffPausesTheJugAndOnResumesFromThatFrame)
{
  ASSERT_TRUE(steamer->OnPointerUp(Input(1), Jug()));
  Run(0.75f);
  // A switch tap starts no drag, so it reports "not handled" even though it worked; the steaming
  // flag tells whether it did.
  EXPECT_EQ(steamer->OnTap(Switch(1), nullptr), CApparatus::kTapNotHandled);
  ASSERT_TRUE(SlotOf(1).steaming);
  EXPECT_EQ(Animation(SlotOf(1).steam), "Working");
  Run(0.5f);
  const float at = TrackTime(SlotOf(1).jug);
  EXPECT_NEAR(at, 0.5f, 1e-4f);
  steamer->OnTap(Switch(1), nullptr);
  EXPECT_FALSE(SlotOf(1).steaming);
  EXPECT_TRUE(SlotOf(1).jug->m_bPaused);
  EXPECT_EQ(Animation(SlotOf(1).steam), "Idle");
  Run(1.0f);
  // Exact equality holds only if no frame moved the paused track during this second.
  EXPECT_EQ(TrackTime(SlotOf(1).jug), at) << "paused";
  steamer->OnTap(Switch(1), nullptr);
  Run(0.25f);
  EXPECT_NEAR(TrackTime(SlotOf(1).jug), at + 0.25f, 1e-4f) << "resumed from the same frame";
  Run(0.5f);
  EXPECT_TRUE(SlotOf(1).full);
  EXPECT_EQ(Plays(*steamer, APPARATUS_SOUND_FINISHED), 1);
}

TEST_F(Loc33MilkSteamers, TakingTheMilkSwitchesItsPlaceOffAndTheWorkingSoundStopsWithTheLastPlace)
{
  for (int place = 1; place <= 2; ++place) {
    ASSERT_TRUE(steamer->OnPointerUp(Input(place), Jug()));
    Run(0.75f);
    steamer->OnTap(Switch(place), nullptr);
  }
  // Place 1 has had 0.75 s of steam while place 2 was filling, short of the 1 s it needs.
  EXPECT_EQ(steamer->OnTap(Output(1), nullptr), CApparatus::kTapNotHandled) << "not full yet";
  // Brings place 1 to 2 s of steam and place 2 to 1.25 s, both past the 1 s clip.
  Run(1.25f);
  ASSERT_TRUE(SlotOf(1).full && SlotOf(2).full);
  gameSounds->stops = 0;
  IItemNode* slot = nullptr;
  ASSERT_EQ(steamer->OnTap(Output(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, steamer->m_pDragNode);
  EXPECT_EQ(slot->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  EXPECT_FALSE(SlotOf(1).steaming) << "switched off";
  EXPECT_FALSE(SlotOf(1).jug->IsVisible());
  EXPECT_EQ(Animation(SlotOf(1).steam), "Idle");
  EXPECT_EQ(gameSounds->stops, 0) << "place 2 still works";
  steamer->OnTap(Switch(2), nullptr);
  // At least one stop is asked for, since the number of stop calls is not what matters here.
  EXPECT_GE(gameSounds->stops, 1) << "the last place went off";
  EXPECT_EQ(steamer->m_aPlaces[0].bStopped, 1);
}

// The jug's milk is what the place holds and what is carried away: plain
// while it fills, steamed once full, so a mug can tell it from the jug's.
TEST_F(Loc33MilkSteamers, TheMilkCarriedAwayIsTheJugsMilkSteamed)
{
  ASSERT_TRUE(steamer->OnPointerUp(Input(1), Jug()));
  const std::vector<SItemRecord>& held = steamer->FindPlaceNode(1)->GetItemData().m_held;
  ASSERT_EQ(held.size(), 1u);
  // The cast gives both sides the same base pointer type, so the comparison is between addresses
  // of the same subobject.
  EXPECT_EQ(held.front().item, static_cast<const COutputItem*>(milk));
  EXPECT_EQ(held.front().condition, ITEM_CONDITION_NONE);
  Run(0.75f);
  steamer->OnTap(Switch(1), nullptr);
  Run(1.25f);
  ASSERT_TRUE(SlotOf(1).full);
  // Hides the fixture's carried, which the jug test reads, for the rest of this test.
  IItemNode* carried = nullptr;
  ASSERT_EQ(steamer->OnTap(Output(1), &carried), CApparatus::kTapDragStarted);
  const CItemData& item = carried->GetItemData();
  EXPECT_EQ(item.m_pOutputItem, static_cast<const COutputItem*>(milk));
  ASSERT_EQ(item.m_held.size(), 1u);
  EXPECT_EQ(item.m_held.front().item, static_cast<const COutputItem*>(milk));
  EXPECT_EQ(item.m_held.front().condition, ITEM_CONDITION_GRILLED);
}

TEST_F(Loc33MilkSteamers, OnlyTheFirstSlotUnderAJugGrowsAndComesBackExactly)
{
  const float before = SlotOf(1).jug->GetAnimation()->m_fScaleX;
  steamer->OnPointerMove(Input(1), Jug());
  EXPECT_FLOAT_EQ(SlotOf(1).jug->GetAnimation()->m_fScaleX, before * 1.1f);
  // Compares slot 2 with the scale read from slot 1, which works because both jugs are built
  // alike.
  EXPECT_FLOAT_EQ(SlotOf(2).jug->GetAnimation()->m_fScaleX, before);
  steamer->OnPointerMove({5.0f, 5.0f}, Jug());
  // Uses EXPECT_EQ and not EXPECT_FLOAT_EQ: the old scale has to come back bit for bit, and
  // dividing by 1.1 again could miss it by a rounding step.
  EXPECT_EQ(SlotOf(1).jug->GetAnimation()->m_fScaleX, before);
  EXPECT_EQ(steamer->m_Highlighted[0], 0);
}

} // namespace
