#pragma once
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "Tests/Common/NullManagers.h"

// The menu dialogs over a real display, their layouts written by the layout
// writer and loaded by the real loaders, with fakes for the achievements,
// the challenge, the dialogs and the sounds.
namespace MenuDialogTest {

using namespace Ovenfly;
using ButtonLayouts::Props;

class MenuAchievements : public FakeAchievements {
public:
  using FakeAchievements::FakeAchievements;
  int GetUnclaimedCount() const override { return unclaimed; }
  int unclaimed = 0;
};

class MenuChallenges : public FakePart<NullChallengeManager> {
public:
  using FakePart::FakePart;
  bool IsChallengeActive() const override { return active; }
  bool active = false;
};

// Counts the pauses of the game sounds and keeps the loader's flag.
class MenuSounds : public FakePart<NullSoundLoader> {
public:
  using FakePart::FakePart;
  void PauseSoundGroup(int group) override { paused.push_back(group); }
  void PlayUISound(unsigned id, int) override { played.push_back(int(id)); }
  bool IsMusicPaused() const override { return flag; }
  void SetMusicPaused(bool value) override { flag = value; }
  std::vector<int> paused;
  std::vector<int> played;
  bool flag = false;
};

// Open dialogs as a test sets them, and the dialogs closed.
class MenuDialogs : public HUDTest::FakeDialogs {
public:
  using FakeDialogs::FakeDialogs;
  bool CloseDialog(int kind, bool) override
  {
    closed.push_back(kind);
    return true;
  }
  IGamePart* FindDialog(int kind) override
  {
    const auto found = built.find(kind);
    return found == built.end() ? nullptr : found->second;
  }
  std::vector<int> closed;
  // What FindDialog answers; not owned.
  std::map<int, IGamePart*> built;
};

// A role-tagged object of the dialogs' layouts.
inline Tools::SLayoutObject MenuSprite(const char* name, const char* property = nullptr, const char* role = nullptr,
                                       const char* offset = "0;0")
{
  Props tags;
  if (property)
    tags.push_back({property, "string", role});
  return ButtonLayouts::Sprite(name, "0.1;0.1", offset, std::move(tags));
}

// A container showing a nested layout ("Layout2D:MenuFace" unless named).
inline Tools::SLayoutObject MenuContainer(const char* name, const char* property, const char* role,
                                          const char* offset, const char* asset = "Layout2D:MenuFace")
{
  Props tags{{"Offset", "Vector2", offset}};
  if (property)
    tags.push_back({property, "string", role});
  Tools::SLayoutObject object = ButtonLayouts::Child("Layout2D", 3, name, std::move(tags));
  object.record = Tools::AssetRecord(asset);
  return object;
}

class MenuDialogFixture : public HUDTest::HUDFixture {
protected:
  void TearDown() override
  {
    dialog.reset();
    for (auto name = m_loaded.rbegin(); name != m_loaded.rend(); ++name)
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name->c_str()))
        resource->Unload();
    HUDFixture::TearDown();
  }

  // Writes and loads the dialog's layout under that name beside the nested
  // ones (a button face with looks for sets 0 and 1, a badge and a panel),
  // then builds the central object over the display.
  void Prepare(const char* layoutName, const std::vector<Tools::SLayoutObject>& objects)
  {
    const auto write = [this](const std::string& file, std::vector<Tools::SLayoutObject> content) {
      Tools::SLayoutFile layout;
      layout.xmlObjects = std::move(content);
      std::ofstream(TestDir() + "/" + file + ".2dl") << Tools::MakeLayoutDescriptor(layout);
    };
    write("MenuFace", {ButtonLayouts::Sprite("Face", "0.2;0.2", "0;0", {{"UI_SetID", "int", "0"}}),
                       ButtonLayouts::Sprite("Other", "0.2;0.2", "0;0", {{"UI_SetID", "int", "1"}})});
    write("MenuBadge", {MenuSprite("One", "UI_BadgeIconPart", "1_Digit"),
                        MenuSprite("Two", "UI_BadgeIconPart", "2_Digit")});
    write("MenuPanel", {MenuSprite("Inner"), MenuSprite("InnerPart", "UI_MainMenuScreenPart",
                                                        "Button_Kichen_Upgrades_Part")});
    write(layoutName, objects);
    std::ofstream(TestDir() + "/Menu.res") << "<R><Layout2D Name='Layout2D:MenuFace' FileName='MenuFace'/>"
                                              "<Layout2D Name='Layout2D:MenuBadge' FileName='MenuBadge'/>"
                                              "<Layout2D Name='Layout2D:MenuPanel' FileName='MenuPanel'/>"
                                              "<Layout2D Name='"
                                           << layoutName << "' FileName='" << layoutName << "'/></R>";
    m_loaded = {"Layout2D:MenuFace", "Layout2D:MenuBadge", "Layout2D:MenuPanel", layoutName};
    Build(HUDTest::UsualLayout(), true, [this](SGameParts& parts) {
      parts.achievements = [this](CGameData&) -> IAchievementManager* {
        return achievements = new MenuAchievements(log, "Achievements");
      };
      parts.challenges = [this](CGameData&) -> IChallengeManager* {
        return challenges = new MenuChallenges(log, "Challenges");
      };
      parts.soundLoader = [this](CGameData&) -> ISoundLoader* { return menuSounds = new MenuSounds(log, "Sounds"); };
      parts.dialogs = [this](CGameData&) -> IDialogManager* { return dialogs = menuDialogs = new MenuDialogs(log, "D"); };
    });
    Manager()->AddResourceList("Menu.res", nullptr);
    for (const std::string& name : m_loaded) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name.c_str());
      resource->BeginLoad();
      resource->EndLoad();
      EXPECT_TRUE(resource->IsLoaded()) << name;
    }
  }

  // Opened the way the dialog manager opens a dialog; prepare runs on the
  // dialog first, as the code that asks for it would.
  template <class D>
  D& Open(const std::function<void(D&)>& prepare = {})
  {
    auto* made = new D(game.get());
    dialog.reset(made);
    if (prepare)
      prepare(*made);
    made->OnOpen();
    made->Load(1);
    EXPECT_TRUE(made->BuildFromLayout());
    made->m_bOpen = true;
    made->OnShow();
    return *made;
  }
  // Closed the way the dialog manager closes one.
  void Finish(CBaseDialogNode& which)
  {
    which.OnClosed();
    which.Clear();
    which.Unload();
  }
  void Click(CBaseDialogNode& on, CButtonNode* button)
  {
    ASSERT_NE(button, nullptr);
    const Vector2 centre = button->GetCenter();
    EXPECT_TRUE(button->OnPointerDown(centre));
    EXPECT_TRUE(on.OnPointerUp(centre));
  }

  // Each sprite element's object name (without its path) with its group and,
  // after a Render, whether it was drawn.
  struct SMenuElement {
    int group;
    bool visible;
  };
  static std::map<std::string, SMenuElement> Sprites(const CGroupedMenuDialog& menu)
  {
    std::map<std::string, SMenuElement> found;
    for (auto* node = menu.GetElements().head; node; node = node->next)
      if (auto* sprites = dynamic_cast<CSpriteDataArray*>(node->payload))
        for (int i = 0; i < sprites->m_iCapacity; ++i) {
          const SSpriteElement* element = sprites->GetElement(i);
          const std::string name = element->object->GetName();
          found[name.substr(name.rfind('/') + 1)] = {element->id, element->visible};
        }
    return found;
  }
  // The groups of the elements drawn by a container, in order.
  static std::vector<int> ContainerGroups(const CGroupedMenuDialog& menu)
  {
    std::vector<int> groups;
    for (auto* node = menu.GetElements().head; node; node = node->next)
      if (node->payload->m_iObjectKind == Ulmara::Layout::OBJECT_LAYOUT2D)
        groups.push_back(node->payload->m_iId);
    return groups;
  }

  std::unique_ptr<CBaseDialogNode> dialog;
  MenuAchievements* achievements = nullptr;
  MenuChallenges* challenges = nullptr;
  MenuSounds* menuSounds = nullptr;
  MenuDialogs* menuDialogs = nullptr;

private:
  std::vector<std::string> m_loaded;
};

} // namespace MenuDialogTest
