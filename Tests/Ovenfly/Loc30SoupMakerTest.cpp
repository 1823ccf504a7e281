/*
 * Runs a soup machine with three bowls through manual and automatic cooking and checks what the
 * bowls hold, how they answer taps and drops, and how they react to a garnish held over them. A
 * tap on the body starts a manual run, an Update longer than the cooking time ends it, and the
 * bowls without soup are filled. Drops and hovers are judged at the pointer plus the carried
 * node's m_grabOffset, not at the pointer alone. GoAutomatic ties the same machine to an offer
 * machine, after which a run fills one bowl.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location30/ovLoc30SoupMaker.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovDropHighlighter.h"
#include "Src/Game/ovItemData.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

// Restaurant 30's soup machine, its body at (0, 1), with three bowls in a
// row at y 0; a run takes 2 s and a bowl of soup may get herbs.
class Loc30SoupMakers : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 30;
    bowl = LevelledIngredient("Bowl", 1, 0);
    soup = LevelledIngredient("Soup", 1, 1);
    herb = LevelledIngredient("Herb", 1, 2);
    // The two recipes differ only in the herb, so a filled bowl is already a dish and can still
    // take one more item.
    Dish("HerbSoup", {bowl, soup, herb});
    Dish("PlainSoup", {bowl, soup});
    Tools::ApparatusXml xml{{{"Name", "SoupMaker"}, {"BaseIngredient", "Bowl"}},
                            {{"Dish", "HerbSoup"}, {"Dish", "PlainSoup"}, {"Ingredient", "Bowl"}}};
    Levels(xml, 1, {{"PlaceCount", "3"}, {"CookingTime", "2"}});
    maker = Create<CLoc30SoupMaker>("Loc30SoupMaker", xml);
    maker->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kBody, {0.4f, 0.4f}), nullptr);
    for (int place = 1; place <= 3; ++place) {
      maker->BindLayoutObject(CentredZone(Spot(place), {0.4f, 0.4f}, place), nullptr);
      const std::string name = "SoupBowl" + std::to_string(place);
      maker->BindLayoutObject(Scene(name,
                                    {Picture(name + "Base", "Bowl", {{"IngredientUpgrade", 0}}),
                                     Picture(name + "Soup", "Soup", {{"IngredientUpgrade", 0}})},
                                    {{"PlaceNR", "int", std::to_string(place)}}),
                              nullptr);
    }
    maker->RefreshVisuals();
    maker->ResetAll();
    garnishes = Add(new CGenericApparatus("HerbHeap", "", 1, game.get(), &dispatcher));
  }
  void TearDown() override
  {
    // The offer was built on the game and attached to the maker, so it goes before the base
    // fixture is torn down.
    offer.reset();
    Loc20Kitchen::TearDown();
  }
  // Places 1, 2 and 3 lie at x -1, 0 and 1, which leaves gaps between the zones, such as at x
  // -0.5.
  static Vector2 Spot(int place) { return {-1.0f + float(place - 1), 0.0f}; }
  CItemNode* Bowl(int place) const { return maker->FindPlaceNode(place); }
  int Count(int place, const COutputItem* item) const
  {
    const std::vector<SItemRecord>& held = Bowl(place)->GetItemData().m_held;
    // Counts instead of asking whether the item is there, so a second helping of soup would be
    // noticed.
    return int(std::count_if(held.begin(), held.end(), [item](const SItemRecord& r) { return r.item == item; }));
  }
  void Serve() { Bowl(2)->GetItemData().CombineItem({soup}, 2); }
  void RunOnce()
  {
    ASSERT_EQ(maker->OnTap(kBody, nullptr), CApparatus::kTapUsed);
    // One frame of 2.5 s outlasts the 2 s run, so the run is over on return.
    maker->Update({9.0f, 9.0f}, 2.5f);
  }
  // An offer machine of three bowls driving the soup maker, 9 s per run.
  void GoAutomatic()
  {
    // The part and the offer share the key AUTO_SOUP, and apparatusNames has to name the maker
    // before AttachToApparatus is called. Automatic mode is switched on last, once the offer is
    // attached.
    maker->AttachAutomaticPart("AutoSoup", "AUTO_SOUP");
    offer = std::make_unique<SAutomaticMachine>("AutomaticAutoCooker", "AUTO_SOUP", 30, 0, 0, 10, 5, 0, 1, 24, 9.0f, 3,
                                                game.get(), false, false);
    offer->apparatusNames = {"SoupMaker"};
    offer->AttachToApparatus();
    maker->SetAutomaticMode(true);
  }

  static constexpr Vector2 kBody{0.0f, 1.0f};
  CIngredient* bowl = nullptr;
  CIngredient* soup = nullptr;
  CIngredient* herb = nullptr;
  CLoc30SoupMaker* maker = nullptr;
  CApparatus* garnishes = nullptr;
  std::unique_ptr<SAutomaticMachine> offer;
};

TEST_F(Loc30SoupMakers, AManualRunFillsEveryOpenBowlWithoutSoupAndCountsThePlaces)
{
  Serve();
  Block().kitchenCounter = 0.0f;
  RunOnce();
  for (int place = 1; place <= 3; ++place)
    EXPECT_EQ(Count(place, soup), 1) << place;
  // The counter rises by 0.1 for each of the three places, although bowl 2 already had its soup
  // and only two were filled.
  EXPECT_FLOAT_EQ(Block().kitchenCounter, 0.3f);
  EXPECT_EQ(maker->m_eCookState, CBatchApparatus::COOK_IDLE);
}

TEST_F(Loc30SoupMakers, ABowlWithOnlyItsBaseIsNotServedButASoupBowlIs)
{
  // A tap on a bare bowl neither starts a drag nor sets the machine cooking.
  EXPECT_EQ(maker->OnTap(Spot(1), nullptr), CApparatus::kTapNotHandled);
  EXPECT_EQ(maker->m_eCookState, CBatchApparatus::COOK_IDLE);
  RunOnce();
  IItemNode* slot = nullptr;
  ASSERT_EQ(maker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  // What is dragged is the maker's own drag node, holding the 2 items bowl and soup; the bowl on
  // its place stays takeable.
  ASSERT_EQ(slot, maker->m_pDragNode);
  EXPECT_EQ(slot->GetItemData().m_held.size(), 2u);
  EXPECT_EQ(Bowl(1)->m_bTakeable, true);
}

TEST_F(Loc30SoupMakers, AGarnishGoesIntoTheBowlUnderItWhenTheBowlTakesIt)
{
  // A bowl never takes a second bowl.
  EXPECT_FALSE(maker->OnPointerUp(Spot(1), Carried(garnishes, bowl)));
  RunOnce();
  CItemNode* carried = Carried(garnishes, herb);
  // The offset is 1 - (-1) = 2, so the garnish hangs over bowl 3 while the pointer is on bowl 1.
  // The herb must land under the garnish.
  carried->m_grabOffset = {Spot(3).x - Spot(1).x, 0.0f};
  ASSERT_TRUE(maker->OnPointerUp(Spot(1), carried));
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(Count(1, herb), 0);
  EXPECT_EQ(Count(3, herb), 1);
  EXPECT_EQ(Bowl(3)->GetItemData().m_pOutputItem, location->FindDish("HerbSoup"));
}

TEST_F(Loc30SoupMakers, ABowlUnderAGarnishItTakesGrowsAndShrinksBackWhenTheGarnishMovesOn)
{
  maker->RegisterSpineEvents();
  RunOnce();
  auto scales = [this] {
    std::vector<float> each;
    for (int place = 1; place <= 3; ++place)
      each.push_back(Bowl(place)->GetItemData().m_pOutputObject->GetScale().x);
    return each;
  };
  const std::vector<float> plain{1.0f, 1.0f, 1.0f};
  struct Case {
    const char* what;
    COutputItem* item;
    Vector2 pointer;
    Vector2 grabOffset;
    std::vector<float> scales;
  };
  // A mouse carries the garnish at its tip, a finger lifted above it.
  const Case cases[] = {
      {"mouse over bowl 2", herb, Spot(2), {0.0f, 0.0f}, {1.0f, 1.1f, 1.0f}},
      {"mouse between the bowls", herb, {-0.5f, 0.0f}, {0.0f, 0.0f}, plain},
      {"finger below bowl 3", herb, {Spot(3).x, -0.3f}, {0.0f, 0.3f}, {1.0f, 1.0f, 1.1f}},
      {"finger on bowl 1, garnish lifted off", herb, Spot(1), {0.0f, 0.3f}, plain},
      {"a second bowl", bowl, Spot(1), {0.0f, 0.0f}, plain},
  };
  // The cases run on one maker without a reset, so a plain row after a grown one also proves that
  // the bowl shrank back. In the third case -0.3 + 0.3 = 0 puts the garnish on the bowl; in the
  // fourth 0 + 0.3 lifts it out of the bowl's zone.
  for (const Case& c : cases) {
    CItemNode* carried = Carried(garnishes, c.item);
    carried->m_grabOffset = c.grabOffset;
    // The move returns false even where a bowl grows; the garnish is taken only on release, by
    // OnPointerUp.
    EXPECT_FALSE(maker->OnPointerMove(c.pointer, carried));
    const std::vector<float> now = scales();
    for (size_t i = 0; i < now.size(); ++i)
      EXPECT_FLOAT_EQ(now[i], c.scales[i]) << c.what << ", bowl " << i + 1;
  }
  maker->OnPointerMove(Spot(2), Carried(garnishes, herb));
  maker->OnPointerMove(Spot(2), nullptr);
  EXPECT_FLOAT_EQ(scales()[1], 1.0f) << "with nothing carried every bowl shrinks back";
}

// The bowls' pictures are registered with the game's drop highlighter; a
// bowl that grows under a garnish it takes makes the drag sound once, and
// once more only after it shrank back.
TEST_F(Loc30SoupMakers, ABowlGrowingUnderAGarnishIsTheHighlightersAndSoundsOnlyAsItRises)
{
  maker->RegisterSpineEvents();
  GiveSound(*maker, APPARATUS_SOUND_OBJ_DRAGED);
  RunOnce();
  CDropHighlighter& highlighter = CDropHighlighter::Instance();
  for (int place = 1; place <= 3; ++place) {
    const CDropHighlighter::SEntry* entry = highlighter.Find(Bowl(place)->GetItemData().m_pOutputObject);
    ASSERT_NE(entry, nullptr) << "bowl " << place;
    EXPECT_FLOAT_EQ(entry->unscaled.x, 1.0f);
  }
  CItemNode* carried = Carried(garnishes, herb);
  // Two moves over the same bowl are one rise. Crossing the gap at x -0.5 lets bowl 2 shrink, so
  // reaching bowl 3 sounds again.
  maker->OnPointerMove(Spot(2), carried);
  maker->OnPointerMove(Spot(2), carried);
  EXPECT_TRUE(highlighter.Find(Bowl(2)->GetItemData().m_pOutputObject)->enlarged);
  EXPECT_EQ(Plays(*maker, APPARATUS_SOUND_OBJ_DRAGED), 1) << "only as the bowl rises";
  maker->OnPointerMove({-0.5f, 0.0f}, carried);
  maker->OnPointerMove(Spot(3), carried);
  EXPECT_EQ(Plays(*maker, APPARATUS_SOUND_OBJ_DRAGED), 2);
  // Fetched while the layout is still bound; afterwards the pointer serves only as the key of the
  // look-up.
  Ulmara::Layout::IObject* root = Bowl(1)->GetItemData().m_pOutputObject;
  maker->UnbindLayout();
  EXPECT_EQ(highlighter.Find(root), nullptr) << "unbound, the bowls are forgotten";
}

TEST_F(Loc30SoupMakers, AutomaticModeFillsOneBowlPerRun)
{
  GoAutomatic();
  Block().kitchenCounter = 0.0f;
  for (int run = 1; run <= 3; ++run) {
    // Ends a run directly, with no time passing. The bowls fill in the order of their places, and
    // three such runs add 0.3 to the counter, as much as one manual run.
    maker->FinishCooking(true);
    for (int place = 1; place <= 3; ++place)
      EXPECT_EQ(Count(place, soup), place <= run ? 1 : 0) << run << " " << place;
  }
  EXPECT_NEAR(Block().kitchenCounter, 0.3f, 1e-5f);
}

TEST_F(Loc30SoupMakers, TheAutomaticTimeComesFromTheRestaurantFileOrStaysWithALogLine)
{
  GoAutomatic();
  struct Case {
    Tools::XmlAttributes offer; // empty: no offer
    float time;
  };
  for (const Case& c : {Case{{{"Type", "AutomaticAutoCooker"}, {"CookingTime", "4"}}, 4.0f}, Case{{}, 9.0f}}) {
    // Put back for each case, or the 4 s read in the first would carry over into the second, which
    // expects 9 s to stay.
    offer->cookingTime = 9.0f;
    Tools::RestaurantXml file;
    if (!c.offer.empty())
      file.specialOffers.push_back({c.offer});
    // Written before RegisterSpineEvents, after which the maker's time must match the offer in
    // this file.
    WriteXml("Loc30", "Loc30.xml", Tools::WriteRestaurantXml(file));
    LogLines().clear();
    // The sink is set only around the call under test, so that no other lines are caught. It has
    // no captures and collects through the shared LogLines.
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
    maker->RegisterSpineEvents();
    Platform::System::SetLogSink(nullptr);
    EXPECT_FLOAT_EQ(maker->GetAutomaticCookingTime(), c.time);
    const bool logged = std::any_of(LogLines().begin(), LogLines().end(), [](const std::string& line) {
      return line.find("no offer cooking time") != std::string::npos;
    });
    EXPECT_EQ(logged, c.offer.empty());
  }
}

} // namespace
