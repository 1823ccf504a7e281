/*
 * Moves carried cakes over a two-place food warmer and checks its doors, their sounds and the item
 * events. Hovering over an empty place with a cooked cake opens its door, dropping the cake or
 * moving away closes it, and a tap on an occupied place drags the cake out again. A door's state
 * is read from its two pictures together with IsDoorClosed, and sounds are counted in the fake
 * loader's list. The last test changes the global pointer flag and puts it back.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location29/ovLoc29FoodWarmer.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Tests/Ovenfly/Loc29Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The bakery's food warmer with two places side by side, each with its
// door drawn open ("DraggedOff") or closed ("DraggedOn"), and the
// restaurant's door sounds.
class Loc29FoodWarmers : public Loc29Kitchen {
protected:
  void SetUp() override
  {
    Loc29Kitchen::SetUp();
    cakeBase = LevelledIngredient("CakeBase", 1, 0);
    cake = Dish("Cake", {cakeBase});
    // The container has to exist before the sounds are added below. It gets plain pointers, while
    // the fixture's vector owns the objects.
    location->m_pSoundObjects = std::make_unique<CApparatusSounds>(game.get());
    // Heard depends on this order: index 0 is OpenDoor, index 1 CloseDoor.
    for (const char* sound : {"OpenDoor", "CloseDoor"}) {
      sounds.push_back(std::make_unique<L::CSoundObject>(nullptr));
      AddText(*sounds.back(), "Apparatus_Loc29", "Warmer");
      AddText(*sounds.back(), "ApparatusSound", sound);
      location->m_pSoundObjects->Add(sounds.back().get());
    }
    Tools::ApparatusXml xml{{{"Name", "Warmer"}}, {{"Dish", "Cake"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}});
    warmer = Create<CLoc29FoodWarmer>("Loc29FoodWarmer", xml);
    for (int place = 1; place <= 2; ++place) {
      const Vector2 at = Spot(place);
      warmer->BindLayoutObject(
          Area({at.x + 0.05f, at.y - 0.05f}, {0.4f, 0.4f}, {{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}),
          nullptr);
      warmer->BindLayoutObject(Area(at, {0.1f, 0.1f}, {{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}), nullptr);
      // Open depends on this order: index 0 is the open door, index 1 the closed one.
      for (const char* state : {"DraggedOff", "DraggedOn"}) {
        doors[place - 1].push_back(Sprite({{"ApparatusState", state}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}));
        warmer->BindLayoutObject(doors[place - 1].back(), nullptr);
      }
      const std::vector<Tools::SLayoutProperty> output{{"ApparatusPart", "string", "Output"},
                                                       {"PlaceNR", "int", std::to_string(place)}};
      warmer->BindLayoutObject(Scene("Cake" + std::to_string(place), {CakePicture()}, output), nullptr);
    }
    warmer->BindLayoutObject(Scene("CakeDrag", {CakePicture()}, {{"ApparatusPart", "string", "DragableItem"}}),
                             nullptr);
    // Doors, cakes and the drag layout are all bound by now, so the reset starts from a complete
    // warmer.
    warmer->RegisterSpineEvents();
    warmer->RefreshVisuals();
    warmer->ResetAll();
    oven = Add(new CGenericApparatus("Oven", "", 3, game.get(), &dispatcher));
  }

  static Vector2 Spot(int place) { return {place == 1 ? -0.5f : 0.5f, 0.0f}; }
  Tools::SLayoutObject CakePicture() const { return Picture("CakeBody", "CakeBase", {{"IngredientUpgrade", 0}}); }
  // A cake of that stage (1 combined, 2 cooked), shown.
  CItemNode* Cake(int stage)
  {
    CItemNode* node = Carried(oven, cake, stage);
    node->m_grabOffset = {0.0f, 0.0f};
    return node;
  }
  // True only if both pictures and IsDoorClosed agree on an open door. A false result therefore
  // means that at least one of them does not, not that the door is necessarily shut in every
  // respect.
  bool Open(int place) const
  {
    return doors[place - 1][0]->IsVisible() && !doors[place - 1][1]->IsVisible() && !warmer->IsDoorClosed(place);
  }
  // Counts since the fixture was set up, so tests that need the sounds of one step subtract an
  // earlier count. Names other than "OpenDoor" count as CloseDoor.
  int Heard(const char* sound) const
  {
    const auto& played = static_cast<FakeSoundLoader*>(gameSounds)->played;
    const L::CSoundObject* object = sounds[std::string(sound) == "OpenDoor" ? 0 : 1].get();
    return int(std::count(played.begin(), played.end(), object));
  }

  CIngredient* cakeBase = nullptr;
  CDish* cake = nullptr;
  CLoc29FoodWarmer* warmer = nullptr;
  CGenericApparatus* oven = nullptr;
  std::vector<std::unique_ptr<L::CSoundObject>> sounds;
  std::vector<L::CSpriteObject*> doors[2];
};

TEST_F(Loc29FoodWarmers, OnlyACookedCakeOpensADoorAndIsTaken)
{
  struct Case {
    int stage;
    bool taken;
  };
  // The accepted stage comes last, because a cake that lands occupies place 1. Stage 3 is refused
  // like stage 1, so the stage must be exactly 2, not at least 2.
  for (const Case c : {Case{1, false}, Case{3, false}, Case{2, true}}) {
    CItemNode* carried = Cake(c.stage);
    // The hover comes before the drop, since it is the hover that opens the door.
    warmer->OnPointerMove(Spot(1), carried);
    EXPECT_EQ(Open(1), c.taken) << c.stage;
    EXPECT_EQ(warmer->OnPointerUp(Spot(1), carried), c.taken) << c.stage;
    EXPECT_EQ(warmer->FindPlaceNode(1)->m_bActive, c.taken) << c.stage;
  }
  EXPECT_FALSE(Open(1)) << "the landing cake closes its door";
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::ApparatusTurnedOn), "Warmer", "Cake", 1}));
}

TEST_F(Loc29FoodWarmers, AnOccupiedPlaceStaysShutAndLeavingAnEmptyOneClosesItOnce)
{
  ASSERT_TRUE(warmer->OnPointerUp(Spot(1), Cake(2)));
  // Both counts are taken after the first cake has landed, so sounds from that drop are left out.
  const int opened = Heard("OpenDoor");
  const int closed = Heard("CloseDoor");
  CItemNode* carried = Cake(2);
  warmer->OnPointerMove(Spot(1), carried);
  EXPECT_FALSE(Open(1)) << "place 1 holds a cake";
  // The move is repeated on purpose: the second one finds the door already open and must add no
  // sound. As the total is 1, the hover over occupied place 1 added none either.
  warmer->OnPointerMove(Spot(2), carried);
  warmer->OnPointerMove(Spot(2), carried);
  EXPECT_TRUE(Open(2));
  EXPECT_EQ(Heard("OpenDoor") - opened, 1) << "an open door plays no second OpenDoor";
  // The second move away finds the door closed, so CloseDoor is still heard only once.
  warmer->OnPointerMove({3.0f, 3.0f}, carried);
  warmer->OnPointerMove({3.0f, 3.0f}, carried);
  EXPECT_FALSE(Open(2));
  EXPECT_EQ(Heard("CloseDoor") - closed, 1);
}

TEST_F(Loc29FoodWarmers, ATakenCakeKeepsItsDoorOpenUntilItComesBack)
{
  ASSERT_TRUE(warmer->OnPointerUp(Spot(1), Cake(2)));
  // The landing cake shut the door, so it is opened by hand to give the drag an open door to keep.
  warmer->PlayDoorOpen(1, true);
  IItemNode* slot = nullptr;
  ASSERT_EQ(warmer->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, warmer->m_pDragNode);
  // The warmer gets its own drag node here. A cake from the oven moved to the same spot would have
  // closed the door.
  warmer->OnPointerMove({3.0f, 3.0f}, warmer->m_pDragNode);
  EXPECT_TRUE(Open(1)) << "its own cake is being carried";
  // The returning cake closes the door and makes the place active again.
  warmer->OnItemArrived(1);
  EXPECT_FALSE(Open(1));
  EXPECT_TRUE(warmer->FindPlaceNode(1)->m_bActive);
}

TEST_F(Loc29FoodWarmers, AMouseKeepsTheTakenCakeUnderThePointerAndAFingerLiftsIt)
{
  ASSERT_TRUE(warmer->OnPointerUp(Spot(1), Cake(2)));
  // The cake's picture, as a cake from the oven shows it.
  for (SItemObject* record : warmer->FindPlaceNode(1)->GetItemData().m_objects)
    record->visible = true;
  // The tap misses the cake's centre on purpose: place 1 is at (-0.5, 0) and the tap at (-0.6,
  // 0.1). A mouse keeps that difference, (0.1, -0.1), while a finger ignores it and only lifts the
  // cake.
  const Vector2 tap{Spot(1).x - 0.1f, Spot(1).y + 0.1f};
  struct Case {
    bool mouse;
    Vector2 offset;
  };
  // The expected lift is derived from the height of the cake's picture, so it follows the picture
  // if its size changes.
  const float lift = DragLift(warmer->m_pDragNode->GetItemData().m_objects.front()->object->GetSize().y);
  // The flag is global, so its former value is kept and restored after the loop.
  const bool mouse = g_bMousePointer;
  for (const Case c : {Case{true, {Spot(1).x - tap.x, Spot(1).y - tap.y}}, Case{false, {0.0f, lift}}}) {
    g_bMousePointer = c.mouse;
    ASSERT_EQ(warmer->OnTap(tap, nullptr), CApparatus::kTapDragStarted) << c.mouse;
    EXPECT_NEAR(warmer->m_pDragNode->m_grabOffset.x, c.offset.x, 1e-5f) << c.mouse;
    EXPECT_NEAR(warmer->m_pDragNode->m_grabOffset.y, c.offset.y, 1e-5f) << c.mouse;
    // Puts the cake back and resets the drag node, so the next case again finds a cake on place 1
    // and no old offset.
    warmer->OnItemArrived(1);
    warmer->m_pDragNode->Reset();
  }
  g_bMousePointer = mouse;
}

} // namespace
