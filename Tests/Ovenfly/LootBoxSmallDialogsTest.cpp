/*
 * Drives two small loot box dialogs through opening, clicking and closing, and checks what each
 * leaves behind. In each test Prepare has to come first, because it writes and loads the layouts
 * and builds the game that the dialog is constructed with. The dialog is then opened and built
 * from that layout, Click presses and releases its button, and Finish closes, clears and unloads
 * it. The disclosure tests also compare resource request counts before and after, so an unbalanced
 * load or unload shows up as a difference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/LootBox/ovLootBoxDisclosure.h"
#include "Src/Dialogs/LootBox/ovLootBoxWarning.h"
#include "Tests/Ovenfly/MenuDialogFixture.h"

namespace {

using namespace MenuDialogTest;

constexpr const char* kDisclosureRole = "UI_LootBoxDisclosurePart";

class LootBoxDisclosureTest : public MenuDialogFixture {
protected:
  // Both stages, as the dialog manager loads a two-stage dialog.
  CLootBoxDisclosure& OpenInStages()
  {
    // The instance is kept between calls, so a second call reopens the dialog that Finish has just
    // emptied, and state left over from the first opening would show.
    if (!dialog)
      dialog.reset(new CLootBoxDisclosure(game.get()));
    auto& disclosure = static_cast<CLootBoxDisclosure&>(*dialog);
    disclosure.OnOpen();
    disclosure.Load(1);
    disclosure.Load(2);
    EXPECT_TRUE(disclosure.BuildFromLayout());
    disclosure.m_bOpen = true;
    disclosure.OnShow();
    return disclosure;
  }
  // The result of FindResource is used unchecked, so the name must be one that Prepare has
  // registered.
  static int Requests(const char* name) { return Manager()->FindResource(name)->m_iRequestCount; }
  static Ulmara::CResourceManager* Manager() { return Ulmara::CResourceManager::GetInstance(); }
};

TEST_F(LootBoxDisclosureTest, BackClosesItAndEachOpeningRaisesAndLowersTheResourcesOnce)
{
  Prepare("LootBoxDisclosure", {MenuSprite("Text"), MenuContainer("Panel", nullptr, nullptr, "0;0.5"),
                                MenuContainer("Back", kDisclosureRole, "Button_Back", "0.5;-0.5")});
  // Prepare has already loaded the face itself, so counts are compared with this baseline and not
  // with zero.
  const int faceBefore = Requests("Layout2D:MenuFace");
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    CLootBoxDisclosure& disclosure = OpenInStages();
    EXPECT_EQ(disclosure.GetRequested().size(), 3u) << "every root object, with a resource or not";
    // Panel and Back both show MenuFace, which gives 2 requests. If the second load stage asked
    // again for what the first had requested, the difference would be 4.
    EXPECT_EQ(Requests("Layout2D:MenuFace"), faceBefore + 2) << "both containers once";
    CButton* back = disclosure.GetBackButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_state, Available);
    EXPECT_EQ(back->m_iRequestedSetId, 1);
    // The fake dialogs append each closed id, so without this the second pass would find two
    // entries.
    menuDialogs->closed.clear();
    Click(disclosure, back);
    EXPECT_EQ(menuDialogs->closed, (std::vector<int>{EDialogID::LootBoxDisclosure}));
    Finish(disclosure);
    EXPECT_TRUE(disclosure.GetRequested().empty());
    EXPECT_EQ(Requests("Layout2D:MenuFace"), faceBefore);
    EXPECT_EQ(disclosure.GetBackButton(), nullptr);
  }
}

TEST_F(LootBoxDisclosureTest, WithoutABackLayoutItOpensWithoutAButtonAndStillLoadsAndReleases)
{
  // A Back role on a picture makes no button either.
  Prepare("LootBoxDisclosure", {MenuSprite("Back", kDisclosureRole, "Button_Back"),
                                MenuContainer("Panel", kDisclosureRole, "Button_Next", "0;0.5")});
  const int faceBefore = Requests("Layout2D:MenuFace");
  CLootBoxDisclosure& disclosure = OpenInStages();
  EXPECT_EQ(disclosure.GetBackButton(), nullptr);
  EXPECT_EQ(disclosure.m_buttons.count, 0);
  // Both root objects are requested although neither became a button.
  EXPECT_EQ(disclosure.GetRequested().size(), 2u);
  EXPECT_GT(Requests("Layout2D:MenuFace"), faceBefore);
  Finish(disclosure);
  EXPECT_EQ(Requests("Layout2D:MenuFace"), faceBefore);
}

class LootBoxWarningTest : public MenuDialogFixture {};

TEST_F(LootBoxWarningTest, AHiddenZoneIsHiddenAndOnlyAnOkLayoutBecomesTheButton)
{
  Tools::SLayoutObject zone = ButtonLayouts::Child(
      "Dummy", 0, "HiddenZone", {{"UI_Element", "string", "HiddenZone"}, {"Size", "Vector2", "0.3;0.3"}});
  // This one carries the same Button_Ok role as the real button but is a Dummy, not a nested
  // layout, so it must not be taken for the button.
  Tools::SLayoutObject okZone =
      ButtonLayouts::Child("Dummy", 0, "OkZone", {{"UI_AlertBoxButton", "string", "Button_Ok"}});
  // The order matters to the checks below: the hidden zone is child 0 and the real button is child
  // 3.
  Prepare("LootBoxWarning", {zone, okZone, MenuSprite("Text"),
                             MenuContainer("Ok", "UI_AlertBoxButton", "Button_Ok", "0;-0.5")});
  CLootBoxWarning& warning = Open<CLootBoxWarning>();
  EXPECT_FALSE(warning.GetLayout()->GetRoot()->GetChildren()[0]->IsVisible());
  CButton* ok = warning.GetOkButton();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(warning.m_buttons.count, 1);
  EXPECT_STREQ(ok->m_name.c_str(), warning.GetLayout()->GetRoot()->GetChildren()[3]->GetName());
  EXPECT_EQ(ok->m_state, Available);
  EXPECT_EQ(ok->m_iRequestedSetId, 1);
  Click(warning, ok);
  EXPECT_EQ(menuDialogs->closed, (std::vector<int>{EDialogID::LootBoxWarning}));
  Finish(warning);
  EXPECT_EQ(warning.GetOkButton(), nullptr);
}

} // namespace
