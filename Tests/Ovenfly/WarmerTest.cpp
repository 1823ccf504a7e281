/*
 * Parks an item dragged from a stove in a two-place warmer, takes it out again, and checks the
 * places, pictures, warm parts, doors and events on the way. Layout sprites are bound to the
 * warmer first, as they supply its zones and positions. OnPointerUp then moves a carried item into
 * a place, Update fades the warm parts, and OnTap hands the item to the warmer's drag node. Doors
 * follow OnPointerMove and the animation events passed to OnDoorEvent. The last test checks the
 * arithmetic for reversing a door without any kitchen.
 */
#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovWarmer.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A soup warmer with two places at x 0 and 0.5 that holds soup; each
// place has a warm part fading in over two seconds. A carried item comes
// from a node of a stove.
class Warmers : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    soup = Ingredient("Soup");
    bread = Ingredient("Bread");
    // Both ingredients are known to the location, so bread is refused because the warmer does not
    // hold it, not because it is unknown.
    location->m_ingredientIndices.Insert(0, "Soup");
    location->m_ingredientIndices.Insert(1, "Bread");
    Tools::ApparatusXml xml{{{"Name", "SoupWarmer"}}};
    xml.outputs.push_back({"Ingredient", "Soup"});
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "2"}, {"ActivateTime", "2"}});
    // release() gives up the pointer's ownership to Add; `warmer` is a plain pointer that this
    // class must not delete.
    warmer = Add(Parse<CWarmer>(xml, int(EApparatusKind::Warmer)).release());
    warmer->CreateItemNodes();
    warmer->SetUpgradeLevel(0, true);
    warmer->Unlock();
    location->RebuildActiveApparatusList();
    // Places count from 1 while the vectors count from 0: place 1 is at x 0 with outputs[0] and
    // warm[0], place 2 at x 0.5 with outputs[1] and warm[1].
    for (int place = 1; place <= 2; ++place) {
      const Vector2 at{0.5f * float(place - 1), 0.0f};
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, at, {0.2f, 0.2f}));
      outputs.push_back(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, at));
      Bind(outputs.back());
      warm.push_back(Sprite({{"ApparatusState", "Active"}}, {{"PlaceNR", place}}, at));
      Bind(warm.back());
    }
    // Has no PlaceNR: one dragged-item part serves the whole warmer.
    Bind(Sprite({{"ApparatusPart", "DragableItem"}}, {}));
    stove = Add(new CGenericApparatus("Stove", "", 3, game.get(), &dispatcher));
    carried = std::make_unique<CItemNode>("Carried", stove, true);
    warmer->RefreshVisuals();
    warmer->ResetAll();
    // Drops whatever the setup itself sent, since tests compare the complete list.
    events.sent.clear();
    g_bMousePointer = true;
    // The lines are kept outside the fixture and would otherwise carry over from an earlier test.
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  }
  void TearDown() override
  {
    // The sink is global, so it is removed first and nothing logged during the teardown is
    // collected.
    Platform::System::SetLogSink(nullptr);
    g_bMousePointer = false;
    // The carried node was built with a pointer to the stove, so it goes before the base class
    // takes the kitchen down.
    carried.reset();
    objects.clear();
    KitchenNodeTest::TearDown();
  }

  L::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                           std::vector<std::pair<const char*, int>> ints, Vector2 position = {0.0f, 0.0f},
                           Vector2 size = {0.1f, 0.1f})
  {
    return Object<L::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }
  void Bind(L::IObject* object) { warmer->BindLayoutObject(object, nullptr); }
  // The stove's item is dragged: that item, at that stage.
  CItemNode& Carry(CIngredient* item, int stage)
  {
    CItemData& data = carried->GetItemData();
    // One node serves every call, so the previous item and its pictures are cleared first. A
    // reference from an earlier call shows the new item too.
    data.Reset();
    data.SetOutputItem(item, true);
    data.m_iCookStage = stage;
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bTakeable = false;
    return *carried;
  }
  // Dereferences the lookup unchecked, so the number must be that of an existing place, 1 or 2.
  CItemNode& Place(int number) { return *warmer->FindPlaceNode(number); }
  // Each pass adds another door record, so a count of 2 gives the same place two records.
  void Doors(int count, int place)
  {
    for (int i = 0; i < count; ++i) {
      doors.push_back(Sprite({{"ApparatusPart", "WarmerDoorAnimation"}}, {{"PlaceNR", place}}));
      EXPECT_TRUE(warmer->BindLayoutObject(doors.back(), nullptr));
    }
  }

  static constexpr Vector2 kOnFirst{0.0f, 0.0f};
  CIngredient* soup = nullptr;
  CIngredient* bread = nullptr;
  CWarmer* warmer = nullptr;
  CGenericApparatus* stove = nullptr;
  std::unique_ptr<CItemNode> carried;
  std::vector<L::CSpriteObject*> outputs;
  std::vector<L::CSpriteObject*> warm;
  std::vector<L::CSpriteObject*> doors;
  // Filled in by OnTap with the node whose drag has started.
  IItemNode* slot = nullptr;
};

TEST_F(Warmers, OnlyAHeldItemOfStageOneOrTwoIsParked)
{
  // Stages 0 and 3 lie just outside the accepted range of 1 to 2. Bread comes at stage 2, which is
  // accepted for soup, so its refusal depends on the ingredient alone.
  const struct {
    const char* what;
    bool soupItem;
    int stage;
    bool parked;
  } cases[] = {{"raw", true, 0, false}, {"combined", true, 1, true}, {"done", true, 2, true},
               {"burned", true, 3, false}, {"not held", false, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Frees the place taken by the row before; "done" follows "combined" and needs the same place.
    warmer->ResetAll();
    events.sent.clear();
    CItemNode& item = Carry(c.soupItem ? soup : bread, c.stage);
    EXPECT_EQ(warmer->OnPointerUp(kOnFirst, &item), c.parked);
    EXPECT_EQ(Place(1).m_bActive, c.parked);
    // A parked item is used up at its source, while a refused one stays in the hand.
    EXPECT_EQ(item.GetItemData().m_eNodeState, c.parked ? ITEM_NODE_USED : ITEM_NODE_DRAGGED);
    if (c.parked) {
      EXPECT_TRUE(outputs[0]->IsVisible());
      EXPECT_EQ(Place(1).GetItemData().m_pOutputItem, soup);
      EXPECT_EQ(Place(1).GetItemData().m_eNodeState, ITEM_NODE_IDLE);
      // The order counts: the item is reported as placed before the place is reported as turned
      // on.
      EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kPlaced, "SoupWarmer", "Soup", 1},
                                                     {kTurnedOn, "SoupWarmer", "Soup", 1}}));
    } else {
      EXPECT_TRUE(events.sent.empty());
    }
  }
}

TEST_F(Warmers, WarmPartsFadeInWhileParkedAndOutWhenTakenAndALevelResetHidesThemAtOnce)
{
  EXPECT_FALSE(warm[0]->IsVisible());
  ASSERT_TRUE(warmer->OnPointerUp(kOnFirst, &Carry(soup, 2)));
  EXPECT_TRUE(warm[0]->IsVisible());
  EXPECT_FALSE(warm[1]->IsVisible()) << "only the place's own parts";
  warmer->Update({0.0f, 0.0f}, 1.0f);
  // One second of two gives 127.5, cut to 127. The next step brings the total to 2.5 s and the
  // alpha has to stop at 255.
  EXPECT_EQ(warm[0]->GetAlphaI(), 127) << "255 / 2 s, one second in";
  warmer->Update({0.0f, 0.0f}, 1.5f);
  EXPECT_EQ(warm[0]->GetAlphaI(), 255);

  // Taking the item out moves it to the drag node and hides the output at once, while the warm
  // part keeps fading over the following updates.
  ASSERT_EQ(warmer->OnTap(kOnFirst, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, warmer->m_pDragNode);
  EXPECT_EQ(warmer->m_pDragNode->GetItemData().m_pOutputItem, soup);
  EXPECT_FALSE(outputs[0]->IsVisible());
  EXPECT_TRUE(Place(1).m_bTakeable);
  EXPECT_EQ(events.sent.back(), (SentEvent{kDragStarted, "SoupWarmer", "Soup", 1}));
  warmer->Update({0.0f, 0.0f}, 1.0f);
  EXPECT_TRUE(warm[0]->IsVisible());
  EXPECT_LT(warm[0]->GetAlphaI(), 255) << "fading out";

  ASSERT_TRUE(warmer->OnPointerUp({0.5f, 0.0f}, &Carry(soup, 2)));
  // Half a second of a two-second fade leaves the second warm part partly visible when the reset
  // comes.
  warmer->Update({0.0f, 0.0f}, 0.5f);
  ASSERT_TRUE(warm[1]->IsVisible());
  warmer->ResetAll();
  for (const L::IObject* part : warm) {
    EXPECT_FALSE(part->IsVisible()) << "no fade at a level reset";
    EXPECT_EQ(part->GetAlphaI(), 0);
  }
}

TEST_F(Warmers, OnlyAnItemTheWarmerHoldsOpensADoorAndTheLastRecordOfAPlaceIsUsed)
{
  // Both records are for place 1, so m_lDoors[0] must stay closed all through while m_lDoors[1]
  // does the moving.
  Doors(2, 1);
  EXPECT_FALSE(warmer->OnPointerMove(kOnFirst, &Carry(bread, 2)));
  EXPECT_EQ(warmer->m_lDoors[1].state, CWarmer::DOOR_CLOSED);
  warmer->OnPointerMove(kOnFirst, &Carry(soup, 2));
  EXPECT_EQ(warmer->m_lDoors[1].state, CWarmer::DOOR_OPENING) << "the last record of the place";
  EXPECT_EQ(warmer->m_lDoors[0].state, CWarmer::DOOR_CLOSED);
  // The pointer leaves before any "open" event has arrived, so the door is still on its way up
  // when it has to turn.
  warmer->OnPointerMove({2.0f, 2.0f}, &Carry(soup, 2));
  EXPECT_EQ(warmer->m_lDoors[1].state, CWarmer::DOOR_CLOSING) << "an opening door turns round";
  // The state changes to closed on the animation's own event, not on the pointer move.
  warmer->OnDoorEvent(1, "close");
  EXPECT_EQ(warmer->m_lDoors[1].state, CWarmer::DOOR_CLOSED);
}

// The kitchen hides every object it binds; a door hidden so is shown when
// it starts to open and stays shown while it closes.
TEST_F(Warmers, AHiddenDoorIsShownWhenItOpensAndStaysShownClosing)
{
  Doors(1, 1);
  doors[0]->SetVisible(false);
  // Moving a soup about is not enough to show the door; the pointer has to be over its place.
  warmer->OnPointerMove({2.0f, 2.0f}, &Carry(soup, 2));
  EXPECT_FALSE(doors[0]->IsVisible()) << "nothing held over its place";
  warmer->OnPointerMove(kOnFirst, &Carry(soup, 2));
  EXPECT_TRUE(doors[0]->IsVisible());
  // Ends the opening, so this close starts from a finished opening and not from a turn half way.
  warmer->OnDoorEvent(1, "open");
  warmer->OnPointerMove({2.0f, 2.0f}, &Carry(soup, 2));
  EXPECT_EQ(warmer->m_lDoors[0].state, CWarmer::DOOR_CLOSING);
  EXPECT_TRUE(doors[0]->IsVisible());
}

TEST_F(Warmers, APlaceWithoutADoorLeavesItsDoorAloneWithALogLine)
{
  Doors(1, 1);
  // This point lies over place 2, while the only door belongs to place 1.
  warmer->OnPointerMove({0.5f, 0.0f}, &Carry(soup, 2));
  EXPECT_EQ(warmer->m_lDoors[0].state, CWarmer::DOOR_CLOSED);
  // Searches all the lines, as other messages may have been logged as well.
  const bool logged = std::any_of(LogLines().begin(), LogLines().end(), [](const std::string& line) {
    return line.find("place 2 has no door") != std::string::npos;
  });
  EXPECT_TRUE(logged);
}

// The stove's picture of the soup is set down in the stove's drag picture:
// its offset is back at that picture's origin while its laid-out position
// stays at the stove. Parked, the soup shows in the warmer's second bay, and
// taken out it starts from there.
TEST_F(Warmers, AParkedItemIsPlacedInItsOwnBayAndTakenOutFromThere)
{
  // The position is the one laid out at the stove and the offset is reset to the origin. The bay
  // at x 0.5 matches neither, so a position taken from either source would fail the checks below.
  L::CSpriteObject* picture = Sprite({}, {}, {0.3f, -0.2f});
  picture->SetOffset({0.0f, 0.0f});
  CItemNode& item = Carry(soup, 2);
  item.GetItemData().ShowObject(picture);
  ASSERT_EQ(item.GetItemData().m_objects.size(), 1u);
  item.GetItemData().m_objects.front()->visible = true;
  // With place 1 switched off, place 2 is the one left to take the item.
  warmer->FindPlaceNode(1)->m_bEnabled = false;

  const Vector2 bay{0.5f, 0.0f};
  ASSERT_TRUE(warmer->OnPointerUp(bay, &item));
  const CItemData& parked = Place(2).GetItemData();
  ASSERT_EQ(parked.m_objects.size(), 1u);
  EXPECT_FLOAT_EQ(parked.m_objects.front()->drawnPosition.x, bay.x);
  EXPECT_FLOAT_EQ(parked.m_objects.front()->drawnPosition.y, bay.y);

  ASSERT_EQ(warmer->OnTap(bay, &slot), CApparatus::kTapDragStarted);
  CItemNode& drag = *warmer->m_pDragNode;
  ASSERT_EQ(drag.GetItemData().m_objects.size(), 1u);
  EXPECT_FLOAT_EQ(drag.GetItemData().m_objects.front()->drawnPosition.x, bay.x);
  // The drag's home and current point both start at the bay, so the item does not jump when it is
  // picked up.
  EXPECT_FLOAT_EQ(drag.m_home.x, bay.x);
  EXPECT_FLOAT_EQ(drag.m_current.x, bay.x);
}

// An item's pictures stand in its own appliance's layout, at their offsets
// there: parked, its main picture stands on the bay's output and another
// keeps its place beside it; taken out, they stay where they were parked.
TEST_F(Warmers, PicturesOfAnotherLayoutAreParkedOnTheBayBesideTheMainPicture)
{
  // The spoon stands (0.06, 0.03) from the bowl, and this difference has to survive the move to
  // the bay.
  L::CSpriteObject* bowl = Sprite({}, {}, {0.3f, -0.4f});
  L::CSpriteObject* spoon = Sprite({}, {}, {0.36f, -0.37f});
  CItemNode& item = Carry(soup, 2);
  CItemData& carriedItem = item.GetItemData();
  // The spoon goes in first, so the main picture is not the first record; m_pMainVisual has to
  // decide which picture lands on the bay.
  carriedItem.ShowObject(spoon);
  carriedItem.ShowObject(bowl);
  ASSERT_EQ(carriedItem.m_objects.size(), 2u);
  for (SItemObject* record : carriedItem.m_objects)
    record->visible = true;
  carriedItem.m_pMainVisual = bowl;
  warmer->FindPlaceNode(1)->m_bEnabled = false;

  const Vector2 bay{0.5f, 0.0f};
  ASSERT_TRUE(warmer->OnPointerUp(bay, &item));
  // Run once for the parked item and once for the drag node, with `where` naming the stage. A
  // failed size check ends just this lambda.
  auto expectPlaced = [&bay](const CItemData& item, const char* where) {
    ASSERT_EQ(item.m_objects.size(), 2u) << where;
    const SItemObject& spoonRecord = *item.m_objects.front();
    const SItemObject& bowlRecord = *item.m_objects.back();
    EXPECT_NEAR(bowlRecord.drawnPosition.x, bay.x, 1e-6f) << where;
    EXPECT_NEAR(bowlRecord.drawnPosition.y, bay.y, 1e-6f) << where;
    EXPECT_NEAR(spoonRecord.drawnPosition.x, bay.x + 0.06f, 1e-6f) << where;
    EXPECT_NEAR(spoonRecord.drawnPosition.y, bay.y + 0.03f, 1e-6f) << where;
  };
  expectPlaced(Place(2).GetItemData(), "parked");
  ASSERT_EQ(warmer->OnTap(bay, &slot), CApparatus::kTapDragStarted);
  expectPlaced(warmer->m_pDragNode->GetItemData(), "taken out");
}

// A layout is bound before its positions are laid out: a selection zone
// still reads (0, 0) as its position then. Once the kitchen is laid out and
// shown, the bay's home is on its zone and the zone turns about it.
TEST_F(Warmers, ABayBoundBeforeTheLayoutIsLaidOutTakesItsHomeOnceShown)
{
  // A second zone for place 2, with an angle and offset but a position still at (0, 0), as during
  // binding.
  L::CSpriteObject* zone = Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 2}}, {0.0f, 0.0f}, {0.2f, 0.2f});
  zone->SetAngle(0.5f);
  zone->SetOffset({0.5f, 0.3f});
  ASSERT_FLOAT_EQ(zone->GetPosition().x, 0.0f) << "not laid out";
  Bind(zone);
  // Stands in for the layout pass; the refresh after it has to read the position again instead of
  // keeping the one seen at binding.
  zone->SetPosition({0.5f, 0.3f});
  warmer->RefreshVisuals();
  CItemNode& place = Place(2);
  EXPECT_FLOAT_EQ(place.m_home.x, 0.5f);
  EXPECT_FLOAT_EQ(place.m_home.y, 0.3f);
  EXPECT_TRUE(place.HitTest({0.5f, 0.3f}));
  // 0.08 from the centre is inside the zone if it turns about its own centre.
  EXPECT_TRUE(place.HitTest({0.58f, 0.3f}));
  // Where the zone bound in SetUp for this place stood, so the old area must no longer respond.
  EXPECT_FALSE(place.HitTest({0.5f, 0.0f}));
}

TEST(WarmerDoors, AReversedDoorStartsAtTheMirroredPoint)
{
  // The played share is scaled by the factor and counted back from the end. The first row gives 1
  // - 0.5 * 0.8 = 0.6, the second 1 - 0.5 * 1.25 = 0.375. With nothing played, the third starts at
  // the end of the new animation, 2.0. A zero duration has no share to mirror and gives 0.
  const struct {
    float elapsed, duration, newDuration, factor, expected;
  } cases[] = {
      {0.5f, 1.0f, 1.0f, 0.8f, 0.6f},  // half opened, now closing
      {0.5f, 1.0f, 1.0f, 1.25f, 0.375f}, // half closed, now opening
      {0.0f, 1.0f, 2.0f, 0.8f, 2.0f},
      {0.3f, 0.0f, 1.0f, 0.8f, 0.0f}, // no duration: from the start
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(ReversedDoorTime(c.elapsed, c.duration, c.newDuration, c.factor), c.expected);
}

} // namespace
