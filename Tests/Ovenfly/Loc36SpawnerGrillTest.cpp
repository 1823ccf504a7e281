/*
 * Checks an urn that makes its cups one at a time and a grill whose finished items are lifted by
 * their pictures. In the urn SpawnNext starts a place, Update finishes it, OnTap takes a cup out
 * on a drag and OnItemUsed frees the place, after which the next cup may start. The grill tests
 * set the place nodes by hand and compare taps on the pictures, on the node's quad and on the
 * machine as a whole. Both kinds of test read the results from the nodes' states and flags.
 */
#include <string>
#include <vector>

#include "Src/Apparatus/Location36/ovLoc36Grill.h"
#include "Src/Apparatus/Location36/ovLoc36Spawner.h"
#include "Src/Nodes/ovLoc36ItemNodes.h"
#include "Tests/Ovenfly/Loc32Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Lies well away from the selection rects used below, which are centred on the origin, so frames
// pass without the pointer touching the machine.
constexpr Vector2 kSpawnerGrillNowhere{9.0f, 9.0f};

// Restaurant 36's tea urn: three places, of which level 0 uses two and
// level 1 all three; a cup takes 2 s.
class Loc36Urn : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    game->m_iCurrentLocation = 36;
    tea = LevelledIngredient("Tea", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Urn"}, {"BaseIngredient", "Tea"}}, {{"Ingredient", "Tea"}}};
    for (int level = 0; level < 2; ++level)
      xml.upgrades.push_back({{"Level", std::to_string(level)},
                              {"PlaceCount", std::to_string(level + 2)},
                              {"CookingTime", "2"}});
    urn = Create<CLoc36Spawner>("Loc36Spawner", xml);
  }
  CItemNode& Place(int place) { return *urn->FindPlaceNode(place); }
  // "1" producing, "2" finished, "0" empty, "-" finished and out on a drag.
  std::string States()
  {
    std::string states;
    for (CItemNode* node : urn->m_lPlaceNodes) {
      const CItemData& item = node->GetItemData();
      // The takeable flag has to be asked first: a cup out on a drag keeps its cook stage of 2 and
      // would otherwise read as "2".
      states += node->m_bTakeable                         ? '-'
                : item.m_eNodeState == ITEM_NODE_WORKING ? '1'
                : item.m_iCookStage == 2                 ? '2'
                                                         : '0';
    }
    return states;
  }
  void Frames(int count)
  {
    // Each frame is 1 s, so two of them make up the cooking time of one cup.
    for (int frame = 0; frame < count; ++frame)
      urn->Update(kSpawnerGrillNowhere, 1.0f);
  }

  CIngredient* tea = nullptr;
  CLoc36Spawner* urn = nullptr;
};

TEST_F(Loc36Urn, ThePlacesAreSpawnerNodesAndTheDragNodeIsTheirPicture)
{
  // Nodes exist for the three places of the highest level from the start. The level in use decides
  // which are shown, at level 0 places 1 and 2.
  ASSERT_EQ(urn->m_lSpawnerNodes.size(), 3u);
  EXPECT_EQ(urn->m_pDragPicture, urn->m_pDragNode);
  for (int place = 1; place <= 3; ++place) {
    EXPECT_EQ(urn->m_lSpawnerNodes[size_t(place - 1)]->m_iPlace, place);
    EXPECT_EQ(urn->m_lSpawnerNodes[size_t(place - 1)]->m_bShown, place <= 2) << place;
  }
}

TEST_F(Loc36Urn, OnlyTheFirstEmptyPlaceStartsAndOnlyWhenNothingIsBusy)
{
  struct Case {
    const char* name;
    int level;
    std::string before; // as States() reads
    std::string after;
  };
  // A cup in production or out on a drag holds back the whole urn, even with free places beside
  // it: "-00" stays as it is although places 2 and 3 are empty. In the last case the third node
  // exists, but level 0 counts two places, so nothing starts.
  const Case cases[] = {
      {"all empty: place 1 alone", 1, "000", "100"},
      {"place 1 done: place 2", 1, "200", "210"},
      {"place 1 done, 2 done: place 3", 1, "220", "221"},
      {"place 1 producing: nothing more", 1, "100", "100"},
      {"place 1 out on a drag: nothing", 1, "-00", "-00"},
      {"a place above the level's count never starts", 0, "220", "220"},
  };
  for (const Case& c : cases) {
    urn->SetUpgradeLevel(c.level, true);
    for (size_t i = 0; i < 3; ++i) {
      CItemNode& node = *urn->m_lPlaceNodes[i];
      // Clears what the case before left, then builds the state from its sign: "-" needs both the
      // takeable flag and stage 2, "1" the working state, and all but "0" the active flag.
      node.Reset();
      node.m_bActive = c.before[i] != '0';
      node.m_bTakeable = c.before[i] == '-';
      node.GetItemData().m_eNodeState = c.before[i] == '1' ? ITEM_NODE_WORKING : ITEM_NODE_IDLE;
      node.GetItemData().m_iCookStage = c.before[i] == '2' || c.before[i] == '-' ? 2 : 0;
    }
    urn->SpawnNext();
    EXPECT_EQ(States(), c.after) << c.name;
  }
}

TEST_F(Loc36Urn, CupsAreMadeOneAfterAnotherAndADraggedCupHoldsTheNext)
{
  urn->SetSelectionRect(Sprite({}, {}, {0.0f, 0.0f}, {3.0f, 3.0f}));
  urn->RefreshBreakdownEligibility();
  EXPECT_EQ(States(), "100");
  // The second frame finishes cup 1 and also starts place 2, hence "210". Two more frames give
  // "220", where production ends because level 0 has no third place.
  Frames(2);
  EXPECT_EQ(States(), "210");
  Frames(2);
  EXPECT_EQ(States(), "220");
  IItemNode* dragged = nullptr;
  ASSERT_EQ(urn->OnTap({0.0f, 0.0f}, &dragged), CApparatus::kTapDragStarted);
  ASSERT_EQ(dragged, urn->m_pDragNode);
  EXPECT_EQ(States(), "-20");
  // Cup 2 is served while cup 1 is still carried: its place waits.
  urn->OnItemUsed(2);
  EXPECT_EQ(States(), "-00");
  // With the carried cup used up nothing is busy any more. Both places are empty now, yet place 1
  // alone starts.
  urn->OnItemUsed(1);
  EXPECT_EQ(States(), "100");
}

// Restaurant 36's grill of two places: each place's node quad is its
// selection sprite, its pictures a dummy beside it.
class Loc36Grills : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    game->m_iCurrentLocation = 36;
    fish = LevelledIngredient("Fish", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Grill"}, {"BaseIngredient", "Fish"}}, {{"Ingredient", "Fish"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "9"}});
    grill = Create<CLoc36Grill>("Loc36Grill", xml);
    // The quads are 0.4 wide and high around y 0.5 and the pictures lie around y -0.5, so a tap in
    // the middle of one misses the other.
    for (int place = 1; place <= 2; ++place)
      grill->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Quad(place), {0.4f, 0.4f}),
                              nullptr);
    grill->RefreshVisuals();
    for (int place = 1; place <= 2; ++place)
      pictures.push_back(Square(Picture(place), {}));
  }
  // Empty places whose pictures are their dummies.
  void Reset()
  {
    // The pictures were never bound to the grill. It finds them only through the extra objects,
    // which are set after the reset so that the reset cannot undo them.
    grill->ResetAll();
    for (int place = 1; place <= 2; ++place)
      grill->FindPlaceNode(place)->GetItemData().m_extraObjects = {pictures[size_t(place - 1)]};
  }
  static Vector2 Quad(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  static Vector2 Picture(int place) { return {-0.5f + float(place - 1), -0.5f}; }

  CIngredient* fish = nullptr;
  CLoc36Grill* grill = nullptr;
  std::vector<L::IObject*> pictures;
};

TEST_F(Loc36Grills, AFinishedItemIsPickedUpByItsPicturesNotItsNodeQuad)
{
  struct Case {
    const char* name;
    Vector2 tap;
    int stage;
    int result;
    int lastTapped;
  };
  // All three taps aim at place 2. A tap on the quad notes the place as last tapped but lifts
  // nothing, while a tap on the pictures starts the drag at stage 2 only and leaves the noted
  // place at 0.
  const Case cases[] = {
      {"the pictures of a grilled item", Picture(2), 2, CApparatus::kTapDragStarted, 0},
      {"the node quad of a grilled item", Quad(2), 2, CApparatus::kTapNotHandled, 2},
      {"the pictures of a raw item", Picture(2), 0, CApparatus::kTapNotHandled, 0},
  };
  for (const Case& c : cases) {
    Reset();
    grill->m_iLastTappedPlace = 0;
    CItemNode& place = *grill->FindPlaceNode(2);
    place.m_bActive = true;
    place.GetItemData().m_iCookStage = c.stage;
    IItemNode* dragged = nullptr;
    EXPECT_EQ(grill->OnTap(c.tap, &dragged), c.result) << c.name;
    EXPECT_EQ(dragged != nullptr, c.result == CApparatus::kTapDragStarted) << c.name;
    EXPECT_EQ(grill->m_iLastTappedPlace, c.lastTapped) << c.name;
  }
}

TEST_F(Loc36Grills, ATapOnTheGrillReportsItsUseAndCooksOnAFreePlace)
{
  Reset();
  grill->SetSelectionRect(Sprite({}, {}, {0.0f, 0.0f}, {3.0f, 3.0f}));
  // Both places count as taken through the active flag alone; no item has to lie on them.
  for (int place : {1, 2})
    grill->FindPlaceNode(place)->m_bActive = true;
  EXPECT_EQ(grill->OnTap({0.0f, 0.0f}, nullptr), CApparatus::kTapNotHandled) << "no free place";
  // The use is reported even though the tap was refused, so the report does not depend on a free
  // place.
  EXPECT_EQ(tasks->used, std::vector<std::string>{"Grill"});
  grill->FindPlaceNode(2)->m_bActive = false;
  // The origin lies outside both quads, so the large selection rect takes this tap, and the fish
  // goes to place 2, the one just freed.
  EXPECT_EQ(grill->OnTap({0.0f, 0.0f}, nullptr), CApparatus::kTapUsed);
  EXPECT_EQ(grill->FindPlaceNode(2)->GetItemData().m_eNodeState, ITEM_NODE_PLACED);
}

} // namespace
