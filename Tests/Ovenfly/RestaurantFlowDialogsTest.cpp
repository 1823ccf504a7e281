/*
 * Tests the dialogs around unlocking maps, places that are coming soon and the introduction of a
 * new restaurant, from layout file to posted event. The Flow functions describe small layouts,
 * SetUp writes them to disk with a resource list and loads them through the resource manager, and
 * each test builds a dialog on top, clicks its buttons and inspects layout objects, game state and
 * recorded events. Layout objects belong to the loaded resources, not to the dialog, so FlowPart
 * looks them up by resource and object name. Most tests make their dialog directly; the last one
 * goes through the dialog manager.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Platform/System/Connectivity.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Progress/ovComingSoonDialog.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Shop/ovOfferPopupDelegate.h"
#include "Src/Dialogs/Progress/ovIntroNewLocationDialog.h"
#include "Src/Dialogs/Progress/ovUnlockLocDialog.h"
#include "Src/Dialogs/Progress/ovUnlockRestSelDialog.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Registry/ovDialogTable.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tools/LayoutWriter.h"

namespace {

using namespace Ovenfly;
using ButtonLayouts::Props;

Tools::SLayoutObject FlowObject(const char* type, int typeId, const char* name, Props more)
{
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

// The size is the same for each sprite and comes after the caller's own properties, which normally
// carry the part the dialog looks for.
Tools::SLayoutObject FlowSprite(const char* name, Props more = {})
{
  more.push_back({"Size", "Vector2", "0.1;0.1"});
  return FlowObject("Sprite2D", 1, name, std::move(more));
}

// Sets only the text of the source; the language test later turns the same source into a
// dictionary phrase.
Tools::SLayoutObject FlowText(const char* name, const char* text, Props more)
{
  Tools::SLayoutObject object = FlowObject("Text", 4, name, std::move(more));
  Tools::SLayoutTextSource source;
  source.text = text;
  object.textSource = source;
  return object;
}

Tools::SLayoutObject FlowButton(const char* name, const char* property, const char* part, const char* offset)
{
  Tools::SLayoutObject object = FlowObject("Layout2D", 3, name, {{property, "string", part}, {"Offset", "Vector2", offset}});
  // Every button shows the same face layout, referred to by resource name, so that name has to be
  // in the resource list as well.
  object.record = Tools::AssetRecord("Layout2D:FlowFace");
  return object;
}

// Shared by the map-unlock and the coming-soon layouts, whose parts are told apart by the value
// alone.
constexpr const char* kUnlockPart = "UI_RestUnlockScreenPart";

std::vector<Tools::SLayoutObject> FlowMapLayout()
{
  // Back carries no part property and must stay visible whatever the dialog hides. The text is a
  // format whose %d takes the map's level, so 20 reads as "Reach level 20". Paradise and Mountains
  // each belong to one map, and CoinsOnly to a requirement that is not a level.
  return {FlowSprite("Back"),
          FlowSprite("FrameRed", {{kUnlockPart, "string", "FrameRed"}}),
          FlowText("XP", "Reach level %d", {{kUnlockPart, "string", "XPRequired_Size"}}),
          FlowSprite("Paradise", {{"RestaurantSelection", "string", "RestaurantSelectionParadise"}}),
          FlowSprite("Mountains", {{"RestaurantSelection", "string", "RestaurantSelectionMountains"}}),
          FlowSprite("CoinsOnly", {{"UI_RestUnlockRequireState", "string", "Coins"}}),
          FlowButton("Info", kUnlockPart, "Button_Info", "0.5;0.5"),
          FlowButton("Close", kUnlockPart, "Button_Close", "-0.5;0.5")};
}

std::vector<Tools::SLayoutObject> FlowSoonLayout()
{
  // The button and its caption carry the same part value although they differ in type; the dialog
  // has to find both and show or hide them together.
  return {FlowSprite("Back"),
          FlowButton("Follow", kUnlockPart, "NewsLetter", "0;-0.5"),
          FlowText("FollowText", "Follow us", {{kUnlockPart, "string", "NewsLetter"}}),
          FlowButton("Close", kUnlockPart, "Button_Close", "-0.5;0.5")};
}

std::vector<Tools::SLayoutObject> FlowIntroLayout()
{
  return {FlowSprite("Back"),
          FlowButton("Visit", "UI_IntroDialogScreePart", "Button_Visit", "0.3;-0.5"),
          FlowButton("Close", "UI_IntroDialogScreePart", "Button_Close", "-0.3;-0.5")};
}

// The map-unlock, coming-soon and introduction layouts written by the layout
// writer and loaded by the real loader, over a real heads-up display whose
// player is at level 18.
class RestaurantFlowDialogsTest : public HUDTest::HUDFixture {
protected:
  // The order matters: the files and the list are written before the list is added, the layouts
  // are loaded before any dialog is built, and the events are cleared last.
  void SetUp() override
  {
    HUDFixture::SetUp();
    Tools::SLayoutFile face;
    face.xmlObjects = {ButtonLayouts::Sprite("Face", "0.2;0.2", "0;0", {{"UI_SetID", "int", "0"}})};
    // The stream is a temporary, so it is closed and its file complete at the end of this
    // statement, before anything reads it.
    std::ofstream(TestDir() + "/FlowFace.2dl") << Tools::MakeLayoutDescriptor(face);
    // The two coming-soon layouts have the same content under different names, so a test can tell
    // which resource a dialog has chosen.
    const std::pair<const char*, std::vector<Tools::SLayoutObject>> layouts[] = {
        {"RestaurantSelectionUnlock", FlowMapLayout()},
        {"ComingSoon", FlowSoonLayout()},
        {"RestaurantComingSoon", FlowSoonLayout()},
        {"Introduction", FlowIntroLayout()}};
    std::string list = "<R><Layout2D Name='Layout2D:FlowFace' FileName='FlowFace'/>";
    for (const auto& [name, objects] : layouts) {
      Tools::SLayoutFile file;
      file.xmlObjects = objects;
      std::ofstream(TestDir() + "/" + name + ".2dl") << Tools::MakeLayoutDescriptor(file);
      list += std::string("<Layout2D Name='") + name + "' FileName='" + name + "'/>";
    }
    std::ofstream(TestDir() + "/Flow.res") << list << "</R>";
    Manager()->AddResourceList("Flow.res", nullptr);
    LoadNamed(kFlowResources);
    // Lies between the two maps below: Paradise asks for 20 and stays locked, while Mountains asks
    // for exactly 18 and counts as met.
    data->xpLevel = 18;
    Build();
    const struct {
      const char* name;
      int kind, level;
    } maps[] = {{"RestaurantSelectionParadise", RestaurantSelectionParadise, 20},
                {"RestaurantSelectionMountains", RestaurantSelectionMountains, 18}};
    for (const auto& map : maps) {
      SAppStateEntry entry;
      entry.name = map.name;
      entry.kind = map.kind;
      entry.xpLevel = map.level;
      game->GetAppStateEntries().push_back(entry);
    }
    // Whatever the setup has posted is dropped, so a test can expect exact counts from zero.
    events.ids.clear();
    events.values.clear();
  }
  void TearDown() override
  {
    // A test may have fixed the connection profile; it is released here so that the setting does
    // not reach the next test, even when a check ended the test early.
    Platform::System::UnfixInternetConnectionProfile();
    UnloadNamed(kFlowResources);
    HUDFixture::TearDown();
  }
  // The layout must be loaded already. Objects are found by their path below the root, so "XP" is
  // looked up as "root/XP".
  IObject* FlowPart(const char* layout, const char* name) const
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource(layout));
    return resource->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  // A null object, one that is not a text, a text without a source and a source without words all
  // give an empty string, so a comparison fails with a readable message instead of a crash.
  static std::string FlowTextOf(IObject* object)
  {
    auto* text = dynamic_cast<Ulmara::Layout::CTextObject*>(object);
    const char* shown = text && text->GetTextSource() ? text->GetTextSource()->GetText() : nullptr;
    return shown ? shown : "";
  }
  // The press goes to the button itself and the release to the dialog, both at the button's
  // centre. A null button fails the check and returns from this helper only; the calling test goes
  // on.
  static void FlowClick(CBaseDialogNode& dialog, CButtonNode* button)
  {
    ASSERT_NE(button, nullptr);
    const Vector2 centre = button->GetCenter();
    EXPECT_TRUE(button->OnPointerDown(centre));
    dialog.OnPointerUp(centre);
  }
  int Posted(int id) const { return events.Count(id); }

  // Used for loading and for unloading, so the two stay in step. A layout added to the setup has
  // to be named here too.
  static constexpr const char* kFlowResources[] = {"Layout2D:FlowFace", "RestaurantSelectionUnlock", "ComingSoon",
                                                   "RestaurantComingSoon", "Introduction"};
};

TEST_F(RestaurantFlowDialogsTest, ALockedMapShowsItsRequirementAndOnlyItsOwnParts)
{
  CUnlockRestSelDialog unlock(game.get());
  unlock.SetMapName("RestaurantSelectionParadise");
  ASSERT_TRUE(unlock.BuildFromLayout());
  unlock.Refresh();
  const char* layout = "RestaurantSelectionUnlock";
  // The player's level 18 is below the 20 required, so the dialog fills in the level and stays
  // open.
  EXPECT_EQ(FlowTextOf(FlowPart(layout, "XP")), "Reach level 20");
  EXPECT_TRUE(FlowPart(layout, "FrameRed")->IsVisible());
  EXPECT_TRUE(FlowPart(layout, "Info")->IsVisible());
  EXPECT_TRUE(FlowPart(layout, "Paradise")->IsVisible());
  EXPECT_FALSE(FlowPart(layout, "Mountains")->IsVisible());
  EXPECT_FALSE(FlowPart(layout, "CoinsOnly")->IsVisible());
  EXPECT_TRUE(FlowPart(layout, "Back")->IsVisible());
  EXPECT_EQ(unlock.GetInfoButton()->m_state, Available);
  EXPECT_EQ(unlock.GetInfoButton()->m_iEventId, int(EUserEventType::ShowDialog));
  EXPECT_EQ(Posted(int(EUserEventType::CloseDialog)), 0);
}

TEST_F(RestaurantFlowDialogsTest, AMetRequirementDisablesInfoHidesTheRequirementAndClosesAtOnce)
{
  CUnlockRestSelDialog unlock(game.get());
  // The level required equals the player's, which checks that reaching it exactly is enough.
  unlock.SetMapName("RestaurantSelectionMountains");
  ASSERT_TRUE(unlock.BuildFromLayout());
  unlock.Refresh();
  const char* layout = "RestaurantSelectionUnlock";
  EXPECT_EQ(unlock.GetInfoButton()->m_state, Disabled);
  // With the requirement met, even the sprite of the map itself is hidden, not just the one of the
  // other map.
  for (const char* hidden : {"FrameRed", "XP", "Info", "Paradise", "Mountains"})
    EXPECT_FALSE(FlowPart(layout, hidden)->IsVisible()) << hidden;
  // Refresh itself asks for the dialog to be closed; no button has been clicked.
  EXPECT_EQ(Posted(int(EUserEventType::CloseDialog)), 1);
  // A map nobody registered is never met; without a name nothing happens.
  unlock.SetMapName("Elsewhere");
  unlock.Refresh();
  // The total is still the 1 from before: neither the unknown name nor, further down, the empty
  // one posts another close.
  EXPECT_EQ(Posted(int(EUserEventType::CloseDialog)), 1);
  // Clearing also forgets the map name, so the Refresh after it runs without a map.
  unlock.Clear();
  EXPECT_TRUE(unlock.GetMapName().empty());
  unlock.Refresh();
  EXPECT_EQ(Posted(int(EUserEventType::CloseDialog)), 1);
}

// Opened by its id alone (a script, the contact sheet) no map gives a level:
// the experience text names none instead of showing its bare "%d"; a map
// named later fills the format in again.
TEST_F(RestaurantFlowDialogsTest, AMapUnlockOpenedForNoMapNamesNoLevel)
{
  // The phrase has to be in the game's dictionary list before the dialog looks for words to use in
  // place of the format.
  auto* words = LoadDictionary("MapTexts", {{CUnlockRestSelDialog::kNoLevelPhrase, "Reach a higher level"}});
  game->GetDictionaryList()->AddUnique(new SLoadedDictionary(words, words->GetDictionary()));
  CUnlockRestSelDialog unlock(game.get());
  ASSERT_TRUE(unlock.BuildFromLayout());
  unlock.Refresh();
  const char* layout = "RestaurantSelectionUnlock";
  EXPECT_EQ(FlowTextOf(FlowPart(layout, "XP")), "Reach a higher level");
  unlock.SetMapName("Elsewhere"); // no map of that name
  EXPECT_EQ(FlowTextOf(FlowPart(layout, "XP")), "Reach a higher level");
  // The format must have survived the replacement text, since 20 is filled into it again.
  // SetMapName redraws the text on its own, without a Refresh.
  unlock.SetMapName("RestaurantSelectionParadise");
  EXPECT_EQ(FlowTextOf(FlowPart(layout, "XP")), "Reach level 20");
  unlock.Clear();
}

// The demo's experience text is a phrase: a language chosen in Options
// redraws it while the notice shows, and the next opening reads the new
// language's words too, not the format first seen.
TEST_F(RestaurantFlowDialogsTest, AMapUnlockShowsItsLevelInTheLanguageChosenSince)
{
  // Both languages define the same phrase id with one %d, so the level can be filled in after
  // either lookup.
  LoadDictionaryIn("MapLevels", {{"en", {{"MAP_REACH_LEVEL", "Reach level %d"}}},
                                 {"de", {{"MAP_REACH_LEVEL", "Erreiche Stufe %d"}}}});
  std::vector<Tools::SLayoutObject> objects = FlowMapLayout();
  for (Tools::SLayoutObject& object : objects)
    if (object.name == "XP") {
      // Turns the literal text into a phrase, so the words now come from the dictionary and change
      // with the language.
      object.textSource->type = "Phrase";
      object.textSource->dictionary = "Dictionary:MapLevels";
      object.textSource->phraseId = "MAP_REACH_LEVEL";
    }
  Tools::SLayoutFile file;
  file.xmlObjects = objects;
  // Replaces the file that SetUp wrote under the same name. The loaded layout does not notice
  // this, hence the unload and load that follow.
  std::ofstream(TestDir() + "/RestaurantSelectionUnlock.2dl") << Tools::MakeLayoutDescriptor(file);
  const char* layout = "RestaurantSelectionUnlock";
  const char* const reloaded[] = {layout};
  UnloadNamed(reloaded);
  LoadNamed(reloaded);

  CUnlockRestSelDialog unlock(game.get());
  unlock.SetMapName("RestaurantSelectionParadise");
  ASSERT_TRUE(unlock.BuildFromLayout());
  unlock.Refresh();
  EXPECT_EQ(FlowTextOf(FlowPart(layout, "XP")), "Reach level 20");
  // Nothing is called on the dialog between the change and the check: the shown text has to follow
  // the language by itself and keep its 20.
  ChangeLanguage("de");
  EXPECT_EQ(FlowTextOf(FlowPart(layout, "XP")), "Erreiche Stufe 20");
  unlock.SetMapName("RestaurantSelectionParadise"); // opened again
  unlock.Refresh();
  EXPECT_EQ(FlowTextOf(FlowPart(layout, "XP")), "Erreiche Stufe 20");
  unlock.Clear();
  // English is put back after the dialog is cleared, so the change ends with this test.
  ChangeLanguage("en");
}

TEST_F(RestaurantFlowDialogsTest, TheOpeningOperationsChooseTheLayoutAndPostTheDialog)
{
  CComingSoonDialog soon(game.get());
  // Which layout to use is not fixed for this dialog, so building fails until one has been chosen.
  EXPECT_FALSE(soon.BuildFromLayout()) << "no layout before an opening operation";
  soon.ShowForMap();
  EXPECT_EQ(soon.m_pLayoutResource, Manager()->FindResource("ComingSoon"));
  soon.ShowForRestaurant();
  EXPECT_EQ(soon.m_pLayoutResource, Manager()->FindResource("RestaurantComingSoon"));
  // Both operations post the same dialog id; only the layout resource tells the two uses apart.
  EXPECT_EQ(events.ids, (std::vector<int>{int(EUserEventType::ShowDialog), int(EUserEventType::ShowDialog)}));
  EXPECT_EQ(events.values, (std::vector<int>{EDialogID::ComingSoon, EDialogID::ComingSoon}));
}

TEST_F(RestaurantFlowDialogsTest, FollowingNeedsTheInternetAndIsMarkedAtOnce)
{
  using Level = Platform::System::NetworkConnectivityLevel;
  // Each case gives the connection, the dialog on top, the follow state expected after the click
  // and the number of notices posted. No profile at all brings up the no-internet notice. Local
  // access is not enough either, but there the notice is already on top and must not be posted
  // again. Only internet access sets the state to 1.
  const struct {
    std::optional<Platform::System::ConnectionProfile> profile;
    int top;
    int word;
    int noticesPosted;
  } cases[] = {
      {std::nullopt, 0, 0, 1},
      {Platform::System::ConnectionProfile{Level::LocalAccess}, EDialogID::CurrencyNoInternet, 0, 0},
      {Platform::System::ConnectionProfile{Level::InternetAccess}, 0, 1, 0},
  };
  for (const auto& c : cases) {
    Platform::System::FixInternetConnectionProfile(c.profile);
    dialogs->top = c.top;
    // The save view outlives the dialog of a case, so the follow state starts from 0 each time.
    game->GetSaveView()->SocialFollowState() = 0;
    events.ids.clear();
    events.values.clear();
    CComingSoonDialog soon(game.get());
    // Picks the layout directly instead of going through one of the opening operations.
    soon.SetLayout("RestaurantComingSoon");
    ASSERT_TRUE(soon.BuildFromLayout());
    soon.OnShow();
    ASSERT_TRUE(soon.GetFollowButton()->IsVisible());
    FlowClick(soon, soon.GetFollowButton());
    EXPECT_EQ(game->GetSaveView()->SocialFollowState(), c.word) << c.top;
    // The button, its container and the caption share one fate: visible while the state is 0, gone
    // as soon as it is 1.
    const bool shown = c.word == 0;
    EXPECT_EQ(soon.GetFollowButton()->IsVisible(), shown);
    EXPECT_EQ(soon.GetFollowContainer()->IsVisible(), shown);
    EXPECT_EQ(soon.GetFollowText()->IsVisible(), shown);
    // Ids and values are recorded in parallel, so an event is matched by comparing both at the
    // same index. Each match adds 1, and dialogs other than the notice add nothing.
    int notices = 0;
    for (size_t i = 0; i < events.ids.size(); ++i)
      notices += events.ids[i] == int(EUserEventType::ShowDialog) && events.values[i] == EDialogID::CurrencyNoInternet;
    EXPECT_EQ(notices, c.noticesPosted) << c.top;
    soon.Clear();
  }
}

TEST_F(RestaurantFlowDialogsTest, APageFollowedEventRefreshesTheFollowParts)
{
  CComingSoonDialog soon(game.get());
  soon.SetLayout("ComingSoon");
  ASSERT_TRUE(soon.BuildFromLayout());
  soon.OnShow();
  // Changing the state alone is not expected to redraw anything; the event sent next makes the
  // open dialog read it again.
  game->GetSaveView()->SocialFollowState() = 1;
  dispatcher.Send(int(EUserEventType::FacebookPageFollowed));
  EXPECT_FALSE(soon.GetFollowButton()->IsVisible());
  EXPECT_FALSE(soon.GetFollowText()->IsVisible());
  soon.Clear();
}

// The visit leads to the map that holds the restaurant introduced: the
// mountains' in the full game, the first map in the demo, which is current;
// with no map holding it the visit only closes the introduction.
TEST_F(RestaurantFlowDialogsTest, EitherIntroButtonSettlesTheIntroductionAndVisitRequestsTheMapHoldingTheRestaurant)
{
  // SetUp registers only the other two maps. This one is added before the cases run, and the list
  // does not change afterwards, because the location records below point into it.
  SAppStateEntry first;
  first.name = "RestaurantSelection";
  first.kind = RestaurantSelection;
  game->GetAppStateEntries().push_back(first);
  // A visit expects a switch only when the holding map is not the current one, but requests
  // restaurant 35 either way. With Mountains as holder, being on the first map gives 1 switch and
  // being on Mountains gives 0. Without a holder, or with the close button, nothing is requested
  // and the location stays -1.
  const struct {
    bool visit;
    int map; // holding restaurant 35; 0 for none
    int current;
    int switches;
    int requested;
  } cases[] = {
      {true, RestaurantSelectionMountains, RestaurantSelection, 1, 35},
      {true, RestaurantSelectionMountains, RestaurantSelectionMountains, 0, 35},
      {true, RestaurantSelection, RestaurantSelection, 0, 35},
      {true, RestaurantSelection, RestaurantSelectionParadise, 1, 35},
      {true, 0, RestaurantSelection, 0, -1},
      {false, RestaurantSelectionMountains, RestaurantSelection, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.visit) + " map " + std::to_string(c.map) + " on " + std::to_string(c.current));
    // Removes the previous case's record, which might place the restaurant on another map.
    game->GetLocations().clear();
    // For 0 no record is added at all, so the restaurant is unknown to the game.
    if (c.map) {
      SLocation record;
      record.Nr = 35;
      for (SAppStateEntry& entry : game->GetAppStateEntries())
        if (entry.kind == c.map)
          record.appState = &entry;
      game->AddSLocation(record);
    }
    // Starts each case from values that differ from the outcome: the marker must move from 0 to
    // 35, and the location from -1 only when a visit is requested.
    data->mapMarker = 0;
    game->m_iUnlockLocation = -1;
    game->m_iUnlockScreenKind = 9;
    game->m_iCurrentAppStateKind = c.current;
    events.ids.clear();
    events.values.clear();
    CIntroNewLocationDialog intro(game.get());
    ASSERT_TRUE(intro.BuildFromLayout());
    intro.OnShow();
    FlowClick(intro, c.visit ? intro.GetVisitButton() : intro.GetCloseButton());
    // Holds in every case, including the close button and the restaurant without a map: either
    // answer settles the introduction.
    EXPECT_EQ(data->mapMarker, 35);
    EXPECT_EQ(game->m_iUnlockLocation, c.requested);
    // The screen kind and the value are written only along with a request, so they are checked
    // only then.
    if (c.requested > 0) {
      EXPECT_EQ(game->m_iUnlockScreenKind, c.map);
      EXPECT_EQ(game->m_fUnlockValue, 0.0f);
    }
    EXPECT_EQ(Posted(int(EUserEventType::CloseDialog)), 1);
    EXPECT_EQ(Posted(int(EUserEventType::ShowAppState)), c.switches);
    intro.Clear();
  }
  // The records hold pointers to the map entries, so they are dropped before the fixture is taken
  // down.
  game->GetLocations().clear();
}

TEST_F(RestaurantFlowDialogsTest, TheManagerBuildsTheFlowDialogsAndPassesTheMapsSettersOn)
{
  // Gives the manager a location numbered 2 to choose; the dialog for unlocking a location is
  // looked up further down.
  SLocation record;
  record.Nr = 2;
  record.XPLevel = 3;
  record.CostCoins = 1500;
  game->AddSLocation(record);
  // Takes the registry's factory, so the casts below check that each id leads to the right dialog
  // class.
  CDialogManager manager(game.get(), OfferPopupHooks(), &Registry::MakeDialog);
  EXPECT_NE(dynamic_cast<CUnlockLocDialog*>(manager.FindDialog(EDialogID::UnlockLocation)), nullptr);
  auto* map = dynamic_cast<CUnlockRestSelDialog*>(manager.FindDialog(EDialogID::UnlockRestaurantSelection));
  ASSERT_NE(map, nullptr);
  EXPECT_NE(dynamic_cast<CComingSoonDialog*>(manager.FindDialog(EDialogID::ComingSoon)), nullptr);
  EXPECT_NE(dynamic_cast<CIntroNewLocationDialog*>(manager.FindDialog(EDialogID::NewLocationIntro)), nullptr);
  EXPECT_EQ(manager.GetUnlockLocation(), -1);
  manager.SetUnlockLocation(2);
  EXPECT_EQ(manager.GetUnlockLocation(), 2);
  // Zero selects no location and reads back as -1, the same as before anything was chosen.
  manager.SetUnlockLocation(0);
  EXPECT_EQ(manager.GetUnlockLocation(), -1);
  // The name is checked on the dialog found above, which shows that the manager passes it to the
  // very object it returns from FindDialog.
  manager.SetUnlockMapName("RestaurantSelectionParadise");
  EXPECT_EQ(map->GetMapName(), "RestaurantSelectionParadise");
  // True chooses the layout for a map and false the one for a restaurant; both act on the dialog
  // the manager already holds.
  manager.ShowComingSoon(true);
  EXPECT_EQ(manager.FindDialog(EDialogID::ComingSoon)->m_pLayoutResource, Manager()->FindResource("ComingSoon"));
  manager.ShowComingSoon(false);
  EXPECT_EQ(manager.FindDialog(EDialogID::ComingSoon)->m_pLayoutResource,
            Manager()->FindResource("RestaurantComingSoon"));
}

} // namespace
