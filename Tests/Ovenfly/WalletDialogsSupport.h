/*
 * Gives tests of the wallet's dialogs a fake wallet, builders for small layouts and a fixture that
 * joins them to a running game. The builders return lists of layout objects, which the fixture
 * writes to the test folder, names in one resource list and loads before it builds the game. It
 * then points the dialogs that hold a wallet host at the fake wallet. A test sets plain fields on
 * that wallet, opens a dialog with Show, taps its buttons and reads back the recorded calls, the
 * open stack or the posted events. TearDown undoes this in the opposite order, the game first and
 * the resources after it.
 */
#pragma once
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Shop/ovOfferPopupDelegate.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Registry/ovDialogTable.h"
#include "Tests/Ovenfly/HUDTestSupport.h"
#include "Tools/LayoutWriter.h"
#include "Tools/Spine/SpineWriter.h"

// The wallet's dialogs over a real display and a real dialog manager, their
// layouts written by the layout writer and loaded by the real loaders, with
// a fake wallet client.
namespace WalletDialogsSupport {

using namespace Ovenfly;
using ButtonLayouts::Props;

// The wallet as a test sets it; what the dialogs set is recorded.
class FakeWalletHost : public IWalletDialogHost {
public:
  // Calls are appended, not overwritten, so a test can check their order and number. Nothing
  // recorded here alters what the getters below answer.
  void SetSendingAllowed(bool allowed) override { sending.push_back(allowed); }
  void SetQueueDelay(float seconds) override { delays.push_back(seconds); }
  bool IsServerAuthoritative() const override { return authoritative; }
  bool IsSynchronised() const override { return synchronised; }
  bool HasSessionToken() const override { return session; }
  bool IsQueueEmpty() override { return queueEmpty; }
  bool HasRequestsInFlight() override { return inFlight; }
  bool IsIntegrityProblem() const override { return integrityProblem; }
  int32_t GetFailureCount() const override { return failures; }
  int32_t GetLastFailureStatus() const override { return failureStatus; }
  bool HadAnswerSinceConnect() const override { return answered; }
  bool IsServerConfigured() const override { return configured; }
  bool AreProbesFinished() const override { return probesFinished; }
  bool IsHostReachable() const override { return reachable; }
  uint32_t GetBestProbeTime() const override { return probeTime; }
  void Reprobe() override { ++reprobes; }
  void RequestReapply() override { ++reapplies; }
  // Reading leaves the gifts in place; only ClearServerGifts sets them to zero.
  // SubtractPendingCurrency just records its pair, so with giftCoins at 50 a subtraction of 50
  // still leaves 50 to be read.
  void GetServerGifts(int32_t& coins, int32_t& gems) const override
  {
    coins = giftCoins;
    gems = giftGems;
  }
  void ClearServerGifts() override { giftCoins = giftGems = 0; }
  void SubtractPendingCurrency(int32_t coins, int32_t gems) override { subtracted.push_back({coins, gems}); }
  // The comparison adds 0 or 1, so two calls of which one brought a retry callback give
  // noInternetShown 2 and withCallback 1. The callback itself is neither kept nor run.
  void ShowNoInternetDialog(const ButtonCallback* retry) override
  {
    ++noInternetShown;
    withCallback += retry != nullptr;
  }
  void ShowTimeoutDialog(const ButtonCallback*) override { ++timeoutShown; }
  void ShowIntegrityError() override { ++integrityShown; }
  // The Show functions above don't touch this value, so a test that needs a dialog to count as
  // active has to set activeDialog itself.
  int GetActiveCurrencyDialog() const override { return activeDialog; }
  // Nothing is sent and the delegate isn't called. A test plays the server: it fills answers and
  // then calls the delegate kept in the record. That pointer isn't owned, so it is usable only
  // while the dialog or object behind it lives.
  void SendRedeem(const std::string& type, const std::string& code, int32_t attempts, bool persistent,
                  Currency::RequestDelegate* delegate) override
  {
    redeems.push_back({type, code, attempts, persistent, delegate});
  }
  // An unknown key and a key stored with empty text both give an empty string, so the caller can't
  // tell them apart.
  std::string GetRedeemAnswer(const std::string& key) const override
  {
    const auto found = answers.find(key);
    return found == answers.end() ? std::string() : found->second;
  }
  // The counter is needed because an empty map alone wouldn't show whether a clear took place.
  void ClearRedeemAnswers() override
  {
    answers.clear();
    ++answersCleared;
  }
  // Duplicates are kept when adding, but removal erases every equal pointer: a listener added
  // twice is gone after one RemoveListener.
  void AddListener(Currency::CurrencyDelegate* listener) override { listeners.push_back(listener); }
  void RemoveListener(Currency::CurrencyDelegate* listener) override { std::erase(listeners, listener); }

  // The fields follow the order of SendRedeem's parameters, because the record is filled there by
  // position with a braced list.
  struct SRedeem {
    std::string type, code;
    int32_t attempts;
    bool persistent;
    Currency::RequestDelegate* delegate;
  };

  std::vector<bool> sending;
  std::vector<float> delays;
  // The defaults from here on describe a wallet in good order: synchronised, with a session, an
  // empty queue, a reachable host and no failures. A test changes only the fields its case is
  // about.
  bool authoritative = true;
  bool synchronised = true;
  bool session = true;
  bool queueEmpty = true;
  bool inFlight = false;
  bool integrityProblem = false;
  int32_t failures = 0;
  int32_t failureStatus = 0;
  bool answered = true;
  bool configured = true;
  bool probesFinished = true;
  bool reachable = true;
  uint32_t probeTime = 100;
  int reprobes = 0;
  int reapplies = 0;
  int32_t giftCoins = 0;
  int32_t giftGems = 0;
  std::vector<std::pair<int32_t, int32_t>> subtracted;
  int noInternetShown = 0;
  int withCallback = 0;
  int timeoutShown = 0;
  int integrityShown = 0;
  int activeDialog = 0;
  std::vector<SRedeem> redeems;
  std::map<std::string, std::string> answers;
  int answersCleared = 0;
  std::vector<Currency::CurrencyDelegate*> listeners;
};

// The extra properties arrive by value and come first in the object's list, followed by offset,
// size and role. Passing Offset or Size in them would therefore list that property twice.
inline Tools::SLayoutObject WalletObject(const char* type, int typeId, const char* name, const char* role,
                                         const char* offset, Props more = {})
{
  more.push_back({"Offset", "Vector2", offset});
  more.push_back({"Size", "Vector2", "0.1;0.1"});
  // A null role leaves the property out altogether instead of writing an empty one; the spinner
  // and the gift anchors are made this way.
  if (role)
    more.push_back({"UI_Currency", "string", role});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

// The words travel in textSource, apart from the property list, so they have to be set on the
// finished object.
inline Tools::SLayoutObject WalletText(const char* name, const char* role, const char* text, const char* offset)
{
  Tools::SLayoutObject object = WalletObject("Text", 4, name, role, offset);
  Tools::SLayoutTextSource source;
  source.text = text;
  object.textSource = source;
  return object;
}

// A button is a nested layout whose record names the shared WalletFace, so that face must be in
// the resource list of any test using it. No Size is given here, unlike in WalletObject; the
// face's own pictures carry theirs.
inline Tools::SLayoutObject WalletButton(const char* name, const char* offset, Props more = {})
{
  more.push_back({"Offset", "Vector2", offset});
  Tools::SLayoutObject object = ButtonLayouts::Child("Layout2D", 3, name, std::move(more));
  object.record = Tools::AssetRecord("Layout2D:WalletFace");
  return object;
}

// The verdicts' one look: a button, the spinner, the texts and their points.
inline std::vector<Tools::SLayoutObject> WalletVerdictLayout()
{
  Tools::SLayoutObject spinner = WalletObject("SpineAnim", 9, "Spinner", nullptr, "0;0");
  spinner.record = Tools::SpineAnimRecord("SpineAnim:WalletSpin", "", "");
  // Message starts on the point of Orig, at 0.2, while Moved lies at 0.4, so a text that was moved
  // can be told from one left in place.
  return {ButtonLayouts::Sprite("Back", "1;1", "0;0", {}),
          WalletButton("Button", "0;-0.5"),
          spinner,
          WalletText("Message", "MovingText", "The wallet is away", "0;0.2"),
          WalletObject("Dummy", 0, "Orig", "OrigTextPos", "0;0.2"),
          WalletObject("Dummy", 0, "Moved", "MovedTextPos", "0;0.4"),
          WalletText("Ok", "Text_Ok", "OK", "0;-0.5"),
          WalletText("TryAgain", "Text_TryAgain", "Try again", "0;-0.5"),
          WalletText("Code", "Support_Code", "Code %d", "0.1;0.1"),
          WalletObject("Dummy", 0, "HiddenZone", nullptr, "0;0", {{"UI_Element", "string", "HiddenZone"}})};
}

// Coins and gems at the anchors of one and two rows.
inline std::vector<Tools::SLayoutObject> WalletGiftsLayout()
{
  // UI_ID carries the number of rows an arrangement has and PlaceNR the position within it. One
  // row uses 0;0; two rows use 0;0.1 and 0;-0.1. Stray carries 4, which fits neither arrangement.
  const auto anchor = [](const char* name, const char* row, const char* place, const char* offset) {
    return WalletObject("Dummy", 0, name, nullptr, offset, {{"UI_ID", "int", row}, {"PlaceNR", "int", place}});
  };
  return {WalletButton("Button", "0;-0.5"),
          WalletText("CoinText", "Coins", "0", "-0.2;0.5"),
          WalletObject("Sprite2D", 1, "CoinIcon", "Coins", "-0.3;0.5"),
          WalletText("GemText", "Gems", "0", "0.2;0.5"),
          WalletObject("Sprite2D", 1, "GemIcon", "Gems", "0.3;0.5"),
          anchor("One", "1", "1", "0;0"),
          anchor("TwoFirst", "2", "1", "0;0.1"),
          anchor("TwoSecond", "2", "2", "0;-0.1"),
          anchor("Stray", "4", "1", "0;0.3")};
}

// These buttons carry their role under UI_AlertBoxButton and have no UI_Currency property.
inline std::vector<Tools::SLayoutObject> WalletCloudLayout()
{
  return {ButtonLayouts::Sprite("Back", "1;1", "0;0", {}),
          WalletButton("Ok", "-0.5;-0.5", {{"UI_AlertBoxButton", "string", "Button_Ok"}}),
          WalletButton("Close", "0.5;-0.5", {{"UI_AlertBoxButton", "string", "Button_Close"}})};
}

// A promo-code layout object: its role in "UI_RedeemCode".
inline Tools::SLayoutObject RedeemObject(const char* type, int typeId, const char* name, const char* role,
                                         const char* offset, const char* size = "0.1;0.1", Props more = {})
{
  more.push_back({"Offset", "Vector2", offset});
  more.push_back({"Size", "Vector2", size});
  if (role)
    more.push_back({"UI_RedeemCode", "string", role});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

// Each text made here sits at 0;0.6, so tests have to tell them apart by name or role, not by
// position.
inline Tools::SLayoutObject RedeemText(const char* name, const char* role, const char* text, Props more = {})
{
  Tools::SLayoutObject object = RedeemObject("Text", 4, name, role, "0;0.6", "0.1;0.1", std::move(more));
  Tools::SLayoutTextSource source;
  source.text = text;
  object.textSource = source;
  return object;
}

// Built on WalletButton to share its face; only the property that holds the role differs.
inline Tools::SLayoutObject RedeemButton(const char* name, const char* role, const char* offset)
{
  return WalletButton(name, offset, {{"UI_RedeemCode", "string", role}});
}

// Zone and Box cover the same 0.8 by 0.2 area. The two look pictures overlap as well and have no
// role, so UI_RedeemRewardType is what separates them.
inline std::vector<Tools::SLayoutObject> RedeemEntryLayout()
{
  return {RedeemButton("Ok", "Button_Ok", "-0.5;-0.5"),
          RedeemButton("Close", "Button_Close", "0.5;-0.5"),
          RedeemButton("Delete", "Button_Delete", "0.7;0"),
          RedeemButton("Paste", "Button_Paste", "0;0.3"),
          RedeemObject("Dummy", 0, "Zone", "TextBox_Zone", "0;0", "0.8;0.2"),
          RedeemObject("Sprite2D", 1, "Box", "TextBox", "0;0", "0.8;0.2"),
          RedeemText("Placeholder", "TextBox_Text", "Enter code"),
          RedeemText("Announced", "Code", ""),
          RedeemObject("Sprite2D", 1, "CommonLook", nullptr, "0;0.8", "0.1;0.1",
                       {{"UI_RedeemRewardType", "string", "Common"}}),
          RedeemObject("Sprite2D", 1, "PartnerLook", nullptr, "0;0.8", "0.1;0.1",
                       {{"UI_RedeemRewardType", "string", "Sodaglow"}})};
}

// The pattern for both amounts names gems first. Filled in order for 5 gems and 100 coins it reads
// "5 gems and 100 coins"; swapped arguments would show in the text.
inline std::vector<Tools::SLayoutObject> RedeemRewardLayout()
{
  return {RedeemButton("Claim", "Button_Ok", "0;-0.5"),
          RedeemText("CoinsText", "Reward_Coins", "%d coins"),
          RedeemText("BothText", "Reward_Coins_Gems", "%d gems and %d coins"),
          RedeemObject("Sprite2D", 1, "PartnerOnly", nullptr, "0;0.8", "0.1;0.1",
                       {{"UI_RedeemRewardType", "string", "Sodaglow"}})};
}

inline std::vector<Tools::SLayoutObject> RedeemErrorLayout()
{
  return {RedeemButton("Ok", "Button_Ok", "0;-0.5"), RedeemText("Error", "Error", "No luck"),
          RedeemText("Expired", "Error_Expired", "Expired"), RedeemText("Gift", "Error_Gift_Claimed", "Gift %s")};
}

// Derived fixtures adapt it through AddParts and NoticeLayout, both called from within SetUp.
// NoticeLayout runs before the game is built, when manager is still null.
class WalletDialogsFixture : public HUDTest::HUDFixture {
protected:
  void SetUp() override
  {
    HUDFixture::SetUp();
    // Registered before Wallet.res is added, since that list names a SpineAnim.
    Manager()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    Tools::SpineSkeletonWriter spin;
    spin.Bone("root");
    // Two keys with different angles, 0 and 90, give an animation that really moves the bone.
    spin.Animation("animation")["bones"]["root"]["rotate"] = {Tools::SpineSkeletonWriter::Key(0, {{"angle", 0}}),
                                                             Tools::SpineSkeletonWriter::Key(1, {{"angle", 90}})};
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before any loader opens it.
    std::ofstream(TestDir() + "/WalletSpin.json") << spin.Text();
    std::ofstream(TestDir() + "/WalletSpin.xml") << "<S><UseAtlas>False</UseAtlas><ReferenceWidth>1600</ReferenceWidth>"
                                                    "<ReferenceHeight>960</ReferenceHeight></S>";
    // The side and centre tags shape the paste bubble only.
    Write("WalletFace",
          {ButtonLayouts::Sprite("Face", "0.2;0.2", "0;0", {{"UI_SetID", "int", "0"}, {"SideCorner", "string", "Center"}}),
           ButtonLayouts::Sprite("Other", "0.2;0.2", "0;0", {{"UI_SetID", "int", "1"}}),
           ButtonLayouts::Child("Dummy", 0, "LeftSide",
                                {{"SideCorner", "string", "LeftSide"}, {"Size", "Vector2", "0.04;0.2"},
                                 {"Offset", "Vector2", "-0.12;0"}}),
           ButtonLayouts::Child("Dummy", 0, "RightSide",
                                {{"SideCorner", "string", "RightSide"}, {"Size", "Vector2", "0.04;0.2"},
                                 {"Offset", "Vector2", "0.12;0"}})});
    std::string list = "<R><SpineAnim Name='SpineAnim:WalletSpin' FileName='WalletSpin'/>"
                       "<Layout2D Name='Layout2D:WalletFace' FileName='WalletFace'/>";
    // The skeleton and the face come first because the layouts added later refer to them; the
    // loading loop follows this order and TearDown reverses it.
    m_loaded = {"SpineAnim:WalletSpin", "Layout2D:WalletFace"};
    // Writing the file, listing it and remembering its name belong together: a layout missing from
    // m_loaded would be neither loaded, held nor unloaded by this fixture.
    const auto add = [&](const char* name, const std::vector<Tools::SLayoutObject>& objects) {
      Write(name, objects);
      list += std::string("<Layout2D Name='") + name + "' FileName='" + name + "'/>";
      m_loaded.push_back(name);
    };
    for (const char* name : {"CurrencyNoInternet", "CurrencyTimeout", "IntegrityError", "SessionInProgress",
                             "CurrencyRollback", "CurrencyCheaterRollback"})
      add(name, WalletVerdictLayout());
    add("ServerGifts", WalletGiftsLayout());
    add("CloudSignIn", WalletCloudLayout());
    add("RedeemEnterCode", RedeemEntryLayout());
    add("RedeemReward", RedeemRewardLayout());
    add("RedeemError", RedeemErrorLayout());
    for (const char* name : {"PrivacyPolicy", "Updates", "UpdateRequired"})
      add(name, NoticeLayout(name));
    // This closes the root element opened in list, so every add has to come before it.
    std::ofstream(TestDir() + "/Wallet.res") << list << "</R>";
    Manager()->AddResourceList("Wallet.res", nullptr);
    // Beginning and ending each load in turn completes it here, so the dialogs find their layouts
    // ready.
    for (const std::string& name : m_loaded) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name.c_str());
      resource->BeginLoad();
      resource->EndLoad();
      EXPECT_TRUE(resource->IsLoaded()) << name;
    }
    // The maker keeps a copy of the pointer for the tests while the game data receives the
    // manager. AddParts runs last and can therefore replace any part, the dialog manager included;
    // an override that does so must also set manager, which SetUp walks afterwards.
    Build(HUDTest::UsualLayout(), true, [this](SGameParts& parts) {
      parts.dialogs = [this](CGameData& g) -> IDialogManager* { return manager = new CDialogManager(&g, OfferPopupHooks(), &Registry::MakeDialog); };
      AddParts(parts);
    });
    // Held, so that a closing dialog's unloading of unused resources keeps
    // the display's and the dialogs' layouts.
    for (const char* name : {"HUD", "Layout2D:HUDButton", "Effect:Spark"})
      m_held.push_back(name);
    m_held.insert(m_held.end(), m_loaded.begin(), m_loaded.end());
    // Names the manager doesn't know are skipped. TearDown applies the same test, so each request
    // is matched by one release.
    for (const std::string& name : m_held)
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name.c_str()))
        Ulmara::CResourceManager::Request(resource, false);
    // Only dialogs that also derive from CWalletHostHolder receive the fake wallet; for the others
    // the cast gives null.
    for (auto* node = manager->GetAllDialogs().head; node; node = node->next) {
      if (auto* holder = dynamic_cast<CWalletHostHolder*>(node->payload))
        holder->SetWalletHost(&wallet);
      // Show expects the dialog on top directly after ShowDialog, with no frames run in between,
      // so loading must not be put off to the background.
      node->payload->m_bLoadInBackground = false;
    }
  }
  // The game goes first because its dialogs still use the layouts; then the holds are released and
  // the resources unloaded. The base comes last, as Manager() is needed up to that point.
  void TearDown() override
  {
    if (game)
      game->ReleaseManagers();
    game.reset();
    for (const std::string& name : m_held)
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name.c_str()))
        Ulmara::CResourceManager::Release(resource, false);
    // In reverse, the layouts go before the face and the skeleton they refer to.
    for (auto name = m_loaded.rbegin(); name != m_loaded.rend(); ++name)
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name->c_str()))
        resource->Unload();
    HUDFixture::TearDown();
  }

  // Where a test gives the game data real parts of its own.
  virtual void AddParts(SGameParts& /*parts*/) {}
  // The privacy and update notices' layouts; one picture unless a test
  // gives its own.
  virtual std::vector<Tools::SLayoutObject> NoticeLayout(const char* /*name*/) const
  {
    return {ButtonLayouts::Sprite("Back", "1;1", "0;0", {})};
  }
  // Opening the stream truncates an existing file, so writing a name twice keeps the last content.
  void Write(const std::string& name, std::vector<Tools::SLayoutObject> objects)
  {
    Tools::SLayoutFile layout;
    layout.xmlObjects = std::move(objects);
    std::ofstream(TestDir() + "/" + name + ".2dl") << Tools::MakeLayoutDescriptor(layout);
  }
  // The kind has to belong to a dialog of class D. Otherwise the cast gives null and the
  // expectation reports the kind's number.
  template <class D>
  D& Dialog(int kind)
  {
    auto* found = dynamic_cast<D*>(manager->FindDialog(kind));
    EXPECT_NE(found, nullptr) << kind;
    return *found;
  }
  // Opened over the current dialog, as the wallet opens them.
  template <class D>
  D& Show(int kind)
  {
    manager->ShowDialog(kind, true, 0);
    EXPECT_TRUE(manager->IsTopDialog(kind)) << kind;
    return Dialog<D>(kind);
  }
  // The press goes to the button but the release goes to the dialog, whose own handling of the
  // release is what's under test. The centre is read once, so both happen at the same point. A
  // null button ends only this helper, not the calling test.
  static void Tap(CBaseDialogNode& on, CButtonNode* button)
  {
    ASSERT_NE(button, nullptr);
    const Vector2 centre = button->GetCenter();
    EXPECT_TRUE(button->OnPointerDown(centre));
    EXPECT_TRUE(on.OnPointerUp(centre));
  }
  // The first entry is the head of the open stack, and the order follows the list's links.
  std::vector<int> Stack()
  {
    std::vector<int> kinds;
    for (auto* node = manager->GetOpenStack().head; node; node = node->next)
      kinds.push_back(node->payload->m_iKind);
    return kinds;
  }
  EButtonState HudState(unsigned part) const { return hud->GetButton(part)->m_state; }
  // A ShowDialog event for the dialog was sent; the screens open it.
  bool Posted(int dialog) const
  {
    // ids and values pair up by index. The whole record is searched, so an event from an earlier
    // step of the test counts too.
    for (size_t i = 0; i < events.ids.size(); ++i)
      if (events.ids[i] == int(EUserEventType::ShowDialog) && events.values[i] == dialog)
        return true;
    return false;
  }

  // Dialogs keep a pointer to this member, which outlives them because TearDown destroys the game
  // before the fixture goes.
  FakeWalletHost wallet;
  // Borrowed from the game: null until Build runs the maker, and not to be used once TearDown has
  // released the managers.
  CDialogManager* manager = nullptr;

private:
  std::vector<std::string> m_loaded;
  // Holds everything in m_loaded plus the display's own resources, which are released but not
  // unloaded here.
  std::vector<std::string> m_held;
};

} // namespace WalletDialogsSupport
