/*
 * Tests the debug module wired by hand to an input module, a render module and a box font, inside
 * an open render frame. The fixture publishes the two modules through global pointers, which is
 * how the debug module finds them when it is initialised. The tests then look at what it leaves in
 * the scene layers and the input listeners, and drive updates, drawing and console input directly.
 * Teardown undoes this in reverse, with the debug module shut down while the globals are still
 * set.
 */
#include "Tests/Common/TestFont.h"
#include "Tests/Zarn/RenderTestSupport.h"

#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Debug/Console/ulConsole.h"
#include "Framework/Core/Debug/ulDebugModule.h"
#include "Framework/Core/Debug/ulDebugRenderers.h"
#include "Framework/Core/Debug/ulFpsCounter.h"
#include "Framework/Core/Debug/ulSystemInfoNode.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "ZarN/Font.h"
#include "ZarN/ZTimer.h"

#include <gtest/gtest.h>

using namespace Ulmara;

namespace {

class DebugModuleTest : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartEngine();
    // Drawing in the tests needs an open frame. If this fails, the rest of SetUp is skipped but
    // TearDown still runs.
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    m_font = LoadBoxFont(ContentDir(), "Box.fnt", true);
    Zarn::InitTimer();
    input.Init();
    g_pInputModule = &input;
    g_pRenderModule = &render;
    // Both modules keep a plain pointer, so the font has to be loaded before this and outlive
    // their use of it.
    debug.m_pFont = &font();
    render.m_pFont = &font();
  }
  void TearDown() override
  {
    // Runs after every test, including one that has already shut the module down and one that
    // never initialised it, so Shutdown must accept both.
    debug.Shutdown();
    g_pInputModule = nullptr;
    g_pRenderModule = nullptr;
    m_font.reset();
    // No frame is open if BeginFrame failed in SetUp.
    if (Zarn::Render::IsInFrame())
      Zarn::Render::EndFrame();
    RenderTest::TearDown();
  }

  CFont& font() { return *m_font; }
  std::unique_ptr<CFont> m_font;
  // Members are destroyed in reverse order, so debug goes before the render and input modules it
  // is attached to.
  CInputModule input;
  CRenderModule render;
  CDebugModule debug;
};

} // namespace

TEST_F(DebugModuleTest, InitPutsTheDebugNodeIntoDebugInfoAndRegistersTheRenderers)
{
  EXPECT_TRUE(debug.Init());
  // A second Init is refused and must add nothing, hence the single layer entry below.
  EXPECT_FALSE(debug.Init());
  const CSceneManager::SLayer* layer = render.GetSceneManager().FindLayer("DebugInfo");
  ASSERT_EQ(layer->entries.size(), 1u);
  EXPECT_EQ(layer->entries[0].node, debug.GetDebugNode());
  EXPECT_EQ(debug.GetDebugNode()->m_sName, "DebugNode");
  EXPECT_EQ(debug.GetDebugNode()->m_uFlags, 3u);
  EXPECT_NE(debug.GetRenderers()->Find("dbg_text_2d"), nullptr);
  EXPECT_NE(debug.GetRenderers()->Find("dbg_line"), nullptr);
  EXPECT_EQ(debug.GetFpsCounter()->m_uFlags, 5u); // counts, does not print

  // Drawing the scene draws the renderers and counts an FPS frame; update
  // empties the renderers.
  auto* texts = static_cast<Debug::CDR_Text2D*>(debug.GetRenderers()->Find("dbg_text_2d"));
  Debug::CDR_Text2D::SText text;
  text.text = "hello";
  text.x = text.y = 2048.0f; // on the screen
  texts->Add(text);
  debug.GetFpsCounter()->Update();
  // Adding a text only stores it; the font's bounds stay at -1 until the scene is drawn.
  EXPECT_EQ(font().m_fLeft, -1.0f); // nothing printed yet
  render.GetSceneManager().Render();
  EXPECT_GT(font().m_fRight, font().m_fLeft); // printed
  EXPECT_EQ(font().m_nGlyphVertices, 0);      // and drawn
  EXPECT_EQ(debug.GetFpsCounter()->m_iFrameCount, 1);
  // Records last until the next update rather than until they are drawn, so lasting text has to be
  // added again after each one.
  debug.Update();
  EXPECT_EQ(texts->GetCount(), 0);
}

TEST_F(DebugModuleTest, ShutdownRemovesExactlyItsOwnInputCallback)
{
  CMappedInput& mapped = *input.GetInput();
  // One listener on either side of the module's own, so removing the first, the last or all of
  // them would be noticed: 3 before Shutdown, 2 after.
  const int before = mapped.AddListener([](CMappedInput&) {});
  debug.Init();
  const int after = mapped.AddListener([](CMappedInput&) {});
  EXPECT_EQ(mapped.GetListenerCount(), 3u);
  const int own = debug.GetInputCallbackId();
  EXPECT_NE(own, before);
  EXPECT_NE(own, after);
  EXPECT_EQ(mapped.GetRecogniserCount(), 1u);
  EXPECT_NE(debug.GetRecogniser(), nullptr);
  debug.Shutdown();
  EXPECT_EQ(mapped.GetRecogniserCount(), 0u);
  EXPECT_EQ(mapped.GetListenerCount(), 2u);
  EXPECT_EQ(mapped.AddListener([](CMappedInput&) {}), own); // the freed slot
  EXPECT_TRUE(render.GetSceneManager().FindLayer("DebugInfo")->entries.empty());
}

TEST_F(DebugModuleTest, TheConsoleInputOpensAClosedConsole)
{
  debug.Init();
  CMappedInput& mapped = *input.GetInput();
  debug.OnInput(mapped); // no console: nothing happens
  auto* console = new Console(&font());
  debug.AttachConsole(console);
  // A console is attached but nothing was pressed, so it stays hidden.
  debug.OnInput(mapped);
  EXPECT_FALSE(console->GetWindowVisible());
  // Marks the console input as pressed in this frame without going through a device.
  mapped.m_framePressed[CDebugModule::kConsoleInputId] = 1.0f;
  debug.OnInput(mapped);
  EXPECT_TRUE(console->GetWindowVisible());
  EXPECT_TRUE(debug.IsConsoleOpen());
}

TEST_F(DebugModuleTest, TheSystemInfoNodeIsMadeOnceAndAddedAtEveryInit)
{
  ASSERT_TRUE(render.Init());
  CSystemInfoNode* node = render.GetSystemInfoNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(render.GetSceneManager().FindLayer("SystemInfo")->entries[0].node, node);

  // Empties the layers but leaves the node alive in the render module, so the next Init has to add
  // the same pointer again.
  render.GetSceneManager().ResetLayers(); // a state switch
  render.Shutdown();
  ASSERT_TRUE(render.Init());
  EXPECT_EQ(render.GetSystemInfoNode(), node);
  const CSceneManager::SLayer* layer = render.GetSceneManager().FindLayer("SystemInfo");
  ASSERT_EQ(layer->entries.size(), 1u);
  EXPECT_EQ(layer->entries[0].node, node);

  render.Shutdown();
  ASSERT_TRUE(render.Init()); // no second entry without a reset
  EXPECT_EQ(render.GetSceneManager().FindLayer("SystemInfo")->entries.size(), 1u);
}
