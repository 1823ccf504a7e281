#include "Tests/Common/DiskVolume.h"
#include "Tests/Framework/AppTestSupport.h"
#include "Tests/Framework/SpineTestSupport.h"

#include "Framework/Core/Application/ulAS_Start.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulLogo.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Tests/Common/HeadlessDevice.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Skin.h"
#include "ZarN/ZRenderDevice.h"

#include <vector>

namespace {

using Ulmara::CLogoBase;
using Ulmara::CLogoConfig;
using Ulmara::CLogoDirectory;

// Steps a logo by dt and notes its alpha after each step.
std::vector<int> Alphas(CLogoBase& logo, float dt, int steps)
{
  std::vector<int> alphas;
  for (int i = 0; i < steps; ++i) {
    logo.Update(dt);
    alphas.push_back(logo.GetAlpha());
  }
  return alphas;
}

TEST(Logos, FadeInHoldAndFadeOverTheShowTime)
{
  // Steps that do not land on the end of the fade-in still reach full alpha.
  CLogoConfig config; // 1 s, fades of 0.2 s
  CLogoDirectory logo(&config);
  EXPECT_FLOAT_EQ(logo.GetTimeLeft(), 1.0f);
  EXPECT_EQ(logo.GetAlpha(), 0);
  EXPECT_EQ(Alphas(logo, 0.125f, 8), (std::vector<int>{159, 255, 255, 255, 255, 255, 159, 0}));
  EXPECT_TRUE(logo.IsFinished());
  EXPECT_EQ(logo.GetResource(), nullptr);

  logo.Reset();
  EXPECT_EQ(Alphas(logo, 0.15f, 3), (std::vector<int>{191, 255, 255}));

  logo.Reset();
  EXPECT_FLOAT_EQ(logo.GetTimeLeft(), 1.0f);
  EXPECT_FALSE(logo.IsFinished());
}

TEST(Logos, ASkipShortensWhatIsLeft)
{
  CLogoConfig config;
  struct SCase {
    float skipAt;
    float timeLeftAfter;
    int alphaAfter;
  };
  // Fading in: fade out from the alpha reached. Holding: a full fade-out.
  // Fading out already: nothing to shorten.
  for (const SCase& c : {SCase{0.1f, 0.1f, 127}, SCase{0.5f, 0.2f, 255}, SCase{0.9f, 0.1f, 127}}) {
    CLogoDirectory logo(&config);
    logo.Update(c.skipAt);
    logo.Skip();
    logo.Update(0.0f);
    EXPECT_NEAR(logo.GetTimeLeft(), c.timeLeftAfter, 1e-5f) << c.skipAt;
    EXPECT_EQ(logo.GetAlpha(), c.alphaAfter) << c.skipAt;
    EXPECT_FALSE(logo.IsSkipRequested());
    logo.Update(c.timeLeftAfter + 1e-4f);
    EXPECT_TRUE(logo.IsFinished()) << c.skipAt;
  }
}

TEST(Logos, ASkipWaitsForTheMinimumTimeAndForPermission)
{
  CLogoConfig config;
  config.SetMinTime(0.5f);
  CLogoDirectory logo(&config);
  logo.Skip();
  logo.Update(0.3f);
  EXPECT_TRUE(logo.IsSkipRequested());
  EXPECT_NEAR(logo.GetTimeLeft(), 0.7f, 1e-5f);
  logo.Update(0.3f); // elapsed 0.6: honoured now
  EXPECT_FALSE(logo.IsSkipRequested());
  EXPECT_NEAR(logo.GetTimeLeft(), 0.2f, 1e-5f);

  CLogoConfig fixed;
  fixed.SetAllowCancel(false);
  CLogoDirectory stubborn(&fixed);
  stubborn.Skip();
  stubborn.Update(0.5f);
  EXPECT_TRUE(stubborn.IsSkipRequested());
  EXPECT_NEAR(stubborn.GetTimeLeft(), 0.5f, 1e-5f);
}

TEST(Logos, AHeldLogoStopsBeforeItsFadeOut)
{
  CLogoConfig config;
  CLogoDirectory logo(&config);
  logo.Update(0.75f);
  logo.SetHold(true);
  logo.Update(0.1f); // 0.25 left: the fade would begin within this step
  EXPECT_NEAR(logo.GetTimeLeft(), 0.25f, 1e-5f);
  EXPECT_EQ(logo.GetAlpha(), 255);
  EXPECT_FALSE(logo.IsFinished());
  logo.SetHold(false);
  logo.Update(0.1f);
  EXPECT_NEAR(logo.GetTimeLeft(), 0.15f, 1e-5f);
  EXPECT_EQ(logo.GetAlpha(), 191);
}

// What logos draw.
struct LogoRecorder : Ulmara::ILogoRenderer {
  void Begin() override { ++begins; }
  void DrawBackground(const Ulmara::SLogoVertex* vertices) override { background.assign(vertices, vertices + 4); }
  void DrawPicture(Zarn::VideoMemory::CTexture* texture, const Ulmara::SLogoVertex* vertices) override
  {
    pictureTexture = texture;
    picture.assign(vertices, vertices + 6);
  }
  int begins = 0;
  std::vector<Ulmara::SLogoVertex> background, picture;
  Zarn::VideoMemory::CTexture* pictureTexture = nullptr;
};

class LogoDrawing : public ::testing::Test {
protected:
  void SetUp() override
  {
    Ulmara::SetLogoRenderer(&recorder);
    Ulmara::SetSpineRenderer(&spine);
    m_aspect = Ulmara::EngineBridge::GetScreenAspect();
    Ulmara::EngineBridge::SetScreenAspect(1.6f);
    dir = MakeTestDir(std::string("UlLogo") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override
  {
    Ulmara::EngineBridge::SetScreenAspect(m_aspect);
    Ulmara::SetSpineRenderer(nullptr);
    Ulmara::SetLogoRenderer(nullptr);
    EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0);
  }

  HeadlessDevice m_device;
  ScopedDiskVolume m_disk;
  LogoRecorder recorder;
  SpineTest::DrawRecorder spine;
  std::string dir;
  float m_aspect = 1.0f;
};

TEST_F(LogoDrawing, ATextureLogoDrawsItsBackgroundAndItsPictureCutToTheImage)
{
  Tools::SImage image(20, 10);
  std::string error;
  ASSERT_TRUE(Tools::WriteBytes(dir + "/Company.bmp", Tools::MakeBmp(image, 32), error)) << error;
  CLogoConfig config;
  config.SetBackgroundColorN(10, 20, 30, 40);
  Ulmara::CLogoTexture logo(&config, (dir + "/Company.bmp").c_str(), 3);

  logo.Render(); // not loaded: background only
  ASSERT_EQ(recorder.background.size(), 4u);
  EXPECT_TRUE(recorder.picture.empty());
  EXPECT_FLOAT_EQ(recorder.background[0].x, 1792.0f);
  EXPECT_FLOAT_EQ(recorder.background[3].y, 2304.0f);
  EXPECT_EQ(recorder.background[2].color[3], 40);

  logo.GetResource()->BeginLoad();
  logo.GetResource()->EndLoad();
  logo.Update(0.1f);
  logo.Render();
  ASSERT_EQ(recorder.picture.size(), 6u);
  const float left = 2048.0f - 0.296875f * 256.0f / 1.6f, right = 2048.0f + 0.296875f * 256.0f / 1.6f;
  const float top = 2048.0f - (0.014f + 0.296875f) * 256.0f, bottom = 2048.0f - (0.014f - 0.296875f) * 256.0f;
  const float umax = 19.0f / 31.0f, vmax = 9.0f / 15.0f;
  const float expected[6][4] = {{left, top, 0, vmax},       {left, bottom, 0, 0},       {right, bottom, umax, 0},
                                {right, bottom, umax, 0},   {right, top, umax, vmax},   {left, top, 0, vmax}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(recorder.picture[i].x, expected[i][0], 1e-3f) << i;
    EXPECT_NEAR(recorder.picture[i].y, expected[i][1], 1e-3f) << i;
    EXPECT_NEAR(recorder.picture[i].u, expected[i][2], 1e-6f) << i;
    EXPECT_NEAR(recorder.picture[i].v, expected[i][3], 1e-6f) << i;
    EXPECT_EQ(recorder.picture[i].color[3], 127) << i;
  }
}

TEST_F(LogoDrawing, ASpineLogoLoopsItsFirstAnimationInItsFirstSkinAndFadesWithTheLogo)
{
  SpineTest::WriteHero(dir);
  CLogoConfig config;
  Ulmara::CLogoSpineAnim logo(&config, (dir + "/hero.json").c_str(), 3);
  logo.Update(0.1f); // not loaded yet: timing only
  logo.GetResource()->BeginLoad();
  logo.GetResource()->EndLoad();
  logo.Update(0.05f);
  Ulmara::CSpineAnimation* animation = static_cast<Ulmara::CResourceSpineAnim*>(logo.GetResource())->GetAnimation();
  ASSERT_NE(animation, nullptr);
  const Platform::Spine::TrackEntry* entry = animation->GetState()->GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animation->Name(), "idle");
  EXPECT_TRUE(entry->loop);
  EXPECT_STREQ(animation->GetSkinNameCurrent(), "default");
  logo.Render();
  ASSERT_FALSE(spine.draws.empty());
  EXPECT_EQ(spine.draws[0].vertices[0].color[3], logo.GetAlpha());
  EXPECT_EQ(logo.GetAlpha(), 191);
}

// The start state shows its logos one after the other before moving on.
TEST_F(AppTest, TheStartStateShowsEachLogoForItsTimeAndSkipsOnRequest)
{
  TestState* game = AddState("Game");
  Queue(game->GetIndex());
  Ulmara::CAS_Start* start = app->GetStartState();
  start->AddLogo_Directory("First")->SetShowTime(0.5f);
  start->AddLogo_TexAnim("Second")->SetShowTime(0.25f);
  app->Init();
  ASSERT_EQ(start->GetLogos().size(), 2u);
  CLogoBase* first = start->GetLogos()[0].logo;
  CLogoBase* second = start->GetLogos()[1].logo;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(start->GetCurrentLogo(), first);

  PassWithDelta(0.1f);
  PassWithDelta(0.1f);
  start->SkipLogo(); // at 0.2 s: a full fade-out follows
  PassWithDelta(0.1f);
  EXPECT_NEAR(first->GetTimeLeft(), 0.2f, 1e-5f);
  PassWithDelta(0.1f);
  EXPECT_EQ(start->GetCurrentLogo(), first);
  PassWithDelta(0.1f);
  EXPECT_EQ(start->GetCurrentLogo(), second);
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(app->GetCurrent().index, app->GetStartIndex());
    PassWithDelta(0.1f);
  }
  EXPECT_EQ(start->GetCurrentLogo(), nullptr);
  RunUntilCurrent(game->GetIndex());
  EXPECT_TRUE(start->GetLogos().empty()); // leaving the state clears them
}

} // namespace
