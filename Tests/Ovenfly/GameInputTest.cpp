// The level's pointer: who gets a press and a release, in which order, and
// what serving a customer adds up.
#include "Tests/Ovenfly/GameTestSupport.h"

#include "Framework/Core/Application/ulInputModule.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusParts.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Nodes/ovCustomerNode.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/SavedRecords.h"
#include "ZarN/ZInput.h"
#include "Tests/Common/NullManagers.h"
#include "Tests/Common/NullApparatusKind.h"

namespace {

using namespace Ovenfly;
using Strings = std::vector<std::string>;

// An appliance answering taps with a set result (starting a drag of its item
// on 1) and noting what reaches it.
class TapApparatus : public NullApparatusKind {
public:
  // The appliance keeps a reference to the shared log, not a copy, so all appliances built on one
  // list record their calls in the order they happen. That list has to outlive them.
  TapApparatus(const char* name, CGameData* game, Strings& log)
    : NullApparatusKind(name, "", 3, game, game->GetDispatcher()), m_log(log)
  {
    m_bBought = true;
  }
  void Update(const Vector2&, float) override {}
  int OnTap(const Vector2&, IItemNode** slot) override { return Answer("Tap", slot); }
  int OnTapAutomatic(const Vector2&, IItemNode** slot) override { return Answer("TapAutomatic", slot); }
  bool OnPointerUp(const Vector2&, IItemNode* dragged) override
  {
    m_log.push_back(m_szName + ".Up " + (dragged ? "item" : "none"));
    return takesRelease;
  }
  // Both tap entry points end here, so one result setting drives either, and only the logged name
  // tells them apart, as in "Oven.Tap" and "Oven.TapAutomatic".
  int Answer(const char* what, IItemNode** slot)
  {
    m_log.push_back(m_szName + "." + what);
    // The slot is written for a started drag alone. With other results the caller's pointer keeps
    // whatever it held. The item handed out is a member of this appliance, so a drag must end
    // before the appliance goes.
    if (result == kTapDragStarted)
      *slot = &item;
    return result;
  }
  int result = kTapNotHandled;
  bool takesRelease = false;
  TestItemNode item;
  Strings& m_log;
};

// A display that takes the pointer when told to.
class PointerHUD : public FakePart<NullHUD> {
public:
  using FakePart::FakePart;
  bool OnPointerDown(const Vector2&) override
  {
    Note("Down");
    return takes;
  }
  bool OnPointerUp(const Vector2&) override
  {
    Note("Up");
    return takes;
  }
  void QueueCoinTotal(uint32_t total) override { Note("Queue " + std::to_string(total)); }
  bool takes = false;
};

// A dialog layer with a shade and a top dialog that notes the pointer.
class ShadeDialogs : public StackDialogs {
public:
  using StackDialogs::StackDialogs;
  // Says yes whether or not a dialog is open, so a "TopDown" line in the log means the level
  // itself chose to ask the dialogs.
  bool OnTopDialogPointerDown(const Vector2&) override
  {
    Note("TopDown");
    return true;
  }
  bool OnTopDialogPointerUp(const Vector2&) override
  {
    Note("TopUp");
    return true;
  }
  // Only notes the request and leaves the open list as it is, so a test can compare the list
  // before and after to see whether something else was opened.
  bool GoBack() override
  {
    Note("GoBack");
    return HasOpenDialogs();
  }
  float GetShadeFade() const override { return fade; }
  float GetShadeTargetFade() const override { return target; }
  float fade = 0.0f, target = 0.0f;
};

// Taking a press and being modal are set separately, which lets a test try a box that takes the
// pointer without being modal.
class BoxTutorials : public FakePart<NullTutorialsManager> {
public:
  using FakePart::FakePart;
  bool OnPointerDown(const Vector2&) override
  {
    Note("BoxDown");
    return takes;
  }
  void OnPointerUp(const Vector2&) override { Note("BoxUp"); }
  bool IsBoxModalShown() const override { return modal; }
  bool takes = false, modal = false;
};

class ServeAchievements : public FakePart<NullAchievementManager> {
public:
  using FakePart::FakePart;
  void OnCustomerServed(int kind) override { Note("Served " + std::to_string(kind)); }
  void OnDrinkSold() override { Note("Drink"); }
};

// The level shown over restaurant 4 with the appliances "Grill", "Oven" and
// "Fryer", running, no dialog open; the mouse points at (0, 0).
class GameInput : public GameTest {
protected:
  // The records are bound and the appliances added before the level is entered. Once it is shown,
  // dialogs, status and mouse button are put back to rest, and the logs are cleared last so that
  // nothing from the start-up is counted in a test.
  void SetUp() override
  {
    GameTest::SetUp();
    records = std::make_unique<SavedRecords>(MakeTestDir("game-input"));
    records->Bind(*game);
    location->m_iLevelNr = 1;
    location->m_iLevelCount = 2;
    RegisterLevelFiles();
    KeepLevelOpen();
    for (const char* name : {"Grill", "Oven", "Fryer"}) {
      auto* apparatus = new TapApparatus(name, game.get(), calls);
      // The size is read before the appliance is added, so the index stored under its name is the
      // place it is about to take: 0 for the first of an empty list, then 1 and 2.
      location->m_apparatusIndices.Insert(int(location->GetApparatusList().size()), name);
      location->AddApparatus(apparatus);
      appliances.push_back(apparatus);
    }
    location->RebuildActiveApparatusList();
    location->m_level.levelTime = 60.0f;
    Enter();
    RunUntilShown();
    ASSERT_TRUE(level->IsSceneShown());
    dialogs->open.clear();
    game->m_eGameStatus = 0;
    Zarn::OnKeyUp(Zarn::kKeyMouseLeft);
    // Two updates, because a release shows only at the second one. With just one, the first update
    // of a test could still bring this release.
    Zarn::UpdateKeyboard();
    Zarn::UpdateKeyboard();
    calls.clear();
    log.lines.clear();
  }
  // The drag node may point into an appliance or a test's own plate, so it is dropped before the
  // level goes. The level goes before the managers and the game, and the records go after the game
  // that was bound to them.
  void TearDown() override
  {
    location->m_standNodes.clear();
    level->SetDragNode(nullptr);
    level.reset();
    game->ReleaseManagers();
    game.reset();
    records.reset();
    GameTest::TearDown();
  }
  Ovenfly::SGameParts Parts() override
  {
    Ovenfly::SGameParts parts = GameTest::Parts();
    // The same object is kept under two pointers: one for the open list the base fixture works
    // with, one for the fade values only this class has.
    parts.dialogs = [this](CGameData&) { return dialogs = shade = new ShadeDialogs(log, "Dialogs"); };
    parts.hud = [this](CGameData&) { return hud = new PointerHUD(log, "HUD"); };
    parts.tutorials = [this](CGameData&) { return tutorials = new BoxTutorials(log, "Tutorials"); };
    parts.achievements = [this](CGameData&) { return new ServeAchievements(log, "Achievements"); };
    return parts;
  }

  // One engine input update, then the level's frame.
  void Tick()
  {
    Zarn::UpdateKeyboard();
    if (inputOnly)
      level->HandleInput(0.1f);
    else
      Frame();
  }
  // Only the pointer handling runs: customers stay as the test puts them.
  bool inputOnly = false;
  void Press()
  {
    Zarn::OnKeyDown(Zarn::kKeyMouseLeft);
    Tick();
  }
  // A release shows at the second input update.
  void Release()
  {
    Zarn::OnKeyUp(Zarn::kKeyMouseLeft);
    // This update and the one inside Tick make the two a release needs, so the level handles input
    // once, at the moment the release shows.
    Zarn::UpdateKeyboard();
    Tick();
  }
  // Results go to the appliances by position. A shorter list leaves the later ones as they were,
  // and a longer one would index past the end.
  void Answers(std::vector<int> results)
  {
    for (size_t i = 0; i < results.size(); ++i)
      appliances[i]->result = results[i];
  }
  Strings Lines(const std::string& prefix) const
  {
    Strings lines;
    for (const std::string& line : log.lines)
      if (line.rfind(prefix, 0) == 0)
        lines.push_back(line);
    return lines;
  }

  std::unique_ptr<SavedRecords> records;
  std::vector<TapApparatus*> appliances;
  ShadeDialogs* shade = nullptr;
  PointerHUD* hud = nullptr;
  BoxTutorials* tutorials = nullptr;
  Strings calls;
};

TEST_F(GameInput, EscapePausesARunningLevelAndOverADialogGoesBackInstead)
{
  Ulmara::CInputModule module;
  ASSERT_TRUE(module.Init());
  Ulmara::CInputModule* before = Ulmara::g_pInputModule;
  // The global points at a local module from here on. The checks below are EXPECTs, which do not
  // leave the function, so the line restoring the old pointer is still reached when one of them
  // fails.
  Ulmara::g_pInputModule = &module;
  BindGameKeys(*module.GetInput());
  // One full key stroke. The key goes up again at the end so that the next call counts as a new
  // press and not as a key still held.
  const auto escape = [&] {
    Zarn::OnKeyDown(27);
    Zarn::UpdateKeyboard();
    module.GetInput()->Update(0.1f);
    level->HandleInput(0.1f);
    Zarn::OnKeyUp(27);
    Zarn::UpdateKeyboard();
    module.GetInput()->Update(0.1f);
  };
  escape();
  EXPECT_EQ(dialogs->open, std::vector<int>{EDialogID::Pause}) << "the running level pauses";
  const size_t shown = dialogs->open.size();
  escape();
  EXPECT_EQ(Lines("Dialogs.GoBack").size(), 1u) << "the pause dialog is asked to go back";
  EXPECT_EQ(dialogs->open.size(), shown) << "and no second pause opens";
  Ulmara::g_pInputModule = before;
  module.Shutdown();
}

TEST_F(GameInput, APressAsksTheAppliancesInListOrderUntilOneHandlesIt)
{
  struct Case {
    std::vector<int> results;
    Strings asked;
    bool consumed;
  };
  // 11 passes the press on, while the other results stop the search. In the second row Grill
  // passes, Oven answers 0 and Fryer's 1 is never asked for. Only 0 and 1 leave the drag marked
  // consumed; 5 stops the search without doing so.
  const Case cases[] = {
      {{11, 11, 11}, {"Grill.Tap", "Oven.Tap", "Fryer.Tap"}, false},
      {{11, 0, 1}, {"Grill.Tap", "Oven.Tap"}, true},
      {{1, 0, 0}, {"Grill.Tap"}, true},
      {{5, 0, 0}, {"Grill.Tap"}, false}, // handled, but no drag consumed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked.size());
    calls.clear();
    dispatcher.Send(17); // the last case's item is back home
    Answers(c.results);
    Press();
    EXPECT_EQ(calls, c.asked);
    // Read before the release, since a release can clear the mark again.
    EXPECT_EQ(level->IsDragConsumed(), c.consumed);
    Release();
  }
}

TEST_F(GameInput, AnApplianceInAutomaticModeIsTappedAsSuch)
{
  // Only Oven gets the flag. All three keep the default "not handled" result, so the press passes
  // along the whole list and shows both kinds of tap side by side.
  appliances[1]->AttachAutomaticPart("Auto", "")->flags = SAutomaticPart::kAutomaticMode;
  Press();
  EXPECT_EQ(calls, (Strings{"Grill.Tap", "Oven.TapAutomatic", "Fryer.Tap"}));
}

TEST_F(GameInput, ADragKeepsThePressFromTheAppliancesUnlessItsItemIsTakeable)
{
  Answers({1, 11, 11});
  Press();
  // Without a drag under way, the empty call list below would prove nothing, so the test stops
  // here if there is none.
  ASSERT_EQ(level->GetDragNode(), &appliances[0]->item);
  calls.clear();
  // The drag that press started consumed the pointer.
  Press();
  EXPECT_TRUE(calls.empty());

  // A drag handed over without consuming it: the item is no takeable node.
  level->SetDragNode(nullptr);
  Release();
  // Setting the node directly skips the tap, so unlike above it is the held item and not a
  // consumed press that is being tried.
  level->SetDragNode(&appliances[1]->item);
  calls.clear();
  Press();
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameInput, ADialogOrTheHudTakesThePressBeforeTheKitchen)
{
  struct Case {
    int status;
    bool hudTakes;
    Strings lines;
  };
  const Case cases[] = {
      {1, false, {"HUD.Down", "Dialogs.TopDown", "HUD.Up", "Dialogs.TopUp"}},
      {2, true, {"HUD.Down", "HUD.Up"}},
      {0, true, {"HUD.Down", "HUD.Up"}},
  };
  // Lines takes a single prefix. Filtering for both in one pass keeps the order between display
  // and dialog lines, which is what the cases compare.
  auto pointerLines = [this] {
    Strings lines;
    for (const std::string& line : log.lines)
      if (line.rfind("HUD.", 0) == 0 || line.rfind("Dialogs.Top", 0) == 0)
        lines.push_back(line);
    return lines;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    log.lines.clear();
    calls.clear();
    game->m_eGameStatus = c.status;
    dialogs->open = c.status == 1 ? std::vector<int>{10} : std::vector<int>{};
    hud->takes = c.hudTakes;
    // With 0 the first appliance would handle the press, so a press or release slipping through to
    // the kitchen leaves a line in calls.
    Answers({0, 0, 0});
    Press();
    Release();
    EXPECT_EQ(pointerLines(), c.lines);
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(GameInput, TheKitchenIgnoresThePointerWhileTheShadeIsStillFading)
{
  struct Case {
    float fade, target;
    bool reached;
  };
  // 0.18 of the shade's 255 is 45.9.
  for (const Case c : {Case{100.0f, 0.0f, false}, Case{45.0f, 0.0f, true}, Case{127.5f, 127.5f, true},
                       Case{0.0f, 127.5f, false}}) {
    SCOPED_TRACE(c.fade);
    calls.clear();
    shade->fade = c.fade;
    shade->target = c.target;
    Press();
    Release();
    // Checked after the release, so a blocked case shows that neither half of the click reached an
    // appliance.
    EXPECT_EQ(!calls.empty(), c.reached);
  }
}

TEST_F(GameInput, AModalTutorialBoxOrOneWithoutDialogsKeepsThePress)
{
  struct Case {
    bool modal, dialogOpen, reachesKitchen;
  };
  tutorials->takes = true;
  // The box is willing to take the press in all three cases. It loses it only when it is not modal
  // and a dialog is open.
  for (const Case c : {Case{true, true, false}, Case{false, false, false}, Case{false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.modal) + std::to_string(c.dialogOpen));
    calls.clear();
    tutorials->modal = c.modal;
    dialogs->open = c.dialogOpen ? std::vector<int>{3} : std::vector<int>{};
    Press();
    // Checked before the release, so only the press can have put a line in calls.
    EXPECT_EQ(!calls.empty(), c.reachesKitchen);
    Release();
  }
}

TEST_F(GameInput, AnItemNobodyTakesFliesHomeAndATakerEndsTheDrag)
{
  Answers({1, 11, 11});
  Press();
  TestItemNode& item = appliances[0]->item;
  // The test appliance hands over its item without changing its state, so the test marks it as
  // dragged itself, here and again before the second release.
  item.data.m_eNodeState = ITEM_NODE_DRAGGED;
  calls.clear();
  Release();
  EXPECT_EQ(calls, (Strings{"Grill.Up item", "Oven.Up item", "Fryer.Up item"}));
  EXPECT_EQ(item.data.m_eNodeState, ITEM_NODE_RETURNING);
  // The drag node stays set while the item is on its way home; only a taker clears it at once.
  EXPECT_EQ(level->GetDragNode(), &item);

  // The second appliance takes it: the one after sees no item.
  item.data.m_eNodeState = ITEM_NODE_DRAGGED;
  appliances[1]->takesRelease = true;
  Press();
  calls.clear();
  Release();
  // A taker does not end the round. Fryer still hears of the release, but with no item, so it
  // cannot take the same one twice.
  EXPECT_EQ(calls, (Strings{"Grill.Up item", "Oven.Up item", "Fryer.Up none"}));
  EXPECT_EQ(level->GetDragNode(), nullptr);
  EXPECT_FALSE(level->IsDragConsumed());
}

// A waiting customer at place 1 whose order is the one dish, over the whole
// screen, and a dragged plate of that dish.
class GameServe : public GameInput {
protected:
  void SetUp() override
  {
    GameInput::SetUp();
    type = std::make_unique<SCustomerType>("Gentleman", "");
    type->Moustache = true;
    customer = std::make_unique<CCustomer>(0, type.get());
    customer->m_fExitTime = 100.0f;
    state = std::make_unique<SCustomerState>(0.25f, 1.0f, 0, &location->m_moodTimes, 1);
    state->m_pGameData = game.get();
    state->m_pLocation = location;
    // The bounds run from -5 to 5 both ways, so the pointer at (0, 0) falls inside them.
    std::copy(std::begin(kEverywhere), std::end(kEverywhere), state->m_bounds);
    node = std::make_unique<CCustomerNode>("CustomerStandNode_1", 0, &dispatcher, location);
    node->m_bFree = false;
    node->m_pState = state.get();
    node->m_pType = type.get();
    state->m_pCustomer = customer.get();
    state->m_iState = CCustomerNode::WAITING;
    state->m_iMoodFlags = MOOD_HAPPY;
    location->m_standNodes = {node.get()};
    // Where the customer goes out once served.
    walker = std::make_unique<CCustomerNode>("CustomerMoveNode_1", 1, &dispatcher, location);
    location->m_moveNodes = {walker.get()};
    inputOnly = true;
  }
  // The lists in the location hold bare pointers to the nodes, so they are emptied first. The
  // nodes and their state are freed only after the base class has taken down the level and the
  // game.
  void TearDown() override
  {
    location->m_standNodes.clear();
    location->m_moveNodes.clear();
    GameInput::TearDown();
    node.reset();
    walker.reset();
    state.reset();
    customer.reset();
  }
  // The order and the plate being dragged.
  void Serving(CDish* dish)
  {
    auto entry = std::make_unique<SRequestVisual>();
    entry->dish = dish;
    entry->shown = true;
    state->m_requestVisuals.push_back(std::move(entry));
    plate.data.m_pOutputItem = dish;
    // The condition is copied from the dish so that plate and order agree, whatever preparation
    // the dish was made with.
    plate.data.m_eCondition = dish->m_ePreparation;
    plate.data.m_eNodeState = ITEM_NODE_DRAGGED;
    level->SetDragNode(&plate);
  }

  static constexpr float kEverywhere[4] = {-5.0f, -5.0f, 5.0f, 5.0f};
  std::unique_ptr<SCustomerType> type;
  std::unique_ptr<CCustomer> customer;
  std::unique_ptr<SCustomerState> state;
  std::unique_ptr<CCustomerNode> node;
  std::unique_ptr<CCustomerNode> walker;
  TestItemNode plate;
};

TEST_F(GameServe, AReleaseOverAWaitingCustomerServesItBeforeAnyApplianceSeesIt)
{
  Serving(Dish("HotDog", nullptr, {Ingredient("Sausage"), Ingredient("Bun")}));
  Press(); // the move marks the customer hovered
  ASSERT_TRUE(node->m_bHovered);
  calls.clear();
  Release();
  EXPECT_EQ(plate.data.m_eNodeState, ITEM_NODE_USED);
  EXPECT_TRUE(state->m_bSatisfied);
  EXPECT_EQ(level->GetDragNode(), nullptr);
  EXPECT_EQ(calls, (Strings{"Grill.Up none", "Oven.Up none", "Fryer.Up none"}));
  // The prefix covers drink lines too, so this also shows that no drink was reported for a hot
  // dog.
  EXPECT_EQ(Lines("Achievements."), Strings{"Achievements.Served 1"});
}

TEST_F(GameServe, OnlyAHoveredWaitingCustomerThatAcceptsDishesIsOffered)
{
  Serving(Dish("HotDog", nullptr, {Ingredient("Sausage")}));
  struct Case {
    const char* what;
    int state;
    bool accepts;
  };
  // Each case breaks one condition and keeps the other: the first customer accepts dishes but is
  // still ordering, the second is waiting but accepts none.
  for (const Case c : {Case{"ordering", CCustomerNode::ORDERING, true}, Case{"no dishes", CCustomerNode::WAITING, false}}) {
    SCOPED_TRACE(c.what);
    state->m_iState = c.state;
    state->m_bAcceptsDishes = c.accepts;
    // The release of the previous case left the plate flying home, so it has to be put back into
    // the drag each time.
    plate.data.m_eNodeState = ITEM_NODE_DRAGGED;
    level->SetDragNode(&plate);
    Press();
    Release();
    EXPECT_EQ(plate.data.m_eNodeState, ITEM_NODE_RETURNING);
    EXPECT_FALSE(state->m_bSatisfied);
  }
}

TEST_F(GameServe, ServingAddsTheRestaurantsCountersAndReportsDrinks)
{
  struct Case {
    int restaurant;
    const char* part;
    int serving;
    // A pointer to member lets one loop check a different counter in each row.
    float SLocationSave::*word;
    float added;
    bool drink;
  };
  const Case cases[] = {
      {1, "Sausage", COutputItem::SERVING_HOT_MEAL, &SLocationSave::levelStatistic3, 0.00022f, false},
      {5, "Lobster", COutputItem::SERVING_DRINK, &SLocationSave::kitchenCounter, 1.0f, true},
      {4, "Sausage", COutputItem::SERVING_HOT_MEAL, &SLocationSave::levelStatistic3, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restaurant);
    game->m_iCurrentLocation = c.restaurant;
    // Restaurants are numbered from 1 and the saved blocks from 0, so restaurant 5 is found at
    // index 4.
    SLocationSave& block = records->data->locations[c.restaurant - 1];
    const float before = block.*c.word;
    // The previous case left its order in the list and the customer satisfied. Both are undone so
    // that the same customer can be served again.
    state->m_requestVisuals.clear();
    state->m_bSatisfied = false;
    state->m_iState = CCustomerNode::WAITING;
    log.lines.clear();
    // The restaurant number keeps the names apart, since two rows use the same ingredient:
    // "DishSausage1" and "DishSausage4".
    CDish* dish = Dish((std::string("Dish") + c.part + std::to_string(c.restaurant)).c_str(), nullptr,
                       {Ingredient(c.part), Ingredient(c.part)});
    dish->m_eServing = c.serving;
    Serving(dish);
    Press();
    Release();
    // The dish holds the ingredient twice and each one counts, so restaurant 1 gains 2 * 0.00022 =
    // 0.00044, restaurant 5 gains 2 and restaurant 4 nothing.
    EXPECT_FLOAT_EQ(block.*c.word - before, 2 * c.added);
    EXPECT_EQ(!Lines("Achievements.Drink").empty(), c.drink);
  }
}

} // namespace
