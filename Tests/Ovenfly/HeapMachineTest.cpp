/*
 * Runs an ice maker, an appliance that fills a tray while the pointer is held on it, through taps,
 * holds, waits and resets. The fixture parses the machine from XML, binds sprites as its zones and
 * portion pictures, and clears the events sent during that work. Hold and Wait then advance time
 * in fixed frames, so that production, expiry and fading can be checked at exact moments. Results
 * come from the machine's counters, the visible pictures and the events sent. The last test builds
 * machines that pass their ice to another appliance instead.
 */
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovBlender.h"
#include "Src/Apparatus/ovBlower.h"
#include "Src/Apparatus/ovHeapMachine.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// An ice maker: its tray (the heap zone) at (0, 0), its machine zone at
// (1, 0), three portion pictures in a row above the tray. Ice works one
// second per portion and keeps for ten.
class HeapMachines : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    ice = Ingredient("Ice");
    location->m_ingredientIndices.Insert(0, "Ice");
    SIngredientUpgrade first;
    // The lifetime belongs to the ingredient's upgrade level and not to the machine, so it must be
    // added and selected before portions are made.
    first.ExpirationTime = kExpiration;
    ice->AddUpgrade(first);
    ice->SetUpgradeLevel(0, true);
    Tools::ApparatusXml xml{{{"Name", "IceMaker"}, {"BaseIngredient", "Ice"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"CookingTime", "1"}});
    // release() gives up the parser's ownership so that Add can take the machine over; the fixture
    // keeps a plain pointer.
    machine = Add(Parse<CHeapMachine>(xml, int(EApparatusKind::HeapMachine)).release());
    // The item nodes exist before the level is set and the machine unlocked. The location's list
    // of active appliances is rebuilt last, when the machine can count as active.
    machine->CreateItemNodes();
    machine->SetUpgradeLevel(0, true);
    machine->Unlock();
    location->RebuildActiveApparatusList();
    // The two zones are 0.4 wide and start one unit apart, which leaves a gap between them. The
    // point (0.5, 0.5) used in the tests lies in neither.
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {0.4f, 0.4f}));
    Bind(Sprite({{"ApparatusPart", "HeapMachineSelectionZone"}}, {}, kOnMachine, {0.4f, 0.4f}));
    Bind(Sprite({{"ApparatusPart", "DragableItem"}}, {}));
    for (int i = 0; i < 3; ++i) {
      // For i = 0, 1, 2 this gives PlaceNR 1, 2, 3 at x = -0.2, 0 and 0.2.
      portions.push_back(Sprite({{"ApparatusPart", "HeapItem"}}, {{"PlaceNR", i + 1}}, {-0.2f + 0.2f * float(i), 0.5f}));
      Bind(portions.back());
    }
    lid = Sprite({}, {});
    Bind(lid);
    machine->RefreshVisuals();
    machine->ResetAll();
    // Setting the machine up may send events, and tests compare the whole list, so it starts
    // empty.
    events.sent.clear();
    // This flag is global and is switched off again in TearDown, so that other tests do not
    // inherit it.
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    g_bMousePointer = false;
    objects.clear();
    KitchenNodeTest::TearDown();
  }

  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }
  // Binding reports false for every part used here, including the lid without a role, so false
  // does not mean that the part was refused.
  void Bind(L::IObject* object) { EXPECT_FALSE(machine->BindLayoutObject(object, nullptr)); }
  // Which portion pictures show, in tray order: the machine fills them
  // from the last one the layout offered.
  std::string Shown() const
  {
    std::string shown;
    // Read from the back because of that filling order: "110" means that the pictures with PlaceNR
    // 3 and 2 show and the one with PlaceNR 1 does not.
    for (auto it = portions.rbegin(); it != portions.rend(); ++it)
      shown += (*it)->IsVisible() ? "1" : "0";
    return shown;
  }
  // A one-place appliance that a click machine can hand its ice to.
  template <class Kind>
  Kind* Target(const char* name, EApparatusKind kind, std::pair<const char*, const char*> output)
  {
    Tools::ApparatusXml xml{{{"Name", name}}};
    xml.outputs.push_back(output);
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}, {"CookingTime", "2"}});
    Kind* apparatus = Add(Parse<Kind>(xml, int(kind)).release());
    apparatus->CreateItemNodes();
    apparatus->SetUpgradeLevel(0, true);
    apparatus->Unlock();
    // The appliance has one place, so a single output picture with PlaceNR 1 is enough.
    EXPECT_FALSE(apparatus->BindLayoutObject(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", 1}}), nullptr));
    return apparatus;
  }
  // Translates a tray index into the layout's order: Tray(0) is portions[2] and Tray(2) is
  // portions[0].
  L::CSpriteObject* Tray(int i) const { return portions[portions.size() - 1 - size_t(i)]; }
  // The finger stays on the machine zone for that long, frame by frame.
  void Hold(float seconds)
  {
    // Time moves in whole frames and is rounded up: Hold(0.8) runs 13 frames, or 0.8125 s, and
    // Hold(1.0) exactly 16. The small margin keeps rounding from adding a frame.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
      // The move comes before the update, as a finger still on the zone is what keeps the machine
      // working during that frame.
      machine->OnPointerMove(kOnMachine, nullptr);
      machine->Update(kOnMachine, kFrame);
    }
  }
  void Wait(float seconds)
  {
    // Updates alone, without pointer moves, so time passes for the portions while no finger works
    // the machine.
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
      machine->Update({0.0f, 0.0f}, kFrame);
  }
  int Count(int id) const
  {
    const std::vector<int> ids = events.Ids();
    return int(std::count(ids.begin(), ids.end(), id));
  }

  // Sixteen of these make one second without rounding error, so a portion is finished on the
  // expected frame and not one later.
  static constexpr float kFrame = 0.0625f; // exact in binary
  static constexpr float kExpiration = 10.0f;
  static constexpr Vector2 kOnTray{0.05f, 0.05f};
  static constexpr Vector2 kOnMachine{1.0f, 0.0f};
  CIngredient* ice = nullptr;
  CHeapMachine* machine = nullptr;
  std::vector<L::CSpriteObject*> portions;
  L::CSpriteObject* lid = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(HeapMachines, HoldingThroughThreeWorkDurationsFillsTheTrayAndStops)
{
  EXPECT_EQ(machine->m_iPortions, 0) << "a machine always counts";
  EXPECT_EQ(machine->OnTap(kOnTray, &slot), CApparatus::kTapNotHandled) << "nothing to take yet";
  ASSERT_EQ(machine->OnTap(kOnMachine, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(machine->m_eApparatusState, APPARATUS_STATE_ACTIVE);
  EXPECT_EQ(machine->m_bIdle, 0);
  Hold(2.0f);
  EXPECT_EQ(machine->m_iPortions, 2);
  EXPECT_EQ(Shown(), "110");
  // The third second fills the last place, and the machine switches itself off although the finger
  // is still down.
  Hold(1.0f);
  EXPECT_EQ(machine->m_iPortions, 3);
  EXPECT_EQ(machine->m_iLevelPortions, 3);
  EXPECT_EQ(Shown(), "111");
  EXPECT_EQ(machine->m_eApparatusState, APPARATUS_STATE_IDLE) << "a full tray stops the machine";
  EXPECT_EQ(machine->m_bIdle, 1);
  // Each portion reports as it is finished, and the switch-off comes after the last one. One hold
  // gives a single switch-on, however many portions it makes.
  EXPECT_EQ(events.Ids(), (std::vector<int>{kTurnedOn, kCooked, kCooked, kCooked, kTurnedOff}));
  EXPECT_EQ(events.sent[1], (SentEvent{kCooked, "IceMaker", "Ice", -1}));
  EXPECT_EQ(events.sent[0], (SentEvent{kTurnedOn, "IceMaker", "", -1}));
  // Holding on after the stop must not start the machine again; that takes a new tap, and a full
  // tray refuses it.
  Hold(2.0f);
  EXPECT_EQ(machine->m_iPortions, 3);
  EXPECT_EQ(machine->OnTap(kOnMachine, &slot), CApparatus::kTapNotHandled) << "a full tray takes no tap";
  EXPECT_EQ(slot, nullptr);
}

TEST_F(HeapMachines, SlidingOffOrLettingGoStopsProductionAndRestartsTheTimer)
{
  const struct {
    const char* how;
    bool release;
  } cases[] = {{"slide off", false}, {"release", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // The second case must not inherit the portion and events of the first.
    machine->ResetAll();
    events.sent.clear();
    ASSERT_EQ(machine->OnTap(kOnMachine, &slot), CApparatus::kTapUsed);
    // 13 frames make 0.8125 s, short of the one second a portion needs, so the stop falls in the
    // middle of the work.
    Hold(0.8f);
    EXPECT_GT(machine->m_fWorkTimer, 0.7f);
    if (c.release)
      EXPECT_FALSE(machine->OnPointerUp(kOnMachine, nullptr));
    else
      EXPECT_FALSE(machine->OnPointerMove({0.5f, 0.5f}, nullptr));
    EXPECT_EQ(machine->m_eApparatusState, APPARATUS_STATE_IDLE);
    EXPECT_EQ(machine->m_fWorkTimer, 0.0f);
    EXPECT_EQ(events.Ids(), (std::vector<int>{kTurnedOn, kTurnedOff}));
    ASSERT_EQ(machine->OnTap(kOnMachine, &slot), CApparatus::kTapUsed);
    Hold(0.8f);
    // Had the timer kept its 0.8125 s, the second hold would have reached 1.625 s and made a
    // portion. Four more frames then bring the new work to 1.0625 s.
    EXPECT_EQ(machine->m_iPortions, 0) << "the work starts from the beginning";
    Hold(0.2f);
    EXPECT_EQ(machine->m_iPortions, 1);
    machine->OnPointerUp(kOnMachine, nullptr);
  }
  events.sent.clear();
  EXPECT_FALSE(machine->OnPointerUp({0.5f, 0.5f}, nullptr));
  EXPECT_TRUE(events.sent.empty()) << "an idle machine reports nothing on a release";
}

TEST_F(HeapMachines, TheOldestFreshPortionIsTakenAndAnExpiredOneNeverIs)
{
  ASSERT_EQ(machine->OnTap(kOnMachine, &slot), CApparatus::kTapUsed);
  Hold(3.0f);
  ASSERT_EQ(Shown(), "111");
  // Portion 1 is two seconds old, portion 3 just made.
  ASSERT_EQ(machine->OnTap(kOnTray, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, machine->m_pDragNode);
  EXPECT_EQ(Shown(), "011");
  // The drag node's home is where the item starts from, so it has to match the picture that was
  // just hidden.
  EXPECT_FLOAT_EQ(machine->m_pDragNode->m_home.x, Tray(0)->GetPosition().x) << "the item starts at the taken picture";
  EXPECT_FLOAT_EQ(machine->m_pDragNode->m_home.y, Tray(0)->GetPosition().y);
  EXPECT_EQ(events.sent.back(), (SentEvent{kDragStarted, "IceMaker", "Ice", -1}));

  // Writing the state by hand stands for a drop that was accepted. The machine does not react
  // until its next update, when it counts the portion off.
  machine->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  machine->Update({0.0f, 0.0f}, kFrame);
  EXPECT_EQ(machine->m_iPortions, 2);
  EXPECT_EQ(machine->m_lPortionRecords.size(), 2u) << "the used portion's record is dropped";

  // Portion 2 expires first, portion 3 a second later.
  Wait(8.8f);
  EXPECT_EQ(Shown(), "011");
  EXPECT_EQ(Tray(1)->GetAlphaI(), 255);
  // Four more frames reach 12.125 s. Portion 2 is then 0.125 s into its fading, while portion 3 is
  // about nine seconds old and still good.
  Wait(0.2f);
  EXPECT_LT(Tray(1)->GetAlphaI(), 255) << "an expired portion fades";
  EXPECT_GT(Tray(1)->GetAlphaI(), 0);
  ASSERT_EQ(machine->OnTap(kOnTray, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(Shown(), "010") << "the fresh portion is handed out, not the expired one";
  machine->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_TRASHED;
  machine->Update({0.0f, 0.0f}, kFrame);
  // The fading portion still counts until its picture is gone, so one is left although nothing can
  // be taken.
  EXPECT_EQ(machine->m_iPortions, 1);
  Wait(0.3f);
  EXPECT_EQ(Shown(), "000") << "after 0.3 s of fading the portion is gone";
  EXPECT_EQ(machine->m_iPortions, 0);
  // Three were made; the one dragged out and trashed and the one that spoiled are subtracted,
  // which leaves 1.
  EXPECT_EQ(machine->m_iLevelPortions, 1) << "the trashed and the spoiled portion leave it, the used one not";
  EXPECT_TRUE(machine->m_lPortionRecords.empty());
}

TEST_F(HeapMachines, APortionAllExpiredIsNotHandedOut)
{
  ASSERT_EQ(machine->OnTap(kOnMachine, &slot), CApparatus::kTapUsed);
  Hold(1.0f);
  machine->OnPointerUp(kOnMachine, nullptr);
  // The wait comes to 10.125 s, so the portion has expired but is still fading: it is counted and
  // visible, yet must not be handed out.
  Wait(kExpiration + 0.1f);
  ASSERT_EQ(machine->m_iPortions, 1);
  // Cleared so that the check after the tap shows whether this tap wrote a node.
  slot = nullptr;
  EXPECT_EQ(machine->OnTap(kOnTray, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(slot, nullptr);
  Wait(0.3f);
  EXPECT_EQ(machine->m_iPortions, 0) << "counted off once, by the spoiling";
}

TEST_F(HeapMachines, AReturnedPortionComesBackWhereItFlewToAtFullOpacity)
{
  ASSERT_EQ(machine->OnTap(kOnMachine, &slot), CApparatus::kTapUsed);
  Hold(1.0f);
  ASSERT_EQ(machine->OnTap(kOnTray, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(Shown(), "000");
  // A low opacity stands for a picture that had begun to fade; returning the portion must undo it,
  // or the ice would come back half transparent.
  Tray(0)->SetAlphaI(40);
  // The argument becomes the picture's offset, so the portion appears where it was let go and not
  // at its place in the tray.
  machine->ReturnPortion({0.3f, 0.2f});
  EXPECT_EQ(Shown(), "100");
  EXPECT_EQ(Tray(0)->GetAlphaI(), 255);
  EXPECT_FLOAT_EQ(Tray(0)->GetOffset().x, 0.3f);
  EXPECT_FLOAT_EQ(Tray(0)->GetOffset().y, 0.2f);
}

TEST_F(HeapMachines, AddingSeveralPortionsCountsThemAllButPlacesOnePicture)
{
  machine->AddPortions(2);
  EXPECT_EQ(machine->m_iPortions, 2);
  EXPECT_EQ(machine->m_iLevelPortions, 2);
  EXPECT_EQ(Shown(), "100");
  // Two portions are counted but one picture is placed. While the numbers disagree no portion is
  // handed out, and callers must expect null.
  EXPECT_EQ(machine->TakePortion(), nullptr) << "fewer pictures than portions: none stands for them";
}

TEST_F(HeapMachines, ALevelResetEmptiesTheTrayAndStopsTheMachine)
{
  ASSERT_EQ(machine->OnTap(kOnMachine, &slot), CApparatus::kTapUsed);
  // Two and a half seconds leave two portions and a half-finished third, so the reset has
  // counters, pictures and a running timer to clear.
  Hold(2.5f);
  ASSERT_EQ(machine->m_iPortions, 2);
  machine->ResetAll();
  EXPECT_EQ(machine->m_iPortions, 0);
  EXPECT_EQ(machine->m_iLevelPortions, 0);
  EXPECT_TRUE(machine->m_lPortionRecords.empty());
  EXPECT_EQ(Shown(), "000");
  EXPECT_EQ(machine->m_eApparatusState, APPARATUS_STATE_IDLE);
  EXPECT_EQ(machine->m_fWorkTimer, 0.0f);
  EXPECT_TRUE(machine->m_bQuiet);
}

TEST_F(HeapMachines, ThePlainPartsFollowTheApplianceLevel)
{
  EXPECT_TRUE(lid->IsVisible()) << "a part without a role is one of the level parts";
}

// A click machine hands its ice over to the appliance it names: a blower's
// first place or a blender then works on it. The tap stays open.
TEST_F(HeapMachines, AClickMachineHandsItsIngredientToABlowerOrABlender)
{
  // The dish is defined before the blower is parsed, because the blower's output names it.
  Dish("IceBalloon", {ice});
  auto* blower = Target<CBlower>("IceBlower", EApparatusKind::Blower, {"Dish", "IceBalloon"});
  auto* blender = Target<CBlender>("IceBlender", EApparatusKind::Blender, {"Ingredient", "Ice"});
  location->RebuildActiveApparatusList();
  const std::vector<CApparatus*> targets{blower, blender};
  for (CApparatus* apparatus : targets) {
    apparatus->RefreshVisuals();
    apparatus->ResetAll();
  }
  auto working = [&targets] {
    std::string states;
    // Gives one digit per appliance in the order of targets, blower first. An appliance must be
    // both not idle and active to count as working.
    for (const CApparatus* apparatus : targets)
      states += apparatus->m_bIdle == 0 && apparatus->m_eApparatusState == APPARATUS_STATE_ACTIVE ? "1" : "0";
    return states;
  };
  const struct {
    const char* target;
    // The second row expects "11" because the blower is still busy from the first: no time passes
    // between the cases, so its two-second work cannot end.
    const char* working; // blower, blender
  } cases[] = {{"IceBlower", "10"}, {"IceBlender", "11"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // "Click" together with a target turns the same class into a machine that gives its ice away
    // on a tap.
    Tools::ApparatusXml xml{
        {{"Name", "IceButton"}, {"BaseIngredient", "Ice"}, {"Action", "Click"}, {"TargetApparatus", c.target}}};
    xml.upgrades.push_back({{"Level", "0"}, {"CookingTime", "1"}});
    auto* clicker = Add(Parse<CHeapMachine>(xml, int(EApparatusKind::HeapMachine)).release());
    clicker->CreateItemNodes();
    clicker->SetUpgradeLevel(0, true);
    clicker->Unlock();
    // Far from the ice maker's zones, so the button cannot be mistaken for its tray or machine.
    constexpr Vector2 kOnButton{0.0f, -1.0f};
    EXPECT_FALSE(clicker->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kOnButton, {0.2f, 0.2f}),
                                           nullptr));
    clicker->RefreshVisuals();
    clicker->ResetAll();
    // The tap is reported as not handled even though the ice has been handed over, so this result
    // must not be read as nothing having happened.
    EXPECT_EQ(clicker->OnTap(kOnButton, &slot), CApparatus::kTapNotHandled);
    EXPECT_EQ(working(), c.working);
    EXPECT_EQ(clicker->m_iPortions, 0) << "a click machine keeps no tray";
  }
}

} // namespace
