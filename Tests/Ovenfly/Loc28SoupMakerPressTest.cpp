/*
 * Builds soup makers and presses from generated XML and hand-made layout objects, then drives them
 * with taps and time steps. Build returns a machine that is bound, refreshed and reset; a body tap
 * starts its run, Finish steps the clock past the end, and KeepFinished then narrows down which
 * places still hold a product. A press also needs Activate before it accepts the body tap. Several
 * tests write machine fields directly to reach a state, so the order of these calls matters.
 */
#include <string>

#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location28/ovLoc28Press.h"
#include "Src/Apparatus/Location28/ovLoc28SoupMaker.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc28Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

// Restaurant 28's soup maker and press: the body at (0, 1), three places in
// a row at y 0, the pick-up zone at (0, 2); a run takes 2 s.
class Loc28Machines : public Loc28Kitchen {
protected:
  // Machine is only the type of the returned pointer; the type string is what Create gets to
  // choose by. The pick-up test relies on this and receives presses through a soup maker pointer.
  template <class Machine>
  Machine* Build(const char* type, const char* name, const Tools::XmlAttributes& output = {}, bool spine = true,
                 Vector2 pickUp = kPickUp)
  {
    Tools::ApparatusXml xml{{{"Name", name}, {"BaseIngredient", "Soy"}}, {{"Ingredient", "Tofu"}}};
    xml.outputAttributes = output;
    Levels(xml, 1, {{"PlaceCount", "3"}, {"CookingTime", "2"}});
    auto* machine = Create<Machine>(type, xml);
    machine->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kBody, {0.4f, 0.4f}), nullptr);
    for (int place = 1; place <= 3; ++place) {
      machine->BindLayoutObject(CentredZone(Spot(place), {0.4f, 0.4f}, place), nullptr);
      machine->BindLayoutObject(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, Spot(place)), nullptr);
    }
    // By default this zone lies at (0, 2), clear of the body at (0, 1). Passing kBody as pickUp
    // lays both on one point, so a single tap meets the two of them.
    machine->BindLayoutObject(TapZone(pickUp, {{"ObjectDepiction", "IngredientSelection"}}), nullptr);
    // The counter gives each Spine object its own name, because some tests build several machines
    // under one machine name.
    if (spine)
      machine->BindLayoutObject(Spine(std::string(name) + std::to_string(made++), {{"Active", 1.0f}, {"Work", 2.0f}}, {}, {{"ApparatusUpgrade", 0}}),
                                nullptr);
    // Refresh and reset come after the last bind, so they work on the complete set of zones,
    // outputs and the animation.
    machine->RefreshVisuals();
    machine->ResetAll();
    return machine;
  }
  // Places count from 1 and stand one unit apart: place 1 at x -1, place 2 at 0, place 3 at 1.
  static Vector2 Spot(int place) { return {-1.0f + float(place - 1), 0.0f}; }
  // The run ends and every shown place holds a finished product.
  static void Finish(CAutoCooker* machine, float seconds)
  {
    // A failed ASSERT leaves only this helper, not the calling test. It guards against stepping a
    // machine whose run never began.
    ASSERT_EQ(machine->m_eCookState, CBatchApparatus::COOK_COOKING);
    // The pointer is parked at (9, 9), away from the machine's zones, so only time acts. Callers
    // pass 2.5 s, which covers the 2 s run in one update.
    machine->Update({9.0f, 9.0f}, seconds);
  }
  // Only the places given hold a finished product.
  static void KeepFinished(CAutoCooker* machine, std::initializer_list<int> places)
  {
    // Visibility and m_bActive are set together so that a place is either finished in both
    // respects or empty in both. With {1, 3}, place 2 ends up hidden and inactive.
    for (CItemNode* node : machine->m_lPlaceNodes) {
      bool keep = false;
      for (int place : places)
        keep = keep || place == node->m_iPlace;
      node->GetItemData().m_pOutputObject->SetVisible(keep);
      node->m_bActive = keep;
    }
  }

  int made = 0;
  static constexpr Vector2 kBody{0.0f, 1.0f};
  static constexpr Vector2 kPickUp{0.0f, 2.0f};
};

TEST_F(Loc28Machines, ASoupMakerPickUpTapWithoutProductFallsThroughToTheBody)
{
  // The pick-up zone is laid over the body here. With nothing finished, the tap has to start the
  // run and leave the slot null instead of being swallowed by the pick-up zone.
  auto* maker = Build<CLoc28SoupMaker>("Loc28SoupMaker", "SoupMaker", {}, true, kBody);
  IItemNode* slot = nullptr;
  EXPECT_EQ(maker->OnTap(kBody, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(maker->m_eCookState, CBatchApparatus::COOK_COOKING);
}

TEST_F(Loc28Machines, ASoupMakerWithoutItsSpineObjectStillCooks)
{
  auto* maker = Build<CLoc28SoupMaker>("Loc28SoupMaker", "SoupMaker", {}, false);
  EXPECT_EQ(maker->LevelAnimation(), nullptr);
  ASSERT_EQ(maker->OnTap(kBody, nullptr), CApparatus::kTapUsed);
  // Both calls must cope with a missing animation. The 4 s work duration also must not stretch the
  // run: 2.5 s is still enough to bring the machine back to idle.
  maker->SetWorkDuration(4.0f);
  maker->ResetWorkSpeed();
  Finish(maker, 2.5f);
  EXPECT_EQ(maker->m_eCookState, CBatchApparatus::COOK_IDLE);
  for (CItemNode* node : maker->m_lPlaceNodes)
    EXPECT_TRUE(node->GetItemData().m_pOutputObject->IsVisible()) << node->m_iPlace;
}

TEST_F(Loc28Machines, SpineObjectsOutsideTheFourLevelsAreLeftOutWithALogLine)
{
  auto* maker = Build<CLoc28SoupMaker>("Loc28SoupMaker", "SoupMaker", {}, false);
  struct Case {
    int level; // -1: no "ApparatusUpgrade"
    bool stored;
  };
  // The levels run from 0 to 3, so -1 (no property) and 4 fall just outside, while 3 is the last
  // valid slot.
  for (const Case& c : {Case{-1, false}, Case{4, false}, Case{3, true}}) {
    // Emptying the slots first means that a match in slot 3 can only come from the bind below.
    maker->m_apLevelAnimations.fill(nullptr);
    std::vector<std::pair<const char*, int>> ints;
    if (c.level != -1)
      ints.push_back({"ApparatusUpgrade", c.level});
    auto* spine = Spine("Stray" + std::to_string(c.level + 1), {{"Active", 1.0f}}, {}, ints);
    LogLines().clear();
    // The sink is installed just around the bind, so lines logged while building the Spine object
    // or afterwards are not counted.
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
    maker->BindLayoutObject(spine, nullptr);
    Platform::System::SetLogSink(nullptr);
    EXPECT_EQ(maker->m_apLevelAnimations[3] == spine, c.stored) << c.level;
    // A line is expected exactly when the object is left out; a stored one must stay silent.
    EXPECT_EQ(LogLines().empty(), c.stored) << c.level;
  }
}

TEST_F(Loc28Machines, ThePickUpZoneLiftsTheHighestFinishedPlaceByMouseOrFinger)
{
  struct Case {
    bool mouse;
    float lift;
  };
  for (const Case& c : {Case{true, 0.035f}, Case{false, DragLift(0.1f)}}) {
    for (const char* type : {"Loc28SoupMaker", "Loc28Press"}) {
      auto* machine = Build<CLoc28SoupMaker>(type, type);
      machine->m_bAnimationFrozen = false;
      // A press refuses the body tap while it is off, so it is switched on first; a soup maker
      // skips this step.
      if (auto* press = dynamic_cast<CLoc28Press*>(machine))
        press->Activate();
      ASSERT_EQ(machine->OnTap(kBody, nullptr), CApparatus::kTapUsed) << type;
      Finish(machine, 2.5f);
      // The gap at place 2 shows that the choice is the highest finished place, 3, and not the
      // first one or the end of an unbroken row.
      KeepFinished(machine, {1, 3});
      // The flag is global. It differs only for this one tap and goes back to true before the next
      // machine is built.
      g_bMouseInput = c.mouse;
      IItemNode* slot = nullptr;
      ASSERT_EQ(machine->OnTap(kPickUp, &slot), CApparatus::kTapDragStarted) << type;
      g_bMouseInput = true;
      EXPECT_EQ(slot, machine->m_pDragNode) << type;
      EXPECT_EQ(machine->m_pDragNode->m_iPlace, 3) << type;
      EXPECT_FLOAT_EQ(machine->m_pDragNode->m_grabOffset.y, c.lift) << type << c.mouse;
    }
  }
}

TEST_F(Loc28Machines, APressIsSwitchedOnOnlyWhileEnabledAndOff)
{
  auto* press = Build<CLoc28Press>("Loc28Press", "TofuPress");
  struct Case {
    bool enabled, on, can;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    press->m_bEnabled = c.enabled;
    press->m_bActivated = c.on;
    EXPECT_EQ(press->CanActivate(), c.can) << c.enabled << c.on;
  }
}

TEST_F(Loc28Machines, APressStartsOnlyFromItsBodyAndOnlyWhenSwitchedOn)
{
  auto* press = Build<CLoc28Press>("Loc28Press", "TofuPress");
  struct Step {
    const char* name;
    bool switchOn;
    Vector2 at;
    int result;
    int state;
  };
  // The steps share one press and build on each other: it is off for the first, switched on in the
  // second and still on for the third. The refused pick-up tap must therefore leave it switched
  // on.
  const Step steps[] = {
      {"body while off", false, kBody, CApparatus::kTapNotHandled, CBatchApparatus::COOK_IDLE},
      {"empty pick-up while on", true, kPickUp, CApparatus::kTapNotHandled, CBatchApparatus::COOK_IDLE},
      {"body while on", false, kBody, CApparatus::kTapUsed, CBatchApparatus::COOK_COOKING},
  };
  for (const Step& step : steps) {
    if (step.switchOn) {
      press->Activate();
      // Switching on freezes the animation until the run starts, and reports the base ingredient
      // "Soy" as placed.
      EXPECT_TRUE(press->m_bAnimationFrozen);
      ASSERT_FALSE(events.sent.empty());
      EXPECT_EQ(events.sent.back().id, int(EUserEventType::Placed));
      EXPECT_EQ(events.sent.back().item, "Soy");
    }
    EXPECT_EQ(press->OnTap(step.at, nullptr), step.result) << step.name;
    EXPECT_EQ(press->m_eCookState, step.state) << step.name;
  }
}

TEST_F(Loc28Machines, ASwitchedOnPressRunsOnceAndCountsItsFinishInRestaurant28)
{
  auto* press = Build<CLoc28Press>("Loc28Press", "TofuPress", {{"Preparation", "Grill"}});
  press->Activate();
  // Starting from 1 makes the change to 8 attributable to this run, and the repeated check for 8
  // shows that the silent finish adds nothing.
  Block().levelStatistic = 1.0f;
  ASSERT_EQ(press->OnTap(kBody, nullptr), CApparatus::kTapUsed);
  EXPECT_FALSE(press->m_bAnimationFrozen);
  Finish(press, 2.5f);
  // The finished run switches the press off by itself, which is why the last body tap is refused.
  EXPECT_FALSE(press->m_bActivated);
  EXPECT_FLOAT_EQ(Block().levelStatistic, 8.0f);
  for (CItemNode* node : press->m_lPlaceNodes) {
    EXPECT_EQ(node->GetItemData().m_eCondition, ITEM_CONDITION_GRILLED) << node->m_iPlace;
    // The held records carry their own condition, so grilling has to reach them as well as the
    // item.
    for (const SItemRecord& held : node->GetItemData().m_held)
      EXPECT_EQ(held.condition, ITEM_CONDITION_GRILLED) << node->m_iPlace;
  }
  // A silent finish is a reset and counts nothing.
  press->FinishCooking(false);
  EXPECT_FLOAT_EQ(Block().levelStatistic, 8.0f);
  EXPECT_EQ(press->OnTap(kBody, nullptr), CApparatus::kTapNotHandled);
}

TEST_F(Loc28Machines, ThePressReadsItsPreparationKind)
{
  struct Case {
    const char* preparation;
    int kind;
  };
  // "Fry" gives 0 just like "None": a preparation the press does not use counts as no preparation.
  for (const Case& c : {Case{"Grill", 2}, Case{"Bake", 3}, Case{"None", 0}, Case{"Combine", 1}, Case{"Fry", 0}}) {
    auto* press = Build<CLoc28Press>("Loc28Press", "TofuPress", {{"Preparation", c.preparation}});
    EXPECT_EQ(press->m_iStage, c.kind) << c.preparation;
  }
}

} // namespace
