// The offer pop-ups and the delegate that picks them, over the real dialog
// manager and heads-up display, the game's backend wrapper without servers
// on its own clock, and layouts written by the layout writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/UrlLauncher.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Dialogs/Shop/ovShopTimer.h"
#include "Src/Dialogs/Shop/ovCBPromoPopupDialog.h"
#include "Src/Dialogs/Shop/ovLootboxPopupDialog.h"
#include "Src/Dialogs/Shop/ovOfferPopupDelegate.h"
#include "Src/Dialogs/Shop/ovOfferPopupDialog.h"
#include "Src/Game/ovGlowHelper.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/RvsWrapperSupport.h"
#include "Tests/Ovenfly/SpineFixture.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using namespace Ovenfly;
using ButtonLayouts::Props;
using nlohmann::json;
namespace L = Ulmara::Layout;

// The state kind that SetUp pushes as an entry and also makes current, so both places agree on
// where the game is.
constexpr int kMapState = 2;
constexpr uint64_t kHourMs = 3600000;

// Stands in for the shop and records what is asked of it. Its price, $4.49, differs on purpose
// from the $1.99 that AddOffer writes into the descriptor, so a test can tell which of the two a
// price text came from.
class PopupStore : public Shop::IShopStore {
public:
  void BuyPack(int, int) override {}
  void BuyProduct(const std::string& productId) override { bought.push_back(productId); }
  std::string GetProductPrice(const std::string&) override { return "$4.49"; }
  void RequestListing() override { ++listings; }
  std::vector<std::string> bought;
  int listings = 0;
};

// Builds one layout object. A null part leaves the UI_OfferPopupPart property out, which gives an
// object the pop-up has no special role for. The type id must match the type name, since it
// decides below what else the object gets.
Tools::SLayoutObject PopupPart(const char* type, int typeId, const char* name, const char* part, Props more = {})
{
  more.push_back({"Size", "Vector2", "0.1;0.1"});
  if (part)
    more.push_back({"UI_OfferPopupPart", "string", part});
  Tools::SLayoutObject object = ButtonLayouts::Child(type, typeId, name, std::move(more));
  // A text object needs a source to carry its text. TextOf reads through that source and answers
  // an empty string when there is none, so "-" also shows whether the pop-up has written anything.
  if (typeId == 4) {
    Tools::SLayoutTextSource source;
    source.text = "-";
    object.textSource = source;
  }
  if (typeId == 9)
    object.record = Tools::SpineAnimRecord("SpineAnim:PopupSpin", "", "");
  return object;
}

// A button is a nested Layout2D whose face is PopupFace, so that resource has to be listed under
// exactly the name Layout2D:PopupFace.
Tools::SLayoutObject PopupButton(const char* name, const char* part, const char* offset)
{
  Tools::SLayoutObject object = PopupPart("Layout2D", 3, name, part, {{"Offset", "Vector2", offset}});
  object.record = Tools::AssetRecord("Layout2D:PopupFace");
  return object;
}

// The layout that the coins and loot box pop-ups share. The tests find objects by the names given
// here, such as "Clock", "Ribbon" and "Buy". Ribbon has no part; its angle of 0.3 makes it a
// turned text, and its metadata key is the name by which an offer's Visibility block can hide it.
std::vector<Tools::SLayoutObject> PopupLayout()
{
  return {PopupPart("Sprite2D", 1, "Back", nullptr),
          PopupPart("Text", 4, "Price", "Text_Price"),
          PopupPart("Text", 4, "Clock", "Text_TimerShort"),
          PopupPart("Sprite2D", 1, "ClockBack", "Sprite_TimerBg"),
          PopupPart("SpineAnim", 9, "Hourglass", "Animation_Timer", {{"AnimationName", "string", "Show"}}),
          PopupPart("Text", 4, "Ribbon", nullptr, {{"Angle", "float", "0.3"}, {"ObjectMetaDataKey", "string", "Ribbon"}}),
          PopupButton("Buy", "Button_Buy", "0;-0.5"),
          PopupButton("Close", "Button_Close", "0.6;0.5")};
}

// Answers an empty string for a null object, an object that is no text, a text without a source
// and a source whose text is null. The last check matters because a std::string must not be built
// from a null pointer.
std::string TextOf(const L::IObject* object)
{
  auto* text = dynamic_cast<const L::CTextObject*>(object);
  const L::ITextSource* source = text ? text->GetTextSource() : nullptr;
  return source && source->GetText() ? source->GetText() : "";
}

// A pop-up block every reader accepts, with whatever more it is given.
json Popup(const char* name, int priority, json more = json::object())
{
  // These keys are written over whatever more holds, so a caller adds flags through it but cannot
  // change the required fields. The derived names show up in results: CoinsBigPopup gives
  // DescriptorsCoinsBigPopup, which is part of the expected resource list path.
  more["Name"] = name;
  more["DLC"] = std::string("Pack") + name;
  more["DescriptorsFile"] = std::string("Descriptors") + name;
  more["LayoutPath"] = name;
  more["Priority"] = priority;
  return more;
}

// Sets up layouts, offers and a map state for the pop-up dialogs. Tests put offers in through
// AddOffer, then either open a pop-up with the dialog manager or let the delegate choose one. A
// choice by the delegate does not open a dialog here; it arrives as a ShowDialog event, which
// Requested collects.
class OfferPopupTest : public WalletDialogsSupport::WalletDialogsFixture {
protected:
  void SetUp() override
  {
    WalletDialogsFixture::SetUp();
    // PopupSpin serves both the hourglass and the chef. Stop is given 0.5, and the decline test
    // depends on it: it still plays after a step of 0.2 and is over after five more.
    LoadSpineResource(TestDir(), "PopupSpin", {{"Show"}, {"Idle"}, {"Stop", 0.5f}});
    Write("PopupFace", {ButtonLayouts::Sprite("Face", "0.2;0.2", "0;0", {{"UI_SetID", "int", "0"}}),
                        ButtonLayouts::Sprite("Chosen", "0.2;0.2", "0;0", {{"UI_SetID", "int", "1"}})});
    // The loot box pop-up is the common layout with one more button, Help, so changes to
    // PopupLayout reach both.
    std::vector<Tools::SLayoutObject> lootbox = PopupLayout();
    lootbox.push_back(PopupButton("Help", "Button_LootboxHelp", "-0.6;0.5"));
    Write("CoinsBigPopup", PopupLayout());
    Write("MysteryBoxPopup", lootbox);
    Write("CloudbistroPopup", {PopupPart("Sprite2D", 1, "Back", nullptr), PopupPart("Text", 4, "Pitch", nullptr),
                               PopupPart("SpineAnim", 9, "Chef", "Animation_Main", {{"AnimationName", "string", "Show"}}),
                               PopupButton("GetNow", "Button_GetNow", "0;-0.5"),
                               PopupButton("Decline", "Button_Decline", "0.6;0.5")});
    std::string list = "<R><Layout2D Name='Layout2D:PopupFace' FileName='PopupFace'/>";
    for (const char* name : {"CoinsBigPopup", "MysteryBoxPopup", "CloudbistroPopup"})
      list += std::string("<Layout2D Name='") + name + "' FileName='" + name + "'/>";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before AddResourceList reads it.
    std::ofstream(TestDir() + "/Popups.res") << list << "</R>";
    Manager()->AddResourceList("Popups.res", nullptr);
    // Each layout is loaded by hand and then requested, so a reference is held for the whole test.
    // TearDown gives back exactly this reference before it unloads the resource.
    for (const char* name : kLayouts) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      ASSERT_NE(resource, nullptr) << name;
      resource->BeginLoad();
      resource->EndLoad();
      EXPECT_TRUE(resource->IsLoaded()) << name;
      Ulmara::CResourceManager::Request(resource, false);
    }
    // The state entry and the current kind are set together, so that the game counts as being on
    // the map when the delegate and the dialogs ask.
    SAppStateEntry map;
    map.kind = kMapState;
    game->GetAppStateEntries().push_back(map);
    game->m_iCurrentAppStateKind = kMapState;
    // The delegate is a single instance that outlives the fixture, so a shown flag from another
    // test would change what it picks. It is reset here and again at the end of TearDown.
    COfferPopupDelegate::GetInstance()->Reset();
    Shop::SetShopStore(&store);
    Platform::System::SetUrlOpener(std::string());
    events.ids.clear();
    events.values.clear();
  }
  void TearDown() override
  {
    // The opener, the connection profile and the store are global settings. They are put back
    // first, since the store is a member of this fixture and must not stay registered after it is
    // gone.
    Platform::System::SetUrlOpener(std::nullopt);
    Platform::System::UnfixInternetConnectionProfile();
    Shop::SetShopStore(nullptr);
    // The managers are released while the game still exists, and the game goes before the layouts
    // that its dialogs were built from. The test for null covers a SetUp that stopped before there
    // was a game.
    if (game)
      game->ReleaseManagers();
    game.reset();
    for (const char* name : kLayouts)
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name)) {
        Ulmara::CResourceManager::Release(resource, false);
        resource->Unload();
      }
    WalletDialogsFixture::TearDown();
    COfferPopupDelegate::GetInstance()->Reset();
  }

  // An offer of that code whose pop-up block is given; ends in an hour
  // unless told.
  void AddOffer(int code, const json& popup, json more = json::object(), uint64_t end = 0)
  {
    // PopupDialog, ProductID and Price replace what more holds, but an ID in more is kept: the
    // loot box test passes "Lootbox", while code 7 alone gives "Offer7" and "product7".
    more["PopupDialog"] = popup;
    more["ProductID"] = "product" + std::to_string(code);
    more["Price"] = "$1.99";
    const std::string id = more.value("ID", "Offer" + std::to_string(code));
    // An end of 0 stands for an hour after the start here, so it cannot be used to make an offer
    // without an end. A test that needs one clears serverEndTime afterwards.
    backend.Add(code, RvsUsableDescriptor(id, more),
                end ? end : RvsOfflineBackend::kStartMs + kHourMs);
  }
  // Looks the offer up by its server code. An unknown code is recorded as a failure, and the first
  // offer is returned because the function has to give back some reference.
  RVSWrapper::SOffer& Offer(int code)
  {
    for (const auto& offer : backend.wrapper->GetOffers())
      if (offer->serverId == code)
        return *offer;
    ADD_FAILURE() << code;
    return *backend.wrapper->GetOffers().front();
  }
  RVSWrapper::COfferStates& States() { return *backend.wrapper->GetOfferStates(); }
  // Moves the server's clock, by which days are counted. The countdown of an open pop-up has its
  // own clock, set with SetClock on its timer.
  void SetClock(uint64_t ms) { backend.wrapper->GetManager()->GetUtils()->GetHelper().SetServerStamp(ms); }
  COfferPopupDelegate& Delegate() { return *COfferPopupDelegate::GetInstance(); }
  // The dialogs whose opening was asked for since the last call.
  std::vector<int> Requested()
  {
    // The ids and values are parallel lists, so they are read by the same index and cleared
    // together. Events of other kinds are thrown away too; a test can call this without using the
    // result to start from an empty record.
    std::vector<int> kinds;
    for (size_t i = 0; i < events.ids.size(); ++i)
      if (events.ids[i] == int(EUserEventType::ShowDialog))
        kinds.push_back(events.values[i]);
    events.ids.clear();
    events.values.clear();
    return kinds;
  }
  // The layout must be one of those SetUp loaded, because the resource is used without a check. A
  // name that is not under root gives whatever FindObject answers.
  L::IObject* Object(const char* layout, const char* name) const
  {
    auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(Manager()->FindResource(layout));
    return resource->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  // Walks the dialog's own button list, so it finds a button only after the dialog has been built.
  // Nodes that are no CButton are passed over; a missing name is a failure and gives null.
  CButton* Button(CBaseDialogNode& dialog, const char* name)
  {
    for (auto* node = dialog.m_buttons.head; node; node = node->next)
      if (auto* button = dynamic_cast<CButton*>(node->payload); button && std::string(button->GetName()) == name)
        return button;
    ADD_FAILURE() << name;
    return nullptr;
  }
  // Two things have to agree before a purchase goes through: the platform's connection profile and
  // the reachability answer that the wallet fixture fakes.
  void Online()
  {
    Platform::System::FixInternetConnectionProfile(
        Platform::System::ConnectionProfile{Platform::System::NetworkConnectivityLevel::InternetAccess});
    wallet.reachable = true;
  }

  // SetUp and TearDown both go through this list, so each name that is requested is also released.
  // A new layout has to be added here as well as to the written resource list.
  static constexpr const char* kLayouts[] = {"Layout2D:PopupFace", "CoinsBigPopup", "MysteryBoxPopup",
                                             "CloudbistroPopup"};
  RvsOfflineBackend backend{"offer_popups"};
  PopupStore store;
};

TEST_F(OfferPopupTest, AnOpeningWaitsWhileADialogIsOpenAndRetriesEveryThirdOfASecond)
{
  auto& popup = Dialog<COfferPopupDialog>(EDialogID::CoinsBigPopup);
  // No offer names it: nothing is queued.
  EXPECT_FALSE(popup.RequestOpen());
  EXPECT_FALSE(game->HasTimedDialog(EDialogID::CoinsBigPopup));

  AddOffer(7, Popup("CoinsBigPopup", 2));
  manager->ShowDialog(EDialogID::PrivacyPolicy, false, 0);
  ASSERT_TRUE(manager->HasOpenDialogs());
  // Asked twice while another dialog is open: both requests answer false, and the wait is
  // registered with the game instead of a ShowDialog event being sent.
  EXPECT_FALSE(popup.RequestOpen());
  EXPECT_FALSE(popup.RequestOpen());
  EXPECT_TRUE(game->HasTimedDialog(EDialogID::CoinsBigPopup));
  EXPECT_TRUE(Requested().empty());
  // 0.4 s is more than a third of a second, so a retry has come due. The privacy dialog is still
  // open, so the pop-up goes on waiting and is not asked for.
  game->Update(0.4f);
  EXPECT_TRUE(Requested().empty()) << "still blocked";

  manager->CloseDialog(EDialogID::PrivacyPolicy, true);
  manager->Update();
  ASSERT_FALSE(manager->HasOpenDialogs());
  // 0.2 s is less than 0.333 s, even with the 0.067 s that the earlier step of 0.4 s ran over. The
  // second step of 0.2 s passes the limit, and the request goes out and ends the wait.
  game->Update(0.2f);
  EXPECT_TRUE(Requested().empty()) << "a third of a second has not passed";
  game->Update(0.2f);
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::CoinsBigPopup});
  EXPECT_FALSE(game->HasTimedDialog(EDialogID::CoinsBigPopup));

  // Open: a request answers false and queues nothing.
  manager->ShowDialog(EDialogID::CoinsBigPopup, false, 0);
  ASSERT_TRUE(popup.m_bOpen);
  EXPECT_FALSE(popup.RequestOpen());
  EXPECT_FALSE(game->HasTimedDialog(EDialogID::CoinsBigPopup));
}

TEST_F(OfferPopupTest, ABuildShowsTheOfferAndStoresThatItWasShown)
{
  // The offer ends 3600000 + 61000 ms after the start, which is one hour, one minute and one
  // second. Both one-time flags are set so that the build has a boost and a day to store.
  AddOffer(7, Popup("CoinsBigPopup", 3, {{"OneTimePriorityBoost", true}, {"ShowOnceEveryDay", true}}),
           {{"Visibility", {{"Ribbon", false}}}}, RvsOfflineBackend::kStartMs + kHourMs + 61000);
  manager->ShowDialog(EDialogID::CoinsBigPopup, false, 0);
  auto& popup = Dialog<COfferPopupDialog>(EDialogID::CoinsBigPopup);
  ASSERT_TRUE(popup.m_bOpen);

  // The text shows the store's price, not the $1.99 of the descriptor.
  EXPECT_EQ(TextOf(popup.GetPriceText()), "$4.49");
  ASSERT_NE(popup.GetTimer(), nullptr);
  EXPECT_EQ(popup.GetTimer()->GetEndTime(), RvsOfflineBackend::kStartMs + kHourMs + 61000);
  // The timer is pinned to the start time, so the remaining time does not depend on how long the
  // test runs and reads exactly 01:01:01.
  popup.GetTimer()->SetClock([] { return RvsOfflineBackend::kStartMs; });
  popup.Update(0.1f);
  EXPECT_EQ(TextOf(Object("CoinsBigPopup", "Clock")), "01:01:01");
  // The priority is stored as text. The rotation reads this same value later to find which pop-up
  // comes next.
  EXPECT_EQ(GetStoredValue("LastOfferPopupShownPriority"), "3");
  RVSWrapper::SOffer& offer = Offer(7);
  EXPECT_TRUE(offer.shownThisSession);
  EXPECT_TRUE(States().GetShown(offer));
  EXPECT_TRUE(States().GetPriorityBoostUsed(offer));
  EXPECT_EQ(States().GetDayOfYearWasShown(offer), RVSWrapper::GetDayNumber(backend.wrapper->GetServerTime()));
  EXPECT_TRUE(Delegate().IsShown());
  EXPECT_EQ(popup.GetResourceListPath(), "GUI\\SpecialOffers\\ResourceLists\\DescriptorsCoinsBigPopup.res");

  // The turned text is drawn by a user object right after it; the offer
  // hides it through its metadata.
  L::IObject* ribbon = Object("CoinsBigPopup", "Ribbon");
  auto* container = dynamic_cast<L::CContainerObject*>(ribbon->GetParent());
  ASSERT_NE(container, nullptr);
  // The drawer has to follow the text directly among its siblings, so its place is checked
  // relative to the ribbon, not by a fixed index.
  const int at = container->IndexOfChild(ribbon);
  EXPECT_EQ(popup.GetRotatedTextCount(), 1u);
  EXPECT_EQ(std::string(container->GetChild(at + 1)->GetName()), "Ribbon.UserObj");
  EXPECT_FALSE(ribbon->IsVisible());

  // Closed and cleared: the drawer leaves the layout.
  const int children = container->GetChildCount();
  manager->CloseDialog(EDialogID::CoinsBigPopup, true);
  manager->Update();
  EXPECT_FALSE(popup.m_bOpen);
  EXPECT_EQ(popup.GetRotatedTextCount(), 0u);
  EXPECT_EQ(container->GetChildCount(), children - 1);
  EXPECT_TRUE(popup.GetResourceListPath().empty());
}

TEST_F(OfferPopupTest, APopupClosesWhenItsCountdownRunsOutOrAPurchaseEnds)
{
  AddOffer(7, Popup("CoinsBigPopup", 3));
  manager->ShowDialog(EDialogID::CoinsBigPopup, false, 0);
  auto& popup = Dialog<COfferPopupDialog>(EDialogID::CoinsBigPopup);
  popup.Update(0.1f);
  ASSERT_TRUE(manager->IsDialogOpen(EDialogID::CoinsBigPopup));
  ASSERT_NE(popup.GetTimer(), nullptr);
  // One millisecond past the offer's end. The change is made on this timer alone: the backend's
  // clock stays at the start, so the offer is still there when the pop-up is opened again below.
  popup.GetTimer()->SetClock([] { return RvsOfflineBackend::kStartMs + kHourMs + 1; });
  popup.Update(0.1f);
  manager->Update();
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CoinsBigPopup));

  // A purchase closes it only once the player has bought in the store.
  manager->ShowDialog(EDialogID::CoinsBigPopup, false, 0);
  ASSERT_TRUE(manager->IsDialogOpen(EDialogID::CoinsBigPopup));
  // The delegate hears that a purchase finished, but the stored state does not yet say that the
  // player bought anything, so the pop-up stays. With the flag set, the same call closes it.
  Delegate().OnPurchaseFinished(0, 0, 0, 0);
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::CoinsBigPopup));
  States().SetInAppPurchased(true);
  Delegate().OnPurchaseFinished(0, 0, 0, 0);
  manager->Update();
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CoinsBigPopup));
}

TEST_F(OfferPopupTest, AnOfferWithoutAnEndKeepsItsPopupOpenAndTheBuyButtonSellsItsProduct)
{
  AddOffer(7, Popup("CoinsBigPopup", 3), json::object(), 0);
  // AddOffer turned its end of 0 into an hour, so the end is taken away here, on the offer the
  // wrapper holds and before the pop-up is built from it.
  Offer(7).serverEndTime = 0;
  manager->ShowDialog(EDialogID::CoinsBigPopup, false, 0);
  auto& popup = Dialog<COfferPopupDialog>(EDialogID::CoinsBigPopup);
  popup.Update(0.1f);
  manager->Update();
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::CoinsBigPopup));
  // Without an end there is nothing to count down, so the clock text is hidden and the update
  // above did not take the end of 0 for one long past.
  EXPECT_FALSE(Object("CoinsBigPopup", "Clock")->IsVisible());

  // An empty profile means no connection. The same tap is made twice, and the connection alone
  // decides between the notice and the purchase.
  Platform::System::FixInternetConnectionProfile(std::nullopt);
  Tap(popup, Button(popup, "Buy"));
  EXPECT_TRUE(store.bought.empty()) << "offline";
  EXPECT_EQ(wallet.noInternetShown, 1);
  Online();
  Tap(popup, Button(popup, "Buy"));
  EXPECT_EQ(store.bought, std::vector<std::string>{"product7"});

  Tap(popup, Button(popup, "Close"));
  manager->Update();
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CoinsBigPopup));
}

TEST_F(OfferPopupTest, TheBestPassTakesTheLowestPriorityNotShownYet)
{
  AddOffer(1, Popup("CoinsSmallPopup", 4, {{"ShowOnceOnEntranceToMainMenu", true}}));
  AddOffer(2, Popup("CoinsBigPopup", 2, {{"ShowOnceOnEntranceToMainMenu", true}}));
  AddOffer(3, Popup("GemsBigPopup", 1));
  // Entering the map wants ShowOnceOnEntranceToMainMenu.
  Delegate().TryShowOfferPopup(false);
  // Priority 1 would win, but that pop-up lacks the entrance flag and is passed over on entering
  // the map. Of the two flagged ones, 2 goes before 4.
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::CoinsBigPopup});

  States().SetShown(Offer(2), true);
  // With true the entrance flag is not asked for. Offer 2 is now marked shown, which leaves
  // priorities 4 and 1, and 1 wins.
  Delegate().TryShowOfferPopup(true);
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::GemsBigPopup});

  // Once a pop-up was shown, logins and removals show nothing, the map may.
  Delegate().SetShown(true);
  Delegate().OnLoginSucceeded();
  EXPECT_TRUE(Requested().empty());
  // Entering the map still works after the shown flag is set. Offer 2 is marked shown and offer 3
  // has no entrance flag, so priority 4 is what remains.
  Delegate().TryShowOfferPopup(false);
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::CoinsSmallPopup});
}

TEST_F(OfferPopupTest, TheRotationTakesTheNextPriorityAfterTheStoredOneAndWraps)
{
  AddOffer(1, Popup("CoinsSmallPopup", 5));
  AddOffer(2, Popup("CoinsBigPopup", 1));
  AddOffer(3, Popup("GemsBigPopup", 3));
  // With all offers marked shown, the best pass finds nothing and the choice falls to the
  // rotation.
  for (int code : {1, 2, 3})
    States().SetShown(Offer(code), true);
  const struct {
    const char* stored;
    int shown;
  } cases[] = {{"3", EDialogID::CoinsSmallPopup},
               {"5", EDialogID::CoinsBigPopup},
               {"abc", EDialogID::CoinsBigPopup},
               {"1", EDialogID::GemsBigPopup}};
  for (const auto& c : cases) {
    SetStoredValue("LastOfferPopupShownPriority", c.stored);
    Delegate().TryShowOfferPopup(true);
    EXPECT_EQ(Requested(), std::vector<int>{c.shown}) << c.stored;
  }

  // A ShowOncePerSession pop-up seen in this run leaves the rotation.
  AddOffer(4, Popup("GemsSmallPopup", 4, {{"ShowOncePerSession", true}}));
  States().SetShown(Offer(4), true);
  // Priority 4 lies between the stored 3 and the 5 that followed it before, so it is next. Once it
  // has been seen in this session the rotation skips it and gives 5 again.
  SetStoredValue("LastOfferPopupShownPriority", "3");
  Delegate().TryShowOfferPopup(true);
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::GemsSmallPopup});
  Offer(4).shownThisSession = true;
  Delegate().TryShowOfferPopup(true);
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::CoinsSmallPopup});
  // The best pass still takes it when it is not marked shown.
  States().SetShown(Offer(4), false);
  Delegate().TryShowOfferPopup(true);
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::GemsSmallPopup});
}

TEST_F(OfferPopupTest, AShownTodayPopupWaitsForTheNextServerDay)
{
  // The offer lasts three days, so it has not ended when the clock is moved to the next day and
  // only the day check can hold it back.
  AddOffer(1, Popup("CoinsBigPopup", 1, {{"ShowOnceEveryDay", true}}), json::object(),
           RvsOfflineBackend::kStartMs + 3 * 24 * kHourMs);
  States().SetDayOfYearWasShown(Offer(1), RVSWrapper::GetDayNumber(backend.wrapper->GetServerTime()));
  Delegate().TryShowOfferPopup(true);
  EXPECT_TRUE(Requested().empty());
  // The day changes at midnight of the server clock.
  const uint64_t day = 86400000;
  // The division drops the part of the day already gone, and adding one gives the first
  // millisecond of the next day. The test therefore works at whatever hour the start time falls.
  SetClock((RvsOfflineBackend::kStartMs / day + 1) * day);
  Delegate().TryShowOfferPopup(true);
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::CoinsBigPopup});
}

TEST_F(OfferPopupTest, ARemovedOfferIsForgottenAndNeverShownOnItsWayOut)
{
  AddOffer(1, Popup("CoinsBigPopup", 1));
  AddOffer(2, Popup("GemsBigPopup", 2));
  States().SetShown(Offer(1), true);
  manager->ShowDialog(EDialogID::PrivacyPolicy, false, 0);
  // The open privacy dialog makes this request wait, so the offer is removed while its pop-up is
  // still registered with the game.
  Dialog<COfferPopupDialog>(EDialogID::CoinsBigPopup).RequestOpen();
  ASSERT_TRUE(game->HasTimedDialog(EDialogID::CoinsBigPopup));
  manager->CloseDialog(EDialogID::PrivacyPolicy, true);
  manager->Update();
  // Drops the requests made so far, so that what is read after the removal comes from the removal
  // alone.
  Requested();

  backend.Remove(1, "Offer1");
  EXPECT_FALSE(game->HasTimedDialog(EDialogID::CoinsBigPopup));
  // The removal makes the delegate choose again. Offer 1 is leaving and is not a candidate, so the
  // pop-up of offer 2 is asked for.
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::GemsBigPopup});
  EXPECT_EQ(backend.wrapper->GetOffers().size(), 1u);
}

TEST_F(OfferPopupTest, ALogoutClearsTheShownFlagOnlyWhileNoPopupIsOpen)
{
  AddOffer(1, Popup("CoinsBigPopup", 1));
  manager->ShowDialog(EDialogID::CoinsBigPopup, false, 0);
  ASSERT_TRUE(Delegate().IsShown());
  Delegate().OnLogoutSucceeded();
  EXPECT_TRUE(Delegate().IsShown());
  manager->CloseDialog(EDialogID::CoinsBigPopup, true);
  manager->Update();
  Delegate().OnLogoutSucceeded();
  EXPECT_FALSE(Delegate().IsShown());
}

TEST_F(OfferPopupTest, TheStoreListingIsAskedForOnceAllOffersArrived)
{
  // No offer was added in this test, so an empty list also counts as complete and the store is
  // asked once.
  RequestStoreListingWhenOffersReady();
  manager->Update();
  EXPECT_EQ(store.listings, 1);
}

TEST_F(OfferPopupTest, AWaitingLootBoxOpensItsPopupWithTheNotice)
{
  AddOffer(1, Popup("CoinsBigPopup", 1));
  AddOffer(2, Popup("MysteryBoxPopup", 2), {{"ID", "Lootbox"}});
  // This save value marks the loot box notice as due. It makes the delegate prefer the loot box
  // over the coins pop-up, whose priority of 1 is the lower one.
  data->lootBoxIntroDue = 1;
  manager->ShowDialog(EDialogID::PrivacyPolicy, false, 0);
  Dialog<COfferPopupDialog>(EDialogID::CoinsBigPopup).RequestOpen();
  Delegate().TryShowOfferPopup(true);
  auto& lootbox = Dialog<CLootboxPopupDialog>(EDialogID::MysteryBoxPopup);
  // The other pop-up's wait is dropped; the loot box waits in its place.
  EXPECT_FALSE(game->HasTimedDialog(EDialogID::CoinsBigPopup));
  EXPECT_TRUE(game->HasTimedDialog(EDialogID::MysteryBoxPopup));
  EXPECT_TRUE(lootbox.IsNotifying());
  EXPECT_FALSE(lootbox.StoresPriority());

  // Cancelling the wait resets the flags.
  game->RemoveTimedDialog(EDialogID::MysteryBoxPopup);
  EXPECT_FALSE(lootbox.IsNotifying());
  EXPECT_TRUE(lootbox.StoresPriority());

  manager->CloseDialog(EDialogID::PrivacyPolicy, true);
  manager->Update();
  // A value that no offer here has as its priority. If opening the pop-up stored its own priority,
  // 2 would stand here afterwards.
  SetStoredValue("LastOfferPopupShownPriority", "9");
  Delegate().TryShowOfferPopup(true);
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::MysteryBoxPopup});
  manager->ShowDialog(EDialogID::MysteryBoxPopup, false, 0);
  ASSERT_TRUE(lootbox.m_bOpen);
  EXPECT_EQ(events.Count(int(EUserEventType::ShowNotification)), 1);
  // Opening uses the notice up; the cleared value keeps it from being due again at the next
  // choice.
  EXPECT_EQ(data->lootBoxIntroDue, 0);
  EXPECT_EQ(GetStoredValue("LastOfferPopupShownPriority"), "9") << "the notice's opening keeps the rotation";

  Tap(lootbox, Button(lootbox, "Help"));
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::LootBoxDisclosure});
}

class PromoPopupTest : public OfferPopupTest {
protected:
  // The offer carries its link under winstore, the key the descriptor reads for the promotion. The
  // dialog must be open afterwards, or a test could not tap its buttons.
  void Open(const std::string& link = "https://promo.example.test/get")
  {
    AddOffer(1, Popup("CloudbistroPopup", 1), {{"AppPromotion", {{"WebLink", {{"winstore", link}}}}}});
    manager->ShowDialog(EDialogID::CloudbistroPopup, false, 0);
    ASSERT_TRUE(manager->IsDialogOpen(EDialogID::CloudbistroPopup));
  }
  CCBPromoPopupDialog& Promo() { return Dialog<CCBPromoPopupDialog>(EDialogID::CloudbistroPopup); }
};

TEST_F(PromoPopupTest, GetNowOpensTheLinkAndTheHudButtonsComeBack)
{
  Open();
  EXPECT_EQ(HudState(ButtonAddCoins), Hidden);
  EXPECT_EQ(HudState(ButtonAddGems), Hidden);
  // The log is cleared after opening, so a line found below was written by the tap.
  HUDTest::LoggedLines().clear();
  Tap(Promo(), Button(Promo(), "GetNow"));
  manager->Update();
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CloudbistroPopup));
  EXPECT_TRUE(std::any_of(HUDTest::LoggedLines().begin(), HUDTest::LoggedLines().end(), [](const std::string& line) {
    return line.find("OpenUrl: https://promo.example.test/get") != std::string::npos;
  }));
  EXPECT_EQ(HudState(ButtonAddCoins), Available);
  EXPECT_EQ(HudState(ButtonAddGems), Available);
}

// Offline the link is not opened: the game's no-internet notice is asked
// for, and the pop-up stays to be taken up again.
TEST_F(PromoPopupTest, GetNowOfflineAsksForTheNoInternetNoticeAndThePopupStays)
{
  Open();
  Platform::System::FixInternetConnectionProfile(std::nullopt);
  HUDTest::LoggedLines().clear();
  // Empties the event record before the tap, so that the request for the notice is the single one
  // expected below.
  Requested();
  Tap(Promo(), Button(Promo(), "GetNow"));
  manager->Update();
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::CloudbistroPopup));
  EXPECT_EQ(Requested(), std::vector<int>{EDialogID::NoInternet});
  EXPECT_TRUE(std::none_of(HUDTest::LoggedLines().begin(), HUDTest::LoggedLines().end(),
                           [](const std::string& line) { return line.find("OpenUrl: ") != std::string::npos; }));
}

// The backend names the link: only a web page over https reaches the
// launcher; the pop-up closes either way.
struct SPromoLinkCase {
  const char* link;
  bool opened;
};

// GoogleTest finds this by the argument's type and uses it to print the parameter. Without it a
// case would be shown as raw bytes, which include the pointer and not the link's text.
void PrintTo(const SPromoLinkCase& c, std::ostream* out)
{
  *out << '"' << c.link << '"';
}

class PromoPopupLinkTest : public PromoPopupTest, public ::testing::WithParamInterface<SPromoLinkCase> {};

TEST_P(PromoPopupLinkTest, GetNowOpensOnlyAnHttpsLink)
{
  Open(GetParam().link);
  HUDTest::LoggedLines().clear();
  Tap(Promo(), Button(Promo(), "GetNow"));
  manager->Update();
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CloudbistroPopup));
  // Counts the launches instead of looking for one, so a link that was opened twice would also
  // fail.
  const auto opened = std::count_if(HUDTest::LoggedLines().begin(), HUDTest::LoggedLines().end(),
                                    [](const std::string& line) { return line.find("OpenUrl: ") != std::string::npos; });
  EXPECT_EQ(opened, GetParam().opened ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Links, PromoPopupLinkTest,
                         ::testing::Values(SPromoLinkCase{"https://promo.example.test/get", true},
                                           SPromoLinkCase{"http://promo.example.test/get", false},
                                           SPromoLinkCase{"HTTPS://promo.example.test/get", false},
                                           SPromoLinkCase{"ms-windows-store://pdp/?ProductId=x", false},
                                           SPromoLinkCase{"file:///etc/passwd", false},
                                           SPromoLinkCase{" https://promo.example.test/get", false},
                                           SPromoLinkCase{"--help", false}));

TEST_F(PromoPopupTest, DeclineClosesOnceTheStopAnimationEndsWhileTheRestFades)
{
  Open();
  Tap(Promo(), Button(Promo(), "Decline"));
  // The tap starts the closing but does not finish it: the dialog stays open while the chef plays
  // Stop and the other objects fade in FadeGroup.
  EXPECT_TRUE(Promo().IsDeclining());
  ASSERT_NE(Promo().GetGlow(), nullptr);
  const CGlowHelper::SFadeGroup* group = Promo().GetGlow()->FindFadeGroup("FadeGroup");
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->active);
  EXPECT_GE(group->items.size(), 3u) << "the pitch, the back and the two buttons";
  Promo().Update(0.2f);
  manager->Update();
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::CloudbistroPopup)) << "Stop still plays";
  // Five more steps bring the total to 1.2 s, well beyond the 0.5 given to Stop, so the end of the
  // animation closes the dialog.
  for (int i = 0; i < 5; ++i)
    Promo().Update(0.2f);
  manager->Update();
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CloudbistroPopup));
}

TEST_F(PromoPopupTest, AHudTheShopHoldsKeepsItsButtons)
{
  // Locked before the pop-up opens, so opening does not hide the coins button, and closing has
  // nothing to bring back.
  hud->SetButtonsLocked(true);
  Open();
  EXPECT_EQ(HudState(ButtonAddCoins), Available);
  manager->CloseDialog(EDialogID::CloudbistroPopup, true);
  manager->Update();
  EXPECT_EQ(HudState(ButtonAddCoins), Available);
  hud->SetButtonsLocked(false);
}

} // namespace
