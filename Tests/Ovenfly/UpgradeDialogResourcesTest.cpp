// The kitchen upgrades load in two steps over a real dialog manager: the
// common panel with what its nested layouts draw, and of the restaurant
// pictures only the current restaurant's.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using namespace WalletDialogsSupport;

// LocUpgrades carries the restaurant the nested layout belongs to. The panel's face is given 0 and
// is expected beside each restaurant, while 1 and 2 are expected only when that restaurant is the
// current one.
Tools::SLayoutObject Nested(const char* name, const char* asset, int restaurant)
{
  Tools::SLayoutObject object = ButtonLayouts::Child(
      "Layout2D", 3, name, {{"Offset", "Vector2", "0;0"}, {"LocUpgrades", "int", std::to_string(restaurant)}});
  // The object's name and its asset's name differ: Requested() reports names such as Kitchen1,
  // while Loaded() and Requests() look up names such as Layout2D:UpKitchen1.
  object.record = Tools::AssetRecord(asset);
  return object;
}

class UpgradeDialogResourcesTest : public WalletDialogsFixture {
protected:
  static constexpr const char* kNested[] = {"Layout2D:UpFace", "Layout2D:UpKitchen1", "Layout2D:UpKitchen2"};

  void SetUp() override
  {
    // The base comes first, because the rest uses its test directory, managers and game.
    WalletDialogsFixture::SetUp();
    Write("UpFace", {ButtonLayouts::Sprite("FaceSprite", "0.2;0.2", "0;0", {})});
    // Counter1 is plain scenery, but Grill1 names an appliance. The test creates no grill row, so
    // only Counter1 may be requested.
    Write("UpKitchen1", {ButtonLayouts::Sprite("Counter1", "0.4;0.1", "0;0", {}),
                         ButtonLayouts::Sprite("Grill1", "0.2;0.2", "0;0",
                                               {{"Apparatus_Loc01", "string", "Grill"},
                                                {"ApparatusUpgrade", "int", "0"}})});
    Write("UpKitchen2", {ButtonLayouts::Sprite("Counter2", "0.4;0.1", "0;0", {})});
    Tools::SLayoutFile layout;
    // The names listed here have to match the asset names given to Nested() below and the files
    // written above.
    layout.resourcesXml = "<Resources><Directory Path=\"\" ExplicitDir=\"False\">"
                          "<Layout2D Name=\"Layout2D:UpFace\" FileName=\"UpFace\"/>"
                          "<Layout2D Name=\"Layout2D:UpKitchen1\" FileName=\"UpKitchen1\"/>"
                          "<Layout2D Name=\"Layout2D:UpKitchen2\" FileName=\"UpKitchen2\"/>"
                          "</Directory></Resources>";
    layout.xmlObjects = {ButtonLayouts::Sprite("Back", "1;1", "0;0", {}), Nested("Face", "Layout2D:UpFace", 0),
                         Nested("Kitchen1", "Layout2D:UpKitchen1", 1), Nested("Kitchen2", "Layout2D:UpKitchen2", 2)};
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before the resource list is read.
    std::ofstream(TestDir() + "/UpDialog.2dl") << Tools::MakeLayoutDescriptor(layout);
    std::ofstream(TestDir() + "/UpDialog.res") << "<R><Layout2D Name='UpDialog' FileName='UpDialog'/></R>";
    Manager()->AddResourceList("UpDialog.res", nullptr);
    dialog = &Dialog<CUpgradeDialog>(EDialogID::KitchenUpgrades);
    dialog->m_pLayoutResource = Manager()->FindResource("UpDialog");
    // A fatal failure here makes the test framework skip the test body, which would otherwise use
    // a dialog without its layout.
    ASSERT_NE(dialog->m_pLayoutResource, nullptr);
    game->m_iCurrentAppStateKind = LocationScreen;
  }
  void TearDown() override
  {
    // The manager can still be null if SetUp ended early. Dialogs are closed before the base
    // dismantles what they use.
    if (manager)
      manager->CloseAllDialogs(true, true);
    WalletDialogsFixture::TearDown();
  }
  // A set drops order and duplicates, so a picture requested twice looks the same here; the
  // request counts checked after closing cover that.
  std::set<std::string> Requested() const
  {
    std::set<std::string> names;
    for (IObject* object : dialog->GetRequested())
      names.insert(object->GetName());
    return names;
  }
  bool Loaded(const char* name)
  {
    Ulmara::CResourceBase* resource = Manager()->FindResource(name);
    return resource && resource->IsLoaded();
  }
  // An unknown resource gives -1, so a misspelt name fails the comparison with 0 instead of
  // passing as released.
  int Requests(const char* name)
  {
    Ulmara::CResourceBase* resource = Manager()->FindResource(name);
    return resource ? resource->m_iRequestCount : -1;
  }

  // Not owned: SetUp takes the address of the dialog the base fixture hands out by reference.
  CUpgradeDialog* dialog = nullptr;
};

TEST_F(UpgradeDialogResourcesTest, OnlyTheCurrentRestaurantsPictureIsLoadedBesideThePanel)
{
  const std::set<std::string> panel = {"Back", "Face", "FaceSprite"};
  const struct {
    int restaurant;
    std::set<std::string> own;
  } cases[] = {{1, {"Kitchen1", "Counter1"}}, {2, {"Kitchen2", "Counter2"}}, {3, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.restaurant);
    // The restaurant is set before the dialog is shown, since the choice of pictures depends on
    // it. Restaurant 3 has no nested layout, which leaves just the panel's three names.
    game->m_iCurrentLocation = c.restaurant;
    manager->ShowDialog(EDialogID::KitchenUpgrades, false, 0);
    ASSERT_TRUE(manager->IsTopDialog(EDialogID::KitchenUpgrades));
    std::set<std::string> expected = panel;
    expected.insert(c.own.begin(), c.own.end());
    // The grill's row is not in the restaurant's list: its pictures stay out.
    EXPECT_EQ(Requested(), expected);
    EXPECT_TRUE(Loaded("Layout2D:UpFace")) << "a nested layout of the panel is read with the panel";

    // Closing gives every request back.
    manager->CloseDialog(EDialogID::KitchenUpgrades, true);
    EXPECT_FALSE(manager->IsDialogOpen(EDialogID::KitchenUpgrades));
    EXPECT_TRUE(dialog->GetRequested().empty());
    // The rounds share one dialog, so a request left over here would also spoil the next
    // restaurant's expected set.
    for (const char* nested : kNested)
      EXPECT_EQ(Requests(nested), 0) << nested;
    EXPECT_EQ(Requests("UpDialog"), 0);
  }
}

} // namespace
