/*
 * Starts runs of an automatic dumpling cooker and of its variant that also combines, then checks
 * which places were filled and how they react to taps, drops and pointer moves. Build creates a
 * three-place machine from XML and binds its zones, Run taps the body and advances time until
 * cooking is over, and the recorded events tell which places got food. The tests then use the
 * filled places: the plain cooker may hand one to a target appliance, while the variant adds
 * ingredients to it or starts a drag.
 */
#include <memory>
#include <string>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location35/ovLoc35AutoCooker.h"
#include "Src/Apparatus/Location35/ovLoc35AutoCookerCombiner.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/RestaurantKitchen.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A cooker that takes, or refuses, what the auto-cooker hands it.
class Receiver : public CGenericApparatus, public ILoc35ItemReceiver {
public:
  using CGenericApparatus::CGenericApparatus;
  // The offer is noted before the answer, so a refused place is recorded too. The place itself is
  // left alone; emptying it is up to the machine.
  bool ReceiveFromAppliance(CApparatusNode* place) override
  {
    offered.push_back(place->m_iPlace);
    return takes;
  }
  bool takes = true;
  std::vector<int> offered;
};

// Restaurant 35's dumpling machines: three places in a row at y 0 (x 0, 1
// and 2) hit through their zones, the body's zone at x 5. A run puts cooked
// dumplings on the places; a place of dumplings takes sour cream.
class Loc35AutoCookers : public RestaurantKitchen<35> {
protected:
  void SetUp() override
  {
    RestaurantKitchen::SetUp();
    dumpling = LevelledIngredient("Dumpling", 1, 0);
    cream = LevelledIngredient("Cream", 1, 1);
    plain = Dish("PlainDumplings", {dumpling});
    creamy = Dish("CreamyDumplings", {dumpling, cream});
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
    carried = std::make_unique<CItemNode>("Carried", shelf, true);
  }
  void TearDown() override
  {
    // The carried node was created with the shelf as its appliance, so it goes before the base
    // fixture takes the kitchen down.
    carried.reset();
    RestaurantKitchen::TearDown();
  }

  // Creates, unlocks and binds a machine with a single level of three places. Attributes in extra
  // go on the root element, while outputCount belongs to the level.
  template <class T>
  T* Build(const char* type, const char* outputCount, Tools::XmlAttributes extra = {})
  {
    Tools::ApparatusXml xml{{{"Name", "Steamer"}, {"BaseIngredient", "Dumpling"}}};
    for (const auto& attribute : extra)
      xml.attributes.push_back(attribute);
    xml.outputs = {{"Dish", "PlainDumplings"}, {"Dish", "CreamyDumplings"}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "3"}, {"OutputCount", outputCount}, {"CookingTime", "2"}});
    T* machine = Create<T>(type, xml);
    machine->Unlock();
    location->RebuildActiveApparatusList();
    for (int place = 1; place <= 3; ++place)
      EXPECT_FALSE(machine->BindLayoutObject(CentredZone(Spot(place), {0.4f, 0.4f}, place), nullptr));
    // The body's zone has place number -1, which sets it apart from the zones of places 1 to 3.
    EXPECT_FALSE(machine->BindLayoutObject(CentredZone(kBody, {0.4f, 0.4f}, -1), nullptr));
    machine->RefreshVisuals();
    machine->ResetAll();
    // Drops events sent so far, so that Cooked reports only this machine's run even when a test
    // builds several in a loop.
    events.sent.clear();
    return machine;
  }
  static Vector2 Spot(int place) { return {float(place - 1), 0.0f}; }
  void Run(CAutoCookerCombiner* machine)
  {
    ASSERT_EQ(machine->OnTap(kBody, &slot), CApparatus::kTapUsed);
    // 16 frames of 0.125 make exactly 2, the CookingTime in the XML, so the run is just over when
    // the loop ends. The pointer stays at a spot outside all zones.
    for (int frame = 0; frame < 16; ++frame)
      machine->Update({9.0f, 9.0f}, 0.125f);
  }
  std::vector<int> Cooked() const
  {
    std::vector<int> places;
    for (const SentEvent& e : events.sent)
      if (e.id == kCooked)
        places.push_back(e.place);
    return places;
  }
  // Loads the fixture's one carried node anew on each call, so only one item is carried at a time.
  CItemNode& Carry(COutputItem* item) { return Carrying(*carried, item); }

  static constexpr Vector2 kBody{5.0f, 0.0f};
  CIngredient* dumpling = nullptr;
  CIngredient* cream = nullptr;
  CDish* plain = nullptr;
  CDish* creamy = nullptr;
  CApparatus* shelf = nullptr;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(Loc35AutoCookers, ARunFillsOutputCountPlacesOrEveryPlaceWithoutOne)
{
  const struct {
    const char* outputCount;
    // Zero and a negative count both mean no limit and fill all three places; a positive count
    // fills that many, starting from the first.
    std::vector<int> cooked;
  } cases[] = {{"0", {1, 2, 3}}, {"-1", {1, 2, 3}}, {"2", {1, 2}}, {"1", {1}}};
  for (const auto& c : cases) {
    auto* machine = Build<CLoc35AutoCooker>("Loc35AutoCooker", c.outputCount);
    Run(machine);
    EXPECT_EQ(Cooked(), c.cooked) << c.outputCount;
    // The machine must be idle again, ready for another run.
    EXPECT_EQ(machine->m_eCookState, CBatchApparatus::COOK_IDLE) << c.outputCount;
  }
}

TEST_F(Loc35AutoCookers, APlaceThatIsBusyOffOrTakesNoBaseIsSkippedForTheNext)
{
  const struct {
    const char* what;
    void (*block)(CApparatusNode&);
  } cases[] = {
      {"busy", [](CApparatusNode& place) { place.m_bTakeable = true; }},
      {"not at this level", [](CApparatusNode& place) { place.m_bShown = false; }},
      {"takes no base", [](CApparatusNode& place) { place.GetItemData().m_accepted.clear(); }},
  };
  for (const auto& c : cases) {
    auto* machine = Build<CLoc35AutoCooker>("Loc35AutoCooker", "1");
    // Place takes an index from 0 whereas events give numbers from 1: blocking index 0 blocks
    // place 1. With an output count of 1 the only dumpling must then turn up on place 2.
    c.block(*machine->Place(0));
    Run(machine);
    EXPECT_EQ(Cooked(), (std::vector<int>{2})) << c.what;
    EXPECT_TRUE(machine->Place(0)->GetItemData().m_held.empty()) << c.what;
  }
}

TEST_F(Loc35AutoCookers, AClickHandsAFullPlaceToTheTargetAfterThePickUpSound)
{
  const struct {
    bool takes;
    int result;
  } cases[] = {{true, CApparatus::kTapUsed}, {false, CApparatus::kTapNotHandled}};
  for (const auto& c : cases) {
    auto* receiver = Add(new Receiver("Board", "", int(EApparatusKind::Cooker), game.get(), &dispatcher));
    receiver->takes = c.takes;
    auto* machine = Build<CLoc35AutoCooker>("Loc35AutoCooker", "1");
    GiveSound(*machine, APPARATUS_SOUND_OBJ_PICKED_UP);
    machine->m_bClickAction = 1;
    machine->m_pcTarget = receiver;
    Run(machine);
    EXPECT_EQ(machine->OnTap(Spot(1), &slot), c.result) << c.takes;
    EXPECT_EQ(receiver->offered, (std::vector<int>{1}));
    // The sound is heard once even when the target refuses, so it does not depend on the answer.
    EXPECT_EQ(Plays(*machine, APPARATUS_SOUND_OBJ_PICKED_UP), 1) << c.takes;
    EXPECT_EQ(machine->Place(0)->GetItemData().m_held.empty(), c.takes) << "a refused place keeps its item";
  }
}

TEST_F(Loc35AutoCookers, WithoutTheClickActionAFullPlaceIsPassedOverAndTheBodyStillStartsARun)
{
  auto* machine = Build<CLoc35AutoCooker>("Loc35AutoCooker", "1");
  Run(machine);
  EXPECT_EQ(machine->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(machine->OnTap({9.0f, 9.0f}, &slot), CApparatus::kTapNotHandled);
  // Place 1 is still full, yet the run starts because other places are free. The tap after it
  // finds the machine running and is not handled.
  EXPECT_EQ(machine->OnTap(kBody, &slot), CApparatus::kTapUsed);
  EXPECT_EQ(machine->OnTap(kBody, &slot), CApparatus::kTapNotHandled) << "already running";
}

TEST_F(Loc35AutoCookers, TheBodyRestsOnTheEndOfActiveInTheBaseSkinAndARunPlaysItsDefault)
{
  auto* machine = Build<CLoc35AutoCooker>("Loc35AutoCooker", "0");
  // The picture of level 0 is added last, so objects.back() is the one the machine has to choose
  // at its only level, 0.
  for (int level : {1, 0}) {
    auto* body = MakeSpineObject(LoadSpineResource(TestDir(), "Body" + std::to_string(level),
                                                   {{"Active", 2.0f}, {"Run", 4.0f}}, {"Dumpling_0lvl"}));
    objects.emplace_back(body);
    AddInt(*body, "ApparatusUpgrade", level);
    // Sets the picture's own default animation. At rest the machine shows Active instead, and this
    // default is played only once a run starts.
    body->m_pAnimationName->SetValue("Run");
    EXPECT_FALSE(machine->BindLayoutObject(body, nullptr));
  }
  machine->RefreshPresentation();
  ASSERT_NE(machine->m_pCurrentSpine, nullptr);
  EXPECT_EQ(machine->m_pCurrentSpine, objects.back().get());
  Ulmara::CSpineAnimation* body = static_cast<L::CSpineAnimObject*>(machine->m_pCurrentSpine)->GetAnimation();
  EXPECT_STREQ(body->GetCurrentAnimationName(0), "Active");
  // 2.0 is the length of Active, so the body rests on its last frame.
  EXPECT_FLOAT_EQ(body->GetAnimationTime(0), 2.0f);
  EXPECT_STREQ(body->GetSkinNameCurrent(), "Dumpling_0lvl");
  ASSERT_EQ(machine->OnTap(kBody, &slot), CApparatus::kTapUsed);
  EXPECT_STREQ(body->GetCurrentAnimationName(0), "Run");
}

TEST_F(Loc35AutoCookers, AnUndefinedWorkingStateIsFatal)
{
  auto* machine = Build<CLoc35AutoCooker>("Loc35AutoCooker", "1");
  // The value matches no cooking state that Update handles. The expected message begins with
  // Steamer, the name given in Build.
  machine->m_eCookState = 7;
  SR_EXPECT_FATAL(machine->Update({0.0f, 0.0f}, 0.1f), "Steamer m_pcItemData->m_eState not defined");
  // Returns to a defined state, so the machine can be updated again without the fatal error.
  machine->m_eCookState = CBatchApparatus::COOK_IDLE;
}

TEST_F(Loc35AutoCookers, TheCombinerVariantTakesIngredientsOnFullPlacesButNeverADish)
{
  const struct {
    const char* optional;
    bool onEmptyPlace;
  } cases[] = {{"false", false}, {"true", true}};
  for (const auto& c : cases) {
    auto* machine = Build<CLoc35AutoCookerCombiner>("Loc35AutoCookerCombiner", "1", {{"BaseIngredientOptional", c.optional}});
    // With an output count of 1 only place 1 gets dumplings; place 2 stays empty for the last
    // check.
    Run(machine);
    EXPECT_FALSE(machine->OnPointerUp(Spot(1), &Carry(creamy))) << "a dish";
    EXPECT_FALSE(machine->OnPointerUp({9.0f, 9.0f}, &Carry(cream))) << "outside every zone";
    EXPECT_TRUE(machine->OnPointerUp(Spot(1), &Carry(cream)));
    // Dumpling and cream together make up the creamy dish. The same dish carried as a finished
    // item was refused on this place.
    EXPECT_EQ(machine->Place(0)->GetItemData().m_pOutputItem, creamy);
    // Cream without dumplings is taken only if BaseIngredientOptional is true.
    EXPECT_EQ(machine->OnPointerUp(Spot(2), &Carry(cream)), c.onEmptyPlace) << c.optional;
  }
}

TEST_F(Loc35AutoCookers, TheCombinerVariantHighlightsThroughZonesAndDragsAFullPlaceOnATap)
{
  auto* machine = Build<CLoc35AutoCookerCombiner>("Loc35AutoCookerCombiner", "1");
  GiveSound(*machine, APPARATUS_SOUND_OBJ_DRAGED);
  EXPECT_EQ(machine->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "nothing on the place yet";
  Run(machine);
  CItemNode& item = Carry(cream);
  EXPECT_FALSE(machine->OnPointerMove(Spot(1), &item));
  // The second move over the same place finds it already enlarged, so the sound count must stay at
  // 1.
  machine->OnPointerMove(Spot(1), &item);
  EXPECT_FLOAT_EQ(machine->Place(0)->m_fDrawScale, 1.1f);
  EXPECT_EQ(Plays(*machine, APPARATUS_SOUND_OBJ_DRAGED), 1) << "only when the scale rises";
  // Moving on to place 2 returns the first place to normal size, and the second is not enlarged
  // because it holds nothing.
  machine->OnPointerMove(Spot(2), &item);
  EXPECT_FLOAT_EQ(machine->Place(0)->m_fDrawScale, 1.0f);
  EXPECT_FLOAT_EQ(machine->Place(1)->m_fDrawScale, 1.0f) << "an empty place is not lit";
  ASSERT_EQ(machine->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, machine->m_pcDragNode);
  // A place whose item is being dragged is marked takeable, the same flag that makes a run skip a
  // busy place.
  EXPECT_TRUE(machine->Place(0)->m_bTakeable);
  EXPECT_EQ(events.sent.back().id, kDragStarted);
}

} // namespace
