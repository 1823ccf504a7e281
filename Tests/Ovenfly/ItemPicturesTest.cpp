/*
 * Shows layout objects in one kitchen place and checks the records it keeps of them: which are
 * visible, where they are drawn and which Spine animation runs. The tests make objects with
 * Make(), hand them over through ShowObject or one of its variants, call the method in question
 * and read the outcome with Record() or Visible(). Records stand in the order their objects were
 * shown, apart from substitutes, and the expected lists rely on that. The place only points at the
 * objects; the fixture owns them and the skeletons.
 */
#include <cmath>
#include <fstream>
#include <numbers>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tools/LayoutWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
using Ulmara::Layout::CDummyObject;
using Ulmara::Layout::CSpriteObject;
using Ulmara::Layout::IObject;

// A place of restaurant 4 whose pictures are layout objects made in memory.
class ItemPictures : public KitchenTest {
protected:
  void SetUp() override
  {
    KitchenTest::SetUp();
    // Goes with the "Ingredient_Loc04" properties the tests write. It is set before the place is
    // initialised or shown anything.
    game->m_iCurrentLocation = 4;
    // The tests count on the ingredient indices 0 for the bun, 1 for the cheese and 2 for the
    // patty.
    bun = Ingredient("Bun");
    cheese = Ingredient("Cheese");
    patty = Ingredient("Patty");
    for (CIngredient* ingredient : {bun, cheese, patty}) {
      ingredient->m_bAvailable = true;
      for (int level : {0, 1, 2}) {
        SIngredientUpgrade upgrade;
        upgrade.Level = level;
        ingredient->AddUpgrade(upgrade);
      }
      // Chosen after the levels exist. Every test starts at level 0 and may switch up to 2.
      ingredient->SetUpgradeLevel(0, false);
    }
    grill = Apparatus("Grill");
    // The patty's level decides for pictures that carry an upgrade but name no known ingredient.
    grill->base = patty;
    place.Init(location, grill);
  }
  // The place lets go first, since its records and Spine entries point at the objects. Then the
  // objects and the skeletons are freed, and the kitchen the place was initialised with goes last.
  void TearDown() override
  {
    place.Clear();
    place.ClearObjects();
    objects.clear();
    masters.clear();
    KitchenTest::TearDown();
  }

  // The fixture keeps the object until TearDown, and the pointer returned stays valid while the
  // vector grows, since only the unique_ptr moves. Properties must be passed here or added before
  // the object is shown, because the record reads them at that moment.
  template <class T = CSpriteObject>
  T* Make(std::vector<std::pair<const char*, const char*>> texts = {}, std::vector<std::pair<const char*, int>> ints = {})
  {
    objects.push_back(std::make_unique<T>(nullptr));
    T* object = static_cast<T*>(objects.back().get());
    for (const auto& [name, value] : texts)
      AddText(*object, name, value);
    for (const auto& [name, value] : ints)
      AddInt(*object, name, value);
    return object;
  }
  // Steps through the container from its start, with no range check: i must be below the number of
  // records.
  SItemObject* Record(size_t i) const { return *std::next(place.m_objects.begin(), long(i)); }
  // Reads the records' own flags, not IsVisible() of the layout objects, in the order of the
  // records.
  std::vector<bool> Visible() const
  {
    std::vector<bool> visible;
    for (const SItemObject* record : place.m_objects)
      visible.push_back(record->visible);
    return visible;
  }

  // A skeleton with one bone and one-second animations of the given names.
  Ulmara::CSpineAnimation* Skeleton(const std::vector<std::string>& animations)
  {
    // The bone turns from 0 to 90 degrees between the keys at 0 and 1, which gives each animation
    // its length of one second.
    std::string json = R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"root"}],"animations":{)";
    for (size_t i = 0; i < animations.size(); ++i)
      json += (i ? "," : "") + ("\"" + animations[i] + "\"") +
              R"(:{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":90}]}}})";
    json += "}}";
    // Numbered by the skeletons made so far, so a second skeleton in the same test gets its own
    // file.
    const std::string path = "skeleton" + std::to_string(masters.size()) + ".json";
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // when the skeleton loads it below.
    std::ofstream(TestDir() + "/" + path) << json;
    masters.push_back(std::make_unique<Ulmara::CSpineAnimation>(path.c_str(), nullptr, 0, false));
    return masters.back().get();
  }

  CIngredient* bun = nullptr;
  CIngredient* cheese = nullptr;
  CIngredient* patty = nullptr;
  FakeApparatus* grill = nullptr;
  std::vector<std::unique_ptr<IObject>> objects;
  std::vector<std::unique_ptr<Ulmara::CSpineAnimation>> masters;
  CItemData place;
};

TEST_F(ItemPictures, RecordsReadTheObjectsProperties)
{
  IObject* sprite = Make({{"Ingredient_Loc04", "Cheese"},
                          {"ApparatusState", "DelayedActive"},
                          {"IngredientCondition", "Cooked"},
                          {"ApparatusPart", "DragableItem"},
                          {"Dish", "Burger"}},
                         {{"IngredientUpgrade", 2}, {"PlaceNR", 3}, {"IngredientTypeID", 7}});
  AddFloat(*sprite, "Delay", 0.25f);
  // Made visible first, to show that the place hides an object when it takes it over.
  sprite->SetVisible(true);
  place.ShowObject(sprite);
  ASSERT_EQ(place.m_objects.size(), 1u);
  const SItemObject& record = *Record(0);
  EXPECT_FALSE(sprite->IsVisible());
  EXPECT_FALSE(record.visible);
  EXPECT_EQ(record.typeId, 7) << "taken from the object when none is given";
  EXPECT_EQ(record.ingredientIndex, 1);
  EXPECT_EQ(record.apparatusState, APPARATUS_STATE_DELAYED_ACTIVE);
  EXPECT_EQ(record.condition, 2);
  EXPECT_EQ(record.ingredientUpgrade, 2);
  EXPECT_EQ(record.placeNr, 3);
  EXPECT_TRUE(record.draggableItem);
  EXPECT_TRUE(place.m_bHasDraggablePart);
  EXPECT_FLOAT_EQ(record.delay, 0.25f);
  EXPECT_EQ(record.dish, "Burger");

  IObject* plain = Make();
  // Without an ingredient property the type, index and condition all stay -1, and the place has no
  // current ingredient. The patty shown next sets both its type and the current index to 2.
  place.ShowIngredientObject(plain);
  EXPECT_EQ(Record(1)->typeId, -1);
  EXPECT_EQ(Record(1)->ingredientIndex, -1);
  EXPECT_EQ(Record(1)->condition, -1);
  EXPECT_EQ(place.m_iCurrentIngredientIndex, -1);
  place.ShowIngredientObject(Make({{"Ingredient_Loc04", "Patty"}}));
  EXPECT_EQ(place.m_iCurrentIngredientIndex, 2);
  EXPECT_EQ(Record(2)->typeId, 2) << "ingredient objects are filed under the ingredient's index";
}

TEST_F(ItemPictures, AScenePicturesItsChildren)
{
  auto* loader = new Ulmara::CResourceLayout2D::CLoader(nullptr, &dispatcher);
  Ulmara::CResourceManager::GetInstance()->AddLoader(loader);
  Tools::SLayoutFile file;
  for (const char* name : {"A", "B", "C"}) {
    Tools::SLayoutObject child;
    child.type = "UserObject";
    child.name = name;
    child.properties = {{"Ingredient_Loc04", "String", "Cheese"}};
    file.xmlObjects.push_back(child);
  }
  // Only B has an offset of its own. All three records still expect the same origin, so a child's
  // offset does not enter it.
  file.xmlObjects[1].properties.push_back({"Offset", "Vector2", "0.5;0"});
  std::ofstream(TestDir() + "/Cheese.2dl") << Tools::MakeLayoutDescriptor(file);
  std::unique_ptr<Ulmara::CResourceBase> resource(loader->Create("", "Cheese", Ulmara::CResourceLayout2D::CParams()));
  resource->BeginLoad();
  // Loading runs in two steps, and the scene below can use the layout only when both are done.
  resource->EndLoad();
  ASSERT_TRUE(resource->IsLoaded());

  auto* scene = Make<Ulmara::Layout::CSceneObject>();
  scene->m_pAsset->SetValue(resource.get());
  scene->Update();
  scene->ApplyReplacements();
  ASSERT_NE(scene->GetLayout(), nullptr);
  scene->SetOffset({1.0f, 0.0f});
  scene->SetScaleProperty({2.0f, 2.0f});
  // The scene's own placement joins the arguments: origin (1, 0) + (0, 1) = (1, 1), scale (2 * 1,
  // 2 * 0.5) = (2, 1). The last argument, 4, becomes the type of every child's record.
  place.ShowObjectAt(scene, 0.0f, 1.0f, 1.0f, 0.5f, 0.0f, 4);
  ASSERT_EQ(place.m_objects.size(), 3u) << "the children, not the scene";
  EXPECT_EQ(place.m_pMainVisual, scene);
  for (const SItemObject* record : place.m_objects) {
    EXPECT_FLOAT_EQ(record->origin.x, 1.0f);
    EXPECT_FLOAT_EQ(record->origin.y, 1.0f);
    EXPECT_FLOAT_EQ(record->ownScale.x, 2.0f);
    EXPECT_FLOAT_EQ(record->ownScale.y, 1.0f);
    EXPECT_EQ(record->typeId, 4);
    EXPECT_EQ(record->ingredientIndex, 1);
  }
  EXPECT_EQ(Record(1)->object->GetName(), std::string("B"));

  // A main visual already set stays.
  IObject* main = Make();
  place.m_pMainVisual = main;
  place.ShowObject(scene);
  // Showing the scene again adds its three children a second time: 3 + 3.
  EXPECT_EQ(place.m_objects.size(), 6u);
  EXPECT_EQ(place.m_pMainVisual, main);
  // The nested objects go with the layout resource.
  place.ClearObjects();
  // The scene is second from the end, as only the main visual was made after it. It goes after the
  // records that point at its children and before the layout it shows.
  objects.erase(objects.end() - 2);
  resource.reset();
}

TEST_F(ItemPictures, AnOutputSizeObjectFixesTheSize)
{
  CSpriteObject* small = Make();
  small->SetSize({2.0f, 1.0f});
  CSpriteObject* big = Make();
  big->SetSize({3.0f, 4.0f});
  place.ShowObject(small);
  // 3 x 4 at a scale of 2 x 0.5 gives 6 x 2, larger than the small sprite's 2 x 1 both ways.
  place.ShowObjectAt(big, 0, 0, 2.0f, 0.5f, 0, -1);
  EXPECT_FLOAT_EQ(place.m_fOutputWidth, 6.0f);
  EXPECT_FLOAT_EQ(place.m_fOutputHeight, 2.0f);

  CItemData fixed;
  fixed.Init(location, grill);
  IObject* size = Make<CDummyObject>({{"OutputItemPart", "OutputItemSize"}});
  size->SetSize({1.5f, 1.0f});
  // 1.5 x 1 at a scale of 2 x 3 gives 3 x 3. The big sprite shown next is 3 x 4, so it is the
  // height that shows the size no longer follows the pictures.
  fixed.ShowObjectAt(size, 0, 0, 2.0f, 3.0f, 0, -1);
  fixed.ShowObject(big);
  EXPECT_TRUE(fixed.m_bOutputSizeFixed);
  EXPECT_FLOAT_EQ(fixed.m_fOutputWidth, 3.0f);
  EXPECT_FLOAT_EQ(fixed.m_fOutputHeight, 3.0f);
  // This place is local and shares the big sprite with the fixture's place; it drops its records
  // while the objects still exist.
  fixed.ClearObjects();
}

TEST_F(ItemPictures, SpritesFollowTheItemsConditionAndLevel)
{
  // These five cheese pictures are records 0 to 4. After them come one for level 2, one with type
  // 5 and one of the bun, in the order of the lists below.
  const char* conditions[] = {"", "Raw", "Combined", "Cooked", "Burned"};
  for (const char* condition : conditions)
    place.ShowObject(Make({{"Ingredient_Loc04", "Cheese"}, {"IngredientCondition", condition}}));
  place.ShowObject(Make({{"Ingredient_Loc04", "Cheese"}}, {{"IngredientUpgrade", 2}}));
  place.ShowObject(Make({{"Ingredient_Loc04", "Cheese"}}, {{"IngredientTypeID", 5}}));
  place.ShowObject(Make({{"Ingredient_Loc04", "Bun"}}));
  // A combined item shows the "Combined" picture alone. A grilled one shows "Cooked" and "Burned"
  // as well as the pictures of a plain item. Record 5 appears only at level 2, while the pictures
  // with another type or ingredient stay hidden in every row.
  const struct {
    int condition;
    int level;
    std::vector<bool> visible;
  } cases[] = {
      {ITEM_CONDITION_NONE, 0, {true, true, false, false, false, false, false, false}},
      {ITEM_CONDITION_COMBINED, 0, {false, false, true, false, false, false, false, false}},
      {ITEM_CONDITION_GRILLED, 0, {true, true, false, true, true, false, false, false}},
      {ITEM_CONDITION_NONE, 2, {true, true, false, false, false, true, false, false}},
  };
  for (const auto& c : cases) {
    cheese->SetUpgradeLevel(c.level, true);
    // Hides everything again, so that a row does not inherit what the row before it showed.
    for (SItemObject* record : place.m_objects)
      record->visible = false;
    place.ShowItemSprites({cheese, c.condition, -1, 0, 0.3f, 0});
    EXPECT_EQ(Visible(), c.visible) << c.condition << " " << c.level;
  }
}

TEST_F(ItemPictures, SelectedSpritesMatchConditionLevelAndType)
{
  place.ShowObject(Make({{"Ingredient_Loc04", "Cheese"}, {"IngredientCondition", "Cooked"}}));
  place.ShowObject(Make({{"Ingredient_Loc04", "Cheese"}, {"IngredientCondition", "Cooked"}}, {{"IngredientTypeID", 1}}));
  place.ShowObject(Make({{"Ingredient_Loc04", "Cheese"}, {"IngredientCondition", "Cooked"}, {"ApparatusPart", "DragableItem"}}));
  place.ShowObject(Make({{"Ingredient_Loc04", "Cheese"}, {"IngredientCondition", "Raw"}}));
  place.ShowObject(Make({{"Ingredient_Loc04", "Bun"}, {"IngredientCondition", "Cooked"}}));
  // Two start visible: the raw cheese must be hidden because its condition differs, while the bun,
  // another ingredient, must be left as it was.
  Record(3)->visible = true;
  Record(4)->visible = true;
  // Asks for condition 2, which "Cooked" is read as, and type 1. Record 0 has the condition but no
  // type, so only record 1 fits. Its layout object is made visible along with the record.
  place.SelectItemSprite({cheese, 0, -1, 0, 0.3f, 0}, 2, 1);
  EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false, false, true}));
  EXPECT_TRUE(Record(1)->object->IsVisible());
}

TEST_F(ItemPictures, StackedSpritesTakeThePositionCarriers)
{
  CDummyObject* first = Make<CDummyObject>();
  first->SetOffset({0.1f, 0.2f});
  CDummyObject* second = Make<CDummyObject>();
  second->SetOffset({0.3f, 0.4f});
  // Having the property makes an object a carrier: the text may be empty or anything, and the case
  // of the name does not matter.
  AddText(*first, "ingredientposition", "");
  AddText(*second, "IngredientPosition", "anything");
  CSpriteObject* sprites[4] = {Make(), Make(), Make(), Make()};
  sprites[0]->SetOffset({0.5f, 0.5f});
  place.ShowObject(first);
  place.ShowObject(sprites[0]);
  place.ShowObject(sprites[1]);
  place.ShowObject(second);
  place.ShowObject(sprites[2]);
  place.ShowObject(sprites[3]);
  // Leaves the last sprite, record 5, hidden for the first round.
  for (size_t i : {1, 2, 4})
    Record(i)->visible = true;
  // Visible sprites after the first are paired with the carriers counted from the back, wherever
  // the carriers stand among the records. Record 2 gets (0.3, 0.4) from the second carrier, record
  // 4 gets (0.1, 0.2) from the first.
  place.UpdateIngredientPositions();
  EXPECT_FLOAT_EQ(Record(1)->placementOffset.x, 0.5f) << "the first stays";
  EXPECT_FLOAT_EQ(Record(2)->placementOffset.x, 0.3f) << "the last carrier";
  EXPECT_FLOAT_EQ(Record(4)->placementOffset.x, 0.1f) << "the carrier before it";
  EXPECT_FLOAT_EQ(Record(4)->placementOffset.y, 0.2f);
  EXPECT_FLOAT_EQ(Record(5)->placementOffset.x, 0.0f) << "hidden ones keep theirs";

  // A third visible sprite above two carriers keeps its own place.
  Record(5)->visible = true;
  place.UpdateIngredientPositions();
  EXPECT_FLOAT_EQ(Record(5)->placementOffset.x, 0.0f);
}

TEST_F(ItemPictures, PlacingTurnsAndScalesTheOffsets)
{
  CSpriteObject* sprite = Make();
  sprite->SetOffset({1.0f, 0.0f});
  // Scaling comes before turning: (1, 0) becomes (2, 0) and then (0, -2). Turned first, it would
  // take the vertical scale and end at -3. The unequal scales 2 and 3 tell the two orders apart.
  place.ShowObjectAt(sprite, 0, 0, 2.0f, 3.0f, std::numbers::pi_v<float> / 2, -1);
  place.PlaceObjectsAt({0.5f, 0.25f});
  const SItemObject& record = *Record(0);
  EXPECT_FLOAT_EQ(record.origin.x, 0.5f);
  EXPECT_NEAR(record.drawnPosition.x, 0.5f, 1e-6f);
  EXPECT_NEAR(record.drawnPosition.y, 0.25f - 2.0f, 1e-6f);
  EXPECT_EQ(record.basePosition.y, record.drawnPosition.y);
}

TEST_F(ItemPictures, UpgradeVariantsAndLevels)
{
  IObject* levels[] = {Make({}, {{"IngredientUpgrade", 1}}), Make({}, {{"IngredientUpgrade", 2}}), Make()};
  for (IObject* object : levels)
    place.ShowIngredientObject(object);
  // An object without an upgrade number fits every level, so it stays visible beside the one made
  // for level 2.
  place.ShowUpgradeLevel(2);
  EXPECT_FALSE(levels[0]->IsVisible());
  EXPECT_TRUE(levels[1]->IsVisible());
  EXPECT_TRUE(levels[2]->IsVisible());
  EXPECT_EQ(place.m_pMainVisual, levels[2]) << "the last visible one";

  // Variants: by the named ingredient's level, else the appliance's base.
  patty->SetUpgradeLevel(1, false);
  const struct {
    std::vector<std::pair<const char*, const char*>> texts;
    int upgrade;
    bool visible;
  } cases[] = {
      {{}, -1, true},
      {{}, 1, true},
      {{}, 2, false},
      {{{"Ingredient_Loc04", "Cheese"}}, 0, true},
      {{{"Ingredient_Loc04", "Cheese"}}, 1, false},
      {{{"Ingredient_Loc04", "Unknown"}}, 1, true},
  };
  for (const auto& c : cases) {
    IObject* object = Make(c.texts, {{"IngredientUpgrade", c.upgrade}});
    place.ShowObject(object);
    EXPECT_EQ(place.IsUpgradeVariantVisible(place.m_objects.back()), c.visible) << c.upgrade;
  }
  // An ingredient that is not available hides its picture even when the upgrade is -1, which
  // otherwise fits any level.
  cheese->m_bAvailable = false;
  place.ShowObject(Make({{"Ingredient_Loc04", "Cheese"}}, {{"IngredientUpgrade", -1}}));
  EXPECT_FALSE(place.IsUpgradeVariantVisible(place.m_objects.back()));
  cheese->m_bAvailable = true;
  // With no dependency set, the level is not compared: the picture for level 2 shows although the
  // cheese is at level 0.
  cheese->m_appearanceDependency = nullptr;
  place.ShowObject(Make({{"Ingredient_Loc04", "Cheese"}}, {{"IngredientUpgrade", 2}}));
  EXPECT_TRUE(place.IsUpgradeVariantVisible(place.m_objects.back())) << "appearance follows another";
  EXPECT_FALSE(place.IsUpgradeVariantVisible(nullptr));

  // Restaurant 3 hides the pictures of ingredients not unlocked yet.
  game->m_iCurrentLocation = 3;
  // The last argument files this object under type 0, the bun's index, without any ingredient
  // property. Record 2 was filed under none, so the bun's being unavailable does not touch it.
  place.ShowObjectAt(Make(), 0, 0, 1, 1, 0, 0);
  bun->m_bAvailable = false;
  EXPECT_FALSE(place.IsUpgradeVariantVisible(place.m_objects.back())) << "filed under the bun's index 0";
  EXPECT_TRUE(place.IsUpgradeVariantVisible(Record(2)));
  bun->m_bAvailable = true;
  EXPECT_TRUE(place.IsUpgradeVariantVisible(place.m_objects.back()));
}

TEST_F(ItemPictures, DelaysAlphaAndActivity)
{
  IObject* delayed = Make({{"IngredientActivity", "Steam"}, {"ApparatusState", "DelayedActive"}});
  AddFloat(*delayed, "Delay", 0.5f);
  IObject* direct = Make({{"IngredientActivity", "Steam"}});
  IObject* other = Make({{"IngredientActivity", "Smoke"}});
  for (IObject* object : {delayed, direct, other})
    place.ShowObject(object);
  // The object with a delay is only marked as pending, and its timer has to run out first. The one
  // without shows at once, and the one with another activity is left alone.
  place.SetIngredientActivity(true, "Steam");
  EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(Record(0)->pending);
  // 0.3 is short of the delay of 0.5. The second step brings the timer to 0.6, which shows the
  // object and sets the timer back to 0.
  place.UpdateObjectDelays(0.3f);
  EXPECT_FALSE(Record(0)->visible);
  place.UpdateObjectDelays(0.3f);
  EXPECT_TRUE(Record(0)->visible);
  EXPECT_FALSE(Record(0)->pending);
  EXPECT_EQ(Record(0)->delayTimer, 0.0f);
  // Switching off does not wait for the delay.
  place.SetIngredientActivity(false, "Steam");
  EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));

  // The fraction is held between 0 and 1 and the result cut to a whole number: 0.5 * 255 = 127.5
  // gives 127.
  const struct {
    float fraction;
    int alpha;
  } alphas[] = {{0.5f, 127}, {-1.0f, 0}, {2.0f, 255}};
  for (const auto& a : alphas) {
    place.SetDelayedActiveAlpha(a.fraction);
    EXPECT_EQ(Record(0)->alpha, a.alpha);
  }
  EXPECT_EQ(Record(1)->alpha, 255) << "only delayed-active objects";
}

TEST_F(ItemPictures, SubstitutesMoveBeforeTheirMarker)
{
  place.ShowObject(Make());
  place.ShowObject(Make<CDummyObject>({}, {{"RenderSubstituteNr", 2}}));
  IObject* substitute = Make();
  // The number matches the marker's, so the new record goes in at index 1 and the marker moves to
  // 2. The place also remembers where the substitute stands.
  place.ShowSubstitute(substitute, 2);
  EXPECT_EQ(Record(1)->object, substitute);
  ASSERT_EQ(place.m_substitutes.size(), 1u);
  EXPECT_EQ((*place.m_substitutes[0])->object, substitute);
  IObject* unmatched = Make();
  // No marker carries 5: the object is added at the end like any other and not remembered as a
  // substitute.
  place.ShowSubstitute(unmatched, 5);
  EXPECT_EQ(place.m_objects.back()->object, unmatched);
  EXPECT_EQ(place.m_substitutes.size(), 1u);
}

TEST_F(ItemPictures, ItemAnimationsAreTriedInTheirOrder)
{
  // Level 2 makes "Patty_2_Add" the level's own name. "Patty_1_Add" in the last row belongs to
  // another level and must not play.
  patty->SetUpgradeLevel(2, false);
  // Each row leaves out what the rows above it found. The order is the plain name, the plain name
  // with "_Loop", the level's name, then the level's name with "_Loop"; only the "_Loop" ones
  // repeat. Names must match in full, so "Patty_Added" is no match.
  const struct {
    std::vector<std::string> animations;
    const char* played;
    bool loop;
  } cases[] = {
      {{"Patty_Add", "Patty_Add_Loop", "Patty_2_Add"}, "Patty_Add", false},
      {{"Patty_2_Add", "Patty_Add_Loop"}, "Patty_Add_Loop", true},
      {{"Patty_2_Add_Loop", "Patty_2_Add"}, "Patty_2_Add", false},
      {{"Patty_2_Add_Loop", "Cheese_Add"}, "Patty_2_Add_Loop", true},
      {{"Patty_1_Add", "Patty_Added"}, nullptr, false},
  };
  for (const auto& c : cases) {
    Ulmara::CSpineAnimation* skeleton = Skeleton(c.animations);
    ASSERT_TRUE(skeleton->GetError().empty()) << skeleton->GetError();
    EXPECT_EQ(place.PlayItemAnimation("Add", patty, skeleton), c.played != nullptr);
    if (!c.played)
      continue;
    EXPECT_STREQ(skeleton->GetCurrentAnimationName(0), c.played);
    EXPECT_EQ(skeleton->IsLooped(0), c.loop) << c.played;
  }

  // With two items held the second animates on track 1.
  Ulmara::CSpineAnimation* plate = Skeleton({"Patty_Add", "Bun_Add"});
  // The held list has to be filled before playing, as it settles the track: the bun alone plays on
  // 0, and the patty added behind it plays on 1.
  place.m_held = {{bun, 0, -1, 0, 0.3f, 0}};
  ASSERT_TRUE(place.PlayItemAnimation("Add", bun, plate));
  place.m_held.push_back({patty, 0, -1, 1, 0.3f, 0});
  ASSERT_TRUE(place.PlayItemAnimation("Add", patty, plate));
  EXPECT_STREQ(plate->GetCurrentAnimationName(0), "Bun_Add");
  EXPECT_STREQ(plate->GetCurrentAnimationName(1), "Patty_Add");

  // Stops the track of this item alone and leaves the bun's running. A second call finds nothing
  // of the patty's and returns false.
  EXPECT_TRUE(place.StopItemAnimations("Add", patty, plate));
  EXPECT_EQ(plate->GetCurrentAnimationName(1), nullptr);
  EXPECT_STREQ(plate->GetCurrentAnimationName(0), "Bun_Add");
  EXPECT_FALSE(place.StopItemAnimations("Add", patty, plate));
  EXPECT_TRUE(place.StopItemAnimations("Add", bun, plate));
  EXPECT_EQ(plate->GetState()->GetCurrent(0), nullptr);
  EXPECT_FALSE(place.PlayItemAnimation("Add", nullptr, plate));
  EXPECT_FALSE(place.PlayItemAnimation("Add", bun, nullptr));
}

TEST_F(ItemPictures, SpineRecordsAppearAndDiscard)
{
  Ulmara::CSpineAnimation* skeleton =
      Skeleton({"Patty_Appear", "Patty_0_Appear", "Patty_Add", "Patty_Discard", "Bun_Appear"});
  auto* spine = Make<Ulmara::Layout::CSpineAnimObject>();
  place.ShowObject(spine);
  // The object was made without a Spine resource, so its instance is entered by hand. The place
  // then animates this instance, not the skeleton it came from.
  place.m_spineObjects.push_back({spine, skeleton->CreateInstance()});
  Ulmara::CSpineAnimation* instance = place.m_spineObjects.back().animation;

  // The patty is at level 0, so both "Patty_Appear" and "Patty_0_Appear" fit. Here the level's
  // name goes first, unlike the order for "Add". The result is the instance that plays, or null
  // when no animation fits, as for the cheese.
  EXPECT_EQ(place.PlayAppearAnimation(patty), instance);
  EXPECT_TRUE(Record(0)->visible);
  EXPECT_STREQ(instance->GetCurrentAnimationName(0), "Patty_0_Appear") << "the level's own wins";
  EXPECT_EQ(place.PlayAppearAnimation(cheese), nullptr);

  // Adding an item stops its appearing and plays its adding.
  Record(0)->visible = false;
  place.ShowItemSprites({patty, 0, -1, 0, 0.3f, 0});
  EXPECT_TRUE(Record(0)->visible);
  EXPECT_STREQ(instance->GetCurrentAnimationName(0), "Patty_Add");

  place.m_held = {{patty, 0, -1, 0, 0.3f, 0}};
  EXPECT_FALSE(place.IsDiscardAnimationRunning());
  // Returns false here although the animation starts, so the track itself is checked.
  EXPECT_FALSE(place.PlayDiscardAnimation(patty));
  EXPECT_STREQ(instance->GetCurrentAnimationName(0), "Patty_Discard");
  EXPECT_TRUE(place.IsDiscardAnimationRunning());
  // Two seconds run past the one-second animation. It still counts as running until its end is
  // passed, and being on the track is not enough after that.
  instance->Update(2.0f);
  EXPECT_FALSE(place.IsDiscardAnimationRunning()) << "past its end without looping";
  EXPECT_FALSE(place.PlayPreDisperseAnimation(patty));

  // Empties the track but leaves the record's visible flag set.
  place.Reset();
  EXPECT_EQ(instance->GetState()->GetCurrent(0), nullptr);
  EXPECT_TRUE(Record(0)->visible) << "Spine records stay shown";
}

} // namespace
