/*
 * Takes CHolidayDialog through the whole course of a present: asking the wallet for an occasion,
 * reading the answer, choosing a restaurant, opening, two taps and the refill. SetUp writes small
 * layouts and restaurant files, builds the item catalog and creates the dialog last. No server
 * takes part: Answer() puts the reply into the wallet's extras and calls the dialog directly, so
 * the queued request stays where tests can count it. Tests that open the dialog call MakePending()
 * first, so that it has a present to show. The item catalog and the random source outlive a test,
 * so TearDown resets both.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Events/ovHolidayDialog.h"
#include "Src/Dialogs/Events/ovHolidayReward.h"
#include "Src/Dialogs/Events/ovOccasions.h"
#include "Src/Dialogs/Kit/ovRewardTextGroup.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Rewards/ovRewardCatalog.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"
#include "Tools/GameXmlWriter.h"

namespace HolidayDialogTesting {

using namespace ResultScreenTest;

// Notes the dialogs closed.
class HolidayDialogs : public ResultDialogs {
public:
  using ResultDialogs::ResultDialogs;
  bool CloseDialog(int kind, bool) override
  {
    // Kinds are kept in call order, so comparing the whole vector also catches a second close or a
    // wrong one.
    closed.push_back(kind);
    return true;
  }
  std::vector<int> closed;
};

// The restaurant being played, with its cupcake heap.
class HolidayLocation : public ResultLocation {
public:
  using ResultLocation::ResultLocation;
  // The heap is not owned. It stays null until a test points it to a CHeap of its own, which then
  // receives refills for the restaurant being played.
  IApparatus* FindCupcakeHeap() const override { return heap; }
  IApparatus* heap = nullptr;
};

Tools::SLayoutObject Holiday(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  // Without a part the property is left out altogether rather than set empty; "Stray" uses this to
  // check that the dialog hides objects it does not know.
  if (part)
    more.push_back({"UI_HolidayDialogPart", "string", part});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

Tools::SLayoutObject Card(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  if (part)
    more.push_back({"UI_LootBoxRewardsPart", "string", part});
  Tools::SLayoutObject object = ButtonLayouts::Child(type, typeId, name, std::move(more));
  // Type 4 is used for the text objects, which need a text source even when it holds nothing but
  // defaults.
  if (typeId == 4)
    object.textSource = Tools::SLayoutTextSource{};
  return object;
}

Tools::SLayoutObject Nested(Tools::SLayoutObject object, const char* layout)
{
  // The record is what ties the object to another layout, so that the card sits inside the dialog
  // and the refill pictures inside the card.
  object.record = Tools::AssetRecord(layout);
  return object;
}

// A refill picture of each cupcake level of restaurants 1 and 2.
std::vector<Tools::SLayoutObject> RefillPictures()
{
  std::vector<Tools::SLayoutObject> pictures;
  // The name carries both numbers: place 2 and level 1 give "Refill21", the picture the reveal
  // test looks for. A change of the naming or the ranges has to be matched there.
  for (int place = 1; place <= 2; ++place)
    for (int level = 1; level <= 2; ++level)
      pictures.push_back(ButtonLayouts::Sprite(
          ("Refill" + std::to_string(place) + std::to_string(level)).c_str(), "0.1;0.1", "0;0",
          {{"PlaceNR", "int", std::to_string(place)}, {"IngredientUpgrade", "int", std::to_string(level)}}));
  return pictures;
}

// The refill and item name texts come in a short and a long variant, so a test can tell which one
// was chosen. "Refills" has no part and is marked by its reward type instead; the dialog clones it
// and keeps the original hidden.
std::vector<Tools::SLayoutObject> CardLayout()
{
  Tools::SLayoutObject land = Card("Effect", 6, "Land", "Land_Effect");
  land.record = Tools::EffectRecord("Effect:Spark", "Spark");
  return {land,
          Card("Text", 4, "Refilled", "Refilled_Text"),
          Card("Text", 4, "RefilledLong", "Refilled_Text_Long"),
          Card("Text", 4, "ItemName", "ItemName_Text"),
          Card("Text", 4, "ItemNameLong", "LongItemName_Text"),
          Card("Text", 4, "UsedIn", "UsedIn_Text"),
          Card("Dummy", 0, "Limit", "ItemName_Length", {{"Size", "Vector2", "1;0.1"}}),
          Nested(Card("Layout2D", 3, "Refills", nullptr, {{"LootBoxRewardType", "string", "CupcakesRefill"}}),
                 "HolidayRefills")};
}

// The three plain sprites cover the visibility rules for a birthday: "Candles" names no occasion
// and shows, "Pumpkin" belongs to Halloween and stays hidden, "Stray" has no part and stays hidden
// too.
std::vector<Tools::SLayoutObject> DialogLayout()
{
  Tools::SLayoutObject celebration = Holiday("Effect", 6, "Celebration", "Effect_Celebration");
  celebration.record = Tools::EffectRecord("Effect:Spark", "Spark");
  return {Nested(Holiday("Layout2D", 3, "Rewards", "Rewards"), "HolidayCard"),
          Nested(Holiday("Layout2D", 3, "Present", "Button_HappyBirthday"), "Layout2D:HUDButton"),
          Holiday("Sprite2D", 1, "ThankYou", "Button_ThankYou", {{"Size", "Vector2", "0.1;0.1"}}),
          Holiday("Sprite2D", 1, "Candles", "InfoObject", {{"Size", "Vector2", "0.1;0.1"}}),
          Holiday("Sprite2D", 1, "Pumpkin", "InfoObject",
                  {{"Occasion", "string", "Halloween"}, {"Size", "Vector2", "0.1;0.1"}}),
          Holiday("Sprite2D", 1, "Stray", nullptr, {{"Size", "Vector2", "0.1;0.1"}}),
          celebration};
}

// Restaurants 1 to 3 and 9 with a cupcake stand (appliance 0, first level 1)
// and the limited "Cupcake" ingredient.
class HolidayDialogTest : public ResultScreenFixture {
protected:
  static constexpr int kStand = 0;

  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    Tools::GameConfigXml config;
    // The two refills differ so that a test can see which row was used: a stand saved at level 1
    // is expected to give 4, the amount of the second row.
    config.refillUpgrades = {{{"Level", "1"}, {"Refill", "3"}, {"CostGems", "1"}},
                             {{"Level", "2"}, {"Refill", "4"}, {"CostGems", "2"}}};
    SetConfig(config);
    // The layouts are listed from the inside out: the card nests the refill pictures and the
    // dialog nests the card.
    Prepare({{"HolidayRefills", RefillPictures()}, {"HolidayCard", CardLayout()}, {"HolidayDialog", DialogLayout()}},
            {}, [this](SGameParts& parts) {
              // Both factories store the new object under its own type as well as in the fixture's
              // pointers, because tests need members the base types lack, such as the closed list
              // and the heap.
              parts.dialogs = [this](CGameData&) -> IDialogManager* {
                holidayDialogs = new HolidayDialogs(log, "Dialogs");
                dialogs = helpDialogs = holidayDialogs;
                return holidayDialogs;
              };
              parts.locationData = [this](CGameData&) -> ILocationData* {
                holidayLocation = new HolidayLocation(log, "Location");
                location = result = holidayLocation;
                return holidayLocation;
              };
            });
    // Restaurant 4 is left out on purpose: tests open it to show that a restaurant without a
    // cupcake stand gets no present. Restaurant 9 has a stand but must still be refused.
    for (int r : {1, 2, 3, 9})
      WriteRestaurant(r);
    // The restaurant files have to be written before this. The catalog tells which restaurants
    // have a stand, and with an empty one no present is asked for.
    Currency::BuildItemCatalog(kLocationCount);
    // From here on everything that could stop a request is cleared: the occasion leads the list,
    // its consumed flag is unset and a session exists. Tests then put back one obstacle at a time.
    game->GetOccasions().assign({"Birthday"});
    SetHolidayFlags(game.get(), 0);
    game->GetCurrencyManager()->SetSession("session");
    dialog = std::make_unique<CHolidayDialog>(game.get());
  }
  void TearDown() override
  {
    // The dialog was given a plain pointer to the game, so it has to go before the fixture takes
    // the game down.
    dialog.reset();
    // An empty source removes the injected draws, which would otherwise reach the next test.
    SetRandomSource({});
    Currency::ItemCatalog().clear();
    ResultScreenFixture::TearDown();
  }

  void WriteRestaurant(int r)
  {
    Tools::ApparatusXml stand;
    stand.attributes = {{"Name", "CupcakeStand"}, {"NameID", "ID_Stand"}};
    stand.upgrades = {{{"Level", "1"}}, {{"Level", "2"}}};
    stand.upgradeListAttributes = {{"Count", "5"}};
    Tools::XmlNode cupcake{"Ingredient", {{"Name", "Cupcake"}, {"NameID", "ID_Cupcake"}, {"Limited", "true"}}, {}, {}};
    for (const char* level : {"1", "2"})
      cupcake.children.push_back({"Upgrade", {{"Level", level}}, {}, {}});
    char name[32];
    // The number is padded to two digits, so restaurant 1 becomes "Equipment_Loc01" in
    // "Equipment_Loc01.xml". The longest name, "Ingredients_Loc01", has 17 characters and fits the
    // buffer.
    std::snprintf(name, sizeof name, "Equipment_Loc%02d", r);
    WriteXml(name, std::string(name) + ".xml", Tools::WriteEquipmentXml({Tools::MakeApparatusNode(stand)}));
    std::snprintf(name, sizeof name, "Ingredients_Loc%02d", r);
    WriteXml(name, std::string(name) + ".xml", Tools::WriteIngredientsXml({cupcake}));
  }
  // The record is dereferenced unchecked, so r must be a restaurant that has one; numbers such as
  // 41 may go to the dialog but not here.
  SLocationSave& BlockOf(int r) { return *data->Location(r); }
  // Open or locked, the level reached, and the stand at that level (none
  // when negative).
  void SetRestaurant(int r, int access, int reached, int standLevel)
  {
    // An access of 0 means open and 2 locked in these tests, except that restaurant 1 counts as
    // open even with 2.
    BlockOf(r).access = access;
    BlockOf(r).highestLevel = reached;
    if (standLevel >= 0)
      SetSavedLevel(BlockOf(r).apparatus, kStand, standLevel, 1);
  }
  // Random() answers these draws in order, then 0.
  void InjectDraws(std::vector<int> draws)
  {
    // The queue is shared because the random source is stored as a copyable callable that outlives
    // this call; copies of it must go on drawing from the same place.
    auto queue = std::make_shared<std::deque<int>>(draws.begin(), draws.end());
    SetRandomSource([queue] {
      if (queue->empty())
        return 0;
      const int draw = queue->front();
      queue->pop_front();
      return draw;
    });
  }
  // The queued "occasion" commands of that type.
  std::vector<Currency::Request*> OccasionRequests(const char* type) const
  {
    // The closing quote is part of the search text, so "get" matches "type":"get" but no longer
    // type that merely begins with it.
    const std::string field = std::string(R"("type":")") + type + '"';
    Currency::RequestQueue& queue = game->GetCurrencyManager()->GetRequestQueue();
    // The lock covers the scan alone. The returned pointers still belong to the queue and are good
    // only while their requests stay in it.
    auto lock = queue.Lock();
    std::vector<Currency::Request*> found;
    for (const auto& request : queue.GetPending())
      if (request->m_eKind == Currency::kRequestCommand &&
          static_cast<const Currency::CommandRequest&>(*request).m_sCommandName == "occasion" &&
          static_cast<const Currency::CommandRequest&>(*request).m_sFields.find(field) != std::string::npos)
        found.push_back(request.get());
    return found;
  }
  // The answer to "get", as the wallet server gives it.
  void Answer(const char* id, const char* change)
  {
    CCurrencyManager& wallet = *game->GetCurrencyManager();
    // A null id or change leaves that extra unset, as when the wallet sends nothing, whereas an
    // empty string is stored as an answer.
    if (id)
      wallet.SetExtra("occasion", "id", id);
    if (change)
      wallet.SetExtra("occasion", "change", change);
    dialog->OnOccasionAnswer();
  }
  // Asked and answered with a present of 6 cupcakes for restaurant 2.
  void MakePending()
  {
    // The stand at level 1 comes first, because the answer below names restaurant 2 and the
    // present is meant for an open restaurant with a stand.
    SetRestaurant(2, 0, 5, 1);
    game->GetCurrencyManager()->SetActiveMode(true);
    dialog->RequestOccasion("Birthday");
    Answer("Birthday:2:17", "6");
    ASSERT_TRUE(game->m_bHolidayDialog);
  }
  void Open()
  {
    // Does by hand what opening through the dialog manager would need: both load steps, then the
    // build, then the open flag before OnShow().
    dialog->Load(1);
    dialog->Load(2);
    ASSERT_TRUE(dialog->BuildFromLayout());
    dialog->m_bOpen = true;
    dialog->OnShow();
  }
  bool TapPresent()
  {
    // The press goes straight to the button and the release through the dialog, at the same point.
    // The result therefore tells whether the dialog took the tap, and is false while the button is
    // inert.
    CButton* present = dialog->GetPresentButton();
    const Vector2 at = present->GetCenter();
    present->OnPointerDown(at);
    return dialog->OnPointerUp(at);
  }
  // The card's layout as the dialog's "Rewards" object holds it.
  Ulmara::Layout::CLayout2D* CardInstance() const
  {
    return static_cast<Ulmara::Layout::CSceneObject*>(ObjectIn("HolidayDialog", "Rewards"))->GetLayout();
  }
  // Counts the direct children of the root. The card layout is shared, so clones added to it show
  // up here until the dialog removes them.
  int CardObjectCount() const { return CardInstance()->GetRoot()->GetChildCount(); }
  // Frames of 20 ms until the condition holds; false when it never does.
  template <class Condition>
  bool RunUntil(Condition condition)
  {
    // The limit is 1000 frames of 0.02 s, or 20 s of dialog time. The condition is tested before
    // each update, so one that already holds costs no frame; the last return covers the final
    // update.
    for (int frame = 0; frame < 1000; ++frame) {
      if (condition())
        return true;
      dialog->Update(0.02f);
    }
    return condition();
  }

  std::unique_ptr<CHolidayDialog> dialog;
  HolidayDialogs* holidayDialogs = nullptr;
  HolidayLocation* holidayLocation = nullptr;
};

TEST_F(HolidayDialogTest, OnlyAGiftStillToGiveOfTheLeadingOccasionIsAskedFor)
{
  const struct {
    const char* what;
    std::function<void()> arrange;
    const char* name;
    bool asks;
  } cases[] = {
      {"restaurant 1 has its stand", [] {}, "Birthday", true},
      {"no wallet session", [this] { game->GetCurrencyManager()->SetSession(""); }, "Birthday",
       false},
      {"already pending", [this] { game->m_bHolidayDialog = true; }, "Birthday", false},
      {"the daily-bonus mark", [this] { game->GetOccasions().assign({"DailyPending"}); },
       "DailyPending", false},
      {"already consumed", [this] { SetHolidayFlags(game.get(), 1); }, "Birthday", false},
      {"not the leading occasion", [this] { game->GetOccasions().assign({"Christmas", "Birthday"}); },
       "Birthday", false},
      {"the dialog is open", [this] { dialog->m_bOpen = true; }, "Birthday", false},
      {"no restaurant has a cupcake stand", [] { Currency::ItemCatalog().clear(); }, "Birthday",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new dialog starts with no request in flight. The queue belongs to the game and outlives
    // it, so it is emptied as well, or the count below would include the previous case's request.
    dialog = std::make_unique<CHolidayDialog>(game.get());
    game->GetCurrencyManager()->GetRequestQueue().CancelAll(0);
    game->GetCurrencyManager()->SetSession("session");
    game->m_bHolidayDialog = false;
    game->GetOccasions().assign({"Birthday"});
    SetHolidayFlags(game.get(), 0);
    Currency::BuildItemCatalog(kLocationCount);
    // Runs after the defaults are restored, so that the case's single obstacle is not overwritten.
    c.arrange();
    dialog->RequestOccasion(c.name);
    // The second call must add nothing while the first request is in flight, hence the expected
    // count of 1 and not 2.
    dialog->RequestOccasion(c.name);
    const std::vector<Currency::Request*> asked = OccasionRequests("get");
    ASSERT_EQ(asked.size(), c.asks ? 1u : 0u) << "one request at a time";
    EXPECT_EQ(dialog->IsRequestInFlight(), c.asks);
    if (!c.asks)
      continue;
    const auto& command = static_cast<const Currency::CommandRequest&>(*asked[0]);
    EXPECT_EQ(command.m_sFields, R"({"type":"get","id":"Birthday"})");
    EXPECT_EQ(dialog->GetOccasion(), "Birthday");
    // A failed request lets the next check ask again.
    command.m_pDelegate->OnFailure(asked[0], false);
    EXPECT_FALSE(dialog->IsRequestInFlight());
    EXPECT_EQ(dialog->GetOccasion(), "");
  }
}

// The cases cover both ends of the parsing. "Birthday:3:abc" gives 3, and "Birthday:2" gives 2
// although the second colon is missing. 9, 41, 0 and "2a" are refused and logged, as is an id
// without a colon, while an empty id is refused silently.
TEST_F(HolidayDialogTest, TheAnswerNamesTheRestaurantBetweenTheFirstTwoColonsAndOnlyAKnownOneMakesItPending)
{
  // Needed for the case without a change: the amount then comes from the refill configured for
  // restaurant 2's stand, which is 4.
  SetRestaurant(2, 0, 5, 1);
  const struct {
    const char* id;
    const char* change;
    int restaurant; // -1: not pending
    int amount;
    bool logged;
  } cases[] = {
      {"Birthday:3:abc", "7", 3, 7, false}, {"Birthday:2", nullptr, 2, 4, false}, {"x:9:y", "7", -1, 7, true},
      {"x:41:y", "7", -1, 7, true},          {"x:0:y", "7", -1, 7, true},         {"x:2a:y", "7", -1, 7, true},
      {"Birthday", "7", -1, 7, true},        {"", "7", -1, 7, false},
  };
  game->GetCurrencyManager()->SetActiveMode(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    dialog = std::make_unique<CHolidayDialog>(game.get());
    game->m_bHolidayDialog = false;
    // The log gathers lines across cases, so it is cleared for the check below to see this case's
    // lines alone.
    HUDTest::LoggedLines().clear();
    dialog->RequestOccasion("Birthday");
    ASSERT_TRUE(dialog->IsRequestInFlight());
    Answer(c.id, c.change);
    EXPECT_FALSE(dialog->IsRequestInFlight());
    EXPECT_EQ(game->m_bHolidayDialog, c.restaurant > 0);
    EXPECT_EQ(dialog->GetGiftRestaurant(), c.restaurant);
    // The amount is read even if the restaurant is refused. The second case also shows that a
    // change does not linger: it expects 4, not the 7 answered just before.
    EXPECT_EQ(dialog->GetGiftAmount(), c.amount);
    EXPECT_EQ(dialog->GetOccasionId(), c.id);
    bool logged = false;
    for (const std::string& line : HUDTest::LoggedLines())
      logged = logged || line.find("names no restaurant") != std::string::npos;
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(game->GetCurrencyManager()->GetExtra("occasion", "id"), "") << "the answer is used once";
  }
}

TEST_F(HolidayDialogTest, WithoutTheWalletTheGiftGoesToARestaurantNotYetOutgrown)
{
  // 1 always counts as open; 2 and 3 are open with their stands, 4 is
  // locked and 9 never takes a present.
  SetRestaurant(1, 2, 45, 1);
  // Levels 50 and 45 count as outgrown and 12 does not, so restaurant 3 has to win in whatever
  // order the candidates are drawn.
  SetRestaurant(2, 0, 50, 1);
  SetRestaurant(3, 0, 12, 1);
  SetRestaurant(9, 0, 1, 1);
  EXPECT_EQ(dialog->PickGiftRestaurant(), 3);
  InjectDraws({0, 0});
  EXPECT_EQ(dialog->PickGiftRestaurant(), 3) << "whatever the order";
  // At level 40 restaurant 3 is outgrown as well, which leaves no preferred candidate and lets the
  // drawn order decide.
  BlockOf(3).highestLevel = 40;
  InjectDraws({0, 1});
  // The order drawn: 2, 3, 1; all outgrown, the last one is taken.
  EXPECT_EQ(dialog->PickGiftRestaurant(), 1);
  // Restaurant 1 cannot be locked out, so its stand is taken below the first level instead; 2 and
  // 3 are simply locked.
  SetSavedLevel(BlockOf(1).apparatus, kStand, 0, 1);
  BlockOf(2).access = BlockOf(3).access = 2;
  EXPECT_EQ(dialog->PickGiftRestaurant(), -1) << "no stand reaches its first level";

  // The answer without the wallet takes the pick and the configured refill.
  SetRestaurant(2, 0, 5, 1);
  dialog->RequestOccasion("Birthday");
  // Neither id nor change is given, so both fall back: 2 is the one open restaurant with a stand,
  // and its refill is 4.
  Answer(nullptr, nullptr);
  EXPECT_TRUE(game->m_bHolidayDialog);
  EXPECT_EQ(dialog->GetGiftRestaurant(), 2);
  EXPECT_EQ(dialog->GetGiftAmount(), 4);
}

// A restaurant whose kitchen has no cupcake appliance cannot take the
// present, open or not.
TEST_F(HolidayDialogTest, ARestaurantWithoutACupcakeApplianceNeverTakesThePresent)
{
  for (int r : {1, 2, 3})
    BlockOf(r).access = 2;
  SetSavedLevel(BlockOf(1).apparatus, kStand, 0, 1);
  // Restaurant 4 is open and far from outgrown, so the missing stand is the one thing that can
  // rule it out.
  BlockOf(4).access = 0;
  BlockOf(4).highestLevel = 5;
  // Two different draws are tried so that the result does not hang on one particular order.
  for (const std::vector<int>& draws : {std::vector<int>{0, 0}, std::vector<int>{1, 1}}) {
    InjectDraws(draws);
    EXPECT_EQ(dialog->PickGiftRestaurant(), -1);
  }
  SetRestaurant(2, 0, 5, 1);
  InjectDraws({0, 0, 0});
  EXPECT_EQ(dialog->PickGiftRestaurant(), 2) << "only the open restaurant with its stand";
}

TEST_F(HolidayDialogTest, TheDialogOpensOnlyWhenNothingElseIsInTheWay)
{
  MakePending();
  const struct {
    const char* what;
    int openDialog;
    int screen;
    bool opens;
  } cases[] = {{"map", 0, LocationScreen, true},
               {"welcome open", EDialogID::Welcome, LocationScreen, false},
               {"level start open", EDialogID::LevelStart, LocationScreen, false},
               {"loot-box intro open", EDialogID::LootBoxIntro, LocationScreen, false},
               {"level running", 0, GameScreen, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case that opens the dialog uses up the pending mark, so it is set again for each case.
    game->m_bHolidayDialog = true;
    holidayDialogs->open.clear();
    if (c.openDialog)
      holidayDialogs->open.insert(c.openDialog);
    game->m_iCurrentAppStateKind = c.screen;
    events.ids.clear();
    events.values.clear();
    EXPECT_EQ(dialog->RequestOpen(), c.opens);
    EXPECT_EQ(game->m_bHolidayDialog, !c.opens) << "it stays pending";
    EXPECT_EQ(events.Count(int(EUserEventType::ShowDialog)), c.opens ? 1 : 0);
  }
}

TEST_F(HolidayDialogTest, TheFirstTapRevealsTheSecondConsumesAndRefillsThePlayedRestaurant)
{
  MakePending();
  // A count below zero shows that the refill starts from 0: 6 cupcakes end as 6, not as 3.
  BlockOf(2).cupcakes = -3;
  CHeap heap("Cupcakes", "", IApparatus::KIND_HEAP, game.get(), &dispatcher);
  heap.SetCupcakeCounts(1);
  holidayLocation->heap = &heap;
  game->m_iCurrentAppStateKind = LocationScreen;
  // The present is for restaurant 2 as well, so the refill must reach the heap in play and not
  // just the saved record.
  game->m_iCurrentLocation = 2;
  // Taken before opening, to measure the clones added by the dialog and later their removal.
  const int cardObjects = CardObjectCount();
  Open();
  CHolidayReward* card = dialog->GetCard();
  ASSERT_NE(card, nullptr);
  for (int i = 0; i < CHolidayReward::kClones; ++i)
    EXPECT_EQ(std::string(card->GetClones()[size_t(i)]->GetName()), "CupcakesClone" + std::to_string(i));
  EXPECT_EQ(CardObjectCount(), cardObjects + CHolidayReward::kClones);
  for (IObject* object : CardInstance()->GetRoot()->GetChildren())
    if (const char* name = object->GetName(); name && std::string(name) == "Refills") {
      EXPECT_FALSE(object->IsVisible()) << "only the clones show the refill";
    }
  EXPECT_EQ(std::string(card->GetRefillPicture()->GetName()), "Refill21") << "restaurant 2 at its stand's level 1";
  for (const char* name : {"Pumpkin", "Stray"}) {
    EXPECT_FALSE(ObjectIn("HolidayDialog", name)->IsVisible()) << name;
    for (IObject* requested : dialog->GetRequested())
      EXPECT_NE(std::string(requested->GetName()), name);
  }
  EXPECT_TRUE(ObjectIn("HolidayDialog", "Candles")->IsVisible());
  EXPECT_FALSE(dialog->GetThankYou()->IsVisible());

  EXPECT_TRUE(TapPresent());
  EXPECT_EQ(dialog->GetClickState(), CHolidayDialog::Revealing);
  EXPECT_TRUE(card->FindGroup("Refilled")->IsShown());
  EXPECT_TRUE(card->FindGroup("UsedIn")->IsShown());
  EXPECT_FALSE(card->FindGroup("RefilledLong")->IsShown());
  EXPECT_FALSE(TapPresent()) << "inert while revealing";
  EXPECT_EQ(dialog->GetClickState(), CHolidayDialog::Revealing);

  // Revealing takes time, so frames are run until the button is available again; the second tap
  // would be ignored before that.
  ASSERT_TRUE(RunUntil([&] { return dialog->GetPresentButton()->m_state == Available; }))
      << "the button fades back in once the present has landed";
  EXPECT_EQ(dialog->GetClickState(), CHolidayDialog::Revealed);
  EXPECT_TRUE(dialog->GetThankYou()->IsVisible());
  EXPECT_TRUE(OccasionRequests("consume").empty()) << "nothing consumed before the second tap";
  EXPECT_EQ(BlockOf(2).cupcakes, -3);

  EXPECT_TRUE(TapPresent());
  EXPECT_EQ(GetHolidayFlags(game.get()), 1);
  const std::vector<Currency::Request*> consumed = OccasionRequests("consume");
  ASSERT_EQ(consumed.size(), 1u);
  EXPECT_EQ(static_cast<const Currency::CommandRequest&>(*consumed[0]).m_sFields,
            R"({"type":"consume","id":"Birthday"})");
  EXPECT_EQ(BlockOf(2).cupcakes, 6) << "raised from 0";
  // The heap held 1 portion and gains the 6 of the present, unlike the saved record, which started
  // from 0.
  EXPECT_EQ(heap.GetPortionCount(), 7);
  EXPECT_TRUE(game->IsSaveDirty());
  EXPECT_EQ(dialog->GetOccasion(), "");
  EXPECT_EQ(holidayDialogs->closed, std::vector<int>{EDialogID::HolidayDialog});

  // A consumed occasion is never asked for again.
  dialog->Clear();
  EXPECT_EQ(CardObjectCount(), cardObjects) << "the clones leave the shared card layout";
  // The pending mark is lifted so that it is not what stops the new request. The one "get" still
  // counted is from MakePending(), whose answer never went through the queue.
  game->m_bHolidayDialog = false;
  dialog->RequestOccasion("Birthday");
  EXPECT_EQ(OccasionRequests("get").size(), 1u) << "only the first ask";
}

TEST_F(HolidayDialogTest, AGiftForAnotherRestaurantOnlyFillsItsRecord)
{
  MakePending();
  BlockOf(2).cupcakes = 2;
  CHeap heap("Cupcakes", "", IApparatus::KIND_HEAP, game.get(), &dispatcher);
  heap.SetCupcakeCounts(1);
  holidayLocation->heap = &heap;
  game->m_iCurrentAppStateKind = LocationScreen;
  // Another restaurant is being played, so the heap must keep its 1 portion while the record of
  // restaurant 2 goes from 2 to 8.
  game->m_iCurrentLocation = 1;
  dialog->ApplyGift(2, 6);
  EXPECT_EQ(BlockOf(2).cupcakes, 8);
  EXPECT_EQ(heap.GetPortionCount(), 1);
  // Neither number has a record; the calls pass by returning without touching one.
  dialog->ApplyGift(41, 6);
  dialog->ApplyGift(-1, 6);
}

} // namespace HolidayDialogTesting
