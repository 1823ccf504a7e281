/*
 * Checks what a two-place warmer shows for the items it keeps: parts bound to a place stand in for
 * the item there, while the item's own pictures appear on the drag node. The fixture binds zones,
 * outputs and parts, then the tests drop one reused carried node on a place with OnPointerUp and
 * lift the item out with OnTap. Visibility is read as a string of ones and zeros, one digit per
 * part or picture in the order they were added. The drawing fixture goes further and renders the
 * drag node, reading pixels to tell where the picture lands.
 */
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Src/Apparatus/Location7/ovLoc7Warmer.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/Loc7Support.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A cabinet of two places (x 0 and 0.5) that keeps latte and cream. Place 1
// has parts of coffee and cream at level 0, coffee at level 1 and milk of
// no level; place 2 has coffee at level 0. The carried latte has dragged
// pictures of coffee, cream and milk.
class Loc7Warmers : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    coffee = LevelledIngredient("Coffee", 2, 0);
    cream = LevelledIngredient("Cream", 2, 1);
    milk = LevelledIngredient("Milk", 1, 2);
    latte = Dish("Latte", {coffee, cream});
    Tools::ApparatusXml xml{{{"Name", "Cabinet"}}};
    xml.outputs = {{"Dish", "Latte"}, {"Ingredient", "Cream"}};
    // Both levels get the same attributes, so a level change in a test alters only which parts
    // match.
    Levels(xml, 2, {{"PlaceCount", "2"}, {"ActivateTime", "1"}});
    warmer = Create<CLoc7Warmer>("Loc7Warmer", xml);
    warmer->Unlock();
    location->RebuildActiveApparatusList();
    for (int place = 1; place <= 2; ++place) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.2f, 0.2f}));
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, Spot(place)));
    }
    Bind(Sprite({{"ApparatusPart", "DragableItem"}}, {}));
    // This order fixes the digits of Shown(): the third is the level 1 coffee and the fifth
    // belongs to place 2.
    parts = {Part("Coffee", 1, 0), Part("Cream", 1, 0), Part("Coffee", 1, 1), Part("Milk", 1, -1), Part("Coffee", 2, 0)};
    warmer->RefreshVisuals();
    // Part() leaves each part visible, so this reset, run after binding, is what gives the tests a
    // hidden start.
    warmer->ResetAll();
    // The carried node is built on a second apparatus, so its items reach the warmer from outside.
    stove = Add(new CGenericApparatus("Stove", "", 3, game.get(), &dispatcher));
    carried = std::make_unique<CItemNode>("Carried", stove, true);
    for (const char* name : {"Coffee", "Cream", "Milk"})
      carried->GetItemData().ShowObject(
          Sprite({{"ApparatusPart", "DragableItem"}, {"IngredientCondition", "Cooked"}, {"Ingredient_Loc07", name}}, {}));
  }
  void TearDown() override
  {
    // The node was built on the stove and holds pictures made by the fixture, so it goes before
    // the base teardown clears those.
    carried.reset();
    Loc7Kitchen::TearDown();
  }

  static Vector2 Spot(int place) { return {0.5f * float(place - 1), 0.0f}; }
  void Bind(L::IObject* object) { EXPECT_FALSE(warmer->BindLayoutObject(object, nullptr)); }
  // Binds a visible part for one ingredient on one place. Level -1 leaves the ApparatusUpgrade
  // property out altogether instead of writing -1.
  L::IObject* Part(const char* ingredient, int place, int level)
  {
    L::CSpriteObject* part = Sprite({{"Ingredient_Loc07", ingredient}}, {{"PlaceNR", place}});
    if (level != -1)
      AddInt(*part, "ApparatusUpgrade", level);
    part->SetVisible(true);
    Bind(part);
    return part;
  }
  // Refills the single carried node as a dragged item at cook stage 2, ready for OnPointerUp.
  // Clear() keeps the picture records: a place still receives three of them after a drop, and
  // tests that want other pictures call ClearObjects() themselves.
  CItemNode& Carry(COutputItem* item)
  {
    CItemData& data = carried->GetItemData();
    data.Clear();
    data.SetOutputItem(item, true);
    data.m_iCookStage = 2;
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bTakeable = false;
    return *carried;
  }
  // Which of the parts show, in their order.
  std::string Shown() const
  {
    std::string shown;
    for (const L::IObject* part : parts)
      shown += part->IsVisible() ? "1" : "0";
    return shown;
  }
  // Reads the visible flag of the node's records, not of the sprites. The length counts the
  // records, so "000" also proves that three pictures came along, where a node without any would
  // give an empty string.
  static std::string Pictures(CItemNode& node)
  {
    std::string shown;
    for (const SItemObject* record : node.GetItemData().m_objects)
      shown += record->visible ? "1" : "0";
    return shown;
  }

  CIngredient* coffee = nullptr;
  CIngredient* cream = nullptr;
  CIngredient* milk = nullptr;
  CDish* latte = nullptr;
  CLoc7Warmer* warmer = nullptr;
  CGenericApparatus* stove = nullptr;
  std::unique_ptr<CItemNode> carried;
  std::vector<L::IObject*> parts;
  IItemNode* slot = nullptr;
};

TEST_F(Loc7Warmers, APlaceShowsItsPartsOfTheKeptItemAtTheCurrentLevelOnly)
{
  // Parts are filed by place whatever their level, so the milk without one is counted too; the
  // fifth part is on place 2.
  EXPECT_EQ(warmer->m_mIngredientParts[1].size(), 4u);
  EXPECT_EQ(Shown(), "00000") << "a level start hides them";
  struct Case {
    COutputItem* item;
    int level;
    const char* shown; // coffee, cream, coffee level 1, milk on place 1; coffee on place 2
  };
  // The latte at level 0 matches coffee and cream, "11000"; cream alone gives "01000". At level 1
  // only the coffee has a part, so the latte gives "00100". Milk is in neither item and stays 0.
  const Case cases[] = {{latte, 0, "11000"}, {cream, 0, "01000"}, {latte, 1, "00100"}};
  for (const Case& c : cases) {
    warmer->SetUpgradeLevel(c.level, true);
    // Each case drops on place 1 again, so what the previous case left there is cleared first.
    warmer->ResetAll();
    ASSERT_TRUE(warmer->OnPointerUp(Spot(1), &Carry(c.item))) << c.item->GetName();
    EXPECT_EQ(Shown(), c.shown) << c.item->GetName() << " at level " << c.level;
    EXPECT_EQ(Pictures(*warmer->FindPlaceNode(1)), "000") << "the item's own pictures stay hidden";
  }
}

TEST_F(Loc7Warmers, TakingOutShowsTheDraggedPicturesAndHidesThePlaceUntilTheItemComesBack)
{
  ASSERT_TRUE(warmer->OnPointerUp(Spot(1), &Carry(latte)));
  ASSERT_TRUE(warmer->OnPointerUp(Spot(2), &Carry(latte)));
  ASSERT_EQ(Shown(), "11001");
  ASSERT_EQ(warmer->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  CItemNode& drag = *warmer->m_pDragNode;
  // Milk's record travels along as the third digit but stays hidden, as the latte has no milk.
  EXPECT_EQ(Pictures(drag), "110") << "the dragged pictures of the latte's ingredients";
  EXPECT_EQ(Shown(), "00001") << "only the place left is emptied";

  // The item comes back to place 1, whose parts must reappear while its own pictures are hidden
  // again.
  warmer->OnItemArrived(1);
  EXPECT_EQ(Shown(), "11001");
  EXPECT_EQ(Pictures(*warmer->FindPlaceNode(1)), "000");

  ASSERT_EQ(warmer->OnTap(Spot(2), &slot), CApparatus::kTapDragStarted);
  // The reset comes in the middle of a drag, with a latte still on place 1: both places must end
  // up hidden.
  warmer->ResetAll();
  EXPECT_EQ(Shown(), "00000");
}

TEST_F(Loc7Warmers, ADraggedIngredientShowsThePicturesOfItsLevel)
{
  // The new pictures name no ingredient and differ only in IngredientUpgrade, so the level alone
  // decides between them.
  carried->GetItemData().ClearObjects();
  for (int level : {0, 1})
    carried->GetItemData().ShowObject(Sprite({{"ApparatusPart", "DragableItem"}, {"IngredientCondition", "Cooked"}},
                                             {{"IngredientUpgrade", level}}));
  // Only the cream is raised; the warmer stays at level 0. The expected "01" therefore follows the
  // ingredient's level, not the appliance's.
  cream->SetUpgradeLevel(1, true);
  ASSERT_TRUE(warmer->OnPointerUp(Spot(1), &Carry(cream)));
  ASSERT_EQ(warmer->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(Pictures(*warmer->m_pDragNode), "01");
}

// The latte's carried picture is the oven's: a red square in a look layout
// that stands at (-0.25, 0.5), as the oven shows it. The screen is 64 x 64
// pixels, two units high.
class Loc7WarmerDrawing : public Loc7Warmers {
protected:
  void SetUp() override
  {
    Loc7Warmers::SetUp();
    screen.Start(TestDir(), *Ulmara::CResourceManager::GetInstance(), 64, 64);
    red = PlainTexture(0xFF0000FF);
    auto* looks = Object<L::CContainerObject>({}, {});
    auto* picture = new L::CSpriteObject(nullptr);
    AddText(*picture, "ApparatusPart", "DragableItem");
    AddText(*picture, "IngredientCondition", "Cooked");
    AddText(*picture, "Ingredient_Loc07", "Coffee");
    picture->SetSize({0.25f, 0.25f});
    looks->AddChild(picture);
    looks->SetPosition({-0.25f, 0.5f});
    picture->SetImageSource(new WhitePicture(red.get()));
    picture->SetShaderHelperFactory(&helpers);
    picture->SetShader(Ulmara::CResourceManager::GetInstance()->FindResource(Ulmara::kSimpleShaderName));
    looks->Update();
    // Drops the three plain sprites of the base fixture, leaving the red picture as the only one
    // that can be drawn.
    carried->GetItemData().ClearObjects();
    carried->GetItemData().ShowObject(picture);
    g_bMousePointer = true;
  }
  void TearDown() override
  {
    // The pointer flag is global, so it is put back for the tests that follow.
    g_bMousePointer = false;
    red.reset();
    screen.EndFrame();
    Loc7Warmers::TearDown();
    HeadlessGameScreen::Reset();
  }
  // Whether the drag node draws red at the point.
  bool DrawnAt(Vector2 at)
  {
    // Clearing first keeps an earlier probe's pixels from answering for this one.
    Zarn::Render::ClearRenderTarget();
    warmer->m_pDragNode->GetRenderFunction()->Render();
    // Maps units to pixels with y turned over: (0.25, -0.5) reads pixel (40, 48). The mask drops
    // alpha, and red sits in the lowest byte.
    return (HeadlessGameScreen::Pixel(int(32.0f + 32.0f * at.x), int(32.0f - 32.0f * at.y)) & 0xFFFFFF) == 0x0000FFu;
  }

  HeadlessGameScreen screen;
  L::ShaderHelperFactory helpers;
  std::unique_ptr<Zarn::VideoMemory::CTexture> red;
};

TEST_F(Loc7WarmerDrawing, ALatteTakenFromItsPlaceIsDrawnUnderThePointerNotWhereTheOvenShowsIt)
{
  ASSERT_TRUE(warmer->OnPointerUp(Spot(2), &Carry(latte)));
  ASSERT_EQ(warmer->OnTap(Spot(2), &slot), CApparatus::kTapDragStarted);
  // Place 2 is at (0.5, 0), so the drag moves by (-0.25, -0.5). Added to the oven's (-0.25, 0.5),
  // that would give (-0.5, 0), the point that must stay empty below.
  const Vector2 pointer{0.25f, -0.5f};
  warmer->Update(pointer, 1.0f / 60.0f);
  EXPECT_TRUE(DrawnAt(pointer));
  // The oven's look moved by the drag from the warmer's place.
  EXPECT_FALSE(DrawnAt({-0.5f, 0.0f}));
}

} // namespace
