// The enter-shop prompt and the merchandise dialog over a real dialog
// manager, their layouts written by the layout writer.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "Platform/System/Connectivity.h"
#include "Platform/System/UrlLauncher.h"
#include "Src/Dialogs/Shop/ovEnterShopDialog.h"
#include "Src/Dialogs/Shop/ovMerchandiseDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/ovOffersManager.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/RvsWrapperSupport.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using namespace WalletDialogsSupport;

// Describes one child of a dialog layout. The given property carries the part name by which the
// dialog recognizes the object, and each dialog uses a property of its own. Type 3 is a nested
// layout and therefore also needs a record naming the face to show; sprites go without one.
Tools::SLayoutObject PromptPart(const char* property, const char* type, int typeId, const char* name,
                                const char* part, const char* offset)
{
  Tools::SLayoutObject object =
      ButtonLayouts::Child(type, typeId, name,
                           {{"Offset", "Vector2", offset}, {"Size", "Vector2", "0.3;0.15"}, {property, "string", part}});
  if (typeId == 3)
    object.record = Tools::AssetRecord("Layout2D:WalletFace");
  return object;
}

class ShopPromptsTest : public WalletDialogsFixture {
protected:
  // The property names differ between the two dialogs, so a part written under the wrong one would
  // not be found.
  static constexpr const char* kEnterPart = "UI_EnterShopScreenPart";
  static constexpr const char* kMerchPart = "UI_MerchandiseScreenPart";
  // The ribbon parts in the order of the merchandise layout.
  static constexpr const char* kRibbonParts[] = {"GreenBar", "OrangeBar",  "New_Arrivals", "Free_Shipping",
                                                 "Sale",     "30_Percent", "50_Percent",   "Limited_Time_Offer"};

  void SetUp() override
  {
    WalletDialogsFixture::SetUp();
    // The base SetUp has to run first, since it prepares the game and the face that the nested
    // buttons refer to. The enter-shop layout gets one object for each currency, the sale sticker
    // and the two buttons.
    Write("EnterShop", {PromptPart(kEnterPart, "Sprite2D", 1, "Coins", "Coins", "0;0.2"),
                        PromptPart(kEnterPart, "Sprite2D", 1, "Gems", "Gems", "0;0.2"),
                        PromptPart(kEnterPart, "Sprite2D", 1, "Sticker", "Sale_Sticker", "0.3;0.3"),
                        PromptPart(kEnterPart, "Layout2D", 3, "No", "Button_No", "-0.3;-0.3"),
                        PromptPart(kEnterPart, "Layout2D", 3, "Enter", "Button_EnterShop", "0.3;-0.3")});
    std::vector<Tools::SLayoutObject> merchandise;
    for (const char* part : kRibbonParts)
      merchandise.push_back(PromptPart(kMerchPart, "Sprite2D", 1, part, part, "0;0.5"));
    merchandise.push_back(PromptPart(kMerchPart, "Layout2D", 3, "Close", "Button_Close", "0.8;0.8"));
    merchandise.push_back(PromptPart(kMerchPart, "Layout2D", 3, "Visit", "Button_Visit", "0;-0.5"));
    Write("Merchandise", merchandise);
    std::ofstream(TestDir() + "/ShopPrompts.res") << "<R><Layout2D Name='EnterShop' FileName='EnterShop'/>"
                                                     "<Layout2D Name='Merchandise' FileName='Merchandise'/></R>";
    Manager()->AddResourceList("ShopPrompts.res", nullptr);
    for (const char* name : {"EnterShop", "Merchandise"}) {
      // The resource must be known from the list before it can be found, and it is loaded here by
      // hand so that the dialog finds a finished layout. The Request is paired with the Release in
      // TearDown.
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      ASSERT_NE(resource, nullptr) << name;
      resource->BeginLoad();
      resource->EndLoad();
      Ulmara::CResourceManager::Request(resource, false);
    }
    // The tests work with the manager's own dialog objects. Their layout is set directly, so it
    // has to be in place before the first ShowDialog.
    enter = &Dialog<CEnterShopDialog>(EDialogID::EnterShop);
    enter->m_pLayoutResource = Manager()->FindResource("EnterShop");
    merch = &Dialog<CMerchandiseDialog>(EDialogID::Merchandise);
    merch->m_pLayoutResource = Manager()->FindResource("Merchandise");
  }
  void TearDown() override
  {
    // The dialogs hold pointers to the layout resources, so the managers and the game go first and
    // the layouts are released and unloaded after them. The game may be null if SetUp ended early.
    if (game)
      game->ReleaseManagers();
    game.reset();
    Platform::System::UnfixInternetConnectionProfile();
    // SetUp can stop at a failed assertion before a layout is registered, so each one is looked up
    // again and skipped when it is not there.
    for (const char* name : {"EnterShop", "Merchandise"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name)) {
        Ulmara::CResourceManager::Release(resource, false);
        resource->Unload();
      }
    WalletDialogsFixture::TearDown();
  }
  // Gathers the names of the visible objects over all ribbon lists. A set makes the order, and an
  // object standing in more than one list, irrelevant to the comparison.
  std::set<std::string> ShownRibbonParts() const
  {
    std::set<std::string> shown;
    for (int list = 0; list < CMerchandiseDialog::kRibbonLists; ++list)
      for (IObject* object : merch->GetRibbon(list))
        if (object->IsVisible())
          shown.insert(object->GetName());
    return shown;
  }

  CEnterShopDialog* enter = nullptr;
  CMerchandiseDialog* merch = nullptr;
};

TEST_F(ShopPromptsTest, TheEnterShopPromptNamesTheShortCurrencyAndTriggersTheOffers)
{
  // The offer waits for the event EnterShopDialogDisplayed and is given a time one hour (3600000
  // ms) after the backend's clock. It is in place before the prompt opens, so showing the prompt
  // can trigger it.
  RvsOfflineBackend backend("enter_shop");
  backend.Add(1, RvsUsableDescriptor("Timed", {{"InGameTrigger", {{"Event", "EnterShopDialogDisplayed"}}},
                                              {"InGameTimer", {{"OfferDurationInHours", 2}}}}),
              backend.clockMs + 3600000);
  const struct {
    unsigned coins, gems;
    int mode;
  } cases[] = {{1000000000u, 0, CEnterShopDialog::CoinsShort}, {0, 1000000000u, CEnterShopDialog::GemsShort}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // This is more than a check: a price that cannot be paid records which currency is short, and
    // the prompt reads that record when it is shown. Without the call the first case would come up
    // in the gems mode.
    EXPECT_FALSE(game->CanAfford(c.coins, c.gems));
    manager->ShowDialog(EDialogID::EnterShop, false, 0);
    ASSERT_TRUE(manager->IsTopDialog(EDialogID::EnterShop));
    EXPECT_EQ(enter->GetMode(), c.mode);
    EXPECT_FALSE(enter->ShowsSale()) << "no coins sale runs";
    EXPECT_TRUE(backend.wrapper->GetOffers().front()->triggered);
    // No closes the prompt; the other button opens the shop in its place.
    ASSERT_NE(enter->GetNoButton(), nullptr);
    ASSERT_NE(enter->GetEnterShopButton(), nullptr);
    EXPECT_EQ(enter->GetNoButton()->m_iEventId, int(EUserEventType::CloseDialog));
    // The button opens the shop by an event with an argument, so the event id alone is not enough.
    // The argument has to be a dialog argument that names the shop.
    CButtonNode& shop = *enter->GetEnterShopButton();
    EXPECT_EQ(shop.m_iEventId, int(EUserEventType::ShowDialog));
    const auto* arg = dynamic_cast<const CDialogArg*>(shop.m_pEventArg);
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(arg->m_iDialogId, EDialogID::Shop);
    EXPECT_FALSE(arg->m_bFlag);
    // Closing also clears both shortages. A leftover coins shortage would otherwise join the gems
    // shortage of the second case.
    manager->CloseDialog(EDialogID::EnterShop, true);
    EXPECT_FALSE(manager->IsDialogOpen(EDialogID::EnterShop));
    // Closing answers the shortage: the next prompt starts from none.
    EXPECT_FALSE(game->IsShortOfCoins());
    EXPECT_FALSE(game->IsShortOfGems());
  }
  // Both short, or none named: the prompt asks for gems.
  for (bool both : {true, false}) {
    SCOPED_TRACE(both);
    // Sets the record directly, because the CanAfford calls above name one currency at a time.
    // Both flags set and both flags clear lead to the same mode.
    game->SetShortage(both, both);
    manager->ShowDialog(EDialogID::EnterShop, false, 0);
    ASSERT_TRUE(manager->IsTopDialog(EDialogID::EnterShop));
    EXPECT_EQ(enter->GetMode(), CEnterShopDialog::GemsShort);
    manager->CloseDialog(EDialogID::EnterShop, true);
  }
}

TEST_F(ShopPromptsTest, RibbonsOneToSixShowTheirPartsAndOtherNumbersNone)
{
  const std::set<std::string> none;
  // Ribbons 5 and 6 are sums of simpler ones: 5 shows the parts of 2 and 3 together, and 6 those
  // of 2 and 4. The numbers 0, 7 and -1 lie outside the range on both sides and must clear what
  // the ribbon before them showed, as when 7 follows 6.
  const struct {
    int32_t number;
    std::set<std::string> shown;
  } cases[] = {{0, none},
               {1, {"GreenBar", "New_Arrivals"}},
               {2, {"GreenBar", "Free_Shipping"}},
               {3, {"OrangeBar", "Sale", "30_Percent"}},
               {4, {"OrangeBar", "Sale", "50_Percent"}},
               {5, {"GreenBar", "OrangeBar", "Free_Shipping", "Sale", "30_Percent"}},
               {6, {"GreenBar", "OrangeBar", "Free_Shipping", "Sale", "50_Percent"}},
               {7, none},
               {-1, none}};
  // The dialog is opened once and stays open for all cases, so each one also proves that the parts
  // of the previous ribbon are hidden again.
  manager->ShowDialog(EDialogID::Merchandise, false, 0);
  ASSERT_TRUE(manager->IsTopDialog(EDialogID::Merchandise));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    *game->GetSaveData()->Word(CMerchandiseDialog::kRibbonWord) = c.number;
    // The offers' refresh redraws the ribbon of an open dialog.
    game->GetDispatcher()->Send(int(EUserEventType::OffersRefresh));
    EXPECT_EQ(ShownRibbonParts(), c.shown);
  }
}

TEST_F(ShopPromptsTest, VisitWithoutInternetOpensTheNoInternetDialogUnlessAWalletDialogIsOnTop)
{
  // Without a connection profile the Visit button takes the offline path and asks the wallet host
  // for the notice, in the form without a callback.
  Platform::System::FixInternetConnectionProfile(std::nullopt);
  manager->ShowDialog(EDialogID::Merchandise, false, 0);
  ASSERT_NE(merch->GetVisitButton(), nullptr);
  Tap(*merch, merch->GetVisitButton());
  EXPECT_EQ(wallet.noInternetShown, 1);
  EXPECT_EQ(wallet.withCallback, 0);
  // From here on the wallet host reports its own notice as the active dialog. The second tap must
  // not stack another one, so the count stays at 1.
  wallet.activeDialog = EDialogID::CurrencyNoInternet;
  Tap(*merch, merch->GetVisitButton());
  EXPECT_EQ(wallet.noInternetShown, 1);
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::Merchandise)) << "Visit leaves the dialog open";
  Tap(*merch, merch->GetCloseButton());
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::Merchandise));
}

// With the real offers manager, so that a running coins sale marks the
// prompt.
class ShopPromptsSaleTest : public ShopPromptsTest {
protected:
  // Puts the real offers manager into the game in place of the one the base fixture would use. The
  // game receives the object, and the pointer kept here lets the tests apply offers to it.
  void AddParts(SGameParts& parts) override
  {
    parts.offers = [this](CGameData& g) -> IOffersManager* { return offers = new COffersManager(&g); };
  }
  void RunSale(const char* text)
  {
    // The parsed document lives only for this call, and the manager is handed a pointer to it.
    const nlohmann::json root = nlohmann::json::parse(text);
    offers->ApplyOffers(&root, 30, 0, 1);
  }

  COffersManager* offers = nullptr;
};

TEST_F(ShopPromptsSaleTest, ACoinsSaleMarksThePromptWhicheverCurrencyIsShort)
{
  ASSERT_NE(offers, nullptr);
  // The first offer leaves the coins bonus off and the second turns it on. The sticker must follow
  // in both directions, so the case without a sale comes first and the sale replaces it in the
  // same running game.
  const struct {
    const char* offer;
    bool sale;
  } sales[] = {{R"({"env": -1})", false}, {R"({"hprice": 1})", true}};
  for (const auto& sale : sales) {
    RunSale(sale.offer);
    ASSERT_EQ(offers->HasCoinsBonusOffer(), sale.sale) << sale.offer;
    // The sticker depends on the sale alone: it is expected for a shortage of gems just as for one
    // of coins, while the mode still names the currency that is short.
    for (const bool coinsShort : {true, false}) {
      SCOPED_TRACE(std::string(sale.offer) + (coinsShort ? " coins short" : " gems short"));
      // The other price is 0 and can be paid, so a single shortage is recorded in each round.
      EXPECT_FALSE(game->CanAfford(coinsShort ? 1000000000u : 0u, coinsShort ? 0u : 1000000000u));
      manager->ShowDialog(EDialogID::EnterShop, false, 0);
      ASSERT_TRUE(manager->IsTopDialog(EDialogID::EnterShop));
      EXPECT_EQ(enter->GetMode(), coinsShort ? CEnterShopDialog::CoinsShort : CEnterShopDialog::GemsShort);
      EXPECT_EQ(enter->ShowsSale(), sale.sale);
      manager->CloseDialog(EDialogID::EnterShop, true);
    }
  }
}

// The demo's prompts, read from the content sources with their nested
// button faces, and the shop page's address from the game configuration.
class DemoShopPromptsTest : public ShopPromptsTest {
protected:
  static constexpr const char* kPage = "https://merchandise.example.test/shop";

  // The base SetUp builds the dialogs on small written layouts; this one then swaps the demo's
  // files in underneath. The nested faces are registered and loaded before the layouts, which need
  // them for their buttons.
  void SetUp() override
  {
    ShopPromptsTest::SetUp();
    const std::string demo = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";
    std::string list = "<R>";
    for (const char* face : {"EnterShopNoButton", "EnterShopGoButton", "MerchandiseVisitButton", "MenuCloseButton"}) {
      Copy(demo, face);
      list += std::string("<Layout2D Name='Layout2D:") + face + "' FileName='" + face + "'/>";
    }
    // The close button's file is registered under a second, dotted name, and that is the entry
    // loaded below.
    list += "<Layout2D Name='Layout2D:Menu.CloseButton' FileName='MenuCloseButton'/>";
    std::ofstream(TestDir() + "/DemoShopPrompts.res") << list << "</R>";
    Manager()->AddResourceList("DemoShopPrompts.res", nullptr);
    for (const char* face : {"Layout2D:EnterShopNoButton", "Layout2D:EnterShopGoButton",
                             "Layout2D:MerchandiseVisitButton", "Layout2D:Menu.CloseButton"}) {
      Ulmara::CResourceBase* nested = Manager()->FindResource(face);
      ASSERT_NE(nested, nullptr) << face;
      nested->BeginLoad();
      nested->EndLoad();
      // Remembers just the faces that were loaded, so TearDown unloads these and no others even
      // after an early stop.
      m_faces.push_back(nested);
    }
    for (const char* name : {"EnterShop", "Merchandise"}) {
      Ulmara::CResourceBase* layout = Manager()->FindResource(name);
      // The resource object is kept and only its content replaced. The dialogs point to this
      // object, so unloading, overwriting the file and loading again leaves their pointers valid.
      layout->Unload();
      Copy(demo, name);
      layout->BeginLoad();
      layout->EndLoad();
      EXPECT_TRUE(layout->IsLoaded()) << name;
    }
    Tools::GameConfigXml config;
    // The page address comes from a root attribute of the game configuration, under the setting
    // name that the dialog itself defines.
    config.rootAttributes = {{CMerchandiseDialog::kPageSetting, kPage}};
    SetConfig(config);
    // With this opener set, the tests learn of an opened page from the log, where Opened counts
    // it. TearDown takes the setting back.
    Platform::System::SetUrlOpener(std::string());
  }
  void TearDown() override
  {
    Platform::System::SetUrlOpener(std::nullopt);
    // Open dialogs still use the faces, so they are closed before the faces are unloaded. The base
    // TearDown then drops the game and the two layouts.
    if (manager)
      manager->CloseAllDialogs(true, true);
    for (Ulmara::CResourceBase* face : m_faces)
      face->Unload();
    ShopPromptsTest::TearDown();
  }
  void Copy(const std::string& from, const char* name)
  {
    std::ifstream in(from + name + ".2dl");
    ASSERT_TRUE(in.good()) << name;
    std::ofstream(TestDir() + "/" + name + ".2dl") << std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts the log lines that begin with the opening mark and the given address; rfind from
  // position 0 compares the start of the line only. An empty address matches an opening of
  // whatever page.
  static int Opened(const std::string& page)
  {
    int opened = 0;
    for (const std::string& line : HUDTest::LoggedLines())
      opened += line.rfind("OpenUrl: " + page, 0) == 0;
    return opened;
  }

private:
  std::vector<Ulmara::CResourceBase*> m_faces;
};

TEST_F(DemoShopPromptsTest, TheDemoPromptHasBothButtonsAndBothShortages)
{
  // The gems price cannot be paid and records the shortage that the prompt shows.
  EXPECT_FALSE(game->CanAfford(0, 1000000000u));
  manager->ShowDialog(EDialogID::EnterShop, false, 0);
  ASSERT_TRUE(manager->IsTopDialog(EDialogID::EnterShop));
  EXPECT_EQ(enter->GetMode(), CEnterShopDialog::GemsShort);
  ASSERT_NE(enter->GetNoButton(), nullptr);
  ASSERT_NE(enter->GetEnterShopButton(), nullptr);
  EXPECT_EQ(enter->GetNoButton()->m_iEventId, int(EUserEventType::CloseDialog));
  // The shop button shows the face of its set.
  ASSERT_NE(enter->GetEnterShopButton()->m_pCurrentSet, nullptr);
  EXPECT_EQ(enter->GetEnterShopButton()->m_pCurrentSet->id, 1);
}

TEST_F(DemoShopPromptsTest, TheDemoRibbonsFollowTheRecordAndVisitOpensTheConfiguredPage)
{
  manager->ShowDialog(EDialogID::Merchandise, false, 0);
  ASSERT_TRUE(manager->IsTopDialog(EDialogID::Merchandise));
  ASSERT_NE(merch->GetVisitButton(), nullptr);
  ASSERT_NE(merch->GetCloseButton(), nullptr);
  EXPECT_TRUE(merch->GetVisitButton()->m_bTitlePresent);
  // The cases go from five parts to two to none, so a part left over from the case before would be
  // noticed. The names are those of the objects in the demo's layout, which differ from the
  // written one in places, as FreeShipping does from Free_Shipping.
  const struct {
    int32_t number;
    std::set<std::string> shown;
  } cases[] = {{5, {"GreenBar", "OrangeBar", "FreeShipping", "Sale", "30Percent"}},
               {1, {"GreenBar", "NewArrivals"}},
               {7, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    *game->GetSaveData()->Word(CMerchandiseDialog::kRibbonWord) = c.number;
    // The map's merchandise button asks the manager to refresh the dialog.
    manager->RefreshMerchandise();
    EXPECT_EQ(ShownRibbonParts(), c.shown);
  }

  // Online the configured page opens and the dialog stays; only web pages go.
  Platform::System::FixInternetConnectionProfile(
      Platform::System::ConnectionProfile{Platform::System::NetworkConnectivityLevel::InternetAccess});
  // Emptying the log first makes the count stand for this tap alone.
  HUDTest::LoggedLines().clear();
  Tap(*merch, merch->GetVisitButton());
  EXPECT_EQ(Opened(kPage), 1);
  EXPECT_EQ(wallet.noInternetShown, 0);
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::Merchandise));
  // The configuration changes while the dialog stays open, and the next tap already follows it. An
  // address with the file scheme is no web page, so not a single opening may appear in the log.
  Tools::GameConfigXml config;
  config.rootAttributes = {{CMerchandiseDialog::kPageSetting, "file:///etc/passwd"}};
  SetConfig(config);
  HUDTest::LoggedLines().clear();
  Tap(*merch, merch->GetVisitButton());
  EXPECT_EQ(Opened(""), 0);
}

} // namespace
