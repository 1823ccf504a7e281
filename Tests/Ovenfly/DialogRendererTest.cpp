/*
 * Checks how the dialog renderer draws the open stack and how its blur node fades, captures the
 * screen and lets the capture go. Tests push dialogs onto m_openStack; RefreshBlur turns that
 * stack into blur targets, Update moves the blur towards them, and Render draws the captured
 * picture and the dialogs. The first tests set the blur's fields directly and need no pixels,
 * while the BlurPixels fixture loads a shader and reads back a 64 x 64 screen. Short tests of the
 * button and customer renderers close the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulResourceShader.h"
#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Resources/Texture/ulResourceRenderTarget.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovButtonRenderer.h"
#include "Src/Dialogs/Kit/ovCustomersRenderer.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/Kit/ovScreenBlurShaderNode.h"
#include "Src/Dialogs/Kit/ovBaseNode.h"
#include "Tests/Ovenfly/SpriteScreen.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "Platform/Gfx/Resources.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace Ovenfly;

// Notes its drawing in the shared list.
class DrawnDialog : public CBaseDialogNode {
public:
  // The game pointer is null, so these dialogs can be used just where no game data is needed.
  DrawnDialog(std::vector<std::string>& drawn, const char* name, int kind, bool below)
      : CBaseDialogNode(name, kind, nullptr), drawn(drawn), below(below)
  {
  }
  bool ShowsDialogBelow() override { return below; }
  // Drawing notes the bare name while OnOpen and Update add a prefix, so one list can hold all
  // three and still tell them apart.
  void Render() override { drawn.push_back(m_szNodeName); }
  void OnOpen() override { drawn.push_back(std::string("open ") + m_szNodeName); }
  void Update(float) override { drawn.push_back(std::string("update ") + m_szNodeName); }

  std::vector<std::string>& drawn;
  bool below;
};

// Keeps each request in order: the last entry is the state asked for most recently, and an empty
// list means that no request was made.
struct LayerNotes : ISceneLayerSwitch {
  void ShowSceneLayers(bool shown) override { calls.push_back(shown); }
  std::vector<bool> calls;
};

TEST(DialogRenderers, TheCaptureTakesTheDialogsBeneathTheTopAsTheyAnswer)
{
  // The first, fifth and last rows differ only in the flags. With all answers false, a pending
  // capture draws Middle and Top, no capture draws Top alone, and a capture in exclusive mode
  // draws Top alone again.
  const struct {
    bool pending;
    bool exclusive;
    bool below[3]; // bottom, middle, top
    std::vector<std::string> drawn;
  } cases[] = {
      {true, false, {false, false, false}, {"Middle", "Top"}},
      {true, false, {false, false, true}, {"Middle", "Top"}},
      {true, false, {false, true, false}, {"Bottom", "Middle", "Top"}},
      {true, false, {true, true, true}, {"Top"}},
      {false, false, {false, false, false}, {"Top"}},
      {false, true, {false, false, true}, {"Middle", "Top"}},
      {true, true, {false, false, false}, {"Top"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> drawn;
    // Declared before the renderer, so the dialogs outlive the plain pointers in its stack.
    DrawnDialog bottom(drawn, "Bottom", 10, c.below[0]), middle(drawn, "Middle", 19, c.below[1]),
        top(drawn, "Top", 26, c.below[2]);
    CDialogRenderer renderer;
    EXPECT_EQ(renderer.m_sName, "DialogRenderer");
    for (CBaseDialogNode* dialog : {&bottom, &middle, &top})
      renderer.m_openStack.PushBack(dialog);
    renderer.m_bExclusive = c.exclusive;
    // Set directly, without RefreshBlur, so that a row tests nothing but the choice Render makes.
    renderer.m_pBlur->m_bCapturePending = c.pending;
    renderer.Render();
    // A failure prints the row as five digits: the second row, for example, reads 10001.
    EXPECT_EQ(drawn, c.drawn) << c.pending << c.exclusive << c.below[0] << c.below[1] << c.below[2];
  }
}

TEST(DialogRenderers, AnswersWhichDialogsAreOpenAndOnTop)
{
  std::vector<std::string> drawn;
  DrawnDialog bottom(drawn, "Bottom", 10, false), top(drawn, "Top", 26, false);
  CDialogRenderer renderer;
  // Kind 0 is included so that an empty stack isn't mistaken for a dialog whose kind is 0.
  for (int kind : {0, 10, 26})
    EXPECT_FALSE(renderer.IsTopDialog(kind) || renderer.IsDialogOpen(kind));
  renderer.Render();
  EXPECT_TRUE(drawn.empty());
  renderer.m_openStack.PushBack(&bottom);
  renderer.m_openStack.PushBack(&top);
  EXPECT_TRUE(renderer.IsDialogOpen(10));
  EXPECT_FALSE(renderer.IsTopDialog(10));
  EXPECT_TRUE(renderer.IsTopDialog(26));
  // UpdateDialogs reaches the top dialog alone, whereas Update calls OnOpen on the whole stack
  // from the bottom up.
  renderer.UpdateDialogs(0.1f);
  renderer.Update();
  EXPECT_EQ(drawn, (std::vector<std::string>{"update Top", "open Bottom", "open Top"}));
}

TEST(DialogRenderers, TheBlurFollowsTheOpenDialogs)
{
  std::vector<std::string> drawn;
  DrawnDialog top(drawn, "Top", 26, false);
  // The hole's centre is the zone's centre plus the dialog's offset, so y becomes 0.0 + 0.2 = 0.2;
  // the size is passed on unchanged.
  top.m_hiddenZoneCenter = {0.1f, 0.0f};
  top.m_hiddenZoneSize = {0.5f, 0.5f};
  top.m_offset = {0.0f, 0.2f};
  CDialogRenderer renderer;
  LayerNotes layers;
  CScreenBlurShaderNode& blur = *renderer.m_pBlur;
  blur.m_pLayerSwitch = &layers;
  // Only the renderer draws it: no scene manager can hold it.
  static_assert(!std::is_base_of_v<Ulmara::ISceneNode, CScreenBlurShaderNode>);
  renderer.m_openStack.PushBack(&top);
  renderer.RefreshBlur();
  EXPECT_TRUE(blur.m_bBlurOn);
  EXPECT_TRUE(blur.m_bCapturePending);
  EXPECT_FLOAT_EQ(blur.m_holeCenter.y, 0.2f);
  EXPECT_FLOAT_EQ(blur.m_holeSize.x, 0.5f);
  EXPECT_EQ(renderer.m_iLastOpenCount, 1);
  // Cleared by hand, so that a true value further down can come only from a new request.
  blur.m_bCapturePending = false;
  renderer.RefreshBlur();
  EXPECT_FALSE(blur.m_bCapturePending) << "the same count asks for no new capture";
  // Forces a new capture although the number of open dialogs is the same. The request is used up
  // by a single refresh.
  renderer.m_bRefreshRequested = true;
  renderer.RefreshBlur();
  EXPECT_TRUE(blur.m_bCapturePending);
  EXPECT_FALSE(renderer.m_bRefreshRequested);

  renderer.m_openStack.Clear();
  // The stack is empty now, so exclusive mode alone keeps the blur on, and it goes off once that
  // ends too.
  renderer.m_bExclusive = true;
  renderer.RefreshBlur();
  EXPECT_TRUE(blur.m_bBlurOn) << "exclusive mode keeps it";
  renderer.m_bExclusive = false;
  renderer.RefreshBlur();
  EXPECT_FALSE(blur.m_bBlurOn);
}

TEST(ScreenBlur, AmountAndShadeMoveTowardsTheirTargets)
{
  CScreenBlurShaderNode blur(nullptr, nullptr);
  LayerNotes layers;
  blur.m_pLayerSwitch = &layers;
  blur.SetBlurEnabled(true);
  EXPECT_FLOAT_EQ(blur.m_fShadeTarget, 255.0f) << "without a screen shade, the alpha of a new one";
  EXPECT_TRUE(blur.m_bCapturePending);
  blur.m_bCapturePending = false;
  // Repeating the current state must not ask for a capture, or a caller that repeats it would
  // never let the picture settle.
  blur.SetBlurEnabled(true);
  EXPECT_FALSE(blur.m_bCapturePending) << "twice changes nothing";

  // The tiny time step can't cover the missing 0.05 by itself, so this checks that a value close
  // to its target is set exactly to it. A picture already taken stays valid then.
  blur.m_fBlurAmount = 3.95f;
  blur.m_bCaptured = true;
  blur.Update(0.001f);
  EXPECT_EQ(blur.m_fBlurAmount, 4.0f);
  EXPECT_TRUE(blur.m_bCaptured);
  // The expected values fit a step of the remaining distance times 4 times the seconds: 2.0 + (4.0
  // - 2.0) * 4 * 0.1 = 2.8. While the amount is still moving, the taken picture is out of date and
  // m_bCaptured is dropped.
  blur.m_fBlurAmount = 2.0f;
  blur.Update(0.1f);
  EXPECT_FLOAT_EQ(blur.m_fBlurAmount, 2.8f);
  EXPECT_FALSE(blur.m_bCaptured);
  EXPECT_GT(blur.m_fShadeAlpha, 25.0f) << "fading in";
  EXPECT_LT(blur.m_fShadeAlpha, 255.0f);

  blur.SetBlurEnabled(false);
  // Marks the layers as hidden, since no request is sent for layers that are already shown.
  blur.m_bSceneLayersShown = false;
  blur.m_fBlurAmount = 0.09f;
  // 0.09 is close enough to the target to be set to exactly 0.0, which is the moment the scene has
  // to come back.
  blur.Update(0.01f);
  EXPECT_EQ(blur.m_fBlurAmount, 0.0f);
  EXPECT_EQ(layers.calls.back(), true) << "the decayed blur shows the layers again";

  // Instant: the targets at once.
  CScreenBlurShaderNode instant(nullptr, nullptr);
  instant.m_pLayerSwitch = &layers;
  // Has to be set before SetBlurEnabled, which jumps to the targets itself instead of leaving them
  // to Update.
  instant.m_bInstant = true;
  instant.SetBlurEnabled(true);
  EXPECT_EQ(instant.m_fBlurAmount, 4.0f);
  EXPECT_EQ(instant.m_fShadeAlpha, 255.0f);
  EXPECT_FALSE(instant.m_bCapturePending);
  // Set by hand to prove that switching the blur off also drops the picture.
  instant.m_bCaptured = true;
  instant.SetBlurEnabled(false);
  EXPECT_EQ(instant.m_fBlurAmount, 0.0f);
  EXPECT_EQ(instant.m_fShadeAlpha, 0.0f);
  EXPECT_FALSE(instant.m_bCaptured);
  // A long update afterwards must not start a fade from old values.
  instant.Update(1.0f);
  EXPECT_EQ(instant.m_fBlurAmount, 0.0f);
}

TEST(ScreenBlur, CapturesAskForTheSceneLayers)
{
  CScreenBlurShaderNode blur(nullptr, nullptr);
  LayerNotes layers;
  blur.m_pLayerSwitch = &layers;
  // False asks for a new capture, which needs the scene layers visible; they still are, so no
  // request goes out.
  blur.CaptureScreen(false);
  EXPECT_TRUE(blur.m_bCapturePending);
  EXPECT_TRUE(layers.calls.empty()) << "already shown";
  // True ends the capture: the pending flag is cleared and the layers are hidden. The next call
  // with false therefore does have to ask for them.
  blur.CaptureScreen(true);
  EXPECT_FALSE(blur.m_bCapturePending);
  EXPECT_EQ(layers.calls, std::vector<bool>{false});
  blur.CaptureScreen(false);
  EXPECT_EQ(layers.calls, (std::vector<bool>{false, true}));
}

// The blur over the real "BlurShader" and the shared screen texture on a
// 64 x 64 headless screen.
class BlurPixels : public RenderTest {
protected:
  // The order counts: the files are written and the interface and loaders registered before the
  // resource list that uses them is added. A failed assertion here keeps the test body from
  // running.
  void SetUp() override
  {
    RenderTest::SetUp();
    StartFrame();
    screen.Start(ContentDir());
    using Platform::Gfx::ProgramStage;
    const std::filesystem::path root(ContentDir());
    SimpleShaderTest::WriteFile(root / "System/Configs/Blur.res",
                                "<Resources><Directory Path='System' ExplicitDir='False'>"
                                "<Shader Name='BlurShader' FileName='Blur'/></Directory></Resources>");
    // The ClassName must match the name given to RegisterInterface below, and the PixelShader path
    // the program file written next.
    SimpleShaderTest::WriteFile(root / "System/Shaders/Blur.shcfg",
                                "<Shader><VertexShader Path='Shader_Simple_VS.cso'/>"
                                "<PixelShader Path='BlurShader_PS.cso'/>"
                                "<ShaderInterface ClassName='VS_mat_PS_tex_3f'/></Shader>");
    SimpleShaderTest::WriteProgram(root / "System/Shaders/BlurShader_PS.cso", ProgramStage::Pixel, "BlurShader_PS");
    auto* shaders = static_cast<Ulmara::CResourceShader::CLoader*>(screen.manager->GetLoader("Shader"));
    shaders->RegisterInterface("VS_mat_PS_tex_3f",
                               new Ulmara::ShaderInterface_VS_mat_PS_tex_3f(new Ulmara::TexturedVertexConfig()));
    screen.manager->AddLoader(new Ulmara::CResourceRenderTarget::CLoader(Zarn::VideoMemory::AllocateTextureGroup()));
    screen.manager->AddResourceList("System/Configs/Blur.res", "System");
    Ulmara::CResourceBase* shader = screen.manager->FindResource("BlurShader");
    ASSERT_NE(shader, nullptr);
    // Loaded here, before a test creates a renderer, because the blur node is expected to hold the
    // shader as soon as it exists.
    Ulmara::CResourceManager::Request(shader, false);
    screen.manager->LoadRequested();
    ASSERT_TRUE(shader->IsLoaded());
  }
  void TearDown() override
  {
    screen.Stop();
    RenderTest::TearDown();
  }
  // A red screen with a white square in its centre.
  static void DrawScene()
  {
    Zarn::Render::ClearRenderTarget();
    // The coordinates are centred on 2048 with 8 units to a pixel: 512 units span the 64 pixels,
    // and the white square's 32 units make 4 pixels, 30 to 33.
    Ulmara::DrawScreenQuad(1792, 1792, 2304, 2304, Ulmara::PackRGBA(255, 0, 0, 255));
    Ulmara::DrawScreenQuad(2032, 2032, 2064, 2064, ~0u);
  }
  static uint32_t Red(int x, int y) { return Pixel(x, y) & 0xFF; }
  // The shift binds before the mask, so this takes the second byte. Green tells the white square
  // from the red around it, as both have full red.
  static uint32_t Green(int x, int y) { return Pixel(x, y) >> 8 & 0xFF; }

  SpriteScreen screen;
};

TEST_F(BlurPixels, TheFinishedPictureStandsInForTheSceneAroundTheHiddenZone)
{
  std::vector<std::string> drawn;
  DrawnDialog top(drawn, "Top", 26, false);
  top.m_hiddenZoneSize = {1.0f, 1.0f}; // pixels 16 to 48
  CDialogRenderer renderer;
  CScreenBlurShaderNode& blur = *renderer.m_pBlur;
  // Without shader and texture there is no blurred picture, and the pixel checks below would mean
  // nothing.
  ASSERT_NE(blur.m_pBlurShader, nullptr);
  ASSERT_NE(blur.m_pCaptureTexture, nullptr);
  LayerNotes layers;
  blur.m_pLayerSwitch = &layers;
  renderer.m_openStack.PushBack(&top);
  renderer.RefreshBlur();
  // Must follow RefreshBlur, which sets the shade's target when it switches the blur on.
  blur.m_fShadeTarget = 0.0f; // no shade over the pixels

  // A first, weak blur: the white square spreads a little.
  blur.Update(0.05f);
  // From 0 the step is 4.0 * 4 * 0.05 = 0.8. Below 4.0 the picture isn't kept, so the scene is
  // drawn again for the next frame.
  EXPECT_FLOAT_EQ(blur.m_fBlurAmount, 0.8f);
  DrawScene();
  renderer.Render();
  EXPECT_FALSE(blur.m_bCaptured);
  EXPECT_EQ(layers.calls, std::vector<bool>{false});
  // The first probe lies in the white square, the second four pixels to its left. Both are inside
  // the hidden zone, which is still filled while the blur grows; the hole stays empty only once
  // the picture is kept.
  EXPECT_GT(Green(31, 32), 200u);
  EXPECT_EQ(Green(26, 30), 0u);

  // The last step reaches 4.0: blurred wider, then kept.
  blur.Update(0.25f);
  // The remaining distance is 3.2, and 0.8 + 3.2 * 4 * 0.25 = 4.0, so this one step finishes the
  // blur.
  EXPECT_EQ(blur.m_fBlurAmount, 4.0f);
  DrawScene();
  renderer.Render();
  EXPECT_TRUE(blur.m_bCaptured);
  EXPECT_GT(Green(26, 30), 0u) << "wider than the weak blur";
  // The wide blur spreads the small square so thinly that even a pixel inside it falls below half
  // brightness.
  EXPECT_LT(Green(31, 30), 128u);

  // From now on the scene is not drawn: the bands show the picture around
  // the hole, which stays as the frame left it.
  Zarn::Render::ClearRenderTarget();
  renderer.Render();
  // DrawScene wasn't called for this frame, so any red must come from the kept picture. The hole
  // spans pixels 16 to 48 both ways: (32,20) and (20,44) lie in it, (10,32) lies to its left.
  EXPECT_EQ(Red(4, 4), 255u);
  EXPECT_EQ(Red(60, 60), 255u);
  EXPECT_EQ(Red(32, 20), 0u) << "inside the hidden zone";
  EXPECT_EQ(Red(20, 44), 0u);
  EXPECT_EQ(Red(10, 32), 255u);
  EXPECT_EQ(drawn, (std::vector<std::string>{"Top", "Top", "Top"}));

  // The shade darkens all of it, never at 0.1 or below.
  blur.m_fShadeAlpha = 0.1f;
  Zarn::Render::ClearRenderTarget();
  renderer.Render();
  EXPECT_EQ(Red(4, 4), 255u);
  // An alpha of 128 takes away about half: 255 * (1 - 128 / 255) = 127. The bounds of 100 and 160
  // leave room for rounding.
  blur.m_fShadeAlpha = 128.0f;
  Zarn::Render::ClearRenderTarget();
  renderer.Render();
  EXPECT_LT(Red(4, 4), 160u);
  EXPECT_GT(Red(4, 4), 100u);
}

// Pages of the texels in memory, of those wholly inside them.
size_t ResidentTexelPages(const uint32_t* texels, size_t count)
{
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(texels), end = begin + count * sizeof(uint32_t);
  // Rounds the start up and the end down to whole pages, as mincore needs an aligned start and a
  // shared edge page would count foreign memory. With pages of 4096, 5000 to 20000 becomes 8192 to
  // 16384, two pages.
  const uintptr_t first = (begin + page - 1) / page * page, last = end / page * page;
  // The comparison comes before the subtraction, which would wrap around for a range too small to
  // hold a whole page.
  std::vector<unsigned char> resident(last > first ? (last - first) / page : 0);
  // A failed call also gives 0, so a caller needs a count above 0 from before the release to
  // compare with.
  if (resident.empty() || mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0)
    return 0;
  // Only the lowest bit of each byte says whether the page is in memory.
  return size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

// Once the last dialog has closed and the blur has faded out, the capture
// gives its memory back; the next dialog captures the screen anew.
TEST_F(BlurPixels, TheCaptureGivesItsMemoryBackOnceTheBlurHasFadedOut)
{
  std::vector<std::string> drawn;
  DrawnDialog top(drawn, "Top", 26, false);
  top.m_hiddenZoneSize = {1.0f, 1.0f};
  CDialogRenderer renderer;
  CScreenBlurShaderNode& blur = *renderer.m_pBlur;
  auto* capture = dynamic_cast<Zarn::VideoMemory::CTexture*>(blur.m_pCaptureTexture);
  ASSERT_TRUE(capture && capture->GetTexture());
  LayerNotes layers;
  blur.m_pLayerSwitch = &layers;
  // Opened as the finished picture's test opens it: the blur reaches 4.0
  // in two steps, then is kept.
  auto open = [&] {
    // Pushes the same dialog each time, so the stack has to be cleared before a second call.
    renderer.m_openStack.PushBack(&top);
    renderer.RefreshBlur();
    blur.m_fShadeTarget = 0.0f;
    for (float seconds : {0.05f, 0.25f}) {
      blur.Update(seconds);
      DrawScene();
      renderer.Render();
    }
  };
  open();
  ASSERT_TRUE(blur.m_bCaptured);
  const Platform::Gfx::Texture& texture = *capture->GetTexture();
  // Read once and used again after the fade, so the test relies on the texels keeping their
  // address while their pages are given back.
  const uint32_t* texels = texture.StoredTexels();
  const size_t count = size_t(texture.StoredWidth()) * size_t(texture.StoredHeight());
  const size_t pages = ResidentTexelPages(texels, count);
  ASSERT_GT(pages, 0u);

  renderer.m_openStack.Clear();
  renderer.RefreshBlur();
  blur.Update(0.1f); // fading: the capture is still drawn
  // One step leaves 4.0 - 4.0 * 4 * 0.1 = 2.4, so the picture is still needed and its page count
  // has to be unchanged.
  EXPECT_GT(blur.m_fBlurAmount, 0.0f);
  Zarn::Render::ClearRenderTarget();
  renderer.Render();
  EXPECT_EQ(ResidentTexelPages(texels, count), pages);
  // Each round leaves 60 percent of the amount, and a value near 0 is set to exactly 0.0, well
  // within 20 rounds. The limit keeps a blur that never gets there from hanging the test.
  for (int i = 0; i < 20 && blur.m_fBlurAmount > 0.0f; ++i)
    blur.Update(0.1f);
  ASSERT_EQ(blur.m_fBlurAmount, 0.0f);
  EXPECT_EQ(ResidentTexelPages(texels, count), 0u) << "the faded capture kept its memory";

  open();
  ASSERT_TRUE(blur.m_bCaptured);
  Zarn::Render::ClearRenderTarget();
  renderer.Render();
  // The memory was given back, so this red can't be left over from the first picture.
  EXPECT_EQ(Red(4, 4), 255u) << "the next dialog stands on a capture of the screen";
  EXPECT_EQ(Red(32, 20), 0u);
  renderer.m_openStack.Clear();
}

TEST(ButtonRenderers, DrawTheListAndForgetItEachUpdate)
{
  CButtonRenderer renderer;
  EXPECT_EQ(renderer.m_sName, "ButtonRenderer");
  EXPECT_EQ(renderer.m_uFlags, 3u);
  CButtonNode button("Task");
  // The list holds for one frame: Update empties it after drawing, so a button that should stay
  // visible has to be added again. The button lives on the stack here, so emptying must not free
  // it.
  renderer.m_buttons.PushBack(&button);
  renderer.Render();
  renderer.Update();
  EXPECT_EQ(renderer.m_buttons.count, 0);
}

// Counts its draws, which lets the test see that a listed customer was drawn without any pixels.
class CountedNode : public CBaseNode {
public:
  CountedNode() : CBaseNode("Customer") {}
  void Render() override { ++renders; }
  int renders = 0;
};

TEST(CustomersRenderers, DrawEveryListedCustomer)
{
  CCustomersRenderer::Delegate delegate;
  CountedNode first, second;
  delegate.m_customers.PushBack(&first);
  delegate.m_customers.PushBack(&second);
  Ulmara::Layout::CUserObject object(nullptr);
  object.m_pDelegate = &delegate;
  // Runs before Render to show that a tick doesn't draw by itself: one draw for each of the two
  // customers already makes the expected 2.
  object.Tick(0.1f);
  delegate.Render();
  EXPECT_EQ(first.renders + second.renders, 2);
}

} // namespace
