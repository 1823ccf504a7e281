// Scripts on the restaurant map: its buttons, its scroll, and what the
// interface methods do elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/RestaurantMapFixture.h"
#include "Tests/Ovenfly/TutorialScriptSupport.h"

using namespace RestaurantMapFixture;

namespace {

// The loaded map of three restaurants as the current screen, with the
// tutorials manager as `tm`.
class TutorialScriptMap : public RestaurantMap {
protected:
  // The map is entered first, so the manager finds it as the current screen. The state kind is set
  // by hand because the map methods go by it, and location 0 means that no restaurant is being
  // played.
  void SetUp() override
  {
    RestaurantMap::SetUp();
    EnterAndShow();
    game->m_iCurrentAppStateKind = RestaurantSelection;
    game->m_iCurrentLocation = 0;
    manager = std::make_unique<CTutorialsManager>(game.get());
    lua = std::make_unique<TutorialScriptLua>(manager.get());
  }
  void TearDown() override
  {
    manager.reset();
    lua.reset();
    RestaurantMap::TearDown();
  }

  void Run(const std::string& chunk) { ASSERT_EQ(lua->Run(chunk), "") << chunk; }
  // Whether each of the slot's buttons takes touches, as "1 1".
  std::string SlotActive(int restaurant)
  {
    // A slot may lack some of the three buttons; those are skipped, so the text can be shorter
    // than three entries or even empty.
    std::string text;
    const auto* slot = map->GetSlot(restaurant);
    for (const CButton* button : {slot->play.get(), slot->lockedButton.get(), slot->forSaleButton.get()})
      if (button)
        text += std::string(text.empty() ? "" : " ") + (button->m_bInputEnabled ? "1" : "0");
    return text;
  }
  bool MenuActive(int kind) { return map->GetMenuButton(kind)->m_bInputEnabled; }

  std::unique_ptr<CTutorialsManager> manager;
  std::unique_ptr<TutorialScriptLua> lua;
};

TEST_F(TutorialScriptMap, ANumberedSlotReachesOnlyThatRestaurant)
{
  // An empty text would pass the searches for '1' and '0' below without testing anything, so both
  // slots must have buttons.
  ASSERT_FALSE(SlotActive(1).empty());
  ASSERT_FALSE(SlotActive(2).empty());
  Run("tm:SetUIActiveLocationsObjNr(false, 5, 2)");
  EXPECT_EQ(SlotActive(2).find('1'), std::string::npos) << SlotActive(2);
  EXPECT_EQ(SlotActive(1).find('0'), std::string::npos) << SlotActive(1);
  // Without a number the same request reaches the slots together, so restaurant 1, spared before,
  // is switched off as well.
  Run("tm:SetUIActiveLocationsObj(false, 5)");
  EXPECT_EQ(SlotActive(1).find('1'), std::string::npos) << SlotActive(1);
}

TEST_F(TutorialScriptMap, NumberedRequestsAnswerOnlyForMenuButtonsAndSlots)
{
  struct Case {
    const char* chunk;
    bool optionsActive;
  };
  // Only the Options button is watched. Objects 4, 6 and -1 are not answered in the numbered form.
  // Object 1 is a menu button, so its number is ignored and even 7 works. Both refill calls reach
  // the same button.
  const Case cases[] = {
      {"tm:SetUIActiveLocationsObjNr(false, 4, 1)", true},
      {"tm:SetUIActiveLocationsObjNr(false, 6, 1)", true},
      {"tm:SetUIActiveLocationsObjNr(false, -1, 1)", true},
      {"tm:SetUIActiveLocationsObjNr(false, 1, 7)", false},
      {"tm:SetUIActiveRefillCupcakes(false, 1)", false},
      {"tm:SetUIActiveRefillCupcakesObj(false, 1, 0)", false},
  };
  for (const Case& c : cases) {
    // Switched on again for each case, or the first call that turns it off would decide the rest.
    map->GetMenuButton(1)->m_bInputEnabled = true;
    Run(c.chunk);
    EXPECT_EQ(MenuActive(1), c.optionsActive) << c.chunk;
  }
  Run("tm:SetUIActiveLocations(false)");
  EXPECT_FALSE(MenuActive(2));
  EXPECT_FALSE(MenuActive(3));
}

TEST_F(TutorialScriptMap, TheRefillAliasDoesNothingInTheKitchen)
{
  // Only the state kind changes; the map stays loaded, so its buttons can still be examined. The
  // calls must leave them alone, and the position query answers 0.
  game->m_iCurrentAppStateKind = GameScreen;
  Run("tm:SetUIActiveRefillCupcakes(false, 1)");
  Run("tm:SetUIActiveLocations(false)");
  EXPECT_TRUE(MenuActive(1));
  EXPECT_EQ(lua->Value("tm:GetUIPositionRestaurantSelection(1).x"), "0.0");
}

TEST_F(TutorialScriptMap, AMovePastTheUpperLimitStopsAtIt)
{
  CRestaurantSelection::SScroll& scroll = Scroll();
  ASSERT_LT(scroll.minOffset, scroll.maxOffset);
  // A move is stored as a distance from the current position, wanted offset minus present offset,
  // after limiting the wanted one. From 0.5, asking for 0.25 gives -0.25, while 100 and -100 end
  // at the two limits.
  scroll.offset = 0.5f;
  Run("tm:MoveRestaurantScrollTo({x = 100, y = 3})");
  EXPECT_FLOAT_EQ(scroll.target.x - scroll.current.x, scroll.maxOffset - 0.5f);
  Run("tm:MoveRestaurantScrollTo({x = -100})");
  EXPECT_FLOAT_EQ(scroll.target.x - scroll.current.x, scroll.minOffset - 0.5f);
  Run("tm:MoveRestaurantScrollTo({x = 0.25})");
  EXPECT_FLOAT_EQ(scroll.target.x - scroll.current.x, -0.25f);
  // No frame has run, so the offset is still 0.5 and only the target has changed.
  EXPECT_EQ(lua->Value("tm:GetRestaurantScrollPosition()"), "0.5");
}

TEST_F(TutorialScriptMap, TheScrollSpeedIsAFactorFromZeroToOne)
{
  // Values outside 0 to 1 are limited and not refused: 1.5 becomes 1, -2 becomes 0, and 0.25
  // stays. The first pair is spelled out so that the compiler can work out the type of the list.
  for (const auto& [given, stored] : {std::pair{1.5f, 1.0f}, {-2.0f, 0.0f}, {0.25f, 0.25f}}) {
    Run("tm:SetRestaurantScrollSpeed(" + std::to_string(given) + ")");
    EXPECT_FLOAT_EQ(Scroll().speed, stored) << given;
  }
  Run("tm:SetRestaurantScrollEnabled(false)");
  EXPECT_FALSE(Scroll().inputEnabled);
}

TEST_F(TutorialScriptMap, OnTheMapTheRestaurantNumberIsZero)
{
  EXPECT_EQ(lua->Value("tm:GetLocationNr()"), "0");
  EXPECT_EQ(lua->Value("tm:GetCurrentStateID()"), "2");
  EXPECT_EQ(lua->Value("tm:GetRestaurantSelectionName(2)"), "RestaurantSelection");
  // The button must not lie at x = 0, since 0 is also the answer when there is no map to ask. The
  // margin covers the digits lost in writing the position out as text.
  const Vector2 options = map->GetMenuButton(1)->GetCenter();
  EXPECT_NE(options.x, 0.0f);
  EXPECT_EQ(lua->Value("math.abs(tm:GetUIPositionRestaurantSelection(1).x - " + std::to_string(options.x) + ") < 1e-4"),
            "true");
}

TEST_F(TutorialScriptMap, AnInteriorMoveIsSentAtOnceWithItsTarget)
{
  struct Moves : Ulmara::IEventHandler {
    void OnEvent(const Ulmara::SEvent* event) override
    {
      const auto* arg = dynamic_cast<const CFloatArg*>(event->args);
      // An event without a float argument is recorded as -99, so it fails the comparison instead
      // of being missed.
      targets.push_back(arg ? arg->m_fValue : -99.0f);
    }
    std::vector<float> targets;
  } moves;
  // The handler is a local object, so it is taken off the dispatcher again before the test ends.
  // No frame is run between the call and the check, so the one event must have been sent during
  // the call.
  dispatcher.AddHandler(&moves, int(EUserEventType::EnvAutoMoveStart));
  Run("tm:EnvironmentAutoMove(0.75)");
  dispatcher.RemoveHandler(&moves);
  ASSERT_EQ(moves.targets.size(), 1u);
  EXPECT_FLOAT_EQ(moves.targets[0], 0.75f);
}

} // namespace
