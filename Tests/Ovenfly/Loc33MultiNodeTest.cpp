/*
 * Drives a place node and a drag node of one machine directly, with Update called by hand. SetUp
 * builds ingredients, dishes, grinder and machine, then the nodes, and points both at the grinder;
 * tests about drinks call BuildPlace for the pictures and zones. OnBaseDelivered sets the
 * portions, PutItem adds an ingredient, and Update lets the animations run out, adds the base and
 * cooks. TakeOutput and a last Update on a used item empty the place for the next portion. The
 * portion count and the place's item data link these steps.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Apparatus/ovAutoCooker.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Nodes/ovLoc33MultiNode.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc21Support.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// The espresso machine "Espresso" (base ingredient Shot, one place, two
// seconds of work) making Latte (Milk, Shot) and Mocha (Choco, Milk, Shot)
// for the grinder "Grinder", whose three places give three portions. The
// place and drag nodes run under the generic automatic cooker.
class Loc33MultiNodes : public Loc21Kitchen {
protected:
  void SetUp() override
  {
    Loc21Kitchen::SetUp();
    game->m_iCurrentLocation = 33;
    // The ingredients have to exist before the dishes, which take their pointers, and before the
    // XML that names them.
    shot = LevelledIngredient("Shot", 1, 0);
    milk = LevelledIngredient("Milk", 1, 1);
    choco = LevelledIngredient("Choco", 1, 2);
    Dish("Latte", {milk, shot});
    Dish("Mocha", {choco, milk, shot});
    Tools::ApparatusXml grinderXml{{{"Name", "Grinder"}, {"BaseIngredient", "Shot"}}};
    // PlaceCount is the number the tests read as portions: a delivery from this grinder is worth
    // three drinks.
    Levels(grinderXml, 1, {{"PlaceCount", "3"}});
    grinder = Create<CHeap>("Heap", grinderXml);
    Tools::ApparatusXml xml{{{"Name", "Espresso"}, {"BaseIngredient", "Shot"}}, {{"Dish", "Latte"}, {"Dish", "Mocha"}}};
    Levels(xml, 2, {{"PlaceCount", "1"}, {"CookingTime", "2"}});
    machine = Create<CAutoCooker>("AutoCooker", xml);
    place = std::make_unique<CLoc33MultiNode>("Autocooker_1", machine, false);
    // Only the place node gets a number and is shown; the drag node stays as its constructor left
    // it.
    place->m_iPlace = 1;
    place->m_bShown = true;
    drag = std::make_unique<CLoc33MultiNode>("AutoCooker_Dragable", machine, true);
    for (CLoc33MultiNode* node : {place.get(), drag.get()})
      node->SetTargetAppliance(grinder);
    // Events sent while the kitchen was being built would otherwise be counted by the tests.
    events.sent.clear();
  }
  void TearDown() override
  {
    // The nodes were built on the machine, so they are destroyed first, while the base fixture has
    // not yet been torn down.
    place.reset();
    drag.reset();
    Loc21Kitchen::TearDown();
  }

  L::CSpineAnimObject* SpineObject(const std::string& file, const std::vector<SpineClip>& clips,
                                   std::vector<std::pair<const char*, const char*>> texts,
                                   std::vector<std::pair<const char*, int>> ints)
  {
    auto* spine = MakeSpineObject(LoadSpineResource(TestDir(), file, clips));
    objects.emplace_back(spine);
    // Texts and integers are attached before the object is returned, so a caller can pass it
    // straight to AddObject, which files by them.
    for (const auto& [name, value] : texts)
      AddText(*spine, name, value);
    for (const auto& [name, value] : ints)
      AddInt(*spine, name, value);
    return spine;
  }
  // The place's parts at level 0: the grinder's picture, the pour, the milk
  // drinks, the "Finished" picture and the input and output zones.
  void BuildPlace()
  {
    target = Sprite({{"TargetApparatus", "Grinder"}}, {{"ApparatusUpgrade", 0}, {"IngredientTypeID", 0}});
    pour = SpineObject("Pour", {{"pour", 0.9f}}, {{"TargetApparatus", "Grinder"}}, {{"ApparatusUpgrade", 0}});
    pour->m_pAnimationName->SetValue("pour");
    // The clips are named by the joined names of the held items, base included. "Milk_Shot" and
    // "Choco_Milk_Shot" last 4 s and 3 s, so progress carried from one to the other has to be a
    // fraction and not a number of seconds.
    drinks = SpineObject("Drinks",
                         {{"Milk", 0.9f}, {"Milk_Shot", 4.0f}, {"Choco_Milk", 0.9f}, {"Choco_Milk_Shot", 3.0f}},
                         {{"Ingredient_Loc33", "Milk"}}, {{"ApparatusUpgrade", 0}, {"IngredientUpgrade", 0}});
    finished = Sprite({{"ApparatusState", "Finished"}}, {{"ApparatusUpgrade", 0}});
    for (L::IObject* object : std::initializer_list<L::IObject*>{target, pour, drinks, finished})
      place->AddObject(object);
    output = Zone({0.0f, 0.0f}, {0.4f, 0.4f});
    // One triangle around the zone's origin.
    std::vector<Ulmara::SVertex> mesh(3, Ulmara::SVertex{});
    // The chained assignments give the corners (-9, -9) and (9, -9) and a third at y = 9 that
    // keeps the x from SVertex{}.
    mesh[0].x = mesh[0].y = mesh[1].y = -9.0f;
    mesh[1].x = mesh[2].y = 9.0f;
    output->SetMesh(mesh);
    AddText(*output, "ApparatusPart", "Output");
    // Has to be set before AddObject, because a place passes over objects that carry no upgrade.
    AddInt(*output, "ApparatusUpgrade", 0);
    place->AddObject(output);
    // Comes after the last AddObject, so the refresh covers every part added above; the drink
    // tests rely on the grinder's picture being shown from here on.
    place->RefreshParts();
  }
  static bool Shown(const L::IObject* object) { return object->IsVisible(); }
  static std::string Animation(const L::CSpineAnimObject* spine)
  {
    const char* name = spine->GetAnimation()->GetCurrentAnimationName(0);
    return name ? name : "";
  }
  static float TrackTime(const L::CSpineAnimObject* spine)
  {
    // Dereferences the current entry, so an animation must already be on track 0.
    return spine->GetAnimation()->GetState()->GetCurrent(0)->trackTime;
  }
  static SItemRecord Record(CIngredient* ingredient)
  {
    SItemRecord record;
    record.item = ingredient;
    return record;
  }
  void Run(float seconds)
  {
    // Whole frames of an eighth of a second, rounded to the nearest: 1.25 s is ten frames. Only
    // the place node is updated, never the drag node.
    for (int frame = 0; frame < int(seconds * 8.0f + 0.5f); ++frame)
      place->Update({0.0f, 0.0f}, 0.125f);
  }
  CItemData& Item() { return place->GetItemData(); }

  CIngredient* shot = nullptr;
  CIngredient* milk = nullptr;
  CIngredient* choco = nullptr;
  CHeap* grinder = nullptr;
  CAutoCooker* machine = nullptr;
  std::unique_ptr<CLoc33MultiNode> place;
  std::unique_ptr<CLoc33MultiNode> drag;
  L::IObject* target = nullptr;
  L::CSpineAnimObject* pour = nullptr;
  L::CSpineAnimObject* drinks = nullptr;
  L::IObject* finished = nullptr;
  L::CDummyObject* output = nullptr;
};

// The same objects go into both nodes, which must file them alike by kind and level; the two
// differ only for the sprite without an upgrade.
TEST_F(Loc33MultiNodes, ObjectsAreFiledByTheirUpgradeAndAScenesObjectsUnderTheScenes)
{
  L::IObject* scene = Scene("Cups", {Picture("Small", nullptr), Picture("Large", nullptr)},
                            {{"ApparatusUpgrade", "int", "1"}});
  auto* indicator = SpineObject("Dot", {{"Full", 0.5f}}, {{"ApparatusPart", "Indicator"}}, {{"ApparatusUpgrade", 0}});
  auto* effect = Object<L::CEffectObject>({}, {{"ApparatusUpgrade", 1}});
  L::IObject* sprite = Sprite({}, {{"ApparatusUpgrade", 0}});
  L::IObject* loose = Sprite({}, {});
  L::CDummyObject* zone = Zone({0.0f, 0.0f}, {0.1f, 0.1f});
  AddInt(*zone, "ApparatusUpgrade", 0);
  for (CLoc33MultiNode* node : {place.get(), drag.get()})
    for (L::IObject* object : std::initializer_list<L::IObject*>{scene, indicator, effect, sprite, loose, zone})
      node->AddObject(object);

  // The level stands on the scene alone, so its two pictures can reach level 1 only by inheriting
  // it.
  const std::vector<L::IObject*>& children = Children(scene);
  for (CLoc33MultiNode* node : {place.get(), drag.get()}) {
    SCOPED_TRACE(node->GetName());
    EXPECT_EQ(node->m_pictures[1], children) << "the scene itself is not filed";
    EXPECT_EQ(node->m_pictures[0], std::vector<L::IObject*>{sprite});
    EXPECT_EQ(node->m_indicators[0], std::vector<L::CSpineAnimObject*>{indicator});
    EXPECT_EQ(node->m_effects[1], std::vector<L::CEffectObject*>{effect});
    EXPECT_EQ(node->m_zones[0], std::vector<L::CDummyObject*>{zone});
  }
  // Uses count because operator[] would create the missing entry it is asked about.
  EXPECT_EQ(place->m_pictures.count(-1), 0u) << "a place ignores objects without an upgrade";
  EXPECT_EQ(drag->m_pictures[-1], std::vector<L::IObject*>{loose});
}

// A dot is shown while its type id is not above the number in force. With a target count of 2 the
// ids -1, 0, 1 and 2 show and 3 does not; with one portion left 2 goes too; with none, -1 and 0
// remain.
TEST_F(Loc33MultiNodes, IndicatorsShowUpToTheTargetCountOrThePortionsByTheirTypeId)
{
  const std::vector<SpineClip> clips{{"Full", 0.5f}, {"Empty", 0.5f}};
  std::vector<L::CSpineAnimObject*> dots;
  for (int typeId : {-1, 0, 1, 2, 3}) {
    // Adding 1 keeps the minus sign of id -1 out of the file name, so the files run from Dot0 to
    // Dot4.
    dots.push_back(SpineObject("Dot" + std::to_string(typeId + 1), clips, {{"ApparatusPart", "Indicator"}},
                               {{"ApparatusUpgrade", 0}, {"IngredientTypeID", typeId}}));
    place->AddObject(dots.back());
  }
  auto* otherLevel = SpineObject("DotOther", clips, {{"ApparatusPart", "Indicator"}},
                                 {{"ApparatusUpgrade", 1}, {"IngredientTypeID", 0}});
  place->AddObject(otherLevel);
  // Switched on by hand so that finding it hidden later proves AcquireResources did it.
  otherLevel->SetVisible(true);
  // Lowered from the 3 of SetUp before AcquireResources, which already shows the dots by this
  // count.
  grinder->m_pcUpgrade->PlaceCount = 2;

  place->AcquireResources();
  EXPECT_FALSE(Shown(otherLevel));
  struct Case {
    int portions; // -9: only the target count counts
    std::vector<bool> shown;
  };
  const Case cases[] = {{-9, {true, true, true, true, false}},
                        {1, {true, true, true, false, false}},
                        {0, {true, true, false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.portions);
    if (c.portions != -9)
      place->SetPortionCount(c.portions);
    for (size_t i = 0; i < dots.size(); ++i) {
      EXPECT_EQ(Shown(dots[i]), c.shown[i]) << i;
      // The first row looks at the state AcquireResources left, where no portion count has chosen
      // an animation yet; hidden dots are not asked for theirs.
      if (c.portions != -9 && c.shown[i]) {
        EXPECT_EQ(Animation(dots[i]), "Full") << i;
      }
    }
  }
  // Unlike the portion count, this reaches all five dots, including the three that are hidden at
  // zero portions.
  place->ShowIndicatorsEmpty();
  EXPECT_TRUE(std::all_of(dots.begin(), dots.end(), [](auto* dot) { return Animation(dot) == "Empty"; }));
  place->ReleaseResources();
}

// One delivery is spent over three rounds, the portions going 3, 2, 1, 0. A portion is counted off
// when the drink is finished, but the grinder's picture returns only after the last drink has left
// the place.
TEST_F(Loc33MultiNodes, OneDeliveryMakesAsManyDrinksAsTheTargetCountThenTheTargetReturns)
{
  BuildPlace();
  ASSERT_TRUE(Shown(target));
  ASSERT_EQ(place->m_ingredientSpines, std::vector<L::CSpineAnimObject*>{drinks});
  // An inactive place skips its state in Update, so without this the drink would never be made.
  place->m_bActive = true;
  place->OnBaseDelivered(shot);
  EXPECT_FALSE(Shown(target));
  EXPECT_TRUE(Shown(pour));
  EXPECT_EQ(place->m_iPortions, 3);

  for (int drink = 1; drink <= 3; ++drink) {
    SCOPED_TRACE(drink);
    ASSERT_TRUE(place->PutItem(Record(milk), nullptr, false));
    EXPECT_EQ(Animation(drinks), "Milk");
    events.sent.clear();
    Run(1.25f); // the pour (first time) and the milk animation end; the shot goes in
    EXPECT_EQ(place->JoinHeldNames(), "Milk_Shot");
    EXPECT_EQ(Item().m_eNodeState, ITEM_NODE_WORKING);
    // Sixteen more frames, enough for the two seconds of work that began when the shot went in.
    Run(2.0f);
    EXPECT_EQ(Item().m_eNodeState, ITEM_NODE_IDLE);
    ASSERT_NE(Item().m_pOutputItem, nullptr);
    EXPECT_STREQ(Item().m_pOutputItem->GetName(), "Latte");
    EXPECT_EQ(Item().m_iCookStage, 2);
    EXPECT_EQ(place->m_iPortions, 3 - drink);
    EXPECT_TRUE(Shown(finished));
    const std::vector<int> ids = events.Ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kCooked), 1);
    EXPECT_TRUE(place->CanTakeFromZone(output));
    ASSERT_EQ(place->FindOutputZone({0.0f, 0.0f}, nullptr), output);

    place->TakeOutput(drag.get(), output);
    EXPECT_FALSE(Shown(finished));
    // Stands in for serving the drink: the used state is what the next Update answers by emptying
    // the place.
    Item().m_eNodeState = ITEM_NODE_USED;
    // A frame of zero length handles the state without moving any animation on.
    place->Update({0.0f, 0.0f}, 0.0f);
    EXPECT_TRUE(Item().m_held.empty());
    EXPECT_EQ(place->GetIngredientSpine(), nullptr);
    // After the first and second drink the pour stays and the grinder's picture is hidden; after
    // the third they change places.
    EXPECT_EQ(Shown(target), drink == 3) << "the grinder's picture is back once every portion is used";
    EXPECT_EQ(Shown(pour), drink != 3);
  }
  EXPECT_FALSE(place->PutItem(Record(milk), nullptr, false)) << "nothing goes in before the next delivery";
}

// Choco arrives while a latte is being made, so the place has to change its clip and its dish in
// mid-work without starting over.
TEST_F(Loc33MultiNodes, AnItemPutDuringTheWorkTakesTheBaseOutAndKeepsTheProgress)
{
  BuildPlace();
  place->m_bActive = true;
  place->OnBaseDelivered(shot);
  ASSERT_TRUE(place->PutItem(Record(milk), nullptr, false));
  Run(1.25f);
  ASSERT_EQ(place->JoinHeldNames(), "Milk_Shot");
  ASSERT_EQ(Item().m_eNodeState, ITEM_NODE_WORKING);
  // The shot's animation is stretched over the two seconds of work.
  const float before = TrackTime(drinks) / 4.0f;
  Run(0.5f);
  // Track time divided by the 4 s of "Milk_Shot" gives the share of the work done, independent of
  // the clip's length.
  const float fraction = TrackTime(drinks) / 4.0f;
  ASSERT_GT(fraction, before);

  ASSERT_TRUE(place->PutItem(Record(choco), nullptr, false));
  EXPECT_EQ(place->JoinHeldNames(), "Choco_Milk_Shot") << "the base stays last";
  EXPECT_EQ(Animation(drinks), "Choco_Milk_Shot");
  // The same share has to hold in the 3 s clip: at a quarter done, 1.0 s of the old clip becomes
  // 0.75 s of the new one.
  EXPECT_NEAR(TrackTime(drinks), 3.0f * fraction, 1e-4f);
  ASSERT_NE(Item().m_pOutputItem, nullptr);
  EXPECT_STREQ(Item().m_pOutputItem->GetName(), "Mocha");
}

TEST_F(Loc33MultiNodes, HeldItemsSortByNameAndJoinIntoTheKey)
{
  struct Case {
    std::vector<CIngredient*> held;
    const char* key;
  };
  const std::vector<Case> cases{
      {{}, ""}, {{shot}, "Shot"}, {{shot, milk, choco}, "Choco_Milk_Shot"}, {{milk, choco}, "Choco_Milk"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The cases share one place, so the items of the row before have to go first.
    Item().m_held.clear();
    for (CIngredient* ingredient : c.held)
      Item().m_held.push_back(Record(ingredient));
    place->SortHeldItems();
    EXPECT_EQ(place->JoinHeldNames(), c.key);
  }
}

} // namespace

namespace {

TEST_F(Loc33MultiNodes, AnItemFlownHomeResetsOnlyAsAnItemNodeAndSaysItReturned)
{
  BuildPlace();
  place->m_bActive = true;
  place->OnBaseDelivered(shot);
  ASSERT_TRUE(place->PutItem(Record(milk), nullptr, false));
  Item().m_eNodeState = ITEM_NODE_RETURNING;
  // Shorter than the 0.25 s frame below, so a single Update finishes the flight.
  place->m_fFlightDuration = 0.1f;
  events.sent.clear();
  place->Update({0.0f, 0.0f}, 0.25f);
  EXPECT_EQ(events.Ids(), std::vector<int>{int(EUserEventType::ItemReturned)});
  EXPECT_FALSE(place->m_bActive);
  // A place emptied after serving returns null here, as the delivery test shows; after a flight
  // home the spine stays.
  EXPECT_EQ(place->GetIngredientSpine(), drinks) << "this class's reset would forget the drink";
}

TEST_F(Loc33MultiNodes, AStateBeyondTheLastStopsTheProgram)
{
  // One value lies above the range of states and one below it, so a check on the upper end alone
  // would not pass.
  for (int state : {7, -1}) {
    place->m_bActive = true;
    Item().m_eNodeState = state;
    SR_EXPECT_FATAL(place->Update({0.0f, 0.0f}, 0.1f), "BAD EItemNodeState");
  }
  // The item still holds -1 from the last round, so the call below would be fatal if the place
  // were active.
  place->m_bActive = false;
  place->Update({0.0f, 0.0f}, 0.1f); // an inactive place does not look at its state
}

} // namespace
