/*
 * Tests the notices that tell the player about a new game version, and the layouts the demo ships
 * for them and for the privacy notice. The first fixture supplies small layouts of its own and
 * opens the dialogs through the manager; tests tap a button, run the deferred calls and then count
 * store pages, messages and open dialogs. The second fixture replaces those layouts with the files
 * from the content sources and checks that the parts the dialogs look for are there. A store page
 * opens only when deferred calls run, so counting before that finds nothing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovPrivacyPolicyDialog.h"
#include "Src/Dialogs/Menu/ovUpdateGameVersionDialog.h"
#include "Src/Dialogs/Menu/ovUpdateRequiredDialog.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovWebPages.h"
#include "Tests/Ovenfly/NoticesSupport.h"

namespace {

using namespace WalletDialogsSupport;
using NoticesSupport::NoticesFixture;

// The package names its own store page; no setting does.
constexpr const char* kStorePage = "ms-windows-store:pdp?PFN=";
// The kind by which the no-internet message is recognised among the game's queued result messages.
constexpr int kUpdatesNoInternetMessage = 7;

// Type 3 is a nested layout and becomes a button. Type 4 is a text and shows its own name, so it
// has something to draw.
Tools::SLayoutObject UpdatesPart(const char* type, int typeId, const char* name, const char* part, const char* offset)
{
  Props props{{"UI_UpdateGameVersionPart", "string", part}};
  if (typeId == 3)
    return WalletButton(name, offset, std::move(props));
  Tools::SLayoutObject object = WalletObject(type, typeId, name, nullptr, offset, std::move(props));
  if (typeId == 4) {
    object.textSource = Tools::SLayoutTextSource{};
    object.textSource->text = name;
  }
  return object;
}

// The role can sit on a button or on a plain object. An object with the same role as a button adds
// its area to that button's zone.
Tools::SLayoutObject AlertPart(const char* type, int typeId, const char* name, const char* role, const char* offset)
{
  Props props{{"UI_AlertBoxButton", "string", role}};
  if (typeId == 3)
    return WalletButton(name, offset, std::move(props));
  return WalletObject(type, typeId, name, nullptr, offset, std::move(props));
}

class UpdateNoticesTest : public NoticesFixture {
protected:
  UpdateNoticesTest() : NoticesFixture("", kStorePage) {}
  // Texts, frames and buttons are assigned by the prefix of their part, Needed or Optional.
  // "Stray" has neither, so it belongs to no group and has to stay hidden in every mode. Names not
  // handled here get the wallet fixture's layout.
  std::vector<Tools::SLayoutObject> NoticeLayout(const char* name) const override
  {
    if (std::string(name) == "Updates")
      return {UpdatesPart("Text", 4, "NeededTitle", "Needed_TitleText", "0;0.4"),
              UpdatesPart("Sprite2D", 1, "NeededFrame", "Needed_Frame", "0;0"),
              UpdatesPart("Layout2D", 3, "NeededUpdate", "Needed_UpdateButton", "0;-0.4"),
              UpdatesPart("Text", 4, "OptionalTitle", "Optional_TitleText", "0;0.4"),
              UpdatesPart("Text", 4, "OptionalNoText", "Optional_NoText", "0.4;-0.4"),
              UpdatesPart("Layout2D", 3, "OptionalUpdate", "Optional_UpdateButton", "-0.4;-0.4"),
              UpdatesPart("Layout2D", 3, "OptionalNo", "Optional_NoButton", "0.4;-0.4"),
              UpdatesPart("Sprite2D", 1, "Stray", "Other_Frame", "0;0")};
    if (std::string(name) == "UpdateRequired")
      return {ButtonLayouts::Sprite("Back", "1;1", "0;0", {}), AlertPart("Layout2D", 3, "Ok", "Button_Ok", "-0.4;-0.3"),
              AlertPart("Dummy", 0, "OkZone", "Button_Ok", "-0.4;0.3"),
              AlertPart("Layout2D", 3, "No", "Button_No", "0.4;-0.3")};
    return WalletDialogsFixture::NoticeLayout(name);
  }
  void SetUp() override
  {
    NoticesFixture::SetUp();
    // Every test starts online; the offline ones switch over themselves.
    Online(true);
  }
  void TearDown() override
  {
    // Runs whatever a test left queued while the game still stands, so no store call is carried
    // into the next test.
    RunDeferredCalls();
    NoticesFixture::TearDown();
  }
  static IObject* Object(const char* layout, const char* name)
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource(layout));
    return resource->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  // The store pages opened and the no-internet messages queued once the
  // deferred calls have run.
  int StoreOpenings()
  {
    // Clearing the log first makes the result the count for this call alone, so a second click
    // gives 1 again and not 2.
    HUDTest::LoggedLines().clear();
    RunDeferredCalls();
    return Opened();
  }
  int NoInternetMessages()
  {
    int count = 0;
    for (const SResultMessage& message : game->GetResultMessages())
      count += message.kind == kUpdatesNoInternetMessage;
    return count;
  }
  // Opening takes two steps: the dialog's own Show stores the mode and posts a request, and the
  // fixture's Show then opens it. The recorded events are cleared first, so the check sees this
  // request and no earlier one.
  CUpdateGameVersionDialog& OpenUpdates(int mode)
  {
    auto& updates = Dialog<CUpdateGameVersionDialog>(EDialogID::Updates);
    events.ids.clear();
    events.values.clear();
    updates.Show(mode);
    EXPECT_TRUE(Posted(EDialogID::Updates));
    // What the screens do with the request.
    return Show<CUpdateGameVersionDialog>(EDialogID::Updates);
  }
  // Gives null for an index past the end, so a wrong group size shows up as a failed check and not
  // as a read outside the vector.
  static CButton* Button(const CUpdateGameVersionDialog::SGroup& group, size_t index)
  {
    return index < group.buttons.size() ? group.buttons[index] : nullptr;
  }
};

// Both groups are sorted out of the layout in every mode, which is why the button counts stay 1
// and 2 even for ModeNone. The mode decides only which group is requested and visible.
TEST_F(UpdateNoticesTest, OnlyTheChosenNoticeIsLoadedAndShown)
{
  const std::vector<const char*> needed{"NeededTitle", "NeededFrame", "NeededUpdate"};
  const std::vector<const char*> optional{"OptionalTitle", "OptionalNoText", "OptionalUpdate", "OptionalNo"};
  const struct {
    int mode;
    bool needed, optional;
  } cases[] = {{CUpdateGameVersionDialog::ModeNeeded, true, false},
               {CUpdateGameVersionDialog::ModeOptional, false, true},
               {CUpdateGameVersionDialog::ModeNone, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    auto& updates = OpenUpdates(c.mode);
    EXPECT_EQ(updates.GetMode(), c.mode);
    for (const char* name : needed)
      EXPECT_EQ(Object("Updates", name)->IsVisible(), c.needed) << name;
    for (const char* name : optional)
      EXPECT_EQ(Object("Updates", name)->IsVisible(), c.optional) << name;
    EXPECT_FALSE(Object("Updates", "Stray")->IsVisible());
    EXPECT_EQ(updates.GetNeeded().requested, c.needed);
    EXPECT_EQ(updates.GetOptional().requested, c.optional);
    ASSERT_EQ(updates.GetNeeded().buttons.size(), 1u);
    ASSERT_EQ(updates.GetOptional().buttons.size(), 2u);
    EXPECT_EQ(Button(updates.GetNeeded(), 0)->IsVisible(), c.needed);
    EXPECT_EQ(Button(updates.GetOptional(), 0)->IsVisible(), c.optional);
    EXPECT_EQ(Button(updates.GetOptional(), 1)->IsVisible(), c.optional);
    // The update button asks for face set 1 and the decline button for set 0. Within the optional
    // group index 0 is update and 1 is decline, the order of the layout.
    EXPECT_EQ(Button(updates.GetNeeded(), 0)->m_iRequestedSetId, 1);
    EXPECT_EQ(Button(updates.GetOptional(), 1)->m_iRequestedSetId, 0);
    manager->CloseDialog(EDialogID::Updates, true);
    // The next request sorts the layout again.
    EXPECT_EQ(updates.GetMode(), CUpdateGameVersionDialog::ModeNone);
    // The dialog object outlives its closing, so the reference still holds; only its groups and
    // its mode are emptied.
    EXPECT_TRUE(updates.GetNeeded().objects.empty());
    EXPECT_TRUE(updates.GetOptional().buttons.empty());
  }
}

// A needed update can't be dismissed by going to the store: the notice is still open after each
// click, and each click opens the page once more.
TEST_F(UpdateNoticesTest, TheNeededNoticeSendsToTheStoreAndStays)
{
  auto& updates = OpenUpdates(CUpdateGameVersionDialog::ModeNeeded);
  for (int click = 0; click < 2; ++click) {
    Tap(updates, Button(updates.GetNeeded(), 0));
    EXPECT_TRUE(manager->IsDialogOpen(EDialogID::Updates));
    EXPECT_EQ(StoreOpenings(), 1);
  }
}

TEST_F(UpdateNoticesTest, TheOptionalNoticeClosesOnUpdateOrDecline)
{
  const struct {
    const char* what;
    size_t button;
    int storeOpenings;
  } cases[] = {{"update", 0, 1}, {"decline", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& updates = OpenUpdates(CUpdateGameVersionDialog::ModeOptional);
    Tap(updates, Button(updates.GetOptional(), c.button));
    // The notice is already closed before the deferred calls run, so the store opens after it has
    // gone. Declining closes it just the same but queues no opening.
    EXPECT_FALSE(manager->IsDialogOpen(EDialogID::Updates));
    EXPECT_EQ(StoreOpenings(), c.storeOpenings);
    EXPECT_EQ(NoInternetMessages(), 0);
    // Finishes the closing, so that the next case opens the notice from a clean start.
    manager->ProcessClosingDialogs(true);
  }
}

TEST_F(UpdateNoticesTest, OfflineTheStoreActionQueuesTheNoInternetMessage)
{
  auto& updates = OpenUpdates(CUpdateGameVersionDialog::ModeNeeded);
  // The connection goes after the notice is open, so it has to be checked when the player acts and
  // not when the notice is shown.
  Online(false);
  Tap(updates, Button(updates.GetNeeded(), 0));
  // This check also runs the deferred calls, so it has to stand before the count of messages.
  EXPECT_EQ(StoreOpenings(), 0);
  EXPECT_EQ(NoInternetMessages(), 1);
}

// The four buttons of the heads-up display are disabled while the notice is open and come back as
// soon as it closes, with no further update.
TEST_F(UpdateNoticesTest, TheDisplaysButtonsRestWhileTheNoticeIsOpen)
{
  const unsigned parts[] = {ButtonAddCoins, ButtonAddGems, ButtonMenu, ButtonTasks};
  OpenUpdates(CUpdateGameVersionDialog::ModeOptional);
  for (unsigned part : parts)
    EXPECT_EQ(HudState(part), Disabled) << part;
  manager->CloseDialog(EDialogID::Updates, true);
  for (unsigned part : parts)
    EXPECT_EQ(HudState(part), Available) << part;
}

TEST_F(UpdateNoticesTest, TheRecordedRequestOpensTheNoticeOncePerRun)
{
  SAppStateEntry screen;
  // The entry must have the kind of the current state, so that the game finds a screen on which it
  // can show the notice.
  screen.kind = game->m_iCurrentAppStateKind;
  game->GetAppStateEntries().push_back(screen);
  game->m_iUpdatesMode = CUpdateGameVersionDialog::ModeNeeded;
  events.ids.clear();
  events.values.clear();
  // Three frames with one recorded mode: the first that can post the request also sets the mode
  // back to 0, so the later ones find nothing to do.
  for (int frame = 0; frame < 3; ++frame)
    game->Update(0.0f);
  int requests = 0;
  // The ids and values are parallel lists, so equal indices belong to the same event.
  for (size_t i = 0; i < events.ids.size(); ++i)
    requests += events.ids[i] == int(EUserEventType::ShowDialog) && events.values[i] == EDialogID::Updates;
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(Dialog<CUpdateGameVersionDialog>(EDialogID::Updates).GetMode(), CUpdateGameVersionDialog::ModeNeeded);
  EXPECT_EQ(game->m_iUpdatesMode, 0);
  game->GetAppStateEntries().clear();
}

// Only OK needs a connection. Offline it keeps the notice open and warns once, while No closes it
// without a warning even offline.
TEST_F(UpdateNoticesTest, TheRequiredUpdateClosesOnlineAndWarnsOffline)
{
  const struct {
    const char* what;
    bool ok;
    bool online;
    bool stays;
    int notices;
  } cases[] = {{"OK online", true, true, false, 0},
               {"OK offline", true, false, true, 1},
               {"No offline", false, false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The counters add up over the whole test, so each case starts them at 0.
    wallet.noInternetShown = wallet.withCallback = 0;
    Online(c.online);
    auto& required = Show<CUpdateRequiredDialog>(EDialogID::UpdateRequired);
    ASSERT_NE(required.GetOkButton(), nullptr);
    ASSERT_NE(required.GetNoButton(), nullptr);
    EXPECT_TRUE(required.GetOkButton()->IsVisible());
    Tap(required, c.ok ? required.GetOkButton() : required.GetNoButton());
    EXPECT_EQ(manager->IsDialogOpen(EDialogID::UpdateRequired), c.stays);
    EXPECT_EQ(wallet.noInternetShown, c.notices);
    EXPECT_EQ(wallet.withCallback, 0);
    // The offline OK case leaves its notice open, and it has to be closed before the next case
    // shows it again.
    manager->CloseAllDialogs(true, true);
  }
}

// Both buttons show their faces, not only their captions: the OK button
// its set 1, the No button its set 0.
TEST_F(UpdateNoticesTest, ARequiredUpdateShowsTheFacesOfBothItsButtons)
{
  Show<CUpdateRequiredDialog>(EDialogID::UpdateRequired);
  for (const auto& [button, face] : {std::pair{"Ok", "Other"}, std::pair{"No", "Face"}}) {
    // A button in the layout is a scene object with a nested layout of its own, so the face is
    // looked up below that inner root.
    auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(Object("UpdateRequired", button));
    ASSERT_NE(scene, nullptr) << button;
    ASSERT_NE(scene->GetLayout(), nullptr) << button;
    IObject* shown = scene->GetLayout()->FindObject((std::string("root/") + face).c_str());
    ASSERT_NE(shown, nullptr) << button;
    EXPECT_TRUE(shown->IsVisible()) << button;
  }
}

// OkZone lies at a height of 0.3 while its button lies at -0.3, so a hit there can only come from
// the dummy sharing the OK role.
TEST_F(UpdateNoticesTest, ARequiredUpdateDummyWidensItsButtonsZone)
{
  auto& required = Show<CUpdateRequiredDialog>(EDialogID::UpdateRequired);
  const Vector2 zone = Object("UpdateRequired", "OkZone")->GetPosition();
  // Positions in the layout are relative to the dialog, so its offset is added before the hit
  // test.
  const Vector2 at{zone.x + required.m_offset.x, zone.y + required.m_offset.y};
  EXPECT_TRUE(required.GetOkButton()->HitTest(at));
  EXPECT_FALSE(required.GetNoButton()->HitTest(at));
}

// The demo's notices, read from the content sources with their nested
// button faces.
class DemoNoticesTest : public WalletDialogsFixture {
protected:
  void SetUp() override
  {
    WalletDialogsFixture::SetUp();
    const std::string demo = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";
    std::string list = "<R>";
    // The notices nest these two button faces, so they are copied, listed and loaded before the
    // notices themselves.
    for (const char* face : {"NoticeOkButton", "NoticeNoButton"}) {
      Copy(demo, face);
      list += std::string("<Layout2D Name='Layout2D:") + face + "' FileName='" + face + "'/>";
    }
    std::ofstream(TestDir() + "/DemoNotices.res") << list << "</R>";
    Manager()->AddResourceList("DemoNotices.res", nullptr);
    for (const char* face : {"Layout2D:NoticeOkButton", "Layout2D:NoticeNoButton"}) {
      Ulmara::CResourceBase* nested = Manager()->FindResource(face);
      ASSERT_NE(nested, nullptr) << face;
      nested->BeginLoad();
      nested->EndLoad();
      m_faces.push_back(nested);
    }
    for (const char* name : {"PrivacyPolicy", "Updates", "UpdateRequired"}) {
      Ulmara::CResourceBase* layout = Manager()->FindResource(name);
      // The base fixture has already loaded its own layout under this name. It is unloaded, its
      // file overwritten with the demo's, and the same resource loaded again.
      layout->Unload();
      Copy(demo, name);
      layout->BeginLoad();
      layout->EndLoad();
      EXPECT_TRUE(layout->IsLoaded()) << name;
    }
  }
  void TearDown() override
  {
    // The manager may be null when the set-up stopped early. The dialogs close before the faces
    // are unloaded, since their buttons show them.
    if (manager)
      manager->CloseAllDialogs(true, true);
    for (Ulmara::CResourceBase* face : m_faces)
      face->Unload();
    WalletDialogsFixture::TearDown();
  }
  // A missing source fails the test but leaves only this helper, before it writes anything; the
  // caller goes on.
  void Copy(const std::string& from, const char* name)
  {
    std::ifstream in(from + name + ".2dl");
    ASSERT_TRUE(in.good()) << name;
    std::ofstream(TestDir() + "/" + name + ".2dl") << std::string(std::istreambuf_iterator<char>(in), {});
  }

private:
  std::vector<Ulmara::CResourceBase*> m_faces;
};

TEST_F(DemoNoticesTest, TheDemoLayoutsHaveEveryPartTheNoticesUse)
{
  auto& privacy = Show<CPrivacyPolicyDialog>(EDialogID::PrivacyPolicy);
  EXPECT_NE(privacy.GetTermsText(), nullptr);
  // Each listed language needs exactly one link zone, so a translation without its zone is
  // reported by its code.
  for (const char* code : {"en", "de", "fr", "jp", "ru", "it", "es", "id", "ko", "ms", "pt", "lt", "zh-Hans",
                           "zh-Hant", "pl"})
    EXPECT_EQ(privacy.GetLinkZones(LanguageFromCode(code)).size(), 1u) << code;
  manager->CloseAllDialogs(true, true);

  for (int mode : {CUpdateGameVersionDialog::ModeNeeded, CUpdateGameVersionDialog::ModeOptional}) {
    // The mode is set before the dialog is opened, as closing it puts the mode back to none.
    Dialog<CUpdateGameVersionDialog>(EDialogID::Updates).Show(mode);
    auto& updates = Show<CUpdateGameVersionDialog>(EDialogID::Updates);
    // Both groups have their full size in either mode, because sorting the layout does not depend
    // on the mode: 5 parts for the needed notice and 7 for the optional one.
    EXPECT_EQ(updates.GetNeeded().objects.size(), 5u);
    EXPECT_EQ(updates.GetOptional().objects.size(), 7u);
    EXPECT_EQ(updates.GetNeeded().buttons.size(), 1u);
    EXPECT_EQ(updates.GetOptional().buttons.size(), 2u);
    manager->CloseAllDialogs(true, true);
  }

  auto& required = Show<CUpdateRequiredDialog>(EDialogID::UpdateRequired);
  ASSERT_NE(required.GetOkButton(), nullptr);
  ASSERT_NE(required.GetNoButton(), nullptr);
  EXPECT_EQ(required.GetOkButton()->GetHitQuads().size(), 1u);
}

} // namespace
