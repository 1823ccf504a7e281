/*
 * Drives the reset code dialog with simulated clicks and checks the typed digits, the state of OK
 * and the confirmation that OK asks for. ResetLayout describes the screen, OpenReset prepares that
 * layout and opens the dialog on it, and Type turns a string of keys into clicks. The expected
 * digits are computed from ResetDialog::kCode, so the tests follow a change of the code. A test
 * that opens the dialog once per case calls Finish, TearDown and SetUp after each one, so the next
 * case starts on a fresh fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/Dialogs/Menu/ovConfirmationDialog.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovResetConfirmDialog.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/MenuDialogFixture.h"

namespace {

using namespace MenuDialogTest;
using ResetDialog = CResetConfirmDialog;

Tools::SLayoutObject ResetPart(Tools::SLayoutObject object, const char* part)
{
  object.properties.push_back({"UI_ResetConfirmScreenPart", "string", part});
  return object;
}

Tools::SLayoutObject ResetKey(int digit, const char* offset)
{
  // The digit goes into the object's name and, further down, into UI_ID, which is the number the
  // dialog files the key under.
  Tools::SLayoutObject key = MenuContainer(("Key" + std::to_string(digit)).c_str(), "UI_ResetConfirmScreenPart",
                                           "Button_Number", offset);
  key.properties.push_back({"UI_ID", "int", std::to_string(digit).c_str()});
  return key;
}

// The name doubles as the part value. The text source is default made, and the digit is expected
// to read as empty until a key fills it.
Tools::SLayoutObject ResetDigit(const char* name)
{
  Tools::SLayoutObject text = ButtonLayouts::Child("Text", 4, name, {{"UI_ResetConfirmScreenPart", "string", name}});
  text.textSource = Tools::SLayoutTextSource{};
  return text;
}

// OK, close and back, keys 0 to 9 on a 5 x 2 pad and one key numbered 12.
std::vector<Tools::SLayoutObject> ResetLayout()
{
  std::vector<Tools::SLayoutObject> objects{
      MenuSprite("Back"),
      MenuContainer("Ok", "UI_ResetConfirmScreenPart", "Button_Ok", "0.6;-0.6"),
      MenuContainer("Close", "UI_ResetConfirmScreenPart", "Button_Close", "0.6;0.6"),
      MenuContainer("Erase", "UI_ResetConfirmScreenPart", "Button_Back", "-0.6;-0.6"),
      ResetDigit("Digit_1"), ResetDigit("Digit_2"), ResetDigit("Digit_3"),
      ResetPart(ButtonLayouts::Sound("Backspace", "Pressed"), "Backspace_Button_Sound")};
  static const char* const kPlaces[] = {"-1;0.2", "-0.5;0.2", "0;0.2", "0.5;0.2", "1;0.2",
                                        "-1;-0.2", "-0.5;-0.2", "0;-0.2", "0.5;-0.2", "1;-0.2"};
  for (int digit = 0; digit <= 9; ++digit)
    objects.push_back(ResetKey(digit, kPlaces[digit]));
  // The last test presses exactly this spot, which no other object placed here shares.
  objects.push_back(ResetKey(12, "0;-0.9"));
  return objects;
}

struct ResetTyping {
  std::string keys; // digits, and B for the back key
  // Where the next digit goes: 1 with nothing typed, 4 once all three are in.
  int position;
  bool okAvailable;
  std::vector<std::string> texts;
};

class ResetConfirmDialogTest : public MenuDialogFixture {
protected:
  ResetDialog& OpenReset()
  {
    Prepare("ResetConfirm", ResetLayout());
    return Open<ResetDialog>();
  }
  // Each character other than B must be a digit, since its distance from '0' is the key number:
  // '7' clicks key 7.
  void Type(ResetDialog& reset, const std::string& keys)
  {
    for (const char key : keys)
      Click(reset, key == 'B' ? reset.GetBackButton() : reset.GetNumberButton(key - '0'));
  }
  // Collects the texts in digit order, relying on the three group ids being consecutive from
  // FirstDigitText. Each text element of a group adds an entry, so exactly one text per digit
  // gives the three strings the tests compare with.
  static std::vector<std::string> DigitTexts(const ResetDialog& reset)
  {
    std::vector<std::string> texts;
    for (int position = 0; position < 3; ++position)
      reset.ForEachTextOfGroup(ResetDialog::FirstDigitText + position,
                               [&texts](STextElement& element) { texts.push_back(element.text); });
    return texts;
  }
  // Its resting state; a mouse over it shows it hovered.
  static bool OkAvailable(const ResetDialog& reset) { return reset.GetOkButton()->m_baseState == Available; }
};

TEST_F(ResetConfirmDialogTest, OkIsAvailableOnlyAfterTheCodesThirdDigit)
{
  const std::string code = std::to_string(ResetDialog::kCode[0]) + std::to_string(ResetDialog::kCode[1]) +
                           std::to_string(ResetDialog::kCode[2]);
  // Only the third digit differs. The modulo keeps it a single key: 4 becomes 5, and 9 becomes 0.
  const std::string wrong = code.substr(0, 2) + std::to_string((ResetDialog::kCode[2] + 1) % 10);
  const std::string c0(1, code[0]), c1(1, code[1]), c2(1, code[2]), w2(1, wrong[2]);
  // Back with nothing typed stays at position 1. The right and the wrong code both reach position
  // 4, so a full entry alone must not make OK available.
  const ResetTyping cases[] = {
      {"", 1, false, {"", "", ""}},
      {"B", 1, false, {"", "", ""}},
      {code.substr(0, 2), 3, false, {c0, c1, ""}},
      {code, 4, true, {c0, c1, c2}},
      {wrong, 4, false, {c0, c1, w2}},
  };
  for (const ResetTyping& c : cases) {
    SCOPED_TRACE(c.keys);
    ResetDialog& reset = OpenReset();
    EXPECT_FALSE(OkAvailable(reset));
    Type(reset, c.keys);
    EXPECT_EQ(reset.GetEntryPosition(), c.position);
    EXPECT_EQ(OkAvailable(reset), c.okAvailable);
    EXPECT_EQ(DigitTexts(reset), c.texts);
    Finish(reset);
    // The framework runs these two only once per test, so they are repeated by hand; the last
    // SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(ResetConfirmDialogTest, AFourthDigitIsIgnoredAndBackClearsTheThirdAndDisablesOk)
{
  ResetDialog& reset = OpenReset();
  const int code[3] = {ResetDialog::kCode[0], ResetDialog::kCode[1], ResetDialog::kCode[2]};
  for (int digit : code)
    Click(reset, reset.GetNumberButton(digit));
  // Adding 5 modulo 10 always gives another digit (7 gives 2), so a fourth key that overwrote the
  // third would show in GetTypedDigit.
  Click(reset, reset.GetNumberButton((code[2] + 5) % 10));
  EXPECT_EQ(reset.GetEntryPosition(), 4);
  EXPECT_TRUE(OkAvailable(reset));
  EXPECT_EQ(reset.GetTypedDigit(3), code[2]);
  Click(reset, reset.GetBackButton());
  EXPECT_EQ(reset.GetEntryPosition(), 3);
  EXPECT_FALSE(OkAvailable(reset));
  EXPECT_EQ(DigitTexts(reset)[2], "");
  EXPECT_EQ(reset.GetTypedDigit(3), code[2]) << "the typed value stays until retyped";

  // Only the last digit retyped: the code is checked with the two kept.
  Click(reset, reset.GetNumberButton((code[2] + 1) % 10));
  EXPECT_FALSE(OkAvailable(reset));
  Click(reset, reset.GetBackButton());
  Click(reset, reset.GetNumberButton(code[2]));
  EXPECT_TRUE(OkAvailable(reset));
}

TEST_F(ResetConfirmDialogTest, OkAsksTheConfirmationWhoseYesRequestsTheResetAndNoKeepsTheCode)
{
  const struct {
    bool yes;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yes);
    ResetDialog& reset = OpenReset();
    auto confirm = std::make_unique<CConfirmationDialog>(game.get());
    // The lookup gets a plain pointer while confirm keeps ownership. It must be in place before OK
    // is clicked, because the dialog hands its delegate to this object.
    menuDialogs->built[EDialogID::ConfirmationDialog] = confirm.get();
    for (int digit : ResetDialog::kCode)
      Click(reset, reset.GetNumberButton(digit));
    // Drops whatever opening and typing have posted, so the exact comparisons below see only what
    // OK posts.
    events.ids.clear();
    events.values.clear();
    Click(reset, reset.GetOkButton());
    EXPECT_EQ(events.ids, std::vector<int>{int(EUserEventType::ShowDialog)});
    EXPECT_EQ(events.values, std::vector<int>{EDialogID::ConfirmationDialog});
    ASSERT_EQ(confirm->resultDelegate, static_cast<CConfirmationDialog::SResultDelegate*>(&reset));
    // The flag is inverted: false means yes. Yes therefore sets the pending reset, while no leaves
    // it unset, and the typed code survives both.
    confirm->resultDelegate->OnResult(!c.yes);
    EXPECT_EQ(game->m_bProgressResetPending, c.yes);
    EXPECT_EQ(reset.GetEntryPosition(), 4);
    EXPECT_TRUE(OkAvailable(reset));
    confirm.reset();
    menuDialogs->built.clear();
    Finish(reset);
    TearDown();
    SetUp();
  }
}

TEST_F(ResetConfirmDialogTest, AKeyNumberedOutsideThePadIsLeftOutWithALogLine)
{
  ResetDialog& reset = OpenReset();
  for (int digit = 0; digit <= 9; ++digit)
    EXPECT_NE(reset.GetNumberButton(digit), nullptr) << digit;
  // The line may stand anywhere in the log, so all of it is searched.
  bool logged = false;
  for (const std::string& line : HUDTest::LoggedLines())
    logged = logged || line.find("UI_ID 12") != std::string::npos;
  EXPECT_TRUE(logged);
  // Its place takes no press.
  EXPECT_FALSE(reset.OnPointerDown({0.0f, -0.9f}));
}

} // namespace
