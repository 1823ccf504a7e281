/*
 * Drives a single smoothie node frame by frame and checks what a run of 5 s does to the glass
 * animation, the fill layers, the cook stage and the events sent. The fixture wires the node by
 * hand to an owner, a pre-order node and a glass. Work then loads and starts it, while Run only
 * lets time pass. A test that needs a fill layer calls Bottom before SetOutput, because the fill
 * height comes from that layer.
 */
#include <memory>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovLoc30SmoothieNode.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A smoothie machine over milk, making smoothies in 5 s that burn 4 s
// later, with one place, its pre-order node and a glass of levels 0 and 0.
class SmoothieNodes : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    game->m_iCurrentLocation = 30;
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    Tools::ApparatusXml xml{{{"Name", "Blender"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "1"}, {"CookingTime", "5"}, {"BurnTime", "4"}});
    owner = Parse<NotingApparatus>(xml, 3);
    owner->SetUpgradeLevel(0, true);
    milk = Levelled("Milk");
    owner->m_pcBaseIngredient = milk;
    smoothie = Levelled("Smoothie");
    preorder = std::make_unique<CItemNode>("Cooker_1_preorder", owner.get(), false);
    node = std::make_unique<CLoc30SmoothieNode>("SmoothieNode_1", owner.get(), false);
    node->m_iPlace = 1;
    node->m_bShown = node->m_bActive = true;
    node->m_pPreorderNode = preorder.get();
    // The tests expect a Half for a single fruit and a Mix named in the order the two fruits were
    // added.
    std::vector<SpineClip> clips;
    for (const char* name : {"Red_Half", "Yellow_Half", "Blue_Half", "Red_Yellow_Mix", "Yellow_Red_Mix"})
      clips.push_back({name, 1.0f});
    glass.reset(MakeSpineObject(LoadSpineResource(TestDir(), "Glass", clips)));
    // Both levels go on before AddGlassObject and AcquireResources, since a glass lacking either
    // does not become m_pGlass.
    AddInt(*glass, "IngredientUpgrade", 0);
    AddInt(*glass, "ApparatusUpgrade", 0);
    node->AddGlassObject(glass.get());
    node->AcquireResources();
  }
  void TearDown() override
  {
    // The node goes first because it was given raw pointers to the other three; the base fixture
    // is torn down after all four.
    node.reset();
    preorder.reset();
    glass.reset();
    owner.reset();
    KitchenNodeTest::TearDown();
  }
  CIngredient* Levelled(const char* name)
  {
    CIngredient* ingredient = Ingredient(name);
    SIngredientUpgrade upgrade;
    upgrade.Level = 0;
    ingredient->AddUpgrade(upgrade);
    ingredient->SetUpgradeLevel(0, true);
    return ingredient;
  }
  // Puts the items on the place and works it for that long in one frame.
  void Work(const std::vector<const char*>& items, float seconds)
  {
    for (const char* name : items)
      node->GetItemData().AddItem({Ingredient(name)});
    node->GetItemData().SetOutputItem(smoothie, false);
    node->GetItemData().m_eNodeState = ITEM_NODE_PLACED;
    // A frame of no length lets the node take up the placed state, so all of the following seconds
    // count as work.
    node->Update({0.0f, 0.0f}, 0.0f);
    Run(seconds);
  }
  void Run(float seconds) { node->Update({0.0f, 0.0f}, seconds); }
  std::string GlassAnimation() const
  {
    // The name may be null when no animation is set, and a std::string must not be built from
    // null.
    const char* name = glass->GetAnimation()->GetCurrentAnimationName(0);
    return name ? name : "";
  }
  // The smoothie's bottom layer of place 1, 0.4 high at y 0.1.
  SItemObject& Bottom()
  {
    L::CSpriteObject* layer = Object<L::CSpriteObject>({{"Ingredient_Loc30", "Smoothie"}, {"IngredientPart", "Bottom"}},
                                                       {{"ApparatusUpgrade", 0}, {"PlaceNR", 1}}, {0.0f, 0.1f},
                                                       {0.2f, 0.4f});
    node->GetItemData().ShowObject(layer);
    return *node->GetItemData().m_objects.back();
  }

  std::unique_ptr<NotingApparatus> owner;
  CIngredient* milk = nullptr;
  CIngredient* smoothie = nullptr;
  std::unique_ptr<CItemNode> preorder;
  std::unique_ptr<CLoc30SmoothieNode> node;
  std::unique_ptr<L::CSpineAnimObject> glass;
};

TEST_F(SmoothieNodes, TheGlassTakesTheColourOfTheFruitsInTheirOrderOneSecondBeforeTheEnd)
{
  ASSERT_EQ(node->m_pGlass, glass.get());
  struct Case {
    std::vector<const char*> items;
    const char* animation;
  };
  const Case cases[] = {
      {{"Strawberry", "Pineapple"}, "Red_Yellow_Mix"},
      {{"Pineapple", "Strawberry"}, "Yellow_Red_Mix"},
      {{"Milk", "Pineapple"}, "Yellow_Half"}, // the base is no fruit
      {{"Blueberry"}, "Blue_Half"},
  };
  for (const Case& c : cases) {
    // The cases share one node and glass, and Work only adds to m_held. Without clearing, the
    // second case would start with the first one's Strawberry and Pineapple still held.
    node->ClearPresentation();
    node->GetItemData().m_held.clear();
    glass->GetAnimation()->ClearAnimation();
    // Finishing starts at 5 - 1 = 4 s: at 3.9 s the glass has no animation yet, and 0.1 s more
    // starts it.
    Work(c.items, 3.9f);
    EXPECT_EQ(GlassAnimation(), "") << c.animation;
    Run(0.1f);
    EXPECT_TRUE(node->m_bFinishing);
    EXPECT_EQ(GlassAnimation(), c.animation);
    EXPECT_TRUE(glass->IsVisible());
  }
}

TEST_F(SmoothieNodes, TheLayersRiseInTheLastSecondAndTheBottomFadesOnceDone)
{
  SItemObject& bottom = Bottom();
  node->SetOutput(smoothie);
  // The layer is 0.4 high, which makes the fill height 0.18.
  ASSERT_NEAR(node->m_fFillHeight, 0.4f * 0.45f, 1e-6f);
  const float rest = bottom.object->GetOffset().y;
  Work({"Strawberry"}, 4.0f);
  EXPECT_NEAR(bottom.object->GetOffset().y, rest, 1e-6f) << "the rise starts";
  Run(0.8f);
  // 0.8 s into the last second the layer has climbed 0.7 of the fill height, 0.7 * 0.18 = 0.126,
  // and not 0.8 of it. Up is towards smaller y.
  EXPECT_NEAR(bottom.object->GetOffset().y, rest - 0.7f * node->m_fFillHeight, 1e-4f);
  owner->notes.clear();
  events.sent.clear();
  Run(0.2f);
  EXPECT_EQ(node->GetItemData().m_iCookStage, 2);
  EXPECT_FALSE(node->m_bFinishing);
  EXPECT_EQ(owner->notes, std::vector<std::string>{"UpdatePlace 2"});
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{int(EUserEventType::Cooked), "Blender", "Smoothie", -1}}))
      << "an ingredient, not a dish";

  node->m_bActive = false;
  node->m_bTakeable = node->m_bFading = true;
  // The fade takes half a second: after 0.25 s half of 255 is left, rounded to 128, and after 0.5
  // s nothing. The third step checks that alpha then stays at 0.
  const std::pair<float, int> fade[] = {{0.25f, 128}, {0.25f, 0}, {0.25f, 0}};
  for (const auto& [dt, alpha] : fade) {
    node->Update({0.0f, 0.0f}, dt);
    EXPECT_EQ(bottom.alpha, alpha);
  }
  EXPECT_FALSE(node->m_bFading);
}

TEST_F(SmoothieNodes, ADoneSmoothieOnAFrozenMachineDropsToIdle)
{
  Work({"Strawberry"}, 5.0f);
  ASSERT_EQ(node->GetItemData().m_iCookStage, 2);
  Run(1.0f);
  EXPECT_GT(node->m_fPulse, 0.0f);
  // Read before the freeze, so that the next frame's 0.1 s can be seen not to reach the timer.
  const float timer = node->m_fWorkTimer;
  owner->m_bCookingFrozen = true;
  node->Update({0.0f, 0.0f}, 0.1f);
  EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_NEAR(node->m_fWorkTimer, timer, 1e-5f);
  EXPECT_EQ(node->m_fPulse, 0.0f);
}

TEST_F(SmoothieNodes, AGlassWithoutBothLevelsIsLeftOut)
{
  // Levels that are absent, negative or above the machine's single level 0 are refused alike, and
  // the first glass must stay in use after each try.
  const std::vector<std::pair<const char*, int>> bad[] = {
      {}, {{"IngredientUpgrade", -1}, {"ApparatusUpgrade", 0}}, {{"IngredientUpgrade", 0}, {"ApparatusUpgrade", 4}}};
  for (const auto& ints : bad) {
    L::CSpriteObject* other = Object<L::CSpriteObject>({}, ints);
    node->AddGlassObject(other);
    node->AcquireResources();
    EXPECT_EQ(node->m_pGlass, glass.get()) << ints.size();
  }
}

} // namespace
