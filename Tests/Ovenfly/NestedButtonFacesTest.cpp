// Buttons a staged dialog builds from nested layouts of the demo content:
// their faces must have their pictures once the dialog is loaded the way the
// dialog manager loads it, and a tap on them must reach the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Src/Dialogs/ovButtonNode.h"
#include "Src/Dialogs/ovChallengeStartDialog.h"
#include "Src/Dialogs/ovSpriteDataArray.h"
#include "Src/Game/ovResourceCounts.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"
#include "Tests/Ovenfly/SpriteScreen.h"
#include "Tools/ByteOut.h"
#include "Tools/Image/BmpWriter.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

namespace {

using namespace ResultScreenTest;

constexpr int kFacesRestaurant = 1;
constexpr int kFacesPrice = 100;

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
  void SetEntered() override { ++entered; }
  void OnEndedWhileOpen() override {}
  int entered = 0;
};

const std::string kFacesDemo = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

// The texture files a layout names.
std::vector<std::string> TextureFilesOf(const std::string& layoutText)
{
  static const std::regex texture(R"re(<Texture [^>]*FileName="([^"]+)")re");
  std::vector<std::string> files;
  for (std::sregex_iterator it(layoutText.begin(), layoutText.end(), texture), end; it != end; ++it)
    files.push_back((*it)[1]);
  return files;
}

// A 2 x 2 grey bitmap.
void WriteFaceBmp(const std::string& path)
{
  Tools::SImage image(2, 2);
  std::fill(image.rgba.begin(), image.rgba.end(), uint8_t(200));
  std::string error;
  EXPECT_TRUE(Tools::WriteFileBytes(path, Tools::MakeBmp(image, 24), error)) << error;
}

class NestedButtonFaces : public ResultScreenFixture {
protected:
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    // Textures need the engine's device.
    screen2.Start(TestDir(), *Manager(), 320, 180);
    Manager()->AddLoader(new Ulmara::CResourceTexture::CLoader(Zarn::VideoMemory::AllocateTextureGroup()));
    std::filesystem::create_directories(TestDir() + "/Layouts/Textures");
    std::set<std::string> pictures;
    const std::pair<const char*, const char*> nested[] = {{"Layout2D:Progress.JoinButton", "ProgressJoinButton"},
                                                          {"Layout2D:Progress.CloseButton", "ProgressCloseButton"}};
    std::string list;
    for (const auto& [resource, file] : nested)
      list += std::string("<Layout2D Name='") + resource + "' FileName='" + file + "'/>";
    for (const char* file : {"ChallengeParticipation", "ProgressJoinButton", "ProgressCloseButton"}) {
      std::ifstream in(kFacesDemo + file + ".2dl");
      ASSERT_TRUE(in.good()) << file;
      std::stringstream text;
      text << in.rdbuf();
      std::ofstream(TestDir() + "/Layouts/" + file + ".2dl") << text.str();
      for (const std::string& picture : TextureFilesOf(text.str()))
        pictures.insert(picture);
    }
    for (const std::string& picture : pictures)
      WriteFaceBmp(TestDir() + "/Layouts/Textures/" + picture + ".bmp");
    std::ofstream(TestDir() + "/Faces.res")
        << "<R><Directory Path='Layouts' ExplicitDir='False'>" << list
        << "<Layout2D Name='ChallengeParticipation' FileName='ChallengeParticipation'/></Directory></R>";
    Prepare({});
    Manager()->AddResourceList("Faces.res", nullptr);
    game->GetSaveView()->Coins() = 1000;
  }
  void TearDown() override
  {
    start.reset();
    for (const char* name : {"ChallengeParticipation", "Layout2D:Progress.JoinButton", "Layout2D:Progress.CloseButton"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name))
        resource->Unload();
    screen2.EndFrame();
    ResultScreenFixture::TearDown();
    HeadlessGameScreen::Reset();
  }
  // Loaded in its two stages and built as the dialog manager opens it.
  void OpenStart()
  {
    start = std::make_unique<CChallengeStartDialog>(game.get());
    start->SetChallengeHost(&host);
    start->OnOpen();
    start->Load(1);
    LoadRequestedResourcesNow();
    start->Load(2);
    LoadRequestedResourcesNow();
    ASSERT_TRUE(start->BuildFromLayout());
    start->m_bOpen = true;
    start->OnShow();
  }
  // Sprites of the face the button shows, with or without their texture.
  static std::pair<int, int> FacePictures(CButtonNode& button)
  {
    int with = 0, without = 0;
    if (!button.m_pCurrentSet || !button.m_pCurrentSet->current)
      return {0, 0};
    for (auto* node = button.m_pCurrentSet->current->arrays.head; node; node = node->next) {
      if (node->payload->m_iObjectKind != 1)
        continue;
      auto* sprites = static_cast<CSpriteDataArray*>(node->payload);
      for (int i = 0; i < sprites->m_iCount; ++i)
        ++(sprites->GetElement(i)->texture ? with : without);
    }
    return {with, without};
  }

  HeadlessGameScreen screen2;
  FacesChallengeHost host;
  std::unique_ptr<CChallengeStartDialog> start;
};

TEST_F(NestedButtonFaces, TheChallengeParticipationsButtonsHaveTheirPicturesAndParticipateTakesTheTap)
{
  OpenStart();
  for (CButtonNode* button : {start->GetParticipateButton(), start->GetCloseButton()}) {
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->m_name.c_str());
    const auto [with, without] = FacePictures(*button);
    EXPECT_GT(with, 0);
    EXPECT_EQ(without, 0);
  }
  Vector2 at;
  ASSERT_TRUE(start->GetParticipateButton()->GetTapPoint(at));
  start->OnPointerDown(at);
  start->OnPointerUp(at);
  EXPECT_EQ(Balance(), 1000 - kFacesPrice);
  EXPECT_EQ(host.entered, 1);
}

} // namespace
