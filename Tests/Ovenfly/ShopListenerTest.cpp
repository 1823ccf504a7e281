/*
 * Drives the shop listener through a server value, a fake screen and a fake button, and checks
 * what reaches each of them. A value given to the listener is decoded and kept first; the button,
 * the merchandise dialog and the offers hear of it in the following Update. The fixture builds a
 * game whose dialog manager records close requests, registers the fake screen for the current app
 * state and counts refresh events. Each test then feeds values, calls Update and compares the
 * recordings.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovShopListener.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Common/NullManagers.h"

namespace {

using Ovenfly::CShopListener;

Ovenfly::ShopValue Shop(const char* text)
{
  return Ovenfly::ShopValue::MakeObject({{"shop", Ovenfly::ShopValue::MakeText(text)}});
}

// Notes the dialogs it is asked to close.
class ShopListenerDialogs : public FakePart<Ovenfly::NullDialogManager> {
public:
  using FakePart::FakePart;
  bool CloseDialog(int kind, bool process) override
  {
    closed.emplace_back(kind, process);
    return true;
  }
  std::vector<std::pair<int, bool>> closed;
};

// A shop button that may refuse to be shown.
class ShopListenerControl : public Ovenfly::IShopControl {
public:
  void SetShown(bool show) override
  {
    told.push_back(show);
    // A refused show is still recorded in told, while IsShown goes on answering false, so a test
    // can tell the request from its effect.
    shown = show && !refusesToShow;
  }
  bool IsShown() const override { return shown; }
  std::vector<bool> told;
  bool shown = false;
  bool refusesToShow = false;
};

// Serves as the app state's screen and as the source of the shop button in one object. A null
// control stands for a screen without the button.
class ShopListenerScreen : public FakeScreen, public Ovenfly::IShopScreen {
public:
  using FakeScreen::FakeScreen;
  Ovenfly::IShopControl* GetShopControl() override { return control; }
  Ovenfly::IShopControl* control = nullptr;
};

class ShopListenerTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    Ovenfly::SGameParts parts = AllParts();
    // The factory passes the new dialog manager to the game and keeps a plain pointer in dialogs,
    // through which the tests read the recorded closings.
    parts.dialogs = [this](Ovenfly::CGameData&) -> Ovenfly::IDialogManager* {
      return dialogs = new ShopListenerDialogs(log, "Dialogs");
    };
    Make(true, std::move(parts));
    game->Init();
    screen.control = &control;
    // The entry's kind must equal the current app state kind set below, or the listener finds no
    // screen. The last test changes the current kind to cut this link.
    game->GetAppStateEntries().push_back(
        {1, "RestaurantSelection", "", {}, Ovenfly::RestaurantSelection, nullptr, &screen});
    game->m_iCurrentAppStateKind = Ovenfly::RestaurantSelection;
    dispatcher.AddHandler(&events, int(Ovenfly::EUserEventType::OffersRefresh));
  }
  void TearDown() override
  {
    // The recorder is a member of this fixture, so the dispatcher has to forget it before the
    // fixture goes away.
    dispatcher.RemoveHandler(&events);
    GameDataTest::TearDown();
  }
  int Refreshes() const { return events.Count(int(Ovenfly::EUserEventType::OffersRefresh)); }

  CShopListener listener;
  ShopListenerDialogs* dialogs = nullptr;
  ShopListenerControl control;
  ShopListenerScreen screen{log};
  EventRecorder events;
};

TEST_F(ShopListenerTest, TheShopValueIsDecodedUpToItsFirstForeignCharacter)
{
  using Ovenfly::ShopValue;
  // Four Base64 characters give three bytes, so the text cut after "aGVs" yields "hel". Padding
  // ends the reading too: what follows "==" or "=" is not appended. Missing padding at the end
  // does no harm, and a value without a text under "shop" gives an empty string.
  const std::pair<ShopValue, std::string> cases[] = {
      {Shop("aGVsbG8="), "hello"},
      {Shop("aGVsbA==aGk="), "hell"},
      {Shop("aGk=aGVsbG8"), "hi"},
      {Shop("aGVs\xC3\xA9xsbG8"), "hel"},
      {Shop("aGVsbG8"), "hello"},
      {ShopValue::MakeObject({{"shop", ShopValue()}}), ""},
      {ShopValue::MakeObject({{"other", ShopValue::MakeText("aGVsbG8=")}}), ""},
      {ShopValue::MakeArray({ShopValue::MakeText("aGVsbG8=")}), ""},
      {ShopValue::MakeText("aGVsbG8="), ""},
  };
  for (const auto& [value, text] : cases) {
    // Every case starts from a known text, so an empty result proves that the old text was
    // replaced. The seed goes in by OnValue and the case by OnValueChanged, which covers both
    // entries.
    listener.OnValue(Shop("c2VlZA=="));
    ASSERT_EQ(listener.GetShopValue(), "seed");
    listener.OnValueChanged(value);
    EXPECT_EQ(listener.GetShopValue(), text) << value.ToText();
  }
}

TEST_F(ShopListenerTest, AChangedTextShowsTheButtonAndRefreshesTheOffersOnce)
{
  listener.OnValue(Shop("aGVsbG8="));
  listener.Update();
  // The same text again is no change, so the second Update adds neither a call to the button nor a
  // refresh.
  listener.OnValue(Shop("aGVsbG8="));
  listener.Update();
  EXPECT_EQ(control.told, std::vector<bool>{true});
  EXPECT_EQ(Refreshes(), 1);
  EXPECT_TRUE(dialogs->closed.empty());

  // Gone again: the button hides itself, and the merchandise dialog closes.
  listener.OnValue(Ovenfly::ShopValue::MakeArray({}));
  listener.Update();
  EXPECT_EQ(control.told, (std::vector<bool>{true, false}));
  EXPECT_EQ(Refreshes(), 2);
  EXPECT_EQ(dialogs->closed, (std::vector<std::pair<int, bool>>{{57, false}}));
}

TEST_F(ShopListenerTest, AButtonThatStaysHiddenClosesTheMerchandiseDialog)
{
  // The button is told to show but stays hidden. The dialog closes all the same, so the outcome
  // follows what IsShown reports, not whether a text is present.
  control.refusesToShow = true;
  listener.OnValue(Shop("aGk="));
  listener.Update();
  EXPECT_EQ(dialogs->closed, (std::vector<std::pair<int, bool>>{{57, false}}));
  EXPECT_EQ(Refreshes(), 1);
}

TEST_F(ShopListenerTest, WithoutARegisteredScreenOrButtonNothingIsTold)
{
  // First the screen has no button, then the button is back but the current state has no entry.
  // The text differs in the second round, so that Update again has a change to pass on.
  screen.control = nullptr;
  listener.OnValue(Shop("aGk="));
  listener.Update();
  game->m_iCurrentAppStateKind = Ovenfly::StartScreen;
  screen.control = &control;
  listener.OnValue(Shop("aGVsbG8="));
  listener.Update();
  EXPECT_TRUE(control.told.empty());
  EXPECT_EQ(Refreshes(), 0);
}

} // namespace
