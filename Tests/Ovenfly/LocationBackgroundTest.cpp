#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovLocationBackground.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"

namespace {

using Ovenfly::CLocationBackground;
using Ulmara::Vector2;

TEST(LocationBackgroundGeometry, ASpriteWiderThanTheScreenIsClippedToIt)
{
  const float aspect = 1920.0f / 1080.0f;
  const CLocationBackground::SScreenBox clipped = CLocationBackground::ClipToScreen({{0.0f, 0.0f}, {4.0f, 2.0f}}, aspect);
  EXPECT_FLOAT_EQ(clipped.size.x, 2.0f * aspect);
  EXPECT_FLOAT_EQ(clipped.size.y, 2.0f);
  EXPECT_FLOAT_EQ(clipped.offset.x, 0.0f);
  EXPECT_FLOAT_EQ(clipped.offset.y, 0.0f);

  int w = 0, h = 0;
  CLocationBackground::PixelSize(clipped.size, 1920, 1080, w, h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  CLocationBackground::PixelSize({4.0f, 2.0f}, 1920, 1080, w, h);
  EXPECT_EQ(w, 2160) << "the render target covers the whole sprite";
  EXPECT_EQ(h, 1080);

  // A box hanging over the top right corner keeps only its inner part.
  const CLocationBackground::SScreenBox corner = CLocationBackground::ClipToScreen({{1.5f, 0.8f}, {1.0f, 1.0f}}, aspect);
  EXPECT_FLOAT_EQ(corner.size.x, aspect - 1.0f);
  EXPECT_FLOAT_EQ(corner.size.y, 0.7f);
  EXPECT_FLOAT_EQ(corner.offset.x, aspect - (aspect - 1.0f) / 2.0f);
  EXPECT_FLOAT_EQ(corner.offset.y, 1.0f - 0.35f);
}

class LocationBackgroundTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    Make(false);
    Ovenfly::SLocation location;
    location.Nr = 3;
    game->AddSLocation(location);
    game->m_iCurrentLocation = 3;
  }
  Ulmara::Layout::IObject* Scene()
  {
    objects.push_back(std::make_unique<Ulmara::Layout::CSceneObject>(nullptr));
    return objects.back().get();
  }
  Ulmara::Layout::IObject* Sprite()
  {
    objects.push_back(std::make_unique<Ulmara::Layout::CSpriteObject>(nullptr));
    return objects.back().get();
  }

  std::vector<std::unique_ptr<Ulmara::Layout::IObject>> objects;
};

TEST_F(LocationBackgroundTest, ObjectsAreSortedByKind)
{
  CLocationBackground background(game.get());
  Ulmara::Layout::IObject* scene = Scene();
  Ulmara::Layout::IObject* display = Sprite();
  Ulmara::Layout::IObject* extra = Sprite();
  display->SetVisible(false);
  background.AddObject(scene);
  background.AddObject(display);
  background.AddObject(extra);
  EXPECT_FALSE(scene->IsVisible());
  EXPECT_TRUE(display->IsVisible());
  EXPECT_EQ(background.GetDisplaySprite(), display);
  EXPECT_EQ(background.GetScenes(), (std::vector<Ulmara::Layout::IObject*>{scene}));
  EXPECT_EQ(background.GetExtraSprites(), (std::vector<Ulmara::Layout::IObject*>{extra}));
}

TEST_F(LocationBackgroundTest, ScenesTakeTurnsByTheSceneCounter)
{
  CLocationBackground background(game.get());
  std::vector<Ulmara::Layout::IObject*> scenes{Scene(), Scene(), Scene()};
  for (auto* scene : scenes)
    background.AddObject(scene);
  background.AddObject(Sprite());
  Ovenfly::SLocation* location = game->GetSLocation(3);
  const int expected[] = {0, 1, 2, 0};
  for (int level = 0; level < 4; ++level) {
    background.SelectScene();
    EXPECT_EQ(background.GetSelectedScene(), scenes[size_t(expected[level])]) << "level " << level;
    EXPECT_FALSE(background.IsPrerendered());
    ++location->sceneCounter;
  }
}

TEST_F(LocationBackgroundTest, ASelectedSceneGetsItsPlacementBackWhenAnotherIsSelected)
{
  CLocationBackground background(game.get());
  Ulmara::Layout::IObject* first = Scene();
  background.AddObject(first);
  background.AddObject(Scene());
  first->SetOffset({0.25f, -0.5f});
  background.SelectScene();
  first->SetOffset({3.0f, 3.0f});
  first->SetScaleProperty({2.0f, -2.0f});
  ++game->GetSLocation(3)->sceneCounter;
  background.SelectScene();
  EXPECT_FLOAT_EQ(first->GetOffset().x, 0.25f);
  EXPECT_FLOAT_EQ(first->GetOffset().y, -0.5f);
  EXPECT_FLOAT_EQ(first->GetScale().x, 1.0f);
}

} // namespace
