/*
 * Logos are driven with chosen time steps, and the tests check the time left and the alpha that
 * follows from it. The first group steps logos alone, the second draws them into a small back
 * buffer, and the last runs them through the application's start state, one pass per step. A skip
 * or a hold is only a request that the next update acts on, so each test updates before it checks
 * the effect. Logos with a resource are loaded by hand through BeginLoad and then EndLoad.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/AppTestSupport.h"
#include "Tests/Framework/ResourceTestSupport.h"
#include "Tests/Framework/SpineTestSupport.h"

#include "Framework/Core/Application/ulAS_Start.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulLogo.h"
#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Tests/Zarn/RenderTestSupport.h"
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
  // The logo keeps a pointer to a configuration that the test owns, so the configuration is
  // declared first and outlives it.
  CLogoDirectory logo(&config);
  EXPECT_FLOAT_EQ(logo.GetTimeLeft(), 1.0f);
  EXPECT_EQ(logo.GetAlpha(), 0);
  // Alpha is the smaller of the two fade ratios times 255, rounded down. At 0.125 s it is 0.125 /
  // 0.2 * 255 = 159, and at 0.875 s the same 0.125 s is left, which gives 159 again. In between it
  // stays at 255.
  EXPECT_EQ(Alphas(logo, 0.125f, 8), (std::vector<int>{159, 255, 255, 255, 255, 255, 159, 0}));
  EXPECT_TRUE(logo.IsFinished());
  EXPECT_EQ(logo.GetResource(), nullptr);

  logo.Reset();
  // After the reset the fade starts from zero again: 0.15 / 0.2 * 255 = 191.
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
    // A step of zero length lets the logo act on the request without moving its time.
    logo.Update(0.0f);
    EXPECT_NEAR(logo.GetTimeLeft(), c.timeLeftAfter, 1e-5f) << c.skipAt;
    EXPECT_EQ(logo.GetAlpha(), c.alphaAfter) << c.skipAt;
    EXPECT_FALSE(logo.IsSkipRequested());
    // The small surplus covers float rounding, which could otherwise leave a trace of time and
    // keep the logo unfinished.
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
  // A request made too early is kept, not dropped, and the time runs on as usual.
  EXPECT_TRUE(logo.IsSkipRequested());
  EXPECT_NEAR(logo.GetTimeLeft(), 0.7f, 1e-5f);
  logo.Update(0.3f); // elapsed 0.6: honoured now
  EXPECT_FALSE(logo.IsSkipRequested());
  // The step is counted before the skip is applied: 0.4 s would be left after 0.6 s, and the skip
  // cuts that to the 0.2 s fade-out.
  EXPECT_NEAR(logo.GetTimeLeft(), 0.2f, 1e-5f);

  CLogoConfig fixed;
  fixed.SetAllowCancel(false);
  CLogoDirectory stubborn(&fixed);
  stubborn.Skip();
  stubborn.Update(0.5f);
  // Without permission the request stays pending and never shortens the time: half of the 1 s is
  // left.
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
  // The held step is refused as a whole. Time stays at 0.25 s and is not moved to the 0.2 s mark
  // where the fade begins.
  EXPECT_NEAR(logo.GetTimeLeft(), 0.25f, 1e-5f);
  EXPECT_EQ(logo.GetAlpha(), 255);
  EXPECT_FALSE(logo.IsFinished());
  logo.SetHold(false);
  logo.Update(0.1f);
  EXPECT_NEAR(logo.GetTimeLeft(), 0.15f, 1e-5f);
  // Once released, the same step is taken: 0.15 s left gives 0.15 / 0.2 * 255 = 191.
  EXPECT_EQ(logo.GetAlpha(), 191);
}

// Logos drawn by the engine into a 64 x 64 back buffer.
class LogoDrawing : public RenderTest {
protected:
  // The engine must run before a frame can begin, and the frame stays open so that tests can draw
  // and read pixels at once. The spine renderer is a global pointer to a member of this fixture,
  // so the teardown has to clear it.
  void SetUp() override
  {
    RenderTest::SetUp();
    StartEngine();
    m_disk = std::make_unique<ScopedDiskVolume>();
    Ulmara::SetSpineRenderer(&spine);
    // The directory carries the test's name, so tests do not find each other's files.
    dir = MakeTestDir(std::string("UlLogo") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    Zarn::Render::ClearRenderTarget();
    Zarn::Render::g_RenderState.depthTest = false;
  }
  void TearDown() override
  {
    // A test may have ended its frame itself, so the frame is closed only if it is still open.
    if (Zarn::Render::IsInFrame())
      Zarn::Render::EndFrame();
    Ulmara::SetSpineRenderer(nullptr);
    m_disk.reset();
    // The test body's logos are destroyed by now, so a texture still counted here would be one
    // that a logo failed to release.
    EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0);
    RenderTest::TearDown();
  }

  std::unique_ptr<ScopedDiskVolume> m_disk;
  SpineTest::DrawRecorder spine;
  std::string dir;
};

TEST_F(LogoDrawing, ATextureLogoDrawsItsBackgroundThenItsPicture)
{
  Tools::SImage image(20, 10);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = 255;
    image.rgba[i + 3] = 255;
  }
  std::string error;
  ASSERT_TRUE(Tools::WriteFileBytes(dir + "/Company.bmp", Tools::MakeBmp(image, 32), error)) << error;
  CLogoConfig config;
  config.SetBackgroundColorN(10, 20, 30, 255);
  {
    Ulmara::CLogoTexture logo(&config, (dir + "/Company.bmp").c_str(), 3);
    logo.Render(); // not loaded yet: the background alone
    // Alpha is still 0 before the first update, yet the background has its full colour: it does
    // not fade with the logo.
    EXPECT_EQ(Pixel(1, 1), Rgba(10, 20, 30, 255));
    EXPECT_EQ(Pixel(32, 32), Rgba(10, 20, 30, 255));

    logo.GetResource()->BeginLoad();
    logo.GetResource()->EndLoad();
    // Half a second lies past the 0.2 s fade-in, so the picture is drawn at full alpha and its red
    // replaces the background.
    logo.Update(0.5f);
    logo.Render();
    EXPECT_EQ(Pixel(32, 32), Rgba(255, 0, 0, 255));
    EXPECT_EQ(Pixel(1, 1), Rgba(10, 20, 30, 255));
    EXPECT_EQ(Pixel(32, 2), Rgba(10, 20, 30, 255)); // above the picture
    // The frame ends and the drawing state drops its texture pointer before the logo goes out of
    // scope and releases the texture.
    Zarn::Render::EndFrame();
    Zarn::SimpleGeometry::g_State.texture = nullptr;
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
  // The time passed before loading counts too: 0.1 + 0.05 = 0.15 s gives the alpha of 191 checked
  // at the end.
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
  EXPECT_EQ(spine.draws[0].vertices[0].a, logo.GetAlpha());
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
  // The logos are only described until now; after Init each entry holds a logo object.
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
  // A show time of 0.25 s needs three passes of 0.1 s, and the start state must be current before
  // each of them.
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(app->GetCurrent().index, app->GetStartIndex());
    PassWithDelta(0.1f);
  }
  EXPECT_EQ(start->GetCurrentLogo(), nullptr);
  RunUntilCurrent(game->GetIndex());
  EXPECT_TRUE(start->GetLogos().empty()); // leaving the state clears them
}

} // namespace

namespace {

// Each frame of the start state shows the current logo over the scene.
TEST_F(AppTest, FramesOfTheStartStateShowTheCurrentLogo)
{
  TestState* game = AddState("Game");
  Queue(game->GetIndex());
  Ulmara::CAS_Start* start = app->GetStartState();
  start->AddLogo_Directory("First")->SetBackgroundColorN(200, 100, 50, 255);
  start->AddLogo_Directory("Second")->SetBackgroundColorN(0, 0, 255, 255);
  app->Init();
  const auto centre = [&] {
    // The byte offset of the middle pixel: row 360 with 1280 pixels a row, column 640, four bytes
    // each.
    const uint8_t* p = &presenter.Pixels()[4 * (360 * 1280 + 640)];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  PassWithDelta(0.1f);
  EXPECT_EQ(centre(), (std::vector<int>{200, 100, 50, 255}));
  // Eleven passes make 1.1 s, past the first logo's 1 s and into the second. Twelve more reach 2.3
  // s, when both are over.
  for (int pass = 0; pass < 10; ++pass)
    PassWithDelta(0.1f);
  EXPECT_EQ(centre(), (std::vector<int>{0, 0, 255, 255}));
  for (int pass = 0; pass < 12; ++pass)
    PassWithDelta(0.1f);
  ASSERT_EQ(app->GetCurrent().index, game->GetIndex());
  EXPECT_EQ(centre(), (std::vector<int>{0, 0, 0, 255})); // cleared, no logo
}

} // namespace

namespace {

// The last logo waits, unskippable, for the work its flags name; the start
// state itself always waits for loading before it moves on.
TEST_F(AppTest, TheLastLogoHoldsOnlyForTheWorkItsFlagsName)
{
  TestState* game = AddState("Game");
  Queue(game->GetIndex());
  for (unsigned flags : {0u, unsigned(Ulmara::StartFlag_PreloadResources), unsigned(Ulmara::StartFlag_WaitForSave)}) {
    SCOPED_TRACE(flags);
    // The framework has set up the fixture for the first round only. Later rounds rebuild it, and
    // the old game state pointer must be fetched anew.
    if (flags) {
      AppTest::TearDown();
      AppTest::SetUp();
      game = AddState("Game");
      Queue(game->GetIndex());
    }
    Ulmara::CAS_Start* start = app->GetStartState();
    start->SetFlags(flags);
    start->AddLogo_Directory("Only")->SetShowTime(0.5f);
    app->Init();
    CLogoBase* logo = start->GetCurrentLogo();
    Gate gate;
    // The resource sits behind the closed gate, which keeps the loader busy until the test opens
    // it. It lives on the stack, so the loader has to be idle before the round ends.
    ProbeResource busy("Busy", nullptr, false);
    busy.gate = &gate;
    Ulmara::CResourceManager::GetInstance()->GetAsyncLoader()->Enqueue(&busy);

    // Three passes leave 0.2 s of the 0.5 s, and the next step would enter the fade-out. Five more
    // would end a logo that nothing holds.
    for (int pass = 0; pass < 3; ++pass)
      PassWithDelta(0.1f);
    start->SkipLogo();
    for (int pass = 0; pass < 5; ++pass)
      PassWithDelta(0.1f);
    if (flags == Ulmara::StartFlag_PreloadResources) {
      EXPECT_EQ(start->GetCurrentLogo(), logo);
      EXPECT_GT(logo->GetTimeLeft(), 0.19f); // stopped before its fade-out, the skip refused
    } else {
      EXPECT_EQ(start->GetCurrentLogo(), nullptr);
    }
    // In every round the loader is still busy, so the start state stays current even where its
    // logo has ended.
    EXPECT_EQ(app->GetCurrent().index, app->GetStartIndex());

    gate.Open();
    RunUntilResourcesIdle();
    // With the loader idle, a held logo still needs two passes for its 0.2 s fade-out before the
    // state can change.
    for (int pass = 0; pass < 6; ++pass)
      PassWithDelta(0.1f);
    EXPECT_EQ(app->GetCurrent().index, game->GetIndex());
  }
}

} // namespace
