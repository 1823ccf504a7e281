/*
 * Runs a toaster, a bun heap and a fryer of restaurant 22 through taps and timed updates, and
 * checks cooking, sounds, hand-over and how far a dragged item is lifted. Set-up writes the cursor
 * offsets to an XML file before a test creates its appliance, and the lift tests expect those
 * offsets inside the grab offset. Each lift test repeats its tap with the global pointer flag set
 * to mouse and to touch and expects the same numbers, so the appliance has to be ready for a new
 * drag in between. The toaster comes from one helper that builds it in manual or automatic mode.
 */
#include <string>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location22/ovLoc22AutoCooker.h"
#include "Src/Apparatus/Location22/ovLoc22Heap.h"
#include "Src/Apparatus/Location22/ovLoc22Spawner.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovItemNode.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/Loc20Support.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 22 with the additional data of its appliances: each moves a
// dragged item 0.25 right and 0.5 down.
class Loc22Appliances : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 22;
    Tools::AdditionalDataXml data;
    // The names must equal the "Name" each test gives its appliance, since that is what ties an
    // offset to it. X and Y turn up unchanged in the expected grab offsets, as 0.25 and -0.5.
    for (const char* name : {"Toaster", "Buns", "Fryer"})
      data.cursorOffsetAdjustments.push_back({{{"Name", name}}, {{{"Platform", "Win8"}, {"X", "0.25"}, {"Y", "-0.5"}}}});
    WriteXml("AdditionalData_Loc22", "AdditionalData_Loc22.xml", Tools::WriteAdditionalDataXml(data));
    bun = LevelledIngredient("Bun", 1, 0);
  }
  void TearDown() override
  {
    // The lift tests end with this global set to touch; it is put back so that later tests start
    // with a mouse.
    g_bMousePointer = true;
    Loc20Kitchen::TearDown();
  }

  // A toaster of two places whose products are 0.2 high; with automatic
  // mode its machine plays a 2 s "animation".
  CLoc22AutoCooker* Toaster(bool automatic)
  {
    Tools::ApparatusXml xml{{{"Name", "Toaster"}, {"BaseIngredient", "Bun"}}, {{"Ingredient", "Bun"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "2"}, {"CookingTime", "2"}});
    auto* toaster = Create<CLoc22AutoCooker>("Loc22AutoCooker", xml);
    // The zone without a place number belongs to the toaster as a whole; the loop below adds one
    // per place.
    toaster->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {1.0f, 1.0f}), nullptr);
    for (int place = 1; place <= 2; ++place) {
      toaster->BindLayoutObject(
          Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.4f, 0.4f}), nullptr);
      // Kept in place order, so outputs[0] is the picture of place 1 and outputs[1] that of place
      // 2.
      outputs.push_back(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, Spot(place), {0.2f, 0.2f}));
      toaster->BindLayoutObject(outputs.back(), nullptr);
    }
    toaster->BindLayoutObject(Sprite({{"ApparatusPart", "DragableItem"}}, {}, {0.0f, 0.0f}, {0.2f, 0.2f}), nullptr);
    if (automatic) {
      // The automatic part has to exist before its flags can be set and before the machine's
      // animation is bound to it.
      toaster->AttachAutomaticPart("AutoToaster", "");
      toaster->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
      L::CSpineAnimObject* machine = Spine("ToastMachine", {{"animation", 2.0f}}, {}, {});
      AddBool(*machine, "ApparatusAutomatic", true);
      toaster->BindLayoutObject(machine, nullptr);
    }
    GiveSound(*toaster, APPARATUS_SOUND_STARTED);
    toaster->RegisterSpineEvents();
    toaster->RefreshVisuals();
    toaster->ResetAll();
    // A machine run lasts 1 s.
    toaster->m_bDurationOverride = automatic;
    // Counts only in automatic mode. A manual toaster keeps the CookingTime of 2 s from its
    // upgrade.
    toaster->m_fDurationOverride = 1.0f;
    return toaster;
  }

  static Vector2 Spot(int place) { return {place == 1 ? -0.25f : 0.25f, 0.0f}; }

  CIngredient* bun = nullptr;
  std::vector<L::IObject*> outputs;
  IItemNode* slot = nullptr;
};

TEST_F(Loc22Appliances, TheStartSoundsOfAToasterRunPlayOnceAndAStartIsNoTaskUse)
{
  CLoc22AutoCooker* toaster = Toaster(false);
  EXPECT_EQ(toaster->OnTap({0.1f, 0.1f}, &slot), CApparatus::kTapUsed);
  // The first tap started the run, so the same tap is now refused instead of starting another.
  EXPECT_EQ(toaster->OnTap({0.1f, 0.1f}, &slot), CApparatus::kTapNotHandled) << "already cooking";
  // A direct start during the run must not repeat the sounds either: the count below stays at 1.
  toaster->StartCooking(true);
  EXPECT_EQ(Plays(*toaster, APPARATUS_SOUND_STARTED), 1);
  EXPECT_TRUE(tasks->used.empty()) << "the tasks hear of no use";
  // Exactly the cooking time in one update, which finishes both places together and gives the two
  // "Bun" entries below.
  toaster->Update({0.0f, 0.0f}, 2.0f);
  EXPECT_EQ(toaster->m_eCookState, CBatchApparatus::COOK_IDLE);
  EXPECT_TRUE(outputs[0]->IsVisible());
  EXPECT_TRUE(outputs[1]->IsVisible());
  // Cleared at the end of the run, so the next one can play its start sounds again.
  EXPECT_FALSE(toaster->m_bStartSoundsPlayed);
  EXPECT_EQ(tasks->dishes, (std::vector<std::string>{"Bun", "Bun"}));
  EXPECT_EQ(toaster->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Toaster", "Bun", 1}));
}

TEST_F(Loc22Appliances, AnAutomaticToasterShowsAFinishedItemOnlyOnceItsMachineIsHalfWay)
{
  CLoc22AutoCooker* toaster = Toaster(true);
  ASSERT_TRUE(toaster->IsAutomatic());
  // Nobody tapped: an automatic toaster is already cooking when set-up is done.
  ASSERT_EQ(toaster->m_eCookState, CBatchApparatus::COOK_COOKING);
  // The 1 s run is over, but the finish is held back: place 1 waits in the hand-over list until
  // the machine's animation has come far enough.
  toaster->Update({0.0f, 0.0f}, 1.0f);
  ASSERT_TRUE(toaster->m_bFinishPending);
  EXPECT_EQ(toaster->m_lstHandOver, (std::list<int>{1}));
  Ulmara::CSpineAnimation* machine = AnimationOf(toaster->GetAutomaticPart()->mainObject);
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(Track(toaster->GetAutomaticPart()->mainObject, 0), "animation");
  struct Case {
    float time; // of the machine's 2 s animation
    bool shown;
  };
  // The animation lasts 2 s, so 0.8 s is 40 % and still hides the toast, while 1.0 s is exactly
  // half and shows it.
  for (const Case c : {Case{0.8f, false}, Case{1.0f, true}}) {
    machine->SetTrackTime(0, c.time);
    // An update of no length reads the track time just set without moving the cooking on.
    toaster->Update({0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(outputs[0]->IsVisible(), c.shown) << c.time;
    EXPECT_EQ(toaster->FindPlaceNode(1)->m_bActive, c.shown) << c.time;
  }
  EXPECT_FALSE(toaster->m_bFinishPending);
  EXPECT_FALSE(outputs[1]->IsVisible()) << "one item per pass";
}

TEST_F(Loc22Appliances, AToastIsLiftedByTheRestaurantRuleForMouseAndTouch)
{
  CLoc22AutoCooker* toaster = Toaster(false);
  toaster->StartCooking(true);
  toaster->Update({0.0f, 0.0f}, 2.0f);
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    ASSERT_EQ(toaster->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
    EXPECT_FLOAT_EQ(toaster->m_pDragNode->m_grabOffset.x, 0.25f) << mouse;
    // The sum is -0.4: a lift of 0.1 for this toast, less the 0.5 from the additional data.
    EXPECT_FLOAT_EQ(toaster->m_pDragNode->m_grabOffset.y, 0.065f + 0.035f - 0.5f) << mouse;
    // Both passes tap place 1, so the toast has to be back there and the drag node empty before
    // the second.
    toaster->OnItemArrived(1);
    toaster->m_pDragNode->Reset();
  }
}

TEST_F(Loc22Appliances, AClickHeapServesNoAutomaticCookerAndAPortionIsLiftedForEveryPointer)
{
  Tools::ApparatusXml xml{{{"Name", "Buns"}, {"BaseIngredient", "Bun"}}};
  xml.upgrades.push_back({{"Level", "0"}, {"Count", "0"}});
  auto* heap = Create<CLoc22Heap>("Loc22Heap", xml);
  heap->Unlock();
  heap->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {0.4f, 0.4f}), nullptr);
  // Drawn at half its size: the lift still follows its "Size".
  L::IObject* portion = Sprite({{"ApparatusPart", "DragableItem"}}, {}, {0.0f, 0.0f}, {0.3f, 0.3f});
  portion->SetScaleProperty({0.5f, 0.5f});
  portion->UpdateTransform();
  // Makes sure the picture really is drawn at 0.15, half of its 0.3; otherwise the lift below
  // could not tell the two heights apart.
  ASSERT_FLOAT_EQ(portion->GetSize().y, 0.15f);
  heap->BindLayoutObject(portion, nullptr);
  heap->RegisterSpineEvents();
  heap->RefreshVisuals();
  heap->ResetAll();
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    ASSERT_EQ(heap->OnTap({0.05f, 0.05f}, &slot), CApparatus::kTapDragStarted) << mouse;
    ASSERT_EQ(heap->m_pDragNode->GetItemData().m_pSecondVisual, portion);
    EXPECT_FLOAT_EQ(heap->m_pDragNode->m_grabOffset.x, 0.25f) << mouse;
    // Here the sum is -0.39. The 0.035 and the -0.5 are the same as for the toaster; only the
    // first part differs.
    EXPECT_FLOAT_EQ(heap->m_pDragNode->m_grabOffset.y, 0.075f + 0.035f - 0.5f) << mouse;
  }
  CLoc22AutoCooker* toaster = Toaster(false);
  // Sets the heap to act on a click with the idle toaster as its target. The tap must then be
  // refused, start no drag and leave the toaster idle.
  heap->m_bClickAction = 1;
  heap->m_pcTarget = toaster;
  // Earlier taps may have filled it, so it is emptied to show that the refused tap sets nothing.
  slot = nullptr;
  EXPECT_EQ(heap->OnTap({0.05f, 0.05f}, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(toaster->m_eCookState, CBatchApparatus::COOK_IDLE);
}

TEST_F(Loc22Appliances, ASpawnedItemIsLiftedByItsShownPictureForMouseAndTouch)
{
  Tools::ApparatusXml xml{{{"Name", "Fryer"}, {"BaseIngredient", "Bun"}}, {{"Ingredient", "Bun"}}};
  xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}, {"CookingTime", "4"}});
  auto* fryer = Create<CLoc22Spawner>("Loc22Spawner", xml);
  fryer->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {1.0f, 1.0f}), nullptr);
  fryer->BindLayoutObject(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", 1}}, {0.0f, 0.0f}, {0.4f, 0.4f}), nullptr);
  fryer->BindLayoutObject(Sprite({{"ApparatusPart", "DragableItem"}}, {}, {0.0f, 0.0f}, {0.4f, 0.4f}), nullptr);
  fryer->RegisterSpineEvents();
  fryer->RefreshVisuals();
  fryer->ResetAll();
  CItemNode& place = *fryer->FindPlaceNode(1);
  // Puts the place into a finished state by hand on every pass instead of cooking for 4 s. The
  // flags are set again each time because the drag before may have changed them.
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    place.m_bShown = place.m_bActive = place.m_bEnabled = true;
    // The tap below starts a drag even though this flag is off.
    place.m_bTakeable = false;
    place.GetItemData().m_iCookStage = 2;
    // The lift is taken from the shown picture, so the place's records must be visible before the
    // tap.
    for (SItemObject* record : place.GetItemData().m_objects)
      record->visible = true;
    ASSERT_EQ(fryer->OnTap({0.05f, 0.05f}, &slot), CApparatus::kTapDragStarted) << mouse;
    EXPECT_FLOAT_EQ(fryer->m_pDragNode->m_grabOffset.x, 0.25f) << mouse;
    // The sum is -0.375: 0.125 for this picture, less 0.5.
    EXPECT_FLOAT_EQ(fryer->m_pDragNode->m_grabOffset.y, 0.09f + 0.035f - 0.5f) << mouse;
    fryer->OnItemArrived(1);
    fryer->m_pDragNode->Reset();
  }
}

TEST_F(Loc22Appliances, ACookingStateOtherThanIdleOrCookingStopsTheProgram)
{
  CLoc22AutoCooker* toaster = Toaster(false);
  // One value on either side of the two valid states; both must end in the fatal message naming
  // the toaster.
  for (const int state : {2, -1}) {
    toaster->m_eCookState = state;
    SR_EXPECT_FATAL(toaster->Update({0.0f, 0.0f}, 0.1f), "Toaster m_pcItemData->m_eState not defined");
  }
  // Leaves a valid state behind, since any further update would otherwise be fatal again.
  toaster->m_eCookState = CBatchApparatus::COOK_IDLE;
}

} // namespace
