/*
 * Builds the help notice and the no-internet notice from the same layout and checks how their
 * objects become a button, sprites and texts. SetUp writes the layout files and a resource list to
 * the test directory, loads them by name and then builds the display. Each test builds a notice
 * from its layout; the tests of what is drawn go on with OnShow and Render. Elements then gathers
 * the notice's sprites and texts by name, with their page and whether they were drawn.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Menu/ovHelpInfoDialog.h"
#include "Src/Dialogs/Menu/ovNoInternetDialog.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tools/LayoutWriter.h"

namespace {

using namespace Ovenfly;

// A null page leaves the tag out, and such an object belongs to every page of the help notice.
Tools::SLayoutObject NoticeSprite(const char* name, const char* page = nullptr)
{
  ButtonLayouts::Props tags;
  if (page)
    tags.push_back({"UI_HelpInfoDialog", "string", page});
  return ButtonLayouts::Sprite(name, "0.1;0.1", "0;0", std::move(tags));
}

Tools::SLayoutObject NoticeText(const char* name, const char* page = nullptr)
{
  Tools::SLayoutObject object = ButtonLayouts::Child("Text", 4, name, {});
  if (page)
    object.properties.push_back({"UI_HelpInfoDialog", "string", page});
  object.textSource = Tools::SLayoutTextSource{};
  return object;
}

Tools::SLayoutObject NoticeContainer(const char* name, const char* asset)
{
  // The container's own page tag does not pass to its contents: InnerSprite, tagged
  // Dialog_Earnings, shows on that page and not on the Bonus page.
  Tools::SLayoutObject object =
      ButtonLayouts::Child("Layout2D", 3, name, {{"UI_HelpInfoDialog", "string", "Dialog_Bonus"}});
  object.record = Tools::AssetRecord(asset);
  return object;
}

// The first container is a panel, not meant as a button; the second holds a
// sprite and a text; pages are tagged on texts and sprites.
std::vector<Tools::SLayoutObject> NoticeLayout()
{
  // The order counts, because the first container becomes the OK button: Panel must come before
  // Second. Mystery has a page name that is not recognised, and is expected to show on every page
  // like an untagged object.
  return {NoticeSprite("Back"),
          ButtonLayouts::Child("Dummy", 0, "Zone", {{"UI_Element", "string", "HiddenZone"},
                                                    {"Size", "Vector2", "0.4;0.2"}}),
          NoticeContainer("Panel", "Layout2D:NoticeFace"),
          NoticeText("Earnings", "Dialog_Earnings"),
          NoticeText("Bonus", "Dialog_Bonus"),
          NoticeSprite("XpNeeded", "Dialog_Xp_Require"),
          NoticeSprite("Mystery", "Dialog_Mystery"),
          NoticeContainer("Second", "Layout2D:NoticeInner")};
}

// Notices built from layouts written by the writer, over a real display.
class NoticeDialogTest : public HUDTest::HUDFixture {
protected:
  void SetUp() override
  {
    HUDFixture::SetUp();
    Tools::SLayoutFile face;
    // This set id of 1 is what the test later finds as the current set of the OK button.
    face.xmlObjects = {ButtonLayouts::Sprite("Face", "0.3;0.1", "0;0", {{"UI_SetID", "int", "1"}})};
    std::ofstream(TestDir() + "/NoticeFace.2dl") << Tools::MakeLayoutDescriptor(face);
    Tools::SLayoutFile inner;
    inner.xmlObjects = {NoticeSprite("InnerSprite", "Dialog_Earnings"), NoticeText("InnerText")};
    std::ofstream(TestDir() + "/NoticeInner.2dl") << Tools::MakeLayoutDescriptor(inner);
    Tools::SLayoutFile file;
    file.xmlObjects = NoticeLayout();
    // Both notices get the same text, so any difference between them comes from their classes.
    const std::string text = Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/HelpInfoDialog.2dl") << text;
    std::ofstream(TestDir() + "/NoInternet.2dl") << text;
    std::ofstream(TestDir() + "/Notice.res") << "<R><Layout2D Name='Layout2D:NoticeFace' FileName='NoticeFace'/>"
                                                "<Layout2D Name='Layout2D:NoticeInner' FileName='NoticeInner'/>"
                                                "<Layout2D Name='HelpInfoDialog' FileName='HelpInfoDialog'/>"
                                                "<Layout2D Name='NoInternet' FileName='NoInternet'/></R>";
    // The list names files that have to be on disk by the time they are loaded, so it is added
    // after the writing and before LoadNamed.
    Manager()->AddResourceList("Notice.res", nullptr);
    LoadNamed(kNoticeResources);
    Build();
  }
  void TearDown() override
  {
    // The layouts are unloaded while the base fixture, which holds the resource set-up, is still
    // standing.
    UnloadNamed(kNoticeResources);
    HUDFixture::TearDown();
  }

  // Each drawable element's object name (without its path) with its page,
  // and, after a Render, whether it was drawn.
  struct SNoticeElement {
    int page;
    bool visible;
  };
  static std::map<std::string, SNoticeElement> Elements(const CHelpInfoDialog& notice)
  {
    std::map<std::string, SNoticeElement> found;
    const auto add = [&](const IObject* object, int page, bool visible) {
      const std::string name = object->GetName();
      // Keeps what follows the last slash, so "Second/InnerSprite" becomes "InnerSprite". Without
      // a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name. Objects
      // that share a short name would overwrite each other.
      found[name.substr(name.rfind('/') + 1)] = {page, visible};
    };
    // The payloads are of several types, and those that are neither sprite nor text arrays are
    // passed over; the OK button is reached through GetOkButton instead. The loops run to the
    // capacity, so every slot must hold an object.
    for (auto* node = notice.GetElements().head; node; node = node->next) {
      if (auto* sprites = dynamic_cast<CSpriteDataArray*>(node->payload))
        for (int i = 0; i < sprites->m_iCapacity; ++i)
          add(sprites->GetElement(i)->object, sprites->GetElement(i)->id, sprites->GetElement(i)->visible);
      if (auto* texts = dynamic_cast<CTextDataArray*>(node->payload))
        for (int i = 0; i < texts->m_iCapacity; ++i)
          add(texts->GetElement(i)->object, texts->GetElement(i)->id, texts->GetElement(i)->visible);
    }
    return found;
  }

  static constexpr const char* kNoticeResources[] = {"Layout2D:NoticeFace", "Layout2D:NoticeInner", "HelpInfoDialog",
                                                     "NoInternet"};
};

TEST_F(NoticeDialogTest, TheFirstContainerBecomesTheOkButtonAndLaterOnesKeepOnlyTheirSprites)
{
  CHelpInfoDialog help(game.get());
  CNoInternetDialog offline(game.get());
  // The cast gives both pointers one type, without which the braced list could not be deduced.
  for (CHelpInfoDialog* notice : {&help, static_cast<CHelpInfoDialog*>(&offline)}) {
    ASSERT_TRUE(notice->BuildFromLayout());
    CButtonNode* ok = notice->GetOkButton();
    ASSERT_NE(ok, nullptr) << notice->m_iKind;
    EXPECT_STREQ(ok->m_name.c_str(), "Button_Ok");
    EXPECT_EQ(ok->m_iEventId, int(EUserEventType::CloseDialog));
    EXPECT_EQ(ok->m_pEventArg, nullptr);
    ASSERT_NE(ok->m_pCurrentSet, nullptr);
    EXPECT_EQ(ok->m_pCurrentSet->id, 1);
    // Of the second container's contents only the sprite is kept. The text inside it gets no
    // element at all, rather than a hidden one.
    const std::map<std::string, SNoticeElement> elements = Elements(*notice);
    EXPECT_EQ(elements.count("InnerSprite"), 1u) << notice->m_iKind;
    EXPECT_EQ(elements.count("InnerText"), 0u) << notice->m_iKind;
    EXPECT_FLOAT_EQ(notice->m_hiddenZoneSize.x, 0.4f) << "the hidden zone is taken, not drawn";
  }
  EXPECT_EQ(Elements(help).at("Earnings").page, Dialog_Earnings);
  EXPECT_EQ(Elements(offline).at("Earnings").page, 0) << "the no-internet notice has one page";
}

TEST_F(NoticeDialogTest, HelpShowsItsPageWithTheUntaggedObjectsAndKeepsThePageBetweenOpenings)
{
  CHelpInfoDialog help(game.get());
  // A new notice starts on AnyPage, and the first case below relies on this.
  EXPECT_EQ(help.page, AnyPage);
  const struct {
    int page;
    std::vector<std::string> shown;
  } cases[] = {
      {-1, {"Back", "Mystery"}},
      {Dialog_Earnings, {"Back", "Earnings", "InnerSprite", "Mystery"}},
      {Dialog_Xp_Require, {"Back", "Mystery", "XpNeeded"}},
      {Dialog_Bonus, {"Back", "Bonus", "Mystery"}},
  };
  for (const auto& c : cases) {
    if (c.page >= 0)
      help.SetPage(c.page);
    ASSERT_TRUE(help.BuildFromLayout());
    // The visible flags are read only after Render, which is what settles them.
    help.OnShow();
    help.Render();
    std::vector<std::string> shown;
    for (const auto& [name, element] : Elements(help))
      if (element.visible)
        shown.push_back(name);
    EXPECT_EQ(shown, c.shown) << c.page;
    // The elements are cleared so that the next round can build anew from the layout; the chosen
    // page has to survive this.
    help.Clear();
  }
  EXPECT_EQ(help.page, Dialog_Bonus);
}

TEST_F(NoticeDialogTest, TheNoInternetNoticeDrawsEverythingAtTheDialogAnchor)
{
  CNoInternetDialog offline(game.get());
  // In the help notice this page would hide the Bonus and XpNeeded objects. Here it must make no
  // difference, since the elements have page 0.
  offline.page = Dialog_Earnings;
  ASSERT_TRUE(offline.BuildFromLayout());
  offline.OnShow();
  offline.Render();
  for (const auto& [name, element] : Elements(offline))
    EXPECT_TRUE(element.visible) << name;
  EXPECT_FLOAT_EQ(offline.m_offset.y, hud->GetDialogOffset());
}

} // namespace
