// The enter-shop prompt and the merchandise dialog over a real dialog
// manager, their layouts written by the layout writer.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "Platform/System/Connectivity.h"
#include "Src/Dialogs/ovEnterShopDialog.h"
#include "Src/Dialogs/ovMerchandiseDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/RvsWrapperSupport.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using namespace WalletDialogsSupport;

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
  static constexpr const char* kEnterPart = "UI_EnterShopScreenPart";
  static constexpr const char* kMerchPart = "UI_MerchandiseScreenPart";
  // The ribbon parts in the order of the merchandise layout.
  static constexpr const char* kRibbonParts[] = {"GreenBar", "OrangeBar",  "New_Arrivals", "Free_Shipping",
                                                 "Sale",     "30_Percent", "50_Percent",   "Limited_Time_Offer"};

  void SetUp() override
  {
    WalletDialogsFixture::SetUp();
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
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      ASSERT_NE(resource, nullptr) << name;
      resource->BeginLoad();
      resource->EndLoad();
      Ulmara::CResourceManager::Request(resource, false);
    }
    enter = &Dialog<CEnterShopDialog>(EDialogID::EnterShop);
    enter->m_pLayoutResource = Manager()->FindResource("EnterShop");
    merch = &Dialog<CMerchandiseDialog>(EDialogID::Merchandise);
    merch->m_pLayoutResource = Manager()->FindResource("Merchandise");
  }
  void TearDown() override
  {
    if (game)
      game->ReleaseManagers();
    game.reset();
    Platform::System::UnfixInternetConnectionProfile();
    for (const char* name : {"EnterShop", "Merchandise"})
      if (Ulmara::CResourceBase* resource = Manager()->FindResource(name)) {
        Ulmara::CResourceManager::Release(resource, false);
        resource->Unload();
      }
    WalletDialogsFixture::TearDown();
  }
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
    CButtonNode& shop = *enter->GetEnterShopButton();
    EXPECT_EQ(shop.m_iEventId, int(EUserEventType::ShowDialog));
    const auto* arg = dynamic_cast<const CDialogArg*>(shop.m_pEventArg);
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(arg->m_iDialogId, EDialogID::Shop);
    EXPECT_FALSE(arg->m_bFlag);
    manager->CloseDialog(EDialogID::EnterShop, true);
    EXPECT_FALSE(manager->IsDialogOpen(EDialogID::EnterShop));
    // Closing answers the shortage: the next prompt starts from none.
    EXPECT_FALSE(game->IsShortOfCoins());
    EXPECT_FALSE(game->IsShortOfGems());
  }
}

TEST_F(ShopPromptsTest, RibbonsOneToSixShowTheirPartsAndOtherNumbersNone)
{
  const std::set<std::string> none;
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
  Platform::System::FixInternetConnectionProfile(std::nullopt);
  manager->ShowDialog(EDialogID::Merchandise, false, 0);
  ASSERT_NE(merch->GetVisitButton(), nullptr);
  Tap(*merch, merch->GetVisitButton());
  EXPECT_EQ(wallet.noInternetShown, 1);
  EXPECT_EQ(wallet.withCallback, 0);
  wallet.activeDialog = EDialogID::CurrencyNoInternet;
  Tap(*merch, merch->GetVisitButton());
  EXPECT_EQ(wallet.noInternetShown, 1);
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::Merchandise)) << "Visit leaves the dialog open";
  Tap(*merch, merch->GetCloseButton());
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::Merchandise));
}

} // namespace
