/*
 * Runs an application against a headless presenter and checks what its passes leave behind, partly
 * by reading pixels back from the presented frame. The tests queue a state, call Init and let
 * RunUntilCurrent switch into it; the two drawing tests add their node to the scene from the
 * state's onEnter. One more RunPass then draws the frame that PresentedPixel samples. The nodes
 * are locals of the test body, which end before TearDown deletes the application, so they are
 * taken out of the scene by hand.
 */
#include "Tests/Common/AppTestSupport.h"
#include "Tests/Framework/SimpleShaderSupport.h"

#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Debug/ulSystemInfoNode.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulLoadingScreen.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Render/ulSprite2DNode.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Tools/Image/BmpWriter.h"

using namespace Ulmara;

namespace {

// Red, green, blue and alpha of a presented pixel.
uint32_t PresentedPixel(const Platform::Gfx::HeadlessPresenter& presenter, int x, int y)
{
  // Rows follow each other without padding, four bytes to a pixel. At width 1280 the pixel (640,
  // 360) is number 360 * 1280 + 640 = 461440 and starts at byte 1845760.
  const uint8_t* p = presenter.Pixels().data() + (size_t(y) * size_t(presenter.Width()) + size_t(x)) * 4;
  // Red lands in the lowest byte and alpha in the highest, so opaque red reads as 0xFF0000FF and
  // opaque black as 0xFF000000.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

TEST_F(AppTest, AStateDrawsASpriteNodeWithASystemTextureIntoThePresentedFrame)
{
  CSprite2DNode sprite;
  TestState* state = AddState("Sprites");
  state->AddModule(ModuleId::Render);
  // The ASSERT inside this lambda returns from the lambda alone. If the texture is missing, the
  // node is not added and the test body still goes on to its pixel checks.
  state->onEnter = [&] {
    CResourceBase* texture = CResourceManager::GetInstance()->FindResource("Texture:System.Textures.Default");
    ASSERT_NE(texture, nullptr);
    sprite.m_data.SetTexture(texture);
    sprite.m_data.m_uColor = PackRGBA(255, 0, 0, 255);
    g_pRenderModule->GetSceneManager().AddNode("Default", &sprite, 1);
  };
  Queue(state->GetIndex());
  app->Init();
  RunUntilCurrent(state->GetIndex());
  ASSERT_TRUE(app->RunPass());

  // A 1 x 1 sprite at the centre of a 16:9 screen: 1/(2 x 16/9) of the
  // width and half the height.
  ASSERT_EQ(presenter.Width(), 1280);
  EXPECT_EQ(PresentedPixel(presenter, 640, 360), 0xFF0000FFu);
  // The square is 360 pixels wide and high, so it ends 180 pixels from the centre. 170 is inside
  // on both axes, while 190 is outside on the one axis that the next two probes move along.
  EXPECT_EQ(PresentedPixel(presenter, 640 + 170, 360 + 170), 0xFF0000FFu);
  EXPECT_EQ(PresentedPixel(presenter, 640 + 190, 360), 0xFF000000u);
  EXPECT_EQ(PresentedPixel(presenter, 640, 360 + 190), 0xFF000000u);
  g_pRenderModule->GetSceneManager().RemoveNode(&sprite);
}

TEST_F(AppTest, EveryPassEmptiesAndHidesTheSystemInformation)
{
  TestState* state = AddState("Drawn");
  state->AddModule(ModuleId::Render);
  Queue(state->GetIndex());
  app->Init();
  RunUntilCurrent(state->GetIndex());
  CSystemInfoNode* info = g_pRenderModule->GetSystemInfoNode();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(g_pRenderModule->GetSceneManager().FindLayer("SystemInfo")->entries.size(), 1u);
  // The node is filled and shown by hand first; otherwise the empty text and hidden state after
  // the pass would prove nothing.
  info->m_sText = "shown";
  info->Show();
  ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(info->m_sText, "");
  EXPECT_FALSE(info->IsDrawn());
}

TEST_F(AppTest, ASwitchIntoAStateWithALoadingStarterRunsTheLoadingScreenMeanwhile)
{
  TestState* state = AddState("Loaded");
  app->FindStateEntry(state->GetIndex())->loading = app->GetLoading();
  state->onDeclare = [&] {
    state->SetGroup("First", IApplicationState::LoadDuringSwitch);
    state->SetGroup("Second", IApplicationState::LoadDuringSwitch);
  };
  bool runningDuringSwitch = false;
  int expected = -1, loaded = -1;
  float progress = -1.0f;
  // The counters are copied here because the screen exists only during the switch: by the end of
  // the test its pointer is null again.
  state->onEnter = [&] {
    CLoadScreen* screen = Zarn::g_pLoadScreen.load();
    runningDuringSwitch = screen != nullptr;
    if (screen) {
      expected = screen->m_iExpected;
      loaded = screen->m_iLoaded;
      progress = screen->m_fProgress;
    }
  };
  Queue(state->GetIndex());
  app->Init();
  MakeGroup("First");
  MakeGroup("Second");
  RunUntilCurrent(state->GetIndex());
  EXPECT_TRUE(runningDuringSwitch);
  // Each load of the switch counted towards the screen.
  EXPECT_EQ(expected, 2);
  EXPECT_EQ(loaded, 2);
  EXPECT_FLOAT_EQ(progress, 1.0f);
  EXPECT_EQ(Zarn::g_pLoadScreen.load(), nullptr);
}

TEST_F(AppTest, WithTheSimpleShaderInTheSystemGroupASkeletonDrawsIntoThePresentedFrame)
{
  SimpleShaderTest::WriteSimpleShaderFiles(contentDir);
  // One red region, 480 units square about the origin.
  Tools::SImage image(2, 2);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = 255;
    image.rgba[i + 3] = 255;
  }
  const std::vector<uint8_t> bmp = Tools::MakeBmp(image, 32);
  // The iterator pair keeps the zero bytes of the bitmap, at which a plain C string would end.
  SimpleShaderTest::WriteFile(contentDir + "/page.bmp", std::string(bmp.begin(), bmp.end()));
  SimpleShaderTest::WriteFile(contentDir + "/hero.atlas", "\npage.bmp\nsize: 2,2\nformat: RGBA8888\n"
                                                          "filter: Linear,Linear\nrepeat: none\npic\n  xy: 0, 0\n"
                                                          "  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n");
  // The slot's attachment "pic" has to match the region name in the atlas. It has no offset from
  // the root bone, so the square is centred on the origin.
  SimpleShaderTest::WriteFile(contentDir + "/hero.json",
                              R"({ "skeleton": { "spine": "3.8.99" }, "bones": [ { "name": "root" } ],
                                   "slots": [ { "name": "body", "bone": "root", "attachment": "pic" } ],
                                   "skins": [ { "name": "default", "attachments": {
                                     "body": { "pic": { "width": 480, "height": 480 } } } } ] })");

  struct SDrawer : CQuickNode::Delegate {
    void Draw() override { animation->Render(); }
    // Empty until onEnter fills it. Draw uses it unchecked, so the node may join the scene only
    // after the animation has been made.
    std::unique_ptr<CSpineAnimation> animation;
  } drawer;
  CQuickNode node("Skeleton", &drawer);
  TestState* state = AddState("Skeleton");
  state->AddModule(ModuleId::Render);
  state->onEnter = [&] {
    drawer.animation = std::make_unique<CSpineAnimation>("hero.json", "hero.atlas", 3, false);
    drawer.animation->CreateTextures();
    drawer.animation->Update(0.0f);
    g_pRenderModule->GetSceneManager().AddNode("Default", &node, 1);
  };
  Queue(state->GetIndex());
  app->Init();
  RunUntilCurrent(state->GetIndex());
  ASSERT_TRUE(app->RunPass());

  // Half the screen's height: 180 pixels either side of the centre.
  EXPECT_EQ(PresentedPixel(presenter, 640, 360), 0xFF0000FFu);
  // 480 units cover 360 pixels, or 0.75 pixels a unit, so the edge is 240 * 0.75 = 180 pixels out.
  EXPECT_EQ(PresentedPixel(presenter, 640 + 170, 360 - 170), 0xFF0000FFu);
  EXPECT_EQ(PresentedPixel(presenter, 640, 360 + 190), 0xFF000000u);
  // The node leaves the scene before its animation goes, since a later draw would call through the
  // empty pointer.
  g_pRenderModule->GetSceneManager().RemoveNode(&node);
  drawer.animation.reset();
}
