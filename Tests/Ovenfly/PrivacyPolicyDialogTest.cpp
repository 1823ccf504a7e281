/*
 * Builds a small privacy policy layout in memory and drives the dialog through the dialog manager,
 * the event dispatcher and direct pointer calls. NoticeLayout supplies the parts under the name
 * PrivacyPolicy, and the tests look the same objects up again by their path under root to read
 * visibility and positions. The saved language in data decides which link zones react to a tap, so
 * SetUp fixes it before each dialog test and some tests change it as they go. A last test, without
 * the fixture, hands addresses straight to OpenWebPage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Platform/System/UrlLauncher.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovPrivacyPolicyDialog.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovWebPages.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/NoticesSupport.h"
#include "ZarN/ZLanguage.h"

namespace {

using namespace WalletDialogsSupport;
using NoticesSupport::NoticesFixture;

// It has to begin with https, because OpenWebPage refuses other schemes and the taps below could
// then open nothing.
constexpr const char* kTermsPage = "https://terms.example/privacy";

// A null part leaves the part property out. Type 4 is the text type, which also gets a text
// source; its text is simply the object's own name.
Tools::SLayoutObject PrivacyPart(const char* type, int typeId, const char* name, const char* part, const char* offset,
                                 Props more = {})
{
  if (part)
    more.push_back({"UI_PrivacyPolicyPart", "string", part});
  Tools::SLayoutObject object = WalletObject(type, typeId, name, nullptr, offset, std::move(more));
  if (typeId == 4) {
    object.textSource = Tools::SLayoutTextSource{};
    object.textSource->text = name;
  }
  return object;
}

// The flag is the language code by which the dialog files the zone: "en" ends up under LANG_UK and
// "de" under LANG_DE.
Tools::SLayoutObject PrivacyLinkZone(const char* name, const char* language, const char* offset)
{
  return PrivacyPart("Dummy", 0, name, "Dummy_LinkHitZone", offset, {{"UI_LangSelectionFlag", "string", language}});
}

class PrivacyPolicyDialogTest : public NoticesFixture {
protected:
  PrivacyPolicyDialogTest() : NoticesFixture("termsPageAddress", kTermsPage) {}
  std::vector<Tools::SLayoutObject> NoticeLayout(const char* name) const override
  {
    // Other names go to the wallet fixture, so dialogs opened beside this one, such as
    // UpdateRequired, still get their own layouts.
    if (std::string(name) != "PrivacyPolicy")
      return WalletDialogsFixture::NoticeLayout(name);
    // Two pairs compete for one part. Frame and Loose both claim "Frame", but Loose lacks the
    // UI_Element property; Title and TitlePicture both claim "Text_Title", but the picture is no
    // text object. The first of each pair is expected to be shown and the second hidden.
    return {PrivacyPart("Sprite2D", 1, "Frame", "Frame", "0;0", {{"UI_Element", "string", "Dialog"}}),
            PrivacyPart("Sprite2D", 1, "Loose", "Frame", "0;0"),
            PrivacyPart("Text", 4, "Title", "Text_Title", "0;0.4"),
            PrivacyPart("Sprite2D", 1, "TitlePicture", "Text_Title", "0;0.4"),
            PrivacyPart("Text", 4, "Accept", "Text_Accept", "0;-0.4"),
            PrivacyPart("Text", 4, "Terms", "Text_TermsOfService", "0;0"),
            WalletButton("Ok", "0;-0.6", {{"UI_PrivacyPolicyPart", "string", "Button_Ok"}}),
            PrivacyLinkZone("English", "en", "-0.5;0"),
            PrivacyLinkZone("EnglishToo", "en", "-0.5;-0.3"),
            PrivacyLinkZone("German", "de", "0.5;0"),
            PrivacyLinkZone("Unknown", "xx", "0;0.2")};
  }
  void SetUp() override
  {
    NoticesFixture::SetUp();
    data->language = Zarn::LANG_UK;
  }
  // Needs the layout to be loaded, since neither the cast nor the layout is checked for null; the
  // tests call it after showing the dialog.
  static IObject* Object(const char* name)
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource("PrivacyPolicy"));
    return resource->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  // A tap on the zone on screen, off its centre, which lies on the edge
  // between its two triangles.
  static Vector2 OnZone(const CPrivacyPolicyDialog& privacy, const char* name)
  {
    // Positions in the layout do not include the dialog's offset, so it is added to get a screen
    // point. With an offset of 0;0 the English zone at -0.5;0 is tapped at -0.49;0.02.
    const Vector2 at = Object(name)->GetPosition();
    return {at.x + privacy.m_offset.x + 0.01f, at.y + privacy.m_offset.y + 0.02f};
  }
  void SendEvent(EUserEventType id)
  {
    const Ulmara::SEvent event{int(id), nullptr};
    dispatcher.SendEvent(&event);
  }
};

TEST_F(PrivacyPolicyDialogTest, ShowsItsPartsAndSortsTheLinkZonesByLanguage)
{
  auto& privacy = Show<CPrivacyPolicyDialog>(EDialogID::PrivacyPolicy);
  // Link zones are expected to be hidden although they take taps: they mark areas and draw
  // nothing.
  const struct {
    const char* name;
    bool visible;
  } cases[] = {{"Frame", true},         {"Loose", false},    {"Title", true},   {"TitlePicture", false},
               {"Accept", true},        {"Terms", true},     {"English", false}, {"German", false},
               {"Unknown", false}};
  for (const auto& c : cases)
    EXPECT_EQ(Object(c.name)->IsVisible(), c.visible) << c.name;
  // The cast brings both sides to the same base pointer type, so this compares the identity of the
  // object and not its text.
  EXPECT_EQ(static_cast<IObject*>(privacy.GetTermsText()), Object("Terms"));
  // Both "en" zones are kept, so a language may have several. LANG_US gets none of them, although
  // its language is English too.
  EXPECT_EQ(privacy.GetLinkZones(Zarn::LANG_UK).size(), 2u);
  EXPECT_EQ(privacy.GetLinkZones(Zarn::LANG_DE).size(), 1u);
  EXPECT_TRUE(privacy.GetLinkZones(Zarn::LANG_US).empty());
  EXPECT_TRUE(privacy.ShowsDialogBelow());

  // The dialog object outlives its closing, so the reference stays usable, but the pointers into
  // the layout must be gone by then.
  manager->CloseDialog(EDialogID::PrivacyPolicy, true);
  EXPECT_EQ(privacy.GetTermsText(), nullptr);
  EXPECT_TRUE(privacy.GetLinkZones(Zarn::LANG_UK).empty());
}

TEST_F(PrivacyPolicyDialogTest, OnlyTheSavedLanguagesZonesOpenTheTermsPage)
{
  auto& privacy = Show<CPrivacyPolicyDialog>(EDialogID::PrivacyPolicy);
  // One dialog stays open through all cases, so each row sets the language, the connection and the
  // wallet's active dialog anew. A tap can be taken without opening a page: offline it is taken
  // and raises the notice instead, unless a wallet notice is already up.
  const struct {
    const char* what;
    int language;
    const char* zone; // null: a point outside every zone
    bool online;
    int walletOnTop;
    bool taken;
    int opened;
    int notices;
  } cases[] = {
      {"English zone online", Zarn::LANG_UK, "English", true, 0, true, 1, 0},
      {"second English zone", Zarn::LANG_UK, "EnglishToo", true, 0, true, 1, 0},
      {"German zone in English", Zarn::LANG_UK, "German", true, 0, false, 0, 0},
      {"outside", Zarn::LANG_UK, nullptr, true, 0, false, 0, 0},
      {"German zone in German", Zarn::LANG_DE, "German", true, 0, true, 1, 0},
      {"offline", Zarn::LANG_UK, "English", false, 0, true, 0, 1},
      {"offline under a wallet notice", Zarn::LANG_UK, "English", false, EDialogID::CurrencyTimeout, true, 0, 0},
      {"no such language", 40, "English", true, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened() and the wallet's counters would otherwise carry over from the row before, and the
    // expected 0 or 1 would no longer hold.
    HUDTest::LoggedLines().clear();
    wallet.noInternetShown = wallet.withCallback = 0;
    wallet.activeDialog = c.walletOnTop;
    data->language = c.language;
    Online(c.online);
    // The point 0.9;0.9 stands for a tap that misses every zone; the farthest zone centres lie at
    // 0.5 from the middle.
    const Vector2 point = c.zone ? OnZone(privacy, c.zone) : Vector2{0.9f, 0.9f};
    EXPECT_EQ(privacy.OnPointerDown(point), c.taken);
    EXPECT_EQ(Opened(), c.opened);
    EXPECT_EQ(wallet.noInternetShown, c.notices);
    EXPECT_EQ(wallet.withCallback, 0);
  }
}

// Its OK closes it alone, by a tap or by Escape, leaving the dialog it was
// opened over.
TEST_F(PrivacyPolicyDialogTest, ItsOkButtonClosesItAndOnlyIt)
{
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "tap");
    // Opened first so that it lies underneath; it has to be on top of the stack again once the
    // policy has closed.
    manager->ShowDialog(EDialogID::UpdateRequired, true, 0);
    auto& privacy = Show<CPrivacyPolicyDialog>(EDialogID::PrivacyPolicy);
    ASSERT_NE(privacy.GetOkButton(), nullptr);
    EXPECT_TRUE(Object("Ok")->IsVisible());
    // Escape works through the back button, so it must be the very same object as OK for both
    // rounds to close the dialog alike.
    EXPECT_EQ(privacy.GetBackButton(), privacy.GetOkButton());
    if (escape)
      privacy.GoBack();
    else
      Tap(privacy, privacy.GetOkButton());
    // The dialog counts as closed as soon as the button acts. Its parts are checked only after
    // ProcessClosingDialogs has finished the closing.
    EXPECT_FALSE(manager->IsDialogOpen(EDialogID::PrivacyPolicy));
    manager->ProcessClosingDialogs(true);
    EXPECT_EQ(privacy.GetOkButton(), nullptr);
    const std::vector<int> stack = Stack();
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.back(), EDialogID::UpdateRequired);
    // Leaves the stack as the round found it, so that the Escape round starts from the same state
    // as the tap round.
    manager->CloseDialog(EDialogID::UpdateRequired, true);
  }
}

TEST_F(PrivacyPolicyDialogTest, StaysOnTopBelowTheNoInternetNotice)
{
  Show<CPrivacyPolicyDialog>(EDialogID::PrivacyPolicy);
  // Gives the last ids of the stack, lowest first. The min keeps the start inside the vector:
  // asking for two from a stack of one gives that one id.
  const auto top = [this](size_t count) {
    const std::vector<int> stack = Stack();
    return std::vector<int>(stack.end() - std::min(count, stack.size()), stack.end());
  };
  // Opened later than the policy, yet expected below it: the policy moves back to the top when
  // another dialog opens.
  manager->ShowDialog(EDialogID::UpdateRequired, true, 0);
  EXPECT_EQ(top(2), (std::vector<int>{EDialogID::UpdateRequired, EDialogID::PrivacyPolicy}));
  // The no-internet notice is the exception and stays above the policy, so a notice raised by an
  // offline tap can be seen.
  manager->ShowDialog(EDialogID::CurrencyNoInternet, true, 0);
  EXPECT_EQ(top(2), (std::vector<int>{EDialogID::PrivacyPolicy, EDialogID::CurrencyNoInternet}));
  // With three later dialogs open the two top places do not change, so Updates has gone in below
  // both.
  manager->ShowDialog(EDialogID::Updates, true, 0);
  EXPECT_EQ(top(2), (std::vector<int>{EDialogID::PrivacyPolicy, EDialogID::CurrencyNoInternet}));
  manager->CloseDialog(EDialogID::CurrencyNoInternet, true);
  EXPECT_EQ(top(1), (std::vector<int>{EDialogID::PrivacyPolicy}));
  // Closed, it no longer moves.
  manager->CloseDialog(EDialogID::PrivacyPolicy, true);
  // UpdateRequired is still open from above, so it is closed first and the next call really opens
  // it anew.
  manager->CloseDialog(EDialogID::UpdateRequired, true);
  manager->ShowDialog(EDialogID::UpdateRequired, true, 0);
  EXPECT_EQ(top(1), (std::vector<int>{EDialogID::UpdateRequired}));
}

TEST_F(PrivacyPolicyDialogTest, KoreanDrawsWithItsOwnDecorationOnlyAfterALanguageChange)
{
  auto& privacy = Dialog<CPrivacyPolicyDialog>(EDialogID::PrivacyPolicy);
  data->language = Zarn::LANG_KO;
  // A game started in Korean keeps the usual factors.
  EXPECT_FLOAT_EQ(privacy.GetDecoration(0), 1.09f);
  EXPECT_FLOAT_EQ(privacy.GetDecoration(1), 1.21f);
  // The order of the rows matters: Korean has to switch the factors, and English after it has to
  // bring the usual ones back. Japanese shows that the other factors belong to Korean alone among
  // these languages.
  const struct {
    int language;
    float top, bottom;
  } cases[] = {{Zarn::LANG_KO, 1.06f, 1.13f}, {Zarn::LANG_UK, 1.09f, 1.21f}, {Zarn::LANG_JP, 1.09f, 1.21f}};
  for (const auto& c : cases) {
    data->language = c.language;
    // Writing the saved language changes nothing by itself, as the first two checks show; the
    // dialog picks its factors when this event arrives.
    SendEvent(EUserEventType::LanguageChanged);
    EXPECT_FLOAT_EQ(privacy.GetDecoration(0), c.top) << c.language;
    EXPECT_FLOAT_EQ(privacy.GetDecoration(1), c.bottom) << c.language;
  }
}

TEST_F(PrivacyPolicyDialogTest, TheDisplaysFourButtonsRestWhileItIsOpen)
{
  // These are the parts of the heads-up display that opening the dialog disables and closing it
  // makes available again.
  const unsigned parts[] = {ButtonAddCoins, ButtonAddGems, ButtonMenu, ButtonTasks};
  Show<CPrivacyPolicyDialog>(EDialogID::PrivacyPolicy);
  for (unsigned part : parts)
    EXPECT_EQ(HudState(part), Disabled) << part;
  manager->CloseDialog(EDialogID::PrivacyPolicy, true);
  for (unsigned part : parts)
    EXPECT_EQ(HudState(part), Available) << part;

  // The shop's lock leaves them as they are.
  hud->SetButtonsLocked(true);
  // With the lock on, opening no longer disables the four parts, so their state stays Available
  // both before and after closing.
  Show<CPrivacyPolicyDialog>(EDialogID::PrivacyPolicy);
  for (unsigned part : parts)
    EXPECT_EQ(HudState(part), Available) << part;
  manager->CloseDialog(EDialogID::PrivacyPolicy, true);
  hud->SetButtonsLocked(false);
}

TEST(WebPages, OnlyHttpsAddressesReachTheLauncher)
{
  HUDTest::LoggedLines().clear();
  // A lambda without captures can serve as a plain function pointer, so the lines go to the shared
  // list, which is why that list is cleared first.
  Platform::System::SetLogSink([](const char* line) { HUDTest::LoggedLines().push_back(line); });
  Platform::System::SetUrlOpener(std::string());
  const struct {
    const char* address;
    bool opened;
  } cases[] = {{"https://page.example/x", true},
               {"http://page.example/x", false},
               {"ms-windows-store:pdp?PFN=x", false},
               {"file:///etc/passwd", false},
               {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(OpenWebPage(c.address, "Test"), c.opened) << c.address;
  int opened = 0;
  // rfind with position 0 can match only at the start of the line, so this counts the lines that
  // begin with "OpenUrl: ". Of the five addresses one is https, hence the expected 1.
  for (const std::string& line : HUDTest::LoggedLines())
    opened += line.rfind("OpenUrl: ", 0) == 0;
  EXPECT_EQ(opened, 1);
  // Opener and log sink outlive the test, so both are put back for the tests that run after it.
  Platform::System::SetUrlOpener(std::nullopt);
  Platform::System::SetLogSink(nullptr);
}

} // namespace
