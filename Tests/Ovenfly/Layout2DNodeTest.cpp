/*
 * Renders a small panel through CLayout2DNode and judges the outcome by reading pixels back. SetUp
 * only registers the panel and its font; Load loads them and gives the box its white picture, so a
 * test can use a node before and after loading. Draw clears the target and renders one node, then
 * Red and LabelPixels tell where the box and the label landed. The fixture tests cover placement,
 * overrides, text modes, a scrolled view and floating texts. The last two tests need no screen:
 * they check a base node's defaults and the nesting of the alternative text mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Kit/ovBaseNode.h"
#include "Src/Nodes/ovFloatingText.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Ovenfly/SpriteScreen.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/ZTransform.h"

namespace {

using namespace Ovenfly;

// A layout of a white 0.25 square at the centre and a label of box glyphs
// near the top, on a 64 x 64 headless screen (32 pixels a unit).
class Layout2DNodes : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartFrame();
    manager = screen.StartWithLayouts(ContentDir(), context, dispatcher);
    Tools::SLayoutFile file;
    // At 32 pixels a unit, the label's centre lies 0.7 * 32 = 22.4 pixels above the middle, near
    // row 9, and its 0.3 height covers about 10 rows. This is why LabelPixels scans the top 16
    // rows.
    Tools::SLayoutObject label = PlacedObject("Text", 4, "Label", "1;0.3", "0;0.7");
    label.properties.push_back({"Asset", "Asset", "Font:Box"});
    label.properties.push_back({"FontSize", "float", "64"});
    label.textSource = Tools::SLayoutTextSource{};
    label.textSource->text = "H";
    file.xmlObjects = {PlacedObject("Sprite2D", 1, "Box", "0.25;0.25", "0;0"), label};
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the resource list is read.
    std::ofstream(ContentDir() + "/Panel.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(ContentDir() + "/Panel.res")
        << "<R><Font Name='Font:Box' FileName='Box'/><Layout2D Name='Layout2D:Panel' FileName='Panel'/></R>";
    manager->AddResourceList("Panel.res", nullptr);
    resource = manager->FindResource("Layout2D:Panel");
  }
  void TearDown() override
  {
    // The screen stops before the base fixture takes the renderer down.
    screen.Stop();
    RenderTest::TearDown();
  }

  void Load()
  {
    // The font comes first because the label in the panel refers to it. A failed ASSERT leaves
    // only this function, so the calling test still goes on.
    for (const char* name : {"Font:Box", "Layout2D:Panel"}) {
      Ulmara::CResourceBase* loaded = manager->FindResource(name);
      loaded->BeginLoad();
      loaded->EndLoad();
      ASSERT_TRUE(loaded->IsLoaded()) << name;
    }
    auto* box = static_cast<Ulmara::Layout::CSpriteObject*>(Find("Box"));
    box->SetImageSource(new WhitePicture(screen.white.get()));
    box->Update();
  }
  IObject* Find(const char* name) const
  {
    // The cast relies on the resource being the panel, and the layout is there to search only
    // after Load.
    auto* layout = static_cast<Ulmara::CResourceLayout2D*>(resource)->GetLayout();
    return layout->FindObject((std::string("root/") + name).c_str());
  }
  void Draw(CLayout2DNode& node)
  {
    Zarn::Render::ClearRenderTarget();
    node.Render();
  }
  // Red is the lowest byte of a pixel; the white box gives 255 and the cleared background 0.
  static uint32_t Red(int x, int y) { return Pixel(x, y) & 0xFF; }
  // Lit pixels of the box glyphs in the top rows.
  static int LabelPixels(int fromX, int toX)
  {
    int lit = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = fromX; x < toX; ++x)
        lit += Red(x, y) != 0;
    return lit;
  }

  Ulmara::CAppContext context = MakeContext(64, 64);
  Ulmara::CEventDispatcher dispatcher;
  SpriteScreen screen;
  Ulmara::CResourceManager* manager = nullptr;
  Ulmara::CResourceBase* resource = nullptr;
};

TEST_F(Layout2DNodes, NothingIsDrawnOrOverriddenBeforeTheLayoutLoads)
{
  CLayout2DNode node("Panel", resource);
  // One flag more than the 3 a plain base node starts with.
  EXPECT_EQ(node.m_uFlags, 7u);
  bool called = false;
  // Without a loaded layout there is no object to attach the override to, so the request is
  // dropped and not kept for later.
  node.SetObjectOverride("Box", [&](IObject*, const CLayout2DNode::SPlacement&) { called = true; });
  Draw(node);
  EXPECT_EQ(Red(32, 32), 0u);
  EXPECT_TRUE(node.m_overrides.empty());

  Load();
  Draw(node);
  EXPECT_FALSE(called) << "the override asked for before loading is gone";
  EXPECT_EQ(Red(32, 32), 255u);
  // One slot for each root object, the box and the label, although no override is set yet.
  ASSERT_EQ(node.m_overrides.size(), 2u);
  // Names are case-sensitive, so "box" does not find "Box". An unknown name is ignored and adds no
  // slot.
  node.SetObjectOverride("box", [&](IObject*, const CLayout2DNode::SPlacement&) { called = true; });
  node.SetObjectOverride("Missing", [&](IObject*, const CLayout2DNode::SPlacement&) { called = true; });
  Draw(node);
  EXPECT_FALSE(called);
  EXPECT_FALSE(node.m_overrides[0]);
  EXPECT_FALSE(node.m_overrides[1]);
}

TEST_F(Layout2DNodes, TheLayoutFollowsTheNodesPlacement)
{
  Load();
  CLayout2DNode node("Panel", resource);
  Draw(node);
  EXPECT_EQ(Red(32, 32), 255u);
  // The box is 0.25 * 32 = 8 pixels wide and covers columns 28 to 35, so column 40 is clear.
  EXPECT_EQ(Red(40, 32), 0u) << "the box is 8 pixels wide";
  EXPECT_GT(LabelPixels(0, 64), 0);

  // Half a unit right is 16 pixels, column 48. A quarter unit down is 8 pixels, row 40, since rows
  // count downwards while y points up.
  node.m_position = {0.5f, -0.25f};
  Draw(node);
  EXPECT_EQ(Red(32, 32), 0u);
  EXPECT_EQ(Red(48, 40), 255u);

  node.m_position = {0.0f, 0.0f};
  // Scaling also stretches the distance from the node's centre: the label goes from 0.7 to 1.4,
  // beyond the screen's edge at 1. The box now covers columns 24 to 39.
  node.m_scale = {2.0f, 2.0f};
  Draw(node);
  EXPECT_EQ(Red(39, 32), 255u) << "now 16 pixels wide";
  EXPECT_EQ(LabelPixels(0, 64), 0) << "the label went above the screen";

  // Turned a quarter: the label stands at the right edge, the box stays.
  node.m_scale = {1.0f, 1.0f};
  node.m_fAngle = 1.5707963f;
  Draw(node);
  EXPECT_EQ(Red(32, 32), 255u);
  EXPECT_EQ(LabelPixels(0, 64), 0);

  node.m_fAngle = 0.0f;
  // Half of 255 is about 128; the wide limits leave room for rounding in the blend.
  node.m_fAlpha = 0.5f;
  Draw(node);
  const uint32_t half = Red(32, 32);
  EXPECT_GT(half, 100u);
  EXPECT_LT(half, 160u);
}

TEST_F(Layout2DNodes, OverridesReplaceOrDecorateARootObject)
{
  Load();
  // A hidden object silences Replace and After, while Before is still called. Only in the After
  // mode is the box already on screen when the callback runs.
  const struct {
    int mode;
    bool visible;
    bool called, drawn, litWhenCalled;
  } cases[] = {
      {CLayout2DNode::Override_Replace, true, true, false, false},
      {CLayout2DNode::Override_Replace, false, false, false, false},
      {CLayout2DNode::Override_Before, true, true, true, false},
      {CLayout2DNode::Override_Before, false, true, false, false},
      {CLayout2DNode::Override_After, true, true, true, true},
      {CLayout2DNode::Override_After, false, false, false, false},
  };
  for (const auto& c : cases) {
    CLayout2DNode node("Panel", resource);
    // Moves the box 8 pixels right to columns 36 to 43, which puts the probed column 40 in its
    // middle.
    node.m_position = {0.25f, 0.0f};
    int calls = 0;
    bool litWhenCalled = false;
    CLayout2DNode::SPlacement seen{};
    IObject* object = nullptr;
    node.SetObjectOverride("Box", [&](IObject* o, const CLayout2DNode::SPlacement& at) {
      ++calls;
      object = o;
      seen = at;
      // Reads the screen from inside the callback, which shows whether the box was drawn before or
      // after it.
      litWhenCalled = Red(40, 32) != 0;
    });
    EXPECT_EQ(node.m_overrideModes[0], CLayout2DNode::Override_Replace);
    node.SetObjectOverrideMode("Box", c.mode);
    // Visibility belongs to the shared layout and not to the node, so each case has to set it
    // anew.
    Find("Box")->SetVisible(c.visible);
    Draw(node);
    EXPECT_EQ(calls, c.called ? 1 : 0) << c.mode << c.visible;
    EXPECT_EQ(Red(40, 32) != 0, c.drawn) << c.mode << c.visible;
    EXPECT_EQ(litWhenCalled, c.litWhenCalled) << c.mode << c.visible;
    if (c.called) {
      EXPECT_EQ(object, Find("Box"));
      EXPECT_FLOAT_EQ(seen.position.x, 0.25f);
      EXPECT_FLOAT_EQ(seen.alpha, 1.0f);
    }
    EXPECT_GT(LabelPixels(0, 64), 0) << "the other root object is drawn as usual";
  }
  Find("Box")->SetVisible(true);
}

TEST_F(Layout2DNodes, TheSpecialTextModeKeepsTextsOffTheScenesMatrices)
{
  Load();
  CLayout2DNode node("Panel", resource);
  // The sprite drawer resets the world matrix: texts alone here.
  Find("Box")->SetVisible(false);
  // The scene's world matrix moves everything drawn through it right.
  Zarn::Render::g_Transform.world.matrix.m[3][0] = 0.5f;
  // The counter goes up together with the matrix to mark it as changed.
  ++Zarn::Render::g_Transform.world.counter;
  Draw(node);
  // The label is centred on column 32 and the matrix shifts it by 16 to column 48, so a split at
  // column 40 tells the two places apart.
  const int leftPlain = LabelPixels(0, 40), rightPlain = LabelPixels(40, 64);
  node.m_bSpecialTextMode = true;
  Draw(node);
  const int leftAlt = LabelPixels(0, 40), rightAlt = LabelPixels(40, 64);
  EXPECT_FALSE(Zarn::IsAltTextMode()) << "switched off after the text";
  EXPECT_GT(rightPlain, 0);
  EXPECT_EQ(leftPlain, 0);
  EXPECT_GT(leftAlt, 0);
  EXPECT_EQ(rightAlt, 0);
}

TEST_F(Layout2DNodes, AScrolledViewMovesNeitherTheSpritesNorTheTexts)
{
  Load();
  CLayout2DNode node("Panel", resource);
  auto labelColumns = [] {
    // Start values outside the screen: if nothing is lit, right stays below left and the check
    // after the first drawing fails.
    int left = 64, right = -1;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x)
        if (Red(x, y) != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::pair{left, right};
  };
  Draw(node);
  const auto still = labelColumns();
  ASSERT_GE(still.second, still.first);

  // A scrolling screen moves the scene's view half a unit (16 pixels) right.
  Zarn::Render::SCountedMatrix& view = Zarn::Render::g_Transform.view;
  view.matrix.m[3][0] = 0.5f;
  // As with the world matrix, the change has to be counted.
  ++view.counter;
  Draw(node);
  EXPECT_EQ(Red(32, 32), 255u) << "the box stays";
  EXPECT_EQ(labelColumns(), still) << "the label stays over the box";
  EXPECT_FLOAT_EQ(view.matrix.m[3][0], 0.5f) << "the scene keeps its scroll";
}

TEST_F(Layout2DNodes, AFloatingTextNeverStartsLeftOfTheMargin)
{
  Load();
  auto* label = static_cast<Ulmara::Layout::CTextObject*>(Find("Label"));
  SFloatingText text;
  EXPECT_FALSE(text.active);
  EXPECT_EQ(text.text, "FlyNode");
  text.textObject = label;
  Zarn::Render::ClearRenderTarget();
  text.Render();
  // Row 9 is where the label itself stands, so a drawn text would light this pixel.
  EXPECT_EQ(Red(32, 9), 0u) << "inactive";

  // The x of -5 is far off the screen and gets pulled to the margin, 0.075 from the left edge at
  // -1. The stored position is relative to the label, hence y = 0 - 0.7. The amount 7 is shown as
  // a loss, "-7".
  text.Start({-5.0f, 0.0f}, 7);
  EXPECT_TRUE(text.active);
  EXPECT_TRUE(text.visible);
  EXPECT_FLOAT_EQ(text.speed, 0.8f);
  EXPECT_EQ(text.text, "-7");
  // The label stands at (0, 0.7); the screen's aspect is 1.
  EXPECT_FLOAT_EQ(text.position.x, 0.075f - 1.0f);
  EXPECT_FLOAT_EQ(text.position.y, -0.7f);
  Zarn::Render::ClearRenderTarget();
  text.Render();
  int left = 0, right = 0;
  // The text now stands at y = 0, around row 32, with its centre near column 2, so its pixels must
  // fall in the left quarter.
  for (int y = 24; y < 40; ++y)
    for (int x = 0; x < 64; ++x)
      (x < 16 ? left : right) += Red(x, y) != 0;
  EXPECT_GT(left, 0);
  EXPECT_EQ(right, 0);

  // Starting again replaces the earlier text and place; 0.5 lies right of the margin and is kept.
  text.Start({0.5f, 0.1f}, 12);
  EXPECT_FLOAT_EQ(text.position.x, 0.5f);
  EXPECT_EQ(text.text, "-12");
}

TEST(BaseNodes, StartActiveAndVisibleWithTheirDefaults)
{
  CBaseNode node("Customer");
  EXPECT_EQ(node.m_sName, "Customer");
  EXPECT_EQ(node.m_uFlags, 3u);
  EXPECT_EQ(node.m_scale.x, 1.0f);
  EXPECT_EQ(node.m_size.y, 0.1f);
  EXPECT_EQ(node.m_debugBox[1].x, -99.0f);
  EXPECT_EQ(node.m_debugBox[1].y, 99.0f);
  EXPECT_EQ(node.m_uDebugColor, 0x80808080u);
  EXPECT_EQ(node.m_pDebugFont, nullptr) << "no resource manager";
  // Hide clears both starting flags, active and visible, and Show sets both again.
  node.Hide();
  EXPECT_EQ(node.m_uFlags, 0u);
  node.Show();
  EXPECT_EQ(node.m_uFlags, 3u);
}

TEST(AltTextMode, NestsAndNeverGoesBelowOff)
{
  // An end without a beginning must leave the depth at 0. If it fell to -1, the two beginnings and
  // one end below would come to 0 and the mode would wrongly read as off.
  Zarn::EndAltTextMode();
  EXPECT_FALSE(Zarn::IsAltTextMode());
  Zarn::BeginAltTextMode();
  Zarn::BeginAltTextMode();
  Zarn::EndAltTextMode();
  EXPECT_TRUE(Zarn::IsAltTextMode());
  Zarn::EndAltTextMode();
  EXPECT_FALSE(Zarn::IsAltTextMode());
}

} // namespace
