/*
 * Exercises the main menu over a layout that holds its button, part and badge roles. The fixture
 * prepares that layout and puts the game in restaurant 1 on the location screen, and each test
 * changes game, save or achievement data before opening the menu, because targets and badge counts
 * are taken from that data on opening. Clicks are judged by the events the dispatcher records and
 * by the arguments stored for the buttons. Later changes reach the badges through events, another
 * OnShow or the timed recount in Update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovMainMenuDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/MenuDialogFixture.h"

namespace {

using namespace MenuDialogTest;
using M = CMainMenuDialog;

constexpr const char* kMainMenuRole = "UI_MainMenuScreenPart";

// The nested layout is left to MenuContainer's default, so these buttons all show MenuFace, which
// has looks for sets 0 and 1.
Tools::SLayoutObject MainMenuButton(const char* name, const char* role, const char* offset)
{
  return MenuContainer(name, kMainMenuRole, role, offset);
}

// Shows MenuBadge instead of a button face. Its sprites carry the digit roles that badges are made
// from.
Tools::SLayoutObject MainMenuBadge(const char* name, const char* role, const char* offset)
{
  return MenuContainer(name, kMainMenuRole, role, offset, "Layout2D:MenuBadge");
}

// Every role once, an exit button, parts of the two travelling buttons, a
// panel whose nested layout is built piece by piece and a sound.
std::vector<Tools::SLayoutObject> MainMenuLayout()
{
  Tools::SLayoutObject sound = ButtonLayouts::Sound("Whoosh", "Available");
  return {MenuSprite("Back"),
          MenuSprite("KitchenPart", kMainMenuRole, "Button_Kichen_Upgrades_Part"),
          MenuSprite("InteriorPart", kMainMenuRole, "Button_Interior_Upgrades_Part"),
          MainMenuButton("Close", "Button_Close", "0.9;0.9"),
          MainMenuButton("Kitchen", "Button_Kichen_Upgrades", "-0.9;0"),
          MainMenuButton("Interior", "Button_Interior_Upgrades", "-0.6;0"),
          MainMenuButton("Offers", "Button_Offers", "-0.3;0"),
          MainMenuButton("Options", "Button_Options", "0;0"),
          MainMenuButton("Achievements", "Button_Achievements", "0.3;0"),
          MainMenuButton("Map", "Button_Restaurant_Selection", "0.6;0"),
          MainMenuButton("Play", "Button_Play", "0.9;0"),
          MainMenuButton("Exit", "Button_Exit", "0;-0.6"),
          MenuContainer("Panel", kMainMenuRole, "Panel", "0.5;-0.5", "Layout2D:MenuPanel"),
          MainMenuBadge("KitchenBadge", "Button_Badge_Kichen_Up", "-0.9;0.1"),
          MainMenuBadge("InteriorBadge", "Button_Badge_Interior_Up", "-0.6;0.1"),
          MainMenuBadge("OffersBadge", "Button_Badge_Offers", "-0.3;0.1"),
          MainMenuBadge("AchievementsBadge", "Button_Badge_Achievements", "0.3;0.1"),
          MainMenuBadge("MapBadge", "Button_Badge_Restaurant_Selection", "0.6;0.1"),
          sound};
}

class MainMenuDialogTest : public MenuDialogFixture {
protected:
  void SetUp() override
  {
    MenuDialogFixture::SetUp();
    // Prepare builds the game object, so it has to run before the two fields below are written.
    Prepare("MainMenu", MainMenuLayout());
    game->m_iCurrentLocation = 1;
    game->m_iCurrentAppStateKind = LocationScreen;
  }
  M& OpenMenu() { return Open<M>(); }
  // A restaurant of that number in the game's list, with its access and seen
  // flag.
  void AddRestaurant(int nr, int access, bool seen)
  {
    // Access belongs to the restaurant's data while the seen flag belongs to the game's list
    // entry, so both places have to be filled for one restaurant.
    data->Location(nr)->access = access;
    SLocation values;
    values.Nr = nr;
    game->AddSLocation(values);
    // The flag is set on the newest entry, so this must directly follow the call that adds it.
    game->GetLocations().back().flag = seen ? 1 : 0;
  }
  // Gives the current time from the game's own conversion, so that timer ends set relative to it
  // can be compared with the menu's idea of now.
  static int MainMenuNow()
  {
    STimeValue now;
    return now.SetToGameTime();
  }
};

TEST_F(MainMenuDialogTest, EveryRoleBecomesItsGroupAndTheExitButtonNothing)
{
  M& menu = OpenMenu();
  // No Render has run yet, so only the groups are meaningful here. A sprite that was not built
  // makes at() throw, which fails the test.
  const auto sprites = Sprites(menu);
  EXPECT_EQ(sprites.at("Back").group, M::Decoration);
  EXPECT_EQ(sprites.at("KitchenPart").group, M::KitchenPart);
  EXPECT_EQ(sprites.at("InteriorPart").group, M::InteriorPart);
  EXPECT_EQ(sprites.at("Inner").group, M::Decoration) << "a panel's children are built one by one";
  EXPECT_EQ(sprites.at("InnerPart").group, M::KitchenPart);
  // The groups come in layout order. The panel and the badges are nested layouts too, yet they
  // must not appear among these eight.
  EXPECT_EQ(ContainerGroups(menu), (std::vector<int>{M::CloseButton, M::KitchenButton, M::InteriorButton,
                                                     M::OffersButton, M::OptionsButton, M::AchievementsButton,
                                                     M::MapButton, M::PlayButton}))
      << "the exit button is neither drawn nor built";
  EXPECT_EQ(menu.m_buttons.count, 8);
  for (auto* node = menu.m_buttons.head; node; node = node->next)
    EXPECT_STRNE(node->payload->m_name.c_str(), "Button_Exit");
}

TEST_F(MainMenuDialogTest, TheButtonsOpenTheirDialogsOverTheMenuOrLeaveForTheirScreen)
{
  // The map the save names is the one the map button leads to.
  for (int kind : {RestaurantSelection, RestaurantSelectionParadise})
    game->GetAppStateEntries().emplace_back().kind = kind;
  // The save names one map while the menu is built and another afterwards. The map button must
  // keep the first, which proves that the target is not looked up on the click.
  game->GetSaveView()->SelectionState() = RestaurantSelectionParadise;
  M& menu = OpenMenu();
  game->GetSaveView()->SelectionState() = RestaurantSelection;
  const struct {
    M::EButton button;
    EUserEventType event;
    int dialog;
    bool keep;
  } cases[] = {{M::Play, EUserEventType::ShowDialog, EDialogID::LevelSelect, true},
               {M::Offers, EUserEventType::ShowDialog, EDialogID::SpecialOffers, true},
               {M::Options, EUserEventType::ShowDialog, EDialogID::Options, true},
               {M::Achievements, EUserEventType::ShowDialog, EDialogID::Achievements, true},
               {M::Map, EUserEventType::ShowAppState, -1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.button));
    // Both lists are emptied so that each click is compared with exactly one event and one value.
    events.ids.clear();
    events.values.clear();
    Click(menu, menu.GetButton(c.button));
    ASSERT_EQ(events.ids, (std::vector<int>{int(c.event)}));
    EXPECT_EQ(events.values, (std::vector<int>{c.dialog}));
    ASSERT_NE(menu.GetArg(c.button), nullptr);
    EXPECT_EQ(menu.GetArg(c.button)->m_bFlag, c.keep);
  }
  EXPECT_EQ(menu.GetArg(M::Map)->m_iStateId, RestaurantSelectionParadise) << "read when the menu was built";
  // Closing needs no target, so this button has no argument and only its event is checked.
  EXPECT_EQ(menu.GetArg(M::Close), nullptr);
  events.ids.clear();
  Click(menu, menu.GetButton(M::Close));
  EXPECT_EQ(events.ids, (std::vector<int>{int(EUserEventType::CloseDialog)}));
}

TEST_F(MainMenuDialogTest, TheKitchenAndInteriorButtonsTradePlacesBetweenTheTwoScreens)
{
  // On the location screen the interior button is shown and leads to the upgrade screen. On the
  // upgrade screen the kitchen button is shown and leads back. A kitchen state of -1 goes with the
  // row where that button opens a dialog and changes no screen.
  const struct {
    int screen;
    EUserEventType interior, kitchen;
    int kitchenState;
    M::EButton shown, hidden;
  } cases[] = {
      {LocationScreen, EUserEventType::ShowAppState, EUserEventType::ShowDialog, -1, M::Interior, M::Kitchen},
      {EnvUpgrades, EUserEventType::CloseDialog, EUserEventType::ShowAppState, LocationScreen, M::Kitchen,
       M::Interior},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // This must be set before the menu opens, because the menu arranges its buttons for the screen
    // current at that time.
    game->m_iCurrentAppStateKind = c.screen;
    M& menu = OpenMenu();
    EXPECT_EQ(menu.GetButton(M::Interior)->m_iEventId, int(c.interior));
    EXPECT_EQ(menu.GetButton(M::Kitchen)->m_iEventId, int(c.kitchen));
    EXPECT_EQ(menu.GetArg(M::Interior)->m_iDialogId, EDialogID::EnvironmentUpgrade);
    EXPECT_FALSE(menu.GetArg(M::Interior)->m_bFlag);
    // The target screen matters only here. In the other row the interior button merely closes a
    // dialog, so its state id is not checked.
    if (c.screen == LocationScreen) {
      EXPECT_EQ(menu.GetArg(M::Interior)->m_iStateId, EnvUpgrades);
    }
    EXPECT_EQ(menu.GetArg(M::Kitchen)->m_iStateId, c.kitchenState);
    EXPECT_EQ(menu.GetArg(M::Kitchen)->m_iDialogId, EDialogID::KitchenUpgrades)
        << "the restaurant screen opens the kitchen upgrades on arrival";
    EXPECT_FALSE(menu.GetArg(M::Kitchen)->m_bFlag);
    EXPECT_TRUE(menu.GetButton(c.shown)->IsVisible());
    EXPECT_FALSE(menu.GetButton(c.hidden)->IsVisible());
    // True when the menu was opened from the location screen, where the interior group is the
    // visible one. The kitchen checks below therefore use the negation.
    const bool kitchenScreen = c.screen == LocationScreen;
    EXPECT_EQ(menu.IsGroupVisible(M::InteriorButton), kitchenScreen);
    EXPECT_EQ(menu.IsGroupVisible(M::InteriorPart), kitchenScreen);
    EXPECT_EQ(menu.IsGroupVisible(M::KitchenButton), !kitchenScreen);
    EXPECT_EQ(menu.IsGroupVisible(M::KitchenPart), !kitchenScreen);
    EXPECT_EQ(menu.GetBadge(M::InteriorBadge).IsVisible(), kitchenScreen);
    EXPECT_EQ(menu.GetBadge(M::KitchenBadge).IsVisible(), !kitchenScreen);
    // The visible flags read next are those of the last drawing, so Render has to come before
    // Sprites.
    menu.Render();
    const auto sprites = Sprites(menu);
    EXPECT_EQ(sprites.at("KitchenPart").visible, !kitchenScreen);
    EXPECT_EQ(sprites.at("InteriorPart").visible, kitchenScreen);
    EXPECT_TRUE(sprites.at("Back").visible);
    // The shown one answers the pointer; the hidden one does not.
    events.ids.clear();
    Click(menu, menu.GetButton(c.shown));
    EXPECT_EQ(events.ids.size(), 1u);
    // The hidden button still exists and has a centre. The press goes to the menu and not straight
    // to the button as Click does, because it is the menu that has to pass over hidden buttons.
    const Vector2 hidden = menu.GetButton(c.hidden)->GetCenter();
    EXPECT_FALSE(menu.OnPointerDown(hidden));
    Finish(menu);
  }
  // Any other screen leaves the buttons as they were.
  game->m_iCurrentAppStateKind = LocationScreen;
  M& menu = OpenMenu();
  menu.ApplyScreen(GameScreen);
  EXPECT_EQ(menu.GetButton(M::Interior)->m_iEventId, int(EUserEventType::ShowAppState));
  EXPECT_TRUE(menu.GetButton(M::Interior)->IsVisible());
}

TEST_F(MainMenuDialogTest, BadgesCountUnclaimedAchievementsUnseenRestaurantsAndPendingUpgrades)
{
  achievements->unclaimed = 3;
  // Restaurants 2 and 5 have access 1 and are unseen, which makes the badge 2. Number 3 is seen,
  // and numbers 1 and 6 have other access values.
  AddRestaurant(1, 0, false);
  AddRestaurant(2, 1, false);
  AddRestaurant(3, 1, true);
  AddRestaurant(5, 1, false);
  AddRestaurant(6, 2, false);
  SLocationSave& block = Block();
  // Apparatus 0 and ingredient 4 are shown and not bought, so together they count 2. Apparatus 1
  // is shown but bought and drops out.
  block.apparatus[0].shown = 1;
  block.apparatus[1].shown = 1;
  block.apparatus[1].bought = 1;
  block.ingredients[4].shown = 1;
  block.envTimers[0] = {};
  block.envTimers[0].saveIndex = 3;
  block.envTimers[0].running = 1;
  // This timer ran out five seconds ago and counts as due. The copy made below has an hour left
  // and must not count, although it is running.
  block.envTimers[0].end.seconds = MainMenuNow() - 5;
  block.envTimers[1] = block.envTimers[0];
  block.envTimers[1].end.seconds = MainMenuNow() + 3600;
  M& menu = OpenMenu();
  EXPECT_EQ(menu.GetBadge(M::AchievementsBadge).GetCount(), 3);
  EXPECT_EQ(menu.GetBadge(M::MapBadge).GetCount(), 2) << "access 1 and not yet seen";
  EXPECT_EQ(menu.GetBadge(M::KitchenBadge).GetCount(), 2) << "shown and not bought";
  EXPECT_EQ(menu.GetBadge(M::InteriorBadge).GetCount(), 1) << "running and due";
  EXPECT_EQ(menu.GetBadge(M::OffersBadge).GetCount(), 0) << "never counted";

  // Unlocking counts the restaurants of access 1 whether seen or not; a
  // claimed achievement counts again.
  achievements->unclaimed = 1;
  // The unlock event recounts the map badge without the seen test, so restaurants 2, 3 and 5 now
  // give 3. It leaves the achievements badge at its old 3 although only 1 is unclaimed by now.
  Ulmara::SEvent unlock{int(EUserEventType::UnlockLocation), nullptr};
  dispatcher.SendEvent(&unlock);
  EXPECT_EQ(menu.GetBadge(M::MapBadge).GetCount(), 3);
  EXPECT_EQ(menu.GetBadge(M::AchievementsBadge).GetCount(), 3);
  Ulmara::SEvent claimed{int(EUserEventType::AchievementClaimed), nullptr};
  dispatcher.SendEvent(&claimed);
  EXPECT_EQ(menu.GetBadge(M::AchievementsBadge).GetCount(), 1);
  // The next show counts with the seen test again.
  menu.OnShow();
  EXPECT_EQ(menu.GetBadge(M::MapBadge).GetCount(), 2);

  // Closed, the menu hears neither event.
  Finish(menu);
  // The new number must not reach the badge. The menu object outlives Finish because the fixture
  // still owns it, so its last count can be read.
  achievements->unclaimed = 7;
  dispatcher.SendEvent(&claimed);
  EXPECT_EQ(menu.GetBadge(M::AchievementsBadge).GetCount(), 1);
}

TEST_F(MainMenuDialogTest, WithoutACurrentRestaurantTheUpgradeBadgesShowNothing)
{
  // With a current restaurant a shown and unbought apparatus would count, so the zero below comes
  // from the restaurant number 0.
  Block().apparatus[0].shown = 1;
  game->m_iCurrentLocation = 0;
  M& menu = OpenMenu();
  EXPECT_EQ(menu.GetBadge(M::KitchenBadge).GetCount(), 0);
  EXPECT_EQ(menu.GetBadge(M::InteriorBadge).GetCount(), 0);
}

TEST_F(MainMenuDialogTest, TheInteriorBadgeIsRecountedAboutOnceASecond)
{
  M& menu = OpenMenu();
  // The timer is added only after this first count, so the badge can learn of it through Update
  // alone.
  ASSERT_EQ(menu.GetBadge(M::InteriorBadge).GetCount(), 0);
  SLocationSave& block = Block();
  block.envTimers[2] = {};
  block.envTimers[2].saveIndex = 4;
  block.envTimers[2].running = 1;
  block.envTimers[2].end.seconds = MainMenuNow() - 1;
  // Sixteen steps of 1/16 add up to exactly 1, as that fraction has no rounding error in binary.
  // Exactly one second is not yet enough for a recount, but the two further steps reach 1.125 and
  // bring it.
  for (int frame = 0; frame < 16; ++frame)
    menu.Update(1.0f / 16);
  EXPECT_EQ(menu.GetBadge(M::InteriorBadge).GetCount(), 0) << "a second has not passed yet";
  menu.Update(1.0f / 16);
  menu.Update(1.0f / 16);
  EXPECT_EQ(menu.GetBadge(M::InteriorBadge).GetCount(), 1);
  // The timer no longer counts, but only half a second is added after the recount, so the badge
  // keeps its old 1.
  block.envTimers[2].running = 0;
  menu.Update(0.5f);
  EXPECT_EQ(menu.GetBadge(M::InteriorBadge).GetCount(), 1) << "the count waits for the next second";
}

TEST_F(MainMenuDialogTest, ClosingPutsTheMenuButtonBackUnlessTheShopHoldsTheButtons)
{
  CButtonNode* menuButton = hud->GetButton(ButtonMenu);
  ASSERT_NE(menuButton, nullptr);
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked);
    M& menu = OpenMenu();
    // The state is set in both passes, because the first one ends with the button put back to
    // Available.
    menuButton->SetState(Pressed);
    // Locked is set only after the menu has opened, so it is the closing that has to respect it:
    // unlocked, the button returns to Available, and locked, it stays Pressed.
    hud->SetButtonsLocked(locked);
    Finish(menu);
    EXPECT_EQ(menuButton->m_state, locked ? Pressed : Available);
  }
  hud->SetButtonsLocked(false);
}

} // namespace
