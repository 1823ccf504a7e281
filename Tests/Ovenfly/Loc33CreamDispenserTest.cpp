/*
 * Checks a cream dispenser: which cups and items it accepts, how the items held at its place
 * choose the cup's animation, and what changes with its level. A drop enters through OnPointerUp
 * and starts the work, Run() lets the time pass, a tap then hands the finished cup to a drag node,
 * and OnItemUsed empties the place. The first fixture builds a dispenser with one place and binds
 * its layout before the refresh and the reset. The second adds a pour effect and a cup container
 * for each of two levels, to check that the place uses those of the current one.
 */
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location33/ovLoc33CreamDispenser.h"
#include "Src/Apparatus/ovGenericApparatus.h"
#include "Src/Game/ovDropHighlighter.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Nodes/ovHeldItemNames.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Nodes/ovLoc33DispenserNode.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc29Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The coffee shop's cream dispenser with one place at the origin under its
// body. Cups of espresso and milk get cream; sugar can go on top.
class Loc33CreamDispensers : public Loc29Kitchen {
protected:
  void SetUp() override
  {
    Loc29Kitchen::SetUp();
    game->m_iCurrentLocation = 33;
    espresso = LevelledIngredient("Espresso", 1, 1);
    milk = LevelledIngredient("Milk", 1, 2);
    cream = LevelledIngredient("Cream", 4, 3);
    sugar = LevelledIngredient("Sugar", 1, 4);
    latte = Dish("Latte", {milk, espresso});
    // Spoiled and grilled have the same items as the latte. The dispenser has to tell the first by
    // its dish, listed below as ignored input, and the second by the condition of its first
    // component.
    spoiled = Dish("Spoiled", {milk, espresso});
    grilled = Dish("GrilledLatte", {milk, espresso});
    grilled->m_components.front().condition = ITEM_CONDITION_GRILLED;
    Dish("LatteCream", {espresso, milk, cream});
    Dish("SweetLatteCream", {espresso, milk, sugar, cream});
    tabletop = Add(new CGenericApparatus("Tabletop", "", int(EApparatusKind::Combiner), game.get(), &dispatcher));
    Tools::ApparatusXml xml{{{"Name", "Cream"}, {"BaseIngredient", "Cream"}},
                            {{"Dish", "LatteCream"}, {"Dish", "SweetLatteCream"}}};
    xml.extra.push_back({"IgnoredInput", {}, {{"OutputItem", {{"Dish", "Spoiled"}}, {}, {}}}, {}});
    Levels(xml, 4, {{"PlaceCount", "1"}, {"CookingTime", "1"}, {"BurnTime", "5"}});
    dispenser = Create<CLoc33CreamDispenser>("Loc33CreamDispenser", xml);
    dispenser->m_bBought = true;
    // The zone without a place number is the body, the one with PlaceNR 1 belongs to the cup. They
    // do not overlap, so a tap at kBody never counts as one on the cup.
    dispenser->BindLayoutObject(Area({0.0f, 1.0f}, {1.0f, 0.3f}, {{"ApparatusPart", "SelectionZone"}}), nullptr);
    dispenser->BindLayoutObject(
        Area({0.0f, 0.0f}, {0.4f, 0.4f}, {{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}), nullptr);
    // The clips are named like the joined contents of a cup. Each lasts 0.5 s of the 1 s of work,
    // which leaves time for the animation to wait, paused, before it pours.
    spine = MakeSpineObject(LoadSpineResource(
        TestDir(), "CreamCup", {{"Espresso_Milk_Cream", 0.5f}, {"Espresso_Milk_Sugar_Cream", 0.5f}}));
    AddText(*spine, "Ingredient_Loc33", "Espresso");
    auto* output = Object<L::CContainerObject>({{"ApparatusPart", "Output"}}, {{"PlaceNR", 1}});
    // The spine reaches the dispenser as a child of the output container and is not bound itself,
    // so it has to be inside before the container is bound.
    output->AddChild(spine);
    dispenser->BindLayoutObject(output, nullptr);
    dispenser->RegisterSpineEvents();
    dispenser->RefreshVisuals();
    dispenser->ResetAll();
    place = dispenser->FindCupPlace(1);
  }

  // A cup of the tabletop holding the drink's items in its order.
  CItemNode* Cup(CDish* dish)
  {
    CItemNode* node = Carried(tabletop, dish);
    CItemData& item = node->GetItemData();
    // Latte becomes milk, then espresso: the dish's order, which differs from the order in the
    // animation's name.
    item.m_held.assign(dish->m_components.begin(), dish->m_components.end());
    return node;
  }
  // Releases at a point inside the place's zone, so that a refusal comes from the item or the
  // dispenser's state and not from the position.
  bool Drop(CItemNode* carried) { return dispenser->OnPointerUp(kCup, carried); }
  // Frames of 0.05 s with the pointer away from the dispenser. The margin of 1e-4 keeps rounding
  // in the summed time from adding a frame: 1.1 s gives 22 of them.
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
      dispenser->Update({5.0f, 5.0f}, 0.05f);
  }
  std::string Contents() const { return JoinHeldItemNames(place->GetItemData().m_held); }

  static constexpr Vector2 kBody{0.0f, 1.0f};
  static constexpr Vector2 kCup{0.1f, -0.05f}; // off the place mesh's diagonal
  CIngredient *espresso = nullptr, *milk = nullptr, *cream = nullptr, *sugar = nullptr;
  CDish *latte = nullptr, *spoiled = nullptr, *grilled = nullptr;
  CGenericApparatus* tabletop = nullptr;
  CLoc33CreamDispenser* dispenser = nullptr;
  CLoc33DispenserNode* place = nullptr;
  L::CSpineAnimObject* spine = nullptr;
};

TEST_F(Loc33CreamDispensers, ATwoItemCupPlaysItsItemsByNameThenTheCream)
{
  events.sent.clear();
  ASSERT_TRUE(Drop(Cup(latte)));
  // The cup came with milk before espresso; the place holds them by name and puts its own cream at
  // the end.
  EXPECT_EQ(Contents(), "Espresso_Milk_Cream");
  EXPECT_EQ(place->m_pSpineObject, spine);
  EXPECT_EQ(Track(spine, 0), "Espresso_Milk_Cream");
  EXPECT_TRUE(spine->m_bPaused) << "it pours only towards the end of the work";
  EXPECT_EQ(place->GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  EXPECT_TRUE(place->m_bActive);
  // The event already names the drink that will come out, not the latte that was dropped.
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::Placed), "Cream", "LatteCream", 1}));
}

TEST_F(Loc33CreamDispensers, ADropWhileDispensingRenamesTheAnimationAndKeepsItsProgress)
{
  ASSERT_TRUE(Drop(Cup(latte)));
  // Late enough for the clip to have moved and early enough for the work to go on; the two asserts
  // below make sure of both.
  Run(0.75f);
  const float progress = spine->GetAnimation()->GetAnimationProgress(0);
  ASSERT_GT(progress, 0.2f);
  ASSERT_EQ(place->GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  // A lone ingredient is welcome here because a cup already stands at the place; on an empty one
  // it is refused.
  ASSERT_TRUE(Drop(Carried(tabletop, sugar)));
  EXPECT_EQ(Contents(), "Espresso_Milk_Sugar_Cream") << "the cream stays last";
  EXPECT_EQ(Track(spine, 0), "Espresso_Milk_Sugar_Cream");
  // A clip started anew would begin at 0 and make the cup jump back in the middle of the pour.
  EXPECT_FLOAT_EQ(spine->GetAnimation()->GetAnimationProgress(0), progress);
}

TEST_F(Loc33CreamDispensers, ABodyTapWithoutACupBlocksDropsUntilASecondTap)
{
  // With no cup at the place, a tap on the body switches m_bRunningEmpty on, and the next one
  // switches it off. The same kind of cup is refused between the two taps and accepted after them.
  ASSERT_EQ(dispenser->OnTap(kBody, nullptr), CApparatus::kTapUsed);
  EXPECT_TRUE(dispenser->m_bRunningEmpty);
  EXPECT_FALSE(Drop(Cup(latte)));
  EXPECT_TRUE(place->GetItemData().m_held.empty());
  ASSERT_EQ(dispenser->OnTap(kBody, nullptr), CApparatus::kTapUsed);
  EXPECT_FALSE(dispenser->m_bRunningEmpty);
  EXPECT_TRUE(Drop(Cup(latte)));
}

TEST_F(Loc33CreamDispensers, OnlyCupsWhoseItemsTheCreamedDrinksTakeAreAccepted)
{
  // A refused drop must leave nothing behind, also because the next case uses the same place.
  auto refused = [this](CItemNode* carried, const char* what) {
    EXPECT_FALSE(Drop(carried)) << what;
    EXPECT_TRUE(place->GetItemData().m_held.empty()) << what;
  };
  refused(Cup(spoiled), "an ignored drink");
  refused(Cup(grilled), "a component in another condition");
  refused(Carried(tabletop, sugar), "a lone ingredient on an empty place");
  // The plain latte shows that the refusals were due to the items and not to a blocked place.
  EXPECT_TRUE(Drop(Cup(latte)));
}

TEST_F(Loc33CreamDispensers, AFinishedCupIsTakenPosedAtTheEndOfItsAnimation)
{
  ASSERT_TRUE(Drop(Cup(latte)));
  IItemNode* slot = nullptr;
  EXPECT_NE(dispenser->OnTap(kCup, &slot), CApparatus::kTapDragStarted) << "not while dispensing";
  // Just over the 1 s of work and well short of the burn time of 5 s.
  Run(1.1f);
  ASSERT_EQ(place->GetItemData().m_eNodeState, ITEM_NODE_IDLE);
  ASSERT_EQ(dispenser->OnTap(kCup, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, dispenser->m_pcKindDragNode);
  EXPECT_TRUE(place->m_bTakeable);
  EXPECT_FLOAT_EQ(spine->GetAnimation()->GetAnimationProgress(0), 1.0f);
}

TEST_F(Loc33CreamDispensers, AUsedCupEmptiesItsPlaceForTheNext)
{
  ASSERT_TRUE(Drop(Cup(latte)));
  Run(1.1f);
  IItemNode* slot = nullptr;
  ASSERT_EQ(dispenser->OnTap(kCup, &slot), CApparatus::kTapDragStarted);
  // The argument is the place number. The place lets go of the spine here, so the next drop has to
  // find it again.
  dispenser->OnItemUsed(1);
  EXPECT_TRUE(place->GetItemData().m_held.empty());
  EXPECT_FALSE(spine->IsVisible());
  EXPECT_EQ(place->m_pSpineObject, nullptr);
  ASSERT_TRUE(Drop(Cup(latte)));
  EXPECT_EQ(Track(spine, 0), "Espresso_Milk_Cream");
}

TEST_F(Loc33CreamDispensers, APlaceHitsAndIsPointedAtWithItsZoneOfTheCurrentLevel)
{
  // These zones come on top of the one from the set-up, which has no level. They lie at x 2.0 for
  // level 0 and 2.5 for level 1, and the one of the current level must win.
  for (int level = 0; level < 2; ++level)
    dispenser->BindLayoutObject(Area({0.5f * float(level) + 2.0f, 0.0f}, {0.4f, 0.4f},
                                     {{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", level}}),
                                nullptr);
  for (int level = 0; level < 2; ++level) {
    SCOPED_TRACE(level);
    dispenser->SetUpgradeLevel(level, true);
    dispenser->ResetAll();
    const Vector2 zone{0.5f * float(level) + 2.0f, 0.0f};
    const Vector2 at = dispenser->GetPartPosition("SelectionZone", 1);
    EXPECT_FLOAT_EQ(at.x, zone.x);
    EXPECT_FLOAT_EQ(at.y, zone.y);
    // The small offset keeps the point off the diagonal of the zone's mesh, as with kCup.
    EXPECT_TRUE(place->HitTest({zone.x + 0.05f, zone.y - 0.02f}));
    // The x here is the other zone's: 2.5 at level 0 and 2.0 at level 1.
    EXPECT_FALSE(place->HitTest({2.5f - 0.5f * float(level) + 0.05f, -0.02f})) << "the other level's zone";
  }
}

TEST_F(Loc33CreamDispensers, UpgradingRaisesTheCreamAndReportsTheLevelsBoughtFromTheFirstReported)
{
  dispenser->SetUpgradeLevel(0, true);
  EXPECT_FALSE(cream->m_bAvailable);
  struct Case {
    int firstReported;
    std::vector<std::string> reports;
  };
  // The save entry stands at level 1 and the dispenser goes to 3, which leaves levels 1 and 2 to
  // report. A first reported level of 0 or 1 gives both; with 2 nothing is reported, not even
  // level 2.
  const Case cases[] = {
      {0, {"Server.Purchase 33 ingredient Cream 1", "Server.Purchase 33 ingredient Cream 2"}},
      {1, {"Server.Purchase 33 ingredient Cream 1", "Server.Purchase 33 ingredient Cream 2"}},
      {2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstReported);
    // Brings every case back to level 1, so that each makes the same jump. The save entry is
    // filled in afterwards, because a level change writes to it.
    dispenser->SetUpgradeLevel(1, true);
    // The entry sits at index 6 but carries saveIndex 3, the number that cream was created with,
    // so the two cannot be mixed up unnoticed.
    SIngredientSave& entry = game->GetCurrentLocationSave()->ingredients[6];
    entry = {};
    entry.saveIndex = 3;
    entry.level = 1;
    entry.baseLevel = c.firstReported;
    log.lines.clear();
    dispenser->SetUpgradeLevel(3, true);
    EXPECT_EQ(cream->GetUpgradeLevel(), 3);
    EXPECT_EQ(entry.level, 3);
    std::vector<std::string> reports;
    // Other lines may be logged as well; just the purchases and their order are compared.
    for (const std::string& line : log.lines)
      if (line.find("Purchase") != std::string::npos)
        reports.push_back(line);
    EXPECT_EQ(reports, c.reports);
  }
}

TEST_F(Loc33CreamDispensers, ACupGrowsUnderASingleItemItTakesOnceAndShrinksWhenItLeaves)
{
  ASSERT_TRUE(Drop(Cup(latte)));
  GiveSound(*dispenser, APPARATUS_SOUND_OBJ_DRAGED);
  // The highlighter can know the spine without enlarging it, so finding an entry is not enough.
  auto grown = [this] {
    const CDropHighlighter::SEntry* entry = CDropHighlighter::Instance().Find(spine);
    return entry && entry->enlarged;
  };
  struct Case {
    const char* what;
    std::function<CItemNode*()> carried;
    Vector2 at;
    bool grows;
  };
  // The cases run in this order on one dispenser, and the cup's size carries over: the fifth finds
  // it already enlarged, and the last has to shrink it again.
  const Case cases[] = {
      {"sugar away from the cup", [&] { return Carried(tabletop, sugar); }, kBody, false},
      {"the cream itself", [&] { return Carried(tabletop, cream); }, kCup, false},
      {"a cup of two items", [&] { return Cup(latte); }, kCup, false},
      {"sugar over the cup", [&] { return Carried(tabletop, sugar); }, kCup, true},
      {"sugar still over the cup", [&] { return Carried(tabletop, sugar); }, kCup, true},
      {"no item", [] { return nullptr; }, kCup, false},
  };
  for (const Case& c : cases) {
    // The result is false even when the cup grows, so the highlighter is asked instead.
    EXPECT_FALSE(dispenser->OnPointerMove(c.at, c.carried()));
    EXPECT_EQ(grown(), c.grows) << c.what;
  }
  EXPECT_EQ(Plays(*dispenser, APPARATUS_SOUND_OBJ_DRAGED), 1) << "once, when the cup starts to grow";
  // Makes the cup grow once more, so that the reset has something to undo. Afterwards the entry
  // itself must be gone, not merely shrunk.
  dispenser->OnPointerMove(kCup, Carried(tabletop, sugar));
  dispenser->ResetAll();
  EXPECT_FALSE(grown()) << "a new level starts unhighlighted";
  EXPECT_EQ(CDropHighlighter::Instance().Find(spine), nullptr);
}

// Each level has its own pour effect and cup container for the place.
class Loc33CreamDispenserLevels : public Loc33CreamDispensers {
protected:
  // These parts are bound after the base fixture's reset, so a test calls StartLevel() before it
  // expects the place to use them.
  void SetUp() override
  {
    Loc33CreamDispensers::SetUp();
    for (int level = 0; level < 2; ++level) {
      pours[size_t(level)] = Effect({{"ApparatusState", "Active"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", level}});
      EXPECT_FALSE(dispenser->BindLayoutObject(pours[size_t(level)], nullptr));
      looks[size_t(level)] =
          Object<L::CContainerObject>({{"ApparatusPart", "Output"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", level}});
      looks[size_t(level)]->AddChild(new L::CSpriteObject(nullptr));
      EXPECT_FALSE(dispenser->BindLayoutObject(looks[size_t(level)], nullptr));
    }
  }
  void StartLevel(int level)
  {
    dispenser->SetUpgradeLevel(level, true);
    dispenser->ResetAll();
  }

  // Both arrays are indexed by level.
  std::array<L::CEffectObject*, 2> pours{};
  std::array<L::CContainerObject*, 2> looks{};
};

TEST_F(Loc33CreamDispenserLevels, APlaceShowsAndPoursWithItsPartsOfTheCurrentLevel)
{
  for (int level = 0; level < 2; ++level) {
    SCOPED_TRACE(level);
    const auto own = size_t(level), other = size_t(1 - level);
    // The first pass leaves a finished cup at the place; the reset in here lets the second pass
    // drop another.
    StartLevel(level);
    EXPECT_EQ(place->m_pPourEffect, pours[own]);
    EXPECT_EQ(place->GetItemData().m_pOutputObject, looks[own]);
    EXPECT_TRUE(looks[own]->IsVisible());
    EXPECT_FALSE(looks[other]->IsVisible());
    ASSERT_TRUE(Drop(Cup(latte)));
    EXPECT_TRUE(Playing(pours[own])) << "it pours while it dispenses";
    EXPECT_FALSE(Playing(pours[other]));
    Run(1.1f);
    ASSERT_EQ(place->GetItemData().m_eNodeState, ITEM_NODE_IDLE);
    EXPECT_FALSE(Playing(pours[own])) << "the pour ends with the work";
  }
}

TEST_F(Loc33CreamDispenserLevels, ItHoldsThePourEffectsOfItsCurrentLevelOnly)
{
  // Asked for before m_bBuilt is set, the dispenser must hold nothing.
  dispenser->AcquireResources();
  EXPECT_TRUE(dispenser->m_lHeldEffects.empty()) << "the restaurant is not loaded";
  location->m_bBuilt = true;
  for (int level = 0; level < 2; ++level) {
    StartLevel(level);
    dispenser->AcquireResources();
    EXPECT_EQ(dispenser->m_lHeldEffects, (std::vector<L::IObject*>{pours[size_t(level)]})) << level;
    // Released in each pass, so that the next level's list cannot still contain this level's
    // effect.
    dispenser->ReleaseResources();
    EXPECT_TRUE(dispenser->m_lHeldEffects.empty()) << level;
  }
  // Put back so that the teardown finds the location as the set-up left it.
  location->m_bBuilt = false;
}

// The kitchen layout's objects go with it: a refresh after the unbinding
// touches none of them.
TEST_F(Loc33CreamDispenserLevels, AnUnboundKitchenLeavesNoPartsBehind)
{
  StartLevel(0);
  // With a cup being filled, the place points at its spine and its pour effect, so the unbinding
  // has real pointers to clear.
  ASSERT_TRUE(Drop(Cup(latte)));
  ASSERT_NE(place->m_pSpineObject, nullptr);
  dispenser->UnbindLayout();
  EXPECT_TRUE(dispenser->m_lOutputContainers.empty());
  EXPECT_TRUE(dispenser->m_lPourEffects.empty());
  EXPECT_TRUE(dispenser->m_lPlaceZones.empty());
  EXPECT_EQ(place->m_pSelectionObject, nullptr);
  EXPECT_EQ(place->m_pPourEffect, nullptr);
  EXPECT_EQ(place->m_pSpineObject, nullptr);
  // Level 0 had hidden this container. Shown by hand, it would be hidden again by a reset that
  // still knew it, so its staying visible proves that the dispenser has let go.
  looks[1]->SetVisible(true);
  dispenser->ResetAll();
  EXPECT_TRUE(looks[0]->IsVisible());
  EXPECT_TRUE(looks[1]->IsVisible());
  EXPECT_EQ(place->GetItemData().m_pOutputObject, nullptr);
}

} // namespace
