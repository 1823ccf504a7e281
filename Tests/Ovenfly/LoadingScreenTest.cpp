/*
 * Drives COvenflyLoading and CPieLoading against layouts, fonts and Spine data that the fixture
 * writes into the test directory. SetUp raises a headless device and adds the font loader; a test
 * then writes a layout, adds hints, builds a screen and steps it by hand with Show, ShowNow, Hide
 * and Update. Results are read back from the box elements, the layout objects, the hint indices in
 * the save data and the captured log lines. The log buffer and the engine state are global, so the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Framework/Text/ulResourceFont.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovOvenflyLoading.h"
#include "Src/Dialogs/Kit/ovPieLoading.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Zarn/RenderTestSupport.h"
#include "Tools/ByteOut.h"
#include "Tools/Image/BmpWriter.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

namespace {

using namespace Ovenfly;
using Props = std::vector<Tools::SLayoutProperty>;

// The log sink is a plain function pointer and can carry no state, so Capture appends to this
// global.
std::vector<std::string> g_logged;
void Capture(const char* line) { g_logged.emplace_back(line); }

// Indexed by the Box_ constants of COvenflyLoading, so the order here must match theirs.
// FullLayout writes the parts in this order too.
const char* const kBoxParts[] = {"Box_Center", "Box_Left", "Box_Right", "Box_Top", "Box_Bottom",
                                 "Box_Left_Top", "Box_Right_Top", "Box_Left_Bottom", "Box_Right_Bottom"};

// Loading screens over written layouts in restaurant 4: looping Spine art, a
// sprite drawn with the layout, the nine box parts and the hint text.
class LoadingScreens : public RestaurantTest {
protected:
  void SetUp() override
  {
    RestaurantTest::SetUp();
    game->Init();
    // A headless device for the font sheets, 160 x 100.
    Zarn::ResetEngineStateForTests();
    std::string error;
    ASSERT_TRUE(Tools::WriteBuiltinProgramFiles(TestDir(), error)) << error;
    Zarn::g_Device.presenter = &presenter;
    Zarn::g_Device.windowBounds = [](float& width, float& height) {
      width = 160.0f;
      height = 100.0f;
    };
    Zarn::CreateDevice();
    Zarn::Render::InitRenderState();
    Zarn::SimpleGeometry::Init();
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceFont::Loader(5));
    WriteFont(TestDir(), "Box.fnt", AsciiBoxFont());
    // The numbers are animation lengths in seconds; the cycle counts in the pie test follow from
    // the 0.5 of "pie".
    SpineResource("Art", {{"animation", 1.0f}});
    SpineResource("Pie", {{"pie", 0.5f}, {"plate", 0.3f}});
    LoadDictionary("Configs.LoadingScreenDictionary",
                   {{"H_A", "Apples"}, {"H_B", "Berries"}, {"H_C", "Cherries"}, {"H_LONG", "Cherries and cream"}});
    data->xpLevel = 4;
    // The sink is set last so that lines logged by the setup above do not enter the counts; the
    // clear drops what an earlier test left.
    Platform::System::SetLogSink(&Capture);
    g_logged.clear();
  }
  void TearDown() override
  {
    Platform::System::SetLogSink(nullptr);
    RestaurantTest::TearDown();
    Zarn::ResetEngineStateForTests();
  }

  Platform::Gfx::HeadlessPresenter presenter;

  static Tools::SLayoutObject Part(const char* name, Props more = {})
  {
    more.push_back({"Size", "Vector2", "0.1;0.1"});
    more.push_back({"UI_LoadingScreenPart", "string", name});
    return Object("Sprite2D", 1, name, std::move(more));
  }
  // The object's name and its tag differ: tests look it up as "root/Hint". The starting text "-"
  // matches none of the expected strings, so a hint that was never printed cannot pass for one.
  static Tools::SLayoutObject HintText()
  {
    Tools::SLayoutObject text = Object("Text", 4, "Hint",
                                       {{"Size", "Vector2", "1;0.2"}, {"Offset", "Vector2", "0.2;-0.5"},
                                        {"Asset", "Asset", "Font:Box"}, {"UI_LoadingScreenPart", "string", "Hint_Text"}});
    text.textSource = Tools::SLayoutTextSource{};
    text.textSource->text = "-";
    return text;
  }
  // The order is fixed: art at 0, backdrop at 1, the box parts at 2 to 10, the hint text at 11.
  // Tests that change or erase a part index it as 2 plus its Box_ constant, so an object inserted
  // before the parts would shift them.
  static std::vector<Tools::SLayoutObject> FullLayout()
  {
    std::vector<Tools::SLayoutObject> objects = {
        Object("SpineAnim", 9, "Art", {}, Tools::SpineAnimRecord("SpineAnim:Art", "", "")),
        Object("Sprite2D", 1, "Backdrop", {{"Size", "Vector2", "2;2"}})};
    for (const char* part : kBoxParts)
      objects.push_back(Part(part, {{"Offset", "Vector2", "0;-0.5"}}));
    objects.push_back(HintText());
    return objects;
  }
  // Registers the layout under its plain name, as the content does.
  void WriteLayout(const std::string& name, const std::vector<Tools::SLayoutObject>& objects)
  {
    Tools::SLayoutFile file;
    file.xmlObjects = objects;
    Write(name + ".2dl", Tools::MakeLayoutDescriptor(file));
    Write(name + ".res", "<R><Font Name='Font:Box' FileName='Box'/><Layout2D Name='" + name + "' FileName='" + name +
                             "'/></R>");
    Ulmara::CResourceManager::GetInstance()->AddResourceList((name + ".res").c_str(), nullptr);
  }
  static SHint Hint(const char* id, int place = SHint::RestaurantSelection, int minXP = 0, int location = 0,
                    int level = 0)
  {
    SHint hint;
    hint.hintId = id;
    hint.place = place;
    hint.minXP = minXP;
    hint.location = location;
    hint.level = level;
    return hint;
  }
  // A built screen of the type over the full layout, with the hints.
  std::unique_ptr<COvenflyLoading> Screen(const std::vector<SHint>& hints, int type = COvenflyLoading::ToMap)
  {
    // A test may build several screens, as the eight cases of the fitting test do, so the layout
    // is written and registered only on the first call.
    if (!Ulmara::CResourceManager::GetInstance()->FindResource("LoadingScreen"))
      WriteLayout("LoadingScreen", FullLayout());
    auto screen = std::make_unique<COvenflyLoading>(game.get());
    for (const SHint& hint : hints)
      screen->AddHint(hint);
    screen->SetScreenType(type);
    // The argument is a suffix to the layout's name: "Cream" picks LoadingScreenCream and "Hills"
    // picks LoadingScreenHills.
    screen->Build("");
    return screen;
  }
  static std::string Shown(COvenflyLoading& screen)
  {
    STextElement* text = screen.GetHintElement();
    return text && text->visible ? text->text : std::string("(none)");
  }
  // Hiding first makes this a new showing, so each call moves on to the next fitting hint.
  static std::string ShowAgain(COvenflyLoading& screen)
  {
    screen.Show(false);
    screen.Show(true);
    return Shown(screen);
  }
};

TEST_F(LoadingScreens, HintsRotateThroughThoseThatFitAndKeepTheirIndexInTheRecord)
{
  // The record stores where the next search starts, not which hint comes next. After Apples at 0
  // it holds 1, where the Location hint does not fit a map screen, so the search goes on to 2,
  // shows Cherries and stores 3 wrapped to 0.
  auto map = Screen({Hint("H_A", SHint::MainMenu), Hint("H_B", SHint::Location), Hint("H_C")});
  map->ShowNow();
  EXPECT_EQ(Shown(*map), "Apples");
  EXPECT_EQ(data->nextHint[2], 1) << "the map screens' index";
  EXPECT_EQ(ShowAgain(*map), "Cherries") << "the restaurant hint is skipped";
  EXPECT_EQ(data->nextHint[2], 0) << "wrapped";
  EXPECT_EQ(ShowAgain(*map), "Apples");
  EXPECT_EQ(ShowAgain(*map), "Cherries");
  EXPECT_TRUE(game->IsSaveDirty());

  // Restaurant screens count in slot 0 and map screens in slot 2. The search starts at 0, passes
  // over the MainMenu hint, shows Berries at 1 and stores 2, while the map's index stays as it
  // was.
  auto restaurant = Screen({Hint("H_A", SHint::MainMenu), Hint("H_B", SHint::Location), Hint("H_C")},
                           COvenflyLoading::ToRestaurant);
  restaurant->ShowNow();
  EXPECT_EQ(Shown(*restaurant), "Berries");
  EXPECT_EQ(data->nextHint[0], 2) << "an index of its own";
  EXPECT_EQ(data->nextHint[2], 0);
}

TEST_F(LoadingScreens, AHintFitsByRestaurantExperienceAndLevel)
{
  // The player: XP level 4, in restaurant 4, at the restaurant's level.
  const int level = game->GetCurrentLevelNr();
  // Each case changes one condition of a hint that fits. For the location, 3 is refused in
  // restaurant 4, while 4, 0 and -1 fit.
  struct Case {
    SHint hint;
    bool fits;
  } cases[] = {
      {Hint("X", SHint::RestaurantSelection, 5), false},
      {Hint("X", SHint::RestaurantSelection, 4), true},
      {Hint("X", SHint::RestaurantSelection, 0, 3), false},
      {Hint("X", SHint::RestaurantSelection, 0, 4), true},
      {Hint("X", SHint::RestaurantSelection, 0, -1), true},
      {Hint("X", SHint::RestaurantSelection, 0, 0, level + 1), false},
      {Hint("X", SHint::RestaurantSelection, 0, 0, level), true},
      {Hint("X", SHint::Location), false},
  };
  for (const Case& c : cases) {
    auto screen = Screen({c.hint});
    int32_t index = 0;
    EXPECT_EQ(screen->FindNextHint(index), c.fits) << c.hint.minXP << " " << c.hint.location << " " << c.hint.level;
    EXPECT_EQ(index, 0) << "one hint: the index comes back round";
  }
  auto screen = Screen({Hint("A"), Hint("B", SHint::RestaurantSelection, 9), Hint("C")});
  int32_t index = 7;
  EXPECT_TRUE(screen->FindNextHint(index));
  EXPECT_EQ(index, 0) << "an index past the end starts over";
  // FindNextHint leaves the index on the hint it found; the step past it is taken when the hint is
  // shown. From 1 it passes B, which needs XP level 9, and stops at C, index 2.
  index = 1;
  EXPECT_TRUE(screen->FindNextHint(index));
  EXPECT_EQ(index, 2);
}

TEST_F(LoadingScreens, EmptyAndUnknownHintsHideTheBoxButUseTheirTurnAndTextsWrapTheBox)
{
  // Fitting and having a text are separate: the first two hints fit and use their turns, but with
  // no text to print the box is hidden.
  auto screen = Screen({Hint("EMPTY"), Hint("H_UNKNOWN"), Hint("H_C"), Hint("H_LONG")});
  screen->ShowNow();
  ASSERT_TRUE(screen->HasHintBox());
  EXPECT_EQ(Shown(*screen), "(none)");
  EXPECT_FALSE(screen->GetBoxPart(COvenflyLoading::Box_Center)->visible);
  EXPECT_EQ(data->nextHint[2], 1);
  EXPECT_EQ(ShowAgain(*screen), "(none)") << "in no dictionary";
  EXPECT_EQ(data->nextHint[2], 2);
  EXPECT_EQ(ShowAgain(*screen), "Cherries");
  for (int part = 0; part < COvenflyLoading::kBoxParts; ++part)
    EXPECT_TRUE(screen->GetBoxPart(part)->visible) << kBoxParts[part];

  // Corners 0 and 1 span an element's width, 0 and 3 its height. The lambda fetches the element
  // anew, so it measures the box as last laid out.
  const auto width = [&](int part) {
    const SSpriteElement* element = screen->GetBoxPart(part);
    return element->corners[1].x - element->corners[0].x;
  };
  const float shortBox = width(COvenflyLoading::Box_Center);
  EXPECT_GT(shortBox, 0.0f);
  EXPECT_EQ(ShowAgain(*screen), "Cherries and cream");
  const float longBox = width(COvenflyLoading::Box_Center);
  EXPECT_GT(longBox, shortBox) << "the box grows with its text";
  const SSpriteElement* center = screen->GetBoxPart(COvenflyLoading::Box_Center);
  const SSpriteElement* left = screen->GetBoxPart(COvenflyLoading::Box_Left);
  const SSpriteElement* corner = screen->GetBoxPart(COvenflyLoading::Box_Right_Top);
  EXPECT_NEAR(left->corners[1].x, center->corners[0].x, 1e-4f) << "the left edge touches the centre";
  EXPECT_NEAR(corner->corners[0].x, center->corners[1].x, 1e-4f);
  EXPECT_NEAR(corner->corners[0].y, center->corners[3].y, 1e-4f) << "the corner sits on the centre's corner";
  EXPECT_NEAR(width(COvenflyLoading::Box_Top), longBox, 1e-4f) << "edges stretch along their side";
}

TEST_F(LoadingScreens, HidingFadesOutAndDrawsUntilTheAlphaSnapsToZero)
{
  auto screen = Screen({Hint("H_A")});
  screen->ShowNow();
  Ulmara::Layout::IObject* backdrop =
      screen->GetLayoutNode()->GetLayout()->FindObject("root/Backdrop");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->GetAlphaI(), 255);
  screen->Show(false);
  EXPECT_FALSE(screen->IsShown());
  screen->Update(0.1f);
  EXPECT_FLOAT_EQ(screen->m_fAlpha, 0.5f) << "5 x dt of the way";
  // Half of 255 is 127.5, and the conversion to an integer cuts it to 127.
  EXPECT_EQ(backdrop->GetAlphaI(), 127);
  EXPECT_EQ(screen->GetBoxPart(COvenflyLoading::Box_Center)->color.a, 127);
  // Starts at 1 for the update above. The limit of 100 ends the loop if the alpha never snaps to
  // zero.
  int updates = 1;
  while (screen->m_fAlpha > 0.0f && updates < 100) {
    EXPECT_TRUE(screen->IsDrawing());
    EXPECT_GE(screen->m_fAlpha, 0.001f) << "snapped once within 0.001";
    screen->Update(0.1f);
    ++updates;
  }
  EXPECT_EQ(screen->m_fAlpha, 0.0f);
  EXPECT_EQ(updates, 10) << "0.5^9 is below 0.002, 0.5^10 within 0.001";
  EXPECT_FALSE(screen->IsDrawing());
}

// Every screen's load shows the same loading screen again after it was
// hidden; its hint text must not keep the faded-out colour.
TEST_F(LoadingScreens, AScreenShownAgainAfterHidingPrintsItsHintOpaque)
{
  auto screen = Screen({Hint("H_A"), Hint("H_B")});
  screen->ShowNow();
  Ulmara::Layout::IObject* hint = screen->GetLayoutNode()->GetLayout()->FindObject("root/Hint");
  ASSERT_NE(hint, nullptr);
  // Hide skips the fade: without an Update the hint's colour is already at alpha 0. ShowNow has to
  // bring it back to 255 the same way.
  screen->Hide();
  EXPECT_EQ(hint->GetWorldTransform().color.a, 0);
  screen->ShowNow();
  EXPECT_EQ(Shown(*screen), "Berries");
  EXPECT_EQ(hint->GetWorldTransform().color.a, 255);
}

// Every screen switch unloads what nobody requests. Here nothing but the
// loading screen uses its layout, whose objects it keeps from its build on.
TEST_F(LoadingScreens, AnUnloadBetweenTwoShowsKeepsTheLayoutTheScreenReadsFrom)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  auto screen = Screen({Hint("H_A"), Hint("H_B")});
  // The resource entry outlives its content: after an unload the pointer stays valid and IsLoaded
  // turns false, which lets both outcomes be checked below.
  Ulmara::CResourceBase* layout = manager->FindResource("LoadingScreen");
  ASSERT_NE(layout, nullptr);
  screen->ShowNow();
  screen->Hide();
  manager->UnloadUnused();
  ASSERT_TRUE(layout->IsLoaded()) << "the screen still holds its objects";

  screen->ShowNow();
  screen->Update(0.1f);
  screen->Render();
  EXPECT_TRUE(screen->IsDrawing());
  EXPECT_EQ(Shown(*screen), "Berries");
  Ulmara::Layout::IObject* hint = screen->GetLayoutNode()->GetLayout()->FindObject("root/Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetWorldTransform().color.a, 255);

  screen.reset();
  manager->UnloadUnused();
  EXPECT_FALSE(layout->IsLoaded()) << "a deleted screen lets its layout go";
}

// A box part's picture six pixels wide lies padded in a texture eight wide,
// loaded when the screen shows: the part draws the picture alone, not the
// padding beside it.
TEST_F(LoadingScreens, ABoxPartOfAPaddedTextureDrawsOnlyItsPicture)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  if (!manager->GetLoader("Texture"))
    manager->AddLoader(new Ulmara::CResourceTexture::CLoader(Zarn::VideoMemory::AllocateTextureGroup()));
  // Six of eight texels makes 0.75, the largest texture coordinate a corner may have in either
  // direction.
  Tools::SImage picture(6, 6);
  std::fill(picture.rgba.begin(), picture.rgba.end(), uint8_t(255));
  std::string error;
  ASSERT_TRUE(Tools::WriteFileBytes(TestDir() + "/Cream.bmp", Tools::MakeBmp(picture, 24), error)) << error;
  Tools::SLayoutFile file;
  file.resourcesXml = "<Resources><Texture Name='Texture:Cream' FileName='Cream' Format='Bmp'/></Resources>\n";
  file.xmlObjects = FullLayout();
  file.xmlObjects[2 + COvenflyLoading::Box_Center].imageSource =
      Tools::SLayoutImageSource{"FromTexture", 1, {{"Asset", "Asset", "Texture:Cream"}}, {}};
  Write("LoadingScreenCream.2dl", Tools::MakeLayoutDescriptor(file));
  Write("LoadingScreenCream.res", "<R><Font Name='Font:Box' FileName='Box'/>"
                                  "<Layout2D Name='LoadingScreenCream' FileName='LoadingScreenCream'/></R>");
  manager->AddResourceList("LoadingScreenCream.res", nullptr);
  COvenflyLoading screen(game.get());
  screen.AddHint(Hint("H_A"));
  screen.SetScreenType(COvenflyLoading::ToMap);
  screen.Build("Cream");
  screen.ShowNow();
  const SSpriteElement* center = screen.GetBoxPart(COvenflyLoading::Box_Center);
  ASSERT_NE(center->texture, nullptr);
  for (const Ulmara::Vector2& uv : center->uv) {
    EXPECT_LE(uv.x, 0.75f + 1e-4f);
    EXPECT_LE(uv.y, 0.75f + 1e-4f);
  }
  // The upper bounds alone would also hold for a cropped picture, so the largest u must reach 0.75
  // too.
  EXPECT_NEAR(std::max({center->uv[0].x, center->uv[1].x, center->uv[2].x, center->uv[3].x}), 0.75f, 1e-4f);
  screen.Hide();
}

TEST_F(LoadingScreens, AMissingLayoutOrHintBoxPartLogsOneLineAndShowsWhatItCan)
{
  COvenflyLoading none(game.get());
  none.AddHint(Hint("H_A"));
  // No layout of the name LoadingScreenNowhere is registered. Build logs that once, and the calls
  // after it must get by without a layout.
  none.Build("Nowhere");
  EXPECT_EQ(g_logged.size(), 1u);
  none.ShowNow();
  none.Update(0.1f);
  none.Render();
  EXPECT_FALSE(none.IsDrawing());

  std::vector<Tools::SLayoutObject> objects = FullLayout();
  // One missing part is enough to drop the whole hint box, while the art and the backdrop still
  // draw.
  objects.erase(objects.begin() + 2 + COvenflyLoading::Box_Right_Bottom);
  WriteLayout("LoadingScreenHills", objects);
  g_logged.clear();
  COvenflyLoading partial(game.get());
  partial.AddHint(Hint("H_A"));
  partial.Build("Hills");
  EXPECT_EQ(g_logged.size(), 1u);
  EXPECT_FALSE(partial.HasHintBox());
  partial.ShowNow();
  partial.Update(0.1f);
  EXPECT_TRUE(partial.IsDrawing()) << "the rest of the layout still shows";
  EXPECT_EQ(data->nextHint[2], 0) << "its one hint used its turn";
}

struct PieCycles : CPieLoading::Delegate {
  void OnPieCycle() override { ++count; }
  int count = 0;
};

TEST_F(LoadingScreens, ADeferredPieStartsOnceTheLoaderIsIdle)
{
  Tools::SLayoutFile file;
  file.xmlObjects = {Object("SpineAnim", 9, "Pie", {}, Tools::SpineAnimRecord("SpineAnim:Pie", "", ""))};
  Write("Pie.2dl", Tools::MakeLayoutDescriptor(file));
  // CPieLoading is passed no layout name, so the list has to register the layout as
  // PieLoadingAnimation, whatever the file is called.
  Write("Pie.res", "<R><Layout2D Name='PieLoadingAnimation' FileName='Pie'/></R>");
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  manager->AddResourceList("Pie.res", nullptr);

  CPieLoading pie(true);
  EXPECT_FALSE(pie.IsResourceHeld());
  PieCycles cycles;
  pie.SetDelegate(&cycles);
  pie.Show();
  ASSERT_TRUE(pie.IsLoadPending());
  Ulmara::CAsyncLoader* loader = manager->GetAsyncLoader();
  // Loading runs apart from this thread, so the loop keeps taking over finished items with
  // ProcessLoaded and yields in between.
  while (!loader->IsIdle()) {
    loader->ProcessLoaded();
    std::this_thread::yield();
  }
  pie.Update(0.1f);
  EXPECT_TRUE(pie.IsLoadPending()) << "the manager has not seen the loader finish";
  // An idle loader is not enough: the pie waits until these two calls have closed the load. Its
  // next Update then has the Spine object playing pie on track 0 and plate on track 1.
  loader->ClearDone();
  manager->ClearAsyncPending();
  pie.Update(0.1f);
  EXPECT_FALSE(pie.IsLoadPending());
  ASSERT_NE(pie.GetSpine(), nullptr);
  EXPECT_STREQ(pie.GetSpine()->GetCurrentAnimationName(0), "pie");
  EXPECT_STREQ(pie.GetSpine()->GetCurrentAnimationName(1), "plate");
  // Twelve steps make 1.2 seconds, and a loop of 0.5 ends at 0.5 and 1.0, so two calls arrive. The
  // plate's loops of 0.3 are not reported.
  for (int i = 0; i < 12; ++i)
    pie.Update(0.1f);
  EXPECT_EQ(cycles.count, 2) << "told at each completed pie loop";

  pie.Hide();
  EXPECT_FALSE(pie.IsShown());
  const int told = cycles.count;
  pie.Update(1.0f);
  EXPECT_EQ(cycles.count, told) << "a hidden pie does not advance";

  // The wallet's delegate hides the pie at the end of a cycle, which
  // restarts the animation: that happens after the animation's own update.
  struct HidingDelegate : CPieLoading::Delegate {
    void OnPieCycle() override
    {
      ++count;
      pie->Hide();
    }
    CPieLoading* pie = nullptr;
    int count = 0;
  } hiding;
  hiding.pie = &pie;
  pie.SetDelegate(&hiding);
  // The second round shows that a pie hidden from inside the callback can start again. Eight steps
  // cover 0.8 seconds, enough for one loop of 0.5 but not for two.
  for (int round = 0; round < 2; ++round) {
    pie.Show();
    for (int i = 0; i < 8 && pie.IsShown(); ++i)
      pie.Update(0.1f);
    EXPECT_FALSE(pie.IsShown()) << round;
    EXPECT_EQ(hiding.count, round + 1) << "told once, then hidden";
  }
  pie.Show();
  EXPECT_STREQ(pie.GetSpine()->GetCurrentAnimationName(0), "pie") << "shown again from the start";
  // The delegates are declared after the pie and so are destroyed first; clearing the pointer
  // keeps the pie from holding a dead one.
  pie.SetDelegate(nullptr);
}

} // namespace
