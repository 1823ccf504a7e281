/*
 * Drives a sandwich wrapper through taps, drops, pointer moves and clock ticks, and checks what
 * the plate, the Spine tracks, the save and the sent events show afterwards. SetUp writes the
 * apparatus description, creates the wrapper from it, binds its zones and wrap animation, then
 * registers the Spine events and resets the level. A test puts bread on the plate first, by a drop
 * or a tap on the table, because ham is refused without it. The fixture's shelf serves as the
 * place dropped items are carried from.
 */
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location22/ovLoc22Wrapper.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Nodes/ovItemNode.h"
#include "Tests/Ovenfly/Loc20Support.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 22's sandwich maker of one plate at the origin, with the
// sandwich bread on its table below and the footlong as a second bread; ham
// fills either. Ham's Add animation lasts 0.5 s, "Roll" 1 s.
class Loc22Wrappers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 22;
    bread = LevelledIngredient("SandwichBread", 1, 0);
    footlong = LevelledIngredient("FootlongBread", 1, 1);
    ham = LevelledIngredient("Ham", 1, 2);
    Dish("HamSandwich", {bread, ham});
    Dish("HamFootlong", {footlong, ham});
    Tools::ApparatusXml xml{{{"Name", "Wrapper"}, {"BaseIngredient", "SandwichBread"}, {"BaseIngredientOptional", "true"}},
                            {{"Dish", "HamSandwich"}, {"Dish", "HamFootlong"}}};
    xml.extra = {Tools::MakeInputNode({"SandwichBread", "FootlongBread"})};
    Levels(xml, 1, {{"PlaceCount", "1"}});
    wrapper = Create<CLoc22Wrapper>("Loc22Wrapper", xml);
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kTable, {1.0f, 0.3f}));
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, {0.0f, 0.0f}, {0.4f, 0.4f}));
    spine = Spine("Sandwich", {{"Add_Ham", 0.5f}, {"Roll", 1.0f}}, {}, {});
    Bind(spine);
    wrapper->RegisterSpineEvents();
    wrapper->RefreshVisuals();
    location->RebuildActiveApparatusList();
    wrapper->ResetAll();
    wrapper->ResetForLevel();
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
    // Forgets the events sent during setup, so that back() in a test finds one the test itself
    // caused.
    events.sent.clear();
  }

  // Binding a part yields false even when the wrapper makes use of it, so the helper treats true
  // as a failure.
  void Bind(L::IObject* object) { EXPECT_FALSE(wrapper->BindLayoutObject(object, nullptr)); }
  bool Drop(COutputItem* item) { return wrapper->OnPointerUp({0.0f, 0.0f}, Carried(shelf, item)); }
  void Run(float seconds)
  {
    // Steps of 0.1 s with the pointer far from the zones. The 0.001 of slack keeps rounding from
    // adding a step: Run(0.6f) makes six updates, not seven.
    for (float t = 0.0f; t < seconds - 0.001f; t += 0.1f)
      wrapper->Update({9.0f, 9.0f}, 0.1f);
  }
  CItemNode& Plate() { return *wrapper->FindPlate(1); }
  // Reads restaurant 22's save by number, so the value can still be checked after the current
  // restaurant has changed.
  float Breads() const { return game->GetLocationSave(22)->kitchenCounter; }

  static constexpr Vector2 kTable{0.0f, -0.6f};
  CIngredient* bread = nullptr;
  CIngredient* footlong = nullptr;
  CIngredient* ham = nullptr;
  CLoc22Wrapper* wrapper = nullptr;
  L::CSpineAnimObject* spine = nullptr;
  CApparatus* shelf = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc22Wrappers, BreadsDroppedInRestaurant22CountHalfAndWhole)
{
  EXPECT_FALSE(Drop(ham)) << "no bread on the plate yet";
  ASSERT_TRUE(Drop(footlong));
  EXPECT_EQ(wrapper->m_pCurrentBase, footlong);
  EXPECT_FLOAT_EQ(Breads(), 1.0f);
  // Empties the plate, so that the next drop is a new base and not an addition to the footlong.
  wrapper->OnItemUsed(1);
  wrapper->ClearPlateNode(&Plate());
  ASSERT_TRUE(Drop(bread));
  EXPECT_FLOAT_EQ(Breads(), 1.5f);

  game->m_iCurrentLocation = 21;
  wrapper->OnItemUsed(1);
  wrapper->ClearPlateNode(&Plate());
  ASSERT_TRUE(Drop(footlong));
  // The footlong gave 1.0 and the sandwich bread 0.5. Another footlong would make 2.5 in
  // restaurant 22, but with 21 current the counter stands still.
  EXPECT_FLOAT_EQ(Breads(), 1.5f);
}

TEST_F(Loc22Wrappers, AShortSwipeDoesNotRollAndALongerOneRollsTheSandwich)
{
  ASSERT_EQ(wrapper->OnTap(kTable, &slot), CApparatus::kTapUsed) << "bread from the table";
  ASSERT_TRUE(Drop(ham));
  Run(0.6f);
  ASSERT_EQ(Plate().GetItemData().m_pOutputItem->m_sName, "HamSandwich");
  ASSERT_EQ(wrapper->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapUsed) << "the press";
  wrapper->OnPointerMove({0.2f, 0.0f}, nullptr);
  EXPECT_EQ(Track(spine, 0), "") << "a squared length of 0.04 is not a swipe";
  EXPECT_EQ(Track(spine, 1), "Add_Ham") << "after the bread's track";
  // Measured from the press, 0.2 squared plus 0.01 squared is 0.0401, just over 0.04. The last
  // step alone is 0.01 long, so the whole drag has to count.
  wrapper->OnPointerMove({0.2f, 0.01f}, nullptr);
  EXPECT_EQ(Track(spine, 0), "Roll");
  // Eleven steps of 0.1 s carry the roll past its 1 s.
  Run(1.1f);
  EXPECT_EQ(Plate().GetItemData().m_iCookStage, 2);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::Cooked), "Wrapper", "HamSandwich", 1}));
}

TEST_F(Loc22Wrappers, AnUnrolledPlateIsTakenWithTwoOrThreeItemsOnly)
{
  ASSERT_EQ(wrapper->OnTap(kTable, &slot), CApparatus::kTapUsed);
  ASSERT_EQ(Plate().GetItemData().m_held.size(), 1u);
  EXPECT_EQ(wrapper->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapNotHandled) << "bread alone";
  ASSERT_TRUE(Drop(ham));
  Run(0.6f);
  // Without a wrap picture no press starts a roll, so the tap takes the plate.
  wrapper->m_pSpine = nullptr;
  EXPECT_EQ(wrapper->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, wrapper->m_pcKindDragNode);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Wrapper", "HamSandwich", 1}));
}

TEST_F(Loc22Wrappers, APlateWithoutAnOutputIsTakenAsNoOutput)
{
  ASSERT_EQ(wrapper->OnTap(kTable, &slot), CApparatus::kTapUsed);
  ASSERT_TRUE(Drop(ham));
  wrapper->m_pSpine = nullptr;
  // The plate still holds bread and ham, so it can be taken; what changes is the name in the
  // event.
  Plate().GetItemData().m_pOutputItem = nullptr;
  ASSERT_EQ(wrapper->OnTap({0.0f, 0.0f}, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Wrapper", "NoOutput", 1}));
}

} // namespace
