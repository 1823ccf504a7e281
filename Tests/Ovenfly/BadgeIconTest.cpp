/*
 * Loads a small badge layout through the real layout loader and checks how a badge icon turns a
 * count into visible parts and lit pixels. SetUp writes the layout file and registers it.
 * Container then loads it into a scene object, gives the sprites a white picture and hands the
 * scene to the badge under test, which finds its parts by the UI_BadgeIconPart property. Several
 * badges can be built over the same scene, each with its own place and scale.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Text/ulResourceFont.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovBadgeIcon.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Ovenfly/SpriteScreen.h"
#include "Tools/LayoutWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Layout::CSceneObject;

Tools::SLayoutObject Part(const char* type, int typeId, const char* name, const char* part, const char* size)
{
  Tools::SLayoutObject object;
  object.type = type;
  object.typeId = typeId;
  object.name = name;
  object.properties = {{"Size", "Vector2", size}};
  // An empty part name leaves the property out altogether, which is how NoPart and Free become
  // objects that the badge has to pass over.
  if (*part)
    object.properties.push_back({"UI_BadgeIconPart", "string", part});
  return object;
}

Tools::SLayoutObject CountText(const char* name, const char* part = "Text_Count")
{
  Tools::SLayoutObject text = Part("Text", 4, name, part, "0.5;0.2");
  text.properties.push_back({"Asset", "Asset", "Font:Box"});
  text.properties.push_back({"Offset", "Vector2", "0;0.8"}); // clear of the backgrounds
  text.textSource = Tools::SLayoutTextSource{};
  text.textSource->text = "0";
  return text;
}

// A badge layout loaded by the layout loader, shown through a scene object,
// on a 64 x 64 headless screen with white sprites.
class BadgeIcons : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartFrame();
    manager = screen.StartWithLayouts(ContentDir(), context, dispatcher);
    Tools::SLayoutFile file;
    // The screen is 2 units and 64 pixels wide, so a size of 0.5 is 16 pixels and a size of 1 is
    // 32. Centred, One covers columns 24 to 40 and Two covers 16 to 48. The objects after Count
    // are decoys: no part name, a text with a sprite's part name, and an unknown part name.
    file.xmlObjects = {Part("Sprite2D", 1, "One", "1_Digit", "0.5;0.5"),
                       Part("Sprite2D", 1, "Two", "2_Digit", "1;0.5"),
                       CountText("Count"),
                       Part("Dummy", 0, "Free", "", "1;1"),
                       Part("Sprite2D", 1, "NoPart", "", "2;2"),
                       CountText("Misplaced", "1_Digit"),
                       Part("Sprite2D", 1, "Other", "3_Digit", "2;2")};
    std::ofstream(ContentDir() + "/Badge.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(ContentDir() + "/Badge.res")
        << "<R><Font Name='Font:Box' FileName='Box'/><Layout2D Name='Layout2D:Badge' FileName='Badge'/></R>";
    manager->AddResourceList("Badge.res", nullptr);
  }
  void TearDown() override
  {
    // The scene's sprites draw with the screen's white picture, so the scene goes before the
    // screen stops.
    scene.reset();
    screen.Stop();
    RenderTest::TearDown();
  }

  // The scene object over the badge layout, with extra parts appended first.
  CSceneObject* Container(std::vector<Tools::SLayoutObject> extra = {})
  {
    if (!extra.empty()) {
      Tools::SLayoutFile file;
      file.xmlObjects = {Part("Sprite2D", 1, "One", "1_Digit", "0.5;0.5"),
                         Part("Sprite2D", 1, "Two", "2_Digit", "1;0.5"), CountText("Count")};
      for (Tools::SLayoutObject& object : extra)
        file.xmlObjects.push_back(std::move(object));
      // Replaces the file from SetUp. This has to come before the loads below, which read the
      // file. The decoys are not in this version.
      std::ofstream(ContentDir() + "/Badge.2dl") << Tools::MakeLayoutDescriptor(file);
    }
    // The font comes first because the texts in the layout name it as their asset.
    for (const char* name : {"Font:Box", "Layout2D:Badge"}) {
      Ulmara::CResourceBase* resource = manager->FindResource(name);
      resource->BeginLoad();
      resource->EndLoad();
      EXPECT_TRUE(resource->IsLoaded()) << name;
    }
    scene = std::make_unique<CSceneObject>(&context);
    scene->m_pAsset->SetValue(manager->FindResource("Layout2D:Badge"));
    scene->Update();
    scene->ApplyReplacements();
    Ulmara::Layout::CLayout2D* layout = scene->GetLayout();
    EXPECT_NE(layout, nullptr);
    // The layout is tested again in the loop condition, so a null layout fails the expectation
    // above without being used here. Plain white pictures make whatever is drawn show up as lit.
    for (int i = 0; layout && i < layout->GetObjectCount(); ++i)
      if (auto* sprite = dynamic_cast<Ulmara::Layout::CSpriteObject*>(layout->GetObject(i))) {
        sprite->SetImageSource(new WhitePicture(screen.white.get()));
        sprite->Update();
      }
    return scene.get();
  }
  IObject* Child(const char* name) const { return scene->GetLayout()->FindObject((std::string("root/") + name).c_str()); }

  // The mask drops the alpha byte, so a pixel counts as lit only through its colour.
  static bool Lit(int x, int y) { return (Pixel(x, y) & 0xFFFFFF) != 0; }
  // The count text stands near the top.
  static int TextPixels()
  {
    int lit = 0;
    // Offset 0.8 puts the middle of the text about 6 rows below the top edge. Sixteen rows hold
    // the text and end where the backgrounds begin.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x)
        lit += Lit(x, y);
    return lit;
  }

  Ulmara::CAppContext context = MakeContext(64, 64);
  Ulmara::CEventDispatcher dispatcher;
  SpriteScreen screen;
  Ulmara::CResourceManager* manager = nullptr; // the screen's
  std::unique_ptr<CSceneObject> scene;
};

TEST_F(BadgeIcons, CountsClampAndPickTheBackground)
{
  CNewBadgeIcon badge(Container());
  // 9 and 10 stand on either side of the change of background, 150 is held at 99 and -4 at 0. Zero
  // hides the badge and all its parts. The final 1 shows that it comes back after being hidden.
  const struct {
    int set, count;
    const char* text;
    bool one, two;
  } cases[] = {
      {5, 5, "5", true, false},   {9, 9, "9", true, false},    {10, 10, "10", false, true},
      {150, 99, "99", false, true}, {0, 0, "0", false, false}, {-4, 0, "0", false, false},
      {1, 1, "1", true, false},
  };
  for (const auto& c : cases) {
    badge.SetCount(c.set);
    EXPECT_EQ(badge.GetCount(), c.count) << c.set;
    EXPECT_EQ(badge.GetCountText(), c.text) << c.set;
    EXPECT_EQ(scene->IsVisible(), c.count > 0) << c.set;
    EXPECT_EQ(Child("Count")->IsVisible(), c.count > 0) << c.set;
    EXPECT_EQ(Child("One")->IsVisible(), c.one) << c.set;
    EXPECT_EQ(Child("Two")->IsVisible(), c.two) << c.set;
    // Without clearing, pixels of the previous count would still be lit.
    Zarn::Render::ClearRenderTarget();
    badge.Render();
    EXPECT_EQ(Lit(32, 32), c.count > 0) << c.set;
    EXPECT_EQ(Lit(20, 32), c.two) << c.set << ": only the two-digit background is that wide";
    EXPECT_EQ(TextPixels() > 0, c.count > 0) << c.set;
  }
  // Hidden, it shows nothing whatever the count.
  badge.SetVisible(false);
  EXPECT_FALSE(scene->IsVisible());
  // The new count would call for the two-digit background, but while the badge is hidden no part
  // may become visible.
  badge.SetCount(42);
  for (const char* name : {"Count", "One", "Two"})
    EXPECT_FALSE(Child(name)->IsVisible()) << name;
  Zarn::Render::ClearRenderTarget();
  badge.Render();
  EXPECT_FALSE(Lit(32, 32));
  // Parts of other names or kinds are left alone.
  for (const char* name : {"NoPart", "Other", "Misplaced"})
    EXPECT_TRUE(Child(name)->IsVisible()) << name;
}

TEST_F(BadgeIcons, AMovedBadgeDrawsAtItsNewOffset)
{
  CBadgeIcon badge(Container());
  badge.SetCount(5);
  badge.Render();
  EXPECT_TRUE(Lit(32, 32));
  EXPECT_FALSE(Lit(48, 32));
  // Half a unit is 16 pixels, so the one-digit background moves from columns 24 to 40 to columns
  // 40 to 56. Column 48 is then inside, 32 and 36 outside.
  badge.SetPosition({0.5f, 0.0f});
  Zarn::Render::ClearRenderTarget();
  badge.Render();
  EXPECT_TRUE(Lit(48, 32)) << "a quarter of the screen to the right";
  EXPECT_FALSE(Lit(36, 32));
  EXPECT_FALSE(Lit(32, 32));

  // Built again at a place and scale of its own: a second badge.
  CBadgeIcon placed;
  // It uses the same scene as the first badge but keeps its own offset and scale. At half size the
  // background is 8 pixels wide and centred on column 16, covering 12 to 20, so column 10 stays
  // dark.
  placed.Build(scene.get(), -0.5f, 0.0f, 0.5f, 0.5f);
  placed.SetCount(3);
  Zarn::Render::ClearRenderTarget();
  placed.Render();
  EXPECT_TRUE(Lit(16, 32));
  EXPECT_FALSE(Lit(10, 32)) << "half the size";
  EXPECT_FALSE(Lit(32, 32));
}

TEST_F(BadgeIcons, PartsBeyondTheArraysAreRefusedWithALogLine)
{
  // Static, so the log sink can reach it without capturing anything. It is emptied because a
  // repeated run of the test would find the old lines.
  static std::vector<std::string> lines;
  lines.clear();
  Platform::System::SetLogSink([](const char* line) { lines.emplace_back(line); });
  CSceneObject* container = Container({Part("Sprite2D", 1, "One2", "1_Digit", "0.5;0.5"),
                                       Part("Sprite2D", 1, "One3", "1_Digit", "0.5;0.5"),
                                       Part("Sprite2D", 1, "One4", "1_Digit", "0.5;0.5"),
                                       CountText("Count2")});
  CNewBadgeIcon badge(container);
  Platform::System::SetLogSink(nullptr);
  // The badge has room for three one-digit sprites and one count text. One4 and Count2 are each
  // one too many and give a line each.
  EXPECT_EQ(lines.size(), 2u);
  badge.SetCount(7);
  for (const char* name : {"One", "One2", "One3"})
    EXPECT_TRUE(Child(name)->IsVisible()) << name;
  badge.SetCount(0);
  for (const char* name : {"One", "One2", "One3", "Count"})
    EXPECT_FALSE(Child(name)->IsVisible()) << name;
  // A refused part is never switched by SetCount, so it keeps the visibility it had after loading,
  // even at a count of 0.
  EXPECT_TRUE(Child("One4")->IsVisible()) << "not the badge's";
  EXPECT_TRUE(Child("Count2")->IsVisible()) << "not the badge's";
}

} // namespace
