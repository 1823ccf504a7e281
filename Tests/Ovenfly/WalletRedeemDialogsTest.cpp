#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Platform/Companion/Communicator.h"
#include "Src/Dialogs/ovRedeemEnterCodeDialog.h"
#include "Src/Dialogs/ovRedeemErrorDialog.h"
#include "Src/Dialogs/ovRedeemRewardDialog.h"
#include "Src/Dialogs/ovRedeemWords.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"
#include "ZarN/ZTextConvert.h"
#include "ZarN/ZTextInput.h"

namespace {

using namespace WalletDialogsSupport;

const char* RedeemShownText(IObject* object)
{
  const auto* text = dynamic_cast<const Ulmara::Layout::CTextObject*>(object);
  return text && text->GetText() ? text->GetText() : "";
}

class RedeemDialogsTest : public WalletDialogsFixture {
protected:
  void TearDown() override
  {
    Platform::Companion::Communicator::SetServerTimeForTests(std::nullopt);
    Zarn::SetTextInputText("");
    WalletDialogsFixture::TearDown();
  }
  CRedeemEnterCodeDialog& Entry() { return Dialog<CRedeemEnterCodeDialog>(EDialogID::RedeemEnterCode); }
  // Opened and past its first frame.
  CRedeemEnterCodeDialog& OpenEntry()
  {
    manager->ShowDialog(EDialogID::RedeemEnterCode, false, 0);
    Entry().Update(0.01f);
    return Entry();
  }
  void Type(const std::string& text)
  {
    CStringArg arg(text.c_str());
    dispatcher.Send(int(EUserEventType::OSKTextChanged), &arg);
  }
  static std::string BoxText()
  {
    char line[Zarn::kTextInputLineSize];
    Zarn::ReadTextInputLine(line);
    return line;
  }
  CRedeemWords Words() { return CRedeemWords(game.get()); }
};

TEST_F(RedeemDialogsTest, TypingKeepsFiftyCharactersAndTheBoxGetsTheCutText)
{
  auto& entry = OpenEntry();
  EXPECT_EQ(entry.GetCodeText(), "Enter code") << "the placeholder while nothing is typed";
  Type(std::string(60, 'K'));
  EXPECT_EQ(entry.GetCodeText(), std::string(50, 'K'));
  EXPECT_EQ(BoxText(), std::string(50, 'K'));
  EXPECT_TRUE(entry.GetDeleteButton()->IsVisible());
  EXPECT_TRUE(wallet.redeems.empty());
}

TEST_F(RedeemDialogsTest, ATrailingLineFeedSubmitsTheCodeWithoutIt)
{
  auto& entry = OpenEntry();
  Type("SPRING24\n\n");
  EXPECT_EQ(entry.GetCodeText(), "SPRING24");
  EXPECT_EQ(BoxText(), "SPRING24");
  entry.Update(0.01f);
  ASSERT_EQ(wallet.redeems.size(), 1u);
  EXPECT_EQ(wallet.redeems[0].type, "validate");
  EXPECT_EQ(wallet.redeems[0].code, "SPRING24");
  EXPECT_EQ(wallet.redeems[0].attempts, 2);
  EXPECT_TRUE(wallet.redeems[0].persistent);
  EXPECT_NE(wallet.redeems[0].delegate, nullptr);
  EXPECT_TRUE(entry.IsWaitingForAnswer());
  EXPECT_EQ(wallet.answersCleared, 1);
  for (const std::string& line : HUDTest::LoggedLines())
    EXPECT_EQ(line.find("SPRING24"), std::string::npos) << line;
}

TEST_F(RedeemDialogsTest, TheWalletDecidesWhetherASubmitIsSent)
{
  const struct {
    bool session, integrity;
    size_t sent;
    int timeouts, integrityShown;
  } cases[] = {{true, false, 1, 0, 0}, {false, false, 0, 1, 0}, {true, true, 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.session * 10 + c.integrity);
    wallet = FakeWalletHost{};
    wallet.session = c.session;
    wallet.integrityProblem = c.integrity;
    auto& entry = OpenEntry();
    Type("CODE\n");
    entry.Update(0.01f);
    EXPECT_EQ(wallet.redeems.size(), c.sent);
    EXPECT_EQ(wallet.timeoutShown, c.timeouts);
    EXPECT_EQ(wallet.integrityShown, c.integrityShown);
    manager->CloseAllDialogs(true, true);
  }
}

TEST_F(RedeemDialogsTest, ThePlaceholderBlinksAndSendsNothing)
{
  auto& entry = OpenEntry();
  Ulmara::Layout::CLayout2D* layout = entry.GetLayout();
  IObject* box = layout->FindObject("root/Box");
  ASSERT_NE(box, nullptr);
  const Vector2 ok = entry.GetOkButton()->GetCenter();
  entry.GetOkButton()->OnPointerDown(ok);
  EXPECT_TRUE(entry.OnPointerUp(ok));
  EXPECT_EQ(entry.GetBlinkStepsLeft(), 4);
  entry.Update(0.25f);
  EXPECT_EQ(box->GetAlphaI(), 255) << "the first step waits 0.5 s";
  entry.Update(0.25f);
  EXPECT_EQ(box->GetAlphaI(), 0);
  entry.Update(0.25f);
  EXPECT_EQ(box->GetAlphaI(), 255);
  entry.Update(0.25f);
  entry.Update(0.25f);
  EXPECT_EQ(entry.GetBlinkStepsLeft(), 0);
  EXPECT_EQ(box->GetAlphaI(), 255) << "the last step leaves it shown";
  EXPECT_TRUE(wallet.redeems.empty());
}

TEST_F(RedeemDialogsTest, AnUnclaimedStoredRewardClosesTheEntryAndOpensTheRewardAtOnce)
{
  CRedeemWords::SReward stored;
  stored.coins = 100;
  stored.type = 1;
  stored.campaign = 1;
  Words().SetReward(stored);
  manager->ShowDialog(EDialogID::RedeemEnterCode, false, 0);
  Entry().Update(0.01f);
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::RedeemEnterCode));
  EXPECT_TRUE(Posted(EDialogID::RedeemReward));
  const auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward).GetReward();
  EXPECT_EQ(reward.coins, 100);
  EXPECT_EQ(reward.type, "Coins");
  EXPECT_EQ(reward.campaign, "Common");
}

TEST_F(RedeemDialogsTest, ACodeListIsStoredOnlyInsideItsCampaignAndWithoutAnUnclaimedReward)
{
  Platform::Companion::Communicator::SetServerTimeForTests(1000);
  const struct {
    const char* end;
    const char* name;
    const char* code;
    int32_t rewardCoins;
    int32_t campaign;
    const char* stored;
  } cases[] = {{"2000", "Common", "SUMMER", 0, 1, "SUMMER"},
               {"2000", "Sodaglow", "FIZZ-THE-LONGEST-CODE-EVER", 0, 2, "FIZZ-THE-LONGEST-COD"},
               {"900", "Common", "SUMMER", 0, 0, ""},
               {"2000", "Common", "", 0, 0, ""},
               {"soon", "Common", "SUMMER", 0, 0, ""},
               {"2000", "Common", "SUMMER", 5, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    CRedeemWords::SReward reward;
    reward.coins = c.rewardCoins;
    Words().SetReward(reward);
    Words().SetAnnouncedCode(1, 5000, "OLD");
    wallet.answers = {{"end", c.end}, {"name", c.name}, {"code", c.code}};
    Entry().OnCodesAnswer();
    EXPECT_EQ(Words().GetCampaign(), c.campaign);
    EXPECT_EQ(Words().GetCode(), c.stored);
    EXPECT_TRUE(wallet.answers.empty()) << "the stored answers are cleared";
  }
}

TEST_F(RedeemDialogsTest, RefusalsOpenTheirDialogs)
{
  const struct {
    const char* error;
    int opened;
    bool entryOpen;
    bool codeKept;
  } cases[] = {{"Version", EDialogID::UpdateRequired, true, true},
               {"Expired", EDialogID::RedeemError, false, false},
               {"Used", EDialogID::RedeemError, false, false},
               {"Unknown", EDialogID::RedeemError, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Words().SetAnnouncedCode(1, 5000, "SUMMER");
    auto& entry = OpenEntry();
    Type("WRONG\n");
    entry.Update(0.01f);
    ASSERT_TRUE(entry.IsWaitingForAnswer());
    wallet.answers = {{"error", c.error}};
    entry.OnValidateAnswer();
    EXPECT_FALSE(entry.IsWaitingForAnswer());
    EXPECT_TRUE(Posted(c.opened));
    events.ids.clear();
    events.values.clear();
    EXPECT_EQ(manager->IsDialogOpen(EDialogID::RedeemEnterCode), c.entryOpen);
    EXPECT_EQ(Words().GetCode().empty(), !c.codeKept);
    if (c.opened == EDialogID::RedeemError) {
      EXPECT_EQ(Dialog<CRedeemErrorDialog>(EDialogID::RedeemError).GetError(), c.error);
    }
    EXPECT_FALSE(Words().HasUnclaimedReward()) << "a refusal changes no balance";
    manager->CloseAllDialogs(true, true);
  }
}

TEST_F(RedeemDialogsTest, ARewardAnsweredAfterTheEntryClosedIsOfferedAtTheNextOpening)
{
  wallet.answers = {{"type", "Coins_Gems"}, {"name", "Sodaglow"}, {"coins", "40"}, {"gems", "3"}, {"id", "77"}};
  Entry().OnValidateAnswer();
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::RedeemReward));
  const CRedeemWords::SReward stored = Words().GetReward();
  EXPECT_EQ(stored.coins, 40);
  EXPECT_EQ(stored.gems, 3);
  EXPECT_EQ(stored.id, 77);
  EXPECT_EQ(stored.type, 3);
  EXPECT_EQ(stored.campaign, 2);
  EXPECT_EQ(stored.restaurant, -1);

  manager->ShowDialog(EDialogID::RedeemEnterCode, false, 0);
  Entry().Update(0.01f);
  ASSERT_TRUE(Posted(EDialogID::RedeemReward));
  manager->ShowDialog(EDialogID::RedeemReward, false, 0);
  auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward);
  Ulmara::Layout::CLayout2D* layout = reward.GetLayout();
  EXPECT_STREQ(RedeemShownText(layout->FindObject("root/BothText")), "3 gems and 40 coins");
  EXPECT_FALSE(layout->FindObject("root/CoinsText")->IsVisible());
  EXPECT_TRUE(layout->FindObject("root/PartnerOnly")->IsVisible());
}

TEST_F(RedeemDialogsTest, ClaimingCountsTheCurrenciesUpReportsTheUseAndForgetsTheReward)
{
  CRedeemWords::SReward stored;
  stored.coins = 300;
  stored.gems = 60;
  stored.id = 9;
  Words().SetReward(stored);
  SSaveDataView* save = game->GetSaveView();
  const uint32_t coins = save->Coins(), gems = save->Gems();
  auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward);
  reward.SetReward({"Coins_Gems", "Common", 300, 60, -1, -1, 0, -1});
  Show<CRedeemRewardDialog>(EDialogID::RedeemReward);
  Tap(reward, reward.GetClaimButton());
  EXPECT_EQ(save->Coins(), coins + 300);
  EXPECT_EQ(save->Gems(), gems + 60);
  EXPECT_EQ(hud->GetPendingCoins(), 300);
  hud->Update(1.0f);
  EXPECT_EQ(hud->GetPendingCoins(), 300 - (300 / 30 + 1));
  EXPECT_EQ(hud->GetPendingGems(), 60 - (60 / 30 + 1));
  ASSERT_EQ(wallet.redeems.size(), 1u);
  EXPECT_EQ(wallet.redeems[0].type, "used");
  EXPECT_EQ(wallet.redeems[0].code, "9");
  EXPECT_TRUE(wallet.redeems[0].persistent);
  EXPECT_EQ(wallet.redeems[0].delegate, nullptr);
  EXPECT_FALSE(Words().HasUnclaimedReward());
  EXPECT_EQ(Words().GetReward().id, 0);
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::RedeemReward));
}

TEST_F(RedeemDialogsTest, AnItemGetsItsLevelAndAClosedRestaurantEntersTheGiftRingOnce)
{
  const int restaurant = 3;
  SLocationSave* block = game->GetLocationSave(restaurant);
  block->access = 1;
  for (auto& entry : block->apparatus)
    entry.saveIndex = -1;
  block->apparatus[0].saveIndex = 2;
  CIntArrayInfoSaver* saver = game->GetInfoSaver();
  for (int claim = 0; claim < 2; ++claim) {
    SCOPED_TRACE(claim);
    auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward);
    reward.SetReward({"Loc03_ColaDispenser", "Common", 0, 0, restaurant, 2 + claim, 1, 4});
    Show<CRedeemRewardDialog>(EDialogID::RedeemReward);
    Tap(reward, reward.GetClaimButton());
    EXPECT_EQ(block->apparatus[1].saveIndex, 4) << "the first free entry";
    EXPECT_EQ(block->apparatus[1].level, 2 + claim);
    EXPECT_TRUE(Posted(EDialogID::RedeemError));
    EXPECT_EQ(Dialog<CRedeemErrorDialog>(EDialogID::RedeemError).GetError(), CRedeemErrorDialog::kGiftClaimed);
    manager->CloseAllDialogs(true, true);
  }
  int entries = 0;
  for (size_t slot = 0; slot < CIntArrayInfoSaver::kGiftRingSlots; ++slot)
    entries += saver->GiftRingGroup().Get(CIntArrayInfoSaver::kGiftRingFirst + slot) == restaurant;
  EXPECT_EQ(entries, 1);
}

TEST_F(RedeemDialogsTest, ALocationOutsideTheGameWritesNothing)
{
  for (int restaurant : {0, 41, 1000}) {
    SCOPED_TRACE(restaurant);
    HUDTest::LoggedLines().clear();
    auto& reward = Dialog<CRedeemRewardDialog>(EDialogID::RedeemReward);
    reward.SetReward({"Loc03_Cola", "Common", 0, 0, restaurant, 2, 2, 4});
    Show<CRedeemRewardDialog>(EDialogID::RedeemReward);
    Tap(reward, reward.GetClaimButton());
    EXPECT_FALSE(Posted(EDialogID::RedeemError)) << "no gift notice";
    EXPECT_EQ(wallet.redeems.back().type, "used") << "the reward is still used";
    bool logged = false;
    for (const std::string& line : HUDTest::LoggedLines())
      logged = logged || line.find("does not have") != std::string::npos;
    EXPECT_TRUE(logged);
    manager->CloseAllDialogs(true, true);
  }
}

} // namespace
