// Scripts calling the tutorials manager: the calling rules, the queries, the
// box, the shade and progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/TutorialScriptSupport.h"
#include "Tests/Ovenfly/TutorialsTestSupport.h"

using namespace Ovenfly;

namespace {

// Each name here is looked up on `tm` by the binding test, which wants a function back. A name
// that lost its binding would read nil, and the name is printed with the failure.
const char* const kTutorialScriptMethods[] = {
    "ShowTutorialBoxWithFormattedText", "ShowTutorialBox", "ShowTutorialBox_Flipped", "CloseTutorialBox",
    "HideSwipeAnimation", "ShowSwipeAnimation", "HideSwirlAnimation", "ShowSwirlAnimation",
    "IsApparatusAutomaticSwitchedON", "IsAppstateRestaurantSelection", "IsChallengeActive", "IsDialogActive",
    "IsEnvItemTVUpgraded", "IsFirstLevelCompleted", "IsInfoFrameTVOpened", "IsLevelUpPending",
    "IsLimitedDishUnlocked", "IsLoadingTournamentLevels", "IsLocationIncomeCompleted",
    "IsSpecialOfferMachineActive", "IsTournamentParticipationAvailable", "IsTutorialCompleted",
    "IsRestaurantButtonVisible", "GetActiveDialogID", "GetAchievementsCount", "GetApparatusUpgradeLevel",
    "GetClaimedAchievementsCount", "GetCompletedKitchenUpgradesCount", "GetCurrentStateID",
    "GetRestaurantScrollPosition", "GetRestaurantSelectionName", "GetLanguage", "GetLocationNr",
    "GetPlayerXPLevel", "GetRestaurantInfoLocNr", "GetScreenAspect", "GetTasksClaimedCount",
    "GetTasksCompletedCount", "GetUnlockedLocCount", "AllowDeselect", "AutoClose", "DeselectKitchenUpgradeRow",
    "EnvironmentAutoMove", "FinishTutorial", "MoveRestaurantScrollTo", "PlaceDishInApparatus",
    "PreventAllApparatusBurning", "PreventApparatusBurning", "Print", "ResumeAllApparatus", "ResumeAllEnvItems",
    "ResumeApparatus", "ResumeEnvItem", "SaveAsCompletedTutorial", "SelectKitchenUpgradesRow",
    "SetAllCustomersPaused", "SetAllCustomersAcceptsDishes", "SetApparatusActivePlace", "SetApparatusPartPaused",
    "SetCustomCookingTime", "HandleNewAnimationDuration", "ResetAnimationDurations", "SetElapsedCookingTime",
    "SetCustomerPaused", "SetCustomerAcceptsDishes", "SetLevelTimeRunning", "SetRestaurantScrollEnabled",
    "SetRestaurantScrollSpeed", "SetTutorialCompleted", "SetTutorialMoveableByAd", "SetTutorialRunning",
    "SetEnvScrollEnable", "SetUIActive", "DisableCupcakes", "SetUIActiveGame", "SetUIActiveGameObj",
    "SetUIActiveHUD", "SetUIActiveHUDObj", "SetUIActiveLocations", "SetUIActiveLocationsObj",
    "SetUIActiveLocationsObjNr", "SetUIActiveRefillCupcakes", "SetUIActiveRefillCupcakesObj",
    "SetUIInfoBottomActiveObj", "SetUIDialogActive", "SetUIDialogActiveObj", "SetUIDialogActiveObjNr", "Shade",
    "ShadeBySize", "SlideToKitchenUpgradeRow", "StartTutorialDelay", "StartTutorial", "SuspendAllApparatus",
    "SuspendAllEnvItems", "SuspendApparatus", "SuspendApparatusBase", "SuspendApparatusOutput",
    "GetApparatusInfo", "GetApparatusPos", "GetCustomerPos", "GetEnvItemPos", "GetUIPositionDialog",
    "GetUIPositionGame", "GetUIPositionHUD", "GetUIPositionRestaurantSelection", "GetVector", "GetPhrase",
    "GetRequiredLevelForTournament"};

// The start of a refused parameter's message; the cases add the parameter's number and the kind it
// should have had. The same text also tells the test which messages to compare whole and which
// only by their ending.
const std::string kTutorialScriptMismatch = "Lua parameter mismatch: parameter number ";

// The manager over one general tutorial "Intro" (id 7), as `tm` of the
// test's script state.
class TutorialScriptCalls : public TutorialsTest {
protected:
  // The base fixture comes first, because the tables and the script feed the manager it provides.
  // The id table and the configuration meet in the name "Intro", and the script registers itself
  // under it too. The script helper is made last, over the loaded manager and the test's own Lua
  // state.
  void SetUp() override
  {
    TutorialsTest::SetUp();
    Tools::TutorialsIdXml ids;
    ids.tutorials.push_back({{"ID", "7"}, {"Name", "Intro"}});
    Tools::TutorialsXml config;
    config.tutorials.push_back({{"Name", "Intro"}, {"Script", "Intro"}, {"MaxXpLevel", "0"}});
    // StartTutorial is an empty function, so starting "Intro" makes it the running tutorial
    // without showing a box or a shade of its own. What the tests see afterwards comes from their
    // own calls.
    AddScript("Intro", "Tutorials['Intro'] = { StartTutorial = function(m) end }\n");
    Ready(ids, config);
    manager->LoadGeneralTutorials();
    lua = std::make_unique<TutorialScriptLua>(manager, State().GetState());
  }
  // The helper was built on the manager and the Lua state of the base fixture, so it is released
  // before the base tears down. The entries AddMap put into the game's list are emptied here as
  // well.
  void TearDown() override
  {
    lua.reset();
    game->GetAppStateEntries().clear();
    TutorialsTest::TearDown();
  }

  // Adds a state the name queries can find. They go by the kind, not by the position in the list:
  // with kinds 0, 2 and 3 added in that order, asking for 3 finds the entry at index 2.
  void AddMap(int kind, const char* name)
  {
    SSelectionMapEntry entry;
    entry.kind = kind;
    entry.name = name;
    game->GetAppStateEntries().push_back(entry);
  }
  // Gives back the error text of the chunk, or an empty string when it ran through.
  std::string Run(const std::string& chunk) { return lua->Run(chunk); }
  // Gives the expression's result as text, which keeps Lua's own number forms apart: an int reads
  // "4", a float "0.0". A missing result reads "nil", while an empty string stays empty.
  std::string Value(const std::string& expression) { return lua->Value(expression); }

  std::unique_ptr<TutorialScriptLua> lua;
};

TEST_F(TutorialScriptCalls, EveryMethodNameIsBoundAndNothingElse)
{
  // The dot only reads the field, so no method is called and none needs parameters here.
  for (const char* name : kTutorialScriptMethods)
    EXPECT_EQ(Value(std::string("type(tm.") + name + ")"), "function") << name;
  // This name shares its first ten letters with SetUIActive and still reads nil, so a lookup needs
  // the whole name.
  EXPECT_EQ(Value("type(tm.SetUIActivity)"), "nil");
  EXPECT_EQ(Value("getmetatable(tm).__type"), "Ovenfly::CTutorialsManager");
  // The assignment raises no error, so only reading the field again shows that it had no effect.
  EXPECT_EQ(Run("tm.Shade = 5"), "");
  EXPECT_EQ(Value("type(tm.Shade)"), "function") << "fields of the manager cannot be assigned";
}

TEST_F(TutorialScriptCalls, ParametersAreTestedFromTheTopOfTheStack)
{
  struct Case {
    const char* call;
    std::string error; // "" for none; a mismatch names its parameter and kind
  };
  // Parameters are found by counting back from the last value passed. In SetUIActive(true, 1) the
  // 1 is on top where the bool belongs, so parameter 1 is refused. In SetUIActive(1, true) the
  // bool fits, but the 1 lies where the receiver is expected, and the cast fails instead. Numeric
  // strings pass as floats and numbers pass as strings, which is why '2.5' and 12 are accepted.
  const Case cases[] = {
      {"tm:SetUIActive()", kTutorialScriptMismatch + "1, expected of type \"bool\""},
      {"tm:SetUIActive(nil)", kTutorialScriptMismatch + "1, expected of type \"bool\""},
      {"tm:SetUIActive(true, 1)", kTutorialScriptMismatch + "1, expected of type \"bool\""},
      {"tm:SetUIActive(1, true)", "Failed to cast table"},
      {"tm.SetUIActive({}, true)", "Failed to cast table"},
      {"tm:ShowTutorialBox({x = 0, y = 0}, 'Hello', 1, 1, false)",
       kTutorialScriptMismatch + "4, expected of type \"bool\""},
      {"tm:ShowTutorialBox(5, 'Hello', 1, true, false)", kTutorialScriptMismatch + "1, expected of type \"Vector2\""},
      {"tm:AutoClose('soon')", kTutorialScriptMismatch + "1, expected of type \"float\""},
      {"tm:AutoClose('2.5')", ""},
      {"tm:IsTutorialCompleted(12)", ""},
      {"tm:GetUIPositionGame({})", kTutorialScriptMismatch + "1, expected of type \"int\""},
  };
  for (const Case& c : cases) {
    const std::string error = Run(c.call);
    // Three outcomes are told apart: no error, a mismatch compared whole, and a cast failure. Lua
    // puts the script position before the last, so only the ending is compared, and the size test
    // demands at least one character ahead of the ": ".
    if (c.error.empty())
      EXPECT_EQ(error, "") << c.call;
    else if (c.error.rfind(kTutorialScriptMismatch, 0) == 0)
      EXPECT_EQ(error, c.error) << c.call << ": the message carries no position";
    else
      EXPECT_TRUE(error.size() > c.error.size() + 2 && error.ends_with(": " + c.error))
          << c.call << ": " << error << " (after the script position)";
  }
  // These look at what all the cases left behind. AutoClose('soon') was refused before
  // AutoClose('2.5') ran, so the stored time can only come from the second call.
  EXPECT_TRUE(game->IsUIActive());
  EXPECT_FALSE(manager->m_bBoxShown) << "a refused show changes nothing";
  EXPECT_FLOAT_EQ(manager->m_fAutoCloseTime, 2.5f) << "a numeric string is a float";
}

TEST_F(TutorialScriptCalls, AnIntWithoutAnExactValuePassesZero)
{
  // Kind 0 gets a name so that the fallback can be seen: 2.5 has no exact int, becomes 0 and finds
  // "Nowhere". Without this entry the answer would look like that for an unknown kind. The string
  // '3' and the float 2.0 do have exact values and find kinds 3 and 2.
  AddMap(0, "Nowhere");
  AddMap(2, "RestaurantSelection");
  AddMap(3, "Game");
  EXPECT_EQ(Value("tm:GetRestaurantSelectionName(2.5)"), "Nowhere");
  EXPECT_EQ(Value("tm:GetRestaurantSelectionName('3')"), "Game");
  EXPECT_EQ(Value("tm:GetRestaurantSelectionName(2.0)"), "RestaurantSelection");
}

TEST_F(TutorialScriptCalls, AReceiverOfAnotherExposedTypeGetsNoResultAndNoEffect)
{
  // An object of a different exposed type, pushed by its address. It is a local of the test, so it
  // has to outlive the chunks that use the global `other`.
  CCustomerArg other("Soup", 1);
  Ulmara::PushToLua(lua->L, &other);
  lua_setglobal(lua->L, "other");
  game->m_iCurrentLocation = 4;
  // select('#', ...) counts the results and so tells no value from a nil. The parentheses in the
  // next check cut the call to exactly one value, which turns the missing result into nil.
  EXPECT_EQ(Value("select('#', tm.GetLocationNr(other))"), "0") << "no value at all";
  EXPECT_EQ(Value("(tm.GetLocationNr(other))"), "nil");
  EXPECT_EQ(Run("tm.SetUIActive(other, false)"), "");
  EXPECT_TRUE(game->IsUIActive());
  EXPECT_EQ(Value("tm:GetLocationNr()"), "4");
  // The same method with the same argument works on the right receiver, so it was the receiver
  // that stopped the earlier call.
  EXPECT_EQ(Run("tm:SetUIActive(false)"), "");
  EXPECT_FALSE(game->IsUIActive());
}

TEST_F(TutorialScriptCalls, TheTournamentMethodsHaveFixedAnswers)
{
  // The answers are asked for in several application states to show that they do not depend on the
  // current one. For the required level, -1 is the fixed answer.
  for (int state : {2, 3, 5}) {
    game->m_iCurrentAppStateKind = state;
    EXPECT_EQ(Value("tm:IsLoadingTournamentLevels()"), "false");
    EXPECT_EQ(Value("tm:IsTournamentParticipationAvailable()"), "false");
    EXPECT_EQ(Value("tm:GetRequiredLevelForTournament()"), "-1");
  }
}

TEST_F(TutorialScriptCalls, OnTheMapKitchenUpgradesCountTheRestaurantInformationsRestaurant)
{
  // Marks all appliance and ingredient records of restaurant 3 with index -1 first, so that only
  // the three filled in below can add to the count.
  SLocationSave* block = data->Location(3);
  for (SApparatusSave& entry : block->apparatus)
    entry.saveIndex = -1;
  for (SIngredientSave& entry : block->ingredients)
    entry.saveIndex = -1;
  // Levels count from their base level: the first appliance gives 3 - 1 = 2, the second 0 - 0 = 0
  // and the ingredient 2 - 0 = 2, together 4. Counting plain levels would give 5.
  block->apparatus[0].saveIndex = 0;
  block->apparatus[0].level = 3;
  block->apparatus[0].baseLevel = 1;
  block->apparatus[1].saveIndex = 1;
  block->apparatus[1].level = 0;
  block->apparatus[1].baseLevel = 0;
  block->ingredients[4].saveIndex = 2;
  block->ingredients[4].level = 2;
  block->ingredients[4].baseLevel = 0;
  // Location 0 stands for the map, where the count takes the restaurant of the information dialog,
  // here 3. With both at 0 there is nothing to count. Once the current location is 3, that one is
  // used although the dialog's number is still 0.
  game->m_iCurrentLocation = 0;
  dialogs->infoLocation = 3;
  EXPECT_EQ(Value("tm:GetLocationNr()"), "0");
  EXPECT_EQ(Value("tm:GetRestaurantInfoLocNr()"), "3");
  EXPECT_EQ(Value("tm:GetCompletedKitchenUpgradesCount()"), "4");
  dialogs->infoLocation = 0;
  EXPECT_EQ(Value("tm:GetCompletedKitchenUpgradesCount()"), "0");
  game->m_iCurrentLocation = 3;
  EXPECT_EQ(Value("tm:GetCompletedKitchenUpgradesCount()"), "4");
}

TEST_F(TutorialScriptCalls, OnlyRestaurantOnesTVCounts)
{
  struct Case {
    int location;
    bool running;
    // Seconds from the time read at the start of the test; a negative value is an upgrade whose
    // time has already run out.
    int32_t endFromNow;
    int level;
    bool upgraded;
  };
  // The television counts at level 1, or at level 0 when its running upgrade ended ten seconds
  // ago. With 100 seconds still to go, or with nothing running at level 0, it does not. The
  // margins are wide enough that the time the test itself takes cannot change an answer.
  const Case cases[] = {
      {1, false, 0, 1, true},  {2, false, 0, 1, false}, {1, true, -10, 0, true},
      {1, true, 100, 0, false}, {1, false, 0, 0, false},
  };
  const int32_t now = STimeValue::Unpack(GetGameTime()).seconds;
  for (const Case& c : cases) {
    // Both restaurants get the same record, so the "false" for restaurant 2 comes from the
    // location and not from a missing upgrade.
    for (int restaurant : {1, 2}) {
      SEnvTimerSave& tv = data->Location(restaurant)->envTimers[2];
      tv.saveIndex = 11;
      tv.running = c.running;
      tv.level = c.level;
      tv.end.seconds = now + c.endFromNow;
    }
    game->m_iCurrentLocation = c.location;
    EXPECT_EQ(Value("tm:IsEnvItemTVUpgraded()"), c.upgraded ? "true" : "false")
        << c.location << " " << c.running << " " << c.endFromNow << " " << c.level;
  }
}

TEST_F(TutorialScriptCalls, MapQueriesOfAnUnknownStateAnswerEmpty)
{
  AddMap(2, "RestaurantSelection");
  // The type is asked separately because the text of the answer is empty; this shows that the
  // script receives a real string and not nil.
  EXPECT_EQ(Value("type(tm:GetRestaurantSelectionName(6))"), "string");
  EXPECT_EQ(Value("tm:GetRestaurantSelectionName(6)"), "");
  EXPECT_EQ(Value("tm:IsAppstateRestaurantSelection(2)"), "true");
  EXPECT_EQ(Value("tm:IsAppstateRestaurantSelection(6)"), "false");
  EXPECT_EQ(Value("tm:GetRestaurantScrollPosition()"), "0.0") << "the map has no screen";
  EXPECT_EQ(Value("tm:IsRestaurantButtonVisible(7)"), "false");
}

TEST_F(TutorialScriptCalls, TheActiveDialogIsTheTopOne)
{
  EXPECT_EQ(Value("tm:GetActiveDialogID()"), "-1");
  EXPECT_EQ(Value("tm:IsDialogActive()"), "false");
  // The open dialogs are listed from bottom to top. InfoFrame is last, so its id 37 is the answer;
  // with none open the answer is -1.
  dialogs->open = {EDialogID::KitchenUpgrades, EDialogID::InfoFrame};
  EXPECT_EQ(Value("tm:GetActiveDialogID()"), "37");
  EXPECT_EQ(Value("tm:IsDialogActive()"), "true");
}

TEST_F(TutorialScriptCalls, CompletionIsReadFromTheSaveTablesByName)
{
  EXPECT_EQ(Value("tm:IsTutorialCompleted('Intro')"), "false");
  // The tutorial has the id 7, so a lookup by id would answer true in the last check. The 7 is
  // read as text instead, and no completed tutorial has that name.
  EXPECT_EQ(Run("tm:SetTutorialCompleted('Intro')"), "");
  EXPECT_EQ(Value("tm:IsTutorialCompleted('Intro')"), "true");
  EXPECT_EQ(Value("tm:IsTutorialCompleted(7)"), "false") << "the number is the name \"7\"";
}

TEST_F(TutorialScriptCalls, HeadsUpDisplayPositionsDiscountItsSlide)
{
  // The reported height has the slide taken off: at rest the element is at 0, so an offset of 0.3
  // gives -0.3. The comparison leaves a small margin because 0.3 as a float is not exactly the
  // number Lua uses.
  hud->offset = 0.3f;
  EXPECT_EQ(Value("tm:GetUIPositionHUD(3).x"), "0.0");
  EXPECT_EQ(Value("math.abs(tm:GetUIPositionHUD(3).y + 0.3) < 1e-6"), "true");
  EXPECT_EQ(Value("tm:GetVector().x + tm:GetVector().y"), "0.0");
}

// The box.

TEST_F(TutorialScriptCalls, ASecondShowReplacesTheFirstAndClearsTheShadeFlags)
{
  // The first show uses true flags, an open dialog and a shade, so that every value left over from
  // it would differ from what the second show must store.
  manager->StartTutorial("Intro");
  dialogs->open = {EDialogID::KitchenUpgrades};
  ASSERT_EQ(Run("tm:ShowTutorialBox({x = 0.1, y = 0.2}, 'First', 1, true, true)"), "");
  ASSERT_EQ(Run("tm:Shade()"), "");
  EXPECT_TRUE(manager->m_bShadeShown);
  EXPECT_TRUE(manager->GetShade()->m_bShown);
  // With no dialog open any more, the second show has to store 0 as the dialog's id.
  dialogs->open.clear();
  EXPECT_EQ(Value("tm:ShowTutorialBox_Flipped({x = -0.5}, 'Second', -1, false, false)"), "true");
  EXPECT_EQ(manager->m_szBoxPhrase, "Second");
  EXPECT_FLOAT_EQ(manager->m_vBoxPos.x, -0.5f);
  EXPECT_FLOAT_EQ(manager->m_vBoxPos.y, 0.0f) << "a missing field reads 0";
  EXPECT_EQ(manager->m_nBoxArrowArg, -1);
  EXPECT_FALSE(manager->m_bCloseOnTap);
  EXPECT_FALSE(manager->m_bBoxOnDialog);
  EXPECT_FALSE(manager->m_bNormalOrientation);
  EXPECT_EQ(manager->m_nBoxDialogID, 0);
  // No close was called in between; the second show itself clears both shade flags.
  EXPECT_FALSE(manager->m_bShadeShown);
  EXPECT_FALSE(manager->m_bShadeShownBeforeClose);
  EXPECT_TRUE(manager->m_bBoxShown);
  EXPECT_TRUE(manager->GetTutorialNode()->IsDrawn());
}

TEST_F(TutorialScriptCalls, AFormattedBoxKeepsItsPhraseForALaterLayout)
{
  manager->StartTutorial("Intro");
  // The call takes the phrase's name and then the finished text. The name is what the manager
  // stores, and the result is true as for the other shows.
  EXPECT_EQ(Value("tm:ShowTutorialBoxWithFormattedText({x = 0, y = 0}, 'Coins', '12 coins!', 0, false, false)"),
            "true");
  EXPECT_EQ(manager->m_szBoxPhrase, "Coins") << "a language change lays out the phrase's own text";
  EXPECT_TRUE(manager->m_bNormalOrientation);
}

TEST_F(TutorialScriptCalls, ClosingAnswersWhetherATutorialRuns)
{
  // First without a running tutorial: closing hides the box and forgets the shade, but answers
  // false, and so does closing once more.
  ASSERT_EQ(Run("tm:ShowTutorialBox({x = 0, y = 0}, 'A', 1, true, false)"), "");
  ASSERT_EQ(Run("tm:Shade()"), "");
  EXPECT_EQ(Value("tm:CloseTutorialBox()"), "false");
  EXPECT_FALSE(manager->m_bShadeShownBeforeClose);
  EXPECT_FALSE(manager->GetTutorialNode()->IsDrawn());
  EXPECT_EQ(Value("tm:CloseTutorialBox()"), "false");
  // With "Intro" running the answer is true even though only a shade is up. The shade itself is
  // hidden, but the manager keeps in mind that it was shown before the close.
  manager->StartTutorial("Intro");
  ASSERT_EQ(Run("tm:Shade()"), "");
  EXPECT_EQ(Value("tm:CloseTutorialBox()"), "true");
  EXPECT_TRUE(manager->m_bShadeShownBeforeClose);
  EXPECT_FALSE(manager->GetShade()->m_bShown);
}

TEST_F(TutorialScriptCalls, AHoleOnADialogMovesWithTheHeadsUpDisplay)
{
  // One round corner piece: the hole's bounds follow it.
  Ulmara::Layout::CSpriteObject corner(nullptr);
  auto* property = new Ulmara::Layout::CStringProperty("CardinalDirection", Ulmara::Layout::PROP_STRING);
  property->SetValue("NorthEast");
  corner.GetProperties()->AddProperty(property);
  corner.m_pSizeProperty->SetValue(Ulmara::Vector2{0.2f, 0.2f});
  corner.SetOffset({0.1f, 0.1f});
  // The piece is laid out with its direction, size and offset before the shade gets it. The shade
  // works with the address, so the piece has to live through both rounds below.
  corner.Update();
  manager->GetShade()->AddPiece("Shade_Corner_Round", &corner);
  hud->offset = 0.25f;
  float bottom[2] = {};
  for (bool onDialog : {false, true}) {
    // Set directly instead of through a box, so that this flag is the only difference between the
    // two rounds. The bool is also the index: bottom[0] is without a dialog, bottom[1] with one.
    manager->m_bBoxOnDialog = onDialog;
    ASSERT_EQ(Run("tm:ShadeBySize(0.4, 0.2, 0.1, 0.3, true)"), "");
    const CShadeNode* shade = manager->GetShade();
    EXPECT_TRUE(shade->m_bShown);
    EXPECT_TRUE(manager->m_bShadeShown && manager->m_bShadeShownBeforeClose);
    bottom[onDialog] = shade->GetHoleMin().y;
  }
  // The sizes and positions passed were equal, so the lower edge may differ only by the display's
  // offset of 0.25.
  EXPECT_NEAR(bottom[1] - bottom[0], 0.25f, 1e-4f);
}

TEST_F(TutorialScriptCalls, MoveableByAdFollowsFromTheNextFrameAndMovesOnlyWhenAsked)
{
  manager->StartTutorial("Intro");
  ASSERT_EQ(Run("tm:ShowTutorialBox({x = 0, y = 0}, 'A', -1, false, false)"), "");
  // The centre is set by hand to make the sums below exact: the box's place is this centre plus
  // the display's offset in y.
  manager->m_vBoxCenter = {0.2f, 0.1f};
  Ulmara::ISceneNode* node = manager->GetTutorialNode();
  auto* box = dynamic_cast<CLayout2DNode*>(node);
  ASSERT_NE(box, nullptr);
  box->m_position = {0.0f, 0.0f};
  hud->offset = 0.5f;
  ASSERT_EQ(Run("tm:SetTutorialMoveableByAd(false)"), "");
  EXPECT_TRUE(manager->m_bFollowHud);
  EXPECT_FLOAT_EQ(box->m_position.y, 0.0f) << "not moved now";
  // Update moves the box once the display reports a move: 0.1 + 0.5 = 0.6.
  hud->moved = true;
  manager->Update(0.1f);
  EXPECT_FLOAT_EQ(box->m_position.y, 0.6f) << "follows from the next frame";
  hud->offset = 0.25f;
  // With true the box moves during the call, with no Update needed: y becomes 0.1 + 0.25 = 0.35,
  // and x stays that of the centre.
  ASSERT_EQ(Run("tm:SetTutorialMoveableByAd(true)"), "");
  EXPECT_FLOAT_EQ(box->m_position.x, 0.2f);
  EXPECT_FLOAT_EQ(box->m_position.y, 0.35f);
}

TEST_F(TutorialScriptCalls, SavingACompletionWithNothingRunningDoesNothingAtAll)
{
  ASSERT_EQ(manager->GetRunning(), nullptr);
  // A completion could show in three places: the save's first record, the lookup by name and the
  // manager's own list. All three must be unchanged, and the call must not raise an error either.
  const int before = data->tutorials[0].id;
  EXPECT_EQ(Run("tm:SaveAsCompletedTutorial()"), "");
  EXPECT_EQ(data->tutorials[0].id, before);
  EXPECT_FALSE(manager->IsTutorialCompleted("Intro"));
  EXPECT_FALSE(manager->GetTutorials().front().completed);
}

} // namespace
