#include "Tests/Framework/AppTestSupport.h"

#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Debug/ulSystemInfoNode.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulLoadingScreen.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Render/ulSprite2DNode.h"

using namespace Ulmara;

namespace {

// Red, green, blue and alpha of a presented pixel.
uint32_t PresentedPixel(const Platform::Gfx::HeadlessPresenter& presenter, int x, int y)
{
  const uint8_t* p = presenter.Pixels().data() + (size_t(y) * size_t(presenter.Width()) + size_t(x)) * 4;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

TEST_F(AppTest, AStateDrawsASpriteNodeWithASystemTextureIntoThePresentedFrame)
{
  CSprite2DNode sprite;
  TestState* state = AddState("Sprites");
  state->AddModule(ModuleId::Render);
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
  bool runningDuringSwitch = false;
  state->onEnter = [&] { runningDuringSwitch = Zarn::g_pLoadScreen.load() != nullptr; };
  Queue(state->GetIndex());
  app->Init();
  RunUntilCurrent(state->GetIndex());
  EXPECT_TRUE(runningDuringSwitch);
  EXPECT_EQ(Zarn::g_pLoadScreen.load(), nullptr);
}
