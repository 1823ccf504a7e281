/*
 * A machine whose run makes two buttons ready is tested here: one switches a press on, the other
 * lifts a portion or is used up by a pour. SetUp creates the two target appliances, and Build
 * makes a machine bound to them by name, with the player's progress deciding how many places are
 * in force. Tests mostly set the ready and pouring flags directly, then tap or step time with
 * Update. Build can run several times in a test, and fill and pour then point to the pictures of
 * the latest machine.
 */
#include <stdexcept>
#include <string>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location28/ovLoc28Activator.h"
#include "Src/Apparatus/Location28/ovLoc28Press.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/Loc28Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

// Restaurant 28's soy machine, its body at (0, 1) and a 10 s run; the press
// button (place 1) at (-1, 0), the milk button (place 2) at (1, 0). Level 0
// of the restaurant offers one place, level 3 two.
class Loc28Activators : public Loc28Kitchen {
protected:
  void SetUp() override
  {
    Loc28Kitchen::SetUp();
    // The press and the milk machine exist before Build creates a machine whose buttons name them
    // as targets.
    press = Create<CLoc28Press>("Loc28Press", {{{"Name", "TofuPress"}, {"BaseIngredient", "Soy"}}, {{"Ingredient", "Tofu"}}});
    Add(new CGenericApparatus("MilkMachine", "", 7, game.get(), &dispatcher));
  }
  void TearDown() override
  {
    // The pick-up test turns this global off, so it is restored for the tests that follow.
    g_bMouseInput = true;
    Loc28Kitchen::TearDown();
  }
  CLoc28Activator* Build(int reached, bool levelZeroRow = true)
  {
    // The place counts by restaurant level sit in a table of their own beside the appliance's
    // levels. The row for level 0 can be left out to test a table without a starting row.
    Tools::XmlNode table{"AdditionalUpgradesByLevel", {}, {}, {}};
    if (levelZeroRow)
      table.children.push_back({"Upgrade", {{"Level", "0"}, {"PlaceCount", "1"}}, {}, {}});
    table.children.push_back({"Upgrade", {{"Level", "3"}, {"PlaceCount", "2"}}, {}, {}});
    Tools::ApparatusXml xml{{{"Name", "SoyMachine"}, {"BaseIngredient", "Soy"}}, {{"Ingredient", "Soy"}}};
    xml.extra.push_back(table);
    // The appliance's own level says 0 places, so a count above zero can only come from the table.
    Levels(xml, 1, {{"PlaceCount", "0"}, {"CookingTime", "10"}});
    auto* machine = Create<CLoc28Activator>("Loc28Activator", xml);
    machine->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kBody, {0.4f, 0.4f}), nullptr);
    machine->BindLayoutObject(TapZone(kPressButton, {{"TargetApparatus", "TofuPress"}}, 1), nullptr);
    machine->BindLayoutObject(TapZone(kMilkButton, {{"TargetApparatus", "MilkMachine"}}, 2), nullptr);
    machine->BindLayoutObject(Spine("SoyMachine" + std::to_string(made), {{"Idle", 1.0f}, {"Active", 2.0f}}, {}, {{"ApparatusUpgrade", 0}}),
                              nullptr);
    // The counter goes up only here, so the machine and its fill share a number and the next Build
    // gets new names. The fill's 3 s matter against the 10 s run.
    fill = Spine("SoyFill" + std::to_string(made++), {{"Fill", 3.0f}}, {{"TargetApparatus", "MilkMachine"}}, {{"ApparatusUpgrade", 0}});
    machine->BindLayoutObject(fill, nullptr);
    pour = Sprite({{"Ingredient_Loc28", "Soy"}}, {{"ApparatusUpgrade", 0}, {"IngredientTypeID", 1}});
    machine->BindLayoutObject(pour, nullptr);
    // Progress is written to the save block before the reset, so the machine starts with the right
    // row of the table.
    Block().highestLevel = reached;
    Block().lastLevel = 0;
    machine->RefreshVisuals();
    machine->ResetAll();
    return machine;
  }
  CLoc28Activator::SButton& Button(CLoc28Activator* machine, int place)
  {
    // Buttons are found by the place number on their zone and not by list position. The function
    // returns a reference and has no null to give back, so a missing button throws and fails the
    // test.
    for (CLoc28Activator::SButton& button : machine->m_lButtons)
      if (GetPropertyPlaceNR(button.zone) == place)
        return button;
    throw std::logic_error("no button");
  }

  static constexpr Vector2 kBody{0.0f, 1.0f};
  static constexpr Vector2 kPressButton{-1.0f, 0.0f};
  static constexpr Vector2 kMilkButton{1.0f, 0.0f};
  int made = 0;
  CLoc28Press* press = nullptr;
  Ulmara::Layout::CSpineAnimObject* fill = nullptr;
  Ulmara::Layout::CSpriteObject* pour = nullptr;
};

TEST_F(Loc28Activators, TheRecordInForceFollowsProgressAndNeedsALevelZeroRow)
{
  struct Case {
    int reached;
    bool levelZeroRow;
    int places;
  };
  // The row of level 3 is not yet in force when level 3 is the highest reached, but is at 4. This
  // is why tests that need both buttons call Build(4). Without a row for level 0 there are no
  // places at the start.
  for (const Case& c : {Case{0, true, 1}, Case{3, true, 1}, Case{4, true, 2}, Case{0, false, 0}})
    EXPECT_EQ(Build(c.reached, c.levelZeroRow)->GetPlaceCount(), c.places) << c.reached << c.levelZeroRow;
}

TEST_F(Loc28Activators, AButtonAboveThePlaceCountNeverReacts)
{
  CLoc28Activator* machine = Build(0);
  // The milk button is made ready by hand although only one place is in force. The tap must
  // neither start a drag nor use up the ready flag.
  Button(machine, 2).ready = true;
  IItemNode* slot = nullptr;
  EXPECT_EQ(machine->OnTap(kMilkButton, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(Button(machine, 2).ready);
}

TEST_F(Loc28Activators, APressButtonSwitchesThePressOnOrFallsThroughToTheMachine)
{
  struct Case {
    bool pressEnabled;
    int result;
    bool stillReady, pressOn, machineRuns;
  };
  // With the press enabled, the tap switches it on, uses up the button and does not start the
  // machine, yet still returns kTapNotHandled. With the press disabled, the button stays ready and
  // the same tap starts the machine.
  for (const Case& c : {Case{true, CApparatus::kTapNotHandled, false, true, false},
                        Case{false, CApparatus::kTapUsed, true, false, true}}) {
    CLoc28Activator* machine = Build(4);
    // The press button lies on the machine's body here.
    Button(machine, 1).zone->SetOffset(kBody);
    Button(machine, 1).zone->UpdateTransform();
    Button(machine, 1).ready = true;
    // Both passes share one press, and the first switches it on, so its state is set anew each
    // time.
    press->m_bActivated = false;
    press->m_bEnabled = c.pressEnabled;
    EXPECT_EQ(machine->OnTap(kBody, nullptr), c.result) << c.pressEnabled;
    EXPECT_EQ(Button(machine, 1).ready, c.stillReady) << c.pressEnabled;
    EXPECT_EQ(press->m_bActivated, c.pressOn) << c.pressEnabled;
    EXPECT_EQ(machine->m_eCookState == CBatchApparatus::COOK_COOKING, c.machineRuns) << c.pressEnabled;
  }
}

TEST_F(Loc28Activators, ThePickUpButtonLiftsAPortionOnlyWithoutAPour)
{
  struct Case {
    bool pouring, queued;
    int result;
  };
  for (const Case& c : {Case{false, false, CApparatus::kTapDragStarted}, Case{true, false, CApparatus::kTapNotHandled},
                        Case{false, true, CApparatus::kTapNotHandled}}) {
    CLoc28Activator* machine = Build(4);
    Button(machine, 2).ready = true;
    // A running pour and a queued one are tested apart, as either alone must block the pick-up.
    machine->m_bPouring = c.pouring;
    machine->m_bPourQueued = c.queued;
    // With mouse input off, the lifted portion is expected to be raised by DragLift for the body's
    // 0.4 height.
    g_bMouseInput = false;
    IItemNode* slot = nullptr;
    EXPECT_EQ(machine->OnTap(kMilkButton, &slot), c.result) << c.pouring << c.queued;
    EXPECT_EQ(slot != nullptr, c.result == CApparatus::kTapDragStarted) << c.pouring << c.queued;
    // The check above does not stop the test, so the portion is read only when a drag really
    // started.
    if (slot) {
      const CItemData& portion = slot->GetItemData();
      ASSERT_EQ(portion.m_held.size(), 1u);
      EXPECT_EQ(portion.m_held.front().item, soy);
      EXPECT_EQ(portion.m_eNodeState, ITEM_NODE_DRAGGED);
      EXPECT_FALSE(fill->IsVisible());
      EXPECT_FLOAT_EQ(machine->m_pDragNode->m_grabOffset.y, DragLift(0.4f));
    }
  }
}

TEST_F(Loc28Activators, APourFadesItsPicturesAndThenUsesUpThePickUpButton)
{
  CLoc28Activator* machine = Build(4);
  Button(machine, 2).ready = true;
  machine->SetPouring(true);
  EXPECT_TRUE(pour->IsVisible());
  machine->Update({9.0f, 9.0f}, 0.5f);
  // The pictures fade over 1 s, so half a second leaves about half the alpha.
  EXPECT_NEAR(pour->GetAlphaF(), 0.5f, 0.01f);
  EXPECT_TRUE(Button(machine, 2).ready);
  machine->Update({9.0f, 9.0f}, 0.5f);
  // At exactly 1 s the pour still counts as running; the next step, however short, ends it.
  EXPECT_TRUE(machine->m_bPouring);
  machine->Update({9.0f, 9.0f}, 0.01f);
  EXPECT_FALSE(machine->m_bPouring);
  EXPECT_FALSE(Button(machine, 2).ready);
  EXPECT_FALSE(pour->IsVisible());
  // The picture is hidden but its alpha is back at full, so a later pour does not start with a
  // faded one.
  EXPECT_EQ(pour->GetAlphaI(), 255);
  EXPECT_TRUE(machine->m_bTargetFrozen);
  EXPECT_TRUE(fill->IsVisible());
}

TEST_F(Loc28Activators, TheHeldFillStartsOnceTheRestOfTheRunIsShorterThanIt)
{
  CLoc28Activator* machine = Build(4);
  EXPECT_TRUE(machine->m_bTargetFrozen);
  ASSERT_EQ(machine->OnTap(kBody, nullptr), CApparatus::kTapUsed);
  // After 6.9 s the run has 3.1 s left, more than the 3 s fill, so the fill is still held. The
  // next 0.2 s leave 2.9 s, and it is released.
  machine->Update({9.0f, 9.0f}, 6.9f);
  EXPECT_TRUE(machine->m_bTargetFrozen);
  machine->Update({9.0f, 9.0f}, 0.2f);
  EXPECT_FALSE(machine->m_bTargetFrozen);
  // At the end of the run only the press button is ready; the milk button
  // waits for the fill to complete.
  machine->Update({9.0f, 9.0f}, 3.0f);
  // By now 10.1 s have gone by, past the 10 s run, and the last step alone was as long as the 3 s
  // fill, so both buttons are expected to be ready.
  EXPECT_TRUE(Button(machine, 1).ready);
  EXPECT_TRUE(Button(machine, 2).ready);
}

} // namespace
