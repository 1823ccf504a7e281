/*
 * Exercises a milk mixer from the drop of a fruit to the served shake, first by its state and then
 * by the pixels it draws. Build creates the machine and binds its sprites, Carry prepares the
 * dragged item, a pointer-up starts a place, and Run steps time until the mix is done; OnTap and
 * OnItemUsed then take the shake and give the place its milk back. The pixel fixture adds a
 * headless screen and a real shader to the same steps. The pointer mode is a global, which
 * TearDown sets back to false.
 */
#include <filesystem>
#include <functional>

#include "Framework/Core/Render/ulResourceShader.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Src/Apparatus/Location15/ovLoc15Blender.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovLoc15BlenderNode.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/RestaurantKitchen.h"
#include "Tests/Ovenfly/SpriteScreen.h"
#include "Tools/ProgramWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A milk mixer of two places at x 0 and 0.5 whose zones overlap around
// x 0.25; each place pictures strawberry and banana. Strawberries and
// bananas mix into shakes in two seconds.
class Loc15Blenders : public RestaurantKitchen<15> {
protected:
  void SetUp() override
  {
    RestaurantKitchen::SetUp();
    milk = LevelledIngredient("Milk", 1, 0);
    strawberry = LevelledIngredient("Strawberry", 1, 1);
    banana = LevelledIngredient("Banana", 1, 2);
    shake = Dish("StrawberryShake", {milk, strawberry});
    Dish("BananaShake", {milk, banana});
    pie = Dish("Pie", {strawberry});
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
    carried = std::make_unique<CItemNode>("Carried", shelf, true);
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    g_bMousePointer = false;
    // The carried node was built with the shelf as its apparatus, so it goes before the kitchen's
    // teardown.
    carried.reset();
    RestaurantKitchen::TearDown();
  }
  // extra binds more pictures of a place.
  void Build(const std::function<void(int)>& extra = {})
  {
    Tools::ApparatusXml xml{{{"Name", "Mixer"}, {"BaseIngredient", "Milk"}},
                            {{"Dish", "StrawberryShake"}, {"Dish", "BananaShake"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}});
    blender = Create<CLoc15Blender>("Loc15Blender", xml);
    blender->Unlock();
    location->RebuildActiveApparatusList();
    GiveSound(*blender, APPARATUS_SOUND_OBJ_DRAGED);
    for (int n = 1; n <= 2; ++n) {
      L::IObject* zone = Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", n}}, Spot(n), {0.6f, 0.3f});
      AddBool(*zone, "SelectionZone", true);
      Bind(zone);
      for (const char* fruit : {"Strawberry", "Banana"})
        Bind(Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc15", fruit}}, {{"PlaceNR", n}, {"IngredientUpgrade", 0}},
                    Spot(n), {0.1f, 0.1f}));
      // Runs once a place has its zone and fruit pictures but before the refresh and reset, so
      // pictures bound here go through both like the others.
      if (extra)
        extra(n);
    }
    blender->RefreshVisuals();
    blender->ResetAll();
    blender->RefreshBreakdownEligibility();
    events.sent.clear();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(blender->BindLayoutObject(object, nullptr)); }
  // The one carried node is reused: each call wipes the last drop's outcome and puts the node back
  // into the dragged state. A test must therefore read that outcome, such as ITEM_NODE_USED,
  // before it calls Carry again.
  CItemNode& Carry(COutputItem* item)
  {
    CItemData& data = carried->GetItemData();
    data.Reset();
    data.m_held.clear();
    data.SetOutputItem(item, true);
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bTakeable = false;
    return *carried;
  }
  // Places are numbered from 1, while the state array in Mixing starts at 0, hence its n - 1. The
  // cast is unchecked, so n must be a place that Build made.
  CLoc15BlenderNode& Place(int n) { return *static_cast<CLoc15BlenderNode*>(blender->FindPlace(n)); }
  bool Mixing(int n) const { return blender->m_aPlaceStates[n - 1].idle == 0; }
  // Steps in frames of an eighth of a second, which floats hold exactly, so 16 frames add up to
  // 2.0 without drift and a mix ends on the expected frame. The 0.5 rounds the frame count to the
  // nearest whole.
  void Run(float seconds)
  {
    for (int frame = 0; frame < int(seconds * 8.0f + 0.5f); ++frame)
      blender->Update({0.0f, 0.0f}, 0.125f);
  }
  static Vector2 Spot(int n) { return {0.5f * float(n - 1), 0.0f}; }
  // With zones 0.6 wide, place 1 reaches to 0.3 and place 2 begins at 0.2, so 0.25 lies in both.
  static constexpr Vector2 kOverlap{0.25f, 0.0f};

  CIngredient* milk = nullptr;
  CIngredient* strawberry = nullptr;
  CIngredient* banana = nullptr;
  CDish* shake = nullptr;
  CDish* pie = nullptr;
  CGenericApparatus* shelf = nullptr;
  CLoc15Blender* blender = nullptr;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

TEST_F(Loc15Blenders, ADropStartsAFreePlaceButNotAMixingOneNorADish)
{
  Build();
  EXPECT_EQ(Place(1).GetItemData().m_pOutputItem, milk);
  EXPECT_FALSE(blender->OnPointerUp(Spot(1), &Carry(pie))) << "a dish is refused";
  EXPECT_FALSE(Mixing(1));
  ASSERT_TRUE(blender->OnPointerUp(Spot(1), &Carry(strawberry)));
  EXPECT_TRUE(Mixing(1));
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kTurnedOn, "Mixer", "", -1}}));
  // Place 1 is the only one under this point, so the drop is refused. At the overlap the search
  // passes the busy place and goes on to place 2.
  EXPECT_FALSE(blender->OnPointerUp(Spot(1), &Carry(banana))) << "the place mixes";
  EXPECT_TRUE(blender->OnPointerUp(kOverlap, &Carry(banana))) << "the second place under the point takes it";
  EXPECT_TRUE(Mixing(2));
}

TEST_F(Loc15Blenders, OnlyTheFirstPlaceUnderADraggedItemIsHighlighted)
{
  Build();
  blender->OnPointerMove(kOverlap, &Carry(strawberry));
  EXPECT_FLOAT_EQ(Place(1).m_fDrawScale, 1.1f);
  EXPECT_FLOAT_EQ(Place(2).m_fDrawScale, 1.0f);
  EXPECT_EQ(Plays(*blender, APPARATUS_SOUND_OBJ_DRAGED), 1);
  blender->OnPointerMove(kOverlap, &Carry(strawberry));
  EXPECT_EQ(Plays(*blender, APPARATUS_SOUND_OBJ_DRAGED), 1) << "only when it lights up";
  // A null item means nothing is dragged, which takes the highlight away even with the pointer
  // still over the zone.
  blender->OnPointerMove(kOverlap, nullptr);
  EXPECT_FLOAT_EQ(Place(1).m_fDrawScale, 1.0f);
}

TEST_F(Loc15Blenders, TheBlendFollowsTheWorkingTimeOrTheTutorialsTime)
{
  Build();
  ASSERT_TRUE(blender->OnPointerUp(Spot(1), &Carry(strawberry)));
  const L::IObject* target = Place(1).m_pBlendTarget;
  ASSERT_NE(target, nullptr);
  EXPECT_STREQ(GetPropertyIngredientLoc(target, 15), "Strawberry");
  Run(0.5f);
  EXPECT_FLOAT_EQ(Place(1).m_fBlendProgress, 0.25f);
  // The elapsed time carries over and only the divisor changes: 0.5 of 2 seconds gave 0.25, and
  // 0.75 of the 1 second set here gives 0.75.
  blender->m_bDurationOverride = true;
  blender->m_fDurationOverride = 1.0f;
  Run(0.25f);
  EXPECT_FLOAT_EQ(Place(1).m_fBlendProgress, 0.75f);
}

TEST_F(Loc15Blenders, AFinishedPlaceHoldsTheShakeAndIsCountedInRestaurantFifteenOnly)
{
  for (int restaurant : {15, 14}) {
    objects.clear();
    game->m_iCurrentLocation = restaurant;
    Build();
    SLocationSave* block = game->GetCurrentLocationSave();
    ASSERT_NE(block, nullptr);
    // The statistic adds up, so its growth is compared with the value before the mix rather than
    // its total.
    const float before = block->levelStatistic3;
    ASSERT_TRUE(blender->OnPointerUp(Spot(1), &Carry(strawberry)));
    // Without this the turned-on event of the drop would be at the front instead of the cooked
    // one.
    events.sent.clear();
    Run(2.0f);
    EXPECT_FALSE(Mixing(1));
    CItemData& item = Place(1).GetItemData();
    EXPECT_EQ(item.m_pOutputItem, shake);
    EXPECT_EQ(item.m_iCookStage, 2);
    EXPECT_EQ(Place(1).m_pBlendTarget, nullptr);
    EXPECT_EQ(events.sent.front(), (SentEvent{kCooked, "Mixer", "StrawberryShake", 1}));
    EXPECT_FLOAT_EQ(block->levelStatistic3 - before, restaurant == 15 ? 0.08f : 0.0f) << restaurant;
  }
}

TEST_F(Loc15Blenders, APlaceWhoseShakeWasTakenAndServedMixesTheNextStrawberry)
{
  // Stacked as the waffle house's dishes are: the milk first, the fruit on it.
  for (CDish* dish : {shake, static_cast<CDish*>(location->FindDish("BananaShake"))}) {
    dish->m_components[0].order = 1;
    dish->m_components[1].order = 2;
  }
  Build();
  // The second round is the point: it fails if the place keeps anything of the first shake that
  // stops it from accepting the next fruit.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(blender->OnPointerUp(Spot(1), &Carry(strawberry)));
    Run(2.0f);
    ASSERT_EQ(Place(1).GetItemData().m_pOutputItem, shake);
    ASSERT_EQ(blender->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
    // The guest takes it: the place holds its milk again.
    blender->OnItemUsed(1);
    EXPECT_EQ(Place(1).GetItemData().m_pOutputItem, milk);
  }
}

TEST_F(Loc15Blenders, AnAutomaticMachineLeavesThePlaceToItsCycle)
{
  Build();
  ASSERT_TRUE(blender->OnPointerUp(Spot(1), &Carry(strawberry)));
  // The mix is begun by hand before the automatic part is attached. From then on the blend follows
  // the part's cycle; by the place's own time it would stand at 0.25.
  blender->AttachAutomaticPart("AutoMixer", "");
  blender->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
  Run(0.5f);
  EXPECT_TRUE(Mixing(1)) << "finishing does nothing in automatic mode";
  EXPECT_FLOAT_EQ(Place(1).m_fBlendProgress, 1.0f) << "a cycle of no time counts as complete";
}

TEST_F(Loc15Blenders, TouchLiftsTheTakenShakeAMouseKeepsItOnThePointer)
{
  for (bool mouse : {true, false}) {
    objects.clear();
    Build();
    // Set after Build and before the tap, because the tap decides how far the shake is lifted from
    // the pointer.
    g_bMousePointer = mouse;
    ASSERT_TRUE(blender->OnPointerUp(Spot(1), &Carry(strawberry)));
    Run(2.0f);
    ASSERT_EQ(blender->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
    ASSERT_EQ(slot, blender->m_pcKindDragNode);
    EXPECT_EQ(slot->GetItemData().m_pOutputItem, shake);
    EXPECT_NEAR(blender->m_pcKindDragNode->m_grabOffset.y, mouse ? 0.0f : 0.1f, 1e-5f) << mouse;
    EXPECT_TRUE(Place(1).m_bTakeable) << "the place is locked while its shake is carried";
    blender->OnItemUsed(1);
    EXPECT_EQ(Place(1).GetItemData().m_pOutputItem, milk);
    EXPECT_FALSE(Place(1).m_bTakeable);
  }
}

// Place 1 at the middle of a 64 x 64 headless screen, with the real
// "MixShader": its milk is drawn red, its strawberry picture blue.
class Loc15BlenderPixels : public Loc15Blenders {
protected:
  void SetUp() override
  {
    Loc15Blenders::SetUp();
    Ulmara::CResourceManager& manager = *Ulmara::CResourceManager::GetInstance();
    screen.Start(TestDir(), manager, 64, 64);
    LoadMixShader(manager);
    // The lowest byte is red, so 0xFF0000FF is opaque red and 0xFFFF0000 opaque blue; Drawn
    // returns the same order without the alpha.
    red = PlainTexture(0xFF0000FF);
    blue = PlainTexture(0xFFFF0000);
  }
  void TearDown() override
  {
    red.reset();
    blue.reset();
    screen.EndFrame();
    Loc15Blenders::TearDown();
    HeadlessGameScreen::Reset();
  }
  void LoadMixShader(Ulmara::CResourceManager& manager)
  {
    namespace fs = std::filesystem;
    const fs::path root(TestDir());
    fs::create_directories(root / "System/Shaders");
    // The shader settings come from the source tree, so the pixels depend on the real Mix.shcfg; a
    // leftover copy is overwritten.
    fs::copy_file(fs::path(SR_SOURCE_DIR) / "Content/SystemData/System/Shaders/Mix.shcfg",
                  root / "System/Shaders/Mix.shcfg", fs::copy_options::overwrite_existing);
    std::string error;
    ASSERT_TRUE(Tools::WriteBuiltinProgramFiles((root / "System/Shaders").string(), error)) << error;
    SimpleShaderTest::WriteFile(root / "System/Configs/Mix.res",
                                "<Resources><Directory Path='System' ExplicitDir='False'>"
                                "<Shader Name='MixShader' FileName='Mix'/></Directory></Resources>");
    auto* shaders = static_cast<Ulmara::CResourceShader::CLoader*>(manager.GetLoader("Shader"));
    shaders->RegisterInterface("VS_mat_PS_2tex_f",
                               new Ulmara::ShaderInterface_VS_mat_PS_2tex_f(new Ulmara::TexturedVertexConfig()));
    manager.AddResourceList("System/Configs/Mix.res", "System");
    Ulmara::CResourceBase* shader = manager.FindResource("MixShader");
    ASSERT_NE(shader, nullptr);
    Ulmara::CResourceManager::Request(shader, false);
    manager.LoadRequested();
    ASSERT_TRUE(shader->IsLoaded());
  }
  void BuildPictured()
  {
    Build([this](int n) {
      if (n != 1)
        return;
      Bind(Picture("Milk", red.get()));
      // Build has already bound the strawberry picture, so it is looked up among the place's
      // records and painted blue; the banana is left unpainted.
      for (SItemObject* record : Place(1).GetItemData().m_objects)
        if (std::string(GetPropertyIngredientLoc(record->object, 15)) == "Strawberry")
          Paint(*static_cast<L::CSpriteObject*>(record->object), blue.get());
    });
  }
  L::CSpriteObject* Picture(const char* ingredient, Zarn::VideoMemory::CTextureBase* texture)
  {
    L::CSpriteObject* sprite = Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc15", ingredient}},
                                      {{"PlaceNR", 1}, {"IngredientUpgrade", 0}}, Spot(1), {0.25f, 0.25f});
    Paint(*sprite, texture);
    return sprite;
  }
  void Paint(L::CSpriteObject& sprite, Zarn::VideoMemory::CTextureBase* texture)
  {
    sprite.SetImageSource(new WhitePicture(texture));
    // As the layout loader gives its sprites the simple shader.
    sprite.SetShaderHelperFactory(&helpers);
    sprite.SetShader(Ulmara::CResourceManager::GetInstance()->FindResource(Ulmara::kSimpleShaderName));
    sprite.Update();
  }
  // The colour at the middle of place 1.
  uint32_t Drawn()
  {
    // Clearing first keeps an earlier drawing from showing through, and only place 1 is rendered,
    // whose middle is at pixel 32, 32.
    Zarn::Render::ClearRenderTarget();
    Place(1).Render();
    return HeadlessGameScreen::Pixel(32, 32) & 0xFFFFFF;
  }

  HeadlessGameScreen screen;
  L::ShaderHelperFactory helpers;
  std::unique_ptr<Zarn::VideoMemory::CTexture> red;
  std::unique_ptr<Zarn::VideoMemory::CTexture> blue;
};

TEST_F(Loc15BlenderPixels, TheMixingMilkTurnsIntoTheStrawberryPictureByTheProgress)
{
  BuildPictured();
  ASSERT_EQ(Drawn(), 0x0000FFu) << "the milk alone";
  ASSERT_TRUE(blender->OnPointerUp(Spot(1), &Carry(strawberry)));
  EXPECT_EQ(Drawn(), 0x0000FFu) << "progress 0";
  Run(1.0f);
  ASSERT_FLOAT_EQ(Place(1).m_fBlendProgress, 0.5f);
  const uint32_t half = Drawn();
  // Shift 0 picks red and 16 picks blue. At half progress each is half of 255, about 128, with
  // room for rounding, and green stays 0.
  for (int shift : {0, 16})
    EXPECT_NEAR(double((half >> shift) & 255), 128.0, 1.5) << std::hex << half;
  EXPECT_EQ(half & 0x00FF00, 0u);
  // The progress is set by hand here, one second before the mix ends; finishing goes by the time,
  // so the next Run still completes it.
  Place(1).m_fBlendProgress = 1.0f;
  EXPECT_EQ(Drawn(), 0xFF0000u) << "progress 1: the strawberry's look";
  Run(1.0f);
  EXPECT_FALSE(Mixing(1));
  EXPECT_EQ(Drawn(), 0xFF0000u) << "the finished shake shows the strawberry picture itself";
}

} // namespace
