/*
 * Tests the support dialog, the notice that follows a copy, and the functions that turn gathered
 * facts into a report and a page address. The report tests use fixed facts, while the dialog tests
 * build a small layout, set the platform's version, data folder and connection, and then click.
 * Results are read from the clipboard, the recorded events, the fake wallet host and the logged
 * addresses. The platform settings are shared by the whole process, so the fixture sets them
 * before a dialog opens and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "Framework/Layout/ulTextObject.h"
#include "Platform/System/Clipboard.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Package.h"
#include "Platform/System/UrlLauncher.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovIDCopiedDialog.h"
#include "Src/Dialogs/Menu/ovSupportDialog.h"
#include "Src/Dialogs/Menu/ovSupportReport.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/MenuDialogFixture.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using namespace MenuDialogTest;

constexpr const char* kSupportRole = "UI_SupportScreenPart";
constexpr const char* kSupportOrigin = "https://support.example";

// Facts with every part present; a test starts from these and takes away or replaces only what it
// is about.
SSupportFacts SupportSampleFacts()
{
  SSupportFacts facts;
  facts.deviceId = "DEV1";
  facts.version = "1.4.7.2";
  facts.osName = "Debian GNU/Linux 13";
  facts.model = "Standard PC";
  facts.hasSave = true;
  facts.xpLevel = 3;
  facts.xp = 40;
  facts.xpNeeded = 120;
  facts.coins = 500;
  facts.gems = 7;
  facts.activeMode = true;
  facts.socialId = "1234";
  return facts;
}

TEST(SupportReport, PartsComeInOrderAndLeaveOutWhatIsMissing)
{
  // The level text is the tail of the report. With a save it starts at "Xp" without a comma, and
  // the report puts ", " before it. Without a save it starts with its own ", ", so the report
  // appends it as it is. An empty social id drops the whole FacebookID part, not just its value.
  const struct {
    bool save;
    bool active;
    const char* social;
    const char* report;
    const char* level;
  } cases[] = {
      {true, true, "1234",
       "Saucepan Rush DEV1, VERSION 1.4.7.2, Debian GNU/Linux 13, MODEL Standard PC, Xp 3 (40 of 120), Coins 500, "
       "Gems 7, ACTIVE Mode, FacebookID=1234",
       "Xp 3 (40 of 120), Coins 500, Gems 7, ACTIVE Mode, FacebookID=1234"},
      {false, false, "1234",
       "Saucepan Rush DEV1, VERSION 1.4.7.2, Debian GNU/Linux 13, MODEL Standard PC, PASSIVE Mode, FacebookID=1234",
       ", PASSIVE Mode, FacebookID=1234"},
      {true, false, "",
       "Saucepan Rush DEV1, VERSION 1.4.7.2, Debian GNU/Linux 13, MODEL Standard PC, Xp 3 (40 of 120), Coins 500, "
       "Gems 7, PASSIVE Mode",
       "Xp 3 (40 of 120), Coins 500, Gems 7, PASSIVE Mode"},
      {false, true, "", "Saucepan Rush DEV1, VERSION 1.4.7.2, Debian GNU/Linux 13, MODEL Standard PC, ACTIVE Mode",
       ", ACTIVE Mode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    SSupportFacts facts = SupportSampleFacts();
    facts.hasSave = c.save;
    facts.activeMode = c.active;
    facts.socialId = c.social;
    EXPECT_EQ(BuildSupportReport(facts), c.report);
    EXPECT_EQ(BuildSupportLevelText(facts), c.level);
  }
}

TEST(SupportReport, TheAddressCarriesTheSevenKeysWithBlanksAsPlus)
{
  SSupportFacts facts = SupportSampleFacts();
  facts.hasSave = false;
  facts.socialId.clear();
  // Without a save the level value is ", ACTIVE Mode", which becomes ",+ACTIVE+Mode": blanks turn
  // into plus signs, while commas and the slash in "GNU/Linux" stay as they are.
  EXPECT_EQ(BuildSupportAddress(kSupportOrigin, facts),
            "https://support.example/support?version_id=1.4.7.2&device=Standard+PC&os=Debian+GNU/Linux+13&game_id=53"
            "&platform_id=10&device_id=DEV1&level=,+ACTIVE+Mode");
  // The clipboard's text keeps its blanks.
  EXPECT_NE(BuildSupportReport(facts).find("MODEL Standard PC"), std::string::npos);
}

TEST(SupportReport, OutsideTextsCannotAddOrChangeKeys)
{
  // Characters with a meaning in a query become percent codes, and so does a real plus, since a
  // bare plus already stands for a blank. Bytes outside ASCII are escaped one by one: the two
  // bytes C3 A9 give %C3%A9, and a tab gives %09.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"A&B #2", "A%26B+%232"},
      {"x=1+y%", "x%3D1%2By%25"},
      {"plain-text_1.2/3", "plain-text_1.2/3"},
      {"caf\xC3\xA9\tend", "caf%C3%A9%09end"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EscapeSupportQueryText(c.in), c.out) << c.in;

  SSupportFacts facts = SupportSampleFacts();
  facts.model = "A&B #2";
  facts.deviceId = "id&level=x";
  const std::string address = BuildSupportAddress(kSupportOrigin, facts);
  // The searched text includes the & on both sides, which shows that the value ends where it
  // should and the next key follows.
  EXPECT_NE(address.find("&device=A%26B+%232&"), std::string::npos) << address;
  EXPECT_NE(address.find("&device_id=id%26level%3Dx&"), std::string::npos) << address;
  // An unescaped # would start the fragment and cut off the keys after it.
  EXPECT_EQ(address.find("#"), std::string::npos) << address;
}

Tools::SLayoutObject SupportText(const char* name, const char* role, const char* text)
{
  Tools::SLayoutObject object = ButtonLayouts::Child("Text", 4, name, {{kSupportRole, "string", role}});
  object.textSource = Tools::SLayoutTextSource{};
  object.textSource->text = text;
  return object;
}

// Three containers carry button roles. "Frame" carries a role that names no button, so it stands
// for a container that is only taken apart into its children. The device id text can be left out
// to test a layout without it.
std::vector<Tools::SLayoutObject> SupportLayout(bool withDeviceId)
{
  std::vector<Tools::SLayoutObject> layout{
      MenuSprite("Back"),
      MenuContainer("Cancel", kSupportRole, "Support_Cancel", "-0.6;0"),
      MenuContainer("Copy", kSupportRole, "Support_CopyToClipboard", "0;0"),
      MenuContainer("Contact", kSupportRole, "Support_ContactUs", "0.6;0"),
      MenuContainer("Frame", kSupportRole, "Frame", "0;-0.6", "Layout2D:MenuPanel"),
      SupportText("Version", "Support_Version", "Version %s"),
  };
  if (withDeviceId)
    layout.push_back(SupportText("DeviceId", "Support_DeviceID", "-"));
  return layout;
}

class SupportDialogTest : public MenuDialogFixture {
protected:
  void SetUp() override
  {
    MenuDialogFixture::SetUp();
    // The virtual call works here because SetUp runs after construction; in a constructor the
    // derived answer would not be used.
    Prepare("Support", SupportLayout(WithDeviceId()));
    // This hands over a pointer to a member, so TearDown sets it back to null while the member
    // still exists.
    Platform::System::SetPackageVersion(&m_version);
    Platform::System::SetDataFolder(TestDir() + "/");
    // The stream is a temporary, so the file is closed and written out at the end of this
    // statement, before any dialog needs the origin.
    std::ofstream(TestDir() + "/online.json") << "{\"supportPageOrigin\":\"" << kSupportOrigin << "\"}";
    Platform::System::SetUrlOpener(std::string());
    Platform::System::SetClipboardText("");
  }
  void TearDown() override
  {
    Platform::System::SetUrlOpener(std::nullopt);
    Platform::System::UnfixInternetConnectionProfile();
    Platform::System::SetDataFolder("");
    Platform::System::SetPackageVersion(nullptr);
    MenuDialogFixture::TearDown();
  }
  virtual bool WithDeviceId() const { return true; }

  // The sources give the device id, the social id "99" and an active mode of true. The id is
  // captured by value in both lambdas, because the dialog calls the source after this function has
  // returned.
  CSupportDialog& OpenSupport(const std::string& deviceId = "DEVICE-42")
  {
    return Open<CSupportDialog>([this, deviceId](CSupportDialog& made) {
      made.SetWalletHost(&wallet);
      made.SetSources({[deviceId] { return deviceId; }, [] { return std::string("99"); }, [] { return true; }});
    });
  }
  static void Online(bool online)
  {
    Platform::System::FixInternetConnectionProfile(Platform::System::ConnectionProfile{
        online ? Platform::System::NetworkConnectivityLevel::InternetAccess
               : Platform::System::NetworkConnectivityLevel::None});
  }
  // The prefix "OpenUrl: " has 9 characters, so the address runs from index 9 to the last
  // character that is not a newline. For "OpenUrl: ab\n" that character has index 10, and 10 - 8
  // gives the length 2.
  static std::vector<std::string> Opened()
  {
    std::vector<std::string> opened;
    for (const std::string& line : HUDTest::LoggedLines())
      if (line.rfind("OpenUrl: ", 0) == 0)
        opened.push_back(line.substr(9, line.find_last_not_of('\n') - 8));
    return opened;
  }
  // An element with its own text shows that text; otherwise the layout object's text counts. A
  // missing object or a null text gives an empty string, so the result has one entry for each
  // element of the group.
  static std::vector<std::string> Texts(const CSupportDialog& support, int group)
  {
    std::vector<std::string> texts;
    support.ForEachTextOfGroup(group, [&texts](STextElement& element) {
      auto* object = dynamic_cast<Ulmara::Layout::CTextObject*>(element.object);
      texts.push_back(element.ownText ? element.text : object && object->GetText() ? object->GetText() : "");
    });
    return texts;
  }

  WalletDialogsSupport::FakeWalletHost wallet;

private:
  Platform::System::SPackageVersion m_version{1, 4, 7, 2};
};

TEST_F(SupportDialogTest, ButtonsDeviceIdAndVersionAreBuiltFromTheLayout)
{
  CSupportDialog& support = OpenSupport();
  ASSERT_NE(support.GetCancelButton(), nullptr);
  ASSERT_NE(support.GetCopyButton(), nullptr);
  ASSERT_NE(support.GetContactButton(), nullptr);
  // Cancel closes through its event id. The other two have the id 0, and their clicks are tested
  // by what they do.
  EXPECT_EQ(support.GetCancelButton()->m_iEventId, int(EUserEventType::CloseDialog));
  EXPECT_EQ(support.GetCopyButton()->m_iEventId, 0);
  EXPECT_EQ(support.GetContactButton()->m_iEventId, 0);
  ASSERT_NE(support.GetCopyButton()->m_pCurrentSet, nullptr);
  EXPECT_EQ(support.GetCopyButton()->m_pCurrentSet->id, 1);
  // "Frame" must not appear among the groups, as it is no button.
  EXPECT_EQ(ContainerGroups(support), (std::vector<int>{CSupportDialog::CancelButton, CSupportDialog::CopyButton,
                                                        CSupportDialog::ContactButton}));
  // Other containers give their children.
  EXPECT_EQ(Sprites(support).count("Inner"), 1u);
  EXPECT_EQ(Texts(support, CSupportDialog::DeviceIdText), (std::vector<std::string>{"DEVICE-42"}));
  EXPECT_EQ(Texts(support, CSupportDialog::VersionText), (std::vector<std::string>{"Version 1.4.7.2"}));

  // Every opening fetches the id again and fills the layout's format anew.
  Finish(support);
  // The id of 80 characters is longer than the dialog keeps, so only the first
  // kSupportDeviceIdLength remain.
  CSupportDialog& again = OpenSupport(std::string(80, 'x'));
  EXPECT_EQ(again.GetDeviceId(), std::string(kSupportDeviceIdLength, 'x'));
  EXPECT_EQ(Texts(again, CSupportDialog::VersionText), (std::vector<std::string>{"Version 1.4.7.2"}));
}

TEST_F(SupportDialogTest, CopyPutsTheReportOnTheClipboardAndOpensTheNotice)
{
  data->coins = 500;
  CSupportDialog& support = OpenSupport();
  // Opening may have left events behind; clearing them makes the count below belong to the click
  // alone.
  events.ids.clear();
  events.values.clear();
  Click(support, support.GetCopyButton());
  const SSupportFacts facts = support.GatherFacts();
  EXPECT_TRUE(facts.hasSave);
  EXPECT_EQ(facts.coins, 500);
  EXPECT_EQ(facts.socialId, "99");
  const std::string report = Platform::System::GetClipboardText();
  EXPECT_EQ(report, BuildSupportReport(facts));
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(report.rfind("Saucepan Rush DEVICE-42, VERSION 1.4.7.2, " + GetOperatingSystemName() + ", MODEL ", 0), 0u)
      << report;
  EXPECT_NE(report.find(", Coins 500, "), std::string::npos) << report;
  EXPECT_NE(report.find(", ACTIVE Mode, FacebookID=99"), std::string::npos) << report;
  EXPECT_EQ(menuSounds->played, (std::vector<int>{Sound_DeviceID_Copied}));
  ASSERT_EQ(events.Count(int(EUserEventType::ShowDialog)), 1);
  // Ids and values are parallel lists, so the position of the event in one finds its value in the
  // other.
  const auto shown = std::find(events.ids.begin(), events.ids.end(), int(EUserEventType::ShowDialog));
  EXPECT_EQ(events.values[shown - events.ids.begin()], EDialogID::IDCopied);
  EXPECT_TRUE(Opened().empty());
}

TEST_F(SupportDialogTest, ContactOpensThePageOnlineAndTheWalletNoticeOffline)
{
  CSupportDialog& support = OpenSupport();
  // Offline, the click raises the wallet's notice once, but not again when that notice is already
  // on top. Online, it opens the page and raises nothing.
  const struct {
    bool online;
    int walletDialogOnTop;
    int notices;
    size_t opened;
  } cases[] = {{false, 0, 1, 0}, {false, EDialogID::CurrencyNoInternet, 0, 0}, {true, 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.online << " " << c.walletDialogOnTop);
    // One dialog serves all three cases, so the log and the counters start from zero each time.
    HUDTest::LoggedLines().clear();
    wallet.noInternetShown = wallet.withCallback = 0;
    wallet.activeDialog = c.walletDialogOnTop;
    Online(c.online);
    Click(support, support.GetContactButton());
    EXPECT_EQ(wallet.noInternetShown, c.notices);
    EXPECT_EQ(wallet.withCallback, 0);
    // This stops the test on a wrong count, so the online case, which comes last, is sure to leave
    // the address that front() reads below.
    ASSERT_EQ(Opened().size(), c.opened);
  }
  EXPECT_EQ(Opened().front(), BuildSupportAddress(kSupportOrigin, support.GatherFacts()));
  EXPECT_EQ(Opened().front().rfind("https://support.example/support?version_id=1.4.7.2&device=", 0), 0u);
  EXPECT_NE(Opened().front().find("&game_id=53&platform_id=10&device_id=DEVICE-42&level=Xp+"), std::string::npos)
      << Opened().front();
  EXPECT_EQ(Platform::System::GetClipboardText(), "");
}

class SupportDialogWithoutIdTest : public SupportDialogTest {
protected:
  bool WithDeviceId() const override { return false; }
};

TEST_F(SupportDialogWithoutIdTest, TheDeviceIdStaysZeros)
{
  CSupportDialog& support = OpenSupport();
  // The source would still return "DEVICE-42", but without a text object for the id the dialog
  // keeps its 63 zeros, and the report carries them too.
  EXPECT_EQ(support.GetDeviceId(), std::string(63, '0'));
  Click(support, support.GetCopyButton());
  EXPECT_EQ(Platform::System::GetClipboardText().rfind("Saucepan Rush " + std::string(63, '0') + ", VERSION ", 0), 0u);
}

class IDCopiedDialogTest : public MenuDialogFixture {
protected:
  void SetUp() override
  {
    MenuDialogFixture::SetUp();
    // The first container has no role at all, so only its place in the layout can make it the
    // button. The second one comes later and must not become another button.
    Prepare("SupportSmallFrame", {MenuSprite("Back"), MenuContainer("Whatever", nullptr, nullptr, "0;-0.3"),
                                  MenuContainer("Frame", nullptr, nullptr, "0;0.5", "Layout2D:MenuPanel"),
                                  SupportText("Note", "", "Copied")});
  }
};

TEST_F(IDCopiedDialogTest, TheFirstContainerIsTheOkButtonWhateverItsName)
{
  CIDCopiedDialog& copied = Open<CIDCopiedDialog>();
  ASSERT_NE(copied.GetOkButton(), nullptr);
  EXPECT_EQ(copied.GetOkButton()->m_iEventId, int(EUserEventType::CloseDialog));
  ASSERT_NE(copied.GetOkButton()->m_pCurrentSet, nullptr);
  EXPECT_EQ(copied.GetOkButton()->m_pCurrentSet->id, 1);
  EXPECT_EQ(ContainerGroups(copied), (std::vector<int>{CIDCopiedDialog::OkButton}));
  // A later container gives only its pictures.
  const auto sprites = Sprites(copied);
  EXPECT_EQ(sprites.count("Inner"), 1u);
  EXPECT_EQ(sprites.count("Back"), 1u);
  events.ids.clear();
  Click(copied, copied.GetOkButton());
  // Comparing the whole list also shows that the click sends nothing besides the closing event.
  EXPECT_EQ(events.ids, (std::vector<int>{int(EUserEventType::CloseDialog)}));
}

} // namespace
