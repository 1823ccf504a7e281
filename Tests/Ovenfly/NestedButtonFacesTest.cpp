// Buttons staged dialogs build from nested layouts of the demo content:
// their faces must have their pictures once the dialog is loaded the way the
// dialog manager loads it, be drawn, and take a tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Events/ovChallengeStartDialog.h"
#include "Src/Dialogs/Progress/ovLevelUpDialog.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"
#include "Tests/Ovenfly/SparkEffect.h"
#include "Tests/Ovenfly/SpriteScreen.h"
#include "Tools/ByteOut.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/MptWriter.h"
#include "Tools/ParticleWriter.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

namespace {

using namespace ResultScreenTest;

constexpr int kFacesRestaurant = 1;
constexpr int kFacesPrice = 100;

// A challenge frozen while running: its clock stands at 0 and its end at 100000, so no test sees
// it expire. Joining is the one thing it records, through SetEntered; the other notifications do
// nothing.
class FacesChallengeHost : public IChallengeDialogHost {
public:
  int GetLocation() const override { return kFacesRestaurant; }
  int64_t GetEndTime() const override { return 100000; }
  int64_t GetCurrentTime() const override { return 0; }
  bool IsRunning() const override { return true; }
  SChallengeAmounts GetPrice() const override { return {kFacesPrice, 0}; }
  SChallengeAmounts GetReward() const override { return {300, 2}; }
  SChallengeAmounts GetConsolation() const override { return {0, 0}; }
  int GetFirstLevelIndex() const override { return 0; }
  int GetLevelCount() const override { return 1; }
  bool IsConsolationDue() const override { return false; }
  void UpdateState() override {}
  void OnRewardClaimed() override {}
  void SetJoining(bool) override {}
  void ShowInRestaurantInfo() override {}
  void SetEntered() override { ++entered; }
  void OnEndedWhileOpen() override {}
  // Counts calls of SetEntered, so a tap that joined twice would show as 2 and not pass for one.
  int entered = 0;
};

const std::string kFacesDemo = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

// The files of that kind ("Texture", "Effect") a layout names.
std::vector<std::string> FilesOf(const std::string& layoutText, const std::string& kind)
{
  // The raw string needs its own delimiter because the pattern holds a closing bracket followed by
  // a quote, which would end a plain one. Excluding ">" keeps a match inside one tag, so a tag
  // without a FileName doesn't borrow that of the next.
  const std::regex named("<" + kind + R"re( [^>]*FileName="([^"]+)")re");
  std::vector<std::string> files;
  for (std::sregex_iterator it(layoutText.begin(), layoutText.end(), named), end; it != end; ++it)
    files.push_back((*it)[1]);
  return files;
}

// The file each texture of a layout is loaded from, with the extension of
// the format it names.
std::vector<std::string> TextureFilesOf(const std::string& layoutText)
{
  // Matches where Format stands directly after FileName. A texture with FileName="Ok" Format="Mpt"
  // gives Ok.mpt; with another format it gives Ok.bmp.
  const std::regex named(R"re(<Texture [^>]*FileName="([^"]+)" Format="([^"]+)")re");
  std::vector<std::string> files;
  for (std::sregex_iterator it(layoutText.begin(), layoutText.end(), named), end; it != end; ++it)
    files.push_back((*it)[1].str() + ((*it)[2] == "Mpt" ? ".mpt" : ".bmp"));
  return files;
}

// A 2 x 2 grey picture in the format its extension names.
void WriteFace(const std::string& path)
{
  // The fill covers the alpha bytes too, so the picture is 200 in all four channels.
  Tools::SImage image(2, 2);
  std::fill(image.rgba.begin(), image.rgba.end(), uint8_t(200));
  std::string error;
  const bool mpt = path.ends_with(".mpt");
  EXPECT_TRUE(Tools::WriteFileBytes(
      path, mpt ? Tools::MakeMpt({{"RGBS", Tools::MakeMptRGBS(image)}}) : Tools::MakeBmp(image, 24), error))
      << error;
}

// A staged dialog's layout from the demo content with its nested layouts
// (resource name, file) and every picture they name, written at test time.
struct SDemoDialog {
  // Serves as resource name, as file name without extension and as the stem of the resource list's
  // name.
  const char* layout;
  std::vector<std::pair<std::string, std::string>> nested;
};

class NestedButtonFaces : public ResultScreenFixture {
protected:
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    // Textures need the engine's device.
    screen2.Start(TestDir(), *Manager(), 320, 180);
    Manager()->AddLoader(new Ulmara::CResourceTexture::CLoader(Zarn::VideoMemory::AllocateTextureGroup()));
    std::filesystem::create_directories(TestDir() + "/Layouts/Textures");
    Prepare({});
    // Covers the price of 100, so joining goes through and leaves 900.
    game->GetSaveView()->Coins() = 1000;
  }
  void TearDown() override
  {
    // The dialogs go first, while the layouts and textures they were built from are still loaded.
    start.reset();
    levelUp.reset();
    // Walks the names backwards: ListDemo adds the outer layout last, so it is unloaded before the
    // nested layouts it refers to. A name the manager doesn't know is skipped.
    for (auto name = m_loaded.rbegin(); name != m_loaded.rend(); ++name)
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name->c_str()))
        resource->Unload();
    screen2.EndFrame();
    ResultScreenFixture::TearDown();
    HeadlessGameScreen::Reset();
  }
  void ListDemo(const SDemoDialog& demo)
  {
    // Sets, because the outer and the nested layouts may name the same picture, which is then
    // written once.
    std::set<std::string> pictures, effects;
    std::string list = "<R><Directory Path='Layouts' ExplicitDir='False'>";
    std::vector<std::string> files;
    // Nested layouts are listed and remembered ahead of the outer one; TearDown relies on that
    // order.
    for (const auto& [resource, file] : demo.nested) {
      list += "<Layout2D Name='" + resource + "' FileName='" + file + "'/>";
      files.push_back(file);
      m_loaded.push_back(resource);
    }
    list += std::string("<Layout2D Name='") + demo.layout + "' FileName='" + demo.layout + "'/></Directory></R>";
    files.push_back(demo.layout);
    m_loaded.push_back(demo.layout);
    // Copies each layout unchanged into the test folder and collects from its text what has to
    // exist beside it before loading.
    for (const std::string& file : files) {
      std::ifstream in(kFacesDemo + file + ".2dl");
      ASSERT_TRUE(in.good()) << file;
      std::stringstream text;
      text << in.rdbuf();
      std::ofstream(TestDir() + "/Layouts/" + file + ".2dl") << text.str();
      for (const std::string& picture : TextureFilesOf(text.str()))
        pictures.insert(picture);
      for (const std::string& effect : FilesOf(text.str(), "Effect"))
        effects.insert(effect);
    }
    for (const std::string& picture : pictures)
      WriteFace(TestDir() + "/Layouts/Textures/" + picture);
    std::filesystem::create_directories(TestDir() + "/Effects");
    // Every effect gets the same spark particle file, as the tests look at the buttons' pictures
    // and not at the effects.
    for (const std::string& effect : effects) {
      std::string error;
      ASSERT_TRUE(Tools::WriteParticleFile(TestDir() + "/Effects/" + effect + ".ptc", OvenflyTest::SparkFile(), error))
          << error;
    }
    // The temporary stream closes at the end of this statement, so the list is complete on disk
    // when the manager is told to read it on the next line.
    std::ofstream(TestDir() + "/" + demo.layout + "Demo.res") << list;
    Manager()->AddResourceList((std::string(demo.layout) + "Demo.res").c_str(), nullptr);
  }
  // Loaded in its two stages and built as the dialog manager opens it.
  static void OpenStaged(CBaseDialogNode& dialog)
  {
    // The order matters: what the first stage requests is loaded before the second stage asks for
    // more, and the build comes after both, when the layouts and their textures can be there.
    dialog.OnOpen();
    dialog.Load(1);
    LoadRequestedResourcesNow();
    dialog.Load(2);
    LoadRequestedResourcesNow();
    ASSERT_TRUE(dialog.BuildFromLayout());
    // Set by hand because no dialog manager opens the dialog here.
    dialog.m_bOpen = true;
    dialog.OnShow();
  }
  // Sprites of the face the button shows, with and without their texture.
  static std::pair<int, int> FacePictures(CButtonNode& button)
  {
    int with = 0, without = 0;
    // A button without a current face counts as 0 and 0, which ExpectWholeFace then reports as a
    // failure.
    if (!button.m_pCurrentSet || !button.m_pCurrentSet->current)
      return {0, 0};
    for (auto* node = button.m_pCurrentSet->current->arrays.head; node; node = node->next) {
      // The kind has to be checked before the cast below, which is unchecked: arrays of other
      // kinds are not sprite arrays.
      if (node->payload->m_iObjectKind != 1)
        continue;
      auto* sprites = static_cast<CSpriteDataArray*>(node->payload);
      // The conditional picks the counter to raise, so a face of three sprites with one texture
      // missing gives {2, 1}.
      for (int i = 0; i < sprites->m_iCount; ++i)
        ++(sprites->GetElement(i)->texture ? with : without);
    }
    return {with, without};
  }
  static void ExpectWholeFace(CButtonNode* button)
  {
    // Fatal, since the next lines read through the pointer.
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->m_name.c_str());
    const auto [with, without] = FacePictures(*button);
    // Without this a face with no sprites at all would pass as whole, having none without a
    // texture.
    EXPECT_GT(with, 0);
    EXPECT_EQ(without, 0);
  }

  HeadlessGameScreen screen2;
  // Declared before the dialog that is given its address, so it outlives that dialog.
  FacesChallengeHost host;
  // A test fills one of these two dialogs; TearDown resets both, which does nothing to an empty
  // one.
  std::unique_ptr<CChallengeStartDialog> start;
  std::unique_ptr<CLevelUpDialog> levelUp;

private:
  // Resource names in the order listed, nested layouts before the layout that uses them.
  std::vector<std::string> m_loaded;
};

// Checks the tap by its effects: the price has left the wallet and the host was told once. A
// button that merely looked right would fail both.
TEST_F(NestedButtonFaces, TheChallengeParticipationsButtonsHaveTheirPicturesAndParticipateTakesTheTap)
{
  ListDemo({"ChallengeParticipation",
            {{"Layout2D:Progress.JoinButton", "ProgressJoinButton"},
             {"Layout2D:Progress.CloseButton", "ProgressCloseButton"}}});
  start = std::make_unique<CChallengeStartDialog>(game.get());
  start->SetChallengeHost(&host);
  OpenStaged(*start);
  ExpectWholeFace(start->GetParticipateButton());
  ExpectWholeFace(start->GetCloseButton());
  Vector2 at;
  // The point comes from the button itself, so the test doesn't depend on where the layout puts
  // it. Press and release share it, which makes them one tap.
  ASSERT_TRUE(start->GetParticipateButton()->GetTapPoint(at));
  start->OnPointerDown(at);
  start->OnPointerUp(at);
  EXPECT_EQ(Balance(), 1000 - kFacesPrice);
  EXPECT_EQ(host.entered, 1);
}

TEST_F(NestedButtonFaces, TheLevelUpsOkHasItsPicturesAndIsDrawnInItsPlace)
{
  ListDemo({"LevelUpXP",
            {{"Layout2D:Progress.OkButton", "ProgressOkButton"},
             {"Layout2D:Progress.HelpButton", "ProgressHelpButton"}}});
  levelUp = std::make_unique<CLevelUpDialog>(game.get());
  OpenStaged(*levelUp);
  CButtonNode* ok = levelUp->GetOkButton();
  ExpectWholeFace(ok);
  ASSERT_TRUE(ok && ok->IsVisible());
  // The layout draws the button where its nested layout stands.
  const std::vector<IObject*>& roots = levelUp->GetLayout()->GetRoot()->GetChildren();
  // Finds the nested layout's place by its screen part property, since its index among the root's
  // children is not fixed by the test.
  const auto place = std::find_if(roots.begin(), roots.end(),
                                  [](IObject* object) { return std::string(GetPropertyUILevelUpXPScreenPart(object)) == "Button_Ok"; });
  ASSERT_NE(place, roots.end());
  const size_t index = size_t(place - roots.begin());
  // Runs parallel to the root's children: entry i belongs to child i, and a set entry means that
  // something else is drawn in that child's place. The index is checked against the size before
  // use.
  const std::vector<CLayout2DNode::Override>& overrides = levelUp->m_pLayoutNode->m_overrides;
  ASSERT_LT(index, overrides.size());
  EXPECT_TRUE(bool(overrides[index]));
}

// The demo's third level unlocks a restaurant: its level-up shows the help
// button that explains the unlock, drawn whole where its nested layout
// stands, and a tap on it opens the help.
TEST_F(NestedButtonFaces, ADemoLevelUpThatUnlocksARestaurantShowsItsHelpButtonWholeAndItsTapOpensTheHelp)
{
  std::ifstream config(std::string(SR_SOURCE_DIR) + "/Content/Data/Configs/GameConfig.xml");
  ASSERT_TRUE(config.good());
  std::stringstream text;
  text << config.rdbuf();
  // The demo's own configuration has to be in place before the dialog is made, as it decides what
  // level 3 unlocks.
  WriteXml("XmlFile:Configs.GameConfig", "GameConfig.xml", text.str());
  ListDemo({"LevelUpXP",
            {{"Layout2D:Progress.OkButton", "ProgressOkButton"},
             {"Layout2D:Progress.HelpButton", "ProgressHelpButton"}}});
  // Queued before the dialog is made, so that the dialog has a level to announce.
  game->GetPendingLevelUps().push_back(3);
  levelUp = std::make_unique<CLevelUpDialog>(game.get());
  OpenStaged(*levelUp);
  ASSERT_EQ(levelUp->GetUnlockedCount(), 1);
  CButtonNode* help = nullptr;
  // Passes over empty and hidden entries; with one unlock expected, one visible button is looked
  // for.
  for (CButtonNode* button : levelUp->GetHelpButtons())
    if (button && button->IsVisible())
      help = button;
  ASSERT_NE(help, nullptr) << "no help button shows";
  ExpectWholeFace(help);
  // The layout draws it where its nested layout stands.
  const std::vector<IObject*>& roots = levelUp->GetLayout()->GetRoot()->GetChildren();
  const std::vector<CLayout2DNode::Override>& overrides = levelUp->m_pLayoutNode->m_overrides;
  bool drawn = false;
  // Stops at the shorter of the two lists, so a missing override leaves drawn false instead of
  // reading past the end.
  for (size_t i = 0; i < roots.size() && i < overrides.size(); ++i)
    drawn = drawn || (std::string(GetPropertyUILevelUpXPScreenPart(roots[i])) == "Button_Help" && bool(overrides[i]));
  EXPECT_TRUE(drawn);
  Vector2 at;
  ASSERT_TRUE(help->GetTapPoint(at));
  levelUp->OnPointerDown(at);
  levelUp->OnPointerUp(at);
  EXPECT_EQ(helpDialogs->help.page, Dialog_Unlock_Location) << "the tap set no help page";
}

} // namespace
