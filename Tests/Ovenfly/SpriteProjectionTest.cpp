#include "Tests/Common/AppTestSupport.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Game/ovUserEvents.h"
#include "ZarN/ZRenderDevice.h"

namespace {

constexpr int kResolutionChanged = int(Ovenfly::EUserEventType::ResolutionChanged);

float NarrowedX() { return Ovenfly::GetSpriteProjection().m[0][0]; }

// The sprite projection in a running application on a 1280 x 720 back buffer.
class SpriteProjection : public AppTest {};

TEST_F(SpriteProjection, FollowsResolutionChangedNotAResizeAlone)
{
  app->Init();
  EXPECT_FLOAT_EQ(NarrowedX(), 720.0f / 1280.0f);
  EXPECT_TRUE(app->GetDispatcher()->HasSubscribers(kResolutionChanged));

  Zarn::g_Device.pendingWidth = 1024;
  Zarn::g_Device.pendingHeight = 768;
  ASSERT_TRUE(app->RunPass());
  ASSERT_EQ(Zarn::g_Device.backBufferWidth, 1024);
  EXPECT_FLOAT_EQ(NarrowedX(), 720.0f / 1280.0f) << "the resize alone leaves it";

  app->GetDispatcher()->Send(kResolutionChanged);
  EXPECT_FLOAT_EQ(NarrowedX(), 0.75f);
  const Zarn::M4& m = Ovenfly::GetSpriteProjection();
  for (int row = 0; row < 4; ++row)
    for (int column = row == 0 ? 1 : 0; column < 4; ++column)
      EXPECT_FLOAT_EQ(m.m[row][column], row == column ? 1.0f : 0.0f) << row << ", " << column;
}

// The application deletes its dispatcher with the handlers in it: the
// projection must never reach that dispatcher again, neither when the next
// application starts nor at exit (the sanitizer build reports any use).
TEST_F(SpriteProjection, LeavesAShutDownApplicationAloneAndFollowsTheNext)
{
  NarrowedX();
  ASSERT_TRUE(app->GetDispatcher()->HasSubscribers(kResolutionChanged));
  delete app;
  app = nullptr;
  NarrowedX();

  app = new Ulmara::CApplication();
  EXPECT_FLOAT_EQ(NarrowedX(), 720.0f / 1280.0f);
  EXPECT_TRUE(app->GetDispatcher()->HasSubscribers(kResolutionChanged));
  Zarn::g_Device.pendingWidth = 1024;
  Zarn::g_Device.pendingHeight = 768;
  Zarn::ResizeBuffers();
  EXPECT_FLOAT_EQ(NarrowedX(), 720.0f / 1280.0f);
  app->GetDispatcher()->Send(kResolutionChanged);
  EXPECT_FLOAT_EQ(NarrowedX(), 0.75f);
}

// Drawing without an application (the engine's own screens, tests) takes
// the back buffer as it is when the application it followed has gone.
TEST_F(SpriteProjection, WithTheApplicationGoneItTakesTheBackBufferAsItIs)
{
  Zarn::g_Device.pendingWidth = 1024;
  Zarn::g_Device.pendingHeight = 768;
  Zarn::ResizeBuffers();
  NarrowedX();
  app->GetDispatcher()->Send(kResolutionChanged);
  ASSERT_FLOAT_EQ(NarrowedX(), 0.75f);
  delete app;
  app = nullptr;

  Zarn::g_Device.pendingWidth = 1280;
  Zarn::g_Device.pendingHeight = 720;
  Zarn::ResizeBuffers();
  EXPECT_FLOAT_EQ(NarrowedX(), 720.0f / 1280.0f);
}

} // namespace
