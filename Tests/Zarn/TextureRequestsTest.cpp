/*
 * Checks the queue that turns texture requests into textures and passes them to callbacks on the
 * engine thread. Request builds a heap request with a list of callbacks, QueueTextureRequest hands
 * it over, and ProcessTextureRequests creates the texture and runs Deliver, which records the call
 * in g_deliveries. That list is shared by all tests and has to be cleared before each one.
 * g_Engine.engineThread must name the calling thread, or the drain leaves the queue as it is.
 */
#include "Tests/Common/HeadlessDevice.h"
#include "Tests/Zarn/RenderTestSupport.h"

#include "Platform/Gfx/Device.h"
#include "ZarN/VideoMemory/ZVM_TextureRequests.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZRenderDevice.h"

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Zarn::VideoMemory;

struct SDelivery {
  int32_t value;
  CTextureBase* texture;
  void* user;
};
std::vector<SDelivery> g_deliveries;

void Deliver(int32_t value, CTextureBase* texture, void* user) { g_deliveries.push_back({value, texture, user}); }

CDataRGBA* SolidData()
{
  // Static, so the texel stays valid however long the data object refers to it.
  static const uint8_t kTexel[4] = {10, 20, 30, 255};
  return new CDataRGBA(const_cast<uint8_t*>(kTexel), false, 1, 1, 1, 1, false);
}

// The queue takes over the request and frees it with its data once it is handled, so no test
// deletes one.
STextureRequest* Request(const char* name, int group, int callbacks, bool busy = false)
{
  auto* request = new STextureRequest;
  request->groupId = group;
  request->busy = busy ? 1 : 0;
  request->name = name;
  request->data = SolidData();
  // Callbacks are pushed at the head, so counting down leaves the list in the order 1, 2, 3.
  for (int i = callbacks; i > 0; --i) {
    auto* callback = new STextureRequestCallback;
    callback->value = i;
    callback->function = Deliver;
    callback->user = request;
    callback->next = request->callbacks;
    request->callbacks = callback;
  }
  return request;
}

class TextureRequests : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::g_Engine.engineThread = std::this_thread::get_id();
    g_deliveries.clear();
  }
  void TearDown() override
  {
    ProcessTextureRequests(); // whatever is left, so nothing leaks
    // One texture can hold several references of group 1, three in the Icon test, hence the
    // repeated release before the count.
    ReleaseGroup(1);
    ReleaseGroup(1);
    ReleaseGroup(1);
    EXPECT_EQ(CountTextures(), 0);
    Zarn::g_Engine.engineThread = {};
  }

  HeadlessDevice m_device;
};

TEST_F(TextureRequests, EachCallbackGetsTheTextureWithOneReferenceOfTheGroup)
{
  QueueTextureRequest(Request("Icon", 1, 3));
  ProcessTextureRequests();
  ASSERT_EQ(g_deliveries.size(), 3u);
  CTexture* texture = FindTexture("Icon");
  ASSERT_NE(texture, nullptr);
  // One owner entry per callback lets every receiver give up its texture on its own.
  EXPECT_EQ(texture->owners, (std::vector<int32_t>{1, 1, 1}));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(g_deliveries[i].value, int32_t(i + 1)) << "callbacks run in list order";
    EXPECT_EQ(g_deliveries[i].texture, texture);
  }
  EXPECT_EQ(CountTextureRequests(), 0);
}

TEST_F(TextureRequests, ARequestWithoutCallbacksMakesNoTexture)
{
  // With no callback there is nobody to own the texture, so none is created and the request is
  // simply dropped.
  QueueTextureRequest(Request("Unwanted", 1, 0));
  ProcessTextureRequests();
  EXPECT_EQ(CountTextures(), 0);
  EXPECT_EQ(CountTextureRequests(), 0); // its data was freed with it (the sanitizer build checks)
}

TEST_F(TextureRequests, ABusyFirstRequestHoldsBackTheReadyOnes)
{
  // The pointer is kept to clear busy later. It stays valid because a busy request remains in the
  // queue.
  STextureRequest* first = Request("First", 1, 1, true);
  QueueTextureRequest(first);
  QueueTextureRequest(Request("Second", 1, 1));
  ProcessTextureRequests();
  EXPECT_TRUE(g_deliveries.empty());
  EXPECT_EQ(CountTextureRequests(), 2);

  first->busy = 0;
  ProcessTextureRequests();
  // One drain now delivers both, in the order they were queued; the ready second request never
  // overtook the first.
  ASSERT_EQ(g_deliveries.size(), 2u);
  EXPECT_EQ(g_deliveries[0].texture, FindTexture("First"));
  EXPECT_EQ(g_deliveries[1].texture, FindTexture("Second"));
}

TEST_F(TextureRequests, OnlyTheEngineThreadDrains)
{
  QueueTextureRequest(Request("Late", 1, 1));
  std::thread other([] { ProcessTextureRequests(); });
  // Joining first means the checks below can't race with the other thread.
  other.join();
  EXPECT_EQ(CountTextureRequests(), 1);
  EXPECT_TRUE(g_deliveries.empty());
  ProcessTextureRequests();
  EXPECT_EQ(g_deliveries.size(), 1u);
}

TEST_F(TextureRequests, RequestsQueuedOnAnotherThreadAreCreatedHere)
{
  // Any thread may queue; only the drain is tied to the engine thread.
  std::thread producer([] {
    for (const char* name : {"A", "B", "C"})
      QueueTextureRequest(Request(name, 1, 1));
  });
  producer.join();
  ProcessTextureRequests();
  ASSERT_EQ(g_deliveries.size(), 3u);
  EXPECT_EQ(g_deliveries[2].texture, FindTexture("C"));
}

class TextureRequestFrames : public RenderTest {};

TEST_F(TextureRequestFrames, TheFrameEndDrainsTheQueue)
{
  StartEngine();
  // This fixture doesn't share the setup of TextureRequests, so the thread and the delivery list
  // are prepared here.
  Zarn::g_Engine.engineThread = std::this_thread::get_id();
  g_deliveries.clear();
  QueueTextureRequest(Request("Framed", 1, 1));
  ASSERT_TRUE(Zarn::Render::BeginFrame());
  // Beginning a frame must leave the queue alone; the request waits for EndFrame.
  EXPECT_EQ(CountTextureRequests(), 1);
  Zarn::Render::EndFrame();
  EXPECT_EQ(CountTextureRequests(), 0);
  EXPECT_EQ(g_deliveries.size(), 1u);
  ReleaseGroup(1);
}

} // namespace
