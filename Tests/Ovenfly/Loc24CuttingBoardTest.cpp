/*
 * Tests a cutting board on which taps, not elapsed time, move an item through its stages. The
 * fixture builds a two-level board from XML, then binds zones, stage pictures and effects that
 * belong to level 0 only. Tests drop an item through OnPointerUp, chop it through OnTap and read
 * the result from picture visibility, place data and the recorded events. A drop has to come
 * before the chops, and twelve taps must finish an item before a tap can lift it.
 */
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Location24/ovLoc24CuttingBoard.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovItemNode.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using BoardCutSounds = CLoc24CuttingBoard::SCutSounds;

constexpr Vector2 kBoardPlace1{-0.5f, 0.0f};
constexpr Vector2 kBoardPlace2{0.5f, 0.0f};

TEST(Loc24CutSounds, TheFirstTapAndTheLastChopHaveTheirOwnSoundAndTheOthersAlternate)
{
  struct Case {
    int taps;
    int stage;
    int sound;
  };
  const Case sequence[] = {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {0, 1, 2}, {1, 1, 3}, {0, 3, 4}, {1, 0, 1}, {2, 0, 2}};
  // One object plays the whole table, because the choice between sounds 2 and 3 depends on the
  // call before. Stage 1 with 0 taps gives 2 since the previous row gave 3; stage 3 gives 4
  // whatever came before it, and the next item starts again at 1.
  BoardCutSounds sounds;
  for (const Case& c : sequence)
    EXPECT_EQ(sounds.Play(c.taps, c.stage), c.sound) << "taps " << c.taps << " stage " << c.stage;
}

// Two places 1 m apart, each chopping beef or duck; a cooking time of 4.5 s
// makes 4 taps a stage. Every (ingredient, place, stage) has its picture and
// both ingredients have a chop and a finish effect.
class Loc24Boards : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 24;
    beef = LevelledIngredient("Beef", 1, 0);
    duck = LevelledIngredient("Duck", 1, 1);
    Dish("CutBeef", {beef});
    Dish("CutDuck", {duck});
    // Garlic is known to the location but is left out of the Input list below, which makes it the
    // item the board has to refuse.
    Ingredient("Garlic");
    Tools::ApparatusXml xml{{{"Name", "Board"}}, {{"Dish", "CutBeef"}, {"Dish", "CutDuck"}}};
    Tools::XmlNode input{"Input", {}, {}, {}};
    for (const char* name : {"Beef", "Duck"})
      input.children.push_back({"Ingredient", {{"Name", name}}, {}, {}});
    xml.extra = {input};
    Levels(xml, 2, {{"PlaceCount", "2"}, {"CookingTime", "4.5"}});
    board = Create<CLoc24CuttingBoard>("Loc24CuttingBoard", xml);
    int place = 1;
    // The zones carry ApparatusUpgrade 0, so after a change to level 1 the board has no zone to
    // drop on or to take a position from.
    for (const Vector2 at : {kBoardPlace1, kBoardPlace2})
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place++}, {"ApparatusUpgrade", 0}}, at,
                  {0.4f, 0.4f}));
    for (const char* name : {"Beef", "Duck"})
      for (int p = 1; p <= 2; ++p)
        for (int stage = 0; stage <= 3; ++stage) {
          L::IObject* picture = Sprite({{"Ingredient_Loc24", name}},
                                       {{"StateNr", stage}, {"PlaceNR", p}, {"IngredientUpgrade", 0}, {"ApparatusUpgrade", 0}});
          // Pictures are pushed in stage order, so the index in the vector is the stage number
          // that Stages relies on.
          pictures[name][std::size_t(p - 1)].push_back(picture);
          Bind(picture);
        }
    for (const char* name : {"Beef", "Duck"})
      for (const char* state : {"Finishing", "Finished"}) {
        L::CEffectObject* effect = Effect({{"ApparatusState", state}, {"Ingredient_Loc24", name}}, {});
        effects[std::string(name) + state] = effect;
        Bind(effect);
      }
    board->RegisterSpineEvents();
    board->RefreshVisuals();
    board->ResetAll();
    board->ResetForLevel();
    // Drops whatever the set-up sent, so that tests see their own events only.
    events.sent.clear();
  }
  void TearDown() override
  {
    board->m_pCutEffects.reset(); // the copies go before their effect file
    Loc20Kitchen::TearDown();
  }

  void Bind(L::IObject* object) { EXPECT_TRUE(board->BindLayoutObject(object, nullptr)); }
  bool Drop(COutputItem* item, const Vector2& at, int stage = 0)
  {
    return board->OnPointerUp(at, Carried(board, item, stage));
  }
  int Tap(const Vector2& at) { return board->OnTap(at, &slot); }
  void Chop(const Vector2& at, int taps)
  {
    // A chop reports kTapNotHandled even when it moves the item on a stage or finishes it; only a
    // tap that lifts a finished item reports a drag.
    for (int tap = 0; tap < taps; ++tap)
      EXPECT_EQ(Tap(at), CApparatus::kTapNotHandled);
  }
  // "1" for each shown stage picture of the place, stages 0 to 3.
  std::string Stages(const char* ingredient, int place)
  {
    std::string shown;
    for (const L::IObject* picture : pictures[ingredient][std::size_t(place - 1)])
      shown += picture->IsVisible() ? "1" : "0";
    return shown;
  }
  // Returns the live data, so the place must exist: the node is used without a null check.
  CItemData& Place(int place) { return board->FindPlaceNode(place)->GetItemData(); }

  CIngredient* beef = nullptr;
  CIngredient* duck = nullptr;
  CLoc24CuttingBoard* board = nullptr;
  // Ingredient name, then place number less one, then stage.
  std::map<std::string, std::array<std::vector<L::IObject*>, 2>> pictures;
  std::map<std::string, L::CEffectObject*> effects;
  // OnTap writes the lifted node here when a drag starts.
  IItemNode* slot = nullptr;
};

TEST_F(Loc24Boards, PlacesChopIndependentlyThroughThreeStagesOfWholeCookingSecondsTaps)
{
  ASSERT_TRUE(Drop(beef, kBoardPlace1));
  ASSERT_TRUE(Drop(duck, kBoardPlace2));
  EXPECT_EQ(Stages("Beef", 1), "1000");
  EXPECT_EQ(Stages("Duck", 2), "1000");
  struct Case {
    int taps; // on place 1 so far
    const char* beefStages;
  };
  // Tap counts are totals, not steps: the rows add 3, 1, 3, 1 and 3 taps. The picture changes at 4
  // and 8, while m_iCookStage stays 0 until the twelfth tap and then goes straight to 2.
  const Case cases[] = {{3, "1000"}, {4, "0100"}, {7, "0100"}, {8, "0010"}, {11, "0010"}};
  int done = 0;
  for (const Case& c : cases) {
    Chop(kBoardPlace1, c.taps - done);
    done = c.taps;
    EXPECT_EQ(Stages("Beef", 1), c.beefStages) << "after " << c.taps;
    EXPECT_EQ(Place(1).m_iCookStage, 0) << "after " << c.taps;
  }
  Chop(kBoardPlace2, 4);
  EXPECT_EQ(Stages("Duck", 2), "0100");
  EXPECT_EQ(Stages("Beef", 1), "0010") << "place 1 stays where it was";
  // After this the last event can only come from the twelfth tap, the one that finishes the beef.
  events.sent.clear();
  Chop(kBoardPlace1, 1);
  EXPECT_EQ(Stages("Beef", 1), "0001");
  EXPECT_EQ(Place(1).m_iCookStage, 2);
  EXPECT_EQ(Place(2).m_iCookStage, 0);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::Cooked), "Board", "CutBeef", 1}));
  EXPECT_TRUE(Playing(effects["BeefFinished"]));
  EXPECT_FALSE(Playing(effects["DuckFinished"]));
  // Here the rounding comes after the sum: 3 * 4.5 = 13.5, cut to 13. Chopping cuts each stage on
  // its own, 4.5 to 4, and so needs only 12 taps.
  EXPECT_EQ(board->GetLevelValue(1, 0), 13) << "whole taps of three 4.5 s stages";
  EXPECT_EQ(board->GetLevelValue(0, 1), 2);
  EXPECT_EQ(board->GetLevelValue(1, 7), 0) << "no such level";
}

TEST_F(Loc24Boards, AFinishedItemAndWhatItHoldsTakeTheBoardsPreparation)
{
  // The board's own m_iStage is the condition it hands to an item on the last tap; until then the
  // held record stays at ITEM_CONDITION_NONE.
  board->m_iStage = ITEM_CONDITION_GRILLED;
  ASSERT_TRUE(Drop(duck, kBoardPlace1));
  ASSERT_EQ(Place(1).m_held.size(), 1u);
  EXPECT_EQ(Place(1).m_held.front().condition, ITEM_CONDITION_NONE);
  Chop(kBoardPlace1, 12);
  ASSERT_EQ(Place(1).m_iCookStage, 2);
  EXPECT_EQ(Place(1).m_eCondition, ITEM_CONDITION_GRILLED);
  // A plate adds the held records: a raw duck would complete no dish.
  EXPECT_EQ(Place(1).m_held.front().condition, ITEM_CONDITION_GRILLED);
}

TEST_F(Loc24Boards, BeefChopsOnRowOneOthersOnRowZeroAndAFourthQuickTapRestartsTheFirstCopy)
{
  struct Case {
    COutputItem* item;
    const char* effect;
    int row;
  };
  for (const Case& c : {Case{beef, "BeefFinishing", 1}, Case{duck, "DuckFinishing", 0}}) {
    // Empties place 1, which the beef of the first pass would otherwise still occupy when the duck
    // is dropped.
    board->ResetForLevel();
    ASSERT_TRUE(Drop(c.item, kBoardPlace1));
    // The chop pool of a row sits at twice the row number: beef on row 1 uses pools[2], duck on
    // row 0 uses pools[0]. Its first entry is the bound effect itself and the other two are
    // copies.
    const std::vector<L::IObject*>& pool = board->m_pCutEffects->pools[std::size_t(2 * c.row)];
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_EQ(pool[0], effects[c.effect]);
    ASSERT_NE(pool[1], nullptr);
    ASSERT_NE(pool[2], nullptr);
    const Vector2 taps[] = {{-0.6f, 0.0f}, {-0.55f, 0.0f}, {-0.5f, 0.0f}, {-0.45f, 0.0f}};
    for (const Vector2& at : taps)
      Tap(at);
    // Three entries serve four taps in turn, so the fourth tap moves entry 0 from -0.6 to -0.45
    // while entries 1 and 2 stay at -0.55 and -0.5.
    const Vector2 expected[] = {taps[3], taps[1], taps[2]};
    for (std::size_t copy = 0; copy < 3; ++copy) {
      EXPECT_FLOAT_EQ(pool[copy]->GetOffset().x, expected[copy].x) << c.effect << " copy " << copy;
      EXPECT_TRUE(Playing(static_cast<L::CEffectObject*>(pool[copy]))) << c.effect << " copy " << copy;
    }
  }
}

TEST_F(Loc24Boards, OnlyListedUnburnedItemsOnAFreePlaceOfTheLevelAreTaken)
{
  struct Case {
    const char* what;
    const char* item;
    int stage;
    Vector2 at;
    bool taken;
  };
  // The rows share one board without a reset, so their order matters: the duck is refused on place
  // 1 only because the row before put beef there.
  const Case cases[] = {
      {"burned beef", "Beef", 3, kBoardPlace1, false},
      {"unlisted garlic", "Garlic", 0, kBoardPlace1, false},
      {"beef between the places", "Beef", 0, {0.0f, 0.0f}, false},
      {"beef on place 1", "Beef", 0, kBoardPlace1, true},
      {"duck on the occupied place 1", "Duck", 0, kBoardPlace1, false},
      {"duck on place 2", "Duck", 0, kBoardPlace2, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Drop(location->FindIngredient(c.item), c.at, c.stage), c.taken) << c.what;
  // The place stores the dish made from the dropped ingredient, not the ingredient.
  EXPECT_EQ(Place(1).m_pOutputItem->m_sName, "CutBeef");
  EXPECT_EQ(Place(2).m_pOutputItem->m_sName, "CutDuck");
  board->SetUpgradeLevel(1, true);
  board->ResetForLevel();
  EXPECT_FALSE(Drop(beef, kBoardPlace1)) << "the zones belong to level 0";
}

TEST_F(Loc24Boards, AFinishedPlaceIsLiftedForMouseAndTouchAndAnEarlierCarriedItemGoesHomeFirst)
{
  struct Case {
    bool mouse;
    Vector2 offset;
  };
  // The flag is global and outlives this test, so its value is kept for the last line to put back.
  const bool saved = g_bMouseInput;
  ASSERT_TRUE(Drop(beef, kBoardPlace1));
  ASSERT_TRUE(Drop(duck, kBoardPlace2));
  Chop(kBoardPlace1, 12);
  Chop(kBoardPlace2, 12);
  // The picture sits at the origin; a mouse keeps its grab, touch lifts.
  for (const Case c : {Case{true, {0.5f, -0.05f}}, Case{false, {0.0f, 0.1f}}}) {
    g_bMouseInput = c.mouse;
    // Pressing at (-0.5, 0.05) with the picture at (0, 0) gives a mouse offset of (0.5, -0.05),
    // picture minus press. Touch ignores the press point and lifts by 0.1.
    const Vector2 at{kBoardPlace1.x, 0.05f};
    ASSERT_EQ(Tap(at), CApparatus::kTapDragStarted) << "mouse " << c.mouse;
    EXPECT_EQ(slot, board->m_pDragNode);
    EXPECT_EQ(Stages("Beef", 1), "0000");
    EXPECT_TRUE(board->FindPlaceNode(1)->m_bTakeable) << "busy while carried";
    EXPECT_NEAR(board->m_pDragNode->m_grabOffset.x, c.offset.x, 1e-5f) << "mouse " << c.mouse;
    EXPECT_NEAR(board->m_pDragNode->m_grabOffset.y, c.offset.y, 1e-5f) << "mouse " << c.mouse;
    EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Board", "CutBeef", 1}));
    // Sends the item home still finished, which lets the second pass lift it again without new
    // chops.
    board->OnItemArrived(1);
    EXPECT_EQ(Stages("Beef", 1), "0001") << "back on its place, still cut";
  }
  g_bMouseInput = true;
  ASSERT_EQ(Tap(kBoardPlace1), CApparatus::kTapDragStarted);
  // No OnItemArrived comes between these two taps; the board itself has to return the beef before
  // it reuses its single drag node for the duck.
  ASSERT_EQ(Tap(kBoardPlace2), CApparatus::kTapDragStarted);
  EXPECT_EQ(Stages("Beef", 1), "0001") << "the beef went home before the duck was lifted";
  EXPECT_EQ(Stages("Duck", 2), "0000");
  EXPECT_EQ(board->m_pDragNode->GetPlaceNumber(), 2);
  board->OnItemUsed(2);
  EXPECT_EQ(Tap(kBoardPlace2), CApparatus::kTapNotHandled) << "an emptied place has nothing to chop";
  g_bMouseInput = saved;
}

TEST_F(Loc24Boards, PartPositionsAreTheZoneCentresOfTheCurrentLevel)
{
  struct Case {
    int level;
    int place;
    Vector2 centre;
  };
  // Level 1 has no zones bound, and the position then falls back to the origin. The part name
  // matches nothing that was bound, and the place's zone still decides the result.
  for (const Case& c : {Case{0, 1, kBoardPlace1}, Case{0, 2, kBoardPlace2}, Case{1, 1, {0.0f, 0.0f}}}) {
    board->SetUpgradeLevel(c.level, true);
    const Vector2 at = board->GetPartPosition("Anything", c.place);
    EXPECT_NEAR(at.x, c.centre.x, 1e-5f) << c.level << " " << c.place;
    EXPECT_NEAR(at.y, c.centre.y, 1e-5f) << c.level << " " << c.place;
  }
}

} // namespace
