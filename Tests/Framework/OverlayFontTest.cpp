// The debug overlays print with the bitmap font of the System group's font
// resource, baked here from Debian's DejaVu Sans Mono as the demo bakes it.
#include "Tests/Common/AppTestSupport.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Debug/Console/ulConsole.h"
#include "Framework/Core/Debug/ulDebugModule.h"
#include "Framework/Core/Debug/ulFpsCounter.h"
#include "Framework/Core/Debug/ulSystemInfoNode.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Text/ulFontLookup.h"
#include "Framework/Text/ulResourceFont.h"
#include "Tools/ByteOut.h"
#include "Tools/Font/FontBaker.h"
#include "ZarN/Font.h"

#include <filesystem>
#include <fstream>

using namespace Ulmara;

namespace {

struct SCount {
  int bright = 0; // the text's strokes
  int grey = 0;   // their blended edges
};

// Text pixels of the presented frame in the rectangle: grey ones are edges
// blended over the black screen or the overlays' dark backdrops.
SCount CountText(const Platform::Gfx::HeadlessPresenter& presenter, int left, int top, int right, int bottom)
{
  SCount count;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint8_t* p = presenter.Pixels().data() + (size_t(y) * size_t(presenter.Width()) + size_t(x)) * 4;
      const bool neutral = p[0] == p[1] && p[1] == p[2];
      if (neutral && p[0] > 180)
        ++count.bright;
      else if (neutral && p[0] > 40)
        ++count.grey;
    }
  return count;
}

class OverlayFont : public AppTest {
protected:
  void SetUp() override
  {
    AppTest::SetUp();
    Tools::SFontBake bake;
    Tools::SFntFile font;
    std::string error;
    ASSERT_TRUE(Tools::ParseFontBake("face /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf\nsize 16\n", "", bake,
                                     error))
        << error;
    ASSERT_TRUE(Tools::BakeFont(bake, font, error)) << error;
    std::filesystem::create_directories(contentDir + "/System/Fonts");
    ASSERT_TRUE(Tools::WriteFileBytes(contentDir + "/System/Fonts/DejaVuSansMono.fnt", Tools::MakeFnt(font), error))
        << error;
    std::ofstream(contentDir + "/System/Configs/SystemResources.res") <<
        "<Resources><Directory Path=\"System\" ExplicitDir=\"False\">"
        "<Font Name=\"Font:System.Fonts.DejaVuSansMono\" FileName=\"DejaVuSansMono\"/>"
        "</Directory></Resources>";
  }
};

} // namespace

TEST_F(OverlayFont, SystemInformationFrameRateAndConsolePrintWithTheSystemFont)
{
  TestState* state = AddState("Overlays");
  state->AddModule(ModuleId::Render);
  std::string systemText;
  state->onUpdate = [&] {
    // The application empties the system information every pass.
    CSystemInfoNode* info = g_pRenderModule->GetSystemInfoNode();
    info->m_sText = systemText;
    info->Show();
  };
  Queue(state->GetIndex());
  app->Init();
  RunUntilCurrent(state->GetIndex());

  auto* resource = dynamic_cast<CResourceFont*>(CResourceManager::GetInstance()->FindResource(kDebugFontName));
  ASSERT_NE(resource, nullptr);
  CFont* font = resource->m_pFont;
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(g_pRenderModule->m_pFont, font);
  EXPECT_EQ(g_pRenderModule->GetSystemInfoNode()->m_pFont, font);
  EXPECT_EQ(g_pDebugModule->m_pFont, font);
  EXPECT_EQ(g_pDebugModule->GetFpsCounter()->m_pFont, font);
  EXPECT_FALSE(font->m_bApplyRenderState);

  // Without texts the screen's middle and bottom-left corner stay dark.
  ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(CountText(presenter, 400, 300, 880, 420).bright, 0);
  EXPECT_EQ(CountText(presenter, 0, 600, 640, 720).bright, 0);

  // The system information in the middle, the frame rate bottom left.
  systemText = "System information";
  g_pDebugModule->GetFpsCounter()->Show();
  ASSERT_TRUE(app->RunPass());
  presenter.WritePng(contentDir + "/overlays.png");
  const SCount info = CountText(presenter, 400, 300, 880, 420);
  EXPECT_GT(info.bright, 40);
  EXPECT_GT(info.grey, 40) << "glyph edges blend";
  const SCount fps = CountText(presenter, 0, 600, 640, 720);
  EXPECT_GT(fps.bright, 20);
  EXPECT_GT(fps.grey, 10);

  // The console's lines.
  systemText.clear();
  g_pDebugModule->GetFpsCounter()->Hide();
  auto* console = new Console(FindResourceFont(CResourceManager::GetInstance(), kDebugFontName));
  g_pDebugModule->AttachConsole(console);
  console->Show();
  ASSERT_TRUE(app->RunPass());
  const int before = CountText(presenter, 0, 0, 1280, 720).grey;
  for (int i = 0; i < 5; ++i)
    console->Print("The console prints with the system font");
  ASSERT_TRUE(app->RunPass());
  presenter.WritePng(contentDir + "/console.png");
  EXPECT_GT(CountText(presenter, 0, 0, 1280, 720).grey, before + 200);
}
