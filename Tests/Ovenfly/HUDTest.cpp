/*
 * Builds the game's real head-up display from a layout written to disk and drives it through
 * screen modes, dialogs, events, clicks and timed updates. The fixture's Build loads the layout
 * and returns the display; a test then changes the fake level, dialog or balance data and calls a
 * display method or sends an event. Results are read back from button states, part masks, texts,
 * recorded events and log lines. Order matters: balance data set before Build is shown at once,
 * while data changed later needs an event before the texts follow it.
 */
#include <gtest/gtest.h>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovChallengeManager.h"
#include "Tests/Ovenfly/HUDTestSupport.h"

namespace {

using namespace HUDTest;

// Collects one number per render array in list order, so a comparison covers how the layout was
// cut into arrays as well as the drawing order. An empty part gives an empty vector.
std::vector<int> Kinds(const Ulmara::CList<CRenderDataArray*>& part)
{
  std::vector<int> kinds;
  for (auto* node = part.head; node; node = node->next)
    kinds.push_back(node->payload->m_iObjectKind);
  return kinds;
}

// Pairs with Kinds: index n here describes the same array as index n there, which tells apart
// neighbouring arrays that share a kind.
std::vector<int> Flags(const Ulmara::CList<CRenderDataArray*>& part)
{
  std::vector<int> flags;
  for (auto* node = part.head; node; node = node->next)
    flags.push_back(node->payload->m_iFlags);
  return flags;
}

// Press and release at the button's centre.
void Click(CHUD& hud, unsigned part)
{
  // The position is asked for at click time, so the click still lands after the display has been
  // shifted. The press must report that it was taken; the release returns nothing that is checked
  // here.
  const Vector2 at = hud.GetButtonPosition(part);
  EXPECT_TRUE(hud.OnPointerDown(at));
  hud.OnPointerUp(at);
}

using HUDBuild = HUDFixture;

TEST_F(HUDBuild, PartsFollowTheHUDTypeAndRunsAreCutAtFillBarsAndBadgeRoles)
{
  CHUD& hud = Build();
  // Menu and task buttons, the XP back, fill and cap apart, the four texts,
  // the XP effect.
  EXPECT_EQ(Kinds(hud.GetPart(CHUD::kPartGeneral)), (std::vector<int>{3, 3, 1, 1, 1, 4, 6}));
  // XPBack, XPFill and XPCap are neighbouring sprites with flags 0, XP_FillBar and 0. Each change
  // of flag ends a run, so three arrays of kind 1 come out instead of one. The following 0 belongs
  // to the text array.
  EXPECT_EQ(Flags(hud.GetPart(CHUD::kPartGeneral)),
            (std::vector<int>{ButtonMenu, ButtonTasks, 0, XP_FillBar, 0, 0, Effect_XP_Bar}));
  // "BagdeIcon" objects: the two digit backgrounds differ in flag, so each
  // starts its own array, and the count text is a kind of its own.
  EXPECT_EQ(Kinds(hud.GetBadgePart()), (std::vector<int>{1, 1, 4}));
  EXPECT_EQ(Flags(hud.GetBadgePart()), (std::vector<int>{Badge_1_Digit, Badge_2_Digit, Text_Count}));
  // The two buy buttons come first; the three effects behind them (coins earned, gems earned,
  // coins used) share a single array.
  EXPECT_EQ(Kinds(hud.GetPart(CHUD::kPartMenu)), (std::vector<int>{3, 3, 6}));
  // Game: the fill bar, then one effect run (stars, coins-get and the three
  // overflow entries, the confetti), the texts.
  EXPECT_EQ(Kinds(hud.GetPart(CHUD::kPartGame)), (std::vector<int>{1, 6, 4, 6}));
  for (unsigned bit : {ButtonMenu, ButtonTasks, ButtonAddCoins, ButtonAddGems})
    EXPECT_NE(hud.GetButton(bit), nullptr) << bit;
  // Containers draw their button's arrays.
  auto* menuList = dynamic_cast<CRenderListData*>(hud.GetPart(CHUD::kPartGeneral).head->payload);
  ASSERT_NE(menuList, nullptr);
  EXPECT_EQ(menuList->m_pList, &hud.GetButton(ButtonMenu)->m_allArrays);
  // The display counts stars from 0 while the layout's PlaceNR runs from 1 to 3, so index 0 is
  // Star1.
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(hud.GetStarEmitter(i), nullptr) << i;
  EXPECT_NE(hud.GetEmitter(Effect_CoinsEarned, true), nullptr);
  // The caption is an object of the general part, not of the button's own nested layout, yet the
  // button has to hold it as its title.
  EXPECT_EQ(hud.GetButton(ButtonMenu)->m_pTitle, Object("MenuCaption"));
}

TEST_F(HUDBuild, TextsAreFilledAtOnce)
{
  // The balances have to be set before Build, because no event is sent here that could refresh the
  // texts later. The other three texts show the values they start from.
  data->coins = 1234;
  data->gems = 56;
  CHUD& hud = Build();
  const std::pair<const char*, const char*> texts[] = {{"Text_Coins", "1234"},
                                                       {"Text_Gems", "56"},
                                                       {"Text_Customers_Remaining", "0"},
                                                       {"Text_Level_Target_Coins", "0"},
                                                       {"Text_XPLevel", "1"}};
  for (const auto& [role, text] : texts)
    EXPECT_EQ(hud.GetRoleText(role), text) << role;
}

TEST_F(HUDBuild, WithoutALayoutThereAreNoPartsAndNothingIsLogged)
{
  // The second argument leaves the "HUD" entry out of the resource list, so there is nothing to
  // build from. The calls below must then pass quietly, in contrast to a layout that exists but
  // lacks a button.
  CHUD& hud = Build({}, false);
  EXPECT_EQ(hud.GetPart(CHUD::kPartGeneral).head, nullptr);
  hud.SetCoins(5);
  hud.SetButtonActive(false, ButtonMenu);
  hud.Update(0.1f);
  hud.Render();
  EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(HUDBuild, AnOperationOnAButtonTheLayoutLacksIsSkippedWithALogLine)
{
  CHUD& hud = Build({Sprite("Back", "HUD_General")});
  // Lines logged while building are dropped, so the count of two below belongs to the two calls
  // alone, one line each.
  LoggedLines().clear();
  hud.SetButtonActive(false, ButtonAddGems);
  hud.SetTaskCount(3);
  ASSERT_EQ(LoggedLines().size(), 2u);
  EXPECT_NE(LoggedLines()[0].find("HUD"), std::string::npos);
}

TEST_F(HUDBuild, WelcomeAndMapScreensHideTheGeneralButtonsAndShiftTheDisplay)
{
  CHUD& hud = Build();
  for (int screen : {int(WelcomeScreen), int(RestaurantSelection), int(RestaurantSelectionMountains)}) {
    // Going back to the level screen on each pass gives the three screens the same start.
    // Otherwise buttons hidden by the first screen would let the next two pass without doing
    // anything.
    hud.SetScreenMode(GameScreen, false);
    hud.SetScreenMode(screen, false);
    EXPECT_FALSE(hud.GetButton(ButtonMenu)->IsVisible()) << screen;
    EXPECT_FALSE(hud.GetButton(ButtonTasks)->IsVisible()) << screen;
    EXPECT_EQ(hud.GetButton(ButtonTasks)->m_state, Disabled);
    EXPECT_FLOAT_EQ(hud.GetHorizontalOffset(), -0.34f);
    EXPECT_EQ(hud.GetPartMask(), CHUD::kPartGeneral | CHUD::kPartMenu);
  }
}

TEST_F(HUDBuild, InTheLevelTheMenuButtonOpensPause)
{
  CHUD& hud = Build();
  // The current state is kept in the central object and the mode in the display. The tests that
  // need the level set both, since SetScreenMode is not what changes the central object's value.
  game->m_iCurrentAppStateKind = GameScreen;
  hud.SetScreenMode(GameScreen, false);
  EXPECT_TRUE(hud.GetButton(ButtonMenu)->IsVisible());
  EXPECT_FLOAT_EQ(hud.GetHorizontalOffset(), 0.0f);
  EXPECT_EQ(hud.GetPartMask(), CHUD::kPartGeneral | CHUD::kPartGame);
  // Building and switching modes may already have sent events, so both lists are emptied together;
  // id n and value n are compared as belonging to one event.
  events.ids.clear();
  events.values.clear();
  Click(hud, ButtonMenu);
  EXPECT_EQ(events.ids, (std::vector<int>{int(EUserEventType::ShowDialog)}));
  EXPECT_EQ(events.values, (std::vector<int>{EDialogID::Pause}));
}

TEST_F(HUDBuild, WhileTheShopLocksTheButtonsDialogsChangeNoStateUnlessForced)
{
  CHUD& hud = Build();
  game->m_iCurrentAppStateKind = GameScreen;
  hud.SetScreenMode(GameScreen, false);
  hud.SetButtonsLocked(true);
  // With the menu on top a refresh would normally disable the menu button, as the last check of
  // this test shows. That it stays Available here is therefore the work of the lock.
  dialogs->top = EDialogID::Menu;
  hud.RefreshForTopDialog();
  hud.OnDialogShown(EDialogID::LevelStart);
  hud.SetScreenMode(WelcomeScreen, false);
  EXPECT_EQ(hud.GetButton(ButtonMenu)->m_state, Available);
  EXPECT_EQ(hud.GetButton(ButtonTasks)->m_state, Available);
  // The second argument forces the change through although the lock is still set.
  hud.SetScreenMode(WelcomeScreen, true);
  EXPECT_EQ(hud.GetButton(ButtonMenu)->m_state, Disabled);
  hud.SetButtonsLocked(false);
  // Unlocking does not replay what was skipped, so the mode is set again and the refresh repeated
  // before the dialog's effect is checked.
  hud.SetScreenMode(GameScreen, false);
  hud.RefreshForTopDialog();
  EXPECT_EQ(hud.GetButton(ButtonMenu)->m_state, Disabled) << "the menu is on top";
}

TEST_F(HUDBuild, TopDialogsSetTheButtons)
{
  CHUD& hud = Build();
  game->m_iCurrentAppStateKind = GameScreen;
  const struct {
    int top;
    int menu;
    int task;
  } cases[] = {{0, Available, Available},
               {EDialogID::Pause, Disabled, Available},
               {EDialogID::TaskList, Disabled, Disabled},
               {EDialogID::LevelStart, Available, Disabled},
               {EDialogID::BuyMoreCoins, Disabled, Available},
               {EDialogID::KitchenUpgrades, Available, Available}};
  for (const auto& c : cases) {
    // Each case starts from no dialog and the level screen, so a Disabled left by one row cannot
    // satisfy the next. For example, Pause disables the menu button, which LevelStart then expects
    // Available.
    dialogs->top = 0;
    hud.SetScreenMode(GameScreen, false);
    dialogs->top = c.top;
    hud.RefreshForTopDialog();
    EXPECT_EQ(hud.GetButton(ButtonMenu)->m_state, c.menu) << c.top;
    EXPECT_EQ(hud.GetButton(ButtonTasks)->m_state, c.task) << c.top;
  }
}

// A claimed challenge reward counts its coins with the display's buttons
// off and no badge; once counted the counter is back at its usual speed.
TEST_F(HUDBuild, AClaimedChallengeRewardCountsInTheCountingLook)
{
  CHUD& hud = Build();
  game->m_iCurrentAppStateKind = GameScreen;
  hud.SetScreenMode(GameScreen, false);
  hud.SetTaskCount(3);
  CChallengeManager challenges(game.get());
  challenges.Update(0.0f); // the first update only reads the clock
  challenges.SetRewardClaimed(true);
  // A rate far from the usual one is set on purpose: the final check for 100 can then pass only if
  // the end of the count has put it back.
  hud.SetCoinCountDownRate(5000.0f);
  // The total is handed over before the signal that the coins were collected. The count must be
  // running after both, or the rest of the test would check nothing.
  hud.QueueCoinTotal(500);
  hud.OnTableCoinsCollected();
  ASSERT_TRUE(hud.IsCountingCoins());
  challenges.Update(0.05f);
  for (unsigned part : {ButtonMenu, ButtonTasks, ButtonAddCoins, ButtonAddGems})
    EXPECT_EQ(hud.GetButton(part)->m_state, Disabled) << part;
  // The task count of 3 set above would otherwise show a badge with one digit, so an empty mask
  // means that the counting look overrides it.
  EXPECT_EQ(hud.GetBadgeMask(), 0u);
  EXPECT_TRUE(challenges.IsRewardClaimed()) << "still counting";

  // The limit of 400 steps of 0.05 s is 20 s of game time. It keeps a count that never ends from
  // hanging the test; the assertion after the loop then reports it.
  for (int i = 0; i < 400 && hud.IsCountingCoins(); ++i)
    hud.Update(0.05f);
  ASSERT_FALSE(hud.IsCountingCoins());
  // The manager notices the end of the count in its own update, so the claim is still set until
  // this call.
  challenges.Update(0.05f);
  EXPECT_FALSE(challenges.IsRewardClaimed());
  EXPECT_FLOAT_EQ(hud.GetCoinCountDownRate(), 100.0f);
}

TEST_F(HUDBuild, TheEndOfALevelTurnsTheMenuButtonIntoTheWayBack)
{
  CHUD& hud = Build();
  game->m_iCurrentAppStateKind = GameScreen;
  hud.SetScreenMode(GameScreen, false);
  // The app state stays GameScreen; showing the Win dialog alone changes what the menu button
  // does, from opening Pause to leaving for another state.
  hud.OnDialogShown(EDialogID::Win);
  events.ids.clear();
  Click(hud, ButtonMenu);
  EXPECT_EQ(events.ids, (std::vector<int>{int(EUserEventType::ShowAppState)}));
  // The event carries an argument naming both the state to go to and the dialog to open there, so
  // both halves are checked.
  EXPECT_EQ(hud.GetMenuArg().m_iStateId, int(LocationScreen));
  EXPECT_EQ(hud.GetMenuArg().m_iDialogId, EDialogID::Menu);
}

TEST_F(HUDBuild, TheTaskBadgeShowsOneOrTwoDigits)
{
  CHUD& hud = Build();
  const struct {
    uint32_t count;
    uint32_t mask;
  } cases[] = {{9, Text_Count | Badge_1_Digit}, {10, Text_Count | Badge_2_Digit}, {0, 0}};
  // 9 and 10 lie on either side of the change of background. 0 comes last, when a badge is already
  // showing, so it also proves that the badge is taken away.
  for (const auto& c : cases) {
    hud.SetTaskCount(c.count);
    EXPECT_EQ(hud.GetBadgeMask(), c.mask) << c.count;
  }
  hud.SetTaskCount(12);
  // The badge part ends with its text array, behind the two digit backgrounds, so the tail is
  // where the count is found.
  STextElement* count = FindTextElement(hud.GetBadgePart().tail->payload, -2, Text_Count, -2);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text, "12");
}

TEST_F(HUDBuild, TwoHideRequestsSlideOnceAndTheSecondShowSlidesBack)
{
  CHUD& hud = Build();
  game->m_iCurrentAppStateKind = GameScreen;
  hud.SetScreenMode(GameScreen, false);
  // Runs updates until the slide is over; answers how many updates moved.
  auto settle = [&] {
    int moved = 0;
    // 200 steps of 0.02 s give a slide 4 s to finish. The loop does not stop early, so a second
    // slide starting late would be counted too.
    for (int i = 0; i < 200; ++i) {
      hud.Update(0.02f);
      moved += hud.MovedThisUpdate();
      if (hud.MovedThisUpdate()) {
        EXPECT_FLOAT_EQ(hud.GetDialogOffset(), 0.158f - 0.07f) << "open dialogs are placed again";
      }
    }
    return moved;
  };
  // The requests are counted, not stored as a flag: two dialogs may hide the display, and it
  // returns when both have let go.
  hud.SetHiddenByDialog(true);
  hud.SetHiddenByDialog(true);
  EXPECT_EQ(hud.GetHideCounter(), 2);
  const int moves = settle();
  EXPECT_GT(moves, 0);
  // Fewer than 30 moving updates means less than 0.6 s of movement, which bounds the sliding that
  // the two requests may cause together.
  EXPECT_LT(moves, 30) << "one slide out and back";
  // While hidden, the general part stays and the menu part takes the place of the game part.
  EXPECT_EQ(hud.GetPartMask(), CHUD::kPartGeneral | CHUD::kPartMenu);
  hud.SetHiddenByDialog(false);
  EXPECT_EQ(hud.GetHideCounter(), 1);
  // One request is still open, so lowering the counter from 2 to 1 must move nothing.
  EXPECT_EQ(settle(), 0);
  EXPECT_EQ(hud.GetPartMask(), CHUD::kPartGeneral | CHUD::kPartMenu);
  hud.SetHiddenByDialog(false);
  EXPECT_EQ(hud.GetHideCounter(), 0);
  EXPECT_GT(settle(), 0);
  EXPECT_EQ(hud.GetPartMask(), CHUD::kPartGeneral | CHUD::kPartGame);
  EXPECT_FLOAT_EQ(hud.GetSlideOffset(), 0.0f);
  EXPECT_TRUE(Object("Coins")->IsVisible()) << "texts are drawn again";
}

TEST_F(HUDBuild, BalanceEventsFollowTheirArgument)
{
  data->coins = 100;
  data->gems = 5;
  CHUD& hud = Build();
  // The data is changed behind the display's back, so a text shows the new value only if an event
  // made the display read it again.
  data->coins = 700;
  data->gems = 9;
  CIntArg zero(0), one(1);
  dispatcher.Send(int(EUserEventType::CoinsAddedToBalance), &zero);
  EXPECT_EQ(hud.GetRoleText("Text_Coins"), "100") << "a reward dialog counts it up";
  dispatcher.Send(int(EUserEventType::CoinsRemovedFromBalance), &one);
  EXPECT_EQ(hud.GetRoleText("Text_Coins"), "700");
  // Sent without an argument the event still refreshes the gems, so a missing argument must not be
  // treated like the zero sent for the coins.
  dispatcher.Send(int(EUserEventType::EarnedGems));
  EXPECT_EQ(hud.GetRoleText("Text_Gems"), "9");
  data->gems = 11;
  // With the level-up dialog open, even a zero argument refreshes the gems.
  dialogs->open = {EDialogID::LevelUpXp};
  dispatcher.Send(int(EUserEventType::EarnedGems), &zero);
  EXPECT_EQ(hud.GetRoleText("Text_Gems"), "11");
}

TEST_F(HUDBuild, AResolutionChangeRecomputesBothClipRectangles)
{
  CHUD& hud = Build();
  const uint32_t coinWidth = hud.GetCoinClip().width, xpWidth = hud.GetXPClip().width;
  EXPECT_GT(coinWidth, 0u);
  // The back buffer doubles from 200 x 100 to 400 x 200, keeping its shape, so clip widths
  // measured in pixels must double exactly.
  Zarn::g_Device.backBufferWidth = 400;
  Zarn::g_Device.backBufferHeight = 200;
  dispatcher.Send(int(EUserEventType::ResolutionChanged));
  EXPECT_EQ(hud.GetCoinClip().width, 2 * coinWidth);
  EXPECT_EQ(hud.GetXPClip().width, 2 * xpWidth);
  dispatcher.Send(int(EUserEventType::LanguageChanged));
}

// Stale pictures and fonts planted in every part's elements are read again
// from their objects.
TEST_F(HUDBuild, ALanguageChangeRereadsThePicturesAndFontsOfEveryPart)
{
  CHUD& hud = Build();
  // Each pair keeps the element's address beside the value it held before, so the original can be
  // compared after the reload.
  std::vector<std::pair<SSpriteElement*, decltype(SSpriteElement::texture)>> sprites;
  std::vector<std::pair<STextElement*, decltype(STextElement::font)>> texts;
  for (const auto* part : {&hud.GetBadgePart(), &hud.GetPart(CHUD::kPartGeneral), &hud.GetPart(CHUD::kPartMenu),
                           &hud.GetPart(CHUD::kPartGame)})
    for (auto* node = part->head; node; node = node->next) {
      // A node is either a sprite array, a text array or something else such as a button or
      // effect; a failed cast gives null and skips it.
      if (auto* array = dynamic_cast<CSpriteDataArray*>(node->payload))
        for (int i = 0; i < array->m_iCount; ++i) {
          sprites.emplace_back(array->GetElement(i), array->GetElement(i)->texture);
          // An invented address that no loaded picture has marks the element as stale. Nothing is
          // drawn between planting it and the event, so it is never read through here.
          array->GetElement(i)->texture = reinterpret_cast<decltype(SSpriteElement::texture)>(16);
        }
      if (auto* array = dynamic_cast<CTextDataArray*>(node->payload))
        for (int i = 0; i < array->m_iCount; ++i) {
          texts.emplace_back(array->GetElement(i), array->GetElement(i)->font);
          array->GetElement(i)->font = reinterpret_cast<decltype(STextElement::font)>(16);
        }
    }
  // Without these lower bounds the two loops at the end could run over empty lists and pass
  // without checking an element.
  ASSERT_GE(sprites.size(), 4u);
  ASSERT_GE(texts.size(), 4u);
  dispatcher.Send(int(EUserEventType::LanguageChanged));
  for (const auto& [element, texture] : sprites)
    EXPECT_EQ(element->texture, texture);
  for (const auto& [element, font] : texts)
    EXPECT_EQ(element->font, font);
}

TEST_F(HUDBuild, OccasionEffectsFollowTheFirstOccasion)
{
  CHUD& hud = Build();
  ASSERT_NE(hud.GetOccasionEffect(), nullptr) << "none active: the plain one serves";
  // Of the two confetti objects, the one whose Occasion is "None" serves as the fallback.
  EXPECT_EQ(hud.GetOccasionEffect()->object, Object("Plain"));
  game->GetOccasions() = {"Halloween"};
  // The list of occasions is written directly, which tells the display nothing, so the choice has
  // to be asked for again.
  hud.SelectOccasionEffect();
  EXPECT_EQ(hud.GetOccasionEffect()->object, Object("Pumpkins"));
}

} // namespace
