/*
 * Checks a cream dispenser that takes a coffee dropped on one of its places, pours for the cooking
 * time and turns it into a coffee with cream. The tests cover which items are accepted, the choice
 * of place, the timing of sound and animation, upgrades shared with the cream ingredient, resource
 * counts and the pictures shown on a place or on the drag node. Carry() prepares the dropped item,
 * OnPointerUp hands it over and Run() moves time on. Tests that look at pictures or the cup
 * animation call BindOutputs() first, since the basic set-up binds no output scenes.
 */
#include <algorithm>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location7/ovLoc7CreamDispenser.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Nodes/ovLoc7CoffeeNode.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc7Support.h"
#include "Tests/Ovenfly/SpineFixture.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A cream dispenser of levels 0 to 4 that tops coffee with cream in 2 s
// (7.5 s at level 1). Its two places overlap: (0.05, 0) lies in both,
// (0.25, 0) in place 2 only. Coffee comes from a machine's node.
class Loc7CreamDispensers : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    cup = LevelledIngredient("Cup", 1, 0);
    beans = LevelledIngredient("CoffeeBeans", 1, 1);
    cream = LevelledIngredient("Cream", 5, 2);
    tea = LevelledIngredient("TeaLeaves", 1, 3);
    coffee = Dish("Coffee", {cup, beans});
    // The coffee's ingredients plus cream, which is what makes coffee a step towards this dish.
    // Tea shares just the cup and so does not qualify.
    creamCoffee = Dish("CreamCoffee", {cup, beans, cream});
    teaCup = Dish("Tea", {cup, tea});
    Tools::ApparatusXml xml{{{"Name", "CreamDispenser"}, {"BaseIngredient", "Cream"}}, {{"Dish", "CreamCoffee"}}};
    Levels(xml, 5, {{"PlaceCount", "2"}, {"CookingTime", "2"}});
    // The cooking time is the last attribute in the list given to Levels, so back() is that entry,
    // here for level 1. Adding an attribute after it would change the wrong one.
    xml.upgrades[1].back().second = "7.5";
    dispenser = Create<CLoc7CreamDispenser>("Loc7CreamDispenser", xml);
    GiveSound(*dispenser, APPARATUS_SOUND_WORKING);
    // The zones are 0.4 wide and 0.1 apart: place 1 spans x -0.2 to 0.2 and place 2 spans -0.1 to
    // 0.3. They are the same at the five levels, so the test points hold after an upgrade.
    for (int place = 1; place <= 2; ++place)
      for (int level = 0; level <= 4; ++level)
        dispenser->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}},
                                           {{"PlaceNR", place}, {"ApparatusUpgrade", level}},
                                           {0.1f * float(place - 1), 0.0f}, {0.4f, 0.4f}),
                                    nullptr);
    for (const char* state : {"Active", "Idle"})
      parts[state] = Sprite({{"ApparatusState", state}}, {{"ApparatusUpgrade", 0}});
    for (const auto& [state, part] : parts)
      EXPECT_FALSE(dispenser->BindLayoutObject(part, nullptr));
    dispenser->RefreshVisuals();
    dispenser->ResetAll();
    machine = Add(new CGenericApparatus("CoffeeMaker", "", 3, game.get(), &dispatcher));
    carried = std::make_unique<CItemNode>("Coffee", machine, true);
    events.sent.clear();
  }
  void TearDown() override
  {
    // The carried node was made from the machine, so it goes before the base tears the apparatuses
    // down.
    carried.reset();
    Loc7Kitchen::TearDown();
  }

  // The machine's item of that output, holding extra items besides.
  CItemNode& Carry(COutputItem* item, int extra = 0)
  {
    // Reuses one node, so both the item and its held list are emptied first. Setting the output
    // item fills the list with the dish's ingredients; each extra repeats the first of them.
    // Coffee with one extra holds cup, beans, cup.
    CItemData& data = carried->GetItemData();
    data.Clear();
    data.m_held.clear();
    data.SetOutputItem(item, true);
    for (int i = 0; i < extra; ++i)
      data.m_held.push_back(data.m_held.front());
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bTakeable = false;
    return *carried;
  }
  CItemNode& Place(int number) { return *dispenser->FindPlaceNode(number); }
  // The cast is unchecked and relies on the dispenser's place nodes and drag node being coffee
  // nodes.
  CLoc7CoffeeNode& CoffeeNode(CItemNode& node) { return static_cast<CLoc7CoffeeNode&>(node); }
  // Output scenes: place 1 at dispenser level 0, place 2 at levels 0 and
  // 1. Each holds a pouring Spine object per cream level, the cup, the
  // coffee, the coffee the drag shows, the automatic machine's coffee and
  // the cream of levels 0 and 1.
  void BindOutputs()
  {
    // Loaded before the scenes that refer to it by name. The animations are named after whole
    // seconds, 2 and 7, to match cooking times of 2 s and 7.5 s.
    LoadSpineResource(TestDir(), "Pour", {{"2sec.", 2.0f}, {"7sec.", 7.0f}});
    auto pour = [](const char* name, int creamLevel) {
      Tools::SLayoutObject spine;
      spine.type = "SpineAnim";
      spine.typeId = 9;
      spine.name = name;
      spine.properties = {{"IngredientUpgrade", "int", std::to_string(creamLevel)}};
      spine.record = Tools::SpineAnimRecord("SpineAnim:Pour", "", "");
      return spine;
    };
    const std::vector<Tools::SLayoutObject> pictures = {
        pour("Pour0", 0),
        pour("Pour1", 1),
        Picture("Cup", "Cup"),
        Picture("Coffee", "CoffeeBeans"),
        Picture("CoffeeHeld", "CoffeeBeans", {}, {{"ApparatusPart", "string", "DragableItem"}}),
        Picture("AutoCoffee", "CoffeeBeans", {}, {{"ApparatusAutomatic", "bool", "True"}}),
        Picture("Cream0", "Cream", {{"IngredientUpgrade", 0}}),
        Picture("Cream1", "Cream", {{"IngredientUpgrade", 1}})};
    // Place 1 has no scene for level 1, so tests that need an output at that level must use place
    // 2.
    for (auto [place, level] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{2, 1}}) {
      const std::string number = std::to_string(place);
      L::IObject* output = Scene("Output" + number + "_" + std::to_string(level), pictures,
                                 {{"ApparatusPart", "string", "Output"},
                                  {"PlaceNR", "int", number},
                                  {"ApparatusUpgrade", "int", std::to_string(level)}});
      EXPECT_FALSE(dispenser->BindLayoutObject(output, nullptr));
    }
  }
  // The names of the item's shown pictures, in list order.
  static std::string Shown(const CItemData& item)
  {
    // Names are joined by one space; an empty string means that nothing shows.
    std::string shown;
    for (const SItemObject* record : item.m_objects)
      if (record->visible)
        shown += (shown.empty() ? "" : " ") + std::string(record->object->GetName());
    return shown;
  }
  // Steps of 0.5 s, so Run(2.0f) makes four updates, just the cooking time at level 0. The pointer
  // stays off both places.
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.5f)
      dispenser->Update({9.0f, 9.0f}, 0.5f);
  }

  // A drop here prefers place 1 and moves on to place 2 when that one is busy.
  static constexpr Vector2 kBoth{0.05f, 0.0f};
  // A drop here reaches place 2 without place 1 having to be filled first.
  static constexpr Vector2 kSecond{0.25f, 0.0f};
  CIngredient* cup = nullptr;
  CIngredient* beans = nullptr;
  CIngredient* cream = nullptr;
  CIngredient* tea = nullptr;
  CDish* coffee = nullptr;
  CDish* creamCoffee = nullptr;
  CDish* teaCup = nullptr;
  CLoc7CreamDispenser* dispenser = nullptr;
  CGenericApparatus* machine = nullptr;
  std::unique_ptr<CItemNode> carried;
  std::map<std::string, L::IObject*> parts;
  IItemNode* slot = nullptr;
};

TEST_F(Loc7CreamDispensers, OnlyADishOnItsWayToTheOutputIsTaken)
{
  struct Case {
    const char* what;
    COutputItem* item;
    // How many held items to add. One extra makes the coffee three items long, as many as the
    // finished dish, so there is nothing left to top and it is refused.
    int extra;
    bool taken;
  };
  const Case cases[] = {{"coffee", coffee, 0, true},
                        {"its own output", creamCoffee, 0, false},
                        {"as many items as the output", coffee, 1, false},
                        {"another recipe", teaCup, 0, false},
                        {"an ingredient", cream, 0, false}};
  for (const Case& c : cases) {
    // Empties the places, so the coffee taken in the first case does not block or fake the result
    // of a later one.
    dispenser->ResetAll();
    CItemNode& item = Carry(c.item, c.extra);
    EXPECT_EQ(dispenser->OnPointerUp(kBoth, &item), c.taken) << c.what;
    EXPECT_EQ(Place(1).m_bActive, c.taken) << c.what;
    // A refused item stays dragged and remains with whoever carries it; an accepted one is marked
    // as used.
    EXPECT_EQ(item.GetItemData().m_eNodeState, c.taken ? ITEM_NODE_USED : ITEM_NODE_DRAGGED) << c.what;
  }
}

TEST_F(Loc7CreamDispensers, TheFirstFreePlaceUnderThePointPoursAndTopsTheDish)
{
  ASSERT_TRUE(dispenser->OnPointerUp(kBoth, &Carry(coffee)));
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kPlaced, "CreamDispenser", "CreamCoffee", 1}}));
  EXPECT_EQ(Place(1).GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  ASSERT_TRUE(dispenser->OnPointerUp(kBoth, &Carry(coffee))) << "place 1 is busy";
  EXPECT_TRUE(Place(2).m_bActive);
  // The point lies in both zones, but both places are pouring by now, so the third coffee is
  // refused.
  EXPECT_FALSE(dispenser->OnPointerUp(kBoth, &Carry(coffee))) << "no place left";

  Run(2.0f);
  const CItemData& item = Place(1).GetItemData();
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_EQ(item.m_pOutputItem, creamCoffee);
  // Cup and beans came with the coffee, and the cream is added at the end of the list.
  ASSERT_EQ(item.m_held.size(), 3u);
  EXPECT_EQ(item.m_held.back().item, cream);
  EXPECT_TRUE(parts["Idle"]->IsVisible());
  EXPECT_FALSE(parts["Active"]->IsVisible());
  EXPECT_NE(std::find(events.sent.begin(), events.sent.end(), SentEvent{kCooked, "CreamDispenser", "CreamCoffee", 1}),
            events.sent.end());

  ASSERT_EQ(dispenser->OnTap(kBoth, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(dispenser->m_pDragNode->GetItemData().m_pOutputItem, creamCoffee);
  // Reports the finished dish of place 1 as used, which turns the parts back from "Idle" to
  // "Active".
  dispenser->OnItemUsed(1);
  EXPECT_FALSE(parts["Idle"]->IsVisible());
  EXPECT_TRUE(parts["Active"]->IsVisible());
}

TEST_F(Loc7CreamDispensers, TheWorkingSoundStopsALittleBeforeTheDishIsDone)
{
  struct Case {
    int level;
    float shortened; // 0: the cooking time
    float timer;
  };
  // The timer ends before the work does, by an amount that varies: 2 s gives 1.5, a shortened 4 s
  // gives 3.7 at level 0 and 3.25 at levels 3 and 4. That is 0.5, 0.3 and 0.75 s early.
  const Case cases[] = {{0, 0.0f, 1.5f}, {0, 4.0f, 3.7f}, {3, 4.0f, 3.25f}, {4, 4.0f, 3.25f}};
  for (const Case& c : cases) {
    dispenser->SetUpgradeLevel(c.level, true);
    dispenser->ResetAll();
    // Set after the reset and before the drop, because the drop is what starts the work and sets
    // the timer. With the flag off, the zero value is ignored and the level's cooking time counts.
    dispenser->m_bDurationOverride = c.shortened > 0.0f;
    dispenser->m_fDurationOverride = c.shortened;
    ASSERT_TRUE(dispenser->OnPointerUp(kBoth, &Carry(coffee)));
    EXPECT_FLOAT_EQ(dispenser->m_fSoundTimer, c.timer) << c.level << " " << c.shortened;
  }
  // Back to the plain 2 s, whose timer is 1.5 s: after 1 s the sound still plays, and the next 0.5
  // s stops it once. The count is taken after the drop, so earlier stops do not matter.
  dispenser->m_bDurationOverride = false;
  dispenser->SetUpgradeLevel(0, true);
  dispenser->ResetAll();
  ASSERT_TRUE(dispenser->OnPointerUp(kBoth, &Carry(coffee)));
  const int stops = gameSounds->stops;
  Run(1.0f);
  EXPECT_EQ(gameSounds->stops, stops);
  Run(0.5f);
  EXPECT_EQ(gameSounds->stops, stops + 1);
}

TEST_F(Loc7CreamDispensers, UpgradingCarriesTheCreamAlongAndReportsTheStepsBought)
{
  dispenser->SetUpgradeLevel(0, true);
  EXPECT_FALSE(cream->m_bAvailable);
  for (int lowest : {1, 2}) {
    SCOPED_TRACE(lowest);
    // Back to level 1 before the save entry is rewritten, so that the raise to 3 starts from the
    // same point in both passes.
    dispenser->SetUpgradeLevel(1, true);
    // A reference into the save, so the level written by the upgrade can be read from it below.
    // The entry sits in slot 4 but has saveIndex 2, the cream's index, so it is found by that
    // index and not by its position.
    SIngredientSave& entry = game->GetCurrentLocationSave()->ingredients[4];
    entry = {};
    entry.saveIndex = 2;
    entry.level = 1;
    entry.baseLevel = lowest;
    log.lines.clear();
    dispenser->SetUpgradeLevel(3, true);
    EXPECT_EQ(cream->GetUpgradeLevel(), 3);
    EXPECT_EQ(entry.level, 3);
    std::vector<std::string> reports;
    // The log also takes other lines, so the purchase reports are picked out.
    for (const std::string& line : log.lines)
      if (line.find("Purchase") != std::string::npos)
        reports.push_back(line);
    // The raise from 1 to 3 is the same in both passes. With a base level of 1 it reports two
    // steps, 1 and 2; with a base level of 2 it reports none.
    if (lowest == 1)
      EXPECT_EQ(reports, (std::vector<std::string>{"Server.Purchase 7 ingredient Cream 1",
                                                   "Server.Purchase 7 ingredient Cream 2"}));
    else
      EXPECT_TRUE(reports.empty());
  }
  EXPECT_EQ(dispenser->GetLevelValue(1, 2), 2);
  EXPECT_EQ(dispenser->GetLevelValue(1, 9), 0);
  EXPECT_EQ(dispenser->GetLevelValue(7, 2), 0);
}

} // namespace

namespace {

TEST_F(Loc7CreamDispensers, AReleaseLetsGoOfExactlyWhatWasRequested)
{
  // The test owns the resources and the pictures just point to them, so the layout objects are
  // cleared at the end, before this vector goes out of scope.
  std::vector<std::unique_ptr<PlainResource>> resources;
  std::vector<L::CSpriteObject*> idle;
  for (int level : {0, 1}) {
    idle.push_back(Sprite({{"ApparatusState", "Idle"}}, {{"ApparatusUpgrade", level}}));
    resources.push_back(std::make_unique<PlainResource>());
    auto* picture = new WhitePicture(nullptr);
    idle.back()->SetImageSource(picture);
    picture->SetAsset(resources.back().get());
    dispenser->BindLayoutObject(idle.back(), nullptr);
  }
  location->m_bBuilt = true;
  // Requests the resource of the current level 0 picture alone.
  dispenser->AcquireResources();
  EXPECT_EQ(resources[0]->m_iRequestCount, 1);
  EXPECT_EQ(resources[1]->m_iRequestCount, 0);
  dispenser->m_pcUpgrade = dispenser->FindUpgrade(1); // the level moved on without a swap
  // Releasing by the current level would take the count of resource 1 down to -1 and leave
  // resource 0 held. Releasing what was requested brings both to 0.
  dispenser->ReleaseResources();
  EXPECT_EQ(resources[0]->m_iRequestCount, 0);
  EXPECT_EQ(resources[1]->m_iRequestCount, 0) << "never requested, so never released";
  location->m_bBuilt = false;
  objects.clear();
}

} // namespace

namespace {

TEST_F(Loc7CreamDispensers, ThePlaceShowsThePourAndTheToppedDishAndADragCarriesItsOwnCopies)
{
  BindOutputs();
  ASSERT_TRUE(dispenser->OnPointerUp(kBoth, &Carry(coffee)));
  // The pour shows while the work runs, together with the cup and the coffee it was dropped with.
  // Once done, the pour gives way to the cream of level 0.
  EXPECT_EQ(Shown(Place(1).GetItemData()), "Pour0 Cup Coffee");
  Run(2.0f);
  const CItemData& place = Place(1).GetItemData();
  EXPECT_EQ(Shown(place), "Cup Coffee Cream0");

  ASSERT_EQ(dispenser->OnTap(kBoth, &slot), CApparatus::kTapDragStarted);
  const CItemData& drag = dispenser->m_pDragNode->GetItemData();
  EXPECT_EQ(drag.m_iDisplayMode, CItemData::DISPLAY_OBJECT_LIST);
  ASSERT_EQ(drag.m_objects.size(), place.m_objects.size());
  // The sizes were checked above, so both lists can be walked in step. The records differ while
  // the layout objects are the same: each item keeps its own visibility for a shared picture.
  for (auto own = place.m_objects.begin(), copy = drag.m_objects.begin(); copy != drag.m_objects.end(); ++own, ++copy) {
    EXPECT_NE(*copy, *own);
    EXPECT_EQ((*copy)->object, (*own)->object);
  }
  // The place shows "Coffee", the drag "CoffeeHeld", the one picture marked as a dragged part.
  EXPECT_EQ(Shown(drag), "CoffeeHeld") << "the drag shows only the dragged parts";
}

TEST_F(Loc7CreamDispensers, IngredientPicturesCountInTheMachinesModeLevelAndNode)
{
  BindOutputs();
  struct Case {
    const char* what;
    bool drag;
    bool automatic;
    int dispenserLevel;
    CIngredient* ingredient;
    int ingredientLevel;
    const char* shown;
  };
  // On a place, a picture must match the machine's mode, the dispenser's level and the
  // ingredient's level. The drag node takes the dragged part whatever the mode or dispenser level.
  const Case cases[] = {
      {"place", false, false, 0, beans, 0, "Coffee"},
      {"place, automatic", false, true, 0, beans, 0, "AutoCoffee"},
      {"place, another dispenser level", false, false, 1, beans, 0, ""},
      {"place, cream of level 1", false, false, 0, cream, 1, "Cream1"},
      {"drag", true, false, 0, beans, 0, "CoffeeHeld"},
      {"drag, automatic", true, true, 0, beans, 0, "CoffeeHeld"},
      {"drag, another dispenser level", true, false, 1, beans, 0, "CoffeeHeld"},
  };
  // Gives the drag node records for the pictures, without which the drag cases would have nothing
  // to show.
  Place(1).GetItemData().CopyObjectsTo(dispenser->m_pDragNode->GetItemData());
  for (const Case& c : cases) {
    // Set directly, since SetUpgradeLevel would raise the cream along with the dispenser and spoil
    // the ingredient level of the case.
    dispenser->m_pcUpgrade = dispenser->FindUpgrade(c.dispenserLevel);
    if (c.automatic) {
      dispenser->AttachAutomaticPart("AutoCream", "");
      dispenser->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
    } else if (dispenser->GetAutomaticPart()) {
      // The part stays attached after the first automatic case, so the manual cases clear its flag
      // instead.
      dispenser->GetAutomaticPart()->flags &= ~SAutomaticPart::kAutomaticMode;
    }
    c.ingredient->SetUpgradeLevel(c.ingredientLevel, true);
    CLoc7CoffeeNode& node = CoffeeNode(c.drag ? *dispenser->m_pDragNode : Place(1));
    // Starts from nothing shown, so that pictures left over from an earlier case cannot pass for
    // new ones.
    node.HideAllPictures();
    EXPECT_EQ(Shown(node.GetItemData()), "") << c.what;
    node.ShowIngredientPictures(c.ingredient);
    EXPECT_EQ(Shown(node.GetItemData()), c.shown) << c.what;
    // The ingredients are shared by the cases, so the level goes back to 0 for the next one.
    c.ingredient->SetUpgradeLevel(0, true);
  }
}

TEST_F(Loc7CreamDispensers, TheCupAnimationPlaysTheLevelsWholeSecondsAndStretchesOverAShortenedWork)
{
  BindOutputs();
  struct Case {
    int level;
    float shortened; // 0: the cooking time
    const char* animation;
    float timeAfterOneSecond;
  };
  // The name comes from the level's cooking time cut to whole seconds, so 7.5 s plays "7sec.". A
  // shortened work keeps the animation and changes its speed: 2 s spread over 4 s runs at half
  // speed and stands at 0.5 after one second.
  const Case cases[] = {{0, 0.0f, "2sec.", 1.0f}, {0, 4.0f, "2sec.", 0.5f}, {1, 0.0f, "7sec.", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " shortened " << c.shortened);
    dispenser->SetUpgradeLevel(c.level, true);
    dispenser->ResetAll();
    dispenser->m_bDurationOverride = c.shortened > 0.0f;
    dispenser->m_fDurationOverride = c.shortened;
    // Dropped on place 2, which has a scene for both levels used here.
    ASSERT_TRUE(dispenser->OnPointerUp(kSecond, &Carry(coffee)));
    CLoc7CoffeeNode& node = CoffeeNode(Place(2));
    ASSERT_NE(node.m_pCupAnimation, nullptr);
    // Tells which of the two scenes of place 2 the animation was taken from.
    EXPECT_EQ(node.m_pCupAnimation->GetIntPropertyValue("ApparatusUpgrade"), c.level);
    Ulmara::CSpineAnimation* animation = AnimationOf(node.m_pCupAnimation);
    ASSERT_NE(animation, nullptr);
    EXPECT_STREQ(animation->GetCurrentAnimationName(0), c.animation);
    Run(1.0f);
    EXPECT_NEAR(animation->GetAnimationTime(0), c.timeAfterOneSecond, 1e-4f);
  }
}

} // namespace
